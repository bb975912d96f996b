// Stand-ins for the match's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include <algorithm>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"

uint8_t Manndeckung_Erlaubt = 1;
std::vector<Spieltag_Eintrag> Spieltag_Protokoll;

namespace {

// A competition state's matches get simulated results in their first-leg words (the second
// leg's pairs were turned round by the evaluation, so they write there too).
void simulate_competition(int32_t s) {
    const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
    uint16_t* words = ref.Ergebnisse[0];
    if (!ref.Paarungen || !words) return;
    const int32_t n = std::min<int32_t>(Spiel_Status[s][SS::Anzahl], 32);
    uint8_t results[32];
    std::fill(results, results + 32, 0xCC);
    Ergebnis_Simulieren(0, 0, 1, 0, ref.Paarungen, results, 2 * n, 1);
    for (int32_t p = 0; p < n; ++p)
        if (words[p] == NICHT_GESPIELT) words[p] = uint16_t((results[p] >> 4) << 5 | (results[p] & 15));
}

}  // namespace

// Until the match day exists its matches get simulated results; the day is noted.
void Spieltag() {
    Spieltag_Eintrag e{Spieltag_Zaehler, {}, {}, Spiel_Status_Anzahl};
    const uint32_t seed = Prognose_Startwert;
    for (int s = 0; s < Spiel_Status_Anzahl && s < 6; ++s) {
        e.arten[s] = Spiel_Status[s][0];
        e.ligen[s] = Spiel_Status[s][304];
        // Each state draws from its own start so that the day's leagues do not repeat each other.
        Prognose_Startwert = seed + 977u * uint32_t(s);
        const int32_t league = Spiel_Status_Liga(s);
        const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
        if (league >= 0 && ref.Paarungen && ref.Liga_Ergebnisse)
            Ergebnis_Simulieren(league, Liga_Spieltag[league], 1, 3, ref.Paarungen, ref.Liga_Ergebnisse,
                                2 * Spiel_Status[s][SS::Anzahl], Liga_Siegbonus[league]);
        else if (league < 0)
            simulate_competition(s);
    }
    Prognose_Startwert = seed;
    Spieltag_Protokoll.push_back(e);
}
void Erholung_Woche() {}
void Wappen_Auffrischen() {}
void Praesentation_Hintergrund(int32_t) {}
void WM_Abschluss() {}
std::vector<int32_t> TV_Ergebnisse_Protokoll;
void TV_Ergebnisse_Sprechen(int32_t record) { TV_Ergebnisse_Protokoll.push_back(record); }
void Vorlage_Waehlen(int32_t) {}
void Tagesform_Wuerfeln(int32_t) {}
void Vorstandswahl(int32_t) {}

void Aufstellung_Bereinigen(int32_t manager, int32_t first, int32_t count) {
    if (first < 0 || count <= 0 || first + count > Slot_Tabelle_Groesse) return;
    const uint8_t m = manager >= 0 && manager <= 4 ? uint8_t(manager) : Kein_Manager;
    auto out = [](uint16_t word) {
        const uint16_t pl = word & 0x0FFF;
        return pl == Kein_Spieler || pl >= Anzahl_Spieler || (Spieler_Status[pl] >> 16 & 31) != 0;
    };
    for (int32_t i = 0; i < 17 && i < count; ++i) {
        if (!out(Kader_Slots[first + i])) continue;
        for (int32_t j = count - 1; j > i; --j)
            if (!out(Kader_Slots[first + j])) {
                Kader_Slots_Tauschen(m, i, j, first + i, first + j);
                break;
            }
    }
    for (int32_t i = 0; i < count; ++i) {
        uint16_t& w = Kader_Slots[first + i];
        w &= 0x0FFF;
        if (out(w)) continue;
        if (i < 11) w |= 0x8000;
        else if (i < 17) w |= 0x4000;
    }
    if (m == Kein_Manager) return;
    for (int32_t i = 0; i < 11; ++i) {
        uint8_t* e = Aufstellung[m][i];
        const int32_t x = int16_t(e[AE::X] | e[AE::X + 1] << 8), y = int16_t(e[AE::Y] | e[AE::Y + 1] << 8);
        if (x < 0 || x > 350 || y < 0 || y > 177) std::fill(e + AE::X, e + AE::Y + 2, 0);
    }
}

// Until the match engine exists a team without squad data is judged from its strength byte
// alone, at the middle of its random range.
int32_t Mannschaftsteil_Staerke(uint16_t team, const uint16_t* weights) {
    if (team < Anzahl_Vereine || team >= Anzahl_Teams) return 50;
    static constexpr int32_t c_of[8] = {55, 61, 65, 67, 70, 73, 76, 80};
    static constexpr int32_t bit_of[4] = {3, 3, 2, 1};
    const int32_t k = Fremdteam_Staerke[team - Anzahl_Vereine];
    const int32_t c = c_of[k / 32];
    const int32_t adjust[2][4] = {{0, 6, 0, -6}, {0, -6, 0, 6}};
    int32_t total = 0;
    for (int q = 0; q < 4; ++q) {
        const int32_t v = 2 * (k >> bit_of[q] & 1) + c + 1 - 1 + adjust[k & 1][q];
        total += weights[q] * v / 100;
    }
    return std::min(total, 110);
}
