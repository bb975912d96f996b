// The season turn's audit: taxes by brackets, the refund after a weak season, the credit line,
// licence conditions, place bonuses and the season prizes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/saisonende.h"
#include "league/welt.h"
#include "match/zuschauer.h"
#include "menus/warnlampen.h"

namespace {

using leaguetest::GameTest;

// Puts one manager's money and licence fields into a known state, runs a step of the season turn
// and reads the result from the same record. SetUp starts a new game and clears bytes 18 to 24 of
// his line-up entries, so that no bonus from there blurs the sums. The finance tests call season
// first and then overwrite the fields their case needs. The licence test sets Lcg_State before
// every draw, so its random outcomes repeat from run to run.
class AuditTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        // No place bonuses: only the audit's own money moves.
        for (auto& e : Aufstellung[0]) std::memset(e + 18, 0, 7);
        std::memset(Auflagen_Neu, 0, sizeof Auflagen_Neu);
    }
    // A season that ended with this result, reported truthfully.
    static void season(int32_t profit) {
        // Balance minus reference equals the stored season result, and nothing is carried over: a
        // profit of 250000 means a balance of 1250000 against a reference of 1000000.
        Manager_I32_Setzen(0, MD::Saldo_Referenz, 1000000);
        Manager_I32_Setzen(0, MD::Kontostand, 1000000 + profit);
        Manager_I32_Setzen(0, MD::Saldo_Saisonwende, profit);
        Manager_I32_Setzen(0, MS::Vortrag, 0);
    }
};

TEST_F(AuditTest, ProfitIsTaxedInBracketsOfOneHundredThousand) {
    struct Case {
        int32_t profit, tax;
    } const cases[] = {{100000, 0}, {100100, 10}, {700000, 200000}, {250000, 10000 + 10000}};
    // The first 100000 are free; the expected sums then fit 10, 20, 30, 40 and 50 percent on each
    // further 100000, and 50 above that. 250000 gives 10000 + 20% of 50000 = 20000; 700000 gives
    // 10000 + 20000 + 30000 + 40000 + 50000 + 50000 = 200000.
    for (const Case& c : cases) {
        season(c.profit);
        // Cleared for each case, since the step leaves a tax and a profit here, and the smaller
        // profit that follows could then count as a weak season after a taxed one.
        Manager_I32_Setzen(0, MS::Steuer, 0);
        Manager_I32_Setzen(0, MS::Letzter_Gewinn, 0);
        Saisonabschluss_Finanzen();
        EXPECT_EQ(Manager_I32(0, MS::Steuer), c.tax) << c.profit;
        EXPECT_EQ(Manager_I32(0, MS::Letzter_Gewinn), c.profit > 100000 ? c.profit : 0);
        EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), 1000000 + c.profit - c.tax) << "the new reference is the balance";
        EXPECT_EQ(Manager_I32(0, MD::Saldo_Saisonwende), 0);
    }
}

TEST_F(AuditTest, AWeakSeasonAfterATaxedOneRefundsPartOfTheTax) {
    season(-100000);
    Manager_I32_Setzen(0, MS::Letzter_Gewinn, 500000);
    Manager_I32_Setzen(0, MS::Steuer, 100000);
    Saisonabschluss_Finanzen();
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), 1000000 - 100000 + 60000);
    // The literal is split because a hex escape swallows every hex digit after it, and the c that
    // follows is one.
    EXPECT_EQ(news_with("Steuerr\x81" "ckzahlung!"), 1);
    EXPECT_EQ(Manager_I32(0, MS::Letzter_Gewinn), 0);
}

TEST_F(AuditTest, TheCreditRatingSetsTheCreditLine) {
    season(0);
    Manager_Daten[0][MS::Bonitaet] = 40;
    Saisonabschluss_Finanzen();
    EXPECT_EQ(Manager_Daten[0][MS::Bonitaet], (40 + 100) / 2);
    EXPECT_EQ(Manager_I32(0, MD::Kreditrahmen), 70 * 20000);
    EXPECT_EQ(news_with("Bonit\x84tspr\x81" "fung!"), 1);
}

TEST_F(AuditTest, ADeepLossBringsALicenceConditionOfEveryKind) {
    // Deep enough for a condition, not yet deep enough to put the licence at risk (4,000,000 DM).
    constexpr int32_t kSaldo = -3900000;
    int kinds[4] = {};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Lcg_State = seed * 7919;
        Manager_I32_Setzen(0, MD::Kontostand, kSaldo);
        Manager_I32_Setzen(0, MD::Saldo_Referenz, kSaldo);
        Manager_Daten[0][MS::Bonitaet] = 0;
        ASSERT_EQ(Finanz_Pruefung(Manager_Daten[0]), 0);
        Auflagen_Neu[0] = 0;
        Lizenzauflagen();
        // The top three bits hold the kind plus one, the low five its number. A fine writes
        // nothing here and shows in the balance instead, so 0 needs the second look below.
        const int k = Auflagen_Neu[0] >> 5;
        if (k == 0) {
            if (Manager_I32(0, MD::Kontostand) == kSaldo)
                continue;  // the random part lifted it above the line
            EXPECT_LT(Manager_I32(0, MD::Kontostand), kSaldo) << "kind 3 is a fine";
            EXPECT_GE(kSaldo - Manager_I32(0, MD::Kontostand), 4 * 50000);
            EXPECT_LE(kSaldo - Manager_I32(0, MD::Kontostand), 10 * 50000);
            ++kinds[3];
            continue;
        }
        ASSERT_LE(k, 3);
        const int n = Auflagen_Neu[0] & 31;
        const int lo[3] = {3, 8, 2}, hi[3] = {7, 15, 6};  // kind 0 keeps n - 1
        EXPECT_GE(n, lo[k - 1]) << k;
        EXPECT_LE(n, hi[k - 1]) << k;
        ++kinds[k - 1];
    }
    // Every kind has to turn up at least once in the 60 seeds; otherwise its range check above
    // would have passed without running.
    for (int k = 0; k < 4; ++k) EXPECT_GT(kinds[k], 0) << k;
    // An expense limit of 800,000 DM reached puts the licence at risk.
    Manager_Daten[0][MD::Auflage] = 0x40 | 8;
    // 0x40 | 8 is kind 1 with the number 8, or 8 * 100000 DM; spending exactly that much already
    // counts as reached.
    Manager_I32_Setzen(0, MD::Transferausgaben, 800000);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Lcg_State = seed * 7919;
        Auflagen_Neu[0] = 0;
        Lizenzauflagen();
        EXPECT_EQ(Auflagen_Neu[0], 0) << "a licence already at risk gets no new condition";
    }
}

TEST_F(AuditTest, ThePlaceBonusIsTheFirstKindThatPays) {
    uint8_t* e = Aufstellung[0][3];
    const uint32_t base = 10000;
    std::memcpy(e + AE::Wert, &base, 4);
    struct Case {
        int32_t place;
        int kind;
    } const cases[] = {{0, 4}, {2, 4}, {7, 5}, {12, 6}, {17, -1}};
    for (const Case& c : cases) {
        std::memset(e + 18, 0, 7);
        // A unit is worth 5 percent, so these bytes pay 500, 1000 and 1500 on a base of 10000. All
        // three are filled at once to show that a good place gets one bonus and not the sum.
        e[18 + 4] = 1, e[18 + 5] = 2, e[18 + 6] = 3;
        const int32_t before = Manager_I32(0, MD::Kontostand);
        const int32_t paid = Saisonbonus_Spieler(0, 3, c.place, 1);
        EXPECT_EQ(paid, c.kind < 0 ? 0 : (c.kind - 3) * 10000 * 5 / 100) << c.place;
        EXPECT_EQ(before - Manager_I32(0, MD::Kontostand), paid);
    }
}

TEST_F(AuditTest, TheTopScorerOfALeagueBringsHisClubThePrize) {
    Ranglisten_Eintrag list[10];
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(Manager_Verein(0), &first, &count);
    for (int s = 0; s < Slot_Ende_Vereine; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        // Clears the six-bit count in bits 2 to 7 and keeps the two low bits, which hold the
        // player's position.
        if (pl < Anzahl_Spieler) Spieler_Status[pl] &= ~(63u << 2);
    }
    const uint16_t star = Kader_Slots[first + 9] & 0x0FFF;
    Spieler_Status[star] |= 40u << 2;
    Spieler_Rangliste(0, 2, list);
    EXPECT_EQ(list[0].slot, first + 9);
    EXPECT_EQ(list[0].a, 40);
    EXPECT_EQ(list[1].slot, Kein_Spieler);
    const int32_t before = Manager_I32(0, MD::Kontostand);
    Saisonpraemien();
    EXPECT_GE(Manager_I32(0, MD::Kontostand) - before, 300000);
}

}  // namespace
