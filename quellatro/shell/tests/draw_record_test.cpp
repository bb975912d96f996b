// Draw records: their pool, the record makers' classes and keys, and the depth order, alone
// and as the program's own sorts leave a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "city/city.h"
#include "foundation/list.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "foundation/sort_array.h"
#include "map/entity.h"
#include "map/map_object.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "shell/draw_record.h"
#include "shell/tests/session_pools.h"

namespace {

CMapPos At(int x, int y, int sx, int sy) {
    CMapPos p;
    p.m_X = static_cast<int16_t>(x);
    p.m_Y = static_cast<int16_t>(y);
    p.m_SubX = static_cast<uint8_t>(sx);
    p.m_SubY = static_cast<uint8_t>(sy);
    return p;
}

// A record of a class at a tile with a depth key, the river column at the given tile x.
CDrawRecord Rec(int32_t kind, int16_t tileX, int32_t depth, void* object = nullptr, int32_t river = 1000) {
    CDrawRecord r{};
    r.m_Kind = kind;
    r.m_Pos = CMapPos(tileX, 0, 0, 0);
    r.m_DepthKey = depth;
    r.m_RiverColumn = river;
    r.m_pObject = object;
    return r;
}

int32_t Cmp(const CDrawRecord& a, const CDrawRecord& b) { return CDrawRecord::Compare(&a, &b); }

class DrawRecordPool : public ::testing::Test {
protected:
    SessionPools m_Pools;
};

TEST_F(DrawRecordPool, RecordsComeTenABlockZeroedAndGoBackToTheFreeList) {
    const size_t blocks = PoolBlockCount();
    std::vector<CDrawRecord*> taken;
    for (int i = 0; i < 10; ++i) taken.push_back(CDrawRecord::Allocate());
    EXPECT_EQ(PoolBlockCount(), blocks + 1);
    for (CDrawRecord* r : taken) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_Kind, 0);
        EXPECT_EQ(r->m_pObject, nullptr);
        EXPECT_EQ(r->m_pLink, nullptr);
    }
    taken.push_back(CDrawRecord::Allocate());
    EXPECT_EQ(PoolBlockCount(), blocks + 2);

    // A freed record is the next one handed out, zeroed again.
    CDrawRecord* r = taken[3];
    r->m_Kind = 7;
    r->m_DepthKey = 99;
    r->ClearLink();
    r->Free();
    EXPECT_EQ(CDrawRecord::Allocate(), r);
    EXPECT_EQ(r->m_Kind, 0);
    EXPECT_EQ(r->m_DepthKey, 0);
    EXPECT_EQ(PoolBlockCount(), blocks + 2);

    // The end of the game frees the blocks and empties the registered head.
    PoolFreeAll();
    EXPECT_EQ(*CDrawRecord::FreeListHead(), nullptr);
}

TEST(DrawRecordMakers, ObjectKindsGiveTheirSortClasses) {
    const struct {
        uint8_t objectKind;
        int32_t marker;
        int32_t kind;
        int tileYStep;
    } cases[] = {
        {0, 0, kDrawObject, 0},   {3, 0, kDrawObject, 0},   {4, 0, kDrawTileEffect, 0}, {5, 0, kDrawObject, 0},
        {6, 0, kDrawAmbient, 0},  {7, 0, kDrawObject, 0},   {8, 0, kDrawVehicle, 0},    {9, 0, kDrawTall, 1},
        {10, 0, kDrawTall, 1},    {11, 0, kDrawVehicle, 0}, {14, 0, kDrawVehicle, 0},   {15, 0, kDrawObject, 0},
        {16, 0, kDrawObject, 0},  {36, 0, kDrawObject, 0},  {16, 1, kDrawOccupant, 0},  {4, 1, kDrawOccupant, 0},
        {9, 1, kDrawOccupant, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "object kind " << int(c.objectKind) << " marker " << c.marker);
        CMapObject o;
        o.m_Kind = c.objectKind;
        o.m_Pos = At(12, 30, 10, 70);
        CDrawRecord r{};
        r.InitObject(&o, 5, 6, 0, c.marker);
        EXPECT_EQ(r.m_Kind, c.kind);
        EXPECT_EQ(r.m_pObject, &o);
        EXPECT_EQ(r.m_Pos, CMapPos(12, static_cast<int16_t>(30 + c.tileYStep), 10, 70));
        EXPECT_EQ(r.m_ScreenA, 5);
        EXPECT_EQ(r.m_ScreenB, 6);
        EXPECT_EQ(r.m_MapX, 12 * 96 + 10);
        EXPECT_EQ(r.m_MapY, (30 + c.tileYStep) * 96 + 70);
        EXPECT_EQ(r.m_DepthKey, r.m_MapX - r.m_MapY);
        EXPECT_EQ(r.m_RiverColumn, 5 * DrawRecordRiverColumn() + 2);
        EXPECT_EQ(r.m_pLink, nullptr);
    }
}

TEST(DrawRecordMakers, TileKindsAndStreetPiecesGiveTheirSortClasses) {
    const struct {
        uint8_t tileKind;
        int piece;  // -1: not a street tile
        int32_t kind;
    } cases[] = {
        {kTileStreet, 0, kDrawStreet},   {kTileStreet, 55, kDrawStreet}, {kTileStreet, 56, kDrawBuilding},
        {kTileStreet, 120, kDrawBuilding}, {kTilePlot, -1, kDrawBuilding}, {kTileBusiness, -1, kDrawBuilding},
        {kTileDefault, -1, kDrawBuilding}, {14, -1, kDrawObject},         {200, -1, kDrawObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile kind " << int(c.tileKind) << " piece " << c.piece);
        CStreetTile street;
        CMapTile plain;
        CMapTile* tile = &plain;
        if (c.piece >= 0) {
            street.m_Piece = static_cast<uint8_t>(c.piece);
            tile = &street;
        }
        tile->m_Kind = c.tileKind;
        tile->m_X = 7;
        tile->m_Y = 3;
        CDrawRecord r{};
        r.InitTile(tile, 1, 2, 0);
        EXPECT_EQ(r.m_Kind, c.kind);
        EXPECT_EQ(r.m_pObject, tile);
        EXPECT_EQ(r.m_Pos, CMapPos(7, 3, 48, 48));
        EXPECT_EQ(r.m_MapX, 7 * 96 + 48);
        EXPECT_EQ(r.m_MapY, 3 * 96 + 48);
        EXPECT_EQ(r.m_DepthKey, 4 * 96);

        CDrawRecord overlay{};
        overlay.InitTileOverlay(tile, 1, 2, 0);
        EXPECT_EQ(overlay.m_Kind, kDrawTileOverlay);
        EXPECT_EQ(overlay.m_Pos, r.m_Pos);
    }
}

TEST(DrawRecordMakers, ShadowsAndTheMirrorNegateTheKeys) {
    CEntity person;
    person.m_Kind = 16;
    CDrawRecord r{};
    r.InitAt(CMapPos(20, 8, 30, 90), &person, 3, 4, 1);
    EXPECT_EQ(r.m_Kind, kDrawShadow);
    EXPECT_EQ(r.m_pObject, &person);
    EXPECT_EQ(r.m_Pos, CMapPos(-20, -8, 30, 90));
    EXPECT_EQ(r.m_MapX, -(20 * 96 + 30));
    EXPECT_EQ(r.m_MapY, -(8 * 96 + 90));
    EXPECT_EQ(r.m_DepthKey, -((20 * 96 + 30) - (8 * 96 + 90)));
    EXPECT_EQ(r.m_RiverColumn, -(5 * DrawRecordRiverColumn() + 2));
    EXPECT_EQ(r.m_ScreenA, 3);
    EXPECT_EQ(r.m_ScreenB, 4);
}

TEST(DrawRecordMakers, TheRiverColumnComesFromTheCity) {
    city c;
    c.m_RailBlock = 7;
    g_pCity = &c;
    CMapObject west, east;
    west.m_Pos = At(36, 0, 95, 0);  // larger depth key, but west of tile column 37
    east.m_Pos = At(37, 90, 0, 0);
    CDrawRecord a{}, b{};
    a.InitObject(&west, 0, 0, 0, 0);
    b.InitObject(&east, 0, 0, 0, 0);
    g_pCity = nullptr;
    EXPECT_EQ(a.m_RiverColumn, 37);
    EXPECT_GT(a.m_DepthKey, b.m_DepthKey);
    EXPECT_EQ(Cmp(a, b), -1);
    EXPECT_EQ(Cmp(b, a), 1);
}

TEST(DrawRecordCompare, BasicOrderPutsTheRiverColumnBeforeTheDepthKey) {
    // River column at tile x 12: west of it before everything at or east of it.
    const struct {
        int16_t ax;
        int32_t ad;
        int16_t bx;
        int32_t bd;
        int32_t expected;
    } cases[] = {
        {11, 500, 12, -500, -1},  // a west, b on the column: a first whatever the keys
        {12, -500, 11, 500, 1},
        {3, 9000, 40, -9000, -1},
        {12, 10, 12, 20, -1},     // both east: smaller key first
        {30, 20, 13, 10, 1},
        {2, 10, 5, 10, 0},        // both west, equal keys
    };
    for (int kindA : {0, 1, 2, 3})
        for (int kindB : {1, 2, 3})
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << kindA << " vs " << kindB << " at " << c.ax << "/" << c.bx);
                EXPECT_EQ(Cmp(Rec(kindA, c.ax, c.ad, nullptr, 12), Rec(kindB, c.bx, c.bd, nullptr, 12)), c.expected);
            }
}

TEST(DrawRecordCompare, TiesBreakByObjectAddressEffectOrderAndEntities) {
    SessionPools pools;
    int objects[2];
    // Two kind-0 records at one place: the lower address first; kind 0 against kind 1 ties.
    EXPECT_EQ(Cmp(Rec(0, 5, 7, &objects[0]), Rec(0, 5, 7, &objects[1])), -1);
    EXPECT_EQ(Cmp(Rec(0, 5, 7, &objects[1]), Rec(0, 5, 7, &objects[0])), 1);
    EXPECT_EQ(Cmp(Rec(0, 5, 7, &objects[0]), Rec(0, 5, 7, &objects[0])), 0);
    EXPECT_EQ(Cmp(Rec(0, 5, 7, &objects[0]), Rec(1, 5, 7, &objects[1])), 0);
    EXPECT_EQ(Cmp(Rec(2, 5, 7, &objects[0]), Rec(2, 5, 7, &objects[1])), 0);

    // Two tile effects at one place: the one with the larger serial number first.
    auto* older = new CTileEffect;
    auto* newer = new CTileEffect;
    older->m_Serial = 3;
    newer->m_Serial = 8;
    EXPECT_EQ(Cmp(Rec(1, 5, 7, newer), Rec(1, 5, 7, older)), -1);
    EXPECT_EQ(Cmp(Rec(1, 5, 7, older), Rec(1, 5, 7, newer)), 1);
    EXPECT_EQ(Cmp(Rec(1, 5, 6, older), Rec(1, 5, 7, newer)), -1);  // the depth key goes first
    older->m_Serial = 8;
    EXPECT_EQ(Cmp(Rec(1, 5, 7, older), Rec(1, 5, 7, newer)), 0);
    delete older;
    delete newer;

    // Shadows: those of persons (kind 15 and up) first, then basic, then the address.
    CEntity person, other;
    person.m_Kind = 16;
    other.m_Kind = 20;
    CMapObject car;
    car.m_Kind = 8;
    EXPECT_EQ(Cmp(Rec(4, 5, 900, &person), Rec(4, 5, -900, &car)), -1);
    EXPECT_EQ(Cmp(Rec(4, 5, -900, &car), Rec(4, 5, 900, &person)), 1);
    EXPECT_EQ(Cmp(Rec(4, 5, 900, &person), Rec(4, 5, -900, &other)), 1);
    const bool personLower = &person < &other;
    EXPECT_EQ(Cmp(Rec(4, 5, 0, &person), Rec(4, 5, 0, &other)), personLower ? -1 : 1);

    // Occupants: basic, then a non-entity behind, then the lower id.
    person.m_Id = 40;
    other.m_Id = 12;
    EXPECT_EQ(Cmp(Rec(6, 5, -3, &person), Rec(6, 5, 3, &other)), -1);
    EXPECT_EQ(Cmp(Rec(6, 5, 0, &person), Rec(6, 5, 0, &other)), 1);
    EXPECT_EQ(Cmp(Rec(6, 5, 0, &other), Rec(6, 5, 0, &person)), -1);
    EXPECT_EQ(Cmp(Rec(6, 5, 0, &car), Rec(6, 5, 0, &person)), 1);
    EXPECT_EQ(Cmp(Rec(6, 5, 0, &person), Rec(6, 5, 0, &car)), -1);
    EXPECT_EQ(Cmp(Rec(6, 5, 0, &person), Rec(6, 5, 0, &person)), 0);
}

TEST(DrawRecordCompare, ClassesBeforeAndAfterEachOther) {
    // Keys that would put a behind b, so that a fixed rule shows against the basic order.
    const auto a = [](int kind) { return Rec(kind, 5, 100); };
    const auto b = [](int kind) { return Rec(kind, 5, -100); };
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Cmp(a(9), b(k)), -1);  // ambient objects before everything
        EXPECT_EQ(Cmp(b(k), a(9)), 1);
    }
    for (int k : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Cmp(b(5), a(k)), 1);  // street tiles after everything
        EXPECT_EQ(Cmp(a(k), b(5)), -1);
    }
    for (int k : {0, 1, 2, 3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Cmp(a(k), b(4)), -1);  // sprites and buildings before shadows and occupants
        EXPECT_EQ(Cmp(a(k), b(6)), -1);
        EXPECT_EQ(Cmp(b(4), a(k)), 1);
    }
    EXPECT_EQ(Cmp(a(4), b(6)), -1);  // shadows before occupants
    EXPECT_EQ(Cmp(b(6), a(4)), 1);
    EXPECT_EQ(Cmp(a(8), b(7)), -1);  // tall objects before overlays, both before shadows
    EXPECT_EQ(Cmp(b(7), a(8)), 1);
    for (int k : {4, 5, 6}) {
        EXPECT_EQ(Cmp(a(7), b(k)), -1);
        EXPECT_EQ(Cmp(a(8), b(k)), -1);
    }
    EXPECT_EQ(Cmp(a(7), b(7)), 1);  // among themselves by depth key
    EXPECT_EQ(Cmp(b(9), a(9)), -1);
    EXPECT_EQ(Cmp(a(5), b(5)), 1);
    EXPECT_EQ(Cmp(Rec(-1, 0, 0), Rec(3, 0, 5)), 0);
    EXPECT_EQ(Cmp(Rec(2, 0, 0), Rec(10, 0, 5)), 0);
}

TEST(DrawRecordCompare, ObjectsAgainstOverlaysGoByTileX) {
    for (int object : {0, 1, 2, 3})
        for (int overlay : {7, 8}) {
            SCOPED_TRACE(testing::Message() << object << " vs " << overlay);
            EXPECT_EQ(Cmp(Rec(object, 4, 100), Rec(overlay, 5, -100)), -1);
            EXPECT_EQ(Cmp(Rec(object, 5, -100), Rec(overlay, 5, 100)), 1);  // equal x: the overlay first
            EXPECT_EQ(Cmp(Rec(overlay, 5, 100), Rec(object, 5, -100)), -1);
            EXPECT_EQ(Cmp(Rec(overlay, 6, -100), Rec(object, 5, 100)), 1);
        }
}

TEST(DrawRecordCompare, TheMirrorReversesTheOrder) {
    CMapObject near, far, lamp;
    near.m_Pos = At(10, 20, 40, 90);  // nearer the viewer: smaller mapX - mapY
    far.m_Pos = At(14, 18, 40, 10);
    lamp.m_Kind = 9;
    lamp.m_Pos = At(12, 19, 0, 0);
    CDrawRecord a{}, b{}, c{};
    a.InitObject(&near, 0, 0, 0, 0);
    b.InitObject(&far, 0, 0, 0, 0);
    c.InitObject(&lamp, 0, 0, 0, 0);
    EXPECT_EQ(Cmp(a, b), -1);
    EXPECT_EQ(Cmp(c, a), 1);  // tile x 12 against 10: by tile x
    a.InitObject(&near, 0, 0, 1, 0);
    b.InitObject(&far, 0, 0, 1, 0);
    c.InitObject(&lamp, 0, 0, 1, 0);
    EXPECT_EQ(Cmp(a, b), 1);
    EXPECT_EQ(Cmp(c, a), -1);

    // Across the river column the mirrored order is reversed too.
    CDrawRecord west = Rec(0, 3, 50, nullptr, 12), east = Rec(0, 20, -50, nullptr, 12);
    EXPECT_EQ(Cmp(west, east), -1);
    CDrawRecord mWest = Rec(0, -3, -50, nullptr, -12), mEast = Rec(0, -20, 50, nullptr, -12);
    EXPECT_EQ(Cmp(mWest, mEast), 1);
}

// A frame's worth of records in scrambled order, as the map views build them; the overlays
// stand east of the rest, so that every pair has one answer.
std::vector<CDrawRecord> FrameRecords() {
    std::vector<CDrawRecord> v;
    int32_t depth = 0;
    for (int i = 0; i < 40; ++i) {
        static const int kKinds[] = {5, 0, 4, 9, 2, 6, 3, 1, 5, 4, 7, 8};
        const int kind = kKinds[i % 12];
        depth = (depth * 37 + 101) % 997 - 498;
        const int tileX = kind == 7 || kind == 8 ? 30 + i : (i * 7) % 23;
        v.push_back(Rec(kind, static_cast<int16_t>(tileX), depth, nullptr, 1000));
    }
    return v;
}

// Ambient objects first, then sprites and buildings, tall objects, overlays, shadows,
// occupants and last the street tiles, each group by depth key.
void ExpectFrameOrder(const std::vector<const CDrawRecord*>& sorted) {
    ASSERT_EQ(sorted.size(), 40u);
    auto rank = [](int32_t kind) {
        switch (kind) {
        case 9: return 0;
        case 8: return 2;
        case 7: return 3;
        case 4: return 4;
        case 6: return 5;
        case 5: return 6;
        default: return 1;
        }
    };
    for (size_t i = 1; i < sorted.size(); ++i) {
        SCOPED_TRACE(i);
        const int before = rank(sorted[i - 1]->m_Kind), after = rank(sorted[i]->m_Kind);
        EXPECT_LE(before, after);
        if (before == after) {
            EXPECT_LE(sorted[i - 1]->m_DepthKey, sorted[i]->m_DepthKey);
        }
    }
}

TEST(DrawRecordSort, SortArrayAndCListSortGiveTheDepthOrder) {
    std::vector<CDrawRecord> records = FrameRecords();
    std::vector<CDrawRecord*> list;
    for (CDrawRecord& r : records) list.push_back(&r);
    SortArray(list.data(), list.size(), sizeof(CDrawRecord*),
              [](const void* a, const void* b, void*) {
                  return CDrawRecord::Compare(*static_cast<CDrawRecord* const*>(a), *static_cast<CDrawRecord* const*>(b));
              },
              nullptr);
    ExpectFrameOrder(std::vector<const CDrawRecord*>(list.begin(), list.end()));

    GameRandomSeed(5);
    std::vector<CDrawRecord> again = FrameRecords();
    CList<CDrawRecord> chain;
    for (CDrawRecord& r : again) chain.AddUnique(&r);
    // The list's comparison is positive when the other element goes before the pivot.
    chain.Sort([](CDrawRecord* const* pivot, CDrawRecord* const* other, void*) { return CDrawRecord::Compare(*pivot, *other); },
               nullptr);
    std::vector<const CDrawRecord*> walked;
    for (auto* n = chain.m_Head; n; n = n->m_Next) walked.push_back(n->m_Element);
    ExpectFrameOrder(walked);
}

}  // namespace
