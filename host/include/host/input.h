// Stands in for DirectInput 5: the system keyboard and mouse devices.
//
// Keyboard. Keys are DirectInput scan codes (set 1; extended keys + 128, so Home is 199 and Up
// 200; dik::). getDeviceState gives 256 bytes, 0x80 for a key that is down. Buffered data are
// records {offset = scan code, data = 0x80 down / 0 up, time stamp = host tick, sequence}; the
// buffer holds setBufferSize records (0 until set, as in DirectInput: no buffering). A record
// that finds the buffer full is dropped and the next getDeviceData returns BufferOverflow with
// the records it has (then the flag clears). Key repeats of the system make no records.
// setEventNotification: the event is set whenever a record is added to the buffer.
//
// Mouse. getDeviceState gives the relative motion since the previous call (x, y, wheel z in
// wheel units of 120 per notch) and four buttons (0x80 down: left, right, middle, fourth).
// Buffered records use the offsets kMouseX/Y/Z (data: the signed delta) and kMouseButton0..3
// (0x80 / 0). On the sdl backend an acquired exclusive mouse switches SDL to relative mode
// and holds the desktop pointer in the window, full-screen or not (the game then draws its
// own pointer).
//
// Acquisition. Devices start unacquired; reads of an unacquired device give NotAcquired. A
// foreground device is unacquired when the window stops being active: its next read gives
// InputLost once, later reads NotAcquired, and acquire() fails with OtherAppHasPriority until
// the window is active again. A background device keeps its acquisition. Properties
// (buffer size) cannot change while acquired (Acquired).
//
// Sources: the sdl backend feeds SDL key and mouse events (through the complete SDL-scancode
// table); the headless backend feeds what the test injects (headless.h). Threads: any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace host {

class Event;
class Window;

/// DirectInput result codes.
enum class InputResult : int32_t {
    Ok = 0,               ///< DI_OK
    NoEffect,             ///< S_FALSE / DI_NOEFFECT: e.g. acquire of an acquired device
    BufferOverflow,       ///< DI_BUFFEROVERFLOW: records returned, some were lost before
    InputLost,            ///< DIERR_INPUTLOST
    NotAcquired,          ///< DIERR_NOTACQUIRED
    OtherAppHasPriority,  ///< DIERR_OTHERAPPHASPRIO
    Acquired,             ///< DIERR_ACQUIRED: property change while acquired
    InvalidParams,        ///< DIERR_INVALIDPARAM
};
/// SUCCEEDED() of DirectInput: Ok, NoEffect and BufferOverflow.
inline bool succeeded(InputResult r) {
    return r == InputResult::Ok || r == InputResult::NoEffect || r == InputResult::BufferOverflow;
}

/// DISCL_* flags of setCooperativeLevel.
namespace discl {
inline constexpr uint32_t kExclusive = 0x01;
inline constexpr uint32_t kNonExclusive = 0x02;
inline constexpr uint32_t kForeground = 0x04;
inline constexpr uint32_t kBackground = 0x08;
}  // namespace discl

/// One buffered record (DIDEVICEOBJECTDATA).
struct DeviceRecord {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0;
    uint32_t sequence = 0;
};

/// Mouse record offsets (DIMOFS_*).
inline constexpr uint32_t kMouseX = 0;
inline constexpr uint32_t kMouseY = 4;
inline constexpr uint32_t kMouseZ = 8;
inline constexpr uint32_t kMouseButton0 = 12;  // .. 15

/// DIMOUSESTATE.
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::array<uint8_t, 4> buttons{};
};

/// The device side common to keyboard and mouse (IDirectInputDevice).
class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// SetCooperativeLevel(window, discl flags): exclusive or non-exclusive, foreground or
    /// background (InvalidParams for contradicting flags).
    virtual InputResult setCooperativeLevel(Window* window, uint32_t flags) = 0;
    /// SetProperty(DIPROP_BUFFERSIZE).
    virtual InputResult setBufferSize(uint32_t records) = 0;
    virtual uint32_t bufferSize() const = 0;
    /// SetEventNotification (null removes it). The event must outlive the device or be removed.
    virtual InputResult setEventNotification(Event* event) = 0;
    virtual InputResult acquire() = 0;
    /// Unacquire: NoEffect when not acquired.
    virtual InputResult unacquire() = 0;
    virtual bool acquired() const = 0;
    /// GetDeviceData: takes up to count records (count = 0 with out null flushes the buffer
    /// and tells how many there were); count returns the number taken. peek leaves them.
    virtual InputResult getDeviceData(DeviceRecord* out, uint32_t& count, bool peek = false) = 0;
};

/// The system keyboard (GUID_SysKeyboard, c_dfDIKeyboard).
class Keyboard : public InputDevice {
public:
    virtual InputResult getDeviceState(std::array<uint8_t, 256>& state) = 0;
};

/// The system mouse (GUID_SysMouse, c_dfDIMouse).
class Mouse : public InputDevice {
public:
    virtual InputResult getDeviceState(MouseState& state) = 0;
};

/// DirectInputCreate + CreateDevice. Several devices may exist; each sees every event.
std::unique_ptr<Keyboard> createKeyboard();
std::unique_ptr<Mouse> createMouse();

/// DirectInput scan codes (DIK_*).
namespace dik {
inline constexpr uint8_t kEscape = 0x01;
inline constexpr uint8_t k1 = 0x02;  // .. k9 = 0x0A
inline constexpr uint8_t k0 = 0x0B;
inline constexpr uint8_t kMinus = 0x0C;
inline constexpr uint8_t kEquals = 0x0D;
inline constexpr uint8_t kBack = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kQ = 0x10;
inline constexpr uint8_t kW = 0x11;
inline constexpr uint8_t kE = 0x12;
inline constexpr uint8_t kR = 0x13;
inline constexpr uint8_t kT = 0x14;
inline constexpr uint8_t kY = 0x15;
inline constexpr uint8_t kU = 0x16;
inline constexpr uint8_t kI = 0x17;
inline constexpr uint8_t kO = 0x18;
inline constexpr uint8_t kP = 0x19;
inline constexpr uint8_t kLBracket = 0x1A;
inline constexpr uint8_t kRBracket = 0x1B;
inline constexpr uint8_t kReturn = 0x1C;
inline constexpr uint8_t kLControl = 0x1D;
inline constexpr uint8_t kA = 0x1E;
inline constexpr uint8_t kS = 0x1F;
inline constexpr uint8_t kD = 0x20;
inline constexpr uint8_t kF = 0x21;
inline constexpr uint8_t kG = 0x22;
inline constexpr uint8_t kH = 0x23;
inline constexpr uint8_t kJ = 0x24;
inline constexpr uint8_t kK = 0x25;
inline constexpr uint8_t kL = 0x26;
inline constexpr uint8_t kSemicolon = 0x27;
inline constexpr uint8_t kApostrophe = 0x28;
inline constexpr uint8_t kGrave = 0x29;
inline constexpr uint8_t kLShift = 0x2A;
inline constexpr uint8_t kBackslash = 0x2B;
inline constexpr uint8_t kZ = 0x2C;
inline constexpr uint8_t kX = 0x2D;
inline constexpr uint8_t kC = 0x2E;
inline constexpr uint8_t kV = 0x2F;
inline constexpr uint8_t kB = 0x30;
inline constexpr uint8_t kN = 0x31;
inline constexpr uint8_t kM = 0x32;
inline constexpr uint8_t kComma = 0x33;
inline constexpr uint8_t kPeriod = 0x34;
inline constexpr uint8_t kSlash = 0x35;
inline constexpr uint8_t kRShift = 0x36;
inline constexpr uint8_t kMultiply = 0x37;  // keypad *
inline constexpr uint8_t kLMenu = 0x38;     // left Alt
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kCapital = 0x3A;
inline constexpr uint8_t kF1 = 0x3B;  // .. kF10 = 0x44
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kNumLock = 0x45;
inline constexpr uint8_t kScroll = 0x46;
inline constexpr uint8_t kNumpad7 = 0x47;
inline constexpr uint8_t kNumpad8 = 0x48;
inline constexpr uint8_t kNumpad9 = 0x49;
inline constexpr uint8_t kSubtract = 0x4A;
inline constexpr uint8_t kNumpad4 = 0x4B;
inline constexpr uint8_t kNumpad5 = 0x4C;
inline constexpr uint8_t kNumpad6 = 0x4D;
inline constexpr uint8_t kAdd = 0x4E;
inline constexpr uint8_t kNumpad1 = 0x4F;
inline constexpr uint8_t kNumpad2 = 0x50;
inline constexpr uint8_t kNumpad3 = 0x51;
inline constexpr uint8_t kNumpad0 = 0x52;
inline constexpr uint8_t kDecimal = 0x53;
inline constexpr uint8_t kOem102 = 0x56;
inline constexpr uint8_t kF11 = 0x57;
inline constexpr uint8_t kF12 = 0x58;
inline constexpr uint8_t kF13 = 0x64;
inline constexpr uint8_t kF14 = 0x65;
inline constexpr uint8_t kF15 = 0x66;
inline constexpr uint8_t kNumpadEnter = 0x9C;
inline constexpr uint8_t kRControl = 0x9D;
inline constexpr uint8_t kMute = 0xA0;
inline constexpr uint8_t kVolumeDown = 0xAE;
inline constexpr uint8_t kVolumeUp = 0xB0;
inline constexpr uint8_t kDivide = 0xB5;
inline constexpr uint8_t kSysRq = 0xB7;
inline constexpr uint8_t kRMenu = 0xB8;  // right Alt
inline constexpr uint8_t kPause = 0xC5;
inline constexpr uint8_t kHome = 0xC7;
inline constexpr uint8_t kUp = 0xC8;
inline constexpr uint8_t kPrior = 0xC9;
inline constexpr uint8_t kLeft = 0xCB;
inline constexpr uint8_t kRight = 0xCD;
inline constexpr uint8_t kEnd = 0xCF;
inline constexpr uint8_t kDown = 0xD0;
inline constexpr uint8_t kNext = 0xD1;
inline constexpr uint8_t kInsert = 0xD2;
inline constexpr uint8_t kDelete = 0xD3;
inline constexpr uint8_t kLWin = 0xDB;
inline constexpr uint8_t kRWin = 0xDC;
inline constexpr uint8_t kApps = 0xDD;
}  // namespace dik

/// The DirectInput scan code of a key given by its USB HID keyboard usage (the numbering SDL's
/// scancodes use); 0 for keys DirectInput 5 has no code for.
uint8_t scanCodeFromUsbUsage(uint32_t usage);
/// The Windows virtual-key code of a DirectInput scan code on a US layout, with Num Lock
/// deciding between the keypad digits and the cursor keys; 0 for none.
uint8_t virtualKeyFromScanCode(uint8_t scanCode, bool numLock);

}  // namespace host
