// A gang's end of week on a site block of the walk city: the tax, the budget and the campaign, the
// headquarters check, a dissolving gang's shorter week, the presence grid and the premises' order
// level; then the succession of a failed gang.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ai/goal.h"
#include "ai/tests/gang_city.h"
#include "datakit/quellatro/constants.h"
#include "map/map_cell.h"
#include "net/net_session.h"
#include "shell/game_constants.h"

namespace {

// Runs a gang's weekly update and its succession on a small prepared city and compares the fields
// they leave. The base fixture lays plain plots and gives each of the four gangs a headquarters; a
// test then sets money, flags or people by hand, calls WeeklyUpdate and reads the leader back. The
// succession fixture adds fixed constants, active gangs and open land, and its tests mark the
// leader dead before ResolveSuccession. Game constants outlive a test, so each fixture saves those
// it changes and restores them in TearDown. InList compares pointers for identity, and a last test
// holds the default constants to the ranges these rules need.
template <class L, class T>
bool InList(L& list, T* o) {
    for (auto* e : list)
        if (e == o) return true;
    return false;
}

class GangWeekEndTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        // Saved before a test can change it; the campaign test sets it to 2 and then to 0.
        m_Saved122 = GameConstant(122);
        // The site block holds plain plots, so that no part of an old building points into it.
        for (int x = 10; x < 15; ++x)
            for (int y = 10; y < 15; ++y) Put(x, y, new CPlot);
        // Gang g gets the plot at (10 + g, 11), so gang 1 has (11, 11). As the first premises of
        // its gang, each one also sets the base position.
        for (int g = 0; g < 4; ++g) m_Hq[g] = Premises(10 + g, 11, g);
    }
    // Clears the plots' links to gangs while the city still exists, so this has to come before the
    // base TearDown. The cast passes over tiles that are not plots.
    void TearDown() override {
        SetGameConstant(122, m_Saved122);
        for (int x = 10; x < 15; ++x)
            for (int y = 10; y < 15; ++y)
                if (auto* p = dynamic_cast<CPlot*>(m_City->GetTile(x, y))) p->m_pRunner = nullptr, p->m_pOwner = nullptr;
        GangCityTest::TearDown();
    }
    /// Premises of level 0 run by the gang, in its premises list; the first is its headquarters.
    CBusinessPremises* Premises(int x, int y, int g) {
        auto* p = Put(x, y, new CBusinessPremises);
        p->SetRunner(Gang(g));
        Gang(g)->m_Premises.AddUnique(p);
        // Only the first premises moves the base. A test that adds a second one therefore keeps
        // the headquarters where SetUp put it.
        if (Gang(g)->m_Premises.m_Count == 1) Gang(g)->m_BasePos = At(x, y, 48, 48);
        return p;
    }
    CBusinessPremises* m_Hq[4] = {};
    int32_t m_Saved122 = 0;
};

TEST_F(GangWeekEndTest, TheWeeksTaxBudgetAndCampaign) {
    struct Case {
        const char* name;
        int gang;
        // Income, wages and bribes go straight into the leader's books; cash is the amount before
        // the update.
        int32_t income, wages, bribes, cash;
        // Picks the budget's share of the money: half at 0, four fifths at 1.
        uint8_t opponents;
        bool accountant, evades;
        // Tax due is a fifth of the profit, rounded down: 199 gives 39, and a loss gives 0. The
        // budget is a share of the cash after tax less wages and bribes: (1000 - 39) x 4 / 5 =
        // 768, (1000 - 300 - 100) / 2 = 300, and (1000 - 100) / 2 = 450 when half of a tax of 200
        // is hidden.
        int32_t due, paid, budget;
    } cases[] = {
        {"profit 199", 1, 199, 0, 0, 1000, 1, false, false, 39, 39, 768},
        {"a loss", 1, 0, 0, 300, 1000, 0, false, false, 0, 0, 350},
        {"budget at setting 0", 1, 0, 300, 100, 1000, 0, false, false, 0, 0, 300},
        {"budget at setting 1", 1, 0, 300, 100, 1000, 1, false, false, 0, 0, 480},
        {"a computer gang's accountant hides", 1, 1000, 0, 0, 1000, 0, true, false, 200, 100, 450},
        {"a person's accountant pays all", 0, 1000, 0, 0, 1000, 0, true, false, 200, 200, 400},
        {"a person's accountant with the switch", 0, 1000, 0, 0, 1000, 0, true, true, 200, 100, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGangLeader* g = Gang(c.gang);
        m_City->m_Opponents = c.opponents;
        g->m_anIncome[kLegalIncome] = c.income;
        g->m_anExpense[kWagesPaid] = c.wages;
        g->m_anExpense[kBribes] = c.bribes;
        g->m_Cash = c.cash;
        CAccountant* a = nullptr;
        if (c.accountant) {
            a = Join<CAccountant>(c.gang, 700);
            // With this intelligence a hiding accountant halves the tax: 200 is due and 100 is
            // paid.
            a->m_bIntelligence = 128;
            // The switch matters for gang 0, the person's: his accountant hides only with it on.
            // Gang 1 hides with it off.
            a->m_bEvadesForAi = c.evades;
            g->m_pAccountant = a;
        }
        g->WeeklyUpdate();
        EXPECT_EQ(g->m_anCharge[kTaxDue], c.due);
        EXPECT_EQ(g->m_anCharge[kTaxPaid], c.paid);
        // Only the tax leaves the cash here. Wages and bribes already in the books lower the
        // budget but are not taken a second time.
        EXPECT_EQ(g->m_Cash, c.cash - c.paid);
        EXPECT_EQ(g->m_Budget, c.budget);
        if (a) {
            // The leader's pointer is dropped and the tile left before the delete, so that neither
            // refers to a freed accountant in the next row.
            g->m_pAccountant = nullptr;
            a->RemoveFromTile();
            delete a;
        }
        // Several rows share a gang, so every category is emptied, not just the three that the
        // rows set.
        for (int32_t& v : g->m_anIncome) v = 0;
        for (int32_t& v : g->m_anExpense) v = 0;
    }

    // The campaign costs the territory's value over constant 122; unaffordable, it is withdrawn.
    CGangLeader* g = Gang(2);
    for (int x = 0; x < 6; ++x) g->m_Territory.SetBit(x, 1);
    const int32_t value = g->GetTerritoryValue();
    // Keeps value / 2 - 1 well above zero, so that the unaffordable case is still a gang with
    // money.
    ASSERT_GT(value, 10);
    SetGameConstant(122, 2);
    g->m_bElectionCandidate = 1;
    // Exactly the price: with a divisor of 2, a territory worth 100 costs 50. Having just enough
    // must be accepted.
    g->m_Cash = value / 2;
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_bElectionCandidate, 1);
    EXPECT_EQ(g->m_anExpense[kOtherCosts], value / 2);
    // One less than the price. The candidacy ends and the cash stays whole, with no part payment.
    g->m_Cash = value / 2 - 1;
    g->m_anExpense[kOtherCosts] = 0;
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_bElectionCandidate, 0) << "withdrawn";
    EXPECT_EQ(g->m_Cash, value / 2 - 1);
    // A divisor of 0 in the data: the campaign costs nothing.
    SetGameConstant(122, 0);
    g->m_bElectionCandidate = 1;
    g->m_Cash = 0;
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_bElectionCandidate, 1);
    EXPECT_EQ(g->m_Cash, 0);
}

TEST_F(GangWeekEndTest, AHeadquartersThatGainedALevelMovesOrTheLeaderDies) {
    CGangLeader* g = Gang(1);
    // The second premises, at level 0, is the only place left to move to once the first gains a
    // level.
    CBusinessPremises* next = Premises(11, 12, 1);
    m_Hq[1]->SetLevel(1);
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_BasePos.m_X, next->m_X);
    EXPECT_EQ(g->m_BasePos.m_Y, next->m_Y);
    EXPECT_TRUE(g->IsAlive());
    // With no premises of level 0 left the leader dies, and nothing is paid.
    next->SetLevel(2);
    // Gives the gang someone to pay, so that unchanged cash shows the wages were skipped.
    Hood(1, 710, 50);
    g->m_Cash = 1000;
    // An arbitrary mark: any budget calculation would overwrite it.
    g->m_Budget = 77;
    g->WeeklyUpdate();
    EXPECT_FALSE(g->IsAlive());
    EXPECT_EQ(g->m_Cash, 1000);
    EXPECT_EQ(g->m_Budget, 77) << "the update ended at the check";
}

TEST_F(GangWeekEndTest, ADissolvingGangOnlyStepsItsPeopleOn) {
    CGangLeader* g = Gang(1);
    CHood* alive = Hood(1, 720, 50);
    CHood* dead = Hood(1, 721);
    dead->SetStatus(kDead);
    g->m_bEliminated = 1;
    g->m_Cash = 1000;
    // Another mark, to show that the shortened week leaves this field alone.
    g->m_WeekMarker = 9;
    // At a fifth this income would owe 1,000 in tax, the whole of the cash, so a tax step could
    // not go unnoticed.
    g->m_anIncome[kLegalIncome] = 5000;
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_Cash, 1000) << "no wages, no tax";
    EXPECT_EQ(g->m_WeekMarker, 9);
    EXPECT_EQ(g->m_Members.m_Count, 1);
    EXPECT_EQ(g->m_Members.m_Head->m_Element, alive);
    EXPECT_TRUE(InList(m_City->m_DeleteQueue, dead));
    // Taken off the queue before the delete, or the queue would keep a pointer to freed memory.
    m_City->m_DeleteQueue.Remove(dead);
    delete dead;
}

TEST_F(GangWeekEndTest, AFallenRecruitLeavesTheWorldInsteadOfBeingDropped) {
    CGangLeader* g = Gang(1);
    auto* alive = Join<CHood>(1, 722);
    auto* dead = Join<CHood>(1, 723);
    dead->SetStatus(kDead);
    g->m_Candidates.AddUnique(alive);
    g->m_Candidates.AddUnique(dead);
    // The same shortened week as for a dissolving gang; the recruit list has to be cleaned on that
    // path as well.
    g->m_bEliminated = 1;
    g->WeeklyUpdate();
    EXPECT_EQ(g->m_Candidates.m_Count, 1);
    EXPECT_EQ(g->m_Candidates.m_Head->m_Element, alive);
    // The recruit list was his only owner: off it, only the deletion queue can free him.
    EXPECT_TRUE(InList(m_City->m_DeleteQueue, static_cast<CMapObject*>(static_cast<CGangMember*>(dead))));
}

TEST_F(GangWeekEndTest, TheSetAsideHoodsRejoinUnlessStillHeld) {
    CGangLeader* g = Gang(1);
    struct Case {
        const char* what;
        bool held;
        uint32_t status;
        bool rejoins;
    } cases[] = {
        {"a free hood rejoins", false, kAlive, true},
        {"a dying one is set back to alive and rejoins", false, kDying, true},
        {"one still held stays set aside", true, kAlive, false},
    };
    std::vector<CHood*> hoods;
    for (const Case& c : cases) {
        CHood* h = Hood(1, 740 + static_cast<int32_t>(hoods.size()));
        // Moved from the active list to the set-aside one by hand, so each hood starts in exactly
        // one of the two. The checks below require the same afterwards.
        g->m_Members.Remove(h);
        g->m_Members2.AddUnique(h);
        h->m_dwMemberFlags.m_bHeld = c.held ? 1 : 0;
        h->SetStatus(c.status);
        hoods.push_back(h);
    }
    g->WeeklyUpdate();
    for (size_t i = 0; i < hoods.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(InList(g->m_Members, hoods[i]), cases[i].rejoins);
        EXPECT_EQ(InList(g->m_Members2, hoods[i]), !cases[i].rejoins);
        // Holds for all three: the dying one is revived, and the held one was alive from the
        // start.
        EXPECT_EQ(hoods[i]->GetStatus(), kAlive);
    }
}

TEST_F(GangWeekEndTest, LieutenantsAreasShrinkToThePresenceAndOrderLevelsWrapInTheirByte) {
    CGangLeader* g = Gang(1);
    CLieutenant* l = Lieutenant(1, 730);
    // Starts from the whole map, so whatever is missing afterwards was removed by the update.
    l->m_TerritoryGrid.SetAll();
    for (int y = 0; y < m_City->GetBlocksHigh(); ++y)
        for (int x = 0; x < m_City->GetBlocksWide(); ++x) m_City->GetCell(x, y)->m_OwnedTiles[1] = 0;
    // The gang's only presence, and so the one block that the lieutenant's area may keep.
    m_City->GetCell(2, 3)->m_OwnedTiles[1] = 1;
    m_Hq[1]->m_Byte = 0;
    g->m_nHiddenFunds = 0;
    g->WeeklyUpdate();
    EXPECT_EQ(l->m_TerritoryGrid.CountSet(), 1);
    EXPECT_TRUE(l->m_TerritoryGrid.TestBit(2, 3));
    EXPECT_EQ(g->m_BestBlocks, 1);
    EXPECT_EQ(m_Hq[1]->m_Byte, 255) << "below 0 it wraps";
    // With hidden funds of 5,000 the level rises by 4: 253 + 4 = 257, which a byte holds as 1.
    m_Hq[1]->m_Byte = 253;
    g->m_nHiddenFunds = 5000;
    g->WeeklyUpdate();
    EXPECT_EQ(m_Hq[1]->m_Byte, 1) << "above 255 too";
    m_City->GetCell(2, 3)->m_OwnedTiles[1] = 0;
}

class SuccessionTest : public GangWeekEndTest {
protected:
    void SetUp() override {
        GangWeekEndTest::SetUp();
        m_Saved127 = GameConstant(127);
        m_Saved128 = GameConstant(128);
        // Fixed limits, whatever the data says: a loyalty above 200 makes a hood leave, and a
        // hostility more than 50 above his favour makes him break away.
        SetGameConstant(127, 200);
        SetGameConstant(128, 50);
        for (int g = 0; g < 4; ++g) {
            m_City->m_GangActive[g] = 1;
            Gang(g)->m_Cash = 1000;
        }
        // Open land, so that a successor has room.
        for (int y = 0; y < m_City->GetBlocksHigh(); ++y)
            for (int x = 0; x < m_City->GetBlocksWide(); ++x) {
                CMapCell* c = m_City->GetCell(x, y);
                c->m_Type = 1;
                for (uint8_t& o : c->m_OwnedTiles) o = 0;
            }
    }
    // Restores its own two constants first; the base then restores constant 122 and clears the
    // plots.
    void TearDown() override {
        SetGameConstant(127, m_Saved127);
        SetGameConstant(128, m_Saved128);
        GangWeekEndTest::TearDown();
    }
    // Adds a hood to gang 1. His claim to lead is intelligence + 4 x organisation, so (100, 10)
    // scores 140 and (50, 30) scores 170. A loyalty of 100 is under constant 127 and keeps him in
    // the gang.
    CHood* Able(int32_t id, int intelligence, int organisation) {
        CHood* h = Hood(1, id);
        h->m_bIntelligence = static_cast<uint8_t>(intelligence);
        h->m_Skills[kOrganization] = static_cast<uint8_t>(organisation);
        h->m_bLoyalty = 100;
        return h;
    }
    int32_t m_Saved127 = 0, m_Saved128 = 0;
};

TEST_F(SuccessionTest, ASharePastAHundredTakesNoMoreThanTheOldGangHolds) {
    CGangLeader* old = Gang(1);
    for (int32_t id : {831, 832, 833}) Able(id, 100, 10);
    // Two crew leaders of no lieutenant: demoted after the hoods were counted, they follow too.
    Crew(1, 834, {}), Crew(1, 835, {});
    m_Hq[1]->m_BusinessType = 10;
    Premises(11, 12, 1);
    old->m_Cash = 9000;
    old->m_Stock[0] = 7;
    old->SetStatus(kDead);
    old->ResolveSuccession();
    CGangLeader* first = Gang(1);
    ASSERT_NE(first, old);
    // Three hoods were counted but four follow, which makes a share of 133 percent. Uncapped, that
    // would hand over 11,970 of the 9,000 in cash.
    EXPECT_EQ(first->m_Members.m_Count, 4) << "a share of 4 x 100 / 3";
    EXPECT_EQ(first->m_Cash, 9000);
    EXPECT_EQ(first->m_Stock[0], 7);
    EXPECT_EQ(first->m_Premises.m_Count, 2);
    // The old leader can still be read here because a succession puts him on the deletion queue
    // instead of freeing him at once.
    EXPECT_EQ(old->m_Cash, 0);
}

// The parameter is an index, not the case itself: some cases capture the fixture, so the table can
// only be built inside the test body.
class WeakGang : public SuccessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(WeakGang, IsDissolved) {
    struct Case {
        const char* name;
        std::function<void(CGangLeader&)> set;
        bool bankrupt;
    } cases[] = {
        {"in debt", [](CGangLeader& g) { g.m_Cash = -5; }, true},
        {"under 2,000 in cash", [](CGangLeader& g) { g.m_Cash = 1999; }, false},
        {"the least manpower", [this](CGangLeader&) {
             // Ids 800 to 803, 820 to 823 and 830 to 833, clear of gang 1's 811 to 813.
             for (int g : {0, 2, 3})
                 for (int i = 0; i < 4; ++i) Hood(g, 800 + g * 10 + i);
         }, false},
        {"a fifth of the largest cash", [this](CGangLeader&) { Gang(2)->m_Cash = 50005; }, false},
        {"a lone gang", [this](CGangLeader&) { for (int g : {0, 2, 3}) m_City->m_GangActive[g] = 0; }, false},
        {"only two hoods", [](CGangLeader& g) {
             // Leaves two of the three hoods.
             CGangMember* m = g.m_Members.m_Head->m_Element;
             g.m_Members.Remove(m);
             m->LeaveGang();
         }, false},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    CGangLeader* g = Gang(1);
    for (int32_t id : {811, 812, 813}) Able(id, 100, 10);
    // Strong enough by default to go on. A fifth of the 50,005 that one case gives gang 2 is
    // 10,001, just above this.
    g->m_Cash = 10000;
    g->SetStatus(kDead);
    // Comes after the defaults, so that a case can override the cash or remove a hood already
    // added.
    c.set(*g);
    const int32_t entries = m_Report.GetEntryCount();
    g->ResolveSuccession();
    EXPECT_EQ(Gang(1), g) << "no successor";
    EXPECT_EQ(g->m_Members.m_Count, 0);
    EXPECT_EQ(g->m_Premises.m_Count, 0);
    EXPECT_EQ(m_Report.GetEntryCount() - entries, c.bankrupt ? 1 : 0);
}

// The end is exclusive: 0 to 5 for the six cases. A new case needs a higher end to be run.
INSTANTIATE_TEST_SUITE_P(Succession, WeakGang, ::testing::Range(0, 6));

TEST_F(SuccessionTest, TheAblestLoyalHoodLeadsOnAndTheTurnedOnesBreakAway) {
    CGangLeader* old = Gang(1);
    // Frees a slot for the breakaway; SetUp made all four gangs active.
    m_City->m_GangActive[3] = 0;
    CHood* a = Able(821, 100, 10);          // 140
    CHood* b = Able(822, 50, 30);           // 170: the successor
    // Ties with the hood before him at 170. The earlier one in the list wins, which fixes who
    // succeeds.
    CHood* c = Able(823, 170, 0);           // 170, later
    // The highest score of all, 250 + 4 x 60 = 490, yet he is passed over because of his loyalty.
    CHood* content = Able(824, 250, 60);
    content->m_bLoyalty = 201;              // above constant 127: leaves
    CHood* e = Able(825, 90, 20);           // the breakaway's leader
    CHood* f = Able(826, 10, 1);
    // 200 - 100 = 100 is above the limit of 50, so both turn from gang 1.
    for (CHood* h : {e, f}) h->SetHostility(1, 200), h->SetFavour(1, 100);
    m_Hq[1]->m_BusinessType = 10;
    CBusinessPremises* second = Premises(11, 12, 1);
    CBusinessPremises* third = Premises(12, 12, 1);
    old->m_Cash = 10000;
    old->m_Stock[5] = 100;
    old->SetStatus(kDead);
    const int32_t entries = m_Report.GetEntryCount();
    old->ResolveSuccession();

    CGangLeader* first = Gang(1);
    ASSERT_NE(first, old);
    // The successor is a new leader object that carries the hood's id.
    EXPECT_EQ(first->m_Id, b->m_Id);
    EXPECT_EQ(first->m_Kind, 30);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(first->m_GangNumber, 1);
    EXPECT_EQ(first->m_BasePos.m_X, m_Hq[1]->m_X);
    EXPECT_EQ(first->m_Members.m_Count, 2);
    EXPECT_EQ(first->m_Members.m_Head->m_Element, a);
    EXPECT_EQ(a->m_pBoss, first);
    EXPECT_EQ(first->m_Members.m_Head->m_Next->m_Element, c);
    EXPECT_EQ(first->m_GoalTree.m_pRoot->m_Type, 49);
    // Six hoods counted: the first gang's two take a third of the money, of the premises none.
    EXPECT_EQ(first->m_Cash, 3300);
    // The share of 33 percent of three premises rounds down to none, leaving just the
    // headquarters.
    EXPECT_EQ(first->m_Premises.m_Count, 1);
    // A third of the old stock, 33 of 100, comes on top of the amount a new gang starts with.
    EXPECT_EQ(first->m_Stock[5], GameConstant(5) + 33);

    CGangLeader* breakaway = Gang(3);
    ASSERT_NE(breakaway, nullptr);
    EXPECT_EQ(breakaway->m_Id, e->m_Id);
    EXPECT_EQ(breakaway->m_GangNumber, 3);
    EXPECT_EQ(m_City->m_GangActive[3], 1);
    EXPECT_EQ(breakaway->m_BasePos.m_X, second->m_X);
    // The breakaway's first premises becomes its headquarters and takes the same type as the old
    // one.
    EXPECT_EQ(second->m_BusinessType, 10);
    EXPECT_EQ(breakaway->m_Members.m_Count, 1);
    EXPECT_EQ(f->m_pBoss, breakaway);
    EXPECT_EQ(f->GetGang(), 3);
    // The breakaway takes what is left.
    EXPECT_EQ(breakaway->m_Cash, 6700);
    EXPECT_EQ(breakaway->m_Premises.m_Count, 2);
    EXPECT_EQ(third->GetRunner(), breakaway);
    EXPECT_EQ(old->m_Cash, 0);

    EXPECT_EQ(content->m_pBoss, nullptr) << "a contented hood leaves";
    // One entry covers both new gangs.
    EXPECT_EQ(m_Report.GetEntryCount() - entries, 1) << "the succession entry";
    EXPECT_TRUE(InList(m_City->m_DeleteQueue, static_cast<CMapObject*>(static_cast<CGangMember*>(old))));
}

}  // namespace

namespace {

// The rules read constant 121 as a territory in blocks, 122 as a divisor, 127 on the contentment
// scale and 128 on the hostility-less-favour scale; the default data must fit those readings.
TEST(DefaultConstants, FitTheGangRulesReadings) {
    const std::vector<int32_t> c = datakit::quellatro::defaultConstants();
    // Constants are numbered from 1 and the vector from 0: constant 5 is element 4. With at(), a
    // list that is too short throws instead of reading past its end.
    auto constant = [&c](int n) { return c.at(size_t(n - 1)); };
    EXPECT_GT(constant(121), 0);
    // 40 x 32 = 1,280 blocks is the whole map; a larger value could never be reached.
    EXPECT_LE(constant(121), 40 * 32);
    EXPECT_NE(constant(122), 0);
    EXPECT_GE(constant(127), 0);
    EXPECT_LT(constant(127), 255) << "some hoods stay at a succession";
    // The difference of two bytes runs from -255 to 255, and the limit has to lie inside that.
    EXPECT_GT(constant(128), -255);
    EXPECT_LT(constant(128), 255);
    EXPECT_GT(constant(5), 0) << "bombs";
    EXPECT_GT(constant(7), 0) << "cars";
}

}  // namespace
