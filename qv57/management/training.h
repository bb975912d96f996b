// The training pages of the set-up menu: "Team" (four training types, nine training kinds) and
// "Spieler" (each player's intensity and special training), their pointer polls, the partial
// redraws after a change and the rules by which a click changes the values.
#pragma once

#include <cstdint>

struct RastPort;
struct Scroll_View;

/// Bits of byte 4 of Manager_Optionen: the four automatic-training switches.
namespace TA {
constexpr uint8_t Typ = 1, Art = 2, Inten = 4, Sonder = 8;
}  // namespace TA

/// The work table: per line-up entry byte 10 the intensity and byte 11 the special training;
/// the four type levels and the nine kind levels (storage order) of the current manager.
extern uint8_t Training_Arbeit[24][12];
extern uint8_t Training_Typen[4];
extern uint8_t Training_Arten[9];
/// The "Spieler" page's first visible row, its number of rows and of visible rows.
extern int32_t Training_Erste_Zeile;
extern int32_t Training_Zeilen;
extern int32_t Training_Sichtbar;
/// The scroll view of the "Spieler" page (its callback is Training_Scroll).
extern Scroll_View Training_Scrollview;

/// The kind names in storage order.
extern const char* const Trainingsart_Namen[9];

void Training_Tabelle_Laden();
/// The sum of (value - 2) over a group, never below 0: above 0 the group shows the heavy look.
int32_t Training_Ueberlast(const uint8_t* values, int32_t count);

void Get_Tabelle_Training_Team(RastPort* target, RastPort* background);
void Get_Tabelle_Training_Spieler(RastPort* target, RastPort* background);

// The pointer polls: each highlights the element under the pointer and returns -1 unless the
// left button is pressed over one.
int32_t Training_Typ_Eingabe(int32_t* type, int32_t* level);
int32_t Training_Art_Eingabe(int32_t* row, int32_t* level);
/// The visible row whose name bar was clicked.
int32_t Training_Name_Eingabe(RastPort* picture);
int32_t Training_Sonder_Eingabe(int32_t* row, int32_t* kind, int32_t* zero);
int32_t Training_Intensitaet_Eingabe(int32_t* row, int32_t* level);

void Training_Typen_Zeichnen();
void Training_Arten_Zeichnen();
void Training_Spielerzeile_Zeichnen(int32_t work_row, int32_t visible_row);
void Training_Scroll();
void Training_Bilder_Freigeben();

// The click rules. Each stores the value in the work table and the game state and clears the
// matching automatic switch; it returns that switch's bit.
uint8_t Training_Typ_Setzen(int32_t type, int32_t level);
/// row: the kind's row in display order (0 "Spiel" .. 8 "Kondition").
uint8_t Training_Art_Setzen(int32_t row, int32_t level);
uint8_t Training_Intensitaet_Setzen(int32_t work_row, int32_t level);
/// A second click on the chosen special training clears it.
uint8_t Training_Sonder_Setzen(int32_t work_row, int32_t kind);
