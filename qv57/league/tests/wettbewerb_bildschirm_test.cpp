// The competitions screen: its tabs, the stage bar, the pages and rounds of a knock-out stage,
// pairs not known yet and the group tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "league/pokale.h"
#include "league/tests/game_fixture.h"
#include "league/wettbewerb.h"
#include "league/wettbewerb_bildschirm.h"

namespace {

// Drives the competitions screen through its global view state, without drawing anything. Each
// test starts a new game and clears the shown record and kind. It then switches tabs, pages,
// rounds or groups and reads back the WB_ globals and the line counts the screen would use. The
// selected kind and group determine the record shown, while round and page determine which of its
// pairs are listed.
class CompetitionsScreen : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        WB_Aktuell = -1;
        WB_Art = 0;
    }
    /// A group stage of more than two teams with its lists, -1 when none.
    static int32_t group_record() {
        // Record 0 is the cup, a knock-out, so the search can start at 1.
        for (int32_t r = 1; r < Anzahl_Wettbewerbe; ++r)
            if (!(Wettbewerbe[r][WB::Flags] & KO) && Wettbewerbe[r][WB::Anzahl] > 2 && Wettbewerb_Liste[r].Teilnehmer &&
                Wettbewerb_Liste[r].Spielplan && Wettbewerbe[r][WB::Parallelgruppe])
                return r;
        return -1;
    }
};

TEST_F(CompetitionsScreen, OneTabPerActiveKind) {
    uint8_t active[11];
    for (int with_friendlies = 0; with_friendlies < 2; ++with_friendlies) {
        // Record 30 holds the friendlies; with 0 teams it is inactive and its tab must disappear,
        // with 2 it must appear exactly once.
        Wettbewerbe[30][WB::Anzahl] = uint8_t(2 * with_friendlies);
        uint8_t kinds[11];
        char names[11][32];
        const int32_t count = Wettbewerb_Bildschirm_Init(0, kinds, names);
        EXPECT_EQ(count, Aktive_Wettbewerbe_Liste(active));
        // The kind changes with a four-year cycle: season 0 gives 7, season 1 gives 6, season 3
        // gives 4, then it starts again.
        EXPECT_EQ(Aktive_Wettbewerbe[5], 7 - Saison_Nummer % 4) << "the season's national-team kind";
        EXPECT_EQ(std::count(kinds, kinds + count, uint8_t(FREUNDSCHAFT_LISTE)), with_friendlies);
        for (int i = 0; i < count; ++i) {
            const int k = kinds[i];
            const std::string expected = k == UI_CUP ? "UI-Cup" : Text(k >= WM && k <= LIGAPOKAL ? 579 + k : 601 + k);
            EXPECT_EQ(names[i], expected) << "kind " << k;
        }
        EXPECT_EQ(WB_Art, kinds[0]);
        EXPECT_EQ(WB_Aktuell, Get_Wettbewerb(kinds[0], 0));
    }
}

TEST_F(CompetitionsScreen, ACupRoundOfSixtyFourHasFourPagesAndRoundsWrap) {
    // Starting on another kind makes the following call a real change of tab.
    WB_Art = UI_CUP;
    Wettbewerb_Reiter_Wechseln(POKAL, -1, 0);
    ASSERT_EQ(Wettbewerb_Art_Von(WB_Aktuell), POKAL);
    ASSERT_EQ(Wettbewerbe[WB_Aktuell][WB::Anzahl], 64);
    EXPECT_EQ(WB_Runde, 0);
    EXPECT_EQ(WB_Teams, 64);
    // A page shows 8 pairs, which are 16 teams: 64 / 16 = 4 pages. WB_Seite counts teams, not
    // pages, so page 3 starts at 48.
    EXPECT_EQ(WB_Seiten, 4);
    EXPECT_EQ(WB_Runden_Blaettern, 1);
    for (int page = 0; page < 4; ++page) {
        Wettbewerb_Reiter_Wechseln(POKAL, -1, page);
        EXPECT_EQ(WB_Seite, 16 * page);
        EXPECT_EQ(Wettbewerb_Zeilen_Anzahl(), 8) << "page " << page;
    }
    // Back from the first round is the last; its pairs are not known yet: one line.
    Wettbewerb_Runde_Blaettern(1);
    EXPECT_EQ(WB_Runde, Wettbewerbe[WB_Aktuell][WB::Runden] - 1);
    EXPECT_EQ(WB_Seite, 0);
    // The teams halve with each round, so round 5 is left with 64 >> 5 = 2. Changing the round
    // also went back to the first page, although page 3 was open.
    EXPECT_EQ(WB_Teams, 64 >> WB_Runde);
    EXPECT_EQ(Wettbewerb_Paarungen_Bekannt(), 0);
    EXPECT_EQ(Wettbewerb_Zeilen_Anzahl(), 1);
    Wettbewerb_Runde_Blaettern(2);
    EXPECT_EQ(WB_Runde, 0);
    EXPECT_EQ(Wettbewerb_Paarungen_Bekannt(), 1);
    char title[120], date[120];
    Wettbewerb_Titel(title, date);
    EXPECT_EQ(std::string(title).rfind(Text(579), 0), 0u) << title;
}

TEST_F(CompetitionsScreen, GroupsShowTheirTablesAndFillTheStageBar) {
    const int32_t r = group_record();
    ASSERT_GT(r, 0) << "a competition of groups";
    WB_Art = Wettbewerb_Art_Von(r);
    WB_Aktuell = Get_Wettbewerb(WB_Art, 0);
    // Steps through the selectable positions until the record found above is shown. The bound ends
    // the loop if it never comes up, and the next assertion then reports it.
    int32_t position = 0;
    while (WB_Aktuell != r && position < Anzahl_Wettbewerbe) Wettbewerb_Auswahl(++position);
    ASSERT_EQ(WB_Aktuell, r);
    Wettbewerb_Anzeige_Init();
    const int32_t n = Wettbewerbe[r][WB::Anzahl];
    EXPECT_EQ(Wettbewerb_Tabellen_Zeilen(), n);
    // The table has a line per team, a matchday one per pair: four teams give 4 and 2.
    EXPECT_EQ(Wettbewerb_Zeilen_Anzahl(), n / 2);
    // The bar: the shown group marked 2, its stage's other groups 1 in the same row.
    if (Wettbewerb_Runden_Leiste()) {
        const auto shown = std::find(std::begin(WB_Leiste), std::end(WB_Leiste), 2);
        ASSERT_NE(shown, std::end(WB_Leiste));
        EXPECT_EQ(std::count(std::begin(WB_Leiste), std::end(WB_Leiste), 2), 1);
        // A click on another cell of the bar shows that group.
        const int other = int(std::find(std::begin(WB_Leiste), std::end(WB_Leiste), 1) - std::begin(WB_Leiste));
        // The search returns the end of the bar when the stage has no other group, and that must
        // not be used as an index.
        ASSERT_LT(other, 24);
        Wettbewerb_Reiter_Wechseln(WB_Art, other, 0);
        EXPECT_EQ(WB_Leiste[other], 2);
        // The group number is the count of cells marked 1 to the left of the clicked one. If the
        // bar starts 2 1 1, a click on cell 1 makes it 1 2 1, and the group is 1.
        int32_t before = 0;
        for (int i = 0; i < other; ++i) before += WB_Leiste[i] == 1;
        EXPECT_EQ(WB_Gruppe, before);
        EXPECT_EQ(WB_Aktuell, Get_Wettbewerb(WB_Art, before));
    }
}

}  // namespace
