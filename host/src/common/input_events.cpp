// User input from a backend turned into window messages, key state and DirectInput data, the
// way Windows delivers it: key and system-key messages with their lParam bits, characters,
// coalesced mouse moves, double clicks inside the double-click time and rectangle, activation.
#include <cstdlib>

#include "host/controls.h"
#include "host/input.h"
#include "controls_internal.h"
#include "ui_internal.h"
#include "window_state.h"

namespace host {

using detail::ui;
using detail::UiState;

namespace {

// The left/right virtual keys a scan code also sets in the key state.
uint8_t sidedKey(uint8_t scanCode) {
    switch (scanCode) {
        case dik::kLShift:
            return vk::kLShift;
        case dik::kRShift:
            return vk::kRShift;
        case dik::kLControl:
            return vk::kLControl;
        case dik::kRControl:
            return vk::kRControl;
        case dik::kLMenu:
            return vk::kLMenu;
        case dik::kRMenu:
            return vk::kRMenu;
        default:
            return 0;
    }
}

// The side-less keys are derived: Shift stays down until both the left and the right one are up.
// This overwrites whatever was stored for them directly.
void updateGeneric(UiState& s) {
    s.keyDown[vk::kShift] = s.keyDown[vk::kLShift] || s.keyDown[vk::kRShift];
    s.keyDown[vk::kControl] = s.keyDown[vk::kLControl] || s.keyDown[vk::kRControl];
    s.keyDown[vk::kMenu] = s.keyDown[vk::kLMenu] || s.keyDown[vk::kRMenu];
}

uintptr_t mouseFlags(const UiState& s) {
    uintptr_t f = 0;
    if (s.keyDown[vk::kLButton]) f |= msg::kMkLButton;
    if (s.keyDown[vk::kRButton]) f |= msg::kMkRButton;
    if (s.keyDown[vk::kMButton]) f |= msg::kMkMButton;
    if (s.keyDown[vk::kShift]) f |= msg::kMkShift;
    if (s.keyDown[vk::kControl]) f |= msg::kMkControl;
    return f;
}

// Packs x into the low word and y into the high word. Negative values keep their low 16 bits, so
// (-1, 2) becomes 0x0002FFFF.
intptr_t pointParam(Point p) {
    return static_cast<intptr_t>((p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16));
}

// The screen gives input while the window shows; a disabled window leaves it to the dialogs.
bool windowTakesInput(const UiState& s) {
    // Must hold before keyTarget, mouseTarget or unlessDisabled is called, because unlessDisabled
    // reads s.window without testing it.
    return s.window && s.window->visible && !s.window->minimized;
}

// A window below the dialogs takes input only while the program's window is enabled.
Window* unlessDisabled(const UiState& s, Window* target) {
    // While a modal dialog has disabled the main window, only targets that belong to a dialog get
    // through; the others become null.
    if (target && !s.window->enabled && !detail::dialogOfLocked(*target)) return nullptr;
    return target;
}

// Keys and characters go to the control with the focus, else to the main window.
Window* keyTarget(const UiState& s) {
    Window* f = s.focus;
    // The focus pointer may be stale, so it is checked against the living windows before it is
    // read. A dead or disabled control hands the key to the main window.
    if (f && detail::aliveLocked(s, f) && f->enabled) return unlessDisabled(s, f);
    return unlessDisabled(s, s.window);
}

// The mouse goes to the window that captured it, else to the control under the pointer.
Window* mouseTarget(UiState& s) {
    if (s.capture && detail::aliveLocked(s, s.capture)) return unlessDisabled(s, s.capture);
    return unlessDisabled(s, detail::hitTestLocked(s, s.cursor));
}

Point clientOf(const Window& w, Point screen) {
    const Rect r = detail::screenRectLocked(w);
    return Point{screen.x - r.left, screen.y - r.top};
}

// The main window asks for double clicks with its class style; of the controls only lists have them.
bool takesDoubleClicks(const Window& w) {
    return w.parent ? w.cls == ControlClass::ListBox : w.desc.doubleClicks;
}

constexpr uint8_t kXButton1 = 0x05;
constexpr int kDoubleClickHalfSize = 2;  // SM_CXDOUBLECLK / 2 of the standard 4 pixels

}  // namespace

namespace detail {

// Handles one key change: updates key state and toggles, posts the key message and perhaps a
// character, and then feeds DirectInput. A virtualKey of 0 means it is worked out from the scan
// code.
void onKey(uint8_t scanCode, bool down, bool repeat, uint8_t virtualKey) {
    UiState& s = ui();
    bool hardQuit = false;
    {
        std::lock_guard lk(s.m);
        const uint8_t key = virtualKey ? virtualKey : virtualKeyFromScanCode(scanCode, s.numLock);
        // Read before the state changes below; it tells a first press from a repeat, both for the
        // toggles and for bit 30.
        const bool wasDown = key && s.keyDown[key];
        if (key) {
            // Lock keys flip on a fresh press only. Repeats while the key is held, and its
            // release, leave them alone.
            if (down && !wasDown) {
                if (key == vk::kCapital) s.capsLock = !s.capsLock;
                if (key == vk::kNumLock) s.numLock = !s.numLock;
                if (key == vk::kScroll) s.scrollLock = !s.scrollLock;
            }
            s.keyDown[key] = down;
            if (const uint8_t sided = sidedKey(scanCode)) s.keyDown[sided] = down;
            updateGeneric(s);
        }
        // Taken after the update, so a press of Alt counts itself, while its release no longer
        // sees Alt down. That release is a system key only through the separate kMenu test below.
        const bool alt = s.keyDown[vk::kMenu];
        const bool ctrl = s.keyDown[vk::kControl];
        if (key && windowTakesInput(s)) {
            // Alt (without Ctrl: AltGr), F10 and the Alt key itself make system keys.
            const bool system = (alt && !ctrl) || key == vk::kF1 + 9 || (key == vk::kMenu && !ctrl);
            // The low word is a repeat count of 1, and bits 16 to 23 hold the scan code without
            // its top bit, which becomes the extended flag, bit 24. Scan code 0x9D thus gives 0x1D
            // with bit 24 set.
            uint32_t lp = 1u | (static_cast<uint32_t>(scanCode & 0x7F) << 16);
            if (scanCode & 0x80) lp |= 1u << 24;
            if (alt) lp |= 1u << 29;
            // Bit 30 says the key was down before and bit 31 that it is being released. Releasing
            // scan code 0x1E without Alt gives 0xC01E0001.
            if (!down || wasDown) lp |= 1u << 30;
            if (!down) lp |= 1u << 31;
            const uint32_t message =
                down ? (system ? msg::kSysKeyDown : msg::kKeyDown) : (system ? msg::kSysKeyUp : msg::kKeyUp);
            // May be null while a dialog has the main window disabled. Key state and DirectInput
            // still change in that case.
            Window* target = keyTarget(s);
            if (target)
                postLocked(
                    s, makeMessage(s, target, message, key, static_cast<intptr_t>(static_cast<int32_t>(lp))));
            // Printable text arrives through onText, so only control characters are made here;
            // otherwise letters would be typed twice. Ctrl+C gives 'C' - 'A' + 1 = 3.
            if (target && down && !system) {
                // The characters TranslateMessage makes from keys that type no text.
                int ch = -1;
                if (key == vk::kBack)
                    ch = 8;
                else if (key == vk::kTab)
                    ch = 9;
                else if (key == vk::kReturn)
                    ch = 13;
                else if (key == vk::kEscape)
                    ch = 27;
                else if (ctrl && !alt && key >= 'A' && key <= 'Z')
                    ch = key - 'A' + 1;
                // The mask keeps the repeat count and scan code and drops the flag bits from 24
                // up.
                if (ch >= 0)
                    postLocked(
                        s, makeMessage(s, target, msg::kChar, static_cast<uintptr_t>(ch), lp & 0xFFFFFF));
            }
        }
        // Ctrl+Alt+End on the SDL backend ends the process. It is only noted here and carried out
        // after the lock is released.
        hardQuit = down && ctrl && alt && key == vk::kEnd && uiBackend().kind() == BackendKind::Sdl;
    }
    if (hardQuit) terminateProcess(0);
    // A repeat posts messages but is no new change for DirectInput, which reports only presses and
    // releases.
    if (!repeat) inputKey(scanCode, down);
}

void onText(std::string_view utf8) {
    // Converted before the lock is taken, as this needs no shared UI state. A character of several
    // bytes in the code page is posted as several kChar messages, one per byte.
    const std::string bytes = utf8ToCodePage(appConfig().codePage, utf8);
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (!windowTakesInput(s)) return;
    Window* target = keyTarget(s);
    if (!target) return;
    // The cast to uint8_t matters: where char is signed, byte 0xE9 would otherwise be
    // sign-extended into a huge wParam.
    for (char c : bytes) postLocked(s, makeMessage(s, target, msg::kChar, static_cast<uint8_t>(c), 1));
}

void onMouseMotion(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    UiState& s = ui();
    const Point screen = currentScreenSize();  // before the queue lock: the display locks first
    {
        std::lock_guard lk(s.m);
        // The inner max keeps the upper bound from falling below 0 on an empty screen, which
        // std::clamp does not allow.
        s.cursor =
            Point{std::clamp(x, 0, std::max(0, screen.x - 1)), std::clamp(y, 0, std::max(0, screen.y - 1))};
        // A null target still leaves the cursor position updated and the raw motion passed on
        // below.
        Window* target = windowTakesInput(s) ? mouseTarget(s) : nullptr;
        if (target) {
            const Point client = clientOf(*target, s.cursor);
            // Windows keeps only the newest mouse move in the queue.
            if (!s.queue.empty() && s.queue.back().message.message == msg::kMouseMove &&
                !s.queue.back().systemSent && s.queue.back().message.window == target) {
                Message& m = s.queue.back().message;
                m.wParam = mouseFlags(s);
                m.lParam = pointParam(client);
                m.time = tickCount();
                m.pt = s.cursor;
                // No new entry is posted on this path, so waiting threads have to be woken here.
                s.waiters.notifyAll();
            } else {
                // The cursor message goes ahead of the move, and to the main window even when a
                // control is the target. Its low word 1 is the client area hit code, and its high
                // word names the mouse message.
                postLocked(s,
                           makeMessage(s, s.window, msg::kSetCursor, reinterpret_cast<uintptr_t>(s.window),
                                       1 | (msg::kMouseMove << 16)),
                           true);
                postLocked(s, makeMessage(s, target, msg::kMouseMove, mouseFlags(s), pointParam(client)));
            }
        }
    }
    // The raw motion is passed on unclamped, so DirectInput still sees movement when the cursor is
    // stuck at the screen edge. The UI lock is already released, and so the two locks are not
    // nested.
    inputMouseMotion(dx, dy);
}

void onMouseButton(int button, bool down) {
    if (button < 0 || button > 3) return;
    UiState& s = ui();
    {
        std::lock_guard lk(s.m);
        const uint8_t keys[] = {vk::kLButton, vk::kRButton, vk::kMButton, kXButton1};
        // Button state is recorded even when no window takes input, since asyncKeyState and
        // mouseFlags read it.
        s.keyDown[keys[button]] = down;
        // The fourth button has no message here; it reaches only the key state and DirectInput.
        if (button < 3 && windowTakesInput(s)) {
            const uint32_t downMsg[] = {msg::kLButtonDown, msg::kRButtonDown, msg::kMButtonDown};
            const uint32_t upMsg[] = {msg::kLButtonUp, msg::kRButtonUp, msg::kMButtonUp};
            const uint32_t dblMsg[] = {msg::kLButtonDblClk, msg::kRButtonDblClk, msg::kMButtonDblClk};
            Window* target = mouseTarget(s);
            if (!target) target = s.window;  // taken by nobody below
            const Point client = clientOf(*target, s.cursor);
            uint32_t message = down ? downMsg[button] : upMsg[button];
            if (down) {
                const uint64_t now = tickCount64();
                // A double click needs the same button, at most doubleClickTime since the first
                // press and at most 2 pixels of movement on each axis. A first press at x = 100
                // accepts 98 to 102.
                const bool dbl = takesDoubleClicks(*target) && s.lastButton == button &&
                                 now - s.lastDownTime <= s.doubleClickTime &&
                                 std::abs(s.cursor.x - s.lastDownPos.x) <= kDoubleClickHalfSize &&
                                 std::abs(s.cursor.y - s.lastDownPos.y) <= kDoubleClickHalfSize;
                if (dbl) {
                    message = dblMsg[button];
                    s.lastButton = -1;  // a third click starts a new pair
                } else {
                    s.lastButton = button;
                    s.lastDownTime = now;
                    s.lastDownPos = s.cursor;
                }
            }
            // When the main window stands in for a missing target it may be disabled, and then the
            // click is dropped.
            if (target != s.window || s.window->enabled)
                postLocked(s, makeMessage(s, target, message, mouseFlags(s), pointParam(client)));
        }
    }
    inputMouseButton(button, down);
}

void onMouseWheel(int32_t notches) {
    UiState& s = ui();
    {
        std::lock_guard lk(s.m);
        // The wheel follows the keyboard focus and not the pointer, so keyTarget is used.
        if (Window* target = windowTakesInput(s) ? keyTarget(s) : nullptr) {
            // Each notch counts 120 and goes into the high word as a signed 16-bit value: one
            // notch back is -120, stored as 0xFF88. The position is in screen coordinates, unlike
            // that of other mouse messages.
            const uintptr_t w =
                mouseFlags(s) | (static_cast<uintptr_t>(static_cast<uint16_t>(notches * 120)) << 16);
            postLocked(s, makeMessage(s, target, msg::kMouseWheel, w, pointParam(s.cursor)));
        }
    }
    inputMouseWheel(notches * 120);
}

void onActivate(bool active) {
    UiState& s = ui();
    {
        std::lock_guard lk(s.m);
        // Messages are posted only on a real change, so repeated calls are harmless. A minimized
        // window is not activated; onRestore clears that flag first.
        if (s.window && s.window->active != active && !(active && s.window->minimized)) {
            Window* w = s.window;
            w->active = active;
            // The order is part of what programs see: kActivateApp comes before kActivate on the
            // way in and after it on the way out, with the focus message last both times.
            if (active) {
                postLocked(s, makeMessage(s, w, msg::kActivateApp, 1, 0));
                postLocked(s, makeMessage(s, w, msg::kActivate, msg::kActive, 0));
                postLocked(s, makeMessage(s, w, msg::kSetFocus, 0, 0));
            } else {
                const uintptr_t minimized = w->minimized ? (uintptr_t{1} << 16) : 0;
                postLocked(s, makeMessage(s, w, msg::kActivate, msg::kInactive | minimized, 0));
                postLocked(s, makeMessage(s, w, msg::kActivateApp, 0, 0));
                postLocked(s, makeMessage(s, w, msg::kKillFocus, 0, 0));
            }
        }
    }
    // Reached even when no message was posted, so DirectInput follows the backend's state also
    // without a window.
    inputActivationChanged(active);
}

void onMinimize() {
    UiState& s = ui();
    {
        std::lock_guard lk(s.m);
        if (!s.window || s.window->minimized) return;
    }
    // onActivate takes the same lock, so it has to run between the two locked parts. The window
    // may be gone by the time the lock is held again, hence the second test.
    onActivate(false);
    std::lock_guard lk(s.m);
    if (!s.window) return;
    s.window->minimized = true;
    postLocked(s, makeMessage(s, s.window, msg::kSize, msg::kSizeMinimized, 0));
}

void onRestore() {
    UiState& s = ui();
    {
        std::lock_guard lk(s.m);
        if (!s.window || !s.window->minimized) return;
        Window* w = s.window;
        // Must be cleared before onActivate(true), which skips minimized windows.
        w->minimized = false;
        postLocked(s, makeMessage(s, w, msg::kSize, msg::kSizeRestored,
                                  (w->rect.width() & 0xFFFF) | (w->rect.height() << 16)));
        // The contents may be out of date after the window was hidden, so everything is drawn
        // again.
        invalidateAllLocked(s, true);
    }
    onActivate(true);
}

void onExpose() {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    invalidateAllLocked(s, true);
}

void onCloseRequest() {
    UiState& s = ui();
    bool hardQuit = false;
    {
        std::lock_guard lk(s.m);
        if (!s.window) return;
        // A program may ignore close requests; a second one from the user ends the process.
        hardQuit = ++s.closeRequests >= 2 && uiBackend().endsOnRepeatedClose();
        postLocked(s, makeMessage(s, s.window, msg::kSysCommand, msg::kScClose, 0));
    }
    if (hardQuit) terminateProcess(0);
}

// Sets the toggles outright, without key messages. From then on onKey flips them with each fresh
// press.
void setLockToggles(bool capsLock, bool numLock, bool scrollLock) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    s.capsLock = capsLock;
    s.numLock = numLock;
    s.scrollLock = scrollLock;
}

// Clears held keys and mouse buttons without posting any release message. The lock toggles and the
// DirectInput key table keep their values.
void releaseAllKeys() {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    s.keyDown = {};
}

}  // namespace detail

// Only the high bit is ever set. Mouse buttons can be asked for too, as onMouseButton stores them
// in the same table.
int16_t asyncKeyState(uint8_t virtualKey) {
    std::lock_guard lk(ui().m);
    return ui().keyDown[virtualKey] ? static_cast<int16_t>(0x8000) : 0;
}

int16_t keyState(uint8_t virtualKey) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    // The high bit means held and the low bit means toggled on, so Caps Lock held down while on
    // gives 0x8001.
    int16_t v = s.keyDown[virtualKey] ? static_cast<int16_t>(0x8000) : 0;
    const bool toggled = (virtualKey == vk::kCapital && s.capsLock) ||
                         (virtualKey == vk::kNumLock && s.numLock) ||
                         (virtualKey == vk::kScroll && s.scrollLock);
    return static_cast<int16_t>(v | (toggled ? 1 : 0));
}

Point cursorPos() {
    std::lock_guard lk(ui().m);
    return ui().cursor;
}

uint32_t doubleClickTime() {
    std::lock_guard lk(ui().m);
    return ui().doubleClickTime;
}

void setDoubleClickTime(uint32_t ms) {
    std::lock_guard lk(ui().m);
    // A time of 0 restores the standard 500 milliseconds.
    ui().doubleClickTime = ms ? ms : 500;
}

uint32_t keyboardSpeed() {
    // The fastest setting on the Windows scale of 0 to 31.
    return 31;
}

}  // namespace host
