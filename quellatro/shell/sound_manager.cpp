#include "shell/sound_manager.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/files.h"
#include "host/sysinfo.h"
#include "shell/direct_sound.h"
#include "shell/sound_events.h"

CSoundManager* g_pSoundManager = nullptr;

namespace {

class FieldReader {
public:
    FieldReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    uint8_t u8() { return m_pos < m_n ? m_p[m_pos++] : (m_fail = true, 0); }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    void skip(size_t n) {
        for (size_t i = 0; i < n; ++i) u8();
    }
    bool failed() const { return m_fail; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    bool m_fail = false;
};

bool ReadBlock(host::File& f, std::vector<uint8_t>& out, size_t bytes) {
    out.resize(bytes);
    return f.read(out.data(), bytes) == bytes;
}

}  // namespace

void SoundCueList::Append(SoundCue* cue) {
    cue->prev = tail;
    cue->next = nullptr;
    if (tail)
        tail->next = cue;
    else
        head = cue;
    tail = cue;
    ++count;
}

void SoundCueList::Remove(SoundCue* cue) {
    if (cue->prev)
        cue->prev->next = cue->next;
    else
        head = cue->next;
    if (cue->next)
        cue->next->prev = cue->prev;
    else
        tail = cue->prev;
    cue->prev = cue->next = nullptr;
    --count;
}

void SoundCueList::Clear() {
    for (SoundCue* c = head; c;) {
        SoundCue* next = c->next;
        delete c;
        c = next;
    }
    head = tail = nullptr;
    count = 0;
}

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() {
    if (m_Loaded || m_pStageFile) Free();
}

int16_t CSoundManager::Loudness(int index) const {
    if (index < 0) index = 0;
    if (index >= kLoudnessEntries) index = kLoudnessEntries - 1;
    return m_LoudnessTable[index];
}

// Reads the header and the records. The file comes with the installation but is checked like
// any outside data: counts, ranges and divisors that would index past the tables or divide by
// zero later refuse the whole file.
bool CSoundManager::ReadStage() {
    host::File& f = *m_pStageFile;
    int64_t fileBytes = f.size();
    std::vector<uint8_t> block;
    if (!ReadBlock(f, block, kSoundStageHeaderBytes)) return false;
    FieldReader h(block.data(), block.size());
    m_Header.scanWidth = h.i32();
    m_Header.scanHeight = h.i32();
    m_Header.rescanDistance = h.i32();
    m_Header.memThreshold1 = h.u32();
    m_Header.cacheSize1 = h.u32();
    m_Header.memThreshold2 = h.u32();
    m_Header.cacheSize2 = h.u32();
    m_Header.cacheSize3 = h.u32();
    m_Header.sampleCount = h.i32();
    m_Header.voiceLimit = h.i32();
    m_Header.sortFactor = h.i32();
    m_Header.sortAddend = h.i32();
    m_Header.emitterCount = h.i32();
    const SoundStageHeader& hd = m_Header;
    if (hd.sampleCount < 0 || hd.emitterCount < 0 || hd.sampleCount > 0xFFFF || hd.emitterCount > 0xFFFF) return false;
    if (hd.scanWidth <= 0 || hd.scanHeight <= 0 || hd.voiceLimit < 0 || hd.sortFactor < 0 || hd.sortAddend < 0)
        return false;
    int64_t tableBytes = kSoundStageHeaderBytes + int64_t{hd.sampleCount} * kSoundSampleRecordBytes +
                         int64_t{hd.emitterCount} * kSoundEmitterRecordBytes;
    if (tableBytes > fileBytes) return false;

    if (!ReadBlock(f, block, size_t(hd.sampleCount) * kSoundSampleRecordBytes)) return false;
    FieldReader r(block.data(), block.size());
    m_Samples.assign(static_cast<size_t>(hd.sampleCount), {});
    std::vector<bool> orderSeen(m_Samples.size(), false);
    for (auto& s : m_Samples) {
        s.offset = r.u32();
        s.size = r.u32();
        s.loadOrder = r.u32();
        s.priority = r.u8();
        s.extraVoices = r.u8();
        s.loop = r.u8();
        r.skip(1);
        s.loudness = r.u16();
        r.skip(2);
        s.audibleRange = r.u32();
        s.fullRange = r.u32();
        s.freqShift = r.u8();
        r.skip(3);
        s.rarity = r.u32();
        if (uint64_t{s.offset} + s.size > static_cast<uint64_t>(fileBytes)) return false;
        if (s.extraVoices > 2 || s.loudness >= kLoudnessEntries) return false;
        // The loudness falls off over (audible - full); an empty span would divide by zero.
        if (s.audibleRange <= s.fullRange) return false;
        if (s.loadOrder >= m_Samples.size() || orderSeen[s.loadOrder]) return false;
        orderSeen[s.loadOrder] = true;
    }

    if (!ReadBlock(f, block, size_t(hd.emitterCount) * kSoundEmitterRecordBytes)) return false;
    FieldReader e(block.data(), block.size());
    m_EmitterRecords.assign(static_cast<size_t>(hd.emitterCount), {});
    for (auto& em : m_EmitterRecords) {
        em.sampleId = e.u16();
        em.priority = e.u8();
        e.skip(1);
        em.loudnessLow = e.i32();
        em.loudnessHigh = e.i32();
        em.freqLow = e.i32();
        em.freqHigh = e.i32();
        em.panLow = e.i32();
        em.panHigh = e.i32();
        em.loudnessStep = e.i32();
        em.freqStep = e.i32();
        em.panStep = e.i32();
        em.loudnessReversal = e.i32();
        em.freqReversal = e.i32();
        em.panReversal = e.i32();
        em.repeatInterval = e.i32();
        em.randomInterval = e.i32();
        if (em.sampleId >= m_Samples.size()) return false;
        if (em.loudnessReversal <= 0 || em.freqReversal <= 0 || em.panReversal <= 0) return false;
        if (em.randomInterval < 0 || em.repeatInterval < 0) return false;
    }
    return !r.failed() && !e.failed() && !h.failed();
}

int CSoundManager::Load() {
    if (!g_pDirectSound || !g_pDirectSound->IsEnabled()) return 1;
    host::MemoryStatus mem = host::memoryStatus();

    m_pStageFile = host::openFile("Sound\\Sound.dat", host::OpenMode::Read);
    if (!m_pStageFile) return 0;
    if (!ReadStage()) {
        Free();
        return 0;
    }
    m_Slots.assign(m_Samples.size(), SampleSlot{});

    if (mem.totalPhys < m_Header.memThreshold1)
        m_CacheBudget = static_cast<int32_t>(m_Header.cacheSize1);
    else if (mem.totalPhys < m_Header.memThreshold2)
        m_CacheBudget = static_cast<int32_t>(m_Header.cacheSize2);
    else
        m_CacheBudget = static_cast<int32_t>(m_Header.cacheSize3);

    // Without the loudness table nothing can be placed: the same as a missing stage file.
    std::vector<uint8_t> table;
    if (!host::readWholeFile("data\\log.dat", table, 1u << 20) || table.size() < 2 * kLoudnessEntries) {
        Free();
        return 0;
    }
    for (int i = 0; i < kLoudnessEntries; ++i)
        m_LoudnessTable[i] = static_cast<int16_t>(table[2 * i] | table[2 * i + 1] << 8);

    SoundParams params;
    params.volume = m_LoudnessTable[2000];
    struct {
        const char* file;
        int16_t* key;
    } const interfaceSounds[] = {{"Sound\\Click.raw", &m_ClickKey},
                                 {"Sound\\NotValid.raw", &m_NotValidKey},
                                 {"Sound\\IncommingMessage.raw", &m_IncomingKey}};
    for (const auto& s : interfaceSounds) {
        if (!g_pDirectSound->LoadRawSample(s.file, s.key, 0) ||
            !g_pDirectSound->SetSampleParams(*s.key, kSoundFlagVolume, params)) {
            Free();
            return 0;
        }
    }

    PreloadSamples();
    m_VoiceLimit = m_Header.voiceLimit;
    // How far down the cue list a frame sorts; the file's figures can ask past any list.
    const int64_t depth = int64_t{m_Header.sortAddend} + int64_t{m_Header.voiceLimit} * m_Header.sortFactor;
    m_SortDepth = static_cast<int32_t>(std::min<int64_t>(depth, INT32_MAX));
    CreateEmitters();
    m_Loaded = 1;
    return 1;
}

void CSoundManager::PreloadSamples() {
    for (size_t i = 0; i < m_Samples.size(); ++i) {
        m_Slots[i].size = static_cast<int32_t>(m_Samples[i].size);
        m_Slots[i].priority = m_Samples[i].priority;
    }
    std::vector<int> byOrder(m_Samples.size());
    for (size_t i = 0; i < m_Samples.size(); ++i) byOrder[m_Samples[i].loadOrder] = static_cast<int>(i);
    for (size_t order = 0; order < byOrder.size() && m_CacheBudget != 0; ++order) {
        int id = byOrder[order];
        LoadSample(id);
        SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
        int32_t hw = 0;
        g_pDirectSound->IsSampleInHardware(slot.voiceKeys[0], &hw);
        if (hw) {
            slot.flags |= kSlotHardware;
            continue;
        }
        m_CacheBudget -= slot.size;
        if (m_CacheBudget >= 0) continue;
        m_CacheBudget += slot.size;
        UnloadSample(id);
        break;
    }
}

void CSoundManager::LoadSample(int id) {
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    const SoundSampleRecord& rec = m_Samples[static_cast<size_t>(id)];
    slot.voiceKeys[0] = slot.voiceKeys[1] = slot.voiceKeys[2] = -1;
    if (m_pStageFile->seek(rec.offset, host::SeekOrigin::Begin))
        g_pDirectSound->CreateStageSample(m_pStageFile.get(), rec.size, &slot.voiceKeys[0], rec.extraVoices + 1);
    int32_t hw = 0;
    g_pDirectSound->IsSampleInHardware(slot.voiceKeys[0], &hw);
    for (int v = 1; v <= rec.extraVoices; ++v) g_pDirectSound->DuplicateSample(slot.voiceKeys[0], &slot.voiceKeys[v]);
    slot.voicesInUse = 0;
    slot.busyVoices = 0;
    slot.flags |= kSlotLoaded;
}

void CSoundManager::UnloadSample(int id) {
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    if (slot.voicesInUse || (slot.flags & kSlotHardware)) return;
    FreeSampleVoices(id);
}

void CSoundManager::FreeSampleVoices(int id) {
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    for (int v = 2; v >= 0; --v) {
        if (slot.voiceKeys[v] != -1) g_pDirectSound->FreeSample(slot.voiceKeys[v]);
        slot.voiceKeys[v] = -1;
    }
    slot.flags &= static_cast<uint8_t>(~kSlotLoaded);
}

int CSoundManager::CountVoices(int id) const { return m_Samples[static_cast<size_t>(id)].extraVoices + 1; }

void CSoundManager::DropCuesOf(int id) {
    for (SoundCueList* list : {&m_Playing, &m_Main}) {
        for (SoundCue* c = list->head; c;) {
            SoundCue* next = c->next;
            if (c->sampleId == id) {
                list->Remove(c);
                delete c;
            }
            c = next;
        }
    }
}

int CSoundManager::EnsureLoaded(int id) {
    if (id < 0 || static_cast<size_t>(id) >= m_Slots.size()) return 0;
    SampleSlot& wanted = m_Slots[static_cast<size_t>(id)];
    if (wanted.flags & kSlotLoaded) return 1;
    const int32_t need = static_cast<int32_t>(m_Samples[static_cast<size_t>(id)].size);
    auto loadAndCharge = [&] {
        LoadSample(id);
        m_CacheBudget -= need;
        return 1;
    };
    if (m_CacheBudget - need >= 0) return loadAndCharge();

    auto candidates = [&](auto pred) {
        std::vector<int> out;
        for (size_t i = 0; i < m_Slots.size(); ++i) {
            const SampleSlot& s = m_Slots[i];
            if ((s.flags & kSlotLoaded) && !(s.flags & kSlotHardware) && pred(s)) out.push_back(static_cast<int>(i));
        }
        return out;
    };

    // First the least played idle samples.
    auto idle = candidates([](const SampleSlot& s) { return s.voicesInUse == 0; });
    std::stable_sort(idle.begin(), idle.end(),
                     [&](int a, int b) { return m_Slots[size_t(a)].plays < m_Slots[size_t(b)].plays; });
    for (int victim : idle) {
        if (m_CacheBudget >= need) break;
        UnloadSample(victim);
        m_CacheBudget += m_Slots[size_t(victim)].size;
    }
    if (m_CacheBudget >= need) return loadAndCharge();

    // Then cut less important sounds, even while they play.
    const uint8_t prio = m_Samples[static_cast<size_t>(id)].priority;
    auto lesser = candidates([&](const SampleSlot& s) { return s.priority > prio; });
    std::stable_sort(lesser.begin(), lesser.end(),
                     [&](int a, int b) { return m_Slots[size_t(a)].priority > m_Slots[size_t(b)].priority; });
    for (int victim : lesser) {
        SampleSlot& s = m_Slots[size_t(victim)];
        for (int v = 0; v < 3; ++v)
            if (s.busyVoices & (1 << v)) ReleaseVoice(victim, s.voiceKeys[v]);
        DropCuesOf(victim);
        UnloadSample(victim);
        m_CacheBudget += s.size;
        if (m_CacheBudget >= need) return loadAndCharge();
    }
    return 0;
}

int16_t CSoundManager::PlayVoice(int id, int loop) {
    if (!m_Loaded || id < 0 || static_cast<size_t>(id) >= m_Slots.size()) return 0;
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    if (!(slot.flags & kSlotLoaded) && !EnsureLoaded(id)) return 0;
    if (slot.voicesInUse >= CountVoices(id)) return 0;
    int v = 0;
    while (v < CountVoices(id) && (slot.busyVoices & (1 << v))) ++v;
    if (v >= CountVoices(id)) return 0;
    int16_t key = slot.voiceKeys[v];
    // The voice's sample key is returned, never its index: 0 stays free to mean "no voice".
    if (key == -1 || !g_pDirectSound->PlaySample(key, loop)) return 0;
    ++slot.voicesInUse;
    slot.busyVoices |= static_cast<uint8_t>(1 << v);
    ++slot.plays;
    return key;
}

int CSoundManager::ReleaseVoice(int id, int16_t key) {
    if (id < 0 || static_cast<size_t>(id) >= m_Slots.size()) return 0;
    int32_t playing = 0;
    if (!g_pDirectSound->IsSamplePlaying(key, &playing)) return 0;
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    int v = 0;
    while (v < 3 && slot.voiceKeys[v] != key) ++v;
    if (v == 3) return 1;
    if (playing && !g_pDirectSound->StopSample(key)) return 0;
    if (slot.busyVoices & (1 << v)) {
        slot.busyVoices &= static_cast<uint8_t>(~(1 << v));
        --slot.voicesInUse;
    }
    return 1;
}

void CSoundManager::TakeBackVoice(int id, int16_t key) {
    if (id < 0 || static_cast<size_t>(id) >= m_Slots.size()) return;
    SampleSlot& slot = m_Slots[static_cast<size_t>(id)];
    for (int v = 0; v < 3; ++v) {
        if (slot.voiceKeys[v] == key && (slot.busyVoices & (1 << v))) {
            slot.busyVoices &= static_cast<uint8_t>(~(1 << v));
            --slot.voicesInUse;
        }
    }
}

int CSoundManager::PlayClick() {
    return m_Loaded && g_pDirectSound ? g_pDirectSound->PlaySample(m_ClickKey, 0) : 0;
}

int CSoundManager::PlayNotValid() {
    return m_Loaded && g_pDirectSound ? g_pDirectSound->PlaySample(m_NotValidKey, 0) : 0;
}

int CSoundManager::PlayIncomingMessage() {
    return m_Loaded && g_pDirectSound ? g_pDirectSound->PlaySample(m_IncomingKey, 0) : 0;
}

void CSoundManager::Free() {
    if (g_pDirectSound) {
        for (SoundCue* c = m_Playing.head; c; c = c->next) {
            if (c->flags & kCueSounding) {
                ReleaseVoice(c->sampleId, c->voiceKey);
                c->flags &= static_cast<uint8_t>(~kCueSounding);
            }
        }
        for (int16_t* key : {&m_ClickKey, &m_NotValidKey, &m_IncomingKey}) {
            if (*key != -1) g_pDirectSound->FreeSample(*key);
            *key = -1;
        }
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (m_Slots[i].flags & kSlotLoaded) FreeSampleVoices(static_cast<int>(i));
    }
    m_Main.Clear();
    m_Background.Clear();
    m_Playing.Clear();
    m_Emitters.clear();
    DeleteEvents(true);
    {
        host::CriticalSectionLock lock(m_Lock);
        if (m_SpeechStreamKey != -1 && g_pDirectSound) g_pDirectSound->StopStream(m_SpeechStreamKey);
        m_SpeechStreamKey = -1;
        for (auto& line : m_SpeechLines) line = SpeechLine{};
    }
    m_pStageFile.reset();
    m_Samples.clear();
    m_EmitterRecords.clear();
    m_Slots.clear();
    m_Loaded = 0;
}
