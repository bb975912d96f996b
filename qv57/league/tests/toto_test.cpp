// The football pool: the choice of the day's eleven matches, combinations and odds, payouts, the
// reading of the results and the settlement of the managers' tickets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/aufstellung.h"
#include "league/buchung.h"
#include "league/saison.h"
#include "league/toto.h"
#include "league/tests/game_fixture.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "menus/schnellaufruf.h"
#include "menus/setup_menue.h"
#include "menus/zugschirm.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/system/program_main.h"

namespace {

using leaguetest::GameTest;

// Exercises the football pool from the odds of a single ticket up to a season that runs with a
// ticket in play. The plain tests feed ticks and stakes into the calculation and compare the
// figures with tables. The Pool fixture sets up a matchday, opens the pool with Toto_Start, writes
// results into the day's matches and settles in two steps: Toto_Auswerten(0) reads the outcomes,
// Toto_Auswerten(1) charges and pays. The pool lives in global state, so the table-driven tests
// reopen it, or set ticket and stake again, before each case.
void tick(int record, const uint8_t (&ticks)[11]) { std::memcpy(Toto_Schein(record) + TS::Tipps, ticks, 11); }

// A tick is a set of bits, one for each outcome: 1 is the home win, 3, 5 and 6 cover two outcomes,
// 7 covers all three and 0 leaves the match blank. The odds stand in the order of the classes 9,
// 10 and 11.
struct Combination {
    const char* what;
    uint8_t ticks[11];
    int32_t divisor;
    int32_t odds[3];
};

// The nine cheapest matches make the product; the two left over make the factor.
TEST(TotoOdds, CombinationsAndOddsFollowTheTicks) {
    // Ten doubles show the split best: the nine cheapest matches are the single tick and eight
    // doubles, 2^8 = 256, and the two doubles left over give the factor 3, so 768. Two triples
    // left over give 5 instead. One blank match makes the whole result 0.
    const Combination cases[] = {
        {"eleven single ticks", {1, 2, 4, 1, 2, 4, 1, 2, 4, 1, 2}, 1, {10, 10, 10}},
        {"two triples", {7, 1, 1, 1, 1, 7, 1, 1, 1, 1, 1}, 5, {50, 15, 10}},
        {"all triples", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, int32_t(std::pow(3, 9)) * 5, {50, 15, 10}},
        {"two doubles", {3, 1, 1, 1, 6, 1, 1, 1, 1, 1, 1}, 3, {30, 10, 10}},
        {"ten doubles", {3, 3, 3, 3, 3, 5, 5, 5, 5, 6, 1}, 256 * 3, {30, 10, 10}},
        {"a match left blank", {1, 2, 4, 1, 0, 4, 1, 2, 4, 1, 2}, 0, {10, 10, 10}},
    };
    for (const Combination& c : cases) {
        EXPECT_EQ(Toto_Kombinationen(c.ticks), c.divisor) << c.what;
        // Toto_Kombinationen leaves the odds in the global Toto_Quoten, so they must be read
        // before the next call replaces them.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Toto_Quoten[i], c.odds[i]) << c.what << " class " << 9 + i;
    }
}

// For class 9 the figures are stake times odds divided by combinations: 20000 * 10 / 1 = 200000
// for single ticks and 20000 * 50 / 5 = 200000 for two triples. With single ticks the classes 10
// and 11 pay two and five times as much as class 9.
TEST(TotoOdds, PayoutsComeFromStakeOddsAndCombinations) {
    const struct {
        uint8_t ticks[11];
        uint32_t stake;
        int32_t payouts[3];
        const char* texts[3];
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 20000, {200000, 400000, 1000000}, {"200.000  DM", "400.000  DM", "1.000.000  DM"}},
        {{7, 1, 1, 1, 1, 7, 1, 1, 1, 1, 1}, 20000, {200000, 280000, 400000}, {"200.000  DM", "280.000  DM", "400.000  DM"}},
        // A dropped stake is paid on its amount alone; a blank match pays nothing.
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, Toto_Einsatz_Verfallen | 10000, {100000, 200000, 500000}, {"100.000  DM", "200.000  DM", "500.000  DM"}},
        {{1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1}, 20000, {0, 0, 0}, {"  DM", "  DM", "  DM"}},
    };
    for (const auto& c : cases) {
        // Toto_Satz selects the ticket record that the calculation reads, so it has to match the
        // record filled in the next two lines.
        Toto_Satz = 2;
        tick(2, c.ticks);
        Toto_Einsatz_Setzen(2, c.stake);
        // Three texts of 15 bytes each; the longest, "1.000.000  DM", needs 14 with its
        // terminator. A payout of zero leaves the number out and keeps only the unit.
        char texts[45] = {};
        Toto_Gewinne_Berechnen(1, texts);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Toto_Gewinne[i], c.payouts[i]) << c.stake << " class " << 9 + i;
            EXPECT_STREQ(texts + 15 * i, c.texts[i]);
        }
    }
}

class Pool : public GameTest {
protected:
    // Emptying the list of match states first makes the four league groups the only matches of the
    // day, so the tests can walk Spiel_Status from index 0 and meet nothing else.
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        // The first matchday of every home league.
        Spiel_Status_Anzahl = 0;
        uint8_t codes[4] = {};
        int16_t opponents[8] = {};
        for (int group = 0; group < 4; ++group) Liga_Spiele_Anlegen(group, codes, opponents, 0);
        Aktueller_Manager = 0;
        Menue_Antworten.Protokoll.clear();
    }
    /// Plays the pool matches: home wins, except draws where draw is set.
    static void play(const bool (&draw)[11]) {
        // n is the next pool match to find. One pass is enough because the pool keeps the day's
        // order, and the bound of 11 also keeps the index 2 * n inside the 22 clubs.
        int n = 0;
        for (int s = 0; s < Spiel_Status_Anzahl && n < 11; ++s)
            for (int p = 0; p < Spiel_Status[s][SS::Anzahl] && n < 11; ++p) {
                uint16_t home, away;
                if (!Paarung_Von(s, p, &home, &away) || home != Toto_Paarungen[2 * n]) continue;
                // A result holds the home goals in the high four bits and the away goals in the
                // low four: 0x11 is 1:1 and 0x20 is 2:0.
                Spiel_Status_Bezuege[s].Liga_Ergebnisse[p] = draw[n] ? 0x11 : 0x20;
                ++n;
            }
        ASSERT_EQ(n, 11);
    }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    /// Settles the day's tickets over background pictures, the pool page making one pass for
    /// the time is up; true when it showed the settled outcomes.
    static bool settle() {
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        // With the time already up the page leaves after one pass instead of waiting for input.
        Zugzeit_Abgelaufen = 1;
        // The list pointer and the label are cleared so that a value found afterwards can only
        // come from this settlement. A void ticket leaves both as set here, and the helper returns
        // false.
        Toto_Ergebnisliste = nullptr;
        Schnell_Seite[4].label = "";
        Toto_Auswerten(1);
        Zugzeit_Abgelaufen = 0;
        BackgroundRP = Free_RP(BackgroundRP);
        Background2RP = Free_RP(Background2RP);
        Setup_Reiter = 5;
        return std::string(Schnell_Seite[4].label) == "TOTO" && Toto_Ergebnisliste == Toto_Ausgang();
    }
    /// The day's league matches unplayed again, the pool chosen afresh.
    static void fresh() {
        // 0xCC marks a match as unplayed. States without a league result array are passed over,
        // and the marks must be back before Toto_Start, which takes no played match.
        for (int s = 0; s < Spiel_Status_Anzahl; ++s)
            if (uint8_t* results = Spiel_Status_Bezuege[s].Liga_Ergebnisse)
                std::memset(results, 0xCC, Spiel_Status[s][SS::Anzahl]);
        ASSERT_EQ(Toto_Start(), 1);
    }
};

TEST_F(Pool, ElevenUnplayedDomesticMatchesOfEvenStrengthAreChosen) {
    ASSERT_EQ(Toto_Start(), 1);
    EXPECT_EQ(Toto_Anzahl, 11);
    EXPECT_EQ(Toto_Offen, 1);
    EXPECT_EQ(Toto_Resultate[0], 0xCC);
    // In the day's order: each pool match comes later in the states than the one before.
    int n = 0;
    for (int s = 0; s < Spiel_Status_Anzahl; ++s)
        for (int p = 0; p < Spiel_Status[s][SS::Anzahl] && n < 11; ++p) {
            uint16_t home, away;
            ASSERT_TRUE(Paarung_Von(s, p, &home, &away));
            // A home club that is not the next one expected is skipped, so a pool list out of the
            // day's order would leave n below 11 and fail the count after the loop.
            if (home != Toto_Paarungen[2 * n]) continue;
            EXPECT_EQ(away, Toto_Paarungen[2 * n + 1]);
            EXPECT_LT(home, 90);
            EXPECT_LT(away, 90);
            uint16_t a, b;
            uint8_t count;
            Mannschaftsstaerke(home, 0x1FF, &a, &count);
            Mannschaftsstaerke(away, 0x1FF, &b, &count);
            // The strengths may differ by 17 at most; they are cast to int so that the difference
            // can be negative before abs takes it.
            EXPECT_LT(std::abs(int(a) - int(b)), 18) << home << " against " << away;
            ++n;
        }
    EXPECT_EQ(n, 11);
    // Every pool club of a league has its place and its wins (none yet).
    for (int k = 0; k < 22; ++k) {
        EXPECT_GE(Toto_Platz[k], 1);
        EXPECT_LE(Toto_Platz[k], 20);
        EXPECT_EQ(Toto_Heimsiege[k], 0);
    }
    // Played matches are no candidates: a day with fewer than eleven opens no pool.
    for (int s = 0; s < Spiel_Status_Anzahl; ++s)
        if (Spiel_Status_Bezuege[s].Liga_Ergebnisse)
            for (int p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) Spiel_Status_Bezuege[s].Liga_Ergebnisse[p] = 0x10;
    // The 1:0 written everywhere leaves no candidate, and the refused start must also reset the
    // count and the open flag of the pool opened above.
    EXPECT_EQ(Toto_Start(), 0);
    EXPECT_EQ(Toto_Anzahl, 0);
    EXPECT_EQ(Toto_Offen, 0);
}

// Each case plays the same all-home ticket against a growing number of draws, so the correct
// matches fall from 11 to 8 and cross the lowest paying class, 9.
TEST_F(Pool, TicketsAreSettledByTheirCorrectMatches) {
    const uint8_t home_wins[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const struct {
        int draws;  // the last n matches end level
        uint32_t stake;
        int correct;
        int32_t won;
        int lucky;
    } cases[] = {
        {0, 20000, 11, 1000000, 1},
        {1, 20000, 10, 400000, 1},
        {2, 20000, 9, 200000, 1},
        {3, 20000, 8, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correct);
        fresh();
        tick(0, home_wins);
        Toto_Einsatz_Setzen(0, c.stake);
        bool draw[11] = {};
        // With two draws the matches 9 and 10 are set, which leaves nine home wins. Match 0
        // remains a 2:0 in all four cases, as the check of Toto_Resultate below needs.
        for (int i = 11 - c.draws; i < 11; ++i) draw[i] = true;
        play(draw);
        Toto_Auswerten(0);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(Toto_Ausgang()[i], draw[i] ? 1 : 0);
        EXPECT_EQ(Toto_Resultate[0], 2);
        // Taken after the stake is set and the results are read, so the difference shows that the
        // settlement itself charges the stake. Eleven correct matches give 1000000 - 20000 =
        // 980000, eight give -20000.
        const int32_t before = balance();
        // The literal is split after \x81 because a hex escape swallows every hex digit that
        // follows, and c is one. The news add up over the cases, so only the difference counts.
        const int news = news_with("Gl\x81" "ck im Spiel!");
        EXPECT_TRUE(settle()) << "the results are shown";
        EXPECT_EQ(balance() - before, c.won - int32_t(c.stake));
        EXPECT_EQ(Toto_Schein(0)[TS::Richtige], c.correct);
        EXPECT_EQ(Toto_Einsatz(0), 0u) << "the settlement clears the stake";
        EXPECT_EQ(news_with("Gl\x81" "ck im Spiel!") - news, c.lucky);
        // Settled once: a second call finds no stake.
        Toto_Auswerten(1);
        EXPECT_EQ(balance() - before, c.won - int32_t(c.stake));
    }
}

// The first and third tickets have all eleven matches right, so only the dropped stake and the
// empty account can keep them from being charged and paid.
TEST_F(Pool, VoidTicketsAreNeitherChargedNorPaid) {
    const uint8_t home_wins[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const uint8_t blank[11] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
    const bool no_draws[11] = {};
    const struct {
        const char* what;
        const uint8_t* ticks;
        uint32_t stake;
        // Only zero or not zero matters here: any other value makes the test empty both the
        // account and the credit line, so a stake of 20000 has no cover.
        int32_t credit_line;
        int uncovered;
    } cases[] = {
        {"a dropped stake", home_wins, Toto_Einsatz_Verfallen | 20000, 0, 0},
        {"a match left blank", blank, 20000, 0, 0},
        {"a stake the account cannot cover", home_wins, 20000, -2000000000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The ticks arrive as a pointer, which does not bind to the array reference that tick()
        // takes.
        std::memcpy(Toto_Schein(0) + TS::Tipps, c.ticks, 11);
        Toto_Einsatz_Setzen(0, c.stake);
        const int32_t line = Manager_I32(0, MD::Kreditrahmen), money = balance();
        if (c.credit_line) {
            Manager_I32_Setzen(0, MD::Kontostand, 0);
            Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        }
        const int32_t before = balance();
        const int news = news_with("Konto nicht gedeckt!");
        play(no_draws);
        Toto_Auswerten(0);
        EXPECT_FALSE(settle()) << "no results screen for a void ticket";
        EXPECT_EQ(balance(), before);
        EXPECT_EQ(Toto_Einsatz(0), 0u);
        EXPECT_EQ(news_with("Konto nicht gedeckt!") - news, c.uncovered);
        // The next case uses the same manager, so the credit line and the account go back to what
        // they were.
        Manager_I32_Setzen(0, MD::Kreditrahmen, line);
        Manager_I32_Setzen(0, MD::Kontostand, money);
    }
}

// Without all eleven pool matches among the day's results nothing is settled.
TEST_F(Pool, ADayWithoutTheElevenMatchesSettlesNothing) {
    ASSERT_EQ(Toto_Start(), 1);
    const uint8_t home_wins[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    tick(0, home_wins);
    Toto_Einsatz_Setzen(0, 20000);
    // Entry 20 is the home club of the eleventh pair. No match of the day has club 4095, so the
    // reading finds ten pairs, and the ticket keeps its stake.
    Toto_Paarungen[20] = 4095;
    const int32_t before = balance();
    Toto_Auswerten(0);
    EXPECT_EQ(Toto_Anzahl, 10);
    Toto_Auswerten(1);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(Toto_Einsatz(0), 20000u);
}

// A negative entry keeps the old stake, anything from 0 to 9999 clears it, and 10000 is the first
// amount accepted. The stake of 50000 set before each case tells keeping apart from clearing.
TEST(TotoStake, SmallStakesAreRefused) {
    const struct {
        int32_t entered;
        uint32_t stake;
    } cases[] = {{-1, 50000}, {0, 0}, {1, 0}, {9999, 0}, {10000, 10000}, {400000, 400000}};
    for (const auto& c : cases) {
        Toto_Satz = 1;
        Toto_Einsatz_Setzen(1, 50000);
        Toto_Einsatz_Uebernehmen(c.entered);
        EXPECT_EQ(Toto_Einsatz(1), c.stake) << c.entered;
    }
}

}  // namespace

namespace {

// A headless season in which the manager fills a pool ticket and asks for a friendly at his
// turns, as the pool screen and the tables menu would have him do.
class PoolSeason : public GameTest {};

TEST_F(PoolSeason, ATicketAndAFriendlyAreSettledAndPlayed) {
    Menue_Antworten.Verein[0] = 5;
    Menue_Antworten.Ende_Nach_Zuegen = 30;
    newGame(1, 1, 4);
    // With all three outcomes ticked in each match the ticket has eleven correct whatever results
    // the season draws, so the test does not depend on chance.
    const uint8_t all[11] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    int32_t ticket_day = -1, friendly_day = -1;
    // Runs at the manager's turns. The two day variables double as flags: while negative, their
    // step is still to be done.
    Menue_Antworten.Bei_Zug = [&] {
        if (friendly_day < 0) {
            const uint16_t other = 40;
            ASSERT_EQ(Freundschaft_Anfragen(other), 1);
            Buchung_Setzen(1, Manager_Verein(0), other);
            Kalender_Aufbauen(nullptr, 0, 0);
            // Kalender_Status is read between building and releasing the calendar. The search
            // starts three days ahead and takes the first day with status 2.
            for (int32_t d = Saison_Tag + 3; d < 366 && friendly_day < 0; ++d)
                if (Kalender_Status[d] == 2) friendly_day = d;
            Freundschaft_Termin_Buchen(friendly_day);
            Kalender_Freigeben();
        }
        // The pool is not open on every turn, so the ticket waits for the first turn that finds it
        // open.
        if (ticket_day < 0 && Toto_Offen) {
            std::memcpy(Toto_Schein(0) + TS::Tipps, all, 11);
            Toto_Einsatz_Setzen(0, 20000);
            ticket_day = Saison_Tag;
        }
    };
    Saison_Schleife(0);
    // The callback holds references to locals of this test and must be gone before they are.
    Menue_Antworten.Bei_Zug = nullptr;
    ASSERT_GE(ticket_day, 0) << "a league day opened the pool";
    ASSERT_GT(friendly_day, 0);
    EXPECT_EQ(Toto_Einsatz(0), 0u) << "settled";
    EXPECT_EQ(Toto_Schein(0)[TS::Richtige], 11) << "every outcome ticked";
    EXPECT_GT(Toto_Schein(0)[TS::Gewinn], 0);
    bool played = false;
    // The friendly counts as played if the log has its day with at least one match.
    for (const auto& day : Spieltag_Protokoll) played |= int32_t(day.tag) == friendly_day && day.anzahl > 0;
    EXPECT_TRUE(played) << "the friendly of day " << friendly_day;
    EXPECT_EQ(Wettbewerbe[30][WB::Anzahl], 0);
}

}  // namespace
