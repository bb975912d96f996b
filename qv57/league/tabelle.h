// League standings: the shared table rows computed from the stored results, their sort, the
// simulated matchday and the forecast, the match dates of leagues and competitions, the places
// a club can still reach (with their news), and the row ids a table screen keeps.
#pragma once

#include <cstdint>

constexpr int Tab_Zeilen = 20;
/// The table rows, by the club's position in its league or the team's index in its group.
extern uint8_t Tab_Tore[Tab_Zeilen];
extern uint8_t Tab_Gegentore[Tab_Zeilen];
extern int8_t Tab_Punkte[Tab_Zeilen];
extern uint8_t Tab_Siege[Tab_Zeilen];
extern uint8_t Tab_Niederlagen[Tab_Zeilen];
/// Bits 11-15 place (0 first), bits 6-10 previous place, bits 0-5 matches played.
extern uint16_t Tab_Rang[Tab_Zeilen];
/// Three bits per match, the newest lowest: 1-3 home loss/draw/win, 5-7 away, 4 voided.
extern uint32_t Tab_Form[Tab_Zeilen];
/// 1 after a sort in which a row already had a place; 2 while a group table prints.
extern uint8_t Tab_Vorplatz_Gueltig;

/// Set by the live match while the current league matchday is played.
extern uint8_t Spieltag_Laeuft;

extern const uint8_t Liga_Zielplatz[9];
extern const uint8_t Liga_Kalenderbit[5];

/// The table screen's league, view and sort switches (the forecast reads them).
extern uint8_t Tabelle_Liga;
extern uint8_t Tabelle_Ansicht;
extern uint8_t Tabelle_Sortierung;

/// Clears the seven row arrays.
void Tabelle_Leeren();
/// Books one result into two rows (row indices above 19 are ignored); view 1 the home side
/// only, 2 the away side only.
void Tabelle_Ergebnis_Buchen(const uint16_t* rows, const int32_t* goals, int32_t view, int32_t bonus);
/// Mode bits: 1 without points, 2 without goals scored, 4 without goals conceded.
uint32_t Tabelle_Sortierschluessel(int32_t row, int32_t mode);
/// Sorts the rows of a league and writes the places into Tab_Rang.
void Tabelle_Sortieren(int32_t league, int32_t mode);
/// The same for a tournament group record holding its row count; null is program error 401.
void Tabelle_Sortieren(const uint8_t* group, int32_t mode);
/// The standings of a league over matchday indices from <= d < to. View bit 2 applies the
/// managed clubs' point deductions; options carry the sort mode (bits 1-3) and win bonus.
void Tabelle_Berechnen(int32_t league, int32_t from, int32_t to, int32_t view, int32_t options);
/// Simulates one matchday (given 0: from the schedule) or count team numbers of pairs, whose
/// unplayed result bytes (exactly 0xCC) receive the simulated results.
void Ergebnis_Simulieren(int32_t league, int32_t matchday, int32_t given, int32_t view, const uint16_t* pairs,
                         uint8_t* results, int32_t count, int32_t bonus);
/// The table screen's league over the whole season, its rest simulated.
void Tabelle_Prognose_Berechnen();
/// Day of the season (0-365) of the n-th match date of a league, or of a competition record
/// when one is given; 0xFFFF when the calendar has none.
uint16_t Termin_Finden(const uint8_t* record, int32_t league, int32_t n);
/// The places a club can still reach (mode 1), its best case (2), its trend (4, 8, ...) or
/// average (0, 3); one byte per place. 0 means no projection, 9 a club outside the leagues.
int32_t Platz_Moeglichkeiten(uint16_t club, int32_t mode, uint8_t* places);

void Clear_Table_Row_Ids();
int32_t Push_Table_Row_Id(int32_t id);
int32_t Get_Table_Row_Id(int32_t n);
/// A block of count x 2 + 2 bytes holding the list; null when it cannot be had.
void* Save_Table_Row_Ids();
/// Puts a saved list back and frees its block; nothing for null.
void Restore_Table_Row_Ids(void* block);
/// Opens the team information of row n's club (nothing for the empty club 4095); 0 for a row
/// beyond the list.
int32_t Show_Row_Team_Info(int32_t n);
/// Opens the player card of row n of a squad list whose first slot is first; 0 for a row
/// beyond the list.
int32_t Show_Row_Player_Card(int32_t first, int32_t n);
