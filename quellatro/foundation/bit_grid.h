// CBitGrid: a rectangle of one-bit cells over the city map, for every set of places (a
// gang's territory, the tiles someone knows about, planning areas). Tile grids are 200 x 160,
// block grids 40 x 32; operations between the two sizes scale proportionally. Cell n = x + y *
// width lives in byte n >> 3 under the mask 0x80 >> (n & 7). Cells outside the grid read as
// clear and cannot be changed.
#pragma once

#include <cstdint>

class CBuffer;
struct CMapPos;

/// Most cells a grid read from a stream may have (the map's tile grid has 32,000).
inline constexpr int32_t BIT_GRID_MAX_CELLS = 1 << 24;

class CBitGrid {
public:
    CBitGrid() = default;
    /// A grid of that size, every cell clear; a zero width or height gives an empty grid.
    CBitGrid(int width, int height);
    CBitGrid(const CBitGrid& other);
    ~CBitGrid();

    /// 0 in either argument empties the grid; the same size or a negative argument keeps the
    /// size and clears every cell; another size replaces the cells, all clear.
    void Resize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetByteCount() const { return m_ByteCount; }
    const uint8_t* GetBits() const { return m_Bits; }

    CBitGrid& operator=(const CBitGrid& other);

    int TestBit(int x, int y) const;
    void SetBit(int x, int y);
    void ClearBit(int x, int y);
    void ToggleBit(int x, int y);
    /// Rectangles include both corners.
    void SetRect(int x0, int y0, int x1, int y1);
    void ClearRect(int x0, int y0, int x1, int y1);
    /// 1 when any cell of the columns x rows block at (x, y) is set; 0 when the block does not
    /// lie wholly inside the grid or has no rows or columns.
    int TestBlock(int x, int y, int columns, int rows) const;

    void ClearAll();
    void SetAll();
    int CountSet() const;
    int IsEmpty() const;
    int operator==(const CBitGrid& other) const;
    /// ORs the other grid's bytes in (callers pass a grid of the same size).
    CBitGrid& operator|=(const CBitGrid& other);
    /// ORs the other grid in when width and height are equal.
    void Union(const CBitGrid& other);
    /// ANDs the other grid in when width and height are equal.
    CBitGrid& operator&=(const CBitGrid& other);
    /// Clears the cells set in the other grid when width and height are equal.
    void Subtract(const CBitGrid& other);
    /// The complement, in one grid shared by all callers: the next call overwrites it.
    CBitGrid& operator~() const;

    /// The last set cell of the first byte holding one; 0 when none is set.
    int FindSetCell(int* x, int* y) const;
    /// Mean x and mean y of the set cells, truncated; 0 when none is set.
    int Centroid(int* x, int* y) const;
    /// Smallest rectangle holding every set cell; the whole grid when none is set.
    void BoundingBox(int* left, int* top, int* right, int* bottom) const;
    /// 1 when a set cell of one grid falls on a set cell of the other (scaled by size).
    int Overlaps(const CBitGrid& other) const;
    /// Clears this grid, then sets every cell onto which a set cell of the other maps.
    void ScaleFrom(const CBitGrid& other);
    /// Keeps only the set cells with a clear or missing neighbour among their eight.
    void Outline();
    /// Separation of the two grids' cells in cells (0 when they overlap, -1 when either has
    /// no set cell).
    int Distance(const CBitGrid& other) const;
    /// Removes set cells, from the edge farthest from (x, y), until n remain.
    void Thin(int n, int x, int y);
    /// Picks a set cell at random (GameRandom) into pos; 0 when none is set.
    int RandomSetCell(CMapPos* pos) const;

    /// Width, height and byte count (4 bytes each), then the cells.
    int Save(CBuffer* stream) const;
    /// The stream form back; a form whose sizes do not agree is refused and the grid kept.
    int Load(CBuffer* stream);

private:
    static int ByteCountFor(int width, int height);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // Clears the bits beyond the last cell, so that whole-byte operations count only cells.
    void MaskTail();
    int RowHasSet(int y, int x0, int x1) const;
    int ColumnHasSet(int x, int y0, int y1) const;

    uint8_t* m_Bits = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_ByteCount = 0;
};
