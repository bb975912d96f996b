// Team values: part strengths, the day's modifier, fatigue, recovery, line-up upkeep, presets.
#include <gtest/gtest.h>

#include "league/aufstellung.h"
#include "league/aufrufe.h"
#include "match/mannschaftswerte.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// A computer club of the first league other than the human's.
uint16_t computer_club() { return Manager_Verein(0) == 6 ? 7 : 6; }

TEST_F(MatchTest, EightPlayersHalveTheDefenceMidfieldAndAttack) {
    const uint16_t club = computer_club();
    Auto_Aufstellung(club, 100);
    // Squad positions 8 to 10 lose their line-up marks, which leaves eight players on the pitch.
    field(club, 8);
    uint8_t record[9] = {};
    Mannschaftsteile_Berechnen(club, record);
    for (int i = 0; i < 6; ++i) {
        // The raw strength is worked out after the players were taken off, so the halving is the
        // only difference left. Integer division rounds down: a raw 61 gives 305 / 10 = 30.
        const int raw = Mannschaftsteil_Staerke(club, Mannschaftsteil_Gewichte[i], Mannschaftsteil_Gewichte[i][4]);
        EXPECT_EQ(record[i], i >= 1 && i <= 3 ? raw * 5 / 10 : raw) << "part " << i;
    }
    EXPECT_LE(record[6], 200);
}

TEST_F(MatchTest, TheAwaySideAtHomeInItsNationHasNoClimatePenaltyAndTheHomeCrowdHelps) {
    leagueDay();
    Spieltag_Zuruecksetzen();
    uint16_t home, away;
    Paarung_Von(0, 1, &home, &away);
    // The temperature is a signed value in an unsigned byte, so -20 is stored as 236. The offset
    // of 1 selects pair 1.
    Spiel_Status[0][SS::Temperatur + 1] = uint8_t(int8_t(-20));
    uint8_t plain[9] = {};
    Mannschaftsteile_Berechnen(away, plain);
    Mannschaftswerte_Setzen(0, 1, 1, away, home);
    // Each pair's values hold nine bytes for the home side and then nine for the away side, hence
    // 9 + 2 for the away side's part 2.
    EXPECT_EQ(Spiel_Arbeit[0].Werte[1][9 + 2], plain[2]) << "same nation: no climate penalty";
    Mannschaftsteile_Berechnen(home, plain);
    Spiel_Arbeit[0].Zuschauer[1] = 0;
    Mannschaftswerte_Setzen(0, 1, 0, home, away);
    EXPECT_EQ(Spiel_Arbeit[0].Werte[1][2], plain[2]) << "an empty ground gives nothing";
    Spiel_Arbeit[0].Zuschauer[1] = 100000;
    Mannschaftswerte_Setzen(0, 1, 0, home, away);
    // The crowd's 6 points stop at 99: a plain 90 becomes 96, but 96 becomes 99 and not 102.
    EXPECT_EQ(Spiel_Arbeit[0].Werte[1][2], std::min(plain[2] + 6, 99)) << "a full ground: modifier -6";
    EXPECT_EQ(Spiel_Arbeit[0].Werte[1][7], plain[6] / 2) << "a computer club's summary is half its balance";
}

TEST_F(MatchTest, FatigueOf90CostsTenInTheAttack) {
    const uint16_t club = human();
    Manager_Optionen[0][0] = 1;
    Auto_Aufstellung(club, 100);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    // Attitude, fatigue and form are made equal for the whole squad, so the fatigue set later is
    // the only thing that differs between the two strengths.
    for (auto& e : Aufstellung[0]) {
        e[AM::Einstellung] = 20;
        e[AE::Belastung] = 0;
        e[AM::Note] = 0;
    }
    // Only the fourth weight is above zero, so the other parts can't blur the result.
    const uint16_t attack[5] = {0, 0, 0, 100, 0x0067};
    const int fresh = Mannschaftsteil_Staerke(club, attack, attack[4]);
    for (int k = 0; k < 11; ++k) {
        int32_t x, y;
        Spieler_Position(0, club, k, &x, &y);
        // The depth is clamped because it indexes a table. Only players whose table entry has both
        // low bits set are tired; the rest stay at 0.
        if ((Position_Nach_Tiefe[std::clamp(x, 0, 350)] & 3) == 3) Aufstellung[0][k][AE::Belastung] = 90;
    }
    EXPECT_EQ(Mannschaftsteil_Staerke(club, attack, attack[4]), fresh - 10);
}

TEST_F(MatchTest, RecoveryTakesAFractionOfTheFatigue) {
    for (auto& e : Aufstellung[0]) e[AE::Belastung] = 60;
    Erholung_Woche();
    for (int k = 0; k < 20; ++k) {
        // Integer division gives a loss of 7 to 15 points, so 60 must end between 45 and 53.
        EXPECT_GE(Aufstellung[0][k][AE::Belastung], 60 - 60 / 4) << k;
        EXPECT_LE(Aufstellung[0][k][AE::Belastung], 60 - 60 / 8) << k;
    }
}

TEST_F(MatchTest, TheLineUpRepairSwapsOutAnInjuredPlayerAndMarksTheElevenAndBench) {
    const uint16_t club = human();
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    const uint16_t hurt = Kader_Slots[first + 2] & 0x0FFF;
    // The five bits from 16 up are the count that keeps a player out. The low 12 bits of a squad
    // slot are his number and the top two his line-up mark.
    Spieler_Status[hurt] |= 3u << 16;
    Aufstellung_Bereinigen(0, first, count);
    EXPECT_NE(Kader_Slots[first + 2] & 0x0FFF, hurt);
    for (int k = 0; k < 17; ++k) {
        const uint16_t w = Kader_Slots[first + k];
        // Wherever the injured player ends up, his own mark isn't checked. The others must carry
        // 0x8000 in the eleven and 0x4000 on the six bench places.
        if ((w & 0x0FFF) == hurt) continue;
        EXPECT_EQ(w & 0xC000, k < 11 ? 0x8000 : 0x4000) << k;
    }
}

TEST_F(MatchTest, TheSelectedPresetMovesOnToTheNextStoredOne) {
    // Bit n - 1 of the mask says preset n is stored. 0x21 stores 1 and 6, so 4 moves on to 6; with
    // only 1 stored the search wraps round to 1. A stored selection stays, and so do selection 0
    // and an empty mask.
    struct Case {
        uint8_t selected, mask, expected;
    } cases[] = {{4, 0x21, 6}, {4, 0x01, 1}, {4, 0x08, 4}, {8, 0x02, 2}, {0, 0x21, 0}, {4, 0x00, 4}};
    for (const Case& c : cases) {
        Manager_Optionen[0][0] = c.selected;
        Manager_Daten[0][MD::Vorlagen] = c.mask;
        Vorlage_Waehlen(0);
        EXPECT_EQ(Manager_Optionen[0][0], c.expected) << int(c.selected) << " " << int(c.mask);
    }
}

}  // namespace
