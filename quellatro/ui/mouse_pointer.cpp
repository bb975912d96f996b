// The mouse state, the carried sprite and the pointer thread with its two save-unders.
#include "ui/mouse_pointer.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "host/clock.h"
#include "host/dialog.h"
#include "host/window.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/window_manager.h"

std::atomic<int32_t> MouseX{0}, MouseY{0};
std::atomic<int32_t> MouseRightButton{0}, MouseDoubleClick{0};
std::atomic<int32_t> MouseCaptured{0};
host::CriticalSection PointerLock(host::LockRank::None, "pointer");

namespace {

constexpr int32_t kSaveWidth = 110;
constexpr int32_t kSaveHeight = 100;
// First of twelve waiting frames: waitOffset 0 to 11 gives frames 25 to 36. A cursorFrame of 25
// marks the waiting state itself, so 25 must not be published as an ordinary cursor.
constexpr int32_t kWaitingFrame = 25;

// Everything below is read and written under PointerLock, except the atomics.
struct Pointer {
    int32_t threaded = 0;
    std::atomic<int32_t> softwareCursor{1};
    std::atomic<bool> run{false};
    // Also true when StartPointerThread starts no loop, so the present and begin steps work in
    // both cases; loopStarted tells the two apart.
    std::atomic<bool> running{false};
    std::thread thread;
    host::Event wake{false, false};  // ends the thread's pause between passes at once
    bool loopStarted = false;  // the thread's loop was started (its thread then polls the mouse)

    int32_t cursorFrame = -1;
    // The real cursor frame while cursorFrame holds the waiting one; it comes back once frame
    // ticks arrive again.
    int32_t savedFrame = -1;
    int32_t waitOffset = 0;
    uint32_t nextWaitStep = 0;
    std::atomic<uint32_t> frameTick{0};
    // 1 from BeginPointerFrame to PresentPointerFrame; a mouse move makes the thread redraw only
    // in that span.
    int32_t frameOpen = 0;
    // Goes to 0 once the first waiting frame is drawn; save-under A then keeps the background from
    // before it.
    int32_t saveUnder = 0;
    // 1 when save-under A holds background that must go back before the pointer is drawn
    // elsewhere.
    int32_t drawn = 0;
    // 1 when save-under B holds background still to be put back into the back buffer.
    int32_t restorePending = 0;
    SurfacePtr saveA, saveB;
    host::Rect rect{};     // the pointer's area, held in save-under A
    host::Rect oldRect{};  // the area held in save-under B
    int32_t lastX = 0, lastY = 0;
    // Borrowed from the display device, not owned; TakeSurfaces must run again when the device's
    // surfaces change.
    host::Surface* primary = nullptr;
    host::Surface* back = nullptr;
    host::Rect clip{};

    // Not owned: the sheet must stay alive until DropCursorSprite, as both drawing steps read it
    // under the lock.
    CSpriteSet* carriedSheet = nullptr;
    int32_t carriedFrame = 0;
    int32_t carriedItem = 0;

    std::atomic<int32_t> clickArmed{1};
    std::atomic<int32_t> dragging{0};
};

Pointer& P() {
    static Pointer p;
    return p;
}

host::Rect ScreenClip() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

// The pointer's area at (x, y): the cursor frame with the carried sprite, on the screen, no
// larger than a save-under (a larger carried sprite is cut at the save-under's size).
host::Rect PointerRect(int32_t frame, int32_t x, int32_t y) {
    const Pointer& p = P();
    host::Rect r{};
    CSpriteSet* sheet = GetFrameSheet();
    if (sheet) sheet->GetBounds(frame, r);
    if (p.carriedSheet) p.carriedSheet->UnionBounds(p.carriedFrame, r);
    // Moved to the screen position, clipped, then cut at the right and bottom. Bounds 0 to 150
    // wide at x = 100 become 100 to 250, then 100 to 210; at x = 1000 on a 1024-wide screen they
    // become 1000 to 1024.
    r = host::intersect(host::Rect{r.left + x, r.top + y, r.right + x, r.bottom + y}, ScreenClip());
    r.right = std::min(r.right, r.left + kSaveWidth);
    r.bottom = std::min(r.bottom, r.top + kSaveHeight);
    return r;
}

bool SaveUnder(host::Surface* from, const host::Rect& r) {
    const Pointer& p = P();
    // False means nothing was saved. Callers then leave the pointer undrawn, since they would have
    // no background to remove it with.
    if (!g_pDisplayDevice || !from || !p.saveA || r.empty()) return false;
    // The area lands at the save-under's top left corner, whatever its screen position; Restore
    // reads it back from there, so it needs the same rectangle.
    return g_pDisplayDevice->BltFastClipped(p.saveA.get(), from, 0, 0, r.left, r.top, r.right, r.bottom,
                                            host::Rect{0, 0, kSaveWidth, kSaveHeight}) != 0;
}

void Restore(host::Surface* to, host::Surface* save, const host::Rect& r) {
    if (!g_pDisplayDevice || !to || !save || r.empty()) return;
    g_pDisplayDevice->BltFastClipped(to, save, r.left, r.top, 0, 0, r.width(), r.height(), ScreenClip());
}

void DrawPointer(host::Surface* to, int32_t frame, int32_t x, int32_t y) {
    const Pointer& p = P();
    CSpriteSet* sheet = GetFrameSheet();
    const host::Rect clip = ScreenClip();
    // The carried sprite goes first so that the cursor lies on top of it.
    if (p.carriedSheet) p.carriedSheet->DrawTo(to, x, y, p.carriedFrame, clip);
    if (sheet) sheet->DrawTo(to, x, y, frame, clip);
}

void TakeSurfaces() {
    Pointer& p = P();
    // Callers hold PointerLock, so a pass cannot see one new and one old surface. Without a device
    // both are null and the drawing steps do nothing.
    p.primary = g_pDisplayDevice ? g_pDisplayDevice->GetPrimary() : nullptr;
    p.back = g_pDisplayDevice ? g_pDisplayDevice->GetBackBuffer() : nullptr;
    p.clip = ScreenClip();
}

}  // namespace

void PointerPass() {
    // One pass picks the cursor or waiting frame by the age of the last frame tick, polls the
    // mouse, then redraws on the visible surface if needed. With frame 3 showing and a tick 600 ms
    // old, cursorFrame becomes 25 and savedFrame keeps 3.
    Pointer& p = P();
    host::CriticalSectionLock hold(PointerLock);
    bool stepped = false;
    const uint32_t now = host::tickCount();
    if (now - p.frameTick.load() > 500 && p.cursorFrame != -1) {
        if (p.cursorFrame != kWaitingFrame) {
            p.savedFrame = p.cursorFrame;
            p.cursorFrame = kWaitingFrame;
            p.nextWaitStep = now + 200;
            stepped = true;
        } else if (static_cast<int32_t>(now - p.nextWaitStep) >= 0) {
            // One step per 200 ms at the earliest; after offset 11 comes 0, so a full round takes
            // about 2.4 seconds.
            p.waitOffset = p.waitOffset >= 11 ? 0 : p.waitOffset + 1;
            p.nextWaitStep = now + 200;
            stepped = true;
        }
    } else {
        p.waitOffset = 0;
        if (p.cursorFrame == kWaitingFrame) p.cursorFrame = p.savedFrame;
        // With saveUnder at 0, waiting frames may still stand on the visible surface. Marking the
        // pointer as drawn makes the next redraw put A back over them.
        if (!p.saveUnder && p.cursorFrame != -1) {
            p.saveUnder = 1;
            p.drawn = 1;
        }
    }

    // During a capture the frame choice above still runs, but the pass neither polls nor draws.
    if (MouseCaptured) return;
    if (g_pInput) {
        host::Point pos;
        if (g_pInput->PollMouse(&pos)) {
            MouseX = pos.x;
            MouseY = pos.y;
        }
    }
    const bool carrying = p.carriedSheet != nullptr;
    const bool waiting = p.cursorFrame == kWaitingFrame;
    const bool moved = MouseX != p.lastX || MouseY != p.lastY;
    // A carried sprite is left to the present step. Otherwise each animation step redraws the
    // waiting pointer, and a move causes a redraw only while a frame is open.
    if (carrying || !((waiting && stepped) || (moved && p.frameOpen))) return;
    if (!g_pDisplayDevice || !p.primary) return;

    bool drewWaiting = false;
    {
        // Taken inside the pointer lock, the order the present step keeps too; taking them the
        // other way round could deadlock.
        host::CriticalSectionLock display(g_pDisplayDevice->lock);
        if (waiting) g_pDisplayDevice->WaitVerticalBlank();
        // The old background must return before the new area is saved; where the two overlap, A
        // would otherwise capture the old pointer's image.
        if (p.drawn) {
            Restore(p.primary, p.saveA.get(), p.rect);
            p.drawn = 0;
        }
        p.lastX = MouseX;
        p.lastY = MouseY;
        int32_t x = p.lastX, y = p.lastY;
        if (waiting) {
            // The waiting pointer stands at a fixed point instead of following the mouse: (493,
            // 461) on a 1024 x 768 screen.
            x = ScreenWidth / 2 - 19;
            y = ScreenHeight / 2 + 77;
        }
        if (p.cursorFrame != -1 && p.softwareCursor) {
            const int32_t frame = p.cursorFrame + p.waitOffset;
            const host::Rect r = PointerRect(frame, x, y);
            if (p.saveUnder) {
                p.rect = r;
                if (SaveUnder(p.primary, r)) {
                    DrawPointer(p.primary, frame, x, y);
                    p.drawn = 1;
                    drewWaiting = waiting;
                }
            } else {
                DrawPointer(p.primary, frame, x, y);
            }
        }
    }
    // The later waiting frames go over the first without saving; A keeps what lay under it.
    if (drewWaiting) {
        p.saveUnder = 0;
        p.drawn = 0;
    }
}

namespace {

void ThreadMain() {
    // The flag is read before each pass, so at most one more pass runs after StopPointerThread
    // clears it.
    while (P().run.load()) {
        PointerPass();
        // A millisecond between passes: the pointer stays smooth without spinning a core.
        P().wake.wait(1);
    }
}

}  // namespace

// Mouse state -------------------------------------------------------------------------------

void SetLeftButtonState(int32_t down) { g_LeftButtonState = down; }
void SetRightButtonState(int32_t down) { MouseRightButton = down; }

void SetMousePosition(int32_t x, int32_t y) {
    // The input object gets the position too; otherwise its next poll could bring the old one
    // back.
    MouseX = x;
    MouseY = y;
    if (g_pInput) g_pInput->SetCursorPosition(x, y);
}

void SetMouseX(int32_t x) {
    MouseX = x;
    if (g_pInput) g_pInput->SetCursorX(x);
}

void SetMouseY(int32_t y) {
    MouseY = y;
    if (g_pInput) g_pInput->SetCursorY(y);
}

int32_t IsMouseDragging() { return P().dragging.load(); }
void SetSoftwareCursor(int32_t on) { P().softwareCursor = on; }
int32_t IsSoftwareCursorOn() { return P().softwareCursor.load(); }

void SetSystemCursor(int32_t on) {
    SetSoftwareCursor(on);
    if (on) {
        // The system keeps a show count, and the cursor is visible from 0 up, so one call may not
        // be enough: from -3 it takes three calls, returning -2, -1 and 0.
        while (host::showCursor(true) < 0) {
        }
        if (g_hMainWindow) host::setClassCursor(*g_hMainWindow, host::CursorShape::Arrow);
    } else {
        while (host::showCursor(false) >= 0) {
        }
        if (g_hMainWindow) host::setClassCursor(*g_hMainWindow, host::CursorShape::None);
    }
    if (g_pInput) g_pInput->SetMouseAcquired(on ? 1 : 0);
}

// Carried sprite ----------------------------------------------------------------------------

void AttachCursorSprite(CSpriteSet* sheet, int32_t frame, int32_t item) {
    host::CriticalSectionLock hold(PointerLock);
    Pointer& p = P();
    p.carriedSheet = sheet;
    p.carriedFrame = frame;
    p.carriedItem = item;
}

int32_t IsCursorCarrying() {
    host::CriticalSectionLock hold(PointerLock);
    return P().carriedSheet ? 1 : 0;
}

int32_t GetDroppedItem() {
    host::CriticalSectionLock hold(PointerLock);
    const Pointer& p = P();
    // Keeps returning the item on every call until DropCursorSprite clears the sheet, so read the
    // item before dropping.
    return (p.carriedSheet && !g_LeftButtonState) ? p.carriedItem : 0;
}

void DropCursorSprite() {
    host::CriticalSectionLock hold(PointerLock);
    P().carriedSheet = nullptr;
}

// Thread and frame steps --------------------------------------------------------------------

void StartPointerThread() {
    Pointer& p = P();
    if (!p.threaded || p.running) return;
    {
        host::CriticalSectionLock hold(PointerLock);
        TakeSurfaces();
        if (g_pDisplayDevice) {
            g_pDisplayDevice->CreateSurfaceAlt(kSaveWidth, kSaveHeight, p.saveA);
            g_pDisplayDevice->CreateSurfaceAlt(kSaveWidth, kSaveHeight, p.saveB);
        }
        // The new save-unders hold no background yet, so nothing may be restored from them.
        p.drawn = 0;
        p.restorePending = 0;
    }
    // Set before the loop starts: ThreadMain tests it first and would end at once.
    p.run = true;
    p.running = true;
    // On a clock that only the program's own polls move, the thread's passes would fall at
    // moments of real time between the main thread's steps: the pointer is then drawn by the
    // present step alone, once a frame, and every frame is one the flip shows.
    p.loopStarted = !host::clockPacedByPolls();
    if (p.loopStarted) StartPointerLoop(p.thread, ThreadMain);
}

void StopPointerThread() {
    Pointer& p = P();
    // Cleared before the wake, so the woken thread sees it. PointerLock must not be held by the
    // caller, because the thread may need it to finish its pass and the join would then wait
    // forever.
    p.run = false;
    p.wake.set();
    if (p.thread.joinable()) p.thread.join();
    p.loopStarted = false;
    p.running = false;
    if (g_pInput) g_pInput->SetMouseAcquired(1);
    SessionTrace("StopPointerThread");
}

int32_t PointerThreadRunning() { return P().running ? 1 : 0; }

void RefreshPointerSurfaces() {
    host::CriticalSectionLock hold(PointerLock);
    TakeSurfaces();
}

void PresentPointerFrame() {
    Pointer& p = P();
    if (!p.running) return;
    // The flip takes the world lock: taking it first keeps the order world, pointer, display,
    // and the pointer thread runs on while the world is busy.
    host::CriticalSectionLock world(WorldLock);
    host::CriticalSectionLock hold(PointerLock);
    p.clip = ScreenClip();
    // The visible surface may still show waiting frames; A holds what lay under them, so it is
    // handled as a drawn pointer.
    if (!p.saveUnder) {
        p.saveUnder = 1;
        p.drawn = 1;
    }
    if (p.drawn) {
        // The flip turns the visible surface, with its pointer, into the next back buffer. Its
        // background therefore moves to B for BeginPointerFrame, and A is free for the buffer
        // about to be shown.
        std::swap(p.saveA, p.saveB);
        p.oldRect = p.rect;
        p.restorePending = 1;
    }
    p.drawn = 0;
    p.frameOpen = 0;
    // A new frame is about to show, so the real cursor is drawn, not the waiting one.
    const int32_t frame = p.cursorFrame == kWaitingFrame ? p.savedFrame : p.cursorFrame;
    if (frame != -1 && p.softwareCursor) {
        p.rect = PointerRect(frame, MouseX, MouseY);
        if (SaveUnder(p.back, p.rect)) {
            DrawPointer(p.back, frame, MouseX, MouseY);
            p.drawn = 1;
        }
    }
    // The position just drawn. If ReadMouse below brings a newer one, the thread sees a move and
    // redraws once the next frame is open.
    p.lastX = MouseX;
    p.lastY = MouseY;
    if (g_pInput) {
        host::Point pos;
        // Without a pointer thread (a clock paced by the program's own polls) the press and
        // release tracking behind double clicks and drags runs here, once a frame.
        if (!p.loopStarted && !MouseCaptured) g_pInput->PollMouse(&pos);
        int32_t left = 0, right = 0, event = 0, drag = 0;
        if (g_pInput->ReadMouse(&pos, &left, &right, &event, &drag)) {
            MouseX = pos.x;
            MouseY = pos.y;
            g_LeftButtonState = left;
            MouseRightButton = right;
            MouseDoubleClick = event;
            p.dragging = drag;
        }
    }
    // Flipped with the pointer lock still held, so the thread cannot draw between the swap of the
    // save-unders and that of the buffers.
    if (g_pDisplayDevice) g_pDisplayDevice->Flip();
}

void BeginPointerFrame() {
    Pointer& p = P();
    if (!p.running) return;
    host::CriticalSectionLock hold(PointerLock);
    if (p.restorePending) {
        // Must come before the frame's own drawing, which the old background would otherwise
        // overwrite.
        Restore(p.back, p.saveB.get(), p.oldRect);
        p.restorePending = 0;
    }
    p.frameOpen = 1;
}

// The window manager's side -----------------------------------------------------------------

void InitPointerState(int32_t threaded) {
    host::CriticalSectionLock hold(PointerLock);
    Pointer& p = P();
    p.threaded = threaded;
    p.drawn = p.restorePending = p.saveUnder = 0;
    p.softwareCursor = 1;
    p.cursorFrame = -1;
    p.waitOffset = 0;
}

int32_t ThreadedDrawingOn() { return P().threaded; }

void ResetPointer() {
    host::CriticalSectionLock hold(PointerLock);
    Pointer& p = P();
    p.drawn = p.restorePending = 0;
    p.cursorFrame = -1;
    // Left at 0, it would make the next pass or present treat A's stale contents as valid
    // background.
    p.saveUnder = 1;
    TakeSurfaces();
}

// The tick must come from host::tickCount's clock, as PointerPass subtracts the two.
void SetFrameTick(uint32_t tick) { P().frameTick = tick; }

void PublishCursorFrame(int32_t frame) {
    host::CriticalSectionLock hold(PointerLock);
    Pointer& p = P();
    // While the waiting pointer shows, the new frame waits behind it.
    if (p.cursorFrame == kWaitingFrame)
        p.savedFrame = frame;
    else
        p.cursorFrame = frame;
}

int32_t GetCursorFrame() {
    host::CriticalSectionLock hold(PointerLock);
    return P().cursorFrame;
}

void ArmClick() { P().clickArmed = 1; }
// Reads and disarms in one atomic step, so one press yields a single 1 until ArmClick.
int32_t TakeClick() { return P().clickArmed.exchange(0); }

void DrawPointerAt(int32_t frame, int32_t x, int32_t y) {
    if (!g_pDisplayDevice) return;
    CSpriteSet* sheet = GetFrameSheet();
    if (sheet) sheet->Draw(x, y, frame, ScreenClip());
}

void PointerBoundsAt(int32_t frame, int32_t x, int32_t y, int32_t& left, int32_t& top, int32_t& right,
                     int32_t& bottom) {
    // Unlike PointerRect this neither clips nor counts the carried sprite; without a sheet the
    // result is an empty rectangle at (x, y).
    host::Rect r{};
    if (CSpriteSet* sheet = GetFrameSheet()) sheet->GetBounds(frame, r);
    left = r.left + x;
    top = r.top + y;
    right = r.right + x;
    bottom = r.bottom + y;
}

void ReleasePointerSurfaces() {
    host::CriticalSectionLock hold(PointerLock);
    Pointer& p = P();
    if (g_pDisplayDevice) {
        if (p.saveA) g_pDisplayDevice->ReleaseSurface(p.saveA);
        if (p.saveB) g_pDisplayDevice->ReleaseSurface(p.saveB);
    }
    p.saveA.reset();
    p.saveB.reset();
    p.primary = p.back = nullptr;
    p.carriedSheet = nullptr;
}

// Tests -------------------------------------------------------------------------------------


int32_t WaitingPointerX() { return ScreenWidth / 2 - 19; }
// Must match the point computed in PointerPass.
int32_t WaitingPointerY() { return ScreenHeight / 2 + 77; }

int32_t ShownPointerFrame() {
    host::CriticalSectionLock hold(PointerLock);
    const Pointer& p = P();
    // Offset 3 of the waiting pointer gives 25 + 3 = 28.
    return p.cursorFrame == -1 ? -1 : p.cursorFrame + (p.cursorFrame == kWaitingFrame ? p.waitOffset : 0);
}
