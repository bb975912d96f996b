// Saving and loading a played city: a built map with its trams, parked traffic and movers, four
// gangs, run on for a few hundred ticks (aim: under 50 ms each way).
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "weekly/weekly_cycle.h"

namespace {

// Times the saving and loading of one prepared city. PlayedCity builds it in a scratch folder,
// runs 300 ticks and writes played.sav; its ok flag turns true only when every checked step has
// succeeded, and both benchmarks test it before they touch the city. SavePlayedCity writes to
// bench.sav, while LoadPlayedCity reads back the constructor's played.sav.
struct PlayedCity {
    TempInstallFolder install;
    std::unique_ptr<city> c;
    bool ok = false;

    PlayedCity() {
        host::setCurrentDirectory(install.path().string());
        if (!datakit::quellatro::writeEconomy(install.path(), datakit::quellatro::defaultEconomy())) return;
        c = std::make_unique<city>();
        g_pCity = c.get();
        c->CreateCells();
        GameRandomSeed(4242);
        if (!c->BuildMap("Data\\economics.txt")) return;
        c->PlaceTrams();
        c->PlaceTraffic(150);
        c->CreateAmbientMovers();
        // Neither this report nor the leaders below are deleted here: the city's destructor does
        // it through ResetLists.
        g_pLastWeekReport = new CLastWeekReport;
        for (int g = 0; g < 4; ++g) {
            c->m_Gangs[g] = new CGangLeader;
            c->m_Gangs[g]->m_GangNumber = static_cast<uint8_t>(g);
        }
        for (int i = 0; i < 300; ++i) c->Tick();
        ok = c->Save("played.sav") != 0;
    }
    ~PlayedCity() {
        // Destroyed while g_pCity still points at it, so code run by the destructor can reach the
        // city.
        c.reset();
        g_pCity = nullptr;
    }
};

void SavePlayedCity(benchmark::State& state) {
    PlayedCity p;
    if (!p.ok) {
        state.SkipWithError("no played city");
        return;
    }
    for (auto _ : state)
        if (!p.c->Save("bench.sav")) state.SkipWithError("the save failed");
}
BENCHMARK(SavePlayedCity)->Unit(benchmark::kMillisecond);

void LoadPlayedCity(benchmark::State& state) {
    PlayedCity p;
    if (!p.ok) {
        state.SkipWithError("no played city");
        return;
    }
    for (auto _ : state)
        if (!p.c->Load("played.sav")) state.SkipWithError("the load failed");
}
BENCHMARK(LoadPlayedCity)->Unit(benchmark::kMillisecond);

}  // namespace
