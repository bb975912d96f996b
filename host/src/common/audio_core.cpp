// The software mixer shared by every sound user of the process.
#include "common/audio_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/app.h"
#include "host/clock.h"

namespace host::detail {

namespace {

// The output follows the backend runApp installed; without one (tests on a headless session or
// none) the host is headless.
bool headlessRequested() { return backendKind() == BackendKind::Headless; }

inline float sampleAt(const uint8_t* data, uint32_t frame, int channel, const WaveFormat& f) {
    const uint8_t* p = data + static_cast<size_t>(frame) * f.blockAlign;
    if (f.channels == 2) p += (f.bitsPerSample / 8) * channel;
    if (f.bitsPerSample == 8) return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
}

int16_t clamp16(float v) {
    long r = std::lrint(v);
    return static_cast<int16_t>(std::clamp<long>(r, -32768, 32767));
}

}  // namespace

float volumeToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= kSoundVolumeMin) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

void panToGains(int32_t pan, float& left, float& right) {
    left = 1.0f;
    right = 1.0f;
    if (pan < 0) right = volumeToGain(pan);
    if (pan > 0) left = volumeToGain(-pan);
}

std::vector<int16_t> convertToMix(const uint8_t* data, size_t bytes, const WaveFormat& format,
                                  uint64_t& phase) {
    std::vector<int16_t> out;
    if (!isPlayablePcm(format)) return out;
    const uint32_t frames = static_cast<uint32_t>(bytes / format.blockAlign);
    if (frames == 0) return out;
    const uint64_t step = (static_cast<uint64_t>(format.samplesPerSec) << 32) / kMixRate;
    uint64_t pos = phase;
    out.reserve(static_cast<size_t>((static_cast<uint64_t>(frames) << 32) / step + 2) * 2);
    while ((pos >> 32) < frames) {
        const uint32_t i = static_cast<uint32_t>(pos >> 32);
        const uint32_t j = i + 1 < frames ? i + 1 : i;
        const float frac = static_cast<float>(pos & 0xFFFFFFFFu) / 4294967296.0f;
        for (int c = 0; c < 2; ++c) {
            const float a = sampleAt(data, i, c, format);
            const float b = sampleAt(data, j, c, format);
            out.push_back(clamp16(a + (b - a) * frac));
        }
        pos += step;
    }
    phase = pos - (static_cast<uint64_t>(frames) << 32);
    return out;
}

AudioCore& AudioCore::get() {
    // Never destroyed: the audio thread may still be mixing while static objects go away.
    static AudioCore* core = new AudioCore();
    return *core;
}

AudioCore::AudioCore() {
    primaryFormat = makePcmFormat(22050, 16, 2);
}

AudioDriver* AudioCore::driver() {
    std::lock_guard lock(m_mutex);
    if (!m_driverTried) {
        m_driverTried = true;
        m_driver = headlessRequested() ? createHeadlessAudioDriver(*this) : createSdlAudioDriver(*this);
    }
    return m_driver.get();
}

void AudioCore::shutdownDriver() {
    std::unique_ptr<AudioDriver> d;
    {
        std::lock_guard lock(m_mutex);
        d = std::move(m_driver);
    }
    // Outside the lock: the SDL callback may be waiting for it.
    if (d) d->shutdown();
    std::lock_guard lock(m_mutex);
    m_driverTried = false;
}

bool AudioCore::addVoice(Voice* voice) {
    if (static_cast<int>(m_voices.size()) >= kSoundMaxVoices) return false;
    m_voices.push_back(voice);
    voice->registered = true;
    return true;
}

void AudioCore::removeVoice(Voice* voice) {
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), voice), m_voices.end());
    voice->registered = false;
}

void AudioCore::addStream(const std::shared_ptr<Stream>& stream) {
    m_streams.push_back(stream);
}

void AudioCore::removeStream(const Stream* stream) {
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [&](const std::shared_ptr<Stream>& s) { return s.get() == stream; }),
                    m_streams.end());
}

void AudioCore::push(Stream& stream, std::vector<int16_t> samples, uint32_t id) {
    if (samples.size() < 2) return;
    samples.resize(samples.size() & ~size_t{1});
    Stream::Chunk c;
    c.samples = std::move(samples);
    c.id = id;
    stream.chunks.push_back(std::move(c));
    stream.drainReported = false;
}

void AudioCore::mixVoice(Voice& v, float* acc, size_t frames) {
    const auto& f = v.format;
    const uint32_t count = v.data && f.blockAlign ? static_cast<uint32_t>(v.data->size() / f.blockAlign) : 0;
    if (count == 0) {
        v.playing = false;
        return;
    }
    const uint8_t* data = v.data->data();
    const uint32_t freq = v.frequency ? v.frequency : f.samplesPerSec;
    const uint64_t step = (static_cast<uint64_t>(freq) << 32) / kMixRate;
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    float pl, pr;
    panToGains(v.pan, pl, pr);
    const float g = volumeToGain(v.volume);
    const float gl = g * pl * mixerGain(MixerLine::WaveOut, 0);
    const float gr = g * pr * mixerGain(MixerLine::WaveOut, 1);
    for (size_t n = 0; n < frames; ++n) {
        if (v.pos >= end) {
            if (!v.looping) {
                v.playing = false;
                v.pos = 0;
                return;
            }
            v.pos %= end;
        }
        const uint32_t i = static_cast<uint32_t>(v.pos >> 32);
        const uint32_t frac32 = static_cast<uint32_t>(v.pos & 0xFFFFFFFFu);
        float l = sampleAt(data, i, 0, f);
        float r = sampleAt(data, i, 1, f);
        if (frac32) {
            const uint32_t j = i + 1 < count ? i + 1 : (v.looping ? 0 : i);
            const float frac = static_cast<float>(frac32) / 4294967296.0f;
            l += (sampleAt(data, j, 0, f) - l) * frac;
            r += (sampleAt(data, j, 1, f) - r) * frac;
        }
        acc[2 * n] += l * gl;
        acc[2 * n + 1] += r * gr;
        v.pos += step;
    }
    if (v.pos >= end) {
        if (v.looping) {
            v.pos %= end;
        } else {
            v.playing = false;
            v.pos = 0;
        }
    }
}

void AudioCore::mixStream(
    Stream& s, float* acc, size_t frames,
    std::vector<std::pair<std::shared_ptr<Stream>, std::pair<StreamEvent, uint32_t>>>& events,
    const std::shared_ptr<Stream>& self) {
    const float gl = s.gainLeft * mixerGain(s.line, 0);
    const float gr = s.gainRight * mixerGain(s.line, 1);
    size_t n = 0;
    while (n < frames && !s.chunks.empty()) {
        auto& c = s.chunks.front();
        if (!c.started) {
            c.started = true;
            events.push_back({self, {StreamEvent::ChunkStarted, c.id}});
        }
        const size_t total = c.samples.size() / 2;
        const size_t take = std::min(frames - n, total - c.frame);
        for (size_t k = 0; k < take; ++k) {
            acc[2 * (n + k)] += c.samples[2 * (c.frame + k)] * gl;
            acc[2 * (n + k) + 1] += c.samples[2 * (c.frame + k) + 1] * gr;
        }
        c.frame += take;
        n += take;
        s.consumedFrames += take;
        if (c.frame >= total) {
            events.push_back({self, {StreamEvent::ChunkFinished, c.id}});
            s.chunks.pop_front();
        }
    }
    if (s.chunks.empty() && !s.drainReported) {
        s.drainReported = true;
        events.push_back({self, {StreamEvent::Drained, 0}});
    }
}

void AudioCore::mix(int16_t* out, size_t frames) {
    std::vector<std::pair<std::shared_ptr<Stream>, std::pair<StreamEvent, uint32_t>>> events;
    {
        std::lock_guard lock(m_mutex);
        m_acc.assign(frames * 2, 0.0f);
        for (Voice* v : m_voices)
            if (v->playing && !v->lost) mixVoice(*v, m_acc.data(), frames);
        for (const auto& s : m_streams)
            if (!s->paused) mixStream(*s, m_acc.data(), frames, events, s);
        for (size_t i = 0; i < frames * 2; ++i) out[i] = clamp16(m_acc[i]);
        if (capture) captured.insert(captured.end(), out, out + frames * 2);
    }
    for (auto& [stream, ev] : events)
        if (stream->onEvent) stream->onEvent(ev.first, ev.second);
}

void AudioCore::sync() {
    uint64_t frames = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_driver || !m_driver->headless()) return;
        // A clock given by a test, else the host's virtual clock while one is installed.
        const bool useVirtual = !clock && virtualClockActive();
        if (!clock && !useVirtual) {
            clockStarted = false;
            return;
        }
        const uint32_t now = clock ? clock() : tickCount();
        if (useVirtual != clockVirtual || (clockStarted && now - clockOrigin > 0x80000000u))
            clockStarted = false;
        clockVirtual = useVirtual;
        if (!clockStarted) {
            clockStarted = true;
            clockOrigin = now;
            clockFrames = 0;
        }
        const uint64_t due = static_cast<uint64_t>(now - clockOrigin) * kMixRate / 1000;
        if (due > clockFrames) frames = due - clockFrames;
        clockFrames += frames;
    }
    std::vector<int16_t> scratch;
    while (frames > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, 4096));
        scratch.resize(n * 2);
        mix(scratch.data(), n);
        frames -= n;
    }
}

}  // namespace host::detail
