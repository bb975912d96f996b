// The window manager's one global state, shared by its source files (not for other callers).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/geometry.h"
#include "shell/display_device.h"

class CWindow;
class CSpriteSet;
class CText;
class CTooltips;

namespace host {
class Window;
}

struct GameWindowSlot {
    CWindow* window = nullptr;
    uint8_t visible = 0;
    uint8_t group = 0;  ///< bit 0: a window is attached above; bit 1: attached to the one below
    uint8_t layer = 0;
    uint8_t type = 255;
};

struct WindowManagerState {
    std::array<GameWindowSlot, 50> table{};
    std::vector<int> zorder;  ///< table indices, top first
    int count = 0;
    int layer = 0;
    int active = -1;
    int modal = -1;
    int lastCreated = -1;
    host::Rect destroyedBox{9999, 9999, -9999, -9999};
    host::Rect restorePrev{};  ///< right 0: none
    SurfacePtr background;
    std::string backgroundName;
    bool hasBackgroundName = false;
    CSpriteSet* frames = nullptr;
    CSpriteSet* icons = nullptr;
    CText* font = nullptr;
    CTooltips* tooltips = nullptr;  // owned
    host::Window* mainWindow = nullptr;
    host::PaletteEntries palette{};
    bool paletteRead = false;
    int gameScreen = -1;
    int helpWindow = -1;
    int keyPosition = 0;
    int helpMode = 0;
    int helpTopic = 0;
    // Frame to frame.
    int frozenHit = 0;
    int lastCursor = 9;
    int drawnCursor = -1;  ///< the cursor this routine drew itself last frame, -1 none
    int lastMouseX = 0, lastMouseY = 0;
};

WindowManagerState& WM();
bool EmptyBox(const host::Rect& r);
void UniteBox(host::Rect& box, const host::Rect& r);
/// Destroys every window of a type on a layer.
void DestroyWindowsOfType(int type, int layer);
