// Positions on the city map: a tile (200 x 160 on the map) and a point inside it in 96
// sub-units along each axis, the unit of every distance and speed of the movement code.
// CMapPosWide carries 16-bit sub-units for arithmetic that may leave a byte before it is
// normalised.
#pragma once

#include <cstdint>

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

    /// Six bytes: x, y (2 each), sub-x, sub-y (1 each), little-endian.
    int Write(CBuffer* stream) const;
    int Read(CBuffer* stream);
};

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
    /// The sign of the distance from this position to `pos` along x / y.
    int32_t CompareX(const CMapPos& pos) const;
    int32_t CompareY(const CMapPos& pos) const;
};
