// The winning and strength goals on the walk city: which children they create and keep, what
// they propose and buy, and what they do to hostility and the election; goals of the families
// still to come are recorded stand-ins that answer as a test says.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ai/goal.h"
#include "foundation/random.h"
#include "gang_city.h"
#include "goal_type_seam.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "movement/vehicle_kinds.h"
#include "shell/game_constants.h"

namespace {

// RecordGoal replaces the handler of chosen goal types, so the goal under test runs its real code
// while its children only log themselves in g_Made and answer from g_Answer. Throughout, an answer
// of 0 means failed, 1 still at work and 2 done. GoalsTest empties both globals before each test
// and puts the saved handlers back afterwards, since the handler table outlives a test.
// ElectionsTest and StrengthTest extend it with a controlled poll and with a full set of working
// children. A test that wants the real code of a type its fixture already replaced must first
// restore it from m_Saved.
struct Made {
    int type;
    int32_t dataInt;
    int16_t dataShort;
    uint8_t selector;
    CPerson* person;
};
std::vector<Made> g_Made;
std::map<int, uint8_t> g_Answer;
uint8_t RecordGoal(CGoal& g, CList<CGoalOrder>&) {
    g_Made.push_back({g.m_Type, g.GetDataInt(0), g.GetDataShort(0), g.m_TypeData[0], g.m_pPerson});
    return g_Answer[g.m_Type];
}

class GoalsTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        g_Made.clear();
        g_Answer.clear();
        m_Gang = Gang(1);
        m_Tree = &m_Gang->m_GoalTree;
        // Goals made by Goal() run without m_Tree->Start, so the tree is given its gang here.
        m_Tree->m_pGang = m_Gang;
        for (int g = 0; g < 4; ++g) m_City->m_GangActive[g] = 1;
        // The constants are global to the game, and ElectionsTest overwrites both, so they are
        // kept for TearDown.
        m_Saved122 = GameConstant(122);
        m_Saved121 = GameConstant(121);
    }
    void TearDown() override {
        // The tree lies inside the gang that the base fixture supplies, so it and the order list
        // are emptied before the base TearDown.
        m_Tree->Clear();
        for (auto& [t, h] : m_Saved) SetGoalTypeHandler(t, h);
        SetGameConstant(122, m_Saved122);
        SetGameConstant(121, m_Saved121);
        m_List.DeleteAll();
        GangCityTest::TearDown();
    }
    /// The types answer through the recorder.
    void Stand(std::initializer_list<int> types) {
        // Only the first call for a type swaps the handler. A second one would otherwise save
        // RecordGoal as the original, and TearDown would leave it installed. It also means that a
        // type restored by hand from m_Saved is not replaced again by a later Stand.
        for (int t : types)
            if (!m_Saved.count(t)) m_Saved[t] = SetGoalTypeHandler(t, RecordGoal);
    }
    // The caller owns the goal and deletes it; it is not attached as the tree's root.
    CGoal* Goal(int type) { return new CGoal(type, m_Gang, m_Tree, 0); }
    // The types in the order their handlers ran, including children that were dropped afterwards;
    // Types gives only the children still held.
    std::vector<int> MadeTypes() const {
        std::vector<int> t;
        for (const Made& m : g_Made) t.push_back(m.type);
        return t;
    }
    static std::vector<int> Types(const CGoal& g) {
        std::vector<int> t;
        for (int i = 0; i < g.m_ChildCount; ++i) t.push_back(g.m_Children[i]->m_Type);
        return t;
    }

    CGangLeader* m_Gang = nullptr;
    CGoalTree* m_Tree = nullptr;
    std::map<int, CGoal::Handler> m_Saved;
    CList<CGoalOrder> m_List;
    int32_t m_Saved122 = 0, m_Saved121 = 0;
};

// ---- winning ----

TEST_F(GoalsTest, WinGameKeepsBothWaysOfWinning) {
    Stand({50, 25});
    m_Tree->Start(49, m_Gang, 0);
    CGoal& root = *m_Tree->m_pRoot;
    g_Answer[50] = g_Answer[25] = 1;
    EXPECT_EQ(m_Tree->RunTurn(m_List), 1);
    EXPECT_EQ(Types(root), (std::vector<int>{50, 25}));
    EXPECT_EQ(root.m_bReplan, 1);
    // RecordGoal logs every run, not only the first, so the same two types appear again here. It
    // is the child count of 2 that shows no duplicates were added.
    g_Made.clear();
    EXPECT_EQ(m_Tree->RunTurn(m_List), 1);
    EXPECT_EQ(MadeTypes(), (std::vector<int>{50, 25})) << "the children run; none is made again";
    EXPECT_EQ(root.m_ChildCount, 2);
    // Children done at once count as planned; failing ones leave nothing.
    root.DeleteChildren();
    // A child answering 2 is removed, yet the root still answers 1. Only when both answer 0 does
    // it answer 0, so the child count alone does not tell success from failure.
    g_Answer[50] = g_Answer[25] = 2;
    EXPECT_EQ(root.Execute(m_List), 1);
    EXPECT_EQ(root.m_ChildCount, 0);
    g_Answer[50] = g_Answer[25] = 0;
    EXPECT_EQ(root.Execute(m_List), 0);
    EXPECT_NE(m_Tree->m_pRoot, nullptr) << "the root stays for the next turn";
}

// Each case gives the gang the share `own` and the three others the share `other`, then compares
// hostility before and after one run. The rows sit on the edges of the steps: against 40, a rival
// at 7 adds nothing, at 6 adds 10 and at 4 adds 20. The other way round the edge differs, for 6
// against 40 adds nothing and 5 adds 10.
TEST_F(GoalsTest, SoleGangLeaderRaisesHostilityTowardsTheFarWeakerAndStronger) {
    Stand({22, 23});
    struct Case {
        int32_t own, other;
        int rise;  // in units of (level + 1)
    };
    // Trait 0 of 10: k = 3.
    const Case cases[] = {
        {40, 6, 10}, {40, 4, 20}, {40, 7, 0}, {6, 40, 0}, {5, 40, 10}, {2, 40, 20}, {0, 0, 0},
    };
    m_Gang->m_Character.m_Traits[0] = 10;
    for (int level : {0, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.own << " against " << c.other << " at level " << level);
            m_Gang->m_Character.m_Level = static_cast<uint8_t>(level);
            // Execute adds to the hostility already there, so it goes back to 110 before every
            // case; otherwise the rises would pile up.
            for (int g = 0; g < 4; ++g) {
                m_City->m_PowerPercent[g] = g == 1 ? c.own : c.other;
                m_Gang->SetHostility(g, 110);
            }
            CGoal g(25, m_Gang, m_Tree, 0);
            EXPECT_EQ(g.Execute(m_List), 0) << "both children fail";
            // The rise grows with the leader's level: a step of 20 at level 2 gives 110 + 20 * 3 =
            // 170. The gang's hostility towards itself, index 1, must not move.
            for (int i : {0, 2, 3}) EXPECT_EQ(m_Gang->GetHostility(i), 110 + c.rise * (level + 1));
            EXPECT_EQ(m_Gang->GetHostility(1), 110);
        }
    // Two children for each of 2 levels and 7 cases make 28 runs; a failed child does not keep the
    // other from being tried.
    EXPECT_EQ(MadeTypes().size(), 2u * 2 * 7);
    // The children stay while they work.
    g_Answer[22] = g_Answer[23] = 1;
    g_Made.clear();
    CGoal* sole = Goal(25);
    EXPECT_EQ(sole->Execute(m_List), 1);
    EXPECT_EQ(Types(*sole), (std::vector<int>{22, 23}));
    EXPECT_EQ(sole->m_bReplan, 1);
    delete sole;
}

TEST_F(GoalsTest, AGangAloneHasWonAlready) {
    Stand({22, 23});
    // With no other active gang the goal answers 2 before it makes any child.
    for (int g : {0, 2, 3}) m_City->m_GangActive[g] = 0;
    CGoal* sole = Goal(25);
    EXPECT_EQ(sole->Execute(m_List), 2);
    EXPECT_EQ(sole->m_bPlanned, 1);
    EXPECT_TRUE(g_Made.empty());
    delete sole;
    // Win Game deletes it and makes it again in the next pass.
    Stand({50});
    // Type 25 runs its real handler here, and 50 fails for want of an answer. The 2 from 25 is
    // enough for the root to answer 1, though no child is left.
    m_Tree->Start(49, m_Gang, 0);
    EXPECT_EQ(m_Tree->RunTurn(m_List), 1);
    EXPECT_EQ(m_Tree->m_pRoot->m_ChildCount, 0);
    EXPECT_EQ(m_Tree->RunTurn(m_List), 1);
}

class ElectionsTest : public GoalsTest {
protected:
    void SetUp() override {
        GoalsTest::SetUp();
        Stand({26, 36, 37, 39});
        SetGameConstant(122, 10);
        SetGameConstant(121, 3);
        m_Gang->m_Territory.SetRect(0, 0, 3, 0);
        m_City->GetCell(0, 0)->m_District = 100;
        m_City->GetCell(1, 0)->m_District = 50;
        // With constant 122 at 10, a week of campaigning costs a tenth of the territory's value.
        // The cost must be above 0, or the budget checks would pass without a payment.
        m_Cost = m_Gang->GetTerritoryValue() / 10;
        ASSERT_GT(m_Cost, 0);
        m_Gang->m_Budget = m_Gang->m_Cash = 1000;
        m_Mayor = Make<CPerson>(m_Home);
        m_City->m_Election.m_Week = 2;
        // No block votes for the city: its candidates share the least 500 votes, and every
        // block of a gang's ground is one vote.
        for (int y = 0; y < m_City->m_BlocksHigh; ++y)
            for (int x = 0; x < m_City->m_BlocksWide; ++x)
                if (CMapCell* c = m_City->GetCell(x, y)) {
                    c->m_Type = 0;
                    // Only the two blocks of the gang's ground priced above cost its campaign.
                    if (x > 1 || y > 0) c->m_District = 0;
                }
    }
    void TearDown() override {
        // The election points at the mayor and at gang leaders, so it is reset before the base
        // fixture takes them down.
        m_City->m_Election.Reset();
        GoalsTest::TearDown();
    }
    /// The mayor as the one city candidate against the gangs, each with that many votes.
    void Race(std::vector<std::pair<CGangLeader*, int>> gangs) {
        // Sets the poll through ground, since each block held is one vote and the city side has
        // 500. Shares are cut to whole percents and the city candidate gets the rest: 1000 votes
        // against 500 is 66 to 34.
        CElection& e = m_City->m_Election;
        for (CGangLeader*& g : e.m_apGangCandidates) g = nullptr;
        e.m_pCandidate1 = m_Mayor;
        e.m_pCandidate2 = nullptr;
        for (auto [g, votes] : gangs) {
            g->m_Territory.ClearAll();
            // The tested gang keeps its four blocks in row 0, two of which carry a price, so its
            // cost stays above 0 however many votes it gets.
            if (g == m_Gang) g->m_Territory.SetRect(0, 0, 3, 0);
            // The missing votes are filled in from row 31 upwards, 40 to a row, and row 0 is never
            // touched. For 1000 votes, 4 come from row 0 and 996 from the rows above. Two gangs
            // may hold the same blocks here, as each counts its own territory. There is room for
            // 1240 filled blocks; a larger request would fall short without notice.
            int need = votes - g->m_Territory.CountSet();
            for (int y = 31; y > 0 && need > 0; --y)
                for (int x = 0; x < 40 && need > 0; ++x, --need) g->m_Territory.SetBit(x, y);
            // The gang's blocks are of a kind that always keeps its vote.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 40; ++x)
                    if (CMapCell* c = m_City->GetCell(x, y); c && g->m_Territory.TestBit(x, y)) c->m_Type = 11;
            e.AddGangCandidate(g);
        }
        // The ground and the prices have changed since SetUp, so the expected cost is worked out
        // again.
        m_Cost = m_Gang->GetTerritoryValue() / 10;
    }
    // Runs one new goal of type 50 and copies its children and planned flag before deleting it, so
    // each call is a first pass with nothing left from the last.
    uint8_t Pass() {
        CGoal* g = Goal(50);
        const uint8_t r = g->Execute(m_List);
        m_Kept = Types(*g);
        m_Planned = g->m_bPlanned;
        delete g;
        return r;
    }
    int32_t m_Cost = 0;
    CPerson* m_Mayor = nullptr;
    std::vector<int> m_Kept;
    uint8_t m_Planned = 0;
};

TEST_F(ElectionsTest, NoElectionClearsTheCandidacy) {
    // Week 0 means no election is running: the candidacy is dropped and nothing is paid.
    m_City->m_Election.m_Week = 0;
    m_Gang->m_bElectionCandidate = 1;
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(m_Gang->m_bElectionCandidate, 0);
    EXPECT_EQ(m_Gang->m_Budget, 1000);
}

TEST_F(ElectionsTest, AStandingGangPaysAndFightsTheLeader) {
    m_Gang->m_bElectionCandidate = 1;
    // Leading (34 to 66): the week's cost and nothing more.
    Race({{m_Gang, 1000}});
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(m_Gang->m_Budget, 1000 - m_Cost);
    EXPECT_TRUE(g_Made.empty());
    // A rival gang's leader ahead (32, 31, 37): War on that gang alone, an attack on it and,
    // as the gang stands, a donation.
    Race({{m_Gang, 500}, {Gang(3), 600}});
    // The stances towards gangs 1 and 2 differ from the requested 1, so a pass that rewrote all
    // stances from the requests would be noticed. The last stances differ from the present ones as
    // well, which shows that even gang 3, now at war, keeps its old entry.
    const uint8_t stances[4] = {1, 2, 3, 1}, requested[4] = {1, 1, 1, 1}, previous[4] = {2, 3, 2, 2},
                  levels[4] = {7, 12, 17, 7};
    std::copy(stances, stances + 4, m_Gang->m_abStance);
    std::copy(requested, requested + 4, m_Gang->m_abRequestedStance);
    std::copy(previous, previous + 4, m_Gang->m_abLastStance);
    std::copy(levels, levels + 4, m_Gang->m_abDiplomacyLevel);
    g_Answer[26] = 1;
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(m_Gang->m_abStance[3], kWar);
    EXPECT_EQ(m_Gang->m_abDiplomacyLevel[3], 22);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(m_Gang->m_abStance[g], stances[g]) << "the drifted status towards gang " << g << " stays";
        EXPECT_EQ(m_Gang->m_abDiplomacyLevel[g], levels[g]) << g;
    }
    for (int g = 0; g < 4; ++g) EXPECT_EQ(m_Gang->m_abLastStance[g], previous[g]) << "previous status " << g;
    EXPECT_EQ(MadeTypes(), (std::vector<int>{26, 37}));
    // The attack names its target in the first type byte, here gang 3. The donation has no answer
    // set and fails, so only the attack is kept.
    EXPECT_EQ(g_Made[0].selector, 3);
    EXPECT_EQ(m_Kept, std::vector<int>{26});
    // A city candidate ahead (72 to 28): a bribe for him and a donation.
    g_Made.clear();
    Race({{m_Gang, 200}});
    g_Answer[36] = 1;
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(MadeTypes(), (std::vector<int>{36, 37}));
    // The bribe carries the leading candidate himself, which ties it to the mayor and not to a
    // gang.
    EXPECT_EQ(g_Made[0].person, m_Mayor);
    EXPECT_EQ(m_Planned, 1);
    EXPECT_EQ(m_Kept, std::vector<int>{36});
}

TEST_F(ElectionsTest, EnteringWantsALawyerAndAGoodPoll) {
    // Without a lawyer: one is recruited, unless the tree already looks for one.
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(MadeTypes(), std::vector<int>{39});
    g_Made.clear();
    // The flag is set by hand, as if a goal of type 39 were already in the tree; that alone keeps
    // a second recruiting goal from being made.
    m_Tree->m_TypeFlags[39] = 1;
    EXPECT_EQ(Pass(), 2);
    EXPECT_TRUE(g_Made.empty());
    m_Tree->m_TypeFlags[39] = 0;
    CHood* lawyer = Join<CHood>(1, 801);
    m_Gang->m_pLawyer = lawyer;
    // A poll of exactly 4/5 of the leader's (56 and 44): the gang withdraws in the same pass.
    Race({{m_Gang, 400}});
    // 400 votes against 500 give 44 to 56, and 56 * 4 / 5 is 44 in whole numbers. A share equal to
    // the limit is not enough, so the gang leaves the race, only the mayor remains and nothing is
    // paid.
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(m_Gang->m_bElectionCandidate, 0);
    EXPECT_EQ(m_City->m_Election.GetCandidateCount(), 1);
    EXPECT_EQ(m_Gang->m_Budget, 1000);
    // Above it (55 and 45): the gang stands and pays the entry and the first week.
    Race({{m_Gang, 410}});
    // 410 votes against 500 give 45 to 55, and 55 * 4 / 5 is 44, so the gang is just above the
    // limit.
    g_Answer[36] = 1;
    EXPECT_EQ(Pass(), 1) << "the city candidate leads: a bribe";
    EXPECT_EQ(m_Gang->m_bElectionCandidate, 1);
    // The entry costs as much as one week, hence twice m_Cost in the first pass.
    EXPECT_EQ(m_Gang->m_Budget, 1000 - 2 * m_Cost);
    // Too late in the campaign, too little ground or too little cash: no entry.
    for (auto spoil : {+[](city& c, CGangLeader&) { c.m_Election.m_Week = 4; },
                       +[](city&, CGangLeader& g) { g.m_Territory.ClearAll(); },
                       +[](city&, CGangLeader& g) { g.m_Cash = 0; }}) {
        // All conditions for entry are restored first, so each round fails only through the one
        // that spoil breaks.
        m_Gang->m_bElectionCandidate = 0;
        m_City->m_Election.m_Week = 2;
        m_Gang->m_Territory.SetRect(0, 0, 3, 0);
        m_Gang->m_Cash = 1000;
        spoil(*m_City, *m_Gang);
        // Race names gang 2 alone, so it leaves the ground that spoil cleared untouched. With 600
        // votes against 500 that gang leads the mayor.
        Race({{Gang(2), 600}});
        g_Made.clear();
        EXPECT_EQ(Pass(), 2);
        EXPECT_EQ(m_Gang->m_bElectionCandidate, 0);
        EXPECT_EQ(MadeTypes(), std::vector<int>{26}) << "a leading gang is still fought";
    }
}

TEST_F(ElectionsTest, NoCampaignCostWithoutAWeeklyRate) {
    // A rate of 0 makes the campaign free; the gang still stands, and its budget must stay whole.
    SetGameConstant(122, 0);
    m_Gang->m_bElectionCandidate = 1;
    Race({{m_Gang, 1000}});
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(m_Gang->m_Budget, 1000);
}

// ---- strength ----

class StrengthTest : public GoalsTest {
protected:
    void SetUp() override {
        GoalsTest::SetUp();
        Stand({14, 24, 30, 31, 41, 45, 46});
        // All seven children work on by default, so a type missing from the record was never run,
        // not merely dropped.
        for (int t : {14, 24, 30, 31, 41, 45, 46}) g_Answer[t] = 1;
        m_Gang->m_Territory.SetRect(0, 0, 9, 0);
    }
    void Men(int g, int n) {
        for (int i = 0; i < n; ++i) Hood(g, 1000 * (g + 1) + i);
    }
};

// Each row sits at an edge: a rival with 4 men more brings no recruiting and one with 5 more does,
// while 12 blocks against 10 bring no expansion and 13 do. The other five children are made in
// every case and in a fixed order.
TEST_F(StrengthTest, MakeMeStrongTriesItsGoalsInOrder) {
    struct Case {
        const char* name;
        int rivalMen, rivalBlocks;
        std::vector<int> made;
    };
    const Case cases[] = {
        {"everyone weaker and smaller", 0, 5, {24, 31, 41, 45, 46}},
        {"4 men short: no recruiting", 4, 12, {24, 31, 41, 45, 46}},
        {"5 men short: recruiting", 5, 12, {24, 30, 31, 41, 45, 46}},
        {"13 blocks against 10: expanding", 0, 13, {14, 24, 31, 41, 45, 46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Men(2, c.rivalMen);
        Gang(2)->m_Territory.ClearAll();
        Gang(2)->m_Territory.SetRect(0, 5, c.rivalBlocks - 1, 5);
        g_Made.clear();
        CGoal* strong = Goal(22);
        EXPECT_EQ(strong->Execute(m_List), 1);
        EXPECT_EQ(MadeTypes(), c.made);
        EXPECT_EQ(Types(*strong), c.made);
        if (c.made[0] == 14) {
            // Type 14 reads this value as the number of blocks to gain, not as the size to reach.
            EXPECT_EQ(g_Made[0].dataShort, 10);
        }
        // The next pass makes none of them again.
        g_Made.clear();
        EXPECT_EQ(strong->Execute(m_List), 1);
        EXPECT_EQ(MadeTypes(), c.made) << "only the children run";
        delete strong;
        // Men adds to whoever is there and reuses the same numbers, so the rival's men are removed
        // before the next case.
        Gang(2)->m_Members.DeleteAll();
    }
    EXPECT_FALSE(m_Tree->m_TypeFlags[14]) << "the expansion not wanted is made and dropped at once";
}

TEST_F(StrengthTest, MakeMeStrongAnswersByWhatItPlanned) {
    for (int t : {14, 24, 30, 31, 41, 45, 46}) g_Answer[t] = 2;
    CGoal* strong = Goal(22);
    EXPECT_EQ(strong->Execute(m_List), 1) << "done at once is planned";
    EXPECT_EQ(strong->m_ChildCount, 0);
    for (int t : {14, 24, 30, 31, 41, 45, 46}) g_Answer[t] = 0;
    EXPECT_EQ(strong->Execute(m_List), 0);
    delete strong;
}

TEST_F(StrengthTest, ExpandTerritoryAimsAboveThePresentGround) {
    // The fixture replaced type 14, so its own handler is put back and only its child, type 15, is
    // recorded.
    SetGoalTypeHandler(14, m_Saved[14]);
    Stand({15});
    m_Gang->m_Territory.ClearAll();
    m_Gang->m_Territory.SetRect(0, 0, 6, 0);
    CGoal* expand = Goal(14);
    expand->SetDataShort(0, 10);
    g_Answer[15] = 1;
    EXPECT_EQ(expand->Execute(m_List), 1);
    // On its first run the goal turns the gain into a fixed target, 7 blocks held + 10 = 17, and
    // keeps the starting 7 in short 2.
    EXPECT_EQ(expand->GetDataShort(0), 17);
    EXPECT_EQ(expand->GetDataShort(2), 7);
    ASSERT_EQ(g_Made.size(), 1u);
    EXPECT_EQ(g_Made[0].dataShort, 10) << "the extortion is to gain the rest";
    EXPECT_EQ(expand->m_ChildCount, 1);
    EXPECT_EQ(expand->m_bPlanned, 1);
    // Grown by 3: it asks for 7 more; an extortion done at once leaves it to plan again.
    expand->DeleteChildren();
    expand->m_bPlanned = 0;
    // SetRect adds to the ground already held, so 7 + 3 = 10 blocks. The target stays at 17 and is
    // not moved up to 20, which leaves 7 to ask for.
    m_Gang->m_Territory.SetRect(0, 1, 2, 1);
    g_Answer[15] = 2;
    EXPECT_EQ(expand->Execute(m_List), 1);
    EXPECT_EQ(g_Made.back().dataShort, 7);
    // The child was done at once and is gone, so the goal stays unplanned and can make another one
    // on its next run.
    EXPECT_EQ(expand->m_bPlanned, 0);
    EXPECT_EQ(expand->GetDataShort(0), 17);
    g_Answer[15] = 0;
    EXPECT_EQ(expand->Execute(m_List), 0);
    // At 17 blocks or more it is done.
    m_Gang->m_Territory.SetRect(0, 2, 6, 2);
    EXPECT_EQ(expand->Execute(m_List), 2);
    EXPECT_EQ(expand->m_bPlanned, 1);
    delete expand;
}

TEST_F(StrengthTest, ConsolidateTerritoryGuardsTheHeadquartersAndTheBestEarners) {
    SetGoalTypeHandler(24, m_Saved[24]);
    m_City->m_CrimeKinds[14].m_nMinTeam = 5;
    // Business types 1 and 2 index these records: the site at x 56 gets income group 2, the one at
    // x 57 group 7.
    m_City->m_Economy.m_Records.resize(3);
    m_City->m_Economy.m_Records[1].m_bIncomeGroup = 2;
    m_City->m_Economy.m_Records[2].m_bIncomeGroup = 7;
    std::vector<CBuilding*> sites;
    for (int i = 0; i < 2; ++i) {
        auto* b = Put(56 + i, 51, new CBuilding);
        b->SetBusinessType(i + 1);
        b->SetRunner(m_Gang);
        sites.push_back(b);
        m_Gang->m_RunBuildings.AddUnique(b);
    }
    // The richer site has also been attacked once; it is the one that gets two guards below,
    // against one for the other.
    sites[1]->RaiseAttackCount(1);
    CGoal c(24, m_Gang, m_Tree, 0);
    EXPECT_EQ(c.Execute(m_List), 1);
    EXPECT_EQ(c.m_bReplan, 1);
    EXPECT_EQ(c.m_PriorityOffset, 0);
    // The headquarters on the street has no site front: no orders there but the patrol.
    ASSERT_GE(m_List.m_Count, 3);
    CGoalOrder* patrol = m_List.m_Head->m_Element;
    EXPECT_EQ(patrol->m_Order.m_Type, 14);
    EXPECT_EQ(OrderPeople(patrol->m_Order), 2);
    EXPECT_EQ(patrol->m_PriorityOffset, -2);
    EXPECT_EQ(patrol->m_Order.m_Area.CountSet(), 1);
    // A block is five tiles wide and high, so the patrol area is the single block holding the
    // headquarters.
    EXPECT_TRUE(patrol->m_Order.m_Area.TestBit(m_Home.m_X / 5, m_Home.m_Y / 5));
    std::vector<std::pair<int, int>> guards;  // (tile x, people) of the guard orders
    // The list keeps the order in which the goal issued its orders, so the guard pairs show which
    // site was served first.
    for (CGoalOrder* p : m_List) {
        if (p == patrol) continue;
        EXPECT_EQ(p->m_PriorityOffset, 0);
        if (p->m_Order.m_Type == 1) guards.push_back({p->m_Order.m_TargetPos.m_X, OrderPeople(p->m_Order)});
        else EXPECT_EQ(p->m_Order.m_Type, 0);
    }
    EXPECT_EQ(guards, (std::vector<std::pair<int, int>>{{57, 2}, {56, 1}})) << "the higher income group first";
    // The links between the sites and the gang were made by hand, so both ends are undone before
    // the fixture is taken down.
    for (CBuilding* b : sites) b->m_pRunner = nullptr;
    m_Gang->m_RunBuildings.Clear();
}

// The goal buys one weapon of kind 9 for each unarmed man as far as the money goes. With 4 unarmed
// and 350 it buys three at 100, keeps 50 and asks for 400, the price of all four and not of the
// missing one. With 2 unarmed, 300 brings no request, but 200 does: it pays for both and still
// counts as short.
TEST_F(StrengthTest, BuyWeaponsArmsTheMenWithinTheBudget) {
    SetGoalTypeHandler(45, m_Saved[45]);
    Stand({1});
    Men(1, 3);  // four men with the leader
    ASSERT_EQ(m_Gang->GetManpower(), 4);
    m_City->m_EquipmentPrices[4] = 100;  // kind 9
    struct Case {
        const char* name;
        int32_t budget;
        int stock9;
        uint8_t gainMoney;  // its answer
        uint8_t result;
        int32_t budgetAfter;
        int stock9After;
        int32_t asked;  // 0: no Gain Money
    };
    const Case cases[] = {
        {"4 unarmed, 350: three and money for 400", 350, 0, 1, 1, 50, 3, 400},
        {"the same when Gain Money fails", 350, 0, 0, 0, 50, 3, 400},
        {"a Gain Money done at once stays", 350, 0, 2, 1, 50, 3, 400},
        {"2 unarmed, 350: both", 350, 2, 1, 0, 150, 4, 0},
        {"2 unarmed, 300", 300, 2, 1, 0, 100, 4, 0},
        {"2 unarmed, 200: two is not below two, and money is asked for all", 200, 2, 1, 1, 0, 4, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(m_Gang->m_Stock, m_Gang->m_Stock + 6, 0);
        m_Gang->m_Stock[1] = c.stock9;
        // Purchases come off budget and cash alike, so both start equal and are checked against
        // the same figure.
        m_Gang->m_Budget = m_Gang->m_Cash = c.budget;
        g_Answer[1] = c.gainMoney;
        g_Made.clear();
        CGoal* w = Goal(45);
        EXPECT_EQ(w->Execute(m_List), c.result);
        EXPECT_EQ(m_Gang->m_Budget, c.budgetAfter);
        EXPECT_EQ(m_Gang->m_Cash, c.budgetAfter);
        EXPECT_EQ(m_Gang->m_Stock[1], c.stock9After);
        if (c.asked) {
            ASSERT_EQ(MadeTypes(), std::vector<int>{1});
            EXPECT_EQ(g_Made[0].dataInt, c.asked);
            // Unlike the children of the other goals here, a money goal that answers 2 is kept;
            // only a failing one is dropped.
            EXPECT_EQ(w->m_ChildCount, c.gainMoney ? 1 : 0);
        } else {
            EXPECT_TRUE(g_Made.empty());
        }
        delete w;
    }
    // A price of 0 in the tables: every man gets one for nothing.
    m_City->m_EquipmentPrices[4] = 0;
    // With a price of 0 the budget sets no limit, and the number of unarmed men alone decides:
    // four weapons, no payment and no request for money.
    std::fill(m_Gang->m_Stock, m_Gang->m_Stock + 6, 0);
    m_Gang->m_Budget = 10;
    CGoal w(45, m_Gang, m_Tree, 0);
    EXPECT_EQ(w.Execute(m_List), 0);
    EXPECT_EQ(m_Gang->m_Stock[1], 4);
    EXPECT_EQ(m_Gang->m_Budget, 10);
}

TEST_F(StrengthTest, BuyWeaponsTradesUpInPairs) {
    SetGoalTypeHandler(45, m_Saved[45]);
    Men(1, 3);
    // Prices and stock list the kinds in different orders: kind 3 is price 1 but stock 4. The
    // `prices` array further down is therefore written in stock order.
    m_City->m_EquipmentPrices[0] = 3000;  // kind 10
    m_City->m_EquipmentPrices[1] = 2000;  // kind 3
    m_City->m_EquipmentPrices[2] = 750;   // kind 1
    m_City->m_EquipmentPrices[3] = 600;   // kind 2
    struct Case {
        const char* name;
        int stock[5];  // kinds 10, 9, 2, 1, 3
        int32_t budget;
        int bought;  // stock index given a pair, -1 none
    };
    // Every row holds at least four weapons for the four men, so no basic ones are bought first.
    // The kinds are tried in the order 1, 3, 10 and then 2, and one run buys a single pair. In the
    // last row a pair of kind 1 costs 2 * 750 = 1500, which equals the budget and so is not
    // bought.
    const Case cases[] = {
        {"few basic weapons: nothing", {1, 1, 1, 1, 0}, 100000, -1},
        {"kind 1 short", {0, 4, 0, 0, 0}, 100000, 3},
        {"kind 3 short", {0, 4, 0, 1, 0}, 100000, 4},
        {"kind 10 short", {0, 4, 0, 1, 1}, 100000, 0},
        {"otherwise kind 2", {1, 6, 0, 1, 2}, 100000, 2},
        {"a pair only below the budget", {0, 4, 0, 0, 0}, 1500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.stock, c.stock + 5, m_Gang->m_Stock);
        m_Gang->m_Budget = m_Gang->m_Cash = c.budget;
        CGoal w(45, m_Gang, m_Tree, 0);
        EXPECT_EQ(w.Execute(m_List), 0);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(m_Gang->m_Stock[i], c.stock[i] + (i == c.bought ? 2 : 0)) << i;
        const int32_t prices[5] = {3000, 0, 600, 750, 2000};
        EXPECT_EQ(m_Gang->m_Budget, c.budget - (c.bought >= 0 ? 2 * prices[c.bought] : 0));
    }
}

TEST_F(StrengthTest, BuyVehiclesByTheBudget) {
    SetGoalTypeHandler(46, m_Saved[46]);
    Stand({1});
    g_Answer[1] = 1;
    CGoal v(46, m_Gang, m_Tree, 0);
    m_Gang->m_Budget = 100000;
    EXPECT_EQ(v.Execute(m_List), 0) << "no vehicle wanted";
    // This is the wish for a vehicle. The goal does not clear it after buying, so setting it once
    // serves all the cases below.
    m_Gang->m_PlanningWords[0] = 1;
    struct Case {
        int32_t budget;
        uint8_t result;
        int model;  // -1 none
    };
    const Case cases[] = {{2999, 1, -1}, {3000, 2, 0}, {4999, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        m_Gang->m_Budget = m_Gang->m_Cash = c.budget;
        g_Made.clear();
        const int before = m_Gang->m_Vehicles.m_Count;
        CGoal* g = Goal(46);
        EXPECT_EQ(g->Execute(m_List), c.result);
        if (c.model < 0) {
            ASSERT_EQ(MadeTypes(), std::vector<int>{1});
            // Below 3000 no model can be paid for, and the goal asks for 5000, the price of the
            // dearer model, whatever it already has.
            EXPECT_EQ(g_Made[0].dataInt, 5000);
            EXPECT_EQ(g->m_bPlanned, 1);
            EXPECT_EQ(m_Gang->m_Vehicles.m_Count, before);
        } else {
            ASSERT_EQ(m_Gang->m_Vehicles.m_Count, before + 1);
            auto* car = dynamic_cast<CCar*>(m_Gang->m_Vehicles.m_Tail->m_Element);
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->m_Model, c.model);
            EXPECT_NE(car->m_Flags & 4, 0u);
            EXPECT_EQ(m_Gang->m_Budget, c.budget - 3000);
        }
        delete g;
    }
    // From 5000 one draw decides.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        GameRandomSeed(seed);
        // Peeking reads the next number without using it up, so the test knows the goal's draw in
        // advance. An odd number gives model 1 for the whole 5000, an even one model 0 for 3000. A
        // further draw before the choice would break this.
        const int odd = GameRandomPeek() & 1;
        m_Gang->m_Budget = m_Gang->m_Cash = 5000;
        CGoal g(46, m_Gang, m_Tree, 0);
        EXPECT_EQ(g.Execute(m_List), 2);
        auto* car = dynamic_cast<CCar*>(m_Gang->m_Vehicles.m_Tail->m_Element);
        EXPECT_EQ(car->m_Model, odd ? 1 : 0);
        EXPECT_EQ(m_Gang->m_Budget, odd ? 0 : 2000);
    }
}

// ---- the weekly turn ----

TEST_F(GoalsTest, TheComputerGangsWeekRunsThePlanner) {
    Stand({50, 25});
    g_Answer[50] = g_Answer[25] = 1;
    m_Tree->Start(49, m_Gang, 0);
    m_Gang->m_PlanningWords[0] = 1;
    m_Gang->RunComputerWeek();
    EXPECT_EQ(MadeTypes(), (std::vector<int>{50, 25}));
    EXPECT_EQ(m_Gang->m_PlanningWords[0], 0) << "the vehicle wish is cleared after the tree";
    // Without the computer players, or with a dead leader, nothing is planned.
    for (int pass = 0; pass < 2; ++pass) {
        g_Made.clear();
        // Each pass breaks one condition: the first turns the computer players off, the second
        // turns them on again and changes only the leader's status.
        if (pass == 0) m_City->m_ComputerAi = 0;
        else m_City->m_ComputerAi = 1, m_Gang->SetStatus(2);
        m_Gang->RunComputerWeek();
        EXPECT_TRUE(g_Made.empty());
    }
    m_Gang->SetStatus(0);
}

}  // namespace
