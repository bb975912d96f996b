// Message boxes and the quit dialog.
#include "ui/message_box.h"

#include <algorithm>
#include <cstring>

#include "city/city.h"
#include "host/log.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Lays out a text with an optional caption and up to four buttons, then reports which button was
// chosen. SetMessage sizes the box, renders the text to its own surface and places the buttons; it
// needs the sprites OnCreate loads, since the button widths come from them. Update polls keyboard
// and mouse, and SendAnswer tells the listener on release. Each slot of m_anButtonFrames holds a
// sprite frame in its low seven bits and a pressed mark in bit 0x80, so code that wants the frame
// must mask it. CQuitDialog reuses the layout but acts on its two buttons itself.
constexpr int32_t kPressed = 0x80, kFrameBits = 0x7F;
// Hit codes 408 to 411 stand for button slots 0 to 3.
constexpr int32_t kHitFirstButton = 408;
constexpr int kScanEscape = 1, kScanEnter = 28;

// The frames run from left to right and end at the first zero; slots not listed are zero by
// initialisation, so {10, 4} means two buttons.
struct ButtonSet {
    int32_t set;
    int32_t frames[4];
};

// The first frame of a set is also the one Enter chooses. The listed frames are all even because
// Draw shows frame + 1 while a button is pressed. A set number not found here adds no buttons.
constexpr ButtonSet kButtonSets[] = {
    {0, {10}}, {1, {10, 4}}, {3, {6, 8, 4}}, {4, {6, 8}}, {5, {12, 4}}, {9000, {4}}, {9001, {10, 14}}, {9002, {14}},
};

bool EnterDown() { return KeyStateTable[kScanEnter] != 0; }

// The font's wrapped layout of a text between the margins: the height it takes.
int32_t MeasureText(CText* font, const char* text, int32_t left, int32_t right, int32_t top) {
    font->SetMargins(left, right);
    font->SetCursor(0, top);
    return font->MeasureWrapped(text);
}

}  // namespace

CMessageBox::CMessageBox(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bClickable = 1;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

CMessageBox::~CMessageBox() {
    delete m_pButtonSprites;
    delete[] m_pszText;
}

// Turns an unpressed frame into the answer sent to the listener, so the pressed bit must be masked
// off first: 0x84 would give 0, while 4 gives 1.
int32_t CMessageBox::AnswerForFrame(int32_t frame) {
    switch (frame) {
        case 4:
            return 1;
        case 6:
            return 2;
        case 8:
            return 3;
        case 10:
            return 4;
        case 12:
            return 5;
        case 14:
            return 6;
        default:
            return 0;
    }
}

int32_t CMessageBox::ButtonHeight() const { return m_pButtonSprites ? m_pButtonSprites->GetHeight(0) : 0; }

void CMessageBox::OnCreate(host::Window*) {
    delete m_pButtonSprites;
    m_pButtonSprites = new CSpriteSet("Graphics\\Buttons.spr");
    m_pButtonSprites->BuildHitMasks();
}

// Pointers are nulled after deletion because the destructor deletes them again, and Draw and
// HitTest take a null sprite set to mean no buttons.
void CMessageBox::OnClose() {
    delete m_pButtonSprites;
    m_pButtonSprites = nullptr;
    if (m_pTextSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    delete[] m_pszText;
    m_pszText = nullptr;
}

void CMessageBox::SetModalMessage(const char* text, const char* caption, int32_t buttonSet, CListener* listener) {
    m_bModalRequest = 1;
    SetMessage(text, caption, buttonSet, listener);
}

// Works in a fixed order: button widths, box width, height grown to the text, text surface, button
// positions. Each step uses the sizes settled before it. A null text leaves the box as it was.
void CMessageBox::SetMessage(const char* text, const char* caption, int32_t buttonSet, CListener* listener) {
    if (!text) return;
    HOST_LOG("ui", Debug, "message box: %s", text);
    // Draw takes the same lock, so it cannot run between the release of the old text surface and
    // the placing of the new buttons.
    host::CriticalSectionLock hold(m_Lock);
    const MessageBoxLayout& l = m_Layout;
    int32_t total = 0, count = 0;
    for (const ButtonSet& s : kButtonSets) {
        if (s.set != buttonSet) continue;
        for (int i = 0; i < 4 && s.frames[i]; ++i) {
            m_anButtonFrames[i] = s.frames[i];
            total += m_pButtonSprites ? m_pButtonSprites->GetWidth(s.frames[i]) : 0;
            ++count;
        }
    }
    const int32_t gaps = count > 0 ? (count - 1) * l.buttonSpacing : 0;
    int32_t w, h;
    GetClientSize(&w, &h);
    // Widened to the buttons, and up to the next multiple of 4: a framed window's width is
    // cut down to one, which would push the last button over the right margin.
    if (total + gaps > w) w = (l.leftMargin + l.rightMargin + gaps + total + 3) & ~3;
    CText* font = InterfaceFont;
    if (caption) {
        SetCaption(caption, l.captionColour, 1);
        const int32_t captionWidth = font ? font->GetStringWidth(caption) : 0;
        if (captionWidth + 50 > w) w = captionWidth + 50;
    }
    // The box never grows wider than the screen: past it, a long word is cut at the edge.
    w = std::min<int32_t>(w, ScreenWidth - FrameLeft() - FrameRight());
    const int32_t reserve = count > 0 ? ButtonHeight() + l.buttonGap : 0;
    // An existing text surface means a message is already laid out, and the box then goes through
    // Resize instead of SetClientSize.
    const auto size = [&](int32_t cw, int32_t ch) {
        if (m_pTextSurface)
            Resize(cw, ch);
        else
            SetClientSize(cw, ch);
    };
    // Starts with room for the buttons alone; the loop below adds the text's height. With 30
    // reserved, lines of 16 and a text 40 high, the client goes 30, 46, 62, 78 and stops, as 78 -
    // 30 holds 40.
    size(w, reserve);
    if (font) {
        font->SetLineStep(0);
        // One line at a time until the text fits above the buttons, at most a screen high: a
        // word wider than the text area never fits, and the box stops at the screen's bottom.
        const int32_t tallest = ScreenHeight - FrameTop() - FrameBottom();
        for (;;) {
            // The size is read back on each pass because the window may not take exactly what was
            // asked, and the wrapping depends on the real width.
            GetClientSize(&w, &h);
            const int32_t measured = MeasureText(font, text, l.leftMargin, w - l.rightMargin, l.textTop);
            if (measured <= h - reserve || h + font->GetLineHeight() > tallest) break;
            size(w, h + font->GetLineHeight());
        }
    }
    GetClientSize(&w, &h);

    // Must come after the sizing, which picks its method by this surface, and before RenderText,
    // which would otherwise keep a surface of the old size.
    if (m_pTextSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
    m_pTextSurface.reset();
    delete[] m_pszText;
    const size_t n = std::strlen(text);
    // The box keeps its own copy because ResetSurfaces may render the text again long after this
    // call has returned.
    m_pszText = new char[n + 1];
    std::memcpy(m_pszText, text, n + 1);
    RenderText(GetMainWindowHandle());

    const int32_t free = w - l.rightMargin - l.leftMargin - total;
    int32_t gap = 0, x = 0;
    if (count >= 2) {
        // Spreads the buttons from margin to margin and adds the remainder of the division to the
        // left start, so the last one ends exactly at the right margin. With margins of 10, three
        // buttons and 61 free, the gap is 30 and the first x is 11.
        gap = free / (count - 1);
        x = l.leftMargin + free % (count - 1);
    } else {
        // A single button is centred by giving it half the free width on the left.
        x = l.leftMargin + (free >> 1);
    }
    for (int i = 0; i < 4; ++i) {
        const int32_t frame = m_anButtonFrames[i] & kFrameBits;
        if (!frame) continue;
        m_anButtonX[i] = x;
        x += (m_pButtonSprites ? m_pButtonSprites->GetWidth(frame) : 0) + gap;
    }
    // The gap inside reserve cancels out, so the buttons end bottomMargin above the client's
    // bottom: height 100, buttons 20, gap 8 and margin 4 give 8 + 100 - 4 - 28 = 76, and 76 + 20 =
    // 96.
    m_nButtonY = l.buttonGap + h - l.bottomMargin - reserve;
    SetListener(listener);
}

void CMessageBox::RenderText(host::Window*) {
    if (!m_pszText || !g_pDisplayDevice) return;
    int32_t w, h;
    GetClientSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    // A surface that can be restored is reused at its present size; otherwise a new one is made
    // for the current client area.
    if (!m_pTextSurface || m_pTextSurface->restore() != host::DisplayResult::Ok) {
        m_pTextSurface.reset();
        if (!g_pDisplayDevice->CreateSurface(w, h, m_pTextSurface) || !m_pTextSurface) {
            m_pTextSurface.reset();
            return;
        }
    }
    FillSurfaceColour(m_pTextSurface.get(), w, h, m_Layout.textBackground);
    CText* font = InterfaceFont;
    if (!font) return;
    // These must be the margins SetMessage measured with, or the lines would wrap differently from
    // the height that was reserved.
    font->SetMargins(m_Layout.leftMargin, w - m_Layout.rightMargin);
    font->SetCursor(0, m_Layout.textTop);
    font->SetLineStep(0);
    font->SetSurface(m_pTextSurface.get());
    font->WriteWrapped(m_pszText, 0, m_Layout.textColour);
    // The font is shared, so it is detached here and does not go on pointing at a surface this box
    // may release.
    font->SetSurface(nullptr);
}

// Only the border takes effect at once. Margins and spacing are read in SetMessage, so a layout
// should be set before the message.
void CMessageBox::SetLayout(const MessageBoxLayout& layout) {
    m_Layout = layout;
    m_nBorder = layout.borderWidth;
    m_nBorderColour = layout.borderColour;
    Relayout();
}

void CMessageBox::ClearPressed() {
    for (int32_t& f : m_anButtonFrames) f &= kFrameBits;
}

// Sends event 7 with the window's index and the answer. It does not request closing, and an empty
// slot answers 0.
void CMessageBox::SendAnswer(int32_t slot) {
    const int32_t answer = AnswerForFrame(m_anButtonFrames[slot] & kFrameBits);
    const int index = FindWindowIndex(this);
    NotifyListener(7, reinterpret_cast<void*>(static_cast<intptr_t>(index)), answer);
}

void CMessageBox::CloseByBox() {
    PlayClickSound();
    m_bCloseRequest = 1;
    NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}

void CMessageBox::CheckCloseBox() {
    if (HitTest() == kHitCloseBox) CloseByBox();
}

void CMessageBox::Update() {
    CWindow::Update();
    // Pressed marks last for one update; they are set again below for as long as the key or mouse
    // button is down.
    ClearPressed();
    if (!KeyboardTaken) {
        if (EnterDown()) {
            // m_bEnterHeld is still clear only on the first update of a press, so holding Enter
            // clicks once. The answer goes out when the key is released.
            if (!m_bEnterHeld) PlayClickSound();
            m_bEnterHeld = 1;
            m_anButtonFrames[0] |= kPressed;
        } else if (m_bEnterHeld) {
            m_bEnterHeld = 0;
            SendAnswer(0);
        }
    }
    // The keyboard is handled before this test, so Enter works wherever the mouse is.
    if (!m_bHover) return;
    const int32_t hit = HitTest();
    if (g_LeftButtonState) {
        if (hit == kHitCloseBox) {
            CloseByBox();
        } else if (hit >= kHitFirstButton && hit < kHitFirstButton + 4) {
            PlayClickSound();
            m_anButtonFrames[hit - kHitFirstButton] |= kPressed;
        }
        m_bMouseHeld = 1;
    } else if (m_bMouseHeld) {
        ClearPressed();
        m_bMouseHeld = 0;
        // The button under the mouse at release gives the answer, so sliding off onto a bare part
        // of the box sends none.
        if (hit >= kHitFirstButton && hit < kHitFirstButton + 4) SendAnswer(hit - kHitFirstButton);
    }
}

int32_t CMessageBox::HitTest() {
    const int32_t hit = CWindow::HitTest();
    // Only result 9 of the base class is refined into button hits; other parts of the window keep
    // their own codes.
    if (hit != 9 || !m_pButtonSprites) return hit;
    int32_t ox, oy;
    GetClientOrigin(&ox, &oy);
    for (int i = 0; i < 4; ++i) {
        const int32_t frame = m_anButtonFrames[i] & kFrameBits;
        if (frame && m_pButtonSprites->HitTest(ox + m_anButtonX[i], oy + m_nButtonY, frame, MouseX, MouseY))
            return kHitFirstButton + i;
    }
    return hit;
}

void CMessageBox::Draw() {
    DrawFrame();
    host::CriticalSectionLock hold(m_Lock);
    int32_t ox, oy, w, h;
    GetClientOrigin(&ox, &oy);
    GetClientSize(&w, &h);
    const host::Rect client{ox, oy, ox + w, oy + h};
    if (m_pTextSurface && g_pDisplayDevice)
        g_pDisplayDevice->BltFastToBack(m_pTextSurface.get(), ox, oy, 0, 0, w, h, client);
    if (!m_pButtonSprites) return;
    for (int i = 0; i < 4; ++i) {
        const int32_t frame = m_anButtonFrames[i] & kFrameBits;
        if (!frame) continue;
        // A slot holding 0x84 is button frame 4 with the pressed bit, so frame 5 is drawn.
        m_pButtonSprites->Draw(ox + m_anButtonX[i], oy + m_nButtonY, frame + ((m_anButtonFrames[i] & kPressed) ? 1 : 0),
                               client);
    }
}

void CMessageBox::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (m_pButtonSprites) m_pButtonSprites->Load();
    if (m_pTextSurface && m_pTextSurface->isLost() != host::DisplayResult::Ok) RenderText(mainWindow);
}

// The quit dialog ---------------------------------------------------------------------------

void CQuitDialog::OnCreate(host::Window* mainWindow) {
    // The base call loads the button sprites, which SetModalMessage needs for its widths. Set 4
    // puts frame 6 in slot 0, which quits, and frame 8 in slot 1, which only closes. No listener
    // is given because Update acts on the buttons itself.
    CMessageBox::OnCreate(mainWindow);
    SetModalMessage("Do you really want to quit?", nullptr, 4, nullptr);
}

void CQuitDialog::Quit() {
    m_bCloseRequest = 1;
    if (g_pCity) g_pCity->m_GameOver = 1;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
}

void CQuitDialog::Update() {
    // Calls CWindow's update and not CMessageBox's, which would handle Enter and the mouse a
    // second time and send answers.
    CWindow::Update();
    ClearPressed();
    if (!KeyboardTaken) {
        if (EnterDown()) {
            m_bEnterHeld = 1;
            m_anButtonFrames[0] |= kPressed;
        } else if (m_bEnterHeld) {
            m_bEnterHeld = 0;
            Quit();
        }
        // Escape closes the dialog as soon as it is down, without quitting, while Enter waits for
        // its release.
        if (KeyStateTable[kScanEscape]) m_bCloseRequest = 1;
    }
    if (!m_bHover) return;
    const int32_t hit = HitTest();
    if (g_LeftButtonState) {
        CheckCloseBox();
        if (hit == kHitFirstButton) m_anButtonFrames[0] |= kPressed;
        if (hit == kHitFirstButton + 1) m_anButtonFrames[1] |= kPressed;
        m_bQuitMouseHeld = 1;
    } else if (m_bQuitMouseHeld) {
        m_anButtonFrames[0] &= kFrameBits;
        m_anButtonFrames[1] &= kFrameBits;
        m_bQuitMouseHeld = 0;
        // As in the message box, the choice falls at release: slot 0 ends the game, slot 1 just
        // closes the dialog, and anywhere else leaves it open.
        if (hit == kHitFirstButton) Quit();
        if (hit == kHitFirstButton + 1) m_bCloseRequest = 1;
    }
}
