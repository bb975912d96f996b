// Building a new city's map with its trams and parked traffic, from the default data (the
// buildings' doors, which the map graphics give in the game, are set on every side). The
// build also checks the map against the digest the tests recorded, so that a Release build
// shows it builds the same city as the Debug build of the tests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/map_digest.h"
#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"

static void BuildMapWithTraffic(benchmark::State& state) {
    TempInstallFolder install;
    host::setCurrentDirectory(install.path().string());
    if (!datakit::quellatro::writeEconomy(install.path(), datakit::quellatro::defaultEconomy())) {
        state.SkipWithError("economy files not written");
        return;
    }
    city c;
    g_pCity = &c;
    for (auto _ : state) {
        c.ResetLists();
        c.CreateCells();
        GameRandomSeed(4242);
        if (!c.BuildMap("Data\\economics.txt")) {
            state.SkipWithError("the map was not built");
            break;
        }
        GiveEveryBuildingDoors(c);
        c.PlaceTrams();
        c.PlaceTraffic(150);
        if (MapDigest(c) != 0x5d26bf6a26e723a2ull) {
            state.SkipWithError("the city differs from the one the tests recorded for seed 4242");
            break;
        }
    }
    c.ResetLists();
    g_pCity = nullptr;
}
BENCHMARK(BuildMapWithTraffic)->Unit(benchmark::kMillisecond);
