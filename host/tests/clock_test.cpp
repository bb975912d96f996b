// The host clock: virtual time, sleeps and the timer thread.
#include "host/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Ticks are added by timer callbacks and read by the test, so the lock covers both sides. get()
// returns a copy that later ticks cannot change under the caller.
struct Fired {
    std::mutex m;
    std::vector<uint32_t> ticks;
    void add(uint32_t t) {
        std::lock_guard<std::mutex> lk(m);
        ticks.push_back(t);
    }
    std::vector<uint32_t> get() {
        std::lock_guard<std::mutex> lk(m);
        return ticks;
    }
};

void recordTick(uint32_t, void* user) {
    // Records the clock as it stands inside the callback, which shows whether virtual time stood
    // at the timer's due time when it fired. The Fired object must live as long as the timer can
    // fire.
    static_cast<Fired*>(user)->add(host::tickCount());
}

TEST(Clock, PeriodicTimerFiresTenTimesInOneSecondOneShotOnce) {
    host::VirtualClock clock(5000);
    Fired periodic, once;
    uint32_t p = host::startTimer(100, host::TimerMode::Periodic, recordTick, &periodic);
    uint32_t o = host::startTimer(250, host::TimerMode::OneShot, recordTick, &once);
    ASSERT_NE(p, 0u);
    ASSERT_NE(o, 0u);

    clock.advance(1000);
    std::vector<uint32_t> expect;
    // Started at 5000, the timer is due at 5100, 5200 and so on up to 6000. The tick that falls
    // exactly on the end of the advance counts, which makes ten.
    for (uint32_t t = 5100; t <= 6000; t += 100) expect.push_back(t);
    EXPECT_EQ(periodic.get(), expect);
    EXPECT_EQ(once.get(), std::vector<uint32_t>{5250});

    // Stepping in small pieces gives the same rhythm; a killed timer stays quiet.
    for (int i = 0; i < 20; ++i) clock.advance(10);
    EXPECT_EQ(periodic.get().size(), 12u);
    EXPECT_TRUE(host::killTimer(p));
    EXPECT_FALSE(host::killTimer(o)) << "a fired one-shot is gone";
    clock.advance(1000);
    EXPECT_EQ(periodic.get().size(), 12u);
    EXPECT_EQ(once.get().size(), 1u);
}

TEST(Clock, TimersKeepTheirRemainingTimeAcrossAClockSwitch) {
    Fired fired;
    // Started on the real clock, then carried over to a virtual one that begins at 1000. The
    // little real time that passes before the switch comes off the 100000 ms, so the tick falls
    // just before 101000 and the test checks a range, not an exact value.
    const uint32_t id = host::startTimer(100000, host::TimerMode::OneShot, recordTick, &fired);
    {
        host::VirtualClock clock(1000);
        clock.advance(95000);
        EXPECT_TRUE(fired.get().empty()) << "well before its time on either clock";
        clock.advance(5000);
        ASSERT_EQ(fired.get().size(), 1u);
        EXPECT_GT(fired.get()[0], 1000u + 95000u);
    }
    EXPECT_FALSE(host::killTimer(id));
}

void sleepyTick(uint32_t, void* user) {
    auto* f = static_cast<Fired*>(user);
    f->add(host::tickCount());
    host::sleepMs(10);
    f->add(host::tickCount());
}

TEST(Clock, CallbackThatSleepsOnHostTimeKeepsItsRhythm) {
    host::VirtualClock clock;
    Fired fired;
    const uint32_t id = host::startTimer(100, host::TimerMode::Periodic, sleepyTick, &fired);
    clock.advance(300);
    // The period runs from due time to due time, not from the end of the callback: the second tick
    // comes at 200 although the first callback lasted until 110. At 300 the third callback is
    // still asleep, and its second entry needs 10 ms more.
    EXPECT_EQ(fired.get(), (std::vector<uint32_t>{100, 110, 200, 210, 300}));
    clock.advance(10);
    EXPECT_EQ(fired.get().back(), 310u);
    EXPECT_TRUE(host::killTimer(id));
}

TEST(Clock, RefusesUselessTimers) {
    // A timer without a period or without a callback is refused with id 0, which is therefore no
    // valid timer to kill either.
    EXPECT_EQ(host::startTimer(0, host::TimerMode::Periodic, recordTick, nullptr), 0u);
    EXPECT_EQ(host::startTimer(10, host::TimerMode::OneShot, nullptr, nullptr), 0u);
    EXPECT_FALSE(host::killTimer(0));
    EXPECT_FALSE(host::killTimer(0xDEADBEEF));
}

struct SelfKill {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> id{0};
};

void killSelf(uint32_t id, void* user) {
    auto* s = static_cast<SelfKill*>(user);
    // The third call, at 150 ms, kills the timer from inside its own callback. Without that, 1000
    // ms would bring twenty calls.
    if (++s->calls == 3) host::killTimer(id);
}

TEST(Clock, CallbackMayKillItsOwnTimer) {
    host::VirtualClock clock;
    SelfKill s;
    s.id = host::startTimer(50, host::TimerMode::Periodic, killSelf, &s);
    clock.advance(1000);
    EXPECT_EQ(s.calls.load(), 3);
}

TEST(Clock, SleeperWakesWhenVirtualTimeReachesItsDeadline) {
    host::VirtualClock clock(100);
    std::atomic<int> steps{0};
    std::atomic<bool> stop{false};
    std::vector<uint32_t> wokeAt;
    std::thread t([&] {
        while (!stop) {
            host::sleepMs(30);
            wokeAt.push_back(host::tickCount());
            ++steps;
        }
    });
    // The thread must be asleep before time moves, or its first deadline would be counted from a
    // later tick than 100.
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    clock.advance(29);
    EXPECT_EQ(steps.load(), 0);
    clock.advance(1);
    EXPECT_EQ(steps.load(), 1);
    // One advance over three deadlines wakes the thread at 160, 190 and 220 in turn, because its
    // next sleep starts from the time it woke.
    clock.advance(90);
    EXPECT_EQ(steps.load(), 4);
    // The thread is asleep until 250 here, so it needs one more advance to wake, record that tick
    // and see the flag. The list has no lock and is read only after the join.
    stop = true;
    clock.advance(30);
    t.join();
    EXPECT_EQ(wokeAt, (std::vector<uint32_t>{130, 160, 190, 220, 250}));
}

TEST(Clock, TickCountWrapsAt32Bits) {
    host::VirtualClock clock(0xFFFFFF00u);
    const uint32_t start = host::tickCount();
    clock.advance(0x200);
    EXPECT_EQ(host::tickCount(), 0x100u);
    // 0x100 - 0xFFFFFF00 is 0x200 in 32-bit unsigned arithmetic, so elapsed time stays right
    // across the wrap.
    EXPECT_EQ(host::tickCount() - start, 0x200u) << "unsigned difference survives the wrap";
    EXPECT_EQ(host::tickCount64() & 0xFFFFFFFFu, 0x100u);
}

TEST(Clock, WaiterKeepsANotifyThatCameFirst) {
    host::VirtualClock clock;
    host::Waiter w;
    // The notification is kept until a wait takes it. The first wait uses it up, so the second
    // one, with no time to wait, fails.
    w.notify();
    EXPECT_TRUE(w.wait(host::kInfinite));
    EXPECT_FALSE(w.wait(0));
    std::thread t([&] { w.notify(); });
    EXPECT_TRUE(w.wait(host::kInfinite));
    t.join();
}

TEST(Clock, RealClockSleepsAndTimesOut) {
    ASSERT_FALSE(host::virtualClockActive());
    const uint32_t start = host::tickCount();
    host::sleepMs(20);
    // Real sleeps may run long, so only the lower bound is checked.
    EXPECT_GE(host::tickCount() - start, 20u);
    host::Waiter w;
    EXPECT_FALSE(w.wait(10));
    EXPECT_TRUE(host::beginTimerPeriod(1));
    EXPECT_FALSE(host::beginTimerPeriod(0));
}

TEST(Clock, ASelfDrivenClockMovesOnByItsOwnThreadsWaitsAndPolls) {
    host::SelfDrivenClock clock(2000);
    const auto realStart = std::chrono::steady_clock::now();
    host::sleepMs(30000);
    EXPECT_EQ(host::tickCount(), 32000u) << "a wait passes at once, exactly as long on the clock";
    host::sleepMs(0);
    host::sleepMs(0);
    EXPECT_EQ(host::tickCount(), 32002u) << "each poll with nothing to do is a millisecond";

    // A notification already given ends the wait without time passing.
    host::Waiter waiter;
    waiter.notify();
    EXPECT_TRUE(waiter.wait(1000));
    EXPECT_EQ(host::tickCount(), 32002u);
    EXPECT_FALSE(waiter.wait(1000));
    EXPECT_EQ(host::tickCount(), 33002u);

    // Another thread's sleep and a timer wake at their own time on the way.
    Fired fired;
    // The clock stands at 33002: the other thread is due at 33052, this timer at 33102 and the
    // main thread's sleep at 33202, so the long sleep has to stop at both on its way.
    const uint32_t id = host::startTimer(100, host::TimerMode::OneShot, recordTick, &fired);
    std::atomic<uint32_t> woke{0};
    std::thread other([&] {
        host::sleepMs(50);
        woke = host::tickCount();
    });
    ASSERT_TRUE(clock.waitForTimedWaiters(1)) << "the other thread sleeps first";
    host::sleepMs(200);
    other.join();
    EXPECT_EQ(woke.load(), 33052u);
    EXPECT_EQ(fired.get(), std::vector<uint32_t>{33102});
    EXPECT_FALSE(host::killTimer(id));
    // More than 31 seconds pass on the clock, so a sleep that really waited would break this
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
}

}  // namespace
