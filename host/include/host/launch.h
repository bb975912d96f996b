// Stands in for the launching side of Windows and DirectX: the DirectPlay lobby's connection
// settings (was the program started by a lobby?), the DirectSetup registration of a program
// for lobby launching, and WinExec.
//
// There is no lobby here. A lobby's connection settings (what it hands the program it starts)
// come from a test (setLobbyConnection) or from the environment: HOST_LOBBY_LAUNCHED=1 with
// - HOST_LOBBY_MODE: "create" (the program hosts the lobby's session) or "join" (it joins it);
//   anything else asks for neither;
// - HOST_LOBBY_SESSION: the session's name; HOST_LOBBY_PLAYER: the player's short name;
// - HOST_LOBBY_PROVIDER: the service provider, by its name in netConnections() (default
//   "Local network");
// - HOST_LOBBY_ADDRESS: "address:port" of the session (default the provider's own address).
// lobbyLaunched() is true while settings exist. A registration is remembered and changes
// nothing. winExec never starts a program: the request is recorded, logged (channel "launch")
// and refused with ERROR_FILE_NOT_FOUND (2), as WinExec reports a missing program.
//
// Threads: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Stands in for a lobby's connection settings (DPLCONNECTION with its session description and
/// player name), as a lobby leaves them for the program it started.
struct LobbyConnection {
    bool createSession = false;  ///< DPLCONNECTION_CREATESESSION
    bool joinSession = false;    ///< DPLCONNECTION_JOINSESSION
    std::string sessionName;     ///< the session description's name
    std::string playerShortName; ///< empty when the lobby gave no name
    std::string provider;        ///< the service provider's name (see netConnections())
    std::vector<uint8_t> address;  ///< the session's address, as connection data (netAddressBlob)
};

/// True when a lobby's connection settings are waiting for the program.
bool lobbyLaunched();
/// GetConnectionSettings for this process: nullopt when no lobby started the program.
std::optional<LobbyConnection> lobbyConnection();
/// Settings a test hands the program; nullopt: not started by a lobby (both win over the
/// environment until resetLaunchState).
void setLobbyConnection(std::optional<LobbyConnection> settings);
/// A launch with empty settings (neither create nor join), or none.
void setLobbyLaunched(bool launched);

/// The fields of a DirectSetup application registration.
struct LobbyRegistration {
    std::string applicationName;
    std::string fileName;
    std::string commandLine;
    std::string path;
    std::string currentDirectory;
};
/// Remembers the registration; true.
bool registerLobbyApplication(const LobbyRegistration& registration);
/// The last registration, if any.
std::optional<LobbyRegistration> lobbyRegistration();

/// WinExec (see the top): always 2.
uint32_t winExec(std::string_view commandLine, int showCommand);
/// The command lines asked for, in order.
std::vector<std::string> launchRequests();
/// Forgets the registration, the requests and the lobby settings set by a test.
void resetLaunchState();

}  // namespace host
