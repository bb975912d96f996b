// The program-error notice on a headless screen: colours by number, the blinking frame, the
// game's texts, the click that ends it, and the screen and game state put back afterwards.
#include "platform/system/program_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/sysinfo.h"
#include "platform/display/blit.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/text/font.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

// raise() takes this value at pixel (320, 300) as the sign that the notice is up. The test pattern
// gives 6141 there, so the untouched screen cannot be mistaken for it.
constexpr uint16_t kNoticeBackground = 2081;

// One step right adds 7 and one step down adds 13, so a picture put back one pixel off no longer
// matches. The largest value on a 640x480 screen is 10701, so the cast loses nothing.
uint16_t pattern(int32_t x, int32_t y) {
    return uint16_t((x * 7 + y * 13) | 1);
}

struct Seen {
    bool notice = false;  // the notice's background
    bool framed = false;  // the frame's left edge in the notice colour
    bool plain = false;   // the same edge without the frame
    bool text = false;    // the game's lines in the notice colour
    bool heading = false;
};

// The fixture builds a small installation in a scratch folder: generated fonts, three texts and a
// patterned screen. Members are destroyed in reverse order, so the screen goes before the clock
// and the folder last.
class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_screen.ok());
        host::setInstallDir(m_dir.path().string());
        std::snprintf(Dir_Table[7], sizeof Dir_Table[7], "C:\\tmp");
        std::filesystem::create_directories(m_dir.path() / "tmp");
        Screen_Depth = 16;
        ASSERT_EQ(Open_Text_Buffers(), 1);
        Font** fonts[3] = {&Helv08, &Helv11, &Helv13};
        const int sizes[3] = {8, 11, 13};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "helv" + std::to_string(sizes[i]) + ".fnt";
            ASSERT_TRUE(datakit::writeFile(
                m_dir.path() / name,
                datakit::qv57::fntBytes(datakit::qv57::rasteriseFnt("DejaVuSans.ttf", sizes[i]))));
            *fonts[i] = Open_Font(name.c_str(), 0, 16);
            ASSERT_NE(*fonts[i], nullptr);
        }
        // The array has no initial values, so every entry is cleared before the three texts are
        // set. Otherwise the table would hold stray pointers.
        for (auto& t : m_texts) t = nullptr;
        m_texts[605] = "Fehler Nummer 00000 ist aufgetreten.";
        m_texts[606] = "Bitte notieren";
        m_texts[609] = "Weiter mit der linken Maustaste";
        Text_Tabelle = m_texts;
        // The pattern is copied to the screen and its source freed at once. screenShowsPattern()
        // later compares the screen with the formula, not with a kept picture.
        RastPort* picture = qv57test::Make_Picture(640, 480, 16, pattern);
        Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(picture);
        Program_Error_Flag = 0;
        Spielfunktionen[27] = 0;
    }
    void TearDown() override {
        // The table pointer leads into this fixture's own array, which disappears with the test,
        // so it has to be dropped here.
        Text_Tabelle = nullptr;
        // SetUp may have stopped at a failed assertion, so only fonts that are set get freed.
        for (Font** f : {&Helv08, &Helv11, &Helv13})
            if (*f) *f = Free_Font(*f);
        Free_Text_Buffers();
    }

    // Raises the error while a player watches the screen and clicks once the notice is there.
    Seen raise(int32_t code, uint16_t colour) {
        // The player thread fills this while Program_Error holds the calling thread. It is read
        // only after the join, so it needs no lock.
        Seen seen;
        std::atomic<bool> done{false};
        std::thread player([&] {
            bool clicking = false;
            while (!done.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Virtual time moves only when somebody advances it. Without these steps of 10 the
                // blinking and the waits would stand still.
                m_clock.advance(10);
                const host::headless::Frame f = host::headless::currentFrame();
                auto at = [&](int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; };
                // The size is tested first, because the pixel lookup would read outside an
                // incomplete frame. Frames from before and after the notice are skipped here too.
                if (f.pixels.size() != 640 * 480 || at(320, 300) != kNoticeBackground) continue;
                // Each frame of the notice sets one of the two edge flags, by the pixel at (0,
                // 30). Both become true only if the edge has changed between samples.
                seen.notice = true;
                (at(0, 30) == colour ? seen.framed : seen.plain) = true;
                for (int y = 120; y < 195 && !seen.text; ++y)
                    for (int x = 0; x < 640 && !seen.text; ++x) seen.text = at(x, y) == colour;
                // Columns 100 to 539 keep the frame's left edge out of the search for the heading.
                for (int y = 28; y < 45 && !seen.heading; ++y)
                    for (int x = 100; x < 540 && !seen.heading; ++x) seen.heading = at(x, y) == colour;
                // Watch a few blinks of the frame before the click.
                if (seen.framed && seen.plain && !clicking) {
                    // The press is injected once and held until the loop has ended; the release
                    // follows below.
                    clicking = true;
                    host::headless::injectMouseButton(0, true);
                }
            }
            host::headless::injectMouseButton(0, false);
        });
        Program_Error(code);
        // This must come before the join, since the player loops until it sees the flag.
        done = true;
        player.join();
        return seen;
    }

    qv57test::TempDir m_dir;
    host::VirtualClock m_clock;
    qv57test::Screen m_screen;
    const char* m_texts[Text_Anzahl];
};

// Compares all 307200 pixels with the formula; a frame of another size counts as a mismatch before
// any pixel is read.
bool screenShowsPattern(const qv57test::Screen&) {
    const host::headless::Frame f = host::headless::currentFrame();
    if (f.pixels.size() != 640 * 480) return false;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (f.pixels[size_t(y) * 640 + size_t(x)] != pattern(x, y)) return false;
    return true;
}

}  // namespace

TEST_F(NoticeTest, TheNoticeBlinksInItsColourUntilAClickAndPutsEverythingBack) {
    const struct {
        // 149 and 150 sit on both sides of the colour change: up to 149 the notice uses 7695, from
        // 150 on 0xD000.
        int32_t code;
        uint16_t colour;
    } cases[] = {{120, 7695}, {149, 7695}, {150, 0xD000}, {403, 0xD000}};
    for (const auto& c : cases) {
        // Cleared in each round, so that the 1 expected below comes from this call and not from
        // the previous code.
        Program_Error_Flag = 0;
        // Both values are non-zero, so a call that merely left them at zero would fail the checks
        // below.
        Fast_Forward_Count = 3;
        Anim_Slots[1].active = 1;
        const Seen seen = raise(c.code, c.colour);
        EXPECT_TRUE(seen.notice) << c.code;
        EXPECT_TRUE(seen.framed && seen.plain) << c.code << ": the frame blinks";
        EXPECT_TRUE(seen.heading) << c.code;
        EXPECT_TRUE(seen.text) << c.code;
        EXPECT_EQ(Program_Error_Flag, 1) << c.code;
        EXPECT_EQ(Fast_Forward_Count, 3) << c.code;
        EXPECT_EQ(Anim_Slots[1].active.load(), 1) << c.code;
        EXPECT_TRUE(screenShowsPattern(m_screen)) << c.code << ": the screen is put back";
    }
    // These are globals that outlive the fixture, so they are reset for the tests that follow.
    Anim_Slots[1].active = 0;
    Fast_Forward_Count = 0;
}

TEST_F(NoticeTest, LowCodesTheSwitchAndTheEndShowNothing) {
    // The game's time moves on while the notice code waits for the display.
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_clock.advance(10);
        }
    });
    // One capture spans all three calls. The exact comparison below therefore also proves that 99
    // and the switched-off 403 print nothing.
    testing::internal::CaptureStdout();
    Program_Error(99);
    Spielfunktionen[27] = 1;
    Fast_Forward_Count = 2;
    Program_Error(403);
    // The settings' switch hides the notice but leaves the game state as it was.
    EXPECT_EQ(Fast_Forward_Count, 2);
    Spielfunktionen[27] = 0;
    Fast_Forward_Count = 0;
    // While the program is ending, the error only prints its number: the flag stays 0 and the
    // screen keeps its pattern.
    Program_Ending = 1;
    Program_Error(7016);
    Program_Ending = 0;
    done = true;
    ticker.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PROGFEHLERNR: 7016\n");
    EXPECT_EQ(Program_Error_Flag, 0);
    EXPECT_TRUE(screenShowsPattern(m_screen));
}

namespace {

// The protocol file and the play-time seed go through the host: the file lands in the host's
// current folder of the installation, the seed comes from the host's local time.
class StartFilesTest : public ::testing::Test {
protected:
    void SetUp() override { host::setInstallDir(m_dir.path().string()); }
    void TearDown() override {
        host::setFixedLocalTime(nullptr);
        Param_Protokoll = 0;
    }
    qv57test::TempDir m_dir;
};

TEST_F(StartFilesTest, ProtocolFileIsCreatedEmptyInTheHostsCurrentFolder) {
    std::filesystem::create_directories(m_dir.path() / "Game");
    // The folder was made as "Game" and is entered as "game", so the host has to find it without
    // regard to case.
    ASSERT_TRUE(host::setCurrentDirectory("C:\\game"));
    Param_Protokoll = 0;
    Open_Protocol();
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "Game" / "protokol.txt"));
    { std::ofstream(m_dir.path() / "Game" / "PROTOKOL.TXT") << "old lines"; }
    Param_Protokoll = 1;
    Open_Protocol();
    // The existing file of any case is emptied, not a second one made beside it.
    EXPECT_EQ(std::filesystem::file_size(m_dir.path() / "Game" / "PROTOKOL.TXT"), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "protokol.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "Game" / "protokol.txt"));
}

TEST_F(StartFilesTest, PlayTimeSeedsTheRandomNumbersFromTheHostsLocalTime) {
    struct Case {
        uint16_t minute, second;
    };
    for (Case c : {Case{7, 9}, Case{59, 58}, Case{0, 30}}) {
        host::SystemTime t;
        t.year = 1998;
        t.month = 5;
        t.day = 16;
        t.hour = 15;
        t.minute = c.minute;
        t.second = c.second;
        host::setFixedLocalTime(&t);
        // The expected seed is second times minute: 7:09 gives 63, 59:58 gives 3422 and 0:30 gives
        // 0.
        Runtime_Srand(uint32_t(c.second) * c.minute);
        // A braced list is evaluated from left to right, so the three numbers stand in the order
        // they were drawn.
        const int32_t expected[3] = {Runtime_Rand(), Runtime_Rand(), Runtime_Rand()};
        // Moves the generator away from the expected sequence. The numbers below can then match
        // only if Init_Play_Time seeds it again.
        Runtime_Srand(12345);
        Init_Play_Time();
        for (int32_t e : expected) EXPECT_EQ(Runtime_Rand(), e) << c.minute << ":" << c.second;
    }
}

}  // namespace
