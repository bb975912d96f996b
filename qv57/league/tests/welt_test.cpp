// The world's numbering queries, bookings, the new stadium record and the bonus file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datakit/bytes.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/system/common.h"
#include "world_fixture.h"

namespace {

using leaguetest::WorldTest;

// Checks how the world numbers its teams and squad slots, how money is booked, how a stadium
// record is generated and how the bonus file is applied. The numbering tests run on plain tables
// of expected values without loading the world. The later fixtures build on each other: one loads
// the world, and the booking fixture adds a fixed balance and credit line on top. Game mode,
// difficulty, current manager and option flags are globals that steer the functions, so tests set
// them before the call.
struct Range_Case {
    uint16_t team;
    int32_t mode;
    uint16_t first;
    uint8_t count;
};

TEST(WorldQueries, SlotRangesFollowTheClubNumbering) {
    // Clubs 0-89 have 24 slots each, so 89 starts at 89 * 24 = 2136. Clubs 90-137 have 16, so 137
    // starts at 2160 + 47 * 16 = 2912. Team 357 has a squad in modes 2 and 3 but not in mode 1;
    // teams without one report 0, 0.
    const Range_Case cases[] = {
        {0, 3, 0, 24},    {89, 3, 2136, 24},  {90, 3, 2160, 16}, {137, 3, 2912, 16}, {138, 3, 0, 0},
        {200, 3, 0, 0},   {357, 3, 3072, 24}, {357, 2, 3072, 24}, {357, 1, 0, 0},     {418, 3, 0, 0},
    };
    const int32_t saved = Spielmodus;
    for (const auto& c : cases) {
        Spielmodus = c.mode;
        // Starting from 99 shows that the outputs are written even when the answer is an empty
        // range.
        uint16_t first = 99;
        uint8_t count = 99;
        Get_Kader_Bereich(c.team, &first, &count);
        EXPECT_EQ(first, c.first) << "team " << c.team << " mode " << c.mode;
        EXPECT_EQ(count, c.count) << "team " << c.team << " mode " << c.mode;
    }
    Spielmodus = saved;
}

TEST(WorldQueries, TheClubOfASlotIsTheInverseForLeagueClubs) {
    // The slots from 3072 belong to team 357 in the range query, yet give -1 here: the inverse
    // knows league clubs alone.
    const std::pair<int16_t, int16_t> cases[] = {{0, 0},     {23, 0},     {2159, 89}, {2160, 90}, {2175, 90},
                                                 {2176, 91}, {2927, 137}, {2928, -1}, {3072, -1}, {-5, -1}};
    for (auto [slot, club] : cases) EXPECT_EQ(Get_Verein_Von_Slot(slot), club) << "slot " << slot;
    Spielmodus = 3;
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        // The first and the last slot together pin both borders of the range, so an error of one
        // slot cannot pass.
        EXPECT_EQ(Get_Verein_Von_Slot(int16_t(first)), club);
        EXPECT_EQ(Get_Verein_Von_Slot(int16_t(first + count - 1)), club);
    }
}

TEST(WorldQueries, LeaguesLevelsAndNations) {
    struct Case {
        uint16_t team;
        uint8_t league, level, nation;
    };
    // Leagues 0-4 have 18 clubs each, 5-8 have 12. Leagues 2 and 3 share level 2, so from league 3
    // on the level is the league minus one. Teams 138-356 all count as league 9, and only the
    // nation tells them apart; 357 answers 0 throughout.
    const Case cases[] = {
        {0, 0, 0, 0},   {17, 0, 0, 0},  {18, 1, 1, 0},  {36, 2, 2, 0},  {54, 3, 2, 0},  {72, 4, 3, 0},
        {89, 4, 3, 0},  {90, 5, 4, 1},  {100, 5, 4, 1}, {102, 6, 5, 2}, {114, 7, 6, 3}, {126, 8, 7, 4},
        {137, 8, 7, 4}, {138, 9, 8, 0}, {150, 9, 8, 0}, {168, 9, 8, 5}, {174, 9, 8, 5}, {175, 9, 8, 6},
        {356, 9, 8, 31}, {357, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Liga(c.team), c.league) << "team " << c.team;
        EXPECT_EQ(Get_Liga_Ebene(c.team), c.level) << "team " << c.team;
        EXPECT_EQ(Verein_Nation(c.team), c.nation) << "team " << c.team;
    }
}

TEST(WorldQueries, StrengthOfASkillsWord) {
    // Three seven-bit fields at bits 0, 7 and 14 make up the strength. The second argument halves
    // it, 104 to 52, and the bits from 21 up, set further down, must not change it.
    const uint32_t skills = 50u << 14 | 50u << 7 | 80u;
    EXPECT_EQ(Spieler_Staerke(skills, 0), 104);
    EXPECT_EQ(Spieler_Staerke(skills, 1), 52);
    // Halved and clamped to 0-99 with the flag.
    EXPECT_EQ(Spieler_Staerke(127u << 14 | 127u << 7 | 127u, 1), 99);
    EXPECT_EQ(Spieler_Staerke(0, 0), 0);
    // The other fields of the word do not count.
    EXPECT_EQ(Spieler_Staerke(skills | 0xFFE00000u, 0), 104);
}

class WorldQueriesLoaded : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load();
    }
};

TEST_F(WorldQueriesLoaded, ShortNamesOfNameOnlyTeams) {
    struct Case {
        const char* name;
        const char* short_name;
    };
    const Case cases[] = {
        {"1. FC Neustadtheide", "Neustadtheide"},  // the number one and the dot part words
        {"SV HAMBURGER", "HAMBURG"},
        {"TSV FISCHER", "FISCHE"},  // after an H only the R goes
        {"Gruen Weiss", "Gruen"},   // the first of two words of equal length
        {"AS%Roma.Veloce", "Veloce"},
        {"Ab Kaiserslauternstadt", "Kaiserslauternsta"},  // only the first 20 characters count
    };
    // Team 200's name is replaced in its pool slot; the pool is terminated behind it.
    for (const auto& c : cases) {
        const size_t length = std::strlen(c.name) + 1;
        ASSERT_LE(Team_Name[200] + length, size_t(Teamname_Pool_Groesse) + 1);
        char saved[40];
        // The longest test name takes 23 bytes and may run over the pool text behind team 200's
        // own name, so 40 bytes are kept and put back after each case.
        std::memcpy(saved, Teamname_Pool + Team_Name[200], 40);
        std::memset(Teamname_Pool + Team_Name[200], 0, 1);
        std::memcpy(Teamname_Pool + Team_Name[200], c.name, length);
        char text[32] = {};
        Get_Verein_Kurzname(200, text);
        EXPECT_STREQ(text, c.short_name) << c.name;
        std::memcpy(Teamname_Pool + Team_Name[200], saved, 40);
    }
}

TEST_F(WorldQueriesLoaded, ManagedClubsAndSquadCounts) {
    Anzahl_Manager = 2;
    Manager_U16_Setzen(0, MD::Verein, 5);
    Manager_U16_Setzen(1, MD::Verein, 95);
    // Record 4 lies beyond the two active managers, so club 60 is first reported as unmanaged,
    // with 255 as the manager number.
    Manager_U16_Setzen(4, MD::Verein, 60);
    uint8_t m = 0;
    EXPECT_TRUE(Ist_Manager_Verein(95, &m));
    EXPECT_EQ(m, 1);
    EXPECT_FALSE(Ist_Manager_Verein(60, &m));
    EXPECT_EQ(m, 255);
    // In the national-team phase record 4 holds the club manager.
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    EXPECT_TRUE(Ist_Manager_Verein(60, &m));
    EXPECT_EQ(m, 4);

    EXPECT_EQ(Kader_Anzahl(3, 0), 20);
    EXPECT_EQ(Kader_Anzahl(95, 0), 15);
    EXPECT_EQ(Kader_Anzahl(200, 2), 0);
    const uint16_t injured = Kader_Slots[24 * 3] & 0x0FFF;
    // Sets injury weeks from bit 16. Mode 0 counts the players fit to play and drops to 19, while
    // mode 2 still counts the whole squad of 20.
    Spieler_Status[injured] |= 3u << 16;
    EXPECT_EQ(Kader_Anzahl(3, 0), 19);
    EXPECT_EQ(Kader_Anzahl(3, 2), 20);
    // Player 1234 is on his way to club 3, held from bit 12, and comes from 40, held from bit 22.
    // Mode 3 adds him in advance: 20 + 1 = 21.
    Transferliste[7] = 1234u | 3u << 12 | 40u << 22;
    EXPECT_EQ(Kader_Anzahl(3, 3), 21);
    Transferliste[7] = 0;
}

// Manager 1 can spend 100000 + 50000 = 150000. The current manager is set to 2 on purpose: a
// booking for someone else must leave that global as it was. Difficulty 5 matters too, because 0
// turns bookings off.
class Booking : public WorldQueriesLoaded {
protected:
    void SetUp() override {
        WorldQueriesLoaded::SetUp();
        Schwierigkeit = 5;
        Aktueller_Manager = 2;
        Manager_I32_Setzen(1, MD::Kontostand, 100000);
        Manager_I32_Setzen(1, MD::Kreditrahmen, 50000);
        Manager_I32_Setzen(1, MD::Einnahmen, 0);
        Manager_I32_Setzen(1, MD::Ausgaben, 0);
    }
};

TEST_F(Booking, AnExpenseUpToBalanceAndCreditLineIsBooked) {
    Spiel_Optionen[5] = 1;
    // Exactly the limit is still allowed and leaves the balance at minus the credit line.
    EXPECT_TRUE(Konto_Buchen(1, 150000, false));
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), -50000);
    EXPECT_EQ(Manager_I32(1, MD::Ausgaben), 150000);
    EXPECT_EQ(Spiel_Optionen[5], 0);
    EXPECT_EQ(Aktueller_Manager, 2);
}

TEST_F(Booking, OneMarkMoreIsRefusedWithTheMessage) {
    Spiel_Optionen[5] = 1;
    EXPECT_FALSE(Konto_Buchen(1, 150001, false));
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), 100000);
    EXPECT_EQ(Manager_I32(1, MD::Ausgaben), 0);
    // The statistics flag is used up by a refused booking as well, so it cannot leak into the next
    // one.
    EXPECT_EQ(Spiel_Optionen[5], 0);
    EXPECT_EQ(Aktueller_Manager, 2);
}

TEST_F(Booking, ForcedBookingsOverdrawAndIncomeIsNeverRefused) {
    EXPECT_TRUE(Konto_Buchen(1, 1000000, true));
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), -900000);
    // A negative amount is income. The flag makes this booking count and is cleared by it, which
    // is why the 5 marks booked next are missing from the income total.
    Spiel_Optionen[5] = 1;
    EXPECT_TRUE(Konto_Buchen(1, -2000000, false));
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), 1100000);
    EXPECT_EQ(Manager_I32(1, MD::Einnahmen), 2000000);
    // Without the statistics flag nothing is counted.
    EXPECT_TRUE(Konto_Buchen(1, -5, false));
    EXPECT_EQ(Manager_I32(1, MD::Einnahmen), 2000000);
}

TEST_F(Booking, UnlimitedMoneyChangesNothing) {
    Schwierigkeit = 0;
    Spiel_Optionen[5] = 1;
    EXPECT_TRUE(Konto_Buchen(1, 99000000, false));
    EXPECT_TRUE(Konto_Buchen(1, -5000, true));
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), 100000);
    EXPECT_EQ(Manager_I32(1, MD::Ausgaben), 0);
    // With difficulty 0 the call returns true before it touches anything, so even the statistics
    // flag stays set.
    EXPECT_EQ(Spiel_Optionen[5], 1);
}

TEST(StadiumRecord, LevelsGiveTheirBlocksAndFacilities) {
    struct Case {
        int32_t level, flag;
        uint8_t blocks;  // per stand block
        uint8_t facility_0, facility_14;
        uint8_t stands;  // bytes 76 and 77
    };
    // The flag gives larger stands: the largest template has 4 per block at level 9 without it and
    // 5 at level 5 with it. Byte 106 holds the sum of the eight blocks, here 32 and 40.
    const Case cases[] = {
        {0, 0, 4, 1, 2, 1}, {1, 1, 3, 2, 1, 2}, {2, 0, 1, 0, 0, 1},
        {3, 0, 1, 0, 0, 1},  // lowered to 2
        {4, 0, 1, 0, 0, 1},  // lowered to 3
        {5, 1, 5, 3, 3, 2},  // lowered to 4: the largest template
        {9, 0, 4, 3, 3, 1},  // beyond the templates: the largest
    };
    for (const auto& c : cases) {
        uint8_t record[107] = {};
        // A fixed seed makes the random conditions repeatable; the checks still allow their whole
        // range.
        Runtime_Srand(7);
        Stadion_Erzeugen(record, c.level, c.flag);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(record[90 + i], c.blocks) << "level " << c.level;
        EXPECT_EQ(record[106], 8 * c.blocks);
        EXPECT_EQ(record[30], c.facility_0) << "level " << c.level;
        EXPECT_EQ(record[74], c.facility_14) << "level " << c.level;
        EXPECT_EQ(record[76], c.stands);
        EXPECT_EQ(record[77], c.stands);
        for (int i = 22; i < 30; ++i) {
            EXPECT_GE(record[i], 100);
            EXPECT_LE(record[i], 140);
        }
        // Present facilities get a condition of their range times four; absent ones none.
        EXPECT_EQ(record[0] != 0, c.facility_0 != 0);
        if (record[0]) {
            // A condition is drawn from 15 to 30 and stored times four, hence 60 to 120 in steps
            // of four.
            EXPECT_EQ(record[0] % 4, 0);
            EXPECT_GE(record[0], 60);
            EXPECT_LE(record[0], 120);
        }
        EXPECT_EQ(record[16], 0);
        EXPECT_EQ(record[17], 0);
    }
}

class BonusFile : public WorldQueriesLoaded {};

TEST_F(BonusFile, TheCodeLettersApplyTheirBonusToEveryManager) {
    for (int m = 0; m < 4; ++m) {
        Manager_I32_Setzen(m, MD::Kontostand, 1000 * m);
        Manager_U16_Setzen(m, MD::Verein, uint16_t(10 + m));
        // Starting from an empty stadium proves that the block total of 16 comes from the bonus.
        std::memset(Verein_Stadion[10 + m], 0, Stadion_Groesse);
    }
    // In the game's current folder; four bytes skipped, then money twice, an unknown letter and the stadium.
    const std::string content = std::string("QVBQ") + Bonus_Codes[0] + Bonus_Codes[0] + "x" + Bonus_Codes[2];
    ASSERT_TRUE(datakit::writeFile(m_root / Text(886), content));
    Bonusdatei_Anwenden();
    // A file left behind would be applied again by a later call that looks in the same folder.
    std::filesystem::remove(m_root / Text(886));
    for (int m = 0; m < 4; ++m) {
        // The money letter stands twice in the file and counts twice, at 3000000 each; the unknown
        // letter between the bonuses is skipped without ending the reading.
        EXPECT_EQ(Manager_I32(m, MD::Kontostand), 1000 * m + 6000000);
        EXPECT_EQ(Verein_Stadion[10 + m][106], 8 * 2) << "template 3 with the larger stands";
    }
}

TEST_F(BonusFile, NoFileNoBonus) {
    Manager_I32_Setzen(0, MD::Kontostand, 77);
    Bonusdatei_Anwenden();
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 77);
}

}  // namespace
