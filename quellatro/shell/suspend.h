// Suspend and resume on task switching: the game gives the screen, sound, CD and mixer back
// to the system while it is minimised and restores them behind the city video.
#pragma once

#include <cstdint>

namespace host {
class Window;
}

/// Set by the suspend; cleared by a repaint without front end while the window is shown.
extern int32_t SuspendedFlag;
/// 1 at load; cleared by the suspend when a world exists; set by the resume.
extern int32_t ResumedFlag;

/// Run on the release of Tab or Escape while Alt is down.
void PrepareTaskSwitch();
/// First half of the minimise: chat off, sounds paused, the simulation thread stopped.
void StopSimulation();
/// Second half of the minimise: pointer, CD, mixer and cursor go back to the system.
void SuspendGame();
/// Run by the repaint after a minimise: restores the game behind the city video.
void ResumeGame(host::Window& mainWindow);
/// Run on Alt+F4: fades the display out.
void FadeOutForClose();
