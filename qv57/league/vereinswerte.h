// Two league-model queries the club's money and contracts ask: the success bonus a contract
// promises for a final table place, and the class of the European competition a club plays in.
#pragma once

#include <cstdint>

/// The first non-zero success bonus the contract (a line-up entry) promises for table place
/// `place` (0 = first) in the club's league; with pay it is also paid. 0 when none.
int32_t Erfolgspraemie(int32_t manager, const uint8_t* entry, int32_t place, int32_t pay);
/// 1 UEFA cup, 2 champions' cup, 3 cup winners' cup, 0 none (this season's participants).
int32_t Internationale_Klasse(uint16_t club);
