// The list box and the scroll list.
#include "ui/list_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// The first list to open loads this sheet and the last to close deletes it; g_ArrowHolders counts
// the lists in between. It can be null, so the drawing code tests it first.
CSpriteSet* g_Arrows = nullptr;
int32_t g_ArrowHolders = 0;
// The hit of the press under way: one for all list boxes, one for all scroll lists, so that
// each scroll action fires once per press.
int32_t g_ListHit = 0;
int32_t g_ScrollListHit = 0;

// Copies n bytes and adds the terminator itself, so the source need not end there;
// SetItemsFromText cuts pieces out of a longer string this way. The caller owns the array and
// frees it with delete[].
char* Copy(const char* text, size_t n) {
    char* c = new char[n + 1];
    std::memcpy(c, text, n);
    c[n] = 0;
    return c;
}

CText* Font() { return GetCaptionFont(); }

host::Rect Screen() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

}  // namespace

CSpriteSet* GetArrowSheet() { return g_Arrows; }
int32_t ArrowSheetHolders() { return g_ArrowHolders; }

CListBox::CListBox(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bMovable = 0;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bClickable = 0;
    m_nIconStrip = 0;
    m_nTitleStyle = 3;
    m_nBorder = 1;
    SetClientSize(1, 1);
}

CListBox::~CListBox() { FreeItems(); }

// Leaves a null array and a zero count behind, so a second call, as when the destructor follows
// OnClose, does nothing. Slots that were never filled are null, which delete[] accepts.
void CListBox::FreeItems() {
    for (int32_t i = 0; i < m_nItemCount && m_ppItems; ++i) delete[] m_ppItems[i];
    delete[] m_ppItems;
    m_ppItems = nullptr;
    m_nItemCount = 0;
}

void CListBox::OnCreate(host::Window* mainWindow) {
    m_pWindow = mainWindow;
    // The flag lets each list count once as a holder, however often OnCreate runs, and OnClose
    // gives back just that one hold.
    if (!m_bArrowsHeld) {
        m_bArrowsHeld = true;
        if (g_ArrowHolders++ == 0 || !g_Arrows) {
            delete g_Arrows;
            g_Arrows = new CSpriteSet("Graphics\\Arrows.spr");
        }
    }
    m_nArrowWidth = g_Arrows->GetWidth(0);
    m_nArrowHeight = g_Arrows->GetHeight(1);
    // The two extra pixels leave one above and one below the text, which RenderRows draws one
    // pixel down in its row.
    if (Font()) m_nRowHeight = m_nRowStep = Font()->GetLineHeight() + 2;
}

void CListBox::OnClose() {
    ReleaseRowSurfaces(true);
    if (m_bArrowsHeld) {
        m_bArrowsHeld = false;
        if (--g_ArrowHolders <= 0) {
            g_ArrowHolders = 0;
            delete g_Arrows;
            g_Arrows = nullptr;
        }
    }
    m_pWindow = nullptr;
    FreeItems();
}

// Must come before SetItemCount, which limits the visible rows by the values set here and may
// lower them.
void CListBox::Configure(const ListBoxStyle& style) {
    m_nTextColour = style.textColour;
    m_nBorder = style.borderWidth;
    m_nBorderColour = style.borderColour;
    m_nBackground = style.background;
    // m_bFixed keeps the configured setting, while m_bScrollBar is the present state, which
    // SetItemCount and MoveByRows may change.
    m_bScrollBar = m_bFixed = style.fixed;
    m_nVisibleRows = m_nConfiguredRows = style.rows;
    m_nSpareColour = style.spareColour;
    m_nThumbColour = style.thumbColour;
    m_bHoverHighlight = style.hoverHighlight;
    m_nMarkedText = style.markedText;
    m_nMarkedBackground = style.markedBackground;
    Relayout();
}

// A negative border width means that the window frame's own top height counts instead.
int32_t CListBox::TopBorder() const { return m_nBorder >= 0 ? m_nBorder : FrameTop(); }

int32_t CListBox::ClientHeight() const { return m_nHeight; }

void CListBox::SetClientHeight(int32_t height) {
    m_nHeight = height;
    Relayout();
}

// No flag records the open state: it follows from the height alone. A list of one visible row has
// the same height open and collapsed and so counts as expanded, which is why several callers also
// ask for more than one visible row.
bool CListBox::Expanded() const { return ClientHeight() == m_nListHeight && m_nListHeight > 0; }

// Keeps the last page full: with 20 items and 6 visible rows, 17 becomes 14. With fewer items than
// rows the result is 0.
int32_t CListBox::CappedFirst(int32_t first) const {
    return std::max(0, std::min(first, m_nItemCount - m_nVisibleRows));
}

// The marked surface goes only when asked for. Without a display device the function returns early
// and the pointers stay as they are.
void CListBox::ReleaseRowSurfaces(bool marked) {
    if (!g_pDisplayDevice) return;
    if (m_pNormal) g_pDisplayDevice->ReleaseSurface(m_pNormal);
    if (m_pHighlight) g_pDisplayDevice->ReleaseSurface(m_pHighlight);
    if (marked && m_pMarked) g_pDisplayDevice->ReleaseSurface(m_pMarked);
    m_pNormal.reset();
    m_pHighlight.reset();
    if (marked) m_pMarked.reset();
}

// Works in 1/256 pixel per item. With a track of 60, 20 items and 6 visible rows, the unit is
// 15360 / 20 = 768, the thumb is 768 * 6 / 256 = 18 long, and first row 5 puts it at 15. No items
// give a zero unit and a zero thumb.
void CListBox::ComputeThumb() {
    m_nTrackLength = m_nListHeight - 2 * m_nArrowHeight;
    const int32_t unit = m_nItemCount > 0 ? (m_nTrackLength * 256) / m_nItemCount : 0;
    m_nThumbLength = (unit * m_nVisibleRows) / 256;
    m_nThumbPos = (unit * m_nFirstVisible) / 256;
    // At the end of the list the thumb is set flush with the track, since the rounded unit can
    // fall short. With 7 items, 6 rows and a track of 60, the unit 2194 gives length 51 and
    // position 8, but the end is at 9.
    if (m_nItemCount > 0 && m_nFirstVisible + m_nVisibleRows == m_nItemCount)
        m_nThumbPos = m_nTrackLength - m_nThumbLength;
}

// Drops all old texts and leaves every new slot null until SetItemText or SetItemsFromText fills
// it. The normal and highlight surfaces go too, so nothing is drawn until RebuildSurfaces runs,
// for instance through ScrollTo.
void CListBox::SetItemCount(int32_t n) {
    ReleaseRowSurfaces(false);
    FreeItems();
    n = std::max(0, n);
    // At least one slot is allocated, so the array exists even for no items, and the parentheses
    // set the slots to null.
    m_ppItems = new char*[std::max(n, 1)]();
    m_nItemCount = n;
    if (Font()) m_nRowHeight = m_nRowStep = Font()->GetLineHeight() + 2;
    // A short list lowers the configured rows as well: 3 items under a setting of 6 leave 3, and a
    // later, longer list stays at 3 rows. A caller that reuses the list calls Configure again
    // first, as CListWindow::FillList does.
    if (n < m_nVisibleRows) m_nVisibleRows = m_nConfiguredRows = n;
    if (m_nConfiguredRows < n) m_bScrollBar = 1;
    if (!m_bScrollBar || m_nConfiguredRows < m_nVisibleRows) m_nVisibleRows = m_nConfiguredRows;
    m_nListHeight = m_nVisibleRows * m_nRowHeight;
    // Setting the count collapses the control to one row; the scroll list's override opens it
    // again afterwards.
    SetClientHeight(m_nRowHeight);
    if (m_bScrollBar) m_nFirstVisible = CappedFirst(m_nChosen);
    ComputeThumb();
}

// When the text has fewer pieces than count, the pointer rests on the terminator and the remaining
// items become empty: "a^b" with count 3 gives "a", "b" and "". Null text makes all items empty,
// and the chosen index is clamped to the items.
void CListBox::SetItemsFromText(const char* text, int32_t count, int32_t chosen) {
    SetItemCount(count);
    const char* p = text ? text : "";
    int32_t widest = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* end = std::strchr(p, '^');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        m_ppItems[i] = Copy(p, n);
        if (Font()) widest = std::max(widest, Font()->GetStringWidth(m_ppItems[i]));
        p = end ? end + 1 : p + n;
    }
    m_nChosen = std::clamp(chosen, 0, std::max(0, count - 1));
    // Two pixels on each side of the widest text; RenderRows starts drawing at x = 2.
    m_nTextWidth = widest + 4;
    m_nFullWidth = m_nTextWidth + m_nArrowWidth;
    m_nWidth = m_bScrollBar ? m_nFullWidth : m_nTextWidth;
    SetClientHeight(m_nRowHeight);
    m_nFirstVisible = CappedFirst(m_nChosen);
    ComputeThumb();
    RebuildSurfaces();
}

// Cheap enough to call every frame: an unchanged text returns before any copying or drawing. A
// wider text rebuilds the surfaces through EnsureTextWidth, and otherwise the rows are drawn again
// only when the item is in view.
void CListBox::SetItemText(int32_t n, const char* text) {
    if (n < 0 || n >= m_nItemCount || !m_ppItems) return;
    if (!text) text = "";
    if (m_ppItems[n] && std::strcmp(m_ppItems[n], text) == 0) return;
    if (!m_ppItems[n] && !*text) return;
    delete[] m_ppItems[n];
    m_ppItems[n] = Copy(text, std::strlen(text));
    const int32_t width = (Font() ? Font()->GetStringWidth(text) : 0) + 4;
    if (width > m_nTextWidth) {
        EnsureTextWidth(width);
    } else if (m_pNormal && n >= m_nFirstVisible && n < m_nFirstVisible + m_nVisibleRows) {
        RenderRows();
    }
}

// The pointer belongs to the list and lasts only until that item is changed or the items are
// freed. A slot not yet filled also gives null.
const char* CListBox::GetItemText(int32_t n) const {
    if (!m_ppItems || n < 0 || n >= m_nItemCount) return nullptr;
    return m_ppItems[n];
}

// Also makes n the chosen item. Only the first visible row is capped, the choice is stored as
// given, so the caller must pass a valid index.
void CListBox::ScrollTo(int32_t n) {
    m_nChosen = n;
    m_nFirstVisible = CappedFirst(n);
    ComputeThumb();
    RebuildSurfaces();
}

// Uses the height of the open list, so a collapsed list also reports the room it needs when
// expanded.
int32_t CListBox::GetFullOuterHeight() { return m_nListHeight + FrameTop() + FrameBottom(); }

// The width only grows. The row surfaces are exactly as wide as the text column, so they have to
// be made again, but only if they exist already.
void CListBox::EnsureTextWidth(int32_t width) {
    if (m_nTextWidth >= width) return;
    m_nTextWidth = width;
    m_nFullWidth = width + m_nArrowWidth;
    m_nWidth = m_bScrollBar ? m_nFullWidth : m_nTextWidth;
    Relayout();
    if (m_pNormal || m_pHighlight) RebuildSurfaces();
}

// The surfaces are as high as the configured rows rather than the visible ones, so MoveByRows can
// show fewer rows without new surfaces. One that can't be created stays null, and drawing leaves
// it out.
void CListBox::RebuildSurfaces() {
    ReleaseRowSurfaces(true);
    const int32_t h = m_nConfiguredRows * m_nRowHeight;
    if (!g_pDisplayDevice || m_nTextWidth <= 0 || h <= 0) return;
    const auto make = [&](SurfacePtr& s) {
        if (!g_pDisplayDevice->CreateSurface(m_nTextWidth, h, s) || !s) s.reset();
    };
    make(m_pNormal);
    make(m_pHighlight);
    // Equal marked colours mean that no marking is wanted, so that surface isn't made and
    // CScrollList::DrawList skips the step.
    if (m_nMarkedText != m_nMarkedBackground) make(m_pMarked);
    RenderRows();
}

// Draws the same rows into each surface in its own colours, the highlight being the normal one
// with ink and fill swapped. Strip r holds item m_nFirstVisible + r, so this must run again after
// the first visible row changes, or the old items stay on screen.
void CListBox::RenderRows() {
    const int32_t h = m_nConfiguredRows * m_nRowHeight;
    const auto render = [&](host::Surface* s, int32_t fill, int32_t ink) {
        if (!s) return;
        FillSurfaceColour(s, m_nTextWidth, h, fill);
        CText* font = Font();
        if (!font || !m_ppItems) return;
        for (int32_t row = 0; row < m_nVisibleRows && m_nFirstVisible + row < m_nItemCount; ++row) {
            const char* text = m_ppItems[m_nFirstVisible + row];
            if (text && *text) font->DrawString(s, text, 2, row * m_nRowHeight + 1, 0, ink, 0);
        }
    };
    render(m_pNormal.get(), m_nBackground, m_nTextColour);
    render(m_pHighlight.get(), m_nTextColour, m_nBackground);
    render(m_pMarked.get(), m_nMarkedBackground, m_nMarkedText);
}

void CListBox::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (g_Arrows) g_Arrows->Load();
    const auto lost = [](const SurfacePtr& s) { return s && s->isLost() != host::DisplayResult::Ok; };
    // One lost surface is enough to rebuild them all, since the contents have to be drawn afresh.
    if (lost(m_pNormal) || lost(m_pHighlight) || lost(m_pMarked)) RebuildSurfaces();
}

// Divides the column from top to bottom, so the order of the tests matters. With height 84, arrows
// 12 high and a thumb of 18 at position 15, y = 20 is page up, 27 to 45 the thumb, 50 page down
// and 73 the lower arrow.
int32_t CListBox::HitTest() {
    const int32_t hit = CWindow::HitTest();
    if (hit != kHitClient || !m_bScrollBar) return hit;
    int32_t x, y;
    GetMouseInClient(&x, &y);
    if (x < m_nTextWidth) return kHitClient;
    const int32_t h = ClientHeight();
    if (y < m_nArrowHeight) return kHitArrowUp;
    if (y > h - m_nArrowHeight) return kHitArrowDown;
    if (y < m_nArrowHeight + m_nThumbPos) return kHitPageUp;
    if (y > m_nArrowHeight + m_nThumbPos + m_nThumbLength) return kHitPageDown;
    return kHitThumb;
}

// A press is new when the hit differs from the remembered one, so holding the button still doesn't
// repeat an action, while sliding onto another part with the button down triggers that part.
// Letting go clears the memory and ends a thumb drag.
bool CListBox::ScrollActions(int32_t hit, int32_t& remembered) {
    if (!g_LeftButtonState) {
        remembered = 0;
        m_bThumbDrag = 0;
        return false;
    }
    const bool fresh = hit != remembered;
    if (fresh) {
        const int32_t last = std::max(0, m_nItemCount - m_nVisibleRows);
        int32_t first = m_nFirstVisible;
        switch (hit) {
            case kHitArrowUp:
                first = std::max(0, first - 1);
                break;
            case kHitArrowDown:
                first = std::min(last, first + 1);
                break;
            case kHitPageUp:
                first = std::max(0, first - m_nVisibleRows);
                break;
            case kHitPageDown:
                first = std::min(last, first + m_nVisibleRows);
                break;
            case kHitThumb:
                if (!m_bThumbDrag) {
                    m_bThumbDrag = 1;
                    m_nDragY = MouseY;
                    m_nDragThumb = m_nThumbPos;
                }
                break;
            default:
                break;
        }
        // Relies on the four arrow and page codes being consecutive. The thumb's code lies just
        // above them, so grabbing the thumb neither clicks nor scrolls.
        if (hit >= kHitArrowUp && hit <= kHitPageDown) {
            PlayClickSound();
            m_nFirstVisible = first;
            RenderRows();
            ComputeThumb();
        }
    } else if (hit == kHitThumb && m_bThumbDrag && m_nItemCount > 0) {
        // A track too short for the items gives no unit to drag by.
        const int32_t unit = (m_nTrackLength * 256) / m_nItemCount;
        if (unit > 0) {
            // The reverse of ComputeThumb, measured from where the drag began so that rounding
            // doesn't add up. With unit 768, a thumb grabbed at 15 and pulled 9 pixels down gives
            // 24 * 256 / 768 = 8 as the first row.
            const int32_t first = ((m_nDragThumb + MouseY - m_nDragY) * 256) / unit;
            m_nFirstVisible = std::clamp(first, 0, std::max(0, m_nItemCount - m_nVisibleRows));
            RenderRows();
            ComputeThumb();
        }
    }
    remembered = hit;
    return fresh;
}

// With the pointer over the list and no mouse capture, a press scrolls, opens or chooses.
// Otherwise the function runs on to the end, where a press closes an open list without changing
// the choice.
void CListBox::Update() {
    CWindow::Update();
    // A release anywhere ends the press: the next press on the list is a new one.
    if (!g_LeftButtonState) g_ListHit = 0;
    if (m_bHover && !MouseCaptured) {
        const int32_t hit = HitTest();
        const bool fresh = ScrollActions(hit, g_ListHit);
        m_nWidth = m_bScrollBar ? m_nFullWidth : m_nTextWidth;
        Relayout();
        // Expanding and choosing act on a new press only: the press that opens the list
        // must not also choose on the frames it is held.
        if (g_LeftButtonState && fresh && (hit == kHitClient || hit == kHitArrowUp) && m_nVisibleRows >= 1) {
            if (!Expanded()) {
                SetClientHeight(m_nListHeight);
                // The opening press on the arrow has already passed through ScrollActions, which
                // may have moved the first row; this brings the chosen item back into view.
                if (m_bScrollBar) m_nFirstVisible = CappedFirst(m_nChosen);
                RenderRows();
                ComputeThumb();
                if (g_pInput) g_pInput->ClearTypedChars();
            } else if (hit == kHitClient) {
                // Pixels below the top border, divided by the row step, give the row. With the
                // window at 100, border 1, step 14 and the mouse at 130, that is 29 / 14 = 2, and
                // with first row 5 the item is 7.
                m_nChosen = (MouseY - m_nY - TopBorder()) / std::max(1, m_nRowStep) + m_nFirstVisible;
                m_nChosen = std::clamp(m_nChosen, 0, std::max(0, m_nItemCount - 1));
                // The index itself travels in the pointer argument, so the listener must not
                // dereference it. It is told while the list is still open.
                NotifyListener(4, reinterpret_cast<void*>(static_cast<intptr_t>(m_nChosen)), 0);
                // Has to come before the height shrinks, so that the whole area of the open list
                // is marked for redrawing.
                InvalidateAll(1);
                SetClientHeight(m_nRowHeight);
                if (g_pInput) g_pInput->ClearTypedChars();
            }
        }
        if (Expanded() && !MouseRightButton)
            m_nHoveredRow = std::clamp((MouseY - m_nY - TopBorder()) / std::max(1, m_nRowStep), 0,
                                       std::max(0, m_nVisibleRows - 1));
        return;
    }
    // The test for more than one row is needed because a list of one row counts as expanded all
    // the time.
    if (g_LeftButtonState && Expanded() && m_nVisibleRows > 1) {
        InvalidateAll(1);
        SetClientHeight(m_nRowHeight);
        m_nFirstVisible = CappedFirst(m_nChosen);
        RenderRows();
    }
}

// Pressed arrows use sprites 2 and 3 in place of 0 and 1. Track and thumb are cut to the screen
// before filling, and the thumb is one pixel narrower than the track on each side.
void CListBox::DrawScrollColumn(int32_t cx, int32_t cy, int32_t height, int32_t hit) {
    if (!g_Arrows || !g_pDisplayDevice) return;
    const int32_t x = cx + m_nTextWidth;
    const bool down = g_LeftButtonState != 0;
    g_Arrows->Draw(x, cy, down && hit == kHitArrowUp ? 2 : 0, Screen());
    g_Arrows->Draw(x, cy + height - m_nArrowHeight, down && hit == kHitArrowDown ? 3 : 1, Screen());
    const host::Rect track =
        host::intersect(host::Rect{x, cy + m_nArrowHeight, x + m_nArrowWidth, cy + m_nArrowHeight + m_nTrackLength},
                        Screen());
    if (!track.empty()) g_pDisplayDevice->FillRect(track.left, track.top, track.width(), track.height(), m_nBorderColour);
    const host::Rect thumb = host::intersect(
        host::Rect{x + 1, cy + m_nArrowHeight + m_nThumbPos, x + m_nArrowWidth - 1,
                   cy + m_nArrowHeight + m_nThumbPos + m_nThumbLength},
        Screen());
    if (!thumb.empty()) g_pDisplayDevice->FillRect(thumb.left, thumb.top, thumb.width(), thumb.height(), m_nThumbColour);
}

// An open list shows the whole normal surface and then lays the hovered row's strip from the
// highlight surface over it. A collapsed list shows a single strip of the normal surface.
void CListBox::DrawList() {
    DrawFrame();
    if (!m_pNormal || !g_pDisplayDevice) return;
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    const int32_t h = ClientHeight();
    if (Expanded() && m_nVisibleRows > 1) {
        g_pDisplayDevice->BltFastToBack(m_pNormal.get(), cx, cy, 0, 0, m_nTextWidth, h, Screen());
        if (m_pHighlight) {
            const int32_t top = m_nHoveredRow * m_nRowHeight;
            g_pDisplayDevice->BltFastToBack(m_pHighlight.get(), cx, cy + top, 0, top, m_nTextWidth,
                                            top + m_nRowHeight, Screen());
        }
        if (m_bScrollBar) DrawScrollColumn(cx, cy, h, m_bHover ? HitTest() : 0);
        return;
    }
    // Finds the chosen item's strip among the rendered rows: item 17 with first row 14 is strip 3.
    // The clamp keeps the source inside the surface when the choice lies outside the rows in view.
    const int32_t row = std::clamp(m_nChosen - m_nFirstVisible, 0, std::max(0, m_nConfiguredRows - 1));
    const int32_t top = row * m_nRowHeight;
    g_pDisplayDevice->BltFastToBack(m_pNormal.get(), cx, cy, 0, top, m_nTextWidth, top + m_nRowHeight, Screen());
    if (m_bScrollBar && g_Arrows) g_Arrows->Draw(cx + m_nTextWidth, cy, 1, Screen());
}

// Fits the list to the room below its new position. On a screen 480 high, at y = 400 with border 1
// and 6 rows of 14, 84 + 401 exceeds 480, so the scroll column appears and (480 - 2 - 400) / 14 =
// 5 rows remain. At least one row is kept.
void CListBox::MoveByRows(bool keepFirst) {
    // Must be read before m_nListHeight changes, because Expanded compares the present height with
    // it.
    const bool expanded = Expanded();
    const int32_t t = TopBorder();
    const int32_t rowHeight = std::max(1, m_nRowHeight);
    if (m_nConfiguredRows * m_nRowHeight + m_nY + t > ScreenHeight) {
        m_bScrollBar = 1;
        m_nWidth = m_nFullWidth;
    } else if (!m_bFixed) {
        m_bScrollBar = 0;
        m_nWidth = m_nTextWidth;
        m_nFirstVisible = 0;
        m_nVisibleRows = m_nConfiguredRows;
        m_nListHeight = m_nVisibleRows * m_nRowHeight;
    } else {
        m_nVisibleRows = m_nConfiguredRows;
    }
    if (m_bScrollBar) {
        int32_t rows = std::max(1, (ScreenHeight - 2 * t - m_nY) / rowHeight);
        if (m_nConfiguredRows != 0) rows = std::min(rows, m_nConfiguredRows);
        m_nVisibleRows = rows;
        m_nListHeight = rows * m_nRowHeight;
        if (!keepFirst) m_nFirstVisible = CappedFirst(m_nChosen);
    }
    if (expanded) m_nHeight = m_nListHeight;
    Relayout();
    ComputeThumb();
    RenderRows();
}

void CListBox::MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter) {
    // The move comes first, since MoveByRows measures the room from the new m_nY.
    CWindow::MoveBy(dx, dy, oldOuter);
    MoveByRows(false);
}

// The scroll list ---------------------------------------------------------------------------

void CScrollList::SetItemCount(int32_t n) {
    CListBox::SetItemCount(n);
    // The base class leaves the control one row high; a scroll list is always open, so it takes
    // its full height back.
    SetClientHeight(m_nListHeight);
    ComputeThumb();
}

void CScrollList::Update() {
    CWindow::Update();
    if (!g_LeftButtonState) g_ScrollListHit = 0;
    // Also undoes the one-row height that SetItemsFromText leaves behind.
    if (ClientHeight() != m_nListHeight) SetClientHeight(m_nListHeight);
    ComputeThumb();
    if (!m_bHover || MouseCaptured) return;
    const int32_t hit = HitTest();
    ScrollActions(hit, g_ScrollListHit);
    m_nWidth = m_bScrollBar ? m_nFullWidth : m_nTextWidth;
    Relayout();
    // Unlike the drop-down list, this doesn't ask for a new press: while the button is held over
    // the rows, the listener is told every frame and the choice follows the pointer.
    if (g_LeftButtonState && hit == kHitClient && m_nVisibleRows >= 1) {
        const int32_t row = (MouseY - m_nY - TopBorder()) / std::max(1, m_nRowStep);
        m_nChosen = std::clamp(m_nFirstVisible + row, 0, m_nFirstVisible + m_nVisibleRows - 1);
        NotifyListener(4, reinterpret_cast<void*>(static_cast<intptr_t>(m_nChosen)), 0);
    }
    if (!MouseRightButton)
        m_nHoveredRow = std::clamp((MouseY - m_nY - TopBorder()) / std::max(1, m_nRowStep), 0,
                                   std::max(0, m_nVisibleRows - 1));
}

// The order of drawing sets the precedence: the marked strip comes after the hovered one, so the
// chosen row keeps its marked look under the pointer. Nothing is drawn until Update has restored
// the full height.
void CScrollList::DrawList() {
    DrawFrame();
    if (!m_pNormal || !g_pDisplayDevice || ClientHeight() != m_nListHeight) return;
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    const int32_t h = ClientHeight();
    g_pDisplayDevice->BltFastToBack(m_pNormal.get(), cx, cy, 0, 0, m_nTextWidth, h, Screen());
    if (m_bHoverHighlight && m_bHover && !MouseCaptured && m_nHoveredRow < m_nVisibleRows && m_pHighlight) {
        const int32_t top = m_nHoveredRow * m_nRowHeight;
        g_pDisplayDevice->BltFastToBack(m_pHighlight.get(), cx, cy + top, 0, top, m_nTextWidth, top + m_nRowHeight,
                                        Screen());
    }
    const int32_t row = m_nChosen - m_nFirstVisible;
    if (m_pMarked && row >= 0 && row < m_nVisibleRows) {
        const int32_t top = row * m_nRowHeight;
        g_pDisplayDevice->BltFastToBack(m_pMarked.get(), cx, cy + top, 0, top, m_nTextWidth, top + m_nRowHeight,
                                        Screen());
    }
    if (m_bScrollBar) DrawScrollColumn(cx, cy, h, m_bHover ? HitTest() : 0);
}

void CScrollList::MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter) {
    CWindow::MoveBy(dx, dy, oldOuter);
    // Keeps the first visible row, because here the user may have scrolled away from the chosen
    // item.
    MoveByRows(true);
}
