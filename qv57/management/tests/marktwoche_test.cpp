// The weekly decisions over the market entries, completing a transfer, the market's supply and
// the clubs' profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "management/kader_wechsel.h"
#include "management/marktwoche.h"
#include "management/spielerwert.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Puts hand-made entries on the transfer market, runs the weekly decision
// Transfermarkt_Entscheiden and checks where the player, the money, the dialogs and the news went.
// offer() has to come before bid(), because it wipes the entry, and the bid sums are percentages
// of the price worked out from that entry. A human's choices are queued in
// Transfer_Entscheidung_Skript before the run, and ended(), in_squad() and dialogs_with() read the
// outcome. The tests work on global game tables, so SetUp empties the market and makes room in the
// squads first. The last tests leave the decision aside and check the refill, the picks and the
// club profiles.
class Week : public ManagementTest {
protected:
    int managers() const override { return 2; }
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Transfer_Entscheidung_Skript.clear();
        Sofortentscheidung = 0;
        // With this on, transfer news goes to the managers concerned; the news test turns it off
        // to reach the others.
        Transfernews_Betroffene = 1;
        Transfernews_Keine_Interessenten = 1;
        // Fifty million each, so that a lack of money stops a bid only where a test sets the
        // balance itself.
        for (int m = 0; m < 2; ++m) Manager_I32_Setzen(m, MD::Kontostand, 50000000);
        // The market must start empty, or leftover entries would be decided in the same run and
        // add their own dialogs and news.
        for (int k = 0; k < 44; ++k) Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
        // Clubs 20 and 21 are the computer bidders, and manager 0's club bids too; each needs a
        // free place for a bought player.
        for (uint16_t c : {uint16_t(20), uint16_t(21), uint16_t(22), club_of(0)}) room(c);
    }
    static uint16_t club_of(int m) { return Manager_Verein(m); }
    static void room(uint16_t c) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c, &first, &count);
        // Clearing starts at place 18, so the low squad places that the tests offer, 2 to 7, keep
        // their players.
        for (int k = 18; k < count; ++k) Kader_Slots[first + k] = Kein_Spieler;
    }
    /// Market place `place` offers squad place k of the seller with the countdown.
    uint8_t* offer(int place, uint16_t seller, int k, int countdown) {
        const int32_t slot = first_slot(seller) + k;
        // The player is copied, not moved: he stays in the seller's squad while on offer, which is
        // why a failed sale leaves him there. The mask keeps the low 12 bits, the player number.
        Kader_Slots[Marktfenster_Erster_Slot + place] = Kader_Slots[slot] & 0x0FFF;
        uint8_t* e = Marktplatz(place);
        std::memset(e, 0, Pool_Eintrag_Groesse);
        // -1 marks a free bid. After the memset the fields hold 0, which would read as a bid by
        // club 0.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
        uint8_t m = Kein_Manager;
        const bool human = Ist_Manager_Verein(seller, &m) && m <= 3;
        // Bit 15 marks a seller run by one of managers 0 to 3: club 5 would be stored as 0x8005
        // for a human and as 5 for the computer.
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(seller | (human ? 0x8000 : 0)));
        e[TE::Preisfaktor] = 100;
        e[TE::Mindestgehalt] = 100;
        e[TE::Countdown] = uint8_t(countdown);
        uint32_t fee = 0, wage = 0;
        // The asking sums come from the game's own valuation of the squad slot, so the tests can
        // speak in percentages and need no fixed prices.
        Spielerwert_Berechnen(slot, 0, 100, &fee, &wage, 1, 0);
        Feld_I32_Setzen(e + TE::Forderung, int32_t(fee));
        Feld_I32_Setzen(e + TE::Gehaltsforderung, int32_t(wage));
        return e;
    }
    /// Bid i of the entry at the percentages of the asking fee and wage (terms: months, bit 7 loan).
    static void bid(uint8_t* e, int i, uint16_t club, int fee_percent, int wage_percent, uint8_t terms = 24) {
        Feld_I16_Setzen(e + TE::Bieter + 2 * i, int16_t(club));
        // Bidder and terms are in place before the price is worked out, since Marktpreis_Berechnen
        // is given the number of this bid.
        e[TE::Laufzeit + i] = terms;
        uint32_t fee = 0, wage = 0;
        Marktpreis_Berechnen(e, &fee, &wage, i);
        // The product is taken in 64 bits: at 300 percent a fee above about 14.3 million would
        // overflow 32 bits. A fee of 2,000,000 at 300 percent becomes 6,000,000.
        Feld_I32_Setzen(e + TE::Abloese + 4 * i, int32_t(uint64_t(fee) * uint32_t(fee_percent) / 100));
        Feld_I32_Setzen(e + TE::Gehalt + 4 * i, int32_t(uint64_t(wage) * uint32_t(wage_percent) / 100));
        // Each bid has seven bonus bytes; zeroed, they leave fee and wage as the only things that
        // tell the bids apart.
        std::memset(e + TE::Praemien + 7 * i, 0, 7);
    }
    // An entry has ended when its place is empty and its first bid is back at -1. For an entry
    // that never had a bid, the empty place alone decides.
    static bool ended(int place) {
        return (Kader_Slots[Marktfenster_Erster_Slot + place] & 0x0FFF) == Kein_Spieler &&
               Markt_Bieter(Marktplatz(place), 0) == -1;
    }
    // Counts the texts that contain the part, so a test can ask for exactly one box or for none; a
    // text holding the part twice still counts once.
    static int dialogs_with(const std::string& part) {
        int n = 0;
        for (const auto& t : Dialog_Antworten.Texte) n += t.find(part) != std::string::npos;
        return n;
    }
    // Looks through the whole squad range and not just up to the first gap, because empty places
    // can lie between players.
    static bool in_squad(uint16_t c, uint16_t pl) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c, &first, &count);
        for (int k = 0; k < count; ++k)
            if ((Kader_Slots[first + k] & 0x0FFF) == pl) return true;
        return false;
    }
};

// One run covers the edges of the countdown: 0 and 10 end undecided, while 2 drops to 1 and waits.
// The entry at 1 is then decided by the next run, which is why the other tests start at 1.
TEST_F(Week, TheCountdownDecidesWhenAnEntryEnds) {
    offer(0, 7, 2, 0);
    offer(1, 7, 3, 10);
    uint8_t* reminded = offer(2, club_of(0), 4, 2);
    // Read now, because the market place is empty once the entry has ended.
    const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + 2];
    bid(reminded, 0, 20, 200, 200);
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(ended(0)) << "countdown 0: removed undecided";
    EXPECT_TRUE(ended(1)) << "countdown above 9 as well";
    EXPECT_FALSE(ended(2));
    EXPECT_EQ(reminded[TE::Countdown], 1);
    EXPECT_EQ(dialogs_with(std::string(Spieler_Name_Text(pl)) + Text(855)), 1) << "the seller is reminded";
    // Answer 0 takes bid 0. It is queued only for the second run, as the first one merely reminds.
    Transfer_Entscheidung_Skript = {0};
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(ended(2)) << "decided the week after";
    EXPECT_TRUE(in_squad(20, pl));
}

// The two entries differ only in their seller, so the single news item must come from the human
// one.
TEST_F(Week, WithoutBidsAHumanSellerHearsOfIt) {
    offer(0, club_of(0), 4, 1);
    offer(1, 7, 4, 1);
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(ended(0));
    EXPECT_TRUE(ended(1));
    EXPECT_EQ(news_with("Pech"), 1) << "only the human seller";
}

TEST_F(Week, ComputerClubsAloneAcceptOrFailSilently) {
    uint8_t* good = offer(0, 7, 4, 1);
    const uint16_t sold = Kader_Slots[Marktfenster_Erster_Slot];
    bid(good, 0, 20, 300, 300);
    uint8_t* poor = offer(1, 7, 5, 1);
    const uint16_t kept = Kader_Slots[Marktfenster_Erster_Slot + 1];
    // The full fee with half the wage: the wage alone is meant to sink this bid.
    bid(poor, 0, 21, 100, 50);
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(ended(0));
    EXPECT_TRUE(ended(1));
    EXPECT_TRUE(in_squad(20, sold));
    EXPECT_TRUE(in_squad(7, kept)) << "a wage below the minimum scores 0 and is never accepted";
    EXPECT_EQ(news_with("Wichtiger Transfer"), 0);
    EXPECT_EQ(news_with("Transfer geplatzt!"), 0);
    // One sale and one failure in the same run leave this at 1, so the failure does not undo it.
    EXPECT_EQ(Transfer_Erfolgt, 1);
}

TEST_F(Week, BidsThatCannotBeTakenArePassedOverOrStruck) {
    struct Case {
        const char* why;
        int32_t balance;
        int foreign;
        bool full;
        // Number of the text that must appear in exactly one dialog.
        int box;
    };
    const Case cases[] = {
        {"the manager cannot pay: passed over", 0, 0, false, 856},
        {"his squad is full: struck with a message", 50000000, 0, true, 1185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Dialog_Antworten = Dialog_Skript{};
        Manager_I32_Setzen(0, MD::Kontostand, c.balance);
        // Without a credit line the balance alone decides whether he can pay.
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        // Room is made anew in each round, so only the second case meets a full squad.
        room(club_of(0));
        if (c.full) {
            const uint16_t f = first_slot(club_of(0));
            // Only the empty places are filled. The same player number goes into each of them, as
            // it merely has to differ from Kein_Spieler.
            for (int k = 0; k < 24; ++k)
                if ((Kader_Slots[f + k] & 0x0FFF) == Kein_Spieler) Kader_Slots[f + k] = 2300;
        }
        uint8_t* e = offer(0, 7, 6, 1);
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot];
        bid(e, 0, club_of(0), 300, 300);
        Transfer_Entscheidung_Skript = {0};
        Transfermarkt_Entscheiden(0);
        EXPECT_TRUE(ended(0));
        EXPECT_TRUE(in_squad(7, pl));
        EXPECT_EQ(dialogs_with(Text(c.box)), 1);
        // The news is not cleared between the rounds, so the count runs on: 1 after the first
        // case, 2 after the second.
        EXPECT_EQ(news_with("Transfer geplatzt!"), c.full ? 2 : 1) << "to the human bidder";
    }
}

TEST_F(Week, AComputerBidderWithTooManyForeignersIsStruck) {
    const uint16_t buyer = 20;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(buyer, &first, &count);
    for (int k = 0; k < 6; ++k) {
        const uint16_t p = Kader_Slots[first + k] & 0x0FFF;
        // The top five bits are replaced by 3 and the other 27 stay. Six players of the buyer get
        // this value, and the player on offer gets 4 below.
        Spieler_Daten[p] = (Spieler_Daten[p] & 0x07FFFFFF) | 3u << 27;
    }
    uint8_t* e = offer(0, 7, 6, 1);
    const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot];
    Spieler_Daten[pl] = (Spieler_Daten[pl] & 0x07FFFFFF) | 4u << 27;
    Spieler_Flags[pl] &= 0x7F;
    // The bid that gets struck is the higher one, so the player reaches club 21 only if the
    // decision goes on to the next bid.
    bid(e, 0, buyer, 300, 300);
    bid(e, 1, 21, 150, 150);
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(in_squad(21, pl)) << "the next bid takes him";
}

TEST_F(Week, TheHumanSellerChooses) {
    struct Case {
        const char* why;
        // Answers in the order they are asked for: 0 and 1 name a bid, 255 refuses them all. {0,
        // 1} tries bid 0 first and takes bid 1 when that one falls through.
        std::vector<int32_t> choices;
        int wage_percent_0;
        bool lent_out;
        int box;
        int16_t winner;
    };
    // The minimum wage is 100 percent. A bid of 70 raised by a quarter gives 87.5 and fails, while
    // 85 gives 106.25 and passes.
    const Case cases[] = {
        {"he refuses every bid", {255}, 200, false, 1356, -1},
        {"the player refuses the wage even raised by a quarter", {0, 1}, 70, false, 1358, 21},
        {"the wage raised by a quarter satisfies him", {0}, 85, false, 0, 20},
        {"three players out on loan: no further loan", {0, 1}, 200, true, 1357, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Dialog_Antworten = Dialog_Skript{};
        uint8_t* e = offer(0, club_of(1), 6, 1);
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot];
        // Terms of 140 are 128 + 12: bit 7 for a loan, with 12 months.
        bid(e, 0, 20, 200, c.wage_percent_0, c.lent_out ? 140 : 24);
        bid(e, 1, 21, 150, 150);
        // Loans count towards the limit of three, so entries left from elsewhere would change the
        // outcome; the list is emptied again at the end of each round.
        std::fill(std::begin(Transferliste), std::end(Transferliste), 0u);
        if (c.lent_out)
            for (int k = 0; k < 3; ++k)
                Transferliste_Eintragen(uint16_t(2200 + k), club_of(1), 30, 12);
        Transfer_Entscheidung_Skript.assign(c.choices.begin(), c.choices.end());
        Transfermarkt_Entscheiden(0);
        EXPECT_TRUE(ended(0));
        // A box of 0 means that no particular text is looked for.
        if (c.box) {
            EXPECT_EQ(dialogs_with(Text(c.box)), 1);
        }
        // A winner of -1 stands for no sale, so the player must still be with the seller.
        EXPECT_TRUE(in_squad(c.winner >= 0 ? uint16_t(c.winner) : club_of(1), pl));
        std::fill(std::begin(Transferliste), std::end(Transferliste), 0u);
    }
}

TEST_F(Week, TheSellerIsCompensatedForALowerWage) {
    struct Case {
        int32_t answer;
        bool moved;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        Dialog_Antworten = Dialog_Skript{};
        // The scripted answer to the question about the compensation: 1 agrees and the sale goes
        // through, 0 declines and he stays.
        Dialog_Antworten.Antworten = {c.answer};
        uint8_t* e = offer(0, club_of(1), 7, 1);
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot];
        const int32_t k = 7;
        // A present wage far above the bid's 120 percent of the asking wage, so the buyer pays
        // less than he earns now and the compensation comes up.
        Feld_I32_Setzen(Aufstellung[1][k] + AE::Wert, 9999999);
        // Sets the six bits from bit 9 to 20 and leaves the rest of the contract word alone.
        Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | 20u << 9;
        bid(e, 0, 20, 200, 120);
        Transfer_Entscheidung_Skript = {0};
        const int32_t before = Manager_I32(1, MD::Kontostand);
        const int64_t booked = Konto_Buchungen[1];
        Transfermarkt_Entscheiden(0);
        EXPECT_EQ(in_squad(20, pl), c.moved);
        int asked = 0;
        std::string question;
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.rfind(Text(868), 0) == 0) ++asked, question = t;
        ASSERT_EQ(asked, 1);
        // "...Ausgleich von 1.234.000  DM": whole thousands, at least 1,000.
        std::string digits;
        // Only the digits behind the fixed opening words are kept, so the dots drop out:
        // "1.234.000  DM" becomes 1234000.
        for (char ch : question.substr(std::strlen(Text(868))))
            if (ch >= '0' && ch <= '9') digits += ch;
        ASSERT_FALSE(digits.empty());
        const long long amount = std::stoll(digits);
        EXPECT_GE(amount, 1000);
        EXPECT_EQ(amount % 1000, 0);
        EXPECT_EQ(dialogs_with(Text(869)), c.moved ? 0 : 1);
        // Konto_Buchungen rises by what the balance falls: a balance down by 5,000 needs bookings
        // up by 5,000. A change that bypasses the booking breaks this in both cases.
        EXPECT_EQ(Konto_Buchungen[1] - booked, int64_t(before) - Manager_I32(1, MD::Kontostand))
            << "every change of the balance is a booking";
    }
}

TEST_F(Week, ImportantTransferNewsRecipients) {
    Transfernews_Keine_Interessenten = 1;
    uint8_t* e = offer(0, club_of(0), 6, 1);
    bid(e, 0, 20, 300, 300);
    Transfer_Entscheidung_Skript = {0};
    Transfermarkt_Entscheiden(0);
    EXPECT_EQ(news_with("Wichtiger Transfer"), 1) << "the seller";
    EXPECT_EQ(dialogs_with(Text(870)), 0) << "the box goes to a human buyer only";

    Transfernews_Betroffene = 0;
    // A sale between clubs 7 and 21 concerns neither manager, so its news can only come from the
    // setting. The count of 2 includes the item of the first sale.
    e = offer(1, 7, 6, 1);
    bid(e, 0, 21, 300, 300);
    Transfermarkt_Entscheiden(0);
    EXPECT_EQ(news_with("Wichtiger Transfer"), 2) << "with the setting off every manager hears of it";

    Transfernews_Betroffene = 1;
    Transfernews_Keine_Interessenten = 0;
    EXPECT_EQ(Transfer_Interessenten(Kein_Spieler, 20), 0u);
    // The result holds one bit per manager, bit 0 for manager 0. Without a selling club, as in the
    // call above, no bit is set.
    const uint32_t mask = Transfer_Interessenten(club_of(0), 20);
    EXPECT_TRUE(mask & 1u) << "a club of his own league and place";
}

TEST_F(Week, TheImmediateDecisionLeavesAnUndecidedEntry) {
    uint8_t* e = offer(3, 7, 6, 6);
    // Counts from one: 4 stands for market place 3, and 0 means that no immediate decision is
    // wanted.
    Sofortentscheidung = 4;
    Transfermarkt_Entscheiden(0);
    EXPECT_FALSE(ended(3));
    EXPECT_EQ(e[TE::Countdown], 6) << "not counted down";
    EXPECT_EQ(dialogs_with("Es liegen noch keine"), 1);
    // The request outlives the run without bids: it is not set again, yet the next run decides the
    // entry despite its countdown of 6, and only then does it return to 0.
    bid(e, 0, 20, 300, 300);
    Transfermarkt_Entscheiden(0);
    EXPECT_TRUE(ended(3));
    EXPECT_EQ(Sofortentscheidung, 0);
}

TEST_F(Week, TheRefillKeepsRoomAndSharesTheSupply) {
    // Thirty free players: the last squad places of clubs 60-89 go to the German pool.
    for (int k = 0; k < 30; ++k) {
        const uint16_t c = uint16_t(60 + k), slot = uint16_t(first_slot(c) + 17);
        // The players are moved, not copied, so none of them stands in a squad and in the pool at
        // once.
        Kader_Slots[Slot_Poolende + k] = Kader_Slots[slot] & 0x0FFF;
        Kader_Slots[slot] = Kein_Spieler;
    }
    for (int round = 0; round < 30; ++round) {
        Transfermarkt_Auffuellen();
        int32_t market = 0;
        // Counts the taken places among the first 40. A refill must stop at 37, and the places
        // freed after each round make the next one work again.
        for (int k = 0; k < 40; ++k) market += (Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) != Kein_Spieler;
        EXPECT_LE(market, 37) << round;
        // Some entries end, as the weeks do.
        for (int k = 0; k < 40; k += 3) Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
    }
    int32_t pool = 0, clubs = 0;
    for (int k = 0; k < 40; ++k) {
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF;
        if (pl == Kein_Spieler) continue;
        // A pool player has no selling club, so his seller reads as Kein_Spieler without the top
        // bit; other values count as clubs.
        const uint16_t seller = Markt_Verkaeufer(Marktplatz(k));
        (seller == (Kein_Spieler & 0x7FFF) ? pool : clubs) += 1;
    }
    EXPECT_GT(pool, 0);
    EXPECT_GT(clubs, 0);
}

TEST_F(Week, PoolPicksAndTheSellerSearch) {
    // With the pool range emptied, the one player put in below is the only possible pick, which
    // makes the result certain.
    for (int32_t s = Slot_Poolende; s < Slot_Auslaender; ++s) Kader_Slots[s] = Kein_Spieler;
    EXPECT_EQ(Pool_Spieler_Waehlen(Slot_Poolende, Slot_Auslaender), -1) << "none eligible";
    const uint16_t pl = Kader_Slots[first_slot(9) + 3] & 0x0FFF;
    Kader_Slots[Slot_Poolende + 7] = pl;
    EXPECT_EQ(Pool_Spieler_Waehlen(Slot_Poolende, Slot_Auslaender), Slot_Poolende + 7);
    // Place 39 is used for this copy, so the count of the sellers' entries below stops at place
    // 38.
    Kader_Slots[Marktfenster_Erster_Slot + 39] = pl;
    EXPECT_EQ(Pool_Spieler_Waehlen(Slot_Poolende, Slot_Auslaender), -1) << "already on the market";

    // Each call flips the start between two values, so a second call brings the old one back.
    const uint8_t start = Verkauf_Start;
    Verkaufskandidat_Waehlen(0, Anzahl_Topvereine);
    EXPECT_NE(Verkauf_Start, start);
    Verkaufskandidat_Waehlen(0, Anzahl_Topvereine);
    EXPECT_EQ(Verkauf_Start, start);
    int32_t from_clubs = 0;
    for (int k = 0; k < 39; ++k) {
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) == Kein_Spieler) continue;
        const uint16_t seller = Markt_Verkaeufer(Marktplatz(k));
        EXPECT_LT(seller, Anzahl_Topvereine);
        EXPECT_NE(seller, club_of(0));
        EXPECT_NE(seller, club_of(1));
        ++from_clubs;
    }
    // Two calls put two players on the market, one each, from clubs inside the given range and
    // never from a manager's own club.
    EXPECT_EQ(from_clubs, 2);
}

TEST_F(Week, ClubProfilesTakeTwoBitsEach) {
    for (uint16_t c : {uint16_t(0), uint16_t(45), uint16_t(100), uint16_t(300)}) {
        // Bits 8 to 11 start at 0 and the others at 1, so a write outside the two profile fields
        // shows up as a lost bit.
        Team_Taktik[c] = 0xF0FF;
        Vereinsprofil_Setzen(c);
        EXPECT_EQ(Team_Taktik[c] & 0xF0FF, 0xF0FF) << c;
    }
    // An empty squad keeps the even ratio and so a middle profile.
    const uint16_t c = 30;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(c, &first, &count);
    for (int k = 0; k < count; ++k) Kader_Slots[first + k] = Kein_Spieler;
    Vereinsprofil_Setzen(c);
    // The shift binds tighter than the mask, so this reads bits 8 and 9, and the next line bits 10
    // and 11.
    EXPECT_LE(Team_Taktik[c] >> 8 & 3, 2);
    EXPECT_GE(Team_Taktik[c] >> 10 & 3, 1);
}

}  // namespace
