// The city tick over a street map with buildings and 1,000 citizens on their errands: the time
// of one tick and its share of the 30 ms step the simulation thread runs it in.
#include <benchmark/benchmark.h>

#include <chrono>

#include "city/city.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "map/map_cell.h"
#include "movement/tests/street_map_layout.h"
#include "people/person.h"
#include "shell/session.h"

namespace {

/// Blocks of buildings in a checker of their own off the map's edge.
bool FillBuildings(CMapCell& cell, int cx, int cy) {
    if (cx == 0 || cy == 0 || cx == 39 || cy == 31 || (cx + 2 * cy) % 3 != 0) return false;
    const bool cityBlock = (cx + cy) % 2 == 0;
    cell.m_District = cityBlock ? 50 : 200;
    cell.SetType(cityBlock ? 1 : 15);
    return true;
}

void BM_CityTickWithCitizens(benchmark::State& state) {
    PoolFreeAll();
    PreparePools();
    GameRandomSeed(9);
    {
        city c;
        g_pCity = &c;
        c.m_DayLength = 12000;
        c.m_WeekLength = 0xFFFFFFFFu;  // the week never ends inside the run
        CBuildingLayout doors;
        for (uint8_t& d : doors.m_Doors) d = 48;
        c.m_BuildingLayouts.assign(4096, doors);
        streetmap::Lay(c, FillBuildings);
        CSpriteAnimationSet& set = c.m_SpriteBank.m_Definition;
        set.m_Animations.resize(CAnimTable::kColumns);
        for (CSpriteAnimation& a : set.m_Animations) {
            a.m_FacingCount = 8;
            a.m_Facings.resize(8);
            for (CSpriteFrames& f : a.m_Facings) {
                f.m_FrameCount = 4;
                f.m_FrameBytes.assign(4, 4);
            }
        }
        for (int r = 0; r < CAnimTable::kRows; ++r)
            for (int a = 0; a < CAnimTable::kColumns; ++a) c.m_Actions.m_Entries[r][a] = static_cast<int16_t>(a);
        const int citizens = static_cast<int>(state.range(0));
        for (int i = 0; i < citizens; ++i) {
            auto* p = new CPerson;
            p->Initialise();
            c.m_Civilians.AddUnique(p);
        }
        c.m_TickStep = 1;
        c.m_WeekEnding = 0;
        for (int i = 0; i < 200; ++i) c.Tick();  // the errands under way
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) c.Tick();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetItemsProcessed(state.iterations());
        // A tick's time as a percentage of the 30 ms step it runs in.
        state.counters["% of the 30 ms step"] = spent.count() / static_cast<double>(state.iterations()) / 0.030 * 100.0;
        g_pCity = nullptr;
    }
    PoolFreeAll();
}
BENCHMARK(BM_CityTickWithCitizens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
