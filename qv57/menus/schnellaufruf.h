// Quick calls: one page of a turn-screen menu opened from elsewhere in the game, with a reduced
// page of menu buttons ("Weiter" ends the call) and the caller's screen saved and put back.
#pragma once

#include <cstdint>

struct Button;

/// The reduced page: nine records at the menu bar's places.
extern Button Schnell_Seite[9];
/// The kind of the competition a caller of Call_UebrigeSpiele passes (-1 none).
extern int32_t Aufruf_Wettbewerb_Art;

/// The other matches of the day of a competition record (-1 none); shown only when the display
/// settings show the competition at this minute (Spielminute, 0 outside a match).
void Call_UebrigeSpiele(int32_t record, int32_t pause, int32_t backup);
/// The league matches (mode 0), strengths (1) or table (2 and any other) of the season menu.
void Call_Ligaspiele(int32_t pause, int32_t backup, int32_t mode);
/// The calendar page of the dates menu for a friendly (mode 1) or a training camp (3).
void Call_Kalender(int32_t mode, int32_t club_a, int32_t club_b);
/// The player search of the players menu.
void Call_Suchen();
/// The contracts page of the players menu opened on the row of the current manager's squad.
void Call_Aufstellung(int32_t row, int32_t pause, int32_t backup);
/// The options screen restricted to loading; Spiel_Gesichert (1 when a game was loaded).
int32_t Call_Laden(int32_t pause, int32_t backup);
/// The new-game set-up for one manager more; Spiel_Gesichert.
int32_t Call_Manager_Neu(int32_t pause, int32_t backup);
/// The line-up tab of the set-up menu, during a match.
void Call_Setup_Aufstellung(int32_t pause, int32_t backup);

// Of the menus' pages the calls set, defined beside the menus they belong to.
/// The season menu's fixtures options ("Paarungen", "Spiele von...", "Computertip", "Spiel
/// suchen", "Nachholspiele", "Daten A", "Daten B").
extern Button Paarungen_Schalter[7];
/// The season menu's competition list (one record a competition), its kinds (ended by 20),
/// the competition selection and the chosen stage.
extern Button Saison_Wettbewerb_Liste[11];
extern uint8_t Saison_Wettbewerb_Arten[12];
extern uint8_t Saison_Wettbewerb_Auswahl;
extern uint8_t Saison_Wettbewerb_Stufe;
/// The number of competitions of the season menu's list (at most 11), their kinds into the buffer.
int32_t Wettbewerbe_Zaehlen(uint8_t* kinds);
