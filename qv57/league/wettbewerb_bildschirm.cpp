// The competitions screen (see wettbewerb_bildschirm.h).
#include "league/wettbewerb_bildschirm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/pokale.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/kit/crests.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/text/layout.h"

// Keeps the state of the competitions screen and draws from it: the record shown, its round, its
// page and the strip of stage cells. Wettbewerb_Bildschirm_Init picks the tab and must run before
// drawing; Wettbewerb_Reiter_Wechseln, Wettbewerb_Auswahl and Wettbewerb_Runde_Blaettern then move
// the selection. The order of the refresh matters: the record decides the round, the round decides
// WB_Teams, and WB_Teams decides pages and rows. The drawing and title functions read this shared
// state and change none of it.
int32_t WB_Aktuell = -1;
int32_t WB_Art = 0;
int32_t WB_Gruppe = 0;
// Zero-based round of a knock-out or matchday of a group; the schedule lookup and the title add 1.
int32_t WB_Runde = 0;
int32_t WB_Teams = 0;
// Offset in teams, not a page number: page 2 is stored as 32.
int32_t WB_Seite = 0;
// 1 when the drawing adds the word from Rueckspiele beneath the main result.
uint8_t WB_Rueckspiel = 0;
// Four stages of six groups, cell 6 * stage + group: 0 is no cell, 1 a cell, 2 the selected one.
uint8_t WB_Leiste[24] = {};
int32_t WB_Seiten = 0;
uint8_t WB_Runden_Blaettern = 0;

namespace {

// The table widget's text colour.
constexpr int32_t kText = 0x0821;
constexpr int kFrei = 0xFF;
// Index of the FREUNDSCHAFT_LISTE row in the shipped records, so it must follow any renumbering
// there.
constexpr int kListe = 30;

// The clamp makes the initial -1 read record 0 instead of memory before the array.
const uint8_t* rec() { return Wettbewerbe[std::clamp(WB_Aktuell, 0, Anzahl_Wettbewerbe - 1)]; }
bool ko() { return rec()[WB::Flags] & KO; }
int32_t last_round() { return std::max<int32_t>(rec()[WB::Runden] - 1, 0); }

// Rejects both end marks, 0 for followers and groups and 255 for previous stages.
bool valid(int32_t r) { return r > 0 && r < Anzahl_Wettbewerbe; }

// The first group of the record's stage: the record no other group of the stage points to.
int32_t first_group(int32_t r) {
    // Links run forward only, so each pass searches for the predecessor: 33 leads to 32, then 31,
    // which none names. The guard ends a ring of links.
    for (int guard = 0; guard < Anzahl_Wettbewerbe; ++guard) {
        int32_t before = -1;
        for (int32_t q = 0; q < Anzahl_Wettbewerbe && before < 0; ++q)
            if (Wettbewerbe[q][WB::Parallelgruppe] == r && q != r) before = q;
        if (before < 0) return r;
        r = before;
    }
    return r;
}

bool finished(int32_t r) { return Get_Wettbewerb_Zaehler(r) >= Wettbewerbe[r][WB::Runden]; }

void round_teams() {
    const int32_t n = rec()[WB::Anzahl];
    // Each knock-out round halves the field: 64 teams in round 2 leave 16. The limit of 31 keeps
    // the shift within the integer's width.
    WB_Teams = ko() && WB_Runde < 31 ? n >> WB_Runde : n;
}

// The round shown of a record: its counter, at most its last round.
void round_of_record() { WB_Runde = std::min(Get_Wettbewerb_Zaehler(WB_Aktuell), last_round()); }

const char* team_name(uint16_t team) { return team == Kein_Spieler ? "Gegner wird noch ermittelt" : Team_Name_Text(team); }

void result_text(char* out, size_t size, uint16_t word) {
    // Tested before decoding, since the marker would otherwise read as 6:12.
    if (word == NICHT_GESPIELT) {
        std::snprintf(out, size, "-:-");
        return;
    }
    std::snprintf(out, size, "%d:%d%s", int(word >> 5 & 31), int(word & 31), Ergebnis_Zusatz(word));
}

}  // namespace

int32_t Wettbewerb_Bildschirm_Init(int32_t tab, uint8_t kinds[11], char names[11][32]) {
    if (WB_Aktuell < 0) WB_Aktuell = 0;
    // The slot cycles over four seasons: remainders 0 to 3 give 7, 6, 5 and 4, which are EM_QUALI,
    // EM, WM_QUALI and WM. This and the friendlies entry below must be settled before the list is
    // fetched.
    Aktive_Wettbewerbe[5] = uint8_t(7 - Saison_Nummer % 4);
    if (Wettbewerbe[kListe][WB::Anzahl]) Aktiver_Wettbewerb_Hinzu(FREUNDSCHAFT_LISTE);
    else Aktiver_Wettbewerb_Entfernen(FREUNDSCHAFT_LISTE);
    const int32_t count = Aktive_Wettbewerbe_Liste(kinds);
    // The short names of kinds 4-8 would be the program-error notice's texts: those tabs show
    // the competition's name.
    for (int i = 0; i < count; ++i) {
        const int k = kinds[i];
        std::snprintf(names[i], 32, "%s", k == UI_CUP ? "UI-Cup" : Text(k >= WM && k <= LIGAPOKAL ? 579 + k : 601 + k));
    }
    const int32_t t = std::clamp(tab, 0, std::max(count - 1, 0));
    if (count) {
        // Reopening the same tab keeps the stage last shown; a changed kind starts at its first
        // record.
        const bool first = WB_Art != kinds[t] || WB_Aktuell == 0;
        WB_Art = kinds[t];
        if (first) WB_Aktuell = Get_Wettbewerb(WB_Art, WB_Gruppe = 0);
    }
    Wettbewerb_Anzeige_Init();
    return count;
}

int32_t Wettbewerb_Aktuelle_Stufe() {
    WB_Gruppe = 0;
    return Aktive_Stufe(WB_Art);
}

void Wettbewerb_Reiter_Wechseln(int32_t kind, int32_t cell, int32_t page) {
    // A new kind wins over cell and page, which are then ignored. Negative and free values fall
    // through to them.
    if (kind != WB_Art && kind >= 0 && kind != kFrei) {
        WB_Art = kind;
        WB_Aktuell = Wettbewerb_Aktuelle_Stufe();
        Wettbewerb_Anzeige_Init();
        return;
    }
    if (cell >= 0 && cell < 24 && WB_Leiste[cell]) {
        // The old mark must go back to 1 first, because the count below looks for cells equal to 1
        // and would miss one still at 2.
        for (uint8_t& c : WB_Leiste)
            if (c == 2) c = 1;
        WB_Leiste[cell] = 2;
        int32_t position = 0;
        // Empty cells do not count: for WM, cell 12 has seven filled cells before it, so position
        // 7 leads to record 8.
        for (int i = 0; i < cell; ++i) position += WB_Leiste[i] == 1;
        const int32_t old = WB_Aktuell;
        Wettbewerb_Auswahl(position);
        // Another record has its own counter and field size, so the round is taken anew and the
        // requested page dropped.
        if (WB_Aktuell != old) {
            round_of_record();
            page = 0;
        }
    }
    round_teams();
    WB_Seite = std::max(page, 0) * 16;
}

void Wettbewerb_Anzeige_Init() {
    round_of_record();
    round_teams();
    const uint8_t* w = rec();
    const bool two_legs = (w[WB::Flags] & KO) && (w[WB::Flags] & HIN_UND_RUECK);
    // A first leg exists once the current round has one leg played or the round shown is already
    // over. Gespielt 3 gives round 1 with a leg, 4 gives round 2 without; a finished final still
    // counts, as its counter lies past the round.
    WB_Rueckspiel = two_legs && ((w[WB::Gespielt] & 1) || WB_Runde < Get_Wettbewerb_Zaehler(WB_Aktuell)) ? 1 : 0;
    Wettbewerb_Runden_Leiste();
    WB_Seite = 0;
}

void Wettbewerb_Auswahl(int32_t position) {
    // The position runs through the whole chain, so WB_Gruppe also grows across later stages.
    WB_Aktuell = Get_Wettbewerb(WB_Art, position);
    WB_Gruppe = position;
}

void Wettbewerb_Runde_Blaettern(int32_t direction) {
    const int32_t last = last_round();
    // Both directions wrap around, and other values leave the round as it is. The page restarts
    // because the new round may have fewer teams.
    if (direction == 1) WB_Runde = WB_Runde > 0 ? WB_Runde - 1 : last;
    if (direction == 2) WB_Runde = WB_Runde < last ? WB_Runde + 1 : 0;
    round_teams();
    WB_Seite = 0;
}

int32_t Wettbewerb_Runden_Leiste() {
    std::memset(WB_Leiste, 0, sizeof WB_Leiste);
    // Rounds up: 64 teams give 4 pages, while 16 give 1, which is stored as 0 for no paging.
    WB_Seiten = (WB_Teams + 15) / 16;
    if (WB_Seiten <= 1) WB_Seiten = 0;
    WB_Runden_Blaettern = rec()[WB::Runden] > 1 ? 1 : 0;
    // Walks back to the opening stage so that the strip looks the same from each stage: record 19
    // leads through 18 and 31 to 16.
    int32_t stage = first_group(std::max(WB_Aktuell, 0));
    for (int guard = 0; guard < Anzahl_Wettbewerbe && valid(Wettbewerbe[stage][WB::Vorstufe]); ++guard)
        stage = first_group(Wettbewerbe[stage][WB::Vorstufe]);
    // A single stage such as record 15 needs no strip; the page values above are already set.
    if (!valid(Wettbewerbe[stage][WB::Folgestufe])) return 0;
    for (int i = 0; i < 4 && valid(stage); ++i) {
        int32_t g = stage;
        for (int j = 0; j < 6 && valid(g); ++j) {
            WB_Leiste[6 * i + j] = g == WB_Aktuell ? 2 : 1;
            g = Wettbewerbe[g][WB::Parallelgruppe];
        }
        // The first group's follower stands for the whole stage, as its groups share it.
        stage = Wettbewerbe[stage][WB::Folgestufe];
    }
    return 1;
}

// Pairings are known once all groups of the earlier stages are finished and, in a knock-out, the
// round shown is not past the counter. With 3 legs played the counter is 1: round 1 is known,
// round 2 is not.
int32_t Wettbewerb_Paarungen_Bekannt() {
    int32_t r = first_group(std::max(WB_Aktuell, 0));
    for (int guard = 0; guard < Anzahl_Wettbewerbe && valid(Wettbewerbe[r][WB::Vorstufe]); ++guard) {
        r = Wettbewerbe[r][WB::Vorstufe];
        for (int32_t g = first_group(r); valid(g); g = Wettbewerbe[g][WB::Parallelgruppe])
            if (!finished(g)) return 0;
    }
    return ko() && WB_Runde > Get_Wettbewerb_Zaehler(WB_Aktuell) ? 0 : 1;
}

int32_t Wettbewerb_Zeilen_Anzahl() {
    // The single row is for the notice drawn in place of the pairings.
    if (!Wettbewerb_Paarungen_Bekannt()) return 1;
    if (!ko()) return rec()[WB::Anzahl] / 2;
    // A page holds 8 matches; an offset past the field gives 0 rows.
    return std::clamp((WB_Teams - WB_Seite) / 2, 0, 8);
}

int32_t Wettbewerb_Tabellen_Zeilen() { return !ko() && Wettbewerb_Paarungen_Bekannt() ? rec()[WB::Anzahl] : 0; }

void Wettbewerb_Titel(char* title, char* date) {
    const uint8_t* w = rec();
    char name[64];
    if (WB_Art == WM || WB_Art == EM) {
        // The place named is the first participant of the first group, whichever stage is shown.
        const int32_t a = Get_Wettbewerb(WB_Art, 0);
        const uint16_t* t = Wettbewerb_Liste[a].Teilnehmer;
        std::snprintf(name, sizeof name, WB_Art == WM ? "WM in %s" : "EM in %s", t ? Team_Name_Text(t[0]) : "");
    } else {
        std::snprintf(name, sizeof name, "%s", WB_Art == UI_CUP ? "UI-Cup" : Text(579 + std::clamp(WB_Art, 0, 14)));
    }
    int32_t len = std::snprintf(title, 120, "%s", name);
    // The group texts carry the group's letter and number at fixed places.
    char round[64];
    // Copied to a local buffer because single characters are replaced below; the length tests keep
    // a shorter text from being written past its end.
    std::snprintf(round, sizeof round, "%s", Text(Runden_Name(WB_Aktuell, WB_Runde)));
    const int32_t text = Runden_Name(WB_Aktuell, WB_Runde);
    if (text == 574 && std::strlen(round) > 16) round[16] = char('A' + WB_Gruppe);
    if (text == 577 && std::strlen(round) > 25) round[25] = char('1' + WB_Gruppe);
    // title needs room for 120 bytes. The returned length can exceed what was written, hence the
    // tests against 118 before appending.
    if (*round && len < 118) len += std::snprintf(title + len, size_t(120 - len), ", %s", round);
    if (!(w[WB::Flags] & KO) && w[WB::Anzahl] > 2 && len < 118)
        std::snprintf(title + len, size_t(120 - len), ", %d%s", int(WB_Runde + 1), Text(935));
    Termin_Text(date, w, -1, WB_Runde, 0, 0, 0);
}

void Wettbewerb_Paarungen_Zeigen(RastPort* picture, int32_t y) {
    if (!picture) return;
    char line[240];
    if (!Wettbewerb_Paarungen_Bekannt()) {
        Print_Layout(picture, Text(1186), 0, y, kText, nullptr);
        return;
    }
    const Wettbewerb_Listen& lists = Wettbewerb_Liste[std::clamp(WB_Aktuell, 0, Anzahl_Wettbewerbe - 1)];
    if (!lists.Teilnehmer) return;
    const uint8_t* w = rec();
    const bool friendlies = WB_Art == FREUNDSCHAFT_LISTE;
    if (w[WB::Flags] & KO) {
        const int32_t first = Runden_Beginn(WB_Aktuell, WB_Runde);
        const int32_t shown = std::min(WB_Teams - WB_Seite, 16);
        for (int32_t i = 0; i + 1 < shown; i += 2, y += 27) {
            const int32_t k = first + WB_Seite + i;
            const uint16_t a = lists.Teilnehmer[k], b = lists.Teilnehmer[k + 1];
            // Two participants share one result word, so the index is halved: with first 64, page
            // offset 16 and i 2, pair is 41.
            const int32_t pair = (WB_Seite + i) / 2 + first / 2;
            char result[40] = "", first_leg[40] = "";
            if (friendlies) {
                // Friendlies show their date in the result column; day 0 leaves it blank.
                const uint16_t day = Freundschaft_Termine[std::clamp((WB_Seite + i) / 2, 0, 29)];
                if (day) Date_Text(uint32_t(Saison_Starttag + day), result, 0);
            } else if (lists.Ergebnisse) {
                result_text(result, sizeof result, lists.Ergebnisse[pair]);
                if (WB_Rueckspiel && lists.Rueckspiele) result_text(first_leg, sizeof first_leg, lists.Rueckspiele[pair]);
            }
            const int32_t colours[2] = {Verein_Farbe(a, kText), Verein_Farbe(b, kText)};
            std::snprintf(line, sizeof line, "@TL0005@C0%s@TR0150%s@TL0180-@TL0224@C1%s@TR0370%s@TL0%d%s",
                          team_name(a), "", team_name(b), "", friendlies ? 382 : 392, result);
            Print_Layout(picture, line, 0, y, kText, colours);
            std::snprintf(line, sizeof line, "@TL0005%s@TL0180@TL0224%s@TL0393%s", "", "", first_leg);
            Print_Layout(picture, line, 0, y + 12, kText, colours);
            if (a != Kein_Spieler) Draw_Wappen_Klein(a, picture, 153, y);
            if (b != Kein_Spieler) Draw_Wappen_Klein(b, picture, 188, y);
        }
        return;
    }
    // A group: the pairings of the matchday shown, then its table.
    const int32_t n = w[WB::Anzahl];
    if (lists.Spielplan && n > 1) {
        const int32_t rounds = w[WB::Runden];
        // With return matches the schedule covers half the rounds: 6 rounds give 3, and the second
        // half comes back exchanged.
        const int32_t half = (w[WB::Flags] & HIN_UND_RUECK) ? rounds / 2 : rounds;
        uint16_t positions[6] = {};
        // Base 0 turns the letters into indices of Teilnehmer. The array holds six, enough for a
        // half of 5, and the loop below stops at three matches to match.
        Paarungen_Holen(positions, WB_Runde + 1, half, lists.Spielplan, 0);
        for (int32_t m = 0; m < std::min(n / 2, 3); ++m, y += 27) {
            const uint16_t a = lists.Teilnehmer[positions[2 * m]], b = lists.Teilnehmer[positions[2 * m + 1]];
            char result[40] = "";
            // Results lie matchday by matchday: with 4 teams, round 4 and match 1 give word 9.
            if (lists.Ergebnisse) result_text(result, sizeof result, lists.Ergebnisse[WB_Runde * (n / 2) + m]);
            const int32_t colours[2] = {Verein_Farbe(a, kText), Verein_Farbe(b, kText)};
            std::snprintf(line, sizeof line, "@TL0010@C0%s@TL0180-@TL0204@C1%s@TL0385%s", team_name(a), team_name(b),
                          result);
            Print_Layout(picture, line, 0, y, kText, colours);
            std::snprintf(line, sizeof line, "@TL0010%s@TL0180-@TL0204%s", "", "");
            Print_Layout(picture, line, 0, y + 12, kText, colours);
        }
    }
    // Two-team records get no table; otherwise it starts below the last pairing, as y has moved
    // on.
    if (n >= 3) Gruppe_Tabelle_Berechnen(WB_Aktuell, picture, y + 14);
}
