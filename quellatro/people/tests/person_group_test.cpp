// Person groups and teams: standing points round the centre, the upkeep of members, a team's
// tasks and its ranks, and the saved forms with the kind byte and the id counter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gang/hood.h"
#include "law/officials.h"
#include "map/people.h"
#include "people/person.h"
#include "people/person_group.h"
#include "walk_city.h"

namespace {

// Checks that groups and teams keep their members, tasks and leader in step with the state of the
// persons in them. The tests fill a group, change a person's status or the team's tasks, and let
// Update reconcile them; its result and m_bEmpty tell the outcome. Persons from Make belong to the
// fixture, which deletes them before the city is torn down, while those from Citizen are entered
// in the city's civilians. The group id counter is global, so tests that check ids set it first.
class GroupTest : public WalkCityTest {
protected:
    void TearDown() override {
        for (CPerson* p : m_Made) {
            // Make put the person on a tile, so he is taken off it before his memory goes and
            // while the city still exists.
            p->RemoveFromTile();
            delete p;
        }
        m_Made.clear();
        WalkCityTest::TearDown();
    }
    // Persons made here are not entered in the city's lists, so a deleted one has no replacement
    // unless Citizen adds somebody with the same id.
    template <class T = CPerson>
    T* Make(int32_t id) {
        T* p = new T;
        p->m_Id = id;
        p->SetPosition(At(11, 9, 48, 24));
        m_Made.push_back(p);
        return p;
    }
    /// Findable by the city as a citizen is.
    CPerson* Citizen(int32_t id) {
        CPerson* p = new CPerson;
        p->m_Id = id;
        m_City->m_Civilians.AddUnique(p);
        return p;
    }
    std::vector<CPerson*> m_Made;
};

TEST_F(GroupTest, TheGroupStandsOnTheStreetAndSpreadsItsMembersRoundIt) {
    g_PersonGroupIdCounter = 40;
    CPersonGroup g;
    g.SetPosition(At(7, 7));
    // The group takes the counter's value and moves the counter on: 40 becomes its id and 41 is
    // left for the next group.
    EXPECT_EQ(g.m_Id, 40);
    EXPECT_EQ(g_PersonGroupIdCounter, 41);
    EXPECT_EQ(g.m_Spiral.m_Position.IsOpenStreetTile(), 1);
    g.m_Spiral.InitScattered(g.m_Spiral.m_Position, 2);
    std::vector<CMapPos> points;
    for (int i = 0; i < 6; ++i) {
        CMapPos p;
        g.m_Spiral.Next(p);
        EXPECT_EQ(p.IsWalkable(), 1);
        points.push_back(p);
    }
    // Just neighbouring points are compared: six points give five pairs, of which at least four
    // must differ, so one repeat in a row is tolerated.
    int distinct = 0;
    for (size_t i = 1; i < points.size(); ++i) distinct += points[i] != points[i - 1];
    EXPECT_GT(distinct, 3);
}

TEST_F(GroupTest, MembersAndFollowersComeAndGoTogether) {
    CPersonGroup g;
    auto* lieutenant = Make<CPoliceLieutenant>(990001);
    CPoliceman* cop = Make<CPoliceman>(990002);
    lieutenant->m_Squad.AddUnique(cop);
    // Adding the lieutenant brings his squad along, so one call makes two members, and removing
    // him takes both away. The attached watcher is found by Contains but is not part of the member
    // count.
    g.AddMember(lieutenant);
    EXPECT_EQ(g.m_Members.m_Count, 2);
    EXPECT_EQ(g.Contains(cop), 1);
    CPerson* watcher = Make(990003);
    g.m_Attached.AddUnique(watcher);
    EXPECT_EQ(g.Contains(watcher), 1);
    g.RemoveMember(lieutenant);
    EXPECT_EQ(g.m_Members.m_Count, 0);
    lieutenant->m_Squad.RemoveAll();  // the test owns the squad member
}

TEST_F(GroupTest, UpdateDropsTheDeadFollowsTheReplacedAndMarksTheEmpty) {
    CPersonGroup g;
    for (int i = 0; i < 2; ++i) {
        // Clearing the flag by hand shows that Update sets it again on a later call too.
        g.m_bEmpty = 0;
        EXPECT_EQ(g.Update(), 0);
        EXPECT_EQ(g.m_bEmpty, 1) << "each time";
    }
    CPersonGroup h;
    CPerson* dead = Make(990010);
    dead->SetStatus(kDead);
    CPerson* replaced = Make(990011);
    replaced->SetStatus(kDeleted);
    CPerson* heir = Citizen(990011);
    CPerson* vanished = Make(990012);
    vanished->SetStatus(kDeleted);
    CPerson* alive = Make(990013);
    // Four go in and two remain: the dead one is dropped, deleted 990011 is exchanged for the
    // citizen with the same id, deleted 990012 has no such citizen and is dropped, and the living
    // one stays.
    for (CPerson* p : {dead, replaced, vanished, alive}) h.AddMember(p);
    EXPECT_EQ(h.Update(), 2);
    EXPECT_EQ(h.Contains(dead), 0);
    EXPECT_EQ(h.Contains(replaced), 0);
    EXPECT_EQ(h.Contains(vanished), 0);
    EXPECT_EQ(h.Contains(heir), 1);
    EXPECT_EQ(h.Contains(alive), 1);

    // The crowd round a body keeps the body.
    CPersonGroup crowd;
    // Kind 3 is exempt from dropping the dead: the same person that h let go still counts as a
    // member here.
    crowd.m_nKind = 3;
    crowd.AddMember(dead);
    EXPECT_EQ(crowd.Update(), 1);
    EXPECT_EQ(crowd.Contains(dead), 1);
}

TEST_F(GroupTest, ATeamKeepsOnlyTheTasksItsSizeMeets) {
    // small becomes the first crime kind that one person can do, large the one with the biggest
    // minimum team, the first of them on a tie. Both are looked up in the city's table, so no kind
    // number is fixed here.
    int small = -1, large = -1;
    for (int t = 0; t < kCrimeKindCount; ++t) {
        const int need = m_City->m_CrimeKinds[t].m_nMinTeam;
        if (need <= 1 && small < 0) small = t;
        if (need > 1 && (large < 0 || need > m_City->m_CrimeKinds[large].m_nMinTeam)) large = t;
    }
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    for (int members : {1, 3}) {
        SCOPED_TRACE(members);
        CTeamGroup team;
        for (int i = 0; i < members; ++i) team.AddMember(Make(990100 + members * 10 + i));
        // The large tasks stand on both sides of the small one, so pruning must work at the head
        // and at the tail of the list.
        for (int type : {large, small, large}) {
            CTask* t = new CTask;
            t->m_Order.m_Type = uint8_t(type);
            team.m_Tasks.PushBack(t);
        }
        // The needed size is the largest minimum among the tasks. They were pushed straight onto
        // the list, so it is worked out by an explicit call.
        team.UpdateNeededSize();
        EXPECT_EQ(team.m_nNeededSize, m_City->m_CrimeKinds[large].m_nMinTeam);
        EXPECT_EQ(team.Update(), members);
        // A single member never suffices, since large needs more than 1. Three members keep all
        // three tasks if the table asks for three or fewer; otherwise the small task alone is left
        // and the needed size falls to its minimum.
        const bool bigEnough = members >= m_City->m_CrimeKinds[large].m_nMinTeam;
        EXPECT_EQ(team.m_Tasks.GetCount(), bigEnough ? 3 : 1);
        if (!bigEnough) {
            EXPECT_EQ(team.m_Tasks.m_pHead->m_Order.m_Type, small);
            EXPECT_EQ(team.m_nNeededSize, m_City->m_CrimeKinds[small].m_nMinTeam);
        }
    }
}

TEST_F(GroupTest, ATeamWithoutMembersHandsItsWorkBackToTheLeader) {
    CTeamGroup team;
    auto* leader = Make<CGangster>(990200);
    leader->m_GangsterFlags = 0xF;
    // The leader is not counted as a member: once the one member is dead, Update returns 0
    // although the leader is still there.
    team.JoinTeam(leader);
    ASSERT_EQ(team.m_pLeader, leader);
    CPerson* member = Make(990201);
    team.AddMember(member);
    CTask* task = new CTask;
    task->m_Order.m_Type = 8;
    team.m_Tasks.PushBack(task);
    member->SetStatus(kDead);
    EXPECT_EQ(team.Update(), 0);
    EXPECT_EQ(team.m_bEmpty, 1);
    EXPECT_EQ(team.m_pLeader, nullptr);
    // The task changes hands, leaving the team's list for the leader's own. Bits 0xC of his flags
    // go as well, so of the low four bits at most 0x3 can remain.
    EXPECT_EQ(leader->m_Tasks.GetCount(), 1);
    EXPECT_EQ(leader->m_Tasks.m_pHead->m_Order.m_Type, 8);
    EXPECT_EQ(leader->m_GangsterFlags & 0xCu, 0u);
    EXPECT_EQ(team.m_Tasks.GetCount(), 0);
    // A plain group returns 0 on repeated empty updates, whereas a team returns 0 when it empties
    // and 1 on the next call.
    EXPECT_EQ(team.Update(), 1) << "already empty";
}

TEST_F(GroupTest, AHoodJoiningALeaderlessTeamBecomesItsGangsterLeader) {
    CTeamGroup team;
    // The hood is made outside m_Made, so TearDown does not delete him after the join has put a
    // gangster with his id and skills in his place.
    auto* hood = new CHood;
    hood->m_Id = 990300;
    hood->m_Skills[kStealth] = 77;
    hood->SetPosition(At(11, 9, 48, 24));
    team.JoinTeam(hood);
    ASSERT_NE(team.m_pLeader, nullptr);
    EXPECT_EQ(team.m_pLeader->m_Kind, 28);
    EXPECT_EQ(team.m_pLeader->m_Id, 990300);
    EXPECT_EQ(team.m_pLeader->m_Skills[kStealth], 77);
    EXPECT_EQ(hood->GetStatus(), kDeleted) << "the hood object goes";
    // The join created this gangster, so he is not in m_Made and the test frees him itself.
    delete team.m_pLeader;

    // A second hood joins the new leader's crew; a gangster is demoted into it.
    CTeamGroup crew;
    auto* boss = Make<CGangster>(990310);
    crew.JoinTeam(boss);
    auto* follower = Make<CHood>(990311);
    crew.JoinTeam(follower);
    EXPECT_EQ(boss->m_Followers.m_Count, 1);
    EXPECT_EQ(follower->m_pCrewLeader, boss);
    auto* rival = new CGangster;
    rival->m_Id = 990312;
    crew.JoinTeam(rival);
    EXPECT_EQ(boss->m_Followers.m_Count, 2);
    EXPECT_EQ(rival->GetStatus(), kDeleted);
    // follower is freed by TearDown; the other one was created by the join to replace the rival.
    for (CGangMember* m : boss->m_Followers)
        if (m != follower) delete m;
}

TEST_F(GroupTest, GroupsSaveWithTheirKindAndTheCounterComesBack) {
    g_PersonGroupIdCounter = 500;
    CTeamGroup team;
    team.SetPosition(At(7, 7));
    CTask* t = new CTask;
    t->m_Order.m_Type = 8;
    team.m_Tasks.PushBack(t);
    team.m_nNeededSize = 3;
    // The member must be findable by the city, so that LoadRefs can connect the loaded team to the
    // same object.
    CPerson* m = Citizen(990400);
    team.AddMember(m);
    CBuffer s, r;
    ASSERT_EQ(SavePersonGroup(s, team), 1);
    ASSERT_EQ(team.SaveRefs(r), 1);
    const auto bytes = BytesOf(s);
    EXPECT_EQ(bytes[0], 1) << "the kind byte";
    // The low byte comes first: 500 is 0xF4 at offset 27 and 0x01 at 28, and the counter 501 is
    // 0xF5 at 31 and 0x01 at 32.
    EXPECT_EQ(bytes[1 + 22 + 4] | bytes[1 + 22 + 5] << 8, 500) << "the id";
    EXPECT_EQ(bytes[1 + 22 + 8] | bytes[1 + 22 + 9] << 8, 501) << "the counter";

    // A wrong counter proves that the load restores it: otherwise the next group would get 7 and
    // not 501.
    g_PersonGroupIdCounter = 7;
    s.Seek(0);
    r.Seek(0);
    std::unique_ptr<CPersonGroup> back(LoadPersonGroup(s));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->LoadRefs(r), 1);
    auto* loaded = dynamic_cast<CTeamGroup*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Id, 500);
    EXPECT_EQ(loaded->m_nNeededSize, 3);
    EXPECT_EQ(loaded->m_Tasks.GetCount(), 1);
    EXPECT_EQ(loaded->Contains(m), 1);
    CPersonGroup next;
    next.SetPosition(At(7, 7));
    EXPECT_EQ(next.m_Id, 501) << "the first group after the load";

    // Kind 1, the team, was covered above; the other valid kinds go through the factory and a
    // round trip here.
    for (int kind : {0, 2, 3}) {
        CBuffer k;
        std::unique_ptr<CPersonGroup> made(MakePersonGroup(kind));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_nKind, kind);
        ASSERT_EQ(SavePersonGroup(k, *made), 1);
        k.Seek(0);
        std::unique_ptr<CPersonGroup> again(LoadPersonGroup(k));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_nKind, kind);
    }
    EXPECT_EQ(MakePersonGroup(4), nullptr);
    const uint8_t bad[] = {4};
    CBuffer b;
    b.SetData(bad, 1);
    EXPECT_EQ(LoadPersonGroup(b), nullptr) << "a kind above 3 fails the load";
}

}  // namespace
