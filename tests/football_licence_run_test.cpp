// The football game's season end as a manager meets it: a game saved at the turn of the second
// season's last league match day, its club at licence risk (an expense limit imposed at the first
// season's end, reached by the fees paid since) and standing seventh or worse, is loaded. The turn
// is ended and every screen of the days up to the season turn is gone through as it comes up (the
// program's debug lines say when). At the season turn the club is relegated by force: the first
// league's panel of promotion and relegation lists it among the clubs going down, and it plays in
// the second league next season. The run ends at the new season's board vote.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "program_run.h"

namespace {

/// A press of `button` at (x, y) once a log line holding `line` is written.
std::string pressWhen(const std::string& line, int x, int y, const char* button = "left") {
    return "seen \"" + line + "\" move " + std::to_string(x) + " " + std::to_string(y) + "\nafter 1000 button " +
           button + " down\nafter 1000 button " + button + " up\n";
}

/// The script from the start menu to the board vote after the season turn.
std::string seasonEnd() {
    // The start menu's "Laden", slot 0's row (it loads while the button is down), the notice.
    std::string s = "frame 40 button left down\nafter 2000 button left up\n" + pressAt(2000, 70, 400) +
                    "after 5000 move 320 109\nafter 1000 button left down\n"
                    "seen \"[save] slot 0 loaded\" button left up\n" +
                    pressAt(2000, 320, 300) + "seen \"[turn] turn of manager 0 begins\" move 300 100\n";
    // "Weiter" ends the turn. The last match day, followed without the 3-D scenes: the half-time
    // menu's "Zweite Halbzeit".
    s += pressAt(3000, 600, 440) + pressWhen("[match] match-day menu opened in mode 1", 600, 440);
    // The TV report: the button held through each of the nine match tickers (which then run
    // fast) and let go once a page waits, the eleven of the day and the summary; the first
    // league's table.
    s += "seen \"[match] TV report's match ticker of\" button left down\n";
    for (int i = 0; i < 11; ++i) s += "seen \"[match] TV report waits\" button left up\nafter 300 button left down\n";
    // That release also closes the table.
    s += "after 300 button left up\n";
    // Two of the month's three contracts that run out, each shown on the players' menu and left
    // with "Weiter"; a cup day's interview (one question); the third contract; June's turn: its
    // newspaper put away, "Weiter".
    const std::string contract = pressWhen("[players] contracts page called", 600, 443);
    s += contract + contract + pressWhen("[interview] question", 435, 110) + contract;
    s += "seen \"[newspaper] paper of manager 0 shown\" move 300 420\nafter 2000 button right down\n"
         "after 1000 button right up\n" + pressAt(3000, 600, 440);
    // The season turn: the question whether the season-ticket price should follow the new
    // league's average ("Ja"); the new season's first draw shown with the other matches.
    s += pressWhen("[league] manager 0 plays in league", 212, 228) +
         pressWhen("[league] other matches of record", 600, 440);
    // Both close requests at once at the board vote (the vote's wait takes the first).
    return s + "seen \"[club] board vote of manager 0\" close\nafter 0 close\n";
}

}  // namespace

TEST(FootballLicenceRun, AClubAtLicenceRiskThatFinishesSeventhOrWorseIsRelegatedByForce) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "licence_save");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    setenv("HOST_LOG",
           "turn:debug,save:debug,league:debug,interview:debug,newspaper:debug,match:debug,players:debug,club:debug,"
           "frames:debug",
           1);
    // Some five thousand frames: the frame of the panel is looked at, the others are not read.
    const Installation::Run run = inst.play("licence", seasonEnd(), {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);
    const auto lineAt = [&](size_t at) {
        return at < run.output.size() ? run.output.substr(at, run.output.find('\n', at) - at) : std::string();
    };
    std::smatch club;
    const std::string turn = lineAt(logAt(run, "[turn] turn of manager 0 begins", logAt(run, "[save] slot 0 loaded")));
    ASSERT_TRUE(std::regex_search(turn, club, std::regex(R"(\(club (\d+),)"))) << turn;
    // The last league match day is played, then the season turn sends the club down by force
    // from a place of seventh or worse.
    const size_t played = logAt(run, "[match] minutes 46-90 of ", logAt(run, "[turn] turn of manager 0 ends"));
    std::smatch forced;
    const std::string down = lineAt(logAt(run, "[league] club " + club[1].str() + " of manager 0 relegated by force", played));
    ASSERT_TRUE(std::regex_search(down, forced, std::regex(R"(from place (\d+))"))) << down;
    EXPECT_GE(std::stoi(forced[1]), 7) << down;
    EXPECT_LE(std::stoi(forced[1]), 15) << "above the first league's three relegation places: " << down;
    // The first league's panel lists the pairs going down and up; the club is among them.
    const std::string panel = "[league] promotion and relegation of level 0 shown";
    const size_t shown = logAt(run, panel, played);
    EXPECT_GT(shown, run.output.find("relegated by force", played));
    keepFrame(run, frameOf(run, frameBeforeLog(run.output, shown)), "football_forced_relegation.png");
    // Next season the club plays in the second league, under the number the exchange gave it.
    const std::string next = lineAt(logAt(run, "[league] manager 0 plays in league ", shown));
    EXPECT_NE(next.find("plays in league 1 next season"), std::string::npos) << next;
    logAt(run, "[club] board vote of manager 0", shown);
}
