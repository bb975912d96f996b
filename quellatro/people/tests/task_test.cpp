// Orders and tasks: ids from the order counter, the saved forms, effort and completion rules,
// targets that die or are replaced, how a task plans the standard order types, task lists,
// and orders that arrive from a peer.
#include <gtest/gtest.h>

#include <vector>

#include "map/people.h"
#include "orders/order_ids.h"
#include "people/task.h"
#include "walk_city.h"

namespace {

// Puts orders, tasks and task lists through their rules on the walking city, whose citizens orders
// find by id. An order carries a type, flags, a stage, an area and a target; a task wraps one
// order and plans it into a queue of steps, and a list links tasks but drops their steps. Ids come
// from the global g_OrderIdCounter, so tests that expect particular ids set it first. Saving has
// two parts, plain data and then references, and loading follows the same order, because a
// reference is an id to be looked up in the city.
class TaskTest : public WalkCityTest {
protected:
    /// A plain citizen the city can find by its id.
    CPerson* Citizen(int32_t id, const CMapPos& at) {
        CPerson* p = new CPerson;
        p->m_Id = id;
        p->SetPosition(at);
        // From here the city's list holds the raw pointer, and the tests leave listed citizens to
        // it. The one test that deletes a citizen it had listed takes it off the list first.
        m_City->m_Civilians.AddUnique(p);
        return p;
    }
};

TEST_F(TaskTest, TasksTakeConsecutiveIdsAndCopiedOrdersKeepTheirs) {
    // Two steps below the wrap: a takes 0xFFFE, b takes 0xFFFF, the counter rolls over to 0 for c
    // and is left at 1.
    g_OrderIdCounter = 0xFFFE;
    CTask a, b, c;
    EXPECT_EQ(a.m_Order.m_nId, 0xFFFE);
    EXPECT_EQ(b.m_Order.m_nId, 0xFFFF);
    EXPECT_EQ(c.m_Order.m_nId, 0) << "the counter wraps at 16 bits";
    EXPECT_EQ(a.m_Order.m_nFirstId, a.m_Order.m_nId);
    // Copying an order brings its id along, so a and b now share 0xFFFE: an id is not unique once
    // orders are copied. Neither the copy nor a plain COrder() draws from the counter, which still
    // stands at the 1 that c left.
    EXPECT_EQ(b.SetOrder(a.m_Order), 1);
    EXPECT_EQ(b.m_Order.m_nId, 0xFFFE);
    EXPECT_EQ(COrder().m_nId, 0);
    EXPECT_EQ(g_OrderIdCounter, 1);
    const COrder team(1, 0);
    EXPECT_EQ(team.m_Flags, ORDER_TEAM);
    EXPECT_EQ(team.m_ParamC, 16);
    EXPECT_EQ(team.m_ParamD, 13);
}

TEST_F(TaskTest, TheSavedOrderPacksItsFlagsAndRestoresTheCounter) {
    g_OrderIdCounter = 0x1234;
    COrder o(0, 1);
    // Flags from both bytes of the low word are set to show the packing. The second saved byte is
    // shared: flag bit 8 gives 0x01, the stage starts at bit 2 (21 << 2 = 0x54) and flag bit 15
    // gives 0x80, together 0xD5.
    o.m_Flags = ORDER_RUN | 1u | ORDER_TRANSIT | (1u << 8) | (1u << 15);
    o.SetStage(21);
    o.m_Type = 8;
    o.m_nSeenBy = 3;
    o.m_Area.Resize(40, 32);
    o.m_Area.SetBit(1, 1);
    o.m_TargetPos = CMapPos(0x102, 0x304, 5, 6);
    CBuffer s;
    ASSERT_EQ(o.Save(s), 1);
    const auto b = BytesOf(s);
    EXPECT_EQ(b[0], 0x80 | 0x40 | 0x04);
    EXPECT_EQ(b[1], 0x01 | (21 << 2) | 0x80);
    EXPECT_EQ(b[2] | b[3] << 8, 0x1234);
    EXPECT_EQ(b[6] | b[7] << 8, 0x1235) << "the counter after the order took its id";
    EXPECT_EQ(b[10], 8);
    // The area's 40 by 32 cells take one bit each, 160 bytes behind a 12-byte header. With 20
    // bytes of fields in front and two blocks of 12 behind, that makes 216. The peer test further
    // down damages bytes at offsets taken from this layout.
    ASSERT_EQ(b.size(), 20u + (12 + 160) + 12 + 12u);

    // A value unlike the saved one, so the 0x1235 found afterwards must come from the load. Load
    // overwrites the global counter; LoadFromMessage is held to the opposite rule.
    g_OrderIdCounter = 7;
    s.Seek(0);
    COrder back;
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(g_OrderIdCounter, 0x1235);
    EXPECT_EQ(back.m_Flags, o.m_Flags);
    EXPECT_EQ(back.GetStage(), 21);
    EXPECT_TRUE(back == o);
    EXPECT_EQ(back.m_nFirstId, 0x1234);

    // Thirty bytes end ten bytes into the area's 12-byte header: the order's own fields are
    // complete, and the shortage has to be noticed in the nested area and passed up as a 0.
    const std::vector<uint8_t> cut(b.begin(), b.begin() + 30);
    CBuffer t;
    t.SetData(cut.data(), uint32_t(cut.size()));
    COrder partial;
    EXPECT_EQ(partial.Load(t), 0);
}

TEST_F(TaskTest, EffortFollowsTheOrderType) {
    const CMapPos from = At(20, 20);
    COrder walk;
    walk.m_Type = 0;
    walk.m_TargetPos = At(120, 20);
    // A type 0 order that fits costs the whole day of 12,000, however short the trip. The distance
    // only decides whether it fits: 280 tiles at 48 each are 13,440, over the day, so the result
    // is -1.
    EXPECT_EQ(walk.GetEffort(from, 0), 12000) << "100 tiles: 4,800 fits in a day";
    walk.m_TargetPos = At(170, 170 - 20);
    EXPECT_EQ(walk.GetEffort(from, 0), -1) << "280 tiles walking is longer than a day";
    walk.m_TargetPos = At(170, 170);
    EXPECT_EQ(walk.GetEffort(from, 0), -1) << "300 tiles";
    walk.m_TargetPos = At(120, 20);
    walk.m_Flags |= ORDER_RUN;
    EXPECT_EQ(walk.GetEffort(from, 0), 12000);

    const int32_t b8 = m_City->m_CrimeKinds[8].m_nBaseEffort;
    COrder visit;
    visit.m_Type = 8;
    visit.m_TargetPos = At(30, 25);
    // Distance is counted along the axes: 10 + 5 = 15 tiles, added to the type's base effort at 48
    // a tile. Passing 1 as the second argument lowers the rate to 16, and ORDER_RUN halves the
    // walking rate to 24.
    EXPECT_EQ(visit.GetEffort(from, 0), b8 + 15 * 48);
    EXPECT_EQ(visit.GetEffort(from, 1), b8 + 15 * 16);
    visit.m_Flags |= ORDER_RUN;
    EXPECT_EQ(visit.GetEffort(from, 0), b8 + 15 * 24);

    COrder area;
    area.m_Type = 7;
    area.m_Area.Resize(40, 32);
    EXPECT_EQ(area.GetEffort(from, 0), 0) << "an empty area";
    const int32_t b7 = m_City->m_CrimeKinds[7].m_nBaseEffort;
    area.m_Area.SetBit(4, 4);
    area.m_Area.SetBit(6, 4);
    // Each set cell costs the base effort plus 400, and travel between cells comes on top. The
    // start tile (20, 20) lies in block (4, 4), so only the two blocks to (6, 4) are travelled,
    // each 5 tiles at 48 = 240.
    EXPECT_EQ(area.GetEffort(from, 0), 2 * (b7 + 400) + 2 * 240) << "from block (4, 4): two blocks east";

    COrder other;
    other.m_Type = 3;
    EXPECT_EQ(other.GetEffort(from, 0), m_City->m_CrimeKinds[3].m_nBaseEffort);
    EXPECT_EQ(COrder::GetAreaRate(3), 1);
    EXPECT_GT(COrder::GetAreaRate(7), 0);
}

TEST_F(TaskTest, FitAreaDropsCellsUntilTheDayHoldsTheOrder) {
    COrder area;
    area.m_Type = 7;
    area.m_Area.Resize(40, 32);
    area.m_Area.SetAll();
    // FitArea changes the area in place and returns the effort of what is left. All 1,280 cells
    // would cost 512,000 by the 400 per cell alone, so most must go, yet some have to remain.
    const int32_t e = area.FitArea(At(100, 80), 0);
    EXPECT_LE(e, 12000);
    EXPECT_GT(area.m_Area.CountSet(), 0);
    EXPECT_LT(area.m_Area.CountSet(), 40 * 32);
    EXPECT_EQ(area.m_Area.TestBit(0, 0), 0) << "cleared from the first column";
    EXPECT_EQ(area.m_Area.TestBit(39, 31), 1);
}

TEST_F(TaskTest, CompletionCountsTheStagesTheTypeNeeds) {
    CPerson* owner = Citizen(900, At(10, 10));
    owner->m_Kind = 15;
    CPerson* person = Citizen(901, At(11, 10));
    struct Case {
        int type;
        CMapObject* target;
        uint32_t flags;
        int needed;  // 0: never complete
    };
    // The stage needed depends on the target as well as the type: type 15 is done at 2 with a
    // person but at 5 without a target, and type 24 tells the owner, whose m_Kind is 15, from the
    // plain citizen. Without a target, types 20, 24 and 26 can't complete.
    const Case cases[] = {{0, nullptr, 0, 2},      {41, nullptr, 0, 2},      {7, nullptr, 0, 4},
                          {36, nullptr, 0, 3},     {15, person, 0, 2},       {15, nullptr, 0, 5},
                          {19, person, 0, 4},      {19, nullptr, 0, 3},      {20, person, 0, 7},
                          {20, nullptr, 0, 0},     {24, owner, 0, 4},        {24, person, 0, 5},
                          {24, nullptr, 0, 0},     {25, nullptr, 0, 3},      {27, nullptr, ORDER_FOUR_STAGES, 4},
                          {26, person, 0, 2},      {26, nullptr, 0, 0},      {3, nullptr, 0, 0},
                          {23, nullptr, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        COrder o;
        o.m_Type = uint8_t(c.type);
        o.m_pTarget = c.target;
        o.m_Flags = c.flags;
        // A stage far past the needed one still counts as complete, so the rule is "at least", not
        // "equal". For the rows marked 0 it shows that even a high stage doesn't finish the order.
        o.SetStage(31);
        EXPECT_EQ(o.IsComplete(), c.needed ? 1 : 0);
        // These rows have no boundary to test; needed - 1 would be a stage of -1.
        if (!c.needed) continue;
        o.SetStage(c.needed - 1);
        EXPECT_EQ(o.IsComplete(), 0);
        o.SetStage(c.needed);
        EXPECT_EQ(o.IsComplete(), 1);
    }
}

TEST_F(TaskTest, DeadAndVanishedTargetsAreDroppedAndReplacedOnesFollowed) {
    CPerson* alive = Citizen(990010, At(10, 10));
    CPerson* dead = Citizen(990011, At(10, 10));
    dead->SetStatus(kDead);
    CPerson* old = Citizen(990012, At(10, 10));
    old->SetStatus(kDeleted);
    // The old citizen leaves the list before its heir joins with the same id, so a lookup of
    // 990012 can only find the heir. The citizen called gone has no successor under its id.
    m_City->m_Civilians.Remove(old);
    CPerson* heir = Citizen(990012, At(11, 10));
    CPerson* gone = new CPerson;
    gone->m_Id = 990013;
    gone->SetStatus(kDeleted);

    COrder o;
    EXPECT_EQ(o.CheckTarget(), 1) << "no target";
    o.m_pTarget = alive;
    EXPECT_EQ(o.CheckTarget(), 1);
    o.m_pTarget = dead;
    EXPECT_EQ(o.CheckTarget(), 0);
    o.m_pTarget = old;
    EXPECT_EQ(o.CheckTarget(), 1);
    EXPECT_EQ(o.m_pTarget, heir);
    o.m_pTarget = gone;
    EXPECT_EQ(o.CheckTarget(), 0);

    // The same four targets again, now through a list: the tasks aimed at dead and gone are taken
    // out, and the one aimed at old stays but is pointed at heir. The survivors keep their order.
    CTaskList list;
    for (CMapObject* t : std::initializer_list<CMapObject*>{alive, dead, old, gone}) {
        CTask* task = new CTask;
        task->m_Order.m_pTarget = t;
        list.PushBack(task);
    }
    EXPECT_EQ(list.CheckTargets(), 1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.m_pHead->m_Order.m_pTarget, alive);
    EXPECT_EQ(list.m_pTail->m_Order.m_pTarget, heir);
    // Both stand outside the city's list, so the test deletes them itself, and only after the
    // checks above have read their status.
    delete old;
    delete gone;
}

TEST_F(TaskTest, PlanBuildsTheStandardTypesOnly) {
    CPerson* target = Citizen(20, At(30, 9, 48, 24));
    struct Case {
        int type;
        int result;
        int firstKind;  // 0: no step
    };
    // A successful plan may hold no step: type 23 returns 1 with an empty queue. Types 8 and 12
    // return 0, also with an empty queue, so the result and not the queue tells the two apart.
    const Case cases[] = {{0, 1, GOAL_WALK}, {3, 1, GOAL_SHOOT}, {4, 1, GOAL_STOP}, {23, 1, 0},
                          {26, 1, GOAL_TAIL}, {29, 1, GOAL_TAIL}, {8, 0, 0},        {12, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CTask t;
        t.m_Order.m_Type = uint8_t(c.type);
        t.m_Order.m_pTarget = target;
        t.m_Order.m_TargetPos = At(61, 49, 48, 24);
        // Starts at a value other than 0 so that the reset is visible; planning types 3, 26 and 29
        // must clear it.
        t.m_Order.m_nSeenBy = 5;
        t.m_Order.m_Flags = ORDER_RUN;
        EXPECT_EQ(t.Plan(At(11, 9, 48, 24)), c.result);
        EXPECT_EQ(t.m_bPlanned, c.result);
        CAction* first = t.m_Steps.Front();
        EXPECT_EQ(first ? first->m_Kind : 0, c.firstKind);
        if (c.type == 0) {
            EXPECT_EQ(first->m_Data.m_Walk.m_Speed, 1);
        }
        if (c.type == 4) {
            EXPECT_EQ(first->m_Data.m_Stop.m_Mode, 1);
        }
        if (c.firstKind == GOAL_TAIL) {
            // The settings pack two values: the mode in the low bits and a 4 shifted up by three.
            // Type 26 gives 3 | 32 = 35, and type 29 gives 1 | 32 = 33.
            const uint32_t mode = c.type == 26 ? 3 : 1;
            EXPECT_EQ(first->m_Data.m_Tail.m_Settings, mode | (4u << 3));
            EXPECT_EQ(first->m_Data.m_Tail.m_LastPos, target->m_Pos);
        }
        if (c.type == 3 || c.type == 26 || c.type == 29) {
            EXPECT_EQ(t.m_Order.m_nSeenBy, 0);
        }
    }
    // Planning again replaces the old plan.
    CTask again;
    again.m_Order.m_Type = 4;
    again.Plan(At(1, 1));
    again.Plan(At(1, 1));
    EXPECT_EQ(again.m_Steps.GetCount(), 1);
}

TEST_F(TaskTest, ListsRefuseDuplicatesAndKeepTheirTasksUnplanned) {
    CTaskList list;
    CTask* a = new CTask;
    a->m_Order.m_Type = 4;
    a->Plan(At(1, 1));
    CTask* b = new CTask;
    EXPECT_EQ(list.PushBack(a), 1);
    // Joining a list throws away the plan made just above, so a task taken from a list has to be
    // planned again before its steps can be used.
    EXPECT_EQ(a->m_Steps.GetCount(), 0) << "a listed task holds no steps";
    EXPECT_EQ(list.PushFront(b), 1);
    EXPECT_EQ(list.PushBack(a), 0);
    EXPECT_EQ(list.PushFront(b), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.m_pHead, b);
    EXPECT_EQ(list.m_pTail, a);
    CTask stray;
    EXPECT_EQ(list.Remove(&stray), 0);

    CTaskList copy;
    copy = list;
    ASSERT_EQ(copy.GetCount(), 2);
    // Assignment clones the tasks instead of sharing them: the head is another object, while the
    // orders inside carry over.
    EXPECT_NE(copy.m_pHead, b);
    EXPECT_EQ(copy.m_pTail->m_Order.m_Type, 4);

    CBuffer s;
    ASSERT_EQ(list.Save(s), 1);
    s.Seek(0);
    CTaskList back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.GetCount(), 2);
    for (CTask* t = back.m_pHead; t; t = t->m_pNext) {
        EXPECT_EQ(t->m_bPlanned, 0);
        EXPECT_EQ(t->m_Steps.GetCount(), 0);
    }
    EXPECT_EQ(back.m_pTail->m_Order.m_Type, 4);
    EXPECT_EQ(back.m_pTail->m_Order.m_nId, a->m_Order.m_nId);

    // A saved task carries its steps; its references follow the steps'.
    CTask planned;
    planned.m_Order.m_Type = 3;
    planned.m_Order.m_pTarget = Citizen(77, At(5, 5));
    planned.Plan(At(1, 1));
    CBuffer t, r;
    ASSERT_EQ(planned.Save(t), 1);
    ASSERT_EQ(planned.SaveRefs(r), 1);
    // Two references of eight bytes, little-endian, each ending in the id 77: the step's target
    // first, then the order's. LoadRefs has to read them in this order, after Load has rebuilt the
    // step that receives the first one.
    EXPECT_EQ(BytesOf(r), (std::vector<uint8_t>{1, 0, 0, 0, 77, 0, 0, 0, 1, 0, 0, 0, 77, 0, 0, 0}));
    t.Seek(0);
    r.Seek(0);
    CTask loaded;
    ASSERT_EQ(loaded.Load(t), 1);
    ASSERT_EQ(loaded.LoadRefs(r), 1);
    ASSERT_EQ(loaded.m_Steps.GetCount(), 1);
    EXPECT_EQ(loaded.m_Steps.Front()->GetObject(), planned.m_Order.m_pTarget);
    EXPECT_EQ(loaded.m_Order.m_pTarget, planned.m_Order.m_pTarget);
}

TEST_F(TaskTest, OrdersFromAPeerAreTakenOnlyWhenTheyMakeSense) {
    CPerson* person = Citizen(30, At(10, 10));
    CPerson* owner = Citizen(31, At(10, 10));
    owner->m_Kind = 15;
    // Builds what a peer would send: the order's data with its references directly behind it in
    // one buffer, so the target's id makes up the last four bytes.
    auto message = [](COrder o) {
        CBuffer s;
        o.Save(s);
        o.SaveRefs(s);
        return BytesOf(s);
    };
    COrder good;
    good.m_Type = 26;
    good.m_pTarget = person;
    good.m_Area.Resize(40, 32);
    good.m_Area.SetBit(3, 3);
    COrder badGrid = good;
    badGrid.m_Area.Resize(10, 10);
    COrder badType = good;
    badType.m_Type = 200;
    COrder wrongTarget = good;
    wrongTarget.m_pTarget = owner;
    COrder anyTarget = good;
    anyTarget.m_Type = 24;
    anyTarget.m_pTarget = owner;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int taken;
    };
    std::vector<Case> cases = {{"good", message(good), 1},
                               {"odd grid size", message(badGrid), 0},
                               {"order type unknown", message(badType), 0},
                               {"a person order at a site owner", message(wrongTarget), 0},
                               {"a site order at a site owner", message(anyTarget), 1}};
    std::vector<uint8_t> unresolved = message(good);
    unresolved[unresolved.size() - 4] = 99;  // an id nobody has
    cases.push_back({"target not found", unresolved, 0});
    std::vector<uint8_t> miscount = message(good);
    // Offset 20 skips the order's fields and 8 more reach into the area's header. A 40 by 32 grid
    // needs 160 bytes, so a count of 127 contradicts the grid size.
    miscount[20 + 8] = 0x7F;  // the area's byte count
    cases.push_back({"byte count off", miscount, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_OrderIdCounter = 500;
        // Takes id 500 and moves the counter to 501. The message carries the sender's counter too,
        // and it must not replace the local one, or the two machines' id sequences would mix.
        COrder into(0, 1);
        const uint16_t firstId = into.m_nFirstId;
        CBuffer s;
        s.SetData(c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_EQ(into.LoadFromMessage(s), c.taken);
        EXPECT_EQ(g_OrderIdCounter, 501) << "the counter is this machine's";
        EXPECT_EQ(into.m_nFirstId, firstId);
        if (c.taken) {
            EXPECT_NE(into.m_pTarget, nullptr);
        } else {
            // Some messages fail only at the very end, when the target is looked up. The type must
            // still be 0 then, so nothing may be written into the order before the whole message
            // has passed.
            EXPECT_EQ(into.m_Type, 0) << "the order is left as it was";
            EXPECT_EQ(into.m_pTarget, nullptr);
        }
    }
}

TEST_F(TaskTest, TerritoryAndTargetPositionFollowTheOrdersPlace) {
    CGangLeader* g0 = new CGangLeader;
    CGangLeader* g1 = new CGangLeader;
    m_City->m_Gangs[0] = g0;
    m_City->m_Gangs[1] = g1;
    g0->m_Territory.SetBit(2, 2);
    g1->m_Territory.SetBit(8, 8);
    COrder o;
    o.m_Type = 8;
    o.m_TargetPos = At(12, 12);
    // Tile (12, 12) is in block (2, 2), five tiles to a block. The answer is 1 on the asking
    // gang's own ground, 2 on another gang's and 3 where no gang holds the block, as at tile (100,
    // 100).
    EXPECT_EQ(o.CheckTerritory(0), 1);
    EXPECT_EQ(o.CheckTerritory(1), 2);
    o.m_TargetPos = At(100, 100);
    EXPECT_EQ(o.CheckTerritory(0), 3);
    o.m_Type = 7;
    o.m_Area.Resize(40, 32);
    o.m_Area.SetBit(8, 8);
    // The target position still points at unclaimed ground, so this 1 can only come from the
    // area's block (8, 8): a type 7 order is judged by its area.
    EXPECT_EQ(o.CheckTerritory(1), 1);
    EXPECT_EQ(o.CheckTerritory(2), 2);
    const CMapPos centre = o.GetTargetPosition();
    EXPECT_EQ(centre.IsOpenStreetTile(), 1);
    // Block (8, 8) covers tiles 40 to 44 on both axes, with its middle at 42. The result has to be
    // open street, so it may lie up to four tiles off the middle.
    EXPECT_LE(std::abs(centre.m_X - 42) + std::abs(centre.m_Y - 42), 4);
    o.m_Type = 3;
    EXPECT_EQ(o.CheckTerritory(0), 3);
    o.m_Type = 8;
    EXPECT_EQ(o.GetTargetPosition(), At(100, 100));
    char name[128];
    FormatOrderTypeName(name, 8);
    EXPECT_EQ(std::string(name), m_City->m_CrimeKinds[8].m_szName);
}

TEST_F(TaskTest, AnOrderTypesNameOfAnyLengthStaysWithinTheCallersBuffer) {
    // A crime table may give a name of up to 1,023 characters; the smallest buffer is 64.
    const std::string before = m_City->m_CrimeKinds[8].m_szName;
    m_City->m_CrimeKinds[8].m_szName.assign(1023, 'x');
    // Allocated at exactly the promised size, so that a memory checker can notice a write past the
    // end. A name that is too long is cut to leave room for the terminator.
    auto* name = new char[kOrderTypeNameSize];
    FormatOrderTypeName(name, 8);
    EXPECT_EQ(std::string(name), std::string(kOrderTypeNameSize - 1, 'x'));
    delete[] name;
    m_City->m_CrimeKinds[8].m_szName = before;
}

}  // namespace
