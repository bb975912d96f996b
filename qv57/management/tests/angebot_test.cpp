// The offers screen's rules without a screen: preparing a direct purchase, offering a player,
// the bid slot, the estimate, the submission with its thresholds and outcomes, and leaving.
#include "management/angebot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/marktwoche.h"
#include "management/spielerwert.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management_fixture.h"
#include "platform/game_calls.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Shared setup for tests that submit, refuse or leave bids as manager 0. Tests that run several
// cases call reset() between them. It does not bring back a player who changed clubs and does not
// touch the transfer list or the line-up entries, so a case that alters those has to allow for it
// or undo it itself.
class Offers : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        reset();
    }
    void reset() {
        // A fresh script drops the queued answers and the recorded texts together, so said()
        // cannot find a message from the case before.
        Dialog_Antworten = Dialog_Skript{};
        Transfermodus = 0;
        // Level 1 is the default here. Tests of the highest level must set 3 after calling
        // reset(), because it is overwritten again.
        Spiel_Optionen[0] = 1;
        Aktueller_Manager = 0;
        // The 44 slots are the market places 0 to 39 followed by the four direct purchase places
        // 40 to 43. Just the player slots are emptied; the place records keep their old bytes
        // until place() fills them again.
        for (int s = Marktfenster_Erster_Slot; s < Marktfenster_Erster_Slot + 44; ++s)
            Kader_Slots[s] = Kein_Spieler;
        // A standing offer left over from an earlier case would raise what a player asks in the
        // contract-offer mode, so the wages of all 150 offers go back to 0.
        for (int i = 0; i < 150; ++i) Feld_I32_Setzen(Vertragsangebot(i) + VA::Gehalt, 0);
        // With no credit the balance alone decides what he can afford, and a fee can be checked to
        // the last unit afterwards.
        Manager_I32_Setzen(0, MD::Kontostand, 50000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_Daten[0][MV::Berater] = 0;
        // Room for two more players.
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club(), &first, &count);
        for (int k = 20; k < count; ++k) Kader_Slots[first + k] = Kein_Spieler;
    }
    // A club that is certain not to be the manager's own: 10, or 11 when he himself runs 10.
    static uint16_t seller() { return uint16_t(club() == 10 ? 11 : 10); }
    /// Puts squad place 4 of the seller club on market place k (direct places through their
    /// preparation); the player.
    static uint16_t place(int32_t k) {
        // Tests that need the squad slot again, such as the counter-offer one, rely on this being
        // place 4 of the seller.
        const int32_t slot = first_slot(seller()) + 4;
        // The upper four bits of a squad slot are line-up marks; the market slot holds the bare
        // player number.
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        shape(pl, 8, 60, 60, 2);
        // Kaufangebot_Starten can fill the direct places alone, so a market place borrows direct
        // place 0: place(5) prepares place 40, copies its record to 5 and then frees slot 40.
        // Whatever stood at place 40 is lost. place(41) passes index 1 and stays where it was
        // prepared.
        Kaufangebot_Starten(slot, 0, 100, 100, 1, k >= 40 ? k - 40 : 0);
        if (k < 40) {
            std::memcpy(Marktplatz(k), Marktplatz(40), Pool_Eintrag_Groesse);
            Kader_Slots[Marktfenster_Erster_Slot + k] = pl;
            Kader_Slots[Marktfenster_Erster_Slot + 40] = Kein_Spieler;
        }
        return pl;
    }
    /// Bid q of place k at the wage and fee, as the screen leaves it before submission.
    static void bid(int32_t k, int32_t q, uint32_t wage, uint32_t fee, int32_t years = 2) {
        // Wage and fee are rows of four-byte values and the term is a row of single bytes in
        // months: bid 2 has its amounts 8 bytes in, and two years are stored as 24. The bidder
        // field is left alone, so the bid is not yet registered to a club.
        uint8_t* e = Marktplatz(k);
        Feld_I32_Setzen(e + TE::Gehalt + 4 * q, int32_t(wage));
        Feld_I32_Setzen(e + TE::Abloese + 4 * q, int32_t(fee));
        e[TE::Laufzeit + q] = uint8_t(years * 12);
    }
    /// The asking wage for the two-year terms the bids here are made on.
    static uint32_t asking_wage(int32_t k, int32_t q) {
        // The term is written into the record before the price is worked out, so the wage belongs
        // to the same 24 months that bid() stores by default. The call therefore changes the place
        // as well as reading it.
        Marktplatz(k)[TE::Laufzeit + q] = 24;
        uint32_t f = 0, w = 0;
        Marktpreis_Berechnen(Marktplatz(k), &f, &w, q);
        return w;
    }
    static uint32_t asking_fee(int32_t k, int32_t q) {
        uint32_t f = 0, w = 0;
        Marktpreis_Berechnen(Marktplatz(k), &f, &w, q);
        return f;
    }
    // Searches all the texts recorded since the last reset, not just the latest, and a part of a
    // text is enough.
    bool said(const std::string& part) const {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    static bool in_club(uint16_t c, uint16_t pl) { return Kader_Position(c, pl) >= 0; }
};

TEST_F(Offers, PreparingADirectPurchasePlace) {
    // Index 4 is one past the last direct place (0 to 3) and is turned down.
    EXPECT_FALSE(Kaufangebot_Starten(first_slot(seller()), 0, 100, 100, 1, 4));
    const int32_t slot = first_slot(seller()) + 2;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    EXPECT_TRUE(Kaufangebot_Starten(slot, 0, 110, 95, 1, 2));
    const uint8_t* e = Marktplatz(42);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 42], pl);
    EXPECT_EQ(Markt_Verkaeufer(e), seller());
    // -1 marks a bid without a bidder; a newly prepared place has all four free.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Markt_Bieter(e, i), -1);
    EXPECT_EQ(e[TE::Preisfaktor], 110);
    EXPECT_EQ(e[TE::Mindestgehalt], 95);
    uint32_t fee = 0, wage = 0;
    Spielerwert_Berechnen(slot, 0, 110, &fee, &wage, 1, 0);
    // The demanded fee is cut down to whole thousands, so 1234567 would become 1234000, while the
    // wage is taken over as calculated.
    EXPECT_EQ(uint32_t(Feld_I32(e + TE::Forderung)), fee / 1000 * 1000);
    EXPECT_EQ(uint32_t(Feld_I32(e + TE::Gehaltsforderung)), wage);
    // In the contract-offer mode a standing offer's wage is the least he asks.
    Transfermodus = 2;
    // Three times the calculated wage makes sure that the demand read afterwards can come from the
    // standing offer alone.
    ASSERT_GE(Angebot_Eintragen(-1, pl, seller(), 3, int32_t(wage * 3), nullptr, 24, 0), 0);
    Kaufangebot_Starten(slot, 0, 110, 95, 1, 2);
    EXPECT_EQ(uint32_t(Feld_I32(e + TE::Gehaltsforderung)), wage * 3);
}

TEST_F(Offers, OfferingAPlayerIsRefusedWithItsReasons) {
    const uint16_t first = first_slot(club());
    // The line-up entry of squad place 1, the player offered below; his offer count for the season
    // and his marks are kept in it.
    uint8_t* entry = Aufstellung[0][1];
    entry[AEK::Saison_Angebote] = 0;
    entry[AE::Merker] = 0;
    // Each row raises a single obstacle: own players already on the market, offers made this
    // season, a mark in his entry, or a loan. The last number is the text that must name the
    // reason.
    struct Case {
        int market, offers, flags;
        bool lent;
        int text;
    } cases[] = {
        {3, 0, 0, false, 1316}, {0, 3, 0, false, 1317}, {0, 0, 0x20, false, 1318}, {0, 0, 0, true, 1319}};
    for (const Case& c : cases) {
        reset();
        for (int k = 0; k < c.market; ++k) {
            // Places 10 to 12 are given squad players 10 to 12, never player 1, so finding him on
            // the market could only mean that his own offer went through.
            Kader_Slots[Marktfenster_Erster_Slot + 10 + k] = player(10 + k);
            Feld_I16_Setzen(Marktplatz(10 + k) + TE::Verkaeufer, int16_t(club()));
        }
        entry[AEK::Saison_Angebote] = uint8_t(c.offers);
        entry[AE::Merker] = uint8_t(c.flags);
        if (c.lent) {
            ASSERT_TRUE(Transferliste_Eintragen(player(1), club(), seller(), 3));
        }
        Spieler_Anbieten(1, first);
        EXPECT_TRUE(said(Text(c.text))) << c.text;
        // The search gives 0 for a player who is not on the market and a positive number
        // otherwise.
        EXPECT_EQ(Marktplatz_Finden(first + 1), 0);
        for (int k = 0; k < c.market; ++k) Kader_Slots[Marktfenster_Erster_Slot + 10 + k] = Kein_Spieler;
        entry[AEK::Saison_Angebote] = 0;
        entry[AE::Merker] = 0;
        // reset() leaves the transfer list and the entry alone. Without this clean-up the loan of
        // the last row would still stand in the way of the successful offer below.
        for (uint32_t& t : Transferliste) t = 0;
    }
    reset();
    Spieler_Anbieten(1, first);
    EXPECT_GT(Marktplatz_Finden(first + 1), 0);
    // A successful offer counts towards the season's limit, which the second row above meets at
    // three.
    EXPECT_EQ(entry[AEK::Saison_Angebote], 1);
}

// His own bid is looked for first, then the first free one. With bidders 30 and his club the
// answer is 1, although bid 2 is free; once club 31 stands in bid 1 it is 2, and with four foreign
// bidders it is -1.
TEST_F(Offers, TheManagersBidSlotAndTheFifthClub) {
    place(5);
    uint8_t* e = Marktplatz(5);
    EXPECT_EQ(Angebot_Gebot_Suchen(e), 0);
    Feld_I16_Setzen(e + TE::Bieter, 30), Feld_I16_Setzen(e + TE::Bieter + 2, int16_t(club()));
    EXPECT_EQ(Angebot_Gebot_Suchen(e), 1) << "his own bid is edited";
    Feld_I16_Setzen(e + TE::Bieter + 2, 31);
    EXPECT_EQ(Angebot_Gebot_Suchen(e), 2);
    Feld_I16_Setzen(e + TE::Bieter + 4, 32), Feld_I16_Setzen(e + TE::Bieter + 6, 33);
    EXPECT_EQ(Angebot_Gebot_Suchen(e), -1);
}

// The wage and fee buttons: a notice where no amount may be entered, else the calculator's
// amount (none without a screen) goes into the bid.
TEST_F(Offers, TheAmountButtonsRefuseWithoutABidSlotOrAFeeForAFreeTransfer) {
    // A q of -1 stands for no bid slot, mode 2 for contract offers, and a null notice for silence.
    // The second row fits both refusals and expects the one about the missing slot, so that check
    // has to come before the one for a free transfer.
    const struct {
        int32_t q, fee_button, mode;
        const char* notice;
    } cases[] = {
        {-1, 0, 0, "Leider keine Angebotsabgabe\rm\x94glich!"},
        {-1, 1, 2, "Leider keine Angebotsabgabe\rm\x94glich!"},
        {0, 1, 2, "Der Spieler w\x81rde Abl\x94sefrei zu Ihnen kommen."},
        {0, 0, 2, nullptr},
        {0, 1, 0, nullptr},
    };
    for (const auto& c : cases) {
        reset();
        Transfermodus = uint8_t(c.mode);
        place(5);
        bid(5, 0, 1234, 5678);
        EXPECT_FALSE(Angebot_Betrag_Eingeben(5, c.q, c.fee_button)) << c.q << c.fee_button << c.mode;
        if (c.notice)
            EXPECT_EQ(Dialog_Antworten.Texte, std::vector<std::string>{c.notice}) << c.q << c.fee_button << c.mode;
        else
            EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << c.q << c.fee_button << c.mode;
        // Whatever the reason for the false result, the amounts entered before must survive it.
        EXPECT_EQ(Markt_Gehalt(Marktplatz(5), 0), 1234u);
        EXPECT_EQ(Markt_Abloese(Marktplatz(5), 0), 5678u);
    }
    Transfermodus = 0;
}

TEST_F(Offers, OpeningWithoutAScreen) {
    // A free-pool player is not lent.
    place(6);
    Feld_I16_Setzen(Marktplatz(6) + TE::Verkaeufer, int16_t(Kein_Spieler));
    Get_Tabelle_Angebot(6, 1, -1, 1);
    EXPECT_TRUE(said(Text(1320)));
    // The estimate stays until the stored seed changes.
    Feld_I16_Setzen(Marktplatz(6) + TE::Verkaeufer, int16_t(seller()));
    Prognose_Startwert = 12345;
    Get_Tabelle_Angebot(6, 0, -1, 1);
    const int32_t first = Angebot_Schaetzung;
    // The estimate may miss the true 100 by at most 8 either way.
    EXPECT_GE(first, 92);
    EXPECT_LE(first, 108);
    Get_Tabelle_Angebot(6, 0, -1, 1);
    EXPECT_EQ(Angebot_Schaetzung, first);
    // A new seed may happen to draw the same estimate again, so up to ten are tried and one
    // different result is enough.
    bool changed = false;
    for (uint32_t seed = 20000; seed < 20010 && !changed; ++seed) {
        Prognose_Startwert = seed;
        Get_Tabelle_Angebot(6, 0, -1, 1);
        changed = Angebot_Schaetzung != first;
    }
    EXPECT_TRUE(changed);
    // The seller's own view: "yes" frees the place.
    const int32_t slot = first_slot(club()) + 2;
    Kader_Slots[Marktfenster_Erster_Slot + 7] = Kader_Slots[slot] & 0x0FFF;
    Feld_I16_Setzen(Marktplatz(7) + TE::Verkaeufer, int16_t(club()));
    // The script's answer 1 is "yes" and 0 is "no"; the -2 in the call below opens the seller's
    // own view.
    Dialog_Antworten.Antworten = {1};
    Get_Tabelle_Angebot(7, 0, -2, 1);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 7], Kein_Spieler);
    // "No" has the place decided on leaving: without a bid it stays on the market.
    Kader_Slots[Marktfenster_Erster_Slot + 7] = Kader_Slots[slot] & 0x0FFF;
    Marktplatz(7)[TE::Countdown] = 3;
    for (int b = 0; b < 4; ++b) Feld_I16_Setzen(Marktplatz(7) + TE::Bieter + 2 * b, -1);
    // Clears the texts of the "yes" run, so the message checked below must come from this one.
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {0};
    Get_Tabelle_Angebot(7, 0, -2, 1);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 7], Kader_Slots[slot] & 0x0FFF);
    EXPECT_TRUE(said("Es liegen noch keine oder nur ung\x81ltige Angebote vor."));
    EXPECT_EQ(Sofortentscheidung, 0);
}

TEST_F(Offers, LeavingWithAFeelessBidClearsItsBonuses) {
    place(8);
    uint8_t* e = Marktplatz(8);
    // Every bid has seven bonus bytes: bid 1 uses 7 to 13 and bid 2 uses 14 to 20. Bid 2 gets a
    // fee and keeps its nines, bid 1 has none and is wiped on leaving.
    std::memset(e + TE::Praemien + 7, 9, 7);
    std::memset(e + TE::Praemien + 14, 9, 7);
    bid(8, 2, 1000, 5000);
    Angebot_Verlassen(8, 1);
    Angebot_Verlassen(8, 2);
    for (int b = 0; b < 7; ++b) {
        EXPECT_EQ(e[TE::Praemien + 7 + b], 0);
        EXPECT_EQ(e[TE::Praemien + 14 + b], 9);
    }
}

// Submission outcomes, each from a fresh place.
TEST_F(Offers, SubmittingABid) {
    // Neither wage nor fee.
    place(3);
    // The fee is 100000 here; a wage of 0 is enough for the refusal.
    bid(3, 0, 0, 100000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    EXPECT_TRUE(said(Text(1339)));
    // A fee beyond his means; a registered bid loses its fee.
    reset();
    place(3);
    Manager_I32_Setzen(0, MD::Kontostand, 1000);
    // bid() does not register a bidder, so the club is entered by hand to have a registered bid
    // whose fee can be struck out.
    Feld_I16_Setzen(Marktplatz(3) + TE::Bieter, int16_t(club()));
    bid(3, 0, 5000, 100000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    EXPECT_TRUE(said(Text(1340)));
    EXPECT_EQ(Markt_Abloese(Marktplatz(3), 0), 0u);
    // A full squad.
    reset();
    place(3);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club(), &first, &count);
    // Fills places 0 to 22 with 23 players, which counts as full. The bid was never registered,
    // and the refusal must not register it.
    for (int k = 0; k < 23; ++k) Kader_Slots[first + k] = uint16_t(100 + k);
    bid(3, 0, 5000, 100000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    EXPECT_TRUE(said(Text(1341)));
    EXPECT_EQ(Markt_Bieter(Marktplatz(3), 0), -1);
}

TEST_F(Offers, AtTheFirstLevelTheFullWageBuysAtOnce) {
    // One mark below the asking wage is refused; the bid stays entered at a market place.
    uint16_t pl = place(3);
    bid(3, 0, asking_wage(3, 0) - 100, 1000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    EXPECT_TRUE(said(Text(1350)));
    EXPECT_EQ(Markt_Bieter(Marktplatz(3), 0), int16_t(club()));
    // The full wage with any fee makes the deal: the fee is paid and the player moves.
    reset();
    pl = place(3);
    bid(3, 0, asking_wage(3, 0), 1000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 1);
    EXPECT_TRUE(said(Text(1345)));
    EXPECT_TRUE(in_club(club(), pl));
    EXPECT_FALSE(in_club(seller(), pl));
    // Signing costs the fee and nothing more, 50000000 - 1000 = 49999000; no wage is taken yet.
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 50000000 - 1000);
}

TEST_F(Offers, AtTheHighestLevelLowFeesWaitOrMeetACounterOffer) {
    Spiel_Optionen[0] = 3;
    // A market place: the bid waits for the weekly decision.
    uint16_t pl = place(3);
    // Twice the asking wage rules out a refusal over the wage, which leaves the fee of 1000 as the
    // weak point.
    bid(3, 0, asking_wage(3, 0) * 2, 1000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    EXPECT_TRUE(said(Text(1347)));
    EXPECT_TRUE(said(Team_Name_Text(seller())));
    EXPECT_TRUE(in_club(seller(), pl));
    // A free-pool player's bid waits without a club to name.
    reset();
    Spiel_Optionen[0] = 3;
    pl = place(3);
    Feld_I16_Setzen(Marktplatz(3) + TE::Verkaeufer, int16_t(Kein_Spieler));
    bid(3, 0, asking_wage(3, 0) * 2, 1000);
    EXPECT_EQ(Angebot_Abgeben(3, 0), 0);
    // Compares the whole last message, as the text for a free-pool player must not be the one with
    // a club name.
    EXPECT_EQ(Dialog_Antworten.Texte.back(), Text(1346));
    EXPECT_EQ(Markt_Bieter(Marktplatz(3), 0), int16_t(club())) << "the bid stays entered";
    // A direct purchase: a counter-offer at 150 % of his value; "no" ends it.
    reset();
    Spiel_Optionen[0] = 3;
    pl = place(41);
    bid(41, 0, asking_wage(41, 0) * 2, 1000);
    Dialog_Antworten.Antworten = {0};
    // A result of 1 means that the matter is closed, not that he was bought: here the player stays
    // with his club.
    EXPECT_EQ(Angebot_Abgeben(41, 0), 1);
    EXPECT_TRUE(said(Text(1348)));
    uint32_t value = 0, wage = 0;
    // The counter-offer replaces the fee in the bid with the value at factor 150. The slot is the
    // one place() took the player from.
    Spielerwert_Berechnen(first_slot(seller()) + 4, 0, 150, &value, &wage, 1, 0);
    EXPECT_EQ(Markt_Abloese(Marktplatz(41), 0), value);
    EXPECT_TRUE(in_club(seller(), pl));
}

TEST_F(Offers, ContractOffersForAFreeTransfer) {
    Transfermodus = 2;
    uint16_t pl = place(42);
    const uint32_t w = asking_wage(42, 0);
    bid(42, 0, w, 0);
    EXPECT_EQ(Angebot_Abgeben(42, 0), 1);
    EXPECT_TRUE(said(std::string("Ihr Angebot liegt ") + Spieler_Name_Text(pl) + " nun vor."));
    const int32_t mine = Angebot_Finden(pl);
    ASSERT_GE(mine, 0);
    EXPECT_EQ(uint32_t(Feld_I32(Vertragsangebot(mine) + VA::Gehalt)), w);
    // A bid whose bonuses outweigh its wage over the standing offer does not replace it, a
    // plain richer one does.
    Feld_I16_Setzen(Vertragsangebot(mine) + VA::Werber, 40);
    place(42);
    bid(42, 0, asking_wage(42, 0), 0);
    // Sets the first three bonuses of bid 0 to 50 on top of the same asking wage; the bid must
    // lose through them.
    std::memset(Marktplatz(42) + TE::Praemien, 50, 3);
    EXPECT_EQ(Angebot_Abgeben(42, 0), 1);
    EXPECT_TRUE(said("Leider liegen dem Spieler schon bessere Angebote vor."));
    EXPECT_EQ(Angebot_Finden(pl), mine);
    place(42);
    bid(42, 0, asking_wage(42, 0), 0);
    EXPECT_EQ(Angebot_Abgeben(42, 0), 1);
    EXPECT_TRUE(
        said("Ihr Gebot ist zur Zeit das h\x94"
             "chste Angebot."));
    // The offer is looked up again because the new one need not have the old index; its bidder
    // shows who holds it now.
    const int32_t now = Angebot_Finden(pl);
    ASSERT_GE(now, 0);
    EXPECT_EQ(uint16_t(Feld_I16(Vertragsangebot(now) + VA::Werber)), club());
}

TEST_F(Offers, ACancelledBonusEntryLeavesTheValue) {
    uint8_t value = 7;
    for (int kind = 0; kind < 7; ++kind) {
        EXPECT_FALSE(Praemie_Eingeben(&value, kind, nullptr, nullptr)) << "no calculator without a screen";
        EXPECT_EQ(value, 7);
    }
    // Kind 7 is one past the seven bonuses of a bid and gives false as well.
    EXPECT_FALSE(Praemie_Eingeben(&value, 7, nullptr, nullptr));
}

// With two managers the club of manager 1 has a human in charge, who is asked about the sale
// himself.
class HumanSeller : public Offers {
protected:
    int managers() const override { return 2; }
};

TEST_F(HumanSeller, TheSellingManagerDecidesADirectPurchase) {
    for (const int answer : {1, 0}) {
        reset();
        Spiel_Optionen[0] = 3;
        const uint16_t other = Manager_Verein(1);
        const int32_t slot = first_slot(other) + 3;
        // Read anew in each round: the "yes" round sells the player of this place, and reset()
        // does not bring him back.
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        Kaufangebot_Starten(slot, 0, 100, 100, 1, 0);
        bid(40, 0, asking_wage(40, 0) * 2, 2000000);
        // The first answer is the selling manager's; the 0 behind it is there for a further
        // question.
        Dialog_Antworten.Antworten = {answer, 0};
        Angebot_Abgeben(40, 0);
        EXPECT_TRUE(said(Text(1342)));
        EXPECT_EQ(in_club(club(), pl), answer == 1) << answer;
    }
}

}  // namespace
