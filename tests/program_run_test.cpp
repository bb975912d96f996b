// Both programs started as a player starts them (the generated data set, the installer's
// settings, the program's own folder), on the headless backend's virtual clock and played from an
// input script: the same script gives the same frames, byte for byte, run after run.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/chunk_file.h"
#include "host/files.h"
#include "program_run.h"
#include "test_paths.h"

namespace {

/// The picker's row refreshes of a run's orders log: rows shown, entries, top row.
std::vector<std::array<int, 3>> pickerRefreshes(const std::string& output) {
    static const std::regex rows("picker rows: ([0-9]+) of ([0-9]+) from row ([0-9]+)");
    std::vector<std::array<int, 3>> r;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), rows); it != std::sregex_iterator(); ++it)
        r.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    return r;
}

/// A move of the strategy game's pointer to (x, y) on a screen of that size: from the far
/// corner first, as the pointer may be anywhere on the wider screens.
std::string pointAtOn(int width, int height, int x, int y, int wait = 1000) {
    return "after " + std::to_string(wait) + " move " + std::to_string(width / 2) + " " + std::to_string(height / 2) +
           "\n" + pointAt(x, y, 300);
}

/// A new strategy game with the setup's game options changed by `change` (script lines).
std::string strategyNewGameWithOptions(const std::string& change) {
    return "at 2000 key Escape\n"
           "after 3000 key Escape\n"
           "after 3000 move 320 97\nafter 500 click left\n"          // New Game
           "after 3000 move 320 350\nafter 500 click left\n" +       // Game Options
           change +
           "after 2000 move 127 450\nafter 500 click left\n"         // OK
           "after 3000 move 127 450\nafter 500 click left\n";        // Start Game
}

/// A new strategy game at a screen width of 800 or 1024, chosen on the setup's game options.
std::string strategyNewGameAt(int width) {
    return strategyNewGameWithOptions("after 3000 move " + std::string(width == 800 ? "160" : "228") +
                                      " 248\nafter 500 click left\n");
}

/// Icon n of the turn screen's window bar, which slides in while the pointer is at the bottom
/// edge and goes when it leaves.
std::string barIcon(int n) {
    return "after 3000 move 300 100\nafter 3000 move 300 478\n" + press(32 + 36 * n + 18, 446);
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
    script += "after 10000 move 300 100\n" + barIcon(8) + barIcon(15) + press(300, 100, "right") + barIcon(8) + barIcon(14) +
              press(148 + 150, 240 + 64 + 10 * row + 4) + press(148 + 12 + 30, 240 + 20 + 8) + barIcon(15) +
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

// Every player a foreigner: the first turn's kick-off is refused with its notice and the turn
// goes on, so that a design can still be saved from its window bar. With the default squads the
// same clicks end the turn at "Weiter", and nothing is saved.
TEST(ProgramStart, TheFootballKickOffIsRefusedWithFourForeignersInTheEleven) {
    // "Weiter", the notice clicked away, then the bar's save icon.
    std::string script = footballFirstTurn();
    script += "after 10000 move 300 100\n" + press(600, 440) + "after 3000 move 320 200\n" + press(320, 200) +
              barIcon(15) + press(300, 100, "right");
    script += "after 5000 close\nafter 1000 close\n";
    for (const bool foreign : {true, false}) {
        const Installation inst("qv57", DATAKIT_QV57_EXE, foreign ? "foreign_squads" : "");
        ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
        const Installation::Run run = inst.play("foreigners", script);
        keepLastFrame(run, foreign ? "football_foreigners.png" : "football_no_foreigners.png");
        EXPECT_EQ(fs::exists(inst.install() / "tmp" / "design.hpt"), foreign)
            << (foreign ? "the turn went on after the refused kick-off\n" : "the kick-off ended the turn\n") << run.output;
    }
}

/// A press at (x, y) after `wait` ms, held a second, as the turn screen's menus read it.
std::string pressAfter(int wait, int x, int y) {
    return "after " + std::to_string(wait) + " move " + std::to_string(x) + " " + std::to_string(y) +
           "\nafter 1000 button left down\nafter 1000 button left up\n";
}

/// A run of the football game of `managers` managers from its first turn on, with the debug
/// lines of `log`; the program is closed after the script.
Installation::Run playLogged(const Installation& inst, const char* name, const std::string& script, const char* log,
                             int managers = 1) {
    setenv("HOST_LOG", log, 1);
    Installation::Run run =
        inst.play(name, footballFirstTurn(managers) + script + "after 5000 close\nafter 1000 close\n");
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0) << run.output;
    return run;
}

/// The place of `line` in the run's log, failing when it is not there.
size_t logLine(const Installation::Run& run, const std::string& line, size_t from = 0) {
    const size_t at = run.output.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n" << run.output;
    return at;
}

// The first turn opens on the manager's newspaper; then the bar's "Setup" opens its menu on the
// training tab, and "Taktik" and "Aufstellung" show theirs. On the first day no pool matches are
// listed, so "TOTO" is not offered and its press leaves the training tab shown.
TEST(ProgramStart, TheFootballSetUpMenuShowsItsTabsAfterTheTurnStartsNewspaper) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 97, 457);
    for (const auto& at : {std::array{24, 329}, std::array{65, 419}, std::array{97, 457}})
        script += pressAfter(4000, at[0], at[1]);
    script += "after 4000 move 300 300\n" + press(300, 300, "right");
    const Installation::Run run =
        playLogged(inst, "setup", script, "turn:debug,setup:debug,newspaper:debug,frames:debug");
    const size_t paper = logLine(run, "[newspaper] paper of manager 0 shown");
    EXPECT_LT(logLine(run, "[turn] turn of manager 0 begins"), paper);
    const size_t menu = logLine(run, "[turn] menu 7 opened", paper);
    size_t at = menu;
    for (const int tab : {5, 6, 7}) {
        const std::string line = "[setup] tab " + std::to_string(tab) + " shown";
        at = logLine(run, line, at);
        keepFrame(run, frameAfterLog(run.output, line, at) + 30, "football_setup_tab" + std::to_string(tab) + ".png");
    }
    EXPECT_EQ(run.output.find("[setup] tab 4 shown"), std::string::npos) << "no pool on the first day";
    EXPECT_EQ(run.output.find("[setup] tab 5 shown", logLine(run, "[setup] tab 5 shown", menu) + 1), std::string::npos)
        << "the refused pool press rebuilt no tab";
}

// A game of two managers: the first manager's turn has no clock; in it the settings' "Werte"
// page sets the turn time (row 2, its slider's right end: nine marks a turn), "Weiter" ends the
// turn and the press conference is answered. The second manager's turn starts its clock from
// that setting; once the newspaper is closed nothing is pressed, and the clock ends the turn
// before the program is closed. The first manager's next turn opens on his newspaper again.
TEST(ProgramStart, TheFootballTurnEndsWhenItsClockRunsOutAndTheNextOpensOnTheNewspaper) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 97, 27);
    const int presses[][3] = {
        {8000, 312, 418}, {3000, 268, 356}, {3000, 503, 130},  // "Optionen", "Werte", row 2's right end
    };
    for (const auto& p : presses) script += pressAfter(p[0], p[1], p[2]);
    script += press(300, 300, "right") + "after 4000 move 300 300\n" + press(600, 440) + "after 8000 move 300 300\n" +
              press(430, 115);  // "Weiter", an answer
    for (int i = 0; i < 3; ++i) script += "after 4000 move 300 300\n" + press(300, 300, "right");
    // Long after the clock has run out: the second press conference answered, the next day's
    // first turn, whose newspaper is closed.
    script += "after 80000 move 300 300\n" + press(430, 115) + "after 6000 move 300 300\n" + press(430, 115);
    for (int i = 0; i < 3; ++i) script += "after 4000 move 300 300\n" + press(300, 300, "right");
    script += "after 15000 move 300 300\n";
    const Installation::Run run = playLogged(inst, "clock", script, "turn:debug,newspaper:debug,frames:debug", 2);
    const size_t first = logLine(run, "[turn] turn of manager 0 begins (club 4, clock 0)");
    const size_t kickOff = logLine(run, "[turn] turn of manager 0 ends (result 0, time up 0)", first);
    const size_t second = logLine(run, "[turn] turn of manager 1 begins (club 10, clock 9)", kickOff);
    logLine(run, "[newspaper] paper of manager 1 shown", second);
    const std::string end = "[turn] turn of manager 1 ends (result 0, time up 1)";
    const size_t timeUp = logLine(run, end, second);
    keepFrame(run, frameBeforeLog(run.output, timeUp), "football_turn_clock.png");
    EXPECT_EQ(run.output.find("[turn] menu", second), std::string::npos) << "nothing was opened in the timed turn";
    // The newspaper again at the next turn start, once at each.
    const size_t third = logLine(run, "[turn] turn of manager 0 begins (club 4, clock 9)", timeUp);
    logLine(run, "[newspaper] paper of manager 0 shown", third);
    for (size_t begin = run.output.find("begins"); begin != std::string::npos;) {
        const size_t next = run.output.find("begins", begin + 1);
        int papers = 0;
        for (size_t at = run.output.find("[newspaper] paper", begin); at < next;
             at = run.output.find("[newspaper] paper", at + 1))
            ++papers;
        EXPECT_EQ(papers, 1) << "one paper at the turn start at " << begin;
        begin = next;
    }
}

// The options' "Automatik" switches two cards on; the dates menu's "Trainingslager" shows the
// camp map, a home place opens the booking dialog and "Buchen" leads to the calendar in its camp
// mode, which the right button leaves without a booking. The same place booked again takes the
// first two free days in a row (10 and 11 July: the days around them are taken) and the notice
// is clicked away with its "OK".
TEST(ProgramStart, TheFootballAutomationCardsToggleAndTheCampDialogLeadsToTheCalendar) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 97, 27);
    const int presses[][3] = {
        {4000, 40, 376}, {4000, 150, 110}, {3000, 265, 110},  // "Automatik", cards 0 and 1
        {3000, 600, 442}, {4000, 65, 419}, {4000, 65, 419},   // back, "Termine", "Trainingslager"
        {4000, 326, 118}, {4000, 276, 334},                   // the first home place, "Buchen"
    };
    for (const auto& p : presses) script += pressAfter(p[0], p[1], p[2]);
    script += "after 4000 move 300 420\n" + press(300, 420, "right");
    const int booking[][3] = {
        {4000, 326, 118}, {4000, 276, 334},                   // the place again, "Buchen"
        {8000, 167, 117}, {3000, 182, 117}, {4000, 312, 228},  // 10 and 11 July, the notice's "OK"
    };
    for (const auto& p : booking) script += pressAfter(p[0], p[1], p[2]);
    script += "after 6000 move 300 420\n";
    const Installation::Run run = playLogged(inst, "camp", script, "turn:debug,options:debug,camps:debug,frames:debug");
    const size_t first = logLine(run, "[options] automation card 0 set to 1");
    logLine(run, "[options] automation card 1 set to 1", first);
    keepFrame(run, frameAfterLog(run.output, "automation card 1", first) + 20, "football_automation.png");
    const size_t dates = logLine(run, "[turn] menu 6 opened", first);
    const size_t dialog = logLine(run, "[camps] booking dialog for camp 0", dates);
    keepFrame(run, frameAfterLog(run.output, "[camps] booking dialog", dates) + 20, "football_camp_dialog.png");
    const size_t left = logLine(run, "[camps] calendar left with days -1--1", dialog);
    keepFrame(run, frameBeforeLog(run.output, left), "football_camp_calendar.png");
    const size_t again = logLine(run, "[camps] booking dialog for camp 0", left);
    EXPECT_GT(run.output.find("booked for days"), again) << "nothing booked on leaving";
    const size_t chosen = logLine(run, "[camps] camp days 6-7 chosen", again);
    // The notice stands until its "OK" is pressed; the calendar then goes.
    const size_t booked = logLine(run, "[camps] calendar left with days 6-7", chosen);
    keepFrame(run, frameAfterLog(run.output, "[camps] camp days 6-7 chosen", again) + 20, "football_camp_booked_notice.png");
    keepFrame(run, frameBeforeLog(run.output, booked), "football_camp_days_chosen.png");
    logLine(run, "[camps] camp 0 booked for days 6-7", booked);
    keepLastFrame(run, "football_camp_map_booked.png");
}

// The dates menu's "Verlegen" shows the calendar in its moving mode: a press on the day of the
// club's second league match (1 August) picks it, and a press on a free day (5 October, free
// with the days around it) moves the match there; the calendar shows the arrow between them
// while the pointer rests on the new day.
TEST(ProgramStart, TheFootballDatesMenuMovesALeagueMatch) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 65, 419);
    for (const auto& p : {std::array{4000, 40, 376}, std::array{8000, 293, 102}, std::array{4000, 440, 117}})
        script += pressAfter(p[0], p[1], p[2]);
    script += "after 6000 move 300 420\n";
    const Installation::Run run = playLogged(inst, "move", script, "turn:debug,calendar:debug,frames:debug");
    const size_t picked = logLine(run, "[calendar] match of day 28 picked to move", logLine(run, "[turn] menu 6 opened"));
    const size_t moved = logLine(run, "[calendar] match of matchday 1 moved from day 28 towards day 93", picked);
    keepFrame(run, frameBeforeLog(run.output, moved), "football_match_move_arrow.png");
    keepLastFrame(run, "football_match_moved.png");
}

// The camp card of "Automatik" switched on (its question off), the turns ended with "Weiter" and
// the day's screens gone through as each one comes up (the program's debug lines say when): the
// interview answered, the next turn's newspaper put away, on the first league's first match day
// the line-ups, the set pieces' taker windows, the half-time menu, the tables at full time, the TV
// report's pages. The assistant books a camp with the club's money at the start of August, before
// the turn that follows: five days wanted, so the first free run of at least three (4-6 October),
// at a home place from the fourth on.
TEST(ProgramStart, TheFootballAssistantBooksACampAtTheNextMonthsStart) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 97, 27);
    // "Automatik", the camp card above its question field, back, "Weiter".
    for (const auto& p : {std::array{4000, 40, 376}, std::array{4000, 487, 290}, std::array{3000, 600, 442},
                          std::array{4000, 600, 440}})
        script += pressAfter(p[0], p[1], p[2]);
    // A press once a log line says its screen waits.
    const auto pressWhen = [](const std::string& line, int x, int y) {
        return "seen \"" + line + "\" move " + std::to_string(x) + " " + std::to_string(y) +
               "\nafter 1000 button left down\nafter 1000 button left up\n";
    };
    // The interview's first answer; the newspaper put away with the right button, "Weiter".
    script += pressWhen("[interview] question", 435, 110);
    script += "seen \"[newspaper] paper of manager 0 shown\" move 300 420\nafter 2000 button right down\n"
              "after 1000 button right up\n" + pressAfter(3000, 600, 440);
    // The match day: the line-ups, the half-time menu's "Zweite Halbzeit", the tables' "Weiter".
    // The set pieces' taker windows, one in the first half and two in the second, left to the
    // computer with the right button.
    const std::string taker =
        "seen \"[match] taker window of club 4 opened\" move 320 300\n" + rightPress(300);
    script += pressWhen("[match] line-ups of clubs", 320, 470) + taker +
              pressWhen("[match] match-day menu opened in mode 1", 600, 440) + taker + taker;
    for (int i = 0; i < 2; ++i) script += pressWhen("[match] table of league", 600, 440);
    // The TV report: the button held through each match ticker (which then runs fast) and let go
    // once a page waits, then pressed again for the next; nine tickers, the eleven of the day and
    // the summary.
    script += "seen \"[match] TV report's match ticker of\" button left down\n";
    for (int i = 0; i < 11; ++i) script += "seen \"[match] TV report waits\" button left up\nafter 300 button left down\n";
    // The first league's table follows the summary at once and goes with the button's release
    // (the other leagues' tables are switched off).
    script += "after 300 button left up\n";
    // A cup day's interview: its first answer.
    script += pressWhen("[interview] question", 435, 110);
    // The month begins, the camp is booked, the next turn begins while the press is still down
    // (a line waited for then would never come): the run ends on the turn screen, whose quit
    // questions take the first close request; the second ends the program. Tens of thousands of
    // frames are presented on the way (the tickers, the turn screen's crest): none is kept.
    script += "after 10000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "turn:debug,options:debug,camps:debug,interview:debug,newspaper:debug,match:debug,input:debug", 1);
    const Installation::Run run = inst.play("assistant", footballFirstTurn() + script, {}, false, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0) << run.output;
    const size_t card = logLine(run, "[options] automation card 11 set to 1");
    const size_t first = logLine(run, "[turn] turn of manager 0 ends", card);
    const size_t ends = logLine(run, "[turn] turn of manager 0 ends", first + 1);
    EXPECT_EQ(run.output.find("[camps] assistant booked", card), run.output.find("[camps] assistant booked", ends))
        << "no booking at a turn of July";
    const size_t booked = logLine(run, "[camps] assistant booked camp ", ends);
    std::smatch camp;
    const std::string line = run.output.substr(booked, run.output.find('\n', booked) - booked);
    ASSERT_TRUE(std::regex_search(line, camp, std::regex(R"(camp (\d+) for days 92-94)"))) << line;
    EXPECT_GE(std::stoi(camp[1]), 3) << "a home place from the fourth on";
    logLine(run, "[turn] turn of manager 0 begins", booked);
    EXPECT_EQ(run.output.find("[turn] turn of manager 0 begins", ends), run.output.find("[turn] turn of manager 0 begins", booked))
        << "booked before the next turn began";
}

// The options' "Vereins-wechsel" shows the interested clubs with the chosen one's information; its
// crest button asks the three questions, each answered yes with a left click, and the manager
// goes to the chosen club (here club 57, FC Ahlhausen), whose turn screen comes after the video.
TEST(ProgramStart, TheFootballClubChangeTakesTheManagerToTheChosenClub) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = "after 10000 move 300 100\n" + pressAfter(3000, 97, 27);
    // The category, the crest button, the three questions.
    for (const auto& p : {std::array{4000, 97, 457}, std::array{6000, 320, 448}, std::array{4000, 320, 240},
                          std::array{4000, 320, 240}, std::array{4000, 320, 240}})
        script += pressAfter(p[0], p[1], p[2]);
    script += "after 30000 move 300 420\n";
    const Installation::Run run = playLogged(inst, "club", script, "turn:debug,club:debug,frames:debug");
    const size_t turn = logLine(run, "[turn] turn of manager 0 begins (club 4,");
    const size_t changed = logLine(run, "[club] manager 0 changed from club 4 to club 57", turn);
    keepFrame(run, frameBeforeLog(run.output, changed) - 100, "football_club_change_question.png");
    EXPECT_EQ(run.output.find("[club]", changed + 1), std::string::npos) << "one change";
    keepLastFrame(run, "football_club_changed.png");
}

/// The football game from a saved game: the introduction stopped, the start menu's "Laden", the
/// row of the slot in the load list and the notice of the load; the turn it was saved in
/// begins. With the debug lines of `log`; the program is closed after the script.
Installation::Run playSaved(const Installation& inst, const char* name, int slot, const std::string& script,
                            const std::string& log) {
    // A row of the list loads while the button is down; a bar button acts when it is let go.
    const std::string load = "frame 40 button left down\nafter 2000 button left up\n" + pressAfter(2000, 70, 400) +
                             "after 5000 move 320 " + std::to_string(109 + 60 * slot) +
                             "\nafter 1000 button left down\nseen \"[save] slot " + std::to_string(slot) +
                             " loaded\" button left up\n" + pressAfter(2000, 320, 300) +
                             "seen \"[turn] turn of manager 0 begins\" move 300 100\n";
    setenv("HOST_LOG", (log + ",save:debug,turn:debug,frames:debug").c_str(), 1);
    Installation::Run run = inst.play(name, load + script + "after 3000 close\nafter 1000 close\n", {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0) << run.output;
    return run;
}

// Two games saved in a running season, each loaded from the start menu and played on from its
// turn. The first was saved at its first turn with a contested transfer on the market (a bid of
// the manager's club and one of a computer club, decided at the week's end): "Weiter" ends the
// turn, and at the week's end the auction is shown; key 1 raises the manager's bid, and once the
// ball has come to rest the player goes to the leading bidder, the manager's club. The second
// was saved at the turn of the first league match day: the set-up menu offers "TOTO", its tab
// shows the day's matches, and a press in row 3's draw column adds the draw to its tip (home win
// by default) and sets the empty stake to 20.000 DM.
TEST(ProgramStart, TheFootballSavedGamesReachTheAuctionOfAContestedTransferAndThePoolTab) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    {
        const std::string script = "after 3000 move 600 440\n" + press(600, 440) +
                                   "seen \"[transfer] auction of player\" key 1 down\nafter 300 key 1 up\n"
                                   "seen \"[transfer] auction ended\" move 600 440\nafter 500 button left down\nafter 300 button left up\n" +
                                   pressAfter(2000, 320, 240) + "after 3000 move 320 240\n";
        const Installation::Run run = playSaved(inst, "auction", 0, script, "transfer:debug");
        const auto lineAt = [&](size_t at) {
            return at < run.output.size() ? run.output.substr(at, run.output.find('\n', at) - at) : std::string();
        };
        std::smatch club, auction;
        const std::string turn =
            lineAt(logLine(run, "[turn] turn of manager 0 begins", logLine(run, "[save] slot 0 loaded (day 0)")));
        ASSERT_TRUE(std::regex_search(turn, club, std::regex(R"(\(club (\d+),)"))) << turn;
        const size_t shown = logLine(run, "[transfer] auction of player", logLine(run, "[turn] turn of manager 0 ends"));
        const std::string line = lineAt(shown);
        ASSERT_TRUE(std::regex_search(line, auction, std::regex(R"(player (\d+) shown with 2 bids, bid 0 leading)")))
            << line;
        const size_t raised = logLine(run, "[transfer] bid 0 raised to", shown);
        const size_t ended = logLine(run, "[transfer] auction ended with bid 0 leading", raised);
        keepFrame(run, frameBeforeLog(run.output, raised) + 300, "football_auction.png");
        keepFrame(run, frameAfterLog(run.output, "[transfer] auction ended", ended) + 2, "football_auction_ended.png");
        const size_t moved = logLine(run, "[transfer] player " + auction[1].str() + " moved from club ", ended);
        EXPECT_NE(lineAt(moved).find(" to club " + club[1].str() + " for "), std::string::npos)
            << "to the manager's club\n" << lineAt(moved);
        std::error_code ec;
        fs::remove_all(inst.root() / "auction" / "frames", ec);
    }
    const std::string script = pressAfter(3000, 97, 457) + "seen \"[turn] menu 7 opened\" move 300 300\n" +
                               pressAfter(3000, 24, 329) + "seen \"[setup] tab 4 shown\" move 320 140\n" +
                               "after 3000 move 320 140\nafter 1000 button left down\nseen \"[setup] pool tip\" button left up\n" +
                               press(300, 300, "right");
    const Installation::Run run = playSaved(inst, "pool", 1, script, "setup:debug");
    const size_t turn = logLine(run, "[turn] turn of manager 0 begins", logLine(run, "[save] slot 1 loaded (day 21)"));
    const size_t tab = logLine(run, "[setup] tab 4 shown", logLine(run, "[turn] menu 7 opened", turn));
    keepFrame(run, frameAfterLog(run.output, "[setup] tab 4 shown", tab) + 30, "football_setup_tab4.png");
    const size_t tip = logLine(run, "[setup] pool tip of match 3 set to 3, stake 20000 DM", tab);
    keepFrame(run, frameAfterLog(run.output, "[setup] pool tip", tip) + 5, "football_pool_tip.png");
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
        screensUp() + pointAt(556, 450) +  // rests on Begin the war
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

// The week begins the same on the wider screens: the setup's game options choose the width, the
// pages are centred on it, the question comes up in its middle, and Yes saves, plans the
// computer gangs' week in the wait window (which names them) and brings the city map.
TEST(ProgramStart, TheStrategyGamesWeekBeginsOnTheWiderScreens) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string press = "after 1000 button left down\nafter 300 button left up\n";
    const struct {
        int width, height;
        int beginX, beginY, yesX, yesY;
    } screens[] = {{800, 600, 697, 561, 345, 326}, {1024, 768, 809, 645, 457, 410}};
    for (const auto& w : screens) {
        const std::string size = std::to_string(w.width);
        SCOPED_TRACE(size);
        const std::string script = strategyNewGameAt(w.width) + screensUp() +
                                   pointAtOn(w.width, w.height, w.beginX, w.beginY) + press +
                                   pointAtOn(w.width, w.height, w.yesX, w.yesY, 2000) + press + "after 8000 close\n";
        setenv("HOST_LOG", "session:debug,screens:debug,frames:debug", 1);
        const Installation::Run run = inst.play("week" + size, script);
        unsetenv("HOST_LOG");
        ASSERT_EQ(run.code, 0) << run.output;
        const std::string screen = "CreateGameWindow 13 0 0 " + size + " " + std::to_string(w.height) + " -1";
        ASSERT_NE(run.output.find(screen), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("pages 11 11"), std::string::npos);
        // The question, then the saving box over it, then the wait window's ten steps.
        const size_t saving = run.output.find("CreateGameWindow 14 ", run.output.find("CreateGameWindow 14 ") + 1);
        ASSERT_NE(saving, std::string::npos) << "Yes saved the game";
        keepFrame(run, frameBeforeLog(run.output, saving), "program-week-question-" + size + ".png");
        EXPECT_NE(run.output.find("CreateGameWindow 22 "), std::string::npos) << "the wait window";
        ASSERT_NE(run.output.find("wait step 9"), std::string::npos);
        keepFrame(run, frameAfterLog(run.output, "wait step 4"), "program-wait-window-" + size + ".png");
        keepLastFrame(run, "program-map-after-the-wait-" + size + ".png");
    }
}

// A member of the skill list carried by his portrait at each width: the lieutenants page, its
// Members button, and a press on the first row's portrait held while the pointer moves onto the
// left page; the portrait goes along under the pointer (the last frame, taken with the button
// still down).
TEST(ProgramStart, TheStrategyGamesSkillListMemberIsCarriedByHisPortrait) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string press = "after 1000 button left down\nafter 300 button left up\n";
    const struct {
        int width, height;
        int tabX, tabY, membersX, membersY, portraitX, portraitY;
    } screens[] = {{640, 480, 15, 72, 80, 431, 376, 108},
                   {800, 600, 19, 90, 100, 539, 470, 135},
                   {1024, 768, 131, 174, 212, 623, 582, 219}};
    for (const auto& w : screens) {
        const std::string size = std::to_string(w.width);
        SCOPED_TRACE(size);
        // Held down, the pointer goes left and down onto the left page in three steps.
        std::string carry = "after 1000 button left down\n";
        for (int step = 1; step <= 3; ++step)
            carry += "after 300 move " + std::to_string(w.portraitX / 2 - step * w.width / 16) + " " +
                     std::to_string(w.portraitY / 2 + step * w.height / 20) + "\n";
        const std::string script = (w.width == 640 ? strategyNewGame() : strategyNewGameAt(w.width)) +
                                   screensUp() +
                                   pointAtOn(w.width, w.height, w.tabX, w.tabY) + press +          // the lieutenants page
                                   pointAtOn(w.width, w.height, w.membersX, w.membersY) + press +  // Members
                                   pointAtOn(w.width, w.height, w.portraitX, w.portraitY) + carry +
                                   "after 1000 close\n";
        setenv("HOST_LOG", "screens:debug", 1);
        const Installation::Run run = inst.play("carry" + size, script);
        unsetenv("HOST_LOG");
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("pages 3 5"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("portrait carried: item 1"), std::string::npos) << run.output;
        keepLastFrame(run, "program-portrait-carried-" + size + ".png");
    }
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
        screensUp() + pointAt(556, 450) + press +  // Begin the war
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
// order tab, the second order group and its "Go to", "Home" and a click on the headquarters'
// block of the right page's overview map (which zooms into the small map) and one on a street
// corner there, OK; then the working week begins, and the lieutenant's crew leaves the
// headquarters for the corner, staying in the city view's sight. On the city map the
// player then draws a band over the view, takes the go-to tool (F4) once the band's labels are
// gone and clicks a street: a member of his caught by the band walks there. The crew walks on
// the city's own thread, so the band is drawn a few times and one of them must catch him.
TEST(ProgramStart, TheStrategyGamesOrderDialogSendsACrewOutAndTheMapSendsAMemberOn) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script =
        strategyNewGame() +
        screensUp() +
        clickAt(15, 72) +    // the lieutenants page
        clickAt(298, 56) +   // his slot
        clickAt(220, 409) +  // the order tab
        clickAt(136, 364) +  // the second order group
        clickAt(397, 185) +  // its "Go to"
        clickAt(580, 246) +  // "Home": the overview map about the headquarters
        clickAt(464, 126) +  // its middle block, shown close up
        clickAt(420, 90) +   // a corner there
        clickAt(264, 306) +  // OK
        clickAt(556, 450, 2000) +  // Begin the war
        clickAt(266, 266, 2000);   // Yes
    const std::string band = pointAt(12, 42) + "after 500 button left down\nafter 300 move 400 400\nafter 500 button left up\n";
    for (int tries = 0; tries < 5; ++tries)
        script += band + "after 4500 key F4 down\nafter 300 key F4 up\n" + clickAt(580, 110, 500);  // a street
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


// On the city map a band catches a member of the player's gang, walking out with his crew on
// the order the order dialog gave them (with its report option on), and the go-to tool (F4)
// sends him to a street. The hood orders window (the strip's orders icon) lists him and,
// switched to its orders view, the status of his order; the order messages' panel (F8) opens
// over the map and shows what the crew reports. The walkers move on the city's own thread, so
// the band is drawn a few times and the frames differ from run to run: the windows' rows are
// checked in the log, the last frame kept (HOST_SCREENSHOT_DIR).
TEST(ProgramStart, TheStrategyGamesMapOrderShowsInTheHoodOrdersAndMessageWindows) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = strategyNewGame() + screensUp() +
                         clickAt(15, 72) + clickAt(298, 56) + clickAt(220, 409) + clickAt(136, 364) + clickAt(397, 185) +
                         clickAt(580, 246) + clickAt(464, 126) + clickAt(420, 90) + clickAt(138, 330) + clickAt(264, 306) +  // "Go to", reported, OK
                         clickAt(556, 450, 2000) +  // Begin the war
                         clickAt(266, 266, 2000);   // Yes
    const std::string band = pointAt(12, 42) + "after 500 button left down\nafter 300 move 400 400\nafter 500 button left up\n";
    for (int tries = 0; tries < 5; ++tries) script += band + keyPress("F4", 4500) + clickAt(580, 110, 500);  // a street
    script += clickAt(160, 29, 2000) +   // the hood orders window
              clickAt(555, 121, 2000) +  // its orders view
              keyPress("F8", 2000) +        // the order messages
              "after 180000 close\n";
    setenv("HOST_LOG", "orders:debug,session:debug", 1);
    const Installation::Run run = inst.play("walk", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::regex mapOrder("map order: command 10, type 0, ([0-9]+) selected");
    int sent = 0;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), mapOrder); it != std::sregex_iterator(); ++it)
        if (std::stoi((*it)[1]) > 0) ++sent;
    EXPECT_GT(sent, 0) << run.output;
    // The names view first, then the orders view: one status line (tab-led) per order.
    const size_t names = run.output.find("orders window: names view, ");
    const size_t orders = run.output.find("orders window: orders view, ");
    ASSERT_NE(names, std::string::npos) << run.output;
    ASSERT_NE(orders, std::string::npos) << run.output;
    EXPECT_LT(names, orders);
    const std::regex row("orders window row: \t(.+)");
    std::vector<std::string> statuses;
    for (auto it = std::sregex_iterator(run.output.begin() + static_cast<std::ptrdiff_t>(orders), run.output.end(), row);
         it != std::sregex_iterator(); ++it)
        statuses.push_back((*it)[1]);
    ASSERT_FALSE(statuses.empty()) << run.output;
    for (const std::string& s : statuses) EXPECT_NE(s, "No current orders.") << run.output;
    EXPECT_NE(run.output.find("CreateGameWindow 21 "), std::string::npos) << "the message window";
    // The crew's reported order tells of its progress there.
    const std::regex message("message window: [0-9]+ of [0-9]+: Message: (I'm about to start the .+ order\\.|"
                             "I've completed the .+ order\\.|I'm waiting to do the .+ order\\.|.+ order failed\\.)");
    EXPECT_TRUE(std::regex_search(run.output, message)) << run.output;
    keepLastFrame(run, "program-map-orders.png");
}


// The order menu's "Bribe" opens the target picker on the right page; Page Down turns its page.
// The rows are filled on both pages and the last frame shows them (HOST_SCREENSHOT_DIR keeps it).
TEST(ProgramStart, TheStrategyGamesBribeOpensThePickerWithItsRowsShown) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyOrderTab() +
                               clickAt(200, 364) +  // the third order group
                               clickAt(395, 112) +  // its "Bribe"
                               "after 1000 key PageDown down\nafter 200 key PageDown up\n"
                               "after 2000 close\n";
    setenv("HOST_LOG", "orders:debug", 1);
    const Installation::Run run = inst.play("bribe", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<std::array<int, 3>> refreshes = pickerRefreshes(run.output);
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

// The picker as the player works it, beside the map on the right page. Bribe: the runners'
// category, a name typed into the field (the rows turn to it), a row clicked (the card names the
// person). Buy premises: the premises rows, one clicked (its building lit and the map centred on
// it), a click on the overview map (the small map of that block) and one on the lit building,
// OK: the order is queued and the team's queue dumped. Recruit: a territory picked on the map.
// The accountant's page opens the picker too.
TEST(ProgramStart, TheStrategyGamesPickerSearchesAndPicksAndTheMapTakesThePick) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string orders = strategyOrderTab();
    setenv("HOST_LOG", "orders:debug", 1);
    // The accountant's page opens the picker on the city's persons from its "Targets" tab.
    Installation::Run accountant;
    std::thread first([&] {
        accountant = inst.play("accountant", strategyNewGame() + screensUp() + clickAt(15, 130) +
                                                 clickAt(232, 228) + "after 2000 close\n");
    });
    const Installation::Run search = inst.play("search", orders +
                                                             clickAt(200, 364) +  // the third order group
                                                             clickAt(395, 112) +  // its "Bribe"
                                                             clickAt(540, 374) +  // the runners
                                                             "after 1500 text Lind\n" +
                                                             clickAt(380, 311) +  // the fourth row
                                                             "after 2000 close\n");
    Installation::Run premises;
    std::thread other([&] {
        premises = inst.play("premises", orders +
                                             clickAt(72, 364) +   // the first order group
                                             clickAt(395, 113) +  // its "Buy premises"
                                             clickAt(380, 269) +  // the first row
                                             clickAt(480, 140) +  // its block on the overview map
                                             clickAt(484, 126) +  // the lit building there
                                             clickAt(264, 306) +  // OK
                                             "after 2000 close\n");
    });
    // Recruit: the lawyer's button and back to hoods, a territory on the map, two more people,
    // OK: the team's week gauge fills.
    const Installation::Run recruit = inst.play("recruit", orders +
                                                               clickAt(136, 364) +  // the second order group
                                                               clickAt(395, 167) +  // its "Recruit"
                                                               clickAt(435, 208) +  // a lawyer
                                                               clickAt(497, 208) +  // a hood after all
                                                               clickAt(505, 95) +   // a territory with hoods
                                                               clickAt(100, 305) + clickAt(100, 305) +  // people
                                                               clickAt(264, 306) +  // OK
                                                               "after 2000 close\n");
    other.join();
    first.join();
    unsetenv("HOST_LOG");
    ASSERT_EQ(accountant.code, 0) << accountant.output;
    const auto offered = pickerRefreshes(accountant.output);
    ASSERT_FALSE(offered.empty()) << accountant.output;
    EXPECT_GT(offered.front()[0], 0) << "the officials";
    keepLastFrame(accountant, "program-accountant-picker.png");

    ASSERT_EQ(search.code, 0) << search.output;
    const size_t typed = search.output.find("picker search: \"Lind\" found");
    ASSERT_NE(typed, std::string::npos) << search.output;
    const auto after = pickerRefreshes(search.output.substr(typed));
    ASSERT_FALSE(after.empty()) << "the rows follow the search";
    const auto& shown = after.front();
    EXPECT_GT(shown[0], 0);
    EXPECT_EQ(shown[2], std::max(0, shown[1] - 11)) << "the Lindqvists are the last names: the last page";
    EXPECT_NE(search.output.find("picker search: \"L\" found"), std::string::npos) << "the search follows the typing";
    keepLastFrame(search, "program-picker-search-and-pick.png");

    ASSERT_EQ(premises.code, 0) << premises.output;
    const auto listed = pickerRefreshes(premises.output);
    ASSERT_FALSE(listed.empty()) << premises.output;
    EXPECT_EQ(listed.front()[0], 11) << "a full page of premises";
    EXPECT_NE(premises.output.find("order queued: Buy premises, type 6"), std::string::npos) << premises.output;
    EXPECT_NE(premises.output.find("queued order 0: Buy premises (type 6), at "), std::string::npos) << premises.output;
    keepLastFrame(premises, "program-picker-premises-order.png");

    ASSERT_EQ(recruit.code, 0) << recruit.output;
    EXPECT_NE(recruit.output.find("order queued: Recruit, type 15"), std::string::npos) << recruit.output;
    const std::regex area("queued order 0: Recruit \\(type 15\\), at -1 -1, ([0-9]+) area cells");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(recruit.output, m, area)) << recruit.output;
    EXPECT_GT(std::stoi(m[1]), 0) << "no person: the territory travels";
    keepLastFrame(recruit, "program-recruit-order.png");
}



// A new game's first working week run out at the clock's top speed (the "]" key, again after
// each message that drops the clock to normal speed): the city's people post into the message
// logs, F8 shows the player's log in its panel at the screen's right, and the week's end
// empties all four logs and shows the week-ended notice over the map. Return closes it and the
// planning phase opens on the new week's newspaper; the reports page then shows the two
// recorded weeks, and the lieutenants page last week's events (none for a gang without orders).
// The frames seen before each step are kept for looking at.
TEST(ProgramStart, TheStrategyGamesFirstWeekEndsWithItsNoticeAndTheNextPlanningOpensOnTheNewspaper) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyNewGame() + screensUp());
    const int begin = script.add(clickAt(556, 450));  // Begin the working week
    script.add(clickAt(266, 266, 2000));               // Yes
    script.add("after 6000 key F8 down\nafter 300 key F8 up\n");
    const int faster = runWeekOut(script);
    const int enter = script.add("after 2000 key Return down\nafter 300 key Return up\n");
    const int reports = script.add(clickAt(622, 127, 3000));
    const int lieutenants = script.add(clickAt(15, 72, 3000));
    script.add(clickAt(232, 228, 2000));  // last week's events
    const int end = script.add("after 3000 close\n");
    setenv("HOST_LOG", "session:debug,weekly:debug,screens:debug,input:debug", 1);
    const Installation::Run run = inst.play("week", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string& out = run.output;

    const size_t map = out.find("ResumeMapLayer");
    ASSERT_NE(map, std::string::npos) << out;
    EXPECT_NE(findFrom(out, "CreateGameWindow 21 340 70 240 115 ", map), std::string::npos) << "the log's panel";
    const size_t ended = findFrom(out, "city::EndOfWeek 1", map);
    ASSERT_NE(ended, std::string::npos) << out;
    const std::regex posted("\\[weekly\\] log [0-3]: message [0-9]+ of kind [0-9]+ in category [0-3]");
    EXPECT_TRUE(std::regex_search(out.substr(map, ended - map), posted)) << "posts while the week ran";
    for (int gang = 0; gang < 4; ++gang)
        EXPECT_NE(findFrom(out, "log " + std::to_string(gang) + " emptied", ended), std::string::npos) << gang;
    const size_t notice = findFrom(out, "CreateGameWindow 18 ", ended);
    ASSERT_NE(notice, std::string::npos) << "the week-ended notice";
    const size_t closed = findFrom(out, "line " + std::to_string(enter) + " played", notice);
    ASSERT_NE(closed, std::string::npos) << "the notice was up before Return";
    const size_t planning = findFrom(out, "EnterInterfaceLayer", closed);
    ASSERT_NE(planning, std::string::npos) << out.substr(notice);
    const size_t paper = findFrom(out, "pages 11 11", planning);
    EXPECT_NE(paper, std::string::npos) << "the newspaper first";
    EXPECT_NE(findFrom(out, "pages 3 2", paper), std::string::npos) << "the lieutenants page";
    EXPECT_NE(findFrom(out, "last week's events: none", paper), std::string::npos) << "a gang without orders";

    keepFrame(run, frameBefore(run, begin), "week-first-newspaper.png");
    keepFrame(run, frameBefore(run, faster), "week-log-panel.png");
    keepFrame(run, frameBefore(run, enter), "week-ended-notice.png");
    keepFrame(run, frameBefore(run, reports), "week-second-newspaper.png");
    keepFrame(run, frameBefore(run, lieutenants), "week-reports.png");
    keepFrame(run, frameBefore(run, end), "week-last-weeks-events.png");
}

// The same first week with an order carried out in it: the first lieutenant's crew sent, with
// the order's report option on, to a corner by the headquarters, then the week run out at top
// speed. The crew's reports post into the player's log, whose category button on the strip
// flashes while the post is new (compared in the frames); after the week's end the newspaper is
// composed and the lieutenants page's last week's events tell of the order and its outcome.
// The frames of each step are kept for looking at.
TEST(ProgramStart, TheStrategyGamesReportedOrderPostsIntoThePlayersLogAndTheWeeksReport) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyNewGame() + screensUp() + clickAt(15, 72) + clickAt(298, 56) +
               clickAt(220, 409) + clickAt(136, 364) + clickAt(397, 185) + clickAt(580, 246) + clickAt(464, 126) +
               clickAt(420, 90) + clickAt(138, 330) + clickAt(264, 306));  // "Go to", reported, OK
    script.add(clickAt(556, 450, 2000));  // Begin the war
    script.add(clickAt(266, 266, 2000));  // Yes
    script.add(keyPress("F8", 6000));
    runWeekOut(script);
    const int enter = script.add("after 2000 key Return down\nafter 300 key Return up\n");
    const int lieutenants = script.add(clickAt(15, 72, 3000));
    script.add(clickAt(232, 228, 2000));  // last week's events
    const int end = script.add("after 3000 close\n");
    setenv("HOST_LOG", "session:debug,weekly:debug,screens:debug,input:debug,orders:debug,frames:debug", 1);
    const Installation::Run run = inst.play("reported", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(out.find("order queued: Go to, type 0"), std::string::npos) << out;
    const size_t map = out.find("ResumeMapLayer");
    ASSERT_NE(map, std::string::npos) << out;
    const size_t ended = findFrom(out, "city::EndOfWeek 1", map);
    ASSERT_NE(ended, std::string::npos) << out;
    // The crew's report is posted while the week runs, and the panel of the player's log shows it.
    const std::string week = out.substr(map, ended - map);
    std::smatch post;
    ASSERT_TRUE(std::regex_search(week, post, std::regex("\\[weekly\\] log [0-3]: message [0-9]+ of kind [0-9]+ in category [0-3]")))
        << week;
    const std::regex shown("message window: [0-9]+ of [0-9]+: Message: (I'm about to start the .+ order\\.|"
                           "I've completed the .+ order\\.|I'm waiting to do the .+ order\\.|.+ order failed\\.)");
    EXPECT_TRUE(std::regex_search(week, shown)) << week;
    // The strip's button of a post's category flashes while the post is new (the player's log
    // only): in the frames of the next few seconds its place on the strip shows the lit and the
    // plain button, while the sound button beside them stays as it was.
    std::smatch strip;
    const std::string head = out.substr(0, ended);
    ASSERT_TRUE(std::regex_search(head, strip, std::regex("log strip of the city map at ([0-9]+) ([0-9]+)"))) << head;
    const int stripX = std::stoi(strip[1]), stripY = std::stoi(strip[2]);
    const std::regex anyPost("\\[weekly\\] log [0-3]: message [0-9]+ of kind [0-9]+ in category ([0-3])");
    int flashed = -1, posts = 0;
    for (auto it = std::sregex_iterator(week.begin(), week.end(), anyPost); it != std::sregex_iterator() && flashed < 0 && posts < 12;
         ++it, ++posts) {
        const int category = std::stoi((*it)[1]);
        const int first = frameAfterLog(out, it->str(0), map + static_cast<size_t>(it->position()));
        if (first < 0) continue;
        // The pictures the two places showed, told apart by a hash of their pixels.
        const auto digest = [](const std::vector<uint8_t>& area) {
            uint64_t h = 1469598103934665603ull;
            for (const uint8_t b : area) h = (h ^ b) * 1099511628211ull;
            return std::make_pair(area.size(), h);
        };
        std::set<std::pair<size_t, uint64_t>> button, sound;
        for (int f = first; f < first + 150 && f < static_cast<int>(run.frames.size()); f += 3) {
            button.insert(digest(frameArea(run, f, stripX + 24 * category, stripY, 24, 24)));
            sound.insert(digest(frameArea(run, f, stripX + 96, stripY, 24, 24)));
        }
        if (button.size() >= 2 && sound.size() == 1 && sound.begin()->first != 0) flashed = first;
    }
    ASSERT_GE(flashed, 0) << "no post's button flashed on the strip";
    keepFrame(run, flashed, "reported-post-flash-1.png");
    keepFrame(run, flashed + 30, "reported-post-flash-2.png");
    // The week's paper is composed for the planning phase; last week's events list the order
    // with its outcome.
    const size_t paper = findFrom(out, "[weekly] newspaper: \"", ended);
    ASSERT_NE(paper, std::string::npos) << out.substr(ended);
    std::smatch event;
    const std::string planning = out.substr(paper);
    ASSERT_TRUE(std::regex_search(planning, event, std::regex("last week's event ([0-9]+) of ([0-9]+): type 0, outcome class [0-9]+: ([^\n]*)")))
        << planning;
    EXPECT_EQ(event[1], "1") << "the first entry shown first";
    EXPECT_EQ(event[3], "The order was carried out successfully.");
    keepFrame(run, frameBefore(run, enter), "reported-week-ended.png");
    keepFrame(run, frameBefore(run, lieutenants), "reported-newspaper.png");
    keepFrame(run, frameBefore(run, end), "reported-last-weeks-events.png");
}

// A donation given in the first week is the next newspaper's story. A new game's cash (about $5000)
// covers no church person's donation, so the setup's game options first drag the money bar to its top
// ($10000); then the first lieutenant's order tab gives "Donate" to the first person the picker
// lists, and the week runs with "]" held until the week-ended notice. The next planning phase's
// paper tells of the donation in its charitable acts, the only section whose button is on, and
// that section's page shows the story. Each wait on the running city is a wait on a log line.
TEST(ProgramStart, TheStrategyGamesFirstWeeksDonationIsTheNextNewspapersStory) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    // The money bar's thumb dragged to the bar's right end.
    script.add(strategyNewGameWithOptions("after 3000 move 448 248\nafter 500 button left down\n"
                                          "after 300 move 470 248\nafter 300 move 530 248\nafter 300 button left up\n") +
               "seen \"LoadGamePalette\" move 320 240\n" +  // the session's screens fade in
               keyPress("Return", 3000));                        // the diplomacy box
    const int firstPaper = script.add(clickAt(15, 72, 3000));     // the lieutenants page
    script.add(clickAt(298, 56) + clickAt(220, 409) +  // his slot, the order tab
               clickAt(72, 364) +                      // the first order group
               clickAt(395, 221) +                     // its "Donate"
               clickAt(380, 269) +                     // the picker's first person
               clickAt(264, 306));                     // OK
    script.add("seen \"order queued: Donate\" move 0 0\n" + clickAt(556, 450) +  // Begin the working week
               clickAt(266, 266, 2000));                                         // Yes
    script.add("seen \"ResumeMapLayer\" key RBracket down\n"
               "seen \"CreateGameWindow 18 \" key RBracket up\n");  // the week-ended notice
    const int enter = script.add("after 2000 key Return down\nafter 300 key Return up\n");
    // A rival whose stance changed over the week is reported in a box of its own.
    script.add("seen \"pages 11 11\" move 320 240\n" + keyPress("Return", 3000));
    const int section = script.add(clickAt(262, 160, 5000));  // the fourth section's button
    const int end = script.add("after 2000 close\n");
    setenv("HOST_LOG", "session:debug,weekly:debug,screens:debug,input:debug,orders:debug", 1);
    const Installation::Run run = inst.play("donation", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(readText(inst.root() / "donation" / "registry.txt").find("\"DEFAULT_MONEY\"=dword:00002710"),
              std::string::npos);
    // The amount is the land value of the person's home; the order is queued with it.
    std::smatch target;
    ASSERT_TRUE(std::regex_search(out, target, std::regex("order target: [^\n]+, amount ([0-9]+)\n"))) << out;
    const std::string amount = target[1];
    const size_t queued = findFrom(out, "order queued: Donate, type 8", static_cast<size_t>(target.position()));
    ASSERT_NE(queued, std::string::npos) << out;
    const size_t ended = findFrom(out, "city::EndOfWeek 1", queued);
    ASSERT_NE(ended, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, ended).find("newspaper section "), std::string::npos) << "the first paper has no stories";
    const std::string story = "[weekly] newspaper section 3 story 0: Civic Leaders rejoice as Louie `Pembrill' Drake donates $" +
                              amount + " to worthy causes\n";
    const size_t told = findFrom(out, story, ended);
    ASSERT_NE(told, std::string::npos) << out.substr(ended);
    EXPECT_EQ(findFrom(out, "newspaper section ", told + story.size()), std::string::npos) << "the donation alone";
    // The section buttons: the fourth, off on the first paper, is on; the third stays off.
    const int secondPaper = frameBefore(run, section);
    const auto button = [&](int frame, int b) { return frameArea(run, frame, 252, 62 + 28 * b, 20, 26); };
    ASSERT_FALSE(button(frameBefore(run, firstPaper), 3).empty());
    EXPECT_NE(button(frameBefore(run, firstPaper), 3), button(secondPaper, 3));
    EXPECT_EQ(button(frameBefore(run, firstPaper), 2), button(secondPaper, 2));
    // The section's page shows the story where the front page's right page was empty.
    const int page = frameBefore(run, end);
    EXPECT_NE(frameArea(run, page, 342, 80, 250, 40), frameArea(run, secondPaper, 342, 80, 250, 40));
    keepFrame(run, frameBefore(run, firstPaper), "donation-first-newspaper.png");
    keepFrame(run, frameBefore(run, enter), "donation-week-ended.png");
    keepFrame(run, secondPaper, "donation-second-newspaper.png");
    keepFrame(run, page, "donation-charitable-acts.png");
}

// A new game's first planning phase opens on the newspaper at each of the setup's screen
// widths: the first start writes the settings, and the width chosen among them sets the
// screen that the management screens fill.
TEST(ProgramStart, TheStrategyGamesFirstNewspaperFillsEachScreenWidth) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyNewGame() + screensUp() + "after 3000 close\n";
    setenv("HOST_LOG", "session:debug,screens:debug", 1);
    const Installation::Run first = inst.play("640", script);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("CreateGameWindow 13 0 0 640 480 "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("pages 11 11"), std::string::npos);
    keepLastFrame(first, "newspaper-first-640.png");

    const std::string settings = readText(inst.root() / "640" / "registry.txt");
    const std::string chosen = "\"DEFAULT_SCREENRES\"=dword:00000280";
    ASSERT_NE(settings.find(chosen), std::string::npos) << settings;
    const std::pair<int, const char*> widths[] = {{800, "00000320"}, {1024, "00000400"}};
    // Each run starts from the installation's settings file, so the runs go one after another.
    std::vector<Installation::Run> runs(2);
    for (int i = 0; i < 2; ++i) {
        std::string changed = settings;
        changed.replace(changed.find(chosen), chosen.size(), std::string("\"DEFAULT_SCREENRES\"=dword:") + widths[i].second);
        std::ofstream(inst.root() / "registry.txt", std::ios::trunc) << changed;
        runs[i] = inst.play(std::to_string(widths[i].first), script);
    }
    unsetenv("HOST_LOG");
    const char* const screens[] = {"CreateGameWindow 13 0 0 800 600 ", "CreateGameWindow 13 0 0 1024 768 "};
    for (int i = 0; i < 2; ++i) {
        const Installation::Run& run = runs[i];
        ASSERT_EQ(run.code, 0) << run.output;
        const size_t screen = run.output.find(screens[i]);
        EXPECT_NE(screen, std::string::npos) << run.output;
        EXPECT_NE(findFrom(run.output, "pages 11 11", screen), std::string::npos) << run.output;
        keepLastFrame(run, "newspaper-first-" + std::to_string(widths[i].first) + ".png");
    }
}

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
        "after 3000 move 127 450\nafter 500 click left\n" +  // Start Game
        screensUp();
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
        "after 1000 move 127 450\nafter 500 click left\n" +  // Load Game
        screensUp();  // saved in the first week: its box comes up again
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
    const std::string script = strategyNewGame() + screensUp() + saveIntoSlot(1, "first", true, false) +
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

// Two strategy games on two machines save their network game and resume it. First both meet
// on their multiplayer pages, Louie hosting "Chicago" and Bugs joining, start, and begin the
// working week, which saves the game on each machine; Bugs closes once the week runs (the
// host's turns come only after both have saved) and Louie, told on the map that Bugs has gone
// and he is on his own, closes too. Then both start
// again, each loads its saved game from page 17: the host's session waits in the connections
// dialog for its one missing player, who joins by loading his; the host's set-ups dialog takes
// his set-up, and both play the saved game on with one seed.
TEST(ProgramStart, TwoStrategyGamesSaveTheirNetworkGameAndResumeItFromTheLoadPage) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const fs::path other = inst.copyFor("bugs");
    ASSERT_FALSE(other.empty());
    const uint16_t port = freeUdpPort();
    const std::string log = "net:trace,frontend:debug,session:debug,screens:debug,ui:debug,dialog:info,frames:debug";
    const std::string saved = "Multiplayer Saved Games\\Chicago Week 1.011";

    LogScript host = logToMultiplayerPage();
    host.click("frontend] page 12", 100, 203).click("", 150, 268);  // the local network
    host.click("", 100, 303).after(500, "text Chicago").click("", 398, 306);
    host.click("Bugs (GREEN)", kStartX, kStartY);
    const std::string alone = "status box (OK): Bugs has disconnected. You're on your own now.";
    beginTheWeek(host).on(alone, "move 320 240").after(3000, "close").after(1000, "close");
    LogScript bugs = logToMultiplayerPage();
    bugs.click("frontend] page 12", 464, 76).after(500, "key End");
    for (int i = 0; i < 6; ++i) bugs.after(150, "key Backspace");
    bugs.after(500, "text Bugs").click("", 100, 203).click("", 150, 268);
    bugs.click("session found: Chicago", 540, 200).click("", 112, 240);  // the session, Join
    bugs.click("Bugs (GREEN)", kStartX, kStartY);
    beginTheWeek(bugs).close("turn tick");
    const auto first = inst.playTogether({{"host", host.text}, {"bugs", bugs.text, other, 0, "created session"}}, port, log);
    ASSERT_EQ(first.size(), 2u);
    for (const auto& run : first) {
        ASSERT_EQ(run.code, 0) << run.output;
        ASSERT_NE(run.output.find("weekly save " + saved + " written"), std::string::npos) << run.output;
    }
    EXPECT_EQ(networkSeed(first[1].output), networkSeed(first[0].output));
    // Bugs quit during the week: the host is told on the map, by name, that he plays on alone.
    const std::string& week = first[0].output;
    const size_t weekBegun = week.find("weekly save " + saved + " written");
    ASSERT_NE(weekBegun, std::string::npos) << week;
    ASSERT_NE(week.find(alone, weekBegun), std::string::npos) << week;
    keep(first[0], frameAfterLog(week, alone), "network-week-host-player-left.png", 1.5);

    // Each machine goes on with its own settings.
    for (const char* name : {"host", "bugs"}) {
        fs::create_directories(inst.root() / (std::string(name) + "-resumed"));
        fs::copy_file(inst.root() / name / "registry.txt", inst.root() / (std::string(name) + "-resumed") / "registry.txt");
    }
    LogScript host2 = logToMultiplayerPage();
    loadFirstSavedGame(host2).close("machine 2 left");
    LogScript bugs2 = logToMultiplayerPage();
    loadFirstSavedGame(bugs2).on("the screens take input", "move 320 240").after(3000, "close").after(1000, "close");
    const auto resumed = inst.playTogether(
        {{"host-resumed", host2.text}, {"bugs-resumed", bugs2.text, other, 0, "Waiting for (1) connection(s)."}}, port, log);
    ASSERT_EQ(resumed.size(), 2u);
    const std::string& h = resumed[0].output;
    const std::string& b = resumed[1].output;
    EXPECT_EQ(resumed[0].code, 0) << h;
    EXPECT_EQ(resumed[1].code, 0) << b;
    // The host counts the connections down as Bugs comes back, then waits for his set-up.
    const size_t waiting = h.find("item 1035 \"Waiting for (1) connection(s).\"");
    const size_t joined = h.find("machine 2 joined", waiting);
    const size_t none = h.find("item 1035 \"Waiting for (0) connection(s).\"", joined);
    const size_t setups = h.find("item 1049 \"Waiting for\"", none);
    ASSERT_NE(setups, std::string::npos) << h;
    EXPECT_NE(b.find("joined session Chicago"), std::string::npos) << b;
    EXPECT_EQ(h.find("saved games"), std::string::npos) << h;
    // Both play the saved game on, with the seed the host drew.
    const long long seed = networkSeed(h);
    EXPECT_GE(seed, 0) << h;
    EXPECT_EQ(networkSeed(b), seed) << b;
    for (const std::string* out : {&h, &b}) {
        const size_t load = out->find("city::Load " + saved);
        ASSERT_NE(load, std::string::npos) << *out;
        EXPECT_NE(out->find("the screens take input", load), std::string::npos) << *out;
    }
    keep(resumed[0], frameAfterLog(h, "Waiting for (1) connection(s)."), "network-resume-host-connections-dialog.png");
    keep(resumed[0], frameAfterLog(h, "item 1049 \"Waiting for\""), "network-resume-host-setups-dialog.png");
    keep(resumed[1], frameBeforeLog(b, b.find("joined session")), "network-resume-client-load-page.png");
    keep(resumed[0], static_cast<int>(resumed[0].frames.size()) - 1, "network-resume-host-game.png");
    keep(resumed[1], static_cast<int>(resumed[1].frames.size()) - 1, "network-resume-client-game.png");
}

// Two strategy games play together, each started as a player starts it: on the first one's
// multiplayer page the leader creates "Chicago" on the local network and takes red; the second
// finds the session, joins as "Bugs" and takes green. The host's game options (strong economy,
// aggressive opponents) reach the other player, whose options page shows them and whose settings
// hold them. On the page the host writes to all (F12) and Bugs answers in the chat dialog the
// line opened. The host starts first and waits for Bugs in the waiting dialog;
// Bugs starts and both games run with one seed. In the game Bugs writes to all in the chat
// window. The host minimises his game, which Bugs is told; Bugs leaves meanwhile, and the host
// is told in a dialog that he is on his own.
TEST(ProgramStart, TwoStrategyGamesMeetOnTheMultiplayerPageAndStartOneGame) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string changed = "options from the host: economy 2, opponents 2";
    // Bugs starts once the session is there, on a copy: with a registry file of his own his
    // start is a first start, and in the host's folder it would sum the "Data\Hall Of Fame.dat"
    // the host's front end has rebuilt since its own first start, so the sums would differ.
    const fs::path other = inst.copyFor("bugs");
    ASSERT_FALSE(other.empty());

    LogScript host = logToMultiplayerPage();
    host.click("frontend] page 12", 100, 203).click("", 150, 268);  // the local network
    host.click("", 100, 303).after(500, "text Chicago").click("", 398, 306);
    host.click("created session", 272, kSwatchY);  // red
    host.click("machine 2 joined", kOptionsX, kOptionsY).click("frontend] page 13", 232, 289).click("", 198, 331);
    host.click("", kStartX, 450);  // OK
    // Bugs looks at the options meanwhile, which the host cannot see: he is given ten seconds.
    host.on("frontend] page 12", "move 320 240").after(10000, "key F12 down").after(300, "key F12 up").after(2000, "text Hello Bugs").after(2000, "key Return");
    host.on("chat <Bugs> Hi Louie", "move 320 240").after(2000, "move 320 240").click("", kStartX, kStartY);
    host.on("chat <Bugs> See you", "move 320 240").after(2000, "minimise");
    host.on("Bugs has disconnected.", "move 320 240").after(3000, "restore").after(4000, "close").after(1000, "close");

    LogScript bugs = logToMultiplayerPage();
    bugs.click("frontend] page 12", 464, 76).after(500, "key End");
    for (int i = 0; i < 6; ++i) bugs.after(300, "key Backspace");
    bugs.after(500, "text Bugs").click("", 100, 203).click("", 150, 268);
    bugs.click("session found: Chicago", 540, 200).click("", 112, 240);  // the session, Join
    bugs.click("Bugs (GREEN)", 304, kSwatchY);                            // green
    bugs.click(changed, kOptionsX, kOptionsY).on("frontend] page 13", "move 320 240").after(2000, "move 320 240");
    bugs.click("", kStartX, 450);
    bugs.on("chat <Louie> Hello Bugs", "move 320 240").after(1500, "text Hi Louie").after(2000, "key Return");
    bugs.on("set-ups awaited from: Bugs", "move 320 240").after(2000, "move 320 240");  // once the host has started
    bugs.click("", kStartX, kStartY);
    bugs.on("the screens take input", "move 320 240").after(3000, "key F12 down").after(300, "key F12 up");
    bugs.after(2000, "text See you").after(2000, "key Return");
    bugs.on("Louie has minimized the game.", "move 320 240").after(2000, "close").after(1000, "close");

    const auto runs = inst.playTogether({{"host", host.text}, {"bugs", bugs.text, other, 0, "created session"}}, freeUdpPort(),
                                        "net:debug,session:debug,frontend:debug,screens:debug,dialog:info,frames:debug");
    ASSERT_EQ(runs.size(), 2u);
    const auto& h = runs[0];
    const auto& b = runs[1];
    EXPECT_EQ(h.code, 0) << h.output;
    EXPECT_EQ(b.code, 0) << b.output;
    EXPECT_NE(h.output.find("created session \"Chicago\""), std::string::npos) << h.output;
    EXPECT_NE(h.output.find("machine 2 joined"), std::string::npos) << h.output;
    EXPECT_NE(h.output.find("item 1049 \"Waiting for\""), std::string::npos) << "the waiting dialog";
    const long long seed = networkSeed(h.output);
    EXPECT_GE(seed, 0) << h.output;
    EXPECT_EQ(networkSeed(b.output), seed) << b.output;
    // The host's options in the other player's settings.
    const std::string settings = readText(inst.root() / "bugs" / "registry.txt");
    EXPECT_NE(settings.find("\"DEFAULT_MULTIPLAYER_ECONOMY\"=dword:00000002"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"DEFAULT_MULTIPLAYER_OPPONENTS\"=dword:00000002"), std::string::npos) << settings;
    // Chat lines arrive: on page 12 in the chat dialog, in the game in the chat window.
    EXPECT_NE(b.output.find("chat <Louie> Hello Bugs"), std::string::npos) << b.output;
    EXPECT_NE(h.output.find("chat <Bugs> Hi Louie"), std::string::npos) << h.output;
    EXPECT_NE(h.output.find("chat <Bugs> See you"), std::string::npos) << h.output;
    // The host's minimising is shown to Bugs; Bugs's leaving reaches the minimised host as a
    // dialog, which goes once his game shows again.
    EXPECT_NE(b.output.find("status box (OK, Disconnect): Louie has minimized the game."), std::string::npos)
        << b.output;
    EXPECT_NE(h.output.find("status dialog (OK): Bugs has disconnected. You're on your own now."), std::string::npos)
        << h.output;
    const std::string& ho = h.output;
    const std::string& bo = b.output;
    keep(h, frameBeforeLog(ho, ho.find("machine 2 joined")), "network-host-page12.png");
    keep(b, frameAfterLog(bo, "Bugs (GREEN)"), "network-client-page12.png", 0.8);
    keep(b, frameAfterLog(bo, "frontend] page 13"), "network-client-page13.png", 2.5);
    keep(b, frameAfterLog(bo, "chat <Louie> Hello Bugs"), "network-client-chat-dialog.png", 1.0);
    keep(h, frameAfterLog(ho, "chat <Bugs> Hi Louie"), "network-host-chat-dialog.png", 1.0);
    keep(h, frameAfterLog(ho, "item 1049 \"Waiting for\""), "network-host-waiting-dialog.png", 1.0);
    keep(b, frameAfterLog(bo, "the screens take input"), "network-client-game.png", 2.0);
    keep(h, frameAfterLog(ho, "chat <Bugs> See you"), "network-host-chat-window.png", 1.5);
    keep(b, frameAfterLog(bo, "Louie has minimized the game."), "network-client-host-minimised.png", 1.0);
    keep(h, frameBeforeLog(ho, ho.find("Bugs has disconnected.")), "network-host-player-left-minimised.png");
    keep(h, static_cast<int>(h.frames.size()) - 1, "network-host-restored.png");
}

// Three strategy games on one machine: the host of "Chicago" in red, Bugs in green and Nails in
// blue, each joined from its own multiplayer page. Nails disconnects once from the page and joins
// again: the other two are told in the status dialog, which is gone once their games show. All
// three start and run one game with one seed. Nails leaves: the other two are told on their game
// screens, with the choice to play on or to disconnect. The host then begins the working week
// with Bugs and waits for him in a box; when Bugs leaves, the host is told by name that he is
// on his own.
TEST(ProgramStart, ThreeStrategyGamesStartOneGameAndPlayOnWhenOneLeaves) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    // Bugs starts once the session is there and Nails once Bugs has joined, each on a copy.
    const fs::path bugsMachine = inst.copyFor("bugs");
    const fs::path nailsMachine = inst.copyFor("nails");
    ASSERT_FALSE(bugsMachine.empty());
    ASSERT_FALSE(nailsMachine.empty());
    const std::string nailsLeftPage = "status dialog (OK, Disconnect): Nails has disconnected.";
    const std::string nailsLeftGame = "status box (OK, Disconnect): Nails has disconnected.";

    LogScript host = logToMultiplayerPage();
    host.click("frontend] page 12", 100, 203).click("", 150, 268);  // the local network
    host.click("", 100, 303).after(500, "text Chicago").click("", 398, 306);
    host.click("created session", 272, kSwatchY);  // red
    host.on(nailsLeftPage, "move 320 240");
    host.on("Nails (BLUE)", "move 320 240").after(4000, "move 320 240").click("", kStartX, kStartY);
    host.on(nailsLeftGame, "move 320 240").after(3000, "key Return down").after(300, "key Return up");  // the diplomacy box
    host.gamePress("", 556, 450, "message box: Begin the Working Week?").gamePress("", 266, 266);  // Yes
    host.on("Bugs has disconnected. You're on your own now.", "move 320 240").after(3000, "close").after(1000, "close");

    LogScript bugs = joinChicago("Bugs");
    bugs.click("Bugs (GREEN)", 304, kSwatchY);
    // Once Nails is back, the host's start is the next change of the set-ups awaited.
    bugs.on(nailsLeftPage, "move 320 240").on("Nails (BLUE)", "move 320 240");
    bugs.on("set-ups awaited from: Nails, Bugs", "move 320 240").click("", kStartX, kStartY);
    bugs.on("the screens take input", "move 320 240").on(nailsLeftGame, "move 320 240");
    bugs.on("players ready: Louie", "move 320 240").after(3000, "close").after(1000, "close");

    LogScript nails = joinChicago("Nails");
    nails.click("Nails (BLUE)", 336, kSwatchY);
    nails.after(3000, "move 320 240").click("", 112, 240);  // Disconnect, which leaves the page without a connection
    nails.after(1000, "move 320 240").click("", 100, 203).click("", 150, 268);
    nails.click("session found: Chicago", 540, 200).click("", 112, 240);
    nails.on("joined session", "move 320 240").click("Nails (BLUE)", 336, kSwatchY);
    nails.on("set-ups awaited from: Nails", "move 320 240").click("", kStartX, kStartY);  // once the host has started
    nails.on("the screens take input", "move 320 240").after(8000, "close").after(1000, "close");

    const auto runs = inst.playTogether({{"host", host.text},
                                         {"bugs", bugs.text, bugsMachine, 0, "created session"},
                                         {"nails", nails.text, nailsMachine, 0, "Bugs (GREEN)"}},
                                        freeUdpPort(), "net:debug,session:debug,frontend:debug,screens:debug,ui:debug,dialog:info,frames:debug");
    ASSERT_EQ(runs.size(), 3u);
    const long long seed = networkSeed(runs[0].output);
    EXPECT_GE(seed, 0) << runs[0].output;
    for (const auto& run : runs) {
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(networkSeed(run.output), seed) << run.output;
    }
    for (const std::string& left : {nailsLeftPage, nailsLeftGame}) {
        EXPECT_NE(runs[0].output.find(left), std::string::npos) << runs[0].output;
        EXPECT_NE(runs[1].output.find(left), std::string::npos) << runs[1].output;
    }
    EXPECT_NE(runs[0].output.find("CreateGameWindow 22 "), std::string::npos) << "the week began: " << runs[0].output;
    EXPECT_NE(runs[0].output.find("status box (OK): Bugs has disconnected. You're on your own now."), std::string::npos)
        << runs[0].output;
    // The host begins the week alone and waits for Bugs in the box until Bugs leaves.
    EXPECT_NE(runs[0].output.find(" wait box: Waiting for Bugs"), std::string::npos) << runs[0].output;
    const std::string& ho = runs[0].output;
    const std::string& bo = runs[1].output;
    const std::string& no = runs[2].output;
    keep(runs[0], frameAfterLog(ho, nailsLeftPage), "network-three-host-status-dialog.png", 1.0);
    keep(runs[0], frameBeforeLog(ho, ho.find("item 1049 \"Waiting for\"")), "network-three-host-page12.png");
    keep(runs[2], frameBeforeLog(no, no.find("set-ups awaited from")), "network-three-nails-page12.png");
    keep(runs[1], frameAfterLog(bo, "the screens take input"), "network-three-bugs-game.png", 2.0);
    keep(runs[0], frameAfterLog(ho, nailsLeftGame), "network-three-host-player-left.png", 1.5);
    keep(runs[1], frameAfterLog(bo, nailsLeftGame), "network-three-bugs-player-left.png", 1.5);
    // The box shows in the frames after the wait began.
    const int waiting = frameAfterLog(ho, " wait box: Waiting for Bugs");
    ASSERT_GE(waiting, 0) << ho;
    ASSERT_LT(static_cast<size_t>(waiting + 1), runs[0].frames.size());
    keep(runs[0], waiting + 1, "network-three-host-waits-for-bugs.png");
}
