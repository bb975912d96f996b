// The penalty shoot-out: its stop rules, sudden death, takers and the kick's outcome.
#include <gtest/gtest.h>

#include <set>

#include "league/aufstellung.h"
#include "match/elfmeter.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Plays penalty shoot-outs from fixed random seeds between teams 6 and 7 and checks them against a
// separate statement of the stop rules. The fixture lines both teams up, play() runs
// Elfmeterschiessen on an emptied event list and turns the recorded words back into Kick values,
// and decided() replays those kicks to tell when the result stands. The goals array handed in is a
// running score to which the shoot-out adds. The last test calls the outcome and taker functions
// directly.
struct Kick {
    int side;
    bool scored;
    uint16_t taker;
};

class ShootOut : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        handState(1, KO | ENTSCHEIDUNG, {6, 7});
        for (uint16_t t : {uint16_t(6), uint16_t(7)}) Auto_Aufstellung(t, 100);
        Spieltag_Zuruecksetzen();
    }
    // One shoot-out from a seed; the kicks in order.
    std::vector<Kick> play(uint32_t seed, int* goals) {
        // assign may move the storage, so the status pointer is taken again afterwards. The used
        // count returns to 0 so that the words read below belong to this shoot-out alone.
        Spiel_Arbeit[0].Ereignisse.assign(600, 0);
        Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
        Spiel_Status_U16_Setzen(0, SS::Ereignisse_Belegt, 0);
        Runtime_Srand(seed);
        Lcg_State = seed;
        const uint16_t teams[2] = {6, 7};
        Elfmeterschiessen(0, goals, teams, 0);
        std::vector<Kick> kicks;
        const auto& e = Spiel_Arbeit[0].Ereignisse;
        const int used = Spiel_Status_U16(0, SS::Ereignisse_Belegt);
        // A kick fills four words. The first holds the taker in its low 12 bits and the outcome
        // above them, 0 for a goal; the second holds 121 in its low 7 bits and, above them, 7 for
        // side 1.
        for (int i = 0; i + 3 < used; i += 4) {
            EXPECT_EQ(e[i + 1] & 127, 121);
            EXPECT_EQ(e[i + 2] >> 12, 2) << "every kick has its companion";
            kicks.push_back({(e[i + 1] >> 7) == 7, (e[i] >> 12) == 0, uint16_t(e[i] & 0x0FFF)});
        }
        return kicks;
    }
};

// Whether the kicks so far decide the shoot-out by its rules (five pairs, then pairs).
bool decided(const std::vector<Kick>& kicks, size_t upto) {
    int g[2] = {}, n[2] = {};
    for (size_t i = 0; i < upto; ++i) {
        ++n[kicks[i].side];
        g[kicks[i].side] += kicks[i].scored;
    }
    if (n[0] < 5 || n[1] < 5 || n[0] != n[1]) {
        // Within the first five: the other side cannot catch up any more.
        const int left0 = std::max(0, 5 - n[0]), left1 = std::max(0, 5 - n[1]);
        // At 3:0 after three kicks each, side 1 has two left and 0 + 2 < 3, so it is decided. At
        // six kicks to five the answer is no until the pair is complete.
        return n[0] <= 5 && n[1] <= 5 && (g[0] + left0 < g[1] || g[1] + left1 < g[0]);
    }
    return g[0] != g[1];
}

TEST_F(ShootOut, TheStopRulesEndItExactlyWhenItIsDecided) {
    bool sudden_death = false, early = false;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        int goals[2] = {1, 1};
        const auto kicks = play(seed, goals);
        ASSERT_GE(kicks.size(), 6u);
        for (size_t i = 1; i < kicks.size(); ++i) EXPECT_FALSE(decided(kicks, i)) << "seed " << seed << " kick " << i;
        EXPECT_TRUE(decided(kicks, kicks.size())) << "seed " << seed;
        int so[2] = {};
        for (const Kick& k : kicks) so[k.side] += k.scored;
        EXPECT_EQ(goals[0], 1 + so[0]);
        EXPECT_EQ(goals[1], 1 + so[1]);
        sudden_death |= kicks.size() > 10;
        // Six kicks are three pairs with two kicks left per side, so only a lead of three can end
        // it there.
        early |= kicks.size() == 6 && std::max(so[0], so[1]) == 3;
    }
    EXPECT_TRUE(sudden_death) << "a level shoot-out after five pairs goes on";
    EXPECT_TRUE(early) << "3:0 after three pairs ends it";
}

TEST_F(ShootOut, AMarginFromTheFirstLegDoesNotCountInTheStopRules) {
    for (uint32_t seed = 1; seed < 100; ++seed) {
        int goals[2] = {3, 1};
        const auto kicks = play(seed, goals);
        EXPECT_TRUE(decided(kicks, kicks.size())) << "seed " << seed;
        EXPECT_NE(goals[0] - 3, goals[1] - 1);
    }
}

TEST_F(ShootOut, TakersOfASideDoNotRepeatWhileOthersMayShoot) {
    for (uint32_t seed = 1; seed < 600; ++seed) {
        int goals[2] = {0, 0};
        const auto kicks = play(seed, goals);
        std::vector<uint16_t> side0;
        for (const Kick& k : kicks)
            if (k.side == 0) side0.push_back(k.taker);
        // Only the first ten takers are compared; a repeat from the eleventh kick on is allowed.
        const size_t n = std::min<size_t>(side0.size(), 10);
        EXPECT_EQ(std::set<uint16_t>(side0.begin(), side0.begin() + long(n)).size(), n) << "seed " << seed;
    }
}

TEST_F(ShootOut, AKickWithoutATakerUsesDifficultyTwo) {
    int scored = 0;
    for (uint32_t seed = 1; seed < 3001; ++seed) {
        Runtime_Srand(seed);
        scored += Elfmeter_Ausgang(Kein_Spieler, 0, 0);
    }
    // The expected rate is 0.8, so between about 2310 and 2490 goals in 3000 kicks pass.
    EXPECT_NEAR(scored / 3000.0, 12.0 / 15.0, 0.03);
    EXPECT_EQ(Elfmeter_Ausgang(Kein_Spieler, 0, 0x80), 0) << "a forced miss";
    EXPECT_EQ(Elfmeter_Ausgang(Kein_Spieler, 0, 0x81), 1) << "a forced goal";
    field(6, 0);
    EXPECT_EQ(Ausfuehrenden_Waehlen(6, 2, 4094), Kein_Spieler) << "nobody in the line-up";
    EXPECT_EQ(Ausfuehrenden_Waehlen(200, 2, 4094), Kein_Spieler) << "a team without a squad";
}

}  // namespace
