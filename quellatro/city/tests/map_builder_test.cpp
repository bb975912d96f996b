// The new-city map builder: the same city from the same seed, the features and placements it
// promises over many seeds, the landmark discs, and the refusal when a table fails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "city/map_builder.h"
#include "datakit/install_path.h"
#include "host/headless.h"
#include "map/civic.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map_build_fixture.h"
#include "movement/train.h"

namespace {

// Park types fall into two separate ranges, 25 to 33 and 62 to 67. Check uses this both for a
// church's partner and for the blocks whose distance from the river is tested, so a park type
// outside the ranges would fail the first test and slip past the second.
bool IsPark(int t) { return (t >= 25 && t <= 33) || (t >= 62 && t <= 67); }
// 37 and 40 count as river although the tram check accepts 37 on a column line and the rail check
// accepts 40 on the railroad: a block where a line crosses the river is still one of the river's.
bool IsRiver(int t) { return (t >= 19 && t <= 24) || t == 37 || t == 40; }

// MapDigest folds the block types, districts and river records into the digest, so an intended
// change to what the builder decides moves these values, and they then have to be recorded again.
struct Golden {
    uint32_t seed;
    uint64_t digest;
};
// Recorded from this build; Debug and Release builds and every process give the same.
const Golden kGolden[] = {
    {1, 0x1f7668a3a9da674aull},    {2, 0x77fd2bf43c589d27ull},      {77, 0x9a53d31d0a67919aull},
    {4242, 0x5d26bf6a26e723a2ull}, {900001, 0xd4882ab466fc911eull},
};

TEST_F(MapBuildTest, ASeedGivesTheSameCityEveryTime) {
    for (const Golden& g : kGolden) {
        ASSERT_EQ(Build(g.seed), 1);
        const uint64_t first = MapDigest(C());
        // The second build runs on the same city object. Build renews the lists, cells and seed
        // first, so a difference here points to state that outlives them.
        ASSERT_EQ(Build(g.seed), 1);
        EXPECT_EQ(MapDigest(C()), first) << "seed " << g.seed;
        EXPECT_EQ(first, g.digest) << "seed " << g.seed << " digest 0x" << std::hex << first;
    }
}

// Where the builder's features and buildings lie, checked over a spread of seeds.
class MapInvariants : public MapBuildTest {
protected:
    // Scans row by row, so the result is ordered by y and then x, in block coordinates. A type
    // that is absent gives an empty vector.
    std::vector<std::pair<int, int>> BlocksOf(int type) const {
        std::vector<std::pair<int, int>> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                if (Type(x, y) == type) v.emplace_back(x, y);
        return v;
    }
    // The course word packs two things: bit 0 marks a bend and bits 1 to 7 hold the river's row. A
    // word of 35 gives row 35 >> 1 = 17, with the bend bit set.
    int RiverStart(int x) const { return static_cast<int>((m_City->m_RiverCourse[x].m_Word >> 1) & 0x7F); }

    void Check(uint32_t seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The first draw for the seed, modulo 20, tells which features the city must have: 0
        // leaves out the railroad, 1 leaves out the river, and the other eighteen values give
        // both. A draw of 41 leaves 1, a city with a railroad and no river.
        const int features = Draws(seed, 1)[0] % 20;
        ASSERT_EQ(Build(seed), 1);
        city& c = C();
        const bool river = features != 1, rail = features != 0;

        int riverBlocks = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                const int t = Type(x, y);
                // 58 is the type blocks keep when a build is refused, so after a successful build
                // it means that no step settled the block.
                ASSERT_NE(t, 58) << "block " << x << "," << y << " left empty";
                for (CMapTile* tile : c.GetCell(x, y)->m_pTiles) ASSERT_NE(tile, nullptr);
                if (IsRiver(t)) {
                    ++riverBlocks;
                    EXPECT_GE(y, 15);
                    EXPECT_LE(y, 20);
                }
                if (t >= 21 && t <= 24) {
                    EXPECT_LT(x, 38) << "a bend in the last two columns";
                }
            }
        EXPECT_EQ(riverBlocks > 0, river);
        // The bend bit is tested as well as the block types, because the railroad and tram checks
        // below read this bit to tell a bend column.
        for (int x = 38; x < 40; ++x) EXPECT_EQ(c.m_RiverCourse[x].m_Word & 1, 0u);
        // With no river the band is left inside out. The park check at the end then compares
        // against 160 / 5 - 1 = 31 and 36 / 5 + 1 = 8, limits that parks in the upper and lower
        // halves pass in any case.
        if (!river) {
            EXPECT_EQ(c.m_RiverTopRow, 160);
            EXPECT_EQ(c.m_RiverBottomRow, 36);
            EXPECT_EQ(c.m_RiverRow, 32);
        }

        // Railroad and station.
        ASSERT_NE(c.m_pTrain, nullptr);
        const int railX = c.m_RailBlock;
        // Stays -1, a row no map has, when there is no station, so the tram rows can be compared
        // with it either way. The rail column likewise becomes 40, one past the last column.
        int stationRow = -1;
        if (rail) {
            ASSERT_LT(railX, 40);
            EXPECT_EQ(c.m_RiverCourse[railX].m_Word & 1, 0u) << "the railroad crosses a bend";
            for (int y = 0; y < 32; ++y) {
                const int t = Type(railX, y);
                EXPECT_TRUE(t == 38 || t == 39 || t == 40 || t == 41) << "rail block " << y << " type " << t;
                if (t == 38) stationRow = y;
            }
        } else {
            EXPECT_EQ(railX, 40);
            EXPECT_EQ(c.m_pTrain->m_StopBlock, 16);
        }

        // Tram lines.
        for (int k = 0; k < 4; ++k) {
            const int x = c.m_TramLinesX[k].m_Coord, y = c.m_TramLinesY[k].m_Coord;
            EXPECT_EQ(c.m_RiverCourse[x].m_Word & 1, 0u) << "column line " << k << " in a bend column";
            EXPECT_NE(x, railX);
            EXPECT_NE(y, stationRow);
            // The column lines are followed over the full height of the map. The row lines are
            // only checked against the station's row.
            for (int j = 0; j < 32; ++j) {
                const int t = Type(x, j);
                EXPECT_TRUE(t == 35 || t == 36 || t == 37) << "column line " << k << " row " << j << " type " << t;
            }
        }
        // The bank is expected near the midpoint of the second and third lines. Columns 16 and 23
        // give 39 / 2 = 19, so the bank may stand in columns 17 to 21.
        const int x1 = c.m_TramLinesX[1].m_Coord, x2 = c.m_TramLinesX[2].m_Coord;
        const int y1 = c.m_TramLinesY[1].m_Coord, y2 = c.m_TramLinesY[2].m_Coord;

        // The bank near the middle, six stores round it.
        auto bank = BlocksOf(50);
        ASSERT_EQ(bank.size(), 1u);
        EXPECT_LE(std::abs(bank[0].first - (x1 + x2) / 2), 2);
        EXPECT_LE(std::abs(bank[0].second - (y1 + y2) / 2), 2);
        EXPECT_EQ(c.m_CivicSites[kCivicBank].m_X, bank[0].first);
        EXPECT_EQ(BlocksOf(49).size(), 6u);

        // Each civic and municipal building once, four schools, the orphanage and its owner.
        for (int t : {42, 51, 54, 44, 43, 46, 45, 47, 48, 52, 56}) EXPECT_EQ(BlocksOf(t).size(), 1u) << "type " << t;
        EXPECT_EQ(BlocksOf(57).size(), 4u);
        // The block type alone would not show that anything stands there, so the centre tile of
        // the 5 by 5 block is looked at too.
        for (auto [x, y] : BlocksOf(57)) EXPECT_EQ(c.GetCell(x, y)->At(2, 2)->GetKind(), kTileMunicipal) << "a school built";
        for (int i = 0; i < 6; ++i) EXPECT_GE(c.m_CivicSites[i].m_X, 0) << "civic site " << i;
        auto orphanage = BlocksOf(56);
        CPlot* runTile = dynamic_cast<CPlot*>(c.GetCell(orphanage[0].first, orphanage[0].second)->At(1, 1));
        ASSERT_NE(runTile, nullptr);
        CEntity* owner = runTile->GetRunner();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->m_Kind, 15);
        bool listed = false;
        for (auto* n = c.m_Owners.m_Head; n; n = n->m_Next) listed |= n->m_Element == owner;
        EXPECT_TRUE(listed) << "the orphanage's owner is one of the city's site owners";

        // Four churches, each beside the park it was given.
        int churches = 0;
        for (int t : {68, 69, 70})
            for (auto [x, y] : BlocksOf(t)) {
                ++churches;
                // The church type tells on which side its park lies: 70 has it to the west, 69 in
                // the row below and 68 in the row above. A church of type 69 at 12,8 needs a park
                // at 12,9.
                const int partner = t == 70 ? Type(x - 1, y) : (t == 69 ? Type(x, y + 1) : Type(x, y - 1));
                EXPECT_TRUE(IsPark(partner)) << "church " << t << " at " << x << "," << y;
            }
        EXPECT_EQ(churches, 4);

        // Docks one row off the river, or none and the docks record zeroed.
        auto docks = BlocksOf(9);
        CEconomicsRecord* record = c.m_Economy.GetRecord(kDocksRecord);
        ASSERT_NE(record, nullptr);
        if (river) {
            ASSERT_EQ(docks.size(), 1u);
            const auto [dx, dy] = docks[0];
            // The river enters the column at one row and leaves it at that row plus the offset,
            // and the docks may lie beside either. With start 17 and offset 1, docks in row 19
            // pass because 19 is one away from 18.
            const int start = RiverStart(dx), shift = c.m_RiverCourse[dx].m_Offset;
            EXPECT_TRUE(std::abs(start - dy) == 1 || std::abs(start + shift - dy) == 1) << dx << "," << dy;
            // This site is kept in tiles, five to a block, and names the block's centre tile:
            // block 12 becomes 62. The bank's civic site above is kept in blocks.
            EXPECT_EQ(c.m_LandmarkSites[kSiteDocks].m_X, dx * 5 + 2);
            EXPECT_EQ(c.m_LandmarkSites[kSiteDocks].m_Y, dy * 5 + 2);
        } else {
            EXPECT_TRUE(docks.empty());
            EXPECT_EQ(c.m_LandmarkSites[kSiteDocks].m_X, -1);
            EXPECT_EQ(record->m_nDemand, 0);
            EXPECT_EQ(record->m_nDemandMin, 0);
            EXPECT_EQ(record->m_nDemandMax, 0);
            EXPECT_EQ(record->m_nSupply, 0);
        }
        EXPECT_EQ(BlocksOf(8).size(), 1u);
        EXPECT_EQ(BlocksOf(6).size(), 1u);

        // Twelve landmarks; the commercial quotas add up to a total of 200..250.
        ASSERT_EQ(c.m_LandmarkCount, 12);
        int total = 0;
        // Only the first eleven landmarks share the commercial total, as many as CommercialQuotas
        // fills. The twelfth, of block type 11, stays out of the sum.
        for (int k = 0; k < 11; ++k) total += c.m_Landmarks[k].m_Quota;
        EXPECT_GE(total, 200);
        EXPECT_LE(total, 250);
        EXPECT_EQ(c.m_Landmarks[11].m_BlockType, 11);

        // Parks keep clear of the river band.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                // The band is in tile rows, so it is divided by 5 to compare with block rows. A
                // top row of 85 gives 16, which lets parks reach row 14; a bottom row of 94 gives
                // 19, which lets them start at row 20.
                if (!IsPark(Type(x, y))) continue;
                if (y <= 16) {
                    EXPECT_LT(y + 1, c.m_RiverTopRow / 5 - 1) << "park " << x << "," << y;
                } else {
                    EXPECT_GT(y, c.m_RiverBottomRow / 5 + 1) << "park " << x << "," << y;
                }
            }
    }
};

TEST_F(MapInvariants, HoldOverManySeeds) {
    // The two rare cases, no railroad and no river, each come up for one remainder in twenty, so
    // seeds that produce them are searched for instead of being left to chance among the 24 below.
    std::vector<uint32_t> seeds = {SeedWhere([](int r) { return r % 20 == 0; }),
                                   SeedWhere([](int r) { return r % 20 == 1; })};
    for (uint32_t s = 1; s <= 24; ++s) seeds.push_back(s * 7919);
    for (uint32_t seed : seeds) Check(seed);
}

TEST(CommercialQuotas, AddUpToTheTotal) {
    struct Case {
        int t, x, bank, store, corner, last;
    };
    // In each case x is the part shared by the bank and the six stores, and the rest goes to the
    // last four. For 231 and 190 that is 52 + 6 * 23 = 190, then 3 * 10 + 11 = 41, where the last
    // quota takes up the odd one.
    const Case cases[] = {{200, 136, 34, 17, 16, 16}, {250, 226, 58, 28, 6, 6}, {231, 190, 52, 23, 10, 11}};
    for (const Case& k : cases) {
        int q[11];
        CommercialQuotas(k.t, k.x, q);
        EXPECT_EQ(q[0], k.bank);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(q[i], k.store);
        for (int i = 7; i <= 9; ++i) EXPECT_EQ(q[i], k.corner);
        EXPECT_EQ(q[10], k.last);
        int sum = 0;
        for (int v : q) sum += v;
        EXPECT_EQ(sum, k.t);
    }
}

// The landmark discs on an empty grid: values fall by the square root of a half per block of
// whole distance, claims stop at the quota, a decided block is never taken.
TEST_F(MapBuildTest, ALandmarkClaimsItsQuotaWithValuesFallingWithTheDistance) {
    city& c = C();
    // AddLandmark and SpreadLandmarks are tested on the build grid and landmark list alone, so
    // these two are cleared and no map cells are created.
    for (CBuildCell& g : c.m_BuildGrid) g = CBuildCell{};
    c.m_LandmarkCount = 0;
    // The locked block lies right beside the centre and holds 7, less than any value the landmark
    // offers. Only the lock can keep it from being claimed.
    c.m_BuildGrid[10 * 40 + 21] = {7, kBuildLocked};
    EXPECT_EQ(c.AddLandmark(20, 10, 200, 9, 0, 120, 15), 10 * 40 + 20);
    c.SpreadLandmarks();
    int claimed = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) {
            const CBuildCell& g = c.m_BuildGrid[y * 40 + x];
            if (g.m_Owner != 0) continue;
            ++claimed;
            // The distance is cut to whole blocks before the value falls. The diagonal neighbour
            // at 1.41 counts as 1 and gets 141; at distance 2 the value would be 100, so the
            // minimum of 120 applies.
            const int d = static_cast<int>(std::floor(std::sqrt(double((x - 20) * (x - 20) + (y - 10) * (y - 10)))));
            EXPECT_EQ(g.m_Value, std::max(120, int(200 * std::pow(0.7071067811865476, d)))) << x << "," << y;
        }
    EXPECT_EQ(claimed, 10) << "nine claimed and the centre";
    EXPECT_EQ(c.m_Landmarks[0].m_Count, 9);
    EXPECT_EQ(c.m_BuildGrid[10 * 40 + 21].m_Owner, kBuildLocked);
    EXPECT_EQ(c.m_BuildGrid[10 * 40 + 21].m_Value, 7);
}

TEST_F(MapBuildTest, AHigherValueTakesABlockFromAnotherLandmark) {
    city& c = C();
    for (CBuildCell& g : c.m_BuildGrid) g = CBuildCell{};
    c.m_LandmarkCount = 0;
    c.AddLandmark(10, 10, 130, 2, 0, 130, 15);
    // One block from its centre this landmark still offers 176, more than the first landmark's
    // best of 130, so it must win the blocks both want.
    c.AddLandmark(11, 10, 250, 3, 0, 130, 11);
    c.SpreadLandmarks();
    EXPECT_EQ(c.m_BuildGrid[10 * 40 + 11].m_Owner, 1) << "the second landmark's own centre";
    int counts[2] = {};
    for (const CBuildCell& g : c.m_BuildGrid)
        if (g.m_Owner < 2) ++counts[g.m_Owner];
    // Each holds its quota and its own centre.
    EXPECT_EQ(counts[0], c.m_Landmarks[0].m_Count + 1);
    EXPECT_EQ(counts[1], 4);
    // The first landmark still ends with its quota of 2, so a block lost to the neighbour may not
    // stay in its count.
    EXPECT_EQ(c.m_Landmarks[0].m_Count, 2);
}

TEST_F(MapBuildTest, TwelveLandmarksAtMost) {
    city& c = C();
    for (CBuildCell& g : c.m_BuildGrid) g = CBuildCell{};
    c.m_LandmarkCount = 0;
    // Column and landmark number are the same here, so the owner of a block shows which call
    // claimed it. SpreadLandmarks is not run: adding a landmark has to claim its centre by itself.
    for (int k = 0; k < 13; ++k) c.AddLandmark(k, 3, 150, 1, 10, 80, 15);
    EXPECT_EQ(c.m_LandmarkCount, 12);
    EXPECT_EQ(c.m_BuildGrid[3 * 40 + 12].m_Owner, kBuildFree) << "the thirteenth claims nothing";
    EXPECT_EQ(c.m_BuildGrid[3 * 40 + 11].m_Owner, 11);
}

TEST_F(MapBuildTest, LandmarkAreasAreBuiltWithTheirTypeAndValue) {
    city& c = C();
    // Unlike the disc tests, this one needs map cells, since the types and districts are read back
    // from them.
    c.CreateCells();
    for (CBuildCell& g : c.m_BuildGrid) g = CBuildCell{};
    c.m_LandmarkCount = 0;
    c.AddLandmark(5, 5, 150, 1, 0, 80, 11);
    c.m_CivicSites[kCivicBank] = CMapPos(20, 16, 48, 48);
    // Written straight into the grid as a block of landmark 0 with its own value, so the district
    // must come from the block's value and not from the landmark's 150.
    c.m_BuildGrid[30 * 40 + 1] = {140, 0};  // far from the bank: the rings reach the map's corners
    c.BuildLandmarkAreas();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{1, 30}}) {
        const CMapCell* cell = c.GetCell(x, y);
        EXPECT_TRUE(cell->m_Type == 10 || (cell->m_Type >= 11 && cell->m_Type <= 17)) << cell->m_Type;
        EXPECT_EQ(cell->m_District, x == 5 ? 150 : 140);
    }
    EXPECT_EQ(Type(6, 5), 58);
}

// A table that cannot be read stops the build before any block is touched.
TEST_F(MapBuildTest, AFailingTableStopsTheBuildWithItsMessage) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"Data\\Market Share.txt", "Sorry..\n\nUnable to start game as I can't access the economic model"},
        {"Data\\economics.txt", "Sorry..\n\nUnable to start game as I can't access the economic model"},
        {"Data\\illegal profit.txt", "Sorry..\n\nUnable to start game as I can't access the illegal economics"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        // Puts back the file the previous case removed, so that exactly one table is missing in
        // each case and the message can be tied to it.
        ASSERT_TRUE(datakit::quellatro::writeEconomy(m_Install.path(), datakit::quellatro::defaultEconomy()));
        std::filesystem::remove(datakit::installPath(m_Install.path(), k.file));
        host::headless::Session session;
        host::headless::clearMessageBoxes();
        EXPECT_EQ(Build(5), 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(Type(x, y), 58);
        const auto boxes = host::headless::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, k.text);
        EXPECT_EQ(boxes[0].caption, "Error...");
        EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Stop);
        // A built city has a train even without a railroad, as Check asserts, so a null pointer
        // shows that the build stopped before making one.
        EXPECT_EQ(C().m_pTrain, nullptr);
    }
}

}  // namespace
