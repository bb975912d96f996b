// Process-wide state of the program that every subsystem reaches: the world lock, the
// DirectInput key-state table, the current screen size and the pointers to the long-lived
// singletons. Whoever creates a singleton stores it here and whoever destroys it clears the
// pointer; every user tests the pointer for null first.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/sync.h"

class CDisplayDevice;
class CText;
class CInput;
class CVideoPlayer;

/// The world's global lock: taken before the display device's lock, never while holding it.
extern host::CriticalSection WorldLock;
/// One byte per DirectInput scan code, non-zero while the key is down (written by CInput).
extern uint8_t KeyStateTable[256];
/// The start-up switches: sound, CD audio, vertical sync, MMX, mouse reversal (SP_ values).
extern uint8_t StartupSwitches[5];
/// The current display resolution (640 x 480 outside a game).
extern uint16_t ScreenWidth;
extern uint16_t ScreenHeight;

extern CDisplayDevice* g_pDisplayDevice;
extern CInput* g_pInput;
extern CVideoPlayer* g_pVideoPlayer;

/// The window framework's interface font (graphics\TextFont.spr), loaded with its sprites;
/// the first CTextLabel constructor uses it.
extern CText* InterfaceFont;

/// The window framework's left-button flag (1 while held), read by the video player to skip.
extern std::atomic<int32_t> g_LeftButtonState;
