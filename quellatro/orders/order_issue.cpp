/*
 * Turns the state of the order dialog into a COrder and queues it with its carrier: a lieutenant,
 * the accountant or the lawyer. BuildOrder fills m_pPendingOrder and hands it to SubmitOrder,
 * which calls IssueOrder directly or, in a network game, posts a command with IssueOrder as its
 * handler. IssueOrder adds the order, has the carrier's week checked and takes the order out again
 * on a refusal. A repeat waits on a warning box, with m_nQueuedKey and m_bConfirmedRepeat carrying
 * the state into the second pass. CancelOrder undoes an issue, and the refit methods drop queued
 * orders until the schedule holds.
 */
#include "orders/order_issue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "net/net_session.h"
#include "orders/game_commands.h"
#include "orders/order_choices.h"
#include "orders/order_dialog.h"
#include "orders/order_lists.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/window_manager.h"

namespace {

constexpr int kBombs = 5;
// Caps both stocks: a bomb moves to the lieutenant only while he holds fewer than 200, and back to
// the gang only while the gang does.
constexpr int32_t kMostBombs = 200;

bool Networked() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

// These types get a second chance when the week is refused with -1 or -2: IssueOrder has their
// area cut down. Types 5, 14, 23 and 38 carry an area too but are refused whole.
bool IsAreaOrderType(int type) { return type == 7 || type == 12 || type == 15 || type == 18 || type == 19; }

// Bombs in the lieutenant's stock beyond those his bombing orders need. Three in stock against
// three orders gives 0, which makes IssueOrder fetch one from the gang.
int32_t SpareBombs(CLieutenant* l) {
    return l->m_Stock[kBombs] - l->m_BombingOrders;
}

// The target set whose grid loses a choice's selected tiles on issue; -1 for none.
int ClaimedSet(int choice) {
    // IssueOrder subtracts the selection from this set and CancelOrder adds it back, so both must
    // get the same answer for a choice. Choice 2 is absent because UpdateSetUpGrids handles its
    // tiles.
    switch (choice) {
        case 1: return kTargetsPurchase;
        case 4: return kTargetsProtection;
        case 5: return kTargetsProtectionAdjust;
        case 6: return kTargetsExport;
        case 8: return kTargetsGuard;
        case 10: return kTargetsExplore;
        case 14: return kTargetsIntimidation;
        case 15: return kTargetsExtortion;
        default: return -1;
    }
}

// 1 when an order equal to `order` is queued in the list of keys.
template <class Find>
int HasEqual(const std::vector<int32_t>& keys, const COrder& order, Find find) {
    // Call this before adding the new order, which would otherwise match itself. A key that finds
    // no order is skipped.
    for (int32_t k : keys)
        if (const COrder* q = find(k); q && *q == order) return 1;
    return 0;
}

// Scans row by row, so the lowest y wins and then the lowest x: of (3,4) and (9,2) it returns
// (9,2). With nothing selected, x and y stay untouched.
bool FirstSelected(const CBitGrid& g, int* x, int* y) {
    for (int ty = 0; ty < g.GetHeight(); ++ty)
        for (int tx = 0; tx < g.GetWidth(); ++tx)
            if (g.TestBit(tx, ty)) {
                *x = tx, *y = ty;
                return true;
            }
    return false;
}

// Null when no lieutenant is in charge or the object is of another class, so callers must test the
// result.
CLieutenant* Lieutenant(const CGameScreen& s) { return dynamic_cast<CLieutenant*>(s.OrderLieutenant()); }

}  // namespace

// Reached from IssueOrder once the lawyer's check has passed an order of type 39. The game-over
// value is set before the hall of fame update, which therefore runs with it in place.
void EndGameGoingStraight() {
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
    if (!g_pCity) return;
    g_pCity->m_GameOver = 4;
    g_pCity->UpdateHallOfFameAll();
}

// Building ---------------------------------------------------------------------------------------

void CGameScreen::BuildOrder() {
    // The screen owns the pending order, and an earlier one is deleted here. The new one stays in
    // m_pPendingOrder because a question box or a network round trip may lie between building and
    // issuing it.
    COrderTargetOverlay& o = m_OrderOverlay;
    delete m_pPendingOrder;
    m_pPendingOrder = new COrder;
    COrder& w = *m_pPendingOrder;
    const CBitGrid& sel = o.m_SelectionGrid;
    auto at = [&](int x, int y) {
        w.m_TargetPos.m_X = static_cast<int16_t>(x);
        w.m_TargetPos.m_Y = static_cast<int16_t>(y);
    };
    // With no tile selected the order keeps its default target position.
    auto entrance = [&] {
        int x = 0, y = 0;
        if (!FirstSelected(sel, &x, &y)) return;
        GetEntrancePosition(x, y);
        at(x, y);
    };
    auto centroid = [&] {
        int x = 0, y = 0;
        if (sel.Centroid(&x, &y)) at(x, y);
    };
    // Stores the area in blocks, while choices 11, 14 and 15 copy the tile grid itself. IssueOrder
    // later tells the two apart by their width.
    auto blocks = [&] { w.m_Area = o.TilesToBlocks(sel); };
    auto person = [&] { w.m_pTarget = o.m_pTargetPerson; };
    // A person on a tile of kind 2 yields a position only if the plot there has the player's gang
    // flag. Otherwise the order names the person without a place.
    auto personTile = [&] {
        CEntity* p = o.m_pTargetPerson;
        if (!p) return;
        CMapTile* t = g_pCity ? g_pCity->GetTile(p->m_Pos.m_X, p->m_Pos.m_Y) : nullptr;
        auto* plot = PlotOf(t);
        if (t && t->GetKind() == 2 && !(plot && plot->HasGangFlag(PlayerGangNumber()))) return;
        at(p->m_Pos.m_X, p->m_Pos.m_Y);
    };
    auto type = [&](int t) { w.m_Type = static_cast<uint8_t>(t); };
    // Choice numbers and order types are separate numberings: choice 6 makes type 31, while choice
    // 31 does not exist. Later code tests m_nChoice in some places and m_Type in others, so keep
    // them apart.
    switch (o.m_nChoice) {
        // m_nSeenBy doubles as the order's amount: the cost here and in several other cases, the
        // level in choice 5.
        case 1: type(6), entrance(), w.m_nSeenBy = o.m_nCost; break;
        case 2:
            type(9), centroid();
            w.m_nSeenBy = o.m_nCost;
            w.m_ParamD = o.m_bBusinessClass;
            w.m_ParamE = static_cast<uint8_t>(o.m_nBusinessType);
            w.m_PosB.m_X = static_cast<int16_t>(o.m_nFrontX);
            w.m_PosB.m_Y = static_cast<int16_t>(o.m_nFrontY);
            break;
        case 3: type(2), entrance(); break;
        case 6: type(31), entrance(); break;
        case 8: type(1), entrance(); break;
        case 16: type(21), entrance(); break;
        case 18: type(27), entrance(); break;
        case 20: type(28), entrance(); break;
        case 21: type(25), entrance(); break;
        case 12: type(0), centroid(); break;
        case 4: type(7), blocks(); break;
        case 5: type(5), blocks(), w.m_nSeenBy = o.m_nLevel; break;
        case 9: type(14), blocks(); break;
        case 10: type(12), blocks(); break;
        case 23: type(23), blocks(); break;
        case 26: type(38), blocks(); break;
        // Without a target person the position becomes -1, -1 rather than keeping its default.
        case 7: type(8), person(), at(o.m_pTargetPerson ? o.m_pTargetPerson->m_Pos.m_X : -1,
                                      o.m_pTargetPerson ? o.m_pTargetPerson->m_Pos.m_Y : -1),
                w.m_nSeenBy = o.m_nCost;
            break;
        case 13: type(17), person(), w.m_nSeenBy = o.m_nCost; break;
        case 11:
            type(15), person();
            w.m_ParamC = o.m_bTargetKind;
            // A chosen person takes precedence; the selected tiles become the area only when there
            // is none. Choice 14 works the same way.
            if (!o.m_pTargetPerson) w.m_Area = sel;
            break;
        case 14:
            type(19), person();
            if (!o.m_pTargetPerson) w.m_Area = sel;
            break;
        case 15: type(18), w.m_Area = sel; break;
        case 17: type(20), person(), personTile(); break;
        case 19: type(24), person(), personTile(); break;
        case 22: type(26), person(), personTile(); break;
        case 24: type(36), person(); break;
        case 25: type(41), person(), w.m_nSeenBy = o.m_nCost; break;
        case 27: type(39); break;
        case 28: type(40), w.m_nSeenBy = o.m_nCost; break;
        case 29: type(43); break;
        case 30: type(42); break;
        default: break;
    }
    // The number of people is stored from zero in the dialog and from one in the order, so state 0
    // means one person. The flag bits are cleared first so that only a state of exactly 1 sets
    // them. States 3 and 4 map crosswise, to bits 9 and 8.
    const uint8_t* s = o.m_abFullStates;
    w.m_ParamB = static_cast<uint8_t>(s[6] + 1);
    w.m_Flags &= ~((1u << 1) | (1u << 2) | (1u << 8) | (1u << 9) | (1u << 4));
    if (s[1] == 1) w.m_Flags |= 1u << 1;
    if (s[2] == 1) w.m_Flags |= 1u << 2;
    if (s[4] == 1) w.m_Flags |= 1u << 8;
    if (s[3] == 1) w.m_Flags |= 1u << 9;
    if (o.m_nChoice == 3) ConfirmRunningPlace();
    else SubmitOrder();
}

// Asks before choice 3 replaces somebody who already runs the place. With no plot, no runner, or
// the player's own leader as runner, the order goes straight on to SubmitOrder.
void CGameScreen::ConfirmRunningPlace() {
    COrderTargetOverlay& o = m_OrderOverlay;
    int x = 0, y = 0;
    auto* plot = FirstSelected(o.m_SelectionGrid, &x, &y) && g_pCity ? PlotOf(g_pCity->GetTile(x, y)) : nullptr;
    CEntity* runner = plot ? plot->GetRunner() : nullptr;
    const CGangLeader* leader = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (!runner || runner == static_cast<const CEntity*>(leader)) return SubmitOrder();
    // snprintf cuts the text at 199 characters, so long names shorten the question instead of
    // overrunning the buffer.
    char text[200];
    if (auto* m = runner->IsGangMember() ? dynamic_cast<CGangMember*>(runner) : nullptr)
        std::snprintf(text, sizeof text, "Are you sure? %s \"%s\" %s is already running this place.", m->GetFirstName(),
                      m->GetNickname(), m->GetSurname());
    else
        std::snprintf(text, sizeof text, "Are you sure? %s %s is already running this place.", runner->GetFirstName(),
                      runner->GetSurname());
    uint8_t asked = 0;
    // SubmitOrder is passed as the callback, and until it runs the order just waits in
    // m_pPendingOrder.
    AskQuestion(asked, Layout(kLayoutOrder).Sprite("Order card"), text, &CGameScreen::SubmitOrder);
}

// Submitting and issuing -------------------------------------------------------------------------

void CGameScreen::SubmitOrder() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!m_pPendingOrder) return;
    // A local game issues at once. In a network game the order travels as a command, and
    // IssueOrder runs as that command's handler.
    if (!Networked()) return IssueOrder();
    CMapObject* carrier = o.m_nCarrierClass == 1   ? static_cast<CMapObject*>(OrderLieutenant())
                          : o.m_nCarrierClass == 2 ? static_cast<CMapObject*>(CurrentAccountant())
                                                   : static_cast<CMapObject*>(CurrentLawyer());
    std::vector<uint8_t> r = MakeIssueOrderCommand(o.m_nCarrierClass, carrier, o.m_pChosenMember, PlayerGangNumber(),
                                                   *m_pPendingOrder);
    PostGameCommand(kCommandIssueOrder, r.data(), static_cast<uint32_t>(r.size()), &CGameScreen::IssueOrder);
}

// Runs once for an ordinary order and twice for a repeat the player confirms. On the second pass a
// lieutenant's or lawyer's order is already queued, so it must not be added again.
void CGameScreen::IssueOrder() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!m_pPendingOrder) return;
    // 1.
    COrder issued(0, 1);
    // The fresh ids are saved because copying the pending order overwrites them. They are then
    // written to both, so the pending order and the queued copy share one identity.
    const uint16_t id = issued.m_nId, firstId = issued.m_nFirstId;
    issued = *m_pPendingOrder;
    issued.m_nId = id;
    issued.m_nFirstId = firstId;
    m_pPendingOrder->m_nId = id;
    m_pPendingOrder->m_nFirstId = firstId;
    // Read and cleared together, so a confirmation counts for this pass only, even if the method
    // returns early.
    const bool confirmed = o.m_bConfirmedRepeat != 0;
    o.m_bConfirmedRepeat = 0;
    int32_t key = -1;
    switch (o.m_nCarrierClass) {
        case 2: {
            // 2.
            auto* a = dynamic_cast<CAccountant*>(CurrentAccountant());
            if (!a) return;
            if (!confirmed) {
                int already = 0;
                const int accepted = a->AcceptOrder(&issued, &already);
                // The repeat is tested before the refusal, so an order the accountant already has
                // brings up the warning whatever AcceptOrder returned.
                if (already) return ShowRepeatWarning();
                if (accepted == 0) {
                    SayRefusal(0, 0);
                    m_anSelection[2] = m_anSelection[4] = -1;
                    m_nAccountantGauge = 0;
                    return;
                }
            }
            // An accepted order shows the accountant's week as fully booked, whatever the order
            // is.
            m_nAccountantGauge = GetWorkloadGauge(kWeekWorkingTime);
            break;
        }
        case 3: {
            // 3.
            CGangMember* lawyer = CurrentLawyer();
            if (!lawyer) return;
            if (!confirmed) {
                const int equal = HasEqual(LawyerOrderKeys(lawyer), issued,
                                           [&](int32_t k) { return FindLawyerOrder(lawyer, k); });
                // A repeat is added before the question is asked. Its key is kept so that a yes
                // can go on to the check and a no can remove it.
                key = AddLawyerOrder(lawyer, issued);
                if (equal) {
                    o.m_nQueuedKey = key;
                    return ShowRepeatWarning();
                }
            } else {
                key = o.m_nQueuedKey;
            }
            // A negative result is a refusal code, and anything else is the working time for the
            // gauge. The refused order is removed again so that the queue stays as it was.
            const int32_t r = CheckLawyerOrders(lawyer);
            if (r < 0) {
                RemoveLawyerOrder(lawyer, key);
                SayRefusal(r, lawyer->GetSex());
                return;
            }
            m_nLawyerGauge = GetWorkloadGauge(static_cast<uint32_t>(r));
            // Returns before any of the dialog is refreshed, since the game is over.
            if (issued.m_Type == 39) return EndGameGoingStraight();
            m_anSelection[2] = m_anSelection[4] = -1;
            break;
        }
        case 1: {
            // 4.
            CLieutenant* l = Lieutenant(*this);
            if (!l) return;
            if (!confirmed) {
                const int equal =
                    HasEqual(TeamOrderKeys(l), issued, [&](int32_t k) { return l->FindOrder(k); });
                key = l->AddOrder(issued, dynamic_cast<CGangMember*>(o.m_pChosenMember));
                // The warning is for local games only; in a network game a lieutenant's repeat
                // goes straight on to scheduling. The schedule result is ignored here because the
                // confirmed pass computes it again.
                if (equal && !Networked()) {
                    l->ScheduleOrders();
                    o.m_nQueuedKey = key;
                    return ShowRepeatWarning();
                }
            } else {
                key = o.m_nQueuedKey;
            }
            if (o.m_nChoice == 21) {
                CGangLeader* gang = l->m_pBoss;
                // Moves one bomb from the gang when the lieutenant has none to spare. With 2 in
                // his stock, 2 bombing orders and 5 in the gang's, he ends with 3 and the gang
                // with 4. This comes before ScheduleOrders, so the check sees the new stock.
                if (gang && SpareBombs(l) <= 0 && gang->m_Stock[kBombs] > 0 && l->m_Stock[kBombs] < kMostBombs) {
                    --gang->m_Stock[kBombs];
                    ++l->m_Stock[kBombs];
                }
            }
            int32_t r = l->ScheduleOrders();
            if (r < 0) {
                COrder* queued = l->FindOrder(key);
                if (queued && (r == -1 || r == -2) && IsAreaOrderType(queued->m_Type)) {
                    // The refusal spoken below is the one FitOrderArea returns, not the first. The
                    // order is still removed; only the smaller selection survives on the map.
                    r = l->FitOrderArea(*queued);
                    // The smaller area is what a second OK issues.
                    if (queued->m_Area.GetWidth() == o.m_BlockGrid.GetWidth()) {
                        o.m_SelectionGrid = o.BlocksToInteriors(queued->m_Area);
                        // Blocks turned back into tiles can cover places that were never on offer,
                        // so the candidate mask trims them.
                        o.m_SelectionGrid &= o.m_CandidateMask;
                    } else if (queued->m_Area.GetWidth() == o.m_SelectionGrid.GetWidth()) {
                        o.m_SelectionGrid = queued->m_Area;
                    }
                    VisitMarkedTiles(o.m_SelectionGrid);
                    ShowOrderSelection(0);
                }
                l->RemoveOrder(key);
                SayRefusal(r, l->GetSex());
                return;
            }
            m_anSelection[2] = m_anSelection[4] = -1;
            // The claimed tiles leave the target set, so the same places are not offered for
            // another order of this kind.
            if (const int set = ClaimedSet(o.m_nChoice); set >= 0) o.Grid(set).Subtract(o.m_SelectionGrid);
            if (o.m_nChoice == 2) {
                int x = 0, y = 0;
                if (o.m_SelectionGrid.Centroid(&x, &y)) UpdateSetUpGrids(x, y, false);
            }
            if (m_nLeftSlot >= 0 && m_nLeftSlot < 8) m_Roster[m_nLeftSlot].m_nWeekGauge = GetWorkloadGauge(static_cast<uint32_t>(r));
            break;
        }
        default: return;
    }
    // 5.
    HOST_LOG("orders", Debug, "order queued: %s, type %d, key %d", GetOrderChoiceName(o.m_nChoice), issued.m_Type, key);
    // The team's whole queue after the issue, oldest first, for the debug log's readers.
    if (o.m_nCarrierClass == 1 && host::logEnabled("orders", host::LogLevel::Debug))
        if (CLieutenant* l = Lieutenant(*this); l) {
            int n = 0;
            ForEachTeamOrder(l, [&](COrder& q) {
                char name[64];
                OrderDisplayName(name, sizeof name, q.m_Type);
                HOST_LOG("orders", Debug, "queued order %d: %s (type %d), at %d %d, %d area cells, id %u, %d people", n++,
                         name, q.m_Type, q.m_TargetPos.m_X, q.m_TargetPos.m_Y, q.m_Area.CountSet(), q.m_nId, q.m_ParamB);
            });
        }
    // The accountant's accepted path has cleared no selection so far; the other two carriers have
    // already reset entries 2 and 4.
    m_anSelection[4] = -1;
    if (o.m_bShowsCard) {
        LeaveOrderSelectionModes();
        ShowBusinessTypeList(0);
        ShowFrontChooser(0);
        m_TargetPicker.ClearFilter();
        HideRecruitKinds(*this);
        HideOrderAmount();
        o.m_bOptionBox = 0;
        // The accountant's orders have no key here, so the card is asked for key -1.
        ShowQueuedOrder(key, nullptr);
    } else {
        SpendEventRecord();
    }
    RecountQueuedOrders();
}

// Counts afresh from the queues instead of adjusting totals, so it can follow any change. Slots 0
// to 7 are the teams, 8 the accountant and 9 the lawyer; an empty place counts as 0. Teams with 3
// and 1 orders and a lawyer with 2 make 6.
void CGameScreen::RecountQueuedOrders() {
    m_nQueuedTotal = 0;
    for (int slot = 0; slot < 8; ++slot) {
        auto* l = dynamic_cast<CLieutenant*>(m_Roster[slot].m_pLieutenant);
        m_anQueuedOrders[slot] = l ? static_cast<int32_t>(TeamOrderKeys(l).size()) : 0;
    }
    CGangMember* a = CurrentAccountant();
    m_anQueuedOrders[8] = a ? a->m_Tasks.GetCount() : 0;
    CGangMember* lawyer = CurrentLawyer();
    m_anQueuedOrders[9] = lawyer ? static_cast<int32_t>(LawyerOrderKeys(lawyer).size()) : 0;
    for (int32_t n : m_anQueuedOrders) m_nQueuedTotal += n;
    m_bOrderSummaryButton = m_nQueuedTotal == 0 ? 2 : 0;
}

// The repeat warning -----------------------------------------------------------------------------

void CGameScreen::ShowRepeatWarning() {
    // An index already held means the warning is up, so a second one is not opened.
    if (m_nRepeatBox >= 0) return;
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, 0, 0, 200, 100, -1);
    if (index < 0) return;
    m_nRepeatBox = index;
    CWindow* box = GetWindowAt(index);
    box->CentreOnScreen();
    static_cast<CMessageBox*>(box)->SetModalMessage(
        "You've already got someone doing that this week boss. Sure you wanna do it again?", nullptr, 4, this);
}

void CGameScreen::ConfirmRepeatOrder() {
    // Must be set before IssueOrder runs, which reads the flag to skip adding the order again.
    m_OrderOverlay.m_bConfirmedRepeat = 1;
    // The other machines queued and checked the order when it first came round; posting it
    // again would queue it twice there.
    if (Networked()) return IssueOrder();
    SubmitOrder();
}

// The repeat is already queued under m_nQueuedKey, so turning it down means a real cancel, which a
// network game posts as a command.
void CGameScreen::RejectRepeatOrder() { RequestCancelOrder(); }

// Cancelling -------------------------------------------------------------------------------------

void CGameScreen::RequestCancelOrder() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!Networked()) return CancelOrder();
    CMapObject* carrier = o.m_nCarrierClass == 1   ? static_cast<CMapObject*>(OrderLieutenant())
                          : o.m_nCarrierClass == 2 ? static_cast<CMapObject*>(CurrentAccountant())
                                                   : static_cast<CMapObject*>(CurrentLawyer());
    std::vector<uint8_t> r = MakeCancelOrderCommand(o.m_nCarrierClass, carrier, o.m_nQueuedKey);
    PostGameCommand(kCommandCancelOrder, r.data(), static_cast<uint32_t>(r.size()), &CGameScreen::CancelOrder);
}

void CGameScreen::CancelOrder() {
    COrderTargetOverlay& o = m_OrderOverlay;
    const int32_t key = o.m_nQueuedKey;
    // Stays 0 when the carrier is missing, which the gauge code below treats as a week without
    // work.
    int32_t r = 0;
    switch (o.m_nCarrierClass) {
        case 2:
            // Clears the accountant's whole task list, not just one order.
            if (auto* a = dynamic_cast<CAccountant*>(CurrentAccountant())) a->DropAllTasks();
            m_nAccountantGauge = 0;
            break;
        case 3:
            if (CGangMember* lawyer = CurrentLawyer()) {
                RemoveLawyerOrder(lawyer, key);
                r = CheckLawyerOrders(lawyer);
            }
            break;
        case 1: {
            CLieutenant* l = Lieutenant(*this);
            if (!l) break;
            const int found = l->RemoveOrder(key);
            r = l->ScheduleOrders();
            // The schedule is renewed either way, but bombs and target tiles go back only if an
            // order was really removed. A second cancel of the same key therefore returns nothing
            // twice.
            if (!found) break;
            CGangLeader* gang = l->m_pBoss;
            // Mirrors the loan made on issue. With 3 bombs in stock and 2 bombing orders left, one
            // is spare and goes back to the gang.
            if (o.m_nChoice == 21 && gang && SpareBombs(l) >= 1 && gang->m_Stock[kBombs] < kMostBombs) {
                --l->m_Stock[kBombs];
                ++gang->m_Stock[kBombs];
            }
            // Gives back the tiles of the current selection, so the selection must still be that
            // of the cancelled order.
            if (const int set = ClaimedSet(o.m_nChoice); set >= 0) o.Grid(set).Union(o.m_SelectionGrid);
            if (o.m_nChoice == 2) {
                int x = 0, y = 0;
                if (o.m_SelectionGrid.Centroid(&x, &y)) UpdateSetUpGrids(x, y, true);
            }
            break;
        }
        default: break;
    }
    if (o.m_nCarrierClass == 1 || o.m_nCarrierClass == 3) {
        if (r < 0) {
            SayRefusal(r, 0);
        } else if (o.m_nCarrierClass == 3) {
            m_nLawyerGauge = GetWorkloadGauge(static_cast<uint32_t>(r));
        } else if (m_nLeftSlot >= 0 && m_nLeftSlot < 8) {
            m_Roster[m_nLeftSlot].m_nWeekGauge = GetWorkloadGauge(static_cast<uint32_t>(r));
        }
    }
    RecountQueuedOrders();
}

// Refitting --------------------------------------------------------------------------------------

void CGameScreen::RefitTeamOrders(CLieutenant* l, int32_t speak) {
    // Drops orders until ScheduleOrders accepts the rest. Each round either ends the loop or
    // shortens the queue, so it cannot run forever.
    if (!l) return;
    bool spoken = false;
    for (;;) {
        const int32_t r = l->ScheduleOrders();
        if (r >= 0) break;
        const std::vector<int32_t> keys = TeamOrderKeys(l);
        if (keys.empty()) break;
        bool dropped = false;
        if (r == -4) {
            // Code -4 is answered by removing the orders whose member is missing or no longer in
            // the team. The keys are a copy, so removal does not disturb the loop.
            for (int32_t k : keys) {
                CGangMember* m = TeamOrderMember(l, k);
                if (!m || IsTeamHood(l, m)) continue;
                // Targets are returned first, while the order can still be looked up by its key.
                if (COrder* q = l->FindOrder(k)) ReturnOrderTargets(q);
                l->RemoveOrder(k);
                dropped = true;
            }
        } else {
            if (speak && !spoken) SayRefusal(r, l->GetSex());
            spoken = true;
            // The highest key counts as the newest order. With keys 4, 7 and 9 queued, 9 goes
            // first, then 7 if the week is still refused.
            const int32_t newest = *std::max_element(keys.begin(), keys.end());
            if (COrder* q = l->FindOrder(newest)) ReturnOrderTargets(q);
            dropped = l->RemoveOrder(newest) != 0;
        }
        // A refusal that no dropped order answers ends the refit rather than looping.
        if (!dropped) break;
    }
    if (speak && m_OrderOverlay.m_bShowsCard && !m_OrderOverlay.m_bFullCard) ShowQueuedOrder(-1, nullptr);
}

void CGameScreen::RefitLawyerOrders(CGangMember* lawyer, int32_t speak) {
    if (!lawyer) return;
    bool first = true;
    // Works like the team refit but returns no targets. The check runs again after each removal,
    // and only the first refusal is spoken.
    for (int32_t r = CheckLawyerOrders(lawyer); r < 0; r = CheckLawyerOrders(lawyer)) {
        const std::vector<int32_t> keys = LawyerOrderKeys(lawyer);
        if (keys.empty()) break;
        if (speak && first) SayRefusal(r, lawyer->GetSex());
        first = false;
        if (!RemoveLawyerOrder(lawyer, *std::max_element(keys.begin(), keys.end()))) break;
    }
    if (speak && m_OrderOverlay.m_bShowsCard && !m_OrderOverlay.m_bFullCard) ShowQueuedOrder(-1, nullptr);
}

void CGameScreen::RefitAccountantOrders(CGangMember*, int32_t) {}

void CGameScreen::UpdateTeamGauge(CLieutenant* l) {
    for (int slot = 0; slot < 8; ++slot)
        if (m_Roster[slot].m_pLieutenant == l && l) {
            // The test for a null lieutenant keeps empty roster slots from matching. The queue
            // counts are renewed even if no slot holds him.
            m_Roster[slot].m_nWeekGauge = GetWorkloadGauge(TeamTimeOf(l));
        }
    RecountQueuedOrders();
}
