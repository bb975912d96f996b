// Stands in for the launching side of Windows and DirectX: the DirectPlay lobby's connection
// settings (was the program started by a lobby?), the DirectSetup registration of a program
// for lobby launching, and WinExec.
//
// There is no lobby here. lobbyLaunched() answers false unless a test sets it (setLobbyLaunched)
// or HOST_LOBBY_LAUNCHED=1 is in the environment. A registration is remembered and changes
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

/// True when a lobby's connection settings are waiting for the program.
bool lobbyLaunched();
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
/// Forgets the registration, the requests and a lobby launch set by a test.
void resetLaunchState();

}  // namespace host
