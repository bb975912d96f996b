// Small lookups the gangster's order steps share: the tile at a place, the game speed's tick
// step and the working time of an order type.
#pragma once

#include "city/city.h"
#include "city/crime_tables.h"
#include "foundation/map_pos.h"
#include "map/map_tile.h"

namespace gangsteps {

inline bool SameTile(const CMapPos& a, const CMapPos& b) { return a.m_X == b.m_X && a.m_Y == b.m_Y; }

/// The duration of the order type's timed step (its crime-table row).
inline int WorkTime(int type) {
    return g_pCity && type >= 0 && type < kCrimeKindCount ? g_pCity->m_CrimeKinds[type].m_nBaseEffort : 0;
}

inline int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

inline CMapTile* TileAt(const CMapPos& p) { return g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr; }

inline bool IsBuildingKind(int k) { return k >= kTilePlot && k <= kTileCityLimit; }

}  // namespace gangsteps
