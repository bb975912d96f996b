// An input script for a headless run: a plain text file of user actions, each at a time, a
// frame or a log line, that the headless backend plays into the program (HOST_INPUT_SCRIPT,
// see headless.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::detail {

struct ScriptEvent {
    enum class When { Time, After, Frame, Seen };
    enum class Kind {
        KeyDown,
        KeyUp,
        KeyPress,
        Text,
        Move,
        ButtonDown,
        ButtonUp,
        Click,
        Wheel,
        Minimise,
        Restore,
        Activate,
        Deactivate,
        Close,
    };
    When when = When::Time;
    uint64_t at = 0;  ///< ms since the start or since the previous event, or presented frames
    Kind kind = Kind::Close;
    uint8_t scanCode = 0;
    int32_t x = 0, y = 0;  ///< Move: the position; Wheel: x is the notches
    int button = 0;
    std::string text;  ///< Text: UTF-8
    std::string seen;  ///< Seen: the text a log line holds
    int line = 0;      ///< where it stands in the file
};

/// Parses a script; false with `error` ("line 3: unknown key 'Entr'") on the first bad line.
bool parseInputScript(std::string_view text, std::vector<ScriptEvent>& out, std::string& error);

/// The DirectInput scan code of a key name ("Return", "F1", "A", "Left"); 0 for none. Names
/// ignore case.
uint8_t scanCodeFromKeyName(std::string_view name);

/// Plays one event into the running program.
void playScriptEvent(const ScriptEvent& e);

}  // namespace host::detail
