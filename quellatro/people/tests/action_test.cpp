// Action steps: their kinds and construction values, the pool, the queue operations and
// pushers, copies of tail goals and the saved form of every kind.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/buffer.h"
#include "foundation/pools.h"
#include "people/action.h"
#include "walk_city.h"

namespace {

// Makes a heap walk step. The direction is narrowed to int8_t and the position to int16_t, so
// arguments have to fit those types. The last two position values are fixed at 48, so tests can
// compare whole positions. Tests delete a step themselves only after popping or removing it.
CAction* Leg(int dx, int dy, int x, int y) {
    CAction* a = new CAction(GOAL_WALK);
    a->m_Data.m_Walk.m_dx = int8_t(dx);
    a->m_Data.m_Walk.m_dy = int8_t(dy);
    a->m_Data.m_Walk.m_EndPos = CMapPos(int16_t(x), int16_t(y), 48, 48);
    return a;
}

// Walks the queue as its callers must: GetFirst and GetNext put the next step in c and return
// non-zero while there is one, so the check comes before each push_back. The pointers still belong
// to the queue and go stale once it changes.
std::vector<CAction*> InOrder(const CActionQueue& q) {
    std::vector<CAction*> out;
    CAction* c = nullptr;
    for (int more = q.GetFirst(c); more; more = q.GetNext(c)) out.push_back(c);
    return out;
}

class ActionTest : public ::testing::Test {
protected:
    // A fixture member outlives the locals of a test body, so queues and steps declared in a test
    // are destroyed while the pools still exist.
    SessionPools m_Pools;
};

TEST_F(ActionTest, EveryKindIsMadeWithItsNameAndConstructionValues) {
    struct Case {
        int kind;
        const char* name;
    };
    // The names are compared exactly, so the uneven capitals and the raw constant names among them
    // are part of what is checked.
    const Case cases[] = {{1, "Stop Goal"},  {2, "Walk Goal"},    {3, "Shoot Goal"},   {4, "Die Goal"},
                          {5, "Flee Goal"},  {6, "Tail Goal"},    {7, "Scan Goal"},    {8, "Throw Goal"},
                          {9, "Fire Goal"},  {10, "Vehicle goal"}, {11, "Moving directly to target"},
                          {12, "GOAL_WAIT_NEAR"}, {13, "Close Combat"}, {14, "GOAL_GESTURE"}, {15, "GOAL_HOLD"}};
    const CMapPos unset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CAction a(c.kind);
        EXPECT_EQ(a.m_Kind, c.kind);
        EXPECT_STREQ(CAction::KindName(c.kind), c.name);
        EXPECT_EQ(a.m_Flags, 0);
        EXPECT_EQ(a.m_pNext, nullptr);
        EXPECT_EQ(a.GetObject(), nullptr);
    }
    CAction plain;
    EXPECT_EQ(plain.m_Kind, GOAL_WALK);
    EXPECT_EQ(plain.m_Data.m_Walk.m_EndPos, unset);
    // OR-ing the three fields gives 0 only if every one of them is 0, so one check covers them
    // all.
    EXPECT_EQ(plain.m_Data.m_Walk.m_dx | plain.m_Data.m_Walk.m_dy | plain.m_Data.m_Walk.m_Speed, 0);
    EXPECT_EQ(CAction(GOAL_SHOOT).m_Data.m_Shoot.m_LastPos, unset);
    CAction tail(GOAL_TAIL);
    // Making a tail step also makes its nested queue, empty but never null. The assert stops the
    // test before the pointer is used.
    ASSERT_NE(tail.m_Data.m_Tail.m_pSubQueue, nullptr);
    EXPECT_EQ(tail.m_Data.m_Tail.m_pSubQueue->GetCount(), 0);
    // Two values share this word: 1 in the low bits and 3 from bit 3 up, so 1 + 24 = 25.
    EXPECT_EQ(tail.m_Data.m_Tail.m_Settings, 1u | (3u << 3));
    EXPECT_EQ(CAction(GOAL_SCAN).m_Data.m_Scan.m_SearchA, 16);
    EXPECT_EQ(CAction(GOAL_VEHICLE).m_Data.m_Vehicle.m_Phase, 1);
    EXPECT_EQ(CAction(GOAL_VEHICLE).m_Data.m_Vehicle.m_Destination, unset);
    CAction combat(GOAL_CLOSE_COMBAT);
    EXPECT_EQ(combat.m_Data.m_Combat.m_Phase, 6);
    EXPECT_EQ(combat.m_Data.m_Combat.m_Bits, 15u << 10);
    // A kind outside 1 to 15 is kept as given, and its data stays all zero instead of getting
    // values of its own.
    CAction odd(40);
    EXPECT_EQ(odd.m_Kind, 40);
    for (uint8_t b : odd.m_Data.m_Raw) EXPECT_EQ(b, 0);
}

TEST_F(ActionTest, StepsComeFromBlocksOf1024AndGoBackToThePool) {
    // Only the growth from this count is checked, so blocks taken before the test do not matter.
    const size_t blocks = PoolBlockCount();
    std::vector<CAction*> taken;
    for (int i = 0; i < 1024; ++i) taken.push_back(new CAction);
    EXPECT_EQ(PoolBlockCount(), blocks + 1);
    // Handed out from the highest address down.
    EXPECT_EQ(reinterpret_cast<char*>(taken[0]) - reinterpret_cast<char*>(taken[1]), ptrdiff_t(sizeof(CAction)));
    // The first 1024 steps fill one block exactly; the 1025th is the one that needs another.
    taken.push_back(new CAction);
    EXPECT_EQ(PoolBlockCount(), blocks + 2);
    CAction* last = taken.back();
    delete last;
    // Drops the pointer just deleted, or the loop at the end would delete that step a second time.
    taken.pop_back();
    // A returned node is the next one out, cleared and made anew.
    CAction* again = new CAction(GOAL_STOP);
    EXPECT_EQ(again, last);
    EXPECT_EQ(again->m_Data.m_Stop.m_nDuration, 0);
    delete again;
    for (CAction* a : taken) delete a;
    // Deleting every step returns the nodes to the pool but gives no block back, so the count
    // stays two above the start.
    EXPECT_EQ(PoolBlockCount(), blocks + 2);
}

TEST_F(ActionTest, QueueRunsThePushedLastFirstAndEmptiesOnTheLastPop) {
    CActionQueue q;
    CAction* a = new CAction(GOAL_STOP);
    q.PushFront(a);
    EXPECT_EQ(q.m_pHead, a);
    EXPECT_EQ(q.m_pTail, a);
    EXPECT_EQ(q.GetCount(), 1);
    CAction* b = new CAction(GOAL_SCAN);
    CAction* c = new CAction(GOAL_FIRE);
    q.PushFront(b);
    q.PushFront(c);
    EXPECT_EQ(InOrder(q), (std::vector<CAction*>{c, b, a}));
    EXPECT_EQ(q.m_pHead->m_pPrev, nullptr);
    EXPECT_EQ(q.m_pTail->m_pNext, nullptr);

    // A step that was never queued: Remove reports 0 and must leave the three linked steps as they
    // are.
    CAction stranger;
    EXPECT_EQ(q.Remove(&stranger), 0);
    EXPECT_EQ(q.GetCount(), 3);
    // Remove only unlinks the step and clears its next pointer. The caller then owns it, which is
    // why the test deletes b itself.
    EXPECT_EQ(q.Remove(b), 1);
    EXPECT_EQ(b->m_pNext, nullptr);
    delete b;
    EXPECT_EQ(InOrder(q), (std::vector<CAction*>{c, a}));

    for (CAction* want : {c, a}) {
        CAction* got = q.PopFront();
        EXPECT_EQ(got, want);
        EXPECT_EQ(got->m_pNext, nullptr);
        delete got;
    }
    EXPECT_EQ(q.m_pHead, nullptr);
    EXPECT_EQ(q.m_pTail, nullptr);
    EXPECT_EQ(q.GetCount(), 0);
    // Popping an empty queue returns null, so a caller can tell when it has run out.
    EXPECT_EQ(q.PopFront(), nullptr);
}

TEST_F(ActionTest, HurryDropsTheStopsAndRunsTheWalks) {
    CActionQueue q;
    q.PushBack(new CAction(GOAL_STOP));
    q.PushBack(Leg(1, 0, 10, 10));
    q.PushBack(new CAction(GOAL_STOP));
    q.PushBack(Leg(0, 1, 10, 12));
    // Leg leaves m_Speed at 0, so the 1 found afterwards in both walks was set by Hurry. The four
    // steps shrink to the two walks, still in their order.
    q.Hurry();
    ASSERT_EQ(q.GetCount(), 2);
    for (CAction* a : InOrder(q)) {
        EXPECT_EQ(a->m_Kind, GOAL_WALK);
        EXPECT_EQ(a->m_Data.m_Walk.m_Speed, 1);
    }
}

TEST_F(ActionTest, PushersMakeTheirStepsAtTheHead) {
    CActionQueue q;
    q.PushBack(Leg(1, 0, 7, 9));
    q.PushFrontShoot(nullptr);
    EXPECT_EQ(q.Front()->m_Kind, GOAL_SHOOT);
    // With a null target the last known position comes from the walk already queued, here its end
    // at 7, 9.
    EXPECT_EQ(q.Front()->m_Data.m_Shoot.m_LastPos, CMapPos(7, 9, 48, 48));

    struct Wait {
        int mode, duration, expected;
    };
    // Only mode 0 keeps its duration of 300; modes 1 and 2 store 0 whatever is passed.
    // PushFrontWaitFor follows the same rule with its own step kind.
    for (const Wait& w : {Wait{0, 300, 300}, Wait{1, 300, 0}, Wait{2, 300, 0}}) {
        q.PushFrontWait(w.mode, w.duration);
        EXPECT_EQ(q.Front()->m_Data.m_Stop.m_Mode, w.mode);
        EXPECT_EQ(q.Front()->m_Data.m_Stop.m_nDuration, w.expected);
        q.PushFrontWaitFor(w.mode, w.duration, nullptr);
        EXPECT_EQ(q.Front()->m_Kind, GOAL_WAIT_NEAR);
        EXPECT_EQ(q.Front()->m_Data.m_WaitNear.m_nDuration, w.expected);
    }
    q.PushFrontSubQueue(nullptr, CMapPos(3, 4, 5, 6), 9, 12);
    // The upper field is 4 here where a freshly constructed tail step has 3, so the word is 1 + 32
    // = 33 and not 25.
    EXPECT_EQ(q.Front()->m_Data.m_Tail.m_Settings, 1u | (4u << 3));
    EXPECT_EQ(q.Front()->m_Data.m_Tail.m_LastPos, CMapPos(3, 4, 5, 6));
    q.PushFrontThrow(CMapPos(1, 2, 3, 4), 7, 8);
    EXPECT_EQ(q.Front()->m_Data.m_Throw.m_ValueB, 8);

    CActionQueue ride;
    ride.PushBack(Leg(0, 1, 20, 30));
    ride.PushBack(new CAction(GOAL_STOP));
    // One walk turns into two steps: an approach to the target, then a vehicle step that takes
    // over the walk's end, 20, 30, as its destination. The stop behind them is untouched, so two
    // steps become three.
    ride.ReplaceHeadWithRide(nullptr);
    const auto steps = InOrder(ride);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]->m_Kind, GOAL_MOVE_TO_TARGET);
    EXPECT_EQ(steps[0]->m_Data.m_MoveTo.m_bNear, 1);
    EXPECT_EQ(steps[1]->m_Kind, GOAL_VEHICLE);
    EXPECT_EQ(steps[1]->m_Data.m_Vehicle.m_Phase, 1);
    EXPECT_EQ(steps[1]->m_Data.m_Vehicle.m_Destination, CMapPos(20, 30, 48, 48));
    EXPECT_EQ(steps[2]->m_Kind, GOAL_STOP);
}

TEST_F(ActionTest, CopyOfATailGoalOwnsItsOwnNestedLegs) {
    CAction tail(GOAL_TAIL);
    // A reference to the original's nested queue, used again after the copies are gone.
    CActionQueue& nested = *tail.m_Data.m_Tail.m_pSubQueue;
    for (int i = 0; i < 3; ++i) nested.PushBack(Leg(1, 0, 10 + i, 5));
    tail.m_Flags = ACTION_SHAPED;
    {
        // The copies live in an inner scope so that their destructors run before the last two
        // checks. A nested queue shared with the original would be emptied by then.
        CAction copy;
        copy.CopyFrom(tail);
        EXPECT_EQ(copy.m_Kind, GOAL_TAIL);
        EXPECT_EQ(copy.m_Flags, ACTION_SHAPED);
        CActionQueue* mine = copy.m_Data.m_Tail.m_pSubQueue;
        ASSERT_NE(mine, &nested);
        const auto legs = InOrder(*mine);
        ASSERT_EQ(legs.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(legs[i]->m_Data.m_Walk.m_EndPos.m_X, 10 + i);
            EXPECT_NE(legs[i], InOrder(nested)[i]);
        }
        CActionQueue q;
        q.PushBack(Leg(0, 1, 1, 1));
        q.PushBack(new CAction);
        // The default step is a walk, so CopyFrom has to change its kind as well and give it a
        // nested queue.
        q.m_pTail->CopyFrom(tail);
        CActionQueue other;
        // Assign copies step by step, and the tail step inside must again get a nested queue of
        // its own rather than the pointer.
        other.Assign(q);
        EXPECT_EQ(other.GetCount(), 2);
        EXPECT_NE(other.m_pTail->m_Data.m_Tail.m_pSubQueue, q.m_pTail->m_Data.m_Tail.m_pSubQueue);
    }
    EXPECT_EQ(nested.GetCount(), 3);
    EXPECT_EQ(nested.m_pHead->m_Data.m_Walk.m_EndPos.m_X, 10);
}

// Saves a step and reads it back into a fresh one.
void RoundTrip(CAction& a, CAction& back, std::vector<uint8_t>* bytes = nullptr) {
    CBuffer s;
    // A failed assert leaves only this helper. The calling test goes on, with back possibly
    // unfilled.
    ASSERT_EQ(a.Save(s), 1);
    if (bytes) *bytes = BytesOf(s);
    // The buffer stands at its end after saving, so it has to be rewound before the load.
    s.Seek(0);
    ASSERT_EQ(back.Load(s), 1);
}

TEST_F(ActionTest, SavedFormsTravelFieldByField) {
    CAction walk(GOAL_WALK);
    walk.m_Data.m_Walk = CWalkGoal{-1, 0, CMapPos(0x102, 0x304, 5, 6), 1, 1};
    walk.m_Flags = ACTION_EXACT;
    CAction back;
    std::vector<uint8_t> bytes;
    RoundTrip(walk, back, &bytes);
    // Kind 2, direction -1 as 0xFF and 0, the two single-byte values, then the position with 0x102
    // as 2, 1 and 0x304 as 4, 3, and the flags last. The position follows the two values here
    // although it precedes them in the struct.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0xFF, 0, 1, 1, 2, 1, 4, 3, 5, 6, ACTION_EXACT}));
    EXPECT_EQ(back.m_Data.m_Walk.m_EndPos, walk.m_Data.m_Walk.m_EndPos);
    EXPECT_EQ(back.m_Data.m_Walk.m_dx, -1);
    EXPECT_EQ(back.m_Flags, ACTION_EXACT);

    CAction fire(GOAL_FIRE);
    fire.m_Data.m_Fire.m_dx = 1;
    fire.m_Data.m_Fire.m_dy = -1;
    fire.m_Data.m_Fire.m_Count = 77;
    CAction fireBack;
    RoundTrip(fire, fireBack, &bytes);
    // Four bytes leave no room for m_Count, so the 77 is lost and the loaded step has 0.
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(fireBack.m_Data.m_Fire.m_Count, 0);
    EXPECT_EQ(fireBack.m_Data.m_Fire.m_dy, -1);

    CAction tail(GOAL_TAIL);
    tail.m_Data.m_Tail.m_Settings = 2u | (5u << 3) | TAIL_IN_SIGHT;
    tail.m_Data.m_Tail.m_pSubQueue->PushBack(Leg(0, 1, 4, 4));
    CAction tailBack;
    RoundTrip(tail, tailBack, &bytes);
    // The settings are packed into one byte after the kind: 128 for TAIL_IN_SIGHT, 2, and 5 << 3 =
    // 40, together 170.
    EXPECT_EQ(bytes[1], 0x80 | 2 | (5 << 3));
    EXPECT_EQ(tailBack.m_Data.m_Tail.m_Settings, tail.m_Data.m_Tail.m_Settings);
    ASSERT_EQ(tailBack.m_Data.m_Tail.m_pSubQueue->GetCount(), 1);
    EXPECT_EQ(tailBack.m_Data.m_Tail.m_pSubQueue->Front()->m_Data.m_Walk.m_EndPos, CMapPos(4, 4, 48, 48));

    CAction combat(GOAL_CLOSE_COMBAT);
    // The parts add up to 0xE7A5: the top two bits give 3, bits 10 to 13 give 9, then two single
    // bits and the low byte 0xA5. The saved form spreads them over several bytes, and 1 | (3 << 1)
    // = 7 holds the top two bits above a single one.
    combat.m_Data.m_Combat.m_Bits = 0xC000u | (9u << 10) | 0x200u | 0x100u | 0xA5u;
    combat.m_Data.m_Combat.m_ByteD = 3;
    CAction combatBack;
    RoundTrip(combat, combatBack, &bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{13, 6, 0, 9, 0, 1, 0xA5, 3, 1 | (3 << 1), 0}));
    EXPECT_EQ(combatBack.m_Data.m_Combat.m_Bits, combat.m_Data.m_Combat.m_Bits);

    // An unknown kind has only its flag byte after the kind.
    const uint8_t unknown[] = {0x2A, 0x02, 0x63};
    CBuffer s;
    s.SetData(unknown, sizeof unknown);
    CAction strange;
    EXPECT_EQ(strange.Load(s), 1);
    EXPECT_EQ(strange.m_Kind, 0x2A);
    EXPECT_EQ(strange.m_Flags, 2);
    uint8_t rest = 0;
    // The next read finds 0x63, so the load took exactly the kind and the flag byte.
    EXPECT_EQ(s.Read(&rest, 1), 1);
    EXPECT_EQ(rest, 0x63);

    // A short record fails and says so.
    const uint8_t shortWalk[] = {2, 1, 0};
    CBuffer t;
    t.SetData(shortWalk, sizeof shortWalk);
    CAction cut;
    EXPECT_EQ(cut.Load(t), 0);
}

TEST_F(ActionTest, ReferencesTravelAsPresenceAndId) {
    CAction shoot(GOAL_SHOOT), scan(GOAL_SCAN);
    CBuffer s;
    ASSERT_EQ(shoot.SaveRefs(s), 1);
    ASSERT_EQ(scan.SaveRefs(s), 1);
    // Both saves together write four zero bytes, the size of one presence value in the record
    // below, and a null reference still counts as success.
    EXPECT_EQ(BytesOf(s), (std::vector<uint8_t>{0, 0, 0, 0}));

    // An id that resolves to nothing (here: no city at all) loads as null.
    const uint8_t named[] = {1, 0, 0, 0, 0x39, 0x30, 0, 0};
    CBuffer r;
    r.SetData(named, sizeof named);
    CAction hold(GOAL_HOLD);
    EXPECT_EQ(hold.LoadRefs(r), 1);
    EXPECT_EQ(hold.GetObject(), nullptr);
    EXPECT_EQ(r.GetSize(), sizeof named);
}

TEST_F(ActionTest, AQueueLoadsItsCountOfSteps) {
    CActionQueue q;
    q.PushBack(Leg(1, 0, 2, 3));
    q.PushBack(new CAction(GOAL_STOP));
    CBuffer s;
    ASSERT_EQ(q.Save(s), 1);
    s.Seek(0);
    CActionQueue back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.m_pTail->m_Kind, GOAL_STOP);

    // A count the stream cannot hold fails once the steps run out.
    const uint8_t tooMany[] = {0x10, 0x27, 1, 0, 0, 0};
    CBuffer t;
    t.SetData(tooMany, sizeof tooMany);
    CActionQueue cut;
    EXPECT_EQ(cut.Load(t), 0);
    // Steps read before the failure may stay in the queue. After the count of 0x2710 = 10000 only
    // four bytes are left, and a step takes at least two, a kind and a flag byte, so no more than
    // two can be there.
    EXPECT_LE(cut.GetCount(), 2);
}

}  // namespace
