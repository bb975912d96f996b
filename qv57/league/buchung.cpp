// The booking calendar and the friendlies (see buchung.h).
#include "league/buchung.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/verlegte_spiele.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "menus/kalender.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"

// Rates the days of a season for a booking and carries out what the player picks: a friendly, a
// moved league match or a training camp. Buchung_Setzen chooses the kind, Kalender_Aufbauen rates
// the days for it, and Kalender_Klick reads those ratings, so they have to run in that order. A
// friendly begins with Freundschaft_Anfragen, which settles hosts and fee in Anfrage, and ends
// with Freundschaft_Termin_Buchen, which enters the match or pays the fee back. Camps and moves
// need two clicks and keep the first one in globals between the calls.
uint8_t Buchung_Art = 0;
uint16_t Buchung_Verein = Kein_Spieler;
uint16_t Buchung_Gegner = Kein_Spieler;
// The season's calendar with bit 0x8000 added on days that may be chosen; the real calendar stays
// untouched by the rating.
uint16_t Kalender_Kopie[366];
// 0 is a day without an event, 1 a taken one, 2 a free one, 3 a free one with kEuropa bits, 4
// today or the match picked to move, 5 a camp.
uint8_t Kalender_Status[366];
int32_t Lager_Nummer = 0;
// -1 means that no day is chosen yet; the first click sets the first day, the second click the
// last.
int32_t Lager_Erster_Tag = -1;
int32_t Lager_Letzter_Tag = -1;
uint8_t Lager_Gebucht = 0;
// The day of the match picked to move, -1 while none is picked.
int32_t Verlegung_Tag = -1;
Freundschaft_Anfrage Anfrage;

namespace {

// The booked friendlies lie sorted by day without gaps, and a day of 0 ends the list. Entering and
// removing both keep it so, since the searches stop at the first 0.
constexpr int kTermine = 30;
constexpr int kListe = 30;  // record of the booked friendlies
constexpr int kHeute = 24;  // record of the day's friendlies
constexpr uint16_t kNationalteam = 357;
constexpr uint16_t kEuropa = 0x01C0;
constexpr uint16_t kFreundschaft = 0x4001;
// Matchday and pairing of the picked match. They count only while Verlegung_Tag is set, as they
// are not reset with it.
int32_t verlegung_spieltag = -1, verlegung_paarung = -1;
// The status line last printed: the table shows it when it is drawn.
char titel_zeile[200] = "";

// Falls back to manager 0 when the current number is not one of the four.
uint8_t manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

// The camp booking of the manager that covers the day: its slot + 1, 0 when none.
int32_t camp_slot(int m, int32_t day) {
    for (int j = 0; j < 3; ++j) {
        const int32_t first = Manager_U16(m, MD::Lager_Beginn + 2 * j), last = Manager_U16(m, MD::Lager_Ende + 2 * j);
        // A first day of 0 marks an unused booking.
        if (first && first <= day && day <= last) return j + 1;
    }
    return 0;
}

bool is_30_june(int32_t day) {
    // Called without a buffer for its side effect: it leaves the day's month and day number in the
    // globals tested below.
    Date_Text(uint32_t(Saison_Starttag + day), nullptr, 0);
    return Date_Month == 6 && Date_Day == 30;
}

// The matchday of a league that falls on the day, -1 when none.
int32_t matchday_on(int32_t league, int32_t day) {
    // The dates rise with the matchday, so the search can stop at the first later one; 0xFFFF
    // stands for no date.
    for (int32_t n = 0; n < Liga_Spieltage[league]; ++n) {
        const uint16_t d = Termin_Finden(nullptr, league, n);
        if (d == day) return n;
        if (d == 0xFFFF || d > day) break;
    }
    return -1;
}

// The pairing of a league's matchday in which the club plays, -1 when it does not.
int32_t pairing_of(int32_t league, int32_t matchday, uint16_t club) {
    uint16_t pairs[20] = {};
    // Matchdays count from 0 here but from 1 in Paarungen_Holen. The array has room for ten
    // matches, which is also the loop's limit.
    Paarungen_Holen(pairs, matchday + 1, Liga_Spieltage[league] / 2, Liga_Plan(league), Liga_Erster_Verein[league]);
    for (int p = 0; p < Liga_Groesse[league] / 2 && p < 10; ++p)
        if (pairs[2 * p] == club || pairs[2 * p + 1] == club) return p;
    return -1;
}

// The manager's own league match of the day: its pairing with the result, or the matchday.
void eigene_paarung(char* text, size_t size, int32_t m, int32_t day) {
    // Adds to the text already there instead of replacing it; without a league match on that day
    // the text stays as it is.
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Ligavereine) return;
    const int32_t league = Get_Liga(club);
    const int32_t n = matchday_on(league, day);
    const int32_t p = n >= 0 ? pairing_of(league, n, club) : -1;
    if (p < 0) return;
    uint16_t pairs[20] = {};
    Paarungen_Holen(pairs, n + 1, Liga_Spieltage[league] / 2, Liga_Plan(league), Liga_Erster_Verein[league]);
    const uint8_t b = Liga_Ergebnisse[league][n * 10 + p];
    char result[24];
    // The upper four bits are the home goals, the lower four the guests': 0x21 reads 2:1. Codes
    // such as 0xCC and 0xCE stand for no result, and the mask catches them whatever bits 4 and 5
    // say; the matchday is shown then.
    if ((b & 0xCF) < 0xCC) std::snprintf(result, sizeof result, "%d:%d", b >> 4, b & 15);
    else std::snprintf(result, sizeof result, "%d%s", int(n + 1), Text(935));
    const size_t len = std::strlen(text);
    std::snprintf(text + len, size - len, "%s%s - %s %s", len ? ": " : "", Team_Name_Text(pairs[2 * p]),
                  Team_Name_Text(pairs[2 * p + 1]), result);
}

// The date index of a competition record that falls on the day, -1 when none.
int32_t date_on(int32_t record, int32_t dates, int32_t day) {
    for (int32_t n = 0; n < dates; ++n) {
        const uint16_t d = Termin_Finden(Wettbewerbe[record], -1, n);
        if (d == day) return n;
        if (d == 0xFFFF || d > day) break;
    }
    return -1;
}

// The manager's own competition matches of the day: each pairing with its result, or the round
// (knock-out) or matchday (group) it belongs to.
void eigener_wettbewerb(char* text, size_t size, int32_t m, int32_t day) {
    const uint16_t club = Manager_Verein(m);
    if (club == Kein_Verein) return;
    // One bit for each kind of event: 0 to 4 are the leagues, and the competition kinds follow
    // from bit 5, hence the + 5 below.
    const int32_t mask = Kalender_Tag_Art(Kalender[day]);
    for (int32_t r = 0; r < Anzahl_Wettbewerbe; ++r) {
        const int16_t art = Wettbewerb_Art_Von(r);
        // The list kinds (postponed matches, friendlies, indoor tournaments) hold no pairings here.
        if (art < 0 || (art >= VERLEGTE_SPIELE && art <= FREUNDSCHAFT_LISTE) || art > UI_CUP) continue;
        if (!(mask & (1 << (art + 5)))) continue;
        const uint8_t* w = Wettbewerbe[r];
        const Wettbewerb_Listen& lists = Wettbewerb_Liste[r];
        const int32_t entrants = w[WB::Anzahl];
        if (!lists.Teilnehmer || entrants < 2) continue;
        const bool ko = w[WB::Flags] & KO, legs = ko && (w[WB::Flags] & HIN_UND_RUECK);
        // A knock-out with two legs has two dates to a round, so twice as many dates are searched.
        const int32_t n = date_on(r, w[WB::Runden] * (legs ? 2 : 1), day);
        if (n < 0) continue;
        uint16_t home = Kein_Spieler, away = Kein_Spieler, result = NICHT_GESPIELT;
        char stage[48] = "";
        if (ko) {
            // Date 5 of a two-legged cup is round 2, second leg.
            const int32_t round = legs ? n / 2 : n, leg = legs ? n % 2 : 0;
            // The field halves with each round: 32 entrants leave 8 in round 2. The bound of 31
            // keeps the shift within the width of the number.
            const int32_t first = Runden_Beginn(r, round), teams = round < 31 ? entrants >> round : 0;
            // Teams stand in pairs one behind the other. The second bound keeps the index inside
            // twice the entrants, which is enough for all rounds together, as 32 + 16 + 8 and so
            // on stays below 64.
            for (int32_t k = 0; k + 1 < teams && first + k + 1 < 2 * entrants; k += 2) {
                const uint16_t a = lists.Teilnehmer[first + k], b = lists.Teilnehmer[first + k + 1];
                if (a != club && b != club) continue;
                // The second leg is played at the other ground.
                home = leg ? b : a, away = leg ? a : b;
                const uint16_t* results = leg ? lists.Rueckspiele : lists.Ergebnisse;
                // One result for two teams, so the index is half the team's.
                if (results) result = results[(first + k) / 2];
                break;
            }
            std::snprintf(stage, sizeof stage, "%s", Text(Runden_Name(r, round)));
        } else if (lists.Spielplan) {
            // When a group plays home and away, its plan covers one half, and Paarungen_Holen is
            // told how long that half is.
            const int32_t half = (w[WB::Flags] & HIN_UND_RUECK) ? w[WB::Runden] / 2 : w[WB::Runden];
            uint16_t positions[6] = {};
            Paarungen_Holen(positions, n + 1, half, lists.Spielplan, 0);
            for (int32_t i = 0; i < std::min(entrants / 2, 3); ++i) {
                // A place in the plan beyond the number of entrants has no team, so that match is
                // left out.
                if (positions[2 * i] >= entrants || positions[2 * i + 1] >= entrants) continue;
                const uint16_t a = lists.Teilnehmer[positions[2 * i]], b = lists.Teilnehmer[positions[2 * i + 1]];
                if (a != club && b != club) continue;
                home = a, away = b;
                // Results lie matchday by matchday, half as many as there are entrants in each.
                if (lists.Ergebnisse) result = lists.Ergebnisse[n * (entrants / 2) + i];
                break;
            }
            std::snprintf(stage, sizeof stage, "%d%s", int(n + 1), Text(935));
        }
        if (home == Kein_Spieler || away == Kein_Spieler) continue;
        char shown[48];
        // Five bits for each side: 2:1 is stored as 2 * 32 + 1 = 65. The bits above may add a note
        // through Ergebnis_Zusatz.
        if (result != NICHT_GESPIELT)
            std::snprintf(shown, sizeof shown, "%d:%d%s", int(result >> 5 & 31), int(result & 31),
                          Ergebnis_Zusatz(result));
        else
            std::snprintf(shown, sizeof shown, "%s", stage);
        const size_t len = std::strlen(text);
        std::snprintf(text + len, size - len, "%s%s - %s %s", len ? ": " : "", Team_Name_Text(home),
                      Team_Name_Text(away), shown);
    }
}

// Closes the gap by moving the later entries up and empties the last one, so the list stays sorted
// and its end mark stays right.
void remove_entry(int i) {
    for (int k = i; k + 1 < kTermine; ++k) {
        Freundschaft_Termine[k] = Freundschaft_Termine[k + 1];
        Freundschaft_Paare[2 * k] = Freundschaft_Paare[2 * k + 2];
        Freundschaft_Paare[2 * k + 1] = Freundschaft_Paare[2 * k + 3];
    }
    Freundschaft_Termine[kTermine - 1] = 0;
    Freundschaft_Paare[2 * kTermine - 2] = Freundschaft_Paare[2 * kTermine - 1] = Kein_Spieler;
}

uint16_t squad_strength(uint16_t club) {
    uint16_t s = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 0xFF, &s, &count);
    return s;
}

// Books the fee back as a negative charge and takes it out of the expenses as well. Afterwards no
// payer is recorded, so a second call pays nothing.
void refund() {
    if (Anfrage.zahler < 4 && Anfrage.gebuehr) {
        Konto_Buchen(Anfrage.zahler, -Anfrage.gebuehr, true);
        Manager_I32_Setzen(Anfrage.zahler, MD::Ausgaben, Manager_I32(Anfrage.zahler, MD::Ausgaben) - Anfrage.gebuehr);
    }
    Anfrage.zahler = 255;
}

// Charges the fee to a manager with the statistics booking; false when his account refuses it.
bool charge(uint8_t m) {
    Spiel_Optionen[5] = 1;
    if (!Konto_Buchen(m, Anfrage.gebuehr, false)) return false;
    // Noted only after the account accepted the fee, so refund can never pay somebody who was not
    // charged.
    Anfrage.zahler = m;
    return true;
}

// After a move the days are rated again; a calendar on the screen (its cells are loaded) shows
// them as the move left them.
void neu_bewerten(RastPort* picture, int32_t frame) {
    Kalender_Aufbauen(picture, frame, Kalender_Zellentabelle() != nullptr);
}

}  // namespace

// Kind 1 is a friendly between a and b, 2 moves a league match, 3 books a camp. For all but the
// friendly a and b are ignored and the manager's own club is used.
void Buchung_Setzen(int32_t kind, uint16_t a, uint16_t b) {
    Buchung_Art = uint8_t(std::clamp(kind, 0, 3));
    if (Buchung_Art == 1) {
        Buchung_Verein = a;
        Buchung_Gegner = b;
    } else {
        Buchung_Verein = Manager_Verein(manager());
        Buchung_Gegner = Kein_Spieler;
    }
}

int32_t Termin_Belegt(uint16_t a, uint16_t b, uint16_t word, int32_t day) {
    // An empty day, a day with nothing but friendlies, or one with bit 0x8000 does not block by
    // itself; any other event does.
    if (word != 0 && word != kFreundschaft && !(word & 0x8000)) return 1;
    for (int i = 0; i < kTermine && Freundschaft_Termine[i]; ++i) {
        if (Freundschaft_Termine[i] != day) continue;
        for (int side = 0; side < 2; ++side) {
            const uint16_t club = Freundschaft_Paare[2 * i + side];
            // Friendlies block only the clubs that play in them, but one of the national team
            // blocks the day for everybody.
            if (club == kNationalteam || club == a || club == b) return 1;
        }
    }
    return 0;
}

void Kalender_Aufbauen(RastPort* picture, int32_t frame, int32_t show) {
    const int m = manager();
    const int32_t today = Saison_Tag;
    // A fresh copy also drops the selection bits of the last rating.
    std::memcpy(Kalender_Kopie, Kalender, sizeof Kalender_Kopie);
    for (int32_t d = 0; d < 366; ++d) {
        const uint16_t w = Kalender[d];
        if (d == today) {
            Kalender_Status[d] = 4;
            continue;
        }
        // Only days after today can be booked, and only those that are empty, hold friendlies or
        // have kEuropa bits; the rest are shown as they are.
        const bool examined = Buchung_Art >= 1 && d > today && (w == 0 || w == kFreundschaft || (w & kEuropa));
        if (!examined) {
            Kalender_Status[d] = Kalender_Tag_Art(w) ? 1 : 0;
            continue;
        }
        bool free = true;
        // A match needs the days around it free as well: day 100 tests 99 to 101. A camp tests
        // each day alone. At the season's ends the range is cut to 0 and 365.
        const int32_t from = Buchung_Art == 3 ? d : std::max(d - 1, 0), to = Buchung_Art == 3 ? d : std::min(d + 1, 365);
        for (int32_t e = from; e <= to && free; ++e) {
            if (Termin_Belegt(Buchung_Verein, Buchung_Gegner, Kalender[e], e)) free = false;
            // In the national-team phase the club kept aside plays its own dates.
            if (free && Nationalteam_Phase && Termin_Belegt(Manager_Verein(4), Buchung_Gegner, Kalender[e], e)) free = false;
        }
        // A league match may not move before day 20, after day 285 or into the winter break.
        if (Buchung_Art == 2 && (d < 20 || d > 285 || (d >= Winterpause_Beginn && d <= Winterpause_Ende))) free = false;
        if (Buchung_Art == 1 && is_30_june(d)) free = false;
        if ((Buchung_Verein == kNationalteam || Buchung_Gegner == kNationalteam) && (w & kEuropa)) free = false;
        // Tested before the free mark, so a day of the manager's own camp shows as camp and cannot
        // be chosen.
        if (camp_slot(m, d)) {
            Kalender_Status[d] = 5;
            continue;
        }
        if (!free) {
            Kalender_Status[d] = 1;
            continue;
        }
        Kalender_Status[d] = (w & kEuropa) && Buchung_Art <= 2 ? 3 : 2;
        Kalender_Kopie[d] |= 0x8000;
    }
    (void)frame;
    Kalender_Titel("", today);
    // Without show the ratings are still renewed, but nothing is drawn.
    if (!show) return;
    const Kalender_Saison saison = Kalender_Saison_Holen();
    Get_Tabelle_Kalender(picture ? picture : Background2RP, BackgroundRP, saison.monate, saison.wochentag,
                         Kalender_Status, titel_zeile, saison.versatz);
}

// An empty or null text puts the day's date in its place. The line is also kept, because a later
// drawing of the table shows it again.
void Kalender_Titel(const char* text, int32_t day) {
    char date[64] = "";
    const int32_t d = std::clamp(day, 0, 365);
    Date_Text(uint32_t(Saison_Starttag + d), date, 1);
    const char* title = Buchung_Art == 3 ? "Trainingslager Buchung" : Text(1199 + Buchung_Art);
    std::snprintf(titel_zeile, sizeof titel_zeile, "@TL0004%s@TR0436%s", text && *text ? text : date, title);
    Kalender_Statuszeile(titel_zeile);
}

void Kalender_Freigeben() {
    std::memset(Kalender_Kopie, 0, sizeof Kalender_Kopie);
    std::memset(Kalender_Status, 0, sizeof Kalender_Status);
    // Ends a half-finished choice. Lager_Gebucht stays as it is, so the chosen camp days must be
    // read before this call.
    Lager_Erster_Tag = Lager_Letzter_Tag = Verlegung_Tag = -1;
}

void Kalender_Monat_Init() {
    // The season's base picture: its month lengths, the weekday of 1 July and the July days
    // before the season's first day, which stay unnumbered.
    const Kalender_Saison saison = Kalender_Saison_Holen();
    Kalender_Grundbild_Erstellen(saison.monate, saison.wochentag, saison.versatz);
}

// Returns a day only for a friendly with a free day clicked. Camps and moves always give -1 and
// leave their outcome in the globals or the calendar.
int32_t Kalender_Klick(RastPort* picture, int32_t frame) {
    (void)frame;
    int32_t clicked = 0;
    const Kalender_Saison saison = Kalender_Saison_Holen();
    const int32_t anchor = Buchung_Art == 3 ? Lager_Erster_Tag : Buchung_Art == 2 ? Verlegung_Tag : -1;
    const int32_t day = Kalender_Maus(picture ? picture : Background2RP, Buchung_Art, anchor, saison.monate,
                                      saison.wochentag, Kalender_Status, &clicked);
    if (day < 0 || day > 365) return -1;
    const bool selectable = Kalender_Kopie[day] & 0x8000;
    const int m = manager();
    if (Buchung_Art == 3) {
        if (!clicked || !selectable) {
            Kalender_Titel("", day);
            return -1;
        }
        // The first click on a free day sets the start, the next one the end.
        if (Lager_Erster_Tag < 0) {
            Lager_Erster_Tag = day;
            Kalender_Titel("", day);
            return -1;
        }
        Lager_Letzter_Tag = day;
        HOST_LOG("camps", Debug, "camp days %d-%d chosen", int(Lager_Erster_Tag), int(Lager_Letzter_Tag));
        // Camps below number 8 accept a single day; the others need at least three: days 100 to
        // 102 pass, 100 to 101 do not. An end before the start fails both tests.
        if ((Lager_Nummer < 8 && Lager_Letzter_Tag >= Lager_Erster_Tag) || Lager_Letzter_Tag - Lager_Erster_Tag + 1 > 2) {
            Manager_Hinweis(m, "Ihr Trainingslager wurde gebucht.\rVielen Dank!");
            Lager_Gebucht = 1;
        } else {
            if (Lager_Nummer >= 8)
                Meldung("Minimum: 3Tage.\r(2 Tage An- und Abreise.)\rDiese Tage werden nicht berechnet.");
            // After a refusal the choice starts over with the first day.
            Lager_Erster_Tag = Lager_Letzter_Tag = -1;
        }
        return -1;
    }
    // Pointing at a day describes it.
    char text[160] = "";
    if (const int32_t j = camp_slot(m, day)) {
        std::snprintf(text, sizeof text, "Trainingslager %s gebucht",
                      Trainingslager_Name(Manager_U16(m, MD::Lager_Nummer + 2 * (j - 1))));
    } else {
        const int32_t mask = Kalender_Tag_Art(Kalender[day]);
        // The lowest five bits name a league by its number; the others take a text from 579 on,
        // with 593 as the last.
        for (int32_t b = 0; b < 22; ++b) {
            if (!(mask & (1 << b))) continue;
            char part[40];
            if (b < 5) std::snprintf(part, sizeof part, "%s%d", Text(1202), int(b + 1));
            else std::snprintf(part, sizeof part, "%s", Text(579 + std::min<int32_t>(b - 5, 14)));
            // Cuts a long name to 26 characters and three dots, so several events fit into the
            // line.
            if (std::strlen(part) > 29) std::strcpy(part + 26, "...");
            const size_t len = std::strlen(text);
            std::snprintf(text + len, sizeof text - len, "%s%s", len ? ", " : "", part);
        }
        eigene_paarung(text, sizeof text, m, day);
        eigener_wettbewerb(text, sizeof text, m, day);
    }
    Kalender_Titel(text, day);
    // Up to here pointing is enough; what follows needs a click.
    if (!clicked) return -1;
    if (Buchung_Art == 1) return selectable ? day : -1;
    if (Buchung_Art != 2) return -1;
    const uint16_t club = Manager_Verein(m);
    const int32_t league = club < Anzahl_Ligavereine ? Get_Liga(club) : -1;
    if (league < 0 || league >= Anzahl_Inlandsligen) return -1;
    if (Verlegung_Tag < 0) {
        // The first click picks the match. It must lie in the future, and the club's stadium needs
        // byte 14 set.
        if (day <= Saison_Tag || club == kNationalteam || !Verein_Stadion[club][14]) return -1;
        const int32_t n = matchday_on(league, day);
        // The first matchday and the last two cannot be moved: of 34, only 1 to 31 pass, counted
        // from 0.
        if (n <= 0 || n >= Liga_Spieltage[league] - 2) return -1;
        const int32_t p = pairing_of(league, n, club);
        if (p < 0) return -1;
        // A match moved here earlier goes back to its own date.
        if (Liga_Ergebnisse[league][n * 10 + p] == 0xCE) {
            Verschobene_Spiele_Abschliessen(day, 1, club);
            neu_bewerten(picture, frame);
            return -1;
        }
        Verlegung_Tag = day;
        HOST_LOG("calendar", Debug, "match of day %d picked to move", int(day));
        verlegung_spieltag = n;
        verlegung_paarung = p;
        Kalender_Status[day] = 4;
        return -1;
    }
    // A second click on the same day drops the choice.
    if (day == Verlegung_Tag) {
        Verlegung_Tag = -1;
        return -1;
    }
    // The new day must be free and must not already hold a moved match of the club; otherwise the
    // pick stays and another day can be tried.
    if (!selectable || Verschobenes_Spiel_Suchen(day, club, league)) return -1;
    bool moved = false;
    for (int i = 0; i < Verschoben_Anzahl; ++i) {
        // Takes the first empty entry of the moved matches, recognised by two zero bytes. When all
        // are in use, nothing is moved.
        if (Verschobene_Spiele[i][0] | Verschobene_Spiele[i][1]) continue;
        // Tested again, because only a match without a result, code 0xCC under the mask, may be
        // moved.
        moved = (Liga_Ergebnisse[league][verlegung_spieltag * 10 + verlegung_paarung] & 0xCF) == 0xCC &&
                Ersatztermin_Suchen(day, league, verlegung_paarung, i, 0xCE, verlegung_spieltag);
        if (moved)
            HOST_LOG("calendar", Debug, "match of matchday %d moved from day %d towards day %d", int(verlegung_spieltag),
                     int(Verlegung_Tag), int(day));
        break;
    }
    Verlegung_Tag = -1;
    if (moved) neu_bewerten(picture, frame);
    return -1;
}

int32_t Freundschaft_Eintragen(uint16_t home, uint16_t away, int32_t day) {
    // Day 0 is refused because 0 ends the list.
    if (day <= 0 || day > 365) return 0;
    int i = 0;
    while (i < kTermine && Freundschaft_Termine[i] && Freundschaft_Termine[i] < day) ++i;
    // A used last entry means a full list; inserting would push that match out.
    if (i == kTermine || Freundschaft_Termine[kTermine - 1]) return 0;
    // Moves the later entries down from the back, so none is overwritten before it is copied. With
    // 40 and 90 booked, 60 goes between them.
    for (int k = kTermine - 1; k > i; --k) {
        Freundschaft_Termine[k] = Freundschaft_Termine[k - 1];
        Freundschaft_Paare[2 * k] = Freundschaft_Paare[2 * k - 2];
        Freundschaft_Paare[2 * k + 1] = Freundschaft_Paare[2 * k - 1];
    }
    Freundschaft_Termine[i] = uint16_t(day);
    Freundschaft_Paare[2 * i] = home;
    Freundschaft_Paare[2 * i + 1] = away;
    // OR-ed in, so other events of the day stay.
    Kalender[day] |= kFreundschaft;
    Wettbewerbe[kListe][WB::Anzahl] = uint8_t(Wettbewerbe[kListe][WB::Anzahl] + 2);
    return 1;
}

// Moves today's friendlies from the booking list to the day's record. After a removal i stays,
// because the next entry has moved into its place.
void Freundschaftsspiele_Des_Tages() {
    int moved = 0;
    for (int i = 0; i < kTermine && Freundschaft_Termine[i];) {
        if (Freundschaft_Termine[i] != Saison_Tag || moved == kTermine) {
            ++i;
            continue;
        }
        Freundschaft_Heute_Teilnehmer[2 * moved] = Freundschaft_Paare[2 * i];
        Freundschaft_Heute_Teilnehmer[2 * moved + 1] = Freundschaft_Paare[2 * i + 1];
        Freundschaft_Heute_Ergebnisse[moved] = NICHT_GESPIELT;
        ++moved;
        remove_entry(i);
        Wettbewerbe[kListe][WB::Anzahl] = uint8_t(std::max(Wettbewerbe[kListe][WB::Anzahl] - 2, 0));
    }
    // Written even when it is 0, so an earlier day's matches do not count again.
    Wettbewerbe[kHeute][WB::Anzahl] = uint8_t(2 * moved);
}

// Grows in steps with nearly the square of the joint strength. For 60 and 70, s is 130000: 130000
// / 13000 = 10, times 130000 / 7000 = 185, so 185000. A sum below 13 costs nothing.
int32_t Freundschaft_Gebuehr(int32_t own, int32_t other) {
    const int32_t s = 1000 * (own + other);
    return s / 13000 * s / 7000 * 1000;
}

int32_t Freundschaft_Anfragen(uint16_t opponent) {
    const uint8_t m = manager();
    const uint16_t club = Manager_Verein(m);
    // Forgets the last request and its payer, so that one must be booked or refunded before a new
    // one starts.
    Anfrage = Freundschaft_Anfrage{};
    if (opponent == club) {
        Manager_Hinweis(m, "So, so...\rSie m\x94" "chten also gegen sich selbst spielen??");
        return 0;
    }
    const bool host = Manager_Dialog(m, Text(1224), 0x0101) != 0;
    const int32_t own = squad_strength(club);
    Anfrage.gebuehr = Freundschaft_Gebuehr(own, squad_strength(opponent));
    Anfrage.staerke = own;
    Anfrage.heim = club;
    Anfrage.gast = opponent;
    // The host pays, but against the national team the asking manager pays in either case.
    if (host || opponent == kNationalteam) {
        char text[200], fee[32] = "";
        Format_Money(fee, Anfrage.gebuehr, 0x180, "");
        std::snprintf(text, sizeof text, "%s%s?", Text(1225), fee);
        if (!Manager_Dialog(m, text, 0x0101)) return 0;
        // No payer is noted yet when it fails here, so nothing has to be refunded.
        if (!charge(m)) return 0;
    }
    uint8_t other = 255;
    if (Ist_Manager_Verein(opponent, &other) && other < 4 && other != m) {
        Anfrage.anderer = other;
        char text[200];
        if (!host) {
            char fee[32] = "";
            Format_Money(fee, Anfrage.gebuehr, 0x180, "");
            std::snprintf(text, sizeof text, "%s Sie zahlen dann %s.", Text(1226), fee);
        } else {
            std::snprintf(text, sizeof text, "%s", Text(1226));
        }
        // A refusal, or an account that cannot pay, is noted as 254 while the function still
        // returns 1; Freundschaft_Termin_Buchen then books nothing and refunds.
        if (!Manager_Dialog(other, text, 0x0101)) Anfrage.anderer = 254;
        else if (!host && !charge(other)) Anfrage.anderer = 254;
    }
    // Swapped last: until here the asking club stands as the home side.
    if (!host) std::swap(Anfrage.heim, Anfrage.gast);
    return 1;
}

void Freundschaft_Termin_Buchen(int32_t day) {
    const uint8_t m = manager();
    // A negative day means that none was chosen. This, a refusal by the other manager and a full
    // list all lead to the refund below.
    if (day >= 0 && Anfrage.anderer != 254 && Freundschaft_Eintragen(Anfrage.heim, Anfrage.gast, day)) {
        // The national coach's record counts the friendlies his side was strong enough for.
        if (Manager_Verein(m) == kNationalteam && Random_Lcg(60, 90) < Anfrage.staerke) ++Manager_Daten[m][MD::Liga];
        // With the match entered the fee is final; clearing the payer keeps a later refund from
        // returning it.
        Anfrage.zahler = 255;
        return;
    }
    refund();
}
