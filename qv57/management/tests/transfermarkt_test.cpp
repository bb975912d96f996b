// Buyer search, market placement, squad placement and the small lookups.
#include "management/transfermarkt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "management/kader_wechsel.h"
#include "management/spielerwert.h"
#include "management/suchprofil.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"
#include "platform/text/font.h"

namespace {

using managementtest::ManagementTest;

// Helpers that shape the world until just the wanted clubs can buy: fill_all_but() closes the
// others, squad_size() and foreigners() set up the one under test, and listed() makes a clean
// market entry for the buyer search.
class Market : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Manager_I32_Setzen(0, MD::Kontostand, 50000000);
    }
    static uint16_t count_of(uint16_t c) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c, &first, &count);
        return count;
    }
    /// Every squad except those kept gets full, so that only the kept clubs can buy.
    static void fill_all_but(std::set<uint16_t> kept) {
        for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c) {
            if (kept.count(c)) continue;
            const uint16_t first = first_slot(c), filler = Kader_Slots[first] & 0x0FFF;
            for (int k = 0; k < count_of(c); ++k)
                if ((Kader_Slots[first + k] & 0x0FFF) == Kein_Spieler) Kader_Slots[first + k] = filler;
        }
    }
    /// Leaves the club n players, none of them out on loan.
    static void squad_size(uint16_t c, int n) {
        const uint16_t first = first_slot(c);
        for (int k = 0; k < count_of(c); ++k) {
            if (k >= n) Kader_Slots[first + k] = Kein_Spieler;
            else if ((Kader_Slots[first + k] & 0x0FFF) == Kein_Spieler) Kader_Slots[first + k] = uint16_t(2400 + k);
        }
    }
    // The nation is split over two tables: its bit 5 goes to the top bit of the flags, its low
    // five bits to the top five bits of the data word. Nation 35 would give 1 and 3. The cast to
    // unsigned comes before the shift, since a large value moved by 27 would not fit a signed int.
    static void set_nation(uint16_t pl, int nation) {
        Spieler_Flags[pl] = uint8_t((Spieler_Flags[pl] & 0x7F) | (nation >> 5) << 7);
        Spieler_Daten[pl] = (Spieler_Daten[pl] & 0x07FFFFFF) | uint32_t(nation & 31) << 27;
    }
    /// The first k squad players of the club foreign (nation 3, or 4 at a club of nation 3),
    /// the others of the club's nation.
    static void foreigners(uint16_t c, int k) {
        // Clubs below 90 are German and count as nation 0; for the others the club's nation is
        // looked up.
        const int own = c < 90 ? 0 : Get_Verein_Nation(c);
        const uint16_t first = first_slot(c);
        for (int i = 0; i < count_of(c); ++i) {
            const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
            // The limit keeps an empty slot, whose number is 4095, from being used as an index.
            // Nation 4 replaces 3 at a club of nation 3, because its players of nation 3 would be
            // at home there.
            if (pl < Anzahl_Spieler) set_nation(pl, i < k ? (own == 3 ? 4 : 3) : own);
        }
    }
    /// Puts the slot's player on market place 0 with the seller and no bids.
    static uint8_t* listed(int32_t slot, uint16_t seller) {
        Kader_Slots[Marktfenster_Erster_Slot] = Kader_Slots[slot] & 0x0FFF;
        uint8_t* e = Marktplatz(0);
        std::memset(e, 0, Pool_Eintrag_Groesse);
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(seller));
        e[TE::Preisfaktor] = 100;
        e[TE::Countdown] = 6;
        uint32_t fee = 0, wage = 0;
        // Asking fee and wage are worked out with a factor of 100, the same number that the entry
        // holds as its price factor.
        Spielerwert_Berechnen(slot, 0, 100, &fee, &wage, 1, 0);
        Feld_I32_Setzen(e + TE::Forderung, int32_t(fee));
        Feld_I32_Setzen(e + TE::Gehaltsforderung, int32_t(wage));
        return e;
    }
    // Counts the texts that contain the part, so a test can demand that a message appeared exactly
    // once.
    static int32_t dialogs_with(const std::string& part) {
        int32_t n = 0;
        for (const auto& t : Dialog_Antworten.Texte) n += t.find(part) != std::string::npos;
        return n;
    }
};

// The two searches report failure differently: the squad search returns a slot or -1, the market
// search returns the place plus one or 0. Callers must subtract one from the latter before using
// it.
TEST_F(Market, LookupsOfFreeSlotsAndMarketPlaces) {
    const uint16_t first = first_slot(7);
    squad_size(7, 20);
    EXPECT_EQ(Freien_Kaderplatz_Suchen(first, 24), first + 20);
    // The second argument limits the search. The first free place is number 20, so looking at
    // places 0 to 19 finds none.
    EXPECT_EQ(Freien_Kaderplatz_Suchen(first, 20), -1);
    const uint16_t pl = Kader_Slots[first] & 0x0FFF;
    EXPECT_EQ(Marktplatz_Finden(first), 0);
    // The first and last of the 40 ordinary places, then the first and last of the four behind
    // them. All 44 are emptied before each try, so that only the place under test can match.
    for (int place : {0, 39, 40, 43}) {
        for (int k = 0; k < 44; ++k) Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
        Kader_Slots[Marktfenster_Erster_Slot + place] = pl;
        EXPECT_EQ(Marktplatz_Finden(first), place + 1) << place;
    }
    // Free market places hold the same number as an empty squad slot, so a plain comparison would
    // find one. The search has to answer 0 here.
    EXPECT_EQ(Marktplatz_Finden(first + 22), 0) << "an empty slot";
}

// Four calls fill the four bids with four different clubs, neither the seller nor the manager's
// own club among them. A fifth call must leave the entry as it is, byte for byte.
TEST_F(Market, AFullEntryGetsNoBidAndEachClubBidsOnce) {
    const uint16_t seller = 7;
    uint8_t* e = listed(first_slot(seller) + 3, seller);
    // A set, so that a club bidding twice would bring the count below four.
    std::set<int16_t> bidders;
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 1)) << round;
        bidders.insert(Markt_Bieter(e, round));
    }
    EXPECT_EQ(bidders.size(), 4u);
    EXPECT_FALSE(bidders.count(int16_t(seller)));
    EXPECT_FALSE(bidders.count(int16_t(club()))) << "the manager's assistant does not bid";
    uint8_t before[Pool_Eintrag_Groesse];
    std::memcpy(before, e, sizeof before);
    EXPECT_FALSE(Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 1));
    EXPECT_EQ(std::memcmp(before, e, sizeof before), 0);
    for (int i = 0; i < 4; ++i) {
        // Fees are rounded to 10,000 and wages to 100. The bonuses of bid i start at 7 * i, and
        // the search leaves them at 0.
        EXPECT_EQ(Markt_Abloese(e, i) % 10000, 0u);
        EXPECT_EQ(Markt_Gehalt(e, i) % 100, 0u);
        EXPECT_GT(Markt_Gehalt(e, i), 0u);
        for (int b = 0; b < 7; ++b) EXPECT_EQ(e[TE::Praemien + 7 * i + b], 0);
    }
}

// Who sells decides which terms can be drawn. An ordinary club also gets loan offers, 140 and 152
// for 12 and 24 months, while a player without a club is only signed, and seller 4094 gets 36
// months alone.
TEST_F(Market, TermsByTheSeller) {
    struct Case {
        uint16_t seller;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {7, {12, 24, 36, 48, 140, 152}},
        {Kein_Spieler, {12, 24, 36, 48}},
        {4094, {36}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // The terms differ from round to round, so many rounds are collected before the set is
        // judged. The test demands that nothing outside the allowed set appears, and for club 7
        // that both kinds of loan do.
        for (int round = 0; round < 120; ++round) {
            // A new entry for each round keeps the bid in the first place, which is where the
            // terms are read.
            uint8_t* e = listed(first_slot(7) + 3, c.seller);
            ASSERT_TRUE(Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 3));
            seen.insert(e[TE::Laufzeit]);
        }
        for (int t : seen) EXPECT_TRUE(c.allowed.count(t)) << "seller " << c.seller << " terms " << t;
        if (c.seller == 7) {
            EXPECT_TRUE(seen.count(140) && seen.count(152)) << "loans of one year and of 24 months";
        }
    }
}

// One club may buy at a time, so the result shows directly whether its squad was accepted. With an
// entry there is one pass with the stricter limit of four foreigners; without one, a second pass
// accepts up to six.
TEST_F(Market, TheForeignRuleAndTheSquadLimits) {
    // A forward of nation 3 from a foreign club; club X alone may buy.
    const uint16_t home = 100;
    const int32_t slot = first_slot(home) + 1;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    set_nation(pl, 3);
    // x is the club that may buy. entry chooses between a bid on a market entry and a direct move
    // into the squad.
    struct Case {
        uint16_t x;
        int squad, foreign;
        bool entry, taken;
        const char* why;
    };
    // The cases count clubs around number 11, so they hold only if the manager runs that club.
    ASSERT_EQ(club(), 11);
    // Of the clubs that meet the foreign rule, the first, eleventh and twenty-first are left out.
    // Club numbers start at 0, so these are 0 and 10; after that club 11 is skipped in the count,
    // which makes club 12 the twelfth and club 21 the twenty-first. Clubs with a full squad still
    // count, or club 9 would not be the tenth.
    const Case cases[] = {
        {3, 18, 4, true, true, "four foreigners: within the first pass's limit"},
        {3, 18, 5, true, false, "five foreigners: out in the first pass, and with an entry there is no second"},
        {3, 18, 6, false, true, "six foreigners: out in the first pass, taken in the second"},
        {3, 18, 7, false, false, "seven foreigners: out in both passes"},
        {0, 18, 0, true, false, "the first club that meets the foreign rule is left out"},
        {9, 18, 0, true, true, "the tenth takes part"},
        {10, 18, 0, true, false, "the eleventh is left out"},
        {12, 18, 0, true, true, "the manager's club 11 is not counted: club 12 is the twelfth"},
        {21, 18, 0, true, false, "and club 21 the twenty-first"},
        {3, 21, 0, true, true, "21 players: room for one more"},
        {3, 22, 0, true, false, "22 players: a German squad is full"},
        {95, 15, 0, true, true, "15 players abroad: room"},
        {95, 16, 0, true, false, "16 players: a foreign squad is full"},
    };
    // The cases rewrite squads and nations, so each starts again from these copies and not from
    // the remains of the one before.
    const std::vector<uint16_t> slots(Kader_Slots, Kader_Slots + Slot_Tabelle_Groesse);
    const std::vector<uint32_t> data(Spieler_Daten, Spieler_Daten + Anzahl_Spieler);
    const std::vector<uint8_t> flags(Spieler_Flags, Spieler_Flags + Anzahl_Spieler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::copy(slots.begin(), slots.end(), Kader_Slots);
        std::copy(data.begin(), data.end(), Spieler_Daten);
        std::copy(flags.begin(), flags.end(), Spieler_Flags);
        set_nation(pl, 3);
        // The selling club is kept out of the filling too, so that its squad stays as loaded.
        fill_all_but({c.x, home});
        // Has to come before foreigners(), which gives nations to the players it finds in the
        // slots, the newly filled ones included.
        squad_size(c.x, c.squad);
        foreigners(c.x, c.foreign);
        // Abroad the player must be a foreigner to the buying club as well, so he gets another
        // nation than the club's.
        if (c.x >= 90) set_nation(pl, Get_Verein_Nation(c.x) == 3 ? 4 : 3);
        const uint16_t first = first_slot(c.x);
        if (c.entry) {
            uint8_t* e = listed(slot, home);
            EXPECT_EQ(Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 1), c.taken);
            EXPECT_EQ(Markt_Bieter(e, 0), c.taken ? int16_t(c.x) : -1);
        } else {
            // Without an entry the search carries out the move at once. The new player must then
            // stand on place c.squad, the first one that was free.
            EXPECT_EQ(Kaeufer_Suchen(slot, nullptr, 0, 0), c.taken);
            EXPECT_EQ(Kader_Slots[first + c.squad] & 0x0FFF, c.taken ? pl : Kein_Spieler);
        }
    }
}

// Only the manager's club has room, so a bid can come from no one but the assistant. Three
// switches govern him: whether he bids, whether he asks first, and whether he may use the credit
// line.
TEST_F(Market, TheAssistantsBid) {
    const uint16_t seller = 7;
    const int32_t slot = first_slot(seller) + 3;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    fill_all_but({club(), seller});
    squad_size(club(), 18);
    uint8_t* r = Manager_Daten[0];
    // answers feeds the scripted dialog; bid and asked say what must follow. In the case without
    // money the assistant does not even ask, although a yes is prepared.
    struct Case {
        uint8_t bids, asks, credit;
        int32_t balance, credit_line;
        std::vector<int32_t> answers;
        bool bid, asked;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 0, 50000000, 0, {}, false, false, "the assistant may not bid"},
        {1, 0, 0, 50000000, 0, {}, true, false, "bids at once"},
        {1, 1, 0, 50000000, 0, {1}, true, true, "asks, yes"},
        {1, 1, 0, 50000000, 0, {0}, false, true, "asks, no"},
        {1, 1, 0, 0, 0, {1}, false, false, "cannot pay: withdrawn without a word"},
        {1, 0, 0, 0, 50000000, {}, false, false, "the credit line is not his to use"},
        {1, 0, 1, 0, 50000000, {}, true, false, "with the credit line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        r[MA::Assistent_Bietet] = c.bids, r[MA::Assistent_Fragt] = c.asks, r[MA::Assistent_Kredit] = c.credit;
        Manager_I32_Setzen(0, MD::Kontostand, c.balance);
        Manager_I32_Setzen(0, MD::Kreditrahmen, c.credit_line);
        Dialog_Antworten = Dialog_Skript{};
        Dialog_Antworten.Antworten.assign(c.answers.begin(), c.answers.end());
        // Counted before the search, since news from earlier cases remains and only the difference
        // belongs to this one.
        const int news_before = news_with("Kauf vorbereitet!");
        uint8_t* e = listed(slot, seller);
        Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 1);
        EXPECT_EQ(Markt_Bieter(e, 0) == int16_t(club()), c.bid);
        EXPECT_EQ(dialogs_with("Soll dem Transfermarktspieler\r" + std::string(Spieler_Name_Text(pl))), c.asked ? 1 : 0);
        EXPECT_EQ(news_with("Kauf vorbereitet!") - news_before, c.bid ? 1 : 0);
        if (!c.bid) {
            EXPECT_EQ(Markt_Bieter(e, 0), -1) << "no other club takes the withdrawn place";
        }
    }
}

// Follows the market from the first offer to a full window. The steps build on each other, as the
// places taken early are still taken when the last refusal is tested.
TEST_F(Market, PlacementRefusalsAndTheAskingPrice) {
    const uint16_t c = 7, first = first_slot(c);
    const uint16_t pl = Kader_Slots[first + 4] & 0x0FFF;
    std::memset(Suchprofil(0, 0), 0, SP::Groesse);
    // Upper limits for age and strength. With the rest at 0, profile 0 matches the offered player,
    // and that match brings the news checked below.
    Suchprofil(0, 0)[SP::Alter + 1] = 31;
    Suchprofil(0, 0)[SP::Staerke + 1] = 255;
    ASSERT_TRUE(Transfermarkt_Anbieten(first + 4));
    // The search result is the place plus one. Subtracting turns a missing player into -1, which
    // the next check catches.
    const int32_t place = Marktplatz_Finden(first + 4) - 1;
    ASSERT_GE(place, 0);
    ASSERT_LT(place, 40);
    const uint8_t* e = Marktplatz(place);
    EXPECT_EQ(Markt_Verkaeufer(e), c);
    // Bit 15 of the seller field marks a human seller, and club 7 has none. Markt_Verkaeufer
    // returns the club number without that bit.
    EXPECT_FALSE(Feld_I16(e + TE::Verkaeufer) & 0x8000);
    EXPECT_GE(e[TE::Countdown], 5);
    EXPECT_LE(e[TE::Countdown], 8);
    EXPECT_GE(e[TE::Preisfaktor], 75);
    EXPECT_LE(e[TE::Preisfaktor], 122);
    EXPECT_GE(e[TE::Mindestgehalt], 92);
    EXPECT_EQ(Feld_I32(e + TE::Forderung) % 1000, 0);
    EXPECT_EQ(Markt_Gebote(e), 0);
    EXPECT_EQ(Kader_Slots[first + 4] & 0x0FFF, pl) << "he stays in his squad";
    EXPECT_EQ(news_with("Erfolgreich!"), 1) << "the manager's search profile 0 announces him";

    // A player already on the market is refused with a message, and his entry is not made a second
    // time.
    EXPECT_FALSE(Transfermarkt_Anbieten(first + 4));
    EXPECT_EQ(dialogs_with(Text(1354)), 1);

    // The manager's own player: the human-seller bit.
    ASSERT_TRUE(Transfermarkt_Anbieten(first_slot(club()) + 5));
    EXPECT_TRUE(Feld_I16(Marktplatz(Marktplatz_Finden(first_slot(club()) + 5) - 1) + TE::Verkaeufer) & 0x8000);

    // A pool player: seller 4095 and the pool's price factor.
    const int32_t pool = Slot_Poolende;
    Kader_Slots[pool] = Kader_Slots[first_slot(8) + 2] & 0x0FFF;
    // The player leaves his old squad, so that he exists in the pool alone and not as a club's
    // player too.
    Kader_Slots[first_slot(8) + 2] = Kein_Spieler;
    ASSERT_TRUE(Transfermarkt_Anbieten(pool));
    const uint8_t* pe = Marktplatz(Marktplatz_Finden(pool) - 1);
    EXPECT_EQ(Markt_Verkaeufer(pe), Kein_Spieler & 0x7FFF);
    EXPECT_GE(pe[TE::Preisfaktor], 70);
    EXPECT_LE(pe[TE::Preisfaktor], 105);
    EXPECT_LE(pe[TE::Mindestgehalt], 96);

    // A player out on loan, one with a contract offer, a full market.
    const uint16_t lent = Kader_Slots[first + 6] & 0x0FFF;
    Transferliste_Eintragen(lent, 8, c, 12);
    EXPECT_FALSE(Transfermarkt_Anbieten(first + 6));
    const uint16_t courted = Kader_Slots[first + 7] & 0x0FFF;
    Angebot_Eintragen(-1, courted, c, 8, 5000, nullptr, 24, 0);
    EXPECT_FALSE(Transfermarkt_Anbieten(first + 7));
    // Takes the places still free and leaves the earlier offers in theirs, so the window is full
    // without disturbing them.
    for (int k = 0; k < 40; ++k)
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) == Kein_Spieler) Kader_Slots[Marktfenster_Erster_Slot + k] = 1;
    EXPECT_FALSE(Transfermarkt_Anbieten(first + 8));
    // Once only: the refusals for the lent and the courted player must not have used the text for
    // a full market.
    EXPECT_EQ(dialogs_with(Text(1355)), 1);
}

// A new player is given either as a number with the upper four bits set or as a slot to copy from.
// Place -1 asks for the first free place, which is 20 here.
TEST_F(Market, ANewPlayersLineUpEntryAndContract) {
    const uint16_t first = first_slot(club());
    squad_size(club(), 20);
    const uint16_t pl = Kader_Slots[first_slot(7)] & 0x0FFF;
    // Fills the entry with a value that none of the checks below accepts, so a field that is not
    // written is noticed.
    std::memset(Aufstellung[0][20], 0xAB, Eintrag_Groesse);
    uint8_t* e = Spieler_In_Kader(0, 0xF000 | pl, -1, first);
    ASSERT_EQ(e, Aufstellung[0][20]);
    EXPECT_EQ(Kader_Slots[first + 20], pl);
    struct Field {
        int offset;
        int value;
    };
    const Field fields[] = {{AEK::Liga_Spiele, 0},   {AEK::Zwischen, 0},      {AEK::Europa_Spiele, 0},
                            {AEK::Nach_Europa, 2},   {AE::Partner, 255},      {AEK::Rekord_Symbol, 89},
                            {AE::Belastung, 0},      {AE::Versicherung, 0},   {AE::Merker, 0},
                            {AEK::Rolle, 2},         {AE::Vertragsmonate, 24}, {AE_Praemienwort, 0},
                            {AE_Praemienwort + 1, 0}};
    for (const Field& f : fields) EXPECT_EQ(e[f.offset], f.value) << f.offset;
    for (int k = 0; k < 36; ++k) EXPECT_EQ(e[AE::Verlauf_Wert + k], 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(e[AE_Praemien + k], 0);
    EXPECT_EQ(Feld_I16(e + AEK::Manndeckung), Kein_Spieler);
    EXPECT_EQ(Feld_I16(e + AEK::Manndeckung + 2), Kein_Spieler);
    EXPECT_EQ(Feld_I16(e + AEK::Position_A), 184);
    EXPECT_EQ(Feld_I16(e + AEK::Position_A + 2), 88);
    EXPECT_GE(e[AEK::Er_Wert], 40);
    EXPECT_LE(e[AEK::Er_Wert], 60);
    for (int k = 0; k < 4; ++k) {
        // The four instruction bytes are drawn between 2 and 39 for a player outside places 0 and
        // 1.
        EXPECT_GE(e[AE::Ordnung + k], 2);
        EXPECT_LE(e[AE::Ordnung + k], 39);
    }
    // The months must agree in two places, the contract word and the line-up entry, where 24 is
    // checked above.
    EXPECT_EQ(Spieler_Vertrag[pl] >> 9 & 63, 24u);
    EXPECT_GT(Feld_I32(e + AE::Wert), 0);
    EXPECT_EQ(Feld_I32(e + AE::Wert) % 100, 0);

    // A given place copies the source slot's word; places 0 and 1 get instruction bytes 1 and
    // the eleven's role.
    uint8_t* g = Spieler_In_Kader(0, first + 1, 1, first);
    ASSERT_EQ(g, Aufstellung[0][1]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g[AE::Ordnung + k], 1);
    // The role follows the squad place: 0 on place 1, 1 on place 13 and 2 on place 20.
    EXPECT_EQ(g[AEK::Rolle], 0);
    EXPECT_EQ(Spieler_In_Kader(0, first + 13, 13, first)[AEK::Rolle], 1);
}

// The free place has to be looked for before anything is written, because the call must leave
// slots, entries and the player's contract untouched when it returns null.
TEST_F(Market, AFullSquadShowsItsMessageOnceAndChangesNothing) {
    const uint16_t first = first_slot(club());
    squad_size(club(), 24);
    std::vector<uint16_t> slots(Kader_Slots, Kader_Slots + Slot_Tabelle_Groesse);
    uint8_t entries[24][Eintrag_Groesse];
    std::memcpy(entries, Aufstellung[0], sizeof entries);
    const uint16_t pl = Kader_Slots[first_slot(7)] & 0x0FFF;
    const uint32_t contract = Spieler_Vertrag[pl];
    EXPECT_EQ(Spieler_In_Kader(0, 0xF000 | pl, -1, first), nullptr);
    EXPECT_EQ(dialogs_with(Text(975)), 1);
    // One text in all, so no second message may follow the one for the full squad.
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_TRUE(std::equal(slots.begin(), slots.end(), Kader_Slots));
    EXPECT_EQ(std::memcmp(entries, Aufstellung[0], sizeof entries), 0);
    EXPECT_EQ(Spieler_Vertrag[pl], contract);
}

// A name that is too wide is first reduced to one of its words, and that word is then shortened
// from the end if it still does not fit. "Alt Neu Alt" takes 44 at 4 per character and becomes
// "Alt" in a width of 40.
TEST_F(Market, AClubNameIsFittedToItsWidth) {
    // One width for each character from 32 to 255, which makes 224. Equal widths let the expected
    // texts be worked out by counting letters.
    uint8_t widths[224];
    std::memset(widths, 4, sizeof widths);
    Font font{};
    font.first = 32, font.last = 255, font.widths = widths;
    char text[64];
    // The test names replace the longest name of the world's table in its pool.
    uint16_t longest = 0;
    for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c)
        if (std::strlen(Team_Name_Text(c)) > std::strlen(Team_Name_Text(longest))) longest = c;
    // A copy of the name, because its place in the pool is overwritten by the cases below.
    const std::string name = Team_Name_Text(longest);
    Vereinsname_Einpassen(text, longest, 1000, &font);
    EXPECT_EQ(name, text) << "wide enough: unchanged";
    struct Case {
        const char* name;
        int width;
        const char* fitted;
    };
    const Case cases[] = {
        {"SV Borussia Dortmund", 40, "Borussia"},
        {"Alt Neu Alt", 40, "Alt"},
        {"Eintracht Braunschweig", 40, "Braunschwe"},
        {"TSV Eintracht Braunschweig", 36, "Braunsch"},
        {"Abcdefghi", 16, "Abc"},
    };
    char* pool_name = const_cast<char*>(Team_Name_Text(longest));
    for (const Case& c : cases) {
        // The test names are written over the longest one in place, so a name longer than that is
        // left out instead of running into the text behind it.
        if (std::strlen(c.name) > name.size()) continue;
        std::strcpy(pool_name, c.name);
        EXPECT_STREQ(Vereinsname_Einpassen(text, longest, c.width, &font), c.fitted) << c.name;
    }
}

}  // namespace
