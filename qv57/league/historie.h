// A manager's career by season: the three lines of a season (league place, national cup,
// European cup) and the bar chart of all his seasons.
#pragma once

#include <cstdint>

struct RastPort;

/// The season shown (capped at 47) and the manager whose history it is.
extern int32_t Historie_Saison;
extern int32_t Historie_Manager;
void Historie_Saison_Setzen(int32_t season);
/// The league line of a season; returns its colour (0xE0 without a league, else 0x69).
int32_t Historie_Liga_Text(int32_t season, char* text);
/// The three lines of a season and their colours.
void Historie_Texte(int32_t season, char lines[3][120], int32_t colours[3]);
/// The bar chart of every season up to the one shown.
void Historie_Balken(RastPort* picture);
