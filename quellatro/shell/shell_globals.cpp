/*
 * Defines the shared state with its start values: no singletons yet, no key down and a 640 x 480
 * screen.
 */
#include "shell/shell_globals.h"

host::CriticalSection WorldLock(host::LockRank::World, "WorldLock");
uint8_t KeyStateTable[256] = {};
uint8_t StartupSwitches[5] = {1, 1, 1, 1, 0};
uint16_t ScreenWidth = 640;
uint16_t ScreenHeight = 480;

CDisplayDevice* g_pDisplayDevice = nullptr;
CInput* g_pInput = nullptr;
CVideoPlayer* g_pVideoPlayer = nullptr;

CText* InterfaceFont = nullptr;
std::atomic<int32_t> g_LeftButtonState{0};
