// A whole program on the headless backend, started by runApp: the virtual clock that moves only
// while the program sleeps, and the input script played into its window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/app.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/input.h"
#include "host/log.h"
#include "host/window.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

using namespace host;

struct SeenByProgram {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t at;  ///< ms of program time after the start
};

// A close request ends the test programs' one window and the program with it.
bool endsOnClose(Window& w, uint32_t m) {
    if (m != msg::kClose) return false;
    destroyWindow(&w);
    postQuitMessage(0);
    return true;
}

void pumpUntilQuit() {
    Message msg;
    while (getMessage(msg)) {
        translateMessage(msg);
        dispatchMessage(msg);
    }
}

class ProgramRun : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("HOST_INPUT_SCRIPT");
        ::unsetenv("HOST_VIRTUAL_CLOCK");
    }

    void useScript(const std::string& text) {
        const std::string path = (m_dir.path() / "input.txt").string();
        std::ofstream(path) << text;
        ::setenv("HOST_INPUT_SCRIPT", path.c_str(), 1);
    }

    /// Runs a program with one window that records the user's messages until it is closed.
    int run() {
        return runApp({"scripted", CodePage::Windows1252}, [this] {
            const uint32_t start = tickCount();
            // Busy for a while of real time: the clock stands still meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
            while (std::chrono::steady_clock::now() < until) {
            }
            m_stillAfterWork = tickCount() == start;
            WindowDesc desc;
            desc.title = "Scripted";
            desc.proc = [this, start](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                switch (m) {
                    case msg::kKeyDown:
                    case msg::kKeyUp:
                    case msg::kChar:
                    case msg::kMouseMove:
                    case msg::kLButtonDown:
                    case msg::kLButtonUp:
                    case msg::kRButtonDown:
                    case msg::kRButtonUp:
                    case msg::kMouseWheel:
                    case msg::kSize:
                    case msg::kClose:
                        m_seen.push_back({m, wp, lp, tickCount() - start});
                        break;
                    default:
                        break;
                }
                if (endsOnClose(w, m)) return 0;
                return defWindowProc(w, m, wp, lp);
            };
            if (!createWindow(desc)) return 3;
            sleepMs(400);  // a wait of the program's own moves the clock by exactly its time-out
            m_afterSleep = tickCount() - start;
            pumpUntilQuit();
            return 0;
        });
    }

    std::vector<SeenByProgram> seenOf(uint32_t message) const {
        std::vector<SeenByProgram> out;
        for (const SeenByProgram& s : m_seen)
            if (s.message == message) out.push_back(s);
        return out;
    }

    hosttest::TempDir m_dir;
    std::vector<SeenByProgram> m_seen;
    bool m_stillAfterWork = false;
    uint32_t m_afterSleep = 0;
};

TEST_F(ProgramRun, TheScriptPlaysOnTheVirtualClockAtTheTimesItNames) {
    ::setenv("HOST_VIRTUAL_CLOCK", "1", 1);
    useScript(
        "# the user's afternoon\n"
        "at 500 key A\n"
        "after 250 text h\xC3\xA9\r\n"
        "\n"
        "at 1000 move 100 50\n"
        "after 0 click left\n"
        "after 10 button right down\n"
        "after 10 button right up\n"
        "after 10 wheel -2\n"
        "at 2000 minimise\n"
        "after 100 restore\n"
        "at 5000 key Return down\n"
        "after 5 key return up\n"
        "at 86400000 close\n");
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(m_stillAfterWork);
    EXPECT_EQ(m_afterSleep, 400u);

    const auto keys = seenOf(msg::kKeyDown);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, uintptr_t{'A'});
    EXPECT_EQ(keys[0].at, 500u);
    EXPECT_EQ(keys[1].wParam, uintptr_t{vk::kReturn});
    EXPECT_EQ(keys[1].at, 5000u);
    const auto ups = seenOf(msg::kKeyUp);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[1].at, 5005u);

    // The typed text in the program's code page, then Return's own character.
    const auto chars = seenOf(msg::kChar);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, uintptr_t{'h'});
    EXPECT_EQ(chars[1].wParam, uintptr_t{0xE9});
    EXPECT_EQ(chars[1].at, 750u);
    EXPECT_EQ(chars[2].wParam, uintptr_t{'\r'});

    const auto moves = seenOf(msg::kMouseMove);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().lParam, (intptr_t{50} << 16) | 100);
    EXPECT_EQ(moves.back().at, 1000u);
    ASSERT_EQ(seenOf(msg::kLButtonDown).size(), 1u);
    EXPECT_EQ(seenOf(msg::kLButtonUp)[0].at, 1000u);
    EXPECT_EQ(seenOf(msg::kRButtonDown)[0].at, 1010u);
    EXPECT_EQ(seenOf(msg::kRButtonUp)[0].at, 1020u);
    const auto wheel = seenOf(msg::kMouseWheel);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(wheel[0].wParam >> 16), -240);
    EXPECT_EQ(wheel[0].at, 1030u);

    const auto sizes = seenOf(msg::kSize);
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes[sizes.size() - 2].wParam, 1u) << "minimised";
    EXPECT_EQ(sizes[sizes.size() - 2].at, 2000u);
    EXPECT_EQ(sizes.back().wParam, 0u) << "restored";
    EXPECT_EQ(sizes.back().at, 2100u);

    // A day of program time passes at once while the program only waits.
    ASSERT_EQ(seenOf(msg::kClose).size(), 1u);
    EXPECT_EQ(seenOf(msg::kClose)[0].at, 86400000u);
}

// A script can wait for what the program reports rather than guess when it comes: an event
// waiting for a log line plays once a line holding its text is written after the event before
// it was played, however long the program takes; a line written earlier does not count.
TEST_F(ProgramRun, AnEventWaitingForALogLinePlaysWhenTheProgramWritesIt) {
    ::setenv("HOST_VIRTUAL_CLOCK", "1", 1);
    setLogSpec("scripted:info");
    useScript(
        "at 500 key B\n"
        "seen \"ready for keys\" key A\n"
        "seen \"done with A\" close\n");
    uint32_t keyA = 0, keyB = 0;
    const int code = runApp({"scripted", CodePage::Windows1252}, [&] {
        const uint32_t start = tickCount();
        WindowDesc desc;
        desc.title = "Waiting";
        desc.proc = [&](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (m == msg::kKeyDown && wp == 'B') keyB = tickCount() - start;
            if (m == msg::kKeyDown && wp == 'A') {
                keyA = tickCount() - start;
                HOST_LOG("scripted", Info, "done with A");
            }
            if (endsOnClose(w, m)) return 0;
            return defWindowProc(w, m, wp, lp);
        };
        if (!createWindow(desc)) return 3;
        HOST_LOG("scripted", Info, "ready for keys (too early)");
        sleepMs(1200);
        HOST_LOG("scripted", Info, "ready for keys");
        pumpUntilQuit();
        return 0;
    });
    setLogSpec(nullptr);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(keyB, 1200u) << "the program sleeps through the key's time; it reads it after";
    EXPECT_GE(keyA, 1200u);
    EXPECT_LT(keyA, 1300u);
}

// A program that ignores close requests, as a game may: a key ends it with 5.
HOST_CHILD_ENTRY(IgnoringChild, Run) {
    std::_Exit(runApp({"ignoring", CodePage::Windows1252}, [] {
        WindowDesc desc;
        desc.title = "Ignoring";
        desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (m == msg::kClose) return 0;
            if (m == msg::kKeyDown) postQuitMessage(5);
            return defWindowProc(w, m, wp, lp);
        };
        if (!createWindow(desc)) return 3;
        Message msg;
        while (getMessage(msg)) {
            translateMessage(msg);
            dispatchMessage(msg);
        }
        return int(msg.wParam);
    }));
}

// The user's way out of such a program: a second close request ends the process, as on a
// screen; one request alone leaves it running.
TEST_F(ProgramRun, ASecondCloseRequestEndsAProgramThatIgnoresThem) {
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"at 100 close\nat 300 key A\n", 5},
        {"at 100 close\nat 200 close\nat 300 key A\n", 0},
    };
    for (const auto& c : cases) {
        const std::string path = (m_dir.path() / "input.txt").string();
        std::ofstream(path) << c.script;
        const std::string cmd = hosttest::childCommand("IgnoringChild.Run", "HOST_BACKEND=headless HOST_VIRTUAL_CLOCK=1 "
                                                                            "HOST_INPUT_SCRIPT=" + path) +
                                " > /dev/null 2>&1";
        const int status = std::system(("timeout 120 " + cmd).c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.script;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.script;
    }
}

TEST_F(ProgramRun, AScriptThatCannotBeReadStopsTheStartAndNamesTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"at 10 key Entr\n", "line 1: unknown key 'Entr'"},
        {"# fine\nsoon key A\n", "line 2: a line starts with 'at MS', 'after MS', 'frame N' or 'seen \"TEXT\"'"},
        {"seen ready key A\n", "line 1: seen needs a quoted, non-empty text"},
        {"seen \"\" key A\n", "line 1: seen needs a quoted, non-empty text"},
        {"seen \"ready key A\n", "line 1: seen needs a quoted, non-empty text"},
        {"seen \"ready now\" dance\n", "line 1: unknown action 'dance'"},
        {"at 20 key A\nat 10 key B\n", "line 2: times go forward (10 comes before 20)"},
        {"at 10 move 5\n", "line 1: move needs X and Y"},
        {"at 10 click thumb\n", "line 1: unknown button 'thumb'"},
        {"at 10 button left sideways\n", "line 1: button left takes down or up"},
        {"at 10 key A twice\n", "line 1: key A takes down, up or nothing, not 'twice'"},
        {"at 10 close now\n", "line 1: unexpected 'now'"},
        {"at 10 dance\n", "line 1: unknown action 'dance'"},
        {"frame 3 text\n", "line 1: text needs something to type"},
    };
    for (const auto& c : cases) {
        useScript(c.script);
        bool started = false;
        testing::internal::CaptureStderr();
        const int code = runApp({"scripted", CodePage::Windows1252}, [&] {
            started = true;
            return 0;
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.script;
        EXPECT_FALSE(started) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    ::setenv("HOST_INPUT_SCRIPT", (m_dir.path() / "missing.txt").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApp({"scripted", CodePage::Windows1252}, [] { return 0; }), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the input script"), std::string::npos);
}

}  // namespace

namespace {

// A program whose screen waits: it shows one picture, then presents it again and again, as
// often as REPEATED_FRAMES says.

HOST_CHILD_ENTRY(RepeatingChild, Run) {
    std::_Exit(runApp({"repeating", CodePage::Windows1252}, [] {
        WindowDesc desc;
        desc.title = "Repeating";
        desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return defWindowProc(w, m, wp, lp);
        };
        Window* window = createWindow(desc);
        std::unique_ptr<Display> display = createDisplay();
        std::shared_ptr<Surface> primary;
        if (!window || !display ||
            display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen) != DisplayResult::Ok ||
            display->setDisplayMode(640, 480, 8) != DisplayResult::Ok ||
            display->createPrimarySurface(1, primary) != DisplayResult::Ok)
            return 3;
        const int repeats = std::atoi(std::getenv("REPEATED_FRAMES"));
        for (int i = 0; i <= repeats; ++i) {
            // A little noise, so that a frame's file is not one run of one colour.
            primary->backBuffer()->colourFill(nullptr, 7);
            const Rect box{10, 20, 300, 200};
            primary->backBuffer()->colourFill(&box, 9);
            primary->flip();
        }
        return 0;
    }));
}

struct FramesKept {
    size_t names = 0;     ///< frame files in the folder
    uintmax_t bytes = 0;  ///< bytes of the distinct files behind them
};

FramesKept framesIn(const std::filesystem::path& dir) {
    FramesKept kept;
    std::set<ino_t> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0) continue;
        ++kept.names;
        if (files.insert(st.st_ino).second) kept.bytes += static_cast<uintmax_t>(st.st_size);
    }
    return kept;
}

}  // namespace

// A screen that only waits must not fill the disk: its repeated frames are names of one file,
// past the link limit of the file system too, and once nobody can press anything any more they
// are no longer kept after a while, which the run says once.
TEST_F(ProgramRun, AScreenThatRepeatsItsFrameKeepsABoundedNumberOfBytes) {
    // Past ext4's 65,000 names of one file while the script plays.
    const struct {
        const char* script;
        bool ended;
        size_t repeats;
    } cases[] = {
        {"at 999999999 key A\n", false, 70500},
        {"", true, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto frames = m_dir.path() / (c.ended ? "ended" : "playing");
        const auto script = m_dir.path() / "input.txt";
        std::ofstream(script) << c.script;
        const auto said = m_dir.path() / "stderr.txt";
        const std::string cmd =
            hosttest::childCommand("RepeatingChild.Run",
                                   "REPEATED_FRAMES=" + std::to_string(c.repeats) +
                                       " HOST_BACKEND=headless HOST_VIRTUAL_CLOCK=1 HOST_INPUT_SCRIPT=" +
                                       script.string() + " HOST_SCREENSHOT_DIR=" + frames.string()) +
            " > /dev/null 2> " + said.string();
        const int status = std::system(("timeout 280 " + cmd).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const FramesKept kept = framesIn(frames);
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string line = "frames that repeat it are not kept";
        if (c.ended) {
            EXPECT_LE(kept.names, 1002u);
            EXPECT_NE(text.find(line), std::string::npos) << text;
            EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "said once";
        } else {
            EXPECT_EQ(kept.names, c.repeats + 1) << "every frame is kept while the script plays";
            EXPECT_EQ(text.find(line), std::string::npos) << text;
        }
        EXPECT_LT(kept.bytes, 64u * 1024) << kept.names << " names";
        std::filesystem::remove_all(frames);
    }
}
