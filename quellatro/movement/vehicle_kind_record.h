// The numbers of one vehicle type, as the city keeps them in its seven kind records.
#pragma once

#include <cstdint>

/// One vehicle type's 11-byte record (held by the city, never owned by a vehicle).
struct CVehicleKindRecord {
    uint8_t m_Headings = 16;      ///< headings of the sprite set; a heading is 0 .. N - 1
    uint8_t m_LoadLimit[2] = {};  ///< limits of the two load counters
    uint8_t m_CrateLimit = 0;
    uint8_t m_TopSpeed = 4;
    uint8_t m_TramwayTopSpeed = 4;  ///< on blocks of cell type 34 .. 37
    uint8_t m_Byte6 = 0;
    uint8_t m_AngleShift = 4;  ///< heading << shift is the direction in 1/256 of a turn
    uint8_t m_Bytes8To10[3] = {};
};

/// Record numbers in the city's table.
enum VehicleKindIndex { KIND_CIVILIAN_CAR, KIND_ROADSTER, KIND_POLICE_CAR, KIND_TRUCK, KIND_TRAM, KIND_TRAIN, KIND_CARRIAGE };

/// The seven records a new city starts with.
void SetDefaultVehicleKinds(CVehicleKindRecord (&kinds)[7]);
