// The two map objects that exist only to be heard: ambient emitters of the sound stage, which
// repeat and drift in loudness and pan, and one-shot sound events at a map position.
#pragma once

#include <cstdint>

#include "map/map_object.h"

struct SoundCue;
struct SoundEmitterRecord;
class CSoundManager;

/// An ambient sound of the sound stage (map-object kind 37).
class CSoundEmitter : public CMapObject {
public:
    CSoundEmitter();
    explicit CSoundEmitter(const SoundEmitterRecord& rec);
    ~CSoundEmitter() override = default;

    /// Moves loudness, frequency and pan one step, at most once per 100 ms.
    void Drift(uint32_t now);
    /// Chooses what the cue of this emitter plays (see the cue machinery).
    void Evaluate(SoundCue& cue, uint32_t now, CSoundManager& manager);

    uint16_t m_SampleId = 0;
    int32_t m_RepeatInterval = 0;
    uint16_t m_LowLoudness = 0;
    uint16_t m_HighLoudness = 0;
    uint16_t m_HighFrequency = 0;
    uint16_t m_LowFrequency = 0;
    int16_t m_Loudness = 0;
    int16_t m_Frequency = 22050;
    uint8_t m_Priority = 0;
    int16_t m_LoudnessStep = 0;
    int16_t m_FrequencyStep = 0;
    int32_t m_LoudnessReversal = 0;
    int32_t m_FrequencyReversal = 0;
    uint32_t m_NextStart = 0;
    int32_t m_RandomInterval = 0;
    int32_t m_Pan = 0;
    int32_t m_HighPan = 0;
    int32_t m_LowPan = 0;
    int32_t m_PanStep = 0;
    int32_t m_PanReversal = 0;
    uint8_t m_LoudnessRising = 1;
    uint8_t m_FrequencyRising = 1;
    uint8_t m_PanRising = 0;  // a new emitter's pan starts falling
    uint32_t m_NextDrift = 0;
};

/// A one-shot sound at a map position (map-object kind 38), owned by the sound manager.
class CSoundEvent : public CMapObject {
public:
    CSoundEvent();
    ~CSoundEvent() override = default;

    void Evaluate(SoundCue& cue, uint32_t now, CSoundManager& manager);

    int32_t m_X = 0;
    int32_t m_Y = 0;
    uint8_t m_Priority = 0;
    uint8_t m_Started = 0;
    uint16_t m_SampleId = 0;
    uint32_t m_EndOfPlay = 0;
    int32_t m_Loudness = 0;
    int32_t m_AudibleRange = 0;
    int32_t m_FullRange = 0;
    CSoundEvent* m_pPrev = nullptr;
    CSoundEvent* m_pNextEvent = nullptr;
    uint8_t m_Finished = 0;
};
