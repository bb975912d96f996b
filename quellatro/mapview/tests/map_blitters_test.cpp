// The map blitters: half tiles with their cell states and owners, the clearing of cells, sprite
// images with their hit rectangles, the placement of a location piece and the building blitter
// with its storeys, cut pieces, overlays and damage pictures.
#include <gtest/gtest.h>

#include "map/map_cell.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "mapview/tests/blit_fixture.h"

namespace {

using blit::Colour;

class Blitters : public blit::BlitCity {
protected:
    std::vector<uint8_t> Half(uint8_t c, int opaque = 512) {
        std::vector<uint8_t> px(512, 0);
        std::fill(px.begin(), px.begin() + opaque, c);
        return px;
    }
};

TEST_F(Blitters, AnOpaqueHalfTileCompletesAnUntouchedCellAndASecondOneWritesNothing) {
    const auto a = Half(7), b = Half(9);
    int owner = 0, other = 0;
    m_City->BlitOpaqueHalfTile(64, 32, a.data(), &owner);
    EXPECT_EQ(State(3, 3), 0);
    EXPECT_EQ(Owner(3, 3), &owner);
    EXPECT_EQ(Pixel(64, 32), 7);
    EXPECT_EQ(Pixel(95, 47), 7);
    EXPECT_EQ(Pixel(96, 47), blit::kStale) << "the next cell is not written";
    m_City->BlitOpaqueHalfTile(64, 32, b.data(), &other);
    EXPECT_EQ(Pixel(70, 40), 7);
    EXPECT_EQ(Owner(3, 3), &owner);
}

TEST_F(Blitters, APartialHalfTileCountsTheEmptyPixelsAndLaterPicturesOnlyFillThem) {
    const auto a = Half(7, 200), b = Half(9);
    int owner = 0, other = 0;
    m_City->BlitPartialHalfTile(0, 0, a.data(), 200, &owner);
    EXPECT_EQ(State(1, 1), 312);
    EXPECT_EQ(Owner(1, 1), &owner);
    EXPECT_EQ(Pixel(0, 0), 7);
    EXPECT_EQ(Pixel(31, 15), 0) << "the plain copy clears the stale pixels";
    m_City->BlitPartialHalfTile(0, 0, b.data(), 512, &other);
    EXPECT_EQ(State(1, 1), 312) << "a later partial picture leaves the count";
    EXPECT_EQ(Pixel(0, 0), 7);
    EXPECT_EQ(Pixel(31, 15), 9);
    EXPECT_EQ(Owner(1, 1), &owner);
    // A transparent half takes no owner.
    m_City->BlitPartialHalfTile(32, 0, Half(0, 0).data(), 0, &owner);
    EXPECT_EQ(State(2, 1), 512);
    EXPECT_EQ(Owner(2, 1), nullptr);
    // Over a partial cell an opaque half fills the holes and completes it.
    m_City->BlitOpaqueHalfTile(0, 0, Half(3).data(), &other);
    EXPECT_EQ(State(1, 1), 0);
    EXPECT_EQ(Pixel(0, 0), 7);
}

TEST_F(Blitters, APartialTileRecordsTheCellPhaseAndDrawsBothHalves) {
    std::vector<uint8_t> px(1024, 5);
    std::fill(px.begin() + 512, px.end(), 6);
    int owner = 0;
    m_City->BlitPartialTile(-20, -9, px.data(), 512, 512, &owner);
    EXPECT_EQ(m_City->m_Render.m_CellPhaseX, 12);
    EXPECT_EQ(m_City->m_Render.m_CellPhaseY, 7);
    EXPECT_EQ(Pixel(0, 0), 5);
    EXPECT_EQ(Pixel(11, 6), 5);
    EXPECT_EQ(Pixel(11, 7), 6);
    EXPECT_EQ(Pixel(12, 0), blit::kStale);
    EXPECT_EQ(State(0, 0), 0);
    EXPECT_EQ(State(0, 1), 0);
}

TEST_F(Blitters, UndrawnCellsAreClearedWithinTheRectangle) {
    Clip(100, 40);
    m_City->BlitOpaqueHalfTile(0, 0, Half(7).data(), nullptr);
    m_City->ClearUndrawnCells(100, 40);
    EXPECT_EQ(Pixel(0, 0), 7);
    EXPECT_EQ(Pixel(99, 39), 0);
    EXPECT_EQ(Pixel(40, 20), 0);
    EXPECT_EQ(Pixel(100, 0), blit::kStale) << "right of the rectangle";
    EXPECT_EQ(Pixel(0, 40), blit::kStale) << "below the rectangle";
    EXPECT_EQ(State(4, 3), 0);
    // ClearCell zero-fills the part of a cell inside the rectangle.
    std::fill(m_City->CompositionBuffer(), m_City->CompositionBuffer() + 640 * 480, blit::kStale);
    m_City->ClearCell(90, 30);
    EXPECT_EQ(Pixel(90, 30), 0);
    EXPECT_EQ(Pixel(99, 39), 0);
    EXPECT_EQ(Pixel(100, 39), blit::kStale);
    EXPECT_EQ(Pixel(90, 40), blit::kStale);
}

TEST_F(Blitters, APersonHalfOutsideTheRectangleLeavesAHitRectangleForItsVisiblePart) {
    Clip(200, 100);
    m_City->m_Render.m_ClipOffsetX = 40;
    m_City->m_Render.m_ClipOffsetY = 10;
    CSpriteImage im;
    im.m_Width = 20, im.m_Height = 30;
    im.m_pPixels = std::make_unique<uint8_t[]>(600);
    std::fill(im.m_pPixels.get(), im.m_pPixels.get() + 600, uint8_t(4));
    CGangster person;
    m_City->BlitImage(&person, 190, 20, &im, 0, 0);  // top-left (190, -10)
    ASSERT_EQ(m_City->m_Render.m_HitRects.size(), 1u);
    const CHitRect& h = m_City->m_Render.m_HitRects[0];
    EXPECT_EQ(h.Left(), 230);
    EXPECT_EQ(h.Top(), 10);
    EXPECT_EQ(h.Width(), 10);
    EXPECT_EQ(h.Height(), 20);
    EXPECT_EQ(h.m_pObject, &person);
    EXPECT_EQ(State(6, 1), kCellClaimed);
    EXPECT_EQ(Owner(6, 1), kOwnerSprite);
    EXPECT_EQ(Pixel(190, 0), 4);
    EXPECT_EQ(Pixel(180, 0), 0) << "the claimed cell is cleared";
    EXPECT_EQ(Pixel(200, 0), blit::kStale) << "nothing right of the rectangle";

    // A person who is not alive, and a plain object, leave none; a truck does.
    person.SetStatus(kDead);
    CMapObject post;
    post.m_Kind = 3;
    CMapObject truck;
    truck.m_Kind = 12;
    for (CMapObject* o : {static_cast<CMapObject*>(&person), &post, &truck}) m_City->BlitImage(o, 10, 50, &im, 0, 0);
    ASSERT_EQ(m_City->m_Render.m_HitRects.size(), 2u);
    EXPECT_EQ(m_City->m_Render.m_HitRects[1].m_pObject, &truck);
}

TEST_F(Blitters, AnImageOverClaimedCellsOnlyFillsWhatIsEmpty) {
    CSpriteImage a = Dot(4), b = Dot(5);
    m_City->BlitImage(nullptr, 10, 11, &a, 0, 0);  // pixel (10, 10)
    m_City->BlitImage(nullptr, 10, 11, &b, 0, 0);
    m_City->BlitImage(nullptr, 11, 11, &b, 0, 0);
    EXPECT_EQ(Pixel(10, 10), 4);
    EXPECT_EQ(Pixel(11, 10), 5);
    EXPECT_EQ(State(1, 1), kCellClaimed);
    EXPECT_TRUE(m_City->m_Render.m_HitRects.empty());
}

TEST_F(Blitters, APiecesColumnsArePlacedByColumnRaiseAndParity) {
    // Special piece 7: two columns, one cell in the first and two in the second.
    const uint8_t c = Colour(blit::kSpecial0, 0);
    m_City->PlacePiece(blit::kSpecial0, 0, 2, 10, 1, 0, 0, 27, 20, nullptr);
    // Column 2: rows 10 - 2 + 1 - 1 = 8 -> y 256; column 3 (odd): rows 8 and 9, 16 higher.
    EXPECT_EQ(Pixel(64, 256), c);
    EXPECT_EQ(Pixel(96, 240), c);
    EXPECT_EQ(Pixel(96, 303), c);
    EXPECT_EQ(Pixel(96, 304), blit::kStale);
    EXPECT_EQ(Pixel(64, 224), blit::kStale);
    // An odd record column: its odd grid columns start a row higher.
    Clip(640, 480);
    m_City->PlacePiece(blit::kSpecial0, 0, 3, 10, 0, 0, 0, 27, 20, nullptr);
    EXPECT_EQ(Pixel(96, 272), c) << "column 3, row 9, odd: y 288 - 16";
    EXPECT_EQ(Pixel(128, 256), c) << "column 4, rows 8 and 9";
    EXPECT_EQ(Pixel(128, 319), c);
    // Columns left of 0 are skipped, the column count ends the piece, the view offsets move it.
    Clip(640, 480);
    m_City->PlacePiece(blit::kSpecial0, 0, -1, 10, 0, 5, 3, 27, 20, nullptr);
    EXPECT_EQ(Pixel(0, 288 - 3), c) << "column 0 (grid column 1)";
    Clip(640, 480);
    m_City->PlacePiece(blit::kSpecial0, 0, 2, 10, 0, 0, 0, 3, 20, nullptr);
    EXPECT_EQ(Pixel(64, 288), c);
    EXPECT_EQ(Pixel(96, 280), blit::kStale) << "column 3 is beyond the count";
    // Rows above -1 are skipped; the row count ends a column.
    Clip(640, 480);
    m_City->PlacePiece(blit::kSpecial0, 0, 2, 0, 0, 0, 0, 27, 20, nullptr);
    EXPECT_EQ(Pixel(96, 0), c) << "row 0 of column 3 lies 16 higher";
    Clip(640, 480);
    m_City->PlacePiece(blit::kSpecial0, 0, 2, 10, 0, 0, 0, 27, 9, nullptr);
    EXPECT_EQ(Pixel(64, 288), blit::kStale) << "row 9 is at the row count";
}

TEST_F(Blitters, IndexesThatNameNothingAreSkipped) {
    m_City->PlacePiece(99, 0, 2, 10, 0, 0, 0, 27, 20, nullptr);
    m_City->PlacePiece(0, 4, 2, 10, 0, 0, 0, 27, 20, nullptr);
    m_City->PlacePiece(-1, 0, 2, 10, 0, 0, 0, 27, 20, nullptr);
    m_City->DrawLocationTile(100000, 0, 0, nullptr);
    m_City->DrawLocationTile(-1, 0, 0, nullptr);
    m_City->BlitImage(nullptr, 0, 0, nullptr, 0, 0);
    m_City->m_MapGraphics.m_pLocationTiles[0].SetHeader(2 << 13);  // a kind that is not drawn
    m_City->DrawLocationTile(0, 0, 0, nullptr);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, y), blit::kStale) << x << "," << y;
}

// The building blitter on a five-layer plot; the layer i of a stack lies at rows 9 - i.
class BuildingBlit : public Blitters {
protected:
    void SetUp() override {
        Blitters::SetUp();
        m_City->CreateCells();
    }
    CPlot* Plot(int x, int y) {
        m_Plot = std::make_unique<CPlot>();
        m_Plot->m_X = uint8_t(x), m_Plot->m_Y = uint8_t(y);
        m_Plot->m_Kind = kTilePlot;
        CTileGraphic& g = m_Plot->m_Graphics;
        g.m_Pieces = {0, 1, 2, 3, 4};
        g.m_Raises = {0, 1, 2, 3, 4};
        g.m_UpperCut = blit::kUpperCut;
        g.m_GroundCut = blit::kGroundCut;
        return m_Plot.get();
    }
    // Cut-away points that cut the block of (x, y) at a level in the main map.
    void CutAt(int x, int y, int level, int turned) {
        const int cx = (x - x % 5) * 96 + 240, cy = (y - y % 5) * 96 + 240, s = turned ? -1 : 1;
        CMapRenderState& rs = m_City->m_Render;
        rs.m_P1 = {cx + 1000 * s, cy};
        rs.m_P2 = {cx - s, cy + s};
        const CMapPoint above{cx, cy}, below{cx + 1000 * s, cy};
        rs.m_Q3 = level == 0 ? above : below;
        rs.m_Q4 = level <= 1 ? above : below;
    }
    // The colour of layer i's cell (record column 2, row 10, no raise of its own).
    uint8_t Layer(int i) const { return Pixel(64, (9 - i) * 32); }
    void Draw(CMapTile* t, int turned = 0, int mainMap = 1) {
        m_City->DrawBuildingTile(t, 2, 10, 0, 0, turned, mainMap, 27, 20);
    }
    std::unique_ptr<CPlot> m_Plot;
};

TEST_F(BuildingBlit, AFiveLayerStackCutAtLevelZeroKeepsTwoStoreysAndTheUpperCutPiece) {
    CPlot* p = Plot(6, 8);  // x mod 5 = 1, y mod 5 = 3
    CutAt(6, 8, 0, 0);
    Draw(p);
    EXPECT_EQ(Layer(0), Colour(0, 0));
    EXPECT_EQ(Layer(1), Colour(1, 0));
    EXPECT_EQ(Layer(2), Colour(blit::kUpperCut, 0));
    EXPECT_EQ(Layer(3), blit::kStale);
    EXPECT_EQ(Layer(4), blit::kStale);
    EXPECT_EQ(p->m_Graphics.m_Pieces[2], 2) << "the stack is unchanged";
}

TEST_F(BuildingBlit, TheStoreysKeptFollowThePlaceInTheBlockInBothViews) {
    struct Case {
        int turned, bx, by, level, top;  // top: the layer replaced by the cut piece
    };
    const Case cases[] = {
        {0, 1, 1, 0, 0}, {0, 1, 2, 0, 1}, {0, 1, 3, 0, 2}, {0, 2, 1, 0, 0}, {0, 2, 2, 0, 0}, {0, 2, 3, 0, 1},
        {0, 3, 3, 0, 0}, {0, 1, 3, 1, 3}, {0, 1, 3, 2, 3}, {0, 3, 3, 2, 2}, {1, 1, 1, 0, 0}, {1, 1, 3, 0, 0},
        {1, 2, 1, 0, 1}, {1, 3, 1, 0, 2}, {1, 3, 2, 0, 1}, {1, 3, 3, 0, 0}, {1, 3, 1, 1, 3}, {1, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.turned << " at " << c.bx << "," << c.by << " level " << c.level);
        Clip(640, 480);
        CPlot* p = Plot(5 + c.bx, 5 + c.by);
        CutAt(p->m_X, p->m_Y, c.level, c.turned);
        Draw(p, c.turned);
        const int grid = c.turned ? 1 : 0;
        const int cut = c.top == 0 ? blit::kGroundCut : blit::kUpperCut;
        for (int i = 0; i < 5; ++i) {
            const uint8_t expected = i < c.top ? Colour(i, grid) : i == c.top ? Colour(cut, grid) : blit::kStale;
            EXPECT_EQ(Layer(i), expected) << "layer " << i;
        }
    }
}

TEST_F(BuildingBlit, NothingIsCutWithoutAutomaticCutAwayOnStreetsOrWhileEffectsRun) {
    CPlot* p = Plot(6, 8);
    CutAt(6, 8, 0, 0);
    m_City->m_Render.m_AutoCutAway = 0;
    Draw(p);
    EXPECT_EQ(Layer(4), Colour(4, 0));
    // The block's effect counter keeps it whole.
    m_City->m_Render.m_AutoCutAway = 1;
    m_City->GetCell(1, 1)->m_EffectCount = 1;
    Clip(640, 480);
    Draw(p);
    EXPECT_EQ(Layer(4), Colour(4, 0));
    m_City->GetCell(1, 1)->m_EffectCount = 0;
    // A street tile is never cut.
    CStreetTile street;
    street.m_X = 6, street.m_Y = 8;
    street.m_Graphics = p->m_Graphics;
    Clip(640, 480);
    Draw(&street);
    EXPECT_EQ(Layer(4), Colour(4, 0));
    // A tile outside the wedge of the cut-away is whole.
    Clip(640, 480);
    m_City->m_Render.m_P2 = {0, 0};
    Draw(p);
    EXPECT_EQ(Layer(4), Colour(4, 0));
}

TEST_F(BuildingBlit, WithBuildingsHiddenEveryInnerTileShowsItsGroundFloor) {
    m_City->m_MapDrawFlag = 0;
    CPlot* p = Plot(7, 7);
    m_City->m_Render.m_P1 = m_City->m_Render.m_P2 = {0, 0};  // no geometric cut
    Draw(p);
    EXPECT_EQ(Layer(0), Colour(blit::kGroundCut, 0));
    EXPECT_EQ(Layer(1), blit::kStale);
    // A border tile of the block keeps its ground floor and the first storey's cut piece.
    Clip(640, 480);
    Draw(Plot(5, 7));
    EXPECT_EQ(Layer(0), Colour(0, 0));
    EXPECT_EQ(Layer(1), Colour(blit::kUpperCut, 0));
    EXPECT_EQ(Layer(2), blit::kStale);
}

TEST_F(BuildingBlit, ASingleLayerStackOfACutInnerTileShowsItsGroundCutPiece) {
    CPlot* p = Plot(6, 7);  // one storey kept at level 0
    p->m_Graphics.m_Pieces = {0};
    p->m_Graphics.m_Raises = {0};
    CutAt(6, 7, 0, 0);
    Draw(p);
    EXPECT_EQ(Layer(0), Colour(blit::kGroundCut, 0));
    // An alley tile is drawn whole.
    Clip(640, 480);
    p->m_Kind = kTileAlley;
    Draw(p);
    EXPECT_EQ(Layer(0), Colour(0, 0));
}

TEST_F(BuildingBlit, OverlaysGoInFrontOfTheirLayersAndDamagedGroundFloorsUseTheDamageGrids) {
    CPlot* p = Plot(6, 8);
    p->m_Graphics.m_OverlayMask = 0x1F;
    m_City->m_Render.m_AutoCutAway = 0;
    Draw(p);
    // Special pieces are two columns wide: their second column lies at x 96, 16 higher, and
    // reaches a row further down, where the next layer's overlay is already in front.
    const uint8_t rows[5] = {Colour(blit::kSpecial0 + 2, 0), Colour(blit::kSpecial0 + 2, 0),
                             Colour(blit::kSpecial0 + 1, 0), Colour(blit::kSpecial0 + 1, 0), Colour(blit::kSpecial0, 0)};
    for (int r = 6; r <= 10; ++r) EXPECT_EQ(Pixel(96, r * 32 - 16), rows[r - 6]) << "row " << r;
    EXPECT_EQ(Pixel(96, 5 * 32 - 16), blit::kStale) << "no overlay before the top layer";
    EXPECT_EQ(Layer(0), Colour(blit::kSpecial0, 0)) << "the overlay is in front";

    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Clip(640, 480);
        p->m_Graphics.m_OverlayMask = 0;
        p->SetDamageLevel(level);
        p->SetShowingDamage(1);
        Draw(p, 1);
        EXPECT_EQ(Layer(0), Colour(0, level + 1)) << "the damage grid in either view";
        EXPECT_EQ(Layer(1), Colour(1, 1));
        EXPECT_EQ(Pixel(96, 9 * 32 - 16), Colour(blit::kSpecial0 + 3, 0)) << "piece 3 behind the ground floor";
    }
    // At level 2 the building's own effects, those the list leaves out, are drawn by it.
    CSpriteImageList list;
    list.m_Images.push_back(Dot(222));
    m_City->m_MapGraphics.m_DamageSpriteLists.push_back(std::move(list));
    CTileEffect burning;
    burning.m_Facing = 0;
    burning.m_Pos = CMapPos(6, 8, 48, 48);
    p->AddObject(&burning);
    Clip(640, 480);
    Draw(p);
    EXPECT_EQ(Pixel(2 * 32 + 96, 8 * 32 + 25), 222);
    p->SetDamageLevel(1);
    Clip(640, 480);
    Draw(p);
    EXPECT_NE(Pixel(2 * 32 + 96, 8 * 32 + 25), 222) << "not at level 1";
    p->RemoveObject(&burning);
    Clip(640, 480);
    p->SetShowingDamage(0);
    Draw(p);
    EXPECT_EQ(Layer(0), Colour(0, 0));
    EXPECT_EQ(Pixel(96, 9 * 32 - 16), blit::kStale);
}

}  // namespace
