// Positions on the city map: a tile (200 x 160 on the map) and a point inside it in 96
// sub-units along each axis, the unit of every distance and speed of the movement code.
// CMapPosWide carries 16-bit sub-units for arithmetic that may leave a byte before it is
// normalised.
#pragma once

#include <cstdint>
#include <string>

class CBitGrid;
class CBuffer;
struct CMapPosWide;

/// Sub-units across a tile.
inline constexpr int MAP_SUB_UNITS = 96;

/// Tile plus sub-position; the unset position is (-1, -1, 48, 48).
struct CMapPos {
    int16_t m_X = -1;     ///< tile column, west to east
    int16_t m_Y = -1;     ///< tile row, north to south
    int8_t m_SubX = 48;   ///< 0 west .. 95 east inside the tile
    int8_t m_SubY = 48;   ///< 0 north .. 95 south inside the tile

    CMapPos() = default;
    CMapPos(int16_t x, int16_t y, int8_t subX, int8_t subY) : m_X(x), m_Y(y), m_SubX(subX), m_SubY(subY) {}

    void Assign(const CMapPos& other) { *this = other; }
    /// Copies the tile and the low bytes of the wide sub-units (normalise first).
    void SetFromWide(const CMapPosWide& wide);
    bool operator==(const CMapPos& other) const {
        return m_X == other.m_X && m_Y == other.m_Y && m_SubX == other.m_SubX && m_SubY == other.m_SubY;
    }
    bool operator!=(const CMapPos& other) const { return !(*this == other); }

    /// Carries sub-units outside 0 .. 95 into the tile coordinates.
    void Normalize();
    /// Signed distance in sub-units from this position to the other along x / y.
    int32_t DeltaX(const CMapPos& other) const { return (other.m_X - m_X) * MAP_SUB_UNITS + other.m_SubX - m_SubX; }
    int32_t DeltaY(const CMapPos& other) const { return (other.m_Y - m_Y) * MAP_SUB_UNITS + other.m_SubY - m_SubY; }
    /// 1 when the other lies east (south), -1 west (north), 0 level.
    int32_t CompareX(const CMapPos& other) const;
    int32_t CompareY(const CMapPos& other) const;
    /// Straight-line distance in sub-units.
    double Distance(const CMapPos& other) const;
    /// Byte angle of the direction to the other position (0 north, 64 east).
    uint8_t AngleTo(const CMapPos& other) const;

    // Moves of people who walk toward, flee from or wander (angles.cpp): the step is counted
    // from the north-west corner of the current tile, then the position goes to the nearest
    // street. Each gives 1.
    /// At most n tiles toward the other position.
    int MoveTowards(const CMapPos& other, int n);
    /// n tiles along the line from the other position through this one.
    int MoveAwayFrom(const CMapPos& other, int n);
    /// n tiles in a direction drawn from GameRandom.
    int MoveRandomDirection(int n);

    /// Six bytes: x, y (2 each), sub-x, sub-y (1 each), little-endian.
    int Write(CBuffer* stream) const;
    int Read(CBuffer* stream);

    // Questions to the city about the position (map_queries.cpp): 1 or 0 unless stated, 0
    // wherever no tile exists.
    /// On a street tile, in an open quadrant.
    int IsWalkable() const;
    /// On a tile of kind 1 .. 11.
    int IsOnBuildingTile() const;
    /// On a street piece up to 54 with class bit 0, or (only when strict is 0) class bit 1.
    int IsOnStreet(int strict) const;
    /// On a street with class bit 0, a piece other than 54 and an open quadrant.
    int IsOpenStreetTile() const;
    /// 0xFF north of the river, 1 south of it, 0 on it.
    int RiverSide() const;
    /// Against the river column: 0xFF west of its band, 1 east of it, 0 in it.
    int GetRiverSide() const;
    /// Both positions off the river and on different sides of it.
    int IsAcrossRiver(const CMapPos& other) const;
    /// The block lies in the territory of gang 0 .. 3.
    int IsInGangTerritory(int gang) const;
    /// Tiles to the gang's territory in steps of 5 (a block); 200 without the gang.
    int DistanceToGangTerritory(int gang) const;
    /// The building has a door onto an open street (draws a start side).
    int HasStreetDoor() const;
    /// How many draws HasStreetDoor takes here (0 or 1), without drawing.
    int StreetDoorTestDraws() const;
    /// The same, sides tried from west, as the building's entrance is found.
    int HasEntranceOnStreet() const;
    /// The gang's site at the position has a door onto an open street.
    int HasSiteStreetDoor(int gang) const;
    /// The straight line to the other position stays off buildings (strict: on streets).
    int IsStreetLineClear(const CMapPos& other, int strict) const;
    /// Every tile of the rectangle up to the other position is a street piece up to 54.
    int IsStreetRect(const CMapPos& other) const;
    /// On a business building of type 57 or 91.
    int IsTargetBusiness() const;

    // Places in words and buildings near a place (city/location.cpp).
    /// The phrase that names the place: its streets, river, railroad or park, or the
    /// business of a building tile; out is left as it was when no phrase can be made.
    void DescribeLocation(std::string& out);
    /// A building tile of kind 1 .. 10 with a door onto an open street (class bit 0), sides
    /// tried west, south, north, east; the position is not changed.
    int HasUsableDoor() const;
    /// Moves to tile (x, y), sub-position kept; 1 when the tile there has no usable door.
    int SetAndTestDoorless(int x, int y);
    /// The first of up to 1000 buildings drawn ever wider around start that no gang runs;
    /// unchanged when none turns up.
    void FindBuildingWithoutRunner(const CMapPos& start);
    /// Up to 1000 draws of a building near the last one until one the gang runs or owns;
    /// 1 when found, 0 (the position at the last draw) when not.
    int FindGangBuildingNear(int radius, int gang);

    // Moves (map_queries.cpp): the position changes in place, and only on success.
    /// Onto the pavement in front of a door of the building; 0 with no door.
    int MoveOutsideBuilding();
    /// The same onto a street for vehicles (class bit 1).
    int MoveOutsideBuildingForVehicle();
    /// The same, choosing at a block centre a tile the gang owns or runs.
    int MoveOutsideSiteFor(int gang);
    /// From a building or block centre onto the street outside the door of a site that takes
    /// the gang; 0 (unchanged) when there is none.
    int MoveToSiteEntrance(int gang);
    /// Out of the building and over to the far pavement; 0 only without a door.
    int CrossStreetFromDoor();
    /// Keeps an open quadrant, else takes the first open one; 0 when not on a street.
    int SnapToWalkableQuadrant();
    /// A corner place on the pavement of a corner piece.
    void SnapToStreetCorner();
    /// Re-draws sub-x (crossing set) or sub-y within the open half of the street tile.
    void JitterAcrossStreet(int crossing);
    /// To the nearest open street tile; 0 (unchanged) when the map holds none.
    int FindNearestStreet();
    /// Steps by (dx, dy) tiles to the first open street tile, else the nearest street.
    int MoveAlong(int dx, int dy);
    /// Onto the street in the direction of the target, by the street piece.
    int SnapToStreetTowards(const CMapPos& target);

    // Random picks (map_queries.cpp): each draws from GameRandom and gives a tile with
    // sub-units 48, 48; 0 (unchanged) when the city holds no candidate.
    /// A walkable place on a random open street.
    int PickRandomStreet();
    /// A building one can leave, on the reference's side of the river.
    int PickRandomBuilding(const CMapPos& reference);
    /// The same for the driving code, 10 tiles or more from the reference (may be null).
    int PickRandomBuildingAway(const CMapPos* reference);
    /// Any building of kind 2 .. 11 one can leave.
    int PickRandomBuildingAnywhere();
    /// A tile of the kind one can leave.
    int PickRandomTileOfKind(int kind);
    /// A building with a street door within r tiles, r growing by 5.
    int RandomBuildingNear(int r);
    /// A business building near (x, y) that one can leave.
    int PlaceAtBuildingNear(int x, int y);
    /// The nearest target business not marked in the 200 x 160 grid, then marked.
    int FindNearestTargetBusiness(CBitGrid& grid);
};

/// The position set to tile (x, y); 1 when the tile there has no usable door.
int SetAndTestDoorless(CMapPos& pos, int x, int y);

/// A position with 16-bit sub-units; the unset position is (-1, -1, 48, 48).
struct CMapPosWide {
    int16_t m_X = -1;
    int16_t m_Y = -1;
    int16_t m_SubX = 48;
    int16_t m_SubY = 48;

    CMapPosWide() = default;
    CMapPosWide(int16_t x, int16_t y, int16_t subX, int16_t subY) : m_X(x), m_Y(y), m_SubX(subX), m_SubY(subY) {}

    /// Copies a position, sub-units widened with their sign.
    void SetFromPos(const CMapPos& pos);
    void Normalize();
    /// As CMapPos::IsWalkable, on the wide sub-units.
    int IsWalkable() const;
    /// The sign of the distance from this position to `pos` along x / y.
    int32_t CompareX(const CMapPos& pos) const;
    int32_t CompareY(const CMapPos& pos) const;
};
