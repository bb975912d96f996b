// The draw list of a rectangle: the walk over the main and staggered tiles in both views, the
// records each tile and its objects give, the list's capacity and the sorted order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "map/tests/city_layout.h"
#include "map/tests/economy_fixture.h"
#include "map/tile_effect.h"
#include "shell/draw_record.h"
#include "shell/shell_globals.h"
#include "shell/tests/session_pools.h"

namespace dq = datakit::quellatro;

namespace {

// Lays out a fresh city for each test, puts objects on its tiles and reads back the records that
// collecting leaves in the city's draw list. Add and Occupant place objects and note them in m_On,
// the test calls a collecting method, and TilePlaces and KindsOf turn the list into values that
// can be compared.
class DrawList : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenWidth = 640;
        ScreenHeight = 480;
        // Seeding comes before the city is made and laid out, so that any random draw in between
        // repeats from run to run.
        GameRandomSeed(5);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        FillEconomy(*m_City, dq::defaultEconomy());
        m_City->CreateCells();
        LayCity(*m_City);
    }
    void TearDown() override {
        // The order matters: records hold pointers to tiles and objects, so the list is emptied
        // first, then the objects leave their tiles, and only then are objects and city destroyed.
        m_City->ClearDrawList();
        for (auto [tile, o] : m_On) {
            // m_On does not say whether a pair came from Add or Occupant, so both removals run for
            // each pair and one of them finds nothing to take out.
            tile->RemoveObject(o);
            tile->RemoveOccupant(o);
        }
        m_Objects.clear();
        m_City.reset();
        g_pCity = nullptr;
    }
    const CDrawRecord* Record(int i) const { return static_cast<const CDrawRecord*>(m_City->m_DrawList[i]); }
    // Tile records by tile: (column, row).
    std::map<std::pair<int, int>, std::pair<int, int>> TilePlaces() const {
        std::map<std::pair<int, int>, std::pair<int, int>> out;
        for (int i = 0; i < m_City->m_DrawListCount; ++i) {
            const CDrawRecord* r = Record(i);
            // m_Spare1 of 1 marks a record whose m_pObject is a tile, so this test must come
            // before the cast below. Overlay records are passed over because they would overwrite
            // the place of their tile in the map.
            if (r->m_Spare1 != 1 || r->m_Kind == kDrawTileOverlay) continue;
            const auto* t = static_cast<const CMapTile*>(r->m_pObject);
            out[{t->m_X, t->m_Y}] = {r->m_ScreenA, r->m_ScreenB};
        }
        return out;
    }
    // The records of an object, by kind.
    std::vector<int> KindsOf(const void* o) const {
        // The kinds keep the order of the list, so comparing with {kDrawShadow, kDrawObject} also
        // checks that the shadow was recorded before the sprite.
        std::vector<int> kinds;
        for (int i = 0; i < m_City->m_DrawListCount; ++i)
            if (Record(i)->m_pObject == o && Record(i)->m_Spare1 != 1) kinds.push_back(Record(i)->m_Kind);
        return kinds;
    }
    template <class T>
    T* Add(int kind, CMapTile* on, int x, int y) {
        // The fixture owns the object and the tile gets a bare pointer. x and y set only the
        // object's own position and need not match the tile, which lets a test list an object on
        // one tile while it stands on another.
        m_Objects.push_back(std::make_unique<T>());
        T* o = static_cast<T*>(m_Objects.back().get());
        o->m_Kind = uint8_t(kind);
        o->m_Pos = CMapPos(int16_t(x), int16_t(y), 40, 40);
        on->AddObject(o);
        m_On.push_back({on, o});
        return o;
    }
    CMapObject* Occupant(CMapTile* on) {
        m_Objects.push_back(std::make_unique<CMapObject>());
        CMapObject* o = m_Objects.back().get();
        o->m_Pos = CMapPos(on->m_X, on->m_Y, 48, 48);
        on->AddOccupant(o);
        m_On.push_back({on, o});
        return o;
    }
    // Searches row by row for a tile without objects or occupants, so that what a test finds there
    // is what it added. With street false it takes kinds up to kTileDefault other than streets.
    // The result is null when no tile fits, so callers assert on it.
    CMapTile* FirstOfKind(bool street) {
        for (int y = 20; y < 140; ++y)
            for (int x = 20; x < 180; ++x) {
                CMapTile* t = m_City->GetTile(x, y);
                if ((t->GetKind() == kTileStreet) == street && (street || t->GetKind() <= kTileDefault) && !t->m_pObjects &&
                    !t->m_pOccupants)
                    return t;
            }
        return nullptr;
    }

    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
    std::vector<std::unique_ptr<CMapObject>> m_Objects;
    std::vector<std::pair<CMapTile*, CMapObject*>> m_On;
};

TEST_F(DrawList, TheWalkVisitsMainAndStaggeredTilesOnTheMapOnly) {
    m_City->CollectTiles(0, 0, 27, 20, 0);
    auto places = TilePlaces();
    using P = std::pair<int, int>;
    EXPECT_EQ(places.at(P(0, 0)), P(0, 0));
    EXPECT_EQ(places.at(P(1, 1)), P(6, 0)) << "main tiles step (1, 1) every 6 columns";
    EXPECT_EQ(places.at(P(0, 1)), P(3, 2)) << "the staggered tile: 3 columns and a row on";
    EXPECT_EQ(places.at(P(0, 2)), P(6, 3)) << "the next row, 3 rows down";
    for (const auto& [tile, at] : places) {
        // Main tiles at rows 0, 3, 6, ...: tile (c / 6 - r / 3, c / 6 + r / 3).
        const auto [c, r] = at;
        // Each row step of 3 moves the tile by (-1, 1) and each column step of 6 by (1, 1). Place
        // (6, 3) gives (1 - 1, 1 + 1) = (0, 2). A staggered place such as (9, 5) gives (2 - 1 - 1,
        // 2 + 1) = (0, 3).
        if (r % 3 == 0) {
            EXPECT_EQ(tile, P(c / 6 - r / 3, c / 6 + r / 3));
        } else {
            EXPECT_EQ(r % 3, 2);
            EXPECT_EQ(tile, P((c + 3) / 6 - r / 3 - 1, (c + 3) / 6 + r / 3));
        }
        // Columns stay within the 27 asked for, while rows may run past the 20: the bound leaves
        // room for 16 more and for the 2 rows by which a staggered tile sits lower.
        EXPECT_LT(c, 27);
        EXPECT_LT(r, 20 + 16 + 2);
    }
    // A start left of and above the map's origin: the modulo is taken of the value + 96000.
    m_City->ClearDrawList();
    // Both starts snap down to a whole step, also below zero: -100 goes to -192 and -50 to -96. A
    // plain C++ remainder of a negative number is negative and would snap up to 0. 96000 is a
    // multiple of both 192 and 96, so adding it leaves the step grid in place.
    m_City->CollectTiles(-100, -50, 27, 20, 0);
    EXPECT_EQ(TilePlaces().at(P(0, 0)), P(6, 3)) << "first tile (0, -2): S0 = -192, R0 = -96";
}

TEST_F(DrawList, TheTurnedWalkStartsAtRowThreeAndRunsTheOtherWay) {
    // The start is (x + y) * 96 = 200 * 96 = 19200 and (y - x) * 48 = 0, which is tile (100, 100).
    // From there columns to the right lead to smaller x and y, the reverse of the other view.
    m_City->CollectTiles(19200, 0, 27, 20, 1);  // first tile (100, 100)
    auto places = TilePlaces();
    using P = std::pair<int, int>;
    EXPECT_EQ(places.at(P(100, 100)), P(0, 3));
    EXPECT_EQ(places.at(P(99, 99)), P(6, 3));
    EXPECT_EQ(places.at(P(101, 100)), P(-3, 5));
    EXPECT_EQ(places.at(P(101, 99)), P(0, 6));
    for (const auto& [tile, at] : places) EXPECT_GE(at.second, 3);
    // The records carry the negated map point.
    for (int i = 0; i < m_City->m_DrawListCount; ++i) {
        const CDrawRecord* r = Record(i);
        if (r->m_Spare1 != 1) continue;
        const auto* t = static_cast<const CMapTile*>(r->m_pObject);
        // Tile 100 has its middle at 100 * 96 + 48 = 9648, so its record must hold -9648.
        EXPECT_EQ(r->m_MapX, -(t->m_X * 96 + 48));
    }
}

TEST_F(DrawList, AStreetTilesObjectsGiveShadowsSpritesAndOccupantsByTheirRules) {
    CMapTile* street = FirstOfKind(true);
    ASSERT_NE(street, nullptr);
    const int x = street->m_X, y = street->m_Y;
    CMapObject* walker = Add<CMapObject>(16, street, x, y);
    // Listed on the street tile but positioned one tile east, so it must give no record here.
    CMapObject* elsewhere = Add<CMapObject>(16, street, x + 1, y);
    CMapObject* post = Add<CMapObject>(3, street, x, y);
    auto* flame = Add<CTileEffect>(4, street, x, y);
    auto* second = Add<CTileEffect>(4, street, x, y);
    // The view argument picks the part: 0 records effects with m_SecondPart clear, 1 those with it
    // set.
    second->m_SecondPart = 1;
    auto* hidden = Add<CTileEffect>(4, street, x, y);
    hidden->m_Facing = 0;
    CMapObject* occupant = Occupant(street);

    m_City->CollectTileObjects(street, 0, 6, 3);
    EXPECT_EQ(KindsOf(walker), (std::vector<int>{kDrawShadow, kDrawObject}));
    EXPECT_TRUE(KindsOf(elsewhere).empty()) << "standing on another tile";
    EXPECT_EQ(KindsOf(post), (std::vector<int>{kDrawShadow, kDrawObject}));
    EXPECT_EQ(KindsOf(flame), (std::vector<int>{kDrawTileEffect}));
    EXPECT_TRUE(KindsOf(second).empty()) << "the second part shows in the turned view";
    EXPECT_TRUE(KindsOf(hidden).empty());
    EXPECT_EQ(KindsOf(occupant), (std::vector<int>{kDrawOccupant}));
    EXPECT_EQ(Record(0)->m_ScreenA, 6);
    EXPECT_EQ(Record(0)->m_ScreenB, 3);

    // Without this the flame's record from the first view would still be in the list and the check
    // for its absence would fail.
    m_City->ClearDrawList();
    m_City->CollectTileObjects(street, 1, 6, 3);
    EXPECT_TRUE(KindsOf(flame).empty());
    EXPECT_EQ(KindsOf(second), (std::vector<int>{kDrawTileEffect}));
}

TEST_F(DrawList, ABuildingTileGivesOnlyEffectsAmbientObjectsAndTrains) {
    CMapTile* building = FirstOfKind(false);
    ASSERT_NE(building, nullptr);
    const int x = building->m_X, y = building->m_Y;
    CMapObject* ambient = Add<CMapObject>(6, building, x, y);
    // The train is positioned one row off the tile and is still expected, unlike the walker that
    // stands elsewhere in the street test.
    CMapObject* train = Add<CMapObject>(9, building, x, y - 1);
    CMapObject* carriage = Add<CMapObject>(10, building, x, y);
    CMapObject* walker = Add<CMapObject>(16, building, x, y);
    CMapObject* post = Add<CMapObject>(3, building, x, y);
    auto* flame = Add<CTileEffect>(4, building, x, y);
    m_City->CollectTileObjects(building, 0, 0, 0);
    EXPECT_EQ(KindsOf(ambient), (std::vector<int>{kDrawAmbient}));
    EXPECT_EQ(KindsOf(train), (std::vector<int>{kDrawTall}));
    EXPECT_EQ(KindsOf(carriage), (std::vector<int>{kDrawTall}));
    EXPECT_EQ(KindsOf(flame), (std::vector<int>{kDrawTileEffect}));
    EXPECT_TRUE(KindsOf(walker).empty());
    EXPECT_TRUE(KindsOf(post).empty());
}

TEST_F(DrawList, TheListHoldsAtMost4095RecordsAndGivesTheRestBack) {
    CMapTile* t = m_City->GetTile(50, 50);
    // Fills slots 0 to 4094. Slot 4095 must stay null, so a full list still ends in a null entry.
    for (int i = 0; i < 4095; ++i) {
        CDrawRecord* r = CDrawRecord::Allocate();
        r->InitTile(t, 0, 0, 0);
        ASSERT_EQ(m_City->AddDrawRecord(r), 1);
    }
    CDrawRecord* extra = CDrawRecord::Allocate();
    extra->InitTile(t, 0, 0, 0);
    // A result of 0 means the record was not kept and has already been released, so the caller
    // must not use it afterwards; below, the pointer is only compared.
    EXPECT_EQ(m_City->AddDrawRecord(extra), 0);
    EXPECT_EQ(m_City->m_DrawListCount, 4095);
    EXPECT_EQ(m_City->m_DrawList[4095], nullptr);
    // The record went back to the pool: the next one taken is the same memory.
    EXPECT_EQ(CDrawRecord::Allocate(), extra);
    m_City->ClearDrawList();
    EXPECT_EQ(m_City->m_DrawListCount, 0);
    EXPECT_EQ(m_City->m_DrawList[0], nullptr);
}

TEST_F(DrawList, TheSortedListPutsAmbientsFirstShadowsAfterSpritesAndStreetsLast) {
    CMapTile* street = FirstOfKind(true);
    ASSERT_NE(street, nullptr);
    for (int i = 0; i < 6; ++i) {
        CMapObject* o = Add<CMapObject>(i % 2 ? 16 : 3, street, street->m_X, street->m_Y);
        // Spreads the six objects over sub-positions 10, 23, 36, 49, 62 and 75, so the sort gets
        // objects at different places within one tile.
        o->m_Pos.m_SubX = uint8_t(10 + 13 * i);
    }
    Occupant(street);
    Add<CMapObject>(6, street, street->m_X, street->m_Y);
    int32_t s = 0, r = 0;
    // Taking off 320 and 240, half of the 640 by 480 screen, puts the street tile with the added
    // objects in the middle of the collected rectangle.
    MapRectStart((street->m_X + street->m_Y) * 96 - 320, (street->m_Y - street->m_X) * 48 - 240, 0, 0, 0, &s, &r);
    m_City->CollectTiles(s, r, 27, 20, 0);
    m_City->SortDrawList();
    const int n = m_City->m_DrawListCount;
    ASSERT_GT(n, 50);
    // A group that is missing gives n here and -1 from lastOf, so a comparison with it would pass
    // without checking anything. The objects added above are there to fill the groups.
    auto firstOf = [&](auto pred) {
        for (int i = 0; i < n; ++i)
            if (pred(Record(i)->m_Kind)) return i;
        return n;
    };
    auto lastOf = [&](auto pred) {
        for (int i = n - 1; i >= 0; --i)
            if (pred(Record(i)->m_Kind)) return i;
        return -1;
    };
    EXPECT_EQ(Record(0)->m_Kind, kDrawAmbient);
    // Each check sets the last place of one group against the first place of the next, so a single
    // record out of order fails it. Kinds that no middle check names are held only between the
    // ambients and the streets.
    EXPECT_LT(lastOf([](int k) { return k == kDrawAmbient; }), firstOf([](int k) { return k != kDrawAmbient; }));
    EXPECT_LT(lastOf([](int k) { return k <= 3 || k == 7 || k == 8; }), firstOf([](int k) { return k == kDrawShadow; }));
    EXPECT_LT(lastOf([](int k) { return k == kDrawShadow; }), firstOf([](int k) { return k == kDrawOccupant; }));
    EXPECT_LT(lastOf([](int k) { return k != kDrawStreet; }), firstOf([](int k) { return k == kDrawStreet; }));
}

}  // namespace
