// Walk plans across a whole street map: random walkable starts and destinations on both sides
// of the river, each planned into a fresh queue and smoothed as a walker's plan is.
#include <benchmark/benchmark.h>

#include <vector>

#include "movement/tests/street_map_layout.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "people/action.h"
#include "shell/session.h"

namespace {

CMapPos RandomWalkable() {
    for (;;) {
        CMapPos p(int16_t(GameRandom() % 200), int16_t(GameRandom() % 160), int8_t(GameRandom() % 96),
                  int8_t(GameRandom() % 96));
        if (p.IsWalkable()) return p;
    }
}

void BM_PlanWalkAcrossTheCity(benchmark::State& state) {
    PoolFreeAll();
    PreparePools();
    GameRandomSeed(5);
    {
        city c;
        g_pCity = &c;
        streetmap::Lay(c);
        std::vector<std::pair<CMapPos, CMapPos>> trips;
        for (int i = 0; i < 256; ++i) trips.emplace_back(RandomWalkable(), RandomWalkable());
        size_t i = 0;
        int64_t legs = 0;
        for (auto _ : state) {
            const auto& [from, to] = trips[i++ % trips.size()];
            CActionQueue q;
            benchmark::DoNotOptimize(q.PlanWalk(from, to, 0, 0));
            q.SmoothWalk(from);
            legs += q.GetCount();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["legs per plan"] = benchmark::Counter(double(legs) / double(state.iterations()));
        g_pCity = nullptr;
    }
    PoolFreeAll();
}
BENCHMARK(BM_PlanWalkAcrossTheCity);

}  // namespace
