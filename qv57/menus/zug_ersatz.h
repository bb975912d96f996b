// Where a game runs without its screens (the tests' and the data generator's scripted games), a
// caller may answer in place of the start menus, the turn screen and the calendar's pointer.
// The program itself leaves every one of them null.
#pragma once

#include <cstdint>

/// Plays a manager's turn in place of the turn screen.
extern uint16_t (*Manager_Zug_Ersatz)(int32_t manager, int16_t* opponents, int8_t* kinds);
/// Fill the set-up record in place of the start menu and the club choice.
extern int32_t (*Spielstart_Ersatz)(uint8_t* record);
extern int32_t (*Startwahl_Ersatz)(uint8_t* record);
/// The calendar's day under the pointer (-1 none) and its click, while the calendar has no cells.
extern int32_t (*Kalender_Maus_Ersatz)(int32_t* click);
/// Told every status line the calendar prints.
extern void (*Kalender_Zeile_Beobachter)(const char* text);
