// The squad level of a league club and a manager's standing.
#pragma once

#include <cstdint>

/// The weights of the standing's four measures, in percent.
inline constexpr int32_t Ansehen_Gewichte[4] = {25, 50, 15, 10};

/// Sets skills A and B of a league club's players around a level: variant 0-3 from the
/// league's range (random, low + 3, middle + 1, high - 3), any other value the level itself.
void Kader_Niveau_Setzen(uint16_t club, int32_t variant);
/// A manager's standing 0-100 from his financial and sporting measures, balance and credit
/// rating; stored in his record.
int32_t Manager_Ansehen(int32_t manager);
