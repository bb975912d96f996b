#include "ui/window_manager.h"

std::atomic<int32_t> WindowManagerBusy{0};
int32_t MouseX = 0, MouseY = 0;
int32_t MouseRightButton = 0, MouseDoubleClick = 0;

namespace {
int g_Layer = 0;
host::Window* g_MainWindow = nullptr;
}  // namespace

void InitWindowManager(void*, int) { g_Layer = 0; }
int LoadWindowSprites(host::Window* mainWindow) {
    g_MainWindow = mainWindow;
    return 1;
}
CWindow* CreateGameWindow(host::Window*, int, int, int, int, int, int) { return nullptr; }
void SetWindowClickable(CWindow*, int) {}
void SetWindowIconStrip(CWindow*, int) {}
void SetWindowLayer(int layer) { g_Layer = layer; }
int GetWindowLayer() { return g_Layer; }
void UpdateWindows() {}
void PointerFrameStart() {}
void PointerFrameFlush() {}
void StopPointerDrawing() {}
void ShutdownWindowManager() { g_Layer = 0; }
void RefreshScreen() {}
void LoadGamePalette() {}
const char* GetLoadingScreenBitmap() { return nullptr; }
void SetBackgroundBitmap(host::Window*, const char*) {}
host::Window* GetMainWindowHandle() { return g_MainWindow; }
