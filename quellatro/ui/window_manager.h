// The in-game window framework as the application shell reaches it. This small version keeps
// the layer, the flags and the window count and draws nothing; the window framework replaces
// it.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {
class Window;
}

class CWindow;

void InitWindowManager(void* instance, int threadedPointerDrawing);
int LoadWindowSprites(host::Window* mainWindow);
CWindow* CreateGameWindow(host::Window* mainWindow, int kind, int x, int y, int width, int height,
                          int place);
void SetWindowClickable(CWindow* window, int flag);
void SetWindowIconStrip(CWindow* window, int frame);
void SetWindowLayer(int layer);
/// 0 the city map, 1 the management screens.
int GetWindowLayer();
void UpdateWindows();
void PointerFrameStart();
void PointerFrameFlush();
void StopPointerDrawing();
void ShutdownWindowManager();
void RefreshScreen();
/// Reads graphics\game.pal and sets the display palette.
void LoadGamePalette();
const char* GetLoadingScreenBitmap();
void SetBackgroundBitmap(host::Window* mainWindow, const char* fileName);
host::Window* GetMainWindowHandle();

/// Set by the session start during the one-second wait before the simulation thread starts.
extern std::atomic<int32_t> WindowManagerBusy;
/// The mouse globals that CInput::ReadMouse fills.
extern int32_t MouseX, MouseY;
extern int32_t MouseRightButton, MouseDoubleClick;
