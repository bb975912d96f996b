// The set-piece goal scenes: penalty, free kick and corner, composed on the spot with random
// but rule-abiding places for the 22 players, the kick described for the shot simulation and
// four camera presets.
#include "match/szene_standard.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "match/szene3d.h"
#include "match/szene_kommentar.h"
#include "match/szene_schuss.h"
#include "match/szene_spur.h"
#include "platform/system/common.h"

namespace {

constexpr int32_t kFrames = 400;
// A redraw "until free" gives up here; the places then overlap rather than hang the scene.
constexpr int32_t kMax_Redraws = 1000;

float R() {
    return static_cast<float>(Random_Lcg(0, 500));
}

float away_from_zero(float t, float by) {
    return t < 0.0f ? t - by : t + by;
}

struct Runner {
    int32_t slot, from;
    float x, y;
};

/// What one builder keeps while it places its players.
struct Builder {
    float s = 1.0f;
    int32_t count = 0;  ///< registered places
    int32_t attacker = 0, attacker_end = 0, defender = 0, defender_end = 0;
    int32_t used[2] = {-1, -1};
    float look_x = 0, look_y = 0;
    std::vector<Runner> runners;

    Builder(float sign, int32_t kicker, int32_t second) : s(sign) {
        attacker = s > 0 ? 1 : 12;
        defender = s > 0 ? 12 : 1;
        attacker_end = attacker + 10;
        defender_end = defender + 10;
        used[0] = kicker;
        used[1] = second;
    }
    int32_t next(int32_t& counter, int32_t end) {
        while (counter < end && (counter == used[0] || counter == used[1])) ++counter;
        return counter < end ? counter++ : -1;
    }
    int32_t next_attacker() { return next(attacker, attacker_end); }
    int32_t next_defender() { return next(defender, defender_end); }

    void stand(int32_t slot, float x, float y) {
        if (slot < 0) return;
        Track_Fill(slot, 0, kFrames, x, y, 0, Direction_Index(look_x - x, look_y - y) * 16);
        Occupy_Position(count++, x, y);
    }
    /// A defender beside (x, y), at most as far up as the cap.
    void marker(int32_t slot, float x, float y, float cap, float* mx, float* my) {
        float o = 0.0f;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            o += 0.5f * s;
            float x0 = x - o;
            if (s * (x - o) > cap) x0 = cap * s;
            if (Random_Free_Position(count, x0, 0.2f, y - o, 2.0f * o, mx, my)) break;
        }
        stand(slot, *mx, *my);
    }
    /// Near the halfway line.
    void halfway(int32_t slot) {
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            x = -s * (2.0f - 8.0f * R() / 501.0f);
            y = 30.0f - 60.0f * R() / 501.0f;
            if (Position_Is_Free(count, x, y)) break;
        }
        stand(slot, x, y);
    }
};

float target_y_open(bool goal) {
    if (!goal) return 5.0f - 10.0f * R() / 501.0f;
    if (5.0f * R() / 501.0f > 4.0f) return 2.0f - 4.0f * R() / 501.0f;
    return away_from_zero(1.5f - 3.0f * R() / 501.0f, 2.0f);
}

void camera(int32_t n, float x, float h, float y, float lx, float lh, float ly, int32_t flag) {
    Scene_State.cameras[n] = Scene_Camera{{x, h, y}, {lx, lh, ly}, flag};
}

/// The common set-up; false when there is no memory for the track.
bool set_up(int32_t marker, int32_t goal, float s) {
    for (uint8_t& p : Scene_State.present) p = 1;
    Scene_State.rate = 2.0f;
    Scene_State.near_miss = 1;
    Scene_State.cue_count = -1;
    Scene_State.playback_flags[0] = Scene_State.playback_flags[1] = 0;
    Scene_State.out_frame = Scene_State.target_frame = 99999;
    Scene_State.end_marker = 0;
    Scene_State.goal = goal ? 1 : 0;
    Scene_State.goal_copy = static_cast<uint8_t>(Scene_State.goal);
    Scene_State.goal_line_frame = -1;
    Scene_State.commentary_wanted = 1;
    Scene_State.scene_marker = static_cast<int16_t>(marker);
    Scene_State.cut_short = 0;
    if (!Track_Allocate(kFrames)) return false;
    std::memset(Scene_State.track, 0, size_t(kFrames) * Scene_Frame_Bytes);
    Scene_State.home_attacks = s > 0 ? 1 : 0;
    return true;
}

void attacking_keeper(float s, int32_t kicker) {
    const int32_t keeper = s > 0 ? 0 : 11;
    if (keeper == kicker) return;
    const int32_t d = (Direction_Index(-41.0f * s, 0.0f) + 4) % 8;
    Track_Fill(keeper, 0, kFrames, -52.0f * s, 0.0f, 0, d * 16);
}

Schuss_Daten shot_record(float s, int32_t goal, int32_t kicker) {
    Schuss_Daten d;
    d.s = static_cast<int8_t>(s);
    d.kicker = static_cast<uint8_t>(kicker);
    d.animate_kicker = 1;
    d.receiver = -1;
    d.goal = static_cast<uint8_t>(goal ? 1 : 0);
    d.frames = kFrames;
    d.keeper_reacts = 1;
    d.standing_from = 0;
    d.keeper_on_line = 1;
    return d;
}

/// The end common to the three: the shot, the runners, the lists cleared and the commentary.
void finish(Builder& b, Schuss_Daten& d, int32_t kind, int32_t a, int32_t b2, int32_t c, bool commentary) {
    Track_Fill(Scene_Ball, 0, d.kick_frame, d.ball_x, d.ball_y, 0, 0);
    Scene_Camera_Presets = 1;
    const int32_t kick = d.kick_frame;
    Scene_State.last_frame = static_cast<int16_t>(Schuss_Simulieren(&d));
    for (const Runner& r : b.runners) Run_To_Goal_Mouth(r.slot, r.from, kFrames, r.x, r.y, b.s);
    Scene_State.snapshots = nullptr;
    for (void*& p : Scene_State.segments) p = nullptr;
    for (int32_t& n : Scene_State.segment_counts) n = 0;
    Scene_State.current_frame = 0;
    if (!commentary) return;
    Set_Piece_Commentary(kind, a, b2, c, Scene_State.goal, Scene_State.near_miss);
    Scene_State.cue_count = 2;
    Scene_State.cue_frames[0] = 1;
    Scene_State.cue_frames[1] = kick + 40;
    Scene_State.next_cue = 0;
}

int32_t none_as_minus(int32_t v) {
    return v == 4095 ? -1 : v;
}

}  // namespace

void Szene_Elfmeter(int32_t side, int32_t goal, int32_t a, int32_t c) {
    a = none_as_minus(a), c = none_as_minus(c);
    const float s = side == 1 ? 1.0f : -1.0f;
    if (!set_up(1, goal, s)) return;
    const int32_t kicker = Find_Scene_Player(s > 0 ? 0 : 1, 0);
    Scene_State.kicker_slot = static_cast<uint8_t>(kicker);
    Scene_State.second_slot = 255;
    attacking_keeper(s, kicker);

    Schuss_Daten d = shot_record(s, goal, kicker);
    d.kick_frame = static_cast<int16_t>(40 + static_cast<int32_t>(1.5f * R() / 501.0f));
    d.ball_x = 41.5f * s, d.ball_y = 0.0f;
    d.speed = 40.0f + 30.0f * R() / 501.0f;
    d.target_x = 51.5f * s;
    if (4.0f * R() / 501.0f > 3.0f) d.target_y = goal ? 2.0f - 4.0f * R() / 501.0f : 5.0f - 10.0f * R() / 501.0f;
    else if (goal) d.target_y = away_from_zero(1.5f - 3.0f * R() / 501.0f, 1.9f);
    else d.target_y = away_from_zero(3.5f - 7.0f * R() / 501.0f, 1.5f);
    d.celebration_x = 22.0f * s, d.celebration_y = 5.0f;

    Builder b(s, kicker, -1);
    b.look_x = 51.5f * s, b.look_y = 0.0f;
    float x = 0, y = 0;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t slot = b.next_defender();
        Random_Free_Position(b.count, 0.0f, 12.0f, 30.0f, 60.0f, &x, &y);
        b.stand(slot, -s * x, y);
    }
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t slot = b.next_attacker();
        Random_Free_Position(b.count, 2.0f, 8.0f, 30.0f, 60.0f, &x, &y);
        b.stand(slot, -s * x, y);
    }
    for (int32_t slot = b.next_attacker(); slot >= 0; slot = b.next_attacker()) {
        Random_Box_Edge_Position(b.count, s, &x, &y);
        b.stand(slot, x, y);
        const int32_t m = b.next_defender();
        if (m < 0) continue;
        float mx = 0, my = 0;
        b.marker(m, x, y, 35.45f, &mx, &my);
    }
    for (int32_t slot = b.next_defender(); slot >= 0; slot = b.next_defender()) {
        Random_Box_Edge_Position(b.count, s, &x, &y);
        b.stand(slot, x, y);
    }
    camera(0, 22 * s, 4, 5, 51.5f * s, 0, 0, 0);
    camera(1, 30 * s, 4, 20, 51.5f * s, 0, -3.5f, 1);
    camera(2, 10 * s, 8, -20, 51.5f * s, 0, 3.5f, 1);
    camera(3, 65 * s, 1.6f, 6, 35.5f * s, 0, -2, 1);
    finish(b, d, 0, a, a, c, true);
}

void Szene_Freistoss(int32_t distance, int32_t row, int32_t side, int32_t goal, int32_t a, int32_t c) {
    a = none_as_minus(a), c = none_as_minus(c);
    const float s = side == 1 ? 1.0f : -1.0f;
    if (!set_up(2, goal, s)) return;
    const int32_t kicker = Find_Scene_Player(s > 0 ? 0 : 1, 0);
    Scene_State.kicker_slot = static_cast<uint8_t>(kicker);
    Scene_State.second_slot = 255;
    attacking_keeper(s, kicker);

    Schuss_Daten d = shot_record(s, goal, kicker);
    d.kick_frame = static_cast<int16_t>(40.0f + 60.0f * R() / 501.0f);
    d.ball_x = s * (52.5f - static_cast<float>(distance));
    d.ball_y = static_cast<float>(row) * 70.0f / 25.0f - 35.0f;
    d.speed = 35.0f + (52.5f - std::fabs(d.ball_x));
    d.target_x = 51.5f * s;
    d.target_y = target_y_open(goal != 0);
    const float gx = 52.0f * s - d.ball_x, gy = -d.ball_y;
    const float g = std::sqrt(gx * gx + gy * gy);
    const float px = gy / g, py = -gx / g;
    int32_t wall = 3;
    if (std::fabs(d.ball_x) > 25.0f) ++wall;
    if (std::fabs(d.ball_x) > 30.0f) ++wall;
    d.swerve = 0.35f * static_cast<float>(wall) * px / std::sin(9.0f * 3.14159265358979f / g);

    Builder b(s, kicker, -1);
    b.look_x = d.ball_x, b.look_y = d.ball_y;
    const float wx = d.ball_x + gx * 9.0f / g, wy = d.ball_y + gy * 9.0f / g;
    for (int32_t k = 0; k < wall; ++k) {
        const int32_t slot = b.next_defender();
        const float off = 0.7f * static_cast<float>(k - wall / 2);
        const float x = wx + px * off, y = wy + py * off;
        if (slot >= 0) Track_Fill(slot, 0, kFrames, x, y, 0, Direction_Index(-gx, -gy) * 16);
        Occupy_Position(b.count++, x, y);
    }
    b.halfway(b.next_defender());
    for (int32_t i = 0; i < 4; ++i) b.halfway(b.next_attacker());
    const int32_t beside = 1 + static_cast<int32_t>(1.9f * R() / 501.0f);
    for (int32_t i = 0; i < beside; ++i) {
        const int32_t slot = b.next_attacker();
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            const float r = 3.0f + 4.5f * R() / 501.0f;
            float l;
            if (beside == 1) {
                l = 2.0f * R() / 501.0f;
                if (l < 1.0f) l -= 3.0f;
            } else {
                l = 1.0f + 2.0f * R() / 501.0f;
                if (i == 1) l = -l;
            }
            x = d.ball_x - gx / g * r + px * l;
            y = d.ball_y - gy / g * r + py * l;
            if (Position_Is_Free(b.count, x, y)) break;
        }
        b.stand(slot, x, y);
    }
    const float W = std::fmax(36.5f, s * wx);
    for (int32_t slot = b.next_attacker(); slot >= 0; slot = b.next_attacker()) {
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            x = s * (W - 12.0f * R() / 501.0f);
            y = 16.0f - 32.0f * R() / 501.0f;
            const float ex = x - d.ball_x, ey = y - d.ball_y;
            if (std::sqrt(ex * ex + ey * ey) >= 10.0f && Position_Is_Free(b.count, x, y)) break;
        }
        b.stand(slot, x, y);
        const int32_t t = static_cast<int32_t>(static_cast<float>(d.kick_frame) - 15.0f + 25.0f * R() / 501.0f);
        b.runners.push_back({slot, t, x, y});
        const int32_t m = b.next_defender();
        if (m < 0) continue;
        float mx = 0, my = 0;
        b.marker(m, x, y, 42.5f, &mx, &my);
        b.runners.push_back({m, static_cast<int32_t>(static_cast<float>(t) + 2.0f + 5.0f * R() / 501.0f), mx, my});
    }
    for (int32_t slot = b.next_defender(); slot >= 0; slot = b.next_defender()) {
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            x = s * (W - 16.0f * R() / 501.0f);
            y = 26.0f - 52.0f * R() / 501.0f;
            const float ex = x - d.ball_x, ey = y - d.ball_y;
            if (std::sqrt(ex * ex + ey * ey) >= 10.0f && Position_Is_Free(b.count, x, y)) break;
        }
        b.stand(slot, x, y);
    }
    const float side_sign = d.ball_y <= 0.0f ? 1.0f : -1.0f;
    camera(0, d.ball_x - gx / g * 18.0f + side_sign * px * 5.0f, 4, d.ball_y - gy / g * 18.0f + side_sign * py * 5.0f,
           51.5f * s, 0, 0, 0);
    camera(1, 42.5f * s, 8, 35, d.ball_x, 0, d.ball_y, 1);
    camera(2, 0, 16, -35, d.ball_x, 0, d.ball_y, 1);
    camera(3, 70 * s, 5, d.ball_y >= 0.0f ? -3.0f : 3.0f, d.ball_x, 0, d.ball_y, 1);
    d.celebration_x = Scene_State.cameras[0].position[0];
    d.celebration_y = Scene_State.cameras[0].position[2];
    finish(b, d, 1, a, a, c, true);
}

void Szene_Ecke(int32_t side, int32_t flag_side, int32_t goal, int32_t a, int32_t b_player, int32_t c) {
    a = none_as_minus(a), b_player = none_as_minus(b_player), c = none_as_minus(c);
    const float s = side == 1 ? 1.0f : -1.0f;
    if (!set_up(3, goal, s)) return;
    const int32_t team = s > 0 ? 0 : 1;
    // Without a second player the attacking team's first two outfield players take the corner.
    const int32_t kicker = b_player >= 0 ? Find_Scene_Player(team, 1) : team * 11 + 1;
    const int32_t scorer = b_player >= 0 ? Find_Scene_Player(team, 0) : team * 11 + 2;
    Scene_State.kicker_slot = static_cast<uint8_t>(kicker);
    Scene_State.second_slot = static_cast<uint8_t>(scorer);

    for (int32_t slot = 0; slot < Scene_Actors; ++slot)
        Track_Fill(slot, 0, kFrames, 2.5f - static_cast<float>(slot % 5), 2.5f - static_cast<float>(slot / 5), 0, 0);
    attacking_keeper(s, kicker);

    Schuss_Daten d = shot_record(s, goal, kicker);
    d.kick_frame = static_cast<int16_t>(40.0f + 60.0f * R() / 501.0f);
    d.ball_x = 52.2f * s;
    d.ball_y = flag_side == 1 ? 34.8f : -34.8f;
    d.speed = 50.0f + 30.0f * R() / 501.0f;
    d.target_x = 51.5f * s;
    d.target_y = target_y_open(goal != 0);
    d.swerve = 2.0f;
    const float gx = 52.0f * s - d.ball_x, gy = -d.ball_y;
    const float g = std::sqrt(gx * gx + gy * gy);
    const float px = gy / g, py = -gx / g;

    Builder b(s, kicker, scorer);
    b.look_x = d.ball_x, b.look_y = d.ball_y;
    for (int32_t i = 0; i < 2; ++i) b.halfway(b.next_defender());
    for (int32_t i = 0; i < 3; ++i) b.halfway(b.next_attacker());
    b.stand(b.next_defender(), 52.2f * s, 3.3f);
    b.stand(b.next_defender(), 52.2f * s, -3.2f);
    {
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            x = s * (45.5f - 10.0f * R() / 501.0f);
            y = 20.0f - 40.0f * R() / 501.0f;
            if (Position_Is_Free(b.count, x, y)) break;
        }
        b.stand(scorer, x, y);
        d.receiver = static_cast<int8_t>(scorer);
        d.receiver_x = x, d.receiver_y = y;
        if (std::fabs(x) > 48.5f) d.pass_high = 1;
        else if (std::fabs(x) > 42.5f) d.pass_high = static_cast<uint8_t>(2.0f * R() / 501.0f);
        else d.pass_high = 0;
        const int32_t m = b.next_defender();
        float mx = 0, my = 0;
        if (m >= 0) b.marker(m, x, y, 42.5f, &mx, &my);
    }
    for (int32_t slot = b.next_attacker(); slot >= 0; slot = b.next_attacker()) {
        float x = 0, y = 0;
        for (int32_t tries = 0; tries < kMax_Redraws; ++tries) {
            if (4.0f * R() / 501.0f <= 3.0f) {
                x = s * (47.5f - 10.0f * R() / 501.0f);
                y = 4.0f - 8.0f * R() / 501.0f;
                if (Position_Is_Free(b.count, x, y)) break;
            } else {
                x = s * (50.0f - 20.0f * R() / 501.0f);
                y = 26.0f - 52.0f * R() / 501.0f;
                const float ex = x - d.ball_x, ey = y - d.ball_y;
                if (std::sqrt(ex * ex + ey * ey) >= 5.0f && Position_Is_Free(b.count, x, y)) break;
            }
        }
        b.stand(slot, x, y);
        const int32_t t = d.kick_frame - 5 + Random_Lcg(0, 9);
        b.runners.push_back({slot, t, x, y});
        const int32_t m = b.next_defender();
        if (m < 0) continue;
        float mx = 0, my = 0;
        b.marker(m, x, y, 42.5f, &mx, &my);
        b.runners.push_back({m, static_cast<int32_t>(static_cast<float>(t) + 2.0f + 4.0f * R() / 501.0f), mx, my});
    }
    const bool plus_p = (flag_side == 1 && s > 0) || (flag_side == 0 && s < 0);
    const float pp = plus_p ? 7.0f : -7.0f;
    const float fy = flag_side == 0 ? 1.0f : -1.0f;
    camera(0, d.ball_x - gx / g * 20.0f + px * pp, 4, d.ball_y - gy / g * 20.0f + py * pp, 51.5f * s, 0, 0, 0);
    camera(1, 20 * s, 8, 20 * fy, 51.5f * s, 0, -18 * fy, 1);
    camera(2, -10 * s, 20, 20 * fy, 51.5f * s, 0, 0, 1);
    camera(3, 60 * s, 2.4f, 4.5f * fy, 51.5f * s, 0, -35 * fy, 1);
    d.celebration_x = Scene_State.cameras[0].position[0];
    d.celebration_y = Scene_State.cameras[0].position[2];
    finish(b, d, 2, a == b_player ? a + 1 : a, b_player, c, b_player >= 0);
}
