// The statistics menu's lists: fair play and its award, winners by season, the eternal table
// and the manager's transfers of the season, each with its rows and its scroll view.
#pragma once

#include <cstdint>

struct Scroll_View;

/// The statistics pages' scroll slider (545, 155, 20 x 176) for a list of largest first row most.
void Statistik_Regler_Einrichten(Scroll_View& view, int32_t most, void (*callback)());
/// Lets the view handle the pointer; 1 when its first row moved (stored in first).
int32_t Liste_Pruefen(Scroll_View* view, uint8_t* first);

// Fair play: yellow + yellow-red + 4 x red, fewest first.
constexpr int Fairplay_Seite = 10;
extern uint16_t Fairplay_Reihen[32];
extern int32_t Fairplay_Anzahl;
extern int32_t Fairplay_Erster;
extern Scroll_View Fairplay_Regler;
int32_t Fairplay_Liste_Berechnen(int32_t league);
void Fairplay_Liste_Vorbereiten();
/// Rows on the page (10); the first row shown out.
int32_t Fairplay_Zeilen_Anzahl(int32_t* first);
/// The card points of a club in the table.
uint32_t Fairplay_Punkte(uint16_t club);
/// The award: yellow + 4 x yellow-red + 1,024 x red, fewest first; the first club.
int32_t Fairplay_Sieger(int32_t league, int32_t show);

// Winners: slot s of a class holds the club that won its title in season s.
extern int32_t Sieger_Klasse;
extern int32_t Sieger_Anzahl;
extern int32_t Sieger_Erster;
int32_t Sieger_Art_Setzen(int32_t kind);
/// Recounts: 1 + the last season with a winner; returns the count, at most 9.
int32_t Sieger_Zeilen_Anzahl();
/// The year of season s of the kept class.
int32_t Sieger_Jahr(int32_t season);

// The eternal table: kinds 0-4 with their league and club ranges.
constexpr int Ewige_Plaetze = 50;
extern int32_t Ewige_Art;
extern bool Ewige_Relativ;
extern int32_t Ewige_Anzahl;
extern int32_t Ewige_Erster;
extern uint16_t Ewige_Reihen[Ewige_Plaetze];
void Ewige_Tabelle_Fuellen();
/// A kind other than -1 becomes the table's; relative from the options; 1 when the kind changed.
int32_t Ewige_Tabelle_Rechnen(int32_t kind, bool relative);
int32_t Ewige_Zeilen_Anzahl();
/// First row 0, no previous kind, computed.
void Ewige_Liste_Vorbereiten(int32_t kind, bool relative);
/// A club's points, goals for and against as the table shows them (relative: per season x 10).
void Ewige_Werte(uint16_t club, int32_t* points, int32_t* goals_for, int32_t* goals_against);
