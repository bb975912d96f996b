// The whole gangs' game with a player: a new city from a seed, three computer gangs and the
// player's gang, whose every planning phase is given through the game screen's own routines as
// a player gives it (the order menu's choices, the target picker's rows or the map, OK, the repeat
// warning answered; a hire, a purchase and a promotion on the management pages), the weeks played
// as the program plays them, in two processes at once: the queued orders and the weeks' digests
// are the same in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "../../net/tests/net_process.h"
#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "orders/tests/scripted_player.h"
#include "city/tests/new_city_fixture.h"
#include "weekly/last_week_report.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 23;
constexpr int kWeeks = 26;

// One game into GAME_OUT/digest.txt: a block a week of the player's turn, the gangs' digest and
// the last week's report of the player's gang by entry type (orders carried out as 100).
HOST_CHILD_ENTRY(ScriptedPlayerGame, Play) {
    const char* out = std::getenv("GAME_OUT");
    CHILD_CHECK(out != nullptr, 3);
    WalkingCityRun run;
    const int started = StartWalkingCity(run, kSeed);
    CHILD_CHECK(started == 0, started);
    city& c = run.C();
    std::ofstream digest(fs::path(out) / "digest.txt", std::ios::binary);
    for (int week = 1; week <= kWeeks; ++week) {
        digest << scriptedplayer::PlayerTurn(c, week);
        const uint32_t clock = c.m_GameClock;
        headlessgame::PlayWeek(c, [&] { digest << scriptedplayer::HireRecruits(c); });
        CHILD_CHECK(!c.m_GameOver && c.m_GameClock > clock, 9);
        const std::map<int, int> entries = ReportEntriesByType();
        digest << headlessgame::Digest(c) << "report";
        for (const auto& [type, n] : entries) digest << ' ' << type << ':' << n;
        digest << '\n';
    }
    digest.close();
    CopyAiLogs(run, out, 1);
    std::_Exit(0);
}

TEST(ScriptedPlayerGame, TheOrdersOfAHalfYearPlayAlikeInTwoProcesses) {
    GameInTwoProcesses game;
    ASSERT_NO_FATAL_FAILURE(PlayInTwoProcesses("ScriptedPlayerGame.Play", "quellatro-player-game", game));
    const std::string &digest = game.digest, &logs = game.logs;
    EXPECT_NE(digest.find("week " + std::to_string(kWeeks) + " "), std::string::npos) << digest;
    // The management pages' actions took: a promotion and every purchase charged at the city's
    // price. Every hire of a recruit takes him off the candidates' list.
    EXPECT_NE(digest.find("promoted 1\n"), std::string::npos) << digest;
    EXPECT_FALSE(std::regex_search(digest, std::regex("\nhired [0-9]+ 0 "))) << digest;
    // A recruit joined and was hired: a lawyer becomes the gang's lawyer, an accountant its
    // accountant.
    std::smatch hire;
    ASSERT_TRUE(std::regex_search(digest, hire, std::regex("\nhired ([0-9]+) 1 kind (26|27) staff ([0-9]+),([0-9]+)\n"))) << digest;
    EXPECT_EQ(hire[1], hire[2] == "27" ? hire[3] : hire[4]);
    // Every go-to given twice was questioned; a yes keeps the second (unless the week has no time
    // for it, which decides whether any is still queued later), a no takes it off again.
    int repeats[2] = {0, 0};
    int bought = 0;
    std::istringstream lines(digest);
    for (std::string line; std::getline(lines, line);) {
        int warned = 0, before = 0, asked = 0, after = 0;
        char answer[4] = {};
        if (std::sscanf(line.c_str(), "repeat warned %d answered %3s orders %d,%d,%d", &warned, answer, &before, &asked, &after) == 5) {
            const bool yes = std::string(answer) == "yes";
            ++repeats[yes];
            EXPECT_EQ(warned, 1) << line;
            EXPECT_EQ(asked, before + 1) << line;
            if (yes) EXPECT_GE(after, before) << line;
            else EXPECT_EQ(after, before) << line;
        }
        int row = 0, paid = 0, listed = 0;
        if (std::sscanf(line.c_str(), "bought %d for %d listed %d", &row, &paid, &listed) != 3) continue;
        ++bought;
        EXPECT_EQ(paid, listed) << line;
        EXPECT_GT(paid, 1) << line;
    }
    EXPECT_EQ(bought, kWeeks);
    EXPECT_GT(repeats[0], 0) << digest;
    EXPECT_GT(repeats[1], 0) << digest;
    // Each of the four choices was queued (go to, guard, explore, recruit by order type) and the
    // player's orders were carried out and reported.
    for (const char* type : {": 0 at", ": 1 at", ": 12 at", ": 15 at"}) EXPECT_NE(digest.find(type), std::string::npos) << type << digest;
    EXPECT_TRUE(std::regex_search(digest, std::regex("\nreport .* 100:[1-9]"))) << digest;
    // An area order without a target person keeps the places picked on the map.
    EXPECT_FALSE(std::regex_search(digest, std::regex(": 1[25] at [^\n]* area 0 people [0-9]+ target 0\n"))) << digest;
    // The report starts again each time the player leaves the screens: its count of orders
    // carried out falls in some week, which a report of the whole game never does.
    int previous = -1, falls = 0;
    std::istringstream reports(digest);
    for (std::string line; std::getline(reports, line);) {
        std::smatch m;
        if (line.rfind("report", 0) != 0 || !std::regex_search(line, m, std::regex(" 100:([0-9]+)"))) continue;
        const int carried = std::stoi(m[1]);
        falls += previous >= 0 && carried < previous;
        previous = carried;
    }
    EXPECT_GT(falls, 0) << digest;
    // The computer gangs go for the player's gang too.
    EXPECT_NE(logs.find("Planning attack on gang 1"), std::string::npos);
    fs::remove_all(game.base);
}

}  // namespace
