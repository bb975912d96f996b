// Crime events and the officials that keep them: perpetrators, copies, lookups, officers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "law/officials.h"

namespace {

std::unique_ptr<CGangMember> MemberOf(int gang) {
    auto m = std::make_unique<CGangMember>();
    m->m_dwMemberFlags.Unpack(static_cast<uint32_t>(gang));
    return m;
}

TEST(CrimeEventTest, PerpetratorsAreCappedAtTenAndCarryTheLastGangCode) {
    CCrimeEvent event;
    std::vector<std::unique_ptr<CGangMember>> members;
    for (int i = 0; i < 12; ++i) members.push_back(MemberOf(i < 11 ? i % 4 : 3));
    for (auto& m : members) event.AddPerpetrator(m.get());
    ASSERT_EQ(event.m_PerpetratorCount, 10);
    EXPECT_EQ(event.m_Perpetrators[9], members[9].get());
    EXPECT_EQ(event.m_GangCode, 1) << "an ignored eleventh keeps the tenth's code";
    CPerson civilian;
    CCrimeEvent other;
    other.AddPerpetrator(&civilian);
    EXPECT_EQ(other.m_GangCode, 15) << "a person in no gang";
    other.AddPerpetrator(nullptr);
    EXPECT_EQ(other.m_PerpetratorCount, 1);
}

TEST(CrimeEventTest, RemovalClosesTheGapAndGangTestsFollow) {
    auto a = MemberOf(0), b = MemberOf(2), c = MemberOf(3);
    CCrimeEvent event;
    for (CPerson* p : {static_cast<CPerson*>(a.get()), static_cast<CPerson*>(b.get()), static_cast<CPerson*>(c.get())})
        event.AddPerpetrator(p);
    EXPECT_TRUE(event.HasPerpetratorOfGang(2));
    EXPECT_EQ(event.RemovePerpetrator(b.get()), 1);
    EXPECT_EQ(event.RemovePerpetrator(b.get()), 0);
    ASSERT_EQ(event.m_PerpetratorCount, 2);
    EXPECT_EQ(event.m_Perpetrators[0], a.get());
    EXPECT_EQ(event.m_Perpetrators[1], c.get());
    EXPECT_EQ(event.m_Perpetrators[2], nullptr);
    EXPECT_FALSE(event.HasPerpetratorOfGang(2));
    EXPECT_TRUE(event.HasPerpetratorOfGang(0));
}

TEST(CrimeEventTest, CopyTakesEveryFieldButThePerpetrators) {
    auto a = MemberOf(1), b = MemberOf(2);
    CPerson judge;
    CCrimeEvent source;
    source.AddPerpetrator(a.get());
    source.m_Pos = CMapPos(10, 20, 5, 6);
    source.m_CrimeKind = 37;
    source.m_Id = 99;
    source.m_Status = 0x83;
    source.m_pJudge = &judge;
    source.m_Weight = -12;
    source.m_Counts[1] = 4;
    CCrimeEvent copy;
    copy.AddPerpetrator(b.get());
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_Pos, source.m_Pos);
    EXPECT_EQ(copy.m_CrimeKind, 37);
    EXPECT_EQ(copy.m_Id, 99);
    EXPECT_EQ(copy.m_Status, 0x83u);
    EXPECT_EQ(copy.m_GangCode, 1);
    EXPECT_EQ(copy.m_pJudge, &judge);
    EXPECT_EQ(copy.m_Weight, -12);
    EXPECT_EQ(copy.m_Counts[1], 4);
    ASSERT_EQ(copy.m_PerpetratorCount, 1);
    EXPECT_EQ(copy.m_Perpetrators[0], b.get());
}

TEST(OfficialsTest, EventsStayInCreationOrderAndAreFoundById) {
    g_CrimeEventIdCounter = 0;
    CPoliceChief chief;
    CFbiHead fbi;
    CCrimeEvent* first = chief.CreateCrimeEvent(3);
    CCrimeEvent* fbiEvent = fbi.CreateCrimeEvent(5);
    CCrimeEvent* second = chief.CreateCrimeEvent(7);
    EXPECT_EQ(first->m_Id, 1);
    EXPECT_EQ(fbiEvent->m_Id, 2);
    EXPECT_EQ(second->m_CrimeKind, 7);
    ASSERT_EQ(chief.m_CrimeEvents.m_Count, 2);
    EXPECT_EQ(chief.m_CrimeEvents.m_Head->m_Element, first);
    EXPECT_EQ(chief.m_CrimeEvents.m_Tail->m_Element, second);
    EXPECT_EQ(chief.FindCrimeEvent(3), second);
    EXPECT_EQ(chief.FindCrimeEvent(2), nullptr) << "the FBI's event is not the chief's";
    EXPECT_EQ(fbi.FindCrimeEvent(2), fbiEvent);
}

TEST(OfficialsTest, OfficersCarryCombatLinksAndSquadsAndAreFoundById) {
    CPoliceChief chief;
    chief.m_Id = 500;
    auto* lieutenant = new CPoliceLieutenant;
    lieutenant->m_Id = 501;
    lieutenant->m_Combat = 90;
    auto* man = new CPoliceman;
    man->m_Id = 502;
    man->m_Combat = 60;
    man->m_pLieutenant = lieutenant;
    lieutenant->m_Squad.AddUnique(man);
    chief.m_Officers.AddUnique(lieutenant);
    chief.m_Officers.AddUnique(man);
    EXPECT_EQ(lieutenant->m_Kind, 18);
    EXPECT_EQ(man->m_Kind, 17);
    EXPECT_EQ(CFbiAgent().m_Kind, 19);
    EXPECT_EQ(CFbiLieutenant().m_Kind, 20);
    EXPECT_EQ(chief.FindById(500), &chief);
    EXPECT_EQ(chief.FindById(502), man);
    EXPECT_EQ(chief.FindById(503), nullptr);
    EXPECT_EQ(lieutenant->m_Squad.m_Head->m_Element, man);

    CFbiHead fbi;
    fbi.PreTick();
    fbi.PreTick();
    for (int g = 0; g < 4; ++g) fbi.WeeklyStep(g);
    EXPECT_EQ(fbi.m_PreTicks, 2);
    EXPECT_EQ(fbi.m_WeeklyGangs, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
