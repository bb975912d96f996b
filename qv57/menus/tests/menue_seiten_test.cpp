// The menu pages' enabling by game mode, national team and season count.
#include <gtest/gtest.h>

#include <string>

#include "league/spieldaten.h"
#include "menus/zugschirm.h"
#include "platform/kit/buttons.h"
#include "platform/game_calls.h"

namespace {

// Checks which menu buttons and quick-call icons Menue_Buttons_Setzen leaves enabled for a game
// mode, the national team phase, the manager's club and the number of seasons. The expected
// results stand in kTable, and the tests preset its buttons to a known state so that a button left
// alone can be told from one that was set. Further tests cover the choice of a page's remembered
// entry and the layout shared by the pages.
constexpr int kQuick = -1;

struct Row {
    int menu;
    int entry;
    const char* columns;  // k = 0-3: '1' enabled, '0' disabled, '-' unchanged
};
// The game-mode table as the player sees it, "-" where a column leaves the button alone.
const Row kTable[] = {
    {kQuick, 0, "0010"},          {kQuick, 1, "0010"},          {kQuick, 3, "0110"},
    {kQuick, 4, "0110"},          {kQuick, 8, "0110"},          {kQuick, 9, "0010"},
    {Menue_Saison, 2, "001-"},    {Menue_Saison, 4, "0110"},    {Menue_Statistik, 3, "0110"},
    {Menue_Spieler, 6, "0010"},   {Menue_Spieler, 7, "0110"},   {Menue_Termine, 5, "0010"},
    {Menue_Termine, 6, "1110"},   {Menue_Setup, 4, "0110"},     {Menue_Setup, 5, "0110"},
    {Menue_Finanzen, 2, "0010"},  {Menue_Finanzen, 3, "0010"},  {Menue_Finanzen, 4, "0010"},
    {Menue_Finanzen, 6, "0010"},  {Menue_Finanzen, 7, "0010"},  {Menue_Finanzen, 5, "1110"},
    {Menue_Verein, 4, "1110"},    {Menue_Verein, 5, "1110"},    {Menue_Verein, 6, "0110"},
    {Menue_Verein, 7, "0010"},    {Menue_Optionen, 7, "0010"},  {Menue_Spieler, 9, "---0"},
    {Menue_Spieler, 12, "---0"},  {Menue_Spieler, 15, "---0"},
};

// Gives a reference, so the same lookup serves to preset a button and to read it back. The kQuick
// case has to be decided first, since -1 is no valid index into Menue_Seite.
uint8_t& enabled(const Row& r) {
    return r.menu == kQuick ? Quick_Call_Icons[r.entry] : Menue_Seite[r.menu][r.entry].enabled;
}

class MenuPages : public ::testing::Test {
protected:
    void SetUp() override {
        Anzahl_Manager = 1;
        Aktueller_Manager = 0;
        Manager_U16_Setzen(0, MD::Verein, 5);
        Spieljahre = 2;
        Nationalteam_Phase = 0;
    }
    void TearDown() override {
        // The buttons are global and outlive the test. The phase is cleared before the call
        // because mode 3 would otherwise apply column 3, which disables most of the table, instead
        // of column 2, which enables it.
        Nationalteam_Phase = 0;
        Menue_Buttons_Setzen(3);
    }
    // Every button of the table set to the opposite of what is expected, so that "unchanged"
    // and "set" can be told apart.
    static void preset(char value) {
        for (const Row& r : kTable) enabled(r) = value == '1' ? 1 : 0;
    }
};

TEST_F(MenuPages, EachGameModeAppliesItsColumn) {
    struct Case {
        int mode;
        uint8_t phase;
        // Modes 1, 2 and 3 use columns 0, 1 and 2 while the phase is 0. A set phase selects column
        // 3 whatever the mode, as the last two cases show.
        int k;
    } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {3, 1, 3}, {1, 1, 3}};
    for (const auto& c : cases)
        for (char before : {'0', '1'}) {
            Nationalteam_Phase = c.phase;
            preset(before);
            Menue_Buttons_Setzen(c.mode);
            for (const Row& r : kTable) {
                // For "001-" in column 3 the expected value is whatever was preset, and running
                // with both presets proves that the button was not written. The players page's
                // entries from 9 up are expected on in columns 0 to 2 even after a preset of '0'.
                char want = r.columns[c.k];
                // The players page's further buttons are switched on before the column applies.
                if (want == '-') want = r.menu == Menue_Spieler && r.entry >= 9 ? '1' : before;
                EXPECT_EQ(enabled(r), want == '1' ? 1 : 0)
                    << "mode " << c.mode << " phase " << int(c.phase) << " menu " << r.menu << " entry " << r.entry
                    << " preset " << before;
            }
        }
}

TEST_F(MenuPages, AModeOutsideTheTableChangesOnlyTheFixedSteps) {
    for (int mode : {0, 4, -3}) {
        preset('0');
        Menue_Buttons_Setzen(mode);
        for (const Row& r : kTable) {
            if (r.menu == Menue_Spieler && r.entry >= 9) EXPECT_EQ(enabled(r), 1) << "step 2";
            else if (r.menu == Menue_Verein && r.entry == 6) EXPECT_EQ(enabled(r), 1) << "marketing of two seasons";
            else EXPECT_EQ(enabled(r), 0) << "mode " << mode << " menu " << r.menu << " entry " << r.entry;
        }
        EXPECT_EQ(Menue_Seite[Menue_Verein][3].enabled, 1) << "youth of a club";
    }
}

TEST_F(MenuPages, TheNationalTeamLosesTheClubButtonsAndGainsTheTestMatch) {
    // The national team comes first, so the round with club 5 also shows that the buttons it lost
    // are switched on again.
    for (uint16_t club : {uint16_t(357), uint16_t(5)}) {
        Manager_U16_Setzen(0, MD::Verein, club);
        Menue_Buttons_Setzen(3);
        const uint8_t national = club == 357;
        EXPECT_EQ(Hauptmenue_Buttons[Menue_Verein].enabled, !national);
        EXPECT_EQ(Menue_Seite[Menue_Statistik][6].enabled, !national) << "Erfolge";
        EXPECT_EQ(Menue_Seite[Menue_Saison][5].enabled, national) << "WM@Testspiel";
        EXPECT_EQ(Menue_Seite[Menue_Verein][3].enabled, !national) << "Nach-@wuchs";
    }
}

TEST_F(MenuPages, AOneSeasonGameHasNoMarketing) {
    Spieljahre = 1;
    Menue_Buttons_Setzen(3);
    // Column 2 of the table has a '1' for this button, so the season count overrides the mode
    // here, while in mode 2 below it does not.
    EXPECT_EQ(Menue_Seite[Menue_Verein][6].enabled, 0);
    EXPECT_EQ(Quick_Call_Icon2_Allowed, 0) << "the bar's marketing icon calls nothing then";
    Menue_Buttons_Setzen(2);
    EXPECT_EQ(Menue_Seite[Menue_Verein][6].enabled, 1) << "mode 2 switches it on whatever the seasons";
    EXPECT_EQ(Quick_Call_Icon2_Allowed, 1);
}

TEST_F(MenuPages, TheRememberedEntryMovesToTheFirstEnabledButton) {
    Button* page = Menue_Seite[Menue_Finanzen];
    Menue_Buttons_Setzen(1);  // only "Kredit" (5) and "Haupt@Menu" (8) are enabled
    int32_t entry = 3;
    Menue_Eintrag_Pruefen(page, &entry);
    EXPECT_EQ(entry, 5);
    Menue_Eintrag_Pruefen(page, &entry);
    EXPECT_EQ(entry, 5) << "an enabled entry stays";
    // 12 lies beyond the page's nine buttons and is treated like a disabled entry, not used as an
    // index.
    entry = 12;
    Menue_Eintrag_Pruefen(page, &entry);
    EXPECT_EQ(entry, 5);
    Button none[9] = {};
    entry = 2;
    Menue_Eintrag_Pruefen(none, &entry);
    EXPECT_EQ(entry, 2) << "a page without an enabled button keeps it";
}

TEST(MenuBar, PagesShareTheBarPositionsAndEndWithTheMainMenuButton) {
    for (int m = 0; m < 8; ++m) {
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(Menue_Seite[m][i].x, Hauptmenue_Buttons[i].x);
            EXPECT_EQ(Menue_Seite[m][i].y, Hauptmenue_Buttons[i].y);
        }
        EXPECT_STREQ(Menue_Seite[m][8].label, "Haupt@Menu");
        // The pointers are compared, not the contents: a button enabled through one table must
        // show up in the other.
        EXPECT_EQ(Menu_Bars[m], Menue_Seite[m]) << "the function keys see the same pages";
        // Slot 0 belongs to the main menu, so page m is found in slot m + 1.
        EXPECT_EQ(Registered_Menu_Buttons[1 + m], Menue_Seite[m]) << "and the per-manager store";
    }
    EXPECT_EQ(Registered_Menu_Buttons[0], Hauptmenue_Buttons);
    EXPECT_STREQ(Hauptmenue_Buttons[8].label, "Weiter");
    EXPECT_EQ(Hauptmenue_Buttons[8].x, 576);
    EXPECT_EQ(Hauptmenue_Buttons[8].y, 416);
}

}  // namespace
