// The session layer between separate processes on 127.0.0.1: a host process that is killed
// outright, and the machines that carry on without it. Every wait ends on a message or a
// process's end, bounded in real time; each child also ends itself after a minute.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "net_peer.h"

extern char** environ;

namespace {

using nettest::Peer;
using nettest::Received;

constexpr uint32_t kChildLifeMs = 60000;

bool isSystem(const Received& r, uint32_t type, uint32_t id = 0) {
    return r.systemType() == type && (id == 0 || r.systemId() == id);
}

// Hosts a session on a free port, tells the parent the port, and answers every message to it
// with "echo:" and the text, until it is killed.
HOST_CHILD_ENTRY(NetChild, Host) {
    Peer self;
    if (!self.host(0)) std::_Exit(2);
    const std::string line = std::to_string(self.port()) + "\n";
    const int fd = std::atoi(std::getenv("NET_TEST_FD"));
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
    const uint64_t end = host::tickCount64() + kChildLifeMs;
    Received r;
    while (host::tickCount64() < end)
        if (self.next(r, 1000) && r.from != 0) self.send(r.from, "echo:" + r.text());
    std::_Exit(4);
}

// Joins, then expects the host to be lost and someone else to take over: a message "new host"
// from the new host, which it answers with "ok" before it ends.
HOST_CHILD_ENTRY(NetChild, Client) {
    Peer self;
    if (!self.connect(static_cast<uint16_t>(std::atoi(std::getenv("NET_TEST_PORT")))) || !self.join("Carl"))
        std::_Exit(2);
    std::vector<host::NetPlayerInfo> players;
    if (self.net->enumPlayers(nullptr, players) != host::NetResult::Ok || players.empty()) std::_Exit(3);
    const host::NetPlayerId oldHost = players.front().id;
    bool hostGone = false;
    Received r;
    const uint64_t end = host::tickCount64() + kChildLifeMs;
    while (host::tickCount64() < end && self.next(r)) {
        if (isSystem(r, host::kNetSysHost)) std::_Exit(5);  // not this machine's turn
        if (isSystem(r, host::kNetSysDestroyPlayer, oldHost)) hostGone = true;
        if (r.from != 0 && r.text() == "new host") {
            if (!hostGone) std::_Exit(6);
            const host::NetPlayerId newHost = r.from;
            self.send(newHost, "ok");
            // Stay until the answer is through: the new host leaves once it has it.
            while (self.next(r) && !isSystem(r, host::kNetSysDestroyPlayer, newHost)) {
            }
            std::_Exit(0);
        }
    }
    std::_Exit(7);
}

class Child {
public:
    Child(const char* entry, const std::vector<std::string>& extra) {
        std::vector<std::string> env = {std::string("HOST_TEST_CHILD=") + entry};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = std::string("--gtest_filter=") + entry;
        char* argv[] = {exe.data(), filter.data(), nullptr};
        if (::posix_spawn(&m_pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) m_pid = -1;
    }
    ~Child() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    void kill() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    /// Exit code once it ends (each child ends itself within its life).
    int exitCode() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

// Starts the host process and reads the port it listens on.
class HostProcess {
public:
    HostProcess() {
        if (::pipe(m_fds) != 0) return;
        m_child = std::make_unique<Child>("NetChild.Host", std::vector<std::string>{"NET_TEST_FD=" + std::to_string(m_fds[1])});
        ::close(m_fds[1]);
        pollfd p{m_fds[0], POLLIN, 0};
        char text[16] = {};
        if (::poll(&p, 1, nettest::kWaitMs) == 1 && ::read(m_fds[0], text, sizeof text - 1) > 0) m_port = std::atoi(text);
        ::close(m_fds[0]);
    }
    uint16_t port() const { return static_cast<uint16_t>(m_port); }
    Child& child() { return *m_child; }

private:
    int m_fds[2] = {-1, -1};
    std::unique_ptr<Child> m_child;
    int m_port = 0;
};

host::NetPlayerId hostPlayerOf(Peer& p) {
    std::vector<host::NetPlayerInfo> players;
    p.net->enumPlayers(nullptr, players);
    return players.empty() ? 0 : players.front().id;
}

TEST(NetProcesses, TwoProcessesTalkAndTheSurvivorOfAKilledHostBecomesHost) {
    HostProcess hostProcess;
    ASSERT_NE(hostProcess.port(), 0);
    Peer self;
    ASSERT_TRUE(self.connect(hostProcess.port()));
    ASSERT_TRUE(self.join("Paul"));
    const host::NetPlayerId hostId = hostPlayerOf(self);
    ASSERT_NE(hostId, 0u);
    Received r;
    for (bool guaranteed : {true, false}) {
        ASSERT_TRUE(self.send(hostId, guaranteed ? "sure" : "maybe", guaranteed));
        ASSERT_TRUE(self.until([](auto& m) { return m.from != 0; }, &r));
        EXPECT_EQ(r.from, hostId);
        EXPECT_EQ(r.text(), guaranteed ? "echo:sure" : "echo:maybe");
    }
    hostProcess.child().kill();
    ASSERT_TRUE(self.until([&](auto& m) { return isSystem(m, host::kNetSysDestroyPlayer, hostId); }));
    ASSERT_TRUE(self.until([](auto& m) { return isSystem(m, host::kNetSysHost); }));
    std::vector<host::NetPlayerInfo> players;
    ASSERT_EQ(self.net->enumPlayers(nullptr, players), host::NetResult::Ok);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].id, self.id);
}

TEST(NetProcesses, ThreeProcessesKeepTheSessionWhenTheHostIsKilled) {
    HostProcess hostProcess;
    ASSERT_NE(hostProcess.port(), 0);
    Peer self;  // joins first, so it is the one to take over
    ASSERT_TRUE(self.connect(hostProcess.port()));
    ASSERT_TRUE(self.join("Paul"));
    const host::NetPlayerId hostId = hostPlayerOf(self);
    Child client("NetChild.Client", {"NET_TEST_PORT=" + std::to_string(hostProcess.port())});
    ASSERT_TRUE(client.started());
    Received r;
    ASSERT_TRUE(self.until([](auto& m) { return isSystem(m, host::kNetSysCreatePlayer); }, &r));
    const host::NetPlayerId carl = r.systemId();
    ASSERT_GT(carl, self.id);
    ASSERT_TRUE(self.send(hostId, "hello"));
    ASSERT_TRUE(self.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.text(), "echo:hello");

    hostProcess.child().kill();
    ASSERT_TRUE(self.until([&](auto& m) { return isSystem(m, host::kNetSysDestroyPlayer, hostId); }));
    ASSERT_TRUE(self.until([](auto& m) { return isSystem(m, host::kNetSysHost); }));
    ASSERT_TRUE(self.send(host::kNetAllPlayers, "new host"));
    ASSERT_TRUE(self.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.from, carl);
    EXPECT_EQ(r.text(), "ok");
    self.net->close();
    EXPECT_EQ(client.exitCode(), 0);
}

}  // namespace
