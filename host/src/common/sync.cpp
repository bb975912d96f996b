// Critical sections with the lock-order check, events and waiting on several sources.
#include "host/sync.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clock_internal.h"

namespace host {

namespace {

void defaultLockOrderHandler(const char* held, const char* wanted) {
    std::fprintf(stderr, "host: lock order fault: '%s' entered while holding '%s'\n", wanted, held);
    std::abort();
}

std::atomic<LockOrderHandler> g_lockOrderHandler{&defaultLockOrderHandler};

#ifndef NDEBUG
constexpr bool kCheckLockOrder = true;
#else
constexpr bool kCheckLockOrder = false;
#endif

// Ranked sections the current thread holds, innermost last (one entry per outermost enter).
thread_local std::vector<const CriticalSection*> t_heldRanked;

const char* displayName(const CriticalSection* cs) {
    return cs->name() ? cs->name() : "(unnamed)";
}

}  // namespace

LockOrderHandler setLockOrderHandler(LockOrderHandler handler) {
    return g_lockOrderHandler.exchange(handler ? handler : &defaultLockOrderHandler);
}

bool lockOrderCheckEnabled() {
    return kCheckLockOrder;
}

// ---- CriticalSection ----

struct CriticalSection::Impl {
    std::recursive_mutex mutex;
    std::atomic<std::thread::id> owner{};
    int depth = 0;  // only touched by the owner
};

CriticalSection::CriticalSection(LockRank rank, const char* name)
    : m_impl(std::make_unique<Impl>()), m_rank(rank), m_name(name) {}

CriticalSection::~CriticalSection() = default;

bool CriticalSection::heldByThisThread() const {
    return m_impl->owner.load() == std::this_thread::get_id();
}

void CriticalSection::enter() {
    const bool reentry = heldByThisThread();
    if (kCheckLockOrder && !reentry && m_rank != LockRank::None) {
        for (const CriticalSection* held : t_heldRanked) {
            if (held->rank() > m_rank) {
                g_lockOrderHandler.load()(displayName(held), displayName(this));
                break;
            }
        }
    }
    if (!m_impl->mutex.try_lock()) {
        detail::parkCurrentThread();
        detail::BlockNote blocked;
        m_impl->mutex.lock();
    }
    if (m_impl->depth++ == 0) {
        m_impl->owner.store(std::this_thread::get_id());
        if (kCheckLockOrder && m_rank != LockRank::None) t_heldRanked.push_back(this);
    }
}

bool CriticalSection::tryEnter() {
    if (!m_impl->mutex.try_lock()) return false;
    if (m_impl->depth++ == 0) {
        m_impl->owner.store(std::this_thread::get_id());
        if (kCheckLockOrder && m_rank != LockRank::None) t_heldRanked.push_back(this);
    }
    return true;
}

void CriticalSection::leave() {
    if (!heldByThisThread())
        return;  // leaving a section one does not hold is a caller fault; ignore it rather than corrupt
    if (--m_impl->depth == 0) {
        m_impl->owner.store(std::thread::id{});
        if (kCheckLockOrder && m_rank != LockRank::None) {
            auto it = std::find(t_heldRanked.rbegin(), t_heldRanked.rend(), this);
            if (it != t_heldRanked.rend()) t_heldRanked.erase(std::next(it).base());
        }
    }
    m_impl->mutex.unlock();
}

// ---- WaiterList ----

struct WaiterList::Impl {
    std::mutex m;
    std::vector<Waiter*> waiters;
};

WaiterList::WaiterList() : m_impl(std::make_unique<Impl>()) {}
WaiterList::~WaiterList() = default;

void WaiterList::attach(Waiter& waiter) {
    std::lock_guard<std::mutex> lk(m_impl->m);
    m_impl->waiters.push_back(&waiter);
}

void WaiterList::detach(Waiter& waiter) {
    std::lock_guard<std::mutex> lk(m_impl->m);
    auto& w = m_impl->waiters;
    auto it = std::find(w.begin(), w.end(), &waiter);
    if (it != w.end()) w.erase(it);
}

void WaiterList::notifyAll() {
    std::lock_guard<std::mutex> lk(m_impl->m);
    for (Waiter* w : m_impl->waiters) w->notify();
}

// ---- Event ----

struct Event::Impl {
    mutable std::mutex m;
    bool manualReset;
    bool signalled;
    WaiterList waiters;
};

Event::Event(bool manualReset, bool initiallySet) : m_impl(std::make_unique<Impl>()) {
    m_impl->manualReset = manualReset;
    m_impl->signalled = initiallySet;
}

Event::~Event() = default;

void Event::set() {
    {
        std::lock_guard<std::mutex> lk(m_impl->m);
        m_impl->signalled = true;
    }
    m_impl->waiters.notifyAll();
}

void Event::reset() {
    std::lock_guard<std::mutex> lk(m_impl->m);
    m_impl->signalled = false;
}

bool Event::isSet() const {
    std::lock_guard<std::mutex> lk(m_impl->m);
    return m_impl->signalled;
}

bool Event::poll() {
    std::lock_guard<std::mutex> lk(m_impl->m);
    if (!m_impl->signalled) return false;
    if (!m_impl->manualReset) m_impl->signalled = false;
    return true;
}

void Event::attach(Waiter& waiter) {
    m_impl->waiters.attach(waiter);
}
void Event::detach(Waiter& waiter) {
    m_impl->waiters.detach(waiter);
}

bool Event::wait(uint32_t timeoutMs) {
    WaitSource* self = this;
    return waitForAny(&self, 1, timeoutMs) == 0;
}

std::shared_ptr<Event> openEvent(const char* name, bool manualReset, bool initiallySet,
                                 bool* alreadyExisted) {
    static std::mutex m;
    static std::map<std::string, std::weak_ptr<Event>> named;
    std::lock_guard<std::mutex> lk(m);
    std::string key = name ? name : "";
    if (!key.empty()) {
        if (auto existing = named[key].lock()) {
            if (alreadyExisted) *alreadyExisted = true;
            return existing;
        }
    }
    auto ev = std::make_shared<Event>(manualReset, initiallySet);
    if (!key.empty()) named[key] = ev;
    if (alreadyExisted) *alreadyExisted = false;
    return ev;
}

// ---- waiting ----

int waitForAny(WaitSource* const* sources, size_t count, uint32_t timeoutMs) {
    auto pollAll = [&]() -> int {
        for (size_t i = 0; i < count; ++i)
            if (sources[i]->poll()) return static_cast<int>(i);
        return kWaitTimeout;
    };
    if (timeoutMs == 0) return pollAll();

    Waiter waiter;
    for (size_t i = 0; i < count; ++i) sources[i]->attach(waiter);
    const uint64_t deadline = timeoutMs == kInfinite ? UINT64_MAX : tickCount64() + timeoutMs;
    int result = kWaitTimeout;
    for (;;) {
        result = pollAll();
        if (result != kWaitTimeout) break;
        if (!waiter.waitUntil(deadline) && tickCount64() >= deadline) {
            result = pollAll();
            break;
        }
    }
    for (size_t i = 0; i < count; ++i) sources[i]->detach(waiter);
    return result;
}

}  // namespace host
