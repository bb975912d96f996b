// Stands in for MessageBox and the system cursor (ShowCursor, SetCursor).
//
// Message boxes are modal: messageBox blocks the calling thread until the box is answered.
// On the sdl backend the box is shown by the main thread over the game's screen (the window
// keeps presenting its last frame); texts are in the program's code page and converted to
// UTF-8 at the edge. On the headless backend every box is recorded (headless.h) and answered
// at once from the answers the test queued, else from HOST_MESSAGEBOX_ANSWER (ok, cancel, yes,
// no, retry, abort, ignore), else with the box's first button.
//
// Cursor: showCursor keeps the Windows display count (starting at 0); the system cursor is
// visible while the count is not negative and the current shape is not None.
//
// Threads: any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

class Window;
enum class CursorShape;

/// The buttons of a box (MB_OK .. MB_RETRYCANCEL).
enum class MessageBoxButtons : uint32_t {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
/// The icon of a box (MB_ICON*); Error is the same as Stop, Warning as Exclamation.
enum class MessageBoxIcon : uint32_t {
    None = 0,
    Stop = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40
};
/// The answer (IDOK .. IDNO).
enum class MessageBoxAnswer : int32_t {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

/// MessageBoxA. caption null gives the system's default caption "Error"; an empty caption
/// stays empty. owner may be null.
MessageBoxAnswer messageBox(Window* owner, std::string_view text, const char* caption,
                            MessageBoxButtons buttons, MessageBoxIcon icon = MessageBoxIcon::None);

/// MessageBoxA with the flags word of the Windows call (buttons in bits 0-3, icon in bits 4-7).
MessageBoxAnswer messageBox(Window* owner, std::string_view text, const char* caption, uint32_t flags);

/// ShowCursor: adds 1 (show) or -1 and returns the new display count.
int showCursor(bool show);
/// SetCursor: sets the current shape and returns the previous one.
CursorShape setCursor(CursorShape shape);
/// The current shape and whether the system cursor is visible now.
CursorShape currentCursor();
bool cursorVisible();

}  // namespace host
