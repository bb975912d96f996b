// The texts of the stadium pages, their offers and the construction payment.
#include "datakit/qv57/texts.h"

namespace datakit::qv57 {

void stadiumTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) { texts[size_t(n)] = text; };
    // Level names: 750 + level for the small facilities, 756 + level for the training ground and gym.
    const char* const small[6] = {"keine", "einfach", "gut", "sehr gut", "", ""};
    for (int i = 0; i < 6; ++i) set(750 + i, small[i]);
    const char* const large[5] = {"keine", "Stufe 1", "Stufe 2", "Stufe 3", "Stufe 4"};
    for (int i = 0; i < 5; ++i) set(756 + i, large[i]);
    set(1031,
        "Ihr Bausponsor \x81"
        "bernimmt ");
    set(1090, "Kontostand:");
    set(1092, " Woche");
    set(1093, "Rabatt:");
    set(1094, " %");
    set(1095, " Pl\x84tze");
    set(1101, " Wochen");
    set(1118, "Ausbau auf wieviele Pl\x84tze ?");
    set(1119, "Gegen einen Aufpreis von ");
    set(1120, " Prozent k\x94nnen die Bauarbeiten beschleunigt werden.\rWollen Sie das ?");
    set(1121, " der Kaufsumme von ");
}

}  // namespace datakit::qv57
