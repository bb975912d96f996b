// The process's software mixer: every sound buffer voice and every queued stream (CD, video
// sound, sample handles) is mixed here into 16-bit stereo at kMixRate. The backend driver only
// pulls mixed frames (sdl from its audio callback, headless on demand).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host/mixer.h"
#include "host/sound.h"

namespace host::detail {

inline constexpr uint32_t kMixRate = 22050;

/// A sound buffer's state. Duplicates share `data`.
struct Voice {
    std::shared_ptr<std::vector<uint8_t>> data;
    WaveFormat format{};
    uint32_t flags = 0;
    bool primary = false;
    bool registered = false;  ///< in the core's voice list (secondary buffers)
    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint64_t pos = 0;  ///< 32.32 fixed point, in frames of the buffer's format
    uint32_t frequency = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    Sound3DSettings settings3D{};
};

enum class StreamEvent { ChunkStarted, ChunkFinished, Drained };

/// A queue of 16-bit stereo chunks at kMixRate, played one after the other.
struct Stream {
    struct Chunk {
        std::vector<int16_t> samples;  ///< interleaved left, right
        uint32_t id = 0;
        size_t frame = 0;  ///< frames already mixed
        bool started = false;
    };
    MixerLine line = MixerLine::WaveOut;
    std::deque<Chunk> chunks;
    uint64_t consumedFrames = 0;
    bool paused = false;
    bool drainReported = true;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    /// Called without the core lock held, on the thread that mixed.
    std::function<void(StreamEvent, uint32_t chunkId)> onEvent;
};

/// Pulls mixed frames out of the core; one per backend.
class AudioDriver {
public:
    virtual ~AudioDriver() = default;
    virtual bool audible() const = 0;
    virtual bool headless() const = 0;
    virtual void shutdown() = 0;
};

class AudioCore {
public:
    static AudioCore& get();

    std::recursive_mutex& mutex() { return m_mutex; }

    /// Mixes `frames` frames into `out` (interleaved stereo) and then reports stream events.
    void mix(int16_t* out, size_t frames);
    /// Headless: mixes up to the clock, when one is set. Call without holding the lock.
    void sync();

    // Under the lock:
    bool addVoice(Voice* voice);
    void removeVoice(Voice* voice);
    int voiceCount() const { return static_cast<int>(m_voices.size()); }
    std::vector<Voice*>& voices() { return m_voices; }
    void addStream(const std::shared_ptr<Stream>& stream);
    void removeStream(const Stream* stream);

    /// Appends a chunk (interleaved stereo at kMixRate) to a stream.
    void push(Stream& stream, std::vector<int16_t> samples, uint32_t id);

    WaveFormat primaryFormat;
    int refusedPrimaryBits = 0;
    Sound3DSettings listener{};

    // Headless state.
    bool capture = false;
    std::vector<int16_t> captured;
    std::function<uint32_t()> clock;
    bool clockStarted = false;
    bool clockVirtual = false;
    uint32_t clockOrigin = 0;
    uint64_t clockFrames = 0;

    AudioDriver* driver();
    void shutdownDriver();

private:
    AudioCore();
    void mixVoice(Voice& v, float* acc, size_t frames);
    void mixStream(Stream& s, float* acc, size_t frames,
                   std::vector<std::pair<std::shared_ptr<Stream>, std::pair<StreamEvent, uint32_t>>>& events,
                   const std::shared_ptr<Stream>& self);

    std::recursive_mutex m_mutex;
    std::vector<Voice*> m_voices;
    std::vector<std::shared_ptr<Stream>> m_streams;
    std::vector<float> m_acc;
    std::unique_ptr<AudioDriver> m_driver;
    bool m_driverTried = false;
};

std::unique_ptr<AudioDriver> createSdlAudioDriver(AudioCore& core);
std::unique_ptr<AudioDriver> createHeadlessAudioDriver(AudioCore& core);

/// Linear amplitude of a DirectSound volume (hundredths of a decibel).
float volumeToGain(int32_t hundredthsDb);
/// Left and right factors of a DirectSound pan.
void panToGains(int32_t pan, float& left, float& right);

/// Converts interleaved PCM of any playable format to 16-bit stereo at kMixRate (linear
/// interpolation; `phase` carries the fractional position from one call to the next).
std::vector<int16_t> convertToMix(const uint8_t* data, size_t bytes, const WaveFormat& format,
                                  uint64_t& phase);

}  // namespace host::detail
