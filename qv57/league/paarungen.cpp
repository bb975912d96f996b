// The fixture screen's rows and lines (see paarungen.h).
#include "league/paarungen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/live.h"
#include "match/spiele_anlegen.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/text/layout.h"

// Holds the selection and the rows built from it. Options and clicks change the selection,
// Paarungen_Sammeln rebuilds the rows, and drawing and clicking read them, so a new selection
// shows only after another Paarungen_Sammeln.
Paarungen_Zustand Paarungen;

namespace {

constexpr int32_t kErgebnis_X = 392;
constexpr int32_t kAusgewaehlt = 0xF800;
// The weather symbols: one step of 64 x 26 per weather kind, drawn where the crests would be.
constexpr int32_t kWetter_Breite = 64, kWetter_Hoehe = 26, kWetter_Arten = 7, kWetter_X = 150;

int32_t liga() { return std::min<int32_t>(Paarungen.liga, Anzahl_Ligen - 1); }
// At least 1, so that paging does not divide by zero and the last matchday index does not become
// negative.
int32_t spieltage() { return std::max<int32_t>(Liga_Spieltage[liga()], 1); }

// The pairs of matchday index d; 1 when the schedule turned home and away round.
int32_t paare(int32_t d, uint16_t* pairs) {
    return Paarungen_Holen(pairs, d + 1, Liga_Spieltage[liga()] / 2, Liga_Plan(liga()), Liga_Erster_Verein[liga()]);
}
// Ten results are stored per matchday: match 3 of matchday index 5 is entry 53. The clamps keep an
// odd index inside the league's table.
uint8_t ergebnis(int32_t d, int32_t i) { return Liga_Ergebnisse[liga()][std::clamp(d, 0, 37) * 10 + std::clamp(i, 0, 9)]; }
// A result keeps the home goals in the upper four bits and the away goals in the lower: 0x31 is
// 3:1. Bytes that reach 0xCC once bits 4 and 5 are masked out carry no score; 0xCC itself is an
// unplayed match, masked values above it a postponed one.
bool hat_ergebnis(uint8_t b) { return (b & 0xCF) < 0xCC; }
// Club mode still shows a whole matchday until a club has been chosen.
bool matchday_view() { return !Paarungen.nachhol_modus && (!Paarungen.verein_modus || Paarungen.verein == Kein_Paarungs_Verein); }

void zeile(int32_t n, uint16_t home, uint16_t away, uint8_t result, int32_t d, int32_t i) {
    Paarungen.zeilen[n] = {home, away, result, uint8_t(d), uint8_t(i)};
}

// The day's match state that plays matchday d of the league, -1 none.
int32_t live_state(int32_t d) {
    // Only the league's current matchday can be running, so other matchdays have no weather or
    // referee to show.
    if (d != Liga_Spieltag[liga()]) return -1;
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s)
        if (Spiel_Status_Liga(s) == liga()) return s;
    return -1;
}

void select_defaults() {
    Paarungen.verein = Paarungen.zweiter = Kein_Paarungs_Verein;
    Paarungen.spieltag = uint8_t(std::min<int32_t>(Liga_Spieltag[liga()], spieltage() - 1));
    Paarungen.erste_zeile = 0;
}

// The date text of a row without a result: the matchday's date for the selected club's
// unplayed matches, else the new date of a postponed match.
void datum(char* out, size_t size, const Paarungen_Zustand::Zeile& z) {
    out[0] = 0;
    if (z.ergebnis == 0xCC) {
        if (!Paarungen.verein_modus || Paarungen.verein == Kein_Paarungs_Verein) return;
        char date[80];
        Termin_Text(date, nullptr, liga(), z.spieltag, 0, 0, 0);
        std::snprintf(out, size, "(%s)", date);
        return;
    }
    for (const auto& r : Verschobene_Spiele) {
        const uint16_t day = uint16_t(r[0] | r[1] << 8);
        // A moved match is stored as a two-byte day, then matchday, league and match number. Day 0
        // marks an unused entry; other days count from the start of the season.
        if (day && r[2] == z.spieltag && r[3] == liga() && r[4] == z.spiel) {
            Date_Text(Saison_Starttag + day, out, 1);
            return;
        }
    }
}

void team_text(char* out, size_t size, uint16_t club) {
    out[0] = 0;
    // Before the league's first matchday there is no table worth quoting, so the place is left
    // out. Places count from zero and are shown one higher.
    if (Liga_Spieltag[liga()] > 0 && club < Anzahl_Ligavereine) {
        const int32_t place = Get_Tabellenplatz(club);
        if (place >= 0) std::snprintf(out, size, "%2d., ", int(place + 1));
    }
    char summary[120] = "";
    Verein_Staerke_Text(summary, club, 511, 0);
    const size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, "%s", summary);
}

int32_t club_colour(uint16_t club) {
    return club == Paarungen.verein || club == Paarungen.zweiter ? kAusgewaehlt : Verein_Farbe(club, 0x0821);
}

}  // namespace

void Paarungen_Optionen(const uint8_t* switches, int32_t league) {
    const uint8_t chosen = uint8_t(std::clamp<int32_t>(league, 0, Anzahl_Ligen - 1));
    Paarungen.spieltag_modus = switches[0] != 0;
    Paarungen.verein_modus = switches[1] != 0;
    Paarungen.prognose_modus = switches[2] != 0;
    Paarungen.paar_modus = switches[3] != 0;
    Paarungen.nachhol_modus = switches[4] != 0;
    Paarungen.wetter_modus = switches[6] != 0;
    // Selected clubs, matchday and page belong to the old league, so a change of league resets
    // them. With the same league, only the switches change and the selection stays.
    if (chosen != Paarungen.liga) {
        Paarungen.liga = chosen;
        select_defaults();
    }
}

void Paarungen_Start(const uint8_t* switches, int32_t league) {
    Paarungen_Optionen(switches, league);
    select_defaults();
    Paarungen_Sammeln();
}

void Paarungen_Voreinstellen(const uint8_t* switches, int32_t league) { Paarungen_Start(switches, league); }

void Paarungen_Sammeln() {
    Paarungen.anzahl = 0;
    Paarungen.live_status = -1;
    uint16_t pairs[20];
    if (matchday_view()) {
        // The matchday is cut to the league's last one and written back, so later drawing and
        // paging start from the corrected value.
        const int32_t d = std::min<int32_t>(Paarungen.spieltag, spieltage() - 1);
        Paarungen.spieltag = uint8_t(d);
        paare(d, pairs);
        const int32_t n = std::min<int32_t>(Liga_Groesse[liga()] / 2, Paarungen_Seite);
        for (int32_t i = 0; i < n; ++i) zeile(Paarungen.anzahl++, pairs[2 * i], pairs[2 * i + 1], ergebnis(d, i), d, i);
        Paarungen.live_status = live_state(d);
    } else {
        for (;;) {
            int32_t found = 0;
            Paarungen.anzahl = 0;
            for (int32_t d = 0; d < spieltage(); ++d) {
                paare(d, pairs);
                for (int32_t i = 0; i < Liga_Groesse[liga()] / 2; ++i) {
                    const uint8_t b = ergebnis(d, i);
                    const bool wanted = Paarungen.nachhol_modus
                                            ? (b & 0xCF) > 0xCC
                                            : pairs[2 * i] == Paarungen.verein || pairs[2 * i + 1] == Paarungen.verein;
                    if (!wanted) continue;
                    // Counts each wanted match but stores only those from the page start on, until
                    // the page is full.
                    if (found++ < Paarungen.erste_zeile || Paarungen.anzahl >= Paarungen_Seite) continue;
                    zeile(Paarungen.anzahl++, pairs[2 * i], pairs[2 * i + 1], b, d, i);
                }
            }
            // A page start beyond the end moves back a page.
            if (Paarungen.anzahl || Paarungen.erste_zeile < Paarungen_Seite) break;
            Paarungen.erste_zeile -= Paarungen_Seite;
        }
    }
    // The forecast works on copies of pairs and results and writes back only into the rows. The
    // pair count is given in clubs, two per row.
    if (Paarungen.prognose_modus) {
        uint16_t given[2 * Paarungen_Seite];
        uint8_t results[Paarungen_Seite];
        for (int32_t r = 0; r < Paarungen.anzahl; ++r) {
            given[2 * r] = Paarungen.zeilen[r].heim;
            given[2 * r + 1] = Paarungen.zeilen[r].gast;
            results[r] = Paarungen.zeilen[r].ergebnis;
        }
        Ergebnis_Simulieren(liga(), Paarungen.spieltag, 1, 3, given, results, 2 * Paarungen.anzahl, 1);
        for (int32_t r = 0; r < Paarungen.anzahl; ++r) Paarungen.zeilen[r].ergebnis = results[r];
    }
}

int32_t Paarungen_Zeilen() { return Paarungen.anzahl; }

void Paarungen_Blaettern(int32_t direction) {
    // 1 goes back; other values go forward.
    const int32_t step = direction == 1 ? -1 : 1;
    if (matchday_view() && Paarungen.spieltag_modus) {
        const int32_t n = spieltage();
        // Adding n before the remainder keeps it from going negative: from index 0 of 34, back
        // gives 33.
        Paarungen.spieltag = uint8_t((Paarungen.spieltag + step + n) % n);
    } else {
        Paarungen.erste_zeile += step * Paarungen_Seite;
        // Paging back from the first page jumps to row 50; Paarungen_Sammeln then steps back page
        // by page until one has rows.
        if (Paarungen.erste_zeile < 0) Paarungen.erste_zeile = 50;
    }
    Paarungen_Sammeln();
}

int32_t Paarungen_Klick(int32_t line) {
    if (line < 0 || line >= 2 * Paarungen.anzahl) return 0;
    const auto& z = Paarungen.zeilen[line / 2];
    const uint16_t club = line % 2 ? z.gast : z.heim;
    if (Paarungen.paar_modus) {
        // The first click picks the home club, the second its opponent, and a third starts a new
        // pair.
        if (Paarungen.verein == Kein_Paarungs_Verein || Paarungen.zweiter != Kein_Paarungs_Verein) {
            Paarungen.verein = club;
            Paarungen.zweiter = Kein_Paarungs_Verein;
            return 1;
        }
        Paarungen.zweiter = club;
        uint16_t pairs[20];
        for (int32_t d = 0; d < spieltage(); ++d) {
            paare(d, pairs);
            // Only the meeting with the first club at home counts. If there is none, the matchday
            // stays as it was.
            for (int32_t i = 0; i < Liga_Groesse[liga()] / 2; ++i)
                if (pairs[2 * i] == Paarungen.verein && pairs[2 * i + 1] == club) Paarungen.spieltag = uint8_t(d);
        }
        return 1;
    }
    if (Paarungen.verein_modus) {
        Paarungen.verein = club;
        Paarungen.erste_zeile = 0;
        return 1;
    }
    Show_Row_Team_Info(line);
    return 0;
}

// Both buffers must hold 400 characters. For an invalid row they come back empty.
void Paarungen_Zeile_Texte(int32_t r, char* first, char* second) {
    first[0] = second[0] = 0;
    if (r < 0 || r >= Paarungen.anzahl) return;
    const auto& z = Paarungen.zeilen[r];
    const bool by_day = matchday_view();
    uint16_t pairs[20];
    // The pairs are fetched only for the return value, which tells whether this matchday belongs
    // to the turned second half.
    const bool turned = by_day && paare(z.spieltag, pairs);
    char home[64] = "", away[64] = "", result[96] = "", extra[96] = "";
    Get_Verein_Name(home, uint16_t(z.heim | Neuer_Text));
    Get_Verein_Name(away, uint16_t(z.gast | Neuer_Text));
    if (hat_ergebnis(z.ergebnis)) {
        std::snprintf(result, sizeof result, "%d:%d", z.ergebnis >> 4, z.ergebnis & 15);
    } else {
        datum(result, sizeof result, z);
        if (z.ergebnis == 0xCC && Paarungen.verein_modus && Paarungen.verein != Kein_Paarungs_Verein)
            std::snprintf(extra, sizeof extra, "%2d%s", int(z.spieltag + 1), Text(935));
    }
    char home_text[160], away_text[160];
    team_text(home_text, sizeof home_text, z.heim);
    team_text(away_text, sizeof away_text, z.gast);
    // In the second half the first leg stands beside, the current home side first.
    if (turned && !Paarungen.wetter_modus) {
        // The first leg lies half a season back: with 34 matchdays, index 20 looks at index 3.
        // Today's home side played away then, so the goals are swapped and a stored 0x21 appears
        // as 1:2.
        const uint8_t leg = ergebnis(z.spieltag - spieltage() / 2, z.spiel);
        if (hat_ergebnis(leg)) std::snprintf(extra, sizeof extra, "%d:%d%s", leg & 15, leg >> 4, Text(936));
    }
    const int32_t s = Paarungen.live_status;
    if (Paarungen.wetter_modus && s >= 0) {
        // The home row shows the running match's stadium, referee and temperature.
        char venue[64] = "";
        Spielort_Text(s, z.heim, venue);
        // Bits 0-1 and 3-4 of the referee's byte each choose one of four texts. The remainder
        // keeps the index inside the referee table.
        const uint8_t ref = Schiedsrichter_Werte[Spiel_Status[s][SS::Schiedsrichter + z.spiel] % Anzahl_Schiedsrichter];
        std::snprintf(home_text, sizeof home_text, "%s (%s, %s)", venue, Text(554 + (ref & 3)), Text(558 + (ref >> 3 & 3)));
        const uint8_t t = Spiel_Status[s][SS::Temperatur + z.spiel];
        // 255 is shown as 6 degrees; other bytes are signed, so 253 is -3.
        std::snprintf(extra, sizeof extra, "%d Grad", t == 255 ? 6 : int(int8_t(t)));
    }
    // The columns are four digits wide, so the literal zero in front of kErgebnis_X works only
    // while that value has three digits. C0 and C1 pick the home and away colours from the array
    // handed over in Paarungen_Drucken.
    std::snprintf(first, 400, "@TL0005@C0%s@TL0180-@TL0224@C1%s@TL0%d%s", home, away, kErgebnis_X, result);
    std::snprintf(second, 400, "@TL0005%s@TL0180@TL0224%s@TL0%d%s", home_text, away_text, kErgebnis_X, extra);
}

void Paarungen_Drucken(RastPort* picture, int32_t y, RastPort* symbols) {
    char second[80] = "";
    const char* first = Text(932);
    const char* second_text = nullptr;
    if (Paarungen.nachhol_modus) {
        first = Text(934);
        second_text = second;
    } else if (!matchday_view()) {
        first = Text(933);
        Get_Verein_Name(second, uint16_t(Paarungen.verein | Neuer_Text));
        second_text = second;
    }
    Tabelle_Titel(first, liga(), Paarungen.spieltag | 0x80, second_text);
    Clear_Table_Row_Ids();
    for (int32_t r = 0; r < Paarungen.anzahl; ++r) {
        const auto& z = Paarungen.zeilen[r];
        // The home club's id goes in before the away club's, in the same order Paarungen_Klick
        // uses to count lines. The ids are recorded even without a picture to draw on.
        Push_Table_Row_Id(z.heim);
        Push_Table_Row_Id(z.gast);
        if (!picture) continue;
        const int32_t s = Paarungen.live_status;
        if (Paarungen.wetter_modus && s >= 0 && symbols) {
            // The symbols lie below one another, so kind 3 starts at height 78. Kinds beyond the
            // last one use the last symbol.
            const int32_t kind = std::min<int32_t>(Spiel_Status[s][SS::Wetter + z.spiel], kWetter_Arten - 1);
            Blit_Transp(symbols, 0, kWetter_Hoehe * kind, kWetter_Breite, kWetter_Hoehe, picture, kWetter_X,
                        y + 27 * r, 0);
        }
        char line1[400], line2[400];
        Paarungen_Zeile_Texte(r, line1, line2);
        const int32_t colours[2] = {club_colour(z.heim), club_colour(z.gast)};
        Print_Layout(picture, line1, 0, y + 27 * r, 0x0821, colours);
        // Rows are 27 pixels apart and the second line sits 12 lower: row 2 starts at y + 54, its
        // second line at y + 66.
        Print_Layout(picture, line2, 0, y + 27 * r + 12, 0x0821, colours);
        if (!Paarungen.wetter_modus) {
            Draw_Wappen_Klein(z.heim, picture, 153, y + 27 * r);
            Draw_Wappen_Klein(z.gast, picture, 188, y + 27 * r);
        }
    }
}

// With no rows left, clicks and text requests are turned away. The emptied control makes
// Paarungen_Rollen_Pruefen build a new one on its next call.
void Paarungen_Liste_Freigeben() {
    Paarungen.anzahl = 0;
    Paarungen.live_status = -1;
    Scroll_View_Free(&Paarungen_Regler);
    Paarungen_Regler = Scroll_View{};
}

Scroll_View Paarungen_Regler;

namespace {
// The matchday the ball stood for when last looked at.
int32_t regler_wert = -1;
}  // namespace

// Keeps the scroll control and the shown matchday in step. Returns 1 only when the user's move
// changed the matchday, with the rows already gathered; the caller still has to draw them.
int32_t Paarungen_Rollen_Pruefen() {
    if (!matchday_view() || !ScreenRP) return 0;
    Scroll_View& r = Paarungen_Regler;
    const int32_t last = spieltage() - 1;
    // A different end value means the number of matchdays changed, as after a change of league, so
    // the control is rebuilt and set to the shown matchday.
    if (!r.work || r.y_max != std::max(last, 1)) {
        // Right of the page arrows, which stand beside the list on this page.
        Scroll_View_Upright(&r, 596, last, nullptr);
        Scroll_View_Check(&r, ScreenRP, -1, Paarungen.spieltag);
        regler_wert = Paarungen.spieltag;
        return 0;
    }
    Scroll_View_Check(&r, ScreenRP, -1, -1);
    // The ball has not moved since the last look. If the matchday changed by other means, such as
    // paging, the ball is moved to follow it.
    if (r.y_value == regler_wert) {
        if (regler_wert != Paarungen.spieltag) {
            Scroll_View_Check(&r, ScreenRP, -1, Paarungen.spieltag);
            regler_wert = Paarungen.spieltag;
        }
        return 0;
    }
    // Remembered before the early return below, so the same ball movement is not handled twice.
    regler_wert = r.y_value;
    const int32_t d = std::clamp<int32_t>(r.y_value, 0, last);
    if (d == Paarungen.spieltag) return 0;
    Paarungen.spieltag = uint8_t(d);
    Paarungen_Sammeln();
    return 1;
}
