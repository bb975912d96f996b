// The settings files ("*.est" of the save folder), read and applied to the game's settings
// table; and the high-score list of the kind of game, read and brought up to date as the page
// does.
// seeds: *.est high.*
// runs: 5000
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "league/spieldaten.h"
#include "menus/einstellungen.h"
#include "menus/highscore.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzz::qv57World();
    static uint8_t table[sizeof Einstellungen];
    static const bool kept = (std::memcpy(table, Einstellungen, sizeof table), true);
    (void)kept;
    std::memcpy(Einstellungen, table, sizeof table);
    fuzz::scratch().write("save/test.est", data, size);
    if (Einstellungen_Datei_Lesen(world.dos(6, "test.est").c_str())) Einstellungen_Uebernehmen();
    Einstellungs_Kennung = 69;
    fuzz::scratch().write("daten/high.69", data, size);
    Highscore_Datei(0);
    Highscore_Liste_Laden();
    Einstellungs_Kennung = 0;
    return 0;
}
