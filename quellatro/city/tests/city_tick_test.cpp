// The world's step: its guards, and the object lists it steps on every second tick.
#include <gtest/gtest.h>

#include <memory>

#include "city/city.h"
#include "foundation/random.h"
#include "map/ambient_object.h"
#include "map/shot_impact.h"
#include "shell/tests/session_pools.h"
#include "mapview/tests/sprite_defs.h"

namespace {

class CityTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameRandomSeed(7);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        LoadUniformSpriteDefs(*m_City, 4);
    }
    void TearDown() override {
        m_City.reset();
        g_pCity = nullptr;
    }

    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
};

TEST_F(CityTickTest, HeldPausedOrOverTheTickStepsNothing) {
    struct Case {
        int32_t paused, weekEnding;
        int32_t idleAfter;  // the idle flag starts at 5 to show whether the tick wrote it
        bool runs;
    } cases[] = {
        {0, 0, 0, true},
        {1, 0, 5, false},  // paused: the idle flag is not touched
        {0, 1, 1, false},  // held or the week over
        {1, 1, 1, false},
    };
    m_City->m_ShotImpacts.AddUnique(new CShotImpact);
    CShotImpact* impact = ListAt(m_City->m_ShotImpacts, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paused << c.weekEnding);
        m_City->m_Paused = c.paused;
        m_City->m_WeekEnding = c.weekEnding;
        m_City->m_TickIdle = 5;
        m_City->m_bListTick = 1;  // a tick that passes its guards steps the lists
        impact->m_Frame = 0;
        const uint32_t clock = m_City->m_GameClock;
        m_City->Tick();
        EXPECT_EQ(m_City->m_TickIdle, c.idleAfter);
        EXPECT_EQ(m_City->m_GameClock, c.runs ? clock + 30 : clock);
        EXPECT_EQ(impact->m_Frame, c.runs ? 1 : 0);
        EXPECT_EQ(m_City->m_bListTick, c.runs ? 0 : 1);
    }
}

TEST_F(CityTickTest, ListsStepOnEverySecondTickAndFinishedImpactsGoBackToTheirPool) {
    m_City->CreateAmbientMovers();
    ASSERT_EQ(m_City->m_AmbientMovers.m_Count, 50);
    CAmbientMover* mover = ListAt(m_City->m_AmbientMovers, 0);
    auto* impact = new CShotImpact;
    m_City->m_ShotImpacts.AddUnique(impact);
    m_City->m_TickStep = 2;

    // The first tick only arms the lists; the second steps them, by the game speed.
    int moverFrame = mover->m_Frame;
    m_City->Tick();
    EXPECT_EQ(impact->m_Frame, 0);
    EXPECT_EQ(mover->m_Frame, moverFrame);
    m_City->Tick();
    EXPECT_EQ(impact->m_Frame, 1);
    EXPECT_EQ(mover->m_Frame, (moverFrame + 2) % 4);
    EXPECT_EQ(m_City->m_GameClock, 120u);

    // Frames 2 and 3; the last one marks it finished, and the next pass takes it away.
    for (int i = 0; i < 6; ++i) m_City->Tick();
    EXPECT_EQ(impact->m_Finished, 1);
    ASSERT_EQ(m_City->m_ShotImpacts.m_Count, 1);
    m_City->Tick();
    m_City->Tick();
    EXPECT_EQ(m_City->m_ShotImpacts.m_Count, 0);
    EXPECT_EQ(*CShotImpact::FreeListHead(), impact) << "the record went back to the pool";
    EXPECT_EQ(m_City->m_AmbientMovers.m_Count, 50);
}

}  // namespace
