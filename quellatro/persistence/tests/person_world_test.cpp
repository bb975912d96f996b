// World records of plans, persons, civilians and gang members: written, read into a new object
// and written again they give the same bytes; the writers' changes to the live objects and the
// readers' refusals of damaged records are what the cases check.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "city/tests/saved_game_fixture.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "persistence/tests/world_file_fixture.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "orders/order_ids.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "persistence/world_records.h"

namespace {

using namespace mapio;
using Bytes = std::vector<uint8_t>;

// A copy is returned, since the buffer it comes from is a local of the caller.
Bytes PersonContents(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return Bytes(data, data + size);
}

// The writer comes in as a callback, so the same helper serves SaveWorld, SaveWorldRefs and the
// free function for groups. A result other than 1 is noted, but the test goes on with whatever was
// written.
Bytes Written(const std::function<int(CBuffer&)>& save) {
    CBuffer b;
    EXPECT_EQ(save(b), 1);
    return PersonContents(b);
}

/// Reads the bytes with `load`; the result and whether every byte was taken.
std::pair<int, bool> Read(const Bytes& bytes, const std::function<int(CBuffer&)>& load) {
    CBuffer b;
    b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const int ok = load(b);
    // A load can succeed and still leave bytes unread, which would put whatever follows in a file
    // out of step. Tests that care compare the pair with (1, true); those on damaged records look
    // at the first part alone.
    return {ok, b.GetPosition() == b.GetSize()};
}

/// Writes, reads into a fresh object and writes that again: the same bytes.
template <class T>
Bytes RoundTrip(T& original, T& copy) {
    const Bytes first = Written([&](CBuffer& b) { return original.SaveWorld(b); });
    const auto [ok, whole] = Read(first, [&](CBuffer& b) { return copy.LoadWorld(b); });
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(whole);
    // Bytes are compared and not fields, so a field that the record leaves out goes unnoticed
    // here; tests that care about one check it on the copy themselves.
    EXPECT_EQ(Written([&](CBuffer& b) { return copy.SaveWorld(b); }), first);
    return first;
}

class PersonWorldTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so the tests can use the
        // city without checking for it.
        ASSERT_EQ(Build(5), 1);
    }
    /// A person who walks a plan of two steps under an order with a target position.
    template <class T>
    T* Planned(T* p) {
        p->m_Pos.m_X = 30;
        p->m_Pos.m_Y = 40;
        p->m_Id = 4242;
        // The person and its task are handed back to the caller together. Callers that need
        // several such persons overwrite the id, which would otherwise be 4242 for all of them.
        p->m_pTask = new CTask;
        p->m_pTask->m_Order.m_Type = 3;
        p->m_pTask->m_Order.m_TargetPos.m_X = 31;
        p->m_pTask->m_Steps.PushBack(new CAction(GOAL_STOP));
        p->m_pTask->m_Steps.PushBack(new CAction(GOAL_WALK));
        return p;
    }
};

// --- Plans ---

TEST(PlanWorldTest, AnOrderPacksItsFlagsKeepsTheLowValueAndSetsTheCounter) {
    struct Case {
        int flagBit;
        uint8_t low, high;
    };
    // Flag bits 4, 0, 1, 2, 5, 3, 6, 7 from the first byte's bit 7 down; 8, 9, 15 in the second.
    const Case cases[] = {{4, 0x80, 0}, {0, 0x40, 0}, {1, 0x20, 0}, {2, 0x10, 0}, {5, 0x08, 0}, {3, 0x04, 0},
                          {6, 0x02, 0}, {7, 0x01, 0}, {8, 0, 0x01}, {9, 0, 0x02}, {15, 0, 0x80}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flagBit);
        COrder o;
        // Bit 16 is set along with the bit under test, so the read-back value of 1 << flagBit
        // shows that the upper half was dropped.
        o.m_Flags = (1u << k.flagBit) | 0x10000u;  // bits 16-31 are not stored
        // Sixteen bits are stored, so 0x12345 comes back as 0x2345.
        o.m_nSeenBy = 0x12345;
        g_OrderIdCounter = 77;
        const Bytes bytes = Written([&](CBuffer& b) { return o.SaveWorld(b); });
        // 18 + 12 + 12 + 6 + 6 is 54 bytes for an order whose grids are empty.
        ASSERT_EQ(bytes.size(), 18u + 12 + 12 + 6 + 6);
        // The stored order of the flags differs from their order in memory: flag 4 is written as
        // 0x80 in the first byte, while flag 8 becomes 0x01 in the second.
        EXPECT_EQ(bytes[0], k.low);
        EXPECT_EQ(bytes[1], k.high);
        EXPECT_EQ(bytes[6] | bytes[7] << 8, 77);
        // The global counter is moved away from 77 first, so finding 77 afterwards proves that the
        // reader set it from bytes 6 and 7.
        g_OrderIdCounter = 1;
        COrder back;
        ASSERT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }).first, 1);
        EXPECT_EQ(back.m_Flags, 1u << k.flagBit);
        EXPECT_EQ(back.m_nSeenBy, 0x2345);
        EXPECT_EQ(g_OrderIdCounter, 77);
    }
    // The type names a row of the crime-kind table.
    for (uint8_t type : {uint8_t(60), uint8_t(61), uint8_t(255)}) {
        COrder typed;
        typed.m_Type = type;
        // The writer accepts any type; it is the reader that refuses. 60 loads, while 61 and 255
        // fail.
        const Bytes bytes = Written([&](CBuffer& b) { return typed.SaveWorld(b); });
        COrder back;
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }).first, type < 61 ? 1 : 0) << int(type);
    }
    COrder staged;
    staged.SetStage(21);
    const Bytes bytes = Written([&](CBuffer& b) { return staged.SaveWorld(b); });
    // The stage shares the second byte with flags 8 and 9, which hold bits 0 and 1, so it starts
    // at bit 2: 21 << 2 is 84, or 0x54.
    EXPECT_EQ(bytes[1], 21 << 2);
}

TEST(PlanWorldTest, AnOrdersGridsAreEmptyOrTheCitysBlocks) {
    struct Case {
        int w, h;
        int ok;
    };
    // 32 by 40 has as many cells as 40 by 32 but is refused, so width and height are checked
    // separately and not just their product.
    const Case cases[] = {{40, 32, 1}, {0, 0, 1}, {10, 10, 0}, {200, 160, 0}, {32, 40, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        COrder o;
        // For the 0 by 0 case the grid stays as the order made it, which is the empty grid the
        // reader must also accept.
        if (k.w) o.m_AreaB = CBitGrid(k.w, k.h);
        if (k.w) o.m_AreaB.SetBit(3, 2);
        const Bytes bytes = Written([&](CBuffer& b) { return o.SaveWorld(b); });
        COrder back;
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }).first, k.ok);
        if (k.ok && k.w) { EXPECT_TRUE(back.m_AreaB.TestBit(3, 2)); }
    }
}

TEST(PlanWorldTest, EveryStepKindComesBackWithItsBytesAndOnlyTheThrowLosesOne) {
    // The size counts the kind byte, the payload and the flag byte: kind 1 has 5 bytes and so 3 of
    // payload, kind 0 has 2 and so none.
    struct Case {
        int kind;
        size_t bytes;
    };
    // Kind, payload by the table and the flag byte; kinds outside 1..15 their flag byte alone.
    const Case cases[] = {{0, 2},   {1, 5},  {2, 12}, {3, 10}, {4, 5},  {5, 5},  {6, 12}, {7, 4},  {8, 10},
                          {9, 4},   {10, 12}, {11, 6}, {12, 5}, {13, 10}, {14, 5}, {15, 5}, {16, 2}, {200, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        CAction step(k.kind);
        step.m_Flags = 0x5A;
        if (k.kind == GOAL_THROW) {
            step.m_Data.m_Throw.m_State = 4;
            step.m_Data.m_Throw.m_ValueA = 5;
            step.m_Data.m_Throw.m_ValueB = 6;
        }
        // All sixteen low bits are set here, but the check after reading looks at the lowest eight
        // alone.
        if (k.kind == GOAL_CLOSE_COMBAT) step.m_Data.m_Combat.m_Bits = 0xFFFFu;
        CAction copy;
        const Bytes bytes = RoundTrip(step, copy);
        EXPECT_EQ(bytes.size(), k.bytes);
        // Kinds outside the table, such as 200, keep their number instead of being refused or
        // changed to a known one.
        EXPECT_EQ(copy.m_Kind, static_cast<uint8_t>(k.kind));
        EXPECT_EQ(copy.m_Flags, 0x5A);
        if (k.kind == GOAL_THROW) {
            EXPECT_EQ(copy.m_Data.m_Throw.m_ValueA, 5);
            // The 6 set above is gone although RoundTrip found equal bytes, so the value is
            // already left out when the original is written.
            EXPECT_EQ(copy.m_Data.m_Throw.m_ValueB, 0);
        }
        if (k.kind == GOAL_CLOSE_COMBAT) { EXPECT_EQ(copy.m_Data.m_Combat.m_Bits & 0xFFu, 0xFFu); }
    }
}

TEST(PlanWorldTest, QueuesKeepTheirOrderNestInKindSixAndRefuseDeepNesting) {
    CActionQueue empty, emptyCopy;
    // A queue without steps is its two-byte count.
    EXPECT_EQ(RoundTrip(empty, emptyCopy).size(), 2u);
    EXPECT_EQ(emptyCopy.GetCount(), 0);

    CActionQueue q;
    q.PushBack(new CAction(GOAL_STOP));
    CAction* tail = new CAction(GOAL_TAIL);
    // A step of this kind has its inner queue from the start, so steps can be pushed without
    // making one first.
    tail->m_Data.m_Tail.m_pSubQueue->PushBack(new CAction(GOAL_THROW));
    tail->m_Data.m_Tail.m_pSubQueue->PushBack(new CAction(GOAL_SCAN));
    q.PushBack(tail);
    q.PushBack(new CAction(GOAL_FIRE));
    CActionQueue copy;
    RoundTrip(q, copy);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.Front()->m_Kind, GOAL_STOP);
    CAction* nested = copy.Front()->m_pNext;
    ASSERT_EQ(nested->m_Kind, GOAL_TAIL);
    ASSERT_EQ(nested->m_Data.m_Tail.m_pSubQueue->GetCount(), 2);
    EXPECT_EQ(nested->m_Data.m_Tail.m_pSubQueue->Front()->m_Kind, GOAL_THROW);

    // Nesting beyond a few levels is damage.
    for (int depth : {6, 12}) {
        SCOPED_TRACE(depth);
        CActionQueue deep;
        CActionQueue* at = &deep;
        // Each pass adds one step of the nesting kind and moves into its inner queue, so depth is
        // the number of queues below the outermost.
        for (int i = 0; i < depth; ++i) {
            CAction* t = new CAction(GOAL_TAIL);
            at->PushBack(t);
            at = t->m_Data.m_Tail.m_pSubQueue;
        }
        const Bytes bytes = Written([&](CBuffer& b) { return deep.SaveWorld(b); });
        CActionQueue back;
        // The 8 merely separates the two depths tried: 6 must load and 12 must fail. The exact
        // limit is not fixed by this test.
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }).first, depth < 8 ? 1 : 0);
    }
    // A count the bytes cannot hold, or a negative one, fails before a step is made.
    for (int16_t n : {int16_t(-1), int16_t(30000)}) {
        // The count is written lowest byte first, so 30000 (0x7530) becomes 30 75 in hex and -1
        // becomes FF FF. Two more bytes follow, far too few for 30000 steps.
        Bytes bytes = {uint8_t(n), uint8_t(n >> 8), 1, 0};
        CActionQueue back;
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }).first, 0);
        EXPECT_EQ(back.GetCount(), 0);
    }
}

TEST(PlanWorldTest, TaskListsKeepTheirOrdersWithoutSteps) {
    CTaskList none, noneCopy;
    // An empty task list takes four bytes, twice the width of a step queue's count.
    EXPECT_EQ(RoundTrip(none, noneCopy).size(), 4u);

    // A task's steps are written as it holds them; a listed task comes back without them.
    CTaskList list;
    for (uint8_t type : {3, 9}) {
        CTask* t = new CTask;
        t->m_Order.m_Type = type;
        list.PushBack(t);
        t->m_Steps.PushBack(new CAction(GOAL_STOP));
    }
    const Bytes bytes = Written([&](CBuffer& b) { return list.SaveWorld(b); });
    CTaskList back;
    // All bytes are used up and the load succeeds, even though the tasks come back with no steps.
    ASSERT_EQ(Read(bytes, [&](CBuffer& b) { return back.LoadWorld(b); }), std::make_pair(1, true));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.m_pHead->m_Order.m_Type, 3);
    EXPECT_EQ(back.m_pTail->m_Order.m_Type, 9);
    EXPECT_EQ(back.m_pHead->m_Steps.GetCount(), 0);

    for (int32_t n : {-1, 1000000}) {
        // 1000000 is 0x000F4240, written as 40 42 0F 00, with nothing behind it. The reader has to
        // compare the count with the bytes left before it makes a task.
        const Bytes count = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        CTaskList damaged;
        EXPECT_EQ(Read(count, [&](CBuffer& b) { return damaged.LoadWorld(b); }).first, 0);
        EXPECT_EQ(damaged.GetCount(), 0);
    }
}

TEST(PlanWorldTest, EveryGroupKindKeepsItsBasePartAndTheLastSetsTheCounter) {
    std::vector<Bytes> records;
    for (int kind = 0; kind < 4; ++kind) {
        CPersonGroup* g = MakePersonGroup(kind);
        g->m_Id = 100 + kind;
        g->m_bEmpty = kind == 3;
        // The team kinds get a task on purpose: the record keeps its 1 + 6 + 28 = 35 bytes for all
        // four kinds, and the task is missing after loading.
        if (CTeamGroup* team = dynamic_cast<CTeamGroup*>(g)) team->m_Tasks.PushBack(new CTask);
        // The counter differs for every record, 200 to 203, so the check after each load shows
        // which record set it last.
        g_PersonGroupIdCounter = 200 + kind;
        records.push_back(Written([&](CBuffer& b) { return worldfile::SaveGroup(b, *g); }));
        EXPECT_EQ(records.back().size(), 1u + 6 + 7 * 4);
        delete g;
    }
    for (int kind = 0; kind < 4; ++kind) {
        CBuffer b;
        b.SetData(records[kind].data(), static_cast<uint32_t>(records[kind].size()));
        // The reader makes the group from the kind byte and gives it to the caller, who deletes
        // it. For a kind it does not know, such as the 4 below, it returns null.
        CPersonGroup* g = worldfile::LoadGroup(b);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_nKind, kind);
        EXPECT_EQ(g->m_Id, 100 + kind);
        if (CTeamGroup* team = dynamic_cast<CTeamGroup*>(g)) { EXPECT_EQ(team->m_Tasks.GetCount(), 0); }
        EXPECT_EQ(g_PersonGroupIdCounter, 200 + kind);
        delete g;
    }
    Bytes unknown = records[0];
    unknown[0] = 4;
    CBuffer b;
    b.SetData(unknown.data(), static_cast<uint32_t>(unknown.size()));
    EXPECT_EQ(worldfile::LoadGroup(b), nullptr);
}

// --- Entities and persons ---

TEST_F(PersonWorldTest, AnEntityKeepsItsFieldsAndBitsAndItsLifeStatusLast) {
    CEntity e;
    e.m_Kind = 15;
    e.m_Id = 99;
    e.m_Hostility[2] = 7;
    e.m_FirstName = 12;
    e.m_Status = 0xDEADBEEFu;
    // The low five bits travel in the record and bit 7 does not. The copy therefore has bit 7 set
    // beforehand, and the two flag words can be compared whole afterwards.
    e.m_FlagWord = 0x1Fu | (1u << 7);
    e.m_PendingCode = 9;
    CEntity copy;
    copy.m_Kind = 15;
    copy.m_FlagWord = 1u << 7;  // not in the record: kept
    const Bytes bytes = RoundTrip(e, copy);
    // 48 bytes, the part with which the larger sums for persons, informants and civilians below
    // begin.
    EXPECT_EQ(bytes.size(), 13u + 35);
    EXPECT_EQ(copy.m_Status, 0xDEADBEEFu);
    EXPECT_EQ(copy.m_FlagWord, e.m_FlagWord);
    EXPECT_EQ(copy.GetStatus(), e.GetStatus());
    EXPECT_EQ(copy.m_Id, 99);
}

// With the city's name table loaded, the ethnic group and both name indexes must name its
// entries: a record beyond them fails, one inside loads.
TEST_F(PersonWorldTest, AnEntitysGroupAndNamesMustBeInTheNameTable) {
    CNameTable& names = g_pCity->m_Names;
    // Group 0 stays without names, so even index 0 must fail there, while group 1 has three men,
    // one woman and two surnames. The group count is set by hand to match the vector.
    names.m_Groups.assign(2, CNameGroup{});
    names.m_Groups[1].m_MaleNames = {"Hans", "Otto", "Karl"};
    names.m_Groups[1].m_FemaleNames = {"Greta"};
    names.m_Groups[1].m_Surnames = {"Weber", "Koch"};
    names.m_nGroupCount = 2;
    struct Case {
        const char* what;
        uint32_t group, female;
        uint8_t first, surname;
        int loads;
    };
    const Case cases[] = {
        {"the last man's name", 1, 0, 2, 1, 1},
        {"the only woman's name", 1, 1, 0, 0, 1},
        {"a woman with a man's index", 1, 1, 2, 0, 0},
        {"a surname past the list", 1, 0, 0, 2, 0},
        {"a group past the table", 2, 0, 0, 0, 0},
        {"a group with no names", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEntity e;
        e.m_Kind = 15;
        // Bit 0 marks a woman and the group number starts at bit 1: a woman of group 1 gives 1 | 2
        // = 3.
        e.m_FlagWord = c.female | c.group << 1;
        e.m_FirstName = c.first;
        e.m_Surname = c.surname;
        const Bytes bytes = Written([&](CBuffer& b) { return e.SaveWorld(b); });
        CEntity copy;
        copy.m_Kind = 15;
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return copy.LoadWorld(b); }).first, c.loads);
    }
    // The table belongs to the global city, so it is emptied again, together with its count.
    names.m_Groups.clear();
    names.m_nGroupCount = 0;
}

// With the looks loaded, a person's graphic number must name one of them.
TEST_F(PersonWorldTest, APersonsGraphicNumberMustNameALoadedLook) {
    CSpriteBank& bank = g_pCity->m_SpriteBank;
    const int16_t looks = bank.m_LookCount;
    // With eight looks the valid numbers are 0 to 7, so 8 and -1 are the nearest ones outside. The
    // count is restored at the end; the loop uses EXPECT and not ASSERT, so a failed case cannot
    // skip that step.
    bank.m_LookCount = 8;
    for (auto [graphic, loads] : {std::pair<int16_t, int>{0, 1}, {7, 1}, {8, 0}, {-1, 0}}) {
        SCOPED_TRACE(graphic);
        CPerson p, copy;
        p.m_AnimSet = graphic;
        const Bytes bytes = Written([&](CBuffer& b) { return p.SaveWorld(b); });
        EXPECT_EQ(Read(bytes, [&](CBuffer& b) { return copy.LoadWorld(b); }).first, loads);
    }
    bank.m_LookCount = looks;
}

TEST_F(PersonWorldTest, AnInactiveEntityWritesNoSourceAndNoTargets) {
    for (uint32_t life : {kAlive, kDead, kDeleted}) {
        SCOPED_TRACE(life);
        CEntity e, source;
        source.m_Id = 5;
        // The source and the first target are the same local entity, which lives as long as the
        // entity that points to it.
        e.m_pPendingSource = &source;
        e.m_Targets[0] = &source;
        e.SetTargetCount(1);
        e.SetStatus(life);
        const Bytes refs = Written([&](CBuffer& b) { return e.SaveWorldRefs(b); });
        if (life == kAlive) {
            EXPECT_EQ(refs[0], 1);
        } else {
            // What remains is an absent source in four bytes and a target count in one. The live
            // entity loses its targets as well, not just the record.
            EXPECT_EQ(refs, (Bytes{0, 0, 0, 0, 0}));
            EXPECT_EQ(e.GetTargetCount(), 0);
        }
    }
    // Only the low two bits of a stored count are the count.
    CEntity back;
    // The stored count is 5, binary 101, and its low two bits give 1. So one target of four bytes
    // follows, and the nine bytes are used up exactly.
    const Bytes stored = {0, 0, 0, 0, 5, 1, 0, 0, 0};
    EXPECT_EQ(Read(stored, [&](CBuffer& b) { return back.LoadWorldRefs(b); }), std::make_pair(1, true));
    EXPECT_EQ(back.GetTargetCount(), 1);
}

TEST_F(PersonWorldTest, APersonKeepsItsTaskAndLosesItsGroup) {
    CPerson* p = Planned(new CPerson);
    CPerson idle;
    const Bytes idleBytes = Written([&](CBuffer& b) { return idle.SaveWorld(b); });
    // 13 + 35 + 6 + 18 = 72 bytes for a person with no task.
    EXPECT_EQ(idleBytes.size(), 13u + 35 + 6 + 18);

    CPerson copy;
    const Bytes bytes = RoundTrip(*p, copy);
    ASSERT_NE(copy.m_pTask, nullptr);
    EXPECT_EQ(copy.m_pTask->m_Order.m_TargetPos.m_X, 31);
    EXPECT_EQ(copy.m_pTask->m_Steps.GetCount(), 2);
    EXPECT_EQ(copy.m_pTask->m_Steps.Front()->m_Kind, GOAL_STOP);

    // The group is always written absent and the live link let go.
    CPersonGroup group;
    // The group is a local that the person does not own; the writer sets the link to null while
    // saving.
    p->m_pGroup = &group;
    const Bytes refs = Written([&](CBuffer& b) { return p->SaveWorldRefs(b); });
    EXPECT_EQ(p->m_pGroup, nullptr);
    EXPECT_EQ(Bytes(refs.end() - 4, refs.end()), (Bytes{0, 0, 0, 0}));
    // Without a task there is nothing between the entity's references and the group.
    EXPECT_EQ(Written([&](CBuffer& b) { return idle.SaveWorldRefs(b); }).size(), 4u + 1 + 4);

    // A task flag other than 0 or 1, or a graphic variant beyond the set's four, is damage.
    for (size_t at : {size_t(13 + 35 + 2), size_t(13 + 35 + 6 + 5)}) {
        SCOPED_TRACE(at);
        Bytes odd = idleBytes;
        // 4 is wrong in both places: the task flag at 50 allows 0 and 1, and the variant at 59
        // allows 0 to 3.
        odd[at] = 4;
        CPerson damaged;
        EXPECT_EQ(Read(odd, [&](CBuffer& b) { return damaged.LoadWorld(b); }).first, 0);
    }
    // Both are taken off the map before they go, since the tile's lists link the objects
    // themselves and would be left with a dangling pointer.
    p->RemoveFromTile();
    copy.RemoveFromTile();
    delete p;
}

TEST_F(PersonWorldTest, ADeadPersonEndsAmongTheTilesOccupants) {
    CPerson dead;
    dead.m_Pos.m_X = 30;
    dead.m_Pos.m_Y = 40;
    dead.SetStatus(kDead);
    CPerson copy;
    RoundTrip(dead, copy);
    CMapTile* t = C().GetTile(30, 40);
    ASSERT_NE(t, nullptr);
    bool object = false, occupant = false;
    // Both lists of the tile are walked and compared by address, so what counts is this very copy
    // and not another person on the same tile.
    for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) object |= o == &copy;
    for (CMapObject* o = t->m_pOccupants; o; o = o->m_pNext) occupant |= o == &copy;
    EXPECT_FALSE(object);
    EXPECT_TRUE(occupant);
    // He stands in the occupant list, so he is removed with the call for that list; the copy is a
    // local and must not stay linked.
    t->RemoveOccupant(&copy);
}

TEST_F(PersonWorldTest, AnInformantsByteComesFromHisIdAlone) {
    CInformant a;
    a.m_Id = 31337;
    a.m_nHaunt = 2;
    a.m_Haunts[3].m_X = 17;
    CInformant b1, b2;
    const Bytes bytes = RoundTrip(a, b1);
    // A person's 72 bytes, 9 of the informant's own and four haunts of 6 bytes each: 105.
    EXPECT_EQ(bytes.size(), 13u + 35 + 6 + 18 + 9 + 24);
    Read(bytes, [&](CBuffer& b) { return b2.LoadWorld(b); });
    // Two informants read from the same bytes must agree, which a value drawn anew at each load
    // would not guarantee.
    EXPECT_EQ(b1.m_bKnowledge, b2.m_bKnowledge);
    EXPECT_GE(b1.m_bKnowledge, 1);
    EXPECT_LE(b1.m_bKnowledge, 3);
    EXPECT_EQ(b1.m_Haunts[3].m_X, 17);
    std::vector<int> seen(4, 0);
    // The table has four slots, so the function has to stay within 0 to 3 for this count to be
    // valid.
    for (int32_t id = 0; id < 30; ++id) ++seen[worldfile::InformantByte(id)];
    EXPECT_EQ(seen[0], 0);
    // The product is above 0 just when 1, 2 and 3 have all occurred. With thirty ids it is at most
    // 10 * 10 * 10, so it cannot overflow.
    EXPECT_GT(seen[1] * seen[2] * seen[3], 0);
    // Only four haunts exist.
    Bytes beyond = bytes;
    // Offset 72 is the first byte after the person's part and holds the number of the haunt, valid
    // from 0 to 3.
    beyond[13 + 35 + 6 + 18] = 4;
    CInformant damaged;
    EXPECT_EQ(Read(beyond, [&](CBuffer& b) { return damaged.LoadWorld(b); }).first, 0);
}

TEST_F(PersonWorldTest, TheCiviliansKeepTheirOwnFields) {
    CJudge judge, judgeCopy;
    // 70000 does not fit in sixteen bits, so a counter stored too narrowly would come back
    // changed.
    judge.m_CaseCount[3] = 70000;
    judge.m_bCandidate = 1;
    EXPECT_EQ(RoundTrip(judge, judgeCopy).size(), 13u + 35 + 6 + 18 + 17);
    EXPECT_EQ(judgeCopy.m_CaseCount[3], 70000);

    CAttorney attorney, attorneyCopy;
    attorney.m_bDisposition = 0x90;
    attorney.m_CaseCount[0] = 3;
    RoundTrip(attorney, attorneyCopy);
    EXPECT_EQ(attorneyCopy.m_bDisposition, 0x90);

    CReligiousLeader priest, priestCopy;
    priest.m_Church.m_X = 12;
    // Column 39 of row 31 is the last cell of a 40 by 32 grid, so a record cut short or with its
    // sides swapped would lose it.
    priest.m_Parish.SetBit(39, 31);
    priest.m_GangCounters[1] = 8;
    RoundTrip(priest, priestCopy);
    EXPECT_TRUE(priestCopy.m_Parish.TestBit(39, 31));
    EXPECT_EQ(priestCopy.m_GangCounters[1], 8);

    // An empty grid is its three numbers alone.
    CReligiousLeader bare, bareCopy;
    bare.m_Parish = CBitGrid();
    EXPECT_EQ(RoundTrip(bare, bareCopy).size(), 13u + 35 + 6 + 18 + 6 + 12 + 4);

    CMayor mayor, mayorCopy;
    mayor.m_nTermWeeks = 11;
    RoundTrip(mayor, mayorCopy);
    EXPECT_EQ(mayorCopy.m_nTermWeeks, 11);
    // The copies are locals, so they are taken off their tiles before the test returns.
    for (CMapObject* o : {static_cast<CMapObject*>(&judgeCopy), static_cast<CMapObject*>(&attorneyCopy),
                          static_cast<CMapObject*>(&priestCopy), static_cast<CMapObject*>(&bareCopy)})
        o->RemoveFromTile();
}

TEST_F(PersonWorldTest, AnEditorKeepsHisReportersAsWholeRecords) {
    CNewspaperEditor none, noneCopy;
    const Bytes empty = RoundTrip(none, noneCopy);
    CNewspaperEditor editor;
    editor.m_Id = 700;
    editor.m_Office.m_X = 22;
    for (int i = 0; i < 2; ++i) {
        // Planned gives both reporters the same id, which the next line replaces with 701 and 702.
        CReporter* r = Planned(new CReporter);
        r->m_Id = 701 + i;
        r->m_pEditor = &editor;
        editor.m_Reporters.AddUnique(r);
    }
    CNewspaperEditor copy;
    const Bytes bytes = RoundTrip(editor, copy);
    ASSERT_EQ(copy.m_Reporters.m_Count, 2);
    // The reporters are larger than two idle persons of 72 bytes because their tasks are written
    // with them.
    EXPECT_GT(bytes.size(), empty.size() + 2 * (13u + 35 + 6 + 18));
    EXPECT_EQ(copy.m_Office.m_X, 22);

    // A reporter without editor writes -1; the reader finds nobody for it.
    CReporter alone;
    const Bytes refs = Written([&](CBuffer& b) { return alone.SaveWorldRefs(b); });
    EXPECT_EQ(Bytes(refs.end() - 4, refs.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    CReporter back;
    // The link is set beforehand, so the null found afterwards proves that the reader clears it
    // and does not merely leave it alone.
    back.m_pEditor = &editor;
    EXPECT_EQ(Read(refs, [&](CBuffer& b) { return back.LoadWorldRefs(b); }), std::make_pair(1, true));
    EXPECT_EQ(back.m_pEditor, nullptr);

    // Noted events by service and id; one the service does not know is skipped.
    C().m_pPoliceChief = new CPoliceChief;
    C().m_pPoliceChief->Initialise();
    // The event belongs to the chief; the editor's list just points to it, and is cleared at the
    // end without deleting anything.
    CCrimeEvent* story = C().m_pPoliceChief->CreateCrimeEvent(3);
    CNewspaperEditor noting;
    noting.m_Stories.AddUnique(story);
    Bytes noted = Written([&](CBuffer& b) { return noting.SaveWorldRefs(b); });
    ASSERT_GE(noted.size(), 12u);
    EXPECT_EQ(Bytes(noted.end() - 12, noted.end() - 8), (Bytes{1, 0, 0, 0}));
    for (int32_t id : {story->m_Id, story->m_Id + 1000}) {
        SCOPED_TRACE(id);
        // The id takes the last four bytes, after the count and the service. It is replaced in
        // place, lowest byte first, so the same record can name a known event and then an unknown
        // one.
        for (int i = 0; i < 4; ++i) noted[noted.size() - 4 + i] = uint8_t(id >> (8 * i));
        CNewspaperEditor reading;
        EXPECT_EQ(Read(noted, [&](CBuffer& b) { return reading.LoadWorldRefs(b); }), std::make_pair(1, true));
        EXPECT_EQ(reading.m_Stories.m_Count, id == story->m_Id ? 1 : 0);
    }
    noting.m_Stories.Clear();

    // A reporter count the bytes cannot hold fails before a reporter is made.
    Bytes huge = empty;
    // The reporter count stands eight bytes before the end of an editor without reporters. FF FF
    // FF 0F reads as 268435455, a positive number, so a check for negative counts alone would let
    // it through.
    const size_t at = empty.size() - 8;
    huge[at] = huge[at + 1] = huge[at + 2] = 0xFF;
    huge[at + 3] = 0x0F;
    CNewspaperEditor damaged;
    EXPECT_EQ(Read(huge, [&](CBuffer& b) { return damaged.LoadWorld(b); }).first, 0);
    EXPECT_EQ(damaged.m_Reporters.m_Count, 0);
}

// --- Gang members ---

TEST_F(PersonWorldTest, TheWriterClearsAMembersWeekSelectionInTheLiveMember) {
    CHood hood;
    hood.m_dwMemberFlags.Unpack(0xFFFFFFFFu);
    hood.m_Skills[9] = 42;
    hood.m_Tasks.PushBack(new CTask);
    CHood copy;
    const Bytes bytes = RoundTrip(hood, copy);
    // Bits 12 to 17 hold the week selection. All flags were set before saving, so the zeros here
    // were put into the live hood by the writer.
    EXPECT_EQ(hood.m_dwMemberFlags.Pack() & (0x3Fu << 12), 0u);
    EXPECT_EQ(copy.m_dwMemberFlags.Pack(), hood.m_dwMemberFlags.Pack());
    EXPECT_EQ(copy.m_Skills[9], 42);
    EXPECT_EQ(copy.m_Tasks.GetCount(), 1);
    hood.RemoveFromTile();
    copy.RemoveFromTile();
}

TEST_F(PersonWorldTest, AnAccountantsVehicleIsATruckACarOrNone) {
    struct Case {
        int kind;  // 0: none
        int ok;
    };
    const Case cases[] = {{0, 1}, {12, 1}, {13, 1}, {11, 0}, {14, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        CAccountant a;
        a.m_Ledger[15] = 12345;
        if (k.kind == 12) a.m_pVehicle = new CTruck;
        // The kinds 11 and 14 start out as an ordinary car, because their record is made by
        // changing the kind byte of a valid one.
        if (k.kind == 13 || k.kind == 11 || k.kind == 14) {
            CCar* car = new CCar;
            car->SetModel(1);
            a.m_pVehicle = car;
        }
        Bytes bytes = Written([&](CBuffer& b) { return a.SaveWorld(b); });
        // The kind byte follows the presence flag of the vehicle.
        if (k.kind == 11 || k.kind == 14) {
            // An accountant without a vehicle ends with the presence flag, so the length of his
            // record is the index of the kind byte in the longer one. The ledger is set alike to
            // keep the two records in step.
            const Bytes plain = Written([&](CBuffer& b) {
                CAccountant none;
                none.m_Ledger[15] = 12345;
                return none.SaveWorld(b);
            });
            bytes[plain.size()] = static_cast<uint8_t>(k.kind);
        }
        CAccountant copy;
        const auto [ok, whole] = Read(bytes, [&](CBuffer& b) { return copy.LoadWorld(b); });
        EXPECT_EQ(ok, k.ok);
        if (k.ok) {
            EXPECT_TRUE(whole);
            EXPECT_EQ(copy.m_Ledger[15], 12345);
            EXPECT_EQ(copy.m_pVehicle ? copy.m_pVehicle->m_Kind : 0, k.kind);
            EXPECT_EQ(Written([&](CBuffer& b) { return copy.SaveWorld(b); }), bytes);
        }
        // The accountant leaves his vehicle to whoever holds it.
        delete a.m_pVehicle;
        // After a refused load, or with no vehicle, the pointer is null and deleting it does
        // nothing.
        delete copy.m_pVehicle;
    }
}

TEST_F(PersonWorldTest, AGangsterKeepsHisHoodsAsWholeRecordsAndDropsHisPendingEvents) {
    CGangster g;
    g.m_WeekTakings = 900;
    g.m_GangsterFlags = 0xFFu;
    for (int i = 0; i < 2; ++i) {
        CHood* h = Planned(new CHood);
        h->m_Id = 800 + i;
        g.m_Followers.AddUnique(h);
    }
    CRefCell* cell = new CRefCell;
    // The pending event is there to be lost: saving empties the live gangster's queue.
    g.m_EventQueue.PushFront(cell);
    CGangster copy;
    RoundTrip(g, copy);
    EXPECT_EQ(g.m_EventQueue.GetCount(), 0);
    ASSERT_EQ(copy.m_Followers.m_Count, 2);
    EXPECT_EQ(copy.m_WeekTakings, 900);
    // All eight low flags were set, but just the bits of the mask have to survive.
    EXPECT_EQ(copy.m_GangsterFlags & GANGSTER_SAVED_BITS, GANGSTER_SAVED_BITS);

    // A follower who is not a hood has no record the reader could make.
    CGangster odd;
    // The follower list accepts any gang member, so the writer has to turn down an accountant
    // itself and return 0.
    CAccountant* accountant = new CAccountant;
    odd.m_Followers.AddUnique(accountant);
    CBuffer b;
    EXPECT_EQ(odd.SaveWorld(b), 0);
    // The list is emptied first, so that it no longer points to the accountant when he is deleted.
    odd.m_Followers.RemoveAll();
    delete accountant;
    for (CGangster* x : {&g, &copy})
        for (CGangMember* f : x->m_Followers) {
            f->RemoveFromTile();
            // The list does not delete its members, so the test does, after taking them off their
            // tiles. Until RemoveAll below, the lists still hold the deleted pointers, and nothing
            // may use them in between.
            delete f;
        }
    g.m_Followers.RemoveAll();
    copy.m_Followers.RemoveAll();
}

TEST(TrackerWorldTest, ATrackerKeepsItsPlacesAndWritesItsPersonsByIdAlone) {
    CTargetTracker t, copy;
    t.m_nPressure = 15;
    t.m_bState = 2;
    // 4 + 4 + 1 + 4 + 1 + 4 = 18 bytes for a tracker without places.
    EXPECT_EQ(RoundTrip(t, copy).size(), 4u + 4 + 1 + 4 + 1 + 4);
    t.m_Places.AddUnique(new CMapPos);
    CTargetTracker withPlace;
    RoundTrip(t, withPlace);
    EXPECT_EQ(withPlace.m_Places.m_Count, 1);
    // With nobody tracked, the references are two zero words; the place added above does not
    // appear among them.
    EXPECT_EQ(Written([&](CBuffer& b) { return t.SaveWorldRefs(b); }), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace

// --- A whole world ---

namespace {

// These cases need complete world files and not single records, hence the other fixture.
class PeopleInWorldTest : public WorldFileTest {};

TEST_F(PeopleInWorldTest, AGamesCiviliansAndMembersComeBackAndTheAdjustmentsRunOnThem) {
    MakeGame(5);
    city& c = C();
    for (int i = 0; i < 3; ++i) {
        CInformant* informant = new CInformant;
        informant->Initialise();
        informant->m_Id = 9100 + i;
        c.m_Informants.AddUnique(informant);
    }
    CNewspaperEditor* editor = new CNewspaperEditor;
    editor->Initialise();
    editor->m_Id = 9200;
    for (int i = 0; i < 2; ++i) {
        CReporter* r = new CReporter;
        r->Initialise();
        r->m_Id = 9201 + i;
        r->m_pEditor = editor;
        editor->m_Reporters.AddUnique(r);
    }
    c.m_Editors.AddUnique(editor);
    CAttorney* attorney = new CAttorney;
    attorney->Initialise();
    c.m_Attorneys.AddUnique(attorney);
    CAccountant* accountant = new CAccountant;
    accountant->Initialise();
    accountant->m_Id = 9300;
    // Set to 9 so that the 0 found after saving can be put down to the writer.
    accountant->m_dwMemberFlags.m_nInWeekOrder = 9;
    c.m_HirePool.AddUnique(accountant);
    CHood* forHire = new CHood;
    forHire->Initialise();
    forHire->m_Skills[0] = 77;
    c.m_HireHoods.AddUnique(forHire);
    c.m_pMayor = new CMayor;
    static_cast<CPerson*>(c.m_pMayor)->Initialise();
    c.m_pMayor->m_nTermWeeks = 6;

    // The number is read from the editor instead of assumed to be 2, since his own set-up may have
    // made reporters too. It has to be taken now, because loading replaces the city's editors.
    const int reporters = editor->m_Reporters.m_Count;
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    // The writer left the live accountant as the file has him.
    EXPECT_EQ(accountant->m_dwMemberFlags.m_nInWeekOrder, 0u);
    ASSERT_EQ(c.LoadWorld("city.wld"), 1);
    // The load adjusts what it reads, the editor's place for one, so a new save need not match
    // city.wld. Instead the same file is loaded twice and the two saves are compared, which shows
    // that loading gives the same result each time.
    const std::vector<uint8_t> first = SaveWorldBytes("first.wld");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(c.LoadWorld("city.wld"), 1);
    EXPECT_EQ(SaveWorldBytes("second.wld"), first) << FirstDifference("first.wld", "second.wld");

    ASSERT_EQ(c.m_Informants.m_Count, 3);
    for (CInformant* i : c.m_Informants) EXPECT_EQ(i->m_bKnowledge, worldfile::InformantByte(i->m_Id));
    ASSERT_EQ(c.m_Editors.m_Count, 1);
    CNewspaperEditor* back = c.m_Editors.m_Head->m_Element;
    ASSERT_EQ(back->m_Reporters.m_Count, reporters);
    // A reporter's link must lead to the editor made by this load.
    for (CReporter* r : back->m_Reporters) EXPECT_EQ(r->m_pEditor, back);
    // The first editor works from the first newspaper landmark, his reporters with him.
    EXPECT_EQ(back->m_Office, back->m_Pos);
    for (CReporter* r : back->m_Reporters) EXPECT_EQ(r->m_Pos, back->m_Pos);
    EXPECT_EQ(c.m_Attorneys.m_Count, 1);
    ASSERT_EQ(c.m_HirePool.m_Count, 1);
    // 26 is the kind of an accountant, so he came back from the hire pool as one.
    EXPECT_EQ(c.m_HirePool.m_Head->m_Element->m_Kind, 26);
    ASSERT_EQ(c.m_HireHoods.m_Count, 1);
    EXPECT_EQ(c.m_HireHoods.m_Head->m_Element->m_Skills[0], 77);
    ASSERT_NE(c.m_pMayor, nullptr);
    EXPECT_EQ(c.m_pMayor->m_nTermWeeks, 6);
    for (CPerson* p : c.m_Civilians) EXPECT_EQ(p->m_pGroup, nullptr);
}

}  // namespace
