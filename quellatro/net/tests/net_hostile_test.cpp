// A dishonest client over 127.0.0.1: it joins a host's session beside a quiet player and sends
// what an honest machine never sends for others (their set-ups, their minimising, commands on
// rivals' people or premises or out of range, acknowledgements of records sent to someone else)
// or once the game of a resumed session runs (a colour, its set-up, another's gang, a count
// nobody asked for). None of it may change the host's session; each is refused and counted.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/game_setup.h"
#include "net_process.h"

namespace {

using namespace nettest;

bool HasColour(const CNetSession& n, uint32_t id) {
    const int slot = id ? n.FindSlot(id) : -1;
    return slot >= 0 && n.m_Slots[slot].m_Colour != 0;
}

int Coloured(const CNetSession& n) {
    int coloured = 0;
    for (const PlayerSlot& s : n.m_Slots) coloured += s.m_Id && s.m_Colour;
    return coloured;
}

// Joins, takes its colour, tells the host, and then answers nothing until the host is done:
// whatever the host sends it stays unacknowledged.
HOST_CHILD_ENTRY(NetHostile, Quiet) {
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), "Quiet"), 2);
    CNetSession& n = *m.net;
    CHILD_CHECK(m.PollUntil([&] { return HasColour(n, n.GetOwnPlayerId()) && n.m_OutstandingList.empty(); }), 3);
    const std::string done = std::getenv("NET_TEST_DONE");
    const uint64_t end = host::tickCount64() + kWaitMs;
    while (!std::filesystem::exists(done) && host::tickCount64() < end) host::sleepMs(20);
    std::_Exit(0);
}

HOST_CHILD_ENTRY(NetHostile, Forger) {
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), "Mallory"), 2);
    CNetSession& n = *m.net;
    const uint32_t own = n.GetOwnPlayerId();
    CHILD_CHECK(m.PollUntil([&] { return Coloured(n) == 3 && n.m_OutstandingList.empty(); }), 3);
    const uint32_t hostId = n.m_HostId;
    uint32_t quiet = 0;
    for (const PlayerSlot& s : n.m_Slots)
        if (s.m_Id && s.m_Id != own && s.m_Id != hostId) quiet = s.m_Id;
    CHILD_CHECK(quiet != 0, 4);
    m.SendToHost(msg::Chat("forger ready"));
    // The host's line to all: its copy to the quiet player has a sequence next to this one.
    CHILD_CHECK(m.PollUntil([&] { return m.ChatFrom(hostId, "ack me"); }), 5);
    uint32_t seen = 0;
    for (const auto& w : n.m_Seen)
        if (w.sender == hostId) seen = w.highest;
    for (uint32_t s = seen - 4; s != seen + 5; ++s) {
        if (s == seen) continue;
        uint8_t received[msg::kHeader] = {};
        msg::Put32(received + 4, s);
        n.SendAck(hostId, received);
    }

    PlayerSetup forged;
    std::strcpy(forged.m_FirstName, "Forged");
    const int hostSlot = n.FindSlot(hostId), quietSlot = n.FindSlot(quiet);
    const uint8_t speed0[4] = {17, 0, 0, 0}, speed255[4] = {17, 0, 255, 0}, kill[12] = {1, 0, 0, 0, 0, 0, 2, 0, 1};
    const uint8_t tile[4] = {2, 0, 3, 4};
    // The host's premises closed down: no premises are this machine's.
    uint8_t shutDown[16] = {38};
    shutDown[8] = 3;
    shutDown[10] = 4;
    int freeColour = 0;
    while (freeColour < 3 && !n.m_ColourFree[freeColour]) ++freeColour;
    // A person action naming the host's gang in its gang byte.
    uint8_t action[20] = {13, 0};
    action[16] = static_cast<uint8_t>(n.GangOfPlayer(hostId));
    CHILD_CHECK(action[16] != n.GangOfPlayer(own), 8);
    const std::vector<std::vector<uint8_t>> forgeries = {
        msg::PlayerSetupMessage(forged, n.m_Slots[hostSlot].m_Colour),
        msg::PlayerSetupMessage(forged, n.m_Slots[quietSlot].m_Colour),
        msg::Word(msg::kPlayerMinimised, hostId),
        msg::Word(msg::kPlayerMinimised, quiet),
        msg::Record(msg::kClientCommand, speed0, sizeof speed0),
        msg::Record(msg::kClientCommand, speed255, sizeof speed255),
        msg::Record(msg::kClientCommand, kill, sizeof kill),
        msg::Record(msg::kClientCommand, tile, sizeof tile),
        msg::Record(msg::kInterfaceCommand, action, sizeof action),
        msg::Record(msg::kInterfaceCommand, shutDown, sizeof shutDown),
        msg::Word(msg::kClaimColour, static_cast<uint32_t>(freeColour)),
        msg::PlayerSetupMessage(forged, n.m_Slots[n.FindSlot(own)].m_Colour),
        msg::ResumedPlayer(1, static_cast<uint8_t>(n.GangOfPlayer(hostId) + 1)),
        msg::PendingCount(0, 7),
    };
    // Each is taken (acknowledged) before the next goes.
    for (const auto& f : forgeries) {
        m.SendToHost(f);
        CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 6);
    }
    m.SendToHost(msg::Chat("forger done"));
    CHILD_CHECK(m.PollUntil([&] { return !n.IsNetworkGame() || n.m_StatusCode == 8; }), 7);
    std::_Exit(0);
}

TEST(NetHostile, ForgedMessagesOfAClientChangeNothingOnTheHost) {
    Machine host;
    const uint16_t port = HostOnSomePort(host, "Hanna");
    ASSERT_NE(port, 0);
    CNetSession& n = *host.net;
    const std::string done =
        (std::filesystem::temp_directory_path() / ("quellatro-hostile-" + std::to_string(port))).string();
    std::filesystem::remove(done);
    const std::string env = "NET_TEST_PORT=" + std::to_string(port) + " NET_TEST_DONE=" + done;
    ChildRun quiet("NetHostile.Quiet", env);
    ASSERT_TRUE(host.PollUntil([&] { return Coloured(n) == 2; }));
    uint32_t quietId = 0;
    for (const PlayerSlot& s : n.m_Slots)
        if (s.m_Id && s.m_Id != n.GetOwnPlayerId()) quietId = s.m_Id;
    ChildRun forger("NetHostile.Forger", env);
    ASSERT_TRUE(host.PollUntil([&] { return host.ChatFrom(0, "forger ready"); }));
    for (PlayerSetup* p = FrontEndPlayerSetups(); p != FrontEndPlayerSetups() + 4; ++p) *p = PlayerSetup{};
    // From here on a resumed game runs.
    n.m_bResumedGame = 1;
    n.m_bGameStartReceived = 1;
    const uint32_t refused = n.Refused;
    uint32_t forgerId = 0;
    for (const PlayerSlot& s : n.m_Slots)
        if (s.m_Id && s.m_Id != n.GetOwnPlayerId() && s.m_Id != quietId) forgerId = s.m_Id;
    ASSERT_NE(forgerId, 0u);
    const PlayerSlot forgerBefore = n.m_Slots[n.FindSlot(forgerId)];

    host.SendToAll(msg::Chat("ack me"));
    ASSERT_TRUE(host.PollUntil([&] { return host.ChatFrom(0, "forger done"); }));
    for (int k = 0; k < 4; ++k) EXPECT_STREQ(FrontEndPlayerSetups()[k].m_FirstName, "") << k;
    EXPECT_EQ(n.m_bAnyMinimised, 0);
    EXPECT_EQ(n.m_bAnyPaused, 0);
    EXPECT_TRUE(n.m_CommandQueue.empty());
    EXPECT_TRUE(n.m_GameCommands.empty());
    EXPECT_EQ(n.m_bHost, 1);
    EXPECT_EQ(n.m_HostId, n.GetOwnPlayerId());
    const PlayerSlot& forgerSlot = n.m_Slots[n.FindSlot(forgerId)];
    EXPECT_EQ(forgerSlot.m_Colour, forgerBefore.m_Colour);
    EXPECT_EQ(forgerSlot.m_Gang, forgerBefore.m_Gang);
    EXPECT_EQ(forgerSlot.m_Awaiting, forgerBefore.m_Awaiting);
    EXPECT_NE(n.GangOfPlayer(forgerId), n.GangOfPlayer(n.GetOwnPlayerId()));
    EXPECT_EQ(n.m_PendingCounts[n.FindSlot(forgerId)], -1);
    EXPECT_EQ(n.Refused - refused, 14u) << "each forgery once";
    // The line to the quiet player is still waiting for the quiet player's answer.
    bool toQuiet = false;
    for (const OutstandingMessage& r : n.m_OutstandingList)
        toQuiet |= r.m_To == quietId && msg::Get16(r.m_Message.data() + 2) == msg::kChat;
    EXPECT_TRUE(toQuiet);

    std::ofstream(done) << "done\n";
    EXPECT_EQ(quiet.exitCode(), 0);
    host.SendToAll(msg::HeaderOnly(msg::kSavedGamesDiffer));
    EXPECT_EQ(forger.exitCode(), 0);
    std::filesystem::remove(done);
}

}  // namespace
