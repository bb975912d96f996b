// The order dialog's candidate pickers: the default filters of its candidate lists and the
// openers of the target picker and the business type list (members of the game screen).
#pragma once

#include <cstdint>

/// The rival-gang bits of the default filters: bits 2..5 for the gang codes 0..3, the
/// player's own code left out.
uint8_t RivalGangBits(int playerCode);
