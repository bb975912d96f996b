// Building a whole city and stepping every cell's weekly redevelopment.
#include <benchmark/benchmark.h>

#include "../tests/city_layout.h"
#include "../tests/economy_loader.h"
#include "datakit/quellatro/economy.h"

static void BuildCity(benchmark::State& state) {
    const auto data = datakit::quellatro::defaultEconomy();
    for (auto _ : state) {
        GameRandomSeed(7);
        city c;
        g_pCity = &c;
        LoadEconomy(c, data);
        c.CreateCells();
        LayCity(c);
        g_pCity = nullptr;
    }
}
BENCHMARK(BuildCity)->Unit(benchmark::kMillisecond);

static void WeeklyRedevelopment(benchmark::State& state) {
    GameRandomSeed(7);
    city c;
    g_pCity = &c;
    LoadEconomy(c, datakit::quellatro::defaultEconomy());
    c.CreateCells();
    LayCity(c);
    for (auto _ : state)
        for (int i = 0; i < 40 * 32; ++i) c.m_ppCells[i]->WeeklyRedevelop();
    g_pCity = nullptr;
}
BENCHMARK(WeeklyRedevelopment)->Unit(benchmark::kMillisecond);
