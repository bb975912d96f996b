// The target picker's two list builds over a new city from the default data, as the game
// screen runs them when its panels come up.
#include <benchmark/benchmark.h>

#include "../../city/bench/default_city.h"
#include "orders/target_picker.h"

static void PickerPersonListsDefaultCity(benchmark::State& state) {
    DefaultCityBench bench;
    if (bench.m_Error || !bench.Build(4242)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return;
    }
    CTargetPicker picker;
    picker.Reset();
    for (auto _ : state) picker.BuildPersonLists();
}
BENCHMARK(PickerPersonListsDefaultCity)->Unit(benchmark::kMillisecond);

static void PickerPremisesListsDefaultCity(benchmark::State& state) {
    DefaultCityBench bench;
    if (bench.m_Error || !bench.Build(4242)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return;
    }
    CTargetPicker picker;
    picker.Reset();
    for (auto _ : state) picker.BuildPremisesLists();
}
BENCHMARK(PickerPremisesListsDefaultCity)->Unit(benchmark::kMillisecond);
