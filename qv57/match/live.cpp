// The live match screen: boards, momentum, goal list, venue, conference view, premiums.
#include "match/live.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/anzeige.h"
#include "match/spieltag_anzeige.h"
#include "match/elfmeter.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"

// Keeps the list of boards for the matches shown live and carries their state from the match-day
// records to the scoreboard. Spielfeld_Aufbau rebuilds the list through Tafel_Anlegen when
// Spielfeld_Neu is set, and Tafel_Update then has Ereignisse_Sammeln decode the events behind
// every board; Ereignisse_Uebernehmen copies them on to the display. Two numberings run side by
// side: the index in Tafeln, and the place on the scoreboard, which anzeige_brett derives from it.
// Much of the drawing depends on Praesentation_Aktiv, which Praesentation_Start sets. Pressure
// values, the goal list, league tables, shootouts and match premiums are handled here too.
Tafel Tafeln[Tafel_Max];
int32_t Tafel_Anzahl = 0;
int32_t Aktuelle_Tafel = 0;
uint16_t Szenen_Paarungen[6][2];
int32_t Szenen_Paarungen_Anzahl = 0;
int32_t Formation_Index = 0;
const int32_t Tafel_Zeile[Tafel_Max] = {138, 172, 104, 206, 0, 0};
uint8_t Praemie_Gezahlt = 0;
uint8_t Praesentation_Aktiv = 0;
// Leads from a scoreboard place back to the index in Tafeln, the reverse of anzeige_brett; -1
// marks a place without a board. Ereignisse_Uebernehmen checks an entry against Tafel_Anzahl
// before it follows it.
int32_t Anzeige_Brett_Tafel[Anzeige_Bretter] = {-1, -1, -1, -1};
int32_t Anzeige_Halten = 0;
int32_t Anzeige_Gezeichnet = 0;
int32_t Praesentation_Laeuft = 0;
int32_t Torszenen_Fenster = 0;

namespace {

// Base interest by competition kind, 0 to 14; Spiel_Interesse uses 5 for a kind beyond the table.
constexpr int32_t kInteresse[15] = {5, 5, 10, 15, 12, 10, 5, 10, 5, 10, 5, 31, 10, 10, 10};
// Indexed by the difficulty, clamped to 0-10; the last level pays nothing.
constexpr int32_t kSieg_Praemie[11] = {1200000, 1200000, 1200000, 1200000, 800000, 800000,
                                       800000,  400000,  400000,  200000,  0};
constexpr int32_t kRemis_Praemie[11] = {600000, 600000, 600000, 600000, 400000, 400000,
                                        400000, 200000, 300000, 100000, 0};

// The range check must come first: a team number outside the table would otherwise index
// Team_Bonus out of bounds.
bool watched(uint16_t team) { return team < Anzahl_Teams && (Team_Bonus[team] & 0x80); }
// m is read only after Ist_Manager_Verein has said yes, and only manager numbers 0 to 3 count
// here.
bool human(uint16_t team) {
    uint8_t m;
    return team < Anzahl_Teams && Ist_Manager_Verein(team, &m) && m < 4;
}
// The minute of the last random change of board, so that several calls within one minute do not
// draw again.
int32_t last_board_change = -1;
bool shown_drawn = false;

// Finds the first board with the team on either side, so home or away serves equally well as the
// key; -1 when the team has no board.
int32_t board_of(uint16_t team) {
    for (int b = 0; b < Tafel_Anzahl; ++b)
        if (Tafeln[b].teams[0] == team || Tafeln[b].teams[1] == team) return b;
    return -1;
}

// The scoreboard shows only the human managers' matches: board b's place among them, or -1.
int32_t anzeige_brett(int32_t b) {
    if (b < 0 || b >= Tafel_Anzahl || b >= Tafel_Max) return -1;
    if (!human(Tafeln[b].teams[0]) && !human(Tafeln[b].teams[1])) return -1;
    int32_t n = 0;
    // The place is the number of human matches before b: if boards 0 and 2 are human and board 1
    // is not, board 2 gets place 1.
    for (int i = 0; i < b; ++i) n += human(Tafeln[i].teams[0]) || human(Tafeln[i].teams[1]);
    return n < Anzeige_Bretter ? n : -1;
}

// The scoreboard's counters of a pairing from the event list: bookings at 3 and 8, sendings-off
// at 4 and 9.
void karten_zaehlen(int32_t s, uint16_t home, int32_t* counters) {
    // An event is two words: kind (top 4 bits) and player (low 12), then team (top 9 bits) and
    // minute (low 7). A second word of 707 is team 5, minute 67.
    const std::vector<uint16_t>& list = Spiel_Arbeit[s].Ereignisse;
    // Bounded by both the recorded fill level and the real length, so a stale count cannot read
    // past the vector.
    const int32_t used = std::min<int32_t>(Spiel_Status_U16(s, SS::Ereignisse_Belegt), int32_t(list.size()));
    for (int32_t i = 0; i + 1 < used; i += 2) {
        const int32_t kind = list[i] >> 12;
        const uint16_t team = list[i + 1] >> 7;
        const int32_t side = team == home ? 0 : 1;
        if (kind == 3) ++counters[3 + 5 * side];
        if (kind == 4 || kind == 5) ++counters[4 + 5 * side];
        // Kinds 0 and 1 are followed by a second pair for another player. It is stepped over here,
        // or it would be taken for an event of its own.
        if (kind == 0 || kind == 1) i += 2;
    }
}

}  // namespace

int32_t Praesentation_Start(int32_t value) {
    if (!Praesentation_Aktiv) HOST_LOG("match", Debug, "live display on");
    Praesentation_Aktiv = 1;
    Anzeige_Halten = 0;
    // Without a display (a match day played without a screen) there is nothing to draw on.
    if (ScreenRP) Anzeige_Flaechen_Anlegen();
    // Or-ed in, so refresh requests already pending survive.
    Anzeige_Tafel.refresh |= Anzeige_Neu;
    return Anzeige_Wert(value);
}
void Praesentation_Schliessen() { Praesentation_Aktiv = 0; }

void Ereignisse_Uebernehmen() {
    for (int32_t a = 0; a < Anzeige_Tafel.anzahl && a < Anzeige_Bretter; ++a) {
        const int32_t b = Anzeige_Brett_Tafel[a];
        // A place may hold -1 or an index from an earlier, longer list; both are passed over.
        if (b < 0 || b >= Tafel_Anzahl) continue;
        const Tafel& t = Tafeln[b];
        Anzeige_Ereignisblock& e = Anzeige_Tafel.ereignisse[a];
        // Cleared first, so a list shorter than the last one leaves no old entries behind.
        e = Anzeige_Ereignisblock{};
        // Events past the display's limit are dropped; those earliest in the list are kept.
        for (int32_t i = 0; i < t.anzahl && i < Anzeige_Ereignisse_Max; ++i) {
            const Tafel_Ereignis& x = t.ereignisse[i];
            e.minute[i] = x.minute;
            e.art[i] = x.code;
            e.spieler[i] = x.spieler;
            e.seite[i] = x.seite;
            std::snprintf(e.name1[i], sizeof e.name1[i], "%s", x.name);
            std::snprintf(e.name2[i], sizeof e.name2[i], "%s", x.name2);
        }
    }
    Pause_Anfrage = 1;
}

// Starts from the value of the competition kind and raises it towards the end of a league season
// or in the last round of a cup.
int32_t Spiel_Interesse(int32_t s) {
    const int32_t kind = Spiel_Status[s][SS::Art];
    const int32_t base = kind < 15 ? kInteresse[kind] : 5;
    // These two kinds keep their base value however late the round is.
    if (kind == 9 || kind == 11) return base;
    const int32_t league = Spiel_Status_Liga(s);
    if (league >= 0) {
        const int32_t md = Liga_Spieltag[league], all = Liga_Spieltage[league];
        // Only the last four match days gain. With 34 in all, day 30 adds nothing, day 31 adds 6
        // and day 34 adds 15.
        return md > all - 4 ? base + 15 - 3 * (all - md) : base;
    }
    const int32_t r = Spiel_Status_Record(s);
    if (r < 0) return base;
    const uint8_t* w = Wettbewerbe[r];
    // True once no more than one round is left. A last round that leads into a further stage adds
    // 5, a real final 15.
    if (w[WB::Runden] <= w[WB::Gespielt] + 1) return w[WB::Folgestufe] ? base + 5 : base + 15;
    return base;
}

// Returns 1 only when the pairing is newly stored. It gives 0 when neither team is watched,
// setting 40 is on, all six places are taken or the pairing is already there.
int32_t Paarung_Merken(uint16_t home, uint16_t away) {
    if (!watched(home) && !watched(away)) return 0;
    if (Einstellungen[40] || Szenen_Paarungen_Anzahl >= 6) return 0;
    for (int i = 0; i < Szenen_Paarungen_Anzahl; ++i)
        if (Szenen_Paarungen[i][0] == home && Szenen_Paarungen[i][1] == away) return 0;
    const int32_t i = Szenen_Paarungen_Anzahl++;
    Szenen_Paarungen[i][0] = home;
    Szenen_Paarungen[i][1] = away;
    // Marks the current pairing as live, so the caller must have set both globals before the call;
    // out of range they are ignored.
    if (Aktueller_Spielstatus >= 0 && Aktueller_Spielstatus < Spiel_Status_Max && Aktuelle_Paarung >= 0 &&
        Aktuelle_Paarung < 33)
        Spiel_Status[Aktueller_Spielstatus][SS::Live + Aktuelle_Paarung] = 1;
    // Pairing i owns the line-up slots 2i and 2i+1, so pairing 2 fills slots 4 and 5.
    Auto_Aufstellung(home, 2 * i);
    Auto_Aufstellung(away, 2 * i + 1);
    return 1;
}

// The order of home and away matters. Without a match Formation_Index keeps its old value.
void Szenen_Paarung_Suchen(uint16_t home, uint16_t away) {
    for (int i = 0; i < Szenen_Paarungen_Anzahl; ++i)
        if (Szenen_Paarungen[i][0] == home && Szenen_Paarungen[i][1] == away) Formation_Index = i;
}

// Pressure is a byte from 0 to 200 with 100 as balance; side 0 pulls it up, side 1 down.
// Druck_Ziel holds the target, and Druck the shown value that trails behind it.
void Spieldruck_Setzen(int32_t s, int32_t p, int32_t side, int32_t kind) {
    if (s < 0 || s >= Spiel_Status_Max || p < 0 || p >= 32) return;
    const int32_t t = Spiel_Status[s][SS::Druck_Ziel + p];
    int32_t d = t - 100;
    if (kind == 1) {
        // Kind 1 lets the pressure fade by one step towards balance from either side: 120 gives d
        // = 19 (target 119), 80 gives -20 and then -19 (target 81), and 100 stays.
        d = t + (t <= 100 ? 1 : 0) - 101;
        if (d < 0) ++d;
    } else {
        const int32_t e = side == 0 ? 100 : -100;
        // Kind 2 covers a fifth of the way to the side's extreme, other kinds a seventh. From
        // balance, side 0 reaches 120 with kind 2 and 114 otherwise.
        d = kind == 2 ? (e + 4 * d) / 5 : (e + 6 * d) / 7;
    }
    d = std::clamp(d, -100, 100);
    const int32_t target = d + 100;
    Spiel_Status[s][SS::Druck_Ziel + p] = uint8_t(target);
    int32_t shown = Spiel_Status[s][SS::Druck + p];
    // The shown value moves at most 4 per call: with a target of 120 it goes from 100 to 104
    // first.
    shown += std::clamp(target - shown, -4, 4);
    Spiel_Status[s][SS::Druck + p] = uint8_t(shown);
    uint16_t home, away;
    // Both values are stored by now, so a match without a board still keeps its pressure up to
    // date.
    if (!Paarung_Von(s, p, &home, &away)) return;
    const int32_t b = board_of(side == 0 ? away : home);
    if (b < 0) return;
    Trace_Printf("-> SP[%d]: A(%d) Z(%d)", b, shown, target);
    const int32_t a = anzeige_brett(b);
    if (a < 0) return;
    Anzeige_Tafel.spannung[a] = shown;
    Spannung_Protokollieren(a);
}

void Torliste_Eintragen(int32_t s, int32_t p, int32_t away, uint16_t scorer, int32_t minute) {
    if (s < 0 || s >= Spiel_Status_Max || p < 0 || p >= 32) return;
    // The record holds three columns of 11 rows: minutes from byte 32, sides from 44 and two-byte
    // scorers from 56. A minute of 0 marks a free row.
    uint8_t* r = Spiel_Arbeit[s].Bericht[p];
    int32_t i = 0;
    while (i < 11 && r[32 + i]) ++i;
    if (i == 11) {
        // When all rows are taken the oldest goal falls out. The three columns must move up
        // together, or minutes, sides and scorers would no longer belong to each other.
        std::memmove(r + 32, r + 33, 10);
        std::memmove(r + 44, r + 45, 10);
        std::memmove(r + 56, r + 58, 20);
        i = 10;
    }
    // At least 1, because a stored 0 would make the row look free and the next goal would
    // overwrite it.
    r[32 + i] = uint8_t(std::max(minute, 1));
    r[44 + i] = uint8_t(away ? 1 : 0);
    r[56 + 2 * i] = uint8_t(scorer);
    r[57 + 2 * i] = uint8_t(scorer >> 8);
}

// The buffer must hold 64 bytes. The order of the cases decides: kinds 5 and 7 win over a neutral
// venue, and that wins over the home club's own ground.
char* Spielort_Text(int32_t s, uint16_t team, char* text) {
    text[0] = 0;
    const int32_t kind = s >= 0 && s < Spiel_Status_Max ? Spiel_Status[s][SS::Art] : 0;
    if (kind == 5 || kind == 7) {
        std::snprintf(text, 64, "%s - %s", Text(1155), Team_Name_Text(team));
    } else if (Neutraler_Ort) {
        std::snprintf(text, 64, "%s", Text(1153));
    } else if (!Hallenturnier_Aktiv && s >= 0 && (Spiel_Status[s][SS::Flags] & HEIMRECHT) && team < Anzahl_Vereine) {
        const char* name = Team_Name_Text(team);
        int j = 0;
        // Copies at most 21 characters of the name and puts Text(1154) in place of each colon. The
        // limit of 60 leaves room for the terminator even when that text is long.
        for (int i = 0; name[i] && i < 21 && j < 60; ++i) {
            if (name[i] == ':') {
                for (const char* c = Text(1154); *c && j < 60; ++c) text[j++] = *c;
            } else {
                text[j++] = name[i];
            }
        }
        text[j] = 0;
    } else if (Hallenturnier_Aktiv) {
        std::snprintf(text, 64, "%s %s", Text(1156), Team_Name_Text(team));
    } else {
        std::snprintf(text, 64, "%s", Text(1155));
    }
    return text;
}

// Flag 1 empties the list, 2 asks for a board, 4 refreshes the existing board of the home team
// instead of adding one, and 0x10 announces venue and referee. Flag 1 alone therefore clears and
// returns 0; 1 comes back only when a board was added or refreshed.
int32_t Tafel_Anlegen(int32_t flags, int32_t s, int32_t p) {
    if (!Praesentation_Aktiv) return 0;
    if (flags & 1) {
        Tafel_Anzahl = 0;
        Anzeige_Anzahl_Loeschen();
    }
    if (!(flags & 2)) return 0;
    uint16_t teams[2];
    if (!Paarung_Von(s, p, &teams[0], &teams[1])) return 0;
    int32_t b = -1;
    if (flags & 4) {
        for (int i = 0; i < Tafel_Anzahl; ++i)
            if (Tafeln[i].teams[0] == teams[0]) b = i;
        if (b < 0) return 0;
    } else {
        // A seventh board is refused.
        if (Tafel_Anzahl >= Tafel_Max) return 0;
        b = Tafel_Anzahl;
        // Resets the slot, so nothing from the board that used it before shows through.
        Tafeln[b] = Tafel{};
        Tafeln[b].teams[0] = teams[0];
        Tafeln[b].teams[1] = teams[1];
        Tafeln[b].state = s;
        Tafeln[b].p = p;
    }
    int32_t g[2];
    Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
    const uint32_t attendance = Spiel_Arbeit[s].Zuschauer[p];
    if (flags & 0x10) {
        Spielort_Text(s, teams[0], Tafeln[b].titel);
        // The low two bits pick one of texts 554-557, bits 3 and 4 one of 558-561: a value of 10
        // gives 556 and 559. The modulo keeps the referee number inside the table.
        const uint8_t ref = Schiedsrichter_Werte[Spiel_Status[s][SS::Schiedsrichter + p] % Anzahl_Schiedsrichter];
        char line[96];
        std::snprintf(line, sizeof line, "(%s, %s)", Text(554 + (ref & 3)), Text(558 + (ref >> 3 & 3)));
        const char* lines[2] = {Tafeln[b].titel, line};
        Praesentation_Zeilen(lines, 2, 0);
    }
    // The byte is read as signed, so 251 means -5 degrees; indoors it is a fixed 21.
    const int32_t temperature = Hallenturnier_Aktiv ? 21 : int8_t(Spiel_Status[s][SS::Temperatur + p]);
    if (!(flags & 4)) {
        // Must happen before anzeige_brett below, which rejects an index that is not yet counted
        // in Tafel_Anzahl.
        ++Tafel_Anzahl;
        HOST_LOG("match", Debug, "board %d: %s - %s, %d degrees", int(b), Team_Name_Text(teams[0]),
                 Team_Name_Text(teams[1]), int(temperature));
    }
    const int32_t a = anzeige_brett(b);
    if (a >= 0) {
        Anzeige_Brett_Tafel[a] = b;
        int32_t counters[10] = {};
        karten_zaehlen(s, teams[0], counters);
        char venue[64];
        Spielort_Text(s, teams[0], venue);
        std::snprintf(Anzeige_Tafel.ort[a], sizeof Anzeige_Tafel.ort[a], "%s", venue);
        // Goals are capped at 9 for the scoreboard only; the stored result is untouched.
        Anzeige_Eintragen(teams[0], teams[1], std::min(g[0], 9), std::min(g[1], 9), counters, int32_t(attendance), a,
                          uint8_t(temperature));
    }
    return 1;
}

void Ereignisse_Sammeln(int32_t s, int32_t p, int32_t board) {
    if (board < 0 || board >= Tafel_Max) return;
    Tafel& t = Tafeln[board];
    // The list is rebuilt from scratch on every call, so repeated updates do not pile up
    // duplicates.
    t.anzahl = 0;
    uint16_t home, away;
    if (!Paarung_Von(s, p, &home, &away)) return;
    Trace_Printf("-> %s-%s", Team_Name_Text(home), Team_Name_Text(away));
    const std::vector<uint16_t>& list = Spiel_Arbeit[s].Ereignisse;
    const int32_t used = std::min<int32_t>(Spiel_Status_U16(s, SS::Ereignisse_Belegt), int32_t(list.size()));
    for (int32_t i = 0; i + 1 < used; i += 2) {
        const int32_t kind = list[i] >> 12, player = list[i] & 0x0FFF;
        const uint16_t team = list[i + 1] >> 7;
        const int32_t minute = list[i + 1] & 127;
        const bool goal_kind = kind == 0 || kind == 1;
        const char* second = "";
        // The second pair supplies the other player's name, but only for kinds 0-2 and 7-9 and a
        // real player; otherwise the name stays empty.
        if (goal_kind && i + 3 < used) {
            const int32_t ck = list[i + 2] >> 12, cp = list[i + 2] & 0x0FFF;
            if ((ck <= 2 || (ck >= 7 && ck <= 9)) && cp != Kein_Spieler) second = Spieler_Name_Text(cp);
        }
        // The event list belongs to the whole state with all its pairings, so events of other
        // matches are filtered out here.
        if (team == home || team == away) {
            // Translates the event kind to the display code; 0 means the event is not listed, as
            // for kind 2 and everything from 6 up.
            static constexpr int32_t kCode[6] = {3, 4, 0, 2, 5, 1};
            const int32_t code = kind < 6 ? kCode[kind] : 0;
            if (code && t.anzahl < 50) {
                Tafel_Ereignis& e = t.ereignisse[t.anzahl++];
                e = Tafel_Ereignis{};
                e.minute = uint16_t(minute);
                e.seite = team != home;
                e.code = uint16_t(code);
                e.spieler = uint16_t(player);
                if (player != Kein_Spieler) std::snprintf(e.name, sizeof e.name, "%s", Spieler_Name_Text(player));
                std::snprintf(e.name2, sizeof e.name2, "%s", second);
                Trace_Printf("  Art: %d Min: %d", code, minute);
            }
        }
        // Stands outside the team test, because the second pair has to be skipped for goals of
        // other matches as well.
        if (goal_kind) i += 2;
    }
    Trace_Printf(" <- Ereignis Ende");
}

void Tafel_Update() {
    for (int b = 0; b < Tafel_Anzahl; ++b) {
        Trace_Printf("U: akttafel=%d", Aktuelle_Tafel);
        Ereignisse_Sammeln(Tafeln[b].state, Tafeln[b].p, b);
    }
    Trace_Printf("E-U");
    Balken_Tore();
}

// ended may be null; otherwise it holds one word per state, in which bit p marks pairing p as
// over. Boards are rebuilt only when Spielfeld_Neu was set and the mode is 2; otherwise the
// existing ones are just updated and redrawn.
void Spielfeld_Aufbau(const uint32_t* ended, int32_t mode, int32_t minute) {
    bool redraw = false;
    // Taken once at the start, since the flag is cleared after the loop and every pairing has to
    // see the same answer.
    const bool rebuild = Spielfeld_Neu != 0;
    bool list_cleared = false;
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
        const uint32_t skip = (ended ? ended[s] : 0) | Spiel_Status_U32(s, SS::Entschieden);
        for (int32_t p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) {
            if (skip >> p & 1) continue;
            uint16_t home, away;
            if (!Paarung_Von(s, p, &home, &away)) continue;
            int32_t paint = 0;
            if (!Praesentation_Aktiv) redraw = true;
            if (mode == 2 && (watched(home) || watched(away))) {
                paint = 2;
                redraw = true;
            }
            if (!rebuild || paint != 2) continue;
            shown_drawn = true;
            // In minute 1 the new board is announced with venue and referee.
            if (minute == 1) paint |= 0x10;
            if (minute == 2 && !rebuild) paint |= 4;
            Aktueller_Spielstatus = s;
            Aktuelle_Paarung = p;
            if (!Praesentation_Aktiv) Praesentation_Start(1);
            Trace_Printf("SP-Malen:%d %d %d %d", paint, int(rebuild), s, p);
            // Emptied once, at the first match to be shown. If there is none, the old boards stay.
            if (!list_cleared) {
                Tafel_Anzahl = 0;
                Anzeige_Anzahl_Loeschen();
                list_cleared = true;
            }
            Tafel_Anlegen(paint, s, p);
        }
    }
    if (rebuild && Tafel_Anzahl) HOST_LOG("match", Debug, "%d boards at minute %d", int(Tafel_Anzahl), int(minute));
    Spielfeld_Neu = 0;
    // A new board is drawn by lot in minute 1 and every tenth minute, once per minute, and at any
    // time when the current index no longer fits the list.
    if (Tafel_Anzahl && ((minute != last_board_change && (minute % 10 == 0 || minute == 1)) || Aktuelle_Tafel >= Tafel_Anzahl)) {
        Aktuelle_Tafel = Random_Range(0, Tafel_Anzahl - 1);
        last_board_change = minute;
        const int32_t a = anzeige_brett(Aktuelle_Tafel);
        // The selection follows only if the drawn board has a place on the scoreboard, which
        // matches without a human manager lack.
        if (a >= 0 && a < Anzeige_Tafel.anzahl) Anzeige_Tafel.auswahl = a;
    }
    if (Praesentation_Aktiv && redraw) {
        Trace_Printf("Tafel_Update");
        Tafel_Update();
        Trace_Printf("Spiel_Refresh");
        Anzeige_Zeichnen();
        Trace_Printf("Spiel_Refresh2");
    }
}

void Minute_Anzeigen(int32_t minute) {
    if (Praesentation_Aktiv) Anzeige_Minute(minute);
}

void Ballmarke_Bewegen(int32_t, int32_t, int32_t offset) {
    if (Einstellungen[31] || !Praesentation_Aktiv) return;
    // Rounded towards zero to an even number, so steps of 2 hit it exactly: -7 becomes -6. With an
    // odd target the loop's comparison would not match.
    const int32_t target = offset / 2 * 2;
    const int32_t step = target < 0 ? -2 : 2;
    // A right click (Match_Skip_Flag) ends the marker's run; the scene after it is skipped too.
    int32_t at = 0;
    for (int32_t n = 0; at != target && !Match_Skip_Flag; at += step, ++n) {
        Ballmarke_Zeigen(at, n);
        NDelay(5);
    }
    // Shows the final position once more with -1 in place of the step count; after a skip this is
    // where the run stopped.
    Ballmarke_Zeigen(at, -1);
    NDelay(6);
}

// Reports the current pairing, so both globals must be set first. Of the flags only 0x80 (leave
// out the venue) and 0x40 (the other value for the line) are read, so a call with 3 gives the
// plain line with venue.
void Paarung_Meldung(int32_t flags) {
    uint16_t home, away;
    if (!Paarung_Von(Aktueller_Spielstatus, Aktuelle_Paarung, &home, &away)) return;
    int32_t g[2];
    Spiel_Ergebnis(Aktueller_Spielstatus, 0, Aktuelle_Paarung, &g[0], &g[1], 0, 255, 0);
    char venue[64], line[160];
    Spielort_Text(Aktueller_Spielstatus, home, venue);
    std::snprintf(line, sizeof line, "%s - %s %d:%d%s%s", Team_Name_Text(home), Team_Name_Text(away), g[0], g[1],
                  (flags & 0x80) ? "" : "  ", (flags & 0x80) ? "" : venue);
    if (!Praesentation_Aktiv) return;
    const char* lines[1] = {line};
    Praesentation_Zeilen(lines, 1, flags & 0x40 ? 247 : 0xFFFF);
    Anzeige_Anfordern();
    Anzeige_Zeichnen();
}

// Below minute 200 the view obeys the league's switch in Einstellungen; from 200 on the first
// state's league is shown without asking.
void Verzweiger_Zeigen(int32_t view, int32_t minute) {
    if (Aktueller_Manager > 4) Aktueller_Manager = 0;
    int32_t league = Spiel_Status_Anzahl ? Spiel_Status_Liga(0) : -1;
    if (minute < 200) {
        // After the day each league state shows its own league, under that league's switch:
        // the day handler makes the state current before it calls with minute 0.
        if (minute == 0) league = Aktueller_Spielstatus < Spiel_Status_Anzahl ? Spiel_Status_Liga(Aktueller_Spielstatus) : -1;
        if (league < 0 || league >= Anzahl_Ligen) return;
        int32_t row = league;
        // Leagues 0-4 have rows of their own, 5 and 6 use rows 17 and 18, and all later ones share
        // row 19.
        if (row > 4) row = 17 + std::min(row - 5, 2);
        // View 2 normally reads column 1, but at minute 90 or 120 column 2. For league 6 at minute
        // 90 that is entry 9 * 18 + 2 = 164; a value other than 0 suppresses the view.
        const int32_t byte = (minute == 90 || minute == 120) && view == 2 ? view : view - 1;
        if (Einstellungen[9 * row + std::clamp(byte, 0, 3)]) return;
        // Makes the next Spielfeld_Aufbau set up the boards again after the table has been on
        // display.
        Spielfeld_Neu = 1;
    }
    if (league < 0 || league >= Anzahl_Ligen) return;
    HOST_LOG("match", Debug, "conference view %d of league %d (minute %d)", int(view), int(league), int(minute));
    Liga_Tabelle_Zeigen(league, Aktueller_Manager < 4 ? Manager_Verein(Aktueller_Manager) : Kein_Verein, view);
}

// Gives the same number for the same text, variant and range each time. The generator is borrowed
// for this and its state put back, so the normal random sequence is not disturbed. A null text
// counts as empty.
int32_t Name_Zufall(int32_t lo, int32_t hi, const char* text, int32_t variant) {
    const uint32_t saved = Lcg_State;
    Lcg_State = 12340;
    for (const char* c = text; c && *c; ++c) {
        // Read as unsigned, so umlauts add the same amount whether or not char is signed.
        Lcg_State += 10u * uint8_t(*c);
        // The result is thrown away; the draw only stirs the state between characters, so that
        // their order counts and not just their sum.
        Random_Lcg(0, 1);
    }
    Lcg_State = uint32_t(std::abs(int32_t(variant * 23232 + int32_t(Lcg_State))));
    const int32_t result = Random_Lcg(lo, hi);
    Lcg_State = saved;
    return result;
}

void Spielpraemien_Buchen() {
    const int32_t minute = Hallenturnier_Aktiv ? 40 : 120;
    bool cleared = false;
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
        const int32_t n = Spiel_Status[s][SS::Anzahl];
        const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
        for (int32_t p = 0; p < n; ++p) {
            uint16_t teams[2];
            if (!Paarung_Von(s, p, &teams[0], &teams[1])) continue;
            Aktueller_Spielstatus = s;
            Aktuelle_Paarung = p;
            // A shootout is held only in a knockout state, for a pairing that has been played and
            // has something set above the low 11 bits of its result.
            if ((Spiel_Status[s][SS::Flags] & KO) && ref.Ergebnisse[0] && ref.Ergebnisse[0][p] != NICHT_GESPIELT &&
                (ref.Ergebnisse[0][p] >> 11)) {
                const bool shown = (Team_Bonus[teams[0]] | Team_Bonus[teams[1]]) & 0xC0;
                if (shown) {
                    // Flag 1 alone empties the board list without adding a board, and this is done
                    // once for all shootouts.
                    if (!cleared) Tafel_Anlegen(1, s, p);
                    cleared = true;
                    Trikotfarben_Waehlen(teams[0], 0);
                    Trikotfarben_Waehlen(teams[1], 1);
                    Paarung_Meldung(3);
                    Praesentation_Hinweis(4);
                    Anzeige_Minute(minute);
                }
                int32_t g[2];
                Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
                // Played even when nobody watches, then without display. Afterwards one goal at a
                // time comes off both sides until the sum is 29 or less, which keeps the
                // difference: 16:15 becomes 15:14.
                Elfmeterschiessen(s, g, teams, shown && Praesentation_Aktiv);
                while (g[0] + g[1] > 29) --g[0], --g[1];
                g[0] = std::clamp(g[0], 0, 15);
                g[1] = std::clamp(g[1], 0, 15);
                Spiel_Ergebnis(s, 1, p, &g[0], &g[1], 0, 2, 0);
            }
            if (Spiel_Status[s][SS::Art] != 3) continue;
            int32_t g[2];
            // Read again here, after any shootout result has been written back.
            Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
            // Keeps the index inside the 11 entries of the premium tables.
            const int32_t level = std::clamp<int32_t>(Schwierigkeit, 0, 10);
            for (int side = 0; side < 2; ++side) {
                uint8_t m;
                if (!Ist_Manager_Verein(teams[side], &m) || m > 3) continue;
                int32_t amount = 0;
                if (g[side] > g[1 - side]) amount = kSieg_Praemie[level];
                else if (g[side] == g[1 - side]) amount = kRemis_Praemie[level];
                Trace_Printf("sPR\x8EMIE:%d", kSieg_Praemie[level]);
                Trace_Printf("uPR\x8EMIE:%d", kSieg_Praemie[level]);
                // A defeat and the top level both leave 0, so nothing is booked and no flag is
                // set.
                if (!amount) continue;
                Spiel_Optionen[5] = 1;
                // The amount is passed negated: a win at level 7 books -400000, a draw -200000.
                Konto_Buchen(m, -amount, true);
                Praemie_Gezahlt = 1;
            }
        }
    }
}
