// The money, recruiting and asset goals on the walk city: which children "Gain Money" and
// "Dump Assets" try by the gang's character, the business sort orders, and the handlers on a
// site block of the test's own (a cell whose inner tiles the test fills).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "ai/goal.h"
#include "ai/goals_assets.h"
#include "ai/goals_business.h"
#include "datakit/quellatro/city_data.h"
#include "datakit/quellatro/economy.h"
#include "gang_city.h"
#include "goal_type_seam.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "people/informant.h"
#include "scripted_goals.h"

namespace {

// Each call of the recorder appends the goal's type and its first data word, so a test can check
// which types were tried, in what order and for what amount. It is a global that outlives the
// fixture, hence the clear in SetUp.
std::vector<std::pair<int, int32_t>> g_MoneyTried;
// Read with operator[], so a type with no entry answers 0. A parent goal takes that as a failure
// and goes on to its next way.
std::map<int, uint8_t> g_MoneyAnswers;
// Adds no orders and no children; it notes the call and gives the preset answer. In these tests 0
// means the goal failed, 1 that it has a plan under way and is kept as a child, 2 that it was done
// at once.
uint8_t Recorded(CGoal& g, CList<CGoalOrder>&) {
    g_MoneyTried.emplace_back(g.m_Type, g.GetDataInt(0));
    return g_MoneyAnswers[g.m_Type];
}

class MoneyGoalsTest : public GangCityTest {
protected:
    // The base fixture goes first because the gang and the search for the site cell both read its
    // city. The tree is tied to the gang by hand, so goals made from the two agree on whose they
    // are.
    void SetUp() override {
        GangCityTest::SetUp();
        g_MoneyTried.clear();
        g_MoneyAnswers.clear();
        m_Gang = Gang(1);
        m_Tree = &m_Gang->m_GoalTree;
        m_Tree->m_pGang = m_Gang;
        FindSiteCell();
    }
    // The fixture's own changes are undone before the base's TearDown, while the city and the
    // tiles placed on it can still be reached.
    void TearDown() override {
        m_Tree->Clear();
        // The handler table belongs to no fixture. Without this step the recorder would go on
        // answering for these types in later tests.
        for (auto& [t, h] : m_Saved) SetGoalTypeHandler(t, h);
        m_List.DeleteAll();
        // Most tests set no chief, and deleting null does nothing. The pointer is cleared so that
        // nothing in the base's TearDown meets a freed chief.
        delete m_City->m_pPoliceChief;
        m_City->m_pPoliceChief = nullptr;
        // Some tests give a building a runner that lives on their own stack and is gone by now.
        // Clearing the pointers keeps the tiles from holding on to it; tiles that are not plots
        // fail the cast and are left alone.
        for (CMapTile* t : m_Placed)
            if (auto* p = dynamic_cast<CPlot*>(t)) p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        GangCityTest::TearDown();
    }
    /// The types answer through the recorder.
    void Stand(std::initializer_list<int> types) {
        // The original handler is saved only the first time a type is named. Saving it again would
        // store the recorder as the original, and TearDown would then put the recorder back.
        for (int t : types)
            if (!m_Saved.count(t)) m_Saved[t] = SetGoalTypeHandler(t, Recorded);
    }
    // Repeats are kept, so a way tried in two passes shows up twice, each time at its own place.
    std::vector<int> TriedTypes() const {
        std::vector<int> t;
        for (auto& [type, data] : g_MoneyTried) t.push_back(type);
        return t;
    }
    // For tests that look at the children after Execute or run the same goal again. The caller
    // deletes it.
    CGoal* Goal(int type) { return new CGoal(type, m_Gang, m_Tree, 0); }
    // The goal is gone when the call returns, so what is left to check is the answer, the gang and
    // the orders. Those pile up in m_List from call to call until a test empties it.
    uint8_t RunGoal(int type, int32_t data = 0) {
        CGoal g(type, m_Gang, m_Tree, 0);
        g.SetDataInt(0, data);
        return g.Execute(m_List);
    }

    /// A block away from the gangs' home whose ring is street all round and whose inner tiles
    /// the test may replace: its sites have doors onto the ring.
    void FindSiteCell() {
        // Both loops stop at the first hit because m_Cx is then no longer negative. The last
        // column tried is 37, so the tests that also use m_Cx + 1 and m_Cx + 2 stay within the
        // map's 40 columns of cells.
        for (int cy = 2; cy < 30 && m_Cx < 0; ++cy)
            for (int cx = 2; cx < 38 && m_Cx < 0; ++cx) {
                // A cell is 5 by 5 tiles. Only the 16 on its edge must be street, which leaves the
                // offsets 1 to 3 each way, nine tiles, for the tests to fill. Neighbouring cells
                // are not looked at.
                bool ring = true;
                for (int i = 0; i < 5 && ring; ++i)
                    for (int j = 0; j < 5 && ring; ++j)
                        if (i == 0 || j == 0 || i == 4 || j == 4) ring = KindAt(cx * 5 + i, cy * 5 + j) == kTileStreet;
                // The distance is in tiles and along x only. With a home at x 50, column 15 is
                // exactly 25 away and fails, while column 16 is 30 away and passes.
                if (ring && std::abs(cx * 5 - m_Home.m_X) > 25) m_Cx = cx, m_Cy = cy;
            }
        // A fatal failure during SetUp makes googletest skip the test body, so no test goes on
        // with a column of -1.
        ASSERT_GE(m_Cx, 0);
    }
    /// A tile of the site cell at inner offset (dx, dy).
    template <class T>
    T* Site(int dx, int dy, T* t, CEntity* runner = nullptr) {
        // The tile is put on the map before its runner is set, and is noted in m_Placed so that
        // TearDown can cut its links. The caller's own pointer type comes back, so no cast is
        // needed.
        Put(m_Cx * 5 + dx, m_Cy * 5 + dy, t);
        m_Placed.push_back(t);
        if (runner) t->SetRunner(runner);
        return t;
    }
    CBuilding* Business(int dx, int dy, int type, CEntity* runner = nullptr) {
        auto* b = Site(dx, dy, new CBuilding, runner);
        b->SetBusinessType(type);
        return b;
    }
    CMapCell* SiteCell() { return m_City->GetCell(m_Cx, m_Cy); }
    static int OrdersOfType(CList<CGoalOrder>& list, int type) {
        int n = 0;
        for (CGoalOrder* p : list) n += p->m_Order.m_Type == type;
        return n;
    }

    CGangLeader* m_Gang = nullptr;
    CGoalTree* m_Tree = nullptr;
    CGangster* m_Crew = nullptr;
    std::map<int, CGoal::Handler> m_Saved;
    CList<CGoalOrder> m_List;
    // Tiles the tests put on the map. Those placed with Put directly must be added by hand, as
    // Site does it only for its own.
    std::vector<CMapTile*> m_Placed;
    int m_Cx = -1, m_Cy = -1;
};

// ---- raising money ----

TEST_F(MoneyGoalsTest, GainMoneyTriesTheWaysOfItsCharacterInOrder) {
    // No answers are set, so every recorded way fails and the goal has to go through its whole
    // list.
    Stand({15, 12, 4, 6, 9, 10, 19});
    m_Gang->m_Budget = 1000;
    struct Case {
        int trait;
        int32_t wanted;
        std::vector<int> tried;
    };
    // In the first row six types make up the first pass, the next five are the same order less 6,
    // and 19 comes last: 12 calls. The rows wanting 2000 and 1500 have no 6 in either pass, so
    // they come to 5 + 5 + 1 = 11.
    const Case cases[] = {
        // First the ways not in the tree, then again without "Set Up Illegal", then selling up.
        {0, 5000, {15, 12, 4, 6, 9, 10, 15, 12, 4, 9, 10, 19}},
        {1, 5000, {6, 4, 15, 12, 9, 10, 4, 15, 12, 9, 10, 19}},
        // 2000 is not below the least amount "Set Up Illegal" is tried for.
        {0, 2000, {15, 12, 4, 9, 10, 15, 12, 4, 9, 10, 19}},
        {3, 1500, {15, 4, 12, 9, 10, 15, 4, 12, 9, 10, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trait " << c.trait << ", wanted " << c.wanted);
        g_MoneyTried.clear();
        // Character byte 2 picks the order in which the ways are tried.
        m_Gang->m_Character.m_Traits[2] = static_cast<uint8_t>(c.trait);
        EXPECT_EQ(RunGoal(1, c.wanted), 0);
        EXPECT_EQ(TriedTypes(), c.tried);
        for (auto& [type, data] : g_MoneyTried) EXPECT_EQ(data, c.wanted) << "each way wants the amount";
    }
}

TEST_F(MoneyGoalsTest, GainMoneyStopsAtTheFirstWayThatWorksAndIsDoneWithinTheBudget) {
    Stand({15, 12, 6, 19});
    m_Gang->m_Character.m_Traits[2] = 0;
    m_Gang->m_Budget = 3000;
    // An amount equal to the budget already fits: the goal answers 2 before it tries any child.
    EXPECT_EQ(RunGoal(1, 3000), 2) << "the amount fits the budget";
    EXPECT_TRUE(g_MoneyTried.empty());

    // Now the amount is out of reach. Type 15 fails, 12 answers 1 and is kept as the child, and
    // nothing after it is tried.
    m_Gang->m_Budget = 100;
    g_MoneyAnswers[12] = 1;
    CGoal* money = Goal(1);
    money->SetDataInt(0, 5000);
    EXPECT_EQ(money->Execute(m_List), 1);
    EXPECT_EQ(TriedTypes(), (std::vector<int>{15, 12}));
    ASSERT_EQ(money->m_ChildCount, 1);
    EXPECT_EQ(money->m_Children[0]->m_Type, 12);
    // "Extort" comes before "Rob Business" and is not in the tree: the child goes to let it be
    // tried again.
    g_MoneyTried.clear();
    // With the mark cleared the same goal plans a second time. It still answers 1, although this
    // pass only drops the child and leaves the goal with none.
    money->m_bPlanned = 0;
    EXPECT_EQ(money->Execute(m_List), 1);
    EXPECT_EQ(money->m_ChildCount, 0);
    delete money;
}

TEST_F(MoneyGoalsTest, DumpAssetsSellsByItsTable) {
    Stand({21, 20, 5, 13});
    // All four types answer 0, so the whole table is walked and the sale itself answers 0. The
    // same character byte as for raising money picks the order.
    for (auto [trait, order] : {std::pair{0, std::vector<int>{21, 20, 5, 13}}, {2, {5, 21, 13, 20}}}) {
        SCOPED_TRACE(trait);
        g_MoneyTried.clear();
        m_Gang->m_Character.m_Traits[2] = static_cast<uint8_t>(trait);
        EXPECT_EQ(RunGoal(19), 0);
        EXPECT_EQ(TriedTypes(), order);
    }
    // The trait is still 2 from the loop, so 5 is tried first and fails before 21 answers 2. The
    // parent then reports 1 and does not keep the finished child.
    g_MoneyAnswers[21] = 2;
    CGoal dump(19, m_Gang, m_Tree, 0);
    EXPECT_EQ(dump.Execute(m_List), 1) << "a sale done at once counts";
    EXPECT_EQ(dump.m_ChildCount, 0);
}

// With every handler its own: money wanted where nothing can be extorted or robbed (every tile
// taken this week; no police chief, so no block passes the heat test) and the amount too small
// for an illegal business has "Gain Money" sell up, through each of the selling goals.
TEST_F(MoneyGoalsTest, MoneyNoWayCanRaiseHasTheAssetsDumpedByEveryStep) {
    // Notes which types run while their own handlers do the work, unlike Stand, which puts the
    // recorder in their place.
    ReachedGoals reached;
    // One bit for each map tile. The grid must have its size before SetAll, which can only fill
    // bits that exist. With every bit set, extortion finds each tile already taken this week.
    m_Gang->m_TileGridA.Resize(200, 160);
    m_Gang->m_TileGridA.SetAll();
    m_Gang->m_Budget = 100;
    for (int trait : {0, 2}) {
        SCOPED_TRACE(trait);
        m_Gang->m_Character.m_Traits[2] = static_cast<uint8_t>(trait);
        RunGoal(1, 1500);
        const std::set<int> ran = reached.Take();
        // Only whether a type ran is checked here; the order is covered by the tests that use the
        // recorder.
        for (int t : {15, 12, 19, 21, 20, 5, 13}) EXPECT_TRUE(ran.count(t)) << "type " << t;
        EXPECT_FALSE(ran.count(6)) << "1500 is too little for an illegal business";
    }
}

// ---- the sort orders ----

TEST_F(MoneyGoalsTest, BusinessTypesGoByType139ThenHealthThenFrontsThenIncome) {
    CEconomyTables& e = m_City->m_Economy;
    // Suspicion is cleared for all 15 illegal kinds, so a type set up here fronts for nothing
    // until the test gives it a figure. Demand over supply is its market.
    auto set = [&](int type, int group, int32_t demand, int32_t supply) {
        CEconomicsRecord* r = e.GetRecord(type);
        r->m_bIncomeGroup = static_cast<uint8_t>(group);
        r->m_nDemand = demand;
        r->m_nSupply = supply;
        for (int k = 0; k < 15; ++k) m_City->m_BusinessSuspicion[type][k] = 0;
    };
    set(139, 1, 0, 0);
    set(20, 9, 200, 100);
    set(21, 9, 200, 0);  // no second figure: no market, not healthy
    set(22, 3, 100, 100);
    set(23, 5, 50, 100);
    m_City->m_BusinessSuspicion[23][4] = 7;
    CGoal g(2, m_Gang, m_Tree, 0);
    EXPECT_LT(g.CompareTypes(139, 20), 0) << "139 first whatever its market";
    EXPECT_GT(g.CompareTypes(20, 139), 0);
    EXPECT_LT(g.CompareTypes(22, 21), 0) << "healthy first; 200 / 0 is not healthy";
    EXPECT_LT(g.CompareTypes(23, 21), 0) << "a front first";
    EXPECT_LT(g.CompareTypes(20, 22), 0) << "the higher income group first";
    EXPECT_GT(g.CompareTypes(22, 22), 0) << "equals each put the other first";
    // A business of the type already run lowers its group by character byte 1.
    m_Gang->m_Character.m_Traits[1] = 7;
    e.GetRecord(20)->m_anGangCounts[1] = 1;
    EXPECT_GT(g.CompareTypes(20, 22), 0);
}

TEST_F(MoneyGoalsTest, ChooseFrontTypeTakesTheFirstAffordableElseTheLastSorted) {
    CEconomyTables& e = m_City->m_Economy;
    // With no supply no type has a healthy market, and with no suspicion none is a front. What the
    // test then sets is all that decides the sort.
    for (int t = 0; t < 150; ++t) {
        for (int k = 0; k < 15; ++k) m_City->m_BusinessSuspicion[t][k] = 0;
        e.GetRecord(t)->m_nSupply = 0;
    }
    CGoal g(6, m_Gang, m_Tree, 0);
    CMapTile* site = Site(1, 1, new CPlot);
    // Real types run from 0 to 149, so 150 is the answer for none found.
    EXPECT_EQ(g.ChooseFrontType(3, site), 150) << "no type fronts kind 3";
    std::vector<int> fronts;
    for (int t = 0; t < 150 && fronts.size() < 3; ++t)
        if (e.GetRecord(t)->m_bSizeClass == 1) fronts.push_back(t);
    ASSERT_EQ(fronts.size(), 3u);
    // Sorted by group, highest first, these come out as fronts[1], fronts[2], fronts[0]; the last
    // sorted is the one with group 4.
    const int groups[3] = {4, 8, 6};
    for (int i = 0; i < 3; ++i) {
        m_City->m_BusinessSuspicion[fronts[i]][3] = 5;
        e.GetRecord(fronts[i])->m_bIncomeGroup = static_cast<uint8_t>(groups[i]);
        e.GetRecord(fronts[i])->m_nLandValue = 1500;
    }
    // All three have the same land value and would stand in the same district, so they cost the
    // same. Either every one is affordable or none is, and one unit of budget makes the
    // difference.
    const int32_t scaled = goalmap::Scaled(1500, SiteCell()->m_District);
    m_Gang->m_Budget = scaled;
    EXPECT_EQ(g.ChooseFrontType(3, site), fronts[1]) << "the highest group, its cost exactly the budget";
    m_Gang->m_Budget = scaled - 1;
    EXPECT_EQ(g.ChooseFrontType(3, site), fronts[0]) << "none affordable: the last sorted, not 150";
}

// ---- protection ----

TEST_F(MoneyGoalsTest, IncreaseProtectionSetsTheLevelByTheOwnersAverageHostility) {
    struct Case {
        int hostility;  // net = (h + 256) / 2 with no favour
        int level;
    };
    // The nets are 119, 120, 170 and 171, one on each side of both limits: below 120 gives level
    // 3, 120 to 170 level 2, above 170 level 1.
    const Case cases[] = {{-18, 3}, {-16, 2}, {84, 2}, {86, 1}};
    CEntity owner;
    owner.m_Kind = 15;
    CBuilding* shop = Business(1, 1, 20, &owner);
    shop->SetOwner(m_Gang);
    m_City->m_Economy.GetRecord(20)->m_nBaseValue = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostility);
        // A negative row is entered as favour with no hostility, because the two are kept as
        // separate figures.
        owner.SetHostility(1, c.hostility < 0 ? 0 : c.hostility);
        owner.SetFavour(1, c.hostility < 0 ? -c.hostility : 0);
        EXPECT_EQ(RunGoal(8), 0) << "the handler never plans";
        EXPECT_EQ(SiteCell()->m_GangLevels[1], c.level);
        // Half the base value of 40 for each level, multiplied before dividing: level 3 gives 3 x
        // 40 x 50 / 100 = 60, level 2 gives 40 and level 1 gives 20.
        EXPECT_EQ(shop->GetProtection(), c.level * 40 * 50 / 100);
    }
    // The owner is a local and the building outlives it, so the link is cut before the test
    // returns.
    shop->m_pRunner = nullptr;
}

// ---- robbery ----

TEST_F(MoneyGoalsTest, RobBusinessRaidsHalfTheManpowerOfTheCandidates) {
    // Gang 2 holds the block (a plot its crew runs) and gang 1 is at war with it; its police
    // heat is the lowest, and only one gang's heat passes 127, so no open ground is taken.
    CGangster* rival = Crew(2, 700, {});
    Site(1, 1, new CPlot, rival);
    std::vector<CBuilding*> shops;
    // Seven of the nine inner tiles. The rival's plot has (1, 1), and the centre (2, 2) is left as
    // it was.
    const int offsets[7][2] = {{2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (auto [dx, dy] : offsets) shops.push_back(Business(dx, dy, 20));
    m_Gang->m_abStance[2] = kWar;
    auto* chief = new CPoliceChief;
    m_City->m_pPoliceChief = chief;
    // By the formula in the protection test, gang 0 has a heat of (250 + 256) / 2 = 253, and gangs
    // 1 to 3 have (256 - 100) / 2 = 78.
    chief->SetHostility(0, 250);
    for (int g = 1; g < 4; ++g) chief->SetFavour(g, 100);

    CList<CMapTile> targets;
    CGoal rob(12, m_Gang, m_Tree, 0);
    rob.FindRobberyTargets(targets);
    EXPECT_EQ(targets.m_Count, 7);
    for (CBuilding* b : shops) EXPECT_TRUE(ListContains(targets, static_cast<CMapTile*>(b)));
    // RemoveAll and not DeleteAll: the list only points at tiles that are still standing on the
    // map.
    targets.RemoveAll();
    // Two heats above 127: the open ground is taken too.
    chief->SetFavour(3, 0);
    chief->SetHostility(3, 250);
    rob.FindRobberyTargets(targets);
    EXPECT_GT(targets.m_Count, 7);
    for (CBuilding* b : shops) EXPECT_TRUE(ListContains(targets, static_cast<CMapTile*>(b)));
    targets.RemoveAll();
    // Back to a single heat above 127, so that the raids below find the seven shops and no open
    // ground.
    chief->SetHostility(3, 0);
    chief->SetFavour(3, 100);

    ASSERT_EQ(m_Gang->GetManpower(), 1);
    EXPECT_EQ(RunGoal(12), 2) << "half a man is no raid: still done";
    EXPECT_EQ(m_List.m_Count, 0);
    // Hoods are added until the manpower reaches 20. Half of that is ten, more than the seven
    // candidates, so each gets one raid.
    for (int id = 610; m_Gang->GetManpower() < 20; ++id) Hood(1, id);
    EXPECT_EQ(RunGoal(12), 2);
    // Orders have their own type numbers, apart from the goals': order 21 is the raid here, while
    // goal 21 sells empty land.
    EXPECT_EQ(OrdersOfType(m_List, 21), 7) << "ten men's worth, seven candidates";
    // In a raid order the field m_nSeenBy carries the level of the raid.
    for (CGoalOrder* p : m_List) EXPECT_EQ(p->m_Order.m_nSeenBy, 2) << "no attacks yet: level 2";

    // Gang 2's heat the highest: its block is left alone, and with a single heat above 127 no
    // open ground is taken either.
    chief->SetHostility(0, 0);
    chief->SetFavour(0, 100);
    chief->SetFavour(2, 0);
    chief->SetHostility(2, 250);
    rob.FindRobberyTargets(targets);
    EXPECT_EQ(targets.m_Count, 0);
    targets.RemoveAll();
}

// ---- buying and selling ----

TEST_F(MoneyGoalsTest, PurchaseSiteWantsThePriceBelowTheBudget) {
    // The base stands on the street along the cell's top edge, and the cell is marked as
    // territory, so the plot lies on the gang's own ground near its base.
    m_Gang->m_BasePos = CMapPos(m_Cx * 5 + 2, m_Cy * 5, 48, 48);
    CPlot* plot = Site(1, 1, new CPlot);
    m_Gang->m_Territory.SetBit(m_Cx, m_Cy);
    const int32_t price = plot->GetDistrictValue();
    ASSERT_GT(price, 0);
    // A budget equal to the price is not enough and nothing is spent; one more buys the plot and
    // leaves 1. ChooseFrontType differs in this, as it takes a cost equal to the budget.
    m_Gang->m_Budget = price;
    EXPECT_EQ(RunGoal(16), 0);
    EXPECT_EQ(m_Gang->m_Budget, price);
    m_Gang->m_Budget = price + 1;
    EXPECT_EQ(RunGoal(16), 2);
    EXPECT_EQ(m_Gang->m_Budget, 1);
    EXPECT_EQ(plot->GetRunner(), m_Gang) << "reserved for the gang at once";
    ASSERT_EQ(m_List.m_Count, 1);
    EXPECT_EQ(m_List.m_Head->m_Element->m_Order.m_Type, 6);
    EXPECT_EQ(m_List.m_Head->m_Element->m_Order.m_TargetPos.m_X, plot->m_X);
}

TEST_F(MoneyGoalsTest, SellEmptyLandSellsThePlotOnTheCheapestLand) {
    // Three plots the leader runs in three cells; two share the lowest district byte.
    std::vector<CPlot*> plots;
    // The district byte belongs to the cell and not to the tile, so three different prices need
    // three cells. Site reaches only the first of them, hence the direct Put.
    const int cells[3][2] = {{m_Cx, m_Cy}, {m_Cx + 1, m_Cy}, {m_Cx + 2, m_Cy}};
    const uint8_t districts[3] = {90, 40, 40};
    for (int i = 0; i < 3; ++i) {
        auto* p = new CPlot;
        Put(cells[i][0] * 5 + 1, cells[i][1] * 5 + 1, p);
        m_Placed.push_back(p);
        p->SetRunner(m_Gang);
        m_City->GetCell(cells[i][0], cells[i][1])->m_District = districts[i];
        plots.push_back(p);
    }
    const int32_t cash = m_Gang->m_Cash;
    EXPECT_EQ(RunGoal(21), 2);
    EXPECT_EQ(plots[0]->GetRunner(), m_Gang);
    EXPECT_EQ(plots[1]->GetRunner(), nullptr) << "the first of the cheapest";
    EXPECT_EQ(plots[2]->GetRunner(), m_Gang) << "one plot a pass";
    EXPECT_GT(m_Gang->m_Cash, cash);
}

TEST_F(MoneyGoalsTest, SellBusinessSellsEveryLossMakerButTheFronts) {
    CEconomyTables& e = m_City->m_Economy;
    e.GetRecord(20)->m_nDemand = 100, e.GetRecord(20)->m_nSupply = 100;  // market 100 %
    e.GetRecord(21)->m_nDemand = 200, e.GetRecord(21)->m_nSupply = 100;  // 200 %: kept
    m_Crew = Crew(1, 600, {});
    CBuilding* loss1 = Business(1, 1, 20, m_Crew);
    CBuilding* loss2 = Business(3, 1, 20, m_Crew);
    CBuilding* gain = Business(1, 3, 20, m_Crew);
    CBuilding* boom = Business(3, 3, 21, m_Crew);
    CBuilding* front = Business(2, 1, 20, m_Crew);
    // The premises name their front by its map position. That alone keeps the shop at (2, 1) from
    // being sold, for its loss of 9 is larger than those of the two that go.
    auto* premises = Site(2, 2, new CBusinessPremises, m_Crew);
    premises->m_FrontPos = CMapPos(front->m_X, front->m_Y, 48, 48);
    loss1->SetProfit(-5), loss2->SetProfit(-1), gain->SetProfit(3), boom->SetProfit(-9), front->SetProfit(-9);
    // The lists of what the gang runs are built from the map and have to be renewed once the
    // buildings stand. The count of five shows that the premises are not among the buildings.
    m_Gang->RebuildSiteLists();
    ASSERT_EQ(m_Gang->m_RunBuildings.m_Count, 5);
    EXPECT_EQ(RunGoal(13), 2);
    EXPECT_FALSE(loss1->IsRunByGang(1));
    EXPECT_FALSE(loss2->IsRunByGang(1));
    EXPECT_EQ(gain->GetRunner(), m_Crew);
    EXPECT_EQ(boom->GetRunner(), m_Crew) << "a healthy market is no candidate";
    EXPECT_EQ(front->GetRunner(), m_Crew) << "the premises' front stays";
    EXPECT_EQ(RunGoal(13), 2) << "candidates without a loss: still done";
}

// ---- extortion ----

TEST_F(MoneyGoalsTest, ExtortTakesAtMostItsLimitAndNoTileTwiceAWeek) {
    // The product is cut to 16 bits before it is multiplied by 6, and the order of the two steps
    // matters for large values.
    const int limit = static_cast<int16_t>(9 * goalmap::CellsPerOrder(18)) * 6;
    ASSERT_GT(limit, 0);
    EXPECT_EQ(RunGoal(15), 2);
    const int first = m_Gang->m_TileGridA.CountSet();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, limit);
    // A copy, because the gang's own grid goes on filling in the second pass.
    CBitGrid taken = m_Gang->m_TileGridA;
    m_List.DeleteAll();
    const uint8_t again = RunGoal(15);
    CBitGrid second = m_Gang->m_TileGridA;
    second.Subtract(taken);
    // Holds only if no bit of the first pass was cleared. With 10 tiles first and 16 in all there
    // are 6 new ones; had one of the ten been dropped, the total would be 15 and the sides 6 and
    // 5.
    EXPECT_EQ(second.CountSet(), m_Gang->m_TileGridA.CountSet() - first) << "the week's tiles stay taken";
    for (CGoalOrder* p : m_List) {
        CBitGrid overlap = p->m_Order.m_Area;
        overlap &= taken;
        EXPECT_TRUE(overlap.IsEmpty());
    }
    // A first pass that stopped short of its limit had run out of targets, so the second must come
    // back with nothing.
    if (first < limit) {
        EXPECT_EQ(again, 0) << "every target was taken in the first pass";
    }
}

// ---- recruiting ----

TEST_F(MoneyGoalsTest, RecruitAccountantHiresTheFirstAccountantWhateverHisWage) {
    auto* hood = new CHood;
    auto* first = new CAccountant;
    auto* second = new CAccountant;
    first->m_Id = 801, second->m_Id = 802;
    // The casts give the list a single element type, which the braces need. The hood goes in
    // first, so the search has to pass over a candidate who is no accountant.
    for (CGangMember* m : {static_cast<CGangMember*>(hood), static_cast<CGangMember*>(first),
                           static_cast<CGangMember*>(second)})
        m_Gang->m_Candidates.AddUnique(m);
    m_Gang->m_Budget = 10;
    EXPECT_EQ(RunGoal(53), 2);
    EXPECT_EQ(m_Gang->m_pAccountant, first);
    EXPECT_EQ(first->m_pBoss, m_Gang);
    EXPECT_EQ(m_Gang->m_Budget, 10 - first->m_nWage) << "hired though the budget does not cover him";
    EXPECT_LT(m_Gang->m_Budget, 0);
    EXPECT_FALSE(ListContains(m_Gang->m_Candidates, static_cast<CGangMember*>(first)));
    // The second accountant is still a candidate, so it is the filled slot and not a lack of men
    // that ends the goal.
    EXPECT_EQ(RunGoal(53), 0) << "the slot is filled";
}

/// A lawyer (kind 27) up for hire by the gang.
CGangMember* LawyerCandidate(CGangLeader& gang, int32_t id) {
    auto* lawyer = new CGangMember;
    lawyer->m_Kind = 27;
    lawyer->m_Id = id;
    gang.m_Candidates.AddUnique(lawyer);
    return lawyer;
}

TEST_F(MoneyGoalsTest, RecruitLawyerHiresWhenTheIncomeCoversHimElseAsksForMoney) {
    Stand({1});
    g_MoneyAnswers[1] = 1;
    CGangMember* lawyer = LawyerCandidate(*m_Gang, 810);
    const int32_t demand = lawyer->GetBaseWage();
    // No cash and no wages paid close the other way to a hire, the one by last week's wages, so
    // the income alone decides.
    m_Gang->m_Cash = 0;
    m_Gang->m_anExpense[kWagesPaid] = 0;
    m_Gang->m_anIncome[kLegalIncome] = m_Gang->GetWageBill() + demand;  // not above: too dear
    CGoal* goal = Goal(39);
    EXPECT_EQ(goal->Execute(m_List), 1);
    EXPECT_EQ(m_Gang->m_pLawyer, nullptr);
    ASSERT_EQ(g_MoneyTried.size(), 1u);
    EXPECT_EQ(g_MoneyTried[0], (std::pair<int, int32_t>{1, demand}));
    EXPECT_EQ(goal->m_ChildCount, 1);
    delete goal;

    // One above the wage bill and his demand together is enough; at exactly the sum he was too
    // dear.
    m_Gang->m_anIncome[kLegalIncome] += 1;
    EXPECT_EQ(RunGoal(39), 2);
    EXPECT_EQ(m_Gang->m_pLawyer, lawyer);
}

TEST_F(MoneyGoalsTest, RecruitLawyerHiresWhenLastWeeksWagesAreBelowATwentiethOfTheCash) {
    Stand({1});
    g_MoneyAnswers[1] = 1;
    CGangMember* lawyer = LawyerCandidate(*m_Gang, 811);
    const int32_t demand = lawyer->GetBaseWage();
    m_Gang->m_anIncome[kLegalIncome] = m_Gang->GetWageBill() + demand;  // the income does not cover him
    m_Gang->m_anIncome[kIllegalIncome] = 0;
    // A twentieth of 2000 is 100, which the wages equal but are not below. At 2020 it is 101, so
    // they are below it in whole numbers too.
    m_Gang->m_anExpense[kWagesPaid] = 100;
    m_Gang->m_Cash = 2000;  // wages of exactly a twentieth: too dear
    CGoal* goal = Goal(39);
    EXPECT_EQ(goal->Execute(m_List), 1);
    EXPECT_EQ(m_Gang->m_pLawyer, nullptr);
    EXPECT_EQ(g_MoneyTried, (std::vector<std::pair<int, int32_t>>{{1, demand}}));
    delete goal;
    m_Gang->m_Cash = 2020;
    EXPECT_EQ(RunGoal(39), 2);
    EXPECT_EQ(m_Gang->m_pLawyer, lawyer);
}

// ---- information ----

TEST_F(MoneyGoalsTest, ObtainInfoWatchesNoBlockTwiceAWeek) {
    CGoal watch(29, m_Gang, m_Tree, 0);
    ASSERT_EQ(watch.m_TypeData[0], 15) << "the gang's own ground by default";
    EXPECT_EQ(watch.Execute(m_List), 2);
    // A copy, to hold the second watch against: its orders may not overlap these blocks, and the
    // gang's grid must still grow.
    const CBitGrid first = m_Gang->m_WatchedBlocks;
    EXPECT_GT(first.CountSet(), 0);
    m_List.DeleteAll();
    CGoal again(29, m_Gang, m_Tree, 0);
    again.Execute(m_List);
    for (CGoalOrder* p : m_List) {
        CBitGrid overlap = p->m_Order.m_Area;
        overlap &= first;
        EXPECT_TRUE(overlap.IsEmpty());
    }
    EXPECT_GT(m_Gang->m_WatchedBlocks.CountSet(), first.CountSet());
    for (int y = 0; y < 32; ++y) EXPECT_FALSE(m_Gang->m_WatchedBlocks.TestBit(0, y)) << "column 0 is never watched";
    CGoal nobody(29, m_Gang, m_Tree, 0);
    nobody.m_TypeData[0] = 7;
    EXPECT_EQ(nobody.Execute(m_List), 0) << "no gang 7 to watch";
}

// The watch starts near a headquarters from a random offset, or on what the gang knows of the
// rival's ground; never from nowhere.
TEST_F(MoneyGoalsTest, ObtainInfoStartsNearTheHeadquartersOrOnTheKnownGround) {
    CGoal watch(29, m_Gang, m_Tree, 0);
    const int hx = m_Gang->m_BasePos.m_X / 5, hy = m_Gang->m_BasePos.m_Y / 5;
    std::set<std::pair<int, int>> starts;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        GameRandomSeed(seed);
        int bx = -1, by = -1;
        ASSERT_EQ(watch.InfoStartBlock(15, &bx, &by), 1);
        EXPECT_FALSE(bx == hx && by == hy) << "seed " << seed << ": on the headquarters' own block";
        // At most 50 tiles of offset and the building search's radius away.
        const int reach = (50 + (256 - m_Gang->m_bIntelligence) / 6 + 50) / 5 + 1;
        EXPECT_LE(std::abs(bx - hx), reach) << "seed " << seed;
        EXPECT_LE(std::abs(by - hy), reach) << "seed " << seed;
        starts.insert({bx, by});
    }
    EXPECT_GT(starts.size(), 4u) << "the offset is drawn afresh each time";

    CGangLeader* rival = Gang(2);
    ASSERT_NE(rival, nullptr);
    GameRandomSeed(5);
    int bx = -1, by = -1;
    ASSERT_EQ(watch.InfoStartBlock(2, &bx, &by), 1);
    const int rx = rival->m_BasePos.m_X / 5, ry = rival->m_BasePos.m_Y / 5;
    // The distances are summed over both axes, in blocks. The random offset allows no exact place,
    // so the test only asks that the start be closer to the rival's base than to the gang's own.
    EXPECT_LE(std::abs(bx - rx) + std::abs(by - ry), std::abs(bx - hx) + std::abs(by - hy))
        << "unknown ground: near the rival's headquarters";
    CBitGrid& known = m_Gang->m_RivalIntel[2].m_KnownTerritory;
    known.Resize(40, 32);
    known.SetBit(30, 20);
    known.SetBit(32, 22);
    // The generator's state is compared because an extra draw would shift every random choice that
    // follows.
    const uint32_t before = GameRandomState();
    ASSERT_EQ(watch.InfoStartBlock(2, &bx, &by), 1);
    EXPECT_EQ(std::make_pair(bx, by), std::make_pair(31, 21)) << "the centroid of the known ground";
    EXPECT_EQ(GameRandomState(), before) << "no draw for known ground";
    known.Resize(0, 0);
    EXPECT_EQ(watch.InfoStartBlock(7, &bx, &by), 0);
}

// The start is offset by two draws, x's first, and only then looked for a building near it.
TEST_F(MoneyGoalsTest, ObtainInfoDrawsTheStartsXOffsetBeforeItsY) {
    CGoal watch(29, m_Gang, m_Tree, 0);
    const CMapPos home = m_Gang->m_BasePos;
    const int radius = (256 - m_Gang->m_bIntelligence) / 6 + 50;
    // Works out the expected start by the same steps in the same order: both draws, the offsets,
    // the clamp to the map of 200 by 160, then the building search. A draw of 130 gives 130 % 100
    // - 50 = -20. With xFirst false the two draws change places.
    auto startFrom = [&](uint32_t seed, bool xFirst) {
        GameRandomSeed(seed);
        // Declarators in one declaration are evaluated from left to right, so first is sure to be
        // the earlier draw.
        const int32_t first = GameRandom(), second = GameRandom();
        const int32_t dx = xFirst ? first : second, dy = xFirst ? second : first;
        CMapPos p = home;
        p.m_X = static_cast<int16_t>(std::clamp(p.m_X + dx % 100 - 50, 0, 199));
        p.m_Y = static_cast<int16_t>(std::clamp(p.m_Y + dy % 100 - 50, 0, 159));
        p.RandomBuildingNear(radius);
        return std::make_pair(p.m_X / 5, p.m_Y / 5);
    };
    // Counts the seeds for which the two orders end in different blocks. Without enough of them
    // the comparison would pass whichever order is used.
    int told = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        const auto xFirst = startFrom(seed, true), yFirst = startFrom(seed, false);
        told += xFirst != yFirst;
        // Seeded again because startFrom has already used up draws.
        GameRandomSeed(seed);
        int bx = -1, by = -1;
        ASSERT_EQ(watch.InfoStartBlock(15, &bx, &by), 1);
        EXPECT_EQ(std::make_pair(bx, by), xFirst);
    }
    EXPECT_GE(told, 8) << "the seeds tell the two orders apart";
}

// ---- assets ----

TEST_F(MoneyGoalsTest, ReviewWagesTable) {
    struct Case {
        int rate, level;
        ReviewAction action;
    };
    // At level 1 a rate of 10 passes, 15 and 20 release, 21 and 25 remove, 35 kills. Level 2
    // already kills at 10, level 0 releases only at 25 and removes at 35, and level 3 lets even 90
    // pass.
    const Case cases[] = {
        {0, 0, kReviewNothing},   {10, 1, kReviewNothing}, {10, 2, kReviewKill},    {15, 1, kReviewRelease},
        {25, 0, kReviewRelease},  {25, 1, kReviewRemove},  {35, 0, kReviewRemove},  {35, 1, kReviewKill},
        {35, 2, kReviewKill},     {90, 3, kReviewNothing}, {20, 1, kReviewRelease}, {21, 1, kReviewRemove},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReviewWagesAction(c.rate, c.level), c.action) << c.rate << " % at level " << c.level;
}

TEST_F(MoneyGoalsTest, ReviewWagesDealsWithTheGangstersWhoKeepBack) {
    struct Case {
        int level;
        int32_t kept, takings;
        bool stays, alive;
    };
    // At level 1 a rate of 25 removes him alive and 35 has him killed, as in the table above. The
    // last row must not divide by its takings of 0.
    const Case cases[] = {
        {1, 25, 100, false, true}, {1, 35, 100, false, false}, {3, 90, 100, true, true},
        {1, 50, 0, true, true},  // nothing taken in: a rate of 0
    };
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept << " of " << c.takings << " at level " << c.level);
        m_Gang->m_Character.m_Level = static_cast<uint8_t>(c.level);
        // A new man for each row, since an earlier one may be gone or dead.
        CGangster* g = Crew(1, ++id, {});
        g->m_GangsterFlags |= 2u;
        // As the week's end leaves him: the takings settled, the week's own emptied.
        g->m_LastSkim = c.kept;
        g->m_LastTakings = c.takings;
        // If the review rated him on the current week's takings, each row here would come to a
        // rate of 0 and nobody would go.
        g->m_WeekTakings = 0;
        CGoal review(41, m_Gang, m_Tree, 0);
        review.ReviewWages(m_List);
        EXPECT_EQ(ListContains(m_Gang->m_Gangsters, g), c.stays);
        EXPECT_EQ(g->GetStatus() == kDead, !c.alive);
    }
}

TEST_F(MoneyGoalsTest, RunBusinessesRunsTheProfitableAndStopsTheLosing) {
    m_Crew = Crew(1, 600, {});
    CBuilding* good = Business(1, 1, 20, m_Crew);
    // Both buildings start in the opposite state to the one expected, so each check proves a
    // change.
    good->SetPlotFlag(kPlotOpen, false);
    CBuilding* bad = Business(3, 1, 20, m_Crew);
    good->SetProfit(10);
    bad->SetProfit(-10);
    bad->SetPlotFlag(kPlotOpen, true);
    m_Crew->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
    m_Gang->RebuildSiteLists();
    CGoal assets(41, m_Gang, m_Tree, 0);
    assets.RunBusinesses(m_List);
    EXPECT_TRUE(good->HasPlotFlag(kPlotOpen));
    EXPECT_FALSE(bad->HasPlotFlag(kPlotOpen));
    EXPECT_EQ(bad->GetRunner(), m_Gang) << "the gangster stops; the leader runs it";
    ASSERT_EQ(OrdersOfType(m_List, 2), 1);
    EXPECT_EQ(m_List.m_Head->m_Element->m_Order.m_TargetPos.m_X, good->m_X);
    // Already running under a gangster: nothing to propose.
    m_List.DeleteAll();
    assets.RunBusinesses(m_List);
    EXPECT_EQ(m_List.m_Count, 0);
}

// Premises a gangster runs, over two weeks: the week's illegal profit is money he takes in, which
// his week's end hands to the gang less what he keeps back, and the next week's wage review rates
// what he kept against all of it.
TEST_F(MoneyGoalsTest, ThePremisesProfitIsTakenInHandedOnAtTheWeeksEndAndRatedByTheNextReview) {
    m_Crew = Crew(1, 600, {});
    m_Crew->m_Skills[kBusiness] = 120;
    m_Crew->m_Skills[kOrganization] = 100;
    auto* run = Site(1, 1, new CBusinessPremises, m_Crew);
    auto* idle = Site(3, 1, new CBusinessPremises, m_Gang);
    // An illegal kind that earns in this city and whose legal front is built.
    int kind = -1;
    // The first kind that fits is taken from the city's own figures. Kind 10 is passed over; it is
    // the one the headquarters tests use.
    for (int k = 0; k < 15 && kind < 0; ++k) {
        const CEconomicsRecord* legal = m_City->m_Economy.GetRecord(k);
        if (k != 10 && legal && legal->m_nSupply != 0 && m_City->m_IllegalEconomy.GetProfit(k) > 0) kind = k;
    }
    ASSERT_GE(kind, 0);
    run->m_BusinessType = idle->m_BusinessType = static_cast<uint8_t>(kind);
    // He lives at the premises he runs and is reviewed; hostile, but paid what he asks, so the
    // week's end keeps his skim at last week's.
    m_Crew->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS | 2u;
    m_Crew->m_HomeX = run->m_X;
    m_Crew->m_HomeY = run->m_Y;
    m_Crew->SetHostility(1, 200);
    m_Crew->SetFavour(1, 0);
    m_Crew->m_nWage = m_Crew->m_nWageDemand = 10;
    m_Crew->m_WeekTakings = 40;
    m_Crew->m_LastSkim = 5;
    m_Gang->m_Character.m_Level = 1;
    m_Gang->RebuildSiteLists();
    CGoal assets(41, m_Gang, m_Tree, 0);
    for (int week = 0; week < 2; ++week) {
        SCOPED_TRACE(week);
        // A fifth kept back would have him released at this level; a twentieth is nothing.
        assets.ReviewWages(m_List);
        ASSERT_TRUE(ListContains(m_Gang->m_Gangsters, m_Crew));
        ASSERT_EQ(run->GetRunner(), m_Crew);
        // Read after the review and before the businesses run, so that the difference below is the
        // premises' profit alone.
        const int32_t traded = m_Crew->m_WeekTakings;
        assets.RunBusinesses(m_List);
        const int32_t profit = m_Crew->m_WeekTakings - traded;
        EXPECT_GT(profit, 0) << "his takings hold the premises' profit";
        EXPECT_EQ(m_Crew->m_LastSkim, 5) << "what he keeps back is the week's end's to set";
        EXPECT_TRUE(run->HasPlotFlag(kPlotOpen));
        EXPECT_TRUE(idle->HasPlotFlag(kPlotOpen)) << "no profit is no loss";
        const int32_t cash = m_Gang->m_Cash;
        m_Crew->NewWeek();
        EXPECT_EQ(m_Crew->m_LastTakings, traded + profit) << "carried forward whole";
        EXPECT_EQ(m_Crew->m_LastSkim, 5);
        // With a profit of 60, for example, 40 + 60 - 5 = 95 reaches the gang.
        EXPECT_EQ(m_Gang->m_Cash, cash + traded + profit - 5);
        EXPECT_EQ(m_Crew->m_WeekTakings, 0);
        // The week's end emptied his takings, so the next round starts from the same 40.
        m_Crew->m_WeekTakings = 40;
        m_List.DeleteAll();
    }
}

TEST_F(MoneyGoalsTest, TheHeadquartersMovesWhenMarked) {
    Stand({43});
    m_Crew = Crew(1, 600, {});
    auto* hq = Site(1, 1, new CBusinessPremises, m_Crew);
    auto* spare = Site(3, 1, new CBusinessPremises, m_Crew);
    hq->m_BusinessType = spare->m_BusinessType = 10;
    m_Gang->RebuildSiteLists();
    // The headquarters is the premises standing at the gang's base position; moving it means
    // changing that position.
    m_Gang->m_BasePos = CMapPos(hq->m_X, hq->m_Y, 48, 48);
    CGoal assets(41, m_Gang, m_Tree, 0);
    assets.CheckHeadquarters(m_List);
    EXPECT_EQ(m_Gang->m_BasePos.m_X, hq->m_X) << "nothing wrong with it";
    hq->SetPlotFlag(0x20, true);
    assets.CheckHeadquarters(m_List);
    EXPECT_EQ(m_Gang->m_BasePos.m_X, spare->m_X) << "bit 5 moves it at once";
    // Marked by another gang: one chance in 20 a pass.
    hq->SetPlotFlag(0x20, false);
    hq->SetGangFlag(3);
    int moves = 0;
    // At one chance in 20, about 30 moves are expected in 600 passes, and the limits of 10 and 60
    // leave wide room for chance. The base is put back each time, or a move would have the next
    // pass judge the spare premises.
    for (int pass = 0; pass < 600; ++pass) {
        m_Gang->m_BasePos = CMapPos(hq->m_X, hq->m_Y, 48, 48);
        assets.CheckHeadquarters(m_List);
        moves += m_Gang->m_BasePos.m_X != hq->m_X;
    }
    EXPECT_GT(moves, 10);
    EXPECT_LT(moves, 60);
    // No usable premises: "New HQ", but not a second one.
    spare->SetLevel(1);
    hq->SetPlotFlag(0x20, true);
    m_Gang->m_BasePos = CMapPos(hq->m_X, hq->m_Y, 48, 48);
    g_MoneyAnswers[43] = 1;
    assets.CheckHeadquarters(m_List);
    EXPECT_EQ(TriedTypes(), (std::vector<int>{43}));
    ASSERT_EQ(assets.m_ChildCount, 1);
    // The child from the first check is still there, so the second neither adds one nor runs the
    // handler again.
    assets.CheckHeadquarters(m_List);
    EXPECT_EQ(assets.m_ChildCount, 1);
    EXPECT_EQ(TriedTypes(), (std::vector<int>{43}));
}

// With every handler its own: the headquarters must move and the gang has no other premises,
// so the assets pass makes "New HQ" and runs it.
TEST_F(MoneyGoalsTest, AssetsLookForANewHeadquartersWhenTheOldMustGo) {
    ReachedGoals reached;
    m_Crew = Crew(1, 600, {});
    auto* hq = Site(1, 1, new CBusinessPremises, m_Crew);
    hq->m_BusinessType = 10;
    m_Gang->RebuildSiteLists();
    m_Gang->m_BasePos = CMapPos(hq->m_X, hq->m_Y, 48, 48);
    hq->SetPlotFlag(0x20, true);
    // Runs the whole assets goal and not CheckHeadquarters alone, so it also shows that the pass
    // gets as far as that step.
    RunGoal(41);
    EXPECT_TRUE(reached.Take().count(43));
}

TEST_F(MoneyGoalsTest, NewHqAsksForTheLargestShortfallOrMoreGround) {
    Stand({1, 14});
    g_MoneyAnswers[1] = g_MoneyAnswers[14] = 1;
    // Without any territory there is no site to price, so the goal asks for ground, with 4 as the
    // data of the child, and not for money.
    m_Gang->m_Territory.ClearAll();
    EXPECT_EQ(RunGoal(43), 1) << "no sites: more ground";
    EXPECT_EQ(g_MoneyTried, (std::vector<std::pair<int, int32_t>>{{14, 4}}));
    // Two free centre plots near the territory, neither affordable: one with a plot of the
    // gang's beside it (a front to set up), one with a shop for sale that fronts nothing.
    g_MoneyTried.clear();
    m_Gang->m_BasePos = CMapPos(m_Cx * 5 + 2, m_Cy * 5, 48, 48);
    m_Gang->m_Territory.SetBit(m_Cx, m_Cy);
    Site(2, 2, new CPlot);
    CPlot* land = Site(1, 1, new CPlot, m_Gang);
    auto* nextCentre = new CPlot;
    // An offset of 7, 2 is the centre (2, 2) of the next cell to the right, and 6, 1 below is its
    // inner tile (1, 1).
    Put(m_Cx * 5 + 7, m_Cy * 5 + 2, nextCentre);
    m_Placed.push_back(nextCentre);
    auto* shop = new CBuilding;
    Put(m_Cx * 5 + 6, m_Cy * 5 + 1, shop);
    m_Placed.push_back(shop);
    shop->SetVacant(1);
    for (int k = 0; k < 15; ++k) m_City->m_BusinessSuspicion[shop->GetBusinessType()][k] = 0;
    m_City->GetCell(m_Cx + 1, m_Cy)->m_District = 250;
    // With nothing in the budget each shortfall is the full cost, so the expected amount is simply
    // the dearer of the two.
    m_Gang->m_Budget = 0;
    CGoal probe(43, m_Gang, m_Tree, 0);
    const int32_t frontCost = goalmap::SetUpCost(land, 3, probe.ChooseFrontType(10, land));
    const int32_t premisesCost = goalmap::SetUpCost(nextCentre, 2, 10);
    // If the costs were equal, the test could not tell the largest shortfall from the first one
    // found.
    ASSERT_NE(frontCost, premisesCost);
    EXPECT_EQ(RunGoal(43), 1);
    ASSERT_EQ(g_MoneyTried.size(), 1u);
    EXPECT_EQ(g_MoneyTried[0].first, 1);
    EXPECT_EQ(g_MoneyTried[0].second, std::max(frontCost, premisesCost)) << "the largest shortfall";
}

// ---- more of the recruiting ----

/// The map's recruiting places and lawyers' haunts go; the test puts its own.
void ClearRecruitSites(city& c) {
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 160; ++y) {
            CMapTile* t = c.GetTile(x, y);
            // The cast gives null for a missing tile, and GetKind is called only after it has
            // succeeded. Type 20, put in below, is none of the four looked for, so the building
            // stays but no longer draws the search.
            if (auto* b = dynamic_cast<CBuilding*>(t); b && t->GetKind() == kTileBusiness) {
                const int type = b->GetBusinessType();
                if (type == 57 || type == 91 || type == 124 || type == 70) b->SetBusinessType(20);
            }
            if (auto* m = dynamic_cast<CMunicipalBuilding*>(t)) m->m_SubType = 0;
        }
}

TEST_F(MoneyGoalsTest, RecruitFromACornerStillSearchesTheWholeMap) {
    ClearRecruitSites(*m_City);
    CBuilding* hall = Business(1, 1, 57);
    // From the map's corner the hall lies far off in one direction only, so a search that stopped
    // at the edge would miss it.
    m_Gang->m_BasePos = CMapPos(0, 0, 48, 48);
    EXPECT_EQ(RunGoal(30), 2);
    ASSERT_EQ(OrdersOfType(m_List, 15), 1);
    EXPECT_TRUE(m_List.m_Head->m_Element->m_Order.m_Area.TestBit(hall->m_X, hall->m_Y));
    m_List.DeleteAll();
    hall->SetBusinessType(20);
    EXPECT_EQ(RunGoal(30), 0) << "nowhere to recruit";
}

TEST_F(MoneyGoalsTest, TheLawyerSearchRunsOnceATurn) {
    ClearRecruitSites(*m_City);
    CBuilding* office = Business(1, 1, 70);
    EXPECT_EQ(RunGoal(39), 2);
    ASSERT_EQ(OrdersOfType(m_List, 15), 1);
    EXPECT_TRUE(m_List.m_Head->m_Element->m_Order.m_Area.TestBit(office->m_X, office->m_Y));
    // The mark is on the tree and not on the goal, which is why a second goal made later in the
    // turn sees it.
    EXPECT_EQ(m_Tree->m_bLawyerSearchDone, 1);
    EXPECT_EQ(RunGoal(39), 2) << "a second goal this turn is done without a search";
    EXPECT_EQ(m_List.m_Count, 1);
}

TEST_F(MoneyGoalsTest, ObtainInfoBuysFromTheCheapestInformantWhoKnows) {
    for (int id = 1000; id < 1008; ++id) Hood(2, id)->m_bIntelligence = 100;
    // The first knows nobody, the second asks double, the third (most friendly) the base price.
    const int favour[3] = {200, 0, 200};
    const uint8_t knowledge[3] = {0, 4, 4};
    std::vector<CInformant*> informants;
    for (int i = 0; i < 3; ++i) {
        auto* inf = new CInformant;
        inf->m_bKnowledge = knowledge[i];
        inf->SetFavour(1, favour[i]);
        inf->UpdateKnownCounts(1);
        m_City->m_Informants.AddUnique(inf);
        informants.push_back(inf);
    }
    const int32_t price = informants[2]->GetSalePrice(2, 1);
    ASSERT_GT(price, 0);
    ASSERT_LT(price, informants[1]->GetSalePrice(2, 1));
    // Cash and budget are both charged, so both start one above the price and must both end at 1.
    m_Gang->m_Budget = m_Gang->m_Cash = price + 1;
    CGoal buy(29, m_Gang, m_Tree, 0);
    // The high bit asks for buying instead of watching, and the rest is the gang: 0x82 is 0x80 +
    // 2.
    buy.m_TypeData[0] = 0x82;
    EXPECT_EQ(buy.Execute(m_List), 2);
    EXPECT_EQ(m_Gang->m_Budget, 1);
    EXPECT_EQ(m_Gang->m_Cash, 1);
    int known = 0;
    for (CGangMember* m : Gang(2)->m_Members) known += m->IsKnownToGang(1);
    EXPECT_EQ(known, 4);
    // Too dear now: "Gain Money" for the price.
    Stand({1});
    g_MoneyAnswers[1] = 1;
    // The men are made unknown again, so there is something left to buy. This time the budget only
    // equals the price, which is not enough.
    for (CGangMember* m : Gang(2)->m_Members) m->m_dwMemberFlags.m_nKnownTo = 0;
    m_Gang->m_Budget = price;
    CGoal again(29, m_Gang, m_Tree, 0);
    again.m_TypeData[0] = 0x82;
    EXPECT_EQ(again.Execute(m_List), 1);
    EXPECT_EQ(g_MoneyTried, (std::vector<std::pair<int, int32_t>>{{1, price}}));
}

// ---- more of the assets ----

TEST_F(MoneyGoalsTest, HostileOwnersAreIntimidatedOrTorchedByLevel) {
    CEntity owner;
    owner.m_Kind = 15;
    owner.SetHostility(1, 250);  // net 253, above 3 x 0 + 140
    CPlot* shop = Business(1, 1, 20, &owner);
    shop->SetOwner(m_Gang);
    m_Gang->m_Territory.SetBit(m_Cx, m_Cy);
    CGoal assets(41, m_Gang, m_Tree, 0);
    // At level 0 the answer to a hostile owner is order 19 over an area; at level 1 below it is
    // order 28 on a single target.
    m_Gang->m_Character.m_Level = 0;
    EXPECT_EQ(assets.CountHostileOwners(m_List), 1);
    EXPECT_EQ(assets.m_PriorityOffset, 2);
    ASSERT_EQ(OrdersOfType(m_List, 19), 1);
    EXPECT_TRUE(m_List.m_Head->m_Element->m_Order.m_Area.TestBit(shop->m_X, shop->m_Y));
    m_List.DeleteAll();
    m_Gang->m_Character.m_Level = 1;
    EXPECT_EQ(assets.CountHostileOwners(m_List), 1);
    ASSERT_EQ(OrdersOfType(m_List, 28), 1);
    const CMapPos at = m_List.m_Head->m_Element->m_Order.m_TargetPos;
    CMapTile* torched = m_City->GetTile(at.m_X, at.m_Y);
    ASSERT_NE(torched, nullptr);
    EXPECT_TRUE(goalmap::RunByNoGang(torched)) << "moved to a tile no gang runs";
    // Content owners get their level for the gang reset instead.
    m_List.DeleteAll();
    // Favour now cancels the hostility: (250 - 250 + 256) / 2 = 128, which is no longer above the
    // limit of 140.
    owner.SetFavour(1, 250);
    shop->SetGangLevel(1, 3);
    EXPECT_EQ(assets.CountHostileOwners(m_List), 0);
    EXPECT_EQ(shop->GetGangLevel(1), 0);
    EXPECT_EQ(m_List.m_Count, 0);
    shop->m_pRunner = nullptr;
}

TEST_F(MoneyGoalsTest, AssetsAsksForMoneyOnlyWhenTheWagesExceedTheIncome) {
    Stand({1, 18});
    g_MoneyAnswers[1] = 1;
    Hood(1, 1100, 300)->m_nWageDemand = 300;  // the wage review leaves him as he is
    const int32_t bill = m_Gang->GetWageBill();
    ASSERT_GT(bill, 0);
    struct Case {
        int32_t income;
        bool asks;
    };
    // A bill 256 above the income has a low byte of 0: still a shortfall.
    for (const Case& c : {Case{bill, false}, Case{bill + 1, false}, Case{bill - 1, true}, Case{bill - 256, true}}) {
        SCOPED_TRACE(c.income);
        g_MoneyTried.clear();
        m_Gang->m_anIncome[kLegalIncome] = c.income;
        CGoal assets(41, m_Gang, m_Tree, 0);
        EXPECT_EQ(assets.Execute(m_List), 1);
        std::vector<std::pair<int, int32_t>> money;
        // Type 18 is recorded as well, so only the calls for money are picked out.
        for (auto& t : g_MoneyTried)
            if (t.first == 1) money.push_back(t);
        ASSERT_EQ(money.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            // The goal asks for a fixed sum and not for the shortfall, so the amount is the same
            // for a gap of 1 and of 256.
            EXPECT_EQ(money[0].second, 10000000);
        }
    }
}

// ---- the generated data ----

TEST_F(MoneyGoalsTest, TheDefaultDataHoldsWhatTheSearchesLookFor) {
    const datakit::quellatro::EconomyData e = datakit::quellatro::defaultEconomy();
    // The groups are laid end to end, so a row's position is its business type. The categories are
    // kept in step with the rows, one for each.
    std::vector<const datakit::quellatro::LegalRow*> rows;
    std::vector<int> category;
    for (const auto& g : e.groups)
        for (const auto& r : g.rows) rows.push_back(&r), category.push_back(g.category);
    ASSERT_GE(rows.size(), 151u);
    for (int t : {0, 57, 67, 70, 91}) EXPECT_EQ(category[size_t(t)], 0) << t << " is commercial";
    for (int t : {124, 139}) EXPECT_EQ(category[size_t(t)], 1) << t << " is industrial";
    EXPECT_GT(rows[150]->landValue, 0) << "the premises row has a price";
    const std::vector<uint8_t> suspicion = datakit::quellatro::defaultBusinessSuspicion();
    // One row of 15 kinds for each type: type 20 with kind 3 is at 20 x 15 + 3 = 303.
    ASSERT_EQ(suspicion.size(), 150u * 15u);
    // Only types of size class 1 are counted. Each kind listed needs at least three that front for
    // it and three that do not, so the choice between them is a real one.
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        int fronts = 0, zeros = 0;
        for (int t = 0; t < 150; ++t) {
            if (rows[size_t(t)]->sizeClass != 1) continue;
            (suspicion[size_t(t * 15 + k)] ? fronts : zeros) += 1;
        }
        EXPECT_GE(fronts, 3) << "kind " << k;
        EXPECT_GE(zeros, 3) << "kind " << k;
    }
}

}  // namespace
