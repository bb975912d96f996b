// The settings files ("*.est" of the save folder), read and applied to the game's settings
// table; and the high-score list of the kind of game, read and brought up to date as the page
// does. An input whose first byte is even changes the game's own files byte by byte (so that a
// file of the one size the reader takes is reached); an odd one is the file itself.
// seeds: *.est high.*
// runs: 5000
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "datakit/bytes.h"
#include "league/spieldaten.h"
#include "menus/einstellungen.h"
#include "menus/highscore.h"
#include "qv57_world_setup.h"

namespace {

std::vector<uint8_t> changed(const std::vector<uint8_t>& own, const uint8_t* data, size_t size) {
    if (size && (data[0] & 1)) return {data + 1, data + size};
    std::vector<uint8_t> out = own;
    for (size_t i = 1; i < size; ++i) {
        if (i - 1 < out.size())
            out[i - 1] ^= data[i];
        else
            out.push_back(data[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzz::qv57World();
    const auto& root = fuzz::scratch().dir();
    static uint8_t table[sizeof Einstellungen];
    static std::vector<uint8_t> settings, scores;
    static const bool kept = [&] {
        std::memcpy(table, Einstellungen, sizeof table);
        Einstellungen_Datei_Schreiben(world.dos(6, "own.est").c_str());
        settings = datakit::readFile(root / "save" / "own.est");
        Einstellungs_Kennung = 69;
        Highscore_Datei(0);
        Highscore_Aktualisieren(0);
        scores = datakit::readFile(root / "daten" / "high.69");
        Einstellungs_Kennung = 0;
        return true;
    }();
    (void)kept;
    std::memcpy(Einstellungen, table, sizeof table);
    const auto est = changed(settings, data, size);
    datakit::writeFile(root / "save" / "test.est", est);
    if (Einstellungen_Datei_Lesen(world.dos(6, "test.est").c_str())) Einstellungen_Uebernehmen();
    Einstellungs_Kennung = 69;
    datakit::writeFile(root / "daten" / "high.69", changed(scores, data, size));
    Highscore_Datei(0);
    Highscore_Liste_Laden();
    Einstellungs_Kennung = 0;
    return 0;
}
