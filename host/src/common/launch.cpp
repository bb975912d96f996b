// The lobby probe, the lobby registration and the refused program launches.
#include "host/launch.h"

#include <cstdlib>
#include <mutex>

#include "host/log.h"
#include "host/net.h"

namespace host {

namespace {

struct LaunchState {
    std::mutex m;
    bool fromTest = false;  // else from the environment
    std::optional<LobbyConnection> lobby;
    std::optional<LobbyRegistration> registration;
    std::vector<std::string> requests;
};

LaunchState& state() {
    static LaunchState s;
    return s;
}

}  // namespace

namespace {

std::string setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::optional<LobbyConnection> settingsFromEnvironment() {
    if (setting("HOST_LOBBY_LAUNCHED") != "1") return std::nullopt;
    LobbyConnection c;
    const std::string mode = setting("HOST_LOBBY_MODE");
    c.createSession = mode == "create";
    c.joinSession = mode == "join";
    c.sessionName = setting("HOST_LOBBY_SESSION");
    c.playerShortName = setting("HOST_LOBBY_PLAYER");
    c.provider = setting("HOST_LOBBY_PROVIDER");
    if (c.provider.empty()) c.provider = "Local network";
    const std::string address = setting("HOST_LOBBY_ADDRESS");
    const size_t colon = address.rfind(':');
    char* end = nullptr;
    const unsigned long port = colon == std::string::npos ? 0 : std::strtoul(address.c_str() + colon + 1, &end, 10);
    if (colon != std::string::npos && colon > 0 && end && *end == 0 && port > 0 && port <= 65535) {
        c.address = netAddressBlob(address.substr(0, colon), static_cast<uint16_t>(port));
    } else {
        for (const NetConnection& n : netConnections())
            if (n.name == c.provider) c.address = n.data;
    }
    return c;
}

}  // namespace

bool lobbyLaunched() { return lobbyConnection().has_value(); }

std::optional<LobbyConnection> lobbyConnection() {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    if (s.fromTest) return s.lobby;
    return settingsFromEnvironment();
}

void setLobbyConnection(std::optional<LobbyConnection> settings) {
    LaunchState& s = state();
    std::lock_guard lk(s.m);
    s.fromTest = true;
    s.lobby = std::move(settings);
}

void setLobbyLaunched(bool launched) {
    setLobbyConnection(launched ? std::optional<LobbyConnection>(LobbyConnection{}) : std::nullopt);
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
    s.fromTest = false;
    s.lobby.reset();
    s.registration.reset();
    s.requests.clear();
}

}  // namespace host
