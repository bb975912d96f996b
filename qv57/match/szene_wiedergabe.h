// The playback of a goal scene in the 3-D world: the track advanced by the clock, the actors
// placed, the cameras steered, the picture rendered with its panorama, shadows, labels and
// caption and copied into the scene window, the scene sounds, the snapshot of a recorded goal
// and the options screen's preview.
#pragma once

#include <cstdint>

/// The time (ms) up to which the track has been played; 0 unset.
extern double Scene_Clock;
/// 0 while the scene runs; counted up to 40 after the end of the track.
extern int32_t Scene_End_Counter;
/// 27 when the playback is to end.
extern int32_t Scene_Exit_Code;
/// 0 none, 1 names of the two involved players, 2 all names, 3 numbers of the two, 4 all numbers.
extern uint8_t Scene_Label_Mode;
/// The number a scene of a human manager's match gets (his manager index), -1 none.
extern int32_t Scene_Number;
extern bool Scene_Ball_Out;
/// The actors' players chosen for labels 1 and 3 (-1 none).
extern int32_t Scene_Labels[2];

/// Called after each picture of ShowScene (a test's clock and input step); none by default.
extern void (*Scene_Picture_Observer)();

/// Plays the current scene until the viewer leaves it or it ends.
void ShowScene();
/// One picture of the options screen's preview.
void Preview_Frame();
/// Advances the track to the time; true when the end was reached in this call.
bool Ani_Step(uint32_t time, int32_t single, int32_t direction);
void Ani_Place(int32_t frame);
void AniReplay();
int32_t Current_Frame();
/// Places the actors of another frame, keeping the current one.
void Show_Frame(int32_t frame);
/// Camera, panorama, figures, ball and the render with its shadow pass.
void Render_Frame();
void Draw_Labels();
/// kind 0 the ball (volume from the distance 0-100), 2 the goal.
void Play_Scene_Sound(int32_t player, int32_t kind, int32_t volume);
/// How many pictures the end counter starts at when the track ends.
int32_t Scene_End_Delay();
/// The picture (200 x 180) of the chosen frame saved as "snap%d.all" in the temporary folder.
void Snap_Shot();
