// Fire bombs, thrown objects, bombs and fires: flight, lifetimes and what they do on arrival.
#include "map/spreading_effect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "effects_fixture.h"
#include "known_objects.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"

namespace {

class SpreadingEffectTest : public EffectMapTest {
protected:
    CPlot* Building(int x, int y) {
        CPlot* p = Put(x, y, new CPlot);
        p->SetKind(kTilePlot);
        return p;
    }
    /// Runs an effect to its end; the ticks it lived.
    int RunOut(CSpreadingEffect& e, int limit = 2000) {
        int ticks = 1;
        while (e.Update() && ticks < limit) ++ticks;
        return ticks;
    }
};

TEST_F(SpreadingEffectTest, FireBurnsTwentyToFortyFourUnitsThenDiesDown) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        GameRandomSeed(seed);
        CSpreadingEffect fire;
        fire.Init(kEffectFire, At(80, 80), nullptr, nullptr, 0);
        EXPECT_EQ(fire.m_AnimSet, 12);
        EXPECT_GE(fire.m_Total, 20);
        EXPECT_LE(fire.m_Total, 44);
        EXPECT_LT(fire.m_Frame, 4);
        EXPECT_LE(std::abs(fire.m_Pos.m_SubX - 48), 14);
        EXPECT_LE(std::abs(fire.m_Pos.m_SubY - 48), 14);
        EXPECT_TRUE(IsOn(&fire, 80, 80));
        int firstVariantTicks = 0;
        while (fire.m_Variant == 0) {
            ASSERT_EQ(fire.Update(), 1);
            ++firstVariantTicks;
        }
        // The switch comes on the tick that finds the total reached.
        EXPECT_EQ(firstVariantTicks, fire.m_Total + 1);
        EXPECT_EQ(fire.m_Frame, 0);
        EXPECT_EQ(RunOut(fire), 4);  // the last variant's four frames
        EXPECT_FALSE(IsOn(&fire, 80, 80));
    }
}

TEST_F(SpreadingEffectTest, BombOnAStreetKillsWithinItsRadiusAndLeavesBuildings) {
    Put(90, 90, new CStreetTile);
    CPlot* east = Building(91, 90);
    CPerson* owner = Make<CPerson>();
    // The bomb lies near the north-east corner of its tile, so its reach crosses onto the
    // neighbours.
    struct Case {
        int x, y, subX, subY;
        bool dies;
    } cases[] = {
        {90, 90, 85, 8, true},   {90, 90, 46, 47, true},  // 39 sub-units off in both axes
        {90, 90, 45, 8, false},  {90, 90, 85, 48, false}, // 40 sub-units off
        {91, 90, 10, 30, true},                           // on the building next door
        {90, 89, 60, 80, true},  {91, 89, 20, 70, true},  // on the tiles to the north and north-east
        {91, 90, 29, 8, false},  {92, 90, 0, 8, false},   // beyond the reach
    };
    std::vector<CPerson*> persons;
    for (const Case& c : cases) persons.push_back(PersonAt(At(c.x, c.y, c.subX, c.subY)));
    m_City->m_TickStep = 8;
    CSpreadingEffect* bomb = m_City->AddSpreadingEffect(kEffectBomb, At(90, 90, 85, 8), nullptr, owner, 1);
    EXPECT_EQ(bomb->m_AnimSet, 11);
    EXPECT_EQ(bomb->m_Total, 166);
    int ticks = 0;
    while (m_City->m_SpreadingEffects.m_Count > 0 && ticks < 100) {
        m_City->UpdateSpreadingEffects();
        ++ticks;
    }
    EXPECT_EQ(ticks, (166 + 7) / 8);
    for (size_t i = 0; i < persons.size(); ++i)
        EXPECT_EQ(persons[i]->GetStatus() != kAlive, cases[i].dies) << i;
    EXPECT_EQ(east->GetDamageLevel(), 0);
    EXPECT_EQ(m_City->m_TileEffectSources.m_Count, 0);
}

TEST_F(SpreadingEffectTest, FireBombsBurnOnStreetsAndSetFireToBuildingsOnlyWhenTold) {
    struct Case {
        bool street;
        int damages;
        int level, burnt;
    } cases[] = {
        {false, 0, 0, 0},  // may not damage: building and persons untouched
        {false, 1, 2, -1}, // arson: the building burns (the persons are the attack's business)
        {true, 0, 0, 1},   // on the street it sets the persons around alight
    };
    int x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(x);
        CPlot* p = nullptr;
        if (c.street) Put(x, 20, new CStreetTile);
        else p = Building(x, 20);
        CPerson* near = PersonAt(At(x, 20, 60, 30));
        CSpreadingEffect bomb;
        bomb.Init(kEffectFireBomb, At(x, 20), nullptr, nullptr, c.damages);
        EXPECT_EQ(bomb.m_AnimSet, 10);
        // Not flying: it waits out its 166 units, then runs its frames once more and goes off.
        int frame = bomb.m_Frame;
        EXPECT_EQ(RunOut(bomb), 165 + 4 - frame);
        if (p) {
            EXPECT_EQ(p->GetDamageLevel(), c.level);
        }
        if (c.burnt >= 0) {
            EXPECT_EQ(near->GetStatus() == kBurning, c.burnt == 1);
        }
        EXPECT_FALSE(IsOn(&bomb, x, 20));
        x += 5;
    }
}

TEST_F(SpreadingEffectTest, ThrownObjectsFlyAlongTheirArcToTheTarget) {
    struct Case {
        int fromX, fromY, toX, toY, speed;
        bool building;
    } cases[] = {
        {40, 40, 45, 40, 1, false},  // east
        {40, 40, 40, 43, 2, false},  // south
        {40, 40, 44, 44, 4, true},   // south-east onto a building
        {50, 50, 46, 46, 10, false}, // north-west at top speed: the last move overshoots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX * 1000 + c.toY);
        CPlot* target = c.building ? Building(c.toX, c.toY) : nullptr;
        m_City->m_TickStep = static_cast<uint8_t>(c.speed);
        CMapPos to = At(c.toX, c.toY);
        CSpreadingEffect e;
        e.Init(kEffectThrown, At(c.fromX, c.fromY), &to, nullptr, 1);
        EXPECT_EQ(e.m_AnimSet, 11);
        ASSERT_GT(e.m_Total, 0);
        int dx = (c.toX > c.fromX) - (c.toX < c.fromX), dy = (c.toY > c.fromY) - (c.toY < c.fromY);
        EXPECT_EQ(e.m_Anim, m_City->m_DirByStep[3 * dx + dy + 4]);
        EXPECT_EQ(e.m_Anim2, m_City->m_BackDirByStep[3 * dx + dy + 4]);
        int result = 1, guard = 0;
        while (result && guard++ < 1000) {
            result = e.Update();
            int index = std::min(e.m_Progress * 34 / e.m_Total, 34);
            EXPECT_EQ(e.m_Height, kSpreadingArc[index]) << e.m_Progress;
            if (result) {
                EXPECT_TRUE(IsOn(&e, e.m_Pos.m_X, e.m_Pos.m_Y));
            }
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(e.m_Pos.m_X, c.toX);
        EXPECT_EQ(e.m_Pos.m_Y, c.toY);
        EXPECT_FALSE(IsOn(&e, e.m_Pos.m_X, e.m_Pos.m_Y));
        if (target) {
            EXPECT_EQ(target->GetDamageLevel(), 1);  // smashed up
        }
    }
}

TEST_F(SpreadingEffectTest, RecordsKeepTheirFieldsAndTheAttacker) {
    CPerson* attacker = Make<CPerson>();
    attacker->m_Id = 77;
    RegisterObject(*m_City, attacker);
    CMapPos to = At(30, 36);
    CSpreadingEffect e;
    e.Init(kEffectBomb, At(30, 30), &to, attacker, 1);
    e.Update();
    CBuffer s;
    ASSERT_EQ(e.Save(s), 1);
    EXPECT_EQ(s.GetSize(), 13u + 14);
    ASSERT_EQ(e.SaveRefs(s), 1);
    s.Seek(0);
    CSpreadingEffect back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.LoadRefs(s), 1);
    EXPECT_EQ(back.m_Pos, e.m_Pos);
    EXPECT_EQ(back.m_StepX, e.m_StepX);
    EXPECT_EQ(back.m_StepY, e.m_StepY);
    EXPECT_EQ(back.m_EffectType, kEffectBomb);
    EXPECT_EQ(back.m_Height, e.m_Height);
    EXPECT_EQ(back.m_Progress, e.m_Progress);
    EXPECT_EQ(back.m_Total, e.m_Total);
    EXPECT_EQ(back.m_pAttacker, attacker);
    EXPECT_TRUE(IsOn(&back, 30, back.m_Pos.m_Y));

    CSpreadingEffect lone;
    CBuffer r;
    ASSERT_EQ(lone.SaveRefs(r), 1);
    EXPECT_EQ(r.GetSize(), 4u);
    r.Seek(0);
    back.m_pAttacker = attacker;
    ASSERT_EQ(back.LoadRefs(r), 1);
    EXPECT_EQ(back.m_pAttacker, nullptr);
    std::vector<uint8_t> bytes = BytesOf(s);
    SetBytes(s, Cut(bytes));
    s.Seek(27);
    EXPECT_EQ(back.LoadRefs(s), 0);  // the id is cut off
}

TEST_F(SpreadingEffectTest, UnknownTypesEndAtOnce) {
    CSpreadingEffect e;
    e.Init(7, At(10, 10), nullptr, nullptr, 1);
    EXPECT_EQ(e.Update(), 0);
}

}  // namespace
