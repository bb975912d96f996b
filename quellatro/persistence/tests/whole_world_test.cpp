// Whole worlds: the city a new game builds from a fixed seed, with its gangs, police, FBI,
// election and report, written as a world file and read back. A second writing of what was
// read gives the same bytes, and two readings of one file leave the same world.
#include <gtest/gtest.h>

#include <vector>

#include "city/tests/new_city_fixture.h"
#include "law/officials.h"
#include "weekly/last_week_report.h"

namespace {

class WholeWorldTest : public NewCityFixture {
protected:
    std::vector<uint8_t> SaveBytes(const char* name) {
        std::vector<uint8_t> bytes;
        if (C().SaveWorld(name) == 1) host::readWholeFile(name, bytes);
        return bytes;
    }
};

TEST_F(WholeWorldTest, ASeededCityReadsBackToTheSameBytesAndTheSameWorld) {
    ASSERT_EQ(Build(1929), 1);
    city& c = C();
    ASSERT_NE(c.m_pPoliceChief, nullptr);
    ASSERT_NE(c.m_pFbiHead, nullptr);
    ASSERT_NE(g_pLastWeekReport, nullptr);
    c.m_Election.m_Week = 2;
    c.m_Election.m_anPoll[0] = 11;
    c.m_pPoliceChief->CreateCrimeEvent(3)->AddPerpetrator(c.m_Gangs[1]->m_Members.m_Head->m_Element);
    g_pLastWeekReport->RecordWeek();
    const std::vector<uint8_t> first = SaveBytes("city.wld");
    ASSERT_FALSE(first.empty());

    ASSERT_EQ(c.LoadWorld("city.wld"), 1);
    const std::string dump = Dump();
    const int32_t events = c.m_pPoliceChief->m_CrimeEvents.m_Count;
    const std::vector<uint8_t> second = SaveBytes("second.wld");
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(c.LoadWorld("city.wld"), 1);
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(c.m_pPoliceChief->m_CrimeEvents.m_Count, events);
    EXPECT_EQ(c.m_Election.m_anPoll[0], 11);
    const std::vector<uint8_t> third = SaveBytes("third.wld");
    EXPECT_EQ(third, second);
    // Every gang comes back with its goal tree and its people.
    for (CGangLeader* g : c.m_Gangs) {
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->GetManpower(), 0);
    }
}

}  // namespace
