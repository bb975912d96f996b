// The management screen set (window type 13), in the small version the window framework needs
// until the screens themselves come: a screen-sized framed window that, like the screen set,
// fades out when entered after the first week and brings the game palette back on its second
// drawn frame, so that what it shows is seen.
#pragma once

#include <cstdint>

#include "ui/framed_window.h"

class CGameScreen : public CFramedWindow {
public:
    CGameScreen(int32_t x, int32_t y, int32_t width, int32_t height);
    void OnCreate(host::Window* mainWindow) override;
    void Draw() override;

    /// Frames drawn since the screen was made, up to 2.
    uint8_t m_nFramesDrawn = 2;
};
