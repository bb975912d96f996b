// Sound devices and buffers over the process's software mixer.
#include "host/sound.h"

#include "device_faults.h"

#include <algorithm>
#include <cstring>

#include "common/audio_core.h"

namespace host {

using detail::AudioCore;
using detail::Voice;

// Derives the two dependent fields: 22050 Hz, 16 bits and 2 channels give a blockAlign of 4 and
// 88200 bytes per second. Nothing is checked here; isPlayablePcm() does that.
WaveFormat makePcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels) {
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = channels;
    f.samplesPerSec = samplesPerSec;
    f.bitsPerSample = bitsPerSample;
    f.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    f.avgBytesPerSec = samplesPerSec * f.blockAlign;
    return f;
}

// blockAlign must agree with channels and bits because buffer sizes and positions are computed
// from it; a mismatch would split frames. avgBytesPerSec is not looked at.
bool isPlayablePcm(const WaveFormat& f) {
    return f.formatTag == kWaveFormatPcm && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= kSoundFrequencyMin &&
           f.samplesPerSec <= kSoundFrequencyMax && f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

namespace {

// Calls driver() before handing out the mixer. Code that only needs the mutex or a stored value
// uses AudioCore::get() directly instead.
AudioCore& core() {
    AudioCore& c = AudioCore::get();
    c.driver();
    return c;
}

/// Mixes up to the headless clock, then holds the mixer's lock.
struct Synced {
    // Relies on the declaration order: `core` is set first, then the comma expression runs sync()
    // before the mutex is locked. Since syncing comes first, a method that changes a voice does so
    // after the audio due up to now was mixed with the old state.
    Synced() : core(host::core()), lock((core.sync(), core.mutex())) {}
    AudioCore& core;
    std::lock_guard<std::recursive_mutex> lock;
};

uint32_t frameBytes(const Voice& v) {
    // A primary voice is created without a format being set, so the fallback of 1 avoids a
    // division by zero.
    return v.format.blockAlign ? v.format.blockAlign : 1;
}

uint32_t playCursor(const Voice& v) {
    if (!v.data) return 0;
    // The upper 32 bits of pos hold the whole frame number. Frame 100 of 16-bit stereo is byte
    // 400; a position at or past the end is reported as 0.
    const uint64_t byte = (v.pos >> 32) * frameBytes(v);
    return byte >= v.data->size() ? 0 : static_cast<uint32_t>(byte);
}

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<detail::Voice> voice) : m_voice(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
    std::lock_guard lock(AudioCore::get().mutex());
    // The mixer was given a raw pointer, so the voice must be taken out under the lock before
    // m_voice lets go of it. Primary voices are never added by createBuffer().
    if (m_voice->registered) AudioCore::get().removeVoice(m_voice.get());
}

// Hands out pointers straight into the voice's data, in two parts when the range runs past the
// end. In a buffer of 1000 bytes, offset 900 and 300 bytes give 100 bytes at 900 and 200 bytes at
// the start.
SoundResult SoundBuffer::lock(uint32_t offset, uint32_t bytes, SoundLock& out, uint32_t flags) {
    Synced s;
    Voice& v = *m_voice;
    out = SoundLock{};
    if (v.primary) return SoundResult::InvalidCall;
    if (v.lost) return SoundResult::BufferLost;
    const uint32_t size = static_cast<uint32_t>(v.data->size());
    // The play cursor serves as the write cursor, matching getCurrentPosition(), which reports one
    // value for both.
    if (flags & kSoundLockFromWriteCursor) offset = playCursor(v);
    // Tested after the cursor flag, so locking the entire buffer wins when both flags are given.
    if (flags & kSoundLockEntireBuffer) {
        offset = 0;
        bytes = size;
    }
    // A length above the buffer size would make the wrapped second part overlap the first.
    if (size == 0 || bytes == 0 || bytes > size || offset >= size) return SoundResult::InvalidParam;
    uint8_t* base = v.data->data();
    out.ptr1 = base + offset;
    out.bytes1 = std::min(bytes, size - offset);
    if (out.bytes1 < bytes) {
        out.ptr2 = base;
        out.bytes2 = bytes - out.bytes1;
    }
    return SoundResult::Ok;
}

// The caller wrote directly into the data, so there is nothing to copy back; only the pointers are
// checked to lie within this buffer. A null pointer passes, as ptr2 is null when the lock did not
// wrap.
SoundResult SoundBuffer::unlock(const SoundLock& l) {
    Synced s;
    Voice& v = *m_voice;
    if (v.primary) return SoundResult::InvalidCall;
    const uint8_t* base = v.data->data();
    const uint8_t* end = base + v.data->size();
    auto inside = [&](const uint8_t* p, uint32_t n) { return !p || (p >= base && p + n <= end); };
    if (!inside(l.ptr1, l.bytes1) || !inside(l.ptr2, l.bytes2)) return SoundResult::InvalidParam;
    return SoundResult::Ok;
}

// Leaves the position alone, so playing after stop() goes on from where it stood. A lost buffer
// must go through restore() first.
SoundResult SoundBuffer::play(bool looping) {
    Synced s;
    Voice& v = *m_voice;
    if (v.lost) return SoundResult::BufferLost;
    if (v.primary) {
        v.playing = true;
        v.looping = looping;
        return SoundResult::Ok;
    }
    v.looping = looping;
    v.playing = true;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::stop() {
    Synced s;
    m_voice->playing = false;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::setCurrentPosition(uint32_t bytePos) {
    Synced s;
    Voice& v = *m_voice;
    if (v.primary) return SoundResult::InvalidCall;
    if (bytePos >= v.data->size()) return SoundResult::InvalidParam;
    // Rounds down to a whole frame: with 4-byte frames, byte 10 becomes frame 2, which reads back
    // as byte 8.
    v.pos = static_cast<uint64_t>(bytePos / frameBytes(v)) << 32;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::getCurrentPosition(uint32_t* play, uint32_t* write) {
    Synced s;
    const uint32_t p = m_voice->primary ? 0 : playCursor(*m_voice);
    if (play) *play = p;
    if (write) *write = p;
    return SoundResult::Ok;
}

uint32_t SoundBuffer::status() {
    Synced s;
    const Voice& v = *m_voice;
    uint32_t st = 0;
    // Loss hides the other bits. Looping, below, is reported only while the voice plays.
    if (v.lost) return kSoundStatusBufferLost;
    if (v.playing) st |= kSoundStatusPlaying | (v.looping ? kSoundStatusLooping : 0);
    return st;
}

SoundResult SoundBuffer::restore() {
    Synced s;
    Voice& v = *m_voice;
    if (v.lost) {
        v.lost = false;
        // The old contents are replaced by silence, which is 0x80 for unsigned 8-bit samples and 0
        // for signed 16-bit ones. Duplicates share the same data, so they are silenced too. The
        // voice does not start again by itself.
        if (v.data) std::fill(v.data->begin(), v.data->end(), v.format.bitsPerSample == 8 ? 0x80 : 0);
    }
    return SoundResult::Ok;
}

SoundResult SoundBuffer::setVolume(int32_t hundredthsDb) {
    Synced s;
    // Controls work only if their flag was given when the buffer was created. Unlike pan and
    // frequency, volume is also accepted on a primary buffer.
    if (!(m_voice->flags & kSoundCtrlVolume)) return SoundResult::ControlUnavailable;
    if (hundredthsDb > kSoundVolumeMax || hundredthsDb < kSoundVolumeMin) return SoundResult::InvalidParam;
    m_voice->volume = hundredthsDb;
    return SoundResult::Ok;
}

int32_t SoundBuffer::volume() const {
    std::lock_guard lock(AudioCore::get().mutex());
    return m_voice->volume;
}

SoundResult SoundBuffer::setPan(int32_t pan) {
    Synced s;
    if (!(m_voice->flags & kSoundCtrlPan) || m_voice->primary) return SoundResult::ControlUnavailable;
    if (pan < kSoundPanLeft || pan > kSoundPanRight) return SoundResult::InvalidParam;
    m_voice->pan = pan;
    return SoundResult::Ok;
}

int32_t SoundBuffer::pan() const {
    std::lock_guard lock(AudioCore::get().mutex());
    return m_voice->pan;
}

SoundResult SoundBuffer::setFrequency(uint32_t hz) {
    Synced s;
    if (!(m_voice->flags & kSoundCtrlFrequency) || m_voice->primary) return SoundResult::ControlUnavailable;
    // The "original" value is let through ahead of the range check, as it need not lie within the
    // limits.
    if (hz != kSoundFrequencyOriginal && (hz < kSoundFrequencyMin || hz > kSoundFrequencyMax))
        return SoundResult::InvalidParam;
    m_voice->frequency = hz;
    return SoundResult::Ok;
}

uint32_t SoundBuffer::frequency() const {
    std::lock_guard lock(AudioCore::get().mutex());
    // A stored 0 stands for the format's own rate.
    return m_voice->frequency ? m_voice->frequency : m_voice->format.samplesPerSec;
}

uint32_t SoundBuffer::flags() const {
    return m_voice->flags;
}

uint32_t SoundBuffer::bytes() const {
    return m_voice->data ? static_cast<uint32_t>(m_voice->data->size()) : 0;
}

WaveFormat SoundBuffer::format() const {
    std::lock_guard lock(AudioCore::get().mutex());
    // The primary format lives in the mixer, not in the voice, so every primary buffer reports the
    // same one.
    return m_voice->primary ? AudioCore::get().primaryFormat : m_voice->format;
}

SoundResult SoundBuffer::setFormat(const WaveFormat& format) {
    Synced s;
    if (!m_voice->primary) return SoundResult::InvalidCall;
    if (!isPlayablePcm(format)) return SoundResult::BadFormat;
    // A value of 0 refuses nothing; otherwise only formats with exactly that many bits are turned
    // down. See refuseHeadlessPrimaryBits().
    if (s.core.refusedPrimaryBits && format.bitsPerSample == s.core.refusedPrimaryBits)
        return SoundResult::BadFormat;
    // The mix stays 16-bit stereo at its own rate; the format is kept for the programs to read.
    s.core.primaryFormat = format;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::set3D(const Sound3DSettings& settings) {
    Synced s;
    if (!(m_voice->flags & kSoundCtrl3D)) return SoundResult::ControlUnavailable;
    m_voice->settings3D = settings;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::get3D(Sound3DSettings& out) const {
    std::lock_guard lock(AudioCore::get().mutex());
    if (!(m_voice->flags & kSoundCtrl3D)) return SoundResult::ControlUnavailable;
    out = m_voice->settings3D;
    return SoundResult::Ok;
}

SoundDevice::SoundDevice() {
    core();
}

SoundDevice::~SoundDevice() = default;

SoundResult SoundDevice::createBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>& out) {
    // Whatever `out` held is released first, so it is empty after any failure.
    out.reset();
    // The flag is tested first, so a pending fault is not asked for when an ordinary buffer is
    // created.
    if ((desc.flags & kSoundPrimaryBuffer) && detail::takeDeviceFault("sound")) return SoundResult::InvalidCall;
    Synced s;
    auto v = std::make_shared<Voice>();
    v->flags = desc.flags;
    if (desc.flags & kSoundPrimaryBuffer) {
        v->primary = true;
        // An empty vector rather than null, so code that asks for the size needs no special case.
        // The voice is not added to the mixer and takes none of its places.
        v->data = std::make_shared<std::vector<uint8_t>>();
        out.reset(new SoundBuffer(v));
        return SoundResult::Ok;
    }
    if (!isPlayablePcm(desc.format)) return SoundResult::BadFormat;
    // At least one frame and at most 64 MiB. The format check above has already ruled out a
    // blockAlign of 0, which the rounding below divides by.
    if (desc.bytes < desc.format.blockAlign || desc.bytes > (64u << 20)) return SoundResult::InvalidParam;
    v->format = desc.format;
    // A whole number of frames, as the device rounds a buffer down.
    const uint32_t bytes = desc.bytes - desc.bytes % desc.format.blockAlign;
    v->data = std::make_shared<std::vector<uint8_t>>(bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0);
    // Whatever location was asked for, the buffer reports itself as a software one.
    v->flags &= ~kSoundLocHardware;
    v->flags |= kSoundLocSoftware;
    // When the mixer takes no more voices, the new voice is simply freed with `v`; no SoundBuffer
    // has been built around it yet.
    if (!s.core.addVoice(v.get())) return SoundResult::Allocated;
    out.reset(new SoundBuffer(v));
    return SoundResult::Ok;
}

SoundResult SoundDevice::duplicateBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) {
    out.reset();
    Synced s;
    const Voice& o = *original.m_voice;
    if (o.primary) return SoundResult::InvalidCall;
    auto v = std::make_shared<Voice>();
    // The sample data is shared, not copied: a write through either buffer changes both. Format
    // and control values are copied and can differ afterwards; position, playing and lost state
    // are not carried over.
    v->data = o.data;
    v->format = o.format;
    v->flags = o.flags;
    v->frequency = o.frequency;
    v->volume = o.volume;
    v->pan = o.pan;
    v->settings3D = o.settings3D;
    if (!s.core.addVoice(v.get())) return SoundResult::Allocated;
    out.reset(new SoundBuffer(v));
    return SoundResult::Ok;
}

SoundCaps SoundDevice::caps() const {
    Synced s;
    SoundCaps c;
    // Duplicates count as voices of their own; primary buffers do not count.
    c.freeVoices = static_cast<uint32_t>(kSoundMaxVoices - s.core.voiceCount());
    return c;
}

WaveFormat SoundDevice::primaryFormat() const {
    Synced s;
    return s.core.primaryFormat;
}

uint32_t soundMixRate() {
    return detail::kMixRate;
}

void shutdownSound() {
    AudioCore::get().shutdownDriver();
}

namespace {
// Guards the headless functions below, which do nothing with another driver or with none.
bool isHeadless() {
    auto* d = core().driver();
    return d && d->headless();
}
}  // namespace

bool renderHeadlessAudio(size_t frames) {
    if (!isHeadless()) return false;
    std::vector<int16_t> out;
    while (frames > 0) {
        // Mixes in pieces to bound the scratch buffer: 10000 frames become 4096, 4096 and 1808.
        // Each frame takes two samples, left and right. The scratch samples are dropped at the
        // end.
        const size_t n = std::min<size_t>(frames, 4096);
        out.resize(n * 2);
        AudioCore::get().mix(out.data(), n);
        frames -= n;
    }
    return true;
}

void setHeadlessAudioCapture(bool on) {
    if (!isHeadless()) return;
    std::lock_guard lock(AudioCore::get().mutex());
    AudioCore::get().capture = on;
    // Turning capture off throws away what has not been taken yet.
    if (!on) AudioCore::get().captured.clear();
}

std::vector<int16_t> takeHeadlessAudio() {
    std::vector<int16_t> out;
    if (!isHeadless()) return out;
    // Brings the mix up to the present clock first, so that the result includes the audio due by
    // now.
    AudioCore::get().sync();
    std::lock_guard lock(AudioCore::get().mutex());
    // The swap leaves `captured` empty, so each call returns only what was added since the last
    // one.
    out.swap(AudioCore::get().captured);
    return out;
}

void setHeadlessAudioClock(std::function<uint32_t()> milliseconds) {
    if (!isHeadless()) return;
    std::lock_guard lock(AudioCore::get().mutex());
    auto& c = AudioCore::get();
    c.clock = std::move(milliseconds);
    // Reset together with the clock under one lock, so that the started mark of the previous clock
    // is not applied to the new one.
    c.clockStarted = false;
}

void loseHeadlessSoundBuffers() {
    if (!isHeadless()) return;
    std::lock_guard lock(AudioCore::get().mutex());
    // Reaches the voices added to the mixer, which leaves out primary buffers. They refuse play()
    // and lock() until restore() is called on each.
    for (Voice* v : AudioCore::get().voices()) {
        v->lost = true;
        v->playing = false;
    }
}

void refuseHeadlessPrimaryBits(int bits) {
    if (!isHeadless()) return;
    std::lock_guard lock(AudioCore::get().mutex());
    // Passing 8, for example, makes setFormat() answer BadFormat to 8-bit formats; 0 lifts the
    // refusal. A primary format already set stays.
    AudioCore::get().refusedPrimaryBits = bits;
}

}  // namespace host
