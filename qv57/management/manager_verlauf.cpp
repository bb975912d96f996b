// The histories of a manager's club that the statistics curves draw, read from what his record
// keeps: the place and strength after each league match, the league home matches' attendance
// and ticket price, and the weekly series of advertising, balance, assets, the stadium's
// attractiveness and its costs.
#include <algorithm>

#include "league/spieldaten.h"
#include "league/woche.h"
#include "match/zuschauer.h"
#include "menus/statistik_unterseiten.h"

namespace {

int32_t i32(const uint8_t* r, int offset) {
    return int32_t(uint32_t(r[offset]) | uint32_t(r[offset + 1]) << 8 | uint32_t(r[offset + 2]) << 16 |
                   uint32_t(r[offset + 3]) << 24);
}

}  // namespace

void Manager_Verlauf_Holen(int32_t manager, Manager_Verlauf* out) {
    *out = Manager_Verlauf{};
    if (manager < 0 || manager > 3) return;
    const uint8_t* r = Manager_Daten[manager];

    const int32_t days = std::min<int32_t>(r[MW::Verlauf_Anzahl], 38);
    for (int32_t i = 0; i < days; ++i) {
        out->platz[i] = uint8_t(r[MW::Platz_Verlauf + i] + 1);
        out->staerke[i] = r[MW::Staerke_Verlauf + i];
    }
    out->spieltage = days;

    const int32_t home = std::min<int32_t>(r[MZ::Serie_Anzahl], 19);
    for (int32_t i = 0; i < home; ++i) {
        const int32_t spectators = i32(r, MZ::Zuschauer_Serie + 4 * i);
        const uint8_t price = r[MZ::Preis_Serie + i];
        out->zuschauer[i] = spectators;
        out->wert[i] = price;
        out->eintritt[i] = spectators * price;
    }
    out->heimspiele = home;

    // The newest 38 of the 52 weeks.
    const int32_t weeks = std::min<int32_t>(r[MW::Wochen_Anzahl], 52);
    const int32_t first = std::max(0, weeks - 38);
    for (int32_t w = first; w < weeks; ++w) {
        const int32_t i = w - first;
        out->werbung[i] = i32(r, MW::Wochen_Vertraege + 4 * w);
        out->kontostand[i] = i32(r, MW::Wochen_Kontostand + 4 * w);
        out->vermoegen[i] = i32(r, MW::Wochen_Vermoegen + 4 * w);
        const int32_t attraction = r[MW::Wochen_Reiz + 2 * w] | r[MW::Wochen_Reiz + 2 * w + 1] << 8;
        out->zusatz[i] = uint8_t(std::min(attraction, 255));
        out->kosten[i] = i32(r, MW::Wochen_Kosten + 4 * w);
    }
    out->perioden = weeks - first;
}
