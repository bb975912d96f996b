// The match day: preparation, the periods, evaluation and bookings of every match of the day.
#include "match/spieltag.h"
#include "match/szene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "league/aufstellung.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/toto.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/auswertung.h"
#include "match/entscheidungen.h"
#include "match/anzeige.h"
#include "match/aufstellung_zeigen.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match/nachbereitung.h"
#include "match/spiele_anlegen.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"

// Runs one match day from preparation to final bookings. Spieltag clears the day's marks, has
// prepare_state set up each match state, plays the minute ranges, then evaluates the pairings and
// books them for clubs and human managers. Two bit masks steer the flow: a pairing's bit in
// SS::Entschieden keeps it out of play, and its bit in Spiel_Gewertet keeps it out of evaluation.
// Aktueller_Spielstatus and Aktuelle_Paarung are set before the calls that work on a match. The
// event list belongs to Spiel_Arbeit but is also reached through Spiel_Status_Bezuege, so both
// must be set and dropped together.
Spiel_Arbeitsdaten Spiel_Arbeit[6];
uint8_t Manager_Spielt_Heute[4];
uint8_t Manager_Ohne_Spiel[5];
// One word per state, bit p for pairing p. Set for a forfeit or for a result that was already
// stored before the day began; such a pairing gets no evaluation, bonus step or history entry.
uint32_t Spiel_Gewertet[6];
uint8_t Optionen_Sicherung[20];
// Sorted ascending, so the lowest score ranks first; 255 marks an empty place. Places 0-10 are the
// ranking, and place 11 is where a new entry is put before it moves up.
uint8_t Spiele_Rangliste_Wert[6][12];
uint16_t Spiele_Rangliste_Verein[6][12];
int32_t Aktueller_Spielstatus = 0;
// 1 from the start; a match simulation clears it while it runs.
uint8_t Match_Finished = 1;
int32_t Aktuelle_Paarung = 0;
uint8_t Spieltag_Gestartet = 0;
uint8_t Spiel_Laeuft = 0;
uint8_t Manndeckung_Erlaubt = 1;

namespace {

// Indexed by the low four bits of the match kind. A zero means the result makes no entry in the
// manager's rating; for a competition the number is the starting weight, for a league it is
// replaced by one taken from the table place.
constexpr uint8_t kArt_Gewicht[16] = {1, 12, 16, 20, 18, 0, 0, 0, 0, 14, 1, 0, 12, 10, 0, 0};
constexpr char kForfeit[] = "Ihr Spiel wird mit 0:2 gewertet, da Sie weniger als 8 Spieler aufgestellt haben. Sie zahlen 200000 DM Strafe";

// In this case a short line-up still forfeits the match, but the manager gets neither the notice
// nor the fine. Spieltag tests the same condition to force an option of manager 0.
bool national_only_other_club() { return Spielmodus == 2 && Manager_Verein(0) != Kein_Verein; }

// Gives the first human manager of the club, or -1 when the computer runs it; callers use the sign
// to tell the two apart.
int32_t manager_of(uint16_t team) {
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
        if (Manager_Verein(m) == team) return m;
    return -1;
}

// The players in a club's line-up.
int32_t fielded(uint16_t team) {
    uint16_t strength;
    uint8_t count = 0;
    Mannschaftsstaerke(team, 0xF0 | 0x100, &strength, &count);
    return count;
}

// Line-up check of one side; true when the side forfeits.
bool lineup_check(int32_t s, int32_t p, uint16_t team, uint16_t opponent) {
    // Called once per side, so when two human managers meet, both get their marks and interviews.
    // Aktueller_Manager stays on the last manager handled.
    const int32_t m = manager_of(team);
    if (m >= 0) {
        Manager_Spielt_Heute[m] = 1;
        Aktueller_Manager = uint8_t(m);
        Spiel_Bewertung(m, opponent, nullptr, 1);
        Interviews_Fuehren(m, 1);
    }
    const int32_t om = manager_of(opponent);
    // A computer side facing a human gets marking only if that human has option 3 switched on. A
    // human side facing the computer gets it regardless, since om is then -1.
    if (Manndeckung_Erlaubt && (m >= 0 || om >= 0) && (om < 0 || Manager_Optionen[om][3]))
        Manndeckung_Zuweisen(m, team, om, opponent, 50, Random_Range(70, 80));
    // Only league clubs and manager 0's team can forfeit. Other teams pass without their players
    // being counted.
    if (!(team < Anzahl_Ligavereine || team == Manager_Verein(0))) return false;
    if (fielded(team) >= 8) return false;
    if (m >= 0 && !national_only_other_club()) {
        // Takes back the mark set above, so a manager whose side forfeits does not count as
        // playing today.
        Manager_Spielt_Heute[m] = 0;
        Manager_Hinweis(m, kForfeit);
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(m), 200000, true);
    }
    // Both masks are needed: the first stops the match from being played, the second stops step 10
    // of Spieltag from evaluating a result nobody played.
    Spiel_Status_U32_Setzen(s, SS::Entschieden, Spiel_Status_U32(s, SS::Entschieden) | 1u << p);
    Spiel_Gewertet[s] |= 1u << p;
    // Adds one to the upper half of the account and leaves the lower 16 bits alone. The detour
    // over uint32_t makes an overflow wrap instead of being undefined.
    if (team < Anzahl_Ligavereine) Fairplay_Konto[team] = int32_t(uint32_t(Fairplay_Konto[team]) + 0x10000u);
    return true;
}

// Picks the crowd in one of three ways: a fixed 10000 in the indoor tournament, a paid special
// event at a human manager's home league match, or the normal calculation from interest flags,
// temperature and weather.
void attendance(int32_t s, int32_t p, uint16_t home, uint16_t away) {
    int32_t flags = Spiel_Interesse(s);
    const int32_t kind = Spiel_Status[s][SS::Art];
    if (Spieltag_Art == 4 && kind == 10) flags |= 0x20;
    if (!(Spiel_Status[s][SS::Flags] & HEIMRECHT)) flags |= 0x80;
    if (kind == 1) flags |= 0x100;
    if (kind >= 2 && kind <= 4) flags |= 0x200;
    int32_t people;
    const int32_t m = manager_of(home);
    if (Hallenturnier_Aktiv) {
        people = 10000;
    } else if (kind == 0 && m >= 0 && Manager_Daten[m][MR::Sonderaktion_Betrag]) {
        // The byte holds tens of thousands of DM, so 25 means 250000 DM. Konto_Buchen takes a
        // charge as a positive sum, so the income goes in negated, while the two statistics add it
        // as positive.
        const int32_t amount = Manager_Daten[m][MR::Sonderaktion_Betrag] * 10000;
        char money[48] = "", text[200];
        Format_Money(money, amount, 0, "");
        std::snprintf(text, sizeof text, "%s %s %s", Text(1180), money, Text(1181));
        Manager_Hinweis(m, text);
        Konto_Buchen(uint8_t(m), -amount, true);
        Manager_I32_Setzen(m, MD::Einnahmen, Manager_I32(m, MD::Einnahmen) + amount);
        Manager_I32_Setzen(m, MR::Spiel_Einnahmen, Manager_I32(m, MR::Spiel_Einnahmen) + amount);
        ++Manager_Daten[m][MR::Sonderaktionen];
        // Clearing the amount makes the event pay once; otherwise the next home league match would
        // pay it again.
        Manager_Daten[m][MR::Sonderaktion_Betrag] = 0;
        people = home < Anzahl_Vereine ? Verein_Stadion[home][106] * 1000 : 0;
    } else {
        people = Zuschauer_Berechnen(home, away, flags, int8_t(Spiel_Status[s][SS::Temperatur + p]),
                                     Spiel_Status[s][SS::Wetter + p]);
    }
    // A negative result becomes 0 first, because the counters are unsigned and would turn it into
    // a huge crowd.
    Spiel_Arbeit[s].Zuschauer[p] = uint32_t(std::max(people, 0));
    Spiel_Status_U32_Erhoehen(s, SZ::Zuschauer, uint32_t(std::max(people, 0)));
}

// Resets the state's counters and arrays, sorts out pairings that already have a result, then
// checks and sets up the others. The line-ups are shown in a second loop, after all pairings of
// the state are ready.
void prepare_state(int32_t s) {
    Spiel_Arbeitsdaten& w = Spiel_Arbeit[s];
    // The 16 bytes are the four 32-bit counters from cautions to goals (288-303). They end right
    // before SS::Wettbewerb at 304, which must survive.
    std::memset(Spiel_Status[s] + SZ::Verwarnungen, 0, 16);
    std::memset(Spiel_Status[s] + SS::Druck_Ziel, 100, 32);
    std::memset(Spiel_Status[s] + SS::Druck, 100, 32);
    Aktueller_Spielstatus = s;
    Spiel_Status_U32_Setzen(s, SS::Entschieden, 0);
    const int32_t n = Spiel_Status[s][SS::Anzahl];
    w = Spiel_Arbeitsdaten{};
    // A state with 9 matches gets 9 * 160 + 100 = 1540 words. The pointer taken next is valid only
    // while this vector is neither resized nor reassigned.
    w.Ereignisse.assign(size_t(n * 160 + 100), 0);
    Spiel_Status_Bezuege[s].Ereignisse = w.Ereignisse.data();
    Spiel_Status_U16_Setzen(s, SS::Ereignisse_Belegt, 0);
    Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
    if (ref.Liga_Ergebnisse) {
        for (int32_t p = 0; p < n; ++p) {
            uint8_t& b = ref.Liga_Ergebnisse[p];
            // 0xCC marks a match still to be played, and its byte starts at 0 goals. Any other
            // value is a finished result: the pairing is closed in both masks, and its human
            // managers are noted as having no match.
            if (b == 0xCC) {
                b = 0;
                continue;
            }
            Spiel_Status_U32_Setzen(s, SS::Entschieden, Spiel_Status_U32(s, SS::Entschieden) | 1u << p);
            Spiel_Gewertet[s] |= 1u << p;
            uint16_t home, away;
            if (!Paarung_Von(s, p, &home, &away)) continue;
            for (int m = 0; m < Anzahl_Manager && m < 5; ++m)
                if (Manager_Verein(m) == home || Manager_Verein(m) == away) Manager_Ohne_Spiel[m] = 1;
        }
    }
    if (ref.Ergebnisse[0])
        for (int32_t p = 0; p < n; ++p) ref.Ergebnisse[0][p] = 0;
    for (int32_t p = 0; p < n; ++p) {
        uint16_t teams[2];
        if (!Paarung_Von(s, p, &teams[0], &teams[1])) continue;
        if (!(Spielmodus & 2))
            for (uint16_t t : teams)
                if (t >= Kein_Verein && t < Anzahl_Teams) Team_Bonus[t] &= 0x3F;
        if (Spiel_Status_U32(s, SS::Entschieden) >> p & 1) continue;
        Aktuelle_Paarung = p;
        // Ranks the pairing before the line-up check, so a match that then ends in a forfeit is in
        // the ranking too.
        Spiele_Rangliste(teams, 2, s);
        const bool home_short = lineup_check(s, p, teams[0], teams[1]);
        const bool away_short = lineup_check(s, p, teams[1], teams[0]);
        if (!home_short && !away_short) {
            attendance(s, p, teams[0], teams[1]);
        } else {
            // A short home side loses 0:2, a short away side 2:0. If both are short, the second
            // test decides and the home side gets the 2:0.
            int32_t h = home_short ? 0 : 2, a = home_short ? 2 : 0;
            if (away_short) h = 2, a = 0;
            Spiel_Ergebnis(s, 1, p, &h, &a, 0, 255, 0);
        }
        for (int side = 0; side < 2; ++side) {
            const uint16_t team = teams[side];
            Mannschaftswerte_Setzen(s, p, side, team, teams[1 - side]);
            Computer_Taktik(team, teams[1 - side], 0, 0, p, side, 0, s);
        }
    }
    // Forfeits carry their decided bit by now, so this loop passes over them along with the
    // results stored earlier.
    for (int32_t p = 0; p < n; ++p) {
        uint16_t home, away;
        if ((Spiel_Status_U32(s, SS::Entschieden) >> p & 1) || !Paarung_Von(s, p, &home, &away)) continue;
        Aktuelle_Paarung = p;
        if (Paarung_Merken(home, away)) Aufstellung_Zeigen(home, away, s);
    }
}

}  // namespace

// Puts the value together byte by byte, lowest first, so the offset need not be aligned: bytes 01
// 02 00 00 give 513.
uint32_t Spiel_Status_U32(int state, int offset) {
    const uint8_t* b = Spiel_Status[state] + offset;
    return uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
}
void Spiel_Status_U32_Setzen(int state, int offset, uint32_t value) {
    uint8_t* b = Spiel_Status[state] + offset;
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(value >> (8 * i));
}
void Spiel_Status_U32_Erhoehen(int state, int offset, uint32_t by) {
    Spiel_Status_U32_Setzen(state, offset, Spiel_Status_U32(state, offset) + by);
}

// Callers must test the result. A bad index or a missing list leaves both outputs untouched, while
// a team number out of range is written and still gives false.
bool Paarung_Von(int32_t state, int32_t p, uint16_t* home, uint16_t* away) {
    if (state < 0 || state >= Spiel_Status_Max || p < 0 || p >= Spiel_Status[state][SS::Anzahl]) return false;
    const uint16_t* pairs = Spiel_Status_Bezuege[state].Paarungen;
    if (!pairs) return false;
    *home = pairs[2 * p];
    *away = pairs[2 * p + 1];
    return *home < Anzahl_Teams && *away < Anzahl_Teams;
}

void Spiel_Arbeit_Freigeben() {
    for (int s = 0; s < Spiel_Status_Max; ++s) {
        Spiel_Arbeit[s] = Spiel_Arbeitsdaten{};
        // The pointer leads into the vector freed in the line before, so it must not outlive it.
        Spiel_Status_Bezuege[s].Ereignisse = nullptr;
    }
}

void Spieltag_Zuruecksetzen() {
    Spiel_Arbeit_Freigeben();
    Form_Phase = 0;
    Wechsel_Wunsch = Wechsel_Anfrage{};
    Torwart_Im_Tor = Kein_Spieler;
    Praemie_Gezahlt = 0;
    Spieltag_Gestartet = Spiel_Laeuft = 0;
    Tafel_Anzahl = Szenen_Paarungen_Anzahl = 0;
    Manndeckung_Erlaubt = 1;
    Szene_Zuruecksetzen();
}

// Mode 0 empties the ranking, mode 1 asks whether the pairing is among the first Einstellungen[7]
// places, and any other mode scores and inserts it. A pairing is recognised by its home club
// alone.
int32_t Spiele_Rangliste(const uint16_t* pairing, int32_t mode, int32_t s) {
    if (mode == 0) {
        std::memset(Spiele_Rangliste_Wert, 255, sizeof Spiele_Rangliste_Wert);
        std::memset(Spiele_Rangliste_Verein, 0, sizeof Spiele_Rangliste_Verein);
        return 1;
    }
    if (s < 0 || s >= 6) return 0;
    if (mode == 1) {
        const int32_t n = std::min<int32_t>(Einstellungen[7], 11);
        for (int i = 0; i < n; ++i)
            if (Spiele_Rangliste_Wert[s][i] != 255 && Spiele_Rangliste_Verein[s][i] == pairing[0]) return 1;
        return 0;
    }
    // A lower score means more interest. Strengths 60 and 70, clubs below 90, league 0 and places
    // 3 and 5 give 20 + 15 + 3 + 5 = 43. A human manager's club takes off 300 unless
    // Einstellungen[150] is set, which normally brings the score down to the floor of 1.
    int32_t score = 0;
    for (int i = 0; i < 2; ++i) {
        const uint16_t club = pairing[i];
        if (Ist_Manager_Verein(club) && !Einstellungen[150]) score -= 300;
        uint16_t strength = 0;
        uint8_t count;
        Mannschaftsstaerke(club, 0xF7, &strength, &count);
        score += (100 - strength) / 2;
        if (club >= 90) score += 50;
        score += 10 * Get_Liga(club);
        score += std::max(Get_Tabellenplatz(club), 0);
    }
    if (score <= 0) score = 1;
    Spiele_Rangliste_Wert[s][11] = uint8_t(score);
    Spiele_Rangliste_Verein[s][11] = pairing[0];
    // The strict comparison leaves an equal score behind the earlier entry. Whatever stays in
    // place 11 is overwritten by the next insertion.
    for (int i = 11; i > 0 && Spiele_Rangliste_Wert[s][i] < Spiele_Rangliste_Wert[s][i - 1]; --i) {
        std::swap(Spiele_Rangliste_Wert[s][i], Spiele_Rangliste_Wert[s][i - 1]);
        std::swap(Spiele_Rangliste_Verein[s][i], Spiele_Rangliste_Verein[s][i - 1]);
    }
    return 1;
}

// Moves the low six bits of the bonus (0-47) by a random step; the top two bits are kept. A high
// bonus expects more. An away side at 25 that wins 2:1 has d = 1 + 2 - 1 + 5 - 5 = 2 and a step of
// 5 * 2 = 10, so it gains between 1 and 10.
void Team_Bonus_Schritt(uint16_t team, int32_t g, int32_t h, int32_t side) {
    if (team >= Anzahl_Teams) return;
    const int32_t c = Team_Bonus[team] & 0x3F;
    int32_t d = side + g - h + 5 - c / 5;
    int32_t step = std::abs(25 - c) / 5, sign = 1;
    // At d = 0 the bonus drifts towards the middle: above 25 it falls, otherwise it rises.
    if (d < 0 || (d == 0 && c > 25)) {
        sign = -1;
        d = -d;
    }
    if ((sign == 1 && c > 12) || (sign == -1 && c < 37)) step = 5 - step;
    // Keeps the random range from running from 1 to 0 at the edges of the scale.
    if (step == 0) step = 1;
    d = std::clamp(d, 1, 3);
    step = std::min(step * d, 12);
    const int32_t next = std::clamp(c + sign * Random_Range(1, step), 0, 47);
    Team_Bonus[team] = uint8_t((Team_Bonus[team] & 0xC0) | next);
}

void Manager_Ergebnis_Buchen(int32_t s, int32_t p, const uint8_t* goals) {
    uint16_t home, away;
    if (!Paarung_Von(s, p, &home, &away)) return;
    const int32_t kind = Spiel_Status[s][SS::Art];
    const int32_t league = Spiel_Status_Liga(s);
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t club = Manager_Verein(m);
        if (club != home && club != away) continue;
        const bool at_home = club == home;
        uint8_t* r = Manager_Daten[m];
        std::memmove(r + MR::Letzte_Ergebnisse + 1, r + MR::Letzte_Ergebnisse, 5);
        // Home goals go in the low four bits, away goals in the high four, so 3:1 is stored as
        // 0x13.
        r[MR::Letzte_Ergebnisse] = uint8_t((goals[1] & 15) << 4 | (goals[0] & 15));
        std::memmove(r + MR::Letzte_Paarungen + 4, r + MR::Letzte_Paarungen, 20);
        Manager_U16_Setzen(m, MR::Letzte_Paarungen, home);
        Manager_U16_Setzen(m, MR::Letzte_Paarungen + 2, away);
        const int32_t own = at_home ? goals[0] : goals[1], other = at_home ? goals[1] : goals[0];
        int32_t value = at_home ? 90 : 110;
        if (own > other) {
            const int32_t l = r[MR::Siegpraemie];
            if (league >= 0 && l > 0) {
                // The record's difficulty is 0-3; the factor never turns a premium into a charge.
                int32_t md = r[MR::Schwierigkeit];
                // Difficulty 3 is treated like 2, so the factors are 4, 3, 2, 2. A premium of 5 at
                // difficulty 1 credits 3 * 5 * 1000 = 15000 DM.
                if (md > 2) --md;
                const int32_t factor = std::max(4 - md, 0);
                Spiel_Optionen[5] = 1;
                Konto_Buchen(uint8_t(m), -factor * l * 1000, true);
            }
            value += 20;
        } else if (own < other) {
            value -= 20;
        }
        int32_t weight = kArt_Gewicht[kind & 15];
        if (weight) {
            if (league >= 0) {
                // With 18 clubs and place 3 the weight is 4 * 15 = 60; a home win then enters 90 +
                // 20 + 60 = 170. The entry is held to 0-200.
                weight = 4 * (Liga_Groesse[league] - std::max(Get_Tabellenplatz(club), 0));
            } else {
                int32_t rec = Spiel_Status_Record(s);
                // Adds up the matches of this stage and the stages before it. Record 0 or one out
                // of range ends the chain, and the guard stops it should the links form a ring.
                for (int guard = 0; rec > 0 && rec < Anzahl_Wettbewerbe && guard < Anzahl_Wettbewerbe; ++guard) {
                    weight += 2 * Wettbewerbe[rec][WB::Gespielt];
                    rec = Wettbewerbe[rec][WB::Vorstufe];
                }
            }
            Manager_Wert_Eintragen(m, std::clamp(value + weight, 0, 200), 0);
        }
        const uint16_t opponent = at_home ? away : home;
        const uint8_t o = uint8_t(opponent);
        if (o < Anzahl_Vereine) {
            // Five bytes for home matches, then five for away ones, newest first. Unlike the
            // result list above, the manager's own goals are in the low half whichever side he
            // was.
            uint8_t* hist = Manager_Verein_Info[m][o] + (at_home ? 0 : 5);
            std::memmove(hist + 1, hist, 4);
            hist[0] = uint8_t((own & 15) | (other & 15) << 4);
        }
    }
}

void Uebrige_Ergebnisse_Zeigen() { Ergebnistafel_Oeffnen(1); }
void Uebrige_Ergebnisse_Schliessen() { Ergebnistafel_Schliessen(); }

// The scoreboard has no cues of its own: a cue is not a minute, so it leaves the minute bar alone.
void Praesentation_Hinweis(int32_t cue) {
    if (Praesentation_Aktiv) Trace_Printf("Hinweis:%d", cue);
}

void Spieltag() {
    // 1. Today's marks.
    std::fill(std::begin(Manager_Spielt_Heute), std::end(Manager_Spielt_Heute), uint8_t(0));
    for (int32_t slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl < Anzahl_Spieler) Spieler_Status[pl] &= ~(1u << 12);
    }
    // The day may change these options; step 12 puts this copy back, so such changes end with the
    // day.
    std::memcpy(Optionen_Sicherung, Manager_Optionen, sizeof Optionen_Sicherung);
    // 2. The human managers' placement bytes.
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Ereignisse_Loeschen(m, 1);
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(Manager_Verein(m), &first, &count);
        for (int k = 0; k < count && k < 24; ++k) {
            const uint16_t word = Kader_Slots[first + k];
            if ((word & 0x0FFF) == Kein_Spieler) break;
            Aufstellung[m][k][AM::Platzierung] = (word & 0x8000) ? 0 : (word & 0x4000) ? 127 : 126;
        }
    }
    // 3.
    std::fill(std::begin(Spiel_Gewertet), std::end(Spiel_Gewertet), 0u);
    const uint8_t quiet = Einstellungen[123];
    Spiele_Rangliste(nullptr, 0, 0);
    const bool option_forced = Spielmodus == 2 && Manager_Verein(0) != Kein_Verein;
    if (option_forced) Manager_Optionen[0][0] = 1;
    std::fill(std::begin(Manager_Ohne_Spiel), std::end(Manager_Ohne_Spiel), uint8_t(0));
    Szenen_Paarungen_Anzahl = 0;
    Tafel_Anzahl = 0;
    // 4. Every match prepared.
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) prepare_state(s);
    // 5.
    Spieltag_Gestartet = 1;
    if (!quiet) {
        Poll_Input();
        Show_Busy_Pointer();
    }
    // 6. While a league's matchday is played its tables count it and their titles name it.
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s)
        if (Spiel_Status_Liga(s) >= 0) Spieltag_Laeuft = 1;
    Spiel_Laeuft = 1;
    Match_Finished = 0;
    // Bit 0x40 is raised in settings 4 to 6 while the matches run and lowered in step 8; the other
    // bits are left as they are.
    for (int c = 4; c <= 6; ++c) Einstellungen[c] |= 0x40;
    Anzeige_Halten = 1;
    Anzeige_Gezeichnet = 0;
    Anzeige_Zuruecksetzen();
    // 7. The periods.
    if (Hallenturnier_Aktiv) {
        Spielminuten_Schleife(1, 20, 0, 0);
        Spielminuten_Schleife(21, 40, 0, 0);
    } else {
        Spielminuten_Schleife(1, 45, 0, 0);
        Spielminuten_Schleife(46, 90, 4, 0);
        // Runs between minute 90 and extra time, so at this point no extra-time goal has been
        // scored. The indoor tournament skips this call.
        Toto_Auswerten(0);
        Spielminuten_Schleife(91, 105, 0, 1);
        Spielminuten_Schleife(106, 120, 1, 1);
    }
    // 8.
    Spiel_Laeuft = 0;
    Spielpraemien_Buchen();
    Anzeige_Freigeben();
    for (int c = 4; c <= 6; ++c) Einstellungen[c] &= uint8_t(~0x40);
    End_Scene();
    Praesentation_Schliessen();
    Match_Finished = 1;
    // 9.
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
        for (auto& entry : Aufstellung[m]) {
            // Each byte pair reads 0x0FFF with the low byte first, which wipes the marking set
            // during preparation or play.
            entry[AM::Deckung] = entry[AM::Deckung + 2] = 0xFF;
            entry[AM::Deckung + 1] = entry[AM::Deckung + 3] = 0x0F;
        }
    Uebrige_Ergebnisse_Zeigen();
    // 10. Evaluation and bookings.
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
        Aktueller_Spielstatus = s;
        Show_Busy_Pointer();
        std::memset(Spiel_Status[s] + SS::Elf_Noten, 0, 11);
        const int32_t kind = Spiel_Status[s][SS::Art];
        const int32_t n = Spiel_Status[s][SS::Anzahl];
        for (int32_t p = 0; p < n; ++p) {
            uint16_t teams[2];
            if (!Paarung_Von(s, p, &teams[0], &teams[1])) continue;
            Aktuelle_Paarung = p;
            int32_t g[2];
            Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
            const bool gewertet = Spiel_Gewertet[s] >> p & 1;
            if ((kind == 0 || kind == 10) && !gewertet) Vereinsrekorde_Buchen(teams, g);
            if (gewertet) continue;
            Spiel_Auswerten(s, p);
            // Read again because the evaluation has run since the first read; the bonus and the
            // histories must work with the goals as stored now.
            Spiel_Ergebnis(s, 0, p, &g[0], &g[1], 0, 255, 0);
            Team_Bonus_Schritt(teams[0], g[0], g[1], 0);
            Team_Bonus_Schritt(teams[1], g[1], g[0], 1);
            const uint8_t goals[2] = {uint8_t(g[0]), uint8_t(g[1])};
            Manager_Ergebnis_Buchen(s, p, goals);
            Spieler_Nachbereitung(s, p);
        }
        Elf_Des_Tages(s);
        TV_Bericht_Zeigen(s);
        // A league state's table follows its report.
        Aktueller_Spielstatus = s;
        if (Spiel_Status[s][SS::Wettbewerb] <= 20 && Spiel_Status_Liga(s) >= 0) Verzweiger_Zeigen(1, 0);
    }
    // 11.
    End_Scene();
    Uebrige_Ergebnisse_Schliessen();
    // Must come before Spiel_Arbeit_Freigeben, after which reports, attendances and event lists
    // are gone.
    Spielberichte();
    // 12.
    Spiel_Arbeit_Freigeben();
    Toto_Auswerten(1);
    Tabelle_Titel_Verein(Text(1170), intptr_t(Text(1182)));
    std::memcpy(Manager_Optionen, Optionen_Sicherung, sizeof Optionen_Sicherung);
    if (option_forced) Manager_Optionen[0][0] = Optionen_Sicherung[0];
    char path[260];
    Spielstand_Pfad(path, "spschau");
    Delete_Scene_Store(path);
    Spielstand_Pfad(path, "spschau\\list.dat");
    Delete_File(path);
    Spieltag_Gestartet = 0;
    // 13.
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        Spiel_Bewertung(m, Kein_Verein, nullptr, 4);
        Interviews_Fuehren(m, 6);
    }
}
