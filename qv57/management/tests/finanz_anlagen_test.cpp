// The investments of the finance menu: shares (limit, fee, sale, adviser, chart, ticker), fixed
// deposits (interest, depot, surcharge, early sale), the savings book and the daily assistant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/geld.h"
#include "league/saisonende.h"
#include "league/spieldaten.h"
#include "management/aktien.h"
#include "management/festgeld.h"
#include "management/finanz_menue.h"
#include "management/monatsgeld.h"
#include "management/sparbuch.h"
#include "management/transfer_daten.h"
#include "management/ueberblick.h"
#include "management_fixture.h"
#include "match/interviews.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// The calculator's last limits and the answer it gives.
int32_t rechner_max = -1, rechner_antwort = 0, rechner_fragen = 0;
// Stands in for the input box. A negative scripted answer means "take the offered maximum", while
// zero or more is returned as it is, without a cut to max. The limit and the number of calls are
// kept so that a test can check both what was offered and whether anything was asked.
int32_t rechner(const char*, int32_t, int32_t max, int32_t, int32_t, int32_t, int32_t) {
    rechner_max = max;
    ++rechner_fragen;
    return rechner_antwort < 0 ? max : rechner_antwort;
}

// Gives each test a known starting state for manager 0. The tests set prices, holdings and
// balances directly, call the management functions, then read the same globals back. The
// calculator and the dialogs are scripted, so nothing waits for input.
class Investments : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        reset();
    }
    // Called from SetUp and again by tests that loop over cases, so that one case leaves nothing
    // to the next. It is virtual because the assistant tests extend it; SetUp runs after
    // construction, so the derived version is the one reached.
    virtual void reset() {
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        Finanz_Rechner = rechner;
        rechner_max = -1, rechner_antwort = 0, rechner_fragen = 0;
        Dialog_Antworten = Dialog_Skript{};
        for (int k = 0; k < Aktien_Arten; ++k) {
            price(k, 100);
            for (int m = 0; m < 4; ++m) Aktie_Bestand_Setzen(k, m, 0), Aktie_Kaufkosten_Setzen(k, m, 0);
        }
        // An all-zero record is an empty place in the depot, so this frees the ten places of
        // manager 0.
        for (int i = 0; i < 10; ++i) std::memset(Festgeld_Papier(0, i), 0, 12);
        // With one million and no credit line, a twentieth is 50,000, the figure behind the share
        // limits below.
        Manager_I32_Setzen(0, MD::Kontostand, 1000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_I32_Setzen(0, MD::Saldo_Referenz, 0);
        Manager_I32_Setzen(0, SB::Saldo, 0);
        Manager_Daten[0][SB::Anzahl] = 0;
        std::memset(Vereinsereignisse[0], 0, sizeof Vereinsereignisse[0]);
        Vereinsereignis_Anzahl[0] = 0;
    }
    // The calculator pointer is a global that outlives the fixture, so the real input function is
    // put back before the base class cleans up.
    void TearDown() override {
        Finanz_Rechner = Rechner_Eingabe;
        ManagementTest::TearDown();
    }
    // Sets all 44 prices of a share (today's too).
    static void price(int k, int p, int yesterday = -1) {
        // The last entry is today and the one before it yesterday, so a given yesterday changes
        // index Aktien_Tage - 2 alone. Prices are stored as two bytes, low byte first: 500 becomes
        // 0xF4, 0x01.
        for (int d = 0; d < Aktien_Tage; ++d) {
            const int v = d == Aktien_Tage - 2 && yesterday >= 0 ? yesterday : p;
            Aktien[k][AK::Verlauf + 2 * d] = uint8_t(v), Aktien[k][AK::Verlauf + 2 * d + 1] = uint8_t(v >> 8);
        }
    }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    static std::string last() { return Dialog_Antworten.Texte.empty() ? "" : Dialog_Antworten.Texte.back(); }
    // Looks through all event slots of manager 0 by their first element, without relying on the
    // event counter.
    static bool event43() {
        for (const auto& e : Vereinsereignisse[0])
            if (e[0] == 43) return true;
        return false;
    }
    // Puts shares in the depot without booking money. The cost is the total paid for all n shares,
    // not a price per share.
    static void hold(int k, int n, int cost) { Aktie_Bestand_Setzen(k, 0, n), Aktie_Kaufkosten_Setzen(k, 0, cost); }
};

// --- Shares -------------------------------------------------------------------------------------

TEST_F(Investments, ATwentiethOfBalanceAndCreditBuysShares) {
    Aktie_Gewaehlt = 3;
    price(3, 250);
    // 1,000,000 / 20 = 50,000, and 50,000 / 250 = 200 shares.
    EXPECT_EQ(Aktien_Kauflimit(), 200);
    rechner_antwort = -1;  // the calculator's maximum
    // 200 shares at 250 cost 50,000; the other 750 are the fee of 1.5 percent. The fee lies on top
    // of the twentieth, so it does not lower the number of shares, and it is part of the recorded
    // cost.
    EXPECT_EQ(Aktien_Kaufen(0), 50750);
    EXPECT_EQ(rechner_max, 200);
    EXPECT_EQ(Aktie_Bestand(3, 0), 200);
    EXPECT_EQ(Aktie_Kaufkosten(3, 0), 50750);
    EXPECT_EQ(balance(), 1000000 - 50750);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), -50750);
    // What is held counts against the twentieth, whichever kind it is.
    Aktie_Gewaehlt = 4;
    // The account is filled up again so that the held shares of kind 3 are the one thing that can
    // use up the limit. The limit may come out negative, hence the check for at most zero.
    Manager_I32_Setzen(0, MD::Kontostand, 1000000);
    EXPECT_LE(Aktien_Kauflimit(), 0);
    EXPECT_EQ(Aktien_Kaufen(5), 0);
    EXPECT_EQ(Aktie_Bestand(4, 0), 0);
}

TEST_F(Investments, HoldingsStopAt9999) {
    Aktie_Gewaehlt = 0;
    price(0, 10);
    Manager_I32_Setzen(0, MD::Kontostand, 100000000);
    hold(0, 9990, 0);
    // The money would allow 5,000,000 / 10 = 500,000 shares, so the ceiling on holdings decides:
    // 9999 - 9990 = 9.
    EXPECT_EQ(Aktien_Kauflimit(), 9);
    // 9 shares at 10 cost 90, and 1.5 percent of that is 1.35, of which 1 is charged: 91.
    EXPECT_EQ(Aktien_Kaufen(50), 91) << "a given number is cut to the limit";
    EXPECT_EQ(Aktie_Bestand(0, 0), 9999);
}

TEST_F(Investments, NoRoomIsReportedOnlyWhenTheMoneyBuysAShare) {
    Aktie_Gewaehlt = 1;
    price(1, 500);
    hold(2, 10, 60000);  // already more than a twentieth of 1,000,000
    // The balance could pay for a share of 500, but the 60,000 in kind 2 exceed the 50,000
    // allowed, so the refusal is explained by a message.
    EXPECT_EQ(Aktien_Kaufen(0), 0);
    EXPECT_EQ(last(), Text(Aktien_Meldung_Voll));
    Dialog_Antworten.Texte.clear();
    Manager_I32_Setzen(0, MD::Kontostand, 400);
    EXPECT_EQ(Aktien_Kaufen(0), 0);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << "400 DM buy no share of 500 DM";
    // Covers both calls: without room the purchase ends before the calculator is opened.
    EXPECT_EQ(rechner_fragen, 0);
}

TEST_F(Investments, ASaleLowersTheCostByTheAverageAndPaysWithoutFee) {
    Aktie_Gewaehlt = 5;
    price(5, 120);
    hold(5, 3, 301);  // average 100 (unsigned division)
    // The average is 301 / 3 = 100 with the rest dropped, so two sold shares take 200 off the cost
    // and 101 stay with the last one. The proceeds are 2 * 120 = 240 in full.
    EXPECT_EQ(Aktien_Verkaufen(2), 240);
    EXPECT_EQ(Aktie_Bestand(5, 0), 1);
    EXPECT_EQ(Aktie_Kaufkosten(5, 0), 101);
    EXPECT_EQ(balance(), 1000240);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), 240);
    rechner_antwort = -1;
    // Zero asks for the number, and the limit offered is the one share still held. Its average is
    // now 101 / 1, so the cost ends at exactly zero and no rounding rest stays behind.
    EXPECT_EQ(Aktien_Verkaufen(0), 120);
    EXPECT_EQ(rechner_max, 1);
    EXPECT_EQ(Aktie_Kaufkosten(5, 0), 0) << "nothing left, no cost left";
    EXPECT_EQ(Aktien_Verkaufen(0), 0) << "none held";
}

TEST_F(Investments, OnlyALossAbove50000IsAClubEvent) {
    struct Case {
        int price;
        bool event;
    };
    // The shares cost 150 each. At 90 the loss is 1000 * 60 = 60,000 and is reported; at 100 it is
    // exactly 50,000, which is not yet above the limit; at 150 there is no loss.
    for (const Case c : {Case{90, true}, Case{100, false}, Case{150, false}}) {
        reset();
        Aktie_Gewaehlt = 7;
        price(7, c.price);
        hold(7, 1000, 150000);
        Aktien_Verkaufen(1000);
        EXPECT_EQ(event43(), c.event) << c.price;
    }
}

// Verdicts run from 0 to 4 with 2 in the middle. Since part of the result is random, each case is
// asked 300 times and the most frequent verdict is compared.
TEST_F(Investments, TheAdviserStepsFromTrendAndValueAndChargesHisFee) {
    struct Case {
        int trend, days, base, price, expected;
    };
    // The base is in hundredths of the price unit: 10000 stands for a value of 100. A price of 90
    // is thus a little cheap and one of 60 far below value.
    const Case cases[] = {
        {2, 5, 10000, 100, 3},   // rising
        {0, 5, 10000, 100, 1},   // falling
        {2, 2, 10000, 100, 2},   // a phase about to end counts as none
        {2, 2, 10000, 90, 3},    // a little cheap
        {0, 2, 10000, 110, 1},   // a little dear
        {2, 5, 10000, 60, 4},    // far below its value
        {2, 5, 10000, 140, 0},   // far above
    };
    for (const Case& c : cases) {
        Aktie_Gewaehlt = 2;
        Aktien[2][AK::Trend] = uint8_t(c.trend), Aktien[2][AK::Trend_Tage] = uint8_t(c.days);
        // The base value is a four-byte number stored low byte first.
        for (int i = 0; i < 4; ++i) Aktien[2][AK::Kurs + i] = uint8_t(c.base >> (8 * i));
        price(2, c.price);
        int seen[5] = {};
        for (int n = 0; n < 300; ++n) {
            const int32_t before = balance();
            const int v = Aktien_Urteil();
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 4);
            ++seen[v];
            // The fee is 25 share prices per question, 2,500 at a price of 100. The account is not
            // refilled between cases: the first takes 750,000 of the million and the second goes
            // below zero, so the fee must be charged in full on an overdrawn account too.
            ASSERT_EQ(before - balance(), 25 * c.price);
        }
        int most = 0;
        for (int v = 0; v < 5; ++v) {
            if (seen[v] > seen[most]) most = v;
            if (seen[v]) {
                // A moved verdict lies two steps from the expected one or is held at an end of the
                // scale: from 3 it may become 1, or 4 in place of 5.
                EXPECT_TRUE(v == c.expected || std::abs(v - c.expected) == 2 || v == 0 || v == 4);
            }
        }
        EXPECT_EQ(most, c.expected) << c.price;
        EXPECT_LT(seen[c.expected], 300) << "one time in three the verdict moves";
    }
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
    // The same form is used in later tests.
    EXPECT_EQ(std::string(Aktien_Berater()).rfind("@TL0004" + std::string(Aktie_Name(2)) + "@TR0336", 0), 0u);
}

TEST_F(Investments, AFlatHistoryIsDrawnInASpanOfFifty) {
    uint16_t flat[Aktien_Tage];
    std::fill(std::begin(flat), std::end(flat), uint16_t(100));
    int32_t lo, hi;
    // Equal prices would give a span of zero, which is no use for scaling a chart, so the range is
    // widened to at least 50 and must still contain the price.
    Kurs_Spanne(flat, Aktien_Tage, &lo, &hi);
    EXPECT_GE(hi - lo, 50);
    EXPECT_LE(lo, 100);
    EXPECT_GE(hi, 100);
    std::fill(std::begin(flat), std::end(flat), uint16_t(5));
    Kurs_Spanne(flat, Aktien_Tage, &lo, &hi);
    // The lower bound stays at the price itself here, so the range runs from 5 to 55.
    EXPECT_EQ(lo, 5) << "low prices do not fall below 10";
    EXPECT_EQ(hi - lo, 50);
}

TEST_F(Investments, TheChartLineGoesOnlyOverLighterPixels) {
    RastPort* chart = Open_Lock_RP(178, 200, 16);
    ASSERT_NE(chart, nullptr);
    // The picture is white first, then its left half is made dark. The line must leave the dark
    // half untouched and show on the white one.
    Bar(chart, 0, 0, 178, 200, 0xFFFF);
    Bar(chart, 0, 0, 89, 200, 0x1000);  // darker than 4226 on the left half
    uint16_t prices[Aktien_Tage];
    // The 44 prices climb from 100 to 143, so the line is not flat and has a point for each day.
    for (int i = 0; i < Aktien_Tage; ++i) prices[i] = uint16_t(100 + i);
    Kurs_Grafik(chart, prices, Aktien_Tage);
    int left = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 178; ++x) {
            const int32_t p = Get_Pixel(chart, x, y);
            if (x < 89 && p != 0x1000) ++left;
            if (x >= 89 && p != 0xFFFF) ++right;
        }
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 40);
    Free_RP(chart);
}

TEST_F(Investments, TheTickerNamesEachShareAndItsChange) {
    // Today 120 after 100 gives "+20", and 90 after 100 gives "-10". The other shares keep the
    // flat 100 from reset and appear with "!0" for no change.
    price(0, 120, 100);
    price(1, 90, 100);
    const std::string text = Aktien_Ticker_Text();
    // The ticker shows the first five characters of a name.
    const std::string first = std::string(Aktie_Name(0)).substr(0, 5), second = std::string(Aktie_Name(1)).substr(0, 5);
    EXPECT_EQ(text.rfind(" " + first + " 120+20 " + second + " 90-10 ", 0), 0u) << text;
    EXPECT_NE(text.find(" 100!0"), std::string::npos);
}

// The repeated part lets a window 424 pixels wide scroll past the end of the text: at offset 6 *
// len it shows the same picture as at offset 0, so the jump back is not seen. Here 75 characters
// of 6 pixels make 450, and the strip is 874 wide.
TEST_F(Investments, TheTickerStripRepeatsItsFirst424Pixels) {
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghijklmnopqrstuvwxyz 0123456789";
    RastPort* strip = Aktien_Ticker_Bild(text);
    ASSERT_NE(strip, nullptr);
    const int len = int(std::strlen(text));
    ASSERT_EQ(strip->bitmap->width, 424 + 6 * len);
    ASSERT_EQ(strip->bitmap->height, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 424; ++x) ASSERT_EQ(Get_Pixel(strip, 6 * len + x, y), Get_Pixel(strip, x, y)) << x;
    Free_RP(strip);
}

TEST_F(Investments, HoveringARowShowsTheFeeAndTheHoldings) {
    price(6, 80);
    char text[200];
    Aktien_Hover_Zeile(6, text, sizeof text);
    EXPECT_EQ(std::string(text).find("@TL0004Berater kostet "), 0u);
    // With no shares held the text ends right after the position code, so the part for the
    // holdings is empty.
    EXPECT_EQ(std::string(text).substr(std::string(text).size() - 7), "@TR0336");
    hold(6, 12, 960);
    Aktien_Hover_Zeile(6, text, sizeof text);
    // The code is "@TR0336" with four digits; the "12" after it is already the number of shares.
    EXPECT_NE(std::string(text).find("@TR033612 Aktien im Depot"), std::string::npos);
}

// --- Fixed deposits -----------------------------------------------------------------------------

void offer(int i, int amount, int rate, int years, int issuer) {
    // An offer is a 12-byte record with the amount in its first four bytes. The rate is in tenths
    // of a percent, so 55 is 5.5 percent. Clearing the record first leaves no due day from an
    // earlier offer.
    uint8_t* o = Festgeld_Angebot(i);
    std::memset(o, 0, 12);
    std::memcpy(o, &amount, 4);
    o[FG::Zinssatz] = uint8_t(rate), o[FG::Jahre] = uint8_t(years), o[FG::Ausgeber] = uint8_t(issuer);
}

TEST_F(Investments, APaperAt55For3YearsEarns17423) {
    offer(2, 100000, 55, 3, 1);
    // The interest compounds yearly with fractions dropped: 5,500, then 5,802 on 105,500, then
    // 6,121 on 111,302, together 17,423. Rounding once at the end would give 17,424.
    EXPECT_EQ(Festgeld_Zinsen(Festgeld_Angebot(2)), 17423);
    char text[240], money[48];
    const std::string expected = std::string("@TL0004Bundesobligation@TR0315") +
                                 Format_Money(money, 100000, 0x180, "") + "@TZ03525.5 #@TR04363 Jahre";
    EXPECT_EQ(Festgeld_Angebot_Zeile(2, text, sizeof text), expected);
}

TEST_F(Investments, APurchaseChargesTheSurchargeAndSetsTheDueDay) {
    offer(0, 200000, 40, 2, 4);
    Spieltag_Zaehler = 100;
    const int32_t stat = Manager_I32(0, Stat_Investitionen);
    Dialog_Antworten.Antworten = {1, 1, 1, 1};
    ASSERT_EQ(Festgeld_Kaufen(0), 1);
    // The surcharge is 2.5 percent, 5,000 on 200,000, and the investment statistic counts it along
    // with the amount.
    EXPECT_EQ(balance(), 1000000 - 205000);
    EXPECT_EQ(Manager_I32(0, Stat_Investitionen) - stat, 205000);
    const uint8_t* p = Festgeld_Papier(0, 0);
    int32_t due;
    std::memcpy(&due, p + FG::Faellig, 4);
    // The due day is counted from the current day in years of 365 days: 730 + 100 = 830.
    EXPECT_EQ(due, 2 * 365 + 100);
    EXPECT_EQ(p[FG::Ausgeber], 4);
    ASSERT_EQ(Festgeld_Kaufen(0), 1) << "the offer stays on the market";
    int32_t places[10];
    // The list function returns the number of papers and fills in their places in the depot; the
    // row function takes such a place, not a row number.
    EXPECT_EQ(Festgeld_Depot_Liste(places), 2);
    char text[240];
    const std::string line = Festgeld_Depot_Zeile(places[1], text, sizeof text);
    EXPECT_EQ(line.find("@TL0004Schuldverschreibung@TR0239"), 0u);
    EXPECT_NE(line.find("@TZ03524.0#@TR0436"), std::string::npos);
    Dialog_Antworten.Antworten = {0};
    EXPECT_EQ(Festgeld_Kaufen(0), 0) << "no";
    EXPECT_EQ(Festgeld_Depot_Liste(places), 2);
}

TEST_F(Investments, AnEleventhPaperIsRefusedBeforeMoneyMoves) {
    offer(0, 100000, 40, 1, 0);
    for (int i = 0; i < 10; ++i) std::memcpy(Festgeld_Papier(0, i), Festgeld_Angebot(0), 12);
    Dialog_Antworten.Antworten = {1};
    EXPECT_EQ(Festgeld_Kaufen(0), 0);
    // The literal is split after \x81 because the letters b and e are hex digits and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(last(), "Ihr Depot l\x84uft schon \x81" "ber.\r Es ist kein Platz mehr f\x81r weitere Festgelder");
    EXPECT_EQ(balance(), 1000000);
}

TEST_F(Investments, ARefusedBookingBuysNoPaper) {
    offer(0, 100000, 40, 1, 0);
    Manager_I32_Setzen(0, MD::Kontostand, 50000);
    Dialog_Antworten.Antworten = {1, 1};
    // The paper costs 100,000 and there is no credit line, so the booking fails although the
    // answers are yes. The paper may be stored, and the surcharge taken, after a successful
    // booking alone.
    EXPECT_EQ(Festgeld_Kaufen(0), 0);
    int32_t places[10];
    EXPECT_EQ(Festgeld_Depot_Liste(places), 0);
    EXPECT_EQ(balance(), 50000) << "no surcharge either";
}

TEST_F(Investments, AnEarlySaleReturnsExactlyTheAmount) {
    offer(0, 300000, 60, 5, 2);
    // The paper lies in place 3 but is sold as number 0: the sale counts rows of the depot list,
    // not places.
    std::memcpy(Festgeld_Papier(0, 3), Festgeld_Angebot(0), 12);
    const int32_t interest = Manager_I32(0, MG::Zinsen_Statistik), other = Manager_I32(0, MG::Sonstige_Einnahmen);
    Dialog_Antworten.Antworten = {1};
    ASSERT_EQ(Festgeld_Verkaufen(0), 1);
    // The 300,000 come back without interest and without a deduction. They are a return of
    // capital, so neither the interest statistic nor the other income may change.
    EXPECT_EQ(balance(), 1300000);
    EXPECT_EQ(Manager_I32(0, MG::Zinsen_Statistik), interest);
    EXPECT_EQ(Manager_I32(0, MG::Sonstige_Einnahmen), other);
    int32_t places[10];
    EXPECT_EQ(Festgeld_Depot_Liste(places), 0);
    EXPECT_EQ(Festgeld_Verkaufen(0), 0);
}

TEST_F(Investments, TheMarketsOffersBuyIntoTheDepotAsPapers) {
    Zinsniveau = 50;
    Festgeld_Angebote_Erzeugen();
    // The generated amounts are not fixed by the test, so the account is filled well enough to pay
    // for offer 4, which runs five years.
    Manager_I32_Setzen(0, MD::Kontostand, 20000000);
    Dialog_Antworten.Antworten = {1};
    ASSERT_EQ(Festgeld_Kaufen(4), 1);
    const uint8_t* p = Festgeld_Papier(0, 0);
    EXPECT_EQ(p[FG::Jahre], 5);
    EXPECT_GE(p[FG::Zinssatz], 50);
    EXPECT_GT(Festgeld_Zinsen(p), 0);
}

// --- Savings book -------------------------------------------------------------------------------

TEST_F(Investments, NothingIsPaidInFromAnEmptyAccount) {
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    // The first argument chooses the direction, 0 to pay in and 1 to take out. The result is 1
    // when a movement was booked and 0 otherwise.
    EXPECT_EQ(Sparbuch_Buchen(0, 1000), 0);
    EXPECT_EQ(last(), "Was wollen Sie denn einzahlen?\r Sie sind mittellos!");
    EXPECT_EQ(Sparbuch_Anzahl(0), 0);
}

TEST_F(Investments, AnAmountOfZeroAsksWithinTheLimit) {
    rechner_antwort = 250000;
    ASSERT_EQ(Sparbuch_Buchen(0, 0), 1);
    EXPECT_EQ(rechner_max, 1000000);
    EXPECT_EQ(Sparbuch_Saldo(0), 250000);
    rechner_antwort = 0;
    // An answer of zero books nothing and adds no movement. The limit offered is now the savings,
    // not the account.
    EXPECT_EQ(Sparbuch_Buchen(1, 0), 0);
    EXPECT_EQ(rechner_max, 250000);
    EXPECT_EQ(Sparbuch_Anzahl(0), 1);
    Manager_I32_Setzen(0, SB::Saldo, 0);
    rechner_fragen = 0;
    EXPECT_EQ(Sparbuch_Buchen(1, 0), 0);
    EXPECT_EQ(rechner_fragen, 0) << "nothing to take out, nothing asked";
}

TEST_F(Investments, TheThirteenthMovementDropsTheFirst) {
    for (int i = 1; i <= 13; ++i) {
        Spieltag_Zaehler = uint32_t(i);
        ASSERT_EQ(Sparbuch_Buchen(0, 1000 * i), 1);
    }
    EXPECT_EQ(Sparbuch_Anzahl(0), 12);
    // The book holds twelve movements. The thirteenth pushes the 1,000 of day 1 out, so the list
    // now starts with the 2,000 of day 2.
    EXPECT_EQ(Sparbuch_Betrag(0, 0), 2000);
    EXPECT_EQ(Sparbuch_Tag(0, 0), 2);
    EXPECT_EQ(Sparbuch_Betrag(0, 11), 13000);
    // 1,000 + 2,000 + ... + 13,000 = 91,000. The dropped movement still counts in the balance, as
    // its money stays in the book.
    const int32_t total = 13 * 14 / 2 * 1000;
    EXPECT_EQ(Sparbuch_Saldo(0), total);
    EXPECT_EQ(balance(), 1000000 - total);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), -total) << "the tracker follows the moves";
    char text[200], money[48];
    const std::string line = Sparbuch_Zeile(0, 11, text, sizeof text);
    EXPECT_EQ(line.substr(line.rfind("@TR0408") + 7), Format_Money(money, total, 0x180, ""));
    const std::string first = Sparbuch_Zeile(0, 0, text, sizeof text);
    // The first row left shows 1,000 + 2,000 = 3,000, so the running balance includes the movement
    // no longer listed.
    EXPECT_EQ(first.substr(first.rfind("@TR0408") + 7), Format_Money(money, 3000, 0x180, ""));
    for (int i = 0; i < 12; ++i) EXPECT_LE(Sparbuch_Symbol(0, i), 3);
}

TEST_F(Investments, TakingOutEverythingLeavesNothing) {
    ASSERT_EQ(Sparbuch_Buchen(0, 100000), 1);
    ASSERT_EQ(Sparbuch_Buchen(1, 500000), 1) << "cut to what the book holds";
    EXPECT_EQ(Sparbuch_Saldo(0), 0);
    EXPECT_EQ(balance(), 1000000);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), 0);
    char text[200], money[48];
    const std::string line = Sparbuch_Zeile(0, 1, text, sizeof text);
    // A withdrawal leaves the column at 0197 empty and puts its negative amount at 0308.
    EXPECT_NE(line.find("@TR0197@TR0308" + std::string(Format_Money(money, -100000, 0x180, ""))), std::string::npos)
        << line;
}

// --- The daily assistant ------------------------------------------------------------------------

class Assistant : public Investments {
protected:
    // Switches the assistant on with asking off, on top of the common state. The monthly loss is
    // computed last, after the balances are set, because it may depend on them; a surplus counts
    // as zero.
    void reset() override {
        Investments::reset();
        Manager_Daten[0][FA::An] = 1;
        Manager_Daten[0][FA::Fragen] = 0;
        Manager_Daten[0][FA::Aktien_Kaufen] = 1;
        Aktueller_Manager = 0;
        const int32_t e = Ausgaben_Berechnen(0), i = Einnahmen_Berechnen(0);
        verlust = std::max(0, e - i);
    }
    int32_t verlust = 0;  // the month's loss of the fixture's club
};

// There is an overdraft and enough savings to cover it, so an active assistant would have
// something to do.
TEST_F(Assistant, OffDoesNothing) {
    Manager_Daten[0][FA::An] = 0;
    Manager_I32_Setzen(0, MD::Kontostand, -50000);
    Manager_I32_Setzen(0, SB::Saldo, 80000);
    Finanzen_Taeglich(0);
    EXPECT_EQ(balance(), -50000);
    EXPECT_EQ(Sparbuch_Saldo(0), 80000);
}

TEST_F(Assistant, AnOverdraftIsCoveredFromSavingsThenShares) {
    Manager_I32_Setzen(0, MD::Kontostand, -300000);
    Manager_I32_Setzen(0, SB::Saldo, 100000);
    price(0, 1000);
    hold(0, 150, 150000);
    price(1, 500);
    hold(1, 1000, 500000);
    // The savings bring -300,000 to -200,000, the 150 shares of kind 0 bring it to -50,000, and
    // 100 shares of kind 1 close the gap. Both prices equal their average cost, so none is sold
    // for a loss in value.
    Finanzen_Taeglich(0);
    EXPECT_EQ(Sparbuch_Saldo(0), 0);
    EXPECT_EQ(Aktie_Bestand(0, 0), 0) << "all 150 sold for 150,000";
    EXPECT_EQ(Aktie_Bestand(1, 0), 900) << "then 100 of 500 DM";
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << "asking is off";
}

TEST_F(Assistant, AskingComesFirstAndANoKeepsTheSavings) {
    Manager_Daten[0][FA::Fragen] = 1;
    Manager_I32_Setzen(0, MD::Kontostand, -30000);
    Manager_I32_Setzen(0, SB::Saldo, 100000);
    Dialog_Antworten.Antworten = {0};
    Finanzen_Taeglich(0);
    ASSERT_FALSE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(Dialog_Antworten.Texte.front(), "Wollen Sie Ihr Konto mit Ihren Spareinlagen ausgleichen?");
    EXPECT_EQ(Sparbuch_Saldo(0), 100000);
    // A fresh script also clears the recorded texts. On yes the 30,000 missing are taken, not the
    // whole savings.
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {1};
    Finanzen_Taeglich(0);
    EXPECT_EQ(Sparbuch_Saldo(0), 70000);
    EXPECT_EQ(balance(), 0);
}

TEST_F(Assistant, AShareBelowFourFifthsOfItsAverageIsSold) {
    Manager_I32_Setzen(0, MD::Kontostand, 100000);
    price(2, 79);
    hold(2, 100, 10000);
    price(3, 80);
    hold(3, 100, 10000);
    // Both kinds cost 100 on average, so the border is 80. At 79 the whole holding goes, while
    // exactly 80 is kept. The account is in credit, so no sale comes from an overdraft.
    Finanzen_Taeglich(0);
    EXPECT_EQ(Aktie_Bestand(2, 0), 0);
    EXPECT_EQ(Aktie_Bestand(3, 0), 100);
}

TEST_F(Assistant, AnOverdraftBelowOneSharesPriceAsksNothingForIt) {
    Manager_Daten[0][FA::Fragen] = 1;
    Manager_I32_Setzen(0, MD::Kontostand, -300);
    price(4, 1000);
    hold(4, 10, 10000);
    price(5, 100);
    hold(5, 10, 1000);
    Dialog_Antworten.Antworten = {1};
    // 300 / 1000 gives no whole share of kind 4, so it is passed over without a question. Kind 5
    // needs 300 / 100 = 3 shares, which leaves 7. The savings are empty and raise no question
    // either, so one text is expected.
    Finanzen_Taeglich(0);
    EXPECT_EQ(Aktie_Bestand(4, 0), 10);
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0].rfind("Wollen Sie 3 ", 0), 0u) << Dialog_Antworten.Texte[0];
    EXPECT_EQ(Aktie_Bestand(5, 0), 7);
}

TEST_F(Assistant, ALargeSurplusIsSavedDownTo500000AfterThreeMonthsOfLosses) {
    struct Case {
        int32_t balance;
        int difficulty, asking, answers;
        int32_t saved;
    };
    // The balances are what remains after three months of losses are set aside. Above 1,500,000
    // all but 500,000 is saved: 1,600,000 - 500,000 = 1,100,000.
    const Case cases[] = {
        {1400000, 2, 0, 0, 0},        // nothing above 1,500,000
        {1600000, 2, 0, 0, 1100000},  // silently
        {1600000, 2, 1, 1, 1100000},  // asked, yes
        {1600000, 2, 1, 0, 0},        // asked, no
        {1600000, 0, 0, 1, 1100000},  // difficulty 0 always asks
    };
    for (const Case& c : cases) {
        reset();
        Schwierigkeit = uint8_t(c.difficulty);
        Manager_Daten[0][FA::Fragen] = uint8_t(c.asking);
        // The month's loss may follow the balance: settle the balance so that, less three
        // months of it, c.balance is left.
        for (int i = 0; i < 6; ++i) {
            Manager_I32_Setzen(0, MD::Kontostand, c.balance + 3 * verlust);
            verlust = std::max(0, Ausgaben_Berechnen(0) - Einnahmen_Berechnen(0));
        }
        // The last round changed the loss once more, so the balance is set again to match it.
        Manager_I32_Setzen(0, MD::Kontostand, c.balance + 3 * verlust);
        // Without a scripted answer a question counts as no, which is how the refused case is
        // played.
        if (c.answers) Dialog_Antworten.Antworten = {1};
        Finanzen_Taeglich(0);
        EXPECT_EQ(Sparbuch_Saldo(0), c.saved) << c.balance << " " << c.difficulty << c.asking;
        const bool asked = !Dialog_Antworten.Texte.empty();
        EXPECT_EQ(asked, c.balance > 1500000 && (c.difficulty == 0 || c.asking));
        if (c.saved && c.difficulty) {
            // The reserve for three months of losses stays in the account on top of the 500,000.
            EXPECT_EQ(balance(), 500000 + 3 * verlust);
        }
    }
}

TEST_F(Assistant, ThePreparedSharePurchaseBuysNothing) {
    // Buying shares is switched on in reset and the account is well filled, yet the holdings of
    // all kinds must stay at zero.
    Manager_I32_Setzen(0, MD::Kontostand, 1200000);
    Finanzen_Taeglich(0);
    for (int k = 0; k < Aktien_Arten; ++k) EXPECT_EQ(Aktie_Bestand(k, 0), 0);
}

}  // namespace
