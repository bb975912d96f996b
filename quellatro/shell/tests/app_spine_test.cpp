// The program's start, its application states and its end, headless on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "city/city.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/sync.h"
#include "host/headless.h"
#include "host/log.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/first_run.h"
#include "net/net_session.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/sound_manager.h"
#include "shell/cd_player.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"
#include "spine_fixture.h"
#include "datakit/quellatro/front_end_files.h"

// The shell tests link with --wrap for the session start and the front end's idle step, so
// that a test can put its own session in place and choose for the player.
int (*g_StartSession)() = nullptr;
// Front first, one entry per idle step. While it is empty the real front end runs, which the
// mouse-driven and Alt+F4 tests rely on.
std::deque<int32_t> g_PresetKinds;

// With --wrap the linker sends calls of the mangled symbol to the __wrap_ name and resolves the
// __real_ name to the program's own function. Both names must therefore spell the mangled
// signature exactly; a changed parameter list in the program needs the same change here.
extern "C" int __real__Z12StartSessionv();
// A null g_StartSession falls through to the program's own session start, so only tests that set
// the pointer get a substitute. TearDown sets it back to null.
extern "C" int __wrap__Z12StartSessionv() { return g_StartSession ? g_StartSession() : __real__Z12StartSessionv(); }

// A member function is wrapped here as a free function, with the object passed as the explicit
// first parameter, as the Itanium C++ ABI lays out such a call.
extern "C" int32_t __real__ZN9CFrontEnd4IdleER9GameSetup(CFrontEnd* self, GameSetup& out);
extern "C" int32_t __wrap__ZN9CFrontEnd4IdleER9GameSetup(CFrontEnd* self, GameSetup& out) {
    if (g_PresetKinds.empty()) return __real__ZN9CFrontEnd4IdleER9GameSetup(self, out);
    // This has to come before the assignment below, because afterwards out no longer holds the
    // pointers of the earlier set-up.
    out.FreeTexts();
    out = GameSetup{};
    // Apart from the kind the set-up keeps its defaults. The same kind is also the return value,
    // so the caller sees one choice both ways.
    out.m_Kind = g_PresetKinds.front();
    g_PresetKinds.pop_front();
    return out.m_Kind;
}

namespace {

/// Queues a set-up of that kind for the front end's next idle step, before the player's choice.
void PresetFrontEndChoice(int32_t kind) { g_PresetKinds.push_back(kind); }
// A choice left over from one run would be taken by the first idle step of the next, so the queue
// is emptied around each test and after a start that never reached the front end.
void ClearFrontEndChoices() { g_PresetKinds.clear(); }

/// Each video the machine tried to open, from the session channel's lines.
std::vector<std::string> g_Videos;
void RecordVideo(const char* line) {
    const char* text = std::strstr(line, "] video ");
    if (!text) return;
    // The marker "] video " is 8 characters long, so the rest begins at the path.
    std::string rest(text + 8);
    while (!rest.empty() && rest.back() == '\n') rest.pop_back();
    for (const char* end : {" playing", " not opened"}) {
        const size_t n = std::strlen(end);
        // The length test comes first: it keeps the subtraction from wrapping round on a short
        // line and demands at least one character of path.
        if (rest.size() > n && rest.compare(rest.size() - n, n, end) == 0) {
            rest.resize(rest.size() - n);
            // Character 1 of the ending tells the two apart: 'p' in " playing", 'n' in " not
            // opened".
            g_Videos.push_back(rest + (end[1] == 'p' ? "" : " (missing)"));
            return;
        }
    }
}

// The session start of the tests: a world that ends at once with the code asked for.
uint8_t g_EndCode = 1;
// Handed to the world as m_EndPage; a value of 3 makes the front end come back with entry 3.
uint8_t g_ReturnPage = 0;
// Sessions started so far in the run. Several tests also use it as a clock, to tell whether a game
// has been played yet.
int g_Sessions = 0;
// The screen size at the moment the session starts, kept because the run has ended by the time the
// test compares it.
uint16_t g_SessionWidth = 0, g_SessionHeight = 0;
// A copy of the chosen file name, not the pointer, so that it can be compared after the run. It is
// empty when the set-up names no file.
std::string g_SessionFile;
// Stands in for StartSession through the wrapper above. It notes what the program had prepared,
// then makes a world whose m_GameOver is already set, so no play is needed to reach the end
// states. The result 1 means success; a start that returns 0 sends the program back to state 6.
int FakeSession() {
    ++g_Sessions;
    g_SessionFile = g_GameSetup.m_pFileName ? g_GameSetup.m_pFileName : "";
    g_SessionWidth = ScreenWidth;
    g_SessionHeight = ScreenHeight;
    // The program takes the object over: the tests never delete it and expect g_pCity to be null
    // after the run.
    g_pCity = new city();
    g_pCity->m_GameOver = g_EndCode;
    g_pCity->m_EndPage = g_ReturnPage;
    WorldActive = 1;
    return 1;
}

// Fixture for driving the whole program in one process. The program keeps its state in globals, so
// SetUp and TearDown put them back, and run() replaces the outer message loop so that a test can
// look in between passes.
class Spine : public SpineInstall {
protected:
    void SetUp() override {
        SpineInstall::SetUp();
        g_Videos.clear();
        // RecordVideo depends on this setting, since it builds g_Videos from the session channel's
        // output.
        host::setLogSpec("session:debug");
        host::setLogSink(RecordVideo);
        // The flag outlives a run within the process; left set, it would keep a later test from
        // seeing the introduction.
        IntroPlayedFlag = 0;
        OnlineServiceFlag = 0;
        FrontEndStartPage = 0;
        ClearFrontEndChoices();
        host::headless::clearMessageBoxes();
        host::clearDialogEvents();
        g_Sessions = 0;
        g_EndCode = 1;
        g_ReturnPage = 0;
    }
    // Also serves tests that stop at a failed assertion or leave their window standing on purpose.
    void TearDown() override {
        if (host::mainWindow()) {
            // Destroying the window runs the shut-down, which waits on the virtual clock. Without
            // the keeper moving that clock the wait could not end.
            startKeeper();
            host::destroyWindow(host::mainWindow());
        }
        stopKeeper();
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
        g_StartSession = nullptr;
        ClearFrontEndChoices();
        AppState = -1;
        SpineInstall::TearDown();
    }

    /// Creates the window and runs passes of the main loop until the quit message, recording
    /// each new state; onPass runs after every pass. The keeper moves virtual time on meanwhile.
    int run(std::vector<int32_t>& states, const std::function<void()>& onPass = {}) {
        startKeeper();
        host::headless::injectActivate(true);  // a new start is the active program again
        // run() calls CreateMainWindow itself and does not go through WinMain, so the input event
        // is made here, ahead of the window.
        g_InputEvent = std::make_shared<host::Event>(false, false);
        if (!CreateMainWindow(nullptr, 1)) {
            stopKeeper();
            // A value of its own, so that a refused start is not taken for an exit code; the
            // time-out below returns -200 for the same reason.
            return -100;
        }
        int exitCode = 0;
        // Differs from the -1 that TearDown leaves in AppState, so the first state is recorded
        // whatever it is.
        int32_t last = -2;
        // Bounded by real time, not by passes: on a loaded machine the keeper moves the clock
        // on less often, so a run needs more passes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
        while (std::chrono::steady_clock::now() < deadline) {
            // The state is compared on both sides of the pass. This check catches a change made by
            // onPass or tick, the one below a change made by the pass itself, including the last
            // pass before the quit. A state entered and left within a single pass is not seen.
            if (AppState != last) states.push_back(last = AppState);
            const bool more = MainLoopPass(&exitCode);
            if (AppState != last) states.push_back(last = AppState);
            if (!more) {
                stopKeeper();
                return exitCode;
            }
            // Not reached on the pass that delivers the quit, so a test that holds a key or button
            // down must release it after run() returns.
            if (onPass) onPass();
            tick();
        }
        stopKeeper();
        return -200;
    }

    // Joins caption and text with a bar, in the order shown, so that one comparison checks the
    // wording, the order and that no further box appeared.
    std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : host::headless::messageBoxes()) texts.push_back(b.caption + "|" + b.text);
        return texts;
    }
};

TEST_F(Spine, QuitRunPlaysLogoAndIntroductionThenEndsInTheLastState) {
    // The program writes some of the summed files as it runs (the hall of fame): the sum is
    // the installation's as it was at the start.
    host::setCurrentDirectory(m_install.string());
    // ComputeDataChecksum takes no path, which is why the current directory is moved to the
    // installation first.
    const uint32_t installed = ComputeDataChecksum();
    PresetFrontEndChoice(kGameQuit);
    std::vector<int32_t> states;
    EXPECT_EQ(run(states), 0);
    // State 7 is the front end and 13 the exit state. State 4 belongs to the opening videos: it is
    // absent from the lists of the runs started from a lobby, which play none.
    EXPECT_EQ(states, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 13}));
    EXPECT_EQ(g_Videos, (std::vector<std::string>{"D:\\Video\\Vorsk.smk", "D:\\Video\\Intro.smk"}));
    EXPECT_EQ(host::mainWindow(), nullptr);
    EXPECT_EQ(g_pDisplayDevice, nullptr);
    EXPECT_EQ(g_pFrontEnd, nullptr);
    EXPECT_EQ(g_pNetSession, nullptr);
    EXPECT_TRUE(host::launchRequests().empty());
    EXPECT_TRUE(boxTexts().empty());
    const auto reg = host::lobbyRegistration();
    ASSERT_TRUE(reg.has_value());
    EXPECT_EQ(reg->applicationName, "Quellatro");
    EXPECT_EQ(reg->fileName, "Quellatro.exe");
    EXPECT_EQ(reg->path, "C:\\");
    // The first state summed the installation's data files behind the wait dialog.
    uint32_t firstTime = 0, checksum = 0;
    EXPECT_TRUE(RegistryReadDword(kQuellatroKey, "FirstTime", &firstTime));
    EXPECT_EQ(firstTime, 1u);
    ASSERT_TRUE(ReadDataChecksum(&checksum));
    EXPECT_EQ(checksum, installed);
    // Rules out an equality of two zero sums, which would prove nothing about the files.
    EXPECT_NE(checksum, 0u);
    const auto events = host::dialogEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const host::DialogEvent& e) {
        return e.itemId == 1050 && e.text.find("Quellatro is being run for the first time.") != std::string::npos;
    }));
}

// The order matters because the steps destroy objects one after another; the status texts, kept as
// dialog events by the headless host, are the trace of that order.
TEST_F(Spine, ShutdownRunsItsStepsInOrderBehindTheStatusWindow) {
    PresetFrontEndChoice(kGameQuit);
    std::vector<int32_t> states;
    ASSERT_EQ(run(states), 0);
    std::vector<std::string> steps;
    std::string caption;
    bool destroyed = false;
    for (const auto& e : host::dialogEvents()) {
        // Each new dialog overwrites the caption, so what remains is the one created last, the
        // shut-down window, and not the first-run dialog from earlier in the same run.
        if (e.kind == "create") caption = e.text;
        if (e.kind == "item" && e.itemId == kShutdownStepId) steps.push_back(e.text);
        if (e.kind == "destroy") destroyed = true;
    }
    EXPECT_EQ(caption, "Running exit code...");
    const std::vector<std::string> expected = {"Killing AI thread", "Destroying game windows", "Destroying clock",
                                               "Killing direct input", "Killing city", "Killing sound stage",
                                               "Killing direct sound thread"};
    // Must stop the test when it fails: the next line forms begin() + 7, which is invalid for a
    // shorter list.
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 7), expected);
    // The sound device names its own steps in the status line; the rest follow in order.
    std::vector<std::string> tail;
    // Starts after the seven steps checked above. Keeping only texts that begin with "Killing",
    // and the final "Waiting to exit", drops the lines the sound device adds itself.
    for (size_t i = 7; i < steps.size(); ++i)
        if (steps[i].rfind("Killing", 0) == 0 || steps[i] == "Waiting to exit") tail.push_back(steps[i]);
    EXPECT_EQ(tail, (std::vector<std::string>{"Killing CD thread", "Killing direct play thread",
                                              "Killing startup thread", "Killing direct draw thread",
                                              "Waiting to exit"}));
    EXPECT_TRUE(destroyed);
}

// Calls the shut-down directly, with no window and no devices made, so the time measured is that
// of the wait for threads.
TEST_F(Spine, ShutdownWaitsAtMost200msForOtherThreads) {
    startKeeper();
    // Measured on the virtual clock, so a slow machine does not stretch it. The upper bound of 220
    // leaves 20 ms for the steps in which the clock moves.
    const uint32_t before = host::tickCount();
    ShutdownSystem();
    const uint32_t waited = host::tickCount() - before;
    stopKeeper();
    // This process always has more than one thread (the keeper, the host's own).
    EXPECT_GE(waited, 200u);
    EXPECT_LE(waited, 220u);
    std::vector<std::string> steps;
    for (const auto& e : host::dialogEvents())
        if (e.kind == "item" && e.itemId == kShutdownStepId) steps.push_back(e.text);
    ASSERT_EQ(steps.size(), 12u);  // nothing to destroy: every step is still named
    EXPECT_EQ(steps.front(), "Killing AI thread");
    EXPECT_EQ(steps.back(), "Waiting to exit");
}

// Plays two games and then quits, once for each way out of a finished game. End code 1 goes from
// state 11 straight back to 6; code 2 passes through 12, where the two cut scenes play. The
// opening videos are expected once per run although the front end is entered three times.
TEST_F(Spine, NewGameRunPassesTheStatesInOrderAndPlaysTheIntroductionOnce) {
    struct Case {
        uint8_t endCode;
        std::vector<int32_t> states;
        std::vector<std::string> videos;
    };
    const Case cases[] = {
        {1, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10, 11, 6, 7, 13}, {}},
        {2,
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 6, 7, 8, 9, 10, 11, 12, 6, 7, 13},
         {"D:\\Video\\Cut\\Eliminate Competition.smk", "D:\\Video\\Cut\\Eliminate Competition0.smk",
          "D:\\Video\\Cut\\Eliminate Competition.smk", "D:\\Video\\Cut\\Eliminate Competition0.smk"}},
    };
    g_StartSession = FakeSession;
    for (const Case& c : cases) {
        g_Videos.clear();
        // Both cases run in one process, so the flag is cleared for the second, which expects the
        // opening videos again.
        IntroPlayedFlag = 0;
        g_EndCode = c.endCode;
        g_Sessions = 0;
        PresetFrontEndChoice(kGameNew);
        PresetFrontEndChoice(kGameNew);
        PresetFrontEndChoice(kGameQuit);
        std::vector<int32_t> states;
        ASSERT_EQ(run(states), 0) << int(c.endCode) << ::testing::PrintToString(boxTexts());
        EXPECT_EQ(states, c.states) << int(c.endCode);
        std::vector<std::string> videos = {"D:\\Video\\Vorsk.smk", "D:\\Video\\Intro.smk"};
        videos.insert(videos.end(), c.videos.begin(), c.videos.end());
        EXPECT_EQ(g_Videos, videos) << int(c.endCode);
        EXPECT_EQ(g_Sessions, 2);
        // The world made by the last session must be gone, not just ended.
        EXPECT_EQ(g_pCity, nullptr);
    }
}

// Plays fifteen games in one run, one for each code from 2 to 16, and compares the complete list
// of opened videos.
TEST_F(Spine, EveryEndCodePlaysItsTwoCutScenes) {
    g_StartSession = FakeSession;
    // A lobby launch skips the opening videos, so the record holds cut scenes only.
    host::setLobbyLaunched(true);
    // Indexed by end code minus 2: code 2 is "Eliminate Competition", code 8 is names[6],
    // "Killed", and code 15 is names[13], "Lose Power". The order is therefore part of the check.
    const char* const names[] = {"Eliminate Competition", "Become Mayor", "Go Straight", "Win Money", "Win Territory",
                                 "Win Power", "Killed", "Bankrupt", "Prison", "Chair", "Lose Election", "Lose Money",
                                 "Lose Territory", "Lose Power"};
    std::vector<std::string> expected;
    for (uint8_t code = 2; code <= 16; ++code) {
        PresetFrontEndChoice(kGameNew);
        if (code <= 15) {
            expected.push_back(std::string("D:\\Video\\Cut\\") + names[code - 2] + ".smk");
            expected.push_back(std::string("D:\\Video\\Cut\\") + names[code - 2] + "0.smk");
        }
    }
    PresetFrontEndChoice(kGameQuit);
    g_EndCode = 2;
    std::vector<int32_t> states;
    // Each new session ends with the next code; 16 is beyond the table and plays nothing.
    ASSERT_EQ(run(states, [] {
                  // g_Sessions counts the sessions already started. The first uses code 2, set
                  // before the run; after it the code becomes 2 + 1 = 3, and the fifteenth session
                  // gets 2 + 14 = 16.
                  if (AppState == 9) g_EndCode = static_cast<uint8_t>(2 + g_Sessions);
              }),
              0);
    EXPECT_EQ(g_Videos, expected);
    // One more than the number of codes with videos: code 16 passes through state 12 as well,
    // though it opens nothing there.
    EXPECT_EQ(std::count(states.begin(), states.end(), 12), 15);
}

TEST_F(Spine, ReturnPageAndFailedSessionChooseTheFrontEndsEntry) {
    g_EndCode = 1;
    g_ReturnPage = 3;
    g_Sessions = 0;
    // The first call fails: it counts itself, so that the next call takes the other branch, and
    // returns 0. The second call starts the normal test session.
    g_StartSession = [] { return g_Sessions == 0 ? (++g_Sessions, 0) : FakeSession(); };
    PresetFrontEndChoice(kGameNew);
    PresetFrontEndChoice(kGameNew);
    PresetFrontEndChoice(kGameQuit);
    host::setLobbyLaunched(true);
    std::vector<int> entries;
    bool seen = false;
    std::vector<int32_t> states;
    ASSERT_EQ(run(states, [&] {
                  // Notes the entry once per visit to state 7, however many passes the visit
                  // lasts; seen falls back to false as soon as another state is current.
                  if (AppState == 7 && !seen && g_pFrontEnd) entries.push_back(g_pFrontEnd->Entry());
                  seen = AppState == 7;
              }),
              0);
    g_ReturnPage = 0;
    // The failed session goes from 9 back to 6 and never reaches 10 or 11; the successful one runs
    // through both.
    EXPECT_EQ(states, (std::vector<int32_t>{0, 2, 3, 5, 6, 7, 8, 9, 6, 7, 8, 9, 10, 11, 6, 7, 13}));
    // In order: 0 for the first visit, 4 after the failed session, and 3, the return page of the
    // finished game.
    EXPECT_EQ(entries, (std::vector<int>{0, 4, 3}));
}

TEST_F(Spine, LobbyLaunchSkipsTheVideos) {
    host::setLobbyLaunched(true);
    PresetFrontEndChoice(kGameQuit);
    std::vector<int32_t> states;
    ASSERT_EQ(run(states), 0);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 2, 3, 5, 6, 7, 13}));
    EXPECT_TRUE(g_Videos.empty());
}

TEST_F(Spine, OnlineServiceEndsLikeQuittingWithoutStartingTheLauncher) {
    host::setLobbyLaunched(true);
    PresetFrontEndChoice(kGameOnlineService);
    std::vector<int32_t> states;
    ASSERT_EQ(run(states), 0);
    EXPECT_EQ(states.back(), 13);
    // The flag is still set after the run has ended, which is why SetUp clears it for the next
    // test.
    EXPECT_EQ(OnlineServiceFlag, 1);
    EXPECT_EQ(host::launchRequests(), (std::vector<std::string>{"OnlineLaunch.exe"}));
}

TEST_F(Spine, DefaultScreenResolutionChoosesTheGamesMode) {
    struct Case {
        int64_t value;  // -1: missing
        uint16_t width, height;
    };
    // The row for the missing value must stay first, because values written for later rows remain
    // in the registry. 1280 is not an accepted width and falls back to 640 x 480.
    const Case cases[] = {{-1, 640, 480}, {800, 800, 600}, {1024, 1024, 768}, {1280, 640, 480}, {640, 640, 480}};
    g_StartSession = FakeSession;
    g_EndCode = 1;
    host::setLobbyLaunched(true);
    for (const Case& c : cases) {
        if (c.value >= 0) setDword("DEFAULT_SCREENRES", static_cast<uint32_t>(c.value));
        PresetFrontEndChoice(kGameNew);
        PresetFrontEndChoice(kGameQuit);
        std::vector<int32_t> states;
        ASSERT_EQ(run(states), 0);
        // These sizes were taken by FakeSession, so they show the mode in force when the game
        // starts, not the one the front end uses.
        EXPECT_EQ(g_SessionWidth, c.width) << c.value;
        EXPECT_EQ(g_SessionHeight, c.height) << c.value;
    }
}

// The three inputs differ in how far they skip. A click ends the whole sequence, so the second
// video is never opened. Escape ends the current video only: after a tap the second one plays on,
// while a held key ends that one too soon after it opens.
TEST_F(Spine, CutSceneSkippingByLeftButtonAndEscape) {
    enum class Input { LeftClick, EscapeTap, EscapeHeld };
    struct Case {
        Input input;
        size_t videos;        // names opened
        bool secondPlayed;   // the queued one ran on for some frames
    };
    const Case cases[] = {{Input::LeftClick, 1, false}, {Input::EscapeTap, 2, true}, {Input::EscapeHeld, 2, false}};
    g_StartSession = FakeSession;
    host::setLobbyLaunched(true);
    for (const Case& c : cases) {
        g_Videos.clear();
        // Code 8 has two cut scenes, which the second-video cases need.
        g_EndCode = 8;  // "Killed"
        PresetFrontEndChoice(kGameNew);
        PresetFrontEndChoice(kGameQuit);
        // Phase 0 waits for the cut scene, 1 has the input pressed, 2 has seen the second video
        // open, 3 has left state 12. A left click goes from 1 to 3, as no second video opens.
        int phase = 0, passes12 = 0;
        uint32_t secondOpened = 0, left12 = 0;
        std::vector<int32_t> states;
        ASSERT_EQ(run(states, [&] {
                      // A few passes in, so that the mouse has been read once without buttons.
                      if (phase == 0 && AppState == 12 && ++passes12 == 3) {
                          // Moving on at once makes this a single press, although state 12 lasts
                          // for further passes.
                          phase = 1;
                          if (c.input == Input::LeftClick) host::headless::injectMouseButton(0, true);
                          else host::headless::injectKey(1, true);
                      } else if (phase == 1 && g_Videos.size() == 2) {
                          phase = 2;
                          secondOpened = host::tickCount();
                          // Only the tap lets go here. The held key stays down, so that it is
                          // still pressed while the second video runs.
                          if (c.input == Input::EscapeTap) host::headless::injectKey(1, false);
                      } else if (phase >= 1 && phase < 3 && AppState != 12) {
                          phase = 3;
                          // Taken on the first pass that finds the state changed; the difference
                          // from secondOpened is how long the second video lasted in virtual time.
                          left12 = host::tickCount();
                          if (c.input == Input::LeftClick) host::headless::injectMouseButton(0, false);
                          else if (c.input == Input::EscapeHeld) host::headless::injectKey(1, false);
                      }
                  }),
                  0);
        EXPECT_EQ(g_Videos.size(), c.videos) << int(c.input);
        // After a left click there is no g_Videos[1] and secondOpened is still 0, so neither check
        // below would mean anything.
        if (c.videos == 2) {
            EXPECT_EQ(g_Videos[1], "D:\\Video\\Cut\\Killed0.smk");
            // A video that runs on shows several 100 ms frames before it ends.
            EXPECT_EQ(left12 - secondOpened >= 300, c.secondPlayed) << int(c.input) << " " << (left12 - secondOpened);
        }
    }
}

// One start-up condition. arrange runs before the window is created, and boxes lists the messages
// expected in order; an empty list means that none may appear.
struct StartCase {
    const char* name;
    std::function<void(SpineInstall&)> arrange;
    bool starts;
    std::vector<std::string> boxes;  // caption|text
};

// Walks the start-up checks one failure at a time and looks at both the answer to the user and
// what is left behind.
TEST_F(Spine, StartupChecksAndTheirTexts) {
    const char* kDirectDraw =
        "Error...|Sorry..\n\nUnable to start game as I can't access the direct draw driver.\nPlease try a 256 colour mode in "
        "640x480, 800x600 or 1024x768";
    // The versions are platform, major, minor and build. Platform 0 is refused outright and
    // platform 2 needs major version 5, while platform 1 starts with major version 4. The case
    // without the CD folder comes last because it deletes the folder for good.
    const StartCase cases[] = {
        {"DOS shell", [](SpineInstall&) { host::setOsVersion({0, 3, 10, 0}); }, false,
         {"Error...|Sorry this program will not run under a DOS shell."}},
        {"NT 4", [](SpineInstall&) { host::setOsVersion({2, 4, 0, 1381}); }, false,
         {"Error...|Sorry this program will not run under this version of Windows NT\nIt Requires version 5 or above."}},
        {"Windows 98", [](SpineInstall&) { host::setOsVersion({1, 4, 10, 1998}); }, true, {}},
        {"NT 5", [](SpineInstall&) { host::setOsVersion({2, 5, 0, 2195}); }, true, {}},
        {"sound card, No",
         [](SpineInstall&) {
             host::headless::failNextDeviceCreation("sound");
             host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::No);
         },
         false, {"Warning...|Sorry..\n\nUnable to initialise sound card.\n Do you want to continue without sound ?"}},
        {"sound card, Yes",
         [](SpineInstall&) {
             host::headless::failNextDeviceCreation("sound");
             host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::Yes);
         },
         true, {"Warning...|Sorry..\n\nUnable to initialise sound card.\n Do you want to continue without sound ?"}},
        {"display", [](SpineInstall&) { host::headless::failNextDisplayCall("setCooperativeLevel", host::DisplayResult::Generic); },
         false, {kDirectDraw}},
        {"keyboard", [](SpineInstall&) { host::headless::failNextDeviceCreation("keyboard"); }, false,
         {"Error|Unable to install keyboard handler."}},
        {"no CD folder", [](SpineInstall& t) { std::filesystem::remove_all(t.m_install / "CD"); }, true, {}},
    };
    for (const StartCase& c : cases) {
        host::headless::clearMessageBoxes();
        // Undoes the version set by an earlier case, so that the device failures are tested on an
        // accepted system.
        host::setOsVersion({});
        c.arrange(*this);
        startKeeper();
        host::headless::injectActivate(true);
        host::Window* window = CreateMainWindow(nullptr, 1);
        EXPECT_EQ(window != nullptr, c.starts) << c.name;
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        if (window) {
            EXPECT_EQ(AppState, 0) << c.name;
            EXPECT_NE(g_pDisplayDevice, nullptr);
            EXPECT_NE(g_pInput, nullptr);
            EXPECT_EQ(VideoDrive, 'D') << c.name;
            // Done while the keeper still runs, because the destruction includes the timed
            // shut-down. A refused start has no window to destroy and has been through the
            // shut-down already.
            host::destroyWindow(window);
        }
        stopKeeper();
        // A failed start leaves nothing behind: the destruction has run the shut-down.
        EXPECT_EQ(g_pDisplayDevice, nullptr) << c.name;
        EXPECT_EQ(g_pDirectSound, nullptr) << c.name;
        EXPECT_EQ(g_pSoundManager, nullptr) << c.name;
        EXPECT_EQ(g_pCDPlayer, nullptr) << c.name;
        EXPECT_EQ(g_pInput, nullptr) << c.name;
    }
    host::setOsVersion({});
}

TEST_F(Spine, SilentStartWhenTheSoundCardIsRefused) {
    host::headless::failNextDeviceCreation("sound");
    host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::Yes);
    startKeeper();
    host::headless::injectActivate(true);
    ASSERT_NE(CreateMainWindow(nullptr, 1), nullptr);
    ASSERT_NE(g_pDirectSound, nullptr);
    // Going on without sound still leaves a sound object in place, which merely reports itself
    // disabled. The window is left to TearDown.
    EXPECT_EQ(g_pDirectSound->IsEnabled(), 0);
    EXPECT_NE(g_pSoundManager, nullptr);
}

TEST_F(Spine, SecondCopyIsRefused) {
    // Held until the end of the test. The name has to be the one WinMain asks for, or WinMain
    // would find no other copy and start.
    auto other = host::acquireInstance("QuellatroMap");
    ASSERT_FALSE(other->alreadyExisted());
    // The refusal gives 1, where an ordinary end gives 0, and comes before any window or device is
    // made.
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Quellatro|Quellatro is already running. Please close running version before opening a new one."}));
    EXPECT_EQ(host::headless::messageBoxes()[0].icon, host::MessageBoxIcon::Stop);
    EXPECT_EQ(host::mainWindow(), nullptr);
    EXPECT_EQ(g_pDisplayDevice, nullptr);
}

TEST_F(Spine, FiftyMegabytesOfVirtualMemoryAreNeeded) {
    struct Case {
        uint32_t available;
        bool starts;
    };
    // 50 x 1024 x 1024 = 52428800 bytes is just enough; one byte less is refused.
    const Case cases[] = {{52428799u, false}, {52428800u, true}};
    host::setLobbyLaunched(true);
    for (const Case& c : cases) {
        host::headless::clearMessageBoxes();
        host::setMemoryOverride(64u << 20, 32u << 20, c.available);
        PresetFrontEndChoice(kGameQuit);
        startKeeper();
        host::headless::injectActivate(true);
        const int code = WinMain(nullptr, nullptr, nullptr, 1);
        // Both outcomes return 0, so the exit code cannot tell them apart; the message box and the
        // remaining window do.
        EXPECT_EQ(code, 0);
        if (c.starts) {
            EXPECT_TRUE(boxTexts().empty());
            EXPECT_EQ(host::mainWindow(), nullptr);  // ended through the front end's "Quit"
        } else {
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error|Please check disk space, you need at least 50MB free."}));
            ASSERT_NE(host::mainWindow(), nullptr);  // the window stays until the process ends
            host::destroyWindow(host::mainWindow());
            host::Message m;  // the quit message of that window's end
            // A quit message left in the queue would end the next case's main loop before it
            // reached the front end.
            while (host::peekMessage(m, host::PeekMode::Remove)) {
            }
            // The refused start never took its "Quit", which would otherwise add to the next
            // case's queue.
            ClearFrontEndChoices();
        }
        stopKeeper();
    }
    host::setMemoryOverride(0, 0, 0);
}

TEST_F(Spine, WindowProcedureAnswers) {
    startKeeper();
    host::headless::injectActivate(true);
    host::Window* w = CreateMainWindow(nullptr, 1);
    ASSERT_NE(w, nullptr);
    namespace msg = host::msg;
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t result;
    };
    // Each row sends one message to the finished window and gives the exact answer expected. The
    // window must cope with the drawing and scrolling messages before the front end exists.
    const Case cases[] = {
        {msg::kPowerBroadcast, 0, 0x424D5144},  // a suspend query is refused
        {msg::kPowerBroadcast, 7, 1},
        {msg::kSizing, 0, 1},
        {msg::kDrawItem, 0, 1},  // no front end yet
        {msg::kHScroll, 0, 1},
        {msg::kCtlColorStatic, 0, 1},
        {msg::kSysCommand, msg::kScKeyMenu, 0},  // Alt alone opens no menu
        {msg::kSetFocus, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(host::sendMessage(*w, c.message, c.wParam, 0), c.result) << c.message;
    // None of the messages above may have closed or replaced the window.
    EXPECT_EQ(host::mainWindow(), w);
    // A character above 127 reaches the typed-character ring.
    ASSERT_NE(g_pInput, nullptr);
    // The ring is read from its oldest entry, so anything typed earlier would come out ahead of
    // the character sent below.
    g_pInput->ClearTypedChars();
    host::sendMessage(*w, msg::kChar, 0xE9, 1);
    uint8_t ch = 0;
    ASSERT_EQ(g_pInput->GetTypedChar(&ch), 1);
    // 0xE9 is 233, which a signed 8-bit value would turn into -23; the comparison shows that it
    // arrives unchanged.
    EXPECT_EQ(ch, 0xE9);
    stopKeeper();
}

TEST_F(Spine, AltF4ClosesTheProgramFromTheFrontEnd) {
    host::setLobbyLaunched(true);
    bool pressed = false;
    std::vector<int32_t> states;
    EXPECT_EQ(run(states, [&] {
                  if (AppState == 7 && !pressed) {
                      // Presses the pair once only. Alt (56) goes down before F4 (0x3E), so that
                      // F4 arrives with Alt held.
                      pressed = true;
                      host::headless::injectKey(56, true);
                      host::headless::injectKey(0x3E, true);
                  }
              }),
              0);
    // The run ends with both keys still down. They are released here so that they do not reach the
    // next test.
    host::headless::injectKey(0x3E, false);
    host::headless::injectKey(56, false);
    EXPECT_EQ(states.back(), 7);  // closed by the window, not by the exit state
    EXPECT_EQ(host::mainWindow(), nullptr);
    EXPECT_EQ(g_pFrontEnd, nullptr);
    EXPECT_EQ(g_pDisplayDevice, nullptr);
}

// The front end's buttons, clicked by the mouse: Quit ends the program; New Game and then
// Start Game play a game, which comes back to the front end; the leader's details and the game
// options pages lead back to the new game and the main menu; the tutorial page goes back to the
// main menu; a saved game chosen on the load page is played.
TEST_F(Spine, TheFrontEndTakesClicks) {
    using Target = std::function<host::Window*()>;
    // The targets are functions rather than windows because a page's controls need not exist yet
    // when the table is built; each is looked up at the moment of its click.
    const Target quit = [] { return g_pFrontEnd->MainMenuButton(CFrontEnd::kQuit); };
    const Target newGame = [] { return g_pFrontEnd->MainMenuButton(CFrontEnd::kNewGame); };
    const Target start = [] { return g_pFrontEnd->NewGameButton(CFrontEnd::kStartGame); };
    const Target details = [] { return g_pFrontEnd->NewGameButton(CFrontEnd::kChangeDetails); };
    const Target detailsOk = [] { return g_pFrontEnd->DetailsControlWindow(CFrontEnd::kDetailsOk); };
    const Target options = [] { return g_pFrontEnd->NewGameButton(CFrontEnd::kGameOptions); };
    const Target shortGame = [] { return g_pFrontEnd->OptionsControlWindow(CFrontEnd::kTypeShortGame); };
    const Target shortOk = [] { return g_pFrontEnd->ShortGameControlWindow(CFrontEnd::kShortGameOk); };
    const Target advanced = [] { return g_pFrontEnd->OptionsControlWindow(CFrontEnd::kAdvancedOptions); };
    const Target advancedOk = [] { return g_pFrontEnd->AdvancedControlWindow(CFrontEnd::kAdvancedOk); };
    const Target optionsOk = [] { return g_pFrontEnd->OptionsControlWindow(CFrontEnd::kOptionsOk); };
    const Target back = [] { return g_pFrontEnd->NewGameButton(CFrontEnd::kCancelNewGame); };
    const Target tutorial = [] { return g_pFrontEnd->MainMenuButton(CFrontEnd::kTutorial); };
    const Target tutorialCancel = [] { return g_pFrontEnd->TutorialControlWindow(CFrontEnd::kTutorialCancel); };
    const Target loadGame = [] { return g_pFrontEnd->MainMenuButton(CFrontEnd::kLoadGame); };
    const Target saves = [] { return g_pFrontEnd->LoadControlWindow(CFrontEnd::kLoadList); };
    const Target load = [] { return g_pFrontEnd->LoadControlWindow(CFrontEnd::kLoadGameButton); };
    // A click in the middle of a control, or on the first line of a list.
    struct Click {
        // Deliberately not explicit, so that the table can list plain targets and write {saves,
        // true} only where the first line of a list is meant.
        Click(Target t, bool line = false) : target(std::move(t)), firstLine(line) {}
        Target target;
        bool firstLine;
    };
    struct Case {
        std::vector<Click> clicks;
        // Only the end of the state list is compared, which leaves out the start-up states common
        // to the cases.
        std::vector<int32_t> tail;
        bool lastAfterGame;  // the last click waits for the game's end
    };
    g_StartSession = FakeSession;
    host::setLobbyLaunched(true);
    const Case cases[] = {
        {{quit}, {7, 13}, false},
        {{newGame, start, quit}, {7, 8, 9, 10, 11, 6, 7, 13}, true},
        {{newGame, details, detailsOk, options, shortGame, shortOk, advanced, advancedOk, optionsOk, back, quit},
         {7, 13},
         false},
        {{tutorial, tutorialCancel, quit}, {7, 13}, false},
        {{loadGame, {saves, true}, load, quit}, {7, 8, 9, 10, 11, 6, 7, 13}, true},
    };
    // The load page needs saved games to list. They are written once, before the first case.
    ASSERT_TRUE(datakit::quellatro::writeSavedGameFixtures(m_install));
    for (const Case& c : cases) {
        size_t next = 0;
        int passes7 = 0;
        bool down = false;
        std::vector<int32_t> states;
        // A click takes two passes: one moves the mouse and presses the button, the next releases
        // it. Passes outside state 7, or without a front end, do nothing.
        ASSERT_EQ(run(states, [&] {
                      if (AppState != 7 || !g_pFrontEnd) return;
                      if (down) {
                          host::headless::injectMouseButton(0, false);
                          down = false;
                          return;
                      }
                      // The first two passes in the front end go by without a press. The count is
                      // not restarted when the front end is entered again after a game.
                      if (++passes7 < 3 || next >= c.clicks.size()) return;
                      // Without this the final "Quit" could be pressed while the front end is
                      // still up before the game starts.
                      if (next + 1 == c.clicks.size() && c.lastAfterGame && g_Sessions == 0) return;
                      host::Window* w = c.clicks[next].target();
                      // The page with this control is not up yet. Since next is unchanged, the
                      // same click is tried again on the following pass.
                      if (!w) return;
                      const host::Rect r = host::windowRect(*w);
                      // Aims at the middle of the control, except for a list: there 6 pixels below
                      // the top edge hits the first line, while the middle might lie below the
                      // last entry.
                      host::headless::injectMouseMove((r.left + r.right) / 2,
                                                      c.clicks[next].firstLine ? r.top + 6 : (r.top + r.bottom) / 2);
                      host::headless::injectMouseButton(0, true);
                      down = true;
                      ++next;
                  }),
                  0)
            << ::testing::PrintToString(states) << " case " << (&c - cases);
        // The last click can end the program before its release pass, so the button is let go here
        // for the next case.
        host::headless::injectMouseButton(0, false);
        // Guards the subtraction below, which would step before the beginning of a shorter list.
        ASSERT_GE(states.size(), c.tail.size());
        EXPECT_EQ(std::vector<int32_t>(states.end() - static_cast<long>(c.tail.size()), states.end()), c.tail);
        // Recognises the saved-game case by its address, which works because c refers into the
        // table. The index must follow that row if the table is reordered.
        if (&c == &cases[4]) {
            EXPECT_EQ(g_SessionFile, "Saved Games\\Week 3.02") << "the first saved game, loaded";
        }
        // The wait for the game's end tests for zero, so the count has to start afresh in each
        // case.
        g_Sessions = 0;
    }
}

}  // namespace
