// A new city's vehicles: the trams on their lines, and the parked cars and trucks.
#include <gtest/gtest.h>

#include <set>

#include "city/city.h"
#include "map/map_cell.h"
#include "map_build_fixture.h"
#include "movement/route.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"

namespace {

bool Counted(int t) { return (t >= 1 && t <= 4) || (t >= 6 && t <= 18) || t == 39 || (t >= 42 && t <= 57); }

// The trams' placing draws nothing; each new vehicle draws its gap to the vehicle ahead.
TEST_F(MapBuildTest, EightTramsOnEveryLine) {
    ASSERT_EQ(Build(77), 1);
    city& c = C();
    GameRandomSeed(61);
    c.PlaceTrams();
    EXPECT_EQ(GameRandomPeek(), Draws(61, 65)[64]);
    EXPECT_EQ(c.m_Trams.m_Count, 64);
    struct Family {
        CTramLine* lines;
        bool row;
    };
    for (const Family& f : {Family{c.m_TramLinesY, true}, Family{c.m_TramLinesX, false}})
        for (int i = 0; i < 4; ++i) {
            const CTramLine& line = f.lines[i];
            const int lane = line.m_Coord * 5 + 2;
            for (int list = 0; list < 2; ++list) {
                SCOPED_TRACE(std::string(f.row ? "row" : "column") + " line " + std::to_string(i) + " list " +
                             std::to_string(list));
                ASSERT_EQ(line.m_Trams[list].m_Count, 4);
                // First list east or north, second west or south; in order along the line.
                const int sign = f.row ? (list == 0 ? 1 : -1) : (list == 0 ? -1 : 1);
                int k = 0;
                for (auto* n = line.m_Trams[list].m_Head; n; n = n->m_Next, ++k) {
                    const CTram* t = n->m_Element;
                    EXPECT_EQ(t->m_LineIndex, i);
                    const CMapPos& p = t->m_Pos;
                    const int along = f.row ? 20 + 40 * k : 16 + 32 * k;
                    EXPECT_EQ(f.row ? p.m_X : p.m_Y, along);
                    EXPECT_EQ(f.row ? p.m_Y : p.m_X, lane);
                    const int subAcross = f.row ? p.m_SubY : p.m_SubX, subAlong = f.row ? p.m_SubX : p.m_SubY;
                    EXPECT_EQ(subAlong, 48);
                    if (f.row) {
                        EXPECT_EQ(subAcross, sign > 0 ? 72 : 24);
                    } else {
                        EXPECT_EQ(subAcross, sign > 0 ? 24 : 72);
                    }
                    const CRouteStep* drive = t->m_Route.m_pHead;
                    ASSERT_NE(drive, nullptr);
                    ASSERT_EQ(t->m_Route.m_Count, 2);
                    EXPECT_EQ(drive->m_Kind, ROUTE_DRIVE);
                    EXPECT_EQ(drive->m_pNext->m_Kind, ROUTE_HOLD);
                    EXPECT_EQ(f.row ? drive->m_Dx : drive->m_Dy, sign);
                    EXPECT_EQ(f.row ? drive->m_Dy : drive->m_Dx, 0);
                    const int edge = sign > 0 ? (f.row ? 200 : 160) : -1;
                    EXPECT_EQ(f.row ? drive->m_Pos.m_X : drive->m_Pos.m_Y, edge);
                    EXPECT_EQ(f.row ? drive->m_Pos.m_Y : drive->m_Pos.m_X, lane);
                    EXPECT_EQ(f.row ? t->m_StepX : t->m_StepY, 0x10000);
                    EXPECT_EQ(f.row ? t->m_SignX : t->m_SignY, sign);
                }
            }
        }
}

TEST_F(MapBuildTest, ParkedTrafficByTheCountedBlocks) {
    ASSERT_EQ(Build(900001), 1);
    DoorsEverywhere();
    city& c = C();
    int counted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) counted += Counted(Type(x, y));
    c.PlaceTraffic(7);
    const int expected = std::min(counted / 5, 150);
    EXPECT_EQ(c.m_Trucks.m_Count + c.m_Cars.m_Count, expected) << counted << " counted blocks";
    EXPECT_GT(c.m_Trucks.m_Count, 0);
    EXPECT_GT(c.m_Cars.m_Count, 0);
    std::set<int> models;
    for (auto* n = c.m_Cars.m_Head; n; n = n->m_Next) models.insert(n->m_Element->m_Model);
    for (int m : models) EXPECT_TRUE(m == 0 || m == 1) << m;
    auto onMap = [](const CVehicle* v) { return v->m_Pos.m_X >= 0 && v->m_Pos.m_X < 200 && v->m_Pos.m_Y >= 0 && v->m_Pos.m_Y < 160; };
    for (auto* n = c.m_Cars.m_Head; n; n = n->m_Next) EXPECT_TRUE(onMap(n->m_Element));
    for (auto* n = c.m_Trucks.m_Head; n; n = n->m_Next) EXPECT_TRUE(onMap(n->m_Element));
}

// A city of fewer than ten counted blocks still gets one vehicle: a truck for an even first
// draw, a car for an odd one.
TEST_F(MapBuildTest, AFewCountedBlocksGetOneVehicle) {
    for (bool even : {true, false}) {
        SCOPED_TRACE(even ? "even draw" : "odd draw");
        ASSERT_EQ(Build(2), 1);
        DoorsEverywhere();
        int left = 9;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                if (Counted(Type(x, y)) && left-- <= 0) C().GetCell(x, y)->m_Type = 20;
        GameRandomSeed(SeedWhere([&](int r) { return (r % 2 == 0) == even; }));
        C().PlaceTraffic(150);
        EXPECT_EQ(C().m_Trucks.m_Count, even ? 1 : 0);
        EXPECT_EQ(C().m_Cars.m_Count, even ? 0 : 1);
    }
}

}  // namespace
