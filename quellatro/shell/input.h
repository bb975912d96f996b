// The keyboard and the mouse (in place of the one DirectInput object): a buffered keyboard
// whose data wakes the main loop through the input event and fills KeyStateTable, key repeat
// for single printable keys, navigation keys as codes 128..137 in a ring of 20 typed
// characters (printable characters arrive through the window's character messages), and a
// polled mouse with its own pointer position, sticky buttons, drags and double clicks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "host/geometry.h"
#include "host/input.h"

namespace host {
class Event;
class Window;
}  // namespace host

class CInput {
public:
    CInput();
    ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    /// Makes both devices; 1 on success. Any failure releases what was made.
    int32_t Init(void* instance, host::Window* mainWindow, host::Event* inputEvent);
    void Release();

    /// Reads the buffered keyboard records into the key table; 1 when data was read.
    int32_t ReadKeyboard(uint8_t* keyTable);
    /// The repeat pass of the main loop's idle branch.
    void RepeatKeys(uint8_t* keyTable);
    void AddTypedChar(uint8_t character);
    /// 1 and the next character, or 0 when the ring is empty.
    int32_t GetTypedChar(uint8_t* character);
    void ClearTypedChars();
    /// Drops the keys typed but not read yet, so a command's key does not act again elsewhere.
    void FlushKeys() { ClearTypedChars(); }

    /// Main thread's mouse report; 1 on success.
    int32_t ReadMouse(host::Point* position, int32_t* left, int32_t* right, int32_t* doubleClicked, int32_t* dragging);
    /// The pointer thread's read, which also owns drag and double-click detection.
    int32_t PollMouse(host::Point* position);
    void GetPressPosition(host::Point* position) const;
    void SetCursorPosition(int32_t x, int32_t y);
    void SetCursorX(int32_t x);
    void SetCursorY(int32_t y);
    /// left, top, right, bottom become the pointer's limits.
    void SetCursorArea(const host::Rect& area);
    /// Suppresses button reports until both buttons are up.
    void FlushMouse() { flush = 1; }
    /// 0 acquires the mouse, non-zero releases it.
    void SetMouseAcquired(int32_t released);

    uint32_t GetRepeatInterval() const { return repeatInterval; }

private:
    void KeyDownPass(uint8_t* keyTable);
    void Translate(const uint8_t* keyTable, int32_t scanCode);
    void ReadLockFlags();
    bool ReadMouseState(host::MouseState& state);
    void MovePointer(const host::MouseState& state);

    std::unique_ptr<host::Keyboard> keyboard;
    std::unique_ptr<host::Mouse> mouse;
    std::array<uint8_t, 255> held{};
    std::array<uint8_t, 255> armed{};
    // The span of codes armed at the last key-down pass (empty when none).
    int32_t armedLow = 255;
    int32_t armedHigh = 0;
    int32_t ringEmpty = 1;
    int32_t ringWrite = 0;
    int32_t ringRead = 0;
    int32_t capsFlag = 0;
    int32_t numFlag = 0;
    std::array<uint8_t, 20> ring{};
    std::array<uint32_t, 255> firstRepeat{};
    std::array<uint32_t, 255> nextRepeat{};
    uint32_t repeatInterval = 66;
    int32_t repeatOn = 0;
    std::atomic<int32_t> pointerX{0};
    std::atomic<int32_t> pointerY{0};
    std::atomic<int32_t> pressX{0};
    std::atomic<int32_t> pressY{0};
    std::atomic<int32_t> minX{0};
    std::atomic<int32_t> maxX{0};
    std::atomic<int32_t> minY{0};
    std::atomic<int32_t> maxY{0};
    std::atomic<int32_t> flush{0};
    uint32_t doubleClickTime = 500;
    uint32_t lockOutTime = 2000;
    std::atomic<int32_t> dragging{0};
    std::atomic<int32_t> stickyLeft{0};
    std::atomic<int32_t> stickyRight{0};
    std::atomic<int32_t> doubleClicked{0};
};

/// Whether a scan code gives a character on the keyboard (the five tables agree on it).
bool ScanCodeHasCharacter(int32_t scanCode);
/// The navigation code (128..137) of a scan code, or 0.
uint8_t NavigationCode(int32_t scanCode);
