// A full city's end of the week: the default map with its trams and parked traffic, the hire
// pool and the informants filled by the first end, then one end of the week per iteration.
#include <benchmark/benchmark.h>

#include "../tests/map_digest.h"
#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "shell/game_constants.h"

static void EndOfWeekFullCity(benchmark::State& state) {
    TempInstallFolder install;
    host::setCurrentDirectory(install.path().string());
    if (!datakit::quellatro::writeEconomy(install.path(), datakit::quellatro::defaultEconomy())) {
        state.SkipWithError("economy files not written");
        return;
    }
    SetGameConstant(1, 600);
    SetGameConstant(2, 8);
    SetGameConstant(3, 8);
    city c;
    g_pCity = &c;
    c.CreateCells();
    GameRandomSeed(4242);
    if (!c.BuildMap("Data\\economics.txt")) {
        state.SkipWithError("the map was not built");
        g_pCity = nullptr;
        return;
    }
    GiveEveryBuildingDoors(c);
    c.PlaceTrams();
    c.PlaceTraffic(150);
    c.CheckInformants();
    c.EndOfWeek();
    for (auto _ : state) c.EndOfWeek();
    state.counters["hire pool"] = c.m_HirePool.m_Count;
    c.ResetLists();
    g_pCity = nullptr;
}
BENCHMARK(EndOfWeekFullCity)->Unit(benchmark::kMillisecond);
