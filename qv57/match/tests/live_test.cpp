// The live match screen's rules: interest, boards, momentum, the goal list, premiums.
#include <gtest/gtest.h>

#include "league/wettbewerb.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Drives the live match functions on small hand-made states and compares the packed bytes and
// words they leave behind. The tests share the global match state, so they first fill it through
// leagueDay or handState, or else set the generator directly, and reset the day's working data
// where lists, boards or events are written. Results are then read back from the status bytes, the
// report block or the result words. Expected values are exact except where a draw decides, and
// there bounds or a relation between the figures are checked instead.
TEST_F(MatchTest, TheInterestOfAStateFollowsItsKind) {
    leagueDay();
    Liga_Spieltag[0] = 3;
    EXPECT_EQ(Spiel_Interesse(0), 5);
    Liga_Spieltag[0] = uint8_t(Liga_Spieltage[0] - 1);
    EXPECT_EQ(Spiel_Interesse(0), 5 + 15 - 3) << "the last four matchdays";
    // Indexed by kind. Entry 0 only fills the place, as the loop starts at 1 and kind 0 is checked
    // above through the league's matchday.
    const int bases[15] = {5, 5, 10, 15, 12, 10, 5, 10, 5, 10, 5, 31, 10, 10, 10};
    // Competition record 24 is the one handState enters in the state, so changes made through w
    // reach the function under test.
    uint8_t* w = Wettbewerbe[24];
    for (int kind = 1; kind < 15; ++kind) {
        handState(uint8_t(kind), KO, {5, 6});
        w[WB::Runden] = 4, w[WB::Gespielt] = 0;
        EXPECT_EQ(Spiel_Interesse(0), bases[kind]) << "kind " << kind;
        // Three of four rounds played and no following stage make this the final round, worth 15
        // more: kind 3 goes from 15 to 30. Kinds 9 and 11 keep their base.
        w[WB::Gespielt] = 3, w[WB::Folgestufe] = 0;
        const bool plain = kind == 9 || kind == 11;
        EXPECT_EQ(Spiel_Interesse(0), bases[kind] + (plain ? 0 : 15)) << "a last stage, kind " << kind;
        // With a stage to follow, the same last round adds only 5, so kind 3 gives 20.
        w[WB::Folgestufe] = 25;
        EXPECT_EQ(Spiel_Interesse(0), bases[kind] + (plain ? 0 : 5)) << "the last round of a stage, kind " << kind;
    }
}

TEST_F(MatchTest, SixBoardsAtMostAndAnUpdateFindsItsBoard) {
    leagueDay();
    Spieltag_Zuruecksetzen();
    Praesentation_Aktiv = 1;
    for (int p = 0; p < 6; ++p) EXPECT_EQ(Tafel_Anlegen(2, 0, p), 1) << p;
    EXPECT_EQ(Tafel_Anlegen(2, 0, 6), 0) << "a seventh board is refused";
    EXPECT_EQ(Tafel_Anzahl, 6);
    // Flag 4 turns the call into an update: pair 3 already has a board, so it succeeds although
    // all six places are taken.
    EXPECT_EQ(Tafel_Anlegen(2 | 4, 0, 3), 1);
    EXPECT_EQ(Tafel_Anlegen(2 | 4, 0, 7), 0) << "no board to update";
    EXPECT_EQ(Tafel_Anlegen(1, 0, 0), 0);
    EXPECT_EQ(Tafel_Anzahl, 0) << "flag 1 clears the boards";
    Praesentation_Aktiv = 0;
    EXPECT_EQ(Tafel_Anlegen(2, 0, 0), 0) << "no boards without the presentation";
}

TEST_F(MatchTest, MomentumDecaysToBalanceAndChancesPullIt) {
    leagueDay();
    // Target and shown value hold one byte per pair, with 100 as balance. Both are set, because
    // the shown value moves toward the target.
    std::fill(Spiel_Status[0] + SS::Druck_Ziel, Spiel_Status[0] + SS::Druck_Ziel + 32, uint8_t(100));
    std::fill(Spiel_Status[0] + SS::Druck, Spiel_Status[0] + SS::Druck + 32, uint8_t(100));
    for (int i = 0; i < 5; ++i) Spieldruck_Setzen(0, 0, 0, 1);
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel], 100) << "balance stays under decay";
    // The last argument picks the rule: 1 is decay, 2 and 3 are pulls of different strength. Here
    // 100 moves a fifth of the way to 200, giving 120.
    Spieldruck_Setzen(0, 0, 0, 2);
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel], 120) << "a home chance pulls toward 200";
    EXPECT_EQ(Spiel_Status[0][SS::Druck], 104) << "the shown value follows by 4";
    Spieldruck_Setzen(0, 0, 0, 3);
    // The old offset of 20 counts six times and the full pull of 100 once: 220 / 7 = 31, so the
    // target becomes 131.
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel], 100 + (100 + 6 * 20) / 7);
    Spieldruck_Setzen(0, 1, 1, 2);
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel + 1], 80) << "an away chance pulls toward 0";
    // Decay moves one step toward 100 from either side: 150 becomes 149, and 50 becomes 51.
    Spiel_Status[0][SS::Druck_Ziel + 2] = 150;
    Spieldruck_Setzen(0, 2, 0, 1);
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel + 2], 149);
    Spiel_Status[0][SS::Druck_Ziel + 2] = 50;
    Spieldruck_Setzen(0, 2, 0, 1);
    EXPECT_EQ(Spiel_Status[0][SS::Druck_Ziel + 2], 51);
}

TEST_F(MatchTest, TheTwelfthGoalPushesTheFirstOutOfTheGoalList) {
    leagueDay();
    Spieltag_Zuruecksetzen();
    // Side, player and minute all derive from g, so a mix-up between the three columns of an entry
    // shows up.
    for (int g = 1; g <= 12; ++g) Torliste_Eintragen(0, 0, g % 2, uint16_t(100 + g), g);
    const uint8_t* r = Spiel_Arbeit[0].Bericht[0];
    for (int i = 0; i < 11; ++i) {
        // The report keeps eleven goals in three columns: minutes from byte 32, sides from 44, and
        // players as low-byte-first words from 56. After twelve entries, place 0 holds goal 2,
        // with player 102 and side 0.
        EXPECT_EQ(r[32 + i], i + 2) << i;
        EXPECT_EQ(r[56 + 2 * i] | r[57 + 2 * i] << 8, 102 + i);
        EXPECT_EQ(r[44 + i], (i + 2) % 2);
    }
}

TEST_F(MatchTest, AShootOutIsStoredWithinTheResultWordAndTheChampionsCupPays) {
    // Seeded: a home win by two kicks or more would reach the cap of 15 goals.
    Runtime_Srand(3);
    Lcg_State = 3;
    handState(3, KO | ENTSCHEIDUNG, {5, 6, 7, 8});
    Spieltag_Zuruecksetzen();
    // The event buffer gets its size before its address is taken, since a later resize could move
    // the data and leave the pointer dangling.
    Spiel_Arbeit[0].Ereignisse.assign(500, 0);
    Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
    // A result word holds the decision from bit 10, home goals in bits 5 to 9 and away goals in
    // bits 0 to 4. This one is 16:15 with decision 2, a total of 31 before any kicks are added.
    m_words[0] = uint16_t(2 << 10 | 16 << 5 | 15);
    m_words[1] = uint16_t(2 << 5 | 1);
    Manager_U16_Setzen(0, MD::Verein, 7);
    // Starting from zero, the balance afterwards is the premium itself.
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    Schwierigkeit = 8;
    Spielpraemien_Buchen();
    const int h = m_words[0] >> 5 & 31, a = m_words[0] & 31;
    EXPECT_EQ(m_words[0] >> 10, 2) << "decided on penalties";
    EXPECT_LE(h + a, 29);
    EXPECT_LE(h, 15);
    int kicks[2] = {};
    const auto& e = Spiel_Arbeit[0].Ereignisse;
    // Events come as two words: the kind above the player number, then the club above a 7-bit
    // minute. Kind 0 in minute 121 is a converted kick, counted in kicks[1] for club 6, the away
    // side, and otherwise in kicks[0].
    for (int i = 0; i + 1 < Spiel_Status_U16(0, SS::Ereignisse_Belegt); i += 2)
        if ((e[i + 1] & 127) == 121 && (e[i] >> 12) == 0) ++kicks[(e[i + 1] >> 7) == 6];
    EXPECT_NE(kicks[0], kicks[1]);
    EXPECT_EQ(h - a, 1 + kicks[0] - kicks[1]) << "both lowered alike";
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 400000) << "a champions' cup win at difficulty 8";
    m_words[1] = uint16_t(1 << 5 | 1);
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    // A plain 1:2 replaces the penalty result, so the next bookings find no decision 2 in pair 0.
    m_words[0] = uint16_t(1 << 5 | 2);
    Spielpraemien_Buchen();
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 300000) << "a draw pays more at 8 than at 7";
    Schwierigkeit = 7;
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    Spielpraemien_Buchen();
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 200000);
}

TEST_F(MatchTest, NameDrawsAreTheSameForTheSameNameAndLeaveTheGeneratorAlone) {
    Lcg_State = 777;
    const int a = Name_Zufall(1, 11, "SV Grunstadt", 3);
    EXPECT_EQ(Lcg_State, 777u);
    EXPECT_EQ(Name_Zufall(1, 11, "SV Grunstadt", 3), a);
    // Both ends of the range 1 to 11 can be drawn.
    EXPECT_GE(a, 1);
    EXPECT_LE(a, 11);
}

}  // namespace
