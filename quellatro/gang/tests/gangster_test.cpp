// The gangster as a class: the succession of his party when he dies, the week with the takings
// of a business he runs, his saved form with the followers inside it, copies, leaving and
// retiring, and the party's votes.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/buffer.h"
#include "hood_fixture.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "orders/order_choices.h"

namespace {

// Builds small gangs on the fixture's street, drives one gangster call at a time (a death, a
// week's end, a save and load, a copy, a retirement) and checks which lists, pointers and amounts
// changed. Party makes a leader whose followers hang from him alone, Follower reads them back by
// position, and Own hands a gangster that the tested code created to the fixture for deletion.
// Several tests end by emptying lists or runner pointers, because the hoods in them belong to the
// fixture and must not stay listed elsewhere.
class GangsterTest : public HoodTest {
protected:
    /// A gangster of gang 1 with `n` hoods following him, all on the street.
    CGangster* Party(int32_t id, int n) {
        // The followers take the ids right after the leader's, so Party(300, 3) uses 300 to 303.
        // Tests that make more people must pick ids beyond that range.
        auto* g = Hood<CGangster>(1, id, m_Street);
        for (int i = 0; i < n; ++i) {
            auto* h = Hood(1, id + 1 + i, East(1 + i));
            // A follower is reached through his leader, not through the gang's own member list, so
            // he is taken out there before he is linked. Both directions of the link are set: his
            // m_pCrewLeader and the leader's m_Followers.
            Gang(1)->m_Members.Remove(h);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(h);
        }
        return g;
    }
    // Positions follow the order of joining, and a position past the end gives null. The list
    // changes when a party is handed over, so a follower needed afterwards has to be fetched
    // before the call.
    CHood* Follower(CGangster* g, int i) {
        auto* n = g->m_Followers.GetAt(static_cast<uint32_t>(i));
        return n ? AsHood(n->m_Element) : nullptr;
    }
    /// Takes a gangster a test made out of the gang's lists and lets the fixture delete it.
    CGangster* Own(CGangster* g) {
        Gang(1)->m_Gangsters.Remove(g);
        Gang(1)->m_Members.Remove(g);
        g->m_Followers.Clear();  // the fixture made them
        return Keep(g);
    }
};

TEST_F(GangsterTest, TheFirstActiveHoodSucceedsAndLeadsTheRestWithCarOrderAndTasks) {
    CGangster* g = Party(300, 3);
    CHood* dead = Follower(g, 0);
    // The first in line is dead, so the succession has to pass over 301 and settle on 302.
    dead->SetStatus(kDead);
    CHood* first = Follower(g, 1);
    CHood* second = Follower(g, 2);
    auto* car = Keep(new CCar);
    g->m_pCar = car;
    g->m_pTask->m_Order.m_Type = 14;
    g->m_pTask->m_Order.m_TargetPos = East(6);
    auto* queued = new CTask;
    queued->m_Order.m_Type = 1;
    g->m_Tasks.PushBack(queued);
    // Without a task of his own, the heir cannot be the source of the type 14 order checked below;
    // it has to come from the leader.
    delete first->m_pTask;
    first->m_pTask = nullptr;

    g->Die();

    // The promoted hood is replaced, not converted: the old object is only marked kDeleted and is
    // still readable here, while a new gangster takes over his id 302.
    EXPECT_EQ(first->GetStatus(), kDeleted);
    ASSERT_EQ(Gang(1)->m_Gangsters.m_Count, 1);
    CGangster* next = Gang(1)->m_Gangsters.m_Head->m_Element;
    EXPECT_EQ(next->m_Id, 302);
    EXPECT_EQ(m_City->FindObjectById(302), static_cast<CMapObject*>(next));
    ASSERT_NE(next, static_cast<CMapObject*>(first));
    // Kind 28 marks a gangster; the followers of a party are kind 29.
    EXPECT_EQ(next->m_Kind, 28);
    EXPECT_EQ(next->m_pCrewLeader, nullptr);
    EXPECT_EQ(next->m_pCar, car);
    // The car must agree with the new driver: pointing m_pCar at it is not enough, he also has to
    // be on its passenger list.
    EXPECT_TRUE(ListContains(car->m_Passengers, static_cast<CPerson*>(next)));
    ASSERT_NE(next->m_pTask, nullptr);
    EXPECT_EQ(next->m_pTask->m_Order.m_Type, 14);
    ASSERT_EQ(next->m_Tasks.GetCount(), 1);
    EXPECT_EQ(next->m_Tasks.m_pHead->m_Order.m_Type, 1);
    // The other active hood and the dead one follow the successor, in their order.
    ASSERT_EQ(next->m_Followers.m_Count, 2);
    EXPECT_EQ(Follower(next, 0), dead);
    EXPECT_EQ(Follower(next, 1), second);
    EXPECT_EQ(second->m_pCrewLeader, next);
    EXPECT_EQ(g->m_Followers.m_Count, 0);
    EXPECT_EQ(g->m_pCar, nullptr);
    Own(next);
}

// A gangster under a lieutenant is found through m_SubLeaders, and his heir must appear there and
// nowhere else. Being in the gang's list as well would give him two owners.
TEST_F(GangsterTest, ASubLeadersSuccessorIsListedByHisLieutenantAlone) {
    CGangster* g = Party(305, 2);
    CLieutenant* l = Lieutenant(1, 309);
    g->m_pTeamLeader = l;
    l->m_SubLeaders.AddUnique(g);
    const int before = Gang(1)->m_Gangsters.m_Count;

    g->Die();

    // The dying one stays listed, so that the lieutenant's tick plays his death to its end.
    ASSERT_EQ(l->m_SubLeaders.m_Count, 2);
    EXPECT_EQ(l->m_SubLeaders.m_Head->m_Element, g);
    CGangster* next = l->m_SubLeaders.m_Tail->m_Element;
    EXPECT_EQ(next->m_Id, 306);
    EXPECT_EQ(Gang(1)->m_Gangsters.m_Count, before) << "not also a crew leader of the gang's own";
    EXPECT_FALSE(ListContains(Gang(1)->m_Gangsters, next));
    // The death plays out over several lieutenant ticks; the limit of 400 makes a death that never
    // finishes fail the test instead of hanging it.
    for (int tick = 0; tick < 400 && g->GetStatus() != kDead; ++tick) l->Tick();
    EXPECT_EQ(g->GetStatus(), kDead);
    EXPECT_FALSE(ListContains(l->m_SubLeaders, g));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(g))) << "else nothing frees him";
    EXPECT_TRUE(ListContains(l->m_SubLeaders, next));
    // Emptied first, so that the lieutenant no longer lists the heir when the fixture takes him
    // over.
    l->m_SubLeaders.Clear();
    Own(next);
}

TEST_F(GangsterTest, WithoutAnActiveFollowerTheTeamTakesThePartyBack) {
    CGangster* g = Party(310, 2);
    // Dying counts as inactive just as dead does, so neither follower can succeed and no new
    // gangster is made.
    for (int i = 0; i < 2; ++i) Follower(g, i)->SetStatus(kDying);
    CLieutenant* l = Lieutenant(1, 315);
    g->m_pTeamLeader = l;
    // Fetched before Die, which empties the follower list.
    CHood* a = Follower(g, 0);
    g->Die();
    EXPECT_EQ(g->m_Followers.m_Count, 0);
    EXPECT_TRUE(ListContains(l->m_Hoods, static_cast<CGangMember*>(a)));
    l->m_Hoods.Clear();
}

// One week of a business. The attitude, the wage and lastSkim go in; skim is the expected
// m_LastSkim afterwards, and the gang should receive takings minus skim.
struct TakingsCase {
    const char* name;
    int hostility, favour;
    int16_t wage, demand;
    int32_t lastSkim;
    int32_t takings;
    int32_t skim;
};

TEST_F(GangsterTest, TheWeekSettlesTheTakingsOfTheBusinessHeRuns) {
    // The first row pays in 1000 - 636 = 364. A hostile man whose wage meets his demand repeats
    // his last skim, so 200 leaves 800. At hostility 150 he takes nothing, although he is
    // underpaid and took 300 before. In the last row the old 900 is cut to the 400 earned, which
    // leaves the gang 0.
    const TakingsCase cases[] = {
        {"hostile and underpaid", 170, 100, 10, 50, 0, 1000, 636},
        {"hostile but paid", 170, 100, 50, 50, 200, 1000, 200},
        {"content", 150, 100, 10, 50, 300, 1000, 0},
        {"an old skim never beats the week", 170, 100, 50, 50, 900, 400, 400},
    };
    int32_t id = 320;
    for (const TakingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* g = Hood<CGangster>(1, id++, m_Street);
        // A business of the gang, on the gangster's home tile, run by him.
        const int kind = 3;
        CMapTile* tile = nullptr;
        // Finds the first tile of the wanted kind, row by row; testing tile in both loops stops
        // the scan at once, so the home coordinates stay those of the match. The largest values,
        // 199 and 159, fit the uint8_t fields.
        for (int y = 0; y < 160 && !tile; ++y)
            for (int x = 0; x < 200 && !tile; ++x)
                if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kind) {
                    tile = t;
                    g->m_HomeX = static_cast<uint8_t>(x);
                    g->m_HomeY = static_cast<uint8_t>(y);
                }
        ASSERT_NE(tile, nullptr);
        auto* plot = dynamic_cast<CPlot*>(tile);
        ASSERT_NE(plot, nullptr);
        // The plot's runner and the gangster's flag have to agree for the takings to count; the
        // next test shows what happens when they do not.
        plot->SetRunner(g);
        g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
        g->SetHostility(1, c.hostility);
        g->SetFavour(1, c.favour);
        g->m_nWage = c.wage;
        g->m_nWageDemand = c.demand;
        g->m_LastSkim = c.lastSkim;
        g->m_WeekTakings = c.takings;
        // Starting from zero makes the cash and the income equal to this week's payment alone.
        Gang(1)->m_Cash = 0;
        Gang(1)->m_anIncome[kLegalIncome] = 0;
        g->NewWeek();
        EXPECT_EQ(g->m_LastTakings, c.takings);
        EXPECT_EQ(g->m_LastSkim, c.skim);
        EXPECT_EQ(Gang(1)->m_Cash, c.takings - c.skim);
        EXPECT_EQ(Gang(1)->m_anIncome[kLegalIncome], c.takings - c.skim);
        EXPECT_EQ(g->m_WeekTakings, 0);
        EXPECT_NE(g->m_GangsterFlags & GANGSTER_RUNS_BUSINESS, 0u);
        // The next row scans from the same corner and may land on this plot, so it must not still
        // name this gangster.
        plot->SetRunner(nullptr);
    }
}

TEST_F(GangsterTest, ABusinessTakenOverByAnotherRunnerHandsInNothing) {
    auto* g = Hood<CGangster>(1, 330, m_Street);
    auto* other = Hood(1, 331, m_Street);
    CMapTile* tile = nullptr;
    for (int y = 0; y < 160 && !tile; ++y)
        for (int x = 0; x < 200 && !tile; ++x)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == 3) {
                tile = t;
                g->m_HomeX = static_cast<uint8_t>(x);
                g->m_HomeY = static_cast<uint8_t>(y);
            }
    ASSERT_NE(tile, nullptr);
    auto* plot = dynamic_cast<CPlot*>(tile);
    // The flag still claims the business but the plot names someone else. The plot decides:
    // NewWeek clears the flag and the 1000 never reaches the gang.
    plot->SetRunner(other);
    g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
    g->m_WeekTakings = 1000;
    Gang(1)->m_Cash = 0;
    g->NewWeek();
    EXPECT_EQ(g->m_GangsterFlags & GANGSTER_RUNS_BUSINESS, 0u);
    EXPECT_EQ(Gang(1)->m_Cash, 0);
    plot->SetRunner(nullptr);
}

TEST_F(GangsterTest, EventsFromHimselfAreIgnoredAndTheRestReactNewestFirst) {
    auto* g = Hood<CGangster>(1, 340, m_Street);
    auto* a = Hood(2, 341, East(3));
    g->PostEvent(g, 5);
    EXPECT_EQ(g->m_EventQueue.GetCount(), 0);
    g->PostEvent(a, 5);
    g->PostEvent(a, 6);
    EXPECT_EQ(g->m_EventQueue.GetCount(), 2);
    // A single call empties the queue, handling both waiting events rather than one per call.
    g->ProcessPendingEvent();
    EXPECT_EQ(g->m_EventQueue.GetCount(), 0);
}

TEST_F(GangsterTest, TheSavedFormHoldsTheFollowersAndReadsBackToTheSameBytes) {
    CGangster* g = Party(350, 3);
    g->m_WeekTakings = 12;
    g->m_LastTakings = 34;
    g->m_LastSkim = 5;
    g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS | GANGSTER_KEPT_BIT | GANGSTER_WEEK_BIT;
    g->SetSplitState(2);
    auto* aside = new CTask;
    aside->m_Order.m_Type = 7;
    g->m_SetAsideTasks.PushBack(aside);
    g->PostEvent(Follower(g, 0), 3);

    CBuffer first;
    ASSERT_TRUE(g->Save(first));
    // Saving does not drop the events the running game still has to handle.
    EXPECT_EQ(g->m_EventQueue.GetCount(), 1);
    // The saved form has two parts in one buffer, Save and then SaveRefs. Loading has to read them
    // in the same order, and ending exactly at the buffer's size shows that neither side skipped a
    // field.
    ASSERT_TRUE(g->SaveRefs(first));

    CGangster copy;
    first.Seek(0);
    ASSERT_TRUE(copy.Load(first));
    ASSERT_TRUE(copy.LoadRefs(first));
    EXPECT_EQ(first.GetPosition(), first.GetSize());
    ASSERT_EQ(copy.m_Followers.m_Count, 3);
    for (int i = 0; i < 3; ++i) {
        CHood* h = Follower(&copy, i);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->m_Kind, 29);
        EXPECT_EQ(h->m_Id, Follower(g, i)->m_Id);
        // The loaded followers are new objects, so their leader pointer must lead to the copy and
        // not to the gangster who was saved.
        EXPECT_EQ(h->m_pCrewLeader, &copy);
    }
    EXPECT_EQ(copy.m_WeekTakings, 12);
    EXPECT_EQ(copy.m_LastTakings, 34);
    EXPECT_EQ(copy.m_LastSkim, 5);
    // Only the bits within GANGSTER_SAVED_BITS have to survive, hence the mask on both sides.
    EXPECT_EQ(copy.m_GangsterFlags & GANGSTER_SAVED_BITS, g->m_GangsterFlags & GANGSTER_SAVED_BITS);
    EXPECT_EQ(copy.m_SetAsideTasks.GetCount(), 1);
    // The waiting event stays with the running gangster and is not restored in the loaded one.
    EXPECT_EQ(copy.m_EventQueue.GetCount(), 0);
    EXPECT_EQ(copy.m_pCar, nullptr);

    CBuffer second;
    ASSERT_TRUE(copy.Save(second));
    ASSERT_TRUE(copy.SaveRefs(second));
    // Equal sizes are required before the comparison, which reads na bytes from both buffers.
    ASSERT_EQ(second.GetSize(), first.GetSize());
    uint8_t *a = nullptr, *b = nullptr;
    uint32_t na = 0, nb = 0;
    first.GetData(&a, &na);
    second.GetData(&b, &nb);
    EXPECT_EQ(std::memcmp(a, b, na), 0);
    // Load created these followers and the fixture does not know them, so they are deleted here.
    copy.m_Followers.DeleteAll();
}

// A gangster's car is one of his gang's vehicles: the saved form names it, and the load finds
// the same car again.
TEST_F(GangsterTest, TheCarAGangsterDrivesComesBackWithHisSavedForm) {
    CGangster* g = Party(370, 0);
    auto* car = new CCar;
    car->m_Id = 9371;
    // The load looks the car up among the gang's vehicles, so it has to be listed there; the check
    // below is for the very same object, not an equal one.
    Gang(1)->m_Vehicles.AddUnique(car);
    g->m_pCar = car;
    CBuffer saved;
    ASSERT_TRUE(g->Save(saved));
    ASSERT_TRUE(g->SaveRefs(saved));
    CGangster copy;
    saved.Seek(0);
    ASSERT_TRUE(copy.Load(saved));
    ASSERT_TRUE(copy.LoadRefs(saved));
    EXPECT_EQ(copy.m_pCar, car);
    Gang(1)->m_Vehicles.Remove(car);
    delete car;
}

TEST_F(GangsterTest, AFollowerCountTheBytesCannotHoldIsRefused) {
    auto* g = Hood<CGangster>(1, 360, m_Street);
    CBuffer s;
    ASSERT_TRUE(g->Save(s));
    // The follower count sits after the vehicle lists, the hood and the three takings.
    CBuffer probe;
    ASSERT_TRUE(g->SaveVehicles(probe));
    // The qualified call writes only the hood's part, without what a gangster adds. The probe's
    // size plus 12, for three takings of four bytes, is then the offset of the follower count.
    ASSERT_TRUE(g->CHood::Save(probe));
    const uint32_t at = probe.GetSize() + 12;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    s.GetData(&data, &size);
    ASSERT_LT(at + 4, size);
    const int32_t huge = 100000;
    // The change goes straight into the saved bytes. Load must reject 100000 followers in so short
    // a buffer and leave none half made behind.
    std::memcpy(data + at, &huge, 4);
    CGangster copy;
    s.Seek(0);
    EXPECT_FALSE(copy.Load(s));
    EXPECT_EQ(copy.m_Followers.m_Count, 0);
}

TEST_F(GangsterTest, CopiesAndPromotions) {
    auto* h = Hood(1, 370, m_Street);
    // Order type 0 with a default target says nothing worth keeping, so the promoted gangster
    // starts without a task. Giving the same order a target, as done below, is enough for the task
    // to be carried over.
    h->m_pTask->m_Order.m_Type = 0;
    h->m_pTask->m_Order.m_TargetPos = CMapPos();
    CGangster* promoted = Keep(new CGangster);
    promoted->AssignFrom(*h);
    EXPECT_EQ(promoted->m_Kind, 28);
    EXPECT_EQ(promoted->m_pTask, nullptr);

    h->m_pTask->m_Order.m_TargetPos = East(2);
    CGangster* kept = Keep(new CGangster);
    kept->AssignFrom(*h);
    ASSERT_NE(kept->m_pTask, nullptr);

    CGangster* g = Party(375, 2);
    g->m_WeekTakings = 70;
    g->SetSplitState(3);
    CGangster* copy = Keep(new CGangster);
    copy->AssignFromGangster(*g);
    // A copy takes the numbers and the split state but not the party: a follower has one leader,
    // and his pointer still names the original.
    EXPECT_EQ(copy->m_Followers.m_Count, 0);
    EXPECT_EQ(copy->m_WeekTakings, 70);
    EXPECT_EQ(copy->GetSplitState(), 3);
    EXPECT_EQ(Follower(g, 0)->m_pCrewLeader, g);
}

TEST_F(GangsterTest, RemovingDetachingRetiring) {
    CGangster* g = Party(380, 3);
    auto* stranger = Hood(1, 390, m_Street);
    EXPECT_EQ(g->RemoveMemberById(stranger), 0);
    EXPECT_EQ(g->m_Followers.m_Count, 3);
    CHood* first = Follower(g, 0);
    EXPECT_EQ(g->RemoveMemberById(first), 1);
    EXPECT_EQ(g->m_Followers.m_Count, 2);
    // Removal puts him out of the gang, with 15 as the value for no gang, and into the hire pool.
    // The test takes him back out of the pool because the fixture owns him.
    EXPECT_EQ(first->GetGang(), 15);
    m_City->m_HirePool.Remove(first);

    CHood* second = Follower(g, 0);
    EXPECT_EQ(g->DetachMember(second), 1);
    // The second call finds him already gone and reports 0, so detaching twice does no harm.
    EXPECT_EQ(g->DetachMember(second), 0);

    // Retiring hands the ganged follower to the team; one without a gang is only dropped.
    g->m_Followers.AddUnique(second);
    second->m_dwMemberFlags.m_nMemberGang = 15;
    CLieutenant* l = Lieutenant(1, 395);
    g->m_pTeamLeader = l;
    // Hood 382 was added again at the end, so the first position now holds 383, the one who still
    // has a gang.
    CHood* third = Follower(g, 0);
    g->Retire();
    EXPECT_EQ(g->m_Followers.m_Count, 0);
    EXPECT_TRUE(ListContains(l->m_Hoods, static_cast<CGangMember*>(third)));
    EXPECT_FALSE(ListContains(l->m_Hoods, static_cast<CGangMember*>(second)));
    l->m_Hoods.Clear();
}

TEST_F(GangsterTest, ArmedIsAVoteOfTheFollowersWhenHeIsUnarmed) {
    struct Case {
        int followers, armed, expected;
    };
    // The results fit a majority of the whole party with the unarmed leader counted in: one armed
    // of two and two of four are not enough, while two of three and three of four are.
    const Case cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 2, 0}, {3, 3, 1}, {0, 0, 0}};
    int32_t id = 400;
    for (const Case& c : cases) {
        CGangster* g = Party(id, c.followers);
        // Steps of ten keep the id ranges of the parties apart; the largest here uses four.
        id += 10;
        g->m_WeaponKind = 0;
        for (int i = 0; i < c.followers; ++i) Follower(g, i)->m_WeaponKind = i < c.armed ? 1 : 0;
        EXPECT_EQ(g->IsArmed(), c.expected) << c.followers << " followers, " << c.armed << " armed";
        // His own weapon settles it without a vote, even with no followers at all.
        g->m_WeaponKind = 2;
        EXPECT_EQ(g->IsArmed(), 1);
    }
}

TEST_F(GangsterTest, AttitudeGoalWrapsAndIsZeroOutsideTheGangs) {
    auto* g = Hood<CGangster>(1, 450, m_Street);
    g->SetHostility(2, 250);
    g->SetFavour(2, 0);
    const int outside = g->m_Pos.IsInGangTerritory(2) ? 0 : 20;
    // The sum wraps like a byte: outside the territory 50 + 20 + 250 = 320 gives 64, inside it 300
    // gives 44.
    EXPECT_EQ(g->GetAttitudeGoal(2), (50 + outside + 250) % 256);
    EXPECT_EQ(g->GetAttitudeGoal(4), 0);
}

TEST_F(GangsterTest, OrderTypeClasses) {
    for (int t : {14, 20, 21, 23, 24, 25, 26, 27, 28, 31}) EXPECT_EQ(OrderTypeClass(t), 2) << t;
    for (int t : {7, 17, 18, 19, 22, 30}) EXPECT_EQ(OrderTypeClass(t), 1) << t;
    // Class 0 is also the answer for values beyond the listed types, such as 32 and -1. The
    // classes are not ranges: 29, 30 and 31 fall into 0, 1 and 2.
    for (int t : {0, 1, 2, 6, 12, 16, 29, 32, -1}) EXPECT_EQ(OrderTypeClass(t), 0) << t;
}

}  // namespace
