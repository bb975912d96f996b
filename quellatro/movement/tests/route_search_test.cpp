// The route finder on a street map laid by the block builders: planned routes away from the
// river, searched routes near it and across it, the search's seeds, turns and bounds, the
// searches of a tick with the streets fixed, and the two finishing passes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "movement/route.h"
#include "movement/route_search.h"
#include "movement/street_access.h"
#include "street_map.h"

// The movement tests link with --wrap for the queue's size: a test holds it shorter to reach
// its end (-1 leaves the program's own).
namespace {
int g_NodeLimit = -1;
}
extern "C" int __real__Z20RouteSearchNodeLimitv();
extern "C" int __wrap__Z20RouteSearchNodeLimitv() {
    return g_NodeLimit >= 0 ? g_NodeLimit : __real__Z20RouteSearchNodeLimitv();
}

namespace {

using streetmap::PieceAt;

CMapPos P(int x, int y, int sx = 48, int sy = 48) { return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy)); }

std::string Describe(const CRoute& r) {
    std::ostringstream o;
    for (CRouteStep* s = r.m_pHead; s; s = s->m_pNext) {
        o << int(s->m_Kind) << "(" << s->m_Pos.m_X << "," << s->m_Pos.m_Y << ":" << int(s->m_Pos.m_SubX) << ","
          << int(s->m_Pos.m_SubY) << " " << int(s->m_Dx) << "," << int(s->m_Dy);
        if (s->m_Kind == ROUTE_MANOEUVRE) o << " m" << s->GetManoeuvre();
        o << ") ";
    }
    return o.str();
}

/// The drive steps only.
std::vector<const CRouteStep*> Drives(const CRoute& r) {
    std::vector<const CRouteStep*> v;
    for (CRouteStep* s = r.m_pHead; s; s = s->m_pNext)
        if (s->m_Kind == ROUTE_DRIVE) v.push_back(s);
    return v;
}

/// Every drive step heads along one axis and each begins where the one before it ended (a
/// turn took the step before it half a tile back along its own axis).
void ExpectConnected(const CRoute& r, const CMapPos& from) {
    int x = from.m_X, y = from.m_Y;
    for (const CRouteStep* s : Drives(r)) {
        EXPECT_TRUE((s->m_Dx == 0) != (s->m_Dy == 0)) << Describe(r);
        if (s->m_Dx) {
            EXPECT_LE(std::abs(s->m_Pos.m_Y - y), 1) << Describe(r);
        }
        if (s->m_Dy) {
            EXPECT_LE(std::abs(s->m_Pos.m_X - x), 1) << Describe(r);
        }
        x = s->m_Pos.m_X;
        y = s->m_Pos.m_Y;
    }
}

using RouteFinderTest = StreetMapTest;

TEST_F(RouteFinderTest, TheMapHasTheLanesTheFinderKeysOn) {
    // Block (9, 8): eastbound row above, westbound below, northbound west side, southbound east.
    EXPECT_EQ(PieceAt(*m_City, 47, 40), 3);
    EXPECT_EQ(PieceAt(*m_City, 47, 44), 2);
    EXPECT_EQ(PieceAt(*m_City, 45, 42), 1);
    EXPECT_EQ(PieceAt(*m_City, 49, 42), 0);
    EXPECT_EQ(PieceAt(*m_City, 49, 40), 4);
    EXPECT_EQ(PieceAt(*m_City, 47, 42), -1);
    // A tram-line column bridges the river; the river's own blocks carry no road.
    EXPECT_EQ(m_City->GetCell(13, 16)->m_Type, 37);
    EXPECT_EQ(m_City->GetCell(13, 11)->m_Type, 36);
}

TEST_F(RouteFinderTest, EqualPositionsGiveOneAndNoStep) {
    CRoute r;
    CMapPos to(47, 40, 30, 44);
    EXPECT_EQ(FindRoute(r, CMapPos(47, 40, 30, 44), to, 0, 1, 0), 1);
    EXPECT_EQ(r.m_Count, 0);
}

TEST_F(RouteFinderTest, AnotherPlaceOnTheStartTileIsOneSnappedDriveStep) {
    CRoute r;
    const CMapPos from(47, 40, 30, 44);
    CMapPos to(47, 40, 70, 44);
    // One drive step is too few for the turn pass, which gives 0.
    EXPECT_EQ(FindRoute(r, from, to, 0, 1, 0), 0);
    ASSERT_EQ(r.m_Count, 1) << Describe(r);
    EXPECT_EQ(r.m_pHead->m_Kind, ROUTE_DRIVE);
    // Snapped by the eastbound piece to the lane's parking corner, and reported back.
    EXPECT_EQ(r.m_pHead->m_Pos, CMapPos(47, 40, 24, 24));
    EXPECT_EQ(to, r.m_pHead->m_Pos);
}

TEST_F(RouteFinderTest, PlannedRoutesAwayFromTheRiverReachTheGoalWithTurnsBetweenLegs) {
    struct Case {
        const char* what;
        CMapPos from, to;
        int dx, dy;
    };
    const Case cases[] = {
        {"east along the row, then south", CMapPos(47, 40, 48, 44), CMapPos(74, 52, 48, 48), 1, 0},
        {"from a standing start", CMapPos(47, 40, 48, 44), CMapPos(99, 42, 48, 48), 0, 0},
        {"back west and north", CMapPos(99, 44, 48, 52), CMapPos(45, 12, 48, 48), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRoute r;
        CMapPos to = c.to;
        FindRoute(r, c.from, to, 0, c.dx, c.dy);
        ASSERT_GT(r.m_Count, 0);
        ExpectConnected(r, c.from);
        const CRouteStep* last = Drives(r).back();
        EXPECT_LE(std::abs(last->m_Pos.m_X - c.to.m_X) + std::abs(last->m_Pos.m_Y - c.to.m_Y), 1) << Describe(r);
        EXPECT_EQ(to, r.m_pTail->m_Pos);
        // A turn manoeuvre follows every drive step that the next one leaves at an angle.
        for (CRouteStep* s = r.m_pHead; s && s->m_pNext; s = s->m_pNext) {
            if (s->m_Kind != ROUTE_DRIVE) continue;
            const CRouteStep* n = s->m_pNext;
            if (n->m_Kind == ROUTE_MANOEUVRE) EXPECT_LE(n->GetManoeuvre(), 1) << Describe(r);
            else EXPECT_TRUE((s->m_Dx != 0) == (n->m_Dx != 0)) << Describe(r);
        }
    }
}

TEST_F(RouteFinderTest, APlannedRouteThatCirclesABlockGivesWayToTheSearch) {
    // The goal lies on the eastbound lane at the top of a tram row; the leg planner's turns
    // come one tile too late to enter it, so it circles the block until its budget is spent.
    const CMapPos from(90, 46, 48, 48);
    CRoute planned;
    CMapPos goal(78, 20, 48, 48);
    EXPECT_EQ(PlanStraightRoute(planned, from, goal, 0, 0, -1), 0);
    EXPECT_GT(planned.m_Count, 1000) << "round and round";

    CRoute r;
    CMapPos to(78, 20, 48, 48);
    // The search's turn at the tram row lies on a piece the lane pass does not list, so the
    // result may be 0; the route itself now ends at the goal.
    FindRoute(r, from, to, 0, 0, -1);
    ASSERT_GT(r.m_Count, 0);
    EXPECT_LT(r.m_Count, 20) << Describe(r);
    ExpectConnected(r, from);
    const CRouteStep* last = Drives(r).back();
    EXPECT_EQ(last->m_Pos.m_X, 78);
    EXPECT_EQ(last->m_Pos.m_Y, 20);
    EXPECT_EQ(to, r.m_pTail->m_Pos);
}

TEST_F(RouteFinderTest, RiverCrossingsUseTheWesternOfTwoEquallyNearTramColumns) {
    // Tram columns at blocks 5, 13, 27 and 37; the river's middle row is tile row 82.
    struct Case {
        const char* what;
        CMapPos from, to;
        int x;
    };
    const Case cases[] = {
        {"block 9 lies as near to 5 as to 13: north to south on 5's southbound lane", P(47, 40), P(47, 120), 26},
        {"the same from the south, on the northbound lane", P(47, 120), P(47, 40), 28},
        {"east of 27 the nearer column wins", P(155, 40), P(150, 120), 136},
        {"already on the crossing lane of the column", P(65, 40), P(47, 120), 65},
        {"on the column but in the other lane", P(69, 40), P(47, 120), 66},
        {"the goal in the column's crossing lane", P(60, 120), P(69, 40), 69},
        {"the goal in the column's other lane", P(60, 120), P(66, 40), 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapPos crossing;
        ASSERT_EQ(FindRiverCrossing(c.from, c.to, crossing), 1);
        EXPECT_EQ(crossing, CMapPos(int16_t(c.x), 82, 48, 48));
    }
    for (CTramLine& line : m_City->m_TramLinesX) line.m_Coord = -100;
    CMapPos crossing;
    EXPECT_EQ(FindRiverCrossing(P(47, 40), P(47, 120), crossing), 0);
    CRoute r;
    CMapPos to(47, 120, 48, 48);
    EXPECT_EQ(FindRoute(r, P(47, 40), to, 0, 0, 1), 0) << "no way over the river";
    EXPECT_EQ(r.m_Count, 0);
}

TEST_F(RouteFinderTest, ARouteAcrossTheRiverDrivesOverTheBridge) {
    CRoute r;
    const CMapPos from(49, 60, 72, 48);
    CMapPos to(47, 104, 48, 48);
    FindRoute(r, from, to, 0, 0, 1);
    ASSERT_GT(r.m_Count, 0);
    ExpectConnected(r, from);
    bool bridged = false;
    for (const CRouteStep* s : Drives(r))
        if (s->m_Pos.m_X / 5 == 5 && s->m_Pos.m_Y >= 80 && s->m_Pos.m_Y <= 84) bridged = true;
    EXPECT_TRUE(bridged) << Describe(r);
    EXPECT_LE(std::abs(to.m_X - 47) + std::abs(to.m_Y - 104), 1) << Describe(r);
}

TEST_F(RouteFinderTest, ARightTurnSeedNeedsTheExactLanePoint) {
    // Heading east on the corner tile of block (9, 8): the right turn is the southbound lane.
    for (int subX : {24, 25}) {
        SCOPED_TRACE(subX);
        CRoute r;
        int dx = 1, dy = 0;
        ASSERT_EQ(RouteSearch(r, CMapPos(49, 40, int8_t(subX), 24), CMapPos(49, 43, 48, 48), dx, dy, 0), 1);
        const bool turnedAtOnce = r.m_pHead->m_Pos.m_X == 49 && r.m_pHead->m_Pos.m_Y == 40;
        EXPECT_EQ(turnedAtOnce, subX == 24) << Describe(r);
        if (turnedAtOnce) {
            EXPECT_EQ(r.m_pTail->m_Pos, CMapPos(49, 43, 48, 48)) << "the goal tile keeps the goal's place";
        }
    }
}

TEST_F(RouteFinderTest, NoLeftTurnOnARunsFirstTileUnlessRelaxed) {
    // Heading east out of block (9, 8) onto the northbound lane of block (10, 8), x = 50.
    for (int relaxed : {0, 1}) {
        SCOPED_TRACE(relaxed);
        CRoute r;
        int dx = 1, dy = 0;
        ASSERT_EQ(RouteSearch(r, CMapPos(49, 40, 48, 24), CMapPos(50, 36, 48, 48), dx, dy, relaxed), 1);
        const bool direct = r.m_Count == 2 && r.m_pHead->m_Pos.m_X == 50 && r.m_pHead->m_Pos.m_Y == 40;
        EXPECT_EQ(direct, relaxed == 1) << Describe(r);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, -1) << "the heading of the last run";
    }
}

TEST_F(RouteFinderTest, AGoalBesideTheStartOnTheOtherLaneIsReachedWithoutEnteringIt) {
    CMapPos p(47, 39, 48, 48);  // westbound lane of block (9, 7)
    EXPECT_EQ(IsRouteGoalReached(p, CMapPos(47, 40, 10, 20)), 1);
    EXPECT_EQ(p, CMapPos(47, 39, 48, 48)) << "a neighbour keeps its own place";
    CMapPos same(47, 40, 48, 48);
    EXPECT_EQ(IsRouteGoalReached(same, CMapPos(47, 40, 10, 20)), 1);
    EXPECT_EQ(same, CMapPos(47, 40, 10, 20));
    CMapPos tram(66, 39, 48, 48);  // on a tram-line column the pairing does not count
    EXPECT_EQ(IsRouteGoalReached(tram, CMapPos(66, 40, 48, 48)), 0);
    CMapPos across(47, 38, 48, 48);
    EXPECT_EQ(IsRouteGoalReached(across, CMapPos(47, 40, 48, 48)), 0);
}

TEST_F(RouteFinderTest, AnUnreachableGoalEmptiesBothPassesAndAddsNothing) {
    CRoute r;
    int dx = 1, dy = 0;
    // The middle of a block: no run ever gets there.
    EXPECT_EQ(RouteSearch(r, CMapPos(47, 40, 48, 24), CMapPos(47, 42, 48, 48), dx, dy, 0), 0);
    EXPECT_EQ(r.m_Count, 0);
    EXPECT_EQ(dx, 1) << "the heading is left as it was";
    EXPECT_LT(RouteSearchNodesUsed(), kRouteSearchNodes);
}

TEST_F(RouteFinderTest, ASearchForcedPastItsQueueEndsWithoutARoute) {
    // A whole-map search queues some 12,600 runs on this map; with the queue held shorter the
    // search meets its end, and it must stop there rather than write past it.
    CRoute r;
    r.PushBack(CRouteStep::Alloc());
    int dx = 1, dy = 0;
    const CMapPos from(2, 0, 48, 24), unreachable(197, 157, 48, 48);
    EXPECT_EQ(RouteSearch(r, from, unreachable, dx, dy, 0), 0);
    const int needed = RouteSearchNodesUsed();
    EXPECT_GT(needed, 1000);
    EXPECT_LT(needed, kRouteSearchNodes);
    for (int limit : {1, 2, 1000}) {
        SCOPED_TRACE(limit);
        g_NodeLimit = limit;
        EXPECT_EQ(RouteSearch(r, from, unreachable, dx, dy, 0), 0);
        EXPECT_EQ(RouteSearchNodesUsed(), limit);
        // A reachable goal past the limit fails the same way.
        EXPECT_EQ(RouteSearch(r, from, CMapPos(190, 150, 48, 48), dx, dy, 0), 0);
    }
    EXPECT_EQ(r.m_Count, 1) << "the route keeps only what it had";
    g_NodeLimit = 0;
    EXPECT_EQ(RouteSearch(r, from, CMapPos(190, 150, 48, 48), dx, dy, 0), 1)
        << "out of range keeps the workspace's size";
    g_NodeLimit = -1;
}

TEST_F(RouteFinderTest, TheFinishingPassesRefuseWhatTheyCannotDo) {
    CRoute one;
    CRouteStep* s = CRouteStep::Alloc();
    s->m_Kind = ROUTE_DRIVE;
    s->m_Pos = CMapPos(47, 40, 30, 30);
    s->m_Dx = 1;
    one.PushBack(s);
    EXPECT_EQ(one.InsertTurns(CMapPos()), 0);
    EXPECT_EQ(one.m_Count, 1);
    EXPECT_EQ(s->m_Pos, CMapPos(47, 40, 30, 30));

    // East on a westbound piece cannot turn north: the pass stops and leaves the rest alone.
    CRoute r;
    auto add = [&](int x, int y, int dx, int dy) {
        CRouteStep* st = CRouteStep::Alloc();
        st->m_Pos = CMapPos(int16_t(x), int16_t(y), 11, 13);
        st->m_Dx = int8_t(dx);
        st->m_Dy = int8_t(dy);
        r.PushBack(st);
    };
    add(47, 44, 1, 0);
    add(45, 30, 0, -1);
    add(60, 30, 1, 0);
    EXPECT_EQ(r.AssignLanes(CMapPos(0, 0, 40, 40)), 0);
    EXPECT_EQ(r.GetAt(1)->m_Pos, CMapPos(45, 30, 11, 13));
    EXPECT_EQ(r.GetAt(2)->m_Pos, CMapPos(60, 30, 11, 13));

    // A listed piece: east on the corner of the block turns north on sub-x 24; turns go in.
    r.GetAt(0)->m_Pos = CMapPos(45, 40, 11, 13);  // piece 5
    EXPECT_EQ(r.AssignLanes(CMapPos(0, 0, 40, 40)), 1);
    EXPECT_EQ(r.GetAt(0)->m_Pos, CMapPos(45, 40, 24, 40));
    EXPECT_EQ(r.GetAt(1)->m_Pos, P(45, 30, 24, 24)) << "north turning east on piece 5";
    EXPECT_EQ(r.GetAt(2)->m_Pos, P(60, 30, 24, 24)) << "the last step east ends on 24";
    EXPECT_EQ(r.InsertTurns(CMapPos()), 1);
    ASSERT_EQ(r.m_Count, 5) << Describe(r);
    EXPECT_EQ(r.GetAt(1)->GetManoeuvre(), 1) << "east to north is a left turn";
    EXPECT_EQ(r.GetAt(1)->m_Pos, CMapPos()) << "turns have no place";
    EXPECT_EQ(r.GetAt(3)->GetManoeuvre(), 0) << "north to east is a right turn";
    EXPECT_EQ(r.GetAt(0)->m_Pos, CMapPos(44, 40, 72, 40)) << "half a tile back, carried into the tile";
    EXPECT_EQ(r.GetAt(2)->m_Pos, CMapPos(45, 30, 24, 72));
}

}  // namespace

namespace {

struct Trip {
    CMapPos from, to;
    int dx, dy;
};

/// Trips between lane tiles (pieces 0 to 3) of the river's zone, each starting in its lane's
/// heading.
std::vector<Trip> ZoneTrips(const city& c, int count) {
    static const int kHeadings[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    std::vector<std::pair<CMapPos, int>> lanes;
    for (int y = 76; y < 90; ++y)
        for (int x = 0; x < 200; x += 3)
            if (const int piece = PieceAt(c, x, y); piece >= 0 && piece <= 3) lanes.push_back({P(x, y), piece});
    std::vector<Trip> trips;
    for (int i = 0; i < count && !lanes.empty(); ++i) {
        const auto& [from, piece] = lanes[size_t(i * 7) % lanes.size()];
        const CMapPos to = lanes[size_t(i * 31 + 11) % lanes.size()].first;
        trips.push_back({from, to, kHeadings[piece][0], kHeadings[piece][1]});
    }
    return trips;
}

std::string Searched(const Trip& t) {
    CRoute r;
    int dx = t.dx, dy = t.dy;
    const int found = RouteSearch(r, t.from, t.to, dx, dy, 0);
    return std::to_string(found) + " " + std::to_string(dx) + "," + std::to_string(dy) + " " + Describe(r);
}

}  // namespace

TEST_F(RouteFinderTest, SearchesWhileTheStreetsAreFixedFindWhatTheTilesGive) {
    const std::vector<Trip> trips = ZoneTrips(*m_City, 40);
    ASSERT_EQ(trips.size(), 40u);
    std::vector<std::string> free;
    for (const Trip& t : trips) free.push_back(Searched(t));
    {
        // The later searches of the tick read the street pieces from the copy.
        const CStreetsFixed tick;
        for (size_t i = 0; i < trips.size(); ++i) EXPECT_EQ(Searched(trips[i]), free[i]) << i;
    }
    // A street closed between two ticks: the next tick's searches see it, as the tiles do.
    const Trip& t = trips.back();
    CRoute before;
    int dx = t.dx, dy = t.dy;
    ASSERT_EQ(RouteSearch(before, t.from, t.to, dx, dy, 0), 1);
    ASSERT_GE(before.m_Count, 2);
    const CMapPos turn = before.m_pHead->m_Pos;
    CStreetTile* closed = streets::StreetTileAt(turn.m_X, turn.m_Y);
    ASSERT_NE(closed, nullptr);
    const uint8_t piece = closed->m_Piece;
    closed->m_Piece = 41;
    const std::string around = Searched(t);
    EXPECT_NE(around, free.back());
    {
        const CStreetsFixed tick;
        for (size_t i = 0; i + 1 < trips.size(); ++i) Searched(trips[i]);
        EXPECT_EQ(Searched(t), around);
    }
    closed->m_Piece = piece;
    const CStreetsFixed tick;
    for (size_t i = 0; i + 1 < trips.size(); ++i) Searched(trips[i]);
    EXPECT_EQ(Searched(t), free.back());
}
