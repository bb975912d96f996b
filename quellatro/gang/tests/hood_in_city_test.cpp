// Hoods in a new game's city: the city's tick reaches every gang's hoods through their gang,
// and a hood shot down falls, dies and is reported "DEAD!" to his gang.
#include <gtest/gtest.h>

#include "city/tests/new_city_fixture.h"
#include "gang/gangster.h"
#include "people/action.h"
#include "people/task.h"
#include "weekly/message_log.h"

namespace {

class HoodInCityTest : public NewCityFixture {
protected:
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) C().Tick();
    }
};

TEST_F(HoodInCityTest, TheCitysTickReachesEveryGangsHoodsAndAShotHoodDiesDead) {
    ASSERT_EQ(Build(5), 1);
    city& c = C();
    c.m_WeekLength = 0xFFFFFFFFu;  // the week does not end inside the run
    c.m_WeekEnding = 0;
    c.m_TickStep = 10;
    std::vector<CHood*> hoods;
    for (CGangLeader* g : c.m_Gangs)
        for (CGangMember* m : g->m_Members)
            if (m->m_Kind == 29) hoods.push_back(static_cast<CHood*>(m));
    ASSERT_FALSE(hoods.empty());
    // Each is given an empty task, as an order that has run out leaves it.
    for (CHood* h : hoods) h->EnsureTask();
    Run(40);
    for (CHood* h : hoods) {
        SCOPED_TRACE(h->m_Id);
        CAction* front = h->FrontStep();
        ASSERT_NE(front, nullptr) << "the hood's own tick gave him a wait";
        EXPECT_EQ(front->m_Kind, GOAL_STOP);
        EXPECT_EQ(h->m_pTask->m_Order.m_Type, 4);
        EXPECT_EQ(h->IsAlive(), 1);
    }
    CHood* shot = hoods.front();
    const int gang = shot->GetGang();
    shot->Die();
    EXPECT_EQ(shot->GetStatus(), kDying);
    for (int i = 0; i < 200 && shot->GetStatus() != kDead; ++i) C().Tick();
    EXPECT_EQ(shot->GetStatus(), kDead);
    bool dead = false;
    for (const CListNode<CLogMessage>* n = c.m_MessageLogs[gang]->m_Categories[CMessageLog::CategoryOf(1)].m_Head;
         n; n = n->m_Next)
        dead |= n->m_Element && n->m_Element->m_Kind == 1;
    EXPECT_TRUE(dead) << "DEAD!";
    EXPECT_FALSE(ListContains(c.m_Gangs[gang]->m_Members, static_cast<CGangMember*>(shot)));
}

}  // namespace
