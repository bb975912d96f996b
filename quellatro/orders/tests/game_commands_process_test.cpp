// Game commands between three processes over 127.0.0.1 whose datagrams get lost and repeated:
// the host's posts and a client's go out in the order they were appended, one per network step
// and each only once every peer has acknowledged the one before, and every machine holds the
// same commands in that order, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/city.h"
#include "orders/game_commands.h"
#include "../../net/tests/net_process.h"

namespace {

using namespace nettest;

// A command of an id without an application (it changes nothing), tagged with a letter.
std::vector<uint8_t> Tagged(char tag) {
    std::vector<uint8_t> r(12, 0);
    r[0] = 48;
    r[8] = static_cast<uint8_t>(tag);
    return r;
}

// The tags of the held commands, in order, with their originators.
std::string Tags(const CNetSession& n, std::vector<uint32_t>* originators = nullptr) {
    std::string s;
    for (const auto& r : n.m_HeldGameCommands) {
        s += r.size() > 8 ? static_cast<char>(r[8]) : '?';
        if (originators) originators->push_back(msg::Get32(r.data() + 4));
    }
    return s;
}

// A client: posts its tagged command (when it has one) once it knows the host, then waits for
// the host's three commands while the world runs, so that they are held and can be read.
void ClientRun(const char* name, char tag) {
    city world;
    world.m_WeekEnding = 0;
    g_pCity = &world;
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), name), 2);
    CNetSession& n = *m.net;
    CHILD_CHECK(m.PollUntil([&] { return n.m_HostId != 0 && m.OwnSlot() >= 0; }), 3);
    if (tag) {
        auto r = Tagged(tag);
        CHILD_CHECK(n.PostCommand(48, r.data(), static_cast<uint32_t>(r.size())) == 1, 4);
    }
    CHILD_CHECK(m.PollUntil([&] { return n.m_HeldGameCommands.size() >= 3; }), 5);
    // Repeats of a datagram may still come: none is taken twice.
    for (int i = 0; i < 20; ++i) {
        n.Poll();
        n.m_PlayerEvent->wait(10);
    }
    std::vector<uint32_t> from;
    CHILD_CHECK(Tags(n, &from) == "ACB", 6);
    CHILD_CHECK(from[0] == n.m_HostId && from[2] == n.m_HostId && from[1] != n.m_HostId && from[1] != 0, 7);
    m.SendToHost(msg::Chat(std::string(name) + " ok"));
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 8);
    g_pCity = nullptr;
    std::_Exit(0);
}

HOST_CHILD_ENTRY(GameCommandProcess, Carl) { ClientRun("Carl", 'C'); }
HOST_CHILD_ENTRY(GameCommandProcess, Dora) { ClientRun("Dora", 0); }

TEST(GameCommandProcesses, EveryMachineHoldsTheHostsOrderOneCommandAStepOnceAcknowledged) {
    city world;
    world.m_WeekEnding = 0;
    g_pCity = &world;
    Machine host;
    const uint16_t port = HostOnSomePort(host, "Hanna");
    ASSERT_NE(port, 0);
    CNetSession& n = *host.net;
    // The game has started: the host takes commands.
    n.m_bGameStartReceived = 1;
    host::NetFaults faults;
    faults.dropEvery = 4;
    faults.repeatEvery = 3;
    n.m_pDirectPlay->setFaults(faults);
    const std::string env = "NET_TEST_PORT=" + std::to_string(port) + " HOST_NET_FAULTS=drop=5,repeat=3";
    // The host's first command is queued before anybody can send one.
    auto a = Tagged('A');
    ASSERT_EQ(n.PostCommand(48, a.data(), static_cast<uint32_t>(a.size())), 1);
    ChildRun carl("GameCommandProcess.Carl", env);
    ChildRun dora("GameCommandProcess.Dora", env);
    ASSERT_TRUE(host.PollUntil([&] { return n.CountPlayers() == 3; }));
    ASSERT_TRUE(host.PollUntil([&] { return n.m_GameCommands.size() == 2; })) << "Carl's command";
    auto b = Tagged('B');
    ASSERT_EQ(n.PostCommand(48, b.data(), static_cast<uint32_t>(b.size())), 1);
    // The queue stays until the game phase in which the host forwards.
    EXPECT_TRUE(n.m_HeldGameCommands.empty());
    n.m_StartPhase = 1;
    const uint64_t end = host::tickCount64() + kWaitMs;
    while (!n.m_GameCommands.empty() && host::tickCount64() < end) {
        const size_t before = n.m_GameCommands.size();
        n.Tick();
        if (n.m_GameCommands.size() != before) {
            EXPECT_EQ(n.m_GameCommands.size(), before - 1) << "one a step";
            // Everything sent before was acknowledged: only the two copies just sent wait.
            EXPECT_EQ(n.m_OutstandingList.size(), 2u);
        }
        n.m_PlayerEvent->wait(10);
    }
    ASSERT_TRUE(n.m_GameCommands.empty());
    EXPECT_EQ(Tags(n), "ACB");
    // Each has its mark in the host's next turn batch.
    EXPECT_EQ(n.m_CommandQueue.size(), 3u);
    n.m_StartPhase = 0;
    ASSERT_TRUE(host.PollUntil([&] { return host.ChatFrom(0, "Carl ok") && host.ChatFrom(0, "Dora ok"); }));
    // The clients wait for the acknowledgement of their last line, which the faults may drop:
    // the host keeps answering their copies until both have gone.
    host.PollUntil([&] { return carl.finished() && dora.finished(); });
    EXPECT_EQ(carl.exitCode(), 0);
    EXPECT_EQ(dora.exitCode(), 0);
    g_pCity = nullptr;
}

}  // namespace
