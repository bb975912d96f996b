// The FBI in a generated city: the agents start at the headquarters, week ends move a gang's
// suspicion, and two cities from one seed stay byte for byte the same over their week ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/tests/new_city_fixture.h"
#include "host/files.h"
#include "law/fbi.h"
#include "ui/window_manager.h"

namespace {

class FbiCity : public NewCityFixture {
protected:
    void WeekEnd() {
        C().EndOfWeek();
        // The notice is the player's to close; the test closes it unseen.
        for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0)) DestroyWindowAt(index);
    }
    /// A city of the seed played two weeks with gang 2's money suspicious; its saved game.
    std::vector<uint8_t> TwoWeeks(uint32_t seed, const char* name) {
        std::vector<uint8_t> bytes;
        if (Build(seed) != 1) return bytes;
        // The gangs keep the moment they were made, which no seed decides.
        for (CGangLeader* g : C().m_Gangs)
            if (g) g->m_CreationTick = 0;
        for (int week = 0; week < 2; ++week) {
            C().m_Gangs[2]->m_anIncome[kIllegalIncome] = 40000;
            WeekEnd();
        }
        if (C().Save(name)) host::readWholeFile(name, bytes);
        return bytes;
    }
};

TEST_F(FbiCity, ANewCityPutsTheAgentsAtTheHeadquarters) {
    ASSERT_EQ(Build(5), 1);
    CFbiHead* head = C().m_pFbiHead;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_HeadquartersPos, C().m_CivicSites[1]);
    EXPECT_EQ(head->CountStaff(), 1 + GameConstant(10));
    EXPECT_GE(GameConstant(10), 8);
    int atHome = 0;
    head->ForEachStaff([&](CPerson* p) {
        EXPECT_TRUE(p->m_Kind == 19 || p->m_Kind == 20);
        atHome += p->m_HomeX == head->m_HeadquartersPos.m_X && p->m_HomeY == head->m_HeadquartersPos.m_Y;
    });
    EXPECT_EQ(atHome, GameConstant(10));
}

TEST_F(FbiCity, WeekEndsRaiseAGangsSuspicionAndTwoCitiesOfOneSeedStayAlike) {
    const std::vector<uint8_t> first = TwoWeeks(9, "fbi_a.sav");
    ASSERT_FALSE(first.empty());
    EXPECT_GT(C().m_Gangs[2]->m_nSuspicion, 0) << "the FBI has seen gang 2's money";
    EXPECT_GT(C().m_pFbiHead->m_SuspicionRise[2], 0);
    const std::vector<uint8_t> second = TwoWeeks(9, "fbi_b.sav");
    EXPECT_TRUE(first == second) << "the same seed, the same weeks";
}

}  // namespace
