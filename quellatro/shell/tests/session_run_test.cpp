// The world's run in a started game: the simulation thread's ticks step the ambient movers,
// the shot impacts, the tile-effect sources and their effects, and the finished ones go back
// to their pools.
#include "session_fixture.h"

#include <cstring>

#include "datakit/quellatro/damage.h"
#include "host/sync.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/shot_impact.h"
#include "map/tile_effect.h"

namespace dq = datakit::quellatro;

namespace {

class SessionRunTest : public SessionTest {
protected:
    static uint8_t TickCount() {
        host::CriticalSectionLock lock(WorldLock);
        return g_pCity->m_Turn;
    }

    /// One step of the thread: it sleeps, 30 ms pass, it ticks and sleeps again.
    void Step() {
        ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
        const uint32_t before = TickCount();
        m_clock.advance(30);
        for (int spin = 0; TickCount() == before; ++spin) {
            ASSERT_LT(spin, 1000000) << "the thread did not tick";
            std::this_thread::yield();
        }
        ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
    }

    /// A burning building: the first plot of the new city, damaged.
    static CPlot* SetAlight(city& world) {
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y)
                if (CMapTile* t = world.GetTile(x, y); t && t->GetKind() == kTilePlot)
                    if (auto* plot = dynamic_cast<CPlot*>(t)) {
                        plot->SetDamageLevel(2);
                        return plot;
                    }
        return nullptr;
    }

    // Free records of the tile-effect pool, walked through their link field.
    static int FreeTileEffects(size_t linkOffset) {
        int n = 0;
        for (void* p = *CTileEffect::FreeListHead(); p && n < 100000; ++n)
            std::memcpy(&p, static_cast<char*>(p) + linkOffset, sizeof p);
        return n;
    }
};

TEST_F(SessionRunTest, TicksStepTheImpactsEffectsAndMoversAndFinishedOnesGoBackToTheirPools) {
    ASSERT_EQ(RunStartSession(), 1);
    ASSERT_TRUE(HasSimulationThread());

    CShotImpact* impact = nullptr;
    CAmbientMover* mover = nullptr;
    CMapCell* cell = nullptr;
    size_t linkOffset = 0;
    CMapPos moverAt{};
    {
        host::CriticalSectionLock lock(WorldLock);
        city& world = *g_pCity;
        ASSERT_EQ(world.m_AmbientMovers.m_Count, 50) << "a new city has its movers";
        CPlot* building = SetAlight(world);
        ASSERT_NE(building, nullptr);
        const auto bytes = dq::damageBytes(dq::defaultDamage());
        CBuffer b;
        b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(world.m_MapGraphics.ReadDamage(b), 1);

        world.GetTile(70, 70)->PlaceShotImpact(CMapPos{});
        ASSERT_EQ(world.m_ShotImpacts.m_Count, 1);
        impact = ListAt(world.m_ShotImpacts, 0);
        world.m_TileEffectSources.AddUnique(new CTileEffectSource(building));
        cell = building->GetCell();
        ASSERT_EQ(cell->m_EffectCount, 1);
        mover = ListAt(world.m_AmbientMovers, 0);
        moverAt = mover->m_Pos;

        CTileEffect probe;
        linkOffset = static_cast<size_t>(reinterpret_cast<char*>(&probe.m_pPoolNext) - reinterpret_cast<char*>(&probe));
        world.m_WeekEnding = 0;  // the player went to the city map
    }

    // Two ticks hold one pass over the lists.
    ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
    const uint8_t ticks = TickCount();
    Step();
    Step();
    EXPECT_EQ(g_pCity->m_Turn, static_cast<uint8_t>(ticks + 2));
    EXPECT_EQ(impact->m_Frame, 1);
    EXPECT_GT(g_pCity->m_TileEffects.m_Count, 0) << "the source spawned its first effects";
    EXPECT_FALSE(mover->m_Pos.m_X == moverAt.m_X && mover->m_Pos.m_Y == moverAt.m_Y && mover->m_Pos.m_SubX == moverAt.m_SubX &&
                 mover->m_Pos.m_SubY == moverAt.m_SubY);

    for (int i = 0; i < 2000; ++i) {
        if (g_pCity->m_ShotImpacts.m_Count == 0 && g_pCity->m_TileEffectSources.m_Count == 0 &&
            g_pCity->m_TileEffects.m_Count == 0)
            break;
        Step();
    }
    host::CriticalSectionLock lock(WorldLock);
    EXPECT_EQ(g_pCity->m_ShotImpacts.m_Count, 0);
    EXPECT_EQ(g_pCity->m_TileEffectSources.m_Count, 0);
    EXPECT_EQ(g_pCity->m_TileEffects.m_Count, 0);
    EXPECT_EQ(cell->m_EffectCount, 0) << "the ended source let go of its cell";
    EXPECT_EQ(*CShotImpact::FreeListHead(), impact) << "the impact went back to its pool";
    const int free = FreeTileEffects(linkOffset);
    EXPECT_GT(free, 0);
    EXPECT_EQ(free % 32, 0) << "every tile effect carved is free again";
    EXPECT_EQ(g_pCity->m_AmbientMovers.m_Count, 50);
}

}  // namespace
