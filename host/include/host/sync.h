// Stands in for Win32 critical sections and event objects (CreateEvent, SetEvent,
// WaitForSingleObject, the event half of MsgWaitForMultipleObjects).
//
// CriticalSection is recursive, like the Windows one: the holder may enter again and must
// leave as often as it entered. A section may carry a LockRank. In debug builds (NDEBUG not
// defined) each thread keeps the ranked sections it holds, and entering a section of a lower
// rank than one already held is a lock-order fault: the documented order is the world lock,
// then the display device's lock, then the network session's lock, never the reverse.
// Re-entering a section already held is always allowed. The fault goes to the lock-order
// handler (default: log and abort); tests install their own.
//
// Event is a manual- or auto-reset event. set() signals it; an auto-reset event lets exactly
// one wait succeed and then is unsignalled again. All time-outs are in milliseconds of the
// host clock (clock.h), so waits follow a VirtualClock. Events may be created by name
// (openEvent): the same name within the process gives the same object.
//
// Waiting on several things at once: anything implementing WaitSource (an Event, and the
// window's message queue in window.h) can be passed to waitForAny(). A WaitSource notifies
// the Waiters attached to it when it becomes ready; WaiterList does that bookkeeping for
// implementers.
//
// Atomics: flags that one thread writes and another reads without a lock (the run and running
// flags of the program's threads, "stop" requests) are std::atomic<int32_t> or
// std::atomic<bool>, never plain variables. Anything larger is guarded by a CriticalSection.
//
// Threads: every call may come from any thread. Destroy an Event or CriticalSection only when
// no thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/clock.h"

namespace host {

/// Rank of a critical section in the program-wide lock order; None is not checked.
enum class LockRank : uint8_t {
    None = 0,
    World = 1,       ///< the strategy game's WorldLock
    Display = 2,     ///< the display device's lock
    NetSession = 3,  ///< the network session's lock
};

/// A recursive lock. Satisfies Lockable, so std::lock_guard and std::unique_lock work.
class CriticalSection {
public:
    explicit CriticalSection(LockRank rank = LockRank::None, const char* name = nullptr);
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    /// Enters if free or already held by this thread.
    bool tryEnter();
    void leave();
    /// True if the calling thread holds it.
    bool heldByThisThread() const;

    void lock() { enter(); }
    bool try_lock() { return tryEnter(); }
    void unlock() { leave(); }

    LockRank rank() const { return m_rank; }
    const char* name() const { return m_name; }

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    LockRank m_rank;
    const char* m_name;
};

/// Holds a CriticalSection for a scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& cs) : m_cs(cs) { m_cs.enter(); }
    ~CriticalSectionLock() { m_cs.leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& m_cs;
};

/// Called on a lock-order fault with the names of the section held and the one wanted.
using LockOrderHandler = void (*)(const char* held, const char* wanted);
/// Installs a handler (nullptr restores the default, which aborts). Returns the previous one.
LockOrderHandler setLockOrderHandler(LockOrderHandler handler);
/// True when this build checks the lock order.
bool lockOrderCheckEnabled();

/// Something a thread can wait for together with others.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    /// True when ready; consumes the readiness where the source resets itself (auto-reset event).
    virtual bool poll() = 0;
    /// Registers a waiter to notify when the source may have become ready.
    virtual void attach(Waiter& waiter) = 0;
    virtual void detach(Waiter& waiter) = 0;
};

/// The attached-waiters set of a WaitSource, safe to use from any thread.
class WaiterList {
public:
    WaiterList();
    ~WaiterList();
    WaiterList(const WaiterList&) = delete;
    WaiterList& operator=(const WaiterList&) = delete;

    void attach(Waiter& waiter);
    void detach(Waiter& waiter);
    void notifyAll();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

/// A Win32-style event object.
class Event : public WaitSource {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event() override;

    void set();
    void reset();
    /// Signalled now (does not consume).
    bool isSet() const;
    /// Waits until signalled (true) or the time-out passes (false). Consumes an auto-reset event.
    bool wait(uint32_t timeoutMs);

    bool poll() override;
    void attach(Waiter& waiter) override;
    void detach(Waiter& waiter) override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

/// Opens the process-wide event of that name, creating it if needed. `alreadyExisted` (may be
/// null) says whether it existed; the other arguments then do not apply, as with CreateEvent.
std::shared_ptr<Event> openEvent(const char* name, bool manualReset = false, bool initiallySet = false,
                                 bool* alreadyExisted = nullptr);

/// waitForAny() result when the time-out passed.
inline constexpr int kWaitTimeout = -1;

/// Waits until one of the sources is ready and returns its index (the lowest ready one; it is
/// consumed as poll() says), or kWaitTimeout. A time-out of 0 only tests.
int waitForAny(WaitSource* const* sources, size_t count, uint32_t timeoutMs);

}  // namespace host
