// A goal in the football game's live match as the manager watches it in three dimensions: the
// game saved at the first league match day is loaded with the clock at 10:26:19 (the game's
// random numbers are seeded from the minute and second), the turn ended and the press
// conference answered. After a corner, the first half's first replayed play is Baudorf's goal
// for the manager's club: its play's remarks roll through the caption line below the scene
// window, and the last of them names the scorer. The program is closed at the first set-piece
// taker window, which waits for the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

/// Whether the caption line (408 x 14 at 30, 328 below the scene window) holds text in the
/// caption's yellow.
bool captionShown(const Installation::Run& run, int frame) {
    const std::vector<uint8_t> strip = frameArea(run, frame, 30, 328, 408, 14);
    for (size_t i = 0; i + 2 < strip.size(); i += 3)
        if (strip[i] > 150 && strip[i + 1] > 150 && strip[i + 2] < 60) return true;
    return false;
}

}  // namespace

TEST(FootballCaptionRun, TheGoalScenesCaptionsShowItsPlayAndTheScorersShot) {
    Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    inst.startAt("1999-12-05 10:26:19");
    const std::string script = footballLoadMatchDay() + "after 10000 move 300 100\n" + footballEndTurn() +
                               "seen \"[match] taker window of club 16 opened\" move 300 300\n"
                               "after 1000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "match:debug,save:debug,turn:debug,frames:debug", 1);
    const Installation::Run run = inst.play("goal", script, {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);
    const size_t scene = logAt(run, "[match] 3-D scene of kind 0: goal of Baudorf", logAt(run, "[match] live display on"));
    const size_t end = logAt(run, "[match] 3-D scene ends", scene);
    // Every remark of the play is captioned: none loses its line to a sample the CD lacks.
    EXPECT_EQ(run.output.find("not loaded", scene), std::string::npos);
    const std::string first = "[match] caption: Hamer legt quer zu Grodorf.";
    const std::string shot = "[match] caption: Baudorf behauptet sich gegen Hamer.";
    const size_t opening = logAt(run, first, scene), scorer = logAt(run, shot, opening);
    EXPECT_LT(scorer, end);
    const int play = frameOf(run, frameAfterLog(run.output, first, opening) + 20);
    const int goal = frameOf(run, frameAfterLog(run.output, shot, scorer) + 20);
    EXPECT_TRUE(captionShown(run, play));
    EXPECT_TRUE(captionShown(run, goal));
    EXPECT_NE(frameArea(run, play, 30, 328, 408, 14), frameArea(run, goal, 30, 328, 408, 14));
    keepFrame(run, play, "football_goal_scene_play.png");
    keepFrame(run, goal, "football_goal_scene_scorer.png");
    // Below the scene the panel's four camera buttons stand at (90, 415): the first two buttons'
    // faces alike, the strip's ground between them another colour.
    EXPECT_EQ(frameArea(run, goal, 104, 440, 26, 1), frameArea(run, goal, 194, 440, 26, 1));
    EXPECT_NE(frameArea(run, goal, 104, 440, 26, 1), frameArea(run, goal, 150, 440, 26, 1));
}
