// The main map's selection of gang members (click, Ctrl-click, rubber band), the order panel
// and the five order paths, which hand an order to the player's gang or, in a network game,
// post it as a game command that the host applies on every machine.
#include <algorithm>
#include <utility>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/log.h"
#include "mapview/main_map_window.h"
#include "net/net_session.h"
#include "people/action.h"
#include "people/gang_member.h"
#include "people/person.h"
#include "people/task.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"

namespace {

bool CtrlDown() { return KeyStateTable[host::dik::kLControl] || KeyStateTable[host::dik::kRControl]; }

bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

// Little-endian writers of the command records.
void Put16(std::vector<uint8_t>& r, size_t at, int32_t v) {
    // The caller sizes the record: both writers index it without a bounds check. Only the low 16
    // bits are kept, so 0x1234 is stored as 34 12 and -1 as FF FF.
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8);
}
void Put32(std::vector<uint8_t>& r, size_t at, int32_t v) {
    // Going through uint32_t keeps the shift free of sign bits, so an id of -1 comes out as four
    // FF bytes.
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}


}  // namespace

// Empties the player's selection and forgets the pending target and position. The m_nInWeekOrder
// marks must be cleared while the list still names its members. A mark left behind would make
// ToggleSelection take the next click for a removal and count m_nSelected down to -1.
void CMainMapWindow::ClearSelection() {
    CGangLeader* g = PlayerGangLeader();
    if (!g) return;
    for (CPerson* p : g->m_Selection)
        if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
    g->m_pOrderTarget = nullptr;
    g->m_TargetPos = CMapPos(-1, -1, 0, 0);
    g->m_nSelected = 0;
    g->m_Selection.Clear();
}

// Adds a member to his leader's selection or takes him out again, with m_nInWeekOrder telling
// which. List, m_nSelected and mark have to change together. With a non-null other, a member
// already selected stays selected, so such a call can only add.
void CMainMapWindow::ToggleSelection(CMapObject* person, CMapObject* other) {
    CGangMember* m = AsGangMember(person);
    if (!m) return;
    if (m->m_Kind == 28) {
        const auto* gangster = dynamic_cast<const CGangster*>(m);
        // Of the selectable kinds 28, 29 and 31, only kind 28 has this further condition: a
        // gangster with GANGSTER_RUNS_BUSINESS set cannot be picked.
        if (!gangster || (gangster->m_GangsterFlags & GANGSTER_RUNS_BUSINESS)) return;
    } else if (m->m_Kind != 29 && m->m_Kind != 31) {
        return;
    }
    if (!m->IsAlive() || m->m_dwMemberFlags.m_bHeld) return;
    // A member without a boss of his own goes into the player's selection.
    CGangLeader* g = m->m_pBoss ? m->m_pBoss : PlayerGangLeader();
    if (!g) return;
    CPerson* const picked = m;
    if (m->m_dwMemberFlags.m_nInWeekOrder == 0) {
        g->m_Selection.AddUnique(picked);
        ++g->m_nSelected;
        m->m_dwMemberFlags.m_nInWeekOrder = 1;
    } else if (!other) {
        g->m_Selection.Remove(picked);
        --g->m_nSelected;
        m->m_dwMemberFlags.m_nInWeekOrder = 0;
    }
}

// Ends a rubber band: labels the people inside it and toggles those of the player's gang. Without
// Ctrl the old selection is dropped first, so the toggles can only add; with Ctrl the band also
// deselects members already picked.
void CMainMapWindow::SelectInBand() {
    if (!CtrlDown()) {
        FreeNameLabels();
        ClearSelection();
        ShowOrderPanel(0);
    }
    int32_t ox = 0, oy = 0;
    GetClientOrigin(&ox, &oy);
    // The band may be dragged in any direction and is held in screen coordinates. With a start of
    // 300, an end of 120 and a client origin of 4, left becomes 116 and right 296.
    const int32_t left = std::min(m_nBandStartX, m_nBandEndX) - ox, right = std::max(m_nBandStartX, m_nBandEndX) - ox;
    const int32_t top = std::min(m_nBandStartY, m_nBandEndY) - oy, bottom = std::max(m_nBandStartY, m_nBandEndY) - oy;
    const uint32_t released = host::tickCount();
    if (g_pCity) {
        std::vector<void*> found;
        g_pCity->CollectHitObjects(left, top, right, bottom, found);
        m_BandObjects.clear();
        for (void* o : found) m_BandObjects.push_back(MapObjectId(static_cast<CMapObject*>(o)));
        const CGangLeader* g = PlayerGangLeader();
        std::vector<CMapObject*> handled;
        // At most the first 30 hits are labelled and selected, though m_BandObjects receives the
        // ids of them all.
        for (size_t i = 0; i < found.size() && i < 30; ++i) {
            CMapObject* o = PersonFor(static_cast<CMapObject*>(found[i]));
            if (!o) continue;
            AddNameLabel(o);
            // Replaces the expiry AddNameLabel has just set, so the four seconds run from the
            // release of the band and not from the last label built.
            m_dwExpiry = released + 4000;
            const CGangMember* m = AsGangMember(o);
            if (!m || m->m_Kind == 26 || m->m_Kind == 27 || !g || m->GetGang() != g->m_GangNumber) continue;
            // PersonFor can give the same person for two hits, for instance himself and the
            // vehicle he sits in. A second toggle would deselect him again.
            if (std::find(handled.begin(), handled.end(), o) != handled.end()) continue;
            handled.push_back(o);
            ToggleSelection(o, nullptr);
            ShowOrderPanel(1);
        }
    }
    // A negative start marks that there is no band, and DrawFrame then draws none.
    m_nBandStartX = -1;
}

// Turns a click on a person into the order of the current tool. The target is stored in the leader
// first because the order paths read it from there.
void CMainMapWindow::OrderOnTarget(CMapObject* person) {
    if (!person) return;
    CGangLeader* g = PlayerGangLeader();
    if (!g) return;
    // A person of kind 16 is a valid target only if he belongs to the player's gang or is reported
    // to it; otherwise the refusal sound plays and the tool stays active.
    if (person->m_Kind == 16) {
        const auto* p = dynamic_cast<const CPerson*>(person);
        if (!p || (!p->BelongsToGang(g->m_GangNumber) && !p->HasReportedGang(g->m_GangNumber))) {
            HOST_LOG("orders", Debug, "map target refused: kind %d, tool %d", person->m_Kind, m_nTool);
            if (g_pSoundManager) g_pSoundManager->PlayNotValid();
            return;
        }
    }
    if (person->m_Kind < 16 || person->m_Kind > 36) return;
    g->m_pOrderTarget = person;
    switch (m_nTool) {
        case 0: IssueTargetOrderA(); break;
        case 1: IssueTargetOrderB(); break;
        case 2: IssueTargetOrderC(); break;
        default: break;
    }
    ShowOrderPanel(0);
}

// A zero flag hides the panel and drops the tool; m_nPanelX below 0 is what DrawFrame takes as
// hidden. Any other flag opens it at the pointer, inside the client area and beside the clock, and
// leaves the tool as it was.
void CMainMapWindow::ShowOrderPanel(int32_t flag) {
    if (!flag) {
        m_nPanelX = -1;
        m_nTool = -1;
        return;
    }
    const auto clampToClient = [&] {
        m_nPanelX = std::max(m_nPanelX, m_rcClient.left);
        m_nPanelY = std::max(m_nPanelY, m_rcClient.top);
        if (m_nPanelX + m_nPanelWidth > m_rcClient.right) m_nPanelX = m_rcClient.right - m_nPanelWidth;
        if (m_nPanelY + m_nPanelHeight > m_rcClient.bottom) m_nPanelY = m_rcClient.bottom - m_nPanelHeight;
    };
    m_nPanelX = MouseX;
    m_nPanelY = MouseY;
    clampToClient();
    if (const CClock* clock = g_pClock) {
        const int32_t cl = clock->m_nX, ct = clock->m_nY, cr = cl + clock->m_nWidth, cb = ct + clock->m_nHeight;
        if (m_nPanelX <= cr && m_nPanelX + m_nPanelWidth >= cl && m_nPanelY <= cb && m_nPanelY + m_nPanelHeight >= ct) {
            // The panel moves to the side of the clock with more room. On a screen 800 wide, a
            // clock from 20 to 120 sends it to x 121; a clock starting at 600 sends a panel 80
            // wide to 519.
            m_nPanelX = ScreenWidth / 2 > cl ? cr + 1 : cl - m_nPanelWidth - 1;
            clampToClient();
        }
    }
}

// The order paths ----------------------------------------------------------------------------

void CMainMapWindow::IssueTargetOrderA() { IssueOrder(11, 26, 0x2, 1); }
void CMainMapWindow::IssueTargetOrderB() { IssueOrder(12, 24, 0x2, 1); }
void CMainMapWindow::IssueTargetOrderC() { IssueOrder(13, 29, 0x2, 1); }
void CMainMapWindow::IssuePositionOrder() { IssueOrder(10, 0, 0x2, 0); }
void CMainMapWindow::IssueUntargetedOrder() { IssueOrder(18, 0, 0x2 | 0x10 | 0x100, 0); }

// Common end of the five order paths. It holds WorldLock from reading the target to clearing the
// selection, and returns early, with the selection untouched, if there is no leader or a needed
// target is absent.
void CMainMapWindow::IssueOrder(int32_t command, int32_t type, uint32_t flags, int32_t targeted) {
    CGangLeader* g = PlayerGangLeader();
    if (!g || (targeted && !g->m_pOrderTarget)) return;
    host::CriticalSectionLock hold(WorldLock);
    CMapObject* target = g->m_pOrderTarget;
    HOST_LOG("orders", Debug, "map order: command %d, type %d, %d selected, target kind %d", command, type, g->m_nSelected,
             targeted ? target->m_Kind : -1);
    if (NetworkGame()) {
        // The record carries kind codes and ids; the host finds the objects again.
        const size_t entries = targeted || command == 18 ? 26 : 18;
        const int32_t n = g->m_nSelected;
        // Each member takes 6 bytes, a 16-bit kind and a 32-bit id. Three members on a target give
        // 26 + 18 = 44 bytes with the count at offset 24; command 10 gives 18 + 18 = 36 with the
        // count at 16. Fields a command doesn't use stay zero.
        std::vector<uint8_t> record(entries + 6 * static_cast<size_t>(std::max(n, 0)), 0);
        if (command != 18) {
            const CMapPos at = targeted ? target->m_Pos : g->m_TargetPos;
            Put16(record, 2, at.m_X);
            Put16(record, 4, at.m_Y);
            record[6] = static_cast<uint8_t>(at.m_SubX);
            record[7] = static_cast<uint8_t>(at.m_SubY);
        }
        Put16(record, 8, GetNetObjectKind(g));
        Put32(record, 12, g->m_Id);
        if (targeted) {
            Put16(record, 16, GetNetObjectKind(target));
            Put32(record, 20, MapObjectId(target));
        }
        Put16(record, entries - 2, n);
        size_t at = entries;
        for (CPerson* p : g->m_Selection) {
            // The record was sized from m_nSelected, so a longer list must not write past its end.
            if (at + 6 > record.size()) break;
            Put16(record, at, GetNetObjectKind(p));
            Put32(record, at + 2, p ? p->m_Id : -1);
            at += 6;
        }
        g_pNetSession->IssueCommand(command, record.data(), static_cast<int>(record.size()));
        for (CPerson* p : g->m_Selection)
            if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
    } else {
        // One picked and since replaced under his id (made a crew's head, a lieutenant) takes the
        // order as the object that holds the id now, as a network command naming him does.
        std::vector<std::pair<CPerson*, CPerson*>> replaced;
        for (CPerson* p : g->m_Selection)
            if (p && p->GetStatus() == kDeleted)
                if (CPerson* now = AsPerson(g_pCity ? g_pCity->FindObjectById(p->m_Id) : nullptr); now && now != p)
                    replaced.emplace_back(p, now);
        for (auto [old, now] : replaced) {
            g->m_Selection.Remove(old);
            // If the new object was already in the list, two entries have become one and the count
            // drops by one; otherwise it stays the same.
            if (!g->m_Selection.AddUnique(now)) --g->m_nSelected;
        }
        // The dead and the held are collected first and removed afterwards, because removing them
        // inside the loop would change the list being walked.
        std::vector<CPerson*> gone;
        for (CPerson* p : g->m_Selection) {
            const CGangMember* m = AsGangMember(p);
            if (p && (!p->IsAlive() || (m && m->m_dwMemberFlags.m_bHeld))) gone.push_back(p);
        }
        for (CPerson* p : gone) {
            if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
            --g->m_nSelected;
            g->m_Selection.Remove(p);
        }
        COrder order(0, 1);
        // Nobody may be left after the removals; then no order is given, but the selection is
        // still reset below.
        if (g->m_Selection.m_Count > 0) {
            order.m_Type = static_cast<uint8_t>(type);
            order.m_Flags |= flags;
            if (targeted) {
                order.m_pTarget = target;
                order.m_TargetPos = target->m_Pos;
            } else if (command == 10) {
                order.m_TargetPos = g->m_TargetPos;
            }
            g->GiveOrderToSelection(g->m_Selection, &order);
        }
        for (CPerson* p : g->m_Selection)
            if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
    }
    // Both branches end with an empty selection, their members' marks already cleared, so the next
    // click starts afresh.
    g->m_pOrderTarget = nullptr;
    g->m_TargetPos = CMapPos(-1, -1, 0, 0);
    g->m_nSelected = 0;
    g->m_Selection.Clear();
}
