/*
 * Shows one category's messages singly from a private copy, so paging does not touch the log's own
 * message objects. Reload fills the copy and ShowSerial picks the 1-based position in it, 0
 * meaning that no message is shown. SetButtonStates, RenderText and RenderCounter then bring
 * buttons, text surface and counter into line, and Draw puts the prepared surfaces on the screen.
 * Update takes in news first, then turns mouse presses into button states and runs a button's
 * action on release. A reload must be followed by a new position, since Shown indexes the copy
 * without a range check.
 */
#include "screens/message_window.h"

#include <algorithm>
#include <cstdio>

#include "city/city.h"
#include "host/log.h"
#include "map/list_walk.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"

namespace {

constexpr int32_t kTextFill = 251;
constexpr int32_t kCounterFill = 102;
constexpr int32_t kInkColour = 3;

// State byte slot of each button 408..413 (the bytes run 410, 409, 408, 411, 412, 413).
constexpr int kSlot[6] = {2, 1, 0, 3, 4, 5};
// Pressed frame of each button 408..413; the disabled frame is 6 further on.
constexpr int32_t kPressedFrame[6] = {4, 5, 6, 7, 2, 3};
// Hover text of each button 408..413.
constexpr int32_t kHoverText[6] = {71, 73, 74, 72, 75, 76};

// A missing sprite set measures 0, so the layout arithmetic also works before MakeSurfaces has
// created the set and after OnClose has deleted it.
int32_t FrameWidth(const CSpriteSet* s, int32_t n) {
    return s ? s->GetWidth(n) : 0;
}
int32_t FrameHeight(const CSpriteSet* s, int32_t n) {
    return s ? s->GetHeight(n) : 0;
}

}  // namespace

CMessageWindow::CMessageWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bClickable = 1;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bCloseRequest = 0;
    m_nIconStrip = 82;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

// OnClose sets m_pButtons to null after deleting it, so the set is not deleted twice when the
// window was closed first.
CMessageWindow::~CMessageWindow() {
    FreeMessages();
    delete m_pButtons;
}

// The button must lie in 408..413, as nothing checks it. Button 408 gives index 0 and so byte 2,
// while 410 gives byte 0. The reference stays good for the window's life, which lets Update keep
// its address in m_pPressed.
uint8_t& CMessageWindow::State(int32_t button) {
    return m_abStates[kSlot[button - kFirst]];
}

// Looked up afresh on each call, so a changed city or current log is picked up. Null without a
// city, and callers test for it.
CMessageLog* CMessageWindow::Log() const {
    return g_pCity ? g_pCity->m_pCurrentLog : nullptr;
}

// Measured up from the client's bottom by the height of frame 1, the strip under the four paging
// buttons. MakeSurfaces adds the height of frame 0 instead, so the bar starts right below the text
// when both strips are equally high.
int32_t CMessageWindow::BarTop() const {
    return m_rcClient.height() - FrameHeight(m_pButtons, 1);
}

// Surfaces and layout --------------------------------------------------------------------------

void CMessageWindow::OnCreate(host::Window* mainWindow) {
    m_pMainWindow = mainWindow;
    // The client height at opening becomes the text height, and MakeSurfaces then enlarges the
    // client by the button bar. The minimum is taken afterwards, from the text height without the
    // bar.
    MakeSurfaces(m_rcClient.width(), m_rcClient.height());
    m_nMinHeight = m_nTextHeight;
}

// Rebuilds both surfaces for a text area of this size. The order matters: the sprite set must
// exist before the client size can include the bar, the client size must be set before the buttons
// are laid out, and the counter's width comes from the laid-out buttons. Both surfaces come out
// blank, so the caller has to render them again.
void CMessageWindow::MakeSurfaces(int32_t width, int32_t height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (!m_pButtons) m_pButtons = new CSpriteSet("Graphics\\MessageButtons.spr");
    m_nTextWidth = width;
    m_nTextHeight = height;
    if (g_pDisplayDevice) {
        g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
        m_pTextSurface.reset();
        if (g_pDisplayDevice->CreateSurface(width, height, m_pTextSurface) && m_pTextSurface)
            FillSurfaceColour(m_pTextSurface.get(), width, height, kTextFill);
        else
            m_pTextSurface.reset();
    }
    InvalidateAll(0);
    SetClientSize(width, height + FrameHeight(m_pButtons, 0));
    LayoutButtons();
    // The counter fills the gap between the two button groups. If the last paging button ends at
    // 90 and the centre button starts at 210, it is 120 wide. In a window too narrow for a gap the
    // width is 0 or less and no surface is made.
    m_nCounterWidth = m_rcButtons[kCentre - kFirst].left - m_rcButtons[kLast - kFirst].right;
    m_nCounterHeight = FrameHeight(m_pButtons, 0);
    if (!g_pDisplayDevice) return;
    g_pDisplayDevice->ReleaseSurface(m_pCounterSurface);
    m_pCounterSurface.reset();
    if (m_nCounterWidth > 0 && m_nCounterHeight > 0 &&
        g_pDisplayDevice->CreateSurface(m_nCounterWidth, m_nCounterHeight, m_pCounterSurface) &&
        m_pCounterSurface)
        FillSurfaceColour(m_pCounterSurface.get(), m_nCounterWidth, m_nCounterHeight, kCounterFill);
    else
        m_pCounterSurface.reset();
}

// Rectangles are relative to the client area, so Draw adds the client's origin. The four paging
// buttons run from the left edge, each starting where the one before ends.
void CMessageWindow::LayoutButtons() {
    const int32_t W = m_rcClient.width();
    const int32_t top = BarTop();
    int32_t x = 0;
    for (int32_t b = kFirst; b <= kLast; ++b) {
        const int32_t frame = kPressedFrame[b - kFirst];
        m_rcButtons[b - kFirst] =
            host::Rect{x, top, x + FrameWidth(m_pButtons, frame), top + FrameHeight(m_pButtons, frame)};
        x = m_rcButtons[b - kFirst].right;
    }
    // Frame 0 is the strip behind the centre and delete buttons, so its width places that pair
    // flush with the right edge.
    x = W - FrameWidth(m_pButtons, 0);
    for (int32_t b = kCentre; b <= kDelete; ++b) {
        const int32_t frame = kPressedFrame[b - kFirst];
        m_rcButtons[b - kFirst] =
            host::Rect{x, top, x + FrameWidth(m_pButtons, frame), top + FrameHeight(m_pButtons, frame)};
        x = m_rcButtons[b - kFirst].right;
    }
}

void CMessageWindow::OnClose() {
    if (g_pDisplayDevice) {
        g_pDisplayDevice->ReleaseSurface(m_pTextSurface);
        g_pDisplayDevice->ReleaseSurface(m_pCounterSurface);
    }
    m_pTextSurface.reset();
    m_pCounterSurface.reset();
    delete m_pButtons;
    m_pButtons = nullptr;
    // The listener gets this window's index, packed into the pointer argument, not a real address.
    NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}

void CMessageWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // A lost surface is replaced by a new one of the same size, which has none of the old picture,
    // so its content is rendered again. A surface that was never made is left alone.
    if (m_pTextSurface && m_pTextSurface->isLost() != host::DisplayResult::Ok) {
        m_pTextSurface.reset();
        if (g_pDisplayDevice &&
            g_pDisplayDevice->CreateSurface(m_nTextWidth, m_nTextHeight, m_pTextSurface) && m_pTextSurface)
            RenderText();
        else
            m_pTextSurface.reset();
    }
    if (m_pCounterSurface && m_pCounterSurface->isLost() != host::DisplayResult::Ok) {
        m_pCounterSurface.reset();
        if (g_pDisplayDevice &&
            g_pDisplayDevice->CreateSurface(m_nCounterWidth, m_nCounterHeight, m_pCounterSurface) &&
            m_pCounterSurface)
            RenderCounter();
        else
            m_pCounterSurface.reset();
    }
    if (m_pButtons) m_pButtons->Load();
}

// The copy -------------------------------------------------------------------------------------

void CMessageWindow::FreeMessages() {
    m_Messages.clear();
    m_nCount = 0;
}

// Leaves m_nPosition as it was, so ShowSerial must run before Shown is used again. An invalid
// category or a missing log leaves the copy empty.
void CMessageWindow::Reload() {
    FreeMessages();
    CMessageLog* log = Log();
    if (!log || m_nCategory < 0 || m_nCategory >= CMessageLog::kCategories) return;
    // The lock covers the whole walk over the log's list. CheckNews already holds it when it calls
    // here, so it must allow a second entry by the same thread.
    host::CriticalSectionLock hold(WorldLock);
    for (CLogMessage* m : log->m_Categories[m_nCategory]) {
        if (!m) continue;
        Copy c;
        c.kind = m->m_Kind;
        // A null string becomes an empty one, so the rendering code can pass the text on without a
        // test.
        c.sender = m->m_pszCategory ? m->m_pszCategory : "";
        c.text = m->m_pszText ? m->m_pszText : "";
        c.tileX = m->m_Pos.m_X;
        c.tileY = m->m_Pos.m_Y;
        c.subX = m->m_Pos.m_SubX;
        c.subY = m->m_Pos.m_SubY;
        c.serial = m->m_nSerial;
        m_Messages.push_back(std::move(c));
    }
    m_nCount = static_cast<int32_t>(m_Messages.size());
}

void CMessageWindow::ShowSerial(int32_t serial) {
    // Starts from the fallback: the last message for -1, else the first, or 0 for an empty copy.
    // With serials 7, 9 and 12, asking for 9 gives position 2, and asking for 8 leaves 1.
    m_nPosition = m_nCount > 0 ? (serial == -1 ? m_nCount : 1) : 0;
    for (int32_t i = 0; serial != -1 && i < m_nCount; ++i)
        if (m_Messages[size_t(i)].serial == serial) m_nPosition = i + 1;
}

void CMessageWindow::ShowCategory(int category, int32_t serial) {
    // Rejecting a bad category here keeps m_nCategory a valid index, which CheckNews relies on
    // when it reads m_bChanged.
    if (category < 0 || category >= CMessageLog::kCategories) return;
    m_nCategory = category;
    Reload();
    ShowSerial(serial);
    SetButtonStates();
    RenderText();
    RenderCounter();
}

int CMessageWindow::CheckNews() {
    CMessageLog* log = Log();
    if (!log) return 0;
    host::CriticalSectionLock hold(WorldLock);
    if (!log->m_bChanged[m_nCategory]) return 0;
    // The flag is cleared and the list copied under one hold of the lock, so news raised under
    // that lock cannot slip in between and be lost.
    log->m_bChanged[m_nCategory] = 0;
    const bool had = m_nPosition > 0;
    // The serial is saved before Reload empties the copy. It finds the same message again even
    // when messages before it have come or gone and its position has shifted.
    const int32_t serial = had ? m_Messages[size_t(m_nPosition - 1)].serial : 0;
    Reload();
    ShowSerial(serial);
    SetButtonStates();
    RenderText();
    RenderCounter();
    return 1;
}

// Moving through the copy ----------------------------------------------------------------------

void CMessageWindow::SetButtonStates() {
    // With an empty copy, position and count are both 0, so both tests hold and all four paging
    // buttons are disabled.
    const bool first = m_nPosition <= 1, last = m_nPosition >= m_nCount;
    State(kFirst) = State(kPrevious) = first ? 2 : 0;
    State(kNext) = State(kLast) = last ? 2 : 0;
}

void CMessageWindow::ShowFirst() {
    if (m_nCount == 0) return;
    // Positions count from 1. The buttons and both surfaces follow the position, so the three
    // calls below belong to each change of it.
    m_nPosition = 1;
    SetButtonStates();
    RenderText();
    RenderCounter();
}

void CMessageWindow::ShowLast() {
    if (m_nCount == 0) return;
    m_nPosition = m_nCount;
    SetButtonStates();
    RenderText();
    RenderCounter();
}

void CMessageWindow::ShowNext() {
    if (m_nPosition >= m_nCount) return;
    ++m_nPosition;
    SetButtonStates();
    RenderText();
    RenderCounter();
}

void CMessageWindow::ShowPrevious() {
    if (m_nPosition <= 1) return;
    --m_nPosition;
    SetButtonStates();
    RenderText();
    RenderCounter();
}

void CMessageWindow::CentreOnMessage() {
    const Copy* m = Shown();
    CWindow* map = GetBottomWindow();
    // Without a shown message or a map there is nothing to do, and the test against this covers
    // the case where this window is itself the bottom one.
    if (!m || !map || map == this) return;
    // Tile and offset join into one fine coordinate: tile 12 with offset 3 is 12 * MAP_SUB_UNITS +
    // 3.
    map->CentreOn(m->tileX * MAP_SUB_UNITS + m->subX, m->tileY * MAP_SUB_UNITS + m->subY, 1);
}

// Removes the message from the log but leaves the copy's length alone. The shown entry is
// relabelled with a neighbour's serial, which CheckNews then looks for after its reload. With
// serials 7, 9 and 12, deleting 9 leaves 12 as the target, and deleting 12 leaves 9.
void CMessageWindow::DeleteMessage() {
    CMessageLog* log = Log();
    if (!log || m_nPosition <= 0) return;
    Copy& shown = m_Messages[size_t(m_nPosition - 1)];
    log->RemoveMessage(m_nCategory, shown.serial);
    // The reload on the log's news lands on the next message, or on the one before the last.
    if (m_nPosition < m_nCount)
        shown.serial = m_Messages[size_t(m_nPosition)].serial;
    else if (m_nPosition > 1)
        shown.serial = m_Messages[size_t(m_nPosition - 2)].serial;
}

// Rendering ------------------------------------------------------------------------------------

void CMessageWindow::RenderText() {
    if (m_pTextSurface) FillSurfaceColour(m_pTextSurface.get(), m_nTextWidth, m_nTextHeight, kTextFill);
    // Both start disabled and are enabled further down, so the early return for no message leaves
    // them off.
    State(kCentre) = State(kDelete) = 2;
    const Copy* m = Shown();
    if (!m) {
        // The old sender must go from the title bar too, both the string and its rendered surface.
        delete[] m_pszCaption;
        m_pszCaption = nullptr;
        m_pCaptionSurface.reset();
        m_bRedraw = 1;
        return;
    }
    SetCaption(m->sender.c_str(), kInkColour, 0);
    CText* font = InterfaceFont;
    if (font) {
        font->SetMargins(0, m_nTextWidth);
        font->SetCursor(0, 0);
        const int32_t height = font->MeasureWrapped(m->text.c_str());
        // The window grows with a taller text and shrinks back with a shorter one, never below
        // the height it was opened with.
        const int32_t wanted = std::max(height, m_nMinHeight);
        // Opened at 200, a text of 260 grows the area to 260, and a following one of 120 brings it
        // back to 200. A further text of 150 then changes nothing, as the area is already at its
        // minimum.
        if (height > m_nTextHeight || (height < m_nTextHeight && m_nTextHeight > m_nMinHeight)) {
            if (wanted != m_nTextHeight) {
                // This replaces both surfaces. The counter must therefore be drawn again here, as
                // ResetSurfaces calls RenderText alone, and the text surface is looked up only
                // afterwards.
                MakeSurfaces(m_nTextWidth, wanted);
                RenderCounter();
            }
        }
        if (m_pTextSurface) {
            font->SetSurface(m_pTextSurface.get());
            font->SetMargins(0, m_nTextWidth);
            font->SetCursor(0, 0);
            font->WriteWrapped(m->text.c_str(), 0, kInkColour);
            // The font is shared, so it is detached from a surface that this window may release at
            // a later resize or close.
            font->SetSurface(nullptr);
        }
    }
    // Only a place on the map can be centred on.
    const int32_t w = g_pCity ? g_pCity->m_TilesWide : 0, h = g_pCity ? g_pCity->m_TilesHigh : 0;
    // Without a city both sizes are 0, so no tile passes and the button stays disabled, as it does
    // for a tile of -1.
    if (m->tileX >= 0 && m->tileX < w && m->tileY >= 0 && m->tileY < h) State(kCentre) = 0;
    State(kDelete) = 0;
    if (CMessageLog* log = Log()) log->SetLastShown(m_nCategory, m->serial);
    // Logs the text's last line. Without a line break rfind gives npos, and adding 1 wraps to 0,
    // so the whole text is logged.
    HOST_LOG("orders", Debug, "message window: %d of %d: %s", m_nPosition, m_nCount,
             m->text.substr(m->text.rfind('\n') + 1).c_str());
    m_bRedraw = 1;
}

std::string CMessageWindow::CounterText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", m_nCount > 0 ? m_nPosition : 0, m_nCount);
    return text;
}

void CMessageWindow::RenderCounter() {
    if (!m_pCounterSurface) return;
    FillSurfaceColour(m_pCounterSurface.get(), m_nCounterWidth, m_nCounterHeight, kCounterFill);
    CText* font = InterfaceFont;
    if (!font) return;
    const std::string text = CounterText();
    // Half of the space left over goes before the text: 120 wide with a text of 30 starts at 45.
    const int32_t x = (m_nCounterWidth - font->GetStringWidth(text.c_str())) / 2;
    const int32_t y = (FrameHeight(m_pButtons, 4) - font->GetLineHeight()) / 2;
    font->DrawString(m_pCounterSurface.get(), text.c_str(), x, y, 0, kInkColour, 0);
}

void CMessageWindow::Draw() {
    DrawFrame();
    if (!g_pDisplayDevice || m_rcClient.empty()) return;
    const host::Rect clip = m_rcClient;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    const int32_t bar = BarTop();
    if (CSpriteSet* icons = GetIconSheet()) {
        // A step of at least 1 keeps the loop moving when the icon has no width.
        const int32_t step = std::max<int32_t>(1, icons->GetWidth(8));
        for (int32_t x = 0; x < m_rcClient.width(); x += step) icons->Draw(ox + x, oy + bar, 8, clip);
    }
    const host::Rect& last = m_rcButtons[kLast - kFirst];
    if (m_pCounterSurface)
        g_pDisplayDevice->BltFastToBack(m_pCounterSurface.get(), ox + last.right, oy + bar, 0, 0,
                                        m_nCounterWidth, m_nCounterHeight, clip);
    if (m_pTextSurface)
        g_pDisplayDevice->BltFastToBack(m_pTextSurface.get(), ox, oy, 0, 0, m_nTextWidth, m_nTextHeight,
                                        clip);
    if (CMessageLog* log = Log()) {
        for (int c = 0; c < CMessageLog::kCategories; ++c)
            if (!log->m_bMuted[c]) DrawTitleIcon(101 + c);
        for (int f = 0; f < CMessageLog::kFilters; ++f)
            if (log->m_Filters[f]) DrawTitleIcon(117 + f);
    }
    if (!m_pButtons) return;
    // The two strips show the buttons in their normal state, so the loop below draws only over
    // pressed and disabled ones. A disabled first button uses frame 4 + 6 = 10.
    m_pButtons->Draw(ox + m_rcButtons[0].left, oy + bar, 1, clip);
    m_pButtons->Draw(ox + m_rcButtons[kCentre - kFirst].left, oy + bar, 0, clip);
    for (int32_t b = kFirst; b <= kDelete; ++b) {
        const uint8_t s = State(b);
        if (s == 1 || s == 2) {
            const host::Rect& r = m_rcButtons[b - kFirst];
            m_pButtons->Draw(ox + r.left, oy + r.top, kPressedFrame[b - kFirst] + (s == 2 ? 6 : 0), clip);
        }
    }
}

// Input ----------------------------------------------------------------------------------------

int32_t CMessageWindow::HitTest() {
    const int32_t hit = CWindow::HitTest();
    CTooltips* tips = GetTooltips();
    // Title icons are answered before the hover test. Hits 100 to 103 give texts 89 to 92, and 104
    // to 109 give 540 to 545, the same numbers that GetHelpTopic returns for them.
    if (hit >= 100 && hit <= 109) {
        if (tips && !GetHelpPointerMode())
            tips->SetTextId(hit <= 103 ? hit - 11 : hit + 436, host::Point{m_nIconX, m_nIconY});
        return hit;
    }
    if (hit != kHitClient || !m_bHover) return hit;
    int32_t x, y;
    GetMouseInClient(&x, &y);
    if (y < BarTop() || y >= m_rcClient.height()) return hit;
    for (int32_t b = kFirst; b <= kDelete; ++b) {
        const host::Rect& r = m_rcButtons[b - kFirst];
        // The right edge belongs to the next button, so neighbours that touch do not overlap. A
        // point over the counter matches no button and stays a plain client hit.
        if (x < r.left || x >= r.right) continue;
        if (tips) {
            int32_t sx, sy;
            ClientToScreen(r.left, m_rcClient.height() + 15, &sx, &sy);
            tips->SetTextId(kHoverText[b - kFirst], host::Point{sx, sy});
        }
        return b;
    }
    return hit;
}

int32_t CMessageWindow::GetHelpTopic(int32_t hit) {
    if (hit == kHitClient || hit == kHitTitleBar) return 533;
    if (hit == kHitStripBand) return 523;
    if (hit >= 100 && hit <= 103) return hit - 11;
    if (hit >= 104 && hit <= 109) return hit + 436;
    switch (hit) {
        case kFirst:
            return 93;
        case kPrevious:
            return 95;
        case kNext:
            return 96;
        case kLast:
            return 94;
        case kCentre:
            return 97;
        case kDelete:
            return 98;
        default:
            return 0;
    }
}

void CMessageWindow::EndMove(int32_t mx, int32_t my) {
    CWindow::EndMove(mx, my);
    // Stored after the base class has ended the move, so the log receives the position the window
    // settled at.
    if (CMessageLog* log = Log()) log->SetPanelPosition(m_nX, m_nY);
}

int32_t CMessageWindow::CheckCloseBox() {
    if (HitTest() != kHitCloseBox) return 0;
    PlayClickSound();
    m_bRedraw = 1;
    // The window is only marked for closing here, not destroyed, so Update can go on using its
    // members after the call.
    m_bCloseRequest = 1;
    return 1;
}

void CMessageWindow::RunButton(int32_t button) {
    switch (button) {
        case kFirst:
            ShowFirst();
            break;
        case kPrevious:
            ShowPrevious();
            break;
        case kNext:
            ShowNext();
            break;
        case kLast:
            ShowLast();
            break;
        case kCentre:
            CentreOnMessage();
            break;
        case kDelete:
            DeleteMessage();
            break;
        default:
            break;
    }
}

void CMessageWindow::Update() {
    CWindow::Update();
    CheckNews();
    if (!m_bHover && m_pPressed) {
        // A byte is reset only if it still reads 1. CheckNews just above may have disabled the
        // button, and that 2 must stay.
        if (*m_pPressed == 1) *m_pPressed = 0;
        m_pPressed = nullptr;
    }
    if (g_LeftButtonState) {
        const int32_t hit = HitTest();
        // The latch holds the last hit, so a mouse button held on one spot acts once and not on
        // each update. Releasing it sets the latch back to -1.
        if (hit == m_nLatch) return;
        m_nLatch = hit;
        CMessageLog* log = Log();
        if (hit >= 100 && hit <= 103) {
            PlayClickSound();
            // A muted category is unmuted, any other muted.
            if (log) log->SetCategoryEnabled(hit - 100, log->m_bMuted[hit - 100] ? 1 : 0);
        } else if (hit >= 104 && hit <= 109) {
            PlayClickSound();
            if (log) log->m_Filters[hit - 104] = log->m_Filters[hit - 104] ? 0 : 1;
        } else if (hit == kHitCloseBox) {
            CheckCloseBox();
        } else if (hit >= kFirst && hit <= kDelete) {
            PlayClickSound();
            // A disabled button still clicks but is not remembered as pressed, so its release runs
            // nothing.
            if (State(hit) != 2) {
                State(hit) = 1;
                m_pPressed = &State(hit);
            }
        }
        return;
    }
    // Released: a press that left its button does nothing.
    int32_t pressed = -1;
    // Turns the remembered address back into a button number, needed because the bytes are not in
    // button order. It stays -1 without a press.
    for (int32_t b = kFirst; b <= kDelete; ++b)
        if (m_pPressed == &State(b)) pressed = b;
    if (m_pPressed && pressed != HitTest()) {
        if (*m_pPressed == 1) *m_pPressed = 0;
        m_pPressed = nullptr;
    }
    m_nLatch = -1;
    if (!m_pPressed) return;
    RunButton(pressed);
    // The action may have changed this byte: reaching the last message with the next button sets
    // it to 2, which must not be overwritten by 0.
    if (*m_pPressed == 1) *m_pPressed = 0;
    m_pPressed = nullptr;
}
