// A computer gang's weekly turn: the order groups and what each wants, the leaders and hoods
// given in three passes, the refusals of the lieutenants' schedules, the weapons, the crews'
// departures, the pending hostility and the turn steps of computer and player gangs.
#include <gtest/gtest.h>

#include <vector>

#include "ai/order_group.h"
#include "gang_city.h"
#include "goal_type_seam.h"
#include "law/lawyer.h"
#include "movement/vehicle_kinds.h"
#include "orders/order_lists.h"
#include "scripted_answers.h"
#include "shell/session.h"

namespace {

/// Proposals the scripted root goal makes every turn: plan number, order type, people.
struct Proposal {
    int plan, type, people;
};
// File-level state, because the two handlers below receive only a goal and a list. A test fills
// g_Script before it runs a week, and SetUp empties it again so that one test's proposals do not
// reach the next.
std::vector<Proposal> g_Script;
int g_RecruitGoalRuns = 0;
int g_RecruitProposals = 0;

// Turns each script entry into an order on the goal's list, in script order. The people count goes
// through OrderPeople into a byte, so script values must stay within 0 to 255. An empty script
// proposes nothing and still returns 1.
uint8_t ScriptedRoot(CGoal& goal, CList<CGoalOrder>& list) {
    for (const Proposal& p : g_Script) {
        CGoalOrder* o = goal.NewOrder(p.type);
        o->m_PlanNumber = p.plan;
        OrderPeople(o->m_Order) = static_cast<uint8_t>(p.people);
        CGoal::Propose(list, o);
    }
    return 1;
}

// Counts its own runs, so a test can tell "the goal did not run" from "it ran and proposed
// nothing". The proposals are alike, type 15, which leaves their number as the only thing a later
// cut can change.
uint8_t ScriptedRecruiting(CGoal& goal, CList<CGoalOrder>& list) {
    ++g_RecruitGoalRuns;
    for (int i = 0; i < g_RecruitProposals; ++i) CGoal::Propose(list, goal.NewOrder(15));
    return 1;
}

// The goal type whose handler SetUp swaps for ScriptedRoot and on which it starts gang 1's goal
// tree. The two uses must agree, or the tree would run another handler and the script would go
// unread.
constexpr int kRootType = 49;

// Puts gang 1 under a scripted root goal, with gang 0 as the player's. A test sets g_Script and
// the sort ranks, runs one step of the week on gang 1 and looks at the teams, stocks and flags
// left behind. The scheduling, planning and starting of teams can be replaced through Scripted().
class ComputerWeekTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        // SetGoalTypeHandler returns the handler it replaces. Both old ones are kept because the
        // table outlives the test, and TearDown has to put them back for whatever runs next.
        m_OldRoot = SetGoalTypeHandler(kRootType, ScriptedRoot);
        m_OldRecruit = SetGoalTypeHandler(30, ScriptedRecruiting);
        g_Script.clear();
        g_RecruitGoalRuns = 0;
        g_RecruitProposals = 0;
        m_City->m_pPlayerGang = Gang(0);
        // At difficulty 2 the recruiting goal's proposals are not cut (8 stay 8), so tests that
        // leave the difficulty alone see the whole list.
        m_City->m_Difficulty = 2;
        Gang(1)->m_GoalTree.Start(kRootType, Gang(1), 0);
    }
    // Undoes SetUp in reverse: the goal trees are emptied while the scripted handlers are still
    // installed and the city still exists, then the handlers go back, then the base class takes
    // its turn.
    void TearDown() override {
        for (CGangLeader* g : m_City->m_Gangs)
            if (g) g->m_GoalTree.Clear();
        SetGoalTypeHandler(kRootType, m_OldRoot);
        SetGoalTypeHandler(30, m_OldRecruit);
        GangCityTest::TearDown();
    }
    /// n free hoods of gang 1 with the Intelligence given, ids from 100.
    void Hoods(int n, int intelligence = 50) {
        for (int i = 0; i < n; ++i) Hood(1, 100 + i)->m_bIntelligence = static_cast<uint8_t>(intelligence);
    }
    // The size of each team in the order of the gang's lieutenants, without the leader himself: a
    // group of four people reads as 3. Hoods, followers and sub-leaders count one each, and a
    // sub-leader's own followers are added, so the result does not depend on how the week's plan
    // split the team.
    std::vector<int> TeamSizes() {
        std::vector<int> sizes;
        // The week's plan has already put some of each team into sub-teams.
        for (CLieutenant* l : Gang(1)->m_Lieutenants) {
            int n = l->m_Hoods.m_Count + l->m_Followers.m_Count + l->m_SubLeaders.m_Count;
            for (CGangster* g : l->m_SubLeaders) n += g->m_Followers.m_Count;
            sizes.push_back(n);
        }
        return sizes;
    }
    CGoal::Handler m_OldRoot = nullptr, m_OldRecruit = nullptr;
};

// Traces five proposals into three groups. The first takes 6, then 6 again for the unlisted type
// whose own 9 is ignored, and is full at 12. The next two, of 2 and 1 people, share a second group
// of 3 under the same plan number. The last has another plan number and so gets a group of its
// own.
TEST_F(ComputerWeekTest, GroupsGatherProposalsByPlanAndPassOverFullOnes) {
    CGangLeader* g = Gang(1);
    m_City->m_CrimeKinds[1].m_bSortRank = 3;
    m_City->m_CrimeKinds[31].m_bSortRank = 9;
    CGoal goal(kRootType, g, &g->m_GoalTree, 0);
    CList<CGoalOrder> proposals;
    auto add = [&](int plan, int type, int people, int offset) {
        CGoalOrder* p = goal.NewOrder(type);
        p->m_PlanNumber = plan;
        p->m_PriorityOffset = offset;
        OrderPeople(p->m_Order) = static_cast<uint8_t>(people);
        proposals.AddUnique(p);
    };
    add(1, 1, 6, 0);   // plan 1: size 6
    add(1, 31, 9, 0);  // an unlisted type carries the need before it: size 12
    add(1, 1, 2, -2);  // the full group is passed over (f + 4): a new group
    add(1, 1, 1, -3);  // joins the second group, which lowers its time
    add(2, 1, 4, 0);
    CList<COrderGroup> groups;
    g->GroupOrderRequests(proposals, groups);
    // The proposals have moved: the input list is left empty and the groups hold them now.
    EXPECT_EQ(proposals.m_Count, 0);
    ASSERT_EQ(groups.m_Count, 3);
    COrderGroup* a = groups.GetAt(0)->m_Element;
    COrderGroup* b = groups.GetAt(1)->m_Element;
    COrderGroup* c = groups.GetAt(2)->m_Element;
    EXPECT_EQ(a->m_Size, 12);
    EXPECT_EQ(a->m_Proposals.m_Count, 2);
    // The time is the earliest among the group's proposals: type 1 gives rank 3 + offset 0, and
    // the later type 31 with rank 9 does not push it back.
    EXPECT_EQ(a->m_Time, 3);
    EXPECT_EQ(b->m_Size, 3);
    EXPECT_EQ(b->m_Time, 0) << "base 3 + offset -3 beats the new group's 3 + 4";
    EXPECT_EQ(c->m_PlanNumber, 2);
    EXPECT_EQ(c->m_Time, 3);
    groups.DeleteAll();
}

// Each case puts two orders of 3 people into one group. Types whose needs add up want 3 + 3 = 6,
// the others can share the same people and want the largest single need, 3. The skill mask is
// expected to match OrderSkillMask for the type, and a type without skills gives 0.
TEST_F(ComputerWeekTest, AssessAddsOrRaisesWantedAndGathersSkills) {
    struct Case {
        int type, wantedAfterTwoOfThree;
        int mask;
    };
    const int f = 1 << kFirearms, s = 1 << kStealth, i = 1 << kIntimidation;
    const Case cases[] = {
        {1, 6, f},
        {2, 6, (1 << kBusiness) | (1 << kOrganization)},
        {7, 6, 0},
        {14, 6, (1 << kArson) | s | f},
        {18, 6, i},
        {20, 3, s | i | f},
        {24, 3, (1 << kFists) | s | i | (1 << kKnives)},
        {25, 3, 1 << kExplosives},
        {28, 3, 1 << kArson},
        {31, 3, 0},
    };
    for (const Case& k : cases) {
        COrderGroup g;
        for (int n = 0; n < 2; ++n) {
            auto* p = new CGoalOrder;
            p->m_Order.m_Type = static_cast<uint8_t>(k.type);
            OrderPeople(p->m_Order) = 3;
            g.m_Proposals.AddUnique(p);
        }
        // A stale value larger than any need here. Assess has to work the largest need out afresh,
        // since taking the maximum with the old value would leave 40.
        g.m_LargestNeed = 40;
        g.Assess();
        EXPECT_EQ(g.m_Wanted, k.wantedAfterTwoOfThree) << "type " << k.type;
        EXPECT_EQ(g.m_SkillMask, k.mask) << "type " << k.type;
        EXPECT_EQ(g.m_LargestNeed, 3) << "type " << k.type;
        EXPECT_EQ(OrderSkillMask(k.type), k.mask);
    }
}

// A hood's worth for a mask is the average of Intelligence and the skill asked for; for a leader
// Organization is added on top. That is why the same hoods give a different winner for a team
// place and for the leadership. The allocated and the held hood have the highest Intelligence, so
// they would win if they were not passed over.
TEST_F(ComputerWeekTest, TheBestHoodSkipsAllocatedAndHeldOnesAndKeepsTheFirstOfEquals) {
    CGangLeader* g = Gang(1);
    CHood* marked = Hood(1, 10);
    marked->m_bIntelligence = 200;
    marked->m_dwMemberFlags.m_bAllocated = 1;
    // In custody: neither taken for a team nor made a leader.
    CHood* held = Hood(1, 14);
    held->m_bIntelligence = 250;
    held->m_Skills[kOrganization] = 90;
    held->m_dwMemberFlags.m_bHeld = 1;
    CHood* first = Hood(1, 11);
    CHood* equal = Hood(1, 12);
    CHood* organiser = Hood(1, 13);
    first->m_bIntelligence = equal->m_bIntelligence = 60;
    first->m_Skills[kFirearms] = equal->m_Skills[kFirearms] = 20;  // (60 + 20) / 2 = 40
    organiser->m_bIntelligence = 40;
    organiser->m_Skills[kFirearms] = 20;  // 30, but Organization 30 lifts him to 60 as a leader
    organiser->m_Skills[kOrganization] = 30;
    // Two hoods tie at 40 and the organiser has 30. The first in the list wins the tie, and he is
    // taken off the gang's list, leaving four of five.
    EXPECT_EQ(g->TakeBestHood(1 << kFirearms), first);
    EXPECT_EQ(g->m_Members.m_Count, 4);
    CLieutenant* l = g->MakeGroupLeader(1 << kFirearms);
    ASSERT_NE(l, nullptr);
    // Organiser 30 + 30 = 60 beats the remaining hood's 40. The promotion makes a new lieutenant
    // object under the same id, while the old hood object is only marked deleted, so pointers to
    // it no longer mean a member of the gang.
    EXPECT_EQ(l->m_Id, 13);
    EXPECT_EQ(organiser->GetStatus(), uint32_t(kDeleted));
    EXPECT_EQ(g->m_Lieutenants.m_Count, 1);
    EXPECT_EQ(g->TakeBestHood(0), equal);
    EXPECT_EQ(g->TakeBestHood(0), nullptr) << "only the allocated and the held hood are left";
    EXPECT_EQ(g->MakeGroupLeader(0), nullptr);
    EXPECT_EQ(held->GetStatus(), uint32_t(kAlive));
    // TakeBestHood took these two off the gang's list and nobody else received them, so the test
    // has to delete them itself.
    delete first;
    delete equal;
}

TEST_F(ComputerWeekTest, PassesServeWantsFirstThenSweepsThenRoundTheGroups) {
    // Three groups of two area orders of 2 people each: each wants 4, its largest need is 2.
    m_City->m_CrimeKinds[12].m_bSortRank = 1;
    m_City->m_CrimeKinds[15].m_bSortRank = 2;
    m_City->m_CrimeKinds[7].m_bSortRank = 3;
    // The sort ranks 1, 2 and 3 put the groups in plan order, which is the order the expected team
    // sizes are listed in.
    g_Script = {{1, 12, 2}, {1, 12, 2}, {2, 15, 2}, {2, 15, 2}, {3, 7, 2}, {3, 7, 2}};
    struct Case {
        int hoods;
        std::vector<int> teams;
    };
    // 6 go in the first pass (a leader and one hood each); sweeps serve 1, then 2, then 3
    // groups while they want; the third pass hands out the rest round the groups.
    const Case cases[] = {{8, {3, 1, 1}}, {10, {3, 3, 1}}, {12, {3, 3, 3}}, {14, {4, 4, 3}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hoods);
        CGangLeader* g = Gang(1);
        Hoods(k.hoods);
        g->AllocateGroups();
        EXPECT_EQ(TeamSizes(), k.teams);
        EXPECT_EQ(g->m_Members.m_Count, 0);
        g->DisbandTeams();
        EXPECT_EQ(g->m_Lieutenants.m_Count, 0);
        // The disbanded teams are back on the gang's list by now. Without emptying it the next
        // case would start with these hoods as well as its own.
        g->m_Members.DeleteAll();
    }
}

TEST_F(ComputerWeekTest, WantedIsCappedAtTen) {
    // A kidnapping of 14 wants 14, capped at 10: the first pass gives it 10 and leaves 3 for
    // the next group.
    g_Script = {{1, 20, 14}, {2, 15, 3}};
    m_City->m_CrimeKinds[20].m_bSortRank = 1;
    m_City->m_CrimeKinds[15].m_bSortRank = 2;
    Hoods(13);
    Gang(1)->AllocateGroups();
    // Sizes without the leaders: 10 people make a team of 9, and the remaining 3 a team of 2.
    EXPECT_EQ(TeamSizes(), (std::vector<int>{9, 2}));
}

// The marked hoods cannot be made leaders, yet they count as members towards the limit. At
// difficulty 0 the goal still runs with 59 and stops at 60; at difficulty 1 it runs with 79, at 3
// it does not with 80, and at 7 it still runs with 90.
TEST_F(ComputerWeekTest, WithoutFreeHoodsNoLeadersAndARecruitingGoalBelowTheLimit) {
    g_Script = {{1, 12, 2}};
    struct Case {
        int difficulty, markedHoods, recruitingRuns;
    };
    const Case cases[] = {{2, 0, 1}, {0, 59, 1}, {0, 60, 0}, {1, 79, 1}, {3, 80, 0}, {7, 90, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.markedHoods);
        m_City->m_Difficulty = static_cast<uint8_t>(k.difficulty);
        g_RecruitGoalRuns = 0;
        for (int i = 0; i < k.markedHoods; ++i) Hood(1, 100 + i)->m_dwMemberFlags.m_bAllocated = 1;
        Gang(1)->AllocateGroups();
        EXPECT_EQ(Gang(1)->m_Lieutenants.m_Count, 0);
        EXPECT_EQ(g_RecruitGoalRuns, k.recruitingRuns);
        Gang(1)->m_Members.DeleteAll();
    }
}

/// A lieutenant's schedule that answers from a script, then 0.
struct ScriptedSchedule {
    std::vector<int32_t> answers;
    std::vector<int> fitted;
    size_t next = 0;
    void Install() {
        Scripted().scheduleOrders = [this](CLieutenant*) {
            return next < answers.size() ? answers[next++] : int32_t{0};
        };
        Scripted().fitOrderArea = [this](CLieutenant*, COrder& o) {
            // Noted before answering, so that a refused fit counts as an attempt too.
            fitted.push_back(o.m_Type);
            return next < answers.size() ? answers[next++] : int32_t{0};
        };
    }
};

// Each refusal code has its own remedy: -1 has the order's area fitted, -6 gives the leader bombs,
// -3 and -2 move him a vehicle from the gang, and -7 has none. After a remedy the schedule is
// asked again. An order that is finally given up sets the bit of its type in the planning flags,
// except for lack of a vehicle, which is counted in the first planning word instead.
TEST_F(ComputerWeekTest, RefusalsAreAnsweredByAreaBombsVehiclesOrThePlanningFlags) {
    CGangLeader* g = Gang(1);
    struct Case {
        const char* what;
        int type;
        std::vector<int32_t> answers;
        int vehicles;
        int fitted, leaderBombs, stockBombs, leaderVehicles, needVehicles, queued;
        uint32_t flags;
    };
    const Case cases[] = {
        {"area order fitted", 7, {-1, 0}, 0, 1, 0, 0, 0, 0, 1, 0},
        {"area order still too long", 7, {-1, -1}, 0, 1, 0, 0, 0, 0, 0, 1u << 7},
        {"bombs twice, then fits", 25, {-6, -6, 0}, 0, 0, 2, 5, 0, 0, 1, 0},
        {"cars, vehicles moved", 14, {-3, -3, 0}, 3, 0, 0, 0, 2, 0, 1, 0},
        {"cars, none left", 14, {-3}, 0, 0, 0, 0, 0, 1, 0, 0},
        {"people, four vehicles already", 14, {-2, -2, -2, -2, -2}, 5, 0, 0, 0, 4, 0, 0, 1u << 14},
        {"money", 26, {-7}, 0, 0, 0, 0, 0, 0, 0, 1u << 26},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedSchedule s;
        s.answers = k.answers;
        s.Install();
        int queued = 0;
        // Stands in for the week's planning and counts the orders that reached the team. It has to
        // return 1, because a leader whose plan fails with 0 is dismissed and the checks below
        // would find no lieutenant.
        Scripted().planTeam = [&queued](CLieutenant* l) {
            ForEachTeamOrder(l, [&queued](COrder&) { ++queued; });
            return 1;
        };
        g_Script = {{1, k.type, 1}};
        g->m_Stock[5] = 0;
        g->m_PlanningFlags = 0;
        for (int i = 0; i < k.vehicles; ++i) g->m_Vehicles.AddUnique(new CCar);
        // Enough for one leader and one hood for the single order, so exactly one lieutenant is
        // expected.
        Hoods(2);
        g->AllocateGroups();
        ASSERT_EQ(g->m_Lieutenants.m_Count, 1);
        CLieutenant* l = g->m_Lieutenants.m_Head->m_Element;
        EXPECT_EQ(int(s.fitted.size()), k.fitted);
        EXPECT_EQ(l->m_Stock[5], k.leaderBombs);
        EXPECT_EQ(g->m_Stock[5], k.stockBombs);
        EXPECT_EQ(l->m_Vehicles.m_Count, k.leaderVehicles);
        EXPECT_EQ(g->m_PlanningWords[0], k.needVehicles);
        EXPECT_EQ(queued, k.queued);
        EXPECT_EQ(g->m_PlanningFlags, k.flags);
        g->DisbandTeams();
        g->m_Members.DeleteAll();
        g->m_Vehicles.DeleteAll();
    }
}

// Of three hoods one was made leader. When his plan fails the other two return to the gang's list,
// and he goes to the city's hire pool as kind 29 instead of back to the gang.
TEST_F(ComputerWeekTest, ALeaderWithoutAWeekPlanLeavesTheGang) {
    CGangLeader* g = Gang(1);
    Scripted().planTeam = [](CLieutenant*) { return 0; };
    g_Script = {{1, 12, 2}};
    Hoods(3);
    g->AllocateGroups();
    EXPECT_EQ(g->m_Lieutenants.m_Count, 0);
    EXPECT_EQ(g->m_Members.m_Count, 2) << "his team is back among the hoods";
    ASSERT_EQ(m_City->m_HirePool.m_Count, 1);
    EXPECT_EQ(m_City->m_HirePool.m_Head->m_Element->m_Kind, 29) << "he leaves as a hood";
}

// The promoted lieutenant refuses whatever he is asked, so no proposal ends the round early and
// the number of calls is the number of proposals left after the cut. Of 8 proposals difficulty 0
// leaves a half, difficulties 1 and 3 three quarters, and difficulty 2 the whole list.
TEST_F(ComputerWeekTest, TheRecruitingGoalsProposalsAreCutAndTriedOnThePromoted) {
    CGangLeader* g = Gang(1);
    CLieutenant* promoted = Lieutenant(1, 50, 0, true);
    g_Script = {{1, 12, 2}};
    g_RecruitProposals = 8;
    struct Case {
        int difficulty, tried;
    };
    const Case cases[] = {{0, 4}, {1, 6}, {2, 8}, {3, 6}};
    for (const Case& k : cases) {
        m_City->m_Difficulty = static_cast<uint8_t>(k.difficulty);
        int tried = 0;
        Scripted().scheduleOrders = [&tried, promoted](CLieutenant* l) {
            if (l == promoted) ++tried;
            return int32_t{l == promoted ? -1 : 0};
        };
        g->AllocateGroups();
        EXPECT_EQ(tried, k.tried) << "difficulty " << k.difficulty;
    }
    // The smallest list at the harshest cut: a plain integer half of 1 would be 0 and nothing
    // would be tried. The counter below counts calls, each of which is answered with a refusal.
    g_RecruitProposals = 1;
    m_City->m_Difficulty = 0;
    int accepted = 0;
    Scripted().scheduleOrders = [&accepted, promoted](CLieutenant* l) {
        accepted += l == promoted;
        return int32_t{-1};
    };
    g->AllocateGroups();
    EXPECT_EQ(accepted, 1) << "a half of 1 is still 1";
}

// The smallest claim chooses first: 1, 5, 20, then 50. The single copy of kind 10 goes to the
// claim of 1, the two copies of kind 1 to 5 and 20, and the last finds nothing left. A lieutenant
// with Firearms 0 still claims 20, which puts him behind his crew's leader.
TEST_F(ComputerWeekTest, WeaponsGoByDangerFromTheStockCopies) {
    CGangLeader* g = Gang(1);
    CLieutenant* l = Lieutenant(1, 20);
    CGangster* crew = Crew(1, 21, {22, 23}, l);
    l->m_Skills[kFirearms] = 0;     // 20
    crew->m_Skills[kFirearms] = 5;  // 5
    CHood* low = AsHood(crew->m_Followers.m_Head->m_Element);
    CHood* high = AsHood(crew->m_Followers.m_Tail->m_Element);
    low->m_Skills[kFirearms] = 1;
    high->m_Skills[kFirearms] = 50;
    for (int32_t& s : g->m_Stock) s = 0;
    g->m_Stock[CHood::StockSlot(10)] = 1;
    g->m_Stock[CHood::StockSlot(1)] = 2;
    g->DistributeWeapons();
    EXPECT_EQ(low->m_WeaponKind, 10);
    EXPECT_EQ(crew->m_WeaponKind, 1);
    EXPECT_EQ(l->m_WeaponKind, 1);
    EXPECT_EQ(high->m_WeaponKind, 9) << "all copies spent: kind 9 anyway";
    // The handing out is counted on a copy of the stock. The gang's own numbers must not fall, or
    // each week's distribution would use up weapons.
    EXPECT_EQ(g->m_Stock[CHood::StockSlot(10)], 1) << "the stock itself stays";
    EXPECT_EQ(g->m_Stock[CHood::StockSlot(1)], 2);
    // The player's gang keeps its own weapons.
    low->m_WeaponKind = 0;
    Lieutenant(0, 30);
    Gang(0)->DistributeWeapons();
    EXPECT_EQ(low->m_WeaponKind, 0);
}

TEST_F(ComputerWeekTest, ATeamsScheduledPeopleClaimByTheDangerOfTheirOwnTimetable) {
    CGangLeader* g = Gang(1);
    CLieutenant* l = Lieutenant(1, 20);
    l->m_Skills[kFirearms] = 0;     // claims 20
    CHood* idle = Hood(1, 21);      // scheduled with no order: 0
    CHood* busy = Hood(1, 22);      // one raid over two hours: 30 and a territory term, counted once
    CHood* armed = Hood(1, 23);     // scheduled with no order, but Firearms 50
    CHood* unlisted = Hood(1, 24);  // in the team, not in the timetable: no claim
    for (CHood* h : {idle, busy, armed, unlisted}) {
        h->m_Skills[kFirearms] = 0;
        h->m_pTeamLeader = l;
        l->m_Hoods.AddUnique(h);
    }
    armed->m_Skills[kFirearms] = 50;
    auto* raid = new CTeamOrder;
    raid->m_Order.m_Type = 23;
    l->m_Scheduled.AddUnique(raid);
    // Four rows, one per person, with the slots as hours. The fifth person is left out on purpose
    // to show that being in the team without a row gives no claim.
    l->NewTimetable(4);
    l->m_pSchedule[0].m_pMember = l;
    l->m_pSchedule[0].m_pSlots[0] = raid;
    l->m_pSchedule[1].m_pMember = idle;
    l->m_pSchedule[2].m_pMember = busy;
    // The same order in two neighbouring slots is one raid lasting two hours, and its danger must
    // be added once.
    l->m_pSchedule[2].m_pSlots[3] = l->m_pSchedule[2].m_pSlots[4] = raid;
    l->m_pSchedule[3].m_pMember = armed;
    for (int32_t& s : g->m_Stock) s = 0;
    // One copy of each of four kinds, so that no two claimants can receive the same one and the
    // kind a person holds shows his place in the queue.
    for (int kind : {10, 3, 1, 2}) g->m_Stock[CHood::StockSlot(kind)] = 1;
    unlisted->m_WeaponKind = 0;

    g->DistributeWeapons();

    // Smallest claim first: idle 0, the lieutenant 20 (his own slot is not his claim), the raider
    // about 32 (twice counted he would pass the armed hood's 50), the armed hood 50.
    EXPECT_EQ(idle->m_WeaponKind, 10);
    EXPECT_EQ(l->m_WeaponKind, 3);
    EXPECT_EQ(busy->m_WeaponKind, 1);
    EXPECT_EQ(armed->m_WeaponKind, 2);
    EXPECT_EQ(unlisted->m_WeaponKind, 0);
    // Takes the hoods off the team's list without deleting them, since the gang's own list holds
    // them as well.
    l->m_Hoods.Clear();
}

// The counter moves on by 16 for the leader and 16 for each of his sub-leaders. Lieutenant 20 has
// one crew, so he uses 2 * 16 = 32 and lieutenant 21 of the same base starts at 32. Lieutenant 22
// has another base and begins at 0 again.
TEST_F(ComputerWeekTest, CrewsOfOneBaseStartSixteenApart) {
    CGangLeader* g = Gang(1);
    CLieutenant* a = Lieutenant(1, 20);
    CLieutenant* b = Lieutenant(1, 21);
    CLieutenant* c = Lieutenant(1, 22);
    Crew(1, 30, {}, a);
    CMapPos other = m_Home;
    other.m_X = static_cast<int16_t>(other.m_X + 1);
    // Grouped by their team bases, not by where they stand: b shares a's base from elsewhere,
    // c stands at a's place with a base of its own.
    a->m_Base = b->m_Base = m_Home;
    c->m_Base = other;
    a->SetPosition(m_Home);
    b->SetPosition(other);
    c->SetPosition(m_Home);
    std::vector<std::pair<int32_t, int32_t>> starts;
    g->StaggerDepartures();
    // Installed after a first call with the default hook, so the starts recorded here are those of
    // the second call alone. The script must advance the counter itself, as the next team of the
    // base reads its start from it.
    Scripted().startTeam = [&starts](CLieutenant* l, int32_t* counter) {
        starts.emplace_back(l->m_Id, *counter);
        *counter += 16 * (1 + l->m_SubLeaders.m_Count);
    };
    g->StaggerDepartures();
    EXPECT_EQ(starts, (std::vector<std::pair<int32_t, int32_t>>{{20, 0}, {21, 32}, {22, 0}}));
}

TEST_F(ComputerWeekTest, APendingHostilityRowIsAppliedAtFourWeeklySteps) {
    CGangLeader* g = Gang(1);
    g->SetHostility(2, 120);
    g->m_PerGangBytes[2] = 10;
    for (int week = 1; week <= 5; ++week) {
        g->ApplyPendingHostility();
        // A pending 10 is added whole in each of four weeks, giving 130, 140, 150 and 160. In the
        // fifth the row has run out and the value stays at 160.
        EXPECT_EQ(g->GetHostility(2), 120 + 10 * std::min(week, 4)) << "week " << week;
        EXPECT_GE(g->GetHostility(0), 106);
    }
    for (uint8_t b : g->m_PerGangBytes) EXPECT_EQ(b, 0);
}

TEST_F(ComputerWeekTest, ADeadOrEliminatedLeaderDoesNothingMore) {
    CGangLeader* g = Gang(1);
    Lieutenant(1, 20);
    g->m_PerGangBytes[0] = 9;
    g->m_GroupWords[0] = 5;
    g->SetStatus(kDead);
    g->RunComputerWeek();
    // The group words are cleared before the leader's state is looked at, so this happens even for
    // a dead one. What follows that check, from the hostility rows on, is skipped.
    EXPECT_EQ(g->m_GroupWords[0], 0);
    EXPECT_EQ(g->m_PerGangBytes[0], 9) << "not even the hostility rows";
    EXPECT_EQ(g->m_Lieutenants.m_Count, 1);
    g->SetStatus(kAlive);
    // Alive again, so that this second run is stopped by the elimination mark alone and not by the
    // status.
    g->m_bEliminated = 1;
    g->RunComputerWeek();
    EXPECT_EQ(g->m_PerGangBytes[0], 9);
}

TEST_F(ComputerWeekTest, WithoutComputerPlayersOnlyTheHostilityAndDeparturesRun) {
    CGangLeader* g = Gang(1);
    Lieutenant(1, 20);
    g->m_PerGangBytes[3] = 9;
    g->SetHostility(3, 150);
    auto* lawyer = Join<CLawyer>(1, 30);
    g->m_pLawyer = lawyer;
    auto* order = new CLawyerOrder;
    order->m_Order.m_Type = 0;
    lawyer->m_Orders.AddUnique(order);
    m_City->m_ComputerAi = 0;
    g->RunComputerWeek();
    EXPECT_EQ(g->m_Lieutenants.m_Count, 1) << "the teams stay";
    // 150 plus the pending 9, applied although the computer players are off.
    EXPECT_EQ(g->GetHostility(3), 159);
    EXPECT_EQ(lawyer->m_Orders.m_Count, 1) << "the lawyer's orders wait for the computer's turn";
    m_City->m_ComputerAi = 1;
    g_Script = {{1, 12, 2}};
    g->RunComputerWeek();
    EXPECT_EQ(lawyer->m_Orders.m_Count, 0) << "given to him in the computer's turn";
    // The lieutenant became a hood again, and the gang's only hood its recruiting lieutenant.
    EXPECT_EQ(g->m_Lieutenants.m_Count, 0);
    ASSERT_EQ(g->m_Lieutenants2.m_Count, 1);
    EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element->m_Id, 20);
    EXPECT_EQ(g->m_TurnSteps[1], 2);
}

// Hood 40 is on the noted list and rises from 10 to 42, a step of 32. Hood 41 is on it too, but
// his wanted flag exempts him. The list is emptied afterwards, so a noting angers a member for one
// week only.
TEST_F(ComputerWeekTest, APlayersWeekAngersNotedMembersAndReleasesRecruits) {
    CGangLeader* g = Gang(0);
    CHood* noted = Hood(0, 40);
    CHood* wanted = Hood(0, 41);
    wanted->m_dwMemberFlags.m_bWanted = 1;
    noted->SetHostility(0, 10);
    wanted->SetHostility(0, 10);
    // The id 999 belongs to no member. It has to be passed over without upsetting the ids before
    // it, and it is dropped with the rest of the list.
    g->m_NotedIds = {40, 41, 999};
    g->m_abRequestedStance[2] = kWar;
    auto* recruit = new CHood;
    recruit->m_Id = 42;
    g->m_Candidates.AddUnique(recruit);
    g->m_anIncome[kLegalIncome] = 70;
    g->RunPlayerWeek();
    EXPECT_EQ(noted->GetHostility(0), 42);
    EXPECT_EQ(wanted->GetHostility(0), 10);
    EXPECT_TRUE(g->m_NotedIds.empty());
    EXPECT_EQ(g->m_abStance[2], kWar);
    EXPECT_EQ(g->m_Candidates.m_Count, 0);
    // AddUnique returns 0 when the element is already in the list, which makes it a membership
    // test here. The recruit moves from the candidates to the pool as the same object, with gang
    // 15 for none.
    EXPECT_TRUE(m_City->m_HirePool.AddUnique(recruit) == 0) << "back in the pool";
    EXPECT_EQ(recruit->GetGang(), 15);
    EXPECT_EQ(g->m_anIncome[kLegalIncome], 0);
    EXPECT_EQ(g->m_TurnSteps[0], 1);
}

}  // namespace
