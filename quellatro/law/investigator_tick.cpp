// The police investigator tick by tick: the order it holds carried out (go to, guard, post,
// patrol, go and wait, raid, chase, investigate, arrest), its squad driven about in the car and
// ticked, and its reactions to shots, sightings, the car's arrival and gang violence.
#include <algorithm>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "host/log.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/accountant.h"
#include "people/action.h"
#include "people/person_group.h"
#include "shell/sound_manager.h"
#include "weekly/last_week_report.h"

namespace {

// Moves a police investigator and his squad forward one tick at a time. Tick works on the front
// step of the current task, and when no step is left RunOrder plans new ones from the order's type
// and stage. An order that is done usually gives way, through NextTask, to the task suspended
// beneath it. React breaks in from outside by moving stages and boarding phases, cutting waits
// short or starting a chase. ConfrontMember sets up the arrest, which ties the prisoner, the car
// and the squad together until Jail takes the prisoner over.
constexpr int kGoTo = 0, kGuard = 1, kPatrol = 14, kReturn = 16, kRaid = 21, kChase = 26, kPost = 30, kArrest = 32,
              kInvestigate = 33, kGoAndWait = 34, kStandBy = 35;

// Positions inside the tile are ignored, so two people at opposite corners of one tile still count
// as being in the same place.
bool SameTile(const CMapPos& a, const CMapPos& b) { return a.m_X == b.m_X && a.m_Y == b.m_Y; }

// The boarding step at the front of the person's steps, looking into a nested step.
CAction* BoardingOf(const CPerson* p) {
    CAction* front = p ? p->FrontStep() : nullptr;
    // A tail step carries its own queue, so the boarding step may lie one level down. Deeper
    // nesting is not searched.
    if (front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue)
        front = front->m_Data.m_Tail.m_pSubQueue->Front();
    return front && front->m_Kind == GOAL_VEHICLE ? front : nullptr;
}

bool IsHeldMember(const CEntity* e) {
    const CGangMember* m = AsGangMember(const_cast<CEntity*>(e));
    return m && m->m_dwMemberFlags.m_bHeld;
}

// A set block of the grid drawn at random; the draws are bounded and then the first set block
// is taken, so that a sparse grid cannot hold the simulation up.
bool DrawSetBlock(const CBitGrid& grid, int& bx, int& by) {
    const int w = grid.GetWidth(), h = grid.GetHeight();
    if (w <= 0 || h <= 0 || grid.IsEmpty()) return false;
    // A grid of 10 by 10 blocks gets 464 tries. Each try draws x before y, and that order decides
    // which block a given run of random numbers selects.
    for (int tries = 0; tries < 4 * w * h + 64; ++tries) {
        bx = static_cast<int>(GameRandom() % static_cast<uint32_t>(w));
        by = static_cast<int>(GameRandom() % static_cast<uint32_t>(h));
        if (grid.TestBit(bx, by)) return true;
    }
    for (bx = 0; bx < w; ++bx)
        for (by = 0; by < h; ++by)
            if (grid.TestBit(bx, by)) return true;
    return false;
}

// Plans a plain walk inside whatever order the person holds. The order lends its type and target
// to the planner and gets both back, so its stages go on as before; the run flag stays cleared.
void WalkWithType0(CPerson* p, const CMapPos& to) {
    p->EnsureTask();
    COrder& o = p->m_pTask->m_Order;
    const uint8_t type = o.m_Type;
    const CMapPos target = o.m_TargetPos;
    o.m_Type = 0;
    o.m_Flags &= ~ORDER_RUN;
    o.m_TargetPos = to;
    p->m_pTask->m_Steps.Clear();
    p->m_pTask->m_bPlanned = 0;
    p->m_pTask->Plan(p->m_Pos);
    // RunOrder picks its handler by this type. Left at 0, an arrest would carry on as a simple
    // go-to order.
    o.m_Type = type;
    o.m_TargetPos = target;
}

}  // namespace

// ---- small operations ----

void CPoliceLieutenant::NextTask() {
    // The old order dies here, so a reference to it held by a caller is dead afterwards. That is
    // why the order handlers return as soon as they have called this.
    delete m_pTask;
    m_pTask = m_SuspendedTasks.PopFront();
    ShareTask();
    UpdateAnimation();
}

// A group marked empty has been given up, and the arrests that rested on it go too: the current
// one and those waiting among the suspended tasks. The prisoner is forgotten only when an arrest
// is deleted.
void CPoliceLieutenant::DropEmptyGroup() {
    if (!m_pGroup || !m_pGroup->m_bEmpty) return;
    m_pGroup->RemoveMember(this);
    m_pGroup = nullptr;
    if (m_pTask && m_pTask->m_Order.m_Type == kArrest) {
        delete m_pTask;
        m_pTask = nullptr;
        m_pPrisoner = nullptr;
    }
    // The arrests are gathered first and removed afterwards, because removing a task during the
    // GetFirst and GetNext walk would change the list under its own cursor.
    std::vector<CTask*> arrests;
    CTask* t = nullptr;
    for (int more = m_SuspendedTasks.GetFirst(t); more; more = m_SuspendedTasks.GetNext(t))
        if (t && t->m_Order.m_Type == kArrest) arrests.push_back(t);
    for (CTask* a : arrests) {
        m_SuspendedTasks.Remove(a);
        delete a;
        m_pPrisoner = nullptr;
    }
}

int CPoliceLieutenant::PickPatrolPoint(const CBitGrid& area, CMapPos& out) {
    int bx = 0, by = 0;
    if (!DrawSetBlock(area, bx, by)) return 0;
    // A block without an open street tile would keep the draw going for ever: the offsets are
    // drawn a bounded number of times, then the block's tiles are searched in order.
    for (int tries = 0; tries < 100; ++tries) {
        const int dx = static_cast<int>(GameRandom() % 5), dy = static_cast<int>(GameRandom() % 5);
        // A block is 5 by 5 tiles: block (3, 2) with offsets 4 and 1 gives tile (19, 11).
        CMapPos p(static_cast<int16_t>(bx * 5 + dx), static_cast<int16_t>(by * 5 + dy), 48, 48);
        if (p.IsOpenStreetTile()) {
            p.SnapToWalkableQuadrant();
            out = p;
            return 1;
        }
    }
    for (int dx = 0; dx < 5; ++dx)
        for (int dy = 0; dy < 5; ++dy) {
            CMapPos p(static_cast<int16_t>(bx * 5 + dx), static_cast<int16_t>(by * 5 + dy), 48, 48);
            if (!p.IsOpenStreetTile()) continue;
            p.SnapToWalkableQuadrant();
            out = p;
            return 1;
        }
    // The block drawn has no open street tile. The caller ends the patrol on this 0 and does not
    // try another block.
    return 0;
}

// Gives the prisoner a copy of the investigator's whole task, so GoToTarget must have planned the
// journey first. The walk is then refitted to start where the prisoner stands, and a gangster
// passes the task on through ShareTask.
void CPoliceLieutenant::TakePrisonerAlong() {
    CPerson* p = m_pPrisoner;
    if (!p || !m_pTask) return;
    p->EnsureTask();
    *p->m_pTask = *m_pTask;
    p->m_pTask->m_Steps.RefineWalk(p->m_Pos);
    p->UpdateAnimation();
    if (auto* g = dynamic_cast<CGangster*>(p)) g->ShareTask();
}

void CPoliceLieutenant::WalkTo(const CMapPos& pos) {
    auto* car = m_pCar;
    if (!car) return;
    // Someone already under way with the car needs no boarding steps; only the car's destination
    // changes.
    if (IsInInteraction()) {
        CMapPos to = pos;
        car->SetDestination(to);
        return;
    }
    // Builds one person's way into the car: a walk to the door nearest his side, then a ride step
    // in phase 1, which TickBoarding takes over. Steps he had in that queue are lost.
    auto board = [car, &pos](CPerson* p) {
        p->EnsureTask();
        CActionQueue* q = &p->m_pTask->m_Steps;
        // While he follows someone, the ride goes into the tail's own queue, so the tail itself
        // outlives the journey.
        if (CAction* front = q->Front(); front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue)
            q = front->m_Data.m_Tail.m_pSubQueue;
        q->Clear();
        const int seat = car->PickDoorTowards(p->m_Pos);
        auto* ride = new CAction(GOAL_VEHICLE);
        ride->m_Data.m_Vehicle.m_pVehicle = car;
        ride->m_Data.m_Vehicle.m_Phase = 1;
        ride->m_Data.m_Vehicle.m_Destination = pos;
        ride->m_Data.m_Vehicle.m_ByteC = static_cast<uint8_t>(seat);
        // Both parts are pushed to the front, so the ride goes in first and the walk ends up ahead
        // of it.
        q->PushFront(ride);
        PushFrontWalk(*q, p->m_Pos, car->GetDoorPosition(seat));
        CAction* last = nullptr;
        // Only the last walking leg before the ride gets the exact flag, since that is the one
        // that must end at the door.
        for (CAction* a = q->Front(); a && a != ride; a = a->m_pNext)
            if (a->m_Kind == GOAL_WALK) last = a;
        if (last) last->m_Flags |= ACTION_EXACT;
        p->UpdateAnimation();
    };
    board(this);
    for (CPoliceman* m : m_Squad) board(m);
}

// ---- the tick ----

void CPoliceLieutenant::Tick() {
    const int directions = DirectionCount();
    // An animation index beyond the directions available is put back to a valid pair before
    // anything is drawn from it.
    if (m_Anim >= directions || m_Anim2 >= directions) {
        m_Anim = 0;
        m_Anim2 = 4;
    }
    const uint32_t state = GetStatus();
    if (state != kAlive && state != kBurning) {
        StreetTick();
    } else {
        if (m_TickPhase % 32 == 0) DropEmptyGroup();
        if (!m_pTask) {
            NextTask();
        } else if (CAction* front = FrontStep()) {
            switch (front->m_Kind) {
                case GOAL_STOP:
                    // A stop with its mode set lasts until no squad member has a task of a type
                    // other than 4. Duration 1 then lets the StreetTick below run it out.
                    if (front->m_Data.m_Stop.m_Mode) {
                        bool idle = true;
                        for (CPoliceman* m : m_Squad)
                            if (m->m_pTask && m->m_pTask->m_Order.m_Type != 4) idle = false;
                        if (idle) front->m_Data.m_Stop.m_nDuration = 1;
                    }
                    StreetTick();
                    break;
                case GOAL_TAIL:
                    // Scanning and pending events run on separate beats: phases 0, 12 and 24 scan,
                    // phases 8, 24 and 40 take an event. At 24 both run, with the scan first.
                    if (m_TickPhase % 12 == 0) {
                        PruneTargets();
                        ScanByStep();
                    }
                    if (m_TickPhase % 16 == 8) ProcessPendingEvent();
                    // A reaction may have changed the plan: the squad waits for the next tick.
                    if (!m_pTask || FrontStep() != front) return;
                    EndCurrentStep();
                    break;
                case GOAL_VEHICLE: TickBoarding(front); break;
                default: StreetTick(); break;
            }
        } else {
            RunOrder();
        }
    }
    // The copy lets dead members leave the squad during the loop. They go to the city's delete
    // queue and are not deleted here.
    std::vector<CPoliceman*> squad;
    for (CPoliceman* m : m_Squad) squad.push_back(m);
    for (CPoliceman* m : squad) {
        if (m->GetStatus() == kDead) {
            m_Squad.Remove(m);
            if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(m);
        } else {
            m->Tick();
        }
    }
}

// Phase 1 waits at the door, phase 2 rides and phase 3 gets out. The squad boards before the
// investigator and leaves before him, so he is the one who sends the car off and closes it behind
// them.
void CPoliceLieutenant::TickBoarding(CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* car = dynamic_cast<CVehicle*>(g.m_pVehicle);
    const auto past = [](const CPerson* p, int phase) {
        const CAction* b = BoardingOf(p);
        return b && b->m_Data.m_Vehicle.m_Phase > phase;
    };
    switch (g.m_Phase) {
        case 1: {
            if (!car) break;
            // The door is read before it is opened, so he can board at the earliest on a tick
            // after the one that opened it.
            const bool ready = car->IsDoorOpen(g.m_ByteC);
            car->OpenDoor(g.m_ByteC);
            bool all = ready;
            // A squad member without a boarding step does not count as past phase 1 and holds the
            // car back. The prisoner is waited for only if he has a task.
            for (CPoliceman* m : m_Squad) all = all && past(m, 1);
            if (m_pPrisoner && m_pPrisoner->m_pTask) all = all && past(m_pPrisoner, 1);
            if (!all) return;
            car->CloseAllDoors();
            RemoveFromTile();
            g.m_Phase = 2;
            car->m_Passengers.AddUnique(this);
            car->SetDestination(g.m_Destination);
            return;
        }
        case 2:
            StreetTick();
            // He is off the map while riding, so his position is copied from the car. Tests such
            // as the one for arrival at the station depend on it.
            if (m_pCar) {
                m_pCar->CloseAllDoors();
                m_Pos = m_pCar->m_Pos;
            }
            return;
        case 3: {
            if (!car) break;
            bool out = car->IsDoorOpen(g.m_ByteC);
            // A member counts as out once his boarding step is gone, whatever he does next.
            for (CPoliceman* m : m_Squad) out = out && !BoardingOf(m);
            if (!out) {
                car->OpenDoor(g.m_ByteC);
                return;
            }
            SetPosition(car->GetDoorPosition(g.m_ByteC));
            car->m_Passengers.Remove(static_cast<CPerson*>(this));
            // The step leaves the queue before the walk is planned, because WalkWithType0 clears
            // the steps. It is deleted only at the end, since g lies inside it and its destination
            // is still needed.
            m_pTask->m_Steps.Remove(front);
            const CAction* next = FrontStep();
            // The car may stop short of the destination, so the rest is walked, unless a tail
            // comes next and brings its own way.
            if (!next || next->m_Kind != GOAL_TAIL) WalkWithType0(this, g.m_Destination);
            car->CloseAllDoors();
            ShareTask();
            UpdateAnimation();
            delete front;
            return;
        }
        default:
            break;
    }
    // Reached when the car is gone or the phase is unknown. Dropping the step keeps him from
    // waiting at a door for ever.
    m_pTask->m_Steps.Remove(front);
    delete front;
    UpdateAnimation();
}

namespace {

// Waits with the mode byte set, to be ended by the squad or a reaction.
void WaitOpenly(CPoliceLieutenant* l) {
    l->m_pTask->m_Steps.PushFrontWait(1, 0);
    l->UpdateAnimation();
}

}  // namespace

void CPoliceLieutenant::RunOrder() {
    COrder& o = m_pTask->m_Order;
    const bool done = (o.m_Flags & ORDER_DONE) != 0;
    const int phase = o.GetStage();
    // This only sets the flag. What a finished order leads to is decided the next time RunOrder is
    // called, except in the patrol case, which tests the flag again at once.
    auto finish = [&o] { o.m_Flags |= ORDER_DONE; };
    // Phases 0 and 1 of a walk to the order's target, shared by several orders.
    auto goThere = [&] {
        // The trip takes two planning rounds: phase 0 sets off once the party is together, and
        // phase 1, reached when the steps have run out, waits for the stragglers before the order
        // counts as done.
        if (phase == 0) {
            if (IsPartyReady()) {
                o.SetStage(1);
                GoToTarget();
            } else {
                WaitOpenly(this);
            }
        } else if (phase == 1) {
            if (IsPartyReady()) finish();
            else WaitOpenly(this);
        }
    };
    switch (o.m_Type) {
        case kGoTo:
        case kReturn:
            // A go-to order with x at -1 has no destination. It is deleted without calling
            // NextTask, so the next tick finds no task and fetches one.
            if (o.m_Type == kGoTo && o.m_TargetPos.m_X == -1) {
                delete m_pTask;
                m_pTask = nullptr;
                return;
            }
            if (done) return NextTask();
            return goThere();
        case kGuard:
            if (!done) return goThere();
            // A guard who has been drawn off his tile starts the order afresh and walks back.
            if (SameTile(m_Pos, o.m_TargetPos)) {
                m_pTask->m_Steps.PushFrontWait(0, 12000);
                UpdateAnimation();
            } else {
                o.SetStage(0);
                o.m_Flags &= ~ORDER_DONE;
            }
            return;
        case kPost: {
            if (!done) return goThere();
            bool anyOn = SameTile(m_Pos, o.m_TargetPos);
            for (CPoliceman* m : m_Squad) anyOn = anyOn || SameTile(m->m_Pos, o.m_TargetPos);
            if (!anyOn) {
                m_pTask->m_Steps.PushFrontWait(0, 12000);
                ShareTask();
                UpdateAnimation();
            } else {
                o.SetStage(0);
                o.m_Flags &= ~ORDER_DONE;
            }
            return;
        }
        case kPatrol: {
            // An empty area ends the patrol in this same call. Otherwise the order stays open, and
            // each time the steps run out a new point is drawn.
            if (o.m_Area.IsEmpty()) finish();
            if (o.m_Flags & ORDER_DONE) return NextTask();
            if (!IsPartyReady()) {
                // The wait lasts from 48 to 111, so squads that are short of someone do not all
                // look again at the same moment.
                m_pTask->m_Steps.PushFrontWait(0, 48 + static_cast<int>(GameRandom() % 64));
                UpdateAnimation();
                return;
            }
            CMapPos point;
            if (!PickPatrolPoint(o.m_Area, point)) return finish();
            o.m_TargetPos = point;
            return GoToTarget();
        }
        case kGoAndWait:
            if (done) return NextTask();
            if (phase == 0) {
                GoToTarget();
                o.SetStage(1);
            } else if (phase == 1) {
                // With a parameter of 500 the wait is 500 to 599. The order is marked done as the
                // wait begins, so when it ends the next task follows.
                m_pTask->m_Steps.PushFrontWait(0, o.m_nParamA + static_cast<int>(GameRandom() % 100));
                ShareTask();
                UpdateAnimation();
                finish();
            }
            return;
        case kRaid: return RunRaid();
        case kChase: return RunChase();
        case kInvestigate: return RunInvestigation();
        case kArrest: return RunArrest();
        // Plans nothing, so he stays without steps until a reaction or a new task moves him.
        case kStandBy: return;
        default: return NextTask();
    }
}

// Without a chief his own position stands in for the station, so each test for having arrived
// there succeeds at once.
CMapPos CPoliceLieutenant::HomeBase() const { return m_pChief ? m_pChief->m_StationPos : m_Pos; }

CVehicle* CPoliceLieutenant::RequestCar(CMapPos& at) { return m_pChief ? m_pChief->MakePoliceCar(at) : nullptr; }

void CPoliceLieutenant::Jail(CPerson* person) {
    if (!m_pChief || !person) return;
    m_pChief->m_Prisoners.AddUnique(person);
    // A prisoner is held, a follower who walked in beside his party's leader too.
    if (CGangMember* m = AsGangMember(person)) m->m_dwMemberFlags.m_bHeld = 1;
}

CCrimeEvent* CPoliceLieutenant::CaseOf(int32_t id) { return m_pChief ? m_pChief->FindCaseOfPerson(id) : nullptr; }

void CPoliceLieutenant::RunInvestigation() {
    COrder& o = m_pTask->m_Order;
    const int phase = o.GetStage();
    auto finish = [&o] { o.m_Flags |= ORDER_DONE; };
    const CMapPos station = HomeBase();
    CCrimeEvent* e = m_pCrimeEvent;
    // Without a case the order is done, and the branch below returns. The stage code further down
    // can therefore use e without testing it.
    if (!e) finish();
    if (o.m_Flags & ORDER_DONE) {
        // A finished investigation does not fetch the next task. He goes back to the station and
        // waits there with the order still in hand.
        if (SameTile(m_Pos, station)) {
            WaitOpenly(this);
        } else {
            o.m_TargetPos = station;
            GoToTarget();
        }
        return UpdateAnimation();
    }
    if (phase == 0) {
        if (!IsPartyReady()) return;
        // One draw in three ends the visit before it starts; the others lead to the scene or to a
        // witness's home. A scene without a street door or a case without witnesses ends it too,
        // which also keeps the remainder below from dividing by zero.
        switch (GameRandom() % 3) {
            case 0: return finish();
            case 1:
                if (!e->m_Pos.HasStreetDoor()) return finish();
                o.m_TargetPos = e->m_Pos;
                break;
            default: {
                if (e->m_WitnessCount == 0) return finish();
                const CPerson* w = e->GetWitness(static_cast<int>(GameRandom() % e->m_WitnessCount));
                if (!w) return finish();
                o.m_TargetPos = CMapPos(w->m_HomeX, w->m_HomeY, 48, 48);
                break;
            }
        }
        GoToTarget();
        o.SetStage(1);
    } else if (phase == 1) {
        m_pTask->m_Steps.PushFrontWait(0, o.m_nParamA);
        o.SetStage(2);
        ShareTask();
    } else if (phase == 2) {
        o.m_TargetPos = station;
        GoToTarget();
        // Once back at the station the visit is over.
        o.SetStage(3);
    } else {
        finish();
    }
    return;
}

void CPoliceLieutenant::RunRaid() {
    COrder& o = m_pTask->m_Order;
    const bool ready = IsPartyReady() != 0;
    if (o.m_Flags & ORDER_DONE) {
        if (ready) NextTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (!ready) return WaitOpenly(this);
            if (!o.m_TargetPos.HasStreetDoor()) {
                o.m_Flags |= ORDER_DONE;
                return;
            }
            if (o.m_TargetPos.IsOnBuildingTile()) {
                // The first leg stops outside the building. The real target is put back after
                // planning, because stage 1 enters it and stage 3 raids it.
                const CMapPos target = o.m_TargetPos;
                o.m_TargetPos.MoveOutsideBuilding();
                GoToTarget();
                o.m_TargetPos = target;
            } else {
                GoToTarget();
            }
            o.SetStage(1);
            return;
        case 1:
            if (!ready) return WaitOpenly(this);
            // The door is tested again, as the place may have changed while the party was on its
            // way.
            if (!o.m_TargetPos.HasStreetDoor()) {
                o.m_Flags |= ORDER_DONE;
                return;
            }
            o.SetStage(3);
            GoToTarget();
            ApplyToArea(5, 3, 23, 0);
            ApplyToTile(o.m_TargetPos.m_X, o.m_TargetPos.m_Y, 22, 1, 0);
            if (g_pSoundManager)
                g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY,
                                             12, GetSex(), 0, 0, 0, 0);
            return;
        case 3: {
            const int step = g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1;
            // The countdown runs by the city's tick step and stops at 0: with 5 left and a step of
            // 8 it becomes 0, where the unsigned field would otherwise wrap to 65533. A step of
            // zero counts as 1, so the wait does end.
            if (o.m_nParamA > 0) {
                o.m_nParamA = static_cast<uint16_t>(std::max(0, o.m_nParamA - step));
                return;
            }
            RecordRaid(o.m_TargetPos);
            // Set before RaidTile, which may put an arrest on top of this order and reset its
            // stage. When the raid is taken up again the flag ends it; without the flag it would
            // run a second time.
            o.m_Flags |= ORDER_DONE;
            RaidTile(o.m_TargetPos);
            return;
        }
        default:
            return;
    }
}

void CPoliceLieutenant::RunChase() {
    COrder& o = m_pTask->m_Order;
    CPerson* t = AsPerson(o.m_pTarget);
    // Tested on every round, so a target who dies or is taken into custody by someone else ends
    // the chase at whatever stage it is in.
    if (!t || !t->IsAlive() || IsHeldMember(t)) o.m_Flags |= ORDER_DONE;
    if (o.m_Flags & ORDER_DONE) return NextTask();
    switch (o.GetStage()) {
        case 0: {
            if (!IsPartyReady()) {
                WaitOpenly(this);
                return UpdateAnimation();
            }
            CGangster* leader = dynamic_cast<CGangster*>(t);
            // A hood answers through his crew leader, so chasing any one of them makes the leader
            // and all his followers wanted.
            if (!leader)
                if (auto* hood = dynamic_cast<CHood*>(t)) leader = hood->m_pCrewLeader;
            if (leader) {
                leader->m_dwMemberFlags.m_bWanted = 1;
                for (CGangMember* f : leader->m_Followers) f->m_dwMemberFlags.m_bWanted = 1;
            }
            o.m_nSeenBy = 0;
            o.SetStage(1);
            m_pTask->m_Steps.PushFrontSubQueue(t, t->m_Pos, 3, (o.m_Flags & ORDER_TEAM) ? 4 : 1);
            if (CAction* tail = FrontStep(); tail && tail->m_Kind == GOAL_TAIL) {
                uint32_t& settings = tail->m_Data.m_Tail.m_Settings;
                // The sight flag is brought into line with where the target is now. If he is found
                // near, the whole party counts as seeing him: with 3 in the squad the count is 4.
                if ((settings & TAIL_IN_SIGHT) && !IsNear(t)) {
                    settings &= ~TAIL_IN_SIGHT;
                    o.m_nSeenBy = 0;
                } else if (!(settings & TAIL_IN_SIGHT) && FindTargetNear(t)) {
                    settings |= TAIL_IN_SIGHT;
                    o.m_nSeenBy = m_Squad.m_Count + 1;
                }
            }
            ShareTask();
            return UpdateAnimation();
        }
        case 1:
            if (t->m_Pos.IsOnBuildingTile() && SameTile(t->m_Pos, m_Pos)) {
                // Cornered where he hid.
                t->Die();
                o.SetStage(2);
            } else if (o.m_nSeenBy >= 1) {
                o.SetStage(2);
                // The order shows type 3 only while ShareTask runs, so that the squad is handed
                // the shooting. His own order is a chase again straight afterwards, and RunOrder
                // comes back here.
                o.m_Type = 3;
                m_pTask->m_bPlanned = 0;
                m_pTask->m_Steps.Clear();
                m_pTask->m_Steps.PushFrontShoot(t);
                ShareTask();
                o.m_Type = kChase;
            } else if (!t->IsAlive()) {
                o.SetStage(2);
                o.m_Flags |= ORDER_DONE;
            } else {
                m_pTask->m_Steps.PushFrontSubQueue(t, t->m_Pos, 3, (o.m_Flags & ORDER_TEAM) ? 4 : 1);
                ShareTask();
            }
            return;
        case 2:
            // Shots that did not kill send the order back to stage 0, where the pursuit is set up
            // again.
            if (!t->IsAlive()) o.m_Flags |= ORDER_DONE;
            else o.SetStage(0);
            return;
        default:
            return;
    }
}

// Stage 0 calls the car and surrounds the prisoner, and stage 1 waits for it beside him. React
// moves the order to stage 2 when the car arrives, the journey is planned there, and stage 3 hands
// the prisoner over. With no car to be had, stage 1 sets out on foot and goes straight to 3.
void CPoliceLieutenant::RunArrest() {
    COrder& o = m_pTask->m_Order;
    CPerson* p = m_pPrisoner;
    if (!p || !p->IsAlive()) {
        o.m_Flags |= ORDER_DONE;
        m_pPrisoner = nullptr;
    }
    if (o.m_Flags & ORDER_DONE) return NextTask();
    const CMapPos station = HomeBase();
    switch (o.GetStage()) {
        case 0: {
            CMapPos at = p->m_Pos;
            // A car he already has is sent to the prisoner; only without one is a new one
            // requested.
            if (!m_pCar) m_pCar = RequestCar(at);
            else if (m_pCar) m_pCar->SetDestination(at);
            if (m_pCar) m_pCar->m_Passengers.AddUnique(static_cast<CPerson*>(this));
            auto surround = [this](CPerson* who) {
                CMapPos point = who->m_Pos;
                // Each call takes the next point of the group's spiral, so the officers spread out
                // around the prisoner. Without a group each keeps to his own position.
                if (m_pGroup) m_pGroup->m_Spiral.Next(point);
                WalkWithType0(who, point);
                if (auto* officer = dynamic_cast<CPoliceman*>(who); officer && officer->m_WeaponKind == 9) {
                    who->m_AnimRow = 9;
                    who->SetAction(50);
                }
                who->UpdateAnimation();
            };
            surround(this);
            for (CPoliceman* m : m_Squad) surround(m);
            UpdateAnimation();
            o.SetStage(1);
            return;
        }
        case 1:
            if (m_pCar) {
                m_pTask->m_Steps.PushFrontWaitFor(0, 12000, p);
                UpdateAnimation();
                return;
            }
            o.m_TargetPos = station;
            GoToTarget();
            TakePrisonerAlong();
            o.SetStage(3);
            return;
        case 2:
            o.m_TargetPos = station;
            GoToTarget();
            if (auto* g = dynamic_cast<CGangster*>(p)) g->m_pCar = m_pCar;
            else if (auto* a = dynamic_cast<CAccountant*>(p)) a->m_pVehicle = m_pCar;
            // Comes after GoToTarget, because the prisoner copies the steps it has just planned.
            TakePrisonerAlong();
            o.SetStage(3);
            return;
        case 3: {
            // The steps ran out before the station was reached, so stage 2 plans the rest of the
            // way from here.
            if (!SameTile(m_Pos, station)) {
                o.SetStage(2);
                return;
            }
            // Nobody is jailed until the squad, the prisoner and, for a gangster, his own party
            // have all come in. Followers are handed over before their leader.
            if (!IsPartyReady()) return;
            if (!SameTile(p->m_Pos, station)) return WaitOpenly(this);
            auto* g = dynamic_cast<CGangster*>(p);
            if (g && !g->IsPartyReady()) return;
            if (g) {
                for (CGangMember* f : g->m_Followers) Jail(f);
                g->m_pCustodian = nullptr;
            }
            Jail(p);
            if (CCrimeEvent* e = CaseOf(p->m_Id))
                if (g_pLastWeekReport) g_pLastWeekReport->AddArrest(p->m_Id, e);
            m_pPrisoner = nullptr;
            o.m_Flags |= ORDER_DONE;
            return;
        }
        default:
            return;
    }
}

// ---- meeting gang members ----

int CPoliceLieutenant::ConfrontMember(CGangMember* member, bool raid, bool& goOn) {
    // goOn tells RaidTile whether to go on to the next person on the tile. The return value is 1
    // when the member was dealt with and 0 when nobody was left to deal with.
    goOn = false;
    if (m_pGroup) {
        // Marking the old group empty is the signal on which other investigators in it leave,
        // through DropEmptyGroup.
        m_pGroup->MarkEmpty();
        m_pGroup->RemoveMember(this);
        m_pGroup = nullptr;
    }
    if (g_pCity) {
        auto* group = new CPersonGroup;
        g_pCity->m_Groups.AddUnique(group);
        group->SetPosition(member->m_Pos);
        group->AddMember(this);
        m_pGroup = group;
    }
    const int32_t id = member->m_Id;
    const int givesIn = member->BeArrested(this);
    HOST_LOG("law", Debug, "%s %d arrests member %d of gang %d: %s",
             m_Kind == 20 ? "FBI investigator" : "police investigator", static_cast<int>(m_Id), id,
             member->GetGang(), givesIn ? "taken" : "resists");
    // The member is looked up again by id after the arrest attempt. One who is gone, dead or of a
    // kind outside 26 to 31 ends the meeting with 0.
    CGangMember* m = g_pCity ? AsGangMember(g_pCity->FindObjectById(id)) : member;
    if (!m || m->m_Kind < 26 || m->m_Kind > 31 || !m->IsAlive()) return 0;
    if (raid && m->m_Kind == 30) {
        // A gang leader found in a raid is taken at once.
        m->m_dwMemberFlags.m_bHeld = 1;
        Jail(m);
        goOn = true;
        return 1;
    }
    // In a raid, members of kinds 26 and 27 do not end the search of the tile, whether they give
    // in or are chased.
    goOn = raid && (m->m_Kind == 26 || m->m_Kind == 27);
    if (!givesIn) {
        Chase(m);
        return 1;
    }
    CPerson* prisoner = m;
    if (m->m_Kind == 29) {
        auto* hood = dynamic_cast<CHood*>(m);
        // An arrested hood stands for his crew, so it is the crew leader who becomes the prisoner.
        prisoner = hood && hood->m_pCrewLeader ? static_cast<CPerson*>(hood->m_pCrewLeader) : m;
    } else if (m->m_Kind == 26 || m->m_Kind == 27 || m->m_Kind == 30) {
        // His own plans are wiped and replaced by a long wait, so that he stands still until the
        // party has come for him.
        m->m_Tasks.DeleteAll();
        m->EnsureTask();
        m->m_pTask->m_Order.m_Type = 0;
        m->m_pTask->m_Steps.Clear();
        m->m_pTask->m_Steps.PushFrontWait(0, 10000);
    }
    if (m_pTask) {
        // The interrupted task is kept beneath the arrest without steps and at stage 0, so it is
        // planned afresh from wherever he is when it comes up again.
        m_pTask->m_Order.SetStage(0);
        m_pTask->m_Steps.Clear();
        m_SuspendedTasks.PushFront(m_pTask);
    }
    m_pTask = new CTask;
    m_pTask->m_Order = COrder(0, 1);
    m_pTask->m_Order.m_Type = kArrest;
    m_pTask->m_Order.m_Flags &= ~ORDER_RUN;
    m_pPrisoner = prisoner;
    ShareTask();
    UpdateAnimation();
    return 1;
}

int CPoliceLieutenant::ReportSighting(CPerson* person) {
    // Sightings count only on patrol and with no prisoner in hand, so other duties are not
    // interrupted by passers-by.
    if (!person || m_pPrisoner || !m_pTask || m_pTask->m_Order.m_Type != kPatrol) return 0;
    if (m_Pos.Distance(person->m_Pos) >= 193) return 0;
    CGangMember* member = AsGangMember(person);
    const int g = member ? member->GetGang() : 15;
    if (member && !member->m_dwMemberFlags.m_bHeld && g != 15) {
        const int h = GetHostility(g), f = GetFavour(g), n = member->m_nSuspicion;
        // With hostility 20, suspicion 30 and favour 10, 50 against 10 means a confrontation. On
        // the gang's payroll it is 50 against 74, and he looks away.
        if (h + n < f + (IsOnPayroll(g) ? 64 : 0)) return 0;
    }
    if (g_pSoundManager)
        g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY, 10,
                                     GetSex(), 0, 0, 0, 0);
    if (!member || member->m_dwMemberFlags.m_bHeld) return 0;
    bool goOn = false;
    return ConfrontMember(member, false, goOn);
}

std::vector<CGangMember*> CPoliceLieutenant::FreeMembersOn(const CMapPos& pos) {
    // The members are collected before anyone is confronted, because an arrest can change what
    // stands on the tile during the walk over it.
    std::vector<CGangMember*> members;
    CMapTile* tile = g_pCity ? g_pCity->GetTile(pos.m_X, pos.m_Y) : nullptr;
    if (!tile) return members;
    CMapObject* o = nullptr;
    for (int more = tile->FirstObject(&o); more && o; more = tile->NextObject(&o))
        if (CGangMember* m = AsGangMember(o); m && !m->m_dwMemberFlags.m_bHeld && m->GetGang() != 15) members.push_back(m);
    return members;
}

void CPoliceLieutenant::RaidTile(const CMapPos& pos) {
    for (CGangMember* m : FreeMembersOn(pos)) {
        bool goOn = false;
        ConfrontMember(m, true, goOn);
        if (!goOn) return;
    }
}

int CPoliceLieutenant::MeetRival(CPerson* member) {
    if (!member) return 2;
    if (GetShootingTargetGang() != -1) {
        StartPursuit(member);
        return 2;
    }
    Chase(member);
    return 2;
}

// ---- reactions ----

void CPoliceLieutenant::Chase(CPerson* person) {
    // The person must not be null, since his position is read for the order. StartTask receives a
    // local task that ends with this call.
    CTask chase;
    chase.m_Order = COrder(0, 1);
    chase.m_Order.m_Type = kChase;
    chase.m_Order.m_pTarget = person;
    chase.m_Order.m_TargetPos = person->m_Pos;
    StartTask(chase);
}

void CPoliceLieutenant::StartChaseOf(CEntity* source) {
    CPerson* p = AsPerson(source);
    // A chase already under way is kept, so a second shot or sighting does not swap the target.
    if (!p || (m_pTask && m_pTask->m_Order.m_Type == kChase)) return;
    Chase(p);
    if (m_pChief) m_pChief->NoteEvent();
}

void CPoliceLieutenant::React(CEntity* source, uint8_t code) {
    if (!IsAlive()) return;
    // His own signals are ignored except 2 and 5, which make him count again who has the target in
    // sight.
    if (source == this && code != 2 && code != 5) return;
    const bool arrest = m_pTask && m_pTask->m_Order.m_Type == kArrest;
    const int phase = m_pTask ? m_pTask->m_Order.GetStage() : 0;
    if (IsInInteraction()) {
        switch (code) {
            case 0: case 3: case 4:
                // Trouble on the road makes the car plan its arrival, but not while a prisoner is
                // being driven to the station.
                if (!(arrest && (phase == 2 || phase == 3)) && m_pCar) m_pCar->PlanArrival();
                return;
            case 6: {
                if (!m_pTask) return;
                CAction* front = FrontStep();
                // Takes him off the passenger list and sends the car back to the station.
                auto sendHome = [this] {
                    if (!m_pCar) return;
                    m_pCar->m_Passengers.Remove(static_cast<CPerson*>(this));
                    CMapPos home = HomeBase();
                    m_pCar->SetDestination(home);
                };
                if (!front) {
                    if (arrest) m_pTask->m_Order.SetStage(2);
                    else sendHome();
                    return;
                }
                CAction* ride = BoardingOf(this);
                if (!ride) {
                    if (arrest) {
                        m_pTask->m_Order.SetStage(2);
                        delete m_pTask->m_Steps.PopFront();
                    } else {
                        for (CPoliceman* m : m_Squad)
                            if (CAction* b = BoardingOf(m); b && b == m->FrontStep()) b->m_Data.m_Vehicle.m_Phase = 3;
                        sendHome();
                    }
                    return;
                }
                // The car has arrived, so everyone with a boarding step goes to phase 3 together.
                // The prisoner is told through his own React, and TickBoarding then lets the squad
                // out first.
                ride->m_Data.m_Vehicle.m_Phase = 3;
                if (m_pCar) m_pCar->m_Passengers.Remove(static_cast<CPerson*>(this));
                for (CPoliceman* m : m_Squad)
                    if (CAction* b = BoardingOf(m)) b->m_Data.m_Vehicle.m_Phase = 3;
                if (m_pPrisoner) m_pPrisoner->React(nullptr, 6);
                return;
            }
            default:
                return;
        }
    }
    if (arrest && phase == 2) return;
    switch (code) {
        case 0: case 3: case 4:
            // When the source is itself of a law kind, the nearest target is pursued, so that
            // officers do not chase one another.
            if (source && source->m_Kind >= 17 && source->m_Kind <= 20) {
                StartPursuit(FindNearestTarget(nullptr));
            } else {
                StartChaseOf(source);
            }
            return;
        case 1:
            if (CAction* front = FrontStep()) {
                // A duration of 1 lets the wait run out by itself on its next tick; the step is
                // not removed from under the code that is using it.
                if (front->m_Kind == GOAL_STOP) front->m_Data.m_Stop.m_nDuration = 1;
                else if (front->m_Kind == GOAL_WAIT_NEAR) front->m_Data.m_WaitNear.m_nDuration = 1;
            }
            for (CPoliceman* m : m_Squad) m->React(nullptr, 1);
            return;
        case 2: case 5: {
            if (!m_pTask) return;
            auto sees = [](const CPerson* p) {
                const CAction* f = p->FrontStep();
                return f && f->m_Kind == GOAL_TAIL && (f->m_Data.m_Tail.m_Settings & TAIL_IN_SIGHT);
            };
            // The count is made anew from everyone's tail step and not adjusted by one, so a lost
            // or repeated signal cannot leave it wrong. RunChase opens fire once it is at least 1.
            int n = sees(this) ? 1 : 0;
            for (CPoliceman* m : m_Squad) n += sees(m) ? 1 : 0;
            m_pTask->m_Order.m_nSeenBy = n;
            return;
        }
        case 6:
            if (m_pTask && FrontStep()) {
                if (arrest) {
                    // The car has come for the prisoner: stage 2 is set and the wait beside him is
                    // taken off, so the next tick finds no step there and plans the journey.
                    m_pTask->m_Order.SetStage(2);
                    delete m_pTask->m_Steps.PopFront();
                }
            } else if (m_pTask) {
                if (arrest) m_pTask->m_Order.SetStage(2);
            } else if (m_pCar) {
                m_pCar->m_Passengers.Remove(static_cast<CPerson*>(this));
            }
            return;
        case 7:
            if (!m_pPrisoner && !IsHeldMember(source)) ReportSighting(AsPerson(source));
            return;
        case 20: {
            CGangMember* m = AsGangMember(source);
            // Only a member whose current order is of type 25, 26 or 28 sets off a chase. Someone
            // without a task gives -1 and is left alone.
            const int type = m && m->m_pTask ? m->m_pTask->m_Order.m_Type : -1;
            if ((type == 25 || type == 26 || type == 28)) StartChaseOf(source);
            return;
        }
        default:
            CPoliceman::React(source, code);
            return;
    }
}
