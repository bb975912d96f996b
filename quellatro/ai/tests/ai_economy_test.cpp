// A gang's goods economy on a site block of the walk city: transport jobs cut into loads,
// the proportional offers of a turn, sites that take no part, unloading and turning back,
// exports to the nearer export point and their pay by volume, and the returns of the week.
#include "ai/ai_economy.h"

#include <gtest/gtest.h>

#include <vector>

#include "city/map_builder.h"
#include "foundation/random.h"
#include "gang_city.h"
#include "movement/ai_delivery.h"
#include "movement/vehicle_kinds.h"

namespace {

class AiEconomyTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        m_Runner = Crew(1, 600, {});
        // Premises of type 8 make the first goods, type 12 sells them, type 2 makes the
        // third; each holds 10 crates of the first goods.
        for (int type : {8, 12, 2}) {
            CIllegalBusinessRecord& r = m_City->m_IllegalEconomy.m_Records[type];
            r.m_bCapacity = 1;
            r.m_abGoods[0] = 1;
            r.m_abGoods[2] = type == 2;
            r.m_bDelivery = 1;
        }
        m_City->m_Economy.m_Records.resize(1);
        m_City->m_Economy.m_Records[0].m_bCapacity = 10;
        m_City->m_Economy.m_nFirst[kCatWarehouse] = 0;
        for (CMapPos& p : m_City->m_LandmarkSites) p = CMapPos(-1, -1, 0, 0);
        m_Economy.Reset(Gang(1));
    }
    void TearDown() override {
        m_Economy.FreeJobs();
        for (int x = 10; x < 15; ++x)
            for (int y = 10; y < 15; ++y)
                if (auto* p = dynamic_cast<CPlot*>(m_City->GetTile(x, y)))
                    p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        GangCityTest::TearDown();
    }
    template <class T>
    T* Site(int x, int y, T* t, CList<CMapTile>& list) {
        Put(x, y, t);
        t->SetRunner(m_Runner);
        t->SetPlotFlags(0x100);
        list.AddUnique(t);
        return t;
    }
    /// Premises of the type with the crates of the first goods given.
    CBusinessPremises* Premises(int x, int y, int type, int crates) {
        auto* p = Site(x, y, new CBusinessPremises, Gang(1)->m_Premises);
        p->m_BusinessType = static_cast<uint8_t>(type);
        p->m_Stock[0] = static_cast<uint16_t>(crates * 100);
        return p;
    }
    CWarehouse* Warehouse(int x, int y, int crates = 0) {
        auto* w = Site(x, y, new CWarehouse, Gang(1)->m_Warehouses);
        w->m_Stock[0] = static_cast<uint16_t>(crates * 100);
        return w;
    }
    /// Each job: good, crates, destination x.
    std::vector<std::vector<int>> Jobs() {
        std::vector<std::vector<int>> jobs;
        for (CAiDelivery* j : m_Economy.m_Deliveries)
            jobs.push_back(
                {int(j->m_Flags & 3u), j->m_Load, j->m_ToX, (j->m_Flags & CAiEconomy::kJobExport) ? 1 : 0});
        return jobs;
    }
    CAiEconomy m_Economy;
    CGangster* m_Runner = nullptr;
};

TEST_F(AiEconomyTest, AShipmentIsCutIntoLoadsOfAtMost32Crates) {
    CWarehouse* from = Warehouse(11, 11);
    CWarehouse* to = Warehouse(13, 11);
    struct Case {
        int crates;
        std::vector<int> loads;
    };
    const Case cases[] = {{33, {17, 16}}, {32, {32}}, {64, {32, 32}}, {65, {22, 22, 21}}, {0, {}}};
    for (const Case& k : cases) {
        m_Economy.FreeJobs();
        m_Economy.StartJobs(from, to, 1, k.crates, false);
        std::vector<int> loads;
        for (CAiDelivery* j : m_Economy.m_Deliveries) {
            loads.push_back(j->m_Load);
            ASSERT_NE(j->m_pVehicle, nullptr);
            EXPECT_EQ(j->m_pVehicle->m_Kind, 12);
            EXPECT_EQ(j->m_Flags, 1u);
        }
        EXPECT_EQ(loads, k.loads) << k.crates;
    }
    // A lorry of the city's list goes first.
    m_Economy.FreeJobs();
    auto* parked = new CTruck;
    m_City->m_Trucks.AddUnique(parked);
    m_Economy.StartJobs(from, to, 0, 1, false);
    EXPECT_EQ(m_Economy.m_Deliveries.m_Head->m_Element->m_pVehicle, parked);
    EXPECT_EQ(m_City->m_Trucks.m_Count, 0);
}

TEST_F(AiEconomyTest, ShortSupplyIsOfferedInProportionToFreeSpace) {
    CBusinessPremises* still = Premises(10, 10, 8, 3);
    Premises(11, 10, 12, 5);  // 5 free
    Premises(12, 10, 12, 5);
    m_Economy.PlanTurn();
    // Shares 3 x 5 / 10 = 1 each, and 10 mod 3 = 1 crate more for the first.
    EXPECT_EQ(Jobs(), (std::vector<std::vector<int>>{{0, 2, 11, 0}, {0, 1, 12, 0}}));
    EXPECT_EQ(still->GetWholeCrates1(), 0) << "taken out at once";
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kOutletSpace0], 7);
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kProducerCrates0], 0);
}

TEST_F(AiEconomyTest, PlentyFillsTheOutletsAndTheSurplusGoesToTheWarehouses) {
    Premises(10, 10, 8, 9);
    Premises(11, 10, 12, 6);  // 4 free
    Warehouse(13, 11, 98);    // 2 free
    Warehouse(13, 13, 0);
    m_Economy.PlanTurn();
    EXPECT_EQ(Jobs(), (std::vector<std::vector<int>>{{0, 4, 11, 0}, {0, 2, 13, 0}, {0, 3, 13, 0}}));
}

TEST_F(AiEconomyTest, SitesOutOfPlayTakeNoPartAndTurnALorryBack) {
    struct Case {
        const char* what;
        int flags, level;
        bool leaderRuns;
    };
    const Case cases[] = {
        {"not running", 0, 0, false}, {"level 1", 0x100, 1, false}, {"run by the leader", 0x100, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Gang(1)->m_Premises.Clear();
        Premises(10, 10, 8, 3);
        CBusinessPremises* out = Premises(11, 10, 12, 0);
        Premises(12, 10, 12, 8);
        out->SetPlotFlags(static_cast<uint16_t>(k.flags));
        out->SetLevel(k.level);
        if (k.leaderRuns) out->SetRunner(Gang(1));
        EXPECT_EQ(CAiEconomy::IsActiveSite(out), 0);
        m_Economy.FreeJobs();
        m_Economy.Reset(Gang(1));
        m_Economy.PlanTurn();
        EXPECT_EQ(Jobs(), (std::vector<std::vector<int>>{{0, 2, 12, 0}}));
        // A lorry that reaches it turns back and is booked as returned at the week's end.
        CAiDelivery* j = m_Economy.m_Deliveries.m_Head->m_Element;
        j->m_ToX = 11;
        EXPECT_EQ(m_Economy.DeliverJob(*j), CAiEconomy::kNotYet);
        EXPECT_TRUE(j->m_Flags & CAiEconomy::kJobBack);
        EXPECT_EQ(m_Economy.DeliverJob(*j), CAiEconomy::kDone);
        EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kReturned], 2);
        out->m_pRunner = nullptr;
    }
}

TEST_F(AiEconomyTest, ALorryUnloadsAtAnActiveSite) {
    CBusinessPremises* out = Premises(11, 10, 12, 1);
    CWarehouse* from = Warehouse(13, 11, 10);
    m_Economy.StartJobs(from, out, 0, 4, false);
    CAiDelivery* j = m_Economy.m_Deliveries.m_Head->m_Element;
    EXPECT_EQ(m_Economy.DeliverJob(*j), CAiEconomy::kDone);
    EXPECT_EQ(out->GetWholeCrates1(), 5);
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kDelivered], 400);
}

TEST_F(AiEconomyTest, ExportsGoToTheNearerPointAndATieFollowsOneRandomBit) {
    CWarehouse* w = Warehouse(12, 12, 5);
    auto* docks = Put(10, 14, new CMunicipalBuilding);
    auto* station = Put(14, 10, new CMunicipalBuilding);
    CMapPos& a = m_City->m_LandmarkSites[kSiteDocks];
    CMapPos& b = m_City->m_LandmarkSites[kSiteStation];
    auto exportTo = [&](const CMapPos& first, const CMapPos& second) {
        a = first;
        b = second;
        m_Economy.FreeJobs();
        w->m_Stock[0] = 500;
        m_Economy.ExportCrates(w, 0, 0);
        return m_Economy.m_Deliveries.m_Head ? int(m_Economy.m_Deliveries.m_Head->m_Element->m_ToX) : -1;
    };
    const CMapPos none(-1, -1, 0, 0), d(docks->m_X, docks->m_Y, 48, 48),
        s(station->m_X, station->m_Y, 48, 48);
    const CMapPos nearer(13, 13, 48, 48);
    Put(13, 13, new CMunicipalBuilding);
    EXPECT_EQ(exportTo(d, nearer), 13);
    EXPECT_EQ(exportTo(nearer, s), 13);
    EXPECT_EQ(exportTo(none, s), 14);
    EXPECT_EQ(exportTo(d, none), 10);
    EXPECT_EQ(Jobs(), (std::vector<std::vector<int>>{{0, 5, 10, 1}}));
    EXPECT_EQ(w->GetWholeCrates1(), 0);
    // The same distance: the random bit decides, and one draw is taken.
    GameRandomSeed(5);
    const bool second = (GameRandom() & 1) == 0;
    GameRandomSeed(5);
    EXPECT_EQ(exportTo(d, s), second ? 14 : 10);
    // Without any export point nothing starts and the crates stay.
    EXPECT_EQ(exportTo(none, none), -1);
    EXPECT_EQ(w->GetWholeCrates1(), 5);
}

TEST_F(AiEconomyTest, ExportsArePaidByVolumeBands) {
    struct Case {
        int good;
        int32_t total, income;
    };
    const Case cases[] = {{0, 700, 630},  {0, 701, 595},    {0, 1500, 1275}, {0, 5501, 2750},
                          {1, 700, 1260}, {2, 2300, 18400}, {2, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(CAiEconomy::ExportIncome(k.good, k.total), k.income) << k.good << " " << k.total;
    // An export job unloaded at the point counts; the week pays into income and cash.
    CWarehouse* w = Warehouse(12, 12, 7);
    Put(13, 13, new CMunicipalBuilding);
    m_City->m_LandmarkSites[kSiteDocks] = CMapPos(13, 13, 48, 48);
    m_Economy.ExportCrates(w, 0, 0);
    Gang(1)->m_Cash = 100;
    Gang(1)->m_anIncome[kIllegalIncome] = 0;
    m_Economy.EndOfWeek();
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kExported], 700);
    EXPECT_EQ(Gang(1)->m_Cash, 730);
    EXPECT_EQ(Gang(1)->m_anIncome[kIllegalIncome], 630);
    EXPECT_EQ(m_Economy.m_Deliveries.m_Count, 0);
}

TEST_F(AiEconomyTest, ReturnsArePlacedNeverMoreThanCameBack) {
    // One outlet with 7 free and 4 crates back: all 4 go there, not 5.
    CBusinessPremises* out = Premises(11, 10, 12, 3);
    m_Economy.m_Tallies[CAiEconomy::kReturned] = 3;
    m_Economy.m_Tallies[CAiEconomy::kExportReturned] = 1;
    m_Economy.EndOfWeek();
    EXPECT_EQ(out->GetWholeCrates1(), 7);
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kReturned], 0);
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kExportReturned], 0);
    // More back than there is room: outlets full, then the warehouse, the rest unplaced.
    m_Economy.Reset(Gang(1));
    CWarehouse* w = Warehouse(13, 11, 98);
    m_Economy.m_Tallies[CAiEconomy::kReturned] = 6;
    m_Economy.EndOfWeek();
    EXPECT_EQ(out->GetWholeCrates1(), 10);
    EXPECT_EQ(w->GetWholeCrates1(), 100);
    EXPECT_EQ(m_Economy.m_Tallies[CAiEconomy::kUnplaced], 1);
}

}  // namespace
