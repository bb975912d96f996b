// The front end's menu pages between the introduction and a game. This is the small
// version the application runs until the full menu pages exist: one page that starts a new
// game or quits; a test chooses the set-up it returns.
#pragma once

#include <cstdint>

#include "frontend/game_setup.h"

namespace host {
class Window;
}

class CFrontEnd {
public:
    explicit CFrontEnd(void* instance);
    ~CFrontEnd();
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    /// Builds the first page: 0 normally, 4 after a failed session start, the world's return
    /// page after a game.
    void Enter(host::Window* mainWindow, int page);
    /// One idle step: copies the game set-up into out and returns its kind (0 while choosing).
    int32_t Idle(GameSetup& out);
    /// Fades out and releases the front end's surface before it is destroyed.
    void Leave();

    intptr_t OnCommand(int controlId, host::Window* control, int notification);
    intptr_t OnScroll(host::Window* window, uintptr_t wParam, intptr_t lParam);
    intptr_t OnDrawItem(host::Window* window, uintptr_t wParam, intptr_t lParam);
    void OnPaint();
    void Restore();
    void OnMinimise();
};

extern CFrontEnd* g_pFrontEnd;
