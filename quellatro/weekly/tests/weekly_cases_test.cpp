// The weekly case records: the week-by-week course of a case from waiting to its removal, the
// verdict and its figures, the officials' events that open and drop cases, and the stored
// records (round trip, the world file's start state, damaged records).
#include "weekly/weekly_cases.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/quellatro/constants.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "foundation/tests/query_city.h"
#include "gang/hood.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "people/city_officials.h"
#include "shell/game_constants.h"

namespace {

std::vector<uint8_t> CasesBytes(CBuffer& b) {
    // The bytes are copied out, so the result stays valid when the buffer is later rewound, read
    // or destroyed.
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return std::vector<uint8_t>(d, d + n);
}

class CaseTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(2, 2);
        const std::vector<int32_t> kit = datakit::quellatro::defaultConstants();
        // The constants are global to the test program. Their old values are kept here and put
        // back in TearDown, so other tests don't see the change. The kit counts from 0, so
        // constant 123 is at index 122.
        for (int n = 123; n <= 126; ++n) {
            m_Saved[n - 123] = GameConstant(n);
            SetGameConstant(n, kit[size_t(n - 1)]);
        }
        // Both officials are needed because Event() lets one of them create the crime event it
        // returns.
        m_City->m_pPoliceChief = new CPoliceChief;
        m_City->m_pFbiHead = new CFbiHead;
        m_Gang = Leader(1);
        m_Gang->m_Kind = 30;
        m_Gang->m_dwMemberFlags.m_nMemberGang = 1;
        m_Judge = new CJudge;
        m_Judge->m_Id = 50;
        // This is the single judge the fixture itself adds, so a case that needs a judge gets him
        // unless a test adds others.
        m_City->m_Judges.AddUnique(m_Judge);
    }
    void TearDown() override {
        for (int n = 123; n <= 126; ++n) SetGameConstant(n, m_Saved[n - 123]);
        QueryCityTest::TearDown();
    }
    /// A hood of the gang, held by the police or free.
    CHood* Hood(int32_t id, bool held, int loyalty = 100) {
        auto* h = new CHood;
        h->m_Id = id;
        // The hood is attached to the leader and also entered in the member list; the tests check
        // m_pBoss and the member count separately.
        m_Gang->AttachMember(h);
        m_Gang->m_Members.AddUnique(h);
        h->m_dwMemberFlags.m_bHeld = held ? 1 : 0;
        h->m_bLoyalty = static_cast<uint8_t>(loyalty);
        return h;
    }
    CPerson* Witness(int hostility) {
        auto* p = new CPerson;
        // The hostility is towards gang 1, the number given to m_Gang in SetUp, and counts against
        // that gang in a verdict.
        p->SetHostility(1, hostility);
        m_City->m_Civilians.AddUnique(p);
        return p;
    }
    /// An event in court of the police (or the FBI) with these suspects and witnesses.
    CCrimeEvent* Event(std::vector<CGangMember*> suspects, int witnesses = 1, int evidence = 200,
                       bool fbi = false) {
        COfficial* o = fbi ? static_cast<COfficial*>(m_City->m_pFbiHead) : m_City->m_pPoliceChief;
        CCrimeEvent* e = o->CreateCrimeEvent(7);
        e->m_Agency = fbi ? 1 : 0;
        // Status 5 is the state in which the weekly scan takes up an event as a court case; tests
        // of other states overwrite it afterwards.
        e->SetStatus(5);
        for (CGangMember* m : suspects) e->AddPerpetrator(m);
        e->m_Evidence = evidence;
        for (int i = 0; i < witnesses; ++i) e->AddWitness(Witness(200));
        // Set once more after the witnesses, so the event holds exactly the evidence asked for,
        // whatever adding them did to it.
        e->m_Evidence = evidence;
        return e;
    }
    CWeeklyCaseList& Cases() { return m_City->m_WeeklyCases; }

    CGangLeader* m_Gang = nullptr;
    CJudge* m_Judge = nullptr;
    int32_t m_Saved[4] = {};
};

struct Week {
    // States: 0 waiting, 1 on trial, 2 delayed by a squeal, 3 closed. The event's status is 5 in
    // court, 7 once the case is closed and 6 when its record has been removed.
    int state, countdown, status;  // status of the event; -1: the record is gone
};

void ExpectWeeks(CWeeklyCaseList& cases, CCrimeEvent* e, const std::vector<Week>& weeks) {
    // Records are looked up again by id after each step, because a step may delete them. The event
    // itself must outlive the whole table, as its status is read even for the week its record is
    // gone.
    const int32_t id = e->m_Id;
    for (size_t w = 0; w < weeks.size(); ++w) {
        cases.WeeklyStep();
        CWeeklyCase* c = cases.FindById(id);
        // A row with a negative state expects no record, so its countdown is not compared.
        if (weeks[w].state < 0) {
            EXPECT_EQ(c, nullptr) << "week-end " << w + 1;
            EXPECT_EQ(e->GetStatus(), weeks[w].status) << "week-end " << w + 1;
            continue;
        }
        ASSERT_NE(c, nullptr) << "week-end " << w + 1;
        EXPECT_EQ(c->m_State, weeks[w].state) << "week-end " << w + 1;
        EXPECT_EQ(c->m_Countdown, weeks[w].countdown) << "week-end " << w + 1;
        EXPECT_EQ(e->GetStatus(), weeks[w].status) << "week-end " << w + 1;
    }
}

// With all suspects held there is nobody left to wait for, so the first week-end already moves the
// case to state 1. That change starts the countdown at 4, and the verdict falls at the fifth
// week-end, when the 1 runs out.
TEST_F(CaseTest, AHeldGangGoesToTrialAtOnceAndToPrisonAfterFourWeeks) {
    CHood* a = Hood(11, true);
    CHood* b = Hood(12, true, 10);
    CCrimeEvent* e = Event({a, b});
    e->m_Kind = 41;
    // Conviction is certain here: by the weighing in the verdict test, witness and evidence alone
    // give 2 x (200 + 200) = 800, and 3 x 800 = 2400 is far above the most the other side can
    // reach, 2 x (59 + 65 + 255) = 758.
    m_Judge->m_bSeverity = 200;
    CWeeklyCase* c = Cases().AddForCrimeEvent(e);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_ListFlag, 1) << "a police case";
    EXPECT_EQ(c->m_Countdown, 4);
    ExpectWeeks(Cases(), e, {{1, 4, 5}, {1, 3, 5}, {1, 2, 5}, {1, 1, 5}, {3, 1, 7}});
    EXPECT_EQ(Cases().FindById(e->m_Id)->m_Outcome, 2) << "guilty";
    EXPECT_EQ(e->m_pJudge, m_Judge);
    // The count is kept by gang, so the case shows up in the slot of gang 1.
    EXPECT_EQ(m_Judge->m_CaseCount[1], 1);
    for (CHood* h : {a, b}) {
        EXPECT_EQ(h->m_dwMemberFlags.m_bHeld, 0u);
        EXPECT_EQ(h->m_dwMemberFlags.m_nMemberGang, 1u) << "his gang number stays";
        EXPECT_EQ(h->m_pBoss, nullptr) << "out of his gang";
        EXPECT_EQ(m_City->m_HirePool.m_Count, 0);
    }
    EXPECT_EQ(m_City->m_Prisoners.m_Count, 2);
    EXPECT_EQ(m_Gang->m_Members.m_Count, 0);
    // Loyalty 10 + 20 is below the severity: the FBI keeps the conviction.
    EXPECT_EQ(m_City->m_pFbiHead->m_Prosecutions[1].m_CrimeKind, 41);
    EXPECT_EQ(m_City->m_pFbiHead->m_Prosecutions[1].m_Evidence, 200);
    // Closed: 7 at the next week-end as well, 6 and gone at the one after.
    ExpectWeeks(Cases(), e, {{3, 0, 7}, {-1, 0, 6}});
    EXPECT_EQ(m_City->m_Prisoners.m_Count, 0);
    EXPECT_EQ(e->m_PerpCount, 0);
    // AddUnique returns 0 for an element already in the list, which makes it a membership check
    // here. If the hood were missing, the call would add him.
    for (CHood* h : {a, b}) EXPECT_TRUE(m_City->m_DeleteQueue.AddUnique(h) == 0) << "removed from the world";
}

// A held suspect with loyalty 0 talks while another is free. The squeal restarts the countdown at
// 4 in state 2, and when that has run down the trial begins with a fresh 4, so the case takes four
// weeks longer than with everyone held.
TEST_F(CaseTest, ASquealDelaysTheCaseAndMakesTheFreeSuspectWanted) {
    CHood* talker = Hood(11, true, 0);
    CHood* free = Hood(12, false);
    CCrimeEvent* e = Event({talker, free});
    Cases().AddForCrimeEvent(e);
    ExpectWeeks(Cases(), e, {{2, 4, 5}});
    EXPECT_EQ(free->m_dwMemberFlags.m_bWanted, 1u);
    ExpectWeeks(Cases(), e, {{2, 3, 5}, {2, 2, 5}, {2, 1, 5}, {1, 4, 5}});
}

// At loyalty 255 nobody talks, so the case stays in state 0 and the first week-end already counts,
// from 4 to 3. After a squeal the same week-end would show 4 again.
TEST_F(CaseTest, AWaitingCaseWithoutSquealGoesToTrialWhenItsTimeRunsOut) {
    CHood* loyal = Hood(11, true, 255);
    CHood* free = Hood(12, false);
    CCrimeEvent* e = Event({loyal, free});
    Cases().AddForCrimeEvent(e);
    ExpectWeeks(Cases(), e, {{0, 3, 5}, {0, 2, 5}, {0, 1, 5}, {1, 4, 5}});
    EXPECT_EQ(free->m_dwMemberFlags.m_bWanted, 0u);
}

TEST_F(CaseTest, TheOnlySuspectEscapingDropsTheCase) {
    CHood* a = Hood(11, true);
    CCrimeEvent* e = Event({a});
    Cases().AddForCrimeEvent(e);
    // The escape comes after the record is opened but before the first week-end. With no suspect
    // left in custody the case closes at once instead of counting down.
    a->m_dwMemberFlags.m_bHeld = 0;
    ExpectWeeks(Cases(), e, {{3, 1, 7}});
    EXPECT_EQ(Cases().FindById(e->m_Id)->m_Outcome, 3);
    ExpectWeeks(Cases(), e, {{3, 0, 7}, {-1, 0, 6}});
    EXPECT_EQ(m_Gang->m_Members.m_Count, 1) << "a dropped case jails nobody";
}

TEST_F(CaseTest, NoWitnessDropsTheCaseAndTheSuspectsStillGoToPrison) {
    CHood* a = Hood(11, true);
    CCrimeEvent* e = Event({a}, 0);
    Cases().AddForCrimeEvent(e);
    // The missing witness doesn't shorten the trial; it matters only when the verdict is due. The
    // prison list is checked before the two further week-ends that would remove the convicts.
    ExpectWeeks(Cases(), e, {{1, 4, 5}, {1, 3, 5}, {1, 2, 5}, {1, 1, 5}, {3, 1, 7}});
    EXPECT_EQ(Cases().FindById(e->m_Id)->m_Outcome, 3);
    EXPECT_TRUE(m_City->m_Prisoners.AddUnique(a) == 0);
    EXPECT_EQ(e->m_pJudge, nullptr) << "no judge is needed to drop it";
}

TEST_F(CaseTest, NotGuiltyReleasesAndAGangLeaderIsImprisonedInHisGang) {
    CHood* a = Hood(11, true);
    a->m_dwMemberFlags.m_bWanted = 1;
    // Evidence of -1000 outweighs the witness: 2 x (200 - 1000) = -1600 in the weighing, so no
    // draw can lead to a conviction.
    CCrimeEvent* acquitted = Event({a}, 1, -1000);
    CWeeklyCase* c = Cases().AddForCrimeEvent(acquitted);
    // State 1 with countdown 1 is the last week of a trial, so a single step brings the verdict.
    // The record can still be read afterwards because a closed case stays in the list for a while.
    c->m_State = 1;
    c->m_Countdown = 1;
    Cases().WeeklyStep();
    EXPECT_EQ(c->m_Outcome, 1);
    EXPECT_EQ(a->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(a->m_dwMemberFlags.m_bWanted, 0u);
    EXPECT_EQ(a->m_pBoss, m_Gang) << "released into his gang";

    // The leader himself is the suspect now. He is marked as jailed but stays out of the city's
    // prisoner list, unlike a convicted hood.
    m_Gang->m_dwMemberFlags.m_bHeld = 1;
    CCrimeEvent* boss = Event({m_Gang});
    CWeeklyCase* d = Cases().AddForCrimeEvent(boss);
    d->m_State = 1;
    d->m_Countdown = 1;
    Cases().WeeklyStep();
    EXPECT_EQ(d->m_Outcome, 2);
    EXPECT_TRUE(m_Gang->IsJailed());
    EXPECT_EQ(m_City->m_Prisoners.m_Count, 0) << "his gang keeps him";
}

TEST_F(CaseTest, TheWeeklyScanOpensCourtCasesAndDropsTheGivenUp) {
    CHood* a = Hood(11, true);
    CCrimeEvent* police = Event({a});
    CCrimeEvent* fbi = Event({a}, 1, 200, true);
    CCrimeEvent* pending = Event({a});
    pending->SetStatus(1);
    // No record is added by hand here; the step itself finds the events with status 5 at both
    // officials. The pending event has status 1 and is passed over.
    Cases().WeeklyStep();
    ASSERT_EQ(Cases().GetCount(), 2);
    EXPECT_EQ(Cases().FindById(police->m_Id)->m_ListFlag, 1);
    EXPECT_EQ(Cases().FindById(fbi->m_Id)->m_ListFlag, 0);
    EXPECT_EQ(Cases().FindById(fbi->m_Id)->GetCrimeEvent(), fbi);
    // FindById moves the list's cursor, so this check must directly follow a lookup of the FBI
    // case; the lookup on the next line comes too late to disturb it.
    EXPECT_EQ(Cases().CurrentCrimeEvent(), fbi) << "the cursor stays on the found record";
    EXPECT_EQ(Cases().FindById(pending->m_Id), nullptr);
    Cases().WeeklyStep();
    EXPECT_EQ(Cases().GetCount(), 2) << "no second record for a followed event";
    // Status 3 marks an event its official has given up. The next step closes the case as dropped,
    // and the event goes on to 7 like one that had a verdict.
    fbi->SetStatus(3);
    Cases().WeeklyStep();
    CWeeklyCase* c = Cases().FindById(fbi->m_Id);
    EXPECT_EQ(c->m_State, 3);
    EXPECT_EQ(c->m_Outcome, 3);
    EXPECT_EQ(c->m_Countdown, 1);
    EXPECT_EQ(fbi->GetStatus(), 7);
}

TEST_F(CaseTest, ARecordWhoseEventIsGoneClosesAndGoes) {
    CHood* a = Hood(11, true);
    CCrimeEvent* e = Event({a});
    const int32_t id = e->m_Id;
    Cases().AddForCrimeEvent(e);
    // The event is taken out of the chief's list before it is deleted, so the weekly scan cannot
    // run into a dead pointer. Its id was copied earlier for the same reason.
    m_City->m_pPoliceChief->m_CrimeEvents.Remove(e);
    delete e;
    Cases().WeeklyStep();
    CWeeklyCase* c = Cases().FindById(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_State, 3);
    EXPECT_EQ(c->m_Outcome, 3);
    EXPECT_EQ(c->Evaluate(), 1) << "no event: not guilty";
    // The closed record needs two more steps to leave the list, the same course as a case whose
    // event still exists.
    Cases().WeeklyStep();
    Cases().WeeklyStep();
    EXPECT_EQ(Cases().GetCount(), 0) << "not kept for ever";
}

TEST_F(CaseTest, TheVerdictWeighsJudgeWitnessesEvidenceAndLawyer) {
    CHood* a = Hood(11, true);
    CCrimeEvent* e = Event({a});
    CWeeklyCase* c = Cases().AddForCrimeEvent(e);
    // The judge with the least load takes the case; the first of equals.
    m_Judge->m_CaseCount[0] = 2;
    auto* second = new CJudge;
    second->m_CaseCount[3] = 1;
    auto* third = new CJudge;
    third->m_CaseCount[2] = 1;
    m_City->m_Judges.AddUnique(second);
    m_City->m_Judges.AddUnique(third);
    // Mid-range figures: d = 50 + 50 + 2 x (50 + 10) = 220; guilty when 2 x (f / 2 + draw +
    // 255) < 3 x d, with f = 80 + a draw below 40, then a draw below 66.
    e->m_pWitnesses[0].m_pEntity->SetHostility(1, 50);
    e->m_Evidence = 10;
    second->SetHostility(1, 50);
    second->m_bSeverity = 50;
    int verdicts[2] = {};
    // The seed is set twice, first to work out the two draws here and then to let Evaluate make
    // the same ones. Evaluate must therefore draw exactly in this order; an extra draw before them
    // would break the prediction.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        GameRandomSeed(seed);
        const int32_t f = 80 + GameRandom() % 40;
        const int32_t draw = GameRandom() % 66;
        GameRandomSeed(seed);
        const int v = c->Evaluate();
        // With d = 220 the case is guilty while f / 2 + draw is below 75. For f = 80 a draw of 34
        // gives 74 and guilty, while 35 gives 2 x 330 = 660, which is not below 660, so not
        // guilty.
        EXPECT_EQ(v, (f / 2 + draw + 255) * 2 < (50 + 50 + 2 * (50 + 10)) * 3 ? 2 : 1) << seed;
        // Index 1 counts the guilty verdicts and index 0 the others, so the checks below show that
        // both occur among the 60 seeds.
        ++verdicts[v == 2];
    }
    EXPECT_EQ(e->m_pJudge, second);
    EXPECT_EQ(second->m_CaseCount[1], 1) << "counted once, when assigned";
    EXPECT_GT(verdicts[0], 0) << "the tuning gives both verdicts";
    EXPECT_GT(verdicts[1], 0);
    // A lawyer's skill replaces the first draw: a sharp one always wins this case.
    auto* lawyer = new CHood;
    // Half of 255 is 127, already above the limit of 75 without any draw, so no seed can convict.
    lawyer->m_bIntelligence = 255;
    m_Gang->m_pLawyer = lawyer;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GameRandomSeed(seed);
        EXPECT_EQ(c->Evaluate(), 1);
    }
    // The gang lets go of the lawyer before he is deleted, so it never holds a dead pointer.
    m_Gang->m_pLawyer = nullptr;
    delete lawyer;
    // No judge in the city: dropped.
    e->m_pJudge = nullptr;
    // The event's judge was cleared first, because a case keeps the judge it has been given. The
    // loop deletes all judges, the fixture's own included, so m_Judge must not be used after this.
    while (CJudge* j = m_City->m_Judges.m_Head ? m_City->m_Judges.m_Head->m_Element : nullptr) {
        m_City->m_Judges.Remove(j);
        delete j;
    }
    EXPECT_EQ(c->Evaluate(), 3);
    e->SetStatus(3);
    EXPECT_EQ(c->Evaluate(), 3) << "a dropped event";
}

TEST_F(CaseTest, TheStoredRecordsRoundTripAndAWorldRecordStartsFromItsMarks) {
    CHood* a = Hood(11, true);
    CWeeklyCase* c = Cases().AddForCrimeEvent(Event({a}));
    // Values unlike those of a new record, so that a field lost in saving or loading would show
    // up.
    c->m_State = 2;
    c->m_Outcome = 1;
    c->m_Spare = 0x1234;
    Cases().AddForCrimeEvent(Event({a}, 1, 0, true))->m_Countdown = 0;
    CBuffer out;
    ASSERT_EQ(Cases().Save(out), 1);
    const std::vector<uint8_t> bytes = CasesBytes(out);
    // Four bytes for the count and nine for each record. The fifth byte of the first record is
    // 0x34, the low byte of the spare value 0x1234.
    ASSERT_EQ(bytes.size(), 4u + 2 * 9u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 9),
              (std::vector<uint8_t>{2, 4, 1, 1, 0x34}));
    // Saving leaves the position at the end, so the buffer is rewound before it is read.
    out.Seek(0);
    CWeeklyCaseList again;
    ASSERT_EQ(again.Load(out), 1);
    CBuffer twice;
    // Saving the loaded list again and comparing the bytes covers all stored fields at once,
    // without naming them.
    ASSERT_EQ(again.Save(twice), 1);
    EXPECT_EQ(CasesBytes(twice), bytes);

    CWeeklyCase fresh;
    // The reset fills the fields with marks instead of start values: 255 in the four small ones
    // and -1 for the event's id.
    fresh.ResetForLoad();
    EXPECT_EQ(fresh.m_State, 255);
    EXPECT_EQ(fresh.m_Countdown, 255);
    EXPECT_EQ(fresh.m_ListFlag, 255);
    EXPECT_EQ(fresh.m_Outcome, 255);
    EXPECT_EQ(fresh.m_CrimeEventId, -1);
    EXPECT_EQ(fresh.m_Spare, 0);
}

TEST_F(CaseTest, DamagedRecordsFailWithoutHarm) {
    // A count beyond the bytes left fails before any record is made.
    CBuffer big;
    // The count says 3 records, which need 27 bytes, but only 18 follow. The load must refuse this
    // as a whole and not keep the two that would fit.
    const uint8_t count[4] = {3, 0, 0, 0};
    big.Write(count, 4);
    const uint8_t record[9] = {};
    big.Write(record, 9);
    big.Write(record, 9);
    big.Seek(0);
    CWeeklyCaseList cases;
    EXPECT_EQ(cases.Load(big), 0);
    EXPECT_EQ(cases.GetCount(), 0);
    // Random bytes: no crash, and a load that succeeds reads whole records.
    uint32_t state = 7;
    // Lengths run from 0 to 39 bytes, enough for three records at most. The generator has its own
    // fixed start value, so a failing round comes back the same in the next run.
    for (int round = 0; round < 300; ++round) {
        CBuffer b;
        const int n = round % 40;
        for (int i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            uint8_t v = static_cast<uint8_t>(state >> 16);
            // A random four-byte count is nearly always far too large. Every third round therefore
            // gets a count from 0 to 4, so that some loads get past the count.
            if (i < 4 && round % 3 == 0) v = i == 0 ? static_cast<uint8_t>(round % 5) : 0;
            b.Write(&v, 1);
        }
        b.Seek(0);
        if (cases.Load(b)) {
            // The same list is loaded again and again, so this holds only if a load replaces the
            // records of the round before. It also demands that input shorter than the four count
            // bytes fails.
            EXPECT_LE(4 + cases.GetCount() * 9, n);
        }
    }
}

}  // namespace
