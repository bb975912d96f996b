// The system start-up inside the main window's creation (the operating-system check, the
// start-up switches, the installation folder, the videos' CD drive, the mixer and the
// long-lived devices) and the shut-down inside its destruction, behind a small status window.
#pragma once

#include <cstdint>

namespace host {
class Event;
class Window;
}  // namespace host

/// The letter of the CD-ROM drive that holds the videos.
extern char VideoDrive;
/// The system's primary language (7 German).
extern uint16_t PrimaryLanguage;
/// SP_MOUSE: the mouse-reversal option the window framework and the front end read.
extern int32_t MouseReversal;
/// The size the start-up asks for: always 640 x 480.
extern int32_t RequestedWidth, RequestedHeight;

/// 1 when the start-up succeeded, else 0 after the user has been told why.
int InitSystem(host::Window* mainWindow, void* instance);
/// 1 when the input object was made.
int CreateInput(void* instance, host::Window* mainWindow, host::Event* inputEvent);
/// Destroys every long-lived object in order behind the status window.
void ShutdownSystem();
/// Threads of the process.
int CountProcessThreads();

/// Control ids of the shut-down status window.
inline constexpr int32_t kShutdownThreadCountId = 1007;
inline constexpr int32_t kShutdownStepId = 1008;
