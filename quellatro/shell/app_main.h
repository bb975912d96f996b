// The program's entry, its one full-screen window, the window procedure and the main loop that
// never sleeps: it feeds the keyboard, dispatches window messages and runs one step of the
// application state machine on every idle pass.
#pragma once

#include <cstdint>
#include <memory>

namespace host {
class Event;
class Window;
}  // namespace host

/// The one top-level window (class and title "Quellatro"); null while it does not exist.
extern host::Window* g_hMainWindow;
/// The program's instance, kept from the window's creation.
extern void* g_hInstance;
/// "QuelEv1": set when keyboard data is buffered.
extern std::shared_ptr<host::Event> g_InputEvent;
/// 1 while the window is minimised.
extern int32_t MinimisedFlag;
/// 1 once "Unable to restore surfaces." has been shown; never cleared.
extern int32_t SurfaceFailureFlag;
/// Set by the first restore after a move; cleared by the exit state.
extern int32_t PaletteRestoredFlag;

int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
/// The window, or null when the start-up inside its creation failed.
host::Window* CreateMainWindow(void* instance, int showCommand);
intptr_t MainWndProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// 1 and the letter of the first CD-ROM drive that holds the file, else 0.
int FindVideoDrive(const char* fileName, char* outLetter);
/// One pass of the main loop; false once the quit message was taken (its code in *exitCode).
bool MainLoopPass(int* exitCode);
