// The season loop, the daily jobs, the day handler and the season turn.
#include "league/saison.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "league/neues_spiel.h"
#include "management/trainingslager.h"
#include "league/auf_abstieg.h"
#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/buchung.h"
#include "league/hallenturnier.h"
#include "league/news.h"
#include "league/slots.h"
#include "league/toto.h"
#include "league/pokale.h"
#include "league/kader_niveau.h"
#include "league/manager_entfernen.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "league/woche.h"
#include "match/spiele_anlegen.h"
#include "platform/kit/dialogs.h"
#include "menus/bilanz.h"
#include "menus/zugschirm.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"

// Drives the game from day to day and season to season. Saison_Schleife steps through the calendar
// and hands every day that is not empty to Was_Der, which turns the calendar word into the bit
// mask Spieltag_Art, sets up the matches, runs the managers' turns, plays the matches and books
// the results by the same mask. Neuer_Tag does the date-bound jobs between the days, and on 1 July
// the loop closes the season and prepares the next. Progress lives in globals such as Saison_Tag,
// Wartetage, Zug_Position and Saisonende_Flag, so an interrupted day can be resumed within its
// turns.
uint8_t Stopp_Anfrage = 0;
uint8_t Letzter_Monat = 7;
uint16_t Monate_Seit_Autosave = 0;
// 255 means that nobody leaves. A number set here is acted on in Was_Der, once the day's turns are
// through.
uint8_t Abgang_Manager = 255;
uint8_t Aktueller_Wettbewerb = 0;
// Set while a calendar day still has waiting days left, so that Saison_Schleife does not set
// Wartetage a second time for the same day.
uint8_t Warte_Marke = 0;
int16_t Tages_Gegner[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
// One code per manager: 32 at the season's end, 33 on a day without matches, 34 as the start value
// on a day with some. A code below 30 makes Was_Der hold the day for the managers' turns.
uint8_t Tages_Codes[4] = {33, 33, 33, 33};

const int8_t Monatstemperatur[13] = {0, 0, 8, 12, 15, 21, 26, 26, 18, 11, 6, 2, 0};
const int8_t Nationstemperatur[32] = {0, -1, 5, 0, 0, 5, 0, -1, -5, -4, -2, 0, 0, -3, -1, -1,
                                      -1, 6, 6, 4, -3, 4, -6, 7, 0, 0, 0, 0, 0, 2, 0, -3};
// League 0; national cup 1; the European cups 2; the national-team competitions 3; indoor 4;
// postponed league matches as league matches; the rest without a card register.
const uint8_t Wettbewerbsklasse[16] = {0, 1, 2, 2, 2, 3, 3, 3, 3, 255, 0, 255, 4, 255, 255, 255};
// Group 2 starts at league 2 and group 3 only at league 4, so leagues 2 and 3 run side by side on
// one level.
const uint8_t Gruppe_Erste_Liga[8] = {0, 1, 2, 4, 5, 6, 7, 8};

namespace {

// Bit 0 of the mode is the club game, bit 1 the national team; mode 3 has both and mode 2 has no
// clubs to manage.
bool club_game() { return Spielmodus & 1; }

bool is_30_june() {
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    return Date_Day == 30 && Date_Month == 6;
}

// Like is_30_june, this overwrites the global Date_ values; a caller that still needs an earlier
// date has to copy it first.
bool is_1_july() {
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    return Date_Day == 1 && Date_Month == 7;
}

void delete_calendar_work_files() {
    Delete_File(Make_Path("koord.tmp", 7));
    Delete_File(Make_Path("kalender.tmp", 7));
}

// A player's card counter of a register: 2 bits of status or number.
uint32_t card_counter(int klass, uint16_t p) {
    // Two counters sit in Spieler_Status and two in Spieler_Nummer. Class 4 takes the default
    // branch; classes 0 and 255 do not get here, because prepare_team handles them itself.
    switch (klass) {
    case 1: return Spieler_Status[p] >> 8 & 3;
    case 2: return Spieler_Status[p] >> 10 & 3;
    case 3: return Spieler_Nummer[p] >> 14 & 3;
    default: return Spieler_Nummer[p] >> 12 & 3;
    }
}

// Readies a team for a match of one card class: notes the side, puts the suspensions that count in
// this class in force and has the line-up made. The line-up comes last because it has to see the
// slot and suspension bits set here.
void prepare_team(uint16_t team, int side, int klass) {
    if (team >= Anzahl_Teams) return;
    Team_Taktik[team] = uint16_t((Team_Taktik[team] & ~0xF0) | (side ? 0x10 : 0));
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    for (int s = first; s < first + count; ++s) {
        Kader_Slots[s] &= uint16_t(~0x3000);
        const uint16_t p = Kader_Slots[s] & 0x0FFF;
        if (p >= Anzahl_Spieler) continue;
        Spieler_Vertrag[p] &= ~0x20u;
        if (Spieler_Skills[p] >> 27) continue;
        const uint32_t d = Spieler_Daten[p];
        // Bits 14-17 and 24-26 of Spieler_Daten are copied to bits 5-11 of Spieler_Nummer before
        // the branches below overwrite them; clearing them first would lose the values.
        Spieler_Nummer[p] = uint16_t((Spieler_Nummer[p] & ~0x0FE0) | (d >> 14 & 15) << 5 | (d >> 24 & 7) << 9);
        uint32_t barred = 0;
        if (klass == 0) {
            // In a league match the suspension already stored in the status applies, and the
            // player's data stay as they are.
            barred = Spieler_Status[p] >> 16 & 15;
        } else if (klass == 255) {
            Spieler_Daten[p] &= ~(0xFu << 14 | 7u << 24);
        } else {
            Spieler_Daten[p] &= ~(0xFu << 14 | 7u << 24);
            Spieler_Daten[p] |= card_counter(klass, p) << 14;
            // Bit 15 is the upper bit of the counter just stored in bits 14-15, so a count of 2 or
            // 3 bars the player and 0 or 1 does not. A count of 2 gives 2 << 14 = 0x8000, and
            // shifted down by 15 that is 1.
            barred = Spieler_Daten[p] >> 15 & 1;
        }
        uint32_t st = Spieler_Status[p];
        const uint32_t old = st >> 16 & 7;
        st &= ~(0xFu << 12 | 0x1Fu << 16);
        // The suspension held so far moves to bits 13-15, which frees bits 16-20 for the one that
        // counts today. A player barred in the league can thus play in a cup match.
        st |= old << 13;
        if (barred) {
            Kader_Slots[s] &= uint16_t(~0xF000);
            st |= (barred & 0x1F) << 16;
        }
        Spieler_Status[p] = st;
    }
    Auto_Aufstellung(team, 100);
}

// The end of a league's matchday: tables, table history, the champion.
void league_matchday_end(int league) {
    // The managers' share hangs on league 0 so that it runs once per matchday, not once for each
    // league that played.
    if (league == 0)
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            Aktueller_Manager = uint8_t(m);
            Nachwuchs_Spieltag();
            // The counter is raised further down, so 16 here means that the 17th matchday has just
            // been played.
            if (Liga_Spieltag[0] == 16) {
                uint8_t* r = Manager_Daten[m];
                // A manager who adjusts his balance report has it projected by the club menu's
                // balance page; the page itself is the turn screen's and is not shown here.
                if (r[3156]) {
                    Bilanz_Modus = 1;
                    Bilanz_Berechnen(0, 1);
                    Manager_I32_Setzen(m, 796, Manager_I32(m, 796) - Manager_I32(m, 3160));
                }
                Manager_I32_Setzen(m, MD::Saldo_Saisonwende, Manager_I32(m, 796));
                // The upper three bits are a state and the lower five a countdown. State 1 loses
                // one per season here: 0x23 becomes 0x22, and 0x21 clears the whole byte.
                if ((r[561] & 0xE0) == 0x20) r[561] = (r[561] & 0x1F) <= 1 ? 0 : uint8_t(r[561] - 1);
            }
        }
    const int32_t md = Liga_Spieltag[league];
    // Raised before the table is computed; md keeps the old number, which is the zero-based index
    // of the matchday just played and places the entry in the table history.
    Liga_Spieltag[league] = uint8_t(md + 1);
    Tabelle_Berechnen(league, 0, Liga_Spieltage[league], 7, Liga_Siegbonus[league]);
    const int first = Liga_Erster_Verein[league];
    for (int i = 0; i < Liga_Groesse[league]; ++i) {
        const uint16_t club = uint16_t(first + i);
        const int32_t place = i < Tab_Zeilen ? Tab_Rang[i] >> 11 : 0;
        if (club < Anzahl_Ligavereine && md / 3 < 13) {
            uint8_t* w = Tabellenverlauf + Tabellenverlauf_Groesse * club + 2 * (md / 3);
            // Each 16-bit word holds three matchdays of five bits, low byte first, and 13 words
            // cover 39 matchdays. Matchday index 7 goes to word 2, shifted by 5. The place is only
            // ORed in, so the field must be zero beforehand; Saison_Neu clears it.
            const uint16_t v = uint16_t((w[0] | w[1] << 8) | place << ((md % 3) * 5));
            w[0] = uint8_t(v), w[1] = uint8_t(v >> 8);
        }
        uint8_t m;
        if (Ist_Manager_Verein(club, &m) && m < 4) {
            int32_t base = Liga_Erster_Verein[Get_Liga(club)];
            // The history counts places through all levels. A league whose first club is 54 runs
            // parallel to the one starting at 36 and is counted like it, so its leader gets 36 + 0
            // + 1 = 37.
            if (base >= 54) base -= 18;
            Manager_Historie_Setzen(m, 0, base + place + 1);
            Manager_Ansehen(m);
            Tabellenplatz_Verlauf(m);
        }
    }
    // Tested on league 3 because leagues_of_bit goes upwards: when both leagues play on the same
    // day, league 2 has already been counted.
    if (league == 3 && Liga_Spieltag[2] >= Liga_Spieltage[2]) Aufstiegsrunde_Anlegen();
    if (league == 0 && Liga_Spieltag[0] >= Liga_Spieltage[0]) {
        const uint16_t champion = Club_An_Platz(0, 0);
        Auslosung_Zeigen(0, 0, &champion, 1);
        Titel_Eintragen(champion, 0);
        Titeltraeger[0] = champion;
    }
}

// Bits 0-3 name one group each, while bit 4 covers groups 4 to 7 together. Spieltag_Vorbereiten
// spreads the bits the same way, so the leagues set up are also the ones booked.
void leagues_of_bit(int b, void (*each)(int league)) {
    const int g_from = b, g_to = b < 4 ? b : 7;
    for (int g = g_from; g <= g_to; ++g)
        for (int l = Gruppe_Erste_Liga[g]; l < Gruppe_Erste_Liga[g] + Ligen_Pro_Ebene[g]; ++l) each(l);
}

bool friendly_of_national_team_today() {
    // A date of 0 is an empty place and must not match Saison_Tag 0. Kein_Verein on either side of
    // the pair stands for the national team.
    for (int i = 0; i < 30; ++i)
        if (Freundschaft_Termine[i] && Freundschaft_Termine[i] == Saison_Tag &&
            (Freundschaft_Paare[2 * i] == Kein_Verein || Freundschaft_Paare[2 * i + 1] == Kein_Verein))
            return true;
    return false;
}

}  // namespace

// Turns a calendar word into the day's bit mask: bits 0-4 are league groups, and bit b from 5 on
// is competition kind b - 5. Words with 0x4000 hold a code in their low bits instead and are
// translated, 0x4002 for instance to bit 16, which is kind 11, the indoor tournament.
int32_t Kalender_Tag_Art(uint16_t word) {
    int32_t w = word & 0x7FFF;
    if (Einstellungen[157]) w &= ~0x10;
    if (Einstellungen[148] && w == 0x4002) w = 0;
    // Code 1 keeps the bits 4-11 beside it, so a friendly can share its day with other matches:
    // 0x4011 becomes 0x8010.
    if ((w & 0x400F) == 0x4001) w = (w & 0x0FF0) | 0x8000;
    if (w == 0x4002) w = 0x10000;
    else if (w == 0x4004) w = 0x40000;
    else if (w == 0x4005) w = 0x80000;
    else if (w == 0x4006) w = (Spielmodus & 2) ? 0x800000 : 0;
    // The national-team competitions take turns in a cycle of four seasons on bits 9-12. Season 1
    // keeps bit 11, season 4 bit 12. The mask also drops all other bits, so a day of a competition
    // not due this season ends up empty.
    if (w & 0x1E00) w &= 1 << (12 - Saison_Nummer % 4);
    return w;
}

// The top bit of a referee's value marks him as taken; the other seven are left untouched. Called
// with 0 it only lifts the marks, which Spieltag_Vorbereiten does at the start of a new day.
int32_t Schiedsrichter_Ziehen(int32_t ziehen) {
    if (!ziehen) {
        for (uint8_t& v : Schiedsrichter_Werte) v &= 0x7F;
        return 0;
    }
    // With every referee assigned today the draw would never end: the marks start afresh.
    bool free = false;
    for (int i = 1; i < Anzahl_Schiedsrichter; ++i) free |= !(Schiedsrichter_Werte[i] & 0x80);
    if (!free) Schiedsrichter_Ziehen(0);
    int32_t r;
    do r = Random_Lcg(1, 49);
    while (Schiedsrichter_Werte[r] & 0x80);
    Schiedsrichter_Werte[r] |= 0x80;
    return r;
}

void Wetter_Und_Schiedsrichter(int32_t state, int32_t p) {
    const uint16_t* pairs = Spiel_Status_Bezuege[state].Paarungen;
    if (!pairs || p < 0 || p >= 32) return;
    const uint16_t home = pairs[2 * p], away = pairs[2 * p + 1];
    const int nation = std::clamp<int>(Verein_Nation(home), 0, 31);
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    // Month plus nation plus a random shift around zero. July (26) in nation 8 (-5) with a draw of
    // 3 gives 26 - 5 + 3 - 3 = 21. Negative values are stored as a signed byte.
    const int32_t t = Monatstemperatur[Date_Month % 13] + Nationstemperatur[nation] + Random_Range(0, 6) - 3;
    Spiel_Status[state][SS::Temperatur + p] = uint8_t(int8_t(t));
    int32_t weather = Random_Range(0, 5);
    // Below 2 degrees the two highest draws turn into kinds of their own: 4 becomes 6 and 5
    // becomes 7.
    if (t < 2 && weather > 3) weather += 2;
    Spiel_Status[state][SS::Wetter + p] = uint8_t(weather);
    if (home < Kein_Verein && away < Kein_Verein && !(Spiel_Status[state][SS::Flags] & 0x80))
        Spiel_Status[state][SS::Schiedsrichter + p] = uint8_t(Schiedsrichter_Ziehen(1));
}

// Builds the match states of the day from Spieltag_Art, which must be set before. With neu the
// weather and referees are drawn and the referee marks lifted; without it the values already held
// are carried over.
void Spieltag_Vorbereiten(int16_t* opponents, uint8_t* codes, int32_t neu) {
    for (int i = 0; i < 8; ++i) opponents[i] = -1;
    for (int m = 0; m < 4; ++m) Manager_Spielstatus[m] = -1;
    if (Saisonende_Flag) {
        std::fill(codes, codes + 4, uint8_t(32));
        // Leaves early, with Spiel_Status_Anzahl still at its old value; Was_Der therefore has to
        // return before the matches at the season's end.
        return;
    }
    std::fill(codes, codes + 4, uint8_t(33));
    Spieltag_Art &= ~0x800000;
    // A loaded game rebuilds the day's match states from the calendar; the weather and the
    // referees drawn for them were saved with the old ones and stay (a rebuild would leave
    // every match at 0 degrees without a referee).
    uint8_t kept[Spiel_Status_Max][Spiel_Status_Groesse];
    const int32_t kept_count = neu ? 0 : Spiel_Status_Max;
    // Copied before the states are rebuilt, since building them overwrites the same array.
    std::memcpy(kept, Spiel_Status, sizeof kept);
    Spiel_Status_Anzahl = 0;
    Hallenturnier_Aktiv = 0;
    Neutraler_Ort = 0;
    if (neu) Schiedsrichter_Ziehen(0);
    bool first = true;
    for (int b = 0; b < 22; ++b) {
        if (!(Spieltag_Art & (1 << b))) continue;
        if (first) std::fill(codes, codes + 4, uint8_t(34));
        first = false;
        if (b < 5) {
            for (int g = b; g <= (b < 4 ? b : 7); ++g) {
                Liga_Spiele_Anlegen(g, codes, opponents, neu);
                if (neu && g == 0 && Liga_Spieltag[0] == 16) {
                    char text[News_Text_Groesse];
                    std::snprintf(text, sizeof text, "%s", Text(1174));
                    News_Text_Voranstellen(text, "DFB bittet um Bilanz");
                    News_Hinzufuegen(-1, text);
                }
            }
        } else {
            Spiele_Anlegen(b - 5, codes, opponents);
            if (Spiel_Status_Anzahl) Aktueller_Wettbewerb = uint8_t(b - 5);
        }
    }
    for (int s = 0; s < Spiel_Status_Anzahl; ++s) {
        // Values are carried over only if the rebuilt state has the same kind, competition and
        // number of pairs; otherwise they would land on other matches.
        if (s < kept_count && kept[s][SS::Anzahl] && kept[s][SS::Art] == Spiel_Status[s][SS::Art] &&
            kept[s][SS::Wettbewerb] == Spiel_Status[s][SS::Wettbewerb] &&
            kept[s][SS::Anzahl] == Spiel_Status[s][SS::Anzahl])
            for (const int field : {SS::Schiedsrichter, SS::Temperatur, SS::Wetter})
                std::memcpy(Spiel_Status[s] + field, kept[s] + field, 32);
        std::memset(Spiel_Status[s] + SS::Live, 0, 33);
        const uint8_t klass = Wettbewerbsklasse[Spiel_Status[s][SS::Art] & 15];
        const uint16_t* pairs = Spiel_Status_Bezuege[s].Paarungen;
        const int n = Spiel_Status[s][SS::Anzahl];
        // p counts teams, with even numbers at home, but in its first n passes it also serves as
        // the pair number. With nine pairs, passes 0-8 draw the weather and passes 0-17 prepare
        // the teams.
        for (int p = 0; p < 2 * n && pairs; ++p) {
            if (neu && p < n) Wetter_Und_Schiedsrichter(s, p);
            prepare_team(pairs[p], p % 2, klass);
        }
    }
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club)
        if (Team_Taktik[club] & 1) Auto_Aufstellung(club, 100);
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const int selected = Manager_Optionen[m][0];
        const uint8_t stored = Manager_Daten[m][MD::Vorlagen + (Hallenturnier_Aktiv ? 1 : 0)];
        // The stored byte has one bit per template, with a separate byte for indoor days. If
        // templates 1 and 3 are stored (binary 101) and 2 is selected, bit 1 is clear and the
        // manager has to choose. With nothing selected or nothing stored there is nothing to ask.
        if (!selected || !stored || (selected >= 1 && selected <= 8 && (stored >> (selected - 1) & 1))) continue;
        Vorlage_Waehlen(m);
    }
}

// Only manager 0 counts the change of month, so several managers do not count it repeatedly.
// Saving resets the counter, which also keeps the later turns of the same day from saving again.
// With an interval of 3, every third change saves; 0 turns it off.
void Autosave_Pruefen(int32_t m) {
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    if (m == 0 && Date_Month != Letzter_Monat) {
        ++Monate_Seit_Autosave;
        Letzter_Monat = Date_Month;
    }
    const uint8_t n = Einstellungen[97];
    if (n && Monate_Seit_Autosave && Monate_Seit_Autosave % n == 0) {
        Monate_Seit_Autosave = 0;
        Spielstand_Sichern(Aktueller_Slot, 0);
    }
}

void Neuer_Tag() {
    ++Spieltag_Zaehler;
    // A new day changes the game: quitting or loading asks about saving it again.
    Spiel_Gesichert = 0;
    Date_Text(Spieltag_Zaehler - 1, nullptr, 0);
    const uint8_t previous_month = Date_Month;
    // Taken from yesterday's weekday, so the weekly jobs run on the day after weekdays 2 and 6.
    // The Date_ globals are overwritten by the next Date_Text call, hence the copies.
    const bool twice_weekly = Date_Weekday == 2 || Date_Weekday == 6;
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    const bool monthly = club_game() && Date_Month != previous_month;
    const uint8_t weekday = Date_Weekday;
    const bool phase = Nationalteam_Phase != 0;
    // The national-team phase is closed for the daily jobs and opened again after them; phase
    // remembers whether there was one.
    if (phase) Nationalteam_Beenden(0);
    // With manager 0 at no club, recovery runs here in addition to the call below, so twice on
    // these days.
    if (twice_weekly && Manager_Verein(0) == Kein_Verein) Erholung_Woche();
    Wertpapiere_Faellig();
    Tagesereignis_Pruefen(1);
    Trainingslager_Tag();
    if (twice_weekly) {
        if (weekday == 3) Wochenereignisse();
        Erholung_Woche();
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            Aktueller_Manager = uint8_t(m);
            Training_Woche();
        }
    }
    if (monthly) Monatsereignisse();
    if (phase) Nationalteam_Beginnen(0);
    // Puts the date globals back on the new day, whatever the jobs have looked up meanwhile.
    Date_Text(Spieltag_Zaehler, nullptr, 0);
}

// Plays one day: decides whether it stops for the managers, runs their turns, then plays and books
// the matches. Returns 1 when a turn asks to leave the game, which also ends Saison_Schleife. With
// fortsetzen the day is taken up again without a new nomination, turn order or form.
int32_t Was_Der(int32_t fortsetzen) {
    if (Spielmodus == 2 && Saison_Tag == 0) return 0;
    // Once this season's MASTERS is over (its last event takes kind 11 off the list) the winter
    // does not start again while the first league still stands at matchday 17.
    if (!Saisonende_Flag && Liga_Spieltag[0] == 17 && !Einstellungen[148] && Hallenturnier_Nummer < 5 &&
        std::find(Aktive_Wettbewerbe, Aktive_Wettbewerbe + 11, HALLENTURNIER) == Aktive_Wettbewerbe + 11) {
        Aktiver_Wettbewerb_Hinzu(HALLENTURNIER);
        // Looked up again because a full list takes no further kind; the tournament is prepared
        // only if it really got its place.
        if (std::find(Aktive_Wettbewerbe, Aktive_Wettbewerbe + 11, HALLENTURNIER) != Aktive_Wettbewerbe + 11) {
            Hallenturnier_Nummer = 0;
            Masters_Anzahl = 0;
            Hallenturnier_Vorbereiten();
        }
    }
    // s decides about the turns: 0 runs through the day, other values stop if there are matches,
    // the season ends or it is day 0, and 4 stops even without them. A stop request counts for one
    // day only.
    int32_t s = Saisonende_Flag + (Saison_Tag == 0 ? 1 : 0) + Einstellungen[50];
    if (s == 0 && Stopp_Anfrage) s = 1;
    Stopp_Anfrage = 0;
    if (Spielmodus == 2) s = 0;
    Spieltag_Art = Kalender_Tag_Art(Kalender[Saison_Tag % 366]);
    if (Spieltag_Art == 0x8000 && friendly_of_national_team_today()) s = 4;
    if (Spieltag_Art == 0x800000) {
        if (!fortsetzen && Nationalkader_Nominieren()) s = 4;
        // A nomination day has no matches of its own, so the mask is emptied once the nomination
        // is done.
        Spieltag_Art = 0;
    } else if (!fortsetzen) {
        if ((s == 4 || (Spieltag_Art & 0x1E00)) && !Saisonende_Flag && Saison_Tag) Nationalteam_Beginnen(0);
        else if (Spielmodus != 2) Nationalteam_Beenden(0);
        if (Saison_Tag == 1 && Nationalteam_Phase) s = 1;
    }
    Spieltag_Vorbereiten(Tages_Gegner, Tages_Codes, !fortsetzen);
    Prognose_Startwert = uint32_t(Random_Range(5000, 30000));
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
        if (Tages_Codes[m] < 30) s = 1;
    // On resuming, Zugfolge and Zug_Position stay as they are, so play goes on with the manager
    // whose turn was interrupted.
    if (!fortsetzen) {
        for (int m = 0; m < 4; ++m) Zugfolge[m] = uint16_t(m);
        Liste_Mischen(Anzahl_Manager, Zugfolge);
    }
    if (fortsetzen || (s && (s == 4 || Spiel_Status_Anzahl || Saisonende_Flag || Saison_Tag == 0))) {
        Zug_Anzahl = Anzahl_Manager;
        if (!fortsetzen) {
            for (int m = 0; m < Anzahl_Manager && m < 4; ++m) Tagesform_Wuerfeln(m);
            Zug_Position = 0;
        }
        while (Zug_Position < Zug_Anzahl) {
            Aktueller_Manager = uint8_t(Zug_Anzahl == 1 ? Zug_Position : Zugfolge[Zug_Position % 4]);
            const int m = Aktueller_Manager;
            Spieler_Umwerben(m);
            Toto_Start();
            // The day's opponent stands out in the manager's lists and tables.
            const int16_t opponent = Tages_Gegner[m];
            Markierter_Verein = opponent >= 0 ? uint16_t(opponent) : uint16_t(0xFFFF);
            Spieltag_Laeuft = 0;
            if (Manager_Verein(m) != Kein_Verein) {
                uint8_t places[24];
                Platz_Moeglichkeiten(Manager_Verein(m), 1, places);
            }
            Autosave_Pruefen(m);
            Finanzen_Taeglich(m);
            int8_t kinds[4];
            for (int i = 0; i < 4; ++i) kinds[i] = int8_t(Tages_Codes[i]);
            // Left before Zug_Position is raised, so the same manager is still at turn when the
            // day is resumed.
            if (Manager_Zug(m, Tages_Gegner, kinds)) return 1;
            // A game loaded or a club changed during the turn rebuilt the day's match kinds: the
            // later turns and the day's matches go by them.
            for (int i = 0; i < 4; ++i) Tages_Codes[i] = uint8_t(kinds[i]);
            for (int32_t& mark : Umwerbung) {
                // The low five bits name the manager, bits 10-21 the player, and -1 is an empty
                // place. 307202 is 300 * 1024 + 2, so player 300 courted by manager 2. The
                // decision falls only if the player is still in that manager's squad.
                if (mark == -1 || (mark & 31) != m) continue;
                const uint16_t player = uint16_t(mark >> 10 & 0x0FFF);
                uint16_t first;
                uint8_t count;
                Get_Kader_Bereich(Manager_Verein(m), &first, &count);
                for (int k = 0; k < count; ++k)
                    if ((Kader_Slots[first + k] & 0x0FFF) == player) {
                        Umwerbung_Entscheiden(first + k, k);
                        break;
                    }
            }
            ++Zug_Position;
        }
        // Removal waits for the end of the turns, because the loop above addresses managers by
        // number through Zugfolge. Afterwards the order starts again from 0 to 3.
        if (Abgang_Manager != 255) {
            Manager_Entfernen(Abgang_Manager);
            for (int m = 0; m < 4; ++m) Zugfolge[m] = uint16_t(m);
            Abgang_Manager = 255;
        }
        for (int slot = 2968; slot < 2972; ++slot) Kader_Slots[slot] = Kein_Spieler;
        std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
    }
    Show_Busy_Pointer();
    if (Saisonende_Flag) return 0;
    if (Spiel_Status_Anzahl) Spieltag();
    // The played matchday is counted below: from now on the tables name the next one.
    Spieltag_Laeuft = 0;
    // Goes through the same bits as Spieltag_Vorbereiten. Leagues come before competitions, so
    // their tables are up to date when a competition is booked.
    for (int b = 0; b < 22; ++b) {
        if (!(Spieltag_Art & (1 << b))) continue;
        if (b >= 5) Wettbewerb_Auswerten(b - 5);
        else leagues_of_bit(b, league_matchday_end);
    }
    return 0;
}

// Runs until a turn leaves the game or the agreed years are over. A loaded game skips the
// preparations and goes straight into the interrupted day.
void Saison_Schleife(uint8_t geladen) {
    Letzter_Monat = 7;
    Setup_Laeuft = 0;
    bool resume = geladen != 0;
    if (!resume) {
        // A new game is not saved yet: quitting it asks to save it.
        Spiel_Gesichert = 0;
        // A new game counts its own months to the first autosave.
        Monate_Seit_Autosave = 0;
        delete_calendar_work_files();
        Ligen_Mischen();
        Transfermarkt_Auffuellen();
    }
    for (;;) {
        if (!resume) {
            if (!Wartetage) {
                // An empty day passes without turns. Day 0 is excepted, so that every season opens
                // with a stop.
                if (Saison_Tag && Kalender[Saison_Tag % 366] == 0) {
                    Warte_Marke = 0;
                    ++Saison_Tag;
                    if (club_game()) Aktienkurse_Tag();
                    Neuer_Tag();
                    if (Saisonende_Flag || is_1_july()) goto season_turn;
                    continue;
                }
                if (!Warte_Marke) {
                    Wartetage = 1;
                    if (Kalender[Saison_Tag % 366] == 0x4002)
                        Wartetage = Kalender[(Saison_Tag + 1) % 366] == 0x4002 ? 3 : 2;
                }
            }
        }
        if (Was_Der(resume ? 1 : 0)) return;
        resume = false;
    after_turns:
        // A game saved during the turns at the season's end comes back here with the flag set and
        // continues with the second half, without paying the bonuses again.
        if (Saisonende_Flag) goto second_half;
        if (Wartetage) --Wartetage;
        Warte_Marke = 1;
        if (Wartetage) continue;
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) Manager_Daten[m][MD::Wartet] &= 0x7F;
        Warte_Marke = 0;
        // 1 July is tested only in the branch for empty days; stepping over from 30 June here
        // would miss the season turn.
        if (!is_30_june()) {
            ++Saison_Tag;
            Neuer_Tag();
            if (club_game()) Aktienkurse_Tag();
        }
        continue;
    season_turn:
        if (Nationalteam_Phase) Nationalteam_Beenden(0);
        Saisonende_Flag = 1;
        Saisonpraemien();
        if (club_game() && Was_Der(0)) return;
        // A game loaded during these turns may stand in mid-season; it then goes on as a normal
        // day.
        if (!Saisonende_Flag) goto after_turns;
    second_half:
        Aktueller_Wettbewerb = 0;
        ++Saison_Nummer;
        Saisonende_Flag = 0;
        Team_Zufallswerte(0);
        Historie_Schieben();
        // The European cups are drawn before Auf_Abstieg moves the clubs, the national cup only
        // after it, when the clubs are in their new leagues.
        Saison_Auslosung(1);
        if (club_game()) {
            Saisonabschluss_Finanzen();
            Auf_Abstieg();
            for (int m = 0; m < Anzahl_Manager && m < 4; ++m) Manager_Daten[m][MD::Auflage] = Auflagen_Neu[m];
        }
        Saison_Auslosung(2);
        if (club_game()) {
            Ligen_Mischen();
            Pokal_Heimrecht(64, 0);
        }
        Saison_Neu();
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) Manager_Historie_Setzen(m, 0, 254);
        Highscore_Aktualisieren(0);
        // Values from 8 on mean a game without a limit. Below that, each season turn takes one
        // year off, and at 0 the game ends.
        if (Spieljahre_Rest < 8) {
            --Spieljahre_Rest;
            if (Spieljahre_Rest <= 0) return;
        }
        // The new season begins on the next weekday 5. At least one day always passes, and the
        // days on the way get their daily jobs through Neuer_Tag.
        do {
            Neuer_Tag();
            Date_Text(Spieltag_Zaehler, nullptr, 0);
        } while (Date_Weekday != 5);
        Transfermarkt_Auffuellen();
        Saison_Starttag = uint16_t(Spieltag_Zaehler);
        Saison_Tag = 0;
        Hallenturnier_Nummer = 0;
        delete_calendar_work_files();
        Kalender_Monat_Init();
        for (uint16_t& w : Kalender)
            if ((w & 0x4F0E) == 0x4000) w = 0;
    }
}

// The age is stored as years over 16 in bits 21-25, so 20 years are passed as 4. Of the rest of
// the status only bits 0-1 and 13-20 survive; the card counters in bits 8-11 are wiped too.
void Spieler_Alter_Setzen(int32_t player, int32_t value) {
    const int32_t p = player & 0x0FFF;
    if (p >= Anzahl_Spieler) return;
    uint32_t st = Spieler_Status[p] & (3u | 0xFFu << 13);
    st &= ~(0x7FFu << 21);
    Spieler_Status[p] = st | uint32_t(value & 0x1F) << 21;
}

void Saison_Rekorde_Init() {
    std::fill(std::begin(Saisonrekord_A), std::end(Saisonrekord_A), uint16_t(17));
    std::fill(std::begin(Saisonrekord_B), std::end(Saisonrekord_B), uint16_t(511));
    std::fill(std::begin(Saisonrekord_C), std::end(Saisonrekord_C), uint16_t(21));
    std::fill(std::begin(Saisonrekord_E), std::end(Saisonrekord_E), uint16_t(3568));
    std::fill(std::begin(Saisonrekord_D), std::end(Saisonrekord_D), uint8_t(128));
    std::fill(std::begin(Saisonrekord_F), std::end(Saisonrekord_F), uint8_t(1));
    std::fill(std::begin(Saisonrekord_H), std::end(Saisonrekord_H), uint8_t(64));
    // The managers' records are left alone: their first 21 bytes are personal bests kept over
    // the seasons, which a fill of 0xFF would freeze at 255.
}

namespace {

// A player who leaves his club; a human manager who had bought him hears of it.
void player_leaves(int slot, uint16_t player) {
    uint16_t buyer = Kein_Verein;
    // An empty entry is 0 and would otherwise pass for player 0. The buyer's club is in bits
    // 12-21.
    for (uint32_t e : Transferliste)
        if (e && (e & 0x0FFF) == player) buyer = uint16_t(e >> 12 & 0x3FF);
    Spieler_Ersetzen(slot);
    uint8_t m;
    if (Ist_Manager_Verein(buyer, &m) && m < 4) {
        char text[News_Text_Groesse];
        std::snprintf(text, sizeof text, "%s%s%s", Text(1168), Spieler_Name_Text(player), Text(1169));
        News_Bezug_Spieler = player;
        News_Hinzufuegen(m, text);
    }
}

void season_players() {
    for (int slot = 0; slot < Slot_Nationalkader; ++slot) {
        // A slot whose player was replaced is examined again with the new one, who may have to go
        // as well; four passes are the limit.
        for (int again = 0; again < 4; ++again) {
            const uint16_t p = Kader_Slots[slot] & 0x0FFF;
            if (p >= Anzahl_Spieler) break;
            const int16_t club = slot < Slot_Ende_Vereine ? Get_Verein_Von_Slot(int16_t(slot)) : -1;
            uint8_t manager = Kein_Manager;
            const bool human = club >= 0 && Ist_Manager_Verein(uint16_t(club), &manager) && manager < 4;
            // All five top bits set mark an injury that ends the career. A human club's player may
            // still recover, depending on a manager value; otherwise he leaves.
            if (club >= 0 && (Spieler_Skills[p] >> 27) == 31) {
                char text[News_Text_Groesse];
                bool recovered = false;
                if (human) {
                    Aktueller_Manager = manager;
                    recovered = Random_Range(700, 1200) < (Manager_I32(manager, 2264) >> 16);
                }
                if (recovered) {
                    std::snprintf(text, sizeof text, "%s%s%s", Text(1163), Spieler_Name_Text(p), Text(1164));
                    News_Text_Voranstellen(text, "Gl\x81" "ck im Ungl\x81" "ck");
                    Spieler_Skills[p] &= 0x07FFFFFF;
                    Spieler_Status[p] &= ~(0x1Fu << 16);
                } else {
                    std::snprintf(text, sizeof text, "%s%s", Text(1165), Spieler_Name_Text(p));
                    // Reduces the slot to the player's place within his squad of 24; slots from
                    // 2160 on are counted from there. Slot 2170 gives place 10.
                    const uint8_t* entry = human ? Aufstellung[manager][(slot - (slot >= 2160 ? 2160 : 0)) % 24] : nullptr;
                    if (entry && entry[65]) {
                        int32_t sum;
                        std::memcpy(&sum, entry + 60, 4);
                        Spiel_Optionen[5] = 1;
                        Konto_Buchen(manager, -sum, true);
                        const size_t used = std::strlen(text);
                        std::snprintf(text + used, sizeof text - used, "%s%d%s", Text(1166), int(sum), Text(1167));
                    }
                    News_Text_Voranstellen(text, "Gro\xE1" "es Pech");
                }
                if (human) {
                    News_Bezug_Spieler = p;
                    News_Hinzufuegen(manager, text);
                }
                if (!recovered) {
                    // A computer club with 13 players or fewer keeps the man and makes him 18 to
                    // 25 years old instead, so small squads lose nobody.
                    if (human || Kader_Anzahl(uint16_t(club), 2) > 13) {
                        player_leaves(slot, p);
                        if ((Kader_Slots[slot] & 0x0FFF) != p) continue;  // the slot's new player
                    } else {
                        Spieler_Alter_Setzen(p, Random_Range(18, 25) - 16);
                    }
                }
            }
            Spieler_Daten[p] &= ~(0x1FFFu << 14);
            const int32_t a = int32_t(Spieler_Status[p] >> 21 & 0x1F) + 1;
            if (club >= 0 && !human) {
                // a is years over 16 after the birthday. A player with 18, so 34 years old, goes
                // if the draw is 16 or 17; with 16 or less nobody goes.
                if (Random_Range(16, 22) < a) {
                    if (Kader_Anzahl(uint16_t(club), 2) > 13) {
                        player_leaves(slot, p);
                        if ((Kader_Slots[slot] & 0x0FFF) != p) continue;
                    } else {
                        Spieler_Alter_Setzen(p, Random_Range(18, 25) - 16);
                    }
                }
                break;
            }
            Spieler_Alter_Setzen(p, a);
            break;
        }
    }
}

}  // namespace

// Resets what counts per season: the records, the managers' season fields, matchdays, table
// history and results. Auf_Abstieg and the draws must have run before, as the old season's
// standings are gone afterwards.
void Saison_Neu() {
    char path[300];
    Delete_Scene_Store(Spielstand_Pfad(path, "torsch"));
    Delete_File(Spielstand_Pfad(path, "torsch\\list.dat"));
    Saison_Rekorde_Init();
    Aktiver_Wettbewerb_Entfernen(AUFSTIEGSRUNDE);
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        // The day counter is 0 only at the start of a new game; then there is no past season to
        // vote on, nor players to age.
        if (Spieltag_Zaehler) Vorstandswahl(m);
        Show_Busy_Pointer();
        Sponsorvertraege_Fest(m);
        uint8_t* r = Manager_Daten[m];
        r[559] = 0;
        std::memset(r + 660, 0, 4);
        r[675] = 0;
        std::memset(r + MD::Transferausgaben, 0, 4);
        std::memset(r + 2274, 0, 6);
        std::memset(r + 2280, 0, 6);
        std::memset(r + 676, 0, 3);
        std::memset(r + 281, 0, 10);
        std::memset(r + 343, 0, 72);
        std::memset(r + 1836, 0, 48);
        std::memset(r + 2302, 0, 12);
        std::memset(r + 1884, 0, 12);
        std::memset(r + 2160, 0, 12);
        Werbeangebote_Erzeugen(m);
        std::memset(r + 840, 0, 12);
        for (auto& e : Aufstellung[m]) {
            e[6] = 0;
            e[15] = uint8_t(Random_Range(20, 50));
            std::memset(e + 21, 0, 4);
        }
        for (int i = 0; i < 12; ++i)
            if (Neuzugaenge[i] != 0x0FFF && Neuzugaenge_Manager[i] == m) {
                Neuzugaenge_Aufstellung[i][6] = 0;
                Neuzugaenge_Aufstellung[i][15] = uint8_t(Random_Range(20, 50));
            }
    }
    if (Spieltag_Zaehler) season_players();
    std::fill(std::begin(Liga_Spieltag), std::end(Liga_Spieltag), uint8_t(0));
    std::fill(std::begin(Fairplay_Konto), std::end(Fairplay_Konto), 0);
    // Needed because league_matchday_end only ORs the places in; leftovers would mix with the new
    // season's.
    if (Tabellenverlauf) std::memset(Tabellenverlauf, 0, size_t(Tabellenverlauf_Groesse) * Anzahl_Ligavereine);
    std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
}

// The lists hold 48 seasons. From season 48 on, everything moves down one place and the oldest
// entry drops out. It runs after Saison_Nummer was raised, so the place that Titel_Eintragen
// writes next is free. Volle_Saisons counts the seasons pushed out of a manager's history.
void Historie_Schieben() {
    if (Saison_Nummer <= 47) return;
    for (auto& row : Liga_Sieger) {
        std::memmove(row, row + 1, 47 * sizeof row[0]);
        row[47] = -1;
    }
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        uint8_t* h = Manager_Daten[m] + MD::Historie;
        std::memmove(h, h + 3, 47 * 3);
        std::memset(h + 47 * 3, 0, 3);
        Manager_U16_Setzen(m, MD::Volle_Saisons, uint16_t(Manager_U16(m, MD::Volle_Saisons) + 1));
    }
}

void Titel_Eintragen(uint16_t team, int32_t kind) {
    if (kind < 0 || kind >= Anzahl_Ligen) return;
    // Season 1 writes to index 0 and season 47 to index 46; later seasons stay at 46, because
    // Historie_Schieben moves the older ones away.
    const int i = std::max(1, std::min<int>(Saison_Nummer, 47)) - 1;
    Liga_Sieger[kind][i] = int16_t(team);
    uint8_t m;
    if (kind < 7 && Ist_Manager_Verein(team, &m) && m < 4)
        Manager_U16_Setzen(m, MD::Titel + 2 * kind, uint16_t(Manager_U16(m, MD::Titel + 2 * kind) + 1));
    // A title won by the national team comes with Kein_Verein; kinds 5 and 6 are then credited to
    // record 4 if it has a candidate.
    if (team == Kein_Verein && (kind == 5 || kind == 6) && Manager_Daten[4][MD::Kandidat])
        Manager_U16_Setzen(4, MD::Titel + 2 * kind, uint16_t(Manager_U16(4, MD::Titel + 2 * kind) + 1));
}
