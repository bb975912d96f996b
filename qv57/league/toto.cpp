// The football pool (see toto.h).
#include "league/toto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/kit/calculator.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

int32_t Toto_Offen = 0;
// The goals of match i lie at 2 * i (home) and 2 * i + 1 (away). The first byte doubles as the
// marker that no results have been read yet.
uint8_t Toto_Resultate[22] = {0xCC};
// Factors in tenths, so 10 means one times. Index 0 belongs to nine correct tips, index 2 to
// eleven, as in Toto_Gewinne.
int32_t Toto_Quoten[3] = {};
int32_t Toto_Gewinne[3] = {};
// The ticket that the stake entry, the winnings and the drawing functions work on; it must be set
// before they are called.
int32_t Toto_Satz = 0;
// This and the next two arrays are indexed like Toto_Paarungen, two entries a match. 255 means no
// value is known and is printed as a blank.
uint8_t Toto_Platz[22] = {};
uint8_t Toto_Heimsiege[22] = {};
uint8_t Toto_Auswaertssiege[22] = {};

namespace {

constexpr int32_t kBasis[3] = {10, 20, 50};
constexpr char kAusgang_Ziffer[3] = {'1', '0', '2'};
// Indexed by the three tick bits, the symbol tells how many outcomes are ticked: B for one, 2 for
// two, 3 for all three. Tick 5 (home or away win) gives 2; an empty tick also shows B.
constexpr char kTipp_Zeichen[9] = "BBB2B223";
constexpr uint8_t kUngelesen = 0xCC;
bool lesen_offen = false;

uint32_t u32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }
void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> 8 * i);
}

// Bit 0 is the home win, bit 1 the draw, bit 2 the away win; the result is how many of them are
// ticked.
int32_t outcomes(uint8_t tick) { return (tick & 1) + (tick >> 1 & 1) + (tick >> 2 & 1); }

uint16_t strength(uint16_t club, uint16_t mask) {
    uint16_t s = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, mask, &s, &count);
    return s;
}

// The pairings of the day in the states' order, as the pool walks them.
template <typename F>
void each_match(F&& f) {
    // Choosing and evaluating both use this walk, and Toto_Auswerten relies on meeting the
    // pairings in the order in which they were chosen.
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s)
        for (int32_t p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) {
            uint16_t home, away;
            if (!Paarung_Von(s, p, &home, &away)) continue;
            // A false from the callback ends the whole walk, not just this state.
            if (!f(s, p, home, away)) return;
        }
}

char* money(char* text, int32_t value) { return Format_Money(text, value, 0x180, ""); }

}  // namespace

// Records 0 to 3 are the managers' tickets. Record 4 uses its tips field for the outcomes of the
// matches, stored as 0, 1 or 2 and not as tick bits.
uint8_t* Toto_Schein(int32_t record) { return Toto_Scheine + TS::Groesse * std::clamp(record, 0, 4); }
uint8_t* Toto_Ausgang() { return Toto_Schein(4) + TS::Tipps; }
// The raw word, which may still carry Toto_Einsatz_Verfallen; whoever needs the amount masks the
// flag out or treats the stake as zero.
uint32_t Toto_Einsatz(int32_t record) { return u32(Toto_Schein(record) + TS::Einsatz); }
void Toto_Einsatz_Setzen(int32_t record, uint32_t stake) { put_u32(Toto_Schein(record) + TS::Einsatz, stake); }

// Takes the first unplayed pairings whose two clubs are both numbered below 90 and close in
// strength, until the pool is full.
int32_t Toto_Spiele_Waehlen() {
    int32_t found = 0;
    each_match([&](int32_t s, int32_t p, uint16_t home, uint16_t away) {
        int32_t h = 0, a = 0;
        Spiel_Ergebnis(s, 0, p, &h, &a, 0, 255, 0);
        const bool unplayed = (h == 12 && a == 12) || (h == 6 && a == 12);
        if (unplayed && home < 90 && away < 90) {
            const int32_t d = int32_t(strength(home, 0x1FF)) - int32_t(strength(away, 0x1FF));
            // Both bounds are exclusive: a difference of 17 either way is taken, 18 is not.
            if (d > -18 && d < 18) {
                Toto_Paarungen[2 * found] = home;
                Toto_Paarungen[2 * found + 1] = away;
                ++found;
            }
        }
        return found < Toto_Spiele;
    });
    Toto_Anzahl = uint8_t(found);
    // The pool opens only with a full set of matches; with even one too few, Toto_Start returns 0
    // unless an evaluation is on.
    Toto_Offen = found == Toto_Spiele ? 1 : 0;
    return found;
}

// Works in two passes: with settle 0 it reads the results and stores the outcomes, with any other
// value it derives the outcomes from the stored results and then settles the tickets.
void Toto_Auswerten(int32_t settle) {
    if (settle == 0 || lesen_offen) {
        // Reading the first match overwrites the marker, so a further reading pass returns here
        // until Toto_Start sets the marker again.
        if (Toto_Resultate[0] != kUngelesen) return;
        lesen_offen = true;
    }
    int32_t n = 0;
    uint8_t* ausgang = Toto_Ausgang();
    each_match([&](int32_t s, int32_t p, uint16_t home, uint16_t) {
        // The chosen pairings are a subsequence of the walk, so comparing with the next expected
        // home club is enough to find each in turn.
        if (home != Toto_Paarungen[2 * n]) return true;
        if (settle == 0) {
            int32_t h = 0, a = 0;
            Spiel_Ergebnis(s, 0, p, &h, &a, 0, 255, 0);
            Toto_Resultate[2 * n] = uint8_t(h);
            Toto_Resultate[2 * n + 1] = uint8_t(a);
        }
        const uint8_t h = Toto_Resultate[2 * n], a = Toto_Resultate[2 * n + 1];
        ausgang[n] = h > a ? 0 : h == a ? 1 : 2;
        return ++n < Toto_Spiele;
    });
    lesen_offen = false;
    Toto_Anzahl = uint8_t(n);
    // Unless every chosen match was met again, no ticket is settled and the stakes stay as they
    // are.
    if (settle == 0 || n < Toto_Spiele) return;
    const uint8_t current = Aktueller_Manager;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        uint8_t* schein = Toto_Schein(m);
        uint32_t stake = Toto_Einsatz(m);
        // A lapsed stake counts as none, and writing the zero back clears its flag as well.
        if (stake & Toto_Einsatz_Verfallen) stake = 0;
        Toto_Einsatz_Setzen(m, stake);
        if (!stake) continue;
        // A ticket with a match left blank has no combinations: it is void, nothing is charged.
        if (!Toto_Kombinationen(schein + TS::Tipps)) {
            Toto_Einsatz_Setzen(m, 0);
            continue;
        }
        Spiel_Optionen[5] = 1;
        if (!Konto_Buchen(uint8_t(m), int32_t(stake), false)) {
            char text[News_Text_Groesse];
            std::snprintf(text, sizeof text, "%s", Text(1293));
            News_Text_Voranstellen(text, "Konto nicht gedeckt!");
            News_Hinzufuegen(m, text);
            Toto_Einsatz_Setzen(m, 0);
            continue;
        }
        int32_t correct = 0;
        // A tip is right when the bit of the actual outcome is among its ticks: tick 3 (home win
        // or draw) scores for outcomes 0 and 1.
        for (int i = 0; i < Toto_Spiele; ++i) correct += (schein[TS::Tipps + i] >> ausgang[i]) & 1;
        put_u32(schein + TS::Gewinn, 0);
        schein[TS::Richtige] = uint8_t(correct);
        // Toto_Gewinne_Berechnen reads the ticket named by Toto_Satz, so this has to come before
        // the call.
        Toto_Satz = m;
        Toto_Gewinne_Berechnen(0, nullptr);
        // Three classes win: nine correct takes Toto_Gewinne[0], ten [1] and eleven [2].
        if (correct >= 9) {
            const int32_t won = Toto_Gewinne[correct - 9];
            put_u32(schein + TS::Gewinn, uint32_t(won));
            // Konto_Buchen takes a charge as a positive amount, as with the stake above, so
            // winnings go in negative.
            Konto_Buchen(uint8_t(m), -won, true);
            char amount[32] = "", text[News_Text_Groesse];
            money(amount, won);
            std::snprintf(text, sizeof text, "Der Einsatz hat sich gelohnt. %s bereichern die Vereinskasse.", amount);
            // The literal is split because the c of "ck" is a hex digit and would otherwise be
            // read as part of the escape.
            News_Text_Voranstellen(text, "Gl\x81" "ck im Spiel!");
            News_Hinzufuegen(m, text);
        }
        Aktueller_Manager = uint8_t(m);
        Call_TOTO(1, 1);
        // Cleared only after the call, because the winnings shown by Toto_Ergebnis_Zeigen are
        // worked out from the stored stake.
        Toto_Einsatz_Setzen(m, 0);
    }
    Aktueller_Manager = current;
}

// Returns the divisor for the winnings and fills Toto_Quoten on the way. Nine matches, those with
// the fewest ticks first, multiply their tick counts; the ticks left over on the other matches
// form the factor f. With 8 single, 2 double and 1 triple tick, the nine give 2, one double and
// the triple remain, a is 3, f is 4 and the result is 8.
int32_t Toto_Kombinationen(const uint8_t* ticks) {
    int32_t c[4] = {};
    for (int i = 0; i < Toto_Spiele; ++i) ++c[outcomes(ticks[i])];
    int32_t take = 9, product = 1;
    take -= std::min(c[1], take);
    for (int k = 2; k <= 3; ++k) {
        const int32_t n = std::min(c[k], take);
        for (int i = 0; i < n; ++i) product *= k;
        c[k] -= n;
        take -= n;
    }
    const int32_t a = 2 * c[3] + c[2];
    const int32_t f = a > 0 ? a + 1 : 1;
    Toto_Quoten[0] = 10 * f;
    Toto_Quoten[1] = c[3] > 0 ? 15 : 10;
    Toto_Quoten[2] = 10;
    // A single match without a tick makes the result 0, which callers take as an invalid ticket;
    // Toto_Quoten has been written all the same.
    return c[0] ? 0 : product * f;
}

// Fills Toto_Gewinne for the ticket in Toto_Satz, as stake times a class factor divided by the
// combinations. With show set, texts must hold three slots of 15 bytes, and a longer amount is cut
// to fit.
void Toto_Gewinne_Berechnen(int32_t show, char* texts) {
    const uint8_t* schein = Toto_Schein(Toto_Satz);
    const uint32_t stake = Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen;
    // Has to run before the loop, which uses the Toto_Quoten it sets.
    const uint32_t divisor = uint32_t(Toto_Kombinationen(schein + TS::Tipps));
    int32_t carry = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t s = kBasis[i] * Toto_Quoten[i] / 10 + carry;
        // What a lower class gains above its base is carried into the higher ones. For Toto_Quoten
        // 40, 15, 10 the factors are 40, 30 + 30 = 60 and 50 + 40 = 90; a stake of 20,000 over 8
        // combinations then pays 100,000, 150,000 and 225,000.
        carry += (Toto_Quoten[i] - 10) * kBasis[i] / 10;
        Toto_Gewinne[i] = divisor ? int32_t(uint32_t(stake * uint32_t(s)) / divisor) : 0;
        if (show && texts) {
            char amount[32] = "";
            money(amount, Toto_Gewinne[i]);
            std::snprintf(texts + 15 * i, 15, "%s", amount);
        }
    }
}

void Toto_Einsatz_Eingeben() {
    // Bit 30 of the maximum asks for a money amount; the suggestions run 20,000 to 120,000.
    Toto_Einsatz_Uebernehmen(Rechner_Eingabe(Text(1296), 0, 400000 | (1 << 30), 20000, 1, 20000, 0));
}

void Toto_Einsatz_Uebernehmen(int32_t entered) {
    // A negative entry leaves the ticket's stake as it was, while 0 deletes it.
    if (entered < 0) return;
    if (entered > 0 && entered < 10000) {
        Meldung("Mindesteinsatz: 10.000 DM");
        entered = 0;
    }
    Toto_Einsatz_Setzen(Toto_Satz, uint32_t(entered));
}

// Prepares the page for the current manager and returns 0 when there is nothing to show. During an
// evaluation the chosen matches and results are kept; otherwise the marker is set and the matches
// are chosen afresh.
int32_t Toto_Start() {
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    Tabelle_Titel_Verein("TOTO", m + 1);
    Toto_Satz = m;
    if (!Toto_Auswertung) {
        Toto_Resultate[0] = kUngelesen;
        Toto_Spiele_Waehlen();
    }
    if (!Toto_Offen && !Toto_Auswertung) return 0;
    bool done[Anzahl_Ligen] = {};
    std::fill(std::begin(Toto_Platz), std::end(Toto_Platz), 255);
    std::fill(std::begin(Toto_Heimsiege), std::end(Toto_Heimsiege), 255);
    std::fill(std::begin(Toto_Auswaertssiege), std::end(Toto_Auswaertssiege), 255);
    int32_t last = -1;
    for (int i = 0; i < 22; ++i) {
        const uint16_t club = Toto_Paarungen[i];
        if (club >= Anzahl_Ligavereine) continue;
        const int32_t league = Get_Liga(club);
        // Each league is computed once, on its first club; the inner loop then fills in all chosen
        // clubs of that league.
        if (league < 0 || league >= Anzahl_Ligen || done[league]) continue;
        done[league] = true;
        last = league;
        const int32_t first = Liga_Erster_Verein[league], days = Liga_Spieltage[league];
        uint8_t place[Tab_Zeilen], home[Tab_Zeilen];
        Tabelle_Berechnen(league, 0, days, 4, Liga_Siegbonus[league]);
        // The rank sits above bit 10 and counts from 0: 0x1000 >> 11 is 2, so third place.
        for (int r = 0; r < Tab_Zeilen; ++r) place[r] = uint8_t((Tab_Rang[r] >> 11) + 1);
        Tabelle_Berechnen(league, 0, days, 1, Liga_Siegbonus[league]);
        // Every Tabelle_Berechnen call overwrites the shared table, so places and home wins are
        // copied out before the next one; the away wins are read straight from the last.
        std::memcpy(home, Tab_Siege, sizeof home);
        Tabelle_Berechnen(league, 0, days, 2, Liga_Siegbonus[league]);
        for (int k = 0; k < 22; ++k) {
            const uint16_t c = Toto_Paarungen[k];
            if (c >= Anzahl_Ligavereine || Get_Liga(c) != league) continue;
            const int32_t row = c - first;
            if (row < 0 || row >= Tab_Zeilen) continue;
            Toto_Platz[k] = place[row];
            Toto_Heimsiege[k] = home[row];
            Toto_Auswaertssiege[k] = Tab_Siege[row];
        }
    }
    // Leaves the shared table in mode 4, as used for the places, instead of the away table.
    if (last >= 0) Tabelle_Berechnen(last, 0, Liga_Spieltage[last], 4, Liga_Siegbonus[last]);
    return 1;
}

void Toto_Spiel_Info(RastPort* picture, int32_t match, int32_t x, int32_t y) {
    if (!picture || match < 0 || match >= Toto_Spiele) return;
    const int32_t colours[3] = {int32_t(Colour_Table[0]), int32_t(Colour_Table[23]), int32_t(Colour_Table[18])};
    char line[160];
    // The column is padded to three digits because the text follows it directly; below, that text
    // can itself begin with a digit.
    std::snprintf(line, sizeof line, "@TZ0%03dHeimmannschaft@TZ0%03dGastmannschaft", int(x + 80), int(x + 360));
    Print_Layout(picture, line, 0, y + 2, 0xFFFF, colours);
    // The two sides' values for the comparison: place (lower is better), wins, strengths.
    int32_t values[2][8];
    bool known[2];
    for (int side = 0; side < 2; ++side) {
        const int k = 2 * match + side;
        const uint16_t club = Toto_Paarungen[k];
        known[side] = !(club >= Anzahl_Vereine && !Ist_Manager_Verein(club));
        // The order of the first three values must match the labels in stats, the away wins before
        // the home wins.
        values[side][0] = Toto_Platz[k];
        values[side][1] = Toto_Auswaertssiege[k];
        values[side][2] = Toto_Heimsiege[k];
        const uint16_t masks[5] = {0x1F1, 0x1F2, 0x1F4, 0x1F8, 0x1FF};
        for (int i = 0; i < 5; ++i) values[side][3 + i] = strength(club, masks[i]);
    }
    static const char* const kStrengths[5] = {"Kondition", "Technik", "Form", "Moral", "Durchschnitt"};
    for (int side = 0; side < 2; ++side) {
        // Each side keeps to its 160-pixel panel under its heading (the tips lie between them),
        // one line on each of the page's bars: the name, then the two groups of rows.
        const int32_t cx = x + (side ? 280 : 0), left = cx + 4, right = cx + 156;
        const uint16_t club = Toto_Paarungen[2 * match + side];
        int32_t ly = y + 92;
        Draw_Wappen_Klein(club, picture, cx + 2, ly - 14);
        std::snprintf(line, sizeof line, "@TZ0%03d%s", int(cx + 94), Team_Name_Text(club));
        Print_Layout(picture, line, 0, ly, 0xFFFF, colours);
        ly = y + 110;
        std::snprintf(line, sizeof line, "@TL0%03dStatistik", int(left));
        Print_Layout(picture, line, 0, ly, 0xFFFF, colours);
        const char* const stats[3] = {"Tabellenplatz", "Gewonnene Ausw\xE4rts", "Gewonnene Heim"};
        for (int i = 0; i < 3; ++i) {
            ly += 14;
            char value[8] = "";
            if (values[side][i] != 255) std::snprintf(value, sizeof value, "%d", int(values[side][i]));
            std::snprintf(line, sizeof line, "@TL0%03d%s@TR0%03d%s", int(left), stats[i], int(right), value);
            Print_Layout(picture, line, 0, ly, 0xFFFF, colours);
        }
        ly = y + 174;
        std::snprintf(line, sizeof line, "@TL0%03dTeameigenschaften", int(left));
        Print_Layout(picture, line, 0, ly, 0xFFFF, colours);
        for (int i = 0; i < 5; ++i) {
            ly += 14;
            char value[64] = "";
            int colour = 0;
            // For a club whose strengths are not known, the first row carries a text for the
            // overall strength and the other four stay blank. Otherwise colour 1 marks the higher
            // value, 2 the lower and 0 a tie.
            if (known[side] || Ist_Manager_Verein(club)) {
                std::snprintf(value, sizeof value, "%d", int(values[side][3 + i]));
                const int32_t other = values[1 - side][3 + i];
                colour = values[side][3 + i] > other ? 1 : values[side][3 + i] < other ? 2 : 0;
            } else if (i == 0) {
                Verein_Staerke_Text(value, club, 0x1FF, 0);
            }
            std::snprintf(line, sizeof line, "@TL0%03d%s@TR0%03d@C%d%s", int(left), kStrengths[i], int(right),
                          colour, value);
            Print_Layout(picture, line, 0, ly, 0xFFFF, colours);
        }
    }
    if (Toto_Auswertung) {
        std::snprintf(line, sizeof line, "@TZ0%03d%d : %d", int(x + 220), int(Toto_Resultate[2 * match]),
                      int(Toto_Resultate[2 * match + 1]));
        Print_Layout(picture, line, 0, y + 92, 0xFFFF, colours);
    }
}

// Draws stake and possible winnings of the ticket in Toto_Satz, one row each for 9, 10 and 11
// correct.
void Toto_Quoten_Zeigen(RastPort* picture) {
    if (!picture) return;
    char texts[45] = {}, stake[32] = "", line[160];
    Toto_Gewinne_Berechnen(1, texts);
    money(stake, int32_t(Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen));
    std::snprintf(line, sizeof line, "@TR0190%s@TR0308%s", Text(197), stake);
    Print_Layout(picture, line, 0, 326, 0xFFFF, nullptr);
    for (int i = 0; i < 3; ++i) {
        std::snprintf(line, sizeof line, "@TR0190%d Richtige@TR0308%s", 9 + i, texts + 15 * i);
        Print_Layout(picture, line, 0, 354 + 14 * i, 0xFFFF, nullptr);
    }
}

// The outcomes, the ticket and the win appear only during an evaluation; a match outside the valid
// range, such as -1, leaves out the match details.
void Toto_Ergebnis_Zeigen(RastPort* picture, int32_t match) {
    if (!picture) return;
    const int32_t colours[4] = {int32_t(Colour_Table[0]), int32_t(Colour_Table[1]), int32_t(Colour_Table[2]),
                                int32_t(Colour_Table[3])};
    const uint8_t* schein = Toto_Schein(Toto_Satz);
    char texts[45] = {}, stake[32] = "", line[240];
    Toto_Gewinne_Berechnen(1, texts);
    money(stake, int32_t(Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen));
    int32_t y = 266;
    std::snprintf(line, sizeof line, "@TR0090%s@TR0208%s", Text(197), stake);
    Print_Layout(picture, line, 0, y, 0xFFFF, colours);
    y += 14;
    std::snprintf(line, sizeof line, "@TR0090Gewinnquoten");
    Print_Layout(picture, line, 0, y, 0xFFFF, colours);
    for (int i = 0; i < 3; ++i) {
        y += 14;
        std::snprintf(line, sizeof line, "@TR0090%d Richtige@TR0208%s", 9 + i, texts + 15 * i);
        Print_Layout(picture, line, 0, y, 0xFFFF, colours);
    }
    if (Toto_Auswertung) {
        const uint8_t* ausgang = Toto_Ausgang();
        char digits[40] = "";
        for (int i = 0; i < Toto_Spiele; ++i) {
            const size_t len = std::strlen(digits);
            std::snprintf(digits + len, sizeof digits - len, i ? ", %c" : "%c", kAusgang_Ziffer[std::min<int>(ausgang[i], 2)]);
        }
        y += 18;
        std::snprintf(line, sizeof line, "@TR0304Totozahlen@TR0432%s", digits);
        Print_Layout(picture, line, 0, y, 0xFFFF, colours);
        // The ticket: each tick's symbol, in colour 3 where it was right.
        char ticket[160] = "";
        for (int i = 0; i < Toto_Spiele; ++i) {
            const uint8_t tick = schein[TS::Tipps + i] & 7;
            const bool right = (tick >> std::min<int>(ausgang[i], 2)) & 1;
            const size_t len = std::strlen(ticket);
            std::snprintf(ticket + len, sizeof ticket - len, "%s@C%c%c@C1", i ? ", " : "", right ? '3' : '2',
                          kTipp_Zeichen[tick]);
        }
        y += 14;
        std::snprintf(line, sizeof line, "%s %s", Text(203), ticket);
        Print_Layout(picture, line, 0, y, 0xFFFF, colours);
        y += 14;
        std::snprintf(line, sizeof line, "%s %d", Text(204), int(schein[TS::Richtige]));
        Print_Layout(picture, line, 0, y, 0xFFFF, colours);
        y += 14;
        // Hits and win come from the record as Toto_Auswerten stored them; they are not worked out
        // again here.
        const int32_t won = int32_t(u32(schein + TS::Gewinn));
        char amount[32] = "";
        if (won) money(amount, won);
        std::snprintf(line, sizeof line, "%s %s", Text(205), won ? amount : "Leider keiner.");
        Print_Layout(picture, line, 0, y, 0xFFFF, colours);
    }
    if (match >= 0 && match < Toto_Spiele) Toto_Spiel_Info(picture, match, 0, 0);
}
