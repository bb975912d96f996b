// The weekly outcome of crime events: jury and court, drops with and without suspicion, the
// business-site check, the kinds that never change, the squeal test and the trace lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/premises.h"
#include "people/tests/officials_fixture.h"
#include "shell/session.h"

namespace {

// Steps hand-made crime events through EvaluateWeek and CheckSquealed and compares the status,
// weeks, jurors, suspicion and trace text they leave. A test first fills the city's lists of
// citizens, judges and attorneys, because the jury and the court are drawn from them, then makes
// events of the police chief through Event. Calling EvaluateWeek again stands for the next week.
// The city's lists and the global DiagnosticSwitch are shared state, so SetUp and TearDown put the
// switch back to 0 around the test body.
class CrimeOutcomeTest : public OfficialsTest {
protected:
    void SetUp() override {
        OfficialsTest::SetUp();
        m_Folder.emplace();  // the trace file of this process alone
        DiagnosticSwitch = 0;
    }
    void TearDown() override {
        DiagnosticSwitch = 0;
        m_Folder.reset();
        // These lists hold bare pointers to persons the test owns, so they are emptied before the
        // base class clears up. The judges are not emptied here: a test that calls Judge has to
        // remove them itself.
        m_City->m_Civilians.RemoveAll();
        m_City->m_Attorneys.RemoveAll();
        OfficialsTest::TearDown();
    }
    /// n citizens in the city's list, owned by the test.
    void Citizens(int n) {
        for (int i = 0; i < n; ++i) {
            CPerson* p = Make<CPerson>(m_Home);
            // The count before the insertion gives consecutive ids from 7000; once the list has
            // been emptied the numbering starts at 7000 again.
            p->m_Id = 7000 + m_City->m_Civilians.m_Count;
            RegisterObject(*m_City, p);
            m_City->m_Civilians.AddUnique(p);
        }
    }
    CJudge* Judge(int32_t sum) {
        CJudge* j = Make<CJudge>(m_Home);
        // The load goes into slot 0, so that slot 1, the one for gang 1, can show the case the
        // court adds.
        j->m_CaseCount[0] = sum;
        m_City->m_Judges.AddUnique(j);
        return j;
    }
    CAttorney* Attorney() {
        CAttorney* a = Make<CAttorney>(m_Home);
        m_City->m_Attorneys.AddUnique(a);
        return a;
    }
    /// A police event of the kind with `perps` gangsters of gang 1 (ids 300...).
    CCrimeEvent* Event(int kind, int status, int weeks, int perps, int32_t evidence = 10) {
        CCrimeEvent* e = m_City->m_pPoliceChief->CreateCrimeEvent(kind);
        e->SetStatus(status);
        e->m_WeeksLeft = static_cast<uint8_t>(weeks);
        e->m_Evidence = evidence;
        // m_Perps runs on across calls, so two events in one test get different people: 300 and
        // 320 for the first pair, 340 for the next.
        for (int i = 0; i < perps; ++i) e->AddPerpetrator(Member<CGangster>(300 + 20 * m_Perps++));
        return e;
    }
    // Reads the raw bytes, so line ends arrive as they were written. With no trace written the
    // result is an empty string, which one test relies on.
    static std::string Log() {
        std::vector<uint8_t> bytes;
        host::readWholeFile("EventLog.txt", bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    std::optional<TempInstallFolder> m_Folder;
    int m_Perps = 0;
};

TEST_F(CrimeOutcomeTest, AFullJuryWithNobodyArrestedMakesThemWantedUntilTheWeeksRunOut) {
    Citizens(14);
    // Two weeks last for two evaluations, 2 to 1 and 1 to 0; the third finds none left and drops
    // the case.
    CCrimeEvent* e = Event(5, Solved, 2, 2, 8);
    e->EvaluateWeek();
    EXPECT_EQ(e->m_JurorCount, 12);
    EXPECT_EQ(e->GetStatus(), Solved);
    EXPECT_EQ(e->m_WeeksLeft, 1);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(e->GetPerp(i)->m_dwMemberFlags.m_bWanted);
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Solved) << "one week was left";
    EXPECT_EQ(e->GetPerp(0)->m_nSuspicion, 0);
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Dropped) << "no weeks left";
    EXPECT_EQ(e->GetPerp(0)->m_nSuspicion, 4) << "dropped with suspicion: evidence 8 / 2";
    EXPECT_EQ(e->m_WeeksLeft, 0);
    for (int i = 0; i < e->m_JurorCount; ++i) EXPECT_TRUE(e->m_pJurors[i].m_pEntity->m_Status & kJurorMark);
}

TEST_F(CrimeOutcomeTest, AnArrestTakesTheCaseToTheLeastBusyJudgeAndAttorney) {
    // Twelve citizens just fill a jury, so the case is not lost for want of jurors.
    Citizens(12);
    Judge(3);
    CJudge* idle = Judge(1);
    // A second judge with load 1 makes a tie, which the one added first must win.
    Judge(1);
    CAttorney* attorney = Attorney();
    // Taking the case to court replaces the event's own 2 weeks with this value, and the same
    // evaluation then counts one off: 5 - 1 = 4.
    m_City->m_CrimeKinds[7].m_bEventStage = 5;
    CCrimeEvent* e = Event(7, Solved, 2, 2);
    // One held perpetrator out of two is enough to go to court.
    e->GetPerp(1)->m_dwMemberFlags.m_bHeld = 1;
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), InCourt);
    EXPECT_EQ(e->m_pJudge, idle);
    EXPECT_EQ(e->m_pAttorney, attorney);
    EXPECT_EQ(idle->m_CaseCount[1], 1) << "the count of the perpetrators' gang";
    EXPECT_EQ(attorney->m_CaseCount[1], 1);
    EXPECT_EQ(e->m_WeeksLeft, 4) << "the kind's weeks, less this week";

    // The next week the court holds it only while a case record follows it.
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Dropped);
    EXPECT_EQ(e->GetPerp(0)->m_nSuspicion, 0) << "no suspicion without a record";
    m_City->m_Judges.RemoveAll();
}

TEST_F(CrimeOutcomeTest, ACaseInCourtWithItsRecordKeepsGoingAndMissingOfficersDropIt) {
    // The drop below depends on both lists being empty, so a leftover judge or attorney should
    // stop the test here.
    ASSERT_EQ(m_City->m_Judges.m_Count, 0);
    ASSERT_EQ(m_City->m_Attorneys.m_Count, 0);
    // Evidence 7 halves to 3 for the missing judge and again for the missing attorney, giving 6.
    // The weeks are set to one by either drop and do not add up.
    CCrimeEvent* e = Event(7, InCourt, 3, 1, 7);
    m_City->m_WeeklyCases.AddForCrimeEvent(e);
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Dropped) << "no judge and no attorney in the city";
    EXPECT_EQ(e->GetPerp(0)->m_nSuspicion, 6) << "dropped with suspicion twice, 3 each";
    EXPECT_EQ(e->m_WeeksLeft, 0) << "the drop's one week, less this week";
    m_City->m_WeeklyCases.Reset();
}

TEST_F(CrimeOutcomeTest, TooFewOrNoCitizensDropTheCaseTheSameWeek) {
    for (int citizens : {5, 0}) {
        Citizens(citizens);
        // Negative odd evidence tells division from a shift: -7 / 2 is -3, whereas shifting right
        // would give -4.
        CCrimeEvent* e = Event(5, Solved, 9, 1, -7);
        e->EvaluateWeek();
        EXPECT_EQ(e->m_JurorCount, citizens);
        EXPECT_EQ(e->GetStatus(), Dropped) << citizens << " citizens";
        EXPECT_EQ(e->GetPerp(0)->m_nSuspicion, -3) << "-7 / 2 truncates toward zero";
        m_City->m_Civilians.RemoveAll();
    }
}

TEST_F(CrimeOutcomeTest, ATargetAmongThePerpetratorsOrNoPerpetratorsDropTheEvent) {
    CCrimeEvent* self = Event(24, Pending, 3, 2);
    CCrimeEvent* none = Event(24, BeingInvestigated, 3, 0);
    DiagnosticSwitch = 1;
    // The default evidence of 10 would add 5 on a drop with suspicion, so the 0 expected below
    // shows that this drop adds none.
    self->SetTarget(self->GetPerp(1));
    self->EvaluateWeek();
    EXPECT_EQ(self->GetStatus(), Dropped);
    EXPECT_EQ(self->GetPerp(0)->m_nSuspicion, 0);
    EXPECT_EQ(Log(), "") << "no trace line for a target among the perpetrators";
    self->SetTarget(nullptr);

    none->EvaluateWeek();
    EXPECT_EQ(none->GetStatus(), Dropped);
    char line[64];
    std::snprintf(line, sizeof line, "%6d Dropped a crime event, no perps\r\n", none->m_Id);
    EXPECT_EQ(Log(), line);
}

TEST_F(CrimeOutcomeTest, ABusinessCrimeStaysWhileItsPremisesKeepTheType) {
    const CMapPos site = EntranceTile();
    auto* premises = ReplaceTile<CBusinessPremises>(site.m_X, site.m_Y);
    premises->m_BusinessType = 0;
    CCrimeEvent* e = Event(45, Pending, 6, 1);
    // The site decides which premises are compared with the event's kind; type 0 matches kind 45,
    // type 1 does not.
    e->m_Pos = site;
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Pending);
    EXPECT_EQ(e->m_WeeksLeft, 4) << "two weeks a pass outside investigation";
    premises->m_BusinessType = 1;
    e->EvaluateWeek();
    EXPECT_EQ(e->GetStatus(), Dropped) << "the premises now run another business";
    EXPECT_EQ(e->m_WeeksLeft, 0);

    // Types 10 and 13 stand for no crime kind.
    premises->m_BusinessType = 10;
    CCrimeEvent* f = Event(44, Pending, 6, 1);
    f->m_Pos = site;
    f->EvaluateWeek();
    EXPECT_EQ(f->GetStatus(), Dropped);
}

TEST_F(CrimeOutcomeTest, SomeKindsNeverChangeApartFromTheirNewsAge) {
    // A full jury is available, so a juror count of 0 means that none was called, not that none
    // was found.
    Citizens(12);
    for (int kind : {1, 2, 30, 38, 39, 40, 42, 43, 61}) {
        CCrimeEvent* e = Event(kind, Solved, 0, 1);
        e->EvaluateWeek();
        EXPECT_EQ(e->GetStatus(), Solved) << "kind " << kind;
        EXPECT_EQ(e->m_WeeksLeft, 0) << "kind " << kind;
        EXPECT_EQ(e->m_JurorCount, 0) << "kind " << kind;
        EXPECT_EQ(e->GetNewsAge(), 1) << "kind " << kind;
    }
}

TEST_F(CrimeOutcomeTest, APendingEventCountsDownAndALostInvestigatorMakesItPendingAgain) {
    // Starting from 0, one week off wraps to 255 and the event stays Pending.
    CCrimeEvent* e = Event(5, Pending, 0, 1);
    e->EvaluateWeek();
    EXPECT_EQ(e->m_WeeksLeft, 255) << "the weeks count as an unsigned byte";
    CCrimeEvent* f = Event(5, BeingInvestigated, 3, 1);
    f->EvaluateWeek();
    EXPECT_EQ(f->GetStatus(), Pending) << "nobody investigates it";
}

TEST_F(CrimeOutcomeTest, AnArrestedPerpetratorTalksWhenHisLoyaltyIsLowEnough) {
    SetGameConstant(123, 2);
    auto* investigator = Make<CPoliceLieutenant>(m_Home);
    investigator->m_Skill = 100;
    struct Case {
        uint8_t loyalty;
        int talks;
    };
    // With constant 123 at 2 and skill 100 the limit lies between these neighbours: 111 talks, 112
    // keeps silent.
    for (const Case& c : {Case{111, 1}, Case{112, 0}}) {
        CCrimeEvent* e = Event(5, InCourt, 3, 2);
        e->m_pInvestigator = investigator;
        e->GetPerp(0)->m_bLoyalty = c.loyalty;
        e->GetPerp(0)->m_dwMemberFlags.m_bHeld = 1;
        e->GetPerp(1)->m_bLoyalty = 0;  // free: his loyalty does not count
        EXPECT_EQ(e->CheckSquealed(), c.talks) << "loyalty " << int(c.loyalty);
        EXPECT_EQ(e->GetPerp(1)->m_dwMemberFlags.m_bWanted, c.talks) << "the free one is wanted";
        e->m_pInvestigator = nullptr;
    }
    // Everybody held: he talks but nobody is left to find.
    CCrimeEvent* all = Event(5, InCourt, 3, 1);
    all->GetPerp(0)->m_bLoyalty = 0;
    all->GetPerp(0)->m_dwMemberFlags.m_bHeld = 1;
    EXPECT_EQ(all->CheckSquealed(), 0);
}

TEST_F(CrimeOutcomeTest, TraceLinesGoToTheLogOnlyWhileTheSwitchIsSet) {
    Citizens(3);
    CCrimeEvent* quiet = Event(5, Solved, 2, 1);
    quiet->EvaluateWeek();
    EXPECT_FALSE(host::fileExists("EventLog.txt"));
    DiagnosticSwitch = 1;
    CCrimeEvent* loud = Event(5, Solved, 2, 1);
    loud->EvaluateWeek();
    char line[96];
    std::snprintf(line, sizeof line, "%6d Dropped a crime event, couldn't arrest anoyone\r\n", loud->m_Id);
    EXPECT_NE(Log().find(line), std::string::npos) << "the bytes as written, \"\\r\\n\" kept";
    // A file opened in text mode on Windows would turn the written "\r\n" into "\r\r\n"; this
    // rules that out.
    EXPECT_EQ(Log().find("\r\r\n"), std::string::npos);
}

}  // namespace
