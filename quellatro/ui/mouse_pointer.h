// The game's own mouse pointer and the mouse state every window reads. A pointer thread draws
// the pointer straight onto the visible surface between frames, over two 110 x 100 save-unders
// that follow the two buffers of the flip chain, so the pointer keeps moving while the main
// thread is busy; after 500 ms without a frame it shows an animated waiting pointer. The main
// thread draws the pointer into the back buffer once a frame, just before the flip. The
// pointer can carry a sprite (drag and drop on the management screens).
//
// Locks: the pointer lock exists for the whole life of the program, before the thread starts
// and after it ends. The pointer thread takes only the pointer lock and, inside it, the display
// lock. The main thread's present step takes the world lock before the pointer lock, so the
// flip (which takes the world lock too) never waits for the world while holding the pointer
// lock: a long simulation step holds the main thread, not the pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "host/sync.h"

class CSpriteSet;

/// Pointer position in screen pixels and the buttons, whole words shared with the pointer
/// thread. The left button is g_LeftButtonState (shell_globals.h).
extern std::atomic<int32_t> MouseX, MouseY;
extern std::atomic<int32_t> MouseRightButton, MouseDoubleClick;
/// 1 while a window moves, resizes or right-drags, or the clock is dragged.
extern std::atomic<int32_t> MouseCaptured;
/// The pointer thread's lock.
extern host::CriticalSection PointerLock;

void SetLeftButtonState(int32_t down);
void SetRightButtonState(int32_t down);
/// The game's position and the input object's pointer position.
void SetMousePosition(int32_t x, int32_t y);
void SetMouseX(int32_t x);
void SetMouseY(int32_t y);
int32_t IsMouseDragging();
void SetSoftwareCursor(int32_t on);
int32_t IsSoftwareCursorOn();
/// Software cursor switch plus the system cursor (shown and the arrow, or hidden) and the mouse
/// device (released while the system cursor shows).
void SetSystemCursor(int32_t on);

void AttachCursorSprite(CSpriteSet* sheet, int32_t frame, int32_t item);
int32_t IsCursorCarrying();
/// The carried item once the left button is up; 0 while it is held or nothing is carried.
int32_t GetDroppedItem();
void DropCursorSprite();

/// Starts the thread when threaded drawing is on and it does not run; waits until it runs.
void StartPointerThread();
/// Clears the run flag, joins the thread and releases the mouse device.
void StopPointerThread();
int32_t PointerThreadRunning();
void RefreshPointerSurfaces();
void PresentPointerFrame();
void BeginPointerFrame();

// The window manager's side ---------------------------------------------------------------
/// InitWindowManager: the threaded-drawing switch; flags cleared, software cursor on, frame -1.
void InitPointerState(int32_t threaded);
int32_t ThreadedDrawingOn();
/// RefreshScreen: nothing drawn or pending, frame -1, save-under on. Under the pointer lock.
void ResetPointer();
/// The frame tick of UpdateWindows.
void SetFrameTick(uint32_t tick);
/// Publishes the cursor frame under the pointer lock.
void PublishCursorFrame(int32_t frame);
int32_t GetCursorFrame();
/// Both buttons up: the next press plays the click again.
void ArmClick();
/// 1 when the click may play now (and disarms it).
int32_t TakeClick();
/// Draws the carried sprite and the cursor frame at (x, y) on a surface (no thread).
void DrawPointerAt(int32_t frame, int32_t x, int32_t y);
/// The rectangle the cursor frame covers at the mouse position.
void PointerBoundsAt(int32_t frame, int32_t x, int32_t y, int32_t& left, int32_t& top, int32_t& right,
                     int32_t& bottom);
/// ShutdownWindowManager, after the thread has been stopped: the save-unders go.
void ReleasePointerSurfaces();

/// One pass of the pointer thread's loop: the cursor follows the mouse and animates.
void PointerPass();
/// Starts the pointer's thread, which runs `loop`.
void StartPointerLoop(std::thread& thread, void (*loop)());

/// The point where the waiting pointer is drawn.
int32_t WaitingPointerX();
int32_t WaitingPointerY();
/// The frame the thread shows now (cursor frame plus the waiting offset), -1 for none.
int32_t ShownPointerFrame();
