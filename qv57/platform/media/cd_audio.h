// Background music from the audio tracks of the game's CD; music tracks are numbered from a
// base track. Every call answers a result code: 0 done, 100 music off, 103 no CD-audio device
// (also a disc without audio tracks), 105 a command failed.
#pragma once

#include <cstdint>

constexpr int32_t CD_Done = 0;
constexpr int32_t CD_Music_Off = 100;
constexpr int32_t CD_No_Device = 103;
constexpr int32_t CD_Failed = 105;

extern int32_t CD_Base_Track;
extern int32_t CD_Music_Off_Flag;
extern int32_t CD_Last_Track;

int32_t CD_Play_Track(int32_t n);
int32_t CD_Stop();
int32_t CD_Stop_Wrap();
int32_t CD_Current_Track();
int32_t CD_Off();
/// Gives the device back (the end of the program, tests).
void CD_Release();

namespace host {
class CdAudio;
}
/// The device the calls use, null before the first one (tests look at what it plays).
host::CdAudio* CD_Device();
