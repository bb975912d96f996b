// A manager's standing.
#pragma once

#include <cstdint>

/// The weights of the standing's four measures, in percent.
inline constexpr int32_t Ansehen_Anteile[4] = {25, 50, 15, 10};

/// A manager's standing 0-100 from his financial and sporting measures, balance and credit
/// rating; stored in his record.
int32_t Manager_Ansehen(int32_t manager);
