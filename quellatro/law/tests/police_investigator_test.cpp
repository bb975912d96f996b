// The police investigator: squad votes, pending events, copies and the succession on death.
#include <gtest/gtest.h>

#include <vector>

#include "law/officials.h"
#include "movement/vehicle_kinds.h"
#include "people/tests/officials_fixture.h"

namespace {

class PoliceInvestigatorTest : public OfficialsTest {
protected:
    CPoliceChief& Chief() { return *m_City->m_pPoliceChief; }
    /// An investigator on duty list `list` with `members` policemen, all at home.
    template <class T = CPoliceLieutenant>
    T* Investigator(int list, int members, int32_t id) {
        auto* l = new T;
        l->m_Id = id;
        l->m_pChief = &Chief();
        l->SetPosition(m_Home);
        for (int i = 0; i < members; ++i) {
            auto* m = new CPoliceman;
            m->m_Id = id + 1 + i;
            m->m_pLeader = l;
            m->m_pChief = &Chief();
            m->SetPosition(m_Home);
            l->m_Squad.AddUnique(m);
        }
        Chief().DutyList(list).AddUnique(l);
        return l;
    }
};

/// Records the events it reacts to.
class Listener : public CPoliceLieutenant {
public:
    void React(CEntity* source, uint8_t code) override { m_Heard.push_back({source, code}); }
    std::vector<std::pair<CEntity*, uint8_t>> m_Heard;
};

TEST_F(PoliceInvestigatorTest, AnEmptySquadIsReadyAndVotesAlone) {
    CPoliceLieutenant* l = Investigator(0, 0, 100);
    EXPECT_EQ(l->IsTeamReady(), 1);
    EXPECT_EQ(l->IsTeamWithinOneTile(m_Home), 1) << "his own answer wins";
    CMapPos far = m_Home;
    far.m_X = static_cast<int16_t>(far.m_X + 6);
    EXPECT_EQ(l->IsTeamWithinOneTile(far), 0);

    CPoliceLieutenant* busy = Investigator(0, 1, 200);
    CPoliceman* member = busy->m_Squad.m_Head->m_Element;
    EXPECT_EQ(busy->IsTeamReady(), 1) << "a member without a task is ready";
    member->m_pTask = new CTask;
    EXPECT_EQ(busy->IsTeamReady(), 0) << "a task and no step is not";
    member->m_pTask->m_Order.m_Type = 4;
    EXPECT_EQ(busy->IsTeamReady(), 1);
}

TEST_F(PoliceInvestigatorTest, EventsPostedAThenBAreHandledBThenA) {
    auto* l = Investigator<Listener>(2, 0, 300);
    CPerson* a = Make<CPerson>(m_Home);
    CPerson* b = Make<CPerson>(m_Home);
    l->PostEvent(a, 4);
    l->PostEvent(b, 7);
    l->PostEvent(l, 9);  // his own is ignored
    l->ProcessPendingEvent();
    ASSERT_EQ(l->m_Heard.size(), 2u);
    EXPECT_EQ(l->m_Heard[0].first, b);
    EXPECT_EQ(l->m_Heard[1].first, a);
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 0);
    l->SetStatus(kDead);
    l->PostEvent(a, 4);
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 0) << "nobody listens once he is gone";
}

TEST_F(PoliceInvestigatorTest, TheFirstActiveMemberSucceedsWithEverything) {
    CPoliceLieutenant* dead = Investigator(2, 3, 400);
    auto* car = new CCar;
    dead->m_pCar = car;
    dead->m_pTask = new CTask;
    dead->m_pTask->m_Order.m_Type = 33;
    dead->m_SuspendedTasks.PushBack(new CTask);
    CPerson* prisoner = Make<CPerson>(m_Home);
    dead->m_pPrisoner = prisoner;
    CCrimeEvent* e = Chief().CreateCrimeEvent(3);
    dead->m_pCrimeEvent = e;
    CPoliceman* heir = dead->m_Squad.m_Head->m_Element;
    heir->m_Skill = 170;

    dead->Die();
    ASSERT_EQ(Chief().m_Investigators.m_Count, 2) << "the successor joins the same duty list";
    auto* next = Chief().m_Investigators.m_Tail->m_Element;
    EXPECT_EQ(next->m_Kind, 18);
    EXPECT_EQ(next->m_Id, heir->m_Id);
    EXPECT_EQ(next->m_Skill, 170);
    EXPECT_EQ(next->m_pCar, car);
    EXPECT_EQ(dead->m_pCar, nullptr);
    ASSERT_NE(next->m_pTask, nullptr);
    EXPECT_EQ(next->m_pTask->m_Order.m_Type, 33);
    EXPECT_EQ(next->m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(next->m_pPrisoner, prisoner);
    EXPECT_EQ(next->m_pLeader, nullptr);
    EXPECT_EQ(next->m_pChief, &Chief());
    ASSERT_EQ(next->m_Squad.m_Count, 2);
    for (CPoliceman* m : next->m_Squad) EXPECT_EQ(m->m_pLeader, next);
    EXPECT_EQ(dead->m_Squad.m_Count, 0);
    EXPECT_EQ(dead->m_pCrimeEvent, nullptr);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(heir))) << "the old policeman is gone";
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 0);
    next->m_pPrisoner = dead->m_pPrisoner = nullptr;  // the test's own person
}

TEST_F(PoliceInvestigatorTest, WithNoActiveMemberTheCarIsLeftAndTheSquadGoesHome) {
    CPoliceLieutenant* dead = Investigator(1, 2, 500);
    for (CPoliceman* m : dead->m_Squad) m->SetStatus(kDying);
    auto* car = new CCar;
    dead->m_pCar = car;
    const int reserve = Chief().m_Reserve.m_Count;
    dead->Die();
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count, 1) << "nobody succeeds him";
    ASSERT_EQ(Chief().m_LooseCars.m_Count, 1);
    EXPECT_EQ(Chief().m_LooseCars.m_Head->m_Element, car);
    EXPECT_EQ(dead->m_Squad.m_Count, 0);
    EXPECT_EQ(Chief().m_Reserve.m_Count, reserve + 2) << "his members wait at the station";
    for (CPoliceman* m : Chief().m_Reserve) EXPECT_EQ(m->m_pLeader, nullptr);
    dead->Die();
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 1) << "a dead investigator dies once";
}

TEST_F(PoliceInvestigatorTest, AttitudeGoalAndWitnessWeightFollowTheCase) {
    CPoliceLieutenant* l = Investigator(2, 0, 600);
    Bytes(*l, 0, 3, 0);
    EXPECT_EQ(l->GetAttitudeGoal(0), 253) << "hostility - favour - 6, in 8 bits";
    EXPECT_EQ(l->GetAttitudeGoal(5), 0);
    SetGameConstant(111, 100);
    SetGameConstant(112, 510);
    SetGameConstant(113, 7);
    SetGameConstant(114, 0);
    EXPECT_EQ(l->GetWitnessWeight(1), 7);
    CCrimeEvent* e = Chief().CreateCrimeEvent(2);
    e->m_pInvestigator = l;
    e->m_Evidence = 20;
    CGangMember* perp = Make<CGangMember>(m_Home);
    perp->m_dwMemberFlags.m_nMemberGang = 1;
    e->AddPerpetrator(perp);
    EXPECT_EQ(l->GetWitnessWeight(1), 100 + l->GetNetHostility(1) + 20);
}

}  // namespace
