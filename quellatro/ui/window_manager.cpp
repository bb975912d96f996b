#include "ui/window_manager.h"

#include "host/clock.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"

std::atomic<int32_t> WindowManagerBusy{0};
int32_t MouseX = 0, MouseY = 0;
int32_t MouseRightButton = 0, MouseDoubleClick = 0;

namespace {
GameWindowEntry g_Table[kMaxGameWindows];
int g_Layer = 0;
int g_GameScreenIndex = -1;
int g_ThreadedDrawing = 0;
std::atomic<bool> g_PointerThread{false};
host::Window* g_MainWindow = nullptr;

bool ValidIndex(int index) { return index >= 0 && index < kMaxGameWindows && g_Table[index].used; }
}  // namespace

void InitWindowManager(int threadedDrawing) {
    for (GameWindowEntry& e : g_Table) e = GameWindowEntry{};
    g_Layer = 0;
    g_GameScreenIndex = -1;
    g_MainWindow = nullptr;
    g_ThreadedDrawing = threadedDrawing;
    SessionTrace("InitWindowManager %d", threadedDrawing);
}

int LoadWindowSprites(host::Window* mainWindow) {
    g_MainWindow = mainWindow;
    if (g_ThreadedDrawing && !g_PointerThread) {
        g_PointerThread = true;
        host::sleepMs(500);
    }
    SessionTrace("LoadWindowSprites");
    return 1;
}

int CreateGameWindow(host::Window*, int type, int x, int y, int width, int height, int attach) {
    for (int i = 0; i < kMaxGameWindows; ++i) {
        if (g_Table[i].used) continue;
        g_Table[i] = GameWindowEntry{1, type, g_Layer, x, y, width, height, 1, 0};
        if (type == 13) g_GameScreenIndex = i;
        SessionTrace("CreateGameWindow %d %d %d %d %d %d", type, x, y, width, height, attach);
        return i;
    }
    return -1;
}

void SetWindowClickable(int index, int on) {
    if (ValidIndex(index)) g_Table[index].clickable = on;
    SessionTrace("SetWindowClickable %d %d", index, on);
}

void SetWindowIconStrip(int index, int strip) {
    if (ValidIndex(index)) g_Table[index].iconStrip = strip;
    SessionTrace("SetWindowIconStrip %d %d", index, strip);
}

void SetWindowLayer(int layer) {
    g_Layer = layer;
    SessionTrace("SetWindowLayer %d", layer);
}

int GetWindowLayer() { return g_Layer; }
void UpdateWindows() {}
void PresentPointerFrame() {}
void BeginPointerFrame() {}

void StopPointerThread() {
    g_PointerThread = false;
    host::sleepMs(1000);
    if (g_pInput) g_pInput->SetMouseAcquired(1);
    SessionTrace("StopPointerThread");
}

void ShutdownWindowManager() {
    g_PointerThread = false;
    g_Layer = 0;
    for (GameWindowEntry& e : g_Table) e = GameWindowEntry{};
    g_GameScreenIndex = -1;
    SessionTrace("ShutdownWindowManager");
}

void RefreshScreen() { SessionTrace("RefreshScreen"); }
void LoadGamePalette() { SessionTrace("LoadGamePalette"); }
const char* GetLoadingScreenBitmap() { return nullptr; }
void SetBackgroundBitmap(host::Window*, const char*) {}
host::Window* GetMainWindowHandle() { return g_MainWindow; }

const GameWindowEntry& GetGameWindowEntry(int index) {
    static const GameWindowEntry kNone;
    return (index >= 0 && index < kMaxGameWindows) ? g_Table[index] : kNone;
}

int GetGameScreenIndex() { return g_GameScreenIndex; }
bool PointerThreadRunning() { return g_PointerThread; }
