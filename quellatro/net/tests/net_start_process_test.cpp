// The start of a network game by three processes over 127.0.0.1: the host creates its session,
// two players find it and join, colours are claimed (a taken one changes nothing), one player
// leaves and comes back as a new player, everyone sends a set-up, and all machines receive one
// seed and the same four set-ups and would save the same game; the same holds for two players
// joining at once over a network that loses datagrams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/chunk_file.h"
#include "frontend/front_end.h"
#include "net_process.h"

namespace {

using namespace nettest;

/// What a machine saw of the start: the seed, the identity its save would carry, and the four
/// set-ups, as bytes.
std::vector<uint8_t> StartRecord(CNetSession& n) {
    n.SeedGame();
    CChunkFile save;
    std::vector<uint8_t> out(8 + 4 * msg::kPlayerSetupSize);
    msg::Put32(out.data(), n.m_Seed);
    if (n.WriteSessionChunk(&save) && save.SelectChunk(17)) msg::Put32(out.data() + 4, msg::Get32(save.GetCurrentChunk()->m_Data + 4));
    for (int c = 0; c < 4; ++c) WritePlayerSetup(out.data() + 8 + c * msg::kPlayerSetupSize, FrontEndPlayerSetups()[c]);
    return out;
}

/// The front end whose leader is the local player, for as long as it lives.
struct LocalLeader {
    explicit LocalLeader(const char* name) {
        g_pFrontEnd = &frontEnd;
        std::strcpy(frontEnd.Leader().m_FirstName, name);
    }
    ~LocalLeader() { g_pFrontEnd = nullptr; }
    CFrontEnd frontEnd{nullptr};
};

std::vector<uint8_t> ReadRecord(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A player: joins by enumeration and takes the colour it is given; the first tries the host's
// red as well; the one told to rejoin leaves when the host has seen its colour, comes back and
// claims only when the host says so.
HOST_CHILD_ENTRY(NetStartProcess, Player) {
    const std::string name = std::getenv("NET_TEST_NAME");
    const bool rejoin = std::getenv("NET_TEST_REJOIN") != nullptr;
    LocalLeader leader(name.c_str());
    Machine m;
    CNetSession& n = *m.net;
    CHILD_CHECK(m.Join(EnvPort(), name.c_str()), 2);
    auto coloured = [&] { return m.OwnSlot() >= 0 && n.m_Slots[m.OwnSlot()].m_Colour != 0; };
    CHILD_CHECK(m.PollUntil(coloured), 3);
    if (rejoin) {
        // Left at once, the claim, the leave and the new player could all reach the host in one
        // pump, and the host would never see the first player coloured.
        CHILD_CHECK(m.PollUntil([&] { return m.ChatFrom(0, "leave now"); }), 11);
        n.LeaveSession();
        CHILD_CHECK(m.Join(EnvPort(), name.c_str()), 4);
        // This time the colour is claimed when the host asks for it.
        n.m_bClaimPending = 0;
        CHILD_CHECK(m.PollUntil([&] { return m.ChatFrom(0, "claim now"); }), 5);
        n.ClaimFirstFreeColour();
        CHILD_CHECK(m.PollUntil(coloured), 6);
    } else {
        n.ClaimColour(0);
        CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 7);
    }
    CHILD_CHECK(n.SubmitPlayerSetup() == 0, 8);
    CHILD_CHECK(m.PollUntil([&] { return n.m_bGameStartReceived != 0; }), 9);
    CHILD_CHECK(n.Poll() == 1, 10);
    const std::vector<uint8_t> record = StartRecord(n);
    std::ofstream(std::getenv("NET_TEST_OUT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    // Stay until the host has everything it sent acknowledged.
    m.PollUntil([&] { return n.m_OutstandingList.empty(); });
    std::_Exit(0);
}

TEST(NetStartProcesses, ThreeMachinesAgreeOnColoursSetUpsAndOneSeed) {
    LocalLeader leader("Hanna");
    Machine host;
    const uint16_t port = HostOnSomePort(host, "Hanna");
    ASSERT_NE(port, 0);
    CNetSession& n = *host.net;
    const std::string dir = std::filesystem::temp_directory_path().string() + "/net-start-" + std::to_string(port);
    const std::string env = "NET_TEST_PORT=" + std::to_string(port);
    auto slotOf = [&](const char* name) {
        for (int i = 0; i < 4; ++i)
            if (n.m_Slots[i].m_Id && n.m_Slots[i].m_Name == name) return i;
        return -1;
    };
    // One after the other: two players claiming the same free colour at once would leave the
    // second without one until it claimed again.
    ChildRun carl("NetStartProcess.Player", env + " NET_TEST_NAME=Carl NET_TEST_OUT=" + dir + "-carl");
    ASSERT_TRUE(host.PollUntil([&] { return slotOf("Carl") >= 0 && n.m_Slots[slotOf("Carl")].m_Colour != 0; }));
    ChildRun dora("NetStartProcess.Player", env + " NET_TEST_NAME=Dora NET_TEST_REJOIN=1 NET_TEST_OUT=" + dir + "-dora");

    // Dora takes a colour, leaves and comes back as a new player in a fresh slot.
    uint32_t doraFirst = 0;
    ASSERT_TRUE(host.PollUntil([&] {
        const int d = slotOf("Dora");
        if (d >= 0 && n.m_Slots[d].m_Colour) doraFirst = n.m_Slots[d].m_Id;
        return doraFirst != 0;
    }));
    host.SendToAll(msg::Chat("leave now"));
    ASSERT_TRUE(host.PollUntil([&] { return slotOf("Dora") >= 0 && n.m_Slots[slotOf("Dora")].m_Id != doraFirst; }));
    EXPECT_EQ(n.FindSlot(doraFirst), -1);
    EXPECT_EQ(n.m_Slots[slotOf("Dora")].m_Colour, 0);
    EXPECT_EQ(n.m_Slots[slotOf("Dora")].m_Awaiting, 1u);
    host.SendToAll(msg::Chat("claim now"));

    // Both set-ups in: the host's own completes them and starts the game.
    ASSERT_TRUE(host.PollUntil([&] {
        const int c = slotOf("Carl"), d = slotOf("Dora");
        return c >= 0 && d >= 0 && !n.m_Slots[c].m_Awaiting && !n.m_Slots[d].m_Awaiting;
    }));
    EXPECT_EQ(n.CountPlayers(), 3);
    EXPECT_EQ(n.GetOwnPlayerNumber(), 1) << "red stays the host's";
    const uint8_t carlColour = n.m_Slots[slotOf("Carl")].m_Colour, doraColour = n.m_Slots[slotOf("Dora")].m_Colour;
    EXPECT_TRUE(carlColour >= 2 && carlColour <= 4 && doraColour >= 2 && doraColour <= 4 && carlColour != doraColour);
    EXPECT_EQ(n.SubmitPlayerSetup(), 0);
    ASSERT_EQ(n.m_bGameStartReceived, 1);
    EXPECT_STREQ(FrontEndPlayerSetups()[carlColour - 1].m_FirstName, "Carl");
    EXPECT_STREQ(FrontEndPlayerSetups()[doraColour - 1].m_FirstName, "Dora");
    EXPECT_STREQ(FrontEndPlayerSetups()[0].m_FirstName, "Hanna");
    const std::vector<uint8_t> own = StartRecord(n);
    host.PollUntil([&] { return carl.finished() && dora.finished(); });
    EXPECT_EQ(carl.exitCode(), 0);
    EXPECT_EQ(dora.exitCode(), 0);
    EXPECT_EQ(ReadRecord(dir + "-carl"), own) << "Carl's seed, identity and set-ups";
    EXPECT_EQ(ReadRecord(dir + "-dora"), own) << "Dora's seed, identity and set-ups";
    std::remove((dir + "-carl").c_str());
    std::remove((dir + "-dora").c_str());
}

// Two players joining at once over a network that loses one datagram in ten: each still ends
// with a colour of its own, and the game starts.
TEST(NetStartProcesses, ALobbyThatLosesDatagramsStillColoursEveryoneAndStarts) {
    LocalLeader leader("Hanna");
    Machine host;
    const uint16_t port = HostOnSomePort(host, "Hanna");
    ASSERT_NE(port, 0);
    CNetSession& n = *host.net;
    host::NetFaults faults;
    faults.dropEvery = 10;
    n.m_pDirectPlay->setFaults(faults);
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/net-lossy-" + std::to_string(port);
    const std::string env = "NET_TEST_PORT=" + std::to_string(port) + " HOST_NET_FAULTS=drop=10";
    ChildRun carl("NetStartProcess.Player", env + " NET_TEST_NAME=Carl NET_TEST_OUT=" + dir + "-carl");
    ChildRun dora("NetStartProcess.Player", env + " NET_TEST_NAME=Dora NET_TEST_OUT=" + dir + "-dora");
    auto ready = [&] {
        int guests = 0;
        for (const PlayerSlot& s : n.m_Slots)
            guests += s.m_Id && s.m_Id != n.GetOwnPlayerId() && s.m_Colour && !s.m_Awaiting;
        return guests == 2;
    };
    ASSERT_TRUE(host.PollUntil(ready));
    EXPECT_EQ(n.SubmitPlayerSetup(), 0);
    ASSERT_EQ(n.m_bGameStartReceived, 1);
    const std::vector<uint8_t> own = StartRecord(n);
    host.PollUntil([&] { return carl.finished() && dora.finished(); });
    EXPECT_EQ(carl.exitCode(), 0);
    EXPECT_EQ(dora.exitCode(), 0);
    EXPECT_EQ(ReadRecord(dir + "-carl"), own);
    EXPECT_EQ(ReadRecord(dir + "-dora"), own);
    std::remove((dir + "-carl").c_str());
    std::remove((dir + "-dora").c_str());
}

}  // namespace
