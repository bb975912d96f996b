// Stand-in for the manager histories that club management keeps, until it keeps them: the
// league places of the season so far and the attendances of the recent home matches.
#include <algorithm>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/zuschauer.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellenverlauf.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Manager_Verlauf_Holen(int32_t manager, Manager_Verlauf* out) {
    *out = Manager_Verlauf{};
    if (manager < 0 || manager > 3) return;
    const uint16_t club = Manager_Verein(manager);
    const int32_t played = club < Anzahl_Ligavereine ? Liga_Spieltag[Get_Liga(club)] : 0;
    for (int32_t d = 0; d < std::min(played, 38); ++d) {
        const int32_t place = Tabellenverlauf_Platz(club, d);
        if (place < 0) break;
        out->platz[out->spieltage++] = uint8_t(place + 1);
    }
    const int32_t n = std::min<int32_t>(Manager_Daten[manager][MZ::Serie_Anzahl], 19);
    for (int32_t i = 0; i < n; ++i) {
        out->zuschauer[i] = Manager_I32(manager, MZ::Zuschauer_Serie + 4 * i);
        out->eintritt[i] = Manager_Daten[manager][MZ::Preis_Serie + i];
        out->wert[i] = 25;
    }
    out->heimspiele = n;
    out->kontostand[0] = Manager_I32(manager, MD::Kontostand);
    out->perioden = 1;
}
