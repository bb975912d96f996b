// Postponed matches: how many a winter day calls off, the new dates, the day's list and the
// results written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game_fixture.h"
#include "league/spieldaten.h"
#include "league/verlegte_spiele.h"
#include "league/wettbewerb.h"
#include "platform/system/common.h"

namespace {

// Tests how matches are called off, given a new date, listed on that date and closed. The records
// in Verschobene_Spiele, the results in Liga_Ergebnisse and bit 0x4000 of the calendar describe
// the same postponement and must agree. The fixture saves the calendar once after the new game,
// and reset() restores it together with empty records and open results, so that one draw cannot
// influence the next.
class Postponed : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame();
        std::memcpy(m_calendar, Kalender, sizeof m_calendar);
        reset();
    }
    void reset() {
        std::memset(Verschobene_Spiele, 0, sizeof Verschobene_Spiele);
        std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
        std::memcpy(Kalender, m_calendar, sizeof Kalender);
    }
    // A record is free when both bytes of its day are zero.
    static int in_use() {
        int n = 0;
        for (const auto& r : Verschobene_Spiele) n += (r[0] | r[1]) != 0;
        return n;
    }
    // The layout of a record: the day in two bytes, low byte first, then matchday, league and
    // pairing. The calendar is not marked here, so a test that needs the mark sets it itself.
    static void put(int i, uint16_t day, int matchday, int league, int pairing) {
        Verschobene_Spiele[i][0] = uint8_t(day);
        Verschobene_Spiele[i][1] = uint8_t(day >> 8);
        Verschobene_Spiele[i][2] = uint8_t(matchday);
        Verschobene_Spiele[i][3] = uint8_t(league);
        Verschobene_Spiele[i][4] = uint8_t(pairing);
    }
    uint16_t m_calendar[366];
};

TEST_F(Postponed, AWinterDayCallsOffAtMostItsShare) {
    struct Case {
        int day, league, limit, bound;
        // The first and last winter days, 110 and 230, are tried along with their neighbours 109
        // and 231, where nothing is called off. A limit of 2 cuts the share down to 2.
        uint8_t no_winter;
    } cases[] = {
        {170, 0, 99, 9, 0}, {110, 1, 99, 3, 0}, {230, 4, 99, 3, 0}, {109, 0, 99, 0, 0}, {231, 2, 99, 0, 0},
        {170, 3, 2, 2, 0},  {170, 0, 99, 0, 1}, {170, 5, 99, 0, 0}, {170, 8, 99, 0, 0},
    };
    for (const Case& c : cases) {
        int most = 0;
        // The highest number over 120 seeds must equal the bound, so the test fails both when a
        // day exceeds its share and when no draw reaches it.
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            reset();
            Runtime_Srand(seed);
            Einstellungen[88] = uint8_t(c.limit);
            Einstellungen[139] = c.no_winter;
            Liga_Spieltag[c.league] = 15;
            Spielausfall_Pruefen(c.day, c.league);
            most = std::max(most, in_use());
            for (const auto& r : Verschobene_Spiele) {
                if (!(r[0] | r[1])) continue;
                // A league has ten result places for each matchday, so matchday 15 starts at 150.
                // 0xCD marks the match as postponed.
                EXPECT_EQ(Liga_Ergebnisse[c.league][15 * 10 + r[4]], 0xCD);
                const int day = r[0] | r[1] << 8;
                // The new date lies at least five days on, outside the winter break and before day
                // 287; a match of day 170 can move to day 175 at the earliest.
                EXPECT_TRUE(day >= c.day + 5 && (day < Winterpause_Beginn || day > Winterpause_Ende) && day < 287);
                EXPECT_TRUE(Kalender[day] & 0x4000);
            }
        }
        EXPECT_EQ(most, c.bound) << "day " << c.day << " league " << c.league;
    }
    Einstellungen[139] = 0;
}

TEST_F(Postponed, ADayTakesEightMatchesAndNoClubTwice) {
    // Matchday 0 of league 0 pairs 0-1, 2-3, ... 16-17; matchday 1 pairs 17-14, 13-10, ...
    const uint16_t day = 240;
    for (int i = 0; i < 7; ++i) put(i, day, 0, 0, i);
    EXPECT_TRUE(Ersatztermin_Suchen(day, 0, 7, 7, 0xCE, 0)) << "an eighth match";
    // The search stores the match in the first free record, number 7 after the seven put in above.
    EXPECT_EQ(Verschobene_Spiele[7][0] | Verschobene_Spiele[7][1] << 8, day);
    EXPECT_EQ(Liga_Ergebnisse[0][7], 0xCE);
    EXPECT_FALSE(Ersatztermin_Suchen(day, 0, 8, 8, 0xCE, 0)) << "no ninth";
    // A refused date must leave the result untouched.
    EXPECT_EQ(Liga_Ergebnisse[0][8], 0xCC);
    reset();
    put(0, day, 0, 0, 0);  // clubs 0 and 1
    uint16_t pairs[18];
    // Paarungen_Holen counts matchdays from 1 while the records count from 0, so 2 fetches
    // matchday 1.
    Paarungen_Holen(pairs, 2, 17, Liga_Plan(0), 0);
    int with_club_1 = -1;
    for (int p = 0; p < 9; ++p)
        if (pairs[2 * p] == 1 || pairs[2 * p + 1] == 1) with_club_1 = p;
    ASSERT_GE(with_club_1, 0);
    EXPECT_FALSE(Ersatztermin_Suchen(day, 0, with_club_1, 1, 0xCE, 1)) << "club 1 plays on that day already";
    // The next day takes the same match, which shows that club 1 was the reason for the refusal.
    EXPECT_TRUE(Ersatztermin_Suchen(day + 1, 0, with_club_1, 1, 0xCE, 1));
}

TEST_F(Postponed, TheDaysMatchesAreListedAndTheirResultsGoBack) {
    Saison_Tag = 250;
    put(3, 250, 4, 1, 2);
    put(9, 250, 4, 1, 5);
    put(10, 251, 4, 1, 6);
    Kalender[250] |= 0x4000;
    Liga_Ergebnisse[1][42] = Liga_Ergebnisse[1][45] = 0xCD;
    Verschobene_Spiele_Heute();
    // The count is of clubs, not matches: two matches make four. The record for day 251 is left
    // out.
    EXPECT_EQ(Wettbewerbe[22][WB::Anzahl], 4);
    uint16_t pairs[18];
    Paarungen_Holen(pairs, 5, 17, Liga_Plan(1), 18);
    EXPECT_EQ(Verlegt_Teilnehmer[0], pairs[4]);
    EXPECT_EQ(Verlegt_Teilnehmer[1], pairs[5]);
    EXPECT_EQ(Verlegt_Teilnehmer[2], pairs[10]);
    // The search returns the record number plus one, so record 9 gives 10 and 0 can mean that
    // nothing was found.
    EXPECT_EQ(Verschobenes_Spiel_Suchen(250, pairs[11], 1), 10);
    EXPECT_EQ(Verschobenes_Spiel_Suchen(250, pairs[11], 0), 0);
    // The day's list keeps the home goals from bit 5 up, the league table from bit 4: 2 << 5 | 1
    // is 0x41 here and becomes 0x21 there.
    Verlegt_Ergebnisse[0] = 2 << 5 | 1;
    Verlegt_Ergebnisse[1] = 0 << 5 | 3;
    Verschobene_Spiele_Abschliessen(250, 0, 0);
    // Matchday 4 and pairing 2 give the place 4 * 10 + 2 = 42.
    EXPECT_EQ(Liga_Ergebnisse[1][42], 0x21);
    EXPECT_EQ(Liga_Ergebnisse[1][45], 0x03);
    EXPECT_EQ(in_use(), 1);
    // Cancelling one club's match: the result is open again and the day loses its mark.
    Kalender[251] |= 0x4000;
    Paarungen_Holen(pairs, 5, 17, Liga_Plan(1), 18);
    // pairs[12] is the home club of pairing 6, the match in the one record still in use.
    Verschobene_Spiele_Abschliessen(251, 1, pairs[12]);
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(Liga_Ergebnisse[1][46], 0xCC);
    EXPECT_FALSE(Kalender[251] & 0x4000);
}

}  // namespace
