// The gangster's tick: who does the work this tick (the hood's tick, the business runner's
// events, the front step, the order's step routine or the party meeting), then the party's
// followers; and the control of his tasks: closing, finishing, halting and resuming, the way
// back to base, regrouping a party split over several groups, pacing the party and the
// searches for an order's next site.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "host/log.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/person_group.h"
#include "weekly/message_log.h"

namespace {

// Gangs 0 to 3 have a log here. For another gang number, or without a city, the result is null, so
// callers test it before adding a message.
CMessageLog* LogOf(const CGangMember* m) {
    const int g = m->GetGang();
    return g_pCity && g >= 0 && g <= 3 ? g_pCity->m_MessageLogs[g] : nullptr;
}

/// The gang's nearest base to the position; the position itself without a gang.
CMapPos NearestBase(CGangMember* m) {
    return m->m_pBoss ? m->m_pBoss->GetNearestBase(m->m_Pos) : m->m_Pos;
}

/// The step a person stands on: a nested list stands for its own first step.
CAction* Inner(CAction* a) {
    // A null step passes through as null, and a pursuit whose nested list is missing or empty
    // stands for itself, so callers need one null test on the result and nothing more.
    if (a && a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue && a->m_Data.m_Tail.m_pSubQueue->Front())
        return a->m_Data.m_Tail.m_pSubQueue->Front();
    return a;
}

/// The tiles an order's area can hold, by the resolution its target test reads the area at;
/// false when no tile can pass that test.
bool AreaTiles(const COrder& o, int& x0, int& y0, int& x1, int& y1) {
    // These types and their resolution must match the cases of IsOrderTargetTile: 7 and 12 test
    // the area at x / 5, y / 5, while 15, 18 and 19 test it at the tile itself. A type added there
    // but not here would get no rings searched in FindTargetTileNear.
    const bool byBlock = o.m_Type == 7 || o.m_Type == 12;
    if (!byBlock && o.m_Type != 15 && o.m_Type != 18 && o.m_Type != 19) return false;
    if (o.m_Area.IsEmpty()) return false;
    o.m_Area.BoundingBox(&x0, &y0, &x1, &y1);
    if (byBlock) {
        // Blocks are five tiles wide and both ends are inclusive: blocks 2 to 3 become tiles 10 to
        // 3 * 5 + 4 = 19.
        x0 *= 5, y0 *= 5;
        x1 = x1 * 5 + 4, y1 = y1 * 5 + 4;
    }
    return true;
}

/// The draws the target test takes on a tile outside the order's area: it asks every business
/// and civilian building for a street door before it looks at the area.
uint32_t DrawsOutsideArea(int x, int y) {
    CMapTile* t = g_pCity->GetTile(x, y);
    // A place off the map costs no draws, just as IsOrderTargetTile leaves on a missing tile
    // before it asks for a door.
    if (!t) return 0;
    const int kind = t->GetKind();
    if (kind != kTileBusiness && kind != kTileCivilian) return 0;
    return uint32_t(CMapPos(int16_t(x), int16_t(y), 48, 48).StreetDoorTestDraws());
}

}  // namespace

// ---- the tick ----

void CGangster::Tick() {
    const int directions = DirectionCount();
    // An index at or beyond the direction count would point past the directions, so both are put
    // back to fixed starting values before anything uses them this tick.
    if (m_Anim >= directions || m_Anim2 >= directions) {
        m_Anim = 0;
        m_Anim2 = 4;
    }
    const uint32_t status = GetStatus();
    // A burning gangster takes the last branch even when he runs a business. One who is neither
    // alive nor burning gets the hood's tick, but his followers are still ticked below.
    if (status != kAlive && status != kBurning) {
        CHood::Tick();
    } else if ((m_GangsterFlags & GANGSTER_RUNS_BUSINESS) && status != kBurning) {
        PruneTargets();
        ProcessPendingEvent();
    } else {
        // The two periodic jobs cannot fall on the same phase: the group check runs at phases 0,
        // 32, 64 and so on, the reference check at 48, 112, 176, and 48 & 31 is 16.
        if ((m_TickPhase & 31) == 0) DropEmptyGroup();
        if ((m_TickPhase & 63) == 48) {
            CHood::ResolveReferences();
            for (CGangMember* f : FollowersNow(m_Followers)) f->ResolveReferences();
        }
        if (m_pTask && GetSplitState() == 3 && m_pGroup && m_pGroup->m_bEmpty) {
            // The meeting is over: what is queued waits, the party goes home.
            while (CTask* t = m_Tasks.PopFront()) {
                // Tasks are taken from the front and added at the back, so the set-aside list
                // keeps the order they were queued in.
                t->m_Order.m_Flags |= ORDER_SET_ASIDE;
                m_SetAsideTasks.PushBack(t);
            }
            m_pTask->m_Steps.Clear();
            m_pTask->m_Order.m_Type = 16;
            m_pTask->m_Order.m_TargetPos = NearestBase(this);
            SetSplitState(0);
            m_pGroup = nullptr;
            // Leaving here skips TickFollowers, so the followers stand still for this one tick.
            return;
        }
        // Steps come first, and an order whose steps have run out goes to its routine. A held
        // gangster without a task does nothing himself, so that he neither takes up queued work
        // nor walks home.
        if (m_pTask && m_pTask->m_Steps.Front())
            TickFrontStep();
        else if (m_pTask)
            RunStepRoutine();
        else if (!m_dwMemberFlags.m_bHeld)
            TickWithoutTask();
    }
    TickFollowers();
}

void CGangster::TickFrontStep() {
    CAction* front = m_pTask->m_Steps.Front();
    const int type = m_pTask->m_Order.m_Type;
    switch (front->m_Kind) {
        case GOAL_STOP:
            // The wait is cut down to 1 once the party is ready, instead of running its full
            // length. Order type 4 is left out because TickWithoutTask gives it to a party at its
            // meeting, which has to go on waiting although everybody is there.
            if (front->m_Data.m_Stop.m_Mode == 1 && type != 4 && IsPartyReady())
                front->m_Data.m_Stop.m_nDuration = 1;
            CHood::Tick();
            break;
        case GOAL_WAIT_NEAR: {
            // Two people waiting for each other would both stand until their time ran out. As soon
            // as the other one's front step is a wait of this kind too, this side's wait is cut
            // down to 1.
            CPerson* other = AsPerson(front->m_Data.m_WaitNear.m_pTarget);
            CAction* theirs = other ? other->FrontStep() : nullptr;
            if (front->m_Data.m_WaitNear.m_Mode == 1 && type != 4 && theirs &&
                theirs->m_Kind == GOAL_WAIT_NEAR)
                front->m_Data.m_WaitNear.m_nDuration = 1;
            CHood::Tick();
            break;
        }
        case GOAL_TAIL:
            // The party's leader runs the pursuit itself; his hoods only walk its legs.
            if (m_TickPhase % 12 == 0) {
                PruneTargets();
                LookAround();
            }
            if ((m_TickPhase & 15) == 8) ProcessPendingEvent();
            // The calls above can lead to another task or step being put in front. Comparing with
            // the step seen at the start keeps EndCurrentStep from being called for a newcomer.
            if (m_pTask && m_pTask->m_Steps.Front() == front) EndCurrentStep();
            break;
        case GOAL_VEHICLE:
            TickRide(front);
            break;
        case GOAL_CLOSE_COMBAT:
            TickBrawl(front);
            break;
        default:
            CHood::Tick();
            break;
    }
}

namespace {

/// 1 when the person's step (a nested list's first step) is a ride past getting in.
bool SeatedInRide(CPerson* p) {
    CAction* a = Inner(p ? p->FrontStep() : nullptr);
    return a && a->m_Kind == GOAL_VEHICLE && a->m_Data.m_Vehicle.m_Phase > 1;
}

// Unlike SeatedInRide this counts a ride in any phase, getting in included. TickRide uses it on
// arrival, where a follower is out only when the ride is no longer his front step. A null person
// counts as not riding.
bool OnRide(CPerson* p) {
    CAction* a = Inner(p ? p->FrontStep() : nullptr);
    return a && a->m_Kind == GOAL_VEHICLE;
}

}  // namespace

// Runs the party's ride by phase: 1 waits for everybody to board, 2 follows the car, 3 waits for
// everybody to get out and then plans the walk. The leader is the last to move on in phases 1 and
// 3, because he holds the step back until his followers are done.
void CGangster::TickRide(CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* car = dynamic_cast<CVehicle*>(g.m_pVehicle);
    const int seat = g.m_ByteC;
    // Without a vehicle, or with an object of another class, the phase counts as 0. That leads to
    // the default case, which drops the step, so the cases above it can use the car without a null
    // test.
    switch (car ? g.m_Phase : 0) {
        case 1: {
            // The party leaves together: every hood seated, a kidnapped target too.
            bool ready = car->IsDoorOpen(seat) != 0;
            car->OpenDoor(seat);
            for (CGangMember* f : m_Followers) ready = ready && SeatedInRide(f);
            // A target who is not yet a captive is not waited for, as he has no seat to take. Once
            // the flag is set, the car stays until his own step shows him past getting in.
            if (m_pTask->m_Order.m_Type == 20)
                if (auto* captive = dynamic_cast<CGangMember*>(m_pTask->m_Order.m_pTarget);
                    captive && captive->m_dwMemberFlags.m_bCaptive)
                    ready = ready && SeatedInRide(captive);
            if (!ready) return;
            HOST_LOG("gang", Debug, "gang %d party of %d drives from %d,%d to %d,%d, order type %d", GetGang(),
                     m_Followers.m_Count + 1, m_Pos.m_X, m_Pos.m_Y, g.m_Destination.m_X, g.m_Destination.m_Y,
                     m_pTask->m_Order.m_Type);
            RemoveFromTile();
            g.m_Phase = 2;
            // A held leader goes to phase 2 like the others but gives the car no orders: doors,
            // passenger list and destination are left as they are.
            if (!m_dwMemberFlags.m_bHeld) {
                car->CloseAllDoors();
                car->m_Passengers.AddUnique(this);
                car->SetDestination(g.m_Destination);
            }
            return;
        }
        case 2:
            CHood::Tick();
            // He is off his tile while riding, so his position is copied from the car after each
            // hood's tick. Distances and searches that start from m_Pos then follow the drive.
            if (auto* own = dynamic_cast<CVehicle*>(m_pCar)) {
                if (!m_dwMemberFlags.m_bHeld) own->CloseAllDoors();
                m_Pos = own->m_Pos;
            }
            return;
        case 3: {
            bool out = car->IsDoorOpen(seat) != 0;
            for (CGangMember* f : m_Followers) out = out && !OnRide(f);
            if (!out) {
                car->OpenDoor(seat);
                return;
            }
            SetPosition(car->GetDoorPosition(seat));
            car->m_Passengers.Remove(static_cast<CPerson*>(this));
            HOST_LOG("gang", Debug, "gang %d party of %d out of the car at %d,%d, order type %d", GetGang(),
                     m_Followers.m_Count + 1, m_Pos.m_X, m_Pos.m_Y, m_pTask->m_Order.m_Type);
            // The step is taken off the list but deleted only at the end, because g is a reference
            // into it and g.m_Destination is still needed for planning the walk.
            m_pTask->m_Steps.Remove(front);
            // On foot from the car to where the ride went, unless an extortion's pursuit takes
            // over from afar.
            const CAction* next = FrontStep();
            const CMapPos& aim = m_pTask->m_Order.m_TargetPos;
            // One axis is enough to count as far: 600 across and 0 down leaves the way to the
            // pursuit, while 500 across and 500 down still gets the walk planned.
            const bool pursuit = next && next->m_Kind == GOAL_TAIL && m_pTask->m_Order.m_Type == 18 &&
                                 (std::abs(m_Pos.DeltaX(aim)) >= 576 || std::abs(m_Pos.DeltaY(aim)) >= 576);
            if (!pursuit) {
                COrder& o = m_pTask->m_Order;
                // Plan reads type and target from the order, so the order poses as type 0, a plain
                // walk, to the ride's destination while the steps are laid. Both values are saved
                // first and put back right after; otherwise the party would forget what it came
                // for.
                const uint8_t type = o.m_Type;
                const CMapPos target = o.m_TargetPos;
                o.m_TargetPos = g.m_Destination;
                o.m_Type = 0;
                m_pTask->m_bPlanned = 0;
                m_pTask->Plan(m_Pos);
                o.m_Type = type;
                o.m_TargetPos = target;
            }
            car->CloseAllDoors();
            ShareTask();
            UpdateAnimation();
            delete front;
            return;
        }
        default:
            // Reached without a car or in a phase other than 1 to 3. The step could not end by
            // itself, so it is dropped and the next step gets its turn in a later tick.
            m_pTask->m_Steps.Remove(front);
            delete front;
            UpdateAnimation();
            return;
    }
}

void CGangster::TickBrawl(CAction* front) {
    CCloseCombatGoal& c = front->m_Data.m_Combat;
    // Only phase 7 without a partner needs a decision from the party. With a partner that phase is
    // left to the gang member's tick, and the other phases go to the hood's tick.
    if (c.m_Phase != 7 || c.m_pPartner) {
        if (c.m_Phase == 7)
            CGangMember::Tick();
        else
            CHood::Tick();
        return;
    }
    if (IsPartyInCloseFight()) {
        // Worn down to the last blows: the party gives up the fight and goes home.
        HOST_LOG("gang", Debug, "gang %d party worn down in a brawl, going home", GetGang());
        // ReturnToBase deletes the task this step belongs to, so front and c must not be read from
        // here on.
        ReturnToBase();
        CGangMember::Tick();
        return;
    }
    CGangster* leader = this;
    if (m_Kind == 31) {
        auto* self = static_cast<CLieutenant*>(this);
        // A lieutenant who does not lead his own team looks for an opponent through his crew
        // leader. That pointer can be null, in which case nobody is found.
        if (self->m_pTeamLeader != self) leader = m_pCrewLeader;
    }
    CPerson* found = leader ? leader->FindUnpairedOpponent() : nullptr;
    c.m_pPartner = found;
    // Finding nobody is not enough to end the brawl. If the party is not ready and there is still
    // somebody to fight, the step stays and the search is repeated in a later tick.
    if (!found && (IsPartyReady() || HasNoFightTarget())) {
        // Nobody left to fight: the brawl is over.
        HOST_LOG("gang", Debug, "gang %d brawl over", GetGang());
        // Clearing the list takes away the step that front and c refer to, hence the return
        // without touching either.
        m_pTask->m_Steps.Clear();
        UpdateAnimation();
        return;
    }
    UpdateAnimation();
    CGangMember::Tick();
}

// Steps a regrouping party through its split state, one state each time it runs out of work: 1
// regroups and sends everybody to a meeting place, 2 joins the team, 3 waits there. In state 0 it
// takes the next queued task or, failing that, sends the party home. Tick calls it only while
// m_pTask is null, so the new tasks replace nothing.
void CGangster::TickWithoutTask() {
    if (m_pGroup && m_pGroup->m_bEmpty) {
        m_pGroup = nullptr;
        SetSplitState(0);
    }
    switch (GetSplitState()) {
        case 1: {
            RegroupParty();
            // Demoted into a hood of another leader's party: this object is gone.
            if (GetStatus() == kDeleted) return;
            // The state moves on before the walk starts, so that the next call without a task,
            // after the walk, goes to the joining and does not regroup again.
            SetSplitState(2);
            m_pTask = new CTask;
            m_pTask->m_Order.m_Type = 0;
            m_pTask->m_Order.m_Flags |= ORDER_RUN | ORDER_TEAM | ORDER_GATHERING;
            // Leader and followers draw their places from the group's one spiral, the leader
            // first, so that they spread out and do not all aim at one spot. Without a group each
            // keeps his own position as the target.
            if (m_pGroup)
                m_pGroup->m_Spiral.Next(m_pTask->m_Order.m_TargetPos);
            else
                m_pTask->m_Order.m_TargetPos = m_Pos;
            m_pTask->Plan(m_Pos);
            for (CGangMember* f : FollowersNow(m_Followers)) {
                f->EnsureTask();
                f->m_pTask->m_Steps.Clear();
                f->m_pTask->m_Steps.PushFrontWait(1, 0);
                f->m_pTask->m_Order.m_Type = 0;
                f->m_pTask->m_Order.m_Flags |= ORDER_RUN;
                if (m_pGroup)
                    m_pGroup->m_Spiral.Next(f->m_pTask->m_Order.m_TargetPos);
                else
                    f->m_pTask->m_Order.m_TargetPos = f->m_Pos;
                f->m_pTask->Plan(f->m_Pos);
                f->UpdateAnimation();
            }
            UpdateAnimation();
            return;
        }
        case 2:
            // Joining happens once, since the state is already 3 on the next call. The fall
            // through gives the party its waiting task in the same tick.
            SetSplitState(3);
            if (m_pGroup) m_pGroup->JoinTeam(this);
            [[fallthrough]];
        case 3:
            // In state 3 a party that has lost its waiting task simply gets another. The meeting
            // ends when the group is marked empty, which Tick and the check at the top of this
            // method look for.
            m_pTask = new CTask;
            m_pTask->m_Order.m_Type = 4;
            m_pTask->m_Steps.PushFrontWait(1, 0);
            ShareTask();
            UpdateAnimation();
            return;
        default:
            break;
    }
    // With no current task this only fetches the next one from the queue. What follows is for an
    // empty queue.
    CloseTask();
    if (m_pTask) return;
    if (m_pBoss) {
        const CMapPos base = NearestBase(this);
        // Tiles are compared, not the position within them, so a party anywhere on the base's tile
        // stays there without a task.
        if (base.m_X == m_Pos.m_X && base.m_Y == m_Pos.m_Y) return;
        // On team duty the party does not go home by itself. It asks the team's leader to plan
        // again and stays idle until a task arrives, repeating the request each tick.
        if (m_HoodFlags & HOOD_TEAM_DUTY) {
            if (m_pTeamLeader) m_pTeamLeader->m_bReplan = 1;
            return;
        }
        m_pTask = new CTask;
        m_pTask->m_Order.m_Type = 16;
        m_pTask->m_Order.m_TargetPos = base;
    } else {
        if (m_Pos.m_X == m_HomeX && m_Pos.m_Y == m_HomeY) return;
        m_pTask = new CTask;
        m_pTask->m_Order.m_Type = 16;
        // 48 is the middle of a tile, which ChooseGait counts as 96 units across.
        m_pTask->m_Order.m_TargetPos = CMapPos(m_HomeX, m_HomeY, 48, 48);
    }
    ShareTask();
    UpdateAnimation();
}

void CGangster::TickFollowers() {
    if (!m_dwPersonFlags.m_bOuterTick) return;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        // One follower's tick can change the list, so each is looked up again before use and
        // somebody who has left the party meanwhile is not ticked by this leader.
        if (!ListContains(m_Followers, f)) continue;
        // A dead follower is taken off the list and handed to the city's deletion queue. He is not
        // deleted on the spot, because others may still point to him during this tick.
        if (f->GetStatus() == kDead) {
            m_Followers.Remove(f);
            if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(f);
        } else {
            f->Tick();
        }
    }
}

// ---- closing a task ----

void CGangster::CloseTask() {
    // Closes the current task, if there is one, and makes the next queued task current. Messages
    // and the report to the team's leader read the old order, so they come before the delete. An
    // empty queue leaves m_pTask null, which Tick answers with TickWithoutTask.
    m_GangsterFlags &= ~GANGSTER_WEEK_BIT;
    m_HoodFlags |= HOOD_CLOSED;
    for (CGangMember* f : m_Followers)
        if (CHood* h = AsHood(f)) h->m_HoodFlags |= HOOD_CLOSED;
    if (m_pTask) {
        const COrder& o = m_pTask->m_Order;
        if ((o.m_Flags & ORDER_TEAM) && !(o.m_Flags & ORDER_GATHERING) && m_pBoss &&
            (o.m_Flags & ORDER_UNCHECKED) && o.IsComplete())
            if (CMessageLog* log = LogOf(this)) log->AddOrderCompletedMessage(this, o.m_Type);
        // One bit for each order type: 1, 2, 6 to 10, 12, 14, 15, 17 to 21, 23 to 28 and 31. Going
        // home (16) and a halt (30) are therefore without effect on the area. The test against 31
        // must come first, as a shift by 32 or more is undefined for a 32-bit value.
        static const uint32_t kApplies = (1u << 1) | (1u << 2) | (0x1Fu << 6) | (1u << 12) | (1u << 14) |
                                         (1u << 15) | (0x1Fu << 17) | (0x3Fu << 23) | (1u << 31);
        if (o.m_Type <= 31 && (kApplies >> o.m_Type) & 1u) ApplyToArea(5, 3, 20, 1);
        // A team order's end goes to the team's leader, who books the members' next hours.
        if ((o.m_Flags & ORDER_TEAM) && m_pTeamLeader) m_pTeamLeader->OnOrderReport(o, this);
        delete m_pTask;
        m_pTask = nullptr;
    }
    m_pTask = m_Tasks.PopFront();
    if (m_pTask) {
        const COrder& o = m_pTask->m_Order;
        if (!(o.m_Flags & ORDER_GATHERING) && (o.m_Flags & ORDER_TEAM) && (o.m_Flags & ORDER_UNCHECKED) &&
            m_pBoss)
            if (CMessageLog* log = LogOf(this)) log->AddOrderStartingMessage(this, o.m_Type);
    }
    ShareTask();
    UpdateAnimation();
}

// Takes a ride out of the task so that it outlives it; the caller then owns the step. In the
// task's own list a ride in phase 1 is left where it is, while one inside a pursuit's nested list
// is taken in any phase. Whatever comes back is a ride, which is why callers write to m_Vehicle
// without checking the kind.
CAction* CGangster::TakeOutInteraction() {
    CAction* front = m_pTask ? m_pTask->m_Steps.Front() : nullptr;
    if (!front) return nullptr;
    if (front->m_Kind == GOAL_VEHICLE && front->m_Data.m_Vehicle.m_Phase != 1) {
        m_pTask->m_Steps.Remove(front);
        return front;
    }
    if (front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue) {
        CActionQueue* inner = front->m_Data.m_Tail.m_pSubQueue;
        if (CAction* a = inner->Front(); a && a->m_Kind == GOAL_VEHICLE) {
            inner->Remove(a);
            return a;
        }
    }
    return nullptr;
}

CMapPos CGangster::StreetPosition() const {
    // Works on a copy and yields a place on the street, so that a ride redirected to it has
    // somewhere to let the party out.
    CMapPos p = m_Pos;
    if (p.IsOpenStreetTile())
        p.SnapToWalkableQuadrant();
    else
        p.FindNearestStreet();
    return p;
}

// Ends the current order early, whether or not it is complete, and goes on with the next. A party
// already on its way home is left alone, as are held or dead gangsters.
void CGangster::FinishTask() {
    if (m_dwMemberFlags.m_bHeld || !IsAlive() || !m_pTask || m_pTask->m_Order.m_Type == 16) return;
    const COrder& o = m_pTask->m_Order;
    if ((o.m_Flags & ORDER_TEAM) && !(o.m_Flags & ORDER_GATHERING) && m_pBoss &&
        (o.m_Flags & ORDER_UNCHECKED))
        if (CMessageLog* log = LogOf(this)) log->AddOrderCompletedMessage(this, o.m_Type);
    // The ride must come out before the task is deleted, or the party would lose its step while
    // sitting in the car.
    CAction* kept = TakeOutInteraction();
    // Set before the report, because o refers to this same order and the team's leader has to see
    // that it was set aside and not done.
    m_pTask->m_Order.m_Flags |= ORDER_SET_ASIDE;
    if ((o.m_Flags & ORDER_TEAM) && m_pTeamLeader) m_pTeamLeader->OnOrderReport(o, this);
    delete m_pTask;
    m_pTask = m_Tasks.PopFront();
    if (m_pTask) {
        const COrder& n = m_pTask->m_Order;
        if (!(n.m_Flags & ORDER_GATHERING) && (n.m_Flags & ORDER_TEAM) && m_pBoss &&
            (n.m_Flags & ORDER_UNCHECKED))
            if (CMessageLog* log = LogOf(this)) log->AddOrderStartingMessage(this, n.m_Type);
    }
    if (kept) {
        // With nothing queued the ride still needs a task to belong to, so a bare one is made and
        // the ride is sent to the nearest street place, where the party gets out. Otherwise the
        // ride simply goes ahead of the next task's steps.
        if (!m_pTask) {
            m_pTask = new CTask;
            m_pTask->m_Order.m_TargetPos = StreetPosition();
            kept->m_Data.m_Vehicle.m_Destination = m_pTask->m_Order.m_TargetPos;
        }
        m_pTask->m_Steps.PushFront(kept);
        BreakOffInteraction();
    }
    UpdateAnimation();
}

void CGangster::Halt() {
    if (m_dwMemberFlags.m_bHeld || !IsAlive() || (m_pTask && m_pTask->m_Order.m_Type == 30)) return;
    // Kept for the message at the end, because by then the halt has taken the place of the current
    // task.
    const int was = m_pTask ? m_pTask->m_Order.m_Type : 0;
    CAction* kept = TakeOutInteraction();
    auto* wait = new CTask;
    wait->m_Order.m_Type = 30;
    // A party halted on the road drives only as far as the street place near it: the ride leads
    // the new task, and its old destination is overwritten.
    if (kept) {
        wait->m_Order.m_TargetPos = StreetPosition();
        kept->m_Data.m_Vehicle.m_Destination = wait->m_Order.m_TargetPos;
        wait->m_Steps.PushFront(kept);
    }
    ReplaceTask(wait);
    // This method still owns the halt task after handing it over, so ReplaceTask must not keep the
    // pointer.
    delete wait;
    BreakOffInteraction();
    if (m_pBoss)
        if (CMessageLog* log = LogOf(this)) log->AddOrderWaitingMessage(this, was);
}

void CGangster::HaltIfFree() {
    if (!m_dwMemberFlags.m_bHeld && IsAlive()) Halt();
}

void CGangster::Resume() {
    // Only a halt, order type 30, can be resumed; the test also keeps a second call from closing
    // the task that came after it. CloseTask then brings up whatever waits at the front of the
    // queue.
    if (m_dwMemberFlags.m_bHeld || !IsAlive() || !m_pTask || m_pTask->m_Order.m_Type != 30) return;
    m_pTask->m_Order.m_Flags |= ORDER_DONE;
    m_pTask->m_Steps.Clear();
    CloseTask();
}

// Breaks off the current task and starts the way home in two parts. The order is first aimed at a
// point 15 towards the base with running set, and TravelToTarget plans that leg. Afterwards
// running is taken back and the base itself becomes the target, so only the first stretch is run.
// Queued tasks stay in m_Tasks.
void CGangster::ReturnToBase() {
    HOST_LOG("gang", Debug, "gang %d party going home, order type %d", GetGang(),
             m_pTask ? m_pTask->m_Order.m_Type : -1);
    if (m_pTask) {
        COrder& o = m_pTask->m_Order;
        o.m_Flags |= ORDER_DONE;
        if (!(o.m_Flags & ORDER_GATHERING)) {
            if (m_pBoss && (o.m_Flags & ORDER_UNCHECKED))
                if (CMessageLog* log = LogOf(this)) log->AddOrderCompletedMessage(this, o.m_Type);
            // The team's leader frees the members' timetable entry and books the result.
            if (m_pTeamLeader) {
                HOST_LOG("gang", Debug, "gang %d team order type %d ended on the way home", GetGang(),
                         o.m_Type);
                m_pTeamLeader->OnOrderReport(o, this);
            }
        }
        delete m_pTask;
    }
    m_pTask = new CTask;
    m_pTask->m_Order.m_Type = 16;
    m_pTask->m_Order.m_Flags |= ORDER_RUN;
    m_pTask->m_Order.m_TargetPos = m_Pos;
    // The goal is the gang's own m_BasePos, not the nearest base that the other ways home use.
    // Without a gang he stays where he is.
    const CMapPos base = m_pBoss ? m_pBoss->m_BasePos : m_Pos;
    m_pTask->m_Order.m_TargetPos.MoveTowards(base, 15);
    TravelToTarget();
    m_pTask->m_Order.m_Flags &= ~ORDER_RUN;
    m_pTask->m_Order.m_TargetPos = base;
    if (IsPartyInCloseFight()) Stagger();
    SetWeapon(0);
    for (CGangMember* f : FollowersNow(m_Followers))
        if (CHood* h = AsHood(f)) h->SetWeapon(0);
}

// ---- regrouping ----

void CGangster::RegroupParty() {
    // Sorts the party by group, taking each follower off the list as he is sorted; this gangster
    // opens the first part. With himself and one follower in group A, two in B and one in no
    // group, the parts are A with two, B with two and one alone. Members without a group count as
    // sharing one.
    std::vector<std::vector<CGangMember*>> parts{{this}};
    for (CGangMember* f : FollowersNow(m_Followers)) {
        m_Followers.Remove(f);
        auto same = std::find_if(parts.begin(), parts.end(), [f](const std::vector<CGangMember*>& p) {
            return p.front()->m_pGroup == f->m_pGroup;
        });
        if (same != parts.end())
            same->push_back(f);
        else
            parts.push_back({f});
    }
    // Nobody was in another group, so the followers are simply put back. The count starts at 1
    // because entry 0 is this gangster himself.
    if (parts.size() == 1) {
        for (size_t i = 1; i < parts[0].size(); ++i) {
            m_Followers.AddUnique(parts[0][i]);
            if (CHood* h = AsHood(parts[0][i])) h->m_pCrewLeader = this;
        }
        return;
    }
    for (std::vector<CGangMember*>& part : parts) {
        CGangMember* leader = nullptr;
        // Picks who leads the part. A kind 31 takes over from whoever was chosen before; without
        // one, the first of kind 28 or 29 leads. A kind 28 who loses out leaves his team leader's
        // list, since he is about to become a follower. For the order 29, 28 the kind 29 is
        // promoted further down and the kind 28 demoted.
        for (CGangMember* m : part) {
            CGangster* g = AsGangster(m);
            if (m->m_Kind == 31) {
                if (CGangster* old = AsGangster(leader); old && old->m_Kind == 28 && old->m_pTeamLeader)
                    old->m_pTeamLeader->m_SubLeaders.Remove(old);
                leader = m;
            } else if (m->m_Kind == 29 || m->m_Kind == 28) {
                if (!leader)
                    leader = m;
                else if (g && g->m_pTeamLeader)
                    g->m_pTeamLeader->m_SubLeaders.Remove(g);
            }
        }
        if (!leader) continue;
        part.erase(std::find(part.begin(), part.end(), leader));
        // Null when the chosen leader is of kind 29, who is no gangster yet; the promotion below
        // fills it in before it is used.
        CGangster* head = AsGangster(leader);
        if (leader->m_Kind == 29) {
            auto* made = new CGangster;
            made->AssignFrom(*leader);
            made->m_Tasks.DeleteAll();
            delete made->m_pTask;
            made->m_pTask = nullptr;
            // Group and position are read before the old object leaves the world, because the new
            // one has to take over both. The old one is removed first so that two persons never
            // stand there under one identity.
            CPersonGroup* group = leader->m_pGroup;
            const CMapPos at = leader->m_Pos;
            leader->RemoveFromWorld();
            Retired(leader);
            made->SetPosition(at);
            if (made->m_pTeamLeader) {
                made->m_pTeamLeader->m_SubLeaders.AddUnique(made);
                made->m_pTeamLeader->m_Hoods.Remove(leader);
            } else if (made->m_pBoss) {
                made->m_pBoss->m_Gangsters.AddUnique(made);
            }
            if (made->m_pBoss) {
                made->m_pBoss->m_Members.Remove(leader);
                made->m_pBoss->m_Members2.Remove(leader);
            }
            // A promoted leader always needs a group for his party to meet in, so a new one is set
            // up where he stands and entered in the city's list.
            if (!group) {
                auto* team = new CTeamGroup;
                team->SetPosition(at);
                if (g_pCity) g_pCity->m_Groups.AddUnique(team);
                group = team;
            }
            made->m_pGroup = group;
            group->AddMember(made);
            head = made;
        } else if (leader->m_Kind == 31) {
            // A lieutenant at the head of a part leads his own team. TickBrawl relies on this when
            // it decides whose opponents he looks through.
            head->m_pTeamLeader = static_cast<CLieutenant*>(head);
        }
        // State 1 with no task sends each new party through TickWithoutTask, which gives out the
        // meeting places. His old task would otherwise keep him from getting there.
        head->SetSplitState(1);
        delete head->m_pTask;
        head->m_pTask = nullptr;
        for (CGangMember* m : part) {
            CGangMember* member = m;
            // A follower has to be a hood, so a gangster or lieutenant who did not become leader
            // is replaced by a new hood with his fields, place and group. This can hit the
            // gangster whose tick is running, which is why TickWithoutTask checks for a deleted
            // status right after the call.
            if (m->m_Kind == 28 || m->m_Kind == 31) {
                auto* h = new CHood;
                h->CopyHoodFields(*m);
                CPersonGroup* group = m->m_pGroup;
                const CMapPos at = m->m_Pos;
                // The gang's lists would name the old object after the deletion queue has
                // freed it; the new hood is a follower, on none of them. The regrouping
                // gangster demoted himself is retired as well, so that his id has one holder;
                // the deletion queue frees him after his tick.
                if (CGangLeader* boss = m->m_pBoss) {
                    boss->m_Members.Remove(m);
                    boss->m_Members2.Remove(m);
                    if (CGangster* g = AsGangster(m)) boss->m_Gangsters.Remove(g);
                    if (auto* l = dynamic_cast<CLieutenant*>(m)) {
                        boss->m_Lieutenants.Remove(l);
                        boss->m_Lieutenants2.Remove(l);
                    }
                }
                // A lieutenant can be his own team leader, and then there is no other list to
                // leave.
                if (CGangster* g = AsGangster(m); g && g->m_pTeamLeader && g->m_pTeamLeader != g)
                    g->m_pTeamLeader->m_SubLeaders.Remove(g);
                m->RemoveFromWorld();
                Retired(m);
                h->SetPosition(at);
                if (group) group->AddMember(h);
                member = h;
            }
            head->m_Followers.AddUnique(member);
            // The leader's list and the follower's pointer back to him must always be set
            // together.
            if (CHood* h = AsHood(member)) h->m_pCrewLeader = head;
        }
    }
}

// Brings the party together around its leader. If he stands on walkable ground he stays and the
// places spiral out from him; if not, he takes the first place of a spiral started on the street,
// and his followers get the following ones.
void CGangster::GatherParty() {
    if (!m_pTask) return;
    m_pTask->m_Steps.PushFrontWait(1, 0);
    CSpiralWalk spiral;
    if (m_Pos.IsWalkable()) {
        spiral.Init(m_Pos);
    } else {
        CMapPos start = m_Pos;
        // An x of -1 means the order has no target, so the nearest street has to do. With a
        // target, the street is chosen on the side facing it.
        if (m_pTask->m_Order.m_TargetPos.m_X == -1)
            start.FindNearestStreet();
        else
            start.SnapToStreetTowards(m_pTask->m_Order.m_TargetPos);
        spiral.Init(start);
        CMapPos to;
        spiral.Next(to);
        m_pTask->m_Steps.PlanWalk(m_Pos, to, 1, 0);
    }
    UpdateAnimation();
    for (CGangMember* f : FollowersNow(m_Followers)) {
        f->EnsureTask();
        // A follower within 96 units on both axes, one tile, is near enough and waits where he is.
        // The others drop their steps and walk to a place of their own.
        if (std::abs(f->m_Pos.DeltaX(m_Pos)) <= 96 && std::abs(f->m_Pos.DeltaY(m_Pos)) <= 96) {
            f->m_pTask->m_Steps.PushFrontWait(1, 0);
        } else {
            CMapPos to;
            spiral.Next(to);
            f->m_pTask->m_Steps.Clear();
            f->m_pTask->m_Steps.PlanWalk(f->m_Pos, to, 1, 0);
        }
        f->UpdateAnimation();
    }
}

// ---- pacing ----

void CGangster::SetPartyGait(int gait) {
    SetAction(static_cast<uint8_t>(gait));
    for (CGangMember* f : FollowersNow(m_Followers)) f->SetAction(static_cast<uint8_t>(gait));
}

void CGangster::PartyWait(int mode, int duration) {
    // The leader's ground decides for the whole party: where he cannot stand, nobody stops.
    if (!m_Pos.IsWalkable()) return;
    EnsureTask();
    m_pTask->m_Steps.PushFrontWait(mode, duration);
    UpdateAnimation();
    for (CGangMember* f : FollowersNow(m_Followers)) {
        f->EnsureTask();
        f->m_pTask->m_Steps.PushFrontWait(mode, duration);
        f->UpdateAnimation();
    }
}

// Keeps the party together on foot. A free leader waits for followers who fall behind. A held one
// matches his captor's pace with his whole party, or is set free and sent home when the captor is
// gone.
void CGangster::ChooseGait() {
    CAction* mine = Inner(FrontStep());
    if (!m_dwMemberFlags.m_bHeld) {
        if (!mine || mine->m_Kind != GOAL_WALK) return;
        const int xd = mine->m_Data.m_Walk.m_dx, yd = mine->m_Data.m_Walk.m_dy;
        for (CGangMember* f : FollowersNow(m_Followers)) {
            CAction* leg = Inner(f->FrontStep());
            if (!leg || leg->m_Kind != GOAL_WALK || leg->m_Data.m_Walk.m_Speed > 1) continue;
            // Only distance behind the leader counts. Heading in +x, a follower at -120 lags by
            // 120 and makes the party wait; the same -120 while heading in -x means he is ahead
            // and is set to 0. The y axis is weighed the same way and replaces x where the lag
            // there is greater.
            int lx = m_Pos.DeltaX(f->m_Pos);
            if (!((lx < 0 && xd == 1) || (lx > 0 && xd == -1))) lx = 0;
            int lag = lx;
            const int ly = m_Pos.DeltaY(f->m_Pos);
            if ((ly < 0 && yd == 1 && lx < std::abs(ly)) || (ly > 0 && yd == -1 && lx < ly)) lag = ly;
            // One straggler more than 100 units behind is enough. The leader alone gets the wait
            // of 16, so that the others can catch up.
            if (std::abs(lag) > 100 && m_Pos.IsWalkable()) {
                m_pTask->m_Steps.PushFrontWait(0, 16);
                UpdateAnimation();
                return;
            }
        }
        return;
    }
    if (!IsAlive()) return;
    // A prisoner delivered to the station or the headquarters has no captor and stays.
    if (!m_pCustodian && IsPrisoner()) return;
    if (!m_pCustodian || m_pCustodian->GetStatus() != kAlive) {
        // The captor is gone: the party walks home, its followers keep what they do.
        m_pCustodian = nullptr;
        m_dwMemberFlags.m_bHeld = 0;
        for (CGangMember* f : m_Followers)
            if (f) f->m_dwMemberFlags.m_bHeld = 0;
        m_Tasks.DeleteAll();
        EnsureTask();
        m_pTask->m_Order.m_Type = 16;
        m_pTask->m_Order.m_TargetPos = NearestBase(this);
        m_pTask->m_Steps.Clear();
        ShareTask();
        UpdateAnimation();
        return;
    }
    if (!mine || mine->m_Kind != GOAL_WALK) return;
    CAction* theirs = Inner(m_pCustodian->FrontStep());
    const bool captorWalks = theirs && theirs->m_Kind == GOAL_WALK;
    const bool diagonal = (mine->m_Data.m_Walk.m_dx && mine->m_Data.m_Walk.m_dy) ||
                          (captorWalks && theirs->m_Data.m_Walk.m_dx && theirs->m_Data.m_Walk.m_dy);
    // How far the captor is ahead, measured along the captor's own direction; negative means he is
    // behind. With the captor at tile 12, sub 0, the prisoner at tile 11, sub 20, and direction
    // +1, the gap is 96 - 20 = 76. A diagonal walk has no single axis to measure, and the code
    // below does not use the gap then.
    int gap = 0;
    if (captorWalks) {
        const CMapPos& c = m_pCustodian->m_Pos;
        if (theirs->m_Data.m_Walk.m_dx)
            gap = ((c.m_X - m_Pos.m_X) * 96 + c.m_SubX - m_Pos.m_SubX) * theirs->m_Data.m_Walk.m_dx;
        else
            gap = ((c.m_Y - m_Pos.m_Y) * 96 + c.m_SubY - m_Pos.m_SubY) * theirs->m_Data.m_Walk.m_dy;
    }
    const bool moving = mine->m_Data.m_Walk.m_Speed != 0;
    // The two limits lie apart so that the gait does not flicker: walking turns into running above
    // 64, and running turns back into walking below -32. At a gap of 40 the party keeps whichever
    // gait it has.
    if (moving) {
        if (!captorWalks || diagonal)
            SetPartyGait(ACTION_RUN);
        else if (m_Variant == ACTION_WALK && gap > 64)
            SetPartyGait(ACTION_RUN);
        else if (m_Variant == ACTION_RUN && gap < -32)
            SetPartyGait(ACTION_WALK);
        return;
    }
    if (!captorWalks || theirs->m_Data.m_Walk.m_Speed != 0 || diagonal) {
        SetPartyGait(ACTION_WALK);
        return;
    }
    // Both walk straight with speed 0, so here the party may also stop. A walker 70 ahead of his
    // captor waits 20, while one 50 ahead walks on.
    if (m_Variant == ACTION_WALK) {
        if (gap > 64)
            SetPartyGait(ACTION_RUN);
        else if (gap < -64 && m_Pos.IsWalkable())
            PartyWait(0, 20);
    } else if (m_Variant == ACTION_RUN) {
        // A running party waits already when it is more than 32 ahead, and drops to a walk once it
        // is within 32 on either side. At 40 behind it keeps running.
        if (gap < -32 && m_Pos.IsWalkable()) PartyWait(0, 20);
        if (std::abs(gap) < 32) SetPartyGait(ACTION_WALK);
    } else if (m_Variant == ACTION_STAND) {
        // A standing party sets off at a walk when within 32 of the captor and at a run when more
        // than 42 behind. Between the two it stays put, as it does when 32 or more ahead.
        if (gap > 42) SetPartyGait(ACTION_RUN);
        if (std::abs(gap) < 32) SetPartyGait(ACTION_WALK);
    }
}

// ---- groups and captivity ----

void CGangster::ReleaseCaptivity() {
    // Clears the group pointers of the whole party, so a caller that still has to deal with the
    // group must keep its own copy, as DropEmptyGroup does.
    m_dwMemberFlags.m_bHeld = 0;
    m_pCustodian = nullptr;
    m_pGroup = nullptr;
    for (CGangMember* f : m_Followers)
        if (f) {
            f->m_dwMemberFlags.m_bHeld = 0;
            f->m_pGroup = nullptr;
        }
    ClearAllTasks();
    m_pTask = new CTask;
    m_pTask->m_Order.m_Type = 16;
    m_pTask->m_Order.m_TargetPos = NearestBase(this);
    ShareTask();
    UpdateAnimation();
}

void CGangster::DropEmptyGroup() {
    CPersonGroup* g = m_pGroup;
    if (g && m_dwMemberFlags.m_bHeld) {
        if (g->m_bEmpty) {
            ReleaseCaptivity();
            g->RemoveMember(this);
        } else if (m_pCustodian && !g->Contains(m_pCustodian)) {
            // The captor has left the group, so the captivity is over although the group still has
            // members. After the release it is marked empty, which lets the others in it notice.
            ReleaseCaptivity();
            g->RemoveMember(this);
            g->MarkEmpty();
        }
    } else if (g) {
        if (!g->m_bEmpty) return;
        // A party still regrouping loses its task but keeps the group pointer: TickWithoutTask
        // then finds the empty group, drops it and resets the state. Outside a regrouping only the
        // steps go, and the order's routine runs anew.
        if (GetSplitState() != 0) {
            delete m_pTask;
            m_pTask = nullptr;
        } else if (m_pTask) {
            m_pTask->m_Steps.Clear();
        }
    } else if (m_dwMemberFlags.m_bHeld && !m_pCustodian && !IsPrisoner()) {
        ReleaseCaptivity();
    }
}

// ---- where an order goes next ----

CMapPos CGangster::FindTargetTileNear() {
    // Searches square rings outward from the gangster. His own tile is not tested, and his own
    // position is also the answer when nothing fits.
    const int x = m_Pos.m_X, y = m_Pos.m_Y;
    if (!m_pTask || !g_pCity) return m_Pos;
    const int wide = g_pCity->GetBlocksWide() * 5, high = g_pCity->GetBlocksHigh() * 5;
    // The rings go out until they cover the map; ring `last` is the last one searched.
    const int last = std::max({x + 1, wide - x, y + 1, high - y, 1}) - 1;
    // Only a tile of the order's area can pass, so the rings are tested only as far out as the
    // area reaches. Outside it the test still draws for the street doors it asks about; those
    // draws are counted and the generator moved on by as many before the next real test and at
    // the end, so that the same tile is found with the same draws as a test of every tile.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    const bool any = AreaTiles(m_pTask->m_Order, x0, y0, x1, y1);
    // The greatest distance from the gangster to an edge of the area. From 10,10 to an area of 12
    // to 14 by 3 to 8 the candidates are -2, 4, 7 and -2, so seven rings are tested. Without an
    // area it is 0 and the rings are passed over.
    const int reach = any ? std::min(last, std::max({x - x0, x1 - x, y - y0, y1 - y, 0})) : 0;
    uint32_t skipped = 0;
    auto hit = [&](int tx, int ty, CMapPos& out) {
        if (tx < x0 || tx > x1 || ty < y0 || ty > y1) {
            skipped += DrawsOutsideArea(tx, ty);
            return false;
        }
        // The skip has to come before the test, because the test draws random numbers itself and
        // must find the generator where a full search would have left it.
        if (skipped) GameRandomSkip(skipped);
        skipped = 0;
        if (!IsOrderTargetTile(tx, ty)) return false;
        out = CMapPos(tx, ty, 48, 48);
        return true;
    };
    CMapPos out;
    for (int i = 1; i <= reach; ++i) {
        // The order within a ring decides which of several equally near tiles wins, and how many
        // draws are taken before it: straight lines first, corners last. Rearranging these tests
        // would change the outcome of the game.
        if (hit(x, y + i, out) || hit(x, y - i, out) || hit(x + i, y, out) || hit(x - i, y, out)) return out;
        for (int j = 1; j < i; ++j)
            if (hit(x + j, y + i, out) || hit(x + j, y - i, out) || hit(x - j, y + i, out) ||
                hit(x - j, y - i, out) || hit(x + i, y + j, out) || hit(x + i, y - j, out) ||
                hit(x - i, y + j, out) || hit(x - i, y - j, out))
                return out;
        if (hit(x + i, y + i, out) || hit(x + i, y - i, out) || hit(x - i, y + i, out) ||
            hit(x - i, y - i, out))
            return out;
    }
    // The rings beyond the area, row by row: only their draws are left to take.
    const int ty0 = std::max(y - last, 0), ty1 = std::min(y + last, g_pCity->m_TilesHigh - 1);
    const int tx0 = std::max(x - last, 0), tx1 = std::min(x + last, g_pCity->m_TilesWide - 1);
    // Only the sum matters here, so the order of the tiles is free. Those within reach were
    // counted in the rings, and the gangster's own tile is excluded even when reach is 0.
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (std::abs(tx - x) > reach || std::abs(ty - y) > reach) skipped += DrawsOutsideArea(tx, ty);
    GameRandomSkip(skipped);
    return m_Pos;
}

// Not a mere question: it can draw random numbers for the street door, and for order type 18 it
// also marks plots. An additional call would shift the random sequence.
int CGangster::IsOrderTargetTile(int x, int y) {
    if (!m_pTask || !g_pCity) return 0;
    CMapTile* tile = g_pCity->GetTile(x, y);
    if (!tile) return 0;
    const COrder& o = m_pTask->m_Order;
    const int kind = tile->GetKind();
    auto* plot = PlotOf(tile);
    const CMapPos at(x, y, 48, 48);
    const int g = GetGang();
    // The kind is checked before the door, so other tiles cost no draw. DrawsOutsideArea counts on
    // exactly this, and on the door being asked for before the area is looked at.
    const bool shop = (kind == 3 || kind == 9) && at.HasStreetDoor();
    const unsigned visits = plot ? plot->GetPlotFlags() : 0u;
    switch (o.m_Type) {
        case 7: {
            // Plain citizens who run places are entities, not walking persons.
            CEntity* runner = plot ? plot->GetRunner() : nullptr;
            return o.m_Area.TestBit(x / 5, y / 5) && shop && plot->GetOwner() == m_pBoss && runner &&
                   runner->m_Kind == 15 && !(visits & 0xBu);
        }
        case 12:
            // The area bit comes first, so that this second question about the door draws nothing
            // outside the area.
            return o.m_Area.TestBit(x / 5, y / 5) && kind >= 1 && kind <= 11 && at.HasStreetDoor() && plot &&
                   !plot->HasGangFlag(g) && !(visits & 2u);
        case 15:
            return o.m_Area.TestBit(x, y) && shop;
        case 18:
            if (!o.m_Area.TestBit(x, y) || !shop || !plot) return 0;
            // The gang's own shop is no target and gets bit 4. As that bit is part of the masks 6
            // and 0x16 below, the plot stays ruled out for types 18 and 19 for as long as it is
            // set.
            if (plot->GetOwner() == m_pBoss) {
                plot->SetPlotFlags(static_cast<uint16_t>(visits | 4u));
                return 0;
            }
            return !(visits & 6u);
        case 19:
            return o.m_Area.TestBit(x, y) && shop && !(visits & 0x16u);
        default:
            return 0;
    }
}

// Needs a current task. The area is read in blocks of five by five tiles: a set block is drawn
// first, then an open street tile in it.
CMapPos CGangster::PickRandomAreaPoint() {
    const CBitGrid& area = m_pTask->m_Order.m_Area;
    // At least 1, so that the remainders below do not divide by zero when the area is empty.
    const int wide = std::max(1, area.GetWidth()), high = std::max(1, area.GetHeight());
    // Bounded draws; then the first fitting place in order, or the gangster's own position.
    for (int tries = 0; tries < 64; ++tries) {
        const int bx = GameRandom() % wide;
        const int by = GameRandom() % high;
        if (!area.TestBit(bx, by)) continue;
        for (int t = 0; t < 64; ++t) {
            CMapPos p(bx * 5 + GameRandom() % 5, 0, 48, 48);
            // Set in a statement of its own, because C++ does not fix the order in which arguments
            // are evaluated. This way x is drawn before y everywhere.
            p.m_Y = by * 5 + GameRandom() % 5;
            if (p.IsOpenStreetTile()) {
                p.SnapToWalkableQuadrant();
                return p;
            }
        }
    }
    for (int by = 0; by < high; ++by)
        for (int bx = 0; bx < wide; ++bx)
            if (area.TestBit(bx, by))
                for (int t = 0; t < 25; ++t) {
                    // Counts through the block's 25 tiles: t = 7 gives column 2, row 1.
                    CMapPos p(bx * 5 + t % 5, by * 5 + t / 5, 48, 48);
                    if (p.IsOpenStreetTile()) {
                        p.SnapToWalkableQuadrant();
                        return p;
                    }
                }
    return m_Pos;
}

// A person who is near and not shielded is approached directly. Otherwise the gangster goes only
// part of the way, to a business in the order's area near that point. Without a person that search
// starts from where he stands.
CMapPos CGangster::GetApproachPoint(CPerson* person) {
    CMapPos at = m_Pos;
    if (person) {
        const int d = static_cast<int>(m_Pos.Distance(person->m_Pos)) / MAP_SUB_UNITS;
        const bool shielded =
            person->m_Kind == 30 || IsGangBase(g_pCity ? g_pCity->GetTile(person->m_Pos.m_X, person->m_Pos.m_Y) : nullptr);
        if (d < 15 && !shielded) {
            CMapPos there = person->m_Pos;
            if (!there.IsOnBuildingTile()) there.FindNearestStreet();
            return there;
        }
        // The share of the way grows with his intelligence: at 128 and a distance of 20 he gets
        // 128 * 20 / 256 = 10 closer. Fractions are cut off, so a low value at a short distance
        // may give no advance at all.
        at.MoveTowards(person->m_Pos, m_bIntelligence * d / 256);
    }
    if (m_pTask) at.FindNearestTargetBusiness(m_pTask->m_Order.m_Area);
    return at;
}
