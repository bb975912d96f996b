// Both programs started as a player starts them (the generated data set, the installer's
// settings, the program's own folder), on the headless backend's virtual clock and played from an
// input script: the same script gives the same frames, byte for byte, run after run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/chunk_file.h"
#include "host/files.h"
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
    /// On the virtual clock a run takes what the processor gives it: the longest, through every
    /// settings panel, needs over 200 s under the sanitizers on a busy machine.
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
                                "' ASAN_OPTIONS=detect_leaks=0 timeout 600 '" + exe + "' " + arguments + " > '" +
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

/// A new strategy game: the logo and the introduction skipped, the menu's New Game and the
/// setup's Start Game; the session then starts behind the city video.
std::string strategyNewGame() {
    return "at 2000 key Escape\n"
           "after 3000 key Escape\n"
           "after 3000 move 320 97\nafter 500 click left\n"
           "after 3000 move 127 450\nafter 500 click left\n";
}

/// A new football game of one manager: the introduction stopped, then the start menus' buttons
/// and the new game's questions, each press held as the game reads the button's state.
std::string footballNewGame() {
    std::string script = "frame 40 button left down\nafter 2000 button left up\nafter 0 move 560 400\n";
    for (int press = 0; press < 5; ++press)
        script += std::string(press ? "after 4000" : "after 2000") + " button left down\nafter 2000 button left up\n";
    return script;
}

/// The new game on to its first turn: the cup draw's screens and the first newspaper are left
/// with the right button.
std::string footballFirstTurn() {
    return footballNewGame() +
           "after 4000 button right down\nafter 2000 button right up\n"
           "after 4000 button right down\nafter 2000 button right up\n"
           "after 20000 move 300 300\nafter 1000 button right down\nafter 1000 button right up\n"
           "after 5000 button right down\nafter 1000 button right up\n";
}

/// The run's last frame, kept in HOST_SCREENSHOT_DIR when it is set.
void keepLastFrame(const Installation::Run& run, const std::string& name) {
    ASSERT_FALSE(run.frames.empty());
    const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    std::ofstream(fs::path(dir) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(run.frames.back().data()), static_cast<std::streamsize>(run.frames.back().size()));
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
// settings. There every panel is changed: "UEFA-Pokal" at half-time and a click on the "Tabelle"
// tab, a function, a value's slider, a mode, a television-report option, the music switch, the
// four sound tests on and off and a CD track until a click; "Speichern" with the preset name
// taken writes the settings file. The music switch goes back, "Laden" reads the file, the 3-D
// page chooses render mode 2, and the settings saved again hold the 3-D choice and the music
// switch as loaded.
TEST(ProgramStart, TheFootballSettingsScreensChangeEveryPanelAndReloadASettingsFile) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script =
        footballFirstTurn() + "after 10000 move 97 27\nafter 1000 button left down\nafter 3000 button left up\n";
    const int presses[][2] = {
        {193, 170}, {390, 356}, {271, 100},              // display: "UEFA-Pokal", "Tabelle" and a row
        {312, 418}, {105, 190},                          // "Optionen": a function
        {268, 356}, {497, 90},                           // "Werte": the autosave's slider
        {360, 356}, {105, 100}, {442, 356}, {105, 128},  // "Modus", "Fernsehbericht"
        {390, 418}, {105, 100},                          // "Sound": the music switch
        {494, 110}, {494, 134}, {494, 158}, {494, 182},  // the tests on
        {494, 110}, {494, 134}, {494, 158}, {494, 182},  // and off
        {494, 230}, {300, 300},                          // a CD track until a click
        {352, 454}, {300, 300},                          // "Speichern", the preset name
        {105, 100},                                      // the music switch back
        {260, 454},                                      // "Laden": the dialog
        {-1, -1}, {268, 438}, {190, 266},                // the list to its end, the file, "Laden"
        {40, 106}, {196, 457},                           // the 3-D page: render mode 2
        {24, 153}, {352, 454}, {300, 300},               // the settings again, "Speichern"
    };
    bool first = true;
    for (const auto& at : presses) {
        if (at[0] < 0) {  // the list's ball dragged down past the save folder's 21 game folders
            script += "after 3000 move 466 308\nafter 500 button left down\nafter 500 move 466 380\n"
                      "after 500 move 466 446\nafter 1000 button left up\n";
            continue;
        }
        script += "after " + std::string(first ? "8000" : "3000") + " move " + std::to_string(at[0]) + " " +
                  std::to_string(at[1]) + "\nafter 1000 button left down\nafter 1000 button left up\n";
        first = false;
    }
    script += "after 10000 close\nafter 1000 close\n";
    const fs::path file = inst.install() / "save" / "einstell.est";
    const Installation::Run run = inst.play("settings", script);
    EXPECT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(fs::exists(file)) << run.output;
    const std::vector<uint8_t> est = datakit::readFile(file);
    ASSERT_EQ(est.size(), 778u);
    EXPECT_EQ(est[12] & 0x7F, 1) << "the function switched on";
    EXPECT_EQ(est[54] & 0x7F, 1) << "the music switch as saved first, then loaded";
    const auto option = [&](int o) {
        const uint8_t* p = est.data() + 525 + 4 * o;
        return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    };
    EXPECT_EQ(option(0), 0);
    EXPECT_EQ(option(1), 0);
    EXPECT_EQ(option(2), 1) << "render mode 2 chosen on the 3-D page";
    for (int i = 577; i < 585; ++i) EXPECT_EQ(est[size_t(i)], 0);
}

// The turn screen's window bar as a player uses it: past the cup draw's screens and the first
// newspaper, the bar shown by the pointer at the bottom edge; its icon 8 hides the manager's
// windows, icon 15 saves the design under the preset name (the name field left with the right
// button), icon 8 shows them again, icon 14 loads the saved design through the file dialog, and
// icon 15 saves again: the second file holds the windows hidden only if the load took them.
TEST(ProgramStart, TheFootballTurnScreenSavesAndLoadsADesign) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    int row = 1;  // the file dialog lists the parent folder, the folders, then design.hpt
    for (const auto& e : fs::directory_iterator(inst.install() / "tmp"))
        if (e.is_directory()) ++row;
    std::string script = footballFirstTurn();
    const auto press = [](int x, int y, const char* button = "left") {
        return "after 2000 move " + std::to_string(x) + " " + std::to_string(y) + "\nafter 1000 button " +
               button + " down\nafter 1000 button " + button + " up\n";
    };
    // The bar slides in while the pointer is at the bottom edge and goes when it leaves.
    const auto icon = [&](int n) {
        return "after 3000 move 300 100\nafter 3000 move 300 478\n" + press(32 + 36 * n + 18, 446);
    };
    script += "after 10000 move 300 100\n" + icon(8) + icon(15) + press(300, 100, "right") + icon(8) + icon(14) +
              press(148 + 150, 240 + 64 + 10 * row + 4) + press(148 + 12 + 30, 240 + 20 + 8) + icon(15) +
              press(300, 100, "right");
    script += "after 5000 close\nafter 1000 close\n";
    const fs::path file = inst.install() / "tmp" / "design.hpt";
    const Installation::Run run = inst.play("design", script);
    EXPECT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(fs::exists(file)) << run.output;
    const std::vector<uint8_t> design = datakit::readFile(file);
    ASSERT_EQ(design.size(), 400u);
    EXPECT_EQ(design[16], 0) << "window 0 hidden, as loaded";
    EXPECT_EQ(design[20 + 16], 0) << "and window 1";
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

// The strategy game's management screens from a new game: the newspaper pages first, and the
// pointer resting on the begin-week button shows its hover box; the button asks whether the
// week begins, and Yes goes through the wait window to the city map. With HOST_SCREENSHOT_DIR
// set each run's last frame is kept there for looking at.
TEST(ProgramStart, TheStrategyGamesScreensOpenOnTheNewspaperAndShowHoverBoxes) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script =
        strategyNewGame() +
        "after 20000 move 320 240\n" + pointAt(556, 450) +  // rests on Begin the war
        "after 4000 close\n";
    setenv("HOST_LOG", "screens:debug,ui:debug", 1);
    const Installation::Run run = inst.play("hover", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("pages 11 11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("hover box: Begin the working week"), std::string::npos) << run.output;
    keepLastFrame(run, "program-screens-hover.png");

    // Pressed, the button asks whether the week begins; Yes plans the computer gangs' week in
    // the wait window and brings the city map.
    const std::string press = "after 1000 button left down\nafter 300 button left up\n";
    const std::string start = script.substr(0, script.rfind("after 4000 close"));
    const Installation::Run asked = inst.play("asked", start + press + "after 2000 close\n");
    ASSERT_EQ(asked.code, 0) << asked.output;
    keepLastFrame(asked, "program-week-question.png");
    setenv("HOST_LOG", "session:debug", 1);
    const Installation::Run week = inst.play("week", start + press + "after 2000 move 133 133\n" + press + "after 8000 close\n");
    unsetenv("HOST_LOG");
    ASSERT_EQ(week.code, 0) << week.output;
    EXPECT_NE(week.output.find("CreateGameWindow 22 "), std::string::npos) << "the wait window";
    keepLastFrame(week, "program-map-after-the-wait.png");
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
        strategyNewGame() +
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
// begins, and the lieutenant's crew leaves the headquarters for the corner. On the city map the
// player then draws a band over the view, takes the go-to tool (F4) once the band's labels are
// gone and clicks a street: a member of his caught by the band walks there. The crew walks on
// the city's own thread, so the band is drawn a few times and one of them must catch him.
TEST(ProgramStart, TheStrategyGamesOrderDialogSendsACrewOutAndTheMapSendsAMemberOn) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const auto click = [](int x, int y, int wait = 1000) {
        return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
    };
    std::string script =
        strategyNewGame() +
        "after 20000 move 320 240\n" +
        click(15, 72) +    // the lieutenants page
        click(298, 56) +   // his slot
        click(220, 409) +  // the order tab
        click(136, 364) +  // the second order group
        click(397, 283) +  // its "Go to"
        click(520, 60) +   // the overview map: a block, shown close up
        click(420, 90) +   // a corner there
        click(264, 390) +  // OK
        click(556, 450, 2000) +  // Begin the war
        click(266, 266, 2000);   // Yes
    const std::string band = pointAt(12, 42) + "after 500 button left down\nafter 300 move 400 400\nafter 500 button left up\n";
    for (int tries = 0; tries < 5; ++tries)
        script += band + "after 4500 key F4 down\nafter 300 key F4 up\n" + click(580, 110, 500);  // a street
    script += "after 8000 close\n";
    setenv("HOST_LOG", "orders:debug", 1);
    const Installation::Run run = inst.play("order", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("order queued: Go to, type 0"), std::string::npos) << run.output;
    EXPECT_GT(run.frames.size(), 3000u);
    // Every click with the tool gives the go-to; a band that caught nobody gives it to nobody.
    const std::regex mapOrder("map order: command 10, type 0, ([0-9]+) selected");
    int given = 0, sent = 0;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), mapOrder); it != std::sregex_iterator(); ++it) {
        ++given;
        if (std::stoi((*it)[1]) > 0) ++sent;
    }
    EXPECT_EQ(given, 5) << run.output;
    EXPECT_GT(sent, 0) << run.output;
}


// The order menu's "Bribe" opens the target picker on the right page; Page Down turns its page.
// The rows are filled on both pages and the last frame shows them (HOST_SCREENSHOT_DIR keeps it).
TEST(ProgramStart, TheStrategyGamesBribeOpensThePickerWithItsRowsShown) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const auto click = [](int x, int y, int wait = 1000) {
        return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
    };
    const std::string script = strategyNewGame() + "after 20000 move 320 240\n" +
                               click(15, 72) +    // the lieutenants page
                               click(298, 56) +   // his slot
                               click(220, 409) +  // the order tab
                               click(200, 364) +  // the third order group
                               click(395, 210) +  // its "Bribe"
                               "after 1000 key PageDown down\nafter 200 key PageDown up\n"
                               "after 2000 close\n";
    setenv("HOST_LOG", "orders:debug", 1);
    const Installation::Run run = inst.play("bribe", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::regex rows("picker rows: ([0-9]+) of ([0-9]+) from row ([0-9]+)");
    std::vector<std::array<int, 3>> refreshes;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), rows); it != std::sregex_iterator(); ++it)
        refreshes.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    ASSERT_FALSE(refreshes.empty()) << run.output;
    EXPECT_GT(refreshes.front()[0], 0) << "the first page shows names";
    EXPECT_EQ(refreshes.front()[2], 0);
    const auto& last = refreshes.back();
    EXPECT_GT(last[0], 0) << "the page turned to still shows names";
    if (refreshes.front()[1] > 11) {
        EXPECT_GT(last[2], 0) << "Page Down turned the page";
    }
    keepLastFrame(run, "program-bribe-picker.png");
}


namespace {

/// The strategy game's management screens: the options tab, "Save", an empty slot's line, the
/// name typed and taken, and the confirming arrow.
/// Already on the options page, the tab is not clicked; without the close the game plays on.
std::string saveIntoSlot(int slot, const std::string& name, bool openTab = true, bool close = true) {
    const auto click = [](int x, int y, int wait = 1000) {
        return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
    };
    return (openTab ? click(622, 250) : std::string()) + click(82, 70) + click(410, 62 + 26 * (slot - 1)) +
           "after 1500 text " + name + "\nafter 500 key Return down\nafter 200 key Return up\n" + click(572, 70) +
           (close ? "after 5000 close\n" : "after 5000 move 0 0\n");
}

/// The options page's "Load", the slot's line and the confirming arrow; Return answers the
/// question whether the game in play ends, and after the load the box that says how it went.
std::string loadFromSlot(int slot) {
    const auto click = [](int x, int y, int wait = 1000) {
        return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
    };
    return click(82, 94) + click(410, 62 + 26 * (slot - 1)) + click(572, 70) +
           "after 3000 key Return down\nafter 200 key Return up\n"
           "after 8000 key Return down\nafter 200 key Return up\n";
}

/// The chunks of a saved game by id, none when it does not load.
std::map<int, std::vector<uint8_t>> savedChunks(const fs::path& install, const char* file) {
    host::setInstallDir(install.string());
    CChunkFile f;
    std::string name = file;
    std::map<int, std::vector<uint8_t>> chunks;
    if (!f.Load(name.data(), 0)) return chunks;
    for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next) chunks[c->m_Id].assign(c->m_Data, c->m_Data + c->m_Size);
    return chunks;
}

}  // namespace

// A new game of the strategy game saved from its options page, the police chief and his reserve
// at the station and the FBI head and his agents at the headquarters meanwhile; then the program started again, that game loaded from the menu's
// "Load Game" and saved at once into another slot: the two files hold the same game. Only the
// week clock differs, which every session start sets from the host's clock.
TEST(ProgramStart, TheStrategyGamesSavedGameLoadsAndSavesAgainAsTheSameGame) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string newGame =
        "at 2000 key Escape\nafter 3000 key Escape\n"
        "after 3000 move 320 97\nafter 500 click left\n"    // New Game
        "after 3000 move 127 450\nafter 500 click left\n"   // Start Game
        "after 20000 move 320 240\n";
    setenv("HOST_LOG", "law:debug", 1);
    const Installation::Run first = inst.play("first", newGame + saveIntoSlot(1, "first"));
    unsetenv("HOST_LOG");
    ASSERT_EQ(first.code, 0) << first.output;
    const size_t chief = first.output.find("police chief ");
    ASSERT_NE(chief, std::string::npos) << first.output;
    const std::string line = first.output.substr(chief, first.output.find('\n', chief) - chief);
    EXPECT_NE(line.find(" at the station ("), std::string::npos) << line;
    EXPECT_NE(line.find(", 30 in reserve"), std::string::npos) << line << ": the generated police force";
    const size_t head = first.output.find("FBI head ");
    ASSERT_NE(head, std::string::npos) << first.output;
    const std::string fbi = first.output.substr(head, first.output.find('\n', head) - head);
    EXPECT_NE(fbi.find(" at the headquarters ("), std::string::npos) << fbi;
    EXPECT_NE(fbi.find(", 8 agents"), std::string::npos) << fbi << ": the generated FBI";

    const std::string loadGame =
        "at 2000 key Escape\nafter 3000 key Escape\n"
        "after 3000 move 320 177\nafter 500 click left\n"  // Load Game
        "after 3000 move 120 46\nafter 500 click left\n"   // the game saved above
        "after 1000 move 127 450\nafter 500 click left\n"  // Load Game
        "after 20000 move 320 240\n";
    const Installation::Run second = inst.play("second", loadGame + saveIntoSlot(2, "second"));
    ASSERT_EQ(second.code, 0) << second.output;

    auto a = savedChunks(inst.install(), "Saved Games\\first.01");
    auto b = savedChunks(inst.install(), "Saved Games\\second.02");
    ASSERT_FALSE(a.empty()) << "the new game was saved";
    ASSERT_FALSE(b.empty()) << "the loaded game was saved";
    // The world state's game clock and week start (offsets 26 to 33).
    for (auto* chunks : {&a, &b}) {
        std::vector<uint8_t>& world = (*chunks)[2];
        ASSERT_GE(world.size(), 34u);
        std::fill(world.begin() + 26, world.begin() + 34, uint8_t{0});
    }
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [id, bytes] : a) EXPECT_TRUE(bytes == b[id]) << "chunk " << id;
}

// A game saved from the options page and loaded there again: Return answers the box that says
// it loaded, the page takes clicks again, and the game saved into another slot is the same file.
// (The box was once unknown to the screen, and the page waited behind it for good.)
TEST(ProgramStart, TheStrategyGamesGameLoadedFromTheOptionsPageSavesAgainAsTheSameFile) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyNewGame() + "after 20000 move 320 240\n" + saveIntoSlot(1, "first", true, false) +
                               loadFromSlot(1) + saveIntoSlot(2, "second", false);
    setenv("HOST_LOG", "session:debug", 1);
    const Installation::Run run = inst.play("options-load", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("city::Load Saved Games\\first.01"), std::string::npos) << run.output;
    const std::vector<uint8_t> first = datakit::readFile(inst.install() / "Saved Games" / "first.01");
    const std::vector<uint8_t> second = datakit::readFile(inst.install() / "Saved Games" / "second.02");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty()) << "the page took the save after the load's box";
    EXPECT_TRUE(first == second);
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
