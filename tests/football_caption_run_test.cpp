// A goal in the football game's live match as the manager watches it in three dimensions: the
// game saved at the first league match day is loaded with the clock at 10:23:41 (the game's
// random numbers are seeded from the minute and second), the turn ended and the press
// conference answered. The first half's first scene is Baudorf's goal for the manager's club:
// its play's remarks roll through the caption line below the scene window, and the last of
// them names the scorer's shot.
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
    inst.startAt("1999-12-05 10:23:41");
    const std::string script = footballLoadMatchDay() + "after 10000 move 300 100\n" + footballEndTurn() +
                               "seen \"[match] 3-D scene ends\" move 300 300\nafter 1000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "match:debug,save:debug,turn:debug,frames:debug", 1);
    const Installation::Run run = inst.play("goal", script, {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);
    const size_t scene = logAt(run, "[match] 3-D scene of kind 0: goal of Baudorf", logAt(run, "[match] live display on"));
    const size_t end = logAt(run, "[match] 3-D scene ends", scene);
    // Every remark of the play is captioned: none loses its line to a sample the CD lacks.
    EXPECT_EQ(run.output.find("not loaded", scene), std::string::npos);
    const std::string first = "[match] caption: Kraitz greift Wagau an.";
    const std::string shot = "[match] caption: Baudorf versucht es aus 17 Metern";
    const size_t opening = logAt(run, first, scene), scorer = logAt(run, shot, opening);
    EXPECT_LT(scorer, end);
    const int play = frameOf(run, frameAfterLog(run.output, first, opening) + 20);
    const int goal = frameOf(run, frameAfterLog(run.output, shot, scorer) + 20);
    EXPECT_TRUE(captionShown(run, play));
    EXPECT_TRUE(captionShown(run, goal));
    EXPECT_NE(frameArea(run, play, 30, 328, 408, 14), frameArea(run, goal, 30, 328, 408, 14));
    keepFrame(run, play, "football_goal_scene_play.png");
    keepFrame(run, goal, "football_goal_scene_scorer.png");
}
