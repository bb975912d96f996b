// The base data: textd.blk, K7.MEN, K7.DAT and K7D.MAN, the input standing in for the one its
// first bytes name, the world loaded from them; and K7D.MAN again as the data editor reads it.
// A bad file ends the program (thrown back here); anything else that goes wrong is a finding.
// seeds: textd.blk K7.MEN K7.DAT K7D.MAN
// runs: 1700
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "datakit/bytes.h"
#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57World();
    static const std::string names[4] = {"text/textd.blk", "daten/K7D.MAN", "daten/K7.MEN", "daten/K7.DAT"};
    const int which = size >= 4 && std::memcmp(data, "QVTY", 4) == 0 ? 1
                      : size && data[0] == 0xAA                      ? 0
                      : size < 1200                                  ? 2
                                                                     : 3;
    const auto good = datakit::readFile(fuzz::scratch().dir() / names[which]);
    fuzz::scratch().write(names[which], data, size);
    try {
        Basisdaten_Laden();
        // A loaded world's names and texts are read everywhere.
        size_t sum = 0;
        for (int32_t t = 0; t < Anzahl_Teams; ++t) sum += std::strlen(Team_Name_Text(t));
        for (int32_t p = 0; p < Anzahl_Spieler; ++p) sum += std::strlen(Spieler_Name_Text(p));
        for (int32_t n = 0; n < 1382; ++n) sum += std::strlen(Text(n));
        (void)sum;
    } catch (const Program_Ended&) {
    }
    if (which == 1 && Editor_Speicher_Anlegen()) {
        try {
            Editor_Daten_Laden();
        } catch (const Program_Ended&) {
        }
        Editor_Speicher_Freigeben();
    }
    fuzz::scratch().write(names[which], good.data(), good.size());
    return 0;
}
