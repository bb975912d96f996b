// The city's sound stage: the sample definitions of Sound\Sound.dat, the sample cache and its
// voices, the loudness table and the three interface sounds. The positional cues, emitters,
// events and speech lines live on this object too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/sync.h"

namespace host {
class File;
}

class CDirectSound;

struct SoundStageHeader {
    int32_t scanWidth = 0;
    int32_t scanHeight = 0;
    int32_t rescanDistance = 0;
    uint32_t memThreshold1 = 0;
    uint32_t cacheSize1 = 0;
    uint32_t memThreshold2 = 0;
    uint32_t cacheSize2 = 0;
    uint32_t cacheSize3 = 0;
    int32_t sampleCount = 0;
    int32_t voiceLimit = 0;
    int32_t sortFactor = 0;
    int32_t sortAddend = 0;
    int32_t emitterCount = 0;
};
inline constexpr uint32_t kSoundStageHeaderBytes = 52;

struct SoundSampleRecord {
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t loadOrder = 0;
    uint8_t priority = 0;
    uint8_t extraVoices = 0;
    uint8_t loop = 0;
    uint16_t loudness = 0;
    uint32_t audibleRange = 0;
    uint32_t fullRange = 0;
    uint8_t freqShift = 0;
    uint32_t rarity = 0;
};
inline constexpr uint32_t kSoundSampleRecordBytes = 36;

struct SoundEmitterRecord {
    uint16_t sampleId = 0;
    uint8_t priority = 0;
    int32_t loudnessLow = 0;
    int32_t loudnessHigh = 0;
    int32_t freqLow = 0;
    int32_t freqHigh = 0;
    int32_t panLow = 0;
    int32_t panHigh = 0;
    int32_t loudnessStep = 0;
    int32_t freqStep = 0;
    int32_t panStep = 0;
    int32_t loudnessReversal = 0;
    int32_t freqReversal = 0;
    int32_t panReversal = 0;
    int32_t repeatInterval = 0;
    int32_t randomInterval = 0;
};
inline constexpr uint32_t kSoundEmitterRecordBytes = 60;

/// Run-time state of one sample id.
struct SampleSlot {
    int16_t voiceKeys[3] = {-1, -1, -1};
    uint8_t voicesInUse = 0;
    uint8_t flags = 0;  ///< bit 0 loaded, bit 1 in a hardware buffer
    uint32_t plays = 0;
    int32_t size = 0;
    uint8_t busyVoices = 0;
    uint8_t priority = 0;
};
inline constexpr uint8_t kSlotLoaded = 1;
inline constexpr uint8_t kSlotHardware = 2;

/// One candidate or sounding cue of the positional sound.
struct SoundCue {
    SoundCue* prev = nullptr;
    SoundCue* next = nullptr;
    uint8_t priority = 255;
    uint8_t variant = 0;
    uint8_t flags = 0;  ///< bit 0 sounding, 1 duplicate, 2 start requested, 3 looping, 4 played, 5 follow-up
    uint16_t loudness = 0;
    int16_t voiceKey = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t distance = 0;
    int32_t prevDistance = 0;
    void* object = nullptr;
    void* tile = nullptr;
    uint16_t sampleId = 0xFFFF;
    int16_t panSource = 0;
};
inline constexpr uint8_t kCueSounding = 1;

/// A doubly linked list of cues with its count.
struct SoundCueList {
    SoundCue* head = nullptr;
    SoundCue* tail = nullptr;
    int32_t count = 0;
    void Append(SoundCue* cue);
    void Remove(SoundCue* cue);
    /// Frees every record.
    void Clear();
};

inline constexpr int kLoudnessEntries = 5000;

class CSoundManager {
public:
    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    int Load();
    void Free();

    int PlayClick();
    int PlayNotValid();
    int PlayIncomingMessage();

    /// Plays a free voice of the sample: its sample key (never 0), or 0 when none could play.
    int16_t PlayVoice(int sampleId, int loop);
    int ReleaseVoice(int sampleId, int16_t key);
    int EnsureLoaded(int sampleId);
    void LoadSample(int sampleId);
    void UnloadSample(int sampleId);

    int IsLoaded() const { return m_Loaded; }
    int32_t CacheBudget() const { return m_CacheBudget; }
    int32_t SampleCount() const { return static_cast<int32_t>(m_Samples.size()); }
    const SampleSlot& Slot(int sampleId) const { return m_Slots[static_cast<size_t>(sampleId)]; }
    const SoundStageHeader& Header() const { return m_Header; }
    const std::vector<SoundEmitterRecord>& EmitterRecords() const { return m_EmitterRecords; }
    int16_t Loudness(int index) const;
    int32_t VoiceLimit() const { return m_VoiceLimit; }
    int32_t SortDepth() const { return m_SortDepth; }
    SoundCueList& PlayingCues() { return m_Playing; }
    SoundCueList& MainCandidates() { return m_Main; }
    SoundCueList& BackgroundCandidates() { return m_Background; }
    host::CriticalSection& Lock() { return m_Lock; }

private:
    bool ReadStage();
    void PreloadSamples();
    void FreeSampleVoices(int sampleId);
    void DropCuesOf(int sampleId);
    int CountVoices(int sampleId) const;

    SoundCueList m_Playing;
    SoundCueList m_Main;
    SoundCueList m_Background;
    int32_t m_VoicesInUse = 0;
    int32_t m_CacheBudget = 0;
    int32_t m_VoiceLimit = 0;
    int32_t m_SortDepth = 0;
    std::vector<SampleSlot> m_Slots;
    int16_t m_LoudnessTable[kLoudnessEntries] = {};
    SoundStageHeader m_Header;
    std::vector<SoundSampleRecord> m_Samples;
    std::vector<SoundEmitterRecord> m_EmitterRecords;
    std::unique_ptr<host::File> m_pStageFile;
    int32_t m_Loaded = 0;
    int16_t m_ClickKey = -1;
    int16_t m_NotValidKey = -1;
    int16_t m_IncomingKey = -1;
    host::CriticalSection m_Lock;
    int32_t m_SpeechStreamKey = -1;
};

extern CSoundManager* g_pSoundManager;
