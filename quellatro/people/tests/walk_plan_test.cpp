// Walk planning on a generated city: direct walks, walks out of and into buildings, the
// bridge over the river, the street walker and its limits, and the passes that reshape a plan;
// then walks on cities from the map builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/tests/map_build_fixture.h"
#include "people/action.h"
#include "shell/tests/session_pools.h"
#include "walk_city.h"

namespace {

// Checks how CActionQueue turns a start and a destination into walk legs and how its later passes
// reshape them. A leg stores its heading and its end but not its start, so the passes need the
// same start that the plan was made from. PlanWalk comes first, then SmoothWalk, StraightenLegs or
// RefineWalk. Steps copies the queue's links into a vector of borrowed pointers; since a pass may
// remove or add legs, the vector has to be taken anew after each one. ExpectChainFrom walks the
// legs to prove that they join up.
std::vector<CAction*> Steps(const CActionQueue& q) {
    std::vector<CAction*> out;
    for (CAction* a = q.m_pHead; a; a = a->m_pNext) out.push_back(a);
    return out;
}

// Builds one leg by hand for the passes, with its speed and transit setting left as the
// constructor made them. Here dx and dy are a heading of -1, 0 or 1 per axis, not a distance. The
// leg is allocated and handed straight to a queue.
CAction* Leg(int dx, int dy, const CMapPos& end, uint8_t flags = 0) {
    CAction* a = new CAction(GOAL_WALK);
    a->m_Data.m_Walk.m_dx = int8_t(dx);
    a->m_Data.m_Walk.m_dy = int8_t(dy);
    a->m_Data.m_Walk.m_EndPos = end;
    a->m_Flags = flags;
    return a;
}

// Reads the walk data without looking at the action's kind, so it is meant for GOAL_WALK actions;
// ExpectChainFrom checks the kind before calling it.
const CWalkGoal& W(const CAction* a) { return a->m_Data.m_Walk; }

/// Follows the legs from the start: each leg runs along its heading to its end.
void ExpectChainFrom(const CMapPos& start, const CActionQueue& q, const CMapPos& end) {
    // Stands for the walker, moving from one leg's end to the next. With an empty queue it never
    // moves, and the last check then demands that start and end are equal.
    CMapPos at = start;
    for (CAction* a : Steps(q)) {
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_EQ(a->m_Kind, GOAL_WALK);
        const CWalkGoal& w = W(a);
        const int dx = at.DeltaX(w.m_EndPos), dy = at.DeltaY(w.m_EndPos);
        if (w.m_dx == 0) {
            EXPECT_EQ(dx, 0) << "leg along y keeps its column";
        } else {
            // The product is negative only when the leg runs against its heading. Zero passes on
            // purpose, because a plan may contain a leg that ends where it begins.
            EXPECT_GE(dx * w.m_dx, 0) << "leg walks its heading";
        }
        if (w.m_dy == 0) {
            EXPECT_EQ(dy, 0) << "leg along x keeps its row";
        } else {
            EXPECT_GE(dy * w.m_dy, 0) << "leg walks its heading";
        }
        at = w.m_EndPos;
    }
    EXPECT_EQ(at, end);
}

using WalkPlanTest = WalkCityTest;

TEST_F(WalkPlanTest, OnOneTileTheWalkIsOneOrTwoDirectLegs) {
    struct Case {
        CMapPos from, to;
        int legs;
    };
    // One leg per axis that differs: both axes give two legs and one axis gives one. With nothing
    // to walk the plan is empty but still returns 1, so an empty queue is not a failure.
    const Case cases[] = {{At(10, 10, 20, 20), At(10, 10, 70, 30), 2},
                          {At(10, 10, 20, 20), At(10, 10, 70, 20), 1},
                          {At(10, 10, 20, 20), At(10, 10, 20, 90), 1},
                          {At(10, 10, 20, 20), At(10, 10, 20, 20), 0}};
    for (const Case& c : cases) {
        CActionQueue q;
        EXPECT_EQ(q.PlanWalk(c.from, c.to, 1, 1), 1);
        EXPECT_EQ(q.GetCount(), c.legs);
        for (CAction* a : Steps(q)) {
            EXPECT_EQ(a->m_Flags, 0);
            EXPECT_EQ(W(a).m_Speed, 1);
            EXPECT_EQ(W(a).m_bTransit, 0);
        }
        ExpectChainFrom(c.from, q, c.to);
    }
}

TEST_F(WalkPlanTest, DirectWalkTurnsOnceAndPicksItsFirstAxis) {
    // Default rule: along y first when |dy| <= |dx|.
    CActionQueue q;
    // Here dx is 10 and dy is 3, so y goes first and the turn is at (5, 12). In the second walk dx
    // is 2 and dy is 10, so x goes first and the turn is at (7, 9).
    q.PlanDirectWalk(At(5, 9), At(15, 12), 0, 1);
    auto legs = Steps(q);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(W(legs[0]).m_dx, 0);
    EXPECT_EQ(W(legs[0]).m_dy, 1);
    EXPECT_EQ(W(legs[0]).m_EndPos, At(5, 12));
    EXPECT_EQ(W(legs[1]).m_dx, 1);
    EXPECT_EQ(legs[0]->m_Flags, ACTION_EXACT);
    CActionQueue r;
    r.PlanDirectWalk(At(5, 9), At(7, 19), 0, 0);
    legs = Steps(r);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(W(legs[0]).m_dx, 1);
    EXPECT_EQ(W(legs[0]).m_EndPos, At(7, 9));
}

TEST_F(WalkPlanTest, FromBuildingToBuildingExactLegsLeadOutAndIn) {
    const CMapPos from = At(6, 6), to = At(11, 41);
    ASSERT_TRUE(from.IsOnBuildingTile());
    ASSERT_TRUE(to.IsOnBuildingTile());
    CActionQueue q;
    ASSERT_EQ(q.PlanWalk(from, to, 0, 0), 1);
    ExpectChainFrom(from, q, to);
    const auto legs = Steps(q);
    ASSERT_GE(legs.size(), 3u);
    // Counts the exact legs from both ends: out is the number leading out, and in is the index of
    // the first one leading in. If the whole plan were exact, out would pass in and the check for
    // street legs between them would fail.
    size_t out = 0;
    while (out < legs.size() && (legs[out]->m_Flags & ACTION_EXACT)) ++out;
    size_t in = legs.size();
    while (in > 0 && (legs[in - 1]->m_Flags & ACTION_EXACT)) --in;
    EXPECT_GE(out, 1u);
    EXPECT_LE(out, 2u);
    EXPECT_GE(legs.size() - in, 1u);
    EXPECT_LE(legs.size() - in, 2u);
    EXPECT_LT(out, in) << "street legs between the two doors";
    EXPECT_EQ(W(legs[out - 1]).m_EndPos.IsWalkable(), 1) << "out of the door onto the pavement";
    for (size_t i = out; i < in; ++i) EXPECT_EQ(legs[i]->m_Flags & ACTION_EXACT, 0);
}

TEST_F(WalkPlanTest, TheRiverIsCrossedOnTheFirstBridgeFromTheStartsColumn) {
    struct Case {
        CMapPos from, to;
        int bridgeX;
    };
    // Bridges stand in block columns 5, 13, 27 and 37.
    const Case cases[] = {{At(22, 60), At(22, 100), 25},     // east first: column 5, entered from the west
                          {At(72, 60), At(40, 100), 13 * 5 + 4},  // west first: column 13 from the east
                          {At(192, 60), At(197, 100), 37 * 5 + 4}};  // none east of 38: back to 37
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bridgeX);
        CMapPos bridge;
        ASSERT_EQ(FindFootBridge(c.from, c.to, bridge), 1);
        EXPECT_EQ(bridge.m_X, c.bridgeX);
        // The river's block row 16 covers tile rows 80 to 84, so the crossing point lies on its
        // middle row, 82.
        EXPECT_EQ(bridge.m_Y, streetmap::kRiverRow * 5 + 2);
        CActionQueue q;
        EXPECT_EQ(q.PlanWalk(c.from, c.to, 0, 0), 1);
        ExpectChainFrom(c.from, q, c.to);
        bool over = false;
        for (CAction* a : Steps(q))
            over |= W(a).m_EndPos.m_X == bridge.m_X && W(a).m_EndPos.m_Y == bridge.m_Y;
        EXPECT_TRUE(over) << "a leg ends on the crossing point";
    }
    // Retyping the crossing cells leaves the river without a foot bridge. The search then returns
    // 0, and PlanWalk has to pass that failure on for a destination on the other bank.
    for (int col : streetmap::kTramColumns) m_City->GetCell(col, streetmap::kRiverRow)->m_Type = 20;
    CMapPos none;
    EXPECT_EQ(FindFootBridge(At(22, 60), At(22, 100), none), 0);
    CActionQueue q;
    EXPECT_EQ(q.PlanWalk(At(22, 60), At(22, 100), 0, 0), 0);
}

TEST_F(WalkPlanTest, AStraightStreetOnTheSameRowAddsOnlyTheDirectWalk) {
    const CMapPos from = At(11, 9, 48, 24), to = At(33, 9, 48, 24);
    ASSERT_TRUE(from.IsWalkable());
    ASSERT_TRUE(to.IsWalkable());
    CActionQueue q;
    ASSERT_EQ(q.PlanWalk(from, to, 0, 0), 1);
    const auto legs = Steps(q);
    ASSERT_EQ(legs.size(), 2u);
    // The direct walk already arrives at the destination, so the street leg behind it covers no
    // distance. It stays in the raw plan with its heading of 1, and SmoothWalk takes it out.
    EXPECT_EQ(W(legs[0]).m_EndPos, to) << "the direct walk onto the street leg's end";
    EXPECT_EQ(W(legs[1]).m_EndPos, to);
    EXPECT_EQ(W(legs[1]).m_dx, 1);
    q.SmoothWalk(from);
    EXPECT_EQ(q.GetCount(), 1);
}

TEST_F(WalkPlanTest, TheStreetWalkerGivesUpAtItsLimits) {
    CActionQueue full;
    // With 301 actions already queued, the walker must refuse before it adds anything.
    for (int i = 0; i < 301; ++i) full.PushBack(new CAction(GOAL_STOP));
    EXPECT_EQ(full.PlanStreetWalk(At(10, 9), At(60, 49), 0, 0, 1), 0);
    EXPECT_EQ(full.GetCount(), 301);

    // A start in the middle of the river, with no street beside it: never reached.
    CActionQueue lost;
    EXPECT_EQ(lost.PlanStreetWalk(At(22, 82), At(22, 40), 0, 0, 1), 0);
    // A failed street walk may leave legs in the queue, so callers can't take an empty queue for
    // granted after a 0. Only their number is bounded.
    EXPECT_LE(lost.GetCount(), 302);
}

TEST_F(WalkPlanTest, TheWayOutOfTheBandAlwaysEnds) {
    // Start and destination inside the band in one column, and at the map's edge.
    for (const auto& [from, to] : {std::pair{At(22, 81), At(22, 83)}, std::pair{At(0, 81), At(1, 82)},
                                   std::pair{At(199, 82), At(199, 81)}}) {
        CActionQueue q;
        // The band is tile rows 80 to 84, and 0 and 199 are the map's outermost columns. A search
        // that kept stepping sideways there would never return, so coming back at all is part of
        // what is tested.
        EXPECT_EQ(q.PlanAroundBand(from, to, 0, 0, 1), 1);
    }
}

// ---- passes (no map needed beyond the fixture) ----

TEST_F(WalkPlanTest, CornersAreCutByEightSubUnits) {
    const CMapPos w = At(10, 10, 0, 48);
    CActionQueue q;
    q.PushBack(Leg(1, 0, At(12, 10, 48, 48)));
    q.PushBack(Leg(0, 1, At(12, 13, 48, 48)));
    q.SmoothWalk(w);
    auto legs = Steps(q);
    ASSERT_EQ(legs.size(), 3u);
    // The first leg stops 8 sub-units early, at 40 instead of 48. The diagonal then covers 8 on
    // both axes and ends at (48, 56), and the second leg continues from there to its old end.
    EXPECT_EQ(W(legs[0]).m_EndPos, At(12, 10, 40, 48));
    EXPECT_EQ(W(legs[1]).m_dx, 1);
    EXPECT_EQ(W(legs[1]).m_dy, 1);
    EXPECT_EQ(W(legs[1]).m_EndPos, At(12, 10, 48, 56));
    EXPECT_EQ(legs[1]->m_Flags & ACTION_SHAPED, ACTION_SHAPED);
    EXPECT_EQ(W(legs[2]).m_EndPos, At(12, 13, 48, 48));

    // A short second leg makes the corner one diagonal leg; the end carries into the tile.
    CActionQueue s;
    s.PushBack(Leg(-1, 0, At(12, 10, 2, 48)));
    // This leg is only 5 sub-units long, from 48 to 43, so the cut shrinks to 5. The first leg
    // stops at 2 + 5 = 7, the diagonal uses up the second leg entirely, and no third leg remains.
    s.PushBack(Leg(0, -1, At(12, 10, 2, 43)));
    s.SmoothWalk(At(14, 10, 2, 48));
    legs = Steps(s);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(W(legs[0]).m_EndPos, At(12, 10, 7, 48));
    EXPECT_EQ(W(legs[1]).m_dx, -1);
    EXPECT_EQ(W(legs[1]).m_dy, -1);
    EXPECT_EQ(legs[1]->m_Flags, ACTION_SHAPED);

    CActionQueue m;
    // Two legs with the same heading merge into one, and a leg without a heading disappears, which
    // leaves a single leg to (15, 10).
    m.PushBack(Leg(1, 0, At(12, 10)));
    m.PushBack(Leg(1, 0, At(15, 10)));
    m.PushBack(Leg(0, 0, At(15, 10)));
    m.SmoothWalk(At(10, 10));
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_EQ(W(m.Front()).m_EndPos, At(15, 10));
}

TEST_F(WalkPlanTest, StraighteningSquaresDiagonalsAndStopsAfterItsPasses) {
    CActionQueue q;
    // The diagonal from (10, 10) to (12, 12) becomes a leg along x that ends at (12, 10). Its two
    // rows fall to the leg along y behind it, so the count stays at two.
    q.PushBack(Leg(1, 1, At(12, 12)));
    q.PushBack(Leg(0, 1, At(12, 15)));
    q.StraightenLegs(At(10, 10));
    auto legs = Steps(q);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(W(legs[0]).m_dy, 0);
    EXPECT_EQ(W(legs[0]).m_EndPos, At(12, 10));

    // A diagonal leg behind a stop has no walk leg before it: it stays, and the passes end.
    CActionQueue stuck;
    stuck.PushBack(Leg(1, 0, At(12, 10)));
    stuck.PushBack(new CAction(GOAL_STOP));
    stuck.PushBack(Leg(1, 1, At(14, 12)));
    stuck.StraightenLegs(At(10, 10));
    EXPECT_EQ(W(stuck.m_pTail).m_dx, 1);
    EXPECT_EQ(W(stuck.m_pTail).m_dy, 1);
}

TEST_F(WalkPlanTest, RefiningALegSpreadsItOverTheLaneWithinItsTile) {
    for (int seed = 1; seed <= 40; ++seed) {
        GameRandomSeed(uint32_t(seed));
        // Refining moves the end by a random amount along the heading. The values near 0 and 95
        // are those where a shift could leave the tile, and many seeds give that a chance to
        // happen.
        for (int sub : {0, 5, 48, 90, 95}) {
            CAction leg(GOAL_WALK);
            leg.m_Data.m_Walk.m_dx = 1;
            leg.m_Data.m_Walk.m_EndPos = At(30, 9, int8_t(sub), 10);
            const CMapPos r = At(20, 9, 48, 60);
            ASSERT_EQ(leg.Refine(r), 1);
            const CWalkGoal& w = leg.m_Data.m_Walk;
            EXPECT_GE(w.m_EndPos.m_SubX, 0);
            EXPECT_LE(w.m_EndPos.m_SubX, 95);
            EXPECT_EQ(w.m_EndPos.m_X, 30);
            EXPECT_EQ(w.m_EndPos.m_Y, 9);
            EXPECT_EQ(w.m_EndPos.m_SubY, 60) << "put on the walker's row";
            EXPECT_EQ(w.m_dx, 1);
            EXPECT_EQ(w.m_dy, 0);
        }
    }
    CAction exact(GOAL_WALK);
    exact.m_Flags = ACTION_EXACT;
    exact.m_Data.m_Walk.m_EndPos = At(3, 3, 7, 7);
    // An exact leg is left alone even though the walker stands on another tile. The default
    // position in the last check is refused with 0 even for this leg.
    EXPECT_EQ(exact.Refine(At(1, 1)), 1);
    EXPECT_EQ(exact.m_Data.m_Walk.m_EndPos, At(3, 3, 7, 7));
    EXPECT_EQ(exact.Refine(CMapPos()), 0);
}

TEST_F(WalkPlanTest, RefineWalkKeepsThePlanLeadingToItsEnd) {
    const CMapPos from = At(11, 9, 48, 24), to = At(61, 49, 48, 24);
    CActionQueue q;
    ASSERT_EQ(q.PlanWalk(from, to, 0, 0), 1);
    EXPECT_EQ(q.RefineWalk(from), 1);
    ASSERT_GT(q.GetCount(), 0);
    // Only the tile is compared, because refining may move the end within it.
    EXPECT_EQ(W(q.m_pTail).m_EndPos.m_X, to.m_X);
    EXPECT_EQ(W(q.m_pTail).m_EndPos.m_Y, to.m_Y);
    CActionQueue empty;
    EXPECT_EQ(empty.ReplanFirstWalk(from), 1);
    EXPECT_EQ(empty.GetCount(), 0);
}

}  // namespace

// ---- walks on cities from the map builder ----

class BuiltCityWalkTest : public MapBuildTest {
protected:
    // Held as a member so that the pools last for the whole test, across all its city builds.
    SessionPools m_Pools;
};

// Between random buildings of built cities, on either side of the river or across it: every
// plan leads from door to door, and one across the river passes over a tram bridge.
TEST_F(BuiltCityWalkTest, WalksBetweenBuildingsOfABuiltCity) {
    for (uint32_t seed : {4242u, 77u, 900001u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(Build(seed), 1);
        DoorsEverywhere();
        // A city without a river has its bottom row above its top row; the crossing checks are
        // then left out.
        const bool river = C().m_RiverBottomRow >= C().m_RiverTopRow;
        int across = 0, planned = 0;
        for (int i = 0; i < 40; ++i) {
            CMapPos from, to;
            ASSERT_TRUE(from.PickRandomBuildingAway(nullptr));
            // The pick keeps to the reference's side of the river: every other walk draws
            // its destination anywhere until it lies across.
            if (i % 2 == 0) {
                ASSERT_TRUE(to.PickRandomBuildingAway(&from));
            } else {
                // The n == 0 test makes sure of one draw even without a river. After 200 draws the
                // destination may still be on the near side; that walk is then checked like the
                // others but not counted as a crossing.
                for (int n = 0; n < 200 && (n == 0 || (river && !from.IsAcrossRiver(to))); ++n)
                    ASSERT_TRUE(to.PickRandomBuildingAway(nullptr));
            }
            SCOPED_TRACE(std::to_string(from.m_X) + "," + std::to_string(from.m_Y) + " to " + std::to_string(to.m_X) +
                         "," + std::to_string(to.m_Y));
            CActionQueue q;
            // A failed plan is tolerated here, and the count after the loop limits how many may
            // fail: at least 30 of the 40 walks must succeed.
            if (q.PlanWalk(from, to, 0, 0) != 1) continue;  // a door that opens on no walkable street
            ++planned;
            ExpectChainFrom(from, q, to);
            if (from.IsAcrossRiver(to)) {
                ++across;
                bool bridged = false;
                for (CAction* a : Steps(q)) {
                    const CMapPos& e = W(a).m_EndPos;
                    // Five tiles make a block, so dividing a leg's end by 5 gives the cell it
                    // stands on.
                    bridged |= C().GetCell(e.m_X / 5, e.m_Y / 5)->m_Type == 37;
                }
                EXPECT_TRUE(bridged) << "a leg ends on a tram bridge";
            }
            // Smoothing changes the legs in place, so it has to come after the chain and bridge
            // checks on the raw plan. Unlike refining, it must keep the end exactly, down to the
            // sub-units.
            q.SmoothWalk(from);
            ASSERT_GT(q.GetCount(), 0);
            CAction* last = q.m_pHead;
            while (last->m_pNext) last = last->m_pNext;
            EXPECT_EQ(W(last).m_EndPos, to) << "the smoothed plan still ends at the door";
        }
        EXPECT_GE(planned, 30);
        if (river) {
            // Twenty of the 40 walks look for a destination across the river; half of them must
            // find one and be planned.
            EXPECT_GE(across, 10);
        }
    }
}
