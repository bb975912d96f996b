// The course of a scene: setting up both sides, the steps until the ball is in the goal or out,
// a foul stops play, possession is lost or the step limit is reached, and the ball carrier's
// choice between shot, pass and run.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "match/entscheidungen.h"
#include "match/hooks.h"
#include "match/kommentar.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "match/szene.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/text/font.h"

namespace {

// Plays one attack on a grid of 43 by 25 cells and reports whether it ended in a goal.
// Szene_Spielen loads the tactics, lets Szene_Aufstellen place both sides and the ball, then
// repeats a step: settle possession, record a frame, let Aktion_Schritt move first the carrier and
// then the others. The functions hand data on through shared state such as Szene, Szenen_Slot,
// Feldbelegung and Zone, so the set-up must have run before a step. Slots 0-10 are side 0,
// attacking towards x 42, and 11-21 side 1, attacking towards x 0; the grid holds slot + 1, or 0
// for an empty cell.
uint16_t scorer_slot = Niemand, assist_slot = Niemand;

// Columns left to the goal line the side attacks: at x 30 side 0 has 42 - 30 = 12 to go, side 1
// has 30. Smaller means nearer to goal for both sides.
int32_t distance(int32_t side, int32_t x) { return 42 - std::abs(side * 42 - x); }
bool human(uint16_t club, uint8_t* manager) { return Ist_Manager_Verein(club, manager) && *manager <= 4; }
uint8_t* lineup_entry(int32_t manager, int32_t index) {
    return Aufstellung[std::clamp(manager, 0, 4)][std::clamp(index, 0, 23)];
}
int32_t value(int32_t slot, int32_t mask, int32_t scale) {
    const Szenen_Slot_Daten& s = Szenen_Slot[slot];
    return Spieler_Aktionswert(s.spieler, mask, scale, Szenen_Vereine[slot >= 11], s.x + 30, s.y + 30);
}
// A draw inside lo..hi clamped to a band of the grid; the band point nearest to the zone when
// the two do not meet. Role bytes out of range must not keep the set-up drawing forever.
int32_t draw_in(int32_t lo, int32_t hi, int32_t band_lo, int32_t band_hi) {
    const int32_t a = std::max(lo, band_lo), b = std::min(hi, band_hi);
    if (a > b) return std::clamp(lo, band_lo, band_hi);
    return Random_Range(a, b);
}

void trace_step(const char* tag) {
    Trace_Printf(tag, Letzter_Halter[1] == Niemand ? 0 : Letzter_Halter[1] + 1, Szene.Aktion, Szene.Endcode,
                 Szene.Kontrolliert, Szene.Schwerer_Ball, Szene.Gegner, Szene.Zweikampf_Verloren, Szene_Tor,
                 Szene.Schuss_Geblockt);
}

// Both text buffers are cleared first, so a frame without a remark does not carry the previous
// line. 127 in Kommentar_Ereignis[0] means that no remark is waiting; always forces one for the
// closing frame.
void record_frame(bool always) {
    std::memset(Line_Buffer, 0, 80);
    std::memset(Kommentar_Skriptpuffer, 0, 80);
    const bool remark = always || Kommentar_Ereignis[0] != 127;
    if (remark) Kommentar_Erzeugen(nullptr);
    // The frame keeps the remark's record, from which a replay rebuilds the line.
    Szenenpuffer_Bild();
    if (remark) Kommentar_Ereignis[0] = 127;
}

// Places a player on his cell, or on a neighbouring free one.
void place_near(int32_t slot, int32_t x, int32_t y, int32_t side) {
    // A refused cell leads to a random step of at most one column and one row, so on a crowded
    // spot the player may drift several cells. After some 5000 refusals he is left unplaced
    // instead of looping on.
    for (int32_t tries = 0; !Feld_Setzen(slot, x, y, side); ++tries) {
        x = std::clamp(x + Random_Range(-1, 1), 0, 42);
        y = std::clamp(y + Random_Range(-1, 1), 0, 24);
        if (tries > 5000) return;
    }
}

}  // namespace

// Side a keeps the ball when both sides stand on its cell and also when nobody does; it passes
// over only when the other side is there alone. A loose ball therefore does not change hands.
int32_t Ballbesitz(int32_t a) {
    const bool own = Feldbelegung[a][Szene.Ball_X][Szene.Ball_Y] != 0;
    const bool other = Feldbelegung[1 - a][Szene.Ball_X][Szene.Ball_Y] != 0;
    return other && !own ? 1 - a : a;
}

// Returns 1 to stop the scene; a must already be the side now in possession. More than three idle
// steps stop it without a draw, while a change of possession stops it half the time and otherwise
// becomes a counter-attack.
int32_t Ballverlust_Pruefen(int32_t a, bool changed, int32_t* result) {
    if (Szene_Leerlauf <= 3 && !changed) return 0;
    if (Szene_Leerlauf > 3 || Random_Range(0, 1) == 0) {
        Szene_Stopp = 1;
        return 1;
    }
    *result ^= 0x80;
    // On a counter-attack the zones slide six columns towards the goal the new attackers play at.
    // Bit 7 of the result is toggled, not set, so a second counter-attack clears it again.
    const int16_t shift = a == 0 ? 6 : -6;
    for (Szenen_Zone& z : Zone) z.min_x = int16_t(z.min_x + shift), z.max_x = int16_t(z.max_x + shift);
    Schuss_Erfolgt = 0;
    return 0;
}

// The attacking side is placed first, then the ball on a cell drawn for one of its players, then
// the defenders, whose marking is looked up when the attackers already stand. Returns 0 when no
// attacker was drawn in columns 11 to 29; the defenders have then not been set up.
int32_t Szene_Aufstellen(const uint16_t* clubs, int32_t a) {
    std::memset(Feldbelegung, 0, sizeof Feldbelegung);
    uint8_t kick_x[5], kick_y[5];
    int32_t kicks = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t side = pass == 0 ? a : 1 - a;
        const uint16_t club = clubs[side];
        uint8_t manager = Kein_Manager;
        const bool managed = human(club, &manager);
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(club, &first, &count);
        const int32_t record = std::clamp(2 * Formation_Index + side, 0, 11);
        int32_t point = 0;
        for (int32_t k = 0; k < 11; ++k) {
            const int32_t slot = k + 11 * side;
            Szenen_Slot_Daten& s = Szenen_Slot[slot];
            s = Szenen_Slot_Daten{};
            s.spieler = Niemand;
            Zone[slot] = Szenen_Zone{};
            if (k >= count) continue;
            const uint16_t word = Kader_Slots[first + k];
            // Bit 15 must be set and the low twelve bits must name a player below Anzahl_Spieler,
            // or the slot stays empty. point advances after this test, so if k 3 is empty, k 4
            // takes formation point 3.
            if (!(word & 0x8000) || (word & 0x0FFF) >= Anzahl_Spieler) continue;
            const int32_t X = Aufstellung_Punkte[record][std::min(point, 10)][0];
            const int32_t Y = Aufstellung_Punkte[record][std::min(point, 10)][1];
            ++point;
            int32_t x = X * 26 / 350, y = Y * 22 / 177 + 1;
            if (x != 0) {
                // Attackers move up 4 to 10 columns, defenders shift by -2 to 1. Formation X 175
                // gives column 175 * 26 / 350 = 13; with tactic 2 an attacker goes on to 13 + 8 =
                // 21 and a defender stays at 13. Column 0 is exempt and stays on the goal line.
                x += side == a ? 2 * Taktik_Werte[side][0] + 4 : Taktik_Werte[side][0] - 2;
                x = std::max(x, 1);
                x = std::min(x, 27);
            }
            // Side 1 is worked out in the same coordinates and turned round afterwards; mirroring
            // before the tactical shift would send that shift the wrong way.
            if (side == 1) x = 42 - x, y = 24 - y;
            x = std::clamp(x, 0, 42);
            y = std::clamp(y, 0, 24);
            Szenen_Zone& z = Zone[slot];
            uint8_t* entry = managed ? lineup_entry(manager, k) : nullptr;
            if (!managed) {
                z = Szenen_Zone{int16_t(x - 4), int16_t(x + 4), int16_t(y - 2), int16_t(y + 2)};
            } else {
                // b2 splits a reach of 38 between the two directions, b3 lengthens both and b4
                // sets the height. For side 0, b2 38 and b3 0 give 57 * 42 / 235 = 10 columns
                // forward and 19 * 42 / 235 = 3 back; b4 50 gives 38 * 25 / 117 = 8 rows either
                // way. forward points to x 42 for both sides, hence the swap for side 1.
                const int32_t b2 = entry[2], b3 = entry[3], b4 = entry[4];
                const int32_t forward = side == 0 ? b2 : 38 - b2, back = side == 0 ? 38 - b2 : b2;
                const int32_t h = (b4 * 2 / 3 + 5) * 25 / 117;
                z = Szenen_Zone{int16_t(x - (b3 + 19 + back) * 42 / 235), int16_t(x + (forward + b3 + 19) * 42 / 235),
                                int16_t(y - h), int16_t(y + h)};
            }
            // The zone stays on the grid, so that every search around it ends.
            z.min_x = int16_t(std::clamp<int32_t>(z.min_x, 0, 42));
            z.max_x = int16_t(std::clamp<int32_t>(z.max_x, z.min_x, 42));
            z.min_y = int16_t(std::clamp<int32_t>(z.min_y, 0, 24));
            z.max_y = int16_t(std::clamp<int32_t>(z.max_y, z.min_y, 24));
            int32_t cx = x, cy = y;
            if (k != 0) {
                for (int32_t tries = 0; tries < 30; ++tries) {
                    cx = draw_in(z.min_x, z.max_x, 2, 40);
                    cy = draw_in(z.min_y, z.max_y, 1, 23);
                    if (!Feldbelegung[side][cx][cy]) break;
                }
            }
            if (managed) {
                int32_t strain = Taktik_Werte[side][6] ? 1 : 0;
                // spread counts the cells between formation point and drawn cell, before marking
                // moves him. A spread of 12 adds a point of strain with 6 chances in 13, one of 6
                // or less adds none.
                const int32_t spread = std::abs(cx - x) + std::abs(cy - y);
                if (spread > 6 && Random_Range(0, spread) > 6) ++strain;
                if (strain) Add_Clamped_Byte(&entry[AE::Belastung], strain, 0, 99);
            }
            if (side == a && cx > 10 && cx < 30 && kicks < 5) {
                kick_x[kicks] = uint8_t(cx);
                kick_y[kicks] = uint8_t(cy);
                ++kicks;
            }
            s.kader_slot = uint16_t(first + k);
            s.spieler = word & 0x0FFF;
            s.nummer = uint8_t(Spieler_Nummer ? Spieler_Nummer[s.spieler] & 31 : 0);
            if (pass == 1) {
                int32_t mx, my;
                if (Manndeckung_Ziel(slot, &mx, &my)) cx = mx, cy = my;
            }
            place_near(slot, cx, cy, side);
        }
        if (pass == 0) {
            if (!kicks) return 0;
            const int32_t pick = Random_Range(1, kicks) - 1;
            Feld_Setzen(Ball_Slot, kick_x[pick], kick_y[pick], 2);
            Szene.Ball_X_Vorher = Szene.Ball_X;
            Szene.Ball_Y_Vorher = Szene.Ball_Y;
        }
    }
    return 1;
}

// Returns the outcome as bits: bit 0 for a goal, bit 7 after an odd number of counter-attacks, so
// 129 is a goal on the counter. A failed set-up returns 0 and leaves Szene.Endcode at 3.
int32_t Szene_Spielen(const uint16_t* clubs, int32_t side) {
    int32_t a = side & 1;
    Kommentar_Ereignis[0] = 127;
    Szene.Endcode = 3;
    Szene_Leerlauf = 0;
    Szene.Angreifer = uint8_t(a);
    Szene.Tor_X = uint8_t(a == 0 ? 42 : 0);
    Szene.Standard_Art = 0;
    Szene.Abseitsfalle = 0;
    for (int32_t k = 0; k < 2; ++k) {
        uint8_t manager = Kein_Manager;
        if (human(clubs[k], &manager)) {
            // The tactics screen keeps 0-3 and two-way switches; other bytes count as their range.
            for (int v = 0; v < 7; ++v) {
                const uint8_t b = Manager_Daten[manager][120 + v];
                Taktik_Werte[k][v] = v < 4 ? std::min<uint8_t>(b, 3) : b != 0;
            }
        } else {
            for (int v = 0; v < 7; ++v) Taktik_Werte[k][v] = uint8_t(Random_Range(0, v < 4 ? 3 : 1));
        }
        Szenen_Vereine[k] = clubs[k];
    }
    std::memset(Benommen, 0, sizeof Benommen);
    scorer_slot = assist_slot = Niemand;
    Torschuetze = Vorlagengeber = Kein_Spieler;
    Szene_Tor = 0;
    int32_t result = 0;
    if (!Szene_Aufstellen(clubs, a)) return 0;
    Szenenpuffer_Anlegen();
    Szene_Stopp = 0;
    Karten_Stopp = 0;
    Match_Finished = 0;
    for (int32_t k = 0; k < 2; ++k) Trikotfarben_Waehlen(clubs[k], k);
    Kommentar_Situation(100, 0, 0);
    Letzter_Halter[0] = Letzter_Halter[1] = Niemand;
    Szene.Schwerer_Ball = 0;
    Szene.Endcode = 0;
    Szenenpuffer_Code(0);
    Szene.Aktion = 3;
    int32_t first = 1;
    // At most 49 steps are played. The first one passes first = 1, in which the carrier does not
    // act and his team-mates hold their cells, so the scene opens with the defenders moving.
    for (int32_t step = 1; step < 50 && Szene.Endcode == 0 && !Ball_Im_Tor() && !Szene.Standard_Art; ++step) {
        const int32_t before = a;
        a = Ballbesitz(a);
        const bool changed = a != before;
        Szene.Angreifer = uint8_t(a);
        Szene.Tor_X = uint8_t(a == 0 ? 42 : 0);
        trace_step("AKTION0: %d %d %d %d %d %d %d %d %d");
        // Taken before the moves, so the frame shows what the previous step left; the closing
        // frame after the loop adds the last step.
        record_frame(false);
        if (Ballverlust_Pruefen(a, changed, &result)) break;
        Angriffslinie_Berechnen();
        Aktion_Schritt(a, first);
        // The counts run down after the step that set them, so a stun of 2 leaves 1 for the next
        // step.
        for (uint8_t& b : Benommen)
            if (b) --b;
        first = 0;
        if (Karten_Stopp || Szene_Stopp) break;
    }
    // scorer_slot is set when the carrier's latest action was a shot and cleared by a pass or run,
    // so a pass that ends in the goal does not count.
    const bool goal = !Szene_Stopp && !Karten_Stopp && Szene.Endcode == 0 && scorer_slot != Niemand;
    if (goal) {
        Szene_Tor = 1;
        Szenenpuffer_Code(1);
    }
    trace_step("AKTION: %d %d %d %d %d %d %d %d %d");
    if (!Szene_Stopp) record_frame(true);
    Match_Finished = 1;
    if (Wechsel_Wunsch.slot >= 0 || Wechsel_Wunsch.manager >= 0) {
        // The request is copied and cleared before it is served, so one raised meanwhile is not
        // wiped out and this one is not served twice.
        const Wechsel_Anfrage w = Wechsel_Wunsch;
        Wechsel_Wunsch = Wechsel_Anfrage{};
        if (w.manager >= 0) Aufstellung_Im_Spiel(w.manager);
        else Auswechslung(w.team, w.slot, w.kind);
    }
    // An assist needs two different players of one side. If slot 14 held the ball before slot 9
    // shot, nobody is credited.
    if (assist_slot != Niemand && scorer_slot != Niemand && (assist_slot >= 11) == (scorer_slot >= 11) &&
        assist_slot != scorer_slot)
        Vorlagengeber = Szenen_Slot[assist_slot].spieler;
    if (scorer_slot != Niemand) Torschuetze = Szenen_Slot[scorer_slot].spieler;
    if (goal) result |= 1;
    return result;
}

// Moves the carrier, then his team-mates, then the defenders, who thus react to positions already
// changed in this step. Returns the carrier's slot + 1, or 0 when no carrier acted.
int32_t Aktion_Schritt(int32_t a, int32_t first) {
    Szene.Gegner = 0;
    Szene.Aktion = 3;
    int32_t acted = 0;
    if (!first) {
        const uint8_t who = Feldbelegung[a][Szene.Ball_X][Szene.Ball_Y];
        if (who) {
            const int32_t slot = who - 1;
            Feldbelegung[a][Szene.Ball_X][Szene.Ball_Y] = 0;
            Ballfuehrer_Aktion(slot, a);
            Szene_Leerlauf = 0;
            acted = slot + 1;
        }
    }
    // Counts the steps without a carrier's action, the opening one included. Once it passes 3,
    // Ballverlust_Pruefen stops the scene in the next step.
    if (!acted) ++Szene_Leerlauf;
    if (Szene.Endcode != 0 || Ball_Im_Tor()) return acted;
    Angriffslinie_Berechnen();
    const int32_t bx = Szene.Ball_X, by = Szene.Ball_Y;
    Umfeld.A4 = Spieler_Im_Umkreis(bx, by, a, 4, 0);
    Umfeld.box = Strafraum_Zaehlen(a, 255, 255);
    Umfeld.A2 = Spieler_Im_Umkreis(bx, by, a, 2, 0);
    Umfeld.D3 = Spieler_Im_Umkreis(bx, by, 1 - a, 3, 0);
    Umfeld.D2 = Spieler_Im_Umkreis(bx, by, 1 - a, 2, 1);
    bool trap_decided = false;
    for (int32_t i = 0; i < 22; ++i) {
        // Side 0 runs from 0 to 21 and side 1 from 21 down to 0, so the attacking side comes first
        // either way.
        const int32_t slot = a == 0 ? i : 21 - i;
        if (!Szenen_Slot_Belegt(slot)) continue;
        const int32_t side = slot >= 11;
        Szenen_Slot_Daten& s = Szenen_Slot[slot];
        if (side == a) {
            if (first || slot + 1 == acted) continue;
            Feldbelegung[side][s.x][s.y] = 0;
            Angreifer_Bewegen(slot, side);
        } else {
            if (!trap_decided) {
                // The trap is settled once per step, at the first defender met, so the whole
                // defence gets the same answer. It takes a line of 7 to 19 cells, tactic 5 and,
                // while no trap is set, a draw of one in nine.
                trap_decided = true;
                const int32_t L = Szene.Linienlaenge;
                Szene.Abseitsfalle = L >= 7 && L <= 19 && Random_Range(0, 8 - Szene.Abseitsfalle) == 0 &&
                                             Taktik_Werte[1 - a][5]
                                         ? 10
                                         : 0;
            }
            Feldbelegung[side][s.x][s.y] = 0;
            Verteidiger_Bewegen(slot, side);
        }
    }
    return acted;
}

// Shot, pass and run are scored in turn on one scale and the best wins: action 0, 1 or 2, with 3
// for holding the ball. tx, ty follow the winner as the ball's target, from which the end of the
// function derives the new ball cell, the end code and the remarks. The caller must have cleared
// the carrier's grid cell.
int32_t Ballfuehrer_Aktion(int32_t slot, int32_t s) {
    Szenen_Slot_Daten& me = Szenen_Slot[slot];
    const int32_t o = 1 - s;
    const int32_t px = me.x, py = me.y;
    const uint16_t player = me.spieler;
    int32_t tx = Szene.Ball_X, ty = Szene.Ball_Y;
    const int32_t bx = Szene.Ball_X, by = Szene.Ball_Y;
    Szene.Ereignisse = 0;
    Szene.Schuss_Geblockt = 0;
    Szene.Fehlschuss = 0;
    Szene.Kontrolliert = 0;
    Szene.Zweikampf_Verloren = 0;
    Szene.Versetzt = 0;
    Pass_Empfaenger = Niemand;
    Pass_Info = Pass_Merkmale{};
    Pass_Info.beruehrer = Niemand;
    const uint8_t incoming = Szene.Schwerer_Ball;
    Pass_Info.hoch = incoming;
    Letzter_Halter[0] = Letzter_Halter[1];
    Letzter_Halter[1] = uint16_t(slot);
    const int32_t d = distance(s, px);
    Szene.Distanz = uint8_t(d);
    Pass_Info.d0 = d;
    const int32_t L = Szene.Linienlaenge;
    const int32_t B = Linie_Belegt_Zaehlen(Angriffslinie_X, Angriffslinie_Y, L, s, 0) +
                      Linie_Belegt_Zaehlen(Angriffslinie_X, Angriffslinie_Y, L, o, 1);
    const uint16_t blocker = Linie_Gefunden[o];
    const int32_t pressure = Spieler_Im_Umkreis(px, py, o, 3, 1);
    Szene.Druck = uint8_t(pressure);
    const int32_t PV = value(slot, 32, 30), SA = value(slot, 128, 30), PP = value(slot, 256, 15);
    const int32_t q = Schnelligkeit(player);
    Szene.Gegner = Feldbelegung[o][px][py];
    const int32_t duel = Szene.Gegner;
    const int32_t r = std::abs(12 - py);
    const uint8_t* T = Taktik_Werte[s];
    const uint32_t daten = player < Anzahl_Spieler ? Spieler_Daten[player] : 0;
    const bool keeper = slot == 0 || slot == 11;

    // The shot.
    int32_t S0 = Random_Range(10, 20) + 60 - 2 * (d / (T[2] + 1)) + 25 - 3 * int32_t(daten >> 4 & 3) - 10 * B;
    if (pressure == 0 && d > Random_Range(7, 9)) S0 = 0;
    S0 -= 3 * r;
    if ((d < 4 && r < 6) || (d < Random_Range(5, 7) && B == 0 && r < 8) || d > 36 || keeper) S0 = 100;
    if (duel) S0 -= 5;
    if (d == 0 && py != 12) S0 = 0;
    if (d > 3 * T[2] + 6) S0 = 0;
    // A shot that scores 0 is never taken: with nothing better the carrier keeps the ball.
    int32_t best = S0, action = S0 != 0 ? 0 : 3;
    const int32_t draw = Random_Range(0, 1);
    uint8_t step_difficult = uint8_t(draw);
    int32_t dx = 0, dy = 0;
    if (Random_Range(0, 2 * L + 10) > SA + 3) dx = Random_Range(0, 4) - 2, dy = Random_Range(0, 4) - 2;
    // With someone in the line a block has one chance in four while an opponent shares the
    // carrier's cell. Without him it is certain for B above 2, otherwise one in two or one in
    // three depending on draw. The deflection replaces the scatter drawn before.
    if ((B > 0 || (Szene.Schwerer_Ball && Random_Range(0, 1) == 1)) &&
        (duel || B > 2 || Random_Range(0, draw + 1) == 0) && (!duel || Random_Range(0, 3) == 0)) {
        Szene.Schuss_Geblockt = uint8_t(blocker == Niemand ? 0 : blocker + 1);
        dx = Random_Range(0, 4) - 2;
        dy = Random_Range(0, 4) - 2;
    }
    if (S0 > 0 && L > 0) {
        const int32_t i = std::min(L - 1, 19);
        tx = Angriffslinie_X[i] + dx, ty = Angriffslinie_Y[i] + dy;
    } else if (S0 != 0) {
        tx = bx + dx + Random_Range(0, 4) - 2;
        ty = by + dy + Random_Range(0, 4) - 2;
    }
    if (duel && Random_Range(0, 50 + 50 * (d <= 6)) > SA + 20) {
        Szene.Fehlschuss = 1;
        tx = bx + Random_Range(0, 8) - 4;
        ty = by + Random_Range(0, 8) - 4;
    }
    Szene.Versetzt = dx || dy;

    // Passes.
    int32_t offside = 0;
    const int32_t P0 = d < Random_Range(4, 8) ? 0 : r + PV - 10;
    uint8_t lx[51], ly[51];
    const int32_t dir = 1 - 2 * s;
    for (int32_t i = 11 * s; i < 11 * s + 11; ++i) {
        if (i == slot || !Szenen_Slot_Belegt(i)) continue;
        const int32_t xi = Szenen_Slot[i].x, yi = Szenen_Slot[i].y, di = distance(s, xi);
        if (di > d + 5) continue;
        // Ground gained counts T[3] + 1 per column: from d 14 to di 10 with T[3] 1, a draw of 6
        // and P0 13 the start is 8 + 6 + 13 = 27. A backward pass loses a further 10 per column.
        int32_t score = (T[3] + 1) * (d - di) + Random_Range(3, 16 - PP / 2) + P0;
        if (d < di) score -= 10 * (di - d);
        if (d > 12) score += r / 2;
        if (d < 9) score -= r;
        // With PP 10 a gap of up to 8 columns passes, one beyond 20 is refused and the draw
        // decides in between; the next line does the same for rows.
        if (Random_Range(PP / 2 + 3, PP / 2 + 15) < std::abs(d - di)) continue;
        if (Random_Range(PP / 2 + 3, PP / 2 + 15) < std::abs(py - yi)) continue;
        if (Abseits_Pruefen(xi, yi) && Random_Range(0, 3) != 0) continue;
        const int32_t len = Linie_Berechnen(lx, ly, px, py, xi, yi);
        const int32_t n = Linie_Belegt_Zaehlen(lx, ly, len, o, 1);
        score += 4 - 2 * n;
        const int32_t m = Spieler_Im_Umkreis(xi, yi, o, 2, 1);
        score += 29 - 15 * m;
        if (di < 8 && di - 3 < d) {
            uint8_t gx[51], gy[51];
            const int32_t glen = Linie_Berechnen(gx, gy, xi, yi, Szene.Tor_X, Szene.Torreihe);
            score += 12 - 4 * Linie_Belegt_Zaehlen(gx, gy, glen, o, 0);
        }
        if (score <= best) continue;
        best = score;
        action = 1;
        Pass_Empfaenger = uint16_t(i);
        // u0 cannot exceed u1, so the draw has a valid range. With T[4] 1, k is 4: lines up to 7
        // cells give an easy ball, 8 to 10 an even chance, longer ones a difficult ball.
        const int32_t k = 2 * (3 - T[4]);
        const int32_t u1 = len > k + 3, u0 = len > k + 6;
        step_difficult = uint8_t(Random_Range(u0, u1));
        if (Random_Range(0, 40) < PP && (((step_difficult != 0) == (Random_Range(0, 2) != 0)) || n == 0)) dx = dy = 0;
        offside = Abseits_Pruefen(xi, yi);
        int32_t gx = xi;
        Pass_Info = Pass_Merkmale{0, incoming, uint8_t(dx || dy), uint8_t(n > 0), 0, Linie_Gefunden[o], d};
        // The ball may be led one or two columns ahead of the receiver, each adding 10 points that
        // later team-mates must beat as well. di above 6 keeps both columns on the grid.
        if (di > 6 && Random_Range(0, 1) * 8 + PP > 5) {
            for (int32_t step = 0; step < 2; ++step) {
                if (Spieler_Im_Umkreis(xi + step * dir, yi, o, 2, 1) > m + 1) continue;
                const int32_t nx = gx + dir;
                if (step == 1 && (nx < 0 || nx > 42 || Feldbelegung[o][nx][yi])) continue;
                gx = nx;
                best += 10;
                Pass_Info.stil = Pass_Info.raum = 1;
            }
        }
        tx = gx + dx;
        ty = yi + dy;
    }

    // The run.
    int32_t R;
    // The base is 40 unchallenged, 35 against one opponent with B below 2, 15 with B above that,
    // and 0 against two. With one opponent, B 1, r 4 and d 12 the run scores 35 + 4 + 12 - 8 - 5 +
    // 30 = 68 and just beats the shot of 67 worked out above.
    if (pressure <= 1) R = pressure == 1 && B < 2 ? 35 : 40 - 25 * pressure;
    else R = 40 - 20 * pressure;
    R += r + d - 8 - 5 * B + 30;
    if (d < 6) R -= 10;
    int32_t own_duel = 0, their_duel = 0;
    if (duel) {
        bool behind = false;
        for (int32_t i = 11 * s; i < 11 * s + 11; ++i)
            if (i != slot && Szenen_Slot_Belegt(i) && (s == 0 ? Szenen_Slot[i].x < px : Szenen_Slot[i].x > px)) behind = true;
        if (!behind) R = 5;
        if (pressure > 2) R -= Random_Range(0, 8) + 15;
        own_duel = value(slot, 526, 100) & 0xFF;
        their_duel = (value(duel - 1, 526, 100) + 10 * Taktik_Werte[o][6]) & 0xFF;
        R += (own_duel - their_duel) / 2;
    }
    if (keeper && (d < 34 || pressure)) R = 0;
    int32_t dest_x = px, dest_y = py, speed = 2;
    if (R > best) {
        action = 2;
        step_difficult = 0;
        Pass_Empfaenger = Niemand;
        offside = 0;
        if (Random_Range(0, 130) > q) speed = 1;
        if (duel) {
            const int32_t u = Random_Range(0, 3);
            // A u of 3 wins the duel outright and 0 loses it; 1 and 2 compare both duel values,
            // with a draw of 0 to 10 added to either.
            if (u == 3 || ((u == 1 || u == 2) && Random_Range(0, 10) + own_duel >= Random_Range(0, 10) + their_duel)) {
                if (Random_Range(0, 2) != 0 && d < Random_Range(12, 15) &&
                    (Foul_Pruefen(duel - 1, Szene.Schiedsrichter, 1, slot) & 2)) {
                    Benommen[slot] = uint8_t(Random_Range(2, 3));
                    Szene.Zweikampf_Verloren = 1;
                    speed = 1;
                }
            } else {
                if (Random_Range(0, 1) == 0 && (Foul_Pruefen(slot, Szene.Schiedsrichter, 0, slot) & 2)) {
                    Benommen[duel - 1] = uint8_t(Random_Range(2, 3));
                } else {
                    Szene.Zweikampf_Verloren = 1;
                    speed = 1;
                }
            }
            Szene.Partner_Kopie = uint8_t(duel);
        }
        if (B < 2 && d < 12 && pressure < 2 && !Benommen[slot]) {
            dest_x = Szene.Tor_X, dest_y = Szene.Torreihe;
        } else {
            Freies_Feld_Suchen(slot, s, 0x11, 0);
            dest_x = Ziel_X[slot], dest_y = Ziel_Y[slot];
        }
        if (Szene.Zweikampf_Verloren) tx = bx + 2 * s - 1, ty = by;
        else tx = dest_x, ty = dest_y;
    }

    // A difficult ball must first be brought under control.
    if (Szene.Schwerer_Ball) {
        // A control value of 60 fails on draws of 61 to 120, about every second time. He then
        // stays on his cell and the chosen action is dropped, so no shot, pass or offside follows
        // from it.
        if (value(slot, 6, 100) < Random_Range(0, 120)) {
            dest_x = px, dest_y = py;
            tx = tx + 1 - 2 * s;
            ty = py;
            action = 3;
            step_difficult = 0;
            Pass_Empfaenger = Niemand;
            offside = 0;
        } else {
            Szene.Kontrolliert = 1;
            if (tx == bx) tx += 1 - 2 * s;
        }
    }

    // The carrier's own move.
    {
        const int32_t len = Linie_Berechnen(lx, ly, px, py, std::clamp(dest_x, 0, 42), std::clamp(dest_y, 0, 24));
        const int32_t at = std::min(len - 1, speed);
        if (action == 2 && !Szene.Zweikampf_Verloren) tx = lx[at], ty = ly[at];
        // If the new cell is refused he returns to the old one, which the caller emptied
        // beforehand. A refusal there too ends the scene with code 3.
        if (!Feld_Setzen(slot, lx[at], ly[at], s) && !Feld_Setzen(slot, px, py, s)) {
            Program_Error(107);
            Szene.Endcode = 3;
            Szene.Aktion = uint8_t(action);
            return action;
        }
    }
    if (action == 1) Letzter_Halter[1] = uint16_t(slot);
    if (action == 0) Schuss_Erfolgt = 1;

    // Out of play.
    if (tx > 42 || tx < 0) {
        Szene.Endcode = 1;
        Szenenpuffer_Code(2);
        tx = std::clamp(tx, 0, 42);
        ty = Random_Lcg(0, 1) == 1 ? 14 : 10;
        if (action == 0 && Szene.Schuss_Geblockt) Szene.Standard_Art = 3;
    } else if (ty > 24 || ty < 0) {
        Szene.Endcode = 2;
        Szenenpuffer_Code(5);
        ty = std::clamp(ty, 0, 24);
    }
    if (action == 0 && d < 37) scorer_slot = uint16_t(slot), assist_slot = Letzter_Halter[0];
    else scorer_slot = assist_slot = Niemand;

    if (action == 1 && offside) {
        const int32_t k = Schiedsrichter_Werte[uint32_t(Szene.Schiedsrichter) % Anzahl_Schiedsrichter] & 3;
        // k runs from 0 to 3 and the offside is missed once in 2k + 3 cases: 1 in 3 at k 0, 1 in 9
        // at k 3. Play then goes on and the managers' records note it.
        if (Random_Range(0, 2 * k + 2) != 0) {
            Szene.Endcode = 3;
        } else {
            uint8_t ma = Kein_Manager, md = Kein_Manager;
            if (human(Szenen_Vereine[s], &ma) && ma < 4) Manager_Daten[ma][MR::Abseits] = 128;
            if (human(Szenen_Vereine[o], &md) && md < 4) {
                Manager_Daten[md][MR::Abseits + 1] = 128;
                ++Manager_Daten[md][MR::Uebersehen];
            }
        }
    }
    Szene.Aktion = uint8_t(action);
    Feld_Setzen(Ball_Slot, tx, ty, 2);
    // Set this late because the block and control tests above still need the difficulty of the
    // ball he received.
    Szene.Schwerer_Ball = step_difficult;
    Ziel_Distanz = distance(s, tx);
    if (!Szene.Ereignisse) {
        Kommentar_Situation(slot, s, 0);
    } else {
        const int32_t n = Szene.Ereignisse;
        uint8_t slots[5], kinds[5];
        std::memcpy(slots, Ereignis_Slot, 5);
        std::memcpy(kinds, Ereignis_Art, 5);
        for (int32_t i = 0; i < n; ++i) Kommentar_Situation(slots[i], s, kinds[i]);
    }
    if (Szene.Ereignisse && Ereignis_Art[0] == 21) Karten_Stopp = 1;
    return action;
}
