// The program's own layer over the sound device: up to 30 buffers made from a canonical
// 44-byte WAV header and the data that follows it, and one streamed sound played through a
// 320,000-byte buffer refilled by halves.
#pragma once

#include <cstdint>

constexpr int DS_Buffer_Count = 30;
constexpr int32_t Stream_Buffer_Size = 320000;

extern uint8_t Stream_Header[44];

int DS_Init();
void DS_Exit();
/// True while the device is set up.
bool DS_Ready();
/// A buffer from a WAV image in memory; `total` is the image's byte count when known (the data
/// size of the header is cut to it). The entry or -1.
int32_t DS_Create(const uint8_t* sound, int32_t volume, int32_t pan, int streaming, int32_t total = -1);
int32_t DS_Stream_Start(const uint8_t* data, int32_t size);
int32_t DS_Stream_Serve(int32_t entry);
int DS_Fill(int32_t entry);
void DS_Restore(int32_t entry);
int DS_Play(int32_t entry, int loop, int32_t volume, int32_t pan);
void DS_Stop(int32_t entry);
void DSVol(int32_t entry, int32_t volume);
void DS_Set_Pan(int32_t entry, int32_t pan);
int32_t DS_Get_Position(int32_t entry);
void DS_DeRegister(int32_t entry);
int DS_Get_Status(int32_t entry);
int DS_Count();
/// Game volume 0-100 (-1 full) to hundredths of a decibel.
int32_t DS_Volume_Scale(int32_t volume);
/// The volume a buffer is set to (tests and traces).
int32_t DS_Current_Volume(int32_t entry);

/// Checks a 44-byte header: PCM, 1 or 2 channels, 8 or 16 bits, "data" at offset 36.
bool Wave_Header_Ok(const uint8_t* header);
int32_t Read_Stream_Header(const char* path);
void Set_Video_Wave_Header();
bool Four_CC_Equal(const void* a, const void* b);

/// Starts streaming a WAV file through sound slot 72 from a byte offset into its sound data
/// (taken round the data's length); 72 or -1.
int32_t Digi_Stream(const char* path, int32_t a, int32_t b, int32_t volume, int32_t* size_out, int32_t c);
void Serve_Digi_Stream_Sound();
void Stop_Digi_Stream_Sound();
