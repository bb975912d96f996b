// League standings: views, deductions, form codes, places and previous places, the sort order,
// the simulated matchday and forecast, match dates, reachable places with their news, and the
// row-id list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_fixture.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/system/memory.h"

namespace {

// The 0xCC fill marks every match as unplayed; Liga_Spieltag holds how many matchdays of a league
// are played, so a test that adds results sets both.
class Standings : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame();
        std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
        std::memset(Liga_Spieltag, 0, sizeof Liga_Spieltag);
    }
    // Packs a score into one byte, home goals in the high half: 2:1 becomes 0x21. Matchday and
    // match count from 0 with ten bytes a matchday, so matchday 1, match 0 is byte 10. A score of
    // 12:12 or 12:13 would collide with the marks 0xCC and 0xCD.
    static void result(int league, int matchday, int match, int home, int away) {
        Liga_Ergebnisse[league][matchday * 10 + match] = uint8_t(home << 4 | away);
    }
    /// Every match of matchdays 0 .. days - 1 of league 0: club 5 with the given score, the
    /// others drawn.
    static void season_of_club5(int days, int own, int other) {
        for (int d = 0; d < days; ++d) {
            uint16_t pairs[18];
            // Paarungen_Holen counts matchdays from 1, the result bytes from 0, hence d + 1. With
            // the base 0 club 5 appears as plain 5.
            Paarungen_Holen(pairs, d + 1, 17, Liga_Plan(0), 0);
            for (int m = 0; m < 9; ++m) {
                if (pairs[2 * m] == 5) result(0, d, m, own, other);
                else if (pairs[2 * m + 1] == 5) result(0, d, m, other, own);
                else result(0, d, m, 1, 1);
            }
        }
        Liga_Spieltag[0] = uint8_t(days);
    }
};

// View 7 takes all matches, 5 the home ones, 6 the away ones. The form has three bits a match, the
// newest lowest: home win 3, home draw 2, away draw 6, away loss 5. Row 0 wins at home, then draws
// away: 3 << 3 | 6 = 30, and 3 + 1 = 4 points.
TEST_F(Standings, ViewsBookHomeAwayOrAllMatches) {
    // League 5: matchday 1 pairs a-b first, matchday 2 pairs f-a first.
    result(5, 0, 0, 2, 1);
    result(5, 1, 0, 0, 0);
    Liga_Spieltag[5] = 2;
    struct Case {
        int view, row, points, matches, wins, losses;
        uint32_t form;
    } cases[] = {
        {7, 0, 4, 2, 1, 0, 3u << 3 | 6},  // a home win, then an away draw
        {5, 0, 3, 1, 1, 0, 3},
        {6, 0, 1, 1, 0, 0, 6},
        {6, 1, 0, 1, 0, 1, 5},
        {5, 5, 1, 1, 0, 0, 2},
        {3, 1, 0, 1, 0, 1, 5},
    };
    for (const Case& c : cases) {
        Tabelle_Berechnen(5, 0, 2, c.view, 1);
        EXPECT_EQ(Tab_Punkte[c.row], c.points) << "view " << c.view << " row " << c.row;
        // Tab_Rang packs three values: the matches in the low six bits, the previous place in the
        // next five and the place from bit 11 up.
        EXPECT_EQ(Tab_Rang[c.row] & 63, c.matches) << "view " << c.view << " row " << c.row;
        EXPECT_EQ(Tab_Siege[c.row], c.wins);
        EXPECT_EQ(Tab_Niederlagen[c.row], c.losses);
        EXPECT_EQ(Tab_Form[c.row], c.form);
    }
    EXPECT_EQ(Tab_Tore[1], 1);
    EXPECT_EQ(Tab_Gegentore[1], 2);
}

// The Auflage byte set here costs club 5 three points. Two wins give 6 - 3 = 3; clamping at 0
// before the results are added would give 6. View 3 counts the same matches without the deduction.
TEST_F(Standings, APointsDeductionIsClampedOnlyAfterEveryResult) {
    Manager_U16_Setzen(0, MD::Verein, 5);
    Manager_Daten[0][MD::Auflage] = 0x60 | 3;
    // Club 5 (row f) plays away at e on matchday 1 and at home against c on matchday 2.
    struct Case {
        int wins, view, points;
    } cases[] = {{0, 7, 0}, {1, 7, 0}, {2, 7, 3}, {2, 3, 6}};
    for (const Case& c : cases) {
        std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
        if (c.wins >= 1) result(0, 0, 2, 0, 2);
        if (c.wins >= 2) result(0, 1, 5, 1, 0);
        Liga_Spieltag[0] = 2;
        Tabelle_Berechnen(0, 0, 34, c.view, 1);
        EXPECT_EQ(Tab_Punkte[5], c.points) << c.wins << " wins, view " << c.view;
    }
}

TEST_F(Standings, AVoidedMatchMarksTheFormButCountsNoMatch) {
    // 0xCD marks a voided match: both clubs get form code 4 but no match is counted, whereas 0xCC
    // leaves no trace at all.
    Liga_Ergebnisse[5][0] = 0xCD;
    Liga_Spieltag[5] = 1;
    Tabelle_Berechnen(5, 0, 22, 7, 1);
    EXPECT_EQ(Tab_Form[0], 4u);
    EXPECT_EQ(Tab_Form[1], 4u);
    EXPECT_EQ(Tab_Rang[0] & 63, 0);
    EXPECT_EQ(Tab_Form[2], 0u) << "an unplayed match adds nothing";
    EXPECT_EQ(Tab_Rang[2] & 63, 0);
}

TEST_F(Standings, PlacesAndPreviousPlaces) {
    for (int m = 0; m < 6; ++m) result(5, 0, m, 1, 1);
    Liga_Spieltag[5] = 1;
    Tabelle_Berechnen(5, 0, 1, 7, 1);
    for (int r = 0; r < 12; ++r) EXPECT_EQ(Tab_Rang[r] >> 11, r) << "equal clubs keep club order";
    EXPECT_EQ(Tab_Vorplatz_Gueltig, 0);
    result(5, 1, 0, 1, 0);  // f beats a
    Liga_Spieltag[5] = 2;
    // Only f-a is played on matchday 2. Club f goes to 4 points and from place 5 to 0; a stays on
    // 1 point with a difference of -1 and drops behind the ten clubs at 0.
    Tabelle_Berechnen(5, 0, 2, 7, 1);
    EXPECT_EQ(Tab_Rang[5] >> 11, 0);
    EXPECT_EQ(Tab_Rang[5] >> 6 & 31, 5) << "its place one matchday earlier";
    EXPECT_EQ(Tab_Rang[0] >> 11, 11);
    EXPECT_EQ(Tab_Rang[0] >> 6 & 31, 0);
    EXPECT_EQ(Tab_Vorplatz_Gueltig, 1);
}

// Rows 1 and 2 tie on 1 point and a difference of +4, so in mode 0 the 6 goals beat the 5. Mode 1
// puts the difference first: row 1 with +4 passes row 0 with +1 despite fewer points.
TEST_F(Standings, TheSortKeyRanksPointsThenDifferenceThenGoals) {
    Tabelle_Leeren();
    // Row 0: 3 points, 1:0. Row 1: 1 point, 5:1. Row 2: 1 point, 6:2.
    Tab_Punkte[0] = 3, Tab_Tore[0] = 1, Tab_Gegentore[0] = 0;
    Tab_Punkte[1] = 1, Tab_Tore[1] = 5, Tab_Gegentore[1] = 1;
    Tab_Punkte[2] = 1, Tab_Tore[2] = 6, Tab_Gegentore[2] = 2;
    struct Case {
        int mode, higher, lower;
    } cases[] = {{0, 0, 1}, {0, 2, 1}, {1, 1, 0}, {1, 2, 1}, {3, 0, 1}, {5, 2, 1}, {7, 0, 0}};
    // A case that names one row twice stands for equal keys of rows 0 and 1, which mode 7 gives
    // although their points and goals differ.
    for (const Case& c : cases)
        if (c.higher == c.lower) {
            EXPECT_EQ(Tabelle_Sortierschluessel(0, c.mode), Tabelle_Sortierschluessel(1, c.mode));
        } else {
            EXPECT_GT(Tabelle_Sortierschluessel(c.higher, c.mode), Tabelle_Sortierschluessel(c.lower, c.mode)) << c.mode;
        }
    Tab_Punkte[0] = -2;
    EXPECT_EQ(Tabelle_Sortierschluessel(0, 0) >> 17, 128u) << "negative points count as 0";
}

TEST_F(Standings, ANullGroupIsProgramError401) {
    testing::internal::CaptureStdout();
    Tabelle_Sortieren(static_cast<const uint8_t*>(nullptr), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("401"), std::string::npos);
}

// Twelve clubs meet once in 11 matchdays, so matchday 12 is matchday 1 with home and away
// exchanged; the return value 1 tells the second half. The base 90 is added to each club index.
TEST_F(Standings, TheSecondHalfRepeatsTheFirstTurnedRound) {
    uint16_t first[12], twelfth[12];
    EXPECT_EQ(Paarungen_Holen(first, 1, 11, Spielplan_12, 90), 0);
    EXPECT_EQ(Paarungen_Holen(twelfth, 12, 11, Spielplan_12, 90), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(twelfth[2 * i], first[2 * i + 1]);
        EXPECT_EQ(twelfth[2 * i + 1], first[2 * i]);
    }
    EXPECT_EQ(first[0], 90);
    EXPECT_EQ(first[1], 91);
}

TEST_F(Standings, TheForecastIsTheSameAllDayAndNewTheNext) {
    Tabelle_Liga = 5;
    Tabelle_Ansicht = 7;
    Tabelle_Sortierung = 0;
    auto forecast = [] {
        Tabelle_Prognose_Berechnen();
        std::string rows;
        for (int r = 0; r < 12; ++r)
            rows += std::to_string(Tab_Punkte[r]) + ":" + std::to_string(Tab_Tore[r]) + ":" +
                    std::to_string(Tab_Rang[r] >> 11) + " ";
        return rows;
    };
    Prognose_Startwert = 12345;
    const std::string today = forecast();
    // The same start value must give the same random numbers, so the second run may not carry on
    // where the first stopped.
    EXPECT_EQ(today, forecast());
    int matches = 0;
    for (int r = 0; r < 12; ++r) matches += Tab_Rang[r] & 63;
    EXPECT_EQ(matches, 12 * 22) << "every matchday simulated";
    Prognose_Startwert = 23456;
    EXPECT_NE(today, forecast());
}

TEST_F(Standings, SimulatedResultsFillOnlyUnplayedBytes) {
    uint16_t pairs[4] = {0, 1, 2, 3};
    uint8_t results[2] = {0xCC, 0xCD};
    Tabelle_Leeren();
    Prognose_Startwert = 777;
    // The unplayed match 0-1 gets its score written into its byte and books no row; the voided 2-3
    // keeps 0xCD and is booked in the rows.
    Ergebnis_Simulieren(0, 0, 1, 3, pairs, results, 4, 1);
    EXPECT_NE(results[0], 0xCC);
    EXPECT_LT(results[0] >> 4, 10);
    EXPECT_EQ(results[1], 0xCD) << "a voided match keeps its mark";
    EXPECT_EQ(Tab_Rang[2] & 63, 1) << "its simulated result goes to the rows instead";
    EXPECT_EQ(Tab_Rang[0] & 63, 0);
}

TEST_F(Standings, MatchDatesOfLeaguesAndCompetitions) {
    uint16_t last = 0;
    for (int n = 0; n < 34; ++n) {
        // Dates count from 0 and 0xFFFF means none, so the bound of 365 also catches a missing
        // date.
        const uint16_t day = Termin_Finden(nullptr, 0, n);
        ASSERT_LE(day, 365);
        if (n) {
            EXPECT_GT(day, last);
        }
        last = day;
    }
    EXPECT_EQ(Termin_Finden(nullptr, 0, 34), 0xFFFF) << "no 35th league date";
    EXPECT_EQ(Termin_Finden(nullptr, 5, 21) <= 365, true);
    for (int n = 0; n < 6; ++n) EXPECT_LE(Termin_Finden(Wettbewerbe[0], 0, n), 365) << "cup round " << n;
    EXPECT_EQ(Termin_Finden(Wettbewerbe[0], 0, 6), 0xFFFF);
    EXPECT_GT(Termin_Finden(Wettbewerbe[19], 0, 0), Termin_Finden(Wettbewerbe[18], 0, 0)) << "the final follows";
    char text[80];
    Termin_Text(text, nullptr, 0, 0, 1, 0, 0);
    EXPECT_NE(std::strstr(text, "  ("), nullptr);
    // Dates are looked up in Kalender, so an emptied one has none for leagues or competitions.
    // This comes last because the checks above need it filled.
    std::memset(Kalender, 0, sizeof Kalender);
    EXPECT_EQ(Termin_Finden(nullptr, 0, 0), 0xFFFF);
    EXPECT_EQ(Termin_Finden(Wettbewerbe[15], 0, 0), 0xFFFF);
}

TEST_F(Standings, ReachablePlacesNeedASeasonUnderWay) {
    uint8_t places[24];
    struct Case {
        int played;
        int32_t answer;
    } cases[] = {{0, 0}, {1, 0}, {34, 0}};
    for (const Case& c : cases) {
        Liga_Spieltag[0] = uint8_t(c.played);
        EXPECT_EQ(Platz_Moeglichkeiten(5, 1, places), c.answer) << c.played;
    }
    EXPECT_EQ(Platz_Moeglichkeiten(140, 1, places), 9);
    EXPECT_EQ(places[23], 1);
}

TEST_F(Standings, LostGoalsAreToldOnce) {
    Manager_U16_Setzen(0, MD::Verein, 5);
    Manager_Daten[0][559] = 0;
    // Thirty defeats leave club 5 on 0 points with 12 still to win. The others have at least 29
    // draws and a win over it, or 28 and two, so 32 points or more. 0xFF marks a certain place, 0
    // one out of reach.
    season_of_club5(30, 0, 3);
    uint8_t places[24];
    EXPECT_EQ(Platz_Moeglichkeiten(5, 1, places), 18) << "only the last place is left";
    EXPECT_EQ(places[16], 0);
    EXPECT_EQ(places[17], 0xFF);
    EXPECT_EQ(news_with("Schade drum!"), 3) << "title, Europe and staying up";
    Platz_Moeglichkeiten(5, 1, places);
    EXPECT_EQ(news_with("Schade drum!"), 3);
    EXPECT_EQ(news_with("Toll!"), 0);
}

TEST_F(Standings, SafeGoalsAreToldOnce) {
    Manager_U16_Setzen(0, MD::Verein, 5);
    Manager_Daten[0][559] = 0;
    // Thirty wins make 90 points; the others have at most 29 and can add 12, so first place is
    // certain.
    season_of_club5(30, 3, 0);
    uint8_t places[24];
    EXPECT_EQ(Platz_Moeglichkeiten(5, 1, places), 1);
    EXPECT_EQ(places[0], 0xFF);
    EXPECT_EQ(news_with("Toll!"), 3);
    Platz_Moeglichkeiten(5, 1, places);
    EXPECT_EQ(news_with("Toll!"), 3);
    // On the season's average it stays ahead of all: 1 when every other club is behind.
    EXPECT_EQ(Platz_Moeglichkeiten(5, 0, places), 1);
}

TEST_F(Standings, TheRowIdListKeeps32AndSurvivesANestedWindow) {
    Clear_Table_Row_Ids();
    // A push returns its id even when the list is full and the id is dropped.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Push_Table_Row_Id(100 + i), 100 + i);
    EXPECT_EQ(Get_Table_Row_Id(31), 131);
    EXPECT_EQ(Get_Table_Row_Id(32), -1);
    // Saving has to come before clearing, because the nested window fills the same list with its
    // own ids.
    void* saved = Save_Table_Row_Ids();
    ASSERT_NE(saved, nullptr);
    Clear_Table_Row_Ids();
    Push_Table_Row_Id(7);
    EXPECT_EQ(Get_Table_Row_Id(1), -1);
    Restore_Table_Row_Ids(saved);
    EXPECT_EQ(Get_Table_Row_Id(0), 100);
    EXPECT_EQ(Get_Table_Row_Id(31), 131);
    Restore_Table_Row_Ids(nullptr);
    EXPECT_EQ(Get_Table_Row_Id(0), 100);
}

}  // namespace
