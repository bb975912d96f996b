// The host clock: real or virtual milliseconds, the waits built on it, and the timer thread.
#include "host/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "clock_internal.h"

namespace host {

struct Waiter::Impl {
    std::mutex m;
    std::condition_variable cv;
    bool pending = false;
    // Below: guarded by the clock state's mutex while registered.
    // Written under the clock state's mutex (registration, clock switches); read by the waiter.
    std::atomic<uint64_t> deadline{UINT64_MAX};
    bool counted = false;
    std::thread::id owner;
};

namespace {

// The host's timer thread, which timedWaiters() leaves out.
std::atomic<std::thread::id> g_timerThread{};

struct ClockState {
    std::mutex m;
    std::condition_variable settled;
    std::atomic<bool> isVirtual{false};
    std::atomic<uint64_t> virtualNow{0};
    std::vector<Waiter::Impl*> waiting;
    int busy = 0;
    uint64_t generation = 1;
    uint32_t settleMs = 2000;
    // The thread of a SelfDrivenClock, whose timed waits move the clock themselves, and its clock.
    std::atomic<std::thread::id> driver{};
    std::atomic<VirtualClock*> driven{nullptr};
};

// Never destroyed: threads may still wait while the process ends.
ClockState& state() {
    static ClockState* s = new ClockState;
    return *s;
}

uint64_t realMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A thread woken by advance() stays "busy" until it blocks again or ends.
struct ThreadPark {
    uint64_t wokenGeneration = 0;
    ~ThreadPark() { detail::parkCurrentThread(); }
};
thread_local ThreadPark t_park;

// Moves every registered deadline from one clock to the other, keeping the time still to go.
void switchClock(ClockState& s, uint64_t oldNow, uint64_t newNow) {
    for (Waiter::Impl* w : s.waiting) {
        const uint64_t d = w->deadline.load();
        if (d != UINT64_MAX) w->deadline.store(newNow + (d > oldNow ? d - oldNow : 0));
    }
}

void wakeAllRegistered(ClockState& s) {
    for (Waiter::Impl* w : s.waiting) {
        std::lock_guard<std::mutex> lk(w->m);
        w->cv.notify_all();
    }
}

void parkLocked(ClockState& s) {
    if (t_park.wokenGeneration == s.generation && s.busy > 0) {
        --s.busy;
        s.settled.notify_all();
    }
    t_park.wokenGeneration = 0;
}

}  // namespace

namespace detail {

namespace {
// Set on the timer thread: how many host blocks it is in right now.
thread_local std::atomic<int>* t_blockCounter = nullptr;
}  // namespace

BlockNote::BlockNote() {
    if (t_blockCounter) t_blockCounter->fetch_add(1);
}

BlockNote::~BlockNote() {
    if (t_blockCounter) t_blockCounter->fetch_sub(1);
}

void parkCurrentThread() {
    if (t_park.wokenGeneration == 0) return;
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    parkLocked(s);
}

}  // namespace detail

uint64_t tickCount64() {
    ClockState& s = state();
    return s.isVirtual.load() ? s.virtualNow.load() : realMs();
}

uint32_t tickCount() {
    return static_cast<uint32_t>(tickCount64());
}

bool virtualClockActive() {
    return state().isVirtual.load();
}

void sleepMs(uint32_t ms) {
    if (ms == 0) {
        // A yield is the program polling: on the self-driven virtual clock time moves on.
        detail::notePollWithoutWork();
        std::this_thread::yield();
        return;
    }
    thread_local Waiter sleeper;
    sleeper.wait(ms);
}

// ---- Waiter ----

Waiter::Waiter() : m_impl(std::make_unique<Impl>()) {}
Waiter::~Waiter() = default;

void Waiter::notify() {
    std::lock_guard<std::mutex> lk(m_impl->m);
    m_impl->pending = true;
    m_impl->cv.notify_all();
}

bool Waiter::wait(uint32_t timeoutMs) {
    if (timeoutMs == kInfinite) return waitUntil(UINT64_MAX);
    return waitUntil(tickCount64() + timeoutMs);
}

bool Waiter::waitUntil(uint64_t deadline) {
    Impl& w = *m_impl;
    {
        std::lock_guard<std::mutex> lk(w.m);
        if (w.pending) {
            w.pending = false;
            return true;
        }
    }
    if (deadline <= tickCount64()) return false;

    ClockState& s = state();
    if (deadline != UINT64_MAX && s.driver.load() == std::this_thread::get_id()) {
        // Nobody else moves a self-driven clock: the wait passes at once, as if slept through,
        // and what falls due meanwhile on other threads runs at its own time on the way.
        if (VirtualClock* clock = s.driven.load()) clock->advance(static_cast<uint32_t>(std::min<uint64_t>(deadline - tickCount64(), kInfinite)));
        return false;
    }
    {
        std::lock_guard<std::mutex> lk(s.m);
        w.deadline.store(deadline);
        w.counted = false;
        w.owner = std::this_thread::get_id();
        s.waiting.push_back(&w);
        // Registered first, then parked: advance() must see the new deadline once we count as settled.
        parkLocked(s);
    }
    bool notified = false;
    {
        detail::BlockNote blocked;
        std::unique_lock<std::mutex> lk(w.m);
        for (;;) {
            if (w.pending) {
                notified = true;
                w.pending = false;
                break;
            }
            // Re-read each time: a clock switch moves the deadline onto the new clock.
            const uint64_t due = w.deadline.load();
            if (tickCount64() >= due) break;
            if (s.isVirtual.load() || due == UINT64_MAX) {
                w.cv.wait(lk);
            } else {
                w.cv.wait_until(lk, std::chrono::steady_clock::time_point(std::chrono::milliseconds(due)));
            }
        }
    }
    {
        std::lock_guard<std::mutex> lk(s.m);
        s.waiting.erase(std::find(s.waiting.begin(), s.waiting.end(), &w));
        if (w.counted) t_park.wokenGeneration = s.generation;
    }
    return notified;
}

// ---- Timers ----

namespace {

struct Timer {
    uint32_t id;
    uint64_t due;
    uint32_t period;
    TimerMode mode;
    TimerProc proc;
    void* user;
};

class TimerService {
public:
    uint32_t start(uint32_t delayMs, TimerMode mode, TimerProc proc, void* user) {
        std::lock_guard<std::mutex> lk(m_m);
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
            m_threadId = m_thread.get_id();
        }
        uint32_t id = m_nextId++;
        if (m_nextId == 0) m_nextId = 1;
        m_timers.push_back({id, tickCount64() + delayMs, delayMs, mode, proc, user});
        m_waiter.notify();
        return id;
    }

    bool kill(uint32_t id) {
        std::unique_lock<std::mutex> lk(m_m);
        auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.id == id; });
        const bool found = it != m_timers.end();
        if (found) m_timers.erase(it);
        const bool running = m_runningId == id;
        if (running && std::this_thread::get_id() != m_threadId)
            m_idle.wait(lk, [&] { return m_runningId != id; });
        m_waiter.notify();
        return found || running;
    }

    /// Moves the timers onto another clock, keeping the time each has still to go.
    void rebase(uint64_t oldNow, uint64_t newNow) {
        std::lock_guard<std::mutex> lk(m_m);
        for (Timer& t : m_timers) t.due = newNow + (t.due > oldNow ? t.due - oldNow : 0);
        m_waiter.notify();
    }

    /// Earliest due time after `now`, or UINT64_MAX.
    uint64_t earliestDueAfter(uint64_t now) {
        std::lock_guard<std::mutex> lk(m_m);
        uint64_t best = UINT64_MAX;
        for (const Timer& t : m_timers)
            if (t.due > now) best = std::min(best, t.due);
        return best;
    }

    /// Waits (real time) until every timer due at or before `now` has run.
    /// A callback that itself waits (for host time, a lock) counts as settled, so that
    /// advance() can go on and let it finish.
    void settle(uint64_t now, uint32_t realMs) {
        std::unique_lock<std::mutex> lk(m_m);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        for (;;) {
            if (m_runningId != 0 ? m_blocked.load() > 0
                                 : std::none_of(m_timers.begin(), m_timers.end(),
                                                [&](const Timer& t) { return t.due <= now; }))
                return;
            if (std::chrono::steady_clock::now() >= until) return;
            m_idle.wait_for(lk, std::chrono::milliseconds(1));
        }
    }

private:
    void run() {
        detail::t_blockCounter = &m_blocked;
        g_timerThread.store(std::this_thread::get_id());
        for (;;) {
            std::unique_lock<std::mutex> lk(m_m);
            const uint64_t now = tickCount64();
            Timer* first = nullptr;
            for (Timer& t : m_timers)
                if (!first || t.due < first->due || (t.due == first->due && t.id < first->id)) first = &t;
            if (first && first->due <= now) {
                const Timer fire = *first;
                if (fire.mode == TimerMode::Periodic) {
                    first->due += fire.period;
                    // After a long stall of the real clock, resume the rhythm rather than burst.
                    if (!virtualClockActive() && now > first->due && now - first->due > 10ull * fire.period)
                        first->due = now + fire.period;
                } else {
                    m_timers.erase(m_timers.begin() + (first - m_timers.data()));
                }
                m_runningId = fire.id;
                lk.unlock();
                fire.proc(fire.id, fire.user);
                lk.lock();
                m_runningId = 0;
                m_idle.notify_all();
                continue;
            }
            const uint64_t deadline = first ? first->due : UINT64_MAX;
            lk.unlock();
            m_waiter.waitUntil(deadline);
        }
    }

    std::mutex m_m;
    std::condition_variable m_idle;
    std::vector<Timer> m_timers;
    uint32_t m_nextId = 1;
    uint32_t m_runningId = 0;
    std::atomic<int> m_blocked{0};
    Waiter m_waiter;
    std::thread m_thread;
    std::thread::id m_threadId;
};

// Never destroyed: the timer thread lives until the process ends.
TimerService& timers() {
    static TimerService* t = new TimerService;
    return *t;
}

}  // namespace

uint32_t startTimer(uint32_t delayMs, TimerMode mode, TimerProc proc, void* user) {
    if (delayMs == 0 || !proc) return 0;
    return timers().start(delayMs, mode, proc, user);
}

bool killTimer(uint32_t timerId) {
    return timerId != 0 && timers().kill(timerId);
}

TimerCaps timerCaps() {
    return {};
}

bool beginTimerPeriod(uint32_t ms) {
    const TimerCaps caps = timerCaps();
    return ms >= caps.periodMin && ms <= caps.periodMax;
}

bool endTimerPeriod(uint32_t ms) {
    return beginTimerPeriod(ms);
}

// ---- VirtualClock ----

VirtualClock::VirtualClock(uint32_t startTick) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    const uint64_t oldNow = tickCount64();
    s.virtualNow.store(startTick);
    s.busy = 0;
    ++s.generation;
    s.isVirtual.store(true);
    switchClock(s, oldNow, startTick);
    timers().rebase(oldNow, startTick);
    wakeAllRegistered(s);
}

VirtualClock::~VirtualClock() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    const uint64_t oldNow = s.virtualNow.load();
    s.isVirtual.store(false);
    s.busy = 0;
    ++s.generation;
    const uint64_t newNow = realMs();
    switchClock(s, oldNow, newNow);
    timers().rebase(oldNow, newNow);
    wakeAllRegistered(s);
}

uint32_t VirtualClock::now() const {
    return static_cast<uint32_t>(state().virtualNow.load());
}

void VirtualClock::setSettleTimeout(uint32_t realMs) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    s.settleMs = realMs;
}

int VirtualClock::timedWaiters() const {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    const std::thread::id timerThread = g_timerThread.load();
    return static_cast<int>(std::count_if(s.waiting.begin(), s.waiting.end(), [&](const Waiter::Impl* w) {
        return w->deadline.load() != UINT64_MAX && w->owner != timerThread;
    }));
}

bool VirtualClock::waitForTimedWaiters(int count, uint32_t realMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (timedWaiters() < count) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

namespace detail {

namespace {
std::atomic<void (*)()> g_pollHook{nullptr};
}  // namespace

void setPollWithoutWorkHook(void (*hook)()) {
    g_pollHook.store(hook);
}

void notePollWithoutWork() {
    if (auto hook = g_pollHook.load()) hook();
}

}  // namespace detail

bool clockPacedByPolls() {
    return detail::g_pollHook.load() != nullptr;
}

namespace detail {

uint64_t nextVirtualDeadline() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    const uint64_t now = s.virtualNow.load();
    uint64_t next = timers().earliestDueAfter(now);
    for (const Waiter::Impl* w : s.waiting)
        if (const uint64_t d = w->deadline.load(); d > now && d < next) next = d;
    return next;
}

int stepVirtualClockTo(uint64_t t) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    if (!s.isVirtual.load() || t <= s.virtualNow.load()) return 0;
    s.virtualNow.store(t);
    int woken = 0;
    for (Waiter::Impl* w : s.waiting) {
        if (w->deadline.load() > t) continue;
        std::lock_guard<std::mutex> wl(w->m);
        w->cv.notify_all();
        ++woken;
    }
    return woken;
}

}  // namespace detail

// ---- SelfDrivenClock ----

namespace {

void selfDrivenPoll() {
    ClockState& s = state();
    if (s.driver.load() != std::this_thread::get_id()) return;
    if (VirtualClock* clock = s.driven.load()) clock->advance(1);
}

}  // namespace

SelfDrivenClock::SelfDrivenClock(uint32_t startTick) : m_clock(startTick) {
    state().driven.store(&m_clock);
    state().driver.store(std::this_thread::get_id());
    detail::setPollWithoutWorkHook(&selfDrivenPoll);
}

SelfDrivenClock::~SelfDrivenClock() {
    detail::setPollWithoutWorkHook(nullptr);
    state().driver.store(std::thread::id{});
    state().driven.store(nullptr);
}

void VirtualClock::advance(uint32_t ms) {
    ClockState& s = state();
    std::unique_lock<std::mutex> lk(s.m);
    const uint64_t target = s.virtualNow.load() + ms;
    for (;;) {
        const uint64_t now = s.virtualNow.load();
        uint64_t next = target;
        for (const Waiter::Impl* w : s.waiting)
            if (const uint64_t d = w->deadline.load(); d > now && d < next) next = d;
        next = std::min(next, timers().earliestDueAfter(now));
        s.virtualNow.store(next);
        for (Waiter::Impl* w : s.waiting) {
            if (w->deadline.load() > next || w->counted) continue;
            w->counted = true;
            ++s.busy;
            std::lock_guard<std::mutex> wl(w->m);
            w->cv.notify_all();
        }
        if (s.busy > 0) {
            const auto limit = std::chrono::milliseconds(s.settleMs);
            if (!s.settled.wait_for(lk, limit, [&] { return s.busy == 0; })) {
                // A woken thread went somewhere the host cannot see; stop waiting for it.
                s.busy = 0;
                ++s.generation;
            }
        }
        // The timer thread may be between waits; give it every timer due by now.
        const uint32_t settleMs = s.settleMs;
        lk.unlock();
        timers().settle(next, settleMs);
        lk.lock();
        if (next == target) break;
    }
}

}  // namespace host
