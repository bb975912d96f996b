// Carrying out a transfer: contracts, loans, histories and the sound refusal.
#include "management/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "management/kader_wechsel.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management_fixture.h"
#include "match/interviews.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Two human managers with 20 million each, and one market entry in m_bid that bid() fills by hand.
// The tests pass it to Transfer_Durchfuehren and then compare squads, line-up entries, contracts
// and histories, without any search for buyers.
class Transfer : public ManagementTest {
protected:
    // A second manager is needed for sales between humans and for human lenders; club_of(1) is his
    // club.
    int managers() const override { return 2; }
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        // Events from setting up the world would otherwise turn up in events() and spoil the
        // checks that none were noted.
        std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
        std::fill(std::begin(Interview_Gefragt), std::end(Interview_Gefragt), 0);
        for (int m = 0; m < 2; ++m) Manager_I32_Setzen(m, MD::Kontostand, 20000000);
        // 0 means no signing from another manager. The field stores the player number plus one, so
        // that player 0 can be told from none.
        std::fill(std::begin(Neuzugang), std::end(Neuzugang), 0);
        std::memset(m_bid, 0, sizeof m_bid);
        // Marks the four bids as empty, because a 0 would name club 0 as the bidder.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(m_bid + TE::Bieter + 2 * i, -1);
    }
    static uint16_t club_of(int m) { return Manager_Verein(m); }
    /// Bid 0 of the work entry: buyer, terms, wage, fee and bonuses 1-7.
    uint8_t* bid(uint16_t buyer, uint8_t terms, uint32_t wage, uint32_t fee) {
        Feld_I16_Setzen(m_bid + TE::Bieter, int16_t(buyer));
        m_bid[TE::Laufzeit] = terms;
        Feld_I32_Setzen(m_bid + TE::Gehalt, int32_t(wage));
        Feld_I32_Setzen(m_bid + TE::Abloese, int32_t(fee));
        // Seven different values, so that a bonus copied to the wrong place shows up in the
        // checks.
        for (int b = 0; b < 7; ++b) m_bid[TE::Praemien + b] = uint8_t(b + 1);
        return m_bid;
    }
    // Returns the squad place from 0 to 23, or -1 if the player is not there. Only the low 12 bits
    // are compared, so other bits in the slot do not matter.
    static int32_t position_in(uint16_t c, uint16_t pl) {
        for (int k = 0; k < 24; ++k)
            if ((Kader_Slots[first_slot(c) + k] & 0x0FFF) == pl) return k;
        return -1;
    }
    /// Empties the club's last squad slot.
    static void room(uint16_t c) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c, &first, &count);
        Kader_Slots[first + count - 1] = Kein_Spieler;
    }
    // Counts over the slots of all clubs. A result of 1 shows that the player was moved and not
    // copied.
    static int32_t slots_holding(uint16_t pl) {
        int32_t n = 0;
        for (int32_t s = 0; s < Slot_Ende_Vereine; ++s) n += (Kader_Slots[s] & 0x0FFF) == pl;
        return n;
    }
    /// The kinds of the club events noted for manager m, with their subject players.
    static std::vector<std::pair<int, int>> events(int m) {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : Vereinsereignisse[m])
            if (e[0]) out.emplace_back(e[0], e[2] | e[3] << 8);
        return out;
    }
    uint8_t m_bid[Pool_Eintrag_Groesse];
};

// The plain case without a human: the player changes squads, his contract takes the bid's months,
// and no manager hears of it.
TEST_F(Transfer, BetweenComputerClubs) {
    const uint16_t seller = 7, buyer = 8, slot = uint16_t(first_slot(seller) + 3);
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    room(buyer);
    ASSERT_TRUE(Transfer_Durchfuehren(seller, slot, buyer, bid(buyer, 36, 9000, 500000), 0));
    EXPECT_EQ(position_in(seller, pl), -1);
    EXPECT_GE(position_in(buyer, pl), 0);
    EXPECT_EQ(slots_holding(pl), 1);
    // The months sit in six bits of the contract word, starting at bit 9. The shift is done before
    // the mask, so the expression needs no brackets.
    EXPECT_EQ(Spieler_Vertrag[pl] >> 9 & 63, 36u);
    // -1 shows that no fee is left open to be given back.
    EXPECT_EQ(Letzte_Abloese.zahler, -1);
    EXPECT_TRUE(events(0).empty());
}

// A human buyer has a line-up entry besides the squad slot, and the wage, fee, bonuses, mood and
// months of the bid must all arrive there. The enormous wage drives the mood to its top value of
// 255 and raises event 49.
TEST_F(Transfer, AHumanBuyersContract) {
    const uint16_t seller = 7, mine = club_of(0), slot = uint16_t(first_slot(seller) + 3);
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    // Read before the transfer, since the test asks for one more entry and not for a fixed number.
    const uint8_t history = Manager_Daten[0][MV::Historie_Anzahl];
    ASSERT_TRUE(Transfer_Durchfuehren(seller, slot, mine, bid(mine, 24, 5000000, 800000), 0));
    const int32_t k = position_in(mine, pl);
    ASSERT_GE(k, 0);
    const uint8_t* e = Aufstellung[0][k];
    EXPECT_EQ(Feld_I32(e + AE::Wert), 5000000);
    EXPECT_EQ(Feld_I32(e + AE_Gezahlt), 800000);
    for (int b = 0; b < 7; ++b) EXPECT_EQ(e[AE_Praemien + b], b + 1);
    EXPECT_EQ(e[AE::Laune], 255) << "a wage far above his demand";
    EXPECT_EQ(e[AE::Vertragsmonate], 24);
    EXPECT_EQ(Manager_Daten[0][MV::Historie_Anzahl], history + 1);
    EXPECT_EQ(Historie_B(0, 0) & 0x0FFF, pl);
    EXPECT_EQ(Neuzugang[0], 0) << "not bought from another manager";
    const auto noted = events(0);
    ASSERT_FALSE(noted.empty());
    EXPECT_EQ(noted[0], std::make_pair(49, int(pl))) << "a contract far above his demand, about him";
}

// Offers the same far too high wage as the test above but with a fee of 0, and this time no event
// may follow. Twelve sellers, clubs 20 to 31, give the event twelve chances to appear.
TEST_F(Transfer, AFreePlayerNeverRaisesTheClubEvents) {
    const uint16_t mine = club_of(0);
    for (int round = 0; round < 12; ++round) {
        const uint16_t seller = uint16_t(20 + round), slot = uint16_t(first_slot(seller) + 2);
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        ASSERT_TRUE(Transfer_Durchfuehren(seller, slot, mine, bid(mine, 12, 5000000, 0), 0));
        // Takes the player out again, so that twelve signings do not fill the squad and end in a
        // refusal.
        Spieler_Aus_Kader(mine, pl);
    }
    EXPECT_TRUE(events(0).empty());
}

// The buyer's entry is put together from two sources: what belongs to the player comes from the
// seller's entry, what belongs to the contract comes from the bid.
TEST_F(Transfer, BetweenHumanManagers) {
    const uint16_t seller = club_of(1), buyer = club_of(0), slot = uint16_t(first_slot(seller) + 4);
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    uint8_t old[Eintrag_Groesse];
    // Gives each byte its own offset as value, so that a field moved to a wrong offset is noticed.
    // Line-up place 4 belongs to the squad slot chosen above.
    for (int i = 0; i < Eintrag_Groesse; ++i) Aufstellung[1][4][i] = uint8_t(i);
    // A copy is needed, because the transfer may change the seller's entry before the comparison.
    std::memcpy(old, Aufstellung[1][4], sizeof old);
    ASSERT_TRUE(Transfer_Durchfuehren(seller, slot, buyer, bid(buyer, 36, 7000, 250000), 0));
    const int32_t k = position_in(buyer, pl);
    ASSERT_GE(k, 0);
    const uint8_t* e = Aufstellung[0][k];
    // The seller's entry moves with him (its histories and months at the club); wage, bonuses,
    // contentment, fee paid and months are the new contract's.
    for (int i = AE::Verlauf_Wert; i < AE::Verlauf_C + 12; ++i) EXPECT_EQ(e[i], old[i]) << i;
    EXPECT_EQ(e[AE::Monate], old[AE::Monate]);
    EXPECT_EQ(e[AE::Versicherung], old[AE::Versicherung]);
    EXPECT_EQ(Feld_I32(e + AE::Wert), 7000);
    EXPECT_EQ(Feld_I32(e + AE_Gezahlt), 250000);
    for (int b = 0; b < 7; ++b) EXPECT_EQ(e[AE_Praemien + b], b + 1);
    EXPECT_EQ(e[AEK::Vertrag_Frei], 0);
    EXPECT_EQ(e[AE::Vertragsmonate], 36);
    EXPECT_GE(e[AE::Laune], 80);
    // The number plus one, as 0 is kept for no signing.
    EXPECT_EQ(Neuzugang[0], pl + 1);
    // Bit 0 of this history word gives the direction, so the same deal must read 0 with one
    // manager and 1 with the other.
    EXPECT_EQ(Historie_A(1, 0) & 1, 0u) << "the seller's history: a sale";
    EXPECT_EQ(Historie_A(0, 0) & 1, 1u) << "the buyer's: a purchase";
    EXPECT_EQ(position_in(seller, pl), -1);
}

// Terms from 128 up mean a loan: 152 is 128 + 24 and enters the list with 24 months. 129 is
// entered with 12.
TEST_F(Transfer, LoansEnterTheListsByTheirMonths) {
    struct Case {
        uint8_t terms;
        uint8_t months;
    };
    for (const Case c : {Case{129, 12}, Case{152, 24}}) {
        const uint16_t seller = club_of(1), buyer = 8;
        // Needed in both rounds, because the player lent in the first one has taken a place at
        // club 8.
        room(buyer);
        const uint16_t slot = uint16_t(first_slot(seller) + 5), pl = Kader_Slots[slot] & 0x0FFF;
        ASSERT_TRUE(Transfer_Durchfuehren(seller, slot, buyer, bid(buyer, c.terms, 6000, 100000), 0));
        uint16_t home = 0, borrower = 0;
        uint8_t months = 0;
        ASSERT_TRUE(Transferliste_Finden(pl, &home, &borrower, &months));
        EXPECT_EQ(home, seller);
        EXPECT_EQ(borrower, buyer);
        EXPECT_EQ(months, c.months);
        // 63 fills all six bits of the months field and marks the loan; the real length stands in
        // the loan list.
        EXPECT_EQ(Spieler_Vertrag[pl] >> 9 & 63, 63u);
        EXPECT_GE(Leihspieler_Finden(pl), 0) << "a human lender keeps his line-up entry";
        EXPECT_EQ(Neuzugang[0] + Neuzugang[1], 0) << "a loan is no signing";
    }
    const uint16_t slot = uint16_t(first_slot(9) + 2), pl = Kader_Slots[slot] & 0x0FFF;
    ASSERT_TRUE(Transfer_Durchfuehren(9, slot, club_of(0), bid(club_of(0), 140, 6000, 0), 0));
    // The other direction, a human borrower: his line-up entry shows 255 instead of a number of
    // months.
    EXPECT_EQ(Aufstellung[0][position_in(club_of(0), pl)][AE::Vertragsmonate], 255);
}

// Every refusal gives the fee back and leaves squads, entries, lists and balances as they were.
struct RefusalCase {
    const char* why;
    void (*prepare)(uint16_t pl);
    int seller_of;  // 1: the second manager's club, 2: a club he does not play for, else a computer club
    bool loan;
    bool message;
};
const RefusalCase kTransferRefusals[] = {
    {"out on loan", [](uint16_t pl) { Transferliste_Eintragen(pl, 50, 51, 12); }, 0, false, false},
    {"loan list full",
     [](uint16_t) {
         // Fills only the words that are 0, so that loans already listed stay as they are.
         for (auto& w : Transferliste) w = w ? w : 0x0FFFu;
     },
     0, true, false},
    {"lent-out list full",
     [](uint16_t) {
         for (int i = 0; i < Leihspieler_Anzahl; ++i) Neuzugaenge[i] = uint16_t(100 + i);
     },
     1, true, false},
    {"buyer squad full",
     [](uint16_t) {
         uint16_t f;
         uint8_t count;
         Get_Kader_Bereich(Manager_Verein(0), &f, &count);
         // Places that hold a player are kept; just the free ones get a filler number, which
         // leaves no room for the new player.
         for (int k = 0; k < 24; ++k)
             if ((Kader_Slots[f + k] & 0x0FFF) == Kein_Spieler) Kader_Slots[f + k] = 2222;
     },
     0, false, true},
    {"not in the seller squad", [](uint16_t) {}, 2, false, false},
};

class TransferRefusal : public Transfer, public ::testing::WithParamInterface<RefusalCase> {};

// The fee is paid before the transfer is tried, as in the game's own order, so a refusal has to
// undo a payment made by another call. Balances are noted before the payment because they must
// return to that state; the tables are copied after it and after prepare(), so the prepared
// changes do not count as differences.
TEST_P(TransferRefusal, GivesTheFeeBackAndChangesNothing) {
    const RefusalCase& c = GetParam();
    const uint16_t seller = c.seller_of == 1 ? club_of(1) : 7, buyer = club_of(0);
    const uint16_t slot = uint16_t(first_slot(seller) + 6), pl = Kader_Slots[slot] & 0x0FFF;
    c.prepare(pl);
    // Names club 9 as the seller while the slot belongs to club 7, so the player cannot be found
    // in the named squad.
    const uint16_t named = c.seller_of == 2 ? uint16_t(9) : seller;
    const int64_t booked = Konto_Buchungen[0] + Konto_Buchungen[1];
    const int32_t balance[2] = {Manager_I32(0, MD::Kontostand), Manager_I32(1, MD::Kontostand)};
    // Starts from an empty record, so that the -1 checked below comes from giving back this very
    // fee.
    Letzte_Abloese = Abloese_Eintrag{};
    // Manager 1 receives the money only if his club sells; -1 stands for a seller without an
    // account. That is why both balances are compared afterwards.
    ASSERT_TRUE(Abloese_Zahlen(0, c.seller_of == 1 ? 1 : -1, 400000, 1));
    const std::vector<uint16_t> slots(Kader_Slots, Kader_Slots + Slot_Tabelle_Groesse);
    const std::vector<uint8_t> entries(&Aufstellung[0][0][0], &Aufstellung[0][0][0] + sizeof Aufstellung);
    const std::vector<uint32_t> loans(std::begin(Transferliste), std::end(Transferliste));
    const std::vector<uint16_t> lent(std::begin(Neuzugaenge), std::end(Neuzugaenge));
    const uint32_t contract = Spieler_Vertrag[pl];
    EXPECT_FALSE(Transfer_Durchfuehren(named, slot, buyer, bid(buyer, c.loan ? 140 : 24, 6000, 400000), 0));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance[0]);
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), balance[1]);
    EXPECT_EQ(Konto_Buchungen[0] + Konto_Buchungen[1], booked) << "booked and given back";
    EXPECT_EQ(Letzte_Abloese.zahler, -1);
    EXPECT_TRUE(std::equal(slots.begin(), slots.end(), Kader_Slots));
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), &Aufstellung[0][0][0]));
    EXPECT_TRUE(std::equal(loans.begin(), loans.end(), Transferliste));
    EXPECT_TRUE(std::equal(lent.begin(), lent.end(), Neuzugaenge));
    EXPECT_EQ(Spieler_Vertrag[pl], contract);
    int32_t messages = 0;
    // Compares the whole text and counts it, so a message shown twice fails as well.
    for (const auto& t : Dialog_Antworten.Texte) messages += t == Text(975);
    EXPECT_EQ(messages, c.message ? 1 : 0);
}

// Test names may not hold spaces or hyphens, so only letters and digits are kept: "lent-out list
// full" becomes "lentoutlistfull".
INSTANTIATE_TEST_SUITE_P(Each, TransferRefusal, ::testing::ValuesIn(kTransferRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name;
                             for (const char* p = info.param.why; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
