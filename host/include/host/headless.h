// The headless backend's side for tests: start it in-process, inject input, read the screen,
// answer message boxes and force lost surfaces.
//
// A Session makes the headless backend current for its lifetime; the test's thread is then the
// program's thread (window procedures run on it when it pumps messages). Injected input goes
// through the same path as SDL events: window messages (with the program's code page), the
// DirectInput devices and the key state. Only one Session exists at a time; tests that want
// deterministic timing install a VirtualClock (clock.h) first.
//
// A whole program started by runApp on this backend reads two more settings:
// - HOST_VIRTUAL_CLOCK=1: the program runs on a virtual clock that moves only while every
//   thread of the program sleeps, straight on to the next thing due (a wait's time-out, a
//   timer, a scripted event), and by a millisecond at each poll that finds nothing to do (an
//   empty message queue, a wait of 0, a sleep of 0), since a program that waits by polling
//   never sleeps. The threads a step wakes run before the program goes on, and the screen is
//   presented whenever the program waits after changing it. A run is then the same, frame for
//   frame, on every machine, and takes only the time the program computes.
// - HOST_INPUT_SCRIPT=FILE: a plain text file of user actions, played into the program in order,
//   one a line (blank lines and lines starting with # are skipped):
//     at MS ACTION       MS milliseconds of program time after the start
//     after MS ACTION    MS milliseconds after the previous event was played
//     frame N ACTION     once N frames have been presented
//     seen "TEXT" ACTION once a log line holding TEXT has been written since the previous
//                        event was played (the line's channel must be on in HOST_LOG)
//   ACTION is one of
//     key NAME [down|up]              a key by name (Return, Escape, Space, A, 1, F1, Left,
//                                     PageDown, LShift, Numpad5, ...), pressed and released
//                                     unless down or up is given
//     text WORDS                      the rest of the line typed as text (UTF-8)
//     move X Y                        the mouse to a screen position
//     click left|right|middle         a button pressed and released
//     button left|right|middle down|up
//     wheel N                         wheel notches (positive away from the user)
//     minimise | restore | activate | deactivate | close
//                                     (a second close ends a program that ignores the first)
//   A script that cannot be read or parsed ends runApp with 2 and a message naming the line.
//   With HOST_LOG=input:debug each played line is logged with the frames presented before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/app.h"
#include "host/dialog.h"
#include "host/display.h"

namespace host::headless {

/// Starts the headless backend for the calling test; ends it (destroying a window left open)
/// on destruction.
class Session {
public:
    explicit Session(AppConfig config = {"test", CodePage::Windows1252});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// Input ----------------------------------------------------------------------------------------

/// A key by DirectInput scan code: window key message (virtual key from the US layout),
/// DirectInput record, key state. repeat makes an auto-repeat key down (no DirectInput record).
void injectKey(uint8_t scanCode, bool down, bool repeat = false);
/// Press and release.
void injectKeyPress(uint8_t scanCode);
/// Typed text (UTF-8), becoming kChar messages in the program's code page (characters it has
/// no byte for are dropped).
void injectText(std::string_view utf8);
/// Mouse moved to (x, y) in screen coordinates (relative motion is the difference).
void injectMouseMove(int32_t x, int32_t y);
/// Relative motion only (the pointer position follows, clamped to the screen).
void injectMouseDelta(int32_t dx, int32_t dy);
/// Button 0 left, 1 right, 2 middle, 3 fourth.
void injectMouseButton(int button, bool down);
/// Wheel notches (positive away from the user).
void injectMouseWheel(int32_t notches);
/// Activation, minimise and restore, expose and close requests from the "user".
void injectActivate(bool active);
void injectMinimize();
void injectRestore();
void injectExpose();
void injectCloseRequest();

// Message boxes --------------------------------------------------------------------------------

struct MessageBoxRecord {
    std::string caption;  ///< "Error" when the program gave none
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};
/// Queues answers for the next boxes, in order.
void queueMessageBoxAnswer(MessageBoxAnswer answer);
/// Every box shown since the session started (or the last clear).
std::vector<MessageBoxRecord> messageBoxes();
void clearMessageBoxes();

// Display ----------------------------------------------------------------------------------------

/// The current screen, as the display would show it.
struct Frame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;                   ///< 8, 15 or 16
    bool is555 = false;                          ///< 15/16 bpp: 5-5-5 pixels (else 5-6-5)
    std::vector<uint8_t> indices;                ///< 8 bpp: one palette index per pixel, row by row
    std::vector<uint16_t> pixels;                ///< 15/16 bpp: one pixel value per pixel
    PaletteEntries palette{};                    ///< 8 bpp: the primary's palette (black without one)
    uint32_t rgb(uint32_t x, uint32_t y) const;  ///< 0xRRGGBB of one pixel
};
/// The primary's front buffer now (empty Frame when there is none).
Frame currentFrame();
/// How many frames were presented (flips, and vertical-blank waits after changes).
uint32_t presentedFrames();
/// Number of palette updates made on the primary's palette.
uint32_t paletteUpdates();
/// Marks every surface of the display lost (as a mode switch or Alt+Tab did).
void loseSurfaces();
/// Makes 16-bit modes 5-5-5 (true) or 5-6-5 (false) for displays made after the call.
void setHighColour555(bool on);
/// Restricts the available modes (empty: all of them again).
void setAvailableModes(const std::vector<DisplayMode>& modes);
/// The next call of the named Display operation ("setDisplayMode", "createPrimarySurface",
/// "createSurface", "createPalette", "setPalette", "setCooperativeLevel", "lock", "flip",
/// "blt", "bltFast") fails once with this result.
void failNextDisplayCall(std::string_view operation, DisplayResult result);

// Devices ----------------------------------------------------------------------------------------

/// The next creation of the named device fails once: "keyboard" and "mouse" (createKeyboard
/// and createMouse give null), "sound" (a sound device's primary buffer cannot be made, as on
/// a machine without a sound card: SoundResult::InvalidCall).
void failNextDeviceCreation(std::string_view device);

}  // namespace host::headless
