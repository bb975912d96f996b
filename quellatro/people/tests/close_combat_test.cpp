// Close combat: a duel from a fixed seed runs through its exchanges to a knock-down or to
// exhaustion; an attacker whose row has no hit row never lands a blow; the stamina a blow
// costs; the attacker's side-step.
#include <gtest/gtest.h>

#include "city/cart_table.h"
#include "map/people.h"
#include "person_fixture.h"

namespace {

class CloseCombatTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        // Every move: one variant a list, a little length, a loss of up to 3; a blow that lands
    // pushes (the attacker goes on while it has stamina).
        CCartTable& t = m_City->m_CartTable;
        t.m_nCount = 16;
        t.m_Moves.assign(16, CCartMove{});
        for (int m = 0; m < 16; ++m)
            for (int l = 0; l < 4; ++l) {
                t.m_Moves[m].m_abCounts[l] = 1;
                t.m_Moves[m].m_Lists[l] = {CCartVariant{static_cast<uint8_t>(l >= 2 ? 3 : 0), 6, static_cast<uint8_t>(l >= 2), 3}};
            }
        // Every hit row: a sure blow close by.
        m_City->m_Combat.m_HitRows.assign(7, std::vector<int32_t>{100, 100, 50});
    }
    CCloseCombatGoal& Combat(CPerson* p) { return p->FrontStep()->m_Data.m_Combat; }
};

TEST_F(CloseCombatTest, AFixedSeedDuelEndsInAKnockDownOrExhaustion) {
    const CMapPos at = StreetOfPiece(0);
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        GameRandomSeed(seed);
        auto* a = Make<CGangster>(at);
        auto* b = Make<CGangster>(At(at.m_X, at.m_Y, at.m_SubX, at.m_SubY > 47 ? at.m_SubY - 30 : at.m_SubY + 30));
        a->m_Skills[kFists] = a->m_Skills[kKnives] = 200;
        b->m_Skills[kStealth] = 10;
        a->m_Anim = 1;
        a->MeetRival(b);
        b->MeetRival(a);
        std::vector<int> phases;
        int ticks = 0;
        while (ticks < 5000 && (a->IsInCloseCombat() || b->IsInCloseCombat())) {
            // The city's lists tick the fighters in either order, as they come.
            CPerson* first = ticks % 3 ? a : b;
            first->Tick();
            (first == a ? static_cast<CPerson*>(b) : a)->Tick();
            ++ticks;
            if (a->IsInCloseCombat()) phases.push_back(Combat(a).m_Phase);
            if (b->IsInCloseCombat()) phases.push_back(Combat(b).m_Phase);
        }
        EXPECT_LT(ticks, 5000) << "the fight ends";
        EXPECT_NE(std::find(phases.begin(), phases.end(), 2), phases.end()) << "a blow was struck";
        EXPECT_TRUE(a->m_dwPersonFlags.m_nKnockDown || b->m_dwPersonFlags.m_nKnockDown ||
                    a->FrontStep() || b->FrontStep())
            << "someone went down or the loser walks off";
        // A gangster whose fight is over may have dropped his empty task.
        for (CPerson* p : {static_cast<CPerson*>(a), static_cast<CPerson*>(b)})
            if (p->m_pTask) p->m_pTask->m_Steps.Clear();
    }
}

TEST_F(CloseCombatTest, AnAttackerWithoutAHitRowNeverLandsAndStillTakesTwoDraws) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* a = Make(at);
    CPerson* d = Make(at);
    a->m_AnimRow = 6;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        GameRandomSeed(seed);
        GameRandom();  // the defender's factor: anyone else draws 1..4
        GameRandom();
        GameRandom();
        const int32_t after = GameRandomPeek();
        GameRandomSeed(seed);
        EXPECT_EQ(m_City->m_CartTable.HitTest(a, d), 0);
        EXPECT_EQ(GameRandomPeek(), after);
    }
}

TEST_F(CloseCombatTest, AHitForTheWholeStaminaLeavesNone) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* a = Make(at);
    CPerson* b = Make(at);
    a->MeetRival(b);
    b->MeetRival(a);
    CCloseCombatGoal& sb = Combat(b);
    sb.m_Bits = (sb.m_Bits & ~(15u << 10)) | (3u << 10) | (1u << 9);  // stamina 3, the blow lands
    sb.m_Count = 1;
    // Losses of 3: one variant with the maximum 3 drawn as random % 3 + 1; try seeds for 3.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        GameRandomSeed(seed);
        sb.m_Bits = (sb.m_Bits & ~(15u << 10)) | (3u << 10);
        m_City->m_CartTable.ChooseReaction(b, b->FrontStep());
        const uint32_t stamina = (sb.m_Bits >> 10) & 15;
        EXPECT_LE(stamina, 2u);
        if (stamina == 0) return;
    }
    ADD_FAILURE() << "no seed drew a loss of 3";
}

TEST_F(CloseCombatTest, AnAttackerFacingZeroSteppingLeftTurnsToSevenAndStepsSouth) {
    const CMapPos at = StreetOfPiece(0, 40);
    CPerson* a = Make(at);
    // The partner lies at (-1, +1) from the attacker: facing 0.
    CPerson* p = Make(at);
    p->RemoveFromTile();
    p->m_Pos = At(at.m_X - 1, at.m_Y + 1, at.m_SubX, at.m_SubY);
    a->MeetRival(p);
    p->MeetRival(a);
    a->m_Anim = 0;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        GameRandomSeed(seed);
        if (GameRandom() % 2 != 0) continue;  // the left turn: an even draw
        GameRandomSeed(seed);
        m_City->m_CartTable.ChooseAttack(a, a->FrontStep());
        ASSERT_NE(a->FrontStep(), nullptr);
        ASSERT_EQ(a->FrontStep()->m_Kind, GOAL_WALK);
        EXPECT_EQ(a->FrontStep()->m_Data.m_Walk.m_dy, 1);
        EXPECT_EQ(a->FrontStep()->m_Data.m_Walk.m_dx, 0);
        EXPECT_EQ(a->m_Anim, 7);
        return;
    }
    ADD_FAILURE() << "no even draw";
}

}  // namespace
