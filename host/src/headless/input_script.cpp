// Reading and playing the headless backend's input scripts.
#include "input_script.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "common/ui_internal.h"
#include "host/input.h"
#include "host/window.h"

namespace host::detail {

namespace {

struct KeyName {
    const char* name;
    uint8_t scanCode;
};

// The keys by the names of their DirectInput codes, with the common other names beside them.
constexpr KeyName kKeyNames[] = {
    {"Escape", dik::kEscape},     {"Esc", dik::kEscape},         {"Minus", dik::kMinus},
    {"Equals", dik::kEquals},     {"Back", dik::kBack},          {"Backspace", dik::kBack},
    {"Tab", dik::kTab},           {"LBracket", dik::kLBracket},  {"RBracket", dik::kRBracket},
    {"Return", dik::kReturn},     {"Enter", dik::kReturn},       {"LControl", dik::kLControl},
    {"Control", dik::kLControl},  {"Ctrl", dik::kLControl},      {"Semicolon", dik::kSemicolon},
    {"Apostrophe", dik::kApostrophe}, {"Grave", dik::kGrave},    {"LShift", dik::kLShift},
    {"Shift", dik::kLShift},      {"Backslash", dik::kBackslash}, {"Comma", dik::kComma},
    {"Period", dik::kPeriod},     {"Slash", dik::kSlash},        {"RShift", dik::kRShift},
    {"Multiply", dik::kMultiply}, {"LMenu", dik::kLMenu},        {"Alt", dik::kLMenu},
    {"LAlt", dik::kLMenu},        {"Space", dik::kSpace},        {"Capital", dik::kCapital},
    {"CapsLock", dik::kCapital},  {"NumLock", dik::kNumLock},    {"Scroll", dik::kScroll},
    {"Numpad7", dik::kNumpad7},   {"Numpad8", dik::kNumpad8},    {"Numpad9", dik::kNumpad9},
    {"Subtract", dik::kSubtract}, {"Numpad4", dik::kNumpad4},    {"Numpad5", dik::kNumpad5},
    {"Numpad6", dik::kNumpad6},   {"Add", dik::kAdd},            {"Numpad1", dik::kNumpad1},
    {"Numpad2", dik::kNumpad2},   {"Numpad3", dik::kNumpad3},    {"Numpad0", dik::kNumpad0},
    {"Decimal", dik::kDecimal},   {"F11", dik::kF11},            {"F12", dik::kF12},
    {"NumpadEnter", dik::kNumpadEnter}, {"RControl", dik::kRControl}, {"Divide", dik::kDivide},
    {"SysRq", dik::kSysRq},       {"RMenu", dik::kRMenu},        {"RAlt", dik::kRMenu},
    {"Pause", dik::kPause},       {"Home", dik::kHome},          {"Up", dik::kUp},
    {"Prior", dik::kPrior},       {"PageUp", dik::kPrior},       {"Left", dik::kLeft},
    {"Right", dik::kRight},       {"End", dik::kEnd},            {"Down", dik::kDown},
    {"Next", dik::kNext},         {"PageDown", dik::kNext},      {"Insert", dik::kInsert},
    {"Delete", dik::kDelete},     {"LWin", dik::kLWin},          {"RWin", dik::kRWin},
    {"Apps", dik::kApps},
};

// The letter keys in the order of their codes' rows.
constexpr const char* kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint8_t kLetterRowStart[] = {dik::kQ, dik::kA, dik::kZ};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits off the next word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    size_t i = 0;
    while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
    size_t j = i;
    while (j < rest.size() && !std::isspace(static_cast<unsigned char>(rest[j]))) ++j;
    std::string_view word = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return word;
}

template <typename T>
bool number(std::string_view word, T& out) {
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end;
}

bool buttonFromName(std::string_view name, int& out) {
    static constexpr const char* kButtons[] = {"left", "right", "middle"};
    for (int i = 0; i < 3; ++i)
        if (equalNoCase(name, kButtons[i])) {
            out = i;
            return true;
        }
    return false;
}

// Reads the event of one line after its time; an error text or empty.
std::string parseAction(std::string_view rest, ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    const std::string_view verb = nextWord(rest);
    if (equalNoCase(verb, "key")) {
        const std::string_view name = nextWord(rest);
        e.scanCode = scanCodeFromKeyName(name);
        if (!e.scanCode) return "unknown key '" + std::string(name) + "'";
        const std::string_view half = nextWord(rest);
        if (half.empty()) e.kind = K::KeyPress;
        else if (equalNoCase(half, "down")) e.kind = K::KeyDown;
        else if (equalNoCase(half, "up")) e.kind = K::KeyUp;
        else return "key " + std::string(name) + " takes down, up or nothing, not '" + std::string(half) + "'";
    } else if (equalNoCase(verb, "text")) {
        e.kind = K::Text;
        size_t i = 0;
        while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
        e.text = std::string(rest.substr(i));
        if (e.text.empty()) return "text needs something to type";
        return {};
    } else if (equalNoCase(verb, "move")) {
        e.kind = K::Move;
        if (!number(nextWord(rest), e.x) || !number(nextWord(rest), e.y)) return "move needs X and Y";
    } else if (equalNoCase(verb, "click") || equalNoCase(verb, "button")) {
        const std::string_view name = nextWord(rest);
        if (!buttonFromName(name, e.button)) return "unknown button '" + std::string(name) + "'";
        e.kind = K::Click;
        if (equalNoCase(verb, "button")) {
            const std::string_view half = nextWord(rest);
            if (equalNoCase(half, "down")) e.kind = K::ButtonDown;
            else if (equalNoCase(half, "up")) e.kind = K::ButtonUp;
            else return "button " + std::string(name) + " takes down or up";
        }
    } else if (equalNoCase(verb, "wheel")) {
        e.kind = K::Wheel;
        if (!number(nextWord(rest), e.x)) return "wheel needs a count of notches";
    } else {
        static constexpr struct {
            const char* name;
            K kind;
        } kPlain[] = {{"minimise", K::Minimise}, {"minimize", K::Minimise}, {"restore", K::Restore},
                      {"activate", K::Activate}, {"deactivate", K::Deactivate}, {"close", K::Close}};
        bool found = false;
        for (const auto& p : kPlain)
            if (equalNoCase(verb, p.name)) {
                e.kind = p.kind;
                found = true;
            }
        if (!found) return verb.empty() ? "an action is missing" : "unknown action '" + std::string(verb) + "'";
    }
    if (const std::string_view extra = nextWord(rest); !extra.empty())
        return "unexpected '" + std::string(extra) + "'";
    return {};
}

}  // namespace

uint8_t scanCodeFromKeyName(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (equalNoCase(name, k.name)) return k.scanCode;
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c == '0') return dik::k0;
        if (c >= '1' && c <= '9') return static_cast<uint8_t>(dik::k1 + (c - '1'));
        for (int row = 0; row < 3; ++row)
            if (const char* at = std::strchr(kLetterRows[row], c); at && c)
                return static_cast<uint8_t>(kLetterRowStart[row] + (at - kLetterRows[row]));
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        if (number(name.substr(1), n) && n >= 1 && n <= 10) return static_cast<uint8_t>(dik::kF1 + n - 1);
        if (n >= 13 && n <= 15) return static_cast<uint8_t>(dik::kF13 + n - 13);
    }
    return 0;
}

bool parseInputScript(std::string_view text, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    uint64_t lastTime = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = line;
        const std::string_view when = nextWord(rest);
        if (when.empty() || when[0] == '#') continue;
        ScriptEvent e;
        e.line = lineNo;
        uint64_t n = 0;
        if (equalNoCase(when, "seen")) {
            // seen "TEXT" ACTION: the text runs to the next quote and may hold spaces.
            size_t i = 0;
            while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
            const size_t close = i < rest.size() && rest[i] == '"' ? rest.find('"', i + 1) : std::string_view::npos;
            if (close == std::string_view::npos || close == i + 1) {
                error = "line " + std::to_string(lineNo) + ": seen needs a quoted, non-empty text";
                return false;
            }
            e.when = ScriptEvent::When::Seen;
            e.seen = std::string(rest.substr(i + 1, close - i - 1));
            rest.remove_prefix(close + 1);
        } else {
            const bool timed = equalNoCase(when, "at") || equalNoCase(when, "after") || equalNoCase(when, "frame");
            if (!timed || !number(nextWord(rest), n)) {
                error = "line " + std::to_string(lineNo) +
                        ": a line starts with 'at MS', 'after MS', 'frame N' or 'seen \"TEXT\"'";
                return false;
            }
            e.at = n;
            if (equalNoCase(when, "frame")) {
                e.when = ScriptEvent::When::Frame;
            } else if (equalNoCase(when, "after")) {
                e.when = ScriptEvent::When::After;
            } else {
                if (e.at < lastTime) {
                    error = "line " + std::to_string(lineNo) + ": times go forward (" + std::to_string(e.at) +
                            " comes before " + std::to_string(lastTime) + ")";
                    return false;
                }
                lastTime = e.at;
            }
        }
        if (std::string why = parseAction(rest, e); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

void playScriptEvent(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            onKey(e.scanCode, true, false);
            break;
        case K::KeyUp:
            onKey(e.scanCode, false, false);
            break;
        case K::KeyPress:
            onKey(e.scanCode, true, false);
            onKey(e.scanCode, false, false);
            break;
        case K::Text:
            onText(e.text);
            break;
        case K::Move: {
            const Point at = cursorPos();
            onMouseMotion(e.x, e.y, e.x - at.x, e.y - at.y);
            break;
        }
        case K::ButtonDown:
            onMouseButton(e.button, true);
            break;
        case K::ButtonUp:
            onMouseButton(e.button, false);
            break;
        case K::Click:
            onMouseButton(e.button, true);
            onMouseButton(e.button, false);
            break;
        case K::Wheel:
            onMouseWheel(e.x);
            break;
        case K::Minimise:
            onMinimize();
            break;
        case K::Restore:
            onRestore();
            break;
        case K::Activate:
            onActivate(true);
            break;
        case K::Deactivate:
            onActivate(false);
            break;
        case K::Close:
            onCloseRequest();
            break;
    }
}

}  // namespace host::detail
