// Host-internal seams between the common window, input and display code and the backends.
//
// A backend (sdl or headless) feeds user input into the on*() functions below (from whatever
// thread it runs on) and receives the requests of the program's thread through UiBackend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/app.h"
#include "host/dialog.h"
#include "host/display.h"
#include "host/geometry.h"
#include "host/window.h"

namespace host::detail {

/// What the common code asks of the backend. Every call may come from any thread.
class UiBackend {
public:
    virtual ~UiBackend() = default;
    virtual BackendKind kind() const = 0;
    /// The program's window appeared, changed title or visibility, or went away.
    virtual void windowCreated(const std::string& titleUtf8, bool visible) = 0;
    virtual void windowTitleChanged(const std::string& titleUtf8) = 0;
    virtual void windowShown(ShowCommand command) = 0;
    virtual void windowDestroyed() = 0;
    /// Shows a modal box and blocks until answered; texts are UTF-8.
    virtual MessageBoxAnswer showMessageBox(const std::string& captionUtf8, const std::string& textUtf8,
                                            MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
    /// The system cursor's visibility or shape changed.
    virtual void cursorChanged() = 0;
    /// The screen's picture changed (primary memory or palette); present it when convenient.
    virtual void screenChanged() = 0;
    /// A frame was presented by the program (flip, or a vertical-blank wait after a change).
    virtual void framePresented() = 0;
    /// An exclusive mouse was acquired (true) or let go.
    virtual void mouseCaptureChanged(bool captured) = 0;
    /// A second close request while the window exists ends the process: the user's way out of
    /// a program that ignores them (a whole program's run; never a test's own session).
    virtual bool endsOnRepeatedClose() const { return false; }
};

/// The backend in use; a silent headless one until a backend is installed.
UiBackend& uiBackend();
void setUiBackend(UiBackend* backend);
void setAppConfig(const AppConfig& config);

// Input from the backends ----------------------------------------------------------------------

/// A key by DirectInput scan code; repeat for an auto-repeat down. virtualKey 0 takes the
/// US layout's key; a backend that knows the user's layout passes it for letters and digits.
void onKey(uint8_t scanCode, bool down, bool repeat, uint8_t virtualKey = 0);
/// Typed text in UTF-8.
void onText(std::string_view utf8);
/// The pointer moved to (x, y) (screen coordinates) by (dx, dy) of relative motion.
void onMouseMotion(int32_t x, int32_t y, int32_t dx, int32_t dy);
void onMouseButton(int button, bool down);
void onMouseWheel(int32_t notches);
void onActivate(bool active);
void onMinimize();
void onRestore();
void onExpose();
void onCloseRequest();
/// The state of the lock keys when the backend starts or learns it.
void setLockToggles(bool capsLock, bool numLock, bool scrollLock);
/// Forgets every key held (backend lost the keyboard) without making messages.
void releaseAllKeys();

/// Called by the input devices when the window's activation changes.
void inputActivationChanged(bool active);
/// Feeds the DirectInput devices.
void inputKey(uint8_t scanCode, bool down);
void inputMouseMotion(int32_t dx, int32_t dy);
void inputMouseButton(int button, bool down);
void inputMouseWheel(int32_t delta);
/// True while an acquired exclusive mouse exists.
bool mouseCaptured();

/// Drops all windows, messages, timers, devices' buffered state and cursor state (backend end).
void resetUiState();
void resetDisplayState();
/// Presents the screen when the primary changed since it was last presented (the headless run on
/// the virtual clock does so whenever the program waits, as a display would refresh meanwhile).
void presentChangedScreen();
/// The same for the desktop's picture while there is no primary surface.
void presentChangedDesktop();
void resetDialogState();
void resetInputState();

// Code pages -----------------------------------------------------------------------------------

/// The Unicode code point of a code page byte (control bytes map to themselves).
char32_t codePageToUnicode(CodePage page, uint8_t byte);
/// The byte of a code point, or -1 when the code page has none.
int unicodeToCodePage(CodePage page, char32_t cp);
std::string codePageToUtf8(CodePage page, std::string_view text);
/// Converts and drops characters the code page has no byte for.
std::string utf8ToCodePage(CodePage page, std::string_view utf8);

// Screen ---------------------------------------------------------------------------------------

/// The shown picture: the primary's front memory converted through its palette (0xAARRGGBB).
/// False when no primary exists. Reads under the surface lock; callable from any thread.
bool snapshotScreen(ScreenImage& out);
/// What became of a frame of a run's record.
enum class FrameShot { Written, Repeat, Skipped, Failed };
/// saveScreenshot written for speed rather than size: a run's record of every frame. A frame
/// that repeats the one before is a second name of that file; once `keptRepeats` of those
/// have come in a row, a further repeat is not kept at all (Skipped).
FrameShot saveFrameShot(const std::string& path, uint32_t keptRepeats = UINT32_MAX);
/// The shown 8-bit primary's memory, for GDI drawing.
struct ScreenBits {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};
/// Runs draw on the primary's own buffer under the display lock and marks the screen changed;
/// false (nothing drawn) with a primary that is not 8-bit, or while it is lost or locked.
/// Without a primary (no mode set yet) draw runs on the desktop's picture, which the
/// screenshots show until a primary exists. draw must not take the window lock.
bool drawOnScreen(const std::function<void(const ScreenBits&)>& draw);
/// A realised logical palette becomes the system palette (systemPaletteEntries).
void setRealisedPalette(const PaletteEntries& entries);
/// The size of the current display mode, or of the desktop.
Point currentScreenSize();
/// The desktop mode (from HOST_DESKTOP_SIZE, default 640 x 480).
Point desktopSize();

}  // namespace host::detail

namespace host::detail {

/// The backends' halves of runApp.
int runHeadless(std::function<int()> programMain);
int runSdl(std::function<int()> programMain);

/// Removes the single-instance lock file this process holds, if any (async-signal-safe: the
/// hard quit and the end on a signal call it).
void removeHeldInstanceLock();

}  // namespace host::detail
