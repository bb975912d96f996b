// Parks and street finishing: the park in each quarter with its block types by edge, its
// benches along the paths, the church parks, the joins of the tram lines' streets and the
// shaped junction tiles.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "city/city.h"
#include "map/map_cell.h"
#include "map/map_object.h"
#include "map/street_tile.h"
#include "map_build_fixture.h"
#include "movement/junction.h"

namespace {

// Type 26 is the one that borders nothing but park, 25 and 27 to 33 have one or two adjoining open
// sides, and 62 to 67 are for parks one block wide. Both ranges must stay in step with the table
// in TypeForEdges.
bool IsParkTile(int t) { return (t >= 25 && t <= 33) || (t >= 62 && t <= 67); }

// Block type by the sides (1 north, 2 west, 4 south, 8 east) that border no park.
int TypeForEdges(int code) {
    // The index is the sum of the side bits. A block open to north and west has code 1 + 2 = 3 and
    // gets 28; one open to the north alone has code 1 and gets 33. Codes 7, 13, 11 and 14 leave
    // one side joined and give 62 to 65, the ends of a two-block park.
    static const int kTypes[16] = {26, 33, 25, 28, 29, 66, 31, 62, 32, 27, 67, 64, 30, 63, 65, 26};
    return kTypes[code];
}

class ParksTest : public MapBuildTest {
protected:
    void SetUp() override {
        MapBuildTest::SetUp();
        C().CreateCells();
        C().m_RiverTopRow = 160;  // no river
        C().m_RiverBottomRow = 36;
    }
    // Takes tile coordinates, five to a block. The result is -1 when there is no tile or the tile
    // is no street, because a dynamic_cast of a null pointer also gives null.
    int Piece(int x, int y) {
        auto* s = dynamic_cast<CStreetTile*>(C().GetTile(x, y));
        return s ? s->m_Piece : -1;
    }
    struct Rect {
        // The defaults describe an empty box with x0 greater than x1. ParkIn returns it unchanged
        // when a quarter has no park, so callers must test x0 against x1 before using it.
        int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
    };
    /// The bounding box of the park blocks in a quarter.
    Rect ParkIn(int q) {
        Rect r;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                // Column 20 and row 16 still belong to the western and northern quarters. Block
                // (21, 16) is in quarter 1 and block (20, 17) in quarter 2.
                const int qq = (x > 20 ? 1 : 0) + (y > 16 ? 2 : 0);
                if (qq != q || !IsParkTile(Type(x, y))) continue;
                r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y), r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
            }
        return r;
    }
};

TEST_F(ParksTest, OneRectangularParkInEachQuarterTypedByItsEdges) {
    for (uint32_t seed : {3u, 14u, 159u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        C().CreateCells();
        GameRandomSeed(seed);
        EXPECT_EQ(C().PlaceParks(), 1);
        for (int q = 0; q < 4; ++q) {
            const Rect r = ParkIn(q);
            ASSERT_LE(r.x0, r.x1) << "quarter " << q;
            const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
            EXPECT_GE(w, 2);
            EXPECT_LE(w, 4);
            EXPECT_GE(h, 2);
            EXPECT_LE(h, 3);
            // Every block of the bounding box is visited, not just the park blocks, so a gap or a
            // second park in the same quarter would show up as a wrong type inside the box.
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    // A park three wide and two high gives codes 3, 1, 9 in its upper row and 6,
                    // 4, 12 in its lower one, so the expected types are 28, 33, 27 and 31, 29, 30.
                    const int code = (y == r.y0 ? 1 : 0) | (x == r.x0 ? 2 : 0) | (y == r.y1 ? 4 : 0) | (x == r.x1 ? 8 : 0);
                    const CMapCell* cell = C().GetCell(x, y);
                    EXPECT_EQ(cell->m_Type, TypeForEdges(code)) << x << "," << y;
                    EXPECT_GE(cell->m_District, 67);
                    EXPECT_LE(cell->m_District, 74);
                    // Streets only along the outer sides; no corner stubs inside a rectangle.
                    EXPECT_EQ(Piece(x * 5 + 2, y * 5) != 41, (code & 1) != 0);
                    EXPECT_EQ(Piece(x * 5, y * 5 + 2) != 41, (code & 2) != 0);
                    // A block with park to its north and west has its first tile where four blocks
                    // could meet. The two checks above look only at the middles of the sides, so
                    // this corner needs its own.
                    if (!(code & 3)) {
                        EXPECT_EQ(Piece(x * 5, y * 5), 41);
                    }
                }
        }
    }
}

// Benches: kind 3, sprite set 5, on the middle lines between neighbouring park blocks, facing
// across the path, only on street tiles.
TEST_F(ParksTest, BenchesStandOnTheSeamsFacingThePath) {
    GameRandomSeed(27);
    C().PlaceParks();
    int benches = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            CMapTile* t = C().GetTile(x, y);
            if (!t) continue;
            CMapObject* o = nullptr;
            // FirstObject and NextObject hand the current object back through o and return nonzero
            // while there is one. NextObject continues from o, so the loop body must not change
            // it.
            for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
                if (o->m_Kind != 3 || o->m_AnimSet != 5) continue;
                ++benches;
                EXPECT_EQ(t->GetKind(), kTileStreet);
                EXPECT_EQ(o->m_Pos.m_X, x);
                EXPECT_EQ(o->m_Pos.m_Y, y);
                // The quarter split must match the one in ParkIn, or the bench would be measured
                // against another quarter's box.
                const int bx = x / 5, by = y / 5, q = (bx > 20 ? 1 : 0) + (by > 16 ? 2 : 0);
                const Rect r = ParkIn(q);
                const std::pair<int, int> facing{o->m_Anim, o->m_Anim2};
                // The path runs along the middle tile of a block, offset 2 of 5. With r.y0 = 3 the
                // northern path is tile row 17; with r.y1 = 4 the southern one is row (4 + 1) * 5
                // - 3 = 22. Where two paths cross, the position inside the tile, 3 or 92, tells
                // which side the bench belongs to.
                if (y == r.y0 * 5 + 2 && o->m_Pos.m_SubY == 3) {
                    EXPECT_EQ(facing, std::make_pair(1, 3));
                } else if (y == (r.y1 + 1) * 5 - 3 && o->m_Pos.m_SubY == 92) {
                    EXPECT_EQ(facing, std::make_pair(3, 1));
                } else if (x == r.x0 * 5 + 2 && o->m_Pos.m_SubX == 3) {
                    EXPECT_EQ(facing, std::make_pair(2, 0));
                } else if (x == (r.x1 + 1) * 5 - 3 && o->m_Pos.m_SubX == 92) {
                    EXPECT_EQ(facing, std::make_pair(0, 2));
                } else {
                    ADD_FAILURE() << "a bench off the park's paths at " << x << "," << y;
                }
            }
        }
    // Without this the loop would pass on a city that has no benches.
    EXPECT_GT(benches, 0);
}

// Trees: a block inside the park is planted at 50..74 per cent, a block on its edge at 35..49,
// over the ground its type leaves open. Counted over many parks, the shares fall in those bands.
TEST_F(ParksTest, InnerBlocksGrowDenserTreesThanEdgeBlocks) {
    int tiles[2] = {}, trees[2] = {};  // edge blocks, inner blocks
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        C().CreateCells();
        GameRandomSeed(seed);
        C().PlaceParks();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                const int type = Type(x, y);
                // Only the types of parks at least two blocks wide and high are counted, since the
                // ground share further down is known for these alone.
                if (type < 25 || type > 33) continue;
                const bool inner = type == 26;
                for (CMapTile* t : C().GetCell(x, y)->m_pTiles) {
                    CMapObject* o = nullptr;
                    bool tree = false;
                    // A tile counts once however many trees stand on it, because the flag is
                    // combined with |= and added after the loop.
                    for (int more = t->FirstObject(&o); more; more = t->NextObject(&o))
                        tree |= o->m_Kind == 1 && o->m_AnimSet >= 38 && o->m_AnimSet <= 40;
                    trees[inner] += tree;
                }
                // The divisor is the open ground, not the whole block. Type 26 leaves all 25 tiles
                // free, a block with one open side counts 10 and a corner block 4. Dividing by 25
                // throughout would push the edge share far below its band.
                tiles[inner] += type == 26 ? 25 : (type == 25 || type == 29 || type == 32 || type == 33 ? 10 : 4);
            }
    }
    ASSERT_GT(tiles[0], 400);
    ASSERT_GT(tiles[1], 200);
    const double edge = double(trees[0]) / tiles[0], inner = double(trees[1]) / tiles[1];
    EXPECT_GT(edge, 0.35);
    EXPECT_LT(edge, 0.49);
    EXPECT_GT(inner, 0.50);
    EXPECT_LT(inner, 0.74);
}

TEST_F(ParksTest, TheRiverBandAndTakenBlocksKeepParksAway) {
    C().m_RiverTopRow = 75;  // band from block row 15
    C().m_RiverBottomRow = 104;
    // Column 20 and row 16 of the quarter stay free, but any two by two group inside the quarter
    // still includes a taken block, so no park of the smallest size fits.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) C().GetCell(x, y)->m_Type = 2;  // the first quarter is taken
    GameRandomSeed(8);
    C().PlaceParks();
    const Rect none = ParkIn(0);
    EXPECT_GT(none.x0, none.x1) << "no room in the first quarter";
    // Tile rows 75 to 104 are block rows 15 to 20. The northern park must end at row 12 or above,
    // leaving rows 13 and 14 clear, while the southern parks must start at row 22 or below,
    // leaving row 21 clear.
    EXPECT_LT(ParkIn(1).y1 + 1, 75 / 5 - 1);
    EXPECT_GT(ParkIn(2).y0, 104 / 5 + 1);
    EXPECT_GT(ParkIn(3).y0, 104 / 5 + 1);
}

TEST_F(ParksTest, AChurchParkIsTwoBlocksWithoutStreetFlags) {
    std::set<std::pair<int, int>> shapes;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        C().CreateCells();
        GameRandomSeed(seed);
        int x = -1, y = -1;
        // The call writes the chosen block to x and y. It is the western or the upper block of the
        // pair, and for quarter 3 it lies beyond column 20 and row 16.
        C().PlaceChurchPark(x, y, 3);
        ASSERT_GT(x, 20);
        ASSERT_GT(y, 16);
        const bool wide = IsParkTile(Type(x + 1, y));
        // Exactly one of the two neighbours may be park: both would mean more than two blocks,
        // neither a single one.
        EXPECT_NE(wide, IsParkTile(Type(x, y + 1)));
        shapes.insert({wide ? 2 : 1, wide ? 1 : 2});
        const int expected[2] = {wide ? 62 : 64, wide ? 63 : 65};
        EXPECT_EQ(Type(x, y), expected[0]);
        EXPECT_EQ(wide ? Type(x + 1, y) : Type(x, y + 1), expected[1]);
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                auto* s = dynamic_cast<CStreetTile*>(C().GetCell(x, y)->At(i, j));
                ASSERT_NE(s, nullptr);
                if (s->m_Piece == 41) {
                    EXPECT_EQ(s->m_Class, 0);
                }
            }
    }
    EXPECT_EQ(shapes.size(), 2u) << "side by side and one above the other";
}

TEST_F(ParksTest, AChurchParkWithoutRoomBuildsNothing) {
    // Writing m_Type directly marks the blocks as taken without building tiles, which SetType
    // would do. The null check at the end depends on this: a tile found there could only come from
    // PlaceChurchPark.
    for (int y = 17; y < 32; ++y)
        for (int x = 21; x < 40; ++x) C().GetCell(x, y)->m_Type = 2;
    GameRandomSeed(4);
    int x = -1, y = -1;
    C().PlaceChurchPark(x, y, 3);
    // A position is handed back even when nothing was built, so a caller can't take valid
    // coordinates as a sign of success.
    EXPECT_GE(x, 21);
    EXPECT_GE(y, 17);
    EXPECT_EQ(Type(x, y), 2);
    EXPECT_EQ(C().GetCell(x, y)->At(0, 0), nullptr);
}

// The joins of the tram lines: the neighbour's edge lane becomes the line's lane.
class FinishStreetsTest : public ParksTest {
protected:
    void SetUp() override {
        ParksTest::SetUp();
        for (int k = 0; k < 4; ++k) {
            // The lines start at columns 30 to 33 and rows 25 to 28, away from the blocks that the
            // tests build around column 5 and row 10. Each test then moves just the line it needs.
            C().m_TramLinesX[k].m_Coord = 30 + k;
            C().m_TramLinesY[k].m_Coord = 25 + k;
        }
    }
    void Fill() {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                if (Type(x, y) == 58) C().GetCell(x, y)->SetType(58);
    }
    // The cast result is used unchecked, so the tile must already be a street: build the block
    // with SetType or Fill first.
    void SetPiece(int x, int y, int variant) { dynamic_cast<CStreetTile*>(C().GetTile(x, y))->SetGraphicVariant(variant); }
};

TEST_F(FinishStreetsTest, ColumnLinesTakeOverTheNeighboursEdgeLanes) {
    C().m_TramLinesX[0].m_Coord = 5;
    C().GetCell(4, 5)->SetType(19);
    C().GetCell(5, 5)->SetType(35);
    C().GetCell(6, 5)->SetType(19);
    Fill();
    struct Case {
        int neighbour, neighbourAfter, ownAfter;
    };
    // Block (5, 5) covers tile columns 25 to 29, so its western neighbour ends at 24 and the
    // eastern one starts at 30. Each row tries one case: a 4 in column 24 becomes 11 and the
    // line's own tile in column 25 becomes 12. An ownAfter of -1 means that the line's tile keeps
    // its piece.
    const Case west[5] = {{0, 20, 8}, {4, 11, 12}, {7, 10, 15}, {8, 20, 8}, {3, 3, -1}};
    const Case east[5] = {{1, 20, 9}, {5, 11, 13}, {6, 10, 14}, {13, 11, 13}, {2, 2, -1}};
    int ownBefore[2][5];
    for (int ty = 0; ty < 5; ++ty) {
        SetPiece(24, 25 + ty, west[ty].neighbour);
        SetPiece(30, 25 + ty, east[ty].neighbour);
        // The line's own pieces are recorded before FinishStreets runs, because the -1 cases
        // compare against them afterwards.
        ownBefore[0][ty] = Piece(25, 25 + ty);
        ownBefore[1][ty] = Piece(29, 25 + ty);
    }
    C().FinishStreets();
    for (int ty = 0; ty < 5; ++ty) {
        EXPECT_EQ(Piece(24, 25 + ty), west[ty].neighbourAfter) << ty;
        EXPECT_EQ(Piece(25, 25 + ty), west[ty].ownAfter < 0 ? ownBefore[0][ty] : west[ty].ownAfter) << ty;
        EXPECT_EQ(Piece(30, 25 + ty), east[ty].neighbourAfter) << ty;
        EXPECT_EQ(Piece(29, 25 + ty), east[ty].ownAfter < 0 ? ownBefore[1][ty] : east[ty].ownAfter) << ty;
    }
}

TEST_F(FinishStreetsTest, TheJunctionSlotsAreMadeAgain) {
    Fill();
    // Nodes are numbered 41 to a row, one more than the 40 blocks. The second is 32 * 41 + 40 =
    // 1352, the far corner of the 32 block rows, so the end of the numbering is covered too.
    for (int node : {7 * 41 + 9, 1352}) {
        C().m_Junctions[node] = new CJunction;
        C().m_Junctions[node]->m_Type = 200;
    }
    C().FinishStreets();
    for (CJunction* j : C().m_Junctions)
        if (j) {
            // Type 200 serves as a mark: a slot may end up null or hold a new junction, but the
            // marked object must not remain.
            EXPECT_NE(j->m_Type, 200);
        }
}

TEST_F(FinishStreetsTest, RowLinesTakeOverTheEdgesAboveAndBelow) {
    C().m_TramLinesY[0].m_Coord = 10;
    C().GetCell(10, 9)->SetType(20);
    C().GetCell(10, 10)->SetType(34);
    C().GetCell(10, 11)->SetType(20);
    Fill();
    struct Case {
        int neighbour, neighbourAfter, ownAfter;
    };
    // Here the join runs across rows 49 and 50 above the line and 54 and 55 below it. A neighbour
    // that is already 20 stays so, yet the line's own tile still changes, to 10 above and 11
    // below.
    const Case above[5] = {{2, 20, 10}, {20, 20, 10}, {6, 9, 14}, {15, 8, 15}, {0, 0, -1}};
    const Case below[5] = {{3, 20, 11}, {20, 20, 11}, {4, 8, 12}, {13, 9, 13}, {1, 1, -1}};
    int ownBefore[2][5];
    for (int tx = 0; tx < 5; ++tx) {
        SetPiece(50 + tx, 49, above[tx].neighbour);
        SetPiece(50 + tx, 55, below[tx].neighbour);
        ownBefore[0][tx] = Piece(50 + tx, 50);
        ownBefore[1][tx] = Piece(50 + tx, 54);
    }
    C().FinishStreets();
    for (int tx = 0; tx < 5; ++tx) {
        EXPECT_EQ(Piece(50 + tx, 49), above[tx].neighbourAfter) << tx;
        EXPECT_EQ(Piece(50 + tx, 50), above[tx].ownAfter < 0 ? ownBefore[0][tx] : above[tx].ownAfter) << tx;
        EXPECT_EQ(Piece(50 + tx, 55), below[tx].neighbourAfter) << tx;
        EXPECT_EQ(Piece(50 + tx, 54), below[tx].ownAfter < 0 ? ownBefore[1][tx] : below[tx].ownAfter) << tx;
    }
}

TEST_F(FinishStreetsTest, ABridgeJoinsTheRiverPiecesBesideIt) {
    struct Case {
        int west, east;
        int ownNW, ownSW, ownNE, ownSE;  // own corner pieces after
        int westNE, westSE, eastNW, eastSW;  // neighbours' corners after (-1: unchanged)
    };
    // Where a neighbour's corner becomes 20, the bridge's corner is 8 or 9 like its middle rows;
    // otherwise it is one of 12 to 15. For west 23 the upper corner turns to 20 beside an 8, and
    // the lower one to 10 beside a 15.
    const Case cases[] = {
        {20, 20, 12, 15, 13, 14, -1, -1, -1, -1},
        {23, 21, 8, 15, 13, 9, 20, 10, 11, 20},
        {24, 22, 12, 8, 9, 14, 11, 20, 20, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("west " + std::to_string(k.west));
        C().CreateCells();
        C().m_TramLinesX[0].m_Coord = 5;
        C().GetCell(4, 5)->SetType(k.west);
        C().GetCell(6, 5)->SetType(k.east);
        C().GetCell(5, 5)->SetType(37);
        Fill();
        // The order is west upper, west lower, east upper, east lower, the same as the last four
        // fields of Case.
        const int before[4] = {Piece(24, 25), Piece(24, 29), Piece(30, 25), Piece(30, 29)};
        C().FinishStreets();
        for (int ty = 1; ty <= 3; ++ty) {
            EXPECT_EQ(Piece(25, 25 + ty), 8);
            EXPECT_EQ(Piece(29, 25 + ty), 9);
        }
        EXPECT_EQ(Piece(25, 25), k.ownNW);
        EXPECT_EQ(Piece(25, 29), k.ownSW);
        EXPECT_EQ(Piece(29, 25), k.ownNE);
        EXPECT_EQ(Piece(29, 29), k.ownSE);
        EXPECT_EQ(Piece(24, 25), k.westNE < 0 ? before[0] : k.westNE);
        EXPECT_EQ(Piece(24, 29), k.westSE < 0 ? before[1] : k.westSE);
        EXPECT_EQ(Piece(30, 25), k.eastNW < 0 ? before[2] : k.eastNW);
        EXPECT_EQ(Piece(30, 29), k.eastSW < 0 ? before[3] : k.eastSW);
    }
}

// On a whole city: shaped tiles stand at every corner piece and in the groups the lines call
// for, each with the junction of its node.
TEST_F(MapBuildTest, ShapedTilesAndTheirJunctions) {
    ASSERT_EQ(Build(4242), 1);
    city& c = C();
    auto onX = [&](int bx) {
        for (const CTramLine& l : c.m_TramLinesX)
            if (l.m_Coord == bx) return true;
        return false;
    };
    auto onY = [&](int by) {
        for (const CTramLine& l : c.m_TramLinesY)
            if (l.m_Coord == by) return true;
        return false;
    };
    std::set<int> nodes;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            auto* s = dynamic_cast<CStreetTile*>(c.GetTile(x, y));
            if (!s) continue;
            const int p = s->m_Piece;
            const bool corner = (p >= 4 && p <= 7) || (p >= 12 && p <= 15);
            if (corner) {
                EXPECT_TRUE(s->IsShaped()) << "corner piece " << p << " at " << x << "," << y;
            }
            const int bx = x / 5, by = y / 5, tx = x % 5, ty = y % 5;
            if (onX(bx) && onY(by)) {
                EXPECT_TRUE(s->IsShaped()) << "crossing tile " << x << "," << y;
            }
            // Corner pieces are left out here because they must be shaped wherever they stand, as
            // checked above.
            if (onY(by) && !onX(bx) && (tx == 1 || tx == 3) && !corner) {
                EXPECT_FALSE(s->IsShaped()) << x << "," << y;
            }
            if (!onX(bx) && !onY(by) && tx == 2 && ty == 0) {
                EXPECT_FALSE(s->IsShaped()) << x << "," << y;
            }
            if (auto* shaped = dynamic_cast<CStreetTileShaped*>(s)) {
                EXPECT_EQ(shaped->m_X, x);
                EXPECT_EQ(shaped->m_Y, y);
                // Several shaped tiles can share a node, so a set is used to count each node once.
                nodes.insert(shaped->GetNode());
                EXPECT_NE(c.m_Junctions[shaped->GetNode()], nullptr) << "node " << shaped->GetNode();
            }
        }
    int junctions = 0;
    for (CJunction* j : c.m_Junctions) junctions += j != nullptr;
    // Each node in the set has a junction by the check above, so equal counts also rule out a
    // junction that no shaped tile refers to.
    EXPECT_EQ(junctions, static_cast<int>(nodes.size()));
}

}  // namespace
