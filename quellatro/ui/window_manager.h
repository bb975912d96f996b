// The in-game window framework as the application shell reaches it. This small version keeps
// the window table (type, layer, clickable flag, icon strip), the layer and the game-screen
// index, records its calls in the session trace and draws nothing; the window framework
// replaces it.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {
class Window;
}

inline constexpr int kMaxGameWindows = 50;

/// Clears the window table and stores the threaded pointer-drawing switch.
void InitWindowManager(int threadedDrawing);
/// Loads (or reloads after a display change) the window sprites and fonts, stores the handle
/// and starts the pointer thread when threaded.
int LoadWindowSprites(host::Window* mainWindow);
/// Creates an in-game window of a type; attach -1 puts it on top. The table index, or -1
/// when the table is full.
int CreateGameWindow(host::Window* parent, int type, int x, int y, int width, int height, int attach);
void SetWindowClickable(int index, int on);
void SetWindowIconStrip(int index, int strip);
void SetWindowLayer(int layer);
/// 0 the city map, 1 the management screens.
int GetWindowLayer();
void UpdateWindows();
void PresentPointerFrame();
void BeginPointerFrame();
/// Switches threaded pointer drawing off, waits 1000 ms and releases the mouse.
void StopPointerThread();
void ShutdownWindowManager();
void RefreshScreen();
/// Reads graphics\game.pal and sets the display palette.
void LoadGamePalette();
const char* GetLoadingScreenBitmap();
void SetBackgroundBitmap(host::Window* mainWindow, const char* fileName);
host::Window* GetMainWindowHandle();

/// One entry of the window table, as tests read it.
struct GameWindowEntry {
    int used = 0;
    int type = 255;
    int layer = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int clickable = 1;
    int iconStrip = 0;
};
const GameWindowEntry& GetGameWindowEntry(int index);
/// The table index of the management screen window (type 13), -1 when none is recorded.
int GetGameScreenIndex();
/// True while the pointer thread would run.
bool PointerThreadRunning();

/// Set by the session start during the one-second wait before the simulation thread starts.
extern std::atomic<int32_t> WindowManagerBusy;
/// The mouse globals that CInput::ReadMouse fills.
extern int32_t MouseX, MouseY;
extern int32_t MouseRightButton, MouseDoubleClick;
