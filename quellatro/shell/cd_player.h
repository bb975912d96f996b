// The game's music: the audio tracks of the game CD, one at a time, with the next track chosen
// by the play options (random over the music tracks 2-5, a repeated track, or the ambient pair
// 6 and 7). While the player exists the Audio CD "play" verb is blanked so that the disc does
// not start another player.
#pragma once

#include <cstdint>
#include <memory>

#include "host/sync.h"

namespace host {
class CdAudio;
}

using CDHandler = void (*)();

/// The device-arrival event of OnDeviceChange.
inline constexpr uint32_t kDbtDeviceArrival = 0x8000;

class CCDPlayer {
public:
    explicit CCDPlayer(int enabled);
    ~CCDPlayer();
    CCDPlayer(const CCDPlayer&) = delete;
    CCDPlayer& operator=(const CCDPlayer&) = delete;

    int Open(void* notifyWindow, int32_t* outTrackCount, char drive);
    int Play(int32_t track);
    int PlayCurrentTrack() { return Play(m_CurrentTrack); }
    /// Layer 0 is the city map, any other the management screens.
    int PlayNextTrack(int32_t layer);
    int Stop();
    int Pause();
    int Resume();
    int IsPlaying() const { return m_Playing; }
    void SetHandlers(CDHandler notReady, CDHandler failure, CDHandler trackEnded, CDHandler superseded,
                     CDHandler inserted);
    int OnDeviceChange(uint32_t event, uint32_t data);
    int OnNotify(uint32_t flags, uint32_t device);

    // Play options, as read from the registry.
    uint8_t m_RandomPlay = 0;
    uint8_t m_ContPlay = 0;
    uint8_t m_RepeatPlay = 0;
    uint8_t m_GameAmbient = 0;
    uint8_t m_InterfaceAmbient = 0;
    int32_t m_CurrentTrack = 0;
    int32_t m_RepeatTrack = 0;

    int32_t TrackCount() const { return m_TrackCount; }
    int32_t Track() const { return m_Track; }
    int IsOpen() const { return m_Open; }
    int IsPaused() const { return m_Paused; }
    int VerbBlanked() const { return m_VerbBlanked; }
    /// Delay of the pending end-of-track check, 0 when none.
    uint32_t EndDelay() const { return m_EndDelay; }
    host::CdAudio* Device() const { return m_pDevice.get(); }
    /// Held while the play options change together.
    host::CriticalSection& GetLock() { return m_Lock; }

private:
    static void EndTimerProc(uint32_t timerId, void* user);
    void CheckTrackEnd(uint32_t timerId);
    void KillTimers();
    void StartEndTimer(uint32_t delayMs);
    uint32_t ClampPeriod();
    void CloseDevice();

    host::CriticalSection m_Lock;
    int32_t m_TrackCount = 0;
    std::unique_ptr<host::CdAudio> m_pDevice;
    void* m_hNotifyWnd = nullptr;
    int32_t m_Open = 0;
    int32_t m_Playing = 0;
    int32_t m_Paused = 0;
    int32_t m_Enabled = 0;
    int32_t m_VerbBlanked = 0;
    int32_t m_Track = 0;
    std::unique_ptr<uint32_t[]> m_pTrackStarts;
    std::unique_ptr<uint32_t[]> m_pTrackLengths;
    uint32_t m_PollTimer = 0;
    uint32_t m_dwTimerPeriod = 0;
    uint32_t m_EndTimer = 0;
    uint32_t m_EndDelay = 0;
    CDHandler m_pfnNotReady = nullptr;
    CDHandler m_pfnFailure = nullptr;
    CDHandler m_pfnTrackEnded = nullptr;
    CDHandler m_pfnSuperseded = nullptr;
    CDHandler m_pfnInserted = nullptr;
    char m_Drive = 'D';
};

extern CCDPlayer* g_pCDPlayer;
