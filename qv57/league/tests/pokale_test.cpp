// The competitions: the season's draws, the national cup's home rule, the national-team field,
// the best-thirds rule, and every cup played to its winner on simulated results.
#include "league/pokale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "game_fixture.h"
#include "league/basisdaten.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"

namespace {

// Draws and plays the cup competitions on a prepared game and reads the outcome back from the
// shared global tables. The fixture starts a game and gives all nine leagues a finished season in
// which the lower club number wins every match, so the final tables are known and a test can name
// the entrants it expects. Saison_Auslosung then fills the participant lists, partly from the
// winner and runner-up words of the competition records. A test that needs certain cup holders
// must therefore write those words before the draw. The competitions are global, so TearDown
// resets them before the base fixture cleans up.
class Cups : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        for (int l = 0; l < 9; ++l) ranked(l);
    }
    void TearDown() override {
        Wettbewerbe_Zuruecksetzen();
        GameTest::TearDown();
    }
    /// A finished season in which the club of the lower number (reversed: the higher) wins every
    /// match.
    static void ranked(int league, bool reversed = false) {
        const int first = Liga_Erster_Verein[league], half = Liga_Spieltage[league] / 2;
        for (int d = 0; d < Liga_Spieltage[league]; ++d) {
            uint16_t pairs[20];
            Paarungen_Holen(pairs, d + 1, half, Liga_Plan(league), first);
            // Results lie ten bytes to a matchday, with the first-named club's goals in the high
            // four bits: 0x10 is 1:0 and 0x01 is 0:1. When clubs 3 and 10 meet, 3 wins whichever
            // is named first, and with reversed set 10 does. No match is drawn, so the order is
            // strict: club first + p ends in place p, or in the mirrored place when reversed.
            for (int m = 0; m < Liga_Groesse[league] / 2; ++m)
                Liga_Ergebnisse[league][d * 10 + m] =
                    (pairs[2 * m] < pairs[2 * m + 1]) != reversed ? 0x10 : 0x01;
        }
        // The matchday counter has to stand at the end as well, or the results above would not
        // count as a finished season.
        Liga_Spieltag[league] = Liga_Spieltage[league];
    }
    /// Plays a kind's stages on simulated results until its last record has a winner.
    static int play(int kind) {
        // The limit of 60 days keeps a cup that never finishes from hanging the test. In that case
        // 60 is returned, which is why the callers demand a value below 60.
        int days = 0;
        for (; days < 60; ++days) {
            // The active stage is looked up anew each day, because evaluating a day can move the
            // cup on to its next record. A record with all its rounds played ends the loop only if
            // it names no following stage.
            const int r = Aktive_Stufe(kind);
            const uint8_t* w = Wettbewerbe[r];
            if (Get_Wettbewerb_Zaehler(r) >= w[WB::Runden] && !w[WB::Folgestufe]) break;
            // The match list starts empty each day, so that Spieltag plays just the matches
            // created for this one.
            Spiel_Status_Anzahl = 0;
            uint8_t codes[4] = {};
            int16_t opponents[8] = {};
            Spiele_Anlegen(kind, codes, opponents);
            Spieltag();
            Wettbewerb_Auswerten(kind);
        }
        return days;
    }
    // Collects the filled places of a list, skipping the two empty markers 4095 and 0xFFFF. It is
    // a multiset so that a club drawn twice still counts twice and shows up in size() and count().
    static std::multiset<uint16_t> entrants(const uint16_t* list, int n) {
        std::multiset<uint16_t> s;
        for (int i = 0; i < n; ++i)
            if (list[i] != 4095 && list[i] != 0xFFFF) s.insert(list[i]);
        return s;
    }
    static uint16_t word(int record, int offset) { return Wettbewerb_U16(record, offset); }
};

// The expected set has 36 + 14 + 14 = 64 clubs. Comparing sets shows that the right clubs are in,
// and the multiset's size of 64 shows that no place is empty and no club appears twice.
TEST_F(Cups, TheNationalCupDrawsBothTopLeaguesAndTheRegionalTopFourteen) {
    Saison_Auslosung(2);
    std::set<uint16_t> expected;
    for (uint16_t c = 0; c < 36; ++c) expected.insert(c);
    for (uint16_t c = 36; c < 50; ++c) expected.insert(c);
    for (uint16_t c = 54; c < 68; ++c) expected.insert(c);
    const auto drawn = entrants(Pokal_Teilnehmer, 64);
    EXPECT_EQ(std::set<uint16_t>(drawn.begin(), drawn.end()), expected);
    EXPECT_EQ(drawn.size(), 64u);
}

// A pair is turned only when its first club is below 36 and its second is 36 or above, so 20
// against 40 becomes 40 against 20. Two clubs on the same side of that border keep their order, as
// does a pair that already starts with the lower-league club.
TEST_F(Cups, TheHomeRuleTurnsRoundALowerLeagueClubAndOrdersThePairs) {
    struct Case {
        uint16_t a, b;
        bool turned;
    } cases[] = {{20, 40, true},  {3, 60, true},  {40, 20, false},
                 {40, 60, false}, {3, 10, false}, {20, 30, false}};
    for (const Case& c : cases) {
        Pokal_Teilnehmer[0] = c.a;
        Pokal_Teilnehmer[1] = c.b;
        Pokal_Heimrecht(2, 0);
        EXPECT_EQ(Pokal_Teilnehmer[0], c.turned ? c.b : c.a) << c.a << " against " << c.b;
    }
    // The pair 20, 40 is turned to 40, 20, and the four pairs come out ascending by first club and
    // then by second. Both 3 and 40 lead two pairs in the result, so the second club's part in the
    // order is tested too.
    const uint16_t pairs[8] = {40, 60, 3, 10, 20, 40, 3, 25};
    std::copy(pairs, pairs + 8, Pokal_Teilnehmer);
    Pokal_Heimrecht(8, 0);
    const uint16_t ordered[8] = {3, 10, 3, 25, 40, 20, 40, 60};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Pokal_Teilnehmer[i], ordered[i]) << i;
}

// Club 7 is made cup winner without being near the top of its league, so its place in the cup
// winners' cup can come only from the record's winner word, not from the table.
TEST_F(Cups, TheEuropeanCupsDrawNoClubTwice) {
    Wettbewerb_U16_Setzen(0, WB::Sieger, 7);
    Wettbewerb_U16_Setzen(0, WB::Zweiter, 40);
    Ligapokal_Teilnehmer[0] = 7;
    Saison_Auslosung(1);
    EXPECT_EQ(Europapokal_Merker_A, 64);
    EXPECT_EQ(Europapokal_Merker_B, 24);
    EXPECT_EQ(Europapokal_Merker_C, 32);
    EXPECT_EQ(entrants(UEFA_Teilnehmer, 64).size(), 62u) << "two places wait for the Intertoto qualifiers";
    EXPECT_EQ(entrants(Landesmeister_Teilnehmer, 24).size(), 24u);
    EXPECT_EQ(entrants(Pokalsieger_Teilnehmer, 32).size(), 32u);
    EXPECT_EQ(entrants(UI_Teilnehmer, 32).size(), 32u);
    // All four lists go into one multiset, so a count of 1 rules out a repeat within a list as
    // well as a club that plays in two different cups.
    std::multiset<uint16_t> all;
    for (const auto& s : {entrants(UEFA_Teilnehmer, 64), entrants(Landesmeister_Teilnehmer, 24),
                          entrants(Pokalsieger_Teilnehmer, 32), entrants(UI_Teilnehmer, 32)})
        all.insert(s.begin(), s.end());
    for (uint16_t c : all) EXPECT_EQ(all.count(c), 1u) << "club " << c;
    // Home entrants: the champion seeded, the runner-up in the qualifying round, the cup winner in
    // the cup winners' cup, the league cup from the next places.
    EXPECT_NE(std::find(Landesmeister_Teilnehmer, Landesmeister_Teilnehmer + 8, 0),
              Landesmeister_Teilnehmer + 8);
    EXPECT_NE(std::find(Landesmeister_Teilnehmer + 8, Landesmeister_Teilnehmer + 24, 1),
              Landesmeister_Teilnehmer + 24);
    EXPECT_NE(std::find(Pokalsieger_Teilnehmer, Pokalsieger_Teilnehmer + 32, 7), Pokalsieger_Teilnehmer + 32);
    EXPECT_EQ(Titeltraeger[1], 7);
    // Place 0 was set to 7 by the test itself, so the loop starts at 1. The other six places hold
    // clubs 0 to 5, the first six of the table, in the order of the draw.
    const uint16_t league_cup[7] = {7, 0, 3, 4, 1, 2, 5};
    for (int i = 1; i < 7; ++i) EXPECT_EQ(Ligapokal_Teilnehmer[i], league_cup[i]) << i;
}

TEST_F(Cups, TheTitleHoldersRules) {
    struct Case {
        const char* what;
        uint16_t lm_holder, cup_winner, cup_runner_up;
        uint16_t in_lm_seeded, in_ps;  // 4095: none expected of the home league
    } cases[] = {
        {"the champion also won the champions' cup: the runner-up is seeded", 17, 9, 40, 16, 9},
        {"the cup winner is the champion: the runner-up plays the cup winners' cup", 4095, 17, 40, 17, 40},
    };
    for (const Case& c : cases) {
        // The first case uses the state the framework has already set up. Later ones rebuild it,
        // because the previous draw has changed the participant lists and records.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        // SetUp has ranked the lower numbers first, so the reversed season must be written after
        // it and before the draw.
        ranked(0, true);  // club 17 is champion, 16 runner-up
        // In the table 4095 means that no home club holds the title. The foreign club 200 is
        // entered instead, so that the record still has a holder.
        Wettbewerb_U16_Setzen(19, WB::Sieger, c.lm_holder == 4095 ? 200 : c.lm_holder);
        Wettbewerb_U16_Setzen(0, WB::Sieger, c.cup_winner);
        Wettbewerb_U16_Setzen(0, WB::Zweiter, c.cup_runner_up);
        Saison_Auslosung(1);
        EXPECT_NE(std::find(Landesmeister_Teilnehmer, Landesmeister_Teilnehmer + 8, c.in_lm_seeded),
                  Landesmeister_Teilnehmer + 8)
            << c.what;
        EXPECT_NE(std::find(Pokalsieger_Teilnehmer, Pokalsieger_Teilnehmer + 32, c.in_ps),
                  Pokalsieger_Teilnehmer + 32)
            << c.what;
        // The runner-up 16 has moved up to the seeded places, so no home club is left for the
        // qualifying round in places 8 to 23. Numbers from 90 on count as foreign here.
        if (c.lm_holder == 17) {
            for (int i = 8; i < 24; ++i)
                EXPECT_GE(Landesmeister_Teilnehmer[i], 90) << "a foreign club in place " << i;
        }
    }
}

// Runs through the four-season cycle: qualifying in the even seasons, a tournament in the odd
// ones. A set as large as the field shows that no place is empty and no team is drawn twice. Team
// 357 must take part in both qualifying seasons, and in season 3 at least 8 of the 24 must come
// from teams 357 to 371.
TEST_F(Cups, TheNationalTeamFieldComesFromThePots) {
    struct Case {
        int season, size, kind;
    } cases[] = {{0, 4, EM_QUALI}, {1, 8, EM}, {2, 6, WM_QUALI}, {3, 24, WM}};
    Wettbewerb_U16_Setzen(14, WB::Sieger, 380);
    Wettbewerb_U16_Setzen(13, WB::Sieger, 390);
    Wettbewerb_U16_Setzen(13, WB::Zweiter, 391);
    for (const Case& c : cases) {
        Saison_Nummer = uint16_t(c.season);
        Saison_Auslosung(1);
        const auto field = entrants(Turnier_Teilnehmer, c.size);
        EXPECT_EQ(std::set<uint16_t>(field.begin(), field.end()).size(), size_t(c.size))
            << "season " << c.season;
        for (uint16_t t : field) EXPECT_GE(t, 357);
        EXPECT_EQ(Aktive_Wettbewerbe[5], c.kind);
        if (c.season % 2 == 0) {
            EXPECT_EQ(field.count(357), 1u);
        }
        int pot0 = 0;
        for (uint16_t t : field) pot0 += t <= 371;
        if (c.season == 3) {
            EXPECT_GE(pot0, 8);
        }
    }
    Saison_Nummer = 0;
}

TEST_F(Cups, SixGroupsSendWinnersRunnersUpAndTheBestFourThirds) {
    // Group g holds teams 360 + 4g .. 363 + 4g; within a group the first listed wins everything,
    // and the third of group g scored g goals more in its win, so groups 2-5 have the best thirds.
    for (int g = 0; g < 6; ++g) {
        const int r = 1 + g;
        for (int i = 0; i < 4; ++i) Wettbewerb_Liste[r].Teilnehmer[i] = uint16_t(360 + 4 * g + i);
        for (int d = 1; d <= 3; ++d) {
            uint16_t pos[4];
            Paarungen_Holen(pos, d, 3, Pairing_Tabelle_4, 0);
            for (int m = 0; m < 2; ++m) {
                const int h = pos[2 * m], a = pos[2 * m + 1];
                // Only the match between positions 2 and 3 has a varying score. The third of group
                // g loses twice by 0:1 and wins by 1 + g to 0, a goal difference of g - 1: -1 in
                // group A and 4 in group F. All thirds have one win, so goals alone separate them.
                const int winner_goals = (h == 2 || a == 2) && (h == 3 || a == 3) ? 1 + g : 1;
                const bool home_wins = h < a;
                // Cup results are 16-bit words with the home goals from bit 5 up and the away
                // goals below, unlike the league's four-bit halves. A home win by 3:0 is 3 << 5 =
                // 96.
                Wettbewerb_Liste[r].Ergebnisse[(d - 1) * 2 + m] =
                    uint16_t((home_wins ? winner_goals : 0) << 5 | (home_wins ? 0 : winner_goals));
            }
        }
        // The results of all three matchdays are in, but the counter stands at 2, so the
        // evaluation below is that of the last group matchday, which fills the round of 16.
        Wettbewerbe[r][WB::Gespielt] = 2;
    }
    Wettbewerb_Auswerten(WM);
    const uint16_t* r16 = Wettbewerb_Liste[7].Teilnehmer;
    // First against last: winner A - fourth chosen third, runner-up A - runner-up B's opponent order.
    EXPECT_EQ(r16[0], 360);
    EXPECT_EQ(r16[1], 374) << "group A's winner meets the fourth chosen third (group D's)";
    EXPECT_EQ(r16[12], 361) << "the runners-up of groups A and B meet those of D and C";
    EXPECT_EQ(r16[13], 373);
    EXPECT_EQ(r16[14], 365);
    EXPECT_EQ(r16[15], 369);
    std::set<uint16_t> thirds;
    // Positions repeat every four numbers from 360, so a remainder of 2 marks a third: 370 - 360 =
    // 10, and 10 % 4 = 2.
    for (int i = 0; i < 16; ++i)
        if ((r16[i] - 360) % 4 == 2) thirds.insert(r16[i]);
    EXPECT_EQ(thirds, (std::set<uint16_t>{370, 374, 378, 382})) << "the thirds of groups C-F";
    EXPECT_EQ(word(1, WB::Sieger), 360);
    EXPECT_EQ(word(1, WB::Zweiter), 361);
}

TEST_F(Cups, ADrawIsPresentedUnlessItsSwitchOrTheModeSaysNo) {
    struct Case {
        int record;
        int32_t mode;
        uint8_t off;
        bool shown;
    } cases[] = {
        {0, 1, 0, true},    // the national cup
        {0, 1, 1, false},   // its row of the settings switches it off
        {15, 1, 0, true},   // the UEFA cup
        {36, 1, 0, false},  // the Intertoto cup never
        {0, 2, 0, false},   // the national-team game shows only its own competitions
        {13, 2, 0, true},
    };
    for (const Case& c : cases) {
        // The background name is the visible trace of a presentation. It is cleared first, so that
        // a name left by the previous case cannot pass for a new one.
        Hintergrund_Name[0] = 0;
        Spielmodus = c.mode;
        const int kind = Wettbewerb_Art_Von(c.record);
        // Each settings row is nine bytes long and the competitions' rows begin at row 5. The
        // switch is the first byte of the row, and 1 turns the presentation off.
        Einstellungen[9 * (5 + kind)] = c.off;
        Auslosung_Praesentieren(c.record);
        EXPECT_EQ(std::string(Hintergrund_Name).rfind("teiln_", 0) == 0, c.shown)
            << "record " << c.record << " mode " << c.mode;
        Einstellungen[9 * (5 + kind)] = 0;
    }
    Spielmodus = 1;
}

TEST_F(Cups, EveryCupEndsWithOneWinner) {
    // The cups' matches from fixed draws, whichever tests ran before.
    Runtime_Srand(4711);
    Lcg_State = 4711;
    Wettbewerb_U16_Setzen(0, WB::Sieger, 7);
    Wettbewerb_U16_Setzen(0, WB::Zweiter, 40);
    Saison_Auslosung(3);
    // The national cup has to be played before the league cup further down, whose place 0 goes to
    // its winner. The Intertoto cup has category -1 because no honours entry is checked for it.
    struct Case {
        int kind, final_record, category;
    } cases[] = {
        {POKAL, 0, 1}, {UEFA_POKAL, 15, 2}, {LANDESMEISTER, 19, 3}, {POKALSIEGER, 21, 4}, {UI_CUP, 37, -1}};
    for (const Case& c : cases) {
        // Club 0 may win a cup: the winner's word starts empty instead.
        Wettbewerb_U16_Setzen(c.final_record, WB::Sieger, Kein_Spieler);
        EXPECT_LT(play(c.kind), 60) << "kind " << c.kind;
        const uint16_t winner = word(c.final_record, WB::Sieger);
        EXPECT_GE(Get_Wettbewerb_Zaehler(c.final_record), Wettbewerbe[c.final_record][WB::Runden])
            << "kind " << c.kind;
        EXPECT_LT(winner, Anzahl_Teams) << "kind " << c.kind;
        if (c.category >= 0) {
            EXPECT_EQ(Liga_Sieger[c.category][0], int16_t(winner)) << "kind " << c.kind;
        }
    }
    EXPECT_EQ(Ligapokal_Teilnehmer[0], word(0, WB::Sieger)) << "the cup winner is seeded in the league cup";
    EXPECT_LT(play(LIGAPOKAL), 60);
    EXPECT_EQ(Liga_Sieger[8][0], int16_t(word(38, WB::Sieger)));
    EXPECT_EQ(std::count(UEFA_Teilnehmer, UEFA_Teilnehmer + 64, 4095), 0)
        << "the Intertoto qualifiers took their places";
}

}  // namespace
