// The four gangs of a new game: each starting organisation as a headless new game leaves it,
// and the same gangs from the same seed.
#include <gtest/gtest.h>

#include <filesystem>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/tests/new_city_fixture.h"
#include "gang/gangster.h"
#include "host/files.h"
#include "movement/vehicle_kinds.h"
#include "map/people.h"

namespace {

// Builds whole new games from a seed through NewCityFixture and inspects the four gang leaders
// that come out. The setup options are global and have to be set before Build, whose result of 1
// is asserted before C() gives the city to read. FromTemplate serves the seven free hoods, whose
// values may vary within a profile, while the lieutenant and his team hood are compared with exact
// skills. The repeat test compares text dumps of whole builds, and the derived fixture looks at
// the smallest crew used here, size two.
class GangStartTest : public NewCityFixture {
protected:
    /// 1 when every value lies in the template's ranges.
    static bool FromTemplate(const CHood* h, const CCharGenProfile& p) {
        // The range is half open: base 10 with range 5 accepts 10 to 14. A range of 0 or less
        // accepts any value, so such an entry is not checked.
        auto in = [](int v, int base, int range) { return range <= 0 || (v >= base && v < base + range); };
        if (!in(h->m_bIntelligence, p.m_nIntelligenceBase, p.m_nIntelligenceRange)) return false;
        for (int i = 0; i < 10; ++i)
            if (!in(h->m_Skills[i], p.m_anSkillBase[i], p.m_anSkillRange[i])) return false;
        return true;
    }
};

TEST_F(GangStartTest, ANewGameStartsFourGangsOfTheChosenSize) {
    g_GameSetup.m_Options.m_StartingHoods = 9;
    ASSERT_TRUE(datakit::writeFile(m_Install.path() / "AILog2.txt", std::string("old log\n")));
    ASSERT_EQ(Build(5), 1);
    city& c = C();
    EXPECT_FALSE(std::filesystem::exists(m_Install.path() / "AILog2.txt")) << "the old computer log goes";
    const uint8_t lieutenantSkills[10] = {8, 20, 20, 4, 35, 12, 20, 32, 32, 40};
    const uint8_t teamSkills[10] = {12, 32, 32, 4, 12, 12, 40, 20, 20, 12};
    // Indices into the profile table, in the order of the leader's member list; 9 comes twice. The
    // largest is 16, hence the check below that the table holds more than 16.
    const int templates[7] = {10, 9, 6, 9, 7, 16, 5};
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        CGangLeader* L = c.m_Gangs[g];
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(L->m_GangNumber, g);
        // 1 leader + 1 lieutenant + 1 team hood + 7 free hoods + 1 runner = 11.
        EXPECT_EQ(L->GetManpower(), 11) << "size 9: the leader and nine more, and the headquarters' runner";
        EXPECT_EQ(L->m_Manpower, L->GetManpower());
        EXPECT_EQ(L->m_HomeX, L->m_BasePos.m_X);
        EXPECT_EQ(L->m_HomeY, L->m_BasePos.m_Y);
        EXPECT_EQ(L->m_Pos.m_X, L->m_BasePos.m_X) << "the leader stands at the headquarters";
        EXPECT_STRNE(L->m_szShortName, "");
        EXPECT_EQ(L->m_szShortName[0], L->m_szFirstName[0]);
        EXPECT_EQ(L->m_GoalTree.m_pGang, L);
        // One less than the chosen size: 8 for size 9 here, 1 for size 2 below.
        EXPECT_EQ(L->m_Stock[1], 8);
        // The cars, parked near the headquarters and the gang's own.
        ASSERT_EQ(L->m_Vehicles.m_Count, GameConstant(7));
        for (CVehicle* v : L->m_Vehicles) {
            EXPECT_NE(v->m_Flags & 4, 0u);
            EXPECT_EQ(v->m_Kind, 13);
        }
        // One lieutenant with one team hood, both male and on good terms with the gang.
        ASSERT_EQ(L->m_Lieutenants.m_Count, 1);
        CLieutenant* lt = L->m_Lieutenants.m_Head->m_Element;
        EXPECT_EQ(std::memcmp(lt->m_Skills, lieutenantSkills, 10), 0);
        EXPECT_EQ(lt->m_bIntelligence, 160);
        ASSERT_EQ(lt->m_Hoods.m_Count, 1);
        auto* team = dynamic_cast<CHood*>(lt->m_Hoods.m_Head->m_Element);
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(std::memcmp(team->m_Skills, teamSkills, 10), 0);
        EXPECT_EQ(team->m_pTeamLeader, lt);
        for (CHood* h : {static_cast<CHood*>(lt), team}) {
            EXPECT_EQ(h->GetSex(), 0);
            EXPECT_EQ(h->m_pBoss, L);
            EXPECT_EQ(h->GetHostility(g), 128);
            EXPECT_EQ(h->GetFavour(g), 128);
            EXPECT_GE(h->m_bLoyalty, 64);
            EXPECT_LT(h->m_bLoyalty, 192);
            for (int k = 0; k < 4; ++k) EXPECT_TRUE(h->IsKnownToGang(k));
        }
        // Seven free hoods from the templates in order: the generated table holds them all.
        ASSERT_GT(c.m_CharGen.m_nCount, 16);
        // An assertion, since a longer list would read past the seven entries of templates in the
        // loop.
        ASSERT_EQ(L->m_Members.m_Count, 7);
        int i = 0;
        for (CGangMember* m : L->m_Members) {
            auto* h = dynamic_cast<CHood*>(m);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->m_pBoss, L);
            EXPECT_EQ(h->m_pTeamLeader, nullptr);
            EXPECT_TRUE(FromTemplate(h, c.m_CharGen.m_Profiles[size_t(templates[i])])) << "hood " << i;
            ++i;
        }
    }
}

TEST_F(GangStartTest, TheSameSeedStartsTheSameGangs) {
    ASSERT_EQ(Build(12), 1);
    const std::string first = Dump();
    // A second build in the same process must not be affected by what the first one left behind.
    ASSERT_EQ(Build(12), 1);
    EXPECT_EQ(Dump(), first);
    // Another seed has to change the dump; otherwise the equality above would also hold for a dump
    // that ignores the seed.
    ASSERT_EQ(Build(13), 1);
    EXPECT_NE(Dump(), first);
}

}  // namespace

namespace {

class GangStartSizeTest : public GangStartTest {};

TEST_F(GangStartSizeTest, SizeTwoGivesTheLeaderALieutenantAndATeamHoodAtNoCostAndNoOldLog) {
    g_GameSetup.m_Options.m_StartingHoods = 2;
    // With no log present, the build must still succeed when it has nothing to remove.
    ASSERT_FALSE(std::filesystem::exists(m_Install.path() / "AILog1.txt"));
    ASSERT_EQ(Build(8), 1);
    city& c = C();
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        CGangLeader* L = c.m_Gangs[g];
        EXPECT_EQ(L->m_Members.m_Count, 0) << "no free hoods";
        ASSERT_EQ(L->m_Lieutenants.m_Count, 1);
        CLieutenant* lt = L->m_Lieutenants.m_Head->m_Element;
        EXPECT_EQ(lt->m_Hoods.m_Count, 1);
        ASSERT_NE(L->m_GoalTree.m_pRoot, nullptr);
        EXPECT_EQ(L->m_GoalTree.m_pRoot->m_Type, 49) << "Win Game";
        EXPECT_EQ(L->m_Stock[1], 1);
        // The opening week cost nothing: every gang still has the money all started with.
        EXPECT_EQ(L->m_Cash, c.m_Gangs[0]->m_Cash);
        const char* team = lt->GetTeamName();
        ASSERT_NE(team, nullptr);
        const std::string first = lt->GetFirstName();
        // The form follows the last letter: James gives James' team, Tom gives Tom's team. The
        // empty check comes first because back() on an empty string is undefined.
        EXPECT_EQ(std::string(team), first + (!first.empty() && first.back() == 's' ? "' team" : "'s team"));
    }
}

}  // namespace
