// The match-day menu: nine icon buttons down the left side and the exit at the bottom right,
// opened at half-time after each team talk (modes 0 and 1) or from the live match's button bar
// on one of its pages (mode 30 + page). It opens and closes the settings, fixtures, league
// table, line-up and tactics pages, runs their event steps and applies their clicks; outside
// the talk the human managers whose clubs play switch by their crests.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The menu's nine buttons; button 8 is the exit, captioned on every call.
extern Button Spieltag_Knoepfe[9];
/// The page open (0-8; 1 the dressing room), -1 while the menu is not running.
extern int32_t Spieltag_Seite;
/// Top left of the four human managers' 56 x 56 crests.
extern const int16_t Wappen_Position[4][2];
/// The sub-buttons of the settings, fixtures, table and line-up pages.
extern Button Einstellung_Knoepfe[5];
extern Button Anzeige_Knoepfe[5];
extern Button Optionen_Knoepfe[4];
extern Button Tabelle_Knoepfe[9];
extern Button Spielplan_Knoepfe[7];
extern Button Aufstellung_Knoepfe[6];
/// The sound page's four "Test" buttons (crowd stream, ball, reaction, speech) and seven CD tracks.
extern Button Sound_Test_Knoepfe[4];
extern Button CD_Knoepfe[7];
/// The sub-page of the settings (0 "Anzeige", 1 "Optionen", 2 "Sound") and of those two.
extern int32_t Einstellung_Seite, Anzeige_Seite, Optionen_Seite;
/// The fixtures page's view entry: a matchday (from 1) in "Paarungen", else the first of ten rows.
extern int32_t Spielplan_Eintrag;

int32_t Spieltag_Menue(int32_t mode, const char* text);
bool Spiel_Knopfleiste(const char* text);
void Knoepfe_Loeschen(Button* list, int32_t n);
void Kabine_Freigeben();
void Manager_Wappen_Zeichnen();
void Manager_Wappen_Markieren(int32_t m);
int32_t Manager_Wappen_Waehlen();
void Manager_Wappen_Animieren(int32_t previous, int32_t m);
/// Stops the crest animation and draws the current manager's crest still.
void Manager_Wappen_Stoppen();
/// The menu's buttons with page's highlighted, drawn into the picture.
void Spieltag_Menue_Knoepfe_Zeichnen(RastPort* picture, int32_t page);
void Kopfzeile_Zeichnen(RastPort* picture);
void Seite_Einstellungen_Oeffnen(RastPort* picture, Button* list);
void Seite_Liga_Oeffnen(RastPort* picture, Button* list);
void Seite_Tabelle_Oeffnen(RastPort* picture, Button* list);
void Seite_Aufstellung_Oeffnen(RastPort* picture, Button* list);
void Seite_Taktik_Oeffnen(RastPort* picture, Button* list);
void Seite_Schliessen();

// The pages' click rules.
/// A click on function switch row: toggles it; rows 6-8 are a group of which one is active.
void Funktion_Umschalten(int32_t row);
/// A click on table button b; true when the table has to be computed and drawn anew.
bool Tabelle_Knopf(int32_t b);
/// Builds and shows the league table page from the table buttons.
void Tabelle_Seite_Zeigen();
/// Writes the table's matchday range into the "Nur 01-10" caption.
const char* Tabelle_Spieltage_Beschriften();
/// Switches test sound i on (at its volume setting) or off (stopped and freed).
void Sound_Test_Umschalten(int32_t i);
/// Plays CD track button + 1 with the busy pointer until the next mouse click.
void CD_Anhoeren(int32_t button);
/// A page arrow of the fixtures page (-1 back, 1 on) in the view with the league's last matchday.
void Spielplan_Pfeil(int32_t direction, int32_t view, int32_t last_matchday, int32_t entries);
/// A page arrow of the shown fixture list (-1 back, 1 on): the matchday in "Paarungen", else
/// the list by ten entries.
void Spielplan_Blaettern(int32_t direction);
/// A click on half line % 2 of fixture row line / 2: the team window in the normal view, the
/// club's matches in "Spiele von...", the clubs of the wanted match in "Spiel suchen".
void Spielplan_Klick(int32_t line);
