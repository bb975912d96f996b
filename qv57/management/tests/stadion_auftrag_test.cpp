// Construction orders of the stadium pages: discount, offers and the three order flows.
#include "management/stadion_auftrag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/woche.h"
#include "management/stadion.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Each test starts from an empty stadium record, 50,000,000 in the account, no credit line, no
// sponsor and no season ticket holders, so a change in the balance is exactly the price that the
// order booked.
class StadiumOrders : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        // With the whole record at zero, the bytes expected after an order are absolute values,
        // with nothing left over from the game's own setup.
        std::memset(st(), 0, Stadion_Groesse);
        Manager_I32_Setzen(0, MD::Kontostand, 50000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        // A sponsor would take over part of the price and break the exact balance checks.
        Manager_Daten[0][MS::Bau_Sponsor] = 0;
        Manager_U16_Setzen(0, MS::Beliebtheit, 550);
        // A block under construction loses its places. With ticket holders on record, that could
        // trigger a compensation payment on top of the price.
        Verein_Dauerkarten[club()] = 0;
        Dialog_Antworten.Antworten.clear();
        Dialog_Antworten.Texte.clear();
    }
    static uint8_t* st() { return Verein_Stadion[club()]; }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    // Replaces the whole queue, so answers an earlier step did not use cannot reach the next
    // dialog.
    static void answers(std::initializer_list<int32_t> a) { Dialog_Antworten.Antworten.assign(a); }
};

// The result is a percentage of the full price, from 90 to 95. It depends on the day's seed and
// the row, not on the running generator, so asking again on the same day gives the same price.
TEST_F(StadiumOrders, TheDiscountComesFromTheDaysSeedAndDiffersPerSurroundingsRow) {
    for (uint32_t seed : {1u, 77u, 123456u, 3999999u}) {
        Zufall_Startwert = seed;
        const int32_t d = Bau_Rabatt(0);
        EXPECT_GE(d, 90);
        EXPECT_LE(d, 95);
        Lcg_State = 42;  // other draws between the steps change nothing
        EXPECT_EQ(Bau_Rabatt(0), d);
        for (int row = 1; row < 8; ++row) EXPECT_EQ(Bau_Rabatt(row), Bau_Rabatt(row)) << row;
    }
    bool differs = false;
    Zufall_Startwert = 99;
    // One differing row is enough: with only six possible values, some rows may well agree with
    // row 0.
    for (int row = 1; row < 8; ++row) differs = differs || Bau_Rabatt(row) != Bau_Rabatt(0);
    EXPECT_TRUE(differs);
}

// The number of options is the number of levels still open: facility 0 ends at 4, so level 2
// leaves 2 options. Facility 2 ends at 1 and facility 4 at 3. Weeks left to build close the offer,
// as the second case for facility 4 shows.
TEST_F(StadiumOrders, InnerFacilityOptions) {
    struct Case {
        int n, level, weeks, options;
    } cases[] = {{0, 2, 0, 2}, {0, 4, 0, 0}, {0, 0, 0, 4}, {2, 0, 0, 1}, {2, 1, 0, 0},
                 {3, 2, 0, 0}, {4, 1, 0, 2}, {4, 1, 3, 0}, {7, 3, 0, 0}};
    for (const Case& c : cases) {
        st()[ST::Stufe_B + c.n] = uint8_t(c.level);
        // Inner facility n keeps its weeks at 14 + n. The stand blocks follow from 22 on.
        st()[ST::Wochen + 14 + c.n] = uint8_t(c.weeks);
        EXPECT_EQ(Innenanlagen_Optionen(c.n, st()), c.options) << c.n << " at " << c.level;
    }
    // The second argument counts from 0, so option 0 rises by one level and option 1 by two.
    EXPECT_EQ(Innenanlagen_Optionspreis(0, 0), 900000);
    EXPECT_EQ(Innenanlagen_Optionspreis(0, 1), 1800000);
    EXPECT_EQ(Innenanlagen_Optionspreis(2, 0), 1600000);
}

// Option 1 raises the facility from level 2 by two levels. At 90 percent, 1,800,000 becomes
// 1,620,000.
TEST_F(StadiumOrders, AnInnerFacilityOrderIsPaidAndRecorded) {
    st()[ST::Stufe_B + 0] = 2;
    answers({0});  // no speed-up
    const int32_t before = balance();
    EXPECT_TRUE(Innenanlage_Bestellen(0, 1, 90));
    EXPECT_EQ(before - balance(), 1800000 * 90 / 100);
    // The high half of the byte holds the ordered level 4, the low half the present level 2. The
    // facility keeps its old level until the weeks have run out.
    EXPECT_EQ(st()[ST::Stufe_B + 0], 0x42);
    EXPECT_EQ(st()[ST::Wochen + 14], 15);
    // Under construction it offers nothing more.
    EXPECT_FALSE(Innenanlage_Bestellen(0, 0, 90));
}

// The payment has to come before the record is written: with 1,000 in the account and no credit,
// neither weeks nor levels may change for any of the three kinds of order.
TEST_F(StadiumOrders, ARefusedPaymentRecordsNothing) {
    Manager_I32_Setzen(0, MD::Kontostand, 1000);
    answers({0});
    EXPECT_FALSE(Innenanlage_Bestellen(1, 0, 90));
    EXPECT_EQ(st()[ST::Stufe_B + 1], 0);
    EXPECT_EQ(st()[ST::Wochen + 15], 0);
    EXPECT_FALSE(Tribuene_Bestellen(1, 4000, 0, 0, 90));
    EXPECT_EQ(st()[ST::Wochen + 23], 0);
    answers({1});
    // The return value tells that the question was answered yes, not that the order was paid, so
    // only the weeks and the balance show the refusal.
    EXPECT_TRUE(Peripherie_Bestellen(0, 90));  // answered yes: the page is rebuilt
    EXPECT_EQ(st()[ST::Wochen + 4], 0);
    EXPECT_EQ(balance(), 1000);
}

TEST_F(StadiumOrders, TheStandBlockWish) {
    // The record counts places in thousands, while the wish is given in single places.
    st()[ST::Plaetze + 1] = 5;
    EXPECT_EQ(Tribuenen_Wunsch(1, -1), 5000);  // a cancelled entry keeps the current size
    EXPECT_EQ(Tribuenen_Wunsch(1, 9000), 9000);
    // 20,000 is cut to the maximum of block 1, which is 12,000.
    EXPECT_EQ(Tribuenen_Wunsch(1, 20000), 12000);
    // A wish that costs nothing orders nothing.
    EXPECT_FALSE(Tribuene_Bestellen(1, 5000, 0, 0, 90));
    EXPECT_EQ(st()[ST::Wochen + 23], 0);
    answers({0});
    const int32_t before = balance();
    EXPECT_TRUE(Tribuene_Bestellen(1, 9000, 1, 0, 90));
    // 4,000 new places at 350 each make 1,400,000, and the roof over all 9,000 adds 30 percent of
    // 3,150,000, that is 945,000. Together this is 2,345,000 before the discount.
    EXPECT_EQ(before - balance(), 2345000 * 90 / 100);
    EXPECT_EQ(st()[ST::Wochen + 23], 37);
    EXPECT_EQ(st()[ST::Ziel + 1], 9);
    // The ordered roof, bit value 2, waits in the high half of the flags. The low half still
    // describes the block as it stands.
    EXPECT_EQ(st()[ST::Flags + 1], 0x20);
    // The only block with places is being rebuilt, so nothing counts towards the total.
    EXPECT_EQ(st()[ST::Gesamt], 0);
    EXPECT_FALSE(Block_Ausbaubar(1));
}

TEST_F(StadiumOrders, ASurroundingsOrderInProgressIsExtended) {
    // Surroundings row 0 is stored at index 4, so row and index must not be mixed up. 0x21 means
    // level 1 now and level 2 ordered.
    st()[ST::Stufe_A + 4] = 0x21;
    st()[ST::Wochen + 4] = 10;
    EXPECT_TRUE(Peripherie_Ausbaubar(0));
    // Half of the 10 remaining weeks, 5, plus 30 for the further level.
    EXPECT_EQ(Peripherie_Wochen(0), 35);
    answers({1});
    const int32_t before = balance();
    EXPECT_TRUE(Peripherie_Bestellen(0, 92));
    // The game's texts use the DOS code page, where 0x81 is the u with umlaut. The escape ends at
    // the r because that is no hex digit; a following digit or a letter from a to f would be read
    // as part of it.
    EXPECT_NE(Dialog_Antworten.Texte.back().find("Der Ausbau w\x81rde 35 Wochen in Anspruch nehmen."),
              std::string::npos);
    EXPECT_EQ(before - balance(), 1100000 * 92 / 100);
    EXPECT_EQ(st()[ST::Wochen + 4], 35);
    EXPECT_EQ(st()[ST::Stufe_A + 4], 0x31);
    // Answered no: nothing happens.
    answers({0});
    EXPECT_FALSE(Peripherie_Bestellen(0, 92));
    EXPECT_EQ(st()[ST::Stufe_A + 4], 0x31);
    // At the maximum a row is not offered, counting the ordered level while it is built.
    st()[ST::Stufe_A + 4] = 0x43;
    EXPECT_FALSE(Peripherie_Ausbaubar(0));
    // Row 4 is stored at index 2 and ends at level 1.
    st()[ST::Stufe_A + 2] = 0, st()[ST::Wochen + 2] = 0;
    EXPECT_TRUE(Peripherie_Ausbaubar(4));
    st()[ST::Stufe_A + 2] = 1;
    EXPECT_FALSE(Peripherie_Ausbaubar(4));
}

// Block 5 is left alone, so the total shows when block 3 drops out and when it returns: 6 while it
// is built, then 6 + 7 = 13.
TEST_F(StadiumOrders, TheWeeklyProcessingCompletesAStandBlockOrder) {
    st()[ST::Plaetze + 3] = 4;
    st()[ST::Plaetze + 5] = 6;
    answers({0});
    ASSERT_TRUE(Tribuene_Bestellen(3, 7000, 1, 1, 95));
    // Cuts the wait short. The first weekly call leaves one week and the old 4,000 places; the
    // second one completes the order.
    st()[ST::Wochen + 25] = 2;  // two weeks left
    EXPECT_EQ(st()[ST::Gesamt], 6);
    Stadion_Alterung(club());
    EXPECT_EQ(st()[ST::Plaetze + 3], 4);
    Stadion_Alterung(club());
    EXPECT_EQ(st()[ST::Wochen + 25], 0);
    EXPECT_EQ(st()[ST::Plaetze + 3], 7);
    EXPECT_EQ(st()[ST::Flags + 3] & 3, 3);
    EXPECT_EQ(st()[ST::Gesamt], 13);
    // Byte 25 is 22 + block 3, the same numbering as the weeks.
    EXPECT_GE(st()[25], 30 * 4);
    EXPECT_TRUE(Block_Ausbaubar(3));
}

// Positions count from 0 and prices from their own minimum: admission is position + 5, season
// ticket and top match surcharge are position + 1. A position outside the range or equal to the
// present one returns false.
TEST_F(StadiumOrders, TheDataPageSlidersStoreThePrices) {
    Manager_Daten[0][MS::Eintritt] = 20;
    EXPECT_EQ(Eintritt_Position(), 15);
    EXPECT_FALSE(Eintritt_Regler(15));  // unchanged
    EXPECT_FALSE(Eintritt_Regler(-1));
    EXPECT_TRUE(Eintritt_Regler(30));
    EXPECT_EQ(Manager_Daten[0][MS::Eintritt], 35);
    EXPECT_TRUE(Dauerkarten_Regler(0));
    EXPECT_EQ(Verein_Dauerkartenpreis[club()], 1);
    EXPECT_TRUE(Dauerkarten_Regler(799));
    EXPECT_EQ(Dauerkarten_Position(), 799);
    EXPECT_FALSE(Dauerkarten_Regler(800));
    EXPECT_TRUE(Topzuschlag_Regler(14));
    EXPECT_EQ(Manager_Daten[0][MS::Topzuschlag], 15);
    Manager_Daten[0][MS::Topschalter] = 0;
    // Returns the new state of the switch, not the previous one.
    EXPECT_EQ(Topzuschlag_Schalten(), 1);
    EXPECT_EQ(Topzuschlag_Schalten(), 0);
}

// A season of the club game: the human manager orders a bigger block with a roof on his first
// turn, and the weekly processing builds it while the season runs: the block is out of the total
// until its weeks run out, then holds the ordered places and its roof and can be ordered again.
class StadiumSeason : public ManagementTest {
protected:
    // A whole season on the test's thread: its waits pass on the self-driven clock.
    StadiumSeason() { m_self_driven_clock = true; }
};

// The hook runs on each turn: the first one places the order, later ones watch the weeks and end
// the loop once they reach 0. The results are kept in variables and checked after the loop,
// because an ASSERT inside the hook would only leave the hook.
TEST_F(StadiumSeason, AHumanManagersBlockOrderIsBuiltOverTheSeasonsWeeks) {
    // The season loop sets the game up again: the record is looked up each time.
    auto stadium = [] { return Verein_Stadion[club()]; };
    int block = -1, places = 0, turns = 0, weeks = 0, total_before = 0, last_weeks = 0;
    bool ordered = false, counted_down = true;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        if (turns == 1) {
            Aktueller_Manager = 0;
            // Takes the first free block that can grow by 2,000 places and has no roof yet, so
            // that both changes can be seen at the end.
            for (int b = 0; b < 8 && block < 0; ++b)
                if (Block_Ausbaubar(b) && stadium()[ST::Plaetze + b] + 2 <= Block_Maximum[b] &&
                    !(stadium()[ST::Flags + b] & 2))
                    block = b;
            if (block < 0) return;
            places = stadium()[ST::Plaetze + block] + 2;
            Manager_I32_Setzen(0, MD::Kontostand, 50000000);
            Dialog_Antworten.Antworten.assign({0});  // no speed-up
            // Taken before the order, while the block's old places still count, so the finished
            // total must be exactly 2 thousand higher.
            total_before = stadium()[ST::Gesamt];
            ordered = Tribuene_Bestellen(block, places * 1000, 1, 0, 95);
            last_weeks = weeks = stadium()[ST::Wochen + 22 + block];
            return;
        }
        if (!ordered) return;
        const int left = stadium()[ST::Wochen + 22 + block];
        // Equal values are allowed, since a turn need not fall in a new week. Only a rise would be
        // wrong.
        counted_down = counted_down && left <= last_weeks;
        last_weeks = left;
        if (left > 0) {
            EXPECT_EQ(stadium()[ST::Plaetze + block], places - 2) << "turn " << turns;
            EXPECT_FALSE(Block_Ausbaubar(block));
        } else {
            // Sets the turn limit to the number already played, so the season need not run to its
            // end.
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        }
    };
    Saison_Schleife(0);
    // The hook refers to local variables of this test and must be gone before they are.
    Menue_Antworten.Bei_Zug = nullptr;
    ASSERT_GE(block, 0) << "a block of the new game's stadium can grow";
    ASSERT_TRUE(ordered);
    EXPECT_GT(weeks, 0);
    EXPECT_TRUE(counted_down);
    EXPECT_EQ(stadium()[ST::Wochen + 22 + block], 0) << "the season ended before the block was built";
    EXPECT_EQ(stadium()[ST::Plaetze + block], places);
    EXPECT_EQ(stadium()[ST::Flags + block] & 2, 2);
    EXPECT_EQ(stadium()[ST::Gesamt], total_before + 2);
    EXPECT_TRUE(Block_Ausbaubar(block));
}

}  // namespace
