// The gangster's tick and the control of his party: who runs in which state, closing tasks with
// their messages, the party meeting, queueing orders, setting tasks aside, pacing, halting and
// resuming, captivity, the searches for a site and the steps of the simple orders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "ai/ai_economy.h"
#include "hood_fixture.h"
#include "movement/ai_delivery.h"
#include "movement/vehicle_kinds.h"
#include "map/map_tile.h"
#include "people/person_group.h"
#include "shell/tests/loaded_sound_stage.h"

namespace {

/// A follower who counts his ticks and, on his first, runs what the test gives him.
struct CountingHood : CHood {
    int ticks = 0;
    std::function<void()> onTick;
    void Tick() override {
        ++ticks;
        if (onTick) std::exchange(onTick, nullptr)();
    }
};

/// A walker who keeps the codes he is told.
struct ToldWalker : CPerson {
    std::vector<int> codes;
    void React(CEntity*, uint8_t code) override { codes.push_back(code); }
};

class GangsterTickTest : public HoodTest {
protected:
    void SetUp() override {
        HoodTest::SetUp();
        const std::vector<datakit::quellatro::CrimeRow> rows = datakit::quellatro::defaultCrimeKinds();
        for (size_t k = 0; k < rows.size() && k < size_t(kCrimeKindCount); ++k) {
            m_City->m_CrimeKinds[k].m_szName = rows[k].name;
            m_City->m_CrimeKinds[k].m_nBaseEffort = rows[k].baseEffort;
        }
    }
    CGangster* Party(int32_t id, int n, const CMapPos& at) {
        auto* g = Hood<CGangster>(1, id, at);
        for (int i = 0; i < n; ++i) {
            auto* h = Hood(1, id + 1 + i, at);
            Gang(1)->m_Members.Remove(h);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(h);
        }
        return g;
    }
    CHood* Follower(CGangster* g, int i) {
        return AsHood(g->m_Followers.GetAt(static_cast<uint32_t>(i))->m_Element);
    }
    static COrder Order(int type, const CMapPos& at, uint32_t flags = 0) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(type);
        o.m_TargetPos = at;
        o.m_Flags = flags;
        return o;
    }
    static CTask* TaskOf(int type, const CMapPos& at, uint32_t flags = 0) {
        auto* t = new CTask;
        t->SetOrder(Order(type, at, flags));
        return t;
    }
    /// Makes every follower wait on a held wait step.
    static void AllWait(CGangster* g, bool wait) {
        for (CGangMember* f : g->m_Followers) {
            f->EnsureTask();
            f->m_pTask->m_Order.m_Type = 1;
            f->m_pTask->m_Steps.Clear();
            if (wait)
                f->m_pTask->m_Steps.PushFrontWait(1, 0);
            else
                f->m_pTask->m_Steps.PlanWalk(f->m_Pos, At(f->m_Pos.m_X + 3, f->m_Pos.m_Y), 0, 0);
        }
    }
};

TEST_F(GangsterTickTest, ADyingGangsterRunsOnlyTheHoodTickAndHisFollowers) {
    CGangster* g = Party(500, 1, m_Street);
    g->SetStatus(kDying);
    g->m_pTask->SetOrder(Order(22, m_Street));
    g->m_Tasks.PushBack(TaskOf(1, East(2)));
    g->Tick();
    // No task was closed: the dispatch did not run.
    EXPECT_EQ(g->m_Tasks.GetCount(), 1);
}

TEST_F(GangsterTickTest, ATaskWithoutRoutineClosesAtOnceAndTheNextOneStartsWithItsMessage) {
    CGangster* g = Party(510, 0, m_Street);
    g->m_pTask->SetOrder(Order(22, m_Street));
    g->m_Tasks.PushBack(TaskOf(14, East(2), ORDER_TEAM | ORDER_UNCHECKED));
    g->Tick();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 14);
    ASSERT_EQ(Posts(1, 10).size(), 1u);
    EXPECT_NE(std::string(Posts(1, 10)[0]->m_pszText).find("I'm about to start the"), std::string::npos);
}

TEST_F(GangsterTickTest, CloseTaskReportsACompleteOrder) {
    CGangster* g = Party(520, 0, m_Street);
    g->m_pTask->SetOrder(Order(1, m_Street, ORDER_TEAM | ORDER_UNCHECKED));
    g->m_pTask->m_Order.SetStage(2);
    g->CloseTask();
    EXPECT_EQ(g->m_pTask, nullptr);
    ASSERT_EQ(Posts(1, 11).size(), 1u);
    EXPECT_NE(std::string(Posts(1, 11)[0]->m_pszText).find("I've completed the Guard order."),
              std::string::npos);
    // A gathering order of the planner is not the player's to hear about.
    delete g->m_pTask;
    g->m_pTask = TaskOf(1, m_Street, ORDER_TEAM | ORDER_UNCHECKED | ORDER_GATHERING);
    g->m_pTask->m_Order.SetStage(2);
    g->CloseTask();
    EXPECT_EQ(Posts(1, 11).size(), 1u);
}

TEST_F(GangsterTickTest, AHeldWaitEndsOnlyWhenEveryFollowerWaits) {
    CGangster* g = Party(530, 2, m_Street);
    g->m_pTask->SetOrder(Order(1, East(4)));
    g->m_pTask->m_Steps.PushFrontWait(1, 0);
    AllWait(g, false);
    g->m_dwPersonFlags.m_bOuterTick = 0;
    g->Tick();
    EXPECT_NE(g->m_pTask->m_Steps.Front()->m_Data.m_Stop.m_nDuration, 1);
    AllWait(g, true);
    g->Tick();
    CAction* front = g->m_pTask->m_Steps.Front();
    EXPECT_TRUE(!front || front->m_Kind != GOAL_STOP || front->m_Data.m_Stop.m_nDuration == 1);
}

TEST_F(GangsterTickTest, NoTaskOnTheBaseTileGivesNoNewTaskElsewhereTheWayHome) {
    CGangster* g = Party(540, 0, Gang(1)->m_BasePos);
    delete g->m_pTask;
    g->m_pTask = nullptr;
    g->Tick();
    EXPECT_EQ(g->m_pTask, nullptr);
    g->SetPosition(East(6));
    g->Tick();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16);
}

TEST_F(GangsterTickTest, ADeadFollowerGoesOnTheDeadList) {
    CGangster* g = Party(550, 2, m_Street);
    CHood* dead = Follower(g, 0);
    dead->SetStatus(kDead);
    g->m_pTask->SetOrder(Order(1, East(4)));
    g->m_pTask->m_Steps.PushFrontWait(0, 100);
    g->Tick();
    EXPECT_EQ(g->m_Followers.m_Count, 1);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(dead)));
    m_City->m_DeleteQueue.Remove(dead);
}

// A follower's tick that walks the party again and changes it (one who was ticked leaves, one still
// to come leaves and is freed, another dies) disturbs nobody in the walk of the ticks: the rest
// are ticked once each, the dead one goes on the dead list, the freed one is never touched.
TEST_F(GangsterTickTest, AFollowersTickThatChangesThePartySkipsOrRepeatsNobody) {
    CGangster* g = Hood<CGangster>(1, 700, m_Street);
    g->SetStatus(kDying);
    CountingHood* f[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            f[i] = new CountingHood;  // the one freed mid-walk is the test's own
            f[i]->m_Id = 700 + 1 + i;
        } else {
            f[i] = Hood<CountingHood>(1, 700 + 1 + i, m_Street);
            Gang(1)->m_Members.Remove(f[i]);
        }
        f[i]->m_pCrewLeader = g;
        g->m_Followers.AddUnique(f[i]);
    }
    f[1]->onTick = [&] {
        for (CGangMember* m : g->m_Followers) m->Hurry();
        EXPECT_EQ(g->RemoveMemberById(f[0]), 1);
        EXPECT_EQ(g->DetachMember(f[2]), 1);
        delete f[2];
        f[3]->SetStatus(kDead);
    };
    g->Tick();
    EXPECT_EQ(f[0]->ticks, 1);
    EXPECT_EQ(f[1]->ticks, 1);
    EXPECT_EQ(f[3]->ticks, 0) << "the dead are not ticked";
    EXPECT_EQ(f[4]->ticks, 1) << "the one after the changes is not skipped";
    ASSERT_EQ(g->m_Followers.m_Count, 2);
    EXPECT_EQ(g->m_Followers.GetAt(0)->m_Element, f[1]);
    EXPECT_EQ(g->m_Followers.GetAt(1)->m_Element, f[4]);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(f[3])));
    m_City->m_DeleteQueue.Remove(f[3]);
    g->Tick();
    EXPECT_EQ(f[1]->ticks, 2);
    EXPECT_EQ(f[4]->ticks, 2);
}

TEST_F(GangsterTickTest, TheMeetingRunsFromWeekOrderToGatheringToTheMeetingAndHome) {
    CGangster* g = Party(560, 1, m_Street);
    auto owned = std::make_unique<CTeamGroup>();
    CTeamGroup* group = owned.get();
    group->SetPosition(m_Street);
    g->m_pGroup = group;
    group->AddMember(g);
    Follower(g, 0)->m_pGroup = group;
    delete g->m_pTask;
    g->m_pTask = nullptr;
    g->SetSplitState(1);
    g->Tick();
    EXPECT_EQ(g->GetSplitState(), 2);
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 0);
    delete g->m_pTask;
    g->m_pTask = nullptr;
    g->Tick();
    EXPECT_EQ(g->GetSplitState(), 3);
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 4);
    // The meeting is over: the queued orders are set aside and the party goes to base.
    g->m_Tasks.PushBack(TaskOf(7, East(3)));
    group->MarkEmpty();
    g->m_TickPhase = 1;
    g->Tick();
    EXPECT_EQ(g->GetSplitState(), 0);
    EXPECT_EQ(g->m_pGroup, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16);
    EXPECT_EQ(g->m_Tasks.GetCount(), 0);
    ASSERT_EQ(g->m_SetAsideTasks.GetCount(), 1);
    EXPECT_NE(g->m_SetAsideTasks.m_pHead->m_Order.m_Flags & ORDER_SET_ASIDE, 0u);
    group->m_Members.Clear();
}

// Closing the task of a listed order type tells the street round him (five tiles) at once with
// code 20; other types tell nobody.
TEST_F(GangsterTickTest, ClosingAListedOrderTellsTheStreetsAround) {
    ToldWalker* near = Make<ToldWalker>(East(2));
    near->m_Kind = 16;
    ToldWalker* far = Make<ToldWalker>(East(7));
    far->m_Kind = 16;
    CGangster* g = Party(580, 0, m_Street);
    for (const auto& [type, told] : {std::pair{1, true}, {3, false}, {12, true}, {16, false}, {22, false}, {31, true}}) {
        near->codes.clear();
        delete g->m_pTask;
        g->m_pTask = TaskOf(type, m_Street);
        g->CloseTask();
        EXPECT_EQ(near->codes, told ? std::vector<int>{20} : std::vector<int>{}) << type;
    }
    EXPECT_TRUE(far->codes.empty()) << "beyond five tiles";
}

// The party can hit a spot when he can and his armed followers who can outnumber those who
// cannot; the unarmed do not vote.
TEST_F(GangsterTickTest, TheTeamHitsWhenTheArmedWhoCanOutnumberThoseWhoCannot) {
    CGangster* g = Party(590, 3, m_Street);
    g->m_WeaponKind = 1;
    const CMapPos spot = East(1);
    ASSERT_EQ(g->CanHitFrom(spot), 1);
    struct Case {
        int weapons[3];
        bool near[3];
        int want;
    } cases[] = {
        {{1, 1, 1}, {true, true, true}, 1},
        {{1, 1, 0}, {false, false, true}, 0},   // he and two armed who cannot: 1 to 2
        {{1, 1, 0}, {true, false, false}, 1},   // 2 to 1
        {{1, 0, 0}, {false, false, false}, 0},  // 1 to 1
        {{0, 0, 0}, {false, false, false}, 1},  // the unarmed do not vote
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            CHood* f = Follower(g, i);
            f->m_WeaponKind = static_cast<uint8_t>(c.weapons[i]);
            f->SetPosition(c.near[i] ? m_Street : East(60));
        }
        EXPECT_EQ(g->PartyCanHitFrom(spot), c.want)
            << c.weapons[0] << c.weapons[1] << c.weapons[2] << c.near[0];
    }
    g->SetPosition(East(60));
    EXPECT_EQ(g->PartyCanHitFrom(spot), 0) << "he cannot himself";
}

// Regrouping splits the party by the group each member is in: his own part stays with him, a
// hood who heads another part becomes a gangster under the same id, leading the rest of it; both
// heads start the meeting anew.
TEST_F(GangsterTickTest, RegroupingPromotesTheHoodWhoHeadsAnotherGroup) {
    CGangster* g = Party(600, 3, m_Street);
    CHood* stays = Follower(g, 0);
    CHood* heads = Follower(g, 1);
    CHood* joins = Follower(g, 2);
    auto owned = std::make_unique<CTeamGroup>();
    heads->m_pGroup = owned.get();
    joins->m_pGroup = owned.get();
    g->RegroupParty();
    ASSERT_EQ(g->m_Followers.m_Count, 1);
    EXPECT_EQ(g->m_Followers.m_Head->m_Element, stays);
    EXPECT_EQ(g->GetSplitState(), 1);
    EXPECT_EQ(g->m_pTask, nullptr);
    CGangster* promoted = AsGangster(m_City->FindObjectById(601 + 1));
    ASSERT_NE(promoted, nullptr) << "the same id, now a gangster";
    EXPECT_NE(static_cast<CMapObject*>(promoted), static_cast<CMapObject*>(heads));
    EXPECT_EQ(promoted->m_Kind, 28);
    EXPECT_EQ(heads->GetStatus(), kDeleted);
    ASSERT_EQ(promoted->m_Followers.m_Count, 1);
    EXPECT_EQ(promoted->m_Followers.m_Head->m_Element, joins);
    EXPECT_EQ(joins->m_pCrewLeader, promoted);
    EXPECT_EQ(promoted->GetSplitState(), 1);
    EXPECT_EQ(promoted->m_pGroup, owned.get());
    EXPECT_TRUE(ListContains(Gang(1)->m_Gangsters, promoted));
    owned->m_Members.Clear();
    m_City->m_DeleteQueue.Remove(heads);
    // The made gangster is the test's to free: the gang's lists only name him.
    Gang(1)->m_Gangsters.Remove(promoted);
    promoted->m_Followers.Clear();
    promoted->RemoveFromTile();
    delete promoted;
}

// A list of a hood followed by a gangster object is led by the hood; the gangster object leaves
// his team leader's sub-leaders and follows the new leader as a hood of the same id.
TEST_F(GangsterTickTest, RegroupingDemotesTheGangsterWhoFollowsAHoodOfAnotherGroup) {
    CGangster* g = Party(640, 1, m_Street);
    CHood* stays = Follower(g, 0);
    CLieutenant* chief = Lieutenant(1, 650);
    CHood* heads = Hood(1, 642, m_Street);
    Gang(1)->m_Members.Remove(heads);
    heads->m_pCrewLeader = g;
    heads->m_pTeamLeader = chief;
    chief->m_Hoods.AddUnique(heads);
    g->m_Followers.AddUnique(heads);
    auto* sub = Hood<CGangster>(1, 643, m_Street);
    Gang(1)->m_Members.Remove(sub);
    sub->m_pTeamLeader = chief;
    chief->m_SubLeaders.AddUnique(sub);
    g->m_Followers.AddUnique(sub);
    auto owned = std::make_unique<CTeamGroup>();
    heads->m_pGroup = owned.get();
    sub->m_pGroup = owned.get();
    owned->AddMember(sub);

    g->RegroupParty();

    ASSERT_EQ(g->m_Followers.m_Count, 1);
    EXPECT_EQ(g->m_Followers.m_Head->m_Element, stays);
    CGangster* promoted = AsGangster(m_City->FindObjectById(642));
    ASSERT_NE(promoted, nullptr);
    EXPECT_EQ(promoted->m_Kind, 28);
    EXPECT_EQ(promoted->GetSplitState(), 1);
    EXPECT_TRUE(ListContains(chief->m_SubLeaders, promoted));
    EXPECT_FALSE(ListContains(chief->m_SubLeaders, sub))
        << "the demoted gangster is off his team leader's sub-leaders";
    EXPECT_EQ(sub->GetStatus(), kDeleted);
    ASSERT_EQ(promoted->m_Followers.m_Count, 1);
    CHood* demoted = AsHood(promoted->m_Followers.m_Head->m_Element);
    ASSERT_NE(demoted, nullptr);
    EXPECT_NE(static_cast<CMapObject*>(demoted), static_cast<CMapObject*>(sub));
    EXPECT_EQ(demoted->m_Kind, 29);
    EXPECT_EQ(demoted->m_Id, 643);
    EXPECT_EQ(demoted->m_pCrewLeader, promoted);
    EXPECT_TRUE(ListContains(owned->m_Members, demoted))
        << "the new hood stands in the old gangster's group";

    owned->m_Members.Clear();
    m_City->m_DeleteQueue.Remove(heads);
    m_City->m_DeleteQueue.Remove(sub);
    chief->m_SubLeaders.Remove(promoted);
    chief->m_Hoods.Clear();
    Gang(1)->m_Gangsters.Remove(promoted);
    promoted->m_Followers.Clear();
    promoted->RemoveFromTile();
    delete promoted;
    demoted->RemoveFromTile();
    delete demoted;
}

// A demoted member leaves the gang's lists, which would name the old object after the deletion
// queue has freed it: a free gangster of the gang's and a lieutenant a later one displaces.
TEST_F(GangsterTickTest, RegroupingTakesTheDemotedOffTheGangsLists) {
    CGangster* g = Party(680, 1, m_Street);
    CHood* heads = Hood(1, 682, m_Street);
    Gang(1)->m_Members.Remove(heads);
    heads->m_pCrewLeader = g;
    g->m_Followers.AddUnique(heads);
    auto* free = Hood<CGangster>(1, 683, m_Street);
    Gang(1)->m_Members.Remove(free);
    Gang(1)->m_Gangsters.AddUnique(free);
    g->m_Followers.AddUnique(free);
    CLieutenant* shown = Lieutenant(1, 690);
    CLieutenant* wins = Lieutenant(1, 691);
    g->m_Followers.AddUnique(shown);
    g->m_Followers.AddUnique(wins);
    auto hoods = std::make_unique<CTeamGroup>();
    auto chiefs = std::make_unique<CTeamGroup>();
    heads->m_pGroup = free->m_pGroup = hoods.get();
    shown->m_pGroup = wins->m_pGroup = chiefs.get();

    g->RegroupParty();

    EXPECT_EQ(free->GetStatus(), kDeleted);
    EXPECT_EQ(shown->GetStatus(), kDeleted);
    EXPECT_FALSE(ListContains(Gang(1)->m_Gangsters, free));
    EXPECT_FALSE(ListContains(Gang(1)->m_Lieutenants, shown));
    EXPECT_TRUE(ListContains(Gang(1)->m_Lieutenants, wins));
    CGangster* promoted = AsGangster(m_City->FindObjectById(682));
    ASSERT_NE(promoted, nullptr);
    ASSERT_EQ(promoted->m_Followers.m_Count, 1);
    ASSERT_EQ(wins->m_Followers.m_Count, 1);
    CHood* demoted[2] = {AsHood(promoted->m_Followers.m_Head->m_Element), AsHood(wins->m_Followers.m_Head->m_Element)};
    EXPECT_EQ(demoted[0]->m_Id, 683);
    EXPECT_EQ(demoted[1]->m_Id, 690);

    hoods->m_Members.Clear();
    chiefs->m_Members.Clear();
    for (CMapObject* o : {static_cast<CMapObject*>(heads), static_cast<CMapObject*>(free),
                          static_cast<CMapObject*>(shown)})
        m_City->m_DeleteQueue.Remove(o);
    Gang(1)->m_Gangsters.Remove(promoted);
    promoted->m_Followers.Clear();
    wins->m_Followers.Clear();
    promoted->RemoveFromTile();
    delete promoted;
    for (CHood* h : demoted) {
        h->RemoveFromTile();
        delete h;
    }
}

// A lieutenant anywhere in a list leads it, displacing the hood who came first; he becomes his own
// team leader and the hood follows him.
TEST_F(GangsterTickTest, RegroupingLetsALieutenantLeadHisGroup) {
    CGangster* g = Party(660, 2, m_Street);
    CHood* stays = Follower(g, 0);
    CHood* first = Follower(g, 1);
    CLieutenant* lt = Lieutenant(1, 670);
    CLieutenant* other = Lieutenant(1, 671);
    lt->m_pTeamLeader = other;
    g->m_Followers.AddUnique(lt);
    auto owned = std::make_unique<CTeamGroup>();
    first->m_pGroup = owned.get();
    lt->m_pGroup = owned.get();
    ASSERT_NE(lt->m_pTask, nullptr);

    g->RegroupParty();

    ASSERT_EQ(g->m_Followers.m_Count, 1);
    EXPECT_EQ(g->m_Followers.m_Head->m_Element, stays);
    EXPECT_EQ(first->GetStatus(), kAlive) << "the hood is not promoted";
    EXPECT_EQ(lt->m_pTeamLeader, lt);
    EXPECT_EQ(lt->GetSplitState(), 1);
    EXPECT_EQ(lt->m_pTask, nullptr);
    ASSERT_EQ(lt->m_Followers.m_Count, 1);
    EXPECT_EQ(lt->m_Followers.m_Head->m_Element, first);
    EXPECT_EQ(first->m_pCrewLeader, lt);
    lt->m_Followers.Clear();
}

// A random spot of the order's area: drawn a bounded number of times, it is an open street
// inside the area's blocks; an area without one gives his own place instead of drawing on.
TEST_F(GangsterTickTest, ARandomSpotOfTheAreaIsBoundedAndOnItsStreets) {
    CGangster* g = Party(610, 0, m_Street);
    COrder o = Order(12, m_Street);
    o.m_Area.Resize(40, 32);
    o.m_Area.SetBit(m_Street.m_X / 5, m_Street.m_Y / 5);
    g->m_pTask->SetOrder(o);
    for (int i = 0; i < 20; ++i) {
        const CMapPos p = g->PickRandomAreaPoint();
        EXPECT_EQ(p.m_X / 5, m_Street.m_X / 5);
        EXPECT_EQ(p.m_Y / 5, m_Street.m_Y / 5);
        EXPECT_TRUE(p.IsOpenStreetTile());
    }
    COrder none = Order(12, m_Street);
    none.m_Area.Resize(40, 32);
    g->m_pTask->SetOrder(none);
    EXPECT_EQ(g->PickRandomAreaPoint(), g->m_Pos);
}

// Attacking a member of another party takes on that whole party: he shoots its leader and his
// followers its members in turn.
TEST_F(GangsterTickTest, APartyAttackSpreadsOverTheOtherParty) {
    CGangster* g = Party(620, 2, m_Street);
    auto* rival = Hood<CGangster>(2, 630, East(1));
    std::vector<CHood*> theirs;
    for (int i = 0; i < 2; ++i) {
        CHood* h = Hood(2, 631 + i, East(1));
        Gang(2)->m_Members.Remove(h);
        h->m_pCrewLeader = rival;
        rival->m_Followers.AddUnique(h);
        theirs.push_back(h);
    }
    g->m_WeaponKind = 1;
    for (int i = 0; i < 2; ++i) Follower(g, i)->m_WeaponKind = 1;
    g->Attack(theirs[1]);
    const auto shotAt = [](CPerson* p) -> CMapObject* {
        CAction* front = p->FrontStep();
        return front && front->m_Kind == GOAL_SHOOT ? front->m_Data.m_Shoot.m_pTarget : nullptr;
    };
    EXPECT_EQ(shotAt(g), rival);
    EXPECT_EQ(shotAt(Follower(g, 0)), theirs[0]);
    EXPECT_EQ(shotAt(Follower(g, 1)), theirs[1]);
}

// On the way to his target he drives when both he and his car are more than 1,800 sub-positions
// (or, for him, a street target) away from it; else he walks.
TEST_F(GangsterTickTest, HeDrivesOnlyWhenHeAndHisCarAreFarFromTheTarget) {
    CMapPos far;
    for (int y = 5; y < 155 && far.m_X == -1; ++y)
        for (int x = 5; x < 195 && far.m_X == -1; ++x)
            if (std::abs(x - m_Street.m_X) > 30 && At(x, y).IsWalkable() && !m_Street.IsAcrossRiver(At(x, y)))
                far = At(x, y);
    ASSERT_NE(far.m_X, -1);
    const auto drives = [](const CPerson* p) {
        for (CAction* a = p->m_pTask ? p->m_pTask->m_Steps.Front() : nullptr; a; a = a->m_pNext) {
            if (a->m_Kind == GOAL_VEHICLE) return true;
            if (a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue)
                for (CAction* b = a->m_Data.m_Tail.m_pSubQueue->Front(); b; b = b->m_pNext)
                    if (b->m_Kind == GOAL_VEHICLE) return true;
        }
        return false;
    };
    const struct {
        CMapPos target, car;
        bool drive;
    } cases[] = {
        {far, m_Street, true},
        {East(5), m_Street, false},  // the car is near the street he goes to
        {far, far, false},           // the car waits near the target: he walks to it
    };
    int32_t id = 640;
    for (const auto& c : cases) {
        CGangster* g = Party(id, 1, m_Street);
        id += 2;
        auto* car = Keep(new CCar);
        car->SetPosition(c.car);
        g->m_pCar = car;
        delete g->m_pTask;
        g->m_pTask = TaskOf(1, c.target);
        g->TravelToTarget();
        EXPECT_EQ(drives(g), c.drive) << c.target.m_X << " " << c.car.m_X;
        EXPECT_EQ(drives(Follower(g, 0)), c.drive) << "his party boards with him";
        g->m_pCar = nullptr;
    }
}

TEST_F(GangsterTickTest, QueueOrderByType) {
    CGangster* g = Party(570, 0, m_Street);
    EXPECT_EQ(g->QueueOrder(Order(22, m_Street)), 0);
    EXPECT_EQ(g->QueueOrder(Order(40, m_Street)), 0);
    EXPECT_EQ(g->m_Tasks.GetCount(), 0);
    auto last = [g] { return g->m_Tasks.m_pTail->m_Order; };
    // Exploring and extorting tour their area and mark the tiles they visit on a tile grid;
    // the area itself, of blocks or of tiles, reaches the task whole.
    COrder explore = Order(12, m_Street);
    explore.m_Area.Resize(40, 32);
    explore.m_Area.SetBit(3, 4);
    ASSERT_EQ(g->QueueOrder(explore), 1);
    EXPECT_EQ(last().m_AreaB.GetWidth(), 200);
    EXPECT_EQ(last().m_AreaB.GetHeight(), 160);
    EXPECT_EQ(last().m_Area.GetWidth(), 40);
    EXPECT_TRUE(last().m_Area.TestBit(3, 4));
    EXPECT_EQ(last().m_nParamA, m_City->m_CrimeKinds[12].m_nBaseEffort);
    COrder extort = Order(18, m_Street);
    extort.m_Area.Resize(200, 160);
    extort.m_Area.SetBit(11, 17);
    ASSERT_EQ(g->QueueOrder(extort), 1);
    EXPECT_EQ(last().m_AreaB.GetWidth(), 200);
    EXPECT_EQ(last().m_Area.CountSet(), 1);
    EXPECT_TRUE(last().m_Area.TestBit(11, 17));
    ASSERT_EQ(g->QueueOrder(Order(13, East(5))), 1);
    EXPECT_EQ(last().m_TargetPos, Gang(1)->m_BasePos);
    ASSERT_EQ(g->QueueOrder(Order(25, CMapPos(12, 17, 48, 48))), 1);
    EXPECT_NE(last().m_Flags & ORDER_FOUR_STAGES, 0u);
    ASSERT_EQ(g->QueueOrder(Order(27, CMapPos(13, 17, 48, 48))), 1);
    EXPECT_EQ(last().m_Flags & ORDER_FOUR_STAGES, 0u);
    const int before = g->m_Tasks.GetCount();
    COrder protection = Order(5, m_Street);
    protection.m_Area.Resize(40, 32);
    protection.m_Area.SetBit(m_Street.m_X / 5, m_Street.m_Y / 5);
    protection.m_ParamB = 3;
    EXPECT_EQ(g->QueueOrder(protection), 1);
    EXPECT_EQ(g->m_Tasks.GetCount(), before);
    EXPECT_EQ(m_City->GetCell(m_Street.m_X / 5, m_Street.m_Y / 5)->m_GangLevels[1], 3);

    // Returning goes to the gang's base: the second one when it has one.
    ASSERT_EQ(g->QueueOrder(Order(16, East(5))), 1);
    EXPECT_EQ(last().m_TargetPos, Gang(1)->m_BasePos);
    Gang(1)->m_BasePos2 = East(3);
    ASSERT_EQ(g->QueueOrder(Order(16, East(5))), 1);
    EXPECT_EQ(last().m_TargetPos, East(3));
    Gang(1)->m_BasePos2 = CMapPos();

    // The protection level sets what each of the gang's businesses run by a citizen pays:
    // level x the business's base value x 50 / 100; a business of no gang is left alone.
    CBuilding* ours = nullptr;
    CBuilding* other = nullptr;
    for (int y = 0; y < 160 && !other; ++y)
        for (int x = 0; x < 200 && !other; ++x) {
            auto* b = dynamic_cast<CBuilding*>(m_City->GetTile(x, y));
            if (!b || b->GetKind() != kTileBusiness || b->GetLinkedBuilding()) continue;
            if (!b->GetRunner() || b->GetRunner()->m_Kind != 15 || !b->GetEconomicsRecord().legal) continue;
            if (!ours) ours = b;
            else if (b->m_X / 5 == ours->m_X / 5 && b->m_Y / 5 == ours->m_Y / 5) other = b;
        }
    ASSERT_NE(other, nullptr) << "a block with two citizens' businesses";
    ours->SetOwner(Gang(1));
    other->SetOwner(nullptr);
    ours->SetProtection(7);
    other->SetProtection(7);
    const int value = ours->GetEconomicsRecord().legal->m_nBaseValue;
    ASSERT_GT(value, 0);
    COrder payments = Order(5, m_Street);
    payments.m_Area.Resize(40, 32);
    payments.m_Area.SetBit(ours->m_X / 5, ours->m_Y / 5);
    for (int level : {3, 1, 0}) {
        payments.m_ParamB = static_cast<uint8_t>(level);
        ASSERT_EQ(g->QueueOrder(payments), 1);
        EXPECT_EQ(ours->GetProtection(), level * value * 50 / 100) << level;
        EXPECT_EQ(other->GetProtection(), 7) << level;
    }
}

TEST_F(GangsterTickTest, SettingAKidnappingAsideKeepsAHostageAtTheLastStep) {
    CGangster* g = Party(580, 0, m_Street);
    auto* hostage = Hood(2, 589, East(2));
    delete g->m_pTask;
    for (int stage : {5, 6}) {
        g->m_pTask = TaskOf(20, East(2), ORDER_TEAM);
        g->m_pTask->m_Order.m_pTarget = hostage;
        g->m_pTask->m_Order.SetStage(stage);
        g->SetTaskAside();
        EXPECT_EQ(g->m_pTask, nullptr);
        CTask* aside = g->m_Tasks.PopFront();
        ASSERT_NE(aside, nullptr);
        EXPECT_EQ(aside->m_Order.GetStage(), stage == 6 ? 6 : 0);
        delete aside;
    }
    CAction* wait = hostage->m_pTask->m_Steps.Front();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->m_Kind, GOAL_STOP);
    EXPECT_EQ(wait->m_Data.m_Stop.m_nDuration, 12000);
}

TEST_F(GangsterTickTest, AFollowerOverAHundredBehindMakesTheGangsterWait) {
    auto eastward = [](CPerson* p) {
        p->m_pTask->m_Steps.Clear();
        auto* leg = new CAction(GOAL_WALK);
        leg->m_Data.m_Walk.m_dx = 1;
        leg->m_Data.m_Walk.m_dy = 0;
        leg->m_Data.m_Walk.m_Speed = 0;
        p->m_pTask->m_Steps.PushFront(leg);
    };
    for (int lag : {100, 101}) {
        CGangster* g = Party(590 + lag, 1, East(4));
        CHood* f = Follower(g, 0);
        CMapPos behind = g->m_Pos;
        const int sub = behind.m_X * 96 + behind.m_SubX - lag;
        behind.m_X = static_cast<int16_t>(sub / 96);
        behind.m_SubX = static_cast<int8_t>(sub % 96);
        f->SetPosition(behind);
        eastward(g);
        eastward(f);
        g->ChooseGait();
        CAction* front = g->FrontStep();
        if (lag == 101) {
            ASSERT_EQ(front->m_Kind, GOAL_STOP);
            EXPECT_EQ(front->m_Data.m_Stop.m_nDuration, 16);
        } else {
            EXPECT_EQ(front->m_Kind, GOAL_WALK);
        }
    }
}

TEST_F(GangsterTickTest, HaltAndFinishLeaveWaitingAndReturningAlone) {
    CGangster* g = Party(700, 0, m_Street);
    g->m_pTask->SetOrder(Order(30, m_Street));
    g->Halt();
    EXPECT_EQ(Posts(1, 9).size(), 0u);
    g->m_pTask->SetOrder(Order(16, East(3)));
    g->m_Tasks.PushBack(TaskOf(1, East(2)));
    g->FinishTask();
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16);
    EXPECT_EQ(g->m_Tasks.GetCount(), 1);
    // Resume of another order type does nothing; Halt of it waits, Resume goes on with the next.
    g->Resume();
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16);
    g->Halt();
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 30);
    EXPECT_EQ(Posts(1, 9).size(), 1u);
    g->Resume();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_NE(g->m_pTask->m_Order.m_Type, 30);
}

TEST_F(GangsterTickTest, FindTargetTileNearGivesUpOnceTheRingsCoverTheMap) {
    CGangster* g = Party(710, 0, m_Street);
    g->m_pTask->SetOrder(Order(12, m_Street));
    g->m_pTask->m_Order.m_Area.Resize(40, 32);
    EXPECT_EQ(g->FindTargetTileNear(), g->m_Pos);
}

TEST_F(GangsterTickTest, ACaptiveWhoseCaptorDiesWalksBackToBase) {
    CGangster* g = Party(720, 1, East(5));
    auto* captor = Hood(2, 729, East(6));
    g->m_dwMemberFlags.m_bHeld = 1;
    g->m_pCustodian = captor;
    CHood* f = Follower(g, 0);
    f->m_dwMemberFlags.m_bHeld = 1;
    f->m_pTask->SetOrder(Order(1, East(2)));
    g->m_Tasks.PushBack(TaskOf(1, East(2)));
    captor->SetStatus(kDead);
    g->ChooseGait();
    EXPECT_EQ(g->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(f->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(g->m_pCustodian, nullptr);
    EXPECT_EQ(g->m_Tasks.GetCount(), 0);
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 16);
    EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos, Gang(1)->GetNearestBase(g->m_Pos));
}

TEST_F(GangsterTickTest, WalkPartyToTargetLetsTheFirstFollowersOnlyFaceTheTarget) {
    CGangster* g = Party(730, 3, m_Street);
    g->m_pTask->SetOrder(Order(1, East(8)));
    for (CGangMember* f : g->m_Followers) f->m_pTask->m_Steps.Clear();
    g->WalkPartyToTarget(1);
    EXPECT_NE(g->FrontStep(), nullptr);
    EXPECT_EQ(Follower(g, 0)->FrontStep(), nullptr);
    EXPECT_NE(Follower(g, 1)->FrontStep(), nullptr);
    EXPECT_NE(Follower(g, 2)->FrontStep(), nullptr);
}

TEST_F(GangsterTickTest, SimpleOrderEdgeCases) {
    // A guard on his own tile ends step 0 at once, then waits in blocks of 12,000.
    CGangster* g = Party(740, 0, m_Street);
    g->m_pTask->SetOrder(Order(1, m_Street));
    g->StepGuard();
    EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
    g->StepGuard();
    ASSERT_NE(g->FrontStep(), nullptr);
    EXPECT_EQ(g->FrontStep()->m_Data.m_Stop.m_nDuration, 12000);

    // A go-to that ended with both report bits waits 32 and becomes type 4; one bit waits on.
    g->m_pTask->SetOrder(Order(0, m_Street, ORDER_DONE | ORDER_TEAM | ORDER_GATHERING));
    g->StepGoTo();
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 4);
    EXPECT_EQ(g->FrontStep()->m_Data.m_Stop.m_nDuration, 32);
    g->m_pTask->SetOrder(Order(0, m_Street, ORDER_DONE | ORDER_TEAM));
    g->StepGoTo();
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 30);
    EXPECT_EQ(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);

    // Exploring an area without a site ends at step 0 with step 4 and done.
    g->m_pTask->SetOrder(Order(12, m_Street));
    g->m_pTask->m_Order.m_Area.Resize(40, 32);
    g->StepExplore();
    EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 4);
    EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);

    // A patrol over an empty area ends on its first call.
    g->m_pTask->SetOrder(Order(14, m_Street));
    g->m_pTask->m_Order.m_Area.Resize(40, 32);
    g->StepPatrol();
    EXPECT_EQ(g->m_pTask, nullptr);

    // Exporting from a place that is no warehouse fails with the order-failed message.
    delete g->m_pTask;
    g->m_pTask = TaskOf(31, m_Street, ORDER_TEAM);
    g->StepExportGoods();
    EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
    ASSERT_EQ(Posts(1, 8).size(), 1u);
}

// Going to a site ends on the site's tile or after the walk to its door; going home needs no
// door and, for a gangster a city view showed this week, heads for a building near the base.
TEST_F(GangsterTickTest, GoingToASiteAndGoingHome) {
    CGangster* g = Party(770, 0, m_Street);
    auto stage = [g] { return g->m_pTask->m_Order.GetStage(); };
    auto done = [g] { return (g->m_pTask->m_Order.m_Flags & ORDER_DONE) != 0; };
    for (int type : {13, 16}) {
        SCOPED_TRACE(type);
        g->m_pTask->SetOrder(Order(type, m_Street));
        g->RunStepRoutine();
        EXPECT_EQ(stage(), 2) << "on the site's own tile";
        EXPECT_TRUE(done());
        g->m_pTask->SetOrder(Order(type, East(6)));
        g->RunStepRoutine();
        EXPECT_EQ(stage(), 1) << "on the way";
        EXPECT_FALSE(done());
        g->RunStepRoutine();
        // A street has no door to go to: the site order gives up there, going home walks on.
        EXPECT_EQ(stage(), type == 16 ? 2 : 1);
        EXPECT_EQ(done(), type == 13);
        g->m_pTask->m_Order.SetStage(2);
        g->m_pTask->m_Order.m_Flags &= ~ORDER_DONE;
        g->RunStepRoutine();
        EXPECT_TRUE(done());
    }
    g->m_dwMemberFlags.m_bViewed = 1;
    g->m_pTask->SetOrder(Order(16, m_Street));
    g->RunStepRoutine();
    const CMapPos to = g->m_pTask->m_Order.m_TargetPos;
    EXPECT_TRUE(to.IsOnBuildingTile());
    EXPECT_LE(std::abs(to.m_X - m_Street.m_X), 25);
    EXPECT_LE(std::abs(to.m_Y - m_Street.m_Y), 25);
}

// A tail queues one follow step at the target and keeps company once the target is near; a
// wait stands where he is, repeating its long wait, or after a report hands back to the team.
TEST_F(GangsterTickTest, TailingAndWaiting) {
    CGangster* g = Party(780, 0, m_Street);
    auto* target = Hood(2, 789, East(1));
    g->m_pTask->SetOrder(Order(29, East(1)));
    g->m_pTask->m_Order.m_pTarget = target;
    g->m_pTask->m_Order.m_nSeenBy = 9;
    g->RunStepRoutine();
    EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 1);
    CAction* tail = g->FrontStep();
    ASSERT_NE(tail, nullptr);
    ASSERT_EQ(tail->m_Kind, GOAL_TAIL);
    EXPECT_NE(tail->m_Data.m_Tail.m_Settings & TAIL_IN_SIGHT, 0u) << "the target stands by him";
    EXPECT_EQ(g->m_pTask->m_Order.m_nSeenBy, 1) << "he and no hoods";
    g->RunStepRoutine();
    EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u) << "any later step ends the tail";

    CLieutenant* l = Lieutenant(1, 785);
    g->m_pTeamLeader = l;
    for (bool reported : {false, true}) {
        SCOPED_TRACE(reported);
        delete g->m_pTask;
        g->m_pTask = TaskOf(30, East(4), reported ? ORDER_WAITING_FOR_HOODS : 0);
        g->m_Tasks.PushBack(TaskOf(1, East(2)));
        g->SetSplitState(1);
        l->m_bReplan = 0;
        g->RunStepRoutine();
        EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos, g->m_Pos);
        EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_RUN, 0u);
        EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 1);
        g->m_pTask->m_Steps.Clear();
        g->RunStepRoutine();
        ASSERT_NE(g->FrontStep(), nullptr);
        ASSERT_EQ(g->FrontStep()->m_Kind, GOAL_STOP);
        EXPECT_EQ(g->FrontStep()->m_Data.m_Stop.m_nDuration, reported ? 32 : 12000);
        EXPECT_EQ(l->m_bReplan, reported ? 1 : 0);
        EXPECT_EQ(g->m_Tasks.GetCount(), reported ? 0 : 1);
        EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 1) << "the wait repeats";
        g->m_Tasks.DeleteAll();
    }
    g->m_pTeamLeader = nullptr;
}

// A patrol and an ambush move between random places of their area until it is empty; an
// ambush ends only once the hoods are ready, and a call-off halts either.
TEST_F(GangsterTickTest, PatrolsAndAmbushesRoamTheirArea) {
    for (int type : {14, 23}) {
        SCOPED_TRACE(type);
        CGangster* g = Party(800 + type, 1, m_Street);
        const int bx = m_Street.m_X / 5, by = m_Street.m_Y / 5;
        g->m_pTask->SetOrder(Order(type, m_Street));
        g->m_pTask->m_Order.m_Area.Resize(40, 32);
        g->m_pTask->m_Order.m_Area.SetBit(bx, by);
        AllWait(g, true);
        g->RunStepRoutine();
        COrder& o = g->m_pTask->m_Order;
        EXPECT_EQ(o.GetStage(), 1);
        EXPECT_EQ(o.m_TargetPos.m_X / 5, bx);
        EXPECT_EQ(o.m_TargetPos.m_Y / 5, by);
        g->RunStepRoutine();
        EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 0) << "on to the next place";
        g->m_pTask->m_Order.SetStage(1);
        g->m_pTask->m_Order.m_Flags |= ORDER_CALLED_OFF;
        g->RunStepRoutine();
        ASSERT_NE(g->m_pTask, nullptr);
        EXPECT_EQ(g->m_pTask->m_Order.m_Type, 30) << "halted";

        // The area emptied while a hood still walks.
        g->m_pTask->SetOrder(Order(type, m_Street));
        AllWait(g, false);
        g->RunStepRoutine();
        if (type == 14) {
            EXPECT_EQ(g->m_pTask, nullptr);
        } else {
            ASSERT_NE(g->m_pTask, nullptr) << "held for the hoods";
            EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
            AllWait(g, true);
            g->RunStepRoutine();
            EXPECT_EQ(g->m_pTask, nullptr);
        }
    }
}

// A failed order goes into the log for team and gathering orders, and is said aloud for the
// player's gang only.
TEST_F(GangsterTickTest, AFailedOrderIsLoggedForTheTeamAndHeardFromThePlayersGang) {
    const std::string failed = std::string(m_City->m_CrimeKinds[31].m_szName) + " order failed.";
    const struct {
        const char* what;
        bool players;
        uint32_t flags;
        bool posted, spoken;
    } rows[] = {
        {"the player's team order", true, ORDER_TEAM, true, true},
        {"the player's gathering order", true, ORDER_GATHERING, true, true},
        {"the player's own order", true, 0, false, true},
        {"a computer gang's team order", false, ORDER_TEAM, true, false},
    };
    int32_t id = 790;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoadedSoundStage stage;
        ASSERT_TRUE(stage.loaded);
        m_City->m_pPlayerGang = row.players ? Gang(1) : Gang(0);
        CGangster* g = Party(id++, 0, m_Street);
        const size_t before = Posts(1, 8).size();
        delete g->m_pTask;
        g->m_pTask = TaskOf(31, m_Street, row.flags);  // no warehouse here: the export fails
        g->StepExportGoods();
        EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
        const std::vector<const CLogMessage*> posts = Posts(1, 8);
        ASSERT_EQ(posts.size() - before, row.posted ? 1u : 0u);
        if (row.posted) {
            EXPECT_NE(std::string(posts.back()->m_pszText).find(failed), std::string::npos);
        }
        const char* said = stage.manager.PendingSpeech(0);
        if (row.spoken) {
            ASSERT_NE(said, nullptr);
            EXPECT_TRUE(std::string(said) == "Targetdestroyed1" || std::string(said) == "TargetDestroyed2") << said;
        } else {
            EXPECT_EQ(said, nullptr);
        }
    }
    m_City->m_pPlayerGang = nullptr;
}

TEST_F(GangsterTickTest, AnExportFailsWithoutAWaitingTruckAndWhenTheWarehouseIsReplaced) {
    CGangster* g = Party(750, 0, m_Street);
    CMapTile* tile = nullptr;
    CMapPos at;
    for (int y = 0; y < 160 && !tile; ++y)
        for (int x = 0; x < 200 && !tile; ++x)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kTileBusiness) {
                tile = t;
                at = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            }
    ASSERT_NE(tile, nullptr);
    const uint8_t kind = tile->GetKind();
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "no truck");
        tile->SetKind(kTileWarehouse);
        delete g->m_pTask;
        g->m_pTask = TaskOf(31, at, ORDER_TEAM);
        g->StepExportGoods();
        EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 1);
        if (replaced) tile->SetKind(kind);
        g->StepExportGoods();
        EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
        EXPECT_EQ(g->m_pCar, nullptr);
    }
    tile->SetKind(kind);
    EXPECT_EQ(Posts(1, 8).size(), 2u);
}

// The lorry of a transport job leaving the warehouse takes the gangster to the job's far end,
// where the economy deals with the job.
TEST_F(GangsterTickTest, AnExportDrivesTheWaitingLorryToItsJobsDestination) {
    CGangster* g = Party(760, 0, m_Street);
    CMapTile* tile = nullptr;
    CMapPos at;
    for (int y = 0; y < 160 && !tile; ++y)
        for (int x = 0; x < 200 && !tile; ++x)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kTileBusiness) {
                tile = t;
                at = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            }
    ASSERT_NE(tile, nullptr);
    const uint8_t kind = tile->GetKind();
    tile->SetKind(kTileWarehouse);
    CAiEconomy& economy = m_City->m_AiEconomies[1];
    auto* job = new CAiDelivery;
    job->m_pVehicle = new CTruck;
    job->m_FromX = static_cast<uint8_t>(at.m_X);
    job->m_FromY = static_cast<uint8_t>(at.m_Y);
    job->m_ToX = static_cast<uint8_t>(m_Street.m_X);
    job->m_ToY = static_cast<uint8_t>(m_Street.m_Y);
    job->m_Load = 4;
    economy.m_Deliveries.AddUnique(job);
    const size_t failures = Posts(1, 8).size();

    delete g->m_pTask;
    g->m_pTask = TaskOf(31, at, ORDER_TEAM);
    g->StepExportGoods();
    g->StepExportGoods();
    EXPECT_EQ(g->m_pCar, job->m_pVehicle);
    EXPECT_NE(job->m_pVehicle->m_Flags & 4u, 0u) << "in use";
    EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos.m_X, m_Street.m_X);
    EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos.m_Y, m_Street.m_Y);
    EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 2);
    CVehicle* lorry = job->m_pVehicle;
    g->StepExportGoods();
    EXPECT_NE(g->m_pTask->m_Order.m_Flags & ORDER_DONE, 0u);
    EXPECT_EQ(lorry->m_Flags & 4u, 0u) << "handed back";
    // The job is complete: its lorry is the city's again, and it is delivered no second time.
    EXPECT_EQ(job->m_pVehicle, nullptr);
    EXPECT_TRUE(ListContains(m_City->m_Trucks, static_cast<CTruck*>(lorry)));
    EXPECT_EQ(Posts(1, 8).size(), failures) << "no failure reported";

    g->m_pCar = nullptr;
    economy.m_Deliveries.Remove(job);
    delete job;
    tile->SetKind(kind);
}

}  // namespace
