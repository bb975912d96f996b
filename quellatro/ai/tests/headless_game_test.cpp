// Weeks of a whole game from a seed, played headless as the program plays them: the same seed
// gives the same weeks, and a game saved after its fourth week, loaded and played on, reaches
// the same weeks as the game that went on unbroken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tests/headless_game.h"
#include "city/tests/new_city_fixture.h"

namespace {

constexpr int kSavedWeek = 4;
constexpr int kWeeks = 6;

class HeadlessGame : public NewCityFixture {
protected:
    /// A new city from the seed played `weeks` weeks; the digest after each.
    std::vector<std::string> Play(uint32_t seed, int weeks, const char* saveAt = nullptr) {
        std::vector<std::string> digests;
        if (Build(seed) != 1) return digests;
        C().m_pPlayerGang = C().m_Gangs[0];
        for (int week = 1; week <= weeks; ++week) {
            headlessgame::PlayWeek(C());
            digests.push_back(headlessgame::Digest(C()));
            if (saveAt && week == kSavedWeek) {
                EXPECT_EQ(C().Save(saveAt), 1);
            }
        }
        return digests;
    }
};

TEST_F(HeadlessGame, TheSameSeedPlaysTheSameWeeksAndALoadedSaveStandsWhereItWasSaved) {
    const std::vector<std::string> first = Play(31, kSavedWeek, "week4.sav");
    ASSERT_EQ(first.size(), size_t(kSavedWeek));
    // The weeks changed the gangs: the game is not standing still.
    EXPECT_NE(first.front(), first.back());
    const std::vector<std::string> keptRecord = {headlessgame::Digest(C(), false)};
    const std::vector<std::string> again = Play(31, kSavedWeek - 1);
    ASSERT_EQ(again.size(), size_t(kSavedWeek - 1));
    for (int w = 0; w < kSavedWeek - 1; ++w) EXPECT_EQ(again[w], first[w]) << "week " << w + 1;
    // Loaded over the second run, the gangs stand where they stood when the game was saved.
    ASSERT_EQ(C().Load("week4.sav"), 1);
    for (int index = FindWindowOfType(14, 0); index >= 0; index = FindWindowOfType(14, 0)) DestroyWindowAt(index);
    EXPECT_EQ(headlessgame::Digest(C(), false), keptRecord[0]);
}

// Everything that steers the next draws travels in the save (the persons' actions and gesture
// cooldowns among it): the loaded game draws the same numbers and reaches the same weeks.
TEST_F(HeadlessGame, ALoadedSaveGoesOnToTheWeeksOfTheUnbrokenGame) {
    const std::vector<std::string> first = Play(31, kWeeks, "week4.sav");
    ASSERT_EQ(first.size(), size_t(kWeeks));
    ASSERT_EQ(C().Load("week4.sav"), 1);
    for (int index = FindWindowOfType(14, 0); index >= 0; index = FindWindowOfType(14, 0)) DestroyWindowAt(index);
    EXPECT_EQ(headlessgame::Digest(C()), first[kSavedWeek - 1]);
    for (int week = kSavedWeek + 1; week <= kWeeks; ++week) {
        headlessgame::PlayWeek(C());
        EXPECT_EQ(headlessgame::Digest(C()), first[week - 1]) << "week " << week;
    }
}

}  // namespace
