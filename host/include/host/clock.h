// Stands in for GetTickCount/timeGetTime, Sleep and the multimedia timers (timeSetEvent).
//
// Time is counted in milliseconds. tickCount() is a 32-bit count that wraps after about
// 49.7 days, exactly as the programs expect: compare ticks by unsigned difference
// (`tickCount() - start >= 500`), never with `<` on two raw values.
//
// Two sources of time:
// - the real clock (default): monotonic milliseconds of the machine, truncated to 32 bits;
// - a VirtualClock, installed for the lifetime of the object (tests). Time then stands still
//   until the test calls advance(ms). Every host wait (sleepMs, Waiter, events, timers, the
//   window's waits) runs on this clock, so a sleeper wakes when virtual time reaches its
//   deadline and not before.
//
// advance(ms) steps through the deadlines that fall inside the interval one by one: at each
// step it wakes the threads due then and waits (in real time, bounded by the settle time-out)
// until each has gone back to a host wait, blocked on a host critical section, or ended. A
// periodic 100 ms timer therefore fires exactly ten times in advance(1000), and each callback
// sees tickCount() equal to its due time. A thread that blocks on something the host does not
// see (a raw std::mutex, a join) only delays advance by the settle time-out.
//
// Timers (startTimer) run their callbacks one at a time on a single timer thread owned by the
// host, like the multimedia timer thread. A callback may start or kill timers, including its
// own. killTimer from another thread waits until a running callback of that timer returns.
//
// Threads: every function here may be called from any thread. Only one VirtualClock may be
// installed at a time; install it before starting the threads that should follow it.
#pragma once

#include <cstdint>
#include <memory>

namespace host {

/// Time-out meaning "wait for ever".
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

/// Milliseconds of the host clock, 32-bit and wrapping.
uint32_t tickCount();

/// The same clock as a 64-bit count that does not wrap (host-internal bookkeeping).
uint64_t tickCount64();

/// Blocks the calling thread for `ms` milliseconds of host time. sleepMs(0) yields.
void sleepMs(uint32_t ms);

/// A test clock. While one exists, host time is virtual and moves only through advance().
class VirtualClock {
public:
    /// Installs the virtual clock with tickCount() == startTick (use values near 2^32 to test
    /// wrap-around).
    explicit VirtualClock(uint32_t startTick = 0);
    /// Uninstalls it; the real clock resumes and sleeping threads re-evaluate their deadlines.
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    /// Moves time forward by `ms`, waking every waiter and timer due in between, in order.
    void advance(uint32_t ms);
    /// Current virtual tick (same as tickCount()).
    uint32_t now() const;
    /// Real milliseconds advance() waits at most for one woken thread to settle (default 2000).
    void setSettleTimeout(uint32_t realMs);
    /// Number of threads currently blocked in a timed host wait, the host's own timer thread
    /// not counted (for tests to synchronise on).
    int timedWaiters() const;
    /// Waits in real time until at least `count` threads block in timed host waits, so that a
    /// test can advance only after the threads it started have gone to sleep. False on time-out.
    bool waitForTimedWaiters(int count, uint32_t realMs = 30000) const;
};

/// A virtual clock for a program computed on the test's own thread, with no keeper beside it:
/// while it lives, a timed host wait of the thread that made it moves the clock on to the
/// wait's end at once (a notification already pending still ends the wait first), and each of
/// that thread's polls that finds nothing to do lets a millisecond pass. Every wait is as long
/// on the clock as on a real run, and the run takes only the time it computes. The clock moves
/// as advance() moves it, so the waits and timers of other threads due on the way wake at their
/// time, in order. Only one clock (virtual or self-driven) at a time.
class SelfDrivenClock {
public:
    explicit SelfDrivenClock(uint32_t startTick = 1000);
    ~SelfDrivenClock();
    SelfDrivenClock(const SelfDrivenClock&) = delete;
    SelfDrivenClock& operator=(const SelfDrivenClock&) = delete;

    /// Current virtual tick (same as tickCount()).
    uint32_t now() const { return m_clock.now(); }
    /// Waits in real time until `count` other threads block in timed host waits (see VirtualClock).
    bool waitForTimedWaiters(int count, uint32_t realMs = 30000) const {
        return m_clock.waitForTimedWaiters(count, realMs);
    }

private:
    VirtualClock m_clock;
};

/// True while a VirtualClock is installed.
bool virtualClockActive();
/// True while a started program runs on the headless backend's self-driven virtual clock
/// (HOST_VIRTUAL_CLOCK=1), which moves only when the program waits or polls in vain. A thread
/// that would run beside the program's own at moments of real time (a pointer drawn straight
/// onto the screen between frames) has no fixed place on such a clock.
bool clockPacedByPolls();

/// One thread's place to block until another thread notifies it or a time-out on the host
/// clock passes. A notify that comes before wait() is kept, so the pattern
/// "attach, check the condition, wait" never loses a wake-up. Events and the window's message
/// queue notify attached waiters; see sync.h. Owned by the waiting side; notify() may be called
/// from any thread while the Waiter lives.
class Waiter {
public:
    Waiter();
    ~Waiter();
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    /// Wakes the waiting thread, or makes its next wait() return at once.
    void notify();
    /// Blocks until notified (true) or `timeoutMs` of host time passed (false). kInfinite waits
    /// for ever; 0 only consumes a pending notification.
    bool wait(uint32_t timeoutMs);
    /// Like wait() but against an absolute tickCount64() deadline.
    bool waitUntil(uint64_t deadline);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

/// How a timer repeats (TIME_ONESHOT / TIME_PERIODIC).
enum class TimerMode { OneShot, Periodic };

/// Timer callback, called on the timer thread with the timer's id and the caller's pointer.
using TimerProc = void (*)(uint32_t timerId, void* user);

/// Starts a timer first due `delayMs` after now; periodic timers then repeat every `delayMs`.
/// Returns a non-zero id, or 0 when delayMs is 0 or proc is null.
uint32_t startTimer(uint32_t delayMs, TimerMode mode, TimerProc proc, void* user);

/// Stops a timer. Returns false for an unknown id (already ended one-shots included).
bool killTimer(uint32_t timerId);

/// Timer resolution range in ms (timeGetDevCaps).
struct TimerCaps {
    uint32_t periodMin = 1;
    uint32_t periodMax = 1000000;
};
TimerCaps timerCaps();
/// timeBeginPeriod/timeEndPeriod: accepted within timerCaps(), no effect on the host.
bool beginTimerPeriod(uint32_t ms);
bool endTimerPeriod(uint32_t ms);

}  // namespace host
