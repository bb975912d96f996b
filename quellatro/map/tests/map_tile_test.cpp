// Map tiles: object chains, ownership answers of non-building tiles, marks, the tile record,
// shot impacts and the weekly clean-up.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <typeinfo>
#include <vector>

#include "known_objects.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/premises.h"
#include "map/shot_impact.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "map_fixture.h"
#include "movement/vehicle_kinds.h"

namespace {

// Checks the tile's side of the map: its chains of objects and occupants, its answers about gangs,
// its marks, its save record, the shot impacts placed on it and the weekly sweep. New objects go
// to the head of the chain, so the expected orders read from the last one placed back to the
// first. Tests that look tiles up or place objects by position build the map first; the others use
// tiles on the stack or on the heap. Objects are taken off a tile before they are deleted or go
// out of scope, because the chain runs through the objects themselves.
class MapTileTest : public MapTest {};

TEST_F(MapTileTest, AddingAnObjectTwiceKeepsOneEntry) {
    CMapTile t;
    CMapObject a, b;
    EXPECT_EQ(t.AddObject(&a), 1);
    EXPECT_EQ(t.AddObject(&b), 1);
    // The chain is now b, a. Linking `a` in front once more would make it point at `b` and `b`
    // back at it, and the walk below would never end.
    EXPECT_EQ(t.AddObject(&a), 0);
    int n = 0;
    CMapObject* o = nullptr;
    for (int ok = t.FirstObject(&o); ok; ok = t.NextObject(&o)) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t.RemoveObject(&a), 1);
    EXPECT_EQ(t.RemoveObject(&a), 0);
    EXPECT_EQ(a.m_pNext, nullptr);
    // Locals die in reverse order, so `b` goes before the tile. Taken off first, it leaves no
    // dangling head behind.
    t.RemoveObject(&b);
}

TEST_F(MapTileTest, NonBuildingKindsAnswerNone) {
    MakeMap();
    for (uint8_t kind : {uint8_t(0), uint8_t(12), uint8_t(13)}) {
        CMapTile* t = m_City->GetTile(7, 7);
        t->SetKind(kind);
        // The answers for nobody differ: -1 for the controlling gang, but 15 for the runner's and
        // the owner's.
        EXPECT_EQ(t->GetControllingGang(), -1);
        EXPECT_EQ(t->GetRunnerGang(), 15);
        EXPECT_EQ(t->GetOwnerGang(), 15);
        EXPECT_EQ(t->IsRunByRival(), 0);
        EXPECT_EQ(t->IsOwnedByRival(), 0);
        EXPECT_EQ(t->IsRunByGang(0), 0);
        EXPECT_EQ(t->IsRunByPlayer(), 0);
        EXPECT_EQ(t->IsOwnedByGang(0), 0);
        EXPECT_EQ(t->IsOwnedByPlayer(), 0);
        EXPECT_EQ(t->GetCategory(), 8);
        EXPECT_EQ(t->Unnamed(), 0);
    }
}

TEST_F(MapTileTest, MarksCountInTheCellAndAZeroMarkResetsTheCount) {
    MakeMap();
    // A cell covers 5 x 5 tiles, so 10, 15 and 11, 15 and 12, 16 all fall into cell 2, 3. Setting
    // 0 on the third clears the count for the whole cell, though the first tile keeps its mark of
    // 2.
    CMapCell* c = m_City->GetCell(2, 3);
    m_City->GetTile(10, 15)->SetMark(2);
    m_City->GetTile(11, 15)->SetMark(1);
    EXPECT_EQ(c->m_MarkCount, 2);
    m_City->GetTile(12, 16)->SetMark(0);
    EXPECT_EQ(c->m_MarkCount, 0);
    EXPECT_EQ(m_City->GetTile(10, 15)->GetMark(), 2);
}

TEST_F(MapTileTest, SavesOnlyPlainObjectsAndLoadsThemBack) {
    MakeMap();
    CMapTile* t = m_City->GetTile(30, 40);
    t->m_Spare = 9;
    t->m_Mark = 4;
    // The person and the car stand on the tile but do not go into its record; only the two plain
    // objects are counted and written.
    CPerson* person = Make<CPerson>();
    CCar* car = Make<CCar>();
    CMapObject* d1 = Make<CMapObject>();
    CMapObject* d2 = Make<CMapObject>();
    d2->m_Kind = 1;
    d2->m_AnimSet = 38;
    for (CMapObject* o : {static_cast<CMapObject*>(person), static_cast<CMapObject*>(car), d1, d2})
        o->SetPosition(At(30, 40, 10, 20));
    t->m_Graphics.m_Pieces = {5, 6};
    t->m_Graphics.m_Raises = {0, 2};
    CBuffer s;
    ASSERT_EQ(t->Save(s), 1);
    const auto& b = BytesOf(s);
    EXPECT_EQ(b[0], 13);
    EXPECT_EQ(b[1], 30);
    EXPECT_EQ(b[2], 40);
    EXPECT_EQ(b[3], 9);
    // The count follows the four single bytes for kind, x, y and spare, low byte first.
    EXPECT_EQ(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24, 2);
    // 8 bytes up to the count, two objects of 13, one byte more and 14 for the graphics make 49.
    EXPECT_EQ(s.GetSize(), 8u + 2 * 13 + 1 + (1 + 4 + 2 + 7));

    CMapTile back;
    s.Seek(0);
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(back.m_Mark, 4);
    EXPECT_EQ(back.m_Spare, 9);
    EXPECT_EQ(back.m_Graphics.m_Pieces, t->m_Graphics.m_Pieces);
    int n = 0;
    for (CMapObject* o = back.m_pObjects; o; o = o->m_pNext) {
        EXPECT_EQ(o->m_Pos.m_X, 30);
        EXPECT_EQ(o->m_Pos.m_SubX, 10);
        ++n;
    }
    EXPECT_EQ(n, 2);
    // Load allocated these objects. Each is taken off before it is deleted, so the head moves on
    // to the next one.
    while (CMapObject* o = back.m_pObjects) {
        back.RemoveObject(o);
        delete o;
    }
}

TEST_F(MapTileTest, ACorruptObjectCountFailsWithoutAllocating) {
    CBuffer s;
    for (uint8_t v : {uint8_t(13), uint8_t(1), uint8_t(2), uint8_t(255)}) mapio::PutU8(s, v);
    // Claims 2147483647 objects while a single byte follows. Load has to refuse the count and
    // leave the chain empty.
    mapio::PutU32(s, 0x7FFFFFFF);
    mapio::PutU8(s, 0);
    s.Seek(0);
    CMapTile t;
    EXPECT_EQ(t.Load(s), 0);
    EXPECT_EQ(t.m_pObjects, nullptr);

    CBuffer cut;
    CMapTile full;
    full.Save(cut);
    // Cut takes its argument by value, so the bytes are copied before the stream they came from is
    // replaced.
    SetBytes(cut, Cut(BytesOf(cut)));
    CMapTile part;
    EXPECT_EQ(part.Load(cut), 0);
}

TEST_F(MapTileTest, ShotImpactsLandNearTheAimAndJoinTheCityList) {
    MakeMap();
    CMapTile* t = m_City->GetTile(50, 50);
    // The aim is close to two edges of the tile, 2 across and 94 down, so the scatter has to be
    // held within 0 to 95. A value below 0 would wrap to a large byte and break the limit of 25;
    // 200 tries make such a draw likely to show.
    for (int i = 0; i < 200; ++i) t->PlaceShotImpact(At(50, 50, 2, 94));
    EXPECT_EQ(m_City->m_ShotImpacts.m_Count, 200);
    for (CShotImpact* s : m_City->m_ShotImpacts) {
        EXPECT_LE(s->m_Pos.m_SubX, 25);
        EXPECT_GE(s->m_Pos.m_SubY, 70);
        EXPECT_LE(s->m_Pos.m_SubY, 95);
        EXPECT_EQ(s->m_Pos.m_X, 50);
        EXPECT_EQ(s->m_Kind, 7);
        EXPECT_LT(s->m_Variant, 3);
        // Takes the impact off the tile's chain only. The city's list is left alone, so the loop
        // over it stays valid.
        t->RemoveObject(s);
    }
}

TEST_F(MapTileTest, WeeklyTickReleasesOccupantsAndSweepsTheChain) {
    MakeMap();
    CMapTile* t = m_City->GetTile(60, 60);
    CGangLeader* leader = Make<CGangLeader>();
    CPerson* dead = Make<CPerson>();
    // Both occupants are released, but only the person is queued for deletion; the leader is not.
    t->AddOccupant(leader);
    t->AddOccupant(dead);

    CMapObject* debris = Make<CMapObject>();
    debris->m_AnimSet = 31;
    CMapObject* stays = Make<CMapObject>();
    CMapObject* elsewhere = Make<CMapObject>();
    CPerson* walker = Make<CPerson>();
    CCar* orphan = Make<CCar>();
    // No object is registered under id 999, so the sweep treats this car as abandoned, while the
    // registered car with id 5 stays.
    orphan->m_Id = 999;
    // Gives the abandoned car a route step, so that the check below shows the route being emptied
    // when the car goes.
    orphan->m_Route.PushBack(CRouteStep::Alloc());
    CCar* owned = Make<CCar>();
    owned->m_Id = 5;
    RegisterObject(*m_City, owned);
    for (CMapObject* o : {static_cast<CMapObject*>(debris), stays, static_cast<CMapObject*>(walker),
                          static_cast<CMapObject*>(orphan), static_cast<CMapObject*>(owned)})
        o->SetPosition(At(60, 60));
    // The position says 61, 60 but the object is put into the chain of 60, 60. The sweep has to
    // drop such a stray.
    elsewhere->m_Pos = At(61, 60);
    t->AddObject(elsewhere);

    t->Tick();
    EXPECT_EQ(t->m_pOccupants, nullptr);
    EXPECT_FALSE(ListContains(m_City->m_DeleteQueue, leader));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, dead));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, debris));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, orphan));
    EXPECT_EQ(orphan->m_Route.m_Count, 0);
    std::vector<CMapObject*> left;
    for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) left.push_back(o);
    // Placed as debris, stays, walker, orphan, owned, the chain runs the other way round, so
    // `owned` comes before `stays`.
    EXPECT_EQ(left, (std::vector<CMapObject*>{owned, stays}));

    // Goes further than the weekly sweep: the registered car is taken off as well, and only the
    // plain object remains.
    t->PurgeObjects();
    left.clear();
    for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) left.push_back(o);
    EXPECT_EQ(left, (std::vector<CMapObject*>{stays}));
}

// The scans ask a tile what it is with one call; the answer must be the dynamic_cast's for
// every tile class, and null for no tile.
TEST_F(MapTileTest, EveryTileClassAnswersWhatADynamicCastWould) {
    std::vector<std::unique_ptr<CMapTile>> tiles;
    for (CMapTile* t : std::initializer_list<CMapTile*>{
             new CMapTile, new CStreetTile, new CStreetTileShaped, new CPlot, new CBusinessPremises,
             new CCharityBuilding, new CMunicipalBuilding, new CCityLimitTile, new CWarehouse, new CBuilding,
             new CMapProxy, new CGarage, new CCivilianBusiness})
        tiles.emplace_back(t);
    int plots = 0, buildings = 0, streets = 0;
    for (const auto& owned : tiles) {
        CMapTile* t = owned.get();
        // Adds the class name to a failure, as the loop runs the same three checks for 13 tiles.
        SCOPED_TRACE(typeid(*t).name());
        EXPECT_EQ(PlotOf(t), dynamic_cast<CPlot*>(t));
        EXPECT_EQ(BuildingOf(t), dynamic_cast<CBuilding*>(t));
        EXPECT_EQ(StreetOf(t), dynamic_cast<CStreetTile*>(t));
        plots += PlotOf(t) != nullptr;
        buildings += BuildingOf(t) != nullptr;
        streets += StreetOf(t) != nullptr;
    }
    // The totals pin the class tree itself. The comparisons above would still agree if a class
    // changed its base, or if both sides answered null throughout.
    EXPECT_EQ(plots, 10);
    EXPECT_EQ(buildings, 4);
    EXPECT_EQ(streets, 2);
    EXPECT_EQ(PlotOf(nullptr), nullptr);
    EXPECT_EQ(BuildingOf(nullptr), nullptr);
    EXPECT_EQ(StreetOf(nullptr), nullptr);
}

}  // namespace
