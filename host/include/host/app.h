// Starts the host for a program and runs the program's own entry.
//
// The host owns the process's main thread: on the sdl backend it runs SDL's event loop and the
// presentation of the screen there, so the screen stays live while the program is busy. The
// program's entry (programMain) runs on a thread the host starts; runApp returns its result
// once it has returned and the host has shut down.
//
// Backend: HOST_BACKEND=headless selects the headless backend (no window, no sound device;
// see headless.h), anything else or nothing the sdl backend. When the sdl backend finds no
// display, runApp prints a message saying so (and how to run headless) to stderr and returns
// 1 without starting the program.
//
// Environment read here: HOST_BACKEND, HOST_WINDOWED=1 (a window instead of full screen),
// HOST_DESKTOP_SIZE=WxH (the desktop mode reported before the program sets one).
#pragma once

#include <functional>
#include <string>

#include "host/window.h"

namespace host {

enum class BackendKind { Sdl, Headless };

struct AppConfig {
    std::string name;                           ///< program name: logs, messages, config folder
    CodePage codePage = CodePage::Windows1252;  ///< the program's text encoding
};

/// Runs programMain on its own thread under the chosen backend (see the top). Call once, from
/// the process's main thread.
int runApp(const AppConfig& config, std::function<int()> programMain);

/// The backend in use (Headless before runApp or a headless::Session started one).
BackendKind backendKind();
/// The running program's configuration.
const AppConfig& appConfig();

/// Which backend runApp would choose from the environment.
BackendKind backendFromEnvironment();

/// A program calls this at its first screen that needs a player. A headless program run that
/// no input script plays then says once, on stderr, that it waits there (screen: what a player
/// sees, e.g. "the main menu"); any other run says nothing.
void sayWaitingForPlayer(const char* screen);

/// Ends the process at once with the code, from any thread (the hard quit of a program that
/// ignores close requests; also used by the host's own Ctrl+Alt+End).
[[noreturn]] void terminateProcess(int exitCode);

}  // namespace host
