// The competition records as shipped, their chains, ties, round names, and the day's match
// states made from them and from the league schedules.
#include <gtest/gtest.h>

#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "league/basisdaten.h"
#include "world_fixture.h"

namespace {

// Checks the competition records and the match states built from them. Each test resets the
// records, binds their participant and result lists and empties the state list; creating a day's
// matches then appends states that point into those shared lists. The number of games played in a
// record selects round and leg, so tests move a competition on by writing that field. The
// manager's team 300 takes part in none of the cup pairings used here, and 33 and -1 serve as
// start values for codes and opponents.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        Wettbewerbe_Zuruecksetzen();
        Wettbewerb_Listen_Binden();
        Spiel_Status_Anzahl = 0;
        Anzahl_Manager = 1;
        Manager_U16_Setzen(0, MD::Verein, 300);
        for (int i = 0; i < 9; ++i) Liga_Spieltag[i] = 0;
        Liga_Tabellen_Ableiten();
    }
    void TearDown() override { Anzahl_Manager = 0; }
    int16_t opponents[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t codes[4] = {33, 33, 33, 33};
};

TEST_F(Records, TheShippedTableHas39RecordsInTheirChains) {
    EXPECT_EQ(Get_Wettbewerb(POKAL, 0), 0);
    EXPECT_EQ(Get_Wettbewerb(LANDESMEISTER, 0), 16) << "never the spare record 17";
    EXPECT_EQ(Get_Wettbewerb(WM, 6), 7) << "five group steps, then the next stage";
    EXPECT_EQ(Get_Wettbewerb(UI_CUP, 1), 37);
    EXPECT_EQ(Wettbewerbe[15][WB::Flags], 0xBF);
    EXPECT_EQ(Wettbewerbe[38][WB::Vorstufe], 23);
    EXPECT_EQ(Wettbewerbe[16][WB::Gesetzt], 8);
    EXPECT_EQ(Wettbewerbe[34][WB::Gruppen], 0x34);
    EXPECT_EQ(Wettbewerbe[22][WB::Vorstufe], 255);
    EXPECT_EQ(Aktive_Wettbewerbe[0], 14);
    EXPECT_EQ(Aktive_Wettbewerbe[7], 20);
    // With 64 teams, round 5 starts behind 64 + 32 + 16 + 8 + 4 = 124 entries.
    const int32_t starts[4][2] = {{0, 0}, {1, 64}, {2, 96}, {5, 124}};
    for (const auto& s : starts) EXPECT_EQ(Runden_Beginn(0, s[0]), s[1]) << "round " << s[0];
}

TEST_F(Records, ActiveStagesFollowFinishedOnes) {
    EXPECT_EQ(Aktive_Stufe(LANDESMEISTER), 16);
    Wettbewerbe[16][WB::Gespielt] = 2;  // both legs of the qualifying round
    // Two games count as one finished round here, since the round is played over two legs.
    EXPECT_EQ(Get_Wettbewerb_Zaehler(16), 1);
    EXPECT_EQ(Aktive_Stufe(LANDESMEISTER), 31);
    Wettbewerbe[31][WB::Gespielt] = 6;
    EXPECT_EQ(Aktive_Stufe(LANDESMEISTER), 18);
}

TEST_F(Records, TiesGoOnAggregateAwayGoalsAndShootOuts) {
    // First leg 2:1 for Y at home, second leg 1:0 for X at home: 2:2 on aggregate.
    const uint16_t second_leg[1] = {uint16_t(1 << 5 | 0)};
    // A result word holds the home goals from bit 5, the away goals in bits 0-4 and the kind of
    // decision from bit 10. The verdict is 0 for the home side of the second leg, 1 for its
    // opponent and 2 for no decision. X scored once away and Y not at all, so the away goals rule
    // gives 0.
    const uint16_t first_leg[1] = {uint16_t(2 << 5 | 1)};
    EXPECT_EQ(KO_Duell_Auswerten(second_leg, first_leg, 0, AUSWAERTSTORE), 0) << "X's away goal";
    EXPECT_EQ(KO_Duell_Auswerten(second_leg, first_leg, 0, 0), 2) << "still level";
    const uint16_t shoot_out[1] = {uint16_t(2 << 10 | 1 << 5 | 0)};
    EXPECT_EQ(KO_Duell_Auswerten(shoot_out, first_leg, 0, AUSWAERTSTORE), 2) << "no away goals after penalties";
    // Without a first leg the one result decides: 0:3 is a win for the away side, hence 1.
    const uint16_t single[1] = {uint16_t(0 << 5 | 3)};
    EXPECT_EQ(KO_Duell_Auswerten(single, nullptr, 0, 0), 1);
}

TEST_F(Records, RoundNamesCountFromText567) {
    EXPECT_EQ(Runden_Name(0, 0), 568);
    EXPECT_EQ(Runden_Name(0, 5), 573) << "the cup's final";
    EXPECT_EQ(Runden_Name(20, 0), 568) << "base 1, first round";
    EXPECT_EQ(Runden_Name(20, 1), 570);
    EXPECT_EQ(Runden_Name(16, 0), 578);
    EXPECT_EQ(Runden_Name(8, 0), 573) << "a group record: 1 + base";
}

TEST_F(Records, AKnockOutOf64MakesItsRounds) {
    // Rounds lie one behind the other in a single list: entries 0-63 are the first round and those
    // from 64 on the later ones, filled here so that round 1 has teams as well.
    for (int i = 0; i < 128; ++i) Pokal_Teilnehmer[i] = uint16_t(i < 64 ? 200 + i : 100 + i);
    Spiele_Anlegen(POKAL, codes, opponents);
    ASSERT_EQ(Spiel_Status_Anzahl, 1);
    EXPECT_EQ(Spiel_Status[0][SS::Anzahl], 32);
    EXPECT_EQ(Spiel_Status[0][SS::Art], 1);
    EXPECT_EQ(Spiel_Status_Bezuege[0].Paarungen, Pokal_Teilnehmer);
    EXPECT_EQ(Spiel_Status_Bezuege[0].Ergebnisse[0], Pokal_Ergebnisse);
    EXPECT_EQ(Spiel_Status_Record(0), 0);
    // New states are appended, so without this reset the next round would not land in state 0.
    Spiel_Status_Anzahl = 0;
    Wettbewerbe[0][WB::Gespielt] = 1;
    Spiele_Anlegen(POKAL, codes, opponents);
    EXPECT_EQ(Spiel_Status[0][SS::Anzahl], 16);
    // Round 1 starts behind the 64 teams of round 0, but only 32 results further on, as a pair has
    // one result.
    EXPECT_EQ(Spiel_Status_Bezuege[0].Paarungen, Pokal_Teilnehmer + 64);
    EXPECT_EQ(Spiel_Status_Bezuege[0].Ergebnisse[0], Pokal_Ergebnisse + 32);
    EXPECT_NE(Spiel_Status[0][SS::Flags] & HEIMRECHT, 0);
    // The final has no home ground.
    Spiel_Status_Anzahl = 0;
    // Cleared so that the 1 expected below can come only from creating the final.
    Neutraler_Ort = 0;
    Wettbewerbe[0][WB::Gespielt] = 5;
    Spiele_Anlegen(POKAL, codes, opponents);
    EXPECT_EQ(Spiel_Status[0][SS::Anzahl], 1);
    EXPECT_EQ(Spiel_Status[0][SS::Flags] & HEIMRECHT, 0);
    EXPECT_EQ(Neutraler_Ort, 1);
}

TEST_F(Records, TwoLegsAndGroupStages) {
    Spiele_Anlegen(UEFA_POKAL, codes, opponents);
    EXPECT_EQ(Spiel_Status[0][SS::Flags] & ENTSCHEIDUNG, 0) << "the first leg";
    EXPECT_EQ(Spiel_Status_Bezuege[0].Ergebnisse[1], UEFA_Rueckspiele);
    Spiel_Status_Anzahl = 0;
    // One game played means the second leg of the same round: the pairs still start at the head of
    // the list, and now the tie has to be decided.
    Wettbewerbe[15][WB::Gespielt] = 1;
    Spiele_Anlegen(UEFA_POKAL, codes, opponents);
    EXPECT_NE(Spiel_Status[0][SS::Flags] & ENTSCHEIDUNG, 0) << "the second leg";
    EXPECT_EQ(Spiel_Status_Bezuege[0].Paarungen, UEFA_Teilnehmer);
    Spiel_Status_Anzahl = 0;
    // Four teams go to each of the six groups, so group B starts at 360 + 4 = 364 and plays two
    // matches a day.
    for (int i = 0; i < 24; ++i) Turnier_Teilnehmer[i] = uint16_t(360 + i);
    Spiele_Anlegen(WM, codes, opponents);
    ASSERT_EQ(Spiel_Status_Anzahl, 6) << "one state per group record";
    // Group B's first matchday: a-b and c-d of teams 364-367.
    EXPECT_EQ(Spiel_Status_Bezuege[1].Paarungen[0], 364);
    EXPECT_EQ(Spiel_Status_Bezuege[1].Paarungen[3], 367);
    EXPECT_EQ(Spiel_Status_U16(1, SS::Eigene_Paarungen), 364);
    EXPECT_EQ(Spiel_Status[5][SS::Anzahl], 2);
}

TEST_F(Records, LeagueStatesBindTheManagersMatch) {
    Manager_U16_Setzen(0, MD::Verein, 20);
    // 0xCC marks a league match that has not begun.
    std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
    Liga_Spiele_Anlegen(2, codes, opponents, 0);
    ASSERT_EQ(Spiel_Status_Anzahl, 2) << "the two third-level leagues";
    EXPECT_EQ(Spiel_Status[0][SS::Anzahl], 9);
    EXPECT_EQ(Spiel_Status_Liga(1), 3);
    Spiel_Status_Anzahl = 0;
    Liga_Spiele_Anlegen(1, codes, opponents, 0);
    // Matchday 1 of the 18-club plan pairs a-b: clubs 18 and 19, then c-d: 20 at home to 21.
    EXPECT_EQ(Liga_Paarungen[1][0], 18);
    EXPECT_EQ(opponents[0], 21);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(Manager_Auswaerts[0], 0);
    EXPECT_EQ(Manager_Spielstatus[0], 0);
    // A postponed match keeps the code and has no opponent.
    Liga_Ergebnisse[1][1] = 0xCE;
    Spiel_Status_Anzahl = 0;
    opponents[0] = -1;
    Liga_Spiele_Anlegen(1, codes, opponents, 0);
    EXPECT_EQ(Liga_Ergebnisse[1][1], 0xCD);
    EXPECT_EQ(opponents[0], -1);
    EXPECT_EQ(codes[0], 1);
}

TEST_F(Records, ResultsGoOnlyThroughTheAccessor) {
    std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
    Liga_Spiele_Anlegen(0, codes, opponents, 0);
    int32_t h = 2, a = 1;
    Spiel_Ergebnis(0, 1, 0, &h, &a, 0, 0, 0);
    EXPECT_EQ(Liga_Ergebnisse[0][0], 0xCC) << "a match not begun is never overwritten";
    // Any result can be written once the match has begun, which 0 stands for. The first write
    // stores 2:1, the second adds the same goals because its sixth argument is 1, and 4:2 is
    // packed into nibbles as 0x42.
    Liga_Ergebnisse[0][0] = 0;
    Spiel_Ergebnis(0, 1, 0, &h, &a, 0, 0, 0);
    Spiel_Ergebnis(0, 1, 0, &h, &a, 1, 0, 0);
    EXPECT_EQ(Liga_Ergebnisse[0][0], 0x42);
    int32_t rh = 0, ra = 0;
    // With 0 as the second argument the call reads and fills the two goal variables instead of
    // storing them.
    Spiel_Ergebnis(0, 0, 0, &rh, &ra, 0, 0, 0);
    EXPECT_EQ(rh, 4);
    EXPECT_EQ(ra, 2);
    Spiel_Status_Anzahl = 0;
    Spiele_Anlegen(POKAL, codes, opponents);
    Pokal_Ergebnisse[3] = 0;
    h = 1, a = 1;
    // A cup result has room for the decision: 2 goes to bit 10 above the 1:1. The later read
    // passes 255 and gets the stored 2 back.
    EXPECT_EQ(Spiel_Ergebnis(0, 1, 3, &h, &a, 0, 2, 0), 2);
    EXPECT_EQ(Pokal_Ergebnisse[3], 2 << 10 | 1 << 5 | 1);
    EXPECT_EQ(Spiel_Ergebnis(0, 0, 3, &rh, &ra, 0, 255, 0), 2);
}

TEST_F(Records, TheEventListIsBounded) {
    Spiele_Anlegen(POKAL, codes, opponents);
    Spiel_Status[0][SS::Anzahl] = 0;
    uint16_t list[100] = {};
    Spiel_Status_Bezuege[0].Ereignisse = list;
    // An event takes two words, so the list of 100 is full after 50 of the 60 calls and the rest
    // must be dropped without writing past its end. The second word of the first event is 7 * 128
    // + 12 = 908.
    for (int i = 0; i < 60; ++i) Spielereignis_Anhaengen(0, 7, 0, 100 + i, 12);
    EXPECT_EQ(Spiel_Status_U16(0, SS::Ereignisse_Belegt), 100);
    EXPECT_EQ(list[0], 100);
    EXPECT_EQ(list[1], 7 << 7 | 12);
    Spielereignis_Anhaengen(0, 7, 8, 100, 12);
    EXPECT_EQ(Spiel_Status_U16(0, SS::Ereignisse_Belegt), 100);
}

using leaguetest::WorldTest;

TEST_F(WorldTest, ExtraTimeAndPenaltiesAreNotedAfterAScore) {
    load();
    // 33 is 1 << 5 | 1, a 1:1, and bits 10 and up select the note: 1 extra time, 2 penalties, 0
    // none.
    EXPECT_STREQ(Ergebnis_Zusatz(1 << 10 | 33), "n.V.");
    EXPECT_STREQ(Ergebnis_Zusatz(2 << 10 | 33), "n.E.");
    EXPECT_STREQ(Ergebnis_Zusatz(33), "");
    EXPECT_STREQ(Text(Runden_Name(0, 5)), "Finale");
}

}  // namespace
