// The lawyer's orders: queued with keys, costed as a whole against the week's effort and the
// gang's cash, election and standing, turned into tasks at the week's start, and taken one
// after another.
#include <cstdint>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/plot.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

namespace {

constexpr uint32_t kDone = 1u << 0;
constexpr uint32_t kMessages = 1u << 1;
constexpr uint32_t kReport = 1u << 5;
constexpr uint32_t kStanding = 1u << 9;
constexpr int32_t kWeekEffort = 12000;

int32_t BaseEffort(int type) {
    // A type outside the table, or no city, costs 0 instead of reading past m_CrimeKinds.
    return g_pCity && type >= 0 && type < kCrimeKindCount ? g_pCity->m_CrimeKinds[type].m_nBaseEffort : 0;
}

// Both flags are needed. AddOrder sets only kReport, so whether an order is announced rests on the
// caller's kMessages.
bool Reported(const COrder& o) { return (o.m_Flags & kReport) && (o.m_Flags & kMessages); }

CMessageLog* LogOf(int gang) {
    return g_pCity && gang >= 0 && gang <= 3 ? g_pCity->m_MessageLogs[gang] : nullptr;
}

}  // namespace

int CLawyer::AddOrder(const COrder& order, int* pAlreadyQueued) {
    // The search stops at the first equal order. The answer only informs the caller: the order is
    // queued below either way.
    if (pAlreadyQueued) {
        *pAlreadyQueued = 0;
        for (CLawyerOrder* o : m_Orders)
            if ((*pAlreadyQueued = o->m_Order == order)) break;
    }
    auto* record = new CLawyerOrder;
    record->m_Key = m_NextOrderKey++;
    COrder copy = order;
    copy.m_Flags |= kReport;
    record->m_Order = copy;
    m_Orders.AddUnique(record);
    return record->m_Key;
}

int CLawyer::RemoveOrder(int key) {
    for (CLawyerOrder* o : m_Orders)
        if (o->m_Key == key) {
            // The record is deleted under the loop, so the method must return at once and not step
            // on from it.
            m_Orders.Remove(o);
            delete o;
            return 1;
        }
    return 0;
}

// The pointer leads into the queued record itself. It dangles once RemoveOrder or ExecuteOrders
// deletes that record, so look it up again by key instead of keeping it.
COrder* CLawyer::FindOrder(int key) {
    for (CLawyerOrder* o : m_Orders)
        if (o->m_Key == key) return &o->m_Order;
    return nullptr;
}

// Gives the summed effort, or a negative code at the first order that cannot be taken.
// m_CommittedEffort changes only on success, so a refused set leaves the earlier figure standing.
int CLawyer::CheckOrdersCost() {
    CGangLeader* gang = m_pBoss;
    const CElection* election = g_pCity ? &g_pCity->m_Election : nullptr;
    int32_t total = 0;
    for (CLawyerOrder* record : m_Orders) {
        const COrder& o = record->m_Order;
        total += BaseEffort(o.m_Type);
        if (o.m_Type < 38 || o.m_Type > 43) return -1;
        switch (o.m_Type) {
            case 39: {
                const int r = CheckDeclaration();
                if (r < 0) return r;
                break;
            }
            case 40: {
                const int week = election ? election->m_Week : 0;
                if (week == 0) return -9;
                // A gang already in the election passes here, before the limits on week, territory
                // and cash that hold for a new candidate.
                if (gang && election->FindGangSlot(gang)) break;
                if (week > 4) return -1;
                if (!gang || gang->m_Territory.CountSet() < GameConstant(121)) return -8;
                // A divisor of 0 makes the campaign free instead of dividing by zero. With a
                // territory value of 50000 and a divisor of 10 the gang must hold 5000.
                const int32_t divisor = GameConstant(122);
                const int32_t cost = divisor > 0 ? gang->GetTerritoryValue() / divisor : 0;
                if (cost > gang->m_Cash) return -7;
                break;
            }
            case 41:
                // For this type the sum to hold against the gang's cash is carried in m_nSeenBy.
                if (!gang || gang->m_Cash < o.m_nSeenBy) return -7;
                break;
            default: break;
        }
    }
    // Compared unsigned, a negative total turns into a huge one and is refused too. Exactly 12000
    // still passes.
    if (static_cast<uint32_t>(total) > static_cast<uint32_t>(kWeekEffort)) return -1;
    m_CommittedEffort = total;
    return total;
}

// Gives 1 when the gang may declare, else -7 or -11. It serves both the costing of a new order
// and, through LawyerStandingFails, the check whether an earlier declaration holds.
int CLawyer::CheckDeclaration() {
    if (m_dwMemberFlags.m_bHeld) return -7;
    CGangLeader* gang = m_pBoss;
    if (!gang) return -7;
    // Assets of 250000 are enough. A gang whose count of straight weeks already runs is not held
    // to that sum.
    if (gang->GetAssets() <= 249999 && gang->m_nStraightWeeks == 0) return -7;
    const int g = GetGang();
    if (CPoliceChief* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr)
        for (int more = chief->m_CrimeEvents.First(); more; more = chief->m_CrimeEvents.Next()) {
            const CCrimeEvent* e = chief->m_CrimeEvents.GetCurrent();
            const int st = e ? e->GetStatus() : 0;
            // Both ends count: a crime event from Solved up to Verdict with a perpetrator of this
            // gang bars the declaration.
            if (e && e->HasPerpetratorOfGang(g) && st >= Solved && st <= Verdict) return -11;
        }
    for (CMapTile* t : gang->m_Premises)
        if (auto* plot = PlotOf(t); plot && plot->RecordKey() != 10) return -11;
    return 1;
}

int CLawyer::ExecuteOrders() {
    // The last go-straight or resume order, and the last campaign or withdrawal, stand.
    bool straightSeen = false, campaignSeen = false;
    // Doubles are gathered first and deleted afterwards, because the walk still needs each node's
    // m_Prev.
    std::vector<CLawyerOrder*> drop;
    // Walking from the tail meets the latest order first. With 39, 40, 42 queued, 42 is seen
    // first, 40 stays as the only one of its pair, and 39 is dropped.
    for (auto* n = m_Orders.m_Tail; n; n = n->m_Prev) {
        CLawyerOrder* o = n->m_Element;
        const int type = o ? o->m_Order.m_Type : -1;
        bool* seen = type == 39 || type == 42 ? &straightSeen : type == 40 || type == 43 ? &campaignSeen : nullptr;
        if (!seen) continue;
        if (*seen) drop.push_back(o);
        *seen = true;
    }
    for (CLawyerOrder* o : drop) {
        m_Orders.Remove(o);
        delete o;
    }
    // The loop below takes records out of m_Orders, so it runs over a copy of the pointers.
    std::vector<CLawyerOrder*> given;
    for (CLawyerOrder* o : m_Orders) given.push_back(o);
    for (CLawyerOrder* o : given) {
        GiveOrder(o->m_Order);
        // A standing order keeps its record and is given again the next time the orders are
        // executed.
        if (o->m_Order.m_Flags & kStanding) continue;
        m_Orders.Remove(o);
        delete o;
    }
    return 1;
}

int CLawyer::GiveOrder(const COrder& order) {
    // Work on a copy: the target and effort filled in below must not flow back into a standing
    // order's record.
    COrder o = order;
    switch (o.m_Type) {
        case 0:
        case 39:
        case 40:
        case 43: break;
        case 13:
            if (m_pBoss) o.m_TargetPos = m_pBoss->m_BasePos2;
            break;
        case 16:
            if (m_pBoss) o.m_TargetPos = m_pBoss->m_BasePos;
            break;
        case 38:
        // The base effort travels with the task in m_nParamA. For type 41, StepBribeOfficial
        // counts it down as the time the bribe takes.
        case 41: o.m_nParamA = static_cast<uint16_t>(BaseEffort(o.m_Type)); break;
        case 42: break;
        default: return 0;
    }
    auto* task = new CTask;
    task->SetOrder(o);
    m_Tasks.PushBack(task);
    if (o.m_Type == 42) {
        // Taking up crime again is at once: whatever he is doing ends.
        if (m_pTask) m_pTask->m_Order.m_Flags |= kDone;
        // The count falls to 0 as soon as the order is given, without waiting for the new task,
        // which was put at the back of the queue.
        if (m_pBoss) m_pBoss->m_nStraightWeeks = 0;
        if (g_pLastWeekReport) g_pLastWeekReport->AddGangEvent(18, GetGang());
        NextTask();
    }
    return 1;
}

// Closes the current task, if any, and takes the next. With an empty queue m_pTask ends up null,
// which Tick answers by sending him home.
void CLawyer::NextTask() {
    const int gang = GetGang();
    if (m_pTask) {
        COrder& o = m_pTask->m_Order;
        if (Reported(o) && gang != 15 && o.IsComplete())
            if (CMessageLog* log = LogOf(gang)) log->AddOrderCompletedMessage(this, o.m_Type);
        // The finished task is handed to m_DoneTasks, not deleted, so its order can still be read
        // there.
        m_DoneTasks.PushBack(m_pTask);
        m_pTask = nullptr;
    }
    m_pTask = m_Tasks.PopFront();
    if (m_pTask && Reported(m_pTask->m_Order) && gang != 15)
        if (CMessageLog* log = LogOf(gang)) log->AddOrderStartingMessage(this, m_pTask->m_Order.m_Type);
    UpdateAnimation();
}
