// The fixture screen's lines: a league's matchday, one club's matches or the postponed ones, with
// results, dates, the first leg, forecasts or the running match's stadium and weather.
#pragma once

#include <cstdint>

#include "platform/kit/scroll_ball.h"

struct RastPort;

constexpr uint16_t Kein_Paarungs_Verein = 0xFFFF;
constexpr int32_t Paarungen_Seite = 10;

/// The fixture screen's state, kept between visits.
struct Paarungen_Zustand {
    uint8_t liga = 0;
    uint8_t spieltag = 0;  ///< matchday index
    uint16_t verein = Kein_Paarungs_Verein, zweiter = Kein_Paarungs_Verein;
    int32_t erste_zeile = 0, anzahl = 0;
    uint8_t spieltag_modus = 1, verein_modus = 0, paar_modus = 0, nachhol_modus = 0, wetter_modus = 0,
            prognose_modus = 0;
    int32_t live_status = -1;  ///< the day's match state that plays the shown matchday, -1 none
    struct Zeile {
        uint16_t heim, gast;
        uint8_t ergebnis, spieltag, spiel;
    } zeilen[Paarungen_Seite] = {};
};
extern Paarungen_Zustand Paarungen;

/// Switches 0 "Paarungen", 1 "Spiele von...", 2 "Computertip", 3 "Spiel suchen", 4 "Nachholspiele",
/// 5 "Daten A", 6 "Daten B" (the running match's stadium and weather). Another league resets the
/// selection.
void Paarungen_Optionen(const uint8_t* switches, int32_t league);
/// Resets the selection (no club, the league's current matchday) and gathers.
void Paarungen_Start(const uint8_t* switches, int32_t league);
void Paarungen_Voreinstellen(const uint8_t* switches, int32_t league);
void Paarungen_Sammeln();
int32_t Paarungen_Zeilen();
/// 1 back, 2 forward: by matchday when stepping through matchdays, else by a page of rows.
void Paarungen_Blaettern(int32_t direction);
/// A click on row line; 1 when the selection changed (the caller gathers again).
int32_t Paarungen_Klick(int32_t line);
/// The two layout lines of gathered row r (buffers of 400 bytes): names and result, then the
/// places and strengths with the date, first leg or weather.
void Paarungen_Zeile_Texte(int32_t r, char* first, char* second);
/// Prints the gathered rows from row y, 27 pixels apart, with the title and the small crests;
/// in weather mode the running match's weather symbol (64 x 26 steps of `symbols`) stands in
/// the crests' place of its row.
void Paarungen_Drucken(RastPort* picture, int32_t y, RastPort* symbols);
/// Frees the list's scroll ball and forgets the running match.
void Paarungen_Liste_Freigeben();

/// The fixture list's scroll ball beside the list: one value per matchday of the league.
extern Scroll_View Paarungen_Regler;
/// In the matchday view polls the scroll ball (set up and drawn on the screen at the first call)
/// and takes its matchday; 1 when the matchday changed and was gathered. A matchday stepped
/// otherwise moves the ball along.
int32_t Paarungen_Rollen_Pruefen();
