// The clock at the bottom right of the city map: how far the working week has run (day, hour,
// minute) and the two buttons, slower and faster, that step the game speed through 1, 2, 4, 8
// and 10; the same with the keys "[" "," and "]" ".". Not a window of the window table: the
// shell creates it at session start and draws it after each frame; the window manager runs its
// hit test, drag and speed drop. The simulation thread calls HandleSpeedKeys from the city's
// tick, so the speed changes and the button tests share the clock's lock.
#pragma once

#include <cstdint>

#include "host/sync.h"

class CSpriteSet;
namespace host {
class Window;
}

class CClock {
public:
    CClock();
    ~CClock();
    CClock(const CClock&) = delete;
    CClock& operator=(const CClock&) = delete;

    /// Frees both sheets.
    void Free();
    /// Places the clock, loads both sheets with the buttons' hit masks; 1 on success.
    int Create(host::Window* mainWindow, int x, int y);
    /// Reloads the clock sheet's pixels after a display change.
    void ReloadSprites(host::Window* mainWindow);
    /// Day, hour and minute from the week's remaining time.
    void UpdateTime();
    void Draw();
    /// The part under the pointer: 0 none, 1 slower, 2 faster, 9 the body.
    int HitTest();
    void HandleSpeedKeys();
    void DropToNormalSpeed();
    /// The drag step on the city map; EndDrag on the management screens.
    void Drag();
    void EndDrag();
    /// The shell draws the clock only while it is shown.
    bool IsShown() const;

    int32_t m_nX = 100, m_nY = 100;
    int32_t m_nWidth = 0, m_nHeight = 0;
    int32_t m_bDragging = 0;
    int32_t m_nMinute = 0, m_nHour = 0, m_nDay = 0;
    CSpriteSet* m_pClockSprites = nullptr;   // owned
    CSpriteSet* m_pButtonSprites = nullptr;  // owned
    uint32_t m_nUnitsDivisor = 1;
    int32_t m_nFasterFrame = 3;
    int32_t m_nSlowerFrame = 2;
    int32_t m_nHovered = 0;
    int32_t m_nPressed = 0;
    int32_t m_Speeds[5] = {1, 2, 4, 8, 10};
    int32_t m_nSpeedIndex = 0;
    int32_t m_bDrawn = 0;
    /// 0 while the speed and pause buttons are neither drawn nor served (the week-ended
    /// notice); the city map's resumption switches them on again.
    int32_t m_bButtons = 1;
    int32_t m_nDragOffsetX = 0, m_nDragOffsetY = 0;
    host::CriticalSection m_Lock{host::LockRank::None, "clock"};

private:
    void SetSpeedIndex(int32_t index);
    void IssueSpeed(int32_t speed);
};

extern CClock* g_pClock;

/// The shell's switch for drawing the clock (on at start).
void SetClockVisible(int32_t on);
