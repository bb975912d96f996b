// Video sound of the football game: stands in for the Miles sound system's sample handles and
// its locked memory.
//
// A SampleHandle plays PCM (8 or 16-bit, mono or stereo, any rate) from two buffers in turn:
// the program asks which buffer is free (bufferReady), loads sound into it (loadBuffer), and
// the handle plays the loaded buffers in the order they were loaded, through the process's
// mixer on the wave-out line. When a buffer starts playing the start-of-buffer callback runs,
// so the program can fill the other one. The handle copies what it is given: the program may
// reuse its memory as soon as loadBuffer returns.
//
// Volume is 0..127 (127 full), pan 0..127 (0 left, 64 centre, 127 right). The callback runs on
// the thread that mixes (the audio thread, or the caller of the headless render) without any
// host lock held; it may call loadBuffer and bufferReady. Other calls are thread-safe too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace host {

enum class SampleStatus { Stopped, Playing, Done };

inline constexpr int kSampleBuffers = 2;
inline constexpr int32_t kSampleVolumeMax = 127;
inline constexpr int32_t kSamplePanCentre = 64;

class SampleHandle {
public:
    using BufferStartFn = std::function<void(SampleHandle& handle, int buffer)>;

    /// A handle with 8-bit mono sound at 22050 Hz, full volume, centred, stopped.
    SampleHandle();
    ~SampleHandle();
    SampleHandle(const SampleHandle&) = delete;
    SampleHandle& operator=(const SampleHandle&) = delete;

    /// Back to the defaults; queued sound is dropped.
    void init();
    /// False for other than 8/16 bits or 1/2 channels.
    bool setFormat(uint16_t bitsPerSample, uint16_t channels);
    /// False outside 100..100000 Hz.
    bool setPlaybackRate(uint32_t hz);
    void setVolume(int32_t volume);
    void setPan(int32_t pan);

    /// A buffer (0 or 1) that is neither queued nor playing, or -1 when both are busy.
    int bufferReady() const;
    /// Queues `bytes` of sound into buffer `index`; false for a busy buffer or a bad index.
    bool loadBuffer(int index, const void* data, size_t bytes);
    void setBufferStartCallback(BufferStartFn fn);

    /// Starts (or goes on) playing what is queued.
    void start();
    /// Holds playback where it is.
    void stop();
    /// Stops and drops everything queued.
    void end();
    /// Playing while started with sound queued; done once a started handle ran dry.
    SampleStatus status() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// Memory that stays in place for sound playback (the "locked" memory of the sound system);
/// null for 0 bytes or when none is left. Free it with freeLockedMemory.
void* allocLockedMemory(size_t bytes);
void freeLockedMemory(void* memory);

}  // namespace host
