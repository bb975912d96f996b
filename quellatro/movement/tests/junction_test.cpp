// Street junctions: the signal patterns by type, admission by the tables, the queue's order,
// leaving, requeueing and the weekly emptying, and the saved record with its references.
#include "movement/junction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "known_objects.h"
#include "movement/vehicle.h"
#include "shell/tests/session_pools.h"

namespace {

/// A vehicle's request: turn (0 right, 1 straight, 2 left), side and lane.
uint32_t Request(int turn, int side, int lane) { return uint32_t(turn | (side << 2) | (lane << 4)); }

class JunctionTest : public ::testing::Test {
protected:
    SessionPools m_Pools;
    std::vector<std::unique_ptr<CVehicle>> m_Vehicles;

    CVehicle* Car(int turn, int side, int lane) {
        m_Vehicles.push_back(std::make_unique<CVehicle>());
        CVehicle* v = m_Vehicles.back().get();
        v->m_Kind = 13;
        v->m_JunctionFlags = Request(turn, side, lane);
        v->m_Id = int32_t(m_Vehicles.size()) + 100;
        return v;
    }
    static std::vector<CVehicle*> Queue(const CJunction& j) {
        std::vector<CVehicle*> q;
        for (CVehicle* v = j.m_pHead; v; v = v->m_pQueueNext) q.push_back(v);
        return q;
    }
    static bool Admitted(const CVehicle* v) { return (v->m_JunctionFlags & 0x80) != 0; }
    static bool Queued(const CVehicle* v) { return (v->m_JunctionFlags & 0x40) != 0; }
};

TEST_F(JunctionTest, TypesSetTheirSignalPatterns) {
    const int kX[16] = {5, 5, 5, 5, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1};
    const int kY[16] = {5, 2, 1, 1, 5, 5, 5, 2, 2, 2, 1, 1, 1, 1, 1, 1};
    for (int type = 0; type < 16; ++type) {
        CJunction j;
        j.SetType(12, 34, uint8_t(type));
        EXPECT_EQ(j.m_Flags & 7, uint32_t(kX[type])) << type;
        EXPECT_EQ((j.m_Flags >> 3) & 7, uint32_t(kY[type])) << type;
        EXPECT_EQ(j.m_TileX, 12);
        EXPECT_EQ(j.m_TileY, 34);
    }
    CJunction j;
    j.SetType(1, 2, 4);
    j.SetType(3, 4, 16);
    EXPECT_EQ(j.m_Type, 16);
    EXPECT_EQ(j.m_Flags & 0x3F, 2u | (5u << 3)) << "a type above 15 keeps the patterns";
}

TEST_F(JunctionTest, ALoneVehicleIsAdmittedWhateverItsMovement) {
    for (int type : {0, 2, 5, 9}) {
        for (int turn = 0; turn < 3; ++turn)
            for (int side = 0; side < 4; ++side) {
                CJunction j;
                j.SetType(0, 0, uint8_t(type));
                CVehicle* v = Car(turn, side, 3);
                EXPECT_EQ(j.Enter(v), 1) << type << " " << turn << " " << side;
                EXPECT_TRUE(Queued(v));
                EXPECT_EQ(j.m_pHead, v);
                EXPECT_EQ(j.m_pTail, v);
            }
    }
}

TEST_F(JunctionTest, OnACrossingAStraightVehicleBlocksThePreviousSideUntilItLeaves) {
    CJunction j;
    j.SetType(0, 0, 0);
    CVehicle* first = Car(1, 0, 0);
    ASSERT_EQ(j.Enter(first), 1);
    std::vector<CVehicle*> waiting;
    for (int turn = 0; turn < 3; ++turn) {
        CVehicle* v = Car(turn, 3, 0);
        EXPECT_EQ(j.Enter(v), 0) << "turn " << turn;
        waiting.push_back(v);
    }
    EXPECT_EQ(Queue(j), (std::vector<CVehicle*>{first, waiting[0], waiting[1], waiting[2]})) << "refused ones queue at the tail";
    // Once the first has left, the queue is admitted again in its order.
    j.Leave(first);
    EXPECT_FALSE(Queued(first));
    EXPECT_TRUE(Admitted(first)) << "leaving keeps the vehicle's admitted bit";
    EXPECT_EQ(j.m_pHead, waiting[0]);
    EXPECT_TRUE(Admitted(waiting[0]));
    EXPECT_EQ(j.Enter(waiting[0]), 1) << "entering again while admitted changes nothing";
    EXPECT_EQ(Queue(j).size(), 3u);
}

TEST_F(JunctionTest, AnAllowedEntryGoesToTheHeadARefusedOneToTheTail) {
    CJunction j;
    j.SetType(0, 0, 0);
    CVehicle* a = Car(1, 0, 0);   // straight from side 0
    CVehicle* b = Car(1, 3, 0);   // straight from side 3: refused
    CVehicle* c = Car(0, 2, 0);   // right turn from the opposite side: free
    j.Enter(a);
    EXPECT_EQ(j.Enter(b), 0);
    EXPECT_EQ(j.Enter(c), 1);
    EXPECT_EQ(Queue(j), (std::vector<CVehicle*>{c, a, b}));
    // The head that is not admitted tries again when it enters again.
    CJunction k;
    k.SetType(0, 0, 7);
    CVehicle* d = Car(1, 0, 0);
    d->m_JunctionFlags |= 0x40;  // queued, not admitted
    k.m_pHead = k.m_pTail = d;
    EXPECT_EQ(k.Enter(d), 1);
}

TEST_F(JunctionTest, RequeueLeaveAndTheWeeklyEmptying) {
    CJunction j;
    j.SetType(0, 0, 0);
    CVehicle* a = Car(1, 0, 0);
    CVehicle* b = Car(1, 3, 0);
    CVehicle* c = Car(2, 1, 0);
    j.Enter(a);
    j.Enter(b);
    j.Enter(c);
    ASSERT_EQ(Queue(j).front(), a);
    // The first gives up its admission and goes to the back; the queue is admitted again.
    a->m_JunctionFlags &= ~0x80u;
    j.Requeue(a);
    EXPECT_EQ(Queue(j).back(), a);
    EXPECT_EQ(j.m_pHead, b);
    EXPECT_TRUE(Admitted(b));

    // A vehicle of no queue changes nothing.
    CVehicle* stranger = Car(0, 0, 0);
    stranger->m_JunctionFlags |= 0x40;
    j.Leave(stranger);
    EXPECT_EQ(Queue(j).size(), 3u);

    j.EmptyQueue();
    EXPECT_EQ(j.m_pHead, nullptr);
    EXPECT_EQ(j.m_pTail, nullptr);
    for (CVehicle* v : {a, b, c}) {
        EXPECT_FALSE(Queued(v));
        EXPECT_EQ(v->m_pQueueNext, nullptr);
        EXPECT_EQ(v->m_pQueuePrev, nullptr);
    }
    EXPECT_TRUE(Admitted(b)) << "the admitted bits stay";
}

TEST_F(JunctionTest, NarrowSidesKnowOnlyTheirOneLane) {
    CJunction j;
    j.SetType(0, 0, 1);  // sides 0 and 2 wide, 1 and 3 narrow
    CVehicle* main = Car(1, 0, 2);
    EXPECT_EQ(j.Enter(main), 1);
    // The main road's straight run closes side 3 and leaves side 1 its right turn; a narrow
    // side answers for its one lane whatever lane a vehicle names.
    EXPECT_EQ(j.IsTurnAllowed(Request(1, 3, 2)), 0u);
    EXPECT_EQ(j.IsTurnAllowed(Request(1, 3, 0)), 0u);
    EXPECT_EQ(j.IsTurnAllowed(Request(0, 1, 3)), 1u);
    EXPECT_EQ(j.IsTurnAllowed(Request(1, 1, 0)), 0u);
}

TEST_F(JunctionTest, TheTwelveByteRecordAndItsReferences) {
    GameRandomSeed(3);
    city c;
    g_pCity = &c;
    CJunction j;
    j.SetType(60, 70, 9);
    j.m_Flags |= 0x80;
    j.m_Allowed[0] = 0x1234;
    j.m_Allowed[3] = 0xFEDC;
    CBuffer b;
    ASSERT_EQ(j.Save(&b), 1);
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    const std::vector<uint8_t> want = {9, 60, 70, (1 << 5) | (2 << 2) | 1, 0x12, 0x34, 0, 0, 0, 0, 0xFE, 0xDC};
    EXPECT_EQ(std::vector<uint8_t>(d, d + n), want);
    b.Seek(0);
    CJunction back;
    ASSERT_EQ(back.Load(&b), 1);
    EXPECT_EQ(back.m_Type, 9);
    EXPECT_EQ(back.m_Flags, j.m_Flags);
    EXPECT_EQ(back.m_Allowed[3], 0xFEDCu);
    CBuffer cut;
    cut.SetData(d, n - 1);
    EXPECT_EQ(CJunction().Load(&cut), 0);

    CVehicle* head = Car(1, 0, 0);
    CVehicle* tail = Car(1, 3, 0);
    RegisterObject(c, head);
    RegisterObject(c, tail);
    j.SetType(0, 0, 0);
    j.Enter(head);
    j.Enter(tail);
    CBuffer refs;
    ASSERT_EQ(j.SaveRefs(&refs), 1);
    EXPECT_EQ(refs.GetSize(), 16u);
    refs.Seek(0);
    ASSERT_EQ(back.LoadRefs(&refs), 1);
    EXPECT_EQ(back.m_pHead, head);
    EXPECT_EQ(back.m_pTail, tail);
    CBuffer none;
    CJunction empty;
    ASSERT_EQ(empty.SaveRefs(&none), 1);
    EXPECT_EQ(none.GetSize(), 8u);
    UnregisterObject(c, head);
    UnregisterObject(c, tail);
    g_pCity = nullptr;
}

}  // namespace
