// The target picker's lists and selection over a mini-city: who is listed where (officials,
// rivals with known and unknown members, witnesses, bribed persons, charities), the premises
// lists with their tile grids, the sort order, the partial rebuilds, the row text, and the modes,
// categories, sub-choices and filters of the selection.
#include "orders/target_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../map/tests/map_fixture.h"
#include "ai/gang_leader.h"
#include "frontend/game_setup.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/plot.h"
#include "people/city_officials.h"
#include "shell/app_state.h"

namespace {

// Each test gets a city with four gang leaders, gang 0 being the player's, and a newly reset
// picker. The helpers add people and tiles to the city. The lists are snapshots, so a test has to
// build them after its additions and before it reads them.
class PickerLists : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        MakeMap();
        // Colour and gang number are made equal, so the colour lists can be read straight off the
        // gang: gang 0 shows up in list 13 and gang 1 in list 14.
        for (int i = 0; i < 4; ++i) g_GameSetup.m_Players[i].m_Colour = static_cast<uint8_t>(i);
        for (int g = 0; g < 4; ++g) {
            CGangLeader* l = Make<CGangLeader>();
            l->m_GangNumber = static_cast<uint8_t>(g);
            l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            // Leader ids run from 500 to 503, clear of the ids the tests give to other people, so
            // an id in a list names one person.
            l->m_Id = 500 + g;
            std::snprintf(l->m_szSurname, sizeof l->m_szSurname, "Boss%d", g);
            m_City->m_Gangs[g] = l;
        }
        m_City->m_pPlayerGang = m_City->m_Gangs[0];
        m_City->m_PlayerSlot = 0;
        CNameTable& t = m_City->m_Names;
        t.m_Groups.resize(1);
        t.m_nGroupCount = 1;
        // The names are chosen for sorting. "Smit" is a prefix of "Smith", "smith" differs from it
        // only by case, and the fourth surname begins with a byte above 0x7F. The tests refer to
        // names by index, so new ones belong at the end.
        t.m_Groups[0].m_MaleNames = {"Al", "Sam", "al", "Bo"};
        t.m_Groups[0].m_Surnames = {"Smith", "Adams", "Smit", "\xC4rger", "Zane", "smith"};
        m_Picker = std::make_unique<CTargetPicker>();
        m_Picker->Reset();
    }
    void TearDown() override {
        // The picker goes before the base fixture takes its map down, because its premises lists
        // hold plain pointers to map tiles.
        m_Picker.reset();
        MapTest::TearDown();
    }
    // Both names are indexes into the tables filled in SetUp: first 1 with surname 1 is "Adams,
    // Sam". The pointer comes back with its own type, so the call can wrap a Make or a new in one
    // expression.
    template <class T>
    T* Named(T* e, int32_t id, int first, int surname) {
        e->m_Id = id;
        e->m_FirstName = static_cast<uint8_t>(first);
        e->m_Surname = static_cast<uint8_t>(surname);
        return e;
    }
    /// A hood of the gang in its free-hood list, known to the player's gang or not.
    CGangster* Hood(int gang, int32_t id, bool known, int surname = 0) {
        CGangster* m = Named(Make<CGangster>(), id, 0, surname);
        m->m_Kind = 28;
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        if (known) m->m_dwMemberFlags.m_nKnownTo = 1;
        m->m_pBoss = m_City->m_Gangs[gang];
        m_City->m_Gangs[gang]->m_Members.AddUnique(m);
        return m;
    }
    /// A plain citizen running a business at (x, y).
    CEntity* Runner(int32_t id, int x, int y, int type = 5) {
        // He is linked twice: the city's owner list holds the person, and the building names him
        // as its runner.
        CEntity* r = Named(Make<CEntity>(), id, 1, 1);
        r->m_Kind = 15;
        m_City->m_Owners.AddUnique(r);
        CBuilding* b = Put(x, y, new CBuilding);
        b->SetBusinessType(type);
        b->m_pRunner = r;
        return r;
    }
    // Keeps the list's order, so comparing the result checks the sorting as well as the
    // membership. It takes person lists only; premises lists are stored separately, with 60 taken
    // off their number.
    std::vector<int32_t> Ids(int list) const {
        std::vector<int32_t> ids;
        for (const TargetPerson& p : m_Picker->m_aPersonLists[list]) ids.push_back(p.id);
        return ids;
    }
    bool In(int list, int32_t id) const {
        const auto ids = Ids(list);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    std::unique_ptr<CTargetPicker> m_Picker;
};

TEST_F(PickerLists, RunnersGoToTheirListsAndBribedSubsets) {
    struct Case {
        bool witness, reported, bribed;
        std::vector<int> lists;
    };
    // For these people a bribed list is the plain list plus 30. The last runner is reported and
    // bribed but no witness, so he is in 23 and 26, and through the bribe in 53 and 56, but not in
    // 25 or 55.
    const Case cases[] = {
        {false, false, false, {23}},
        {true, true, false, {23, 25, 26}},
        {true, true, true, {23, 25, 26, 53, 55, 56}},
        {false, true, true, {23, 26, 53, 56}},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        // The ids step the column by five, giving x = 11, 16, 21 and 26, so each runner has a
        // building on a tile of his own.
        CEntity* r = Runner(id, 11 + 5 * (id - 100), 11);
        if (c.witness) r->SetWitnessAgainst(0);
        if (c.reported) r->SetReportedGang(0);
        if (c.bribed) r->SetGangMark(0);
        ++id;
    }
    m_Picker->BuildPersonLists();
    id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        // Going through all person lists also catches a runner who turns up in a list the case
        // doesn't name.
        for (int list = 0; list < CTargetPicker::kPersonLists; ++list) {
            const bool expected = std::find(c.lists.begin(), c.lists.end(), list) != c.lists.end();
            EXPECT_EQ(In(list, id), expected) << "list " << list;
        }
        ++id;
    }
}

TEST_F(PickerLists, CharitiesByTheirSubType) {
    // One row per sub-type, holding the lists it belongs to. The -1 entries match no list number,
    // so sub-type 1 is expected in none of the three.
    const int lists[3][3] = {{18, 21, -1}, {-1, -1, -1}, {18, 20, -1}};
    for (int sub = 0; sub < 3; ++sub) {
        CEntity* r = Named(Make<CEntity>(), 200 + sub, 1, 1);
        m_City->m_Owners.AddUnique(r);
        CCharityBuilding* c = Put(6 + 5 * sub, 21, new CCharityBuilding);
        c->SetSubType(sub);
        c->m_pRunner = r;
    }
    m_Picker->BuildPersonLists();
    for (int sub = 0; sub < 3; ++sub) {
        // Whatever the sub-type, the person running a charity is still an ordinary runner in list
        // 23.
        EXPECT_TRUE(In(23, 200 + sub));
        for (int list : {18, 20, 21}) {
            const bool expected = list == lists[sub][0] || list == lists[sub][1];
            EXPECT_EQ(In(list, 200 + sub), expected) << "sub-type " << sub << " list " << list;
        }
    }
}

TEST_F(PickerLists, GangsAreListedAsThePlayerKnowsThem) {
    CGangster* own = Hood(0, 10, true);
    Hood(0, 11, false);
    CGangster* rival = Hood(1, 20, true);
    Hood(1, 21, false);
    // Gang 1's leader is dead, known all the same; gang 2's is bribed but unknown.
    m_City->m_Gangs[1]->SetStatus(kDead);
    m_City->m_Gangs[1]->m_dwMemberFlags.m_nKnownTo = 1;
    m_City->m_Gangs[2]->SetGangMark(0);
    m_City->m_Gangs[3]->m_dwMemberFlags.m_nKnownTo = 1;
    m_City->m_Gangs[0]->m_dwMemberFlags.m_nKnownTo = 1;
    CAccountant* accountant = Named(Make<CAccountant>(), 30, 0, 0);
    accountant->m_Kind = 26;
    accountant->m_dwMemberFlags.m_nKnownTo = 1;
    m_City->m_Gangs[3]->m_pAccountant = accountant;
    m_Picker->BuildPersonLists();
    EXPECT_EQ(Ids(13), (std::vector<int32_t>{500, own->m_Id})) << "the own gang in its colour's list";
    EXPECT_FALSE(In(11, 500));
    EXPECT_FALSE(In(12, own->m_Id));
    EXPECT_EQ(Ids(14), (std::vector<int32_t>{rival->m_Id}))
        << "a dead leader is left out, his known hood stays";
    // Only gang 3's leader is left: 500 is the player's own, 501 is dead and 502 is unknown.
    EXPECT_EQ(Ids(11), (std::vector<int32_t>{503}));
    EXPECT_EQ(Ids(41), (std::vector<int32_t>{502})) << "bribed and alive, known or not";
    EXPECT_EQ(Ids(45), (std::vector<int32_t>{502}));
    EXPECT_EQ(Ids(12), (std::vector<int32_t>{30}));
    // Gang 2's bribed leader is in list 45, but that doesn't bring him into list 15, which needs
    // him to be known.
    EXPECT_TRUE(Ids(15).empty());
    m_City->m_Gangs[3]->m_pAccountant = nullptr;
}

TEST_F(PickerLists, OfficialsNeedTheirChiefs) {
    // A lawyer without any chief in office must not fill one of the officials' lists; the build
    // also has to cope with the chiefs being null.
    m_City->m_Gangs[0]->m_pLawyer = Named(Make<CGangMember>(), 40, 0, 0);
    m_Picker->BuildPersonLists();
    for (int list : {1, 2, 7, 8, 9, 10, 33, 38, 39, 40}) EXPECT_EQ(m_Picker->Count(list), 0) << list;
    m_City->m_Gangs[0]->m_pLawyer = nullptr;

    auto* chief = Named(new CPoliceChief, 50, 0, 1);
    chief->SetGangMark(0);
    auto* cop = Named(new CPoliceman, 51, 0, 0);
    // This sets the two policemen apart: 51 gets into list 9 by it, while 52 is only in list 7.
    cop->m_InvestigatedGangs = 1;
    chief->m_Reserve.AddUnique(cop);
    chief->m_Reserve.AddUnique(Named(new CPoliceman, 52, 0, 2));
    m_City->m_pPoliceChief = chief;
    m_City->m_pFbiHead = Named(new CFbiHead, 60, 0, 0);
    m_Picker->BuildPersonLists();
    EXPECT_EQ(Ids(1), (std::vector<int32_t>{50}));
    EXPECT_EQ(Ids(33), (std::vector<int32_t>{50}));
    // The chief is listed together with the men of his reserve, and "Smit" comes before "Smith"
    // because it is a prefix of it.
    EXPECT_EQ(Ids(7), (std::vector<int32_t>{50, 52, 51})) << "by name: Adams, Smit, Smith";
    EXPECT_EQ(Ids(9), (std::vector<int32_t>{51}));
    EXPECT_EQ(Ids(2), (std::vector<int32_t>{60}));
    // The FBI head has no men here and still appears in list 10 as well as in his own list 2.
    EXPECT_EQ(Ids(10), (std::vector<int32_t>{60}));
}

TEST_F(PickerLists, NamesSortByUnsignedBytesSurnameFirst) {
    // Smith Sam, Smith Al, Smit Al, \xC4rger Al, Zane Al, smith Al.
    const int names[][2] = {{1, 0}, {0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    int32_t id = 70;
    for (auto [first, surname] : names) {
        CPerson* p = Named(Make<CPerson>(), id++, first, surname);
        m_City->m_Civilians.AddUnique(p);
    }
    m_Picker->BuildPersonLists();
    // Equal surnames fall back on the first name, so Al (71) precedes Sam (70). After that bytes
    // decide: 'Z' is 0x5A, 's' is 0x73, and 0xC4 comes last. Compared as signed characters, 0xC4
    // would be negative and 73 would come first.
    EXPECT_EQ(Ids(27), (std::vector<int32_t>{72, 71, 70, 74, 75, 73}));
}

TEST_F(PickerLists, CountsAndFillsAgreeOnEveryList) {
    Hood(1, 20, true);
    Runner(100, 11, 11)->SetGangMark(0);
    m_City->m_Civilians.AddUnique(Named(Make<CPerson>(), 80, 0, 0));
    m_City->m_Judges.AddUnique(Named(new CJudge, 81, 0, 1));
    CPlot* plot = Put(16, 16, new CPlot);
    plot->SetVacant(1);
    // One call builds both the person and the premises lists.
    m_Picker->Prepare();
    for (int list = 0; list < CTargetPicker::kListCount; ++list) {
        // List numbers run on across two arrays: those below 60 index the person lists directly,
        // the rest index the premises lists less 60, so list 96 is at index 36.
        const size_t size =
            list < 60 ? m_Picker->m_aPersonLists[list].size() : m_Picker->m_aPremisesLists[list - 60].size();
        // The number counted, the number filled and the real size must agree for each list. A
        // condition changed on the counting side but not on the filling side would show up here.
        EXPECT_EQ(m_Picker->m_anCounts[list], m_Picker->m_anFill[list]) << list;
        EXPECT_EQ(static_cast<size_t>(m_Picker->m_anCounts[list]), size) << list;
    }
    EXPECT_EQ(m_Picker->Count(3), 1);
    EXPECT_EQ(m_Picker->m_nVideoPumps, 3) << "once in the person lists, twice in the premises";
}

TEST_F(PickerLists, PremisesListsAndTheirGrids) {
    CGangster* own = Hood(0, 10, true);
    // A vacant plot the player runs; one he only owns; a premises of category 4 (kind 4) and a
    // plain tile of category 8.
    CPlot* run = Put(16, 11, new CPlot);
    run->SetVacant(1);
    run->m_pRunner = own;
    CPlot* owned = Put(21, 11, new CPlot);
    owned->SetVacant(1);
    // The owner is the leader himself, yet list 110 goes by who runs the plot, so this one gets
    // into list 96 only.
    owned->m_pOwner = m_City->m_Gangs[0];
    // Left neither vacant nor linked to anyone, so it must stay out of all premises lists from 60
    // to 114.
    CPlot* taken = Put(26, 11, new CPlot);
    m_Picker->BuildPremisesLists();
    auto has = [&](int list, CMapTile* t) {
        const auto& l = m_Picker->m_aPremisesLists[list - 60];
        return std::find(l.begin(), l.end(), t) != l.end();
    };
    EXPECT_TRUE(has(96, run));
    EXPECT_TRUE(has(110, run));
    EXPECT_TRUE(has(96, owned));
    EXPECT_FALSE(has(110, owned));
    for (int list = 60; list < 115; ++list) EXPECT_FALSE(has(list, taken)) << list;
    // The grid has the tile's bit, most significant bit first in its byte.
    const CBitGrid* grid = m_Picker->TileGrid(110);
    // Tiles are numbered row by row, 200 to a row: 16 + 11 * 200 = 2216, which is byte 277, bit 0,
    // so that byte must be 0x80.
    const int n = 16 + 11 * 200;
    EXPECT_EQ(grid->GetBits()[n / 8], 0x80 >> (n % 8));
    EXPECT_EQ(grid->CountSet(), 1);
}

TEST_F(PickerLists, CrewBasesNeedAKnownHome) {
    CPlot* hq = Put(31, 31, new CPlot);
    // The flag for gang 0 is what makes this home known to the player; the plot at (36, 31) goes
    // without it.
    hq->SetGangFlag(0);
    CPlot* hidden = Put(36, 31, new CPlot);
    for (int32_t id : {90, 91, 92}) {
        CGangster* c = Named(Make<CGangster>(), id, 0, 0);
        c->m_dwMemberFlags.m_nKnownTo = 1;
        c->m_HomeX = static_cast<uint8_t>(id == 92 ? 36 : 31);
        c->m_HomeY = 31;
        // Crew leaders go into the gang's m_Gangsters list, not into m_Members, where the Hood
        // helper puts its people.
        m_City->m_Gangs[1]->m_Gangsters.AddUnique(c);
    }
    m_Picker->BuildPremisesLists();
    const auto& bases = m_Picker->m_aPremisesLists[112 - 60];
    // The list has one entry per crew leader, not per tile, so code that walks it must expect the
    // same tile more than once.
    EXPECT_EQ(bases, (std::vector<CMapTile*>{hq, hq})) << "two crew leaders at one headquarters";
    EXPECT_FALSE(m_Picker->TileGrid(112)->TestBit(36, 31)) << hidden;
}

TEST_F(PickerLists, PartialRebuildsTouchOnlyTheirLists) {
    CLieutenant* l = Named(Make<CLieutenant>(), 12, 0, 0);
    m_City->m_Gangs[0]->m_Lieutenants.AddUnique(l);
    CPerson* citizen = Named(Make<CPerson>(), 80, 0, 0);
    m_City->m_Civilians.AddUnique(citizen);
    m_Picker->BuildPersonLists();
    EXPECT_EQ(Ids(30), (std::vector<int32_t>{12}));
    CLieutenant* second = Named(Make<CLieutenant>(), 13, 0, 1);
    m_City->m_Gangs[0]->m_Lieutenants.AddUnique(second);
    // This one goes into the second lieutenant list, which the lieutenant rebuild leaves out and
    // the gang rebuild takes in.
    m_City->m_Gangs[0]->m_Lieutenants2.AddUnique(Named(Make<CLieutenant>(), 14, 0, 4));
    m_City->m_Civilians.Remove(citizen);
    m_Picker->RebuildOwnLieutenants();
    EXPECT_EQ(Ids(30), (std::vector<int32_t>{13, 12})) << "the lieutenant list alone, sorted";
    EXPECT_EQ(Ids(27), (std::vector<int32_t>{80})) << "the other lists keep their snapshot";
    m_Picker->RebuildGangLists();
    EXPECT_EQ(Ids(30), (std::vector<int32_t>{13, 12, 14}));
    // Person 80 has left the city's civilians but stays listed, since neither partial rebuild
    // refreshes list 27.
    EXPECT_EQ(Ids(27), (std::vector<int32_t>{80}));
    EXPECT_EQ(m_Picker->m_bPersonListsBuilt, 1);
}

TEST_F(PickerLists, RowTextsCarryTheMarkerAndTheGangColour) {
    struct Case {
        int gang;
        bool known;
        uint32_t flags;
        std::string text;
        uint8_t colour;
    };
    // Bit 0x40 puts the marker byte in front of a known hood's name, and 0x80 on top of it takes
    // the marker away again. A hood the player doesn't know gets neither marker nor gang colour,
    // even with 0x40 set.
    const Case cases[] = {
        {1, true, 0, "Smith, Al", 8},      {2, true, 0x40, "\x8DSmith, Al", 227},
        {3, true, 0xC0, "Smith, Al", 209}, {1, false, 0x40, "Smith, Al", 0},
        {0, true, 0, "Smith, Al", 188},
    };
    for (const Case& c : cases) {
        CGangster* m = Hood(c.gang, 10, c.known);
        // The bits are merged into the packed form, so the gang and known fields set by Hood are
        // kept.
        m->m_dwMemberFlags.Unpack(m->m_dwMemberFlags.Pack() | c.flags);
        // 99 is none of the expected colours, so a call that leaves the colour unwritten fails.
        uint8_t colour = 99;
        EXPECT_EQ(m_Picker->DescribePersonRow(m, &colour), c.text);
        EXPECT_EQ(colour, c.colour);
    }
    CEntity* citizen = Named(Make<CEntity>(), 1, 1, 1);
    uint8_t colour = 99;
    EXPECT_STREQ(m_Picker->DescribePersonRow(citizen, &colour), "Adams, Sam");
    EXPECT_EQ(colour, 0);
}

// Selection over the lists ------------------------------------------------------------------

TEST_F(PickerLists, AFilterWithOnlyTheFirstGangsBitOpensItsSubChoice) {
    // Being known puts the player's leader into list 13, the one entry that sub-choice 2 shows
    // below.
    m_City->m_Gangs[0]->m_dwMemberFlags.m_nKnownTo = 1;
    Hood(1, 20, true);
    m_Picker->Prepare();
    uint8_t filter[16] = {1};
    // Byte 4 belongs to category 3, and 0x04 is bit 2, which allows sub-choice 2 and nothing else.
    filter[4] = 0x04;
    m_Picker->SetFilter(filter, nullptr, 0);
    m_Picker->EnterPersonMode();
    // In the state arrays 0 means open and 2 closed; the sub-choice picked below gets 1.
    EXPECT_EQ(m_Picker->m_abCategoryStates[3], 0);
    for (int c : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(m_Picker->m_abCategoryStates[c], 2) << c;
    // With no category set, the selection has to look for an open one itself and arrives at 3.
    m_Picker->m_nCategory = -1;
    ASSERT_EQ(m_Picker->SelectPersonList(), 1);
    EXPECT_EQ(m_Picker->m_nCategory, 3);
    EXPECT_EQ(m_Picker->m_nSubChoice, 2);
    EXPECT_EQ(m_Picker->m_nShownCount, 1);
    EXPECT_EQ(m_Picker->m_abSubChoiceStates[2], 1);
    EXPECT_EQ(m_Picker->m_abSubChoiceStates[3], 2) << "list 14 has a hood, but no filter bit";
}

TEST_F(PickerLists, TheFbiIsOfferedByAnyBitButPicksNothingWithoutBitZero) {
    m_City->m_pFbiHead = Named(new CFbiHead, 60, 0, 0);
    m_Picker->Prepare();
    uint8_t filter[16] = {1};
    // Byte 3 belongs to category 2, and the value 2 is its bit 1. Any set bit opens the category,
    // but picking the list takes bit 0, so the selection returns 0.
    filter[3] = 2;
    m_Picker->SetFilter(filter, nullptr, 0);
    m_Picker->EnterPersonMode();
    EXPECT_EQ(m_Picker->m_abCategoryStates[2], 0);
    m_Picker->m_nCategory = 2;
    m_Picker->m_nSubChoice = -1;
    EXPECT_EQ(m_Picker->SelectPersonList(), 0);
}

TEST_F(PickerLists, NarrowingKeepsWhatTheCandidatesReach) {
    CEntity* r = Runner(100, 11, 11);
    CGangster* own = Hood(0, 10, true);
    CPlot* run = Put(16, 11, new CPlot);
    run->SetVacant(1);
    run->m_pRunner = own;
    m_Picker->Prepare();
    uint8_t filter[16];
    std::fill(std::begin(filter), std::end(filter), 0xFF);
    CBitGrid area(200, 160);
    // With no candidates and no tiles, the narrowing clears the whole filter, the mode bits in
    // byte 0 included.
    m_Picker->NarrowFilter(nullptr, 0, &area, filter);
    for (int i = 0; i <= 15; ++i) EXPECT_EQ(filter[i], 0) << "empty set and area: byte " << i;
    // The first call left all bytes at zero, so the filter is filled again before the next
    // narrowing.
    std::fill(std::begin(filter), std::end(filter), 0xFF);
    // Only the plot run by the hood lies in the area; the runner's own building at (11, 11) is
    // outside it.
    area.SetBit(16, 11);
    CEntity* set[] = {r};
    m_Picker->NarrowFilter(set, 1, &area, filter);
    // Bit 0 stands for persons and bit 1 for premises; the set reaches the first and the area the
    // second.
    EXPECT_EQ(filter[0], 3);
    EXPECT_EQ(filter[7], 0x01) << "runners: only list 23 holds him";
    EXPECT_EQ(filter[1], 0);
    EXPECT_EQ(filter[15], 0x03) << "category 6: all and run by the player";
    EXPECT_EQ(filter[9], 0);
}

TEST_F(PickerLists, ModesFollowTheirLists) {
    m_Picker->Prepare();
    // The four leaders from SetUp don't count here, as none of them is marked as known or bribed.
    // The field isn't a plain yes or no: it is 2 here and 0 once there is something to choose.
    EXPECT_EQ(m_Picker->m_bNothingToChoose, 2) << "an empty city offers neither persons nor premises";
    for (int m = 0; m < 4; ++m) EXPECT_EQ(m_Picker->m_abModeStates[m], 2) << m;
    Runner(100, 11, 11)->SetGangMark(0);
    // The earlier lists are dropped and the picker reset, so the second Prepare starts anew and
    // sees the runner.
    m_Picker->FreeLists();
    m_Picker->Reset();
    m_Picker->Prepare();
    EXPECT_EQ(m_Picker->m_bNothingToChoose, 0);
    EXPECT_EQ(m_Picker->m_abModeStates[0], 0);
    EXPECT_EQ(m_Picker->m_abModeStates[1], 0) << "the business is in the premises lists";
    EXPECT_EQ(m_Picker->m_abModeStates[2], 2);
    EXPECT_EQ(m_Picker->m_abModeStates[3], 0);
    m_Picker->EnterBribedMode();
    m_Picker->m_nCategory = -1;
    ASSERT_EQ(m_Picker->SelectBribedList(), 1);
    EXPECT_EQ(m_Picker->m_nCategory, 5);
    EXPECT_EQ(m_Picker->m_nShownCount, 1);
    // A category outside the mode shows an empty list.
    m_Picker->m_nCategory = 9;
    // The return value 1 doesn't promise any rows: here it comes with a shown count of 0, so
    // callers must look at the count too.
    EXPECT_EQ(m_Picker->SelectBribedList(), 1);
    EXPECT_EQ(m_Picker->m_nShownCount, 0);
}

}  // namespace
