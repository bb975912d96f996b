// The policeman on the street: whom the scans take as a target, the weapon ranges, a single
// shot on fixed draws, the pursuit and the gunfight's phases, his reactions and the pace check.
#include <gtest/gtest.h>

#include <cstdlib>

#include "datakit/quellatro/world_tables.h"
#include "foundation/angles.h"
#include "foundation/random.h"
#include "known_objects.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/tests/officials_fixture.h"

namespace {

/// A passer-by who takes no notice of being shot at.
struct Deaf : CPerson {
    Deaf() { m_Kind = 16; }
    // An empty answer keeps the target from drawing random numbers or acting, so the generator's
    // state after a shot depends on the shooter alone.
    void React(CEntity*, uint8_t) override {}
};

/// A leader who records what he is told and what is posted to him.
struct Ear : CPoliceLieutenant {
    // Neither override calls the base class, so the leader notes the code and does nothing else.
    // Direct calls and posted events are kept apart because tests check which way a message came.
    void React(CEntity* source, uint8_t code) override { m_Heard.push_back({source, code}); }
    void PostEvent(CEntity* source, uint8_t code) override { m_Posted.push_back({source, code}); }
    std::vector<std::pair<CEntity*, uint8_t>> m_Heard, m_Posted;
};

/// A hood who does not answer a shot (his answer would draw from the generator).
struct DeafHood : CHood {
    void React(CEntity*, uint8_t) override {}
};

// Fixture for policemen on a real stretch of street. It loads the default combat tables, finds a
// straight run of walkable tiles and places policemen and hoods along it by distance, so ranges
// can be given in whole tiles.
class PolicemanBehaviourTest : public OfficialsTest {
protected:
    void SetUp() override {
        OfficialsTest::SetUp();
        BuildTrigTables();
        m_City->m_Combat.m_HitRows = datakit::quellatro::defaultHitRows();
        m_City->m_Combat.m_DamageRows = datakit::quellatro::defaultDamageRows();
        // The row counts are stored apart from the tables and must be set to match them.
        m_City->m_Combat.m_nHitRowCount = static_cast<int32_t>(m_City->m_Combat.m_HitRows.size());
        m_City->m_Combat.m_nDamageRowCount = static_cast<int32_t>(m_City->m_Combat.m_DamageRows.size());
        m_City->m_TickStep = 1;
        // Takes the first place with twelve walkable tiles in a row eastwards, so East(0) to
        // East(11) can be stood on. Both loops stop once m_Street is set; an X of -1 means not
        // found yet.
        for (int y = 5; y < 155 && m_Street.m_X == -1; ++y)
            for (int x = 5; x < 180 && m_Street.m_X == -1; ++x) {
                bool open = true;
                for (int k = 0; k < 12 && open; ++k) open = At(x + k, y).IsWalkable() != 0;
                if (open) m_Street = At(x, y);
            }
        ASSERT_NE(m_Street.m_X, -1);
    }
    void TearDown() override {
        // Members are released and pending sources cleared before the base teardown, because the
        // people of a test point at one another and are destroyed one after the other.
        for (CGangLeader* l : m_City->m_Gangs) ReleaseGangMembers(l);
        for (CPerson* p : m_City->m_Civilians) p->m_pPendingSource = nullptr;
        for (auto& p : m_Made)
            if (p) p->m_pPendingSource = nullptr;
        OfficialsTest::TearDown();
    }
    /// The street place k tiles east of the start.
    CMapPos East(int k, int sub = 48) const { return At(m_Street.m_X + k, m_Street.m_Y, sub, 48); }
    CPoliceman* Cop(int32_t id, const CMapPos& at, uint8_t weapon = 1) {
        auto* p = Make<CPoliceman>(at);
        p->m_Id = id;
        RegisterObject(*m_City, p);
        p->m_WeaponKind = weapon;
        // The animation row equals the weapon, which counts as the gun being out already. Tests of
        // the drawing phases set the row to 0 first.
        p->m_AnimRow = weapon;
        // An aim of 40 enters the hit chance as 40 / 8 + 1 = 6, a factor the shot tests rely on.
        p->m_Aim = 40;
        return p;
    }
    /// A hood of the gang at the place.
    template <class T = CHood>
    T* Member(int gang, int32_t id, const CMapPos& at) {
        T* h = Make<T>(at);
        h->m_Id = id;
        RegisterObject(*m_City, h);
        Gang(gang)->AttachMember(h);
        Gang(gang)->m_Members.AddUnique(h);
        // Fights pushes its goal into this task, so a member must have one even if joining the
        // gang gave him none.
        if (!h->m_pTask) h->m_pTask = new CTask;
        // The place is set again after joining, so the member stands where the test asked whatever
        // the gang did with him.
        h->SetPosition(at);
        h->m_bLoyalty = 200;
        h->m_WeaponKind = 1;
        return h;
    }
    /// An investigator standing exactly at the place (his own placing scatters).
    CPoliceLieutenant* Leader(const CMapPos& at) {
        auto* l = Make<CPoliceLieutenant>(at);
        // The qualified call goes past the lieutenant's own SetPosition to the plain one.
        l->CPerson::SetPosition(at);
        return l;
    }
    /// The member fights the opponent: a shoot goal on him at the front.
    static void Fights(CPerson* member, CPerson* opponent) { member->m_pTask->m_Steps.PushFrontShoot(opponent); }
    /// Every hit value and every damage code of the weapon's rows.
    void FixTables(int weapon, int hit, int damage) {
        // Filling the whole row makes distance and the damage draw irrelevant to the result. Other
        // weapons keep their default rows.
        const int row = CCombatTables::WeaponRow(weapon);
        for (int32_t& v : m_City->m_Combat.m_HitRows[size_t(row)]) v = hit;
        for (int32_t& v : m_City->m_Combat.m_DamageRows[size_t(row)]) v = damage;
    }
    static bool Targets(const CPoliceman* p, const CEntity* e) {
        // Entries beyond the target count are stale, so only the counted ones are compared.
        // Setting the count to 0 therefore empties the list.
        for (int i = 0; i < p->GetTargetCount(); ++i)
            if (p->m_Targets[i] == e) return true;
        return false;
    }
    // Gives the goal inside the front step, or null when that step is missing or of another kind.
    // The pointer is good only as long as the step exists.
    static CShootGoal* Shoot(CPerson* p) {
        CAction* a = p->FrontStep();
        return a && a->m_Kind == GOAL_SHOOT ? &a->m_Data.m_Shoot : nullptr;
    }
    int Impacts() const { return m_City->m_ShotImpacts.m_Count; }

    CMapPos m_Street;
};

TEST_F(PolicemanBehaviourTest, APolicemanOnAGangsPayrollLooksAwayUnlessItsMemberFights) {
    // Three hoods separate the rules: one wanted from the paying gang, one wanted from another
    // gang, and one from that gang who is neither wanted nor fighting.
    CPoliceman* cop = Cop(10, m_Street);
    cop->SetOnPayroll(2);
    CHood* paid = Member(2, 20, East(2));
    CHood* unpaid = Member(1, 21, East(3));
    CHood* unknown = Member(1, 22, East(4));
    paid->m_dwMemberFlags.m_bWanted = 1;
    unpaid->m_dwMemberFlags.m_bWanted = 1;
    cop->ScanAround();
    EXPECT_FALSE(Targets(cop, paid)) << "his gang pays the policeman";
    EXPECT_TRUE(Targets(cop, unpaid));
    EXPECT_FALSE(Targets(cop, unknown)) << "neither wanted nor fighting";

    Fights(paid, unpaid);
    cop->ScanAround();
    EXPECT_TRUE(Targets(cop, paid)) << "a member in a fight is taken whoever pays";

    // The earlier scan's targets are dropped so that they play no part in the reactions tested
    // next.
    cop->SetTargetCount(0);
    // The scan took this fighter as a target, but the reaction is stricter: for the paying gang's
    // member the policeman keeps order type 0.
    cop->React(paid, 0);
    EXPECT_EQ(cop->m_pTask->m_Order.m_Type, 0) << "a fight gang 2 starts against another gang is ignored";
    // Now the unpaid man fights as well, and the same reaction code leads to a pursuit.
    Fights(unpaid, paid);
    cop->React(unpaid, 0);
    ASSERT_NE(Shoot(cop), nullptr) << "the other gang's fighter is pursued";
    EXPECT_EQ(cop->m_pTask->m_Order.m_Type, 3);
    EXPECT_EQ(Shoot(cop)->m_pTarget, unpaid);
    EXPECT_EQ(cop->m_SuspendedTasks.GetCount(), 1) << "the old task is set aside";
}

TEST_F(PolicemanBehaviourTest, AMemberInsideABuildingEscapesTheScansButNotTheSearch) {
    const CMapPos door = EntranceTile();
    ASSERT_NE(door.m_X, -1);
    // Both stand on the same building tile, so distance cannot be why the scan misses the hood.
    CPoliceman* cop = Cop(10, door);
    CHood* inside = Member(1, 20, door);
    inside->m_dwMemberFlags.m_bWanted = 1;
    cop->ScanAround();
    EXPECT_EQ(cop->GetTargetCount(), 0) << "building tiles are not looked into";
    // The search is handed the person himself and does not depend on the tiles the scan passes
    // over. A null argument gives null back.
    EXPECT_EQ(cop->FindTargetNear(inside), inside);
    EXPECT_EQ(cop->FindTargetNear(nullptr), nullptr);
}

TEST_F(PolicemanBehaviourTest, WeaponRangesAndTheHitTable) {
    struct Range {
        uint8_t weapon;
        int in, out;  // tiles
    };
    Deaf* target = Make<Deaf>(m_Street);
    // Each pair is two neighbouring whole tiles, one inside and one outside, so the weapon's limit
    // lies between them.
    for (const Range& r : {Range{9, 1, 2}, Range{2, 2, 3}, Range{10, 3, 4}, Range{1, 4, 5}, Range{3, 4, 5}}) {
        // Adding the weapon number gives each policeman an id of his own, which the registration
        // needs to tell them apart.
        CPoliceman* cop = Cop(10 + r.weapon, m_Street, r.weapon);
        target->SetPosition(East(r.in));
        EXPECT_EQ(cop->InWeaponRange(target), 1) << "weapon " << int(r.weapon);
        target->SetPosition(East(r.out));
        EXPECT_EQ(cop->InWeaponRange(target), 0) << "weapon " << int(r.weapon);
    }
    EXPECT_EQ(Cop(40, m_Street, 7)->InWeaponRange(target), 0) << "an unknown weapon never reaches";
    CPoliceman* cop = Cop(41, m_Street, 2);
    // With the row at 0 no distance offers a hit, although one tile is well within this weapon's
    // range. CanHitFrom thus asks the table, not just the range.
    FixTables(2, 0, 3);
    EXPECT_EQ(cop->CanHitFrom(East(1)), 0) << "no hit value at that distance";
    FixTables(2, 50, 3);
    EXPECT_EQ(cop->CanHitFrom(East(1)), 1);
}

TEST_F(PolicemanBehaviourTest, AShotDrawsDefenceFactorAndRollInOrder) {
    CPoliceman* cop = Cop(10, m_Street, 1);
    Deaf* passer = Make<Deaf>(East(1));
    const int h = 60;
    FixTables(1, h, 3);
    for (uint32_t seed : {1u, 7u, 99u, 1234u, 55555u}) {
        // The draws are made once here to predict the shot, then the seed is set again so TryHit
        // meets the same numbers. A different order or number of draws inside TryHit would break
        // the prediction.
        GameRandomSeed(seed);
        const int defence = 1 + GameRandom() % 4;
        const int factor = 80 + GameRandom() % 40;
        const int roll = 1 + GameRandom() % 100;
        GameRandom();  // the damage table's own draw
        const int next = GameRandom();
        // With h 60 and aim factor 6, the lowest factor 80 and defence 4 give 60 * 80 * 6 / 400 =
        // 72, so some rolls miss. Defence 1 gives 288 and cannot miss.
        const int chance = h * factor * (cop->m_Aim / 8 + 1) / (defence * 100);
        GameRandomSeed(seed);
        const int hit = cop->TryHit(passer);
        EXPECT_EQ(hit, roll < chance ? 1 : 0) << "seed " << seed;
        // A miss places an impact, which draws its own look.
        if (hit) {
            EXPECT_EQ(GameRandom(), next) << "three draws for a passer-by, then the damage's";
        }
    }
    // Raised to 200 so the shot is sure: even with the lowest factor, 200 * 80 * 6 / 800 = 120,
    // above the highest roll of 100.
    FixTables(1, 200, 3);
    // A hood's defence is his stealth: no draw for it.
    CHood* hood = Member<DeafHood>(1, 20, East(1));
    hood->m_Skills[kStealth] = 63;
    GameRandomSeed(3);
    const int factor = 80 + GameRandom() % 40;
    const int roll = 1 + GameRandom() % 100;
    // One draw fewer than for the passer-by: factor, roll and damage, with none for the defence.
    GameRandom();
    const int next = GameRandom();
    GameRandomSeed(3);
    // The divisor 800 is a defence of 8 times 100. A failure here means the example no longer
    // guarantees a hit.
    ASSERT_LT(roll, 200 * factor * 6 / 800) << "the chance is above 100";
    EXPECT_EQ(cop->TryHit(hood), 1);
    EXPECT_EQ(GameRandom(), next);
}

TEST_F(PolicemanBehaviourTest, TheDamageCodeDecidesBetweenDeathAnImpactAndNothing) {
    CPoliceman* cop = Cop(10, m_Street, 1);
    // An aim of 255 gives 255 / 8 + 1 = 32, so a hit value of 1000 yields a chance in the
    // thousands at any defence from 1 to 4.
    cop->m_Aim = 255;
    Deaf* passer = Make<Deaf>(East(1));
    struct Case {
        int hit, damage, result, impacts;
    };
    // Codes 3 and 4 kill, 0 and 1 leave an impact, 5 and 9 do neither. In the last case the chance
    // is 0, which no roll from 1 up can fall below, so it is a miss with an impact whatever the
    // damage code.
    for (const Case& c : {Case{1000, 3, 1, 0}, Case{1000, 4, 1, 0}, Case{1000, 1, 0, 1}, Case{1000, 0, 0, 1},
                          Case{1000, 5, 0, 0}, Case{1000, 9, 0, 0}, Case{0, 3, 0, 1}}) {
        FixTables(1, c.hit, c.damage);
        // Impacts pile up from case to case, so the change is compared and not the total.
        const int before = Impacts();
        EXPECT_EQ(cop->TryHit(passer), c.result) << "hit " << c.hit << " damage " << c.damage;
        EXPECT_EQ(Impacts() - before, c.impacts) << "hit " << c.hit << " damage " << c.damage;
    }
}

TEST_F(PolicemanBehaviourTest, ASquadMemberStepsAwayFromHisLeaderBeforeDrawing) {
    // The leader stands at 38 and the man at 48 in the same tile, 10 sub-units apart and so inside
    // the 16 they must keep.
    CPoliceLieutenant* leader = Leader(East(2, 38));
    CPoliceman* cop = Cop(10, East(2, 48), 1);
    cop->m_pLeader = leader;
    leader->m_Squad.AddUnique(cop);
    CHood* target = Member(1, 20, East(5));
    cop->StartPursuit(target);
    ASSERT_NE(Shoot(cop), nullptr);
    EXPECT_EQ(Shoot(cop)->m_Phase, SHOOT_SPLIT_UP);
    const double before = cop->m_Pos.Distance(leader->m_Pos);
    cop->m_TickPhase = 1;
    cop->Tick();
    EXPECT_GT(cop->m_Pos.Distance(leader->m_Pos), before) << "he moves away from the leader";
    EXPECT_EQ(Shoot(cop)->m_Phase, SHOOT_SPLIT_UP) << "the gun stays away while he is that close";
    // The number of steps is left open but limited to eight ticks, so a man who never gets clear
    // fails the checks below instead of hanging the test.
    for (int i = 0; i < 8 && Shoot(cop)->m_Phase == SHOOT_SPLIT_UP; ++i) cop->Tick();
    EXPECT_GE(cop->m_Pos.Distance(leader->m_Pos), 16.0);
    // The goal shows the weapon's row from its start, so the gun counts as out already.
    EXPECT_EQ(Shoot(cop)->m_Phase, SHOOT_FACING) << "in range: he turns to shoot";
    // The squad refers to a man whom the fixture also holds, so the link is cut before teardown.
    leader->m_Squad.RemoveAll();
}

TEST_F(PolicemanBehaviourTest, AMemberCloserThanSixteenToHisLeaderStepsAwayAndAtSixteenDraws) {
    struct Case {
        bool agent;
        int gap;  // sub-units between him and his leader
        bool stepsAway;
    };
    // The distances 15 and 16 lie on either side of the limit, and the same limit holds for
    // policemen and agents.
    for (const Case& c : {Case{false, 15, true}, Case{false, 16, false}, Case{true, 15, true}, Case{true, 16, false}}) {
        SCOPED_TRACE(testing::Message() << (c.agent ? "agent " : "policeman ") << c.gap);
        CPoliceLieutenant* leader = Leader(East(2, 48 - c.gap));
        CPoliceman* cop = c.agent ? Make<CFbiAgent>(East(2)) : Make<CPoliceman>(East(2));
        // The ids come out as 85, 86, 95 and 96, and the targets' as 105, 106, 115 and 116, so
        // nobody registered in this loop replaces another.
        cop->m_Id = 70 + c.gap + (c.agent ? 10 : 0);
        RegisterObject(*m_City, cop);
        cop->m_WeaponKind = cop->m_AnimRow = 1;
        cop->m_Aim = 40;
        cop->m_pLeader = leader;
        CHood* target = Member(1, 90 + c.gap + (c.agent ? 10 : 0), East(5));
        cop->StartPursuit(target);
        ASSERT_NE(Shoot(cop), nullptr);
        ASSERT_EQ(Shoot(cop)->m_Phase, SHOOT_SPLIT_UP);
        // The place is copied, because a man at exactly 16 must not move at all before he draws.
        const CMapPos before = cop->m_Pos;
        cop->m_TickPhase = 1;
        cop->Tick();
        ASSERT_NE(Shoot(cop), nullptr);
        if (c.stepsAway) {
            EXPECT_GT(cop->m_Pos.Distance(leader->m_Pos), c.gap);
            EXPECT_EQ(Shoot(cop)->m_Phase, SHOOT_SPLIT_UP);
        } else {
            EXPECT_EQ(cop->m_Pos, before) << "no step away";
            EXPECT_NE(Shoot(cop)->m_Phase, SHOOT_SPLIT_UP) << "he draws";
        }
        cop->m_pLeader = nullptr;
    }
}

TEST_F(PolicemanBehaviourTest, AfterAKillWithNobodyLeftTheGunIsPutAwayAndTheGoalEnds) {
    CPoliceman* cop = Cop(10, m_Street, 1);
    cop->m_Aim = 255;
    // Aim 255 with hit value 1000 cannot miss and damage code 3 kills, so the random draws do not
    // affect this test.
    FixTables(1, 1000, 3);
    CHood* target = Member(1, 20, East(2));
    cop->StartPursuit(target);
    CShootGoal* s = Shoot(cop);
    ASSERT_NE(s, nullptr);
    // The phase is set by hand to skip the approach. With the animation on its last frame the next
    // advance wraps to frame 0, where the shot falls.
    s->m_Phase = SHOOT_SHOOTING;
    cop->m_Frame = static_cast<uint8_t>(cop->FrameCount() - 1);
    cop->m_TickPhase = 2;
    cop->Tick();
    EXPECT_FALSE(target->IsAlive()) << "the shot at frame 0 kills";
    // The goal outlives its target by one tick: the pointer to the dead man is cleared first, and
    // the next tick removes the goal.
    ASSERT_EQ(Shoot(cop), s);
    EXPECT_EQ(s->m_pTarget, nullptr);
    cop->Tick();
    EXPECT_EQ(Shoot(cop), nullptr) << "phase 5 without a target ends the goal";
    EXPECT_EQ(cop->m_AnimRow, cop->m_WeaponKind);
    EXPECT_EQ(cop->m_Variant, 2);
}

TEST_F(PolicemanBehaviourTest, ThePhasesSetTheirColumnsAndTheGunOutSkipsDrawing) {
    CPoliceman* cop = Cop(10, m_Street, 2);
    cop->StartPursuit(Member(1, 20, East(3)));
    ASSERT_NE(Shoot(cop), nullptr);
    // Cop starts with the gun out, and phase 1 would then be skipped, so the row is put back to
    // unarmed.
    cop->m_AnimRow = 0;
    struct Phase {
        int phase, column;
    };
    // Phase 4 is missing here because its column depends on the animation row; it is checked both
    // ways below.
    for (const Phase& p : {Phase{0, 1}, Phase{1, 6}, Phase{2, 8}, Phase{3, 7}, Phase{5, 10}}) {
        cop->SetPursuitPhase(p.phase);
        EXPECT_EQ(Shoot(cop)->m_Phase, p.phase);
        EXPECT_EQ(cop->m_Variant, p.column) << "phase " << p.phase;
    }
    cop->SetPursuitPhase(4);
    EXPECT_EQ(cop->m_Variant, 1) << "unarmed row: running";
    EXPECT_EQ(Shoot(cop)->m_Count, 10);
    cop->m_AnimRow = 2;
    cop->SetPursuitPhase(4);
    EXPECT_EQ(cop->m_Variant, 50) << "the armed chase";
    // Asking for phase 1 with the weapon's row showing moves straight on to phase 2.
    cop->SetPursuitPhase(1);
    EXPECT_EQ(Shoot(cop)->m_Phase, 2) << "the gun is already out";
}

TEST_F(PolicemanBehaviourTest, PursuitNeedsAnActiveFreePolicemanAndATarget) {
    CPoliceman* cop = Cop(10, m_Street);
    CHood* a = Member(1, 20, East(2));
    CHood* b = Member(1, 21, East(3));
    // A null target is allowed and changes nothing.
    cop->StartPursuit(nullptr);
    EXPECT_EQ(Shoot(cop), nullptr);
    cop->StartPursuit(a);
    ASSERT_NE(Shoot(cop), nullptr);
    cop->StartPursuit(b);
    EXPECT_EQ(Shoot(cop)->m_pTarget, a) << "already fighting";
    // The refused second pursuit must not set another task aside either, so the count stays at
    // one.
    EXPECT_EQ(cop->m_SuspendedTasks.GetCount(), 1);

    // The squad pursues after its leader.
    CPoliceLieutenant* leader = Leader(m_Street);
    CPoliceman* member = Cop(11, m_Street);
    leader->m_Squad.AddUnique(member);
    member->m_pLeader = leader;
    // One call on the leader is enough: he passes the same target on to the men in m_Squad.
    leader->StartPursuit(b);
    ASSERT_NE(Shoot(leader), nullptr);
    ASSERT_NE(Shoot(member), nullptr);
    EXPECT_EQ(Shoot(member)->m_pTarget, b);
    leader->m_Squad.RemoveAll();
}

TEST_F(PolicemanBehaviourTest, BeingShotAtIsAnsweredAndTheLeaderTold) {
    auto* leader = Make<Ear>(m_Street);
    CPoliceman* cop = Cop(10, m_Street);
    cop->m_pLeader = leader;
    CHood* shooter = Member(1, 20, East(3));
    cop->React(shooter, 4);
    ASSERT_NE(Shoot(cop), nullptr);
    EXPECT_EQ(Shoot(cop)->m_pTarget, shooter);
    ASSERT_EQ(leader->m_Heard.size(), 1u);
    // The man is told with code 4 but passes code 3 to his leader, and does so by a direct React,
    // not a posted event.
    EXPECT_EQ(leader->m_Heard[0].second, 3);

    // A wait is ended by code 1.
    CPoliceman* idle = Cop(11, m_Street);
    idle->m_pTask->m_Steps.PushFrontWait(0, 200);
    idle->React(shooter, 1);
    // The wait is not removed but cut from 200 to 1, so it runs out through the normal step
    // handling.
    EXPECT_EQ(idle->FrontStep()->m_Data.m_Stop.m_nDuration, 1);
}

TEST_F(PolicemanBehaviourTest, ThePaceCheckKeepsItsPaceAtEverySpeed) {
    struct Speed {
        int step, ticks;  // the tick on which the first pace check runs from counter 1
    };
    for (const Speed& sp : {Speed{10, 1}, Speed{1, 19}, Speed{4, 4}}) {
        m_City->m_TickStep = sp.step;
        // The leader is three tiles behind, 288 sub-units, far past the point where a man in
        // column 0 stops to wait.
        CPoliceLieutenant* leader = Leader(East(0));
        Walk(leader, 1, 0, East(11));
        CPoliceman* cop = Cop(10, East(3), 1);
        cop->m_pLeader = leader;
        Walk(cop, 1, 0, East(11));
        cop->m_TickPhase = 1;
        int waitedAt = 0;
        // Thirty ticks leave room for the slowest case, which needs 20. A waitedAt still at 0
        // means that he never stopped.
        for (int t = 1; t <= 30 && !waitedAt; ++t) {
            // The column is put back to 0 on each tick so that every check starts from the same
            // pace.
            cop->SetAction(0);
            cop->Tick();
            // The leader is far behind: the check makes him wait.
            if (cop->FrontStep() && cop->FrontStep()->m_Kind == GOAL_STOP) waitedAt = t;
        }
        // The stop step shows at the front one tick after the count in the table, hence the 1
        // added.
        EXPECT_EQ(waitedAt, sp.ticks + 1) << "tick step " << sp.step;
    }
}


TEST_F(PolicemanBehaviourTest, AWantedMemberMetOnTheWalkIsPursuedAtOnce) {
    CPoliceman* cop = Cop(10, m_Street);
    Walk(cop, 1, 0, East(10));
    CHood* wanted = Member(1, 20, East(3));
    wanted->m_dwMemberFlags.m_bFlaggedForArrest = 1;
    // The counter is placed on a multiple of 64 so that this single tick includes the scan. The
    // arrest flag is enough for the scan; m_bWanted is not set.
    cop->m_TickPhase = 64;
    cop->Tick();
    ASSERT_NE(Shoot(cop), nullptr) << "the scan every 64 ticks finds him";
    EXPECT_EQ(Shoot(cop)->m_pTarget, wanted);
}

TEST_F(PolicemanBehaviourTest, APatrollingMemberReportsASightingToHisLeader) {
    auto* leader = Make<Ear>(m_Street);
    CPoliceman* cop = Cop(10, m_Street);
    CHood* seen = Member(1, 20, East(2));
    // The return value is 0 with or without a report, so the leader's record of posted events is
    // what shows the difference.
    EXPECT_EQ(cop->ReportSighting(seen), 0) << "no leader";
    cop->m_pLeader = leader;
    cop->m_pTask->m_Order.m_Type = 1;
    EXPECT_EQ(cop->ReportSighting(seen), 0);
    EXPECT_TRUE(leader->m_Posted.empty()) << "only on patrol";
    // Order type 14 is the patrol order, the same that the chief's patrol units carry. With it the
    // sighting is posted to the leader as code 7.
    cop->m_pTask->m_Order.m_Type = 14;
    EXPECT_EQ(cop->ReportSighting(seen), 0);
    ASSERT_EQ(leader->m_Posted.size(), 1u);
    EXPECT_EQ(leader->m_Posted[0].second, 7);
}

TEST_F(PolicemanBehaviourTest, ADeadPolicemanLeavesTheStationAndHisSquad) {
    CPoliceChief& chief = *m_City->m_pPoliceChief;
    CPoliceLieutenant* leader = Leader(East(1));
    CPoliceman* cop = Cop(10, m_Street);
    // He is tied to the chief, a leader, the reserve list and a suspended task, so that his death
    // has each of these links to undo.
    cop->m_pChief = &chief;
    cop->m_pLeader = leader;
    leader->m_Squad.AddUnique(cop);
    chief.m_Reserve.AddUnique(cop);
    cop->m_SuspendedTasks.PushBack(new CTask);
    cop->Die();
    ASSERT_NE(cop->FrontStep(), nullptr);
    EXPECT_EQ(cop->FrontStep()->m_Kind, GOAL_DIE);
    // Die only starts the dying; the status changes once the goal has played out over several
    // ticks, for which forty are allowed.
    for (int i = 0; i < 40 && cop->GetStatus() != kDead; ++i) cop->Tick();
    EXPECT_EQ(cop->GetStatus(), kDead);
    EXPECT_EQ(cop->m_Variant, ACTION_DEATH) << "he lies down before he is dead";
    EXPECT_EQ(chief.m_Reserve.m_Count, 0);
    EXPECT_EQ(leader->m_Squad.m_Count, 0);
    EXPECT_EQ(cop->m_pLeader, nullptr);
    EXPECT_EQ(cop->m_SuspendedTasks.GetCount(), 0);
    // He is queued for deletion and not freed at once, which is why the checks here can still read
    // him.
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(cop)));
    CMapTile* tile = m_City->GetTile(cop->m_Pos.m_X, cop->m_Pos.m_Y);
    EXPECT_NE(tile->GetMark() & 2, 0);
}


TEST_F(PolicemanBehaviourTest, ThePaceFollowsTheLeadersLeadAlongHisWalk) {
    struct Case {
        bool ownFlag, leaderTask, leaderFlag, diagonal;
        // The column he walks in, the leader's lead in sub-units along the walk (negative when
        // behind), and the column expected afterwards. An after of -1 leaves the column unchecked.
        int column, e, after;
        bool waits;
    };
    // In column 0 a lead of 65 speeds him up and 64 does not; 65 behind makes him wait. In column
    // 1 he already waits at 33 behind. A diagonal walk, a flagged leader step or a leader without
    // a task leaves the pace alone, unless his own flag is set.
    const Case cases[] = {
        {false, true, false, false, 0, 65, 1, false},  {false, true, false, false, 0, 64, 0, false},
        {false, true, false, false, 0, -65, -1, true}, {false, true, false, false, 1, -33, 1, true},
        {false, true, false, false, 1, 20, 0, false},  {false, true, false, false, 2, 43, 1, false},
        {false, true, false, false, 2, 30, 0, false},  {false, true, false, false, 2, 35, 2, false},
        {false, true, false, true, 1, 80, 0, false},   {false, true, true, false, 1, 80, 0, false},
        {false, false, false, false, 1, 80, 0, false}, {true, false, false, false, 0, 0, 1, false},
        {true, true, false, false, 0, 65, 1, false},   {true, true, false, false, 1, -33, 0, false},
        {true, true, false, false, 1, 10, 1, false},   {true, true, false, true, 2, 0, 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        CPoliceman* cop = Cop(10 + n, East(4), 1);
        // The lead is added to the man's own position along x, the direction both walk in, so e is
        // exactly the distance being tested.
        CPoliceLieutenant* leader = Leader(MovedBy(cop->m_Pos, c.e, 0));
        cop->m_pLeader = leader;
        CAction* mine = Walk(cop, 1, 0, East(11));
        mine->m_Flags = c.ownFlag ? 1 : 0;
        CAction* theirs = Walk(leader, 1, c.diagonal ? 1 : 0, East(11));
        theirs->m_Flags = c.leaderFlag ? 1 : 0;
        if (!c.leaderTask) {
            delete leader->m_pTask;
            // The pointer is cleared after the delete so that KeepPace sees a leader without a
            // task.
            leader->m_pTask = nullptr;
        }
        // Set last, just before the call, so that preparing the walks cannot change the starting
        // column.
        cop->SetAction(static_cast<uint8_t>(c.column));
        cop->KeepPace();
        const bool waited = cop->FrontStep()->m_Kind == GOAL_STOP;
        EXPECT_EQ(waited, c.waits) << "case " << n;
        if (c.after >= 0) {
            EXPECT_EQ(cop->m_Variant, c.after) << "case " << n;
        }
        ++n;
    }
}

TEST_F(PolicemanBehaviourTest, AnInvestigatorFarFromHisTargetDrivesThere) {
    struct Driver : CPoliceLieutenant {
        // The drive to a far target goes through WalkTo, so the override records the destination
        // and nobody has to move.
        void WalkTo(const CMapPos& pos) override { m_Driven.push_back(pos); }
        std::vector<CMapPos> m_Driven;
    };
    auto* l = Make<Driver>(m_Street);
    l->CPerson::SetPosition(m_Street);
    CCar car;
    car.m_Pos = m_Street;
    l->m_pCar = &car;
    CMapPos far = m_Street;
    // A tile is 96 sub-units wide, so 25 tiles make the 2400.
    far.m_X = static_cast<int16_t>(far.m_X + 25);  // 2400 sub-units
    l->m_pTask->m_Order.m_TargetPos = far;
    l->GoToTarget();
    ASSERT_EQ(l->m_Driven.size(), 1u) << "the car is far and so is he";
    EXPECT_EQ(l->m_Driven[0], far);
    l->m_pTask->m_Order.m_TargetPos = East(4);
    l->GoToTarget();
    // Four tiles, 384 sub-units, is near enough to go on foot: the count stays at one and steps
    // appear in his own task instead.
    EXPECT_EQ(l->m_Driven.size(), 1u) << "a near target is walked to";
    EXPECT_GT(l->m_pTask->m_Steps.GetCount(), 0);
    // The car is a local object, so the pointer must be cleared before it goes out of scope.
    l->m_pCar = nullptr;
}

}  // namespace
