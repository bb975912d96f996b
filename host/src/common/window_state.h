// The state behind window.h: the window, the message queue, timers and key state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/sync.h"
#include "host/window.h"

namespace host {

namespace detail {
struct ControlState;
}
enum class ControlClass;

class Window {
public:
    Window();
    ~Window();
    WindowDesc desc;
    std::string title;
    Rect rect;  // screen coordinates
    bool visible = true;
    bool minimized = false;
    bool active = false;
    bool enabled = true;
    Rect update;  // invalid region (bounding rectangle)
    bool erase = false;
    intptr_t userData = 0;
    ClassBrush background = ClassBrush::None;
    std::thread::id thread;
    // Controls: the parent (null for the main window), class, styles, id and class state.
    Window* parent = nullptr;
    ControlClass cls{};
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t id = 0;
    std::unique_ptr<detail::ControlState> control;
};

namespace detail {

struct QueuedMessage {
    Message message;
    bool systemSent = false;  // handed to the procedure inside peek/get, never returned
};

struct SentCall {
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    intptr_t result = 0;
    bool done = false;
    Waiter* waiter = nullptr;
};

struct WindowTimer {
    Window* window = nullptr;
    uint32_t id = 0;
    uint32_t elapse = 0;
    uint64_t due = 0;
    WindowTimerProc proc;
};

struct UiState {
    std::mutex m;
    Window* window = nullptr;
    // Destroyed windows are kept until the host ends: a procedure may still be running when its
    // window is destroyed, and a message taken earlier may still name it.
    std::vector<std::unique_ptr<Window>> destroyed;
    std::deque<QueuedMessage> queue;
    std::deque<SentCall*> sent;
    std::vector<WindowTimer> timers;
    bool quitPending = false;
    int quitCode = 0;
    WaiterList waiters;
    // Controls in creation order (owned here until destroyed), focus and capture.
    std::vector<std::unique_ptr<Window>> controls;
    Window* focus = nullptr;
    Window* capture = nullptr;

    // Key and button state by virtual key; toggles of the lock keys.
    std::array<bool, 256> keyDown{};
    bool capsLock = false;
    bool numLock = true;
    bool scrollLock = false;
    Point cursor;

    // Double clicks: the last button down.
    int lastButton = -1;
    uint64_t lastDownTime = 0;
    Point lastDownPos;
    uint32_t doubleClickTime = 500;
    int closeRequests = 0;
};

UiState& ui();

/// Appends a message and wakes the readers. Caller holds ui().m.
void postLocked(UiState& s, const Message& m, bool systemSent = false);
/// The cursor position and tick for a new message.
Message makeMessage(UiState& s, Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// True for the main window and every live control. Caller holds ui().m.
bool aliveLocked(const UiState& s, const Window* w);
/// The window's rectangle in screen coordinates. Caller holds ui().m.
Rect screenRectLocked(const Window& w);
/// The window's rectangle inside every parent's, in screen coordinates. Caller holds ui().m.
Rect visibleRectLocked(const Window& w);
/// The control that takes the mouse at a screen point (the main window when none). Caller
/// holds ui().m.
Window* hitTestLocked(UiState& s, Point screen);
/// Invalidates the descendants of ancestor that a screen rectangle covers. Caller holds ui().m.
void invalidateControlsLocked(UiState& s, const Window& ancestor, const Rect& screen, bool erase);
/// The program's window and its controls repaint a screen rectangle a dialog covered. Caller
/// holds ui().m.
void uncoverLocked(UiState& s, const Rect& screen);
/// Destroys a control with its own controls. Takes the lock itself.
void destroyControl(Window* window);
/// Destroys every control (the main window goes). Takes the lock itself.
void destroyAllControls();
/// Adds the whole client area to the update region. Caller holds ui().m.
void invalidateAllLocked(UiState& s, bool erase);

}  // namespace detail
}  // namespace host
