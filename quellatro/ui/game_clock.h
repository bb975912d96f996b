// The in-game week clock as the application shell reaches it. This small version records its
// calls in the session trace and draws nothing; the window framework replaces it.
#pragma once

namespace host {
class Window;
}

class CClock {
public:
    CClock() = default;
    ~CClock() = default;
    CClock(const CClock&) = delete;
    CClock& operator=(const CClock&) = delete;

    /// Places the clock and loads its sprites; 1 on success.
    int Create(host::Window* mainWindow, int x, int y);
    /// Takes the time of the week from the world.
    void UpdateTime();
    void Draw();
    /// Reloads the clock's sprites after a display change.
    void ReloadSprites(host::Window* mainWindow);
    bool IsShown() const { return m_Shown; }
    int X() const { return m_X; }
    int Y() const { return m_Y; }

private:
    bool m_Shown = false;
    int m_X = 0;
    int m_Y = 0;
};

extern CClock* g_pClock;
