// The lines of the league screens: the name writers every list uses, the form letters, the
// league table's lines with their place colours and title, and the group tables of the
// competitions.
#pragma once

#include <cstdint>

struct RastPort;

/// A club number with this flag starts a new text; without it the name is appended.
constexpr uint16_t Neuer_Text = 0x4000;

/// Appends a league's name (bit 7: the country alone); the regional leagues add their letter.
char* Get_Liga_Name(char* text, int32_t league);
/// The name of club & 0xFFF (4095: text 925), new with Neuer_Text, else appended.
char* Get_Verein_Name(char* text, uint16_t club);
/// The surname of the player in squad slot & 0xFFF (4095: text 926), new or appended.
char* Get_Spieler_Name(char* text, uint16_t slot);
/// While set, foreign leagues are named by their league name before the country.
extern uint8_t Liga_Namen_Zeigen;
/// Eight form letters of a table row, oldest first: n/u/s at home, N/U/S away, '-' none.
char* Form_Text(char* out, int32_t row, int32_t view);

/// The table screen's switches: league, view (bit 2 always set), sort switches and range.
extern uint8_t Tabelle_Von;
extern uint8_t Tabelle_Bis;
/// One colour per place of the league's table.
void Tabelle_Zeilenfarben(int32_t league, uint32_t* colours);
/// The line of table row r for the club into a buffer of 256 bytes (Tab_Vorplatz_Gueltig 2: without previous place).
void Tabelle_Zeile(char* out, int32_t row, uint16_t club, int32_t view, int32_t range_end);
/// Prints the selected league's table from row y, one club 14 pixels apart, and records the
/// clubs by place in the row-id list.
void Tabelle_Zeigen(RastPort* picture, int32_t y);
/// The title of a league screen: first text, the league's name, ", " and the second text (the
/// matchday words when none is given; bit 7 of matchday marks the running one), with the
/// matchday's date on the right.
void Tabelle_Titel(const char* first, int32_t league, int32_t matchday, const char* second);
/// Prints a group's table lines from row y (after Gruppe_Tabelle_Berechnen), 14 pixels apart.
void Gruppe_Tabelle_Zeigen(int32_t record, RastPort* picture, int32_t y);

/// The table screen's range label ("Sp. 01-34": characters 4-5 the first matchday, 7-8 the end).
extern char Tabelle_Bereich_Label[16];
/// Switches 0-6: points, goals scored, goals conceded, all, home, away matches, the foreign
/// leagues; the sort switches, view and league follow from them.
void Tabelle_Optionen_Lesen(const uint8_t* switches, int32_t domestic, int32_t foreign);
char* Tabelle_Bereich_Text(char* label);
/// The range from the first matchday to the league's current one.
void Tabelle_Spieltage_Zuruecksetzen();
/// Asks the first and the last matchday; 0 when cancelled (the old range stays).
int32_t Tabelle_Spieltage_Waehlen();
void Tabelle_Neu_Berechnen();
void Tabelle_Optionen_Anwenden(const uint8_t* switches, int32_t domestic, int32_t foreign);

/// The strength list: its league, skill mask, age sort, the clubs' average ages x 10 (by the
/// club's place in its league) and the clubs in their order.
extern uint8_t Staerke_Liga;
extern uint16_t Staerke_Maske;
extern uint8_t Staerke_Nach_Alter;
extern int32_t Staerke_Werte[20];
extern uint16_t Staerke_Folge[20];
/// Switches 0-8 the mask bits (8 the line-up only), 9 the sort by age, 10 the foreign leagues.
void Staerke_Optionen(const uint8_t* switches, int32_t domestic, int32_t foreign);
void Staerke_Sortieren();
void Staerke_Liste(const uint8_t* switches, int32_t domestic, int32_t foreign);
/// Prints the clubs in their order from row y, 14 pixels apart, and records them as row ids.
void Staerke_Zeigen(RastPort* picture, int32_t y);
int32_t Staerke_Zeilen();
