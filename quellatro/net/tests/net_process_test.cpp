// Session objects in separate processes over 127.0.0.1: every message kind between a host and
// a client whose session layers lose, repeat and damage datagrams, and a session that carries
// on when its host process ends without a word. Until the game creates and joins sessions
// itself, the tests open them through the host and hand them to the session object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "net_process.h"

namespace {

using namespace nettest;

const uint8_t kRecord[4] = {17, 0, 3, 0};
// A game command of an id without a payload: it travels and changes nothing.
const uint8_t kGameCommand[8] = {48, 0, 0, 0, 0, 0, 0, 0};

// The client of the two-process test: joins, sends every message a client sends, one at a
// time once the previous one is acknowledged, and checks what the host sends back.
HOST_CHILD_ENTRY(NetProcess, Client) {
    Machine m;
    // The host's options land in the front end's.
    CFrontEnd frontEnd(nullptr);
    g_pFrontEnd = &frontEnd;
    CHILD_CHECK(m.Join(EnvPort(), "Carl"), 2);
    CNetSession& n = *m.net;
    auto acknowledged = [&] { return m.PollUntil([&] { return n.m_OutstandingList.empty(); }); };
    CHILD_CHECK(m.PollUntil([&] { return m.OwnSlot() >= 0 && n.m_Slots[m.OwnSlot()].m_Colour != 0; }), 3);
    const uint8_t colour = n.m_Slots[m.OwnSlot()].m_Colour;
    const uint32_t own = n.GetOwnPlayerId();
    PlayerSetup setup;
    std::strcpy(setup.m_FirstName, "Carl");
    // What the lobby of a resumed game takes, then what the game takes once the host says so.
    const std::vector<std::vector<uint8_t>> lobby = {msg::PlayerSetupMessage(setup, colour),
                                                     msg::Word(msg::kReady, 1),
                                                     msg::ResumedPlayer(777, 2),
                                                     msg::Chat("hello host"),
                                                     msg::HeaderOnly(msg::kLoaded),
                                                     msg::Word(msg::kRingCount, 0)};
    const std::vector<std::vector<uint8_t>> game = {
        msg::Word(msg::kTurnAcknowledgement, 0), msg::Record(msg::kClientCommand, kRecord, sizeof kRecord),
        msg::Record(msg::kInterfaceCommand, kGameCommand, 8), msg::PendingCount(3, 0)};
    for (const auto& out : lobby) {
        CHILD_CHECK(m.SendToHost(out) == 1, 4);
        CHILD_CHECK(acknowledged(), 5);
    }
    m.SendToAll(msg::Word(msg::kPlayerMinimised, own));
    CHILD_CHECK(acknowledged(), 6);
    m.SendToAll(msg::Word(msg::kPlayerRestored, own));
    CHILD_CHECK(acknowledged(), 7);
    m.SendToHost(msg::Chat("lobby done"));
    CHILD_CHECK(m.PollUntil([&] { return m.ChatFrom(0, "play"); }), 21);
    for (const auto& out : game) {
        CHILD_CHECK(m.SendToHost(out) == 1, 4);
        CHILD_CHECK(acknowledged(), 5);
    }
    m.SendToHost(msg::HeaderOnly(msg::kPauseRequest));
    // Each request is through (acknowledged, so never sent again) before the next.
    CHILD_CHECK(m.PollUntil([&] { return n.m_Paused[m.OwnSlot()] == 1 && n.m_OutstandingList.empty(); }), 8);
    m.SendToHost(msg::HeaderOnly(msg::kResumeRequest));
    CHILD_CHECK(m.PollUntil([&] { return n.IsAnyPaused() == 0 && n.m_OutstandingList.empty(); }), 9);

    CHILD_CHECK(m.PollUntil([&] {
        return n.m_bGameStartReceived && n.m_ReceivedCommands.size() == 10 && n.m_bOwnCommandBack &&
               n.m_bVerdictReceived && frontEnd.MultiplayerOptions().m_StartingHoods == 9 && n.dwHostClock == 42;
    }), 10);
    CHILD_CHECK(n.m_Seed == 4242, 11);
    CHILD_CHECK(std::strcmp(FrontEndPlayerSetups()[colour - 1].m_FirstName, "Carl") == 0, 12);
    CHILD_CHECK(frontEnd.MultiplayerOptions().m_StartingHoods == 9, 13);
    CHILD_CHECK(n.m_bExecuteVerdict == 1 && n.m_bDiscardVerdict == 0, 14);
    CHILD_CHECK(n.m_RingCounter == 1, 15);
    CHILD_CHECK(n.m_ReceivedCommands.size() == 10, 17);  // repeats dropped
    CHILD_CHECK(n.CheckSum > 0, 18);                      // the damaged ones were noticed
    m.SendToHost(msg::Chat("client done"));
    CHILD_CHECK(m.PollUntil([&] { return !n.IsNetworkGame(); }), 19);
    CHILD_CHECK(n.m_StatusCode == 8, 20);
    std::fprintf(stderr, "client: check word failures %u, resent %u, duplicates %u\n", n.CheckSum, n.Resent,
                 n.DuplicateCount);
    std::_Exit(0);
}

TEST(NetProcesses, HostAndClientExchangeEveryMessageOverDamagedDatagrams) {
    Machine host;
    const uint16_t port = HostOnSomePort(host, "Hanna");
    ASSERT_NE(port, 0);
    CNetSession& n = *host.net;
    host::NetFaults faults;
    faults.dropEvery = 4;
    faults.repeatEvery = 3;
    faults.damageEvery = 5;
    faults.damageOffset = 9;
    n.m_pDirectPlay->setFaults(faults);
    ChildRun client("NetProcess.Client",
                    "NET_TEST_PORT=" + std::to_string(port) + " HOST_NET_FAULTS=drop=5,repeat=3,damage=7,offset=0");

    bool sawMinimised = false, sawPaused = false;
    int carl = -1;
    auto clientSlot = [&] {
        for (int i = 0; i < 4; ++i)
            if (n.m_Slots[i].m_Id && n.m_Slots[i].m_Id != n.GetOwnPlayerId()) return i;
        return -1;
    };
    // A resumed game's lobby; then the game, in the middle of a catch-up.
    n.m_bResumedGame = 1;
    ASSERT_TRUE(host.PollUntil([&] {
        sawMinimised |= n.m_bAnyMinimised != 0;
        return host.ChatFrom(0, "lobby done");
    }));
    n.m_bGameStartReceived = 1;
    n.m_bCatchUpMode = 1;
    host.SendToAll(msg::Chat("play"));
    ASSERT_TRUE(host.PollUntil([&] {
        carl = clientSlot();
        sawMinimised |= n.m_bAnyMinimised != 0;
        sawPaused |= n.m_bAnyPaused != 0;
        if (carl < 0) return false;
        const PlayerSlot& s = n.m_Slots[carl];
        return s.m_Colour == 2 && s.m_Ready && s.m_Loaded && !s.m_Awaiting && s.m_Gang == 2 && s.m_Identity == 777 &&
               !n.m_CommandQueue.empty() && !n.m_GameCommands.empty() && n.m_PendingCounts[carl] == 3 &&
               host.ChatFrom(s.m_Id, "hello host") && n.m_RingCounter == 1 && sawMinimised && sawPaused &&
               !n.m_bAnyPaused;
    }));
    EXPECT_STREQ(FrontEndPlayerSetups()[1].m_FirstName, "Carl");
    // A client command sent again after a lost acknowledgement is queued once.
    ASSERT_EQ(n.m_CommandQueue.size(), 1u);
    EXPECT_EQ(n.m_CommandQueue[0], std::vector<uint8_t>(kRecord, kRecord + sizeof kRecord));
    ASSERT_EQ(n.m_GameCommands.size(), 1u);
    EXPECT_EQ(n.m_GameCommands[0].size(), 8u);
    EXPECT_EQ(msg::Get32(n.m_GameCommands[0].data() + 4), n.m_Slots[carl].m_Id) << "the sender is the originator";
    EXPECT_EQ(n.m_bAnyMinimised, 0);

    host.SendToAll(msg::TurnTick(42, 1, 2));
    std::vector<uint8_t> records;
    for (int r = 0; r < 10; ++r) records.insert(records.end(), kRecord, kRecord + sizeof kRecord);
    host.SendToAll(msg::CommandBatch(10, records.data(), static_cast<uint32_t>(records.size())));
    // The client's own command comes back to it.
    uint8_t back[8] = {48, 0, 0, 0};
    msg::Put32(back + 4, n.m_Slots[carl].m_Id);
    host.SendToAll(msg::Record(msg::kInterfaceCommandForAll, back, 8));
    host.SendToAll(msg::CatchUpVerdict(1, 0));
    GameOptions options;
    options.m_StartingHoods = 9;
    host.SendToAll(msg::MultiplayerOptions(options));
    PlayerSetup setups[4];
    std::strcpy(setups[1].m_FirstName, "Carl");
    host.SendToAll(msg::GameStart(4242, setups));
    ASSERT_TRUE(host.PollUntil([&] { return host.ChatFrom(0, "client done"); }));
    host.SendToAll(msg::HeaderOnly(msg::kSavedGamesDiffer));
    ASSERT_TRUE(host.PollUntil([&] { return n.m_OutstandingList.empty(); }));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_GT(n.CheckSum, 0u);
    EXPECT_GT(n.Resent, 0u);
}

// The host of the three-process test: ends without a word when a player tells it to.
HOST_CHILD_ENTRY(NetProcess, Host) {
    Machine m;
    if (!m.Host(EnvPort(), "Hanna")) std::_Exit(3);
    CHILD_CHECK(m.PollUntil([&] { return m.ChatFrom(0, "die"); }), 4);
    // As a killed process: no goodbye to anyone.
    std::_Exit(0);
}

// The second client: stays in the session when the host is gone and follows the new host.
HOST_CHILD_ENTRY(NetProcess, Survivor) {
    Machine m;
    // The host's options land in the front end's.
    CFrontEnd frontEnd(nullptr);
    g_pFrontEnd = &frontEnd;
    CHILD_CHECK(m.Join(EnvPort(), "Carl"), 2);
    CNetSession& n = *m.net;
    CHILD_CHECK(m.PollUntil([&] { return n.m_HostId != 0 && m.OwnSlot() >= 0 && n.m_Slots[m.OwnSlot()].m_Colour; }), 3);
    const uint32_t firstHost = n.m_HostId;
    const uint32_t own = n.GetOwnPlayerId();
    // The new host's announcement, after the old host has left the slot table.
    CHILD_CHECK(m.PollUntil([&] { return n.m_HostId != firstHost && n.m_HostId != 0; }), 4);
    CHILD_CHECK(n.FindSlot(firstHost) < 0 && n.FindSlot(n.m_HostId) >= 0, 5);
    CHILD_CHECK(!n.m_bHost && n.GetOwnPlayerId() == own, 6);
    CHILD_CHECK(n.CountPlayers() == 2, 7);
    m.SendToHost(msg::Chat("carl follows"));
    CHILD_CHECK(m.PollUntil([&] { return !n.IsNetworkGame(); }), 8);
    CHILD_CHECK(n.m_StatusCode == 8, 9);
    std::_Exit(0);
}

TEST(NetProcesses, WhenTheHostProcessEndsTheFirstClientTakesOverAndTheOtherFollows) {
    Machine self;
    std::unique_ptr<ChildRun> hostProcess;
    uint16_t port = 0;
    for (int i = 0; i < 5 && !port; ++i) {
        const uint16_t p = RandomPort();
        hostProcess = std::make_unique<ChildRun>("NetProcess.Host", "NET_TEST_PORT=" + std::to_string(p));
        if (self.Join(p, "Paul")) port = p;
    }
    ASSERT_NE(port, 0);
    CNetSession& n = *self.net;
    ASSERT_TRUE(self.PollUntil([&] { return n.m_HostId != 0 && self.OwnSlot() >= 0 && n.m_Slots[self.OwnSlot()].m_Colour; }));
    const uint32_t firstHost = n.m_HostId;
    ChildRun survivor("NetProcess.Survivor", "NET_TEST_PORT=" + std::to_string(port));
    ASSERT_TRUE(self.PollUntil([&] {
        int coloured = 0;
        for (const PlayerSlot& s : n.m_Slots) coloured += s.m_Id && s.m_Colour;
        return coloured == 3;
    }));
    self.SendToHost(msg::Chat("die"));
    // This machine joined first: it is the one to take over.
    ASSERT_TRUE(self.PollUntil([&] { return n.m_bHost == 1; }));
    EXPECT_EQ(n.m_StatusCode, 6);
    EXPECT_EQ(n.m_HostId, n.GetOwnPlayerId());
    EXPECT_EQ(n.FindSlot(firstHost), -1);
    EXPECT_EQ(hostProcess->exitCode(), 0);
    ASSERT_TRUE(self.PollUntil([&] { return self.ChatFrom(0, "carl follows"); }));
    EXPECT_EQ(n.CountPlayers(), 2);
    self.SendToAll(msg::HeaderOnly(msg::kSavedGamesDiffer));
    ASSERT_TRUE(self.PollUntil([&] { return n.m_OutstandingList.empty(); }));
    EXPECT_EQ(survivor.exitCode(), 0);
}

}  // namespace
