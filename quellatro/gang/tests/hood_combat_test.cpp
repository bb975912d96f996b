// The hood's perception and combat: the scan orders, who is noticed and taken as a target,
// the sighting records and speech, the choice of an opponent, single shots on fixed draws,
// the gunfight's phases, reactions, attacks and pacing behind the boss.
#include <gtest/gtest.h>

#include <set>

#include "hood_fixture.h"
#include "people/action.h"
#include "weekly/weekly_cycle.h"

namespace {

/// A passer-by who takes no notice of being shot at.
struct Deaf : CPerson {
    Deaf() { m_Kind = 16; }
    void React(CEntity*, uint8_t) override {}
};

// Stands in for a boss: the calls are logged and CGangster's own React is not run, so a report to
// him starts no fight of his own.
struct SpyGangster : CGangster {
    void React(CEntity* source, uint8_t code) override { m_Heard.emplace_back(source, code); }
    // The code is held as int, so it compares directly with a pair made from a plain number and
    // prints as a number when a check fails.
    std::vector<std::pair<CEntity*, int>> m_Heard;
};

class HoodCombatTest : public HoodTest {
protected:
    // Marking the hood as known to gang 1 matters: the stealth test shows that an unknown hood of
    // another gang is not taken as a target, however clever the watcher.
    CHood* Enemy(int32_t id, const CMapPos& at, int gang = 2) {
        CHood* e = Hood(gang, id, at);
        e->SetKnownToGang(1);
        return e;
    }
    // The default intelligence of 255 gets past even a stealth of 63, so tests that are not about
    // the stealth roll need no fixed seed for it.
    CHood* Watcher(int32_t id, uint8_t intelligence = 255) {
        CHood* w = Hood(1, id, m_Street);
        w->m_bIntelligence = intelligence;
        return w;
    }
    /// Every hit value of the weapon's row, and every damage code of its row.
    void FixTables(int weapon, int hit, int damage) {
        // The whole row is overwritten, so the outcome does not depend on which entry a shot
        // reads. The values last until the next call or the next test, whose SetUp loads the
        // default tables again.
        const int row = CCombatTables::WeaponRow(weapon);
        for (int32_t& v : m_City->m_Combat.m_HitRows[size_t(row)]) v = hit;
        for (int32_t& v : m_City->m_Combat.m_DamageRows[size_t(row)]) v = damage;
    }
    int Impacts() const { return m_City->m_ShotImpacts.m_Count; }
};

TEST_F(HoodCombatTest, TheSquareIsScannedRingByRingFromTheOwnTile) {
    std::vector<std::pair<int, int>> tiles;
    CHood::VisitSquareTiles(50, 60, [&](int x, int y) { tiles.emplace_back(x, y); });
    // 361 is 19 times 19: the square reaches nine tiles to each side of the middle.
    ASSERT_EQ(tiles.size(), 361u);
    const std::set<std::pair<int, int>> distinct(tiles.begin(), tiles.end());
    EXPECT_EQ(distinct.size(), 361u);
    EXPECT_EQ(tiles[0], std::make_pair(50, 60));
    using Tiles = std::vector<std::pair<int, int>>;
    // The two side columns come first, left and right in turn from the upper row to the lower; the
    // tiles straight above and below the middle close the ring.
    const Tiles ring1 = {{49, 59}, {51, 59}, {49, 60}, {51, 60}, {49, 61}, {51, 61}, {50, 59}, {50, 61}};
    EXPECT_EQ(Tiles(tiles.begin() + 1, tiles.begin() + 9), ring1);
    int ring = 0;
    for (const auto& t : tiles) {
        // The ring number is the larger of the two offsets, so corners belong to the same ring as
        // the sides. It may stay equal from tile to tile but must not fall, which is what makes
        // the scan nearest first.
        const int r = std::max(std::abs(t.first - 50), std::abs(t.second - 60));
        EXPECT_GE(r, ring);
        ring = r;
    }
}

TEST_F(HoodCombatTest, AheadTheBandIsThirtySevenTilesStraightAndFiftyTwoDiagonal) {
    std::vector<std::pair<int, int>> straight;
    CHood::VisitAheadTiles(50, 60, 1, 0, [&](int x, int y) { straight.emplace_back(x, y); });
    ASSERT_EQ(straight.size(), 37u);
    // The middle lane takes 5 of the 37 tiles. The other 32 lie beside it, beginning with one tile
    // to either side of the start and ending three ahead and four aside.
    for (int n = 0; n <= 4; ++n) EXPECT_EQ(straight[size_t(n)], std::make_pair(50 + n, 60));
    EXPECT_EQ(straight[5], std::make_pair(50, 61));
    EXPECT_EQ(straight[6], std::make_pair(50, 59));
    EXPECT_EQ(straight.back(), std::make_pair(53, 56));

    std::vector<std::pair<int, int>> diagonal;
    CHood::VisitAheadTiles(50, 60, 1, -1, [&](int x, int y) { diagonal.emplace_back(x, y); });
    ASSERT_EQ(diagonal.size(), 52u);
    for (int n = 0; n <= 3; ++n) EXPECT_EQ(diagonal[size_t(n)], std::make_pair(50 + n, 60 - n));
    for (int i = 1; i <= 6; ++i) {
        // Four tiles on the diagonal itself come first, then six rounds of eight: round 1 starts
        // at index 4, round 6 at index 44, and 4 + 6 * 8 gives the 52.
        const size_t first = 4 + size_t(i - 1) * 8;
        // After round i: B = (x - (i/2) dx, y + ((i+1)/2) dy), A = (x + ((i+1)/2) dx, y - (i/2) dy).
        EXPECT_EQ(diagonal[first], std::make_pair(50 - i / 2, 60 - (i + 1) / 2)) << i;
        EXPECT_EQ(diagonal[first + 1], std::make_pair(50 + (i + 1) / 2, 60 + i / 2)) << i;
    }
}

TEST_F(HoodCombatTest, ScansTakeAtMostThreeTargetsNearestFirstAndNeverTwice) {
    CHood* w = Watcher(100);
    std::vector<CHood*> enemies;
    // The distances are out of order on purpose: enemies[1] stands nearest, then enemies[3],
    // enemies[2] and enemies[0], so a list filled in order of creation would fail the checks
    // below.
    for (int k : {4, 1, 3, 2}) enemies.push_back(Enemy(100 + k, East(k)));
    w->ScanSquare();
    ASSERT_EQ(w->GetTargetCount(), 3);
    EXPECT_EQ(w->m_Targets[0], enemies[1]);
    EXPECT_EQ(w->m_Targets[1], enemies[3]);
    EXPECT_EQ(w->m_Targets[2], enemies[2]);
    EXPECT_EQ(enemies[0]->m_abSeenBy[1], 0) << "a full list takes nobody new";
    // The countdowns run: the same enemies are looked at again and are not taken twice.
    w->ScanSquare();
    w->LookAround();
    ASSERT_EQ(w->GetTargetCount(), 3);
    EXPECT_EQ(std::set<CEntity*>(w->m_Targets, w->m_Targets + 3).size(), 3u);
    // The enemy handed in is already on the list. The choice may shorten the list, so duplicates
    // are looked for against the current count and not against three.
    w->ChooseTarget(enemies[1]);
    EXPECT_LE(w->GetTargetCount(), 3);
    EXPECT_EQ(std::set<CEntity*>(w->m_Targets, w->m_Targets + w->GetTargetCount()).size(),
              size_t(w->GetTargetCount()));
}

TEST_F(HoodCombatTest, TheStealthRollDecidesWhoIsNoticed) {
    struct Case {
        uint8_t intelligence, stealth;
        bool known;
        int noticed;  // of 20 tries
    } cases[] = {{255, 63, true, 20}, {0, 63, true, 0}, {255, 0, false, 0}};
    int id = 200;
    for (const Case& c : cases) {
        CHood* w = Watcher(id++, c.intelligence);
        CHood* e = Hood(2, id++, East(2));
        if (c.known) e->SetKnownToGang(1);
        e->m_Skills[kStealth] = c.stealth;
        int noticed = 0;
        for (int i = 0; i < 20; ++i) {
            w->ConsiderPerson(e);
            noticed += w->GetTargetCount();
            // Both the target list and the countdown must be cleared, or the next try would meet
            // an enemy already taken and the count would no longer measure the roll.
            w->SetTargetCount(0);
            e->m_abSeenBy[1] = 0;
        }
        EXPECT_EQ(noticed, c.noticed) << int(c.intelligence) << " against " << int(c.stealth);
        e->RemoveFromTile();
        w->RemoveFromTile();
    }
}

TEST_F(HoodCombatTest, ASightingIsRecordedOncePerCountdownAndSpokenForTheLocalGangOnly) {
    CHood* w = Watcher(300);
    CHood* e = Enemy(301, East(2));
    for (int local : {0, 1}) {
        SCOPED_TRACE(local);
        m_City->m_pPlayerGang = local ? Gang(1) : Gang(0);
        // The log is emptied for each round, while the week's report is left alone. That is why
        // one post is expected in each round but a single sighting after both.
        m_City->m_MessageLogs[1]->Reset();
        w->SetTargetCount(0);
        e->m_abSeenBy[1] = 0;
        SystemRandomSeed(9);
        GameRandomSeed(4);
        w->ConsiderPerson(e);
        // The state is taken before anything else can draw, so it reflects ConsiderPerson alone.
        const uint32_t game = GameRandomState();
        EXPECT_EQ(Posts(1, 7).size(), 1u);
        // The next number reveals how many were drawn before it: with the same seed it must be the
        // second of the series when gang 1 is local, and the first when it is not.
        const int32_t next = SystemRandom();
        SystemRandomSeed(9);
        if (local) SystemRandom();
        EXPECT_EQ(next, SystemRandom()) << "the speech line comes from the run-time generator";
        GameRandomSeed(4);
        GameRandom();  // the stealth roll only
        EXPECT_EQ(game, GameRandomState());
        // While the countdown runs, no second record.
        w->SetTargetCount(0);
        w->ConsiderPerson(e);
        EXPECT_EQ(Posts(1, 7).size(), 1u);
    }
    EXPECT_EQ(Sightings(), 1u) << "the same encounter is kept once";
}

TEST_F(HoodCombatTest, AFightInSightIsReported) {
    CHood* w = Watcher(310);
    CHood* shooter = Enemy(311, East(3));
    CHood* victim = Hood(3, 312, East(5));
    // The fight exists only as a shoot step at the front of the shooter's task; no shot is fired.
    // Shooter and victim belong to gangs 2 and 3, so the watcher's gang is not involved.
    shooter->m_pTask->m_Steps.PushFrontShoot(victim);
    w->ConsiderPerson(shooter);
    ASSERT_EQ(Posts(1, 2).size(), 1u) << "There's a fight going on!";
    EXPECT_EQ(Posts(1, 2)[0]->m_Pos, shooter->m_Pos);
    CHood* atUs = Enemy(313, East(4));
    atUs->SetKnownToGang(1);
    atUs->m_Skills[kStealth] = 63;
    CHood* mate = Hood(1, 314, East(6));
    atUs->m_pTask->m_Steps.PushFrontShoot(mate);
    // Intelligence 0 against stealth 63 is the pairing that fails the stealth roll, and the one
    // post counted below is the one left by the first shooter.
    Watcher(315, 0)->ConsiderPerson(atUs);
    EXPECT_EQ(Posts(1, 2).size(), 1u) << "no fight message for a shot at the own gang";
}

TEST_F(HoodCombatTest, TheOpponentIsChosenByStanceAndDistance) {
    CHood* w = Watcher(400);
    CHood* far = Enemy(401, East(5), 2);
    CHood* near = Enemy(402, East(2), 2);
    CHood* friendly = Enemy(403, East(1), 3);
    for (CHood* e : {far, near, friendly}) e->m_Skills[kStealth] = 0;
    w->SetHostility(2, 255);
    w->SetFavour(2, 0);
    w->SetHostility(3, 255);
    w->SetFavour(3, 0);
    struct Case {
        uint8_t stance2, stance3;
        CHood* expected;
    } cases[] = {{4, 1, near}, {4, 4, friendly}, {0, 1, nullptr}, {3, 0, near}};
    for (const Case& c : cases) {
        Gang(1)->m_abStance[2] = c.stance2;
        Gang(1)->m_abStance[3] = c.stance3;
        // Countdowns and targets left from the previous case would otherwise influence who is
        // considered in this one.
        for (CHood* e : {far, near, friendly}) e->m_abSeenBy[1] = 0;
        w->SetTargetCount(0);
        EXPECT_EQ(w->ChooseTarget(nullptr), c.expected) << int(c.stance2) << int(c.stance3);
    }
    // Aggression wants a hostile hood: a friendly one keeps the peace.
    w->SetHostility(2, 0);
    w->SetFavour(2, 255);
    Gang(1)->m_abStance[2] = 3;
    Gang(1)->m_abStance[3] = 0;
    EXPECT_EQ(w->ChooseTarget(nullptr), nullptr);
    // Someone shooting at the gang is always an opponent.
    CHood* mate = Hood(1, 404, East(-1));
    // Stances and feelings are still those that have just yielded no opponent. The shoot step
    // against a gang 1 hood is the one change, and it outweighs the other gang 2 hood being
    // nearer.
    far->m_pTask->m_Steps.PushFrontShoot(mate);
    EXPECT_EQ(w->ChooseTarget(nullptr), far);
}

TEST_F(HoodCombatTest, AShotOnFixedTablesKillsMissesOrDoesNothing) {
    CHood* w = Watcher(500);
    w->m_Skills[kFirearms] = 63;
    CHood* target = Enemy(501, East(2));
    target->m_Skills[kStealth] = 0;
    struct Case {
        int hit, damage, result;
        bool impact;
    } cases[] = {{0, 3, 0, true}, {5000, 3, 1, false}, {5000, 4, 1, false}, {5000, 0, 0, true},
                 {5000, 2, 0, true}, {5000, 5, 0, false}};
    for (const Case& c : cases) {
        FixTables(1, c.hit, c.damage);
        const int before = Impacts();
        EXPECT_EQ(w->Shoot(target), c.result) << c.hit << " " << c.damage;
        EXPECT_EQ(Impacts() - before, c.impact ? 1 : 0) << c.hit << " " << c.damage;
    }
}

TEST_F(HoodCombatTest, AShotDrawsDefenceFactorAndRollInThatOrder) {
    CHood* w = Watcher(510);
    w->m_Skills[kFirearms] = 15;
    // The same citizen is shot at for every seed, so he must not respond between shots.
    auto* citizen = Make<Deaf>(East(1));
    FixTables(1, 40, 3);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        GameRandomSeed(seed);
        // Each draw has its own statement because the order is what is being tested; within one
        // expression C++ would not fix it.
        const int c = GameRandom() % 4 + 1;
        const int f = GameRandom() % 40 + 80;
        const int roll = GameRandom() % 100 + 1;
        // All divisions are whole: 15 / 8 + 1 is 2, so with f = 100 the threshold is 80 for c = 1
        // and 20 for c = 4. A roll equal to the threshold misses.
        const int expected = roll < 40 * f * (15 / 8 + 1) / (c * 100) ? 1 : 0;
        GameRandomSeed(seed);
        EXPECT_EQ(w->Shoot(citizen), expected) << seed;
    }
}

TEST_F(HoodCombatTest, TheGunfightRunsItsPhasesAndAHitAngersTheVictimsGang) {
    CHood* w = Watcher(600);
    w->m_Skills[kFirearms] = 63;
    CHood* target = Enemy(601, East(2));
    target->m_Skills[kStealth] = 0;
    target->m_WeaponKind = 0;  // he cannot shoot back
    Gang(2)->SetHostility(1, 50);  // a gang leader holds at least 106
    // Read back rather than assumed to be 50, because the leader's lower limit may have raised it.
    const int before = Gang(2)->GetHostility(1);
    // The shots pass the hit roll, but damage code 0 returns 0, so the target lives on and the
    // fight keeps cycling.
    FixTables(1, 5000, 0);  // every shot misses at first
    w->Attack(target);
    CAction* goal = w->FrontStep();
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->m_Kind, GOAL_SHOOT);
    std::vector<int> phases;
    // Notes a phase only when it changes. The pointer is compared before the step is read, because
    // the step may no longer exist once it has left the front.
    auto record = [&] {
        if (w->FrontStep() != goal) return;
        const int p = goal->m_Data.m_Shoot.m_Phase;
        if (phases.empty() || phases.back() != p) phases.push_back(p);
    };
    // Taken before the first tick, so that the starting phase 0 is in the list.
    record();
    for (int i = 0; i < 60 && w->FrontStep() == goal; ++i) {
        w->Tick();
        record();
    }
    ASSERT_EQ(w->FrontStep(), goal);
    const std::vector<int> start = {0, 1, 2, 3, 2};
    ASSERT_GE(phases.size(), start.size());
    const std::vector<int> first(phases.begin(), phases.begin() + 5);
    EXPECT_EQ(first, start) << "a miss in range faces again";
    FixTables(1, 5000, 3);
    for (int i = 0; i < 60 && target->IsAlive(); ++i) w->Tick();
    EXPECT_EQ(target->GetStatus(), kDying);
    // The kill adds 33, with 106 as the least result: from 50 the sum 83 becomes 106, from 106 it
    // becomes 139.
    EXPECT_EQ(Gang(2)->GetHostility(1), std::max(106, before + 33));
    for (int i = 0; i < 60 && w->FrontStep() == goal; ++i) {
        w->Tick();
        record();
    }
    EXPECT_NE(w->FrontStep(), goal) << "no opponent left: the gun is put away and the step ends";
    EXPECT_EQ(phases.back(), SHOOT_PUT_AWAY);
}

TEST_F(HoodCombatTest, SplittingUpStepsAwayFromABossTooClose) {
    auto* boss = Hood<CGangster>(1, 700, East(0, 50));
    // Boss and hood share a tile with the hood on the east side, so moving away shows as a growing
    // m_SubX. The target also stands to the east.
    CHood* h = Hood(1, 701, East(0, 62));
    h->m_pCrewLeader = boss;
    CHood* target = Enemy(702, East(3));
    h->Attack(target);
    const CMapPos before = h->m_Pos;
    h->Tick();
    EXPECT_GT(h->m_Pos.m_SubX, before.m_SubX) << "away from the boss 15 sub-positions west";
    EXPECT_EQ(h->FrontStep()->m_Data.m_Shoot.m_Phase, SHOOT_SPLIT_UP);
}

TEST_F(HoodCombatTest, AttackNeedsAFreeArmedActiveHood) {
    CHood* target = Enemy(800, East(2));
    struct Case {
        const char* name;
        bool held, armed, alive;
        bool attacks;
    } cases[] = {{"free", false, true, true, true},
                 {"held", true, true, true, false},
                 {"unarmed", false, false, true, false},
                 {"dying", false, true, false, false}};
    int id = 801;
    for (const Case& c : cases) {
        CHood* h = Hood(1, id++, m_Street);
        h->m_dwMemberFlags.m_bHeld = c.held;
        h->m_WeaponKind = c.armed ? 2 : 0;
        if (!c.alive) h->SetStatus(kDying);
        h->Attack(target);
        CAction* f = h->FrontStep();
        EXPECT_EQ(f && f->m_Kind == GOAL_SHOOT, c.attacks) << c.name;
        if (c.attacks) {
            // A second call with a different enemy must neither stack another step nor replace the
            // count of one.
            h->Attack(Enemy(id++, East(3)));
            EXPECT_EQ(h->m_pTask->m_Steps.GetCount(), 1) << "already shooting";
        }
    }
    CHood* unarmed = Hood(1, 899, m_Street);
    unarmed->m_WeaponKind = 0;
    // The step is pushed directly because Attack would refuse an unarmed hood; this is the state
    // of one who loses his weapon during a fight.
    unarmed->m_pTask->m_Steps.PushFrontShoot(target);
    unarmed->UpdateAnimation();
    EXPECT_EQ(unarmed->FrontStep(), nullptr) << "an unarmed hood drops a gunfight";
}

TEST_F(HoodCombatTest, AnAttackIsReportedToTheBossOrAnsweredByTheHoodHimself) {
    CHood* shooter = Enemy(900, East(3));
    auto* boss = Hood<SpyGangster>(1, 901, East(-1));
    CHood* h = Hood(1, 902, m_Street);
    h->m_pCrewLeader = boss;
    h->React(shooter, 4);
    EXPECT_EQ(Posts(1, 0).size(), 1u) << "I'm under attack!";
    ASSERT_EQ(boss->m_Heard.size(), 1u);
    // The hood is called with code 4 but passes on 3, whereas code 0 below reaches the boss
    // unchanged.
    EXPECT_EQ(boss->m_Heard[0], std::make_pair(static_cast<CEntity*>(shooter), 3));
    CHood* mate = Hood(1, 903, East(1));
    h->React(mate, 0);
    ASSERT_EQ(boss->m_Heard.size(), 2u);
    EXPECT_EQ(boss->m_Heard[1], std::make_pair(static_cast<CEntity*>(mate), 0));
    h->React(shooter, 7);
    EXPECT_EQ(boss->m_Heard.size(), 2u) << "other codes are ignored";

    CHood* alone = Hood(1, 904, m_Street);
    alone->React(shooter, 4);
    ASSERT_NE(alone->FrontStep(), nullptr);
    EXPECT_EQ(alone->FrontStep()->m_Kind, GOAL_SHOOT) << "without a boss the hood answers himself";
    // Without a boss there is nobody to pass code 0 to, and the hood adds no step of his own: the
    // one counted is the gunfight from before.
    alone->React(mate, 0);
    EXPECT_EQ(alone->m_pTask->m_Steps.GetCount(), 1);
}

TEST_F(HoodCombatTest, AWalkingHoodKeepsPaceWithHisBoss) {
    auto* boss = Hood<CGangster>(1, 950, East(3));
    CHood* h = Hood(1, 951, m_Street);
    h->m_pCrewLeader = boss;
    // Gives a walk one tile east at speed 0. The direction decides what counts as ahead or behind
    // in the checks below.
    auto leg = [](CPerson* p) {
        auto* a = new CAction(GOAL_WALK);
        a->m_Data.m_Walk.m_dx = 1;
        a->m_Data.m_Walk.m_Speed = 0;
        p->m_pTask->m_Steps.PushFront(a);
    };
    leg(boss);
    leg(h);
    h->SetAction(ACTION_WALK);
    h->ChooseGait();
    EXPECT_EQ(h->m_Variant, ACTION_RUN) << "the boss is three tiles ahead";
    boss->SetPosition(East(0, 60));
    h->ChooseGait();
    EXPECT_EQ(h->m_Variant, ACTION_WALK);
    boss->SetPosition(m_Street);
    h->SetPosition(East(2));
    h->ChooseGait();
    // Two tiles in front of the boss, slowing down is not enough: a stop step goes in front of the
    // walk.
    EXPECT_EQ(h->FrontStep()->m_Kind, GOAL_STOP) << "ahead of the boss: a wait";
    CHood* alone = Hood(1, 952, m_Street);
    leg(alone);
    // The walk step is there but the hood stands, so any pacing would show as a changed variant.
    alone->SetAction(ACTION_STAND);
    alone->ChooseGait();
    EXPECT_EQ(alone->m_Variant, ACTION_STAND) << "no boss, no pacing";
}

TEST_F(HoodCombatTest, FindingASoughtPersonNearby) {
    CHood* w = Watcher(990);
    EXPECT_EQ(w->FindTargetNear(nullptr), nullptr);
    auto* citizen = Make<CPerson>(East(4));
    citizen->m_Kind = 16;
    EXPECT_EQ(w->FindTargetNear(citizen), citizen);
    // Eleven tiles is the last one LongStreet checks for being walkable, and it lies beyond the
    // nine tiles the square reaches.
    auto* away = Make<CPerson>(East(11));
    away->m_Kind = 16;
    EXPECT_EQ(w->FindTargetNear(away), nullptr) << "outside the square";
    // Made with Hood and not Enemy, so he is unknown to gang 1: a sought person is found without
    // that, but the stealth roll still applies.
    CHood* sneak = Hood(2, 991, East(2));
    sneak->m_Skills[kStealth] = 63;
    CHood* dull = Watcher(992, 0);
    EXPECT_EQ(dull->FindTargetNear(sneak), nullptr);
    EXPECT_EQ(w->FindTargetNear(sneak), sneak);
    EXPECT_EQ(Posts(1, 7).size(), 1u) << "first seen: the sighting is recorded";
}

}  // namespace
