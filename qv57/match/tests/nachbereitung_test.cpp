// After the match: records and series, form drift, card registers, appearances and goals.
#include <gtest/gtest.h>

#include "league/aufstellung.h"
#include "management/transfer_daten.h"
#include "match/kabine.h"
#include "match/mannschaftswerte.h"
#include "match/nachbereitung.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Books finished matches and checks what they leave in the club records, the player words and the
// manager's line-up data. The first tests hand pairs and goals straight to the record booking; the
// others run on a hand-made league match between clubs 6 and 7 whose line-ups are already set.
// Counters are cleared or read beforehand, since the bookings add to what is there. Much of the
// data is packed into bit fields or low-byte-first words, so the checks shift and mask before they
// compare.
uint8_t* rec(uint16_t club) { return Verein_Rekorde + Rekord_Groesse * club; }
int u16(const uint8_t* p) { return p[0] | p[1] << 8; }

// The record opens with three bytes per series: overall, home and away. After 0:0, five series
// stand at 1 for club 3 overall and at home, and for club 4 away, while the winning series at byte
// 0 stays at 0.
TEST_F(MatchTest, ANilDrawGrowsTheCleanSheetAndGoallessSeriesWithTheDrawSeries) {
    ASSERT_NE(Verein_Rekorde, nullptr);
    std::fill(Verein_Rekorde, Verein_Rekorde + Rekorde_Groesse, uint8_t(0));
    const uint16_t pair[2] = {3, 4};
    const int32_t goals[2] = {0, 0};
    Vereinsrekorde_Buchen(pair, goals);
    for (int series : {2, 3, 4, 5, 6}) {
        EXPECT_EQ(rec(3)[3 * series], 1) << series;
        EXPECT_EQ(rec(3)[3 * series + 1], 1) << "home " << series;
        EXPECT_EQ(rec(4)[3 * series + 2], 1) << "away " << series;
    }
    EXPECT_EQ(rec(3)[0], 0);
    EXPECT_EQ(u16(rec(3) + 30), 1) << "a first-league draw is a point";
    EXPECT_EQ(u16(rec(3) + 38), 1);
}

TEST_F(MatchTest, TheSecondLeagueBooksSeriesAndRecordsButNoAllTimeTotals) {
    std::fill(Verein_Rekorde, Verein_Rekorde + Rekorde_Groesse, uint8_t(0));
    const uint16_t pair[2] = {20, 21};
    // Clubs 20 and 21 stand for the second league, 2 and 3 for the first. The same 5:1 is booked
    // for both pairs, so the all-time totals can be compared directly.
    const int32_t goals[2] = {5, 1};
    Vereinsrekorde_Buchen(pair, goals);
    EXPECT_EQ(u16(rec(20) + 30), 0);
    EXPECT_EQ(u16(rec(20) + 32), 0);
    EXPECT_EQ(rec(20)[0], 1) << "a win";
    EXPECT_EQ(rec(21)[3], 1) << "a defeat";
    // A score takes one byte, home goals in the high half and away goals in the low: 5:1 is 0x51.
    // Single-side records keep the same halves, so five home goals are 0x50 and one away goal is
    // 0x01.
    EXPECT_EQ(rec(20)[21], 0x51) << "the biggest home win";
    EXPECT_EQ(rec(20)[23], 0x50) << "most goals at home";
    EXPECT_EQ(rec(21)[27], 1) << "most goals away";
    EXPECT_EQ(rec(21)[28], 0x50) << "most goals conceded away";
    EXPECT_EQ(u16(rec(20) + 42), Team_Name[21]) << "the opponent";
    const uint16_t top[2] = {2, 3};
    Vereinsrekorde_Buchen(top, goals);
    // The first-league win adds 3 points and 5 goals scored, and the loser gets 5 goals conceded.
    EXPECT_EQ(u16(rec(2) + 30), 3);
    EXPECT_EQ(u16(rec(2) + 32), 5);
    EXPECT_EQ(u16(rec(3) + 34), 5);
    // 2:1 is a margin of 1 against the stored 4, so the record must stay.
    const int32_t fewer[2] = {2, 1};
    Vereinsrekorde_Buchen(top, fewer);
    EXPECT_EQ(rec(2)[21], 0x51) << "a smaller win is no record";
}

class Bookkeeping : public MatchTest {
protected:
    // The competition byte is set after handState, which would otherwise leave it pointing at
    // record 24. The line-ups come last, so that the slots carry their marks when a test starts.
    void SetUp() override {
        MatchTest::SetUp();
        handState(0, HEIMRECHT, {6, 7});
        Spiel_Status[0][SS::Wettbewerb] = 0;
        for (uint16_t t : {uint16_t(6), uint16_t(7)}) Auto_Aufstellung(t, 100);
    }
};

TEST_F(Bookkeeping, TrendZeroNeverDrifts) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Runtime_Srand(seed);
        // The trend sits in bits 1 and 2 of the tactics word, and the stored value 1 means trend
        // zero. It is set again for each seed, as the booking may have changed it.
        for (uint16_t t : {uint16_t(6), uint16_t(7)}) Team_Taktik[t] = uint16_t((Team_Taktik[t] & ~6u) | 1u << 1);
        std::vector<uint32_t> before;
        for (int k = 0; k < 24; ++k) before.push_back(Spieler_Skills[slot(6, k) & 0x0FFF]);
        Spieler_Nachbereitung(0, 0);
        // If the booking drew a new trend for club 6, this seed says nothing about trend zero and
        // is passed over.
        if ((Team_Taktik[6] >> 1 & 3) != 1) continue;
        for (int k = 0; k < 24; ++k) EXPECT_EQ(Spieler_Skills[slot(6, k) & 0x0FFF], before[size_t(k)]) << seed;
    }
}

TEST_F(Bookkeeping, FiveLeagueCautionsBarTheNextMatch) {
    // A reference to the slot, so the mark set here is seen by the booking and its removal is seen
    // by the test.
    uint16_t& s = slot(7, 3);
    const uint16_t pl = s & 0x0FFF;
    // The player is marked as cautioned in this match, his caution count in bits 14 to 17 is set
    // to 5, and his ban in bits 16 to 20 of the status word is cleared. The booking must turn this
    // into a ban of 1.
    s |= 0x1000;
    Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(15u << 14)) | 5u << 14;
    Spieler_Status[pl] &= ~(31u << 16);
    Spieler_Nachbereitung(0, 0);
    EXPECT_EQ(Spieler_Status[pl] >> 16 & 31, 1u);
    EXPECT_EQ(s & 0x3000, 0) << "the match marks are cleared";
    // With the mark gone, the second booking adds no ban and counts the existing one down from 1
    // to 0.
    Spieler_Nachbereitung(0, 0);
    EXPECT_EQ(Spieler_Status[pl] >> 16 & 31, 0u) << "the next match serves it";
}

TEST_F(Bookkeeping, AppearancesGoalsAndAssistsAreBookedButNotIndoorsNorInFriendlies) {
    const uint16_t pl = slot(human(), 9) & 0x0FFF;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(human(), &first, &count);
    // Clears the 6-bit counters at bits 2 and 26, and below the one at bit 18 of the data word, so
    // that each must read exactly 1 after the league bookings.
    const uint32_t status = Spieler_Status[pl] & ~(63u << 2 | 63u << 26);
    Spieler_Status[pl] = status;
    Spieler_Daten[pl] &= ~(63u << 18);
    for (int kind : {11, 12}) {
        // The fifth argument is the event: 0 an appearance, 1 a goal, 2 an assist. The last is the
        // minute.
        Einsatz_Buchen(kind, first + 9, 100, human(), 0, 90);
        Einsatz_Buchen(kind, first + 9, 100, human(), 1, 30);
    }
    EXPECT_EQ(Spieler_Status[pl], status) << "friendlies and the indoor tournament book nothing";
    Einsatz_Buchen(0, first + 9, 100, human(), 0, 90);
    Einsatz_Buchen(0, first + 9, 100, human(), 1, 95);
    Einsatz_Buchen(0, first + 9, 100, human(), 2, 90);
    EXPECT_EQ(Spieler_Status[pl] >> 26, 1u);
    EXPECT_EQ(Spieler_Status[pl] >> 2 & 63, 1u);
    EXPECT_EQ(Spieler_Daten[pl] >> 18 & 63, 1u);
    const uint8_t* e = Aufstellung[0][9];
    EXPECT_EQ(u16(e + AM::Einsaetze), 1);
    EXPECT_EQ(u16(e + AM::Tore), 1);
    EXPECT_EQ(u16(e + AM::Vorlagen), 1);
    EXPECT_EQ(e[AM::Einsaetze_Register], 1);
    // Minute 95 is cut to 89 and lands in field 17, which is 89 / 5. Uncut it would be 19.
    EXPECT_EQ(Manager_Daten[0][MR::Tor_Minuten + 17], 1) << "a goal after 89 counts as 89";
    EXPECT_TRUE(Spieler_Vertrag[pl] & 0x20);
}

// The per-match player bonus promised in the half-time talk (or set on the tactics page) is paid
// for each player who played and counted among the bonuses paid, which the board vote weighs.
TEST_F(Bookkeeping, ThePlayerBonusIsPaidForEachAppearance) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(human(), &first, &count);
    Aufstellung[0][9][18 + 2] = 0;  // no appearance bonus of the contract
    Manager_I32_Setzen(0, MH::Spielerpraemie, 2500);
    // Account and bonuses paid are compared as differences, since the new game may start them at
    // any value.
    const int32_t balance = Manager_I32(0, MD::Kontostand), paid = Manager_I32(0, MV::Praemien_Bezahlt);
    Einsatz_Buchen(0, first + 9, 100, human(), 0, 90);
    EXPECT_EQ(balance - Manager_I32(0, MD::Kontostand), 2500);
    EXPECT_EQ(Manager_I32(0, MV::Praemien_Bezahlt) - paid, 2500);
    Einsatz_Buchen(0, first + 9, 100, human(), 1, 30);
    EXPECT_EQ(balance - Manager_I32(0, MD::Kontostand), 2500) << "a goal is no appearance";
    Manager_I32_Setzen(0, MH::Spielerpraemie, 0);
}

}  // namespace
