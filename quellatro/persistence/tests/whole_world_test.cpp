// Whole worlds: the city a new game builds from a fixed seed, with its gangs, police, FBI,
// election and report, written as a world file and read back. A second writing of what was
// read gives the same bytes, and two readings of one file leave the same world.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "city/tests/new_city_fixture.h"
#include "law/officials.h"
#include "persistence/tests/world_file_fixture.h"
#include "persistence/world_file.h"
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

// The seeded city cut after each chunk in the reader's order, or with bytes and counts
// changed: every load ends with 0 or 1, without harm, and the lock free; the whole file still
// loads after.
TEST_F(WholeWorldTest, TheSeededCityCutOrDamagedLoadsOrFailsWithoutHarm) {
    ASSERT_EQ(Build(19290214), 1);
    city& c = C();
    ASSERT_FALSE(SaveBytes("city.wld").empty());
    const auto original = WorldFileTest::Chunks("city.wld");
    ASSERT_EQ(original.size(), std::size(worldfile::kReadOrder));
    std::map<uint8_t, std::vector<uint8_t>> kept;
    for (uint8_t id : worldfile::kReadOrder) {
        SCOPED_TRACE(int(id));
        ASSERT_TRUE(WorldFileTest::WriteChunks("cut.wld", kept));
        EXPECT_EQ(c.LoadWorld("cut.wld"), 0);
        EXPECT_TRUE(WorldFileTest::WorldLockFree());
        kept[id] = original.at(id);
    }
    uint32_t state = 19290214;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    auto below = [&next](uint32_t n) { return n ? ((next() << 15) | next()) % n : 0u; };
    int loaded = 0;
    for (int round = 0; round < 36; ++round) {
        auto chunks = original;
        const uint8_t id = worldfile::kReadOrder[below(uint32_t(std::size(worldfile::kReadOrder)))];
        std::vector<uint8_t>& bytes = chunks[id];
        SCOPED_TRACE("round " + std::to_string(round) + " chunk " + std::to_string(id));
        if (round % 3 == 0) {
            bytes.resize(below(uint32_t(bytes.size()) + 1));
        } else if (round % 3 == 1) {
            for (int n = 0; n < 4 && !bytes.empty(); ++n) bytes[below(uint32_t(bytes.size()))] ^= uint8_t(1 + below(255));
        } else if (bytes.size() >= 4) {
            const uint32_t at = below(uint32_t(bytes.size()) - 3);
            const uint32_t v = round % 2 ? 0x7FFFFFFFu : 0xFFFFFFFFu;
            for (int i = 0; i < 4; ++i) bytes[at + uint32_t(i)] = uint8_t(v >> (8 * i));
        }
        ASSERT_TRUE(WorldFileTest::WriteChunks("damaged.wld", chunks));
        const int result = c.LoadWorld("damaged.wld");
        EXPECT_TRUE(result == 0 || result == 1);
        loaded += result;
        EXPECT_TRUE(WorldFileTest::WorldLockFree());
    }
    EXPECT_LT(loaded, 36);
    EXPECT_EQ(c.LoadWorld("city.wld"), 1);
}

}  // namespace
