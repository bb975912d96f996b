// The hall-of-fame file the front end shows and the city enters its gangs into: 11 records of
// 104 bytes, best first, and its rebuild from the default table.
#pragma once

#include <cstdint>

inline constexpr const char* kHallOfFameFile = "Data\\Hall Of Fame.dat";
inline constexpr const char* kHallOfFameDefaults = "Data\\DefaultHST.txt";
inline constexpr int kHallOfFameEntries = 11;
inline constexpr int kHallOfFameRecordSize = 104;

/// Rewrites the hall-of-fame file from the default table (its first entries, at most 11; a
/// count that cannot be read counts as 0); 1 when the file was written.
int ResetHallOfFame();
