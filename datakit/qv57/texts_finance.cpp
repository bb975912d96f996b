// The texts of the finance menu's credit, real-estate and overview pages.
#include "datakit/qv57/texts.h"

namespace datakit::qv57 {

void financeTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) { texts[size_t(n)] = text; };
    // The overview: its title, the summary labels and the section headers; the balance and
    // savings labels live at 1253 and 1254, beside the dialog buttons' 327-340.
    set(1276,
        "Finanz\201bersicht");
    set(1253, "Kontostand:");
    set(1254, "Sparbuch:");
    set(341, "Immobilien");
    set(342, "Aktien");
    set(343, "Schulden aus Krediten");
    set(344, "Gesamtverm\x94gen:");
    set(345, "Kreditrahmen:");
    set(1285, ")");
    set(1286, " negativ)");
    // Real-estate kinds, completed by their singular or plural endings.
    const char* const kinds[6] = {"Wohnung",
                                  "Reihenh",
                                  "Gesch\204ftsh",
                                  "Vill",
                                  "Kaufh",
                                  "B\x81rogeb\x84ude"};
    for (int k = 0; k < 6; ++k) set(346 + k, kinds[k]);
    set(1287, "F\x81r Notar, Makler und Grunderwerbsteuer fallen\rzus\x84tzlich ");
    // The credit form's rows and units; the unit of months lives at 1255 (1282 is the offers
    // screen's).
    const char* const rows[8] = {"Kreditsumme",
                                 "R\201ckzahlung gesamt",
                                 "Monatliche Rate",
                                 "Laufzeit",
                                 "Restlaufzeit",
                                 "Bereits getilgt",
                                 "Sondertilgung",
                                 "Kontostand danach"};
    for (int r = 0; r < 8; ++r) set(352 + r, rows[r]);
    set(1281, " DM");
    set(1255, " Monat");
    set(1288,
        "F\x81r die \216nderung des Kreditvertrags berechnet die Bank\r");
    set(1289, " an Bearbeitungsgeb\x81hren. Einverstanden?");
    // The shares: the twelve companies' names in the free runs 1245-1252 and 1256-1259, the
    // adviser's verdicts at 322-326 (327-340 are the message box's button labels), and the
    // notice of a spent share limit.
    const char* const shares[12] = {"Rhenania", "Nordstahl",  "Bavaria",   "Seereederei", "Elektra",    "Alpina",
                                    "Westbank", "Teutobrau", "Sachsenbau", "Ostenergie", "Kaiser Tex", "Merkur"};
    const int share_text[12] = {1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1256, 1257, 1258, 1259};
    for (int k = 0; k < 12; ++k) set(share_text[k], shares[k]);
    const char* const verdicts[5] = {"Verkaufen!", "Eher verkaufen", "Halten", "Eher kaufen", "Kaufen!"};
    for (int v = 0; v < 5; ++v) set(322 + v, verdicts[v]);
    set(1283,
        "Ihr Rahmen f\x81r Aktien ist ausgesch\x94pft:\rMehr als ein Zwanzigstel von Kontostand\r"
        "und Kreditrahmen legt die Bank nicht in Aktien an.");
    set(1290, "Die Kapital Bank AG");
    set(1291, " erstattet Ihnen bereits getilgte ");
    set(1292, ".");
}

}  // namespace datakit::qv57
