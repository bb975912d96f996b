// A lock-step soak: three processes over 127.0.0.1 step a small deterministic world that
// draws from GameRandom each step and applies the game-speed command, which every machine
// issues at random. Each machine logs the world's hash every 20 of its steps; all logs must
// agree. Halfway the host process ends without a word: the other two finish the catch-up and
// play on in step to the end. Progress is reported; nothing is timed, every wait is bounded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "frontend/game_setup.h"
#include "net_process.h"
#include "shell/shell_globals.h"

namespace {

using namespace nettest;

// Turns the first host plays before it ends, and turns played after the catch-up.
// (A faulty network waits for resent messages now and then: fewer turns. The test sets them;
// its children read them from NET_SOAK_TURNS.)
uint32_t g_SoakTurns = std::getenv("NET_SOAK_TURNS") ? static_cast<uint32_t>(std::atoi(std::getenv("NET_SOAK_TURNS"))) : 500;
#define kHostTurns g_SoakTurns
#define kLaterTurns g_SoakTurns
constexpr uint32_t kSeed = 4242;
constexpr uint64_t kSoakMs = 300000;

// The world of one machine: a hash over every draw and the game speed at each step.
struct SoakWorld {
    SoakWorld() {
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        // Seeded last: every machine starts from the same generator state.
        GameRandomSeed(kSeed);
    }
    ~SoakWorld() { g_pCity = nullptr; }

    void Step() {
        const uint32_t draw = static_cast<uint32_t>(GameRandom());
        m_Hash = (m_Hash ^ draw ^ (uint64_t{m_City->m_TickStep} << 16)) * 1099511628211ull;
        if (++m_Steps % 20 == 0) m_Log.push_back(m_Hash);
    }
    void Save(const std::string& path) const {
        std::ofstream out(path);
        for (uint64_t h : m_Log) out << h << '\n';
    }

    std::unique_ptr<city> m_City;
    uint64_t m_Hash = 14695981039346656037ull;
    uint32_t m_Steps = 0;
    std::vector<uint64_t> m_Log;
};

std::vector<uint64_t> LoadLog(const std::string& path) {
    std::vector<uint64_t> log;
    std::ifstream in(path);
    for (uint64_t h; in >> h;) log.push_back(h);
    return log;
}

// The children's logs go to the folder the test names.
std::string LogPath(const char* who, const char* dir = std::getenv("NET_SOAK_DIR")) {
    return std::string(dir ? dir : ".") + "/" + who + ".log";
}

// Steps as the simulation thread does, each step under WorldLock: the session's pump, then
// the turn step and the world when the step may run; now and then the player changes the
// game speed. Ends when `done` holds after a pump; false when the session ended or the soak
// ran out of time.
bool StepUntil(Machine& m, SoakWorld& w, const std::function<bool()>& done, const char* who) {
    CNetSession& n = *m.net;
    const uint64_t end = host::tickCount64() + kSoakMs;
    uint32_t reported = 0;
    for (;;) {
        bool stepped = false;
        {
            host::CriticalSectionLock hold(WorldLock);
            n.Tick();
            if (done()) return true;
            if (!n.IsNetworkGame() || host::tickCount64() >= end) return false;
            if (SystemRandom() % 40 == 0) {
                static const uint8_t kSpeeds[] = {1, 2, 4, 8, 10};
                uint8_t record[4] = {0, 0, kSpeeds[SystemRandom() % 5], 0};
                n.IssueCommand(17, record, 4);
            }
            stepped = n.TurnStep() != 0;
            if (stepped) w.Step();
        }
        if (!stepped) n.m_PlayerEvent->wait(2);
        if (w.m_Steps / 20 >= reported + 100) {
            reported = w.m_Steps / 20;
            std::fprintf(stderr, "soak %s: turn %u\n", who, reported);
        }
    }
}

// Plays from the game start until `turns` turns after the catch-up that follows the first
// host's end, then stays to acknowledge until its own messages are through.
void PlayOn(Machine& m, SoakWorld& w, const char* who) {
    CNetSession& n = *m.net;
    const uint32_t firstHost = n.m_HostId;
    // The first host's turns; then its end, the catch-up and the fresh turns.
    CHILD_CHECK(StepUntil(m, w, [&] { return n.m_HostId != firstHost && n.m_HostId != 0 && !n.m_bCatchUpMode &&
                                              n.m_StepCounter > 0; }, who),
                30);
    CHILD_CHECK(StepUntil(m, w, [&] { return n.dwGameClock == kLaterTurns && n.m_TurnStep == 0; }, who), 31);
    std::fprintf(stderr, "soak %s: %u turns, resent %u, check word failures %u\n", who, w.m_Steps / 20, n.Resent,
                 n.CheckSum);
}

HOST_CHILD_ENTRY(NetSoak, Host) {
    Machine m;
    if (!m.Host(EnvPort(), "Hanna")) std::_Exit(3);
    CNetSession& n = *m.net;
    CHILD_CHECK(m.PollUntil([&] {
        int coloured = 0;
        for (const PlayerSlot& s : n.m_Slots) coloured += s.m_Id && s.m_Colour;
        return coloured == 3 && n.m_OutstandingList.empty();
    }), 4);
    SoakWorld w;
    PlayerSetup setups[4];
    auto start = msg::GameStart(kSeed, setups);
    n.SendToAll(msg::kGameStart, start.data(), static_cast<uint32_t>(start.size()));
    // Ends as a killed process would. Cleanly: at the moment it would send its tick, when
    // everything sent has arrived and every player has begun the turn, so every machine holds
    // the same commands and none has run them. Or just after sending its tick over a network
    // that loses some: a player may have it, and execute the batch, while another waits.
    const uint32_t own = n.GetOwnPlayerId();
    const bool afterTick = std::getenv("NET_SOAK_KILL") && std::string(std::getenv("NET_SOAK_KILL")) == "tick";
    const bool ended = StepUntil(m, w, [&] {
        if (afterTick) return n.dwGameClock == kHostTurns && n.m_TurnStep == 11;
        for (const PlayerSlot& s : n.m_Slots)
            if (s.m_Id && s.m_Id != own && s.m_Awaiting) return false;
        return n.dwGameClock == kHostTurns && n.m_TurnStep == 10 && n.Outstanding == 0;
    }, "host");
    w.Save(LogPath("host"));
    std::_Exit(ended ? 0 : 5);
}

HOST_CHILD_ENTRY(NetSoak, Survivor) {
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), "Carl"), 2);
    CNetSession& n = *m.net;
    CHILD_CHECK(m.PollUntil([&] { return n.m_bGameStartReceived != 0; }), 20);
    SoakWorld w;
    PlayOn(m, w, "survivor");
    w.Save(LogPath("survivor"));
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 32);
    std::_Exit(0);
}

// The soak: `faults` for every machine's layer (HOST_NET_FAULTS), `kill` how the host ends,
// `turns` before and after the host change.
void Soak(const std::string& faults, const char* kill, uint32_t turns) {
    g_SoakTurns = turns;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quellatro-net-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string env = "NET_SOAK_DIR=" + dir.string() + " NET_SOAK_KILL=" + kill +
                            " NET_SOAK_TURNS=" + std::to_string(turns) +
                            (faults.empty() ? "" : " HOST_NET_FAULTS=" + faults);
    Machine self;
    std::unique_ptr<ChildRun> hostProcess;
    uint16_t port = 0;
    for (int i = 0; i < 5 && !port; ++i) {
        const uint16_t p = RandomPort();
        hostProcess = std::make_unique<ChildRun>("NetSoak.Host", "NET_TEST_PORT=" + std::to_string(p) + " " + env);
        if (self.Join(p, "Paul")) port = p;
    }
    ASSERT_NE(port, 0);
    CNetSession& n = *self.net;
    n.m_pDirectPlay->setFaults(host::netParseFaults(faults));
    ASSERT_TRUE(self.PollUntil([&] { return n.m_HostId != 0 && self.OwnSlot() >= 0 && n.m_Slots[self.OwnSlot()].m_Colour; }));
    // This machine joined first: it takes over when the host is gone.
    ChildRun survivor("NetSoak.Survivor", "NET_TEST_PORT=" + std::to_string(port) + " " + env);
    ASSERT_TRUE(self.PollUntil([&] { return n.m_bGameStartReceived != 0; }));
    SoakWorld w;
    ASSERT_EQ(n.m_Seed, kSeed);
    const uint32_t firstHost = n.m_HostId;
    ASSERT_TRUE(StepUntil(self, w, [&] { return n.m_bHost == 1 && !n.m_bCatchUpMode && n.m_StepCounter > 0; }, "paul"));
    EXPECT_EQ(n.FindSlot(firstHost), -1);
    EXPECT_EQ(hostProcess->exitCode(), 0);
    ASSERT_TRUE(StepUntil(self, w, [&] { return n.dwGameClock == kLaterTurns && n.m_TurnStep == 0; }, "paul"));
    EXPECT_EQ(n.IsNetworkGame(), 1) << "no divergence was found";
    // The survivor's last steps need nothing more from here than acknowledgements.
    const uint64_t end = host::tickCount64() + kWaitMs;
    while (!survivor.finished() && host::tickCount64() < end) {
        n.Tick();
        n.m_PlayerEvent->wait(10);
    }
    EXPECT_EQ(survivor.exitCode(), 0);

    const auto first = LoadLog(LogPath("host", dir.c_str()));
    const auto other = LoadLog(LogPath("survivor", dir.c_str()));
    // The first host logged its turns up to its end (the last one perhaps not whole); the
    // others went on from there alike.
    ASSERT_GE(first.size() + 1, kHostTurns);
    ASSERT_LE(first.size(), kHostTurns + 1);
    ASSERT_EQ(other, w.m_Log);
    EXPECT_GE(w.m_Log.size(), 2u * turns);
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], w.m_Log[i]) << "turn " << i;
    std::fprintf(stderr, "soak: %zu turns in step, %zu of them with the first host\n", w.m_Log.size(), first.size());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(NetSoak, ThreeMachinesStayInStepThroughAThousandTurnsAndAHostChange) {
    Soak("", "clean", 500);
}

// Lost, repeated and late datagrams on every machine, and a host that ends just after sending
// a tick that some players may not get.
TEST(NetSoak, ThreeMachinesStayInStepOverAFaultyNetworkWhenTheHostEndsAfterItsTick) {
    Soak("drop=11,repeat=7,reorder=5", "tick", 30);
}

}  // namespace
