// A whole start on generated data through the headless backend: the introduction clip with
// its sound, stopped by a key or a click, the hand-over to the season loop's start menus
// and the normal end. The start runs in a child process (it ends the process itself); a driver
// thread moves a virtual clock, injects the player's input and writes what it saw to a file
// that the test reads afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/video.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/sound.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/media/video.h"

namespace {

using datakit::qv57::Picture565;

constexpr uint8_t kSpaceKey = 0x39;
constexpr int kClipChunks = 20;  // the default installation's introduction

// The numbered pictures the start-up, the start menus and the end show, drawn as the default
// installation draws them; every other number is a small plate.
constexpr int kStartBackground = 681;
std::vector<Picture565> startPictures() {
    std::vector<Picture565> pictures(Gfx_Picture_Count, Picture565(2, 2, 0x1234));
    const auto& list = Gfx_Build_List();
    std::vector<int> numbers = {0, 1, 164, 165, 166, 216, 888};
    for (int n = 675; n <= 685; ++n) numbers.push_back(n);
    for (int n : numbers) {
        const auto& e = list[size_t(n)];
        Picture565 p(e.w, e.h);
        datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
        pictures[size_t(n)] = std::move(p);
    }
    return pictures;
}

// The screen colour of a clip colour (0-63 per channel) on a 5-6-5 screen.
uint16_t clipColour(const std::vector<uint8_t>& colours, uint8_t index) {
    const uint8_t* c = colours.data() + 3 * (index - 1);
    return uint16_t((c[0] / 2) << 11 | c[1] << 5 | c[2] / 2);
}

enum class Stop { Key, Click };

struct Observed {
    bool video_seen = false;  // a picture of the clip on the even lines, odd lines black
    int shown_at_stop = 0;
    int shown_at_end = 0;
    double loud_ms = 0;  // mixed sound above a whisper
    bool menu_seen = false;  // the first start menu, waiting
    bool std_pointer = false;
};

void writeObserved(const std::filesystem::path& file, const Observed& o) {
    std::ofstream out(file);
    out << o.video_seen << ' ' << o.shown_at_stop << ' ' << o.shown_at_end << ' ' << o.loud_ms << ' '
        << o.menu_seen << ' ' << o.std_pointer << '\n';
}

bool readObserved(const std::filesystem::path& file, Observed& o) {
    std::ifstream in(file);
    return bool(in >> o.video_seen >> o.shown_at_stop >> o.shown_at_end >> o.loud_ms >> o.menu_seen >>
                o.std_pointer);
}

// Row 0 of the screen equals row 0 of one of the clip's pictures, doubled; row 1 is black.
bool showsClip(const host::headless::Frame& f, const std::vector<datakit::qv57::VideoChunk>& clip) {
    if (f.width != 640 || f.pixels.size() < 640 * 2) return false;
    for (int x = 0; x < 640; ++x)
        if (f.pixels[640 + size_t(x)] != 0) return false;
    for (const auto& chunk : clip)
        for (const auto* picture : {&chunk.picture1, &chunk.picture2}) {
            bool same = true;
            for (int x = 0; x < 640 && same; ++x)
                same = f.pixels[size_t(x)] == clipColour(chunk.colours, (*picture)[size_t(x / 2)]);
            if (same) return true;
        }
    return false;
}

// Share of the screen's top rows that equals the picture: the pointer covers a little of
// them, the first start menu's dials and buttons nothing.
double sameShare(const host::headless::Frame& f, const Picture565& p) {
    if (f.width != uint32_t(p.w) || f.height != uint32_t(p.h) || f.pixels.size() != p.px.size()) return 0;
    size_t same = 0, looked = 0;
    for (int y = 0; y < 30; ++y) {
        for (size_t i = size_t(y * p.w); i < size_t((y + 1) * p.w); ++i, ++looked) same += f.pixels[i] == p.px[i];
    }
    return looked ? double(same) / double(looked) : 0;
}

void click(host::VirtualClock& clock, int button = 0) {
    host::headless::injectMouseButton(button, true);
    clock.advance(30);
    host::headless::injectMouseButton(button, false);
    clock.advance(30);
}

// The player: watches the clip, stops it, looks at the first start menu once the start-up has
// handed over, and clicks by turns on the start menus' buttons and the quit corner until the
// program has ended: the start menus, the questions, then the first turn's quit.
void drive(host::VirtualClock& clock, Stop stop, const std::filesystem::path& file) {
    const auto clip = datakit::qv57::introClip(kClipChunks);
    const Picture565 menu = startPictures()[kStartBackground];
    Observed o;
    int phase = 0;
    // Ten virtual milliseconds for each real one, so that the game's busy stretches (loading,
    // drawing) stay short in its own time; a minute of real time is the most it may take.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        clock.advance(10);
        if (phase == 0 && Video_Playing.load() && Video_Shown_Count() >= 2 && !o.video_seen)
            o.video_seen = showsClip(host::headless::currentFrame(), clip);  // a look between two pictures
        if (phase == 0 && Video_Playing.load() && Video_Shown_Count() >= 6) {
            o.shown_at_stop = Video_Shown_Count();
            if (stop == Stop::Key)
                host::headless::injectKey(kSpaceKey, true);  // held, as a finger does
            else
                host::headless::injectMouseButton(0, true);
            phase = 1;
        } else if (phase == 1 && !Video_Playing.load()) {
            o.shown_at_end = Video_Shown_Count();
            if (stop == Stop::Key)
                host::headless::injectKey(kSpaceKey, false);
            else
                host::headless::injectMouseButton(0, false);
            const std::vector<int16_t> pcm = host::takeHeadlessAudio();
            size_t loud = 0;
            for (int16_t s : pcm) loud += (s > 1000 || s < -1000);
            const double frame_ms = 1000.0 / host::soundMixRate();
            o.loud_ms = double(loud / 2) * frame_ms;
            phase = 2;
        } else if (phase == 2 && Current_Pointer && Current_Pointer == StdPointer &&
                   sameShare(host::headless::currentFrame(), menu) > 0.98) {
            o.menu_seen = true;
            o.std_pointer = true;
            writeObserved(file, o);
            phase = 3;
        } else if (phase == 3) {
            // The start menus' "Weiter" and "Start" (a click beside them does nothing), the
            // questions, the first turn's quit corner with its two questions (a left click
            // answers yes to quitting, a right one no to saving first; the right one also leaves
            // the other matches of the cup draw), then the play-time picture.
            host::headless::injectMouseMove(560, 400);
            click(clock);
            host::headless::injectMouseDelta(2000, -2000);
            click(clock);
            host::headless::injectMouseMove(560, 400);
            click(clock);
            click(clock, 1);
        }
    }
    writeObserved(file, o);
    std::_Exit(4);  // the program never ended
}

[[noreturn]] void startGame(Stop stop, const std::filesystem::path& file) {
    M_Exit();  // the main routine takes the pool itself
    host::VirtualClock clock;
    host::headless::Session session({"qv57", host::CodePage::Dos437});
    host::setHeadlessAudioCapture(true);
    std::thread([&clock, stop, file] { drive(clock, stop, file); }).detach();
    char command_line[] = "";
    WinMain(nullptr, nullptr, command_line, 0);
    std::_Exit(3);  // never reached: the start ends the process itself
}

class StartToSeasonTest : public archtest::ArchiveTest, public ::testing::WithParamInterface<Stop> {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
        // A start as the player makes it, whatever earlier tests of this process set.
        for (uint8_t* flag : {&Param_C1, &Param_C2, &Mode_800x600, &Param_NoSound, &Param_NoVideo, &Param_486,
                              &Low_Memory_Mode, &All_From_Drive, &Cache_Off, &Started})
            *flag = 0;
        // No key an earlier test pressed and never let go may stop the introduction.
        Pending_Key = 0;
        Pending_Shift = 0;
        Input = Input_State{};
        std::map<std::string, datakit::GeneratorFn> steps;
        for (auto& s : datakit::generatorSteps("qv57")) steps[s.name] = s.run;
        for (const char* name :
             {"config_and_sounds", "fonts_and_pointers", "league_base_data", "media_cd_music", "movie_intro",
              "text_base_data"}) {
            ASSERT_TRUE(steps.count(name)) << name;
            ASSERT_TRUE(steps[name](m_root)) << name;
        }
        ASSERT_TRUE(
            datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(startPictures())));
        std::filesystem::create_directories(m_root / "fastgfx");
        std::filesystem::create_directories(m_root / "tmp");
        host::setInstallDir(m_root.string());  // with its CD folder now there
    }
    void TearDown() override {
        std::filesystem::current_path(m_old);
        ArchiveTest::TearDown();
    }
    std::filesystem::path m_old;
};

}  // namespace

TEST_P(StartToSeasonTest, TheIntroductionStopsAndTheStartReachesTheSeasonLoop) {
    const auto file = m_root / "observed.txt";
    EXPECT_EXIT(startGame(GetParam(), file), testing::ExitedWithCode(0), "");
    Observed o;
    ASSERT_TRUE(readObserved(file, o)) << "the driver wrote nothing";
    EXPECT_TRUE(o.video_seen) << "a picture of the clip, doubled on every second line";
    // The stop ends the clip after the step it came in; a clip played to its end shows 40.
    EXPECT_GE(o.shown_at_end, o.shown_at_stop);
    EXPECT_LE(o.shown_at_end, o.shown_at_stop + 2);
    EXPECT_LT(o.shown_at_end, 2 * kClipChunks);
    // The clip's tone was mixed (the driver's clock runs free of the game here, so the
    // pacing itself is the player test's matter).
    EXPECT_GT(o.loud_ms, 100.0);
    EXPECT_TRUE(o.menu_seen) << "the first start menu at the hand-over";
    EXPECT_TRUE(o.std_pointer);
    EXPECT_TRUE(std::filesystem::exists(m_root / "fastgfx" / "allfcut.lst")) << "the normal end";
}

INSTANTIATE_TEST_SUITE_P(KeyOrClick, StartToSeasonTest, ::testing::Values(Stop::Key, Stop::Click),
                         [](const auto& info) { return info.param == Stop::Key ? "Key" : "Click"; });
