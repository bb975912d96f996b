// Two machines in two processes over 127.0.0.1, each with a game screen on the headless display:
// the screen's wait for its own command, the chat lines the host and the client script each other
// with, and the run of both processes.
#pragma once

#include <memory>
#include <string>

#include "../../net/tests/net_process.h"
#include "host/headless.h"
#include "host/window.h"
#include "screens/game_screen.h"
#include "shell/display_device.h"

namespace twomachines {

// The headless display the screen's labels are drawn for.
struct Display {
    Display() {
        window = host::createWindow(desc());
        device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = device.get();
        device->InitMode(window, 640, 480);
        device->SetResolution(640, 480);
    }
    static host::WindowDesc desc() {
        host::WindowDesc d;
        d.title = "Quellatro";
        d.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return host::defWindowProc(w, m, wp, lp);
        };
        return d;
    }
    host::headless::Session session;
    host::Window* window = nullptr;
    std::unique_ptr<CDisplayDevice> device;
};

// The screen's wait for the own command, as its frame step ends it without a screen window.
inline void CompleteOwnCommand(CGameScreen& screen, CNetSession& n) {
    if (!screen.m_bNetworkBusy || !n.m_bOwnCommandBack) return;
    n.m_bOwnCommandBack = 0;
    if (auto routine = screen.m_pNetworkConfirm) {
        screen.m_pNetworkConfirm = nullptr;
        (screen.*routine)();
    }
    screen.m_bNetworkBusy = 0;
}

inline bool TakeChat(CNetSession& n, std::string& text) {
    if (!n.m_LastChatText) return false;
    text = *n.m_LastChatText;
    n.m_LastChatText.reset();
    return true;
}

/// The host forwards, in the game's phases, until its queue is through: applied here, acknowledged
/// (so applied) by the client, and the screen's own command complete.
inline bool ForwardUntilThrough(nettest::Machine& m, CGameScreen& screen) {
    CNetSession& n = *m.net;
    n.m_StartPhase = 1;
    const bool through = m.PollUntil([&] {
        n.Tick();
        CompleteOwnCommand(screen, n);
        return n.m_GameCommands.empty() && n.m_OutstandingList.empty() && !screen.m_bNetworkBusy;
    });
    n.m_StartPhase = 0;
    return through;
}

/// Runs the host's and the client's child entries on a port of their own until the host could
/// take one; their exit codes.
inline std::pair<int, int> RunHostAndClient(const char* hostEntry, const char* clientEntry) {
    int hostCode = -1, clientCode = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string env = "NET_TEST_PORT=" + std::to_string(nettest::RandomPort());
        nettest::ChildRun host(hostEntry, env);
        nettest::ChildRun client(clientEntry, env);
        hostCode = host.exitCode();
        clientCode = client.exitCode();
        // A port already taken ends the host at once: another port.
        if (hostCode != 2 << 8) break;
    }
    return {hostCode, clientCode};
}

}  // namespace twomachines
