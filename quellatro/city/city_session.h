// The planning clock's derived globals, set by a new city and by a loaded game from the week's
// and the day's lengths.
#pragma once

#include <cstdint>

/// The planning hour and the planning hours of a week unit.
extern uint32_t g_HourLength;
extern uint32_t g_HoursPerWeekUnit;
