// The order target overlay's rebuild over a new city from the default data, as the game screen
// runs it behind the loading screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "city/city.h"
#include "datakit/generator.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "frontend/game_setup.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "orders/order_target_overlay.h"
#include "shell/display_device.h"
#include "shell/game_constants.h"

static void OverlayRebuildDefaultCity(benchmark::State& state) {
    TempInstallFolder install;
    static const std::set<std::string> kSteps = {"economy_tables", "world_tables", "city_data",    "people_tables",
                                                 "actions_txt",    "constants",    "street_names", "week_tables",
                                                 "map_art",        "damage"};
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
    PreparePools();
    PoolFreeAll();
    PreparePools();
    auto session = std::make_unique<host::headless::Session>();
    host::WindowDesc desc;
    desc.title = "Quellatro";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
    host::Window* window = host::createWindow(desc);
    auto device = std::make_unique<CDisplayDevice>();
    g_pDisplayDevice = device.get();
    if (!window || device->InitMode(window, 640, 480) != 1 || device->SetResolution(640, 480) != 1) {
        state.SkipWithError("no display");
    } else {
        city c(window);
        g_pCity = &c;
        c.m_Names.Load();
        if (!c.LoadMapGraphics()) state.SkipWithError("no map graphics");
        GameRandomSeed(4242);
        if (!c.NewCity("Data\\economics.txt")) state.SkipWithError("the city was not built");
        COrderTargetOverlay overlay;
        for (auto _ : state) {
            overlay.Rebuild();
            overlay.Clear();
        }
        g_pCity = nullptr;
    }
    PoolFreeAll();
    g_pDisplayDevice = nullptr;
    device.reset();
    if (window) host::destroyWindow(window);
    session.reset();
}
BENCHMARK(OverlayRebuildDefaultCity)->Unit(benchmark::kMillisecond);
