// The lieutenant as a class: the team name, membership and the team's dissolution, and the
// saved form with the timetable inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datakit/quellatro/people_tables.h"
#include "foundation/buffer.h"
#include "lieutenant_fixture.h"
#include "map/stream_io.h"
#include "orders/order_ids.h"

namespace {

namespace dq = datakit::quellatro;

TEST_F(LieutenantTest, TheTeamNameFollowsTheLastLetterOfTheFirstName) {
    // The program's own name table: male first names ending in "s", in "S" and in others.
    const dq::NamesData names = dq::defaultNames();
    CNameTable& table = m_City->m_Names;
    table.m_Groups.clear();
    for (const dq::NameGroupData& g : names.groups) {
        CNameGroup group;
        group.m_MaleNames = g.male;
        group.m_FemaleNames = g.female;
        group.m_Surnames = g.surnames;
        table.m_Groups.push_back(group);
    }
    table.m_nGroupCount = static_cast<int32_t>(table.m_Groups.size());
    struct Found {
        char last;
        int group = -1, index = -1;
    };
    Found wanted[3] = {{'s'}, {'S'}, {'m'}};
    for (Found& f : wanted)
        for (size_t g = 0; g < names.groups.size() && f.group < 0; ++g)
            for (size_t i = 0; i < names.groups[g].male.size(); ++i)
                if (names.groups[g].male[i].back() == f.last) {
                    f.group = static_cast<int>(g), f.index = static_cast<int>(i);
                    break;
                }
    CLieutenant* l = Lieutenant(1, 300);
    for (const Found& f : wanted) {
        SCOPED_TRACE(f.last);
        ASSERT_GE(f.group, 0) << "the name table holds a male name ending in it";
        l->m_FlagWord = static_cast<uint32_t>(f.group << 1);  // male, the group
        l->m_FirstName = static_cast<uint8_t>(f.index);
        l->BuildTeamName();
        const std::string first = names.groups[size_t(f.group)].male[size_t(f.index)];
        EXPECT_EQ(std::string(l->GetTeamName()), first + (f.last == 's' ? "' team" : "'s team"));
    }
    // Promotion of a hood names the team; of any other member it does not.
    CHood* h = Hood(1, 301, East(1));
    h->m_FlagWord = static_cast<uint32_t>(wanted[0].group << 1);
    h->m_FirstName = static_cast<uint8_t>(wanted[0].index);
    auto* promoted = Keep(new CLieutenant);
    promoted->AssignFrom(*h);
    ASSERT_NE(promoted->GetTeamName(), nullptr);
    EXPECT_EQ(promoted->m_pTeamLeader, promoted);
    auto* other = Keep(new CLieutenant);
    other->AssignFromMember(*h);
    EXPECT_EQ(other->GetTeamName(), nullptr);
    EXPECT_EQ(other->m_Kind, 31);
}

TEST_F(LieutenantTest, DetachingSearchesPartyHoodsCapturedThenSubLeaders) {
    CLieutenant* l = Team(400, 2);
    auto* sub = Hood<CGangster>(1, 410, East(3));
    Gang(1)->m_Members.Remove(sub);
    l->m_SubLeaders.AddUnique(sub);
    CHood* follower = Hood(1, 411, East(4));
    Gang(1)->m_Members.Remove(follower);
    sub->m_Followers.AddUnique(follower);
    follower->m_pCrewLeader = sub;
    // A captured member also listed under the sub-leader: found among the captured, the
    // sub-leaders are not searched.
    CHood* captured = Hood(1, 412, East(5));
    Gang(1)->m_Members.Remove(captured);
    l->m_Captured.AddUnique(captured);
    sub->m_Followers.AddUnique(captured);
    EXPECT_EQ(l->IsInTeam(captured), 1) << "as the sub-leader's follower";
    EXPECT_EQ(l->DetachMember(captured), 1);
    EXPECT_EQ(l->m_Captured.m_Count, 0);
    EXPECT_TRUE(ListContains(sub->m_Followers, static_cast<CGangMember*>(captured)));
    sub->m_Followers.Remove(captured);
    // Only among the captured: not in the team.
    l->m_Captured.AddUnique(captured);
    EXPECT_EQ(l->IsInTeam(captured), 0);
    EXPECT_EQ(l->IsInTeam(follower), 1);
    EXPECT_EQ(l->IsInTeam(l), 1);
    // A sub-leader of no gang: his followers are unlinked but do not join the team's hoods.
    sub->m_dwMemberFlags.m_nMemberGang = 15;
    EXPECT_EQ(l->DetachMember(sub), 1);
    EXPECT_EQ(sub->m_Followers.m_Count, 0);
    EXPECT_EQ(follower->m_pCrewLeader, nullptr);
    EXPECT_FALSE(ListContains(l->m_Hoods, static_cast<CGangMember*>(follower)));
    EXPECT_EQ(l->m_SubLeaders.m_Count, 0);
    EXPECT_EQ(l->DetachMember(sub), 0) << "no longer in the team";
    l->m_Captured.Clear();
}

TEST_F(LieutenantTest, ADisbandedTeamGoesBackToTheGangWithItsSubLeadersAsHoods) {
    CLieutenant* l = Team(500, 1);
    CGangster* subs[2];
    for (int i = 0; i < 2; ++i) {
        subs[i] = Hood<CGangster>(1, 510 + i, East(2 + i));
        Gang(1)->m_Members.Remove(subs[i]);
        subs[i]->m_pTeamLeader = l;
        l->m_SubLeaders.AddUnique(subs[i]);
    }
    l->m_Stock[0] = 2;
    l->m_Stock[5] = 1;
    Gang(1)->m_Stock[5] = 3;
    const int before = Gang(1)->m_Members.m_Count;
    EXPECT_EQ(l->ReturnStockToGang(), 4);
    l->m_Stock[1] = 1;
    l->DisbandTeam();
    EXPECT_EQ(Gang(1)->m_Stock[1], 1);
    EXPECT_EQ(l->m_Hoods.m_Count + l->m_SubLeaders.m_Count, 0);
    // The team's hood and two new hoods in place of the gangsters.
    EXPECT_EQ(Gang(1)->m_Members.m_Count, before + 3);
    for (CGangster* s : subs) {
        EXPECT_EQ(s->GetStatus(), kDeleted);
        bool replaced = false;
        for (CGangMember* m : Gang(1)->m_Members)
            if (m->m_Id == s->m_Id) replaced = m->m_Kind == 29 && m != s;
        EXPECT_TRUE(replaced) << s->m_Id;
    }
}

/// A team with two orders, one scheduled on two hours of the timetable.
class LieutenantSaveTest : public LieutenantTest {
protected:
    CLieutenant* Planned() {
        CLieutenant* l = Team(600, 2);
        l->BuildTeamName();
        l->AddOrder(Order(1, 1, East(2)), nullptr);
        l->AddOrder(AreaOrder(7, 2, {{3, 3}}), nullptr);
        CTeamOrder* first = l->m_Orders.m_Head->m_Element;
        CTeamOrder* copy = first->Copy();
        copy->m_bStarted = 1;
        l->m_Scheduled.AddUnique(copy);
        l->NewTimetable(2);
        l->m_pSchedule[0].m_pSlots[3] = copy;
        l->m_pSchedule[0].m_pSlots[4] = copy;
        l->m_pSchedule[1].m_pCurrent = copy;
        l->m_pSchedule[1].m_State = 3;
        l->m_pSchedule[0].m_pMember = TeamHood(l, 0);
        l->m_TerritoryGrid.SetBit(4, 4);
        l->m_ProtectionTakings = 250;
        return l;
    }
    static std::vector<uint8_t> Bytes(CBuffer& b) {
        uint8_t* data = nullptr;
        uint32_t n = 0;
        b.GetData(&data, &n);
        return std::vector<uint8_t>(data, data + n);
    }
};

TEST_F(LieutenantSaveTest, SaveLoadSaveGivesTheSameBytesAndTheSlotsTheirOrders) {
    CLieutenant* l = Planned();
    CBuffer first;
    ASSERT_TRUE(l->Save(first));
    const int32_t counter = g_TeamOrderKeyCounter;
    g_TeamOrderKeyCounter = 0;
    first.Seek(0);
    auto* copy = Keep(new CLieutenant);
    ASSERT_TRUE(copy->Load(first));
    EXPECT_EQ(g_TeamOrderKeyCounter, counter);
    EXPECT_STREQ(copy->GetTeamName(), l->GetTeamName());
    ASSERT_EQ(copy->m_ScheduleCount, 2);
    ASSERT_EQ(copy->m_Scheduled.m_Count, 1);
    CTeamOrder* scheduled = copy->m_Scheduled.m_Head->m_Element;
    EXPECT_EQ(copy->m_pSchedule[0].m_pSlots[3], scheduled);
    EXPECT_EQ(copy->m_pSchedule[0].m_pSlots[4], scheduled);
    EXPECT_EQ(copy->m_pSchedule[0].m_pSlots[5], nullptr);
    EXPECT_EQ(copy->m_pSchedule[1].m_pCurrent, scheduled);
    EXPECT_EQ(copy->m_Orders.m_Count, 2);
    EXPECT_EQ(copy->m_Hoods.m_Count, 2);
    EXPECT_TRUE(copy->m_TerritoryGrid.TestBit(4, 4));
    CBuffer second;
    ASSERT_TRUE(copy->Save(second));
    EXPECT_EQ(Bytes(second), Bytes(first));
    for (CGangMember* m : copy->m_Hoods) Keep(m);
    copy->m_Hoods.Clear();
}

TEST_F(LieutenantSaveTest, ALoadedLieutenantLeadsHisOwnTeamThoughAnotherObjectHasHisId) {
    // A replaced copy waiting in the deletion queue shares his id with the one in the gang,
    // which the city finds by that id; the copy's own link comes back to the copy.
    CLieutenant* l = Planned();
    l->m_pTeamLeader = l;
    CBuffer record, refs;
    ASSERT_TRUE(l->Save(record));
    ASSERT_TRUE(l->SaveRefs(refs));
    auto* copy = Keep(new CLieutenant);
    record.Seek(0);
    ASSERT_TRUE(copy->Load(record));
    ASSERT_EQ(copy->m_Id, l->m_Id);
    refs.Seek(0);
    ASSERT_TRUE(copy->LoadRefs(refs));
    EXPECT_EQ(copy->m_pTeamLeader, copy);
    for (CGangMember* m : copy->m_Hoods) Keep(m);
    copy->m_Hoods.Clear();
}

TEST_F(LieutenantSaveTest, ASlotWhoseOrderWasNotScheduledComesBackEmpty) {
    CLieutenant* l = Planned();
    // The second order is booked but was never among the scheduled ones.
    l->m_pSchedule[1].m_pSlots[0] = l->m_Orders.m_Tail->m_Element;
    CBuffer s;
    ASSERT_TRUE(l->Save(s));
    s.Seek(0);
    auto* copy = Keep(new CLieutenant);
    ASSERT_TRUE(copy->Load(s));
    EXPECT_EQ(copy->m_pSchedule[1].m_pSlots[0], nullptr);
    EXPECT_NE(copy->m_pSchedule[0].m_pSlots[3], nullptr);
    for (CGangMember* m : copy->m_Hoods) Keep(m);
    copy->m_Hoods.Clear();
}

TEST_F(LieutenantSaveTest, ALongOrUnterminatedNameOrAnImpossibleCountFailsTheLoad) {
    CLieutenant* l = Planned();
    CBuffer s;
    ASSERT_TRUE(l->Save(s));
    const std::vector<uint8_t> saved = Bytes(s);
    // The name's length field stands right before its text.
    const std::string name = l->GetTeamName();
    const auto at = std::search(saved.begin(), saved.end(), name.begin(), name.end()) - saved.begin() - 4;
    ASSERT_GT(at, 0);
    auto loads = [](std::vector<uint8_t> bytes) {
        CBuffer b;
        b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        b.Seek(0);
        CLieutenant copy;
        const int ok = copy.Load(b);
        for (CGangMember* m : copy.m_Hoods) delete m;
        copy.m_Hoods.Clear();
        return ok;
    };
    EXPECT_EQ(loads(saved), 1);
    struct Case {
        const char* what;
        int32_t length;
        bool dropTerminator;
    };
    const Case cases[] = {{"65 bytes", 65, false}, {"no terminator", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = saved;
        const auto n = static_cast<int32_t>(name.size() + 1);
        if (c.length) std::memcpy(&bytes[size_t(at)], &c.length, 4);
        if (c.dropTerminator) bytes[size_t(at) + 4 + size_t(n) - 1] = 'x';
        EXPECT_EQ(loads(bytes), 0);
    }
    // An order count the bytes left cannot hold.
    std::vector<uint8_t> bytes = saved;
    const size_t afterName = size_t(at) + 4 + name.size() + 1;
    int32_t orders = 0;
    std::memcpy(&orders, &bytes[afterName], 4);
    EXPECT_EQ(orders, 2);
    const int32_t huge = 1 << 28;
    std::memcpy(&bytes[afterName], &huge, 4);
    EXPECT_EQ(loads(bytes), 0);
}

}  // namespace
