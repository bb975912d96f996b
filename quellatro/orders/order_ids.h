// The program-wide id counters of the gang orders and of the lieutenants' team orders, reset
// when a city is constructed.
#pragma once

#include <cstdint>

extern uint16_t g_OrderIdCounter;
extern int32_t g_TeamOrderKeyCounter;
