// The default scenarios: the first game of each of the front end's scenario lists, built as a
// new game from a fixed seed on the headless display and written with city::SaveWorld.
#include "datakit/quellatro/scenario.h"

#include <cstring>
#include <memory>
#include <system_error>

#include "city/city.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/menu_lists.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "frontend/game_setup.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"

namespace datakit::quellatro {

namespace {

constexpr uint32_t kSingleSeed = 19290214;
constexpr uint32_t kMultiplayerSeed = 19330405;

/// The game set-up of the scenarios: a normal game, the default economy, four named bosses.
void ScenarioSetup() {
    GameOptions& o = g_GameSetup.m_Options;
    o = GameOptions();
    o.m_Economy = 1;
    o.m_Opponents = 1;
    o.m_StartingMoney = 5000;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 1;
    const char* names[4][2] = {{"Alfonso", "Capone"}, {"Bugs", "Moran"}, {"Dion", "O'Banion"}, {"Hymie", "Weiss"}};
    for (int g = 0; g < 4; ++g) {
        PlayerSetup& p = g_GameSetup.m_Players[g];
        std::memset(p.m_FirstName, 0, sizeof p.m_FirstName);
        std::memset(p.m_SecondName, 0, sizeof p.m_SecondName);
        std::strcpy(p.m_FirstName, names[g][0]);
        std::strcpy(p.m_SecondName, names[g][1]);
    }
}

bool BuildAndWrite(const std::string& file, uint32_t seed);

}  // namespace

bool writeScenario(const std::filesystem::path& installDir, const std::string& file, uint32_t seed) {
    const std::filesystem::path at = installPath(installDir, file);
    std::error_code error;
    std::filesystem::create_directories(at.parent_path(), error);
    if (error) return false;
    // The game reads and writes inside its installation, drive C:.
    const std::string previous = host::installDir();
    host::setInstallDir(installDir.string());
    const bool built = BuildAndWrite(file, seed);
    host::setInstallDir(previous);
    return built;
}

namespace {

bool BuildAndWrite(const std::string& file, uint32_t seed) {
    if (!LoadConstants()) return false;
    ScenarioSetup();
    PreparePools();
    PoolFreeAll();
    PreparePools();
    bool written = false;
    {
        host::headless::Session session;
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        host::Window* window = host::createWindow(desc);
        auto device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = device.get();
        if (window && device->InitMode(window, 640, 480) == 1 && device->SetResolution(640, 480) == 1) {
            auto world = std::make_unique<city>(window);
            g_pCity = world.get();
            world->m_Names.Load();
            GameRandomSeed(seed);
            if (world->LoadMapGraphics() && world->NewCity("Data\\economics.txt") &&
                world->LoadStreetNames("Data\\street.ver", "Data\\street.hor")) {
                // The week's report holds the first week's row, as the first week's end writes it.
                if (g_pLastWeekReport) g_pLastWeekReport->RecordWeek();
                written = world->SaveWorld(file.c_str()) == 1;
            }
            world.reset();
            g_pCity = nullptr;
        }
        g_pDisplayDevice = nullptr;
        device.reset();
        if (window) host::destroyWindow(window);
    }
    PoolFreeAll();
    return written;
}

}  // namespace

}  // namespace datakit::quellatro

// Runs after every other step: the city is built from the tables they wrote.
DATAKIT_GENERATOR(quellatro, zz_scenarios) {
    namespace dq = datakit::quellatro;
    return dq::writeScenario(dir, "Scenarios\\" + dq::defaultScenarios().front().file, dq::kSingleSeed) &&
           dq::writeScenario(dir, "Multiplayer Scenarios\\" + dq::defaultMultiplayerScenarios().front().file,
                             dq::kMultiplayerSeed);
}
