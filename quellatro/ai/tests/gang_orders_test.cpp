// Orders to a selection: the regrouping into one crew, the lone busy leader, the dead, the
// week's end, the acknowledgement, and the outcomes carriers report.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "gang_city.h"
#include "map/plot.h"
#include "people/action.h"

namespace {

// These tests hand orders to a gang's selection and check who leads afterwards, who follows, which
// task he carries and which objects were replaced. The fixture builds an order, fills the
// selection and reads crews back by id, since a promotion or demotion puts a new object in place
// of the old one under the same id. Replaced objects wait on the city's deletion list, which
// several tests inspect. The last test turns to the reports of finished orders and the marks they
// leave on plots, buildings and persons.
class GangOrdersTest : public GangCityTest {
protected:
    // The target is the home position and no flag is touched, so a test adds the bits it needs
    // itself.
    COrder Order(int type) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(type);
        o.m_TargetPos = m_Home;
        return o;
    }
    // The order of the arguments matters: the regrouping takes its leader from the first selected
    // hood.
    void Select(CGangLeader* g, std::initializer_list<CPerson*> persons) {
        g->m_Selection.Clear();
        for (CPerson* p : persons) g->m_Selection.AddUnique(p);
    }
    // Pointers taken before an order may name replaced objects, so a member is looked up afresh by
    // id. Callers check the result for null before using it.
    CGangster* Current(CGangLeader* g, int32_t id) { return AsGangster(g->FindById(id)); }
    // Gives the followers without the leader himself, as a set, so the order they joined in plays
    // no part in a comparison.
    std::set<int32_t> CrewIds(CGangster* leader) {
        std::set<int32_t> ids;
        for (CGangMember* m : leader->m_Followers) ids.insert(m->m_Id);
        return ids;
    }
};

TEST_F(GangOrdersTest, TheSelectedOfTwoCrewsBecomeOneCrew) {
    CGangLeader* g = Gang(1);
    CGangster* a = Crew(1, 700, {701, 702, 703});
    CGangster* b = Crew(1, 710, {711, 712});
    // Follows i links from the head with no check for the end, so i must be below the crew's
    // follower count.
    auto hood = [](CGangster* c, int i) {
        CListNode<CGangMember>* n = c->m_Followers.m_Head;
        while (i-- > 0) n = n->m_Next;
        return n->m_Element;
    };
    // Hood 701, leader 700, hood 711, leader 710: both crews lose their leader and one hood, and
    // 701 comes first among the hoods.
    Select(g, {hood(a, 0), a, hood(b, 0), b});
    COrder order = Order(8);
    CGangster* leader = g->GiveOrderToSelection(g->m_Selection, &order);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->m_Id, 701) << "made from the first selected hood";
    EXPECT_EQ(leader->m_Kind, 28);
    EXPECT_EQ(CrewIds(leader), (std::set<int32_t>{700, 710, 711}));
    for (CGangMember* m : leader->m_Followers) {
        EXPECT_EQ(m->m_Kind, 29) << m->m_Id;
        // The back pointer must name the new leader object, not the replaced hood 701 or an old
        // crew leader.
        EXPECT_EQ(static_cast<CHood*>(m)->m_pCrewLeader, leader);
    }
    ASSERT_NE(leader->m_pTask, nullptr);
    EXPECT_EQ(leader->m_pTask->m_Order.m_Type, 8);
    EXPECT_NE(leader->m_pTask->m_Order.m_Flags & 0x80u, 0u);
    // The mask keeps bits 4 and 8, so the check wants bit 4 set and bit 8 clear.
    EXPECT_EQ(leader->m_GangsterFlags & 12u, 4u) << "under way";
    EXPECT_EQ(leader->m_pCar, nullptr);

    // Each old crew's rest under a new leader of its own, found again by id.
    CGangster* restA = Current(g, 702);
    ASSERT_NE(restA, nullptr);
    EXPECT_EQ(CrewIds(restA), (std::set<int32_t>{703}));
    // Of 710, 711 and 712 only the last was not selected; left alone, he still becomes a crew
    // leader, with no followers.
    CGangster* restB = Current(g, 712);
    ASSERT_NE(restB, nullptr);
    EXPECT_EQ(restB->m_Followers.m_Count, 0);
    // The old leader can still be read here because a replaced object is marked and queued instead
    // of being freed during the call.
    EXPECT_EQ(a->GetStatus(), static_cast<uint32_t>(kDeleted)) << "the old objects are replaced";
    EXPECT_EQ(g->FindById(701), leader);
    EXPECT_TRUE(ListContains(g->m_Gangsters, leader));
    EXPECT_FALSE(ListContains(g->m_Gangsters, a));
}

// A crew leader who is the whole selection and in the middle of an interaction keeps his object
// and his crew. The same pointer comes back, and hood 721 stays his follower although he was not
// selected.
TEST_F(GangOrdersTest, ALoneLeaderInAnInteractionOnlyGetsTheTask) {
    CGangLeader* g = Gang(1);
    CGangster* c = Crew(1, 720, {721});
    c->m_pTask = new CTask;
    auto* ride = new CAction(GOAL_VEHICLE);
    // A vehicle step in phase 2 at the front of the task is what makes the leader count as
    // interacting; the assertion below confirms this before the order is given.
    ride->m_Data.m_Vehicle.m_Phase = 2;
    c->m_pTask->m_Steps.PushFront(ride);
    ASSERT_TRUE(c->IsInInteraction());
    Select(g, {c});
    COrder order = Order(21);
    EXPECT_EQ(g->GiveOrderToSelection(g->m_Selection, &order), c);
    ASSERT_NE(c->m_pTask, nullptr);
    EXPECT_EQ(c->m_pTask->m_Order.m_Type, 21);
    EXPECT_NE(c->m_pTask->m_Order.m_Flags & 0x80u, 0u);
    EXPECT_EQ(c->m_Followers.m_Count, 1) << "the crew is not touched";
    EXPECT_EQ(c->m_pGroup, nullptr);
    EXPECT_EQ(c->GetStatus(), static_cast<uint32_t>(kAlive));
}

TEST_F(GangOrdersTest, TheDeadAndTheWeeksEndGiveNoCrew) {
    CGangLeader* g = Gang(1);
    CGangster* d = Crew(1, 730, {731});
    CGangMember* dead = d->m_Followers.m_Head->m_Element;
    dead->SetStatus(kDead);
    CGangster* deadLeader = Crew(1, 740, {});
    deadLeader->SetStatus(kDead);
    // Nobody living is selected, so no leader can be made and the call returns null. It still
    // clears both men out of the gang's lists.
    Select(g, {dead, deadLeader});
    COrder order = Order(8);
    EXPECT_EQ(g->GiveOrderToSelection(g->m_Selection, &order), nullptr);
    EXPECT_EQ(d->m_Followers.m_Count, 0);
    // Out of every list before the deletion list, and on it once.
    EXPECT_FALSE(ListContains(g->m_Gangsters, deadLeader));
    int queued = 0;
    // The comparisons add as 0 or 1, so with both men queued a second entry of either would bring
    // the sum to 3.
    for (CMapObject* o : m_City->m_DeleteQueue) queued += (o == dead) + (o == deadLeader);
    EXPECT_EQ(queued, 2);
    EXPECT_FALSE(ListContains(g->m_Selection, dead));

    // The week is over: nothing changes.
    CGangster* e = Crew(1, 750, {751});
    Select(g, {e});
    // The flag is raised around this one call. Without it the living leader would be regrouped or
    // given a task, and the checks below tell both apart from no change.
    m_City->m_WeekEnding = 1;
    EXPECT_EQ(g->GiveOrderToSelection(g->m_Selection, &order), nullptr);
    m_City->m_WeekEnding = 0;
    EXPECT_EQ(e->m_pTask, nullptr);
    EXPECT_EQ(e->GetStatus(), static_cast<uint32_t>(kAlive));
    EXPECT_EQ(e->m_Followers.m_Count, 1);
}

// Every object a promotion or demotion replaces leaves the gang's lists; the deletion list is
// what frees it, so each must be on it once (a missing one shows as a leak at the city's end).
TEST_F(GangOrdersTest, EveryReplacedObjectGoesOnTheDeletionListOnce) {
    CGangLeader* g = Gang(1);
    const struct {
        const char* what;
        std::function<void()> build;
        std::vector<int32_t> selected;
        // A multiset, because one person can be replaced twice. In the first row 801, 802 and 812
        // rise to leader and 800 and 810 sink to hood, while 803 and 811 stay hoods and keep their
        // objects. In the second row 821 goes from hood to leader and back, which leaves two old
        // objects with his id.
        std::multiset<int32_t> replaced;
        int32_t leader;
    } rows[] = {
        // Leaders and one hood each: both old leaders become hoods, both rests get new leaders.
        {"two crews", [&] { Crew(1, 800, {801, 802, 803}), Crew(1, 810, {811, 812}); },
         {801, 800, 811, 810}, {800, 801, 802, 810, 812}, 801},
        // Hoods only: the first is made a crew leader, which keeps no crew of his own and is a
        // hood again before the second is made the crew's leader.
        {"hoods of one crew", [&] { Crew(1, 820, {821, 822, 823}); }, {821, 822}, {821, 821, 822}, 822},
        // A lieutenant leads himself: nobody is replaced.
        {"a lieutenant and a hood of his sub-leader",
         [&] { Crew(1, 831, {832}, Lieutenant(1, 830)); }, {830, 832}, {}, 830},
    };
    for (const auto& row : rows) {
        // All rows share one gang, and the crews of earlier rows stay in it, so each row uses ids
        // of its own. The crew must exist before the ids are looked up.
        row.build();
        g->m_Selection.Clear();
        for (int32_t id : row.selected) g->m_Selection.AddUnique(AsPerson(g->FindById(id)));
        // Entries from earlier rows are still queued; this snapshot keeps them out of the row's
        // count, while the check for double entries covers the whole queue.
        std::set<CMapObject*> before;
        for (CMapObject* o : m_City->m_DeleteQueue) before.insert(o);
        COrder order = Order(8);
        CGangster* leader = g->GiveOrderToSelection(g->m_Selection, &order);
        g->m_Selection.Clear();
        ASSERT_NE(leader, nullptr) << row.what;
        EXPECT_EQ(leader->m_Id, row.leader) << row.what;
        std::multiset<int32_t> queued;
        std::set<CMapObject*> once;
        for (CMapObject* o : m_City->m_DeleteQueue) {
            EXPECT_TRUE(once.insert(o).second) << row.what << ": queued twice";
            if (before.count(o)) continue;
            // The queue holds map objects of any sort, but status and id belong to entities.
            auto* e = dynamic_cast<CEntity*>(o);
            ASSERT_NE(e, nullptr) << row.what;
            EXPECT_EQ(e->GetStatus(), static_cast<uint32_t>(kDeleted)) << row.what << ": " << e->m_Id;
            EXPECT_NE(g->FindById(e->m_Id), e) << row.what << ": the gang holds the new object";
            queued.insert(e->m_Id);
        }
        EXPECT_EQ(queued, row.replaced) << row.what;
    }
}

TEST_F(GangOrdersTest, AGoToTargetMovesToTheNearestOpenStreet) {
    CGangLeader* g = Gang(1);
    // The negative x means nothing found yet and keeps both loops running. They stop at the first
    // tile that exists and is not a street, trying all y for one x before the next x.
    CMapPos inside(-1, -1, 48, 48);
    for (int x = 20; x < 180 && inside.m_X < 0; ++x)
        for (int y = 20; y < 140 && inside.m_X < 0; ++y)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() != kTileStreet) inside = CMapPos(x, y, 48, 48);
    ASSERT_GE(inside.m_X, 0);
    CGangster* c = Crew(1, 760, {});
    Select(g, {c});
    COrder order = Order(0);
    order.m_TargetPos = inside;
    CGangster* leader = g->GiveOrderToSelection(g->m_Selection, &order);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(leader->m_pTask, nullptr);
    // The moved target is read from the task, which holds its own copy of the order.
    const CMapPos to = leader->m_pTask->m_Order.m_TargetPos;
    EXPECT_EQ(m_City->GetTile(to.m_X, to.m_Y)->GetKind(), kTileStreet);
    EXPECT_EQ(order.m_TargetPos, inside) << "the caller's order stays as it was";
}

TEST_F(GangOrdersTest, OnlyThePlayersGangSpeaksAndTheGameGeneratorIsUntouched) {
    // The party gathers on a spiral drawn from the game generator alike for every gang; the
    // acknowledgement draws from the machine's own generator, for the player's gang only.
    int32_t after[2] = {};
    for (int gang : {0, 1}) {
        CGangLeader* g = Gang(gang);
        CGangster* c = Crew(gang, 770 + gang, {});
        // Both leaders start at the same spot with the same target, so a difference in the random
        // draws can come only from the gang.
        c->SetPosition(m_Home);
        Select(g, {c});
        COrder order = Order(8);
        SystemRandomSeed(5);
        const int32_t first = SystemRandom();
        // Seeding again puts the generator back before its first number. If the order draws
        // nothing, the next draw equals that number; if it draws, the next one comes from further
        // along.
        SystemRandomSeed(5);
        GameRandomSeed(9);
        ASSERT_NE(g->GiveOrderToSelection(g->m_Selection, &order), nullptr);
        after[gang] = GameRandomPeek();
        if (gang == 0) EXPECT_NE(SystemRandom(), first) << "the player's gang acknowledges";
        else EXPECT_EQ(SystemRandom(), first) << "computer gangs say nothing";
    }
    // The two end states are compared with each other, not with the seed, because giving the order
    // may itself draw from the game generator.
    EXPECT_EQ(after[0], after[1]);
}

TEST_F(GangOrdersTest, ReportedOutcomesLeaveTheirMarks) {
    CGangLeader* g = Gang(1);
    auto* target = Put(12, 12, new CPlot);
    COrder quiet = Order(21);
    quiet.m_TargetPos = CMapPos(12, 12, 48, 48);
    g->ReportOrderEvent(&quiet, 0, nullptr, nullptr);
    EXPECT_EQ(target->GetAttackCount(1), 0) << "without bit 5 nothing happens";
    EXPECT_EQ(m_Report.GetEntryCount(), 0);

    const struct {
        int type, code;
        bool attacked;
        // The gang's level on the plot after the report, starting from 2. Of these rows only type
        // 28 with code 1 changes it, to 0; the same type with code 2 leaves it.
        int level;
    } cases[] = {
        {21, 0, true, 2}, {25, 3, true, 2}, {27, 4, true, 2}, {28, 1, false, 0}, {28, 2, false, 2}, {19, 0, false, 2},
    };
    for (const auto& c : cases) {
        // All rows report on the same plot, so the attack count and the level go back to a known
        // start each time.
        target->m_AttackCounts = 0;
        target->SetGangLevel(1, 2);
        COrder o = Order(c.type);
        // The row's index gives the orders ids 500 to 505, so the six reports belong to six
        // different orders.
        o.m_nId = static_cast<uint16_t>(500 + (&c - cases));
        o.m_Flags |= 0x20;
        o.m_TargetPos = CMapPos(12, 12, 48, 48);
        g->ReportOrderEvent(&o, c.code, g, nullptr);
        EXPECT_EQ(target->GetAttackCount(1) != 0, c.attacked) << c.type << "/" << c.code;
        EXPECT_EQ(target->GetGangLevel(1), c.level) << c.type << "/" << c.code;
    }
    EXPECT_EQ(m_Report.GetEntryCount(), 6) << "one entry an order";

    // Extortion raises the level of the victims' buildings up to 4.
    auto* home = Put(13, 12, new CPlot);
    home->SetGangLevel(1, 3);
    auto* victim = new CPerson;
    m_City->m_Civilians.AddUnique(victim);
    victim->m_HomeX = 13, victim->m_HomeY = 12;
    CGangster* rivalCrew = Crew(2, 780, {});
    // The rival lives on the plot of the table above, which its last row left at level 2; that is
    // the value checked after the extortion.
    rivalCrew->m_HomeX = 12, rivalCrew->m_HomeY = 12;
    CList<CPerson> affected;
    affected.AddUnique(victim);
    affected.AddUnique(rivalCrew);
    COrder extort = Order(18);
    extort.m_Flags |= 0x20;
    g->ReportOrderEvent(&extort, 0, nullptr, &affected);
    EXPECT_EQ(home->GetGangLevel(1), 4);
    EXPECT_EQ(target->GetGangLevel(1), 2) << "a rival crew leader's home is left alone";
    // The first report took the home from 3 to 4; a second one must not go past 4.
    g->ReportOrderEvent(&extort, 0, nullptr, &affected);
    EXPECT_EQ(home->GetGangLevel(1), 4);

    // Assaults count against a living member.
    CHood* hit = Hood(2, 790);
    COrder assault = Order(24);
    assault.m_Flags |= 0x20;
    assault.m_pTarget = hit;
    g->ReportOrderEvent(&assault, 3, nullptr, nullptr);
    EXPECT_EQ(hit->GetContactLevel(1) != 0, true);
    hit->SetStatus(kDead);
    // Read after the death, so that the check covers the second report alone.
    const int before = hit->GetContactLevel(1);
    g->ReportOrderEvent(&assault, 0, nullptr, nullptr);
    EXPECT_EQ(hit->GetContactLevel(1), before);
}

}  // namespace
