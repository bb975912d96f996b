// The key-frame track of a goal scene and the fields its builders leave for the playback, with
// the small helpers every builder shares: free places for set-piece players, the eight
// directions, writing track entries, the lift of a ball and the run into the goal mouth.
// Scene coordinates are metres from the centre spot: x along the pitch (goal lines at +-52.5),
// y across it (touch lines at +-35); one frame is 1/40 s.
#pragma once

#include <cstdint>

constexpr int32_t Scene_Actors = 23;
constexpr int32_t Scene_Ball = 22;
/// 23 actors of 6 bytes each per frame.
constexpr int32_t Scene_Frame_Bytes = 138;
constexpr int32_t Scene_Cue_Frames = 20;

/// One actor at one frame.
struct Track_Entry {
    int16_t x;      ///< trunc((x + 52.5) * 256)
    int16_t y;      ///< trunc((y + 35) * 256)
    uint8_t pose;   ///< players: direction * 16 + kind; ball: 1/256 m of its height
    uint8_t phase;  ///< players: frame of the kind; ball: whole metres of its height
};
static_assert(sizeof(Track_Entry) == 6);

/// A camera preset of a set piece: position and look-at point as (x, height, y).
struct Scene_Camera {
    float position[3];
    float look_at[3];
    int32_t flag;
};

/// What a builder leaves for the playback.
struct Scene_State_Fields {
    Track_Entry* track = nullptr;  ///< actor-major: entry a * F + f
    int16_t frames = 0;            ///< the capacity F
    int16_t last_frame = 0;
    int16_t current_frame = 0;
    float rate = 2.0f;
    uint8_t present[Scene_Actors] = {};
    int32_t goal = 0;
    uint8_t goal_copy = 0;
    int16_t scene_marker = 0;  ///< 0 recorded play, 1 penalty, 2 free kick, 3 corner
    int16_t end_marker = 0;
    int32_t cut_short = 0;
    int32_t goal_line_frame = -1;
    int32_t target_frame = 99999;
    int32_t out_frame = 99999;
    int32_t goal_at_reach = 0;
    int32_t near_miss = 0;
    int32_t commentary_wanted = 0;
    int32_t cue_count = -1;
    int32_t cue_frames[Scene_Cue_Frames] = {};
    int32_t next_cue = 0;
    uint8_t kicker_slot = 255;
    uint8_t second_slot = 255;
    uint8_t home_attacks = 0;
    Scene_Camera cameras[4] = {};
    uint8_t playback_flags[2] = {};
    int32_t reaction_frame = 0;  ///< when the keeper's reaction is shown
    int32_t reaction_value = 0;
    void* snapshots = nullptr;
    void* segments[Scene_Actors] = {};
    int32_t segment_counts[Scene_Actors] = {};
};
extern Scene_State_Fields Scene_State;

/// A slot of the scene's player table: the player's identifying code (-1 empty) and name.
struct Scene_Player_Entry {
    int32_t code;
    const char* name;
};
/// Filled by the match's scene set-up before a builder runs: slots 0-10 home, 11-21 away.
extern Scene_Player_Entry Scene_Player_Table[22];
/// The codes of involved players 0-2 of the scene.
extern uint16_t Involved_Player_Codes[3];

/// Places taken by set-piece players, as (|x|, |y|).
extern float Occupied_Positions[20][2];

/// Frees the track there is, takes (F + 1) * 138 bytes and makes F the capacity; false when
/// no memory is left (no track then).
bool Track_Allocate(int32_t frames);
/// Returns the track to the memory manager.
void Track_Release();
/// The entry of an actor at a frame; null outside the track.
Track_Entry* Track_At(int32_t actor, int32_t frame);
/// Metres from the centre spot of a stored coordinate.
float Track_X(const Track_Entry& e);
float Track_Y(const Track_Entry& e);

void Occupy_Position(int32_t index, float x, float y);
bool Position_Is_Free(int32_t count, float x, float y);
int32_t Find_Scene_Player(int32_t team, int32_t which);
bool Random_Free_Position(int32_t count, float x0, float dx, float y0, float dy, float* x, float* y);
bool Random_Box_Edge_Position(int32_t count, float s, float* x, float* y);
/// Frames first to end - 1 of an actor; an x of exactly -1.0 keeps the stored x. Frames outside
/// the track are not written. Returns the frame after the last one written.
int32_t Track_Fill(int32_t actor, int32_t first, int32_t end, float x, float y, int32_t phase, int32_t pose);
/// The same for one frame of an actor.
void Track_Set(int32_t actor, int32_t frame, float x, float y, int32_t phase, int32_t pose);
/// The ball's entry with its height in whole metres and 1/256 parts.
void Track_Set_Ball(int32_t frame, float x, float y, float height);
int32_t Direction_Index(float dx, float dy);
struct Schuss_Daten;
float Ball_Lift_Speed(const Schuss_Daten* shot, float low, float high, float ux, float uy, float h0);
void Run_To_Goal_Mouth(int32_t actor, int32_t first, int32_t end, float x, float y, float s);
