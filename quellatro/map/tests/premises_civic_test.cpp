// Premises, warehouses, charity, municipal and city-limit tiles; records of every plot kind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "movement/vehicle_kinds.h"
#include "map/stream_io.h"
#include "map_fixture.h"

namespace {

// Checks premises, warehouses, charity and municipal buildings, and the saved records of ten plot
// kinds. Larger buildings are laid out as several tiles, of which GetEntrancePosition picks one by
// its door and the open street beside it; the runner and the weekly step then go through that
// tile, so tests place doors and streets first. Some tests write m_pRunner directly, which skips
// SetRunner's redirection and bookkeeping, and set it back to null at their end. The record tests
// compare saved bytes.
class PlacesTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        MakeMap();
        CBuildingLayout doors;
        for (uint8_t& d : doors.m_Doors) d = 48;
        m_City->m_BuildingLayouts = {CBuildingLayout{}, doors};
    }
    /// Layout 1 has a door on every side, layout 0 none.
    static void Doors(CPlot* p, bool doors) { p->GetGraphics()->m_Location = doors ? 1 : 0; }
    CStreetTile* OpenStreet(int x, int y) {
        auto* s = Put(x, y, new CStreetTile);
        s->m_Piece = 20;
        s->m_Class = 1;
        return s;
    }
    CGangster* Gangster(int org, int bus) {
        CGangster* g = Make<CGangster>();
        g->m_Skills[kOrganization] = static_cast<uint8_t>(org);
        g->m_Skills[kBusiness] = static_cast<uint8_t>(bus);
        return g;
    }
};

// Capacity 5 at 1000 each gives a cap of 5000. With 1000 left in stock the second week can add
// 4000, and the total goes on counting goods made, 5000 + 4000 = 9000, whatever has left the
// stock.
TEST_F(PlacesTest, PremisesProductionStopsAtItsCap) {
    CBusinessPremises* p = Put(11, 11, new CBusinessPremises);
    p->SetUp(8);
    EXPECT_EQ(m_City->m_IllegalEconomy.m_Records[8].m_nLevel, 64);
    p->m_pRunner = Gangster(0, 0);
    p->ProduceGoods1();
    EXPECT_EQ(p->m_ProducedWeek, 5000);  // capacity 5 x 1000: the first week fills it
    EXPECT_EQ(p->m_Stock[0], 5000);
    p->m_Stock[0] = 1000;
    p->ProduceGoods1();
    EXPECT_EQ(p->m_ProducedWeek, 4000);
    EXPECT_EQ(p->m_ProducedTotal, 9000);
    p->SetDamageLevel(1);
    p->ProduceGoods1();
    EXPECT_EQ(p->m_ProducedWeek, 0);

    CBusinessPremises* q = Put(12, 11, new CBusinessPremises);
    q->SetUp(2);
    q->m_pRunner = Gangster(252, 252);
    q->ProduceGoods3();
    EXPECT_EQ(q->m_ProducedWeek, 500 > 1400 ? 1400 : 500);  // (504) x 1000 / 504 + 400 = 1400, cap 500
    q->m_pRunner = nullptr;
    p->m_pRunner = nullptr;
}

// Type 4 is covered by an intact front and gets H * 2, while type 2 gets H * 4 with or without
// one. Type 4 loses the benefit when the front is damaged or when no front was put at the position
// given.
TEST_F(PlacesTest, HeatFollowsTheFront) {
    CCivilianBusiness* front = Put(21, 20, new CCivilianBusiness);
    for (int type : {2, 4}) {
        CBusinessPremises* p = Put(21, 21, new CBusinessPremises);
        p->SetUp(type);
        int H = m_City->m_CrimeKinds[p->GetCrimeKind()].m_bEventWeight;
        p->UpdateHeat(At(21, 20));
        EXPECT_EQ(p->m_Heat, type == 2 ? H * 4 : H * 2) << type;
        EXPECT_EQ(p->m_FrontPos.m_X, 21);
        front->SetDamageLevel(1);
        p->UpdateHeat(At(21, 20));
        EXPECT_EQ(p->m_Heat, H * 4);
        front->SetDamageLevel(0);
        p->UpdateHeat(At(300, 20));
        EXPECT_EQ(p->m_Heat, H * 4);
    }
    CBusinessPremises crime;
    // Indexed by business type. The kinds do not follow the types by a fixed offset, as type 3
    // gives 48, 4 gives 50 and 8 gives 49, and types 10 and 13 share 44, so the mapping cannot be
    // turned round.
    const int expect[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 44, 56, 57, 44, 55};
    for (int t = 0; t < 15; ++t) {
        crime.m_BusinessType = static_cast<uint8_t>(t);
        EXPECT_EQ(crime.GetCrimeKind(), expect[t]);
    }
}

TEST_F(PlacesTest, PremisesSellAndDispatch) {
    CBusinessPremises* p = Put(31, 31, new CBusinessPremises);
    p->SetUp(12);
    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    p->m_pRunner = c;
    p->m_Stock[0] = 120;
    int32_t got = p->WeeklyIncome(0, 0);
    EXPECT_GT(m_City->m_IllegalEconomy.GetProfit(12), 0);
    EXPECT_EQ(got, 120);  // the week's income is more than the stock: sells all of it
    EXPECT_EQ(p->m_Stock[0], 0);
    p->m_Stock[0] = 350;
    // Two crates of 100 leave the stock, 350 - 200 = 150; the return value is what remains, while
    // m_Dispatched holds what went.
    EXPECT_EQ(p->TakeCrates1(2), 150);
    EXPECT_EQ(p->m_Dispatched, 200);
    CBusinessPremises none;
    EXPECT_EQ(none.TradeWeek(0), 0);  // type 15 never trades
    p->m_pRunner = nullptr;
}

// Nine tiles form one warehouse, filled column by column: w[0] is (41, 41), w[1] is (41, 42) and
// w[8] is (43, 43). Only w[1] has both a door and a street beside it, so a runner set on another
// tile has to land there.
TEST_F(PlacesTest, WarehouseSharesSpaceRedirectsRunnersAndParksVehicles) {
    CWarehouse* w[9];
    int i = 0;
    for (int x = 41; x <= 43; ++x)
        for (int y = 41; y <= 43; ++y) w[i++] = Put(x, y, new CWarehouse);
    for (CWarehouse* t : w) Doors(t, t == w[1]);
    OpenStreet(40, 41);  // beside (41, 41), which has no door
    OpenStreet(40, 42);  // the entrance: (41, 42) has a door onto it
    int ex = 43, ey = 43;
    // Takes a tile of the building and overwrites both arguments with the entrance, here (43, 43)
    // with (41, 42).
    GetEntrancePosition(ex, ey);
    EXPECT_EQ(ex, 41);
    EXPECT_EQ(ey, 42);
    EXPECT_EQ(w[0]->Capacity(), 4);
    // Both goods draw on one shared space: with 1050 and 900 stored, 1950 in all, the two
    // free-space calls agree on 20.
    w[0]->m_Stock[0] = 1050;
    w[0]->m_Stock[1] = 900;
    EXPECT_EQ(w[0]->GetFreeSpace1(), 20);
    EXPECT_EQ(w[0]->GetFreeSpace2(), 20);

    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    w[8]->SetRunner(c);  // (43, 43) is not the entrance
    EXPECT_EQ(w[1]->m_pRunner, c);
    // The field of the tile asked stays null; GetRunner on it gives the entrance's runner instead.
    EXPECT_EQ(w[8]->m_pRunner, nullptr);
    EXPECT_EQ(w[8]->GetRunner(), c);

    m_City->GetCell(8, 8)->m_District = 48;
    EXPECT_EQ(w[1]->GetDistrictValue(), 4400);
    w[1]->SetVacant(1);
    EXPECT_EQ(w[1]->GetDistrictValue(), 3300);

    CCar* a = new CCar;
    CCar* b = new CCar;
    a->SetModel(0);
    b->SetModel(2);
    b->m_Id = 8;
    w[1]->m_Vehicles.AddUnique(a);
    w[1]->m_Vehicles.AddUnique(b);
    CBuffer s;
    ASSERT_EQ(w[1]->Save(s), 1);
    s.Seek(0);
    CWarehouse back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.m_Vehicles.m_Count, 2);
    EXPECT_EQ(ListAt(back.m_Vehicles, 1)->m_Id, 8);
    EXPECT_EQ(back.m_Stock[0], 0);
    // Load builds vehicles of its own, apart from a and b, and this test has to free them.
    for (CVehicle* v : back.m_Vehicles) delete v;
    delete a;
    delete b;
}

// Each of the nine tiles has a door, but the one street lies beside w[0], which makes that the
// entrance. All nine tick, yet the gang pays once; a charge for each tile would come to nine times
// the yield.
TEST_F(PlacesTest, AGangRunWarehouseIsChargedOnceAWeek) {
    CWarehouse* w[9];
    int i = 0;
    for (int x = 41; x <= 43; ++x)
        for (int y = 41; y <= 43; ++y) w[i++] = Put(x, y, new CWarehouse);
    for (CWarehouse* t : w) Doors(t, true);
    OpenStreet(40, 41);
    CGangLeader* l = Make<CGangLeader>();
    l->m_GangNumber = 2;
    m_City->m_Gangs[2] = l;
    w[0]->SetRunner(l);
    for (CWarehouse* t : w) t->Tick();
    EXPECT_EQ(l->m_RunningTotal, w[0]->GetWeeklyYield());
    EXPECT_LT(l->m_RunningTotal, 0);
    w[0]->m_pRunner = nullptr;
}

// Of the three charity sub-types, SetUp gives a runner to 0 alone. That is the church at (51, 51),
// which is worth a quarter less once its runner goes, 1000 to 750.
TEST_F(PlacesTest, CharityAndMunicipalTiles) {
    for (int sub : {0, 1, 2}) {
        CCharityBuilding* c = Put(51 + sub, 51, new CCharityBuilding);
        c->SetUp(sub);
        EXPECT_EQ(c->GetRunner() != nullptr, sub == 0) << sub;
        EXPECT_EQ(c->m_CharityValue, 999);
    }
    CCharityBuilding* church = dynamic_cast<CCharityBuilding*>(m_City->GetTile(51, 51));
    EXPECT_EQ(church->GetDistrictValue(), 1000);
    church->SetRunner(nullptr);
    EXPECT_EQ(church->GetDistrictValue(), 750);

    CMunicipalBuilding* m[3];
    for (int y = 0; y < 3; ++y) {
        m[y] = Put(61, 61 + y, new CMunicipalBuilding);
        m[y]->SetSubType(4);
    }
    // The sub-type is already on all three tiles, and SetUp on one of them then reaches the rest:
    // m[1] has the flags of all four gangs without a call of its own.
    m[0]->SetUp(4, 2, 1);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(m[1]->HasGangFlag(g), 1);
    CPerson* official = Make<CPerson>();
    official->m_Kind = 32;
    m[2]->SetRunner(official);  // goes to the entrance tile
    EXPECT_EQ(m[0]->m_pRunner, official);
    m[0]->Attack(kAttackBomb, nullptr);
    for (CMunicipalBuilding* t : m) EXPECT_EQ(t->GetDamageLevel(), 3);
    EXPECT_EQ(m[1]->GetRepairTime(), 1);
    // Tick uses up the one week of repair but leaves level 3, and the official stays, unlike the
    // runner of a ruined plain plot, who is dropped.
    m[0]->Tick();
    EXPECT_EQ(m[0]->GetRunner(), official);  // destroyed, and still run
    EXPECT_EQ(m[0]->GetRepairTime(), 0);
    EXPECT_EQ(m[0]->GetDamageLevel(), 3);  // sub-type 4 stays damaged
    m[0]->m_pRunner = nullptr;
}

// The entrance has to be the same after each tile is replaced by one loaded from its record, with
// Save and Load alone and no pass for references. It shows in two ways: which tile names itself as
// entrance, and which tile the cell ticks.
TEST_F(PlacesTest, AMunicipalBuildingKeepsItsEntranceThroughASaveAndALoad) {
    // Three tiles of one building along x = 63; only the middle one has a door, onto a street.
    CMunicipalBuilding* m[3];
    for (int y = 0; y < 3; ++y) {
        m[y] = Put(63, 61 + y, new CMunicipalBuilding);
        m[y]->SetSubType(4);
        Doors(m[y], y == 1);
    }
    OpenStreet(64, 62);
    m[0]->SetUp(4, 2, 1);
    auto ownEntrances = [&] {
        std::vector<int> own;
        for (int y = 0; y < 3; ++y) {
            int ex = 63, ey = 61 + y;
            GetEntrancePosition(ex, ey);
            if (ex == 63 && ey == 61 + y) own.push_back(y);
        }
        return own;
    };
    // All repair times start at 2, so a tile with another value afterwards is one the cell ticked.
    // The three tiles lie in cell (12, 12), as 61 / 5 and 63 / 5 both give 12.
    auto tickedRepairs = [&] {
        for (CMunicipalBuilding* t : m) t->SetRepairTime(2);
        m_City->GetCell(12, 12)->TickTiles();
        std::vector<int> ticked;
        for (int y = 0; y < 3; ++y)
            if (m[y]->GetRepairTime() != 2) ticked.push_back(y);
        return ticked;
    };
    ASSERT_EQ(ownEntrances(), std::vector<int>{1});
    const std::vector<int> ticked = tickedRepairs();
    EXPECT_EQ(ticked, std::vector<int>{1});

    for (int y = 0; y < 3; ++y) {
        CBuffer s;
        ASSERT_EQ(m[y]->Save(s), 1);
        s.Seek(0);
        auto* back = new CMunicipalBuilding;
        ASSERT_EQ(back->Load(s), 1);
        // m is updated to the new tiles, and both lambdas hold it by reference, so they go on to
        // test the loaded ones.
        m[y] = Put(63, 61 + y, back);
    }
    EXPECT_EQ(ownEntrances(), std::vector<int>{1}) << "only the entrance tile is its own entrance";
    EXPECT_EQ(tickedRepairs(), ticked);
    CPerson* official = Make<CPerson>();
    official->m_Kind = 32;
    m[2]->SetRunner(official);
    EXPECT_EQ(m[1]->m_pRunner, official);
    EXPECT_EQ(m[0]->GetRunner(), official);
    m[1]->m_pRunner = nullptr;
}

// A loaded record must be read to its exact end, save to the same bytes again and be refused when
// cut short. SaveWorld must write the same bytes as Save here.
TEST_F(PlacesTest, EveryKindSavesAndLoadsItsRecord) {
    struct Kind {
        std::function<CPlot*()> make;
    } kinds[] = {
        {[] { return new CPlot; }},
        {[] { auto* p = new CBusinessPremises; p->m_BusinessType = 5; p->m_FrontPos.m_X = 7; return p; }},
        {[] { auto* p = new CPremisesKind4; p->m_Extra[2] = 9; return p; }},
        {[] { auto* p = new CBuilding; p->m_Cash = 17; return p; }},
        {[] { return new CGarage; }},
        {[] { auto* p = new CWarehouse; p->m_Stock[2] = 3; return p; }},
        {[] { auto* p = new CCharityBuilding; p->m_SubType = 2; p->m_RepairCost = 4; return p; }},
        {[] { auto* p = new CMunicipalBuilding; p->m_SubType = 11; return p; }},
        {[] { return new CCityLimitTile; }},
        {[] { auto* p = new CCivilianBusiness; p->m_RowOffset = 2; return p; }},
    };
    for (auto& k : kinds) {
        std::unique_ptr<CPlot> a(k.make());
        a->SetGangLevel(3, 2);
        CBuffer s;
        ASSERT_EQ(a->Save(s), 1);
        s.Seek(0);
        std::unique_ptr<CPlot> b(k.make());
        // b comes from the same maker as a and starts with the same fields of its kind, so the
        // level, 2 against 0, is what Load has to change.
        b->SetGangLevel(3, 0);
        ASSERT_EQ(b->Load(s), 1) << int(a->GetKind());
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        CBuffer again;
        b->Save(again);
        EXPECT_EQ(BytesOf(again), BytesOf(s)) << int(a->GetKind());
        CBuffer cut;
        SetBytes(cut, Cut(BytesOf(s)));
        std::unique_ptr<CPlot> c(k.make());
        EXPECT_EQ(c->Load(cut), 0) << int(a->GetKind());
        CBuffer w;
        ASSERT_EQ(a->SaveWorld(w), 1);
        EXPECT_EQ(BytesOf(w), BytesOf(s));
    }
}

// Every field a record holds, set from a seed, so that two objects of a kind differ in all of
// them: one loaded over the other saves the first one's bytes only when Load keeps each field.
void Distinct(CPlot* p, int seed) {
    p->SetIdleWeeks(uint8_t(3 + seed));
    p->SetRepairTime(uint8_t(1 + seed));
    p->SetDamageLevel(seed);
    p->SetPlotFlags(uint16_t(0x40 * seed + 1));
    // Seed 1 gives levels 1, 2, 3, 0 and seed 2 gives 2, 3, 0, 1, so each gang's level differs
    // between the two.
    for (int g = 0; g < 4; ++g) p->SetGangLevel(g, (g + seed) & 3);
    if (seed & 1) p->SetGangFlag(seed & 3);
    CTileGraphic* gr = p->GetGraphics();
    // Lengths differ as well as values, two pieces against three, so Load has to shorten the list
    // it finds.
    gr->m_Pieces.assign(size_t(1 + seed), int16_t(10 * seed));
    gr->m_Raises.assign(size_t(1 + seed), uint8_t(2 * seed));
    gr->m_Location = int16_t(seed);
    gr->m_UpperCut = int16_t(-seed);
    p->m_Spare = uint8_t(seed);
    if (auto* b = dynamic_cast<CBuilding*>(p)) {
        b->m_BusinessType = uint8_t(seed);
        b->m_Cash = 1000 * seed;
        b->m_Health = uint8_t(90 + seed);
        b->m_Protection = int16_t(seed);
        b->m_Prosperity = uint8_t(seed);
        b->m_Traded = uint8_t(seed);
        b->m_CashFactor = uint8_t(seed);
        b->m_Arrears = int16_t(2 * seed);
        b->m_Profit = int16_t(3 * seed);
        b->m_Yield = int16_t(4 * seed);
        b->m_WeeksTrading = int16_t(5 * seed);
        b->m_Income = int16_t(6 * seed);
        b->m_Costs = int16_t(7 * seed);
        b->m_RepairCost = 8 * seed;
        for (int i = 0; i < 3; ++i) b->m_Stock[i] = uint16_t(100 * seed + i);
    }
    if (auto* c = dynamic_cast<CCivilianBusiness*>(p)) c->m_RowOffset = seed;
    if (auto* q = dynamic_cast<CBusinessPremises*>(p)) {
        q->m_BusinessType = uint8_t(seed);
        q->m_Heat = uint8_t(seed);
        q->m_Profit = int16_t(seed);
        q->m_Word = 11 * seed;
        q->m_ProducedWeek = 12 * seed;
        q->m_ProducedTotal = 13 * seed;
        q->m_FrontPos.m_X = int16_t(seed);
        q->m_FrontPos.m_Y = int16_t(2 * seed);
        q->m_Health = uint8_t(seed);
        q->m_Prosperity = uint8_t(seed);
        q->m_LastProfit = int16_t(seed);
        q->m_Byte = uint8_t(seed);
        q->m_Short = int16_t(seed);
        q->m_Income = int16_t(seed);
        q->m_Costs = int16_t(seed);
        for (int i = 0; i < 3; ++i) q->m_Stock[i] = uint16_t(seed + i);
        q->m_Dispatched = uint16_t(seed);
        q->m_RepairCost = seed;
    }
    if (auto* k = dynamic_cast<CPremisesKind4*>(p))
        for (int i = 0; i < 3; ++i) k->m_Extra[i] = uint8_t(seed + i);
    if (auto* w = dynamic_cast<CWarehouse*>(p)) {
        for (int i = 0; i < 3; ++i) w->m_Stock[i] = uint16_t(50 * seed + i);
        w->m_RepairCost = 9 * seed;
    }
    if (auto* c = dynamic_cast<CCharityBuilding*>(p)) {
        c->m_SubType = seed;
        c->m_CharityValue = 20 * seed;
        c->m_RepairCost = 21 * seed;
    }
    if (auto* m = dynamic_cast<CMunicipalBuilding*>(p)) m->m_SubType = uint8_t(seed);
}

TEST_F(PlacesTest, EveryKindLoadedOverAnotherOfItsKindTakesEveryField) {
    const std::function<CPlot*()> kinds[] = {
        [] { return new CPlot; },           [] { return new CBusinessPremises; },
        [] { return new CPremisesKind4; },  [] { return new CBuilding; },
        [] { return new CGarage; },         [] { return new CWarehouse; },
        [] { return new CCharityBuilding; }, [] { return new CMunicipalBuilding; },
        [] { return new CCityLimitTile; },  [] { return new CCivilianBusiness; },
    };
    for (const auto& make : kinds) {
        std::unique_ptr<CPlot> saved(make()), other(make());
        Distinct(saved.get(), 1);
        // Filled before the load, so a field cannot match just because both objects started out
        // with the same default.
        Distinct(other.get(), 2);
        CBuffer s;
        ASSERT_EQ(saved->Save(s), 1);
        s.Seek(0);
        ASSERT_EQ(other->Load(s), 1) << int(saved->GetKind());
        CBuffer again;
        ASSERT_EQ(other->Save(again), 1);
        EXPECT_EQ(BytesOf(again), BytesOf(s)) << "kind " << int(saved->GetKind());
    }
}

}  // namespace
