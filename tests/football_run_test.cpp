// The football game's match day as a manager meets it: a game saved at the turn of the first
// league match day is loaded; on the options' game functions the newspaper report, which the
// shipped settings leave off, is switched on, and the television report off. The turn is ended
// and the press conference answered. The live match shows its goal scenes in the 3-D window with
// the commentary in the caption line, the half-time talk is left, and the right button leaves the
// second half's two set-piece taker windows, the league tables and the match report in the
// manager's paper. The next turn (no news waits for it, so no paper) lists the last result with
// its score on the desk.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

TEST(FootballRun, TheSwitchedOnReportFollowsTheMatchAndTheNextTurnListsItsScore) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = footballLoadMatchDay() + "after 10000 move 300 100\n";
    // The settings' "Optionen" open on the game functions: "Zeitung anzeigen" switched on and
    // "Sch\x81tzen ausw\x84hlbar" off (the taker window opens all the same); the television
    // report's tab, its "Fernsehbericht zeigen" off; the menu left with the right button.
    script += pressAt(3000, 97, 27) + pressAt(8000, 312, 418) + pressAt(3000, 200, 332) +
              pressAt(3000, 430, 284) + pressAt(3000, 450, 358) + pressAt(3000, 200, 104) +
              pressAt(3000, 300, 300, "right");
    script += footballEndTurn();
    // The half-time talk left with the right button, then "Zweite Halbzeit".
    script += "seen \"half-time break\" move 320 300\n" + rightPress(3000, 1000);
    for (int i = 0; i < 2; ++i)
        script += "after 2500 move 600 440\nafter 300 button left down\nafter 300 button left up\n" + rightPress(300, 100);
    // The two taker windows and the table at the final whistle left; then the other leagues'
    // tables and the match report, each with its own press.
    for (int i = 0; i < 2; ++i)
        script += "seen \"taker window of club 16 opened\" move 320 300\n" + rightPress(300);
    script += "seen \"table of league\" move 320 300\n" + rightPress(2000) + "after 1000 move 320 300\n";
    for (int i = 0; i < 8; ++i) script += rightPress(1500);
    // The next turn's desk; the first close request brings the quit questions, the second ends
    // the program.
    script += "after 14000 move 300 301\nafter 3000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "match:debug,save:debug,turn:debug,newspaper:debug,frames:debug", 1);
    const Installation::Run run = inst.play("matchday", script, {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);
    const size_t live = logAt(run, "[match] live display on", logAt(run, "[turn] turn of manager 0 ends"));
    // A corner's scene: the taker's words roll into the caption line below the scene window.
    const size_t scene = logAt(run, "[match] 3-D scene starts (window 1)", live);
    const size_t caption = logAt(run, "[match] caption: ", scene);
    EXPECT_LT(caption, logAt(run, "[match] 3-D scene ends", scene));
    const int inScene = frameOf(run, frameAfterLog(run.output, "[match] caption: ", caption) + 20);
    keepFrame(run, inScene, "football_scene_caption.png");
    // The scene plays on the score page: the panel of text buttons stands at the bottom right,
    // its ground showing between the buttons.
    EXPECT_EQ(frameArea(run, inScene, 536, 445, 1, 1), (std::vector<uint8_t>{24, 24, 33}));
    keepFrame(run, frameOf(run, frameAfterLog(run.output, "[match] 3-D scene ends", scene) + 20), "football_scene_after.png");
    const size_t second = logAt(run, "[match] minutes 46-90", logAt(run, "[match] half-time break", scene));
    const size_t table = logAt(run, "[match] table of league", second);
    const size_t report = logAt(run, "[match] report of club 16 shown", table);
    const int paper = frameOf(run, frameAfterLog(run.output, "[match] report of club 16 shown", report));
    keepFrame(run, paper, "football_match_report.png");
    // The paper lies under the whole report: the middle, the right of the squad lines and the
    // last facts line's rows are its ground, not what the screen showed before.
    const std::vector<uint8_t> ground = frameArea(run, paper, 200, 200, 1, 1);
    EXPECT_EQ(ground, (std::vector<uint8_t>{239, 231, 214}));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{480, 300}, {600, 420}, {300, 430}, {20, 440}})
        EXPECT_EQ(frameArea(run, paper, x, y, 1, 1), ground) << x << "," << y;
    const size_t next = logAt(run, "[turn] turn of manager 0 begins", report);
    const std::string result = "[turn] last result 0: FC Ahlburg - SG Dornstett 0:0";
    const size_t desk = logAt(run, result, next);
    logAt(run, "[turn] the quit questions for the window's close", desk);
    keepFrame(run, frameOf(run, frameAfterLog(run.output, result, desk) + 20), "football_last_results.png");
}
