// The order target overlay's rebuild over a new city from the default data, as the game screen
// runs it behind the loading screen.
#include <benchmark/benchmark.h>

#include "orders/order_target_overlay.h"
#include "../../city/bench/default_city.h"

static void OverlayRebuildDefaultCity(benchmark::State& state) {
    DefaultCityBench bench;
    if (bench.m_Error || !bench.Build(4242)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return;
    }
    COrderTargetOverlay overlay;
    for (auto _ : state) {
        overlay.Rebuild();
        overlay.Clear();
    }
}
BENCHMARK(OverlayRebuildDefaultCity)->Unit(benchmark::kMillisecond);
