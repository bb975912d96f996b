// The strategy game's data tables, each read from the input as the file it comes from: the
// economy's tables, the crime and combat tables, the names, the carts, the character profiles,
// the animation table, the constants, the street names, the map graphics lists, the business
// suspicion, the hoods, the week's report texts, the one-value options file, the window
// layers' palette and a saved game's option bytes. The first byte picks the reader; the rest
// is the file.
// seeds: *.txt *.ver *.hor Names.dat locations.dat game.pal
// runs: 20000
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "city/cart_table.h"
#include "city/char_gen.h"
#include "city/city.h"
#include "city/crime_tables.h"
#include "city/economy.h"
#include "city/name_table.h"
#include "frontend/game_setup.h"
#include "fuzz_input.h"
#include "host/files.h"
#include "map/shot_impact.h"
#include "mapview/map_graphics.h"
#include "shell/game_constants.h"
#include "ui/options_file.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

namespace {

city& World() {
    static city* world = [] {
        const std::filesystem::path& dir = fuzz::scratch().dir();
        std::filesystem::create_directories(dir / "Data" / "Names");
        std::filesystem::create_directories(dir / "Graphics" / "Map Graphics");
        host::setInstallDir(dir.string());
        city* c = new city;
        g_pCity = c;
        return c;
    }();
    return *world;
}

struct Reader {
    const char* file;  ///< where the input goes, below the installation
    std::function<void(const char* dosName)> read;
};

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"Data/economics.txt", [](const char* f) { CEconomyTables().LoadEconomics(f); }},
        {"Data/RunningCosts.txt", [](const char* f) { CEconomyTables().LoadRunningCosts(f); }},
        {"Data/Market Share.txt", [](const char* f) { CEconomyTables().LoadMarketShare(f); }},
        {"Data/Land Value Reductions.txt", [](const char* f) { CEconomyTables().LoadLandValueReductions(f); }},
        {"Data/illegal economics.txt", [](const char* f) { CIllegalEconomy().LoadTable(f); }},
        {"Data/illegal profit.txt", [](const char* f) { CIllegalEconomy().LoadProfit(f); }},
        {"Data/Crime.txt",
         [](const char* f) {
             static CCrimeKind kinds[kCrimeKindCount];
             ReadCrimeKinds(kinds, f);
         }},
        {"Data/Hit Table.txt", [](const char* f) { CCombatTables().LoadFiles(f, f); }},
        {"Data/Names/Names.dat", [](const char* f) { CNameTable().LoadFile(f); }},
        {"Data/CART.txt", [](const char* f) { CCartTable().Load(f); }},
        {"Data/Character Generation.txt",
         [](const char* f) {
             CCharGenTable t;
             if (t.Load(f)) t.Apply(nullptr, -1);
         }},
        {"Data/Anim.txt", [](const char* f) { CAnimTable().Load(f); }},
        {"Data/Constants.txt", [](const char*) { LoadConstants(); }},
        {"Data/street.ver", [](const char* f) { World().ReadStreetNames(f, 0, World().m_BlocksWide + 1); }},
        {"Data/street.hor", [](const char* f) { World().ReadStreetNames(f, 1, World().m_BlocksHigh + 1); }},
        {"Graphics/Map Graphics/locations.dat", [](const char* f) { CMapGraphics().LoadLocations(f); }},
        {"Graphics/Map Graphics/damage.dat", [](const char* f) { CMapGraphics().LoadDamage(f); }},
        {"Data/Business Suspicion.txt", [](const char* f) { World().LoadBusinessSuspicion(f); }},
        {"Data/Hoods.txt", [](const char* f) { World().LoadHoods(f); }},
        {"Data/LastWeekReport.txt", [](const char* f) { CLastWeekReport().LoadTexts(f); }},
        {"options.txt", [](const char* f) { ReadOptions(f); }},
        {"Graphics/game.pal", [](const char*) { LoadGamePalette(); }},
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    World();
    const size_t pick = data[0];
    // One past the files: a saved game's option bytes, as the load pages read them.
    if (pick % (Readers().size() + 1) == Readers().size()) {
        uint8_t bytes[kGameOptionsSize] = {};
        for (size_t i = 0; i + 1 < size && i < kGameOptionsSize; ++i) bytes[i] = data[i + 1];
        GameOptions options;
        ReadGameOptions(bytes, options);
        return 0;
    }
    const Reader& r = Readers()[pick % (Readers().size() + 1)];
    fuzz::scratch().write(r.file, data + 1, size - 1);
    std::string dos = r.file;
    for (char& c : dos)
        if (c == '/') c = '\\';
    r.read(dos.c_str());
    return 0;
}
