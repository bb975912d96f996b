// The statistics lists: rankings and selections, and their scroll views.
#include "menus/statistik_listen.h"

#include <algorithm>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "platform/display/rastport.h"
#include "platform/kit/scroll_ball.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"

// Ranks clubs for the fair-play page, finds the title winners of a class and builds the eternal
// table, leaving the results in globals that the screens read. Fair play takes packed card counts
// through one shared ranking with two weightings, one for the table and one for the award. The
// eternal table sorts club records by insertion into fixed arrays. Counts must be computed before
// scroll ranges or first rows are derived from them.
uint16_t Fairplay_Reihen[32];
int32_t Fairplay_Anzahl = 0;
int32_t Fairplay_Erster = 0;
Scroll_View Fairplay_Regler;

int32_t Sieger_Klasse = 0;
int32_t Sieger_Anzahl = 0;
int32_t Sieger_Erster = 0;

int32_t Ewige_Art = -1;
bool Ewige_Relativ = false;
int32_t Ewige_Anzahl = 0;
int32_t Ewige_Erster = 0;
uint16_t Ewige_Reihen[Ewige_Plaetze];

namespace {

int32_t ewige_letzte_art = -1;

// Both ends are inclusive, so a range whose first exceeds its last, such as {1, 0}, is empty and
// the loop over it never starts.
struct Bereich {
    uint16_t erster, letzter;
};
struct Ewige_Art_Daten {
    uint8_t liga;
    Bereich bereiche[2];
};
constexpr Ewige_Art_Daten Ewige_Arten[5] = {
    {0, {{0, 89}, {138, 167}}}, {5, {{90, 101}, {1, 0}}}, {6, {{102, 113}, {1, 0}}},
    {7, {{114, 125}, {1, 0}}},  {8, {{126, 137}, {1, 0}}},
};

// Reads two bytes, low byte first: 0x34 followed by 0x12 gives 0x1234. Nothing is checked here, so
// callers must pass a valid club and have Verein_Rekorde set.
uint16_t rekord_u16(uint16_t club, int offset) {
    const uint8_t* r = Verein_Rekorde + club * Rekord_Groesse + offset;
    return uint16_t(r[0] | r[1] << 8);
}

// The league's clubs ranked by their card weights, fewest first.
int32_t rangliste(int32_t league, uint16_t* ids, uint32_t (*weight)(uint32_t)) {
    if (league < 0 || league >= Anzahl_Ligen) return 0;
    // 32 is the size of values and of both callers' id arrays, so a larger league is cut rather
    // than written past the end.
    const int32_t n = std::min<int32_t>(Liga_Groesse[league], 32);
    uint32_t values[32];
    for (int32_t i = 0; i < n; ++i) {
        ids[i] = uint16_t(Liga_Erster_Verein[league] + i);
        values[i] = ids[i] < Anzahl_Ligavereine ? weight(uint32_t(Fairplay_Konto[ids[i]])) : 0;
    }
    Sort_By_Value(ids, values, n, 1);
    return n;
}

// Low byte, second byte and upper half are separate counts: 0x00020103 gives 3 + 1 + 4 x 2 = 12.
uint32_t tabellen_gewicht(uint32_t w) { return (w & 0xFF) + (w >> 8 & 0xFF) + 4 * (w >> 16); }
// The second byte and the upper half are scaled together, so the upper half weighs 1,024:
// 0x00020103 gives 3 + 4 x 513 = 2,055.
uint32_t preis_gewicht(uint32_t w) { return (w & 0xFF) + 4 * (w >> 8); }

}  // namespace

void Statistik_Regler_Einrichten(Scroll_View& r, int32_t most, void (*callback)()) {
    Scroll_View_Free(&r);
    r = Scroll_View{};
    r.view_x = 545, r.view_y = 155, r.view_width = 20, r.view_height = 176;
    r.ball_x_offset = 2, r.ball_y_offset = 4;
    r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
    r.track_width = 16, r.track_height = 168;
    r.y_max = int16_t(std::clamp<int32_t>(most, 0, INT16_MAX));
    r.callback = callback;
}

int32_t Liste_Pruefen(Scroll_View* view, uint8_t* first) {
    if (!view || !first) return 0;
    if (ScreenRP) Scroll_View_Check(view, ScreenRP, -1, -1);
    if (view->y_value == *first) return 0;
    *first = uint8_t(view->y_value);
    return 1;
}

uint32_t Fairplay_Punkte(uint16_t club) {
    return club < Anzahl_Ligavereine ? tabellen_gewicht(uint32_t(Fairplay_Konto[club])) : 0;
}

int32_t Fairplay_Liste_Berechnen(int32_t league) {
    Fairplay_Anzahl = rangliste(league, Fairplay_Reihen, tabellen_gewicht);
    return Fairplay_Anzahl;
}

void Fairplay_Liste_Vorbereiten() {
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    Fairplay_Liste_Berechnen(Manager_Daten[m][MD::Liga]);
    Fairplay_Erster = 0;
    // Largest first row: 18 clubs on a page of 10 give 8, and a league of 10 or fewer gives 0.
    Fairplay_Regler.y_max = int16_t(std::max(Fairplay_Anzahl - Fairplay_Seite, 0));
    Tabelle_Titel_Verein(Text_Tabelle ? Text_Tabelle[894] : "", intptr_t(m + 1));
}

int32_t Fairplay_Zeilen_Anzahl(int32_t* first) {
    // A short league shows what it has from its first row.
    Fairplay_Erster = std::clamp(Fairplay_Erster, 0, std::max(Fairplay_Anzahl - Fairplay_Seite, 0));
    if (first) *first = Fairplay_Erster;
    return Fairplay_Seite;
}

// Ranks into a local array so that the award leaves the rows of the fair-play page untouched; an
// invalid or empty league yields Kein_Verein.
int32_t Fairplay_Sieger(int32_t league, int32_t) {
    uint16_t ids[32];
    return rangliste(league, ids, preis_gewicht) > 0 ? ids[0] : Kein_Verein;
}

int32_t Sieger_Art_Setzen(int32_t kind) {
    Sieger_Klasse = std::clamp(kind, 0, Anzahl_Ligen - 1);
    return Sieger_Zeilen_Anzahl();
}

int32_t Sieger_Zeilen_Anzahl() {
    Sieger_Anzahl = 0;
    const int last = std::min<int>(47, Saison_Nummer);
    // Gaps count as rows: winners in seasons 0 and 2 alone give 3.
    for (int s = 0; s <= last; ++s)
        if (uint16_t(Liga_Sieger[Sieger_Klasse][s]) != 0xFFFF) Sieger_Anzahl = s + 1;
    return std::min(Sieger_Anzahl, 9);
}

int32_t Sieger_Jahr(int32_t season) {
    const int32_t year = season + 1 + 1998 + Manager_U16(0, MD::Volle_Saisons);
    return Sieger_Klasse == 8 ? year - 1 : year;
}

void Ewige_Werte(uint16_t club, int32_t* points, int32_t* goals_for, int32_t* goals_against) {
    int32_t v[3] = {rekord_u16(club, 30), rekord_u16(club, 32), rekord_u16(club, 34)};
    const int32_t games = rekord_u16(club, 36) + rekord_u16(club, 38) + rekord_u16(club, 40);
    if (Ewige_Relativ && games > 0 && Ewige_Art >= 0) {
        const int32_t n = Liga_Spieltage[Ewige_Arten[Ewige_Art].liga];
        // Multiplying before the integer division keeps the tenth: 1,200 points from 680 games at
        // 34 match days give 600, meaning 60.0 a season.
        for (int32_t& x : v) x = x * n * 10 / games;
    }
    *points = v[0], *goals_for = v[1], *goals_against = v[2];
}

void Ewige_Tabelle_Fuellen() {
    if (!Verein_Rekorde || Ewige_Art < 0 || Ewige_Art > 4) return;
    const Ewige_Art_Daten& art = Ewige_Arten[Ewige_Art];
    uint32_t k1[Ewige_Plaetze] = {}, k2[Ewige_Plaetze] = {};
    for (int i = 0; i < Ewige_Plaetze; ++i) Ewige_Reihen[i] = uint16_t(art.bereiche[0].erster + i);
    Ewige_Anzahl = 0;
    for (const Bereich& b : art.bereiche)
        for (int c = b.erster; c <= b.letzter && c < Anzahl_Vereine; ++c) {
            const uint16_t club = uint16_t(c);
            if (rekord_u16(club, 36) + rekord_u16(club, 38) + rekord_u16(club, 40) == 0) continue;
            int32_t p, gf, ga;
            Ewige_Werte(club, &p, &gf, &ga);
            // Points fill the upper half, raised by 32,000, so even a club with 0 points beats the
            // zero key of an empty slot.
            const uint32_t a = uint32_t(p + 0x7D00) * 65536u + uint32_t(p);
            // Goal difference decides between equal points, then goals scored. The 32,000 keeps a
            // negative difference in order: 50:60 puts 31,990 in the upper half.
            const uint32_t b2 = uint32_t(gf - ga + 0x7D00) * 65536u + uint32_t(gf);
            int at = 0;
            while (at < Ewige_Plaetze && !(k1[at] < a || (k1[at] == a && k2[at] < b2))) ++at;
            // Full ties go behind the club already placed, and a club that fits nowhere in the 50
            // is dropped.
            if (at == Ewige_Plaetze) continue;
            // Shifts from the bottom up so that no row is overwritten before it is copied; the
            // last one falls out.
            for (int j = Ewige_Plaetze - 1; j > at; --j)
                k1[j] = k1[j - 1], k2[j] = k2[j - 1], Ewige_Reihen[j] = Ewige_Reihen[j - 1];
            k1[at] = a, k2[at] = b2, Ewige_Reihen[at] = club;
            Ewige_Anzahl = std::min(Ewige_Anzahl + 1, Ewige_Plaetze);
        }
}

int32_t Ewige_Tabelle_Rechnen(int32_t kind, bool relative) {
    if (kind != -1) Ewige_Art = kind;
    Ewige_Relativ = relative;
    Ewige_Tabelle_Fuellen();
    const int32_t changed = Ewige_Art != ewige_letzte_art;
    ewige_letzte_art = Ewige_Art;
    return changed;
}

int32_t Ewige_Zeilen_Anzahl() { return std::min(Ewige_Anzahl, 9); }

void Ewige_Liste_Vorbereiten(int32_t kind, bool relative) {
    Ewige_Erster = 0;
    ewige_letzte_art = -1;
    Ewige_Tabelle_Rechnen(kind, relative);
}
