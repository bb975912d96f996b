// The digest of what the map builder decides (block types, districts and the river's column
// records and band), so that two builds can be compared in one number; and doors for a built
// city's buildings, which take them from the map graphics in the game.
#pragma once

#include <cstdint>

#include "city/city.h"
#include "city/city_tables.h"
#include "map/map_tile.h"
#include "map/map_cell.h"

/// FNV-1a over the block types, the districts and the river's column records and band.
inline uint64_t MapDigest(const city& c) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (int y = 0; y < c.m_BlocksHigh; ++y)
        for (int x = 0; x < c.m_BlocksWide; ++x) {
            const CMapCell* cell = c.GetCell(x, y);
            add(static_cast<uint32_t>(cell->m_Type));
            add(cell->m_District);
        }
    for (const CRiverCourse& r : c.m_RiverCourse) {
        add(r.m_Word);
        add(static_cast<uint8_t>(r.m_Offset));
    }
    add(c.m_RiverTopRow);
    add(c.m_RiverBottomRow);
    add(static_cast<uint32_t>(c.m_RiverRow));
    return h;
}

/// Doors on every side of every building tile.
inline void GiveEveryBuildingDoors(city& c) {
    CBuildingLayout open;
    for (uint8_t& d : open.m_Doors) d = 48;
    c.m_BuildingLayouts.assign(1, open);
    for (int y = 0; y < c.m_TilesHigh; ++y)
        for (int x = 0; x < c.m_TilesWide; ++x)
            if (CMapTile* t = c.GetTile(x, y); t && t->GetKind() >= 1 && t->GetKind() <= 10) t->GetGraphics()->m_Location = 0;
}
