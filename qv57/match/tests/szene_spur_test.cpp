// The goal scenes' track: entries and helpers, the shot simulation on tracks built here, the
// set-piece builders with golden tracks, and the scene store's clean-up.
#include "match/szene_spur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "host/files.h"
#include "match/szene3d.h"
#include "match/szene_kommentar.h"
#include "match/szene_schuss.h"
#include "match/szene_standard.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "test_paths.h"

namespace {

// Builds the goal scenes' tracks, tables with one entry for each actor and frame, and reads
// positions, poses and ball heights back to check the rules the builders keep. The first tests
// call single helpers on a zeroed track. The shot tests fill in a kick by hand, fix the random
// state and run the simulation, while the set-piece tests let the penalty, free-kick and corner
// builders make whole scenes and hold them against golden dumps. All of it goes through the global
// scene state, so the track must be allocated and the random state set before a run, and the track
// is released before the memory manager closes. The last test leaves the tracks and deletes scene
// files in a temporary folder.
class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(M_Init(4000000, 4000000, 0));
        Scene_State = Scene_State_Fields{};
        Scene_Camera_Presets = 0;
        // A fixed starting state makes the draws of each test repeatable; tests that depend on
        // certain draws set their own.
        Lcg_State = 4711;
        std::memset(Occupied_Positions, 0, sizeof Occupied_Positions);
        for (Comment_Cue& c : Comment_Cues) c = Comment_Cue{}, std::fill(std::begin(c.slots), std::end(c.slots), -1);
    }
    void TearDown() override {
        // The track goes back before M_Exit ends the memory manager.
        Track_Release();
        M_Exit();
    }
    /// A zeroed track of F frames.
    static void track(int32_t F) {
        // An ASSERT in a helper leaves only the helper, so the test that called it would run on.
        ASSERT_TRUE(Track_Allocate(F));
        std::memset(Scene_State.track, 0, size_t(F) * Scene_Frame_Bytes);
    }
    // Entries are stored actor by actor: with 10 frames, actor 3 at frame 2 is entry 32. Frame 10
    // of actor 3 would be entry 40, which is already frame 0 of actor 4.
    static const Track_Entry& at(int a, int f) { return Scene_State.track[a * Scene_State.frames + f]; }
    // The ball has no pose, so its two bytes hold the height: phase the whole metres, pose the
    // 1/256 parts. 2.75 m is stored as 2 and 192, and (2 * 256 + 192) / 256 gives 2.75 again.
    static float height(int f) { return float(at(Scene_Ball, f).phase * 256 + at(Scene_Ball, f).pose) / 256.0f; }
    // The pose byte holds two values: the kind of movement in the low four bits and the direction
    // in the high four. 0x21 is kind 1 in direction 2.
    static int kind(int a, int f) { return at(a, f).pose & 15; }
    static int dir(int a, int f) { return at(a, f).pose >> 4; }
};

TEST_F(TrackTest, EntriesHoldMetresFromTheGoalLineAndTouchLineTimes256) {
    track(10);
    Track_Set(3, 2, 1.3f, -2.7f, 4, 0x21);
    // The offsets move the pitch's centre so that stored values start at the lines: (1.3 + 52.5) *
    // 256 = 13772.8, cut to 13772.
    EXPECT_EQ(at(3, 2).x, int16_t((1.3f + 52.5f) * 256.0f));
    EXPECT_EQ(at(3, 2).y, int16_t((-2.7f + 35.0f) * 256.0f));
    EXPECT_EQ(at(3, 2).phase, 4);
    EXPECT_EQ(at(3, 2).pose, 0x21);
    Track_Set_Ball(5, 0, 0, 2.75f);
    EXPECT_EQ(at(Scene_Ball, 5).phase, 2) << "whole metres";
    EXPECT_EQ(at(Scene_Ball, 5).pose, 192) << "1/256 parts";
    // x = -1.0 keeps the stored x and writes the rest.
    EXPECT_EQ(Track_Fill(3, 0, 4, -1.0f, 5.0f, 1, 7), 4);
    EXPECT_EQ(at(3, 2).x, int16_t((1.3f + 52.5f) * 256.0f));
    EXPECT_EQ(at(3, 2).y, int16_t(40.0f * 256.0f));
    EXPECT_EQ(at(3, 2).pose, 7);
}

TEST_F(TrackTest, LateFramesNeverLandInTheNextActor) {
    track(10);
    // The filling is cut at the end of the track and returns 10, the number of frames, however
    // many were asked for.
    EXPECT_EQ(Track_Fill(11, 8, 20, 1.0f, 1.0f, 3, 9), 10);
    // Without a range check this would land on entry 120, frame 0 of actor 12, and the call after
    // it on entry 119, the last frame of actor 11.
    Track_Set(11, 10, 2.0f, 2.0f, 3, 9);
    Track_Set(12, -1, 2.0f, 2.0f, 3, 9);
    EXPECT_EQ(at(12, 0).pose, 0);
    EXPECT_EQ(at(11, 9).pose, 9);
    EXPECT_EQ(at(11, 7).pose, 0);
}

TEST_F(TrackTest, DirectionIndexGivesEightDirections) {
    // Directions go in steps of 45 degrees: 0 points to -y, 2 to +x, 4 to +y and 6 to -x. Only the
    // signs and the ratio count, not the length, and no movement at all gives 0.
    struct Case {
        float dx, dy;
        int d;
    } cases[] = {{1, 0, 2}, {0, 1, 4}, {-1, 0, 6}, {0, -1, 0}, {0, 0, 0}, {1, 1, 3}, {-1, 1, 5}, {-1, -1, 7}, {1, -1, 1},
                 {-0.0f, 2, 4}, {-41, 0, 6}, {41, 0, 2}};
    for (const Case& c : cases) EXPECT_EQ(Direction_Index(c.dx, c.dy), c.d) << c.dx << "," << c.dy;
}

TEST_F(TrackTest, OccupiedPlacesCountMirroredAndFreeDrawsStopAfterThirty) {
    // Places are compared by their absolute coordinates, so (3, -4) also blocks (-3, 4). Half a
    // metre off on both axes is still too close, 0.8 m is enough, and an actor's own entry does
    // not block him.
    Occupy_Position(0, 3, -4);
    EXPECT_FALSE(Position_Is_Free(1, -3, 4));
    EXPECT_FALSE(Position_Is_Free(1, -3.5f, 4.5f));
    EXPECT_TRUE(Position_Is_Free(1, -3.8f, 4.8f));
    EXPECT_TRUE(Position_Is_Free(0, 3, -4));
    // A range of one point that is taken: 30 draws, false, the 30th draw kept.
    float x = 0, y = 0;
    const uint32_t before = Lcg_State;
    // Both widths are 0, so each try draws (3, 4) again, which the mirrored place of actor 0
    // blocks.
    EXPECT_FALSE(Random_Free_Position(1, 3, 0, 4, 0, &x, &y));
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    Lcg_State = before;
    // Thirty tries with one draw for x and one for y make 60. Drawing a different number would
    // shift the random draws that come after it.
    for (int i = 0; i < 60; ++i) Random_Lcg(0, 500);
    const uint32_t after60 = Lcg_State;
    Lcg_State = before;
    Random_Free_Position(1, 3, 0, 4, 0, &x, &y);
    EXPECT_EQ(Lcg_State, after60) << "two draws each time";
    EXPECT_TRUE(Random_Free_Position(1, 30, 5, 0, 10, &x, &y));
}

TEST_F(TrackTest, BoxEdgePlacesStayOutsideTheArc) {
    for (float s : {1.0f, -1.0f})
        for (int i = 0; i < 200; ++i) {
            float x = 0, y = 0;
            Random_Box_Edge_Position(0, s, &x, &y);
            EXPECT_LE(std::fabs(y), 16.0f);
            // Multiplying by s folds both ends of the pitch onto one, so the same limits serve for
            // either. The small addition allows for float rounding.
            EXPECT_LE(s * x, 35.45f + 1e-4f);
            EXPECT_GE(s * x, 34.65f - 9.2f);
            // Measured from the penalty spot, 52.5 - 11 = 41.5 m from the centre.
            const float dx = x - 41.5f * s;
            if (std::fabs(y) < 9.0f) {
                EXPECT_GE(std::sqrt(dx * dx + y * y), 9.09f) << x << "," << y;
            }
        }
}

TEST_F(TrackTest, FindScenePlayerFallsBackToTheFirstOutfieldSlot) {
    // Gives slot n the code 100 + n, so the codes 105 and 117 stand for slots 5 and 17.
    for (int s = 0; s < 22; ++s) Scene_Player_Table[s] = {100 + s, nullptr};
    Involved_Player_Codes[0] = 105;
    Involved_Player_Codes[1] = 117;
    EXPECT_EQ(Find_Scene_Player(0, 0), 5);
    EXPECT_EQ(Find_Scene_Player(1, 1), 17);
    // The first argument is the side, the second the index of the wanted code. Code 105 belongs to
    // the home side, so the away side falls back to 12, its first slot after the keeper in 11.
    EXPECT_EQ(Find_Scene_Player(1, 0), 12);
    EXPECT_EQ(Find_Scene_Player(0, 1), 1);
    // These tables are global and not reset by the fixture's tear-down; 4095 stands for nobody.
    for (auto& e : Scene_Player_Table) e = {};
    Involved_Player_Codes[0] = Involved_Player_Codes[1] = 4095;
}

TEST_F(TrackTest, BallLiftSpeedIsCappedAt25) {
    Schuss_Daten d;
    d.speed = 10.0f;
    d.remaining_dx = 400.0f;  // further than the ball rolls
    d.remaining_dy = 0.0f;
    // n counts until the speed is below 0 (101 frames); a = 30 at most then.
    const float vz = Ball_Lift_Speed(&d, 30.0f, 30.0f, 1.0f, 0.0f, 0.0f);
    const float g = 0.24525f * 101.0f;
    // The uncapped value would be 40 * 30 / 102 + 24.77, about 36.5, so the limit of 25 is what
    // comes out here.
    EXPECT_FLOAT_EQ(vz, std::fmin(25.0f, 40.0f * 30.0f / 102.0f + g));
    d.speed = 40.0f, d.remaining_dx = 200.0f, d.remaining_dy = 0.5f;
    for (int i = 0; i < 100; ++i) EXPECT_LE(Ball_Lift_Speed(&d, 50.0f, 80.0f, 0.99f, 0.01f, 0.0f), 25.0f);
    // A low aim gives at least 0.9 g.
    d.remaining_dx = 20.0f, d.remaining_dy = 0.0f;
    EXPECT_GT(Ball_Lift_Speed(&d, 0.0f, 0.0f, 1.0f, 0.0f, 3.0f), 0.0f);
}

TEST_F(TrackTest, RunToGoalMouthRunsStandsAndStops) {
    track(200);
    // The ball lies in the centre of the pitch, so that its nearness to the goal does not stop the
    // runner in the first cases.
    Track_Fill(Scene_Ball, 0, 200, 0.0f, 0.0f, 0, 0);
    // From 30 m he runs until 48.5 m, then stands facing his way.
    Run_To_Goal_Mouth(5, 10, 200, 30.0f, 10.0f, 1.0f);
    EXPECT_EQ(at(5, 9).pose, 0) << "frames before the start untouched";
    // Kind 1 is running and kind 0 standing; the direction is kept for the comparison with the
    // last frame.
    EXPECT_EQ(kind(5, 10), 1);
    const int d = dir(5, 10);
    EXPECT_EQ(kind(5, 199), 0);
    EXPECT_EQ(dir(5, 199), d);
    EXPECT_GE(Track_X(at(5, 199)), 48.5f);
    // Between 48.5 and 49.5 he stands from the first frame, facing his way (back out to 48.5).
    Run_To_Goal_Mouth(6, 0, 50, -49.0f, 0.0f, -1.0f);
    for (int f = 0; f < 50; ++f) {
        EXPECT_EQ(kind(6, f), 0);
        EXPECT_EQ(at(6, f).pose, at(6, 0).pose);
        EXPECT_NEAR(Track_X(at(6, f)), -49.0f, 0.01f);
    }
    // Directions 0 to 4 have no part towards -x, and -x is where his goal line lies.
    EXPECT_TRUE(dir(6, 0) <= 4) << "back towards +x, not on towards his goal line";
    // Beyond 49.5: pose 0.
    Run_To_Goal_Mouth(7, 0, 5, 50.0f, 0.0f, 1.0f);
    EXPECT_EQ(at(7, 0).pose, 0);
    // With the ball near the goal the runners stop sooner or later.
    Track_Fill(Scene_Ball, 0, 200, 51.0f, 0.0f, 0, 0);
    int stopped = 0;
    // Nine runners start from the middle with the ball at 51 m; each has to stop short of 48 m,
    // though not at the same place.
    for (int a = 1; a < 10; ++a) {
        Run_To_Goal_Mouth(a, 0, 200, 0.0f, 0.0f, 1.0f);
        stopped += Track_X(at(a, 199)) < 48.0f;
    }
    EXPECT_EQ(stopped, 9);
}

// ---- shot ----

Schuss_Daten shot_at(float s, float target_y, int goal) {
    Schuss_Daten d;
    d.kick_frame = 40;
    // Multiplying by s mirrors the shot to the other end. target_y is taken as given, so callers
    // that want it mirrored multiply it themselves.
    d.ball_x = 30.0f * s;
    d.ball_y = 0.0f;
    d.speed = 45.0f;
    d.target_x = 51.5f * s;
    d.target_y = target_y;
    // Slot 20 is the away counterpart of slot 9, eleven places on.
    d.kicker = s > 0 ? 9 : 20;
    d.animate_kicker = 1;
    d.goal = uint8_t(goal);
    d.s = int8_t(s);
    d.frames = 400;
    d.keeper_on_line = 1;
    d.keeper_reacts = 1;
    return d;
}

class ShotTest : public TrackTest {
protected:
    // Zeroes the track, sets the scene's goal flag and seeds right before the simulation, so
    // nothing in between uses up a draw. The flag is also in the shot data, and callers pass the
    // same value in both.
    int32_t shoot(Schuss_Daten& d, int goal, uint32_t seed = 4711) {
        track(d.frames);
        Scene_State.goal = goal;
        Lcg_State = seed;
        return Schuss_Simulieren(&d);
    }
    /// A seed whose first draw R of the shot lies in [lo, hi].
    static uint32_t seed_for(int lo, int hi) {
        // Tries seeds upwards until the first draw falls into the range. This changes the random
        // state, which does no harm because shoot() sets it again from the seed returned.
        for (uint32_t s = 1;; ++s) {
            Lcg_State = s;
            const int r = Random_Lcg(0, 500);
            if (r >= lo && r <= hi) return s;
        }
    }
};

TEST_F(ShotTest, TheKeeperActionFollowsTheTable) {
    // Without a goal, a first draw above 400 sends the ball over the bar. Otherwise the distance
    // of the target from the goal's middle decides: 0.3 is caught, 1.2 parried, 2.5 dived for and
    // 6.0 goes wide.
    struct Case {
        const char* name;
        float target_y;
        int goal, r_lo, r_hi;
        int keeper_kind;  // the kind the defending keeper shows somewhere, -1 none beyond standing
        int near_miss;
    } cases[] = {
        {"over the bar", 1.0f, 0, 401, 500, -1, 1},
        {"catch", 0.3f, 0, 0, 400, 9, 0},
        {"parry", 1.2f, 0, 0, 400, 10, 0},
        {"dive", 2.5f, 0, 0, 400, 12, 0},
        {"wide", 6.0f, 0, 0, 400, -1, 1},
        {"goal", 2.5f, 1, 0, 500, 11, 0},
    };
    for (const Case& c : cases) {
        for (float s : {1.0f, -1.0f}) {
            Schuss_Daten d = shot_at(s, c.target_y * s, c.goal);
            shoot(d, c.goal, seed_for(c.r_lo, c.r_hi));
            // The defending keeper is the away one, slot 11, when the shot goes towards +x, and
            // the home one, slot 0, when it goes the other way.
            const int K = s > 0 ? 11 : 0;
            bool shown[13] = {};
            for (int f = 0; f < 400; ++f) shown[kind(K, f)] = true;
            if (c.keeper_kind >= 0) {
                EXPECT_TRUE(shown[c.keeper_kind] || shown[c.keeper_kind == 11 ? 12 : 11]) << c.name;
            } else {
                // Kinds 9 to 12 are the keeper's actions, so none of them may appear when he has
                // nothing to reach.
                for (int k = 9; k <= 12; ++k) EXPECT_FALSE(shown[k]) << c.name << " kind " << k;
            }
            EXPECT_EQ(Scene_State.near_miss, c.near_miss) << c.name << " s " << s;
        }
    }
    // Over the bar: the ball passes the goal line higher than the bar.
    Schuss_Daten d = shot_at(1.0f, 1.0f, 0);
    shoot(d, 0, seed_for(401, 500));
    EXPECT_GE(height(d.reach_frame), 2.4f);
    // Without a keeper reaction a wide ball leaves him on his line.
    d = shot_at(1.0f, 5.0f, 0);
    d.keeper_reacts = 0;
    shoot(d, 0, seed_for(0, 400));
    // With the reaction switched off he stands through the whole track, and the wide ball still
    // counts as a near miss.
    for (int f = 0; f < 400; ++f) EXPECT_EQ(kind(11, f), 0);
    EXPECT_EQ(Scene_State.near_miss, 1);
}

TEST_F(ShotTest, AStraightShotFliesAndTheBallFallsAndBounces) {
    Schuss_Daten d = shot_at(1.0f, 0.0f, 1);
    d.ball_y = 0.0f;  // aim straight along x
    const int32_t end = shoot(d, 1);
    EXPECT_GT(d.reach_frame, 40);
    EXPECT_GT(Track_X(at(Scene_Ball, d.reach_frame)), 50.0f);
    EXPECT_GT(end, d.reach_frame);
    // A lob that comes down from 10 m on open grass: gravity, bounce -0.3, stop below 0.5.
    track(400);
    Schuss_Daten l = shot_at(1.0f, 0.0f, 0);
    l.ball_x = -50.0f, l.target_x = 50.0f, l.speed = 3.0f, l.ball_height = 10.0f, l.keeper_reacts = 0;
    Scene_State.goal = 0;
    Schuss_Simulieren(&l);
    EXPECT_NEAR(height(41), 10.0f + (Ball_Lift_Speed(&l, 0, 0, 1, 0, 0) * 0 + 0.0f), 3.0f);
    int bounces = 0;
    // A bounce is counted when the ball rises from a frame in which it was less than 5 cm above
    // the grass.
    for (int f = 42; f < 400; ++f) bounces += height(f) > height(f - 1) && height(f - 1) < 0.05f;
    EXPECT_GE(bounces, 1);
    EXPECT_EQ(height(399), 0.0f);
}

TEST_F(ShotTest, GravityPullsBounceLosesAndTheBallComesToRest) {
    // A ball kicked along the open pitch: each frame vz falls by 0.4905, so the height's second
    // difference is -0.4905 / 40; a bounce keeps 0.3 of the speed, so the next hop is 0.09 as high.
    Schuss_Daten l = shot_at(1.0f, 0.0f, 0);
    // Runs along y = 20 from one end towards the other, well away from the goal mouth, so that
    // neither net nor keeper changes the flight.
    l.ball_x = -50.0f, l.ball_y = 20.0f, l.target_x = 50.0f, l.target_y = 20.0f, l.speed = 20.0f;
    l.keeper_reacts = 0;
    shoot(l, 0);
    float sum = 0;
    int n = 0, f = 41;
    // The second difference cancels the steady part of the speed and leaves gravity alone. The
    // loop ends before the first touch-down because a bounce would spoil the sum, and averaging
    // evens out heights stored in 1/256 m.
    for (; f + 2 < 400 && height(f + 2) > 0.0f; ++f) sum += height(f + 2) - 2 * height(f + 1) + height(f), ++n;
    ASSERT_GT(n, 10);
    EXPECT_NEAR(sum / float(n), -0.4905f / 40.0f, 0.002f);
    float apex[2] = {}, *a = apex;
    bool up = false;
    // Follows the hops one by one: the greatest height is kept until the ball is back at 0, then
    // the next hop begins. The "up" mark keeps zeros before a rise from counting as a hop.
    for (int g = 40; g < 400 && a < apex + 2; ++g) {
        if (height(g) > *a) *a = height(g), up = true;
        else if (up && height(g) == 0.0f) ++a, up = false;
    }
    // The first hop must be clearly higher than a metre's worth of noise, since the second is only
    // about a tenth of it and heights are rounded to 1/256 m.
    ASSERT_GT(apex[0], 1.0f);
    EXPECT_NEAR(apex[1] / apex[0], 0.09f, 0.03f);
    EXPECT_EQ(height(399), 0.0f);
}

TEST_F(ShotTest, ALowPassIsPlayedOnWithTheFootAndTheEndFrameFollowsTheBall) {
    Schuss_Daten d = shot_at(1.0f, -2.5f, 0);
    // A ball played from the corner to a receiver 40 m out; with pass_high at 0 he takes it with
    // the foot, kind 2, and not with the head.
    d.ball_x = 52.2f, d.ball_y = -34.8f, d.receiver = 7, d.receiver_x = 40.0f, d.receiver_y = -3.0f, d.pass_high = 0;
    const int32_t end = shoot(d, 0);
    int foot = 0;
    for (int f = 0; f < 400; ++f) foot += kind(7, f) == 2;
    EXPECT_EQ(foot, 8) << "8 frames of the kick";
    // The ball does not move after the end frame - 1; the scene ends no earlier than kick + 22.
    EXPECT_GE(end, 40 + 22);
    // Each frame from the one before the end on is compared with the last, so a ball that still
    // crept along would be found.
    for (int f = end - 1; f < 400; ++f) {
        EXPECT_EQ(at(Scene_Ball, f).x, at(Scene_Ball, 399).x) << f;
        EXPECT_EQ(at(Scene_Ball, f).y, at(Scene_Ball, 399).y) << f;
    }
}

TEST_F(ShotTest, BallsOutsideThePitchStopWithTheOutFrame) {
    for (float s : {1.0f, -1.0f}) {
        // Beyond the end: 58.8 m on the attacked end.
        Schuss_Daten d = shot_at(s, 20.0f, 0);
        // Aims 80 m out, far beyond the line at 52.5, so the ball has to be stopped by the limit
        // behind the goal line and not by running out of speed.
        d.ball_y = 10.0f, d.speed = 80.0f, d.keeper_reacts = 0, d.target_x = 80.0f * s, d.target_y = 10.0f;
        shoot(d, 0);
        // 99999 is the mark for a frame that never came.
        EXPECT_NE(Scene_State.out_frame, 99999);
        EXPECT_NEAR(Track_X(at(Scene_Ball, 399)), 58.8f * s, 0.01f);
        // Across the touch line: 44.3 m on that side.
        d = shot_at(s, 0, 0);
        // Starts on the centre spot and aims almost straight across, so the touch line at 35 m is
        // crossed first; the ball comes to rest 9.3 m beyond it.
        d.ball_x = 0, d.target_x = 0.5f * s, d.target_y = 80.0f * s, d.speed = 80.0f, d.keeper_reacts = 0;
        shoot(d, 0);
        EXPECT_NEAR(Track_Y(at(Scene_Ball, 399)), 44.3f * s, 0.01f);
        EXPECT_GE(Scene_State.out_frame, 40);
        EXPECT_LT(Scene_State.out_frame, 399);
    }
}

TEST_F(ShotTest, AGoalStaysInsideTheNetForBothSides) {
    for (float s : {1.0f, -1.0f})
        for (uint32_t seed = 1; seed < 40; ++seed)
            for (float ty : {0.0f, 2.8f, -3.4f}) {
                Schuss_Daten d = shot_at(s, ty, 1);
                shoot(d, 1, seed);
                for (int f = 0; f < 400; ++f) {
                    // Turned to the attacked end, so one set of limits holds for both directions.
                    const float x = s * Track_X(at(Scene_Ball, f)), h = height(f);
                    if (x > 52.5f + 0.01f) {
                        EXPECT_LE(h, 2.3f + 0.01f) << seed << " frame " << f;
                        // The back of the net slopes: on the ground the ball may reach 55.0 m, at
                        // a height of 2.3 m only 55 - 0.6 * 2.3 = 53.62 m. The small extra allows
                        // for rounding in the stored entries.
                        EXPECT_LE(x, 55.0f - 0.6f * h + 0.02f) << seed << " frame " << f;
                        EXPECT_LE(std::fabs(Track_Y(at(Scene_Ball, f))), 3.6f) << "side netting";
                    }
                }
                EXPECT_NE(Scene_State.target_frame, 99999);
            }
}

TEST_F(ShotTest, TheRunUpIsThePassersAndTheCheeringEndsBeforeTheEnd) {
    // Pass: the kicker runs up and kicks at the kick frame; the receiver shows the header.
    Schuss_Daten d = shot_at(1.0f, 2.5f, 1);
    d.ball_x = 52.2f, d.ball_y = 34.8f, d.receiver = 7, d.receiver_x = 49.0f, d.receiver_y = 2.0f, d.pass_high = 1;
    // A later kick than usual leaves standing frames before the run-up, which begins at 60 - 40 =
    // 20.
    d.kick_frame = 60;
    shoot(d, 1);
    EXPECT_EQ(kind(9, 60), 2);
    EXPECT_EQ(at(9, 60).phase, 1) << "contact on the kick frame";
    EXPECT_EQ(kind(9, 19), 0) << "standing until kick frame - 40";
    EXPECT_EQ(kind(9, 20), 8);
    bool header = false;
    for (int f = 0; f < 400; ++f) header |= kind(7, f) == 4;
    EXPECT_TRUE(header);
    for (int f = 0; f < 400; ++f) EXPECT_NE(kind(7, f), 8) << "no run-up for the receiver";
    // A goal from a shot: the scorer cheers, never past F - 6, and the scene ends after it.
    int cheered = 0;
    // Not each goal need show the scorer cheering, so seeds are tried until one does. "cheered"
    // counts frames, which lets the length be checked after the loop.
    for (uint32_t seed = 1; seed < 30 && !cheered; ++seed) {
        Schuss_Daten g = shot_at(1.0f, 2.5f, 1);
        g.celebration_x = -20.0f, g.celebration_y = 20.0f;
        const int32_t end = shoot(g, 1, seed);
        for (int f = 0; f < 400; ++f)
            if (kind(9, f) == 6) {
                ++cheered;
                EXPECT_LT(f, end);
            }
        if (cheered) {
            EXPECT_EQ(kind(9, 399), 0);
            EXPECT_LE(end, 400);
            // The earliest end is the kick frame 40 plus 16 and 6 more, that is 62.
            EXPECT_GE(end, 40 + 16 + 6);
        }
    }
    EXPECT_GT(cheered, 90) << "90 cheering frames and 6 held";
    // A short track: the cheering is cut at F - 6.
    Schuss_Daten c = shot_at(1.0f, 2.5f, 1);
    c.frames = 120;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        // With 120 frames the cheering has to stop at 114, which leaves the last frames free.
        const int32_t end = shoot(c, 1, seed);
        EXPECT_LE(end, 120);
        // The simulation writes its results into the shot data, so the next seed needs a fresh
        // set, and the shorter track length has to be entered again.
        c = shot_at(1.0f, 2.5f, 1);
        c.frames = 120;
    }
}

// ---- set pieces ----

uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Mixes in one byte at a time, xor first and then the multiplication, so order matters. The
    // starting value is a parameter so that a second block can carry on from the first one's
    // result.
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t spur_track_hash() {
    // Takes in the whole track, also the frames that the text dump leaves out, and then adds
    // single fields of the scene that are not part of the track.
    uint64_t h = fnv(Scene_State.track, size_t(Scene_State.frames) * Scene_Frame_Bytes);
    const int32_t fields[] = {Scene_State.last_frame,  Scene_State.near_miss,   Scene_State.out_frame,
                              Scene_State.target_frame, Scene_State.cue_frames[1], Scene_State.kicker_slot};
    return fnv(fields, sizeof fields, h);
}

std::string track_dump() {
    std::ostringstream o;
    const Scene_State_Fields& S = Scene_State;
    o << "last " << S.last_frame << " near_miss " << S.near_miss << " out " << S.out_frame << " target "
      << S.target_frame << " goal_line " << S.goal_line_frame << " cues " << S.cue_count << " " << S.cue_frames[0]
      << " " << S.cue_frames[1] << " kicker " << int(S.kicker_slot) << " second " << int(S.second_slot) << "\n";
    for (const Scene_Camera& c : S.cameras) {
        char line[160];
        // Two decimals keep the text steady against differences in the last float digits.
        std::snprintf(line, sizeof line, "camera %.2f %.2f %.2f -> %.2f %.2f %.2f %d\n", c.position[0], c.position[1],
                      c.position[2], c.look_at[0], c.look_at[1], c.look_at[2], c.flag);
        o << line;
    }
    // Every fifth frame: per actor x y pose phase.
    for (int f = 0; f < S.frames; f += 5) {
        o << f << ":";
        for (int a = 0; a < Scene_Actors; ++a) {
            const Track_Entry& e = S.track[a * S.frames + f];
            char item[40];
            // Writes the stored whole numbers, not metres, so the comparison does not depend on
            // rounding when printing.
            std::snprintf(item, sizeof item, " %d,%d,%d,%d", e.x, e.y, e.pose, e.phase);
            o << item;
        }
        o << "\n";
    }
    return o.str();
}

class SetPieceTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Code 1000 + n stands for slot n, so 1007 is slot 7 at home and 1015 is slot 15, an away
        // player.
        for (int s = 0; s < 22; ++s) Scene_Player_Table[s] = {1000 + s, nullptr};
        Involved_Player_Codes[0] = 1007;  // A: home 7 or nobody away
        Involved_Player_Codes[1] = 1015;  // B: away 15
        Involved_Player_Codes[2] = 4095;
    }
    void TearDown() override {
        for (auto& e : Scene_Player_Table) e = {};
        Involved_Player_Codes[0] = Involved_Player_Codes[1] = Involved_Player_Codes[2] = 4095;
        TrackTest::TearDown();
    }
};

TEST_F(SetPieceTest, CommonFieldsAndTheCues) {
    Lcg_State = 99;
    Szene_Elfmeter(1, 1, 7, 4095);
    EXPECT_EQ(Scene_State.frames, 400);
    EXPECT_FLOAT_EQ(Scene_State.rate, 2.0f);
    EXPECT_EQ(Scene_State.scene_marker, 1);
    EXPECT_EQ(Scene_State.goal, 1);
    EXPECT_EQ(Scene_State.goal_copy, 1);
    EXPECT_EQ(Scene_State.home_attacks, 1);
    EXPECT_EQ(Scene_State.kicker_slot, 7);
    // 255 in the slot field means there is no second player; the penalty was asked for with 4095,
    // nobody, in his place.
    EXPECT_EQ(Scene_State.second_slot, 255);
    EXPECT_EQ(Scene_State.current_frame, 0);
    EXPECT_EQ(Scene_Camera_Presets, 1);
    for (uint8_t p : Scene_State.present) EXPECT_EQ(p, 1);
    EXPECT_EQ(Scene_State.cue_count, 2);
    EXPECT_EQ(Scene_State.cue_frames[0], 1);
    // The second cue comes 40 frames after the kick, so the kick itself falls on frame 40 or 41.
    EXPECT_GE(Scene_State.cue_frames[1], 80);
    EXPECT_LE(Scene_State.cue_frames[1], 81);
    EXPECT_EQ(kind(7, Scene_State.cue_frames[1] - 40), 2) << "kick frame + 40";
    // The attacking keeper stands at his own goal facing the field.
    EXPECT_NEAR(Track_X(at(0, 0)), -52.0f, 0.01f);
    // Direction 2 is +x, away from his goal at -52 and towards the ball.
    EXPECT_EQ(dir(0, 200), 2);
    // The cameras: penalty presets.
    EXPECT_FLOAT_EQ(Scene_State.cameras[3].position[0], 65.0f);
    EXPECT_FLOAT_EQ(Scene_State.cameras[3].look_at[2], -2.0f);
    EXPECT_EQ(Scene_State.cameras[0].flag, 0);
    // The ball lies on the spot until the kick.
    EXPECT_NEAR(Track_X(at(Scene_Ball, 10)), 41.5f, 0.01f);
}

TEST_F(SetPieceTest, TheWallGrowsWithTheDistance) {
    struct Case {
        // Up to 22 m the wall has five men, from 23 to 27 m four and from 28 m on three; the cases
        // lie on both sides of each step.
        int d, wall;
    } cases[] = {{20, 5}, {22, 5}, {23, 4}, {25, 4}, {27, 4}, {28, 3}, {35, 3}};
    for (const Case& c : cases)
        for (int side : {1, 0}) {
            Lcg_State = 5;
            Szene_Freistoss(c.d, 12, side, 0, 7, 4095);
            const float s = side ? 1.0f : -1.0f;
            // The wall: defenders 9 m from the ball towards the goal.
            const float bx = s * (52.5f - float(c.d)), by = 12 * 70.0f / 25.0f - 35.0f;
            int wall = 0;
            // Goes through the defending side's ten outfield slots, 12 to 21 when the home team
            // attacks and 1 to 10 otherwise, so a keeper never counts as part of the wall.
            for (int a = side ? 12 : 1, n = 0; n < 10; ++a, ++n) {
                const float dx = Track_X(at(a, 0)) - bx, dy = Track_Y(at(a, 0)) - by;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Counts by distance alone; the narrow band around 9 m takes in the rounding of
                // stored positions.
                wall += r > 8.95f && r < 9.15f;
            }
            EXPECT_EQ(wall, c.wall) << "distance " << c.d;
            EXPECT_EQ(Scene_State.scene_marker, 2);
        }
}

TEST_F(SetPieceTest, APenaltyByTheKeeperLeavesHimToTheRunUp) {
    // Names slot 0, the home keeper, as the taker. He would normally be placed at his own goal, so
    // that placing has to leave him out.
    Involved_Player_Codes[0] = 1000;
    Lcg_State = 3;
    Szene_Elfmeter(1, 0, 0, 4095);
    EXPECT_EQ(Scene_State.kicker_slot, 0);
    EXPECT_GT(Track_X(at(0, 20)), 30.0f) << "behind the ball, not at his goal";
    EXPECT_EQ(kind(0, Scene_State.cue_frames[1] - 40), 2);
}

TEST_F(SetPieceTest, ACornerWithoutASecondPlayerTakesTheFirstTwoAndSaysNothing) {
    for (int side : {1, 0}) {
        Lcg_State = 8;
        Szene_Ecke(side, 1, 1, 7, 4095, 4095);
        // Slots 0 and 11 are the keepers, so the first two outfield players are 1 and 2 at home
        // and 12 and 13 away.
        const int first = side ? 1 : 12;
        EXPECT_EQ(Scene_State.kicker_slot, first);
        EXPECT_EQ(Scene_State.second_slot, first + 1);
        // -1 instead of a number of cues means that this scene has no commentary.
        EXPECT_EQ(Scene_State.cue_count, -1);
        EXPECT_EQ(Scene_State.scene_marker, 3);
    }
    Lcg_State = 8;
    Szene_Ecke(1, 0, 1, 7, 15, 4095);
    EXPECT_EQ(Scene_State.kicker_slot, 1) << "B names an away player; home falls back to slot 1";
    EXPECT_EQ(Scene_State.cue_count, 2);
}

TEST_F(SetPieceTest, TheCameraPresetsOfEachSetPiece) {
    auto expect = [](int n, std::initializer_list<float> want, int flag, const char* what) {
        // Values come as x, height and y of the camera, then the same for the point it looks at.
        // The index counts from 0, the messages from 1.
        const Scene_Camera& c = Scene_State.cameras[n];
        const float got[6] = {c.position[0], c.position[1], c.position[2], c.look_at[0], c.look_at[1], c.look_at[2]};
        int i = 0;
        for (float w : want) {
            EXPECT_NEAR(got[i], w, 0.01f) << what << " camera " << n + 1 << " value " << i;
            ++i;
        }
        EXPECT_EQ(c.flag, flag) << what << " camera " << n + 1;
    };
    Lcg_State = 17;
    // A penalty for the away side: the x values are the mirror of the home ones, for example -65
    // for 65, while the last camera still looks at -2 on the y axis.
    Szene_Elfmeter(0, 1, 18, 4095);
    expect(0, {-22, 4, 5, -51.5f, 0, 0}, 0, "penalty");
    expect(1, {-30, 4, 20, -51.5f, 0, -3.5f}, 1, "penalty");
    expect(2, {-10, 8, -20, -51.5f, 0, 3.5f}, 1, "penalty");
    expect(3, {-65, 1.6f, 6, -35.5f, 0, -2}, 1, "penalty");
    EXPECT_EQ(Scene_State.home_attacks, 0);
    // Free kick 22.5 m out, 2.8 m left of the centre line's axis: ball (30, -2.8).
    Szene_Freistoss(22, 12, 1, 0, 7, 4095);
    // For distance 22 and row 12 this gives x = 52.5 - 22 = 30.5 and y = 33.6 - 35 = -1.4.
    const float bx = 30.5f, by = 12 * 70.0f / 25.0f - 35.0f;
    const float gx = 52.0f - bx, gy = -by, g = std::sqrt(gx * gx + gy * gy);
    // g is the direction from the ball to the goal's middle and p stands at right angles to it.
    // The first camera is 18 m behind the ball and 5 m along p, here at about (12.86, -7.56) and 4
    // m up.
    const float px = gy / g, py = -gx / g;
    expect(0, {bx - gx / g * 18 + px * 5, 4, by - gy / g * 18 + py * 5, 51.5f, 0, 0}, 0, "free kick");
    expect(1, {42.5f, 8, 35, bx, 0, by}, 1, "free kick");
    expect(2, {0, 16, -35, bx, 0, by}, 1, "free kick");
    expect(3, {70, 5, 3, bx, 0, by}, 1, "free kick");
    // Corner from flag side 0 for the home team: camera 1 along -p.
    Szene_Ecke(1, 0, 0, 7, 15, 4095);
    // The same construction from the corner, but 20 m back and 7 m to the other side, which is why
    // the signs of the sideways part are turned round.
    const float cx = 52.2f, cy = -34.8f, hx = 52.0f - cx, hy = -cy, h = std::sqrt(hx * hx + hy * hy);
    expect(0, {cx - hx / h * 20 - hy / h * 7, 4, cy - hy / h * 20 + hx / h * 7, 51.5f, 0, 0}, 0, "corner");
    expect(1, {20, 8, 20, 51.5f, 0, -18}, 1, "corner");
    expect(2, {-10, 20, 20, 51.5f, 0, 0}, 1, "corner");
    expect(3, {60, 2.4f, 4.5f, 51.5f, 0, -35}, 1, "corner");
}

TEST_F(SetPieceTest, EveryPlacedPlayerIsRegistered) {
    for (int kind = 1; kind <= 3; ++kind) {
        Lcg_State = 21;
        if (kind == 1) Szene_Elfmeter(1, 1, 7, 4095);
        else if (kind == 2) Szene_Freistoss(30, 5, 1, 1, 7, 4095);
        else Szene_Ecke(1, 0, 1, 7, 15, 4095);
        int registered = 0;
        for (int a = 1; a < 22; ++a) {
            // Leaves out the away keeper and the kicker; the home keeper in slot 0 is not in the
            // loop. Of the slots 1 to 21 that leaves 19.
            if (a == 11 || a == Scene_State.kicker_slot) continue;
            // Occupied places are held as absolute values, so the position has to be folded before
            // it is compared.
            const float x = std::fabs(Track_X(at(a, 0))), y = std::fabs(Track_Y(at(a, 0)));
            for (const auto& p : Occupied_Positions)
                if (std::fabs(p[0] - x) < 0.01f && std::fabs(p[1] - y) < 0.01f) {
                    ++registered;
                    // Stops at the first match, so that two equal entries do not count a player
                    // twice.
                    break;
                }
        }
        EXPECT_EQ(registered, 19) << "kind " << kind;
    }
}

TEST_F(SetPieceTest, GoldenTracks) {
    struct Case {
        const char* name;
        int kind, side, goal;
    } cases[] = {
        {"elfmeter_heim_tor", 1, 1, 1},  {"elfmeter_heim_vorbei", 1, 1, 0},  {"elfmeter_gast_tor", 1, 0, 1},
        {"elfmeter_gast_vorbei", 1, 0, 0}, {"freistoss_heim_tor", 2, 1, 1}, {"freistoss_heim_vorbei", 2, 1, 0},
        {"freistoss_gast_tor", 2, 0, 1}, {"freistoss_gast_vorbei", 2, 0, 0}, {"ecke_heim_tor", 3, 1, 1},
        {"ecke_heim_vorbei", 3, 1, 0},   {"ecke_gast_tor", 3, 0, 1},         {"ecke_gast_vorbei", 3, 0, 0},
    };
    // The dump's first line is the track's hash; the dump itself shows what changed.
    const std::string dir = std::string(PROJECT_SOURCE_PATH) + "/qv57/match/tests/golden/";
    for (const Case& c : cases) {
        uint64_t h[2];
        // Builds each scene twice from the same random state; a difference would mean that
        // something left over from the first run gets into the second.
        for (int run = 0; run < 2; ++run) {
            Lcg_State = 1234;
            if (c.kind == 1) Szene_Elfmeter(c.side, c.goal, 7, 4095);
            else if (c.kind == 2) Szene_Freistoss(24, 9, c.side, c.goal, 7, 4095);
            else Szene_Ecke(c.side, 1, c.goal, 7, 15, 4095);
            h[run] = spur_track_hash();
        }
        EXPECT_EQ(h[0], h[1]) << c.name << ": the same seed gives the same scene";
        const std::string path = dir + "szene_" + c.name + ".txt";
        char head[40];
        // The line is 22 characters long: "hash ", 16 hex digits and the line end. The comparison
        // below checks just this part first, so a changed hash is reported before the long dump.
        std::snprintf(head, sizeof head, "hash %016llx\n", static_cast<unsigned long long>(h[0]));
        const std::string dump = head + track_dump();
        std::ifstream in(path);
        if (!in || std::getenv("QV57_GOLDEN_UPDATE")) {
            std::filesystem::create_directories(dir);
            std::ofstream(path) << dump;
            // Writing a golden track counts as a failure, so a run that only recorded cannot pass
            // for one that compared. The other scenes are still worked through.
            ADD_FAILURE() << "golden track written: " << path;
            continue;
        }
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(golden.str().substr(0, 22), dump.substr(0, 22)) << c.name;
        EXPECT_EQ(golden.str(), dump) << c.name;
    }
}

// ---- the scene store ----

TEST(SceneStore, DeletesTheIndexFirstAndTheDataOnlyAfterIt) {
    // The random part of the name keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("qv57-store-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "torsch");
    // Maps the C: drive onto the temporary folder, so "C:\torsch" leads to the files made here.
    host::setInstallDir(dir.string());
    auto make = [&](const char* name) { std::ofstream(dir / "torsch" / name) << "x"; };
    auto has = [&](const char* name) { return std::filesystem::exists(dir / "torsch" / name); };
    const std::string folder = "C:\\torsch";
    make("TORSZENE.DAT");
    EXPECT_EQ(Delete_Scene_Store(folder.c_str()), -1);
    EXPECT_TRUE(has("TORSZENE.DAT")) << "without the index the data stays";
    // Removed by hand because the refused call left it; the next case needs the index alone.
    std::filesystem::remove(dir / "torsch" / "TORSZENE.DAT");
    make("TORSZENE.IDX");
    // With only the index there the answer is again -1, yet this time the index has been deleted:
    // -1 does not mean that nothing was changed.
    EXPECT_EQ(Delete_Scene_Store(folder.c_str()), -1);
    EXPECT_FALSE(has("TORSZENE.IDX"));
    make("TORSZENE.IDX");
    make("TORSZENE.DAT");
    EXPECT_EQ(Delete_Scene_Store(folder.c_str()), 0);
    EXPECT_FALSE(has("TORSZENE.IDX"));
    EXPECT_FALSE(has("TORSZENE.DAT"));
    std::filesystem::remove_all(dir);
}

}  // namespace
