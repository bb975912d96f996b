// The simulation thread's pace on the virtual clock: one network and world tick every 30 ms
// under WorldLock, and 400 ms bursts at the top speed unless the world is busy or held.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "city/city.h"
#include "host/clock.h"
#include "shell/app_state.h"
#include "shell/shell_globals.h"

namespace {

class SimulationThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock = std::make_unique<host::VirtualClock>(5000);
        g_pCity = new city();
    }
    void TearDown() override {
        // Stopping waits on the host clock for the thread to leave its loop.
        std::thread stopper([] { StopSimulationThread(true); });
        while (HasSimulationThread()) {
            m_clock->advance(1);
            std::this_thread::yield();
        }
        stopper.join();
        delete g_pCity;
        g_pCity = nullptr;
        m_clock.reset();
    }
    /// Waits until the thread sleeps, then moves time on.
    void step(uint32_t ms) {
        ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
        m_clock->advance(ms);
    }
    std::unique_ptr<host::VirtualClock> m_clock;
};

/// Completed ticks, from the game clock (the city's own counter wraps at 256).
uint32_t Ticks() { return g_pCity->m_GameClock / (30u * g_pCity->m_TickStep); }

TEST_F(SimulationThreadTest, NormalPaceTicksEvery30msUnderTheWorldLock) {
    g_pCity->m_TickStep = 1;
    StartSimulationThread();
    ASSERT_TRUE(HasSimulationThread());
    ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
    EXPECT_EQ(Ticks(), 1u);
    for (uint32_t i = 2; i <= 5; ++i) {
        step(29);
        EXPECT_EQ(Ticks(), i - 1);
        step(1);
        ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
        EXPECT_EQ(Ticks(), i);
    }
    // While the main thread holds the world, no step runs.
    {
        host::CriticalSectionLock hold(WorldLock);
        m_clock->advance(90);
        EXPECT_EQ(Ticks(), 5u);
    }
    // The delayed step and, as its 30 ms were spent waiting for the lock, the next one at once.
    ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
    EXPECT_EQ(Ticks(), 7u);
}

TEST_F(SimulationThreadTest, TopSpeedRunsBurstsOf400msUnlessBusyOrHeld) {
    struct Case {
        bool busy, hold;
        bool burst;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        g_pCity->m_TickStep = 10;
        g_pCity->m_Paused = 0;
        g_pCity->m_WeekEnding = 0;
        g_pCity->m_GameClock = 0;
        StartSimulationThread();
        if (c.burst) {
            // The thread keeps the lock and ticks back to back until 400 ms have passed.
            while (Ticks() < 3) std::this_thread::yield();
            EXPECT_FALSE(WorldLock.tryEnter());
            m_clock->advance(400);
            ASSERT_TRUE(m_clock->waitForTimedWaiters(1));  // its 5 ms pause
            EXPECT_TRUE(WorldLock.tryEnter());
            WorldLock.leave();
            EXPECT_GT(Ticks(), 3u);
        } else {
            // The city ticks nothing while busy or held, but the thread keeps the 30 ms pace.
            g_pCity->m_Paused = c.busy;
            g_pCity->m_WeekEnding = c.hold;
            ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
            EXPECT_TRUE(WorldLock.tryEnter());
            WorldLock.leave();
        }
        std::thread stopper([] { StopSimulationThread(true); });
        while (HasSimulationThread()) {
            m_clock->advance(1);
            std::this_thread::yield();
        }
        stopper.join();
    }
}

}  // namespace
