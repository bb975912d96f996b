// Indoor tournaments: fields, hosts, money, ranking points and the MASTERS.
#include "league/hallenturnier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/news.h"
#include "league/pokale.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "platform/system/common.h"

// Runs a winter of five indoor tournaments and the MASTERS that follows. Hallenturnier_Vorbereiten
// draws a field, pays start money and sets the level; Hallenturnier_Abschluss awards points with
// that level and prepares the next event. After the fifth, the title holders and the best of the
// ranking form the last field. Hallenturnier_Nummer tells how far the winter is, and
// Masters_Anzahl decides whether preparing draws a new field or leaves the present one alone, so
// it must be set before each preparation.
const uint8_t Hallen_Platzpunkte[4] = {6, 4, 2, 1};
uint16_t Masters_Teilnehmer[3];
uint16_t Masters_Anzahl = 0;
uint16_t Hallen_Rangfolge[40];

namespace {

constexpr int kFeld = 8;
constexpr int kErster_Record = 25, kLetzter_Record = 29, kFinale = 28;

void set_title(int32_t text) { std::snprintf(Hallen_Titel, sizeof Hallen_Titel, "%s", Text(text)); }

// The host's short name goes into the title from byte 3, cut to the buffer.
void title_host(uint16_t club) {
    char name[64] = "";
    Get_Verein_Kurzname(club, name);
    name[sizeof name - 1] = 0;
    // A title shorter than three bytes is padded with spaces, since its end mark would otherwise
    // hide the name written behind it.
    const size_t used = std::min<size_t>(std::strlen(Hallen_Titel), 3);
    std::memset(Hallen_Titel + used, ' ', 3 - used);
    std::snprintf(Hallen_Titel + 3, sizeof Hallen_Titel - 3, "%s", name);
}

void pay(uint16_t club, int32_t amount, const char* heading, const char* text) {
    uint8_t m;
    // Clubs without a manager are passed over, so callers can hand in the whole field.
    if (!Ist_Manager_Verein(club, &m) || m >= 4) return;
    char buffer[News_Text_Groesse];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    News_Text_Voranstellen(buffer, heading);
    News_Hinzufuegen(m, buffer);
    Spiel_Optionen[5] = 1;
    Konto_Buchen(m, -amount, true);
}

bool in(const uint16_t* list, int n, uint16_t club) { return std::find(list, list + n, club) != list + n; }

}  // namespace

void Hallenturnier_Vorbereiten() {
    if (Hallenturnier_Nummer == 0) {
        std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
        std::fill(std::begin(Hallen_Teilnahmen), std::end(Hallen_Teilnahmen), 0);
    }
    set_title(1198);
    std::fill(std::begin(Hallen_Ergebnisse), std::end(Hallen_Ergebnisse), NICHT_GESPIELT);
    for (int r = kErster_Record; r <= kLetzter_Record; ++r) Wettbewerbe[r][WB::Gespielt] = 0;
    // With MASTERS places already set, only title, results and records are reset;
    // Masters_Feld_Bilden fills the field itself.
    if (Masters_Anzahl) return;
    uint16_t* field = Hallen_Teilnehmer;
    int n = 0;
    if (Random_Range(0, 1)) field[n++] = uint16_t(Random_Range(Anzahl_Topvereine, Anzahl_Ligavereine - 1));
    const int from_first = Random_Range(5, 7);
    int32_t draws = 0;
    int32_t first_end = Liga_Groesse[0] - 1;  // the first league's range, growing when it runs short
    int32_t second_grow = 0;
    const int host = 1;
    for (int stage = 0; stage < 2; ++stage) {
        // The first stage takes 5 to 7 clubs from the first league's range, the second fills up to
        // eight from the clubs behind it.
        const int target = stage == 0 ? std::min(kFeld, n + from_first) : kFeld;
        while (n < target) {
            const int32_t lo = stage == 0 ? 0 : first_end + 1;
            const int32_t hi = stage == 0 ? first_end : std::min<int32_t>(first_end + Liga_Groesse[1] + second_grow, Anzahl_Ligavereine - 1);
            const uint16_t club = uint16_t(Random_Range(lo, hi));
            ++draws;
            if (club < 40 && Hallen_Teilnahmen[club] > 1) {
                // Clubs that have played twice are refused, which could leave too few to draw
                // from. After 20 draws the range therefore grows by one club, and setting the
                // count to 15 allows six more draws before it may grow again.
                if (draws > 20) {
                    draws = 15;
                    if (stage == 0) ++first_end;
                    else ++second_grow;
                }
                continue;
            }
            const uint8_t* hosts = Hallen_Gastgeber;
            const uint8_t* hosts_end = hosts + std::min<int>(Hallenturnier_Nummer, 6);
            // The second club of the field is the host and must not have hosted an earlier
            // tournament of this winter.
            if (n == host && std::find(hosts, hosts_end, uint8_t(club)) != hosts_end) continue;
            if (in(field, n, club)) continue;
            if (n == host) {
                title_host(club);
                if (Hallenturnier_Nummer < 6) Hallen_Gastgeber[Hallenturnier_Nummer] = uint8_t(club);
            }
            field[n++] = club;
        }
    }
    char name[64] = "";
    Get_Verein_Kurzname(field[host], name);
    name[sizeof name - 1] = 0;
    char text[News_Text_Groesse];
    std::snprintf(text, sizeof text,
                  "Sie erhalten 100.000 DM Startpr\x84mie f\x81r Ihre Teilnahme am Hallenturnier in %s", name);
    for (int i = 0; i < kFeld; ++i) {
        pay(field[i], 100000, "Geldsegen!", text);
        if (field[i] < 40) ++Hallen_Teilnahmen[field[i]];
    }
    // Shuffling has to wait until the host's name has been read from its fixed position.
    Liste_Mischen(kFeld, field);
    Hallen_Stufe_Berechnen();
}

void Hallen_Stufe_Berechnen() {
    int32_t sum = 0;
    for (int i = 0; i < kFeld; ++i) {
        const uint16_t club = Hallen_Teilnehmer[i];
        const int32_t league = Get_Liga(club);
        // First-league clubs give 38 less their place, second-league clubs 20 less their place.
        // Six clubs placed 1-6 in the first and two placed 1-2 in the second make 207 + 37 = 244,
        // rounded up to level 31.
        if (league <= 1) sum += 38 - Get_Tabellenplatz(club) - 18 * league;
        else if (league <= 4) sum += 1;
        else sum += 25;
    }
    Hallen_Stufe = uint8_t((sum + 7) / 8);
}

void Hallen_Punkte_Vergeben(uint16_t club, int32_t place) {
    // Only clubs 0-35 can collect points, though the ranking lists 40. At level 31 a winner gets 6
    // * 31 = 186.
    if (club >= 36 || place < 1 || place > 4) return;
    Hallen_Punkte[club] = uint16_t(Hallen_Punkte[club] + Hallen_Platzpunkte[place - 1] * Hallen_Stufe);
}

void Masters_Teilnehmer_Setzen() {
    Masters_Anzahl = 0;
    Masters_Teilnehmer[Masters_Anzahl++] = Titeltraeger[0];
    // A club holding several titles is entered once, so one to three places are taken.
    for (int k = 1; k <= 2; ++k)
        if (!in(Masters_Teilnehmer, Masters_Anzahl, Titeltraeger[k])) Masters_Teilnehmer[Masters_Anzahl++] = Titeltraeger[k];
}

// Masters_Anzahl later holds the count of the whole field, so it is capped to the array's three
// entries.
bool Ist_Masters_Teilnehmer(uint16_t team) { return in(Masters_Teilnehmer, std::min<int>(Masters_Anzahl, 3), team); }

int32_t Hallen_Rangliste() {
    uint32_t points[40];
    int32_t with = 0;
    for (int i = 0; i < 40; ++i) {
        Hallen_Rangfolge[i] = uint16_t(i);
        points[i] = Hallen_Punkte[i];
        with += Hallen_Punkte[i] != 0;
    }
    Sort_By_Value(Hallen_Rangfolge, points, 40, 0);
    return 20 + with;
}

// Expects the title holders at the front of Hallen_Teilnehmer and their number in Masters_Anzahl.
// Ranked clubs not yet in the field take the places left, best first.
void Masters_Feld_Bilden() {
    Hallen_Rangliste();
    Hallenturnier_Vorbereiten();
    int n = std::min<int>(Masters_Anzahl, kFeld);
    for (int i = 0; i < 40 && n < kFeld; ++i)
        if (!in(Hallen_Teilnehmer, n, Hallen_Rangfolge[i])) Hallen_Teilnehmer[n++] = Hallen_Rangfolge[i];
    Masters_Anzahl = uint16_t(n);
    Liste_Mischen(kFeld, Hallen_Teilnehmer);
}

void Hallenturnier_Abschluss(const uint16_t* q, int32_t n) {
    if (Hallenturnier_Nummer < 5) {
        if (n >= 4) {
            // Points come before the next preparation, which overwrites the level they are
            // multiplied by.
            Hallen_Punkte_Vergeben(q[0], 1);
            Hallen_Punkte_Vergeben(q[2], 2);
            Hallen_Punkte_Vergeben(q[1], 3);
            Hallen_Punkte_Vergeben(q[3], 4);
        }
        ++Hallenturnier_Nummer;
        if (Hallenturnier_Nummer < 5) {
            // A count left above 0 would make the preparation return without drawing a field.
            Masters_Anzahl = 0;
            Hallenturnier_Vorbereiten();
            return;
        }
        Masters_Teilnehmer_Setzen();
        std::copy(Masters_Teilnehmer, Masters_Teilnehmer + Masters_Anzahl, Hallen_Teilnehmer);
        Masters_Feld_Bilden();
        for (int i = 0; i < kFeld; ++i)
            pay(Hallen_Teilnehmer[i], 200000, "Qualifiziert!", "Sie haben sich f\x81r das MASTERS qualifiziert. Sie erhalten 200.000 DM");
        // Set last, because the preparation inside Masters_Feld_Bilden writes the ordinary title.
        set_title(1183);
        return;
    }
    const uint16_t winner = Wettbewerb_U16(kFinale, WB::Sieger);
    Auslosung_Zeigen(0, 7, &winner, 1);
    Titel_Eintragen(winner, 7);
    // The winner thereby counts as a title holder when Masters_Teilnehmer_Setzen next runs.
    Titeltraeger[2] = winner;
    pay(winner, 200000, "Gewonnen!", "Sie sind MASTERS-Sieger. Sie erhalten 200.000 DM");
    Aktiver_Wettbewerb_Entfernen(HALLENTURNIER);
}
