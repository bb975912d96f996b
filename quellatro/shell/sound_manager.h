// The city's sound stage: the sample definitions of Sound\Sound.dat, the sample cache and its
// voices, the loudness table and the three interface sounds. The positional cues, emitters,
// events and speech lines live on this object too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sync.h"

namespace host {
class File;
}

class CDirectSound;
class CMapObject;
class CMapTile;
class CSoundEmitter;
class CSoundEvent;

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
inline constexpr uint8_t kCueDuplicate = 2;
inline constexpr uint8_t kCueStart = 4;
inline constexpr uint8_t kCueLooping = 8;
inline constexpr uint8_t kCuePlayed = 16;
inline constexpr uint8_t kCueFollowUp = 32;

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
    /// Takes a voice back without stopping it: a one-shot plays to its end.
    void TakeBackVoice(int sampleId, int16_t key);
    int EnsureLoaded(int sampleId);
    void LoadSample(int sampleId);
    void UnloadSample(int sampleId);

    // Positional cues around the main map view.
    void SetViewSize(int32_t width, int32_t height);
    void Update(int32_t vx, int32_t vy, int rotated);
    void UpdateTilesOnly(int32_t vx, int32_t vy);
    void RefreshObjects(int32_t vx, int32_t vy, int rotated);
    void StopAll();

    // Cue producers: one-shot sounds at map positions (sub-units, 96 to a tile).
    void QueueCue(int32_t x, int32_t y, uint8_t priority, uint16_t sampleId, uint32_t playLimit, int32_t loudness,
                  int32_t audibleRange, int32_t fullRange);
    void PlayCue(int32_t x, int32_t y, int kind);
    void PlayEffectCue(int32_t x, int32_t y);
    void PlayAttackCue(int32_t x, int32_t y);
    void PlayTimedAttackCue(int32_t x, int32_t y, uint32_t playLimit);

    // Speech lines.
    void QueueSpeech(int32_t x, int32_t y, int id1, int female1, int id2, int female2, int id3, int female3);
    void ServeSpeech(int32_t vx, int32_t vy, int rotated);
    static int IsTriggerFrame(int weapon, int animation, int frame);
    /// The name of a speech line id, or null.
    static const char* SpeechName(int id);
    const char* PendingSpeech(int line) const { return m_SpeechLines[line].name.empty() ? nullptr : m_SpeechLines[line].name.c_str(); }
    int32_t SpeechStreamKey() const { return m_SpeechStreamKey; }

    int32_t EventCount() const { return m_EventCount; }
    CSoundEvent* FirstEvent() const { return m_pEvents; }
    CSoundEmitter* Emitter(int i) const { return m_Emitters[static_cast<size_t>(i)].get(); }
    int32_t EmitterCount() const { return static_cast<int32_t>(m_Emitters.size()); }
    int32_t VoicesInUse() const { return m_VoicesInUse; }
    int UpdateRequested() const { return m_UpdateRequest; }
    /// The 100 ms random number R.
    int32_t PeriodRandom() const { return m_PeriodRandom; }

    // The measures of the cue machinery, for one view.
    struct View {
        int32_t vx = 0, vy = 0;
        int rotated = 0;
    };
    /// Projects a position into the view and sets the cue's screen position, distance and pan source.
    void Project(SoundCue& cue, int32_t x, int32_t y, const View& view) const;
    /// Loudness and priority of a measured cue for a sample's ranges; false when silent.
    bool Measure(SoundCue& cue, int32_t loudness, uint32_t audible, uint32_t full, uint8_t priority) const;
    int32_t PanFor(const SoundCue& cue) const;
    void CentreTile(const View& view, int32_t& tx, int32_t& ty) const;

    // The steps of one update, in the order Update runs them.
    void Reap();
    void CarryOver();
    void Evaluate(SoundCue& cue);
    /// Exchange sort of the first k: priority ascending, then loudness descending.
    void Order(SoundCueList& list, int32_t k);
    /// Drops the second of two candidates of one object and variant among the first k (the
    /// one already sounding wins).
    void DropDuplicates(SoundCueList& list, int32_t k);
    /// Gives voices to the first candidates, up to the voice limit; stops the rest.
    void Start(SoundCueList& list);
    void SetView(const View& view, uint32_t now) {
        m_View = view;
        m_Now = now;
    }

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
    friend class CSoundEmitter;
    friend class CSoundEvent;
    struct SpeechLine {
        std::string name;
        int32_t x = -1;
        int32_t y = 0;
        uint8_t female = 0;
    };

    void CreateEmitters();
    void ScanRow(SoundCueList& list, int32_t x0, int32_t y, int32_t count, int mode);
    void ScanWindow(int32_t tx, int32_t ty, int mode);
    void AddEmittersAndEvents();
    void DeleteEvents(bool all);
    void EvaluateAll(SoundCueList& list);
    void EvaluateTile(SoundCue& cue);
    void EvaluateObject(SoundCue& cue);
    bool ApplyCue(SoundCue& cue);
    void StopCue(SoundCue& cue);
    void StartSample(SoundCue& cue, int sampleId);
    void Silence(SoundCue& cue);
    void DeathCry(SoundCue& cue, int woman);
    void DropTilesOutside(int32_t ox, int32_t oy, int32_t tx, int32_t ty);
    void RemoveObjectCandidates(SoundCueList& list);
    void EmptyPlaying();
    // Update with the scan mode of the window (3 main view, 1 tiles only).
    void UpdateView(int32_t vx, int32_t vy, int rotated, int mode);
    void CueStep();
    void FinishUpdate(bool orderAll, bool dropDuplicates);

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
    SpeechLine m_SpeechLines[3];

    std::vector<std::unique_ptr<CSoundEmitter>> m_Emitters;
    CSoundEvent* m_pEvents = nullptr;
    CSoundEvent* m_pEventsTail = nullptr;
    int32_t m_EventCount = 0;
    int32_t m_ViewW = 0;
    int32_t m_ViewH = 0;
    int32_t m_ScanW = 0;
    int32_t m_ScanH = 0;
    int32_t m_LastTileX = -10000, m_LastTileY = -10000;
    int32_t m_ScanTileX = -10000, m_ScanTileY = -10000;
    int32_t m_BackgroundRow = 0;
    uint32_t m_Now = 0;
    uint32_t m_RandomPeriodEnd = 0;
    int32_t m_PeriodRandom = 0;
    int32_t m_UpdateRequest = 0;
    View m_View;
};

extern CSoundManager* g_pSoundManager;
