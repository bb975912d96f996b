// The further-statistics screens' texts (see texts_statistics.h).
#include "datakit/qv57/texts_statistics.h"

namespace datakit::qv57 {

void statisticsTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) { texts[size_t(n)] = text; };
    // Column heads of the series: home, away, all matches.
    set(0, "Heim");
    set(1, "Ausw\x84rts");
    set(2, "Gesamt");
    // The finance screen's labels; 31 heads the running costs.
    const char* const finance[11] = {"Kontostand:",        "Verm\x94gen:",      "Frei verf\x81gbar:",
                                     "Saldo der Saison:",  "Laufende Kosten",   "Geh\x84lter:",
                                     "Pr\x84mien:",        "Versicherungen:",   "Einnahmen:",
                                     "Ausgaben:",          "\232berschuss:"};
    for (int i = 0; i < 11; ++i) set(27 + i, finance[i]);
    // The possibilities legend: places out of reach, within reach, already secured.
    set(60, "Unerreichbar");
    set(61, "M\x94glich");
    set(62, "Gesichert");
    set(918, "");
    set(919, " bis ");
    set(920, "keiner");
    set(921, "Noch keine Aussage m\x94glich.");
    // Series and records rows 0-18; "!" marks a row without content (the head row and the
    // row under the records' bar). Row 18's label is text 1273.
    const char* const rows[18] = {"!",
                                  "Siege",
                                  "Niederlagen",
                                  "Unentschieden",
                                  "Ohne Sieg",
                                  "Ungeschlagen",
                                  "Ohne Gegentor",
                                  "Ohne eigenes Tor",
                                  "Tore pro Spiel",
                                  "Gegentore pro Spiel",
                                  "!",
                                  "H\224chster Heimsieg",
                                  "H\224chste Heimniederlage",
                                  "Meiste Heimtore",
                                  "Meiste Heimgegentore",
                                  "H\224chster Ausw\x84rtssieg",
                                  "H\224chste Ausw\x84rtsniederl.",
                                  "Meiste Ausw\x84rtstore"};
    for (int r = 0; r < 18; ++r) set(766 + r, rows[r]);
    set(1273, "Meiste Ausw\x84rtsgegentore");
    // Put before a record's date, and the winners list's season without a winner.
    set(1272, " (am ");
    set(1274, "kein Sieger");
}

}  // namespace datakit::qv57
