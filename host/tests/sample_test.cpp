// Double-buffered sample handles: buffers played in turn without a gap, the start-of-buffer
// callback refilling the free one, status, volume and pan.
#include "host/sample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/mixer.h"
#include "host/sound.h"

namespace {

using namespace host;

class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetMixer();
        setHeadlessAudioCapture(true);
        takeHeadlessAudio();
    }
    void TearDown() override { setHeadlessAudioCapture(false); }

    static std::vector<int16_t> mix(size_t frames) {
        renderHeadlessAudio(frames);
        return takeHeadlessAudio();
    }
};

/// 8-bit block number `n`: a ramp that differs from block to block.
std::vector<uint8_t> block(int n, size_t size) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(n * 40 + i % 50 + 3);
    return b;
}

TEST_F(SampleTest, BuffersPlayInTurnAndTheCallbackRefillsTheFreeOne) {
    SampleHandle h;
    const size_t size = 1764;  // 80 ms at 22050 Hz
    int loaded = 0;
    std::vector<int> started;
    h.setBufferStartCallback([&](SampleHandle& handle, int buffer) {
        started.push_back(buffer);
        const int free = handle.bufferReady();
        if (free >= 0 && loaded < 6) {
            const auto b = block(loaded++, size);
            EXPECT_TRUE(handle.loadBuffer(free, b.data(), b.size()));
        }
    });
    for (int i = 0; i < 2; ++i) {
        const int free = h.bufferReady();
        ASSERT_EQ(free, i);
        const auto b = block(loaded++, size);
        ASSERT_TRUE(h.loadBuffer(free, b.data(), b.size()));
    }
    EXPECT_EQ(h.bufferReady(), -1);
    const auto extra = block(9, 10);
    EXPECT_FALSE(h.loadBuffer(0, extra.data(), extra.size()));
    EXPECT_FALSE(h.loadBuffer(2, extra.data(), extra.size()));
    EXPECT_EQ(h.status(), SampleStatus::Stopped);
    EXPECT_TRUE(mix(100)[0] == 0) << "nothing plays before start";

    h.start();
    EXPECT_EQ(h.status(), SampleStatus::Playing);
    std::vector<int16_t> out;
    for (int step = 0; step < 25; ++step) {  // small steps, as the audio thread pulls
        const auto part = mix(512);
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_GE(out.size() / 2, 6 * size);
    for (size_t i = 0; i < 6 * size; ++i) {
        const auto b = block(static_cast<int>(i / size), size);
        ASSERT_EQ(out[2 * i], (b[i % size] - 128) * 256) << i;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]);
    }
    EXPECT_EQ(out[2 * 6 * size], 0);
    EXPECT_EQ(started, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(h.status(), SampleStatus::Done);
    EXPECT_EQ(h.bufferReady(), 0);
}

TEST_F(SampleTest, StopHoldsStartGoesOnEndDrops) {
    SampleHandle h;
    ASSERT_TRUE(h.setFormat(16, 2));
    const std::vector<int16_t> data(2000, 3000);  // 1000 stereo frames
    ASSERT_TRUE(h.loadBuffer(0, data.data(), data.size() * 2));
    h.start();
    mix(400);
    h.stop();
    EXPECT_EQ(h.status(), SampleStatus::Stopped);
    EXPECT_EQ(mix(100)[0], 0);
    h.start();
    auto out = mix(700);
    EXPECT_EQ(out[2 * 599], 3000);
    EXPECT_EQ(out[2 * 600], 0);
    ASSERT_TRUE(h.loadBuffer(1, data.data(), data.size() * 2));
    h.end();
    EXPECT_EQ(h.status(), SampleStatus::Stopped);
    h.start();
    EXPECT_EQ(mix(10)[0], 0);
    EXPECT_FALSE(h.setFormat(24, 1));
    EXPECT_FALSE(h.setPlaybackRate(50));
}

TEST_F(SampleTest, VolumePanAndRate) {
    SampleHandle h;
    ASSERT_TRUE(h.setFormat(16, 1));
    const std::vector<int16_t> data(22050, 12700);
    h.setVolume(0);
    h.loadBuffer(0, data.data(), 2000);
    h.start();
    EXPECT_EQ(mix(10)[0], 0);
    h.setVolume(kSampleVolumeMax);
    h.setPan(0);
    auto out = mix(10);
    EXPECT_EQ(out[0], 12700);
    EXPECT_EQ(out[1], 0);
    h.setPan(127);
    out = mix(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 12700);
    h.end();

    // 8-bit mono at 22046 Hz, as the video sound asks for, comes out at the mixer's rate.
    h.init();
    ASSERT_TRUE(h.setPlaybackRate(22046));
    std::vector<uint8_t> bytes(22046, 200);
    h.loadBuffer(0, bytes.data(), bytes.size());
    h.start();
    out = mix(23000);
    size_t n = 0;
    while (n < out.size() / 2 && out[2 * n] != 0) ++n;
    EXPECT_NEAR(static_cast<double>(n), 22050.0, 2.0);
}

TEST(LockedMemory, AllocatesZeroedAndFrees) {
    auto* p = static_cast<uint8_t*>(allocLockedMemory(320000));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[319999], 0);
    freeLockedMemory(p);
    EXPECT_EQ(allocLockedMemory(0), nullptr);
    freeLockedMemory(nullptr);
}

}  // namespace
