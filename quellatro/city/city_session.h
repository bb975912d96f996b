// The world's run as the session start reaches it, in its small form: the loaders succeed when
// their files exist (or as a test sets), the tick guards and advances the game clock, and every
// call is recorded in the session trace. The city model and the persistence code replace it.
#pragma once

#include <cstdint>
#include <functional>

class city;

/// What the small loaders do; a test sets it.
struct CitySessionSeam {
    /// Run by city::Load and LoadWorldFile after the file was found (a test stands in the
    /// file's contents with it).
    std::function<void(city&, const char* fileName)> onLoad;
};
extern CitySessionSeam g_CitySessionSeam;

/// The planning hour and the planning hours of a week unit, set by a new city from its clock.
extern uint32_t g_HourLength;
extern uint32_t g_HoursPerWeekUnit;

/// Loads a scenario's world file into the world (g_pCity); 0 on failure.
int LoadWorldFile(const char* fileName);
