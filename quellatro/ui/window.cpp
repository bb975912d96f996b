// The window base: geometry, hit testing and the mouse interactions every window shares.
#include "ui/window.h"

#include <algorithm>
#include <cstring>

#include "host/clock.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/sprite_set.h"
#include "ui/help_window.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Clearing the two low bits rounds towards minus infinity, so negative positions follow the same
// grid: 103 gives 100 and -5 gives -8.
int32_t Floor4(int32_t v) { return v & ~3; }

// Each edge is clamped on its own, so a rectangle wholly off the screen collapses to zero width or
// height instead of being rejected.
host::Rect ClampToScreen(const host::Rect& r) {
    auto cx = [](int32_t v) { return std::clamp<int32_t>(v, 0, ScreenWidth); };
    auto cy = [](int32_t v) { return std::clamp<int32_t>(v, 0, ScreenHeight); };
    return host::Rect{cx(r.left), cy(r.top), cx(r.right), cy(r.bottom)};
}

// A null sheet measures 0, so a window without one still gets usable metrics.
int32_t SheetWidth(CSpriteSet* sheet, int32_t frame) { return sheet ? sheet->GetWidth(frame) : 0; }
int32_t SheetHeight(CSpriteSet* sheet, int32_t frame) { return sheet ? sheet->GetHeight(frame) : 0; }

}  // namespace

// Regions -----------------------------------------------------------------------------------

void CRegion::Set(const host::Rect& rect) {
    m_Rects.clear();
    if (!rect.empty()) m_Rects.push_back(rect);
}

// Rebuilds the list from what each rectangle keeps outside the cut. The pieces above and below
// take the full width and the side pieces only the cut's height, so they never overlap. Taking
// {20,30,60,70} from {0,0,100,100} leaves {0,0,100,30}, {0,70,100,100}, {0,30,20,70} and
// {60,30,100,70}.
void CRegion::Subtract(const host::Rect& cut) {
    std::vector<host::Rect> out;
    for (const host::Rect& r : m_Rects) {
        const host::Rect in = host::intersect(r, cut);
        // A rectangle the cut does not touch is kept whole.
        if (in.empty()) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces around the cut: above, below, left and right of it.
        if (r.top < in.top) out.push_back({r.left, r.top, r.right, in.top});
        if (in.bottom < r.bottom) out.push_back({r.left, in.bottom, r.right, r.bottom});
        if (r.left < in.left) out.push_back({r.left, in.top, in.left, in.bottom});
        if (in.right < r.right) out.push_back({in.right, in.top, r.right, in.bottom});
    }
    m_Rects = std::move(out);
}

// The other region must not be this one: each step replaces m_Rects, which would then be the list
// being walked.
void CRegion::Subtract(const CRegion& other) {
    for (const host::Rect& r : other.m_Rects) Subtract(r);
}

// An empty region gives the zero rectangle. The union starts from that same empty rectangle, so
// host::unite has to ignore it, or the bounds would stretch to the screen's origin.
host::Rect CRegion::Bounds() const {
    host::Rect b{};
    for (const host::Rect& r : m_Rects) b = host::unite(b, r);
    return b;
}

// Construction ------------------------------------------------------------------------------

CWindow::CWindow() { m_hRegion.Set(host::Rect{m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight}); }

// Negative positions are raised to 0 and sizes brought into range before anything is derived from
// them. A size above the screen's becomes the screen's less 32, not the screen's own.
CWindow::CWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (width < 32) width = 32;
    if (width > ScreenWidth) width = ScreenWidth - 32;
    if (height < 32) height = 32;
    if (height > ScreenHeight) height = ScreenHeight - 32;
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    // The lower limit of 0 keeps the top of the window from leaving the screen upwards. Relayout
    // recomputes the other three limits but leaves this one alone.
    m_nMinY = 0;
    m_nMaxY = ScreenHeight + height;
    m_nMinX = -width;
    m_nMaxX = ScreenWidth + width;
    ClearState();
    // ClearState has just set the border to 0, so the frame adds nothing and this rectangle equals
    // OuterRect. The client rectangle is not set until the first Relayout.
    m_hRegion.Set(host::Rect{x, y, x + width, y + height});
}

// The caption surface goes back through the display device, and only while that still exists. The
// caption text is owned and must have been allocated with new[].
CWindow::~CWindow() {
    if (m_pCaptionSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pCaptionSurface);
    delete[] m_pszCaption;
}

void CWindow::ClearState() {
    m_bActivate = m_bHover = m_bRedraw = m_bRestoreBack = 0;
    m_bRightDragEnabled = m_bMovable = m_bResizable = m_bCloseRequest = m_bClickable = m_bModalRequest = 0;
    m_nIconStrip = m_nTitleStyle = m_nBorder = m_nBorderColour = 0;
    m_bEdgeLeft = m_bEdgeRight = m_bEdgeTop = m_bEdgeBottom = 0;
    m_bMoving = m_bRightDragging = m_bResizing = 0;
    // -1 matches no hit code, so no drag can begin before Update has stored a real one.
    m_nHit = -1;
    m_nPick = m_nPickX = m_nPickY = 0;
    m_nBlinkIndex = 0;
    // Two colours and an end mark; Update returns to the first when it reaches -1.
    m_anBlink[0] = 177;
    m_anBlink[1] = 182;
    m_anBlink[2] = -1;
}

// Metrics -----------------------------------------------------------------------------------

int32_t CWindow::FrameLeft() const { return m_nBorder >= 0 ? m_nBorder : SheetWidth(GetFrameSheet(), 3); }
// A border of 0 or more is the thickness of a plain border; a negative one takes the size from a
// piece of the frame sheet. The four metrics follow the same rule.
int32_t CWindow::FrameRight() const { return m_nBorder >= 0 ? m_nBorder : SheetWidth(GetFrameSheet(), 4); }
int32_t CWindow::FrameTop() const { return m_nBorder >= 0 ? m_nBorder : SheetHeight(GetFrameSheet(), 2); }
int32_t CWindow::FrameBottom() const { return m_nBorder >= 0 ? m_nBorder : SheetHeight(GetFrameSheet(), 7); }
// Strips count from 1 with 0 meaning none, hence the frame number one lower.
int32_t CWindow::StripHeight() const {
    return m_nIconStrip > 0 ? SheetHeight(GetIconSheet(), m_nIconStrip - 1) : 0;
}

// m_nX and m_nY are the outer corner, while m_nWidth and m_nHeight cover the area inside the
// frame. The icon strip is part of m_nHeight, so it is not added here.
host::Rect CWindow::OuterRect() const {
    return host::Rect{m_nX, m_nY, m_nX + FrameLeft() + m_nWidth + FrameRight(),
                      m_nY + FrameTop() + m_nHeight + FrameBottom()};
}

// Has to run after every change of position, size, border or strip, because the client rectangle,
// the limits and the region are stored copies derived from them.
void CWindow::Relayout() {
    // With the sprite frame, the left edge and width are held to multiples of 4: x 103 and width
    // 250 become 100 and 248.
    if (m_nBorder == -1) {
        m_nX = Floor4(m_nX);
        m_nWidth = Floor4(m_nWidth);
    }
    const int32_t L = FrameLeft(), T = FrameTop(), S = StripHeight();
    // The strip moves only the top edge down; the bottom stays, as m_nHeight already contains the
    // strip.
    m_rcClient = ClampToScreen(host::Rect{m_nX + L, m_nY + T + S, m_nX + L + m_nWidth, m_nY + T + m_nHeight});
    m_nMaxY = ScreenHeight + m_nHeight;
    m_nMinX = -m_nWidth;
    m_nMaxX = ScreenWidth + m_nWidth;
    // Unlike the client rectangle, the region is not clipped to the screen.
    m_hRegion.Set(OuterRect());
}

void CWindow::GetOuterSize(int32_t* width, int32_t* height) {
    *width = FrameLeft() + m_nWidth + FrameRight();
    *height = FrameTop() + m_nHeight + FrameBottom();
}

void CWindow::GetOuterRect(host::Rect* rect) { *rect = OuterRect(); }

void CWindow::GetClientSize(int32_t* width, int32_t* height) {
    *width = m_nWidth;
    *height = m_nHeight - StripHeight();
}

// The reverse of GetClientSize: the strip's height is added back to the stored height. Nothing is
// marked dirty here, and Relayout may still round the width down.
void CWindow::SetClientSize(int32_t width, int32_t height) {
    m_nWidth = width;
    m_nHeight = height + (m_nIconStrip ? StripHeight() : 0);
    Relayout();
}

void CWindow::GetClientOrigin(int32_t* x, int32_t* y) {
    *x = m_nX + FrameLeft();
    *y = m_nY + FrameTop() + StripHeight();
}

void CWindow::ClientToScreen(int32_t cx, int32_t cy, int32_t* x, int32_t* y) {
    *x = cx + m_nX + FrameLeft();
    *y = cy + m_nY + FrameTop() + StripHeight();
}

// The result is not clipped: it is negative left of or above the client area.
void CWindow::GetMouseInClient(int32_t* x, int32_t* y) {
    int32_t ox, oy;
    GetClientOrigin(&ox, &oy);
    *x = MouseX - ox;
    *y = MouseY - oy;
}

void CWindow::GetScrollOffset(int32_t* x, int32_t* y) { *x = *y = 0; }

int32_t CWindow::GetPick(int32_t* x, int32_t* y) {
    *x = m_nPickX;
    *y = m_nPickY;
    return m_nPick;
}

// Applies no move limits and marks nothing dirty; the caller gets the previous outer rectangle, if
// it passed a pointer, to deal with the vacated area itself. Relayout may round x, so the real
// step can differ from dx.
void CWindow::MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter) {
    if (oldOuter) *oldOuter = OuterRect();
    m_nX += dx;
    m_nY += dy;
    Relayout();
}

void CWindow::Resize(int32_t width, int32_t height) {
    // Must come before the size changes, so that the area marked for restoring is the one the
    // window occupied until now.
    InvalidateAll(1);
    m_nWidth = width;
    m_nHeight = height + StripHeight();
    Relayout();
}

// The upper limits include the window's size, so it is taken off again. On a 640-pixel-wide screen
// a window 200 wide has limits -200 and 840, and x may run from -200 to 640. The inner max keeps
// the upper bound from falling below the lower, which std::clamp requires.
void CWindow::MoveTo(int32_t x, int32_t y) {
    InvalidateAll(1);
    m_nX = std::clamp(x, m_nMinX, std::max(m_nMinX, m_nMaxX - m_nWidth));
    m_nY = std::clamp(y, m_nMinY, std::max(m_nMinY, m_nMaxY - m_nHeight));
    Relayout();
}

// Centres the client area, not the outer rectangle. With a 640-pixel-wide screen, a 200-pixel
// client and a 32-pixel frame, the window goes to x 188 and its client area starts at 220.
void CWindow::CentreOnScreen() {
    int32_t w, h;
    GetClientSize(&w, &h);
    MoveTo((ScreenWidth - w) / 2 - FrameLeft(), (ScreenHeight - h) / 2 - FrameTop() - StripHeight());
}

// Dirty areas -------------------------------------------------------------------------------

void CWindow::AddDirtyRect(const host::Rect& rect) {
    // m_bRedraw also tells whether m_rcDirty holds anything: while it is set the rectangle grows
    // to cover both areas, otherwise the old contents are stale and are replaced.
    if (m_bRedraw) {
        m_rcDirty = host::Rect{std::min(m_rcDirty.left, rect.left), std::min(m_rcDirty.top, rect.top),
                               std::max(m_rcDirty.right, rect.right), std::max(m_rcDirty.bottom, rect.bottom)};
    } else {
        m_rcDirty = rect;
        m_bRedraw = 1;
    }
}

void CWindow::InvalidateAll(int32_t restore) {
    AddDirtyRect(ClampToScreen(OuterRect()));
    // A restore request sticks: a later call with 0 cannot withdraw it.
    if (!m_bRestoreBack) m_bRestoreBack = restore;
}

int32_t CWindow::InvalidateSprite(CSpriteSet* sheet, int32_t x, int32_t y, int32_t frame) {
    if (!sheet) return 0;
    host::Rect r;
    // The frame's bounds are relative to the drawing position, so x and y are added to each edge.
    sheet->GetBounds(frame, r);
    AddDirtyRect(ClampToScreen(host::Rect{x + r.left, y + r.top, x + r.right, y + r.bottom}));
    m_bRedraw = 1;
    m_bRestoreBack = 1;
    return 1;
}

// Hit testing -------------------------------------------------------------------------------

int32_t CWindow::HitTest() {
    // During a drag the hovered window keeps the hit it started with, even when the pointer has
    // left that part.
    if (m_bHover && MouseCaptured) return m_nSavedHit;
    const int32_t mx = MouseX, my = MouseY;
    const int32_t L = FrameLeft(), T = FrameTop(), S = StripHeight();
    if (!MouseCaptured) {
        // The edge flags are recomputed only without a capture, because DragResize goes on using
        // them, and may add a second one, while the mouse is captured.
        m_bEdgeLeft = m_bEdgeRight = m_bEdgeTop = m_bEdgeBottom = 0;
        const host::Rect outer = OuterRect();
        if (mx < outer.left || my < outer.top || mx > outer.right || my > outer.bottom) return kHitNone;
        m_bEdgeLeft = mx < m_nX + L;
        // The right zone takes in the last 3 pixels inside the frame as well as the frame itself.
        // With x 0, a 32-pixel frame and width 200 it begins at 229, while the inner area ends at
        // 231.
        m_bEdgeRight = mx > m_nX + L + m_nWidth - 4;
        // The top zone is the title bar's outer 4 pixels: were it the whole bar, as tall as the
        // frame's top, the title bar's boxes and the move could never be reached.
        m_bEdgeTop = my < m_nY + std::min(T, 4);
        m_bEdgeBottom = my > m_nY + T + m_nHeight - 4;
    } else {
        const host::Rect outer = OuterRect();
        if (mx < outer.left || my < outer.top || mx > outer.right || my > outer.bottom) return kHitNone;
    }
    // Corners come before single edges, since a corner sets two flags and the single tests would
    // claim it first.
    if (m_bEdgeLeft && m_bEdgeTop) return kHitLeftTop;
    if (m_bEdgeLeft && m_bEdgeBottom) return kHitLeftBottom;
    if (m_bEdgeRight && m_bEdgeTop) return kHitRightTop;
    if (m_bEdgeRight && m_bEdgeBottom) return kHitRightBottom;
    if (m_bEdgeLeft) return kHitLeft;
    if (m_bEdgeRight) return kHitRight;
    if (m_bEdgeTop) return kHitTop;
    if (m_bEdgeBottom) return kHitBottom;

    const int32_t d = mx - m_nX - L;
    if (m_nIconStrip) {
        if (my > m_nY + T + S) return kHitClient;
        if (my > m_nY + T) {
            const int32_t stripWidth = SheetWidth(GetIconSheet(), m_nIconStrip - 1);
            // 768 is 32 slots of 24 pixels. Past that, or past the strip's image, the pointer is
            // on the bare band.
            if (d >= stripWidth || d >= 768) return kHitStripBand;
            // An offset of 50 falls in slot 2 and returns 102. The position stored with it is the
            // slot's left edge and a point 15 pixels below the strip.
            const int32_t slot = d / 24;
            m_nIconX = m_nX + L + 24 * slot;
            m_nIconY = m_nY + T + S + 15;
            return kHitIcon + slot;
        }
    } else if (my >= m_nY + T) {
        return kHitClient;
    }
    // What is left is the title bar. Its first 25 pixels are the close box except in style 3, the
    // next 25 the second box in styles 0 and 1 only, and everything else counts as title bar.
    if (d < 25 && m_nTitleStyle != 3) return kHitCloseBox;
    if (d >= 50) return kHitTitleBar;
    return (m_nTitleStyle == 0 || m_nTitleStyle == 1) ? kHitSecondBox : kHitTitleBar;
}

int32_t CWindow::GetCursorForHit(int32_t hit) {
    // Help mode overrides every hit, so the pointer looks the same over all parts.
    if (GetHelpPointerMode()) return 20;
    switch (hit) {
        case kHitNone:
        case kHitStripBand:
            return 9;
        case kHitLeftTop:
        case kHitRightBottom:
            // The resize pointers show only on windows that can be resized; opposite corners share
            // a diagonal.
            return m_bResizable ? 14 : 9;
        case kHitLeftBottom:
        case kHitRightTop:
            return m_bResizable ? 15 : 9;
        case kHitLeft:
        case kHitRight:
            return m_bResizable ? 12 : 9;
        case kHitTop:
        case kHitBottom:
            return m_bResizable ? 13 : 9;
        case kHitClient:
            return 10;
        case kHitTitleBar:
            return m_bMovable ? 11 : 9;
        default:
            return 8;
    }
}

// Returns 0 unless a button is down, the window is clickable and nothing holds the mouse. A miss
// leaves an earlier m_bActivate as it was.
int32_t CWindow::CheckActivate(int32_t, int32_t) {
    if (!m_bClickable || MouseCaptured || !(g_LeftButtonState || MouseRightButton)) return 0;
    const int32_t hit = HitTest();
    if (hit) m_bActivate = 1;
    return hit;
}

// The frame step ----------------------------------------------------------------------------

void CWindow::Update() {
    const int32_t mx = MouseX, my = MouseY;
    const bool left = g_LeftButtonState != 0, right = MouseRightButton != 0;
    if (!MouseCaptured) {
        int32_t hit;
        // While the left button is held the hit found before the press stays in force, so sliding
        // onto the title bar with the button down does not start a move.
        if (left) {
            hit = m_nSavedHit;
        } else {
            hit = HitTest();
            m_nSavedHit = hit;
        }
        m_nHit = hit;
        // A hit of 0 fails the test of every Begin step, so a click in help mode cannot start a
        // drag.
        if (GetHelpPointerMode()) m_nHit = m_nSavedHit = 0;
    }
    // Has to precede the Begin steps, as it does nothing once one of them has captured the mouse.
    CheckActivate(mx, my);

    const bool busy = m_bMoving || m_bRightDragging || m_bResizing;
    if (left && !busy && m_bMovable) BeginMove(mx, my);
    // The flags are read again instead of using busy, because the step before may just have
    // started a drag. Only one can run at a time.
    if (right && !(m_bMoving || m_bRightDragging || m_bResizing) && m_bRightDragEnabled) BeginRightDrag(mx, my);
    if (left && !(m_bMoving || m_bRightDragging || m_bResizing) && m_bResizable) BeginResize(mx, my);

    // DragMove must run before RightDrag, which overwrites the last position even when no right
    // drag is on; the other way round, the move would see no motion.
    DragMove(MouseX, MouseY);
    RightDrag(MouseX, MouseY);
    DragResize(MouseX, MouseY);

    // Ending after the drag steps lets the motion of the release frame still count.
    if (!g_LeftButtonState && m_bMoving) EndMove(MouseX, MouseY);
    if (!MouseRightButton && m_bRightDragging) EndRightDrag(MouseX, MouseY);
    if (!g_LeftButtonState && m_bResizing) EndResize(MouseX, MouseY);

    const uint32_t now = host::tickCount();
    // The signed difference survives the wrap of the tick counter: with now at 5 and the next
    // blink at 0xFFFFFFF0 it is 21, so the blink is due.
    if (static_cast<int32_t>(now - m_dwNextBlink) > 0) {
        m_dwNextBlink = now + 400;
        // The index goes 0, 1, then hits the end mark at 2 and returns to 0 at once, so
        // BlinkColour never yields -1.
        if (m_anBlink[++m_nBlinkIndex] == -1) m_nBlinkIndex = 0;
    }

    if (GetHelpPointerMode() && m_bHover && g_LeftButtonState) HelpPointerClick();
}

void CWindow::HelpPointerClick() {
    SetHelpPointerMode(0);
    OpenHelpTopic(GetCurrentHelpTopic());
    // The rest of the input is dropped so that the click which chose the topic does nothing else.
    if (g_pInput) {
        g_pInput->ClearTypedChars();
        g_pInput->FlushMouse();
    }
    // CheckActivate may have set this earlier in the same frame; a help click should not activate
    // the window.
    m_bActivate = 0;
}

// Moving ------------------------------------------------------------------------------------

void CWindow::BeginMove(int32_t mx, int32_t my) {
    if (!m_bHover || MouseCaptured || m_nHit != kHitTitleBar) return;
    m_bMoving = 1;
    m_nLastX = mx;
    m_nLastY = my;
    MouseCaptured = 1;
}

void CWindow::DragMove(int32_t mx, int32_t my) {
    if (!m_bMoving) return;
    // Marks the old position before the window leaves it.
    InvalidateAll(0);
    // With the sprite frame, Relayout rounds x down to 4, and rounding the last position too keeps
    // slow motion from being lost. From x 100 and last 102, the pointer at 103 gives 103, rounded
    // back to 100; at 105 it gives 105, rounded to 104.
    m_nX = m_nX + mx - Floor4(m_nLastX);
    m_nY = m_nY + my - m_nLastY;
    m_nX = std::clamp(m_nX, m_nMinX, std::max(m_nMinX, m_nMaxX - m_nWidth));
    m_nY = std::clamp(m_nY, m_nMinY, std::max(m_nMinY, m_nMaxY - m_nHeight));
    m_nLastX = mx;
    m_nLastY = my;
    Relayout();
}

void CWindow::EndMove(int32_t, int32_t) {
    m_bMoving = 0;
    MouseCaptured = 0;
}

// Resizing ----------------------------------------------------------------------------------

void CWindow::BeginResize(int32_t mx, int32_t my) {
    // Relies on the four corner and four edge codes being consecutive, from 1 to 8.
    if (!m_bHover || MouseCaptured || m_nHit < kHitLeftTop || m_nHit > kHitBottom) return;
    m_bResizing = 1;
    m_nLastX = mx;
    m_nLastY = my;
    MouseCaptured = 1;
}

void CWindow::DragResize(int32_t mx, int32_t my) {
    if (!m_bResizing) return;
    // Horizontal steps are taken on the 4-pixel grid that Relayout imposes on framed windows.
    const int32_t mx4 = Floor4(mx);
    const host::Rect outer = OuterRect();
    InvalidateAll(0);

    // One edge held and the pointer past a perpendicular edge: that edge joins in and the
    // pointer sits on the corner.
    const int edges = m_bEdgeLeft + m_bEdgeRight + m_bEdgeTop + m_bEdgeBottom;
    // Once two edges are held the corner is complete, and this step is skipped for the rest of the
    // drag.
    if (edges == 1) {
        int32_t corner = 0, cx = 0, cy = 0;
        if (m_bEdgeLeft && my >= outer.bottom) {
            m_bEdgeBottom = 1, corner = kHitLeftBottom, cx = m_nX, cy = outer.bottom;
        } else if (m_bEdgeLeft && my <= m_nY) {
            m_bEdgeTop = 1, corner = kHitLeftTop, cx = m_nX, cy = m_nY;
        } else if (m_bEdgeRight && my >= outer.bottom) {
            m_bEdgeBottom = 1, corner = kHitRightBottom, cx = outer.right, cy = outer.bottom;
        } else if (m_bEdgeRight && my <= m_nY) {
            m_bEdgeTop = 1, corner = kHitRightTop, cx = outer.right, cy = m_nY;
        } else if (m_bEdgeTop && mx4 <= m_nX) {
            m_bEdgeLeft = 1, corner = kHitLeftTop, cx = m_nX, cy = m_nY;
        } else if (m_bEdgeTop && mx4 >= outer.right) {
            m_bEdgeRight = 1, corner = kHitRightTop, cx = outer.right, cy = m_nY;
        } else if (m_bEdgeBottom && mx4 <= m_nX) {
            m_bEdgeLeft = 1, corner = kHitLeftBottom, cx = m_nX, cy = outer.bottom;
        } else if (m_bEdgeBottom && mx4 >= outer.right) {
            m_bEdgeRight = 1, corner = kHitRightBottom, cx = outer.right, cy = outer.bottom;
        }
        if (corner) {
            // Pointer and last position are set to the same corner, so the next step starts from
            // no difference; the size stays as it is in this frame. Both hit codes change too,
            // because the saved one is what HitTest returns during the capture.
            SetMousePosition(cx, cy);
            m_nLastX = cx;
            m_nLastY = cy;
            m_nSavedHit = m_nHit = corner;
            return;
        }
    }

    const int32_t oldX = m_nX, oldY = m_nY, oldW = m_nWidth, oldH = m_nHeight;
    const int32_t dx = mx4 - m_nLastX, dy = my - m_nLastY;
    if (m_bEdgeRight) m_nWidth += dx;
    if (m_bEdgeBottom) m_nHeight += dy;
    // Position and size change by opposite amounts so that the far edge stays put: a dx of -8
    // takes x from 100 to 92 and width from 200 to 208.
    if (m_bEdgeLeft) m_nX += dx, m_nWidth -= dx;
    if (m_bEdgeTop) m_nY += dy, m_nHeight -= dy;

    if (m_bEdgeLeft || m_bEdgeRight) {
        // A step outside the limits is undone whole and the pointer returned to the last accepted
        // position, which then stays unchanged. Width and height are judged separately, so one can
        // go on while the other is stopped.
        if (m_nWidth < 96 || m_nWidth > ScreenWidth - 6) {
            m_nX = oldX, m_nWidth = oldW;
            SetMouseX(m_nLastX);
        } else {
            m_nLastX = mx4;
        }
    }
    if (m_bEdgeTop || m_bEdgeBottom) {
        if (m_nHeight < 96 || m_nHeight > ScreenHeight - 24) {
            m_nY = oldY, m_nHeight = oldH;
            SetMouseY(m_nLastY);
        } else {
            m_nLastY = my;
        }
    }
    Relayout();
}

void CWindow::EndResize(int32_t, int32_t) {
    m_bResizing = 0;
    MouseCaptured = 0;
    // Leaves the pointer at the last accepted position, not wherever the mouse had got to.
    SetMousePosition(m_nLastX, m_nLastY);
}

// Right-button drag -------------------------------------------------------------------------

void CWindow::BeginRightDrag(int32_t mx, int32_t my) {
    if (!m_bHover || MouseCaptured || m_nHit != kHitClient) return;
    // The start is kept apart from the last position, which changes every frame, so that
    // EndRightDrag can put the pointer back.
    m_nLastX = m_nDragStartX = mx;
    m_nLastY = m_nDragStartY = my;
    m_bRightDragging = 1;
    MouseCaptured = 1;
    SetSoftwareCursor(0);
}

void CWindow::RightDrag(int32_t mx, int32_t my) {
    // The last position follows the mouse, but not during a resize, whose steps run after this
    // one in the frame and measure from the last position.
    if (m_bResizing) return;
    m_nLastX = mx;
    m_nLastY = my;
    if (!m_bRightDragging) return;
    // The hidden pointer is kept off the screen edges so the motion never stops; the bounds
    // are the same at every resolution.
    int32_t x = mx, y = my;
    // The order matters: 635 becomes 5, which the next test lifts to 105. The other way round it
    // would stay at 5, inside the margin.
    if (x > 630) x -= 630;
    if (x < 10) x += 100;
    if (y > 470) y -= 470;
    if (y < 10) y += 100;
    // The jump is stored as the last position as well, so that it does not count as motion.
    if (x != mx) SetMouseX(x), m_nLastX = x;
    if (y != my) SetMouseY(y), m_nLastY = y;
}

void CWindow::EndRightDrag(int32_t, int32_t) {
    m_bRightDragging = 0;
    SetMousePosition(m_nDragStartX, m_nDragStartY);
    MouseCaptured = 0;
    SetSoftwareCursor(1);
}

// Surface helpers ---------------------------------------------------------------------------

void CWindow::FillSurfaceColour(host::Surface* surface, int32_t width, int32_t height, int32_t colour) {
    if (!surface || !g_pDisplayDevice) return;
    // The lock is held to the end of the function and so covers the fill.
    host::CriticalSectionLock hold(g_pDisplayDevice->lock);
    const host::Rect r{0, 0, width, height};
    surface->colourFill(&r, static_cast<uint32_t>(colour));
}

int32_t CWindow::FillSurfaceBorder(host::Surface* surface, int32_t width, int32_t height, int32_t thickness,
                                   int32_t colour) {
    if (!surface || !g_pDisplayDevice) return 0;
    CDisplayDevice::LockedBits bits;
    if (!g_pDisplayDevice->LockSurface(surface, bits, true)) return 0;
    // Limiting the size to the locked surface keeps the writes inside its memory.
    width = std::min(width, bits.width);
    height = std::min(height, bits.height);
    const auto c = static_cast<uint8_t>(colour);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = bits.bits + static_cast<ptrdiff_t>(row) * bits.pitch;
        // Rows within the thickness of the top or bottom are filled across; the others get only
        // their two ends. With height 10 and thickness 2 the full rows are 0, 1, 8 and 9.
        if (row < thickness || row >= height - thickness) {
            std::memset(line, c, static_cast<size_t>(std::max(width, 0)));
        } else {
            for (int32_t k = 0; k < thickness && k < width; ++k) line[k] = line[width - 1 - k] = c;
        }
    }
    g_pDisplayDevice->UnlockSurface(surface);
    return 1;
}

void CWindow::PlayClickSound() {
    // TakeClick is asked first, even when there is no sound manager.
    if (TakeClick() && g_pSoundManager) g_pSoundManager->PlayClick();
}

// View projection ---------------------------------------------------------------------------

void CWindow::MapToView(int32_t a, int32_t b, int32_t* vx, int32_t* vy, int32_t reversed) {
    // Finds the view origin that puts the map point (a, b) in the middle of the client area. For a
    // 640 by 480 client, a 1000 and b 2000 give 2680 and 212.
    int32_t w, h;
    GetClientSize(&w, &h);
    if (!reversed) {
        *vx = a + b - w / 2;
        *vy = (b - a) / 2 - h / 2 - 48;
    } else {
        *vx = a + b + w / 2;
        *vy = (b - a) / 2 + h / 2 + 144;
    }
}

void CWindow::ViewToMap(int32_t vx, int32_t vy, int32_t* a, int32_t* b, int32_t reversed) {
    int32_t w, h;
    GetClientSize(&w, &h);
    // Undoes MapToView: 2680 and 212 give s 1500 and t 500, hence 1000 and 2000 again. Integer
    // halving loses the odd unit, so b 2001 would come back as 2000.
    ViewToMapSized(vx, vy, w / 2, h / 2, a, b, reversed);
}

void CWindow::MouseToMap(int32_t vx, int32_t vy, int32_t* a, int32_t* b, int32_t reversed) {
    int32_t mx, my;
    GetMouseInClient(&mx, &my);
    int32_t s, t;
    if (!reversed) {
        // s is half the sum of the map coordinates and t half their difference, which is why a and
        // b come out as s - t and s + t.
        s = (vx + mx) / 2;
        t = vy + my + 48;
    } else {
        s = (vx - mx) / 2;
        t = vy - my - 144;
    }
    *a = s - t;
    *b = s + t;
}

// Turns the origin of one view into that of the other with the same centre. The 192 is the sum of
// the vertical offsets 48 and 144: 2680 and 212 become 3320 and 884, just what MapToView gives for
// the reversed view.
void CWindow::AddViewExtent(int32_t* p, int32_t* q, int32_t reversed) {
    int32_t w, h;
    GetClientSize(&w, &h);
    if (!reversed) {
        *p += w;
        *q += h + 192;
    } else {
        *p -= w;
        *q -= h + 192;
    }
}

void CWindow::MapToViewSized(int32_t w2, int32_t h2, int32_t a, int32_t b, int32_t* vx, int32_t* vy,
                             int32_t reversed) {
    // With a view origin passed as w2 and h2, the result is the point's position in the client
    // area, the counterpart of MouseToMap. In the reversed view both axes change sign.
    if (!reversed) {
        *vx = a + b - w2;
        *vy = (b - a) / 2 - h2 - 48;
    } else {
        *vx = w2 - a - b;
        *vy = (a - b) / 2 + h2 - 144;
    }
}

void CWindow::ViewToMapSized(int32_t vx, int32_t vy, int32_t w2, int32_t h2, int32_t* a, int32_t* b,
                             int32_t reversed) {
    // Takes half the client size, unlike MouseToMap, which uses the pointer's place. The reversed
    // branch undoes the reversed MapToView, not the reversed MapToViewSized.
    int32_t s, t;
    if (!reversed) {
        s = (vx + w2) / 2;
        t = vy + h2 + 48;
    } else {
        s = (vx - w2) / 2;
        t = vy - h2 - 144;
    }
    *a = s - t;
    *b = s + t;
}
