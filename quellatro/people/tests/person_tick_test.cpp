// The person tick: waits in both modes, walk legs that stop on their end, the pedestrian's
// wait for traffic, flight, fire, falls and death with the crowd round the body, the ride in a
// tram, closing in, waiting beside a target, gestures and the plain citizen's errands.
#include <gtest/gtest.h>

#include "datakit/quellatro/actions.h"
#include "datakit/quellatro/people_sprites.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "movement/tram.h"
#include "net/net_session.h"
#include "people/person_group.h"
#include "person_fixture.h"
#include "shell/tests/shell_fixture.h"

namespace {

class PersonTickTest : public PeopleTest {
protected:
    // The global report points at a member of this fixture, so casualties can be counted in
    // m_Report. TearDown clears the pointer before the member goes away.
    void SetUp() override {
        PeopleTest::SetUp();
        g_pLastWeekReport = &m_Report;
    }
    void TearDown() override {
        g_pLastWeekReport = nullptr;
        PeopleTest::TearDown();
    }
    CLastWeekReport m_Report;
};

TEST_F(PersonTickTest, AWaitOfMode0CountsDownAndOneOfMode1WaitsForItsWord) {
    CPerson* p = Make(StreetOfPiece(0));
    p->m_pTask->m_Steps.PushFrontWait(0, 10);
    int ticks = 0;
    // The cap of 100 turns a wait that never ends into a failed check instead of a test that
    // hangs. The other loops in this file are capped for the same reason.
    while (p->FrontStep() && ticks < 100) {
        p->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13) << "10 ticks down, then the wait ends when its animation comes round to frame 0";

    p->m_pTask->m_Steps.PushFrontWait(1, 0);
    for (int i = 0; i < 50; ++i) p->Tick();
    ASSERT_NE(p->FrontStep(), nullptr) << "mode 1 waits";
    // Setting the duration to 1 is the word that a wait of mode 1 needs: from then on it runs out
    // like the other kind, here within 4 ticks.
    p->FrontStep()->m_Data.m_Stop.m_nDuration = 1;
    for (int i = 0; i < 4 && p->FrontStep(); ++i) p->Tick();
    EXPECT_EQ(p->FrontStep(), nullptr);
}

TEST_F(PersonTickTest, AWalkLegStopsExactlyOnItsEnd) {
    const CMapPos start = StreetOfPiece(0);
    ASSERT_NE(start.m_X, -1);
    CPerson* p = Make(start);
    // 4 sub-units a frame: 7 is not a multiple, the last step would overshoot.
    CMapPos end = start;
    // The end is placed towards the middle of the tile, so the leg never leaves it. At 4 sub-units
    // a frame the first step covers 4 of the 7 and the second must be cut to 3.
    end.m_SubY = static_cast<int8_t>(start.m_SubY > 47 ? start.m_SubY - 7 : start.m_SubY + 7);
    const int dy = end.m_SubY > start.m_SubY ? 1 : -1;
    Walk(p, 0, dy, end);
    p->m_dwPersonFlags.m_bResumeWalk = 1;
    m_City->m_TickStep = 1;
    for (int i = 0; i < 10 && p->FrontStep(); ++i) {
        p->Tick();
        // The remaining distance, taken in the walking direction, must not turn negative. With dy
        // 1, an end at 37 and the person at 38, (37 - 38) * -1 is 1 and the check fails.
        EXPECT_LE((end.m_SubY - p->m_Pos.m_SubY) * -dy, 0) << "never past the end";
    }
    EXPECT_EQ(p->m_Pos, end);
    EXPECT_EQ(p->FrontStep(), nullptr);
}

// With the animations and the action table the game ships, a walker of any row covers a leg
// by the step lengths of its frames, and a runner covers it faster.
TEST_F(PersonTickTest, TheShippedAnimationsCarryWalkersAndRunnersOfEveryRow) {
    ShellTempFolder folder;
    ASSERT_TRUE(datakit::quellatro::writePeopleSprites(folder.path()));
    ASSERT_TRUE(datakit::quellatro::writeActions(folder.path(), datakit::quellatro::defaultActions()));
    ASSERT_EQ(m_City->m_SpriteBank.Load("graphics\\PeopleSprites.dat"), 1);
    ASSERT_EQ(m_City->m_Actions.Load("graphics\\actions.txt"), 1);
    m_City->m_TickStep = 1;
    const CMapPos start = StreetOfPiece(0);
    ASSERT_NE(start.m_X, -1);
    // 20 sub-units without leaving the quadrant: no pavement rule runs.
    const int half = start.m_SubX > 47 ? 48 : 0;
    CMapPos end = start;
    // The end stays in the same 48-unit half. From 70 the offset is 22, so the walk goes back to
    // 50; from 60 it is only 12, so the walk goes on to 80.
    end.m_SubX = static_cast<int8_t>(start.m_SubX - half >= 20 ? start.m_SubX - 20 : start.m_SubX + 20);
    const int dx = end.m_SubX > start.m_SubX ? 1 : -1;
    for (uint8_t row = 0; row < 13; ++row) {
        int ticksAt[2] = {0, 0};
        for (uint8_t speed = 0; speed < 2; ++speed) {
            SCOPED_TRACE(testing::Message() << "row " << int(row) << " speed " << int(speed));
            CPerson* p = Make(start);
            p->m_AnimRow = row;
            Walk(p, dx, 0, end, speed);
            // The row and the leg were set by hand, so the animation has to be brought in line
            // with them before the first tick.
            p->UpdateAnimation();
            int& ticks = ticksAt[speed];
            while (p->FrontStep() && ticks < 200) {
                p->Tick();
                ++ticks;
            }
            EXPECT_EQ(p->m_Pos, end);
            // 20 sub-units at 3 a tick take 7 ticks, the last one cut short. Comparing the two
            // speeds afterwards shows that running really takes fewer ticks in each row.
            EXPECT_LE(ticks, 7) << "at least 3 sub-units a tick";
        }
        EXPECT_LT(ticksAt[1], ticksAt[0]) << "row " << int(row);
    }
}

TEST_F(PersonTickTest, APedestrianSteppingOntoARoadWithTrafficWaits16TicksAndWalksOn) {
    // A tile of piece 0 whose west half is pavement and east half road; the lanes east of the
    // person carry a vehicle.
    const CMapPos start = StreetOfPiece(0, 40);
    ASSERT_NE(start.m_X, -1);
    CMapTile* tile = m_City->GetTile(start.m_X, start.m_Y);
    auto* street = static_cast<CStreetTile*>(tile);
    for (int q = 0; q < 4; ++q) m_City->m_QuadrantOpen[q] = q < 2 ? 1 : 0;  // piece 0: x half 0 pavement
    // At 44 a single step of 4 reaches 48, the first sub-unit of the road half, so the very first
    // tick has to decide about the traffic.
    CPerson* p = Make(At(start.m_X, start.m_Y, 44, 30));
    CAction* leg = Walk(p, 1, 0, At(start.m_X, start.m_Y, 60, 30));
    p->SetAction(ACTION_WALK);
    street->m_Word |= 1u << 12;  // a vehicle in a lane of the person's half
    p->Tick();
    // The stop is put in front of the leg, which stays in the queue behind it. That is why the
    // loop below can wait for the same leg pointer to come back to the front.
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_STOP);
    EXPECT_EQ(p->m_Pos.m_SubX, 44) << "held back at the kerb";
    EXPECT_EQ(p->m_dwPersonFlags.m_bResumeWalk, 1u);
    // The lane is emptied before the wait is over, otherwise the person could be held back again
    // at the next attempt to step out.
    street->m_Word &= ~(1u << 12);
    int waited = 0;
    while (p->FrontStep() != leg && waited < 40) {
        p->Tick();
        ++waited;
    }
    EXPECT_GE(waited, 16);
    p->Tick();
    EXPECT_EQ(p->m_Variant, ACTION_WALK) << "the walk animation is back";
    EXPECT_GT(p->m_Pos.m_SubX, 44);
}

TEST_F(PersonTickTest, TrafficIsCheckedOnTheTestedLanesUpToSevenTilesOrThePavement) {
    const CMapPos start = StreetOfPiece(0, 40);
    CPerson* p = Make(start);
    auto* own = static_cast<CStreetTile*>(m_City->GetTile(start.m_X, start.m_Y));
    const CMapPos far = At(start.m_X + 20, start.m_Y);
    EXPECT_EQ(p->CheckTraffic(4, start, far), 0) << "no such side";
    const int half = start.m_SubY > 47;
    // The half of the tile selects bits 8 to 15 or 16 to 23 of the word, and 0x111100 keeps the
    // lowest bit of each group of four. For the first half that leaves bits 8 and 12.
    own->m_Word |= (half ? 0xFF0000u : 0x00FF00u) & 0x111100u;
    EXPECT_EQ(p->CheckTraffic(1, start, far), 1);
    own->m_Word &= ~0xFFFF00u;
    EXPECT_EQ(p->CheckTraffic(1, start, far), 0);
}

TEST_F(PersonTickTest, AFleeingPersonRunsUntilMoreThan960AwayAndThenHearsEventsAgain) {
    const CMapPos start = StreetOfPiece(0);
    CPerson* p = Make(start);
    CPerson* scary = Make(start);
    // The event only queues the flight. The fleeing flag is set by the first tick, so the second
    // event below is turned away because a flight is already queued, and the third while the flag
    // is set.
    p->React(scary, 0);
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_FLEE);
    p->React(scary, 4);
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1) << "no second flight";
    p->Tick();
    EXPECT_EQ(p->m_dwPersonFlags.m_bFleeing, 1u);
    const CMapPos after = p->m_Pos;
    p->React(scary, 10);
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1) << "events are ignored while fleeing";
    EXPECT_NE(after, start);
    // Far away, the flight ends.
    scary->RemoveFromTile();
    // Eleven tiles of 96 are 1056 sub-units. Even if the places inside the two tiles differ by the
    // full 95 the distance is still 961, just over the limit of 960; ten tiles would not be
    // enough.
    scary->m_Pos.m_X = static_cast<int16_t>(p->m_Pos.m_X + 11);
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_FLEE);
    p->Tick();
    EXPECT_EQ(p->m_dwPersonFlags.m_bFleeing, 0u);
    EXPECT_EQ(p->FrontStep(), nullptr);
}

TEST_F(PersonTickTest, AFallEndsInTheDeathAnimationACasualtyAndACrowdRoundTheBody) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    // Only someone on the civilian list can be seen to leave it, which the check on m_Count below
    // needs.
    m_City->m_Civilians.AddUnique(p);
    p->Die();
    ASSERT_EQ(p->GetStatus(), kDying);
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_DIE);
    bool sawDeath = false;
    for (int i = 0; i < 20 && p->GetStatus() != kDead; ++i) {
        p->Tick();
        // The animation is looked at after each tick, since it can be over by the time the status
        // reads dead.
        sawDeath |= p->m_Variant == ACTION_DEATH;
    }
    EXPECT_TRUE(sawDeath);
    EXPECT_EQ(p->GetStatus(), kDead);
    ASSERT_EQ(m_Report.GetEntryCount(), 1);
    EXPECT_EQ(m_Report.GetHead()->m_Type, 6) << "a casualty";
    EXPECT_EQ(m_Report.GetHead()->m_pDetails->m_Spare[2], CLastWeekReport::kCauseGunfire);
    EXPECT_EQ(m_City->m_Civilians.m_Count, 0);
    // The body is queued for deletion and still lies on its tile, so others can react to it in the
    // meantime.
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(p)), 1);
    CMapTile* t = m_City->GetTile(p->m_Pos.m_X, p->m_Pos.m_Y);
    EXPECT_EQ(t->m_pOccupants, p) << "the body lies among the occupants";
    EXPECT_NE(t->GetMark() & 2, 0);
    // The death itself creates the group of kind 3 and enters it in the city's list, before anyone
    // else has come near.
    ASSERT_NE(p->m_pGroup, nullptr);
    EXPECT_EQ(p->m_pGroup->m_nKind, 3);
    EXPECT_EQ(ListContains(m_City->m_Groups, p->m_pGroup), 1);
    // A passer-by who steps onto a tile next to the body joins the crowd.
    CPerson* walker = Make(At(p->m_Pos.m_X, p->m_Pos.m_Y - 1, p->m_Pos.m_SubX, 94));
    Walk(walker, 0, 1, At(p->m_Pos.m_X, p->m_Pos.m_Y + 3));
    walker->m_dwPersonFlags.m_bResumeWalk = 1;
    for (int i = 0; i < 3 && !walker->m_pGroup; ++i) walker->Tick();
    EXPECT_EQ(walker->m_pGroup, p->m_pGroup);
    EXPECT_EQ(walker->m_dwPersonFlags.m_nGroupCooldown, 7u);
}

TEST_F(PersonTickTest, ABurningFallDiesWithoutTheDeathAnimationOrACasualty) {
    CPerson* p = Make(StreetOfPiece(0));
    p->SetOnFire();
    ASSERT_EQ(p->GetStatus(), kBurning);
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_FIRE);
    // Starting the count just under its limit spares the test the long burning phase.
    p->FrontStep()->m_Data.m_Fire.m_Count = 99;
    p->Tick();  // 99 + 1: the next tick passes 99
    EXPECT_EQ(p->m_AnimRow, ROW_BURNING);
    bool sawDeath = false;
    for (int i = 0; i < 20 && p->GetStatus() != kDead; ++i) {
        p->Tick();
        sawDeath |= p->m_Variant == ACTION_DEATH;
    }
    EXPECT_EQ(p->GetStatus(), kDead);
    // A burning person reaches the dead status by the same fall but skips the death animation, and
    // the week's report gets no entry.
    EXPECT_FALSE(sawDeath);
    EXPECT_EQ(m_Report.GetEntryCount(), 0);
}

TEST_F(PersonTickTest, ARiderGetsOutAtTheTramAndWalksOnToWhereTheLegEnded) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    auto* tram = new CTram;
    m_City->m_Trams.AddUnique(tram);
    // The tram stands halfway to the ride's destination, so the test can tell travelling with the
    // tram from arriving at the end of the leg.
    tram->m_Pos = At(at.m_X + 3, at.m_Y);
    auto* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = tram;
    ride->m_Data.m_Vehicle.m_Destination = At(at.m_X + 6, at.m_Y);
    ride->m_Data.m_Vehicle.m_Phase = 2;
    p->RemoveFromTile();  // got in: off the map's lists
    p->m_pTask->m_Steps.PushFront(ride);
    p->Tick();
    EXPECT_EQ(p->m_Pos, tram->m_Pos) << "travelling with the tram";
    // The stop is announced as an event without a source. The next tick puts the rider out at the
    // tram, makes the old destination the order's target and marks it as a run.
    p->React(nullptr, 6);  // the tram reached the stop
    p->Tick();
    EXPECT_EQ(p->m_Pos, tram->m_Pos);
    EXPECT_EQ(p->m_pTask->m_Order.m_TargetPos, At(at.m_X + 6, at.m_Y));
    EXPECT_NE(p->m_pTask->m_Order.m_Flags & ORDER_RUN, 0u);
    ASSERT_NE(p->FrontStep(), nullptr);
    EXPECT_NE(p->FrontStep()->m_Kind, GOAL_VEHICLE);
}

TEST_F(PersonTickTest, ClosingInEndsOnTheTargetAndAWaitNearFacesItUntilTheTimeIsUp) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    // The target stands 30 sub-units away on the same tile, on whichever side has room: from 60 at
    // 30, from 20 at 50. The expected facing, 3 or 7, depends on that side.
    CPerson* target = Make(At(at.m_X, at.m_Y, at.m_SubX, at.m_SubY > 47 ? at.m_SubY - 30 : at.m_SubY + 30));
    auto* go = new CAction(GOAL_MOVE_TO_TARGET);
    go->m_Data.m_MoveTo.m_pTarget = target;
    p->m_pTask->m_Steps.PushFront(go);
    for (int i = 0; i < 40 && p->FrontStep(); ++i) p->Tick();
    EXPECT_EQ(p->FrontStep(), nullptr);
    EXPECT_EQ(p->m_Pos, target->m_Pos);

    // Closing in ended on the target itself, where there is no direction to face, so the person is
    // first put back.
    p->SetPosition(at);
    p->m_pTask->m_Steps.PushFrontWaitFor(0, 5, target);
    p->Tick();
    EXPECT_EQ(p->m_Anim, target->m_Pos.m_SubY < at.m_SubY ? 3 : 7) << "facing the target";
    for (int i = 0; i < 10 && p->FrontStep(); ++i) p->Tick();
    EXPECT_EQ(p->FrontStep(), nullptr);
}

TEST_F(PersonTickTest, AnIdleSitDownIsOnlyDrawnInTheSeatedRow) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    for (uint32_t seed = 1; seed < 400; ++seed) {
        GameRandomSeed(seed);
        // The steps, the cooldown and the tick phase are reset for each seed so that one round's
        // gesture cannot hold back the next. Odd seeds use the normal row, even ones the seated
        // row.
        p->m_pTask->m_Steps.Clear();
        p->m_dwPersonFlags.m_bGestureCooldown = 0;
        p->m_TickPhase = 0;
        p->m_AnimRow = seed % 2 ? ROW_NORMAL : ROW_SEATED;
        p->StartIdleGesture();
        // The whole list is searched, because the gesture need not be the front step.
        for (CAction* a = p->FrontStep(); a; a = a->m_pNext)
            if (a->m_Kind == GOAL_GESTURE && a->m_Data.m_Gesture.m_Variant == 3) {
                EXPECT_EQ(seed % 2, 0u) << "variant 3 outside row 8, seed " << seed;
            }
    }
}

TEST_F(PersonTickTest, EveryGesturePlaysToItsEnd) {
    const CMapPos at = StreetOfPiece(0);
    for (uint8_t variant = 0; variant < 8; ++variant) {
        SCOPED_TRACE(int(variant));
        CPerson* p = Make(at);
        // Variant 3 belongs to the seated row only, as the test above shows, so it is played
        // there.
        p->m_AnimRow = variant == 3 ? ROW_SEATED : ROW_NORMAL;
        auto* g = new CAction(GOAL_GESTURE);
        g->m_Data.m_Gesture.m_Variant = variant;
        p->m_pTask->m_Steps.PushFront(g);
        p->UpdateAnimation();
        int ticks = 0;
        while (p->FrontStep() && ticks < 2000) {
            p->Tick();
            ++ticks;
        }
        EXPECT_EQ(p->FrontStep(), nullptr);
        EXPECT_EQ(p->m_dwPersonFlags.m_bGestureCooldown, 1u);
    }
}

TEST_F(PersonTickTest, ACitizenCyclesErrandWalkAndWaitAndStartsAWeekOnABuilding) {
    CPerson* p = Make(StreetOfPiece(0));
    p->m_Kind = 16;
    std::vector<int> stages;
    bool waited = false;
    for (int i = 0; i < 4000; ++i) {
        p->Tick();
        const int stage = p->m_pTask->m_Order.GetStage();
        // Only changes of stage are recorded, so a stage that lasts for hundreds of ticks takes
        // one entry.
        if (stages.empty() || stages.back() != stage) stages.push_back(stage);
        // The wait counts down in this same field, so durations under 14 are skipped as the
        // remains of a longer wait; what is left must not exceed 47.
        if (CAction* f = p->FrontStep(); f && f->m_Kind == GOAL_STOP && f->m_Data.m_Stop.m_nDuration >= 14) {
            EXPECT_LE(f->m_Data.m_Stop.m_nDuration, 47);
            waited = true;
        }
    }
    EXPECT_TRUE(waited);
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages[0], 1) << "an errand";
    EXPECT_EQ(stages[1], 2) << "then the wait";
    // The week's start: state 3 puts the citizen on a building.
    p->m_pTask->m_Steps.Clear();
    // Type 0 with stage 3 is the state that NewWeek leaves behind. One tick places the citizen on
    // a building and sets the stage to 0, ready for a new errand.
    p->m_pTask->m_Order.m_Type = 0;
    p->m_pTask->m_Order.SetStage(3);
    p->Tick();
    EXPECT_EQ(p->m_Pos.IsOnBuildingTile(), 1);
    EXPECT_EQ(p->m_pTask->m_Order.GetStage(), 0);
}

}  // namespace
