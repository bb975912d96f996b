// The lobby probe, the lobby registration and the refused program launches.
#include "host/launch.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/log.h"

namespace host {

namespace {

struct LaunchState {
    std::mutex m;
    int lobby = -1;  // -1: from the environment
    std::optional<LobbyRegistration> registration;
    std::vector<std::string> requests;
};

LaunchState& state() {
    static LaunchState s;
    return s;
}

}  // namespace

bool lobbyLaunched() {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    if (s.lobby >= 0) return s.lobby == 1;
    const char* env = std::getenv("HOST_LOBBY_LAUNCHED");
    return env && std::strcmp(env, "1") == 0;
}

void setLobbyLaunched(bool launched) {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    s.lobby = launched ? 1 : 0;
}

bool registerLobbyApplication(const LobbyRegistration& registration) {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    s.registration = registration;
    return true;
}

std::optional<LobbyRegistration> lobbyRegistration() {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    return s.registration;
}

uint32_t winExec(std::string_view commandLine, int showCommand) {
    LaunchState& s = state();
    {
        std::lock_guard lk(s.m);
        s.requests.emplace_back(commandLine);
    }
    HOST_LOG("launch", Info, "not starting \"%.*s\" (show %d): programs are not launched here",
             static_cast<int>(commandLine.size()), commandLine.data(), showCommand);
    return 2;
}

std::vector<std::string> launchRequests() {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    return s.requests;
}

void resetLaunchState() {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    s.lobby = -1;
    s.registration.reset();
    s.requests.clear();
}

}  // namespace host
