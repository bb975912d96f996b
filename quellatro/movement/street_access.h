// The few questions the movement code asks of the street map, kept in one place: the street
// tile at a place, its road flag, the tram lines and the river side.
#pragma once

#include "city/city.h"
#include "foundation/map_pos.h"
#include "map/map_tile.h"
#include "map/street_tile.h"

namespace streets {

/// The street tile at a tile position; null off the map or on any other tile.
inline CStreetTile* StreetTileAt(int x, int y) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    return t && t->GetKind() == kTileStreet ? static_cast<CStreetTile*>(t) : nullptr;
}

/// Vehicles may drive on the tile (flag bit 1).
inline bool HasRoad(const CStreetTile* t) { return t && (t->m_Class & 2); }

inline bool IsTramColumnBlock(int column) {
    if (!g_pCity) return false;
    for (const CTramLine& l : g_pCity->m_TramLinesX)
        if (l.m_Coord == column) return true;
    return false;
}

inline bool IsTramRowBlock(int row) {
    if (!g_pCity) return false;
    for (const CTramLine& l : g_pCity->m_TramLinesY)
        if (l.m_Coord == row) return true;
    return false;
}

/// The tile column (row) lies in a tram-line column (row) of blocks.
inline bool IsTramColumn(int x) { return x >= 0 && IsTramColumnBlock(x / 5); }
inline bool IsTramRow(int y) { return y >= 0 && IsTramRowBlock(y / 5); }

/// -1 north of the river band, +1 south of it, 0 inside it or off the map.
inline int RiverSideOf(const CMapPos& p) {
    const int side = p.RiverSide();
    return side == 0xFF ? -1 : side;
}

}  // namespace streets
