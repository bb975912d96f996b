// Off-ball movement: stunned players, offside runners, pressing, the offside trap, keepers of
// the attacking side and man-marking by instruction.
#include <gtest/gtest.h>

#include <cstdlib>

#include "match/mannschaftswerte.h"
#include "szene_fixture.h"

namespace {

using matchtest::SceneTest;

// The larger of the two coordinate distances, so a diagonal step counts as one cell: from (20,12)
// to (18,11) is 2.
int gap(int slot, int x, int y) { return std::max(std::abs(Szenen_Slot[slot].x - x), std::abs(Szenen_Slot[slot].y - y)); }

// The caller clears a mover's cell first, as a step does.
void lift(int slot) { Feldbelegung[slot >= 11][Szenen_Slot[slot].x][Szenen_Slot[slot].y] = 0; }

TEST_F(SceneTest, AStunnedPlayerKeepsHisCell) {
    // Side 0 attacks, so slot 4 goes through the attackers' movement and slot 15 through the
    // defenders'.
    for (int slot : {4, 15}) {
        emptyScene(0);
        put(4, 20, 10);
        put(15, 24, 14);
        ball(22, 12);
        Benommen[slot] = 2;
        lift(slot);
        if (slot < 11) Angreifer_Bewegen(slot, 0);
        else Verteidiger_Bewegen(slot, 1);
        EXPECT_EQ(Szenen_Slot[slot].x, slot == 4 ? 20 : 24);
        // lift() has emptied the cell, so even a player who does not move must enter himself
        // again. A cell holds the slot number plus one, because 0 means free.
        EXPECT_EQ(Feldbelegung[slot >= 11][Szenen_Slot[slot].x][Szenen_Slot[slot].y], slot + 1);
    }
}

TEST_F(SceneTest, AnOffsideAttackerRunsBackToColumnTwenty) {
    for (uint32_t s = 1; s <= 10; ++s) {
        emptyScene(0);
        put(9, 34, 7);
        put(11, 41, 12);
        ball(24, 12);
        // Makes sure the position really is offside; otherwise the run back would prove nothing.
        ASSERT_EQ(Abseits_Pruefen(34, 7), 1);
        seed(s);
        lift(9);
        Angreifer_Bewegen(9, 0);
        EXPECT_EQ(Ziel_X[9], 20);
        EXPECT_EQ(Ziel_Y[9], 7);
        // The step from column 34 is one or two cells depending on the seed, so both columns are
        // accepted while the destination stays the same.
        EXPECT_TRUE(Szenen_Slot[9].x == 33 || Szenen_Slot[9].x == 32) << int(Szenen_Slot[9].x);
    }
}

TEST_F(SceneTest, APressingDefenderFarFromHisGoalMovesTwoCells) {
    for (uint32_t s = 1; s <= 20; ++s) {
        emptyScene(0);
        Taktik_Werte[1][6] = 1;
        put(5, 16, 12);
        put(14, 20, 12);
        ball(16, 12);
        seed(s);
        lift(14);
        Verteidiger_Bewegen(14, 1);
        // He starts four columns from the ball, so a move of two cells cannot overshoot it.
        EXPECT_EQ(gap(14, 20, 12), 2) << "seed " << s;
        EXPECT_EQ(Ziel_X[14], 16);
    }
}

TEST_F(SceneTest, TheOffsideTrapPullsDestinationsUpToTheBall) {
    int behind = 0;
    // The same scene with the trap off and on. With it, none of the 20 seeds may give a
    // destination beyond the ball's column 28; without it, at least one must, or the first check
    // would hold for no reason.
    for (int trap : {0, 10}) {
        for (uint32_t s = 1; s <= 20; ++s) {
            emptyScene(0);
            put(6, 28, 8);
            put(7, 30, 16);
            put(16, 34, 12);
            ball(28, 8);
            Umfeld.D3 = 1;
            Szene.Abseitsfalle = uint8_t(trap);
            seed(s);
            lift(16);
            Verteidiger_Bewegen(16, 1);
            if (trap) EXPECT_LE(Ziel_X[16], 28) << "seed " << s;
            else behind += Ziel_X[16] > 28;
        }
    }
    EXPECT_GT(behind, 0) << "without the trap some destinations lie behind the ball";
}

TEST_F(SceneTest, TheAttackingKeeperHoldsHisPostUntilTheBallComesNear) {
    struct Case {
        int side, kx, ky, bx, by, zx, zy;
    } cases[] = {{0, 1, 12, 20, 12, 1, 12}, {1, 41, 12, 20, 12, 41, 12}, {0, 3, 10, 20, 3, 1, 12},
                 {0, 1, 12, 4, 14, 4, 14},  {1, 41, 12, 38, 9, 38, 9},  {1, 41, 12, 37, 12, 41, 12}};
    // The posts are (1,12) for side 0 and (41,12) for side 1. A ball three columns away, at 4 or
    // 38, draws the keeper to it; at 37, four columns away, he keeps his post. A keeper standing
    // at (3,10) is sent back.
    for (const Case& c : cases) {
        emptyScene(c.side);
        const int keeper = 11 * c.side;
        put(keeper, c.kx, c.ky);
        ball(c.bx, c.by);
        lift(keeper);
        Angreifer_Bewegen(keeper, c.side);
        EXPECT_EQ(Ziel_X[keeper], c.zx) << c.side << " ball " << c.bx << "," << c.by;
        EXPECT_EQ(Ziel_Y[keeper], c.zy);
    }
}

TEST_F(SceneTest, MarkingFollowsTheHumansInstruction) {
    uint8_t manager;
    // The index is filled only if the club has a manager, so the test stops here before using it.
    ASSERT_TRUE(Ist_Manager_Verein(m_clubs[0], &manager));
    // 0x0FFF, low byte first, stands for no man to mark. Each entry is reset so that only the
    // instructions given below count.
    for (auto& e : Aufstellung[manager]) e[AM::Deckung] = 0xFF, e[AM::Deckung + 1] = 0x0F;
    emptyScene(1);
    put(3, 12, 5);
    put(4, 14, 18);
    put(19, 11, 6);
    put(20, 16, 17);
    int x = -1, y = -1;
    EXPECT_EQ(Manndeckung_Ziel(3, &x, &y), 0) << "no instruction, no target";
    EXPECT_EQ(Manndeckung_Ziel(19, &x, &y), 0);
    // Player 9 of side 1 stands in slot 20, which is 11 + 9, so the target must be that slot's
    // cell (16,17).
    const uint16_t marked = player(1, 9);
    Aufstellung[manager][3][AM::Deckung] = uint8_t(marked);
    Aufstellung[manager][3][AM::Deckung + 1] = uint8_t(marked >> 8);
    ASSERT_EQ(Manndeckung_Ziel(3, &x, &y), 1) << "the human's defender follows his man";
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 17);
    const uint16_t follower = player(0, 4);
    // The man marked here stands in slot 19. Asked for slot 19, the function looks the instruction
    // up from the other end and gives the cell of his marker in slot 4.
    Aufstellung[manager][4][AM::Deckung] = uint8_t(player(1, 8));
    Aufstellung[manager][4][AM::Deckung + 1] = uint8_t(player(1, 8) >> 8);
    ASSERT_EQ(Manndeckung_Ziel(19, &x, &y), 1) << "the computer's player follows the human who marks him";
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 18);
    (void)follower;
}

}  // namespace
