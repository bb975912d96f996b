// The whole gangs' game with a player: a new city from a seed, three computer gangs and the
// player's gang, whose every planning phase is given through the game screen's own routines as
// a player gives it (the order menu's choices, the target picker's rows or the map, OK, the repeat
// warning answered; a hire, a purchase and a promotion on the management pages), the weeks played
// as the program plays them, in two processes at once: the queued orders and the weeks' digests
// are the same in both. The same player on a client machine: the host's city and the client's go
// in step through the session's turns, his orders reaching the host as game commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "../../net/tests/net_process.h"
#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "orders/tests/scripted_player.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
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

constexpr int kNetworkWeeks = 3;

// Pumps the session as the game's steps do until `done`; false after the tests' wait.
bool PumpUntil(CNetSession& n, const std::function<bool()>& done) {
    const uint64_t end = host::tickCount64() + nettest::kWaitMs;
    while (!done()) {
        if (host::tickCount64() >= end) return false;
        n.Tick();
        n.m_PlayerEvent->wait(1);
    }
    return true;
}

// One machine of the network game (the host with GAME_HOST set). The session starts the game as
// the program does: both players send their set-ups, the host gives the slots their gangs and
// starts the game, and each machine seeds it and applies the agreed set-up (the two gangs nobody
// plays are the computer's) before it builds its city. The seed is the test's own (the host's
// draw would make every run another game). Each week: the screens (the client's hires and orders
// through the script, each action waiting for its command back from the host; the host's player
// gives none), the ready wait, the wait window's steps, then the week's ticks, which the session's
// turns let run. GAME_OUT/digest.txt gets, per week, the client's gang's queued orders after the
// screens and the gangs' digest after the week's end; the client's actions go to actions.txt.
HOST_CHILD_ENTRY(ScriptedPlayerGame, Machine) {
    const char* out = std::getenv("GAME_OUT");
    CHILD_CHECK(out != nullptr, 3);
    const bool hosting = std::getenv("GAME_HOST") != nullptr;
    nettest::Machine m;
    CNetSession& n = *m.net;
    int start = 0;
    const auto startSession = [&](city&) {
        if (hosting) {
            const uint16_t port = nettest::HostOnSomePort(m, "Hanna");
            if (port == 0) return void(start = 20);
            std::ofstream(fs::path(out) / "port.new") << port;
            fs::rename(fs::path(out) / "port.new", fs::path(out) / "port");
        } else if (!m.Join(nettest::EnvPort(), "Carl")) {
            return void(start = 21);
        }
        const auto coloured = [&] {
            if (n.CountPlayers() != 2 || !n.m_HostId) return false;
            for (const PlayerSlot& p : n.m_Slots)
                if (p.m_Id && !p.m_Colour) return false;
            return true;
        };
        if (!m.PollUntil(coloured)) return void(start = 22);
        n.SubmitPlayerSetup();
        // The host starts the game once it has everybody's set-up; the slot table gives the gangs.
        const auto begun = [&] {
            for (const PlayerSlot& p : n.m_Slots)
                if (p.m_Id && !p.m_Gang) return false;
            return n.m_bGameStartReceived != 0;
        };
        if (!m.PollUntil(begun)) return void(start = 23);
        g_pNetSession = &n;
        n.m_Seed = kSeed;
        n.SeedGame();
        n.ApplyPlayerSetup(g_GameSetup);
    };
    WalkingCityRun run;
    const int started = StartWalkingCity(run, kSeed, startSession);
    CHILD_CHECK(start == 0, start);
    CHILD_CHECK(started == 0, started);
    city& c = run.C();
    n.FormatPlayerNames();
    // Each player's gang by the slot table; the others are the computer's.
    const auto gangOf = [&](bool host) {
        for (const PlayerSlot& p : n.m_Slots)
            if (p.m_Id && (p.m_Id == n.m_HostId) == host) return p.m_Gang - 1;
        return -1;
    };
    const int clientGang = gangOf(false), hostGang = gangOf(true);
    CHILD_CHECK(clientGang >= 0 && hostGang >= 0 && clientGang != hostGang, 24);
    CHILD_CHECK(c.m_PlayerSlot == (hosting ? hostGang : clientGang) && c.m_NetworkTicks == 1, 25);
    for (int g = 0; g < 4; ++g) CHILD_CHECK(n.IsComputerGang(g) == (g != clientGang && g != hostGang), 26);
    CGangLeader& player = *c.m_Gangs[clientGang];
    player.m_Cash = c.m_Gangs[hostGang]->m_Cash = 1000000;
    bool pumped = true;
    int back = 0;
    const scriptedplayer::Settle settle = [&](CGameScreen& s) {
        back += s.m_bNetworkBusy;
        pumped = pumped && PumpUntil(n, [&] {
            s.FinishNetworkAction();
            return s.m_bNetworkBusy == 0;
        });
    };
    std::ofstream digest(fs::path(out) / "digest.txt", std::ios::binary);
    std::ofstream actions(fs::path(out) / "actions.txt", std::ios::binary);
    digest << "client's gang " << clientGang << " host's gang " << hostGang << '\n';
    // The ready wait: every player's ready message, as the slot table shows them.
    const auto readyWait = [&] {
        n.WaitForReady();
        const bool all = PumpUntil(n, [&] {
            for (const PlayerSlot& p : n.m_Slots)
                if (p.m_Id && !p.m_Ready) return false;
            return true;
        });
        n.CloseStatusDialogs();
        n.ClearBarrierFlags();
        return all;
    };
    CClock clock;
    // The game opens on the screens.
    c.m_WeekEnding = 1;
    n.m_StartPhase = 1;
    for (int week = 1; week <= kNetworkWeeks; ++week) {
        if (!hosting) {
            if (week > 1) actions << scriptedplayer::HireRecruits(c, settle);
            actions << scriptedplayer::PlayerTurn(c, week, settle);
            CHILD_CHECK(pumped, 31);
            actions << "commands back " << back << '\n';
            back = 0;
        }
        CHILD_CHECK(readyWait(), 30);
        n.m_StartPhase = 4;
        digest << "week " << week << " orders\n" << scriptedplayer::QueuedOrders(player);
        if (week > 1) headlessgame::WaitWindowSteps(c);
        c.m_WeekEnding = 0;
        // The client's player holds the faster key: the speed is a command of the turn batch.
        if (!hosting) {
            KeyStateTable[27] = 1;
            clock.HandleSpeedKeys();
            KeyStateTable[27] = 0;
        }
        const uint32_t start = c.m_GameClock;
        int ticks = 0;
        uint64_t held = 0;
        while (!c.m_WeekEnding && !c.m_GameOver && n.IsNetworkGame()) {
            const uint32_t before = c.m_GameClock;
            c.Tick();
            n.Tick();
            if (c.m_GameClock != before) {
                ++ticks;
                held = 0;
                continue;
            }
            // Held by the session: the other machine's messages are awaited.
            if (!held) held = host::tickCount64();
            CHILD_CHECK(host::tickCount64() - held < nettest::kWaitMs, 32);
            n.m_PlayerEvent->wait(1);
        }
        // A difference in the generators' samples, which the client compares with the host's,
        // would have ended the session.
        CHILD_CHECK(n.IsNetworkGame() && !c.m_GameOver && c.m_GameClock > start, 33);
        CHILD_CHECK(hosting || n.m_HostSampleCount > static_cast<uint32_t>(week), 34);
        digest << "ticks " << ticks << '\n';
        c.EndOfWeek();
        for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0)) DestroyWindowAt(index);
        c.m_WeekStartClock = c.m_GameClock;
        digest << headlessgame::Digest(c);
        if (!hosting) {
            actions << "report";
            for (const auto& [type, count] : ReportEntriesByType()) actions << ' ' << type << ':' << count;
            actions << '\n';
        }
    }
    // Neither machine leaves while the other still plays: the last table, which the other's
    // wait ends on, is sent and through (a loss or two take seconds).
    CHILD_CHECK(readyWait(), 35);
    CHILD_CHECK(PumpUntil(n, [&] { return !n.m_bSlotTableDeferred; }), 36);
    n.WaitForAcknowledgements(nettest::kWaitMs);
    digest.close();
    actions.close();
    g_pNetSession = nullptr;
    std::_Exit(0);
}

TEST(ScriptedPlayerGame, ThePlayerOnAClientMachineKeepsBothCitiesInStepWeekByWeek) {
    const fs::path base = fs::temp_directory_path() / ("quellatro-net-game-" + fs::read_symlink("/proc/self").filename().string());
    for (const char* side : {"host", "client"}) fs::create_directories(base / side);
    {
        // Both ways some datagrams are lost, some come twice and some after the next one. Each
        // loss costs a resend's 200 ms or more of real time: a few per week keep the run short.
        const std::string faults = "HOST_NET_FAULTS=drop=41,repeat=3,reorder=29 ";
        nettest::ChildRun host("ScriptedPlayerGame.Machine", faults + "GAME_HOST=1 GAME_OUT=" + (base / "host").string());
        const uint64_t end = host::tickCount64() + nettest::kWaitMs;
        while (!fs::exists(base / "host" / "port") && !host.finished() && host::tickCount64() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string port = ReadAll(base / "host" / "port");
        ASSERT_FALSE(port.empty());
        nettest::ChildRun client("ScriptedPlayerGame.Machine",
                                 faults + "NET_TEST_PORT=" + port + " GAME_OUT=" + (base / "client").string());
        ASSERT_EQ(client.exitCode(), 0);
        ASSERT_EQ(host.exitCode(), 0);
    }
    const std::string digest = ReadAll(base / "host" / "digest.txt");
    const std::string actions = ReadAll(base / "client" / "actions.txt");
    EXPECT_EQ(ReadAll(base / "client" / "digest.txt"), digest);
    EXPECT_NE(digest.find("week " + std::to_string(kNetworkWeeks) + " random"), std::string::npos) << digest;
    // The client's orders reached the host: the client's gang holds them after the screens.
    EXPECT_NE(actions.find("promoted 1\n"), std::string::npos) << actions;
    EXPECT_FALSE(std::regex_search(actions, std::regex("\ncommands back 0\n"))) << actions;
    for (int week = 1; week <= kNetworkWeeks; ++week)
        EXPECT_TRUE(std::regex_search(digest, std::regex("week " + std::to_string(week) + " orders\nqueued "))) << digest;
    // The speed command landed in the week's first turns: a week at speed 10 is 2,400 ticks.
    std::smatch ticks;
    for (auto it = digest.cbegin(); std::regex_search(it, digest.cend(), ticks, std::regex("ticks ([0-9]+)\n")); it = ticks[0].second)
        EXPECT_LT(std::stoi(ticks[1]), 2500) << digest;
    // The player's orders were carried out and reported on his machine.
    EXPECT_TRUE(std::regex_search(actions, std::regex("\nreport .* 100:[1-9]"))) << actions;
    fs::remove_all(base);
}

}  // namespace
