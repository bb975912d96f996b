// The evaluation: the score from the events, scenes, grades and the eleven of the day.
#include <gtest/gtest.h>

#include "league/aufstellung.h"
#include "match/auswertung.h"
#include "match/hooks.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Each pair is {points, grade}, and the points sit on the edges of the bands, so a limit moved by
// one fails: 10 still gives 5 while 11 gives 4, and 26 gives 2 while 27 gives 1. Negative points
// end in grade 6.
TEST(Grades, PointsToGrades) {
    const int cases[][2] = {{-3, 6}, {4, 6}, {5, 5}, {10, 5}, {11, 4}, {14, 4}, {15, 3}, {18, 3}, {19, 2}, {26, 2}, {27, 1}};
    for (const auto& c : cases) EXPECT_EQ(Note_Von_Punkten(c[0]), c[1]) << c[0];
}

class Evaluation : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // Match 0 is club 6 against 7 and match 1 is 8 against 9; the tests address both by that
        // index.
        handState(11, HEIMRECHT, {6, 7, 8, 9});
        Spieltag_Zuruecksetzen();
        Spiel_Arbeit[0].Ereignisse.assign(500, 0);
        // The pointer refers to the vector's own bytes, so it is taken after assign, which may
        // move them. A test that assigns the list again must set it again.
        Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
        for (uint16_t t : {uint16_t(6), uint16_t(7), uint16_t(8), uint16_t(9)}) {
            Auto_Aufstellung(t, 100);
            uint16_t first;
            uint8_t count;
            Get_Kader_Bereich(t, &first, &count);
            // The low 12 bits of a squad slot are the player number. Bit 12 is set for the first
            // eleven slots of all four clubs before anything is evaluated.
            for (int k = 0; k < 11; ++k) Spieler_Status[Kader_Slots[first + k] & 0x0FFF] |= 1u << 12;
        }
    }
    static uint16_t player(uint16_t club, int k) { return slot(club, k) & 0x0FFF; }
};

TEST_F(Evaluation, TheScoreIsReplayedFromTheGoalEventsWithTheirScenes) {
    // Nine events give four scenes: a goal with its provider (kind 0, then 2), a miss with the
    // kind 9 event after it, a caution, and a goal followed by kind 7. Club 9's two events give
    // none, since match 0 is 6 against 7.
    Spielereignis_Anhaengen(0, 6, 0, player(6, 9), 10);
    Spielereignis_Anhaengen(0, 6, 2, player(6, 8), 20);
    Spielereignis_Anhaengen(0, 9, 0, player(9, 9), 12);  // another match's goal
    Spielereignis_Anhaengen(0, 9, 2, Kein_Spieler, 20);
    Spielereignis_Anhaengen(0, 7, 1, player(7, 10), 30);
    Spielereignis_Anhaengen(0, 7, 9, player(7, 8), 22);
    Spielereignis_Anhaengen(0, 7, 3, player(7, 4), 40);
    Spielereignis_Anhaengen(0, 7, 0, player(7, 9), 60);
    Spielereignis_Anhaengen(0, 7, 7, Kein_Spieler, 25);
    for (int row = 0; row < 20; ++row) Einstellungen[9 * row + 3] = 0;  // every competition reported
    // A false 5:5 is stored first, so the 1:1 read back can only come from replaying the events.
    int h = 5, a = 5;
    Spiel_Ergebnis(0, 1, 0, &h, &a, 0, 255, 0);
    Spiel_Auswerten(0, 0);
    Spiel_Ergebnis(0, 0, 0, &h, &a, 0, 255, 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(a, 1);
    ASSERT_EQ(TV_Szenen_Anzahl, 4);
    EXPECT_EQ(TV_Szenen[0].code, 1) << "a goal from open play";
    EXPECT_EQ(TV_Szenen[0].spieler2, player(6, 8)) << "its provider";
    EXPECT_EQ(TV_Szenen[1].code, 3 + 2) << "a missed corner: detail 3";
    EXPECT_EQ(TV_Szenen[2].verwarnt, 1);
    EXPECT_EQ(TV_Szenen[3].code, 1 + 2) << "a free kick goal without a provider";
    EXPECT_EQ(TV_Szenen[3].spieler2, uint32_t(Kein_Spieler));
    for (int k = 0; k < 11; ++k) {
        // The grade lies in bits 6-8 of the contract word, and 0 there means no grade.
        const uint32_t g = Spieler_Vertrag[player(6, k)] >> 6 & 7;
        EXPECT_GE(g, 1u);
        EXPECT_LE(g, 6u);
    }
    EXPECT_EQ(Auswertung_Fertig, 1);
}

TEST_F(Evaluation, AMatchWithoutEventsKeepsItsResultAndForeignPlayersGetNoGrade) {
    int h = 2, a = 0;
    Spiel_Ergebnis(0, 1, 1, &h, &a, 0, 255, 0);
    // No event belongs to match 1, so the stored 2:0 must survive; a replay from zero would have
    // made it 0:0.
    Spiel_Auswerten(0, 1);
    Spiel_Ergebnis(0, 0, 1, &h, &a, 0, 255, 0);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(TV_Szenen_Anzahl, 0);
    EXPECT_GE(Spieler_Vertrag[player(8, 3)] >> 6 & 7, 1u) << "players are still graded";
    // The national team is no league club: nobody of its squad is graded.
    handState(11, HEIMRECHT, {Kein_Verein, 6});
    Spiel_Arbeit[0].Ereignisse.assign(100, 0);
    Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(Kein_Verein, &first, &count);
    for (int k = 0; k < count; ++k) {
        const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
        // A 12-bit slot value can lie beyond the player table, so it is skipped before it is used
        // as an index.
        if (pl >= Anzahl_Spieler) continue;
        // An old grade is cleared and bit 12 set as in SetUp, so a 0 afterwards shows that the
        // club alone kept the player from being graded.
        Spieler_Vertrag[pl] &= ~(7u << 6);
        Spieler_Status[pl] |= 1u << 12;
    }
    Spiel_Auswerten(0, 0);
    for (int k = 0; k < count; ++k) {
        const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
        EXPECT_TRUE(pl >= Anzahl_Spieler || (Spieler_Vertrag[pl] >> 6 & 7) == 0);
    }
}

TEST_F(Evaluation, TheElevenOfTheDayNeedsEveryPosition) {
    // Both matches are evaluated first, because the assertion below needs a grade above 0 in all
    // eleven places.
    Spiel_Auswerten(0, 0);
    Spiel_Auswerten(0, 1);
    Manager_U16_Setzen(0, MD::Verein, 6);
    for (int i = 0; i < 11; ++i) ASSERT_GT(Spiel_Status[0][SS::Elf_Noten + i], 0) << i;
    int owned = 0;
    // The expected count is taken from the eleven itself, 2-byte slots from offset 252, because
    // its members depend on the grades.
    for (int i = 0; i < 11; ++i) owned += Get_Verein_Von_Slot(int16_t(Spiel_Status_U16(0, 252 + 2 * i))) == 6;
    Manager_Daten[0][MR::Elf_Nominierungen] = 0;
    Elf_Des_Tages(0);
    EXPECT_EQ(Manager_Daten[0][MR::Elf_Nominierungen], owned);
    Spiel_Status[0][SS::Elf_Noten + 5] = 0;
    Elf_Des_Tages(0);
    EXPECT_EQ(Manager_Daten[0][MR::Elf_Nominierungen], owned) << "an empty position: no eleven";
}

// Minutes 1 to 51 go in by order. Index 49 first holds minute 50 and is then overwritten by 51,
// while index 48 keeps 49: nothing is shifted and the count stays at 50.
TEST(Scenes, The51stSceneReplacesThe50th) {
    TV_Szenen_Anzahl = 0;
    for (int i = 1; i <= 51; ++i) TV_Szene_Merken(i, 0, 1, 0, 0, 1, 0, 1, 2);
    EXPECT_EQ(TV_Szenen_Anzahl, 50);
    EXPECT_EQ(TV_Szenen[48].minute, 49);
    EXPECT_EQ(TV_Szenen[49].minute, 51);
}

}  // namespace
