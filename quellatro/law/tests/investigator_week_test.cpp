// The police investigator's week and his work on the street: the solving roll, the witnesses
// weighed, payroll drops, prisoners delivered, demotion, the gang's offer; the order handlers,
// the confrontation on patrol, the arrest with a car, the raid and the chase.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "law/officials.h"
#include "map/building.h"
#include "movement/vehicle_kinds.h"
#include "people/person_group.h"
#include "people/tests/officials_fixture.h"
#include "shell/session.h"

namespace {

// Runs police lieutenants through a game week or a single tick and checks what becomes of them,
// their cases and their prisoners. A test promotes a man from the chief's reserve into a duty list
// with an order, ties a crime event to him where needed, and then drives him through NewWeek,
// Tick, React, Approach or ReportSighting. Stages, evidence and positions are often written
// straight into the objects, so that a test can start in the middle of a job. People, tasks and
// events point at one another, so the clean-up cuts those links before the base fixture takes its
// turn.
class InvestigatorTest : public OfficialsTest {
protected:
    void SetUp() override {
        // Has to come first, because Chief() is reached through m_City.
        OfficialsTest::SetUp();
        SetGameConstant(9, 0);
        // Prisoners are delivered to the station, so the tests can compare their position with
        // m_Home.
        Chief().m_StationPos = m_Home;
    }
    void TearDown() override {
        Chief().m_Prisoners.RemoveAll();
        // The fixture frees the city's person groups before the city's last reference pass.
        for (CPersonGroup* group : m_City->m_Groups)
            for (CPerson* p : group->m_Members) p->m_pGroup = nullptr;
        // The tasks made with new in Investigator() are deleted here, along with those a reaction
        // has suspended. The pointer is cleared so that later clean-up does not meet a deleted
        // task.
        Chief().ForEachStaff([](CPerson* p) {
            p->m_pGroup = nullptr;
            delete p->m_pTask;
            p->m_pTask = nullptr;
            static_cast<CPoliceman*>(p)->m_SuspendedTasks.DeleteAll();
        });
        for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
            for (CPoliceLieutenant* l : Chief().DutyList(i)) {
                l->m_pPrisoner = nullptr;
                // A confrontation posts the gangster's answer, and the fixture frees him first.
                l->m_PendingEvents.RemoveAll();
            }
        // Stays last, since the steps above still walk the city's groups and the chief's lists.
        OfficialsTest::TearDown();
    }
    CPoliceChief& Chief() { return *m_City->m_pPoliceChief; }
    /// An investigator of the list with `members` men and a task of the order type.
    CPoliceLieutenant* Investigator(CList<CPoliceLieutenant>& list, int type, int members = 0) {
        // Recruiting first guarantees that the reserve has a head to promote. If earlier men are
        // still in the reserve, the one promoted need not be the one just recruited.
        Chief().Recruit();
        CPoliceLieutenant* l = Chief().MakeLeader(Chief().m_Reserve.m_Head->m_Element, list);
        for (int i = 0; i < members; ++i) {
            CPoliceman* m = Chief().Recruit();
            // A squad member leaves the reserve and is linked both ways, from the squad list and
            // through m_pLeader. Counts of the reserve after a demotion depend on this.
            Chief().m_Reserve.Remove(m);
            l->m_Squad.AddUnique(m);
            m->m_pLeader = l;
        }
        COrder order(0, 1);
        order.m_Type = static_cast<uint8_t>(type);
        order.m_TargetPos = m_Home;
        l->m_pTask = new CTask;
        l->m_pTask->SetOrder(order);
        return l;
    }
    /// A case of gang 1 worked by the investigator, with a witness who does not lean against it.
    CCrimeEvent* Case(CPoliceLieutenant* l, int evidence, int witnesses) {
        CCrimeEvent* e = Chief().CreateCrimeEvent(5);
        // Ids step by ten from 600 and m_Ids restarts at 0 for every test, so the first case uses
        // 600 and the second 610. A test making ten cases would reach 690, so hand-picked ids must
        // stay clear of the range it uses.
        e->AddPerpetrator(Member<CGangster>(600 + 10 * m_Ids++));
        for (int i = 0; i < witnesses; ++i) {
            CPerson* w = Make<CPerson>(m_Home);
            Bytes(*w, 1, 0, 255);
            e->AddWitness(w);
        }
        // Set after the witnesses are added, so the case starts with exactly the figure passed in,
        // whatever the calls above did to it.
        e->m_Evidence = evidence;
        e->m_WeeksLeft = 3;
        e->SetStatus(BeingInvestigated);
        // The case and its investigator refer to each other, and both directions must be set.
        e->m_pInvestigator = l;
        l->m_pCrimeEvent = e;
        return e;
    }
    /// The arrest entries of the last-week report.
    int Arrests() {
        int n = 0;
        for (CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext) n += e->m_Type == 9;
        return n;
    }
    int m_Ids = 0;
};

// The roll adds skill, evidence and a random number from 0 to 49, and the case is solved when the
// sum is above 300.
TEST_F(InvestigatorTest, TheSolvingRollNeedsAWitnessAndBeatsThreeHundred) {
    struct Roll {
        uint8_t skill;
        int evidence;
        int solves;  // 1 always, 0 never, -1 on some rolls
    };
    // 255 + 46 is 301, which wins even with a roll of 0. 200 + 50 reaches only 299 with the best
    // roll, 49. 200 + 60 needs a roll of 41 or more.
    for (const Roll& r : {Roll{255, 46, 1}, Roll{200, 50, 0}, Roll{200, 60, -1}}) {
        int solved = 0;
        const int tries = 40;
        for (uint32_t seed = 1; seed <= tries; ++seed) {
            // A new man and a new case are needed for every seed, because solving the case takes
            // the investigator off duty.
            CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33);
            l->m_Skill = r.skill;
            CCrimeEvent* e = Case(l, r.evidence, 1);
            // The witness leaves the evidence alone: only the roll decides.
            e->m_Evidence = r.evidence;
            // Seeded after the setup, so that random numbers drawn while building the case cannot
            // shift the roll under test.
            GameRandomSeed(seed);
            l->NewWeek();
            if (e->GetStatus() == Solved) {
                ++solved;
                // The demoted lieutenant is marked kDeleted but can still be read after NewWeek,
                // and several tests here rely on that.
                EXPECT_EQ(l->GetStatus(), kDeleted) << "solved: back to the ranks";
                EXPECT_EQ(l->m_pCrimeEvent, nullptr);
            }
        }
        if (r.solves == 1) {
            EXPECT_EQ(solved, tries);
        } else if (r.solves == 0) {
            EXPECT_EQ(solved, 0);
        } else {
            // random % 50 above 40: nine rolls in fifty.
            EXPECT_GT(solved, 0);
            // Nine in fifty over 40 tries is about 7 solved cases, so the limit of 20 leaves wide
            // room for chance.
            EXPECT_LT(solved, tries / 2);
        }
    }
    CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33);
    l->m_Skill = 255;
    // Skill and evidence alone make 505, far above 300, so only the missing witness can hold the
    // case back.
    CCrimeEvent* e = Case(l, 250, 0);
    DiagnosticSwitch = 0;
    for (int week = 0; week < 3 && e->GetStatus() != Dropped; ++week) {
        l->NewWeek();
        EXPECT_NE(e->GetStatus(), Solved) << "no witness, never solved";
        // The test counts the weeks down itself. Unless the case is dropped sooner, NewWeek sees
        // 3, 2 and 1 weeks left, and the call after the loop sees 0.
        --e->m_WeeksLeft;
    }
    l->NewWeek();
    EXPECT_EQ(e->GetStatus(), Dropped) << "out of weeks";
}

TEST_F(InvestigatorTest, WitnessesWhoLeanAgainstTheGangAreLostOneAtATime) {
    CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33);
    l->m_Skill = 0;
    CCrimeEvent* e = Case(l, 100, 0);
    CPerson* a = Make<CPerson>(m_Home);
    CPerson* b = Make<CPerson>(m_Home);
    Bytes(*a, 1, 200, 0);
    Bytes(*b, 1, 200, 0);
    e->AddWitness(a);
    e->AddWitness(b);
    // Read after both witnesses are added, so the expected value starts from whatever evidence
    // they left.
    const int evidence = e->m_Evidence;
    l->NewWeek();
    EXPECT_EQ(e->m_WitnessCount, 1) << "the second moved up and was not weighed";
    EXPECT_EQ(e->GetWitness(0), b);
    // Losing one witness costs a fifth, and 20 percent of the remainder is left. Evidence of 100
    // would go to 80 and then to 16. Both divisions round down, so the order of the steps matters.
    EXPECT_EQ(e->m_Evidence, (evidence - evidence / 5) * 20 / 100);
}

TEST_F(InvestigatorTest, AnInvestigatorOnTheGangsPayrollDropsTheCase) {
    CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33);
    l->SetOnPayroll(1);
    CCrimeEvent* e = Case(l, 60, 1);
    // The second perpetrator belongs to another gang. The case is dropped all the same, so one
    // perpetrator from the paying gang is enough.
    CGangster* other = Member<CGangster>(690);
    other->m_dwMemberFlags.m_nMemberGang = 2;
    e->AddPerpetrator(other);
    l->NewWeek();
    EXPECT_EQ(e->GetStatus(), Dropped);
    EXPECT_EQ(e->m_WeeksLeft, 1);
    EXPECT_EQ(l->GetStatus(), kDeleted);
    ASSERT_EQ(Chief().m_Reserve.m_Count, 1) << "a plain policeman again";
    // Compared by id and not by pointer, because l itself is already marked kDeleted.
    EXPECT_EQ(Chief().m_Reserve.m_Head->m_Element->m_Id, l->m_Id);
    EXPECT_EQ(Chief().m_Investigators.m_Count, 0);
}

TEST_F(InvestigatorTest, TheWeekDeliversThePrisonerAndGivesUpTheCar) {
    CPoliceLieutenant* l = Investigator(Chief().m_BackupSquads, 14, 2);
    l->m_pCar = new CCar;
    CGangster* g = Member<CGangster>(700);
    CCrimeEvent* e = Chief().CreateCrimeEvent(5);
    e->AddPerpetrator(g);
    l->m_pPrisoner = g;
    // A member nobody holds, present so that the single arrest entry is shown to come from the
    // prisoner alone.
    CGangster* loose = Member<CGangster>(710);
    l->NewWeek();
    EXPECT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(g)));
    EXPECT_EQ(g->m_Pos.m_X, m_Home.m_X);
    EXPECT_EQ(Arrests(), 1);
    EXPECT_EQ(l->m_pCar, nullptr);
    EXPECT_EQ(l->GetStatus(), kDeleted) << "a backup squad lasts a week";
    EXPECT_EQ(Chief().m_BackupSquads.m_Count, 0);
    // The leader and his two men all return to the reserve.
    EXPECT_EQ(Chief().m_Reserve.m_Count, 3);
    (void)loose;
}

TEST_F(InvestigatorTest, GuardsAndPatrolsStayOnDuty) {
    CPoliceLieutenant* guard = Investigator(Chief().m_GuardSquads, 1, 1);
    CPoliceLieutenant* patrol = Investigator(Chief().m_PatrolUnits, 14);
    patrol->m_pTask->m_Order.m_Area.Resize(m_City->GetBlocksWide(), m_City->GetBlocksHigh());
    // The area holds one bit per block of 5 by 5 tiles, so tile coordinates are divided by 5.
    patrol->m_pTask->m_Order.m_Area.SetBit(m_Home.m_X / 5, m_Home.m_Y / 5);
    guard->NewWeek();
    patrol->NewWeek();
    EXPECT_EQ(guard->GetStatus(), kAlive);
    EXPECT_EQ(guard->m_Squad.m_Count, 1);
    EXPECT_EQ(patrol->GetStatus(), kAlive);
    // With x = 13 the block is 2, which starts at tile 10 and has its centre at 12.
    EXPECT_EQ(patrol->m_Pos.m_X, m_Home.m_X / 5 * 5 + 2) << "the centre of its block";
}

TEST_F(InvestigatorTest, AnOfferIsRefusedByAHostileInvestigatorAndAcceptedOtherwise) {
    CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33, 1);
    CCrimeEvent* e = Case(l, 60, 1);
    CGangster* lawyer = Member<CGangster>(800);
    lawyer->m_bIntelligence = 10;
    Bytes(*l, 1, 100, 50);
    // The refusal itself raises hostility by 16, from 100 to 116. The next offer succeeds against
    // that higher figure because the lawyer's intelligence is now 200.
    EXPECT_EQ(l->Approach(lawyer), 0);
    EXPECT_EQ(l->GetHostility(1), 116) << "repeated offers get harder";
    EXPECT_NE(e->GetStatus(), Dropped);
    lawyer->m_bIntelligence = 200;
    CSpiralWalk meeting;
    meeting.InitScattered(m_Home, 1);
    EXPECT_EQ(l->Approach(lawyer, &meeting), 1);
    EXPECT_EQ(e->GetStatus(), Dropped) << "the case of the offering gang";
    EXPECT_EQ(l->m_pCrimeEvent, e) << "kept until the week's end";
    bool waits = false;
    for (CAction* a = l->m_pTask->m_Steps.Front(); a; a = a->m_pNext) waits = waits || a->m_Kind == GOAL_WAIT_NEAR;
    EXPECT_TRUE(waits) << "it waits beside the person at the meeting";
    // Through a squad member the approach reaches the leader.
    CPoliceman* m = l->m_Squad.m_Head->m_Element;
    EXPECT_EQ(m->Approach(lawyer), 1);
    EXPECT_TRUE(m->WasApproachedBy(1));
}

TEST_F(InvestigatorTest, ASolvedCopKillingRaisesTheKillersCountsUpToTheTop) {
    CPoliceLieutenant* l = Investigator(Chief().m_Investigators, 33);
    // 255 + 250 passes 300 with any roll, so the case is solved without seeding the generator.
    l->m_Skill = 255;
    CCrimeEvent* e = Case(l, 250, 1);
    e->m_Kind = 26;
    auto* victim = Make<CPoliceman>(m_Home);
    e->SetTarget(victim);
    // The count tops out at 31. Adding 4 to 29 gives 33, which five bits would store as 1.
    e->GetPerp(0)->SetOffences(29);
    l->NewWeek();
    ASSERT_EQ(e->GetStatus(), Solved);
    EXPECT_EQ(e->GetPerp(0)->GetOffences(), 31) << "saturates instead of wrapping to 1";
    e->SetTarget(nullptr);
}

// ---- on the street ----

TEST_F(InvestigatorTest, APatrolConfrontsOnlyMembersWhoseNotorietyOutweighsItsFavour) {
    CPoliceLieutenant* l = Investigator(Chief().m_PatrolUnits, 14);
    CGangster* g = Member<CGangster>(1900);
    g->SetPosition(l->m_Pos);
    Bytes(*l, 1, 50, 100);
    // One below the threshold of 50 set by the first of the two bytes.
    g->m_nSuspicion = 49;
    EXPECT_EQ(l->ReportSighting(g), 0);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 14);
    l->SetOnPayroll(1);
    g->m_nSuspicion = 100;
    EXPECT_EQ(l->ReportSighting(g), 0) << "on the payroll it takes favour + 64";
    // 50 + 64 is 114, and reaching the threshold exactly is enough to be confronted.
    g->m_nSuspicion = 114;
    EXPECT_EQ(l->ReportSighting(g), 1);
    const int type = l->m_pTask->m_Order.m_Type;
    EXPECT_TRUE(type == 32 || type == 26) << "an arrest or a chase";
    // The outcome is not seeded, so either order may follow, but a prisoner is held exactly when
    // it is an arrest.
    EXPECT_EQ(type == 32, l->m_pPrisoner == g);
}

TEST_F(InvestigatorTest, AnArrestWithACarDrivesThePrisonerToTheStation) {
    CPoliceLieutenant* l = Investigator(Chief().m_PatrolUnits, 32);
    auto* car = new CCar;
    car->ParkNear(m_Home);
    l->m_pCar = car;
    CGangster* g = Member<CGangster>(950);
    l->m_pPrisoner = g;
    l->Tick();
    EXPECT_EQ(l->m_pTask->m_Order.GetStage(), 1) << "not planned yet -> moving to prisoner";
    EXPECT_TRUE(ListContains(car->m_Passengers, static_cast<CPerson*>(l)));
    // Emptying the steps stands for the planned walk or ride being finished, so the next Tick goes
    // on to what follows. The same device is used further down.
    l->m_pTask->m_Steps.Clear();
    l->Tick();
    ASSERT_NE(l->FrontStep(), nullptr);
    EXPECT_EQ(l->FrontStep()->m_Kind, GOAL_WAIT_NEAR) << "waits beside the prisoner";
    // Takes him out of the car by hand before code 6 moves the order from stage 1 to stage 2.
    car->m_Passengers.Remove(static_cast<CPerson*>(l));
    l->React(nullptr, 6);
    EXPECT_EQ(l->m_pTask->m_Order.GetStage(), 2) << "the car has come";
    l->m_pTask->m_Steps.Clear();
    l->Tick();
    EXPECT_EQ(l->m_pTask->m_Order.GetStage(), 3);
    EXPECT_EQ(g->m_pCar, car) << "the prisoner rides in the car";
    // At the station, the prisoner beside him: he is handed over with an arrest entry.
    CCrimeEvent* e = Chief().CreateCrimeEvent(5);
    e->AddPerpetrator(g);
    l->m_pTask->m_Steps.Clear();
    g->m_pTask->m_Steps.Clear();
    g->m_pCar = nullptr;
    // The qualified call runs CPerson's own SetPosition, bypassing any override in the police
    // classes.
    l->CPerson::SetPosition(m_Home);
    g->SetPosition(m_Home);
    l->Tick();
    EXPECT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(g)));
    EXPECT_EQ(l->m_pPrisoner, nullptr);
    EXPECT_EQ(Arrests(), 1);
}

TEST_F(InvestigatorTest, AChaseTargetHidingOnTheInvestigatorsTileDies) {
    const CMapPos inside = EntranceTile();
    CPoliceLieutenant* l = Investigator(Chief().m_PatrolUnits, 26);
    CGangster* g = Member<CGangster>(970);
    g->SetPosition(inside);
    l->CPerson::SetPosition(inside);
    l->m_pTask->m_Order.m_pTarget = g;
    // Starts the chase at stage 1 with both men already on one tile, so a single Tick settles it.
    l->m_pTask->m_Order.SetStage(1);
    l->Tick();
    EXPECT_NE(g->GetStatus(), kAlive);
    EXPECT_EQ(l->m_pTask->m_Order.GetStage(), 2);
}

TEST_F(InvestigatorTest, HandlersWalkWaitAndFinish) {
    // Within this test the local struct hides the fixture's Case method.
    struct Case {
        int type;
        int phase;
        int stageAfter;
    };
    // A go-to and a go-and-wait set out; an order of no police type is dropped.
    for (const Case& c : {Case{0, 0, 1}, Case{16, 0, 1}, Case{1, 0, 1}, Case{30, 0, 1}, Case{34, 0, 1}}) {
        CPoliceLieutenant* l = Investigator(Chief().m_GuardSquads, c.type);
        l->m_pTask->m_Order.SetStage(c.phase);
        l->Tick();
        ASSERT_NE(l->m_pTask, nullptr) << "type " << c.type;
        EXPECT_EQ(l->m_pTask->m_Order.GetStage(), c.stageAfter) << "type " << c.type;
    }
    CPoliceLieutenant* odd = Investigator(Chief().m_GuardSquads, 4);
    odd->Tick();
    EXPECT_EQ(odd->m_pTask, nullptr) << "no police handler: the task is dropped";
    // A finished guard on its tile keeps watch there.
    CPoliceLieutenant* guard = Investigator(Chief().m_GuardSquads, 1);
    guard->m_pTask->m_Order.m_TargetPos = guard->m_Pos;
    guard->m_pTask->m_Order.m_Flags |= ORDER_DONE;
    guard->Tick();
    ASSERT_NE(guard->FrontStep(), nullptr);
    EXPECT_EQ(guard->FrontStep()->m_Kind, GOAL_STOP);
    // A patrol picks a street spot of its area.
    CPoliceLieutenant* patrol = Investigator(Chief().m_PatrolUnits, 14);
    COrder& o = patrol->m_pTask->m_Order;
    o.m_Area.Resize(m_City->GetBlocksWide(), m_City->GetBlocksHigh());
    o.m_Area.SetBit(m_Home.m_X / 5, m_Home.m_Y / 5);
    patrol->Tick();
    // Whole blocks are compared, because any open street tile of the chosen block is acceptable.
    EXPECT_EQ(o.m_TargetPos.m_X / 5, m_Home.m_X / 5);
    EXPECT_EQ(o.m_TargetPos.m_Y / 5, m_Home.m_Y / 5);
    EXPECT_TRUE(o.m_TargetPos.IsOpenStreetTile());
    o.m_Area.ClearAll();
    patrol->m_pTask->m_Steps.Clear();
    // The task is gone after this call, so the reference o into its order must not be used again.
    patrol->Tick();
    EXPECT_EQ(patrol->m_pTask, nullptr) << "an area without blocks ends the patrol";
}

TEST_F(InvestigatorTest, ReactionsEndWaitsAndChaseTheViolent) {
    CPoliceLieutenant* l = Investigator(Chief().m_GuardSquads, 1);
    l->m_pTask->m_Steps.PushFrontWait(0, 500);
    l->React(nullptr, 1);
    // The wait stays at the front of the steps, cut from 500 to 1, and is not removed.
    EXPECT_EQ(l->FrontStep()->m_Data.m_Stop.m_nDuration, 1) << "code 1 ends the wait";
    CGangster* g = Member<CGangster>(1980);
    g->m_pTask->m_Order.m_Type = 12;
    l->React(g, 20);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 1) << "no violence in exploring";
    g->m_pTask->m_Order.m_Type = 25;
    l->React(g, 20);
    ASSERT_NE(l->m_pTask, nullptr);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 26) << "a bomber is chased";
    EXPECT_EQ(l->m_pTask->m_Order.m_pTarget, g);
    EXPECT_EQ(l->m_SuspendedTasks.GetCount(), 1) << "the guard duty waits for the chase";
    CGangster* other = Member<CGangster>(1990);
    l->React(other, 0);
    EXPECT_EQ(l->m_pTask->m_Order.m_pTarget, g) << "one chase at a time";
}

TEST_F(InvestigatorTest, ARaidTakesTheGangLeaderOnTheTileToTheStation) {
    CPoliceLieutenant* l = Investigator(Chief().m_PatrolUnits, 21);
    const CMapPos door = EntranceTile();
    l->m_pTask->m_Order.m_TargetPos = door;
    // Enters the raid at stage 3 with the gang leader already on the target tile, so the approach
    // is not played through.
    l->m_pTask->m_Order.SetStage(3);
    l->m_pTask->m_Order.m_nParamA = 0;
    Gang(2)->SetPosition(door);
    l->Tick();
    EXPECT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(Gang(2))));
    EXPECT_TRUE(Gang(2)->m_dwMemberFlags.m_bHeld);
    // The leader comes from the fixture, so the held flag and his place on the tile are undone
    // before the clean-up.
    Gang(2)->m_dwMemberFlags.m_bHeld = 0;
    Gang(2)->RemoveFromTile();
}

}  // namespace
