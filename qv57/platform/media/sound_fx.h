// Sound effects and samples: 8 voices that play, 64 loaded samples, and the streamed sound's
// slot; a sound of equal or higher priority takes a busy voice.
#pragma once

#include <cstdint>

#include "platform/system/files.h"

struct Sound_Slot {
    uint8_t* data = nullptr;  ///< the whole WAV image in the pool
    int32_t size = 0;
    int32_t priority = 0;
    int32_t sample = 0;
    int32_t rate = 0;
    int32_t handle = -1;
};

constexpr int Sound_Slot_Count = 73;
constexpr int Sound_Voices = 8;
constexpr int Sound_Stream_Slot = 72;

extern Sound_Slot Sound_Slots[Sound_Slot_Count];
extern int32_t NoDigiSound;
extern int32_t DigiSoundOff;

void Sound_Start(int32_t n);
int32_t Sound_Init();
void Sound_Exit();
int32_t Play_Digi_File(const char* path, int32_t priority, int32_t unused, int32_t pan, int32_t volume);
int32_t Load_Digi_Sample(const char* path);
int32_t Play_Digi_Sample(int32_t slot, int32_t priority, int32_t loop, int32_t pan, int32_t volume);
int32_t Free_Digi_Sample(int32_t slot);
int32_t Stop_Digi_Sound(int32_t voice);
void Stop_All_Voices();
int32_t Voice_Status(int32_t voice);
void Wait_Voice(int32_t voice);
void Set_Digi_Volume(int32_t slot, int32_t volume);
int32_t Sample_Length(int32_t slot);
void Release_Voice_Buffer(int32_t handle);
int32_t Get_Free_Voice(int32_t n, int32_t priority);
/// The length of an open file; its position stays.
int32_t File_Size(File_Handle file);
/// Back to the state before Sound_Start (tests).
void Sound_Reset();
