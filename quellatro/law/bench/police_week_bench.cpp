// The police chief's weekly pass on a full city: the default map, a full force and many crime
// events, pending, solved and dropped, planned and settled once per iteration.
#include <benchmark/benchmark.h>

#include "../../city/tests/map_digest.h"
#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "law/officials.h"
#include "shell/game_constants.h"

static void ChiefsWeekFullForce(benchmark::State& state) {
    TempInstallFolder install;
    host::setCurrentDirectory(install.path().string());
    if (!datakit::quellatro::writeEconomy(install.path(), datakit::quellatro::defaultEconomy())) {
        state.SkipWithError("economy files not written");
        return;
    }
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
    SetGameConstant(9, static_cast<int32_t>(state.range(0)));
    auto* chief = new CPoliceChief;
    c.m_pPoliceChief = chief;
    chief->Initialise();
    chief->NewWeek();
    for (auto _ : state) {
        state.PauseTiming();
        // The week's new crimes: most wait for an investigator, some are already solved.
        for (int i = 0; i < 200; ++i) {
            CCrimeEvent* e = chief->CreateCrimeEvent(i % 40);
            e->SetStatus(i % 5 == 0 ? Solved : Pending);
            e->m_WeeksLeft = static_cast<uint8_t>(1 + i % 4);
        }
        state.ResumeTiming();
        chief->NewWeek();
    }
    state.counters["events"] = chief->m_CrimeEvents.m_Count;
    state.counters["staff"] = chief->CountStaff();
    c.ResetLists();
    g_pCity = nullptr;
}
BENCHMARK(ChiefsWeekFullForce)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond);
