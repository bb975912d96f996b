// The team planner and the dispatch (picking members, gathering before an order, weapons,
// repairs after a loss, the staggered start) and the lieutenant's tick, week and reactions.
#include <gtest/gtest.h>

#include <memory>

#include "lieutenant_fixture.h"
#include "map/civic.h"
#include "map/plot.h"
#include "map/warehouse.h"
#include "movement/ai_delivery.h"
#include "orders/order_lists.h"

namespace {

/// A hood that counts its ticks.
class CountingHood : public CHood {
public:
    // The base class's Tick is not called, so the hood does nothing on his own and the number
    // shows just how often he was reached.
    void Tick() override { ++m_Ticks; }
    int m_Ticks = 0;
};

TEST_F(LieutenantTest, PickingWithoutSpreadTakesTheBestScore) {
    CLieutenant* l = Team(300, 3);
    // Organization 32, intelligence 128, no grudge: e = 1, no random spread.
    l->m_Skills[kOrganization] = 32;
    l->m_bIntelligence = 128;
    l->SetHostility(1, 10);
    l->SetFavour(1, 0);
    const int firearms[3] = {20, 70, 60};
    for (int i = 0; i < 3; ++i) {
        CHood* h = TeamHood(l, i);
        // Clearing the skills first leaves firearms as the one skill that differs, so the scores
        // can be worked out by hand: 120 / 6 = 20, 170 / 6 = 28 and 160 / 6 = 26.
        for (uint8_t& s : h->m_Skills) s = 0;
        h->m_Skills[kFirearms] = static_cast<uint8_t>(firearms[i]);
        h->m_bIntelligence = 100;
    }
    CHood* picked = nullptr;
    // Violence: five skills weighed, (100 + 70) / 6 = 28: the best, but not above 31.
    EXPECT_EQ(l->PickMember(2, &picked), 0);
    EXPECT_EQ(picked, TeamHood(l, 1));
    TeamHood(l, 2)->m_Skills[kFirearms] = 200;
    // Now the third hood scores (100 + 200) / 6 = 50, above 31. The return value only says whether
    // the best score passed that mark; the best hood is handed out either way.
    EXPECT_EQ(l->PickMember(2, &picked), 1);
    EXPECT_EQ(picked, TeamHood(l, 2));
    l->m_Hoods.Clear();
    // With no hoods the out parameter is still written: it held the third hood from the call
    // before and must come back null.
    EXPECT_EQ(l->PickMember(0, &picked), 0);
    EXPECT_EQ(picked, nullptr);
}

TEST_F(LieutenantTest, TheTeamIsArmedByDangerAndFirearmsWhileWeaponsLast) {
    CLieutenant* l = Lieutenant(1, 300);
    l->m_Skills[kFirearms] = 40;
    const int firearms[3] = {50, 30, 10};
    CHood* party[3];
    for (int i = 0; i < 3; ++i) {
        party[i] = Hood(1, 301 + i, East(1 + i));
        // A follower is taken off the gang's own member list, since he now belongs to the
        // lieutenant's party.
        Gang(1)->m_Members.Remove(party[i]);
        party[i]->m_Skills[kFirearms] = static_cast<uint8_t>(firearms[i]);
        party[i]->m_pCrewLeader = l;
        l->m_Followers.AddUnique(party[i]);
    }
    // Three weapons for four people, so the last in the ranking has to go without.
    l->m_Stock[CHood::StockSlot(10)] = 2;
    l->m_Stock[CHood::StockSlot(3)] = 1;
    l->ArmTeam();
    // 60, 50, 30, 10: kinds 10, 10, 3, then nothing.
    EXPECT_EQ(l->m_WeaponKind, 10);
    EXPECT_EQ(party[0]->m_WeaponKind, 10);
    EXPECT_EQ(party[1]->m_WeaponKind, 3);
    EXPECT_EQ(party[2]->m_WeaponKind, 0);
    EXPECT_EQ(l->m_Stock[CHood::StockSlot(10)], 2) << "the stock is not used up";
    // A human player arms his own people.
    m_City->m_pPlayerGang = Gang(1);
    party[2]->m_WeaponKind = 2;
    // Kind 2 was not put into the stock, so it can only survive if ArmTeam leaves the party alone.
    l->ArmTeam();
    EXPECT_EQ(party[2]->m_WeaponKind, 2);
    m_City->m_pPlayerGang = Gang(0);
    l->m_Followers.Clear();
}

TEST_F(LieutenantTest, AGroupShortOfItsOrderGathersFirstAndWorksAfterTheReport) {
    CLieutenant* l = Team(300, 3);
    const CMapPos place = East(6);
    const int32_t key = l->AddOrder(Order(14, 3, place), nullptr);
    // The timetable works on a copy, because the order in m_Orders stays with that list while
    // m_Scheduled holds its own object.
    CTeamOrder* order = l->FindTeamOrder(key)->Copy();
    l->m_Scheduled.AddUnique(order);
    l->NewTimetable(3);
    for (int i = 0; i < 3; ++i) {
        l->m_pSchedule[i].m_pMember = TeamHood(l, i);
        l->m_pSchedule[i].m_pSlots[0] = order;
    }
    // The third is still busy with something else.
    l->m_pSchedule[2].m_State = 3;
    CHood* busy = TeamHood(l, 2);
    // An entry's state goes from 0 to 1 while its member gathers, to 2 once he has gathered and to
    // 3 while he works. Two of the three people needed are free, so they are sent ahead to the
    // place instead of starting short-handed.
    l->DispatchOrders();
    EXPECT_EQ(l->m_pSchedule[0].m_State, 1);
    EXPECT_EQ(l->m_pSchedule[1].m_State, 1);
    ASSERT_EQ(l->m_SubLeaders.m_Count, 1);
    CGangster* leader = l->m_SubLeaders.m_Head->m_Element;
    EXPECT_EQ(l->m_pSchedule[0].m_pMember, leader) << "the entry names the promoted member";
    // His id finds the new object; the hood he was waits, deleted, with the city's dead.
    EXPECT_EQ(m_City->FindObjectById(leader->m_Id), static_cast<CMapObject*>(leader));
    EXPECT_FALSE(ListContains(l->m_Hoods, static_cast<CGangMember*>(leader)));
    // The promoted member is a new object with the old id, so the queue is searched for the hood
    // he was. He must be there exactly once and marked deleted; the id lookup above already finds
    // the new object.
    int retired = 0;
    for (CMapObject* o : m_City->m_DeleteQueue)
        if (auto* p = dynamic_cast<CPerson*>(o); p && p->m_Id == leader->m_Id && p->GetStatus() == kDeleted) ++retired;
    EXPECT_EQ(retired, 1);
    ASSERT_EQ(leader->m_Tasks.GetCount(), 1);
    // Copied by value, so that the report below does not depend on the task still holding it.
    const COrder gather = leader->m_Tasks.m_pHead->m_Order;
    // Gathering is sent as an ordinary walk, type 0, and only the flag tells its report from that
    // of a real walk order.
    EXPECT_EQ(gather.m_Type, 0);
    EXPECT_TRUE(gather.m_Flags & ORDER_GATHERING);
    EXPECT_EQ(order->m_bStarted, 0);
    // The gathering reports; the third member has gathered too.
    l->m_pSchedule[2].m_State = 2;
    // The third member was put into the gathered state by hand, so he is given a task here in case
    // he has none.
    if (!busy->m_pTask) busy->m_pTask = new CTask;
    // Only the leader reports, but both entries that gathered with him move on to 2. The report
    // does not dispatch anything itself; it raises m_bReplan, which the lieutenant's tick acts on,
    // and here the test calls the dispatch directly.
    l->OnOrderReport(gather, leader);
    EXPECT_EQ(l->m_pSchedule[0].m_State, 2);
    EXPECT_EQ(l->m_pSchedule[1].m_State, 2);
    EXPECT_EQ(l->m_bReplan, 1);
    l->DispatchOrders();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l->m_pSchedule[i].m_State, 3) << i;
    EXPECT_EQ(order->m_bStarted, 1);
    CTask* t = nullptr;
    bool queued = false;
    for (int more = leader->m_Tasks.GetFirst(t); more; more = leader->m_Tasks.GetNext(t)) queued |= t->m_Order.m_Type == 14;
    EXPECT_TRUE(queued);
    // Once the work starts, the other two members are followers of the one leader, so the order is
    // queued with him.
    EXPECT_EQ(leader->m_Followers.m_Count, 2);
}

TEST_F(LieutenantTest, ARepairAfterADeathLowersAnOrderToItsDefaultOrLeavesItOut) {
    for (int fewest : {2, 3}) {
        SCOPED_TRACE(fewest);
        m_City->m_CrimeKinds[14].m_nMinTeam = fewest;
        CLieutenant* l = Team(300 + fewest * 10, 3);
        auto* order = new CTeamOrder;
        order->m_Order = Order(14, 3);
        // The order takes two slots for each member, booked below at 4 and 5.
        order->m_Slots = 2;
        l->m_Scheduled.AddUnique(order);
        l->NewTimetable(3);
        for (int i = 0; i < 3; ++i) {
            l->m_pSchedule[i].m_pMember = TeamHood(l, i);
            l->m_pSchedule[i].m_pSlots[4] = l->m_pSchedule[i].m_pSlots[5] = order;
        }
        CHood* dead = TeamHood(l, 1);
        dead->SetStatus(kDead);
        // Two of three members are left. With a default of 2 the order is lowered to two people
        // and booked again; with a default of 3 it cannot be lowered, so it keeps its 3 people and
        // loses its slots.
        l->RepairTimetable();
        EXPECT_EQ(l->m_bTeamChanged, 1);
        ASSERT_EQ(l->m_ScheduleCount, 2);
        // The dead member's entry is closed up, so index 1 now names a living member.
        EXPECT_NE(l->m_pSchedule[1].m_pMember, dead);
        if (fewest == 2) {
            EXPECT_EQ(order->m_Order.m_ParamB, 2);
            EXPECT_EQ(l->m_pSchedule[0].m_pSlots[0], order) << "booked again from the first hour";
            EXPECT_EQ(l->m_pSchedule[1].m_pSlots[1], order);
        } else {
            EXPECT_EQ(order->m_Order.m_ParamB, 3);
            for (int i = 0; i < 2; ++i)
                for (CTeamOrder* s : l->m_pSchedule[i].m_pSlots) EXPECT_EQ(s, nullptr);
        }
        dead->SetStatus(kAlive);
    }
}

TEST_F(LieutenantTest, TheTeamStartsStaggeredBySixteenTicksAParty) {
    CLieutenant* l = Lieutenant(1, 300);
    for (int i = 0; i < 2; ++i) {
        CHood* f = Hood(1, 301 + i, East(1));
        Gang(1)->m_Members.Remove(f);
        f->m_pCrewLeader = l;
        l->m_Followers.AddUnique(f);
    }
    auto* sub = Hood<CGangster>(1, 310, East(2));
    Gang(1)->m_Members.Remove(sub);
    l->m_SubLeaders.AddUnique(sub);
    CHood* f = Hood(1, 311, East(2));
    Gang(1)->m_Members.Remove(f);
    sub->m_Followers.AddUnique(f);
    // This follower starts without a task, so that StartTeam has to make the one he waits in.
    delete f->m_pTask;
    f->m_pTask = nullptr;
    int32_t delay = 0;
    l->StartTeam(&delay);
    // Each party takes its start from the running delay and adds 16: the lieutenant's own starts
    // at 0, the sub-leader's at 16, and 32 is left for whoever starts next.
    EXPECT_EQ(delay, 32);
    // Reads the wait from the first step of the member's task. A result of -1 means there is no
    // stop at the front, so the 0 expected for the first party shows that it gets a stop too, only
    // without length.
    auto wait = [](CGangMember* m) {
        CAction* a = m->m_pTask ? m->m_pTask->m_Steps.Front() : nullptr;
        return a && a->m_Kind == GOAL_STOP ? a->m_Data.m_Stop.m_nDuration : -1;
    };
    EXPECT_EQ(wait(l), 0);
    for (CGangMember* m : l->m_Followers) EXPECT_EQ(wait(m), 0);
    EXPECT_EQ(wait(sub), 16);
    EXPECT_EQ(wait(f), 16);
    EXPECT_EQ(f->m_pTask->m_Order.m_Type, 4) << "a member without a task gets one to wait in";
    l->m_Followers.Clear();
    sub->m_Followers.Clear();
    l->m_SubLeaders.Clear();
}

TEST_F(LieutenantTest, PlanningSetsTheTeamGoingOnItsOrders) {
    CLieutenant* l = Team(300, 3);
    l->AddOrder(Order(14, 1, East(4)), nullptr);
    // One and two people are asked for, which the three hoods can just cover together.
    l->AddOrder(Order(13, 2, East(5)), nullptr);
    ASSERT_GE(l->ScheduleOrders(), 0);
    ASSERT_EQ(l->PlanTeam(), 1);
    EXPECT_EQ(l->m_Orders.m_Count, 0) << "orders for one week leave the list";
    EXPECT_EQ(l->m_Scheduled.m_Count, 2);
    EXPECT_GT(l->m_ScheduleCount, 0);
    // Every scheduled order went out to a leader of the team.
    for (CTeamOrder* o : l->m_Scheduled) EXPECT_EQ(o->m_bStarted, 1) << int(o->m_Order.m_Type);
    int leaders = 0;
    for (CGangster* g : l->m_SubLeaders) leaders += g->m_Tasks.GetCount() > 0 || g->m_pTask;
    // The lieutenant is counted as well, since an order may go to him instead of a promoted
    // member.
    EXPECT_GE(leaders + (l->m_Tasks.GetCount() > 0), 1);
}

// An export order empties the warehouse into export lorries of the gang's economy; the member
// who carries it out drives the lorry to the nearer export point, and the week pays by volume.
TEST_F(LieutenantTest, AnExportOrderSendsTheWarehousesCratesToTheNearerPointAndThePayComesAtTheWeeksEnd) {
    const int x = m_Street.m_X, y = m_Street.m_Y;
    auto warehouse = std::make_unique<CWarehouse>();
    auto nearer = std::make_unique<CMunicipalBuilding>();
    auto farther = std::make_unique<CMunicipalBuilding>();
    // The warehouse is three tiles from the station's site and ten from the docks' site, so the
    // choice of the nearer point is clear.
    Swap(x + 6, y - 1, warehouse.get());
    Swap(x + 9, y - 1, nearer.get());
    Swap(x + 6, y + 9, farther.get());
    m_City->m_LandmarkSites[kSiteDocks] = CMapPos(static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 9), 48, 48);
    m_City->m_LandmarkSites[kSiteStation] = CMapPos(static_cast<int16_t>(x + 9), static_cast<int16_t>(y - 1), 48, 48);
    // 100 units make a crate, so this is a load of seven.
    warehouse->m_Stock[0] = 700;
    CAiEconomy& economy = m_City->m_AiEconomies[Gang(1)->m_GangNumber & 3];
    economy.Reset(Gang(1));

    CLieutenant* l = Team(300, 2);
    const CMapPos at(static_cast<int16_t>(x + 6), static_cast<int16_t>(y - 1), 48, 48);
    l->AddOrder(Order(31, 1, at), nullptr);
    l->PlanTeam();
    ASSERT_EQ(economy.m_Deliveries.m_Count, 1) << "seven crates of the first goods: one load";
    CAiDelivery* job = economy.m_Deliveries.m_Head->m_Element;
    EXPECT_EQ(job->m_Flags & 3u, 0u);
    EXPECT_NE(job->m_Flags & CAiEconomy::kJobExport, 0u);
    EXPECT_EQ(job->m_Load, 7);
    EXPECT_EQ(job->m_ToX, x + 9) << "the nearer export point";
    // The goods leave the stock when the order is planned, before anyone has come for the lorry.
    EXPECT_EQ(warehouse->GetWholeCrates1(), 0);

    // The member on the export order takes the lorry waiting at the warehouse.
    CGangster* driver = Hood<CGangster>(1, 320, East(5));
    delete driver->m_pTask;
    driver->m_pTask = new CTask;
    driver->m_pTask->SetOrder(Order(31, 1, at));
    // The steps are called by hand, without ticks. The first call brings the order to stage 1; the
    // second puts the driver into the job's lorry, moves the order's target from the warehouse to
    // the export point and goes on to stage 2.
    driver->StepExportGoods();
    ASSERT_EQ(driver->m_pTask->m_Order.GetStage(), 1);
    driver->StepExportGoods();
    EXPECT_EQ(driver->m_pCar, job->m_pVehicle);
    EXPECT_EQ(driver->m_pTask->m_Order.m_TargetPos.m_X, x + 9);
    EXPECT_EQ(driver->m_pTask->m_Order.m_TargetPos.m_Y, y - 1);
    EXPECT_EQ(driver->m_pTask->m_Order.GetStage(), 2);
    // The driver lets go of the lorry before the jobs are freed below, so that he keeps no pointer
    // to it.
    driver->m_pCar = nullptr;

    Gang(1)->m_Cash = 100;
    Gang(1)->m_anIncome[kIllegalIncome] = 0;
    // Nobody has driven the lorry to the point by now, yet the load is paid for: 700 x 90 / 100 =
    // 630, which brings the cash from 100 to 730.
    economy.EndOfWeek();
    EXPECT_EQ(Gang(1)->m_anIncome[kIllegalIncome], 630) << "700 crate units at the rate of 90";
    EXPECT_EQ(Gang(1)->m_Cash, 730);
    economy.FreeJobs();
}

// ---- the tick and the week ----

TEST_F(LieutenantTest, ATickRunsTheDispatchWhenAskedAndTicksEachMemberOnce) {
    CLieutenant* l = Lieutenant(1, 300);
    auto* h = Make<CountingHood>(East(1));
    h->m_Id = 301;
    l->AddTeamMember(h);
    l->NewTimetable(1);
    l->m_pSchedule[0].m_pMember = h;  // a timetable member without a boss, and a free hood
    // The hood can be reached both through the timetable and through the team's list, and he must
    // still be ticked once only.
    l->Tick();
    EXPECT_EQ(h->m_Ticks, 1);
    // A report asks for the dispatch: the order goes out on the next tick.
    auto* order = new CTeamOrder;
    order->m_Order = Order(14, 1, East(3));
    l->m_Scheduled.AddUnique(order);
    l->m_pSchedule[0].m_pSlots[0] = order;
    if (!h->m_pTask) h->m_pTask = new CTask;
    l->m_bReplan = 1;
    // The dispatch may replace the hood by a promoted object, as in the gathering test, so only
    // the lieutenant, his entry and the order are read after this tick.
    l->Tick();
    EXPECT_EQ(l->m_bReplan, 0);
    EXPECT_EQ(order->m_bStarted, 1);
    EXPECT_EQ(l->m_pSchedule[0].m_State, 3);
    EXPECT_EQ(l->m_bTicking, 0);
}

TEST_F(LieutenantTest, TheWeeksTakingsGoToTheGangLessWhatAnUnderpaidHostileKeeps) {
    struct Case {
        int16_t wage, demand;
        int32_t kept, handed;
    };
    const Case cases[] = {{100, 200, 695, 305}, {200, 200, 0, 1000}};
    int32_t id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wage);
        CLieutenant* l = Team(id, 0);
        id += 10;
        // Hostility and favour are the same in both cases, so the wage against the demand decides
        // alone: paid in full he keeps nothing, paid half he keeps 695 of the 1000 and hands over
        // 305.
        l->SetHostility(1, 200);
        l->SetFavour(1, 100);
        l->m_nWage = c.wage;
        l->m_nWageDemand = c.demand;
        l->m_ProtectionTakings = 1000;
        Gang(1)->m_anIncome[kIllegalIncome] = 0;
        // Read anew in each case, because the gang's cash carries over from the one before. The
        // check below also shows that the wage is not taken from the cash here.
        const int32_t cash = Gang(1)->m_Cash;
        l->NewWeek();
        EXPECT_EQ(l->m_LastSkim, c.kept);
        EXPECT_EQ(Gang(1)->m_anIncome[kIllegalIncome], c.handed);
        EXPECT_EQ(Gang(1)->m_Cash, cash + c.handed);
        // The takings are cleared whether or not he kept a share; otherwise they would be counted
        // again the next week.
        EXPECT_EQ(l->m_ProtectionTakings, 0);
    }
}

TEST_F(LieutenantTest, TheWeekDropsOrdersFromTheEndUntilTheRestFits) {
    CLieutenant* l = Team(300, 1);
    l->AddOrder(Order(13, 1, East(2)), nullptr);
    l->AddOrder(Order(13, 3, East(2)), nullptr);
    l->AddOrder(Order(13, 4, East(2)), nullptr);
    const int32_t first = l->m_Orders.m_Head->m_Element->m_Key;
    // One hood cannot carry out orders for 3 or 4 people. The last order goes first, then the
    // second, and the order for one person is left and fits.
    l->NewWeek();
    ASSERT_EQ(l->m_Orders.m_Count, 1);
    EXPECT_EQ(l->m_Orders.m_Head->m_Element->m_Key, first);
    EXPECT_GE(l->m_TeamTime, 0);
}

TEST_F(LieutenantTest, ALieutenantRunningABuildingBecomesAGangster) {
    CLieutenant* l = Team(300, 1);
    l->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
    l->m_HomeX = l->m_Pos.m_X;
    l->m_HomeY = l->m_Pos.m_Y;
    l->NewWeek();
    EXPECT_FALSE(ListContains(Gang(1)->m_Lieutenants, l));
    // The old object is only marked deleted, so it can still be read here. The gangster who takes
    // his place is a new object found by the same id.
    EXPECT_EQ(l->GetStatus(), kDeleted);
    CGangster* now = nullptr;
    for (CGangster* g : Gang(1)->m_Gangsters)
        if (g->m_Id == 300) now = g;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->m_Kind, 28);
    // Team() had taken the hood off this list, so the one entry shows that he was put back.
    EXPECT_EQ(Gang(1)->m_Members.m_Count, 1) << "his team went back to the gang";
}

TEST_F(LieutenantTest, AnUnarmedLieutenantGivesUpAndOneFightingOffBaseAttacks) {
    CLieutenant* l = Lieutenant(1, 300);
    auto* investigator = Make<CPerson>(East(2));
    investigator->m_Kind = 20;
    l->m_WeaponKind = 0;
    EXPECT_EQ(l->ArrestScore(investigator), 161);
    l->m_WeaponKind = 1;
    ASSERT_FALSE(IsGangBase(m_City->GetTile(l->m_Pos.m_X, l->m_Pos.m_Y)));
    l->m_pTask->m_Steps.PushFront(new CAction(GOAL_SHOOT));
    // The score falls from 161 to 0 with three things in place: a weapon, a shooting step at the
    // front of his task and a position away from a gang base.
    EXPECT_EQ(l->ArrestScore(investigator), 0);
}

TEST_F(LieutenantTest, ADyingLieutenantWithoutActiveFollowersLeavesThemInTheTeam) {
    CLieutenant* l = Team(300, 0);
    CHood* f = Hood(1, 301, East(1));
    Gang(1)->m_Members.Remove(f);
    f->m_pCrewLeader = l;
    l->m_Followers.AddUnique(f);
    f->SetStatus(kDead);
    l->m_WeaponKind = 1;
    l->m_Stock[CHood::StockSlot(1)] = 1;
    // The only follower is already dead, so nobody active is left to lead the party. The follower
    // goes back to the team's hoods even so, and the one weapon of the lieutenant's kind is taken
    // out of the stock.
    l->Die();
    EXPECT_TRUE(ListContains(l->m_Hoods, static_cast<CGangMember*>(f)));
    EXPECT_EQ(l->m_Followers.m_Count, 0);
    EXPECT_EQ(l->m_bTeamChanged, 1);
    EXPECT_EQ(l->m_Stock[CHood::StockSlot(1)], 0) << "his weapon came off the team's books";
    f->SetStatus(kAlive);
}

}  // namespace

namespace {

TEST_F(LieutenantTest, OrdersAddedAsTheDialogsAddThemAreCarriedOutThroughTheWeek) {
    CLieutenant* l = Team(300, 2);
    l->m_Skills[kOrganization] = 32;
    l->m_bIntelligence = 128;
    for (CGangMember* m : l->m_Hoods) {
        // Both hoods get the same values, so it makes no difference to the test which one is
        // picked for the walk.
        CHood* h = AsHood(m);
        h->m_bIntelligence = 90;
        for (uint8_t& k : h->m_Skills) k = 30;
    }
    // A walk for one member, and an order the team is too small for, refused and taken back.
    const CMapPos place = East(7);
    const int32_t walk = l->AddOrder(Order(0, 1, place), nullptr);
    ASSERT_GE(l->ScheduleOrders(), 0);
    const int32_t tooBig = l->AddOrder(Order(13, 5, East(3)), nullptr);
    EXPECT_LT(l->ScheduleOrders(), 0);
    // A refusal leaves the order in the list, so it has to be removed by its key before the week
    // is planned; the walk keeps its place and its key.
    EXPECT_EQ(l->RemoveOrder(tooBig), 1);
    EXPECT_EQ(TeamOrderKeys(l), std::vector<int32_t>{walk});
    // The week's start plans the team and staggers it.
    ASSERT_EQ(l->PlanTeam(), 1);
    int32_t delay = 0;
    l->StartTeam(&delay);
    ASSERT_EQ(l->m_SubLeaders.m_Count, 1) << "the walk takes the whole week of one member";
    CGangster* walker = l->m_SubLeaders.m_Head->m_Element;
    const double before = walker->m_Pos.Distance(place);
    // Only the lieutenant is ticked, so the walker moves because his boss passes the tick on to
    // him. The test asks for a shorter distance and not for arrival.
    for (int t = 0; t < 400; ++t) l->Tick();
    EXPECT_LT(walker->m_Pos.Distance(place), before) << "he walks towards the place";
}

}  // namespace
