// The table-place curve.
#include "menus/tabellenverlauf.h"

#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/game_calls.h"

namespace {

// Per league: promotion places, play-off places and relegation places.
constexpr int32_t kAufstieg[Anzahl_Ligen] = {0, 3, 2, 2, 4, 0, 0, 0, 0};
constexpr int32_t kExtra[Anzahl_Ligen] = {0, 0, 1, 1, 0, 0, 0, 0, 0};
constexpr int32_t kAbstieg[Anzahl_Ligen] = {3, 4, 2, 2, 3, 0, 0, 0, 0};

}  // namespace

int32_t Tabellenverlauf_Platz(uint16_t club, int32_t d) {
    if (!Tabellenverlauf || club >= Anzahl_Ligavereine || d < 0 || d >= 39) return -1;
    // Each little-endian 16-bit word packs three matchdays at five bits apiece, the earliest
    // lowest, so 39 days take 13 words. Day 7 is in the word at byte 4, shifted down by 5.
    const uint8_t* h = Tabellenverlauf + club * Tabellenverlauf_Groesse + 2 * (d / 3);
    const uint16_t word = uint16_t(h[0] | h[1] << 8);
    return word >> (5 * (d % 3)) & 31;
}

void Tabellenverlauf_Zeichnen(RastPort* picture, int32_t x, int32_t y, uint16_t club) {
    Balken_Laden(0);
    const int32_t league = Get_Liga(club);
    if (league < Anzahl_Ligen && club < Anzahl_Ligavereine) {
        const int32_t n = Liga_Groesse[league];
        for (int32_t d = 0; d < Liga_Spieltag[league] && d < 39; ++d) {
            const int32_t p = Tabellenverlauf_Platz(club, d);
            // League 0 has no promotion or play-off places, so its leader alone gets their colour.
            int32_t zone = p < kAufstieg[league] + kExtra[league] || (league == 0 && p == 0) ? 0 : 1;
            if (p >= n - kAbstieg[league]) ++zone;
            const int32_t colour = zone == 0 ? 2 : zone == 1 ? 1 : 0;
            // The top place gives the full 79; in a table of 18, place 15 gives 3 * 79 / 18 = 13.
            Balken_Zeichnen(picture, x - 8 + 4 * d, y, (n - p) * 79 / n, colour);
        }
    }
    Balken_Freigeben();
}
