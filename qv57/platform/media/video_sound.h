// The video's sound through the sample service: a sample handle fed from the video ring, either
// by a feed step or by a callback that the background thread's sound step calls every 50 ms.
// The player streams its sound through the sound layer instead, so nothing calls these.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {
class SampleHandle;
}

constexpr int32_t Video_Sound_Buffer_Size = 14112;
/// Bytes queued by one feed step (one half of the sound buffer).
constexpr int32_t Video_Sound_Feed_Bytes = 7056;
constexpr uint32_t Video_Sound_Rate = 22046;
/// Buffers of the callback set-up: 1,764 bytes at 22,050 samples a second.
constexpr int32_t Video_Callback_Bytes = 1764;
constexpr uint32_t Video_Callback_Rate = 22050;

extern host::SampleHandle* Video_Sample;
extern uint8_t* Video_Sound_Buffer;
/// Bytes queued on the handle since it was set up (tests).
extern std::atomic<int32_t> Video_Sound_Queued;

/// The handle and its 14,112-byte buffer, 8-bit mono at 22,046 samples a second; 1 or 0.
int Init_Video_Sound();
void DeInit_Video_Sound();
/// Waits for a free sample buffer while the handle plays, copies the next sound block of the
/// ring into it and queues 7,056 bytes; the buffer used, or -1 when none came free.
int32_t Feed_Video_Sound();

/// The callback set-up: a handle of 1,764-byte buffers at 22,050 samples a second, fed by the
/// sound step of the background thread once it is started; 1 or 0.
int Video_Sound_Callback_Init();
void Video_Sound_Callback_Start();
void Video_Sound_Callback_Stop();
void Video_Sound_Callback_Release();
/// The sound step's call: queues the next 1,764 bytes when a buffer is free.
void Video_Sound_Callback(uint32_t due_time);
