// The quadrant table's start values, the building layouts' door bytes and the door test.
#include "city/city_tables.h"

#include "city/city.h"
#include "foundation/map_pos.h"
#include "map/map_tile.h"
#include "map/street_tile.h"

// Answers where on a street piece a person may stand and which side of a building leads out to a
// street. The start table is unpacked here from four-bit masks, but the street tests read the
// city's own m_QuadrantOpen and so give 0 without g_pCity. FindStreetDoor joins the two halves: a
// side counts when its layout has a door byte and the neighbouring tile passes the street test.
std::array<uint8_t, kStreetPieceCount * 4> DefaultQuadrantOpen() {
    struct Open {
        uint8_t piece;
        uint8_t quadrants;  // bit q: quadrant q open
    };
    static constexpr Open kOpen[] = {
        {0, 0x3},  {1, 0xC},  {2, 0x5},  {3, 0xA},  {4, 0x2},  {5, 0x8},  {6, 0x4},  {7, 0x1},
        {8, 0x3},  {9, 0xC},  {10, 0x5}, {11, 0xA}, {12, 0x2}, {13, 0x8}, {14, 0x4}, {15, 0x1},
        {16, 0xB}, {17, 0xE}, {18, 0xD}, {19, 0x7}, {20, 0xF}, {21, 0x5}, {22, 0xA}, {23, 0x3},
        {24, 0xC}, {25, 0x1}, {26, 0x2}, {27, 0x4}, {28, 0x8}, {29, 0x2}, {30, 0x8}, {31, 0x1},
        {32, 0x4}, {41, 0xF}};
    std::array<uint8_t, kStreetPieceCount * 4> table{};
    // Piece 4 has mask 0x2, so only entry 4 x 4 + 1 = 17 is set. Pieces without a row, such as 33
    // to 40, stay closed.
    for (const Open& o : kOpen)
        for (int q = 0; q < 4; ++q)
            if (o.quadrants & (1 << q)) table[size_t(o.piece * 4 + q)] = 1;
    return table;
}

CBuildingLayout CBuildingLayout::FromLocationDoors(const uint8_t doors[4]) {
    CBuildingLayout layout;
    // The two byte orders differ, so each side is mapped by hand: input {1, 2, 3, 4} is stored as
    // {4, 3, 1, 2}.
    layout.m_Doors[kSideWest] = doors[3];
    layout.m_Doors[kSideSouth] = doors[2];
    layout.m_Doors[kSideNorth] = doors[0];
    layout.m_Doors[kSideEast] = doors[1];
    return layout;
}

namespace {

CStreetTile* AsStreet(CMapTile* tile) {
    return (tile && tile->GetKind() == kTileStreet) ? tile->ToStreet() : nullptr;
}

}  // namespace

int StreetQuadrantOpen(CMapTile* tile, int quadrant) {
    CStreetTile* street = AsStreet(tile);
    // The piece bound keeps the index within the table: piece 93, quadrant 3 gives 375, the last
    // entry.
    if (!street || !g_pCity || quadrant < 0 || quadrant > 3 || street->m_Piece >= kStreetPieceCount) return 0;
    return g_pCity->m_QuadrantOpen[size_t(street->m_Piece * 4 + quadrant)] != 0;
}

int StreetHasOpenQuadrant(CMapTile* tile) {
    for (int q = 0; q < 4; ++q)
        if (StreetQuadrantOpen(tile, q)) return 1;
    return 0;
}

int IsDoorStreet(CMapTile* tile, int classBit) {
    CStreetTile* street = AsStreet(tile);
    return street && (street->m_Class & classBit) && StreetHasOpenQuadrant(street);
}

int DoorByte(CMapTile* tile, int side) {
    if (!tile || !g_pCity || side < 0 || side > 3) return kNoDoor;
    const int index = tile->GetGraphics()->m_Location;
    if (index < 0 || size_t(index) >= g_pCity->m_BuildingLayouts.size()) return kNoDoor;
    const int door = g_pCity->m_BuildingLayouts[size_t(index)].m_Doors[side];
    // The layouts come from a data file: a door beyond the tile's sub-units would put the
    // person leaving it on another tile than the one tested, so it counts as no door.
    return door < MAP_SUB_UNITS ? door : kNoDoor;
}

int FindStreetDoor(CMapTile* tile, int x, int y, int classBit, int start) {
    if (!tile || !g_pCity) return -1;
    for (int k = 0; k < 4; ++k) {
        // The mask wraps the search, so start 3 tries sides 3, 0, 1, 2.
        const int side = (start + k) & 3;
        if (DoorByte(tile, side) == kNoDoor) continue;
        if (IsDoorStreet(g_pCity->GetTile(x + kSideDx[side], y + kSideDy[side]), classBit)) return side;
    }
    return -1;
}

