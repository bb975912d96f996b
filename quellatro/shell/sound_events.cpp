#include "shell/sound_events.h"

#include "foundation/random.h"
#include "shell/sound_manager.h"

namespace {

// One drift step of a value between limits; the caller compares in the width the value has.
template <class T, class Cmp>
void Step(T& value, T step, T low, T high, uint8_t& rising, int32_t divisor, Cmp greater) {
    if (step == 0) return;
    if (rising) {
        value = static_cast<T>(value + step);
        if (greater(value, high)) {
            value = high;
            rising = 0;
        }
    } else {
        value = static_cast<T>(value - step);
        if (greater(low, value)) {
            value = low;
            rising = 1;
        }
    }
    // A zero divisor is refused when the stage is read; guard anyway.
    if (divisor > 0 && SystemRandom() % divisor == 0) rising = !rising;
}

}  // namespace

CSoundEmitter::CSoundEmitter() { m_Kind = 37; }

CSoundEmitter::CSoundEmitter(const SoundEmitterRecord& rec) : CSoundEmitter() {
    m_SampleId = rec.sampleId;
    m_Priority = rec.priority;
    m_RepeatInterval = rec.repeatInterval;
    m_LowLoudness = static_cast<uint16_t>(rec.loudnessLow);
    m_HighLoudness = static_cast<uint16_t>(rec.loudnessHigh);
    m_LowFrequency = static_cast<uint16_t>(rec.freqLow);
    m_HighFrequency = static_cast<uint16_t>(rec.freqHigh);
    m_Loudness = static_cast<int16_t>(rec.loudnessLow);
    m_LoudnessStep = static_cast<int16_t>(rec.loudnessStep);
    m_FrequencyStep = static_cast<int16_t>(rec.freqStep);
    m_LoudnessReversal = rec.loudnessReversal;
    m_FrequencyReversal = rec.freqReversal;
    m_NextStart = static_cast<uint32_t>(rec.repeatInterval);
    m_RandomInterval = rec.randomInterval;
    m_LowPan = rec.panLow;
    m_HighPan = rec.panHigh;
    m_PanStep = rec.panStep;
    m_PanReversal = rec.panReversal;
}

void CSoundEmitter::Drift(uint32_t now) {
    if (now < m_NextDrift) return;
    m_NextDrift = now + 100;
    auto unsigned16 = [](int16_t a, int16_t b) { return static_cast<uint16_t>(a) > static_cast<uint16_t>(b); };
    Step<int16_t>(m_Loudness, m_LoudnessStep, static_cast<int16_t>(m_LowLoudness), static_cast<int16_t>(m_HighLoudness),
                  m_LoudnessRising, m_LoudnessReversal, unsigned16);
    Step<int16_t>(m_Frequency, m_FrequencyStep, static_cast<int16_t>(m_LowFrequency),
                  static_cast<int16_t>(m_HighFrequency), m_FrequencyRising, m_FrequencyReversal, unsigned16);
    Step<int32_t>(m_Pan, m_PanStep, m_LowPan, m_HighPan, m_PanRising, m_PanReversal,
                  [](int32_t a, int32_t b) { return a > b; });
}

void CSoundEmitter::Evaluate(SoundCue& cue, uint32_t now, CSoundManager& manager) {
    Drift(now);
    cue.loudness = static_cast<uint16_t>(m_Loudness);
    if (cue.flags & kCueSounding) return;
    if (m_NextStart != 0) {
        if (m_NextStart >= now) return;
        uint32_t extra = m_RandomInterval > 0 ? static_cast<uint32_t>(SystemRandom() % m_RandomInterval) : 0;
        m_NextStart = now + static_cast<uint32_t>(m_RepeatInterval) + extra;
    }
    int32_t v = SystemRandom();
    if (m_HighFrequency != m_LowFrequency)
        m_Frequency = static_cast<int16_t>(m_LowFrequency + v % (m_HighFrequency - m_LowFrequency));
    if (m_HighLoudness != m_LowLoudness)
        m_Loudness = static_cast<int16_t>(m_LowLoudness + v % (m_HighLoudness - m_LowLoudness));
    if (m_HighPan != m_LowPan) {
        int64_t span = int64_t{m_HighPan} - m_LowPan;
        m_Pan = static_cast<int32_t>(m_LowPan + (span > 0 ? v % span : -(v % -span)));
    }
    cue.loudness = static_cast<uint16_t>(m_Loudness);
    cue.sampleId = m_SampleId;
    cue.priority = m_Priority;
    cue.flags |= kCueStart;
    if (manager.m_Samples.size() > m_SampleId && manager.m_Samples[m_SampleId].loop) cue.flags |= kCueLooping;
}

CSoundEvent::CSoundEvent() { m_Kind = 38; }

void CSoundEvent::Evaluate(SoundCue& cue, uint32_t now, CSoundManager& manager) {
    manager.Project(cue, m_X, m_Y, manager.m_View);
    bool audible = manager.Measure(cue, m_Loudness, static_cast<uint32_t>(m_AudibleRange),
                                   static_cast<uint32_t>(m_FullRange), m_Priority);
    if (cue.flags & kCueSounding) {
        m_Started = 1;
        if (m_EndOfPlay && now >= m_EndOfPlay) manager.Silence(cue);
        return;
    }
    if (!m_Started && audible) {
        cue.sampleId = m_SampleId;
        cue.flags |= kCueStart;
        if (manager.m_Samples.size() > m_SampleId && manager.m_Samples[m_SampleId].loop) cue.flags |= kCueLooping;
        return;
    }
    m_Finished = 1;
    cue.priority = 255;
}
