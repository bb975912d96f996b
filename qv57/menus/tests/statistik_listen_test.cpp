// The statistics lists over small hand-set histories.
#include <gtest/gtest.h>

#include <cstring>

#include "league/spieldaten.h"
#include "menus/statistik_listen.h"
#include "platform/kit/scroll_ball.h"
#include "menus_fixture.h"

namespace {

// Sets cards, winners and club records by hand, lets the list functions compute from them, and
// reads the result back from the global rows, counts and scroll limits they fill. The Listen
// fixture starts a game and empties the card accounts; Ewige adds cleared club records on top of
// it. Since the lists live in globals, each fixture resets what an earlier test may have left, and
// a test that swaps a global pointer puts it back. A card account packs three counts into one
// word, a byte each from the lowest up.
uint32_t karten(uint32_t yellow, uint32_t yellow_red, uint32_t red) { return yellow | yellow_red << 8 | red << 16; }

class Listen : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
        // Cleared after newGame, so that only the cards a test enters count.
        std::fill(std::begin(Fairplay_Konto), std::end(Fairplay_Konto), 0);
    }
    // A league with club i holding cards that grow with i, first is the cleanest.
    int league_with_growing_cards(int league) {
        // Club i gets i + 1 yellow cards, so no two clubs tie and the last club is the worst.
        for (int i = 0; i < Liga_Groesse[league]; ++i)
            Fairplay_Konto[Liga_Erster_Verein[league] + i] = int32_t(karten(uint32_t(i + 1), 0, 0));
        return Liga_Erster_Verein[league];
    }
};

TEST_F(Listen, TableAndAwardWeighTheCardsDifferently) {
    const int first = league_with_growing_cards(0);
    // One yellow-red card: 1 point in the table, 4 for the award.
    Fairplay_Konto[first + 5] = int32_t(karten(0, 1, 0));
    // Two yellow and one red: 6 points in the table, 1,026 for the award.
    Fairplay_Konto[first + 6] = int32_t(karten(2, 0, 1));
    ASSERT_EQ(Fairplay_Liste_Berechnen(0), Liga_Groesse[0]);
    EXPECT_EQ(Fairplay_Reihen[Liga_Groesse[0] - 1], first + Liga_Groesse[0] - 1);
    EXPECT_EQ(Fairplay_Punkte(uint16_t(first + 5)), 1u);
    EXPECT_EQ(Fairplay_Punkte(uint16_t(first + 6)), 6u);
    // With four yellows the first club drops back. Club first + 5 now leads the table with 1
    // point, but costs 4 for the award, where first + 1 with its two yellows is cheaper.
    Fairplay_Konto[first] = int32_t(karten(4, 0, 0));
    Fairplay_Liste_Berechnen(0);
    EXPECT_EQ(Fairplay_Reihen[0], first + 5);        // tops the table
    EXPECT_EQ(Fairplay_Sieger(0, 0), first + 1);     // but the award goes elsewhere
    EXPECT_EQ(Fairplay_Sieger(-1, 0), Kein_Verein);
}

TEST_F(Listen, ATwelveClubLeagueScrollsByAtMostTwo) {
    int league = -1;
    // Found by its size, so the test does not depend on which league number has twelve clubs.
    for (int l = 0; l < Anzahl_Ligen; ++l)
        if (Liga_Groesse[l] == 12) league = l;
    ASSERT_GE(league, 0);
    league_with_growing_cards(league);
    Manager_Daten[0][MD::Liga] = uint8_t(league);
    Aktueller_Manager = 0;
    Fairplay_Liste_Vorbereiten();
    EXPECT_EQ(Fairplay_Regler.y_max, 2);
    int32_t first = -1;
    EXPECT_EQ(Fairplay_Zeilen_Anzahl(&first), 10);
    EXPECT_EQ(first, 0);
    // Ten of the twelve rows are visible, so the first row can be 2 at most; 7 is brought back to
    // 2.
    Fairplay_Erster = 7;
    Fairplay_Zeilen_Anzahl(&first);
    EXPECT_EQ(first, 2);
}

TEST_F(Listen, WinnersCountToTheLastSeasonWithAWinnerAndDateTheirYears) {
    for (auto& row : Liga_Sieger) std::fill(std::begin(row), std::end(row), int16_t(-1));
    Saison_Nummer = 5;
    EXPECT_EQ(Sieger_Art_Setzen(3), 0);
    Liga_Sieger[3][0] = 7;
    Liga_Sieger[3][3] = 9;  // seasons 1 and 2 without a winner
    EXPECT_EQ(Sieger_Art_Setzen(3), 4);
    // The year depends on the kind as well: the same first row is dated 2001 for kind 3 and 2000
    // for kind 8.
    Manager_U16_Setzen(0, MD::Volle_Saisons, 2);
    EXPECT_EQ(Sieger_Jahr(0), 2001);
    Sieger_Art_Setzen(8);
    EXPECT_EQ(Sieger_Jahr(0), 2000);
    for (int s = 0; s < 20; ++s) Liga_Sieger[8][s] = 1;
    Saison_Nummer = 30;
    // The count follows the 20 winners entered since the last Sieger_Art_Setzen, while at most
    // nine rows show at once.
    EXPECT_EQ(Sieger_Zeilen_Anzahl(), 9);
    EXPECT_EQ(Sieger_Anzahl, 20);
}

class Ewige : public Listen {
protected:
    void record(uint16_t club, int points, int gf, int ga, int w, int d, int l) {
        // Six 16-bit values from byte 30 on, low byte first: 300 points would be stored as 44 and
        // 1.
        uint8_t* r = Verein_Rekorde + club * Rekord_Groesse;
        const int v[6] = {points, gf, ga, w, d, l};
        for (int i = 0; i < 6; ++i) r[30 + 2 * i] = uint8_t(v[i]), r[31 + 2 * i] = uint8_t(v[i] >> 8);
    }
    void SetUp() override {
        Listen::SetUp();
        ASSERT_NE(Verein_Rekorde, nullptr);
        std::memset(Verein_Rekorde, 0, Rekorde_Groesse);
        // The list last shown the first kind's table, whatever an earlier test computed.
        Ewige_Liste_Vorbereiten(1, false);
    }
};

TEST_F(Ewige, OrdersByPointsGoalDifferenceAndGoalsAndKeepsExactTiesInClubOrder) {
    record(10, 50, 40, 30, 15, 5, 14);
    record(4, 50, 40, 30, 15, 5, 14);   // the same: club order
    record(20, 50, 45, 35, 15, 5, 14);  // same difference, more goals
    record(30, 50, 40, 20, 15, 5, 14);  // better difference
    // A difference of -40 still comes first, because points decide before goals.
    record(140, 60, 10, 50, 20, 0, 14);
    record(95, 99, 99, 0, 30, 0, 0);    // another kind's club
    record(50, 0, 0, 0, 0, 0, 0);       // no games
    EXPECT_EQ(Ewige_Tabelle_Rechnen(0, false), 1);
    ASSERT_EQ(Ewige_Anzahl, 5);
    const uint16_t order[5] = {140, 30, 20, 4, 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Ewige_Reihen[i], order[i]) << i;
    EXPECT_EQ(Ewige_Tabelle_Rechnen(-1, false), 0);
    EXPECT_EQ(Ewige_Tabelle_Rechnen(1, false), 1);
    EXPECT_EQ(Ewige_Anzahl, 1);
    EXPECT_EQ(Ewige_Reihen[0], 95);
}

TEST_F(Ewige, RelativeModeScalesToASeasonWithOneDecimal) {
    record(3, 3, 2, 1, 1, 0, 0);
    Ewige_Liste_Vorbereiten(0, true);
    int32_t p, gf, ga;
    Ewige_Werte(3, &p, &gf, &ga);
    // One match won 2:1 is stretched to a season of n matchdays and kept in tenths: with n = 34, 3
    // points become 1020, meaning 102.0.
    const int32_t n = Liga_Spieltage[0];
    EXPECT_EQ(p, 3 * n * 10);
    EXPECT_EQ(gf, 2 * n * 10);
    EXPECT_EQ(ga, n * 10);
}

TEST_F(Ewige, WithoutRecordsTheTableStaysEmpty) {
    uint8_t* kept = Verein_Rekorde;
    Verein_Rekorde = nullptr;
    Ewige_Anzahl = 0;
    Ewige_Liste_Vorbereiten(0, false);
    EXPECT_EQ(Ewige_Anzahl, 0);
    // Later tests read the same pointer. The check above is an EXPECT, so this line runs even when
    // it fails.
    Verein_Rekorde = kept;
}

TEST(ListePruefen, ReportsAMoveOnceAndStoresTheFirstRow) {
    Scroll_View view{};
    view.y_value = 3;
    uint8_t first = 0;
    EXPECT_EQ(Liste_Pruefen(&view, &first), 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(Liste_Pruefen(&view, &first), 0);
    EXPECT_EQ(Liste_Pruefen(nullptr, &first), 0);
}

}  // namespace
