// A window with the sprite frame, a caption bar and a filled client area: what a window type
// shows until its own class exists.
#pragma once

#include "ui/window.h"

class CFramedWindow : public CWindow {
public:
    CFramedWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    void Draw() override;

    /// Palette index of the client area.
    int32_t m_nClientColour = 240;
};
