// Promotion and relegation: clubs change leagues by exchanging team numbers with everything
// that belongs to them; the season turn decides who goes down and who comes up, including the
// forced relegations; the promotion round of the regional leagues is set up during the season.
#pragma once

#include <cstdint>

/// The average season-ticket price per league.
extern const uint16_t Liga_Dauerkartenpreis[9];

/// Exchanges everything that belongs to team a with what belongs to team b (both below 168).
void Vereine_Tauschen(uint16_t a, uint16_t b);
/// In a list of n values every a becomes b and every b becomes a.
void Werte_Tauschen(int32_t n, uint16_t* list, uint16_t a, uint16_t b);
/// The season turn's promotion and relegation of the five home leagues.
void Auf_Abstieg();
/// Adds a league's forced relegations to the relegated list and lowers the places left.
void Sonderabstieg(int32_t league, int32_t* remaining, uint16_t* relegated, int32_t* count, const uint8_t* places);
/// Team number of the club of a league at a place (0 first), from a place array in club order
/// or, without one, from the current table rows; 0 when no club has that place.
uint16_t Club_An_Platz(int32_t league, int32_t place, const uint8_t* places = nullptr);
/// The promotion round of the two regional leagues, set up when they have played their season.
void Aufstiegsrunde_Anlegen();
