// The small map window: construction, scrolling and centring, the window operations, the
// view-flag message, the info box and the switches to the other map windows. The per-frame
// input is in small_map_input.cpp, the drawing in small_map_draw.cpp.
#include "mapview/small_map_window.h"

#include <algorithm>
#include <cstdio>

#include "city/city.h"
#include "host/clock.h"
#include "host/input.h"
#include "map/map_tile.h"
#include "mapview/main_map_window.h"
#include "mapview/overview_map_window.h"
#include "mapview/topdown_pieces.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"
#include "shell/text.h"
#include "ui/member_list.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

// Keeps the state of a scrollable plan view of the city and hands over to another map window on
// request. Scroll, flash and info box positions are in map pixels, 20 to a tile, while the centre
// passed between map windows is in units of 96 to a tile, so the centring and switching code
// converts between the two. Margins come from the client size and bound the scroll, so a size
// change recomputes them or clamps again. A switch creates the new window, centres it, passes on
// this window's reported view state and asks for this one to close.
CSmallMapWindow::Shared CSmallMapWindow::s_Shared;

// Without a city the map size keeps its defaults of 200 by 160 tiles. Otherwise each block counts
// 5 tiles, so 40 blocks make 200. Margins are computed after the base layout because they are
// derived from the client size.
CSmallMapWindow::CSmallMapWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CMapWindowBase(x, y, width, height) {
    m_bRightDragEnabled = 1;
    m_bMovable = m_bResizable = 0;
    m_bClickable = 1;
    m_nIconStrip = 2;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    if (g_pCity) {
        m_nMapWidth = g_pCity->m_BlocksWide * 5;
        m_nMapHeight = g_pCity->m_BlocksHigh * 5;
    }
    CWindow::Relayout();
    ComputeMargins();
}

// Covers a window destroyed with its info surface still held. After OnClose the pointer is already
// null, so nothing is released twice.
CSmallMapWindow::~CSmallMapWindow() {
    if (m_pInfoSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
}

// Scrolling and centring ---------------------------------------------------------------------

void CSmallMapWindow::ComputeMargins() {
    // Margins are in tiles: half the tiles that fit the client, plus one, rounded up to a multiple
    // of 5. A width of 640 fits 32 tiles, giving 17 and then 20.
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    const auto margin = [](int32_t size) {
        const int32_t m = (size / 20) / 2 + 1;
        return (m + 4) / 5 * 5;
    };
    m_nMarginX = margin(w);
    m_nMarginY = margin(h);
}

// Works out how large a view of this same client size appears on the small map when its tiles take
// 192 by 96 pixels instead of 20 by 20. The factor 4096 keeps 12 fraction bits through the
// division: a 640 by 480 client gives a frame of 66 by 100.
void CSmallMapWindow::ComputeFrameSize() {
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    m_nFrameWidth = (w * 4096 / 192 * 20) >> 12;
    m_nFrameHeight = (h * 4096 / 96 * 20) >> 12;
}

void CSmallMapWindow::ClampScroll() {
    // The upper bound first: a map smaller than the window stays at the margin.
    m_nScrollX = std::min(m_nScrollX, (m_nMarginX + m_nMapWidth) * 20 - m_nWidth);
    // The lower limit is negative so that the map's edge can reach the middle of the view. With a
    // margin of 20 the scroll goes down to -400, past the 320 that half a 640 pixel client needs.
    m_nScrollX = std::max(m_nScrollX, -20 * m_nMarginX);
    m_nScrollY = std::min(m_nScrollY, (m_nMarginY + m_nMapHeight) * 20 + StripHeight() - m_nHeight);
    m_nScrollY = std::max(m_nScrollY, -20 * m_nMarginY);
}

void CSmallMapWindow::ScrollTo(int32_t x, int32_t y) {
    m_nScrollX = x;
    m_nScrollY = y;
    ClampScroll();
}

// Equals (scroll + half the client size) * 96 / 20, with the halving folded into the factor 48. A
// scroll of 100 in a 640 wide client gives (640 + 200) * 48 / 20 = 2016, which CentreOn turns back
// into 100.
void CSmallMapWindow::GetScrollOffset(int32_t* x, int32_t* y) {
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    *x = ((w & ~1) + 2 * m_nScrollX) * 48 / 20;
    *y = ((h & ~1) + 2 * m_nScrollY) * 48 / 20;
}

void CSmallMapWindow::CentreOn(int32_t X, int32_t Y, int32_t mode) {
    ComputeFrameSize();
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    m_nScrollX = X * 20 / 96 - w / 2;
    m_nScrollY = Y * 20 / 96 - h / 2;
    ClampScroll();
    // These two modes also mark the target with a frame-sized rectangle for 2000 ms. It is placed
    // from the requested point, not from the scroll, so it stays on target even when clamping
    // keeps the view from centring there.
    if (mode == 1 || mode == 2) {
        const int32_t px = X * 20 / 96, py = Y * 20 / 96;
        m_nFlashLeft = px - m_nFrameWidth / 2;
        m_nFlashTop = py - m_nFrameHeight / 2;
        m_nFlashRight = m_nFlashLeft + m_nFrameWidth;
        m_nFlashBottom = m_nFlashTop + m_nFrameHeight;
        m_bFlash = 1;
        m_dwFlashEnd = host::tickCount() + 2000;
    }
}

// Window operations --------------------------------------------------------------------------

void CSmallMapWindow::OnCreate(host::Window*) {
    if (GetWindowLayer() == 1) m_bEmbedded = 1;
    m_nOwnIndex = FindWindowIndex(this);
    // The flag starts at 1, so a space bar already held down at creation leaves the window
    // unarmed.
    if (KeyStateTable[host::dik::kSpace]) m_bSpaceArmed = 0;
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // The strip's five buttons of 24 pixels take 120, which leaves 12 free at the right edge.
    // HitTest relies on this offset.
    m_nStripOffset = w - 132;
}

void CSmallMapWindow::OnClose() {
    ClearViewBits(0x128);
    if (m_pInfoSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
    m_pInfoSurface.reset();
}

// The busy cursor wins over everything else, and frame placing overrides the base choice over the
// client area only.
int32_t CSmallMapWindow::GetCursorForHit(int32_t hit) {
    if (m_bBusy) return 9;
    if (m_bFramePlacing && hit == kHitClient) return -1;
    return CWindow::GetCursorForHit(hit);
}

void CSmallMapWindow::Relayout() {
    CWindow::Relayout();
    ComputeMargins();
}

void CSmallMapWindow::DragResize(int32_t mx, int32_t my) {
    CWindow::DragResize(mx, my);
    if (m_bResizing) ClampScroll();
}

void CSmallMapWindow::Resize(int32_t width, int32_t height) {
    CWindow::Resize(width, height);
    ClampScroll();
}

void CSmallMapWindow::RightDrag(int32_t mx, int32_t my) {
    if (m_bRightDragging) {
        // Movement is measured before the base call below, against the last position as it stands
        // on entry. MouseReversal flips the vertical direction only.
        int32_t dy = my - m_nLastY;
        if (MouseReversal) dy = -dy;
        m_nScrollX += mx - m_nLastX;
        m_nScrollY += dy;
        ClampScroll();
    }
    CWindow::RightDrag(mx, my);
}

void CSmallMapWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // The text and box size are kept in members, so a lost surface can be redrawn without looking
    // up the tile again.
    if (m_pInfoSurface && m_pInfoSurface->isLost() != host::DisplayResult::Ok && m_nInfoTileX >= 0)
        RenderInfoBox();
}

int32_t CSmallMapWindow::HitTest() {
    const int32_t base = CWindow::HitTest();
    CTooltips* tips = GetTooltips();
    // Tooltip texts for these hits run from 20 to 37. They are tested before the right drag, which
    // otherwise reports the client area and so hides the strip buttons.
    if (base >= 100 && base <= 117) {
        if (!MouseCaptured && tips) tips->SetTextId(base - 80, host::Point{m_nIconX, m_nIconY});
        return base;
    }
    if (m_bRightDragging) return kHitClient;
    if (m_bHover) {
        int32_t ox = 0, oy = 0;
        GetClientOrigin(&ox, &oy);
        // The buttons occupy the 24 pixels above the client origin. An x of 50 gives button 2, hit
        // 410 and tooltip text 86.
        const int32_t x = MouseX - ox - m_nStripOffset;
        if (MouseY >= oy - 24 && MouseY < oy && x >= 0 && x < 120) {
            const int32_t k = x / 24;
            if (!MouseCaptured && tips)
                tips->SetTextId(84 + k, host::Point{ox + m_nStripOffset + 24 * k, oy + 15});
            return 408 + k;
        }
    }
    return base;
}

int32_t CSmallMapWindow::GetHelpTopic(int32_t hit) {
    switch (hit) {
        case kHitClient:
            return 501;
        case 100:
            return 1;
        case 101:
            return 2;
        case 102:
            return 3;
        case 104:
            return 5;
        case 105:
            return 6;
        case 106:
            return 7;
        case 107:
            return 8;
        default:
            break;
    }
    // Continues the hit - 99 numbering of the cases above: 108 gives 9 and 117 gives 18. Hit 103
    // has no topic and returns 0.
    if (hit >= 108 && hit <= 117) return hit - 99;
    // Strip buttons use the same numbers here as for their tooltips, 84 to 88.
    if (hit >= 408 && hit <= 412) return 84 + hit - 408;
    return 0;
}

// The view-flag message ------------------------------------------------------------------------

void CSmallMapWindow::SetViewFlags(CViewFlagMessage* message) {
    if (message) ApplyViewMessage(*message);
}

// If creation fails, the stored index and pointer stay as they were. The cast leaves the pointer
// null if the window is of another type.
void CSmallMapWindow::AttachMemberList() {
    const int index = CreateGameWindow(GetMainWindowHandle(), 3, 400, 70, 96, 96, -1);
    if (index < 0) return;
    SetWindowListener(index, this);
    m_nMemberListIndex = index;
    m_pMemberList = dynamic_cast<CMemberListWindow*>(GetWindowAt(index));
}

// The info box ----------------------------------------------------------------------------------

CMapTile* CSmallMapWindow::InfoBoxSubject() const {
    return g_pCity && m_nInfoTileX >= 0 ? g_pCity->GetTile(m_nInfoTileX, m_nInfoTileY) : nullptr;
}

void CSmallMapWindow::ShowInfoBox(CMapTile* tile) {
    if (!tile) return;
    // Text beyond 31 characters is cut off to fit the buffer.
    std::snprintf(m_szInfoText, sizeof m_szInfoText, "%s", InfoBoxText(tile));
    m_nInfoTileX = tile->m_X;
    m_nInfoTileY = tile->m_Y;
    CText* font = InterfaceFont;
    // The extra 6 pixels are the 3 pixel inset on each side at which RenderInfoBox draws the text.
    m_nInfoWidth = (font ? font->GetStringWidth(m_szInfoText) : 0) + 6;
    m_nInfoHeight = (font ? font->GetLineHeight() : 0) + 6;
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    GetMouseInClient(&cx, &cy);
    GetClientSize(&w, &h);
    // Centres the box over the mouse, 5 pixels above it. Adding the scroll turns the client
    // position into map pixels.
    int32_t x = m_nScrollX + cx - m_nInfoWidth / 2, y = m_nScrollY + cy - m_nInfoHeight - 5;
    if (x + m_nInfoWidth > m_nScrollX + w) x = m_nScrollX + w - m_nInfoWidth;
    if (y + m_nInfoHeight > m_nScrollY + h) y = m_nScrollY + h - m_nInfoHeight;
    // The left and top edges are corrected last, so a box larger than the view still shows its
    // beginning. An 86 wide box with the mouse at 20 would start 23 pixels left of the view and
    // moves to 4 inside it.
    if (x < m_nScrollX) x = m_nScrollX + 4;
    if (y < m_nScrollY) y = m_nScrollY;
    m_nInfoX = x;
    m_nInfoY = y;
    RenderInfoBox();
}

void CSmallMapWindow::RenderInfoBox() {
    if (!g_pDisplayDevice) return;
    // The old surface is given back first because the box size may have changed. If creation fails
    // the pointer stays null, so callers must not count on a surface.
    if (m_pInfoSurface) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
    m_pInfoSurface.reset();
    if (!g_pDisplayDevice->CreateSurface(m_nInfoWidth, m_nInfoHeight, m_pInfoSurface)) {
        m_pInfoSurface.reset();
        return;
    }
    FillSurfaceColour(m_pInfoSurface.get(), m_nInfoWidth, m_nInfoHeight, 253);
    FillSurfaceBorder(m_pInfoSurface.get(), m_nInfoWidth, m_nInfoHeight, 2, 213);
    if (InterfaceFont) InterfaceFont->DrawString(m_pInfoSurface.get(), m_szInfoText, 3, 3, 0, 134, 0);
}

// Switching to the other map windows ---------------------------------------------------------

namespace {

// A full-screen map window of a type in place of the one asking to be closed.
int CreateFullScreenMap(int type, int strip) {
    const int index =
        CreateGameWindow(GetMainWindowHandle(), type, 0, 0, ScreenWidth - 8, ScreenHeight - 25, -1);
    if (index < 0) return -1;
    SendWindowToBack(index);
    SetWindowIconStrip(index, strip);
    SetWindowClickable(index, 0);
    return index;
}

}  // namespace

void CSmallMapWindow::SwitchMapWindow(int32_t hit) {
    if (MouseCaptured) return;
    if (hit == 104) {
        // Turning the mode on computes the frame size that PlaceMainView needs; turning it off
        // resets the frame's left edge to its initial -1.
        m_bFramePlacing ^= 1;
        if (!m_bFramePlacing)
            m_nFrameLeft = -1;
        else
            ComputeFrameSize();
        return;
    }
    if (hit != 102) return;
    PlayClickSound();
    m_bCloseRequest = 1;
    const int index = CreateFullScreenMap(0, 3);
    auto* overview = dynamic_cast<COverviewMapWindow*>(GetWindowAt(index));
    if (!overview) return;
    int32_t X = 0, Y = 0;
    GetScrollOffset(&X, &Y);
    overview->CentreOn(X, Y, 3);
    // Capture and button state are cleared so that the click that caused the switch does not carry
    // over to the new window.
    MouseCaptured = 0;
    SetLeftButtonState(0);
    CViewFlagMessage state = ReportAll();
    overview->SetViewFlags(&state);
    // The overview has adopted the list windows: they stay open when this window closes.
    CViewFlagMessage detach;
    detach.m_Op = kViewMemberList | kViewGangList | kViewFullList;
    SetViewFlags(&detach);
}

void CSmallMapWindow::PlaceMainView() {
    m_bCloseRequest = 1;
    int32_t cx = 0, cy = 0;
    GetMouseInClient(&cx, &cy);
    // The mouse marks the frame's top left corner, so half the frame is added to reach its centre.
    // Scroll 100, frame width 66 and mouse 200 give 333 * 96 / 20 = 1598.
    const int32_t X = (m_nScrollX + m_nFrameWidth / 2 + cx) * 96 / 20;
    const int32_t Y = (m_nScrollY + m_nFrameHeight / 2 + cy) * 96 / 20;
    const int index = CreateFullScreenMap(2, 1);
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(index));
    if (!map) return;
    map->CentreOn(X, Y, 3);
    MouseCaptured = 0;
    SetLeftButtonState(0);
    CViewFlagMessage state = ReportAll();
    map->SetViewFlags(&state);
}

// Closing is requested only once the main map exists, so a failed creation leaves this window in
// place.
void CSmallMapWindow::ReplaceByMainMap() {
    const int index = CreateFullScreenMap(2, 1);
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(index));
    if (!map) return;
    int32_t X = 0, Y = 0;
    GetScrollOffset(&X, &Y);
    map->CentreOn(X, Y, 3);
    MouseCaptured = 0;
    m_bCloseRequest = 1;
    // Drops characters typed so far, so the key press behind the switch is not read again as text.
    if (g_pInput) g_pInput->ClearTypedChars();
    CViewFlagMessage state = ReportAll();
    map->SetViewFlags(&state);
}
