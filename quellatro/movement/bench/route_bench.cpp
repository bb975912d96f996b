// Route finding on a whole street map: planned routes across the map away from the river,
// searched routes in the river's zone, and routes across the river (two searches each); and the
// search alone in the city a new game builds, whose tiles lie over the heap as its build left
// them.
#include <benchmark/benchmark.h>

#include <vector>

#include "../../city/bench/default_city.h"
#include "../tests/street_map_layout.h"
#include "foundation/random.h"
#include "movement/route.h"
#include "movement/route_search.h"

namespace {

struct Trip {
    CMapPos from, to;
    int dx, dy;
};

/// A lane tile (pieces 0..3) drawn at random within the rows, with its lane's heading.
CMapPos RandomLane(const city& c, int rowLo, int rowHi, int& dx, int& dy) {
    for (;;) {
        const int x = GameRandom() % 200, y = rowLo + GameRandom() % (rowHi - rowLo);
        const int piece = streetmap::PieceAt(c, x, y);
        if (piece < 0 || piece > 3) continue;
        static const int kHeadings[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        dx = kHeadings[piece][0];
        dy = kHeadings[piece][1];
        return CMapPos(int16_t(x), int16_t(y), 48, 48);
    }
}

std::vector<Trip> Trips(const city& c, int fromLo, int fromHi, int toLo, int toHi) {
    std::vector<Trip> trips;
    for (int i = 0; i < 256; ++i) {
        Trip t;
        int ignore = 0;
        t.from = RandomLane(c, fromLo, fromHi, t.dx, t.dy);
        t.to = RandomLane(c, toLo, toHi, ignore, ignore);
        trips.push_back(t);
    }
    return trips;
}

void Run(benchmark::State& state, int fromLo, int fromHi, int toLo, int toHi) {
    GameRandomSeed(11);
    city c;
    g_pCity = &c;
    streetmap::Lay(c);
    const std::vector<Trip> trips = Trips(c, fromLo, fromHi, toLo, toHi);
    size_t i = 0;
    int64_t steps = 0, found = 0;
    CRoute route;
    for (auto _ : state) {
        const Trip& t = trips[i++ % trips.size()];
        CMapPos to = t.to;
        route.Clear();
        found += FindRoute(route, t.from, to, 0, t.dx, t.dy);
        steps += route.m_Count;
        benchmark::DoNotOptimize(route.m_pTail);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
    state.counters["ok"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    route.Clear();
    g_pCity = nullptr;
}

// Block rows 0..14 lie north of the river's zone, 18..31 south of it; the zone is rows 75..89.
void AcrossTheMap(benchmark::State& state) { Run(state, 0, 70, 0, 70); }
void InTheRiverZone(benchmark::State& state) { Run(state, 76, 79, 85, 89); }
void AcrossTheRiver(benchmark::State& state) { Run(state, 0, 70, 95, 160); }

// Searches between lanes north of the river (the map's block rows 0..14).
void SearchesInTheDefaultCity(benchmark::State& state) {
    DefaultCityBench bench;
    if (bench.m_Error || !bench.Build(2024)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return;
    }
    GameRandomSeed(11);
    const std::vector<Trip> trips = Trips(*bench.m_City, 0, 70, 0, 70);
    size_t i = 0;
    int64_t found = 0;
    CRoute route;
    for (auto _ : state) {
        const Trip& t = trips[i++ % trips.size()];
        int dx = t.dx, dy = t.dy;
        found += RouteSearch(route, t.from, t.to, dx, dy, 0);
        route.Clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ok"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(SearchesInTheDefaultCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcrossTheMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(InTheRiverZone)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcrossTheRiver)->Unit(benchmark::kMicrosecond);
