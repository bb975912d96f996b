// The overview map window: construction, the scroll and its clamp, centring, the window
// operations, the view-flag message, the per-frame input, the block label, the pickers and the
// frame-placing replacement. The drawing is in overview_map_draw.cpp.
#include "mapview/overview_map_window.h"
#include "mapview/map_window_input.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "host/input.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "map/plot.h"
#include "mapview/main_map_window.h"
#include "mapview/open_window_list.h"
#include "mapview/small_map_window.h"
#include "mapview/topdown_pieces.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/system_startup.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace dik = host::dik;
using topdown::FloorDiv;

// The latches are static, so they outlast a single window: a button or key still held when one
// overview map replaces another does not act a second time.
COverviewMapWindow::Shared COverviewMapWindow::s_Shared;

namespace {

bool Down(uint8_t key) {
    return KeyStateTable[key] != 0;
}
bool CtrlDown() {
    return Down(dik::kLControl) || Down(dik::kRControl);
}
// The signed difference keeps the comparison right when the tick counter wraps: now = 5 and mark =
// 0xFFFFFFF0 differ by 21, so the time has passed. It holds while the two are less than 2^31
// milliseconds apart.
bool Passed(uint32_t now, uint32_t mark) {
    return static_cast<int32_t>(now - mark) > 0;
}
bool Paused() {
    return g_pNetSession && g_pNetSession->IsPaused();
}


// The scan codes of F1 to F10 are consecutive, so kF5 + i gives F5 to F8 for i from 0 to 3.
constexpr uint8_t kF5 = dik::kF1 + 4;

// Both ends of the range are included.
struct BlockNameRange {
    int8_t first, last;
    const char* name;
};
// The ranges do not overlap, so their order is free. Types 58 to 61 have no entry, and blocks of
// those types show no label.
constexpr BlockNameRange kBlockNames[] = {
    {0, 3, "Residential"},
    {39, 39, "Residential"},
    {4, 4, "Radio Station"},
    {5, 5, "Church"},
    {68, 70, "Church"},
    {6, 6, "Power Station"},
    {7, 7, "Newspaper"},
    {8, 8, "Water Works"},
    {9, 9, "Docks"},
    {10, 10, "Warehouse"},
    {11, 14, "Industrial"},
    {15, 18, "Commercial"},
    {19, 24, "River"},
    {25, 33, "Park"},
    {62, 67, "Park"},
    {34, 37, "Tramway"},
    {38, 38, "Railroad Station"},
    {40, 40, "Railroad bridge"},
    {41, 41, "Tram crossing"},
    {42, 42, "City Hall"},
    {43, 43, "Hospital"},
    {44, 44, "Police Department"},
    {45, 45, "Labor Exchange"},
    {46, 46, "Fire Department"},
    {47, 47, "Mail Office"},
    {48, 48, "Museum"},
    {49, 49, "Department Store"},
    {50, 50, "Bank"},
    {51, 51, "Courthouse"},
    {52, 52, "Public Baths"},
    {53, 53, "Union Building"},
    {54, 54, "FBI Headquarters"},
    {55, 55, "Hotel"},
    {56, 56, "Orphanage"},
    {57, 57, "School"},
};

// The event value of a map point (the listener's first value carries a number).
void* PointValue(int32_t v) {
    // The number travels in the pointer argument, so a listener must turn it back into a number
    // and not follow it.
    return reinterpret_cast<void*>(static_cast<intptr_t>(v));
}

}  // namespace

// Returns null for a type without a name, which the label code takes as nothing to show.
const char* COverviewMapWindow::BlockName(int32_t type) {
    for (const BlockNameRange& r : kBlockNames)
        if (type >= r.first && type <= r.last) return r.name;
    return nullptr;
}

COverviewMapWindow::COverviewMapWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CMapWindowBase(x, y, width, height) {
    m_bRightDragEnabled = 1;
    m_bMovable = m_bResizable = 0;
    m_bClickable = 1;
    m_nIconStrip = 3;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    // Without a city the block counts keep their initial values, and the bounds in ClampScroll and
    // BlockAt follow from them.
    if (g_pCity) {
        m_nBlocksWide = g_pCity->m_BlocksWide;
        m_nBlocksHigh = g_pCity->m_BlocksHigh;
    }
    // The layout comes first, because the half extents are worked out from the client size.
    CWindow::Relayout();
    ComputeHalfExtents();
}

COverviewMapWindow::~COverviewMapWindow() {
    // OnClose resets the pointer after releasing the surface, so this acts only when a label
    // surface still exists.
    if (m_pLabelSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pLabelSurface);
}

// Scrolling and centring ---------------------------------------------------------------------

void COverviewMapWindow::ComputeHalfExtents() {
    // Half the number of whole blocks that fit, plus one. A client area 640 wide holds 20 blocks
    // and gives 11. ClampScroll uses this as the margin around the map, so that even an edge block
    // can be brought to the middle.
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    m_nHalfAcross = (w / 32) / 2 + 1;
    m_nHalfDown = (h / 32) / 2 + 1;
}

// With 50 blocks and a window and client area both 640 wide, the horizontal scroll runs from -11 *
// 32 = -352 to (11 + 50) * 32 - 640 = 1312. The lower limit is applied last, so it wins when the
// map is too small for the two limits to agree.
void COverviewMapWindow::ClampScroll() {
    m_nScrollX = std::min(m_nScrollX, (m_nHalfAcross + m_nBlocksWide) * 32 - m_nWidth);
    m_nScrollX = std::max(m_nScrollX, -m_nHalfAcross * 32);
    m_nScrollY = std::min(m_nScrollY, (m_nHalfDown + m_nBlocksHigh) * 32 - m_nHeight + StripHeight());
    m_nScrollY = std::max(m_nScrollY, -m_nHalfDown * 32);
}

void COverviewMapWindow::ScrollTo(int32_t x, int32_t y) {
    m_nScrollX = x;
    m_nScrollY = y;
    ClampScroll();
}

// Gives the size, in this map's pixels, of the area another map view would show in a client area
// as large as this one. Modes 1 and 2 count 192 by 96 pixels a tile and 5 tiles a block: 960
// pixels are one block, or 32 here. Other modes count 100 pixels a block: 800 pixels give 8
// blocks, or 256. The factor 4096 keeps the fraction through the integer divisions.
void COverviewMapWindow::ViewRectSize(int32_t mode, int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    if (mode == 1 || mode == 2) {
        *width = ((w * 4096 / 192) * 32 / 5) / 4096;
        *height = ((h * 4096 / 96) * 32 / 5) / 4096;
    } else {
        *width = ((w * 4096 / 100) * 32) / 4096;
        *height = ((h * 4096 / 100) * 32) / 4096;
    }
}

// Gives the map point at the middle of the view, not the scroll itself, in units of 480 a block.
// With scroll 0 and a client area 640 wide, x is 320 * 480 / 32 = 4800, which CentreOn turns back
// into scroll 0.
void COverviewMapWindow::GetScrollOffset(int32_t* x, int32_t* y) {
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    *x = (m_nScrollX + w / 2) * 480 / 32;
    *y = (m_nScrollY + h / 2) * 480 / 32;
}

void COverviewMapWindow::CentreOn(int32_t X, int32_t Y, int32_t mode) {
    // Centring ends frame placing, and the -1 keeps Draw from showing a stale frame.
    m_bFramePlacing = 0;
    m_nFrameLeft = -1;
    int32_t vw = 0, vh = 0, w = 0, h = 0;
    ViewRectSize(mode, &vw, &vh);
    GetClientSize(&w, &h);
    const int32_t px = X * 32 / 480, py = Y * 32 / 480;
    m_nScrollX = px - w / 2;
    m_nScrollY = py - h / 2;
    ClampScroll();
    // The rectangle is laid around the point asked for and not around the clamped scroll, so near
    // the map's edge it still marks the right spot. It stays for two seconds; with other modes,
    // such as the 4 that PlaceFrame uses, this window shows none.
    if (mode >= 1 && mode <= 3) {
        m_nCentreLeft = px - vw / 2;
        m_nCentreTop = py - vh / 2;
        m_nCentreRight = m_nCentreLeft + vw;
        m_nCentreBottom = m_nCentreTop + vh;
        m_bCentreShown = 1;
        m_dwCentreExpiry = host::tickCount() + 2000;
    }
}

// Window operations --------------------------------------------------------------------------

void COverviewMapWindow::OnCreate(host::Window*) {
    if (GetWindowLayer() == 1) m_bEmbedded = 1;
    m_nOwnIndex = FindWindowIndex(this);
    // All the averages are worked out here so that the first frame has values to colour; after
    // that Draw refreshes one row a frame. The world lock keeps the simulation from changing the
    // cells meanwhile.
    if (g_pCity && g_pCity->m_ppCells) {
        host::CriticalSectionLock hold(WorldLock);
        for (int32_t row = 0; row < m_nBlocksHigh; ++row)
            for (int32_t column = 0; column < m_nBlocksWide; ++column)
                if (CMapCell* cell = g_pCity->GetCell(column, row)) {
                    cell->AverageInnerDefenders();
                    cell->AverageInnerTiles();
                }
    }
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // Five buttons of 24 pixels take 120, which leaves 12 free at the right edge.
    m_nStripX = w - 132;
}

void COverviewMapWindow::OnClose() {
    // 0x128 is 0x8 | 0x20 | 0x100, the flags that work with the selected member and the two
    // business lists.
    ClearViewBits(0x128);
    if (m_pLabelSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pLabelSurface);
    // The pointer is cleared so that the destructor does not release the surface again.
    m_pLabelSurface.reset();
}

int32_t COverviewMapWindow::GetCursorForHit(int32_t hit) {
    // The blocked state is tested first, so its cursor also wins over frame placing.
    if (m_bBlocked) return 9;
    if (m_bFramePlacing && hit == kHitClient) return -1;
    return CWindow::GetCursorForHit(hit);
}

// ClampScroll depends on the half extents, so they are worked out again whenever the layout
// changes.
void COverviewMapWindow::Relayout() {
    CWindow::Relayout();
    ComputeHalfExtents();
}

void COverviewMapWindow::DragResize(int32_t mx, int32_t my) {
    CWindow::DragResize(mx, my);
    // A new size moves the scroll limits, so the old scroll may now lie outside them.
    if (m_bResizing) ClampScroll();
}

void COverviewMapWindow::Resize(int32_t width, int32_t height) {
    CWindow::Resize(width, height);
    ClampScroll();
}

void COverviewMapWindow::RightDrag(int32_t mx, int32_t my) {
    // The step is taken before the base class handles the move, so that m_nLastX and m_nLastY are
    // still the previous mouse position. MouseReversal turns the vertical direction only.
    if (m_bRightDragging) {
        int32_t dy = my - m_nLastY;
        if (MouseReversal) dy = -dy;
        m_nScrollX += mx - m_nLastX;
        m_nScrollY += dy;
        ClampScroll();
    }
    CWindow::RightDrag(mx, my);
}

void COverviewMapWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // Any state but Ok counts as lost. The label is then drawn again on a new surface, but only
    // while a label is showing, since the rendering needs its block.
    if (m_pLabelSurface && m_pLabelSurface->isLost() != host::DisplayResult::Ok && m_nLabelColumn >= 0)
        RenderBlockLabel();
}

int32_t COverviewMapWindow::HitTest() {
    const int32_t base = CWindow::HitTest();
    CTooltips* tips = GetTooltips();
    // The title icons return their own number, and their tip texts are numbered from 1, so icon
    // 108 has text 9. No tip is set while the mouse is captured, so none appears during a drag.
    if (base >= 100 && base <= 117) {
        if (!MouseCaptured && tips) tips->SetTextId(base - 99, host::Point{m_nIconX, m_nIconY});
        return base;
    }
    // A right drag counts as over the map even when the mouse strays onto the strip.
    if (m_bRightDragging) return kHitClient;
    if (base == kHitStripBand && m_bHover) {
        int32_t ox = 0, oy = 0;
        GetClientOrigin(&ox, &oy);
        // The band holds five buttons of 24 pixels: x = 50 is button 2, giving hit 410 and tip 86.
        // The hits 408 to 412 are what LeftClickAction and Update test for.
        const int32_t x = MouseX - ox - m_nStripX;
        if (MouseY >= oy - 24 && MouseY < oy && x >= 0 && x < 120) {
            const int32_t k = x / 24;
            if (!MouseCaptured && tips)
                tips->SetTextId(84 + k, host::Point{ox + m_nStripX + 24 * k, oy + 15});
            return 408 + k;
        }
    }
    return base;
}

int32_t COverviewMapWindow::GetHelpTopic(int32_t hit) {
    if (hit == kHitClient) return 500;
    // The topics have the same numbers as the tips in HitTest. Hit 102 is left out and has no
    // topic.
    if (hit == 100 || hit == 101 || (hit >= 103 && hit <= 117)) return hit - 99;
    if (hit >= 408 && hit <= 412) return 84 + hit - 408;
    return 0;
}

// The view-flag message ------------------------------------------------------------------------

void COverviewMapWindow::SetViewFlags(CViewFlagMessage* message) {
    if (!message) return;
    const uint32_t op = message->m_Op;
    if (op & kOverviewFramePlacingOn) {
        m_bFramePlacing = 1;
        m_nFrameKind = 1;
    }
    // Off is handled after on, so a message with both bits ends with placing off.
    if (op & kOverviewFramePlacingOff) {
        m_bFramePlacing = 0;
        m_nFrameLeft = -1;
    }
    ApplyViewMessage(*message);
    // The answer goes back in the caller's own message, which is why a pointer is taken.
    if ((op & kOverviewReportFramePlacing) && m_bFramePlacing) message->m_Op |= kOverviewFramePlacingOn;
}

// Returns the table index of the new window, or a negative number when none could be made; the
// listener is set only on success.
int32_t COverviewMapWindow::OpenMemberList(CListener* listener) {
    const int index = CreateGameWindow(GetMainWindowHandle(), 3, 400, 70, 96, 96, -1);
    if (index >= 0) SetWindowListener(index, listener);
    return index;
}

// Keys, icons and buttons ------------------------------------------------------------------------

void COverviewMapWindow::KeyboardCommands() {
    Shared& s = s_Shared;
    // True when the key goes down and false while it stays latched, so a held key acts once.
    // Update clears the latch when the key is up.
    const auto once = [&](uint8_t key) {
        if (!Down(key) || s.keyLatch == key) return false;
        s.keyLatch = key;
        return true;
    };
    if (Down(dik::kSlash)) SetHelpPointerMode(1);
    // These two need no latch, since setting the same mode again changes nothing.
    if (Down(dik::kHome)) m_bFramePlacing = 1, m_nFrameKind = 1;
    if (Down(dik::kPrior)) m_bFramePlacing = 1, m_nFrameKind = 0;
    if (CtrlDown() && Down(dik::kQ)) OpenQuitDialog();
    if (once(dik::kP) && g_pNetSession) g_pNetSession->TogglePause();
    // F5 to F8 stand for the log's panels 0 to 3. With Ctrl held the map goes to the latest
    // position of that kind instead, if the log has one.
    for (int i = 0; i < 4; ++i)
        if (once(static_cast<uint8_t>(kF5 + i))) {
            PlayClickSound();
            CMessageLog* log = PlayerMessageLog();
            if (!log) continue;
            int32_t X = 0, Y = 0;
            if (!CtrlDown())
                log->ShowPanel(i);
            else if (log->GetLatestPosition(i, &X, &Y))
                CentreOn(X, Y, 1);
        }
}

void COverviewMapWindow::LeftClickAction(int32_t hit) {
    // The log buttons 408 to 412 are left out, so no click is played for them here.
    if (hit < 408 || hit > 412) PlayClickSound();
    static const uint32_t kToggles[9] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};
    switch (hit) {
        case kHitClient:
            if (m_bFramePlacing)
                PlaceFrame();
            else
                SelectionClick();
            return;
        case 117:
            // 0xFF8 is the sum of the nine flags in the table, so this icon turns off all the
            // overlays that the icons 108 to 116 turn on.
            ClearViewBits(0xFF8);
            return;
        default:
            break;
    }
    // A command that the map windows share ends the handling here, before the overlay icons are
    // tried.
    if (MapWindowCommonCommand(*this, hit)) return;
    if (hit >= 108 && hit <= 116) ToggleViewFlag(kToggles[hit - 108]);
}

void COverviewMapWindow::RightButton() {
    MapWindowLogRightButton(*this, m_nHit, s_Shared.rightLatch, m_abButtonStates);
}

// The block label -----------------------------------------------------------------------------

int32_t COverviewMapWindow::BlockAt(int32_t cx, int32_t cy, int32_t down, int32_t* column,
                                    int32_t* row) const {
    *column = FloorDiv(m_nScrollX + cx, 32);
    *row = FloorDiv(m_nScrollY + cy + down, 32);
    // Column and row are filled in even when the point is off the map, so callers must test the
    // result before using them. The pickers pass 3 for `down` and the label passes 0.
    return *column >= 0 && *row >= 0 && *column < m_nBlocksWide && *row < m_nBlocksHigh;
}

// Called each frame while the left button is held over the map, so it must cope with being
// repeated for the same block.
void COverviewMapWindow::ShowBlockLabel() {
    int32_t cx = 0, cy = 0, column = 0, row = 0;
    GetMouseInClient(&cx, &cy);
    if (!g_pCity || !BlockAt(cx, cy, 0, &column, &row)) return;
    const CMapCell* cell = g_pCity->GetCell(column, row);
    const char* name = cell ? BlockName(cell->m_Type) : nullptr;
    CText* font = InterfaceFont;
    if (!name || !font) return;
    // Held over the same block: the label shown stays, only its time runs on.
    if (m_nLabelColumn == column && m_nLabelRow == row && m_pLabelSurface) {
        m_dwLabelExpiry = host::tickCount() + 4000;
        return;
    }
    // The block and the size are set before RenderBlockLabel, which reads them from the members.
    m_nLabelColumn = column;
    m_nLabelRow = row;
    m_nLabelWidth = font->GetStringWidth(name) + 6;
    m_nLabelHeight = font->GetLineHeight() + 6;
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // The label is centred above the mouse and held inside the view, in map pixels with the scroll
    // included. The left and top limits come last and so win: with scroll 100, mouse at 10 and a
    // label 60 wide, x is 80 and is raised to 104.
    int32_t x = m_nScrollX + cx - m_nLabelWidth / 2, y = m_nScrollY + cy - m_nLabelHeight - 5;
    x = std::min(x, m_nScrollX + w - m_nLabelWidth);
    y = std::min(y, m_nScrollY + h - m_nLabelHeight);
    m_nLabelX = std::max(x, m_nScrollX + 4);
    m_nLabelY = std::max(y, m_nScrollY);
    m_dwLabelExpiry = host::tickCount() + 4000;
    RenderBlockLabel();
}

void COverviewMapWindow::RenderBlockLabel() {
    if (!g_pDisplayDevice || !g_pCity || m_nLabelColumn < 0) return;
    const CMapCell* cell = g_pCity->GetCell(m_nLabelColumn, m_nLabelRow);
    const char* name = cell ? BlockName(cell->m_Type) : nullptr;
    if (m_pLabelSurface) g_pDisplayDevice->ReleaseSurface(m_pLabelSurface);
    m_pLabelSurface.reset();
    // If this fails there is no surface, and Draw then leaves the label out.
    if (!name || !g_pDisplayDevice->CreateSurface(m_nLabelWidth, m_nLabelHeight, m_pLabelSurface)) {
        m_pLabelSurface.reset();
        return;
    }
    FillSurfaceColour(m_pLabelSurface.get(), m_nLabelWidth, m_nLabelHeight, 253);
    // The border is 2 pixels thick and the text starts at 3, which is why ShowBlockLabel adds 6 to
    // both sizes.
    FillSurfaceBorder(m_pLabelSurface.get(), m_nLabelWidth, m_nLabelHeight, 2, 213);
    if (InterfaceFont) InterfaceFont->DrawString(m_pLabelSurface.get(), name, 3, 3, 0, 134, 0);
}

// The pickers ---------------------------------------------------------------------------------

void COverviewMapWindow::SelectionClick() {
    int32_t cx = 0, cy = 0, column = 0, row = 0;
    GetMouseInClient(&cx, &cy);
    // Grid C receives the choice, so without it there is nothing to do. Grid A holds the tiles
    // that may be chosen.
    if (!g_pCity || !BlockAt(cx, cy, 3, &column, &row) || !m_pGridC) return;
    const auto inA = [&](int x, int y) { return m_pGridA && m_pGridA->TestBit(x, y); };
    const int32_t x0 = column * 5, y0 = row * 5;
    // A block measures 480 map units, so the middle of column 3 is 3 * 480 + 240 = 1680.
    const int32_t middleX = column * 480 + 240, middleY = row * 480 + 240;
    host::CriticalSectionLock hold(WorldLock);
    switch (m_nSelectionMode) {
        // Clicks toggle a whole block: chosen tiles are cleared, and the first unchosen one
        // empties the grid once before the others are added, so a new block replaces the old
        // choice.
        case 2: {
            bool cleared = false;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j) {
                    const int x = x0 + i, y = y0 + j;
                    if (!inA(x, y)) continue;
                    if (m_pGridC->TestBit(x, y)) {
                        m_pGridC->ClearBit(x, y);
                    } else {
                        if (!cleared) m_pGridC->ClearAll();
                        cleared = true;
                        m_pGridC->SetBit(x, y);
                    }
                }
            // Column and row travel in one number: column 3, row 5 is 3 * 65536 + 5 = 196613.
            NotifyListener(13, g_pCity->GetCell(column, row), (column << 16) | row);
            return;
        }
        case 1:
        case 5: {
            // Counts the allowed tiles not yet chosen and takes a value from the first plot that
            // gives one other than 0; the tile noted stays fixed from then on. Four such tiles and
            // a value of 4 choose the noted tile together with its building. Four tiles and a
            // value of 3 choose nothing: the listener gets the block's middle with event 22, and
            // grid C is left empty.
            int32_t count = 0, value = 0;
            bool cleared = false;
            CMapTile* noted = nullptr;
            int nx = 0, ny = 0;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j) {
                    const int x = x0 + i, y = y0 + j;
                    if (!inA(x, y)) continue;
                    if (m_pGridC->TestBit(x, y)) {
                        m_pGridC->ClearBit(x, y);
                        continue;
                    }
                    if (!cleared) m_pGridC->ClearAll();
                    cleared = true;
                    ++count;
                    if (value != 0) continue;
                    noted = g_pCity->GetTile(x, y);
                    nx = x, ny = y;
                    const int kind = noted ? noted->GetKind() : 0;
                    // The plot is looked up only for these kinds, and a tile without a plot leaves
                    // the value at 0, so the search goes on.
                    if (kind >= 1 && kind <= 10)
                        if (auto* plot = PlotOf(noted)) value = plot->GetEconomicsValue64();
                }
            if (count == 0) {
                // Nothing counted: the listener is told so, with no tile.
                NotifyListener(12, nullptr, 0);
            } else if (count == value && noted) {
                m_pGridC->SetBit(nx, ny);
                if (auto* plot = PlotOf(noted)) plot->MarkBuildingTiles(m_pGridC, nx, ny);
                NotifyListener(12, noted, 0);
            } else {
                NotifyListener(22, PointValue(middleX), middleY);
            }
            return;
        }
        case 6: {
            int32_t count = 0;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j) count += inA(x0 + i, y0 + j);
            // The block must offer exactly as many allowed tiles as the sub-type says, except for
            // 8 and 9, which PlaceShape lays without looking at grid A. A shape that finds no
            // place sends no event.
            if (count == m_nSubType || m_nSubType == 8 || m_nSubType == 9) {
                if (PlaceShape(column, row)) NotifyListener(18, nullptr, 0);
            } else {
                NotifyListener(22, PointValue(middleX), middleY);
            }
            return;
        }
        default:
            return;
    }
}

// Puts the shape of the sub-type into grid C and returns 1, or 0 when it finds no place. The old
// choice is gone in either case. The caller has made sure that grid C exists.
int32_t COverviewMapWindow::PlaceShape(int32_t column, int32_t row) {
    const int32_t x = column * 5, y = row * 5;
    const auto inA = [&](int tx, int ty) { return m_pGridA && m_pGridA->TestBit(tx, ty); };
    m_pGridC->ClearAll();
    switch (m_nSubType) {
        case 1:
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    if (inA(x + i, y + j)) {
                        m_pGridC->SetBit(x + i, y + j);
                        return 1;
                    }
            return 0;
        case 3: {
            struct Side {
                int dx, dy;
                bool across;
            };
            // The middle tiles of the four sides of the inner 3 by 3 square. The first allowed one
            // takes its two neighbours along that side: (3, 2) sets (3, 1), (3, 2) and (3, 3). The
            // neighbours are not tested.
            static const Side kSides[4] = {{2, 1, true}, {3, 2, false}, {2, 3, true}, {1, 2, false}};
            for (const Side& s : kSides) {
                const int sx = x + s.dx, sy = y + s.dy;
                if (!inA(sx, sy)) continue;
                for (int k = -1; k <= 1; ++k)
                    m_pGridC->SetBit(s.across ? sx + k : sx, s.across ? sy : sy + k);
                return 1;
            }
            return 0;
        }
        case 8:
        case 9:
            // Sub-type 9 fills the inner 3 by 3 square, and 8 leaves out its middle tile.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    if (i != 2 || j != 2 || m_nSubType == 9) m_pGridC->SetBit(x + i, y + j);
            return 1;
        default:
            return 0;
    }
}

// Called each frame while the button is held. The first call fixes the starting block, and later
// ones stretch the rectangle to the block under the mouse.
void COverviewMapWindow::DragBlocks() {
    int32_t ox = 0, oy = 0, cx = 0, cy = 0;
    GetClientOrigin(&ox, &oy);
    GetMouseInClient(&cx, &cy);
    const int32_t column = FloorDiv(m_nScrollX + cx, 32), row = FloorDiv(m_nScrollY + cy + 3, 32);
    const int32_t left = column * 32 - m_nScrollX + ox, top = row * 32 - m_nScrollY + oy;
    if (!m_bDragActive) {
        // A drag does not start on a block cut off by the left or top edge of the view.
        if (left < ox || top < oy) return;
        m_nDragCellX = column;
        m_nDragCellY = row;
        m_bDragActive = 1;
        if (m_nOwnIndex >= 0) BringWindowToFront(m_nOwnIndex);
    }
    // The starting corner is worked out again from its block, so it stays on that block if the map
    // scrolls during the drag. Taking the smaller and larger corners allows any direction: from
    // column 5 back to column 3, with no scroll or offset, gives 96 to 192.
    const int32_t sx = m_nDragCellX * 32 - m_nScrollX + ox, sy = m_nDragCellY * 32 - m_nScrollY + oy;
    m_nDragLeft = std::min(sx, left);
    m_nDragTop = std::min(sy, top);
    m_nDragRight = std::max(sx, left) + 32;
    m_nDragBottom = std::max(sy, top) + 32;
}

void COverviewMapWindow::ApplyDrag() {
    if (!m_bDragActive || m_nDragCellX < 0) return;
    int32_t ox = 0, oy = 0;
    GetClientOrigin(&ox, &oy);
    // Turns the rectangle back into blocks. The right and bottom edges lie just outside it, hence
    // the -1: 96 to 192 gives columns 3 to 5, where 192 itself would add column 6.
    int32_t c0 = FloorDiv(m_nDragLeft - ox + m_nScrollX, 32), r0 = FloorDiv(m_nDragTop - oy + m_nScrollY, 32);
    int32_t c1 = FloorDiv(m_nDragRight - 1 - ox + m_nScrollX, 32),
            r1 = FloorDiv(m_nDragBottom - 1 - oy + m_nScrollY, 32);
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    c1 = std::min(c1, m_nBlocksWide - 1), r1 = std::min(r1, m_nBlocksHigh - 1);
    // A drag wholly off the map changes nothing and sends no event.
    if (c0 > c1 || r0 > r1) return;
    if (m_ViewFlags & 0x8) ToggleMemberArea(c0, r0, c1, r1);
    if ((m_nSelectionMode == 3 || m_nSelectionMode == 4 || m_nSelectionMode == 7) && m_pGridC) {
        const auto inA = [&](int x, int y) { return m_pGridA && m_pGridA->TestBit(x, y); };
        for (int32_t row = r0; row <= r1; ++row)
            for (int32_t column = c0; column <= c1; ++column) {
                // Each block is toggled as a whole: one chosen tile is enough to clear all its
                // allowed tiles, otherwise they are all set. Testing first, in a separate pass,
                // keeps a partly chosen block from ending half inverted.
                bool any = false;
                for (int i = 0; i < 5; ++i)
                    for (int j = 0; j < 5; ++j)
                        any = any || (inA(column * 5 + i, row * 5 + j) &&
                                      m_pGridC->TestBit(column * 5 + i, row * 5 + j));
                for (int i = 0; i < 5; ++i)
                    for (int j = 0; j < 5; ++j) {
                        const int x = column * 5 + i, y = row * 5 + j;
                        if (!inA(x, y)) continue;
                        if (any)
                            m_pGridC->ClearBit(x, y);
                        else
                            m_pGridC->SetBit(x, y);
                    }
            }
        // Sent once for the whole drag, after the last block.
        NotifyListener(14, nullptr, 0);
    }
}

// Frame-placing mode ---------------------------------------------------------------------------

void COverviewMapWindow::PlaceFrame() {
    int32_t cx = 0, cy = 0, vw = 0, vh = 0;
    GetMouseInClient(&cx, &cy);
    ViewRectSize(m_nFrameKind ? 3 : 1, &vw, &vh);
    // The mouse holds the frame's top left corner, so half the frame is added to reach its middle.
    // With no scroll, the mouse at 100 and a frame 256 wide, X is (100 + 128) * 480 / 32 = 3420.
    const int32_t X = (m_nScrollX + cx + vw / 2) * 480 / 32, Y = (m_nScrollY + cy + vh / 2) * 480 / 32;
    // Without an icon strip the window only reports the point to its listener and stays open.
    if (!m_nIconStrip) {
        NotifyListener(22, PointValue(X), Y);
        return;
    }
    // From here the window is to close, and Update checks this flag before it handles the mouse
    // further.
    m_bCloseRequest = 1;
    const bool small = m_nFrameKind != 0;
    const int index =
        CreateGameWindow(GetMainWindowHandle(), small ? 1 : 2, 0, 0, ScreenWidth - 8, ScreenHeight - 25, -1);
    if (index < 0) return;
    SendWindowToBack(index);
    SetWindowIconStrip(index, small ? 2 : 1);
    SetWindowClickable(index, 0);
    // The press that placed the frame is still held; letting go of it here keeps the new window
    // from taking it as its own.
    MouseCaptured = 0;
    SetLeftButtonState(0);
    CWindow* next = GetWindowAt(index);
    next->CentreOn(X, Y, 4);
    // The new map takes over this window's view state, in the form its own class accepts.
    CViewFlagMessage state = ReportAll();
    if (auto* map = dynamic_cast<CMainMapWindow*>(next)) {
        map->SetViewFlags(&state);
    } else if (auto* smallMap = dynamic_cast<CSmallMapWindow*>(next)) {
        smallMap->SetViewFlags(&state);
        // The small map has adopted the list windows: closing this window leaves them open.
        CViewFlagMessage detach;
        detach.m_Op = kViewMemberList | kViewGangList | kViewFullList;
        SetViewFlags(&detach);
    }
}

// The frame ------------------------------------------------------------------------------------

void COverviewMapWindow::Update() {
    CWindow::Update();
    Shared& s = s_Shared;
    const uint32_t now = host::tickCount();
    // In layer 1 a busy network stops the whole update: no input is read and no label or frame
    // changes until it is over.
    if (GetWindowLayer() == 1) {
        const int screen = FindWindowOfType(13, 1);
        auto* game = screen >= 0 ? dynamic_cast<CGameScreen*>(GetWindowAt(screen)) : nullptr;
        m_bBlocked = game && game->m_bNetworkBusy;
        if (m_bBlocked) return;
    } else if (g_pCity && g_pSoundManager) {
        if (g_pCity->m_WeekEnding || Paused()) {
            g_pSoundManager->StopAll();
        } else {
            int32_t vx = 0, vy = 0;
            // The middle of the map is half of 480 units a block: 10 blocks wide gives 2400. The
            // tile sounds are placed by where that point lies in the view.
            MapToView(m_nBlocksWide * 240, m_nBlocksHigh * 240, &vx, &vy, 0);
            g_pSoundManager->UpdateTilesOnly(vx, vy);
        }
    }
    // Only the block number is dropped, and the surface stays. Showing the same block later
    // renders a new label, since the number no longer matches.
    if (m_nLabelColumn >= 0 && Passed(now, m_dwLabelExpiry)) m_nLabelColumn = -1;
    if (m_bCentreShown && Passed(now, m_dwCentreExpiry)) m_bCentreShown = 0;
    if (m_bFramePlacing) {
        // The frame follows the mouse only over the map itself; elsewhere -1 makes Draw leave it
        // out.
        if (m_nHit == kHitClient && !m_bRightDragging) {
            int32_t vw = 0, vh = 0;
            ViewRectSize(m_nFrameKind ? 3 : 1, &vw, &vh);
            m_nFrameLeft = MouseX;
            m_nFrameTop = MouseY;
            m_nFrameRight = MouseX + vw;
            m_nFrameBottom = MouseY + vh;
        } else {
            m_nFrameLeft = -1;
        }
    }
    if (m_ViewFlags & 0x8) {
        RefreshSelectedMember();
        // Blocks can be dragged in this mode only when the selected member is a lieutenant.
        m_bBlockDrag = dynamic_cast<CLieutenant*>(m_pSelectedMember) != nullptr;
    }
    // The states are built afresh each frame and handed to the log at the end, so a button that is
    // let go comes up again.
    for (uint8_t& b : m_abButtonStates) b = 0;
    // Keys are read only in layer 0 and when nothing else has taken the keyboard.
    if (!KeyboardTaken && GetWindowLayer() == 0) {
        KeyboardCommands();
        if (s.keyLatch && !Down(static_cast<uint8_t>(s.keyLatch))) s.keyLatch = 0;
    }
    // At tick steps of 5 or more the mouse is not handled, unless the game is paused.
    const bool slow = !g_pCity || g_pCity->m_TickStep < 5;
    if (m_bHover && (slow || Paused()) && !m_bCloseRequest) {
        const int32_t hit = m_nHit;
        if (g_LeftButtonState) {
            if (!MouseCaptured && hit == kHitClient) ShowBlockLabel();
            // A held button acts once for each target, so sliding onto another icon acts on that
            // one too.
            if (hit != s.leftLatch && !MouseCaptured) {
                // A second click on the icon of the current kind ends frame placing; the icon of
                // the other kind switches over.
                if (hit == 103 || hit == 104) {
                    const int32_t kind = hit == 103 ? 1 : 0;
                    if (m_bFramePlacing && m_nFrameKind == kind) {
                        m_bFramePlacing = 0;
                        m_nFrameLeft = -1;
                    } else {
                        m_bFramePlacing = 1;
                        m_nFrameKind = kind;
                    }
                }
                LeftClickAction(hit);
                s.leftLatch = hit;
            }
            // The close request is tested again because the click just handled may have placed a
            // frame. An active drag may go on although the mouse is captured, since the capture is
            // then its own.
            if (m_bBlockDrag && !m_bFramePlacing && hit == kHitClient && (!MouseCaptured || m_bDragActive) &&
                !m_bCloseRequest) {
                MouseCaptured = 1;
                DragBlocks();
            }
            if (hit >= 408 && hit <= 412) m_abButtonStates[hit - 408] = 3;
        } else {
            s.leftLatch = 0;
            if (m_bDragActive) {
                // The drag is applied before its state is cleared, because ApplyDrag needs both
                // the flag and the starting block. The window then goes back behind the others,
                // after DragBlocks had raised it.
                ApplyDrag();
                m_bDragActive = 0;
                m_nDragCellX = -1;
                MouseCaptured = 0;
                if (m_nOwnIndex >= 0) SendWindowToBack(m_nOwnIndex);
            }
        }
        RightButton();
    }
    if (CMessageLog* log = PlayerMessageLog()) log->SetButtonPressStates(m_abButtonStates);
}
