// The sound stage: reading Sound.dat, the cache budget, preloading, eviction and voices.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/quellatro/sound.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/sysinfo.h"
#include "shell/direct_sound.h"
#include "shell/sound_manager.h"

namespace fs = std::filesystem;
using datakit::quellatro::StageSample;
using datakit::quellatro::StageSpec;

namespace {

// Checks how the sound manager reads a stage file and spends its cache budget. The fixture builds
// a throwaway installation with a loudness table, three interface samples and an enabled
// DirectSound object; a test then shapes a stage with spec(), saves it with write() and starts a
// fresh manager with load(). Files and g_pDirectSound must be in place before load(). Budgets are
// in bytes and a frame is one 16-bit value, so 100 frames cost 200 bytes.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sm_test_" + std::to_string(std::random_device{}()));
        host::setInstallDir(m_dir.string());
        host::setCurrentDirectory(m_dir.string());
        datakit::writeFile(m_dir / "Data" / "log.dat", datakit::quellatro::loudnessTableBytes());
        for (const char* n : {"Click", "NotValid", "IncommingMessage"})
            datakit::writeFile(m_dir / "Sound" / (std::string(n) + ".raw"),
                               datakit::rawSampleBytes(std::vector<int16_t>(500, 100)));
        // 64 MB of physical memory falls in the top class of the default stage, so tests that set
        // only cacheSize3 control the budget.
        host::setMemoryOverride(64u << 20, 32u << 20, 512u << 20);
        m_ds = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_ds->Enable(nullptr, 1), 1);
        g_pDirectSound = m_ds.get();
    }
    void TearDown() override {
        // The manager goes first, while g_pDirectSound still points at a live object; only then is
        // the global cleared and the object destroyed.
        m_sm.reset();
        g_pDirectSound = nullptr;
        m_ds.reset();
        host::setMemoryOverride(0, 0, 0);
        fs::remove_all(m_dir);
    }

    // Makes one sample per size with load orders 0, 1, 2 and so on in argument order, so slots
    // fill in the order a test lists them.
    static StageSpec spec(std::initializer_list<uint32_t> sizesInFrames) {
        StageSpec s;
        uint32_t order = 0;
        for (uint32_t frames : sizesInFrames) {
            StageSample smp;
            smp.pcm.assign(frames, static_cast<int16_t>(order + 1));
            smp.loadOrder = order++;
            s.samples.push_back(smp);
        }
        return s;
    }
    void write(const StageSpec& s) {
        datakit::writeFile(m_dir / "Sound" / "Sound.dat", datakit::quellatro::soundStageBytes(s));
    }
    int load() {
        m_sm = std::make_unique<CSoundManager>();
        return m_sm->Load();
    }

    host::VirtualClock m_clock;
    fs::path m_dir;
    std::unique_ptr<CDirectSound> m_ds;
    std::unique_ptr<CSoundManager> m_sm;
};

TEST_F(SoundManagerTest, WithSoundOffLoadSucceedsAndPlaysNothing) {
    m_ds->Enable(nullptr, 0);
    CDirectSound off;
    g_pDirectSound = &off;
    // No Sound.dat was written, yet Load returns 1: with sound off the stage is not needed, and
    // IsLoaded still reports 0.
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(m_sm->IsLoaded(), 0);
    EXPECT_EQ(m_sm->PlayClick(), 0);
    EXPECT_EQ(m_sm->PlayVoice(0, 0), 0);
    // The local object dies at the end of this body, but TearDown destroys m_sm later, so the
    // global must point back at the fixture's object.
    g_pDirectSound = m_ds.get();
}

TEST_F(SoundManagerTest, CacheSizeFollowsPhysicalMemoryThresholds) {
    StageSpec s = spec({10});
    // A threshold belongs to the class above it: 16 MB less one byte still gets cacheSize1,
    // exactly 16 MB gets cacheSize2 and exactly 32 MB gets cacheSize3.
    s.memThreshold1 = 16u << 20;
    s.memThreshold2 = 32u << 20;
    s.cacheSize1 = 1000001;
    s.cacheSize2 = 2000001;
    s.cacheSize3 = 3000001;
    write(s);
    const struct {
        uint64_t phys;
        int32_t budget;
    } cases[] = {{(16u << 20) - 1, 1000001}, {16u << 20, 2000001}, {(32u << 20) - 1, 2000001}, {32u << 20, 3000001}};
    for (const auto& c : cases) {
        host::setMemoryOverride(c.phys, 1u << 20, 512u << 20);
        ASSERT_EQ(load(), 1);
        EXPECT_EQ(m_sm->CacheBudget(), c.budget - 20) << c.phys;  // one 10-frame sample loaded
    }
}

TEST_F(SoundManagerTest, PreloadStopsAtTheFirstOverdraw) {
    StageSpec s = spec({100, 100, 300, 10});  // 200, 200, 600, 20 bytes
    s.cacheSize3 = 500;
    write(s);
    // 500 - 200 - 200 leaves 100, so the 600-byte sample does not fit. The 20-byte one after it
    // would, but preloading has ended by then.
    ASSERT_EQ(load(), 1);
    EXPECT_TRUE(m_sm->Slot(0).flags & kSlotLoaded);
    EXPECT_TRUE(m_sm->Slot(1).flags & kSlotLoaded);
    EXPECT_FALSE(m_sm->Slot(2).flags & kSlotLoaded);
    EXPECT_FALSE(m_sm->Slot(3).flags & kSlotLoaded) << "the preload stops, it does not skip";
    EXPECT_EQ(m_sm->CacheBudget(), 100);
}

TEST_F(SoundManagerTest, PreloadStopsWhenTheBudgetIsUsedUpExactly) {
    StageSpec s = spec({100, 150, 10});
    s.cacheSize3 = 500;
    write(s);
    ASSERT_EQ(load(), 1);
    // 200 + 300 bytes use up the 500 exactly: a sample that fits to the last byte is still loaded.
    EXPECT_EQ(m_sm->CacheBudget(), 0);
    EXPECT_TRUE(m_sm->Slot(1).flags & kSlotLoaded);
    EXPECT_FALSE(m_sm->Slot(2).flags & kSlotLoaded);
}

TEST_F(SoundManagerTest, VoicesAreHandedOutInOrderAndRefusedWhenAllAreBusy) {
    StageSpec s = spec({1000});
    s.samples[0].extraVoices = 2;
    write(s);
    ASSERT_EQ(load(), 1);
    const SampleSlot& slot = m_sm->Slot(0);
    int16_t k0 = m_sm->PlayVoice(0, 1), k1 = m_sm->PlayVoice(0, 1), k2 = m_sm->PlayVoice(0, 1);
    EXPECT_EQ(k0, slot.voiceKeys[0]);
    EXPECT_EQ(k1, slot.voiceKeys[1]);
    EXPECT_EQ(k2, slot.voiceKeys[2]);
    for (int16_t k : {k0, k1, k2}) EXPECT_NE(k, 0);
    EXPECT_EQ(slot.voicesInUse, 3);
    EXPECT_EQ(m_sm->PlayVoice(0, 1), 0);
    EXPECT_EQ(m_sm->ReleaseVoice(0, k1), 1);
    EXPECT_EQ(slot.voicesInUse, 2);
    EXPECT_EQ(m_sm->PlayVoice(0, 1), k1);
    // Three plays and the one after the release count; the refused call does not.
    EXPECT_EQ(slot.plays, 4u);
}

TEST_F(SoundManagerTest, EvictionTakesTheLeastPlayedIdleSampleFirst) {
    StageSpec s = spec({100, 100, 100});  // 200 bytes each
    s.cacheSize3 = 400;
    write(s);
    ASSERT_EQ(load(), 1);
    ASSERT_FALSE(m_sm->Slot(2).flags & kSlotLoaded);
    // Slots 0 and 1 fill the 400 bytes. After this play and its release both are idle, with 1 play
    // against 0, so the play count decides and slot 1 goes.
    int16_t k = m_sm->PlayVoice(0, 0);
    ASSERT_NE(k, 0);
    m_sm->ReleaseVoice(0, k);
    ASSERT_NE(m_sm->PlayVoice(2, 0), 0);
    EXPECT_TRUE(m_sm->Slot(0).flags & kSlotLoaded);
    EXPECT_FALSE(m_sm->Slot(1).flags & kSlotLoaded);
    EXPECT_TRUE(m_sm->Slot(2).flags & kSlotLoaded);
}

TEST_F(SoundManagerTest, LessImportantPlayingSamplesAreCutForAMoreImportantOne) {
    StageSpec s = spec({100, 100, 100});
    s.cacheSize3 = 400;
    // A lower number is more important. Both loaded samples are busy when sample 2 needs 200
    // bytes; cutting sample 1 frees just that much, so sample 0 stays loaded.
    s.samples[0].priority = 5;
    s.samples[1].priority = 9;
    s.samples[2].priority = 1;
    write(s);
    ASSERT_EQ(load(), 1);
    ASSERT_NE(m_sm->PlayVoice(0, 1), 0);
    ASSERT_NE(m_sm->PlayVoice(1, 1), 0);
    ASSERT_NE(m_sm->PlayVoice(2, 0), 0);
    EXPECT_FALSE(m_sm->Slot(1).flags & kSlotLoaded) << "priority 9 is cut first";
    EXPECT_TRUE(m_sm->Slot(0).flags & kSlotLoaded);
}

TEST_F(SoundManagerTest, InterfaceSoundsPlayAtLoudnessEntry2000) {
    write(spec({10}));
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(m_sm->PlayClick(), 1);
    EXPECT_EQ(m_sm->PlayNotValid(), 1);
    EXPECT_EQ(m_sm->PlayIncomingMessage(), 1);
    EXPECT_EQ(m_sm->Loudness(4999), 0);
    EXPECT_LT(m_sm->Loudness(2000), 0);
}

TEST_F(SoundManagerTest, BrokenStageFilesAreRefused) {
    EXPECT_EQ(load(), 0) << "no Sound.dat";

    StageSpec zeroSpan = spec({10});
    // Each stage below breaks one rule: the two ranges must differ, panReversal must not be 0, a
    // load order may be used once, and loudness 5000 is one past the last entry.
    zeroSpan.samples[0].audibleRange = zeroSpan.samples[0].fullRange;
    StageSpec zeroDivisor = spec({10});
    datakit::quellatro::StageEmitter em;
    em.panReversal = 0;
    zeroDivisor.emitters.push_back(em);
    StageSpec twiceOrder = spec({10, 10});
    twiceOrder.samples[1].loadOrder = 0;
    StageSpec badLoudness = spec({10});
    badLoudness.samples[0].loudness = 5000;
    for (const StageSpec* bad : {&zeroSpan, &zeroDivisor, &twiceOrder, &badLoudness}) {
        write(*bad);
        EXPECT_EQ(load(), 0);
        EXPECT_EQ(m_sm->IsLoaded(), 0);
    }

    auto bytes = datakit::quellatro::soundStageBytes(spec({100}));
    bytes.resize(bytes.size() - 10);
    datakit::writeFile(m_dir / "Sound" / "Sound.dat", bytes);
    EXPECT_EQ(load(), 0) << "truncated sound data";

    write(spec({10}));
    fs::remove(m_dir / "Data" / "log.dat");
    EXPECT_EQ(load(), 0) << "no loudness table";
}

TEST_F(SoundManagerTest, SortFiguresPastAnyListSortTheWholeList) {
    StageSpec huge = spec({10});
    // 486539276 * 182 + INT32_MAX is about 90.7 billion, so the depth is held at INT32_MAX.
    // Wrapped to 32 bits it would be 0x1E000887, which looks like an ordinary depth.
    huge.voiceLimit = 0x1D00000C;
    huge.sortFactor = 182;
    huge.sortAddend = INT32_MAX;
    write(huge);
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(m_sm->SortDepth(), INT32_MAX);

    StageSpec usual = spec({10});
    write(usual);
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(m_sm->SortDepth(), usual.sortAddend + usual.voiceLimit * usual.sortFactor);
}

TEST(SoundStageData, DefaultSetLoads) {
    auto s = datakit::quellatro::defaultStage();
    EXPECT_EQ(s.samples.size(), 75u);
    std::vector<bool> seen(75);
    // at() throws for an order of 75 or more, so 75 samples that mark all 75 places prove the
    // orders are 0 to 74, each used once.
    for (const auto& smp : s.samples) seen.at(smp.loadOrder) = true;
    for (bool b : seen) EXPECT_TRUE(b);
}

}  // namespace
