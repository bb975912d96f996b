/*
 * Reads a grid of 32-bit cells from a stream into separately allocated rows. Load checks the
 * dimensions against the bytes left, reads the cells into a temporary block, and only then reuses
 * or replaces the rows and decodes into them. CellCount and RowCells must agree on the row
 * lengths, because the first sizes the block and the second steps through it.
 */
#include "map/staggered_grid.h"

#include <new>

#include "foundation/buffer.h"
#include "map/stream_io.h"

int64_t CStaggeredGrid::CellCount(int32_t rows, int32_t length) {
    // Three rows of length 4 hold 3 + 4 + 3 = 10 cells, which is 12 - 2. The 64-bit sum keeps
    // large dimensions from overflowing.
    return static_cast<int64_t>(rows) * length - (static_cast<int64_t>(rows) + 1) / 2;
}

int32_t CStaggeredGrid::RowCells(int32_t r) const {
    if (r < 0 || r >= m_RowCount) return 0;
    return (r & 1) ? m_RowLength : m_RowLength - 1;
}

void CStaggeredGrid::Free() {
    if (m_Rows) {
        // m_RowCount must still describe the old table here.
        for (int32_t r = 0; r < m_RowCount; ++r) delete[] m_Rows[r];
        delete[] m_Rows;
    }
    m_Rows = nullptr;
}

int CStaggeredGrid::Load(CBuffer& stream) {
    int32_t rows = 0, length = 0;
    int ok = mapio::GetI32(stream, rows);
    ok &= mapio::GetI32(stream, length);
    if (!ok) return 0;
    // The file is untrusted: a negative count, an even row of -1 cells or more cells than
    // the stream still holds would overrun the rows.
    if (rows < 0 || length < 0 || (rows > 0 && length < 1)) return 0;
    const int64_t cells = CellCount(rows, length);
    const uint32_t remaining = stream.GetSize() - stream.GetPosition();
    // Dividing the remainder avoids multiplying an unchecked count: 43 bytes left allow 10 cells.
    if (cells < 0 || cells > remaining / 4) return 0;

    uint8_t* block = new (std::nothrow) uint8_t[cells * 4 + 1];
    if (!block) return 0;
    ok = stream.Read(block, static_cast<uint32_t>(cells * 4));
    if (!ok) {
        delete[] block;
        return 0;
    }
    if (m_Rows && (rows != m_RowCount || length != m_RowLength)) Free();
    if (!m_Rows) {
        // The table starts out zeroed so that Free can run after a row allocation fails, deleting
        // null for the rows not reached.
        m_Rows = new (std::nothrow) int32_t*[rows > 0 ? rows : 1]();
        if (!m_Rows) {
            delete[] block;
            return 0;
        }
        m_RowCount = rows;
        m_RowLength = length;
        for (int32_t r = 0; r < rows; ++r) {
            m_Rows[r] = new (std::nothrow) int32_t[RowCells(r) + 1];
            if (!m_Rows[r]) {
                Free();
                m_RowCount = m_RowLength = 0;
                delete[] block;
                return 0;
            }
        }
    }
    const uint8_t* p = block;
    for (int32_t r = 0; r < rows; ++r) {
        // Assembling the bytes by hand gives the same little-endian value on any host.
        for (int32_t c = 0, n = RowCells(r); c < n; ++c, p += 4)
            m_Rows[r][c] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                                (static_cast<uint32_t>(p[2]) << 16) |
                                                (static_cast<uint32_t>(p[3]) << 24));
    }
    delete[] block;
    return ok;
}
