// A computer gang's recruits: the offer trimmed by difficulty, the three hiring tests, poached
// members of other gangs, and the recruiting lieutenants made from the hoods, the lieutenants
// or the offer.
#include <gtest/gtest.h>

#include "gang_city.h"

namespace {

class RecruitmentTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        m_City->m_Difficulty = 2;
        // Nothing passes the hiring tests unless a test says so.
        CGangLeader* g = Gang(1);
        g->m_Manpower = 100;
        g->m_Cash = 0;
        g->m_Character.m_Traits[1] = 0;
        // The gang's own hoods are the brightest: its recruiting lieutenant comes from them.
        for (int i = 0; i < 6; ++i) Hood(1, 500 + i)->m_bIntelligence = 100;
    }
    /// A free recruit of no gang on gang 1's offer.
    CHood* Offer(int32_t id, int wage = 10) {
        auto* h = new CHood;
        h->m_Id = id;
        h->SetWage(wage);
        h->m_dwMemberFlags.m_nMemberGang = 15;
        Gang(1)->m_Candidates.AddUnique(h);
        return h;
    }
    bool InPool(CGangMember* m) {
        for (CGangMember* p : m_City->m_HirePool)
            if (p == m) return true;
        return false;
    }
    bool Hired(CGangMember* m) {
        for (CGangMember* p : Gang(1)->m_Members)
            if (p == m) return true;
        return false;
    }
};

TEST_F(RecruitmentTest, TheOfferIsTrimmedByDifficultyButNeverBelowOne) {
    struct Case {
        int difficulty, offered, kept;
    };
    const Case cases[] = {{0, 10, 5}, {1, 10, 7}, {3, 4, 3}, {5, 10, 10}, {0, 1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.difficulty);
        m_City->m_Difficulty = static_cast<uint8_t>(k.difficulty);
        std::vector<CHood*> offered;
        for (int i = 0; i < k.offered; ++i) offered.push_back(Offer(100 + i));
        Gang(1)->m_Lieutenants2.DeleteAll();
        Gang(1)->Recruit();
        EXPECT_EQ(Gang(1)->m_Candidates.m_Count, k.kept);
        for (int i = k.kept; i < k.offered; ++i) EXPECT_TRUE(InPool(offered[size_t(i)])) << i;
        Gang(1)->m_Candidates.DeleteAll();
    }
}

TEST_F(RecruitmentTest, AHoodIsHiredByAnyOfTheThreeTests) {
    struct Case {
        const char* what;
        int32_t manpower, cash, wagesPaid, income;
        int t1;
        bool hired;
    };
    const Case cases[] = {
        {"small gang", 30 + 20 / 2 - 1, 0, 0, 0, 20, true},
        {"not small", 30 + 20 / 2, 0, 0, 0, 20, false},
        {"wages below income", 100, 0, 0, 10000, 0, true},
        {"rich: cash / 22 above wages paid", 100, 2200, 99, 0, 0, true},
        {"not rich", 100, 2200, 100, 0, 0, false},
        // With trait 1 at 22 there is no divisor: the test fails instead of dividing by 0.
        {"trait 22", 100, 1000000, 0, 0, 22, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGangLeader* g = Gang(1);
        g->m_Manpower = k.manpower;
        g->m_Cash = k.cash;
        g->m_anExpense[kWagesPaid] = k.wagesPaid;
        g->m_anIncome[kLegalIncome] = k.income;
        g->m_Character.m_Traits[1] = static_cast<uint8_t>(k.t1);
        g->m_Budget = 1000;
        // Suited to a refused collection, which asks for no skill.
        g->m_PlanningFlags = 1u << 7;
        CHood* x = Offer(200, 25);
        x->m_bIntelligence = 40;
        g->m_Lieutenants2.DeleteAll();
        g->Recruit();
        EXPECT_EQ(Hired(x), k.hired);
        if (k.hired) {
            EXPECT_EQ(g->m_Budget, 975) << "charged the wage it had";
            EXPECT_EQ(x->m_pBoss, g);
            EXPECT_EQ(g->m_Manpower, k.manpower + 1);
            EXPECT_EQ(g->m_Candidates.m_Count, 0);
        } else {
            g->m_Candidates.Remove(x);
            delete x;
        }
    }
}

TEST_F(RecruitmentTest, AFreeHoodMustSuitARefusedOrderOnceTheGangHasFourHoods) {
    CGangLeader* g = Gang(1);
    g->m_Manpower = 0;         // every test passes
    m_City->m_Difficulty = 4;  // the whole offer stays
    CHood* plain = Offer(300);
    CHood* killer = Offer(301);
    killer->m_bIntelligence = 40;
    for (int s : {kStealth, kIntimidation, kFirearms}) killer->m_Skills[s] = 20;
    g->m_PlanningFlags = 1u << 26;
    g->Recruit();
    EXPECT_FALSE(Hired(plain));
    EXPECT_TRUE(Hired(killer));
    EXPECT_EQ(g->m_PlanningFlags, 0u);
}

TEST_F(RecruitmentTest, APoachedMemberIsFoundAgainByIdAndJoins) {
    CGangLeader* g = Gang(1);
    CGangLeader* other = Gang(2);
    CHood* theirs = Hood(2, 400, 30);
    g->m_Candidates.AddUnique(theirs);
    g->m_Manpower = 0;
    g->m_Budget = 500;
    g->Recruit();
    EXPECT_EQ(other->m_Members.m_Count, 0);
    EXPECT_TRUE(Hired(theirs));
    EXPECT_EQ(theirs->m_pBoss, g);
    EXPECT_FALSE(InPool(theirs));
    EXPECT_EQ(g->m_Candidates.m_Count, 1) << "a poached member stays on the offer";
    EXPECT_EQ(g->m_Budget, 500 - theirs->m_nWage) << "charged his wage for this gang";
    g->ReleaseRecruits();
    EXPECT_TRUE(Hired(theirs));
    EXPECT_FALSE(InPool(theirs));
}

TEST_F(RecruitmentTest, RecruitingLieutenantsByTheNumberOfHoods) {
    struct Case {
        int hoods, lieutenants;
    };
    const Case cases[] = {{20, 3}, {10, 3}, {7, 2}, {2, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hoods);
        CGangLeader* g = Gang(1);
        g->m_Members.DeleteAll();
        g->m_Lieutenants2.DeleteAll();
        for (int i = 0; i < k.hoods; ++i) Hood(1, 600 + i)->m_bIntelligence = static_cast<uint8_t>(i);
        g->Recruit();
        ASSERT_EQ(g->m_Lieutenants2.m_Count, k.lieutenants);
        EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element->m_Id, 600 + k.hoods - 1)
            << "the best Intelligence first";
        EXPECT_EQ(g->m_Members.m_Count, k.hoods - k.lieutenants);
    }
}

TEST_F(RecruitmentTest, SixtyHoodsAtDifficultyZeroHireNobodyButStillMakeLieutenants) {
    CGangLeader* g = Gang(1);
    for (int i = 0; i < 54; ++i) Hood(1, 700 + i);
    m_City->m_Difficulty = 0;
    g->m_Manpower = 0;
    CHood* a = Offer(800);
    Offer(801);
    g->Recruit();
    EXPECT_FALSE(Hired(a));
    EXPECT_EQ(g->m_Candidates.m_Count, 1) << "the offer is still trimmed";
    EXPECT_EQ(g->m_Lieutenants2.m_Count, 3);
}

TEST_F(RecruitmentTest, WithEveryHoodAllocatedTheLieutenantsAreAskedNext) {
    CGangLeader* g = Gang(1);
    for (CGangMember* m : g->m_Members) m->m_dwMemberFlags.m_bAllocated = 1;
    CLieutenant* alone = Lieutenant(1, 900);
    CLieutenant* leader = Lieutenant(1, 901);
    CHood* member = Join<CHood>(1, 902);
    leader->m_Hoods.AddUnique(member);
    g->Recruit();
    // R = 6 x 30 / 100 = 1: the first team member of the first lieutenant with a team.
    ASSERT_EQ(g->m_Lieutenants2.m_Count, 1);
    EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element->m_Id, 902);
    EXPECT_EQ(leader->m_Hoods.m_Count, 0);
    // Without teams the first lieutenant himself moves over.
    g->m_Lieutenants2.DeleteAll();
    g->Recruit();
    ASSERT_EQ(g->m_Lieutenants2.m_Count, 1);
    EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element, alone);
    // With no lieutenant left, the first hood on offer is attached and made one; the budget
    // pays every recruit examined up to him.
    g->m_Lieutenants2.DeleteAll();
    g->m_Lieutenants.DeleteAll();
    auto* lawyer = new CGangMember;
    lawyer->m_Kind = 27;
    lawyer->SetWage(40);
    g->m_Candidates.AddUnique(lawyer);
    Offer(903, 15);
    g->m_Budget = 100;
    g->m_Manpower = 100;
    m_City->m_Difficulty = 4;
    g->Recruit();
    ASSERT_EQ(g->m_Lieutenants2.m_Count, 1);
    EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element->m_Id, 903);
    EXPECT_EQ(g->m_Budget, 100 - 40 - 15);
    g->m_Candidates.DeleteAll();
}

}  // namespace
