// Critical sections, the lock order, events and waiting on several sources.
#include "host/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    host::CriticalSection cs(host::LockRank::World, "WorldLock");
    cs.enter();
    cs.enter();
    EXPECT_TRUE(cs.heldByThisThread());
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = cs.tryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);
    cs.leave();
    std::thread([&] { otherGotIt = cs.tryEnter(); }).join();
    EXPECT_FALSE(otherGotIt) << "still held once";
    cs.leave();
    EXPECT_FALSE(cs.heldByThisThread());
    std::thread([&] {
        otherGotIt = cs.tryEnter();
        if (otherGotIt) cs.leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

std::string g_fault;
void recordFault(const char* held, const char* wanted) {
    g_fault = std::string(held) + ">" + wanted;
}

TEST(CriticalSection, LockOrderFaultIsReported) {
    if (!host::lockOrderCheckEnabled()) GTEST_SKIP() << "release build";
    host::LockOrderHandler old = host::setLockOrderHandler(recordFault);
    host::CriticalSection world(host::LockRank::World, "world");
    host::CriticalSection display(host::LockRank::Display, "display");
    host::CriticalSection session(host::LockRank::NetSession, "session");
    host::CriticalSection other;

    g_fault.clear();
    {
        host::CriticalSectionLock a(world), b(display), c(session), d(other);
        host::CriticalSectionLock again(world);  // re-entry is never a fault
    }
    EXPECT_EQ(g_fault, "");

    {
        host::CriticalSectionLock a(display);
        host::CriticalSectionLock b(world);
    }
    EXPECT_EQ(g_fault, "display>world");
    g_fault.clear();
    {
        host::CriticalSectionLock a(session);
        host::CriticalSectionLock b(display);
    }
    EXPECT_EQ(g_fault, "session>display");
    g_fault.clear();
    { host::CriticalSectionLock a(display); }
    {
        host::CriticalSectionLock b(world);  // released sections no longer count
    }
    EXPECT_EQ(g_fault, "");
    host::setLockOrderHandler(old);
}

TEST(Event, AutoResetLetsOneWaitThrough) {
    host::VirtualClock clock;
    host::Event ev;
    EXPECT_FALSE(ev.wait(0));
    ev.set();
    EXPECT_TRUE(ev.isSet());
    EXPECT_TRUE(ev.wait(0));
    EXPECT_FALSE(ev.isSet());
    EXPECT_FALSE(ev.wait(0));

    host::Event manual(true, true);
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    manual.reset();
    EXPECT_FALSE(manual.wait(0));
}

TEST(Event, WaitTimesOutOnTheHostClock) {
    host::VirtualClock clock;
    host::Event ev;
    std::atomic<int> result{-2};
    std::thread t([&] { result = ev.wait(200) ? 1 : 0; });
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    clock.advance(199);
    EXPECT_EQ(result.load(), -2);
    clock.advance(1);
    t.join();
    EXPECT_EQ(result.load(), 0);

    std::thread t2([&] { result = ev.wait(host::kInfinite) ? 1 : 0; });
    ev.set();
    t2.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_FALSE(ev.isSet());
}

// A source like the window's message queue: ready while it holds something.
class Counter : public host::WaitSource {
public:
    void add() {
        m_count++;
        m_waiters.notifyAll();
    }
    bool poll() override { return m_count.load() > 0; }
    void attach(host::Waiter& w) override { m_waiters.attach(w); }
    void detach(host::Waiter& w) override { m_waiters.detach(w); }

private:
    std::atomic<int> m_count{0};
    host::WaiterList m_waiters;
};

TEST(Event, WaitForAnyOfEventAndQueue) {
    host::VirtualClock clock;
    host::Event ev;
    Counter queue;
    host::WaitSource* both[] = {&ev, &queue};
    EXPECT_EQ(host::waitForAny(both, 2, 0), host::kWaitTimeout);

    std::atomic<int> got{-2};
    std::thread t([&] { got = host::waitForAny(both, 2, host::kInfinite); });
    queue.add();
    t.join();
    EXPECT_EQ(got.load(), 1);

    ev.set();
    EXPECT_EQ(host::waitForAny(both, 2, 0), 0) << "lowest ready index first";
    EXPECT_EQ(host::waitForAny(both, 2, 0), 1) << "the event was consumed, the queue still holds";
}

TEST(Event, NamedEventsAreShared) {
    bool existed = true;
    auto a = host::openEvent("QuelEv1", false, false, &existed);
    EXPECT_FALSE(existed);
    auto b = host::openEvent("QuelEv1", true, true, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FALSE(b->isSet()) << "the creator's settings hold";
    auto c = host::openEvent("Network player");
    EXPECT_NE(a.get(), c.get());
}

}  // namespace
