// The monthly money of a human manager's club and the club standing.
#include <gtest/gtest.h>

#include <cstring>

#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/geld.h"
#include "league/vereinswerte.h"
#include "league/wettbewerb.h"
#include "management/monatsgeld.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/system/common.h"

namespace {

using managementtest::ManagementTest;

// Checks the monthly income and expenses of manager 0's club, and the club standing, against exact
// sums. SetUp strips the club of what earns or costs money, so each test switches on one source,
// and what remains is the stadium's fixed cost of 74,400. entry() and insure() write the wage and
// insurance data of single squad places. Standing builds on this and also clears the titles and
// European places. The amounts live in global tables, so figures that are to be compared have to
// be read before the call that books them.
class MonthlyMoney : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        // January, because the bonus test relies on six months being left in the season.
        Date_Month = 1;
        // A plain club: no stadium levels or facilities, no contracts, staff or advertising.
        uint8_t* st = Verein_Stadion[club()];
        // Bytes 0 to 5 say which facilities exist, and the eight bytes from 74 hold the stadium
        // levels.
        std::memset(st, 0, 6);
        for (int i = 0; i < 8; ++i) st[74 + i] = 0;
        std::memset(Manager_Daten[0] + MD::Vertraege, 0, 16 * 24);
        for (int k = 0; k < 2; ++k) Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_1 + 4 * k, 0);
        // Six 32-bit amounts that count as expenses; the booking test fills them one by one.
        std::memset(Nachwuchs[0] + 16, 0, 24);
        Manager_Daten[0][MV::Sonstige_Ausgaben] = 0;
        for (auto& e : Aufstellung[0]) {
            Feld_I32_Setzen(e + AE::Wert, 0);
            e[AE_Praemienwort] = e[AE_Praemienwort + 1] = 0;
            std::memset(e + AE_Praemien, 0, 7);
        }
    }
    uint8_t* entry(int k) { return Aufstellung[0][k]; }
    static void insure(uint8_t* e, uint16_t word) {
        // The word is stored low byte first; 0x4000 | 150 becomes the bytes 0x96 and 0x40.
        e[AE_Praemienwort] = uint8_t(word);
        e[AE_Praemienwort + 1] = uint8_t(word >> 8);
    }
};

TEST_F(MonthlyMoney, TheStadiumCostsItsFixedSumAndItsLevels) {
    EXPECT_EQ(Stadion_Kosten(0), 74400);
    Verein_Stadion[club()][74] = 0xF2;  // level 2, an ordered level in the high bits
    Verein_Stadion[club()][81] = 7;
    // Only the low four bits of 0xF2 count, giving level 2: 74,400 + 26,000 + 14,000 = 114,400.
    EXPECT_EQ(Stadion_Kosten(0), 74400 + 2 * 13000 + 7 * 2000);
    // Facilities 1 and 5 present with their counts; facility 0 earns nothing.
    uint8_t* st = Verein_Stadion[club()];
    st[0] = st[1] = st[5] = 1;
    // The count sits in the low four bits: 0x22 gives 2, so facility 1 earns 10,000 and facility 5
    // adds 8,000.
    st[30] = 3, st[31] = 0x22, st[35] = 1;
    EXPECT_EQ(Stadion_Einnahmen(), 2 * 5000 + 8000);
    // Without a club even the fixed sum is dropped, so both results are 0.
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    EXPECT_EQ(Stadion_Kosten(0), 0);
    EXPECT_EQ(Stadion_Einnahmen(), 0);
}

TEST_F(MonthlyMoney, SalariesAndInsuranceOfTheSquad) {
    Feld_I32_Setzen(entry(0) + AE::Wert, 10000);
    Feld_I32_Setzen(entry(1) + AE::Wert, 20000);
    insure(entry(0), 150);               // 1,500 DM a month
    insure(entry(1), 0x4000 | 150);      // uninsured: nothing, though the entry before has a premium
    // The second argument is a set of bits: 2 asks for the wages, 8 for the insurance, and 14
    // includes both, 30,000 + 1,500.
    EXPECT_EQ(Spieler_Kosten(0, 2), 30000);
    EXPECT_EQ(Spieler_Kosten(0, 8), 1500);
    // Read after the two single queries, so the check below measures the call with 14 alone. That
    // call adds the wages to the statistic and leaves the insurance out.
    const int32_t salaries = Feld_I32(Manager_Daten[0] + MV::Gehaelter);
    EXPECT_EQ(Spieler_Kosten(0, 14), 31500);
    EXPECT_EQ(Feld_I32(Manager_Daten[0] + MV::Gehaelter), salaries + 30000);
}

TEST_F(MonthlyMoney, GoalAndSuccessBonusesOfAContract) {
    const uint16_t pl = player(0);
    uint8_t* e = entry(0);
    Feld_I32_Setzen(e + AE::Wert, 12000);
    e[AE_Praemien] = 10;          // 10 % of the wage a goal
    e[AE::Vertragsmonate] = 30;   // runs beyond the season
    // A goalkeeper scores only when he is stronger than his squad and the count is adjusted.
    shape(pl, 5, 99, 99, 0);
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 0), 0);
    // 10 percent of 12,000 is 1,200 a goal; one goal a year spread over 12 months gives 100.
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 1), 1200 * 1 / 12);
    shape(pl, 5, 1, 1, 0);
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 1), 0) << "no goals below zero";
    // A forward expects 8 goals, 34 points and 25 appearances.
    shape(pl, 5, 50, 50, 3);
    e[AE_Praemien + 1] = 5, e[AE_Praemien + 2] = 255;
    // 5 percent of 12,000 is 600 a point, so the month costs 800 for goals and 1,700 for points.
    // The 255 in the byte after it adds nothing.
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 0), 1200 * 8 / 12 + 600 * 34 / 12);
    // The champion's bonus of a contract that ends in January's six months left is spread.
    std::memset(e + AE_Praemien, 0, 7);
    // This byte counts in steps of 5 percent, so 20 stands for the full 12,000.
    e[AE_Praemien + 3] = 20;      // 100 % of the wage for the title
    ASSERT_EQ(Erfolgspraemie(0, e, 0, 0), 12000);
    // Two months left share the 12,000, 6,000 each. With 8 months the contract outlasts the six
    // left in the season, and the title bonus is not spread at all.
    e[AE::Vertragsmonate] = 2;
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 0), 6000);
    e[AE::Vertragsmonate] = 8;
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 0), 0);
    e[AE::Vertragsmonate] = 63;   // a loan never
    EXPECT_EQ(Spieler_Praemien(0, 0, e, pl, 0), 0);
}

TEST_F(MonthlyMoney, ExpensesNeverNegativeIncomeMay) {
    // A large negative amount outweighs the 74,400 of the stadium; the sum is held at 0 and not
    // returned as a gain.
    Feld_I32_Setzen(Nachwuchs[0] + 16, -5000000);
    EXPECT_EQ(Ausgaben_Berechnen(0), 0);
    Manager_I32_Setzen(0, MD::Kontostand, -50000000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
    EXPECT_LT(Einnahmen_Berechnen(0), 0);
}

TEST_F(MonthlyMoney, TheDailyInterestCountsTodaysMonthWhateverDatePrintedLast) {
    Manager_I32_Setzen(0, MD::Kontostand, -3650000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
    // The daily figure has to apply today, or the two results would agree without testing it.
    ASSERT_NE(Tagesereignis_Pruefen(0), 0);
    const int32_t today = Einnahmen_Berechnen(0);
    // A page prints a date of a 30-day month (a record's, a news item's).
    char text[64] = "";
    // Date_Text leaves the month it printed in Date_Month. Steps of 20 days are shorter than any
    // month, so month 9 cannot be skipped and the loop ends.
    for (uint32_t d = Spieltag_Zaehler; Date_Month != 9; d += 20) Date_Text(d, text, 0);
    EXPECT_EQ(Einnahmen_Berechnen(0), today);
}

TEST_F(MonthlyMoney, BookingFillsEachStatistic) {
    uint8_t* r = Manager_Daten[0];
    // The statistics add up, so they are cleared to allow a comparison with absolute amounts.
    std::memset(r + 2172, 0, 72);
    Feld_I32_Setzen(r + MV::Werbung_1, 3000);
    Feld_I32_Setzen(r + MV::Werbung_2, 4000);
    // The amounts run from 1,000 to 6,000, 21,000 together. The first three go into one youth
    // figure of 6,000, the last three into a staff figure each.
    for (int k = 0; k < 6; ++k) Feld_I32_Setzen(Nachwuchs[0] + 16 + 4 * k, 1000 * (k + 1));
    r[MV::Sonstige_Ausgaben] = 9;
    Feld_I32_Setzen(r + MD::Vertraege + 24 * 2, 50000);
    Feld_I32_Setzen(r + MD::Vertraege + 24 * 14, 70000);
    Feld_I32_Setzen(r + MD::Vertraege + 24 * 15, 90000);
    // The argument 1 makes both calls book into the statistics; with 0 they only calculate.
    const int32_t costs = Ausgaben_Berechnen(1), income = Einnahmen_Berechnen(1);
    EXPECT_EQ(costs, 74400 + 7000 + 21000 + 9000);
    EXPECT_EQ(income, 210000);
    const struct {
        int offset;
        int32_t amount;
    } stats[] = {{MV::Stat_Stadion, 74400}, {MV::Stat_Werbung, 3000}, {MV::Stat_Werbung + 4, 4000},
                 {MV::Stat_Jugend, 6000},   {MV::Stat_Personal, 4000}, {MV::Stat_Personal + 4, 5000},
                 {MV::Stat_Personal + 8, 6000}, {MV::Stat_Sonstige, 9000}, {MV::Stat_Banden, 50000},
                 {MV::Stat_Trikot, 70000},  {MV::Stat_TV, 90000},   {MV::Stat_Anlagen, 0}};
    for (const auto& s : stats) EXPECT_EQ(Feld_I32(r + s.offset), s.amount) << s.offset;
}

TEST_F(MonthlyMoney, WithoutATicketPriceTheNeededCrowdIsTheCostPerHomeMatch) {
    Manager_Daten[0][MV::Eintrittspreis] = 0;
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    // A year's shortfall shared among 17 home matches: 74,400 a month gives 892,800 / 17 = 52,517.
    // At a ticket price of 20 that is 2,625 spectators, and at price 0 the undivided amount comes
    // back.
    const int32_t per_match = (Ausgaben_Berechnen(0) - Einnahmen_Berechnen(0)) * 12 / 17;
    EXPECT_EQ(Benoetigte_Zuschauer(), per_match);
    Manager_Daten[0][MV::Eintrittspreis] = 20;
    EXPECT_EQ(Benoetigte_Zuschauer(), per_match / 20);
}

// Starts from a club without titles or European places. 4095 marks an empty entry, so a title set
// by a test is the only thing that can raise the standing.
class Standing : public MonthlyMoney {
protected:
    void SetUp() override {
        MonthlyMoney::SetUp();
        for (int r : {0, 15, 19, 21}) Wettbewerb_U16_Setzen(r, WB::Sieger, 4095);
        std::fill(std::begin(UEFA_Teilnehmer), std::end(UEFA_Teilnehmer), uint16_t(4095));
        std::fill(std::begin(Landesmeister_Teilnehmer), std::end(Landesmeister_Teilnehmer), uint16_t(4095));
        std::fill(std::begin(Pokalsieger_Teilnehmer), std::end(Pokalsieger_Teilnehmer), uint16_t(4095));
        Titeltraeger[0] = 4095;
    }
};

TEST_F(Standing, OnlyAHumanChampionGainsAndOnlyWithPayIsPaid) {
    // A computer club for comparison, 7 if the manager happens to run 6.
    const uint16_t other = club() == 6 ? 7 : 6;
    const int32_t plain = Vereins_Ansehen(club(), 0), other_plain = Vereins_Ansehen(other, 0);
    Titeltraeger[0] = other;
    EXPECT_EQ(Vereins_Ansehen(other, 1), other_plain) << "a computer champion";
    Titeltraeger[0] = club();
    const int32_t balance = Manager_I32(0, MD::Kontostand);
    // A title adds 8 points, capped at 100: 95 becomes 100, not 103. With 0 as second argument the
    // standing is only worked out; with 1 the 700,000 are paid, counted as prize money and
    // reported.
    EXPECT_EQ(Vereins_Ansehen(club(), 0), std::min(plain + 8, 100));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance);
    EXPECT_EQ(news_with("Riesenfete!"), 0);
    const int32_t prizes = Feld_I32(Manager_Daten[0] + MV::Stat_Preise);
    Vereins_Ansehen(club(), 1);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance + 700000);
    EXPECT_EQ(Feld_I32(Manager_Daten[0] + MV::Stat_Preise), prizes + 700000);
    EXPECT_EQ(news_with("Riesenfete!"), 1);
}

TEST_F(Standing, TitlesAndEuropeanClassesRaiseTheStanding) {
    const int32_t plain = Vereins_Ansehen(club(), 0);
    // A single place in the list of participants is enough for class 1, worth the same 8 points as
    // the championship.
    UEFA_Teilnehmer[10] = club();
    EXPECT_EQ(Internationale_Klasse(club()), 1);
    EXPECT_EQ(Vereins_Ansehen(club(), 0), std::min(plain + 8, 100));
    Wettbewerb_U16_Setzen(15, WB::Sieger, club());
    const int32_t balance = Manager_I32(0, MD::Kontostand);
    Vereins_Ansehen(club(), 1);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance + 700000);
    EXPECT_EQ(news_with("Geldregen!"), 1);
    // The text is in the DOS code page, where 0x81 is ü and 0x84 is ä. Each escape ends at the
    // next letter because that is not a hex digit.
    EXPECT_EQ(news_with("F\x81r den Gewinn des Wettbewerbs \"UEFA-Cup\" erh\x84lt Ihr Verein eine Pr\x84mie von "), 1);
}

}  // namespace
