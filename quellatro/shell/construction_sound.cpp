#include "shell/construction_sound.h"

#include "foundation/random.h"
#include "host/clock.h"
#include "shell/direct_sound.h"

namespace {
const char* const kSounds[5] = {"Sound\\Bulldozer.raw", "Sound\\Saw.raw", "Sound\\Hammering.raw",
                                "Sound\\Excavator.raw", "Sound\\Jackhammer.raw"};
}

CConstructionSound::CConstructionSound() {
    for (int16_t& k : m_Keys) k = -1;
}

CConstructionSound::~CConstructionSound() {
    Stop();
    FreeAll();
}

void CConstructionSound::FreeAll() {
    for (int16_t& k : m_Keys) {
        if (k != -1 && g_pDirectSound) g_pDirectSound->FreeSample(k);
        k = -1;
    }
}

int CConstructionSound::Load() {
    if (!g_pDirectSound) return 0;
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        if (g_pDirectSound->LoadRawSample(kSounds[i], &m_Keys[i], 3))
            any = true;
        else
            m_Keys[i] = -1;
    }
    for (int i = 0; i < 5; ++i) {
        for (int d = 0; d < 2; ++d) {
            int16_t& dup = m_Keys[5 + 2 * i + d];
            if (m_Keys[i] != -1 && g_pDirectSound->DuplicateSample(m_Keys[i], &dup))
                any = true;
            else
                dup = -1;
        }
    }
    m_VoiceCount = kVoices;
    if (!any) {
        FreeAll();
        return 0;
    }
    return 1;
}

int CConstructionSound::Start() {
    host::TimerCaps caps = host::timerCaps();
    uint32_t period = caps.periodMin < 1000 ? 1000 : caps.periodMin;
    if (period >= caps.periodMax) period = caps.periodMax;
    host::beginTimerPeriod(period);
    m_dwTimerPeriod = period;
    host::CriticalSectionLock lock(m_Lock);
    m_dwTimer = host::startTimer(1000, host::TimerMode::Periodic, &CConstructionSound::Tick, this);
    return m_dwTimer != 0;
}

void CConstructionSound::Stop() {
    uint32_t timer;
    {
        host::CriticalSectionLock lock(m_Lock);
        timer = m_dwTimer;
        m_dwTimer = 0;
    }
    // Killing waits for a running tick, which takes the lock: so kill outside it.
    if (timer) {
        host::killTimer(timer);
        host::endTimerPeriod(m_dwTimerPeriod);
    }
}

void CConstructionSound::Tick(uint32_t timerId, void* user) {
    auto* self = static_cast<CConstructionSound*>(user);
    host::CriticalSectionLock lock(self->m_Lock);
    if (self->m_dwTimer != timerId || !g_pDirectSound) return;
    for (int i = 0; i < self->m_VoiceCount; ++i) {
        int16_t key = self->m_Keys[i];
        if ((SystemRandom() & 7) <= 2) continue;
        int32_t playing = 0;
        if (key == -1 || !g_pDirectSound->IsSamplePlaying(key, &playing) || playing) continue;
        SoundParams p;
        p.volume = -(SystemRandom() & 0x1FFF);
        p.pan = (SystemRandom() & 0x3FFF) - 8192;
        g_pDirectSound->SetSampleParams(key, kSoundFlagPan | kSoundFlagVolume, p);
        g_pDirectSound->PlaySample(key, 0);
    }
}
