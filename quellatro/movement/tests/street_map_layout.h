// A whole 40 x 32 street map for the movement tests and benchmarks, laid by the block builders
// the way the city builder lays one: a west-east river along block row 16, four north-south
// tram lines (bridging the river) and four west-east ones (crossing them), and every other
// block a street ring around plain ground. The traffic runs add the tram lines' joins, the
// junctions and warehouse blocks to it.
#pragma once

#include <algorithm>
#include <iterator>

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

/// The tram lines take over the edge streets of their neighbours, as the city's street
/// finishing joins them: a tram-line column's edges become its outer lanes (southbound on the
/// west, northbound on the east) and the neighbours' lanes beside them close; likewise along
/// the rows.
inline void JoinTramLines(city& c) {
    auto street = [&c](int bx, int by, int x, int y) -> CStreetTile* {
        CMapCell* cell = bx >= 0 && by >= 0 && bx < 40 && by < 32 ? c.GetCell(bx, by) : nullptr;
        CMapTile* t = cell ? cell->At(x, y) : nullptr;
        return t && t->GetKind() == kTileStreet ? static_cast<CStreetTile*>(t) : nullptr;
    };
    struct Join {
        int neighbour[2], becomes, own;
    };
    // By the neighbour's piece: what the neighbour becomes and what the line's own edge becomes.
    static const Join kWest[] = {{{0, 8}, 20, 8}, {{4, 12}, 11, 12}, {{7, 15}, 10, 15}};
    static const Join kEast[] = {{{1, 9}, 20, 9}, {{5, 13}, 11, 13}, {{6, 14}, 10, 14}};
    static const Join kNorth[] = {{{2, 10}, 20, 10}, {{20, 20}, 20, 10}, {{6, 14}, 9, 14}, {{7, 15}, 8, 15}};
    static const Join kSouth[] = {{{3, 11}, 20, 11}, {{20, 20}, 20, 11}, {{4, 12}, 8, 12}, {{5, 13}, 9, 13}};
    auto join = [](CStreetTile* n, CStreetTile* own, const Join* table, int count) {
        if (!n || !own) return;
        for (int i = 0; i < count; ++i)
            if (n->m_Piece == table[i].neighbour[0] || n->m_Piece == table[i].neighbour[1]) {
                n->SetGraphicVariant(table[i].becomes);
                own->SetGraphicVariant(table[i].own);
                return;
            }
    };
    for (int bx : kTramColumns)
        for (int by = 0; by < 32; ++by) {
            const int type = c.GetCell(bx, by)->m_Type;
            if (type != 35 && type != 36) continue;
            for (int y = 0; y < 5; ++y) {
                join(street(bx - 1, by, 4, y), street(bx, by, 0, y), kWest, 3);
                join(street(bx + 1, by, 0, y), street(bx, by, 4, y), kEast, 3);
            }
        }
    for (int by : kTramRows)
        for (int bx = 0; bx < 40; ++bx) {
            const int type = c.GetCell(bx, by)->m_Type;
            if (type != 34 && type != 36 && type != 41) continue;
            for (int x = 0; x < 5; ++x) {
                join(street(bx, by - 1, x, 4), street(bx, by, x, 0), kNorth, 4);
                join(street(bx, by + 1, x, 0), street(bx, by, x, 4), kSouth, 4);
            }
        }
}

/// The junctions of the street network: the street tiles at block corners become shaped tiles,
/// each group of them around one corner, as the city's street finishing makes them.
inline void AddJunctions(city& c) {
    auto onLineX = [](int bx) { return std::find(std::begin(kTramColumns), std::end(kTramColumns), bx) != std::end(kTramColumns); };
    auto onLineY = [](int by) { return std::find(std::begin(kTramRows), std::end(kTramRows), by) != std::end(kTramRows); };
    auto shape = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= 200 || y >= 160) return;
        CMapCell* cell = c.GetCell(x / 5, y / 5);
        CMapTile*& slot = cell->At(x % 5, y % 5);
        CStreetTile* old = (slot && slot->GetKind() == kTileStreet) ? dynamic_cast<CStreetTile*>(slot) : nullptr;
        if (!old || old->IsShaped()) return;
        auto* s = new CStreetTileShaped;
        s->Assign(*old);
        s->m_X = static_cast<uint8_t>(x);
        s->m_Y = static_cast<uint8_t>(y);
        slot = s;
        delete old;
        s->ChooseShape(x, y);
    };
    const int TW = 200, TH = 160;
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
            CMapTile* t = c.GetTile(x, y);
            CStreetTile* s = (t && t->GetKind() == kTileStreet) ? dynamic_cast<CStreetTile*>(t) : nullptr;
            if (!s || s->IsShaped()) continue;
            const int p = s->m_Piece;
            if (!((p >= 4 && p <= 7) || (p >= 12 && p <= 15))) continue;
            const int bx = x / 5, by = y / 5, tx = x % 5, ty = y % 5;
            const bool v = onLineX(bx), h = onLineY(by);
            if (v && h) {
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 5; ++i) shape(x + i, y + j);
            } else if (h) {
                for (int j = 0; j < 5; ++j) shape(x, by * 5 + j);
                if (x > 0 && x < TW - 1)
                    for (int j = 0; j < 5; ++j) shape(x + 1, by * 5 + j);
            } else if (v) {
                for (int i = 0; i < 5; ++i) shape(bx * 5 + i, y);
                if (y > 0 && y < TH - 1)
                    for (int i = 0; i < 5; ++i) shape(bx * 5 + i, y + 1);
            } else {
                const int x0 = tx == 4 ? x : x - 1, y0 = ty == 4 ? y : y - 1;
                for (int j = y0; j <= y0 + 1; ++j)
                    for (int i = x0; i <= x0 + 1; ++i)
                        if (i >= 0 && i < TW && j >= 0 && j < TH) shape(i, j);
            }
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

