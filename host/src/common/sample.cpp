// Double-buffered sample handles over a mixer stream.
#include "host/sample.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "common/audio_core.h"
#include "host/sound.h"

namespace host {

using detail::AudioCore;

namespace {
enum class BufferState { Free, Queued, Playing };
}

struct SampleHandle::State {
    mutable std::recursive_mutex mutex;
    SampleHandle* owner = nullptr;
    WaveFormat format = makePcmFormat(22050, 8, 1);
    int32_t volume = kSampleVolumeMax;
    int32_t pan = kSamplePanCentre;
    BufferState buffers[kSampleBuffers] = {BufferState::Free, BufferState::Free};
    int nextFree = 0;
    bool started = false;
    uint64_t phase = 0;
    std::shared_ptr<detail::Stream> stream;
    BufferStartFn onStart;

    void applyGains() {
        // Under the core lock.
        const float v = static_cast<float>(std::clamp(volume, 0, kSampleVolumeMax)) / kSampleVolumeMax;
        const int32_t p = std::clamp(pan, 0, 127);
        stream->gainLeft = v * (p <= kSamplePanCentre ? 1.0f : static_cast<float>(127 - p) / 63.0f);
        stream->gainRight = v * (p >= kSamplePanCentre ? 1.0f : static_cast<float>(p) / 64.0f);
    }

    void onEvent(detail::StreamEvent ev, uint32_t id) {
        // The handle's lock stays held through the callback, so that the handle cannot go away
        // under it; the callback may call the handle again (the lock is recursive).
        std::lock_guard lock(mutex);
        if (id >= kSampleBuffers || ev == detail::StreamEvent::Drained) return;
        if (ev == detail::StreamEvent::ChunkFinished) {
            buffers[id] = BufferState::Free;
            return;
        }
        buffers[id] = BufferState::Playing;
        if (onStart && owner) onStart(*owner, static_cast<int>(id));
    }

    void reset() {
        {
            std::lock_guard core(AudioCore::get().mutex());
            stream->chunks.clear();
            stream->paused = true;
            stream->drainReported = true;
        }
        for (auto& b : buffers) b = BufferState::Free;
        nextFree = 0;
        started = false;
        phase = 0;
    }
};

SampleHandle::SampleHandle() : m_state(std::make_shared<State>()) {
    AudioCore::get().driver();
    State& s = *m_state;
    s.owner = this;
    s.stream = std::make_shared<detail::Stream>();
    s.stream->line = MixerLine::WaveOut;
    s.stream->paused = true;
    std::weak_ptr<State> weak = m_state;
    s.stream->onEvent = [weak](detail::StreamEvent ev, uint32_t id) {
        if (auto st = weak.lock()) st->onEvent(ev, id);
    };
    std::lock_guard core(AudioCore::get().mutex());
    s.applyGains();
    AudioCore::get().addStream(s.stream);
}

SampleHandle::~SampleHandle() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->owner = nullptr;
    }
    std::lock_guard core(AudioCore::get().mutex());
    AudioCore::get().removeStream(m_state->stream.get());
}

void SampleHandle::init() {
    std::lock_guard lock(m_state->mutex);
    State& s = *m_state;
    s.reset();
    s.format = makePcmFormat(22050, 8, 1);
    s.volume = kSampleVolumeMax;
    s.pan = kSamplePanCentre;
    std::lock_guard core(AudioCore::get().mutex());
    s.applyGains();
}

bool SampleHandle::setFormat(uint16_t bitsPerSample, uint16_t channels) {
    std::lock_guard lock(m_state->mutex);
    const WaveFormat f = makePcmFormat(m_state->format.samplesPerSec, bitsPerSample, channels);
    if (!isPlayablePcm(f)) return false;
    m_state->format = f;
    return true;
}

bool SampleHandle::setPlaybackRate(uint32_t hz) {
    std::lock_guard lock(m_state->mutex);
    const WaveFormat f = makePcmFormat(hz, m_state->format.bitsPerSample, m_state->format.channels);
    if (!isPlayablePcm(f)) return false;
    m_state->format = f;
    return true;
}

void SampleHandle::setVolume(int32_t volume) {
    std::lock_guard lock(m_state->mutex);
    m_state->volume = std::clamp(volume, 0, kSampleVolumeMax);
    std::lock_guard core(AudioCore::get().mutex());
    m_state->applyGains();
}

void SampleHandle::setPan(int32_t pan) {
    std::lock_guard lock(m_state->mutex);
    m_state->pan = std::clamp(pan, 0, 127);
    std::lock_guard core(AudioCore::get().mutex());
    m_state->applyGains();
}

int SampleHandle::bufferReady() const {
    AudioCore::get().sync();
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    for (int k = 0; k < kSampleBuffers; ++k) {
        const int i = (s.nextFree + k) % kSampleBuffers;
        if (s.buffers[i] == BufferState::Free) return i;
    }
    return -1;
}

bool SampleHandle::loadBuffer(int index, const void* data, size_t bytes) {
    std::lock_guard lock(m_state->mutex);
    State& s = *m_state;
    if (index < 0 || index >= kSampleBuffers || s.buffers[index] != BufferState::Free || (!data && bytes))
        return false;
    auto samples = detail::convertToMix(static_cast<const uint8_t*>(data), bytes, s.format, s.phase);
    if (samples.empty()) return bytes == 0;
    s.buffers[index] = BufferState::Queued;
    s.nextFree = (index + 1) % kSampleBuffers;
    std::lock_guard core(AudioCore::get().mutex());
    AudioCore::get().push(*s.stream, std::move(samples), static_cast<uint32_t>(index));
    return true;
}

void SampleHandle::setBufferStartCallback(BufferStartFn fn) {
    std::lock_guard lock(m_state->mutex);
    m_state->onStart = std::move(fn);
}

void SampleHandle::start() {
    AudioCore::get().sync();
    std::lock_guard lock(m_state->mutex);
    m_state->started = true;
    std::lock_guard core(AudioCore::get().mutex());
    m_state->stream->paused = false;
}

void SampleHandle::stop() {
    AudioCore::get().sync();
    std::lock_guard lock(m_state->mutex);
    m_state->started = false;
    std::lock_guard core(AudioCore::get().mutex());
    m_state->stream->paused = true;
}

void SampleHandle::end() {
    AudioCore::get().sync();
    std::lock_guard lock(m_state->mutex);
    m_state->reset();
}

SampleStatus SampleHandle::status() const {
    AudioCore::get().sync();
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (!s.started) return SampleStatus::Stopped;
    bool queued = false;
    for (auto b : s.buffers) queued = queued || b != BufferState::Free;
    return queued ? SampleStatus::Playing : SampleStatus::Done;
}

void* allocLockedMemory(size_t bytes) {
    return bytes ? std::calloc(1, bytes) : nullptr;
}

void freeLockedMemory(void* memory) {
    std::free(memory);
}

}  // namespace host
