// Playing generated Smacker videos through the display device onto the headless screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/video_scenes.h"
#include "datakit/smacker.h"
#include "shell/text.h"
#include "shell/video_player.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

uint8_t level(uint8_t v) { return datakit::smackerPaletteLevel(v); }

std::array<uint8_t, 768> rampPalette(int shift) {
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>((i + shift) & 0xFF);
        p[3 * i + 2] = static_cast<uint8_t>(255 - i);
    }
    return p;
}

// Frames of a pattern; frame 2 repeats frame 1; frame 3 carries a new palette and changes a block.
datakit::SmackerVideo patternVideo(uint32_t w, uint32_t h) {
    datakit::SmackerVideo v;
    v.width = w;
    v.height = h;
    v.frameMs = 10;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) px[y * w + x] = static_cast<uint8_t>(16 + ((x / 4 + y / 4) % 8) * 8);
    auto add = [&](bool palette, int shift) {
        datakit::SmackerFrame f;
        f.pixels = px;
        f.hasPalette = palette;
        f.palette = rampPalette(shift);
        v.frames.push_back(f);
    };
    add(true, 0);
    for (uint32_t y = 8; y < 24; ++y)
        for (uint32_t x = 100; x < 116; ++x) px[y * w + x] = 200;
    add(false, 0);
    add(false, 0);
    for (uint32_t y = 40; y < 48; ++y)
        for (uint32_t x = 12; x < 20; ++x) px[y * w + x] = 201;
    add(true, 50);
    return v;
}

class VideoPlayback : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_LeftButtonState = 0;
        m_player.SetDirectDraw(m_device->GetDirectDraw());
    }
    void TearDown() override {
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_LeftButtonState = 0;
        m_player.Close();
        ShellScreen::TearDown();
    }
    void write(const char* name, const datakit::SmackerVideo& v) {
        ASSERT_TRUE(datakit::writeFile(m_folder.path() / name, datakit::smackerBytes(v)));
    }
    // Calls PlayFrame until it shows a frame or ends (frames are due every few ms).
    int32_t playOne() {
        const uint32_t shown = host::headless::presentedFrames();
        for (int i = 0; i < 2000; ++i) {
            const int32_t r = m_player.PlayFrame();
            if (r == 0 || host::headless::presentedFrames() != shown) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    CVideoPlayer m_player;
};

TEST_F(VideoPlayback, A640VideoIsCopiedOneToOneAndEveryFrameIsWhole) {
    const auto v = patternVideo(640, 480);
    write("full.smk", v);
    ASSERT_EQ(m_player.Open("FULL.SMK"), 1);
    for (size_t f = 0; f < v.frames.size(); ++f) {
        const int32_t more = m_player.ShowFrame();
        EXPECT_EQ(more, f + 1 < v.frames.size() ? 1 : 0) << "frame " << f;
        // The screen shows exactly this frame although only changed areas were copied.
        EXPECT_TRUE(host::headless::currentFrame().indices == v.frames[f].pixels) << "frame " << f;
        if (f == 2) {
            ASSERT_EQ(m_player.GetMergedCount(), 1) << "an unchanged frame still copies the last frame's areas";
            const VideoRect& r = m_player.GetMerged()[0];
            EXPECT_LE(r.x, 100);
            EXPECT_GE(r.x + r.width, 116);
            EXPECT_LT(r.width * r.height, 640 * 480 / 4);
        }
    }
    EXPECT_EQ(m_player.ShowFrame(), 0) << "closed after the last frame";
}

TEST_F(VideoPlayback, A240LineVideoIsDoubledToTheScreen) {
    const auto v = patternVideo(320, 240);
    write("small.smk", v);
    ASSERT_EQ(m_player.Open("small.smk"), 1);
    ASSERT_EQ(playOne(), 1);
    const auto frame = host::headless::currentFrame();
    const auto& src = v.frames[0].pixels;
    for (int y : {0, 7, 120, 239})
        for (int x : {0, 5, 160, 319}) {
            const uint8_t want = src[static_cast<size_t>(y) * 320 + x];
            EXPECT_EQ(frame.indices[static_cast<size_t>(2 * y) * 640 + 2 * x], want);
            EXPECT_EQ(frame.indices[static_cast<size_t>(2 * y + 1) * 640 + 2 * x + 1], want);
        }
    // ShowFrame (loading videos) copies 1:1 even at 240 lines.
    ASSERT_EQ(m_player.ShowFrame(), 1);
    EXPECT_EQ(host::headless::currentFrame().indices[static_cast<size_t>(20) * 640 + 110], 200);
}

TEST_F(VideoPlayback, ANewPaletteIsSetOnTheFrameThatCarriesIt) {
    write("pal.smk", patternVideo(640, 480));
    ASSERT_EQ(m_player.Open("pal.smk"), 1);
    auto green = [](int index) { return host::headless::currentFrame().palette[index].green; };
    ASSERT_EQ(m_player.ShowFrame(), 1);
    EXPECT_EQ(green(10), level(10));
    ASSERT_EQ(m_player.ShowFrame(), 1);
    ASSERT_EQ(m_player.ShowFrame(), 1);
    EXPECT_EQ(green(10), level(10));
    EXPECT_EQ(m_player.ShowFrame(), 0);
    EXPECT_EQ(green(10), level(60));
}

TEST_F(VideoPlayback, EscapeOrTheLeftButtonEndPlayFrameButNotShowFrame) {
    write("v.smk", patternVideo(640, 480));
    ASSERT_EQ(m_player.Open("v.smk"), 1);
    KeyStateTable[1] = 0x80;
    EXPECT_EQ(m_player.PlayFrame(), 0);
    EXPECT_EQ(m_player.ShowFrame(), 1) << "the loading videos ignore Escape";
    KeyStateTable[1] = 0;
    g_LeftButtonState = 1;
    EXPECT_EQ(m_player.PlayFrame(), 0);
    EXPECT_EQ(m_player.ShowFrame(), 1);
    g_LeftButtonState = 0;
    EXPECT_EQ(playOne(), 1);
}

TEST_F(VideoPlayback, VideosThatCannotBeShownAreRefused) {
    write("big.smk", patternVideo(1028, 768));
    EXPECT_EQ(m_player.Open("big.smk"), 0) << "wider than 1024";
    write("tall.smk", patternVideo(1024, 772));
    EXPECT_EQ(m_player.Open("tall.smk"), 0) << "higher than 768";
    EXPECT_EQ(m_player.Open("none.smk"), 0);
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "junk.smk", std::vector<uint8_t>(100, 7)));
    EXPECT_EQ(m_player.Open("junk.smk"), 0);
    EXPECT_EQ(m_player.ShowFrame(), 0);
    CVideoPlayer unset;
    write("ok.smk", patternVideo(640, 480));
    EXPECT_EQ(unset.Open("ok.smk"), 0) << "no display interface";
}

TEST_F(VideoPlayback, AfterALostScreenTheFramesComeBackWhole) {
    const auto v = patternVideo(640, 480);
    write("v.smk", v);
    ASSERT_EQ(m_player.Open("v.smk"), 1);
    ASSERT_EQ(m_player.ShowFrame(), 1);
    host::headless::loseSurfaces();
    EXPECT_EQ(m_player.ShowFrame(), 1) << "a lost screen skips the frame but the video goes on";
    for (size_t f = 1; f < v.frames.size(); ++f) {
        EXPECT_EQ(m_player.ShowFrame(), f + 1 < v.frames.size() ? 1 : 0);
        EXPECT_TRUE(host::headless::currentFrame().indices == v.frames[f].pixels) << "frame " << f;
    }
}

// The start-up's videos and a line of interface text, as the introduction shows them; with
// QGFX_FRAME_DIR set the presented frames are kept there to look at.
class IntroSequence : public VideoPlayback {
protected:
    void SetUp() override {
        m_frames = m_folder.path() / "frames";
        if (const char* keep = std::getenv("QGFX_FRAME_DIR")) m_frames = keep;
        std::filesystem::create_directories(m_frames);
        ::setenv("HOST_SCREENSHOT_DIR", m_frames.c_str(), 1);
        VideoPlayback::SetUp();
    }
    void TearDown() override {
        ::unsetenv("HOST_SCREENSHOT_DIR");
        VideoPlayback::TearDown();
    }
    std::filesystem::path m_frames;
};

TEST_F(IntroSequence, TheLogoTheIntroductionAndATextLineReachTheScreen) {
    host::mapDrive('D', (m_folder.path() / "CD").string(), host::DriveType::CdRom);
    const auto logo = datakit::smackerBytes(dq::logoVideo());
    const auto intro = datakit::smackerBytes(dq::introVideo());
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), "CD\\Video\\Vorsk.smk"), logo));
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), "CD\\Video\\Intro.smk"), intro));
    ASSERT_TRUE(dq::writeFontFile(datakit::installPath(m_folder.path(), "graphics\\TextFont.spr"), {}));

    int frames = 0;
    ASSERT_EQ(m_player.Open("D:\\Video\\Vorsk.smk"), 1);
    while (playOne() == 1) ++frames;
    EXPECT_GE(frames, 20);
    // The logo's last frame: gold letters on black.
    const auto logoFrame = host::headless::currentFrame();
    int gold = 0;
    for (uint8_t i : logoFrame.indices) gold += i == dq::pal::kGold;
    EXPECT_GT(gold, 2000);

    ASSERT_EQ(m_player.Open("D:\\Video\\Intro.smk"), 1);
    int introFrames = 0;
    while (playOne() == 1) ++introFrames;
    EXPECT_GE(introFrames, 38);
    const auto last = host::headless::currentFrame();
    int lit = 0, title = 0;
    for (size_t i = 0; i < last.indices.size(); ++i) {
        lit += last.indices[i] != 0;
        title += last.indices[i] == dq::pal::kGold;
    }
    EXPECT_GT(lit, 640 * 480 * 9 / 10) << "the doubled city fills the screen";
    EXPECT_GT(title, 1000) << "the title and the lit windows";

    CText font("graphics\\TextFont.spr");
    ASSERT_EQ(font.GetGlyphCount(), 256);
    m_device->FillRect(0, 440, 640, 40, dq::pal::kParchment);
    ASSERT_EQ(font.DrawString(m_device->GetBackBuffer(), "Press any key to begin", 20, 450, 0, dq::pal::kInk, 0), 1);
    ASSERT_EQ(m_device->Flip(), 1);
    const auto text = host::headless::currentFrame();
    int ink = 0;
    for (int y = 440; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ink += text.indices[static_cast<size_t>(y) * 640 + x] == dq::pal::kInk;
    EXPECT_GT(ink, 150);

    int pngs = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_frames)) pngs += e.path().extension() == ".png";
    EXPECT_GE(pngs, frames + introFrames);
}

}  // namespace
