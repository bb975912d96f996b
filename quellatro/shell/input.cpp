#include "shell/input.h"

#include <algorithm>

#include "host/clock.h"
#include "host/window.h"
#include "shell/shell_globals.h"

namespace {

// The double-click detection is shared by every input object of the process.
std::atomic<int32_t> leftLatched{0};
std::atomic<uint32_t> pressDeadline{0};
std::atomic<uint32_t> releaseDeadline{0};
std::atomic<int32_t> dragTracking{0};

bool passed(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// The characters of a UK keyboard by scan code: plain, Caps Lock, Shift, Shift with Caps Lock
// and Ctrl. Only whether a key has a character is used; all five agree on that.
struct CharTables {
    uint8_t plain[256]{}, caps[256]{}, shift[256]{}, shiftCaps[256]{}, ctrl[256]{};
    CharTables() {
        const char* row1 = "1234567890-=";
        const char* row1s = "!\"\xA3$%^&*()_+";
        for (int i = 0; i < 12; ++i) set(2 + i, row1[i], row1s[i]);
        set(1, 27, 27);
        set(14, 8, 8);
        set(15, 9, 9);
        const char* q = "qwertyuiop[]";
        const char* qs = "QWERTYUIOP{}";
        for (int i = 0; i < 12; ++i) set(16 + i, q[i], qs[i]);
        set(28, 13, 13);
        const char* a = "asdfghjkl;'`";
        const char* as = "ASDFGHJKL:@\xAC";
        for (int i = 0; i < 12; ++i) set(30 + i, a[i], as[i]);
        set(43, '#', '~');
        const char* z = "zxcvbnm,./";
        const char* zs = "ZXCVBNM<>?";
        for (int i = 0; i < 10; ++i) set(44 + i, z[i], zs[i]);
        set(55, '*', '*');
        set(57, ' ', ' ');
        const char* pad = "789-456+1230.";
        for (int i = 0; i < 13; ++i) set(71 + i, pad[i], pad[i]);
        set(102, '\\', '|');
        set(104, '\\', '|');
        set(105, '/', '/');
    }
    void set(int code, char c, char s) {
        const auto lower = static_cast<uint8_t>(c), upper = static_cast<uint8_t>(s);
        const bool letter = lower >= 'a' && lower <= 'z';
        plain[code] = lower;
        shift[code] = upper;
        caps[code] = letter ? upper : lower;
        shiftCaps[code] = letter ? lower : upper;
        ctrl[code] = letter ? static_cast<uint8_t>(lower - 'a' + 1) : lower;
    }
};
const CharTables& tables() {
    static const CharTables t;
    return t;
}

}  // namespace

bool ScanCodeHasCharacter(int32_t scanCode) {
    return scanCode >= 0 && scanCode < 256 && tables().plain[scanCode] != 0;
}

uint8_t NavigationCode(int32_t scanCode) {
    switch (scanCode) {
    case 71: case 199: return 128;
    case 72: case 200: return 129;
    case 73: case 201: return 130;
    case 75: case 203: return 131;
    case 77: case 205: return 132;
    case 79: case 207: return 133;
    case 80: case 208: return 134;
    case 81: case 209: return 135;
    case 82: case 210: return 136;
    case 83: case 211: return 137;
    default: return 0;
    }
}

CInput::CInput() {
    const host::Point screen{ScreenWidth, ScreenHeight};
    maxX = screen.x;
    maxY = screen.y;
    doubleClickTime = host::doubleClickTime();
    lockOutTime = 4 * doubleClickTime;
}

CInput::~CInput() { Release(); }

void CInput::ReadLockFlags() {
    capsFlag = host::keyState(host::vk::kCapital) & 1;
    numFlag = host::keyState(host::vk::kNumLock) & 1;
}

int32_t CInput::Init(void* /*instance*/, host::Window* mainWindow, host::Event* inputEvent) {
    keyboard = host::createKeyboard();
    if (!keyboard) {
        Release();
        return 0;
    }
    const host::InputResult setUp[] = {
        keyboard->setCooperativeLevel(mainWindow, host::discl::kNonExclusive | host::discl::kBackground),
        keyboard->setEventNotification(inputEvent),
        keyboard->setBufferSize(10),
    };
    for (host::InputResult r : setUp)
        if (r != host::InputResult::Ok) {
            Release();
            return 0;
        }
    const host::InputResult acquired = keyboard->acquire();
    if (acquired != host::InputResult::Ok && acquired != host::InputResult::NoEffect) {
        Release();
        return 0;
    }
    ReadLockFlags();
    repeatOn = 0;
    const uint32_t speed = host::keyboardSpeed();
    repeatInterval = speed ? 1000 / speed : 66;

    mouse = host::createMouse();
    if (!mouse ||
        mouse->setCooperativeLevel(mainWindow, host::discl::kExclusive | host::discl::kForeground) !=
            host::InputResult::Ok ||
        !host::succeeded(mouse->acquire())) {
        Release();
        return 0;
    }
    return 1;
}

void CInput::Release() {
    if (keyboard) {
        keyboard->unacquire();
        keyboard->setEventNotification(nullptr);
    }
    keyboard.reset();
    if (mouse) mouse->unacquire();
    mouse.reset();
}

// Keyboard ---------------------------------------------------------------------------------

int32_t CInput::ReadKeyboard(uint8_t* keyTable) {
    if (!keyboard || !keyTable) return 0;
    host::DeviceRecord records[10];
    uint32_t count = 10;
    const host::InputResult r = keyboard->getDeviceData(records, count);
    if (r == host::InputResult::Ok) {
        for (uint32_t i = 0; i < count && i < 10; ++i) {
            keyTable[records[i].offset & 0xFF] = static_cast<uint8_t>(records[i].data);
            KeyDownPass(keyTable);
        }
        return 1;
    }
    if (r == host::InputResult::InputLost || r == host::InputResult::NotAcquired) {
        if (!host::succeeded(keyboard->acquire())) return 0;
        ReadLockFlags();
        std::array<uint8_t, 256> state{};
        if (keyboard->getDeviceState(state) != host::InputResult::Ok) return 0;
        std::copy(state.begin(), state.end(), keyTable);
        return 1;
    }
    return 0;
}

void CInput::KeyDownPass(uint8_t* keyTable) {
    const uint32_t now = host::tickCount();
    int32_t newest = -1;
    int32_t printable = 0;
    armedLow = 255;
    armedHigh = 0;
    for (int32_t code = 0; code < 255; ++code) {
        if (keyTable[code]) {
            if (ScanCodeHasCharacter(code)) ++printable;
            if (!held[code]) {
                held[code] = 1;
                armed[code] = 1;
                newest = code;
            }
        } else {
            held[code] = 0;
            armed[code] = 0;
        }
        if (armed[code]) {
            armedLow = std::min(armedLow, code);
            armedHigh = code + 1;
        }
    }
    if (newest < 0) return;
    Translate(keyTable, newest);
    if (printable == 1) {
        firstRepeat[newest] = nextRepeat[newest] = now + 2 * repeatInterval;
        repeatOn = 1;
    } else {
        repeatOn = 0;
    }
}

void CInput::Translate(const uint8_t* keyTable, int32_t scanCode) {
    const bool shift = keyTable[42] || keyTable[54];
    const bool control = keyTable[29] || keyTable[157];
    if (armed[58]) capsFlag ^= 1;
    if (armed[69]) numFlag ^= 1;
    const CharTables& t = tables();
    const uint8_t* table = control ? t.ctrl : shift ? (capsFlag ? t.shiftCaps : t.shift) : (capsFlag ? t.caps : t.plain);
    if (table[scanCode] && numFlag == 0) return;  // the character comes as a window message
    const uint8_t code = NavigationCode(scanCode);
    if (code) AddTypedChar(code);
}

void CInput::RepeatKeys(uint8_t* keyTable) {
    if (!repeatOn || !keyTable) return;
    const uint32_t now = host::tickCount();
    // Only the armed keys can repeat: the idle loop calls this on every pass.
    for (int32_t code = armedLow; code < armedHigh; ++code) {
        if (!armed[code] || !passed(now, firstRepeat[code]) || !passed(now, nextRepeat[code])) continue;
        Translate(keyTable, code);
        nextRepeat[code] += repeatInterval;
    }
}

// Typed-character ring ---------------------------------------------------------------------

void CInput::AddTypedChar(uint8_t character) {
    // A full ring drops its oldest character and keeps the newest twenty.
    const bool full = !ringEmpty && ringWrite == ringRead;
    ring[static_cast<size_t>(ringWrite)] = character;
    ringEmpty = 0;
    ringWrite = (ringWrite + 1) % 20;
    if (full) ringRead = ringWrite;
}

int32_t CInput::GetTypedChar(uint8_t* character) {
    if (ringEmpty) return 0;
    if (character) *character = ring[static_cast<size_t>(ringRead)];
    ringRead = (ringRead + 1) % 20;
    if (ringRead == ringWrite) ringEmpty = 1;
    return 1;
}

void CInput::ClearTypedChars() {
    ringEmpty = 1;
    ringRead = ringWrite;
}

// Mouse ------------------------------------------------------------------------------------

bool CInput::ReadMouseState(host::MouseState& state) {
    if (!mouse) return false;
    if (mouse->getDeviceState(state) == host::InputResult::Ok) return true;
    mouse->unacquire();
    mouse->acquire();
    return mouse->getDeviceState(state) == host::InputResult::Ok;
}

void CInput::MovePointer(const host::MouseState& state) {
    pointerX = std::clamp(pointerX + 2 * state.x, minX.load(), std::max(minX.load(), maxX.load()));
    pointerY = std::clamp(pointerY + 2 * state.y, minY.load(), std::max(minY.load(), maxY.load()));
}

int32_t CInput::PollMouse(host::Point* position) {
    host::MouseState state;
    if (!ReadMouseState(state)) return 0;
    MovePointer(state);
    if (position) *position = host::Point{pointerX, pointerY};
    const bool left = state.buttons[0] & 0x80, right = state.buttons[1] & 0x80;
    if (left) stickyLeft = 1;
    if (right) stickyRight = 1;

    const uint32_t now = host::tickCount();
    if (leftLatched) {
        if (!left && passed(now, pressDeadline)) {
            leftLatched = 0;
            releaseDeadline = now + doubleClickTime;
        }
    } else if (left) {
        leftLatched = 1;
        if (!passed(now, releaseDeadline)) {
            doubleClicked = 1;
            pressDeadline = now + lockOutTime;
        }
    }

    if (dragTracking && !left) {
        dragTracking = 0;
    } else if (!dragTracking && left) {
        pressX = pointerX.load();
        pressY = pointerY.load();
        dragTracking = 1;
    }
    if (left && (pointerX != pressX || pointerY != pressY)) dragging = 1;
    if (!left && dragging) {
        dragging = 0;
        stickyLeft = 0;
        stickyRight = 0;
    }
    return 1;
}

int32_t CInput::ReadMouse(host::Point* position, int32_t* left, int32_t* right, int32_t* doubleClick,
                          int32_t* drag) {
    host::MouseState state;
    if (!ReadMouseState(state)) return 0;
    MovePointer(state);
    if (position) *position = host::Point{pointerX, pointerY};
    const int32_t leftNow = (state.buttons[0] & 0x80) ? 1 : 0, rightNow = (state.buttons[1] & 0x80) ? 1 : 0;
    if (flush) {
        if (leftNow || rightNow) {
            stickyLeft = 0;
            stickyRight = 0;
            if (left) *left = 0;
            if (right) *right = 0;
            if (doubleClick) *doubleClick = 0;
            return 1;
        }
        stickyLeft = 0;
        stickyRight = 0;
        flush = 0;
    }
    if (left) *left = stickyLeft | leftNow;
    if (right) *right = stickyRight | rightNow;
    if (doubleClick) *doubleClick = doubleClicked;
    if (drag) *drag = dragging;
    stickyLeft = 0;
    stickyRight = 0;
    doubleClicked = 0;
    return 1;
}

void CInput::GetPressPosition(host::Point* position) const {
    if (position) *position = host::Point{pressX, pressY};
}

void CInput::SetCursorPosition(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
}

void CInput::SetCursorX(int32_t x) { pointerX = x; }
void CInput::SetCursorY(int32_t y) { pointerY = y; }

void CInput::SetCursorArea(const host::Rect& area) {
    minX = area.left;
    minY = area.top;
    maxX = area.right;
    maxY = area.bottom;
}

void CInput::SetMouseAcquired(int32_t released) {
    if (!mouse) return;
    if (released) mouse->unacquire();
    else mouse->acquire();
}
