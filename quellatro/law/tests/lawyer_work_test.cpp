// The lawyer at work: his journeys on foot or by car, the canvass of the streets with the
// investigators it finds in ring order and the offer it makes, bribes of officials with their
// price and their cases dropped, the wait that follows, the report of a refused offer with its
// witnesses, and the campaign, the withdrawal and the gang's declarations.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/random.h"
#include "lawyer_fixture.h"
#include "movement/vehicle_kinds.h"
#include "people/city_officials.h"
#include "weekly/weekly_cycle.h"

namespace {

// Runs the lawyer through one order at a time. A test puts an order on his current task, sets its
// stage and target, calls Tick or one of his planning methods, and reads the outcome from the
// order, his steps, the gang, the official and the crime events. The order's stage carries a bribe
// or a canvass from one tick to the next, and the lowest bit of m_Flags marks the order done.
class LawyerWork : public LawyerTest {
protected:
    /// A street tile with `n` street tiles east of it on its row, all open to walk.
    CMapPos StreetRun(int n) const {
        // Rows are scanned one after the other and the first run found wins. n counts the tiles
        // after the first, so n = 2 asks for three in a row. With no run the result is a default
        // position, which the callers recognise by an m_X of -1.
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 180; ++x) {
                bool ok = true;
                for (int i = 0; i <= n && ok; ++i) {
                    CMapTile* t = m_City->GetTile(x + i, y);
                    ok = t && t->GetKind() == kTileStreet && At(x + i, y).IsWalkable();
                }
                if (ok) return At(x, y);
            }
        return CMapPos();
    }
    static CMapPos East(const CMapPos& p, int tiles) {
        return CMapPos(static_cast<int16_t>(p.m_X + tiles), p.m_Y, p.m_SubX, p.m_SubY);
    }
    /// The lawyer's current bribe of the official, arrived at a building.
    COrder& Bribe(CPerson* official) {
        // Stage 1 stands for a lawyer who has already arrived, so the next Tick deals with the
        // offer and not the journey. The reference leads into the current order, so a test can
        // spoil one field of it afterwards.
        COrder& o = Current(41);
        o.m_pTarget = official;
        o.m_TargetPos = EntranceTile();
        o.SetStage(1);
        return o;
    }
    bool HasStep(int kind) const {
        CAction* a = nullptr;
        for (int more = m_Lawyer->m_pTask->m_Steps.GetFirst(a); more && a; more = m_Lawyer->m_pTask->m_Steps.GetNext(a))
            if (a->m_Kind == kind) return true;
        return false;
    }
};

// The car is placed relative to the target, not to the lawyer. At 96 sub-units a tile, a car 10
// tiles from the target is 960 away and he walks; at 20 tiles it is 1,920 away and he drives.
// Across the river he takes the car even when it stands on the target's own tile.
TEST_F(LawyerWork, HeDrivesOnlyWhenTheCarIsFarFromAFarTargetOrTheRiverIsBetween) {
    const CMapPos from = StreetRun(0);
    ASSERT_NE(from.m_X, -1);
    m_Lawyer->SetPosition(from);
    // A target 25 tiles (2,400 sub-units) east on the same side of the river.
    const CMapPos target = East(from, 25);
    ASSERT_FALSE(from.IsAcrossRiver(target));
    CMapPos across = from;
    across.m_Y = 120;
    ASSERT_TRUE(from.IsAcrossRiver(across));
    struct Case {
        const char* name;
        bool car;
        int carTilesWest;  // of the target
        CMapPos target;
        bool drives;
    };
    const Case cases[] = {
        {"no car", false, 0, target, false},
        {"car near the target", true, 10, target, false},
        {"car far from the target", true, 20, target, true},
        {"across the river", true, 0, across, true},
        {"no car across the river", false, 0, across, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrder& o = Current(0);
        o.m_TargetPos = c.target;
        if (c.car) {
            m_Lawyer->m_pCar = new CCar;
            m_Lawyer->m_pCar->m_Pos = East(c.target, -c.carTilesWest);
        }
        m_Lawyer->PlanTask();
        EXPECT_EQ(HasStep(GOAL_VEHICLE), c.drives);
        EXPECT_EQ(m_Lawyer->m_pTask->m_Order.m_Type, 0) << "the order keeps its type";
        // The last case has no car and follows one that has, so the pointer must be null again by
        // then. Deleting a null pointer does nothing, so the cases without a car can pass through
        // here too.
        delete m_Lawyer->m_pCar;
        m_Lawyer->m_pCar = nullptr;
    }
}

// In the case "own tile first" the nearer investigator is placed second, which shows that distance
// decides and not the order in which people came onto the map.
TEST_F(LawyerWork, TheCanvassLooksAtTheOwnTileThenRingByRing) {
    const CMapPos here = StreetRun(2);
    ASSERT_NE(here.m_X, -1);
    m_Lawyer->SetPosition(here);
    struct Placed {
        int tilesEast;
        int kind;   // 17 policeman, 18 investigator
        bool led;   // a policeman with a leader
        bool paid;  // already in the gang's pay
    };
    struct Case {
        const char* name;
        std::vector<Placed> placed;
        int found;  // index of the expected investigator, or of the led policeman's leader; -1 none
    };
    const Case cases[] = {
        {"nobody", {}, -1},
        {"two tiles east", {{2, 18, false, false}}, 0},
        {"own tile first", {{2, 18, false, false}, {0, 18, false, false}}, 1},
        {"a leaderless policeman gives his tile nobody", {{0, 17, false, false}, {2, 18, false, false}}, 1},
        {"a policeman gives his leader", {{1, 17, true, false}, {2, 18, false, false}}, 0},
        {"one in the pay is passed by", {{0, 18, false, true}, {2, 18, false, false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CPoliceman*> people;
        std::vector<CPoliceLieutenant*> leaders;
        for (const Placed& p : c.placed) {
            CPoliceman* m = p.kind == 18 ? Police<CPoliceLieutenant>(East(here, p.tilesEast))
                                         : Police(East(here, p.tilesEast));
            if (p.paid) m->SetOnPayroll(1);
            CPoliceLieutenant* l = nullptr;
            if (p.led) {
                l = Police<CPoliceLieutenant>(East(here, 9));
                // The leader leaves the map at once. Left standing nine tiles east, he might be
                // met by the search itself, and the case would no longer show that he was reached
                // through the policeman's m_pLeader.
                l->RemoveFromTile();
                m->m_pLeader = l;
            }
            people.push_back(m);
            leaders.push_back(l);
        }
        CPoliceLieutenant* found = m_Lawyer->FindBribeTarget();
        if (c.found < 0) {
            EXPECT_EQ(found, nullptr);
        } else if (leaders[c.found]) {
            EXPECT_EQ(found, leaders[c.found]);
        } else {
            EXPECT_EQ(found, people[c.found]);
        }
        for (CPoliceman* m : people) m->RemoveFromTile();
    }
}

// Two ticks carry the offer through. The first finds the investigator, moves the order to stage 1
// and queues the wait beside him. The second finds no steps left, puts him and his squad member on
// the payroll, and returns the order to stage 0.
TEST_F(LawyerWork, AnAcceptedOfferPutsTheSquadOnThePayrollAfterTheMeeting) {
    const CMapPos here = StreetRun(2);
    ASSERT_NE(here.m_X, -1);
    m_Lawyer->SetPosition(here);
    auto* s = Police<CPoliceLieutenant>(East(here, 2), 0, 100);
    CPoliceman* member = Police(East(here, 2), 100, 100);
    // Leader and member stand on the same tile, so the link is made from both sides: whichever of
    // them the search meets, the investigator is the expected target.
    s->m_Squad.AddUnique(member);
    member->m_pLeader = s;
    COrder& o = Current(38);
    o.m_TargetPos = East(here, 2);
    m_Lawyer->m_pTask->m_Steps.PlanWalk(here, East(here, 2), 0, 0);
    ASSERT_NE(m_Lawyer->FrontStep(), nullptr);
    m_Lawyer->m_TickPhase = 3;
    m_Lawyer->Tick();
    ASSERT_EQ(o.GetStage(), 1) << "the investigator took the offer";
    EXPECT_EQ(o.m_pTarget, s);
    ASSERT_TRUE(HasStep(GOAL_WAIT_NEAR));
    // The meeting done, the squad joins the payroll and the canvass goes on.
    m_Lawyer->m_pTask->m_Steps.Clear();
    m_Lawyer->Tick();
    EXPECT_EQ(s->IsOnPayroll(1), 1);
    EXPECT_EQ(member->IsOnPayroll(1), 1);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, 2);
    EXPECT_EQ(o.GetStage(), 0);
    s->m_Squad.Clear();
    for (CPerson* p : {static_cast<CPerson*>(s), static_cast<CPerson*>(member)}) {
        delete p->m_pTask;
        p->m_pTask = new CTask;
    }
}

// A draw shows only in what the generator gives next. The computer gang's offer starts from system
// seed 1, and the value after it is compared with the first value of a fresh seed 1: equal means
// nothing was drawn in between. The same offer for the player's gang must leave the generator
// elsewhere.
TEST_F(LawyerWork, TheLinesOfAnOfferAreDrawnForTheLocalGangOnly) {
    const CMapPos here = StreetRun(2);
    ASSERT_NE(here.m_X, -1);
    m_Lawyer->SetPosition(here);
    // An offer taken and the squad put on the payroll, the machine's generator seeded first.
    auto offer = [&](uint32_t systemSeed) {
        auto* s = Police<CPoliceLieutenant>(East(here, 2), 0, 100);
        m_Lawyer->SetPosition(here);
        COrder& o = Current(38);
        o.m_TargetPos = East(here, 2);
        m_Lawyer->m_pTask->m_Steps.PlanWalk(here, East(here, 2), 0, 0);
        m_Lawyer->m_TickPhase = 3;
        GameRandomSeed(7);
        SystemRandomSeed(systemSeed);
        m_Lawyer->Tick();
        EXPECT_EQ(o.m_pTarget, s);
        m_Lawyer->m_pTask->m_Steps.Clear();
        m_Lawyer->Tick();
        EXPECT_EQ(s->IsOnPayroll(1), 1);
        s->RemoveFromTile();
        delete s->m_pTask;
        s->m_pTask = new CTask;
    };
    offer(1);
    const int32_t afterComputerGang = SystemRandom();
    SystemRandomSeed(1);
    EXPECT_EQ(SystemRandom(), afterComputerGang) << "no line drawn for a computer gang";
    m_City->m_pPlayerGang = Gang(1);
    offer(1);
    EXPECT_NE(SystemRandom(), afterComputerGang) << "the local gang's lines are drawn";
    m_City->m_pPlayerGang = nullptr;
}

// Runs 0 and 3 share game seed 3 and differ in the system seed, so equal durations show which
// generator is used. Runs 1 and 2 change only the game seed; one of them differing from run 0 is
// enough, since two seeds may give the same length.
TEST_F(LawyerWork, TheWaitBesideTheInvestigatorIsAGameDrawOfOneHundredSixtyToThreeHundredTwenty) {
    const CMapPos here = StreetRun(2);
    ASSERT_NE(here.m_X, -1);
    struct Run {
        uint32_t gameSeed, systemSeed;
    };
    std::vector<int> durations;
    for (const Run& r : {Run{3, 1}, Run{11, 1}, Run{29, 1}, Run{3, 2}}) {
        m_Lawyer->SetPosition(here);
        auto* s = Police<CPoliceLieutenant>(East(here, 2), 0, 100);
        COrder& o = Current(38);
        o.m_TargetPos = East(here, 2);
        m_Lawyer->m_pTask->m_Steps.PlanWalk(here, East(here, 2), 0, 0);
        m_Lawyer->m_TickPhase = 3;
        GameRandomSeed(r.gameSeed);
        SystemRandomSeed(r.systemSeed);
        m_Lawyer->Tick();
        int duration = -1;
        CAction* step = nullptr;
        for (int more = m_Lawyer->m_pTask->m_Steps.GetFirst(step); more && step;
             more = m_Lawyer->m_pTask->m_Steps.GetNext(step))
            if (step->m_Kind == GOAL_WAIT_NEAR) duration = step->m_Data.m_WaitNear.m_nDuration;
        EXPECT_GE(duration, 160) << r.gameSeed;
        EXPECT_LT(duration, 320) << r.gameSeed;
        durations.push_back(duration);
        s->RemoveFromTile();
        delete s->m_pTask;
        s->m_pTask = new CTask;
    }
    EXPECT_EQ(durations[3], durations[0]) << "the game's seed decides it, not the machine's";
    EXPECT_TRUE(durations[1] != durations[0] || durations[2] != durations[0]) << "and it varies with the game's seed";
}

// Hostility 140 against favour 100 gives (140 - 100 + 256) / 2 = 148, which is accepted; 142 gives
// 149, which is refused. 141 would not do for the second case, because 297 / 2 also rounds down to
// 148. Acceptance takes a fifth off the hostility, 140 becoming 112; a refusal adds 16, 142
// becoming 158.
TEST_F(LawyerWork, ABribeWorksUpToIntelligencePlusFortyEightOfNetHostility) {
    struct Case {
        int hostility, favour;  // net (h - f + 256) / 2
        bool accepted;
    };
    for (const Case& c : {Case{140, 100, true}, Case{142, 100, false}}) {
        SCOPED_TRACE(c.hostility);
        auto* judge = Make<CJudge>(m_Home);
        judge->m_Id = m_NextId++;
        Bytes(*judge, 1, c.hostility, c.favour);
        ASSERT_EQ(judge->GetNetHostility(1), c.accepted ? 148 : 149);
        COrder& o = Bribe(judge);
        Gang(1)->m_Cash = 10000;
        SystemRandomSeed(5);
        const int32_t untouched = SystemRandom();
        SystemRandomSeed(5);
        m_Lawyer->Tick();
        EXPECT_EQ(SystemRandom(), untouched) << "a computer gang's offer or refusal draws no line";
        // The price is his weight as a witness once he is bought.
        const int32_t price = judge->GetWitnessWeight(1);
        if (c.accepted) {
            EXPECT_EQ(o.GetStage(), 2);
            EXPECT_EQ(o.m_Flags & 1u, 0u);
            EXPECT_EQ(Gang(1)->m_Cash, 10000 - price);
            EXPECT_EQ(Gang(1)->m_anExpense[kBribes], price);
            EXPECT_EQ(judge->HasGangMark(1), 1);
            EXPECT_EQ(judge->GetHostility(1), c.hostility * 80 / 100) << "no case: friendlier";
        } else {
            EXPECT_NE(o.m_Flags & 1u, 0u) << "refused: done";
            EXPECT_EQ(judge->GetHostility(1), c.hostility + 16);
            EXPECT_EQ(Gang(1)->m_Cash, 10000);
        }
        Gang(1)->m_anExpense[kBribes] = 0;
    }
}

// Where the official has a case, the bribe goes into dropping it and his feelings stay as they
// were; without one, his feelings move. One event is the FBI's and the other the police chief's,
// so the search has to cover both.
TEST_F(LawyerWork, ABribedOfficialDropsHisCaseOrTurnsFriendlier) {
    CPoliceChief& chief = *m_City->m_pPoliceChief;
    CFbiHead& fbi = *m_City->m_pFbiHead;
    // A bribed judge whose case the FBI holds: the FBI's event is dropped.
    auto* judge = Make<CJudge>(m_Home);
    Bytes(*judge, 1, 0, 0);
    CCrimeEvent* fbiCase = fbi.CreateCrimeEvent(5);
    fbiCase->m_pJudge = judge;
    fbiCase->SetStatus(InCourt);
    fbiCase->m_WeeksLeft = 4;
    Bribe(judge);
    m_Lawyer->Tick();
    EXPECT_EQ(fbiCase->GetStatus(), Dropped);
    EXPECT_EQ(fbiCase->m_WeeksLeft, 1);
    EXPECT_EQ(judge->GetHostility(1), 0);
    fbiCase->m_pJudge = nullptr;

    // An investigator with a case drops it; without one he turns friendlier.
    struct Case {
        bool withCase;
        int hostility, favour, hostilityAfter, favourAfter;
    };
    // Hostility 100 falls to 100 * 80 / 100 = 80. Favour 200 rises to 220, while 240 stops at 255,
    // the most a byte can hold. The third row has a case to drop, so its 40 and 90 come out
    // unchanged.
    for (const Case& c : {Case{false, 100, 200, 80, 220}, Case{false, 100, 240, 80, 255}, Case{true, 40, 90, 40, 90}}) {
        SCOPED_TRACE(c.favour);
        auto* inv = Police<CPoliceLieutenant>(m_Home, c.hostility, c.favour);
        CCrimeEvent* e = nullptr;
        if (c.withCase) {
            e = chief.CreateCrimeEvent(5);
            e->m_pInvestigator = inv;
            e->SetStatus(BeingInvestigated);
        }
        Bribe(inv);
        m_Lawyer->Tick();
        EXPECT_EQ(inv->GetHostility(1), c.hostilityAfter);
        EXPECT_EQ(inv->GetFavour(1), c.favourAfter);
        if (e) {
            EXPECT_EQ(e->GetStatus(), Dropped);
            e->m_pInvestigator = nullptr;
        }
    }
}

// Two events differ only in the perpetrator's gang. When he is of gang 1, the payer, neither
// witness nor juror is marked for any gang. When he is of gang 2, the witness gets gang 2 in his
// gang field and the juror becomes a witness against gang 2.
TEST_F(LawyerWork, ABribedAttorneyNeverTurnsTheCaseAgainstThePayingGang) {
    struct Case {
        int perpGang;
        int witnessGang;  // the witness's gang field afterwards (-1 none)
        int jurorAgainst;
    };
    for (const Case& c : {Case{1, -1, -1}, Case{2, 2, 2}}) {
        SCOPED_TRACE(c.perpGang);
        auto* attorney = Make<CAttorney>(m_Home);
        Bytes(*attorney, 1, 0, 0);
        CCrimeEvent* e = m_City->m_pPoliceChief->CreateCrimeEvent(5);
        e->m_pAttorney = attorney;
        auto* perp = Make<CHood>(m_Home);
        perp->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(c.perpGang);
        perp->SetGang(c.perpGang);
        e->AddPerpetrator(perp);
        CPerson* witness = Make<CPerson>(m_Home);
        e->AddWitness(witness);
        CEntity juror;
        juror.m_Kind = 15;
        e->AddJuror(&juror);
        Bribe(attorney);
        m_Lawyer->Tick();
        int field = -1;
        for (int g = 0; g < 4; ++g)
            if (witness->BelongsToGang(g)) field = g;
        EXPECT_EQ(field, c.witnessGang);
        int against = -1;
        for (int g = 0; g < 4; ++g)
            if (juror.IsWitnessAgainst(g)) against = g;
        EXPECT_EQ(against, c.jurorAgainst);
        // The juror is a local of this loop pass, while the event is made by the chief. It must
        // let go of him before the pass ends, or it could be left pointing at a dead object.
        e->m_pAttorney = nullptr;
        e->RemoveJuror(&juror);
        e->RemoveWitness(witness);
        e->RemovePerpetrator(perp);
        juror.m_Status &= ~kJurorMark;
        perp->RemoveFromTile();
    }
}

// With a step of 12 the count passes zero in the third tick, going from 6 to -6, but only the
// fourth tick, which finds it below zero, marks the order done. The loop's limit of ten keeps a
// countdown that fails to end from hanging the test.
TEST_F(LawyerWork, APaidBribesWaitCountsDownByTheTickStep) {
    COrder& o = Current(41);
    o.SetStage(2);
    o.m_nParamA = 30;
    m_City->m_TickStep = 12;
    std::vector<int> seen;
    int ticks = 0;
    while (!(o.m_Flags & 1u) && ticks < 10) {
        seen.push_back(static_cast<int16_t>(o.m_nParamA));
        m_Lawyer->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(seen, (std::vector<int>{30, 18, 6, -6}));
    // Done, he stands by with the task until the week ends.
    m_Lawyer->Tick();
    EXPECT_TRUE(HasStep(GOAL_STOP));
    EXPECT_EQ(m_Lawyer->m_pTask->m_Order.m_Type, 41);
    m_City->m_TickStep = 1;
}

// The judge dies last because the part before needs him alive, so that only the place is wrong
// there. In the last part Bribe has put the place right again and only his death is left to end
// the order.
TEST_F(LawyerWork, ABribeNeedsALivingOfficialOfTheRightKindAtABuilding) {
    CPerson* citizen = Make<CPerson>(m_Home);
    COrder& o = Current(41);
    o.m_pTarget = citizen;
    m_Lawyer->Tick();
    EXPECT_NE(o.m_Flags & 1u, 0u) << "a citizen is no official";
    auto* judge = Make<CJudge>(m_Home);
    COrder& on = Bribe(judge);
    on.m_TargetPos = m_Home;
    m_Lawyer->Tick();
    EXPECT_NE(on.m_Flags & 1u, 0u) << "not at a building";
    COrder& gone = Bribe(judge);
    judge->SetStatus(kDead);
    m_Lawyer->Tick();
    EXPECT_NE(gone.m_Flags & 1u, 0u) << "dead";
}

// The report is called for directly, so no refusal has to be arranged. Of five citizens on the
// lawyer's own tile, one remains as a witness at intelligence 255 and four at 0, so even the
// dullest lawyer gets rid of one.
TEST_F(LawyerWork, ARefusedOfferIsReportedWithTheWitnessesALawyerLeaves) {
    struct Case {
        uint8_t intelligence;
        int left;
    };
    for (const Case& c : {Case{255, 1}, Case{0, 4}}) {
        SCOPED_TRACE(c.intelligence);
        m_Lawyer->m_bIntelligence = c.intelligence;
        m_Lawyer->SetPosition(m_Home);
        std::vector<CPerson*> seen;
        for (int i = 0; i < 5; ++i) {
            CPerson* w = Make<CPerson>(m_Home);
            Bytes(*w, 1, 200, 0);
            seen.push_back(w);
        }
        auto* judge = Make<CJudge>(m_Home);
        COrder o(0, 1);
        o.m_Type = 41;
        CCrimeEvent* e = m_Lawyer->ReportBribeAttempt(o, judge);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_Kind, 41);
        EXPECT_EQ(e->GetPerp(0), m_Lawyer);
        EXPECT_EQ(e->GetTarget(), judge);
        EXPECT_EQ(e->m_WitnessCount, c.left);
        e->SetTarget(nullptr);
        while (e->m_WitnessCount) e->RemoveWitness(e->GetWitness(0));
        for (CPerson* w : seen) w->RemoveFromTile();
    }
}

// Net hostility is (255 - 0 + 256) / 2 = 255, far above the 148 at which a bribe still succeeds,
// so the offer is sure to be refused.
TEST_F(LawyerWork, AHostileOfficialReportsTheRefusedBribe) {
    auto* judge = Make<CJudge>(m_Home);
    Bytes(*judge, 1, 255, 0);
    judge->SetAttitude(1, 220);
    COrder& o = Bribe(judge);
    // The weight sits under the bribe order's own type, 41. A weight of 10 goes with the evidence
    // of 15 checked below.
    m_City->m_CrimeKinds[41].m_bEventWeight = 10;
    const int before = m_City->m_pPoliceChief->m_CrimeEvents.m_Count;
    m_Lawyer->Tick();
    EXPECT_NE(o.m_Flags & 1u, 0u);
    ASSERT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, before + 1);
    CCrimeEvent* e = m_City->m_pPoliceChief->m_CrimeEvents.m_Tail->m_Element;
    EXPECT_EQ(e->m_Evidence, 15);
    EXPECT_TRUE(m_Report.ContainsCrimeEventId(e->m_Id));
    EXPECT_EQ(judge->HasReportedGang(1), 1);
    e->SetTarget(nullptr);
    while (e->m_WitnessCount) e->RemoveWitness(e->GetWitness(0));
}

// The orders build on each other: 43 withdraws the candidate that 40 entered, and 42 clears the
// week that 39 counted. FindGangSlot gives 0 for a gang that is not standing. Each order adds a
// report entry of its own type, in running order 15, 17, 16 and 18.
TEST_F(LawyerWork, TheCampaignTheWithdrawalAndTheDeclarationsReachTheGangAndTheReport) {
    CGangLeader* g = Gang(1);
    CElection& election = m_City->m_Election;
    election.m_Week = 2;
    Current(40);
    m_Lawyer->Tick();
    EXPECT_NE(election.FindGangSlot(g), 0);
    EXPECT_EQ(g->m_bElectionCandidate, 1);
    EXPECT_EQ(Entries(15), 1);
    ASSERT_EQ(m_Lawyer->m_DoneTasks.GetCount(), 1);

    Current(43);
    m_Lawyer->Tick();
    EXPECT_EQ(election.FindGangSlot(g), 0);
    EXPECT_EQ(g->m_bElectionCandidate, 0);
    EXPECT_EQ(Entries(17), 1);

    // Gang 0 is made human and gang 2 a computer gang, both with stance 1 towards gang 1, so a
    // difference after order 39 comes from who plays them.
    m_Net.SetComputerGang(0, 0);
    m_Net.SetComputerGang(2, 1);
    Gang(0)->m_abStance[1] = 1;
    Gang(2)->m_abStance[1] = 1;
    Current(39);
    m_Lawyer->Tick();
    EXPECT_EQ(g->m_nStraightWeeks, 1);
    EXPECT_EQ(Entries(16), 1);
    EXPECT_EQ(Gang(0)->m_abStance[1], 3) << "a human gang";
    EXPECT_EQ(Gang(2)->m_abStance[1], 1) << "a computer gang";

    Current(42);
    m_Lawyer->Tick();
    EXPECT_EQ(g->m_nStraightWeeks, 0);
    EXPECT_EQ(Entries(18), 1);
}

TEST_F(LawyerWork, WithNothingToDoHeGoesHomeAndAnEmptyAreaEndsTheCanvass) {
    m_Lawyer->m_HomeX = static_cast<uint8_t>(m_Home.m_X + 3);
    m_Lawyer->m_HomeY = static_cast<uint8_t>(m_Home.m_Y);
    m_Lawyer->Tick();
    ASSERT_NE(m_Lawyer->m_pTask, nullptr);
    EXPECT_EQ(m_Lawyer->m_pTask->m_Order.m_Type, 16);
    EXPECT_EQ(m_Lawyer->m_pTask->m_Order.m_TargetPos, At(m_Home.m_X + 3, m_Home.m_Y));

    COrder& canvass = Current(38);
    // The area gets the city's full size but no block is set in it. It is the set blocks that
    // count, as the SetAll further down shows.
    canvass.m_Area.Resize(m_City->GetBlocksWide(), m_City->GetBlocksHigh());
    m_Lawyer->Tick();
    EXPECT_NE(canvass.m_Flags & 1u, 0u) << "no block to walk: the canvass ends";

    COrder& area = Current(38);
    area.m_Area.Resize(m_City->GetBlocksWide(), m_City->GetBlocksHigh());
    area.m_Area.SetAll();
    m_Lawyer->Tick();
    EXPECT_EQ(area.m_Flags & 1u, 0u);
    EXPECT_TRUE(area.m_TargetPos.IsOnStreet(0));
}

}  // namespace
