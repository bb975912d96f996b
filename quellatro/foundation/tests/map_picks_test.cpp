#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/spiral_walk.h"
#include "query_city.h"

namespace {

// The classic generator, stepped here on its own to see how far a search has drawn.
uint32_t Step(uint32_t s) { return s * 214013u + 2531011u; }
int Value(uint32_t s) { return int((s >> 16) & 0x7FFF); }

/// The first seed whose first draw % 10 is r.
uint32_t SeedForFirstDraw(int r) {
    for (uint32_t seed = 1;; ++seed)
        if (Value(Step(seed)) % 10 == r) return seed;
}

/// How many values were drawn since the generator was seeded with seed (found from the
/// next three values, which are drawn here).
int PicksDrawsSince(uint32_t seed) {
    const int next[3] = {GameRandom(), GameRandom(), GameRandom()};
    uint32_t s = seed;
    for (int n = 0; n < 1000000; ++n) {
        const uint32_t a = Step(s), b = Step(a), c = Step(b);
        if (Value(a) == next[0] && Value(b) == next[1] && Value(c) == next[2]) return n;
        s = a;
    }
    return -1;
}

}  // namespace

class MapPicksTest : public QueryCityTest {
protected:
    /// Blocks with a street ring (pavement and road) and nine buildings inside, each with a
    /// door on every side, every block of the given value.
    void MakeTown(int blocksWide, int blocksHigh, int value, int firstBuiltRow = 0) {
        MakeMap(blocksWide, blocksHigh);
        const int16_t doors = AllDoors();
        for (int bx = 0; bx < blocksWide; ++bx)
            for (int by = 0; by < blocksHigh; ++by) {
                m_City->GetCell(bx, by)->m_District = uint8_t(value);
                StreetRing(bx, by, 20, 3);
                if (by < firstBuiltRow) continue;
                for (int x = 1; x <= 3; ++x)
                    for (int y = 1; y <= 3; ++y) Building(bx * 5 + x, by * 5 + y, doors);
            }
    }
};

TEST_F(MapPicksTest, ThresholdTablesDecideWhenASearchMayEndEarly) {
    // Every block is worth 120: a search whose threshold lies below that ends at its first
    // lucky candidate; one at 120 or above makes its full 100 draws (200 values and more).
    MakeTown(2, 2, 120);
    River(20);  // the whole town north of the river
    const int tableA[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};
    const int tableB[10] = {10, 160, 160, 130, 110, 90, 70, 50, 30, 20};
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const uint32_t seed = SeedForFirstDraw(r);
        GameRandomSeed(seed);
        CMapPos a;
        ASSERT_EQ(a.PickRandomBuilding(At(2, 2)), 1);
        EXPECT_EQ(a.IsOnBuildingTile(), 1);
        EXPECT_EQ(a.m_SubX, 48);
        EXPECT_EQ(PicksDrawsSince(seed) > 200, tableA[r] >= 120);

        GameRandomSeed(seed);
        CMapPos b;
        ASSERT_EQ(b.PickRandomBuildingAnywhere(), 1);
        EXPECT_EQ(PicksDrawsSince(seed) > 200, tableB[r] >= 120);
    }
}

TEST_F(MapPicksTest, RiverTestAndBoundedFailure) {
    // Buildings only in the bottom block row, south of a river in block row 2.
    MakeTown(2, 4, 200, 3);
    River(2);
    // A first draw of 1 lets the pick cross the river; any other finds nothing and, with no
    // candidate on its side, fails instead of drawing for ever.
    GameRandomSeed(SeedForFirstDraw(1));
    CMapPos across;
    ASSERT_EQ(across.PickRandomBuilding(At(2, 2)), 1);
    EXPECT_GE(across.m_Y, 16);
    GameRandomSeed(SeedForFirstDraw(0));
    CMapPos stays = At(2, 2, 1, 1);
    EXPECT_EQ(stays.PickRandomBuilding(At(2, 2)), 0);
    EXPECT_EQ(stays, At(2, 2, 1, 1));
    // A reference on the river is on no side.
    GameRandomSeed(SeedForFirstDraw(0));
    EXPECT_EQ(stays.PickRandomBuilding(At(2, 12)), 1);

    EXPECT_EQ(stays.PickRandomTileOfKind(kTileWarehouse), 0);
    EXPECT_EQ(stays.PickRandomTileOfKind(kTileBusiness), 1);
    EXPECT_EQ(stays.m_Y / 5, 3);
}

TEST_F(MapPicksTest, PicksWithoutAnyCandidateFail) {
    MakeMap(4, 4);
    CMapPos p = At(3, 3, 1, 2);
    EXPECT_EQ(p.PickRandomBuilding(At(3, 3)), 0);
    EXPECT_EQ(p.PickRandomBuildingAway(nullptr), 0);
    EXPECT_EQ(p.PickRandomBuildingAnywhere(), 0);
    EXPECT_EQ(p.PickRandomStreet(), 0);
    EXPECT_EQ(p.RandomBuildingNear(0), 0);
    EXPECT_EQ(p.PlaceAtBuildingNear(3, 3), 0);
    EXPECT_EQ(p, At(3, 3, 1, 2));
}

TEST_F(MapPicksTest, BuildingsAwayFromAReference) {
    MakeTown(8, 8, 100);
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        GameRandomSeed(seed);
        const CMapPos reference = At(20, 20);
        CMapPos p;
        ASSERT_EQ(p.PickRandomBuildingAway(&reference), 1);
        EXPECT_TRUE(std::abs(p.m_X - 20) >= 10 || std::abs(p.m_Y - 20) >= 10) << p.m_X << "," << p.m_Y;
        EXPECT_GE(p.m_X, 5);
        EXPECT_LT(p.m_X, 35);
        EXPECT_EQ(p.IsOnBuildingTile(), 1);
        ASSERT_EQ(p.PickRandomBuildingAway(nullptr), 1);
    }
}

TEST_F(MapPicksTest, StreetsAndBuildingsNearby) {
    MakeTown(8, 8, 100);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        GameRandomSeed(seed);
        CMapPos street;
        ASSERT_EQ(street.PickRandomStreet(), 1);
        EXPECT_EQ(street.IsWalkable(), 1);

        CMapPos near = At(21, 21);
        ASSERT_EQ(near.RandomBuildingNear(3), 1);
        EXPECT_EQ(near.IsOnBuildingTile(), 1);
        EXPECT_LE(std::abs(near.m_X - 21), 3);
        EXPECT_LE(std::abs(near.m_Y - 21), 3);
        EXPECT_EQ(near.m_SubX, 48);

        CMapPos placed;
        ASSERT_EQ(placed.PlaceAtBuildingNear(20, 20), 1);  // a street tile: the spread grows
        EXPECT_EQ(placed.IsOnBuildingTile(), 1);
        EXPECT_LE(std::abs(placed.m_X - 20), 6);
    }
    // Blocks worth nothing never accept a street.
    for (int i = 0; i < 64; ++i) m_City->m_ppCells[i]->m_District = 0;
    CMapPos none;
    EXPECT_EQ(none.PickRandomStreet(), 0);
}

class SpiralWalkTest : public QueryCityTest {};

TEST_F(SpiralWalkTest, StartsAndStreamForm) {
    const CSpiralWalk fresh;
    EXPECT_EQ(fresh.m_Position, CMapPos());
    EXPECT_EQ(fresh.GetRunLength(), 0);

    for (uint32_t seed = 1; seed <= 40; ++seed) {
        GameRandomSeed(seed);
        CSpiralWalk w;
        w.InitScattered(At(50, 50), 2);
        SCOPED_TRACE(seed);
        const int b = w.m_TurnDirection == 1 ? 1 : 0;
        EXPECT_EQ(w.GetRunLength(), 4 + b);
        EXPECT_LT(w.m_StepIndex, w.GetRunLength());
        const int dx = w.m_Position.m_SubX - 48, dy = w.m_Position.m_SubY - 48;
        EXPECT_EQ(dx % 16, 0);
        EXPECT_EQ(dy % 16, 0);
        EXPECT_LE(std::abs(dx), 48);
        EXPECT_LE(std::abs(dy), 48);
        EXPECT_EQ(w.m_Position.m_X, 50);
    }
    // Size 0 with a first bit of 0 leaves everything at the position.
    for (uint32_t seed = 1;; ++seed) {
        GameRandomSeed(seed);
        if (GameRandom() & 1) continue;
        GameRandomSeed(seed);
        CSpiralWalk w;
        w.InitScattered(At(50, 50, 10, 20), 0);
        EXPECT_EQ(w.m_Position, At(50, 50, 10, 20));
        EXPECT_EQ(w.GetRunLength(), 0);
        break;
    }

    CSpiralWalk w;
    w.m_Position = At(0x0102, -2, 5, -6);
    w.m_StepIndex = 7;
    w.m_RunLength = 0x01020304;
    w.m_AxisFlag = 1;
    w.m_TurnDirection = -1;
    CBuffer s;
    ASSERT_EQ(w.Write(&s), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    s.GetData(&data, &size);
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<uint8_t> want = {0x02, 0x01, 0xFE, 0xFF, 5, 0xFA, 7, 0, 0, 0, 4, 3, 2, 1,
                                       1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, want);
    CBuffer in;
    in.SetData(bytes.data(), uint32_t(bytes.size()));
    CSpiralWalk back;
    ASSERT_EQ(back.Read(&in), 1);
    EXPECT_EQ(back.m_Position, w.m_Position);
    EXPECT_EQ(back.m_RunLength, w.m_RunLength);
    EXPECT_EQ(back.m_TurnDirection, -1);
    CBuffer cut;
    cut.SetData(bytes.data(), uint32_t(bytes.size() - 1));
    EXPECT_EQ(back.Read(&cut), 0);
}

TEST_F(SpiralWalkTest, NextWalksThePavementAndGivesUp) {
    MakeMap(20, 20);
    for (int x = 40; x <= 60; ++x)
        for (int y = 40; y <= 60; ++y) Street(x, y);
    CSpiralWalk w;
    w.Init(At(50, 50));
    // The first runs: north, west, south, east, north, each one step of 16 on the pavement.
    const CMapPos walk[] = {At(50, 50, 48, 32), At(50, 50, 32, 32), At(50, 50, 32, 48), At(50, 50, 48, 48),
                            At(50, 50, 48, 32)};
    for (const CMapPos& want : walk) {
        CMapPos out;
        w.Next(out);
        EXPECT_EQ(w.m_Position, want);
        EXPECT_LE(std::abs(out.DeltaX(want)), 4);
        EXPECT_LE(std::abs(out.DeltaY(want)), 4);
    }
    EXPECT_EQ(w.GetRunLength(), 3);

    // Without pavement anywhere the walk ends once a run outgrows 256 half steps.
    CSpiralWalk lost;
    lost.Init(At(10, 10));
    CMapPos out;
    lost.Next(out);
    EXPECT_EQ(out, lost.m_Position);
    EXPECT_GT(lost.GetRunLength(), 256);
}
