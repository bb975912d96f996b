// Training: the training values and their caps, the weekly step's bounds, the assistant's plan,
// the camps' charges and days.
#include <gtest/gtest.h>

#include <cstring>

#include "game_fixture.h"
#include "league/aufstellung.h"
#include "league/training.h"
#include "league/welt.h"

namespace {

using leaguetest::GameTest;

// Checks training and training camps on the first manager's club, mostly by limits that must hold
// whatever is drawn. The fixture gives him ten million, no credit and no booked camps, so a charge
// shows as a plain difference in the account. Tests write settings or bookings into the manager's
// record, set Saison_Tag where a day matters, run the weekly or daily step and read back players,
// line-up and account.
class TrainingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        Manager_I32_Setzen(0, MD::Kontostand, 10000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        std::memset(Manager_Daten[0] + MT::Lager_Beginn, 0, 18);
    }
    static uint16_t club() { return Manager_Verein(0); }
    // Slot j is 0 to 2. Start, end and camp number lie in separate arrays of 16-bit words, so each
    // offset moves by 2 * j; three slots of three words are the 18 bytes the tests clear.
    static void book(int j, uint16_t from, uint16_t to, uint16_t camp) {
        Manager_U16_Setzen(0, MT::Lager_Beginn + 2 * j, from);
        Manager_U16_Setzen(0, MT::Lager_Ende + 2 * j, to);
        Manager_U16_Setzen(0, MT::Lager_Nummer + 2 * j, camp);
    }
    // The camps charge by head, so the expected costs use the count from Mannschaftsstaerke; the
    // strength it also returns is dropped.
    static int32_t players() {
        uint16_t s;
        uint8_t n;
        Mannschaftsstaerke(club(), 0xFF, &s, &n);
        return n;
    }
};

TEST_F(TrainingTest, TrainingValuesStayInTheirFieldsAndCaps) {
    const uint16_t pl = 100;
    const uint32_t skills = Spieler_Skills[pl], data = Spieler_Daten[pl];
    // The first argument selects writing (1) or reading (0), the fifth setting (0) or adding (1),
    // and the last is the cap. Setting 3 and adding 1 under a cap of 3 therefore stays at 3.
    Trainingswert(1, pl, 5, 3, 0, 3);
    EXPECT_EQ(Trainingswert(0, pl, 5, 0, 0, 0), 3);
    Trainingswert(1, pl, 5, 1, 1, 3);
    EXPECT_EQ(Trainingswert(0, pl, 5, 0, 0, 0), 3) << "at the cap";
    Trainingswert(1, pl, 0, 98, 0, 99);
    Trainingswert(1, pl, 0, 5, 1, 99);
    EXPECT_EQ(Trainingswert(0, pl, 0, 0, 0, 0), 99);
    Trainingswert(1, pl, 8, -1, 1, 3);
    // Field 8 has two bits and holds 3 at most, so -1 and then -4 reach zero from any start, and
    // the value must stop there instead of borrowing from its neighbours.
    Trainingswert(1, pl, 8, -4, 1, 3);
    EXPECT_EQ(Trainingswert(0, pl, 8, 0, 0, 0), 0);
    // The masks take out the fields that were written: seven bits from bit 14 in the skills, and
    // the two-bit fields at bits 6 and 0 in the data. The other bits must be as before.
    EXPECT_EQ(Spieler_Skills[pl] & ~(0x7Fu << 14), skills & ~(0x7Fu << 14)) << "only skill A moved";
    EXPECT_EQ(Spieler_Daten[pl] & ~(3u << 6) & ~3u, data & ~(3u << 6) & ~3u);
}

TEST_F(TrainingTest, WeeksOfTrainingKeepStrainAndSkillsInBounds) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club(), &first, &count);
    // The 13 settings run through 0, 1, 2, 3 in turn, so each level is trained during the forty
    // weeks.
    for (int k = 0; k < 13; ++k) Manager_Daten[0][MT::Einstellungen + k] = uint8_t(k % 4);
    for (int week = 0; week < 40; ++week) Training_Woche();
    for (int e = 0; e < std::min<int>(count, 24); ++e) {
        // The low twelve bits of a slot are the player number; a number from Anzahl_Spieler up is
        // no player and is skipped.
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        EXPECT_GE(Aufstellung[0][e][AE::Belastung], 24);
        EXPECT_LE(Aufstellung[0][e][AE::Belastung], 99);
        EXPECT_LE(Aufstellung[0][e][AE::Lager] >> 6, 2);
        EXPECT_LE(Trainingswert(0, pl, 0, 0, 0, 0), 99);
    }
}

TEST_F(TrainingTest, APlanByteWithoutItsSetUpBitBecomesAFullPlan) {
    // Bit 0x40 marks a plan as set up. 0x01 lacks it, so the byte becomes 255 and all 13 settings
    // are filled with 1 to 3.
    Manager_Optionen[0][4] = 0x01;
    Training_Automatik(0);
    EXPECT_EQ(Manager_Optionen[0][4], 255);
    for (int k = 0; k < 13; ++k) {
        EXPECT_GE(Manager_Daten[0][MT::Einstellungen + k], 1) << k;
        EXPECT_LE(Manager_Daten[0][MT::Einstellungen + k], 3) << k;
    }
    Manager_Optionen[0][4] = 0x40;  // set up, but the assistant plans nothing
    std::memset(Manager_Daten[0] + MT::Einstellungen, 0, 13);
    Training_Automatik(0);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(Manager_Daten[0][MT::Einstellungen + k], 0) << k;
}

TEST_F(TrainingTest, CampsAreChargedByTheirDaysAndFlightsInBookingOrder) {
    const int32_t n = players();
    ASSERT_GT(n, 0);
    struct Case {
        // With n = 20 the costs are 320000, 356000 and 150000. In the second case only three of
        // the five days are charged, since two are travel.
        uint16_t camp, from, to;
        int32_t cost;
    } const cases[] = {
        {8, 40, 42, n * 5000 * 3 + n * 1000},                       // abroad without travel days
        {9, 40, 44, (10000 + n * 5000) * 3 + n * 1300},             // five days, two of them travel
        {2, 40, 40, 50000 + n * 5000},
    };
    for (const Case& c : cases) {
        std::memset(Manager_Daten[0] + MT::Lager_Beginn, 0, 18);
        book(1, c.from, c.to, c.camp);
        Saison_Tag = c.from;
        const int32_t before = Manager_I32(0, MD::Kontostand), visits = Manager_Daten[0][MT::Lager_Besuche] & 0x7F;
        // The whole camp is charged on its first day, so one call must already take the full cost.
        Trainingslager_Tag();
        EXPECT_EQ(before - Manager_I32(0, MD::Kontostand), c.cost) << c.camp;
        EXPECT_EQ(Manager_Daten[0][MT::Lager_Besuche] & 0x7F, visits + 1);
        EXPECT_EQ(Trainingslager_Gebucht(0, c.from), 2);
        EXPECT_EQ(Trainingslager_Gebucht(0, c.to + 1), 0);
    }
    // Two camps from the same day: both are held.
    std::memset(Manager_Daten[0] + MT::Lager_Beginn, 0, 18);
    book(0, 60, 61, 1);
    book(2, 60, 60, 0);
    Saison_Tag = 60;
    const int32_t before = Manager_I32(0, MD::Kontostand);
    Trainingslager_Tag();
    // Slot 0 lasts two days at 30000 + n * 5000, slot 2 one day at n * 5000; for n = 20 that is
    // 360000. The empty slot between them must not end the search.
    EXPECT_EQ(before - Manager_I32(0, MD::Kontostand), (30000 + n * 5000) * 2 + n * 5000);
    // The three camps of the loop and the two held here make five reports, as the news are not
    // cleared in between.
    EXPECT_EQ(news_with("Fit und Munter kehren Sie zur\x81" "ck!"), 5);
}

// An account of 1000 without credit covers no camp, so neither money, expenses nor skills may
// change.
TEST_F(TrainingTest, ACampThatCannotBePaidIsNotHeld) {
    Manager_I32_Setzen(0, MD::Kontostand, 1000);
    book(0, 30, 32, 7);
    Saison_Tag = 30;
    const uint32_t skills = Spieler_Skills[Kader_Slots[0] & 0x0FFF];
    Trainingslager_Tag();
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 1000);
    EXPECT_EQ(Manager_I32(0, MT::Lager_Ausgaben), 0);
    EXPECT_EQ(Spieler_Skills[Kader_Slots[0] & 0x0FFF], skills);
}

TEST_F(TrainingTest, CampDaysKeepEveryValueInItsRangeEvenWithTheHighestProgramme) {
    for (int q = 0; q < 4; ++q) Manager_Daten[0][MT::Tagesprogramm + q] = 100;
    for (int d = 0; d < 30; ++d) Trainingslager_Einheit(0, 15);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club(), &first, &count);
    for (int e = 0; e < std::min<int>(count, 24); ++e) {
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        EXPECT_LE(Trainingswert(0, pl, 0, 0, 0, 0), 99);
        EXPECT_LE(Trainingswert(0, pl, 1, 0, 0, 0), 99);
        EXPECT_LE(Aufstellung[0][e][AE::Lager] & 0x3F, 63);
        EXPECT_LE(Aufstellung[0][e][AE::Belastung], 99);
    }
    // The bonus shares its byte with two higher bits. Its six bits could hold 63, but camps may
    // raise it to 47 at most.
    EXPECT_LE(Team_Bonus[club()] & 0x3F, 47);
}

}  // namespace
