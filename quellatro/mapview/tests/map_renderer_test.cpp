// The renderer's geometry, the cut-away decision, the hit tests and the territory border codes.
#include <gtest/gtest.h>

#include <memory>

#include "city/city.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/plot.h"
#include "mapview/map_renderer.h"
#include "shell/shell_globals.h"

namespace {

TEST(MapGeometry, ScreenPointsGiveMapPointsInBothViewsDividingTowardZero) {
    struct Case {
        int a, b, px, py, turned, mx, my;
    };
    const Case cases[] = {
        {1000, 500, 0, 0, 0, -48, 1048},  {1000, 500, 1, 3, 0, -51, 1051}, {-7, -3, 2, 0, 0, -47, 43},
        {-8, 0, 1, 0, 0, -51, 45},        {1000, 500, 10, 20, 1, 159, 831}, {-3, 0, 0, 0, 1, 143, -145},
        {0, 0, 3, 1, 1, 144, -146},
    };
    for (const Case& c : cases) {
        const CMapPoint p = ScreenToMap(c.a, c.b, c.px, c.py, c.turned);
        EXPECT_EQ(p.x, c.mx) << c.a << "," << c.b << " " << c.px << "," << c.py << " turned " << c.turned;
        EXPECT_EQ(p.y, c.my) << c.a << "," << c.b << " " << c.px << "," << c.py << " turned " << c.turned;
    }
    // Map to screen is the inverse wherever no division rounds.
    for (int turned : {0, 1})
        for (int px = -10; px <= 30; px += 2)
            for (int py = -7; py <= 9; ++py) {
                const CMapPoint p = ScreenToMap(1234, -77, px, py, turned);
                int32_t x = 0, y = 0;
                MapToScreen(1234, -77, p.x, p.y, turned, &x, &y);
                EXPECT_EQ(x, px);
                EXPECT_EQ(y, py);
            }
}

TEST(MapGeometry, TheStartPointOfARectangleFollowsTheView) {
    int32_t s = 0, r = 0;
    MapRectStart(1000, 500, 30, 40, 0, &s, &r);
    EXPECT_EQ(s, 1030);
    EXPECT_EQ(r, 539);
    MapRectStart(1000, 500, 30, 40, 1, &s, &r);
    EXPECT_EQ(s, 970);
    EXPECT_EQ(r, 459);
}

class RendererCity : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenWidth = 640;
        ScreenHeight = 480;
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        m_City->CreateCells();
    }
    void TearDown() override {
        m_City.reset();
        g_pCity = nullptr;
    }
    std::unique_ptr<city> m_City;
};

TEST_F(RendererCity, TheCutAwayDecisionFollowsTheViewAndTheWindow) {
    CPlot t;
    t.m_X = 12, t.m_Y = 17;  // block centre (10 x 96 + 240, 15 x 96 + 240) = (1200, 1680)
    t.m_Kind = kTilePlot;
    CMapRenderState& rs = m_City->m_Render;
    struct Case {
        int turned, mainMap;
        CMapPoint p1, p2, q3, q4;
        int cut, level;
    };
    const CMapPoint far{0, 9999}, nearN{1199, 1681}, c{1200, 1680}, farT{9999, 0}, nearT{1201, 1679};
    const Case cases[] = {
        // Main map, normal view: below P1's wedge and above P2: cut; the level grows downwards.
        {0, 1, farT, nearN, c, c, 1, 0},
        {0, 1, farT, nearN, farT, c, 1, 1},
        {0, 1, farT, nearN, farT, farT, 1, 2},
        {0, 1, far, nearN, c, c, 0, 0},   // inside P1's wedge
        {0, 1, farT, farT, c, c, 0, 0},   // not above P2
        // Turned: the wedges open the other way.
        {1, 1, far, nearT, c, c, 1, 0},
        {1, 1, far, nearT, far, far, 1, 2},
        {1, 1, farT, nearT, c, c, 0, 0},
        // City view: P1 alone, always level 0.
        {0, 0, {1201, 1679}, {}, {}, {}, 1, 0},
        {0, 0, c, {}, {}, {}, 0, 0},
        {1, 0, {1199, 1681}, {}, {}, {}, 1, 0},
        {1, 0, {1201, 1679}, {}, {}, {}, 0, 0},
    };
    for (const Case& k : cases) {
        rs.m_P1 = k.p1, rs.m_P2 = k.p2, rs.m_Q3 = k.q3, rs.m_Q4 = k.q4;
        int32_t level = -1;
        EXPECT_EQ(m_City->IsBlockCutAway(&t, k.turned, k.mainMap, &level), k.cut)
            << "turned " << k.turned << " main " << k.mainMap << " P1 " << k.p1.x << "," << k.p1.y;
        if (k.cut) {
            EXPECT_EQ(level, k.level) << "Q3 " << k.q3.x << "," << k.q3.y;
        }
    }
    // Buildings hidden: every block counts as cut at level 0, unless the cut-away is off.
    rs.m_P1 = rs.m_P2 = {};
    m_City->m_MapDrawFlag = 0;
    int32_t level = -1;
    EXPECT_EQ(m_City->IsBlockCutAway(&t, 0, 1, &level), 1);
    EXPECT_EQ(level, 0);
    rs.m_AutoCutAway = 0;
    EXPECT_EQ(m_City->IsBlockCutAway(&t, 0, 1, &level), 0);
}

TEST_F(RendererCity, TheFirstHitRectangleIsTheNearestAndTheSelectionSkipsOnlyDirectRepeats) {
    int a = 0, b = 0, c = 0;
    auto rect = [](int x, int y, int w, int h, void* o) {
        CHitRect r;
        r.m_Corner = (uint32_t(x) << 16) | uint32_t(y);
        r.m_Size = (uint32_t(w) << 16) | uint32_t(h);
        r.m_pObject = o;
        return r;
    };
    m_City->m_Render.m_HitRects = {rect(10, 10, 20, 30, &a), rect(20, 20, 20, 30, &b), rect(22, 22, 4, 4, &b),
                                   rect(60, 10, 10, 10, &a), rect(100, 100, 10, 10, &c)};
    EXPECT_EQ(m_City->FindHitObject(25, 25), &a) << "drawn first, nearest";
    EXPECT_EQ(m_City->FindHitObject(35, 45), &b);
    EXPECT_EQ(m_City->FindHitObject(30, 10), nullptr) << "right edge is outside";
    EXPECT_EQ(m_City->FindHitObject(10, 39), &a);
    EXPECT_EQ(m_City->FindHitObject(10, 40), nullptr);
    std::vector<void*> list = {&c};
    m_City->CollectHitObjects(0, 0, 200, 200, list);
    EXPECT_EQ(list, (std::vector<void*>{&a, &b, &a, &c})) << "b twice in a row once, a again later";
    m_City->CollectHitObjects(10, 9, 111, 111, list);
    EXPECT_EQ(list, (std::vector<void*>{&a, &b, &a, &c}));
    m_City->CollectHitObjects(10, 10, 110, 110, list);
    EXPECT_EQ(list, (std::vector<void*>{&b})) << "the top must lie below the selection's, the far edges inside";
}

class Territory : public RendererCity {
protected:
    void SetUp() override {
        RendererCity::SetUp();
        for (int g = 0; g < 4; ++g) {
            m_Leaders[g].m_GangNumber = uint8_t(g);
            m_City->m_Gangs[g] = &m_Leaders[g];
        }
        m_City->m_PlayerSlot = 0;
        m_City->m_pPlayerGang = &m_Leaders[0];
    }
    void TearDown() override {
        for (CGangLeader*& g : m_City->m_Gangs) g = nullptr;
        m_City->m_pPlayerGang = nullptr;
        RendererCity::TearDown();
    }
    // A block counts for g: its territory byte and an inner building of g the player flagged.
    // The building is taken over as the game does, which sets the byte.
    void Claim(int g, int bx, int by, bool flagged = true) {
        CMapCell* cell = m_City->GetCell(bx, by);
        if (!cell->At(2, 2)) {
            auto* p = new CPlot;
            p->m_X = uint8_t(bx * 5 + 2), p->m_Y = uint8_t(by * 5 + 2);
            p->m_Kind = kTilePlot;
            cell->At(2, 2) = p;
        }
        auto* p = static_cast<CPlot*>(cell->At(2, 2));
        p->SetOwner(&m_Leaders[g]);
        p->ClearGangFlags();
        if (flagged) p->SetGangFlag(0);
    }
    uint8_t& TerritoryByte(int g, int bx, int by) { return m_City->GetCell(bx, by)->m_OwnedTiles[g]; }
    uint8_t Code(int g, int bx, int by) const { return m_City->m_Render.m_TerritoryBorders[g][by * 40 + bx]; }
    CGangLeader m_Leaders[4];
};

TEST_F(Territory, BorderCodesOpenTowardsCountingNeighboursWithInnerCorners) {
    Claim(1, 20, 10);  // alone
    for (int y = 3; y <= 5; ++y)
        for (int x = 3; x <= 5; ++x) Claim(2, x, y);
    // An L of three blocks: the corner block gets an inner corner towards the open diagonal.
    Claim(3, 30, 20), Claim(3, 31, 20), Claim(3, 30, 21);
    Claim(0, 10, 10, false);  // not flagged by the player: does not count
    m_City->UpdateTerritoryBorders();
    EXPECT_EQ(Code(1, 20, 10), 15);
    EXPECT_EQ(Code(2, 4, 4), 0) << "the middle of a 3 x 3 square";
    EXPECT_EQ(Code(2, 3, 3), 15 & ~8 & ~2) << "top-left corner: open right and down, its diagonal counts";
    EXPECT_EQ(Code(2, 4, 3), 1) << "top edge";
    EXPECT_EQ(Code(3, 30, 20), (15 & ~8 & ~2) | 0x80) << "right and below count, the block between them not";
    EXPECT_EQ(Code(3, 31, 20), 15 & ~4);
    EXPECT_EQ(Code(3, 30, 21), 15 & ~1);
    EXPECT_EQ(Code(0, 10, 10), 0);
    EXPECT_EQ(Code(1, 21, 10), 0);
    // The player knows of the rivals' counting blocks, not of his own.
    const CBitGrid& known = m_Leaders[0].m_KnownTerritory;
    EXPECT_TRUE(known.TestBit(20, 10));
    EXPECT_TRUE(known.TestBit(4, 4));
    EXPECT_TRUE(known.TestBit(30, 21));
    EXPECT_FALSE(known.TestBit(10, 10));
    EXPECT_FALSE(known.TestBit(21, 10));
    // Recomputing starts from a cleared grid; the block's own byte decides, not the gang's grid.
    TerritoryByte(1, 20, 10) = 0;
    m_City->UpdateTerritoryBorders();
    EXPECT_FALSE(m_Leaders[0].m_KnownTerritory.TestBit(20, 10));
    EXPECT_EQ(Code(1, 20, 10), 0);
}

TEST_F(Territory, AnInnerCornerNeedsTheDiagonalFreeOfTheGangsTerritoryAndBuildings) {
    Claim(1, 10, 10), Claim(1, 9, 10), Claim(1, 10, 9);
    m_City->UpdateTerritoryBorders();
    EXPECT_EQ(Code(1, 10, 10), (15 & ~4 & ~1) | 0x10) << "left and above count";
    // The diagonal in the gang's territory without a flagged building closes the corner.
    TerritoryByte(1, 9, 9) = 1;
    m_City->UpdateTerritoryBorders();
    EXPECT_EQ(Code(1, 10, 10), 15 & ~4 & ~1);
    EXPECT_EQ(Code(1, 9, 9), 0) << "territory alone does not count";
}

}  // namespace
