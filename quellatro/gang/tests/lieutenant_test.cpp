// The lieutenant as a class: the team name, membership and the team's dissolution, and the
// saved form with the timetable inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datakit/quellatro/people_tables.h"
#include "foundation/buffer.h"
#include "lieutenant_fixture.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "orders/order_ids.h"
#include "people/accountant.h"

namespace {

namespace dq = datakit::quellatro;

// The city's name table is rebuilt from the same data the expected strings are read from, so the
// test can pick a name by group and index and know which text the lieutenant must find there.
TEST_F(LieutenantTest, TheTeamNameFollowsTheLastLetterOfTheFirstName) {
    // The program's own name table: male first names ending in "s", in "S" and in others.
    const dq::NamesData names = dq::defaultNames();
    CNameTable& table = m_City->m_Names;
    // The groups are cleared first because the indices found below count from the start of the
    // names data; a group left in front would shift every lookup.
    table.m_Groups.clear();
    for (const dq::NameGroupData& g : names.groups) {
        CNameGroup group;
        group.m_MaleNames = g.male;
        group.m_FemaleNames = g.female;
        group.m_Surnames = g.surnames;
        table.m_Groups.push_back(group);
    }
    // The count is kept apart from the vector, so it has to be set again after the groups are
    // filled.
    table.m_nGroupCount = static_cast<int32_t>(table.m_Groups.size());
    // An index pair of -1 means nothing was found yet; the search loop and the assertion below
    // both test for it.
    struct Found {
        char last;
        int group = -1, index = -1;
    };
    Found wanted[3] = {{'s'}, {'S'}, {'m'}};
    for (Found& f : wanted)
        for (size_t g = 0; g < names.groups.size() && f.group < 0; ++g)
            for (size_t i = 0; i < names.groups[g].male.size(); ++i)
                if (names.groups[g].male[i].back() == f.last) {
                    // The break leaves only the loop over names. The loop over groups ends because
                    // its condition sees that the group is no longer negative, so the first match
                    // in table order is kept.
                    f.group = static_cast<int>(g), f.index = static_cast<int>(i);
                    break;
                }
    CLieutenant* l = Lieutenant(1, 300);
    for (const Found& f : wanted) {
        SCOPED_TRACE(f.last);
        ASSERT_GE(f.group, 0) << "the name table holds a male name ending in it";
        // Bit 0 left at zero makes him male and the group index starts at bit 1, so group 3 gives
        // the word 6. The whole word is overwritten, which clears the other flags too.
        l->m_FlagWord = static_cast<uint32_t>(f.group << 1);  // male, the group
        l->m_FirstName = static_cast<uint8_t>(f.index);
        l->BuildTeamName();
        const std::string first = names.groups[size_t(f.group)].male[size_t(f.index)];
        // Only a small "s" takes the bare apostrophe: "James" would give "James' team", while a
        // name ending in a capital "S" gets "'s team" like the rest.
        EXPECT_EQ(std::string(l->GetTeamName()), first + (f.last == 's' ? "' team" : "'s team"));
    }
    // Promotion of a hood names the team; of any other member it does not.
    CHood* h = Hood(1, 301, East(1));
    // The hood gets the name found for the small "s", so the promotion has a valid group and index
    // to build the team name from.
    h->m_FlagWord = static_cast<uint32_t>(wanted[0].group << 1);
    h->m_FirstName = static_cast<uint8_t>(wanted[0].index);
    auto* promoted = Keep(new CLieutenant);
    promoted->AssignFrom(*h);
    ASSERT_NE(promoted->GetTeamName(), nullptr);
    EXPECT_EQ(promoted->m_pTeamLeader, promoted);
    auto* other = Keep(new CLieutenant);
    // The same hood is passed through the general member path, so the missing name comes from the
    // path taken and not from the person.
    other->AssignFromMember(*h);
    EXPECT_EQ(other->GetTeamName(), nullptr);
    EXPECT_EQ(other->m_Kind, 31);
}

TEST_F(LieutenantTest, DetachingSearchesPartyHoodsCapturedThenSubLeaders) {
    CLieutenant* l = Team(400, 2);
    auto* sub = Hood<CGangster>(1, 410, East(3));
    // Each person is taken off the gang's list before he goes on a team list, so that he is listed
    // in one place, as a real team member would be.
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
    // Detaching stops at the first list that holds him. He is on two lists here, so one call
    // empties the captured list and leaves the follower link, which the next two checks show.
    EXPECT_EQ(l->DetachMember(captured), 1);
    EXPECT_EQ(l->m_Captured.m_Count, 0);
    EXPECT_TRUE(ListContains(sub->m_Followers, static_cast<CGangMember*>(captured)));
    // The leftover follower link is removed by hand; with it still there the next membership check
    // would answer 1 again.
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
    // The captured hood is still listed from the check above. Clear only unlinks the entries and
    // does not delete the people.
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
    // The count is taken after both gangsters left the gang's list, so the three gained later are
    // the team's one hood and two replacements.
    const int before = Gang(1)->m_Members.m_Count;
    EXPECT_EQ(l->ReturnStockToGang(), 4);
    // New stock is added after the explicit return, so finding it with the gang shows that
    // disbanding hands over stock by itself.
    l->m_Stock[1] = 1;
    l->DisbandTeam();
    EXPECT_EQ(Gang(1)->m_Stock[1], 1);
    EXPECT_EQ(l->m_Hoods.m_Count + l->m_SubLeaders.m_Count, 0);
    // The team's hood and two new hoods in place of the gangsters.
    EXPECT_EQ(Gang(1)->m_Members.m_Count, before + 3);
    for (CGangster* s : subs) {
        // A gangster is not turned into a hood in place: the old object is marked deleted and a
        // new one of kind 29 takes over his id. That is why the search compares ids and also
        // requires a different pointer.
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
    // The base for the save tests. Two orders are queued, but only a copy of the first is
    // scheduled, and the two slots and the current order all point at that one copy. A load has to
    // restore this sharing, not just equal contents.
    CLieutenant* Planned() {
        CLieutenant* l = Team(600, 2);
        l->BuildTeamName();
        l->AddOrder(Order(1, 1, East(2)), nullptr);
        l->AddOrder(AreaOrder(7, 2, {{3, 3}}), nullptr);
        CTeamOrder* first = l->m_Orders.m_Head->m_Element;
        // The booked object is a copy, separate from the one in the queue. A slot that points into
        // the queue instead therefore has no partner among the scheduled orders, which later tests
        // use.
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
    // The bytes are copied into a vector, so the result stays valid after the buffer is gone;
    // callers return it from functions whose buffer is local.
    static std::vector<uint8_t> Bytes(CBuffer& b) {
        uint8_t* data = nullptr;
        uint32_t n = 0;
        b.GetData(&data, &n);
        return std::vector<uint8_t>(data, data + n);
    }
};

TEST_F(LieutenantTest, TheAttitudeGoalIsKeptInAByte) {
    CLieutenant* l = Lieutenant(1, 302);
    // Standing outside gang 2's territory adds 20 to the goal, so the expected value depends on
    // where the fixture placed him.
    const int outside = l->m_Pos.IsInGangTerritory(2) ? 0 : 20;
    l->SetHostility(2, 250);
    l->SetFavour(2, 0);
    // Inside the territory the sum is 250 + 10 = 260, kept as 4; outside it is 280, kept as 24.
    EXPECT_EQ(l->GetAttitudeGoal(2), (outside + 250 + 10) % 256);
    l->SetHostility(2, 10);
    l->SetFavour(2, 200);
    // Inside the territory 10 - 200 + 10 is -180, which is kept as 76; outside it is -160, kept as
    // 96.
    EXPECT_EQ(l->GetAttitudeGoal(2), (outside + 10 - 200 + 10 + 256) % 256) << "below 0 it wraps too";
    EXPECT_EQ(l->GetAttitudeGoal(4), 0);
}

TEST_F(LieutenantSaveTest, SaveLoadSaveGivesTheSameBytesAndTheSlotsTheirOrders) {
    CLieutenant* l = Planned();
    CBuffer first;
    ASSERT_TRUE(l->Save(first));
    const int32_t counter = g_TeamOrderKeyCounter;
    // The counter is zeroed between save and load, so the old value can only come back from the
    // record.
    g_TeamOrderKeyCounter = 0;
    // Writing leaves the position at the end of the buffer, so it has to go back to 0 before
    // anything can be read.
    first.Seek(0);
    auto* copy = Keep(new CLieutenant);
    ASSERT_TRUE(copy->Load(first));
    EXPECT_EQ(g_TeamOrderKeyCounter, counter);
    EXPECT_STREQ(copy->GetTeamName(), l->GetTeamName());
    ASSERT_EQ(copy->m_ScheduleCount, 2);
    ASSERT_EQ(copy->m_Scheduled.m_Count, 1);
    CTeamOrder* scheduled = copy->m_Scheduled.m_Head->m_Element;
    // These checks compare pointers: each slot must lead to the very object in the scheduled list,
    // not to an equal order of its own.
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
    // Loading created new hoods. They are handed to the fixture to be freed and then unlinked, so
    // the copy holds no pointers to them at teardown.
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
    // The record is read before the references, because the copy needs its id before a link to
    // that same id can be recognised as its own.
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
    // Slots are matched against the scheduled orders only, so the queued order finds no match and
    // the slot is null. Slot 3 of the first entry shows that the rest of the timetable survives.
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
    // The search gives the offset of the text, and the length before it takes 4 bytes: text found
    // at offset 100 puts the length field at 96.
    const auto at = std::search(saved.begin(), saved.end(), name.begin(), name.end()) - saved.begin() - 4;
    ASSERT_GT(at, 0);
    // Each call reads into a new lieutenant on the stack. Hoods created before a failure are
    // deleted here too, since the fixture does not know them, and the list is cleared so no
    // deleted hood stays in it.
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
    // The untouched bytes must load first; otherwise the failures below would prove nothing about
    // the damage.
    EXPECT_EQ(loads(saved), 1);
    struct Case {
        const char* what;
        int32_t length;
        bool dropTerminator;
    };
    // A length of 0 in this table means the stored length is left as it is, so each case damages
    // one thing only.
    const Case cases[] = {{"65 bytes", 65, false}, {"no terminator", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = saved;
        const auto n = static_cast<int32_t>(name.size() + 1);
        if (c.length) std::memcpy(&bytes[size_t(at)], &c.length, 4);
        // The stored length n counts the zero, so the terminator is byte n - 1 of the text, which
        // itself starts 4 bytes after the length field.
        if (c.dropTerminator) bytes[size_t(at) + 4 + size_t(n) - 1] = 'x';
        EXPECT_EQ(loads(bytes), 0);
    }
    // An order count the bytes left cannot hold.
    std::vector<uint8_t> bytes = saved;
    const size_t afterName = size_t(at) + 4 + name.size() + 1;
    int32_t orders = 0;
    std::memcpy(&orders, &bytes[afterName], 4);
    // Reading the expected 2 proves that the offset really is the order count before it is
    // overwritten.
    EXPECT_EQ(orders, 2);
    // 1 << 28 is 268435456, still positive in 32 bits, so the load has to fail on the size and not
    // on the sign.
    const int32_t huge = 1 << 28;
    std::memcpy(&bytes[afterName], &huge, 4);
    EXPECT_EQ(loads(bytes), 0);
}

// --- The world file's record ---

/// Reads the bytes into a fresh lieutenant whose people and vehicles the fixture frees.
class LieutenantWorldTest : public LieutenantSaveTest {
protected:
    // The result goes out through a pointer because callers want the lieutenant even after a
    // failed read. Whatever was built before the failure is still handed to the fixture.
    CLieutenant* LoadedWorld(const std::vector<uint8_t>& bytes, int* ok, bool* whole = nullptr) {
        CBuffer b;
        b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        b.Seek(0);
        auto* copy = Keep(new CLieutenant);
        *ok = copy->LoadWorld(b);
        // True only when the reader stopped exactly at the end, so a record read short does not
        // pass as complete.
        if (whole) *whole = b.GetPosition() == b.GetSize();
        for (CGangMember* m : copy->m_Hoods) Keep(m);
        for (CGangMember* m : copy->m_Captured) Keep(m);
        for (CGangster* g : copy->m_SubLeaders) Keep(g);
        for (CVehicle* v : copy->m_Vehicles) Keep(v);
        return copy;
    }
    static std::vector<uint8_t> World(CLieutenant* l, int expected = 1) {
        CBuffer b;
        // The non-fatal check is needed here: the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(l->SaveWorld(b), expected);
        return Bytes(b);
    }
    /// A planned team with a sub-leader, a captured hood and a car.
    CLieutenant* Crewed() {
        CLieutenant* l = Planned();
        CGangster* sub = Hood<CGangster>(1, 620, East(3));
        Gang(1)->m_Members.Remove(sub);
        sub->m_pTeamLeader = l;
        l->m_SubLeaders.AddUnique(sub);
        CHood* held = Hood(1, 621, East(4));
        Gang(1)->m_Members.Remove(held);
        l->m_Captured.AddUnique(held);
        auto* car = Keep(new CCar);
        car->SetModel(0);
        l->m_Vehicles.AddUnique(car);
        // This replaces the name built by the planned team. Ten characters and the zero make the
        // stored length 11, whatever the name table holds.
        l->SetTeamName("Ten chars.");
        l->m_OtherTakings = 31;
        return l;
    }
};

TEST_F(LieutenantWorldTest, TheRecordComesBackWithItsRosterListsNameAndTheOrderCounter) {
    CLieutenant* l = Crewed();
    g_TeamOrderKeyCounter = 77;
    const std::vector<uint8_t> first = World(l);
    // The name is its length with the zero counted, then its bytes and the zero.
    const std::vector<uint8_t> name = {11, 0, 0, 0, 'T', 'e', 'n', ' ', 'c', 'h', 'a', 'r', 's', '.', 0};
    EXPECT_NE(std::search(first.begin(), first.end(), name.begin(), name.end()), first.end());
    g_TeamOrderKeyCounter = 0;
    int ok = 0;
    bool whole = false;
    CLieutenant* copy = LoadedWorld(first, &ok, &whole);
    ASSERT_EQ(ok, 1);
    EXPECT_TRUE(whole);
    EXPECT_EQ(g_TeamOrderKeyCounter, 77) << "the stored counter overwrites the running one";
    EXPECT_STREQ(copy->GetTeamName(), "Ten chars.");
    ASSERT_EQ(copy->m_ScheduleCount, 2);
    ASSERT_EQ(copy->m_Scheduled.m_Count, 1);
    CTeamOrder* scheduled = copy->m_Scheduled.m_Head->m_Element;
    EXPECT_EQ(copy->m_pSchedule[0].m_pSlots[3], scheduled);
    EXPECT_EQ(copy->m_pSchedule[1].m_pCurrent, scheduled);
    EXPECT_EQ(copy->m_Orders.m_Count, 2);
    EXPECT_EQ(copy->m_Hoods.m_Count, 2);
    ASSERT_EQ(copy->m_Captured.m_Count, 1);
    EXPECT_EQ(copy->m_Captured.m_Head->m_Element->m_Kind, 29);
    ASSERT_EQ(copy->m_SubLeaders.m_Count, 1);
    EXPECT_EQ(copy->m_SubLeaders.m_Head->m_Element->m_Id, 620);
    ASSERT_EQ(copy->m_Vehicles.m_Count, 1);
    EXPECT_EQ(copy->m_Vehicles.m_Head->m_Element->m_Kind, 13);
    EXPECT_EQ(copy->m_OtherTakings, 31);
    EXPECT_TRUE(copy->m_TerritoryGrid.TestBit(4, 4));
    // The copy is written again before any references are loaded, so the record's bytes do not
    // depend on links to other objects.
    EXPECT_EQ(World(copy), first);

    // The references: the gangster's, each order's person and vehicle, each roster entry's,
    // then every member's and vehicle's own; written again alike, the team led by the copy.
    CBuffer refs;
    // References form a second stream, read only after the record, because they are applied to the
    // orders, members and vehicles that the record created.
    ASSERT_EQ(l->SaveWorldRefs(refs), 1);
    refs.Seek(0);
    ASSERT_EQ(copy->LoadWorldRefs(refs), 1);
    EXPECT_EQ(refs.GetPosition(), refs.GetSize());
    ASSERT_NE(copy->m_pSchedule[0].m_pMember, nullptr);
    EXPECT_EQ(copy->m_pSchedule[0].m_pMember->m_Id, TeamHood(l, 0)->m_Id) << "found by id in the city";
    for (CGangMember* m : copy->m_Hoods) EXPECT_EQ(AsHood(m)->m_pTeamLeader, copy);
    EXPECT_EQ(copy->m_SubLeaders.m_Head->m_Element->m_pTeamLeader, copy);
    CBuffer again;
    ASSERT_EQ(copy->SaveWorldRefs(again), 1);
    EXPECT_EQ(Bytes(again), Bytes(refs));
    // The world record is not the saved game's: its parts are world records.
    CBuffer saved;
    ASSERT_EQ(l->Save(saved), 1);
    EXPECT_NE(Bytes(saved), first);
}

TEST_F(LieutenantWorldTest, RosterAndNameEdgesKeepTheirBytes) {
    // A roster of no entries stores its length alone; no name stores a length of 0.
    CLieutenant* bare = Team(640, 1);
    std::free(bare->m_pszTeamName);
    // The pointer is set to null after the free, so neither the writer nor the later SetTeamName
    // meets the released text.
    bare->m_pszTeamName = nullptr;
    const std::vector<uint8_t> bytes = World(bare);
    int ok = 0;
    CLieutenant* copy = LoadedWorld(bytes, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(copy->m_ScheduleCount, 0);
    EXPECT_EQ(copy->m_pSchedule, nullptr);
    EXPECT_EQ(copy->GetTeamName(), nullptr);
    EXPECT_EQ(World(copy), bytes);
    bare->SetTeamName("Ten chars.");
    // The length field is written with or without a name, so only the ten characters and their
    // zero are added.
    EXPECT_EQ(World(bare).size(), bytes.size() + 11);

    // A roster entry that held a queued (first-list) order comes back empty there.
    CLieutenant* l = Planned();
    l->m_pSchedule[1].m_pSlots[0] = l->m_Orders.m_Tail->m_Element;
    copy = LoadedWorld(World(l), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(copy->m_pSchedule[1].m_pSlots[0], nullptr);
    EXPECT_NE(copy->m_pSchedule[0].m_pSlots[3], nullptr);
}

TEST_F(LieutenantWorldTest, AListHoldingAPersonTheReaderCannotBuildFailsTheWriter) {
    struct Case {
        const char* what;
        int list;  // 0 team, 1 captured, 2 gangsters
        int kind;  // 26 accountant, 28 gangster, 31 lieutenant
    };
    const Case cases[] = {{"an accountant in the team", 0, 26},
                          {"a gangster in the team", 0, 28},
                          {"a gangster among the captured", 1, 28},
                          {"a lieutenant among the gangsters", 2, 31}};
    int32_t id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLieutenant* l = Team(id, 1);
        // The pointer stays null for the accountant, who is not a gangster. A case for the
        // gangsters' list must therefore use kind 28 or 31, or a null would be added to it.
        CGangster* leader = c.kind == 28 ? Hood<CGangster>(1, id + 5, East(2))
                          : c.kind == 31 ? Hood<CLieutenant>(1, id + 5, East(2))
                                         : nullptr;
        CGangMember* odd = leader ? static_cast<CGangMember*>(leader) : Keep(new CAccountant);
        Gang(1)->m_Members.Remove(odd);
        if (c.list == 0) l->m_Hoods.AddUnique(odd);
        if (c.list == 1) l->m_Captured.AddUnique(odd);
        if (c.list == 2) l->m_SubLeaders.AddUnique(leader);
        // The world writer has to refuse the whole team, while the saved-game writer below accepts
        // the same lists.
        World(l, 0);
        CBuffer saved;
        EXPECT_EQ(l->Save(saved), 1) << "the saved game keeps its own records";
        // The odd person is taken out again, so no team still lists him when the fixture cleans
        // up.
        l->m_Hoods.Remove(odd);
        l->m_Captured.Remove(odd);
        if (leader) l->m_SubLeaders.Remove(leader);
        // Steps of ten keep the teams' ids apart from each other and from the extra person at id +
        // 5.
        id += 10;
    }
}

TEST_F(LieutenantWorldTest, AnotherHourCountOrVehicleKindFailsTheReader) {
    CLieutenant* l = Crewed();
    const std::vector<uint8_t> bytes = World(l);
    int ok = 0;
    // 720000 / ((12000 / 24) x 60) = 24 hour slots; half the week gives 12.
    m_City->m_WeekLength = 360000;
    LoadedWorld(bytes, &ok);
    EXPECT_EQ(ok, 0);
    // With the week length restored the same bytes load, so the failure above came from the hour
    // count alone. The offsets below rely on this intact record.
    m_City->m_WeekLength = 720000;
    LoadedWorld(bytes, &ok);
    EXPECT_EQ(ok, 1);
    // The car's kind byte stands before its record, which the closing values and counter follow.
    CBuffer car;
    ASSERT_EQ(l->m_Vehicles.m_Head->m_Element->SaveWorld(car), 1);
    // Counted from the end: 12 closing bytes, the car's record, then its kind byte. With 1000
    // bytes in all and a car of 200 the kind is at 787.
    const size_t at = bytes.size() - 12 - Bytes(car).size() - 1;
    // If the layout at the end of the record changes, this stops the test before it damages some
    // other byte.
    ASSERT_EQ(bytes[at], 13);
    for (uint8_t kind : {uint8_t(11), uint8_t(14), uint8_t(0)}) {
        SCOPED_TRACE(int(kind));
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = kind;
        CLieutenant* copy = LoadedWorld(damaged, &ok);
        EXPECT_EQ(ok, 0);
        // The reader has to reject the kind before it lists a vehicle, so none is left half read
        // in the team.
        EXPECT_EQ(copy->m_Vehicles.m_Count, 0);
    }
}

}  // namespace
