// A city for walks: the movement tests' street map (a west-east river on block row 16 bridged
// by four tram columns, tram rows crossing them, a street ring round every other block), with
// blocks of buildings in a checker of their own that have a door on every side, the economy
// and crime tables from the generated data, a fixed seed and the session's pools.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/tests/buffer_bytes.h"
#include "map/tests/economy_fixture.h"
#include "movement/tests/street_map.h"

namespace walkcity {

/// Blocks of buildings, in a checker of their own off the map's edge: city blocks with a
/// civilian business, and mixed blocks.
inline bool FillBuildings(CMapCell& cell, int cx, int cy) {
    if (cx == 0 || cy == 0 || cx == 39 || cy == 31 || (cx + 2 * cy) % 3 != 0) return false;
    const bool cityBlock = (cx + cy) % 2 == 0;
    cell.m_District = cityBlock ? 50 : 200;
    cell.SetType(cityBlock ? 1 : 15);
    return true;
}

}  // namespace walkcity

class WalkCityTest : public StreetMapTest {
protected:
    void SetUp() override {
        GameRandomSeed(1);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        m_City->m_DayLength = 12000;
        // Every building has a door on each side, half-way along.
        CBuildingLayout doors;
        for (uint8_t& d : doors.m_Doors) d = 48;
        m_City->m_BuildingLayouts.assign(4096, doors);
        streetmap::Lay(*m_City, walkcity::FillBuildings);
    }
    int KindAt(int x, int y) const {
        CMapTile* t = m_City->GetTile(x, y);
        return t ? t->GetKind() : -1;
    }
};

inline CMapPos At(int x, int y, int sx = 48, int sy = 48) {
    return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy));
}
