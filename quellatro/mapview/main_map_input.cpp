// The main map window's per-frame step: sound, expiry, the keyboard commands through the key
// latches, key scrolling with its glide, right-drag, the turn, clicks on the map and on the
// title-bar icons and message buttons, and the hit codes.
#include <algorithm>
#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "mapview/main_map_window.h"
#include "mapview/map_window_input.h"
#include "mapview/open_window_list.h"
#include "net/net_session.h"
#include "people/gang_member.h"
#include "people/task.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/system_startup.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace dik = host::dik;

namespace {

bool Down(uint8_t key) { return KeyStateTable[key] != 0; }
bool CtrlDown() { return Down(dik::kLControl) || Down(dik::kRControl); }
void FlushKeys() {
    if (g_pInput) g_pInput->FlushKeys();
}
// 1 when the time has passed the mark (on the wrapping millisecond clock).
bool Passed(uint32_t now, uint32_t mark) { return static_cast<int32_t>(now - mark) > 0; }


// A step in blocks along the map's axes, which run diagonally on the screen: numpad 8, straight
// up, is x + 1 and y - 1. A zero leaves that component as an earlier key set it, so Up with Left
// gives (-1, -1), the same as numpad 4.
struct ScrollKey {
    uint8_t key;
    int8_t dx, dy;
};
// Tested in this order; a later key overwrites the component it sets.
constexpr ScrollKey kScrollKeys[] = {
    {dik::kUp, 0, -1},      {dik::kDown, 0, 1},     {dik::kLeft, -1, 0},    {dik::kRight, 1, 0},
    {dik::kNumpad1, -1, 0}, {dik::kNumpad2, -1, 1}, {dik::kNumpad3, 0, 1},  {dik::kNumpad4, -1, -1},
    {dik::kNumpad6, 1, 1},  {dik::kNumpad7, 0, -1}, {dik::kNumpad8, 1, -1}, {dik::kNumpad9, 1, 0},
};

constexpr uint8_t kF1 = dik::kF1, kF5 = dik::kF1 + 4;

}  // namespace

// Keyboard ------------------------------------------------------------------------------------

void CMainMapWindow::KeyboardCommands() {
    Shared& s = s_Shared;
    // "Once": the key acts only when it is not the latched key, and then becomes it.
    const auto once = [&](uint8_t key) {
        // A successful call takes the latch, so the call itself changes state. Update clears the
        // latch once that key is up.
        if (!Down(key) || s.keyLatch == key) return false;
        s.keyLatch = key;
        return true;
    };
    // Runs apart from the shared key latch, with a latch of its own.
    NumberKeys();
    // The latch is taken before the city is tested, so a press without a city is used up too.
    if (once(dik::kB) && g_pCity) g_pCity->m_Render.m_AutoCutAway ^= 1;
    if (Down(dik::kSpace)) {
        // Space has its own flag, set again when the key is seen up, so holding it switches the
        // window once.
        if (m_bSpaceArmed) {
            m_bSpaceArmed = 0;
            SwitchMapWindow(103, 0);
            FlushKeys();
        }
    } else {
        m_bSpaceArmed = 1;
    }
    if (Down(dik::kSlash)) SetHelpPointerMode(1);
    if (m_bHover && Down(dik::kInsert)) SwitchMapWindow(102, 1);
    if (m_bHover && Down(dik::kHome)) SwitchMapWindow(103, 1);
    if (CtrlDown() && Down(dik::kQ)) OpenQuitDialog();
    if (once(dik::kP) && g_pNetSession) g_pNetSession->TogglePause();
    for (int i = 0; i < 4; ++i)
        if (once(static_cast<uint8_t>(kF1 + i))) {
            PlayClickSound();
            m_nTool = i;
        }
    // Picks the tool that needs no target; Update issues its order when it finds m_nTool at 4.
    if (once(dik::kEnd)) {
        PlayClickSound();
        m_nTool = 4;
    }
    // Takes the same steps as hit code 418 in LeftClickAction; keep the two alike.
    if (once(dik::kEscape)) {
        PlayClickSound();
        ShowOrderPanel(0);
        FreeNameLabels();
        ClearSelection();
    }
    // F5 to F8 stand for message buttons 0 to 3. Alone, the key opens the panel; with Ctrl, it
    // centres the map on the latest position, if the log has one for that button.
    for (int i = 0; i < 4; ++i)
        if (once(static_cast<uint8_t>(kF5 + i))) {
            PlayClickSound();
            CMessageLog* log = PlayerMessageLog();
            if (!log) continue;
            int32_t X = 0, Y = 0;
            if (!CtrlDown()) log->ShowPanel(i);
            else if (log->GetLatestPosition(i, &X, &Y)) CentreOn(X, Y, 1);
        }
}

// Each press of a digit from 1 to 8 shows the next member of that lieutenant's team, centring the
// map on him and adding his name label. The latch holds until all eight keys are up, so changing
// digits without a full release does nothing.
void CMainMapWindow::NumberKeys() {
    Shared& s = s_Shared;
    int n = 0;
    // There is no early exit, so the highest digit held wins: 2 and 5 together give 5.
    for (int k = 1; k <= 8; ++k)
        if (Down(static_cast<uint8_t>(dik::k1 + k - 1))) n = k;
    if (n == 0) {
        s.numberLatch = 0;
        return;
    }
    if (s.numberLatch) return;
    CGangLeader* g = PlayerGangLeader();
    if (!g) return;
    // Held to the end of the method, because the team lists and the members' positions are read
    // from the shared world.
    host::CriticalSectionLock hold(WorldLock);
    s.numberLatch = 1;
    // The entry is dereferenced at once, so the list must yield one for each index from 0 to 7; an
    // entry without a lieutenant has a null m_Element.
    CLieutenant* lieutenant = g->m_Lieutenants.GetAt(static_cast<uint32_t>(n - 1))->m_Element;
    if (!lieutenant) return;
    std::vector<CMapObject*> cycle;
    // The lieutenant comes first in the cycle, but just while he is alive and has a task.
    if (lieutenant->IsAlive() && lieutenant->m_pTask) cycle.push_back(lieutenant);
    // His hoods: the team's free hoods, then those who lead a crew out on an order this week
    // (a hood sent out on an order leaves the free hoods for the crews).
    for (CGangMember* hood : lieutenant->m_Hoods)
        if (hood) cycle.push_back(hood);
    for (CGangster* crew : lieutenant->m_SubLeaders)
        if (crew) cycle.push_back(crew);
    const int32_t count = static_cast<int32_t>(cycle.size());
    if (count == 0) return;
    // A reference, so the increment at the end is kept for the next press. With three members the
    // presses show 0, 1 and 2; the index is then 3 and goes back to 0, which also covers a team
    // that has shrunk since.
    int32_t& index = m_anCycle[n - 1];
    if (index >= count) index = 0;
    CMapObject* person = cycle[static_cast<size_t>(index)];
    CentreOn(person->m_Pos.m_X * 96 + person->m_Pos.m_SubX, person->m_Pos.m_Y * 96 + person->m_Pos.m_SubY,
             m_bTurned ? 2 : 1);
    AddNameLabel(person);
    HOST_LOG("mapview", Debug, "number key %d: member %d of %d at tile %d %d, %zu labels", n, index + 1, count,
             person->m_Pos.m_X, person->m_Pos.m_Y, m_Labels.size());
    ++index;
}

// Scrolling, the glide and the turn -----------------------------------------------------------

void CMainMapWindow::BlockAtPoint(int32_t* tx, int32_t* ty) {
    // Takes the middle of the window, not the pointer, and undoes the diagonal projection. With u
    // = 1000 and v = 400 the tile is (6, 14), and the result is the middle tile of its block, (7,
    // 12). In the turned view the scroll position counts from the opposite corner, so the point is
    // subtracted.
    const int32_t px = m_nWidth / 2 - FrameLeft(), py = m_nHeight / 2 - FrameTop();
    const int32_t u = m_bTurned ? (m_nScrollX - px) / 2 : (m_nScrollX + px) / 2;
    const int32_t v = m_bTurned ? m_nScrollY - py + 16 : m_nScrollY + py + 16;
    const int32_t x = (u - v) / 96, y = (u + v) / 96;
    *tx = x - x % 5 + 2;
    *ty = y - y % 5 + 2;
}

// Sets the target and the flags; GlideStep does the moving, one step a frame. A larger shift makes
// smaller steps. MouseCaptured keeps Update from handling left clicks until the glide ends.
void CMainMapWindow::GlideTo(int32_t X, int32_t Y, int32_t shift, int32_t turn) {
    X = std::clamp(X, m_nCentreMinX, m_nCentreMaxX);
    Y = std::clamp(Y, m_nCentreMinY, m_nCentreMaxY);
    MapToView(X, Y, &m_nGlideX, &m_nGlideY, m_bTurned);
    // GlideStep keeps m_nScrollX a multiple of 4 and stops on equality, so a target that is no
    // such multiple would never be reached.
    m_nGlideX &= ~3;
    m_nGlideShift = shift;
    m_bGliding = 1;
    if (turn) m_bTurnPending = 1;
    MouseCaptured = 1;
    SetSoftwareCursor(0);
}

void CMainMapWindow::ScrollByKeys() {
    if (KeyboardTaken) return;
    const uint32_t now = host::tickCount();
    if (!Passed(now, s_Shared.keyScrollTime)) return;
    int32_t dx = 0, dy = 0;
    bool any = false;
    for (const ScrollKey& k : kScrollKeys) {
        if (!Down(k.key)) continue;
        any = true;
        if (k.dx) dx = k.dx;
        if (k.dy) dy = k.dy;
    }
    if (!any) return;
    // Sets the pace for a held key: the next step can start once more than 400 ms have passed.
    s_Shared.keyScrollTime = now + 400;
    // The turned view shows the map from the other side, so both directions are reversed to keep
    // the keys matched to the screen.
    if (m_bTurned) dx = -dx, dy = -dy;
    if (dx == 0 && dy == 0) return;
    int32_t tx = 0, ty = 0;
    BlockAtPoint(&tx, &ty);
    tx += 5 * dx;
    ty += 5 * dy;
    // Goes from a tile inside the block to its first tile; adding 240, half of the block's 480
    // units, then aims at its middle. Tile 12 with dx = 1 gives 17, then 15, and X = 1680. At the
    // low edge 2 - 5 = -3 comes back to 0, because the remainder is negative too.
    tx -= tx % 5;
    ty -= ty % 5;
    GlideTo(tx * 96 + 240, ty * 96 + 240, 1, 0);
}

void CMainMapWindow::GlideStep() {
    // Numpad 5 stops the glide where it is and drops a pending turn, so the arrival branch below
    // is not taken.
    if (!KeyboardTaken && Down(dik::kNumpad5)) {
        m_bGliding = 0;
        MouseCaptured = 0;
        SetSoftwareCursor(1);
        m_bTurnPending = 0;
    }
    // The step shrinks with the distance left, so the glide slows down: 80 units at shift 2 give
    // 21. X needs at least 4, since the rounding below would swallow a smaller step to the right:
    // 100 + 3 goes back to 100. Y is not rounded and can close in by 1.
    const int32_t stepX = std::max((std::abs(m_nGlideX - m_nScrollX) >> m_nGlideShift) + 1, 4);
    const int32_t stepY = (std::abs(m_nGlideY - m_nScrollY) >> m_nGlideShift) + 1;
    if (m_nScrollX < m_nGlideX) m_nScrollX += stepX;
    if (m_nScrollX > m_nGlideX) m_nScrollX -= stepX;
    if (m_nScrollY < m_nGlideY) m_nScrollY += stepY;
    if (m_nScrollY > m_nGlideY) m_nScrollY -= stepY;
    m_nScrollX &= ~3;
    if (m_nScrollX == m_nGlideX && m_nScrollY == m_nGlideY && m_bGliding) {
        m_bGliding = 0;
        MouseCaptured = 0;
        SetSoftwareCursor(1);
        if (m_bTurnPending) {
            // Must run before m_bTurned flips, as it converts the scroll position out of the view
            // still in force. The result is rounded again to keep X a multiple of 4.
            AddViewExtent(&m_nScrollX, &m_nScrollY, m_bTurned);
            m_nScrollX &= ~3;
            m_bTurnPending = 0;
            m_bTurned ^= 1;
        }
    }
}

// Glides to the middle of the block under the pointer and leaves the turn pending, so the view
// flips on arrival. X = 1300 is tile 13, whose block starts at tile 10, giving a target of 1200.
void CMainMapWindow::StartTurnGlide() {
    m_bTurnMode = 0;
    int32_t X = 0, Y = 0;
    MouseToMap(m_nScrollX, m_nScrollY, &X, &Y, m_bTurned);
    const int32_t tx = X / 96, ty = Y / 96;
    GlideTo((tx - tx % 5) * 96 + 240, (ty - ty % 5) * 96 + 240, 2, 1);
}

void CMainMapWindow::RightDrag(int32_t mx, int32_t my) {
    if (m_bRightDragging) {
        const int32_t dx = mx - m_nLastX;
        int32_t dy = my - m_nLastY;
        if (MouseReversal) dy = -dy;
        m_nScrollX += m_bTurned ? -dx : dx;
        m_nScrollY += m_bTurned ? -dy : dy;
        // Keeps the multiple of 4 that GlideStep's arrival test depends on.
        m_nScrollX &= ~3;
        ClampView();
    }
    CWindow::RightDrag(mx, my);
}

// Clicks --------------------------------------------------------------------------------------

CMapTile* CMainMapWindow::BuildingUnderPointer() {
    if (!g_pCity) return nullptr;
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    GetMouseInClient(&cx, &cy);
    GetClientSize(&w, &h);
    if (cx < 0 || cy < 0 || cx >= w || cy >= h) return nullptr;
    if (m_bTurned) {
        cx += 31 - (m_nScrollX & 31);
        cy += 16 - ((m_nScrollY - 1) & 15);
    } else {
        // Adds the part of a cell that is scrolled off, then skips one border cell: cx = 100 with
        // m_nScrollX = 70 gives 106, cell 3, column 4.
        cx += m_nScrollX & 31;
        cy += (m_nScrollY - 1) & 15;
    }
    const CScreenCellBuffers& grid = g_pCity->m_ScreenBuffer;
    if (!grid.m_pCells) return nullptr;
    const int32_t gx = cx / 32 + 1, gy = cy / 16 + 1;
    if (gx >= grid.m_nColumns || gy >= grid.m_nRows) return nullptr;
    void* entry = grid.m_pCells[static_cast<size_t>(gy) * grid.m_nColumns + gx];
    // kOwnerSprite is a marker and no tile, so it has to be ruled out before the cast.
    if (!entry || entry == kOwnerSprite) return nullptr;
    return static_cast<CMapTile*>(entry);
}

// Tries the targets in a fixed order: info box, name label, building, figure, open ground. The
// first one hit takes the click, even if nothing comes of it, so changing the order changes what
// overlapping targets do.
void CMainMapWindow::MapClick() {
    if (m_bGliding || !g_pCity) return;
    int32_t X = 0, Y = 0, mx = 0, my = 0;
    MouseToMap(m_nScrollX, m_nScrollY, &X, &Y, m_bTurned);
    GetMouseInClient(&mx, &my);
    const int32_t tx = X / 96, ty = Y / 96, ux = X % 96, uy = Y % 96;
    CGangLeader* g = PlayerGangLeader();
    const int gang = g ? g->m_GangNumber : -1;
    const auto ofPlayer = [&](CMapObject* o) {
        const CGangMember* m = AsGangMember(o);
        return m && m->GetGang() == gang;
    };
    const auto selected = [](CMapObject* o) {
        const CGangMember* m = AsGangMember(o);
        return m && m->m_dwMemberFlags.m_nInWeekOrder != 0;
    };
    // Tool 3 wants a position, which the end of the method handles, and a negative value means
    // that no tool is chosen.
    const bool targetTool = m_nTool >= 0 && m_nTool != 3;
    COpenWindowList* windows = g_pCity->m_pOpenWindows;
    // A click acts once a press: a held button must not toggle a member on and off or open
    // the same window again every frame.
    if (!m_bClickArmed) return;
    m_bClickArmed = 0;
    host::CriticalSectionLock hold(WorldLock);
    {
        CMapTile* subject = InfoBoxSubject();
        if (subject && m_nInfoLeft <= mx && mx < m_nInfoRight && m_nInfoTop <= my && my < m_nInfoBottom) {
            if (windows) windows->OpenBuildingWindow(subject, tx / 5, ty / 5);
            FlushKeys();
            m_bTurnMode = 0;
            m_nInfoTileX = m_nInfoTileY = -1;
            return;
        }
        CMapObject* hitPerson = nullptr;
        // The loop runs on after a match, so where labels overlap, the later one in the list wins.
        for (const CNameLabel* label : m_Labels) {
            const int32_t left = std::max<int32_t>(label->m_X, 0), top = std::max<int32_t>(label->m_Y, 0);
            if (left <= mx && mx <= left + label->m_Width && top <= my && my <= top + label->m_Height)
                if (CMapObject* p = LabelPerson(*label)) hitPerson = p;
        }
        if (CMapObject* p = hitPerson) {
            auto* person = dynamic_cast<CPerson*>(p);
            if (p->IsGangMember() && selected(p)) {
                // If this is the one selected member, opening his view also ends the selection; a
                // larger group stays selected.
                if (g && g->m_nSelected == 1) {
                    ClearSelection();
                    ShowOrderPanel(0);
                }
                if (windows && person) windows->OpenViewFor(person);
            } else if (p->IsGangMember()) {
                if (targetTool && !ofPlayer(p)) OrderOnTarget(p);
                else if (windows && person) windows->OpenViewFor(person);
            } else if (targetTool) {
                OrderOnTarget(p);
            } else if (windows && person) {
                windows->OpenViewFor(person);
            }
            return;
        }
    }
    if (CMapTile* tile = BuildingUnderPointer(); tile && tile->GetKind() > 0) {
        if (MouseDoubleClick) {
            if (windows) windows->OpenBuildingWindow(tile, tx / 5, ty / 5);
            FlushKeys();
            m_nInfoTileX = m_nInfoTileY = -1;
        } else {
            ShowInfoBox(tile);
            // The box stays for four seconds. Update uses the same expiry for name labels and
            // clears both together.
            m_dwExpiry = host::tickCount() + 4000;
        }
        return;
    }
    if (CMapObject* hit = static_cast<CMapObject*>(g_pCity->FindHitObject(mx, my))) {
        FreeNameLabels();
        CMapObject* o = PersonFor(hit);
        if (!o) return;
        const bool alive = dynamic_cast<CEntity*>(o) && static_cast<CEntity*>(o)->IsAlive();
        if (o->IsGangMember() && alive && ofPlayer(o)) {
            // Without Ctrl the old selection goes first, so the toggle leaves just this member
            // selected; with Ctrl he is added or removed.
            if (!CtrlDown()) ClearSelection();
            ToggleSelection(o, nullptr);
            ShowOrderPanel(1);
            FlushKeys();
        }
        if (MouseDoubleClick) {
            // On a double click a targeting tool gives an order on anyone but the player's own
            // living members; otherwise the person's view opens.
            if (targetTool && (!alive || !o->IsGangMember() || !ofPlayer(o))) {
                OrderOnTarget(o);
            } else {
                if (windows)
                    if (auto* person = dynamic_cast<CPerson*>(o)) windows->OpenViewFor(person);
                FlushKeys();
                // The click has just selected this member above. Once his view is open, a
                // selection of him alone is dropped again.
                if (alive && o->IsGangMember() && selected(o) && g && g->m_nSelected == 1) {
                    ClearSelection();
                    ShowOrderPanel(0);
                }
            }
        } else {
            AddNameLabel(o);
        }
        return;
    }
    // X and Y are tested as well as the tile, because division rounds toward zero: X = -50 would
    // pass as tile 0.
    if (m_nTool == 3 && g && tx >= 0 && ty >= 0 && tx < g_pCity->m_TilesWide && ty < g_pCity->m_TilesHigh && X >= 0 &&
        Y >= 0) {
        g->m_TargetPos = CMapPos(static_cast<int16_t>(tx), static_cast<int16_t>(ty), static_cast<int8_t>(ux),
                                 static_cast<int8_t>(uy));
        IssuePositionOrder();
        ShowOrderPanel(0);
    }
}

// Update calls this when the hit code differs from the latched one while the button is down, so a
// held button acts once on a control, but acts again when it moves to another.
void CMainMapWindow::LeftClickAction(int32_t hit) {
    if (hit < 408 || hit > 412) PlayClickSound();
    switch (hit) {
        case 108: m_bTurnMode ^= 1; return;
        case 109:
            if (g_pCity) g_pCity->m_PanelToggle ^= 1;
            return;
        case 418:
            ShowOrderPanel(0);
            FreeNameLabels();
            ClearSelection();
            FlushKeys();
            return;
        default: break;
    }
    if (MapWindowCommonCommand(*this, hit)) return;
    // HitTest numbers the tool rows from 413, so 413 to 417 select tools 0 to 4; 418 was handled
    // above.
    if (hit >= 413 && hit <= 417) m_nTool = hit - 413;
}

void CMainMapWindow::RightButton() {
    MapWindowLogRightButton(*this, m_nHit, s_Shared.rightLatch, m_abButtonStates);
}

// The frame ------------------------------------------------------------------------------------

void CMainMapWindow::Update() {
    CWindow::Update();
    Shared& s = s_Shared;
    const uint32_t now = host::tickCount();
    if (g_pCity && g_pSoundManager && !g_pCity->m_WeekEnding) {
        if (g_pNetSession && g_pNetSession->IsPaused()) g_pSoundManager->StopAll();
        else g_pSoundManager->Update(m_nScrollX, m_nScrollY, m_bTurned);
    }
    if (Passed(now, m_dwExpiry) && (!m_Labels.empty() || m_nInfoTileX >= 0)) {
        m_nInfoTileX = m_nInfoTileY = -1;
        FreeNameLabels();
    }
    // Cleared each frame, set again below for a button held down, and passed to the message log at
    // the end, so a released button needs no step of its own.
    for (uint8_t& b : m_abButtonStates) b = 0;
    if (!KeyboardTaken) {
        KeyboardCommands();
        // Comes after the commands, which need the latch to tell a held key from a new press.
        if (s.keyLatch && !Down(static_cast<uint8_t>(s.keyLatch))) s.keyLatch = 0;
    }
    const bool paused = g_pNetSession && g_pNetSession->IsPaused();
    const bool slow = !g_pCity || g_pCity->m_TickStep < 5;
    if (m_bHover && (slow || paused) && !m_bCloseRequest) {
        // No key scrolling while a turn is pending: a new GlideTo would move the target, and the
        // view would turn at the wrong block.
        if (!m_bTurnPending) ScrollByKeys();
        const bool left = g_LeftButtonState != 0;
        // Seeing the button up is what arms MapClick for the next press.
        if (!left) {
            m_bClickArmed = 1;
            if (m_nPanelX >= 0) {
                for (uint8_t& item : m_abPanelItems) item = 0;
                if (m_nTool >= 0 && m_nTool <= 4) m_abPanelItems[m_nTool] = 1;
            }
        }
        if (IsMouseDragging() && !MouseCaptured && m_nTool == -1) {
            int32_t mx = MouseX, my = MouseY;
            if (!m_bBandActive) {
                host::Point press{mx, my};
                // The drag is noticed after the pointer has moved, so the band starts from the
                // stored press position. Without an input object it starts at the current one.
                if (g_pInput) g_pInput->GetPressPosition(&press);
                m_nBandStartX = m_nBandEndX = press.x;
                m_nBandStartY = m_nBandEndY = press.y;
                m_bBandActive = 1;
            } else {
                m_nBandEndX = mx;
                m_nBandEndY = my;
            }
        } else if (m_bBandActive) {
            // The drag has ended, or one of its conditions no longer holds: the band selects what
            // it covers and is closed.
            SelectInBand();
            m_bBandActive = 0;
        }
        if (m_bGliding) {
            GlideStep();
        } else {
            if (m_nTool == 4) {
                IssueUntargetedOrder();
                ShowOrderPanel(0);
            }
            if (left && !MouseCaptured) {
                const int32_t hit = m_nHit;
                // Must come before MapClick: it starts a glide, and MapClick returns at once
                // during a glide, so the click that picks the turn point does nothing else.
                if (m_bTurnMode && hit == kHitClient) StartTurnGlide();
                if (hit == kHitClient && !IsMouseDragging()) MapClick();
                if (hit != s.leftLatch) {
                    LeftClickAction(hit);
                    s.leftLatch = hit;
                }
                if (m_nIconStrip == 1) SwitchMapWindow(hit, 1);
                if (hit >= 408 && hit <= 412) m_abButtonStates[hit - 408] = 3;
            } else {
                s.leftLatch = 0;
            }
            RightButton();
        }
    }
    if (CMessageLog* log = PlayerMessageLog()) log->SetButtonPressStates(m_abButtonStates);
}

// Hit codes -----------------------------------------------------------------------------------

int32_t CMainMapWindow::HitTest() {
    const int32_t base = CWindow::HitTest();
    CTooltips* tips = GetTooltips();
    // Codes 100 to 109 from the base window come first. Their tooltip ids lie 61 lower, so 100
    // shows text 39.
    if (base >= 100 && base <= 109) {
        if (!MouseCaptured && tips) tips->SetTextId(base - 61, host::Point{m_nIconX, m_nIconY});
        return base;
    }
    const int32_t mx = MouseX, my = MouseY;
    if (m_nPanelX >= 0 && mx >= m_nPanelX + 4 && mx <= m_nPanelX + 26 && my >= m_nPanelY + 4 &&
        my < m_nPanelY + 136) {
        // Six rows of 22 fill the 132 units tested above, giving codes 413 to 418. A pointer 50
        // below the panel's top is in row 2, code 415, with tooltip 52.
        const int32_t row = (my - m_nPanelY - 4) / 22;
        if (!MouseCaptured && tips) tips->SetTextId(50 + row, host::Point{m_nPanelX + 34, m_nPanelY + 4 + 22 * row});
        return 413 + row;
    }
    if (m_bHover) {
        int32_t ox = 0, oy = 0;
        GetClientOrigin(&ox, &oy);
        const int32_t x = mx - ox - m_nStripOffset;
        // Five icons, each 24 wide, in a band 24 high just above the client area: x = 50 is icon
        // 2, code 410.
        if (my >= oy - 24 && my < oy && x >= 0 && x < 120) {
            const int32_t k = x / 24;
            if (!MouseCaptured && tips) tips->SetTextId(84 + k, host::Point{ox + m_nStripOffset + 24 * k, oy + 15});
            return 408 + k;
        }
    }
    return base;
}
