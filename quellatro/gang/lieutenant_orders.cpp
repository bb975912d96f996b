// The team's orders: adding, finding and removing them, the members' reports, and the
// week's result of each scheduled order for the gang.
#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/lieutenant.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "orders/order_ids.h"

namespace {

// Takes the low byte of the kind's m_nMinTeam, and 0 without a city or for a type outside the
// table. PlanTeam gives up on an order that still has 0 people.
int DefaultPeople(int type) {
    return g_pCity && type >= 0 && type < kCrimeKindCount ? (g_pCity->m_CrimeKinds[type].m_nMinTeam & 0xFF) : 0;
}

/// Inside every block of 5 x 5 tiles, a set inner tile that is entered through another tile
/// is no place of the area: only its entrance is.
void TrimArea(CBitGrid& area) {
    // Works only on the tile grid of the whole map: 200 x 160 tiles are 40 x 32 blocks. A grid of
    // another size is left as it is.
    if (area.GetWidth() != 200 || area.GetHeight() != 160 || area.IsEmpty()) return;
    for (int by = 0; by < 160; by += 5)
        for (int bx = 0; bx < 200; bx += 5)
            for (int y = by + 1; y <= by + 3; ++y)
                for (int x = bx + 1; x <= bx + 3; ++x) {
                    // Only the inner 3 x 3 tiles are tested. In the block that starts at (10, 5)
                    // these are x 11 to 13 and y 6 to 8; the tiles on the block's rim keep their
                    // bits.
                    if (!area.TestBit(x, y)) continue;
                    int ex = x, ey = y;
                    GetEntrancePosition(ex, ey);
                    if (ex != x || ey != y) area.ClearBit(x, y);
                }
}

}  // namespace

// Stores a copy of the order in a new record that m_Orders owns and returns the key that FindOrder
// and RemoveOrder take, or -1 when the list refuses it. An equal order is reported through
// pAlreadyQueued but is still added, so the caller decides what to do about a duplicate.
int32_t CLieutenant::AddOrder(const COrder& order, CGangMember* leader, int* pAlreadyQueued) {
    if (pAlreadyQueued) {
        *pAlreadyQueued = 0;
        for (CTeamOrder* o : m_Orders)
            if (o->m_Order == order) {
                *pAlreadyQueued = 1;
                break;
            }
    }
    auto* t = new CTeamOrder;
    t->m_Order = order;
    t->m_Order.m_Flags |= ORDER_TEAM;
    t->m_Key = g_TeamOrderKeyCounter++;
    if (t->m_Order.m_ParamB == 0) t->m_Order.m_ParamB = static_cast<uint8_t>(DefaultPeople(t->m_Order.m_Type));
    t->m_pLeader = leader;
    TrimArea(t->m_Order.m_Area);
    if (!m_Orders.AddUnique(t)) {
        delete t;
        return -1;
    }
    return t->m_Key;
}

CTeamOrder* CLieutenant::FindTeamOrder(int32_t key) {
    for (CTeamOrder* o : m_Orders)
        if (o->m_Key == key) return o;
    return nullptr;
}

COrder* CLieutenant::FindOrder(int32_t key) {
    CTeamOrder* o = FindTeamOrder(key);
    return o ? &o->m_Order : nullptr;
}

// Looks in m_Orders only. The planner's copies in m_Scheduled are records of their own and stay
// booked. A pointer got from FindOrder or FindTeamOrder for this key is dead afterwards.
int CLieutenant::RemoveOrder(int32_t key) {
    CTeamOrder* o = FindTeamOrder(key);
    if (!o) return 0;
    m_Orders.Remove(o);
    delete o;
    return 1;
}

void CLieutenant::OnOrderReport(const COrder& order, CGangMember* member) {
    CGangster* reporter = AsGangster(member);
    // The reporter's takings all count in m_ProtectionTakings, but the gang splits them: 300 from
    // a type 21 order goes to kRaidTotal, from type 7 or 18 to kProtectionTotal. They are zeroed
    // after booking so that his next report can't count them again.
    if (reporter && (order.m_Type == 7 || order.m_Type == 18 || order.m_Type == 21)) {
        m_ProtectionTakings += reporter->m_WeekTakings;
        if (m_pBoss) {
            m_pBoss->m_nTakings += reporter->m_WeekTakings;
            m_pBoss->m_GroupWords[order.m_Type == 21 ? CGangLeader::kRaidTotal : CGangLeader::kProtectionTotal] +=
                reporter->m_WeekTakings;
        }
        reporter->m_WeekTakings = 0;
    }
    // Must come before the search below: the repair may delete scheduled orders and replace the
    // timetable array, so pointers taken earlier would dangle.
    RepairTimetable();
    CTeamOrder* scheduled = nullptr;
    for (CTeamOrder* o : m_Scheduled)
        if (o->m_Order.m_nFirstId == order.m_nFirstId) {
            scheduled = o;
            break;
        }
    // Taken over even from orders without ORDER_TEAM, ahead of the return below. For types 6 and 9
    // the week's settlement compares this value with the gang's cash.
    if (scheduled) scheduled->m_Order.m_nSeenBy = order.m_nSeenBy;
    if (!(order.m_Flags & ORDER_TEAM)) return;
    auto isReporterParty = [&](CGangMember* m) {
        if (!m) return false;
        if (m == member) return true;
        auto* h = AsHood(m);
        return h && reporter && h->m_pCrewLeader == reporter;
    };
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        // A gathering report moves only the reporter's party to gathered, or back to free if it
        // was set aside. The slots stay booked, because the order itself has yet to go out.
        if (order.m_Flags & ORDER_GATHERING) {
            if (isReporterParty(e.m_pMember)) e.m_State = (order.m_Flags & ORDER_SET_ASIDE) ? 0 : 2;
            continue;
        }
        // Clears the reported order from the whole timetable, which is what moves the team on.
        // With A in slots 0 to 3 and B in 4 to 7, B becomes the first booked slot, and
        // DispatchOrders takes that one next.
        for (CTeamOrder*& slot : e.m_pSlots)
            if (slot && slot->m_Order.m_nFirstId == order.m_nFirstId) slot = nullptr;
        if (e.m_pCurrent && e.m_pCurrent->m_Order.m_nFirstId == order.m_nFirstId) e.m_pCurrent = nullptr;
        if (isReporterParty(e.m_pMember)) e.m_State = 0;
    }
    if (!(order.m_Flags & ORDER_GATHERING) && scheduled) {
        scheduled->m_Order = order;
        scheduled->m_State = 1;
    }
    m_bReplan = 1;
}

void CLieutenant::SettleWeekOrders() {
    for (CGangster* g : m_SubLeaders)
        if (g) g->SettleWeekOrders();
    CGangster::SettleWeekOrders();
    if (!m_pBoss) return;
    CGangLeader* gang = m_pBoss;
    auto report = [this, gang](COrder& o, int code) { gang->ReportOrderEvent(&o, code, this, nullptr); };
    for (CTeamOrder* t : m_Scheduled) {
        COrder& o = t->m_Order;
        // An order set aside gets code 8 and nothing else, whether or not it was started.
        if (o.m_Flags & ORDER_SET_ASIDE) {
            report(o, 8);
            continue;
        }
        if (!t->m_bStarted) {
            // A lost member (4) outranks a captured one (7) as the reason an order never went out;
            // 2 is left when neither happened. Type 0 is passed over silently.
            if (o.m_Type != 0) report(o, m_bTeamChanged ? 4 : m_bMemberCaptured ? 7 : 2);
            continue;
        }
        if (!t->m_State) continue;
        const int p = o.GetStage();
        auto* plot = PlotOf(g_pCity ? g_pCity->GetTile(o.m_TargetPos.m_X, o.m_TargetPos.m_Y) : nullptr);
        const bool building = plot && plot->GetKind() >= 1 && plot->GetKind() <= 10;
        const bool progressed = (o.m_Flags & ORDER_FOUR_STAGES) ? p == 4 : p == 3;
        switch (o.m_Type) {
            case 0:
                if ((o.m_Flags & ORDER_DONE) && !(o.m_Flags & ORDER_WAITING_FOR_HOODS)) report(o, 1);
                break;
            case 1: case 13: case 14: report(o, 1); break;
            case 2:
                if (p == 2) SettleRun(o);
                report(o, p == 2 ? 1 : 0);
                break;
            // The chain decides the order of events: SettleBuying runs only at stage 4 and when
            // the cash covers m_nSeenBy. With 400 in cash against 500 it isn't called and code 0
            // is reported.
            case 6: report(o, p == 4 && gang->m_Cash >= o.m_nSeenBy && SettleBuying(o) ? 1 : 0); break;
            case 7:
                if (!IsAlive()) report(o, 0);
                else SettleCollectProtection(o);
                break;
            case 8:
                if (p == 3) SettleDonation(o);
                report(o, p == 3 ? 1 : 0);
                break;
            case 9: report(o, p == 2 && gang->m_Cash >= o.m_nSeenBy && SettleSetUp(o) ? 1 : 0); break;
            case 12: case 17: case 23: report(o, p == 4 ? 1 : 0); break;
            case 15: {
                // The wanted kind is the recruit field the order dialog fills in; the amount
                // counts the recruits of an area search.
                int found = 0;
                for (CGangMember* c : gang->m_Candidates)
                    if (c && (o.m_pTarget ? c == o.m_pTarget : c->m_Kind == o.m_ParamC)) found = 1;
                if (found) SettleRecruiting(o);
                report(o, found);
                break;
            }
            case 18: SettleExtorting(o); break;
            case 19:
                if (!o.m_pTarget) {
                    SettleIntimidating(o);
                } else {
                    if (p == 4) SettleIntimidating(o);
                    report(o, p == 4 ? 1 : 0);
                }
                break;
            case 20:
                SettleKidnapping(o);
                report(o, p == 7 ? 1 : 0);
                break;
            case 21:
                if (p == 4 && IsAlive()) SettleRaiding(o);
                report(o, p == 4 && IsAlive() ? 1 : 0);
                break;
            case 24:
                SettleAssaulting(o);
                // A citizen is beaten at his workplace in one step less than a member in the street.
                report(o, p == 5 || o.IsComplete() ? 1 : 0);
                break;
            case 25: report(o, building && (plot->GetLevel() == 3 || progressed) ? 1 : 0); break;
            // Here and in cases 27 and 28 building is tested first, since plot may be null. Either
            // the plot's level or the stage reached is enough: stage 3 of an order without
            // ORDER_FOUR_STAGES reports 1 whatever the level.
            case 26: {
                SettleKilling(o);
                CEntity* target = dynamic_cast<CEntity*>(o.m_pTarget);
                report(o, !target || target->GetStatus() != kAlive ? 1 : 0);
                break;
            }
            case 27: report(o, building && (plot->GetLevel() != 0 || progressed) ? 1 : 0); break;
            case 28: report(o, building && (plot->GetLevel() == 2 || progressed) ? 1 : 0); break;
            case 31: report(o, p == 3 ? 1 : 0); break;
            default: break;
        }
    }
}
