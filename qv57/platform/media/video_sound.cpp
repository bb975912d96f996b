// The video's sound through the sample service (see video_sound.h).
#include "platform/media/video_sound.h"

#include <cstring>

#include "host/clock.h"
#include "host/sample.h"
#include "platform/media/video.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

// Feeds the video's sound to a sample handle in one of two ways, both drawing on the ring through
// Video_Sound_Block_Copy. Init_Video_Sound prepares a handle and a two-part buffer, which
// Feed_Video_Sound fills one part at a time, waiting if need be. The callback way is set up by its
// Init, runs between Start and Stop, and never waits: Video_Sound_Callback hands over one piece
// whenever a buffer is free. Both ways advance the same ring position and the same
// Video_Sound_Queued count, so they are alternatives, not partners.
host::SampleHandle* Video_Sample = nullptr;
uint8_t* Video_Sound_Buffer = nullptr;
std::atomic<int32_t> Video_Sound_Queued{0};

namespace {

// The callback set-up's own handle and the sound block it hands out in 1,764-byte pieces.
host::SampleHandle* callback_sample = nullptr;
uint8_t callback_block[Video_Sound_Block];
// Bytes of callback_block already handed out. The full size means that nothing is left, so the
// first callback fetches a block.
int32_t callback_used = Video_Sound_Block;
uint8_t callback_piece[Video_Callback_Bytes];

// Silence of 8-bit unsigned sound.
constexpr uint8_t kSilence = 0x80;

}  // namespace

int Init_Video_Sound() {
    // Releasing first lets the set-up be called again without losing the earlier handle and
    // buffer.
    DeInit_Video_Sound();
    Video_Sound_Buffer = static_cast<uint8_t*>(host::allocLockedMemory(Video_Sound_Buffer_Size));
    if (!Video_Sound_Buffer) return 0;
    std::memset(Video_Sound_Buffer, kSilence, Video_Sound_Buffer_Size);
    Video_Sample = new host::SampleHandle();
    Video_Sample->setFormat(8, 1);
    Video_Sample->setPlaybackRate(Video_Sound_Rate);
    Video_Sound_Queued = 0;
    return 1;
}

void DeInit_Video_Sound() {
    if (Video_Sample) {
        // The handle is ended before the buffer is freed, because it was given pointers into that
        // buffer.
        Video_Sample->end();
        delete Video_Sample;
        Video_Sample = nullptr;
    }
    if (Video_Sound_Buffer) host::freeLockedMemory(Video_Sound_Buffer);
    Video_Sound_Buffer = nullptr;
}

int32_t Feed_Video_Sound() {
    if (!Video_Sample || !Video_Sound_Buffer) return -1;
    int index = Video_Sample->bufferReady();
    // A handle that does not play frees no buffer: the wait ends rather than hold the game.
    while (index < 0 && Video_Sample->status() == host::SampleStatus::Playing) {
        host::sleepMs(1);
        index = Video_Sample->bufferReady();
    }
    if (index < 0) return -1;
    // The buffer index picks the part: 0 starts at byte 0, 1 at byte 7,056.
    uint8_t* half = Video_Sound_Buffer + index * Video_Sound_Feed_Bytes;
    Video_Sound_Block_Copy(half);
    Video_Sample->loadBuffer(index, half, Video_Sound_Feed_Bytes);
    Video_Sound_Queued += Video_Sound_Feed_Bytes;
    return index;
}

int Video_Sound_Callback_Init() {
    Video_Sound_Callback_Release();
    callback_sample = new host::SampleHandle();
    if (!callback_sample->setFormat(8, 1) || !callback_sample->setPlaybackRate(Video_Callback_Rate)) {
        Video_Sound_Callback_Release();
        return 0;
    }
    callback_used = Video_Sound_Block;
    Video_Sound_Queued = 0;
    // The callback is installed switched off; Video_Sound_Callback_Start turns it on after
    // starting the handle.
    Sound_Callback_Enabled = 0;
    Sound_Callback = Video_Sound_Callback;
    return 1;
}

void Video_Sound_Callback_Start() {
    if (!callback_sample) return;
    callback_sample->start();
    Sound_Callback_Enabled = 1;
}

void Video_Sound_Callback_Stop() {
    Sound_Callback_Enabled = 0;
    if (callback_sample) callback_sample->stop();
}

void Video_Sound_Callback_Release() {
    Sound_Callback_Enabled = 0;
    // Removes the callback only if it is this one, so that another user's callback stays in place.
    if (Sound_Callback.load() == Video_Sound_Callback) Sound_Callback = nullptr;
    if (callback_sample) {
        callback_sample->end();
        delete callback_sample;
        callback_sample = nullptr;
    }
}

void Video_Sound_Callback(uint32_t) {
    if (!callback_sample) return;
    const int index = callback_sample->bufferReady();
    // Checked before the ring is touched, so no sound is taken that could not be queued.
    if (index < 0) return;
    // A block lasts for two pieces, at offsets 0 and 1,764; then callback_used is 3,528 and the
    // next call fetches a new one. The piece size must divide the block size, or the copy below
    // would run past the block's end.
    if (callback_used >= Video_Sound_Block) {
        Video_Sound_Block_Copy(callback_block);
        callback_used = 0;
    }
    std::memcpy(callback_piece, callback_block + callback_used, Video_Callback_Bytes);
    callback_used += Video_Callback_Bytes;
    callback_sample->loadBuffer(index, callback_piece, Video_Callback_Bytes);
    Video_Sound_Queued += Video_Callback_Bytes;
}
