// The accountant: tax saving and the ledger, its orders and how it carries them out on foot or
// by car, the week's reports, leaving its gang with or without its vehicle, its saved form.
#include "people/accountant.h"

#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "map/map_tile.h"
#include "people/car_journey.h"
#include "weekly/message_log.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "shell/sound_manager.h"

using namespace mapio;

namespace {

constexpr uint32_t kDone = 1u << 0;
constexpr uint32_t kIssued = 1u << 1;
constexpr uint32_t kReport = 1u << 5;

// Both flags are needed: AcceptOrder sets only kReport, so kIssued must already be on the order
// handed in, or NextTask writes no log message for it.
bool Reported(const COrder& o) { return (o.m_Flags & kReport) && (o.m_Flags & kIssued); }

// Null without a city or for a gang outside 0 to 3, so callers test the result before logging.
CMessageLog* LogOf(int gang) {
    return (g_pCity && gang >= 0 && gang <= 3) ? g_pCity->m_MessageLogs[gang] : nullptr;
}

}  // namespace

CAccountant::CAccountant() { m_Kind = 26; }

CAccountant::~CAccountant() {
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_DoneTasks.DeleteAll();
    m_dwLastOrderClock = 0;
}

// ---- the ledger ----

void CAccountant::ClearLedger() {
    for (int32_t& e : m_Ledger) e = 0;
    m_nLedgerWeek = 0;
}

// The saving is the tax times intelligence over 256: tax 1000 at intelligence 128 saves 500. The
// product is taken in 64 bits so that a large tax cannot overflow. A held accountant saves nothing
// and leaves the ledger as it was.
int32_t CAccountant::RecordTaxSaving(int32_t tax) {
    if (m_dwMemberFlags.m_bHeld) return 0;
    const int32_t saved = static_cast<int32_t>(static_cast<int64_t>(tax) * m_bIntelligence / 256);
    m_Ledger[m_nLedgerWeek & 15] = saved;
    if (m_pBoss) m_pBoss->m_nHiddenFunds += saved;
    return saved;
}

int CAccountant::HasLedgerEntries() const { return CountLedgerWeeks() > 0; }

// Only slots above zero count, so the result runs from 0 to 16, and a week that saved nothing is
// left out.
int CAccountant::CountLedgerWeeks() const {
    int n = 0;
    for (int32_t e : m_Ledger)
        if (e > 0) ++n;
    return n;
}

// ---- orders ----

int CAccountant::AcceptOrder(COrder* order, int* already) {
    if (!order) return 0;
    // The search covers the waiting tasks, not the one in m_pTask, and it only informs the caller:
    // an equal order is still queued below.
    if (already) {
        *already = 0;
        for (CTask* t = m_Tasks.m_pHead; t; t = t->m_pNext)
            if (t->m_Order == *order) *already = 1;
    }
    // This and the cases below write to the caller's own order, and the flag stays set even when
    // the type is then refused.
    order->m_Flags |= kReport;
    switch (order->m_Type) {
        case 0: break;
        case 13:
            if (m_pBoss) order->m_TargetPos = m_pBoss->m_BasePos2;
            break;
        case 16:
            if (m_pBoss) order->m_TargetPos = m_pBoss->m_BasePos;
            break;
        // The audit's length travels in m_nParamA, which stage 3 of RunAudit counts down to zero.
        case 36:
            if (g_pCity) order->m_nParamA = static_cast<uint16_t>(g_pCity->m_CrimeKinds[36].m_nBaseEffort);
            break;
        default: return 0;
    }
    auto* task = new CTask;
    task->SetOrder(*order);
    m_Tasks.PushBack(task);
    m_dwLastOrderClock = g_pCity ? g_pCity->m_GameClock : 0;
    return 1;
}

void CAccountant::DropAllTasks() {
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_DoneTasks.DeleteAll();
    m_dwLastOrderClock = 0;
}

// Retires the current task and starts the next waiting one; with an empty queue m_pTask ends up
// null, which Tick takes as idle. Finished tasks are kept in m_DoneTasks, not deleted, because
// NewWeek still has to report them. The completed message needs IsComplete, so a task can be
// retired without one.
void CAccountant::NextTask() {
    const int gang = GetGang();
    if (m_pTask) {
        COrder& o = m_pTask->m_Order;
        if (Reported(o) && gang != 15 && o.IsComplete())
            if (CMessageLog* log = LogOf(gang)) log->AddOrderCompletedMessage(this, o.m_Type);
        m_DoneTasks.PushBack(m_pTask);
        m_pTask = nullptr;
    }
    m_pTask = m_Tasks.PopFront();
    if (m_pTask && Reported(m_pTask->m_Order) && gang != 15)
        if (CMessageLog* log = LogOf(gang)) log->AddOrderStartingMessage(this, m_pTask->m_Order.m_Type);
    UpdateAnimation();
}

// ---- the tick ----

void CAccountant::Tick() {
    // While alive or burning, the accountant works through the steps of its task. An empty step
    // list means that the last stage has played out, and the order type picks the code that plans
    // the next. In any other state the base class has the whole tick.
    const uint32_t st = GetStatus();
    if (st != kAlive && st != kBurning) {
        CGangMember::Tick();
        return;
    }
    if (!m_pTask) {
        NextTask();
        // Idle away from home, it gives itself an order of type 16. The task goes straight into
        // m_pTask, past the queue and the starting message.
        if (!m_pTask && m_pBoss && !m_dwMemberFlags.m_bHeld && (m_Pos.m_X != m_HomeX || m_Pos.m_Y != m_HomeY)) {
            m_pTask = new CTask;
            COrder home;
            home.m_Type = 16;
            home.m_TargetPos = CMapPos(m_HomeX, m_HomeY, 48, 48);
            m_pTask->SetOrder(home);
            m_pTask->m_bPlanned = 0;
            UpdateAnimation();
        }
        return;
    }
    CAction* front = m_pTask->m_Steps.Front();
    if (!front) {
        switch (m_pTask->m_Order.m_Type) {
            case 0:
                // A target X of -1 drops the order outright: it skips m_DoneTasks, so NewWeek
                // never reports it.
                if (m_pTask->m_Order.m_TargetPos.m_X == -1) {
                    delete m_pTask;
                    m_pTask = nullptr;
                } else {
                    GoToStage(false);
                }
                break;
            case 13: GoToStage(false); break;
            case 16: GoToStage(true); break;
            case 36: RunAudit(); break;
            default: NextTask(); break;
        }
        return;
    }
    if (front->m_Kind == GOAL_VEHICLE) {
        Ride(front);
        return;
    }
    CGangMember::Tick();
}

// Runs only when the steps are used up. Stage 0 plans the journey; the next call, at stage 1,
// therefore means the steps are over and sets kDone; the call after that moves on to the next
// task.
void CAccountant::GoToStage(bool viewedMove) {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & kDone) {
        NextTask();
        return;
    }
    const int stage = o.GetStage();
    if (stage == 0) {
        // The target has to be changed before Travel plans the journey.
        if (viewedMove && m_dwMemberFlags.m_bViewed) o.m_TargetPos.RandomBuildingNear(25);
        o.SetStage(1);
        Travel();
    } else if (stage == 1) {
        o.m_Flags |= kDone;
    }
}

void CAccountant::Travel() { PlanJourney(*this, m_pVehicle); }

void CAccountant::DriveTo() { QueueCarRide(*this, m_pVehicle); }

void CAccountant::Ride(CAction* front) { TickCarRide(*this, m_pVehicle, front); }

void CAccountant::React(CEntity* source, uint8_t code) {
    if (source == this) return;
    if (code == 6) {
        // m_Phase belongs to the vehicle form of the step's data, so the kind is checked before it
        // is written. Code 6 ends here even when no ride is under way.
        if (CAction* front = FrontStep(); front && front->m_Kind == GOAL_VEHICLE) front->m_Data.m_Vehicle.m_Phase = 3;
        return;
    }
    CPerson::React(source, code);
}

// Stage 0 travels to the target's home, stage 1 walks to the entrance, stage 2 checks the tile and
// stage 3 counts the time down. A failure sets kDone with the stage still below 3, and ReportTask
// tells success from failure by that stage.
void CAccountant::RunAudit() {
    COrder& o = m_pTask->m_Order;
    const int stage = o.GetStage();
    if (o.m_Flags & kDone) {
        // An audit that reached stage 3 is not retired. Each time the steps run out another wait
        // is added, so the task stays current and NewWeek reports it as such.
        if (stage == 3) {
            m_pTask->m_Steps.PushFrontWait(1, 0);
            UpdateAnimation();
        } else {
            NextTask();
        }
        return;
    }
    const int gang = GetGang();
    switch (stage) {
        case 0: {
            CGangMember* target = AsGangMember(o.m_pTarget);
            if (!target || (target->m_Kind != 28 && target->m_Kind != 31)) {
                o.m_Flags |= kDone;
                return;
            }
            const CMapPos home(target->m_HomeX, target->m_HomeY, 48, 48);
            o.m_TargetPos = home;
            o.SetStage(1);
            // Only the journey uses the spot outside the site. The home position is put back after
            // Travel because stage 1 looks for the entrance from it.
            if (o.m_TargetPos.IsOnBuildingTile()) o.m_TargetPos.MoveOutsideSiteFor(gang);
            Travel();
            o.m_TargetPos = home;
            return;
        }
        case 1: {
            // Works on a copy, so a failed search leaves the order's target at the home.
            CMapPos entrance = o.m_TargetPos;
            if (!entrance.MoveToSiteEntrance(gang)) {
                o.m_Flags |= kDone;
                return;
            }
            o.m_TargetPos = entrance;
            m_pTask->m_Steps.PlanDirectWalk(m_Pos, entrance, (o.m_Flags & ORDER_RUN) ? 1 : 0, 1);
            UpdateAnimation();
            o.SetStage(2);
            return;
        }
        case 2: {
            CMapTile* t = g_pCity ? g_pCity->GetTile(o.m_TargetPos.m_X, o.m_TargetPos.m_Y) : nullptr;
            // A missing city or tile gives -1, which fails the test below like any unsuitable
            // kind.
            const int kind = t ? t->GetKind() : -1;
            if (kind != 2 && kind != 3 && kind != 9) {
                o.m_Flags |= kDone;
                return;
            }
            o.SetStage(3);
            m_pAudited = AsGangMember(o.m_pTarget);
            if (g_pCity && m_pBoss && m_pBoss == g_pCity->m_pPlayerGang && g_pSoundManager)
                g_pSoundManager->QueueSpeech(m_Pos.m_X * 96 + m_Pos.m_SubX, m_Pos.m_Y * 96 + m_Pos.m_SubY, 14, GetSex(),
                                             -1, 0, -1, 0);
            return;
        }
        case 3: {
            // Counted in a signed 32-bit value so that overshooting shows as negative before it
            // goes back into 16 bits. With 5 left and a tick step of 8 the result is -3, stored as
            // 0, and the audit is done in the same tick.
            int32_t left = o.m_nParamA;
            if (left >= 1) left -= g_pCity ? g_pCity->m_TickStep : 1;
            o.m_nParamA = static_cast<uint16_t>(left < 0 ? 0 : left);
            if (left < 1) o.m_Flags |= kDone;
            return;
        }
        default: return;
    }
}

void CAccountant::TickVehicle() {
    if (m_pVehicle) m_pVehicle->Tick();
}

// ---- the week ----

void CAccountant::Initialise() {
    m_pVehicle = nullptr;
    CGangMember::Initialise();
    // Any task present after the base call is dropped, so the first tick starts from the queue.
    delete m_pTask;
    m_pTask = nullptr;
}

// The current task is reported with 1 for an audit at stage 3 and 2 for anything else. Among
// finished tasks, types 0 and 13 give 1, an audit gives 1 or 0 by its stage, and type 16 is not
// reported.
void CAccountant::ReportTask(CTask* task, bool current) {
    if (!task || !m_pBoss) return;
    COrder& o = task->m_Order;
    const bool auditDone = o.m_Type == 36 && o.GetStage() == 3;
    if (current) {
        m_pBoss->ReportOrderEvent(&o, auditDone ? 1 : 2, this, nullptr);
        return;
    }
    if (o.m_Type == 0 || o.m_Type == 13) m_pBoss->ReportOrderEvent(&o, 1, this, nullptr);
    else if (o.m_Type == 36) m_pBoss->ReportOrderEvent(&o, auditDone ? 1 : 0, this, nullptr);
}

void CAccountant::NewWeek() {
    // The member's week deletes the current task; an audit that is still running is reported
    // first, or it would never be.
    CTask* current = m_pTask;
    // With the member cleared, the base call cannot reach the task; this method then owns it and
    // deletes it after the reports.
    m_pTask = nullptr;
    CGangMember::NewWeek();
    if (m_pBoss) {
        // The week wraps from 15 to 0, and the slot it enters is cleared, so an entry from 16
        // weeks ago does not count again.
        m_nLedgerWeek = static_cast<uint8_t>((m_nLedgerWeek + 1) & 15);
        m_dwLastOrderClock = 0;
        m_Ledger[m_nLedgerWeek] = 0;
        if (m_pVehicle) {
            m_pVehicle->ParkNear(m_pBoss->m_BasePos);
            m_pVehicle->ResetAtDestination();
            m_pVehicle->m_Passengers.Clear();
        }
        if (!m_dwMemberFlags.m_bHeld) {
            int32_t& funds = m_pBoss->m_nHiddenFunds;
            // Intelligence 10 and takings of 3100 take 1000 off the hidden funds; if only 600 are
            // there, they stop at 0.
            funds -= static_cast<int32_t>(static_cast<int64_t>(m_bIntelligence) * m_pBoss->m_nTakings / 31);
            if (funds < 0) funds = 0;
        }
        // The audited member is kept across weeks only while alive and still of kind 28 or 31.
        if (m_pAudited && !((m_pAudited->m_Kind == 28 || m_pAudited->m_Kind == 31) && m_pAudited->IsAlive()))
            m_pAudited = nullptr;
        for (CTask* t = m_DoneTasks.m_pHead; t; t = t->m_pNext) ReportTask(t, false);
        ReportTask(current, true);
    }
    delete current;
    // Orders still waiting do not carry over into the new week.
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_DoneTasks.DeleteAll();
    m_dwLastOrderClock = 0;
}

// ---- leaving ----

void CAccountant::GiveVehicleToGang() {
    // Needs m_pBoss, so it must run before the boss is cleared. AddUnique keeps a vehicle already
    // listed from being entered twice.
    if (m_pVehicle && m_pBoss) m_pBoss->m_Vehicles.AddUnique(m_pVehicle);
    m_pVehicle = nullptr;
}

void CAccountant::QueueVehicleForDeletion() {
    if (m_pVehicle && g_pCity) g_pCity->m_DeleteQueue.AddUnique(m_pVehicle);
    m_pVehicle = nullptr;
}

void CAccountant::Die() {
    const uint32_t st = GetStatus();
    // A second call does nothing, so the vehicle is handed over once.
    if (st != kAlive && st != kBurning) return;
    // Must come before GiveVehicleToGang, which clears m_pVehicle.
    if (m_pVehicle) m_pVehicle->m_Passengers.Remove(this);
    GiveVehicleToGang();
    CGangMember::Die();
}

void CAccountant::RemoveFromWorld() {
    GiveVehicleToGang();
    CGangMember::RemoveFromWorld();
}

int CAccountant::BeArrested(CPerson* custodian) {
    const int taken = CGangMember::BeArrested(custodian);
    // The vehicle is lost only if the arrest succeeds; otherwise the accountant keeps it.
    if (taken) QueueVehicleForDeletion();
    return taken ? 1 : 0;
}

int CAccountant::JoinPerson(CPerson* person) {
    const int r = CGangMember::JoinPerson(person);
    // Only a result of 1 costs the vehicle; other results pass through unchanged.
    if (r == 1) QueueVehicleForDeletion();
    return r;
}

void CAccountant::LeaveGang() {
    GiveVehicleToGang();
    AddHostility(GetGang(), 64);
    // The boss is remembered before the pointer is cleared, and the vehicle was handed over above
    // while it was still set.
    m_pFormerBoss = m_pBoss;
    m_pBoss = nullptr;
    if (g_pCity) g_pCity->m_HirePool.AddUnique(this);
    RemoveFromTile();
    if (m_dwMemberFlags.m_bHeld && g_pCity) g_pCity->OnGangMemberLost(this);
}

void CAccountant::ResolveReferences() {
    CGangMember::ResolveReferences();
    if (!m_pAudited) return;
    const uint32_t st = m_pAudited->GetStatus();
    // A deleted object is replaced by whatever the city now finds under the same id. Its status
    // and id are read here, so it must still be in memory.
    if (st == kDeleted) m_pAudited = g_pCity ? AsGangMember(g_pCity->FindObjectById(m_pAudited->m_Id)) : nullptr;
    else if (st != kAlive) m_pAudited = nullptr;
}

// ---- saved form ----

int CAccountant::Save(CBuffer& s) {
    int ok = CGangMember::Save(s);
    for (int32_t e : m_Ledger) ok &= PutI32(s, e);
    // A braced list is evaluated from left to right, so the fields are written in the order in
    // which Load reads them.
    ok &= AllInOrder({PutU8(s, m_nLedgerWeek), PutU32(s, m_dwLastOrderClock),
                      PutU8(s, static_cast<uint8_t>(m_bEvadesForAi)), m_DoneTasks.Save(s),
                      PutI32(s, m_pVehicle ? 1 : 0)});
    // The kind byte goes ahead of the vehicle's own data, since Load must know which class to
    // create.
    if (m_pVehicle) ok &= AllInOrder({PutU8(s, m_pVehicle->m_Kind), m_pVehicle->Save(s)});
    return ok;
}

int CAccountant::Load(CBuffer& s) {
    int ok = CGangMember::Load(s);
    for (int32_t& e : m_Ledger) ok &= GetI32(s, e);
    uint8_t week = 0, evades = 0;
    int32_t hasVehicle = 0;
    ok &= GetU8(s, week);
    // Masked so that a value from the file cannot index outside the 16 slots.
    m_nLedgerWeek = week & 15;
    ok &= GetU32(s, m_dwLastOrderClock);
    ok &= GetU8(s, evades);
    m_bEvadesForAi = evades;
    ok &= m_DoneTasks.Load(s);
    ok &= GetI32(s, hasVehicle);
    if (!ok || !hasVehicle) return ok;
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return 0;
    CVehicle* v = nullptr;
    if (kind == 12) v = new CTruck;
    else if (kind == 13) v = new CCar;
    else return 0;
    // Stored before loading, so the accountant holds the vehicle even if its data fails to load.
    m_pVehicle = v;
    return v->Load(s);
}

int CAccountant::SaveRefs(CBuffer& s) {
    int ok = AllInOrder({CGangMember::SaveRefs(s), m_DoneTasks.SaveRefs(s)});
    // The audited member is saved as a presence flag and an id, and LoadRefs looks the id up in
    // the city, so that member must be loaded by then.
    ok &= m_pAudited ? AllInOrder({PutI32(s, 1), PutI32(s, m_pAudited->m_Id)}) : PutI32(s, 0);
    return ok;
}

int CAccountant::LoadRefs(CBuffer& s) {
    int ok = AllInOrder({CGangMember::LoadRefs(s), m_DoneTasks.LoadRefs(s)});
    int32_t present = 0, id = 0;
    ok &= GetI32(s, present);
    m_pAudited = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        if (ok && g_pCity) m_pAudited = AsGangMember(g_pCity->FindObjectById(id));
    }
    return ok;
}
