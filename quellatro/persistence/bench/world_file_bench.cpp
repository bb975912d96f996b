// Loading and saving the world file of a scenario: the city a new game builds from the seed the
// default scenario uses, written once and then read and written again (ms, and MB/s of file).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "city/bench/default_city.h"
#include "host/files.h"

namespace {

struct ScenarioCity {
    DefaultCityBench bench;
    uint64_t bytes = 0;
    bool ok = false;

    ScenarioCity() {
        if (bench.m_Error || !bench.Build(19290214)) return;
        host::createDirectory("Scenarios");
        if (bench.m_City->SaveWorld("Scenarios\\Waterfront.sce") != 1) return;
        std::vector<uint8_t> file;
        host::readWholeFile("Scenarios\\Waterfront.sce", file);
        bytes = file.size();
        ok = bytes > 0;
    }
};

void LoadScenario(benchmark::State& state) {
    ScenarioCity s;
    if (!s.ok) {
        state.SkipWithError("no scenario");
        return;
    }
    for (auto _ : state)
        if (s.bench.m_City->LoadWorld("Scenarios\\Waterfront.sce") != 1) state.SkipWithError("the load failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes));
}
BENCHMARK(LoadScenario)->Unit(benchmark::kMillisecond);

void SaveScenario(benchmark::State& state) {
    ScenarioCity s;
    if (!s.ok) {
        state.SkipWithError("no scenario");
        return;
    }
    for (auto _ : state)
        if (s.bench.m_City->SaveWorld("Scenarios\\bench.sce") != 1) state.SkipWithError("the save failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes));
}
BENCHMARK(SaveScenario)->Unit(benchmark::kMillisecond);

}  // namespace
