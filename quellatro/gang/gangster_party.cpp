// The party on the move: walking or driving to the task's target with the followers, sharing
// plans, judging whether every follower is ready; the party's attack; turning an order into a
// queued task, setting a task aside or replacing it; and the week's report of the orders.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/crime_tables.h"
#include "city/economy.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"

namespace {

// Gives zero when there is no city or the type lies outside the crime table, so QueueOrder can
// pass an order type straight in and store the result unchecked.
int BaseEffort(int type) {
    return g_pCity && type >= 0 && type < kCrimeKindCount ? g_pCity->m_CrimeKinds[type].m_nBaseEffort : 0;
}

/// A person counts as waiting for his party: no task, the gathering task, or a held wait.
bool Waits(CPerson* p) {
    if (!p->m_pTask || p->m_pTask->m_Order.m_Type == 4) return true;
    // Only the front step is judged. A task whose steps have run out does not count as waiting,
    // although having no task at all does.
    CAction* a = p->m_pTask->m_Steps.Front();
    if (!a) return false;
    // A tail step that carries its own queue is judged by the front of that queue, where only a
    // stop in mode 1 counts; the wait-near and combat cases below are not tried for it.
    if (a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue) {
        CAction* in = a->m_Data.m_Tail.m_pSubQueue->Front();
        return in && in->m_Kind == GOAL_STOP && in->m_Data.m_Stop.m_Mode == 1;
    }
    switch (a->m_Kind) {
        case GOAL_STOP:
            return a->m_Data.m_Stop.m_Mode == 1;
        case GOAL_WAIT_NEAR:
            return true;
        case GOAL_CLOSE_COMBAT:
            return !a->m_Data.m_Combat.m_pPartner && a->m_Data.m_Combat.m_Phase == 7;
        default:
            return false;
    }
}

}  // namespace

// The first n followers only turn to face the target and keep their tasks; the rest walk with the
// leader. With n = 2 and five followers, two turn and three walk; with n at zero or below, all of
// them walk.
void CGangster::WalkPartyToTarget(int n) {
    if (!m_pTask) return;
    const CMapPos target = m_pTask->m_Order.m_TargetPos;
    const int mode = (m_pTask->m_Order.m_Flags & ORDER_RUN) ? 1 : 0;
    m_pTask->m_Steps.PlanWalk(m_Pos, target, mode, 0);
    UpdateAnimation();
    for (CGangMember* f : FollowersNow(m_Followers)) {
        if (n > 0) {
            f->FaceTile(target);
            --n;
        } else {
            // A follower may have no task, so one is ensured before its steps are touched. His old
            // steps are then cleared so that none of them is left to run after the walk.
            f->EnsureTask();
            f->m_pTask->m_Steps.Clear();
            f->m_pTask->m_Steps.PlanWalk(f->m_Pos, target, mode, 0);
        }
        f->UpdateAnimation();
    }
}

// Chooses between going by car through WalkTo and planning the way as a plain type 0 order that
// the followers share.
void CGangster::TravelToTarget() {
    if (!m_pTask) return;
    const CMapPos target = m_pTask->m_Order.m_TargetPos;
    if (auto* car = dynamic_cast<CVehicle*>(m_pCar)) {
        // Both the gangster and his car must be far for the car to be used. If he is 2500 away on
        // one axis but the car is within 1800 on both, he goes without it, unless the river lies
        // between him and the target, which settles it whatever the distance. A target off a
        // building tile counts as far for him at any distance.
        const bool far = !target.IsOnBuildingTile() || std::abs(m_Pos.DeltaX(target)) > 1800 ||
                         std::abs(m_Pos.DeltaY(target)) > 1800;
        const bool carFar =
            std::abs(car->m_Pos.DeltaX(target)) > 1800 || std::abs(car->m_Pos.DeltaY(target)) > 1800;
        if ((far && carFar) || m_Pos.IsAcrossRiver(target)) {
            WalkTo(target);
            return;
        }
    }
    m_pTask->m_bPlanned = 0;
    const uint8_t type = m_pTask->m_Order.m_Type;
    // The type is 0 only while Plan runs, so the steps come out as for a type 0 order. It must be
    // put back before ShareTask, which copies the whole task, or the followers would keep the
    // wrong type.
    m_pTask->m_Order.m_Type = 0;
    m_pTask->Plan(m_Pos);
    m_pTask->m_Order.m_Type = type;
    ShareTask();
    UpdateAnimation();
}

// Without a vehicle this is the ordinary walk. With one, the leader and each follower get a walk
// to a door followed by a ride to the destination.
void CGangster::WalkTo(const CMapPos& pos) {
    auto* car = dynamic_cast<CVehicle*>(m_pCar);
    if (!car) {
        CPerson::WalkTo(pos);
        return;
    }
    CMapPos destination = pos;
    // During an interaction only the car's destination changes; nobody's steps are replaced.
    if (IsInInteraction()) {
        car->SetDestination(destination);
        return;
    }
    auto board = [car, &destination](CPerson* p) {
        p->EnsureTask();
        CActionQueue* q = &p->m_pTask->m_Steps;
        // When the front step is a tail with its own queue, the boarding steps go into that inner
        // queue, so the tail step itself survives the Clear.
        if (CAction* front = q->Front();
            front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue)
            q = front->m_Data.m_Tail.m_pSubQueue;
        q->Clear();
        // The door is picked from each person's own position, and the same number goes into the
        // ride step and the walk's end point, so the two agree.
        const int seat = car->PickDoorTowards(p->m_Pos);
        auto* ride = new CAction(GOAL_VEHICLE);
        ride->m_Data.m_Vehicle.m_pVehicle = car;
        ride->m_Data.m_Vehicle.m_Phase = 1;
        ride->m_Data.m_Vehicle.m_Destination = destination;
        ride->m_Data.m_Vehicle.m_ByteC = static_cast<uint8_t>(seat);
        // The ride goes in before the walk is planned, so that the walk can stand in front of it;
        // the check on the front step below relies on this order.
        q->PushFront(ride);
        q->PlanWalk(p->m_Pos, car->GetDoorPosition(seat), 0, 0);
        if (CAction* first = q->Front(); first && first->m_Kind == GOAL_WALK) first->m_Flags |= 1u;
        p->UpdateAnimation();
    };
    board(this);
    for (CGangMember* f : FollowersNow(m_Followers)) board(f);
}

// Hands the leader's inner queue to each living follower, inside a tail step at the front of the
// follower's own queue. It does nothing unless the leader's front step is a tail with such a
// queue.
void CGangster::ShareSubPlan() {
    CAction* mine = FrontStep();
    if (!mine || mine->m_Kind != GOAL_TAIL || !mine->m_Data.m_Tail.m_pSubQueue) return;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        if (!f->IsAlive()) continue;
        f->EnsureTask();
        CActionQueue& q = f->m_pTask->m_Steps;
        while (q.Front() && q.Front()->m_Kind != GOAL_TAIL) delete q.PopFront();
        // After the loop above the queue is either empty or has a tail step in front. Only the
        // empty one needs a copy of the leader's step.
        if (!q.Front()) {
            auto* copy = new CAction(GOAL_TAIL);
            copy->CopyFrom(*mine);
            q.PushFront(copy);
        }
        CAction* nested = q.Front();
        if (!nested->m_Data.m_Tail.m_pSubQueue) nested->m_Data.m_Tail.m_pSubQueue = new CActionQueue;
        nested->m_Data.m_Tail.m_pSubQueue->Assign(*mine->m_Data.m_Tail.m_pSubQueue);
        // Refining has to follow the Assign, which would overwrite it, and it uses the follower's
        // own position because the plan was made for the leader.
        nested->m_Data.m_Tail.m_pSubQueue->RefineWalk(f->m_Pos);
        f->UpdateAnimation();
    }
    // The leader's queue is smoothed last, so the followers have already taken it in its
    // unsmoothed form.
    mine->m_Data.m_Tail.m_pSubQueue->SmoothWalk(m_Pos);
}

// One follower who is not waiting makes the party unready. The leader himself is not tested, and a
// party without followers passes this part.
int CGangster::IsPartyReady() {
    for (CGangMember* f : m_Followers)
        if (f && !Waits(f)) return 0;
    // For a type 20 order, a target held captive must be waiting too; one without a task does not
    // hold the party up.
    if (m_pTask && m_pTask->m_Order.m_Type == 20)
        if (auto* captive = dynamic_cast<CGangMember*>(m_pTask->m_Order.m_pTarget);
            captive && captive->m_dwMemberFlags.m_bCaptive && captive->m_pTask &&
            captive->m_pTask->m_Order.m_Type != 4 && !Waits(captive))
            return 0;
    return 1;
}

// Overwrites each living follower's task, order included, with the leader's, then refines the walk
// from where that follower stands.
void CGangster::ShareTask() {
    if (!m_pTask) return;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        if (!f->IsAlive()) continue;
        f->EnsureTask();
        *f->m_pTask = *m_pTask;
        f->m_pTask->m_Steps.RefineWalk(f->m_Pos);
        f->UpdateAnimation();
    }
}

// ---- queued orders ----

int CGangster::QueueOrder(const COrder& order) {
    // Returns 0 for the types refused here and 1 for the rest. Type 5 takes effect at once and
    // never enters the queue.
    const int type = order.m_Type;
    if (type == 4 || type == 10 || type == 11 || type == 22 || type > 31) return 0;
    if (type == 5) {
        AdjustProtection(order.m_Area, order.m_ParamB);
        return 1;
    }
    auto* task = new CTask;
    task->SetOrder(order);
    // The changes below go to the task's own copy of the order, so the caller's order stays as it
    // was.
    COrder& o = task->m_Order;
    switch (type) {
        case 0:
            if (!o.m_TargetPos.IsOnBuildingTile()) o.m_TargetPos.SnapToWalkableQuadrant();
            break;
        case 2:
        case 6:
        case 9:
            o.m_nParamA = 0;
            break;
        case 7:
        case 8:
        case 15:
        case 17:
        case 19:
        case 21:
        case 30:
            o.m_nParamA = static_cast<uint16_t>(BaseEffort(type));
            break;
        case 12:
        case 18:
            o.m_nParamA = static_cast<uint16_t>(BaseEffort(type));
            // The tiles visited on the tour; the area to tour stays as the order gave it.
            o.m_AreaB.Resize(200, 160);
            break;
        case 13:
            if (m_pBoss) o.m_TargetPos = m_pBoss->m_BasePos;
            break;
        case 16:
            // The second base position is used only if its x is not -1. Without a boss the target
            // stays as the order gave it.
            if (m_pBoss)
                o.m_TargetPos = m_pBoss->m_BasePos2.m_X != -1 ? m_pBoss->m_BasePos2 : m_pBoss->m_BasePos;
            break;
        case 25:
        case 27:
        case 28:
            o.m_nParamA = static_cast<uint16_t>(BaseEffort(type));
            // This picks the middle tile of a five by five square: (12, 7) leaves 2 and 2 and gets
            // the flag, (12, 8) leaves 2 and 3 and does not. SetTaskAside and SettleWeekOrders
            // read the flag to know at which stage the job counts as finished.
            if (o.m_TargetPos.m_X % 5 == 2 && o.m_TargetPos.m_Y % 5 == 2) o.m_Flags |= ORDER_FOUR_STAGES;
            break;
        default:
            break;
    }
    m_Tasks.PushBack(task);
    return 1;
}

// Stores the level for this gang in each marked block, then works out the payment again for the
// boss's own buildings of kind 3 or 9 whose runner is of kind 15. A gang number outside 0 to 3
// changes nothing.
void CGangster::AdjustProtection(const CBitGrid& area, int level) {
    const int g = GetGang();
    if (!g_pCity || g < 0 || g > 3) return;
    for (int by = 0; by < g_pCity->GetBlocksHigh(); ++by)
        for (int bx = 0; bx < g_pCity->GetBlocksWide(); ++bx) {
            if (!area.TestBit(bx, by)) continue;
            CMapCell* cell = g_pCity->GetCell(bx, by);
            if (!cell) continue;
            cell->m_GangLevels[g] = static_cast<uint8_t>(level);
            for (int i = 0; i < 25; ++i) {
                auto* b = BuildingOf(cell->m_pTiles[i]);
                if (!b || (b->GetKind() != 3 && b->GetKind() != 9) || b->GetOwner() != m_pBoss) continue;
                CEntity* runner = b->GetRunner();
                if (!runner || runner->m_Kind != 15) continue;
                b->SetProtection(static_cast<int16_t>(ProtectionPayment(b, level)));
            }
        }
}

// Moves a team task to the front of the queue so it can be taken up again. Any other task stays in
// m_pTask, and ReplaceTask depends on that to know what to delete.
void CGangster::SetTaskAside() {
    if (!m_pTask || !(m_pTask->m_Order.m_Flags & ORDER_TEAM)) return;
    COrder& o = m_pTask->m_Order;
    const int stage = o.GetStage();
    switch (o.m_Type) {
        case 1:
            // The done flag set here makes SettleWeekOrders report code 1 if this order is current
            // when the week is settled.
            o.m_Flags |= ORDER_DONE;
            o.SetStage(0);
            break;
        case 10:
        case 11:
        case 22:
            break;
        case 20:
            // Below stage 6 the job starts over. At stage 6 the stage is kept, and the target's
            // steps are replaced by a wait so that he does not carry on with them.
            if (stage < 6) {
                o.SetStage(0);
            } else if (stage == 6) {
                if (auto* hostage = dynamic_cast<CPerson*>(o.m_pTarget)) {
                    hostage->EnsureTask();
                    hostage->m_pTask->m_Steps.Clear();
                    hostage->m_pTask->m_Steps.PushFrontWait(0, 12000);
                    hostage->UpdateAnimation();
                }
            }
            break;
        case 25:
            // Stage 3 goes back to 0 when the four-stage flag is set, but is kept without it,
            // since the limit is then 2.
            if (stage < ((o.m_Flags & ORDER_FOUR_STAGES) ? 4 : 2)) o.SetStage(0);
            break;
        default:
            if (o.m_Type <= 31) o.SetStage(0);
            break;
    }
    m_pTask->m_Steps.Clear();
    m_Tasks.PushFront(m_pTask);
    // The queue now holds the task, so the pointer must be cleared; otherwise ReplaceTask would
    // delete a task that is still queued.
    m_pTask = nullptr;
}

// Puts a copy of the given task in place of the current one, or just ends the current one when
// given null. A ride in progress is carried over to the new task.
int CGangster::ReplaceTask(const CTask* task) {
    CAction* ride = nullptr;
    if (CAction* front = FrontStep(); front && front->m_Kind == GOAL_VEHICLE) {
        if (auto* v = dynamic_cast<CVehicle*>(front->m_Data.m_Vehicle.m_pVehicle)) v->DropFirstStep();
        // The ride is taken out before SetTaskAside clears the steps. From here this function owns
        // it, and must either delete it or push it into the new task.
        ride = m_pTask->m_Steps.PopFront();
    }
    SetTaskAside();
    // A task that is not the player's or the team's is not kept for later.
    if (m_pTask) {
        delete m_pTask;
        m_pTask = nullptr;
    }
    if (!task) {
        delete ride;
        return 1;
    }
    m_pTask = new CTask;
    *m_pTask = *task;
    if (ride) {
        // The carried-over ride is cut short: its destination becomes a street spot near the
        // present position, and it runs ahead of the new task's steps.
        CMapPos at = m_Pos;
        if (at.IsOpenStreetTile())
            at.SnapToWalkableQuadrant();
        else
            at.FindNearestStreet();
        ride->m_Data.m_Vehicle.m_Destination = at;
        m_pTask->m_Steps.PushFront(ride);
    }
    // Sharing comes after the ride is pushed, so the followers' copies are made from the task with
    // the ride in it.
    ShareTask();
    UpdateAnimation();
    return 1;
}

// When both have a task, only the order and the planned mark are taken and this gangster keeps his
// own steps. If the other has no current task, this one's stays, but the queue is replaced in
// every case.
void CGangster::CopyTasksFrom(const CGangMember& m) {
    if (m_pTask && m.m_pTask) {
        m_pTask->m_Order = m.m_pTask->m_Order;
        m_pTask->m_bPlanned = m.m_pTask->m_bPlanned;
    } else if (!m_pTask && m.m_pTask) {
        m_pTask = new CTask;
        *m_pTask = *m.m_pTask;
    }
    m_Tasks = m.m_Tasks;
}

// ---- the week's report ----

void CGangster::SettleWeekOrders() {
    // The code for orders that were not completed: 4 for the dead, 7 for the held, 2 otherwise.
    // Death is tested first, so it outranks being held.
    const int a = !IsAlive() ? 4 : (m_dwMemberFlags.m_bHeld ? 7 : 2);
    auto report = [this](COrder* o, int code) {
        if (m_pBoss) m_pBoss->ReportOrderEvent(o, code, this, nullptr);
    };
    if (m_pTask) {
        COrder& o = m_pTask->m_Order;
        const int stage = o.GetStage();
        const bool inside = (o.m_Flags & ORDER_FOUR_STAGES) != 0;
        // The stage from which types 25, 27 and 28 count as done: stage 3 is enough without the
        // flag, but not with it.
        const int end = inside ? 4 : 3;
        auto* b =
            PlotOf(g_pCity ? g_pCity->GetTile(o.m_TargetPos.m_X, o.m_TargetPos.m_Y) : nullptr);
        const bool building = b && b->GetKind() >= 1 && b->GetKind() <= 10;
        if (!IsAlive()) {
            report(&o, a);
        } else {
            switch (o.m_Type) {
                case 0:
                case 30:
                    // An order still waiting for hoods is not reported at all.
                    if (!(o.m_Flags & ORDER_WAITING_FOR_HOODS)) report(&o, 1);
                    break;
                case 14:
                case 23:
                    report(&o, 1);
                    break;
                case 1:
                    report(&o, (o.m_Flags & ORDER_DONE) ? 1 : a);
                    break;
                case 16:
                    break;
                case 15: {
                    bool listed = false;
                    // With a named target, that very person must be among the candidates; without
                    // one, any candidate of the wanted kind will do. Only a named target is
                    // settled as a recruit.
                    if (m_pBoss)
                        for (CGangMember* m : m_pBoss->m_Candidates)
                            listed = listed || (o.m_pTarget ? m == o.m_pTarget : m && m->m_Kind == o.m_ParamC);
                    if (listed && o.m_pTarget) SettleRecruiting(o);
                    report(&o, listed ? 1 : a);
                    break;
                }
                case 2:
                    if (stage == 2) {
                        SettleRun(o);
                        report(&o, 1);
                    } else {
                        report(&o, a);
                    }
                    break;
                case 6:
                    // The purchase is settled only at stage 4 with enough cash, and its result is
                    // then the code reported. Cash of 500 covers an amount of 500 but not 501.
                    report(&o, stage == 4 && m_pBoss && m_pBoss->m_Cash >= o.m_nSeenBy ? SettleBuying(o) : a);
                    break;
                case 7:
                    SettleCollectProtection(o);
                    break;
                case 9:
                    // SettleSetUp stands last in the condition so that it runs only once the stage
                    // and the cash have passed.
                    report(&o, stage == 2 && m_pBoss && m_pBoss->m_Cash >= o.m_nSeenBy && SettleSetUp(o) ? 1 : a);
                    break;
                case 18:
                    SettleExtorting(o);
                    break;
                case 19:
                    if (!o.m_pTarget) {
                        SettleIntimidating(o);
                    } else if (stage == 4) {
                        SettleIntimidating(o);
                        report(&o, 1);
                    } else {
                        report(&o, a);
                    }
                    break;
                case 25:
                    // Gives 0 if no building stands there, and 1 if it is already at level 3 or
                    // the stages are complete. Types 27 and 28 below differ only in the level they
                    // look for.
                    report(&o, !building ? 0 : (b->GetLevel() == 3 || stage >= end) ? 1 : a);
                    break;
                case 27:
                    report(&o, !building ? 0 : (b->GetLevel() != 0 || stage >= end) ? 1 : a);
                    break;
                case 28:
                    report(&o, !building ? 0 : (b->GetLevel() == 2 || stage >= end) ? 1 : a);
                    break;
                default:
                    report(&o, a);
                    break;
            }
        }
    }
    // Orders still in the queue get the not-completed code, except type 16, which is passed over.
    // The queue itself is left as it is.
    CTask* t = nullptr;
    for (int more = m_Tasks.GetFirst(t); more; more = m_Tasks.GetNext(t))
        if (t->m_Order.m_Type != 16) report(&t->m_Order, a);
}
