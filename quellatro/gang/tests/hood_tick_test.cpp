// The hood's tick step by step kind: the gated scans and events, the wait a hood with a boss
// gets when his plan runs out, the fall across a tile border and the death with its records,
// the idle choice beside a target, throws, the hold step and a fight without an opponent.
#include <gtest/gtest.h>

#include <functional>

#include "hood_fixture.h"
#include "map/map_tile.h"
#include "movement/vehicle_kinds.h"
#include "map/spreading_effect.h"
#include "people/action.h"
#include "weekly/weekly_cycle.h"

namespace {

/// A gangster who only records what he is told.
struct TickSpyGangster : CGangster {
    void React(CEntity* source, uint8_t code) override { m_Heard.emplace_back(source, code); }
    std::vector<std::pair<CEntity*, int>> m_Heard;
};

class HoodTickTest : public HoodTest {
protected:
    /// An enemy of gang 2 in plain sight of the watcher, known to gang 1 and easy to notice.
    CHood* Enemy(int32_t id, int k) {
        CHood* e = Hood(2, id, East(k));
        e->SetKnownToGang(1);
        e->m_Skills[kStealth] = 0;
        return e;
    }
    CHood* Watcher(int32_t id) {
        CHood* w = Hood(1, id, m_Street);
        w->m_bIntelligence = 255;
        w->m_pTask->m_Steps.PushFrontWait(0, 500);
        return w;
    }
    /// A dying hood's fall eastwards, his front step.
    static CAction* Fall(CHood* h) {
        auto* fall = new CAction(GOAL_DIE);
        fall->m_Data.m_Die.m_dx = 1;
        fall->m_Data.m_Die.m_dy = 0;
        h->m_pTask->m_Steps.PushFront(fall);
        h->SetStatus(kDying);
        h->SetAction(23);
        return fall;
    }
    int OnTileLists(CMapObject* o) {
        int n = 0;
        for (int y = o->m_Pos.m_Y - 2; y <= o->m_Pos.m_Y + 2; ++y)
            for (int x = o->m_Pos.m_X - 2; x <= o->m_Pos.m_X + 2; ++x)
                if (CMapTile* t = m_City->GetTile(x, y)) {
                    CMapObject* p = nullptr;
                    for (int more = t->FirstObject(&p); more && p; more = t->NextObject(&p)) n += p == o;
                }
        return n;
    }
};

TEST_F(HoodTickTest, AWaitScansEveryThirtySecondCountAndReportsEverySixtyFourth) {
    // The report keeps a sighting without an order only for the local player's gang.
    m_City->m_pPlayerGang = Gang(1);
    CHood* enemy = Enemy(101, 3);
    CHood* w = Watcher(100);
    w->m_TickPhase = 30;  // the tick makes it 31: no scan
    w->Tick();
    EXPECT_EQ(w->GetTargetCount(), 0);
    w->m_TickPhase = 31;
    w->Tick();
    ASSERT_EQ(w->GetTargetCount(), 1);
    EXPECT_EQ(w->m_Targets[0], enemy);
    EXPECT_EQ(Posts(1, 7).size(), 1u) << "I've just seen %s moving round here!";
    EXPECT_EQ(Sightings(), 1u);

    // The report at 64: the boss hears of the nearest enemy the gang is at war with.
    auto* boss = Hood<TickSpyGangster>(1, 102, East(-1));
    w->m_pCrewLeader = boss;
    Gang(1)->m_abStance[2] = 4;
    w->m_TickPhase = 62;
    w->Tick();
    EXPECT_TRUE(boss->m_Heard.empty());
    w->m_TickPhase = 63;
    w->Tick();
    ASSERT_EQ(boss->m_Heard.size(), 1u);
    EXPECT_EQ(boss->m_Heard[0].first, enemy);
    EXPECT_EQ(boss->m_Heard[0].second, 0);
}

TEST_F(HoodTickTest, AHoodOfNoGangWaitsAndWalksAsAPlainPerson) {
    CHood* loner = Hood(15, 110, m_Street);
    loner->m_pTask->m_Steps.PushFrontWait(0, 500);
    Enemy(111, 2);
    loner->m_TickPhase = 31;
    loner->Tick();
    EXPECT_EQ(loner->m_TickPhase, 32) << "counted once, by the person tick";
    EXPECT_EQ(loner->GetTargetCount(), 0);
}

TEST_F(HoodTickTest, AnEmptyPlanWithABossGivesAHeldWaitOfTaskTypeFour) {
    auto* boss = Hood<CGangster>(1, 120, m_Street);
    auto* h = Hood(1, 121, m_Street);
    h->m_pCrewLeader = boss;
    h->m_pTask->m_Order.m_Type = 9;
    h->Tick();
    CAction* front = h->FrontStep();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->m_Kind, GOAL_STOP);
    EXPECT_EQ(front->m_Data.m_Stop.m_Mode, 1);
    EXPECT_EQ(h->m_pTask->m_Order.m_Type, 4);

    auto* dying = Hood(1, 122, m_Street);
    dying->SetStatus(kDying);
    dying->Tick();
    ASSERT_NE(dying->FrontStep(), nullptr);
    EXPECT_EQ(dying->FrontStep()->m_Kind, GOAL_DIE) << "the collapse step";
}

TEST_F(HoodTickTest, AFallingBodyIsOnExactlyOneTileListAndDiesWithItsRecords) {
    CHood* h = Hood(1, 130, East(2, 94));
    h->m_pTask->m_Steps.Clear();
    Fall(h);
    const int16_t startX = h->m_Pos.m_X;
    int ticks = 0;
    while (h->GetStatus() != kDead && ticks < 40) {
        h->Tick();
        ++ticks;
        if (h->GetStatus() != kDead) {
            ASSERT_EQ(OnTileLists(h), 1) << "tick " << ticks;
        }
    }
    ASSERT_EQ(h->GetStatus(), kDead);
    EXPECT_GT(h->m_Pos.m_X, startX) << "the fall crossed the tile border";
    EXPECT_EQ(h->m_Variant, ACTION_DEATH);
    EXPECT_EQ(OnTileLists(h), 0) << "the body lies among the tile's occupants";
    EXPECT_EQ(Posts(1, 1).size(), 1u) << "DEAD!";
    EXPECT_EQ(Entries(1), 1u);
    EXPECT_EQ(Entries(6), 1u);
    EXPECT_FALSE(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(h)));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(h)));
    EXPECT_EQ(h->m_pBoss, nullptr);
    EXPECT_TRUE(m_City->GetTile(h->m_Pos.m_X, h->m_Pos.m_Y)->GetMark() & 2);
}

TEST_F(HoodTickTest, BurningAndTheSpecialSetDieWithoutACasualty) {
    // The special set dies at the first arrival at the last frame, departure before message.
    CHood* burnt = Hood(1, 140, m_Street);
    burnt->m_pTask->m_Steps.PushFront(new CAction(GOAL_DIE));
    burnt->SetStatus(kBurning);
    burnt->m_AnimRow = ROW_BURNING;
    burnt->SetAction(23);
    burnt->m_Frame = static_cast<uint8_t>(burnt->FrameCount() - 1);
    burnt->Tick();
    EXPECT_EQ(burnt->GetStatus(), kDead);
    EXPECT_NE(burnt->m_Variant, ACTION_DEATH);
    EXPECT_EQ(Entries(6), 0u);
    EXPECT_EQ(Entries(1), 1u);

    CHood* onFire = Hood(1, 141, m_Street);
    auto* fall = new CAction(GOAL_DIE);
    fall->m_Data.m_Die.m_State = 1;
    onFire->m_pTask->m_Steps.PushFront(fall);
    onFire->SetStatus(kBurning);
    onFire->SetAction(ACTION_DEATH);
    onFire->m_Frame = static_cast<uint8_t>(onFire->FrameCount() - 1);
    onFire->Tick();
    EXPECT_EQ(onFire->GetStatus(), kDead);
    EXPECT_EQ(Entries(1), 2u);
    EXPECT_EQ(Entries(6), 0u) << "a burning member is no casualty";
}

TEST_F(HoodTickTest, TheIdleChoiceBesideATargetComesFromTheGameGenerator) {
    CHood* h = Hood(1, 150, m_Street);
    CHood* other = Hood(1, 151, East(1));
    h->m_pTask->m_Steps.PushFrontWaitFor(1, 300, other);
    h->m_TickPhase = 1;
    h->m_Frame = 0;
    GameRandomSeed(5);
    const int r = GameRandomPeek() % 100;
    h->Tick();
    const int expected = r == 0 ? ACTION_LOOK : (r <= 9 ? ACTION_LOOK : ACTION_STAND);
    EXPECT_EQ(h->m_Variant, expected);
    h->React(other, 1);
    h->Tick();
    EXPECT_EQ(h->FrontStep(), nullptr) << "a mode word of 1 ends the wait";
}

TEST_F(HoodTickTest, AThrowLaunchesOnceAtFrameEightAndEnds) {
    CHood* h = Hood(1, 160, m_Street);
    h->m_pTask->m_Steps.PushFrontThrow(East(4), 2, 1);
    h->m_Frame = 0;
    int ticks = 0;
    while (h->FrontStep() && ticks < 30) {
        h->Tick();
        ++ticks;
    }
    EXPECT_EQ(h->FrontStep(), nullptr);
    EXPECT_EQ(h->m_ShotsFired, 1);
    EXPECT_EQ(m_City->m_SpreadingEffects.m_Count, 1);

    CHood* near = Hood(1, 161, m_Street);
    near->m_pTask->m_Steps.PushFrontThrow(m_Street, 2, 1);
    for (int i = 0; i < 30 && near->FrontStep(); ++i) near->Tick();
    EXPECT_EQ(m_City->m_SpreadingEffects.m_Count, 1) << "nothing is thrown at one's own feet";
}

TEST_F(HoodTickTest, TheHoldStepHoldsThenPutsAway) {
    CHood* h = Hood(1, 170, m_Street);
    auto* hold = new CAction(GOAL_HOLD);
    h->m_pTask->m_Steps.PushFront(hold);
    h->m_Frame = 0;
    int ticks = 0;
    bool putAway = false;
    while (h->FrontStep() == hold && ticks < 100) {
        h->Tick();
        putAway |= h->m_Variant == ACTION_PUT_AWAY;
        ++ticks;
    }
    EXPECT_TRUE(putAway);
    EXPECT_EQ(h->FrontStep(), nullptr);
    EXPECT_GE(ticks, 33);
}

TEST_F(HoodTickTest, CloseCombatWithoutABossFindsNoOpponentAndEnds) {
    CHood* h = Hood(1, 180, m_Street);
    auto* fight = new CAction(GOAL_CLOSE_COMBAT);
    fight->m_Data.m_Combat.m_Phase = 7;
    fight->m_Data.m_Combat.m_pPartner = nullptr;
    h->m_pTask->m_Steps.PushFront(fight);
    h->Tick();
    EXPECT_EQ(h->FrontStep(), nullptr);

    // With a boss whose party fights, the boss names the opponent not yet paired.
    auto* boss = Hood<CGangster>(1, 181, m_Street);
    auto* mate = Hood(1, 182, m_Street);
    boss->m_Followers.AddUnique(mate);
    mate->m_pCrewLeader = boss;
    auto* rivalBoss = Hood<CGangster>(2, 183, East(1));
    auto* rival = Hood(2, 184, East(1));
    rivalBoss->m_Followers.AddUnique(rival);
    rival->m_pCrewLeader = rivalBoss;
    auto fightAgainst = [](CPerson* p, CPerson* partner) {
        auto* a = new CAction(GOAL_CLOSE_COMBAT);
        a->m_Data.m_Combat.m_Phase = 3;
        a->m_Data.m_Combat.m_pPartner = partner;
        p->m_pTask->m_Steps.PushFront(a);
    };
    fightAgainst(boss, rivalBoss);
    fightAgainst(rivalBoss, boss);
    fightAgainst(rival, nullptr);
    EXPECT_EQ(boss->FindUnpairedOpponent(), rival);
    rival->m_pTask->m_Steps.Front()->m_Data.m_Combat.m_pPartner = boss;
    EXPECT_EQ(boss->FindUnpairedOpponent(), nullptr);
}

}  // namespace

namespace {

// A ride in the boss's car: in when the seat is ready (off the map meanwhile), along with
// the car while it travels, and set down at the seat when getting out; no car ends the step.
TEST_F(HoodTickTest, ARideGetsInGoesWithTheBosssCarAndGetsOutAtTheSeat) {
    auto* boss = Hood<CGangster>(1, 180, m_Street);
    auto* car = Keep(new CCar);
    car->m_Pos = East(3);
    boss->m_pCar = car;
    CHood* h = Hood(1, 181, m_Street);
    h->m_pCrewLeader = boss;
    auto* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = car;
    ride->m_Data.m_Vehicle.m_Phase = 1;
    ride->m_Data.m_Vehicle.m_ByteC = 0;
    h->m_pTask->m_Steps.PushFront(ride);
    ASSERT_EQ(OnTileLists(h), 1);

    h->Tick();
    EXPECT_EQ(ride->m_Data.m_Vehicle.m_Phase, 2);
    EXPECT_EQ(OnTileLists(h), 0) << "seated: off the map";
    car->m_Pos = East(6);
    h->Tick();
    EXPECT_EQ(h->m_Pos, car->m_Pos) << "travelling with the boss's car";
    EXPECT_EQ(h->FrontStep(), ride);

    ride->m_Data.m_Vehicle.m_Phase = 3;
    h->Tick();
    EXPECT_EQ(h->FrontStep(), nullptr) << "out: the step ends";
    EXPECT_EQ(h->m_Pos, car->GetDoorPosition(0));
    EXPECT_EQ(OnTileLists(h), 1) << "back on the map at the seat";
    boss->m_pCar = nullptr;

    for (uint8_t phase : {1, 3}) {
        auto* lost = new CAction(GOAL_VEHICLE);
        lost->m_Data.m_Vehicle.m_pVehicle = nullptr;
        lost->m_Data.m_Vehicle.m_Phase = phase;
        h->m_pTask->m_Steps.PushFront(lost);
        h->Tick();
        EXPECT_EQ(h->FrontStep(), nullptr) << "no car in sub-state " << int(phase);
    }
}

}  // namespace

namespace {

// Animations whose frame count is 0 hold frame 0: a fall still ends in death, a hold step
// still ends, and no frame beyond 0 is ever shown.
TEST_F(HoodTickTest, AZeroFrameCountHoldsFrameZero) {
    LoadPeopleAnimations(*m_City, 0);
    struct Case {
        const char* name;
        std::function<CAction*(CHood*)> step;
    };
    const Case cases[] = {
        {"fall", [](CHood* h) { return Fall(h); }},
        {"hold",
         [](CHood* h) {
             auto* hold = new CAction(GOAL_HOLD);
             h->m_pTask->m_Steps.PushFront(hold);
             return hold;
         }},
    };
    int32_t id = 190;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHood* h = Hood(1, id++, m_Street);
        h->m_pTask->m_Steps.Clear();
        h->m_Frame = 0;
        CAction* step = c.step(h);
        int ticks = 0;
        while (h->FrontStep() == step && h->GetStatus() != kDead && ticks < 100) {
            h->Tick();
            ASSERT_EQ(h->m_Frame, 0) << "tick " << ticks;
            ++ticks;
        }
        EXPECT_LT(ticks, 100) << "the step ends";
    }
}

}  // namespace
