// The money between turns: securities, the day's interest and the rich manager's mishap, the
// share prices and their split, wealth by kinds, instalments, the boards and agreements.
#include <gtest/gtest.h>

#include <cstring>

#include "game_fixture.h"
#include "league/geld.h"
#include "league/welt.h"
#include "platform/system/common.h"

namespace {

using leaguetest::GameTest;

// Sets a manager's money and holdings by hand, runs the daily or monthly steps and compares the
// outcome with amounts worked out beforehand. Each test begins with a new one-manager game in
// which balance, credit line, savings, securities, boards, agreements and shareholdings are wiped,
// so that only what the test puts in can count. Values go in through the Manager accessors or as
// raw bytes at named offsets, and results are read from the balance, the records themselves or the
// news ring.
class MoneyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The game has to exist before the wiping below, which clears what starting it may have
        // left in the records.
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        Manager_I32_Setzen(0, MD::Kontostand, 0);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_I32_Setzen(0, MG::Ersparnisse, 0);
        std::memset(Manager_Daten[0] + MG::Wertpapiere, 0, 120);
        std::memset(Banden_Besitzer, 0, sizeof Banden_Besitzer);
        std::memset(Zahlungsvertraege, 0, sizeof Zahlungsvertraege);
        for (auto& share : Aktien) std::memset(share + AK::Bestand, 0, 8);
    }
    static int32_t balance(int m = 0) { return Manager_I32(m, MD::Kontostand); }
    // Fills one 12-byte record: amount at 0, due day at 4, rate at 8 and years at 9. The rate
    // counts tenths of a percent, so 50 means 5 %. Ten such records make up the 120 bytes cleared
    // in SetUp.
    static void paper(int i, int32_t amount, uint32_t due, uint8_t rate, uint8_t years) {
        uint8_t* e = Manager_Daten[0] + MG::Wertpapiere + 12 * i;
        std::memcpy(e, &amount, 4);
        std::memcpy(e + 4, &due, 4);
        e[8] = rate, e[9] = years;
    }
};

TEST_F(MoneyTest, ASecurityFallsDueOnItsDayWithCompoundInterest) {
    // At 5 % the amount grows from 100,000 to 105,000 and then to 110,250.
    EXPECT_EQ(Zinseszins(100000, 2, 50), 110250);
    EXPECT_EQ(Zinseszins(100000, 0, 50), 100000);
    // Entry 3 is used so that entry 0 stays the first free place.
    paper(3, 100000, Spieltag_Zaehler + 1, 50, 2);
    EXPECT_EQ(Wertpapier_Freier_Platz(0), 0);
    Wertpapiere_Faellig();
    EXPECT_EQ(balance(), 0) << "not yet due";
    ++Spieltag_Zaehler;
    Wertpapiere_Faellig();
    EXPECT_EQ(balance(), 110250);
    EXPECT_EQ(news_with("Wertpapier f\x84llig!"), 1);
    // With all ten records holding an amount there is no free place, which is reported as 255
    // rather than as an index.
    for (int i = 0; i < 10; ++i) paper(i, 1000, 0, 50, 1);
    EXPECT_EQ(Wertpapier_Freier_Platz(0), 255);
}

TEST_F(MoneyTest, TheDaysInterestByBalanceCreditAndSavings) {
    // A positive interest is a charge and a negative one a credit. In the second row 12 % of
    // 50,000 over 365 days is 16.4, cut to 16. In the fourth, 2 % of all 19,999 would already give
    // 1 a day, while the one full 10,000 gives 0.
    struct Case {
        int32_t balance, credit, savings, interest;
    } const cases[] = {
        {-150000, 100000, 0, 56},    // 24 beyond the line + 32 on the line used
        {-50000, 100000, 0, 16},     // within the line: 12 % only
        {365000, 0, 0, -10},         // 1 % a year as income
        {0, 0, 19999, -0},           // savings count in full 10,000s
        {0, 0, 3650000, -200},       // 2 % a year
    };
    for (const Case& c : cases) {
        Manager_I32_Setzen(0, MD::Kontostand, c.balance);
        Manager_I32_Setzen(0, MD::Kreditrahmen, c.credit);
        Manager_I32_Setzen(0, MG::Ersparnisse, c.savings);
        EXPECT_EQ(Tagesereignis_Pruefen(0), c.interest) << c.balance << " " << c.savings;
        EXPECT_EQ(balance(), c.balance) << "asking books nothing";
        // Argument 1 books what argument 0 only reports. Subtracting the interest turns a negative
        // value into income.
        Tagesereignis_Pruefen(1);
        EXPECT_EQ(balance(), c.balance - c.interest);
    }
}

TEST_F(MoneyTest, AVeryRichManagerLosesTenToTwentyMillionEveryDay) {
    for (int day = 0; day < 3; ++day) {
        Manager_I32_Setzen(0, MD::Kontostand, 100000001 + day);
        const int32_t before = balance();
        Tagesereignis_Pruefen(1);
        // The day's 1 % interest is credited in the same step and hides part of the loss, so it is
        // added back: 100,000,001 / 36,500 gives 2,739.
        const int32_t lost = before - balance() + before / 36500;
        EXPECT_GE(lost, 10000000);
        EXPECT_LE(lost, 20000000);
        EXPECT_EQ(lost % 1000, 0);
    }
    EXPECT_EQ(news_with("Dumm gelaufen!"), 3);
    // 99,997,261 / 36,500 is also 2,739, so the interest brings the balance to exactly 100
    // million, the highest amount that is still spared.
    Manager_I32_Setzen(0, MD::Kontostand, 100000000 - 2739);
    Tagesereignis_Pruefen(1);
    EXPECT_EQ(balance(), 100000000) << "not above 100 million after the interest: only the interest";
}

TEST_F(MoneyTest, SharePricesStayInTheirBandAndTheCeilingSplitsTheHoldings) {
    for (int d = 0; d < 400; ++d) {
        Aktienkurse_Tag();
        for (auto& share : Aktien) {
            uint32_t price;
            std::memcpy(&price, share + AK::Kurs, 4);
            ASSERT_GE(price, 3000u);
            ASSERT_LE(price, 300000u);
            // The quotation is stored as two bytes, low byte first.
            const int q = share[AK::Notiz] | share[AK::Notiz + 1] << 8;
            ASSERT_GE(q, 30);
            ASSERT_LE(q, 3000);
        }
    }
    uint8_t* a = Aktien[5];
    const uint32_t top = 300000;
    std::memcpy(a + AK::Kurs, &top, 4);
    // The split doubles the 7 shares to 14, while the price stays at the ceiling of 300,000
    // instead of being halved.
    a[AK::Bestand] = 7, a[AK::Bestand + 2] = 0;
    a[AK::Notiz] = uint8_t(3 * 900), a[AK::Notiz + 1] = uint8_t(3 * 900 >> 8);
    Aktienkurse_Tag();
    EXPECT_EQ(a[AK::Bestand], 14) << "the daily growth lifts it over the ceiling";
    uint32_t price;
    std::memcpy(&price, a + AK::Kurs, 4);
    EXPECT_EQ(price, 300000u);
}

TEST_F(MoneyTest, WealthByKinds) {
    Manager_I32_Setzen(0, MD::Kontostand, 1000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 50000);
    Manager_I32_Setzen(0, MG::Ersparnisse, 200);
    paper(0, 30000, 0, 40, 1);
    // Owners are stored as manager number plus one, with 0 for nobody, so 1 means manager 0. Board
    // 12 has its value in row 1, column 2, at ten boards a row.
    Banden_Besitzer[12] = 1;
    Banden_Wert[1][2] = 4000;
    Aktien[0][AK::Bestand] = 2;
    Aktien[0][AK::Notiz] = 90, Aktien[0][AK::Notiz + 1] = 0;
    int32_t* loan = Zahlungsvertrag(0, 0);
    loan[ZV::Gesamt] = 10000, loan[ZV::Gezahlt] = 2500, loan[ZV::Rate] = 500;
    EXPECT_EQ(Vermoegen_Berechnen(64, 0, 0), 50000) << "the credit line alone";
    // The 180 are two shares at a quotation of 90. The loan enters this total with its full
    // 10,000, whereas the debt asked for on its own is 10,000 less the 2,500 paid.
    EXPECT_EQ(Vermoegen_Berechnen(32, 0, 1), 1000 + 200 + 4000 + 180 - 10000 + 30000) << "never the credit line";
    EXPECT_EQ(Vermoegen_Berechnen(16, 0, 1), 7500) << "the debt";
    EXPECT_EQ(Vermoegen_Berechnen(16, 0, 2), 0) << "another lender";
    EXPECT_EQ(Vermoegen_Berechnen(8 | 4, 1, 0), 2) << "holdings without prices";
    // The kinds are bits and add up: 50,000 of credit line and 30,000 in securities.
    EXPECT_EQ(Vermoegen_Berechnen(64 | 128, 0, 0), 80000);
}

TEST_F(MoneyTest, InstalmentsByMonthsWithEveryTermCovered) {
    // Every division drops its remainder, so the order counts: 10,000 / 12 gives 833, and 1,120 *
    // 833 / 100 gives 9,329.
    EXPECT_EQ(Raten_Betrag(12, 100000), 1120 * 833 / 100);  // factor 112: 1,120 x (10,000 / 12) / 100
    EXPECT_EQ(Raten_Betrag(0, 0), 0);
    EXPECT_EQ(Raten_Betrag(1, 50), 1) << "a small credit still costs 1 DM";
    EXPECT_EQ(Raten_Betrag(48, 8000000), 128800 * (10000 / 61) / 100);  // factor 161
    EXPECT_EQ(Raten_Betrag(99, 8000000), Raten_Betrag(48, 8000000)) << "beyond 48 months the last factor";
}

TEST_F(MoneyTest, TheMonthlySettlementPaysBoardsAndAgreementsAndEndsThem) {
    Anzahl_Manager = 2;
    std::strcpy(Manager_Name(1), "Zweiter");
    Manager_U16_Setzen(1, MD::Verein, 7);
    Manager_I32_Setzen(1, MD::Kontostand, 0);
    Banden_Besitzer[3] = 2;  // row 0: manager 1
    Banden_Wert[0][3] = 200000;
    int32_t* a = Zahlungsvertrag(0, 2);  // manager 0 pays manager 1
    // One of two months is already paid, so the next settlement is the last one and has to clear
    // the instalment.
    a[ZV::Gesamt] = 3000, a[ZV::Rate] = 1000, a[ZV::Monate] = 2, a[ZV::Gezahlt_Monate] = 1, a[ZV::Gezahlt] = 1000;
    // Manager 1 receives 300 for his board and 1,000 from the agreement. The settlement below must
    // book the same amounts that are only asked for here.
    EXPECT_EQ(Werbe_Saldo(1, 1, 0), 300 + 1000);
    EXPECT_EQ(Werbe_Saldo(0, 2, 0), -1000);
    EXPECT_EQ(Werbe_Saldo(0, 2 | 4, 5), -1000) << "one month left";
    Werbung_Monatsabrechnung();
    EXPECT_EQ(balance(0), -1000);
    EXPECT_EQ(balance(1), 300 + 1000);
    EXPECT_EQ(Manager_I32(0, MG::Vertrags_Ausgaben), 1000);
    EXPECT_EQ(a[ZV::Rate], 0) << "the last month clears the agreement";
    EXPECT_NE(Banden_Wert[0][3], 200000) << "the value drifts";
}

TEST_F(MoneyTest, OffersFollowTheMarketLevelWhichStaysInItsBand) {
    for (int month = 0; month < 200; ++month) {
        Zinsniveau_Aendern();
        ASSERT_GE(Zinsniveau, 40);
        ASSERT_LE(Zinsniveau, 90);
    }
    Zinsniveau = 50;
    Festgeld_Angebote_Erzeugen();
    const auto* e = reinterpret_cast<const uint8_t*>(Festgeld_Angebote);
    for (int i = 0; i < 10; ++i) {
        // The rate slides from the market level towards 70 as the term grows: 50 + 0 + 2 = 52 for
        // one year, 5 + 63 + 2 = 70 for ten. One step less is also accepted.
        const int32_t rate = (10 - i) * 50 / 10 + i * 70 / 10 + 2;
        EXPECT_TRUE(e[12 * i + 8] == rate || e[12 * i + 8] == rate - 1) << i;
        EXPECT_EQ(e[12 * i + 9], i + 1);
        EXPECT_LE(e[12 * i + 10], 9);
        int32_t amount;
        std::memcpy(&amount, e + 12 * i, 4);
        EXPECT_EQ(amount % 100000, 0);
        EXPECT_GE(amount, 100000);
    }
}

}  // namespace
