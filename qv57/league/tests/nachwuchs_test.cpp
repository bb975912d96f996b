// Youth teams: the season turn's promotion and relegation, the matchday's level and place moves
// within their bounds, the history, and the level following the money invested.
#include <gtest/gtest.h>

#include <cstring>

#include "league/nachwuchs.h"
#include "league/spieldaten.h"
#include "platform/system/common.h"

namespace {

class YouthTeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(m_saved, Nachwuchs, sizeof m_saved);
        m_manager = Aktueller_Manager;
        m_day = Liga_Spieltag[0];
        std::memset(Nachwuchs, 0, sizeof Nachwuchs);
        Aktueller_Manager = 1;
        Runtime_Srand(7);
    }
    void TearDown() override {
        std::memcpy(Nachwuchs, m_saved, sizeof m_saved);
        Aktueller_Manager = m_manager;
        Liga_Spieltag[0] = m_day;
    }
    static uint8_t* y() { return Nachwuchs[1]; }
    static void team(int i, int level, int place, int cls, int32_t invest) {
        y()[NW::Niveau + i] = uint8_t(level);
        y()[NW::Platz + i] = uint8_t(place);
        y()[NW::Klasse + i] = uint8_t(cls);
        std::memcpy(y() + NW::Investition + 4 * i, &invest, 4);
    }
    static int32_t history(int i, int entry) {
        int32_t v;
        std::memcpy(&v, y() + NW::Verlauf + 408 * i + 4 * entry, 4);
        return v;
    }
    uint8_t m_saved[4][1264];
    uint8_t m_manager = 0, m_day = 0;
};

TEST_F(YouthTeamsTest, TheSeasonTurnPromotesTheTopTwoAndRelegatesTheLast) {
    struct Case { int place, cls, new_place, new_cls; } cases[] = {
        {0, 0, 5, 0},   // champions of the highest class stay there
        {1, 0, 5, 0},
        {0, 1, 10, 0},  // promoted teams start near the bottom of the class above
        {1, 2, 11, 1},
        {2, 1, 5, 1},
        {10, 1, 5, 1},
        {11, 1, 1, 2},  // the last goes down
        {11, 0, 1, 1},
        {11, 2, 5, 2},  // nothing below the lowest class
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "place " << k.place << " class " << k.cls);
        team(0, 50, k.place, k.cls, 0);
        Nachwuchs_Saison(1);
        EXPECT_EQ(y()[NW::Platz], k.new_place);
        EXPECT_EQ(y()[NW::Klasse], k.new_cls);
    }
}

TEST_F(YouthTeamsTest, AtTheSeasonTurnYoungerTeamsMoveAThirdTowardsTheNextOlder) {
    team(0, 85, 5, 0, 0);
    team(1, 40, 5, 1, 0);
    team(2, 10, 5, 2, 0);
    Nachwuchs_Saison(1);
    EXPECT_EQ(y()[NW::Niveau + 0], 85);
    EXPECT_EQ(y()[NW::Niveau + 1], (2 * 40 + 85) / 3);
    // Team 2 follows team 1's level from before team 1 moved (the youngest goes first).
    EXPECT_EQ(y()[NW::Niveau + 2], (2 * 10 + 40) / 3);
    EXPECT_EQ(Nachwuchs[0][NW::Niveau], 0) << "other managers' blocks untouched";
}

TEST_F(YouthTeamsTest, EveryMatchdayKeepsLevelsAndPlacesInRangeAndAppendsTheHistory) {
    team(0, 85, 0, 0, 50000000);
    team(1, 10, 11, 2, 0);
    team(2, 47, 6, 1, -5000);
    for (int d = 0; d < 300; ++d) {
        Liga_Spieltag[0] = uint8_t(d % 34);
        const int32_t before = history(0, NW::Verlauf_Laenge - 1);
        const int place0 = y()[NW::Platz];
        Nachwuchs_Spieltag();
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(y()[NW::Niveau + i], 10);
            ASSERT_LE(y()[NW::Niveau + i], 85);
            ASSERT_LE(y()[NW::Platz + i], 11);
            ASSERT_EQ(history(i, NW::Verlauf_Laenge - 1), y()[NW::Klasse + i] * 12 + y()[NW::Platz + i]);
        }
        ASSERT_EQ(history(0, NW::Verlauf_Laenge - 2), before) << "the older entries move down one";
        ASSERT_LE(std::abs(y()[NW::Platz] - place0), 4) << "a place moves by at most the profile's start";
    }
    EXPECT_EQ(y()[NW::Klasse + 1], 2) << "classes change only at the season turn";
}

TEST_F(YouthTeamsTest, TheLevelFollowsTheMoneyInvested) {
    // Without money a team at level 40 holds it on average, a stronger one falls; a large
    // investment lifts a weak team.
    auto average_after = [&](int level, int32_t invest) {
        long sum = 0;
        for (int run = 0; run < 40; ++run) {
            team(0, level, 6, 1, invest);
            for (int d = 0; d < 34; ++d) {
                Liga_Spieltag[0] = uint8_t(d);
                Nachwuchs_Spieltag();
            }
            sum += y()[NW::Niveau];
        }
        return double(sum) / 40;
    };
    EXPECT_NEAR(average_after(40, 0), 40, 3);
    EXPECT_LT(average_after(80, 0), 75);
    EXPECT_GT(average_after(20, 2000000), 26);
}

TEST_F(YouthTeamsTest, ManagersBeyondTheFourBlocksAreIgnored) {
    Aktueller_Manager = 4;
    Nachwuchs_Spieltag();
    Nachwuchs_Saison(7);
    Nachwuchs_Saison(-1);
    for (int m = 0; m < 4; ++m)
        for (int b = 0; b < 1264; ++b) ASSERT_EQ(Nachwuchs[m][b], 0);
}

}  // namespace
