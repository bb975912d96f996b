// Search profiles, squad analysis, a player's readiness to move and the purchase ban.
#include "management/suchprofil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/spielerwert.h"
#include "management/transfer_daten.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

// Result table of Kader_Analyse, cleared and refilled by every call, so it holds the club analysed
// last. Row 4 gathers count, age, skills and strength of the whole squad; value development and
// traits are counted for the four positions alone, so row 4 ends at the neutral 1 and 2 there.
Kader_Analyse_Zeile Kader_Analyse_Werte[5];

namespace {

// Number of players per position below which Vereinsbedarf_Profil marks the position as needed.
constexpr int32_t kWanted[4] = {2, 6, 7, 5};

bool any(const uint8_t* p, int n) { return std::any_of(p, p + n, [](uint8_t b) { return b != 0; }); }

// Any non-zero value in status bits 16-20 keeps the player out of the fit counts of
// Wechselbereitschaft.
bool absent(uint16_t pl) { return (Spieler_Status[pl] >> 16 & 31) != 0; }

// The strength a profile rates: the mean of its chosen skills among the first two, scaled by the
// third when that is chosen too; the third alone rates on a scale of its own.
int32_t profile_strength(const uint8_t* chosen, uint32_t skills) {
    // With none of the three bytes set, all three skills count as chosen.
    const bool none = !any(chosen, 3);
    const bool a = none || chosen[0], b = none || chosen[1], c = none || chosen[2];
    const int32_t A = int32_t(skills >> 14 & 0x7F), B = int32_t(skills >> 7 & 0x7F), C = int32_t(skills & 0x7F);
    // A third skill of 50 rates (50 - 35) * 3 + 10 = 55; below 32 the result is negative and fails
    // every range.
    if (!a && !b) return (C - 35) * 3 + 10;
    const int32_t mean = a && b ? (A + B) / 2 : a ? A : B;
    // A mean of 70 with a third skill of 80 gives 70 * 104 / 100 = 72. A third skill of 0 leaves
    // the mean unscaled.
    return c && C ? mean * (C / 8 + 94) / 100 : mean;
}

}  // namespace

// The pointer leads into the manager's own data, so writing through it changes the stored profile.
uint8_t* Suchprofil(int32_t m, int32_t k) {
    if (m < 0 || m > 4 || k < 0 || k > 4) return nullptr;
    return Manager_Daten[m] + MV::Suchprofile + SP::Groesse * k;
}

// Works as a chain of exclusions: the first failed test returns false, and a position, type or
// price group with nothing chosen excludes nobody.
bool Suchprofil_Pruefen(int32_t m, const uint8_t* entry, uint16_t player, int32_t announce, int32_t k) {
    const uint8_t* p = Suchprofil(m, k);
    player &= 0x0FFF;
    if (!p || player >= Anzahl_Spieler) return false;
    const uint16_t own = Manager_Verein(m);
    const bool own_entry = entry && Markt_Verkaeufer(entry) == own;
    // For a manager without a club, or an entry of his own club, only profile 1 goes on. The own
    // entry is then a hit at once, before the off bit or any range is looked at.
    if (own == Kein_Verein || own_entry) {
        if (k != 1) return false;
        if (own_entry) return true;
    }
    if (p[0] & 0x40) return false;
    const uint32_t status = Spieler_Status[player], skills = Spieler_Skills[player];
    if (any(p + SP::Positionen, 4) && !p[SP::Positionen + (status & 3)]) return false;
    const int32_t age = int32_t(status >> 21 & 31);
    if (age < p[SP::Alter] || age > p[SP::Alter + 1]) return false;
    const int32_t s = profile_strength(p + SP::Skills, skills);
    if (s < p[SP::Staerke] || s > p[SP::Staerke + 1]) return false;
    // Low and high chosen on one trait leave that trait free.
    const uint8_t* t = p + SP::Typ;
    const uint32_t traits[2] = {skills >> 21 & 7, skills >> 24 & 7};
    // Each chosen type sets one side of both traits: X low/Y high alone demands X up to 2 and Y
    // from 5. Adding X high/Y low sets all four flags and so frees both traits.
    const bool low[2] = {t[0] || t[1], t[0] || t[2]}, high[2] = {t[2] || t[3], t[1] || t[3]};
    for (int i = 0; i < 2; ++i) {
        if (low[i] && high[i]) continue;
        // Low means 0-2 and high 5-7, so a trait of 3 or 4 passes only where that trait is free.
        if ((low[i] && traits[i] > 2) || (high[i] && traits[i] < 5)) return false;
    }
    // Factors below 90 fall in class 0, 90-109 in class 1 and 110 upwards in class 2. Without an
    // entry there is no price, and class 0 passes any choice.
    const int32_t price_class = entry ? std::clamp((int32_t(entry[TE::Preisfaktor]) - 70) / 20, 0, 2) : 0;
    if (any(p + SP::Preis, 3)) {
        int32_t highest = 0;
        for (int c = 0; c < 3; ++c)
            if (p[SP::Preis + c]) highest = c;
        // The highest chosen class is an upper limit: choosing only class 2 lets the cheaper
        // classes through too.
        if (highest < price_class) return false;
    }
    if (entry && k == 0) {
        char text[News_Text_Groesse];
        std::snprintf(text, sizeof text, "%s%s%s", Text(1014), Spieler_Name_Text(player), Text(announce ? 1301 : 1302));
        if (announce) {
            News_Text_Voranstellen(text, "Erfolgreich!");
            News_Bezug_Spieler = player;
            News_Hinzufuegen(m, text);
        } else {
            Manager_Hinweis(m, text);
        }
    }
    return true;
}

void Vereinsbedarf_Profil(uint8_t* profile, const uint16_t* values, uint16_t club) {
    if (!profile) return;
    // Clears the bytes up to the end of the price classes, which leaves types and prices
    // unrestricted; the rest of a full 26-byte profile is not touched.
    std::memset(profile, 0, 18);
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    int32_t per_position[4] = {};
    for (int i = 0; i < 24 && i < count; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        if (pl >= Anzahl_Spieler) break;
        ++per_position[Spieler_Status[pl] & 3];
    }
    for (int q = 0; q < 4; ++q)
        if (per_position[q] < kWanted[q]) profile[SP::Positionen + q] = 1;
    // The weakest position is marked in addition to the understaffed ones. Means of 127 or more
    // are passed over, and on a tie the lower position wins.
    if (values) {
        int weakest = -1;
        for (int q = 0; q < 4; ++q)
            if (values[q] < 127 && (weakest < 0 || values[q] < values[weakest])) weakest = q;
        if (weakest >= 0) profile[SP::Positionen + weakest] = 1;
    }
    uint16_t a = 0, b = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(club, 0xF1, &a, &n);
    Mannschaftsstaerke(club, 0xF2, &b, &n);
    // A ratio of 110 or more asks for the second skill, 90 or less for the first, and anything
    // between leaves the skills open. A zero divisor counts as balanced.
    const int32_t ratio = b ? a * 100 / b : 100;
    if (std::abs(100 - ratio) > 9) profile[SP::Skills + (ratio > 100 ? 1 : 0)] = 1;
    // The field stores age - 16, so 2 to 12 means players from 18 to 28.
    profile[SP::Alter] = 2, profile[SP::Alter + 1] = 12;
    profile[SP::Staerke] = uint8_t(b), profile[SP::Staerke + 1] = uint8_t(std::min(b + 20, 99));
}

// Works in two passes: the first adds up every player, the second turns the sums into means and
// scaled grades. The table is filled even when neither out nor draw is given.
void Kader_Analyse(RastPort* surface, int32_t x, int32_t y, uint16_t club, int32_t whole, int32_t* out, int32_t draw,
                   int32_t scale) {
    std::memset(Kader_Analyse_Werte, 0, sizeof Kader_Analyse_Werte);
    int32_t strength[5] = {};
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(club, &m) && m <= 4;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    const int n = std::min<int>(count, whole ? 24 : 11);
    for (int i = 0; i < n; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const uint32_t status = Spieler_Status[pl], skills = Spieler_Skills[pl];
        const int q = int(status & 3);
        Kader_Analyse_Zeile& row = Kader_Analyse_Werte[q];
        Kader_Analyse_Zeile& all = Kader_Analyse_Werte[4];
        if (human && i < 24) {
            uint32_t value = 0, wage = 0;
            Spielerwert_Berechnen(first + i, 0, 100, &value, &wage, 2, 0);
            // Compares the price paid with today's value: 170,000 for a value of 200,000 is 85
            // percent and lowers the grade by one. The product is taken in 64 bits because it can
            // exceed 32, and a value of 0 counts as 100 percent.
            const uint32_t paid = uint32_t(Feld_I32(Aufstellung[m][i] + AE_Gezahlt));
            const uint64_t share = value ? uint64_t(paid) * 100 / value : 100;
            if (share < 90) --row.wert;
            else if (share > 110) ++row.wert;
        }
        ++row.anzahl, ++all.anzahl;
        const uint32_t tx = skills >> 21 & 7, ty = skills >> 24 & 7;
        // Only 5-7 and 0-1 move the balance. typ[1] belongs to trait X and typ[0] to trait Y, the
        // reverse of their bit order.
        row.typ[1] += tx > 4 ? 1 : tx < 2 ? -1 : 0;
        row.typ[0] += ty > 4 ? 1 : ty < 2 ? -1 : 0;
        const int32_t age = int32_t(status >> 21 & 31) * 10, s = Spieler_Staerke(skills, 1);
        const int32_t sk[3] = {int32_t(skills >> 14 & 0x7F), int32_t(skills >> 7 & 0x7F), int32_t(skills & 0x7F)};
        for (Kader_Analyse_Zeile* r : {&row, &all}) {
            r->alter += age;
            for (int k = 0; k < 3; ++k) r->skill[k] += sk[k];
            r->staerke += s * 10;
        }
        strength[q] += s, strength[4] += s;
    }
    for (int q = 0; q < 5; ++q) {
        Kader_Analyse_Zeile& r = Kader_Analyse_Werte[q];
        for (int32_t& t : r.typ) t = std::clamp(t + 2, 0, 4);
        r.wert = std::clamp(r.wert + 1, 0, 2);
        // The head count is kept aside because the field is overwritten with its scaled form while
        // the divisions below still need it. 22 players give 55 in row 4.
        const int32_t players = r.anzahl;
        r.anzahl = q == 4 ? players * 10 / 4 : players * 10;
        if (players) {
            r.alter /= players;
            for (int32_t& s : r.skill) s /= players;
            r.staerke /= players;
        }
        if (out) out[q] = players ? strength[q] / players : 0;
        // The means replace the sums here whether or not out is given, since the bars below
        // compare them.
        strength[q] = players ? strength[q] / players : 0;
    }
    if (!draw) return;
    Balken_Laden(2);
    for (int q = 0; q < 4; ++q) {
        // A position mean of 63 against a squad mean of 60 is 105 percent and gives a bar of 15/19
        // of the scale. The clamp keeps every bar between 1/19 and the full scale, also for an
        // empty position.
        const int32_t share = strength[4] ? strength[q] * 100 / strength[4] : 0;
        Balken_Zeichnen(surface, x + 44 * q, y, (std::clamp(share, 91, 109) - 90) * scale / 19, 2);
    }
    Balken_Freigeben();
}

// Higher results bind the player more firmly. A negative m suppresses the messages, and it also
// skips the shortcut for managers' clubs and the table rivalry.
int32_t Wechselbereitschaft(uint16_t player, uint16_t club, int32_t m) {
    player &= 0x0FFF;
    if (player >= Anzahl_Spieler) return 255;
    uint8_t owner = Kein_Manager;
    if (m >= 0 && Ist_Manager_Verein(club, &owner)) return 100;
    char text[News_Text_Groesse];
    if (Kader_Anzahl(club, 0) < (club < Anzahl_Topvereine ? 17 : 14)) {
        if (m >= 0) {
            std::snprintf(text, sizeof text, "%s%s%s", Text(1312), Team_Name_Text(club), Text(1313));
            Meldung(text);
        }
        return 255;
    }
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    int32_t fit[4] = {}, value[4] = {};
    for (int i = 0; i < count; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        if (pl < Anzahl_Spieler && !absent(pl)) ++fit[Spieler_Status[pl] & 3];
    }
    for (int q = 0; q < 4; ++q) {
        uint16_t sum = 0;
        uint8_t n = 0;
        if (fit[q]) Mannschaftsstaerke(club, uint16_t(0x607 | 0x10 << q), &sum, &n);
        value[q] = sum;
    }
    const int position = int(Spieler_Status[player] & 3);
    // Positive when the club has fewer fit players in the position than it needs, negative when it
    // has a surplus.
    const int32_t d = Positionsbedarf(club)[position] - fit[position];
    if (d > 2 || (d == 0 && position == 0)) {
        if (m >= 0) {
            std::snprintf(text, sizeof text, "%s%s", Team_Name_Text(club), Text(1314));
            Meldung(text);
        }
        return 255;
    }
    // A shortage of 2 starts at 162, an exact fit at 130, a surplus of 1 at 116.
    int32_t v = d >= 0 ? d * 16 + 130 : d * 24 + 140;
    if (m >= 0 && m <= 4) {
        const uint16_t own = Manager_Verein(m);
        const int league = Get_Liga(club);
        if (league < Anzahl_Ligen && Get_Liga(own) == league && Liga_Spieltag[league] > Liga_Spieltage[league] - 15 &&
            std::abs(Get_Tabellenplatz(club) - Get_Tabellenplatz(own)) < 5) {
            // Fewer than 15 match days must remain. With 5 left r is 10, so a close rival in the
            // table meets 30 to 45 more resistance.
            const int32_t r = 15 - (Liga_Spieltage[league] - Liga_Spieltag[league]);
            v += Random_Range(2 * r + 10, 2 * r + 25);
        }
    }
    v = std::max(v, 90);
    int32_t t = 0;
    for (int q = 0; q < 4; ++q)
        if (fit[q]) t += value[q] / fit[q];
    t /= 4;
    // Without a fit player there is no mean to compare with: the player counts as average.
    const int32_t ratio = t ? Spieler_Staerke(Spieler_Skills[player], 1) * 100 / t : 100;
    // Better players are held back by a square: 120 percent of the mean adds 10 * 10 = 100, while
    // 85 percent takes off 15 and nothing takes off more than 20.
    if (ratio > 100) v += ((ratio - 100) / 2) * ((ratio - 100) / 2);
    else v -= std::min(100 - ratio, 20);
    if (d != 0 && v > 255) {
        if (m >= 0) Meldung(Text(1315));
        return 255;
    }
    // The cap keeps every ordinary answer clear of 255, which callers read as a refusal.
    return std::min(v, 190) + Random_Range(12, 20);
}

bool Kaufverbot_Pruefen(const uint8_t* record) {
    // The upper three bits of the byte hold the kind of sanction; only kind 1 stops purchases. A
    // null record counts as no ban.
    if (!record || (record[MV::Sanktion] >> 5 & 7) != 1) return false;
    Meldung(Text(1304));
    return true;
}
