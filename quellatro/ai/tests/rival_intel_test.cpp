// What gangs know of their rivals and how their hostility drifts: the rival records on a site
// block, the income rating, the choice of a main rival and the weekly drift table.
#include <gtest/gtest.h>

#include "ai/rival_intel.h"
#include "foundation/random.h"
#include "gang_city.h"
#include "map/building.h"

namespace {

// Builds small worlds on the gang city and checks what one gang's leader concludes about the
// others. The base fixture places sites and unlinks them afterwards, and the derived fixtures add
// the starting state for target choice and hostility. The tests write the leader's inputs
// directly, run one update and compare the stored results. Gang 1 is the observer throughout, and
// gang 2 is the rival in most tests. Several tests empty a gang slot or change a leader's status
// for a while and put it back before they end.
class RivalIntelTest : public GangCityTest {
protected:
    void TearDown() override {
        // The links are cleared by plain assignment and before the base teardown, so that no plot
        // still points to a runner or owner while the city is taken down.
        for (CPlot* p : m_Sites) p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        GangCityTest::TearDown();
    }
    /// A site of the class at the tile, run by `runner`, owned by `owner`, known to `knownTo`.
    template <class T>
    T* Site(int x, int y, CEntity* runner, CGangLeader* owner, int knownTo, T* t) {
        Put(x, y, t);
        // A null runner or owner and a negative knownTo each leave that part unset, so a site can
        // be run, owned or known independently of the rest.
        if (runner) t->SetRunner(runner);
        if (owner) t->SetOwner(owner);
        if (knownTo >= 0) t->SetGangFlag(knownTo);
        m_Sites.push_back(t);
        return t;
    }
    // Holds what Site placed, for TearDown to unlink.
    std::vector<CPlot*> m_Sites;
};

// Tiles map to blocks by dividing by five: (56, 51) is block (11, 10) and (106, 101) is block (21,
// 20). The sites that must not be counted each differ from a counted one in a single respect, such
// as the gang that runs them or the gang that knows them.
TEST_F(RivalIntelTest, UpdateCountsOnlyWhatTheObserverKnows) {
    CGangLeader* rival = Gang(2);
    CHood* runner = Hood(2, 701);
    // Block (11, 10): known premises and a known run building; block (0, 0): a known owned
    // building at the map's corner; block (21, 20): the rival's, but not known to gang 1.
    auto* premises = Site(56, 51, runner, nullptr, 1, new CBusinessPremises);
    auto* run = Site(57, 51, runner, nullptr, 1, new CBuilding);
    auto* proxy = Site(58, 51, nullptr, nullptr, -1, new CMapProxy(run));
    proxy->SetKind(kTileBusiness);
    auto* owned = Site(1, 1, nullptr, rival, 1, new CBuilding);
    Site(106, 101, runner, nullptr, 3, new CBuilding);
    Site(56, 52, Hood(3, 702), nullptr, 1, new CBuilding);  // another gang's
    Site(150, 100, runner, nullptr, 1, new CBuilding);      // an edge tile of its block
    // Hood 701 runs the known sites but is not himself marked as known, so the member list must
    // hold this hood alone.
    CHood* seen = Hood(2, 703);
    seen->SetKnownToGang(1);
    CRivalIntel& r = Gang(1)->m_RivalIntel[2];
    // A proxy is put into the list by hand before the update. The count of one below shows that
    // old entries do not survive it.
    r.m_KnownPremises.AddUnique(proxy);
    r.Update(1, 2);
    EXPECT_EQ(r.m_KnownPremises.m_Count, 1);
    EXPECT_TRUE(ListContains(r.m_KnownPremises, premises));
    EXPECT_EQ(r.m_KnownRunBuildings.m_Count, 1);
    EXPECT_TRUE(ListContains(r.m_KnownRunBuildings, run));
    EXPECT_EQ(r.m_KnownOwnedBuildings.m_Count, 1);
    EXPECT_TRUE(ListContains(r.m_KnownOwnedBuildings, owned));
    // Known blocks widen by one, clipped at the map's edge.
    CBitGrid expect(40, 32);
    // Block (11, 10) grows to columns 10 to 12 and rows 9 to 11. The corner block (0, 0) can grow
    // only to the right and down, to (1, 1).
    expect.SetRect(10, 9, 12, 11);
    expect.SetRect(0, 0, 1, 1);
    EXPECT_TRUE(r.m_KnownTerritory == expect);
    // Only the members known to gang 1.
    EXPECT_EQ(r.m_KnownMembers.m_Count, 1);
    EXPECT_TRUE(ListContains(r.m_KnownMembers, static_cast<CGangMember*>(seen)));
    // A rival gone: no members.
    m_City->m_Gangs[2] = nullptr;
    // The member list held one entry from the first update, so this also shows that it is emptied
    // when the rival's slot is null.
    r.Update(1, 2);
    EXPECT_EQ(r.m_KnownMembers.m_Count, 0);
    m_City->m_Gangs[2] = rival;
}

TEST_F(RivalIntelTest, RateIncomeChoosesItsCode) {
    CGangLeader* rival = Gang(2);
    auto* premises = Site(56, 51, rival, nullptr, -1, new CBusinessPremises);
    premises->m_LastProfit = 300;
    auto* building = Site(57, 51, rival, nullptr, -1, new CBuilding);
    building->SetProfit(-100);
    // The sites are entered in the rival's own lists by hand, and the lists are cleared at the end
    // so that they keep no pointers to them.
    rival->m_Premises.AddUnique(premises);
    rival->m_RunBuildings.AddUnique(building);
    struct Case {
        int32_t a, b;  // the two takings counters
        int32_t result, code;
    };
    // S = 300 - 100 = 200.
    const Case cases[] = {
        {100, 500, 500, 54}, {100, 150, 150, 55}, {500, 300, 500, 56}, {150, 100, 150, 55},
        {-5, 0, -5, 55},     {-5, -9, -5, 55},    {500, 0, 500, 56},   {200, -1, 200, 55},
    };
    CRivalIntel& r = Gang(1)->m_RivalIntel[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        rival->m_GroupWords[1] = c.a;
        rival->m_GroupWords[2] = c.b;
        EXPECT_EQ(r.RateIncome(2), c.result);
        EXPECT_EQ(r.m_StatusCode, c.code);
    }
    // Losses below the takings: 57.
    premises->m_LastProfit = -300;
    rival->m_GroupWords[1] = -5;
    rival->m_GroupWords[2] = 0;
    EXPECT_EQ(r.RateIncome(2), -5);
    EXPECT_EQ(r.m_StatusCode, 57);
    m_City->m_Gangs[2] = nullptr;
    EXPECT_EQ(r.RateIncome(2), 0);
    EXPECT_EQ(r.m_StatusCode, 56);
    m_City->m_Gangs[2] = rival;
    rival->m_Premises.Clear();
    rival->m_RunBuildings.Clear();
}

class RivalTargetTest : public RivalIntelTest {
protected:
    void SetUp() override {
        RivalIntelTest::SetUp();
        // Each gang holds one block of row 0, at columns 0, 10, 20 and 30, which fixes the order
        // of the distances. All statuses start at 3, Aggression.
        for (int g = 0; g < 4; ++g) {
            Gang(g)->m_Territory.SetBit(g * 10, 0);
            Gang(g)->SetHostility((g + 1) & 3, 120);
            Gang(g)->m_abStance[0] = Gang(g)->m_abStance[1] = Gang(g)->m_abStance[2] = Gang(g)->m_abStance[3] = 3;
        }
    }
};

TEST_F(RivalTargetTest, PowerIsWeighedByTraitDistanceAndStatus) {
    CGangLeader* me = Gang(1);
    me->m_Character.m_Traits[0] = 4;
    for (int g = 0; g < 4; ++g) m_City->m_PowerPercent[g] = 27;
    const uint8_t stances[4] = {0, 1, 2, 4};
    std::copy(stances, stances + 4, me->m_abStance);
    me->ChooseRivalTarget();
    // 27 less 27 mod 4 = 24; distance 10 blocks from gangs 0 and 2, 20 from 3, 0 to itself.
    EXPECT_EQ(me->m_Power[0], 0) << "Alliance";
    EXPECT_EQ(me->m_Power[1], 24 * 4 / 10) << "itself: no distance, Peace";
    const int d2 = me->m_Territory.Distance(Gang(2)->m_Territory), d3 = me->m_Territory.Distance(Gang(3)->m_Territory);
    // The distance is a divisor in the expectations below, so zero must stop the test here.
    ASSERT_GT(d2, 0);
    ASSERT_GT(d3, d2);
    // The division by distance truncates before the status factor is applied. At distance 10 this
    // is 24, then 24 * 7 / 10 = 16; at distance 20 the War line gives 12, then 12 * 14 / 10 = 16.
    EXPECT_EQ(me->m_Power[2], (24 * 10 / d2) * 7 / 10) << "Cease Fire";
    EXPECT_EQ(me->m_Power[3], (24 * 10 / d3) * 14 / 10) << "War";
    me->m_abStance[2] = 9;
    Gang(3)->SetStatus(2);
    // 55 is a planted value: it stays only if the dead leader's entry is left unwritten, whereas
    // the unknown status is written as 0.
    me->m_Power[3] = 55;
    me->ChooseRivalTarget();
    EXPECT_EQ(me->m_Power[2], 0) << "an unknown status";
    EXPECT_EQ(me->m_Power[3], 55) << "a dead leader is passed over";
    Gang(3)->SetStatus(0);
}

TEST_F(RivalTargetTest, ARichRivalAheadIsTargeted) {
    CGangLeader* me = Gang(1);
    struct Case {
        const char* name;
        int32_t cash[4];
        int target;  // -1 none
    };
    const Case cases[] = {
        {"every other gang weaker", {1000, 300000, 900, 50}, -1},
        {"ahead but not above 200,000", {150000, 100000, 190000, 200000}, -1},
        {"above 200,000 and the largest so far", {250000, 1000, 240000, 900}, 0},
        {"a later one larger still", {250000, 1000, 260000, 900}, 2},
        {"the larger one comes first: the second is no record", {260000, 1000, 250000, 900}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int g = 0; g < 4; ++g) Gang(g)->m_Cash = c.cash[g];
        // Hostility is reset for each case, since a target's 255 would otherwise carry over into
        // the next.
        for (int g = 0; g < 4; ++g) me->SetHostility(g, 120);
        me->ChooseRivalTarget();
        // All four are checked, so a gang that led for a while and was then overtaken must still
        // be at 120.
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(me->GetHostility(g), g == c.target ? 255 : 120) << g;
    }
    // The territory goal: a gang past 60 % of the target that holds the most.
    for (int g = 0; g < 4; ++g) Gang(g)->m_Cash = 0, me->SetHostility(g, 120);
    m_City->m_GoalType = 1;
    m_City->m_GoalBlocks = 5;
    // Four blocks join the one from SetUp, making 5. Of a goal of 5 blocks, 60 % is 3, which is
    // passed; of 20 it is 12, which is not.
    Gang(3)->m_Territory.SetRect(0, 10, 3, 10);
    me->ChooseRivalTarget();
    EXPECT_EQ(me->GetHostility(3), 255);
    m_City->m_GoalBlocks = 20;
    me->SetHostility(3, 120);
    me->ChooseRivalTarget();
    EXPECT_EQ(me->GetHostility(3), 120) << "5 blocks are not past 60 % of 20";
}

class HostilityTest : public RivalIntelTest {
protected:
    void SetUp() override {
        RivalIntelTest::SetUp();
        CGangLeader* me = Gang(1);
        me->m_Character = CGangCharacter{};
        // Aggression 128 and level 1 are the neutral settings: with them a rise from 180 to 200
        // stays exactly 200.
        me->m_Character.m_Aggression = 128;
        me->m_Character.m_Level = 1;
        for (int g = 0; g < 4; ++g) Gang(g)->m_abStance[g] = 1;
    }
};

TEST_F(HostilityTest, TheWeeklyDrift) {
    struct Case {
        const char* name;
        int level, last, now;
        uint8_t theirs;  // gang 2's status towards gang 1
        uint8_t ownOfTheirs;  // gang 2's status towards itself
        int aggression, trait;
        int hostility, status;
    };
    // The change since last week is scaled by level first: a rise of 20 counts 10, 20 or 30 at
    // levels 0, 1 and 2. For a fall the result is averaged with an offset taken from the rival's
    // status towards itself, 139 for Peace and 205 for Aggression, and the average picks the new
    // status. The pair of statuses then adjusts the hostility, as in 220 + 32 = 252.
    const Case cases[] = {
        {"180 to 200 at level 1: Aggression, no table change", 1, 180, 200, 1, 1, 128, 0, 200, 3},
        {"a rise halves at level 0", 0, 180, 200, 1, 1, 128, 0, 190, 3},
        {"a rise grows half again at level 2", 2, 180, 200, 1, 1, 128, 0, 210, 3},
        {"a high rise is War", 1, 200, 230, 1, 1, 128, 0, 230, 4},
        // Falling from 230 to 220: x = (220 + 139) / 2 = 179, Cease Fire; they are at War
        // with us: +32.
        {"a fall, pulled up by their War", 1, 230, 220, 4, 1, 128, 0, 252, 2},
        // The same fall at level 0 goes half again as far: 215; x = 177.
        {"a fall at level 0", 0, 230, 220, 2, 1, 128, 0, 215, 2},
        // Gang 2 in Aggression with itself: x = (220 + 205) / 2 = 212, Aggression; -8.
        {"their own status picks the offset", 1, 230, 220, 2, 3, 128, 0, 212, 3},
        // Aggression 200: +9; trait 3 takes 6 off a rise.
        {"aggression and trait 0", 1, 180, 200, 1, 1, 200, 3, 203, 3},
        {"a fall below 106 is lifted", 1, 150, 110, 0, 1, 0, 0, 106, 1},
    };
    CGangLeader* me = Gang(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me->m_Character.m_Level = static_cast<uint8_t>(c.level);
        me->m_Character.m_Aggression = static_cast<uint8_t>(c.aggression);
        me->m_Character.m_Traits[0] = static_cast<uint8_t>(c.trait);
        me->m_LastHostility[2] = static_cast<uint8_t>(c.last);
        me->SetHostility(2, c.now);
        Gang(2)->m_abStance[1] = c.theirs;
        Gang(2)->m_abStance[2] = c.ownOfTheirs;
        // No case ends in status 0, so the checks below can tell the new status from the old one
        // that is saved as the last.
        me->m_abStance[2] = 0;
        me->UpdateHostilityToGangs();
        EXPECT_EQ(me->GetHostility(2), c.hostility);
        EXPECT_EQ(me->m_abStance[2], c.status);
        EXPECT_EQ(me->m_abLastStance[2], 0);
        // The adjusted value becomes the base from which the next week's change is measured.
        EXPECT_EQ(me->m_LastHostility[2], c.hostility);
        // Status 3 gives level 17 and status 4 gives 22.
        EXPECT_EQ(me->m_abDiplomacyLevel[2], 2 + 5 * c.status);
    }
}

TEST_F(HostilityTest, WarTowardsAGangAtPeaceGivesMinus32) {
    // A fall that lands on War: x = (250 + 238) / 2 = 244 with gang 2 at War with itself.
    CGangLeader* me = Gang(1);
    me->m_LastHostility[2] = 255;
    me->SetHostility(2, 250);
    Gang(2)->m_abStance[2] = 4;
    Gang(2)->m_abStance[1] = 1;
    me->UpdateHostilityToGangs();
    EXPECT_EQ(me->m_abStance[2], 4);
    EXPECT_EQ(me->GetHostility(2), 250 - 32);
}

TEST_F(HostilityTest, VolatilityDrawsOnlyFromEight) {
    CGangLeader* me = Gang(1);
    // Both values give v / 8 = 0, which could not serve as a modulus, so the draw has to be
    // skipped altogether.
    for (int v : {1, 7}) {
        SCOPED_TRACE(v);
        me->m_Character.m_Volatility = static_cast<uint8_t>(v);
        GameRandomSeed(99);
        me->m_LastHostility[2] = 180;
        me->SetHostility(2, 200);
        me->UpdateHostilityToGangs();
        EXPECT_EQ(me->GetHostility(2), 200) << "no random term";
        EXPECT_EQ(GameRandomState(), 99u) << "and no draw";
    }
    me->m_Character.m_Volatility = 63;  // v / 8 = 7, v / 16 = 3
    GameRandomSeed(99);
    // Gangs are handled in slot order and gang 1 takes no draw for itself, so gang 2's term is the
    // second number.
    GameRandom();  // gang 0's term comes first
    const int draw = GameRandom();
    // The seed is set again so that the update meets the same sequence as the two draws above.
    GameRandomSeed(99);
    me->m_LastHostility[2] = 180;
    me->SetHostility(2, 200);
    me->UpdateHostilityToGangs();
    // For a draw that is not negative the term runs from -3 to 3, centred on the 200 reached
    // without volatility.
    EXPECT_EQ(me->GetHostility(2), 200 + draw % 7 - 3);
}

TEST_F(HostilityTest, RequestedStatusesBecomeCurrent) {
    CGangLeader* me = Gang(1);
    const uint8_t now[4] = {1, 2, 3, 4}, requested[4] = {0, 4, 7, 2};
    std::copy(now, now + 4, me->m_abStance);
    std::copy(requested, requested + 4, me->m_abRequestedStance);
    // Requested status 7 has no level of its own: it is still copied as the current status, but
    // this planted 99 must stay.
    me->m_abDiplomacyLevel[2] = 99;
    me->UpdateDiplomacyLevels();
    // The old statuses are saved before the requested ones overwrite them; in the other order both
    // arrays would hold the requested values.
    EXPECT_EQ(std::vector<uint8_t>(me->m_abLastStance, me->m_abLastStance + 4), std::vector<uint8_t>(now, now + 4));
    EXPECT_EQ(std::vector<uint8_t>(me->m_abStance, me->m_abStance + 4),
              std::vector<uint8_t>(requested, requested + 4));
    EXPECT_EQ(std::vector<uint8_t>(me->m_abDiplomacyLevel, me->m_abDiplomacyLevel + 4),
              (std::vector<uint8_t>{2, 22, 99, 12}));
}

}  // namespace
