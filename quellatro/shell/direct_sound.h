// The game's one owner of the sound device: static samples played by key, and WAV files
// streamed from disk through a three-part looping buffer that a 100 ms timer refills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/sound.h"
#include "host/sync.h"

namespace host {
class File;
}

/// Frequency, pan and volume of a stream or sample, chosen by flag bits 0, 1 and 2.
struct SoundParams {
    int32_t frequency = 0;  ///< Hz
    int32_t pan = 0;        ///< -10000 left .. 10000 right
    int32_t volume = 0;     ///< hundredths of a decibel, 0 full .. -10000 silent
};

/// A 3-D placement of a stream (the game itself never passes one).
struct Sound3DPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mode = 0;  ///< 0..4
};

// Flag bits of PlayStream and SetSampleParams.
inline constexpr uint32_t kSoundFlagFrequency = 1;
inline constexpr uint32_t kSoundFlagPan = 2;
inline constexpr uint32_t kSoundFlagVolume = 4;
inline constexpr uint32_t kSoundFlag3D = 8;
inline constexpr uint32_t kSoundFlagLoop = 16;

/// Written into the shut-down window's status line while the device is released (set by the
/// shut-down; null elsewhere).
extern void (*ShutdownStatusHook)(const char* text);

class CDirectSound {
public:
    CDirectSound();
    ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    int Enable(void* window, int on);
    int Initialise(void* window);
    int IsEnabled() const { return m_Enabled; }
    host::SoundDevice* GetInterface() const { return m_pDirectSound.get(); }

    int PlayStream(const char* fileName, int32_t* outKey, uint32_t flags, const SoundParams* params,
                   const Sound3DPlacement* placement);
    int StopStream(int32_t key);
    int IsStreamPlaying(int32_t key);
    int Apply3DParameters(host::SoundBuffer* buffer3D, const Sound3DPlacement& placement);

    int LoadRawSample(const char* fileName, int16_t* outKey, int32_t voicesWanted);
    /// The sample's data lies in `file` at its current position.
    int CreateStageSample(host::File* file, uint32_t size, int16_t* outKey, int32_t voicesWanted);
    int DuplicateSample(int16_t key, int16_t* outKey);
    int FreeSample(int16_t key);
    int PlaySample(int16_t key, int loop);
    int StopSample(int16_t key);
    int SetSampleParams(int16_t key, uint32_t flags, const SoundParams& params);
    int IsSamplePlaying(int16_t key, int32_t* outPlaying);
    int IsSampleInHardware(int16_t key, int32_t* outInHardware);

    int PauseAll();
    int ResumeAll();
    int RestoreAll();
    int DeleteAll();

    /// The 100 ms streaming timer's work.
    static void ServiceStreams(uint32_t timerId, void* user);

    // Defaults of the 3-D settings.
    float m_fMinDistance;
    float m_fMaxDistance;
    uint32_t m_dwInsideConeAngle;
    uint32_t m_dwOutsideConeAngle;

    uint32_t TimerPeriod() const { return m_dwTimerPeriod; }
    bool HasTimer() const { return m_dwTimer != 0; }
    /// The sound buffer of a stream (for tests and the video player's checks); null if none.
    host::SoundBuffer* StreamBuffer(int32_t key);
    uint32_t StreamBufferLength(int32_t key);
    /// The sound buffer of a sample (for tests); null if none.
    host::SoundBuffer* SampleBuffer(int16_t key);

    /// The next keys the counters would hand out.
    int32_t NextStreamKey() const { return m_NextStreamKey; }
    int16_t NextSampleKey() const { return m_NextSampleKey; }
    void SetNextStreamKey(int32_t v) { m_NextStreamKey = v; }
    void SetNextSampleKey(int16_t v) { m_NextSampleKey = v; }

private:
    struct Stream;
    struct Sample;

    void ReleaseDevice();
    int32_t TakeStreamKey();
    int16_t TakeSampleKey();
    Stream* FindStream(int32_t key);
    Sample* FindSample(int16_t key);
    bool RefillTurnHasCome(Stream& s, int part, uint32_t writeCursor) const;
    void RefillPart(Stream& s, int part);
    void EndPart(Stream& s);
    int FillSample(Sample& s);
    int AddSample(std::unique_ptr<Sample> s, int16_t* outKey);
    void Status(const char* text);

    std::unique_ptr<host::SoundDevice> m_pDirectSound;
    Stream* m_pStreams = nullptr;
    int32_t m_Enabled = 0;
    void* m_hWnd = nullptr;
    std::unique_ptr<host::SoundBuffer> m_pPrimary;
    int32_t m_Paused = 0;
    Sample* m_pSamples = nullptr;
    uint32_t m_dwTimer = 0;
    uint32_t m_dwTimerPeriod = 0;
    host::CriticalSection m_Lock;

    int32_t m_NextStreamKey = 0;
    int16_t m_NextSampleKey = 1;
    bool m_ShuttingDown = false;
};

extern CDirectSound* g_pDirectSound;
