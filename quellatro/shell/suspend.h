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

void PrepareTaskSwitch();
void StopSimulation();
void SuspendGame();
void ResumeGame(host::Window& mainWindow);
void FadeOutForClose();
