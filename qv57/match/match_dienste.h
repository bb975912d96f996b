// Small services of the match code that the presentation screens use: the club's full name,
// a manager's favourite clubs, and the match data of a goal scene staged outside the match.
#pragma once

#include <cstdint>

/// The club's full name; a ':' in the stored name expands to text 1154.
char* Vereinsname_Text(int32_t club, char* text, int32_t size);

/// Per manager (4 the national team's) the favourite clubs, Kein_Verein where none.
constexpr int32_t Favoriten_Anzahl = 12;
extern uint16_t Manager_Favoriten[5][Favoriten_Anzahl];
/// Mode 1: whether the first club is among the manager's favourites.
bool Favorit_Pruefen(uint16_t club, uint16_t other, int32_t mode, int32_t manager);

/// Prepares a goal scene of two clubs outside the match: both first elevens in the scene's
/// slots, the attacking side, scorer and provider, and the other side's keeper.
void Szene_Spieler_Vorbereiten(uint16_t home, uint16_t away, int32_t side, uint16_t scorer, uint16_t provider);
/// Writes the header of a scene record into the scene buffer: 544 and 708, the clubs, scorer,
/// provider, the day, the random seed, the score and the scene's slots. Nothing without a buffer.
void Szene_Eintragen(uint16_t home, uint16_t away, int32_t home_goals, int32_t away_goals);
