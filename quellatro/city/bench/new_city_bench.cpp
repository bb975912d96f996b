// A whole new city from the default data, as a new game builds it (without the map graphics):
// the map, the people, the officials and the four gangs with their first week.
#include <benchmark/benchmark.h>

#include <cstring>
#include <set>
#include <string>

#include "city/city.h"
#include "datakit/generator.h"
#include "foundation/pools.h"
#include "frontend/game_setup.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "shell/app_state.h"
#include "shell/game_constants.h"
#include "shell/session.h"

static void NewCityDefaultData(benchmark::State& state) {
    TempInstallFolder install;
    static const std::set<std::string> kSteps = {"economy_tables", "world_tables", "city_data",    "people_tables",
                                                 "actions_txt",    "constants",    "street_names", "week_tables"};
    for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
        if (kSteps.count(s.name) && !s.run(install.path())) {
            state.SkipWithError("data not written");
            return;
        }
    host::setCurrentDirectory(install.path().string());
    LoadConstants();
    GameOptions& o = g_GameSetup.m_Options;
    o.m_Economy = 1;
    o.m_Opponents = 1;
    o.m_StartingMoney = 5000;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 1;
    for (int g = 0; g < 4; ++g) std::strcpy(g_GameSetup.m_Players[g].m_FirstName, "Al");
    PoolFreeAll();
    PreparePools();
    {
        city c;
        g_pCity = &c;
        c.m_Names.Load();
        for (auto _ : state) {
            GameRandomSeed(4242);
            if (!c.NewCity("Data\\economics.txt")) {
                state.SkipWithError("the city was not built");
                break;
            }
        }
        g_pCity = nullptr;
    }
    PoolFreeAll();
}
BENCHMARK(NewCityDefaultData)->Unit(benchmark::kMillisecond);
