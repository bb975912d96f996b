// Building-site noise that covers the wait while a city is generated or loaded: five sounds
// with two extra voices each, started at random once a second at random loudness and pan.
#pragma once

#include <cstdint>

#include "host/sync.h"

class CConstructionSound {
public:
    static constexpr int kVoices = 15;

    CConstructionSound();
    ~CConstructionSound();
    CConstructionSound(const CConstructionSound&) = delete;
    CConstructionSound& operator=(const CConstructionSound&) = delete;

    int Load();
    int Start();
    void Stop();

    int32_t VoiceCount() const { return m_VoiceCount; }
    int16_t Key(int i) const { return m_Keys[i]; }
    uint32_t TimerPeriod() const { return m_dwTimerPeriod; }
    bool HasTimer() const { return m_dwTimer != 0; }

    /// One second's work: called by the timer.
    static void Tick(uint32_t timerId, void* user);

private:
    void FreeAll();

    int32_t m_VoiceCount = 0;
    uint32_t m_dwTimer = 0;
    int16_t m_Keys[kVoices];
    uint32_t m_dwTimerPeriod = 0;
    host::CriticalSection m_Lock;
};
