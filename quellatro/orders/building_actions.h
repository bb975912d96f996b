// The building window's actions on the management screens (ids 35 to 41): the runner's wage,
// the two switches, shutting down and selling the business, sacking the runner and the gang
// leader taking the building over. Each skips a tile or person that is not there.
#pragma once

#include <cstdint>

/// The plot's 11-bit value after the switch, shutting down or the sale.
uint16_t OpenSwitchValue(uint16_t value, int on);
uint16_t ShutDownValue(uint16_t value);
uint16_t ForSaleValue(uint16_t value);
