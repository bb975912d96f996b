// The world object's start: fixed tables, the suspicion and hoods files, and the lookups over
// gangs, officials and blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/quellatro/city_data.h"
#include "datakit/quellatro/people_tables.h"
#include "foundation/random.h"
#include "host/files.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/people.h"

namespace fs = std::filesystem;
namespace dq = datakit::quellatro;

namespace {

// Builds a city over a temporary install directory and checks the state it starts in, then its
// lookups and its queries over the block grid. The fixture points the host layer at a fresh
// directory, and a test that needs the suspicion or hoods text writes it before Make, since
// construction is the only step between the files and the filled tables. Make also publishes the
// city in g_pCity, and TearDown withdraws it before the city and the directory go.
class CityWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps apart test processes that run at the same time and would
        // otherwise share, and delete, one directory.
        m_Dir = fs::temp_directory_path() / ("cityworld_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Dir / "Data");
        host::setInstallDir(m_Dir.string());
        host::setCurrentDirectory(m_Dir.string());
    }
    void TearDown() override {
        // The comparison has to come before the reset: afterwards m_City.get() is null, the test
        // would no longer match, and g_pCity would keep the address of a destroyed city.
        if (g_pCity == m_City.get()) g_pCity = nullptr;
        m_City.reset();
        fs::remove_all(m_Dir);
    }
    void WriteDefaults() {
        datakit::writeFile(m_Dir / "Data" / "Business Suspicion.txt",
                           dq::businessSuspicionText(dq::defaultBusinessSuspicion()));
        datakit::writeFile(m_Dir / "Data" / "Hoods.txt", dq::hoodsText(dq::defaultHoods()));
    }
    city& Make() {
        // A second call in one test constructs the new city before the assignment destroys the old
        // one, so a reference from an earlier call must not be used after it.
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        return *m_City;
    }
    fs::path m_Dir;
    std::unique_ptr<city> m_City;
};

TEST_F(CityWorldTest, AFreshCityHasItsSizesSlotsAndFixedTables) {
    WriteDefaults();
    city& c = Make();
    EXPECT_EQ(c.m_BlocksWide, 40);
    EXPECT_EQ(c.m_BlocksHigh, 32);
    // Tiles are five to a block on each side: 40 blocks give 200 tiles and 32 give 160.
    EXPECT_EQ(c.m_TilesWide, 200);
    EXPECT_EQ(c.m_TilesHigh, 160);
    EXPECT_EQ(c.m_ppCells, nullptr);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(c.m_GangActive[g], 1);
        EXPECT_EQ(c.GetGangCode(g), g);
    }
    EXPECT_EQ(c.m_TickStep, 1);
    EXPECT_EQ(c.m_SpeedLatch, 1);
    EXPECT_EQ(c.m_HallOfFameRank, -1);
    EXPECT_EQ(c.m_NextObjectId, 0);

    const uint8_t profile9[7] = {10, 12, 1, 191, 192, 63, 1}, profile19[7] = {0, 8, 1, 0, 255, 0, 2};
    for (int b = 0; b < 7; ++b) {
        EXPECT_EQ(c.m_AiProfiles[9][b], profile9[b]);
        EXPECT_EQ(c.m_AiProfiles[19][b], profile19[b]);
    }
    // The last byte of a profile is its group of eight: profile 9 has 9 / 8 = 1 and profile 19 has
    // 19 / 8 = 2, as in the two rows above.
    for (int p = 0; p < 24; ++p) EXPECT_EQ(c.m_AiProfiles[p][6], p / 8) << p;
    // Entry 3 dx + dy + 4: east is 5, north-west 2; the way back is the opposite direction.
    EXPECT_EQ(c.m_DirByStep[3 * 1 + 0 + 4], 5);
    EXPECT_EQ(c.m_DirByStep[3 * -1 + -1 + 4], 2);
    for (int i = 0; i < 9; ++i)
        if (i != 4) {
            // A half turn is four of the eight directions. Index 7, the step east, holds 5, so its
            // way back is (5 + 4) % 8 = 1.
            EXPECT_EQ(c.m_BackDirByStep[i], (c.m_DirByStep[i] + 4) % 8) << i;
        }
    EXPECT_EQ(c.m_DirByStep[4], 0);
    EXPECT_EQ(c.m_BackDirByStep[4], 4);
    EXPECT_EQ(c.m_Dir16BySector[0], 10);
    EXPECT_EQ(c.m_Dir16BySector[15], 2);
    EXPECT_EQ(c.m_Dir16BySector[20], 15);
    const uint16_t equipment[6] = {3000, 2000, 750, 750, 100, 500}, vehicles[3] = {3000, 3000, 5000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.m_EquipmentPrices[i], equipment[i]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.m_VehiclePrices[i], vehicles[i]);
}

TEST_F(CityWorldTest, SuspicionAndHoodsAreReadInTheFilesOrder) {
    WriteDefaults();
    city& c = Make();
    const std::vector<uint8_t> suspicion = dq::defaultBusinessSuspicion();
    // The flat file order fills the table row by row, 15 values to a row: value 17 belongs at row
    // 1, column 2.
    for (int r = 0; r < 150; ++r)
        for (int col = 0; col < 15; ++col) ASSERT_EQ(c.m_BusinessSuspicion[r][col], suspicion[r * 15 + col]);
    const std::vector<dq::HoodLine> hoods = dq::defaultHoods();
    ASSERT_EQ(c.m_Hoods.size(), hoods.size());
    // File value i lands in record byte order[i].
    const int order[21] = {21, 1, 11, 5, 9, 3, 10, 2, 7, 8, 4, 6, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (size_t h = 0; h < hoods.size(); ++h) {
        // The 21 file values go to bytes 1 to 21, so no value reaches byte 0. Value 0 lands in the
        // last byte, 21, and value 2 in byte 11.
        EXPECT_EQ(c.m_Hoods[h].m_Bytes[0], 0) << "not used yet";
        for (int i = 0; i < 21; ++i) EXPECT_EQ(c.m_Hoods[h].m_Bytes[order[i]], hoods[h][i]) << h << " " << i;
    }
}

// Each generated hood's group and name indexes (file values 12, 13, 14, by sex 0) name entries
// of the generated name table, as a world file's reader requires of every person.
TEST(DefaultHoodsTest, EveryHoodsNamesAreInTheNameTable) {
    const dq::NamesData names = dq::defaultNames();
    for (const dq::HoodLine& h : dq::defaultHoods()) {
        // An assertion rather than an expectation, because the group index is used to subscript
        // the table on the next line.
        ASSERT_LT(size_t(h[12]), names.groups.size());
        const dq::NameGroupData& g = names.groups[h[12]];
        EXPECT_LT(size_t(h[13]), (h[0] ? g.female : g.male).size()) << int(h[12]) << " " << int(h[0]);
        EXPECT_LT(size_t(h[14]), g.surnames.size());
    }
}

TEST_F(CityWorldTest, MissingShortOrOverlongFilesGiveEmptyTables) {
    struct Case {
        const char* what;
        std::string suspicion, hoods;
        size_t hoodCount;
    };
    dq::HoodLine one{};
    one[1] = 200;
    const std::vector<uint8_t> values(100, 2);
    // The text of one complete record; the short-record case cuts its last 12 characters, so the
    // count still promises a record that the text cannot fill.
    const std::string full = dq::hoodsText({one});
    const Case cases[] = {
        {"missing", "", "", 0},
        {"a count of 0", "1 1 1", dq::hoodsText({}), 0},
        {"a count beyond the file", dq::businessSuspicionText(values), dq::hoodsText({one}, 1000000), 0},
        {"a short hood record", "", full.substr(0, full.size() - 12), 0},
        {"one hood", "", dq::hoodsText({one}), 1},
    };
    for (const Case& k : cases) {
        // Both files of the previous case are removed first, since a case with an empty text
        // writes nothing and would otherwise read the leftovers.
        fs::remove(m_Dir / "Data" / "Business Suspicion.txt");
        fs::remove(m_Dir / "Data" / "Hoods.txt");
        if (!k.suspicion.empty()) datakit::writeFile(m_Dir / "Data" / "Business Suspicion.txt", k.suspicion);
        if (!k.hoods.empty()) datakit::writeFile(m_Dir / "Data" / "Hoods.txt", k.hoods);
        city& c = Make();
        EXPECT_EQ(c.m_Hoods.size(), k.hoodCount) << k.what;
        // The expected number of suspicion values read: three ones, a hundred twos, or none. The
        // rest of the table must be 0, so with a hundred values row 6, column 9 (index 99) holds 2
        // and the next entry holds 0.
        const int read = k.suspicion == "1 1 1" ? 3 : (k.suspicion.empty() ? 0 : 100);
        for (int i = 0; i < 150 * 15; ++i)
            ASSERT_EQ(c.m_BusinessSuspicion[i / 15][i % 15], i < read ? (read == 3 ? 1 : 2) : 0) << k.what << " " << i;
    }
}

TEST_F(CityWorldTest, ProfilesAreDrawnFromTheOpponentsGroup) {
    city& c = Make();
    struct Case {
        uint8_t opponents;
        int low, high;
    } cases[] = {{0, 0, 7}, {1, 8, 15}, {2, 16, 23}, {3, 0, 23}, {200, 0, 23}};
    // Settings 0, 1 and 2 each select one group of eight profiles, while 3 and the out-of-range
    // 200 draw from all 24.
    for (const Case& k : cases) {
        c.m_Opponents = k.opponents;
        GameRandomSeed(11);
        bool seen[24] = {};
        for (int i = 0; i < 400; ++i) {
            int p = c.PickAiProfile();
            // The bounds are asserted before p is used as an index into seen, which has 24
            // entries.
            ASSERT_GE(p, k.low);
            ASSERT_LE(p, k.high);
            seen[p] = true;
        }
        for (int p = k.low; p <= k.high; ++p) EXPECT_TRUE(seen[p]) << int(k.opponents) << " " << p;
    }
}

TEST_F(CityWorldTest, GangAndCrimeEventLookups) {
    city& c = Make();
    CGangLeader gangs[4];
    for (int g = 0; g < 4; ++g) c.m_Gangs[g] = &gangs[g];
    EXPECT_EQ(c.GetGangLeader(2), &gangs[2]);
    EXPECT_EQ(c.GetGangLeader(4), nullptr);
    EXPECT_EQ(c.GetGangLeader(255), nullptr);
    EXPECT_EQ(c.GetGangLeader(-1), nullptr);
    EXPECT_EQ(c.FindGangLeaderByCode(2), &gangs[2]);
    EXPECT_EQ(c.FindGangLeaderByCode(9), nullptr);
    // Codes start equal to the gang indexes, so a changed code is needed to show that the search
    // compares codes: 9 found nothing above and now finds gang 3.
    c.m_GangCodes[3] = 9;
    EXPECT_EQ(c.FindGangLeaderByCode(9), &gangs[3]);
    // The leaders are locals of this test while the city lives on until TearDown, so their
    // addresses are taken out before they go out of scope.
    for (CGangLeader*& g : c.m_Gangs) g = nullptr;

    EXPECT_EQ(c.FindCrimeEvent(1), nullptr) << "no officials";
    c.m_pPoliceChief = new CPoliceChief;
    c.m_pFbiHead = new CFbiHead;
    CCrimeEvent* fbiEvent = c.m_pFbiHead->CreateCrimeEvent(2);
    CCrimeEvent* chiefEvent = c.m_pPoliceChief->CreateCrimeEvent(4);
    EXPECT_EQ(c.FindCrimeEvent(fbiEvent->m_Id), fbiEvent);
    EXPECT_EQ(c.FindCrimeEvent(chiefEvent->m_Id), chiefEvent);
    // A duplicate id is answered by the chief's list first.
    CCrimeEvent* twin = c.m_pFbiHead->CreateCrimeEvent(6);
    // The twin stays in the FBI head's list and only its id changes, so both lists now hold an
    // event that matches.
    twin->m_Id = chiefEvent->m_Id;
    EXPECT_EQ(c.FindCrimeEvent(chiefEvent->m_Id), chiefEvent);
    EXPECT_EQ(c.FindCrimeEvent(999), nullptr);
    c.m_pPoliceChief->m_Id = 4000;
    EXPECT_EQ(c.FindObjectById(4000), c.m_pPoliceChief);
}

TEST_F(CityWorldTest, FreeBlocksAndMarksOverTheBlockGrid) {
    city& c = Make();
    // A new city has no cell array, so the grid must be created before GetCell is used. Type 6
    // does not count as free, which gives a baseline of 0.
    c.CreateCells();
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) c.GetCell(cx, cy)->m_Type = 6;
    EXPECT_EQ(c.CountFreeBlocks(), 0);
    const int counted[] = {1, 2, 3, 4, 5, 7, 9, 18, 45, 49, 50, 53, 54, 55};
    const int skipped[] = {6, 8, 19, 30, 44, 46, 51, 56};
    // The index runs on through both loops, so each of the 22 types gets its own cell in row 0.
    int i = 0;
    for (int t : counted) c.GetCell(i++, 0)->m_Type = t;
    for (int t : skipped) c.GetCell(i++, 0)->m_Type = t;
    EXPECT_EQ(c.CountFreeBlocks(), 14);
    // One owned tile is enough to take the whole block out of the count, though its type still
    // qualifies.
    c.GetCell(0, 0)->m_OwnedTiles[3] = 1;
    EXPECT_EQ(c.CountFreeBlocks(), 13);

    EXPECT_EQ(c.IsNearMarkedBlock(0, 0), 0);
    c.GetCell(39, 31)->m_MarkCount = 1;
    // The coordinates are tiles, and a mark reaches four blocks along each axis. Tile 175 is in
    // block 35, four from the marked 39, but 174 is in block 34, five away. Likewise y 135 is in
    // block 27 and 134 in block 26, measured from 31. Both axes must be within reach.
    struct Case {
        int x, y, near;
    } cases[] = {{199, 159, 1}, {175, 135, 1}, {174, 159, 0}, {199, 134, 0}, {0, 0, 0}};
    for (const Case& k : cases) EXPECT_EQ(c.IsNearMarkedBlock(k.x, k.y), k.near) << k.x << "," << k.y;
    c.GetCell(39, 31)->m_MarkCount = 0;
    c.GetCell(0, 0)->m_MarkCount = 3;
    // The answer is 1 for a mark count of 3, so it is a flag and not the count. Tile 24 is in
    // block 4, the last within reach of block 0.
    EXPECT_EQ(c.IsNearMarkedBlock(24, 24), 1);
    EXPECT_EQ(c.IsNearMarkedBlock(25, 0), 0);
}

}  // namespace
