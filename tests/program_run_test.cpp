// Both programs started as a player starts them (the generated data set, the installer's
// settings, the program's own folder), on the headless backend's virtual clock and played from an
// input script: the same script gives the same frames, byte for byte, run after run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datakit/bytes.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int exitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// One installation of a program, written once for all the runs of a test.
class Installation {
public:
    Installation(const std::string& program, const char* generator) : m_program(program) {
        m_root = fs::temp_directory_path() / ("program_run_" + program + "_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root / "runtime");
        const std::string gen = std::string(generator) + " '" + install().string() + "' > '" +
                                (m_root / "generate.log").string() + "' 2>&1";
        m_ready = std::system(gen.c_str()) == 0;
        const std::string inst = environment(m_root) + " '" HOST_INSTALL_EXE "' " + program + " '" + install().string() + "'";
        m_ready = m_ready && std::system(inst.c_str()) == 0;
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    bool ready() const { return m_ready; }
    fs::path install() const { return m_root / "install"; }
    fs::path root() const { return m_root; }

    /// The settings of a run in `dir`: its own registry file and runtime folder (runs at the
    /// same time are not second copies of one another), a fixed local time.
    static std::string environment(const fs::path& dir) {
        return "env HOST_REGISTRY_FILE='" + (dir / "registry.txt").string() + "' XDG_RUNTIME_DIR='" +
               (dir / "runtime").string() + "' HOST_LOCAL_TIME='1999-12-05 10:00:00'";
    }

    struct Run {
        int code = -1;
        std::string output;                      ///< what the program wrote to stdout and stderr
        std::vector<std::vector<uint8_t>> frames;  ///< every presented frame's PNG file
    };

    /// Starts the program in its folder on the virtual clock with the script; frames are kept.
    Run play(const std::string& name, const std::string& script, const std::string& arguments = {}) const {
        const fs::path dir = m_root / name;
        fs::create_directories(dir / "frames");
        fs::create_directories(dir / "runtime");
        std::error_code ec;
        fs::copy_file(m_root / "registry.txt", dir / "registry.txt", ec);
        std::ofstream(dir / "input.txt") << script;
        const std::string exe = m_program == "qv57" ? QV57_EXE : QUELLATRO_EXE;
        const std::string cmd = "cd '" + install().string() + "' && " + environment(dir) +
                                " HOST_BACKEND=headless HOST_VIRTUAL_CLOCK=1 HOST_INPUT_SCRIPT='" +
                                (dir / "input.txt").string() + "' HOST_SCREENSHOT_DIR='" + (dir / "frames").string() +
                                "' ASAN_OPTIONS=detect_leaks=0 timeout 200 '" + exe + "' " + arguments + " > '" +
                                (dir / "output.txt").string() + "' 2>&1";
        Run run;
        run.code = exitCode(std::system(cmd.c_str()));
        run.output = readText(dir / "output.txt");
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir / "frames")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) run.frames.push_back(datakit::readFile(f));
        return run;
    }

    /// Two runs of the same script at the same time, each in its own folders (a slow machine
    /// only makes both slower; the virtual clock keeps their frames the same).
    std::pair<Run, Run> playTwice(const std::string& script) const {
        Run a;
        std::thread other([&] { a = play("first", script); });
        Run b = play("second", script);
        other.join();
        return {std::move(a), std::move(b)};
    }

private:
    std::string m_program;
    fs::path m_root;
    bool m_ready = false;
};

/// A script's move of the strategy game's pointer to (x, y): its screens read the mouse as
/// relative movement at twice its speed, so each point is reached from the top left corner.
std::string pointAt(int x, int y, int wait = 1000) {
    return "after " + std::to_string(wait) + " move 0 0\nafter 300 move " + std::to_string(x / 2) + " " +
           std::to_string(y / 2) + "\n";
}

/// A new football game of one manager: the introduction stopped, then the start menus' buttons
/// and the new game's questions, each press held as the game reads the button's state.
std::string footballNewGame() {
    std::string script = "frame 40 button left down\nafter 2000 button left up\nafter 0 move 560 400\n";
    for (int press = 0; press < 5; ++press)
        script += std::string(press ? "after 4000" : "after 2000") + " button left down\nafter 2000 button left up\n";
    return script;
}

void expectSameFrames(const Installation::Run& a, const Installation::Run& b) {
    ASSERT_EQ(a.frames.size(), b.frames.size()) << a.output << "\n----\n" << b.output;
    for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_TRUE(a.frames[i] == b.frames[i]) << "frame " << i + 1;
}

}  // namespace

// The football game's start: the introduction clip, the title, the start menus' "Weiter" and
// "Start" (a click beside a button does nothing), the new game's two questions (a click answers
// yes), the first turn, whose quit corner asks through the options screen whether to quit (yes)
// and to save the game first (no), the play-time notice that waits for a click, and the end.
// The live match days of a whole game are the match tests' matter: with the scene view on they
// would run far longer than a start.
TEST(ProgramStart, TheFootballStartIsTheSameFramesEveryRun) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    // The game reads the button's state, not its messages: each press is held a while. A click
    // every four seconds answers whatever waits for one (the questions, the start menus, the
    // notice), however many there are; those after the end do no harm.
    std::string script =
        "# the introduction stopped, then clicks by turns on the start menus' buttons and the quit\n"
        "# corner, a left click (yes to quitting) and a right one (no to saving first; it also leaves\n"
        "# the other matches of the cup draw)\n"
        "frame 40 button left down\n"
        "after 2000 button left up\n";
    for (int press = 0; press < 8; ++press)
        script +=
            "after 0 move 560 400\nafter 2000 button left down\nafter 2000 button left up\n"
            "after 0 move 639 0\nafter 2000 button left down\nafter 2000 button left up\n"
            "after 0 move 560 400\nafter 2000 button left down\nafter 2000 button left up\n"
            "after 2000 button right down\nafter 2000 button right up\n";
    const auto [first, second] = inst.playTwice(script);
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_GT(first.frames.size(), 30u) << "the clip and the title were shown";
    ASSERT_EQ(second.code, 0) << second.output;
    ASSERT_GT(second.frames.size(), 30u);
    expectSameFrames(first, second);
}

// The football game ignores a close request, as it always has; a second one ends it wherever
// it waits: here on the other matches of the cup draw that come before the first turn.
TEST(ProgramStart, TheFootballGameEndsOnASecondCloseRequestAtTheCupDraw) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = footballNewGame() + "after 20000 close\nafter 1000 close\n";
    const Installation::Run run = inst.play("closed", script);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_GT(run.frames.size(), 300u) << "the run reached the cup draw";
}

// The settings screens reached as a player reaches them: past the cup draw's screens and the
// first newspaper (right clicks), the turn's "Optionen" opens its remembered category, the
// settings; there "UEFA-Pokal" at half-time, the "Optionen" tab and a function, the "Sound" tab
// and a test, and "Speichern" with the preset name taken write the settings file.
TEST(ProgramStart, TheFootballSettingsScreensSaveASettingsFile) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = footballNewGame();
    script +=
        "after 4000 button right down\nafter 2000 button right up\n"
        "after 4000 button right down\nafter 2000 button right up\n"
        "after 20000 move 300 300\nafter 1000 button right down\nafter 1000 button right up\n"
        "after 5000 button right down\nafter 1000 button right up\n"
        "after 10000 move 97 27\nafter 1000 button left down\nafter 3000 button left up\n";
    const int presses[][2] = {{193, 170}, {312, 418}, {105, 190}, {390, 418}, {494, 110}, {494, 110}, {352, 454}, {300, 300}};
    bool first = true;
    for (const auto& at : presses) {
        script += "after " + std::string(first ? "8000" : "4000") + " move " + std::to_string(at[0]) + " " +
                  std::to_string(at[1]) + "\nafter 1500 button left down\nafter 1500 button left up\n";
        first = false;
    }
    script += "after 10000 close\nafter 1000 close\n";
    const fs::path file = inst.install() / "save" / "einstell.est";
    const Installation::Run run = inst.play("settings", script);
    EXPECT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(fs::exists(file)) << run.output;
    EXPECT_EQ(fs::file_size(file), 778u);
}

// The strategy game's start: the logo and the introduction skipped with Escape, the menu's new
// game, the session start behind the city video, and the close.
TEST(ProgramStart, TheStrategyGamesNewGameStartIsTheSameFramesEveryRun) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script =
        "at 2000 key Escape\n"
        "after 3000 key Escape\n"
        "after 3000 text n\n"
        "after 20000 close\n";  // the world runs meanwhile
    const auto [first, second] = inst.playTwice(script);
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_GT(first.frames.size(), 100u) << "the logo, the introduction, the menu and the city video";
    ASSERT_EQ(second.code, 0) << second.output;
    expectSameFrames(first, second);
}

// The strategy game's first week on the city map: a new game, the war begun from the management
// screens and the working week with it; then a held arrow key glides the view a few blocks, the
// first number key centres on the first lieutenant and labels him, the turn icon and a click on
// the map turn the view, and a click on a building shows its name. The screens read the mouse
// as relative movement at twice its speed: each point is reached from the top left corner. The
// city moves on its own thread while the map is shown, so the frames are not the same from run
// to run: the run must end as the player ends it, with every frame presented. A double click
// on the building opens its window.
TEST(ProgramStart, TheStrategyGamesCityMapScrollsTurnsAndLabels) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string press = "after 1000 button left down\nafter 300 button left up\n";
    const std::string script =
        "at 2000 key Escape\n"
        "after 3000 key Escape\n"
        "after 3000 move 320 97\nafter 500 click left\n"    // New Game
        "after 3000 move 127 450\nafter 500 click left\n"   // Start Game
        "after 20000 move 320 240\n" + pointAt(556, 450) + press +  // Begin the war
        "after 2000 move 133 133\n" + press +                         // Yes
        "after 8000 key Right down\nafter 1500 key Right up\n"
        "after 3000 key 1 down\nafter 300 key 1 up\n" +
        pointAt(208, 29) + press +   // the turn icon
        pointAt(320, 240) + press +  // the turn about the view's centre
        pointAt(420, 300, 5000) + press +  // a building's name
        "after 1000 button left down\nafter 100 button left up\n"  // a double click: its window
        "after 100 button left down\nafter 100 button left up\n"
        "after 3000 close\n";
    setenv("HOST_LOG", "session:debug", 1);  // the windows opened
    const Installation::Run run = inst.play("map", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_GT(run.frames.size(), 3000u) << "the start, the management screens and a minute on the map";
    EXPECT_NE(run.output.find("CreateGameWindow 10 "), std::string::npos) << "the building window";
}

// The strategy game's order dialog from the lieutenants page: the first lieutenant's slot, the
// order tab, the second order group and its "Go to", a click on the right page's overview map
// (which zooms into the small map) and one on a street corner there, OK; then the working week
// begins, and the lieutenant's crew leaves the headquarters for the corner.
TEST(ProgramStart, TheStrategyGamesOrderDialogSendsACrewOut) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const auto click = [](int x, int y, int wait = 1000) {
        return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
    };
    const std::string script =
        "at 2000 key Escape\n"
        "after 3000 key Escape\n"
        "after 3000 move 320 97\nafter 500 click left\n"   // New Game
        "after 3000 move 127 450\nafter 500 click left\n"  // Start Game
        "after 20000 move 320 240\n" +
        click(15, 72) +    // the lieutenants page
        click(298, 56) +   // his slot
        click(220, 409) +  // the order tab
        click(232, 228) +  // the second order group
        click(397, 283) +  // its "Go to"
        click(520, 60) +   // the overview map: a block, shown close up
        click(420, 90) +   // a corner there
        click(264, 390) +  // OK
        click(556, 450, 2000) +  // Begin the war
        click(266, 266, 2000) +  // Yes
        "after 20000 close\n";
    setenv("HOST_LOG", "orders:debug", 1);
    const Installation::Run run = inst.play("order", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("order queued: Go to, type 0"), std::string::npos) << run.output;
    EXPECT_GT(run.frames.size(), 3000u);
}


// The strategy game's first start on a new installation: before any screen mode, the wait
// dialog is presented on the desktop while the data files are summed; the sum and the
// first-run mark are in the run's registry file afterwards.
TEST(ProgramStart, TheStrategyGamesFirstStartShowsItsWaitDialogAndWritesTheSettings) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    ASSERT_EQ(readText(inst.root() / "registry.txt").find("FirstTime"), std::string::npos);
    const Installation::Run run = inst.play("first", "at 3000 close\n");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_GE(run.frames.size(), 2u);
    // The empty desktop, then the dialog over it.
    const auto dialog = std::find_if(run.frames.begin() + 1, run.frames.end(),
                                     [&](const std::vector<uint8_t>& f) { return f != run.frames.front(); });
    ASSERT_NE(dialog, run.frames.end()) << "the dialog was presented";
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(datakit::writeFile(fs::path(dir) / "first-run-dialog.png", *dialog));
    }
    const std::string registry = readText(inst.root() / "first" / "registry.txt");
    EXPECT_NE(registry.find("FirstTime"), std::string::npos) << registry;
    EXPECT_NE(registry.find("Checksum"), std::string::npos) << registry;
}
