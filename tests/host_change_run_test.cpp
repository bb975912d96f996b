// Three strategy games resume one saved network game, and its host leaves in the week: the
// two others go on without him and end the week as one game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

/// The loaded first week's planning: the diplomacy box, which comes up again with the saved
/// first week (before or after the screens take input), answered; then "Begin the working
/// week" and the question's "Yes".
LogScript& beginTheLoadedWeek(LogScript& s) {
    s.on("CreateGameWindow 14 190 150 260 160 ", "move 320 240")
        .after(2000, "key Return down")
        .after(300, "key Return up");
    return s.gamePress("", 556, 450, "message box: Begin the Working Week?").gamePress("", 266, 266);
}

}  // namespace

// The data kit's three saves of "Chicago" at the start of its first week, one on each machine:
// Louie's (the host), Bugs's and Dion's. Each loads his from page 17; the host's connections
// dialog counts the two down as Bugs and then Dion come back, and all three begin the working
// week, which writes each one's weekly save. In the week Louie quits. Bugs, who joined first,
// takes over as the host; Dion follows him, the two bring their worlds to one step and play the
// week out. Both go through the week's end and begin the next week: their weekly saves hold the
// same world, and their generators stand at the same number.
TEST(ThreeStrategyGames, TheHostQuitsInTheWeekAndTheOtherTwoPlayItOutAsOneGame) {
    const uint16_t port = freeUdpPort();
    // The saves name the local network of the run's port.
    setenv("HOST_NET_PORT", std::to_string(port).c_str(), 1);
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE, "chicago_for_three");
    unsetenv("HOST_NET_PORT");
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::vector<std::string> names = {"Louie", "Bugs", "Dion"};
    std::vector<fs::path> machines = {inst.install(), inst.copyFor("bugs"), inst.copyFor("dion")};
    // Each machine keeps only its own saved game.
    for (size_t k = 0; k < machines.size(); ++k) {
        ASSERT_FALSE(machines[k].empty());
        for (size_t other = 0; other < names.size(); ++other)
            if (other != k)
                fs::remove(machines[k] / "Multiplayer Saved Games" / ("Chicago " + names[other] + ".011"));
    }
    const std::string first = "Multiplayer Saved Games\\Chicago Week 1.011";
    const std::string second = "Multiplayer Saved Games\\Chicago Week 2.012";
    const std::string log =
        "net:debug,frontend:debug,session:debug,screens:debug,ui:debug,dialog:info,frames:debug";

    // Louie closes his game a second into the week on the map; the week runs at the clock's
    // top speed, as the saves left it, for some seconds more.
    LogScript louie = logToMultiplayerPage();
    loadFirstSavedGame(louie);
    beginTheLoadedWeek(louie).on("ResumeMapLayer", "move 320 240").after(1000, "close").after(1000, "close");
    std::vector<LogScript> others(2);
    for (LogScript& s : others) {
        s = logToMultiplayerPage();
        loadFirstSavedGame(s);
        // Once the host has gone, the week-end notice is answered; then the next week begins.
        beginTheLoadedWeek(s)
            .on("host machine 1 lost", "move 320 240")
            .on("message box: Week 1 has ended.", "move 320 240");
        s.after(2000, "key Return down").after(300, "key Return up");
        s.gamePress("the screens take input", 556, 450, "message box: Begin the Working Week?")
            .gamePress("", 266, 266);
        s.on("weekly save " + second + " written", "move 320 240").after(3000, "close").after(1000, "close");
    }
    const auto runs =
        inst.playTogether({{"louie", louie.text},
                           {"bugs", others[0].text, machines[1], 0, "Waiting for (2) connection(s)."},
                           {"dion", others[1].text, machines[2], 0, "Waiting for (1) connection(s)."}},
                          port, log);
    ASSERT_EQ(runs.size(), 3u);
    const std::string& louieLog = runs[0].output;
    const long long seed = networkSeed(louieLog);
    EXPECT_GE(seed, 0) << louieLog;
    for (size_t k = 0; k < runs.size(); ++k) {
        const std::string& out = runs[k].output;
        EXPECT_EQ(runs[k].code, 0) << names[k] << "\n" << out;
        EXPECT_NE(out.find("city::Load Multiplayer Saved Games\\Chicago " + names[k] + ".011"),
                  std::string::npos)
            << out;
        EXPECT_EQ(networkSeed(out), seed) << out;
        EXPECT_NE(out.find("weekly save " + first + " written"), std::string::npos) << out;
        EXPECT_EQ(out.find("Irrecoverable synchronization error"), std::string::npos) << out;
    }
    // The host's dialog counts both players back, Bugs first.
    const size_t two = louieLog.find("item 1035 \"Waiting for (2) connection(s).\"");
    const size_t one = louieLog.find("item 1035 \"Waiting for (1) connection(s).\"", two);
    const size_t none = louieLog.find("item 1035 \"Waiting for (0) connection(s).\"", one);
    ASSERT_NE(two, std::string::npos) << louieLog;
    ASSERT_NE(one, std::string::npos) << louieLog;
    ASSERT_NE(none, std::string::npos) << louieLog;
    EXPECT_EQ(louieLog.find("weekly save " + second), std::string::npos) << "Louie left in the first week";

    // Louie left while the week ran on the map: Bugs took over, Dion was told and followed him,
    // and both played the week out and began the next.
    const std::string& bugs = runs[1].output;
    const std::string& dion = runs[2].output;
    for (const std::string* out : {&bugs, &dion}) {
        const size_t map = out->find("ResumeMapLayer", out->find("weekly save " + first + " written"));
        const size_t lost = out->find("host machine 1 lost", map);
        const size_t ended = out->find("message box: Week 1 has ended.", lost);
        ASSERT_NE(map, std::string::npos) << *out;
        ASSERT_NE(lost, std::string::npos) << *out;
        ASSERT_NE(ended, std::string::npos) << "the week ended after the host had left: " << *out;
        EXPECT_NE(out->find("weekly save " + second + " written", ended), std::string::npos) << *out;
    }
    const size_t takeOver = bugs.find("this machine is the new host", bugs.find("host machine 1 lost"));
    ASSERT_NE(takeOver, std::string::npos) << bugs;
    EXPECT_NE(bugs.find("machine 3 rejoined", takeOver), std::string::npos) << bugs;
    EXPECT_NE(bugs.find("catch-up verdict: ", takeOver), std::string::npos) << bugs;
    EXPECT_NE(bugs.find("status box (OK, Disconnect): You are the new network host.", takeOver),
              std::string::npos)
        << bugs;
    const size_t told = dion.find("status box (OK, Disconnect): Louie has disconnected.");
    ASSERT_NE(told, std::string::npos) << dion;
    EXPECT_EQ(dion.substr(0, dion.find("weekly save " + second)).find("this machine is the new host"),
              std::string::npos)
        << dion;

    // Their weekly saves hold one world. What differs is each machine's own: the clock words of
    // the world state (each machine's clock), the gang its player plays, and its description of
    // the session, which says who hosts it now and names the same saved game of two players.
    auto b = savedChunks(machines[1], second);
    auto d = savedChunks(machines[2], second);
    ASSERT_FALSE(b.empty()) << "Bugs's weekly save";
    ASSERT_FALSE(d.empty()) << "Dion's weekly save";
    ASSERT_EQ(b.size(), d.size());
    const auto word = [](const std::vector<uint8_t>& v, size_t at) {
        return v.size() < at + 4 ? 0u
                                 : uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 |
                                       uint32_t(v[at + 3]) << 24;
    };
    EXPECT_EQ(word(b[17], 0), 1u) << "Bugs hosts the session";
    EXPECT_EQ(word(d[17], 0), 0u);
    EXPECT_EQ(word(b[17], 4), word(d[17], 4)) << "the generator's number and the players";
    EXPECT_EQ(word(b[17], 4) & 0xFFFF, 2u);
    ASSERT_GE(b[6].size(), 1u);
    ASSERT_GE(d[6].size(), 1u);
    EXPECT_EQ(b[6][0], 1) << "Bugs plays the second gang";
    EXPECT_EQ(d[6][0], 2) << "Dion the third";
    for (auto* chunks : {&b, &d}) {
        std::vector<uint8_t>& world = (*chunks)[2];
        ASSERT_GE(world.size(), 34u);
        std::fill(world.begin() + 26, world.begin() + 34, uint8_t{0});
        (*chunks)[6][0] = 0;
        chunks->erase(17);
    }
    EXPECT_EQ(word(b[2], 0), word(d[2], 0)) << "the generators stand at the same number";
    for (const auto& [id, bytes] : b) EXPECT_TRUE(bytes == d[id]) << "chunk " << id;

    keep(runs[1], frameAfterLog(bugs, "status box (OK, Disconnect): You are the new network host."),
         "network-host-change-new-host.png", 0.5);
    keep(runs[2], frameAfterLog(dion, "message box: Week 1 has ended."), "network-host-change-week-ended.png",
         1.0);
    keep(runs[2], frameAfterLog(dion, "message box: Begin the Working Week?", told),
         "network-host-change-next-week.png", 0.5);
}
