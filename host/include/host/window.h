// Stands in for the Windows window manager: the one pop-up window of a program, its message
// queue, window timers, paint regions, key state and the wait on "event or message".
//
// Model. A program has one top-level window at a time (createWindow). Messages use the Windows
// numbers and wParam/lParam packing (msg::, vk::), so window procedures read as they did.
// Input from the screen (SDL events, or injected input on the headless backend) becomes
// posted messages: key downs and ups (system keys while Alt is held, and F10), characters in
// the program's code page (1252 or 437, converted from UTF-8 at the edge), mouse moves,
// buttons and double clicks, activation, minimise and restore, close requests.
//
// The queue. There is one queue per process; any thread may post to it, the program's thread
// reads it. peekMessage/getMessage return posted messages first, then kQuit once posted, then
// a paint request (kPaint) while the window has an invalid region, then a due window timer
// (kTimer): the low-priority order of Windows. Messages "sent by the system" (kSetCursor
// before each mouse move) are handed to the window procedure inside peekMessage/getMessage,
// never returned. sendMessage from the program's thread calls the procedure directly; from
// another thread it queues the call, waits until the reading thread has handled it inside a
// peek or get, and returns its result.
//
// Characters. The host posts kChar itself after the key down (and after SDL text input), so
// translateMessage has nothing to do; it exists for the call pattern. kChar carries the code
// page byte (0..255, unsigned) in wParam; Backspace, Tab, Enter and Escape also give kChar 8,
// 9, 13 and 27 as TranslateMessage does.
//
// Closing. A close request of the screen (the window's close button, the window manager)
// arrives as kSysCommand(kScClose), which defWindowProc turns into kClose. A program may ignore
// it; a second request while the window still exists ends the process (on the sdl backend,
// and on the headless one in a whole program's run), and so does Ctrl+Alt+End at any time
// (terminateProcess, app.h).
//
// Time. Message times, window timers, double clicks and every wait run on the host clock
// (clock.h), so tests drive them with a VirtualClock.
//
// Threads: every function may be called from any thread unless it says otherwise; window
// procedures run on the thread that reads the queue (or that calls sendMessage/createWindow).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/geometry.h"

namespace host {

class DeviceContext;
class Event;
class Window;

/// Windows message numbers the programs use.
namespace msg {
inline constexpr uint32_t kNull = 0x0000;
inline constexpr uint32_t kCreate = 0x0001;
inline constexpr uint32_t kDestroy = 0x0002;
inline constexpr uint32_t kMove = 0x0003;
inline constexpr uint32_t kSize = 0x0005;
inline constexpr uint32_t kActivate = 0x0006;
inline constexpr uint32_t kSetFocus = 0x0007;
inline constexpr uint32_t kKillFocus = 0x0008;
inline constexpr uint32_t kPaint = 0x000F;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kQuit = 0x0012;
inline constexpr uint32_t kEraseBkgnd = 0x0014;
inline constexpr uint32_t kActivateApp = 0x001C;
inline constexpr uint32_t kSetCursor = 0x0020;
inline constexpr uint32_t kDrawItem = 0x002B;
inline constexpr uint32_t kSetFont = 0x0030;
inline constexpr uint32_t kWindowPosChanged = 0x0047;
inline constexpr uint32_t kKeyDown = 0x0100;
inline constexpr uint32_t kKeyUp = 0x0101;
inline constexpr uint32_t kChar = 0x0102;
inline constexpr uint32_t kSysKeyDown = 0x0104;
inline constexpr uint32_t kSysKeyUp = 0x0105;
inline constexpr uint32_t kSysChar = 0x0106;
inline constexpr uint32_t kInitDialog = 0x0110;
inline constexpr uint32_t kCommand = 0x0111;
inline constexpr uint32_t kSysCommand = 0x0112;
inline constexpr uint32_t kTimer = 0x0113;
inline constexpr uint32_t kHScroll = 0x0114;
inline constexpr uint32_t kVScroll = 0x0115;
inline constexpr uint32_t kInitMenu = 0x0116;
inline constexpr uint32_t kCtlColorEdit = 0x0133;
inline constexpr uint32_t kCtlColorListBox = 0x0134;
inline constexpr uint32_t kCtlColorScrollBar = 0x0137;
inline constexpr uint32_t kCtlColorStatic = 0x0138;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201;
inline constexpr uint32_t kLButtonUp = 0x0202;
inline constexpr uint32_t kLButtonDblClk = 0x0203;
inline constexpr uint32_t kRButtonDown = 0x0204;
inline constexpr uint32_t kRButtonUp = 0x0205;
inline constexpr uint32_t kRButtonDblClk = 0x0206;
inline constexpr uint32_t kMButtonDown = 0x0207;
inline constexpr uint32_t kMButtonUp = 0x0208;
inline constexpr uint32_t kMButtonDblClk = 0x0209;
inline constexpr uint32_t kMouseWheel = 0x020A;
inline constexpr uint32_t kSizing = 0x0214;
inline constexpr uint32_t kPowerBroadcast = 0x0218;
inline constexpr uint32_t kDeviceChange = 0x0219;
inline constexpr uint32_t kMciNotify = 0x03B9;  // MM_MCINOTIFY
/// First message number free for the program (WM_USER).
inline constexpr uint32_t kUser = 0x0400;

/// kSize wParam.
inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMinimized = 1;
inline constexpr uintptr_t kSizeMaximized = 2;
/// kActivate wParam (low word).
inline constexpr uintptr_t kInactive = 0;
inline constexpr uintptr_t kActive = 1;
/// kSysCommand wParam.
inline constexpr uintptr_t kScMinimize = 0xF020;
inline constexpr uintptr_t kScClose = 0xF060;
inline constexpr uintptr_t kScKeyMenu = 0xF100;
inline constexpr uintptr_t kScRestore = 0xF120;
/// Mouse message wParam flags (MK_*).
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;
}  // namespace msg

/// Windows virtual-key codes. Letters and digits are their upper-case ASCII codes.
namespace vk {
inline constexpr uint8_t kLButton = 0x01;
inline constexpr uint8_t kRButton = 0x02;
inline constexpr uint8_t kMButton = 0x04;
inline constexpr uint8_t kBack = 0x08;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kClear = 0x0C;
inline constexpr uint8_t kReturn = 0x0D;
inline constexpr uint8_t kShift = 0x10;
inline constexpr uint8_t kControl = 0x11;
inline constexpr uint8_t kMenu = 0x12;  // Alt
inline constexpr uint8_t kPause = 0x13;
inline constexpr uint8_t kCapital = 0x14;
inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint8_t kSpace = 0x20;
inline constexpr uint8_t kPrior = 0x21;  // Page Up
inline constexpr uint8_t kNext = 0x22;   // Page Down
inline constexpr uint8_t kEnd = 0x23;
inline constexpr uint8_t kHome = 0x24;
inline constexpr uint8_t kLeft = 0x25;
inline constexpr uint8_t kUp = 0x26;
inline constexpr uint8_t kRight = 0x27;
inline constexpr uint8_t kDown = 0x28;
inline constexpr uint8_t kSnapshot = 0x2C;
inline constexpr uint8_t kInsert = 0x2D;
inline constexpr uint8_t kDelete = 0x2E;
inline constexpr uint8_t kLWin = 0x5B;
inline constexpr uint8_t kRWin = 0x5C;
inline constexpr uint8_t kApps = 0x5D;
inline constexpr uint8_t kNumpad0 = 0x60;  // .. kNumpad0 + 9
inline constexpr uint8_t kMultiply = 0x6A;
inline constexpr uint8_t kAdd = 0x6B;
inline constexpr uint8_t kSubtract = 0x6D;
inline constexpr uint8_t kDecimal = 0x6E;
inline constexpr uint8_t kDivide = 0x6F;
inline constexpr uint8_t kF1 = 0x70;  // .. kF1 + 23 for F24
inline constexpr uint8_t kNumLock = 0x90;
inline constexpr uint8_t kScroll = 0x91;
inline constexpr uint8_t kLShift = 0xA0;
inline constexpr uint8_t kRShift = 0xA1;
inline constexpr uint8_t kLControl = 0xA2;
inline constexpr uint8_t kRControl = 0xA3;
inline constexpr uint8_t kLMenu = 0xA4;
inline constexpr uint8_t kRMenu = 0xA5;
inline constexpr uint8_t kOem1 = 0xBA;  // ;:
inline constexpr uint8_t kOemPlus = 0xBB;
inline constexpr uint8_t kOemComma = 0xBC;
inline constexpr uint8_t kOemMinus = 0xBD;
inline constexpr uint8_t kOemPeriod = 0xBE;
inline constexpr uint8_t kOem2 = 0xBF;    // /?
inline constexpr uint8_t kOem3 = 0xC0;    // `~
inline constexpr uint8_t kOem4 = 0xDB;    // [{
inline constexpr uint8_t kOem5 = 0xDC;    // \|
inline constexpr uint8_t kOem6 = 0xDD;    // ]}
inline constexpr uint8_t kOem7 = 0xDE;    // '"
inline constexpr uint8_t kOem102 = 0xE2;  // <> of the 102-key keyboard
}  // namespace vk

/// The program's single-byte text encoding (strategy game 1252, football game 437).
enum class CodePage : uint16_t { Windows1252 = 1252, Dos437 = 437 };

/// One queued message (MSG).
struct Message {
    Window* window = nullptr;  ///< null for thread messages (kQuit)
    uint32_t message = msg::kNull;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;  ///< host tick count when posted
    Point pt;           ///< cursor position in screen coordinates when posted
};

/// The window procedure. Its result is the LRESULT of the message.
using WindowProc =
    std::function<intptr_t(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

/// Called instead of posting kTimer when a window timer has a procedure (TIMERPROC), on the
/// thread that dispatches the timer message.
using WindowTimerProc = std::function<void(Window& window, uint32_t timerId, uint32_t tick)>;

/// The system cursor's shape.
enum class CursorShape { None, Arrow, Wait };

/// What createWindow needs (class and window styles that matter here).
struct WindowDesc {
    std::string title;                             ///< in the program's code page
    Rect rect;                                     ///< empty: the whole screen (screenSize())
    bool doubleClicks = false;                     ///< CS_DBLCLKS: buttons give double clicks
    CursorShape classCursor = CursorShape::Arrow;  ///< the class cursor; None for no class cursor
    bool visible = true;                           ///< WS_VISIBLE (showWindow later otherwise)
    WindowProc proc;                               ///< must be set
};

/// Creates the program's window and sends it kCreate (lParam 0) on the calling thread. When
/// the procedure answers -1 the window is destroyed again (kDestroy is sent) and null is
/// returned, as CreateWindow does. Also null when a window already exists or proc is empty.
/// The host owns the window until destroyWindow.
Window* createWindow(const WindowDesc& desc);
/// Sends kDestroy, drops the window's queued messages and timers, and frees it.
bool destroyWindow(Window* window);
/// The current window, or null.
Window* mainWindow();
/// GetActiveWindow: the program's window while it is the active one, else null.
Window* activeWindow();

enum class ShowCommand { Hide, Show, Minimize, Restore };
/// ShowWindow/CloseWindow: minimising posts kSize(kSizeMinimized) and deactivation; restoring
/// posts kSize(kSizeRestored), activation and a full repaint.
void showWindow(Window& window, ShowCommand command);
bool isMinimized(const Window& window);
/// True while the window is the active application (it has the focus and is not minimised).
bool isActive(const Window& window);
/// EnableWindow / IsWindowEnabled: a disabled window gets no key, character or mouse messages.
void enableWindow(Window& window, bool enable);
bool isWindowEnabled(const Window& window);
/// SetClassLong(GCL_HCURSOR): the cursor defWindowProc sets on kSetCursor (None: no cursor).
void setClassCursor(Window& window, CursorShape shape);
/// GetClassLong(GCL_HCURSOR).
CursorShape classCursor(const Window& window);
/// The class background brush (GCL_HBRBACKGROUND): None, or the stock black brush. It is kept
/// for the program to read back; the screen belongs to the display once one is set up.
enum class ClassBrush { None, Black };
void setClassBackground(Window& window, ClassBrush brush);
ClassBrush classBackground(const Window& window);

void setWindowTitle(Window& window, std::string_view title);
std::string windowTitle(const Window& window);
/// Client rectangle in client coordinates (0, 0, width, height).
Rect clientRect(const Window& window);
/// Size of the screen (GetSystemMetrics SM_CXSCREEN/SM_CYSCREEN): the display mode when one is
/// set, else the desktop (640 x 480 unless HOST_DESKTOP_SIZE=WxH says otherwise).
Point screenSize();


// Painting -----------------------------------------------------------------------------------

/// InvalidateRect: adds rect (null: the whole client area) to the update region; erase is
/// remembered until the next beginPaint.
void invalidateRect(Window& window, const Rect* rect, bool erase);
/// ValidateRect: null validates everything; a rectangle removes only an update region it covers.
void validateRect(Window& window, const Rect* rect);
/// GetUpdateRect: false when nothing is invalid.
bool getUpdateRect(const Window& window, Rect& out);

struct PaintInfo {
    Rect rect;           ///< rcPaint: the region to repaint (empty when nothing was invalid)
    bool erase = false;  ///< fErase
    /// hdc: the window's context, clipped to rect (the erase message had it as wParam).
    std::shared_ptr<DeviceContext> dc;
};
/// BeginPaint: returns the update region and validates the window.
PaintInfo beginPaint(Window& window);
void endPaint(Window& window, const PaintInfo& info);
/// UpdateWindow: sends kPaint at once when the update region is not empty.
void updateWindow(Window& window);

// Messages -----------------------------------------------------------------------------------

enum class PeekMode { NoRemove, Remove };

/// PeekMessage for any window of the process; filterMin/filterMax 0,0 take every message.
bool peekMessage(Message& out, PeekMode mode, uint32_t filterMin = 0, uint32_t filterMax = 0);
/// GetMessage: blocks until a message is there; false for kQuit (out holds it, wParam = code).
bool getMessage(Message& out);
/// WaitMessage: blocks until a message or a due timer or paint is there.
void waitMessage();
/// TranslateMessage: characters are posted by the host (see the top), so this only reports
/// whether the message was a key message.
bool translateMessage(const Message& message);
/// DispatchMessage: calls the window procedure (or the timer procedure of a kTimer message).
intptr_t dispatchMessage(const Message& message);
/// SendMessage (see the top for other threads).
intptr_t sendMessage(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// PostMessage: window null posts a thread message. False when the window does not exist.
bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// PostQuitMessage: kQuit with the code is returned once the queue holds nothing else posted.
void postQuitMessage(int exitCode);
/// DefWindowProc: kClose destroys the window; kSysKeyDown with Alt+F4 sends kSysCommand
/// kScClose, which sends kClose; kSysCommand kScMinimize minimises; kSetCursor sets the class
/// cursor; kActivate sets the focus. Everything else gives 0.
intptr_t defWindowProc(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum class WaitResult { Event, Message, Timeout };
/// MsgWaitForMultipleObjects(1, &event, FALSE, timeoutMs, QS_ALLINPUT): returns Event when
/// the event is (or becomes) signalled, consuming it as an auto-reset event; Message when a
/// posted message, a due timer or a paint is waiting; Timeout after timeoutMs of host time.
/// event may be null (only messages). kInfinite (clock.h) waits for ever.
WaitResult waitForEventOrMessage(Event* event, uint32_t timeoutMs);

// Window timers ------------------------------------------------------------------------------

/// SetTimer: kTimer(wParam = id, lParam 0) becomes due every elapseMs of host time; as in
/// Windows, a timer never queues more than one kTimer at a time. Setting an existing id
/// replaces it. With proc, dispatching the message calls proc instead of the window procedure.
bool setWindowTimer(Window& window, uint32_t timerId, uint32_t elapseMs, WindowTimerProc proc = {});
bool killWindowTimer(Window& window, uint32_t timerId);

// Keyboard and mouse state -------------------------------------------------------------------

/// GetAsyncKeyState: high bit (0x8000) while the key or mouse button (vk::kLButton..) is down.
int16_t asyncKeyState(uint8_t virtualKey);
/// GetKeyState: 0x8000 down, bit 0 toggled (Caps Lock, Num Lock, Scroll Lock).
int16_t keyState(uint8_t virtualKey);
/// GetCursorPos: screen coordinates, clamped to the screen.
Point cursorPos();
/// GetDoubleClickTime; default 500 ms. setDoubleClickTime changes it for the process.
uint32_t doubleClickTime();
void setDoubleClickTime(uint32_t ms);
/// SPI_GETKEYBOARDSPEED, 0..31 (default 31).
uint32_t keyboardSpeed();

}  // namespace host
