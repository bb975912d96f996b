// One computer gang's planning turn on a new city from a seed: the proposals of its goals and the
// random generator's state after them stay as they were recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/tests/new_city_fixture.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "goal_type_seam.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "orders/order_lists.h"
#include "people/accountant.h"
#include "shell/session.h"
#include "test_paths.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"

namespace {

class PlanningTurnTest : public NewCityFixture {};

std::string Describe(CList<CGoalOrder>& list) {
    std::ostringstream s;
    for (CGoalOrder* p : list) {
        const COrder& o = p->m_Order;
        s << int(o.m_Type) << " @" << o.m_TargetPos.m_X << "," << o.m_TargetPos.m_Y << " area "
          << o.m_Area.CountSet();
        int x = 0, y = 0;
        if (o.m_Area.FindSetCell(&x, &y)) s << " at " << x << "," << y;
        s << " people " << int(OrderPeople(o)) << " plan " << p->m_PlanNumber << " offset "
          << p->m_PriorityOffset << "\n";
    }
    return s.str();
}

TEST_F(PlanningTurnTest, AComputerGangsTurnFromASeed) {
    ASSERT_EQ(Build(7), 1);
    CGangLeader* g = C().m_Gangs[1];
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->m_GoalTree.m_pRoot, nullptr);
    EXPECT_EQ(g->m_GoalTree.m_pRoot->m_Type, 49);
    C().UpdatePowerPercent();
    GameRandomSeed(1234);
    g->ChooseRivalTarget();
    g->UpdateHostilityToGangs();
    for (int r = 0; r < 4; ++r)
        if (r != 1) g->m_RivalIntel[r].Update(1, r);
    CList<CGoalOrder> list;
    EXPECT_EQ(g->m_GoalTree.RunTurn(list), 1);
    const std::string got = Describe(list);
    const uint32_t state = GameRandomState();
    list.DeleteAll();
    // "Consolidate Territory" (plan 3, after "Win Game" and "Make me Strong"): men in front of
    // the headquarters and guards in it, a patrol over its block, and a guard and a man in front
    // of the one business the gang runs. "Assets" has protection collected over the territory
    // (plan 4), and as the wage bill exceeds the income it asks "Gain Money", whose first way
    // for this character is "Extort" (plan 5): ten orders grown from the headquarters. "Make
    // them Weak" attacks the rival at cease fire and, knowing too little of it, has its ground
    // explored (plans 10 and 12).
    EXPECT_EQ(got,
              "0 @135,77 area 0 people 1 plan 3 offset -2\n"
              "1 @137,77 area 0 people 4 plan 3 offset -2\n"
              "1 @137,77 area 0 people 4 plan 3 offset -2\n"
              "1 @137,77 area 0 people 4 plan 3 offset -2\n"
              "14 @-1,-1 area 1 at 27,15 people 2 plan 3 offset -2\n"
              "1 @136,77 area 0 people 1 plan 3 offset 0\n"
              "0 @135,77 area 0 people 1 plan 3 offset 0\n"
              "7 @-1,-1 area 1 at 27,15 people 1 plan 4 offset 0\n"
              "18 @-1,-1 area 14 at 127,73 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 10 at 156,67 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 10 at 146,72 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 15 at 123,81 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 14 at 133,87 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 14 at 126,66 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 9 at 148,87 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 15 at 117,73 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 15 at 117,81 people 1 plan 5 offset 0\n"
              "18 @-1,-1 area 14 at 117,91 people 1 plan 5 offset 0\n"
              "12 @-1,-1 area 2 at 30,18 people 1 plan 10 offset 0\n"
              "12 @-1,-1 area 1 at 31,20 people 1 plan 10 offset 0\n"
              "12 @-1,-1 area 1 at 32,20 people 1 plan 10 offset 0\n"
              "12 @-1,-1 area 4 at 30,21 people 1 plan 10 offset 0\n"
              "12 @-1,-1 area 1 at 31,21 people 1 plan 10 offset 0\n"
              "12 @-1,-1 area 4 at 16,27 people 1 plan 12 offset 0\n"
              "12 @-1,-1 area 4 at 15,27 people 1 plan 12 offset 0\n");
    EXPECT_EQ(state, 1173959499u);
    // The goals that wait stay in the tree for the next turn.
    const CGoal* root = g->m_GoalTree.m_pRoot;
    ASSERT_GE(root->m_ChildCount, 1);
    EXPECT_TRUE(root->HasGoalOfType(22));
    EXPECT_TRUE(root->HasGoalOfType(24));
}

}  // namespace

namespace {

/// The week's turn as the turn window runs it: the people's gangs, the computer's gangs, then
/// every manager's reset and distribution.
void RunTurn(city& c) {
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && l->IsPlayerGang()) l->RunPlayerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && !l->IsPlayerGang()) l->RunComputerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g)) {
            c.m_AiEconomies[g].Reset(l);
            c.m_AiEconomies[g].PlanTurn();
        }
}

/// The organisation the turn left: groups with their leaders and teams, scheduled orders,
/// weapons, recruiting lieutenants and transport jobs.
std::string DumpWeek(city& c) {
    std::ostringstream s;
    for (CGangLeader* g : c.m_Gangs) {
        s << "gang " << int(g->m_GangNumber) << " hoods " << g->m_Members.m_Count << " flags "
          << g->m_PlanningFlags << " bombs " << g->m_Stock[5] << " jobs "
          << c.m_AiEconomies[g->m_GangNumber].m_Deliveries.m_Count << '\n';
        for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
            for (CLieutenant* l : *list) {
                s << (list == &g->m_Lieutenants ? " leader " : " recruiter ") << l->m_Id << " weapon "
                  << int(l->m_WeaponKind) << " team";
                for (CGangMember* m : l->m_Hoods) s << ' ' << m->m_Id << ':' << int(AsHood(m)->m_WeaponKind);
                s << " orders";
                ForEachTeamOrder(l, [&s](COrder& o) { s << ' ' << int(o.m_Type); });
                s << '\n';
            }
    }
    return s.str();
}

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST_F(PlanningTurnTest, TheWeeksTurnOfThreeComputerGangsRepeatsFromASeed) {
    std::string dumps[2], logs[2];
    const uint8_t savedSwitch = DiagnosticSwitch;
    for (int run = 0; run < 2; ++run) {
        for (int g = 0; g < 4; ++g)
            std::filesystem::remove(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
        DiagnosticSwitch = 1;
        ASSERT_EQ(Build(11), 1);
        C().m_pPlayerGang = C().m_Gangs[0];
        for (int week = 0; week < 2; ++week) {
            C().UpdatePowerPercent();
            RunTurn(C());
            dumps[run] += DumpWeek(C());
        }
        for (int g = 1; g < 4; ++g)
            logs[run] += ReadText(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
    }
    DiagnosticSwitch = savedSwitch;
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(dumps[0].find(" leader "), std::string::npos) << dumps[0];
    EXPECT_NE(logs[0].find("people up for recruitment\r\n"), std::string::npos);
    EXPECT_NE(logs[0].find("members available\r\n"), std::string::npos);
    EXPECT_NE(logs[0].find("Group time = "), std::string::npos) << logs[0].substr(0, 3000);
}

/// What each computer gang owns, runs and protects, its teams and its money.
std::string DumpGangs(city& c) {
    std::ostringstream s;
    for (CGangLeader* g : c.m_Gangs) {
        if (!g || g->IsPlayerGang()) continue;
        int protection = 0;
        for (int cx = 0; cx < 40; ++cx)
            for (int cy = 0; cy < 32; ++cy)
                if (g->m_Territory.TestBit(cx, cy)) protection += c.GetCell(cx, cy)->m_GangLevels[g->m_GangNumber];
        s << "gang " << int(g->m_GangNumber) << " premises " << g->m_Premises.m_Count << " run "
          << g->m_RunBuildings.m_Count << " protection " << protection << " cash " << g->m_Cash << " budget "
          << g->m_Budget << " teams";
        for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
            for (CLieutenant* l : *list) s << ' ' << l->m_Hoods.m_Count;
        s << '\n';
    }
    return s.str();
}

TEST_F(PlanningTurnTest, FourTurnsOfMoneyRepeatAndOneGangsLogStaysAsRecorded) {
    std::string dumps[2], logs[2];
    const uint8_t savedSwitch = DiagnosticSwitch;
    for (int run = 0; run < 2; ++run) {
        for (int g = 0; g < 4; ++g)
            std::filesystem::remove(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
        DiagnosticSwitch = 1;
        ASSERT_EQ(Build(11), 1);
        C().m_pPlayerGang = C().m_Gangs[0];
        for (int week = 0; week < 4; ++week) {
            C().UpdatePowerPercent();
            RunTurn(C());
            dumps[run] += "week " + std::to_string(week) + "\n" + DumpGangs(C());
            ++C().m_WeekNumber;
        }
        logs[run] = ReadText(m_Install.path() / "AILog1.txt");
    }
    DiagnosticSwitch = savedSwitch;
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(logs[0], logs[1]);
    // The turns' purchases show in the money.
    const size_t second = dumps[0].find("week 1"), last = dumps[0].find("week 3");
    EXPECT_NE(dumps[0].substr(7, second - 7), dumps[0].substr(last + 7)) << dumps[0];
    // Turn and week numbers in the log stand as N.
    const std::string log = std::regex_replace(logs[0], std::regex("(TURN|[Ww]eek) [0-9]+"), "$1 N");
    const auto golden = std::filesystem::path(PROJECT_SOURCE_PATH) / "quellatro/ai/tests/golden/ailog1.txt";
    if (ReadText(golden) != log) {
        const auto actual = std::filesystem::temp_directory_path() / "ailog1.actual.txt";
        std::ofstream(actual, std::ios::binary) << log;
        ADD_FAILURE() << "the AI log differs from " << golden << "; this run's is in " << actual;
    }
}

/// A gang's figures as its week's end leaves them: money, the first premises' order levels, its
/// message log's not-local byte and its accountant's weekly counter.
std::string GangWeek(city& c, int gang) {
    std::ostringstream s;
    CGangLeader* g = c.m_Gangs[gang];
    s << "cash " << g->m_Cash << " budget " << g->m_Budget << " income " << g->m_anIncome[kLegalIncome] << '/'
      << g->m_anIncome[kIllegalIncome] << " wages " << g->m_anExpense[kWagesPaid] << " bribes "
      << g->m_anExpense[kBribes] << " tax " << g->m_anCharge[kTaxPaid] << " hidden " << g->m_nHiddenFunds
      << " levels";
    int n = 0;
    for (CMapTile* t : g->m_Premises)
        if (auto* p = dynamic_cast<CBusinessPremises*>(t); p && n++ < 3) s << ' ' << int(p->m_Byte);
    s << " log " << int(c.m_MessageLogs[gang]->m_bSilent);
    if (g->m_pAccountant) s << " accountant " << g->m_pAccountant->m_dwLastOrderClock;
    s << '\n';
    return s.str();
}

// A seeded computer gang's weeks, figure by figure, as its turns and week's ends leave them.
TEST_F(PlanningTurnTest, ASeededGangsWeeksKeepTheirFigures) {
    ASSERT_EQ(Build(11), 1);
    C().m_pPlayerGang = C().m_Gangs[0];
    // The gang keeps an accountant.
    CGangLeader* g = C().m_Gangs[1];
    auto* accountant = new CAccountant;
    accountant->Initialise();
    g->AttachMember(accountant);
    g->m_pAccountant = accountant;
    std::string weeks = "set up " + GangWeek(C(), 1);
    for (int week = 1; week <= 3; ++week) {
        C().UpdatePowerPercent();
        // An order the accountant took since his week's end.
        if (g->m_pAccountant) g->m_pAccountant->m_dwLastOrderClock = 77;
        RunTurn(C());
        weeks += "turn " + std::to_string(week) + ' ' + GangWeek(C(), 1);
        C().EndOfWeek();
        weeks += "week " + std::to_string(week) + ' ' + GangWeek(C(), 1);
    }
    // The order levels wrap below 0 while the hidden funds stay empty; the log is not the local
    // player's from the set-up on; each turn clears the accountant's counter.
    EXPECT_EQ(weeks,
              "set up cash 5000 budget 2473 income 92/-46 wages 1000 bribes 0 tax 0 hidden 0 levels 255 log "
              "1 accountant 0\n"
              "turn 1 cash 4600 budget 2073 income 0/0 wages 0 bribes 0 tax 0 hidden 0 levels 255 log 1 "
              "accountant 0\n"
              "week 1 cash 3555 budget 1933 income 93/-46 wages 1138 bribes 0 tax 0 hidden 0 levels 254 log "
              "1 accountant 0\n"
              "turn 2 cash 2055 budget 233 income 0/0 wages 0 bribes 0 tax 0 hidden 0 levels 254 log 1 "
              "accountant 0\n"
              "week 2 cash 808 budget -424 income 91/-46 wages 1338 bribes 0 tax 0 hidden 0 levels 253 log 1 "
              "accountant 0\n"
              "turn 3 cash 808 budget -424 income 0/0 wages 0 bribes 0 tax 0 hidden 0 levels 253 log 1 "
              "accountant 0\n"
              "week 3 cash 232 budget -349 income 93/-46 wages 669 bribes 0 tax 0 hidden 0 levels 252 log 1 "
              "accountant 0\n");
}

}  // namespace

namespace {

// The generated data of a new game gives the recruiting searches their places.
TEST_F(PlanningTurnTest, TheNewCityHasTheBuildingsTheSearchesLookFor) {
    ASSERT_EQ(Build(11), 1);
    std::map<int, int> count;
    int lawyerHalls = 0, recruitHalls = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 160; ++y) {
            CMapTile* t = C().GetTile(x, y);
            if (auto* b = dynamic_cast<CBuilding*>(t); b && t->GetKind() == kTileBusiness && !b->GetLinkedBuilding())
                ++count[b->GetBusinessType()];
            if (auto* m = dynamic_cast<CMunicipalBuilding*>(t)) {
                lawyerHalls += m->GetSubType() == 1;
                recruitHalls += m->GetSubType() == 2;
            }
        }
    // Hoods are recruited at 57, 91 and 124, lawyers at 70, accountants at 0 and 67; 139 heads
    // every list of business types.
    for (int type : {0, 57, 67, 70, 91, 124, 139}) EXPECT_GT(count[type], 0) << "business type " << type;
    EXPECT_GT(lawyerHalls, 0);
    EXPECT_GT(recruitHalls, 0);
}

}  // namespace

namespace {

CGoal::Handler g_Planners[kGoalTypeCount];
std::set<int> g_Reached;
uint8_t Reach(CGoal& g, CList<CGoalOrder>& l) {
    g_Reached.insert(g.m_Type);
    return g_Planners[g.m_Type](g, l);
}

// Weeks of three computer gangs and an idle one: week-ends and turns as the program runs them.
// The goal types reached stay as recorded, and so does the week's state on a second run.
TEST_F(PlanningTurnTest, WeeksOfThreeComputerGangsReachTheGoalFamilies) {
    for (int t = 0; t < kGoalTypeCount; ++t)
        if ((g_Planners[t] = GoalTypeHandler(t))) SetGoalTypeHandler(t, Reach);
    g_Reached.clear();
    const uint8_t savedSwitch = DiagnosticSwitch;
    DiagnosticSwitch = 1;
    std::string dumps[2], logs[2];
    for (uint32_t seed : {7u, 11u, 19u})
        for (int run = 0; run < 2; ++run) {
            for (int g = 0; g < 4; ++g)
                std::filesystem::remove(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
            ASSERT_EQ(Build(seed), 1);
            C().m_pPlayerGang = C().m_Gangs[0];
            dumps[run].clear();
            for (int week = 0; week < 6; ++week) {
                C().EndOfWeek();
                for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0))
                    DestroyWindowAt(index);
                C().UpdatePowerPercent();
                RunTurn(C());
                dumps[run] += DumpGangs(C());
            }
            logs[run].clear();
            for (int g = 1; g < 4; ++g)
                logs[run] += ReadText(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
            if (run) {
                EXPECT_EQ(dumps[0], dumps[1]) << "seed " << seed;
                EXPECT_EQ(logs[0], logs[1]) << "seed " << seed;
                // The gangs go for each other and for the officials.
                EXPECT_NE(logs[0].find("Planning attack on gang"), std::string::npos) << "seed " << seed;
                EXPECT_NE(logs[0].find("Officials | "), std::string::npos) << "seed " << seed;
            }
        }
    DiagnosticSwitch = savedSwitch;
    for (int t = 0; t < kGoalTypeCount; ++t)
        if (g_Planners[t]) SetGoalTypeHandler(t, g_Planners[t]);
    std::string reached;
    for (int t : g_Reached) reached += std::to_string(t) + " ";
    // Seeds 7, 11 and 19, six weeks each. Not reached: the types no planner makes (2, 16, 17,
    // 27, 28, 33, 35, 42, 44, 47, 48, 51, 52), and in these weeks 3, 5, 13, 19, 20, 21, 37, 40,
    // 43, 53 and 54.
    EXPECT_EQ(reached, "1 6 7 8 12 14 15 18 22 23 24 25 26 29 30 31 32 34 36 38 39 41 45 46 49 50 55 56 57 58 59 60 ");
}

}  // namespace
