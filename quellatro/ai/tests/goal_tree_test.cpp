// The goal tree: the executor's result contract with scripted handlers, the type table, plan
// numbers and counters, proposals and the cutting of areas, the saved form and the AI log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/goal.h"
#include "foundation/buffer.h"
#include "foundation/tests/temp_folder.h"
#include "gang_city.h"
#include "goal_type_seam.h"
#include "host/files.h"
#include "map/building.h"
#include "orders/order_ids.h"
#include "shell/session.h"

namespace {

/// Types without a handler of their own that the tests script: a scripted goal answers its
/// value and the tests count its runs.
constexpr int kScriptedA = 2, kScriptedB = 3, kScriptedC = 5;
// Every scripted run in order, across all goals. The entries are only compared as addresses, since
// the goal behind one may already be deleted.
std::vector<const CGoal*> g_Runs;
// Stands in for a type's real handler and makes no orders. As a child's answer, 0 means failed, 1
// still waiting and 2 finished; a value such as 7 shows that a result came from the handler and
// not from the executor itself.
uint8_t Scripted(CGoal& g, CList<CGoalOrder>&) {
    g_Runs.push_back(&g);
    return static_cast<uint8_t>(g.m_Value);
}

class GoalTreeTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        // The handler table is shared by all goals. Setting an entry returns the previous handler,
        // which is kept for TearDown.
        for (int t : {kScriptedA, kScriptedB, kScriptedC}) m_Saved[t] = SetGoalTypeHandler(t, Scripted);
        g_Runs.clear();
        m_Tree.m_pGang = Gang(1);
    }
    // The tree goes first, while gang 1 still exists, because destroying a goal also lowers that
    // gang's goal counter. Then the shared handlers and the log switch go back.
    void TearDown() override {
        m_Tree.Clear();
        for (auto& [t, h] : m_Saved) SetGoalTypeHandler(t, h);
        DiagnosticSwitch = 0;
        GangCityTest::TearDown();
    }
    // The constructor already registers the goal with the tree and the gang's counter, before it
    // has a parent. The test owns it until AddChild takes it over.
    CGoal* Goal(int type, int32_t value = 0) { return new CGoal(type, Gang(1), &m_Tree, value); }
    int RunsOf(const CGoal* g) const { return static_cast<int>(std::count(g_Runs.begin(), g_Runs.end(), g)); }

    std::map<int, CGoal::Handler> m_Saved;
    CGoalTree m_Tree;
    CList<CGoalOrder> m_List;
};

// Each row builds a parent whose children give fixed answers and runs it once. A finished child is
// removed and the rest close up, so in 1, 2, 1 the third child lands in the slot just visited and
// must run there instead of being skipped. A failing child drops its siblings too. The parent's
// handler runs when it is unplanned or set to re-plan, unless the pass already ended with 2.
TEST_F(GoalTreeTest, ExecutorFollowsTheResultContract) {
    struct Case {
        const char* name;
        std::vector<int> answers;  // of the children, in slot order
        uint8_t planned, replan;
        uint8_t result;
        int handlerRuns;
        std::vector<int> left;  // answers of the children left, in slot order
    };
    const Case cases[] = {
        {"1, 2, 1: the third moves up and still runs; waiting, no handler", {1, 2, 1}, 1, 0, 1, 0, {1, 1}},
        {"a failing child drops its siblings and the handler runs", {1, 0, 1}, 1, 0, 7, 1, {}},
        {"the last child finishing gives 2", {2}, 1, 0, 2, 0, {}},
        {"a finished child and a failing one: 2 without re-planning", {2, 0}, 0, 0, 2, 0, {}},
        {"re-planning runs the handler after the children", {1, 2}, 1, 1, 7, 1, {1}},
        {"not planned and no child finished: the handler runs", {1}, 0, 0, 7, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goals of the last row are freed and their addresses can be reused, so old entries could
        // be counted for new goals.
        g_Runs.clear();
        // 7 is none of the executor's own answers, so it can only come from the parent's handler.
        CGoal* parent = Goal(kScriptedA, 7);
        parent->m_bPlanned = c.planned;
        parent->m_bReplan = c.replan;
        std::vector<CGoal*> kids;
        for (int a : c.answers) {
            kids.push_back(Goal(kScriptedB, a));
            ASSERT_EQ(parent->AddChild(kids.back()), 1);
        }
        EXPECT_EQ(parent->Execute(m_List), c.result);
        EXPECT_EQ(RunsOf(parent), c.handlerRuns);
        ASSERT_EQ(parent->m_ChildCount, c.left.size());
        for (size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(parent->m_Children[i]->m_Value, c.left[i]);
        // Slots beyond the count must be null, or a removed child would leave a pointer to freed
        // memory.
        for (size_t i = c.left.size(); i < CGoal::kChildSlots; ++i) EXPECT_EQ(parent->m_Children[i], nullptr);
        if (c.answers == std::vector<int>{1, 2, 1}) {
            EXPECT_EQ(parent->m_Children[1], kids[2]);
            EXPECT_EQ(RunsOf(kids[2]), 1) << "the moved child runs in the same pass";
        }
        // Deletes the children that are left along with the parent.
        delete parent;
    }
}

TEST_F(GoalTreeTest, TheTwentyFirstChildIsRefused) {
    CGoal* parent = Goal(kScriptedA);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(parent->AddChild(Goal(kScriptedB)), 1);
    // Counted when each goal was constructed, not when it was attached.
    EXPECT_EQ(Gang(1)->m_GoalCounts[kScriptedB], 20);
    // On refusal AddChild deletes the goal it was given, so a caller must not use the pointer
    // after a result of 0.
    EXPECT_EQ(parent->AddChild(Goal(kScriptedB)), 0);
    EXPECT_EQ(parent->m_ChildCount, 20);
    EXPECT_EQ(Gang(1)->m_GoalCounts[kScriptedB], 20) << "the refused goal is deleted";
    delete parent;
    EXPECT_EQ(Gang(1)->m_GoalCounts[kScriptedB], 0);
    EXPECT_EQ(Gang(1)->m_GoalCounts[kScriptedA], 0);
}

TEST_F(GoalTreeTest, TypesWithoutHandlerFailAndNamesPrint) {
    // 0, 4, 9, 10 and 11 are inside the type table but have no handler; 61 and 200 lie beyond its
    // last type, 60, and must fail without a read past the table.
    for (int t : {0, 4, 9, 10, 11, 61, 200}) {
        SCOPED_TRACE(t);
        CGoal g(t, Gang(1), &m_Tree, 0);
        EXPECT_EQ(g.Execute(m_List), 0);
        // A failed run leaves nothing behind that would change the next answer.
        EXPECT_EQ(g.Execute(m_List), 0);
    }
    char name[48];
    FormatGoalTypeName(name, 61);
    EXPECT_STREQ(name, "Unknown | ");
    FormatGoalTypeName(name, 49);
    EXPECT_STREQ(name, "Win Game | ");
    FormatGoalTypeName(name, 11);
    EXPECT_STREQ(name, "Gain Favori | ");
    FormatGoalTypeName(name, 60);
    EXPECT_STREQ(name, "Attack GL | ");
    EXPECT_EQ(m_List.m_Count, 0);
}

TEST_F(GoalTreeTest, PlanNumbersFlagsAndCountersFollowTheGoals) {
    // The types that open a new plan. Constructing one raises the tree's plan counter; other types
    // leave it as it is.
    const int major[] = {1, 22, 23, 24, 29, 31, 40, 47, 49, 53, 54, 55, 56, 57, 58, 59};
    for (int t = 0; t < kGoalTypeCount; ++t) {
        SCOPED_TRACE(t);
        const int32_t before = m_Tree.m_PlanCounter;
        CGoal g(t, Gang(1), &m_Tree, 0);
        const bool isMajor = std::find(std::begin(major), std::end(major), t) != std::end(major);
        EXPECT_EQ(m_Tree.m_PlanCounter, before + (isMajor ? 1 : 0));
        // The number is read after any increase: with the counter at 4, a major goal gets 5, and a
        // minor one after it gets 5 too.
        EXPECT_EQ(g.m_PlanNumber, m_Tree.m_PlanCounter);
        EXPECT_EQ(m_Tree.m_TypeFlags[t], 1);
        EXPECT_EQ(Gang(1)->m_GoalCounts[t], 1);
        // Types 26 to 29 start with 15 in their first data byte, the others with 0.
        EXPECT_EQ(g.m_TypeData[0], t >= 26 && t <= 29 ? 15 : 0);
    }
    // Each goal of the loop above has been destroyed, so its flag and its count must both be back
    // at 0.
    for (int t = 0; t < kGoalTypeCount; ++t) {
        EXPECT_EQ(m_Tree.m_TypeFlags[t], 0);
        EXPECT_EQ(Gang(1)->m_GoalCounts[t], 0);
    }
    // A goal of another type takes the plan number of the last major one.
    CGoal a(22, Gang(1), &m_Tree, 0), b(14, Gang(1), &m_Tree, 0);
    EXPECT_EQ(b.m_PlanNumber, a.m_PlanNumber);
    // A second goal of a type: deleting one clears the flag all the same.
    {
        // Lives only to the end of the block, while b, of the same type, stays.
        CGoal c(14, Gang(1), &m_Tree, 0);
    }
    EXPECT_EQ(m_Tree.m_TypeFlags[14], 0);
    // b still exists: the counter tells how many goals of a type are left, which the flag cannot.
    EXPECT_EQ(Gang(1)->m_GoalCounts[14], 1);
}

TEST_F(GoalTreeTest, StartAndClear) {
    m_Tree.m_PlanCounter = 5;
    m_Tree.Start(1, Gang(2), 9);
    ASSERT_NE(m_Tree.m_pRoot, nullptr);
    EXPECT_EQ(m_Tree.m_pGang, Gang(2));
    EXPECT_EQ(m_Tree.m_pRoot->m_Value, 9);
    // A root of type 1 gets this amount as its first data integer from Start.
    EXPECT_EQ(m_Tree.m_pRoot->GetDataInt(0), 1000000);
    EXPECT_EQ(m_Tree.m_PlanCounter, 6) << "the counter runs on";
    // A flag with no goal behind it. No destructor would reset it, so only the clearing in Start
    // can.
    m_Tree.m_TypeFlags[30] = 1;
    // A second start deletes the old root, which gives back its flag and its count.
    m_Tree.Start(49, Gang(2), 0);
    EXPECT_EQ(m_Tree.m_TypeFlags[30], 0);
    EXPECT_EQ(m_Tree.m_TypeFlags[49], 1);
    EXPECT_EQ(m_Tree.m_TypeFlags[1], 0);
    EXPECT_EQ(Gang(2)->m_GoalCounts[1], 0);
    m_Tree.Clear();
    EXPECT_EQ(m_Tree.m_pRoot, nullptr);
    // Unlike Start, Clear also resets the plan counter, though it keeps the tree's gang.
    EXPECT_EQ(m_Tree.m_PlanCounter, 0);
    EXPECT_EQ(m_Tree.m_TypeFlags[49], 0);
    EXPECT_EQ(m_Tree.m_pGang, Gang(2));
    EXPECT_EQ(Gang(2)->m_GoalCounts[49], 0);
}

// A goal does not count itself, but every level beneath it is searched: the third type is found
// two levels down.
TEST_F(GoalTreeTest, HasGoalOfTypeLooksBelowOnly) {
    CGoal* root = Goal(kScriptedA);
    CGoal* mid = Goal(kScriptedB);
    root->AddChild(mid);
    mid->AddChild(Goal(kScriptedC));
    EXPECT_TRUE(root->HasGoalOfType(kScriptedC));
    EXPECT_TRUE(root->HasGoalOfType(kScriptedB));
    EXPECT_FALSE(root->HasGoalOfType(kScriptedA));
    EXPECT_FALSE(mid->HasGoalOfType(kScriptedB));
    delete root;
}

TEST_F(GoalTreeTest, TheGangsReferencePassRevalidatesItsTree) {
    CGangLeader* g = Gang(1);
    g->m_GoalTree.Start(49, g, 0);
    // Made with the gang's own tree, not with the fixture's m_Tree.
    auto* bribe = new CGoal(36, g, &g->m_GoalTree, 0);
    CPerson* p = Make<CPerson>(m_Home);
    bribe->m_pPerson = p;
    g->m_GoalTree.m_pRoot->AddChild(bribe);
    // A person who is still valid must survive the pass; only the change of status below makes the
    // goal let go of him.
    g->ResolveReferences();
    EXPECT_EQ(bribe->m_pPerson, p);
    p->SetStatus(2);
    g->ResolveReferences();
    EXPECT_EQ(bribe->m_pPerson, nullptr);
    // TearDown clears only m_Tree, so the gang's tree is emptied here.
    g->m_GoalTree.Clear();
}

class GoalOrderTest : public GoalTreeTest {
protected:
    void SetUp() override {
        GoalTreeTest::SetUp();
        // The low byte, 3, is the number of people. The high byte is set so that a reader taking
        // the whole word would get 259.
        m_City->m_CrimeKinds[14].m_nMinTeam = 0x103;
        m_City->m_CrimeKinds[14].m_bSortRank = 9;
        m_City->m_CrimeKinds[14].m_szName = "Patrol";
        m_City->m_CrimeKinds[7].m_nMinTeam = 2;
        // Long enough that effort does not limit an order; the tests about the limit set their own
        // length.
        m_City->m_DayLength = 100000;
        // Tile (52, 52) lies in block (10, 10), as a block is five tiles wide and high.
        Gang(1)->m_BasePos = CMapPos(52, 52, 48, 48);
    }
    void TearDown() override {
        m_List.DeleteAll();
        GoalTreeTest::TearDown();
    }
    // The cells in each proposal, in list order.
    std::vector<int> Counts() {
        std::vector<int> n;
        for (CGoalOrder* p : m_List) n.push_back(p->m_Order.m_Area.CountSet());
        return n;
    }
};

TEST_F(GoalOrderTest, NewOrderTakesAnIdAndTheTypesPeople) {
    CGoal g(24, Gang(1), &m_Tree, 0);
    g.m_PriorityOffset = -2;
    // Read before the call, because the call takes the current value and then advances it.
    const uint16_t next = g_OrderIdCounter;
    CGoalOrder* p = g.NewOrder(14);
    EXPECT_EQ(p->m_Order.m_nId, next);
    // The counter has 16 bits: after 65,535 it goes back to 0, and the cast makes the expected
    // value wrap too.
    EXPECT_EQ(g_OrderIdCounter, static_cast<uint16_t>(next + 1));
    EXPECT_EQ(p->m_Order.m_Type, 14);
    EXPECT_EQ(OrderPeople(p->m_Order), 3) << "the low byte of the type's people";
    EXPECT_EQ(p->m_PlanNumber, g.m_PlanNumber);
    EXPECT_EQ(p->m_PriorityOffset, -2);
    ASSERT_EQ(g.m_OrderIds.m_Count, 1);
    // The goal remembers the id as a signed 16-bit value, so an id of 40,000 is kept as -25,536.
    // Whoever looks an order up by id has to allow for that.
    EXPECT_EQ(*g.m_OrderIds.m_Head->m_Element, static_cast<int16_t>(next));
    // NewOrder does not put the order in the list; it belongs to the caller.
    delete p;
}

// The people a proposal asks for are the ones its lieutenant staffs: a one-man area order stays
// one man on the team, not the type's default of two (a lone lieutenant could not take it).
TEST_F(GoalOrderTest, AProposalsPeopleReachTheLieutenant) {
    CGoal g(7, Gang(1), &m_Tree, 0);
    CBitGrid area(40, 32);
    area.SetRect(10, 10, 11, 11);
    // Orders cut from an area ask for one person, while NewOrder below takes the type's two. The
    // loop sends one of each through the lieutenant.
    g.SplitAreaIntoOrders(area, 7, m_List);
    ASSERT_GE(m_List.m_Count, 1);
    CGoalOrder* one = g.NewOrder(7);
    CLieutenant* l = Lieutenant(1, 7001);
    for (CGoalOrder* p : {m_List.m_Head->m_Element, one}) {
        SCOPED_TRACE(OrderPeople(p->m_Order));
        l->AddOrder(p->m_Order, nullptr, nullptr);
        ASSERT_TRUE(l->m_Orders.m_Head);
        // The lieutenant's copy carries the number in this parameter, where it must match the
        // proposal's own.
        EXPECT_EQ(l->m_Orders.m_Head->m_Element->m_Order.m_ParamB, OrderPeople(p->m_Order));
        // Emptied so that the head is the second order on the next pass.
        l->m_Orders.DeleteAll();
    }
    EXPECT_EQ(OrderPeople(m_List.m_Head->m_Element->m_Order), 1);
    EXPECT_EQ(OrderPeople(one->m_Order), 2);
    delete one;
}

TEST_F(GoalOrderTest, SplitAreaIntoOrdersMakesAtMostTenAndLeavesTheRest) {
    CGoal g(7, Gang(1), &m_Tree, 0);
    CBitGrid area(40, 32);
    // All 1,280 blocks, far more than ten orders can use within the day set below.
    area.SetRect(0, 0, 39, 31);
    // A block order takes at most what a day allows; each proposal grows from the headquarters.
    m_City->m_DayLength = 3000;
    g.SplitAreaIntoOrders(area, 7, m_List);
    ASSERT_EQ(m_List.m_Count, 10);
    int used = 0;
    for (CGoalOrder* p : m_List) {
        EXPECT_EQ(p->m_Order.m_Type, 7);
        EXPECT_EQ(OrderPeople(p->m_Order), 1);
        EXPECT_EQ(p->m_Order.m_Area.GetWidth(), 40);
        EXPECT_GE(p->m_Order.m_Area.CountSet(), 1);
        // Measured from the gang's base, against the same day length that limited the cutting.
        EXPECT_LE(p->m_Order.GetEffort(Gang(1)->m_BasePos, 0), 3000);
        // The cells were moved out of the caller's area, so no block can be proposed twice.
        EXPECT_FALSE(p->m_Order.m_Area.Overlaps(area));
        EXPECT_NE(p->m_Order.m_nFirstId, p->m_Order.m_nId);
        used += p->m_Order.m_Area.CountSet();
    }
    EXPECT_TRUE(m_List.m_Head->m_Element->m_Order.m_Area.TestBit(10, 10)) << "the first grows from the headquarters";
    EXPECT_EQ(area.CountSet(), 40 * 32 - used) << "the cells not used stay in the caller's area";
    // A limit nothing fits in: the empty proposal is dropped and the cutting ends.
    m_List.DeleteAll();
    // With a day of 1 not even one block fits. The loop has to stop here, or it would go on trying
    // without using any cells.
    m_City->m_DayLength = 1;
    const int before = area.CountSet();
    g.SplitAreaIntoOrders(area, 7, m_List);
    EXPECT_EQ(m_List.m_Count, 0);
    EXPECT_EQ(area.CountSet(), before);
    // An empty area makes nothing.
    CBitGrid none(40, 32);
    g.SplitAreaIntoOrders(none, 7, m_List);
    EXPECT_EQ(m_List.m_Count, 0);
}

TEST_F(GoalOrderTest, OnlyTileAreasKeepJustTheEntranceTiles) {
    // A building of three tiles in the block at (11, 10): the main tile and two that stand for it.
    auto* main = Put(56, 51, new CBuilding);
    main->SetKind(kTileBusiness);
    // The two side tiles have the same kind as the building, so the kind alone cannot tell the
    // entrance tile from them.
    for (int x : {57, 58}) Put(x, 51, new CMapProxy(main))->SetKind(kTileBusiness);
    CGoal g(15, Gang(1), &m_Tree, 0);
    // Type 15 works on single tiles, 200 x 160 of them, where the block grid has 40 x 32.
    CBitGrid tiles(200, 160);
    tiles.SetRect(56, 51, 58, 51);
    g.SplitAreaIntoOrders(tiles, 15, m_List);
    ASSERT_EQ(m_List.m_Count, 1);
    const CBitGrid& a = m_List.m_Head->m_Element->m_Order.m_Area;
    EXPECT_EQ(a.CountSet(), 1);
    EXPECT_TRUE(a.TestBit(56, 51));
    m_List.DeleteAll();
    CBitGrid blocks(40, 32);
    blocks.SetRect(10, 10, 12, 10);
    g.SplitAreaIntoOrders(blocks, 7, m_List);
    EXPECT_EQ(Counts(), std::vector<int>{3}) << "a block area is cut unchanged";
}

TEST_F(GoalOrderTest, BatchesTakeTheirCellsAndLeaveTheArea) {
    CGoal g(56, Gang(1), &m_Tree, 0);
    CBitGrid area(40, 32);
    // Three columns by two rows, so six cells.
    area.SetRect(3, 3, 5, 4);
    // A batch size of 0 is treated as 1 and gives six orders; a size of 4 gives batches of 4 and
    // 2.
    for (int n : {0, 1, 2, 4}) {
        SCOPED_TRACE(n);
        m_List.DeleteAll();
        g.SplitAreaIntoBatches(area, m_List, n);
        std::vector<int> expect;
        for (int left = 6; left > 0; left -= std::max(n, 1)) expect.push_back(std::min(std::max(n, 1), left));
        EXPECT_EQ(Counts(), expect);
        for (CGoalOrder* p : m_List) {
            EXPECT_EQ(p->m_Order.m_Type, 14);
            // Two people, even though the type's own number is 3.
            EXPECT_EQ(OrderPeople(p->m_Order), 2);
        }
        EXPECT_EQ(area.CountSet(), 6) << "the caller's area is left unchanged";
    }
    // The first cell in column order, then its nearest neighbours.
    m_List.DeleteAll();
    g.SplitAreaIntoBatches(area, m_List, 2);
    const CBitGrid& first = m_List.m_Head->m_Element->m_Order.m_Area;
    EXPECT_TRUE(first.TestBit(3, 3));
    // Both neighbours are equally near, so either one is correct.
    EXPECT_TRUE(first.TestBit(3, 4) || first.TestBit(4, 3));
}

TEST_F(GoalOrderTest, TakeCellsTakesNoFurtherCellOfColumnZero) {
    CBitGrid from(40, 32), to(40, 32);
    // Six cells in column 0; with the one set next, the grid holds seven.
    from.SetRect(0, 0, 0, 5);
    from.SetBit(1, 0);
    // Three are asked for but two are taken: (0, 0) as the start and (1, 0) as a neighbour. A
    // caller cannot count on getting the full number.
    CGoal::TakeCells(from, to, 3);
    EXPECT_TRUE(to.TestBit(0, 0));
    EXPECT_TRUE(to.TestBit(1, 0));
    EXPECT_EQ(to.CountSet(), 2) << "the rest of column 0 is passed over";
    EXPECT_EQ(from.CountSet(), 5);
}

class GoalSaveTest : public GoalTreeTest {
protected:
    // Copies the contents out, so the result stays valid once the buffer is gone.
    static std::vector<uint8_t> Bytes(CBuffer& b) {
        uint8_t* p = nullptr;
        uint32_t n = 0;
        b.GetData(&p, &n);
        return std::vector<uint8_t>(p, p + n);
    }
    // A tree is saved as two streams: the records with plain values, and the references, which
    // name gangs, people and cases by id.
    static std::vector<uint8_t> Saved(const CGoalTree& t, bool refs = false) {
        CBuffer b;
        EXPECT_EQ(refs ? t.SaveRefs(b) : t.Save(b), 1);
        return Bytes(b);
    }
    static void From(CBuffer& b, const std::vector<uint8_t>& bytes) {
        b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    /// Win Game over Make me Strong (with a Buy weapons child) and a Bribe and an A Case.
    void Build(CPerson* person, CWeeklyCase* weeklyCase) {
        m_Tree.Start(49, Gang(1), 3);
        CGoal* strong = Goal(22);
        strong->m_bReplan = 1;
        // Negative on purpose: the record has one byte for it, and the round trip shows what comes
        // back.
        strong->m_PriorityOffset = -2;
        CGoal* weapons = Goal(45);
        weapons->m_bPlanned = 1;
        weapons->m_OrderIds.AddUnique(new int32_t(17));
        // A negative id, as a 16-bit id above 32,767 would be kept.
        weapons->m_OrderIds.AddUnique(new int32_t(-4));
        strong->AddChild(weapons);
        m_Tree.m_pRoot->AddChild(strong);
        CGoal* bribe = Goal(36);
        bribe->m_pPerson = person;
        // Lies behind the four bytes that the record keeps for the person, and must be saved
        // although the person is written as 0.
        bribe->m_TypeData[5] = 9;
        m_Tree.m_pRoot->AddChild(bribe);
        CGoal* aCase = Goal(40);
        aCase->m_pCase = weeklyCase;
        m_Tree.m_pRoot->AddChild(aCase);
        CGoal* expand = Goal(14);
        expand->SetDataShort(0, 17);
        expand->SetDataShort(2, 7);
        strong->AddChild(expand);
    }
};

TEST_F(GoalSaveTest, TheSavedFormRoundTripsByteForByte) {
    CPerson* candidate = Make<CPerson>(m_Home);
    candidate->m_Id = 4321;
    // Loading finds the person by id through the city, so he has to be in one of its lists.
    m_City->m_Civilians.AddUnique(candidate);
    auto* wc = new CWeeklyCase;
    m_City->m_WeeklyCases.m_Cases.AddUnique(wc);
    wc->m_CrimeEventId = 77;
    Build(candidate, wc);
    const std::vector<uint8_t> record = Saved(m_Tree), refs = Saved(m_Tree, true);
    // The layout of the root: plan number, value, type, planned, re-plan, offset, data, children.
    ASSERT_GE(record.size(), 4u + 25u);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[4 + 4], 3) << "the root's value";
    EXPECT_EQ(record[4 + 8], 49);
    EXPECT_EQ(record[4 + 23], 3) << "three children";
    // The Bribe goal's person is 0 in the block and goes by id with the references.
    const std::vector<uint8_t> bribeHead = {36, 0, 0, 0};
    // Looks for the Bribe's type, 36, as a four-byte number with the low byte first.
    auto at = std::search(record.begin() + 8, record.end(), bribeHead.begin(), bribeHead.end());
    ASSERT_NE(at, record.end());
    // Past the four bytes of the type and the three single bytes after it, to the start of the
    // data.
    const size_t data = static_cast<size_t>(at - record.begin()) + 4 + 3;
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + data, record.begin() + data + 8),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 9, 0, 0}));
    const std::vector<uint8_t> personRef = {1, 0, 0, 0, 0xE1, 0x10, 0, 0};  // present, 4321
    EXPECT_NE(std::search(refs.begin(), refs.end(), personRef.begin(), personRef.end()), refs.end());

    CGoalTree loaded;
    CBuffer in, inRefs;
    From(in, record);
    From(inRefs, refs);
    ASSERT_EQ(loaded.Load(in), 1);
    // The references carry the id of the gang they belong to, so another gang's tree is turned
    // down.
    EXPECT_EQ(CGoalTree().LoadRefs(inRefs, Gang(2)), 0) << "the tree of another gang";
    // The refused attempt has already read from the buffer, so it is rewound for the real one.
    inRefs.Seek(0);
    ASSERT_EQ(loaded.LoadRefs(inRefs, Gang(1)), 1);
    EXPECT_EQ(loaded.m_pGang, Gang(1));
    EXPECT_EQ(Saved(loaded), record);
    EXPECT_EQ(Saved(loaded, true), refs);
    ASSERT_EQ(loaded.m_pRoot->m_ChildCount, 3);
    // The goals must point to the tree they were loaded into, not to the one that was saved.
    EXPECT_EQ(loaded.m_pRoot->m_pTree, &loaded);
    EXPECT_EQ(loaded.m_pRoot->m_Children[1]->m_pPerson, candidate);
    EXPECT_EQ(loaded.m_pRoot->m_Children[2]->m_pCase, wc);
    // -2 is stored as 254 and read back unsigned. Saving it again gives the same byte, so the
    // streams still match.
    EXPECT_EQ(loaded.m_pRoot->m_Children[0]->m_PriorityOffset, 254) << "the low byte comes back";
    EXPECT_EQ(loaded.m_pRoot->m_Children[0]->m_Children[1]->GetDataShort(0), 17);
    EXPECT_EQ(loaded.m_PlanCounter, m_Tree.m_PlanCounter);

    // Revalidation re-finds a replaced gang and person by id and lets a closed case go.
    loaded.Revalidate();
    EXPECT_EQ(loaded.m_pRoot->m_Children[1]->m_pPerson, candidate);
    // In state 3 a case counts as closed, and with status 2 the person is no longer valid; both
    // pointers must be dropped.
    wc->m_State = 3;
    candidate->SetStatus(2);
    loaded.Revalidate();
    EXPECT_EQ(loaded.m_pRoot->m_Children[2]->m_pCase, nullptr);
    EXPECT_EQ(loaded.m_pRoot->m_Children[1]->m_pPerson, nullptr);
    CGoal* g = loaded.m_pRoot->m_Children[0];
    // With this status the gang pointer may not be kept as it is, and the tree has to ask the city
    // again for id 901.
    Gang(1)->SetStatus(3);
    loaded.Revalidate();
    EXPECT_EQ(g->m_pGang, AsGangLeader(m_City->FindObjectById(901))) << "a replaced gang is found again by id";
    EXPECT_EQ(loaded.m_pGang, g->m_pGang);
    Gang(1)->SetStatus(0);
    m_City->m_Civilians.Remove(candidate);
}

TEST_F(GoalSaveTest, AnEmptyTreeSavesItsFlagsAndCounter) {
    m_Tree.m_TypeFlags[7] = 1;
    m_Tree.m_PlanCounter = 0x01020304;
    // A presence word of 0, one byte for each of the 61 types, then the counter: 69 bytes.
    std::vector<uint8_t> expect(4 + 61 + 4, 0);
    expect[4 + 7] = 1;
    // The counter starts at 4 + 61 = 65, with its low byte first.
    expect[65] = 4, expect[66] = 3, expect[67] = 2, expect[68] = 1;
    EXPECT_EQ(Saved(m_Tree), expect);
    CGoalTree t;
    CBuffer in;
    From(in, expect);
    ASSERT_EQ(t.Load(in), 1);
    EXPECT_EQ(t.m_pRoot, nullptr);
    EXPECT_EQ(t.m_TypeFlags[7], 1);
    EXPECT_EQ(t.m_PlanCounter, 0x01020304);
}

TEST_F(GoalSaveTest, DamagedFormsFailWithoutHarm) {
    // No person and no case, so that each failure comes from the damage alone.
    Build(nullptr, nullptr);
    const std::vector<uint8_t> good = Saved(m_Tree);
    // Offsets into the root's record: type at 12, child count at 27.
    struct Case {
        // Each case overwrites one byte and may shorten the form as well. The cut ones write the
        // presence byte's own value, 1, so that the cut is the only damage.
        const char* name;
        size_t at;
        uint8_t value;
        size_t cut;  // bytes kept (0: all)
    };
    const Case cases[] = {
        {"a child count above 20", 27, 21, 0},
        {"a child count of 255", 27, 255, 0},
        {"a goal type above 60", 12, 61, 0},
        {"a negative goal type", 15, 0x80, 0},
        {"a presence word of 2", 0, 2, 0},
        {"a form cut short", 0, 1, 40},
        {"only the presence word", 0, 1, 4},
        {"no flags after the root", 0, 1, good.size() - 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        if (c.cut) bad.resize(c.cut);
        CGoalTree t;
        // Marks to show that a failed load changes nothing: the tree may take over the new content
        // only after all of it has been read.
        t.m_TypeFlags[3] = 1;
        t.m_PlanCounter = 8;
        CBuffer in;
    From(in, bad);
        EXPECT_EQ(t.Load(in), 0);
        EXPECT_EQ(t.m_pRoot, nullptr);
        EXPECT_EQ(t.m_TypeFlags[3], 1) << "the tree keeps what it held";
        EXPECT_EQ(t.m_PlanCounter, 8);
    }
    // References: an order-id count the stream cannot hold.
    std::vector<uint8_t> refs = Saved(m_Tree, true);
    CGoalTree t;
    CBuffer in;
    From(in, good);
    // The references are read along the goals of a loaded tree, so the record has to come first.
    ASSERT_EQ(t.Load(in), 1);
    refs.resize(refs.size() - 2);
    CBuffer inRefs;
    From(inRefs, refs);
    EXPECT_EQ(t.LoadRefs(inRefs, Gang(1)), 0);
    // Presence 1, gang id 0x385 = 901, an empty reference, then a count of 2,147,483,647 with no
    // bytes behind it.
    std::vector<uint8_t> huge = {1, 0, 0, 0, 0x85, 3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    CGoalTree lone;
    lone.m_pRoot = new CGoal;
    CBuffer inHuge;
    From(inHuge, huge);
    EXPECT_EQ(lone.LoadRefs(inHuge, Gang(1)), 0);
    // The count is refused before a single id is added.
    EXPECT_EQ(lone.m_pRoot->m_OrderIds.m_Count, 0);
}

TEST_F(GoalSaveTest, NestingBeyondAnyPlanIsRefused) {
    // Each level: a goal of type 22 with one child.
    std::vector<uint8_t> bytes = {1, 0, 0, 0};
    for (int level = 0; level < 70; ++level) {  // the last child's record is missing too
        // One record of 24 bytes: type 22 at byte 8 and a child count of 1 at byte 23, so each
        // record calls for another below it.
        const uint8_t goal[24] = {0, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        bytes.insert(bytes.end(), goal, goal + 24);
    }
    CGoalTree t;
    CBuffer in;
    From(in, bytes);
    EXPECT_EQ(t.Load(in), 0);
}

class GoalLogTest : public GoalTreeTest {
protected:
    void SetUp() override {
        GoalTreeTest::SetUp();
        m_Install = std::make_unique<TempInstallFolder>();  // the logs land in its root
    }
    /// Where the program's "AILog%d.txt" lands.
    static std::filesystem::path File(int g) { return host::resolvePath("AILog" + std::to_string(g) + ".txt"); }
    // Read in binary, so the line ends stay as written. A missing file also gives an empty string,
    // which is why the last check asks whether the file exists.
    std::string Log(int g) {
        std::ifstream f(File(g), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void TearDown() override {
        m_Install.reset();
        GoalTreeTest::TearDown();
    }
    std::unique_ptr<TempInstallFolder> m_Install;
};

TEST_F(GoalLogTest, TheTurnIsLoggedOnlyWithTheSwitchOn) {
    CGangLeader* g = Gang(1);
    g->m_Cash = 1234;
    g->m_abStance[1] = 1;
    // The first and the last cell of the grid, so that the printed rows show where each corner
    // goes.
    g->m_Territory.SetBit(0, 0);
    g->m_Territory.SetBit(39, 31);
    g->m_RivalIntel[2].m_KnownTerritory.SetBit(1, 0);
    m_City->m_WeekNumber = 6;
    { std::ofstream(File(1)) << "old"; }
    DiagnosticSwitch = 1;
    m_Tree.Start(kScriptedA, g, 1);
    EXPECT_EQ(Log(1), "") << "a start empties the log";
    CGoal* child = Goal(kScriptedB, 1);
    m_Tree.m_pRoot->AddChild(child);
    m_City->m_CrimeKinds[14].m_szName = "Patrol";
    m_City->m_CrimeKinds[14].m_bSortRank = 9;
    // Made outside a turn, to show that only orders made while a turn runs are logged.
    delete child->NewOrder(14);
    EXPECT_EQ(m_Tree.RunTurn(m_List), 1);
    const std::string log = Log(1);
    // rfind with position 0 matches only at the start, so the header must come first in the file.
    EXPECT_EQ(log.rfind("\r\n**********GANG 1 TURN 6 **************\r\n", 0), 0u);
    EXPECT_NE(log.find("Money = 1234, Territory = 2, Gang size = 1, Power = 0, Our Hostility = 0, Peace\r\n"),
              std::string::npos)
        << log.substr(0, 400);
    EXPECT_NE(log.find("\r\nWages = 0, Income = 0\r\n0 Police Cases\r\n0 FBI Cases\r\n"), std::string::npos);
    // Row 0 with only its first cell set; the next string is the last row with only its last cell
    // set. Both are 40 digits, the width of the block grid.
    const std::string first = "1" + std::string(39, '0') + "\r\n";
    const std::string last = std::string(39, '0') + "1\r\n\r\n";
    EXPECT_NE(log.find(first), std::string::npos);
    EXPECT_NE(log.find(last), std::string::npos);
    EXPECT_NE(log.find("01" + std::string(38, '0') + "\r\n"), std::string::npos) << "the rival grids follow";
    EXPECT_NE(log.find("Set Up Legal | \r\nBuy Legal | \r\n"), std::string::npos);
    EXPECT_EQ(log.find("\tPatrol"), std::string::npos) << "the proposal was made before the turn's buffer";
    // The next turn appends; a proposal in the turn is logged.
    SetGoalTypeHandler(kScriptedB, [](CGoal& goal, CList<CGoalOrder>&) -> uint8_t {
        delete goal.NewOrder(14);
        return 1;
    });
    m_Tree.RunTurn(m_List);
    const std::string both = Log(1);
    // The whole earlier log must still be at the front: a turn adds to the file and only a start
    // empties it.
    EXPECT_EQ(both.rfind(log, 0), 0u);
    // The search begins where the first turn ended, so only the second turn's text can match.
    EXPECT_NE(both.find("Buy Legal | \r\n\tPatrol 9\r\n", log.size()), std::string::npos);
    // Off: nothing is written and the start leaves the file alone.
    DiagnosticSwitch = 0;
    m_Tree.RunTurn(m_List);
    m_Tree.Start(kScriptedA, g, 1);
    EXPECT_EQ(Log(1), both);
    // Logs are per gang, and gang 2 ran no turn.
    EXPECT_FALSE(std::filesystem::exists(File(2)));
}

TEST_F(GoalLogTest, AFullBufferStopsTakingText) {
    DiagnosticSwitch = 1;
    m_Tree.Start(kScriptedA, Gang(1), 1);
    m_Tree.RunTurn(m_List);
    const std::string line(1000, 'x');
    // 300 lines of 1,000 characters offer 300,000, well past the room there is.
    for (int i = 0; i < 300; ++i) m_Tree.Trace(line.c_str());
    // 200 x 1,024 less one for the terminating null. The buffer fills up to that and no further.
    EXPECT_EQ(std::strlen(GoalLogBuffer(1)), 204799u);
    // A short text is refused as well once the buffer is full, and the terminating null stays in
    // place.
    m_Tree.Trace("more");
    EXPECT_EQ(std::strlen(GoalLogBuffer(1)), 204799u);
}

}  // namespace
