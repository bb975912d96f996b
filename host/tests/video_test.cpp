// Videos written by our Smacker encoder decode through the video service to the frames the
// encoder was given, with palettes, changed rectangles, frame timing and sound.
#include "host/video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/smacker.h"
#include "host/clock.h"
#include "host/mixer.h"
#include "host/sound.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

std::array<uint8_t, 768> makePalette(int shift) {
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>((i + shift) & 0xFF);
        p[3 * i + 1] = static_cast<uint8_t>((i * 7 + shift) & 0xFF);
        p[3 * i + 2] = static_cast<uint8_t>(255 - i);
    }
    return p;
}

/// Five 320x240 frames: a detailed first frame, a moved square, an unchanged frame, a new
/// palette with a changed band, and a last change; 100 ms of tone per frame.
datakit::SmackerVideo sampleVideo() {
    datakit::SmackerVideo v;
    v.width = 320;
    v.height = 240;
    v.frameMs = 100;
    v.hasAudio = true;
    v.audioRate = 22050;
    v.audioBits = 16;
    v.audioChannels = 1;
    const auto tone = datakit::toneBytes({22050, 16, 1}, 441.0, 2205 * 5, 0.5);
    std::vector<uint8_t> px(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            px[y * 320 + x] = static_cast<uint8_t>(y < 120 ? (x ^ y) & 0xFF : 40 + (x / 40));
    auto addFrame = [&](bool pal, int palShift) {
        datakit::SmackerFrame f;
        f.pixels = px;
        f.hasPalette = pal;
        f.palette = makePalette(palShift);
        const size_t i = v.frames.size();
        f.audio.assign(tone.begin() + i * 4410, tone.begin() + (i + 1) * 4410);
        v.frames.push_back(f);
    };
    addFrame(true, 0);
    for (int y = 130; y < 150; ++y)
        for (int x = 200; x < 230; ++x) px[y * 320 + x] = 7;
    addFrame(false, 0);
    addFrame(false, 0);
    for (int y = 60; y < 64; ++y)
        for (int x = 0; x < 320; ++x) px[y * 320 + x] = static_cast<uint8_t>(x * 3);
    addFrame(true, 50);
    px[239 * 320 + 319] = 1;
    addFrame(false, 0);
    return v;
}

bool covered(const std::vector<VideoRect>& rects, int x, int y) {
    for (const auto& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("video_test_" + std::to_string(std::random_device{}()));
        resetMixer();
        setHeadlessAudioCapture(true);
        takeHeadlessAudio();
    }
    void TearDown() override {
        setHeadlessAudioCapture(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(VideoTest, SmackerFileDecodesToTheFramesItWasGiven) {
    const auto source = sampleVideo();
    const auto bytes = datakit::smackerBytes(source);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(datakit::writeFile(dir / "Intro.smk", bytes));

    VideoOpenResult why;
    auto video = Video::open(dir / "Intro.smk", &why);
    ASSERT_NE(video, nullptr) << static_cast<int>(why);
    EXPECT_EQ(video->width(), 320u);
    EXPECT_EQ(video->height(), 240u);
    EXPECT_EQ(video->frameCount(), 5u);
    EXPECT_NEAR(video->frameMs(), 100.0, 0.01);
    EXPECT_TRUE(video->hasSound());

    const int32_t pitch = 336;
    std::vector<uint8_t> screen(static_cast<size_t>(pitch) * 240, 0xEE);
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(video->frameNumber(), i);
        ASSERT_TRUE(video->decodeFrame(screen.data(), pitch, 240)) << "frame " << i;
        const auto& want = source.frames[i].pixels;
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (screen[static_cast<size_t>(y) * pitch + x] != want[static_cast<size_t>(y) * 320 + x])
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "frame " << i;
        EXPECT_EQ(screen[320], 0xEE) << "beyond the width, the pitch is left alone";

        const bool palette = i == 0 || i == 3;
        EXPECT_EQ(video->paletteChanged(), palette) << "frame " << i;
        const auto expectPal = makePalette(i < 3 ? 0 : 50);
        for (int c = 0; c < 768; ++c)
            ASSERT_EQ(video->palette()[c], datakit::smackerPaletteLevel(expectPal[c]))
                << "frame " << i << " entry " << c;

        const auto& rects = video->changedRects();
        EXPECT_LE(rects.size(), static_cast<size_t>(kVideoMaxRects));
        if (i == 2) {
            EXPECT_TRUE(rects.empty()) << "the unchanged frame reports no rectangle";
        }
        if (i > 0) {
            const auto& before = source.frames[i - 1].pixels;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    if (want[y * 320 + x] != before[y * 320 + x]) {
                        ASSERT_TRUE(covered(rects, x, y)) << i << " " << x << "," << y;
                    }
        } else {
            ASSERT_EQ(rects.size(), 1u);
            EXPECT_EQ(rects[0].width, 320);
            EXPECT_EQ(rects[0].height, 240);
        }
        EXPECT_EQ(video->nextFrame(), i < 4);
    }
    EXPECT_EQ(video->frameNumber(), 4u);

    // The sound reached the mixer: the tone, at unity gain, on both channels.
    ASSERT_TRUE(renderHeadlessAudio(2205 * 5 + 100));
    const auto mixed = takeHeadlessAudio();
    const auto tone = datakit::toneSamples16(22050, 441.0, 2205 * 5, 0.5);
    int matching = 0;
    for (size_t i = 0; i < tone.size(); ++i)
        if (std::abs(mixed[2 * i] - tone[i]) <= 1 && mixed[2 * i + 1] == mixed[2 * i]) ++matching;
    EXPECT_GT(matching, static_cast<int>(tone.size()) * 99 / 100);
}

TEST_F(VideoTest, FramesFallDueByTheFrameRate) {
    VirtualClock clock(1000);
    auto source = sampleVideo();
    source.hasAudio = false;
    source.frameMs = 66;
    ASSERT_TRUE(datakit::writeFile(dir / "a.smk", datakit::smackerBytes(source)));
    auto video = Video::open(dir / "a.smk");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->hasSound());
    EXPECT_NEAR(video->frameMs(), 66.0, 0.01);
    EXPECT_TRUE(video->frameDue());
    ASSERT_TRUE(video->decodeFrame(nullptr, 0, 0));  // the clock starts at the first frame
    ASSERT_TRUE(video->nextFrame());
    clock.advance(65);
    EXPECT_FALSE(video->frameDue());
    clock.advance(1);
    EXPECT_TRUE(video->frameDue());
    ASSERT_TRUE(video->decodeFrame(nullptr, 0, 0));
    ASSERT_TRUE(video->nextFrame());
    EXPECT_FALSE(video->frameDue());
    EXPECT_TRUE(video->frameDue(1000 + 132));
}

TEST_F(VideoTest, GeneratedVideosOfEveryScreenSizeDecodeExactly) {
    // Long runs of solid and unchanged blocks at the larger sizes, a palette change half way.
    for (const auto& [w, h] :
         {std::pair{640u, 480u}, std::pair{800u, 600u}, std::pair{1024u, 768u}, std::pair{320u, 200u}}) {
        const auto source = datakit::demoSmackerVideo(w, h, 6, w, w == 640);
        const fs::path p = dir / ("demo" + std::to_string(w) + ".smk");
        ASSERT_TRUE(datakit::writeFile(p, datakit::smackerBytes(source)));
        auto video = Video::open(p);
        ASSERT_NE(video, nullptr) << w;
        EXPECT_EQ(video->hasSound(), w == 640);
        std::vector<uint8_t> frame(static_cast<size_t>(w) * h);
        for (uint32_t i = 0; i < 6; ++i) {
            ASSERT_TRUE(video->decodeFrame(frame.data(), static_cast<int32_t>(w), static_cast<int32_t>(h)))
                << w << " " << i;
            EXPECT_TRUE(frame == source.frames[i].pixels) << w << " frame " << i;
            EXPECT_EQ(video->paletteChanged(), source.frames[i].hasPalette) << w << " frame " << i;
            EXPECT_EQ(video->changedRects().empty(), i == 2) << w << " frame " << i;
            video->nextFrame();
        }
    }
    takeHeadlessAudio();
}

TEST_F(VideoTest, RefusesMissingAndBrokenFiles) {
    VideoOpenResult why;
    EXPECT_EQ(Video::open(dir / "none.smk", &why), nullptr);
    EXPECT_EQ(why, VideoOpenResult::CannotOpen);
    auto bytes = datakit::smackerBytes(sampleVideo());
    datakit::DetRandom rng(7);
    for (int iter = 0; iter < 60; ++iter) {
        auto b = bytes;
        if (iter % 3 == 0) b.resize(static_cast<size_t>(rng.range(0, static_cast<int>(b.size()))));
        for (int e = 0; e < 8; ++e)
            b[static_cast<size_t>(rng.range(0, static_cast<int>(b.size()) - 1))] ^= 0x5A;
        const fs::path p = dir / ("bad" + std::to_string(iter) + ".smk");
        ASSERT_TRUE(datakit::writeFile(p, b));
        auto v = Video::open(p);
        if (!v) continue;
        std::vector<uint8_t> screen(static_cast<size_t>(v->width()) * v->height());
        for (int f = 0; f < 10 && v->decodeFrame(screen.data(), static_cast<int32_t>(v->width()),
                                                 static_cast<int32_t>(v->height()));
             ++f)
            if (!v->nextFrame()) break;
    }
    takeHeadlessAudio();
}

// Only local Smacker files are videos: FFmpeg is given no other demuxer and no protocol but
// files, so a sound or a picture under a video's name is refused rather than played.
TEST_F(VideoTest, OpensOnlyLocalSmackerFiles) {
    const auto smacker = datakit::smackerBytes(sampleVideo());
    const datakit::PcmSpec spec{22050, 16, 1};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
    } cases[] = {
        {"Intro.smk", smacker, true},
        {"a:b|c.smk", smacker, true},  // a name with a protocol's look is still a file name
        {"Sound.smk", datakit::wavBytes(spec, datakit::toneBytes(spec, 440, 22050)), false},
        {"Noise.smk", std::vector<uint8_t>(4096, 0x47), false},  // MPEG-TS sync bytes
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(datakit::writeFile(dir / c.name, c.bytes));
        VideoOpenResult why = VideoOpenResult::Ok;
        const auto video = Video::open(dir / c.name, &why);
        EXPECT_EQ(video != nullptr, c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(why, VideoOpenResult::CannotOpen) << c.name;
        }
    }
}

}  // namespace
