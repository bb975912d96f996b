// The human managers' three youth teams: strength levels that follow the money invested, table
// places in three youth classes, moved every first-league matchday and at the season turn.
#pragma once

#include <cstdint>

/// Fields of a `Nachwuchs` block for youth team i (0 the oldest, 2 the youngest).
namespace NW {
constexpr int Niveau = 0;        ///< + i: strength level 10-85
constexpr int Platz = 3;         ///< + i: table place 0-11 in its class
constexpr int Klasse = 6;        ///< + i: class 0-2 (0 the highest)
constexpr int Investition = 16;  ///< + 4i: money invested (DM), signed 32 bits
constexpr int Personal = 28;     ///< + 4i: running staff cost (DM)
constexpr int Verlauf = 40;      ///< + 408i: 102 matchday entries, class x 12 + place, oldest first
constexpr int Verlauf_Laenge = 102;
}  // namespace NW

/// The level of a middle place in youth class 0-2.
extern const uint8_t Klassen_Zielwert[3];

/// The current manager's youth teams after a first-league matchday.
void Nachwuchs_Spieltag();
/// Promotion and relegation of the manager's youth teams at the season turn.
void Nachwuchs_Saison(int32_t manager);
