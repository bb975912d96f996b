// The automatic line-up on a computer club's squad built for each case, the foreigner limit,
// shirt numbers, team strength and the table place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "game_fixture.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"

namespace {

constexpr uint16_t kClub = 10;  // a computer club of league 0 with 24 slots from 240
constexpr int kFirst = 240;

class LineUp : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        std::memcpy(m_formation, Aufstellung_Vorlage[0][0][0], sizeof m_formation);
        // Formation 0 of the computer clubs: keeper, four defenders, four midfielders, two forwards.
        const int32_t xs[11] = {0, 50, 50, 50, 50, 180, 180, 180, 180, 300, 300};
        const int32_t ys[11] = {88, 20, 60, 110, 150, 20, 60, 110, 150, 60, 110};
        for (int p = 0; p < 11; ++p) {
            Aufstellung_Vorlage[0][0][0][p] = xs[p];
            Aufstellung_Vorlage[0][0][0][11 + p] = ys[p];
        }
        Team_Taktik[kClub] = 0;
        for (int i = 0; i < 24; ++i) Kader_Slots[kFirst + i] = Kein_Spieler;
    }
    void TearDown() override {
        std::memcpy(Aufstellung_Vorlage[0][0][0], m_formation, sizeof m_formation);
        GameTest::TearDown();
    }
    int32_t m_formation[22];
    /// Puts player 1000 + i into squad slot i with a position, a score (skill A; B and C 0) and a
    /// nation.
    static uint16_t put(int i, int position, int score, int nation = 0, bool injured = false) {
        const uint16_t pl = uint16_t(1000 + i);
        Kader_Slots[kFirst + i] = pl;
        Spieler_Skills[pl] = uint32_t(score) << 14;
        Spieler_Status[pl] = uint32_t(position) | (injured ? 1u << 16 : 0u);
        Spieler_Flags[pl] = uint8_t((Spieler_Flags[pl] & 0x7F) | (nation >= 32 ? 0x80 : 0));
        Spieler_Daten[pl] = (Spieler_Daten[pl] & 0x07FFFFFFu) | uint32_t(nation & 31) << 27;
        return pl;
    }
    static uint16_t at(int i) { return Kader_Slots[kFirst + i] & 0x0FFF; }
    static int marked_eleven() {
        int n = 0;
        for (int i = 0; i < 24; ++i) n += (Kader_Slots[kFirst + i] & 0x8000) != 0;
        return n;
    }
    static int foreigners_playing() {
        int n = 0;
        for (int i = 0; i < 11; ++i)
            if ((Kader_Slots[kFirst + i] & 0x8000) && Get_Spieler_Nation(at(i)) >= 31) ++n;
        return n;
    }
};

TEST_F(LineUp, TheFullSelectionFillsElevenBenchAndReserves) {
    // Slot order is not score order: keepers 10 and 60, defenders, midfielders, forwards.
    const int pos[20] = {3, 1, 0, 2, 1, 3, 2, 1, 2, 0, 1, 2, 3, 1, 2, 3, 1, 2, 2, 1};
    for (int i = 0; i < 20; ++i) put(i, pos[i], 40 + 3 * i);
    Auto_Aufstellung(kClub, 100);
    EXPECT_EQ(at(0), 1009) << "the better keeper";
    // The eleven in formation order, each the best remaining of its kind.
    const uint16_t eleven[11] = {1009, 1019, 1016, 1013, 1010, 1018, 1017, 1014, 1011, 1015, 1012};
    for (int p = 0; p < 11; ++p) EXPECT_EQ(at(p), eleven[p]) << "position " << p;
    // Bench kinds 0, 1, 2, 2, 3, 3.
    const uint16_t bench[6] = {1002, 1007, 1008, 1006, 1005, 1000};
    for (int b = 0; b < 6; ++b) EXPECT_EQ(at(11 + b), bench[b]) << "bench " << b;
    EXPECT_EQ(at(17), 1004) << "the reserves in score order";
    EXPECT_EQ(at(18), 1003);
    EXPECT_EQ(at(19), 1001);
    for (int i = 0; i < 20; ++i) {
        const uint16_t marks = Kader_Slots[kFirst + i] & 0xC000;
        EXPECT_EQ(marks, i < 11 ? 0x8000 : i < 17 ? 0x4000 : 0) << "slot " << i;
    }
    EXPECT_EQ(Team_Taktik[kClub] & 1, 0);
}

TEST_F(LineUp, TiesGoToTheEarlierSlotAndAKeeperPlaysOutfieldOnlyWhenNobodyIsLeft) {
    put(0, 0, 50);
    put(1, 1, 70);
    put(2, 1, 70);  // the same value as slot 1
    put(3, 0, 99);  // a second keeper, far better than anyone
    put(4, 2, 60);
    for (int i = 5; i < 12; ++i) put(i, 2, 30);
    Auto_Aufstellung(kClub, 100);
    EXPECT_EQ(at(0), 1003);
    EXPECT_EQ(at(1), 1001) << "equal values: the earlier slot";
    EXPECT_EQ(at(2), 1002);
    // Defender places 3 and 4: a midfielder costs 64, the keeper 1,600 (99 - 1600 < 30 - 64).
    EXPECT_EQ(Spieler_Status[at(3)] & 3, 2u);
    EXPECT_EQ(Spieler_Status[at(4)] & 3, 2u);
    EXPECT_EQ(at(11), 1000) << "the other keeper sits on the bench";
    // With nobody else left keepers fill the outfield places.
    for (int i = 0; i < 24; ++i) Kader_Slots[kFirst + i] = Kein_Spieler;
    put(0, 0, 99);
    put(1, 1, 70);
    put(2, 0, 50);
    put(3, 0, 40);
    Auto_Aufstellung(kClub, 100);
    EXPECT_EQ(marked_eleven(), 4);
    int keepers = 0;
    for (int i = 0; i < 11; ++i) keepers += (Kader_Slots[kFirst + i] & 0x8000) && (Spieler_Status[at(i)] & 3) == 0;
    EXPECT_EQ(keepers, 3);
}

TEST_F(LineUp, TheImprovementPassBringsInABenchPlayerThatZonesKeptOut) {
    // A human manager's club on a high difficulty: the zone weight lowers the values of players
    // whose preferred zones are far from their point, which the improvement pass does not.
    Manager_U16_Setzen(0, MD::Verein, kClub);
    Manager_Optionen[0][0] = 1;
    Manager_Daten[0][563] = 48;  // position factor 64
    Manager_Daten[0][564] = 50;  // zone weight
    Manager_Daten[0][565] = 0;
    Schwierigkeit = 9;
    auto prefer = [](uint16_t pl, int depth, int side) { Spieler_Skills[pl] |= uint32_t(depth) << 21 | uint32_t(side) << 24; };
    put(0, 0, 80);
    const int defence_y[4] = {0, 1, 3, 4}, midfield_y[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) prefer(put(1 + i, 1, 80), 0, defence_y[i]);
    for (int i = 0; i < 4; ++i) prefer(put(5 + i, 2, 80), 0, midfield_y[i]);
    prefer(put(9, 3, 100), 7, 7);  // strong, but far from both forward points
    prefer(put(10, 3, 60), 0, 2);
    prefer(put(11, 3, 60), 0, 4);
    auto run = [&](int mode) {
        for (int i = 0; i < 12; ++i) Kader_Slots[kFirst + i] = uint16_t(1000 + i);
        Auto_Aufstellung(kClub, mode);
        for (int i = 0; i < 24; ++i)
            if (at(i) == 1009) return i;
        return -1;
    };
    EXPECT_GE(run(100), 11) << "without the pass the strong forward sits on the bench";
    const int slot = run(0x80 | 100);
    EXPECT_LT(slot, 11) << "the pass brings him in";
    EXPECT_TRUE(Kader_Slots[kFirst + slot] & 0x8000);
    EXPECT_EQ(marked_eleven(), 11);
    int bench = 0;
    for (int i = 11; i < 17; ++i) bench += (Kader_Slots[kFirst + i] & 0x4000) != 0;
    EXPECT_EQ(bench, 1) << "the player he replaced keeps a bench mark";
    Schwierigkeit = 4;
}

TEST_F(LineUp, ElevenOnlyLeavesAnInjuredPlayersPlaceEmpty) {
    const int pos[16] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2, 2, 3};
    for (int i = 0; i < 16; ++i) put(i, pos[i], 90 - i);
    Auto_Aufstellung(kClub, 100);
    ASSERT_EQ(marked_eleven(), 11);
    Spieler_Status[at(3)] |= 2u << 16;
    Auto_Aufstellung(kClub, 3);
    EXPECT_EQ(marked_eleven(), 10) << "bench players are not considered";
    for (int i = 11; i < 16; ++i) EXPECT_FALSE(Kader_Slots[kFirst + i] & 0x8000);
    int points = 0;
    for (auto& point : Aufstellung_Punkte[3]) points += point[0] != 0 || point[1] != 0;
    EXPECT_EQ(points, 10) << "the filled places close up";
    EXPECT_EQ(Aufstellung_Punkte[3][0][1], 88);
    // Without an output record nothing is written there.
    std::memset(Aufstellung_Punkte, 0, sizeof Aufstellung_Punkte);
    Auto_Aufstellung(kClub, 101);
    EXPECT_EQ(Aufstellung_Punkte[3][0][1], 0);
}

TEST_F(LineUp, TheForeignerLimit) {
    struct Case {
        const char* what;
        int foreign_mid;       // foreigners among the four best midfielders (nation 40)
        int equal_mid;         // of those, how many are of an equal nation (5) instead
        int bench_nation;      // nation of the bench midfielder, -1 none on the bench at all
        int foreigners_after;  // playing foreigners afterwards
        int eleven_after;
    } cases[] = {
        {"three are allowed", 3, 0, 0, 3, 11},
        {"the fourth goes to the bench", 4, 0, 0, 3, 11},
        {"equal nations are no foreigners", 4, 1, 0, 3, 11},
        {"only the club's own nation replaces", 4, 0, 5, 3, 10},
        {"nobody on the bench: the place is lost", 4, 0, -1, 3, 10},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 24; ++i) Kader_Slots[kFirst + i] = Kein_Spieler;
        put(0, 0, 80);
        for (int i = 1; i <= 4; ++i) put(i, 1, 80);
        for (int i = 5; i <= 8; ++i) {
            const int k = i - 5;
            const int nation = k < c.foreign_mid ? (k < c.equal_mid ? 5 : 40) : 0;
            put(i, 2, 90, nation);
        }
        put(9, 3, 80);
        put(10, 3, 80);
        if (c.bench_nation >= 0) put(11, 2, 20, c.bench_nation);
        Auto_Aufstellung(kClub, 100);
        EXPECT_EQ(foreigners_playing(), c.foreigners_after) << c.what;
        EXPECT_EQ(marked_eleven(), c.eleven_after) << c.what;
    }
}

TEST_F(LineUp, TheExchangedForeignerKeepsTheBenchMark) {
    put(0, 0, 80);
    for (int i = 1; i <= 4; ++i) put(i, 1, 80);
    for (int i = 5; i <= 8; ++i) put(i, 2, 90, 40);
    put(9, 3, 80);
    put(10, 3, 80);
    put(11, 0, 10);
    put(12, 1, 10);
    put(13, 2, 20);  // the club's own midfielder on the bench
    Auto_Aufstellung(kClub, 100);
    EXPECT_EQ(at(8), 1013) << "the foreigner in the highest slot makes way";
    EXPECT_TRUE(Kader_Slots[kFirst + 8] & 0x8000);
    const auto* where = std::find_if(Kader_Slots + kFirst + 11, Kader_Slots + kFirst + 17,
                                     [](uint16_t w) { return (w & 0x0FFF) == 1008; });
    ASSERT_NE(where, Kader_Slots + kFirst + 17);
    EXPECT_EQ(*where & 0xC000, 0x4000);
}

TEST_F(LineUp, ShirtNumbersAreUniqueAndFollowThePosition) {
    const int pos[24] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2, 2, 3, 1, 2, 3, 0, 1, 2, 3, 3};
    for (int i = 0; i < 24; ++i) {
        put(i, pos[i], 50);
        Spieler_Nummer[1000 + i] = uint16_t(0xABC0 | 31);  // other bits kept; 31 is no number
    }
    std::set<int> seen;
    for (int i = 0; i < 24; ++i) {
        Rueckennummer_Vergeben(uint16_t(1000 + i), kFirst);
        const int n = Spieler_Nummer[1000 + i] & 31;
        EXPECT_LE(n, 30);
        EXPECT_TRUE(seen.insert(n).second) << "number " << n << " twice";
        EXPECT_EQ(Spieler_Nummer[1000 + i] & 0xFFE0, 0xABC0);
    }
    EXPECT_GE(Spieler_Nummer[1009] & 31, 6) << "a forward starts at 6";
    // Equal numbers in the first two slots: the full selection numbers the squad by slot.
    Spieler_Nummer[at(0)] = Spieler_Nummer[at(1)] = 0x40;
    Auto_Aufstellung(kClub, 100);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(Spieler_Nummer[at(i)] & 31, i);
}

TEST_F(LineUp, TeamStrength) {
    for (int i = 0; i < 5; ++i) {
        put(i, 1, 50);
        Spieler_Skills[1000 + i] = 50u << 14 | 50u << 7 | 50u;
        Kader_Slots[kFirst + i] |= 0x8000;
    }
    put(5, 2, 99);  // not marked
    Team_Bonus[kClub] = 0;
    uint16_t s = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(kClub, 0x1FF, &s, &n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(s, 250 * (100 + (250 / 11 - 50) / 8) / 100 / 11) << "five marked players, divided by 11";
    Mannschaftsstaerke(kClub, 0x83, &s, &n);
    EXPECT_EQ(s, 1) << "no forward counted: 1, never 0";
    EXPECT_EQ(n, 1);
    Mannschaftsstaerke(kClub, 0x2F1, &s, &n);
    EXPECT_EQ(s, 5 * 50 + 99) << "the sum of skill A";
    EXPECT_EQ(Staerke_Maximum, 49);
    Mannschaftsstaerke(400, 0x1FF, &s, &n);
    EXPECT_GT(s, 0);
    EXPECT_EQ(n, 0) << "a team without squad data";
}

TEST_F(LineUp, TheTablePlaceComesFromThePlaceHistory) {
    std::memset(Liga_Spieltag, 0, sizeof Liga_Spieltag);
    EXPECT_EQ(Get_Tabellenplatz(3), -1);
    EXPECT_EQ(Get_Tabellenplatz(138), 2);
    EXPECT_EQ(Get_Tabellenplatz(357), 2);
    uint8_t* w = Tabellenverlauf + Tabellenverlauf_Groesse * 3;
    const uint16_t word1 = uint16_t(4 | 9 << 5 | 17 << 10);
    w[2] = uint8_t(word1), w[3] = uint8_t(word1 >> 8);
    struct Case {
        int played, place;
    } cases[] = {{4, 4}, {5, 9}, {6, 17}};
    for (const Case& c : cases) {
        Liga_Spieltag[0] = uint8_t(c.played);
        EXPECT_EQ(Get_Tabellenplatz(3), c.place) << c.played;
    }
}

}  // namespace
