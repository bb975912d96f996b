// Premises, warehouses, charity, municipal and city-limit tiles; records of every plot kind.
#include <gtest/gtest.h>

#include <memory>

#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "map/stream_io.h"
#include "map_fixture.h"

namespace {

class PlacesTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        MakeMap();
    }
    CGangster* Gangster(int org, int bus) {
        CGangster* g = Make<CGangster>();
        g->m_Skills[kOrganization] = static_cast<uint8_t>(org);
        g->m_Skills[kBusiness] = static_cast<uint8_t>(bus);
        return g;
    }
};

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

TEST_F(PlacesTest, HeatFollowsTheFront) {
    CCivilianBusiness* front = Put(21, 20, new CCivilianBusiness);
    for (int type : {2, 4}) {
        CBusinessPremises* p = Put(21, 21, new CBusinessPremises);
        p->SetUp(type);
        int H = m_City->m_CrimeKinds[p->GetCrimeKind()].m_bEventWeight;
        p->UpdateHeat(At(21, 20));
        EXPECT_EQ(p->m_Heat, type == 2 ? H * 4 : H * 2) << type;
        EXPECT_EQ(p->m_FrontPos.x, 21);
        front->SetDamageLevel(1);
        p->UpdateHeat(At(21, 20));
        EXPECT_EQ(p->m_Heat, H * 4);
        front->SetDamageLevel(0);
        p->UpdateHeat(At(300, 20));
        EXPECT_EQ(p->m_Heat, H * 4);
    }
    CBusinessPremises crime;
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
    EXPECT_EQ(p->TakeCrates1(2), 150);
    EXPECT_EQ(p->m_Dispatched, 200);
    CBusinessPremises none;
    EXPECT_EQ(none.TradeWeek(0), 0);  // type 15 never trades
    p->m_pRunner = nullptr;
}

TEST_F(PlacesTest, WarehouseSharesSpaceRedirectsRunnersAndParksVehicles) {
    CWarehouse* w[9];
    int i = 0;
    for (int x = 41; x <= 43; ++x)
        for (int y = 41; y <= 43; ++y) w[i++] = Put(x, y, new CWarehouse);
    Put(40, 42, new CStreetTile);  // the door: beside (41, 42)
    EXPECT_EQ(w[0]->Capacity(), 4);
    w[0]->m_Stock[0] = 1050;
    w[0]->m_Stock[1] = 900;
    EXPECT_EQ(w[0]->GetFreeSpace1(), 20);
    EXPECT_EQ(w[0]->GetFreeSpace2(), 20);

    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    w[8]->SetRunner(c);  // (43, 43) is not the entrance
    EXPECT_EQ(w[1]->m_pRunner, c);
    EXPECT_EQ(w[8]->m_pRunner, nullptr);
    EXPECT_EQ(w[8]->GetRunner(), c);

    m_City->GetCell(8, 8)->m_District = 48;
    EXPECT_EQ(w[1]->GetDistrictValue(), 4400);
    w[1]->SetVacant(1);
    EXPECT_EQ(w[1]->GetDistrictValue(), 3300);

    CCar* a = new CCar;
    CCar* b = new CCar;
    b->m_OwnerId = 8;
    w[1]->m_Vehicles.AddUnique(a);
    w[1]->m_Vehicles.AddUnique(b);
    MapStream s;
    ASSERT_EQ(w[1]->Save(s), 1);
    s.Seek(0);
    CWarehouse back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.m_Vehicles.GetCount(), 2);
    EXPECT_EQ(back.m_Vehicles.GetAt(1)->m_OwnerId, 8);
    EXPECT_EQ(back.m_Stock[0], 0);
    for (CVehicle* v : back.m_Vehicles) delete v;
    delete a;
    delete b;
}

TEST_F(PlacesTest, AGangRunWarehouseIsChargedOnceAWeek) {
    CWarehouse* w[9];
    int i = 0;
    for (int x = 41; x <= 43; ++x)
        for (int y = 41; y <= 43; ++y) w[i++] = Put(x, y, new CWarehouse);
    Put(40, 41, new CStreetTile);
    CGangLeader* l = Make<CGangLeader>();
    l->m_GangNumber = 2;
    m_City->m_Gangs[2] = l;
    w[0]->SetRunner(l);
    for (CWarehouse* t : w) t->Tick();
    EXPECT_EQ(l->m_RunningTotal, w[0]->GetWeeklyYield());
    EXPECT_LT(l->m_RunningTotal, 0);
    w[0]->m_pRunner = nullptr;
}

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
    m[0]->SetUp(4, 2, 1);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(m[1]->HasGangFlag(g), 1);
    CPerson* official = Make<CPerson>();
    official->m_Kind = 32;
    m[2]->SetRunner(official);  // goes to the entrance tile
    EXPECT_EQ(m[0]->m_pRunner, official);
    m[0]->Attack(kAttackBomb, nullptr);
    for (CMunicipalBuilding* t : m) EXPECT_EQ(t->GetDamageLevel(), 3);
    EXPECT_EQ(m[1]->GetRepairTime(), 1);
    m[0]->Tick();
    EXPECT_EQ(m[0]->GetRunner(), official);  // destroyed, and still run
    EXPECT_EQ(m[0]->GetRepairTime(), 0);
    EXPECT_EQ(m[0]->GetDamageLevel(), 3);  // sub-type 4 stays damaged
    m[0]->m_pRunner = nullptr;
}

TEST_F(PlacesTest, EveryKindSavesAndLoadsItsRecord) {
    struct Kind {
        std::function<CPlot*()> make;
    } kinds[] = {
        {[] { return new CPlot; }},
        {[] { auto* p = new CBusinessPremises; p->m_BusinessType = 5; p->m_FrontPos.x = 7; return p; }},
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
        MapStream s;
        ASSERT_EQ(a->Save(s), 1);
        s.Seek(0);
        std::unique_ptr<CPlot> b(k.make());
        b->SetGangLevel(3, 0);
        ASSERT_EQ(b->Load(s), 1) << int(a->GetKind());
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        MapStream again;
        b->Save(again);
        EXPECT_EQ(BytesOf(again), BytesOf(s)) << int(a->GetKind());
        MapStream cut;
        SetBytes(cut, Cut(BytesOf(s)));
        std::unique_ptr<CPlot> c(k.make());
        EXPECT_EQ(c->Load(cut), 0) << int(a->GetKind());
        MapStream w;
        ASSERT_EQ(a->SaveWorld(w), 1);
        EXPECT_EQ(BytesOf(w), BytesOf(s));
    }
}

}  // namespace
