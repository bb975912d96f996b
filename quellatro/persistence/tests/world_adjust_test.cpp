// What a loaded world still needs, on cities built in memory: the set-up's texts, religious
// leaders kept only as runners of their charities, the officials at their landmarks, the
// editors in their quarters, the traffic limit and the parks' surroundings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "law/fbi.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "movement/vehicle_kinds.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "persistence/world_file.h"
#include "frontend/game_setup.h"
#include "shell/app_state.h"
#include "world_file_fixture.h"

namespace {

// Each test starts from a city built in memory, changes just the state its rule looks at, and then
// runs either one worldfile function or the whole AdjustLoadedWorld. Results are read back from
// the city's lists, tiles and m_DeleteQueue. Objects taken out of the world are expected in that
// queue, still alive, so pointers kept from before the call can be compared and read afterwards.
class WorldAdjustTest : public WorldFileTest {
protected:
    void SetUp() override {
        WorldFileTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests may rely on a built
        // map.
        ASSERT_EQ(Build(5), 1);
    }
    bool Queued(const CMapObject* o) {
        for (CMapObject* q : C().m_DeleteQueue)
            if (q == o) return true;
        return false;
    }
    /// Puts a street tile in place of the tile at (x, y).
    CStreetTile* MakeStreet(int x, int y) {
        // A cell holds 5 by 5 tiles, so tile (11, 15) is At(1, 0) of cell (2, 3). The slot is
        // taken by reference because the new tile must replace the cell's own pointer.
        CMapTile*& slot = C().GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        // The old tile is freed at once, so a pointer to it taken earlier is no longer valid.
        delete slot;
        CStreetTile* t = new CStreetTile;
        // The map is 200 by 160 tiles, so both coordinates fit in a byte.
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        slot = t;
        return t;
    }
    static void Decorate(CMapTile* t, int16_t graphic) {
        CMapObject* o = new CMapObject;
        o->m_Kind = 2;
        o->m_AnimSet = graphic;
        o->m_Pos = CMapPos(t->m_X, t->m_Y, 48, 48);
        t->AddObject(o);
    }
    // Lists the graphics from the head of the tile's object chain. The object added last stands
    // first: decorating with 41 and then 38 gives {38, 41}.
    static std::vector<int> Graphics(const CMapTile* t) {
        std::vector<int> g;
        for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) g.push_back(o->m_AnimSet);
        return g;
    }
};

TEST_F(WorldAdjustTest, TheTrafficLimitTakesCarsAndTrucksInProportion) {
    struct Case {
        int cars, trucks, limit, carsLeft, trucksLeft;
    };
    // The excess is shared by the cars' part of the total, rounded down, and the trucks give the
    // rest: 170 * 200 / 250 = 136 cars, while 21 * 1 / 121 gives 0.
    const Case cases[] = {
        {200, 50, 80, 64, 16},   // e = 170: 136 cars and 34 trucks go
        {1, 120, 100, 1, 99},    // c = 0: the car stays, 21 trucks go
        {10, 10, 20, 10, 10},    // within the limit
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cars);
        city& c = C();
        // The cases share one city, so vehicles of the built map or the previous case would spoil
        // the counts.
        c.m_Cars.DeleteAll();
        c.m_Trucks.DeleteAll();
        std::vector<CMapObject*> made;
        for (int i = 0; i < k.cars; ++i) {
            CCar* car = new CCar;
            c.m_Cars.AddUnique(car);
            made.push_back(car);
        }
        for (int i = 0; i < k.trucks; ++i) {
            CTruck* truck = new CTruck;
            c.m_Trucks.AddUnique(truck);
            made.push_back(truck);
        }
        // Taken before the cut. Each case leaves at least one car, so the tail can still be read
        // afterwards.
        CCar* lastCar = k.cars ? c.m_Cars.m_Tail->m_Element : nullptr;
        worldfile::ApplyTrafficLimit(c, k.limit);
        EXPECT_EQ(c.m_Cars.m_Count, k.carsLeft);
        EXPECT_EQ(c.m_Trucks.m_Count, k.trucksLeft);
        // The removed come from the lists' fronts and wait in the deletion queue.
        if (lastCar) {
            EXPECT_EQ(c.m_Cars.m_Tail->m_Element, lastCar);
        }
        EXPECT_EQ(c.m_DeleteQueue.m_Count, k.cars + k.trucks - k.carsLeft - k.trucksLeft);
        // The queue count is compared as a total, so it must be empty again before the next case.
        c.m_DeleteQueue.DeleteAll();
    }
}

TEST_F(WorldAdjustTest, TheLimitIsAFifthOfTheCountedBlocksAtMost150) {
    city& c = C();
    // Fills the 40 by 32 blocks row by row: the first `counted` get the type, the rest 0, which
    // does not count.
    auto setTypes = [&c](int counted, int type) {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) c.GetCell(x, y)->m_Type = n++ < counted ? type : 0;
    };
    setTypes(400, 1);
    EXPECT_EQ(worldfile::TrafficLimit(c), 80);
    // A fifth of 1280 would be 256, so the cap decides here.
    setTypes(1280, 57);
    EXPECT_EQ(worldfile::TrafficLimit(c), 150);
    setTypes(1280, 5);
    EXPECT_EQ(worldfile::TrafficLimit(c), 0);
    // The values stand on both sides of each change in the answer, such as 4, 5 and 6, or 57 and
    // 58.
    for (int t : {1, 4, 6, 18, 39, 42, 57}) EXPECT_TRUE(worldfile::CountsForTraffic(t)) << t;
    for (int t : {0, 5, 19, 38, 40, 41, 58, 70}) EXPECT_FALSE(worldfile::CountsForTraffic(t)) << t;
}

TEST_F(WorldAdjustTest, EditorsTakeTheQuartersAndAFifthGoesWithHisReporters) {
    city& c = C();
    std::vector<CReporter*> reporters;
    for (int i = 0; i < 5; ++i) {
        CNewspaperEditor* e = new CNewspaperEditor;
        CReporter* r = new CReporter;
        e->m_Reporters.AddUnique(r);
        reporters.push_back(r);
        c.m_Editors.AddUnique(e);
    }
    // Kept now because the adjustment takes him out of the list.
    CNewspaperEditor* fifth = c.m_Editors.m_Tail->m_Element;
    c.AdjustLoadedWorld();
    ASSERT_EQ(c.m_Editors.m_Count, 4);
    EXPECT_TRUE(Queued(fifth));
    EXPECT_TRUE(Queued(reporters[4]));
    EXPECT_EQ(fifth->m_Reporters.m_Count, 0);
    int i = 0;
    for (CNewspaperEditor* e : c.m_Editors) {
        SCOPED_TRACE(i);
        // Offices are landmark sites 14 to 17, given out in list order.
        const CMapPos& office = c.m_LandmarkSites[14 + i];
        EXPECT_EQ(e->m_Office.m_X, office.m_X);
        EXPECT_EQ(e->m_Pos.m_Y, office.m_Y);
        EXPECT_EQ(reporters[size_t(i)]->m_Pos.m_X, office.m_X);
        EXPECT_EQ(e->m_Beat.CountSet(), 20 * 16);
        ++i;
    }
    // The third editor has columns 20 to 39 and rows 16 to 31; two opposite corners and the blocks
    // just outside are tested.
    const CBitGrid& beat = c.m_Editors.GetAt(2)->m_Element->m_Beat;
    EXPECT_TRUE(beat.TestBit(20, 16));
    EXPECT_TRUE(beat.TestBit(39, 31));
    EXPECT_FALSE(beat.TestBit(19, 16));
    EXPECT_FALSE(beat.TestBit(20, 15));
}

TEST_F(WorldAdjustTest, OfficialsStandAtTheirLandmarksAndReligiousLeadersOnlyAtTheirCharities) {
    city& c = C();
    c.m_pMayor = new CMayor;
    c.m_pPoliceChief = new CPoliceChief;
    c.m_pFbiHead = new CFbiHead;
    CJudge* judge = new CJudge;
    CAttorney* attorney = new CAttorney;
    c.m_Judges.AddUnique(judge);
    c.m_Attorneys.AddUnique(attorney);
    // A charity of the built map, run by the first leader; the second has none.
    CPlot* charity = nullptr;
    for (int y = 0; y < 160 && !charity; ++y)
        for (int x = 0; x < 200 && !charity; ++x)
            if (CMapTile* t = c.GetTile(x, y); t && t->GetKind() == kTileCharity) charity = dynamic_cast<CPlot*>(t);
    ASSERT_NE(charity, nullptr);
    CReligiousLeader* kept = new CReligiousLeader;
    kept->m_HomeX = charity->m_X;
    kept->m_HomeY = charity->m_Y;
    kept->SetPosition(CMapPos(charity->m_X, charity->m_Y, 20, 30));
    charity->m_pRunner = kept;
    // He shares the home tile of the first leader, so only the charity's m_pRunner tells the two
    // apart.
    CReligiousLeader* gone = new CReligiousLeader;
    gone->m_HomeX = charity->m_X;
    gone->m_HomeY = charity->m_Y;
    c.m_Civilians.AddUnique(kept);
    c.m_Civilians.AddUnique(gone);
    c.AdjustLoadedWorld();

    EXPECT_EQ(c.m_Civilians.m_Count, 1);
    EXPECT_TRUE(Queued(gone));
    // The 30 comes from the position set above; the home fields hold no sub-position.
    EXPECT_EQ(kept->m_Church.m_SubY, 30);
    struct Placed {
        CPerson* person;
        const CMapPos& site;
        bool runs;
    };
    const Placed placed[] = {
        {c.m_pMayor, c.m_CivicSites[2], true},  {c.m_pPoliceChief, c.m_CivicSites[0], true},
        {c.m_pFbiHead, c.m_CivicSites[1], true}, {judge, c.m_CivicSites[3], false},
        {attorney, c.m_CivicSites[3], false},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(int(p.person->m_Kind));
        EXPECT_EQ(p.person->m_Pos.m_X, p.site.m_X);
        EXPECT_EQ(p.person->m_Pos.m_Y, p.site.m_Y);
        EXPECT_EQ(p.person->m_HomeX, p.site.m_X);
        EXPECT_EQ(p.person->m_HomeY, p.site.m_Y);
        // A landmark tile that is not a plot gives null, and the runner is then not checked.
        CPlot* plot = dynamic_cast<CPlot*>(c.GetTile(p.site.m_X, p.site.m_Y));
        if (p.runs && plot) {
            EXPECT_EQ(plot->m_pRunner, p.person);
        }
    }
    // The chief's and the head's headquarters are their landmarks.
    for (const auto& [hq, site] : {std::pair{&c.m_pPoliceChief->m_StationPos, c.m_CivicSites[0]},
                                   std::pair{&c.m_pFbiHead->m_HeadquartersPos, c.m_CivicSites[1]}}) {
        // Here the sub-position must match too, whereas the loop above compares only tiles.
        EXPECT_EQ(hq->m_X, site.m_X);
        EXPECT_EQ(hq->m_Y, site.m_Y);
        EXPECT_EQ(hq->m_SubX, site.m_SubX);
        EXPECT_EQ(hq->m_SubY, site.m_SubY);
    }
}

TEST_F(WorldAdjustTest, TheSetUpsTextsReplaceTheFilesAndItsOptionsComeFromTheRules) {
    city& c = C();
    // The goal travels from the city to the set-up, the description the other way.
    c.m_GoalAssets = 123456;
    // g_GameSetup outlives this test, so its pointer is put back at the end. The checks are
    // EXPECTs, which let that happen even when one fails.
    char* oldDescription = g_GameSetup.m_pDescription;
    g_GameSetup.m_pDescription = static_cast<char*>(std::malloc(16));
    std::strcpy(g_GameSetup.m_pDescription, "Chicago 1929");
    c.AdjustLoadedWorld();
    EXPECT_STREQ(c.m_pScenarioText, "Chicago 1929") << "the scenario's text, which the briefing shows";
    EXPECT_EQ(g_GameSetup.m_Options.m_WealthGoal, 123456);
    std::free(g_GameSetup.m_pDescription);
    g_GameSetup.m_pDescription = oldDescription;
}

TEST_F(WorldAdjustTest, TheStreetsAroundALargeParkLoseTheirDecorations) {
    city& c = C();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) c.GetCell(x, y)->m_Type = 0;
    // Corners at blocks (2, 2), (5, 2) and (5, 6): tiles 10..29 by 10..34.
    c.GetCell(2, 2)->m_Type = 28;
    c.GetCell(5, 2)->m_Type = 27;
    c.GetCell(5, 6)->m_Type = 30;
    // The park's left edge is column 10. This tile lies one column inside it, the next two lie two
    // and five inside, and the last is on the edge column itself.
    CStreetTile* ring = MakeStreet(11, 15);
    CStreetTile* inner = MakeStreet(12, 20);
    CStreetTile* middle = MakeStreet(15, 15);
    CStreetTile* outside = MakeStreet(10, 15);
    for (CStreetTile* t : {ring, inner, middle, outside}) {
        Decorate(t, 41);
        Decorate(t, 38);
    }
    worldfile::ClearParkRings(c);
    EXPECT_TRUE(Graphics(ring).empty());
    // Two columns in, only graphic 38 goes; one column in, both go.
    EXPECT_EQ(Graphics(inner), std::vector<int>{41});
    EXPECT_EQ(Graphics(middle), (std::vector<int>{38, 41}));
    EXPECT_EQ(Graphics(outside), (std::vector<int>{38, 41}));
}

}  // namespace
