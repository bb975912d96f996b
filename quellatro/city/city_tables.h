// The city's street and layout tables that the position queries read: which quarters of each
// street piece a person may stand on, the door bytes of each building layout, and the city's
// own door test built on them.
#pragma once

#include <array>
#include <cstdint>

class CMapTile;
struct CMapPos;

/// Street pieces the quadrant table has entries for.
inline constexpr int kStreetPieceCount = 94;

/// The quadrant table as the city is constructed with it: entry piece x 4 + quadrant,
/// non-zero where a person may stand.
std::array<uint8_t, kStreetPieceCount * 4> DefaultQuadrantOpen();

/// Sides of a tile, in the order in which a layout's door bytes are kept and tried.
enum DoorSide { kSideWest = 0, kSideSouth = 1, kSideNorth = 2, kSideEast = 3 };
/// Tile step towards each side.
inline constexpr int kSideDx[4] = {-1, 0, 0, 1};
inline constexpr int kSideDy[4] = {0, 1, -1, 0};
/// Door byte of a side without a door.
inline constexpr uint8_t kNoDoor = 0xFF;

/// A building layout: one door byte per side (west, south, north, east); kNoDoor where the
/// side has none, else the sub-coordinate along that side at which the door lies.
struct CBuildingLayout {
    uint8_t m_Doors[4] = {kNoDoor, kNoDoor, kNoDoor, kNoDoor};

    /// The layout of a location type, whose door bytes run towards y - 1, x + 1, y + 1, x - 1.
    static CBuildingLayout FromLocationDoors(const uint8_t doors[4]);
};

/// 1 when the quadrant (0 .. 3) of the street tile's piece is open; 0 for any other tile.
int StreetQuadrantOpen(CMapTile* tile, int quadrant);
/// 1 when the street tile has at least one open quadrant; 0 for any other tile.
int StreetHasOpenQuadrant(CMapTile* tile);
/// 1 when the tile is a street whose class byte has one of the bits of classBit and at least
/// one open quadrant: a street that a door can open onto.
int IsDoorStreet(CMapTile* tile, int classBit);
/// The door byte of one side of a building tile, from the layout its graphics record selects;
/// kNoDoor without a layout or for a side beyond the tile's sub-units.
int DoorByte(CMapTile* tile, int side);
/// The first side, trying start, start + 1, ... (wrapping), whose door opens onto a street of
/// the class bit next to the building tile at (x, y); -1 when there is none.
int FindStreetDoor(CMapTile* tile, int x, int y, int classBit, int start);
