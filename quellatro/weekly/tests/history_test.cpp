// The weekly history's figures per gang, the block count of the first recording and the
// world loader's recording again in place.
#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/tests/query_city.h"
#include "gang/hood.h"
#include "map/map_cell.h"
#include "people/accountant.h"
#include "weekly/last_week_report.h"

namespace {

class HistoryTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(3, 1);
        for (int x = 0; x < 3; ++x) m_City->GetCell(x, 0)->m_Type = 5;
        m_Gang = Leader(2);
        m_Gang->m_dwMemberFlags.m_nMemberGang = 2;
    }
    CHood* Member(int loyalty) {
        auto* h = new CHood;
        m_Gang->AttachMember(h);
        m_Gang->m_Members.AddUnique(h);
        h->m_bLoyalty = static_cast<uint8_t>(loyalty);
        return h;
    }
    CLastWeekReport m_Report;
    CGangLeader* m_Gang = nullptr;
};

TEST_F(HistoryTest, AColumnHoldsTheGangsSixFigures) {
    Member(10);
    Member(21);
    CHood* posted = new CHood;
    m_Gang->AttachMember(posted);
    m_Gang->m_Members2.AddUnique(posted);
    posted->m_bLoyalty = 30;
    auto* lawyer = new CHood;
    lawyer->m_bLoyalty = 255;
    m_Gang->m_pLawyer = lawyer;
    m_Gang->m_GroupWords[0] = 7;
    m_Gang->m_nSuspicion = -300;
    m_Gang->m_Cash = 1234;
    m_Gang->m_Territory.SetBit(1, 0);
    m_Report.RecordWeek();
    const CLastWeekReport::Column& c = m_Report.Latest(2);
    EXPECT_EQ(c.crimes, 7) << "the week's crimes";
    EXPECT_EQ(c.suspicion, -300) << "sign-extended";
    EXPECT_EQ(c.loyalty, (10 + 21 + 30) / 3) << "the lists, not the lawyer's place";
    EXPECT_EQ(c.manpower, m_Gang->GetManpower() - 1) << "the filled lawyer's place is not counted";
    EXPECT_EQ(c.territory, 1);
    EXPECT_GE(c.assets, 1234);
    for (int g : {0, 1, 3}) {
        const CLastWeekReport::Column& none = m_Report.Latest(g);
        EXPECT_EQ(none.assets | none.manpower | none.loyalty | none.crimes | none.suspicion, 0) << g;
    }
    m_Gang->m_pLawyer = nullptr;
    delete lawyer;
}

// Eight weeks are kept: the ninth recording drops the oldest. A gang with nobody in its lists
// records loyalty 0, and a gang whose leader is out of the game (status 2) leaves every row,
// also those recorded while it played.
TEST_F(HistoryTest, TheNinthWeekDropsTheOldestAndAGangOutOfTheGameLeavesEveryRow) {
    for (int week = 1; week <= 9; ++week) {
        m_Gang->m_Cash = week * 1000;
        m_Report.RecordWeek();
    }
    ASSERT_EQ(m_Report.m_nRows, CLastWeekReport::kHistoryRows);
    const int32_t site = m_Report.m_History[0][2].assets - 2000;
    for (int row = 0; row < CLastWeekReport::kHistoryRows; ++row) {
        EXPECT_EQ(m_Report.m_History[row][2].assets, (row + 2) * 1000 + site) << "row " << row << " holds week " << row + 2;
        EXPECT_EQ(m_Report.m_History[row][2].loyalty, 0) << "nobody in the lists";
    }
    m_Gang->m_Territory.SetBit(0, 0);
    m_Gang->SetStatus(2);
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.m_nRows, CLastWeekReport::kHistoryRows);
    for (const auto& row : m_Report.m_History) {
        const CLastWeekReport::Column& c = row[2];
        EXPECT_EQ(c.assets | c.territory | c.manpower | c.loyalty | c.crimes | c.suspicion, 0);
    }
}

TEST_F(HistoryTest, TheBlockCountStaysAndTheLoaderRecordsTheNewestRowAgain) {
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.m_nBlockCount, 3);
    m_Gang->m_Cash = 100;
    m_City->GetCell(0, 0)->m_Type = 40;
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.m_nBlockCount, 3) << "counted at the first recording only";
    ASSERT_EQ(m_Report.m_nRows, 2);
    const int32_t before = m_Report.Latest(2).assets;
    // The world loader lowers the count first, so that the newest row is recorded in place.
    m_Gang->m_Cash = 5000;
    --m_Report.m_nRows;
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.m_nRows, 2);
    EXPECT_EQ(m_Report.Latest(2).assets - before, 4900);
    EXPECT_EQ(m_Report.m_History[0][2].assets + 100, before) << "the older row stays";
}

}  // namespace
