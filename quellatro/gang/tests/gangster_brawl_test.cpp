// A gangster's own brawl, ticked by his gang: a brawl step that has lost its opponent takes
// the next unpaired one of the rival party, is dropped when nobody is left, and a party worn
// down to its last blows gives the fight up and goes home; a retreat runs away from the danger;
// a party split over two groups regroups with one holder of each id. A team's assaults on a
// rival party, played out by the two gangs' ticks, end in a brawl fought to its end or on the
// way home.
#include <gtest/gtest.h>

#include <string>

#include "ai/gang_leader.h"
#include "foundation/random.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "gang/tests/lieutenant_fixture.h"
#include "host/log.h"
#include "law/officials.h"
#include "people/action.h"
#include "people/person_group.h"
#include "people/task.h"

namespace {

std::string* g_GangLines = nullptr;

class GangsterBrawlTest : public LieutenantTest {
protected:
    /// A gangster of the gang at pos with `followers` hoods of his own.
    CGangster* Party(int gang, int32_t id, const CMapPos& pos, int followers) {
        auto* g = Hood<CGangster>(gang, id, pos);
        for (int i = 0; i < followers; ++i) {
            CHood* h = Hood(gang, id + 1 + i, pos);
            Gang(gang)->m_Members.Remove(h);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(h);
        }
        return g;
    }
    static CCloseCombatGoal* Fight(CPerson* p) {
        CAction* a = p->FrontStep();
        return a && a->m_Kind == GOAL_CLOSE_COMBAT ? &a->m_Data.m_Combat : nullptr;
    }
    /// The step's counter (the stamina left) and the animation action of a member worn down.
    static void WearDown(CPerson* p) {
        CCloseCombatGoal* c = Fight(p);
        ASSERT_NE(c, nullptr);
        c->m_Bits = (c->m_Bits & ~(15u << 10)) | (1u << 10);
        p->SetAction(28);
    }
    /// A team of three hoods of gang 1, its order to beat up a gangster of gang 2 who has two
    /// hoods of his own in the street, both gangs ticked for 3,000 ticks from the seed: the gang
    /// members' debug lines of the play. Armed, the rival's gang is at war with the team's and
    /// the team is unarmed; unarmed, the rival's gang is at peace with it.
    std::string PlayTeamAssault(uint32_t seed, bool armedRival, CLieutenant*& l, CTeamOrder*& order) {
        GameRandomSeed(seed);
        constexpr int kTeam = 3;
        l = Team(5000, kTeam);
        for (int i = 0; i < kTeam; ++i) TeamHood(l, i)->m_WeaponKind = armedRival ? 0 : 1;
        CGangster* rival = Party(2, 5050, East(7), 2);
        rival->m_WeaponKind = armedRival ? 1 : 0;
        for (CGangMember* f : rival->m_Followers) AsHood(f)->m_WeaponKind = rival->m_WeaponKind;
        Gang(2)->m_abStance[1] = armedRival ? 4 : 1;
        COrder assault = Order(24, kTeam, rival->m_Pos);
        assault.m_pTarget = rival;
        order = l->FindTeamOrder(l->AddOrder(assault, nullptr))->Copy();
        l->m_Scheduled.AddUnique(order);
        l->NewTimetable(kTeam);
        for (int i = 0; i < kTeam; ++i) {
            l->m_pSchedule[i].m_pMember = TeamHood(l, i);
            l->m_pSchedule[i].m_pSlots[0] = order;
        }
        l->DispatchOrders();
        EXPECT_EQ(l->m_pSchedule[0].m_State, 3) << "out on the order";
        std::string lines;
        g_GangLines = &lines;
        host::setLogSpec("gang:debug");
        host::setLogSink([](const char* line) { *g_GangLines += line; });
        for (int t = 0; t < 3000; ++t) {
            Gang(1)->Tick();
            Gang(2)->Tick();
        }
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
        g_GangLines = nullptr;
        return lines;
    }
    /// Each line found in `lines`, in this order.
    static void ExpectInOrder(const std::string& lines, std::initializer_list<const char*> expected) {
        size_t at = 0;
        for (const char* line : expected) {
            at = lines.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << lines;
        }
    }
};

TEST_F(GangsterBrawlTest, ABrawlStepWithoutOpponentTakesTheNextDropsOrGoesHome) {
    LoadCloseCombatMoves();
    struct Case {
        const char* what;
        bool rivalLeaderFree;  // the rival leader's own step has lost its opponent too
        bool wornDown;
        // What the gangster stands on after one tick of his gang.
        bool fighting;
        int taskType;
    } cases[] = {
        {"the rival leader is free: the brawl goes on", true, false, true, 24},
        {"nobody of the rival party is free: the brawl goes on", false, false, true, 24},
        {"the whole party worn down: home", true, true, false, 16},
    };
    int32_t id = 900;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGangster* g = Party(1, id, East(2), 1);
        CGangster* rival = Party(2, id + 10, East(3), 1);
        id += 20;
        g->EnsureTask();
        g->m_pTask->m_Order.m_Type = 24;
        g->m_pTask->m_Order.m_pTarget = rival;
        rival->EnsureTask();
        g->StartBrawl(rival);
        rival->StartBrawl(g);
        CGangMember* mine = g->m_Followers.m_Head->m_Element;
        CGangMember* theirs = rival->m_Followers.m_Head->m_Element;
        // The hoods fight each other; both leaders' steps have lost their opponents.
        Fight(mine)->m_pPartner = theirs;
        Fight(theirs)->m_pPartner = mine;
        Fight(g)->m_pPartner = nullptr;
        Fight(rival)->m_pPartner = k.rivalLeaderFree ? nullptr : theirs;
        if (k.wornDown) {
            WearDown(g);
            WearDown(mine);
        }
        g->Tick();
        ASSERT_NE(g->m_pTask, nullptr);
        EXPECT_EQ(g->m_pTask->m_Order.m_Type, k.taskType);
        EXPECT_EQ(Fight(g) != nullptr, k.fighting);
    }
}

TEST_F(GangsterBrawlTest, ABrawlWithNobodyLeftToFightIsOver) {
    LoadCloseCombatMoves();
    CGangster* g = Party(1, 950, East(2), 1);
    CGangster* rival = Party(2, 960, East(3), 0);
    g->EnsureTask();
    g->m_pTask->m_Order.m_Type = 24;
    g->StartBrawl(rival);
    // Every opponent is gone from the party's steps.
    Fight(g)->m_pPartner = nullptr;
    Fight(g->m_Followers.m_Head->m_Element)->m_pPartner = nullptr;
    g->Tick();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(Fight(g), nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 24) << "the order goes on";
}

// An officer two tiles off on the side of the gang's home: the retreat runs from him, away
// from home, not towards it.
TEST_F(GangsterBrawlTest, ARetreatRunsAwayFromTheDangerNotHome) {
    // Twenty tiles along the long street, the gang's home thirty further on.
    CGangster* g = Party(1, 980, East(20), 1);
    Gang(1)->m_BasePos = East(50);
    auto* cop = Make<CPoliceman>(East(22));
    ASSERT_EQ(g->FindDangerCentre().m_X, cop->m_Pos.m_X);
    g->EnsureTask();
    g->m_pTask->m_Order.m_Type = 4;
    // Called off without a person to shy from: the order's own step picks the way.
    g->Retreat(nullptr);
    const CMapPos start = g->m_Pos;
    bool planned = false;
    for (int t = 0; t < 2000 && !planned; ++t) {
        Gang(1)->Tick();
        planned = g->m_pTask && g->m_pTask->m_Order.m_Type == 0 && g->m_pTask->m_Order.GetStage() >= 1;
    }
    ASSERT_TRUE(planned);
    const CMapPos to = g->m_pTask->m_Order.m_TargetPos;
    EXPECT_LE(to.m_X - start.m_X, -10) << "from " << start.m_X << " to " << to.m_X;
}

// A team's assault whose party is worn down in the brawl: the way home tells the team's leader,
// who frees the member's timetable entry and keeps the order for the week's result.
TEST_F(GangsterBrawlTest, ATeamOrderEndedByTheWayHomeFreesItsTimetableEntry) {
    LoadCloseCombatMoves();
    CLieutenant* l = Team(1000, 1);
    CGangster* rival = Party(2, 1020, East(3), 1);
    COrder assault = Order(24, 1, rival->m_Pos);
    assault.m_pTarget = rival;
    CTeamOrder* order = l->FindTeamOrder(l->AddOrder(assault, nullptr))->Copy();
    l->m_Scheduled.AddUnique(order);
    l->NewTimetable(1);
    l->m_pSchedule[0].m_pMember = TeamHood(l, 0);
    l->m_pSchedule[0].m_pSlots[0] = order;
    l->DispatchOrders();
    ASSERT_EQ(l->m_SubLeaders.m_Count, 1);
    CGangster* g = l->m_SubLeaders.m_Head->m_Element;
    // His assault under way, at blows with the rival and worn down.
    while (!g->m_pTask || g->m_pTask->m_Order.m_Type != 24) {
        ASSERT_GT(g->m_Tasks.GetCount() + (g->m_pTask ? 1 : 0), 0);
        g->CloseTask();
    }
    ASSERT_TRUE(g->m_pTask->m_Order.m_Flags & ORDER_TEAM);
    l->m_pSchedule[0].m_State = 3;
    g->StartBrawl(rival);
    Fight(g)->m_pPartner = nullptr;
    WearDown(g);
    for (CGangMember* f : g->m_Followers) {
        Fight(f)->m_pPartner = nullptr;
        WearDown(f);
    }
    g->Tick();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16) << "home";
    EXPECT_EQ(l->m_pSchedule[0].m_State, 0) << "the member is free";
    EXPECT_EQ(l->m_pSchedule[0].m_pSlots[0], nullptr) << "the hour is free";
    EXPECT_EQ(order->m_State, 1) << "the order has a result for the week's end";
}

// A gangster whose party stands in two groups, with a lieutenant beside him: the lieutenant
// leads his part, the gangster is made a hood of it, and the gangster object itself is retired,
// so that the hood is the one live holder of his id.
TEST_F(GangsterBrawlTest, AGangsterDemotedByHisOwnRegroupingLeavesHisIdToTheHood) {
    CGangster* g = Party(1, 1100, East(2), 0);
    auto* l = Hood<CLieutenant>(1, 1101, East(2));
    auto* away = Hood(1, 1102, East(6));
    for (CGangMember* m : {static_cast<CGangMember*>(l), static_cast<CGangMember*>(away)}) {
        Gang(1)->m_Members.Remove(m);
        g->m_Followers.AddUnique(m);
    }
    away->m_pCrewLeader = g;
    auto* elsewhere = new CTeamGroup;
    m_City->m_Groups.AddUnique(elsewhere);
    elsewhere->AddMember(away);
    away->m_pGroup = elsewhere;
    delete g->m_pTask;
    g->m_pTask = nullptr;
    g->m_Tasks.DeleteAll();
    g->SetSplitState(1);
    g->Tick();
    EXPECT_EQ(g->GetStatus(), kDeleted) << "retired";
    CHood* made = nullptr;
    for (CGangMember* f : l->m_Followers)
        if (f->m_Id == 1100) made = AsHood(f);
    ASSERT_NE(made, nullptr) << "a hood of the lieutenant's part";
    EXPECT_NE(static_cast<CGangMember*>(made), static_cast<CGangMember*>(g));
    EXPECT_EQ(made->GetStatus(), kAlive);
    EXPECT_FALSE(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(g)));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(g)));
    // The lieutenant leads a party of his own now; the fixture's end finds it on his gang's list.
    Gang(1)->m_Lieutenants.AddUnique(l);
}

// Against an unarmed party the rival stands and brawls; the fight is fought out until nobody
// is left to hit on either side, and the assault goes on to its end: the member's hour is free
// and the order has a result for the week's end.
TEST_F(GangsterBrawlTest, ATeamAssaultOnAnUnarmedRivalPartyIsABrawlFoughtOutToItsEnd) {
    LoadCloseCombatMoves();
    CLieutenant* l = nullptr;
    CTeamOrder* order = nullptr;
    const std::string lines = PlayTeamAssault(3, false, l, order);
    ExpectInOrder(lines, {"gang 1 brawl over", "gang 2 brawl over"});
    EXPECT_EQ(l->m_pSchedule[0].m_pSlots[0], nullptr) << "the hour is free";
    EXPECT_EQ(order->m_State, 1) << "the order has a result for the week's end";
}

// An unarmed team meeting an armed rival of a gang at war is shot at: it goes home, the way
// home ends the team's order and frees the member's hour, and under fire the party retreats.
TEST_F(GangsterBrawlTest, AnUnarmedTeamShotAtByItsRivalGoesHomeAndItsOrderEndsOnTheWay) {
    LoadCloseCombatMoves();
    CLieutenant* l = nullptr;
    CTeamOrder* order = nullptr;
    const std::string lines = PlayTeamAssault(1, true, l, order);
    ExpectInOrder(
        lines, {"gang 1 party going home, order type 24", "gang 1 team order type 24 ended on the way home",
                "gang 1 party retreats, order type 16"});
    EXPECT_EQ(l->m_pSchedule[0].m_pSlots[0], nullptr) << "the hour is free";
    EXPECT_EQ(order->m_State, 1) << "the order has a result for the week's end";
}

}  // namespace
