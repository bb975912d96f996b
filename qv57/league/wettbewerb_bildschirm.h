// The competitions screen's state and fillers: one tab per active kind, the bar of stages and
// groups, the title with round and matchday, and the list of pairings with their results or a
// group's matchday with its table. The tables menu supplies the window, buttons and scrolling.
#pragma once

#include <cstdint>

struct RastPort;

/// The record shown, its kind, its position in the kind's chain, the round or matchday shown
/// (0-based), the teams of that round, the first team shown and the second-leg view.
extern int32_t WB_Aktuell;
extern int32_t WB_Art;
extern int32_t WB_Gruppe;
extern int32_t WB_Runde;
extern int32_t WB_Teams;
extern int32_t WB_Seite;
extern uint8_t WB_Rueckspiel;
/// The stage bar: 4 rows of 6 cells, 0 empty, 1 a stage or group, 2 the record shown.
extern uint8_t WB_Leiste[24];
/// The page buttons: the number of pages (0 when one page) and whether rounds can be paged.
extern int32_t WB_Seiten;
extern uint8_t WB_Runden_Blaettern;

/// Opens the screen on the tab pressed: the tab's kinds and short names come out (11 at most),
/// their count is the result.
int32_t Wettbewerb_Bildschirm_Init(int32_t tab, uint8_t kinds[11], char names[11][32]);
/// After a click on the tabs (a kind) or on the stage bar (its cell; -1 none), with the page
/// of the page buttons.
void Wettbewerb_Reiter_Wechseln(int32_t kind, int32_t cell, int32_t page);
int32_t Wettbewerb_Aktuelle_Stufe();
void Wettbewerb_Anzeige_Init();
void Wettbewerb_Auswahl(int32_t position);
/// 1 back, 2 forward, wrapping.
void Wettbewerb_Runde_Blaettern(int32_t direction);
/// Fills the bar and the page buttons; 1 when the competition has more than one stage.
int32_t Wettbewerb_Runden_Leiste();
int32_t Wettbewerb_Paarungen_Bekannt();
int32_t Wettbewerb_Zeilen_Anzahl();
int32_t Wettbewerb_Tabellen_Zeilen();
/// The title line and the round's date line (120 bytes each).
void Wettbewerb_Titel(char* title, char* date);
/// The pairings (or the one line of pairs not known yet) from row y, then a group's table.
void Wettbewerb_Paarungen_Zeigen(RastPort* picture, int32_t y);
