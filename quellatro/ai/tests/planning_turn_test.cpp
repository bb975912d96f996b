// One computer gang's planning turn on a new city from a seed: the proposals of the goal families
// built so far and the random generator's state after them stay as they were recorded.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/tests/new_city_fixture.h"
#include "foundation/random.h"

namespace {

class PlanningTurnTest : public NewCityFixture {};

std::string Describe(CList<CGoalOrder>& list) {
    std::ostringstream s;
    for (CGoalOrder* p : list) {
        const COrder& o = p->m_Order;
        s << int(o.m_Type) << " @" << o.m_TargetPos.m_X << "," << o.m_TargetPos.m_Y << " area " << o.m_Area.CountSet();
        int x = 0, y = 0;
        if (o.m_Area.FindSetCell(&x, &y)) s << " at " << x << "," << y;
        s << " people " << int(OrderPeople(o)) << " plan " << p->m_PlanNumber << " offset " << p->m_PriorityOffset
          << "\n";
    }
    return s.str();
}

TEST_F(PlanningTurnTest, AComputerGangsTurnFromASeed) {
    ASSERT_EQ(Build(7), 1);
    CGangLeader* g = C().m_Gangs[1];
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->m_GoalTree.m_pRoot, nullptr);
    EXPECT_EQ(g->m_GoalTree.m_pRoot->m_Type, 49);
    C().UpdatePowerPercent();
    GameRandomSeed(1234);
    g->ChooseRivalTarget();
    g->UpdateHostilityToGangs();
    for (int r = 0; r < 4; ++r)
        if (r != 1) g->m_RivalIntel[r].Update(1, r);
    CList<CGoalOrder> list;
    EXPECT_EQ(g->m_GoalTree.RunTurn(list), 1);
    const std::string got = Describe(list);
    const uint32_t state = GameRandomState();
    list.DeleteAll();
    // So far only "Consolidate Territory" proposes (plan 3, after "Win Game" and "Make me
    // Strong"): men in front of the headquarters and guards in it, a patrol over its block, and
    // a guard and a man in front of the one business the gang runs.
    EXPECT_EQ(got,
              "0 @145,82 area 0 people 1 plan 3 offset -2\n"
              "1 @147,82 area 0 people 4 plan 3 offset -2\n"
              "1 @147,82 area 0 people 4 plan 3 offset -2\n"
              "1 @147,82 area 0 people 4 plan 3 offset -2\n"
              "14 @-1,-1 area 1 at 29,16 people 2 plan 3 offset -2\n"
              "1 @146,82 area 0 people 1 plan 3 offset 0\n"
              "0 @145,82 area 0 people 1 plan 3 offset 0\n");
    EXPECT_EQ(state, 3148488867u);
    // The goals that wait stay in the tree for the next turn.
    const CGoal* root = g->m_GoalTree.m_pRoot;
    ASSERT_GE(root->m_ChildCount, 1);
    EXPECT_TRUE(root->HasGoalOfType(22));
    EXPECT_TRUE(root->HasGoalOfType(24));
}

}  // namespace
