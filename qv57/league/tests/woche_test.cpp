// The weekly events: injuries healing and careers ending, the simple game's quiet weeks, the
// stadiums ageing and finished orders, marketing campaigns, season tickets, the measures and
// the credit reduction.
#include <gtest/gtest.h>

#include <cstring>

#include "game_fixture.h"
#include "league/geld.h"
#include "league/welt.h"
#include "league/stadion_angebot.h"
#include "league/woche.h"
#include "platform/system/common.h"

namespace {

using leaguetest::GameTest;

// Runs the weekly step and its neighbours on a fresh game and checks players, stadium, money and
// news afterwards. The fixture removes contracts, income and insurance from manager 0 and sets his
// balance to 0, so that a change in the balance can be traced to the event under test. Tests write
// a starting state into the global tables, call the step and compare. Where chance decides, they
// repeat the call or accept a range of results.
class WeekTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        // No contracts: no weekly incidents or offers to disturb the balance.
        std::memset(Manager_Daten[0] + MD::Vertraege, 0, 18 * 24);
        Manager_I32_Setzen(0, MD::Kontostand, 0);
        Manager_Daten[0][MW::Wocheneinkommen] = 0;
        for (auto& e : Aufstellung[0]) e[AE::Versicherung] = 0;
    }
    static uint16_t club() { return Manager_Verein(0); }
    static uint16_t player(int k) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club(), &first, &count);
        return Kader_Slots[first + k] & 0x0FFF;
    }
    static void injure(uint16_t pl, uint32_t weeks, uint32_t kind = 5) {
        // The weeks fill the five bits from 16 of the status word, the kind the top five bits of
        // the skills word. Both are replaced, and the other fields stay.
        Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | weeks << 16;
        Spieler_Skills[pl] = (Spieler_Skills[pl] & 0x07FFFFFFu) | kind << 27;
    }
    static uint32_t weeks(uint16_t pl) { return Spieler_Status[pl] >> 16 & 31; }
    static uint32_t kind(uint16_t pl) { return Spieler_Skills[pl] >> 27; }
};

TEST_F(WeekTest, AOneWeekInjuryHealsAtTheNextStepAndLongerOnesCountDown) {
    const uint16_t a = player(0), b = player(1);
    injure(a, 1);
    injure(b, 10);
    Wochenereignisse();
    EXPECT_EQ(kind(a), 0u);
    EXPECT_EQ(weeks(a), 0u);
    EXPECT_EQ(kind(b), 5u);
    EXPECT_LE(weeks(b), 9u) << "one week, two with the medical staff";
    EXPECT_GE(weeks(b), 8u);
}

TEST_F(WeekTest, TwentyFiveWeeksEndACareerOneTimeInTwentyOne) {
    int players = 0;
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        // An empty slot does not yield a valid player number and must not be used as an index.
        if (pl >= Anzahl_Spieler) continue;
        injure(pl, 25);
        ++players;
    }
    Wochenereignisse();
    int ended = 0, counting = 0;
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        if (kind(pl) == 31) {
            EXPECT_EQ(weeks(pl), 31u);
            ++ended;
        } else {
            EXPECT_GE(weeks(pl), 23u);
            counting += weeks(pl) < 25;
        }
    }
    // The outcome is random, so half to double the expected share is accepted: with 2100 players
    // about 100 careers end, and anything between 50 and 200 passes.
    EXPECT_GT(ended, players / 21 / 2);
    EXPECT_LT(ended, players / 21 * 2);
    // Whoever did not end his career must have been counted down, so nobody is left at 25 weeks.
    EXPECT_EQ(counting, players - ended);
}

TEST_F(WeekTest, TheSimpleGameHasNoNewInjuriesAndNoTalks) {
    Spiel_Optionen[0] = 1;
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl < Anzahl_Spieler) injure(pl, 0, 0);
    }
    for (int week = 0; week < 30; ++week) Wochenereignisse();
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl < Anzahl_Spieler) {
            ASSERT_EQ(kind(pl), 0u) << slot;
        }
    }
}

TEST_F(WeekTest, AgedItemsLoseTheirLevelAndFinishedOrdersOpen) {
    uint8_t* st = Verein_Stadion[club()];
    // An item has its remaining lifetime at its own index, its level from offset 30 and a pending
    // order from 44. With one unit left it wears out in this step, and item 5 drops to level 0.
    st[5] = 1, st[30 + 5] = 2, st[44 + 5] = 0;     // the last lifetime unit
    st[15] = 1, st[60 + 15] = 3, st[44 + 15] = 0;  // a facility with levels
    // Stand blocks are items 22-29, so block 2 is item 24. Its new size waits at 98 + 2 and its
    // new features in the upper nibble of 82 + 2. On completion 0x21 turns into low bits 1 | 2 =
    // 3, the size moves to 90 + 2 and the lifetime is drawn anew.
    st[24] = 40, st[44 + 24] = 1, st[98 + 2] = 9, st[82 + 2] = 0x21;  // block 2: roof ordered
    Stadion_Zyklus = 0;  // week 0 of the cycle
    Stadion_Alterung(club());
    EXPECT_EQ(st[30 + 5], 0);
    EXPECT_EQ(st[60 + 15], 2);
    EXPECT_EQ(st[15], 12 * 4) << "restarts with the lowest lifetime";
    EXPECT_EQ(news_with("Altersschwach!"), 2);
    EXPECT_EQ(st[90 + 2], 9);
    EXPECT_EQ(st[98 + 2], 0);
    EXPECT_EQ(st[82 + 2] & 3, 3) << "the ordered roof joins the seats";
    EXPECT_GE(st[24], 30 * 4);
    EXPECT_LE(st[24], 50 * 4);
    EXPECT_EQ(news_with("Ausbau abgeschlossen!"), 1);
    int32_t units = 0;
    // Blocks with an order still open do not count towards the total in byte 106.
    for (int k = 0; k < 8; ++k)
        if (!st[66 + k]) units += st[90 + k];
    EXPECT_EQ(st[106], units);
}

TEST_F(WeekTest, AMarketingCampaignReturnsItsSuccessOrEightyPercent) {
    std::memset(Verein_Stadion[club()] + 10, 0, 4);  // no facilities 10-13
    int seen101 = 0, seen100 = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Runtime_Srand(seed);
        std::memset(Manager_Werte, 130, 10);  // s = 100 +- 8
        // With one week left the campaign ends in this very step and pays out. The amount is
        // cleared by that, so both are set again for each seed.
        Manager_Daten[0][MW::Marketing_Wochen] = 1;
        Manager_I32_Setzen(0, MW::Marketing_Betrag, 1000000);
        const int32_t before = Manager_I32(0, MD::Kontostand);
        Wochenereignisse();
        const int32_t back = Manager_I32(0, MD::Kontostand) - before;
        ASSERT_EQ(Manager_I32(0, MW::Marketing_Betrag), 0);
        // Above 100 the whole share comes back: 101 gives 1010000. Otherwise it is 80 percent of
        // the share, so 100 gives 800000 and 92 gives 736000. The comparison with 100 is needed
        // because 800000 is divisible by 10000 too.
        if (back % 10000 == 0 && back / 10000 > 100) {
            ASSERT_LE(back / 10000, 108);
            seen101 += back == 1010000;
        } else {
            ASSERT_EQ(back % 8000, 0) << back;
            ASSERT_GE(back / 8000, 92);
            ASSERT_LE(back / 8000, 100);
            seen100 += back == 800000;
        }
    }
    // Both sides of the border must turn up among the 150 seeds, or the switch between 100 and 101
    // would go untested.
    EXPECT_GT(seen101, 0);
    EXPECT_GT(seen100, 0);
    EXPECT_GT(news_with("Voller Erfolg!"), 0);
    // The literal is split because the hex escape would otherwise take the following e as another
    // digit.
    EXPECT_GT(news_with("Gro\xE1" "er Reinfall!"), 0);
}

TEST_F(WeekTest, SeasonTicketsStayWithinNinetyPercentOfTheStadium) {
    const int before_news = news_with("Finanzspritze!");
    for (uint8_t units : {uint8_t(1), uint8_t(3), uint8_t(60)}) {
        Verein_Stadion[club()][106] = units;
        Verein_Dauerkartenpreis[club()] = 100;
        const int32_t before = Manager_I32(0, MD::Kontostand);
        const int32_t amount = Dauerkarten_Einnahmen(club());
        // 900 tickets a unit are ninety percent of 1000 places, so 3 units allow at most 2700.
        EXPECT_LE(Verein_Dauerkarten[club()], units * 900);
        EXPECT_EQ(amount, Verein_Dauerkarten[club()] * 100);
        EXPECT_EQ(Manager_I32(0, MD::Kontostand) - before, amount);
    }
    EXPECT_EQ(news_with("Finanzspritze!") - before_news, 3);
}

TEST_F(WeekTest, MeasuresWeighTheirTenValuesNewestFirst) {
    std::memset(Manager_Werte, 0, 60);
    EXPECT_EQ(Manager_Wert_Eintragen(0, 100, 2), 100);
    EXPECT_EQ(Manager_Wert_Eintragen(0, 100, 2), 100 + 90);
    for (int i = 0; i < 10; ++i) Manager_Wert_Eintragen(0, 100, 2);
    // The newest value counts in full and each older one ten percent less: 100 + 90 + ... + 10 =
    // 550. Measure 2 is a 16-bit value, hence the offset of 4.
    EXPECT_EQ(Manager_U16(0, MW::Werte + 4), 550);
    Spiel_Optionen[0] = 1;
    EXPECT_EQ(Manager_Wert_Eintragen(0, 0, 2), 550) << "the simple game always takes 100";
}

TEST_F(WeekTest, ACreditReductionSpreadsTheRestAndAnUntermedCreditStaysAsItIs) {
    int32_t* a = Zahlungsvertrag(0, 0);
    // Ten of twelve months are open at 10000 each, a rest of 100000. Half of it is waived, and
    // 50000 is spread over ten months as a new contract with nothing paid yet.
    a[ZV::Gesamt] = 120000, a[ZV::Monate] = 12, a[ZV::Gezahlt_Monate] = 2, a[ZV::Rate] = 10000;
    Kredit_Nachlass(50);
    EXPECT_EQ(a[ZV::Monate], 10);
    EXPECT_EQ(a[ZV::Gezahlt_Monate], 0);
    EXPECT_EQ(a[ZV::Rate], Raten_Betrag(10, 50000));
    EXPECT_EQ(a[ZV::Gesamt], a[ZV::Rate] * 10);
    std::memset(a, 0, 24);
    // With 0 months there is no term to spread a rest over, so the credit is left alone.
    a[ZV::Gesamt] = 5000;
    Kredit_Nachlass(50);
    EXPECT_EQ(a[ZV::Gesamt], 5000);
}

TEST_F(WeekTest, ATeamsLevelStaysWithinSeven) {
    // The level has three bits from bit 9. 6 + 5 = 11 would run into the next field, so it stops
    // at 7, and 7 - 9 stops at 0.
    Team_Merkmale[3] = uint16_t(6 << 9);
    Team_Stufe_Aendern(3, 5);
    EXPECT_EQ(Team_Merkmale[3] >> 9 & 7, 7);
    Team_Stufe_Aendern(3, -9);
    EXPECT_EQ(Team_Merkmale[3] >> 9 & 7, 0);
}

}  // namespace

namespace {

TEST_F(WeekTest, OnlyStandSectionsAreOfferedAndNeverBeyondTheirLimit) {
    const uint16_t c = club() == 3 ? 4 : 3;  // a computer club of the first league
    uint8_t* st = Verein_Stadion[c];
    // Clears the order marks of all 22 facilities and 8 stand blocks, so that a mark found later
    // must come from an offer.
    std::memset(st + 44, 0, 30);
    // Block 2 starts at its limit and can grow no further; the others start at 1 and leave room.
    for (int s = 0; s < 8; ++s) st[90 + s] = uint8_t(s == 2 ? Block_Grenze[2] : 1), st[98 + s] = 0;
    st[106] = 0;
    for (int s = 0; s < 8; ++s) st[106] = uint8_t(st[106] + st[90 + s]);
    int offers = 0;
    // An offer depends on chance, so many calls are made, and the final count makes sure that the
    // checks inside were reached at all.
    for (int n = 0; n < 600; ++n) {
        Stadion_Ausbau_Angebot(c);
        for (int k = 0; k < 22; ++k) ASSERT_EQ(st[44 + k], 0) << "a facility offered: " << k;
        EXPECT_EQ(st[44 + 22 + 2], 0) << "the full section is never a candidate";
        for (int s = 0; s < 8; ++s) {
            if (!st[44 + 22 + s]) continue;
            EXPECT_GT(st[98 + s], st[90 + s]) << "a new size larger than the old";
            EXPECT_LE(st[98 + s], Block_Grenze[s]);
            ++offers;
            st[44 + 22 + s] = 0, st[98 + s] = 0;  // as if finished at once without the places
        }
    }
    EXPECT_GT(offers, 0);
    const uint8_t before = Verein_Stadion[0][44 + 22];
    Stadion_Ausbau_Angebot(Kein_Verein);
    EXPECT_EQ(Verein_Stadion[0][44 + 22], before) << "nothing for the national team";
}

}  // namespace
