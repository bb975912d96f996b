// The police investigator: squad votes, pending events, copies and the succession on death.
#include <gtest/gtest.h>

#include <vector>

#include "datakit/quellatro/world_tables.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/tests/officials_fixture.h"

namespace {

// Puts lieutenants with small squads on the chief's duty lists and calls their methods one at a
// time, without running the game's clock. Investigator() ties each squad together in both
// directions: the lieutenant lists his members, and each member points back to him and to the
// chief. A test then sets a task, status, weapon or car by hand, makes the call, and reads the
// result from the lieutenant, his members and the chief's lists. Steps that refer to a car local
// to a test are taken out before the test returns, because the people outlive that car.
class PoliceInvestigatorTest : public OfficialsTest {
protected:
    CPoliceChief& Chief() { return *m_City->m_pPoliceChief; }
    /// An investigator on duty list `list` with `members` policemen, all at home.
    template <class T = CPoliceLieutenant>
    T* Investigator(int list, int members, int32_t id) {
        auto* l = new T;
        l->m_Id = id;
        l->m_pChief = &Chief();
        l->CPerson::SetPosition(m_Home);  // exactly there: his own placing scatters
        for (int i = 0; i < members; ++i) {
            auto* m = new CPoliceman;
            // Members take the ids just after their leader's, so leaders in one test need ids
            // further apart than the squad size: leader 760 with two members uses 761 and 762, and
            // the next leader there is 765.
            m->m_Id = id + 1 + i;
            m->m_pLeader = l;
            m->m_pChief = &Chief();
            m->SetPosition(m_Home);
            l->m_Squad.AddUnique(m);
        }
        // The index chooses the duty: the tests below find a lieutenant put on list 2 in
        // m_Investigators and one put on list 1 in m_PatrolUnits.
        Chief().DutyList(list).AddUnique(l);
        return l;
    }
};

/// Records the events it reacts to.
class Listener : public CPoliceLieutenant {
public:
    // The base class reaction is not called, so an event leaves no trace except its entry here,
    // and the order of entries is the order of handling.
    void React(CEntity* source, uint8_t code) override { m_Heard.push_back({source, code}); }
    std::vector<std::pair<CEntity*, uint8_t>> m_Heard;
};

TEST_F(PoliceInvestigatorTest, AnEmptySquadIsReadyAndVotesAlone) {
    CPoliceLieutenant* l = Investigator(0, 0, 100);
    EXPECT_EQ(l->IsPartyReady(), 1);
    EXPECT_EQ(l->PartyWithinOneTile(m_Home), 1) << "his own answer wins";
    // The squad is empty, so the vote is his answer alone: yes for the tile he stands on, no for
    // one six tiles away.
    CMapPos far = m_Home;
    far.m_X = static_cast<int16_t>(far.m_X + 6);
    EXPECT_EQ(l->PartyWithinOneTile(far), 0);

    CPoliceLieutenant* busy = Investigator(0, 1, 200);
    CPoliceman* member = busy->m_Squad.m_Head->m_Element;
    EXPECT_EQ(busy->IsPartyReady(), 1) << "a member without a task is ready";
    member->m_pTask = new CTask;
    EXPECT_EQ(busy->IsPartyReady(), 0) << "a task and no step is not";
    // The task still has no step. The order type alone turns the answer to ready, so readiness
    // can't be judged from the steps only.
    member->m_pTask->m_Order.m_Type = 4;
    EXPECT_EQ(busy->IsPartyReady(), 1);
}

TEST_F(PoliceInvestigatorTest, EventsPostedAThenBAreHandledBThenA) {
    auto* l = Investigator<Listener>(2, 0, 300);
    CPerson* a = Make<CPerson>(m_Home);
    CPerson* b = Make<CPerson>(m_Home);
    l->PostEvent(a, 4);
    l->PostEvent(b, 7);
    l->PostEvent(l, 9);  // his own is ignored
    // One call handles everything waiting. Three events were posted and two are heard, the latest
    // first, and the list is empty afterwards.
    l->ProcessPendingEvent();
    ASSERT_EQ(l->m_Heard.size(), 2u);
    EXPECT_EQ(l->m_Heard[0].first, b);
    EXPECT_EQ(l->m_Heard[1].first, a);
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 0);
    l->SetStatus(kDead);
    l->PostEvent(a, 4);
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 0) << "nobody listens once he is gone";
}

TEST_F(PoliceInvestigatorTest, TheFirstActiveMemberSucceedsWithEverything) {
    CPoliceLieutenant* dead = Investigator(2, 3, 400);
    auto* car = new CCar;
    dead->m_pCar = car;
    dead->m_pTask = new CTask;
    dead->m_pTask->m_Order.m_Type = 33;
    dead->m_SuspendedTasks.PushBack(new CTask);
    CPerson* prisoner = Make<CPerson>(m_Home);
    dead->m_pPrisoner = prisoner;
    CCrimeEvent* e = Chief().CreateCrimeEvent(3);
    dead->m_pCrimeEvent = e;
    CPoliceman* heir = dead->m_Squad.m_Head->m_Element;
    // An unusual value, so that finding 170 on the successor shows the skill was carried over and
    // is not a default.
    heir->m_Skill = 170;

    dead->Die();
    // The dead man stays on the list and the successor is added at its tail, which makes 2 and
    // lets the next line find him there.
    ASSERT_EQ(Chief().m_Investigators.m_Count, 2) << "the successor joins the same duty list";
    auto* next = Chief().m_Investigators.m_Tail->m_Element;
    EXPECT_EQ(next->m_Kind, 18);
    // The successor is a new object and not the heir changed in place. He takes over the heir's id
    // and skill, while the old policeman goes to the delete queue.
    EXPECT_EQ(next->m_Id, heir->m_Id);
    EXPECT_EQ(next->m_Skill, 170);
    EXPECT_EQ(next->m_pCar, car);
    EXPECT_EQ(dead->m_pCar, nullptr);
    ASSERT_NE(next->m_pTask, nullptr);
    EXPECT_EQ(next->m_pTask->m_Order.m_Type, 33);
    EXPECT_EQ(next->m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(next->m_pPrisoner, prisoner);
    EXPECT_EQ(next->m_pLeader, nullptr);
    EXPECT_EQ(next->m_pChief, &Chief());
    // Three members less the heir leaves two, and each must point to the new leader, since the old
    // one no longer has a squad.
    ASSERT_EQ(next->m_Squad.m_Count, 2);
    for (CPoliceman* m : next->m_Squad) EXPECT_EQ(m->m_pLeader, next);
    EXPECT_EQ(dead->m_Squad.m_Count, 0);
    EXPECT_EQ(dead->m_pCrimeEvent, nullptr);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(heir))) << "the old policeman is gone";
    // The car passes straight to the successor. It becomes a loose car only when nobody can take
    // over, as in the next test.
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 0);
    next->m_pPrisoner = dead->m_pPrisoner = nullptr;  // the test's own person
}

TEST_F(PoliceInvestigatorTest, WithNoActiveMemberTheCarIsLeftAndTheSquadGoesHome) {
    CPoliceLieutenant* dead = Investigator(1, 2, 500);
    // Dying members can't succeed him, yet they are still released from the squad: both are
    // counted in the reserve afterwards, with no leader.
    for (CPoliceman* m : dead->m_Squad) m->SetStatus(kDying);
    auto* car = new CCar;
    dead->m_pCar = car;
    const int reserve = Chief().m_Reserve.m_Count;
    dead->Die();
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count, 1) << "nobody succeeds him";
    ASSERT_EQ(Chief().m_LooseCars.m_Count, 1);
    EXPECT_EQ(Chief().m_LooseCars.m_Head->m_Element, car);
    EXPECT_EQ(dead->m_Squad.m_Count, 0);
    EXPECT_EQ(Chief().m_Reserve.m_Count, reserve + 2) << "his members wait at the station";
    for (CPoliceman* m : Chief().m_Reserve) EXPECT_EQ(m->m_pLeader, nullptr);
    dead->Die();
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 1) << "a dead investigator dies once";
}

TEST_F(PoliceInvestigatorTest, AttitudeGoalAndWitnessWeightFollowTheCase) {
    CPoliceLieutenant* l = Investigator(2, 0, 600);
    Bytes(*l, 0, 3, 0);
    // Hostility less favour is 3 here, so the sum is 3 - 6 = -3, which an unsigned byte holds as
    // 256 - 3 = 253.
    EXPECT_EQ(l->GetAttitudeGoal(0), 253) << "hostility - favour - 6, in 8 bits";
    EXPECT_EQ(l->GetAttitudeGoal(5), 0);
    // The values differ so that the result shows which constant was used: 7 comes back while he
    // has no case, and 100 is the base once he has one.
    SetGameConstant(111, 100);
    SetGameConstant(112, 510);
    SetGameConstant(113, 7);
    SetGameConstant(114, 0);
    EXPECT_EQ(l->GetWitnessWeight(1), 7);
    CCrimeEvent* e = Chief().CreateCrimeEvent(2);
    e->m_pInvestigator = l;
    e->m_Evidence = 20;
    CGangMember* perp = Make<CGangMember>(m_Home);
    perp->m_dwMemberFlags.m_nMemberGang = 1;
    e->AddPerpetrator(perp);
    // The base of 100, his net hostility to the perpetrator's gang, and the 20 points of evidence.
    // The test links the case only from the event's side, through its m_pInvestigator.
    EXPECT_EQ(l->GetWitnessWeight(1), 100 + l->GetNetHostility(1) + 20);
}


// ---- the squad at work ----

CAction* Ride(CCar* car, int phase) {
    auto* a = new CAction(GOAL_VEHICLE);
    a->m_Data.m_Vehicle.m_pVehicle = car;
    a->m_Data.m_Vehicle.m_Phase = static_cast<uint8_t>(phase);
    return a;
}

CAction* Tail(CPerson* p) {
    p->m_pTask->m_Steps.PushFrontSubQueue(nullptr, p->m_Pos, 1, 4);
    CAction* tail = p->FrontStep();
    // The step was pushed with a null queue and callers use the queue at once, so an empty one is
    // supplied if none was made. The person must already have a task.
    if (!tail->m_Data.m_Tail.m_pSubQueue) tail->m_Data.m_Tail.m_pSubQueue = new CActionQueue;
    return tail;
}

TEST_F(PoliceInvestigatorTest, OrdersAreQueuedByTypeWithDurationsAndTheStation) {
    CPoliceLieutenant* l = Investigator(0, 0, 700);
    // Order types 1 and 30 take their duration from the crime kind of the same number. Two
    // different efforts would expose a mixed-up index.
    m_City->m_CrimeKinds[1].m_nBaseEffort = 111;
    m_City->m_CrimeKinds[30].m_nBaseEffort = 333;
    Chief().m_StationPos = At(20, 30);
    EXPECT_EQ(l->AddOrder(nullptr), 0);
    struct Case {
        int type, taken;
    };
    int queued = 0;
    for (const Case& c : {Case{0, 1}, Case{3, 1}, Case{14, 1}, Case{26, 1}, Case{29, 1}, Case{32, 1}, Case{33, 1},
                          Case{34, 1}, Case{35, 1}, Case{1, 1}, Case{21, 1}, Case{30, 1}, Case{16, 1}, Case{2, 0},
                          Case{4, 0}, Case{31, 0}, Case{36, 0}}) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(c.type);
        EXPECT_EQ(l->AddOrder(&o), c.taken) << "type " << c.type;
        queued += c.taken;
        // The count rises only for accepted orders, so a refused type must leave the queue as it
        // was.
        EXPECT_EQ(l->m_SuspendedTasks.GetCount(), queued);
        if (!c.taken) continue;
        const COrder& q = l->m_SuspendedTasks.m_pTail->m_Order;
        EXPECT_EQ(q.m_Type, c.type);
        // Here -1 means that no duration is checked for this type.
        const int duration = c.type == 1 ? 111 : c.type == 30 ? 333 : -1;
        if (duration >= 0) {
            EXPECT_EQ(q.m_nParamA, duration) << "type " << c.type;
        }
        if (c.type == 16) {
            EXPECT_EQ(q.m_TargetPos, Chief().m_StationPos);
        }
    }
    EXPECT_EQ(l->m_pTask, nullptr) << "taken up when the current task ends";
}

TEST_F(PoliceInvestigatorTest, ASuspendedTaskKeepsThePhaseItsTypeResumesAt) {
    struct Case {
        int type, stage, kept;
    };
    CPoliceLieutenant* l = Investigator(0, 0, 710);
    // Most of these restart at stage 0. Type 32 keeps stage 2 only; type 33 keeps stage 2 and
    // falls back from 3 to 2, but restarts from 1 or 5; type 7 keeps its stage 3.
    for (const Case& c : {Case{0, 3, 0}, Case{14, 2, 0}, Case{1, 2, 0}, Case{30, 1, 0}, Case{32, 1, 0}, Case{32, 2, 2},
                          Case{32, 3, 0}, Case{32, 4, 0}, Case{33, 1, 0}, Case{33, 2, 2}, Case{33, 3, 2},
                          Case{33, 5, 0}, Case{7, 3, 3}}) {
        l->m_pTask = new CTask;
        l->m_pTask->m_Order.m_Type = static_cast<uint8_t>(c.type);
        l->m_pTask->m_Order.SetStage(c.stage);
        // Set beforehand so that the check below can see it cleared. Types 1 and 30 lose the flag
        // when suspended, and the other types in the table keep it.
        l->m_pTask->m_Order.m_Flags |= ORDER_DONE;
        l->m_pTask->m_Steps.PushFrontWait(0, 5);
        CTask* t = l->m_pTask;
        l->SuspendCurrentTask();
        EXPECT_EQ(l->m_pTask, nullptr);
        ASSERT_EQ(l->m_SuspendedTasks.m_pHead, t) << "set aside at the front";
        EXPECT_EQ(t->m_Order.GetStage(), c.kept) << "type " << c.type << " stage " << c.stage;
        EXPECT_EQ(t->m_Steps.GetCount(), 0);
        EXPECT_EQ((t->m_Order.m_Flags & ORDER_DONE) != 0, c.type != 1 && c.type != 30) << "type " << c.type;
    }
    // An arrest in its third phase makes the prisoner wait.
    CPerson* prisoner = Make<CPerson>(m_Home);
    l->m_pPrisoner = prisoner;
    l->m_pTask = new CTask;
    l->m_pTask->m_Order.m_Type = 32;
    l->m_pTask->m_Order.SetStage(3);
    l->SuspendCurrentTask();
    ASSERT_NE(prisoner->FrontStep(), nullptr);
    EXPECT_EQ(prisoner->FrontStep()->m_Kind, GOAL_STOP);
    EXPECT_EQ(prisoner->FrontStep()->m_Data.m_Stop.m_nDuration, 12000);
    l->m_pPrisoner = nullptr;
}

TEST_F(PoliceInvestigatorTest, ANewTaskKeepsTheRideAndGoesToTheSquad) {
    CPoliceLieutenant* l = Investigator(0, 2, 720);
    l->m_pTask = new CTask;
    l->m_pTask->m_Order.m_Type = 14;
    CCar car;
    CAction* ride = Ride(&car, 1);
    l->m_pTask->m_Steps.PushFront(ride);
    CTask model;
    model.m_Order.m_Type = 33;
    model.m_Steps.PushFrontWait(0, 40);
    EXPECT_EQ(l->StartTask(model), 1);
    ASSERT_NE(l->m_pTask, nullptr);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 33);
    EXPECT_EQ(l->FrontStep(), ride) << "the boarding goes on in the new task";
    // One wait copied from the model plus the ride moved over from the old task.
    EXPECT_EQ(l->m_pTask->m_Steps.GetCount(), 2);
    ASSERT_EQ(l->m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(l->m_SuspendedTasks.m_pHead->m_Order.m_Type, 14);
    for (CPoliceman* m : l->m_Squad) {
        ASSERT_NE(m->m_pTask, nullptr);
        EXPECT_EQ(m->m_pTask->m_Order.m_Type, 33) << "the task is shared";
    }
    // The car is a local of this test, so no step may point to it after the return. Remove only
    // detaches the step, which is why it is deleted separately.
    l->m_pTask->m_Steps.Remove(ride);
    delete ride;
    for (CPoliceman* m : l->m_Squad) m->m_pTask->m_Steps.Clear();
}

TEST_F(PoliceInvestigatorTest, TheOldestSuspendedTaskIsResumedAndAnArrestDropped) {
    CPoliceLieutenant* l = Investigator(0, 0, 730);
    auto queue = [&](int type, int stage) {
        auto* t = new CTask;
        t->m_Order.m_Type = static_cast<uint8_t>(type);
        t->m_Order.SetStage(stage);
        // Each task goes in at the front, so the one queued first ends up at the tail.
        l->m_SuspendedTasks.PushFront(t);
        return t;
    };
    CTask* oldest = queue(1, 3);
    queue(14, 2);
    l->m_pTask = new CTask;
    l->ResumeOldestTask();
    EXPECT_EQ(l->m_pTask, oldest);
    EXPECT_EQ(oldest->m_Order.GetStage(), 0);
    // Resuming one task empties the whole queue: the type 14 task set aside later is discarded,
    // not kept for another turn.
    EXPECT_EQ(l->m_SuspendedTasks.GetCount(), 0);
    l->m_pTask->m_Steps.PushFrontWait(0, 9);
    l->ResumeOldestTask();
    EXPECT_EQ(l->m_pTask, oldest) << "nothing set aside: the current one stays";
    EXPECT_EQ(oldest->m_Steps.GetCount(), 0) << "without its steps";
    queue(32, 2);
    l->ResumeOldestTask();
    EXPECT_EQ(l->m_pTask, nullptr) << "an arrest is not taken up again";
}

TEST_F(PoliceInvestigatorTest, TheSquadIsPlacedTogetherInsideAndScatteredOutside) {
    CPoliceLieutenant* l = Investigator(0, 3, 740);
    const CMapPos door = EntranceTile();
    ASSERT_NE(door.m_X, -1);
    EXPECT_EQ(l->SetPosition(door), 1);
    EXPECT_EQ(l->m_Pos, door);
    for (CPoliceman* m : l->m_Squad) EXPECT_EQ(m->m_Pos, door);
    // A fixed seed makes the scatter the same on every run.
    GameRandomSeed(5);
    l->SetPosition(m_Home);
    int apart = 0;
    for (CPoliceman* m : l->m_Squad) {
        EXPECT_LT(m->m_Pos.Distance(m_Home), 4.0 * MAP_SUB_UNITS);
        apart += !(m->m_Pos == l->m_Pos);
    }
    EXPECT_GT(apart, 0) << "on the points of a spiral round the place";
}

TEST_F(PoliceInvestigatorTest, ARandomBlockOfTheGridAndNoHangOnAnEmptyOne) {
    CPoliceLieutenant* l = Investigator(0, 1, 750);
    CBitGrid grid(40, 32);
    const CMapPos before = l->m_Pos;
    l->MoveToRandomBlock(grid);
    // With no bit set there is no block to draw, so the call has to return and leave him where he
    // was.
    EXPECT_EQ(l->m_Pos, before) << "no set block: nowhere to go";
    const int bx = m_Home.m_X / 5, by = m_Home.m_Y / 5;
    grid.SetBit(bx, by);
    l->MoveToRandomBlock(grid);
    // A grid cell covers 5 by 5 tiles and its middle tile is at offset 2: tile 23 lies in block 4,
    // whose centre is tile 22. With a single bit set, the random choice has only one outcome.
    const CMapPos centre(static_cast<int16_t>(bx * 5 + 2), static_cast<int16_t>(by * 5 + 2), 48, 48);
    EXPECT_LT(l->m_Pos.Distance(centre), 4.0 * MAP_SUB_UNITS);
    EXPECT_LT(l->m_Squad.m_Head->m_Element->m_Pos.Distance(centre), 5.0 * MAP_SUB_UNITS);
}

TEST_F(PoliceInvestigatorTest, TheSquadVotesOnAShotAndOnItsGround) {
    m_City->m_Combat.m_HitRows = datakit::quellatro::defaultHitRows();
    m_City->m_Combat.m_DamageRows = datakit::quellatro::defaultDamageRows();
    for (int w : {1, 9}) {
        const int row = CCombatTables::WeaponRow(w);
        // Every entry of a row gets the same value, so range can't matter: weapon 1 can hit and
        // weapon 9 can't.
        for (int32_t& v : m_City->m_Combat.m_HitRows[size_t(row)]) v = w == 1 ? 50 : 0;
    }
    CPoliceLieutenant* l = Investigator(0, 2, 760);
    l->m_WeaponKind = 9;
    EXPECT_EQ(l->PartyCanHitFrom(m_Home), 0) << "he cannot himself";
    l->m_WeaponKind = 1;
    CPoliceLieutenant* alone = Investigator(0, 0, 765);
    alone->m_WeaponKind = 1;
    EXPECT_EQ(alone->PartyCanHitFrom(m_Home), 1) << "an empty squad's vote is his";
    for (CPoliceman* m : l->m_Squad) m->m_WeaponKind = 9;
    // He votes along with his members and the majority decides: one against two gives 0, and
    // arming one member makes it two to one and gives 1.
    EXPECT_EQ(l->PartyCanHitFrom(m_Home), 0) << "two cannot, one can";
    l->m_Squad.m_Head->m_Element->m_WeaponKind = 1;
    EXPECT_EQ(l->PartyCanHitFrom(m_Home), 1);

    EXPECT_EQ(l->PartyOnStreetOrInside(), 1);
    CPoliceman* last = l->m_Squad.m_Tail->m_Element;
    const CMapPos home = last->m_Pos;
    last->m_Pos = EntranceTile();
    EXPECT_EQ(l->PartyOnStreetOrInside(), 1) << "inside a building counts";
    last->m_Pos.m_X = 250;  // off the map: neither street nor building
    // Here one member out of place is enough for 0, although the other two still qualify. This
    // vote must be unanimous, unlike the one on the shot.
    EXPECT_EQ(l->PartyOnStreetOrInside(), 0);
    last->m_Pos = home;
}

TEST_F(PoliceInvestigatorTest, TheTaskAndTheNestedStepsAreSharedWithActiveMembers) {
    CPoliceLieutenant* l = Investigator(0, 2, 770);
    CPoliceman* dying = l->m_Squad.m_Tail->m_Element;
    dying->SetStatus(kDying);
    l->m_pTask = new CTask;
    l->m_pTask->m_Order.m_Type = 14;
    l->ShareTask();
    CPoliceman* first = l->m_Squad.m_Head->m_Element;
    ASSERT_NE(first->m_pTask, nullptr);
    EXPECT_EQ(first->m_pTask->m_Order.m_Type, 14);
    EXPECT_EQ(dying->m_pTask, nullptr) << "the dying get nothing";

    CAction* tail = Tail(l);
    CMapPos end = m_Home;
    end.m_X = static_cast<int16_t>(end.m_X + 3);
    tail->m_Data.m_Tail.m_pSubQueue->PlanWalk(l->m_Pos, end, 0, 0);
    const int legs = tail->m_Data.m_Tail.m_pSubQueue->GetCount();
    // An empty plan would leave nothing to share, and the checks below would prove nothing.
    ASSERT_GT(legs, 0);
    first->m_pTask->m_Steps.PushFrontWait(0, 5);
    l->ShareSubPlan();
    CAction* theirs = first->FrontStep();
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->m_Kind, GOAL_TAIL) << "the wait ahead of it went";
    ASSERT_NE(theirs->m_Data.m_Tail.m_pSubQueue, nullptr);
    EXPECT_GT(theirs->m_Data.m_Tail.m_pSubQueue->GetCount(), 0);
    // He had only a wait and no tail step. Sharing the plan gives him a tail step with its own
    // filled queue, and that step replaces the wait.
    EXPECT_EQ(first->m_pTask->m_Steps.GetCount(), 1);
}

TEST_F(PoliceInvestigatorTest, BreakingOffTheRideTakesTheMembersOutOfTheCar) {
    CPoliceLieutenant* l = Investigator(0, 2, 780);
    CCar car;
    l->m_pTask = new CTask;
    l->m_pTask->m_Steps.PushFront(Ride(&car, 2));
    CPoliceman* boarding = l->m_Squad.m_Head->m_Element;
    CPoliceman* riding = l->m_Squad.m_Tail->m_Element;
    for (CPoliceman* m : l->m_Squad) m->m_pTask = new CTask;
    // Phase 1 is a man still getting in and phase 2, below, one already riding. Both rides start
    // inside the sub-queue of a tail step.
    Tail(boarding)->m_Data.m_Tail.m_pSubQueue->PushFront(Ride(&car, 1));
    CAction* ride = Ride(&car, 2);
    Tail(riding)->m_Data.m_Tail.m_pSubQueue->PushFront(ride);
    EXPECT_EQ(l->BreakOffInteraction(), 1);
    EXPECT_EQ(boarding->FrontStep()->m_Data.m_Tail.m_pSubQueue->GetCount(), 0) << "one getting in stays out";
    EXPECT_EQ(boarding->m_pTask->m_Steps.GetCount(), 1);
    // The very same step has been lifted out of the sub-queue to the front of his task, so getting
    // out comes before anything else.
    EXPECT_EQ(riding->FrontStep(), ride) << "one riding gets out first";
    for (CPoliceman* m : l->m_Squad) m->m_pTask->m_Steps.Clear();
    l->m_pTask->m_Steps.Clear();
}

TEST_F(PoliceInvestigatorTest, ReplanAndTheWalkToTheTarget) {
    CPoliceLieutenant* l = Investigator(0, 1, 790);
    l->Replan();
    // He had no task, so Replan has to create one: an order of type 0 to a building tile, without
    // the run flag.
    ASSERT_NE(l->m_pTask, nullptr);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 0);
    EXPECT_TRUE(l->m_pTask->m_Order.m_TargetPos.IsOnBuildingTile());
    EXPECT_EQ(l->m_pTask->m_Order.m_Flags & ORDER_RUN, 0u);

    l->m_pTask->m_Order.m_Type = 1;
    CMapPos target = m_Home;
    target.m_X = static_cast<int16_t>(target.m_X + 4);
    l->m_pTask->m_Order.m_TargetPos = target;
    // GoToTarget works from the order already in the task, so type and target have to be set
    // first. It fills in the steps for him and for his member too.
    l->GoToTarget();
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 1) << "planned as a walk, the type kept";
    EXPECT_GT(l->m_pTask->m_Steps.GetCount(), 0);
    CPoliceman* m = l->m_Squad.m_Head->m_Element;
    ASSERT_NE(m->m_pTask, nullptr);
    EXPECT_GT(m->m_pTask->m_Steps.GetCount(), 0) << "the squad walks with him";
}

}  // namespace
