// The help window.
#include "ui/help_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/indexed_text.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

constexpr const char* kSorry = "Sorry, No help available on this topic.\n";
constexpr int32_t kStartWidth = 200, kWidthStep = 20, kMaxLines = 6;
constexpr int32_t kPaper = 255, kInk = 0, kCaptionColour = 255;

// The copy includes the closing zero and belongs to the caller, who must free it with delete[].
char* Copy(const std::string& text) {
    char* c = new char[text.size() + 1];
    std::memcpy(c, text.c_str(), text.size() + 1);
    return c;
}

}  // namespace

CHelpWindow::CHelpWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bRightDragEnabled = 0;
    m_bMovable = 1;
    m_bResizable = 0;
    m_bCloseRequest = 0;
    m_bClickable = 1;
    m_nIconStrip = 0;
    m_nBorder = -1;
    m_nTitleStyle = 2;
    Relayout();
}

CHelpWindow::~CHelpWindow() { delete[] m_pszText; }

void CHelpWindow::OnCreate(host::Window*) {
    // A missing index gives -1, stored here as 0. The tables are then empty, and SetTopic answers
    // with the sorry text.
    m_nCount = std::max(0, ReadTextIndex("Help\\Help.idx", m_Offsets, m_Lengths));
    SetCaption("Help", kCaptionColour, 1);
}

int32_t CHelpWindow::SetTopic(int32_t topic) {
    delete[] m_pszText;
    m_pszText = nullptr;
    // The table holds count + 1 entries, so a topic equal to m_nCount is valid. The size test is
    // needed besides, because OnClose empties the tables but leaves m_nCount as it was.
    if (topic < 0 || topic > m_nCount || topic >= static_cast<int32_t>(m_Lengths.size()) || m_Lengths[topic] == 0) {
        SetSorryText();
        return 0;
    }
    std::string text;
    if (!ReadIndexedText("Help\\Help.dat", m_Offsets[topic], m_Lengths[topic], text)) return 0;
    // The line breaks must be in place before LayOut, which measures the text with them.
    std::replace(text.begin(), text.end(), '~', '\n');
    m_pszText = Copy(text);
    LayOut();
    return 1;
}

void CHelpWindow::SetSorryText() {
    // SetTopic has already cleared the pointer when it comes here, but a direct caller may still
    // have a text to free.
    delete[] m_pszText;
    m_pszText = Copy(kSorry);
    LayOut();
}

void CHelpWindow::ClearText() {
    // The 8 extra pixels match the surface made in LayOut, which has 4 on each side of the text.
    if (m_pTextSurface) FillSurfaceColour(m_pTextSurface.get(), m_nTextWidth + 8, m_nTextHeight, kPaper);
}

void CHelpWindow::LayOut() {
    CText* font = GetCaptionFont();
    if (!font || !m_pszText) return;
    font->SetLineStep(0);
    // Wider by 20 pixels at a time until the text takes six lines at most; the screen's
    // width ends the search for a text that never fits.
    const int32_t limit = kMaxLines * font->GetLineHeight();
    int32_t width = kStartWidth, height = 0;
    for (;;) {
        font->SetMargins(0, width);
        font->SetCursor(0, 0);
        height = font->MeasureWrapped(m_pszText);
        // The search ends when the next step would no longer fit. On a screen 800 wide with 10
        // pixels of frame in all, it stops at 780 at the latest, since 780 + 8 + 10 = 798 fits and
        // 800 + 18 does not.
        if (height <= limit || width + kWidthStep + 8 + FrameLeft() + FrameRight() > ScreenWidth) break;
        width += kWidthStep;
    }
    // A text that is still too tall at the widest setting is cut after six lines.
    height = std::min(height, limit);
    m_nTextWidth = width;
    m_nTextHeight = height;
    InvalidateAll(1);
    SetClientSize(width + 8, height);
    // A window widened past the screen's right edge moves left to show its text whole.
    const host::Rect outer = OuterRect();
    if (outer.right > ScreenWidth) MoveTo(std::max(0, m_nX - (outer.right - ScreenWidth)), m_nY);
    if (!g_pDisplayDevice) return;
    // The size may have changed, so the old surface is given back before a new one is created.
    if (m_pTextSurface) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    if (!g_pDisplayDevice->CreateSurface(width + 8, height, m_pTextSurface) || !m_pTextSurface) {
        m_pTextSurface.reset();
        return;
    }
    FillSurfaceColour(m_pTextSurface.get(), width + 8, height, kPaper);
    font->SetSurface(m_pTextSurface.get());
    // Margins of 4 and width + 4 leave the same line width as in the measuring loop, so the text
    // wraps at the same places.
    font->SetMargins(4, width + 4);
    font->SetCursor(0, 0);
    font->WriteWrapped(m_pszText, 0, kInk);
    // The caption font is not this window's own. Detaching it keeps it from pointing at a surface
    // that may be released later.
    font->SetSurface(nullptr);
}

void CHelpWindow::CloseByBox() {
    PlayClickSound();
    m_bCloseRequest = 1;
    // The pointer argument carries the window's index as a number, not an address.
    NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}

void CHelpWindow::CheckCloseBox() {
    if (HitTest() == kHitCloseBox) CloseByBox();
}

void CHelpWindow::Update() {
    CWindow::Update();
    // Testing m_bCloseRequest makes a held button close the window once instead of clicking on
    // each update.
    if (m_bHover && !MouseCaptured && g_LeftButtonState && !m_bCloseRequest && HitTest() == kHitCloseBox)
        CloseByBox();
}

void CHelpWindow::Draw() {
    DrawFrame();
    if (!m_pTextSurface || !g_pDisplayDevice) return;
    int32_t ox, oy, w, h;
    GetClientOrigin(&ox, &oy);
    GetClientSize(&w, &h);
    const host::Rect client{ox, oy, ox + w, oy + h};
    g_pDisplayDevice->BltFastToBack(m_pTextSurface.get(), ox, oy, 0, 0, m_nTextWidth + 8, m_nTextHeight,
                                    host::intersect(client, m_rcClient));
}

void CHelpWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (m_pTextSurface && m_pTextSurface->isLost() != host::DisplayResult::Ok) {
        m_pTextSurface->restore();
        // LayOut makes a new surface and writes the text into it again, as restoring a surface
        // does not bring its pixels back.
        LayOut();
    }
}

void CHelpWindow::OnClose() {
    if (m_pTextSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    m_Offsets.clear();
    m_Lengths.clear();
    delete[] m_pszText;
    m_pszText = nullptr;
}

void OpenHelpTopic(int32_t topic) {
    // A help window already open in this layer is reused, so a new topic replaces the old text.
    int index = FindWindowOfType(11, GetWindowLayer());
    if (index < 0) index = CreateGameWindow(nullptr, 11, 100, 100, 300, 200, -1);
    auto* help = dynamic_cast<CHelpWindow*>(GetWindowAt(index));
    // The cast gives null for a null pointer or a window of another class, and the request then
    // ends without effect.
    if (!help) return;
    help->SetTopic(topic);
    BringWindowToFront(index);
}
