// A recorded building name: the six name texts of a tile that left the map, kept for the
// places that still refer to it, with the tile key x x 65536 + y.
#pragma once

#include <cstdint>
#include <string>

struct CBuildingNameRecord {
    std::string m_Texts[6];
    int32_t m_Key = 0;
};
