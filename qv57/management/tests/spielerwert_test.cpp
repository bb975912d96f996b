// The valuation of players and the rating of market bids.
#include <gtest/gtest.h>

#include <cstring>

#include "management/spielerwert.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"

namespace {

using managementtest::ManagementTest;

class Valuation : public ManagementTest {};

TEST_F(Valuation, AgeSkillsPositionAndYearsGiveTheFeeAndTheWage) {
    // The age field counts from 16, so 9 means 25 years. Most rows change one input against the
    // first: the loan gives 710532 / 4 = 177633, and nine years give the same wage as five.
    // Contract years move the wage but not the fee.
    const struct {
        const char* what;
        int age_field, a, b, position, years, loan, value_c, value_d, bonus;
        uint32_t fee, wage;
    } cases[] = {
        {"16 years: grows, loses 20 basis points", 0, 50, 50, 1, 1, 0, 0, 0, 0, 710532, 13400},
        {"25 years: still grows", 9, 50, 50, 1, 1, 0, 0, 0, 0, 789734, 14800},
        {"26 years: grows by 90 %", 10, 50, 50, 1, 1, 0, 0, 0, 0, 757020, 15100},
        {"35 years: no growth, loses 18 points", 19, 50, 50, 1, 1, 0, 0, 0, 0, 539078, 13400},
        {"two years: one development step for the wage", 0, 50, 50, 1, 2, 0, 0, 0, 0, 710532, 15400},
        {"five years", 0, 50, 50, 1, 5, 0, 0, 0, 0, 710532, 21900},
        {"nine years count as five", 0, 50, 50, 1, 9, 0, 0, 0, 0, 710532, 21900},
        {"a loan quarters the fee only", 0, 50, 50, 1, 1, 1, 0, 0, 0, 177633, 13400},
        {"a goalkeeper adds 10 to the factor", 0, 50, 50, 0, 1, 0, 0, 0, 0, 781585, 14700},
        {"values, bonus and a high basis", 10, 80, 80, 2, 3, 0, 20, 30, 4, 2513014, 57300},
        {"top basis", 0, 95, 95, 3, 5, 0, 0, 0, 0, 3341826, 61900},
    };
    const uint16_t pl = player(3);
    for (const auto& c : cases) {
        shape(pl, c.age_field, c.a, c.b, c.position, 50, c.value_c, c.value_d, c.bonus);
        // Starting at 1 shows that the results are stored and not added to what was there.
        uint32_t fee = 1, wage = 1;
        // The bits 0xC000 say that the rest is a player number; without them the value is read as
        // a squad slot, as in the call after the loop.
        Spielerwert_Berechnen(0xC000 | pl, c.loan, 100, &fee, &wage, c.years, 0);
        EXPECT_EQ(fee, c.fee) << c.what;
        EXPECT_EQ(wage, c.wage) << c.what;
    }
    // The squad slot names the same player.
    uint32_t fee = 0, wage = 0;
    // The player still has the shape of the last row. Its fee returns even with one year instead
    // of five, as the fee does not depend on the years.
    Spielerwert_Berechnen(first_slot(club()) + 3, 0, 100, &fee, &wage, 1, 0);
    EXPECT_EQ(fee, 3341826u);
}

TEST_F(Valuation, PercentAndAgeFactorScaleTheResults) {
    const uint16_t pl = player(3);
    shape(pl, 0, 50, 50, 1);
    uint32_t fee = 0, wage = 0;
    Spielerwert_Berechnen(0xC000 | pl, 0, 50, &fee, &wage, 1, 0);
    EXPECT_EQ(fee, 710532u / 2);
    // 10 years from the peak at 10 % a year.
    Spielerwert_Berechnen(0xC000 | pl, 0, 100, &fee, &wage, 1, 10);
    // Age field 0 is 16 years, ten short of the peak at 26, so the surcharge is 10 x 10 % = 100 %
    // and the 13400 double.
    EXPECT_EQ(wage, 26800u);
}

TEST_F(Valuation, AWeakPlayersWageComesFromTheFloorDrawButNotHisFee) {
    const uint16_t pl = player(3);
    shape(pl, 0, 0, 0, 1);
    // The wage is drawn anew on each call, in hundreds from 1200 to 2000, so a single call would
    // prove little. The fee must come out the same each time.
    for (int i = 0; i < 20; ++i) {
        uint32_t fee = 0, wage = 0;
        Spielerwert_Berechnen(0xC000 | pl, 0, 100, &fee, &wage, 1, 0);
        EXPECT_EQ(fee, 112176u);
        EXPECT_GE(wage, 1200u);
        EXPECT_LE(wage, 2000u);
        EXPECT_EQ(wage % 100, 0u);
    }
}

TEST_F(Valuation, ASkillGrownPastNinetyNineKeepsTheLastStep) {
    const uint16_t pl = player(3);
    shape(pl, 0, 99, 99, 1);
    uint32_t fee = 0, wage = 0;
    Spielerwert_Berechnen(0xC000 | pl, 0, 100, &fee, &wage, 5, 0);
    // 99 + 1 = 100 takes the step of the nineties again: the basis is capped either way.
    EXPECT_GT(fee, 0u);
    // A start far beyond 99 must still end in a usable step; only a result above zero is asked
    // for, no exact amount.
    shape(pl, 0, 127, 127, 1);
    Spielerwert_Berechnen(0xC000 | pl, 0, 100, &fee, &wage, 5, 0);
    EXPECT_GT(wage, 0u);
}

TEST_F(Valuation, RoundedValuesCountContractMonthsAsYears) {
    const uint16_t pl = player(3);
    shape(pl, 0, 50, 50, 1);
    uint32_t fee = 0, wage = 0;
    // 17 months are rounded to one year and 18, a year and a half, to two. The wages are therefore
    // those of the one-year and two-year rows above, and the fee of 710532 becomes 710000.
    Spielerwert_Gerundet(0xC000 | pl, &fee, &wage, 0, 17, 100);
    EXPECT_EQ(fee, 710000u);
    EXPECT_EQ(wage, 13400u);
    Spielerwert_Gerundet(0xC000 | pl, &fee, &wage, 0, 18, 100);
    EXPECT_EQ(wage, 15400u);
}

// Rates bids on a single market entry of 88 bytes built by hand. SetUp states the demands and
// leaves all four bidder places empty; bid() then fills one of them.
class BidRating : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        std::memset(m_entry, 0, sizeof m_entry);
        // Bidder numbers are 16 bits wide, hence the step of 2; -1 means that nobody bids there,
        // since 0 could be a club.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(m_entry + TE::Bieter + 2 * i, -1);
        Feld_I32_Setzen(m_entry + TE::Forderung, 1234567);
        Feld_I32_Setzen(m_entry + TE::Gehaltsforderung, 20000);
        m_entry[TE::Mindestgehalt] = 80;
    }
    // i must be 0 to 3. The arrays have different widths: 2 bytes for the club, 4 for fee and
    // wage, 1 for the terms, whose low bits are the months and whose top bit marks a loan.
    void bid(int i, int16_t club, uint32_t fee, uint32_t wage, uint8_t terms) {
        Feld_I16_Setzen(m_entry + TE::Bieter + 2 * i, club);
        Feld_I32_Setzen(m_entry + TE::Abloese + 4 * i, int32_t(fee));
        Feld_I32_Setzen(m_entry + TE::Gehalt + 4 * i, int32_t(wage));
        m_entry[TE::Laufzeit + i] = terms;
    }
    uint8_t m_entry[88];
};

// 1234567 is rounded to 1230000, and the loan bid asks a quarter of that, 307500. The wage rises
// by 20 % for each year begun after the first: 12 months add nothing, 37 months add three steps
// and give 32000. Index -1 asks without a bid and gets one step, 24000.
TEST_F(BidRating, TheAskingPriceRoundsTheFeeAndRaisesTheWagePerYear) {
    bid(0, 40, 0, 0, 12);
    bid(1, 41, 0, 0, 0x80 | 6);
    bid(2, 42, 0, 0, 37);
    uint32_t fee = 0, wage = 0;
    Marktpreis_Berechnen(m_entry, &fee, &wage, 0);
    EXPECT_EQ(fee, 1230000u);
    EXPECT_EQ(wage, 20000u);
    Marktpreis_Berechnen(m_entry, &fee, &wage, 1);
    EXPECT_EQ(fee, 307500u);
    Marktpreis_Berechnen(m_entry, &fee, &wage, 2);
    EXPECT_EQ(wage, 32000u);
    Marktpreis_Berechnen(m_entry, &fee, &wage, -1);
    EXPECT_EQ(wage, 24000u);
}

TEST_F(BidRating, TheAskingFeeAlwaysPassesAndEightyNinePercentNever) {
    // The bidder must not be the manager's club, because a human bidder's bonuses would count
    // towards the wage.
    const uint16_t other = club() == 40 ? 41 : 40;
    bid(0, int16_t(other), 1230000, 20000, 12);
    // That is 1094700 against 1230000 asked. A bid below its limit is rated 0, not 89, and the
    // rounds are repeated so that a random draw could not pass unnoticed.
    bid(1, int16_t(other), 1230000 * 89 / 100, 15000, 12);
    for (int i = 0; i < 30; ++i) {
        uint32_t fp = 0, wp = 0;
        Gebot_Bewerten(first_slot(club()), m_entry, 0, &fp, &wp);
        EXPECT_EQ(fp, 100u);
        EXPECT_EQ(wp, 100u);
        Gebot_Bewerten(first_slot(club()), m_entry, 1, &fp, &wp);
        EXPECT_EQ(fp, 0u);
        EXPECT_EQ(wp, 0u) << "75 % is below the minimum of 80 %";
    }
}

TEST_F(BidRating, AHumanBiddersBonusesCountAsWage) {
    bid(0, int16_t(club()), 1230000, 15000, 12);
    uint32_t fp = 0, plain = 0, with_bonus = 0;
    Gebot_Bewerten(first_slot(club()) + 2, m_entry, 0, &fp, &plain);
    EXPECT_EQ(plain, 0u) << "75 % alone fails";
    // A point bonus of 20 % of the wage, 34 points a season: 15000 x 20 / 100 x 34 / 12 a month.
    m_entry[TE::Praemien + 1] = 20;
    Gebot_Bewerten(first_slot(club()) + 2, m_entry, 0, &fp, &with_bonus);
    // 3000 x 34 / 12 = 8500 a month, so 23500 against 20000 gives 117 after integer division. The
    // rating is not capped at 100.
    EXPECT_EQ(with_bonus, (15000u + 3000u * 34u / 12u) * 100u / 20000u);
}

}  // namespace
