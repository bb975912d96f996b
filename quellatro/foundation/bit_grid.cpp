#include "foundation/bit_grid.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "foundation/buffer.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "foundation/spiral_search.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }

int WriteI32(CBuffer* stream, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return stream->Write(bytes, 4);
}

int ReadI32(CBuffer* stream, int32_t* v) {
    uint8_t b[4];
    if (!stream->Read(b, 4)) return 0;
    *v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
    return 1;
}

// One step of the distance search: context is the other outline, the cell (i, j) of this
// outline, and the best distance so far.
int DistanceVisit(int a, int b, void* outline, void* i, void* j, void* best) {
    const int di = Abs(a - *static_cast<int*>(i));
    const int dj = Abs(b - *static_cast<int*>(j));
    int& bestSoFar = *static_cast<int*>(best);
    if (bestSoFar >= 0 && di > bestSoFar && dj > bestSoFar) return 0;
    if (static_cast<const CBitGrid*>(outline)->TestBit(a, b)) {
        const int d = di > dj ? di : dj;
        if (bestSoFar < 0 || d < bestSoFar) bestSoFar = d;
    }
    return 1;
}

// Calls visit(x, y) for every set cell, in cell order; whole clear bytes are skipped, which
// is what makes the scans cheap on the mostly empty grids the planner passes around.
template <typename Visit>
void ForEachSetCell(const uint8_t* bits, int byteCount, int width, int height, Visit visit) {
    if (!bits || width <= 0 || height <= 0) return;
    const int64_t cells = int64_t(width) * height;
    for (int i = 0; i < byteCount; ++i) {
        unsigned b = bits[i];
        while (b) {
            const int k = std::countl_zero(static_cast<uint8_t>(b));
            b &= ~(0x80u >> k);
            const int64_t n = int64_t(i) * 8 + k;
            if (n >= cells) return;
            visit(static_cast<int>(n % width), static_cast<int>(n / width));
        }
    }
}

// The first and one past the last cell t of a grid of size to with t * from / to == s.
void CellsMappingOnto(int s, int from, int to, int* first, int* end) {
    *first = static_cast<int>((int64_t(s) * to + from - 1) / from);
    *end = static_cast<int>((int64_t(s + 1) * to + from - 1) / from);
    if (*end > to) *end = to;
}

}  // namespace

int CBitGrid::ByteCountFor(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<int>(((int64_t(width) * height - 1) >> 3) + 1);
}

CBitGrid::CBitGrid(int width, int height) { Resize(width, height); }

CBitGrid::CBitGrid(const CBitGrid& other) { *this = other; }

CBitGrid::~CBitGrid() {
    std::free(m_Bits);
    m_Bits = nullptr;
    m_Width = m_Height = m_ByteCount = 0;
}

void CBitGrid::Resize(int width, int height) {
    if (width == 0 || height == 0) {
        std::free(m_Bits);
        m_Bits = nullptr;
        m_Width = m_Height = m_ByteCount = 0;
        return;
    }
    if ((width == m_Width && height == m_Height) || width < 0 || height < 0) {
        if (!m_Bits && m_ByteCount) m_Bits = static_cast<uint8_t*>(std::malloc(m_ByteCount));
        if (!m_Bits) {
            m_Width = m_Height = m_ByteCount = 0;
            return;
        }
        ClearAll();
        return;
    }
    std::free(m_Bits);
    m_ByteCount = ByteCountFor(width, height);
    m_Bits = static_cast<uint8_t*>(std::calloc(m_ByteCount, 1));
    if (!m_Bits) {
        m_Width = m_Height = m_ByteCount = 0;
        return;
    }
    m_Width = width;
    m_Height = height;
}

CBitGrid& CBitGrid::operator=(const CBitGrid& other) {
    if (this == &other) return *this;
    if (!(m_Bits && m_Width == other.m_Width && m_Height == other.m_Height &&
          m_ByteCount == other.m_ByteCount)) {
        std::free(m_Bits);
        m_Bits = nullptr;
        m_Width = m_Height = m_ByteCount = 0;
        if (other.m_ByteCount) {
            m_Bits = static_cast<uint8_t*>(std::malloc(other.m_ByteCount));
            if (!m_Bits) return *this;
        }
        m_Width = other.m_Width;
        m_Height = other.m_Height;
        m_ByteCount = other.m_ByteCount;
    }
    if (m_ByteCount && other.m_Bits) std::memcpy(m_Bits, other.m_Bits, m_ByteCount);
    return *this;
}

void CBitGrid::MaskTail() {
    const int64_t cells = int64_t(m_Width) * m_Height;
    const int used = static_cast<int>(cells & 7);
    if (m_ByteCount && used) m_Bits[m_ByteCount - 1] &= static_cast<uint8_t>(0xFF00 >> used);
}

int CBitGrid::TestBit(int x, int y) const {
    if (!Inside(x, y) || !m_Bits) return 0;
    const int n = x + y * m_Width;
    return (m_Bits[n >> 3] & (0x80 >> (n & 7))) != 0;
}

void CBitGrid::SetBit(int x, int y) {
    if (!Inside(x, y) || !m_Bits) return;
    const int n = x + y * m_Width;
    m_Bits[n >> 3] |= static_cast<uint8_t>(0x80 >> (n & 7));
}

void CBitGrid::ClearBit(int x, int y) {
    if (!Inside(x, y) || !m_Bits) return;
    const int n = x + y * m_Width;
    m_Bits[n >> 3] &= static_cast<uint8_t>(~(0x80 >> (n & 7)));
}

void CBitGrid::ToggleBit(int x, int y) {
    if (!Inside(x, y) || !m_Bits) return;
    const int n = x + y * m_Width;
    m_Bits[n >> 3] ^= static_cast<uint8_t>(0x80 >> (n & 7));
}

void CBitGrid::SetRect(int x0, int y0, int x1, int y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= m_Width) x1 = m_Width - 1;
    if (y1 >= m_Height) y1 = m_Height - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) SetBit(x, y);
}

void CBitGrid::ClearRect(int x0, int y0, int x1, int y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= m_Width) x1 = m_Width - 1;
    if (y1 >= m_Height) y1 = m_Height - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ClearBit(x, y);
}

int CBitGrid::TestBlock(int x, int y, int columns, int rows) const {
    if (rows <= 0 || columns <= 0) return 0;
    if (x < 0 || y < 0 || int64_t(x) + columns > m_Width || int64_t(y) + rows > m_Height) return 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (TestBit(x + c, y + r)) return 1;
    return 0;
}

void CBitGrid::ClearAll() {
    if (m_Bits) std::memset(m_Bits, 0, m_ByteCount);
}

void CBitGrid::SetAll() {
    if (!m_Bits) return;
    std::memset(m_Bits, 0xFF, m_ByteCount);
    MaskTail();
}

int CBitGrid::CountSet() const {
    int count = 0;
    for (int i = 0; i < m_ByteCount; ++i) count += std::popcount(m_Bits[i]);
    return count;
}

int CBitGrid::IsEmpty() const {
    for (int i = 0; i < m_ByteCount; ++i)
        if (m_Bits[i]) return 0;
    return 1;
}

int CBitGrid::operator==(const CBitGrid& other) const {
    if (m_Width != other.m_Width || m_Height != other.m_Height || m_ByteCount != other.m_ByteCount)
        return 0;
    return m_ByteCount == 0 || std::memcmp(m_Bits, other.m_Bits, m_ByteCount) == 0;
}

CBitGrid& CBitGrid::operator|=(const CBitGrid& other) {
    // A grid of another size must not be read past its end.
    const int n = m_ByteCount < other.m_ByteCount ? m_ByteCount : other.m_ByteCount;
    for (int i = 0; i < n; ++i) m_Bits[i] |= other.m_Bits[i];
    MaskTail();
    return *this;
}

void CBitGrid::Union(const CBitGrid& other) {
    if (m_Width != other.m_Width || m_Height != other.m_Height) return;
    for (int i = 0; i < m_ByteCount; ++i) m_Bits[i] |= other.m_Bits[i];
}

CBitGrid& CBitGrid::operator&=(const CBitGrid& other) {
    if (m_Width == other.m_Width && m_Height == other.m_Height) {
        for (int i = 0; i < m_ByteCount; ++i) m_Bits[i] &= other.m_Bits[i];
    }
    return *this;
}

void CBitGrid::Subtract(const CBitGrid& other) {
    if (m_Width != other.m_Width || m_Height != other.m_Height) return;
    for (int i = 0; i < m_ByteCount; ++i) m_Bits[i] &= static_cast<uint8_t>(~other.m_Bits[i]);
}

CBitGrid& CBitGrid::operator~() const {
    // Shared by every caller for the whole run, as callers expect.
    static CBitGrid complement;
    complement = *this;
    for (int i = 0; i < complement.m_ByteCount; ++i) complement.m_Bits[i] = static_cast<uint8_t>(~complement.m_Bits[i]);
    complement.MaskTail();
    return complement;
}

int CBitGrid::FindSetCell(int* x, int* y) const {
    for (int i = 0; i < m_ByteCount; ++i) {
        if (!m_Bits[i]) continue;
        const int n = i * 8 + (7 - std::countr_zero(static_cast<unsigned>(m_Bits[i])));
        *x = n % m_Width;
        *y = n / m_Width;
        return 1;
    }
    return 0;
}

int CBitGrid::Centroid(int* x, int* y) const {
    int64_t sumX = 0, sumY = 0, count = 0;
    ForEachSetCell(m_Bits, m_ByteCount, m_Width, m_Height, [&](int cx, int cy) {
        sumX += cx;
        sumY += cy;
        ++count;
    });
    if (!count) return 0;
    *x = static_cast<int>(sumX / count);
    *y = static_cast<int>(sumY / count);
    return 1;
}

void CBitGrid::BoundingBox(int* left, int* top, int* right, int* bottom) const {
    int l = m_Width, t = m_Height, r = -1, b = -1;
    ForEachSetCell(m_Bits, m_ByteCount, m_Width, m_Height, [&](int x, int y) {
        if (x < l) l = x;
        if (x > r) r = x;
        if (y < t) t = y;
        if (y > b) b = y;
    });
    if (r < 0) {
        l = 0, t = 0, r = m_Width - 1, b = m_Height - 1;
    }
    *left = l, *top = t, *right = r, *bottom = b;
}

int CBitGrid::Overlaps(const CBitGrid& other) const {
    if (!m_Width || !m_Height || !other.m_Width || !other.m_Height) return 0;
    if (m_Width == other.m_Width && m_Height == other.m_Height) {
        for (int i = 0; i < m_ByteCount; ++i)
            if (m_Bits[i] & other.m_Bits[i]) return 1;
        return 0;
    }
    const CBitGrid& wide = m_Width > other.m_Width ? *this : other;
    const CBitGrid& narrow = &wide == this ? other : *this;
    int found = 0;
    ForEachSetCell(wide.m_Bits, wide.m_ByteCount, wide.m_Width, wide.m_Height, [&](int x, int y) {
        const int nx = static_cast<int>(int64_t(x) * narrow.m_Width / wide.m_Width);
        const int ny = static_cast<int>(int64_t(y) * narrow.m_Height / wide.m_Height);
        if (narrow.TestBit(nx, ny)) found = 1;
    });
    return found;
}

void CBitGrid::ScaleFrom(const CBitGrid& other) {
    ClearAll();
    if (!m_Width || !m_Height || !other.m_Width || !other.m_Height) return;
    // Along a dimension in which this grid is smaller, source cells map onto it; otherwise
    // this grid's cells map back onto the source. Either way a set source cell s covers the
    // target cells t with t * source / target == s (one cell when shrinking).
    const bool walkSourceX = m_Width < other.m_Width;
    const bool walkSourceY = m_Height < other.m_Height;
    ForEachSetCell(other.m_Bits, other.m_ByteCount, other.m_Width, other.m_Height,
                   [&](int sx, int sy) {
                       int x0, x1, y0, y1;
                       if (walkSourceX) {
                           x0 = static_cast<int>(int64_t(sx) * m_Width / other.m_Width);
                           x1 = x0 + 1;
                       } else {
                           CellsMappingOnto(sx, other.m_Width, m_Width, &x0, &x1);
                       }
                       if (walkSourceY) {
                           y0 = static_cast<int>(int64_t(sy) * m_Height / other.m_Height);
                           y1 = y0 + 1;
                       } else {
                           CellsMappingOnto(sy, other.m_Height, m_Height, &y0, &y1);
                       }
                       for (int ty = y0; ty < y1; ++ty)
                           for (int tx = x0; tx < x1; ++tx) SetBit(tx, ty);
                   });
}

void CBitGrid::Outline() {
    CBitGrid interior(m_Width, m_Height);
    for (int y = 1; y + 1 < m_Height; ++y)
        for (int x = 1; x + 1 < m_Width; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = TestBit(x + dx, y + dy) != 0;
            if (all) interior.SetBit(x, y);
        }
    Subtract(interior);
}

int CBitGrid::Distance(const CBitGrid& other) const {
    if (Overlaps(other)) return 0;
    CBitGrid mine(*this), theirs(other);
    mine.Outline();
    theirs.Outline();
    int best = -1;
    for (int i = 0; i < mine.m_Width; ++i)
        for (int j = 0; j < mine.m_Height; ++j) {
            if (!mine.TestBit(i, j)) continue;
            int ci = i, cj = j;
            SpiralSearch(theirs.m_Width / 2, theirs.m_Height / 2, theirs.m_Width, theirs.m_Height,
                         DistanceVisit, &theirs, &ci, &cj, &best);
        }
    return best;
}

int CBitGrid::RowHasSet(int y, int x0, int x1) const {
    for (int x = x0; x <= x1; ++x)
        if (TestBit(x, y)) return 1;
    return 0;
}

int CBitGrid::ColumnHasSet(int x, int y0, int y1) const {
    for (int y = y0; y <= y1; ++y)
        if (TestBit(x, y)) return 1;
    return 0;
}

void CBitGrid::Thin(int n, int x, int y) {
    if (n <= 0) {
        ClearAll();
        return;
    }
    int remove = CountSet() - n;
    if (remove <= 0) return;
    int left, top, right, bottom;
    BoundingBox(&left, &top, &right, &bottom);
    while (remove > 0 && left <= right && top <= bottom) {
        const int dTop = Abs(top - y), dBottom = Abs(bottom - y);
        const int dLeft = Abs(left - x), dRight = Abs(right - x);
        int edge = 0;  // 0 top, 1 bottom, 2 left, 3 right: the first wins a tie
        int farthest = dTop;
        if (dBottom > farthest) edge = 1, farthest = dBottom;
        if (dLeft > farthest) edge = 2, farthest = dLeft;
        if (dRight > farthest) edge = 3, farthest = dRight;

        bool removed = false;
        if (edge <= 1) {
            const int row = edge == 0 ? top : bottom;
            for (int cx = left; cx <= right && !removed; ++cx)
                if (TestBit(cx, row)) ClearBit(cx, row), removed = true;
        } else {
            const int column = edge == 2 ? left : right;
            for (int cy = top; cy <= bottom && !removed; ++cy)
                if (TestBit(column, cy)) ClearBit(column, cy), removed = true;
        }
        if (removed) --remove;
        // An emptied edge moves inward until it meets a set cell again.
        for (;;) {
            if (left > right || top > bottom) break;
            const bool empty = edge == 0   ? !RowHasSet(top, left, right)
                               : edge == 1 ? !RowHasSet(bottom, left, right)
                               : edge == 2 ? !ColumnHasSet(left, top, bottom)
                                           : !ColumnHasSet(right, top, bottom);
            if (!empty) break;
            if (edge == 0) ++top;
            else if (edge == 1) --bottom;
            else if (edge == 2) ++left;
            else --right;
        }
    }
}

int CBitGrid::RandomSetCell(CMapPos* pos) const {
    *pos = CMapPos();
    const int count = CountSet();
    if (!count) return 0;
    int k = GameRandom() % count;
    for (int x = 0; x < m_Width; ++x)
        for (int y = 0; y < m_Height; ++y) {
            if (!TestBit(x, y)) continue;
            if (k-- == 0) {
                pos->m_X = static_cast<int16_t>(x);
                pos->m_Y = static_cast<int16_t>(y);
                return 1;
            }
        }
    return 0;
}

int CBitGrid::Save(CBuffer* stream) const {
    int result = WriteI32(stream, m_Width);
    result &= WriteI32(stream, m_Height);
    result &= WriteI32(stream, m_ByteCount);
    if (m_Bits && m_ByteCount) result &= stream->Write(m_Bits, static_cast<uint32_t>(m_ByteCount));
    return result;
}

int CBitGrid::Load(CBuffer* stream) {
    int32_t width = 0, height = 0, byteCount = 0;
    int result = ReadI32(stream, &width);
    result &= ReadI32(stream, &height);
    result &= ReadI32(stream, &byteCount);
    if (!result) return 0;
    // The numbers come from a file: they must describe a grid of sensible size.
    const bool empty = byteCount == 0 && (width == 0 || height == 0);
    const bool sized = width > 0 && height > 0 && int64_t(width) * height <= BIT_GRID_MAX_CELLS &&
                       byteCount == ByteCountFor(width, height);
    if (!empty && !sized) return 0;
    uint8_t* bits = nullptr;
    if (byteCount) {
        bits = static_cast<uint8_t*>(std::malloc(byteCount));
        if (!bits) return 0;
        if (!stream->Read(bits, static_cast<uint32_t>(byteCount))) {
            std::free(bits);
            return 0;
        }
    }
    std::free(m_Bits);
    m_Bits = bits;
    m_Width = empty ? 0 : width;
    m_Height = empty ? 0 : height;
    m_ByteCount = byteCount;
    MaskTail();
    return 1;
}
