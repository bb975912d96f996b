// The staggered grid of a location piece: rows of 32-bit cells where the even rows hold one
// cell fewer than the odd ones, like the staggered rows of the isometric map.
#pragma once

#include <cstdint>

class CBuffer;

class CStaggeredGrid {
public:
    CStaggeredGrid() = default;
    ~CStaggeredGrid() { Free(); }
    CStaggeredGrid(const CStaggeredGrid&) = delete;
    CStaggeredGrid& operator=(const CStaggeredGrid&) = delete;

    /// Frees every row and the row table.
    void Free();
    /// Reads the row count, the row length and the cells. Dimensions that do not fit the rest
    /// of the stream are refused (0, grid unchanged); a second load of the same dimensions
    /// reuses the rows, other dimensions get new ones.
    int Load(CBuffer& stream);

    /// Cells of a grid of these dimensions: rows x length - (rows + 1) / 2.
    static int64_t CellCount(int32_t rows, int32_t length);
    /// Cells of row r (0 for a row outside the grid).
    int32_t RowCells(int32_t r) const;

    int32_t m_RowCount = 0;
    int32_t m_RowLength = 0;
    int32_t** m_Rows = nullptr;
};
