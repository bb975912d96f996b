// The shot of a goal scene: flight, goalkeeper, run-up, a pass played on, and the cheering.
#include "match/szene_schuss.h"

#include <algorithm>
#include <cmath>

#include "match/szene3d.h"
#include "match/szene_spur.h"
#include "platform/system/common.h"

namespace {

// Plays one kick into the scene's track, 40 frames to the second. Schuss_Simulieren runs the
// flight once for a shot, or twice for a pass and the receiver's shot, the second run starting
// from the ball fields and the frame the first one left. When the ball reaches its aim, the flight
// writes the keeper's frames before and after that moment over his standing pose. The run-up comes
// next, and the cheering carries on from the position it recorded. The track must be allocated
// beforehand; Scene_State brings the goal decision in and takes the moments of reach, miss and
// boundary out.
constexpr float kPi = 3.14159265358979f;

// Callers divide by 501, so a draw of 0 to 500 becomes a fraction from 0 to just under 1.
float R() {
    return static_cast<float>(Random_Lcg(0, 500));
}

float sign_of(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// The direction sits in bits 4 to 6 of the pose, above the pose kind. A frame outside the track
// gives direction 0.
int32_t pose_dir(int32_t actor, int32_t frame) {
    const Track_Entry* e = Track_At(actor, frame);
    return e ? e->pose >> 4 & 7 : 0;
}

/// Keeper's back-steps before a catch or parry: towards his start y 0.1 m a frame.
void step_back(int32_t K, int32_t f, float kx, float from_y, float start_y, int32_t from_frame, int32_t kind,
               const int32_t* phases, int32_t n_phases, int32_t kd) {
    // Works backwards from the frame before the contact, so phases[0] is the pose nearest to it
    // and the last phase repeats. From y 0.55 to a start of 0, frames f-1 to f-5 get 0.45, 0.35,
    // 0.25, 0.15 and 0.05; the frames before them, down to from_frame, stand at the start.
    float cur = from_y;
    int32_t g = f - 1;
    int32_t j = 0;
    while (g >= 0 && g >= from_frame && std::fabs(start_y - cur) >= 0.1f) {
        cur += 0.1f * sign_of(start_y - cur);
        const int32_t phase = phases[std::min(j, n_phases - 1)];
        Track_Set(K, g, kx, cur, phase, kd * 16 + kind);
        --g;
        ++j;
    }
    Track_Fill(K, from_frame, g + 1, kx, start_y, 0, kd * 16);
}

// Holds what a pass and the following shot share. K, kd and s must be set before the first phase;
// last_x and last_y include the swerve, unlike the ball fields of the shot.
struct Flight {
    Schuss_Daten* shot;
    int32_t K = 0, kd = 0;
    float s = 1.0f;
    int32_t last = 0;  ///< the frame after the ball's last simulated one
    float last_x = 0, last_y = 0, last_h = 0;

    /// One phase: a pass (to the receiver) or a shot at goal. Returns the frame where it ended.
    int32_t phase(bool pass, int32_t kick) {
        Schuss_Daten& d = *shot;
        const int32_t F = d.frames;
        float x = d.ball_x, y = d.ball_y, h = d.ball_height;
        d.reach_frame = -1;
        const bool on_line = d.keeper_on_line != 0;
        const float kx = on_line ? 52.0f * s : d.keeper_x, ky = on_line ? 0.0f : d.keeper_y;
        // A keeper on his line is placed for the whole scene; otherwise the frames before the kick
        // keep what the track already holds.
        if (on_line) Track_Fill(K, 0, F, kx, ky, 0, kd * 16);
        else Track_Fill(K, kick, F, kx, ky, 0, kd * 16);
        const float ty_abs = std::fabs(d.target_y);
        // The value of a settles what happens at the aim: 0 catch, 1 parry, 2 and 5 dive, 3 keeper
        // stands, 7 no keeper action, 10 and 11 a high and a low pass. lo and hi bound the height
        // wanted there and must be known before the lift speed is worked out.
        int32_t a = 7;
        float lo = 0, hi = 0;
        bool beaten = false;
        if (pass) {
            a = d.pass_high ? 10 : 11;
            lo = d.pass_high ? 1.8f : 0.0f;
            hi = d.pass_high ? 2.0f : 1.4f;
        } else if (d.goal) {
            a = 2, lo = 0.5f, hi = 2.2f;
            if (!on_line && std::fabs(52.5f - s * x) < std::fabs(52.5f - s * kx)) a = 3;
        } else if (5.0f * R() / 501.0f > 4.0f || Scene_State.end_marker == 1 || d.keeper_x == -1.0f) {
            a = 5;
            if (ty_abs < 3.8f) lo = 2.9f, hi = 4.0f, Scene_State.near_miss = 1;
            else lo = 0.4f, hi = 4.0f;
        } else if (ty_abs < 0.8f) {
            a = 0, lo = 1.5f, hi = 1.7f;
        } else if (ty_abs < 1.6f) {
            a = 1, lo = 1.6f, hi = 1.8f;
        } else if (ty_abs > 4.5f) {
            a = 3, lo = 0.5f, hi = 3.0f;
            Scene_State.near_miss = 0;
        } else {
            a = 2, lo = 0.4f, hi = 1.8f;
            if (ty_abs > 4.2f && 2.0f * R() / 501.0f > 1.0f) beaten = true, Scene_State.near_miss = 1;
        }
        // A pass goes to the receiver whatever the keeper does.
        if (!pass && !d.keeper_reacts) a = 7;

        float ax = d.target_x, ay = d.target_y;
        if (pass) {
            ax = d.receiver_x, ay = d.receiver_y;
        } else if (a == 0 || a == 1) {
            ax = kx, ay = ky;
        } else if (a == 2) {
            if (ay > 3.2f) ay = 3.3f;
            else if (ay < -3.2f) ay = -3.2f;
        }
        d.remaining_dx = ax - x;
        d.remaining_dy = ay - y;
        const float dist = std::sqrt(d.remaining_dx * d.remaining_dx + d.remaining_dy * d.remaining_dy);
        float ux = dist > 0.0f ? d.remaining_dx / dist : 0.0f, uy = dist > 0.0f ? d.remaining_dy / dist : 0.0f;
        float px = uy, py = -ux;
        // Keeps px from being negative, so the sign of the swerve alone decides whether the ball
        // bows towards larger or smaller x.
        if (uy < 0.0f) px = -px, py = -py;
        if (d.swerve * 10.0f > dist) d.swerve = d.swerve / 10.0f;
        float vz = Ball_Lift_Speed(&d, lo, hi, ux, uy, h);
        float rdx = std::fabs(d.remaining_dx), rdy = std::fabs(d.remaining_dy);
        const float D = std::sqrt(rdx * rdx + rdy * rdy);
        // A ball straight along x still has a way to go across.
        if (rdy == 0.0f && uy == 0.0f) rdy = 0.01f;

        bool caught = false, stop = false, reached = false, netted = false;
        float speed = d.speed;
        int32_t f = kick;
        // A ball without horizontal speed goes on until it has also finished falling, unless the
        // keeper holds it.
        while (f < F && !stop && (speed > 0.0f || ((vz != 0.0f || h != 0.0f) && !caught))) {
            const float sx = speed * ux / 40.0f, sy = speed * uy / 40.0f;
            x += sx;
            y += sy;
            if (rdx >= 0.0f) rdx -= std::fabs(sx);
            if (rdy >= 0.0f) rdy -= std::fabs(sy);
            if ((vz != 0.0f || h != 0.0f) && !caught) {
                h += vz / 40.0f;
                // This loss per frame is twice the 0.24525 in Ball_Lift_Speed, whose formula sums
                // it over the flight. Change both together or the ball misses its height at the
                // aim.
                vz -= 0.4905f;
                if (h >= 15.0f && vz > 0.0f) vz = 0.0f;
            }
            if (std::fabs(x) > 59.0f) {
                x = 58.8f * s;
                speed = vz = ux = uy = h = 0.0f;
                Scene_State.out_frame = f;
            }
            if (std::fabs(y) > 44.5f) {
                y = 44.3f * sign_of(y);
                speed = vz = ux = uy = h = 0.0f;
                Scene_State.out_frame = f;
            }
            if (h < 0.0f) {
                // A bounce keeps 30 percent of the falling speed: -4 becomes 1.2, while -1.5
                // becomes 0.45, which is under 0.5 and ends the bouncing.
                vz = -0.3f * vz;
                h = 0.0f;
                if (vz < 0.5f) vz = 0.0f, h = 0.0f;
            }
            // Either distance running out counts as arrival, and reached lets the reaction happen
            // once per phase.
            if ((rdx <= 0.0f || rdy <= 0.0f) && !reached) {
                reached = true;
                d.reach_frame = f;
                if (d.goal) {
                    Scene_State.target_frame = f;
                    Scene_State.playback_flags[0] = 0;
                }
                Scene_State.goal_at_reach = d.goal;
                if (!pass && !d.goal) {
                    // A shot that is no goal but arrives inside the frame is turned into a save,
                    // even if another course was chosen at the kick. Above 2.4 m the ball passes
                    // over whatever the keeper was to do.
                    if (std::fabs(y) < 3.7f && h < 2.3f && (a == 3 || a == 5 || a == 6 || a == 7)) a = 2;
                    if (h > 2.4f) a = 7;
                }
                Scene_State.reaction_frame = f + 10 - Random_Lcg(0, 19);
                Scene_State.reaction_value = d.goal * 3 + 2 + 2 * Scene_Camera_Presets;
                beaten = !pass && !d.goal && a == 2 && ty_abs > 4.2f && 2.0f * R() / 501.0f > 1.0f;
                if (a == 0) {
                    // The ball is held 0.4 m in front of the keeper, at 51.6 for one on his line
                    // at 52. The continue skips the end of the loop, so this branch writes its
                    // four ball frames, moves f and sets the last position itself.
                    x = s * (std::fabs(ax) - 0.4f);
                    caught = true;
                    speed = vz = 0.0f;
                    static constexpr int32_t kPhases[] = {2, 2, 3, 3};
                    static constexpr float kHeights[] = {1.6f, 1.6f, 1.1f, 1.1f};
                    for (int32_t i = 0; i < 4; ++i) {
                        Track_Set(K, f + i, kx, y, kPhases[i], kd * 16 + 9);
                        Track_Set_Ball(f + i, x, y, kHeights[i]);
                    }
                    Track_Fill(K, f + 4, F, kx, y, 3, kd * 16 + 9);
                    static constexpr int32_t kBack[] = {1, 0};
                    step_back(K, f, kx, y, ky, d.standing_from, 9, kBack, 2, kd);
                    h = 1.1f;
                    f += 4;
                    last_x = x, last_y = y, last_h = h;
                    continue;
                }
                if (a == 1) {
                    // rdx is usually negative by now, and the overshoot is folded back: aimed at
                    // 52 with rdx -0.5, the ball restarts at 51.3. Reversing ux sends it back into
                    // the field.
                    x = s * (std::fabs(ax) - 0.3f + 0.8f * rdx);
                    ux = -ux;
                    vz = 1.2f * std::fabs(vz);
                    speed = speed / 2.0f;
                    for (int32_t i = 0; i < 4; ++i) Track_Set(K, f + i, kx, y, 3, kd * 16 + 10);
                    Track_Fill(K, f + 4, F, kx, y, 0, kd * 16);
                    static constexpr int32_t kBack[] = {3, 2, 2, 1, 1, 0};
                    step_back(K, f, kx, y, ky, d.standing_from, 10, kBack, 6, kd);
                } else if (a == 2 || a == 5) {
                    // The halving applies to goals too. A save takes another fifth below, so 30
                    // m/s leaves the keeper's hands at 12.
                    if (a == 2) speed = speed / 2.0f;
                    float dive_y;
                    if (d.goal || a != 2 || beaten) {
                        if (Scene_State.scene_marker == 1)
                            dive_y = 2.0f * R() / 501.0f <= 1.0f ? ky + 2.0f * s : ky - 2.0f * s;
                        else dive_y = y <= 0.0f ? ky - 2.0f * s : ky + 2.0f * s;
                    } else {
                        x = s * (std::fabs(ax) - 0.3f + 0.8f * rdx);
                        ux = -ux;
                        uy = uy * 1.5f;
                        speed = speed * 0.8f;
                        dive_y = y <= 0.0f ? y + 1.0f : y - 1.0f;
                    }
                    // Multiplying by s swaps the two dive kinds at the other end, where the keeper
                    // faces the opposite way.
                    const int32_t kind = s * dive_y < 0.0f ? 12 : 11;
                    for (int32_t i = 0; i < 8; ++i) Track_Set(K, f + i, kx, dive_y, 5, kd * 16 + kind);
                    Track_Fill(K, f + 8, F, kx, dive_y, 0, kd * 16);
                    static constexpr int32_t kForward[] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5};
                    // Thirteenths let the dive start with a small jump and end just short of
                    // dive_y. From 0 to 2, frame f-11 stands at 0.31 and f-1 at 1.85, and frame f
                    // itself is at 2.
                    const float per = (dive_y - ky) / 13.0f;
                    for (int32_t j = 1; j <= 11; ++j)
                        Track_Set(K, f - j, kx, dive_y - static_cast<float>(j) * per, kForward[11 - j],
                                  kd * 16 + kind);
                    Track_Fill(K, d.standing_from, f - 11, kx, ky, 0, kd * 16);
                } else if (a == 3) {
                    if (!d.goal) Scene_State.near_miss = 1;
                    Track_Fill(K, d.standing_from, F, kx, ky, 0, kd * 16);
                } else if (a == 7) {
                    if (!d.goal) Scene_State.near_miss = 1;
                } else if (a == 10 || a == 11) {
                    x = d.receiver_x, y = d.receiver_y;
                    const int32_t r = d.receiver;
                    // Must be read before the loop below, which for a high pass overwrites this
                    // very frame.
                    const int32_t dir = pose_dir(r, f - 8);
                    const int32_t first = a == 10 ? f - 8 : f - 3, count = a == 10 ? 16 : 8;
                    for (int32_t i = 0; i < count; ++i)
                        Track_Set(r, first + i, x, y, i / 4, dir * 16 + (a == 10 ? 4 : 2));
                    stop = true;
                }
            }
            if (s * x > 52.5f && std::fabs(y) < 6.0f) {
                if (d.reach_frame == -1) d.reach_frame = Scene_State.goal_line_frame = f;
                if (d.goal) {
                    if (h > 2.3f) h = 2.3f, vz = 0.0f;
                    // The net leans inwards with height: its back is at 55 on the ground and at
                    // 53.8 for a ball 2 m up. A ball at 55.4 on the ground is put back to 54.9, a
                    // quarter of the overshoot.
                    const float L = 55.0f - 0.6f * h;
                    if (s * x > L) {
                        x = s * (L - 0.25f * (s * x - L));
                        speed = speed * 0.4f;
                        ux = ux * -0.2f;
                        if (!netted) {
                            netted = true;
                            vz = h <= 0.5f ? 1.0f : -3.0f;
                            if (h > 1.5f) speed = speed * 0.2f;
                        }
                    }
                    // The side net works the same way with half the overshoot: y 3.7 becomes 3.4.
                    if (std::fabs(y) > 3.5f) {
                        y = sign_of(y) * (3.5f - 0.5f * (std::fabs(y) - 3.5f));
                        speed = speed / 2.0f;
                        uy = -uy;
                    }
                } else if (s * x > 60.0f) {
                    x = s * (60.0f - 0.25f * (s * x - 60.0f));
                    speed = speed * 0.1f;
                    if (vz > 0.0f) vz = 0.0f;
                    ux = 0.0f;
                } else if (std::fabs(y) < 3.6f && std::fabs(x) > 52.5f && std::fabs(x) < 55.0f && h < 2.2f) {
                    ux = s * std::fabs(ux) * 0.2f;
                    uy = -sign_of(y) * std::fabs(uy) * 0.2f;
                }
            }
            // Rolling costs ten times as much speed as flying: a ball on the ground at 20 m/s
            // stops after 20 frames.
            speed -= h > 0.3f ? 0.1f : 1.0f;
            if (speed < 0.0f) speed = 0.0f;
            float o = 0.0f;
            if (rdx > 0.0f && rdy > 0.0f && D > 0.0f)
                o = d.swerve * std::sin(kPi * std::sqrt(rdx * rdx + rdy * rdy) / D);
            last_x = x + px * o, last_y = y + py * o, last_h = h;
            Track_Set_Ball(f, last_x, last_y, h);
            ++f;
        }
        d.ball_x = x, d.ball_y = y, d.ball_height = h;
        last = f;
        return f;
    }
};

/// The kicker walks up from behind the ball and kicks at the kick frame.
void run_up(const Schuss_Daten& d, float bx, float by, float s, int32_t kick) {
    const int32_t F = d.frames;
    // The line from the goal's middle through the ball, extended, gives the start 5 to 7 m behind
    // the ball, then shifted by up to a metre each way.
    const float gx = bx - 52.0f * s, gy = by;
    const float gl = std::sqrt(gx * gx + gy * gy);
    const float back = 5.0f + 2.0f * R() / 501.0f;
    float sx = bx + (gl > 0.0f ? gx / gl : 0.0f) * back;
    float sy = by + (gl > 0.0f ? gy / gl : 0.0f) * back;
    sx += 1.0f - 2.0f * R() / 501.0f;
    sy += 1.0f - 2.0f * R() / 501.0f;
    const float ex = (bx - sx) / 40.0f, ey = (by - sy) / 40.0f;
    const int32_t dir = Direction_Index(ex, ey);
    const int32_t k = d.kicker;
    Track_Fill(k, d.standing_from, kick - 40, sx, sy, 0, dir * 16);
    const float e = std::sqrt(ex * ex + ey * ey);
    float x = sx, y = sy, c = 0.0f, kc = -0.1f;
    for (int32_t i = 0; i < 56; ++i) {
        // The factors of the first 40 steps add up to 39 fortieths of the way, and the step at the
        // kick frame brings him to 41, so he meets the ball there. Afterwards the factor falls to
        // 0.125 and he runs out.
        const float v = i < 40 ? 2.0f * static_cast<float>(i) / 40.0f
                               : 2.0f - 5.0f * static_cast<float>(i - 40) / 40.0f;
        x += ex * v;
        y += ey * v;
        c += 2.0f * e;
        int32_t kind = 8, phase = static_cast<int32_t>(c + 4.0f) % 6;
        if (i >= 38) {
            // The kicking pose covers the frames from two before the kick to two after it, and its
            // phase changes from 0 to 1 exactly at the kick frame.
            kc += 0.4f;
            if (static_cast<int32_t>(kc) < 2) kind = 2, phase = static_cast<int32_t>(kc);
        }
        Track_Set(k, kick - 40 + i, x, y, phase, dir * 16 + kind);
    }
    Track_Fill(k, kick + 16, F, x, y, 0, dir * 16);
}

/// The scorer runs towards the celebration point and cheers; returns the frame after the cheers.
int32_t celebrate(const Schuss_Daten& d, int32_t c0) {
    const int32_t F = d.frames, k = d.kicker;
    // Starts where the track left the kicker, so the run-up has to be written first.
    const Track_Entry* e = Track_At(k, c0 - 1);
    if (!e) return c0;
    float x = Track_X(*e), y = Track_Y(*e);
    int32_t dir = e->pose >> 4 & 7;
    const float cx = d.celebration_x - x, cy = d.celebration_y - y;
    const float dist = std::sqrt(cx * cx + cy * cy);
    const int32_t target = Direction_Index(cx, cy);
    const float ux = dist > 0.0f ? cx / dist : 0.0f, uy = dist > 0.0f ? cy / dist : 0.0f;
    // He runs until 20 m from the point, for 20 frames at most: from 24 m away that is 13 frames.
    float r = (dist - 20.0f) / 0.3f;
    if (r > 20.0f) r = 20.0f;
    const int32_t run = r > 0.0f ? static_cast<int32_t>(r) : 0;
    float step = 0.3f;
    int32_t f = c0, j = 0, n = 0, cheer = 0, wraps = 0;
    const int32_t end_limit = F - 6;
    while (f < end_limit && wraps < 4) {
        // Turns one eighth in two of every four frames, the shorter way round: from 1 to 6 the
        // difference is 5, so he goes over 0 and 7.
        if (j % 4 < 2 && dir != target) {
            const int32_t turn = ((target - dir) % 8 + 8) % 8;
            dir = (dir + (turn <= 4 ? 1 : 7)) % 8;
        }
        x += ux * step;
        y += uy * step;
        if (n < run) {
            ++n;
            Track_Set(k, f, x, y, static_cast<int32_t>(0.48f * static_cast<float>(n) + 4.0f) % 6, dir * 16 + 1);
        } else {
            Track_Set(k, f, x, y, cheer / 10, dir * 16 + 6);
            if (wraps > 0) step *= 0.7f;
            // The first round shows phases 0, 1 and 2, later ones only 1 and 2, so four rounds
            // take 90 frames. He slows down once the first is over.
            if (++cheer > 29) cheer = 10, ++wraps;
        }
        ++f, ++j;
    }
    Track_Fill(k, f, f + 6, x, y, 0, dir * 16 + 6);
    Track_Fill(k, f + 6, F, x, y, 0, dir * 16);
    return f;
}

}  // namespace

int32_t Schuss_Simulieren(Schuss_Daten* shot) {
    if (!shot || !Scene_State.track) return 0;
    Schuss_Daten& d = *shot;
    d.goal = static_cast<uint8_t>(Scene_State.goal != 0);
    Scene_State.near_miss = 0;
    const float s = d.s < 0 ? -1.0f : 1.0f;
    // Near the goal line a swerve towards it is reversed, so that the ball bows into the field and
    // not over the line.
    if (std::fabs(d.ball_x) > 45.0f && s * d.swerve > 0.0f) d.swerve = -d.swerve;
    Flight flight{shot};
    flight.s = s;
    flight.K = s > 0.0f ? 11 : 0;
    flight.kd = Direction_Index(-41.0f * s, 0.0f);
    // Saved because the flight moves the ball fields, while the run-up needs the place of the
    // kick.
    const float bx = d.ball_x, by = d.ball_y;
    const int32_t kick = d.kick_frame;
    int32_t f = 0;
    if (d.receiver >= 0) {
        f = flight.phase(true, kick);
        d.swerve = 0.0f;
        d.speed = 30.0f + 20.0f * R() / 501.0f;
        f = flight.phase(false, f);
    } else {
        f = flight.phase(false, kick);
    }
    float x = flight.last_x;
    // An x of exactly -1 tells the track writer to keep the stored x, so it cannot be used to fill
    // the remaining frames.
    if (x == -1.0f) x = 52.0f * s;
    for (int32_t g = f; g < d.frames; ++g) Track_Set_Ball(g, x, flight.last_y, flight.last_h);
    if (d.animate_kicker) run_up(d, bx, by, s, kick);
    int32_t end = kick + 16;
    // About one direct goal in three is cheered; a goal after a pass is not, since the kicker is
    // then the passer.
    if (d.goal && d.receiver < 0 && 3.0f * R() / 501.0f > 2.0f) end = celebrate(d, kick + 16);
    return std::max(flight.last, end + 6);
}
