// A whole 40 x 32 street map for the movement tests and benchmarks, laid by the block builders
// the way the city builder lays one: a west-east river along block row 16, four north-south
// tram lines (bridging the river) and four west-east ones (crossing them), and every other
// block a street ring around plain ground. The traffic runs add warehouse blocks to it and
// finish its streets as the city builder does (`city::FinishStreets`).
#pragma once

#include "city/city.h"
#include "city/city_tables.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/street_tile.h"

namespace streetmap {

inline constexpr int kTramColumns[4] = {5, 13, 27, 37};
inline constexpr int kTramRows[4] = {4, 11, 22, 28};
inline constexpr int kRiverRow = 16;

/// Lays the map into a city whose cells are not made yet. A block that `fill` builds itself
/// (it returns true) gets no street ring.
inline void Lay(city& c, bool (*fill)(CMapCell& cell, int cx, int cy) = nullptr) {
    c.CreateCells();
    for (int i = 0; i < 4; ++i) {
        c.m_TramLinesX[i].m_Coord = kTramColumns[i];
        c.m_TramLinesY[i].m_Coord = kTramRows[i];
    }
    for (int cx = 0; cx < 40; ++cx) {
        c.m_RiverCourse[cx].m_Word = uint32_t(kRiverRow) << 1;
        c.m_RiverCourse[cx].m_Offset = 0;
        c.GetCell(cx, kRiverRow)->SetType(20);
    }
    c.m_RiverTopRow = uint8_t(kRiverRow * 5);
    c.m_RiverBottomRow = uint8_t(kRiverRow * 5 + 4);
    for (int k = 0; k < 4; ++k) {
        for (int cy = 0; cy < 32; ++cy) {
            CMapCell* cell = c.GetCell(kTramColumns[k], cy);
            if (cell->m_Type == 34 || cell->m_Type == 58 || cell->m_Type == 20) cell->SetType(35);
        }
        for (int cx = 0; cx < 40; ++cx) {
            CMapCell* cell = c.GetCell(cx, kTramRows[k]);
            if (cell->m_Type == 35 || cell->m_Type == 58 || cell->m_Type == 39) cell->SetType(34);
        }
    }
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) {
            CMapCell* cell = c.GetCell(cx, cy);
            if (cell->m_Type != 58) continue;
            if (fill && fill(*cell, cx, cy)) continue;
            cell->BuildStreetRing(15);
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 5; ++y)
                    if (!cell->At(x, y)) {
                        CMapTile* t = new CMapTile;
                        t->m_X = uint8_t(cx * 5 + x);
                        t->m_Y = uint8_t(cy * 5 + y);
                        cell->At(x, y) = t;
                    }
            cell->m_Type = 2;
        }
}

/// Turns every third plain block into a block of nine warehouses on its street ring, each with
/// a door on every side, so that vehicles find buildings to drive to.
inline void AddWarehouses(city& c) {
    CBuildingLayout doors;
    for (uint8_t& d : doors.m_Doors) d = 48;
    c.m_BuildingLayouts = {doors};
    for (int cy = 1; cy < 31; ++cy)
        for (int cx = 1; cx < 39; ++cx) {
            CMapCell* cell = c.GetCell(cx, cy);
            if (cell->m_Type != 2 || (cx + cy) % 3 != 0) continue;
            for (int x = 1; x <= 3; ++x)
                for (int y = 1; y <= 3; ++y) {
                    delete cell->At(x, y);
                    cell->At(x, y) = nullptr;
                }
            cell->m_Type = 58;
            cell->SetType(10);
            for (CMapTile* t : cell->m_pTiles) t->GetGraphics()->m_Location = 0;
        }
}

/// The street piece at a tile, -1 where there is no street.
inline int PieceAt(const city& c, int x, int y) {
    CMapTile* t = c.GetTile(x, y);
    return t && t->GetKind() == kTileStreet ? static_cast<CStreetTile*>(t)->m_Piece : -1;
}

}  // namespace streetmap

