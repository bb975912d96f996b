// Off-ball movement in a scene step: attackers look for space, support runs and loose balls;
// defenders press, cover the line to goal, mark or keep their zone; keepers guard their goals.
// Every mover finds its own cell cleared by the caller and places itself again.
#include <algorithm>
#include <cstdlib>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/kommentar.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match/szene.h"
#include "platform/system/common.h"

// Both movers only read these counts to weigh their options, so they must be current before a
// mover runs.
Umfeld_Zahlen Umfeld{};
// Ziel_X and Ziel_Y serve two purposes: Freies_Feld_Suchen returns its cell here, and move_to then
// overwrites it with the clamped final target. A caller must read the search result before moving.
uint8_t Ziel_X[22], Ziel_Y[22];

namespace {

// Columns left to the end line the side attacks: side 0 plays toward x = 42, side 1 toward x = 0.
// At x = 30 this gives 12 for side 0 and 30 for side 1.
int32_t distance(int32_t side, int32_t x) { return 42 - std::abs(side * 42 - x); }
int32_t ball_gap(int32_t slot) {
    return std::max(std::abs(Szenen_Slot[slot].x - Szene.Ball_X), std::abs(Szenen_Slot[slot].y - Szene.Ball_Y));
}
bool in_zone(int32_t slot, int32_t x, int32_t y, int32_t widen) {
    const Szenen_Zone& z = Zone[slot];
    return x >= z.min_x - widen && x <= z.max_x + widen && y >= z.min_y - widen && y <= z.max_y + widen;
}
// Reads the low byte first; callers mask the word with 0x0FFF to get a player number. The clamps
// keep both indices inside the table.
uint16_t marking_word(int32_t manager, int32_t index) {
    const uint8_t* e = Aufstellung[std::clamp(manager, 0, 4)][std::clamp(index, 0, 23)];
    return uint16_t(e[AM::Deckung] | e[AM::Deckung + 1] << 8);
}
int32_t lineup_index(int32_t slot) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(Szenen_Vereine[slot >= 11], &first, &count);
    return int32_t(Szenen_Slot[slot].kader_slot) - first;
}

// Moves a player along his line toward (x, y) by speed cells; false when the cell is taken or
// lies outside his zone while he is not chasing the ball (then he goes back to his zone).
void move_to(int32_t slot, int32_t side, int32_t x, int32_t y, int32_t speed, int32_t K, int32_t widen) {
    Ziel_X[slot] = uint8_t(std::clamp(x, 0, 42));
    Ziel_Y[slot] = uint8_t(std::clamp(y, 0, 24));
    uint8_t lx[51], ly[51];
    const Szenen_Slot_Daten& s = Szenen_Slot[slot];
    const int32_t len = Linie_Berechnen(lx, ly, s.x, s.y, Ziel_X[slot], Ziel_Y[slot]);
    const int32_t at = std::min(len - 1, speed);
    // K is the urgency of the move: from 100 up the zone no longer binds. The zone test comes
    // first, so a rejected cell is never occupied before the fallback places the player.
    if ((K < 100 && !in_zone(slot, lx[at], ly[at], widen)) || !Feld_Setzen(slot, lx[at], ly[at], side))
        Zurueck_In_Zone(slot, speed, side);
}

}  // namespace

// Scores the 5 x 5 cells around the player and leaves the best in Ziel_X and Ziel_Y. Flag 8 bars
// offside cells, 0x10 favours the way to goal, 2 favours the wings, and 0x20 ignores opponents and
// favours the attack line.
void Freies_Feld_Suchen(int32_t slot, int32_t side, int32_t flags, int32_t extra) {
    const int32_t x0 = Szenen_Slot[slot].x, y0 = Szenen_Slot[slot].y;
    int32_t lo = x0 - 2, hi = x0 + 2;
    if ((flags & 0x10) && !(flags & 8)) {
        if (side == 0) lo = x0;
        else hi = x0;
    }
    uint8_t gx[51], gy[51];
    int32_t glen = 0;
    if (flags & 0x10) glen = Linie_Berechnen(gx, gy, x0, y0, Szene.Tor_X, Szene.Torreihe);
    int32_t best = -100, bx = x0, by = y0;
    for (int32_t x = lo; x <= hi; ++x) {
        for (int32_t y = y0 - 2; y <= y0 + 2; ++y) {
            if (x < 0 || x > 42 || y < 0 || y > 24 || Feldbelegung[side][x][y]) continue;
            // With Angreifer 0, cell (30, 12) seen from row 12 scores 60 + 1 + 2 = 63. Columns
            // count from the attackers' own end, so the same term draws defenders back toward
            // their goal.
            int32_t score = 2 * std::abs(Szene.Angreifer * 42 - x) + (y >= 5 && y <= 19) + 2 * (y == y0);
            if (flags) {
                if ((flags & 8) && Abseits_Pruefen(x, y)) continue;
                if (!(flags & 0x20)) {
                    if (Feldbelegung[1 - side][x][y]) continue;
                    score += 10 - 3 * Spieler_Im_Umkreis(x, y, 1 - side, 2, 0);
                }
                score += 20 - 4 * Spieler_Im_Umkreis(x, y, side, 3, 0);
                if ((flags & 0x10) && x != x0 && extra < 4) {
                    if (Feld_Auf_Linie(gx, gy, glen, x, y)) score += 10;
                    if (Strafraum_Zaehlen(side, x, y)) score += 15;
                }
                if (flags & 2) score += std::abs(12 - y) * (Taktik_Werte[side][1] + 4);
                if ((flags & 0x20) && Feld_Auf_Linie(Angriffslinie_X, Angriffslinie_Y, Szene.Linienlaenge, x, y))
                    score += 20;
            }
            // Ties keep the cell scanned first, the lowest x and then the lowest y. If no cell
            // qualifies, the player's own position remains the target.
            if (score > best) best = score, bx = x, by = y;
        }
    }
    Ziel_X[slot] = uint8_t(bx);
    Ziel_Y[slot] = uint8_t(by);
}

// Several aims compete through K: a later one replaces the target only if its weight L is higher.
// The final K also tells move_to whether the zone applies.
void Angreifer_Bewegen(int32_t slot, int32_t s) {
    Szenen_Slot_Daten& me = Szenen_Slot[slot];
    const int32_t x = me.x, y = me.y;
    // Even a player who stays put must be placed again, because his cell was cleared beforehand.
    if (Benommen[slot]) {
        Feld_Setzen(slot, x, y, s);
        return;
    }
    const int32_t bx = Szene.Ball_X, by = Szene.Ball_Y;
    if (slot == 11 * s) {
        int32_t dx = 40 * s + 1, dy = 12;
        if (std::abs(bx - x) <= 3 && std::abs(by - y) <= 3) dx = bx, dy = by;
        move_to(slot, s, dx, dy, 2, -100, 0);
        return;
    }
    const int32_t d = distance(s, x), b = ball_gap(slot);
    const int32_t speed = Tempo(slot);
    int32_t K;
    if (!Feldbelegung[s][bx][by] && (b < 3 || (b < 15 && Umfeld.A2 == 0))) K = 100;
    else K = 9 - 9 * Umfeld.A4;
    int32_t dx = bx, dy = by;
    if (Abseits_Pruefen(x, y)) {
        dx = 20, dy = y, K = 200;
    } else {
        // With d = 12 and one player counted in box, L is 12 - 10 + 50 = 52, well above the usual
        // K of 9 or less, so he looks for space. A fuller box lowers the appeal.
        int32_t L = d < 6 ? 0 : d - 10 * Umfeld.box + 50;
        if (K < L) {
            if (d > 8 || Umfeld.box > 2) {
                Freies_Feld_Suchen(slot, s, 0x19, Umfeld.box);
                dx = Ziel_X[slot], dy = Ziel_Y[slot];
                // The search found nothing better than his own cell, so he goes for the ball, and
                // L = 100 frees him from his zone.
                if (dx == x && dy == y) dx = bx, dy = by, L = 100;
            } else {
                dx = Szene.Tor_X, dy = Szene.Torreihe;
            }
            K = L;
        }
        if (K < 100) {
            int32_t wide = 0;
            for (int32_t i = 11 * s; i < 11 * s + 11; ++i)
                if (Szenen_Slot_Belegt(i) && Szenen_Slot[i].x > 8 && Szenen_Slot[i].y < 16) ++wide;
            // With A4 = 2, a tactic value of 0 and five players counted, L is 8 + 20 = 28.
            L = 4 * Umfeld.A4 + (Taktik_Werte[s][1] + 4) * wide;
            if (Szene.Linienlaenge > 8 && K < L) {
                Freies_Feld_Suchen(slot, s, 0x0A, Umfeld.box);
                dx = Ziel_X[slot], dy = Ziel_Y[slot];
                K = L;
            }
        }
    }
    move_to(slot, s, dx, dy, speed, K, 0);
    // me refers to the slot, so it shows the position after the move, while d still holds the
    // distance before it. The random draw comes first and is made whatever the other tests give.
    if (Random_Lcg(0, 3) == 0 && d <= 14 && Spieler_Im_Umkreis(me.x, me.y, 1 - s, 3, 0) == 0 &&
        std::abs(me.x - bx) > 2 && std::abs(me.y - by) > 2)
        Kommentar_Situation(slot, s, 17);
}

void Verteidiger_Bewegen(int32_t slot, int32_t s) {
    Szenen_Slot_Daten& me = Szenen_Slot[slot];
    const int32_t x = me.x, y = me.y;
    // Szene.Gegner holds a slot number plus one, hence the offset.
    if (Benommen[slot] || slot + 1 == Szene.Gegner) {
        Feld_Setzen(slot, x, y, s);
        return;
    }
    const int32_t bx = Szene.Ball_X, by = Szene.Ball_Y, b = ball_gap(slot);
    const int32_t L = Szene.Linienlaenge;
    if (slot == 11 * s) {
        int32_t dx = Angriffslinie_X[std::max(L - 1, 0)], dy = Angriffslinie_Y[std::max(L - 1, 0)];
        // The keeper leaves the end of the attack line for a ball within two cells, or for one
        // inside a random limit when no teammate is near it and fewer than two cover the line.
        if (b < 3 || (b < Random_Range(10, 13) && Spieler_Im_Umkreis(bx, by, s, 3, 1) == 0 &&
                      Linie_Belegt_Zaehlen(Angriffslinie_X, Angriffslinie_Y, L, s, 0) < 2))
            dx = bx, dy = by;
        move_to(slot, s, dx, dy, 2, 100, 0);
        const bool in_goal = (me.x <= 1 || me.x >= 41) && me.y >= 10 && me.y <= 14;
        // Must follow the move, since it depends on where the keeper ended up.
        Torwart = in_goal ? me.spieler : Kein_Spieler;
        return;
    }
    const int32_t e = std::abs(s * 42 - x), p = Taktik_Werte[s][6] ? 1 : 0;
    const int32_t speed = p && e > 17 ? 2 : Tempo(slot);
    int32_t K, dx = bx, dy = by, widen = 0;
    // Without cover he goes straight for the ball with K = 200. That needs a ball cell free of
    // teammates and a ball that is close, or up to eight cells away while D3 is 0.
    const bool cover = (!p && e > 17) || Feldbelegung[s][bx][by] ||
                       (b > 2 && (Umfeld.D2 > 0 || b > 3) && (b > 8 || Umfeld.D3 > 0));
    if (cover) {
        K = 18 - Umfeld.D3 * (9 - 6 * p);
        // With p = 0, D3 = 1 and b = 5, K is 9 + 6 - 10 = 5; with p = 1 it is 15 + 6 - 5 = 16.
        K += 6 - (2 - p) * b;
        const int32_t O = e < std::min(9, L) ? -100 : e + 20;
        if (K < O) {
            Freies_Feld_Suchen(slot, s, 0x20, 1);
            if (Feld_Auf_Linie(Angriffslinie_X, Angriffslinie_Y, L, Ziel_X[slot], Ziel_Y[slot]))
                dx = Ziel_X[slot], dy = Ziel_Y[slot];
            else
                dx = Szene.Tor_X, dy = Szene.Torreihe;
            K = O;
        }
        int32_t score = K;
        // K is the bar an opponent must beat; the result is a slot plus one, with 0 for nobody.
        if (const int32_t who = Deckung_Suchen(x, y, 1 - s, K, p, &score)) {
            dx = Szenen_Slot[who - 1].x, dy = Szenen_Slot[who - 1].y;
            K = score;
        }
    } else {
        K = 200;
    }
    int32_t mx, my;
    // Man marking replaces the target but not K, so below 100 the zone still binds, widened by
    // five cells. A direct challenge at 200 takes precedence.
    if (K < 200 && Manndeckung_Ziel(slot, &mx, &my)) dx = mx, dy = my, widen = 5;
    // With the offside trap on, nobody aims deeper than the ball: for side 0, a target at x = 12
    // with the ball at 20 becomes 20.
    if (Szene.Abseitsfalle && std::abs(s * 42 - dx) < std::abs(s * 42 - bx)) dx = bx;
    move_to(slot, s, dx, dy, speed, K, widen);
}

int32_t Deckung_Suchen(int32_t x0, int32_t y0, int32_t a, int32_t best, int32_t p, int32_t* score) {
    int32_t found = 0;
    for (int32_t x = x0 - 4; x <= x0 + 4; ++x) {
        for (int32_t y = y0 - 4; y <= y0 + 4; ++y) {
            if (x < 0 || x > 42 || y < 0 || y > 24) continue;
            const uint8_t who = Feldbelegung[a][x][y];
            if (!who || Feldbelegung[1 - a][x][y]) continue;
            int32_t o = std::abs(a * 42 - x);
            if (o > 25) o += 10;
            // o grows as the opponent nears the defended goal. With p = 0, a man 30 columns out
            // and 3 cells away has o = 40 and scores 120 - 6 = 114. With p = 1 the score jumps by
            // 80 once o reaches 39.
            int32_t f = p ? (o < 39 ? o + 40 : o + 120) : o * 2 + 40;
            f -= 2 * std::max(std::abs(x - x0), std::abs(y - y0));
            if (x == Szene.Ball_X && y == Szene.Ball_Y) f += 32;
            if (f > best) best = f, found = who;
        }
    }
    if (found && score) *score = best;
    return found;
}

// A human manager's own marking orders decide alone. Only without one are the human opponent's
// orders read in reverse, so the player he set to mark this one is sought out in return.
int32_t Manndeckung_Ziel(int32_t slot, int32_t* out_x, int32_t* out_y) {
    const int32_t side = slot >= 11, other = 1 - side;
    uint8_t own_manager = Kein_Manager, other_manager = Kein_Manager;
    const bool own_human = Ist_Manager_Verein(Szenen_Vereine[side], &own_manager) && own_manager <= 4;
    const bool other_human = Ist_Manager_Verein(Szenen_Vereine[other], &other_manager) && other_manager <= 4;
    int32_t target = -1;
    if (own_human) {
        const uint16_t marked = marking_word(own_manager, lineup_index(slot)) & 0x0FFF;
        if (marked == Kein_Spieler) return 0;
        for (int32_t j = 11 * other; j < 11 * other + 11; ++j)
            if (Szenen_Slot_Belegt(j) && Szenen_Slot[j].spieler == marked) target = j;
    } else if (other_human) {
        for (int32_t j = 11 * other; j < 11 * other + 11; ++j)
            if (Szenen_Slot_Belegt(j) && (marking_word(other_manager, lineup_index(j)) & 0x0FFF) == Szenen_Slot[slot].spieler)
                target = j;
    }
    if (target < 0) return 0;
    *out_x = Szenen_Slot[target].x;
    *out_y = Szenen_Slot[target].y;
    return 1;
}

void Zurueck_In_Zone(int32_t slot, int32_t speed, int32_t s) {
    const Szenen_Zone& z = Zone[slot];
    uint8_t lx[51], ly[51];
    const Szenen_Slot_Daten& me = Szenen_Slot[slot];
    const int32_t len = Linie_Berechnen(lx, ly, me.x, me.y, std::clamp((z.min_x + z.max_x) / 2, 0, 42),
                                        std::clamp((z.min_y + z.max_y) / 2, 0, 24));
    int32_t x = lx[std::min(len - 1, speed)], y = ly[std::min(len - 1, speed)];
    // Each failed try wanders at most one cell per axis from the last cell tried, without checking
    // the zone again, so on a crowded pitch he may end up outside it. The cap keeps the loop
    // finite.
    for (int32_t tries = 0; !Feld_Setzen(slot, x, y, s) && tries < 10000; ++tries) {
        x = std::clamp(x + Random_Lcg(0, 2) - 1, 0, 42);
        y = std::clamp(y + Random_Lcg(0, 2) - 1, 0, 24);
    }
}
