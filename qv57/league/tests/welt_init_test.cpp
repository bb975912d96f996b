// A new world: the skills drawn for one player, the teams' random values, and the new game's
// draws over the loaded base data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "league/basisdaten.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/game_calls.h"
#include "world_fixture.h"

namespace {

// Checks the random draws of a new world by their ranges and by the bits they must leave alone.
// Each test starts from freshly loaded base data. The first two fill packed words with known
// patterns and call one draw directly, so a bit wrongly changed shows up; the last runs the whole
// initialisation and looks at the markets, players, title holders and stadiums it leaves behind.
class NewWorld : public leaguetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load();
    }
};

TEST_F(NewWorld, APlayerGetsSkillsAroundHisTarget) {
    struct Case {
        int32_t position, target;
        bool keep_age;
    };
    const Case cases[] = {{0, 50, false}, {1, 50, false}, {3, 95, false}, {2, 5, false}, {2, 60, true}};
    for (const auto& c : cases) {
        const int p = 1000;
        // Bits 21 to 25 hold the age, here 9, and 0x8000 is a bit that must survive. Data and
        // skills start with all bits set, so bits that were cleared or kept can be told apart.
        Spieler_Status[p] = uint32_t(c.position) | 9u << 21 | 0x8000u;
        Spieler_Daten[p] = 0xFFFFFFFFu;
        Spieler_Skills[p] = 0xFFFFFFFFu;
        // The flag 0x1000 in the target asks for the age to be kept.
        Spieler_Zufallswerte(p, c.target | (c.keep_age ? 0x1000 : 0));
        const uint32_t s = Spieler_Skills[p];
        // Ten percent either way, held within 10 to 99. A target of 95 gives 86 to 99; a target of
        // 5 gives exactly 10.
        const int32_t lo = std::clamp(c.target - c.target / 10, 10, 99);
        const int32_t hi = std::clamp(c.target + c.target / 10, 10, 99);
        for (int shift : {14, 7}) {
            EXPECT_GE(int32_t(s >> shift & 0x7F), lo) << c.target;
            EXPECT_LE(int32_t(s >> shift & 0x7F), hi) << c.target;
        }
        // The third skill ignores the target and always lies between 35 and 65.
        EXPECT_GE(s & 0x7F, 35u);
        EXPECT_LE(s & 0x7F, 65u);
        EXPECT_EQ(s >> 27, 0u);
        if (c.position == 0) {
            EXPECT_EQ(s >> 21 & 0x3F, 0x18u) << "a keeper's place: depth 0, lateral 3";
        }
        // Data: the nation, the cautions and the second counter stay; the rest is drawn.
        EXPECT_EQ(Spieler_Daten[p] & 0xFF03C000u, 0xFF03C000u);
        EXPECT_LE(Spieler_Vertrag[p], 31u);
        const uint32_t age = Spieler_Status[p] >> 21 & 0x1F;
        if (c.keep_age) {
            EXPECT_EQ(age, 9u);
        } else {
            EXPECT_GE(age, 2u);
            EXPECT_LE(age, 5u);
        }
        // Apart from the age the status word must be as it was.
        EXPECT_EQ(Spieler_Status[p] & ~(0x1Fu << 21), uint32_t(c.position) | 0x8000u);
    }
}

TEST_F(NewWorld, TeamValuesAtANewGameAndAtASeasonStart) {
    // Neither start value, 63 or 0, lies in the range of 20 to 30, so a team left out of the draw
    // is noticed. The top two bits are kept, set for odd teams and clear for even ones.
    for (int t = 0; t < Anzahl_Teams; ++t) Team_Bonus[t] = t % 2 ? 0xC0 : 0x3F;
    Team_Zufallswerte(1);
    for (int t = 0; t < Anzahl_Teams; ++t) {
        EXPECT_EQ(Team_Bonus[t] & 0xC0, t % 2 ? 0xC0 : 0) << t;
        EXPECT_GE(Team_Bonus[t] & 0x3F, 20);
        EXPECT_LE(Team_Bonus[t] & 0x3F, 30);
        // The top four bits are two values of two bits; 0x5 is 01 01.
        EXPECT_EQ(Team_Taktik[t] >> 12, 0x5) << "both values 1 at a new game";
        // Bits 8-11 hold the club's two profile values.
        EXPECT_EQ(Team_Taktik[t] & 0x00F9, 0);
    }
    // At a season start the winner of a competition gets 3 and 0.
    Wettbewerb_U16_Setzen(15, 34, 44);
    Team_Zufallswerte(0);
    // Team 44 was entered as the winner of competition 15 just above; 3 and 0 pack to 12.
    EXPECT_EQ(Team_Taktik[44] >> 12, 3 << 2 | 0);
}

TEST_F(NewWorld, ANewGameDrawsMarketsAgesContractsAndStadiums) {
    Spieljahre = 3;
    EXPECT_FALSE(Welt_Initialisieren());
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 10; ++j) {
            // The base value 100000 doubles with each row and varies by five percent in steps of
            // 1000: row 0 gives 95000 to 105000, row 5 gives 3040000 to 3360000.
            EXPECT_GE(Banden_Wert[i][j], 95000 << i);
            EXPECT_LE(Banden_Wert[i][j], 105000 << i);
            EXPECT_EQ((Banden_Wert[i][j] >> i) % 1000, 0);
            // The price follows the value drawn for the same entry: a value of 100000 allows 95238
            // to 105263.
            EXPECT_GE(Banden_Preis[i][j], Banden_Wert[i][j] * 100 / 105);
            EXPECT_LE(Banden_Preis[i][j], Banden_Wert[i][j] * 100 / 95);
        }
    // 44 trading days from their first prices fill every share's quote history.
    for (const auto& share : Aktien) {
        uint32_t price;
        // The records are plain bytes, so the price is copied out instead of being read through a
        // cast pointer.
        std::memcpy(&price, share, 4);
        EXPECT_GE(price, 3000u);
        EXPECT_LE(price, 300000u);
        for (int q = 0; q < 44; ++q) EXPECT_NE(share[20 + 2 * q] | share[21 + 2 * q] << 8, 0) << q;
    }
    for (int m = 0; m < 4; ++m) {
        EXPECT_STREQ(Manager_Name(m), Text(830 + m));
        EXPECT_EQ(Manager_Bit[m], 1 << m);
        // A ticket takes 20 bytes with its ticks from byte 8 on; a new game ticks the home win in
        // all eleven matches.
        for (int k = 0; k < 11; ++k) EXPECT_EQ(Toto_Scheine[8 + 20 * m + k], 1);
    }
    for (const auto& row : Liga_Sieger)
        for (int16_t w : row) EXPECT_EQ(w, -1);
    for (const auto& entry : Spielerpool) EXPECT_EQ(entry[8] | entry[9] << 8, 0x0FFF);
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t p = Kader_Slots[slot] & 0x0FFF;
        if (p == Kein_Spieler) continue;
        // The stored age is the years less 16, so 4 to 21 means 20 to 37 years.
        const uint32_t age = Spieler_Status[p] >> 21 & 0x1F;
        EXPECT_GE(age, 4u) << p;
        EXPECT_LE(age, 21u) << "at most 37 years";
        // The managers' own players get their contracts from the manager's set-up.
        if (Ist_Manager_Verein(uint16_t(Get_Verein_Von_Slot(int16_t(slot))))) continue;
        // The six bits from bit 9 hold the months left on the contract.
        const uint32_t months = Spieler_Vertrag[p] >> 9 & 0x3F;
        EXPECT_GE(months, 10u);
        EXPECT_LE(months, 48u);
    }
    EXPECT_EQ(Wettbewerb_U16(19, 34), 116);
    EXPECT_EQ(Wettbewerb_U16(15, 34), 102);
    EXPECT_EQ(Wettbewerb_U16(13, 34), 357);
    EXPECT_EQ(Wettbewerb_U16(13, 36), 358);
    EXPECT_EQ(Wettbewerb_U16(21, 34), 97);
    EXPECT_EQ(Wettbewerb_U16(0, 34), 7);
    // The title holder must be the same club as the winner entered for competition 0.
    EXPECT_EQ(Titeltraeger[1], 7);
    for (uint8_t v : Personen_Ansehen) EXPECT_EQ(v, 100);
    for (int c = 0; c < Anzahl_Vereine; ++c) {
        // The clubs from 90 to 137 are expected without a stadium, the others with one.
        const bool built = c < 90 || c >= 138;
        EXPECT_EQ(Verein_Stadion[c][106] != 0, built) << "club " << c;
    }
    int marked = 0;
    // The entry for Kein_Verein carries the same mark but is no club, so the count stops before it
    // and it is checked separately.
    for (int t = 0; t < Kein_Verein; ++t) marked += (Team_Bonus[t] & 0x80) != 0;
    EXPECT_LE(marked, 4);
    EXPECT_NE(Team_Bonus[Kein_Verein] & 0x80, 0);
}

}  // namespace
