// The hall-of-fame file the front end shows and the city enters its gangs into: 11 records of
// 104 bytes, best first, and its rebuild from the default table.
#pragma once

#include <cstdint>

#include "map/entity.h"

inline constexpr const char* kHallOfFameFile = "Data\\Hall Of Fame.dat";
inline constexpr const char* kHallOfFameDefaults = "Data\\DefaultHST.txt";
inline constexpr int kHallOfFameEntries = 11;
inline constexpr int kHallOfFameRecordSize = 104;

/// One record of the file: the score and figures, the three names, the leader's details, his
/// id (0 for a default entry) and the default flag (1 for an entry of the default table).
struct HallOfFameEntry {
    int32_t m_Score = 0;
    int32_t m_Territory = 0;
    int32_t m_Hoods = 0;
    int32_t m_Wealth = 0;
    int32_t m_Fifth = 0;
    char m_FirstName[14] = {};
    char m_SecondName[14] = {};
    char m_NickName[14] = {};
    CPersonDetails m_Details;
    int32_t m_LeaderId = 0;
    uint32_t m_Default = 0;
};

/// Rewrites the hall-of-fame file from the default table (its first entries, at most 11; a
/// count that cannot be read counts as 0), always as 11 completed records; 1 when written.
int ResetHallOfFame();
/// Fills an entry from a 104-byte record; the names end inside their fields and the details'
/// texts stay null.
void ReadHallOfFameEntry(const uint8_t* record, HallOfFameEntry& entry);
/// The figures text of an entry as the top view shows it.
void FormatHallOfFameStats(char* buffer, size_t size, const HallOfFameEntry& entry);
