// The DirectInput keyboard and mouse devices: acquisition, immediate state, buffered records
// with overflow, and the notification event.
#include "host/input.h"

#include "device_faults.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "host/clock.h"
#include "host/sync.h"
#include "ui_internal.h"

namespace host {

namespace {

class DeviceCore;

// State shared by all input devices and guarded by m. The device list holds plain pointers that
// the DeviceCore constructor adds and its destructor removes. The key and button tables are kept
// up to date even while no device is acquired.
struct InputState {
    std::mutex m;
    std::vector<DeviceCore*> devices;
    std::array<uint8_t, 256> keys{};  // by scan code, 0x80 while down
    std::array<uint8_t, 4> buttons{};
    bool active = true;
    // Raised once per input event, whether or not a device records it, so records of different
    // devices can be put in order.
    uint32_t sequence = 0;
};

InputState& input() {
    static InputState s;
    return s;
}

// Shared by keyboard and mouse. Guarded by input().m.
class DeviceCore {
public:
    // Registers the device, so its address must stay fixed for its whole life; the feeding
    // functions reach it through the list.
    explicit DeviceCore(bool mouse) : m_mouse(mouse) {
        std::lock_guard lk(input().m);
        input().devices.push_back(this);
    }
    ~DeviceCore() {
        bool capture = false;
        {
            // The device leaves the list first, so that mouseCaptured below no longer counts it.
            // That call takes the same non-recursive mutex, which is why it has to wait until this
            // scope ends.
            std::lock_guard lk(input().m);
            std::erase(input().devices, this);
            capture = m_mouse && m_acquired && m_exclusive;
        }
        if (capture) detail::uiBackend().mouseCaptureChanged(detail::mouseCaptured());
    }

    InputResult setCooperativeLevel(uint32_t flags) {
        const bool excl = flags & discl::kExclusive, nonExcl = flags & discl::kNonExclusive;
        const bool fore = flags & discl::kForeground, back = flags & discl::kBackground;
        // Exactly one flag of each pair must be given. Both or neither of a pair is refused.
        if (excl == nonExcl || fore == back) return InputResult::InvalidParams;
        std::lock_guard lk(input().m);
        // Level, buffer size and event are fixed while the device is acquired; callers have to
        // unacquire first.
        if (m_acquired) return InputResult::Acquired;
        m_exclusive = excl;
        m_foreground = fore;
        return InputResult::Ok;
    }

    InputResult setBufferSize(uint32_t records) {
        std::lock_guard lk(input().m);
        if (m_acquired) return InputResult::Acquired;
        // The request is capped silently, so bufferSize can report less than was asked for. Any
        // change also drops old records and the overflow mark.
        m_bufferSize = std::min<uint32_t>(records, 65536);
        m_buffer.clear();
        m_overflow = false;
        return InputResult::Ok;
    }

    uint32_t bufferSize() const {
        std::lock_guard lk(input().m);
        return m_bufferSize;
    }

    InputResult setEventNotification(Event* event) {
        std::lock_guard lk(input().m);
        if (m_acquired) return InputResult::Acquired;
        // Only the pointer is kept, so the event must stay alive while this device can still
        // signal it. Null turns notification off.
        m_event = event;
        return InputResult::Ok;
    }

    // Starts a new period of reading: motion from before it is forgotten, and so is a pending loss
    // report. A foreground device is refused while the program is inactive.
    InputResult acquire() {
        bool capture = false;
        {
            std::lock_guard lk(input().m);
            if (m_acquired) return InputResult::NoEffect;
            if (m_foreground && !input().active) return InputResult::OtherAppHasPriority;
            m_acquired = true;
            m_lost = false;
            m_dx = m_dy = m_dz = 0;
            capture = m_mouse && m_exclusive;
        }
        // Called outside the lock so that the backend may call back into this module. The answer
        // is known to be true, as this device has just taken the mouse.
        if (capture) detail::uiBackend().mouseCaptureChanged(true);
        return InputResult::Ok;
    }

    InputResult unacquire() {
        bool capture = false;
        {
            std::lock_guard lk(input().m);
            if (!m_acquired) return InputResult::NoEffect;
            m_acquired = false;
            m_buffer.clear();
            m_overflow = false;
            capture = m_mouse && m_exclusive;
        }
        // Another exclusive mouse may still be acquired, so the backend is told the combined state
        // instead of plain false.
        if (capture) detail::uiBackend().mouseCaptureChanged(detail::mouseCaptured());
        return InputResult::Ok;
    }

    bool acquired() const {
        std::lock_guard lk(input().m);
        return m_acquired;
    }

    // Caller holds the lock. Ok when reads may go on.
    InputResult readableLocked() {
        if (m_acquired) return InputResult::Ok;
        // A loss is reported once. After focus is lost, the first read gives InputLost and the
        // following ones NotAcquired, until acquire succeeds again.
        if (m_lost) {
            m_lost = false;
            return InputResult::InputLost;
        }
        return InputResult::NotAcquired;
    }

    // Reads the oldest records first. On entry count is the room in out, and on return the number
    // of records handled. Without peek those records are removed, even when out is null and
    // nothing is copied.
    InputResult getDeviceData(DeviceRecord* out, uint32_t& count, bool peek) {
        std::lock_guard lk(input().m);
        const InputResult r = readableLocked();
        if (r != InputResult::Ok) {
            count = 0;
            return r;
        }
        uint32_t n = static_cast<uint32_t>(m_buffer.size());
        // A null out with a count of 0 stands for the whole buffer: with 5 records waiting, count
        // comes back as 5, and without peek they are discarded. With a real out, a count of 0
        // yields none.
        if (out || count != 0) n = std::min(n, count);
        for (uint32_t i = 0; i < n && out; ++i) out[i] = m_buffer[i];
        if (!peek) m_buffer.erase(m_buffer.begin(), m_buffer.begin() + n);
        count = n;
        // Overflow is a warning and not a failure: the records were still delivered and count is
        // valid. A peek leaves the mark for the next real read.
        if (m_overflow) {
            if (!peek) m_overflow = false;
            return InputResult::BufferOverflow;
        }
        return InputResult::Ok;
    }

    // Feeding, caller holds the lock.
    void addRecordLocked(uint32_t offset, uint32_t data, uint32_t sequence) {
        if (m_bufferSize == 0) return;
        // A full buffer drops the newest record, not the oldest. With a size of 2, a third event
        // is lost and the next read returns two records with BufferOverflow.
        if (m_buffer.size() >= m_bufferSize) {
            m_overflow = true;
            return;
        }
        m_buffer.push_back(DeviceRecord{offset, data, tickCount(), sequence});
    }
    void notifyLocked() {
        if (m_event) m_event->set();
    }
    // Only foreground devices lose acquisition when the program goes inactive; background ones go
    // on receiving input. Setting m_lost lets the next read tell this from a normal unacquire.
    void deactivateLocked() {
        if (m_acquired && m_foreground) {
            m_acquired = false;
            m_lost = true;
            m_buffer.clear();
            m_overflow = false;
        }
    }

    bool m_mouse;
    bool m_exclusive = false;
    bool m_foreground = false;
    bool m_acquired = false;
    bool m_lost = false;
    uint32_t m_bufferSize = 0;
    std::deque<DeviceRecord> m_buffer;
    bool m_overflow = false;
    Event* m_event = nullptr;
    int32_t m_dx = 0, m_dy = 0, m_dz = 0;
};

class KeyboardImpl final : public Keyboard {
public:
    KeyboardImpl() : m_core(false) {}
    // The window is ignored. Foreground is judged by the one active flag in InputState, not per
    // window.
    InputResult setCooperativeLevel(Window*, uint32_t flags) override {
        return m_core.setCooperativeLevel(flags);
    }
    InputResult setBufferSize(uint32_t n) override { return m_core.setBufferSize(n); }
    uint32_t bufferSize() const override { return m_core.bufferSize(); }
    InputResult setEventNotification(Event* e) override { return m_core.setEventNotification(e); }
    InputResult acquire() override { return m_core.acquire(); }
    InputResult unacquire() override { return m_core.unacquire(); }
    bool acquired() const override { return m_core.acquired(); }
    InputResult getDeviceData(DeviceRecord* out, uint32_t& count, bool peek) override {
        return m_core.getDeviceData(out, count, peek);
    }
    InputResult getDeviceState(std::array<uint8_t, 256>& state) override {
        std::lock_guard lk(input().m);
        const InputResult r = m_core.readableLocked();
        // The table is shared, so it shows keys that went down before this device was acquired. On
        // failure the caller's array is left untouched.
        if (r == InputResult::Ok) state = input().keys;
        return r;
    }

private:
    DeviceCore m_core;
};

class MouseImpl final : public Mouse {
public:
    MouseImpl() : m_core(true) {}
    InputResult setCooperativeLevel(Window*, uint32_t flags) override {
        return m_core.setCooperativeLevel(flags);
    }
    InputResult setBufferSize(uint32_t n) override { return m_core.setBufferSize(n); }
    uint32_t bufferSize() const override { return m_core.bufferSize(); }
    InputResult setEventNotification(Event* e) override { return m_core.setEventNotification(e); }
    InputResult acquire() override { return m_core.acquire(); }
    InputResult unacquire() override { return m_core.unacquire(); }
    bool acquired() const override { return m_core.acquired(); }
    InputResult getDeviceData(DeviceRecord* out, uint32_t& count, bool peek) override {
        return m_core.getDeviceData(out, count, peek);
    }
    InputResult getDeviceState(MouseState& state) override {
        std::lock_guard lk(input().m);
        const InputResult r = m_core.readableLocked();
        if (r != InputResult::Ok) return r;
        state.x = m_core.m_dx;
        state.y = m_core.m_dy;
        state.z = m_core.m_dz;
        state.buttons = input().buttons;
        // Motion is relative to the last successful read, so it is cleared here. Buttons are
        // levels and stay, and buffered records are not affected.
        m_core.m_dx = m_core.m_dy = m_core.m_dz = 0;
        return r;
    }

private:
    DeviceCore m_core;
};

}  // namespace

std::unique_ptr<Keyboard> createKeyboard() {
    // A fault set up for this device makes creation fail, so callers must handle null.
    if (detail::takeDeviceFault("keyboard")) return nullptr;
    return std::make_unique<KeyboardImpl>();
}
std::unique_ptr<Mouse> createMouse() {
    if (detail::takeDeviceFault("mouse")) return nullptr;
    return std::make_unique<MouseImpl>();
}

namespace detail {

// Going inactive takes foreground devices away. Becoming active only allows acquire again; no
// device is reacquired on its own.
void inputActivationChanged(bool active) {
    bool captureLost = false;
    {
        std::lock_guard lk(input().m);
        input().active = active;
        if (!active) {
            // The capture test has to come before deactivateLocked, which clears the m_acquired
            // flag it looks at.
            for (DeviceCore* d : input().devices) {
                captureLost =
                    captureLost || (d->m_mouse && d->m_exclusive && d->m_acquired && d->m_foreground);
                d->deactivateLocked();
            }
        }
    }
    if (captureLost) uiBackend().mouseCaptureChanged(mouseCaptured());
}

// The key table changes first, so a reader woken by the event already finds the new state.
void inputKey(uint8_t scanCode, bool down) {
    std::lock_guard lk(input().m);
    InputState& s = input();
    s.keys[scanCode] = down ? 0x80 : 0;
    const uint32_t seq = ++s.sequence;
    for (DeviceCore* d : s.devices) {
        if (d->m_mouse || !d->m_acquired) continue;
        d->addRecordLocked(scanCode, down ? 0x80 : 0, seq);
        // Signalled even when nothing is buffered, so a program with a buffer size of 0 can wait
        // on the event and read the immediate state.
        d->notifyLocked();
    }
}

void inputMouseMotion(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    std::lock_guard lk(input().m);
    InputState& s = input();
    // X and Y of one motion share a sequence number: they happened together.
    const uint32_t seq = ++s.sequence;
    for (DeviceCore* d : s.devices) {
        if (!d->m_mouse || !d->m_acquired) continue;
        d->m_dx += dx;
        d->m_dy += dy;
        // Only an axis that moved gets a record. Negative steps are stored in two's complement: -3
        // becomes 0xFFFFFFFD.
        if (dx) d->addRecordLocked(kMouseX, static_cast<uint32_t>(dx), seq);
        if (dy) d->addRecordLocked(kMouseY, static_cast<uint32_t>(dy), seq);
        d->notifyLocked();
    }
}

void inputMouseButton(int button, bool down) {
    if (button < 0 || button > 3) return;
    std::lock_guard lk(input().m);
    InputState& s = input();
    s.buttons[static_cast<size_t>(button)] = down ? 0x80 : 0;
    const uint32_t seq = ++s.sequence;
    for (DeviceCore* d : s.devices) {
        if (!d->m_mouse || !d->m_acquired) continue;
        d->addRecordLocked(kMouseButton0 + static_cast<uint32_t>(button), down ? 0x80 : 0, seq);
        d->notifyLocked();
    }
}

void inputMouseWheel(int32_t delta) {
    std::lock_guard lk(input().m);
    InputState& s = input();
    const uint32_t seq = ++s.sequence;
    for (DeviceCore* d : s.devices) {
        if (!d->m_mouse || !d->m_acquired) continue;
        // Wheel steps add up in the third axis until getDeviceState reads them.
        d->m_dz += delta;
        d->addRecordLocked(kMouseZ, static_cast<uint32_t>(delta), seq);
        d->notifyLocked();
    }
}

// Takes the lock itself, so it must not be called with input().m held.
bool mouseCaptured() {
    std::lock_guard lk(input().m);
    for (const DeviceCore* d : input().devices)
        if (d->m_mouse && d->m_exclusive && d->m_acquired) return true;
    return false;
}

// Registered devices, their buffers and the sequence counter are left as they are.
void resetInputState() {
    std::lock_guard lk(input().m);
    input().keys = {};
    input().buttons = {};
    input().active = true;
}

}  // namespace detail

}  // namespace host
