// The automatic line-up, team strength, table place and shirt numbers.
#include "league/aufstellung.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "platform/game_calls.h"
#include "platform/system/program_error.h"

// Chooses which squad players fill the eleven and the bench, and works out a club's strength, its
// table place and free shirt numbers. The choice is made in the club's range of squad slots
// itself: a slot word holds the player number in its low 12 bits, 0x8000 marks the eleven, 0x4000
// the bench, and a player takes a position by exchanging slots with whoever is there.
// Auto_Aufstellung scores the squad, then passes one Auswahl through select, improve when asked
// for, and foreigner_limit. Partners and roles are filled in last because they go by the final
// slot order. Mannschaftsstaerke can later restrict itself to the marks left here.
uint8_t Aufstellung_Sperre = 0;
uint8_t Auslaenderregel = 1;
int32_t Staerke_Maximum = 0;
int32_t Aufstellung_Punkte[12][11][2];

const uint8_t Zonen_Position[20] = {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
const uint8_t Bank_Position[13] = {0, 1, 2, 2, 3, 3, 9, 9, 9, 9, 9, 9, 9};

namespace {

// Scales each depth to one of 20 zones and looks up its kind. Depths 0-18 fall in zone 0 and give
// kind 0, 19-147 give kind 1, 148-257 kind 2 and 258-350 kind 3; for example 148 * 19 / 350 = 8,
// the first zone of kind 2.
std::array<uint8_t, 351> depth_table() {
    std::array<uint8_t, 351> t{};
    for (int x = 0; x <= 350; ++x) t[size_t(x)] = Zonen_Position[x * 19 / 350];
    return t;
}
// Built at start-up from the zone table, which is defined in this file above.
const std::array<uint8_t, 351> kTiefe = depth_table();

// Score of a slot that may not be chosen. It lies far below what the largest penalty can produce,
// so a badly suited player still beats having nobody.
constexpr int16_t kTiefster = -32000;
// First shirt number tried for each position kind; the search in Rueckennummer_Vergeben goes
// upwards from here.
constexpr uint8_t kNummer_Start[4] = {0, 1, 4, 6};
// Manager record bytes of the three line-up weights.
constexpr int kSpielerart = 563, kSpielerstaerken = 564, kSpielerzustand = 565;

int32_t skill_a(uint32_t s) { return int32_t(s >> 14 & 127); }
int32_t skill_b(uint32_t s) { return int32_t(s >> 7 & 127); }
int32_t skill_c(uint32_t s) { return int32_t(s & 127); }
int32_t position_of(uint16_t player) { return int32_t(Spieler_Status[player] & 3); }
bool out_of_play(uint16_t player) { return (Spieler_Status[player] >> 16 & 31) != 0; }

// Stores both coordinates as 16-bit values, low byte first, because the entry is a plain byte
// record; point_x and point_y read them back with their sign.
void set_point(uint8_t* entry, int32_t x, int32_t y) {
    entry[AE::X] = uint8_t(x);
    entry[AE::X + 1] = uint8_t(x >> 8);
    entry[AE::Y] = uint8_t(y);
    entry[AE::Y + 1] = uint8_t(y >> 8);
}
int32_t point_x(const uint8_t* e) { return int16_t(e[AE::X] | e[AE::X + 1] << 8); }
int32_t point_y(const uint8_t* e) { return int16_t(e[AE::Y] | e[AE::Y + 1] << 8); }

// Positions 0-10 take their kind from the depth of their pitch point, clamped to the table's
// range; from 11 on the bench table decides, where 9 accepts any kind.
int32_t wanted_kind(const int32_t* xs, int32_t p) {
    return p < 11 ? kTiefe[size_t(std::clamp(xs[p], 0, 350))] : Bank_Position[std::min(p - 11, 12)];
}

// One club's selection: the squad range, the scores and the weights.
struct Auswahl {
    uint16_t club;
    uint8_t manager;  // Kein_Manager for a computer club
    uint16_t first;
    // Number of slots taking part, counted from first; the two score arrays limit it to 24.
    int32_t n;
    // Score of the player now in each slot; it moves with him in swap. kTiefster rules him out.
    int16_t score[24];
    // Value reached by the player chosen for each position. It belongs to the position, so swap
    // leaves it alone, and improve uses it as the mark to beat.
    int16_t best[24];
    int32_t factor;
    const int32_t* xs;
    const int32_t* ys;
    int32_t out;  // output record, -1 none

    bool human() const { return manager != Kein_Manager; }
    uint16_t& slot(int32_t i) const { return Kader_Slots[first + i]; }
    uint16_t player(int32_t i) const { return uint16_t(slot(i) & 0x0FFF); }
    uint8_t* entry(int32_t i) const { return Aufstellung[manager][i]; }
    // Exchanges two slots together with their scores, so that score[i] keeps describing the player
    // in slot i. Marks must be set on the slot words before the call, since they are meant to
    // travel with the player.
    void swap(int32_t a, int32_t b) {
        Kader_Slots_Tauschen(manager, a, b, first + a, first + b);
        std::swap(score[a], score[b]);
    }
    void write_point(int32_t p, int32_t at) {
        if (out >= 0) {
            Aufstellung_Punkte[out][p][0] = xs[p];
            Aufstellung_Punkte[out][p][1] = ys[p];
        }
        if (human()) set_point(entry(at), xs[p], ys[p]);
    }
};

// Fills the positions one after another, each with the best remaining player for it. Chosen
// players are moved to the front, so the search for position p starts at slot p. From position 17
// on any kind will do and no mark is set, which simply sorts the reserves by descending score.
void select(Auswahl& a, int32_t zone) {
    const bool refine = Schwierigkeit > 5 && zone != 0;
    int32_t filled = 0;
    for (int32_t p = 0; p < a.n && p < 24; ++p) {
        const int32_t wanted = wanted_kind(a.xs, p);
        int32_t winner = -1;
        int16_t best = kTiefster;
        for (int32_t i = p; i < a.n; ++i) {
            if (a.score[i] <= kTiefster || (a.slot(i) & 0xC000) || a.player(i) == Kein_Spieler) continue;
            const uint16_t pl = a.player(i);
            const int32_t pos = position_of(pl);
            int32_t base = a.score[i];
            if (refine && p < 11 && pos != 0) {
                const uint32_t skills = Spieler_Skills[pl];
                // The position's point is turned into a grid cell, depth in 20 zones and width in
                // steps of 177 / 8, to be compared with the cell derived from the player's
                // position and two of his skill fields. A larger zone weight shrinks the width
                // difference: one step costs 400 / 2 = 200 at weight 1, but 400 / 100 = 4 at
                // weight 99.
                const int32_t dz = a.xs[p] * 19 / 350, wz = a.ys[p] * 8 / 177;
                const int32_t d1 = std::abs(wz - int32_t(skills >> 24 & 7)) * 400 / (zone + 1);
                const int32_t d2 =
                    std::abs(dz - ((pos - 1) * 7 + (pos == 2 ? 1 : 0) + int32_t(skills >> 21 & 7) * 500 / (zone + 1)));
                const int32_t d = int16_t(d1 + d2) >> 1;
                // The mean of both distances is taken off as a percentage: with d = 20 a score of
                // 150 becomes 120.
                base = (100 - d) * a.score[i] / 100;
            }
            int32_t penalty = 0;
            // Kind 0 against any other kind costs 25 factors, otherwise each kind of difference
            // costs one. With the computer's factor of 64 that is 1600 against 64 or 128, more
            // than any score, so a player of the wrong sort gets in only when no other is left.
            if (wanted != 9) penalty = (pos == 0) != (wanted == 0) ? a.factor * 25 : std::abs(wanted - pos) * a.factor;
            const int16_t value = int16_t(base - penalty);
            if (value > best) {
                best = value;
                winner = i;
            }
        }
        // Nobody eligible is left: the position keeps its slot unmarked and its best value stays
        // at kTiefster.
        if (winner < 0) continue;
        a.best[p] = best;
        if (wanted != 9) {
            if (a.out >= 0 && p < 11) {
                // The record is filled by a separate counter, so skipped positions leave no gaps
                // and the unused points at the end stay at the 0, 0 set beforehand.
                Aufstellung_Punkte[a.out][filled][0] = a.xs[p];
                Aufstellung_Punkte[a.out][filled][1] = a.ys[p];
                ++filled;
            }
            if (a.human() && p < 11) set_point(a.entry(winner), a.xs[p], a.ys[p]);
            if (p < 11) a.slot(winner) |= 0x8000;
            else if (p < 17) a.slot(winner) |= 0x4000;
        }
        if (winner != p) a.swap(p, winner);
    }
}

// Tries to better positions 1-10 with players from slot 11 onwards; position 0 and players of kind
// 0 are left out. Only a strictly higher value causes an exchange, so ties keep the present
// player. An eleven-only selection has no slots from 11 on, so nothing changes there.
void improve(Auswahl& a) {
    for (int32_t p = 1; p <= 10 && p < a.n; ++p) {
        const int32_t wanted = wanted_kind(a.xs, p);
        int16_t best = a.best[p];
        int32_t winner = -1;
        for (int32_t j = 11; j < a.n; ++j) {
            if (a.score[j] <= kTiefster || a.player(j) == Kein_Spieler) continue;
            const int32_t pos = position_of(a.player(j));
            if (pos == 0) continue;
            const int16_t value = int16_t(a.score[j] - std::abs(wanted - pos) * a.factor);
            if (value > best) {
                best = value;
                winner = j;
            }
        }
        if (winner < 0) continue;
        a.slot(winner) &= 0x1FFF;
        a.slot(p) &= 0x1FFF;
        a.slot(winner) |= 0x8000;
        // The displaced player moves to the winner's slot, and only slots 11-16 belong to the
        // bench; further back he stays unmarked.
        if (winner < 17) a.slot(p) |= 0x4000;
        a.swap(p, winner);
        a.write_point(p, p);
    }
}

// Brings the number of marked players who count as foreign down to the limit by exchanging them
// for unlisted home players. It works from the end of the list, so the highest slots go first and
// slot 0 last. Each attempt without a replacement raises r and thereby widens the position
// difference allowed: r = 1 demands the same kind, r = 2 allows a neighbouring one.
void foreigner_limit(Auswahl& a) {
    const uint16_t nation = Get_Verein_Nation(a.club);
    int32_t list[11];
    int32_t listed = 0;
    for (int32_t s = 0; s < 11 && s < a.n; ++s) {
        // Only a player who takes the field counts against the limit.
        if (a.player(s) == Kein_Spieler || !(a.slot(s) & 0x8000)) continue;
        const uint8_t pn = Get_Spieler_Nation(a.player(s));
        if (pn != nation && !Nation_Gleichgestellt(pn)) list[listed++] = s;
    }
    const int32_t limit = nation == 0 ? 3 : 2;
    int32_t r = 0;
    for (int attempt = 0; listed > limit && attempt < 200; ++attempt) {
        ++r;
        const int32_t s = list[listed - 1];
        // After 100 fruitless rounds the player just loses his marks and the eleven is one short.
        // As r is not reset, any further surplus players are dropped one per attempt, well within
        // the 200 attempts.
        if (r > 100) {
            a.slot(s) &= 0x1FFF;
            --listed;
            continue;
        }
        const int32_t f = position_of(a.player(s));
        for (int32_t j = 11; j < a.n; ++j) {
            if (a.score[j] <= kTiefster || a.player(j) == Kein_Spieler) continue;
            // Only the club's own nation qualifies here, not one of equal status. This also keeps
            // a foreigner who was just moved out from coming back in.
            if (Get_Spieler_Nation(a.player(j)) != nation) continue;
            const int32_t q = position_of(a.player(j));
            // A player of kind 0 may replace one of another kind only from r = 8 on, when seven
            // wider and wider searches have failed. The first match in slot order is taken, not
            // the highest score.
            if (std::abs(q - f) >= r || (q == 0 && f != 0 && r < 8)) continue;
            a.slot(s) &= 0x1FFF;
            a.slot(j) &= 0x1FFF;
            a.slot(j) |= 0x8000;
            if (j < 17) a.slot(s) |= 0x4000;
            a.swap(s, j);
            if (a.human()) {
                // The pitch point stays with the position's slot.
                uint8_t* es = a.entry(s);
                uint8_t* ej = a.entry(j);
                const int32_t x = point_x(es), y = point_y(es);
                set_point(es, point_x(ej), point_y(ej));
                set_point(ej, x, y);
            }
            --listed;
            r = 0;
            break;
        }
    }
    if (listed > limit) Program_Error(105);
}

}  // namespace

const uint8_t* const Position_Nach_Tiefe = kTiefe.data();

uint8_t Program_Error_Flag = 0;

// Ends early in four cases: while locked, for clubs without a league squad, which only get the
// first template's points, for an invalid manager number, and for a manual line-up that still fits
// the pitch. Otherwise the old marks are cleared and the squad is chosen anew.
void Auto_Aufstellung(uint16_t club, int32_t mode) {
    // A program-error notice shown before this line-up is acknowledged by it.
    if (Program_Error_Flag) Program_Error_Flag = 0;
    if (Aufstellung_Sperre) return;
    const bool improvement = (mode & 0x80) != 0;
    const int32_t v = mode & 0x7F;
    // Modes below 100 and 101 merely rearrange the first eleven slots among themselves; the others
    // draw on the whole squad. Mode 228, for instance, is 100 plus bit 7: full selection with the
    // improvement pass.
    const bool eleven_only = v < 100 || v == 101;
    const int mm = Hallenturnier_Aktiv ? 1 : 0;
    // Only twelve output records exist; another number writes none.
    const int32_t out = v < 12 ? v : -1;
    if (club >= Anzahl_Ligavereine && club != Kein_Verein) {
        if (out >= 0)
            for (int p = 0; p < 11; ++p) {
                Aufstellung_Punkte[out][p][0] = Aufstellung_Vorlage[0][mm][0][p];
                Aufstellung_Punkte[out][p][1] = Aufstellung_Vorlage[0][mm][0][11 + p];
            }
        return;
    }
    uint8_t manager = Kein_Manager;
    const bool human = Ist_Manager_Verein(club, &manager);
    if (human && manager > 4) {
        Program_Error(103);
        return;
    }
    int32_t formation;
    int tables = 0;
    if (!human) {
        // Bit 4 of the tactics word decides which of two stored formations applies, the one in
        // bits 10-11 or the one in bits 8-9.
        formation = Team_Taktik[club] >> ((Team_Taktik[club] & 0x10) ? 10 : 8) & 3;
    } else {
        tables = manager < 4 ? manager : 0;
        // An option value of 0 gives -1, which stands for a manual line-up; manager 4 has it in
        // every case and uses the tables of manager 0.
        formation = manager < 4 ? Manager_Optionen[manager][0] - 1 : -1;
    }
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    if (human && formation < 0) {
        // Bit 9 remembers whether the manual line-up was made for indoor or outdoor play. If that
        // has changed, its points do not suit the pitch, so the new state is noted and formation 0
        // is selected automatically. The assignment keeps only bits 0-8 of the word besides the
        // new one.
        if ((Team_Wappen[club] >> 9 & 1) != mm) {
            Team_Wappen[club] = uint16_t((Team_Wappen[club] & 0x01FF) | mm << 9);
            formation = 0;
        } else {
            if (out >= 0)
                for (int p = 0; p < 11; ++p) {
                    Aufstellung_Punkte[out][p][0] = point_x(Aufstellung[manager][p]);
                    Aufstellung_Punkte[out][p][1] = point_y(Aufstellung[manager][p]);
                }
            // A manual line-up is repaired only in full-squad modes; eleven-only calls just report
            // its points.
            if (v == 100 || v > 101) Aufstellung_Bereinigen(manager, first, Kader_Anzahl(club, 2));
            return;
        }
    }
    formation = std::clamp(formation, 0, 7);
    Team_Taktik[club] &= uint16_t(~1u);
    Auswahl a{};
    a.club = club;
    a.manager = human ? manager : Kein_Manager;
    a.first = first;
    a.xs = Aufstellung_Vorlage[tables][mm][formation];
    a.ys = a.xs + 11;
    a.out = v < 100 ? out : -1;
    a.factor = 64;
    int32_t zone = 0, condition = 0;
    if (human) {
        a.factor = Manager_Daten[manager][kSpielerart] + 16;
        zone = Manager_Daten[manager][kSpielerstaerken];
        condition = Manager_Daten[manager][kSpielerzustand];
        for (auto& e : Aufstellung[manager]) e[AE::Partner] = 255;
    }
    std::fill(std::begin(a.score), std::end(a.score), kTiefster);
    std::fill(std::begin(a.best), std::end(a.best), kTiefster);
    if (a.out >= 0)
        for (auto& point : Aufstellung_Punkte[a.out]) point[0] = point[1] = 0;
    const int32_t slots = eleven_only ? std::min<int32_t>(11, count) : count;
    int32_t scanned = 0;
    for (; scanned < slots; ++scanned) {
        uint16_t& word = a.slot(scanned);
        const uint16_t pl = uint16_t(word & 0x0FFF);
        // The squad is taken to be contiguous, so the first empty slot ends the scan.
        if (pl == Kein_Spieler || pl >= Anzahl_Spieler) break;
        // Old marks are cleared before the availability test, so an unavailable player loses his
        // too; select also passes over any slot still marked.
        word &= 0x3FFF;
        if (out_of_play(pl)) continue;
        const uint32_t s = Spieler_Skills[pl];
        int32_t score = skill_a(s) + skill_b(s) + skill_c(s) / 3;
        if (human && condition) {
            int32_t d = Aufstellung[manager][scanned][AE::Belastung] - 25;
            // Load above 70 counts at a steeper rate, while load below 25 raises the score. At a
            // load of 80, d goes from 55 to 85, and a weight of 50 percent takes 42 points off; at
            // a load of 5 the same weight adds 10.
            if (d > 45) d = 2 * d - 25;
            score -= d * condition / 100;
        }
        a.score[scanned] = int16_t(score);
    }
    a.n = eleven_only ? std::min<int32_t>(11, count) : scanned;
    select(a, zone);
    if (improvement) improve(a);
    if (Auslaenderregel) foreigner_limit(a);
    // An equal number on the first two players triggers a renumbering of the whole squad by slot
    // index. The number occupies the low five bits; the rest of the field is kept.
    if (!eleven_only && count >= 2) {
        const uint16_t p0 = a.player(0), p1 = a.player(1);
        if (p0 != Kein_Spieler && p1 != Kein_Spieler && p0 < Anzahl_Spieler && p1 < Anzahl_Spieler &&
            Spieler_Nummer[p0] == Spieler_Nummer[p1])
            for (int32_t k = 0; k < count; ++k) {
                const uint16_t pl = a.player(k);
                if (pl < Anzahl_Spieler) Spieler_Nummer[pl] = uint16_t((Spieler_Nummer[pl] & ~31u) | uint32_t(k));
            }
    }
    if (!human) return;
    // Indoors, positions less than 44 apart in width and 36 in depth become partners. Each takes
    // the first free one after it, and both entries name each other; 255 means none.
    if (Hallenturnier_Aktiv)
        for (int32_t p = 0; p < 10; ++p) {
            uint8_t* ep = a.entry(p);
            if (ep[AE::Partner] != 255) continue;
            for (int32_t q = p + 1; q <= 10; ++q) {
                uint8_t* eq = a.entry(q);
                if (eq[AE::Partner] != 255) continue;
                if (std::abs(point_y(ep) - point_y(eq)) < 44 && std::abs(point_x(ep) - point_x(eq)) < 36) {
                    ep[AE::Partner] = uint8_t(q);
                    eq[AE::Partner] = uint8_t(p);
                    break;
                }
            }
        }
    for (int32_t p = 0; p < 11 && p < a.n; ++p) {
        // A player whose mark was removed by the foreigner limit gets no role.
        if (!(a.slot(p) & 0x8000)) continue;
        for (int k = 0; k < 4; ++k)
            a.entry(p)[AE::Ordnung + k] = Aufstellung_Rollen[tables][mm * 352 + formation * 44 + k * 11 + p];
    }
}

// Sums the chosen skills over the players the mask lets through, adjusts by skill C and club
// bonus, then averages. When A or B is asked for, C and the bonus act only as percentages; without
// both, the sum of C, or else of the bonus, is the result itself.
void Mannschaftsstaerke(uint16_t club, uint16_t mask, uint16_t* strength, uint8_t* count) {
    if (club >= Anzahl_Vereine && club != Kein_Verein) {
        static const uint16_t weights[4] = {20, 15, 45, 20};
        if (strength) *strength = uint16_t(Mannschaftsteil_Staerke(club, weights));
        if (count) *count = 0;
        return;
    }
    Staerke_Maximum = 0;
    uint16_t first;
    uint8_t slots;
    Get_Kader_Bereich(club, &first, &slots);
    int32_t sum_a = 0, sum_b = 0, sum_c = 0, sum_d = 0, n = 0;
    for (int32_t i = 0; i < slots; ++i) {
        const uint16_t word = Kader_Slots[first + i];
        const uint16_t pl = uint16_t(word & 0x0FFF);
        if (word == Kein_Spieler || pl >= Anzahl_Spieler) continue;
        if ((mask & 0x100) && !(word & 0x8000)) continue;
        if ((mask & 0x400) && out_of_play(pl)) continue;
        if (!(mask & (0x10 << position_of(pl)))) continue;
        const uint32_t s = Spieler_Skills[pl];
        int32_t value = 0;
        if (mask & 1) sum_a += skill_a(s), value += skill_a(s);
        if (mask & 2) sum_b += skill_b(s), value += skill_b(s);
        if (mask & 4) sum_c += skill_c(s);
        // Added once per counted player, so that dividing by the number of players gives twice the
        // club's bonus again.
        if (mask & 8) sum_d += 2 * (Team_Bonus[club] & 63);
        Staerke_Maximum = std::max(Staerke_Maximum, value / 2);
        ++n;
    }
    if (count) *count = uint8_t(n ? n : 1);
    // For the marked eleven over all positions the divisor is fixed at 11, so gaps weaken the
    // team: ten players with 66 each give 660 / 11 = 60. Other masks divide by the players
    // counted.
    const int32_t divisor = (mask & 0x1F0) == 0x1F0 ? 11 : n;
    int32_t r;
    if (mask & 3) {
        const int32_t bits = ((mask & 1) ? 1 : 0) + ((mask & 2) ? 1 : 0);
        r = (((mask & 1) ? sum_a : 0) + ((mask & 2) ? sum_b : 0)) / bits;
        // An average of 50 is neutral and every full 8 points change the result by one percent: 74
        // gives 103 percent, 34 gives 98.
        if (sum_c && divisor) r = r * (100 + (sum_c / divisor - 50) / 8) / 100;
        if (sum_d && divisor) r = r * (100 + (sum_d / divisor - 50) / 8) / 100;
    } else {
        r = (mask & 4) ? sum_c : sum_d;
    }
    if (!(mask & 0x200) && divisor) r = std::clamp(r / divisor, 0, 99);
    // The strength is at least 1, even for an empty squad.
    if (r == 0) r = 1;
    if (strength) *strength = uint16_t(r);
}

// Reads the place from the club's history, which packs three matchdays of five bits each into a
// 16-bit word. After matchday 5, word 4 / 3 = 1 is shifted right by 5 * (4 % 3) = 5. Without a
// history, or beyond its 13 words (39 matchdays), the result is 0, the same as for first place.
int32_t Get_Tabellenplatz(uint16_t team) {
    if (team >= Anzahl_Ligavereine) return 2;
    const int32_t m = Liga_Spieltag[Get_Liga(team)];
    if (m == 0) return -1;
    if (!Tabellenverlauf || (m - 1) / 3 >= 13) return 0;
    const uint8_t* w = Tabellenverlauf + Tabellenverlauf_Groesse * team + 2 * ((m - 1) / 3);
    return ((w[0] | w[1] << 8) >> (5 * ((m - 1) % 3))) & 31;
}

// Gives the player the first free number from his position's start upwards, or failing that the
// highest free one below it. With start 6 and numbers 6 and 7 taken he gets 8; with 6-30 all taken
// he gets 5 if that is free. If he is already in the scanned slots, his present number counts as
// taken too.
void Rueckennummer_Vergeben(uint16_t player, int32_t first_slot) {
    player &= 0x0FFF;
    if (player >= Anzahl_Spieler || first_slot < 0) return;
    bool taken[31] = {};
    for (int32_t s = first_slot; s < first_slot + 24 && s < Slot_Tabelle_Groesse; ++s) {
        const uint16_t pl = uint16_t(Kader_Slots[s] & 0x0FFF);
        if (pl == Kein_Spieler || pl >= Anzahl_Spieler) break;
        const int k = Spieler_Nummer[pl] & 31;
        // The value 31 lies outside the numbers given out and blocks nothing.
        if (k < 31) taken[k] = true;
    }
    int32_t number = -1;
    for (int32_t k = kNummer_Start[position_of(player)]; k <= 30 && number < 0; ++k)
        if (!taken[k]) number = k;
    for (int32_t k = 30; k >= 0 && number < 0; --k)
        if (!taken[k]) number = k;
    if (number < 0) number = 30;
    Spieler_Nummer[player] = uint16_t((Spieler_Nummer[player] & ~31u) | uint32_t(number));
}
