// The stadium model: attractiveness, block prices, orders, payment and season tickets.
#include "management/stadion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Starts from an empty stadium in the full game, with 10,000,000 in the account, no credit line
// and no sponsor. Each test adds only the blocks and facilities that its expected numbers need.
class StadiumModel : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        // 2 selects the full stadium model. With 1 the rating comes from the league level alone.
        Spiel_Optionen[0] = 2;
        std::memset(st(), 0, Stadion_Groesse);
        Manager_I32_Setzen(0, MD::Kontostand, 10000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_Daten[0][MS::Bau_Sponsor] = 0;
        Dialog_Antworten.Antworten.clear();
        Dialog_Antworten.Texte.clear();
    }
    static uint8_t* st() { return Verein_Stadion[club()]; }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    static std::string last() { return Dialog_Antworten.Texte.empty() ? "" : Dialog_Antworten.Texte.back(); }
    // Places are in thousands. Flag 1 is the upgrade and flag 2 the roof; weeks above 0 mean that
    // the block is under construction and has no places to offer.
    static void block(int b, int places, int flags, int weeks = 0) {
        st()[ST::Plaetze + b] = uint8_t(places);
        st()[ST::Flags + b] = uint8_t(flags);
        st()[ST::Wochen + 22 + b] = uint8_t(weeks);
    }
    // Finds the first top club in a league of this level, or Kein_Verein when there is none.
    static uint16_t club_at_level(int level) {
        for (uint16_t c = 0; c < Anzahl_Topvereine; ++c)
            if (Get_Liga_Ebene(c) == level) return c;
        return Kein_Verein;
    }
};

TEST_F(StadiumModel, TheSimpleGameRatesByLeagueLevelAndOnlyTopClubsHaveAStadium) {
    Spiel_Optionen[0] = 1;
    block(0, 8, 3);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32_t r = -1;
    EXPECT_EQ(Stadion_Attraktivitaet(club_at_level(0), 0, &r), 80);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Stadion_Attraktivitaet(club_at_level(2), 0, &r), 40);
    Spiel_Optionen[0] = 2;
    EXPECT_EQ(Stadion_Attraktivitaet(90, 0, &r), 0);
    EXPECT_EQ(Stadion_Attraktivitaet(Kein_Verein, 1, nullptr), 0);
}

// The facilities give 20 + 7 x 2 + 2 x 1 + 2 x 3 = 42. A level is read from the low bits, so an
// ordered level does not count yet.
TEST_F(StadiumModel, AttractivenessWeighsFacilitiesAndSharesAndPenalisesBuildingOnlyWithTheFlag) {
    st()[3] = 10, st()[ST::Stufe_A + 3] = 0x32;   // weight 7, level 2 (level 3 ordered)
    st()[16] = 10, st()[ST::Stufe_B + 2] = 1;     // weight 2, counted as level 1
    st()[19] = 10, st()[ST::Stufe_B + 5] = 0x13;  // weight 2, bits 0-2: 3
    st()[14] = 0, st()[ST::Stufe_B + 0] = 4;      // absent: counts nothing
    // Block 0 has both the upgrade and the roof, block 1 neither, so each share is 8 of 12
    // thousand places, cut to 66 percent.
    block(0, 8, 3);
    block(1, 4, 0);
    // b = 20 + 14 + 2 + 6 = 42; u = r = 8 * 100 / 12 = 66.
    int32_t r = 0;
    // 62 x 90 / 114 is 48 in whole numbers, and with 24 added the rating is 72.
    EXPECT_EQ(Stadion_Attraktivitaet(club(), 1, &r), (42 + 16 + 4) * 90 / 114 + 24);
    EXPECT_EQ(r, 66);
    block(2, 6, 3, 5);  // under construction: no places, a penalty only with the flag
    EXPECT_EQ(Stadion_Attraktivitaet(club(), 0, &r), (42 + 16 + 4) * 90 / 114 + 24);
    // The penalty is drawn at random, hence the repeated calls. It cuts the 42 points to between
    // 88 and 90 percent, 36 or 37, which gives a rating of 68 or 69 instead of 72.
    for (int i = 0; i < 20; ++i) {
        const int32_t a = Stadion_Attraktivitaet(club(), 1, &r);
        EXPECT_GE(a, (88 * 42 / 100 + 16 + 4) * 90 / 114 + 24);
        EXPECT_LE(a, (90 * 42 / 100 + 16 + 4) * 90 / 114 + 24);
    }
}

// With no block in use there are no places to take a share of, so the share is 0 and all 2,000
// holders have to be paid off.
TEST_F(StadiumModel, EveryBlockUnderConstructionLeavesNoPlacesAndEveryHolderInExcess) {
    for (int b = 0; b < 8; ++b) block(b, 5, 3, 4);
    int32_t r = -1;
    Stadion_Attraktivitaet(club(), 0, &r);
    EXPECT_EQ(r, 0);
    Verein_Dauerkarten[club()] = 2000;
    Liga_Spieltag[Get_Liga(club())] = 0;
    const int32_t before = balance();
    Dauerkarten_Entschaedigung(club(), st());
    EXPECT_EQ(st()[ST::Gesamt], 0);
    EXPECT_EQ(Verein_Dauerkarten[club()], 0);
    // Season ticket prices by league index. At matchday 0 the factor is 15, so in league 0 the
    // payment is 20 x 15 x 2,000 = 600,000.
    const int32_t prices[9] = {20, 18, 16, 16, 15, 15, 15, 15, 15};
    EXPECT_EQ(before - balance(), prices[Get_Liga(club())] * 15 * 2000);
    EXPECT_NE(last().find("Da nicht mehr alle Dauerkartenbesitzer Platz im Stadion haben, Zahlen Sie "),
              std::string::npos);
}

// The factor is 17 minus the matchday, held between 0 and 15: matchday 0 gives 15 instead of 17,
// matchday 5 gives 12, and matchday 25 gives 0 instead of -8. Without the lower bound the club
// would receive money late in the season.
TEST_F(StadiumModel, TheCompensationFactorFollowsTheMatchdayAndNeverPaysTheClub) {
    const int league = Get_Liga(club());
    const int32_t price = league < 5 ? (const int32_t[]){20, 18, 16, 16, 15}[league] : 15;
    struct Case {
        int matchday, factor;
    } cases[] = {{0, 15}, {1, 15}, {2, 15}, {5, 12}, {16, 1}, {17, 0}, {25, 0}};
    for (const Case& c : cases) {
        // The block and the 4,000 holders are set again for each case, because the call lowers the
        // holders to the 3,000 that still find a place.
        block(0, 3, 0);
        Verein_Dauerkarten[club()] = 4000;
        Liga_Spieltag[league] = uint8_t(c.matchday);
        const int32_t before = balance();
        Dauerkarten_Entschaedigung(club(), st());
        EXPECT_EQ(before - balance(), price * c.factor * 1000) << c.matchday;
        EXPECT_EQ(Verein_Dauerkarten[club()], 3000) << c.matchday;
    }
}

// Unlike a building order, the compensation cannot be refused for lack of money: from a balance of
// 0 without credit, the payment for 2,000 holders still goes through.
TEST_F(StadiumModel, TheCompensationIsForcedAndSparesComputerClubsAndNoClub) {
    block(0, 1, 0);
    Verein_Dauerkarten[club()] = 3000;
    Liga_Spieltag[Get_Liga(club())] = 0;
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    Dauerkarten_Entschaedigung(club(), st());
    EXPECT_LT(balance(), 0);  // booked below the credit line
    EXPECT_EQ(Verein_Dauerkarten[club()], 1000);

    // This club has 5,000 holders and no places at all, so only the lack of a human manager keeps
    // the payment away.
    const uint16_t other = club() == 0 ? 1 : 0;
    uint8_t* o = Verein_Stadion[other];
    std::memset(o, 0, Stadion_Groesse);
    Verein_Dauerkarten[other] = 5000;
    const int32_t before = balance();
    Dauerkarten_Entschaedigung(other, o);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(Verein_Dauerkarten[other], 5000);
    Dauerkarten_Entschaedigung(Kein_Verein, o);
    EXPECT_EQ(balance(), before);
}

// A thousand places cost 300,000 in block 0 and 350,000 in block 1. The roof adds 30 percent and
// the upgrade 45 percent of that, for the whole block when new and only for the added places when
// already there.
TEST_F(StadiumModel, BlockPrices) {
    struct Case {
        int block, places, flags, wanted, roof, upgrade;
        int32_t price;
    } cases[] = {
        {1, 5, 0, 9000, 1, 0, 2345000},           // B 5,000 to 9,000 with a new roof
        {1, 5, 2, 9000, 1, 0, 1400000 + 420000},  // already roofed: only the new places
        {1, 5, 0, 3000, 0, 0, 0},                 // below the current size: as the current size
        {1, 5, 0, 3000, 1, 0, 350000 * 5 * 30 / 100},
        {0, 4, 0, 4000, 0, 1, 300000 * 4 * 45 / 100},
        {0, 4, 1, 6000, 1, 1, 600000 + 300000 * 2 * 45 / 100 + 300000 * 6 * 30 / 100},
        {0, 8, 3, 8000, 1, 1, 0},
    };
    // In the sixth case, 2,000 new places cost 600,000, their upgrade 270,000 as the block already
    // has one, and the new roof over all 6,000 places 540,000: together 1,410,000.
    for (const Case& c : cases) {
        block(c.block, c.places, c.flags);
        EXPECT_EQ(Tribuenen_Ausbau_Kosten(st(), c.block, c.wanted, c.roof, c.upgrade), c.price) << c.wanted;
    }
    char t[32];
    block(1, 5, 0);
    EXPECT_STREQ(Tribuenen_Ausbau_Kosten_Text(t, st(), 1, 9000, 1, 0), "2.345.000  DM");
}

// A block is open as long as places, roof or upgrade are missing and nothing is being built. Block
// 1 is full but lacks its roof; block 2 has both but can still grow; block 3 has weeks left. An
// index past the last block gives false.
TEST_F(StadiumModel, WhichBlocksAndInnerFacilitiesCanBeOrdered) {
    block(0, 8, 3);
    block(1, 12, 1);
    block(2, 3, 3);
    block(3, 3, 0, 2);
    EXPECT_FALSE(Block_Ausbaubar(0));
    EXPECT_TRUE(Block_Ausbaubar(1));
    EXPECT_TRUE(Block_Ausbaubar(2));
    EXPECT_FALSE(Block_Ausbaubar(3));
    EXPECT_FALSE(Block_Ausbaubar(8));
    // The level is taken from the low half: 0x42 counts as 2 and stays open, while 4 in the first
    // and 1 in the third facility are their maximum.
    st()[ST::Stufe_B + 0] = 4, st()[ST::Stufe_B + 1] = 0x42, st()[ST::Stufe_B + 2] = 1,
                       st()[ST::Stufe_B + 4] = 2;
    uint8_t f[8];
    Innenanlagen_Ausbaubar(club(), f);
    const uint8_t want[8] = {0, 1, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(f, want, 8), 0);
}

TEST_F(StadiumModel, OrdersAreRecordedAsTheWeeklyProcessingExpectsThem) {
    // An inner facility rises by two levels.
    st()[ST::Stufe_B + 4] = 1;
    // The ordered level goes to the high half, 1 + 2 = 3, and the present level 1 stays in the low
    // half. The weeks lie at 14 + 4 = 18.
    Innenanlage_Auftrag(st(), 4, 2, 3);
    EXPECT_EQ(st()[ST::Wochen + 18], 3);
    EXPECT_EQ(st()[ST::Stufe_B + 4], 0x31);
    // Facility 0 is out of use while rebuilt.
    st()[ST::Stufe_A + 0] = 2;
    Anlage_Auftrag(st(), 0);
    // Here the low half drops to 0, so the facility counts as missing until level 3 is finished.
    EXPECT_EQ(st()[ST::Stufe_A + 0], 0x30);
    EXPECT_EQ(st()[ST::Wochen + 0], 45);
    // A surroundings order in progress is halved, then extended one level more.
    st()[ST::Stufe_A + 4] = 0x21, st()[ST::Wochen + 4] = 10;
    Anlage_Auftrag(st(), 4);
    // 10 / 2 + 30 = 35 weeks, while the ordered level rises from 2 to 3.
    EXPECT_EQ(st()[ST::Wochen + 4], 35);
    EXPECT_EQ(st()[ST::Stufe_A + 4], 0x31);
    // A block loses its places for the time of the construction.
    block(2, 6, 1);
    // This second block keeps its places, so the total falls to 4 and not to 0.
    block(5, 4, 0);
    Verein_Dauerkarten[club()] = 0;
    Block_Auftrag(st(), 2, 8000, 1, 0, 20);
    EXPECT_EQ(st()[ST::Wochen + 24], 20);
    // The high half holds the newly ordered roof; the low half keeps the upgrade the block already
    // has.
    EXPECT_EQ(st()[ST::Flags + 2], 0x21);
    EXPECT_EQ(st()[ST::Ziel + 2], 8);
    EXPECT_EQ(st()[ST::Gesamt], 4);
}

// The manager pays what the sponsor leaves: with 30 percent taken over, 14,000 of 20,000. A price
// above the limit turns the share into a random 10 to 20 percent, so that case is checked as a
// range. Either way the sponsor is used up by a single order.
TEST_F(StadiumModel, TheSponsorPaysItsShareBelowTheLimitAndLessAbove) {
    struct Case {
        uint8_t sponsor;
        int32_t price, low, high;
    } cases[] = {
        {0x01, 20000, 20000 * 70 / 100, 20000 * 70 / 100},     // size 0: limit 26,000; share class 0: 30 %
        {0xE4, 300000, 0, 0},                                  // size 1: limit 351,000; share class 7: 100 %
        {0x01, 100000, 100000 * 80 / 100, 100000 * 90 / 100},  // above the limit: 10-20 %
    };
    for (const Case& c : cases) {
        // The top three bits are the share class: 0xE4 gives 7 and 0x01 gives 0.
        Manager_Daten[0][MS::Bau_Sponsor] = c.sponsor;
        const int32_t before = balance();
        EXPECT_TRUE(Stadion_Bau_Bezahlen(c.price, 1));
        EXPECT_GE(before - balance(), c.low) << c.price;
        EXPECT_LE(before - balance(), c.high) << c.price;
        EXPECT_EQ(Manager_Daten[0][MS::Bau_Sponsor], 0);
    }
    // The last case in the table went above the limit, so its message is the latest one.
    EXPECT_NE(last().find("Der Sponsor f\x81hlt sich ausgenutzt. Er zahlt nur "), std::string::npos);
    // Without permission the sponsor stays for the next order.
    Manager_Daten[0][MS::Bau_Sponsor] = 0x01;
    const int32_t before = balance();
    EXPECT_TRUE(Stadion_Bau_Bezahlen(20000, 0));
    EXPECT_EQ(before - balance(), 20000);
    EXPECT_EQ(Manager_Daten[0][MS::Bau_Sponsor], 0x01);
}

// The sponsor only helps while the balance is not negative, and is only used up when the booking
// succeeds.
TEST_F(StadiumModel, ANegativeBalanceOrARefusedBookingKeepsTheSponsor) {
    Manager_Daten[0][MS::Bau_Sponsor] = 0x01;
    Manager_I32_Setzen(0, MD::Kontostand, -50000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 100000);
    // The full 20,000 is booked although a sponsor is set and allowed.
    EXPECT_TRUE(Stadion_Bau_Bezahlen(20000, 1));
    EXPECT_EQ(balance(), -70000);
    EXPECT_EQ(Manager_Daten[0][MS::Bau_Sponsor], 0x01);
    // The balance covers the price but not after the credit line: the booking is refused.
    Manager_I32_Setzen(0, MD::Kontostand, 20000);
    // A credit line of -19,000 leaves only 1,000 of the 20,000 to spend.
    Manager_I32_Setzen(0, MD::Kreditrahmen, -19000);
    EXPECT_FALSE(Stadion_Bau_Bezahlen(20000, 1));
    EXPECT_EQ(balance(), 20000);
    EXPECT_EQ(Manager_Daten[0][MS::Bau_Sponsor], 0x01);
}

// Accepting adds 6 to 14 percent to the price and takes 5 to 20 weeks off the 40. Both are drawn
// at random, so the offer is repeated and checked as a range.
TEST_F(StadiumModel, TheSpeedUpOfferRaisesThePriceAndShortensTheWeeks) {
    for (int i = 0; i < 10; ++i) {
        int32_t weeks = 40, price = 1000000;
        Dialog_Antworten.Antworten.push_back(1);
        Bau_Eilangebot(&weeks, &price);
        EXPECT_GE(price, 1060000);
        EXPECT_LE(price, 1140000);
        EXPECT_GE(weeks, 40 - 20);
        EXPECT_LE(weeks, 40 - 5);
    }
    // A refused offer must leave both values as they were, since the caller goes on with them.
    int32_t weeks = 40, price = 1000000;
    Dialog_Antworten.Antworten.push_back(0);
    Bau_Eilangebot(&weeks, &price);
    EXPECT_EQ(weeks, 40);
    EXPECT_EQ(price, 1000000);
}

}  // namespace
