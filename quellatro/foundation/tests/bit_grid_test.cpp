#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"

namespace {

std::vector<std::pair<int, int>> SetCells(const CBitGrid& g) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < g.GetHeight(); ++y)
        for (int x = 0; x < g.GetWidth(); ++x)
            if (g.TestBit(x, y)) out.emplace_back(x, y);
    return out;
}

}  // namespace

TEST(CBitGridTest, SizesAndCellLayout) {
    EXPECT_EQ(CBitGrid(5, 5).GetByteCount(), 4);
    EXPECT_EQ(CBitGrid(40, 32).GetByteCount(), 160);
    EXPECT_EQ(CBitGrid(200, 160).GetByteCount(), 4000);
    EXPECT_EQ(CBitGrid(0, 7).GetByteCount(), 0);

    CBitGrid g(40, 32);
    g.SetBit(0, 0);
    EXPECT_EQ(g.GetBits()[0], 0x80);
    g.SetBit(7, 0);
    EXPECT_EQ(g.GetBits()[0], 0x81);
    g.SetBit(0, 1);
    EXPECT_EQ(g.GetBits()[5], 0x80);

    // Cells outside the grid read clear and cannot change.
    for (auto [x, y] : {std::pair{-1, 0}, {40, 0}, {0, -1}, {0, 32}}) {
        g.SetBit(x, y);
        g.ToggleBit(x, y);
        EXPECT_EQ(g.TestBit(x, y), 0);
    }
    EXPECT_EQ(g.CountSet(), 3);
    g.ToggleBit(7, 0);
    g.ClearBit(0, 0);
    EXPECT_EQ(SetCells(g), (std::vector<std::pair<int, int>>{{0, 1}}));

    // Rectangles include both corners and are clipped to the grid.
    g.ClearAll();
    g.SetRect(-3, 30, 2, 40);
    EXPECT_EQ(g.CountSet(), 6);
    g.ClearRect(1, 0, 1, 31);
    EXPECT_EQ(g.CountSet(), 4);
}

TEST(CBitGridTest, ResizeAndCopy) {
    CBitGrid g(8, 2);
    g.SetBit(3, 1);
    g.Resize(8, 2);  // same size: cleared
    EXPECT_EQ(g.IsEmpty(), 1);
    g.SetBit(3, 1);
    g.Resize(-1, 5);  // negative: kept and cleared
    EXPECT_EQ(g.GetWidth(), 8);
    EXPECT_EQ(g.IsEmpty(), 1);
    g.Resize(16, 4);
    EXPECT_EQ(g.GetByteCount(), 8);
    g.SetBit(15, 3);
    CBitGrid copy;
    copy = g;
    EXPECT_EQ(copy == g, 1);
    copy.ClearBit(15, 3);
    EXPECT_EQ(copy == g, 0);
    g.Resize(0, 4);
    EXPECT_EQ(g.GetByteCount(), 0);
    EXPECT_EQ(g.GetBits(), nullptr);
    EXPECT_EQ(g.IsEmpty(), 1);
}

TEST(CBitGridTest, WholeGridQueries) {
    CBitGrid g(40, 32);
    int x = -1, y = -1;
    EXPECT_EQ(g.FindSetCell(&x, &y), 0);
    EXPECT_EQ(g.Centroid(&x, &y), 0);
    int l, t, r, b;
    g.BoundingBox(&l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 39, 31}));

    g.SetBit(2, 0);
    g.SetBit(5, 0);
    g.SetBit(30, 20);
    EXPECT_EQ(g.FindSetCell(&x, &y), 1);  // the last set cell of the first non-empty byte
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);

    CBitGrid two(40, 32);
    two.SetBit(0, 0);
    two.SetBit(3, 1);
    EXPECT_EQ(two.Centroid(&x, &y), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);

    // Cells in the grid's last byte and across rows; a width that is no multiple of 8.
    CBitGrid odd(13, 7);
    odd.SetBit(12, 6);
    odd.SetBit(0, 6);
    odd.SetBit(7, 1);
    EXPECT_EQ(odd.Centroid(&x, &y), 1);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 4);

    CBitGrid single(40, 32);
    single.SetBit(0, 17);
    single.BoundingBox(&l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 17, 0, 17}));

    // TestBlock asks whether any tile of a block is set, only for blocks inside the grid.
    CBitGrid tiles(200, 160);
    tiles.SetBit(12, 7);
    EXPECT_EQ(tiles.TestBlock(10, 5, 5, 5), 1);
    EXPECT_EQ(tiles.TestBlock(5, 5, 5, 5), 0);
    EXPECT_EQ(tiles.TestBlock(196, 5, 5, 5), 0);  // runs off the east edge
    EXPECT_EQ(tiles.TestBlock(10, 5, 5, 0), 0);
}

TEST(CBitGridTest, SetAlgebraAndTheSharedComplement) {
    CBitGrid a(5, 5), b(5, 5), other(40, 32);
    a.SetAll();
    EXPECT_EQ(a.CountSet(), 25);  // the bits past the last cell stay clear
    b.SetRect(0, 0, 1, 1);
    a.Subtract(b);
    EXPECT_EQ(a.CountSet(), 21);
    a &= b;
    EXPECT_EQ(a.IsEmpty(), 1);
    a.Union(b);
    EXPECT_EQ(a == b, 1);
    other.SetAll();
    a.Union(other);  // sizes differ: nothing
    a &= other;
    a.Subtract(other);
    EXPECT_EQ(a == b, 1);
    a |= b;
    EXPECT_EQ(a.CountSet(), 4);

    CBitGrid& first = ~b;
    EXPECT_EQ(first.CountSet(), 21);
    CBitGrid c(5, 5);
    CBitGrid& second = ~c;
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.CountSet(), 25);
}

TEST(CBitGridTest, ScalingAndOverlapBetweenTileAndBlockGrids) {
    CBitGrid tiles(200, 160), blocks(40, 32);
    tiles.SetBit(199, 159);
    blocks.ScaleFrom(tiles);
    EXPECT_EQ(SetCells(blocks), (std::vector<std::pair<int, int>>{{39, 31}}));
    EXPECT_EQ(blocks.Overlaps(tiles), 1);
    EXPECT_EQ(tiles.Overlaps(blocks), 1);

    blocks.ClearAll();
    blocks.SetBit(0, 0);
    tiles.ScaleFrom(blocks);
    EXPECT_EQ(tiles.CountSet(), 25);
    EXPECT_EQ(tiles.TestBit(4, 4), 1);
    EXPECT_EQ(tiles.TestBit(5, 0), 0);
    EXPECT_EQ(tiles.Overlaps(blocks), 1);

    // Shrinking by sizes that do not divide: each set cell lands on cell * size / source size,
    // the grid's last byte included.
    CBitGrid odd(13, 11), small(4, 3);
    for (auto [x, y] : {std::pair{12, 10}, {3, 0}, {4, 5}}) odd.SetBit(x, y);
    small.SetBit(1, 0);  // cleared first
    small.ScaleFrom(odd);
    EXPECT_EQ(SetCells(small), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 2}}));

    CBitGrid far(200, 160);
    far.SetBit(100, 100);
    EXPECT_EQ(far.Overlaps(blocks), 0);
    EXPECT_EQ(far.Overlaps(CBitGrid()), 0);
}

TEST(CBitGridTest, OutlineAndDistance) {
    CBitGrid g(5, 5);
    g.SetAll();
    g.Outline();
    EXPECT_EQ(g.CountSet(), 16);
    EXPECT_EQ(g.TestBit(2, 2), 0);
    EXPECT_EQ(g.TestBit(0, 2), 1);

    CBitGrid a(8, 8), b(8, 8);
    a.SetBit(0, 0);
    b.SetBit(3, 1);
    EXPECT_EQ(a.Distance(b), 3);
    EXPECT_EQ(b.Distance(a), 3);
    b.SetBit(0, 0);
    EXPECT_EQ(a.Distance(b), 0);
    EXPECT_EQ(a.Distance(CBitGrid(8, 8)), -1);

    // Two territories side by side: the gap between their facing edges.
    CBitGrid west(40, 32), east(40, 32);
    west.SetRect(0, 0, 9, 31);
    east.SetRect(15, 10, 39, 20);
    EXPECT_EQ(west.Distance(east), 6);
}

TEST(CBitGridTest, ThinningRemovesFromTheFarthestEdgeInOrder) {
    CBitGrid g(3, 3);
    g.SetAll();
    const std::vector<std::pair<int, int>> order = {{0, 2}, {1, 2}, {2, 2}, {2, 0},
                                                    {2, 1}, {0, 1}, {1, 1}, {1, 0}};
    for (size_t i = 0; i < order.size(); ++i) {
        g.Thin(int(8 - i), 0, 0);
        EXPECT_EQ(g.TestBit(order[i].first, order[i].second), 0) << "step " << i;
        EXPECT_EQ(g.CountSet(), int(8 - i));
    }
    CBitGrid once(3, 3);
    once.SetAll();
    once.Thin(1, 0, 0);
    EXPECT_EQ(SetCells(once), (std::vector<std::pair<int, int>>{{0, 0}}));

    once.Thin(5, 0, 0);  // fewer set than asked: nothing
    EXPECT_EQ(once.CountSet(), 1);
    once.Thin(0, 0, 0);
    EXPECT_EQ(once.IsEmpty(), 1);
}

TEST(CBitGridTest, RandomSetCellWalksColumnByColumn) {
    CBitGrid g(4, 4);
    CMapPos pos(5, 5, 1, 1);
    EXPECT_EQ(g.RandomSetCell(&pos), 0);
    EXPECT_EQ(pos, CMapPos());
    g.SetBit(2, 0);
    g.SetBit(0, 1);
    g.SetBit(1, 0);
    GameRandomSeed(0);  // draws 38: 38 % 3 = 2, the third cell column by column: (2, 0)
    EXPECT_EQ(g.RandomSetCell(&pos), 1);
    EXPECT_EQ(pos, CMapPos(2, 0, 48, 48));
    GameRandomSeed(0);
    GameRandom();  // 7719 % 3 = 0: (0, 1) comes first column by column
    EXPECT_EQ(g.RandomSetCell(&pos), 1);
    EXPECT_EQ(pos, CMapPos(0, 1, 48, 48));
}

TEST(CBitGridTest, StreamFormAndDamagedForms) {
    CBitGrid g(40, 32);
    g.SetBit(1, 0);
    g.SetBit(39, 31);
    CBuffer stream;
    ASSERT_EQ(g.Save(&stream), 1);
    EXPECT_EQ(stream.GetSize(), 12u + 160u);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetData(&data, &size);
    EXPECT_EQ((std::vector<uint8_t>(data, data + 12)),
              (std::vector<uint8_t>{40, 0, 0, 0, 32, 0, 0, 0, 160, 0, 0, 0}));
    EXPECT_EQ(data[12], 0x40);
    EXPECT_EQ(data[12 + 159], 0x01);

    stream.Seek(0);
    CBitGrid back;
    EXPECT_EQ(back.Load(&stream), 1);
    EXPECT_EQ(back == g, 1);

    CBuffer empty;
    ASSERT_EQ(CBitGrid().Save(&empty), 1);
    EXPECT_EQ(empty.GetSize(), 12u);
    empty.Seek(0);
    EXPECT_EQ(back.Load(&empty), 1);
    EXPECT_EQ(back.GetWidth(), 0);

    auto form = [](int32_t w, int32_t h, int32_t n, size_t payload) {
        datakit::ByteWriter bw;
        bw.i32(w);
        bw.i32(h);
        bw.i32(n);
        bw.zeros(payload);
        return bw.data();
    };
    const std::vector<std::vector<uint8_t>> bad = {
        form(40, 32, 159, 159),          // byte count that disagrees with the size
        form(40, 32, 160, 100),          // cells cut short
        form(-40, 32, 160, 160),         // negative size
        form(100000, 100000, 1250000000, 0),  // far beyond any map
        form(40, 32, 0, 0),              // a size without cells
    };
    for (const auto& bytes : bad) {
        CBuffer in;
        in.SetData(bytes.data(), uint32_t(bytes.size()));
        CBitGrid keep(8, 1);
        keep.SetBit(3, 0);
        EXPECT_EQ(keep.Load(&in), 0);
        EXPECT_EQ(keep.GetWidth(), 8);
        EXPECT_EQ(keep.TestBit(3, 0), 1);
    }
}
