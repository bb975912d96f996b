// Places in words: the phrase of every kind of street block and place in it, the texts of the
// building tiles, the streets at the map's east and south edges; and the searches for
// buildings near a place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "city/city.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map_build_fixture.h"

namespace {

char* Owned(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

class LocationTest : public MapBuildTest {
protected:
    void SetUp() override {
        MapBuildTest::SetUp();
        C().CreateCells();
        for (int i = 0; i <= 40; ++i) C().m_VertStreetNames[i] = Owned("V" + std::to_string(i));
        for (int j = 0; j <= 32; ++j) C().m_HorzStreetNames[j] = Owned("H" + std::to_string(j));
        for (CTramLine& l : C().m_TramLinesY) l.m_Coord = 2;
    }
    /// A block of street tiles only, with the type the phrase is chosen by.
    void StreetBlock(int bx, int by, int type) {
        CMapCell* cell = C().GetCell(bx, by);
        if (cell->m_Type == 58) cell->SetType(58);  // every place a street tile
        cell->m_Type = type;
    }
    std::string Describe(int x, int y, const std::string& before = "") {
        std::string s = before;
        CMapPos p(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        p.DescribeLocation(s);
        return s;
    }
};

struct Case {
    int type, bx, by, tx, ty;
    const char* text;
};

TEST_F(LocationTest, StreetPhrasesByBlockTypeAndPlace) {
    const Case cases[] = {
        {19, 3, 7, 2, 2, "the BROOKLYN river between H7 & H8"},
        {19, 3, 7, 2, 0, "On H7 between V3 & V4 by the BROOKLYN river"},
        {19, 3, 7, 4, 4, "On H8 & V4 by the BROOKLYN river"},
        {19, 3, 7, 0, 2, "the BROOKLYN river between H7 & H8"},
        {20, 3, 7, 2, 2, "the BROOKLYN river between V3 & V4"},
        {20, 3, 7, 0, 2, "the BROOKLYN river crossing V3"},
        {20, 3, 7, 4, 1, "the BROOKLYN river crossing V4"},
        {20, 3, 7, 2, 4, "On H8 between V3 & V4 by the BROOKLYN river"},
        {20, 3, 7, 0, 0, "On H7 & V3 by the BROOKLYN river"},
        {21, 3, 7, 0, 0, "On V3 & H7 by the BROOKLYN river"},
        {21, 3, 7, 4, 0, "the corner of V4 & H7 by the BROOKLYN river"},
        {21, 3, 7, 2, 0, "On H7 between V3 & V4 by the BROOKLYN river"},
        {21, 3, 7, 2, 4, "the BROOKLYN river crossing H8"},
        {21, 3, 7, 0, 2, "the BROOKLYN river crossing V3"},
        {21, 3, 7, 4, 2, "On V4 between H7 & H8 by the BROOKLYN river"},
        {21, 3, 7, 2, 2, "the BROOKLYN river between H7, V3, H8 & V4"},
        {22, 3, 7, 0, 0, "the corner of V3 & H7 by the BROOKLYN river"},
        {22, 3, 7, 0, 4, "On V3 & H8 by the BROOKLYN river"},
        {23, 3, 7, 1, 0, "the BROOKLYN river crossing H7"},
        {23, 3, 7, 3, 4, "On H8 between V3 & V4 by the BROOKLYN river"},
        {23, 3, 7, 0, 3, "On V3 between H7 & H8 by the BROOKLYN river"},
        {23, 3, 7, 4, 3, "the BROOKLYN river crossing V4"},
        {23, 3, 7, 4, 4, "On V4 & H8 by the BROOKLYN river"},
        {24, 3, 7, 4, 4, "the corner of V4 & H8 by the BROOKLYN river"},
        {24, 3, 7, 2, 4, "the BROOKLYN river crossing H8"},
        {24, 3, 7, 0, 1, "On V3 between H7 & H8 by the BROOKLYN river"},
        {26, 3, 7, 1, 1, "In LINCOLN park between H7, V3, H8 & V4"},
        {33, 20, 16, 0, 0, "In LINCOLN park between H16, V20, H17 & V21"},
        {25, 21, 16, 4, 4, "In JEFFERSON park between H16, V21, H17 & V22"},
        {29, 20, 17, 2, 2, "In WASHINGTON park between H17, V20, H18 & V21"},
        {32, 21, 17, 2, 2, "In GRANT park between H17, V21, H18 & V22"},
        {34, 3, 7, 2, 0, "On H7 between V3 & V4"},
        {34, 3, 7, 0, 3, "On H7 by V3"},
        {34, 3, 7, 4, 1, "On H7 by V4"},
        {35, 3, 7, 2, 2, "On V3 between H7 & H8"},
        {35, 3, 7, 2, 4, "On V3 by H8"},
        {35, 3, 2, 2, 3, "the junction of V3 & H2"},
        {37, 3, 7, 2, 2, "On V3 bridge"},
        {37, 3, 7, 2, 0, "On V3 bridge by H7"},
        {39, 3, 7, 2, 2, "On PACIFIC railroad between H7 & H8"},
        {39, 3, 7, 2, 4, "On PACIFIC railroad through H8"},
        {39, 3, 7, 0, 2, "On V3 between H7 & H8 by the PACIFIC railroad"},
        {39, 3, 7, 4, 0, "the junction of V4 & H7 by the PACIFIC railroad"},
        {40, 3, 7, 1, 2, "On PACIFIC railroad bridge"},
        {40, 3, 7, 1, 4, "On PACIFIC railroad bridge by H8"},
        // Every other type: the corners, edges and centre of an ordinary block.
        {2, 3, 7, 4, 0, "On the corner of V4 & H7"},
        {2, 3, 7, 2, 0, "On H7 between V3 & V4"},
        {2, 3, 7, 2, 3, "On H8 between V3 & V4"},
        {2, 3, 7, 2, 2, "the center of V3, H7, V4 & H8"},
        {2, 3, 7, 0, 2, "On V3 between H7 & H8"},
        {2, 3, 7, 3, 3, "On the corner of V4 & H8"},
        {36, 3, 7, 1, 1, "On the corner of V3 & H7"},
        {62, 3, 7, 2, 0, "On H7 between V3 & V4"},
        // The east and south edge streets name the last lines and read nothing beyond them.
        {2, 39, 7, 4, 0, "On the corner of V40 & H7"},
        {2, 39, 7, 3, 2, "On V40 between H7 & H8"},
        {2, 3, 31, 2, 4, "On H32 between V3 & V4"},
        {2, 39, 31, 4, 4, "On the corner of V40 & H32"},
        {2, 39, 31, 2, 2, "the center of V39, H31, V40 & H32"},
    };
    for (const Case& k : cases) {
        StreetBlock(k.bx, k.by, k.type);
        EXPECT_EQ(Describe(k.bx * 5 + k.tx, k.by * 5 + k.ty), k.text)
            << "type " << k.type << " block " << k.bx << "," << k.by << " place " << k.tx << "," << k.ty;
    }
    EXPECT_STREQ(C().m_ParkNames[3], "GRANT");
    EXPECT_STREQ(C().m_pRailroadName, "PACIFIC");
    EXPECT_STREQ(C().m_pRiverName, "BROOKLYN");
}

TEST_F(LocationTest, AMissingStreetNameWritesNothing) {
    StreetBlock(3, 7, 2);
    delete[] C().m_VertStreetNames[4];
    C().m_VertStreetNames[4] = nullptr;
    EXPECT_EQ(Describe(19, 35, "kept"), "kept") << "the corner of V4 & H7";
    EXPECT_EQ(Describe(17, 35, "kept"), "kept") << "H7 between V3 & V4";
    EXPECT_EQ(Describe(15, 35), "On the corner of V3 & H7");
    EXPECT_EQ(Describe(-1, 35, "kept"), "kept") << "no tile";
    EXPECT_EQ(Describe(200, 35, "kept"), "kept") << "no tile";
}

// Building tiles are named by their business, or not at all while the player's gang does not
// know them.
TEST_F(LocationTest, BuildingTilesByKind) {
    ASSERT_EQ(Build(4242), 1);
    for (int j = 0; j <= 32; ++j)
        if (!C().m_HorzStreetNames[j]) C().m_HorzStreetNames[j] = Owned("H" + std::to_string(j));
    C().m_PlayerSlot = 1;
    CMapTile *centrePlot = nullptr, *otherPlot = nullptr, *business = nullptr, *alley = nullptr, *plain = nullptr;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            CMapTile* t = C().GetTile(x, y);
            const int kind = t->GetKind();
            const bool centre = x % 5 == 2 && y % 5 == 2;
            if (kind == kTilePlot && centre && !centrePlot) centrePlot = t;
            if (kind == kTilePlot && !centre && !otherPlot) otherPlot = t;
            if (kind == kTileBusiness && !business) business = t;
            if (kind == 12 && !alley) alley = t;
            if (kind == 13 && !plain) plain = t;
        }
    ASSERT_TRUE(centrePlot && otherPlot && business && alley);
    auto name = [&](CMapTile* t) { return Describe(t->m_X, t->m_Y); };
    auto recordName = [](CMapTile* t) { return dynamic_cast<CPlot*>(t)->GetEconomicsRecord().legal->m_szName; };
    EXPECT_EQ(name(centrePlot), "Unknown");
    dynamic_cast<CPlot*>(centrePlot)->SetGangFlag(0);
    EXPECT_EQ(name(centrePlot), "Unknown") << "known to another gang only";
    dynamic_cast<CPlot*>(centrePlot)->SetGangFlag(1);
    EXPECT_EQ(name(centrePlot), recordName(centrePlot));
    EXPECT_EQ(name(otherPlot), recordName(otherPlot));
    EXPECT_EQ(name(business), recordName(business));
    EXPECT_EQ(name(alley), "Alley");
    if (plain) {
        EXPECT_EQ(name(plain), "Unknown");
    }

    // Premises: unknown until the player's gang knows them, then the illegal business.
    CMapCell* cell = C().GetCell(otherPlot->m_X / 5, otherPlot->m_Y / 5);
    CMapPos at(otherPlot->m_X, otherPlot->m_Y, 48, 48);
    CMapTile* premises = cell->ReplaceTileAt(at, kTilePremises, 3);
    ASSERT_NE(premises, nullptr);
    EXPECT_EQ(name(premises), "Unknown");
    dynamic_cast<CPlot*>(premises)->SetGangFlag(1);
    EXPECT_EQ(name(premises), C().m_IllegalEconomy.GetRecord(3)->m_szName);
}

TEST_F(LocationTest, TheDoorlessTestInBothForms) {
    ASSERT_EQ(Build(77), 1);
    DoorsEverywhere();
    CMapPos building;
    for (int y = 0; y < 160 && building.m_X < 0; ++y)
        for (int x = 0; x < 200 && building.m_X < 0; ++x)
            if (CMapPos(int16_t(x), int16_t(y), 48, 48).HasUsableDoor()) building = CMapPos(int16_t(x), int16_t(y), 48, 48);
    ASSERT_GE(building.m_X, 0);
    CMapPos p(0, 0, 10, 20);
    EXPECT_EQ(p.SetAndTestDoorless(building.m_X, building.m_Y), 0);
    EXPECT_EQ(p, CMapPos(building.m_X, building.m_Y, 10, 20)) << "the sub-position stays";
    EXPECT_EQ(SetAndTestDoorless(p, 2, 0), 1) << "a street tile has no door";
    EXPECT_EQ(p, CMapPos(2, 0, 10, 20));
    EXPECT_EQ(CMapPos(-5, 3, 48, 48).HasUsableDoor(), 0);
}

TEST_F(LocationTest, BuildingSearchesNearAPlace) {
    ASSERT_EQ(Build(2), 1);
    DoorsEverywhere();
    GameRandomSeed(3);
    const CMapPos start(100, 80, 48, 48);
    CMapPos found;
    found.FindBuildingWithoutRunner(start);
    ASSERT_GE(found.m_X, 0);
    CMapTile* t = C().GetTile(found.m_X, found.m_Y);
    EXPECT_GE(t->GetKind(), 1);
    EXPECT_EQ(t->GetRunnerGang(), 15);

    // No gang holds anything yet: the search reports that it found nothing.
    CMapPos near = start;
    EXPECT_EQ(near.FindGangBuildingNear(10, 2), 0);
}

TEST_F(LocationTest, NoBuildingAnywhereLeavesThePositionAsItWas) {
    for (int by = 0; by < 32; ++by)
        for (int bx = 0; bx < 40; ++bx) StreetBlock(bx, by, 2);
    CMapPos p(7, 9, 11, 12);
    p.FindBuildingWithoutRunner(CMapPos(100, 80, 48, 48));
    EXPECT_EQ(p, CMapPos(7, 9, 11, 12));
}

}  // namespace
