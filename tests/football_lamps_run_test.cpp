// The football game's warning lamps and statistics titles in a running turn: the manager puts his
// whole balance into the savings book and asks the shares adviser until the fees take the
// account past the credit line; the account lamp of the quick-call bar lights with that booking
// and shows on the turn screen before the turn ends. The statistics menu's high-score list and
// fair-play table carry their own titles. With the options' finance assistant switched on, the
// savings cover such an overdraft before the next turn.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

/// A short press at (x, y), as the finance pages' buttons take one.
std::string tap(int x, int y) {
    return "after 300 move " + std::to_string(x) + " " + std::to_string(y) +
           "\nafter 200 button left down\nafter 200 button left up\n";
}

/// From the turn screen: "Finanzen", "Sparbuch", "einzahlen" (nines beyond the balance stop at
/// the whole of it); "Aktien", the last share's row, then its adviser, whose fee is booked even
/// past the credit line, more times than the line has room for.
std::string overdrawnWithSavings() {
    std::string script = press(40, 108) + press(65, 419) + press(160, 438) + "after 2000 key 9\n";
    for (int i = 0; i < 8; ++i) script += "after 300 key 9\n";
    script += "after 1000 key Return\n" + press(24, 155) + press(150, 264);
    for (int i = 0; i < 60; ++i) script += tap(144, 362);
    return script;
}

}  // namespace

TEST(FootballLamps, ABookingPastTheCreditLineLightsTheAccountLampWithinTheTurn) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = footballFirstTurn() + "after 10000 move 300 100\n" + overdrawnWithSavings();
    // "Haupt-Menu"; "Statistik" opens on the fair-play table, then "Highscore" and "Fairplay".
    script += press(600, 442) + "after 4000 move 300 100\n" + press(24, 329) + "after 3000 move 300 300\n" +
              press(24, 155) + "after 4000 move 300 301\n" + press(40, 376) + "after 4000 move 300 300\n";
    script += "after 1000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "turn:debug,tables:debug,frames:debug", 1);
    const Installation::Run run = inst.play("lamps", script, {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);

    const size_t finance = logAt(run, "[turn] menu 2 opened");
    const size_t lit = logAt(run, "[turn] warning lamps of manager 0 now 01", finance);
    const size_t statistics = logAt(run, "[turn] menu 4 opened", lit);
    EXPECT_EQ(run.output.find("[turn] turn of manager 0 ends"), std::string::npos) << "all within the first turn";
    // The turn screen before the finance menu and after it: only the account icon (the second
    // of the bar at the top) has lit.
    const int before = frameBeforeLog(run.output, finance), after = frameBeforeLog(run.output, statistics);
    ASSERT_GE(before, 0);
    ASSERT_GT(after, before);
    for (int icon = 0; icon < 10; ++icon) {
        const bool same = frameArea(run, before, 160 + 32 * icon, 0, 32, 32) == frameArea(run, after, 160 + 32 * icon, 0, 32, 32);
        EXPECT_EQ(same, icon != 1) << "icon " << icon;
    }
    keepFrame(run, before, "football_lamps_before.png");
    keepFrame(run, after, "football_lamps_account_lit.png");

    // The tables' titles in their own words.
    const size_t fairplay = logAt(run, "[tables] title \"Fair-Play-Tabelle\"", statistics);
    const size_t highscore = logAt(run, "[tables] title \"Bestenliste\"", fairplay);
    logAt(run, "[tables] title \"Fair-Play-Tabelle\"", highscore);
    // Each table stands whole once its bars have flown in.
    keepFrame(run, frameOf(run, frameAfterLog(run.output, "[tables] title", fairplay) + 30), "football_fairplay_title.png");
    keepFrame(run, frameOf(run, frameAfterLog(run.output, "[tables] title", highscore) + 30), "football_highscore_title.png");
}

// The options' "Automatik" switches card 9 "Anlagen" on (its question left off); the manager puts
// his balance into the savings book and overdraws his account as above, and ends the turn. Before
// his next turn the finance assistant covers the overdraft from the savings book, and the
// account lamp goes out again.
TEST(FootballLamps, TheFinanceAssistantCoversTheOverdraftFromTheSavingsBeforeTheNextTurn) {
    const Installation inst("qv57", DATAKIT_QV57_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    // "Optionen", "Automatik", card 9's switch, back to the desk.
    std::string script = footballFirstTurn() + "after 10000 move 300 100\n" + press(97, 27) + press(40, 376) +
                         press(265, 290) + press(600, 442) + overdrawnWithSavings();
    // "Haupt-Menu", "Weiter"; the interview's first answer (one press answers its questions).
    script += press(600, 442) + press(600, 440) +
              "seen \"[interview] question\" move 435 110\nafter 1000 button left down\nafter 1000 button "
              "left up\n";
    // The next turn has begun while the press was down; its newspaper takes the first close
    // request, the second ends the program.
    script += "after 10000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "turn:debug,options:debug,finance:debug,interview:debug", 1);
    const Installation::Run run = inst.play("assistant", script, {}, false, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);
    const size_t card = logAt(run, "[options] automation card 9 set to 1");
    const size_t lit = logAt(run, "[turn] warning lamps of manager 0 now 01", card);
    const size_t ends = logAt(run, "[turn] turn of manager 0 ends", lit);
    EXPECT_EQ(run.output.find("[finance]"), run.output.find("[finance]", ends))
        << "nothing done within the turn";
    const size_t took = logAt(run, "[finance] assistant of manager 0 took ", ends);
    const size_t out = logAt(run, "[turn] warning lamps of manager 0 now 00", took);
    const size_t next = logAt(run, "[turn] turn of manager 0 begins", out);
    EXPECT_EQ(run.output.find("[turn] turn of manager 0 begins", ends), next)
        << "covered before the next turn";
}
