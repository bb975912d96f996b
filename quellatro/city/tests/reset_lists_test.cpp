// The reset that empties the city before a load or at its end frees every object once, also
// one that two of its lists hold: a gang's leader queued for deletion while still the gang's.
#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "saved_game_fixture.h"

namespace {

TEST_F(SavedGameTest, ALeaderQueuedForDeletionWhileStillTheGangsIsFreedOnce) {
    MakeGame(5);
    city& c = C();
    ASSERT_NE(c.m_Gangs[2], nullptr);
    c.m_DeleteQueue.AddUnique(c.m_Gangs[2]);
    c.ResetLists();
    for (CGangLeader* g : c.m_Gangs) EXPECT_EQ(g, nullptr);
    EXPECT_EQ(c.m_DeleteQueue.m_Count, 0);
    // The city plays again from a new game.
    MakeGame(6);
    for (int i = 0; i < 4; ++i) c.Tick();
}

TEST_F(SavedGameTest, TheWeeksPurgeLeavesALeaderWhoIsStillTheGangs) {
    MakeGame(5);
    city& c = C();
    CGangLeader* leader = c.m_Gangs[1];
    ASSERT_NE(leader, nullptr);
    c.m_DeleteQueue.AddUnique(leader);
    for (int week = 0; week < 3; ++week) c.WeeklyCleanup();
    EXPECT_EQ(c.m_Gangs[1], leader);
    EXPECT_EQ(leader->m_Id, c.m_Gangs[1]->m_Id) << "still a live object";
    c.ResetLists();
    for (CGangLeader* g : c.m_Gangs) EXPECT_EQ(g, nullptr);
}

}  // namespace
