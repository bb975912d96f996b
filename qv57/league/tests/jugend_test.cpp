// Young players: the youth fill-up's refusal and its recycled player, the squad level, the
// standing and the talent scout who gives up.
#include <gtest/gtest.h>

#include <cstring>

#include "game_fixture.h"
#include "league/jugend.h"
#include "league/welt.h"

namespace {

using leaguetest::GameTest;

// Tests how a squad takes in young players, and the ratings and the scout connected with that.
// Each test starts a new game with one manager and sets Spiel_Optionen[0] to 3, which TearDown
// puts back. Squads are read straight from Kader_Slots, within the range that Get_Kader_Bereich
// gives for a club. Tests make room by emptying a place, call the fill-up and then look for what
// changed in the slots.
class YouthTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        m_depth = Spiel_Optionen[0];
        Spiel_Optionen[0] = 3;
    }
    // The game depth outlives a test: the next new game starts from it.
    void TearDown() override {
        Spiel_Optionen[0] = m_depth;
        GameTest::TearDown();
    }
    uint8_t m_depth = 0;
    static uint16_t club() { return Manager_Verein(0); }
    static void range(uint16_t c, uint16_t* first, uint8_t* count) { Get_Kader_Bereich(c, first, count); }
    static int squad_size() {
        uint16_t first;
        uint8_t count;
        range(club(), &first, &count);
        int n = 0;
        // The low 12 bits of a slot hold the player number. The bits above them must be masked off
        // before comparing or indexing.
        for (int k = 0; k < count; ++k) n += (Kader_Slots[first + k] & 0x0FFF) != Kein_Spieler;
        return n;
    }
};

TEST_F(YouthTest, AYouthLevelBelowThirtyFindsNobodyAndThirtyBringsAPlayer) {
    uint16_t first;
    uint8_t count;
    range(club(), &first, &count);
    Kader_Slots[first + 23] = Kein_Spieler;  // room for one
    const int before = squad_size();
    // Recorded after the place was emptied, so the first difference later on shows where the
    // newcomer went.
    std::vector<uint16_t> old;
    for (int i = 0; i < count; ++i) old.push_back(Kader_Slots[first + i] & 0x0FFF);
    // Refusal and success both return 1, so only the size of the squad tells them apart.
    EXPECT_EQ(Jugendspieler_Ergaenzen(0, 29, 0), 1) << "refused with a message";
    EXPECT_EQ(squad_size(), before);
    Nachwuchs[0][2] = 30;
    // With 0 passed, the stored level of 30 counts, and the fill-up uses up half of it.
    EXPECT_EQ(Jugendspieler_Ergaenzen(0, 0, 0), 1);
    EXPECT_EQ(squad_size(), before + 1);
    EXPECT_EQ(Nachwuchs[0][2], 15);
    // The newcomer takes the first empty place of the squad.
    int k = 0;
    while (k < count && (Kader_Slots[first + k] & 0x0FFF) == old[size_t(k)]) ++k;
    ASSERT_LT(k, count);
    const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
    ASSERT_LT(pl, Anzahl_Spieler);
    // Five bits from bit 21 hold the age less 16, so values 0 to 4 mean 16 to 20.
    EXPECT_LE(Spieler_Status[pl] >> 21 & 31, 4u) << "16 to 20 years old";
    EXPECT_EQ(Aufstellung[0][k][AE::Laune], 105);
    int held = 0;
    // Counts the player across the squads of all clubs, since a recycled player must be moved and
    // not copied.
    for (int s = 0; s < Slot_Ende_Vereine; ++s) held += (Kader_Slots[s] & 0x0FFF) == pl;
    EXPECT_EQ(held, 1) << "he left his old club";
}

TEST_F(YouthTest, TheFillUpSparesOtherManagersAndListedPlayers) {
    // A second manager at club 7 and a listed player at club 8: the walk passes both by.
    Anzahl_Manager = 2;
    std::strcpy(Manager_Name(1), "Zweiter");
    Manager_U16_Setzen(1, MD::Verein, 7);
    uint16_t first, f7, f8;
    uint8_t count, c7, c8;
    range(club(), &first, &count);
    range(7, &f7, &c7);
    range(8, &f8, &c8);
    std::vector<uint16_t> seven, eight;
    for (int k = 0; k < c7; ++k) seven.push_back(Kader_Slots[f7 + k]);
    for (int k = 0; k < c8; ++k) {
        const uint16_t pl = Kader_Slots[f8 + k] & 0x0FFF;
        // Setting all five age bits gives 31, that is an age of 47, whatever was there before.
        Spieler_Status[pl] |= 31u << 21;  // old enough for any walk
        Transferliste[k] = pl | 1u << 12;
        eight.push_back(Kader_Slots[f8 + k]);
    }
    for (int n = 0; n < 3; ++n) {
        // Each round fills a place, so one has to be emptied again before the next call.
        Kader_Slots[first + 23] = Kein_Spieler;
        ASSERT_EQ(Jugendspieler_Holen(60, 1), 1);
    }
    for (int k = 0; k < c7; ++k) EXPECT_EQ(Kader_Slots[f7 + k], seven[size_t(k)]);
    for (int k = 0; k < c8; ++k) EXPECT_EQ(Kader_Slots[f8 + k], eight[size_t(k)]);
}

TEST_F(YouthTest, TheSquadLevelOfTheFirstLeaguesMiddleVariant) {
    const uint16_t c = 3;
    Kader_Niveau_Setzen(c, 2);
    uint16_t first;
    uint8_t count;
    range(c, &first, &count);
    for (int k = 0; k < count; ++k) {
        const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
        // Empty places hold a number beyond the last player and must not be used as an index into
        // the skills.
        if (pl >= Anzahl_Spieler) continue;
        // Two of the 7-bit skills are checked, at bits 14 and 7. The one in the lowest bits is
        // left out.
        for (uint32_t skill : {Spieler_Skills[pl] >> 14 & 0x7F, Spieler_Skills[pl] >> 7 & 0x7F}) {
            EXPECT_GE(skill, 75u);
            EXPECT_LE(skill, 87u);
        }
    }
}

TEST_F(YouthTest, TheStandingIsAtMostOneHundred) {
    // Extreme values push the result past both ends: first it must stop at 100, and further down
    // at 0. The value is returned and also stored in the manager's record.
    Manager_U16_Setzen(0, 2262, 1100);
    Manager_U16_Setzen(0, 2262 + 8, 1100);
    Manager_I32_Setzen(0, MD::Kontostand, 100000000);
    Manager_Daten[0][MJ::Bonitaet] = 100;
    EXPECT_EQ(Manager_Ansehen(0), 100);
    EXPECT_EQ(Manager_Daten[0][MJ::Ansehen], 100);
    Manager_U16_Setzen(0, 2262, 0);
    Manager_U16_Setzen(0, 2262 + 8, 0);
    Manager_I32_Setzen(0, MD::Kontostand, -10000000);
    Manager_Daten[0][MJ::Bonitaet] = 0;
    EXPECT_EQ(Manager_Ansehen(0), 0);
}

TEST_F(YouthTest, AScoutWithOnePeriodLeftWhoFindsNothingGivesUp) {
    Manager_Daten[0][MJ::Talent_Wunsch] = 0;  // no position wanted: nobody fits
    Manager_Daten[0][MJ::Talent_Perioden] = 1;
    // Only the first step has a period left to use up. The other four must neither count below 0,
    // which would wrap round in a byte, nor report the failure again.
    for (int n = 0; n < 5; ++n) Talentsucher_Schritt();
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 0);
    EXPECT_EQ(news_with("Talentsucher versagt!"), 1) << "once, then the scout has stopped";
}

}  // namespace
