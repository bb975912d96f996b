// Building-site noise: voices, the once-a-second start chance and never restarting a voice.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/sound.h"
#include "shell/construction_sound.h"
#include "shell/direct_sound.h"

namespace fs = std::filesystem;

namespace {

class ConstructionSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("cs_test_" + std::to_string(std::random_device{}()));
        host::setInstallDir(m_dir.string());
        host::setCurrentDirectory(m_dir.string());
        // Three seconds each, so that a voice started at one tick still plays at the next.
        for (const char* n : {"Bulldozer", "Saw", "Hammering", "Excavator", "Jackhammer"})
            datakit::writeFile(m_dir / "Sound" / (std::string(n) + ".raw"),
                               datakit::rawSampleBytes(std::vector<int16_t>(3 * 22050, 1000)));
        m_ds = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_ds->Enable(nullptr, 1), 1);
        g_pDirectSound = m_ds.get();
        host::setHeadlessAudioClock([] { return host::tickCount(); });
    }
    void TearDown() override {
        host::setHeadlessAudioClock(nullptr);
        g_pDirectSound = nullptr;
        m_ds.reset();
        fs::remove_all(m_dir);
    }
    int playingCount(const CConstructionSound& cs) {
        int n = 0;
        for (int i = 0; i < CConstructionSound::kVoices; ++i) {
            int32_t p = 0;
            if (m_ds->IsSamplePlaying(cs.Key(i), &p) && p) ++n;
        }
        return n;
    }

    host::VirtualClock m_clock;
    fs::path m_dir;
    std::unique_ptr<CDirectSound> m_ds;
};

TEST_F(ConstructionSoundTest, LoadsFiveSoundsWithTwoExtraVoicesEach) {
    CConstructionSound cs;
    ASSERT_EQ(cs.Load(), 1);
    EXPECT_EQ(cs.VoiceCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_NE(cs.Key(i), -1) << i;
}

TEST_F(ConstructionSoundTest, PartialDataStillLoadsAndSoundOffFails) {
    fs::remove(m_dir / "Sound" / "Saw.raw");
    {
        CConstructionSound cs;
        ASSERT_EQ(cs.Load(), 1);
        EXPECT_EQ(cs.Key(1), -1);
        EXPECT_EQ(cs.Key(7), -1);
        EXPECT_EQ(cs.Key(8), -1);
        EXPECT_NE(cs.Key(0), -1);
    }
    CDirectSound off;
    g_pDirectSound = &off;
    CConstructionSound silent;
    EXPECT_EQ(silent.Load(), 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(silent.Key(i), -1);
    g_pDirectSound = m_ds.get();
}

TEST_F(ConstructionSoundTest, TicksOnceASecondStartingIdleVoicesAtRandomNeverRestartingOne) {
    CConstructionSound cs;
    ASSERT_EQ(cs.Load(), 1);
    ASSERT_EQ(cs.Start(), 1);
    EXPECT_GE(cs.TimerPeriod(), 1000u);
    m_clock.advance(999);
    EXPECT_EQ(playingCount(cs), 0);
    m_clock.advance(1);
    int first = playingCount(cs);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 15) << "each voice starts with chance 5 in 8";

    std::vector<uint32_t> pos(15, 0);
    std::vector<int32_t> vol(15, 0);
    m_clock.advance(500);
    for (int i = 0; i < 15; ++i) {
        host::SoundBuffer* b = m_ds->SampleBuffer(cs.Key(i));
        uint32_t w = 0;
        b->getCurrentPosition(&pos[i], &w);
        vol[i] = b->volume();
        if (pos[i]) {
            EXPECT_LE(vol[i], 0);
            EXPECT_GE(vol[i], -8191);
            EXPECT_GE(b->pan(), -8192);
            EXPECT_LE(b->pan(), 8191);
        }
    }
    m_clock.advance(500);  // the second tick
    for (int i = 0; i < 15; ++i) {
        if (!pos[i]) continue;
        host::SoundBuffer* b = m_ds->SampleBuffer(cs.Key(i));
        uint32_t p = 0, w = 0;
        b->getCurrentPosition(&p, &w);
        EXPECT_GT(p, pos[i]) << "voice " << i << " was restarted";
        EXPECT_EQ(b->volume(), vol[i]);
    }
    for (int t = 0; t < 5; ++t) m_clock.advance(1000);
    cs.Stop();
    EXPECT_FALSE(cs.HasTimer());
    m_clock.advance(5000);
}

}  // namespace
