// Training of the human managers' squads and the training camps.
#include "league/training.h"

#include <algorithm>
#include <cstdio>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

// Moves the human squads' skill values and physical load, by regular training sessions and by camp
// stays. Training_Woche combines the manager's settings, each player's own class and his load into
// one figure per kind, from which a value may move one step, and then lets Training_Automatik
// rewrite the settings for the next session. Trainingslager_Tag charges a camp on its first day
// and runs Trainingslager_Einheit at once for each counted day. Both paths share the line-up
// entry: the byte AE::Lager holds the session's trend in its top two bits and a camp value in the
// lower six, so each writer must keep the other's bits.
const Trainingslager_Daten Trainingslager[16] = {
    {{1, 3, 1, 1}, 0, 0, nullptr},
    {{3, 1, 2, 2}, 30000, 0, nullptr},
    {{2, 4, 3, 2}, 50000, 0, nullptr},
    {{1, 3, 4, 4}, 50000, 0, nullptr},
    {{3, 3, 4, 3}, 80000, 0, nullptr},
    {{4, 3, 3, 4}, 100000, 0, nullptr},
    {{5, 3, 5, 4}, 150000, 0, nullptr},
    {{4, 5, 5, 5}, 200000, 0, nullptr},
    {{6, 4, 3, 1}, 0, 1000, "Los Salieros Hotel"},
    {{1, 6, 4, 5}, 10000, 1300, "Bahia Blanca"},
    {{5, 4, 1, 5}, 60000, 1700, "Sun and Fun Hotel"},
    {{6, 2, 6, 1}, 60000, 2000, "La belle province"},
    {{5, 3, 5, 4}, 90000, 2400, "Club Montebravo"},
    {{5, 3, 3, 6}, 120000, 3000, "Hotel Alpainer Scharte"},
    {{6, 4, 6, 6}, 170000, 3400, "Isola del Panico"},
    {{6, 6, 6, 6}, 250000, 3800, "Modern Sport Training Centre"},
};

namespace {

// Group and kind settings are added, so two settings of 2 give 200, the neutral sum in
// Training_Woche.
constexpr int32_t Intensitaet[4] = {0, 80, 100, 120};
constexpr int32_t Belastung_Klasse[4] = {0, -4, 0, 4};
// Indexed by the session's load from 0 to 8, where 4 is neutral and 3 to 5 change nothing.
constexpr int32_t Belastung_Stufe[9] = {-12, -9, -6, 0, 0, 0, 6, 9, 12};
constexpr int32_t Obergrenze[9] = {99, 99, 3, 3, 3, 3, 3, 3, 3};
constexpr int32_t Glueck = 8;
// The first four masks each pair the low four bits with one high bit; the last takes all eight and
// serves as the yardstick.
constexpr uint16_t Staerke_Masken[5] = {0x1F, 0x2F, 0x4F, 0x8F, 0xFF};
constexpr int Schwerpunkt[4] = {8, 4, 5, 6};
// Index 8 is the first zero step: a draw starting there cannot lower the value, a draw ending
// below it must.
constexpr int32_t Lager_Schritt[24] = {-3, -2, -2, -2, -1, -1, -1, -1, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5};
// The -1 belongs to the load, where a good step has to lower the number.
constexpr int32_t Lager_Gewicht[5] = {1, 1, 1, -1, 1};
constexpr int Lager_Wert_Von_Teil[4] = {1, 0, 0, 3};

// Fails for a manager without a club, and limits the squad to 24 so that the callers' line-up
// index stays below that.
bool squad(int m, uint16_t* first, uint8_t* count) {
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) return false;
    Get_Kader_Bereich(club, first, count);
    *count = uint8_t(std::min<int>(*count, 24));
    return true;
}

int32_t strength(uint16_t club, uint16_t mask, uint8_t* players = nullptr) {
    uint16_t s = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(club, mask, &s, &n);
    if (players) *players = n;
    return s;
}

}  // namespace

// A camp value of 5 returns a unchanged, 6 gives a fifth more; 12 with 4 gives 960 / 100 = 9,
// truncated.
int32_t Lager_Anteil(int32_t a, int32_t b) { return a * b * 20 / 100; }

// Kinds 0 and 1 are 7-bit fields of Spieler_Skills, kinds 2 to 8 are 2-bit fields of Spieler_Daten
// from bit 12 down to bit 0. Invalid arguments return 0, which a reader cannot tell from a stored
// 0.
int32_t Trainingswert(int32_t write, uint16_t player, int32_t kind, int32_t value, int32_t add, int32_t max) {
    if (player >= Anzahl_Spieler || kind < 0 || kind > 8) return 0;
    uint32_t* word = kind < 2 ? &Spieler_Skills[player] : &Spieler_Daten[player];
    const int shift = kind == 0 ? 14 : kind == 1 ? 7 : 2 * (8 - kind);
    const uint32_t mask = kind < 2 ? 0x7Fu : 3u;
    const int32_t current = int32_t(*word >> shift & mask);
    if (!write) return current;
    // The clamp also pulls down a value already above max: 3 with a step of +1 and max 2 ends as
    // 2.
    const int32_t v = std::clamp(add ? current + value : value, 0, std::min<int32_t>(max, int32_t(mask)));
    *word = (*word & ~(mask << shift)) | uint32_t(v) << shift;
    return 0;
}

void Training_Woche() {
    const int m = Aktueller_Manager;
    if (m > 3) return;
    uint16_t first;
    uint8_t count;
    if (!squad(m, &first, &count)) return;
    const uint8_t* r = Manager_Daten[m];
    int32_t I[4][9];
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 9; ++k)
            I[p][k] = Intensitaet[r[MT::Einstellungen + p] & 3] + Intensitaet[r[MT::Einstellungen + 4 + k] & 3];
    const int32_t measure = Manager_U16(m, MT::Wert_1);
    const bool days_off = Manager_I32(m, MT::Freie_Tage) != 0;
    const uint16_t club = Manager_Verein(m);
    const int32_t played = Liga_Spieltag[Get_Liga(club) % Anzahl_Ligen];
    for (int e = 0; e < count; ++e) {
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        uint8_t* a = Aufstellung[m][e];
        const int32_t s = a[AE::Belastung];
        int32_t c = a[AE::Training] & 3;
        // The measure overrides the player's class for this session only, the entry is not
        // changed. At 1100 the limit for class 3 is a load below 35, at 600 below 25.
        if (measure > 50) {
            if (s < 35 - (1100 - measure) / 50) c = 3;
            if (s > 60) c = 1;
        }
        const int32_t f = a[AE::Training] >> 2;
        // 10 matches no kind, since k stops at 8.
        int32_t f1 = 10, f2 = 10;
        if (f) {
            f1 = f - 1;
            // A focus counts only while its kind is below 3, and it is paid for with another kind,
            // drawn from 2 to 8, that loses the same 8 points.
            if (f1 <= 8 && Trainingswert(0, pl, f1, 0, 0, 0) < 3) {
                do f2 = Random_Lcg(2, 8);
                while (f2 == f1);
            } else {
                f1 = 10;
            }
        }
        const int32_t position = Spieler_Status[pl] & 3;
        const int32_t age = int32_t(Spieler_Status[pl] >> 21 & 31);
        const int32_t appearances = int32_t(Spieler_Status[pl] >> 26 & 63);
        const int32_t talent = int32_t(Spieler_Vertrag[pl] & 31);
        int32_t load = 4, D = 0, T = 0;
        for (int k = 0; k < 9; ++k) {
            // Days off set the sum to 0, so the load index runs down to 0 and the player recovers
            // by 12, while his values tend to fall.
            int32_t t = days_off ? 0 : I[position][k];
            if (t > 200) load += (t - 200) / 20;
            else if (t < 200) load -= (200 - t) / 20;
            if (Personal_Stufe_Pruefen(m, k)) t += 10;
            t += measure / 110 - 5;
            if (Random_Range(0, Glueck / 2) == 0) D += 2 * r[MT::Einstellungen + k] - 4;
            t = (t + Intensitaet[c]) / 3;
            // 20 is the balance point. A sum of 200, measure 550, no staff bonus, class 2 and load
            // 60 give (200 + 100) / 3 = 100, then (100 + 100) / 2 - 80 = 20. A load of 80 gives 10
            // instead, a pull downwards of 10.
            t = (t + std::min(100, 160 - s)) / 2 - 80;
            if (k == f1) t += 8;
            if (k == f2) t -= 8;
            const int32_t direction = t < 20 ? -1 : 1;
            int32_t amount = t < 20 ? 20 - t : t - 20;
            // Only rises are blocked: for a player with fewer appearances than a third of the
            // matchdays, and by a draw that hits more often the higher the age number. Falls still
            // go through.
            if (direction > 0 && (played / 3 > appearances || Random_Range(13, 40) < age)) amount = 0;
            int32_t cap = Obergrenze[k];
            // The tens of the talent set opposite limits: talent 20 allows 2 in kind 3 but only 1
            // in kind 4.
            if (k == 3) cap = talent / 10;
            if (k == 4) cap = 3 - talent / 10;
            // Now and then a neglected kind gets the limit 2, so that a step written now brings a
            // 3 down to 2.
            if (k >= 2 && I[position][k] < 110 && Random_Lcg(0, 50) == 0) cap = 2;
            if (Random_Lcg(0, Glueck) == 0 && amount * 15 > Random_Lcg(0, 150))
                Trainingswert(1, pl, k, direction, 1, cap);
            // The trend counts the direction even when the draw above changed nothing.
            if (amount) T += direction;
        }
        load = std::clamp(load, 0, 8);
        D = std::clamp(D, -15, 15);
        // Built from the load before the session: 60 with class 3, index 8 and D 0 becomes 60 + 4
        // + 12 = 76.
        a[AE::Belastung] = uint8_t(std::clamp(s + Belastung_Klasse[c] + Belastung_Stufe[load] + D, 24, 99));
        T = std::clamp(T / Random_Lcg(1, 4), -1, 1);
        // The trend -1, 0 or 1 is stored as 0, 1 or 2, because the two bits hold no sign.
        a[AE::Lager] = uint8_t((a[AE::Lager] & 0x3F) | (T + 1) << 6);
    }
    if (days_off) Manager_I32_Setzen(m, MT::Freie_Tage, Manager_I32(m, MT::Freie_Tage) - 1);
    // Runs last, so the new plan first takes effect in the next session.
    if (Manager_Optionen[m][4] & 1) Training_Automatik(m);
}

void Training_Automatik(int32_t m) {
    if (m < 0 || m > 3) return;
    uint8_t& plan = Manager_Optionen[m][4];
    // Without bit 6 the plan counts as not yet set up and all its parts are switched on.
    if (!(plan & 0x40)) plan = 255;
    const uint8_t p = plan;
    uint8_t* r = Manager_Daten[m];
    uint8_t set[13];
    std::copy(r + MT::Einstellungen, r + MT::Einstellungen + 13, set);
    uint16_t first;
    uint8_t count;
    if ((p & 0x80) && squad(m, &first, &count)) {
        const uint16_t club = Manager_Verein(m);
        int32_t S[5];
        for (int i = 0; i < 5; ++i) S[i] = strength(club, Staerke_Masken[i]);
        if (p & 1) {
            uint16_t groups[4] = {0, 1, 2, 3};
            uint32_t R[4];
            for (int g = 0; g < 4; ++g) {
                set[g] = 2;
                // A total strength of 0 would divide by zero; 100 leaves the group at the middle
                // setting.
                R[g] = uint32_t(S[4] ? S[g] * 100 / S[4] : 100);
            }
            Sort_By_Value(groups, R, 4, 1);
            // Relies on the smallest ratio standing first. A group at 75 of 80 has 93, below 98,
            // and gets setting 3, while its mirror at the other end pays with 1.
            for (int i = 0; i < 2; ++i)
                if (R[i] < 98) set[groups[i]] = 3, set[groups[3 - i]] = 1;
        }
        const int32_t A = strength(club, 0xF1), B = strength(club, 0xF2);
        if (p & 2) {
            set[4] = set[5] = 2;
            // A lead of one point changes nothing; 62 against 60 shifts the two settings.
            if (A - 1 > B) set[4] = 1, set[5] = 3;
            if (B - 1 > A) set[4] = 3, set[5] = 1;
            for (int k = 2; k < 9; ++k) set[4 + k] = 2;
        }
        uint32_t need[7];
        // Starting at 50 keeps the unsigned counters from wrapping, as at most 24 players can each
        // take one off.
        std::fill(need, need + 7, 50u);
        for (int e = 0; e < count; ++e) {
            const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            uint8_t* a = Aufstellung[m][e];
            if (p & 4) {
                const uint8_t s = a[AE::Belastung];
                a[AE::Training] = uint8_t((a[AE::Training] & ~3) | (s < 31 ? 3 : s > 60 ? 1 : 2));
            }
            for (int k = 2; k < 9; ++k) {
                const int32_t v = Trainingswert(0, pl, k, 0, 0, 0);
                // The focus is stored as kind + 1, since 0 means none.
                if ((p & 8) && k == Schwerpunkt[Spieler_Status[pl] & 3] && v < 3)
                    a[AE::Training] = uint8_t((a[AE::Training] & 3) | (k + 1) << 2);
                if (v == 0) ++need[k - 2];
                if (v == 3) --need[k - 2];
            }
        }
        uint16_t kinds[7] = {2, 3, 4, 5, 6, 7, 8};
        Sort_By_Value(kinds, need, 7, 0);
        if (p & 2)
            for (int i = 0; i < 3; ++i)
                if (need[i] > 52) set[4 + kinds[i]] = 3, set[4 + kinds[6 - i]] = 1;
    }
    std::copy(set, set + 13, r + MT::Einstellungen);
}

void Trainingslager_Einheit(int32_t m, int32_t camp) {
    if (m < 0 || m > 3 || camp < 0 || camp > 15) return;
    uint16_t first;
    uint8_t count;
    if (!squad(m, &first, &count)) return;
    const uint16_t club = Manager_Verein(m);
    const uint8_t* rv = Trainingslager[camp].r;
    // Only the lower six bits are the bonus, held at 47 at most; the upper two are carried over.
    const int32_t bonus = std::clamp(int32_t(Team_Bonus[club] & 0x3F) + Lager_Anteil(12, rv[2]), 0, 47);
    Team_Bonus[club] = uint8_t((Team_Bonus[club] & 0xC0) | bonus);
    int32_t factor[5];
    for (int q = 0; q < 4; ++q) {
        const int32_t b = int8_t(Manager_Daten[m][MT::Tagesprogramm + q]);
        factor[q] = Lager_Anteil((b + 7) * 15 / 100, rv[Lager_Wert_Von_Teil[q]]);
    }
    // Below zero the draw uses only the table's negative steps, which raise the load through the
    // weight -1: a factor of -3 draws indexes 0 to 5, that is 1 to 3 points more.
    factor[3] -= 7;
    factor[4] = Lager_Anteil(12, rv[3]);
    for (int e = 0; e < count; ++e) {
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        uint8_t* a = Aufstellung[m][e];
        const int32_t age = int32_t(Spieler_Status[pl] >> 21 & 31);
        // The chance falls by 10 per step of the age number: 18 gives 60, 23 gives 10.
        const int32_t chance = age < 14 ? 100 : age <= 23 ? 100 - 10 * (age - 14) : 0;
        const uint32_t sk = Spieler_Skills[pl];
        // Slot 2 has no stored value behind it; its result is not written back.
        int32_t v[5] = {int32_t(sk >> 14 & 0x7F), int32_t(sk >> 7 & 0x7F), 0, a[AE::Belastung], a[AE::Lager] & 0x3F};
        for (int i = 0; i < 5; ++i) {
            // The ceiling grows with the camp number: camp 15 lets values below 87 to 91 move,
            // camp 0 below 80 to 84.
            if (Random_Range(0, 2) == 0 && Random_Range(0, 100) <= chance && v[i] < camp / 2 + Random_Range(80, 84)) {
                // A high day programme can reach past the table: the last step holds.
                const int32_t lo = factor[i] >= 0 ? 8 : 0;
                const int32_t idx = std::clamp(Random_Range(lo, factor[i] + 8), 0, 23);
                v[i] += Lager_Schritt[idx] * Lager_Gewicht[i];
            }
            v[i] = std::clamp(v[i], 0, i == 4 ? 63 : 99);
        }
        Spieler_Skills[pl] = (sk & ~(0x3FFFu << 7)) | uint32_t(v[0]) << 14 | uint32_t(v[1]) << 7;
        a[AE::Belastung] = uint8_t(v[3]);
        a[AE::Lager] = uint8_t((a[AE::Lager] & 0xC0) | v[4]);
    }
}

void Trainingslager_Tag() {
    // The current manager is switched for each booking and must be restored at the end, so the
    // loop leaves early only with continue.
    const uint8_t saved = Aktueller_Manager;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        const uint16_t club = Manager_Verein(m);
        if (club >= Anzahl_Vereine) continue;
        for (int j = 0; j < 3; ++j) {
            const uint16_t from = Manager_U16(m, MT::Lager_Beginn + 2 * j);
            if (!from || from != Saison_Tag) continue;
            const int32_t camp = Manager_U16(m, MT::Lager_Nummer + 2 * j) & 15;
            uint8_t players = 0;
            strength(club, 0xFF, &players);
            // Both end days count, and camps from 9 lose two: day 100 to 106 is 7 days, in camp 10
            // only 5.
            int32_t days = Manager_U16(m, MT::Lager_Ende + 2 * j) - from + 1 - (camp >= 9 ? 2 : 0);
            days = std::max(days, 0);
            const Trainingslager_Daten& c = Trainingslager[camp];
            // Camp 10 for 20 players and 5 days costs (60000 + 100000) * 5 + 20 * 1700 = 834000.
            const int32_t cost = (c.tagespreis + players * 5000) * days + players * c.flug;
            // Charged before anything else changes, so a refused payment leaves expenses, visits
            // and players untouched.
            if (!Konto_Buchen(uint8_t(m), cost, false)) {
                Meldung("Sie haben leider kein Geld f\x81r das gebuchte Trainingslager.");
                continue;
            }
            Manager_I32_Setzen(m, MT::Lager_Ausgaben, Manager_I32(m, MT::Lager_Ausgaben) + cost);
            uint8_t& visits = Manager_Daten[m][MT::Lager_Besuche];
            visits = uint8_t((visits & 0x80) | ((visits & 0x7F) + 1 > 0x7F ? 0x7F : (visits & 0x7F) + 1));
            for (int d = 0; d < days; ++d) Trainingslager_Einheit(m, camp);
            char length[16], text[News_Text_Groesse];
            std::snprintf(length, sizeof length, "%d Tag%s", days, days > 1 ? "e" : "");
            // The first eight camps have a null name and take theirs from the text table.
            std::snprintf(text, sizeof text,
                          "%s besuchte f\x81r %s das Trainingslager %s. Eine Willkommene Abwechslung im Liga-Alltag.",
                          Team_Name_Text(club), length, camp < 8 ? Text(371 + camp) : c.name);
            News_Text_Voranstellen(text, "Fit und Munter kehren Sie zur\x81" "ck!");
            // The counter is moved on only for this call, so the news is entered as of the stay's
            // end.
            Spieltag_Zaehler += uint32_t(days);
            News_Hinzufuegen(m, text);
            Spieltag_Zaehler -= uint32_t(days);
        }
    }
    Aktueller_Manager = saved;
}

// The first matching booking wins; the + 1 keeps booking 0 apart from no booking.
uint8_t Trainingslager_Gebucht(int32_t m, int32_t day) {
    if (m < 0 || m > 4 || day == 0) return 0;
    for (int j = 0; j < 3; ++j) {
        const int32_t from = Manager_U16(m, MT::Lager_Beginn + 2 * j), to = Manager_U16(m, MT::Lager_Ende + 2 * j);
        if (from && from <= day && day <= to) return uint8_t(j + 1);
    }
    return 0;
}
