// Street tiles: pieces and classes, shapes and junctions, the street word in the record.
#include "map/street_tile.h"

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "mapview/tests/indexed_graphics.h"
#include "mapview/tests/sprite_defs.h"
#include "movement/junction.h"

namespace {

// Sets up street tiles by graphic variant or by map position and checks the piece, class, shape
// and junction that follow. Shaped tiles reach the current city through a global pointer and store
// their junctions there under a node number, so the city must be in place before a shape is
// chosen. The remaining tests cover saving and the objects a tile lists.
class StreetTileTest : public MapTest {};

TEST_F(StreetTileTest, GraphicVariantGivesPieceAndClass) {
    struct Case {
        // Variants 33, 35 and 36 reduce to pieces 1, 3 and 0, their low two bits; the others here
        // keep their own number.
        int variant, piece, cls;
    } cases[] = {{35, 3, 3}, {33, 1, 3}, {36, 0, 3}, {54, 54, 2}, {39, 39, 0}, {20, 20, 1}, {41, 41, 1},
                 {37, 37, 10}, {40, 40, 15}, {55, 55, 4}, {84, 84, 16}, {19, 19, 3}};
    LoadIndexedGraphics(*m_City);
    for (const Case& c : cases) {
        CStreetTile t;
        EXPECT_EQ(t.SetGraphicVariant(c.variant), 1);
        EXPECT_EQ(t.m_Piece, c.piece) << c.variant;
        EXPECT_EQ(t.m_Class, c.cls) << c.variant;
        EXPECT_EQ(IndexedKind(t.m_Graphics), 0);
        EXPECT_EQ(IndexedVariant(t.m_Graphics), c.variant);
        // Two storeys over the ground floor, a roof and perhaps an upper piece.
        EXPECT_GE(t.m_Graphics.GetLayerCount(), 4);
        EXPECT_LE(t.m_Graphics.GetLayerCount(), 5);
    }
    CStreetTile fresh;
    EXPECT_EQ(fresh.m_Piece, 54);
    EXPECT_EQ(fresh.GetKind(), 0);
}

TEST_F(StreetTileTest, ShapedTilesOfOneNodeShareAJunction) {
    m_City->m_TramLinesX[0].m_Coord = 3;
    m_City->m_TramLinesY[0].m_Coord = 4;
    CStreetTileShaped a, b;
    a.ChooseShape(15, 20);  // block (3, 4), on both lines, place (0, 0)
    b.ChooseShape(16, 20);
    EXPECT_EQ(a.GetNode(), b.GetNode());
    // Blocks are 5 tiles wide: 15 / 5 = 3 and 20 / 5 = 4, giving node 4 * 41 + 3 = 167. Tile 16
    // falls in the same block.
    EXPECT_EQ(a.GetNode(), 4 * 41 + 3);
    int made = 0;
    // The second tile must find the first one's junction instead of making another.
    for (CJunction* j : m_City->m_Junctions) made += j != nullptr;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m_City->m_Junctions[a.GetNode()]->m_Type, 0);
    EXPECT_TRUE(a.IsShaped());
}

TEST_F(StreetTileTest, JunctionTypesAtTheMapsLastColumnAndRow) {
    struct Case {
        int x, y, type;
    } cases[] = {{199, 151, 9}, {199, 159, 14}, {11, 12, 7}, {11, 159, 11}};
    for (const Case& c : cases) {
        // A new city for each case, so junctions of an earlier case cannot be found again.
        city fresh;
        g_pCity = &fresh;
        CStreetTileShaped t;
        t.ChooseShape(c.x, c.y);
        EXPECT_EQ(t.GetShape(), 0);
        CJunction* j = fresh.m_Junctions[t.GetNode()];
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->m_Type, c.type) << c.x << "," << c.y;
    }
    // The last local city is gone by now, so the pointer goes back to the fixture's.
    g_pCity = m_City.get();
}

TEST_F(StreetTileTest, StreetWordRoundTripsBits0To23) {
    CStreetTileShaped t;
    t.SetGraphicVariant(8);
    t.m_Word = 0xA5B6C7D8u | (1u << 4);
    // Packed as 2 in the low two bits, shape 3 from bit 2 and node 1234 from bit 5: 2 + 12 + 39488
    // = 39502.
    t.m_Shape = (2u) | (3u << 2) | (1234u << 5);
    CBuffer s;
    ASSERT_EQ(t.Save(s), 1);
    s.Seek(0);
    CStreetTileShaped back;
    back.m_Word = 0;
    ASSERT_EQ(back.Load(s), 1);
    // The top byte, 0xA5, is not stored and comes back as zero.
    EXPECT_EQ(back.m_Word, 0x00B6C7D8u | (1u << 4));
    EXPECT_EQ(back.m_Piece, 8);
    EXPECT_EQ(back.m_Class, 3);
    EXPECT_EQ(back.GetShape(), 3);
    EXPECT_EQ(back.GetNode(), 1234);
    EXPECT_EQ(back.m_Shape & 3u, 2u);

    FailingStream failing;
    EXPECT_EQ(t.Save(failing), 0);
}

TEST_F(StreetTileTest, DecorationsAndFurnitureArePlainObjectsDeletedWithTheTile) {
    LoadUniformSpriteDefs(*m_City, 1, 6);
    auto* t = new CStreetTile;
    t->SetGraphicVariant(2);
    t->AddDecorations();
    t->AddStreetFurniture();
    // New objects go to the head of the list, so the furniture added last comes before the
    // decoration.
    CMapObject* f = t->m_pObjects;
    EXPECT_EQ(f->m_Kind, 2);
    EXPECT_EQ(f->m_AnimSet, 0);
    EXPECT_EQ(f->m_Pos.m_SubX, 48);
    EXPECT_EQ(f->m_Pos.m_SubY, 36);
    EXPECT_EQ((f->m_Anim + f->m_Anim2) % 6, 0);
    CMapObject* d = f->m_pNext;
    EXPECT_EQ(d->m_AnimSet, 24);
    EXPECT_EQ(d->m_Pos.m_SubX, 95);
    EXPECT_EQ(d->m_Anim, 1);
    CPerson p;
    t->AddObject(&p);
    t->DeleteDecorations();
    EXPECT_EQ(t->m_pObjects, &p);
    // The person lives on the stack and must be off the list before the tile is deleted.
    t->RemoveObject(&p);
    delete t;
}

}  // namespace
