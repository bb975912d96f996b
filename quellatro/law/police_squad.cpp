// The police investigator at the head of his squad: orders taken and set aside, the task
// handed to every member, the squad's votes, its placing on the map and its pursuit.
#include "city/city.h"
#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "movement/vehicle.h"
#include "people/action.h"

// Feeds orders through an investigator to his squad. AddOrder only files an order at the back of
// the suspended tasks; StartTask sets the current task aside at the front, installs a new one and
// lets ShareTask copy it to the living members, each with a walk fitted to his own position.
// ShareSubPlan does the same for steps nested in a tail. ResumeOldestTask returns to the longest
// waiting task and discards the rest. A task has one holder at a time, either m_pTask or the
// suspended list.
CMapObject* CPoliceLieutenant::GetCar() {
    return m_pCar;
}

int CPoliceLieutenant::SetPosition(const CMapPos& pos) {
    int ok = 1;
    // On a building tile the whole squad shares one position; elsewhere a spiral gives each man
    // the next place, the investigator first. The results are joined with &=, so one failure
    // returns 0 but still lets the others be placed.
    if (pos.IsOnBuildingTile()) {
        ok &= CPerson::SetPosition(pos);
        for (CPoliceman* m : m_Squad) ok &= m->SetPosition(pos);
        return ok;
    }
    CSpiralWalk spiral;
    spiral.InitScattered(pos, GameRandom() & 3);
    CMapPos at;
    spiral.Next(at);
    ok &= CPerson::SetPosition(at);
    for (CPoliceman* m : m_Squad) {
        spiral.Next(at);
        ok &= m->SetPosition(at);
    }
    return ok;
}

void CPoliceLieutenant::Replan() {
    COrder order(0, 1);
    order.m_Type = 0;
    CMapPos destination = m_Pos;
    destination.PickRandomBuilding(m_Pos);
    order.m_TargetPos = destination;
    order.m_Flags &= ~ORDER_RUN;
    EnsureTask();
    m_pTask->SetOrder(order);
    UpdateAnimation();
}

// ---- the squad's votes ----

int CPoliceLieutenant::PartyCanHitFrom(const CMapPos& pos) {
    if (!CanHitFrom(pos)) return 0;
    // He has a veto, then counts as one yes: if one of three members can hit, it stands 2 against
    // 2 and the answer is 0.
    int can = 1, cannot = 0;
    for (CPoliceman* m : m_Squad) (m->CanHitFrom(pos) ? can : cannot) += 1;
    return cannot < can ? 1 : 0;
}

int CPoliceLieutenant::PartyOnStreetOrInside() {
    // Unlike the majority votes, one man on any other tile is enough for a no.
    if (!m_Pos.IsWalkable() && !m_Pos.IsOnBuildingTile()) return 0;
    for (CPoliceman* m : m_Squad)
        if (!m->m_Pos.IsWalkable() && !m->m_Pos.IsOnBuildingTile()) return 0;
    return 1;
}

// ---- sharing the plan ----

void CPoliceLieutenant::ShareTask() {
    if (!m_pTask) return;
    for (CPoliceman* m : m_Squad) {
        if (!m->IsAlive()) continue;
        m->EnsureTask();
        *m->m_pTask = *m_pTask;
        // The copied walk was planned for the leader's position, so it is fitted to the member's
        // own.
        m->m_pTask->m_Steps.RefineWalk(m->m_Pos);
        m->UpdateAnimation();
    }
}

void CPoliceLieutenant::ShareSubPlan() {
    CAction* mine = FrontStep();
    if (!mine || mine->m_Kind != GOAL_TAIL || !mine->m_Data.m_Tail.m_pSubQueue) return;
    for (CPoliceman* m : m_Squad) {
        if (!m->IsAlive()) continue;
        m->EnsureTask();
        CActionQueue& q = m->m_pTask->m_Steps;
        while (q.Front() && q.Front()->m_Kind != GOAL_TAIL) delete q.PopFront();
        if (!q.Front()) {
            auto* copy = new CAction(GOAL_TAIL);
            copy->CopyFrom(*mine);
            q.PushFront(copy);
        }
        CTailGoal& tail = q.Front()->m_Data.m_Tail;
        if (!tail.m_pSubQueue) tail.m_pSubQueue = new CActionQueue;
        tail.m_pSubQueue->Assign(*mine->m_Data.m_Tail.m_pSubQueue);
        tail.m_pSubQueue->RefineWalk(m->m_Pos);
        m->UpdateAnimation();
    }
    // His own walk is smoothed last, so the members' copies are made from the unsmoothed steps.
    mine->m_Data.m_Tail.m_pSubQueue->SmoothWalk(m_Pos);
}

int CPoliceLieutenant::BreakOffInteraction() {
    const int r = CPerson::BreakOffInteraction();
    if (r != 1) return r;
    for (CPoliceman* m : m_Squad) {
        CAction* front = m->FrontStep();
        if (!front || front->m_Kind != GOAL_TAIL || !front->m_Data.m_Tail.m_pSubQueue) continue;
        CActionQueue* inner = front->m_Data.m_Tail.m_pSubQueue;
        CAction* ride = inner->Front();
        while (ride && ride->m_Kind != GOAL_VEHICLE) ride = ride->m_pNext;
        if (!ride) continue;
        inner->Remove(ride);
        // Phase 1 is still waiting at the car door, so the ride can be dropped. In later phases he
        // has boarded, and the step moves to his main plan, where TickRide runs it to its end.
        if (ride->m_Data.m_Vehicle.m_Phase == 1) delete ride;
        else m->m_pTask->m_Steps.PushFront(ride);
    }
    return r;
}

void CPoliceLieutenant::StartPursuit(CPerson* target) {
    if (!target) return;
    CPoliceman::StartPursuit(target);
    for (CPoliceman* m : m_Squad) m->StartPursuit(target);
}

// ---- orders and tasks ----

int CPoliceLieutenant::AddOrder(const COrder* order) {
    if (!order) return 0;
    const int type = order->m_Type;
    auto* task = new CTask;
    task->SetOrder(*order);
    COrder& o = task->m_Order;
    switch (type) {
        case 0: case 3: case 14: case 26: case 29: case 32: case 33: case 34: case 35: break;
        case 1: case 21: case 30:
            if (g_pCity) o.m_nParamA = static_cast<uint16_t>(g_pCity->m_CrimeKinds[type].m_nBaseEffort);
            break;
        case 16:
            o.m_TargetPos = HomeBase();
            break;
        // Other order types are refused, and the task made for them is freed.
        default: delete task; return 0;
    }
    m_SuspendedTasks.PushBack(task);
    return 1;
}

void CPoliceLieutenant::SuspendCurrentTask() {
    if (!m_pTask) return;
    COrder& o = m_pTask->m_Order;
    // Read once up front: for type 33 a stage of 4 becomes 0 and a stage of 3 becomes 2, and the
    // tests must not see each other's result.
    const int stage = o.GetStage();
    switch (o.m_Type) {
        case 0: case 3: case 12: case 14: case 16: case 21: case 26: case 29: case 34: case 35: o.SetStage(0); break;
        case 1:
        case 30:
            o.SetStage(0);
            o.m_Flags &= ~ORDER_DONE;
            break;
        case 32:
            if (stage == 1 || stage > 3) o.SetStage(0);
            if (stage == 3) {
                o.SetStage(0);
                // The prisoner stands where he is until the arrest is taken up again.
                if (CGangster* g = AsGangster(m_pPrisoner)) {
                    g->PartyWait(0, 12000);
                } else if (m_pPrisoner) {
                    m_pPrisoner->EnsureTask();
                    m_pPrisoner->m_pTask->m_Steps.PushFrontWait(0, 12000);
                }
            }
            break;
        case 33:
            if (stage == 1 || stage > 3) o.SetStage(0);
            if (stage == 3) o.SetStage(2);
            break;
        default: break;
    }
    m_pTask->m_Steps.Clear();
    m_SuspendedTasks.PushFront(m_pTask);
    m_pTask = nullptr;
}

int CPoliceLieutenant::StartTask(const CTask& model) {
    CAction* boarding = nullptr;
    // A vehicle step is lifted out before SuspendCurrentTask clears the plan, and heads the new
    // one, so a man halfway into a car finishes that first.
    if (CAction* front = FrontStep(); front && front->m_Kind == GOAL_VEHICLE) {
        if (auto* car = dynamic_cast<CVehicle*>(front->m_Data.m_Vehicle.m_pVehicle)) car->DropFirstStep();
        boarding = m_pTask->m_Steps.PopFront();
    }
    SuspendCurrentTask();
    m_pTask = new CTask;
    *m_pTask = model;
    if (boarding) m_pTask->m_Steps.PushFront(boarding);
    ShareTask();
    UpdateAnimation();
    return 1;
}

void CPoliceLieutenant::ResumeOldestTask() {
    if (CTask* oldest = m_SuspendedTasks.m_pTail) {
        delete m_pTask;
        // Unlinked first, or DeleteAll below would free the task just chosen.
        m_SuspendedTasks.Remove(oldest);
        oldest->m_Order.SetStage(0);
        m_pTask = oldest;
        m_SuspendedTasks.DeleteAll();
    }
    if (!m_pTask) return;
    if (m_pTask->m_Order.m_Type == 32) {
        delete m_pTask;
        m_pTask = nullptr;
    } else {
        m_pTask->m_Steps.Clear();
    }
}

void CPoliceLieutenant::GoToTarget() {
    if (!m_pTask) return;
    const CMapPos target = m_pTask->m_Order.m_TargetPos;
    if (m_pCar) {
        const CMapPos& car = m_pCar->m_Pos;
        const bool carFar = std::abs(car.DeltaX(target)) > 1800 || std::abs(car.DeltaY(target)) > 1800;
        const bool walkFar = !target.IsOnBuildingTile() || std::abs(m_Pos.DeltaX(target)) > 1800 ||
                             std::abs(m_Pos.DeltaY(target)) > 1800;
        // With a car, WalkTo takes over for a target across the river, or when both car and man
        // are far from it; a target off a building tile counts as far for the man.
        if (m_Pos.IsAcrossRiver(target) || (carFar && walkFar)) {
            WalkTo(target);
            return;
        }
    }
    m_pTask->m_bPlanned = 0;
    const uint8_t type = m_pTask->m_Order.m_Type;
    // Planned as type 0, a plain go-to, and restored before ShareTask so that the members receive
    // the real order.
    m_pTask->m_Order.m_Type = 0;
    m_pTask->Plan(m_Pos);
    m_pTask->m_Order.m_Type = type;
    ShareTask();
    UpdateAnimation();
}

void CPoliceLieutenant::MoveToRandomBlock(const CBitGrid& grid) {
    // The draw is repeated until it hits a set block; a grid without one would never end it.
    if (grid.IsEmpty() || grid.GetWidth() <= 0 || grid.GetHeight() <= 0) return;
    for (;;) {
        const int x = GameRandom() % grid.GetWidth();
        const int y = GameRandom() % grid.GetHeight();
        if (!grid.TestBit(x, y)) continue;
        // A block is five tiles wide and the offset picks its middle: block 3 covers tiles 15 to
        // 19 and gives 17.
        SetPosition(CMapPos(static_cast<int16_t>(x * 5 + 2), static_cast<int16_t>(y * 5 + 2), 48, 48));
        return;
    }
}
