#include <gtest/gtest.h>

#include <cstdlib>

#include "city/city_tables.h"
#include "foundation/bit_grid.h"
#include "query_city.h"

TEST(CityTablesTest, QuadrantTableAndLocationDoors) {
    const auto table = DefaultQuadrantOpen();
    struct Case {
        int piece;
        uint8_t open[4];
    };
    const Case cases[] = {{0, {1, 1, 0, 0}},  {1, {0, 0, 1, 1}},  {7, {1, 0, 0, 0}}, {16, {1, 1, 0, 1}},
                          {20, {1, 1, 1, 1}}, {32, {0, 0, 1, 0}}, {33, {0, 0, 0, 0}}, {41, {1, 1, 1, 1}},
                          {54, {0, 0, 0, 0}}, {93, {0, 0, 0, 0}}};
    for (const Case& c : cases)
        for (int q = 0; q < 4; ++q) EXPECT_EQ(table[size_t(c.piece * 4 + q)], c.open[q]) << c.piece << " " << q;

    // A location type keeps its doors towards y - 1, x + 1, y + 1, x - 1.
    const uint8_t fileOrder[4] = {10, 20, 30, 40};
    const CBuildingLayout layout = CBuildingLayout::FromLocationDoors(fileOrder);
    EXPECT_EQ(layout.m_Doors[kSideWest], 40);
    EXPECT_EQ(layout.m_Doors[kSideSouth], 30);
    EXPECT_EQ(layout.m_Doors[kSideNorth], 10);
    EXPECT_EQ(layout.m_Doors[kSideEast], 20);
}

class MapQueriesTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap();
    }
};

TEST_F(MapQueriesTest, StreetTests) {
    struct Case {
        int piece, streetClass;
        int onStrict, onRelaxed, open;
    };
    const Case cases[] = {
        {20, 1, 1, 1, 1},  // pavement with every quadrant open
        {20, 2, 0, 1, 0},  // road only
        {20, 0, 0, 0, 0},
        {54, 1, 1, 1, 0},  // piece 54 is street but never open
        {55, 3, 0, 0, 0},  // beyond 54: not on a street, and no quadrant open
        {33, 1, 1, 1, 0},  // no open quadrant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << "/" << c.streetClass);
        Street(10, 10, c.piece, c.streetClass);
        EXPECT_EQ(At(10, 10).IsOnStreet(1), c.onStrict);
        EXPECT_EQ(At(10, 10).IsOnStreet(0), c.onRelaxed);
        EXPECT_EQ(At(10, 10).IsOpenStreetTile(), c.open);
        EXPECT_EQ(At(10, 10).IsOnBuildingTile(), 0);
    }

    // Quadrants of piece 0: the west column is open.
    Street(12, 10, 0);
    struct Sub {
        int sx, sy, walkable;
    };
    const Sub subs[] = {{10, 10, 1}, {10, 90, 1}, {50, 10, 0}, {95, 95, 0}, {-1, 10, 0}, {10, 96, 0}};
    for (const Sub& s : subs) {
        EXPECT_EQ(At(12, 10, s.sx, s.sy).IsWalkable(), s.walkable) << s.sx << "," << s.sy;
        EXPECT_EQ(CMapPosWide(12, 10, int16_t(s.sx), int16_t(s.sy)).IsWalkable(), s.walkable);
    }
    EXPECT_EQ(CMapPosWide(12, 10, 300, 10).IsWalkable(), 0);

    // Kinds 1 .. 11 are buildings; a missing tile answers 0 everywhere.
    for (int kind : {1, 5, 11}) {
        Put(14, 10, new CMapTile)->SetKind(uint8_t(kind));
        EXPECT_EQ(At(14, 10).IsOnBuildingTile(), 1) << kind;
    }
    Put(14, 10, new CMapTile)->SetKind(12);
    EXPECT_EQ(At(14, 10).IsOnBuildingTile(), 0);
    for (const CMapPos& off : {At(-1, 10), At(200, 10), At(10, 160)}) {
        EXPECT_EQ(off.IsWalkable(), 0);
        EXPECT_EQ(off.IsOnStreet(0), 0);
        EXPECT_EQ(off.IsOpenStreetTile(), 0);
        EXPECT_EQ(off.IsOnBuildingTile(), 0);
        EXPECT_EQ(off.RiverSide(), 0);
        EXPECT_EQ(off.HasStreetDoor(), 0);
        EXPECT_EQ(off.DistanceToGangTerritory(0), 200);
    }
}

TEST_F(MapQueriesTest, RiverSides) {
    // A straight river in block row 10 fills tile rows 51 .. 53.
    River(10);
    struct Case {
        int x, y, side;
    };
    for (const Case& c : {Case{7, 50, 0xFF}, Case{7, 51, 0}, Case{7, 53, 0}, Case{7, 54, 1}, Case{7, 0, 0xFF}})
        EXPECT_EQ(At(c.x, c.y).RiverSide(), c.side) << c.y;

    // Turning two blocks north in block column 3 (tiles 15 .. 19): rows 41 .. 53 are the turn.
    River(10, -2, 3);
    const Case north[] = {{16, 40, 0xFF}, {16, 54, 1}, {15, 45, 0xFF}, {19, 45, 1}, {17, 45, 0}, {15, 53, 0xFF}};
    for (const Case& c : north) EXPECT_EQ(At(c.x, c.y).RiverSide(), c.side) << c.x << "," << c.y;
    // Turning south: rows 51 .. 63, the edges swapped.
    River(10, 2, 3);
    const Case south[] = {{16, 50, 0xFF}, {16, 64, 1}, {15, 60, 1}, {19, 60, 0xFF}, {18, 60, 0}};
    for (const Case& c : south) EXPECT_EQ(At(c.x, c.y).RiverSide(), c.side) << c.x << "," << c.y;

    River(10);
    EXPECT_EQ(At(7, 20).IsAcrossRiver(At(7, 100)), 1);
    EXPECT_EQ(At(7, 100).IsAcrossRiver(At(7, 20)), 1);
    EXPECT_EQ(At(7, 20).IsAcrossRiver(At(9, 30)), 0);
    EXPECT_EQ(At(7, 52).IsAcrossRiver(At(7, 100)), 0);  // on the river is on no side

    m_City->m_RailBlock = 4;
    for (const Case& c : {Case{20, 0, 0xFF}, Case{21, 0, 0}, Case{23, 0, 0}, Case{24, 0, 1}, Case{0, 0, 0xFF}})
        EXPECT_EQ(At(c.x, c.y).GetRiverSide(), c.side) << c.x;
}

TEST_F(MapQueriesTest, GangTerritory) {
    CGangLeader* leader = Leader(2);
    leader->m_Territory.SetBit(10, 10);
    EXPECT_EQ(At(52, 53).IsInGangTerritory(2), 1);
    EXPECT_EQ(At(55, 53).IsInGangTerritory(2), 0);
    EXPECT_EQ(At(52, 53).IsInGangTerritory(1), 0);  // no leader
    EXPECT_EQ(At(52, 53).IsInGangTerritory(4), 0);

    struct Case {
        int x, y, distance;
    };
    const Case cases[] = {{52, 53, 0}, {60, 50, 10}, {35, 65, 15}, {199, 159, 145}};
    for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y).DistanceToGangTerritory(2), c.distance) << c.x << "," << c.y;
    EXPECT_EQ(At(52, 53).DistanceToGangTerritory(1), 200);
    EXPECT_EQ(At(52, 53).DistanceToGangTerritory(-1), 200);

    // An empty territory: the rings run out once they leave the map on every side.
    leader->m_Territory.ClearAll();
    EXPECT_EQ(At(0, 0).DistanceToGangTerritory(2), 200);
    EXPECT_EQ(At(100, 80).DistanceToGangTerritory(2), 105);  // block (20, 16): ring 21 leaves the west edge last
}

TEST_F(MapQueriesTest, LeavingThroughEachDoor) {
    struct Case {
        uint8_t doors[4];  // west, south, north, east
        int x, y;          // street tile reached
        bool acrossIsX;
        int acrossLow, acrossHigh, along;
    };
    const Case cases[] = {
        {{60, 255, 255, 255}, 19, 30, true, 81, 92, 60},
        {{255, 30, 255, 255}, 20, 31, false, 4, 15, 30},
        {{255, 255, 70, 255}, 20, 29, false, 81, 92, 70},
        {{255, 255, 255, 5}, 21, 30, true, 4, 15, 5},
    };
    for (int i = 0; i < 4; ++i) {
        const int x = 20 + kSideDx[i], y = 30 + kSideDy[i];
        Street(x, y);
    }
    for (const Case& c : cases) {
        Building(20, 30, Layout(c.doors[0], c.doors[1], c.doors[2], c.doors[3]));
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            GameRandomSeed(seed);
            CMapPos p = At(20, 30);
            ASSERT_EQ(p.MoveOutsideBuilding(), 1);
            EXPECT_EQ(p.m_X, c.x);
            EXPECT_EQ(p.m_Y, c.y);
            const int across = c.acrossIsX ? p.m_SubX : p.m_SubY, along = c.acrossIsX ? p.m_SubY : p.m_SubX;
            EXPECT_GE(across, c.acrossLow);
            EXPECT_LE(across, c.acrossHigh);
            EXPECT_EQ(along, c.along);
        }
        EXPECT_EQ(At(20, 30).HasStreetDoor(), 1);
        EXPECT_EQ(At(20, 30).HasEntranceOnStreet(), 1);
        EXPECT_EQ(At(20, 30).HasUsableDoor(), 1);
    }
}

TEST_F(MapQueriesTest, DoorsThatDoNotCount) {
    Street(19, 30, 20, 2);  // a road only: vehicles leave, people do not
    Building(20, 30, Layout(60, 255, 255, 255));
    CMapPos walk = At(20, 30, 1, 2);
    EXPECT_EQ(walk.MoveOutsideBuilding(), 0);
    EXPECT_EQ(walk, At(20, 30, 1, 2));
    EXPECT_EQ(walk.HasStreetDoor(), 0);
    EXPECT_EQ(walk.HasUsableDoor(), 0);
    CMapPos drive = At(20, 30);
    ASSERT_EQ(drive.MoveOutsideBuildingForVehicle(), 1);
    EXPECT_EQ(drive.m_X, 19);

    Street(19, 30, 33, 1);  // no open quadrant
    EXPECT_EQ(At(20, 30).HasStreetDoor(), 0);
    Street(19, 30);
    EXPECT_EQ(At(20, 30).HasStreetDoor(), 1);

    // Layouts from a data file: an index beyond the table and a door beyond the tile are no door.
    Building(20, 30, 99);
    EXPECT_EQ(At(20, 30).HasEntranceOnStreet(), 0);
    Building(20, 30, Layout(200, 255, 255, 255));
    EXPECT_EQ(At(20, 30).HasEntranceOnStreet(), 0);

    // The plot flag test: bits 0x480 or damage keep HasStreetDoor from counting the door;
    // the entrance test does not look at them.
    CBuilding* b = Building(20, 30, Layout(60, 255, 255, 255));
    b->SetPlotFlags(0x400);
    EXPECT_EQ(At(20, 30).HasStreetDoor(), 0);
    EXPECT_EQ(At(20, 30).HasEntranceOnStreet(), 1);
    b->SetPlotFlags(0x100);
    b->SetDamageLevel(1);
    EXPECT_EQ(At(20, 30).HasStreetDoor(), 0);
    b->SetDamageLevel(0);
    EXPECT_EQ(At(20, 30).HasStreetDoor(), 1);
}

TEST_F(MapQueriesTest, BlockCentres) {
    // Block (4, 6): tiles 20 .. 24 x 30 .. 34, the centre at (22, 32).
    StreetRing(4, 6);
    const int16_t west = Layout(40, 255, 255, 255), east = Layout(255, 255, 255, 50), none = Layout(255, 255, 255, 255);
    Building(21, 32, west);
    Building(22, 32, none);
    CMapPos p = At(22, 32);
    ASSERT_EQ(p.MoveOutsideBuilding(), 1);  // through the tile west of the centre
    EXPECT_EQ(p.m_X, 20);
    EXPECT_EQ(p.m_Y, 32);
    EXPECT_EQ(p.m_SubY, 40);
    EXPECT_EQ(At(22, 32).HasStreetDoor(), 0);  // only premises answer at a centre
    EXPECT_EQ(At(22, 32).HasEntranceOnStreet(), 1);

    Building(23, 31, east);
    Premises(22, 32, none, 23, 31);
    p = At(22, 32);
    ASSERT_EQ(p.MoveOutsideBuilding(), 1);  // through the premises' main tile
    EXPECT_EQ(p.m_X, 24);
    EXPECT_EQ(p.m_Y, 31);
    EXPECT_EQ(At(22, 32).HasStreetDoor(), 1);
    // Premises whose main tile is their own centre are tested once, not for ever.
    Premises(22, 32, none, 22, 32);
    EXPECT_EQ(At(22, 32).HasStreetDoor(), 0);
    Premises(22, 32, none, -1, -1);
    EXPECT_EQ(At(22, 32).MoveOutsideBuilding(), 0);
}

TEST_F(MapQueriesTest, PlotsSearchForADoor) {
    StreetRing(4, 6);
    Plot(22, 33, Layout(255, 255, 255, 255));
    Building(21, 31, Layout(40, 255, 255, 255));
    CMapPos p = At(22, 33);
    ASSERT_EQ(p.MoveOutsideBuilding(), 1);
    EXPECT_EQ(p.m_X, 20);
    EXPECT_EQ(p.m_Y, 31);
    CMapPos drive = At(22, 33);  // the driving code does not search
    EXPECT_EQ(drive.MoveOutsideBuildingForVehicle(), 0);

    // Without any door on the map the search ends and the position stays.
    Building(21, 31, Layout(255, 255, 255, 255));
    p = At(22, 33, 7, 8);
    EXPECT_EQ(p.MoveOutsideBuilding(), 0);
    EXPECT_EQ(p, At(22, 33, 7, 8));
}

TEST_F(MapQueriesTest, GangSites) {
    StreetRing(4, 6);
    CGangLeader* leader = Leader(1);
    const int16_t none = Layout(255, 255, 255, 255);
    Building(21, 32, Layout(40, 255, 255, 255));  // west of the centre, nobody's
    Building(22, 32, none);
    CBuilding* owned = Building(23, 33, Layout(255, 60, 255, 255));
    owned->m_pOwner = leader;

    CMapPos p = At(22, 32);
    ASSERT_EQ(p.MoveOutsideSiteFor(1), 1);  // the gang's building, through its south door
    EXPECT_EQ(p.m_X, 23);
    EXPECT_EQ(p.m_Y, 34);
    EXPECT_EQ(At(22, 32).HasSiteStreetDoor(1), 1);
    p = At(22, 32);
    ASSERT_EQ(p.MoveOutsideSiteFor(0), 1);  // another gang: the tile west of the centre
    EXPECT_EQ(p.m_X, 20);
    EXPECT_EQ(At(22, 32).HasSiteStreetDoor(0), 0);

    // A vacant plot without a door of its own stands for the gang's site in its block.
    CPlot* plot = Plot(21, 31, none);
    plot->SetVacant(1);
    EXPECT_EQ(At(21, 31).HasSiteStreetDoor(1), 1);
    EXPECT_EQ(At(21, 31).HasSiteStreetDoor(0), 0);
    owned->m_pOwner = nullptr;
    EXPECT_EQ(At(21, 31).HasSiteStreetDoor(1), 0);
}

TEST_F(MapQueriesTest, CrossingTheStreet) {
    StreetRing(4, 6);
    Building(21, 32, Layout(60, 255, 255, 255));
    Street(19, 32);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        GameRandomSeed(seed);
        CMapPos p = At(21, 32);
        ASSERT_EQ(p.CrossStreetFromDoor(), 1);
        EXPECT_EQ(p.m_X, 19);  // over the west street to the far pavement
        EXPECT_EQ(p.m_Y, 32);
        EXPECT_GE(p.m_SubX, 4);
        EXPECT_LE(p.m_SubX, 15);
        EXPECT_EQ(p.m_SubY, 60);
    }
    // No street beyond: the pavement in front of the door.
    Put(19, 32, new CMapTile);
    CMapPos p = At(21, 32);
    ASSERT_EQ(p.CrossStreetFromDoor(), 1);
    EXPECT_EQ(p.m_X, 20);
    Building(21, 32, Layout(255, 255, 255, 255));
    p = At(21, 32);
    EXPECT_EQ(p.CrossStreetFromDoor(), 0);
    EXPECT_EQ(p, At(21, 32));
}

TEST_F(MapQueriesTest, SnappingIntoQuadrants) {
    struct Case {
        int piece, sx, sy;
        int xLow, xHigh, yLow, yHigh;
    };
    const Case cases[] = {
        {0, 10, 60, 10, 10, 60, 60},   // open quadrant kept
        {0, 60, 10, 18, 29, 18, 29},   // first open: west column, north
        {1, 10, 10, 66, 77, 18, 29},   // east column open only
        {4, -1, -1, 18, 29, 66, 77},   // outside the tile: south-west is the open one
        {33, 10, 10, 42, 53, 42, 53},  // nothing open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        Street(30, 30, c.piece);
        CMapPos p = At(30, 30, c.sx, c.sy);
        EXPECT_EQ(p.SnapToWalkableQuadrant(), 1);
        EXPECT_EQ(p.m_X, 30);
        EXPECT_GE(p.m_SubX, c.xLow);
        EXPECT_LE(p.m_SubX, c.xHigh);
        EXPECT_GE(p.m_SubY, c.yLow);
        EXPECT_LE(p.m_SubY, c.yHigh);
    }
    Street(30, 30, 0, 2);  // road without pavement: left alone
    CMapPos p = At(30, 30, 60, 10);
    EXPECT_EQ(p.SnapToWalkableQuadrant(), 0);
    EXPECT_EQ(p, At(30, 30, 60, 10));
}

TEST_F(MapQueriesTest, StreetCorners) {
    Street(30, 30, 20);
    Street(31, 30, 0, 2);   // the one corner piece on a road
    Street(29, 30, 0, 1);   // pavement only
    Street(30, 31, 21, 2);  // not a corner piece
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        GameRandomSeed(seed);
        CMapPos p = At(30, 30);
        p.SnapToStreetCorner();
        EXPECT_EQ(p, At(31, 30, 72, 24));
    }
    // Within 5 tiles of the map's edge no neighbour counts.
    Street(3, 30, 20);
    Street(4, 30, 2, 2);
    CMapPos edge = At(3, 30);
    edge.SnapToStreetCorner();
    EXPECT_EQ(edge.m_X, 3);
    Street(40, 40, 9);
    CMapPos corner = At(40, 40);
    corner.SnapToStreetCorner();
    EXPECT_EQ(corner, At(40, 40, 24, 72));
    CMapPos plain = At(50, 50);
    plain.SnapToStreetCorner();
    EXPECT_EQ(plain.m_X, 50);
    EXPECT_TRUE(plain.m_SubX == 24 || plain.m_SubX == 72);
    EXPECT_TRUE(plain.m_SubY == 24 || plain.m_SubY == 72);
}

TEST_F(MapQueriesTest, JitterAcrossTheStreet) {
    struct Case {
        int piece, crossing, low, high;
    };
    const Case cases[] = {{0, 1, 18, 29}, {1, 1, 66, 77}, {2, 0, 18, 29}, {3, 0, 66, 77}};
    for (const Case& c : cases) {
        Street(30, 30, c.piece);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            GameRandomSeed(seed);
            CMapPos p = At(30, 30, 10, 10);
            p.JitterAcrossStreet(c.crossing);
            const int changed = c.crossing ? p.m_SubX : p.m_SubY, kept = c.crossing ? p.m_SubY : p.m_SubX;
            EXPECT_GE(changed, c.low) << c.piece;
            EXPECT_LE(changed, c.high) << c.piece;
            EXPECT_EQ(kept, 10);
        }
    }
}

TEST_F(MapQueriesTest, NearestStreet) {
    Street(60, 47, 54);    // nearer, but never open
    Street(60, 44, 1);     // open, three tiles north
    Street(66, 50, 20);    // six tiles east
    CMapPos p = At(60, 47, 5, 5);
    ASSERT_EQ(p.FindNearestStreet(), 1);
    EXPECT_EQ(p.m_X, 60);
    EXPECT_EQ(p.m_Y, 44);
    EXPECT_TRUE(p.IsWalkable());

    CMapPos unset;  // from off the map the rings still reach it
    ASSERT_EQ(unset.FindNearestStreet(), 1);
    EXPECT_EQ(unset.m_Y, 44);

    Put(60, 44, new CMapTile);
    Put(66, 50, new CMapTile);
    p = At(60, 47, 5, 5);
    EXPECT_EQ(p.FindNearestStreet(), 0);
    EXPECT_EQ(p, At(60, 47, 5, 5));
}

TEST_F(MapQueriesTest, StreetTowardsATarget) {
    // A street running east along row 40: piece 0 at 50, road pieces 51 .. 53, open at 54.
    Street(50, 40, 0);
    for (int x = 51; x <= 53; ++x) Street(x, 40, 54);
    Street(54, 40, 1);
    Street(45, 40, 20);

    CMapPos p = At(50, 40, 10, 10);
    p.SnapToStreetTowards(At(80, 40));
    EXPECT_EQ(p.m_X, 54);
    EXPECT_TRUE(p.IsWalkable());
    p = At(50, 40, 60, 10);
    p.SnapToStreetTowards(At(20, 40));  // west does not hold for piece 0: snapped in place
    EXPECT_EQ(p.m_X, 50);
    EXPECT_TRUE(p.IsWalkable());

    // Pieces 37 .. 39 and 42 .. 54 go by the block's cell type: 35 walks along x.
    Street(51, 40, 38);
    m_City->GetCell(10, 8)->m_Type = 35;
    p = At(51, 40);
    p.SnapToStreetTowards(At(51, 40));  // level with the target: east
    EXPECT_EQ(p.m_X, 54);
    m_City->GetCell(10, 8)->m_Type = 58;
    p = At(51, 40);
    p.SnapToStreetTowards(At(80, 40));  // any other type: the nearest street
    EXPECT_EQ(p.m_X, 50);

    // A walk off the map ends at the nearest street; off a street the same.
    Street(0, 40, 1);
    p = At(0, 40);
    EXPECT_EQ(p.MoveAlong(-1, 0), 1);
    EXPECT_EQ(p.m_X, 0);
    p = At(46, 42);
    p.SnapToStreetTowards(At(80, 40));
    EXPECT_EQ(p.m_X, 45);
    p = At(54, 40, 10, 10);
    EXPECT_EQ(p.MoveAlong(0, 0), 1);  // no direction: the tile itself
    EXPECT_EQ(p.m_X, 54);
}

TEST_F(MapQueriesTest, StraightLinesAndRectangles) {
    for (int x = 10; x <= 20; ++x) Street(x, 10, 20);
    Building(21, 10, AllDoors());
    EXPECT_EQ(At(21, 10, 0, 0).IsStreetLineClear(At(21, 10, 95, 95), 1), 1);  // same tile
    EXPECT_EQ(At(10, 10, 5, 50).IsStreetLineClear(At(20, 10, 90, 50), 1), 1);
    EXPECT_EQ(At(20, 10, 90, 50).IsStreetLineClear(At(10, 10, 5, 50), 1), 1);
    EXPECT_EQ(At(10, 10).IsStreetLineClear(At(21, 10), 0), 0);  // ends in a building
    Street(15, 10, 20, 0);
    EXPECT_EQ(At(10, 10).IsStreetLineClear(At(20, 10), 1), 0);
    EXPECT_EQ(At(10, 10).IsStreetLineClear(At(20, 10), 0), 1);
    EXPECT_EQ(At(10, 10).IsStreetLineClear(At(12, 11), 0), 0);  // leaves the street row

    // A diagonal line touches each tile of the diagonal only.
    for (int i = 0; i < 4; ++i) Street(30 + i, 30 + i, 20);
    EXPECT_EQ(At(30, 30, 6, 6).IsStreetLineClear(At(33, 33, 90, 90), 1), 1);
    EXPECT_EQ(At(30, 30, 6, 6).IsStreetLineClear(At(33, 32, 90, 90), 1), 0);

    Street(15, 10, 20);
    EXPECT_EQ(At(10, 10).IsStreetRect(At(20, 10)), 1);
    EXPECT_EQ(At(20, 10).IsStreetRect(At(10, 10)), 1);
    EXPECT_EQ(At(10, 10).IsStreetRect(At(21, 10)), 0);
    EXPECT_EQ(At(10, 10).IsStreetRect(At(10, 11)), 0);
    Street(12, 10, 55);
    EXPECT_EQ(At(10, 10).IsStreetRect(At(20, 10)), 0);
    EXPECT_EQ(At(-3, 10).IsStreetRect(At(0, 10)), 0);
}

TEST_F(MapQueriesTest, TargetBusinesses) {
    const int16_t doors = AllDoors();
    Building(10, 10, doors, 57);
    Building(20, 10, doors, 91);
    Building(12, 10, doors, 56);
    Put(14, 10, new CMapTile)->SetKind(3);  // kind 3 without a business record
    EXPECT_EQ(At(10, 10).IsTargetBusiness(), 1);
    EXPECT_EQ(At(20, 10).IsTargetBusiness(), 1);
    EXPECT_EQ(At(12, 10).IsTargetBusiness(), 0);
    EXPECT_EQ(At(14, 10).IsTargetBusiness(), 0);

    CBitGrid grid(40, 32);
    CMapPos p = At(13, 10, 5, 6);
    ASSERT_EQ(p.FindNearestTargetBusiness(grid), 1);
    EXPECT_EQ(grid.GetWidth(), 200);
    EXPECT_EQ(p, At(10, 10, 5, 6));  // sub-units stay
    EXPECT_EQ(grid.TestBit(10, 10), 1);
    p = At(13, 10);
    ASSERT_EQ(p.FindNearestTargetBusiness(grid), 1);
    EXPECT_EQ(p.m_X, 20);
    p = At(13, 10);
    ASSERT_EQ(p.FindNearestTargetBusiness(grid), 1);  // all marked: cleared and found again
    EXPECT_EQ(p.m_X, 10);
    EXPECT_EQ(grid.CountSet(), 1);

    Building(10, 10, doors, 1);
    Building(20, 10, doors, 1);
    p = At(13, 10);
    EXPECT_EQ(p.FindNearestTargetBusiness(grid), 0);
    EXPECT_EQ(p, At(13, 10));
    EXPECT_EQ(grid.IsEmpty(), 1);
}

// Without a street on the map the walk to the nearest street leaves the step where it ended,
// so these are the steps themselves, counted from the north-west corner of the start tile.
TEST_F(MapQueriesTest, MovesStepFromTheTileCorner) {
    const CMapPos from = At(100, 80, 50, 30);
    const struct {
        const char* what;
        bool away;
        CMapPos other;
        int n;
        CMapPos expected;
    } cases[] = {
        {"two tiles east, five allowed: stops there", false, At(102, 80, 50, 30), 5, At(102, 80, 0, 0)},
        {"far east, three tiles", false, At(110, 80, 50, 30), 3, At(103, 80, 0, 0)},
        {"north, two tiles", false, At(100, 70, 50, 30), 2, At(100, 78, 0, 0)},
        {"west, one tile", false, At(90, 80, 50, 30), 1, At(99, 80, 0, 0)},
        {"north-east diagonal", false, At(105, 75, 50, 30), 2, At(101, 78, 39, 57)},
        {"onto its own place: the corner", false, from, 4, At(100, 80, 0, 0)},
        {"away from the west is east", true, At(97, 80, 50, 30), 2, At(102, 80, 0, 0)},
        {"away from the north-east is south-west", true, At(103, 77, 50, 30), 1, At(99, 80, 29, 67)},
    };
    for (const auto& c : cases) {
        CMapPos p = from;
        EXPECT_EQ(c.away ? p.MoveAwayFrom(c.other, c.n) : p.MoveTowards(c.other, c.n), 1) << c.what;
        EXPECT_EQ(p, c.expected) << c.what;
    }
}

TEST_F(MapQueriesTest, MovesEndOnTheNearestStreet) {
    Street(103, 83, 20);
    CMapPos p = At(100, 80, 50, 30);
    ASSERT_EQ(p.MoveTowards(At(110, 80), 3), 1);
    EXPECT_EQ(p.m_X, 103);
    EXPECT_EQ(p.m_Y, 83);
    EXPECT_TRUE(p.IsWalkable());

    // Fleeing over the map's north-west edge comes back onto the street nearest the step.
    Street(0, 1, 20);
    p = At(1, 1);
    ASSERT_EQ(p.MoveAwayFrom(At(3, 3), 3), 1);
    EXPECT_EQ(p.m_X, 0);
    EXPECT_EQ(p.m_Y, 1);
    EXPECT_TRUE(p.IsWalkable());
}

TEST_F(MapQueriesTest, ARandomMoveTakesOneDrawForItsDirection) {
    GameRandomSeed(77);
    const uint8_t angle = static_cast<uint8_t>(GameRandomPeek() & 0xFF);
    CMapPos p = At(100, 80, 50, 30);
    ASSERT_EQ(p.MoveRandomDirection(2), 1);
    const CMapPos corner = At(100, 80, 0, 0);
    EXPECT_NEAR(corner.Distance(p), 192.0, 2.0);
    EXPECT_LE(std::abs(int8_t(corner.AngleTo(p) - angle)), 1);
    const int32_t next = GameRandomPeek();
    GameRandomSeed(77);
    GameRandom();
    EXPECT_EQ(next, GameRandomPeek()) << "exactly one draw";
}
