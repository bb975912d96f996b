// The in-game week clock as the application shell reaches it.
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

    int Create(host::Window* mainWindow, int x, int y);
    void Update();
    void Draw();
    void ReloadSprites(host::Window* mainWindow);
    bool IsShown() const { return m_Shown; }

private:
    bool m_Shown = false;
};

extern CClock* g_pClock;
