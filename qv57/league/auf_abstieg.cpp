// Promotion and relegation at the season turn, and the exchange of two clubs' numbers.
#include "league/auf_abstieg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/neues_spiel.h"
#include "league/news.h"
#include "league/pokale.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/auslosung.h"
#include "menus/warnlampen.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

// Average season ticket price by league number; 0 means no average, and Auf_Abstieg then does not
// ask the manager to adapt.
const uint16_t Liga_Dauerkartenpreis[9] = {300, 270, 240, 240, 225, 0, 320, 240, 0};

namespace {

constexpr int kLiga_Zur_Saisonwende = 3448;
constexpr int kAufstiegsrunde = 35;
// Size of the lists of clubs going down and up; each place that appends keeps within it.
constexpr int kMax_Wechsel = 10;

template <typename T>
void swap_entry(T* table, uint16_t a, uint16_t b) {
    if (table) std::swap(table[a], table[b]);
}

// Exchanges two records of the given width. The numbers must differ, as the two ranges may not
// overlap.
void swap_bytes(uint8_t* table, int width, uint16_t a, uint16_t b) {
    if (table) std::swap_ranges(table + width * a, table + width * (a + 1), table + width * b);
}

// The number is stored low byte first and handled byte by byte, so the offset needs no alignment.
// Values other than a and b stay as they are.
void swap_field(uint8_t* record, int offset, uint16_t a, uint16_t b) {
    const uint16_t v = uint16_t(record[offset] | record[offset + 1] << 8);
    const uint16_t w = v == a ? b : v == b ? a : v;
    record[offset] = uint8_t(w);
    record[offset + 1] = uint8_t(w >> 8);
}

bool listed(const uint16_t* list, int32_t n, uint16_t club) {
    return std::find(list, list + n, club) != list + n;
}

// The text is copied first because the heading is put in front of it in the same buffer; text too
// long for the buffer is cut.
void news(int32_t manager, const char* heading, const char* text) {
    char buffer[News_Text_Groesse];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    News_Text_Voranstellen(buffer, heading);
    News_Hinzufuegen(manager, buffer);
}

}  // namespace

void Werte_Tauschen(int32_t n, uint16_t* list, uint16_t a, uint16_t b) {
    for (int32_t i = 0; i < n; ++i) {
        // The else matters: an entry just turned from a into b must not be turned back. With a = 3
        // and b = 7, the list 3, 7, 5 becomes 7, 3, 5.
        if (list[i] == a)
            list[i] = b;
        else if (list[i] == b)
            list[i] = a;
    }
}

// A club's league follows from its number, so clubs change leagues by trading numbers. Their data
// moves between the two slots and references to either number are renamed to match. A new table
// indexed by club, or a new list of club numbers, has to be added here too, or it will point at
// the wrong club after the season turn.
void Vereine_Tauschen(uint16_t a, uint16_t b) {
    constexpr uint16_t limit = Anzahl_Ligavereine + Anzahl_Zusatzvereine;
    if (a >= limit || b >= limit || a == b) return;
    const bool phase = Manager_Verein(0) == Kein_Verein && Nationalteam_Phase;
    // The national team phase is ended for the exchange and begun again as the last step, so the
    // manager records are changed outside it.
    if (phase) Nationalteam_Beenden(0);
    for (auto& offer : Angebote) {
        // An offer with these four bytes at zero is skipped.
        if (!(offer[8] | offer[9] | offer[10] | offer[11])) continue;
        swap_field(offer, 2, a, b);
        swap_field(offer, 4, a, b);
    }
    if (a < Anzahl_Ligavereine && b < Anzahl_Ligavereine)
        for (uint32_t& entry : Transferliste) {
            // A free entry stays free.
            if (!entry) continue;
            // Buyer and seller are ten bits each, at bits 12 and 22; the low twelve bits are
            // carried over unchanged. Both are worked out from the old entry before it is rebuilt.
            uint32_t buyer = entry >> 12 & 0x3FF, seller = entry >> 22;
            buyer = buyer == a ? b : buyer == b ? a : buyer;
            seller = seller == a ? b : seller == b ? a : seller;
            entry = (entry & 0xFFF) | buyer << 12 | seller << 22;
        }
    swap_entry(Team_Name, a, b);
    swap_entry(Team_Bonus, a, b);
    swap_entry(Team_Trikot, a, b);
    swap_entry(Team_Wappen, a, b);
    swap_entry(Team_Sprachnummer, a, b);
    swap_entry(Team_Taktik, a, b);
    swap_entry(Team_Merkmale, a, b);
    swap_entry(Team_Herkunft, a, b);
    swap_entry(Verein_Kurzname, a, b);
    swap_entry(Verein_Basiswert, a, b);
    swap_entry(Verein_Dauerkarten, a, b);
    swap_entry(Verein_Dauerkartenpreis, a, b);
    swap_entry(Verein_Text, a, b);
    swap_entry(Verein_Ort_X, a, b);
    swap_entry(Verein_Ort_Y, a, b);
    swap_bytes(Verein_Rekorde, Rekord_Groesse, a, b);
    swap_bytes(Verein_Stadion[0], Stadion_Groesse, a, b);
    // These tables are exchanged only between two league clubs; a swap with an additional club
    // leaves them with the slot.
    if (a < Anzahl_Ligavereine && b < Anzahl_Ligavereine) {
        swap_bytes(Tabellenverlauf, Tabellenverlauf_Groesse, a, b);
        uint16_t fa, fb;
        uint8_t na, nb;
        Get_Kader_Bereich(a, &fa, &na);
        Get_Kader_Bereich(b, &fb, &nb);
        // Squads of different sizes are never exchanged; the shorter range bounds the copy.
        std::swap_ranges(Kader_Slots + fa, Kader_Slots + fa + std::min(na, nb), Kader_Slots + fb);
    }
    Werte_Tauschen(9 * 50, reinterpret_cast<uint16_t*>(&Liga_Sieger[0][0]), a, b);
    Werte_Tauschen(6, Ligapokal_Teilnehmer, a, b);
    // While the setup runs, the cup entrants and title holders keep their numbers.
    if (!Setup_Laeuft) {
        Werte_Tauschen(32, Landesmeister_Teilnehmer, a, b);
        Werte_Tauschen(32, Pokalsieger_Teilnehmer, a, b);
        Werte_Tauschen(64, UEFA_Teilnehmer, a, b);
        Werte_Tauschen(32, UI_Teilnehmer, a, b);
        Werte_Tauschen(64, Pokal_Teilnehmer, a, b);
        Werte_Tauschen(3, Titeltraeger, a, b);
    }
    for (int m = 0; m < 5; ++m) {
        swap_field(Manager_Daten[m], MD::Verein, a, b);
        for (int k = 0; k < 12; ++k) swap_field(Manager_Daten[m], MD::Vereinsliste + 2 * k, a, b);
        swap_bytes(Manager_Verein_Info[m][0], 10, a, b);
    }
    if (phase) Nationalteam_Beginnen(0);
}

// Places count from 0. Without a places list the ranks come from Tab_Rang, so the table of this
// league must be the one computed last. With a first club of 18, place 4 found in row 2 gives club
// 20. The result is also 0 when no row has that place.
uint16_t Club_An_Platz(int32_t league, int32_t place, const uint8_t* places) {
    if (league < 0 || league >= Anzahl_Ligen) return 0;
    for (int32_t i = 0; i < Liga_Groesse[league] && i < Tab_Zeilen; ++i) {
        const int32_t p = places ? places[i] : Tab_Rang[i] >> 11;
        if (p == place) return uint16_t(Liga_Erster_Verein[league] + i);
    }
    return 0;
}

// Adds clubs that go down regardless of the bottom places: managers' clubs that fail the finance
// test and, rarely, a dissolved one. Each lowers the remaining count, so fewer go down by their
// place. The places must be those of this league.
void Sonderabstieg(int32_t league, int32_t* remaining, uint16_t* relegated, int32_t* count,
                   const uint8_t* places) {
    const int32_t first = Liga_Erster_Verein[league];
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t club = Manager_Verein(m);
        if (club >= Anzahl_Ligavereine || Get_Liga(club) != league) continue;
        // The first six places are spared, as is a league without relegation places.
        if (places[club - first] <= 5 || !Liga_Abstiegsplaetze[league]) continue;
        // Auf_Abstieg sets this field to 30 beforehand; setting it to 0 below marks the manager as
        // dealt with until his new league is written.
        if (Manager_Daten[m][MD::Liga] != 30) continue;
        // The licence test weighs the current manager's holdings: make m current for it.
        const uint8_t saved = Aktueller_Manager;
        Aktueller_Manager = uint8_t(m);
        const bool at_risk = Finanz_Pruefung(Manager_Daten[m]) != 0;
        Aktueller_Manager = saved;
        if (!at_risk) continue;
        Manager_Daten[m][MD::Liga] = 0;
        HOST_LOG("league", Debug, "club %d of manager %d relegated by force from place %d", int(club), m,
                 int(places[club - first]) + 1);
        news(m,
             "Schwerer R\x81"
             "ckschlag",
             Text(1158));
        if (*count < kMax_Wechsel && !listed(relegated, *count, club)) relegated[(*count)++] = club;
        *remaining = std::max(0, *remaining - 1);
    }
    // Only leagues 0 and 1 go on, and only on a draw of 0; the upper bound is 12 for league 0 and
    // 5 for league 1.
    if (league > 1 || Random_Lcg(0, 12 - 7 * league) != 0) return;
    // A club of the middle of the table is dissolved; the draw ends once one qualifies.
    bool candidate = false;
    for (int32_t i = 0; i < Liga_Groesse[league]; ++i)
        candidate |= places[i] >= 10 && places[i] <= 15 && !Ist_Manager_Verein(uint16_t(first + i)) &&
                     !listed(relegated, *count, uint16_t(first + i));
    // The draw below repeats until a club meets the same conditions, so without a candidate it
    // would not end.
    if (!candidate || *count >= kMax_Wechsel) return;
    uint16_t club;
    int32_t i;
    do {
        i = Random_Range(0, Liga_Groesse[league] - 1);
        club = uint16_t(first + i);
    } while (places[i] < 10 || places[i] > 15 || Ist_Manager_Verein(club) || listed(relegated, *count, club));
    relegated[(*count)++] = club;
    char text[News_Text_Groesse];
    std::snprintf(text, sizeof text, "%s%s%s", Text(1159), Team_Name_Text(club), Text(1160));
    news(-1,
         "Gro\xE1"
         "e Trauer",
         text);
    *remaining = std::max(0, *remaining - 1);
}

// Computes the final tables, then works down the four groups: it collects the clubs going down and
// up, pairs them and exchanges their numbers. Afterwards the managers' leagues, ticket prices and
// settings are brought into line.
void Auf_Abstieg() {
    for (int m = 0; m < 4; ++m) Manager_I32_Setzen(m, kLiga_Zur_Saisonwende, Get_Liga(Manager_Verein(m)));
    // The transfer market is settled while the clubs still have their old numbers.
    Transfermarkt_Entscheiden(1);
    uint8_t old_league[4] = {};
    bool had_manager[Anzahl_Inlandsligen] = {};
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        // Saved here because the field serves as a marker during relegation; the old league is
        // needed again at the end.
        old_league[m] = Manager_Daten[m][MD::Liga];
        if (old_league[m] < Anzahl_Inlandsligen) had_manager[old_league[m]] = true;
        Manager_Daten[m][MD::Liga] = 30;
    }
    // Places of every domestic league are copied before the first exchange, as Tab_Rang holds one
    // league at a time. They belong to the slot: a club that has come down takes over the place of
    // the one that went up.
    uint8_t places[Anzahl_Inlandsligen][Tab_Zeilen] = {};
    for (int l = 0; l < Anzahl_Inlandsligen; ++l) {
        Tabelle_Berechnen(l, 0, Liga_Spieltage[l], 7, Liga_Siegbonus[l]);
        for (int i = 0; i < Liga_Groesse[l]; ++i) places[l][i] = uint8_t(Tab_Rang[i] >> 11);
    }
    Teilnehmer_Hintergrund(0);
    for (int g = 0; g < 4; ++g) {
        uint16_t down[kMax_Wechsel], up[kMax_Wechsel];
        int32_t n_down = 0, n_up = 0;
        const int first_league = Gruppe_Erste_Liga[g];
        for (int l = first_league; l < first_league + Ligen_Pro_Ebene[g]; ++l) {
            int32_t remaining = Liga_Abstiegsplaetze[l];
            Sonderabstieg(l, &remaining, down, &n_down, places[l]);
            // Fills the remaining places from the bottom. In a league of 18 with three places and
            // one club relegated by force, two are left, and the clubs at 17 and 16 go; clubs
            // already listed use up nothing.
            for (int p = Liga_Groesse[l] - 1; p >= 0 && remaining > 0 && n_down < kMax_Wechsel; --p) {
                const uint16_t club = Club_An_Platz(l, p, places[l]);
                if (listed(down, n_down, club)) continue;
                down[n_down++] = club;
                --remaining;
            }
        }
        if (g < 3) {
            const int next = Gruppe_Erste_Liga[g + 1], leagues = Ligen_Pro_Ebene[g + 1];
            int32_t per = n_down / leagues;
            const uint8_t* round = Wettbewerbe[kAufstiegsrunde];
            const uint16_t winner = uint16_t(round[WB::Sieger] | round[WB::Sieger + 1] << 8);
            const uint16_t second = uint16_t(round[WB::Zweiter] | round[WB::Zweiter + 1] << 8);
            for (int l = next; l < next + leagues; ++l) {
                // With two leagues below, each sends its first club, and the promotion round adds
                // its runner-up and winner, making four. Without a winner only the two first clubs
                // go up, so at most two go down.
                if (leagues > 1) {
                    if (winner == 0)
                        n_down = std::min<int32_t>(n_down, 2);
                    else if (n_up < kMax_Wechsel)
                        up[n_up++] = l == next ? second : winner;
                    per = 1;
                }
                for (int p = 0; p < per && n_up < kMax_Wechsel; ++p)
                    up[n_up++] = Club_An_Platz(l, p, places[l]);
            }
        } else {
            // Below the last group there is no table: replacements are drawn from the additional
            // clubs, and a club already drawn is drawn again.
            for (int32_t i = 0; i < n_down; ++i) {
                uint16_t club;
                do
                    club = uint16_t(
                        Random_Range(Anzahl_Ligavereine, Anzahl_Ligavereine + Anzahl_Zusatzvereine - 1));
                while (listed(up, n_up, club));
                up[n_up++] = club;
            }
        }
        // Clubs left over on the longer side stay where they are: 3 down and 4 up make three
        // pairs.
        const int32_t pairs = std::min(n_down, n_up);
        if (Spielmodus != 2) Auf_Abstieg_Zeigen(nullptr, g, down, up, pairs);
        for (int32_t i = 0; i < pairs; ++i) {
            const uint16_t d = down[i], u = up[i];
            // A manager's club is not sent out of the last group; its pair is passed over.
            if (g == 3 && Ist_Manager_Verein(d)) continue;
            uint8_t m;
            // Must come before the exchange, as afterwards number u belongs to the other club.
            if (Ist_Manager_Verein(u, &m) && m < 4) {
                for (int k = 0; k < MD::Anzahl_Vertraege; ++k) {
                    Manager_Daten[m][MD::Vertraege + MD::Vertrag_Groesse * k + 6] |= 0x80;
                    Manager_Daten[m][MD::Vertraege + MD::Vertrag_Groesse * k + 18] |= 0x80;
                }
                news(m, "Neue Chance", Text(1161));
            }
            Vereine_Tauschen(u, d);
        }
    }
    bool has_manager[Anzahl_Inlandsligen] = {};
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t club = Manager_Verein(m);
        const uint8_t league = Get_Liga(club);
        Manager_Daten[m][MD::Liga] = league;
        HOST_LOG("league", Debug, "manager %d plays in league %d next season (club %d)", m, int(league), int(club));
        if (league < Anzahl_Inlandsligen) has_manager[league] = true;
        // Managers who stay in their league, or have no regular club, skip the price question and
        // the settings.
        if (league == old_league[m] || club >= Anzahl_Vereine) continue;
        // The question comes when the price is more than 10 percent off. At an average of 240, a
        // price of 300 gives 125 - 100 = 25 and asks; 260 gives 108 - 100 = 8 and does not.
        const int32_t average = league < Anzahl_Ligen ? Liga_Dauerkartenpreis[league] : 0;
        // A league without an average price asks nothing (it would divide by zero).
        if (average && std::abs(Verein_Dauerkartenpreis[club] * 100 / average - 100) > 10) {
            Aktueller_Manager = uint8_t(m);
            if (Manager_Dialog(
                    m,
                    "Ihr Dauerkartenpreis entspricht nicht dem Ligadurchschnitt. Wollen Sie ihn anpassen ?",
                    0x0101) == 1)
                Verein_Dauerkartenpreis[club] = uint16_t(average);
        }
        // Set flags are carried over to the new league; flags already set there are not cleared.
        if (league < Anzahl_Ligen && old_league[m] < Anzahl_Ligen)
            for (int s = 0; s < 4; ++s)
                if (Einstellungen[9 * old_league[m] + s]) Einstellungen[9 * league + s] = 1;
    }
    // Runs after the managers' loop, because clearing a league earlier could wipe flags another
    // manager has yet to carry over.
    for (int l = 0; l < Anzahl_Inlandsligen; ++l)
        if (had_manager[l] && !has_manager[l])
            for (int s = 0; s < 4; ++s) Einstellungen[9 * l + s] = 0;
}

// Enters the clubs at places 1 and 2 of leagues 2 and 3, league 2 first and by club number within
// a league. The sixteen results are reset before the round becomes active, so no old score counts
// as played.
void Aufstiegsrunde_Anlegen() {
    int n = 0;
    for (int l = 2; l <= 3; ++l)
        for (int i = 0; i < Liga_Groesse[l]; ++i) {
            const uint16_t club = uint16_t(Liga_Erster_Verein[l] + i);
            const int32_t place = Get_Tabellenplatz(club);
            if ((place == 1 || place == 2) && n < 16) Hallen_Teilnehmer[n++] = club;
        }
    std::fill(Hallen_Ergebnisse, Hallen_Ergebnisse + 16, NICHT_GESPIELT);
    Aktiver_Wettbewerb_Hinzu(AUFSTIEGSRUNDE);
}
