// The transfer records: loans, the transfer history, market bids and the status symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "league/spieldaten.h"
#include "management/transfer_daten.h"

namespace {

// The records live in global arrays that outlast a single test, so each test starts from an
// emptied loan list and a zeroed block for manager 1, the one whose history is examined.
// Spieltag_Zaehler is not reset here; tests that depend on it set it themselves.
class TransferRecords : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(Transferliste), std::end(Transferliste), 0u);
        std::fill(std::begin(Transferliste_Info), std::end(Transferliste_Info), uint8_t(0));
        std::memset(Manager_Daten[1], 0, Manager_Groesse);
    }
};

TEST_F(TransferRecords, ALoanIsFoundWithItsClubsAndMonths) {
    ASSERT_TRUE(Transferliste_Eintragen(123, 357, 45, 6));
    uint16_t home = 0, borrower = 0;
    uint8_t months = 0;
    EXPECT_EQ(Transferliste_Finden(123, &home, &borrower, &months), 1);
    EXPECT_EQ(home, 357);
    EXPECT_EQ(borrower, 45);
    EXPECT_EQ(months, 6);
    // The word packs the player from bit 0, the home club from bit 12 and the borrower from bit
    // 22: 123 + 1462272 + 188743680 = 190206075. The months are not part of it.
    EXPECT_EQ(Transferliste[0], 123u + 357u * 4096u + 45u * 4194304u);
    EXPECT_EQ(Transferliste_Finden(123, nullptr, nullptr, nullptr), 1);
}

TEST_F(TransferRecords, AnUnlistedPlayerGivesNothingAndLeavesTheOutputsAlone) {
    ASSERT_TRUE(Transferliste_Eintragen(7, 1, 2, 3));
    // These start values differ from the stored 1, 2 and 3, so a stray write on a failed lookup
    // would show.
    uint16_t home = 777, borrower = 888;
    uint8_t months = 99;
    EXPECT_EQ(Transferliste_Finden(8, &home, &borrower, &months), 0);
    EXPECT_EQ(home, 777);
    EXPECT_EQ(borrower, 888);
    EXPECT_EQ(months, 99);
}

TEST_F(TransferRecords, The201stLoanIsRefusedWithoutEffect) {
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(Transferliste_Eintragen(uint16_t(i + 1), 3, 4, 5));
    uint32_t before[200];
    std::copy(std::begin(Transferliste), std::end(Transferliste), before);
    // Player 999 is not among the listed 1 to 200, so only the full list can cause the refusal.
    EXPECT_FALSE(Transferliste_Eintragen(999, 3, 4, 9));
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(Transferliste)));
    EXPECT_EQ(Transferliste_Finden(999, nullptr, nullptr, nullptr), 0);
}

TEST_F(TransferRecords, TheHistoryKeepsThirtyWordsAndCountsToTwentyFive) {
    Spieltag_Zaehler = 100;
    // One entry more than the 30 words, so the entry with i = 0 is pushed out while the count has
    // stood at 25 since i = 24.
    for (int i = 0; i < 31; ++i) {
        Transferhistorie_Eintragen(1, i & 1, Kein_Spieler, uint16_t(i), uint32_t(i) * 10000, 0);
        EXPECT_EQ(Manager_Daten[1][MV::Historie_Anzahl], std::min(i + 1, 25));
    }
    // Newest first; the first entry fell out.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Historie_B(1, i) & 0xFFF, uint32_t(30 - i)) << i;
    // Bit 0 is the second argument, the match day starts at bit 2 and the fee in steps of 10000 at
    // bit 19. For i = 30 that is 0 + 400 + 15728640.
    EXPECT_EQ(Historie_A(1, 0), 0u + 100u * 4 + 30u * 524288u);
    EXPECT_EQ(Historie_A(1, 29), 1u + 100u * 4 + 1u * 524288u);
    // The words of the two arrays lie apart from each other.
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 30; ++i)
            for (int c = 0; c < 2; ++c)
                for (int j = 0; j < 30; ++j)
                    if (b != c || i != j) {
                        EXPECT_NE(Historie_Wort(1, b, i), Historie_Wort(1, c, j));
                    }
}

TEST_F(TransferRecords, SmallFeesRecordNothingAndNoClubRecordsNoName) {
    Spieltag_Zaehler = 5;
    Transferhistorie_Eintragen(1, 1, Kein_Spieler, 42, 9999, 1);
    // A fee of 9999 is less than one step and leaves the fee bits zero; the last argument sets bit
    // 1, giving 1 + 2 + 20 = 23.
    EXPECT_EQ(Historie_A(1, 0), 1u + 2u + 5u * 4);
    EXPECT_EQ(Historie_B(1, 0), 0xFFFFu * 65536u + 42u);
    // Managers beyond the four human ones keep no history.
    Transferhistorie_Eintragen(4, 1, 3, 42, 50000, 0);
    EXPECT_EQ(Manager_Daten[4][MV::Historie_Anzahl], 0);
}

TEST(TransferMarket, AnEntryWithoutBiddersHasNoBids) {
    uint8_t entry[88];
    // Non-zero filler shows that the count depends on the bidder slots, where -1 means empty, and
    // not on leftover bytes elsewhere.
    std::memset(entry, 0x55, sizeof entry);
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(entry + TE::Bieter + 2 * i, -1);
    EXPECT_EQ(Markt_Gebote(entry), 0);
    Feld_I16_Setzen(entry + TE::Bieter, 12);
    Feld_I16_Setzen(entry + TE::Bieter + 2, 13);
    EXPECT_EQ(Markt_Gebote(entry), 2);
}

TEST(StatusSymbol, FirstConditionThatAppliesChoosesTheSymbol) {
    // The early rows meet several conditions at once to pin their order: the first has highlight,
    // injury 31 and a pitch mark, and must still give 7.
    const struct {
        uint32_t status;
        uint16_t slot;
        uint32_t injury;
        int32_t highlight, symbol;
    } cases[] = {
        {0, 0x8000, 31, 1, 7},             // highlight first
        {3u << 16, 0, 31, 0, 8},           // career over
        {3u << 16, 0, 4, 0, 3},            // injured and suspended
        {0, 0x8000, 4, 0, 4},              // injured
        {2u << 16, 0x4000, 0, 0, 5},       // suspended
        {0, 0x8000, 0, 0, 0},              // on the pitch
        {0, 0x4000, 0, 0, 1},              // on the bench
        {0, 0x0123, 0, 0, 2},              // in the squad
        {0, 0xC000 | 12, 0, 0, 0},         // both marks: on the pitch, never a symbol before the strip
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spieler_Statussymbol(c.status, c.slot, c.injury, c.highlight), c.symbol) << c.slot;
}

}  // namespace
