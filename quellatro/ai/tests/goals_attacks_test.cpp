// The attack goals on the walk city: which rivals are fought and with which children, the
// buildings and people picked for attack, the methods of the attacks on a rival's income,
// hiring a rival's members and the answer to a rival close to winning. Gang 1 attacks; gang 2
// is the rival, on a site block of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/attack_methods.h"
#include "ai/goal.h"
#include "ai/goals_attacks.h"
#include "ai/goal_tree.h"
#include "city/city.h"
#include "foundation/random.h"
#include "scripted_goals.h"
#include "shell/session.h"
#include "map/map_cell.h"
#include "foundation/tests/temp_folder.h"

namespace {

std::vector<ScriptedRun>& g_Tried = g_ScriptedRuns;
std::map<int, uint8_t>& g_Answers = g_ScriptedAnswers;

class AttackGoalsTest : public ScriptedGoalsTest {
protected:
    void SetUp() override {
        ScriptedGoalsTest::SetUp();
        for (int g = 0; g < 4; ++g) m_Gang->m_abStance[g] = kPeace;
        FindSiteCells();
    }
    void TearDown() override {
        for (CMapTile* t : m_Placed)
            if (auto* p = dynamic_cast<CPlot*>(t)) p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        m_City->m_GoalType = 0;
        ScriptedGoalsTest::TearDown();
    }
    std::vector<int> OrderTypes() {
        std::vector<int> t;
        for (CGoalOrder* p : m_List) t.push_back(p->m_Order.m_Type);
        return t;
    }
    /// Blocks away from the gangs' home whose ring is street all round.
    void FindSiteCells() {
        for (int cy = 2; cy < 30; ++cy)
            for (int cx = 2; cx < 38; ++cx) {
                bool ring = true;
                for (int i = 0; i < 5 && ring; ++i)
                    for (int j = 0; j < 5 && ring; ++j)
                        if (i == 0 || j == 0 || i == 4 || j == 4) ring = KindAt(cx * 5 + i, cy * 5 + j) == kTileStreet;
                        // Tiles of a larger building lean on its main tile: such blocks are left alone.
                        else ring = !dynamic_cast<CMapProxy*>(m_City->GetTile(cx * 5 + i, cy * 5 + j));
                if (ring && std::abs(cx * 5 - m_Home.m_X) > 25) m_Cells.emplace_back(cx, cy);
            }
        ASSERT_GE(m_Cells.size(), 2u);
    }
    /// A business of the rival's at inner offset (dx, dy) of site cell c, flagged for gang 1.
    CBuilding* RivalBusiness(int c, int dx, int dy, int32_t runnerId) {
        auto* b = new CBuilding;
        Put(m_Cells[c].first * 5 + dx, m_Cells[c].second * 5 + dy, b);
        m_Placed.push_back(b);
        b->SetBusinessType(20);
        b->SetRunner(Hood(2, runnerId));
        b->SetGangFlag(1);
        return b;
    }
    /// Every inner tile of the first two site cells a rival business; those with a door count.
    int RivalBusinesses() {
        int n = 0;
        for (int c = 0; c < 2; ++c)
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CBuilding* b = RivalBusiness(c, dx, dy, 5000 + c * 10 + dx * 3 + dy);
                    CMapPos p(b->m_X, b->m_Y, 48, 48);
                    n += p.MoveToSiteEntrance(1);
                }
        return n;
    }
    void SetManpower(int n) {
        for (int i = 1; i < n; ++i) Hood(1, 6000 + i);
        ASSERT_EQ(m_Gang->GetManpower(), n);
    }
    uint8_t Run(int type, int data) {
        CGoal g(type, m_Gang, m_Tree, 0);
        g.m_TypeData[0] = static_cast<uint8_t>(data);
        return g.Execute(m_List);
    }

    std::vector<CMapTile*> m_Placed;
    std::vector<std::pair<int, int>> m_Cells;
};

TEST(GoalTypeTable, OnlyTheTypesWithoutAPlannerHaveNoHandler) {
    std::vector<int> none;
    for (int t = 0; t < kGoalTypeCount; ++t)
        if (!GoalTypeHandler(t)) none.push_back(t);
    EXPECT_EQ(none, (std::vector<int>{0, 4, 9, 10, 11}));
}

// ---- the choice of rivals ----

TEST_F(AttackGoalsTest, MakeThemWeakAttacksTheStrongestHostileRivalsFirst) {
    TempInstallFolder folder;  // the gang's log file goes to the installation's folder
    Stand({26});
    const uint8_t savedSwitch = DiagnosticSwitch;
    DiagnosticSwitch = 1;
    // The gang's log is a turn's: a turn of the empty tree starts it afresh, whatever the games
    // before this test left in it (a full buffer takes no more lines).
    m_Tree->Clear();
    m_Tree->RunTurn(m_List);
    size_t logged = std::strlen(GoalLogBuffer(1));
    // The goal's name, its replanning line among its children's names, then its verdict.
    auto expectTraced = [&logged](const std::string& verdict) {
        const std::string text = GoalLogBuffer(1) + logged;
        logged += text.size();
        EXPECT_EQ(text.rfind("Make them Weak | \r\n", 0), 0u) << text;
        EXPECT_NE(text.find("\r\n\tRe-Planning make them weak\r\n"), std::string::npos) << text;
        ASSERT_GE(text.size(), verdict.size() + 4);
        EXPECT_EQ(text.substr(text.size() - verdict.size() - 2), verdict + "\r\n") << text;
    };
    struct Case {
        uint8_t stance[4];
        std::vector<int> rivals;
    };
    const Case cases[] = {
        {{kAlliance, kPeace, kPeace, kAlliance}, {}},
        {{kWar, kPeace, kAggression, kCeaseFire}, {2, 3, 0}},
        {{kPeace, kPeace, kWar, kPeace}, {2}},
    };
    m_Gang->m_Power[0] = 5, m_Gang->m_Power[2] = 9, m_Gang->m_Power[3] = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rivals.size());
        g_Tried.clear();
        for (int g = 0; g < 4; ++g) m_Gang->m_abStance[g] = c.stance[g];
        CGoal weak(23, m_Gang, m_Tree, 0);
        g_Answers[26] = 1;
        EXPECT_EQ(weak.Execute(m_List), c.rivals.empty() ? 0 : 1);
        expectTraced(c.rivals.empty() ? "\tFailed" : "\tPlanned");
        ASSERT_EQ(g_Tried.size(), c.rivals.size());
        for (size_t i = 0; i < c.rivals.size(); ++i) {
            EXPECT_EQ(g_Tried[i].selector, c.rivals[i]) << "equal power: the lower number first";
            EXPECT_EQ(g_Tried[i].offset, static_cast<int>(4 * i));
        }
        EXPECT_EQ(weak.m_ChildCount, c.rivals.size());
        // The rivals it already fights are not attacked twice.
        g_Tried.clear();
        weak.m_bPlanned = 0;
        EXPECT_EQ(weak.Execute(m_List), c.rivals.empty() ? 0 : 1);
        const std::vector<int> again = TriedTypes();
        EXPECT_EQ(std::count(again.begin(), again.end(), 26), static_cast<long>(c.rivals.size()))
            << "the children run again, nothing new is made";
        expectTraced(c.rivals.empty() ? "\tFailed" : "\tNot planned but waiting for children");
    }
    // Rivals that answer 0 leave nothing to wait for.
    g_Answers[26] = 0;
    m_Gang->m_abStance[2] = kWar;
    EXPECT_EQ(Run(23, 0), 0);
    expectTraced("\tFailed");
    DiagnosticSwitch = savedSwitch;
}

TEST_F(AttackGoalsTest, AttackEnemyKeepsOneChildOfEachKindWhileTheRivalFights) {
    Stand({54, 55, 56, 57, 58, 59, 60});
    for (int code : {54, 55, 56, 57}) {
        SCOPED_TRACE(code);
        g_Tried.clear();
        for (int t : {54, 55, 56, 57, 58, 59, 60}) g_Answers[t] = 1;
        m_Gang->m_abStance[2] = kWar;
        m_Gang->m_RivalIntel[2].m_StatusCode = code;
        CGoal enemy(26, m_Gang, m_Tree, 0);
        enemy.m_TypeData[0] = 2;
        EXPECT_EQ(enemy.Execute(m_List), 1);
        EXPECT_EQ(TriedTypes(), (std::vector<int>{60, code, 58, 59}));
        for (const ScriptedRun& t : g_Tried) EXPECT_EQ(t.selector, 2);
        EXPECT_EQ(enemy.m_ChildCount, 4);
        EXPECT_EQ(enemy.m_bReplan, 1);
    }
}

// With every handler its own: a rival whose robberies earn more than its protection and its
// businesses is rated a robbery gang, and the attack on it patrols its robbery ground.
TEST_F(AttackGoalsTest, ARivalLivingOnRobberyIsFoughtByTheRobberyAttack) {
    CGangLeader* rival = Gang(2);
    rival->m_GroupWords[1] = 0;
    rival->m_GroupWords[2] = 500;
    CRivalIntel& intel = m_Gang->m_RivalIntel[2];
    intel.RateIncome(2);
    EXPECT_EQ(intel.m_StatusCode, 54);
    intel.m_KnownTerritory.Resize(40, 32);
    intel.m_KnownTerritory.SetBit(m_Cells[0].first, m_Cells[0].second);
    m_Gang->m_abStance[2] = kWar;
    ReachedGoals reached;
    Run(26, 2);
    const std::set<int> ran = reached.Take();
    EXPECT_TRUE(ran.count(54));
    EXPECT_FALSE(ran.count(55) || ran.count(56) || ran.count(57)) << "one attack on the main income";
    const std::vector<int> orders = OrderTypes();
    EXPECT_NE(std::find(orders.begin(), orders.end(), 14), orders.end()) << "a patrol";
}

TEST_F(AttackGoalsTest, AttackEnemyEndsWhenTheRivalMakesPeaceOrLosesItsLeader) {
    Stand({56, 58, 59, 60});
    g_Answers[58] = 1;
    m_Gang->m_abStance[2] = kWar;
    CGoal enemy(26, m_Gang, m_Tree, 0);
    enemy.m_TypeData[0] = 2;
    ASSERT_EQ(enemy.Execute(m_List), 1);
    ASSERT_EQ(enemy.m_ChildCount, 1);
    // Without a leader the goal is done at once, its children gone.
    CGangLeader* rival = m_City->m_Gangs[2];
    m_City->m_Gangs[2] = nullptr;
    g_Tried.clear();
    enemy.m_bPlanned = 0;
    EXPECT_EQ(enemy.Execute(m_List), 2);
    m_City->m_Gangs[2] = rival;
    EXPECT_EQ(enemy.m_ChildCount, 0);
    EXPECT_EQ(enemy.m_bReplan, 0);
    EXPECT_EQ(enemy.m_bPlanned, 1);
    EXPECT_EQ(TriedTypes(), std::vector<int>{58}) << "the kept child runs once more; no new one is made";
    g_Tried.clear();
    m_Gang->m_abStance[2] = kPeace;
    EXPECT_EQ(Run(26, 2), 2);
    EXPECT_TRUE(g_Tried.empty());
}

TEST_F(AttackGoalsTest, AttackGLSendsKillersAtTheLeaderOfAFlaggedHeadquarters) {
    auto* hq = new CBusinessPremises;
    const int x = m_Cells[0].first * 5 + 2, y = m_Cells[0].second * 5 + 2;
    Put(x, y, hq);
    m_Placed.push_back(hq);
    Gang(2)->m_BasePos = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 30, 40);
    m_Gang->m_abStance[2] = kWar;
    EXPECT_EQ(Run(60, 2), 0) << "not flagged for the gang";
    hq->SetGangFlag(1);
    EXPECT_EQ(Run(60, 2), 2);
    ASSERT_EQ(m_List.m_Count, 1);
    const COrder& o = m_List.GetAt(0)->m_Element->m_Order;
    EXPECT_EQ(o.m_Type, 26);
    EXPECT_EQ(o.m_pTarget, static_cast<CMapObject*>(Gang(2)));
    EXPECT_EQ(OrderPeople(o), 4);
    EXPECT_EQ(o.m_TargetPos.m_SubX, 30);
    m_Gang->m_abStance[2] = kCeaseFire;
    EXPECT_EQ(Run(60, 2), 0);
}

// ---- the attacks' targets ----

TEST_F(AttackGoalsTest, AttackBuildingsSendsPeopleByTheGangsManpower) {
    Stand({29});
    m_Gang->m_abStance[2] = kWar;
    ASSERT_GE(RivalBusinesses(), 6);
    for (auto [manpower, people] : {std::pair{1, 1}, {10, 6}}) {
        SCOPED_TRACE(manpower);
        SetManpower(manpower);
        m_List.DeleteAll();
        EXPECT_EQ(Run(27, 2), 2);
        int sum = 0;
        for (CGoalOrder* p : m_List) {
            sum += OrderPeople(p->m_Order);
            EXPECT_TRUE(p->m_Order.m_Type == 25 || p->m_Order.m_Type == 27 || p->m_Order.m_Type == 28);
        }
        EXPECT_EQ(sum, people);
    }
    // At peace with the runner nothing is attacked; the knowledge asked for is the gang's.
    m_Gang->m_abStance[2] = kPeace;
    m_List.DeleteAll();
    g_Tried.clear();
    EXPECT_EQ(Run(27, 2), 0);
    EXPECT_TRUE((m_List.m_Count == 0));
    ASSERT_EQ(g_Tried.size(), 1u);
    EXPECT_EQ(g_Tried[0].selector, 2 | 0x40);
}

TEST_F(AttackGoalsTest, ABuildingFartherThan300FromHeadquartersScoresBelowZeroBeforeTheWarBonus) {
    struct Case {
        int32_t value, distance;
        int attacks;
        bool war;
        int32_t score;
    };
    const Case cases[] = {
        {100, 200, 0, false, 100}, {100, 200, 1, false, 50}, {100, 301, 0, false, -1},
        {500, 301, 0, false, -5},  {500, 301, 0, true, 75},  {100, 300, 3, true, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttackBuildingScore(c.value, c.distance, c.attacks, c.war), c.score)
            << c.value << " at " << c.distance;
}

TEST_F(AttackGoalsTest, AttackPeopleKillsTheWellRatedAndOftenAssaultsTheOthers) {
    Stand({29});
    m_Gang->m_abStance[2] = kAggression;
    CBuilding* site = RivalBusiness(0, 1, 1, 7000);
    auto place = [&](CHood* h, uint8_t skill) {
        for (uint8_t& s : h->m_Skills) s = skill;
        h->m_bIntelligence = 255;
        h->m_Pos = CMapPos(site->m_X, site->m_Y, 48, 48);
        h->SetKnownToGang(1);
    };
    CHood* strong = Hood(2, 7001);
    place(strong, 40);
    ASSERT_GE(MemberRating(strong), 32);
    CHood* weak = Hood(2, 7002);
    place(weak, 3);
    ASSERT_LT(MemberRating(weak), 32);
    Hood(2, 7003)->m_Pos = strong->m_Pos;  // not known to the gang
    SetManpower(20);
    std::map<CMapObject*, std::set<int>> types;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        GameRandomSeed(seed);
        m_List.DeleteAll();
        EXPECT_EQ(Run(28, 2), 2);
        for (CGoalOrder* p : m_List) types[p->m_Order.m_pTarget].insert(p->m_Order.m_Type);
    }
    EXPECT_EQ(types.size(), 2u);
    EXPECT_EQ(types[strong], std::set<int>{26});
    EXPECT_EQ(types[weak], (std::set<int>{24, 26}));
    // The gang's own number asks nothing; a rival's asks the informants (bit 7).
    g_Tried.clear();
    EXPECT_EQ(Run(28, 1), 0);
    EXPECT_TRUE(g_Tried.empty());
    m_Gang->m_abStance[2] = kPeace;
    EXPECT_EQ(Run(28, 2), 0);
    ASSERT_EQ(g_Tried.size(), 1u);
    EXPECT_EQ(g_Tried[0].selector, 2 | 0x80);
}

TEST_F(AttackGoalsTest, RecruitKnownActsInAboutOnePassOfEightWhenTheGangIsBigEnough) {
    CHood* known = Hood(2, 7100);
    known->SetKnownToGang(1);
    m_Gang->m_abStance[2] = kCeaseFire;
    m_Gang->m_Budget = 100000;
    struct Case {
        int level, manpower;
        bool acts;
    };
    for (const Case& c : {Case{2, 20, false}, Case{2, 21, true}, Case{0, 30, false}, Case{0, 31, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", manpower " << c.manpower);
        m_Gang->m_Character.m_Level = static_cast<uint8_t>(c.level);
        while (m_Gang->GetManpower() < c.manpower) Hood(1, 8000 + m_Gang->GetManpower());
        ASSERT_EQ(m_Gang->GetManpower(), c.manpower);
        GameRandomSeed(77);
        int acted = 0;
        for (int pass = 0; pass < 400; ++pass) {
            m_List.DeleteAll();
            EXPECT_EQ(Run(47, 0), 2);
            acted += m_List.m_Count;
        }
        if (c.acts) {
            EXPECT_GT(acted, 30);
            EXPECT_LT(acted, 75);
            EXPECT_EQ(m_List.m_Count ? m_List.GetAt(0)->m_Element->m_Order.m_pTarget : known, known);
        } else {
            EXPECT_EQ(acted, 0);
        }
    }
}

// ---- the attacks on the rival's income ----

TEST(AttackMethods, FirstStrikesDrawByStatusAndWarStrikesTwice) {
    struct Case {
        int type, status;
        std::vector<int> methods;  // draws 0..9
    };
    const Case cases[] = {
        {55, kWar, {0, 0, 0, 1, 1, 1, 2, 2, 3, 4}},        {57, kAggression, {0, 1, 1, 2, 2, 2, 2, 3, 3, 4}},
        {55, kCeaseFire, {1, 2, 2, 3, 3, 3, 4, 4, 4, 4}},  {57, kPeace, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {56, kWar, {0, 0, 0, 0, 0, 1, 1, 1, 2, 3}},        {56, kAggression, {0, 0, 0, 1, 1, 1, 1, 2, 2, 3}},
        {56, kCeaseFire, {1, 1, 2, 2, 2, 3, 3, 3, 3, 3}},  {56, kAlliance, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(DrawAttackMethod(c.type, c.status, r), c.methods[r]) << c.type << "/" << c.status << "/" << r;
    EXPECT_EQ(SecondStrikeMethod(0), 1);
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(SecondStrikeMethod(m), m - 1);
}

TEST_F(AttackGoalsTest, IncomeAttacksProposeTheRecordedOrdersPerSeed) {
    Stand({29});
    CRivalIntel& intel = m_Gang->m_RivalIntel[2];
    for (int dx = 1; dx <= 3; ++dx) {
        CBuilding* b = RivalBusiness(0, dx, 1, 7200 + dx);
        intel.m_KnownRunBuildings.AddUnique(b);
        intel.m_KnownOwnedBuildings.AddUnique(b);
        intel.m_KnownTerritory.SetBit(b->m_X / 5, b->m_Y / 5);
    }
    // In the known block a business no gang runs, the one target of method 4.
    auto* free = new CBuilding;
    Put(m_Cells[0].first * 5 + 2, m_Cells[0].second * 5 + 3, free);
    m_Placed.push_back(free);
    free->SetBusinessType(20);
    auto types = [&](int goalType, int status, uint32_t seed) {
        m_Gang->m_abStance[2] = static_cast<uint8_t>(status);
        GameRandomSeed(seed);
        m_List.DeleteAll();
        Run(goalType, 2);
        std::string s;
        for (int t : OrderTypes()) s += std::to_string(t) + " ";
        return s;
    };
    struct Case {
        int type, status;
        uint32_t seed;
        const char* orders;
    };
    const Case cases[] = {
        // Torch then kill the runners; kill then torch; raid then explore; explore once; torch
        // what no gang runs.
        {57, kWar, 1, "28 28 28 26 26 26 "}, {57, kWar, 2, "26 26 26 28 28 28 "}, {57, kWar, 3, "21 21 21 12 "},
        {57, kCeaseFire, 4, "12 "}, {57, kPeace, 5, "28 "},
        // Smash up the known block then raid the owned buildings (taken off the list, so the
        // next war finds none left); patrols.
        {56, kWar, 1, "27 21 21 21 "}, {56, kWar, 2, "27 "}, {56, kAggression, 3, "14 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " status " << c.status << " seed " << c.seed);
        EXPECT_EQ(types(c.type, c.status, c.seed), c.orders);
    }
    m_Gang->m_abStance[2] = kPeace;
    types(57, kPeace, 5);
    ASSERT_EQ(m_List.m_Count, 1);
    EXPECT_EQ(m_List.GetAt(0)->m_Element->m_Order.m_TargetPos.m_X, free->m_X);
    EXPECT_NE(m_List.GetAt(0)->m_Element->m_Order.m_Flags & 4u, 0u);
    // Three known sites are enough; fewer ask for knowledge of the rival (bit 6).
    g_Tried.clear();
    m_Gang->m_abStance[2] = kWar;
    Run(57, 2);
    EXPECT_TRUE(g_Tried.empty());
    Run(55, 2);
    ASSERT_EQ(g_Tried.size(), 1u);
    EXPECT_EQ(g_Tried[0].selector, 2 | 0x40);
}

// ---- a rival close to winning ----

TEST_F(AttackGoalsTest, StopThemWinningActsOnlyAboveEightyPercentOfTheTerritoryTarget) {
    Stand({29});
    m_City->m_GoalType = 1;
    m_City->m_GoalBlocks = 10;
    m_Gang->m_abStance[2] = kCeaseFire;
    CGangLeader* rival = Gang(2);
    CRivalIntel& intel = m_Gang->m_RivalIntel[2];
    for (auto [blocks, acts] : {std::pair{8, false}, {9, true}}) {
        SCOPED_TRACE(blocks);
        rival->m_Territory.ClearAll();
        for (int i = 0; i < blocks; ++i) rival->m_Territory.SetBit(10 + i, 12);
        intel.m_KnownTerritory = rival->m_Territory;
        m_List.DeleteAll();
        EXPECT_EQ(Run(59, 2), acts ? 2 : 0);
        EXPECT_EQ((m_List.m_Count == 0), !acts);
        for (CGoalOrder* p : m_List) EXPECT_EQ(p->m_Order.m_Type, 18) << "extortion over the known ground";
        EXPECT_EQ(intel.m_KnownTerritory.CountSet(), blocks) << "the intelligence is not used up";
    }
    EXPECT_TRUE(g_Tried.empty());
    // Knowing less ground than the rival holds asks for more.
    intel.m_KnownTerritory.ClearBit(10, 12);
    Run(59, 2);
    ASSERT_EQ(g_Tried.size(), 1u);
    EXPECT_EQ(g_Tried[0].selector, 2 | 0x40);
}

}  // namespace
