// The city's lookups (tiles, objects by id in their fixed order, groups), a person's random
// looks, new spreading effects, the weekly plot marks and the named hoods made into persons.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "city/city.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/spreading_effect.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/tram.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "screens/face_set.h"
#include "shell/tests/session_pools.h"
#include "tables_fixture.h"

namespace {

// Builds a city without files and asks it questions whose answers are known from the objects a
// test has put in. The lookup tests give objects chosen ids and check which one answers when
// several share an id, what a lookup does to a list's cursor, and that the quick lookup agrees
// with the plain walk. The tests that need tiles fill a whole map first and then swap in plots.
// The derived fixture adds a small portrait set and sprite lists, seeds the random generator and
// compares the looks with the same sequence of draws taken separately, so the order and the number
// of draws are checked as well.
class CityQueriesTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
    }
    void TearDown() override {
        // The portrait set belongs to a derived fixture, so the global lets go of it before the
        // city is deleted. The city's own global stays set until its destructor has run.
        g_pFaceSet = nullptr;
        m_City.reset();
        g_pCity = nullptr;
        TablesTest::TearDown();
    }
    void MakeMap() {
        // The cells must exist before Put can reach a slot in one.
        m_City->CreateCells();
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) Put(x, y, new CMapTile);
    }
    template <class T>
    T* Put(int x, int y, T* t) {
        // A reference to the cell's own pointer: the old tile is deleted and the cell takes over
        // the new one. On a slot that is still empty the delete does nothing.
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }
    template <class T>
    static T* WithId(T* o, int32_t id) {
        o->m_Id = id;
        return o;
    }
    // Declared before the city, so the pools are built first and are destroyed last.
    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
};

TEST_F(CityQueriesTest, TilesByPosition) {
    city& c = *m_City;
    EXPECT_EQ(c.GetTile(0, 0), nullptr) << "no map yet";
    MakeMap();
    // Cells are 5 x 5 tiles. (199, 159) lies in cell (39, 31) at place (4, 4), the last of its 25
    // tiles.
    EXPECT_EQ(c.GetTile(199, 159), c.GetCell(39, 31)->m_pTiles[24]);
    // (7, 3) lies in cell (1, 0) at place (2, 3). Index 13 is 2 x 5 + 3, so a cell keeps its tiles
    // column by column, while cell (1, 0) comes second in the cell array.
    EXPECT_EQ(c.GetTile(7, 3), c.m_ppCells[1]->m_pTiles[13]);
    EXPECT_EQ(c.GetTile(7, 3)->m_X, 7);
    // One step outside the map on each of its four sides.
    for (auto [x, y] : {std::pair{200, 0}, {0, 160}, {-1, 5}, {5, -1}}) EXPECT_EQ(c.GetTile(x, y), nullptr) << x << "," << y;
}

TEST_F(CityQueriesTest, ObjectsAreFoundInTheSearchOrder) {
    city& c = *m_City;
    // One object per stage, with the stage's number as its id.
    CPerson* civilian = WithId(new CPerson, 1);
    c.m_Civilians.AddUnique(civilian);
    c.m_Informants.AddUnique(WithId(new CInformant, 2));
    c.m_Editors.AddUnique(WithId(new CNewspaperEditor, 3));
    c.m_HireHoods.AddUnique(WithId(new CHood, 40));
    c.m_HirePool.AddUnique(WithId(new CHood, 41));
    CHood* second = WithId(new CHood, 42);
    c.m_HirePool2.AddUnique(second);
    c.m_LeavingPersons.AddUnique(second);  // the second hire pool owns nothing
    c.m_Judges.AddUnique(WithId(new CJudge, 43));
    c.m_Attorneys.AddUnique(WithId(new CAttorney, 44));
    c.m_Gangs[2] = WithId(new CGangLeader, 5);
    c.m_pPoliceChief = WithId(new CPoliceChief, 60);
    c.m_pPoliceChief->m_Reserve.AddUnique(WithId(new CPoliceman, 61));
    c.m_pFbiHead = WithId(new CFbiHead, 62);
    c.m_pMayor = WithId(new CMayor, 7);
    c.m_Owners.AddUnique(WithId(new CEntity, 8));
    c.m_pTrain = WithId(new CTrain, 90);
    // The train brings its carriages with it, and a carriage answers to its own id, apart from the
    // train's.
    c.m_pTrain->m_pCarriages[0]->m_Id = 91;
    c.m_Trams.AddUnique(WithId(new CTram, 100));
    c.m_Trucks.AddUnique(WithId(new CTruck, 101));
    c.m_Cars.AddUnique(WithId(new CCar, 102));
    c.m_LeavingPersons.AddUnique(WithId(new CPerson, 120));
    CPerson* extra = WithId(new CPerson, 121);
    c.m_ExtraTickPersons.AddUnique(extra);
    c.m_LeavingPersons.AddUnique(extra);  // owned there
    CPerson* queued = WithId(new CPerson, 13);
    c.m_DeleteQueue.AddUnique(queued);

    const int32_t ids[] = {1, 2, 3, 40, 41, 42, 43, 44, 5, 60, 61, 62, 7, 8, 90, 91, 100, 101, 102, 120, 121, 13};
    for (int32_t id : ids) {
        CMapObject* o = c.FindObjectById(id);
        ASSERT_NE(o, nullptr) << id;
        // Entities and vehicles each keep an id of their own, so the found object is cast to both
        // and the id is read from the one that fits.
        const CEntity* e = dynamic_cast<const CEntity*>(o);
        const CVehicle* v = dynamic_cast<const CVehicle*>(o);
        EXPECT_EQ(e ? e->m_Id : v->m_Id, id);
    }
    EXPECT_EQ(c.FindObjectById(7), static_cast<CPerson*>(c.m_pMayor));
    EXPECT_EQ(c.FindObjectById(999), nullptr);

    // A duplicate id: the civilians are searched before the gangs and the deletion queue.
    c.m_Gangs[2]->m_Id = 1;
    queued->m_Id = 1;
    EXPECT_EQ(c.FindObjectById(1), civilian);
    queued->m_Id = 13;

    // The lists' cursors stay where they were.
    c.m_Civilians.m_Cursor = nullptr;
    c.m_DeleteQueue.m_Cursor = nullptr;
    c.m_Cars.m_Cursor = nullptr;
    c.FindObjectById(13);
    EXPECT_EQ(c.m_Civilians.m_Cursor, nullptr);
    EXPECT_EQ(c.m_DeleteQueue.m_Cursor, nullptr);
    EXPECT_EQ(c.m_Cars.m_Cursor, nullptr);
}

// The id-to-object table answers as the walk of every list after each kind of change: ids
// written over, objects added, removed, sorted, promoted into a gang and deleted with their list.
TEST_F(CityQueriesTest, TheIdTableAnswersAsTheWalkAfterEveryChange) {
    city& c = *m_City;
    CPerson* civilian = WithId(new CPerson, 1);
    c.m_Civilians.AddUnique(civilian);
    CPerson* other = WithId(new CPerson, 2);
    c.m_Civilians.AddUnique(other);
    CHood* hood = WithId(new CHood, 3);
    c.m_HirePool.AddUnique(hood);
    c.m_Owners.AddUnique(WithId(new CEntity, 4));
    c.m_Owners.AddUnique(WithId(new CEntity, 5));
    CCar* car = WithId(new CCar, 6);
    c.m_Cars.AddUnique(car);
    c.m_Gangs[1] = WithId(new CGangLeader, 7);
    c.m_pPoliceChief = WithId(new CPoliceChief, 8);
    // Shares id 6 with the first car but is in no list yet; a later change adds it.
    CCar* second = WithId(new CCar, 6);

    // The changes build on one another: each starts from the world the one before has left, so
    // their order matters. The expected object is a function because it is worked out after the
    // change is made.
    struct Change {
        const char* what;
        std::function<void()> make;
        int32_t id;
        std::function<CMapObject*()> expected;
    } const changes[] = {
        {"nothing", [] {}, 1, [&] { return civilian; }},
        {"an id written over", [&] { other->m_Id = 9; }, 9, [&] { return other; }},
        {"the old id is gone", [] {}, 2, [] { return nullptr; }},
        {"a civilian takes the car's id", [&] { civilian->m_Id = 6; }, 6, [&] { return civilian; }},
        {"the civilian leaves its list", [&] { c.m_Civilians.Remove(civilian); }, 6, [&] { return car; }},
        {"a gang before the owners takes an owner's id", [&] { c.m_Gangs[1]->m_Id = 4; }, 4,
         [&] { return c.m_Gangs[1]; }},
        {"the owners are deleted", [&] { c.m_Owners.DeleteAll(); }, 5, [] { return nullptr; }},
        {"the hood is promoted into the gang", [&] {
             // He leaves the pool before he joins the gang, so one place holds him at a time and
             // id 3 has to be found through the gang's members.
             c.m_HirePool.Remove(hood);
             c.m_Gangs[1]->m_Members.AddUnique(hood);
         }, 3, [&] { return hood; }},
        {"a new car with the police chief's id",
         [&] { c.m_Cars.AddUnique(WithId(new CCar, 8)); }, 8, [&] { return c.m_pPoliceChief; }},
        {"a second car with the first one's id", [&] { c.m_Cars.AddUnique(second); }, 6, [&] { return car; }},
        {"the cars sorted, the second first", [&] {
             car->m_Wait = 2;
             second->m_Wait = 1;
             // Orders by rising wait: 1 for the second car, 2 for the first. With equal ids the
             // car nearer the head answers, so the sort alone changes the answer for id 6.
             c.m_Cars.Sort([](CCar* const* pivot, CCar* const* other, void*) { return int32_t((*pivot)->m_Wait - (*other)->m_Wait); },
                           nullptr);
         }, 6, [&] { return second; }},
    };
    for (const Change& k : changes) {
        k.make();
        // Enough lookups for the table to be built and then read.
        for (int n = 0; n < 4; ++n) {
            // The walk is the yardstick. The range from -1 to 10 takes in ids that nobody has, so
            // a stale entry left in the table would show up as well as a missing one.
            for (int32_t id = -1; id <= 10; ++id) ASSERT_EQ(c.FindObjectById(id), c.FindObjectByIdWalking(id)) << k.what << ", id " << id;
            EXPECT_EQ(c.FindObjectById(k.id), k.expected()) << k.what;
        }
    }
    // The hood was taken out of the hire pool, so the test removes him from the gang and deletes
    // him itself.
    c.m_Gangs[1]->m_Members.Remove(hood);
    delete hood;
    // The civilian left his list in an earlier change; he goes back in so that the city deletes
    // him.
    c.m_Civilians.AddUnique(civilian);
}

TEST_F(CityQueriesTest, AQueuedEntityIsFoundUntilItsSecondWeekWithoutCases) {
    city& c = *m_City;
    CPerson* queued = WithId(new CPerson, 13);
    c.m_DeleteQueue.AddUnique(queued);
    struct Case {
        uint32_t age;
        bool cases, found;
    } const cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {3, false, true}, {2, true, true}};
    // The same person is used throughout. He is hidden at age 2 without cases and found again at
    // age 3, or at age 2 with a case, so the lookup passes over him without taking him off the
    // queue.
    for (const Case& k : cases) {
        queued->SetPurgeCounter(k.age);
        queued->m_CaseCount = k.cases ? 1 : 0;
        EXPECT_EQ(c.FindObjectById(13) != nullptr, k.found) << k.age << " " << k.cases;
    }
    // Objects below the entities are never answered from the queue.
    CShotImpact* impact = new CShotImpact;
    // The queue takes the impact over, so the test has nothing to delete.
    c.m_DeleteQueue.AddUnique(impact);
    EXPECT_EQ(c.FindObjectById(0), nullptr);
}

TEST_F(CityQueriesTest, AGroupLookupLeavesTheCursorOnItsGroup) {
    city& c = *m_City;
    CPersonGroup* groups[3];
    for (int i = 0; i < 3; ++i) {
        groups[i] = new CPersonGroup;
        groups[i]->m_Id = 10 + i;
        c.m_Groups.AddUnique(groups[i]);
    }
    // Unlike FindObjectById, this lookup moves the list's cursor: GetCurrent gives the group just
    // found.
    EXPECT_EQ(c.FindGroupById(11), groups[1]);
    EXPECT_EQ(c.m_Groups.GetCurrent(), groups[1]);
    EXPECT_EQ(c.FindGroupById(99), nullptr);
}

TEST_F(CityQueriesTest, ASpreadingEffectIsAddedOnceWithTheCursorSet) {
    city& c = *m_City;
    MakeMap();
    CMapPos at;
    at.m_X = 50;
    at.m_Y = 60;
    CSpreadingEffect* first = c.AddSpreadingEffect(1, at, nullptr, nullptr, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(c.m_SpreadingEffects.m_Count, 1);
    EXPECT_EQ(c.m_SpreadingEffects.GetCurrent(), first);
    // With the cursor unset, adding the second effect puts it back on the head. The head is still
    // the first effect, so the new one was added behind it.
    c.m_SpreadingEffects.m_Cursor = nullptr;
    CSpreadingEffect* second = c.AddSpreadingEffect(2, at, &at, nullptr, 0);
    EXPECT_EQ(c.m_SpreadingEffects.m_Count, 2);
    EXPECT_EQ(c.m_SpreadingEffects.GetCurrent(), first) << "an unset cursor points at the head";
    EXPECT_NE(second, first);
}

TEST_F(CityQueriesTest, WeeklyPlotMarksFollowTheOpenMarkAndHandOverPlots) {
    city& c = *m_City;
    MakeMap();
    // The leader stands in the gang's slot and carries the same gang number, 1. The runner shares
    // that number but is not the leader, and this difference decides the sale below.
    CGangLeader* leader = new CGangLeader;
    leader->m_GangNumber = 1;
    leader->m_dwMemberFlags.m_nMemberGang = 1;
    c.m_Gangs[1] = leader;
    CGangster* runner = new CGangster;
    runner->m_pBoss = leader;
    runner->m_dwMemberFlags.m_nMemberGang = 1;
    c.m_Civilians.AddUnique(runner);  // owned somewhere for the test

    CPlot* open = Put(10, 10, new CPlot);
    // Starts with both marks set, so the result shows that the closed mark is taken away where the
    // open mark stands.
    open->SetPlotFlags(kPlotOpen | kPlotClosed);
    CPlot* shut = Put(11, 10, new CPlot);
    shut->SetPlotFlags(kPlotHandOver);
    shut->SetRunner(runner);
    CPlot* leaderPlot = Put(12, 10, new CPlot);
    leaderPlot->SetPlotFlags(kPlotHandOver | kPlotOpen);
    leaderPlot->SetRunner(leader);
    // The closed mark is set again from the open one: the open plot loses it, the shut plot gains
    // it, and the hand-over mark stays on both plots that had it.
    c.WeeklyPlotMarks();
    EXPECT_EQ(open->GetPlotFlags(), kPlotOpen);
    EXPECT_EQ(shut->GetPlotFlags(), kPlotHandOver | kPlotClosed);
    EXPECT_EQ(leaderPlot->GetPlotFlags(), kPlotHandOver | kPlotOpen);
    // Both go to the gang for sale: a plot sells only when the leader runs it himself.
    EXPECT_EQ(shut->GetRunner(), runner);
    EXPECT_EQ(leaderPlot->GetRunner(), nullptr);
    // The leader's whole cash equals the value of this one plot, so he began with nothing and the
    // runner's plot paid nothing.
    EXPECT_EQ(leader->m_Cash, leaderPlot->GetDistrictValue());
    EXPECT_EQ(leader->m_anIncome[kSales], leader->m_Cash);
    // Plot and runner are deleted with different parts of the city, so the link between them is
    // cut first.
    shut->SetRunner(nullptr);
}

// A portrait set of fourteen ethnic groups (group 1 without male bodies) and a sprite bank whose look lists the bodies name.
class AppearanceTest : public CityQueriesTest {
protected:
    void SetUp() override {
        CityQueriesTest::SetUp();
        m_Faces.m_nHeadGroupCount = 14;
        m_Faces.m_HeadGroups.resize(14);
        // Both sexes of each group may have bodies 3, 5 and 2. These are indexes into the head
        // table, which therefore needs at least six entries.
        for (CHeadGroup& g : m_Faces.m_HeadGroups) g.m_Heads[0] = g.m_Heads[1] = {3, 5, 2};
        m_Faces.m_HeadGroups[1].m_Heads[0] = {};
        m_Faces.m_nHeadCount = 6;
        m_Faces.m_Heads.resize(6);
        for (int h = 0; h < 6; ++h) {
            CHeadEntry& e = m_Faces.m_Heads[size_t(h)];
            e.m_nLayerCount = 6;
            e.m_OptionCounts = {1, 1, 2, 7, 3, 5};  // back, head, nose, eyes, hair, mouth
            // Points the bodies to the second look list, index 1, which is the one filled below.
            e.m_nSpriteGroup = 1;
        }
        g_pFaceSet = &m_Faces;
        m_City->m_SpriteBank.m_LookLists.resize(2);
        CLookList& l = m_City->m_SpriteBank.m_LookLists[1];
        l.m_First = {7, 8, 9};
        l.m_FirstCount = 3;
        l.m_Second = {20, 21};
        l.m_SecondCount = 2;
    }
    // A female person of group 1 with the other bits of the appearance word set.
    static void Prepare(CPerson& p, int kind) {
        p.m_Kind = static_cast<uint8_t>(kind);
        p.m_FlagWord = 1u | (1u << 1);
        // The low fifteen bits, which take the looks, start at zero. Bits 27 to 29 are clear and
        // the others above are set, so a write outside the looks shows up either way.
        p.m_Status = 0xFFFF8000u & ~(7u << 27);
        p.m_AnimSet = -1;
    }
    CFaceSet m_Faces{nullptr};
};

TEST_F(AppearanceTest, TheLooksAreDrawnInOrder) {
    const uint32_t seed = 4321;
    for (int kind : {16, 17, 18, 29}) {
        CPerson p;
        Prepare(p, kind);
        GameRandomSeed(seed);
        m_City->PickPersonAppearance(&p);
        // The same seed gives the same sequence, here taken apart from the city: five draws for
        // the looks and up to two for the sprite.
        const std::vector<int32_t> r = Draws(seed, 7);
        const int bodies[3] = {3, 5, 2};
        const uint32_t body = uint32_t(bodies[r[0] % 3]);
        // The draws go body, hair, eyes, nose, mouth, which is not the order of the option counts.
        // They are packed as body in bits 0 to 5, hair from bit 6, eyes from 8, nose in bit 11 and
        // mouth from 12.
        const uint32_t expected = body | uint32_t(r[1] % 3) << 6 | uint32_t(r[2] % 7) << 8 |
                                  uint32_t(r[3] % 2) << 11 | uint32_t(r[4] % 5) << 12;
        EXPECT_EQ(p.m_Status & 0x7FFFu, expected) << kind;
        EXPECT_EQ(p.m_Status & ~0x7FFFu, 0xFFFF8000u & ~(7u << 27)) << "the other bits stay";
        const int first[3] = {7, 8, 9}, second[2] = {20, 21};
        const bool police = kind == 17 || kind == 18;
        // The police kinds, 17 and 18, use up the sixth draw as the others do and then take their
        // sprite from the second list with a seventh.
        EXPECT_EQ(p.m_AnimSet, police ? 4 * second[r[6] % 2] : 4 * first[r[5] % 3]) << kind;
        // The next number shows how many were used: it is the seventh of the sequence after a
        // civilian and the eighth after a policeman.
        EXPECT_EQ(GameRandom(), Draws(seed, police ? 8 : 7).back()) << "draws made: " << kind;
    }
    // The golden values of this seed: body 5, variations 1, 2, 1, 1; sprite 4 x 7 (a civilian)
    // or 4 x 20 (the police).
    CPerson p;
    Prepare(p, 16);
    GameRandomSeed(seed);
    m_City->PickPersonAppearance(&p);
    // 5 + (1 x 64) + (2 x 256) + (1 x 2048) + (1 x 4096) = 6725, which is 0x1A45.
    EXPECT_EQ(p.m_Status & 0x7FFFu, 0x1A45u);
    EXPECT_EQ(p.m_AnimSet, 28);
    Prepare(p, 18);
    // Seeded again, so that the second person gets the same draws and differs by his kind alone.
    GameRandomSeed(seed);
    m_City->PickPersonAppearance(&p);
    EXPECT_EQ(p.m_AnimSet, 80);
}

TEST_F(AppearanceTest, AnEmptyListOrZeroCountDrawsNothing) {
    CPerson p;
    Prepare(p, 16);
    p.m_FlagWord = 0u | (1u << 1);  // male: group 1 has no male bodies
    const uint32_t before = p.m_Status;
    GameRandomSeed(5);
    m_City->PickPersonAppearance(&p);
    EXPECT_EQ(p.m_Status, before);
    EXPECT_EQ(p.m_AnimSet, -1);
    // The next number is still the first of the sequence. Without a body the method stops before
    // the variations and the sprite.
    EXPECT_EQ(GameRandom(), Draws(5, 1)[0]) << "no draw";

    // Zero variation counts and empty sprite lists: only the body is drawn.
    for (CHeadEntry& e : m_Faces.m_Heads) e.m_OptionCounts = {1, 1, 0, 0, 0, 0};
    m_City->m_SpriteBank.m_LookLists[1].m_FirstCount = 0;
    Prepare(p, 16);
    GameRandomSeed(5);
    m_City->PickPersonAppearance(&p);
    const uint32_t bodies[3] = {3, 5, 2};
    EXPECT_EQ(p.m_Status & 0x7FFFu, bodies[Draws(5, 1)[0] % 3]);
    EXPECT_EQ(p.m_AnimSet, -1);
    // One number was used, for the body, so the second of the sequence comes next.
    EXPECT_EQ(GameRandom(), Draws(5, 2)[1]);
    g_pFaceSet = nullptr;
    // Passes by returning: the portrait set is missing, so there is nothing to pick from.
    m_City->PickPersonAppearance(&p);  // no portrait set: nothing
}

TEST_F(AppearanceTest, AHoodRecordMakesOneHood) {
    CHoodRecord record;
    // Byte 1 is the intelligence, bytes 2 to 11 the ten skills, 13 to 15 the first name, surname
    // and nickname, and 16 to 20 the body and its four variations.
    const uint8_t values[22] = {0, 200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 4, 5, 6, 2, 1, 3, 1, 4, 1};
    std::memcpy(record.m_Bytes, values, sizeof values);
    // The caller owns the hood that the record makes, so the test holds it in a smart pointer.
    std::unique_ptr<CHood> hood(record.MakeHood());
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood->m_Kind, 29);
    EXPECT_EQ(hood->m_bIntelligence, 200);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(hood->m_Skills[s], s + 1);
    EXPECT_EQ(hood->GetEthnicGroup(), 1);
    EXPECT_EQ(hood->GetSex(), 1);
    EXPECT_EQ(hood->m_FirstName, 4);
    EXPECT_EQ(hood->m_Surname, 5);
    EXPECT_EQ(hood->m_bNickname, 6);
    // The looks come from the record and not from the draws: 2 + 64 + 768 + 2048 + 16384 = 19266.
    EXPECT_EQ(hood->m_Status & 0x7FFFu, 2u | 1u << 6 | 3u << 8 | 1u << 11 | 4u << 12);
    // The sprite is drawn from the first list, whose smallest entry gives 4 x 7 = 28. The exact
    // value depends on the generator's state, which this test does not seed.
    EXPECT_GE(hood->m_AnimSet, 28) << "the sprite index Initialise drew stays";
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(hood->GetHostility(g), 128);
        EXPECT_EQ(hood->GetFavour(g), 128);
    }
    EXPECT_EQ(hood->m_bLoyalty, 128);
    EXPECT_NE(hood->m_dwMemberFlags.Pack() & (1u << 22), 0u);
    EXPECT_TRUE(record.IsUsed());
    // The first call marks the record as used, so a named hood can't enter the world twice;
    // callers must expect null.
    EXPECT_EQ(record.MakeHood(), nullptr) << "a used record";
}

}  // namespace
