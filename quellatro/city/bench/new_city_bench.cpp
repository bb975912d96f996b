// A whole new city from the default data, as a new game builds it with the map graphics
// loaded (they give the buildings their doors): the map, the people, the officials and the four
// gangs with their first week.
#include <benchmark/benchmark.h>

#include "default_city.h"

static void NewCityDefaultData(benchmark::State& state) {
    DefaultCityBench bench;
    if (bench.m_Error) {
        state.SkipWithError(bench.m_Error);
        return;
    }
    for (auto _ : state)
        if (!bench.Build(4242)) {
            state.SkipWithError("the city was not built");
            break;
        }
}
BENCHMARK(NewCityDefaultData)->Unit(benchmark::kMillisecond);
