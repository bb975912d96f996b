// The minute loop: every match of the day, minute by minute, side by side.
#include "match/minuten.h"

#include <algorithm>
#include <cstring>

#include "host/log.h"
#include "league/aufrufe.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/anzeige.h"
#include "match/elfmeter.h"
#include "match/entscheidungen.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/nachbereitung.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/spieltag_menue.h"
#include "match/szene.h"
#include "match/torszenen.h"
#include "platform/game_calls.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/shell.h"

// Plays one period of all pairings of the day in step: the minute is the outer loop, then the
// match state, the pairing and the two sides, so the matches share one clock. A side's turn passes
// a foul test, a chance threshold, a comparison of attack and defence, a shot decision and a goal
// draw, and ends at the first stage it fails. Team values come from Spiel_Arbeit, which must be
// filled beforehand; goals go out to the score, the report, the event list and the player
// bookings. The variables here carry the current shot between the loop and the code that stages or
// decides it. Once the minutes are over, period_end settles or prolongs each open pairing.
uint16_t Torschuetze = Kein_Spieler;
uint16_t Vorlagengeber = Kein_Spieler;
uint16_t Torwart = Kein_Spieler;
uint8_t Standard = 0;
int32_t Schuss_Distanz = 0;
uint8_t Kopfball = 0;
uint8_t Schuss_Erfolgt = 0;
int32_t Spielminute = 0;
uint8_t Spiel_Im_Gang = 0;
uint8_t Pause_Anfrage = 0;
uint8_t Spielfeld_Neu = 0;
uint8_t Wiederholung_Flag = 0;
uint8_t Gegentor_Seite = 0;

namespace {

constexpr int32_t kQualitaet[25] = {11, 12, 13, 14, 16, 18, 20, 21, 22, 22, 23, 25, 26,
                                    27, 28, 28, 29, 29, 30, 30, 31, 31, 32, 32, 33};

// The range check comes first because opponents without an entry in Team_Bonus also reach this
// test. In the loop a watched pairing gets live 1, and a followed one live 2, which takes
// precedence.
bool watched(uint16_t team) { return team < Anzahl_Teams && (Team_Bonus[team] & 0x80); }
bool followed(uint16_t team) { return team < Anzahl_Teams && (Team_Bonus[team] & 0x40); }
int32_t bit(uint16_t traits, int b) { return traits >> b & 1; }
uint16_t traits_of(uint16_t team) { return team < Anzahl_Teams ? Team_Merkmale[team] : 0; }
// A club whose players the loop knows by name.
bool full_club(uint16_t team) { return team < Anzahl_Vereine || team == Manager_Verein(0); }

// The keeper of a full club: the line-up player in the goal area of the formation.
uint16_t keeper_of(uint16_t team) {
    uint8_t manager = Kein_Manager;
    Ist_Manager_Verein(team, &manager);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    // Just the first eleven squad places are searched. A slot word holds the player number in its
    // low 12 bits and the line-up mark in bit 15, so both must be taken apart before use.
    for (int k = 0; k < count && k < 11; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        if (!(word & 0x8000) || (word & 0x0FFF) >= Anzahl_Spieler) continue;
        int32_t x, y;
        Spieler_Position(manager, team, k, &x, &y);
        if (x < 18 && y >= 69 && y <= 99) return word & 0x0FFF;
    }
    // The loop turns this into a keeper value of 0 for a full club, and a shot against 0 counts as
    // a goal unless the header rule has raised the value to 30 first.
    return Kein_Spieler;
}

// The squad slot of a club's player, -1 when he is not in its squad.
int32_t slot_of(uint16_t team, uint16_t player) {
    uint16_t first;
    uint8_t count;
    // The comparison masks the slot's flag bits away. The result is an index into the whole of
    // Kader_Slots, the form Einsatz_Buchen expects together with manager 100; it turns the -1 of a
    // missing player away.
    Get_Kader_Bereich(team, &first, &count);
    for (int k = 0; k < count; ++k)
        if ((Kader_Slots[first + k] & 0x0FFF) == player) return first + k;
    return -1;
}

// The value a team without named players puts into a shot or a save.
int32_t generic_value(const uint8_t* side, bool keeper) { return keeper ? side[0] : side[3]; }

// A shot is counted for every manager whose club is in the pairing, on either side. m5 is the
// five-minute block, 0-17: minute 47 falls into block 9.
void shot_statistics(const uint16_t* teams, int32_t m5) {
    for (int i = 0; i < 2; ++i) {
        uint8_t m;
        if (Ist_Manager_Verein(teams[i], &m) && m < 4) ++Manager_Daten[m][MR::Schuesse + m5];
    }
}

// Settles marks left pending during an attack. The loop first turns 128 into 1 when a goal fell
// and then turns any remaining 128 into 0, so the order of those two calls decides what a mark
// ends up as.
void offside_marks(uint8_t from, uint8_t to) {
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 2; ++i)
            if (Manager_Daten[m][MR::Abseits + i] == from) Manager_Daten[m][MR::Abseits + i] = to;
}

// The end of a period for one pairing: extra time or the shoot-out of a level knock-out tie,
// else the end-of-match processing once.
void period_end(int32_t s, int32_t p, int32_t last) {
    Spiel_Arbeitsdaten& w = Spiel_Arbeit[s];
    const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
    // Other period ends, such as 45, settle nothing, and the pairing simply goes on in the next
    // period.
    const bool final_minute = last == 90 || last == 120 || last == 40;
    if (!final_minute) return;
    const uint8_t flags = Spiel_Status[s][SS::Flags];
    // A result of 2 is the tie that is still level. It is evaluated before the finished bit is
    // set, since after 90 minutes such a pairing has to stay open for another period.
    if ((flags & ENTSCHEIDUNG) && ref.Ergebnisse[0] && KO_Duell_Auswerten(ref.Ergebnisse[0], ref.Ergebnisse[1], p, flags) == 2) {
        int32_t h = 0, a = 0;
        Spiel_Ergebnis(s, 0, p, &h, &a, 0, 255, 0);
        const int32_t decision = last == 90 ? 1 : 2;
        h = a = 0;
        // Zero goals are added here, so the score stays as it is and just the decision mark is
        // passed on: 1 after minute 90, 2 after 120 or 40. In the second case the match is also
        // closed at once, because no further minutes follow.
        Spiel_Ergebnis(s, 1, p, &h, &a, 1, decision, 0);
        if (last != 90) {
            Spiel_Ende_Verarbeiten(s, p);
            w.Beendet |= 1u << p;
        }
        return;
    }
    // The bit makes the end-of-match processing run once per pairing, even if a later period
    // visits it again.
    if (!(w.Beendet >> p & 1)) {
        Spiel_Ende_Verarbeiten(s, p);
        w.Beendet |= 1u << p;
    }
}

}  // namespace

// The result is compared with a draw of 0-60, so a higher value means more chances. With both
// bytes at 2 and no traits it is 2 + 3 + 2 = 7 outdoors and 21 indoors; with both at 3 the second
// counts as 2, giving 8. Trait bit 0 of either side adds 1, and bit 2 of the own side takes 1 off.
int32_t Chancen_Schwelle(int32_t own8, int32_t other8, int32_t indoor, uint16_t own_traits, uint16_t other_traits) {
    // Two bytes that add up to 6 count the other side's as 2.
    if (own8 + other8 == 6) other8 = 2;
    return own8 + 3 + other8 + 14 * indoor + bit(own_traits, 0) + bit(other_traits, 0) - bit(own_traits, 2);
}

// The clamp also keeps the index inside the table. The curve is steep at the bottom and flat at
// the top: 3 gives 14 and 4 gives 16, while 20 and 21 both give 31.
int32_t Chancen_Qualitaet(int32_t q) { return kQualitaet[std::clamp(q, 2, 24)]; }

int32_t Spielminuten_Schleife(int32_t first, int32_t last, int32_t stoppage, int32_t extra_time) {
    HOST_LOG("match", Debug, "minutes %d-%d of %d states, scene view %d, stoppage %d, extra time %d",
             int(first), int(last), int(Spiel_Status_Anzahl), int(Einstellungen[40] == 0), int(stoppage),
             int(extra_time));
    Pause_Anfrage = 0;
    // A right click of an earlier wait skips nothing of this period.
    Match_Skip_Flag = 0;
    // One bit per pairing, valid for this period only. Beendet in Spiel_Arbeit outlives the call,
    // so a pairing that stops at half-time must be noted here and not there.
    uint32_t ended[Spiel_Status_Max] = {};
    const bool scene_view = Einstellungen[40] == 0;
    const int32_t view_mode = scene_view ? 2 : 0;
    const int32_t indoor = Hallenturnier_Aktiv ? 1 : 0;
    Spiel_Im_Gang = 1;
    // Forces the pitch to be built in the first minute. Everything below that draws over the
    // screen sets the flag again, and the loop itself never resets it.
    Spielfeld_Neu = 1;
    for (int32_t m = first; m <= last + stoppage; ++m) {
        Trace_Printf("min.:%d", m);
        Spielminute = m;
        Random_Stir();
        // A key acts once: the key state keeps the last key until it is cleared (255 then). A
        // key pressed and released since the last minute's poll is kept for the loop by the shell.
        Poll_Input();
        const int32_t read = Read_Key();
        const int32_t tapped = m != first ? Take_Key_Event() : 0;
        const int32_t held = read != 255 ? read : 0;
        // A held key wins over a tapped one. The first minute accepts neither and clears nothing,
        // so a key still down from an earlier screen does not act at once.
        const int32_t key = m == first ? 0 : held ? held : tapped;
        if (key) Clear_Key_State();
        const int32_t buttons = Get_Buttons();
        // The space bar is the presentation's pause switch: the match stops at its next event.
        if (Praesentation_Aktiv && key == ' ') {
            Praesentation_Pause ^= 1;
            HOST_LOG("match", Debug, "pause switch %d at minute %d", int(Praesentation_Pause), int(m));
        }
        // The switch alone stops nothing. Pause_Anfrage was cleared at the start of the period, so
        // the menu waits for a request raised since then.
        if (Praesentation_Pause && Pause_Anfrage && Praesentation_Aktiv && m >= 2) {
            Trace_Printf("CHECK_BUTTONS1");
            if (Pause_Menue("Spiel ist unterbrochen")) {
                Anzeige_Anfordern();
                Anzeige_Zeichnen();
                Spielfeld_Neu = 1;
            }
        }
        if (Praesentation_Aktiv && buttons == 1 && m != first && Get_Mouse_Y() >= 430 && Spiel_Knopfleiste("")) {
            Anzeige_Anfordern();
            Anzeige_Zeichnen();
            Spielfeld_Neu = 1;
        }
        int32_t button = -1;
        if (Praesentation_Aktiv) {
            if (key == 'g') button = 0;
            if (key == 't') button = 1;
            if (key == 's') button = 2;
            if (key == 'p') Show_Busy_Pointer();
        }
        if (m >= 3 && m != first && (buttons || key)) {
            int16_t x, y;
            Get_Mouse_Pos(&x, &y);
            if (buttons) {
                // Each board is 33 pixels high, with the first club at x 0-115 and the second at
                // 160-275; clicks in the gap are ignored. The substitution dialog opens just for
                // clubs of the four managers.
                for (int b = 0; b < Tafel_Anzahl; ++b) {
                    const int32_t y0 = Tafel_Zeile[b];
                    if (y < y0 || y > y0 + 32) continue;
                    const int side = x >= 0 && x <= 115 ? 0 : x >= 160 && x <= 275 ? 1 : -1;
                    if (side < 0) continue;
                    uint8_t manager = Kein_Manager;
                    if (!Ist_Manager_Verein(Tafeln[b].teams[side], &manager) || manager >= 4) continue;
                    Auswechsel_Dialog(Tafeln[b].teams[side], Tafeln[b].state, Tafeln[b].p);
                    Spielfeld_Neu = 1;
                }
                // A click here replaces a button chosen by key. Neighbouring fields share their
                // border pixel and the later one wins: x = 21 fits buttons 0 and 1 and gives 1.
                if (Praesentation_Aktiv && y >= 50 && y <= 64)
                    for (int b = 0; b < 3; ++b)
                        if (x >= 21 * b && x <= 21 * b + 21) button = b;
            }
            // The third button (and its key s) is the presentation's pause switch, as the space
            // bar is: the match stops at its next event in the interrupted-match menu.
            if (button == 2) {
                Praesentation_Pause ^= 1;
                HOST_LOG("match", Debug, "pause switch %d at minute %d", int(Praesentation_Pause), int(m));
            }
            if (button == 0 || button == 1) {
                const int32_t w = Spiel_Status[0][SS::Wettbewerb];
                if (w < 9) {
                    Verzweiger_Zeigen(button + 1, m + 200);
                } else {
                    const int32_t record = w >= Spiel_Status_Record_Basis ? w - Spiel_Status_Record_Basis : -1;
                    // The competition type is handed over through a global for the length of this
                    // one call and set back to -1 afterwards, so that later calls do not pick up a
                    // stale type.
                    Aufruf_Wettbewerb_Art = record >= 0 ? Wettbewerb_Art_Von(record) : -1;
                    Call_UebrigeSpiele(record, 1, 0);
                    Aufruf_Wettbewerb_Art = -1;
                }
                Spielfeld_Neu = 1;
            }
        }
        if (Spielfeld_Neu) {
            Trace_Printf("Spielfeld_Aufbau");
            Spielfeld_Aufbau(ended, view_mode, m);
            Trace_Printf("Spielfeld_Aufbau2");
        }
        Szene.Minute = m;
        bool any = false, first_of_minute = true;
        for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
            Spiel_Arbeitsdaten& w = Spiel_Arbeit[s];
            const uint32_t decided = Spiel_Status_U32(s, SS::Entschieden);
            const int32_t n = Spiel_Status[s][SS::Anzahl];
            for (int32_t p = 0; p < n; ++p) {
                // Three bit sets keep a pairing out: finished for good, decided in the stored
                // state, and stopped in this period.
                if ((w.Beendet | decided | ended[s]) >> p & 1) continue;
                uint16_t teams[2];
                if (!Paarung_Von(s, p, &teams[0], &teams[1])) continue;
                // With last 45 and stoppage 3, minute 45 is still played, 46 and 47 each end a
                // pairing on an even draw, and 48 ends whatever is left. With stoppage 0 the
                // pairings end on reaching minute last, without a chance test in it.
                if ((m > last && Random_Range(0, 1) == 1) || m == last + stoppage) {
                    w.Minute[p] = uint8_t(m);
                    ended[s] |= 1u << p;
                    if (last == 90 || last == 120 || last == 40) Tafel_Anlegen(2 | 4 | 8, s, p);
                    continue;
                }
                any = true;
                Aktueller_Spielstatus = s;
                Aktuelle_Paarung = p;
                // The clock is redrawn once per minute, at the first pairing still running, after
                // the current state and pairing have been set.
                if (first_of_minute) {
                    first_of_minute = false;
                    if (!(Einstellungen[132] && !Tafel_Anzahl)) Minute_Anzeigen(m);
                    if (scene_view && Tafel_Anzahl) Tempo_Delay(0);
                }
                w.Minute[p] = uint8_t(m);
                // Eighteen bytes per pairing, nine for each side. o and x point to the attacking
                // and the defending half and have to change together with K, own and other.
                uint8_t* rec = w.Werte[p];
                const uint8_t home_flag = Spiel_Status[s][SS::Flags] & HEIMRECHT;
                for (int32_t side = 0; side < 2; ++side) {
                    // A copy, because a scene can hand the attack to the other side. Changing the
                    // loop counter itself would cost one side its turn or repeat it.
                    int32_t K = side;
                    uint16_t own = teams[K], other = teams[1 - K];
                    const uint8_t* o = rec + 9 * K;
                    const uint8_t* x = rec + 9 * (1 - K);
                    // Marks the away side of a match with home advantage. It widens the chance
                    // draw from 0-60 to 0-64 and takes 8 off the attack quality further down.
                    const int32_t h = K == 0 ? 0 : (home_flag ? 1 : 0);
                    if (Praesentation_Aktiv) {
                        Trace_Printf("CHECK_BUTTONS2");
                        Szenen_Schalter(&Anzeige_Tafel);
                    }
                    Szene.Seite = K;
                    Szene.Paarung = p;
                    const int32_t range = std::clamp<int32_t>(o[7], 30, 80);
                    Szene.Schussweite = range;
                    // At a range of 30 no foul is possible, and at 80 draws 0-49 of 220 bring one.
                    // The test runs in every turn, whether or not a chance follows.
                    if (Random_Range(0, 220) < range - 30) {
                        const int32_t code = Foul_Folgen(-1, 0, K);
                        if (code & 0x80) {
                            Spielfeld_Neu = 1;
                            Anzeige_Zeichnen();
                        }
                    }
                    const int32_t threshold = Chancen_Schwelle(o[8], x[8], indoor, traits_of(own), traits_of(other));
                    if (Random_Lcg(0, 4 * h + 60) > threshold) continue;
                    ++w.Chancen[p][K];
                    const bool watch = watched(teams[0]) || watched(teams[1]);
                    if (watch) {
                        Tafel_Anlegen(2 | 4, s, p);
                        Anzeige_Zeichnen();
                    }
                    // The chance has already been counted at this point, but a side with no
                    // strength value gets no attack out of it.
                    if (o[2] == 0) continue;
                    Spieldruck_Setzen(s, p, K, 2);
                    // Example: strength 40, a draw of 30 and byte 8 at 2 give 40 + 3 + 4 - 9 = 38.
                    // The bonus on the next line lasts until the minute in byte 6, held to 50-130,
                    // so no side loses it before minute 50.
                    int32_t A = o[2] + Random_Lcg(0, range) / 10 + 2 * o[8] - 9 - bit(traits_of(own), 7) - bit(traits_of(other), 7);
                    if (m < std::clamp<int32_t>(o[6], 50, 130)) A += Random_Lcg(6, 12);
                    // Byte 8 cuts both ways: a high value raises the threshold and the own attack,
                    // but lowers the defence. A 1 adds 4 here, a 3 adds nothing.
                    int32_t D = x[2] + 2 * (3 - x[8]);
                    if (Random_Lcg(0, 100) < x[6]) D += 5;
                    int32_t live = 0;
                    bool scene = scene_view && Spiel_Status[s][SS::Live + p] && !indoor && teams[0] < Anzahl_Ligavereine &&
                                 teams[1] < Anzahl_Ligavereine;
                    int32_t g[2];
                    if (watch) {
                        Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
                        Computer_Taktik(own, other, g[K], g[1 - K], p, K, m, s);
                        live = 1;
                        Szenen_Paarung_Suchen(teams[0], teams[1]);
                        Ballmarke_Bewegen(0, 0, (1 - 2 * K) * Random_Range(10, 35));
                    }
                    if (followed(teams[0]) || followed(teams[1])) live = 2;
                    if (Random_Lcg(0, 40) == 0) {
                        // The score is read afresh before each tactics call, since a goal by the
                        // other side may have fallen earlier in the same minute.
                        Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
                        Computer_Taktik(own, other, g[K], g[1 - K], p, K, m, s);
                    }
                    if (Random_Lcg(0, 40) == 0) Auswechslung(own, -1, 10);
                    Szene.Schiedsrichter = Spiel_Status[s][SS::Schiedsrichter + p];
                    // The stored byte is signed; without the cast a value of 0xFB would arrive as
                    // 251 and not as -5.
                    Szene.Temperatur = int8_t(Spiel_Status[s][SS::Temperatur + p]);
                    Szene.Wetter = Spiel_Status[s][SS::Wetter + p];
                    // Example: A 44 and D 36 give 4 + 13 = 17; the better side gains another 4,
                    // capped at 21, and the table makes it 31. For an away side with h = 1 the
                    // same values give 9, then 13, then 27.
                    int32_t Q = (A - D) / 2 + 13 - 8 * h;
                    if (D < A && Q < 20) Q = std::min(Q + (A - D) / 2, 21);
                    Q = Chancen_Qualitaet(Q);
                    int32_t set_piece = 0;
                    if (Random_Lcg(0, 5) == 0) set_piece = 1;
                    // A corner replaces a free kick drawn just before. Set pieces never go through
                    // the scene engine, so set_piece and engine_shot exclude each other from here
                    // on.
                    if (Random_Lcg(0, 6) == 0) set_piece = 3;
                    if (set_piece) scene = false;
                    if (!(Random_Lcg(0, 4 - h) == 0 || Random_Lcg(0, 4 * h + 56) < Q)) continue;
                    Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
                    Spieldruck_Setzen(s, p, K, 3);
                    if (live) {
                        Tafel_Anlegen(2 | 4, s, p);
                        Anzeige_Zeichnen();
                    }
                    // Cleared before a scene or a draw fills them, because the bookings below take
                    // any value other than Kein_Spieler as a real player of this shot.
                    Torschuetze = Vorlagengeber = Torwart = Kein_Spieler;
                    if (live == 1) Praesentation_Hinweis(1);
                    Schuss_Erfolgt = 0;
                    Schuss_Distanz = 0;
                    if (own >= Anzahl_Ligavereine) scene = false;
                    bool shot = false, engine_shot = false;
                    int32_t v = 0, r = 0, scorer_value = 0, assist_value = 0;
                    if (scene) {
                        Ballmarke_Bewegen(0, 0, (1 - 2 * K) * Random_Range(21, 45));
                        const int32_t result = Szene_Spielen(teams, K);
                        Spielfeld_Neu = 1;
                        Praesentation_Hinweis(2);
                        // The ball changed hands during the scene. All five views of the attacking
                        // side are swapped together, so the rest of the turn books the shot for
                        // the team that took it.
                        if (result & 0x80) {
                            K = 1 - K;
                            std::swap(own, other);
                            o = rec + 9 * K;
                            x = rec + 9 * (1 - K);
                        }
                        shot = engine_shot = (result & 1) != 0;
                        Kopfball = Szene.Schuss_Geblockt != 0;
                        // Only scenes with a shot are kept; the others end here.
                        if (!engine_shot) Szenenpuffer_Freigeben();
                    } else {
                        const int32_t U = set_piece == 0 ? 0 : set_piece == 1 ? 1 : 3;
                        v = o[3 + U];
                        if (v == 0) {
                            shot = set_piece != 0;
                        } else {
                            r = x[1];
                            // Example: v 50 against r 44 gives 8, so draws below 32 of 0-90 bring
                            // a shot. The clamp keeps that limit between 12 and 60; a set piece
                            // with a value above 0 always leads to a shot.
                            const int32_t q2 = std::clamp(v + 2 - r, 3, 15);
                            shot = set_piece || Random_Lcg(0, 4) == 0 || Random_Range(0, 90) < 4 * q2;
                        }
                        if (shot) {
                            if (live) Ballmarke_Bewegen(0, 0, (1 - 2 * K) * Random_Range(21, 45));
                            Torschuetze = Ausfuehrenden_Waehlen(own, set_piece == 1 ? 2 : 0, 4094);
                            // Schuetzen_Wert belongs to the latest selection. It must be copied
                            // before the assisting player is chosen, or his value would overwrite
                            // the scorer's.
                            scorer_value = Schuetzen_Wert;
                            if (set_piece != 1) {
                                Vorlagengeber = Ausfuehrenden_Waehlen(own, (set_piece == 3 ? 3 : 1) | 0x80, Torschuetze);
                                assist_value = Schuetzen_Wert;
                            }
                        }
                        if (full_club(other)) Torwart = keeper_of(other);
                    }
                    if (!shot) {
                        if (live) Spieldruck_Setzen(s, p, K, 1);
                        continue;
                    }
                    // The shot.
                    if (live) Ballmarke_Bewegen(0, 0, (1 - 2 * K) * Random_Range(40, 50));
                    const uint16_t own_traits = traits_of(own), other_traits = traits_of(other);
                    int32_t d;
                    if (engine_shot) {
                        // Multiplying first keeps the half steps: a distance of 7 becomes 17,
                        // where dividing first would give 14.
                        d = Szene.Distanz * 5 / 2;
                    } else {
                        int32_t M = 30;
                        // A lead of more than 20 shortens the longest shot. As the lower bound of
                        // 25 applies right after, the effect is 25 in place of 30, moved by at
                        // most one by the two traits.
                        if (r < v - 20) M = 30 - (v - r);
                        M = std::max(M, 25) - bit(own_traits, 5) + bit(own_traits, 3);
                        d = Random_Lcg(9, M);
                        // Set pieces get a second draw when they land inside 17, which makes
                        // penalties rarer, since a free kick from there becomes one below.
                        if (d < 17 && set_piece) d = Random_Lcg(9, M);
                        Kopfball = Random_Lcg(0, 5) == 0;
                    }
                    int32_t S;
                    if (full_club(own) && Torschuetze != Kein_Spieler)
                        S = Spieler_Aktionswert(Torschuetze, bit(own_traits, 1) && d < 15 ? 1031 : 135, 100, own, 255, 255);
                    else
                        S = generic_value(o, false);
                    int32_t G;
                    if (Torwart == Kein_Spieler) {
                        G = full_club(other) ? 0 : generic_value(x, true);
                    } else {
                        G = Spieler_Aktionswert(Torwart, 7, 100, other, 255, 255);
                        // A keeper with one of these status bits set may drop to a quarter of his
                        // value. The draw of 10-25 has to exceed the distance, so it happens at 9
                        // without fail and from 25 on not at all.
                        if ((Spieler_Status[Torwart] & 3) && Random_Lcg(10, 25) > d) G /= 4;
                    }
                    int32_t Q3 = 0, T = 0;
                    if (set_piece == 0) {
                        // The weaker the keeper, the more often a header replaces both values. At
                        // distance 10 it then counts 70 against 30, whoever takes it.
                        if (Kopfball && Random_Lcg(0, 100) > G) {
                            S = 80 - d;
                            G = 30;
                        }
                        G = G * 4 / 5;
                        // Distance counts twice, as a percentage and as a deduction. S 80 from 20
                        // gives 64 - 20 = 44; a keeper of 50 counts 40; with a draw of 10 the
                        // result is 14.
                        S = S * (100 - d) / 100 - d;
                        Q3 = std::clamp(S - G + Random_Lcg(5, 20), 4, 21);
                    } else {
                        if (!engine_shot && d > 30) d = Random_Lcg(17, 35);
                        // Inside 17 the free kick becomes a penalty. Its outcome is settled by
                        // Elfmeter_Ausgang, and T carries just yes or no: 150 beats every draw of
                        // 1-149 below, 0 beats none.
                        if (set_piece == 1 && d < 17) {
                            set_piece = 2;
                            Kopfball = 0;
                            const int32_t penalty_value = Torschuetze != Kein_Spieler ? Spieler_Aktionswert(Torschuetze, 0x0080, 100, own, 255, 255) : 0;
                            scorer_value = (scorer_value + penalty_value) / 2;
                            T = Elfmeter_Ausgang(Torschuetze, live, 0) ? 150 : 0;
                            uint8_t mm;
                            if (T && Ist_Manager_Verein(own, &mm) && mm < 4)
                                Manager_U16_Setzen(mm, MR::Elfmeter_Schuetze, uint16_t(Torschuetze + 1));
                        } else if (set_piece == 1) {
                            // Example: distance 20 and a taker worth 60 give 50 - 8 + 30 = 72. The
                            // rounding to steps of 5 on the next line comes afterwards, so it
                            // changes the reported distance but not the odds.
                            T = 50 - 2 * (d - 16) + scorer_value / 2;
                            if (d > 22) d = d / 5 * 5;
                        } else {
                            T = assist_value / 2 + scorer_value / 2;
                        }
                        // Free kicks and corners are weighed against half the keeper's value: T 72
                        // against a keeper of 60 leaves 42. A header moves that by up to 20 either
                        // way, and the clamp before the byte cast keeps large values from
                        // wrapping.
                        if (set_piece != 2) {
                            G /= 2;
                            T = G < T ? T - G : 0;
                            if (Kopfball) {
                                uint8_t t = uint8_t(std::clamp(T, 0, 255));
                                Add_Clamped_Byte(&t, Random_Lcg(0, 40) - 20, 0, 100);
                                T = t;
                            }
                        }
                    }
                    Schuss_Distanz = d;
                    Standard = uint8_t(set_piece);
                    // Goals, shots and events after minute 89 are booked as 89, which keeps the
                    // five-minute block at 17 or below.
                    const int32_t capped = std::min(m, 89);
                    shot_statistics(teams, capped / 5);
                    Q3 += 2 * bit(own_traits, 2) + bit(own_traits, 0) + bit(other_traits, 0);
                    bool goal;
                    // A set piece with T 42 scores on draws 1-41 of 149. Open play first loses a
                    // quarter of its shots outright and then needs a draw of 0-20 below Q3.
                    if (set_piece) goal = Random_Lcg(1, 149) < T;
                    else goal = Random_Lcg(0, 3) != 0 && Random_Lcg(0, 20) < Q3;
                    // Without a keeper every shot on target goes in.
                    if (G == 0) goal = true;
                    if (engine_shot && Szenenpuffer) {
                        if (goal) Szenenpuffer_Code(3);
                        Stadion_Szene_Aufbauen(teams[0], teams[1], s, p);
                        // The replay draws the numbers the recording was made with.
                        Lcg_State = uint32_t(Random_Range(30, 50) * 2000);
                        Szenenpuffer_Ende();
                    }
                    if (goal) {
                        // Has to run before the clearing call that follows, which would otherwise
                        // wipe the pending marks of a goal.
                        offside_marks(128, 1);
                        Spiel_Status_U32_Erhoehen(s, SZ::Tore);
                        if (live) Ballmarke_Bewegen(0, 0, (1 - 2 * K) * 52);
                        if (live == 2) Praesentation_Hinweis(3);
                    }
                    offside_marks(128, 0);
                    if (goal) {
                        Trace_Printf("Para3:%d", own == teams[1] ? 1 : 0);
                        Torliste_Eintragen(s, p, own == teams[1], Torschuetze, capped);
                    }
                    uint8_t own_manager = Kein_Manager;
                    // The goal is already decided, so the manager's choice changes who is booked
                    // below and not the outcome. A negative pick keeps the drawn players.
                    if (set_piece && watch && Ist_Manager_Verein(own, &own_manager) && own_manager < 4 &&
                        Praesentation_Aktiv && !indoor) {
                        static const char* const titles[4] = {"", "Freisto\xE1sch\x81tze:", "Elfmetersch\x81tze:", "Eckballsch\x81tze:"};
                        const int32_t pick = Schuetzen_Waehlen(titles[set_piece], own);
                        if (pick >= 0 && set_piece == 3) {
                            // The taker crosses: the header is somebody else's.
                            Vorlagengeber = uint16_t(pick);
                            if (Torschuetze == Vorlagengeber)
                                Torschuetze = Ausfuehrenden_Waehlen(own, 0, Vorlagengeber);
                        } else if (pick >= 0) {
                            Torschuetze = uint16_t(pick);
                            Vorlagengeber = Kein_Spieler;
                        }
                    }
                    const int32_t side_of_own = own == teams[1] ? 1 : 0;
                    Bericht_Ereignis(Spiel_Arbeit[s].Bericht[p], goal ? 0 : 1, side_of_own, Torschuetze,
                                     Vorlagengeber, capped);
                    Spielereignis_Anhaengen(s, own, goal ? 0 : 1, Torschuetze, capped);
                    const int32_t kind = Spiel_Status[s][SS::Art];
                    // Uses the players as they stand after the taker dialog. Assists are booked
                    // for open play and corners alone, and a player missing from the squad yields
                    // slot -1, which Einsatz_Buchen ignores.
                    if (goal && Torschuetze != Kein_Spieler) Einsatz_Buchen(kind, slot_of(own, Torschuetze), 100, own, 1, capped);
                    if (goal && (set_piece == 0 || set_piece == 3) && Vorlagengeber != Kein_Spieler)
                        Einsatz_Buchen(kind, slot_of(own, Vorlagengeber), 100, own, 2, 90);
                    if (engine_shot && Szenenpuffer && Torschuetze != Kein_Spieler) {
                        if (goal)
                            Torszene_Speichern("torsch", teams[0], teams[1], Torschuetze, Vorlagengeber, 1, side_of_own,
                                               Szene.Distanz, Torwart);
                        Torszene_Speichern("spschau", teams[0], teams[1], Torschuetze, Vorlagengeber, goal, side_of_own,
                                           Szene.Distanz, Torwart);
                    }
                    // The watched match shows its chance in three dimensions when the scene
                    // switches let it: the recorded play, or the set piece staged.
                    // A right click while the match waited (Match_Skip_Flag) skips the scene.
                    if (live == 1 && Praesentation_Aktiv && scene_view && Match_Skip_Flag) {
                        // The click is used up here, so it skips this one scene and not the next.
                        Match_Skip_Flag = 0;
                    } else if (live == 1 && Praesentation_Aktiv && scene_view) {
                        if (engine_shot && Szenenpuffer && Spielfunktionen[24] == 0)
                            Szene_3D_Zeigen(teams[0], teams[1], m, 0, goal ? 0 : 1);
                        else if (set_piece && Spielfunktionen[25] == 0) {
                            Stadion_Szene_Aufbauen(teams[0], teams[1], s, p);
                            Szene_3D_Zeigen(teams[0], teams[1], m, set_piece, goal ? 0 : 1);
                        }
                    }
                    // Freed only now because storing and showing the scene both read the buffer.
                    if (engine_shot) Szenenpuffer_Freigeben();
                    // Adds the detail entry to the shot: 2 for open play, 7 to 9 for set pieces 1
                    // to 3. The distance stops at 127 because Ereignisse_Zaehlen reads the team
                    // from bit 7 upward, which leaves seven bits below it.
                    Spielereignis_Anhaengen(s, own, set_piece == 0 ? 2 : set_piece + 6, Vorlagengeber, std::min(d, 127));
                    if (goal) {
                        int32_t gh = side_of_own == 0, ga = side_of_own == 1;
                        // Adds one goal to the scoring side. The new score must be stored before
                        // the conceding side's tactics are worked out below, since they read it
                        // back.
                        Spiel_Ergebnis(s, 1, p, &gh, &ga, 1, 255, 0);
                    }
                    if (live) {
                        if (goal) {
                            Trace_Printf("-->>i2:%d erg[0]=%d erg[1]=%d", p, g[0], g[1]);
                            Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
                            Computer_Taktik(other, own, g[1 - side_of_own], g[side_of_own], p, 1 - side_of_own, m, s);
                            Trikotfarben_Waehlen(teams[0], 0);
                            Trikotfarben_Waehlen(teams[1], 1);
                            Gegentor_Seite = uint8_t(1 - side_of_own);
                            const int32_t r25 = Einstellungen[25];
                            const bool follow = followed(teams[0]) || followed(teams[1]);
                            // Higher settings widen the choice: 1 takes set-piece goals of matches
                            // not followed, 2 all goals of those matches, 3 also set-piece goals
                            // of followed ones, 4 every goal.
                            Wiederholung_Flag = r25 && ((set_piece && !follow) || (r25 >= 2 && !follow) ||
                                                        (r25 >= 3 && set_piece && follow) || r25 >= 4);
                            Trace_Printf("Spielf._Malen");
                            Tafel_Anlegen(2 | 4, s, p);
                        } else {
                            Spieldruck_Setzen(s, p, K, 1);
                        }
                    }
                }
            }
        }
        // Once no pairing was played in a minute, the remaining minutes would be empty.
        if (!any) break;
    }
    // The end of the period.
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
        const uint32_t decided = Spiel_Status_U32(s, SS::Entschieden);
        const int32_t n = Spiel_Status[s][SS::Anzahl];
        for (int32_t p = 0; p < n; ++p) {
            // Reads Beendet afresh; pairings closed in an earlier period must not be processed
            // again.
            if ((Spiel_Arbeit[s].Beendet | decided) >> p & 1) continue;
            period_end(s, p, last);
        }
    }
    if ((last == 90 || last == 120 || last == 40) && Tafel_Anzahl) {
        Trace_Printf("EIN: %d", last);
        if (Spiel_Status[0][SS::Wettbewerb] < 9) Verzweiger_Zeigen(2, last);
        Trace_Printf("ENDE");
    }
    Spiel_Im_Gang = 0;
    if (first == 1) return Halbzeit_Ablauf();
    return 0;
}
