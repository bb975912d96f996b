// The last-week report's texts, its history of the gangs and its casualties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/week_tables.h"
#include "foundation/tests/query_city.h"
#include "foundation/tests/temp_folder.h"
#include "people/accountant.h"

namespace dq = datakit::quellatro;

namespace {

// Adds a report and a temporary install folder to the city fixture. Write has to run before a load
// that should succeed, since it creates the file LoadTexts reads.
class ReportTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(4, 2);
    }
    void Write(const std::string& text) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), "Data\\LastWeekReport.txt"), text));
    }
    CLastWeekReport m_Report;
    TempInstallFolder m_Install;
};

TEST_F(ReportTest, TheThirteenTextsAreReadOneALine) {
    const std::vector<std::string> texts = dq::defaultLastWeekReportTexts();
    ASSERT_EQ(texts.size(), 13u);
    Write(dq::lastWeekReportText(texts));
    EXPECT_EQ(m_Report.LoadTexts("Data\\LastWeekReport.txt"), 1);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(m_Report.GetText(i), texts[size_t(i)]) << i;
    // The indexes run from 0 to 12; one past the end gives an empty string, not null.
    EXPECT_STREQ(m_Report.GetText(13), "");
    for (int i : {2, 5, 6, 7, 11}) EXPECT_NE(texts[size_t(i)].find("%s"), std::string::npos) << "a name in text " << i;
    EXPECT_EQ(texts[12].find('%'), std::string::npos);

    // A long line is cut to 200 characters; a missing line fails the read.
    std::vector<std::string> shortSet(texts.begin(), texts.end() - 1);
    shortSet[0] = std::string(250, 'x');
    Write(dq::lastWeekReportText(shortSet));
    CLastWeekReport again;
    // Twelve lines make the load return 0, yet the lines already read are kept, so text 0 can
    // still be checked for its cut.
    EXPECT_EQ(again.LoadTexts("Data\\LastWeekReport.txt"), 0);
    EXPECT_EQ(std::string(again.GetText(0)), std::string(200, 'x'));
    EXPECT_EQ(again.LoadTexts("Data\\Missing.txt"), 0);
}

TEST_F(ReportTest, TheHistoryKeepsEightWeeksAndForgetsAGangOutOfTheGame) {
    CGangLeader* a = Leader(0);
    CGangLeader* b = Leader(1);
    a->m_Territory.SetBit(0, 0);
    // This bit lies on a block of kind 40, so the territory of 2 below shows that a held block
    // counts whatever its kind, unlike in m_nBlockCount.
    a->m_Territory.SetBit(3, 1);
    a->m_nSuspicion = -7;
    auto* accountant = new CAccountant;
    a->m_pAccountant = accountant;
    for (int g = 0; g < 2; ++g)
        for (int x = 0; x < 4; ++x) m_City->GetCell(x, g)->m_Type = x == 3 ? 40 : 5;
    // Nine weeks go into eight rows, so the first is pushed out: row 0 ends with week 2 (200) and
    // row 7 with week 9 (900).
    for (int week = 1; week <= 9; ++week) {
        a->m_Cash = week * 100;
        m_Report.RecordWeek();
    }
    EXPECT_EQ(m_Report.m_nRows, 8);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(m_Report.m_History[r][0].assets, (r + 2) * 100) << "weeks 2 to 9";
    const CLastWeekReport::Column& newest = m_Report.Latest(0);
    EXPECT_EQ(newest.territory, 2);
    EXPECT_EQ(newest.manpower, 1) << "the leader; the accountant's single place is not counted";
    EXPECT_EQ(newest.suspicion, -7);
    EXPECT_EQ(newest.loyalty, 0) << "nobody in the lists";
    // Each of the two map rows has three blocks of kind 5 and one of kind 40: 2 * 3 = 6.
    EXPECT_EQ(m_Report.m_nBlockCount, 6) << "blocks of kind 1..18";
    EXPECT_EQ(m_Report.Latest(2).assets, 0) << "no gang in the slot";

    b->m_Cash = 500;
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.Latest(1).assets, 500);
    b->SetStatus(kDead);
    // Recording after the death clears the gang's column in the older rows too, including the 500
    // just entered, while gang 0 keeps its figures.
    m_Report.RecordWeek();
    for (const auto& row : m_Report.m_History) EXPECT_EQ(row[1].assets, 0) << "gone from every row";
    EXPECT_EQ(m_Report.Latest(0).assets, 900);
}

TEST_F(ReportTest, ACasualtyIsRecordedOncePerPerson) {
    CPerson p;
    p.m_Id = 41;
    p.m_Pos.m_X = 7;
    p.m_Pos.m_Y = 3;
    m_Report.AddCasualty(&p, CLastWeekReport::kCauseFire);
    // The second call for the same person is dropped, so the first cause stands; a null person
    // adds no record.
    m_Report.AddCasualty(&p, CLastWeekReport::kCauseGunfire);
    m_Report.AddCasualty(nullptr, 0);
    ASSERT_EQ(m_Report.m_Casualties.size(), 1u);
    EXPECT_EQ(m_Report.m_Casualties[0].id, 41);
    EXPECT_EQ(m_Report.m_Casualties[0].cause, CLastWeekReport::kCauseFire);
    EXPECT_EQ(m_Report.m_Casualties[0].x, 7);
    EXPECT_EQ(m_Report.m_Casualties[0].y, 3);
}

TEST_F(ReportTest, AnArrestIsEnteredOncePerPersonAndTheOtherEntriesAsTheyCome) {
    m_Report.AddArrest(41, 7);
    // The repeat leaves the 7 in place and adds no entry, which puts the gang event at index 1 and
    // the raid at index 2.
    m_Report.AddArrest(41, 8);
    m_Report.AddGangEvent(16, 2);
    m_Report.AddRaid(300, 1);
    ASSERT_EQ(m_Report.m_Entries.size(), 3u);
    EXPECT_EQ(m_Report.m_Entries[0].b, 7);
    EXPECT_EQ(m_Report.m_Entries[1].type, 16);
    EXPECT_EQ(m_Report.m_Entries[2].type, CLastWeekReport::kEntryRaid);
}

TEST(ElectionTest, GangsStandInSlotsFromThreeAndCloseTheGapWhenOneWithdraws) {
    CElection e;
    // Slot 0 means the gang is not standing.
    EXPECT_EQ(e.FindGangSlot(1), 0);
    EXPECT_EQ(e.AddGangCandidate(1), 3);
    EXPECT_EQ(e.AddGangCandidate(3), 4);
    EXPECT_EQ(e.AddGangCandidate(1), 3) << "standing already";
    // Gang 3 moves from slot 4 to 3, so a slot number kept from before a withdrawal may name
    // another gang.
    e.RemoveGangCandidate(1);
    EXPECT_EQ(e.FindGangSlot(3), 3);
    EXPECT_EQ(e.FindGangSlot(1), 0);
}

TEST(MessageLogTest, ThePostsCarryTheirKindsMessageLine) {
    CMessageLog log(2);
    log.AddDeadMessage(nullptr);
    log.AddArrestedMessage(nullptr);
    log.AddOrderStartingMessage(nullptr, 4);
    log.AddUnderAttackMessage(nullptr);
    log.AddFightMessage(nullptr, CMapPos(3, 4, 5, 6));
    log.AddOrderWaitingMessage(nullptr, 9);
    ASSERT_EQ(log.m_Posts.size(), 6u);
    EXPECT_STREQ(log.m_Posts[3].Text(), "I'm under attack!");
    EXPECT_STREQ(log.m_Posts[4].Text(), "There's a fight going on!");
    EXPECT_EQ(log.m_Posts[4].at, CMapPos(3, 4, 5, 6));
    // Text() gives the raw line; the order's name has not been put in for %s.
    EXPECT_STREQ(log.m_Posts[5].Text(), "I'm waiting to do the %s order.");
    EXPECT_STREQ(log.m_Posts[0].Text(), "DEAD!");
    EXPECT_STREQ(log.m_Posts[1].Text(), "I've been arrested!");
    EXPECT_STREQ(log.m_Posts[2].Text(), "I'm about to start the %s order.");
    // A kind without a line gives null, so test the result before use.
    EXPECT_EQ(CMessageLog::MessageText(12), nullptr);
    log.Reset(1);
    EXPECT_TRUE(log.m_Posts.empty());
    EXPECT_EQ(log.m_bCurrent, 1);
}

}  // namespace
