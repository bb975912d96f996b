// Sprite buttons and their shared sheet.
#include "ui/sprite_button.h"

#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"

namespace {

// Draws and hit-tests buttons that share one sprite sheet through a global pointer and a count of
// live buttons. The constructor loads the sheet when there is none and then reads the frame's size
// from it; the last release deletes it. Within a frame HitTest has to come before Draw, because it
// sets the pressed state from which Draw picks the picture.
CSpriteSet* g_Sheet = nullptr;
int32_t g_Buttons = 0;

}  // namespace

CSpriteButton::CSpriteButton(int32_t x, int32_t y, int32_t frame) : m_nFrame(frame) {
    if (g_Buttons == 0 && !g_Sheet) g_Sheet = new CSpriteSet("Graphics\\Buttons.spr");
    ++g_Buttons;
    m_bCounted = true;
    m_nLeft = x;
    m_nTop = y;
    m_nRight = x + g_Sheet->GetWidth(frame);
    m_nBottom = y + g_Sheet->GetHeight(frame);
}

CSpriteButton::~CSpriteButton() { Release(); }

void CSpriteButton::Release() {
    // Keeps an explicit Release followed by the destructor from lowering the count twice.
    if (!m_bCounted) return;
    m_bCounted = false;
    if (--g_Buttons > 0) return;
    delete g_Sheet;
    g_Sheet = nullptr;
}

int32_t CSpriteButton::HitTest() {
    if (MouseX >= m_nLeft && MouseX <= m_nRight && MouseY >= m_nTop && MouseY <= m_nBottom) {
        m_bPressed = g_LeftButtonState && !MouseCaptured ? 1 : 0;
        return 1;
    }
    m_bPressed = 0;
    return 0;
}

void CSpriteButton::Draw(const host::Rect& clip) {
    // After the last release there is no sheet, and drawing does nothing.
    if (g_Sheet) g_Sheet->Draw(m_nLeft, m_nTop, m_nFrame + (m_bPressed ? 1 : 0), clip);
}

void CSpriteButton::MoveAndDraw(int32_t x, int32_t y, const host::Rect& clip) {
    Offset(x - m_nLeft, y - m_nTop);
    Draw(clip);
}

void CSpriteButton::Offset(int32_t dx, int32_t dy) {
    m_nLeft += dx;
    m_nRight += dx;
    m_nTop += dy;
    m_nBottom += dy;
}

void CSpriteButton::ReloadSheet(host::Window*) {
    if (g_Sheet) g_Sheet->Load();
}

CSpriteSet* CSpriteButton::Sheet() { return g_Sheet; }
