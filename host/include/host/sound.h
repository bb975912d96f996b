// Sound output: stands in for DirectSound.
//
// One audio output per process mixes every voice in software: sound buffers made by a
// SoundDevice, the CD audio player, the video player's sound and the sample handles of
// sample.h. The `sdl` backend mixes in the SDL audio callback; where no audio device can be
// opened it keeps mixing into nothing at real-time pace, so cursors still advance and the
// programs run silently. The `headless` backend mixes only when asked: renderHeadlessAudio,
// or, before each sound call, up to the time of the clock given to setHeadlessAudioClock or of
// an installed host VirtualClock (clock.h); tests read what was mixed from a capture.
//
// Units and ranges, as the programs expect them:
// - volume in hundredths of a decibel, 0 (full) .. -10000 (silent);
// - pan -10000 (left only) .. 0 (centre) .. 10000 (right only);
// - frequency in Hz, 100 .. 100000, 0 meaning the buffer's own rate;
// - positions and sizes in bytes of the buffer's own format.
//
// Cursors: the play cursor is the next byte the mixer reads; the write cursor equals it (the
// mixer copies nothing ahead), so every byte outside [play, end of the current block) may be
// rewritten safely. A non-looping buffer that reaches its end stops and rewinds to 0.
//
// Buffers share the mixer with the audio thread: every call is thread-safe. A buffer handle
// may outlive its device. Lock hands out pointers into the buffer's memory, valid until the
// matching unlock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

namespace detail {
struct Voice;
}

inline constexpr uint16_t kWaveFormatPcm = 1;

/// The format of PCM sound data, field for field as a WAV file's "fmt " chunk holds it.
struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

/// PCM format with block align and byte rate filled in.
WaveFormat makePcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels);
/// True for PCM of 8 or 16 bits, 1 or 2 channels, 100..100000 Hz and a consistent block align.
bool isPlayablePcm(const WaveFormat& format);

enum class SoundResult {
    Ok,
    InvalidParam,        ///< an argument out of range
    InvalidCall,         ///< not possible on this buffer (e.g. lock of the primary buffer)
    ControlUnavailable,  ///< the buffer was created without that control
    BadFormat,           ///< not playable PCM
    Allocated,           ///< no voice left
    BufferLost,          ///< the buffer is lost; restore it first
    OutOfMemory,
};

// Buffer flags (the values of the DirectSound capability bits, so the programs' numbers hold).
inline constexpr uint32_t kSoundPrimaryBuffer = 0x1;
inline constexpr uint32_t kSoundStatic = 0x2;
inline constexpr uint32_t kSoundLocHardware = 0x4;
inline constexpr uint32_t kSoundLocSoftware = 0x8;
inline constexpr uint32_t kSoundCtrl3D = 0x10;
inline constexpr uint32_t kSoundCtrlFrequency = 0x20;
inline constexpr uint32_t kSoundCtrlPan = 0x40;
inline constexpr uint32_t kSoundCtrlVolume = 0x80;

// Status bits.
inline constexpr uint32_t kSoundStatusPlaying = 0x1;
inline constexpr uint32_t kSoundStatusBufferLost = 0x2;
inline constexpr uint32_t kSoundStatusLooping = 0x4;

// Lock flags.
inline constexpr uint32_t kSoundLockFromWriteCursor = 0x1;
inline constexpr uint32_t kSoundLockEntireBuffer = 0x2;

inline constexpr int32_t kSoundVolumeMax = 0;
inline constexpr int32_t kSoundVolumeMin = -10000;
inline constexpr int32_t kSoundPanLeft = -10000;
inline constexpr int32_t kSoundPanRight = 10000;
inline constexpr uint32_t kSoundFrequencyOriginal = 0;
inline constexpr uint32_t kSoundFrequencyMin = 100;
inline constexpr uint32_t kSoundFrequencyMax = 100000;

/// The most voices that may exist at once (buffers and duplicates together).
inline constexpr int kSoundMaxVoices = 256;

struct SoundBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;   ///< ignored for the primary buffer
    WaveFormat format{};  ///< ignored for the primary buffer
};

/// The one or two regions a lock hands out (the second when the range wraps).
struct SoundLock {
    uint8_t* ptr1 = nullptr;
    uint32_t bytes1 = 0;
    uint8_t* ptr2 = nullptr;
    uint32_t bytes2 = 0;
};

/// 3-D settings of a buffer. Accepted and kept; they do not change the mix.
struct Sound3DSettings {
    float position[3] = {0, 0, 0};
    float coneOrientation[3] = {0, 0, 1};
    int32_t coneOutsideVolume = 0;
    uint32_t insideConeAngle = 360;
    uint32_t outsideConeAngle = 360;
    float minDistance = 1.0f;
    float maxDistance = 1e9f;
};

struct SoundCaps {
    uint32_t maxVoices = kSoundMaxVoices;
    uint32_t freeVoices = 0;
    uint32_t freeHwMixingStaticBuffers = 0;  ///< always 0: every buffer is mixed in software
    uint32_t minSecondaryRate = kSoundFrequencyMin;
    uint32_t maxSecondaryRate = kSoundFrequencyMax;
};

/// Stands in for a DirectSound buffer (primary or secondary).
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    /// Locks `bytes` from `offset` (wrapping at the end into a second region).
    SoundResult lock(uint32_t offset, uint32_t bytes, SoundLock& out, uint32_t flags = 0);
    SoundResult unlock(const SoundLock& lock);
    /// Plays from the current position, once or looping.
    SoundResult play(bool looping);
    SoundResult stop();
    SoundResult setCurrentPosition(uint32_t bytePos);
    SoundResult getCurrentPosition(uint32_t* play, uint32_t* write);
    /// kSoundStatus* bits.
    uint32_t status();
    /// Ends the lost state; the data is zeroed and must be written again.
    SoundResult restore();

    SoundResult setVolume(int32_t hundredthsDb);
    int32_t volume() const;
    SoundResult setPan(int32_t pan);
    int32_t pan() const;
    SoundResult setFrequency(uint32_t hz);
    uint32_t frequency() const;

    uint32_t flags() const;
    uint32_t bytes() const;
    WaveFormat format() const;
    /// Primary buffer only: sets the output format (8 or 16 bits, 1 or 2 channels).
    SoundResult setFormat(const WaveFormat& format);

    /// Only on buffers created with kSoundCtrl3D.
    SoundResult set3D(const Sound3DSettings& settings);
    SoundResult get3D(Sound3DSettings& out) const;

private:
    friend class SoundDevice;
    explicit SoundBuffer(std::shared_ptr<detail::Voice> voice);
    std::shared_ptr<detail::Voice> m_voice;
};

/// Stands in for the DirectSound object.
class SoundDevice {
public:
    /// Opens the process's audio output on first use. Always succeeds: without an audio
    /// device the output is silent.
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    SoundResult createBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>& out);
    /// A new voice over the same data with its own cursor, volume, pan and frequency.
    SoundResult duplicateBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out);
    SoundCaps caps() const;
    /// The format last set on the primary buffer (22050 Hz, 16-bit stereo at first).
    WaveFormat primaryFormat() const;
};

/// The output rate of the mixer, in frames per second (16-bit stereo frames).
uint32_t soundMixRate();
/// Stops the audio output; used once at exit.
void shutdownSound();

// Headless backend only (each returns false or nothing elsewhere).

/// Mixes `frames` output frames now.
bool renderHeadlessAudio(size_t frames);
/// Keeps every mixed frame (interleaved left, right) while on; off at first.
void setHeadlessAudioCapture(bool on);
/// The frames captured since the last call, interleaved left, right.
std::vector<int16_t> takeHeadlessAudio();
/// Before each sound call, mixes up to the given millisecond clock (null: the host's virtual
/// clock while one is installed, else only on request).
void setHeadlessAudioClock(std::function<uint32_t()> milliseconds);
/// Marks every secondary buffer lost, as a device taken by another program would.
void loseHeadlessSoundBuffers();
/// Makes the primary buffer refuse output formats of the given bits (0 refuses none).
void refuseHeadlessPrimaryBits(int bits);

}  // namespace host
