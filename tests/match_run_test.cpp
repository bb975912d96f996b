// The football game's live match played as a manager plays it: a game saved at the turn of the
// first league match day is loaded, the turn ended, the press conference answered; on the
// scoreboard a tap of the space bar stops the match, the interrupted-match menu shows the league table on
// the plain background and opens the line-up, where a substitute is dragged onto a player on the
// pitch, and the match goes on; the 3-D scenes are switched off, the half-time talk is left, and
// at the final whistle the league table is shown. The program is closed from the day's later
// screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

TEST(MatchRun, TheLiveMatchIsPausedASubstituteBroughtOnAndTheTableShownAtTheFinalWhistle) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const int slot = 1;
    // The start menu's "Laden", the slot's row (it loads while the button is down), the notice.
    std::string script = "frame 40 button left down\nafter 2000 button left up\n" + pressAt(2000, 70, 400) +
                         "after 5000 move 320 " + std::to_string(109 + 60 * slot) +
                         "\nafter 1000 button left down\nseen \"[save] slot 1 loaded\" button left up\n" +
                         pressAt(2000, 320, 300) + "seen \"[turn] turn of manager 0 begins\" move 300 100\n";
    // "Weiter" ends the turn; the press conference takes the first answer.
    script += "after 10000 move 300 100\n" + pressAt(2000, 600, 440);
    for (int i = 0; i < 3; ++i) script += "after 4000 move 430 115\nafter 1000 button left down\nafter 500 button left up\n";
    // On the scoreboard its toggle switches the 3-D scenes off (the press is held from the
    // line-ups on, whichever of the two the last answer left); then at once a tap of the space
    // bar, released before the minute's poll: the match, which runs fast without its scenes,
    // stops at its next event.
    script +=
        "after 1000 move 70 440\nafter 100 button left down\n"
        "seen \"3-D scenes off\" key Space down\nafter 20 key Space up\nafter 100 button left up\n"
        "seen \"pause menu opened\" move 70 440\n";
    // "Tabelle": the league table, left with its "Weiter"; the menu is back over the live view.
    script += "after 1000 move 360 248\nafter 1000 button left down\nafter 500 button left up\n";
    script += "seen \"table of league 0 shown\" move 600 440\nafter 3000 button left down\n";
    script += "after 500 button left up\nseen \"live display on\" move 320 300\n";
    // "Aufstellung": the first substitute dragged onto a player of the eleven, "Weiter".
    script += "after 1000 move 278 248\nafter 1000 button left down\nafter 500 button left up\n"
              "seen \"line-up of manager 0 opened\" move 116 77\nafter 2000 button left down\n"
              "after 600 move 150 120\nafter 100 move 180 170\nafter 100 move 204 200\nafter 500 button left up\n" +
              pressAt(2000, 600, 440);
    // The menu's "Weiter": the match goes on.
    script += "after 3000 move 196 248\nafter 1000 button left down\nafter 500 button left up\n";
    // The half-time talk left with the right button, "Zweite Halbzeit". Then the right button now
    // and then: it leaves the set-piece taker windows of the second half (the computer draws the
    // taker) and, after the final whistle, the league table.
    script += "seen \"half-time break\" move 320 300\nafter 3000 button right down\nafter 1000 button right up\n" +
              pressAt(3000, 600, 440);
    for (int i = 0; i < 150; ++i) script += "after 2000 button right down\nafter 300 button right up\n";
    script += "after 3000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "match:debug,save:debug,turn:debug,frames:debug", 1);
    const Installation::Run run = inst.play("live", script, {}, false);
    unsetenv("HOST_LOG");
    const size_t live = logAt(run, "[match] live display on", logAt(run, "[turn] turn of manager 0 ends"));
    const size_t off = logAt(run, "[match] 3-D scenes off", live);
    const size_t paused = logAt(run, "[match] pause menu opened", logAt(run, "[match] pause switch 1", off));
    keepFrame(run, frameOf(run, frameAfterLog(run.output, "[match] pause menu opened", paused) + 2), "football_live_paused.png");
    // The table stands on the plain background: the scoreboard's frame (its left edge at x 8)
    // is not left beside it.
    const auto noBoard = [&](int frame) {
        const std::vector<uint8_t> edge = frameArea(run, frame, 8, 40, 1, 20);
        ASSERT_EQ(edge.size(), 60u);
        for (size_t i = 0; i < edge.size(); i += 3)
            EXPECT_FALSE(edge[i] == 90 && edge[i + 1] == 89 && edge[i + 2] == 107)
                << "frame " << frame << " row " << 40 + i / 3;
    };
    const size_t pausedTable = logAt(run, "[match] table of league 0 shown", paused);
    // The table's last frame before the live view comes back.
    const int pausedTableFrame =
        frameBeforeLog(run.output, logAt(run, "[match] live display on", pausedTable));
    keepFrame(run, pausedTableFrame, "football_live_paused_table.png");
    noBoard(pausedTableFrame);
    const size_t lineup = logAt(run, "[match] line-up of manager 0 opened in the match", pausedTable);
    keepFrame(run, frameOf(run, frameAfterLog(run.output, "[match] line-up of manager 0", lineup) + 40), "football_live_lineup.png");
    // A substitute stands on the pitch in place of one of the eleven.
    const auto players = [&](size_t at, const char* from, const char* to) {
        std::vector<std::string> list;
        const size_t begin = findFrom(run.output, from, at), end = findFrom(run.output, to, begin);
        if (begin == std::string::npos || end == std::string::npos) return list;
        std::istringstream words(
            run.output.substr(begin + std::strlen(from), end - begin - std::strlen(from)));
        for (std::string w; words >> w;) list.push_back(w);
        return list;
    };
    const std::vector<std::string> before = players(lineup, "on the pitch", ", on the bench");
    const std::vector<std::string> bench = players(lineup, "on the bench", "\n");
    const size_t closed = logAt(run, "[match] line-up of manager 0 closed in the match", lineup);
    const std::vector<std::string> after = players(closed, "on the pitch", "\n");
    ASSERT_EQ(before.size(), 11u);
    ASSERT_FALSE(bench.empty());
    ASSERT_EQ(after.size(), 11u);
    std::vector<std::string> came;
    for (const std::string& p : after)
        if (std::find(before.begin(), before.end(), p) == before.end()) came.push_back(p);
    ASSERT_EQ(came.size(), 1u) << "one of the eleven left the pitch";
    EXPECT_NE(std::find(bench.begin(), bench.end(), came[0]), bench.end()) << "a substitute took his place";
    const size_t resumed = logAt(run, "[match] pause menu closed (1)", closed);
    const size_t second = logAt(run, "[match] minutes 46-90", logAt(run, "[match] half-time break", resumed));
    const size_t table = logAt(run, "[match] table of league", second);
    const int tableFrame = frameOf(run, frameAfterLog(run.output, "[match] table of league", table) + 3);
    keepFrame(run, tableFrame, "football_live_table.png");
    noBoard(tableFrame);
}
