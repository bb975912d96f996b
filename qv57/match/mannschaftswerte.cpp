// Team values of a side, pitch positions, recovery, after-effects and line-up upkeep.
#include "match/mannschaftswerte.h"

#include <algorithm>
#include <cstdlib>

#include "league/aufstellung.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/hooks.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Turns a squad on the pitch into match figures and keeps the line-up usable between matches.
// Mannschaftswerte_Setzen fills bytes 0-7 of one side's nine-byte record:
// Mannschaftsteile_Berechnen runs Mannschaftsteil_Staerke once per row of this table, then the
// day's modifier is applied to byte 2. Players come from Kader_Slots, where 0x8000 marks the pitch
// and 0x4000 the bench; a manager's data for the same slot offset sit in Aufstellung. Recovery and
// after-effects write fatigue and positions back there, and the next strength computation reads
// them.
const uint16_t Mannschaftsteil_Gewichte[6][5] = {
    {80, 10, 10, 0, 0x0007},  {25, 55, 10, 10, 0x0267}, {20, 15, 45, 20, 0x0367},
    {10, 10, 30, 50, 0x0067}, {0, 33, 33, 34, 0x0481},  {0, 33, 33, 34, 0x0A01},
};
// Shared by both sides and overwritten only when a keeper stands in the goal band. Otherwise it
// keeps its old value, so read it right after computing the side in question.
uint16_t Torwart_Im_Tor = Kein_Spieler;

namespace {

constexpr int32_t kHeim_Basis[4] = {27000, 12000, 7000, 3000};
// The normal 1-4-4-2 manning of keeper, defence, midfield and attack; each man above or below it
// shifts that line's sum by 10 percent.
constexpr int32_t kErwartet[4] = {1, 4, 4, 2};

// The two bytes are low byte first and the result is sign-extended, so a stored 0xFFFF reads as -1
// and fails the range checks on positions.
int32_t u16_of(const uint8_t* e, int o) { return int16_t(e[o] | e[o + 1] << 8); }
uint8_t* entry_of(int32_t m, int32_t k) { return m >= 0 && m <= 4 && k >= 0 && k < 24 ? Aufstellung[m][k] : nullptr; }

bool national_coached() { return Manager_Verein(0) == Kein_Verein; }

// A team without squad data, judged from its strength byte.
int32_t foreign_strength(uint16_t team, const uint16_t* weights) {
    // The strength byte is split up: its top three bits pick the base value, bits 1-3 add 2 to
    // single lines, and bit 0 decides whether defence or attack gets the 6 points. For 200 with
    // each draw at 77, the lines are 78, 84, 76 and 70; the weights 80/10/10/0 then give 62 + 8 +
    // 7 = 77.
    static constexpr int32_t c_of[8] = {55, 61, 65, 67, 70, 73, 76, 80};
    static constexpr int32_t bit_of[4] = {3, 3, 2, 1};
    static constexpr int32_t adjust[2][4] = {{0, 6, 0, -6}, {0, -6, 0, 6}};
    const int32_t k = team >= Anzahl_Vereine && team < Anzahl_Teams ? Fremdteam_Staerke[team - Anzahl_Vereine] : 0;
    const int32_t c = c_of[k / 32];
    int32_t total = 0;
    for (int q = 0; q < 4; ++q) {
        const int32_t v = 2 * (k >> bit_of[q] & 1) + Random_Range(c, c + 3) - 1 + adjust[k & 1][q];
        total += weights[q] * v / 100;
    }
    return total;
}

// The best place the manager's club may still reach, as the bonus expectation reads it.
int32_t expected_place(int32_t m) {
    // 11 stands for no expectation: it is returned for a club outside the leagues and when
    // Platz_Moeglichkeiten finds nothing.
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Ligavereine) return 11;
    const int32_t league = Get_Liga(club);
    uint8_t places[24] = {};
    const int32_t r = Platz_Moeglichkeiten(club, league < Anzahl_Ligen && Liga_Spieltag[league] > 9 ? 2 : 1, places);
    return r ? 1 + r : 11;
}

}  // namespace

void Spieler_Position(int32_t manager, uint16_t team, int32_t k, int32_t* x, int32_t* y) {
    int32_t px = 0, py = 0;
    // A manager's own entry wins. Other teams take the point from the formation template, whose
    // first 11 numbers are x and next 11 are y; from slot 11 on, the point stays 0, 0.
    if (const uint8_t* e = entry_of(manager, k)) {
        px = u16_of(e, AE::X);
        py = u16_of(e, AE::Y);
    } else if (k >= 0 && k < 11 && team < Anzahl_Teams) {
        const int32_t formation = Team_Taktik[team] >> ((Team_Taktik[team] & 0x10) ? 10 : 8) & 3;
        const int32_t* points = Aufstellung_Vorlage[0][Hallenturnier_Aktiv ? 1 : 0][formation];
        px = points[k];
        py = points[11 + k];
    }
    if (x) *x = px;
    if (y) *y = py;
}

int32_t Mannschaftsteil_Staerke(uint16_t team, const uint16_t* weights, int32_t mask) {
    // Kein_Verein passes on to the squad path only while manager 0 coaches the national team;
    // other teams from Anzahl_Vereine up are judged from the strength byte.
    if (team >= Anzahl_Vereine && !(team == Kein_Verein && national_coached()))
        return std::min(foreign_strength(team, weights), 110);
    uint8_t manager = Kein_Manager;
    Ist_Manager_Verein(team, &manager);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    int32_t cell[4][3] = {}, cell_n[4][3] = {}, line_n[4] = {};
    int32_t missing = 11, fielded = 0;
    for (int32_t k = 0; k < count; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        const uint16_t pl = word & 0x0FFF;
        // The first empty slot ends the squad, so players behind a gap would not count.
        if (pl == Kein_Spieler) break;
        if (!(word & 0x8000) || pl >= Anzahl_Spieler) continue;
        Spieler_Status[pl] |= 1u << 12;
        --missing;
        ++fielded;
        int32_t x, y;
        Spieler_Position(manager, team, k, &x, &y);
        const int32_t q = Position_Nach_Tiefe[std::clamp(x, 0, 350)] & 3;
        ++line_n[q];
        // Defence and midfield are split into three strips across the pitch, 60 units each (y
        // 0-59, 60-119, 120 and up); keeper and attack use one cell.
        const int32_t col = (q == 1 || q == 2) ? std::clamp(y / 60, 0, 2) : 0;
        if (!weights[q]) continue;
        int32_t value = Spieler_Aktionswert(pl, mask, 100, team, x * 19 / 350, y * 8 / 177);
        if (const uint8_t* e = manager <= 4 ? entry_of(manager, k) : nullptr) {
            // Above difficulty 4 an outfield player pays for the distance from his formation
            // point, in grid steps times the line's weight. With weight 55 and 100 units off in x,
            // that is 5 steps and 2 points. The flat 3 points mean a player on his spot gains.
            if (q != 0 && Schwierigkeit > 4) {
                value -= weights[q] * (std::abs(u16_of(e, AM::Formation_X) - x) * 19 / 350) / 100;
                value -= weights[q] * (std::abs(u16_of(e, AM::Formation_Y) - y) * 8 / 177) / 100;
                value += 3;
            }
            uint32_t base = uint32_t(e[AE::Wert] | e[AE::Wert + 1] << 8 | e[AE::Wert + 2] << 16 | uint32_t(e[AE::Wert + 3]) << 24);
            // Avoids a division by zero below; as all four bytes were zero, setting the lowest one
            // stores 1.
            if (!base) {
                base = 1;
                Aufstellung[manager][k][AE::Wert] = 1;
            }
            const uint32_t expectation = uint32_t(Spieler_Praemien(manager, expected_place(manager), e, pl, 0));
            // The better the premiums compare with the player's value in AE::Wert, the likelier
            // the 5 points: at 60 percent, draws below 60 win them, and below 20 percent none do.
            if (uint32_t(Random_Lcg(20, 100)) < uint32_t(uint64_t(expectation) * 100 / base)) value += 5;
            if (Schwierigkeit > 7) value -= Schwierigkeit - 6;
            // Fatigue costs nothing up to 70, then starts with a jump: 71 costs 5 points, 90 costs
            // 10.
            if (e[AE::Belastung] > 70) value -= (e[AE::Belastung] - 50) / 4;
            // 10 is the neutral setting and is also used when man-marking is off; only other
            // values cost a random amount.
            const int32_t t = Manndeckung_Erlaubt ? e[AM::Einstellung] / 2 : 10;
            if (t < 10) value -= Random_Range(0, 10 - t);
            else if (t > 10) value -= Random_Range(0, t);
            static constexpr int32_t kNote[8] = {5, 5, 4, 2, -2, -4, -5, -5};
            value += kNote[e[AM::Note] & 7];
        }
        value = std::max(value, 0);
        cell[q][col] += value;
        ++cell_n[q][col];
        if (q == 0) {
            // The keeper counts only between y 72 and 104, in front of goal. A zeroed cell here
            // later wipes out defence and midfield too.
            if (y < 72 || y > 104) {
                cell[0][0] = 0;
            } else {
                Torwart_Im_Tor = pl;
                if (Spieler_Status[pl] & 3) cell[0][0] /= 6;
            }
        }
    }
    if (fielded > 11) {
        Program_Error(111);
        missing = 0;
    }
    // Without a keeper in goal only the attack cells survive. Rows with keeper weight 0 are
    // exempt, since they never fill that cell.
    if (weights[0] && cell[0][0] == 0)
        for (int q = 0; q < 3; ++q)
            for (int c = 0; c < 3; ++c) cell[q][c] = 0;
    int32_t total = 0;
    for (int q = 0; q < 4; ++q) {
        if (!weights[q]) continue;
        const int32_t d = line_n[q] - kErwartet[q];
        for (int c = 0; c < 3; ++c) {
            if (!cell_n[q][c]) continue;
            int32_t sum = cell[q][c];
            if (d) sum = (10 * d + 100) * sum / 100;
            sum = weights[q] * sum / 100;
            // Dividing by three times the head count averages each strip and then the three
            // strips, so an empty strip counts as zero. Four defenders of 80 at weight 55 give 14
            // + 14 + 14 = 42 spread over all strips, but only 14 crowded into one.
            const int32_t n = (q == 1 || q == 2) ? 3 * cell_n[q][c] : cell_n[q][c];
            total += sum / n;
        }
    }
    // Each missing man adds 10 to the divisor: with two missing, 100/120 or about 83 percent
    // remains.
    if (missing > 0) total = total * 100 / (10 * missing + 100);
    return std::min(total, 110);
}

void Mannschaftsteile_Berechnen(uint16_t team, uint8_t* record) {
    for (int i = 0; i < 6; ++i)
        record[i] = uint8_t(std::clamp(Mannschaftsteil_Staerke(team, Mannschaftsteil_Gewichte[i], Mannschaftsteil_Gewichte[i][4]), 0, 255));
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    int32_t n = 0, sum_a = 0, sum_b = 0;
    for (int32_t k = 0; k < count; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        const uint16_t pl = word & 0x0FFF;
        if (pl == Kein_Spieler) break;
        if (!(word & 0x8000) || pl >= Anzahl_Spieler) continue;
        ++n;
        sum_a += Spieler_Skills[pl] >> 14 & 0x7F;
        sum_b += Spieler_Skills[pl] >> 7 & 0x7F;
    }
    // Between 3 and 10 men, bytes 1-3 shrink on top of the reduction already made for missing men:
    // ten men keep 70 percent, seven keep 40, three keep nothing.
    if (count && n >= 3 && n <= 10)
        for (int i = 1; i <= 3; ++i) record[i] = uint8_t(record[i] * (n - 3) / 10);
    // 100 means both skill sums are level. Each point of difference moves it by 4, so 25 points
    // either way reach the limit of 0 or 200.
    record[6] = uint8_t(std::clamp(4 * (sum_a - sum_b) + 100, 0, 200));
}

int32_t Mannschaftswerte_Setzen(int32_t state, int32_t p, int32_t side, uint16_t team, uint16_t opponent) {
    if (state < 0 || state >= Spiel_Status_Max || p < 0 || p >= 32) return 0;
    uint8_t* o = Spiel_Arbeit[state].Werte[p] + 9 * (side & 1);
    uint8_t manager = Kein_Manager;
    const bool human = Ist_Manager_Verein(team, &manager) && manager <= 4;
    // A positive d weakens the side and a negative one strengthens it, because it is subtracted
    // from byte 2 at the end.
    int32_t d = 0;
    if (human && team == Kein_Verein) d -= Manager_Daten[0][MR::Schwierigkeit];
    if (side == 1 && (Spiel_Status[state][SS::Flags] & HEIMRECHT)) {
        const uint16_t home = opponent;
        if (Verein_Nation(home) != Verein_Nation(team)) {
            // Called without a text buffer, for the Date_Month it sets and the climate reads.
            Date_Text(Spieltag_Zaehler, nullptr, 0);
            const int nation = std::clamp<int>(Verein_Nation(team), 0, 31);
            const int32_t climate = Monatstemperatur[Date_Month % 13] + Nationstemperatur[nation] + Random_Range(0, 6) - 3;
            d = std::abs(int8_t(Spiel_Status[state][SS::Temperatur + p]) - climate) / 2 - o[6];
        }
    }
    if (side == 0) {
        const int32_t level = std::min<int32_t>(Get_Liga_Ebene(team), 3);
        const int32_t b = kHeim_Basis[level];
        // A big enough crowd lifts the home side. At level 0 it must beat a draw between 30000 and
        // 33000, at level 3 one between 6000 and 9000.
        if (Random_Range(b + 3000, b + 6000) < int32_t(Spiel_Arbeit[state].Zuschauer[p]))
            d -= human && Manager_Daten[manager][MR::Tribuene] ? 9 : 6;
    }
    if (human) {
        // High standing can cost the side a little and low standing can help it: a value of 240
        // gives s = 4 and a possible loss, 100 gives s = -10 and a likely gain of 1.
        const int32_t s = Manager_Daten[manager][MD::Ansehen] / 10 - 20;
        if (Random_Range(0, 10) < s) d += Random_Range(1, std::max(1, s / 10));
        if (s < 0 && Random_Range(0, 10) < -s) d -= Random_Range(1, std::max(1, -s / 10));
    }
    d = std::clamp(d, -10, 10);
    // Must run before d is applied, since it rewrites byte 2.
    Mannschaftsteile_Berechnen(team, o);
    o[2] = uint8_t(std::clamp(o[2] - d, 0, 99));
    int32_t result;
    if (!human) {
        result = o[6] / 2;
    } else {
        const int32_t t = int8_t(Manager_Daten[manager][MR::Ansehen_Wort + 3]);
        result = (5 * t + o[6]) * 100 / 255;
    }
    // Only the stored byte is clamped; the caller gets the raw result.
    o[7] = uint8_t(std::clamp(result, 0, 255));
    return result;
}

void Erholung_Woche() {
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t club = Manager_Verein(m);
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        for (int32_t k = 0; k < count && k < 24; ++k) {
            const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            const uint32_t skills = Spieler_Skills[pl];
            int32_t t = (skills >> 14 & 0x7F) < (skills >> 7 & 0x7F) ? Random_Range(6, 8) : Random_Range(4, 6);
            if (Random_Range(12, 16) < int32_t(Spieler_Status[pl] >> 21 & 31)) t += 2;
            // Better medical care lowers the divisor and so speeds recovery: at 825 the cap is 5,
            // and a fatigue of 60 falls to 48 instead of the 50 that t = 6 gives.
            const int32_t cap = club == Kein_Verein ? 8 : 8 - Manager_U16(m, MR::Medizin) / 275;
            t = std::clamp(t, 1, std::max(cap, 1));
            uint8_t& fatigue = Aufstellung[m][k][AE::Belastung];
            fatigue = uint8_t(fatigue - fatigue / t);
            if (club == Kein_Verein && fatigue < 30) fatigue = uint8_t(Random_Range(24, 48));
        }
    }
}

void Spiel_Nachwirkung(int32_t state, int32_t p, int32_t base, int32_t) {
    uint16_t teams[2];
    if (!Paarung_Von(state, p, &teams[0], &teams[1])) return;
    int32_t g[2];
    Spiel_Ergebnis(state, 0, p, &g[0], &g[1], 0, 255, 0);
    const int32_t kind = Spiel_Status[state][SS::Art];
    for (int side = 0; side < 2; ++side) {
        uint8_t m;
        if (!Ist_Manager_Verein(teams[side], &m) || m > 4) continue;
        const int32_t own = g[side], other = g[1 - side];
        const int32_t times = own > other ? 2 : own == other ? 1 : 0;
        for (int k = 0; k < 24; ++k) {
            uint8_t* e = Aufstellung[m][k];
            // Comes before the placement check, so the premium call is made for all 24 entries,
            // substitutes included.
            if (times) Praemie_Zahlen(m, k, 1, times);
            int32_t placement = e[AM::Platzierung];
            if (placement >= 126) continue;
            if (Hallenturnier_Aktiv) placement /= 4;
            int32_t change = (base - placement) / 4;
            if (kind == 5 || kind == 7) change /= 2;
            e[AE::Laune] = uint8_t(std::clamp(e[AE::Laune] + change, 0, 99));
            if (base - placement > 0 && Random_Range(0, 90) < base - placement) {
                int32_t x = u16_of(e, AE::X), y = u16_of(e, AE::Y);
                // Moves the player one unit per axis towards his formation point, or not at all on
                // an axis where he already stands on it. The larger base minus placement, the
                // likelier the step.
                x += (u16_of(e, AM::Formation_X) > x) - (u16_of(e, AM::Formation_X) < x);
                y += (u16_of(e, AM::Formation_Y) > y) - (u16_of(e, AM::Formation_Y) < y);
                e[AE::X] = uint8_t(x), e[AE::X + 1] = uint8_t(x >> 8);
                e[AE::Y] = uint8_t(y), e[AE::Y + 1] = uint8_t(y >> 8);
            }
        }
    }
    // Applies to both teams whatever the result: with feature bit 4 the level can only rise here,
    // without it only fall.
    for (uint16_t team : teams) {
        if (team >= Anzahl_Teams) continue;
        if (Team_Merkmale[team] & 4) {
            if (Random_Range(0, 3) == 0) Team_Stufe_Aendern(team, 1);
        } else if (Random_Range(0, 3) == 0) {
            Team_Stufe_Aendern(team, -1);
        }
    }
}

int32_t Auslaender_Zaehlen(int32_t first_slot, int32_t end_slot) {
    int32_t n = 0;
    // end_slot is exclusive, and both ends are held inside the slot table.
    for (int32_t s = std::max(first_slot, 0); s < end_slot && s < Slot_Tabelle_Groesse; ++s) {
        const uint16_t word = Kader_Slots[s];
        const uint16_t pl = word & 0x0FFF;
        if ((word & 0x8000) && pl < Anzahl_Spieler && !Nation_Gleichgestellt(Get_Spieler_Nation(pl))) ++n;
    }
    return n;
}

// Works in three steps that build on each other: swap unavailable players out of the first 17
// slots, set the pitch and bench flags anew from the slot order, then clear impossible positions
// in the eleven.
void Aufstellung_Bereinigen(int32_t manager, int32_t first, int32_t count) {
    if (first < 0 || count <= 0 || first + count > Slot_Tabelle_Groesse) return;
    const uint8_t m = manager >= 0 && manager <= 4 ? uint8_t(manager) : Kein_Manager;
    auto out = [](uint16_t word) {
        const uint16_t pl = word & 0x0FFF;
        return pl == Kein_Spieler || pl >= Anzahl_Spieler || (Spieler_Status[pl] >> 16 & 31) != 0 ||
               (Spieler_Skills[pl] >> 27) != 0;
    };
    for (int32_t i = 0; i < 17 && i < count; ++i) {
        if (!out(Kader_Slots[first + i])) continue;
        // Searches from the end of the squad, so reserves go in before bench players. With 20
        // slots and the last two out as well, slot 17 fills the gap.
        for (int32_t j = count - 1; j > i; --j)
            if (!out(Kader_Slots[first + j])) {
                Kader_Slots_Tauschen(m, i, j, first + i, first + j);
                break;
            }
    }
    for (int32_t i = 0; i < count; ++i) {
        uint16_t& w = Kader_Slots[first + i];
        // Old flags go first; a player still unavailable here gets none, which leaves the side a
        // man short.
        w &= 0x0FFF;
        if (out(w)) continue;
        if (i < 11) w |= 0x8000;
        else if (i < 17) w |= 0x4000;
    }
    if (m == Kein_Manager) return;
    for (int32_t i = 0; i < 11; ++i) {
        uint8_t* e = Aufstellung[m][i];
        const int32_t x = u16_of(e, AE::X), y = u16_of(e, AE::Y);
        // The fill runs from the first byte of X to the last of Y, so it relies on the two fields
        // lying side by side.
        if (x < 0 || x > 350 || y < 0 || y > 177) std::fill(e + AE::X, e + AE::Y + 2, 0);
    }
}

void Vorlage_Waehlen(int32_t m) {
    if (m < 0 || m >= 4) return;
    int32_t v = Manager_Optionen[m][0];
    const uint8_t mask = Manager_Daten[m][MD::Vorlagen + (Hallenturnier_Aktiv ? 1 : 0)];
    if (!v || !mask) return;
    // Options count from 1 and the mask from bit 0. From the chosen template the search goes
    // upwards and wraps after 8: with mask 5, option 2 becomes 3 and option 4 becomes 1. The mask
    // is not zero, so eight steps are enough.
    for (int guard = 0; guard < 8 && !(mask >> ((v - 1) & 7) & 1); ++guard) v = v >= 8 ? 1 : v + 1;
    Manager_Optionen[m][0] = uint8_t(v);
}
