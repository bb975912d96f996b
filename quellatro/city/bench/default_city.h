// For benchmarks that need the city a new game builds: a scratch installation with the default
// data, the headless display, and a city with its names and map graphics loaded (they give the
// buildings their doors), built from a seed; `LoadSpriteDefinitions` and `LoadVehicleScript`
// give people and vehicles the frames whose steps they walk and drive, and the turns they take.
#pragma once

#include <cstring>
#include <filesystem>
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
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

class DefaultCityBench {
public:
    DefaultCityBench() {
        static const std::set<std::string> kSteps = {"economy_tables", "world_tables", "city_data",
                                                     "people_tables",  "actions_txt",  "constants",
                                                     "street_names",   "week_tables",  "map_art",
                                                     "damage",         "people_sprites", "vehicle_sprites",
                                                     "vehicle_script"};
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (kSteps.count(s.name) && !s.run(m_Install.path())) {
                m_Error = "data not written";
                return;
            }
        host::setCurrentDirectory(m_Install.path().string());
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
        m_Session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return host::defWindowProc(w, m, wp, lp);
        };
        m_Window = host::createWindow(desc);
        m_Device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_Device.get();
        if (!m_Window || m_Device->InitMode(m_Window, 640, 480) != 1 || m_Device->SetResolution(640, 480) != 1) {
            m_Error = "no display";
            return;
        }
        m_City = std::make_unique<city>(m_Window);
        g_pCity = m_City.get();
        m_City->m_Names.Load();
        if (!m_City->LoadMapGraphics()) m_Error = "no map graphics";
    }
    ~DefaultCityBench() {
        m_City.reset();
        g_pCity = nullptr;
        PoolFreeAll();
        g_pDisplayDevice = nullptr;
        m_Device.reset();
        if (m_Window) host::destroyWindow(m_Window);
        m_Session.reset();
    }
    DefaultCityBench(const DefaultCityBench&) = delete;
    DefaultCityBench& operator=(const DefaultCityBench&) = delete;

    /// Builds the city anew from the seed; 0 when it failed.
    int Build(uint32_t seed) {
        GameRandomSeed(seed);
        return m_City->NewCity("Data\\economics.txt");
    }

    /// The scratch installation, for data a benchmark writes besides.
    const std::filesystem::path& InstallPath() const { return m_Install.path(); }

    /// Null when the city is ready.
    const char* m_Error = nullptr;
    std::unique_ptr<city> m_City;

private:
    TempInstallFolder m_Install;
    std::unique_ptr<host::headless::Session> m_Session;
    host::Window* m_Window = nullptr;
    std::unique_ptr<CDisplayDevice> m_Device;
};
