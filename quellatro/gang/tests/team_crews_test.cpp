// Teams that finish what they start, ticked as the city ticks them: members gathering for a
// shared order, a lieutenant giving himself up, recruiting for a team, exploring hidden premises.
#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "gang/lieutenant.h"
#include "lieutenant_fixture.h"
#include "map/map_tile.h"
#include "map/building.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/task.h"
#include "gang/step_tools.h"

namespace {

/// Ticks the lieutenant (and with him his team) until done() holds; the ticks used, or -1.
template <class Done>
int TickUntil(CLieutenant* l, Done done, int limit = 6000) {
    for (int t = 0; t < limit; ++t) {
        if (done()) return t;
        l->Tick();
    }
    return done() ? limit : -1;
}

TEST_F(LieutenantTest, TwoMembersGatherForTheirSharedOrderAndCarryItOutInTheWeek) {
    CLieutenant* l = Team(300, 2);
    // The first member has a walk of his own to do first; the second waits for him.
    CTeamOrder* earlier = l->FindTeamOrder(l->AddOrder(Order(13, 1, East(3)), nullptr))->Copy();
    CTeamOrder* shared = l->FindTeamOrder(l->AddOrder(Order(13, 2, East(9)), nullptr))->Copy();
    l->m_Scheduled.AddUnique(earlier);
    l->m_Scheduled.AddUnique(shared);
    l->NewTimetable(2);
    for (int i = 0; i < 2; ++i) l->m_pSchedule[i].m_pMember = TeamHood(l, i);
    l->m_pSchedule[0].m_pSlots[0] = earlier;
    l->m_pSchedule[0].m_pSlots[1] = shared;
    l->m_pSchedule[1].m_pSlots[0] = shared;
    l->m_pSchedule[1].m_pSlots[1] = shared;
    l->m_bReplan = 1;

    l->Tick();
    EXPECT_EQ(l->m_pSchedule[0].m_State, 3) << "the earlier order goes out at once";
    EXPECT_EQ(l->m_pSchedule[1].m_State, 1) << "the second member goes to the meeting place";
    EXPECT_EQ(shared->m_bStarted, 0);

    ASSERT_GE(TickUntil(l, [&] { return shared->m_State == 1; }), 0)
        << "entries " << int(l->m_pSchedule[0].m_State) << " " << int(l->m_pSchedule[1].m_State);
    EXPECT_EQ(earlier->m_State, 1);
    EXPECT_EQ(shared->m_bStarted, 1);
    ASSERT_EQ(l->m_ScheduleCount, 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(l->m_pSchedule[i].m_State, 0) << i;
    // Both orders count as done for the week.
    l->SettleWeekOrders();
    EXPECT_EQ(Outcome(earlier->m_Order), 1);
    EXPECT_EQ(Outcome(shared->m_Order), 1);
}

/// The reports the week's report holds for the order with that id.
int ReportsOf(const CLastWeekReport& report, uint16_t id) {
    int n = 0;
    for (const CReportEntry* e = report.m_pHead; e; e = e->m_pNext)
        n += (e->m_Type == 0 || e->m_Type == 7) && e->m_pOrder && e->m_pOrder->m_nId == id;
    return n;
}

// A lieutenant killed in the week has lost his boss link by the week's end; his team still goes
// back to his gang: the hood, the crew leader made a hood again, the captured member.
TEST_F(LieutenantTest, AKilledLieutenantsTeamGoesBackToHisGangAtTheWeeksEnd) {
    CLieutenant* l = Team(300, 1);
    CHood* hood = TeamHood(l, 0);
    auto* crew = Hood<CGangster>(1, 310, East(2));
    Gang(1)->m_Gangsters.Remove(crew);
    Gang(1)->m_Members.Remove(crew);
    l->m_SubLeaders.AddUnique(crew);
    crew->m_pTeamLeader = l;
    CHood* taken = Hood(1, 320, East(3));
    Gang(1)->m_Members.Remove(taken);
    taken->m_dwMemberFlags.m_bHeld = 1;
    l->m_Captured.AddUnique(taken);
    Gang(1)->m_Lieutenants2.AddUnique(l);
    l->m_Stock[0] = 3, l->m_Stock[5] = 2;
    const int32_t crates = Gang(1)->m_Stock[0], bombs = Gang(1)->m_Stock[5];
    ASSERT_TRUE(ListContains(Gang(1)->m_Lieutenants, l));
    l->Die();
    for (int t = 0; t < 3000 && l->GetStatus() != kDead; ++t) l->Tick();
    ASSERT_EQ(l->GetStatus(), kDead);
    ASSERT_EQ(l->m_pBoss, nullptr) << "death takes the boss link";

    l->NewWeek();
    auto holds = [](CList<CGangMember>& list, int32_t id) {
        for (CGangMember* m : list)
            if (m && m->m_Id == id && m->GetStatus() == kAlive) return true;
        return false;
    };
    EXPECT_TRUE(holds(Gang(1)->m_Members, hood->m_Id));
    EXPECT_TRUE(holds(Gang(1)->m_Members, 310)) << "the crew leader, a hood again";
    EXPECT_TRUE(holds(Gang(1)->m_Members2, 320)) << "the captured member";
    EXPECT_EQ(l->m_Hoods.m_Count + l->m_Captured.m_Count + l->m_SubLeaders.m_Count, 0);
    // Off both lieutenant lists before the deletion queue frees him; his stock is the gang's.
    EXPECT_FALSE(ListContains(Gang(1)->m_Lieutenants, l));
    EXPECT_FALSE(ListContains(Gang(1)->m_Lieutenants2, l));
    EXPECT_EQ(Gang(1)->m_Stock[0], crates + 3);
    EXPECT_EQ(Gang(1)->m_Stock[5], bombs + 2);
}

TEST_F(LieutenantTest, ALieutenantGivingHimselfUpMidWeekSettlesHisTeamsWeekOnce) {
    CLieutenant* l = Team(300, 0);
    l->m_WeaponKind = 0;  // unarmed, he always gives up
    auto* car = new CCar;
    car->SetModel(0);
    l->m_Vehicles.AddUnique(car);
    l->m_pCar = car;
    CTeamOrder* waiting = l->FindTeamOrder(l->AddOrder(Order(13, 1, East(5)), nullptr))->Copy();
    l->m_Scheduled.AddUnique(waiting);
    const uint16_t id = waiting->m_Order.m_nId;
    CGangster* rival = Hood<CGangster>(2, 400, East(1));

    ASSERT_EQ(l->BeArrested(rival), 1);
    EXPECT_TRUE(l->IsHeld());
    EXPECT_EQ(l->m_pCustodian, rival);
    EXPECT_EQ(Posts(1, 3).size(), 1u) << "I've been kidnapped!";
    // The car is left in the city for anybody, not thrown away with him.
    EXPECT_EQ(l->m_pCar, nullptr);
    EXPECT_FALSE(ListContains(l->m_Vehicles, static_cast<CVehicle*>(car)));
    EXPECT_TRUE(ListContains(m_City->m_Cars, car));
    EXPECT_FALSE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(car)));
    EXPECT_EQ(ReportsOf(m_Report, id), 0) << "nothing is settled before the week's end";

    l->NewWeek();
    EXPECT_EQ(ReportsOf(m_Report, id), 1) << "the team's order is reported once";
}

TEST_F(LieutenantTest, ATeamRecruitingInAnAreaLooksForTheKindTheDialogAskedFor) {
    CLieutenant* l = Team(300, 1);
    auto* accountant = Keep(new CAccountant);
    Gang(1)->m_Candidates.AddUnique(accountant);
    struct Case {
        const char* what;
        uint8_t kind;
        int outcome;
    } cases[] = {{"an accountant found", 26, 1}, {"no hood found", 29, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COrder o = AreaOrder(15, 1, {{2, 2}});
        o.m_ParamC = c.kind;
        o.m_nSeenBy = 3;  // three recruits taken: the amount counts them, it names no kind
        CTeamOrder* recruit = l->FindTeamOrder(l->AddOrder(o, nullptr))->Copy();
        recruit->m_bStarted = 1;
        recruit->m_State = 1;
        l->m_Scheduled.DeleteAll();
        l->m_Scheduled.AddUnique(recruit);
        l->SettleWeekOrders();
        EXPECT_EQ(Outcome(recruit->m_Order), c.outcome);
    }
    Gang(1)->m_Candidates.Remove(accountant);
}

/// Hidden premises at the centre of a block, entered through a shop of the block.
class ExploreTest : public LieutenantTest {
protected:
    /// A shop with a street door that is not its block's centre; unset when the city has none.
    CMapPos Front() const {
        for (int y = 5; y < 155; ++y)
            for (int x = 5; x < 195; ++x) {
                CMapTile* t = m_City->GetTile(x, y);
                if (!t || t->GetKind() != kTileBusiness || (x % 5 == 2 && y % 5 == 2)) continue;
                int ex = x, ey = y;
                GetEntrancePosition(ex, ey);
                if (ex == x && ey == y && At(x, y).HasStreetDoor()) return At(x, y);
            }
        return CMapPos();
    }
};

TEST_F(ExploreTest, AnExplorerFindsThePremisesBehindTheShopAndTheirRunner) {
    const CMapPos front = Front();
    ASSERT_GE(front.m_X, 0);
    const int bx = front.m_X / 5, by = front.m_Y / 5;
    CBusinessPremises premises;
    Swap(bx * 5 + 2, by * 5 + 2, &premises);
    premises.m_FrontPos = front;
    auto* runner = Hood<CGangster>(2, 410, m_Street);
    premises.SetRunner(runner);
    m_City->m_CrimeKinds[12].m_nBaseEffort = 20;

    CMapPos street = front;
    street.MoveOutsideBuilding();
    auto* g = Hood<CGangster>(1, 400, street);
    g->m_Skills[kStealth] = 63;
    COrder explore = AreaOrder(12, 1, {{bx, by}});
    ASSERT_EQ(g->QueueOrder(explore), 1);
    int t = 0;
    for (; t < 4000 && !premises.HasGangFlag(1); ++t) g->Tick();
    ASSERT_TRUE(premises.HasGangFlag(1)) << "after " << t << " ticks";
    EXPECT_TRUE(runner->IsKnownToGang(1));
    // Found from inside the shop, before the premises themselves were visited.
    EXPECT_EQ(g->m_Pos.m_X, front.m_X);
    EXPECT_EQ(g->m_Pos.m_Y, front.m_Y);
    premises.SetRunner(nullptr);
}

TEST_F(ExploreTest, AGatheringMeetsInFrontOfTheDoorOrOnThePavement) {
    const CMapPos front = Front();
    ASSERT_GE(front.m_X, 0);
    // A place of the street where nobody stands.
    CMapPos kerb;
    for (int y = 5; y < 155 && kerb.m_X < 0; ++y)
        for (int x = 5; x < 195 && kerb.m_X < 0; ++x)
            for (int sub : {8, 88})
                if (CMapPos p = At(x, y, sub, sub); p.IsOpenStreetTile() && !p.IsWalkable()) kerb = p;
    ASSERT_GE(kerb.m_X, 0);
    struct Case {
        const char* what;
        CMapPos at;
    } cases[] = {{"a shop", front}, {"the street", kerb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLieutenant* l = Team(500 + 10 * static_cast<int>(&c - cases), 1);
        CTeamOrder* order = l->FindTeamOrder(l->AddOrder(Order(13, 2, c.at), nullptr))->Copy();
        l->m_Scheduled.AddUnique(order);
        l->NewTimetable(1);
        l->m_pSchedule[0].m_pMember = TeamHood(l, 0);
        l->m_pSchedule[0].m_pSlots[0] = order;
        l->DispatchOrders();
        ASSERT_EQ(l->m_SubLeaders.m_Count, 1);
        CGangster* leader = l->m_SubLeaders.m_Head->m_Element;
        ASSERT_EQ(leader->m_Tasks.GetCount(), 1);
        const CMapPos meet = leader->m_Tasks.m_pHead->m_Order.m_TargetPos;
        EXPECT_FALSE(meet.IsOnBuildingTile());
        EXPECT_TRUE(meet.IsWalkable()) << meet.m_X << "," << meet.m_Y << " " << int(meet.m_SubX) << "," << int(meet.m_SubY);
        EXPECT_LE(std::abs(meet.m_X - c.at.m_X) + std::abs(meet.m_Y - c.at.m_Y), 1);
    }
}

// A gangster sent after a hood twelve tiles off, whom his gang cannot see, walks to where the
// hood is to be found and makes his attempt there: the recruit is won, the hostage (promoted on
// being taken, the same person under his id) brought to the gang's base, the brawl fought out
// (to the end, or until the worn-down party goes home).
TEST_F(LieutenantTest, AGangsterClosesInOnAPersonOutOfSightAndCarriesTheOrderOut) {
    CMapPos far;
    for (int dy = -12; dy <= 12 && far.m_X < 0; ++dy)
        for (int dx = -12; dx <= 12 && far.m_X < 0; ++dx) {
            CMapPos p = At(m_Street.m_X + dx, m_Street.m_Y + dy);
            if (p.IsOpenStreetTile() && p.IsWalkable() && static_cast<int>(p.Distance(m_Street)) / 96 == 12) far = p;
        }
    ASSERT_GE(far.m_X, 0);
    LoadCloseCombatMoves();
    struct Case {
        const char* what;
        int type;
    } cases[] = {{"recruiting", 15}, {"kidnapping", 20}, {"assaulting", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = 700 + 10 * static_cast<int32_t>(&c - cases);
        CPerson* target = Hood(2, id, far);
        static_cast<CHood*>(target)->m_bLoyalty = 20;
        target->SetHostility(1, 100);
        static_cast<CHood*>(target)->m_WeaponKind = 0;
        auto* g = Hood<CGangster>(1, id + 1, m_Street);
        g->m_bIntelligence = 100;
        COrder o = Order(c.type, 1, far);
        o.m_pTarget = target;
        ASSERT_EQ(g->QueueOrder(o), 1);
        double nearest = g->m_Pos.Distance(target->m_Pos);
        bool complete = false, brawled = false;
        int furthest = 0;
        for (int t = 0; t < 6000 && !complete; ++t) {
            Gang(1)->Tick();
            Gang(2)->Tick();
            // A hood taken away is promoted first: the same person under his id.
            if (auto* now = dynamic_cast<CPerson*>(m_City->FindObjectById(id))) target = now;
            nearest = std::min(nearest, g->m_Pos.Distance(target->m_Pos));
            const bool on = g->m_pTask && g->m_pTask->m_Order.m_Type == c.type;
            complete = on && g->m_pTask->m_Order.IsComplete();
            // A brawl that wears the party down ends the order: the party goes home.
            complete |= brawled && g->m_pTask && g->m_pTask->m_Order.m_Type == 16;
            brawled |= on && g->IsInCloseCombat();
            if (on) furthest = std::max(furthest, g->m_pTask->m_Order.GetStage());
        }
        EXPECT_LT(nearest, 2 * 96.0) << "he closes in";
        EXPECT_TRUE(complete) << "at most step " << furthest;
        if (c.type == 20) {
            CGangMember* hostage = AsGangMember(target);
            ASSERT_NE(hostage, nullptr);
            EXPECT_TRUE(hostage->m_dwMemberFlags.m_bCaptive && hostage->m_pCustodian == g);
            EXPECT_TRUE(gangsteps::SameTile(hostage->m_Pos, Gang(1)->m_BasePos)) << hostage->m_Pos.m_X << "," << hostage->m_Pos.m_Y;
        }
        Gang(1)->m_Candidates.Remove(static_cast<CGangMember*>(AsGangMember(target)));
    }
}

// A wounded gangster who runs a shop hands it back to the gang's boss; a lieutenant does the
// same, having the gangster's ways.
TEST_F(ExploreTest, AWoundedRunnerHandsHisShopToTheBoss) {
    const CMapPos front = Front();
    ASSERT_GE(front.m_X, 0);
    CBuilding shop;
    shop.SetKind(kTileBusiness);
    Swap(front.m_X, front.m_Y, &shop);
    for (const bool lieutenant : {false, true}) {
        SCOPED_TRACE(lieutenant ? "a lieutenant" : "a gangster");
        CGangster* g = lieutenant ? Lieutenant(1, 810) : Hood<CGangster>(1, 800, m_Street);
        g->m_HomeX = front.m_X;
        g->m_HomeY = front.m_Y;
        g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
        shop.SetRunner(g);
        g->SetOnFire();
        EXPECT_EQ(shop.GetRunner(), static_cast<CEntity*>(Gang(1)));
    }
    shop.SetRunner(nullptr);
}

// Closing on a person: one near and in the open is met where he stands; the gang's boss is
// never met where he is, and the party looks for him at a hiring site instead.
TEST_F(LieutenantTest, TheApproachPointIsThePersonNearByAndAHiringSiteOtherwise) {
    auto* g = Hood<CGangster>(1, 900, m_Street);
    CHood* near = Hood(2, 901, East(5));
    const CMapPos meet = g->GetApproachPoint(near);
    EXPECT_EQ(meet.m_X, near->m_Pos.m_X);
    EXPECT_EQ(meet.m_Y, near->m_Pos.m_Y);
    CGangLeader* boss = Gang(2);
    boss->SetPosition(East(6));
    const CMapPos sought = g->GetApproachPoint(boss);
    EXPECT_FALSE(sought.m_X == boss->m_Pos.m_X && sought.m_Y == boss->m_Pos.m_Y);
    boss->RemoveFromTile();
}

}  // namespace
