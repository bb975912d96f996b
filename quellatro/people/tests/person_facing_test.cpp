// Facing and avoidance: the direction indexes of both kinds of set, turning, facing away from a
// tile, the animation of the front step; the side-steps round walkers and objects, the detour
// round a parked vehicle, and who runs the avoidance: the draw list of the map views, or the
// tick in a network game.
#include <gtest/gtest.h>

#include "movement/vehicle_kinds.h"
#include "person_fixture.h"

namespace {

// Pins down which direction index a person gets and how a check for obstacles rewrites his step
// queue. The facing tests call the facing methods and read back m_Anim and m_Anim2, while the
// avoidance tests give a person one walk step, trigger the check and inspect the steps that take
// its place. Both kinds depend on the fixture's uniform animations, whose number of facings sets
// the scale of the indexes.
class FacingTest : public PeopleTest {};

// With 8 facings +x is index 5 and -y is 3, and m_Anim2 holds the opposite direction: (5 + 4) mod
// 8 = 1. FaceTile turns the other way round, so a tile at +x gives 1 where FaceTowards gave 5.
TEST_F(FacingTest, FacingTowardsPositionsInEightAndSixteenDirections) {
    const CMapPos at = At(50, 50, 48, 48);
    CPerson p;
    p.m_Pos = at;
    p.SetAction(ACTION_STAND);
    p.FaceTowards(At(51, 50));
    EXPECT_EQ(p.m_Anim, 5);
    EXPECT_EQ(p.m_Anim2, 1);
    p.FaceTowards(At(50, 49));
    EXPECT_EQ(p.m_Anim, 3);
    p.FaceTile(At(51, 50));
    EXPECT_EQ(p.m_Anim, 1) << "the back to the tile at +x";

    // With 16 facings the same directions have doubled indexes: -x goes from 1 to 2. The opposite
    // is now 8 away, so for +y m_Anim2 is (14 + 8) mod 16 = 6.
    LoadPeopleAnimations(*m_City, 4, 4, 16);
    p.SetAction(ACTION_STAND);
    p.FaceTowards(At(50, 51));
    EXPECT_EQ(p.m_Anim, 14);
    EXPECT_EQ(p.m_Anim2, 6);
    p.FaceTowards(At(49, 50));
    EXPECT_EQ(p.m_Anim, 2);
}

// The two directions lie four steps apart either way round, so both turns are ties: from 0 the
// index rises to 1, from 4 it falls to 3. One call turns by a single step and returns 0; it
// returns 1 when the index already matches.
TEST_F(FacingTest, TurningGoesOneStepTheShortWay) {
    CPerson p;
    p.m_Pos = At(50, 50);
    p.SetAction(ACTION_STAND);
    const CMapPos northEast = At(51, 49);  // direction 4
    const CMapPos southWest = At(49, 51);  // direction 0
    p.m_Anim = 0;
    EXPECT_EQ(p.TurnTowards(northEast), 0);
    EXPECT_EQ(p.m_Anim, 1);
    EXPECT_EQ(p.m_Anim2, 5);
    p.m_Anim = 4;
    EXPECT_EQ(p.TurnTowards(southWest), 0);
    EXPECT_EQ(p.m_Anim, 3);
    p.m_Anim = 0;
    EXPECT_EQ(p.TurnTowards(southWest), 1) << "already facing it";
}

TEST_F(FacingTest, TheFrontStepSetsActionFacingAndTheGesturesCounters) {
    CPerson* p = Make(StreetOfPiece(0));
    // The last argument is the speed: 1 makes the walk step play ACTION_RUN, and dx 1 gives facing
    // 5.
    Walk(p, 1, 0, At(p->m_Pos.m_X + 3, p->m_Pos.m_Y), 1);
    p->UpdateAnimation();
    EXPECT_EQ(p->m_Variant, ACTION_RUN);
    EXPECT_EQ(p->m_Anim, 5);
    EXPECT_EQ(p->m_AnimEntry, ACTION_RUN);
    // The ranges are inclusive bounds for m_ByteA (duration) and m_ByteB (repeats); 0 to 0 demands
    // exactly zero. Variants 5 and 7 share action 5 but differ in duration, 8 to 15 against 16 to
    // 31.
    struct Case {
        uint8_t variant, action;
        int lowDuration, highDuration, lowRepeats, highRepeats;
    } cases[] = {{0, 28, 8, 15, 0, 0}, {1, 17, 8, 15, 0, 0}, {2, 33, 16, 31, 0, 0}, {3, 2, 8, 15, 8, 11},
                 {4, 36, 16, 31, 0, 0}, {5, 5, 8, 15, 4, 7}, {6, 4, 16, 31, 4, 11}, {7, 5, 16, 31, 4, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.variant));
        p->m_pTask->m_Steps.Clear();
        auto* g = new CAction(GOAL_GESTURE);
        g->m_Data.m_Gesture.m_Variant = c.variant;
        p->m_pTask->m_Steps.PushFront(g);
        p->UpdateAnimation();
        EXPECT_EQ(p->m_Variant, c.action);
        EXPECT_GE(g->m_Data.m_Gesture.m_ByteA, c.lowDuration);
        EXPECT_LE(g->m_Data.m_Gesture.m_ByteA, c.highDuration);
        EXPECT_GE(g->m_Data.m_Gesture.m_ByteB, c.lowRepeats);
        EXPECT_LE(g->m_Data.m_Gesture.m_ByteB, c.highRepeats);
        if (c.variant == 7) {
            EXPECT_EQ(p->m_AnimEntry, ACTION_STAND) << "the Stand animation";
        }
        if (c.variant == 3) {
            EXPECT_EQ(p->m_AnimRow, ROW_SEATED);
        }
    }
}

class AvoidanceTest : public PeopleTest {
protected:
    /// A walker on a street tile heading +y with room ahead, and the leg's end.
    CPerson* Walker(CMapPos& end) {
        // The leg ends two tiles on, far beyond the 32 sub-units below which no side-step is made,
        // so a test sees the avoidance itself and not a leg that is too short.
        const CMapPos at = StreetOfPiece(0);
        CPerson* p = Make(At(at.m_X, at.m_Y, at.m_SubX, 20));
        end = At(at.m_X, at.m_Y + 2, at.m_SubX, 20);
        Walk(p, 0, 1, end);
        return p;
    }
};

TEST_F(AvoidanceTest, AWalkerAtTheEdgeOfItsLaneStepsInwards) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    CMapPos pos = at;
    pos.m_SubX = 3;
    if (!At(pos.m_X, pos.m_Y, 9, pos.m_SubY).IsWalkable()) GTEST_SKIP() << "no walkable lane there";
    // The edge outweighs the side argument: even for -1 the answer is +1, towards the higher sub
    // X.
    for (int side : {0, -1, 1}) EXPECT_EQ(p->ChooseSideStep(pos, nullptr, 1, side), 1) << side;
}

TEST_F(AvoidanceTest, AHeadOnWalkerIsAvoidedByAnOutParallelAndBackLegEndingOnTheLegsEnd) {
    CMapPos end;
    CPerson* p = Walker(end);
    CPerson* other = Make(At(p->m_Pos.m_X, p->m_Pos.m_Y, p->m_Pos.m_SubX + 3, p->m_Pos.m_SubY + 20));
    Walk(other, 0, -1, At(p->m_Pos.m_X, p->m_Pos.m_Y - 2));
    p->CheckAvoidance();
    ASSERT_EQ(p->m_pTask->m_Steps.GetCount(), 3);
    CAction* out = p->FrontStep();
    CAction* parallel = out->m_pNext;
    CAction* back = parallel->m_pNext;
    // Either side is accepted, so s is read from the first leg; the last leg must undo it with -s
    // to bring the walker back to his line.
    const int s = out->m_Data.m_Walk.m_dx;
    EXPECT_EQ(out->m_Data.m_Walk.m_dy, 1);
    EXPECT_NE(s, 0);
    EXPECT_EQ(parallel->m_Data.m_Walk.m_dx, 0);
    EXPECT_EQ(back->m_Data.m_Walk.m_dx, -s);
    EXPECT_EQ(back->m_Data.m_Walk.m_EndPos, end);
}

TEST_F(AvoidanceTest, ALegEndingLessThan32AheadNeverSideSteps) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(At(at.m_X, at.m_Y, at.m_SubX, 20));
    // From sub Y 20 to 51 is 31 sub-units, one short of the limit, so the person standing in
    // between at 40 leaves the walk a single step.
    Walk(p, 0, 1, At(at.m_X, at.m_Y, at.m_SubX, 51));
    CPerson* other = Make(At(at.m_X, at.m_Y, at.m_SubX, 40));
    (void)other;
    p->CheckAvoidance();
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1);
}

TEST_F(AvoidanceTest, AParkedVehicleIsDetouredThirtySubUnitsToTheSide) {
    CMapPos end;
    CPerson* p = Walker(end);
    auto* car = new CCar;
    m_City->m_Cars.AddUnique(car);
    // The detour is measured from the car, not from the walker: with the walker at sub X 48 the
    // car is at 58, and 58 - 30 = 28 is the 20 to the side checked below.
    car->SetPosition(At(p->m_Pos.m_X, p->m_Pos.m_Y, p->m_Pos.m_SubX + 10, p->m_Pos.m_SubY + 20));
    car->m_DriveState = 0;
    p->CheckAvoidance();
    ASSERT_EQ(p->m_pTask->m_Steps.GetCount(), 4);
    CAction* aside = p->FrontStep();
    EXPECT_EQ(aside->m_Flags & 0x80, 0x80);
    EXPECT_EQ(aside->m_Data.m_Walk.m_dx, -1) << "away from the vehicle";
    EXPECT_EQ(aside->m_Data.m_Walk.m_EndPos.m_SubX, p->m_Pos.m_SubX - 20);
    EXPECT_EQ(aside->m_pNext->m_Data.m_Walk.m_EndPos.m_SubY, car->m_Pos.m_SubY + 30);
    EXPECT_EQ(aside->m_pNext->m_pNext->m_Data.m_Walk.m_EndPos.m_SubX, p->m_Pos.m_SubX);
    // Once detoured, a leg is not detoured again.
    const int count = p->m_pTask->m_Steps.GetCount();
    p->CheckAvoidance();
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), count);
    car->RemoveFromTile();
}

TEST_F(AvoidanceTest, TheDrawListChecksThePersonsItDrawsAndANetworkGameLeavesItToTheTick) {
    CMapPos end;
    CPerson* p = Walker(end);
    CPerson* other = Make(At(p->m_Pos.m_X, p->m_Pos.m_Y, p->m_Pos.m_SubX, p->m_Pos.m_SubY + 20));
    (void)other;
    // Drawing the tiles beside the walker's does not look at him.
    for (int x = p->m_Pos.m_X + 1; x <= p->m_Pos.m_X + 4; ++x)
        if (CMapTile* t = m_City->GetTile(x, p->m_Pos.m_Y)) m_City->CollectTileObjects(t, 0, 0, 0);
    // Collecting a tile is what triggers the check; the list it fills is emptied after each pass
    // so that nothing carries over.
    m_City->ClearDrawList();
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1) << "not drawn, not checked";
    // With the switch off nothing is checked.
    m_City->m_AvoidanceOn = 0;
    m_City->CollectTileObjects(m_City->GetTile(p->m_Pos.m_X, p->m_Pos.m_Y), 0, 0, 0);
    m_City->ClearDrawList();
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1);
    m_City->m_AvoidanceOn = 1;
    // The tick checks only in a network game, on the ticks where (counter + 4) is a multiple of 16.
    p->m_TickPhase = 12;
    // 12 + 4 = 16 fits the period, yet the leg stays whole: the phase alone is not enough without
    // m_NetworkTicks.
    p->Tick();
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1);
    m_City->m_NetworkTicks = 1;
    p->m_TickPhase = 11;
    p->Tick();  // counter 11: no check; the walk goes on
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1);
    // The phase is written anew before each of these ticks, so the result does not depend on how
    // Tick advances it.
    p->m_TickPhase = 12;
    p->Tick();
    EXPECT_GT(p->m_pTask->m_Steps.GetCount(), 1);
    m_City->m_NetworkTicks = 0;
    // The network tick has already rewritten the queue, so drawing needs a fresh single leg to
    // prove its own effect. The tile is looked up again below because the ticks may have moved the
    // walker.
    p->m_pTask->m_Steps.Clear();
    Walk(p, 0, 1, end);
    m_City->CollectTileObjects(m_City->GetTile(p->m_Pos.m_X, p->m_Pos.m_Y), 0, 0, 0);
    m_City->ClearDrawList();
    EXPECT_GT(p->m_pTask->m_Steps.GetCount(), 1) << "single player: drawing the walker rewrites the leg";
}

}  // namespace
