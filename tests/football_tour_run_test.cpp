// The football game's screens as a manager meets them on a tour of a running season: a game
// saved at the turn of the first league match day is loaded from the start menu. On the set-up
// menu the pool's and the tactics page's tabs are opened and the player bonus typed into the
// calculator; the club menu's youth and stadium pages, the finance menu's credit page and the
// season menu's league table follow, and the game is saved into a free slot under a typed
// comment. Another run plays the match day: the pre-match line-ups, the team talk at half-time,
// the taker picked for a corner, the scoreboard at the final whistle and the table of the
// matchday just played. A third loads a
// save whose file was cut off halfway, pressing the slot's row longer than the load takes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace {

/// From the introduction to the start menu's "Laden" and a press on slot 1's row, which loads
/// while the button is down and is held `hold` ms; then the notice of how the load went.
std::string loadSlotOne(Script& script, int hold = 1000) {
    script.add("frame 40 button left down\nafter 2000 button left up\n" + pressAt(2000, 70, 400) +
               "after 5000 move 320 169\nafter 1000 button left down\n");
    return "after " + std::to_string(hold) + " button left up\n";
}

/// The settings' game functions: the set-piece taker's choice and the television report off,
/// so that the match day plays on the virtual clock; the menu left with the right button.
std::string matchDaySettings() {
    return pressAt(5000, 97, 27) + pressAt(8000, 312, 418) + pressAt(3000, 430, 284) + pressAt(3000, 450, 358) +
           pressAt(3000, 200, 104) + pressAt(3000, 300, 300, "right");
}

/// Where the start menu's "Weiter" field lies: no other screen of the runs has it.
std::vector<uint8_t> weiterField(const Installation::Run& run, int frame) {
    return frameArea(run, frame, 510, 340, 120, 120);
}

/// The place in the log after which frame `index` was presented.
size_t afterFrame(const Installation::Run& run, int index) {
    return run.output.find("[frames] frame " + std::to_string(index + 1) + "\n");
}

}  // namespace

TEST(FootballTour, TheSetUpClubAndSeasonPagesAndASaveUnderATypedComment) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    const std::string release = loadSlotOne(script);
    script.add(release);
    script.add(pressAt(2000, 320, 300) + "seen \"[turn] turn of manager 0 begins\" move 300 100\n");
    // The set-up menu ("Setup"), its "TOTO" tab, then "Taktik" and the bonus: the calculator's
    // field cleared with Space, the digits typed on their keys and as text, Enter.
    script.add("after 10000 move 300 101\n" + pressAt(2000, 97, 457) + "seen \"[setup] tab\" move 300 300\n" +
               pressAt(3000, 24, 329) + "seen \"[setup] tab 4\" move 300 300\n" + pressAt(3000, 65, 417) +
               "seen \"[setup] tab 6\" move 300 300\n" + pressAt(3000, 400, 285) +
               "after 1000 move 300 460\nafter 2000 key Space\nafter 300 key 1\nafter 300 key 2\nafter 300 key 3\n"
               "after 300 text 45\n");
    const int enterLine = script.add("after 1000 key Return\n");
    script.add("after 5000 move 301 460\n" + pressAt(2000, 600, 440));
    // "Verein" and its "Nachwuchs" page; "Saison" and its "Tabelle".
    script.add(pressAt(5000, 65, 65) + pressAt(5000, 24, 155));
    const int youthLeft = script.add("after 5000 move 300 460\n");
    // Its "Stadion" page.
    script.add(pressAt(2000, 40, 376));
    const int stadiumLeft = script.add("after 5000 move 300 460\n" + pressAt(2000, 600, 440));
    // "Finanzen" and its "Kredit" page.
    script.add(pressAt(5000, 40, 108) + pressAt(5000, 40, 376));
    const int creditLeft = script.add("after 5000 move 300 460\n" + pressAt(2000, 600, 440));
    script.add(pressAt(5000, 40, 376) + pressAt(5000, 97, 457));
    const int tableLeft = script.add("after 5000 move 300 460\n" + pressAt(2000, 600, 440));
    // "Optionen", "Laden Sichern", "Speichern", the third slot's row, the comment typed.
    script.add(pressAt(5000, 97, 27) + pressAt(5000, 65, 65) + pressAt(3000, 255, 433) + pressAt(3000, 237, 230) +
               "after 2000 text Meister aus Ahlburg\n");
    const int commentLine = script.add("after 1000 key Return\n");
    script.add("seen \"[dialog] box shown\" move 320 300\n" + pressAt(2000, 320, 300) +
               "after 3000 close\nafter 1000 close\n");
    setenv("HOST_LOG", "save:debug,turn:debug,setup:debug,dialog:debug,frames:debug,input:debug", 1);
    const Installation::Run run = inst.play("tour", script.text(), {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);

    // The load: from the notice of the loaded game to the turn's desk no frame shows the start
    // menu again.
    const int menu = frameBefore(run, 3);
    const size_t loaded = logAt(run, "[save] slot 1 loaded");
    const size_t turn = logAt(run, "[turn] turn of manager 0 begins", loaded);
    const int first = frameBeforeLog(run.output, loaded) + 1, desk = frameAfterLog(run.output, "[turn] turn of", loaded);
    ASSERT_GE(menu, 0);
    ASSERT_GT(desk, first);
    for (int f = first; f <= desk + 5; ++f) EXPECT_NE(weiterField(run, f), weiterField(run, menu)) << "frame " << f;
    keepFrame(run, frameOf(run, desk + 5), "football_tour_after_load.png");

    // Back on the desk after the set-up menu the share ticker runs along the foot of the
    // screen: the desk's middle, which its window's table place would put it across, is as it
    // was before the menu.
    const size_t setup = logAt(run, "[turn] menu 7 opened", turn);
    const int before = frameBeforeLog(run.output, setup),
              after = frameBeforeLog(run.output, logAt(run, "[turn] menu 1 opened", setup));
    ASSERT_GT(after, before);
    EXPECT_EQ(frameArea(run, after, 220, 226, 350, 12), frameArea(run, before, 220, 226, 350, 12));
    keepFrame(run, after, "football_tour_desk_after_menu.png");

    // The calculator took the typed digits; the page shows the bonus stored from them.
    keepFrame(run, frameBefore(run, enterLine), "football_tour_calculator.png");
    logAt(run, "[setup] player bonus of manager 0 set to 12345 DM", turn);
    keepFrame(run, frameBefore(run, enterLine + 2), "football_tour_tactics.png");
    keepFrame(run, frameBefore(run, youthLeft), "football_tour_youth.png");
    // The club's "Stadion" page draws the ground's plan over the youth page's table.
    EXPECT_NE(frameArea(run, frameBefore(run, stadiumLeft), 180, 80, 200, 170),
              frameArea(run, frameBefore(run, youthLeft), 180, 80, 200, 170));
    keepFrame(run, frameBefore(run, stadiumLeft), "football_tour_stadium.png");
    // The bank's credit page puts its table where the stadium's plan was.
    EXPECT_NE(frameArea(run, frameBefore(run, creditLeft), 190, 75, 260, 110),
              frameArea(run, frameBefore(run, stadiumLeft), 190, 75, 260, 110));
    keepFrame(run, frameBefore(run, creditLeft), "football_tour_credit.png");
    keepFrame(run, frameBefore(run, tableLeft), "football_tour_table.png");

    // The comment was typed whole, in both cases, and the slot holds it.
    keepFrame(run, frameBefore(run, commentLine), "football_tour_comment.png");
    logAt(run, "[dialog] box shown: Ihr Spiel wurde korrekt gespeichert.", turn);
    const std::vector<uint8_t> slot = datakit::readFile(inst.install() / "save" / "spiel2" / "grafinfo.sav");
    ASSERT_GE(slot.size(), 84u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data()) + 4), "Meister aus Ahlburg");
    // The window's first close request is answered with the quit question, the second ends the
    // program.
    const size_t quit = logAt(run, "[turn] the quit questions for the window's close", turn);
    logAt(run, "[dialog] box shown: Wollen Sie dieses unbeschreiblich tolle Programm wirklich schon beenden?",
          quit);
    keepFrame(run, static_cast<int>(run.frameFiles.size()) - 1, "football_tour_quit_question.png");
}

TEST(FootballTour, TheMatchDaysLineUpsTeamTalkAndScoreboard) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "season_saves");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(loadSlotOne(script) + pressAt(2000, 320, 300) +
               "seen \"[turn] turn of manager 0 begins\" move 300 100\nafter 10000 move 300 101\n" +
               matchDaySettings());
    // "Weiter" ends the turn; the press conference takes the first answer, and a press leaves
    // the line-ups.
    script.add(pressAt(3000, 600, 440));
    for (int i = 0; i < 3; ++i) script.add("after 4000 move 430 115\nafter 1000 button left down\nafter 500 button left up\n");
    // The team talk is left with the right button, then "Zweite Halbzeit".
    script.add("seen \"[match] half-time break\" move 320 300\nafter 20000 move 321 300\n"
               "after 3000 button right down\nafter 1000 button right up\n");
    script.add(
        "after 2500 move 600 440\nafter 300 button left down\nafter 300 button left up\n"
        "after 300 button right down\nafter 100 button right up\n");
    // The corner of the second half: the taker window's second row, pointed at, then pressed.
    script.add("seen \"taker window of club 16 opened\" move 300 183\nafter 2000 move 301 183\n");
    const int takerPress = script.add("after 1000 button left down\n");
    script.add("after 300 button left up\n");
    // The second corner's window is left with the right button: the match draws its taker.
    script.add(
        "seen \"taker window of club 16 opened\" move 300 300\nafter 1000 button right down\n"
        "after 300 button right up\n");
    script.add("seen \"[match] table of league\" close\nafter 1000 close\n");
    setenv("HOST_LOG", "match:debug,turn:debug,tables:debug,frames:debug,input:debug", 1);
    const Installation::Run run = inst.play("matchday", script.text(), {}, false);
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);

    // The line-ups' header is the screen's own ground all over, not the turn screen below it.
    const size_t ends = logAt(run, "[turn] turn of manager 0 ends");
    const size_t lineups = logAt(run, "[match] line-ups of clubs 16 and 17 shown", ends);
    const int shown = frameAfterLog(run.output, "[match] line-ups of clubs", ends);
    keepFrame(run, shown, "football_tour_lineups.png");
    const std::vector<uint8_t> ground = frameArea(run, shown, 10, 10, 1, 1);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 90}, {200, 90}, {440, 60}, {630, 95}, {320, 5}})
        EXPECT_EQ(frameArea(run, shown, x, y, 1, 1), ground) << x << "," << y;

    // The team talk's crest turns over the dressing room: no frame of the talk shows a black
    // pixel in the crest's 56 x 56 place.
    const size_t talk = logAt(run, "[match] half-time break", lineups);
    const int from = frameAfterLog(run.output, "[match] half-time break", lineups);
    const int to = frameAfterLog(run.output, "[match] match-day menu opened", talk);
    ASSERT_GT(to, from);
    for (int f = from; f < to; f += 4) {
        const std::vector<uint8_t> crest = frameArea(run, f, 516, 3, 56, 56);
        int black = 0;
        for (size_t i = 0; i + 2 < crest.size(); i += 3) black += crest[i] + crest[i + 1] + crest[i + 2] == 0;
        EXPECT_EQ(black, 0) << "frame " << f;
    }
    keepFrame(run, from + 40, "football_tour_team_talk.png");
    keepFrame(run, from + 100, "football_tour_team_talk_later.png");

    // The weather of the day in July, as the game was saved with it: not 0 degrees.
    const std::regex degrees(R"(\[match\] board 0: .* (-?\d+) degrees)");
    std::smatch weather;
    ASSERT_TRUE(std::regex_search(run.output, weather, degrees));
    EXPECT_GE(std::stoi(weather[1]), 26 - 6 - 3) << weather[0];

    // The taker picked takes the corner: the window's second row under the arrow is framed, and
    // the caption of the corner names the player of that row.
    const size_t window = logAt(run, "[match] taker window of club 16 opened", talk);
    const int pointed = frameBefore(run, takerPress);
    keepFrame(run, pointed, "football_tour_taker_window.png");
    const std::vector<uint8_t> border = frameArea(run, pointed, 179, 200, 1, 1);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{198, 176}, {420, 176}, {420, 188}, {197, 182}})
        EXPECT_EQ(frameArea(run, pointed, x, y, 1, 1), border)
            << "the second row's frame at " << x << "," << y;
    EXPECT_NE(frameArea(run, pointed, 420, 190, 1, 1), border) << "the third row is not framed";
    const std::regex closed(R"(\[match\] taker window closed \(\d+: ([^)]+)\))");
    std::smatch taker;
    const std::string afterWindow = run.output.substr(window);
    ASSERT_TRUE(std::regex_search(afterWindow, taker, closed));
    const size_t corner = logAt(run, "[match] 3-D scene of kind 3", window);
    const size_t caption = logAt(run, "[match] caption: ", corner);
    const std::string line = run.output.substr(caption, run.output.find('\n', caption) - caption);
    EXPECT_NE(line.find(taker[1].str()), std::string::npos) << line;
    keepFrame(run, frameOf(run, frameAfterLog(run.output, line, caption) + 20),
              "football_tour_taker_corner.png");

    // The scoreboard at the final whistle, its events' labels each in its own place; the table
    // after it names the matchday just played.
    const size_t table = logAt(run, "[match] table of league", talk);
    const int board = frameBeforeLog(run.output, table);
    keepFrame(run, board, "football_tour_scoreboard.png");
    EXPECT_LT(afterFrame(run, board), table);
    logAt(run, "[tables] title \"Tabelle 1. Liga, am 1. Spieltag", table);
    keepFrame(run, frameAfterLog(run.output, "[tables] title", table) + 10,
              "football_tour_matchday_table.png");
}

TEST(FootballTour, ACutOffSaveShowsTheReadErrorAndTheGameGoesOnFromTheStartMenu) {
    const Installation inst("qv57", DATAKIT_QV57_EXE, "truncated_save");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    // The row's press is held 4 s, well past the load and the read error's box.
    const std::string release = loadSlotOne(script, 4000);
    const int releaseLine = script.add(release);
    const int firstClose = script.add(pressAt(3000, 320, 300));
    const int secondClose = script.add(pressAt(3000, 320, 301));
    // The load-only screen's "Weiter" goes back to the start menu.
    const int weiter = script.add(pressAt(3000, 600, 440));
    script.add("after 5000 move 320 300\nafter 2000 close\nafter 1000 close\n");
    setenv("HOST_LOG", "save:debug,dialog:debug,frames:debug,input:debug", 1);
    const Installation::Run run = inst.play("cutoff", script.text());
    unsetenv("HOST_LOG");
    EXPECT_EQ(run.code, 0);

    // The read error's box opens while the button is still down and stays after its release.
    const size_t box = logAt(run, "[dialog] box shown: !\xA7Lesefehler auf Kelmatorix Diskette! Programm ist nicht mehr "
                                  "fortf}hrbar. Bitte starten Sie den Computer neu.");
    const size_t released = logAt(run, "[input] line " + std::to_string(releaseLine) + " played");
    const size_t closed = logAt(run, "[dialog] box closed", box);
    EXPECT_LT(box, released);
    EXPECT_LT(released, closed);
    EXPECT_GT(closed, logAt(run, "[input] line " + std::to_string(firstClose + 1) + " played"))
        << "only the next press closes it";
    keepFrame(run, frameBefore(run, firstClose), "football_tour_read_error.png");
    // Then the failed load's notice; the screen stays on the slot list, nothing was loaded.
    const size_t notice = logAt(run,
                                "[dialog] box shown: W\x84hrend des Ladens trat ein Fehler auf. Der aktuelle "
                                "Spielstand k\x94nnte besch\x84" "digt sein.",
                                closed);
    keepFrame(run, frameBefore(run, secondClose + 3), "football_tour_load_failed.png");
    EXPECT_EQ(run.output.find("[save] slot 1 loaded"), std::string::npos);
    EXPECT_LT(notice, logAt(run, "[input] line " + std::to_string(secondClose + 1) + " played"));
    // "Weiter" leaves the load for the start menu, whose "Weiter" field is back.
    const int start = frameBefore(run, 3);
    const int back = static_cast<int>(run.frames.size()) - 1;
    keepFrame(run, back, "football_tour_start_menu_again.png");
    EXPECT_EQ(weiterField(run, back), weiterField(run, start));
    EXPECT_GE(frameBefore(run, weiter), 0);
}
