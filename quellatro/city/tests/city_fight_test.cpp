// Fights at a place: who takes part, how a bout is decided, who dies, and the shoot-out's
// noise that the fight leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/battle_noise.h"
#include "city/city.h"
#include "foundation/tests/query_city.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "map/building.h"
#include "people/task.h"

namespace {

constexpr int kX = 10, kY = 10;

// A lieutenant whose death replaces another person by a new object under the same id, as a
// promotion does in the middle of a fight.
class ReplacingLieutenant : public CLieutenant {
public:
    void Die() override {
        CLieutenant::Die();
        if (m_pVictim) m_pVictim->SetStatus(kDeleted);
    }
    CPerson* m_pVictim = nullptr;
};

class CityFightTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(8, 8);
        m_Building = Building(kX, kY, AllDoors(), 57);
        for (int g = 0; g < 4; ++g) Leader(g);
    }
    /// A member of gang g on the tile (owned by the city's citizens), with Firearms and Stealth.
    template <class T = CHood>
    T* Member(int gang, int firearms, int stealth = 0, int x = kX, int y = kY) {
        auto* m = new T;
        m->m_Id = ++m_NextId;
        m->m_Skills[kFirearms] = uint8_t(firearms);
        m->m_Skills[kStealth] = uint8_t(stealth);
        m_City->m_Gangs[gang]->AttachMember(m);
        m->SetPosition(CMapPos(int16_t(x), int16_t(y), 48, 48));
        m_City->m_Civilians.AddUnique(m);
        return m;
    }
    CPoliceman* Policeman(int combat) {
        auto* p = new CPoliceman;
        p->m_Id = ++m_NextId;
        p->m_Skill = uint8_t(combat);
        p->SetPosition(CMapPos(kX, kY, 48, 48));
        m_City->m_Civilians.AddUnique(p);
        return p;
    }
    void GiveOrder(CGangMember* a, int type) {
        a->m_pTask = new CTask;
        a->m_pTask->m_Order.m_Type = uint8_t(type);
    }
    /// The stance of gang g's leader towards every gang.
    void Stance(int g, int stance) {
        for (uint8_t& s : m_City->m_Gangs[g]->m_abStance) s = uint8_t(stance);
    }
    CBattleNoise* Noise() {
        return m_City->m_PlainAllocs.m_Count ? static_cast<CBattleNoise*>(m_City->m_PlainAllocs.m_Head->m_Element) : nullptr;
    }
    static bool Alive(CPerson* p) { return p->GetStatus() == kAlive; }

    CBuilding* m_Building = nullptr;
    int m_NextId = 100;
};

TEST_F(CityFightTest, NoFightWhereTheAttackersGangRunsThePlaceOrOffTheMap) {
    CHood* a = Member(0, 200);
    Stance(1, 4);
    CHood* d = Member(1, 10);
    CGangLeader* runner = m_City->m_Gangs[0];
    m_Building->SetRunner(runner);
    m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
    EXPECT_TRUE(Alive(d));
    EXPECT_EQ(m_City->m_PlainAllocs.m_Count, 0);
    m_Building->SetRunner(nullptr);
    m_City->ResolveFight(a, CMapPos(-1, 5, 48, 48));
    m_City->ResolveFight(a, CMapPos(5, 400, 48, 48));
    EXPECT_TRUE(Alive(d));
    EXPECT_EQ(m_City->m_PlainAllocs.m_Count, 0) << "no bout, no noise";
}

TEST_F(CityFightTest, WhoDefendsDependsOnTheStanceAndOnARaid) {
    struct Case {
        const char* name;
        int stance;
        int hostility;  // of the defender towards the attacker's gang; favour 0
        bool inTerritory;
        int order;
        bool defends;
    };
    const Case cases[] = {
        {"alliance, hostile", 0, 255, false, 1, true},      // net 255 > 240
        {"alliance, less", 0, 224, false, 1, false},        // net 240
        {"peace, net 198", 1, 140, false, 1, false},
        {"peace, net 203", 1, 150, false, 1, true},
        {"cease fire outside", 2, 110, false, 1, false},    // net 183
        {"cease fire inside", 2, 110, true, 1, true},       // net 183 > 50
        {"aggression", 3, 0, false, 1, true},               // net 128 > 50
        {"war", 4, 0, false, 1, true},                      // net 128 > 0
        {"raid at peace", 0, 0, false, 24, true},           // a raid takes every rival
        {"raid type 21", 0, 0, false, 21, true},
        {"type 22 is no raid", 0, 0, false, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_City->m_PlainAllocs.DeleteAll();
        CHood* a = Member(0, 200);
        GiveOrder(a, c.order);
        CHood* d = Member(1, 0);
        Stance(1, c.stance);
        d->SetHostility(0, c.hostility);
        d->SetFavour(0, 0);
        m_City->m_Gangs[1]->m_Territory.ClearAll();
        if (c.inTerritory) m_City->m_Gangs[1]->m_Territory.SetBit(kX / 5, kY / 5);
        m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
        const bool defended = !Alive(d);
        EXPECT_EQ(defended, c.defends);
        // Clear the tile for the next case.
        a->RemoveFromTile();
        d->RemoveFromTile();
    }
}

TEST_F(CityFightTest, TheLawAndRivalsWithoutABossFollowTheirOwnRules) {
    // Outside a raid the police stay out, and a bossless hood too; a bossless gangster joins
    // above 200.
    CHood* a = Member(0, 200);
    CPoliceman* cop = Policeman(50);
    auto* loner = new CHood;
    loner->m_Id = 900;
    loner->m_dwMemberFlags.m_nMemberGang = 2;
    loner->SetHostility(0, 255);
    loner->SetPosition(CMapPos(kX, kY, 48, 48));
    m_City->m_Civilians.AddUnique(loner);
    auto* gangster = new CGangster;
    gangster->m_Id = 901;
    gangster->m_dwMemberFlags.m_nMemberGang = 3;
    gangster->SetHostility(0, 255);
    gangster->SetPosition(CMapPos(kX, kY, 48, 48));
    m_City->m_Civilians.AddUnique(gangster);
    CHood* own = Member(0, 0);
    m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
    EXPECT_TRUE(Alive(cop));
    EXPECT_TRUE(Alive(loner));
    EXPECT_FALSE(Alive(gangster)) << "net 255 > 200; Firearms 0 loses to 200";
    EXPECT_TRUE(Alive(own)) << "his own gang never defends";
    ASSERT_NE(Noise(), nullptr);
    EXPECT_EQ(Noise()->m_BoutsLeft, 1);

    // In a raid the policeman and the hood are drawn in; a lawman without a combat value (e 0)
    // loses to any attacker with Firearms above 0.
    m_City->m_PlainAllocs.DeleteAll();
    cop->m_Skill = 0;
    GiveOrder(a, 20);
    a->m_Skills[kFirearms] = 1;
    loner->m_Skills[kFirearms] = 0;
    m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
    EXPECT_FALSE(Alive(cop));
    EXPECT_FALSE(Alive(loner));
    EXPECT_TRUE(Alive(a));
    EXPECT_EQ(Noise()->m_BoutsLeft, 2);
}

TEST_F(CityFightTest, FirearmsZeroLosesEveryBoutAndHighStealthLeavesOnlyTheAttackersAim) {
    // A team of two with Firearms 0 against a war-minded rival: both attackers die.
    auto* a = Member<CLieutenant>(0, 0);
    CHood* mate = Member(0, 0);
    a->m_Hoods.AddUnique(mate);
    Stance(1, 4);
    CHood* d = Member(1, 0);
    GameRandomSeed(77);
    m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(mate));
    EXPECT_TRUE(Alive(d));
    ASSERT_NE(Noise(), nullptr);
    EXPECT_EQ(Noise()->m_BoutsLeft, 2);

    // Stealth 137 against base 105 makes the weight 0: the best defender's aim counts nothing.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        GameRandomSeed(seed);
        CHood* sneak = Member(2, 5, 137, 20, 20);
        Stance(3, 4);
        CHood* sharp = Member(3, 255, 0, 20, 20);
        m_City->ResolveFight(sneak, CMapPos(20, 20, 48, 48));
        EXPECT_TRUE(Alive(sneak));
        EXPECT_FALSE(Alive(sharp));
        sneak->RemoveFromTile();
    }
}

TEST_F(CityFightTest, HeadquartersPremisesDrawDefendersFromTheirBuildingToo) {
    CBusinessPremises* hq = Premises(12, 12, AllDoors(), kX, kY);
    hq->m_BusinessType = 10;
    CHood* a = Member(0, 255, 0, 12, 12);
    Stance(1, 4);
    CHood* inside = Member(1, 0, 0, 12, 12);
    CHood* atBuilding = Member(1, 0);
    CHood* elsewhere = Member(1, 0, 0, 14, 14);
    m_City->ResolveFight(a, CMapPos(12, 12, 48, 48));
    EXPECT_FALSE(Alive(inside));
    EXPECT_FALSE(Alive(atBuilding));
    EXPECT_TRUE(Alive(elsewhere));
    EXPECT_EQ(Noise()->m_BoutsLeft, 2);
}

TEST_F(CityFightTest, AMemberReplacedDuringTheFightFightsOnInHisNewForm) {
    auto* a = Member<ReplacingLieutenant>(0, 0);
    CHood* mate = Member(0, 0);
    a->m_Hoods.AddUnique(mate);
    a->m_pVictim = mate;
    // The new object under the mate's id, found among the citizens before the old one.
    auto* replacement = new CHood;
    replacement->m_Id = mate->m_Id;
    replacement->m_Skills[kFirearms] = 200;
    m_City->m_Civilians.Remove(mate);
    m_City->m_Civilians.AddUnique(replacement);
    m_City->m_HireHoods.AddUnique(mate);  // still owned, found after the citizens
    Stance(1, 4);
    CHood* d = Member(1, 0);
    m_City->ResolveFight(a, CMapPos(kX, kY, 48, 48));
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(mate->GetStatus(), uint32_t(kDeleted));
    EXPECT_TRUE(Alive(replacement));
    EXPECT_FALSE(Alive(d)) << "the replacement won the second bout";
    EXPECT_EQ(Noise()->m_BoutsLeft, 2);
}

// The noise of a three-bout fight: the build-up cue every eighth step for 8..32 steps, then a
// shot once per bout, done after the third.
TEST(BattleNoiseTest, AThreeBoutNoiseBuildsUpShootsThreeTimesAndEnds) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GameRandomSeed(seed);
        CBattleNoise* n = CBattleNoise::Create(3, CMapPos(2, 3, 4, 5));
        ASSERT_NE(n, nullptr);
        const uint32_t firstPeriod = n->m_Period;
        EXPECT_TRUE(firstPeriod == 8 || firstPeriod == 16 || firstPeriod == 24 || firstPeriod == 32);
        std::vector<int> buildUps, shots;
        int step = 0;
        while (!n->m_Done && step < 1000) {
            const bool buildUp = n->m_Phase == 0 && n->m_Counter % 8 == 0;
            const int before = n->m_BoutsLeft;
            n->Step();
            if (buildUp) buildUps.push_back(step);
            if (n->m_BoutsLeft < before) shots.push_back(step);
            ++step;
        }
        EXPECT_EQ(n->m_Done, 1u);
        ASSERT_EQ(shots.size(), 3u);
        // The first build-up: every eighth step from 0 while the counter has not passed the period.
        int firstShooting = 0;
        for (int s : buildUps)
            if (s < shots[0]) ++firstShooting;
        EXPECT_EQ(firstShooting, int(firstPeriod / 8) + 1);
        for (size_t i = 1; i < buildUps.size(); ++i)
            if (buildUps[i] < shots[0]) {
                EXPECT_EQ(buildUps[i] - buildUps[i - 1], 8);
            }
        EXPECT_EQ(n->Step(), 1u) << "a finished noise does nothing more";
        std::free(n);
    }
}

}  // namespace
