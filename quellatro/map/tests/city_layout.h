// Lays a whole 40 x 32 city from a generated layout of cell types and district values, the
// way the city builder does: types by cell, then decorations, then one weekly redevelopment.
#pragma once

#include <cstdint>

#include "city/city.h"
#include "map/map_cell.h"

/// The layout: the cell type asked for at (cx, cy) and the district value given to it.
inline int LayoutType(int cx, int cy) {
    static const int kLandmarks[][3] = {{5, 5, 42}, {34, 5, 43}, {5, 26, 44}, {34, 26, 45}, {12, 12, 46}, {27, 12, 47},
                                        {12, 20, 48}, {27, 20, 51}, {20, 4, 52}, {20, 28, 54}, {3, 14, 56}, {36, 14, 57},
                                        {18, 12, 49}, {21, 19, 50}, {14, 27, 55}, {22, 10, 7}, {10, 22, 9}, {30, 22, 4},
                                        {30, 10, 6}, {7, 18, 8}};
    for (const auto& l : kLandmarks)
        if (l[0] == cx && l[1] == cy) return l[2];
    bool v = cx % 8 == 0, h = cy % 8 == 0;
    if (v && h) return 36;
    if (v) return 19;
    if (h) return 20;
    if (cx == 0 || cy == 0 || cx == 39 || cy == 31) return 25 + (cx + cy) % 9;
    switch ((cx * 31 + cy * 17) % 20) {
        case 0: case 1: case 2: case 3: case 4: case 5: return 1;
        case 6: case 7: case 8: case 17: case 18: return 15;
        case 9: return 16;
        case 10: case 11: return 11;
        case 12: return 10;
        case 13: return 26;
        case 14: return 62;
        case 15: return 17;
        default: return 18;
    }
}

inline uint8_t LayoutDistrict(int cx, int cy) {
    int dx = cx - 20, dy = cy - 16;
    int d = 230 - (dx * dx + dy * dy) / 3;
    return static_cast<uint8_t>(d < 0 ? 0 : d);
}

/// Builds every cell of a city whose cells exist and are unbuilt.
inline void LayCity(city& c) {
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) {
            CMapCell* cell = c.GetCell(cx, cy);
            cell->m_District = LayoutDistrict(cx, cy);
            if (cell->m_Type == 58) cell->SetType(LayoutType(cx, cy));
        }
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) {
            CMapCell* cell = c.GetCell(cx, cy);
            cell->ScatterGroundObjects(30);
            cell->DecorateOpenGround();
            cell->PlaceStreetFurniture();
        }
    for (int i = 0; i < 40 * 32; ++i) c.m_ppCells[i]->WeeklyRedevelop();
}
