// Machines for the tests that run session objects in separate processes over 127.0.0.1: each
// chooses the local network's connection and creates or joins a session as the game does.
// Every wait ends on the player event or a process's end and is bounded in real time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../../../host/tests/child_process.h"
#include "../../../host/tests/temp_dir.h"
#include "host/clock.h"
#include "host/net.h"
#include "host/registry.h"
#include "net/net_messages.h"
#include "net/net_session.h"

namespace nettest {

namespace msg = netmsg;

inline constexpr uint32_t kWaitMs = 60000;

// One machine: a session object over a session layer of its own.
struct Machine {
    Machine() {
        // No stored checksum on any machine: all agree on 0.
        host::setRegistryFile(
            (std::filesystem::temp_directory_path() / "quellatro-net-none" / "registry.txt").string());
        net = std::make_unique<CNetSession>(nullptr);
    }
    ~Machine() { host::setRegistryFile(""); }

    /// The connection of the layer at 127.0.0.1:port, chosen as the player chooses it.
    bool Connect(uint16_t port, const char* name) {
        ::setenv("HOST_NET_PORT", std::to_string(port).c_str(), 1);
        // Without a front end the session names its player by this name.
        net->m_LobbyPlayerName = name;
        return net->BuildConnectionList() && net->ChooseConnection(3);
    }

    bool Host(uint16_t port, const char* name, const char* session = "Chicago") {
        if (!Connect(port, name)) return false;
        net->m_SessionName = session;
        return net->CreateSession() == 1;
    }

    bool Join(uint16_t port, const char* name) {
        if (!Connect(port, name)) return false;
        const uint64_t end = host::tickCount64() + kWaitMs;
        while (net->m_SessionList.Count() == 0 && host::tickCount64() < end) net->EnumerateSessions();
        return net->JoinSession() == 1;
    }

    /// Pumps the session until `done`; false after kWaitMs.
    bool PollUntil(const std::function<bool()>& done) {
        const uint64_t end = host::tickCount64() + kWaitMs;
        while (!done()) {
            if (host::tickCount64() >= end) return false;
            net->Poll();
            net->m_PlayerEvent->wait(20);
        }
        return true;
    }

    int OwnSlot() const { return net->FindSlot(net->GetOwnPlayerId()); }
    /// A chat line with the text arrived: from the player, or from anybody with id 0 (the last
    /// text received counts too, as its sender may not be in a slot here yet).
    bool ChatFrom(uint32_t id, const std::string& text) const {
        if (id == 0 && net->m_LastChatText == text) return true;
        const int slot = id ? net->FindSlot(id) : -1;
        for (int i = 0; i < net->m_nChatLines; ++i) {
            const std::string& line = net->m_ChatHistory[i];
            if (id ? line == "<" + (slot >= 0 ? net->m_Slots[slot].m_Name : std::string()) + "> " + text
                   : line.size() > text.size() + 2 &&
                         line.compare(line.size() - text.size() - 2, std::string::npos, "> " + text) == 0)
                return true;
        }
        return false;
    }
    int SendToHost(std::vector<uint8_t> m) {
        const int n = msg::Get16(m.data() + 2);
        return net->SendToHost(n, m.data(), static_cast<uint32_t>(m.size()));
    }
    int SendToAll(std::vector<uint8_t> m) {
        const int n = msg::Get16(m.data() + 2);
        return net->SendToAll(n, m.data(), static_cast<uint32_t>(m.size()));
    }

    std::unique_ptr<CNetSession> net;
};

// A port of the dynamic range for one try; a port that turns out to be taken makes the host
// process end at once, and the test tries another.
inline uint16_t RandomPort() {
    static std::mt19937 gen{std::random_device{}()};
    return static_cast<uint16_t>(20000 + gen() % 40000);
}

/// Hosts on the first of a few random ports that is free; 0 when none was.
inline uint16_t HostOnSomePort(Machine& m, const char* name) {
    for (int i = 0; i < 5; ++i) {
        const uint16_t p = RandomPort();
        if (m.Host(p, name)) return p;
    }
    return 0;
}

inline uint16_t EnvPort() {
    return static_cast<uint16_t>(std::atoi(std::getenv("NET_TEST_PORT")));
}

#define CHILD_CHECK(cond, code)                                                 \
    do {                                                                        \
        if (!(cond)) {                                                          \
            std::fprintf(stderr, "child check failed: %s (%d)\n", #cond, code); \
            std::_Exit(code);                                                   \
        }                                                                       \
    } while (0)

// Runs a child entry of this executable on its own thread; exitCode() waits for its end.
// A child ends at once when its work is done, without its fixtures' clean-up: its temporary
// folder is one of the parent's own, removed once the child has ended.
class ChildRun {
public:
    ChildRun(const std::string& entry, const std::string& environment)
        : m_thread([this, cmd = hosttest::childCommand(entry, "TMPDIR=" + m_tmp.str() + " " + environment)] {
              m_rc = std::system(cmd.c_str());
              m_done = true;
          }) {}
    ~ChildRun() {
        if (m_thread.joinable()) m_thread.join();
    }
    /// True once the child has ended.
    bool finished() const { return m_done; }
    int exitCode() {
        if (m_thread.joinable()) m_thread.join();
        return m_rc;
    }

private:
    hosttest::TempDir m_tmp;
    std::atomic<int> m_rc{-1};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace nettest
