// The match engine: grid primitives, the player's action value, the scene set-up, the steps of
// the ball carrier, fouls, kit colours and the scene recording.
#include "match/szene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/entscheidungen.h"
#include "match/kommentar.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"
#include "platform/text/font.h"

// Holds the state of a chance played out on the grid and supplies the primitives its steps are
// built from. Feld_Setzen writes positions into Feldbelegung and Szenen_Slot, and the line,
// radius, box and offside queries read them back. Spieler_Aktionswert and Schnelligkeit turn a
// player's packed skill words into numbers, and Foul_Pruefen draws on the skills, queues step
// events and sets the flags that end or restart play. The recording is opened with
// Szenenpuffer_Anlegen, gets one frame per Szenenpuffer_Bild and is closed by Szenenpuffer_Ende
// with the code last set through Szenenpuffer_Code.
Szenen_Zustand Szene{};
Szenen_Slot_Daten Szenen_Slot[23];
Szenen_Zone Zone[22];
uint8_t Benommen[22];
uint8_t Feldbelegung[2][44][26];
uint8_t Taktik_Werte[2][7];
uint8_t Angriffslinie_X[51], Angriffslinie_Y[51];
uint8_t Ereignis_Slot[5], Ereignis_Art[5];
uint16_t Szenen_Vereine[2];
uint16_t Letzter_Halter[2] = {Niemand, Niemand};
int32_t Szene_Leerlauf = 0;
uint8_t Szene_Ergebnis_Code = 0;
uint8_t Szene_Tor = 0;
uint8_t Szene_Stopp = 0;
uint8_t Karten_Stopp = 0;
uint16_t Pass_Empfaenger = Niemand;
int32_t Ziel_Distanz = 0;
uint8_t Trikot_Anzeige[2][2];
uint8_t Stadion_Farbblock[164];
uint8_t* Szenenpuffer = nullptr;
int32_t Szenenpuffer_Pos = 0;
uint16_t Linie_Gefunden[2] = {Niemand, Niemand};
uint16_t Foul_Ohne_Pfiff[4];

namespace {

uint8_t szenenpuffer_erstes_bild = 0;
uint8_t trikot_umschalter = 0;
uint8_t trikot_erster[2];

// The same seven-bit fields that Spieler_Aktionswert unpacks as a and b.
int32_t skill_a(uint16_t p) { return int32_t(Spieler_Skills[p] >> 14 & 0x7F); }
int32_t skill_b(uint16_t p) { return int32_t(Spieler_Skills[p] >> 7 & 0x7F); }
int32_t side_of(int32_t slot) { return slot >= 11 ? 1 : 0; }
// Distance from the goal line the side attacks, in columns.
int32_t distance(int32_t side, int32_t x) { return 42 - std::abs(side * 42 - x); }
// The unsigned cast and the modulo bring a referee number of either sign into the table; the low
// two bits give 0 to 3.
uint8_t strictness() { return Schiedsrichter_Werte[uint32_t(Szene.Schiedsrichter) % Anzahl_Schiedsrichter] & 3; }
// Out-of-range numbers are clamped to the nearest entry, so a wrong index reads or writes another
// player's entry instead of failing.
uint8_t* lineup_entry(int32_t manager, int32_t index) {
    return Aufstellung[std::clamp(manager, 0, 4)][std::clamp(index, 0, 23)];
}
bool human(uint16_t club, uint8_t* manager) { return Ist_Manager_Verein(club, manager) && *manager <= 4; }
// Five events fit into one step; further ones are dropped silently.
void queue(int32_t slot, int32_t kind) {
    if (Szene.Ereignisse >= 5) return;
    Ereignis_Slot[Szene.Ereignisse] = uint8_t(slot);
    Ereignis_Art[Szene.Ereignisse] = uint8_t(kind);
    ++Szene.Ereignisse;
}

}  // namespace

// Tests the display column because cell column 0 is a valid place: anzeige_x is x + 1, so 0 is
// free to mean off the pitch.
bool Szenen_Slot_Belegt(int32_t slot) { return slot >= 0 && slot < 23 && Szenen_Slot[slot].anzeige_x != 0; }

void Szene_Zuruecksetzen() {
    Szenenpuffer_Freigeben();
    Szene = Szenen_Zustand{};
    std::memset(Feldbelegung, 0, sizeof Feldbelegung);
    // Zeroing alone would make each slot name player 0, so the player is set to Niemand
    // afterwards.
    for (Szenen_Slot_Daten& s : Szenen_Slot) s = Szenen_Slot_Daten{}, s.spieler = Niemand;
    std::memset(Benommen, 0, sizeof Benommen);
    Letzter_Halter[0] = Letzter_Halter[1] = Niemand;
    Szene_Leerlauf = 0;
    Szene_Stopp = Karten_Stopp = Szene_Tor = 0;
    trikot_umschalter = 0;
    std::memset(Kommentar_Ereignis, 0, sizeof Kommentar_Ereignis);
    Kommentar_Ereignis[0] = 127;
    std::memset(Kommentar_Lage, 0, sizeof Kommentar_Lage);
    for (int16_t& m : Kommentar_Merker) m = -1;
    Kommentar_Farbe = 1;
}

// Grid primitives.

int32_t Feld_Setzen(int32_t slot, int32_t x, int32_t y, int32_t side) {
    if (x < 0 || x > 42 || y < 0 || y > 24 || slot < 0 || slot > 22) return 0;
    if (side == 2) {
        Szene.Ball_X_Vorher = Szene.Ball_X;
        Szene.Ball_Y_Vorher = Szene.Ball_Y;
        Szene.Ball_X = uint8_t(x);
        Szene.Ball_Y = uint8_t(y);
    } else {
        // Each side has its own layer, so two opponents may share a cell but two team-mates may
        // not.
        if (Feldbelegung[side][x][y]) return 0;
        Feldbelegung[side][x][y] = uint8_t(slot + 1);
    }
    Szenen_Slot_Daten& s = Szenen_Slot[slot];
    s.x = uint8_t(x);
    s.y = uint8_t(y);
    s.anzeige_x = uint16_t(x + 1);
    s.anzeige_y = uint8_t(y);
    return 1;
}

// Walks from start to end, adding each axis's percentage of the longer axis to an accumulator and
// stepping when it is high enough. From (0,0) to (4,2) the shares are 100 and 50, giving (0,0),
// (1,1), (2,1), (3,2), (4,2) and a count of 5. Equal start and end give one cell.
int32_t Linie_Berechnen(uint8_t* xs, uint8_t* ys, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool attack) {
    if (attack) {
        // The given end row is replaced by the goal row nearest the start: row 5 aims at 11, row
        // 12 at 12, row 20 at 13.
        y1 = y0 < 8 ? 11 : y0 > 16 ? 13 : 12;
        Szene.Torreihe = uint8_t(y1);
    }
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), n = std::max(dx, dy);
    const int32_t hx = n ? dx * 100 / n : 0, hy = n ? dy * 100 / n : 0;
    const int32_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    int32_t x = x0, y = y0, ax = 0, ay = 0, count = 0;
    // Rounded-down shares can leave the shorter axis behind, so the walk may go on after the
    // longer one has arrived. The limit of 50 plus the end cell matches the 51 entries of the line
    // arrays.
    while (!(x == x1 && y == y1) && count < 50) {
        xs[count] = uint8_t(x);
        ys[count] = uint8_t(y);
        ++count;
        if (x != x1) {
            ax += hx;
            if (ax >= 100 - hx) x += sx, ax -= 100;
        }
        if (y != y1) {
            ay += hy;
            if (ay >= 100 - hy) y += sy, ay -= 100;
        }
    }
    xs[count] = uint8_t(x1);
    ys[count] = uint8_t(y1);
    ++count;
    if (attack) Szene.Linienlaenge = uint8_t(count);
    return count;
}

// The line is a snapshot: it has to be computed again after the ball or Tor_X changes. Row 12 is a
// placeholder that the attack mode overwrites.
void Angriffslinie_Berechnen() {
    Linie_Berechnen(Angriffslinie_X, Angriffslinie_Y, Szene.Ball_X, Szene.Ball_Y, Szene.Tor_X, 12, true);
}

// Counts the start cell but not the last one. With record set, the first player found is
// remembered and each later one replaces him when the draw gives 1; without it Linie_Gefunden
// keeps its old value.
int32_t Linie_Belegt_Zaehlen(const uint8_t* xs, const uint8_t* ys, int32_t count, int32_t side, int32_t record) {
    if (record) Linie_Gefunden[side] = Niemand;
    int32_t n = 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const uint8_t who = Feldbelegung[side][xs[i]][ys[i]];
        if (!who) continue;
        ++n;
        if (record && (Linie_Gefunden[side] == Niemand || Random_Range(0, 1) == 1)) Linie_Gefunden[side] = who - 1;
    }
    return n;
}

// Unlike Linie_Belegt_Zaehlen this includes the end cell.
int32_t Feld_Auf_Linie(const uint8_t* xs, const uint8_t* ys, int32_t count, int32_t x, int32_t y) {
    for (int32_t i = 0; i < count; ++i)
        if (xs[i] == x && ys[i] == y) return 1;
    return 0;
}

// The range is a square, not a circle, and a player standing on (x, y) himself is counted. With
// goal_side set, players farther from their own goal than x are left out: for side 0 those with a
// larger column.
int32_t Spieler_Im_Umkreis(int32_t x, int32_t y, int32_t side, int32_t range, int32_t goal_side) {
    int32_t n = 0;
    for (int32_t s = 11 * side; s < 11 * side + 11; ++s) {
        if (!Szenen_Slot_Belegt(s)) continue;
        const int32_t px = Szenen_Slot[s].x, py = Szenen_Slot[s].y;
        if (std::abs(py - y) > range || px - x < -range || px - x > range) continue;
        if (goal_side && (side == 0 ? px > x : px < x)) continue;
        ++n;
    }
    return n;
}

int32_t Strafraum_Zaehlen(int32_t side, int32_t x, int32_t y) {
    // The pair 255, 255 asks for a count over the box; a real cell gets a yes or no instead, and
    // side plays no part in that answer.
    if (x == 255 && y == 255) {
        const int32_t c = side == 0 ? 0 : 30;
        int32_t n = 0;
        for (int32_t cx = c; cx <= c + 10; ++cx)
            for (int32_t cy = 4; cy <= 20; ++cy) n += Feldbelegung[side][cx][cy] != 0;
        return n;
    }
    return x >= 0 && x <= 10 && y >= 4 && y <= 20;
}

// Returns 1 for offside. Side 1 attacks toward column 0: with the ball on 15 and the receiver on
// 8, home players on 0 and 6 make two nearer the goal and the result is 0, while the keeper alone
// gives 1. Defenders level with x do not count.
int32_t Abseits_Pruefen(int32_t x, int32_t y) {
    (void)y;
    int32_t found = 0;
    if (Szene.Angreifer == 1) {
        if (x > 20 || Szene.Ball_X < x) return 0;
        for (int32_t s = 0; s < 11; ++s)
            if (Szenen_Slot_Belegt(s) && Szenen_Slot[s].x < x && ++found >= 2) return 0;
    } else {
        if (x < 20 || x < Szene.Ball_X) return 0;
        for (int32_t s = 11; s < 22; ++s)
            if (Szenen_Slot_Belegt(s) && Szenen_Slot[s].x > x && ++found >= 2) return 0;
    }
    return 1;
}

int32_t Ball_Im_Tor() { return Szene.Ball_X == Szene.Tor_X && Szene.Ball_Y >= 11 && Szene.Ball_Y <= 13; }

// The player's value.

int32_t Spieler_Aktionswert(uint16_t player, int32_t mask, int32_t scale, uint16_t club, int32_t px, int32_t py) {
    if (player >= Anzahl_Spieler || !Spieler_Skills) return 0;
    const uint32_t sk = Spieler_Skills[player], st = Spieler_Status[player], da = Spieler_Daten[player];
    const int32_t a = int32_t(sk >> 14 & 0x7F), b = int32_t(sk >> 7 & 0x7F), c = int32_t(sk & 0x7F);
    const int32_t pos = int32_t(st & 3);
    auto ability = [&](int n) { return int32_t(da >> (2 * n - 10) & 3); };
    auto has = [&](int n) { return (mask >> n & 1) != 0; };
    int32_t V = 0, M = 0, F = 100;
    if (has(0)) V += a, M += 100;
    if (has(1)) V += b, M += 100;
    if (has(3)) V += 9 - 3 * pos, M += 9;
    if (has(4)) V += 3 * pos, M += 9;
    for (int n = 5; n <= 11; ++n)
        if (has(n)) V += 5 * ability(n), M += 15;
    if (has(12)) V += std::min<int32_t>(20, 3 * int32_t(st >> 2 & 63)), M += 20;
    if (has(0) || has(1)) {
        const int32_t caps = Spieler_Flags ? Spieler_Flags[player] & 0x7F : 0;
        if (caps > 0) F = 100 + std::min(caps, 50) / 2;
        const int32_t bonus = club < Anzahl_Teams && Team_Bonus ? Team_Bonus[club] & 0x3F : 0;
        F += (has(2) ? c / 8 - 6 : 0) - (6 - bonus / 4);
        if (a < b && (Szene.Wetter > 2 || Szene.Temperatur < 0)) F -= 3 * Szene.Wetter;
        if (b < a && Szene.Temperatur > 25) F -= Szene.Temperatur - 25;
    }
    // Replaces what was worked out for F so far; the position block below still applies on top.
    if (has(14)) F = 105;
    if (Schwierigkeit > 3 && px != 255 && pos != 0 && (Ist_Manager_Verein(club) || has(14))) {
        if (px <= 30) {
            if (has(9) && px >= 1 && px <= 3 && py >= 3 && py <= 5) F -= b < a ? 5 : 10, F += ability(9);
            if (has(5) && has(8) && px >= 10 && px <= 12 && py >= 3 && py <= 5)
                F -= a < b ? 10 : 20, F += ability(5) + ability(8);
            if (has(6) && px > 11 && (py < 2 || py > 6)) F += ability(6) - 7;
        } else {
            // Larger coordinates come from a finer raster and are brought back to the small one:
            // px 44 becomes 10, and below py 42 becomes 4.
            px = (px - 30) * 10 / 14;
        }
        if (py > 30) py = std::clamp(4 - (12 - (py - 30)) * 10 / 25, 0, 8);
        static const int32_t kColumn[4] = {0, 4, 10, 16};
        const int32_t ideal_x = kColumn[pos] + int32_t(sk >> 21 & 3) - 3, ideal_y = int32_t(sk >> 24 & 3) * 8 / 7;
        F -= std::abs(ideal_x - px) / 2 + std::abs(ideal_y - py) / 2;
        const int32_t age = int32_t(st >> 21 & 31);
        if (age > 14) F -= age - 14;
        if (age < 6) F -= 6 - age;
    }
    // Enlarging M lowers the result: a maximum of 100 becomes 105.
    if (sk >> 27) M += M / 20;
    return M > 0 ? scale * (V * F / 100) / M : 0;
}

int32_t Schnelligkeit(uint16_t player) {
    if (player >= Anzahl_Spieler) return 0;
    return skill_a(player) + 10 * int32_t(Spieler_Daten[player] >> 3 & 3);
}

// The higher the quickness, the rarer the draw that leaves one cell: at 130 or more no draw
// exceeds it and the step is 2.
int32_t Tempo(int32_t slot) { return Random_Range(0, 130) > Schnelligkeit(Szenen_Slot[slot].spieler) ? 1 : 2; }

// Kit colours.

void Trikotfarben_Waehlen(int32_t club, int32_t side) {
    if (club == 4094) {
        trikot_umschalter = 0;
        return;
    }
    if (club >= 0 && club < Anzahl_Teams && side >= 0 && side < 2) {
        uint8_t L = Team_Trikot[club] & 15, H = Team_Trikot[club] >> 4;
        if (trikot_umschalter == 0) {
            trikot_erster[0] = L;
            trikot_erster[1] = H;
        } else if (L == trikot_erster[0]) {
            if (H != trikot_erster[1]) H = L;
            else if (trikot_erster[0] != H) L = H;
            else L = trikot_erster[0] == 14 ? 15 : 14;
        }
        Trikot_Anzeige[side][0] = H;
        Trikot_Anzeige[side][1] = L;
    }
    // Flips for an invalid club too, so the next call still counts as the other half of the pair.
    trikot_umschalter ^= 1;
}

// Recording.

int32_t Szenenpuffer_Anlegen() {
    Szenenpuffer_Freigeben();
    Szenenpuffer = static_cast<uint8_t*>(M_Alloc(Szenenpuffer_Groesse));
    if (!Szenenpuffer) return 0;
    std::memset(Szenenpuffer, 0, Szenenpuffer_Groesse);
    Szenenpuffer_Pos = Szenen_Kopf;
    szenenpuffer_erstes_bild = 1;
    return 1;
}

void Szenenpuffer_Bild() {
    // The 200 is less than a frame, yet it suffices for these sizes: from 708 in steps of 245 the
    // last accepted start is 19573, the 78th frame, which ends at 19818 and leaves room for the
    // end mark. Recheck this when the header or frame size changes.
    if (!Szenenpuffer || Szenenpuffer_Pos + 200 > 19999) return;
    uint8_t* p = Szenenpuffer + Szenenpuffer_Pos;
    for (int s = 0; s < 23; ++s) p[s] = uint8_t(Szenen_Slot[s].anzeige_x);
    for (int s = 0; s < 23; ++s) p[23 + s] = Szenen_Slot[s].anzeige_y;
    // The holder is stored as slot + 1 because 4095 does not fit a byte; 0 means none.
    const uint8_t state[9] = {uint8_t(Letzter_Halter[1] == Niemand ? 0 : Letzter_Halter[1] + 1), Szene.Aktion,
                              Szene.Endcode, Szene.Kontrolliert, Szene.Schwerer_Ball, Szene.Gegner,
                              Szene.Zweikampf_Verloren, Szene_Tor, Szene.Schuss_Geblockt};
    std::memcpy(p + 46, state, 9);
    std::memcpy(p + 55, Kommentar_Ereignis, 30);
    std::memcpy(p + 85, Line_Buffer, 80);
    // The copy may cut a text before its terminator, so the last byte is forced to zero.
    p[85 + 79] = 0;
    std::memcpy(p + 165, Kommentar_Skriptpuffer, 80);
    p[165 + 79] = 0;
    Szenenpuffer_Pos += Szenen_Bildgroesse;
    szenenpuffer_erstes_bild = 0;
}

void Szenenpuffer_Code(uint8_t code) { Szene_Ergebnis_Code = code; }

void Szenenpuffer_Ende() {
    if (!Szenenpuffer || Szenenpuffer_Pos + 4 > Szenenpuffer_Groesse) return;
    uint8_t* p = Szenenpuffer + Szenenpuffer_Pos;
    // A reader can tell the mark from a frame because a frame begins with a display column, which
    // Feld_Setzen sets to 43 at most.
    p[0] = 255, p[1] = 254, p[2] = 255, p[3] = Szene_Ergebnis_Code;
    Szenenpuffer_Pos += 4;
}

void Szenenpuffer_Freigeben() {
    if (Szenenpuffer) M_Free(Szenenpuffer);
    Szenenpuffer = nullptr;
    Szenenpuffer_Pos = 0;
}

// Fouls.

int32_t Foul_Pruefen(int32_t slot, int32_t referee, int32_t in_possession, int32_t other) {
    (void)referee;
    const Szenen_Slot_Daten& o = Szenen_Slot[slot];
    const uint16_t player = o.spieler;
    if (player >= Anzahl_Spieler) return 0;
    const int16_t club = Get_Verein_Von_Slot(int16_t(o.kader_slot));
    uint8_t manager = Kein_Manager;
    const bool managed = club >= 0 && human(uint16_t(club), &manager);
    int32_t c = std::clamp((skill_a(player) - skill_b(player)) * 4 + 100, 0, 200);
    if (managed) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(uint16_t(club), &first, &count);
        c = (lineup_entry(manager, int32_t(o.kader_slot) - first)[AM::Einstellung] + c) * 100 / 239;
    }
    int32_t result = 0;
    if (Random_Range(0, 100) >= c) return 0;
    result |= 2;
    Kommentar_Farbe = 2;
    queue(other, 18 + (in_possession ? 1 : 0));
    const int32_t side = side_of(slot);
    // Only a 0 lets the foul pass. Strictness 0 draws from 0 to 1 and strictness 3 from 0 to 4, so
    // a stricter referee overlooks less.
    if (Random_Range(0, strictness() + 1) != 0) {
        result |= 1;
        queue(slot, 20);
        Szenenpuffer_Code(4);
        Aktuelle_Paarung = Szene.Paarung;
        const int32_t card = Foul_Folgen(o.kader_slot, 1, side) & 0x7F;
        if (card >= 1 && card <= 3) {
            // Emptying the queue lets the card replace the foul events queued above.
            Szene.Ereignisse = 0;
            queue(slot, 21);
            Kommentar_Lage[12] = uint8_t(card);
            Kommentar_Farbe = 3;
            Karten_Stopp = 1;
        }
        if (in_possession) {
            // Measured to the goal the fouled player attacks: a home player on column 37 is 5
            // away, so with the ball on row 10 the result is 2, while column 30 gives 12 and 1.
            const int32_t d = distance(side_of(other), Szenen_Slot[other].x);
            Szene.Standard_Art = d < 7 && Szene.Ball_Y >= 4 && Szene.Ball_Y <= 20 ? 2 : 1;
        } else {
            Szene.Endcode = 4;
        }
    } else if (managed && manager < 4) {
        ++Manager_Daten[manager][MR::Uebersehen];
        if (Random_Range(0, 5) == 0) {
            const uint16_t fouled = Szenen_Slot[other].spieler;
            Foul_Ohne_Pfiff[manager] = uint16_t(fouled + 1);
        }
    }
    return result;
}
