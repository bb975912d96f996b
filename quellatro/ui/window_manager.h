// The window manager: one table of 50 in-game windows in a z-order in which a window can be
// attached above another so that the group moves together, two layers (0 the city map, 1 the
// management screens), the factory of window types 0..23, and the per-frame update and
// drawing of all windows with background restore, map clipping and the mouse pointer. One
// global state; every operation runs on the main thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {
class Window;
struct Rect;
}
class CWindow;
class CListener;
class CSpriteSet;
class CText;
class CTooltips;

inline constexpr int kMaxGameWindows = 50;

// Life cycle -------------------------------------------------------------------------------
/// Clears the table and stores the threaded pointer-drawing switch.
void InitWindowManager(int threadedDrawing);
/// Loads (or reloads after a display change) the window sheets and the caption font, stores
/// the handle, resets the windows' surfaces and starts the pointer thread when threaded.
int LoadWindowSprites(host::Window* mainWindow);
void ShutdownWindowManager();
host::Window* GetMainWindowHandle();

// Creating and destroying ------------------------------------------------------------------
/// A window of a type; attach -1 puts it on top, else above the group of that window. The
/// table index, or -1 when the table is full.
int CreateGameWindow(host::Window* parent, int type, int x, int y, int width, int height, int attach);
/// The number of z-order nodes left.
int DestroyWindowAt(int index);
void CloseWindowAt(int index);
void OpenQuitDialog();
/// An area of the screen a system dialog covered: the management screens restore their
/// background there in the next two frames, as for a destroyed window, and draw over it again.
void RestoreScreenArea(const host::Rect& area);

// Z-order ----------------------------------------------------------------------------------
void BringWindowToFront(int index);
void SendWindowToBack(int index);
void ActivateWindow(int index);
CWindow* GetBottomWindow();
CWindow* GetTopWindow();
/// The z-order's table indices, top first (tests and the debug pages).
int GetZOrder(int* indices, int capacity);

// Layers and visibility --------------------------------------------------------------------
void SetWindowLayer(int layer);
/// 0 the city map, 1 the management screens.
int GetWindowLayer();
int ShowWindowAt(int index);
int HideWindowAt(int index);
void EnterInterfaceLayer();
void ResumeMapLayer();

// Look-ups ---------------------------------------------------------------------------------
CWindow* GetWindowAt(int index);
int FindWindowIndex(const CWindow* window);
int FindWindowOfType(int type, int layer);
/// The hover-help object (from InitWindowManager to ShutdownWindowManager).
CTooltips* GetTooltips();
int IsWindowTypeOpen(int type);
int IsWindowTypeOnLayer(int type);
int GetWindowVisible(const CWindow* window);
int GetCurrentHelpTopic();
/// The table entry's own bytes.
int GetWindowType(int index);
int GetWindowEntryLayer(int index);
int GetWindowGroup(int index);
int GetWindowCount();
int GetModalIndex();
int GetActiveIndex();
/// The table index of the management screen window (type 13), -1 when none is recorded.
int GetGameScreenIndex();

// Per-window settings ----------------------------------------------------------------------
void SetWindowClickable(int index, int on);
void SetWindowMovable(int index, int on);
void SetWindowResizable(int index, int on);
void SetWindowRightDrag(int index, int on);
void SetWindowTitleStyle(int index, int style);
void SetWindowIconStrip(int index, int strip);
void SetWindowBorder(int index, int width);
CWindow* SetWindowListener(int index, CListener* listener);
void ScrollWindowTo(int index, int x, int y);
void ReleaseAllTextFocus();

// Screen and background --------------------------------------------------------------------
void SetBackgroundBitmap(host::Window* mainWindow, const char* fileName);
void ReloadBackground(host::Window* mainWindow);
void ReloadBackgroundIfLost();
/// Both buffers show the background (or black); the pointer starts afresh.
void RefreshScreen();
void DrawToBackground(CSpriteSet* sheet, int frame, int x, int y);
void ClearBothBuffers();
/// Reads graphics\game.pal and fades the display to it (missing: the palette as it was).
void LoadGamePalette();
const char* GetLoadingScreenBitmap();

// Per frame --------------------------------------------------------------------------------
void UpdateWindows();

// Shared objects the windows draw with -----------------------------------------------------
CSpriteSet* GetFrameSheet();
CSpriteSet* GetIconSheet();
CText* GetCaptionFont();
/// The help-pointer mode (the next click on a window shows its help topic).
int GetHelpPointerMode();
void SetHelpPointerMode(int on);
/// The keyboard-taken flag: set while a text field holds the keyboard.
extern std::atomic<int32_t> KeyboardTaken;

/// Set by the session start during the one-second wait before the simulation thread starts.
extern std::atomic<int32_t> WindowManagerBusy;
