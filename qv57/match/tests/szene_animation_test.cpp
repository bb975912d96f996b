// The recorded goal scene: synthetic recordings written snapshot by snapshot and turned into
// tracks: end codes, repairs, segments and their timing, the ball's flights, kicks and cues, the
// closing shot, the turning and spacing passes, malformed recordings and golden tracks.
#include "match/szene_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "match/szene3d.h"
#include "match/szene_kommentar.h"
#include "match/szene_spur.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"

namespace {

/// One snapshot of a recording as the engine writes it: grid bytes, event bytes, two lines.
struct Snap {
    uint8_t x[23] = {}, y[23] = {}, e[9] = {};
    std::string line1, line2;
};

/// The players apart from each other and the ball at a home player's feet.
Snap spread() {
    Snap s;
    for (int i = 0; i < 11; ++i) {
        s.x[i] = uint8_t(6 + 2 * i), s.y[i] = uint8_t(2 + 2 * i);
        s.x[11 + i] = uint8_t(7 + 2 * i), s.y[11 + i] = uint8_t(3 + 2 * i);
    }
    s.x[0] = 3, s.y[0] = 12;
    s.x[11] = 40, s.y[11] = 12;
    s.x[22] = 20, s.y[22] = 12;
    return s;
}

/// The recording block: header, the snapshots at offset 708, the end mark and the end code.
std::vector<uint8_t> recording(const std::vector<Snap>& snaps, uint8_t end_code) {
    std::vector<uint8_t> b(708, 0);
    b[2] = 708 & 255, b[3] = 708 >> 8;
    for (const Snap& s : snaps) {
        uint8_t r[245] = {};
        std::memcpy(r, s.x, 23);
        std::memcpy(r + 23, s.y, 23);
        std::memcpy(r + 46, s.e, 9);
        std::memcpy(r + 85, s.line1.c_str(), std::min<size_t>(79, s.line1.size()));
        std::memcpy(r + 165, s.line2.c_str(), std::min<size_t>(79, s.line2.size()));
        b.insert(b.end(), r, r + 245);
    }
    for (uint8_t v : {uint8_t(255), uint8_t(254), uint8_t(255), end_code}) b.push_back(v);
    return b;
}

class AniLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(M_Init(8000000, 8000000, 0));
        Scene_State = Scene_State_Fields{};
        Lcg_State = 4711;
        for (Comment_Cue& c : Comment_Cues) c = Comment_Cue{}, std::fill(std::begin(c.slots), std::end(c.slots), -1);
    }
    void TearDown() override {
        Track_Release();
        AniLoad_Free();
        M_Exit();
    }
    int32_t load(const std::vector<Snap>& snaps, uint8_t end_code = 0) {
        m_rec = recording(snaps, end_code);
        return AniLoad(m_rec.data(), int32_t(m_rec.size()));
    }
    static const Track_Entry& at(int a, int f) { return Scene_State.track[a * Scene_State.frames + f]; }
    static float mx(int a, int f) { return at(a, f).x / 256.0f; }
    static float my(int a, int f) { return at(a, f).y / 256.0f; }
    static int kind(int a, int f) { return at(a, f).pose & 15; }
    static int dir(int a, int f) { return at(a, f).pose >> 4; }
    static const Track_Segment& seg(int a, int k) { return static_cast<Track_Segment*>(Scene_State.segments[a])[k]; }
    /// The first frame from `from` at which the player shows a kick.
    static int first_kick(int a, int from) {
        for (int f = from; f < Scene_State.frames; ++f)
            if (kind(a, f) == 2) return f;
        return -1;
    }
    std::vector<uint8_t> m_rec;
};

TEST_F(AniLoadTest, EndCodesSetTheGoalFlagAndTheEndMarker) {
    struct Case {
        uint8_t code;
        int32_t goal, end_marker;
    } cases[] = {{3, 1, 0}, {2, 0, 1}, {5, 0, 1}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        ASSERT_EQ(load({spread(), spread(), spread(), spread()}, c.code), 1);
        EXPECT_EQ(Scene_State.goal, c.goal);
        EXPECT_EQ(Scene_State.goal_copy, c.goal);
        EXPECT_EQ(Scene_State.end_marker, c.end_marker);
        EXPECT_FLOAT_EQ(Scene_State.rate, 1.8f);
        EXPECT_EQ(Scene_State.scene_marker, 0);
        EXPECT_EQ(Scene_State.current_frame, -1);
        EXPECT_EQ(Scene_State.near_miss != 0 || c.goal, true);
    }
}

TEST_F(AniLoadTest, APlayWithoutAClosingShotEndsWithItsSegmentsAndAShotAddsFiveMore) {
    ASSERT_EQ(load({spread(), spread(), spread(), spread()}), 1);
    EXPECT_EQ(Scene_State.frames, 120);
    EXPECT_EQ(Scene_State.last_frame, 120);
    EXPECT_EQ(Scene_State.out_frame, 99999);
    EXPECT_EQ(Scene_State.target_frame, 99999);
    EXPECT_EQ(Scene_State.goal_line_frame, -1);
    EXPECT_EQ(Scene_State.cue_count, 0);

    // A closing shot: the last snapshot's ball beyond 45 m with e2 = 1, the shooter named.
    std::vector<Snap> s = {spread(), spread(), spread(), spread()};
    s[3].e[0] = 10, s[3].e[2] = 1;  // home player 9 shoots
    s[3].x[22] = s[3].x[9];
    ASSERT_EQ(load(s), 1);
    EXPECT_EQ(Scene_State.frames, 40 * (3 + 5));
    EXPECT_GT(Scene_State.last_frame, 120);
    EXPECT_EQ(Scene_State.home_attacks, 1);
}

TEST_F(AniLoadTest, OpponentsOnOneSpotAreDrawnApartAndTheKeeperComesOffHisLine) {
    std::vector<Snap> s(5, spread());
    for (Snap& n : s) n.x[16] = n.x[5], n.y[16] = n.y[5];
    ASSERT_EQ(load(s), 1);
    // The home keeper stands left of the away keeper, so the home player goes to -x.
    EXPECT_NEAR(mx(16, 0) - mx(5, 0), 0.8f, 2.0f / 256);

    // A keeper on his line with the ball far away stands 6 m out towards it.
    s.assign(5, spread());
    for (Snap& n : s) n.x[0] = 1;
    ASSERT_EQ(load(s), 1);
    const float gx = mx(0, 0), gy = my(0, 0) - 35.0f;
    EXPECT_NEAR(std::sqrt(gx * gx + gy * gy), 6.0f, 0.02f);
    const float bx = 20 * 2.44186f, by = 12 * 2.8f - 35.0f;
    EXPECT_NEAR(gy / gx, by / bx, 0.01f);

    // With the ball near him he stays on the line.
    for (Snap& n : s) n.x[22] = 5, n.e[0] = 0;
    ASSERT_EQ(load(s), 1);
    EXPECT_NEAR(mx(0, 0), 2.44186f, 1.0f / 256);
}

TEST_F(AniLoadTest, TheBallFliesFromContactToContactAndThePasserKicksAsItLeaves) {
    // Contacts at snapshots 0 and 2 (named by the events of 1 and 3), passes between them.
    std::vector<Snap> s(5, spread());
    s[0].x[22] = s[0].x[5], s[0].y[22] = s[0].y[5];
    s[1].x[22] = 30, s[1].y[22] = 12;
    s[2].x[22] = s[2].x[8], s[2].y[22] = s[2].y[8];
    s[3].x[22] = 25, s[3].y[22] = 6;
    s[4].x[22] = 15, s[4].y[22] = 3;
    s[1].e[0] = 6, s[1].e[1] = 1;  // player 5 plays the ball on
    s[3].e[0] = 9, s[3].e[1] = 1;  // player 8 plays it on
    ASSERT_EQ(load(s), 1);
    ASSERT_EQ(Scene_State.segment_counts[22], 3);
    EXPECT_EQ(seg(22, 0).merged, 1);
    EXPECT_EQ(seg(22, 0).wait + seg(22, 0).move, 80);
    EXPECT_EQ(seg(22, 1).wait + seg(22, 1).move, 40);
    // The passer of the 80-frame segment kicks 39 frames after it starts, that of the 40-frame
    // one a frame before it leaves; each kick shows phases 0, 0, 1, 1, 1, 1.
    EXPECT_EQ(first_kick(5, 0), 39);
    EXPECT_EQ(first_kick(8, 40), 79);
    const int phases[] = {0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(at(8, 79 + i).phase, phases[i]);
    EXPECT_NE(kind(8, 85), 2);
    // The ball leaves its start point and covers frames/T of the vector before the next.
    EXPECT_NEAR(mx(22, 0), s[0].x[5] * 2.44186f, 1.0f / 256);
    EXPECT_NEAR(mx(22, 80), s[2].x[8] * 2.44186f, 1.0f / 256);
    // A cue 3 frames before each flight's end, none after F - 80.
    EXPECT_EQ(Scene_State.cue_count, 1);
    EXPECT_EQ(Scene_State.cue_frames[0], 77);
}

TEST_F(AniLoadTest, CuesStopAtTheTableAndAPassIsLiftedAndBounces) {
    std::vector<Snap> s(30, spread());
    for (int i = 0; i < 30; ++i) {
        const int p = 1 + i % 10;
        s[i].x[22] = s[i].x[p], s[i].y[22] = s[i].y[p];
        if (i > 0) s[i].e[0] = uint8_t(1 + (1 + (i - 1) % 10)), s[i].e[1] = 1;
    }
    ASSERT_EQ(load(s), 1);
    ASSERT_GT(Scene_State.cue_count, 0);
    EXPECT_LE(Scene_State.cue_count, 20);
    for (int i = 0; i < Scene_State.cue_count; ++i) {
        EXPECT_EQ(Scene_State.cue_frames[i], 40 * i + 37);
        EXPECT_LT(Scene_State.cue_frames[i], Scene_State.frames - 80);
    }
    // A pass rises and comes back to the grass.
    float top = 0;
    for (int f = 0; f < 40; ++f) top = std::max(top, float(at(22, f).phase * 256 + at(22, f).pose) / 256.0f);
    EXPECT_GT(top, 0.1f);
    auto h = [&](int f) { return at(22, f).phase * 256 + at(22, f).pose; };
    int bounces = 0;
    for (int f = 1; f < 39; ++f) bounces += h(f) < h(f - 1) && h(f + 1) > h(f) && h(f) < 40;
    EXPECT_GE(bounces, 1);
}

TEST_F(AniLoadTest, TheTurningPassAllowsOneStepEveryOtherFrame) {
    ASSERT_EQ(load({spread(), spread(), spread()}), 1);
    const int P = 80;
    for (int f = 0; f < P; ++f) Scene_State.track[4 * Scene_State.frames + f].pose = uint8_t(f < 10 ? 0 : 4 << 4);
    Track_Limit_Turns(P);
    for (int f = 1; f < P; ++f) {
        const int turn = (dir(4, f) - dir(4, f - 1) + 8) % 8;
        EXPECT_TRUE(turn == 0 || turn == 1 || turn == 7) << f;
    }
    // A turn that is too wide waits for the odd frames.
    const int turned[] = {0, 1, 1, 2, 2, 3, 4, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dir(4, 10 + i), turned[i]) << i;

    // The same on a whole recorded play: a runner who turns round.
    std::vector<Snap> s(4, spread());
    s[1].x[7] = uint8_t(s[0].x[7] + 3), s[2].x[7] = s[0].x[7];
    ASSERT_EQ(load(s), 1);
    for (int f = 1; f < 120; ++f) {
        const int turn = (dir(7, f) - dir(7, f - 1) + 8) % 8;
        EXPECT_TRUE(turn == 0 || turn == 1 || turn == 7) << f;
    }
}

TEST_F(AniLoadTest, CrossingPlayersArePushedApartAroundTheirClosestApproach) {
    ASSERT_EQ(load({spread(), spread(), spread()}), 1);
    const int P = 40;
    // Everyone far apart and standing; A runs along +x, B along -y, closest 0.2 m at frame 20.
    for (int a = 0; a < 22; ++a)
        for (int f = 0; f < P; ++f) Track_Set(a, f, -50.0f + 4.0f * a, -30.0f, 0, 0);
    float ax[P], ay[P], bx[P], by[P];
    for (int f = 0; f < P; ++f) {
        const float t = float(f - 20);
        Track_Set(3, f, 0.2f * t, 0.0f, 0, 1), Track_Set(14, f, -0.14142f, 0.14142f - 0.2f * t, 0, 1);
        ax[f] = mx(3, f), ay[f] = my(3, f), bx[f] = mx(14, f), by[f] = my(14, f);
    }
    Track_Spacing(P);
    auto moved = [&](int f) { return std::hypot(mx(3, f) - ax[f], my(3, f) - ay[f]); };
    auto moved_b = [&](int f) { return std::hypot(mx(14, f) - bx[f], my(14, f) - by[f]); };
    EXPECT_NEAR(moved(20), 0.1f, 0.01f);
    EXPECT_NEAR(moved_b(20), 0.1f, 0.01f);
    for (int f : {19, 21}) EXPECT_NEAR(moved(f), 0.05f, 0.01f) << f;
    for (int f : {18, 22}) EXPECT_LT(moved(f), 0.012f) << f;
    for (int f = 0; f < P; ++f)
        if (f < 18 || f > 22) {
            EXPECT_EQ(moved(f), 0.0f) << f;
        }
    // Apart, not together: the distance at the closest frame grew to 0.4 m.
    EXPECT_NEAR(std::hypot(mx(3, 20) - mx(14, 20), my(3, 20) - my(14, 20)), 0.4f, 0.02f);
}

TEST_F(AniLoadTest, MalformedRecordingsGiveNoScene) {
    std::vector<uint8_t> good = recording({spread(), spread(), spread()}, 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> rec;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> r = good;
    r[2] = 0xFF, r[3] = 0x7F;
    cases.push_back({"offset outside", r});
    r = good;
    r.resize(good.size() - 4);
    cases.push_back({"no end marker", r});
    r = good;
    r.resize(good.size() - 1);
    cases.push_back({"no end code", r});
    r = good;
    std::memset(r.data() + 708 + 245 + 85, 'x', 80);
    cases.push_back({"line without its end", r});
    r = good;
    std::memset(r.data() + 708 + 165, 'x', 80);
    cases.push_back({"second line without its end", r});
    cases.push_back({"one snapshot", recording({spread()}, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AniLoad(c.rec.data(), int32_t(c.rec.size())), 0);
        EXPECT_EQ(Scene_State.track, nullptr);
        EXPECT_EQ(Scene_State.snapshots, nullptr);
    }
    EXPECT_EQ(AniLoad(nullptr, 0), 0);
    EXPECT_EQ(AniLoad(good.data(), int32_t(good.size())), 1);
}

// FNV-1a over the track bytes and the fields the playback reads.
uint32_t track_hash() {
    uint32_t h = 2166136261u;
    auto mix = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
    };
    mix(Scene_State.track, size_t(Scene_State.frames) * Scene_Frame_Bytes);
    mix(&Scene_State.last_frame, sizeof Scene_State.last_frame);
    mix(Scene_State.cue_frames, sizeof(int32_t) * size_t(std::max(0, Scene_State.cue_count)));
    return h;
}

TEST_F(AniLoadTest, GoldenTracksRepeatFromTheSameSeed) {
    std::vector<Snap> s(6, spread());
    for (int i = 0; i < 6; ++i) {
        s[i].x[22] = uint8_t(20 + 3 * i), s[i].y[22] = uint8_t(12 - i);
        for (int p = 1; p < 22; ++p)
            if (p != 11) s[i].x[p] = uint8_t(s[i].x[p] + i);
    }
    s[1].e[0] = 6, s[1].e[1] = 1, s[1].e[8] = 8;
    s[3].e[0] = 8, s[3].e[1] = 9, s[3].e[5] = 15;
    s[5].e[0] = 10, s[5].e[2] = 1;
    s[5].x[22] = s[5].x[9], s[5].y[22] = s[5].y[9];
    struct Case {
        uint8_t code;
        uint32_t hash;
    } cases[] = {{0, 0x5956bb39u}, {3, 0x7df6e23bu}};
    for (const Case& c : cases) {
        Lcg_State = 1234;
        ASSERT_EQ(load(s, c.code), 1);
        const uint32_t first = track_hash();
        Lcg_State = 1234;
        ASSERT_EQ(load(s, c.code), 1);
        EXPECT_EQ(track_hash(), first);
        EXPECT_EQ(first, c.hash) << std::hex << first;
    }
}

}  // namespace
