// The recorded goal scene: the match engine's recording of a play turned into the key-frame
// track of the playback, with its snapshots and per-actor movement segments kept beside it.
#pragma once

#include <cstdint>

/// One snapshot of the recording in memory; positions in metres from the left goal line and
/// the touch line.
struct Scene_Snapshot {
    float x[23], y[23];
    uint8_t contact[23];
    uint8_t partner[23];  ///< 255 none
    uint8_t e[9];
    const char* lines;  ///< the two 80-byte commentary lines in the recording
    Scene_Snapshot* next;
};

/// One actor's movement between two snapshots.
struct Track_Segment {
    float x, y, dx, dy, length;
    uint8_t direction, contact, merged, partner;
    int16_t wait, move;
};
static_assert(sizeof(Track_Segment) == 28);

/// The point the playback's camera 0 looks at (the player of pose 6); the shot of a recorded
/// scene makes it the scorer's place to cheer.
extern float Scene_Focus[3];
extern bool Scene_Focus_Set;

/// Builds the track from a recording of the given length; 1 when built, 0 when memory ran out
/// or the recording is malformed (no scene is shown then).
int32_t AniLoad(const uint8_t* recording, int32_t length);
/// Frees the snapshots and segments of a recorded scene.
void AniLoad_Free();
/// No player turns more than one direction step, and that on odd frames only (frames 1 to P - 1).
void Track_Limit_Turns(int32_t P);
/// Players who stand, walk or run closer than 0.3 m are pushed apart around their closest
/// approach (frames 0 to P - 1).
void Track_Spacing(int32_t P);
