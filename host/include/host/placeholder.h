// A stand-in start screen for the programs until their own entry points exist: opens the window
// at 640x480x8 and shows a palette gradient with the program's name in block letters until the
// window is closed or Escape is pressed. On the headless backend it presents one frame and ends.
#pragma once

namespace host {

/// Runs the screen; the result is the process exit code (0).
int placeholderMain(const char* title);

}  // namespace host
