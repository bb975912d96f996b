// The small map window's per-frame step: the busy check, sound, the frame of frame-placing
// mode, the keyboard commands, clicks on the map and on the title-bar icons, the selection
// modes with their events, block drags and the message buttons.
#include <algorithm>
#include <vector>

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
#include "mapview/map_window_input.h"
#include "mapview/open_window_list.h"
#include "mapview/small_map_window.h"
#include "mapview/topdown_pieces.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/system_startup.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace dik = host::dik;
using topdown::FloorDiv;

namespace {

// Reads the key's present state, so it stays true for as long as the key is held; callers that
// want one action per press need a latch.
bool Down(uint8_t key) {
    return KeyStateTable[key] != 0;
}
bool CtrlDown() {
    return Down(dik::kLControl) || Down(dik::kRControl);
}
void FlushKeys() {
    if (g_pInput) g_pInput->FlushKeys();
}
// The signed difference keeps this right when the 32-bit tick count wraps: now 5 and mark
// 0xFFFFFFF0 differ by 21, so the mark has passed. A tick equal to the mark has not passed yet.
bool Passed(uint32_t now, uint32_t mark) {
    return static_cast<int32_t>(now - mark) > 0;
}


bool Paused() {
    return g_pNetSession && g_pNetSession->IsPaused();
}

constexpr uint8_t kF5 = dik::kF1 + 4;

// Sets or clears the building of a tile in a grid (a building tile, kind 1..10).
void BuildingTiles(CMapTile* tile, CBitGrid* grid, int x, int y, bool set) {
    // A null tile counts as kind 0 and is left alone, so callers may pass the result of GetTile
    // directly.
    const int kind = tile ? tile->GetKind() : 0;
    if (kind < 1 || kind > 10) return;
    auto* plot = PlotOf(tile);
    if (!plot) return;
    if (set)
        plot->MarkBuildingTiles(grid, x, y);
    else
        plot->ClearBuildingTiles(grid, x, y);
}

}  // namespace

// The client point plus scroll, divided by the tile size with rounding down: scroll 30 and cx 15
// give tile 2. The result may lie off the map, so callers must check it or the tile they fetch.
void CSmallMapWindow::TileAt(int32_t cx, int32_t cy, int32_t down, int32_t* tx, int32_t* ty) const {
    *tx = FloorDiv(m_nScrollX + cx, 20);
    *ty = FloorDiv(m_nScrollY + cy + down, 20);
}

// Keyboard ------------------------------------------------------------------------------------

void CSmallMapWindow::KeyboardCommands() {
    Shared& s = s_Shared;
    // Gives one action per press. The latch remembers the key that acted and Update clears it when
    // that key is up; the latch is shared, so a key held while the map window changes does not act
    // again.
    const auto once = [&](uint8_t key) {
        if (!Down(key) || s.keyLatch == key) return false;
        s.keyLatch = key;
        return true;
    };
    NumberKeys();
    if (Down(dik::kSlash)) SetHelpPointerMode(1);
    // A window that has already been asked to close must not start another switch; Space below has
    // the same guard.
    if (Down(dik::kInsert) && !m_bCloseRequest) SwitchMapWindow(102);
    // The flag test makes this run once on entering the mode, so the frame size is not worked out
    // again for each frame the key is held.
    if (Down(dik::kPrior) && !m_bFramePlacing) {
        m_bFramePlacing = 1;
        ComputeFrameSize();
    }
    if (CtrlDown() && Down(dik::kQ)) OpenQuitDialog();
    if (once(dik::kP) && g_pNetSession) g_pNetSession->TogglePause();
    // Space has its own arming flag instead of the latch: it acts once and must then be seen up
    // before it can act again.
    if (Down(dik::kSpace)) {
        if (m_bSpaceArmed && !m_bCloseRequest) {
            m_bSpaceArmed = 0;
            ReplaceByMainMap();
        }
    } else {
        m_bSpaceArmed = 1;
    }
    // F5 to F8 stand for message kinds 0 to 3. The plain key shows the panel; with Ctrl the map
    // goes to the latest position of that kind, if there is one.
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

void CSmallMapWindow::NumberKeys() {
    Shared& s = s_Shared;
    int n = 0;
    // With several digits down the highest wins, as later matches overwrite n.
    for (int k = 1; k <= 8; ++k)
        if (Down(static_cast<uint8_t>(dik::k1 + k - 1))) n = k;
    // The latch opens only when none of the eight keys is down, so pressing 2 while 1 is still
    // held does nothing.
    if (n == 0) {
        s.numberLatch = 0;
        return;
    }
    if (s.numberLatch) return;
    CGangLeader* g = PlayerGangLeader();
    if (!g) return;
    host::CriticalSectionLock hold(WorldLock);
    s.numberLatch = 1;
    CLieutenant* lieutenant = g->m_Lieutenants.GetAt(static_cast<uint32_t>(n - 1))->m_Element;
    if (!lieutenant) return;
    std::vector<CMapObject*> cycle;
    // The lieutenant takes the first place in the cycle, but only if alive and with a task; the
    // hoods follow in list order.
    if (lieutenant->IsAlive() && lieutenant->m_pTask) cycle.push_back(lieutenant);
    for (CGangMember* hood : lieutenant->m_Hoods)
        if (hood) cycle.push_back(hood);
    const int32_t count = static_cast<int32_t>(cycle.size());
    if (count == 0) return;
    // Each digit keeps its own place in its cycle. The list is rebuilt at each press and may have
    // shrunk, so the index is checked before use. With three persons the presses show 0, 1, 2 and
    // then 0 again.
    int32_t& index = m_anCycle[n - 1];
    if (index >= count) index = 0;
    CMapObject* person = cycle[static_cast<size_t>(index)];
    // CentreOn gets 96 units a tile here: tile 10 with a sub-position of 48 is 1008.
    CentreOn(person->m_Pos.m_X * 96 + person->m_Pos.m_SubX, person->m_Pos.m_Y * 96 + person->m_Pos.m_SubY, 3);
    ++index;
}

// Clicks and choices ----------------------------------------------------------------------------

void CSmallMapWindow::MapClick() {
    // Update calls this in each frame the button is held over the map; the armed flag, set again
    // only when the button is up, keeps it to one action per press.
    if (!g_pCity || !m_bClickArmed) return;
    int32_t cx = 0, cy = 0, tx = 0, ty = 0;
    GetMouseInClient(&cx, &cy);
    TileAt(cx, cy, 2, &tx, &ty);
    COpenWindowList* windows = g_pCity->m_pOpenWindows;
    host::CriticalSectionLock hold(WorldLock);
    CMapTile* subject = InfoBoxSubject();
    // The info box lies over the map, so it is tested before the tile beneath it. A click in it
    // opens the window of the building it describes and closes the box.
    if (subject && m_nInfoLeft <= cx && cx <= m_nInfoRight && m_nInfoTop <= cy && cy <= m_nInfoBottom) {
        if (windows) windows->OpenBuildingWindow(subject, m_nInfoTileX, m_nInfoTileY);
        m_nInfoTileX = m_nInfoTileY = -1;
        FlushKeys();
        return;
    }
    CMapTile* tile = g_pCity->GetTile(tx, ty);
    // Off the map the click stays armed, so a held button still counts once the pointer reaches a
    // tile.
    if (!tile) return;
    m_bClickArmed = 0;
    if (tile->GetKind() == 0) return;
    // The first click of a pair has put up the box for this tile; the second, on the same tile,
    // opens the building's window. A double click that lands on another tile only moves the box.
    if (MouseDoubleClick && tx == m_nInfoTileX && ty == m_nInfoTileY) {
        if (windows) windows->OpenBuildingWindow(tile, tx, ty);
        FlushKeys();
        m_nInfoTileX = m_nInfoTileY = -1;
        return;
    }
    ShowInfoBox(tile);
    m_dwInfoExpiry = host::tickCount() + 4000;
}

// Handles the single-click modes 1, 2 and 5. The drag modes 3, 4 and 7 go through ApplyDrag, and
// mode 6 through ClickModeSix.
void CSmallMapWindow::SelectAt() {
    if (!g_pCity) return;
    int32_t cx = 0, cy = 0, tx = 0, ty = 0;
    GetMouseInClient(&cx, &cy);
    TileAt(cx, cy, 3, &tx, &ty);
    host::CriticalSectionLock hold(WorldLock);
    CMapTile* tile = g_pCity->GetTile(tx, ty);
    if (!tile) return;
    const auto inA = [&](int x, int y) { return m_pGridA && m_pGridA->TestBit(x, y); };
    if (m_nSelectionMode == 1 || m_nSelectionMode == 5) {
        if (!inA(tx, ty) || !m_pGridC) return;
        // Clicking a chosen tile takes its building out of grid C. Any other tile of grid A first
        // empties the grid, so one building at most is chosen. The listener hears of both cases.
        if (m_pGridC->TestBit(tx, ty)) {
            m_pGridC->ClearBit(tx, ty);
            BuildingTiles(tile, m_pGridC, tx, ty, false);
        } else {
            m_pGridC->ClearAll();
            m_pGridC->SetBit(tx, ty);
            BuildingTiles(tile, m_pGridC, tx, ty, true);
        }
        NotifyListener(12, tile, 0);
    } else if (m_nSelectionMode == 2) {
        if (!m_pGridC) return;
        const int32_t bx = tx / 5, by = ty / 5;
        bool cleared = false;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                const int x = bx * 5 + i, y = by * 5 + j;
                if (!inA(x, y)) continue;
                if (m_pGridC->TestBit(x, y)) {
                    m_pGridC->ClearBit(x, y);
                } else {
                    // The old choice is dropped once, just before the first new bit is set. A new
                    // block therefore replaces the old one, while a click on a block that is
                    // wholly chosen only clears it.
                    if (!cleared) m_pGridC->ClearAll();
                    cleared = true;
                    m_pGridC->SetBit(x, y);
                }
            }
        // The block is packed with the column in the high half and the row in the low half: 3, 7
        // becomes 196615.
        NotifyListener(13, g_pCity->GetCell(bx, by), bx * 65536 + by);
    }
}

int32_t CSmallMapWindow::ModeSixCandidate(int32_t tx, int32_t ty, bool hover, int32_t* x0, int32_t* y0,
                                          int32_t* x1, int32_t* y1) const {
    // On 0 the four outputs are left as they were, so callers must test the result before using
    // them. On 1 they are tiles with both ends included.
    if (tx < 0 || ty < 0 || tx >= m_nMapWidth || ty >= m_nMapHeight) return 0;
    const bool inA = m_pGridA && m_pGridA->TestBit(tx, ty);
    // Splits the tile into its place within the block and the block's first tile: tx 17 gives bx 2
    // and ox 15.
    const int32_t bx = tx % 5, by = ty % 5, ox = tx - bx, oy = ty - by;
    switch (m_nSubType) {
        case 1:
            // The grid A test applies to the hover only; the click relies on the flash the hover
            // has left. Subtype 3 tests it in both cases.
            if (hover && !inA) return 0;
            *x0 = *x1 = tx;
            *y0 = *y1 = ty;
            return 1;
        case 3:
            if (!inA) return 0;
            // Only the middle tile of a side of the block's inner 3 x 3 square is accepted, and
            // the result is that whole side: 2, 1 gives the row from 1, 1 to 3, 1.
            if (bx == 2 && (by == 1 || by == 3)) {
                *x0 = tx - 1, *x1 = tx + 1, *y0 = *y1 = ty;
                return 1;
            }
            if (by == 2 && (bx == 1 || bx == 3)) {
                *y0 = ty - 1, *y1 = ty + 1, *x0 = *x1 = tx;
                return 1;
            }
            return 0;
        case 8:
        case 9:
            // Any tile of the block gives the same inner 3 x 3 square: for tx 17 the columns are
            // 16 to 18.
            if (hover && !inA) return 0;
            *x0 = ox + 1, *y0 = oy + 1, *x1 = ox + 3, *y1 = oy + 3;
            return 1;
        default:
            return 0;
    }
}

void CSmallMapWindow::HoverModeSix() {
    int32_t cx = 0, cy = 0, tx = 0, ty = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetMouseInClient(&cx, &cy);
    TileAt(cx, cy, 3, &tx, &ty);
    // A captured mouse belongs to a drag, so no candidate is shown then; clearing the flash also
    // makes ClickModeSix refuse.
    if (MouseCaptured || !m_bHover || !ModeSixCandidate(tx, ty, true, &x0, &y0, &x1, &y1)) {
        m_bFlash = 0;
        return;
    }
    // Stored in map pixels with the far edges exclusive, hence the + 1: tiles 16 to 18 give 320 to
    // 380.
    m_nFlashLeft = x0 * 20;
    m_nFlashTop = y0 * 20;
    m_nFlashRight = (x1 + 1) * 20;
    m_nFlashBottom = (y1 + 1) * 20;
    m_bFlash = 1;
    // The end is pushed far ahead each frame, so the expiry test in Update does not put out the
    // flash while the pointer stays on a candidate.
    m_dwFlashEnd = host::tickCount() + 99999;
}

void CSmallMapWindow::ClickModeSix() {
    // Relies on HoverModeSix having run earlier in the same frame: the flash stands for a valid
    // candidate under the pointer.
    if (!m_bFlash || !m_pGridC) return;
    int32_t cx = 0, cy = 0, tx = 0, ty = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetMouseInClient(&cx, &cy);
    TileAt(cx, cy, 3, &tx, &ty);
    if (!ModeSixCandidate(tx, ty, false, &x0, &y0, &x1, &y1)) return;
    m_pGridC->ClearAll();
    // Subtype 8 leaves out the middle tile and sets 8 of the 9; the other subtypes fill their
    // whole rectangle.
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (m_nSubType != 8 || x != x0 + 1 || y != y0 + 1) m_pGridC->SetBit(x, y);
    NotifyListener(18, nullptr, 0);
}

// Block drags ---------------------------------------------------------------------------------

void CSmallMapWindow::DragBlocks() {
    int32_t ox = 0, oy = 0, cx = 0, cy = 0, tx = 0, ty = 0;
    GetClientOrigin(&ox, &oy);
    GetMouseInClient(&cx, &cy);
    TileAt(cx, cy, 3, &tx, &ty);
    // The screen position of the tile's corner, so the drag rectangle snaps to whole tiles.
    const int32_t left = tx * 20 - m_nScrollX + ox, top = ty * 20 - m_nScrollY + oy;
    if (!m_bDragActive) {
        // A cell whose corner lies outside the client area starts no drag.
        if (left < ox || top < oy) return;
        m_nDragCellX = tx;
        m_nDragCellY = ty;
        m_bDragActive = 1;
        if (m_nOwnIndex >= 0) BringWindowToFront(m_nOwnIndex);
    }
    // The start is kept as a tile and turned into pixels again each frame, so it stays on its tile
    // if the map scrolls during the drag.
    const int32_t sx = m_nDragCellX * 20 - m_nScrollX + ox, sy = m_nDragCellY * 20 - m_nScrollY + oy;
    m_nDragLeft = std::min(sx, left);
    m_nDragTop = std::min(sy, top);
    // The extra 20 takes in the far tile whichever way the drag went: from tile 5 back to tile 2
    // it covers 2 to 5, 80 pixels.
    m_nDragRight = std::max(sx, left) + 20;
    m_nDragBottom = std::max(sy, top) + 20;
}

void CSmallMapWindow::ApplyDrag() {
    if (!m_bDragActive || m_nDragCellX < 0) return;
    int32_t ox = 0, oy = 0;
    GetClientOrigin(&ox, &oy);
    // Undoes the pixel arithmetic of DragBlocks. The right and bottom edges are exclusive, so 1
    // comes off before the division. The clamps then keep the rectangle on the map.
    int32_t x0 = (m_nDragLeft - ox + m_nScrollX) / 20, y0 = (m_nDragTop - oy + m_nScrollY) / 20;
    int32_t x1 = (m_nDragRight - 1 - ox + m_nScrollX) / 20, y1 = (m_nDragBottom - 1 - oy + m_nScrollY) / 20;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, m_nMapWidth - 1), y1 = std::min(y1, m_nMapHeight - 1);
    if (x0 > x1 || y0 > y1) return;
    // With a member selected and flag 0x8 on, the drag edits that member's area in whole blocks,
    // and neither grid C nor the listener is touched.
    if ((m_ViewFlags & 0x8) && m_pSelectedMember) {
        ToggleMemberArea(x0 / 5, y0 / 5, x1 / 5, y1 / 5);
        return;
    }
    if (!m_pGridC || !g_pCity) return;
    const auto inA = [&](int x, int y) { return m_pGridA && m_pGridA->TestBit(x, y); };
    host::CriticalSectionLock hold(WorldLock);
    if (m_nSelectionMode == 3) {
        std::vector<std::pair<int, int>> toggled;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (inA(x, y)) {
                    m_pGridC->ToggleBit(x, y);
                    toggled.emplace_back(x, y);
                }
        // Buildings are filled in only after all tiles have been toggled. In a single loop, tiles
        // set through a neighbour would be toggled back when the loop reached them.
        for (auto [x, y] : toggled)
            BuildingTiles(g_pCity->GetTile(x, y), m_pGridC, x, y, m_pGridC->TestBit(x, y) != 0);
        NotifyListener(14, nullptr, 0);
    } else if (m_nSelectionMode == 4 || m_nSelectionMode == 7) {
        // Steps of five tiles never land twice in one block, so no block is toggled back within
        // the same drag.
        for (int32_t y = y0; y <= y1; y += 5)
            for (int32_t x = x0; x <= x1; x += 5) {
                const int32_t bx = x - x % 5, by = y - y % 5;
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 5; ++i)
                        if (inA(bx + i, by + j)) m_pGridC->ToggleBit(bx + i, by + j);
            }
        NotifyListener(14, nullptr, 0);
    }
}

// Icons and buttons ------------------------------------------------------------------------------

void CSmallMapWindow::LeftClickAction(int32_t hit) {
    // The map itself and the message buttons 408 to 412 make no click sound here.
    if (hit != kHitClient && (hit < 408 || hit > 412)) PlayClickSound();
    static const uint32_t kToggles[9] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};
    switch (hit) {
        case kHitClient:
            SelectAt();
            return;
        case 117:
            ToggleViewFlag(0);
            return;
        default:
            break;
    }
    if (MapWindowCommonCommand(*this, hit)) return;
    // Reached only by hits that the common map commands did not take; icon 108 switches flag
    // 0x800.
    if (hit >= 108 && hit <= 116) ToggleViewFlag(kToggles[hit - 108]);
}

void CSmallMapWindow::RightButton() {
    MapWindowLogRightButton(*this, m_nHit, s_Shared.rightLatch, m_abButtonStates);
}

// The frame ------------------------------------------------------------------------------------

void CSmallMapWindow::Update() {
    CWindow::Update();
    Shared& s = s_Shared;
    const uint32_t now = host::tickCount();
    if (GetWindowLayer() == 1) {
        const int screen = FindWindowOfType(13, 1);
        auto* game = screen >= 0 ? dynamic_cast<CGameScreen*>(GetWindowAt(screen)) : nullptr;
        m_bBusy = game && game->m_bNetworkBusy;
        // While the game screen is busy with the network, the panel skips its whole step, input
        // included.
        if (m_bBusy) return;
    } else if (g_pCity && g_pSoundManager) {
        if (g_pCity->m_WeekEnding || Paused()) {
            g_pSoundManager->StopAll();
        } else {
            int32_t cx = 0, cy = 0, w = 0, h = 0;
            GetClientSize(&w, &h);
            // Sound is placed at the pointer, or at the middle of the view when time runs faster
            // than step 4 or the map is being dragged.
            if (g_pCity->m_TickStep > 4 || m_bRightDragging)
                cx = w / 2, cy = h / 2;
            else
                GetMouseInClient(&cx, &cy);
            int32_t vx = 0, vy = 0;
            MapToView((cx + m_nScrollX) * 96 / 20, (cy + m_nScrollY) * 96 / 20, &vx, &vy, 0);
            g_pSoundManager->UpdateTilesOnly(vx, vy);
        }
    }
    if (m_nInfoTileX >= 0 && Passed(now, m_dwInfoExpiry)) m_nInfoTileX = m_nInfoTileY = -1;
    if (m_bFlash && Passed(now, m_dwFlashEnd)) m_bFlash = 0;
    RefreshSelectedMember();
    const bool left = g_LeftButtonState != 0;
    if (m_bFramePlacing) {
        if (m_nHit == kHitClient && !m_bRightDragging) {
            m_nFrameLeft = MouseX;
            m_nFrameTop = MouseY;
            m_nFrameRight = MouseX + m_nFrameWidth;
            m_nFrameBottom = MouseY + m_nFrameHeight;
            if (left && !m_bCloseRequest) {
                PlaceMainView();
                // Returns at once, so the same click is not also handled below as a click on the
                // map.
                return;
            }
        } else {
            m_nFrameLeft = -1;
        }
    }
    for (uint8_t& b : m_abButtonStates) b = 0;
    if (!KeyboardTaken && GetWindowLayer() == 0) {
        KeyboardCommands();
        if (s.keyLatch && !Down(static_cast<uint8_t>(s.keyLatch))) s.keyLatch = 0;
    }
    const bool slow = !g_pCity || g_pCity->m_TickStep <= 4;
    if (m_bHover && (slow || Paused()) && !m_bCloseRequest) {
        if (!left) m_bClickArmed = 1;
        // Must come before ClickModeSix, which acts on the flash set here.
        if (m_nSelectionMode == 6) HoverModeSix();
        if (left) {
            const int32_t hit = m_nHit;
            if (hit == kHitClient) MapClick();
            if (m_nSelectionMode == 6 && hit != s.leftLatch) ClickModeSix();
            // The latch holds the hit of the last frame with the button down, and -1 when it is
            // up. An action thus fires when the button goes down or slides onto another part, not
            // in each frame.
            if (hit != s.leftLatch && !MouseCaptured) {
                if (m_nIconStrip == 2) SwitchMapWindow(hit);
                LeftClickAction(hit);
            }
            const bool dragging = m_bBlockDrag || ((m_ViewFlags & 0x8) && m_pSelectedMember);
            // A capture held by something else blocks a new drag; once this window's own drag is
            // active, the capture is its own and the drag goes on.
            if (dragging && hit == kHitClient && (!MouseCaptured || m_bDragActive) && !m_bCloseRequest) {
                MouseCaptured = 1;
                DragBlocks();
            }
            s.leftLatch = hit;
            if (hit >= 408 && hit <= 412) m_abButtonStates[hit - 408] = 3;
        } else {
            s.leftLatch = -1;
            if (m_bDragActive) {
                // ApplyDrag needs the active flag and the start cell, so both are reset only after
                // it.
                ApplyDrag();
                m_bDragActive = 0;
                m_nDragCellX = -1;
                MouseCaptured = 0;
                if (m_nOwnIndex >= 0) SendWindowToBack(m_nOwnIndex);
            }
            if (MouseCaptured && !MouseRightButton) MouseCaptured = 0;
        }
        RightButton();
    }
    // Handed over in each frame that gets this far, so buttons no longer pressed are reported as
    // 0.
    if (CMessageLog* log = PlayerMessageLog()) log->SetButtonPressStates(m_abButtonStates);
}
