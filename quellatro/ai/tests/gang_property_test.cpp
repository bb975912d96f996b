// Gang property and figures on a site block of the walk city.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gang_city.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"

namespace {

// These tests place plots, buildings and premises on a small block of tiles and check what a gang
// makes of them: its site lists, sales, assets, stock, nearest base, suspicious income, the
// hostility around flagged sites and its territory. A site's runner and owner tie it to a gang, so
// the helpers put the site on the map and then set its runner. Several tests fill the gang's lists
// by hand instead of rebuilding them, which keeps a figure apart from the rules of the rebuild.
// The teardown cuts the sites loose before the gangs go.
class GangPropertyTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        // One crew leader of gang 1 without followers, who serves as the runner of most sites. The
        // base setup must run first, since he joins a gang it made.
        m_SubLeaders = Crew(1, 600, {});
    }
    // Returns the site in its own type, so a test can go on setting it up. With a null runner the
    // site keeps the runner it was built with.
    template <class T>
    T* Site(int x, int y, CEntity* runner, T* t) {
        Put(x, y, t);
        if (runner) t->SetRunner(runner);
        return t;
    }
    // In these tests type 10 passes for a base, while types 4 and 5 do not.
    CBusinessPremises* Premises(int x, int y, int type, CEntity* runner) {
        auto* p = Site(x, y, runner, new CBusinessPremises);
        p->m_BusinessType = static_cast<uint8_t>(type);
        return p;
    }
    // Covers tiles 10 to 14 in both directions, so a site with a runner or an owner must stand
    // within them. Proxies and streets fail the cast and are skipped. The base teardown comes last
    // because it takes the gangs away.
    void TearDown() override {
        // The runners go with the gangs; the tiles let go of them first.
        for (int x = 10; x < 15; ++x)
            for (int y = 10; y < 15; ++y)
                if (auto* p = dynamic_cast<CPlot*>(m_City->GetTile(x, y))) p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        GangCityTest::TearDown();
    }
    CGangster* m_SubLeaders = nullptr;
};

TEST_F(GangPropertyTest, SiteListsCountEntranceTilesOnly) {
    CGangLeader* g = Gang(1);
    CHood* hood = Hood(1, 601);
    CBusinessPremises* hq = Premises(11, 11, 10, m_SubLeaders);
    auto* main = Site(12, 11, m_SubLeaders, new CBuilding);
    // The building's second tile; counting it as well would put two entries in the run list.
    Put(13, 11, new CMapProxy(main));
    auto* levelZero = Site(11, 12, hood, new CBuilding);
    levelZero->SetOwner(g);
    auto* levelOne = Site(12, 12, hood, new CBuilding);
    levelOne->SetOwner(g);
    levelOne->SetLevel(1);
    auto* marked = Premises(13, 12, 4, g);
    // Run by the leader himself, yet the flag keeps these premises off the list, as two idle weeks
    // do for the next ones. That leaves the headquarters as the one entry.
    marked->SetPlotFlags(0x80);
    auto* idle = Premises(11, 13, 4, g);
    idle->SetIdleWeeks(2);
    auto* ruined = Site(12, 13, g, new CBuilding);
    // Level 3 keeps this building out of the run list although the leader runs it.
    ruined->SetLevel(3);
    auto* charity = Site(13, 13, g, new CCharityBuilding);
    charity->m_CharityValue = 999;
    auto* rival = Site(14, 13, Gang(2), new CBuilding);

    g->RebuildSiteLists();
    EXPECT_EQ(g->m_Premises.m_Count, 1);
    EXPECT_TRUE(ListContains(g->m_Premises, hq));
    ASSERT_EQ(g->m_RunBuildings.m_Count, 1) << "the main tile, not its second tile";
    EXPECT_TRUE(ListContains(g->m_RunBuildings, main));
    ASSERT_EQ(g->m_OwnedBuildings.m_Count, 1) << "run by a hood: only at level 0";
    EXPECT_TRUE(ListContains(g->m_OwnedBuildings, levelZero));
    EXPECT_EQ(g->m_Charities.m_Count, 1);
    EXPECT_EQ(g->m_Warehouses.m_Count, 0);
    EXPECT_FALSE(ListContains(g->m_RunBuildings, rival));
    Gang(2)->RebuildSiteLists();
    EXPECT_TRUE(ListContains(Gang(2)->m_RunBuildings, rival));
}

TEST_F(GangPropertyTest, ReceiveObjectSellsOnlyWhatTheGangRunsAsRequired) {
    CGangLeader* g = Gang(1);
    CLieutenant* l = Lieutenant(1, 602);
    CGangster* rivalCrew = Crew(2, 603, {});
    auto* crewPlot = Site(10, 10, m_SubLeaders, new CPlot);
    auto* leaderPlot = Site(11, 10, g, new CPlot);
    auto* crewBuilding = Site(12, 10, m_SubLeaders, new CBuilding);
    auto* lieutenantBuilding = Site(13, 10, l, new CBuilding);
    auto* rivalBuilding = Site(14, 10, rivalCrew, new CBuilding);
    // Put on both lists by hand, to show that a sale takes the building off each of them.
    g->m_RunBuildings.AddUnique(crewBuilding);
    g->m_OwnedBuildings.AddUnique(crewBuilding);
    g->m_Cash = 100;
    EXPECT_EQ(g->ReceiveObject(crewPlot), 0) << "a plot sells only when the leader runs it";
    EXPECT_EQ(g->ReceiveObject(lieutenantBuilding), 0);
    EXPECT_EQ(g->ReceiveObject(rivalBuilding), 0);
    EXPECT_EQ(g->ReceiveObject(nullptr), 0);
    EXPECT_EQ(g->m_Cash, 100);

    // Read before the sale, because it is the price the gang is expected to receive.
    const int32_t plotValue = leaderPlot->GetDistrictValue();
    EXPECT_EQ(g->ReceiveObject(leaderPlot), 1);
    EXPECT_EQ(leaderPlot->GetRunner(), nullptr);
    EXPECT_EQ(g->ReceiveObject(crewBuilding), 1);
    // The building's price is worked out from the cash: what is left after the starting 100 and
    // the plot's value. The same two amounts must appear as sales income.
    const int32_t buildingValue = g->m_Cash - 100 - plotValue;
    EXPECT_GT(buildingValue, 0);
    EXPECT_EQ(g->m_anIncome[kSales], plotValue + buildingValue);
    // Compared with the old runner and not with null, since a sold building may get another
    // runner, whereas the sold plot above has none.
    EXPECT_NE(crewBuilding->GetRunner(), m_SubLeaders);
    EXPECT_FALSE(ListContains(g->m_RunBuildings, crewBuilding));
    EXPECT_FALSE(ListContains(g->m_OwnedBuildings, crewBuilding));
    EXPECT_EQ(g->ReceiveObject(crewBuilding), 0) << "sold once";
}

TEST_F(GangPropertyTest, AssetsHalveEachItemAndLeaveOutThePromoted) {
    CGangLeader* g = Gang(1);
    m_City->m_EquipmentPrices[0] = 7;  // kind 10
    m_City->m_EquipmentPrices[5] = 3;  // bombs
    // The price slots do not follow the car models: slot 0 is for car model 0, slot 1 for the
    // truck and slot 2 for car model 1.
    m_City->m_VehiclePrices[0] = 11;
    m_City->m_VehiclePrices[1] = 9;
    m_City->m_VehiclePrices[2] = 5;
    g->m_Cash = 1000;
    // The count is multiplied by the price first and the product halved, rounding down. Three
    // bombs at 3 make 9 and count as 4; halving the price first would give 3.
    g->m_Stock[0] = 1;  // 7 / 2 = 3
    g->m_Stock[5] = 3;  // 9 / 2 = 4
    CLieutenant* l = Lieutenant(1, 610);
    l->m_Stock[0] = 3;  // 21 / 2 = 10
    CLieutenant* promoted = Lieutenant(1, 611, 0, true);
    // At price 7 these would add 350 if the promoted lieutenant were counted.
    promoted->m_Stock[0] = 100;
    auto* lorry = new CTruck;
    l->m_Vehicles.AddUnique(lorry);  // 9 / 2 = 4
    // The lorry is on the lieutenant's list and on the gang's, and the expected sum holds its 4
    // twice.
    g->m_Vehicles.AddUnique(lorry);
    auto* car = new CCar;
    car->m_Model = 1;  // 5 / 2 = 2
    g->m_Vehicles.AddUnique(car);
    auto* big = new CCar;
    big->m_Model = 2;  // no price
    g->m_Vehicles.AddUnique(big);
    auto* run = Site(12, 12, m_SubLeaders, new CBuilding);
    g->m_RunBuildings.AddUnique(run);
    auto* premises = Premises(13, 12, 10, m_SubLeaders);
    g->m_Premises.AddUnique(premises);
    // Sites count at their full district value; the halving applies to equipment and vehicles.
    const int32_t sites = run->GetDistrictValue() + premises->GetDistrictValue();
    EXPECT_EQ(g->GetAssets(), 1000 + 3 + 4 + 10 + 4 + 4 + 2 + sites);
    // The accountant's and the lawyer's cars count as the gang's own: 11 / 2 and 5 / 2.
    auto* accountant = Join<CAccountant>(1, 612);
    auto* lawyer = Join<CLawyer>(1, 613);
    g->m_pAccountant = accountant;
    g->m_pLawyer = lawyer;
    CCar accountantsCar, lawyersCar;
    accountantsCar.m_Model = 0;
    lawyersCar.m_Model = 1;
    accountant->m_pVehicle = &accountantsCar;
    lawyer->m_pCar = &lawyersCar;
    EXPECT_EQ(g->GetAssets(), 1000 + 3 + 4 + 10 + 4 + 4 + 2 + sites + 5 + 2);
    // Both cars live on the stack and end with this test, while the accountant and the lawyer stay
    // in the gang until the teardown, so their pointers must be emptied here.
    accountant->m_pVehicle = nullptr;
    lawyer->m_pCar = nullptr;
    // Leaves the lorry on the gang's list alone, so that one list holds it when the gang is taken
    // down.
    l->m_Vehicles.Clear();
}

TEST_F(GangPropertyTest, TakeStockFromTheHeadquartersThenTheWarehouses) {
    CGangLeader* g = Gang(1);
    CBusinessPremises* hq = Premises(11, 11, 10, m_SubLeaders);
    // The headquarters is found through this position; the premises are not put on any list here.
    g->m_BasePos = CMapPos(11, 11, 48, 48);
    hq->m_Stock[1] = 30;
    auto* warehouse = Site(12, 12, m_SubLeaders, new CWarehouse);
    warehouse->m_Stock[1] = 50;
    g->m_Warehouses.AddUnique(warehouse);
    EXPECT_EQ(g->TakeStock(1, 0), 0);
    // The headquarters gives all its 30 and the warehouse the missing 10, which takes it from 50
    // to 40.
    EXPECT_EQ(g->TakeStock(1, 40), 40);
    EXPECT_EQ(hq->m_Stock[1], 0);
    EXPECT_EQ(warehouse->m_Stock[1], 40);
    hq->m_Stock[1] = 30;
    hq->m_BusinessType = 5;
    // Asking for more than there is gives what there is: the warehouse's 40 and not 100.
    EXPECT_EQ(g->TakeStock(1, 100), 40) << "not a base: only the warehouses give";
    EXPECT_EQ(hq->m_Stock[1], 30);
}

TEST_F(GangPropertyTest, NearestBaseIsTheHeadquartersWithoutOtherBases) {
    CGangLeader* g = Gang(1);
    g->m_BasePos = CMapPos(100, 100, 10, 10);
    auto* shop = Premises(11, 11, 4, m_SubLeaders);
    g->m_Premises.AddUnique(shop);
    const CMapPos near(12, 12, 0, 0);
    // The shop is one tile away, but type 4 is no base, so the distant headquarters is the answer.
    EXPECT_EQ(g->GetNearestBase(near), g->m_BasePos);
    shop->m_BusinessType = 10;
    EXPECT_EQ(g->GetNearestBase(near), CMapPos(11, 11, 48, 48));
    EXPECT_EQ(g->GetNearestBase(CMapPos(99, 99, 0, 0)), g->m_BasePos);
}

// With no accountant the rows follow one sum: m is the legal income times f over 10, the illegal
// income is divided by m and rounded down, 10 is taken off, and the rest is multiplied by m. For f
// 16, m is 1600, 50000 / 1600 gives 31, and 21 x 1600 is 33600. For f 14, m is 1400, 35 less 10 is
// 25, and 25 x 1400 is 35000.
TEST_F(GangPropertyTest, UnexplainedIncomeByItsFactorTable) {
    // Must come before the next line, which gives the city its FBI head.
    EXPECT_EQ(Gang(0)->GetUnexplainedIncome(), 0) << "no FBI head";
    m_City->m_pFbiHead = new CFbiHead;
    const struct {
        int gang, difficulty, suspicion;
        int32_t legal, illegal;
        int intelligence;  // -1: no accountant
        int32_t expected;
    } cases[] = {
        {0, 0, 5, 1000, 50000, -1, 33600},   // human, f 16: m 1600, 31 - 10
        {0, 2, 5, 1000, 50000, -1, 41600},   // human, f 8
        {0, 1, 5, 1000, 50000, -1, 40000},   // human, f 10
        {1, 2, 5, 1000, 50000, -1, 35000},   // computer, f 14
        {1, 0, 5, 1000, 50000, 150, 28119},  // s 100: (50 - 21.88) x 1000 in doubles
        {0, 1, 5, 0, 50, -1, 0},             // below m = 100
        {0, 1, 0, 1000, 50000, -1, 0},       // no suspicion
        {0, 1, 5, 1000, -5, -1, 0},          // a loss
    };
    for (const auto& c : cases) {
        CGangLeader* g = Gang(c.gang);
        m_City->m_Difficulty = static_cast<uint8_t>(c.difficulty);
        g->m_nSuspicion = static_cast<int16_t>(c.suspicion);
        g->m_anIncome[kLegalIncome] = c.legal;
        g->m_anIncome[kIllegalIncome] = c.illegal;
        // An accountant stays with his gang for the later rows. A row with -1 after this one for
        // the same gang would run with an accountant of intelligence 0, not without one, so gang
        // 1's row without an accountant stands first.
        if (c.intelligence >= 0 && !g->m_pAccountant) g->m_pAccountant = Join<CAccountant>(c.gang, 700);
        if (g->m_pAccountant) g->m_pAccountant->m_bIntelligence = static_cast<uint8_t>(c.intelligence < 0 ? 0 : c.intelligence);
        EXPECT_EQ(g->GetUnexplainedIncome(), c.expected) << c.gang << "/" << c.difficulty << "/" << c.illegal;
    }
}

TEST_F(GangPropertyTest, CitizensAroundFlaggedSitesTurnOnEveryGang) {
    CGangLeader* g = Gang(1);
    auto* flagged = Site(12, 12, m_SubLeaders, new CBuilding);
    flagged->SetOwner(g);
    flagged->SetPlotFlags(8);
    auto* inner = new CEntity;
    inner->m_Kind = 15;
    m_City->m_Owners.AddUnique(inner);
    // Tile 11, 13 lies inside the block, while 14, 14 further down is its corner.
    Site(11, 13, inner, new CBuilding);
    auto* edge = new CEntity;
    edge->m_Kind = 15;
    m_City->m_Owners.AddUnique(edge);
    Site(14, 14, edge, new CBuilding);
    g->RaiseHostilityAroundFlaggedSites();
    // The site belongs to gang 1, yet the citizen's hostility rises by 8 towards all four gangs.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(inner->GetHostility(k), 8) << k;
        EXPECT_EQ(edge->GetHostility(k), 0) << "the block's edge is not inner";
    }
    flagged->SetPlotFlags(0);
    g->RaiseHostilityAroundFlaggedSites();
    // Without the flag nothing is added, and what was raised before stays.
    EXPECT_EQ(inner->GetHostility(0), 8);
}

// The flagged site is found wherever its flag comes from: the building itself where it stands,
// a building whose recorded place is not where it stands, and a proxy of a main building that
// is off the map.
TEST_F(GangPropertyTest, AFlaggedSiteIsFoundWhereverItsFlagComesFrom) {
    CGangLeader* g = Gang(1);
    auto* inner = new CEntity;
    inner->m_Kind = 15;
    m_City->m_Owners.AddUnique(inner);
    Site(11, 13, inner, new CBuilding);
    struct Case {
        const char* what;
        std::function<std::function<void()>()> make;  // sets the site up, gives its undoing
    } const cases[] = {
        {"in place", [&]() -> std::function<void()> {
             auto* b = Site(12, 12, nullptr, new CBuilding);
             b->SetOwner(g);
             b->SetPlotFlags(8);
             return [b] { b->SetPlotFlags(0); };
         }},
        {"recorded elsewhere", [&]() -> std::function<void()> {
             auto* b = Site(12, 12, nullptr, new CBuilding);
             b->SetOwner(g);
             b->SetPlotFlags(8);
             // The building still stands on tile 12, 12 but records x as 70, so a search that
             // trusted the recorded place would miss it. The undo puts the true x back.
             b->m_X = 70;
             return [b] {
                 b->SetPlotFlags(0);
                 b->m_X = 12;
             };
         }},
        {"a proxy of a main off the map", [&]() -> std::function<void()> {
             // This building is on no tile, so the teardown cannot reach it; the undo clears its
             // owner and detaches the proxy before the building is freed.
             auto main = std::make_shared<CBuilding>();
             main->m_X = main->m_Y = 12;
             main->SetOwner(g);
             main->SetPlotFlags(8);
             auto* proxy = Site(12, 12, nullptr, new CMapProxy(main.get()));
             return [main, proxy] {
                 main->SetPlotFlags(0);
                 main->SetOwner(nullptr);
                 proxy->SetTarget(nullptr);
             };
         }},
    };
    ASSERT_NE(Gang(2), nullptr);
    int raised = 0;
    for (const Case& k : cases) {
        // Kept until the end of the round, because in the proxy row its captured pointer is what
        // keeps the main building alive.
        const std::function<void()> undo = k.make();
        // Gang 2 does not own the site, so its call must leave the total alone. The total then
        // grows by 8 a row: 8, 16, 24.
        Gang(2)->RaiseHostilityAroundFlaggedSites();
        EXPECT_EQ(inner->GetHostility(2), raised) << k.what << ", another gang's site";
        g->RaiseHostilityAroundFlaggedSites();
        raised += 8;
        EXPECT_EQ(inner->GetHostility(2), raised) << k.what;
        undo();
        g->RaiseHostilityAroundFlaggedSites();
        EXPECT_EQ(inner->GetHostility(2), raised) << k.what << ", the flag cleared";
    }
}

TEST_F(GangPropertyTest, TerritoryFigures) {
    CGangLeader* g = Gang(1);
    m_City->GetCell(3, 4)->m_OwnedTiles[1] = 2;
    m_City->GetCell(5, 6)->m_OwnedTiles[1] = 1;
    m_City->GetCell(5, 6)->m_OwnedTiles[2] = 1;
    // Counts cells, not tiles: two tiles in one cell and one in another make 2, and sharing a cell
    // with gang 2 does not cost the gang that cell.
    EXPECT_EQ(g->GetTerritoryBlocks(), 2);
    g->m_Territory.SetBit(3, 4);
    g->m_Territory.SetBit(5, 6);
    // The value comes from the cells marked in the territory grid, which is set apart from the
    // tile counts above.
    EXPECT_EQ(g->GetTerritoryValue(), m_City->GetCell(3, 4)->m_District + m_City->GetCell(5, 6)->m_District);
}

}  // namespace
