// The statistics menu's options, cache marks and the fair-play scroll callback.
#include <gtest/gtest.h>

#include <tuple>

#include "league/spieldaten.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "menus_fixture.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"

namespace {

// Checks the small pieces of state behind the statistics menu: option buttons that combine into a
// list mode, marks that tell which screen owns the cache, and the callback that scrolls the
// fair-play list. They are globals shared by the whole program, so a test sets what it needs first
// and cleans up at its end. The mode is 2 x (choice + 1), plus 1 for the own list: choice 2 with
// own gives 7.
TEST(StatistikOptionen, TheGoalScorerChoicesGiveTheListMode) {
    for (const auto& [choice, own, mode] : {std::tuple{0, false, 2}, std::tuple{1, false, 4}, std::tuple{2, false, 6},
                                            std::tuple{0, true, 3}, std::tuple{2, true, 7}}) {
        // Buttons 0 to 2 are one group with a single choice, 3 and 4 a second one, where exactly
        // one is selected.
        for (int i = 0; i < 3; ++i) Torschuetzen_Optionen[i].selected = uint8_t(i == choice);
        Torschuetzen_Optionen[3].selected = uint8_t(!own);
        Torschuetzen_Optionen[4].selected = uint8_t(own);
        EXPECT_EQ(Torschuetzen_Modus(), mode) << choice << own;
    }
    // Leaves the first choice and button 3 selected for the tests that follow.
    for (int i = 0; i < 5; ++i) Torschuetzen_Optionen[i].selected = uint8_t(i == 0 || i == 3);
}

TEST(StatistikMarken, AScreenThatWritesTheCacheHoldsTheOnlyMark) {
    Statistik_Marke_Setzen(Marke_Ewige);
    Statistik_Marke_Setzen(Marke_Highscore);
    for (int i = 0; i < Marken_Anzahl; ++i) EXPECT_EQ(Statistik_Cache_Marken[i], i == Marke_Highscore) << i;
    Statistik_Marke_Setzen(-1);
    for (uint8_t mark : Statistik_Cache_Marken) EXPECT_EQ(mark, 0);
}

class FairplayRollen : public menustest::GameTest {};

TEST_F(FairplayRollen, IgnoresTheEndOfADragAndThePositionAlreadyShown) {
    newGame(5);
    Aktueller_Manager = 0;
    Fairplay_Liste_Vorbereiten();
    Fairplay_Letzte_Position = -1;
    Scroll_View_Shown_Value = -1;
    Fairplay_Rollen();
    EXPECT_EQ(Fairplay_Letzte_Position, -1);
    Scroll_View_Shown_Value = 3;
    Fairplay_Rollen();
    EXPECT_EQ(Fairplay_Letzte_Position, 3);
    EXPECT_EQ(Fairplay_Erster, 3);
    // The remembered position is still 3, so only a rebuild would turn this 0 back into 3.
    Fairplay_Erster = 0;
    Fairplay_Rollen();
    EXPECT_EQ(Fairplay_Erster, 0) << "the position shown is not built again";
    Statistik_Marke_Setzen(-1);
    Statistik_Aufraeumen();
}

// While the fair-play screen is open its callback is the default one of the scroll views;
// clearing the pages puts back the default it found, however often the screen was built.
TEST_F(FairplayRollen, IsTheDefaultScrollCallbackUntilThePagesAreCleared) {
    newGame(5);
    Aktueller_Manager = 0;
    Fairplay_Liste_Vorbereiten();
    Statistik_Marke_Setzen(-1);
    Statistik_Aufraeumen();
    ASSERT_EQ(Scroll_View_Default_Callback, &Scroll_View_Value_Tag);
    Get_Tabelle_Fairplay(nullptr, nullptr, 0);
    EXPECT_EQ(Scroll_View_Default_Callback, &Fairplay_Rollen);
    // The second build finds Fairplay_Rollen already installed as the default. Saving that one
    // would lose Scroll_View_Value_Tag, and the cleanup below could not put it back.
    Statistik_Marke_Setzen(-1);  // built anew: the default found first is the one kept
    Get_Tabelle_Fairplay(nullptr, nullptr, 0);
    EXPECT_EQ(Scroll_View_Default_Callback, &Fairplay_Rollen);
    Statistik_Aufraeumen();
    EXPECT_EQ(Scroll_View_Default_Callback, &Scroll_View_Value_Tag);
    Statistik_Aufraeumen();
    EXPECT_EQ(Scroll_View_Default_Callback, &Scroll_View_Value_Tag) << "nothing saved: nothing put back";
    Statistik_Marke_Setzen(-1);
}

}  // namespace
