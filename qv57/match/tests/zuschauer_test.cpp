// The crowd and the money of a match: neutral grounds, the friendlies, the rounding and the
// capacity, the difficulty, the statistics and the home-match series, season tickets, the
// national team's gate, the world championship's prizes and the contract bonuses.
#include <gtest/gtest.h>

#include <cstring>

#include "league/aufrufe.h"
#include "match/zuschauer.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Starts each test with one manager who has a million and no credit, one cleared match status as
// the current one, and a second club as opponent. The tests fix the seed, let Zuschauer_Berechnen
// play the gate, and compare balance() before and after.
class CrowdTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Spiel_Status_Anzahl = 1;
        std::memset(Spiel_Status[0], 0, Spiel_Status_Groesse);
        Aktueller_Spielstatus = 0;
        Manager_I32_Setzen(0, MD::Kontostand, 1000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        // The opponent must not be the human club itself: it is 6, or 7 when the human club is 6.
        m_other = human() == 6 ? 7 : 6;
        // Season tickets reduce what a gate brings in, so a test that wants them sets them itself.
        Verein_Dauerkarten[human()] = 0;
    }
    // Both random generators are set, so equal seeds repeat the same draws. The remainder keeps
    // Lcg_State below 4,000,000.
    static void seed(uint32_t n) {
        Runtime_Srand(n);
        Lcg_State = n % 4000000;
    }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    // Takes every facility out of the human club's stadium: no facility income.
    static void bare_stadium() { std::memset(Verein_Stadion[human()], 0, 22); }
    uint16_t m_other = 6;
};

TEST_F(CrowdTest, NeutralGroundDrawsByInterestAndBothSidesShareTheHalvedGate) {
    bare_stadium();
    for (int interest : {0, 4, 12}) {
        for (uint32_t s = 1; s <= 40; ++s) {
            seed(s);
            const int32_t before = balance();
            // 0x80 marks neutral ground and the low bits carry the interest. Interest 4 draws from
            // 7 * 2500 = 17,500 to 14 * 2500 = 35,000 visitors; 17,500 of them bring 17,500 * 22 /
            // 2 = 192,500 DM. The bare stadium keeps facility income out of that difference.
            const int32_t att = Zuschauer_Berechnen(human(), m_other, 0x80 | interest, 10, 0);
            EXPECT_EQ(att % 2500, 0);
            EXPECT_GE(att, (interest + 3) * 2500);
            EXPECT_LE(att, (interest + 10) * 2500);
            EXPECT_EQ(balance() - before, att * 22 / 2) << "half the gate at 22 DM";
        }
    }
    seed(3);
    // Without a home club the crowd does not follow the interest, which at 0 would allow 25,000 at
    // most.
    EXPECT_EQ(Zuschauer_Berechnen(Kein_Verein, m_other, 0x80, 10, 0), 70000);
}

TEST_F(CrowdTest, AttendanceIsInFullHundredsWithinTheCapacityAndNeverBelowOneHundred) {
    Verein_Stadion[human()][106] = 1;  // 1,000 places
    for (uint32_t s = 1; s <= 60; ++s) {
        seed(s);
        const int32_t att = Zuschauer_Berechnen(human(), m_other, 5, 10, int32_t(s % 8));
        EXPECT_EQ(att % 100, 0);
        EXPECT_GE(att, 200) << "at least 100, then raised to the next hundred";
        EXPECT_LE(att, 1000);
    }
}

TEST_F(CrowdTest, TheDaysFriendliesDrawThirtyPercentFewerAndBookNoStatistics) {
    Verein_Stadion[human()][106] = 250;
    Spiel_Status[0][SS::Art] = 0;
    seed(11);
    const int32_t league = Zuschauer_Berechnen(human(), m_other, 0, 10, 0);
    ASSERT_EQ(Manager_Daten[0][MZ::Heimspiele], 1);
    Spiel_Status[0][SS::Art] = 12;
    // The same seed repeats the league match's draw, so the crowds can be compared directly. The
    // 200 allowed below cover the rounding to hundreds.
    seed(11);
    const int32_t before = balance();
    const int32_t friendly = Zuschauer_Berechnen(human(), m_other, 31, 10, 0);
    EXPECT_NEAR(friendly, league * 70 / 100, 200);
    EXPECT_EQ(Manager_Daten[0][MZ::Heimspiele], 1) << "no statistics";
    // At least the gate, not exactly: the facilities are not cleared in this test and may earn
    // something on top.
    EXPECT_GE(balance() - before, friendly * Manager_Daten[0][MZ::Eintrittspreis]) << "the whole gate";
}

TEST_F(CrowdTest, DifficultyScalesTheCrowdAndUnlimitedMoneyStillKeepsStatistics) {
    Verein_Stadion[human()][106] = 250;
    Spiel_Status[0][SS::Art] = 0;
    Schwierigkeit = 9;
    seed(21);
    const int32_t hard = Zuschauer_Berechnen(human(), m_other, 0, 10, 0);
    Schwierigkeit = 0;
    seed(21);
    const int32_t before = balance();
    const int32_t easy = Zuschauer_Berechnen(human(), m_other, 0, 10, 0);
    // The same draw r gives (r + 103) against (r + 85) percent.
    EXPECT_GT(easy, hard * 103 / 95 - 300);
    // The bounds let r run from 0 to 10 separately above and below the line, so they are wider
    // than the true ratio, which lies between 113/95 and 103/85. The 300 cover the rounding.
    EXPECT_LT(easy, hard * 113 / 85 + 300);
    EXPECT_EQ(balance(), before) << "no booking with unlimited money";
    EXPECT_EQ(Manager_Daten[0][MZ::Heimspiele], 2);
    EXPECT_EQ(Manager_I32(0, MZ::Zuschauer_Summe), hard + easy);
}

TEST_F(CrowdTest, TheTwentiethHomeMatchDropsTheOldestOfBothSeries) {
    Verein_Stadion[human()][106] = 250;
    Verein_Dauerkarten[human()] = 0;
    std::vector<int32_t> att;
    for (int n = 0; n < 20; ++n) {
        seed(uint32_t(100 + n));
        // A new price for each match makes the series entries recognisable: after prices 10 to 29
        // the 10 is gone and entry i holds 11 + i.
        Manager_Daten[0][MZ::Eintrittspreis] = uint8_t(10 + n);
        att.push_back(Zuschauer_Berechnen(human(), m_other, 0, 10, 0));
    }
    EXPECT_EQ(Manager_Daten[0][MZ::Serie_Anzahl], 19);
    for (int i = 0; i < 19; ++i) {
        // An attendance takes four bytes and a price one. Both series must move up together, or
        // entry i would pair the crowd of one match with the price of another.
        EXPECT_EQ(Manager_I32(0, MZ::Zuschauer_Serie + 4 * i), att[size_t(i + 1)]) << i;
        EXPECT_EQ(Manager_Daten[0][MZ::Preis_Serie + i], 11 + i) << i;
    }
    // The record looks at all 20 matches, including the one that dropped out of the series.
    int32_t best = 0;
    for (int32_t a : att) best = std::max(best, a);
    EXPECT_EQ(Manager_I32(0, MZ::Zuschauer_Rekord), best);
    EXPECT_EQ(Manager_Daten[0][MZ::Heimspiele], 20);
}

TEST_F(CrowdTest, SeasonTicketHoldersBeyondTheAttendanceAreNotChargedBack) {
    bare_stadium();
    Verein_Stadion[human()][106] = 250;
    Manager_Daten[0][MZ::Eintrittspreis] = 20;
    for (uint16_t holders : {uint16_t(1000), uint16_t(60000)}) {
        Verein_Dauerkarten[human()] = holders;
        seed(7);
        const int32_t before = balance();
        const int32_t att = Zuschauer_Berechnen(human(), m_other, 0, 10, 0);
        const int32_t price = Manager_Daten[0][MZ::Eintrittspreis];
        // Holders have paid already, so 70 percent of them are taken off the gate, but no more
        // holders than came. 1,000 holders at 20 DM cost 700 * 20 = 14,000; for 60,000 the
        // attendance is the limit when it is smaller. The division comes before the price, so
        // fractions of a ticket are dropped.
        EXPECT_EQ(balance() - before, att * price - std::min<int32_t>(holders, att) * 70 / 100 * price);
    }
}

TEST_F(CrowdTest, TheNationalTeamGetsNoGateAndAEuropeanFinalCountsAsKindTwoForBoth) {
    bare_stadium();
    // A second manager at another club.
    Anzahl_Manager = 2;
    std::strcpy(Manager_Name(1), "Zweiter");
    Manager_U16_Setzen(1, MD::Verein, m_other);
    // Starting from 0, the balance read below is the share itself.
    Manager_I32_Setzen(1, MD::Kontostand, 0);
    seed(5);
    // 0x200 marks the European final, 0x80 neutral ground, and 8 is the interest. Kind 2 is the
    // third slot: two bytes on in the match counts and 2 * 4 = 8 bytes on in the sums.
    const int32_t att = Zuschauer_Berechnen(human(), m_other, 0x80 | 0x200 | 8, 10, 0);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(Manager_Daten[m][MZ::Heimspiele + 2], 1) << m;
        EXPECT_EQ(Manager_I32(m, MZ::Zuschauer_Summe + 8), att) << m;
    }
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), att * 22 / 2);
    Anzahl_Manager = 1;
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    const int32_t before = balance();
    seed(6);
    EXPECT_EQ(Zuschauer_Berechnen(Kein_Verein, m_other, 0x80, 10, 0), 70000);
    EXPECT_EQ(balance(), before);
}

TEST_F(CrowdTest, TheWorldChampionshipEntersItsPlacesAndPaysTheNationalCoach) {
    // Stores a team number low byte first: 360 is 0x168, so 0x68 and then 1.
    auto put = [](int record, int field, uint16_t team) {
        Wettbewerbe[record][field] = uint8_t(team), Wettbewerbe[record][field + 1] = uint8_t(team >> 8);
    };
    std::memset(WM_Daten, 0, sizeof WM_Daten);
    WM_Daten[0] = 0x85;
    put(8, WB::Sieger, 360), put(8, WB::Zweiter, Kein_Verein), put(9, WB::Sieger, 370), put(9, WB::Zweiter, 358);
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    const int32_t before = balance();
    WM_Abschluss();
    // Record 8 gives the first two places and record 9 the next two. An entry is 0x80 plus the
    // team number less 357: 360 gives 0x83, 370 gives 0x80 + 13, 358 gives 0x81. A place without a
    // team is a plain 0x80.
    EXPECT_EQ(WM_Daten[0], 0x83);
    EXPECT_EQ(WM_Daten[1], 0x80);
    EXPECT_EQ(WM_Daten[2], 0x80 | 13);
    EXPECT_EQ(WM_Daten[3], 0x81);
    EXPECT_EQ(WM_Daten[4], 0x85) << "the older entry moved down";
    EXPECT_EQ(balance() - before, 400000 + 600000);
}

TEST_F(CrowdTest, ContractBonusesByKindWithTheFederationsDeduction) {
    // The deduction kind sits above the low five bits: 0x20 >> 5 = 1 and 0x60 >> 5 = 3.
    struct Case {
        int kind;
        uint8_t deduction;
        int32_t paid;
        bool cleared;
    } const cases[] = {
        {0, 0, 1000, false},     // 10 % of 10,000
        {2, 0, 1000, false},     // per appearance
        {3, 0, 5000, true},      // one-off bonuses count five times
        {0, 0x20, 600, false},   // deduction kind 1: 40 % less
        {1, 0x60, 400, false},   // kind 3: 60 % less
        {0, 0x1F, 1000, false},  // the low bits are no deduction
    };
    for (const Case& c : cases) {
        uint8_t* e = Aufstellung[0][4];
        // Set again for each case, because paying a one-off bonus clears its percentage.
        e[18 + c.kind] = 10;
        // The value is stored low byte first: 0x2710 = 10,000, so 10 percent are 1,000 and five
        // times that 5,000.
        e[AE::Wert] = 0x10, e[AE::Wert + 1] = 0x27, e[AE::Wert + 2] = 0, e[AE::Wert + 3] = 0;
        Manager_Daten[0][MZ::Praemien_Abzug] = c.deduction;
        // With 0 as the last argument the call returns the full amount, even in the cases where a
        // deduction is set.
        EXPECT_EQ(Praemie_Zahlen(0, 4, c.kind, 0), c.kind > 2 ? 5000 : 1000) << "asked, not paid";
        // The last pairings hold club numbers of 256 and more: no deduction of their bytes.
        for (int i = 0; i < 12; ++i) Manager_U16_Setzen(0, MR::Letzte_Paarungen + 2 * i, uint16_t(300 + i));
        const int32_t before = balance(), stat = Manager_I32(0, MZ::Praemien_Summe);
        EXPECT_EQ(Praemie_Zahlen(0, 4, c.kind, 1), c.paid) << c.kind;
        EXPECT_EQ(before - balance(), c.paid);
        EXPECT_EQ(Manager_I32(0, MZ::Praemien_Summe) - stat, c.paid);
        EXPECT_EQ(e[18 + c.kind] == 0, c.cleared);
    }
    Aufstellung[0][4][18] = 0;
    EXPECT_EQ(Praemie_Zahlen(0, 4, 0, 1), 0);
}

TEST_F(CrowdTest, FacilityIncomeFollowsTheRatesAndLevels) {
    uint8_t* st = Verein_Stadion[human()];
    // 44 bytes cover the facilities from byte 0 and the level bytes written from 30 on.
    std::memset(st, 0, 44);
    st[5] = 50, st[30 + 5] = 2;    // 15 per 100 at level 2
    st[1] = 50, st[30 + 1] = 0x31;  // level 1 built, 3 on order
    // Facility 5 earns 15 * 10,000 * 2 / 100 = 3,000 and facility 1 earns 5 * 10,000 / 100 = 500.
    // The upper half of 0x31 is the order and brings nothing yet.
    EXPECT_EQ(Stadion_Einnahmen(0, 10000, 1), 15 * 10000 * 2 / 100 + 5 * 10000 / 100);
    EXPECT_EQ(Anlagen_Stufe(2, st), 0);
    EXPECT_EQ(Anlagen_Stufe(16, st), 0);
    // Facility 16 rises to level 1 through its own byte; no level byte is written for it.
    st[16] = 1;
    EXPECT_EQ(Anlagen_Stufe(16, st), 1);
}

}  // namespace
