// Map graphics records: staggered grids and pair lists read from generated data, with the
// counts of an untrusted file checked against what it holds.
#include "map/staggered_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "datakit/quellatro/locations.h"
#include "foundation/buffer.h"
#include "map/pair_list.h"
#include "mapview/location_tile.h"

namespace dq = datakit::quellatro;

namespace {

// Turns generated grids, pair lists and a whole locations file into buffers, loads them and
// compares the results with the data they came from. Grid rows alternate between one cell less
// than the row length and the full length, and the cells lie in the file row after row. Damaged
// headers and short data must be refused without touching what a grid already holds. The helpers
// here serialise the wanted data, so a test states only dimensions and values.
void SetGridBytes(CBuffer& b, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
}

std::vector<uint8_t> GridBytes(const dq::StaggeredGridData& g) {
    datakit::ByteWriter w;
    dq::writeStaggeredGrid(w, g);
    return w.data();
}

// Walks the rows in file order with one running index, so a row of the wrong length shifts the
// later comparisons. The closing check catches cells left over.
void ExpectCells(const CStaggeredGrid& grid, const dq::StaggeredGridData& want) {
    ASSERT_EQ(grid.m_RowCount, want.rows);
    ASSERT_EQ(grid.m_RowLength, want.length);
    size_t i = 0;
    for (int32_t r = 0; r < grid.m_RowCount; ++r)
        for (int32_t c = 0; c < grid.RowCells(r); ++c) ASSERT_EQ(grid.m_Rows[r][c], want.cells.at(i++));
    EXPECT_EQ(i, want.cells.size());
}

TEST(StaggeredGridTest, RowsAlternateShortAndLong) {
    // Even rows are the short ones: 3 + 4 + 3 = 10. A single row of length 1 therefore has no
    // cells at all.
    EXPECT_EQ(CStaggeredGrid::CellCount(3, 4), 10);
    EXPECT_EQ(CStaggeredGrid::CellCount(1, 1), 0);
    EXPECT_EQ(CStaggeredGrid::CellCount(0, 0), 0);

    CBuffer b;
    // Cells count up from 100: row 0 holds 100 to 102, row 1 holds 103 to 106 and row 2 holds 107
    // to 109.
    SetGridBytes(b, GridBytes(dq::makeStaggeredGrid(3, 4, 100)));
    CStaggeredGrid g;
    ASSERT_EQ(g.Load(b), 1);
    EXPECT_EQ(b.GetPosition(), b.GetSize());
    EXPECT_EQ(g.RowCells(0), 3);
    EXPECT_EQ(g.RowCells(1), 4);
    EXPECT_EQ(g.RowCells(2), 3);
    EXPECT_EQ(g.m_Rows[0][0], 100);
    EXPECT_EQ(g.m_Rows[1][0], 103);
    EXPECT_EQ(g.m_Rows[2][2], 109);

    SetGridBytes(b, GridBytes(dq::makeStaggeredGrid(1, 1, 7)));
    CStaggeredGrid single;
    ASSERT_EQ(single.Load(b), 1);
    // Just the two 4-byte dimensions; there are no cells to read.
    EXPECT_EQ(b.GetPosition(), 8u);
    EXPECT_EQ(single.RowCells(0), 0);
}

TEST(StaggeredGridTest, EveryPieceOfTheLocationsFileReadsInOrder) {
    const dq::LocationsData data = dq::defaultLocations();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("qfx_locations_" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(dq::writeLocations(dir, data));
    CBuffer b;
    SetGridBytes(b, datakit::readFile(dir / "graphics" / "Map Graphics" / "locations.dat"));
    ASSERT_GT(b.GetSize(), 0u);
    // The bytes are already in the buffer, so the files can go before parsing starts.
    std::filesystem::remove_all(dir);

    b.Seek(static_cast<uint32_t>(dq::locationsPieceCountOffset(data)));
    int16_t pieces = 0;
    ASSERT_EQ(b.Read(&pieces, 2), 1);
    ASSERT_EQ(pieces, static_cast<int16_t>(data.pieces.size()));
    for (const dq::LocationPieceData& piece : data.pieces) {
        // Four grids and one extra byte make up a piece. Nothing realigns the reading between
        // pieces, so one wrong size would spoil what follows.
        CStaggeredGrid grids[4];
        for (int g = 0; g < 4; ++g) {
            ASSERT_EQ(grids[g].Load(b), 1);
            ExpectCells(grids[g], piece.grids[g]);
        }
        uint8_t extra = 0;
        ASSERT_EQ(b.Read(&extra, 1), 1);
        EXPECT_EQ(extra, piece.extra);
    }
    int16_t types = 0;
    // The type count comes straight after the last piece; a right value here shows that the pieces
    // were consumed exactly.
    ASSERT_EQ(b.Read(&types, 2), 1);
    EXPECT_EQ(types, static_cast<int16_t>(data.types.size()));
}

TEST(StaggeredGridTest, CountsThatDoNotFitTheFileAreRefused) {
    struct Case {
        const char* what;
        int32_t rows, length;
        size_t cellsWritten;
    };
    // Rows 3 by length 4 needs 10 cells, and 9 are written. With length 0 the short rows would
    // come out at -1 cells. 0x10000 times 0x10000 is 2^32, more than 32 bits can hold, so the size
    // must not be worked out in 32-bit arithmetic.
    const Case cases[] = {
        {"negative rows", -1, 4, 0},
        {"negative length", 2, -3, 0},
        {"rows of no length", 3, 0, 0},
        {"one cell short", 3, 4, 9},
        {"huge row count", 0x7FFFFFFF, 1, 4},
        {"huge product", 0x10000, 0x10000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dq::StaggeredGridData g;
        g.rows = c.rows;
        g.length = c.length;
        g.cells.assign(c.cellsWritten, 5);
        CBuffer b;
        SetGridBytes(b, GridBytes(g));
        CStaggeredGrid grid;
        EXPECT_EQ(grid.Load(b), 0);
        EXPECT_EQ(grid.m_Rows, nullptr);
        EXPECT_EQ(grid.m_RowCount, 0);
    }
    CBuffer shortHeader;
    // Six bytes, two less than the header needs.
    SetGridBytes(shortHeader, {3, 0, 0, 0, 4, 0});
    CStaggeredGrid grid;
    EXPECT_EQ(grid.Load(shortHeader), 0);
}

TEST(StaggeredGridTest, ReloadReusesRowsOfTheSameSizeAndReplacesOthers) {
    CStaggeredGrid g;
    CBuffer b;
    SetGridBytes(b, GridBytes(dq::makeStaggeredGrid(3, 4, 1)));
    ASSERT_EQ(g.Load(b), 1);
    // Kept to show that a reload of the same size writes into the existing memory.
    int32_t** table = g.m_Rows;
    int32_t* row1 = g.m_Rows[1];

    SetGridBytes(b, GridBytes(dq::makeStaggeredGrid(3, 4, 50)));
    ASSERT_EQ(g.Load(b), 1);
    EXPECT_EQ(g.m_Rows, table);
    EXPECT_EQ(g.m_Rows[1], row1);
    ExpectCells(g, dq::makeStaggeredGrid(3, 4, 50));

    // Larger dimensions must not land in the old, shorter rows.
    SetGridBytes(b, GridBytes(dq::makeStaggeredGrid(5, 7, 900)));
    ASSERT_EQ(g.Load(b), 1);
    ExpectCells(g, dq::makeStaggeredGrid(5, 7, 900));

    // A refused load keeps what was read before.
    SetGridBytes(b, GridBytes({2, 2, {}}));
    // Two rows of length 2 need 1 + 2 = 3 cells, but the record ends after its header.
    EXPECT_EQ(g.Load(b), 0);
    ExpectCells(g, dq::makeStaggeredGrid(5, 7, 900));

    g.Free();
    EXPECT_EQ(g.m_Rows, nullptr);
}

// All the values come first and then all the bytes, not pair by pair. The count is one byte, so a
// list holds at most 255 pairs.
std::vector<uint8_t> PairBytes(const std::vector<int16_t>& values, const std::vector<uint8_t>& bytes) {
    datakit::ByteWriter w;
    w.u8(static_cast<uint8_t>(values.size()));
    for (int16_t v : values) w.i16(v);
    w.bytes(bytes);
    return w.data();
}

TEST(PairListTest, ReadsValuesThenBytesAndResizesOnReload) {
    CPairList list;
    EXPECT_EQ(list.m_Values, nullptr);
    EXPECT_EQ(list.m_Count, 0);
    CBuffer b;
    SetGridBytes(b, PairBytes({-2, 300}, {7, 9}));
    ASSERT_EQ(list.Load(b), 1);
    // One count byte, two 2-byte values and two bytes: 1 + 4 + 2 = 7.
    EXPECT_EQ(b.GetPosition(), 7u);
    ASSERT_EQ(list.m_Count, 2);
    EXPECT_EQ(list.m_Values[0], -2);
    EXPECT_EQ(list.m_Values[1], 300);
    EXPECT_EQ(list.m_Bytes[1], 9);

    SetGridBytes(b, PairBytes({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}));
    ASSERT_EQ(list.Load(b), 1);
    ASSERT_EQ(list.m_Count, 5);
    EXPECT_EQ(list.m_Values[4], 5);
    EXPECT_EQ(list.m_Bytes[4], 50);

    std::vector<uint8_t> cut = PairBytes({1, 2, 3}, {4, 5, 6});
    // Three pairs take 10 bytes; without the last one the load must fail.
    cut.pop_back();
    SetGridBytes(b, cut);
    EXPECT_EQ(list.Load(b), 0);

    list.Free();
    EXPECT_EQ(list.m_Values, nullptr);
    EXPECT_EQ(list.m_Bytes, nullptr);
    EXPECT_EQ(list.m_Count, 0);
}

TEST(LocationTileTest, HeaderWordSplitsIntoKindAndTopCount) {
    CLocationTile t;
    EXPECT_EQ(t.m_pPixels, nullptr);
    EXPECT_EQ(t.m_Kind, 0);
    EXPECT_EQ(t.m_TopCount, 0);
    EXPECT_EQ(t.m_BottomCount, 0);
    // The word is 0x9ABC: the top three bits give kind 4 and the low 13 bits give 0x1ABC.
    t.SetHeader(static_cast<uint16_t>((4u << 13) | 0x1ABC));
    EXPECT_EQ(t.m_Kind, 4);
    EXPECT_EQ(t.m_TopCount, 0x1ABC);
}

}  // namespace
