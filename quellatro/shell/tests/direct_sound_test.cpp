// The sound manager's keys, streaming and suspend paths, heard through the headless mixer.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/sound.h"
#include "shell/direct_sound.h"

namespace fs = std::filesystem;

namespace {

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("ds_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir / "Sound");
        host::setInstallDir(m_dir.string());
        host::setCurrentDirectory(m_dir.string());
        host::setHeadlessAudioCapture(true);
        host::takeHeadlessAudio();
        m_ds = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_ds->Enable(nullptr, 1), 1);
    }
    void TearDown() override {
        m_ds.reset();
        host::setHeadlessAudioCapture(false);
        fs::remove_all(m_dir);
    }

    // A mono 16-bit WAV whose samples count up, so every gap or repeat shows.
    std::vector<int16_t> writeRamp(const char* name, uint32_t frames, uint32_t rate = 22050) {
        std::vector<int16_t> samples(frames);
        for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(1 + (i % 20000));
        datakit::PcmSpec spec{rate, 16, 1};
        datakit::writeFile(m_dir / name, datakit::wavBytes(spec, datakit::rawSampleBytes(samples)));
        return samples;
    }

    // Mixes `ms` milliseconds in 10 ms steps with the timers following; the left channel.
    std::vector<int16_t> run(uint32_t ms) {
        std::vector<int16_t> left;
        for (uint32_t t = 0; t < ms; t += 10) {
            host::renderHeadlessAudio(host::soundMixRate() / 100);
            m_clock.advance(10);
            auto frames = host::takeHeadlessAudio();
            for (size_t i = 0; i < frames.size(); i += 2) left.push_back(frames[i]);
        }
        return left;
    }

    host::VirtualClock m_clock;
    fs::path m_dir;
    std::unique_ptr<CDirectSound> m_ds;
};

TEST_F(DirectSoundTest, ThreeDDefaultsFollowFromTheScreenGeometry) {
    EXPECT_NEAR(m_ds->m_fMinDistance, 321.596f, 0.001f);
    EXPECT_NEAR(m_ds->m_fMaxDistance, 640.7995f, 0.001f);
    EXPECT_EQ(m_ds->m_dwInsideConeAngle, 168u);
    EXPECT_EQ(m_ds->m_dwOutsideConeAngle, 174u);
    EXPECT_GE(m_ds->TimerPeriod(), 100u);
    EXPECT_TRUE(m_ds->HasTimer());
}

TEST_F(DirectSoundTest, StreamKeysWrapAfter29999AndSampleKeysSkipZeroAndMinusOne) {
    writeRamp("a.wav", 1000);
    m_ds->SetNextStreamKey(29999);
    int32_t k1 = -1, k2 = -1;
    ASSERT_EQ(m_ds->PlayStream("a.wav", &k1, 0, nullptr, nullptr), 1);
    ASSERT_EQ(m_ds->PlayStream("a.wav", &k2, 0, nullptr, nullptr), 1);
    EXPECT_EQ(k1, 29999);
    EXPECT_EQ(k2, 0);

    datakit::writeFile(m_dir / "Sound" / "s.raw", datakit::rawSampleBytes(std::vector<int16_t>(100, 5)));
    m_ds->SetNextSampleKey(-2);
    int16_t a = 0, b = 0;
    ASSERT_EQ(m_ds->LoadRawSample("Sound\\s.raw", &a, 0), 1);
    ASSERT_EQ(m_ds->LoadRawSample("Sound\\s.raw", &b, 0), 1);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
}

TEST_F(DirectSoundTest, StreamBufferHoldsThreeFifthsOfASecondPerChannel) {
    writeRamp("mono.wav", 5000);
    int32_t key = -1;
    ASSERT_EQ(m_ds->PlayStream("mono.wav", &key, 0, nullptr, nullptr), 1);
    EXPECT_EQ(m_ds->StreamBufferLength(key), 1u * 44100 * 3 / 5);
}

TEST_F(DirectSoundTest, ShortStreamPlaysOnceThenStopsKeepingItsRecord) {
    if (host::soundMixRate() != 22050) GTEST_SKIP() << "mixer not at the stream's rate";
    auto ramp = writeRamp("short.wav", 3000);  // shorter than one part (8820 frames)
    int32_t key = -1;
    ASSERT_EQ(m_ds->PlayStream("short.wav", &key, 0, nullptr, nullptr), 1);
    auto heard = run(2000);
    EXPECT_EQ(m_ds->IsStreamPlaying(key), 0);
    ASSERT_GE(heard.size(), ramp.size());
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), heard.begin()));
    // Silence after the sound, never a repeat of it.
    for (size_t i = ramp.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
    EXPECT_NE(m_ds->StreamBuffer(key), nullptr);
    EXPECT_EQ(m_ds->StopStream(key), 1);
    EXPECT_EQ(m_ds->StopStream(key), 0);
}

TEST_F(DirectSoundTest, LongStreamPlaysEveryByteOnceWithoutGaps) {
    if (host::soundMixRate() != 22050) GTEST_SKIP() << "mixer not at the stream's rate";
    auto ramp = writeRamp("long.wav", 40000);  // several refills
    int32_t key = -1;
    ASSERT_EQ(m_ds->PlayStream("long.wav", &key, 0, nullptr, nullptr), 1);
    auto heard = run(3500);
    EXPECT_EQ(m_ds->IsStreamPlaying(key), 0);
    ASSERT_GE(heard.size(), ramp.size());
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), heard.begin()));
    for (size_t i = ramp.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(DirectSoundTest, LoopingStreamWrapsWithoutAGap) {
    if (host::soundMixRate() != 22050) GTEST_SKIP() << "mixer not at the stream's rate";
    auto ramp = writeRamp("loop.wav", 12345);
    int32_t key = -1;
    ASSERT_EQ(m_ds->PlayStream("loop.wav", &key, kSoundFlagLoop, nullptr, nullptr), 1);
    auto heard = run(3000);
    EXPECT_EQ(m_ds->IsStreamPlaying(key), 1);
    ASSERT_GT(heard.size(), 3 * ramp.size());
    for (size_t i = 0; i < 3 * ramp.size(); ++i) ASSERT_EQ(heard[i], ramp[i % ramp.size()]) << i;
}

TEST_F(DirectSoundTest, MissingOrBrokenFilesAndDisabledSoundFail) {
    int32_t key = -1;
    EXPECT_EQ(m_ds->PlayStream("none.wav", &key, 0, nullptr, nullptr), 0);
    datakit::writeFile(m_dir / "bad.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    EXPECT_EQ(m_ds->PlayStream("bad.wav", &key, 0, nullptr, nullptr), 0);

    CDirectSound off;
    ASSERT_EQ(off.Enable(nullptr, 0), 1);
    writeRamp("ok.wav", 100);
    datakit::writeFile(m_dir / "s.raw", datakit::rawSampleBytes(std::vector<int16_t>(100, 5)));
    int16_t sk = 0;
    int32_t playing = 0;
    EXPECT_EQ(off.PlayStream("ok.wav", &key, 0, nullptr, nullptr), 0);
    EXPECT_EQ(off.LoadRawSample("s.raw", &sk, 0), 0);
    EXPECT_EQ(off.PlaySample(1, 0), 0);
    EXPECT_EQ(off.IsSamplePlaying(1, &playing), 0);
}

TEST_F(DirectSoundTest, DuplicateOfADuplicateIsRefused) {
    datakit::writeFile(m_dir / "s.raw", datakit::rawSampleBytes(std::vector<int16_t>(1000, 5)));
    int16_t first = 0, dup = 0, again = 0;
    ASSERT_EQ(m_ds->LoadRawSample("s.raw", &first, 3), 1);
    EXPECT_EQ(m_ds->DuplicateSample(first, &dup), 1);
    EXPECT_NE(dup, first);
    EXPECT_EQ(m_ds->DuplicateSample(dup, &again), 0);
    EXPECT_EQ(m_ds->DuplicateSample(first, &again), 1);
}

TEST_F(DirectSoundTest, PauseAndResumeReplayOnlyWhatWasPlayingWithItsLoopMode) {
    datakit::writeFile(m_dir / "s.raw", datakit::rawSampleBytes(std::vector<int16_t>(22050, 7)));
    int16_t looping = 0, once = 0, idle = 0;
    ASSERT_EQ(m_ds->LoadRawSample("s.raw", &looping, 0), 1);
    ASSERT_EQ(m_ds->LoadRawSample("s.raw", &once, 0), 1);
    ASSERT_EQ(m_ds->LoadRawSample("s.raw", &idle, 0), 1);
    ASSERT_EQ(m_ds->PlaySample(looping, 1), 1);
    ASSERT_EQ(m_ds->PlaySample(once, 0), 1);
    ASSERT_EQ(m_ds->PauseAll(), 1);
    int32_t p = -1;
    for (int16_t k : {looping, once, idle}) {
        ASSERT_EQ(m_ds->IsSamplePlaying(k, &p), 1);
        EXPECT_EQ(p, 0);
    }
    ASSERT_EQ(m_ds->ResumeAll(), 1);
    ASSERT_EQ(m_ds->IsSamplePlaying(looping, &p), 1);
    EXPECT_EQ(p, 1);
    ASSERT_EQ(m_ds->IsSamplePlaying(once, &p), 1);
    EXPECT_EQ(p, 1);
    ASSERT_EQ(m_ds->IsSamplePlaying(idle, &p), 1);
    EXPECT_EQ(p, 0);
    run(1500);  // past the end of one second of sound
    ASSERT_EQ(m_ds->IsSamplePlaying(looping, &p), 1);
    EXPECT_EQ(p, 1);
    ASSERT_EQ(m_ds->IsSamplePlaying(once, &p), 1);
    EXPECT_EQ(p, 0);
}

TEST_F(DirectSoundTest, LostSamplesAreRefilledOnResume) {
    std::vector<int16_t> data(2000, 1234);
    datakit::writeFile(m_dir / "s.raw", datakit::rawSampleBytes(data));
    int16_t key = 0;
    ASSERT_EQ(m_ds->LoadRawSample("s.raw", &key, 0), 1);
    ASSERT_EQ(m_ds->PlaySample(key, 1), 1);
    m_ds->PauseAll();
    host::loseHeadlessSoundBuffers();
    m_ds->ResumeAll();
    if (host::soundMixRate() != 22050) return;
    auto heard = run(50);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[10], 1234);
}

TEST_F(DirectSoundTest, PrimaryFormatFallsBackToEightBits) {
    m_ds.reset();
    host::refuseHeadlessPrimaryBits(16);
    {
        CDirectSound ds;
        EXPECT_EQ(ds.Enable(nullptr, 1), 1);
        EXPECT_EQ(ds.GetInterface()->primaryFormat().bitsPerSample, 8);
    }
    host::refuseHeadlessPrimaryBits(0);
}

}  // namespace
