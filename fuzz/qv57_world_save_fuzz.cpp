// The save file game.97, loaded into the running world; a loaded game then works out its
// month's money. The check byte is made right first (unless the first byte of the preamble,
// which the loader skips, has its top bit set), so that the fields behind it are reached.
// seeds: game.97
// runs: 2500
#include <cstddef>
#include <cstdint>
#include <vector>

#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "management/monatsgeld.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzz::qv57World();
    std::vector<uint8_t> file(data, data + size);
    constexpr size_t kStream = 198;
    if (file.size() > kStream && !(file[0] & 0x80)) {
        uint8_t key = file[kStream - 1], sum = key;
        for (size_t i = kStream; i + 1 < file.size(); ++i) {
            sum = uint8_t(sum + uint8_t(uint8_t(file[i] - key) ^ key));
            key = uint8_t(key + Block_Schluessel_Schritt);
        }
        file.back() = sum;
    }
    fuzz::scratch().write("save/spiel0/game.97", file.data(), file.size());
    Spielstand_Kennungen_Anzahl = 0;
    if (Spielstand_Laden(world.dos(6, "spiel0\\game.97").c_str(), 0, Tages_Gegner, Tages_Codes) == 1) {
        const uint8_t current = Aktueller_Manager;
        for (uint8_t m = 0; m < Anzahl_Manager; ++m) {
            Aktueller_Manager = m;
            Ausgaben_Berechnen(0);
            Einnahmen_Berechnen(0);
            Benoetigte_Zuschauer();
        }
        Aktueller_Manager = current;
    }
    return 0;
}
