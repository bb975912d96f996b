// The goal scene's track and the helpers the scene builders share.
#include "match/szene_spur.h"

#include <cmath>
#include <cstring>

#include "match/szene_kommentar.h"
#include "match/szene_schuss.h"
#include "platform/system/common.h"

// Keeps the scene's track, one block of entries ordered by actor and then frame, and the placing
// and movement helpers that write into it. Positions in metres become fixed-point numbers on the
// way in, and Track_At is the bounds check that reads and writes go through. Track_Allocate must
// succeed first, or writes are dropped. Builders record taken spots in Occupied_Positions and draw
// new ones against them. Run_To_Goal_Mouth also reads the ball's frames, so the ball has to be
// written before it.
Scene_State_Fields Scene_State;
float Occupied_Positions[20][2] = {};

namespace {

constexpr float kPi = 3.14159265358979f;

float R() {
    return static_cast<float>(Random_Lcg(0, 500));
}

void write(Track_Entry& e, float x, float y, int32_t phase, int32_t pose) {
    // An x of exactly -1 leaves the stored x alone. Otherwise the corner becomes the origin and a
    // metre 256 units: x 10 is stored as 62.5 * 256 = 16000.
    if (x != -1.0f) e.x = static_cast<int16_t>(static_cast<int32_t>((x + 52.5f) * 256.0f));
    e.y = static_cast<int16_t>(static_cast<int32_t>((y + 35.0f) * 256.0f));
    e.pose = static_cast<uint8_t>(pose);
    e.phase = static_cast<uint8_t>(phase);
}

}  // namespace

bool Track_Allocate(int32_t frames) {
    Track_Release();
    // The upper limit keeps the frame count within the int16_t that stores it. After a refusal the
    // old track is gone as well.
    if (frames < 1 || frames > 32000) return false;
    Scene_State.track = static_cast<Track_Entry*>(Scene_Alloc((frames + 1) * Scene_Frame_Bytes));
    if (!Scene_State.track) return false;
    Scene_State.frames = static_cast<int16_t>(frames);
    return true;
}

void Track_Release() {
    if (Scene_State.track) Scene_Free(Scene_State.track);
    Scene_State.track = nullptr;
    Scene_State.frames = 0;
}

Track_Entry* Track_At(int32_t actor, int32_t frame) {
    const int32_t F = Scene_State.frames;
    if (!Scene_State.track || actor < 0 || actor >= Scene_Actors || frame < 0 || frame >= F) return nullptr;
    // With 400 frames, frame 5 of actor 2 is entry 805.
    return &Scene_State.track[actor * F + frame];
}

float Track_X(const Track_Entry& e) {
    return static_cast<float>(e.x) / 256.0f - 52.5f;
}
float Track_Y(const Track_Entry& e) {
    return static_cast<float>(e.y) / 256.0f - 35.0f;
}

// Signs are dropped, so a spot taken at (40, -10) also blocks (-40, 10) and the other two mirrored
// ones.
void Occupy_Position(int32_t index, float x, float y) {
    if (index < 0 || index >= 20) return;
    Occupied_Positions[index][0] = std::fabs(x);
    Occupied_Positions[index][1] = std::fabs(y);
}

bool Position_Is_Free(int32_t count, float x, float y) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (count > 20) count = 20;
    for (int32_t i = 0; i < count; ++i) {
        const float dx = ax - Occupied_Positions[i][0], dy = ay - Occupied_Positions[i][1];
        if (std::sqrt(dx * dx + dy * dy) < 1.0f) return false;
    }
    return true;
}

int32_t Find_Scene_Player(int32_t team, int32_t which) {
    const int32_t first = team == 0 ? 0 : 11;
    if (which >= 0 && which < 3)
        for (int32_t slot = first; slot < first + 11; ++slot)
            if (Scene_Player_Table[slot].code == static_cast<int32_t>(Involved_Player_Codes[which])) return slot;
    // A player who is not found, or a which outside 0 to 2, falls back to the team's second slot.
    return first + 1;
}

bool Random_Free_Position(int32_t count, float x0, float dx, float y0, float dy, float* x, float* y) {
    int32_t draws = 0;
    do {
        *x = x0 - R() * dx / 501.0f;
        *y = y0 - R() * dy / 501.0f;
        ++draws;
    } while (!Position_Is_Free(count, *x, *y) && draws < 30);
    // False after the thirtieth draw, with the last candidate left in x and y.
    return draws < 30;
}

bool Random_Box_Edge_Position(int32_t count, float s, float* x, float* y) {
    int32_t draws = 0;
    do {
        *x = s * (35.45f - R() * 0.8f / 501.0f);
        *y = 16.0f - R() * 32.0f / 501.0f;
        // The limit of 9 also keeps the root real, as 82.8 - 81 is still positive. At y 0 the spot
        // is moved out to about 32.4.
        if (std::fabs(*y) < 9.0f) {
            // Outside the arc round the penalty spot.
            const float t = s * (41.5f - std::sqrt(82.8f - *y * *y));
            if ((s > 0 && *x > t) || (s < 0 && *x < t)) *x = t;
        }
        ++draws;
    } while (!Position_Is_Free(count, *x, *y) && draws < 30);
    return draws < 30;
}

// Only frames 0 to F - 1 are written: the track is actor-major, so a late frame of one actor
// would be the first frame of the next.
int32_t Track_Fill(int32_t actor, int32_t first, int32_t end, float x, float y, int32_t phase, int32_t pose) {
    int32_t f = first < 0 ? 0 : first;
    for (; f < end; ++f) {
        Track_Entry* e = Track_At(actor, f);
        if (!e) break;
        write(*e, x, y, phase, pose);
    }
    // The first frame not written, so that a following fill can continue from it.
    return f;
}

void Track_Set(int32_t actor, int32_t frame, float x, float y, int32_t phase, int32_t pose) {
    if (Track_Entry* e = Track_At(actor, frame)) write(*e, x, y, phase, pose);
}

void Track_Set_Ball(int32_t frame, float x, float y, float height) {
    // The ball has no pose, so its height takes both bytes: 1.5 m is 384, stored as phase 1 and
    // pose 128.
    const int32_t h = static_cast<int32_t>(height * 256.0f);
    Track_Set(Scene_Ball, frame, x, y, h >> 8 & 255, h & 255);
}

int32_t Direction_Index(float dx, float dy) {
    float theta;
    if (dx == 0.0f) {
        theta = dy > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
    } else {
        theta = std::atan(dy / dx);
        if (dx < 0.0f) theta += kPi;
    }
    // Shifts the angle so that each eighth is centred on its direction: 0 is towards negative y, 2
    // positive x, 4 positive y and 6 negative x. A zero vector gives 0.
    const int32_t d = static_cast<int32_t>(std::floor((theta + 5.0f * kPi / 8.0f) / (kPi / 4.0f)));
    return ((d % 8) + 8) % 8;
}

float Ball_Lift_Speed(const Schuss_Daten* shot, float low, float high, float ux, float uy, float h0) {
    float rx = std::fabs(shot->remaining_dx), ry = std::fabs(shot->remaining_dy);
    float v = shot->speed;
    int32_t n = 0;
    // Counts the frames to the aim with the flight's own loss of 0.1 per frame in the air.
    for (;;) {
        rx -= std::fabs(ux * v / 40.0f);
        ry -= std::fabs(uy * v / 40.0f);
        ++n;
        if (rx < 0.0f || ry < 0.0f) break;
        v -= 0.1f;
        if (v < 0.0f) break;
    }
    const float a = low + R() * (high - low) / 501.0f - h0;
    const float g = 0.24525f * static_cast<float>(n);
    // Solves the fall for the height a after n + 1 frames: for a 2 and n 39 the result is 2 + 9.56
    // = 11.56.
    float vz = 40.0f * a / static_cast<float>(n + 1) + g;
    // A target far below the start would give a flat or downward kick. For a -3 and n 39, 6.56 is
    // under 7.17 and becomes 8.61.
    if (vz < 0.75f * g) vz = 0.9f * g;
    if (vz > 25.0f) vz = 25.0f;
    return vz;
}

void Run_To_Goal_Mouth(int32_t actor, int32_t first, int32_t end, float x, float y, float s) {
    const float tx = 48.5f * s, ty = 3.5f - R() * 7.0f / 501.0f;
    const float v = (4.0f * R() / 501.0f + 8.0f) / 40.0f;
    const float ex = tx - x, ey = ty - y;
    const float len = std::sqrt(ex * ex + ey * ey);
    const float vx = len > 0.0f ? v * ex / len : 0.0f, vy = len > 0.0f ? v * ey / len : 0.0f;
    const int32_t d = Direction_Index(vx, vy);
    float c = 0.0f;
    bool near = false, stopped = false;
    for (int32_t f = first; f < end; ++f) {
        if (s * x < 48.5f && !stopped) {
            x += vx;
            y += vy;
            c += 2.0f * v;
            Track_Set(actor, f, x, y, static_cast<int32_t>(c + 4.0f) % 6, d * 16 + 1);
        } else if (s * x >= 49.5f) {
            Track_Set(actor, f, x, y, 0, 0);
        } else {
            Track_Set(actor, f, x, y, 0, d * 16);
        }
        if (!near)
            if (const Track_Entry* b = Track_At(Scene_Ball, f))
                near = s * (static_cast<float>(b->x / 256) - 52.5f) > 50.0f;
        // Once the ball is near the goal line, each frame stops the runner with a chance of about
        // one in eight, so that several runners do not halt together.
        if (near && !stopped && 8.0f * R() / 501.0f > 7.0f) stopped = true;
    }
}
