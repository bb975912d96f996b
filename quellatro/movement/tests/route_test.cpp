// Route steps, their pool and saved forms, the route list and its appended sequences, and the
// drive order's saved form.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/buffer.h"
#include "foundation/pools.h"
#include "movement/route.h"
#include "shell/tests/session_pools.h"

namespace {

// Copies the written bytes out through GetData's pointer and length, so the result doesn't depend
// on the buffer afterwards. The braces pick the vector's iterator-range constructor, since a
// pointer can't become a uint8_t element.
std::vector<uint8_t> RouteBytes(CBuffer& b) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return {d, d + n};
}

// Takes a step from the pool and fills it by hand. The caller holds it until it is pushed onto a
// route or given to CRouteStep::Free.
CRouteStep* Step(uint8_t kind, int x, int y, int dx = 0, int dy = 0) {
    CRouteStep* s = CRouteStep::Alloc();
    s->m_Kind = kind;
    s->m_Pos = CMapPos(int16_t(x), int16_t(y), 30, 60);
    s->m_Dx = int8_t(dx);
    s->m_Dy = int8_t(dy);
    return s;
}

class RouteTest : public ::testing::Test {
protected:
    // Built anew for each test, before its body runs, and destroyed after the body's local routes
    // are gone.
    SessionPools m_Pools;
};

TEST_F(RouteTest, StepsComeFromBlocksOfTheirPoolAndGoBackToIt) {
    // The pool may hold blocks already, so later counts are compared with this one and not with
    // fixed numbers.
    const size_t blocks = PoolBlockCount();
    CRouteStep* first = CRouteStep::Alloc();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PoolBlockCount(), blocks + 1);
    EXPECT_EQ(CRouteStep::FreeCount(), 1023);
    EXPECT_EQ(first->m_Pos, CMapPos()) << "unset position";
    EXPECT_EQ(first->m_pNext, nullptr);

    std::vector<CRouteStep*> taken{first};
    // The first step and these 1,023 use up one block exactly, so the next Alloc has to open a
    // second one.
    for (int i = 0; i < 1023; ++i) taken.push_back(CRouteStep::Alloc());
    EXPECT_EQ(CRouteStep::FreeCount(), 0);
    EXPECT_EQ(PoolBlockCount(), blocks + 1) << "the block's 1,024 steps serve first";
    taken.push_back(CRouteStep::Alloc());
    EXPECT_EQ(PoolBlockCount(), blocks + 2);
    EXPECT_EQ(CRouteStep::FreeCount(), 1023);

    // The freed step must be the one handed out again. That also keeps `taken` listing each step
    // once, so the loop at the end frees none twice.
    CRouteStep::Free(taken.back());
    EXPECT_EQ(CRouteStep::FreeCount(), 1024);
    EXPECT_EQ(CRouteStep::Alloc(), taken.back()) << "the free list is last in, first out";
    for (CRouteStep* s : taken) CRouteStep::Free(s);
}

TEST_F(RouteTest, ListOperationsKeepLinksAndCount) {
    CRoute r;
    CRouteStep* a = Step(ROUTE_DRIVE, 1, 1);
    CRouteStep* b = Step(ROUTE_PARK, 2, 2);
    CRouteStep* c = Step(ROUTE_HOLD, 3, 3);
    r.PushBack(b);
    r.PushFront(a);
    r.PushBack(c);
    ASSERT_EQ(r.m_Count, 3);
    EXPECT_EQ(r.GetAt(0), a);
    EXPECT_EQ(r.GetAt(2), c);
    // An index equal to the count lies past the end and gives null.
    EXPECT_EQ(r.GetAt(3), nullptr);
    EXPECT_EQ(r.GetFromBack(0), c);
    EXPECT_EQ(r.GetFromBack(2), a);
    EXPECT_EQ(b->m_pPrev, a);
    EXPECT_EQ(b->GetNext(), c);

    // A pop unlinks the step and hands it to the caller, which is why a and c are freed by hand
    // below.
    CRouteStep* back = r.PopBack();
    EXPECT_EQ(back, c);
    EXPECT_EQ(back->m_pPrev, nullptr);
    EXPECT_EQ(r.m_pTail, b);
    EXPECT_EQ(r.PopFront(), a);
    EXPECT_EQ(r.m_pHead, b);
    EXPECT_EQ(r.m_Count, 1);
    CRouteStep::Free(a);
    CRouteStep::Free(c);

    // Taken after a and c went back, so only b is left in the route and Clear must raise the count
    // by exactly one.
    const int32_t freeBefore = CRouteStep::FreeCount();
    r.Clear();
    EXPECT_EQ(r.m_Count, 0);
    EXPECT_EQ(r.m_pHead, nullptr);
    EXPECT_EQ(r.m_pTail, nullptr);
    EXPECT_EQ(CRouteStep::FreeCount(), freeBefore + 1);
    EXPECT_EQ(r.PopFront(), nullptr);
    EXPECT_EQ(r.PopBack(), nullptr);
}

TEST_F(RouteTest, SavedStepsTakeThirteenOrFifteenBytesAndComeBackInOrder) {
    CRoute r;
    struct Case {
        uint8_t kind;
        size_t bytes;
    };
    // Every kind saves x and y (2 bytes each), two sub-positions, kind, dx, dy and a 4-byte
    // reserved word: 4 + 2 + 3 + 4 = 13. Drive, manoeuvre and park steps add their two value
    // bytes, making 15.
    const Case cases[] = {{ROUTE_DRIVE, 15}, {ROUTE_MANOEUVRE, 15}, {ROUTE_PARK, 15}, {ROUTE_HOLD, 13},
                          {ROUTE_TRAM_STOP, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        CRouteStep* s = Step(c.kind, 120, -1, 1, -1);
        // The values are set for every kind, also for those that don't save them, so that a 0
        // after loading shows they were left out.
        s->m_ValueA = 7;
        s->m_ValueB = 9;
        s->m_Reserved = 0x01020304;
        CBuffer one;
        ASSERT_EQ(s->Write(&one), 1);
        EXPECT_EQ(RouteBytes(one).size(), c.bytes);
        r.PushBack(s);
    }
    CBuffer b;
    ASSERT_EQ(r.Save(&b), 1);
    const std::vector<uint8_t> bytes = RouteBytes(b);
    // 4 + 45 + 26 = 75 bytes. In the head below, -1 becomes 0xFF 0xFF and the reserved word 4, 3,
    // 2, 1, because numbers are stored low byte first.
    ASSERT_EQ(bytes.size(), 4u + 3 * 15 + 2 * 13);
    // Count, then the first step: x, y, sub-x, sub-y, kind, dx, dy, reserved, values.
    const std::vector<uint8_t> head = {5, 0, 0, 0, 120, 0, 0xFF, 0xFF, 30, 60, 0, 1, 0xFF, 4, 3, 2, 1, 7, 9};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 19), head);

    b.Seek(0);
    CRoute back;
    ASSERT_EQ(back.Load(&b), 1);
    ASSERT_EQ(back.m_Count, 5);
    int i = 0;
    for (CRouteStep* s = back.m_pHead; s; s = s->m_pNext, ++i) {
        EXPECT_EQ(s->m_Kind, cases[i].kind);
        EXPECT_EQ(s->m_Pos, CMapPos(120, -1, 30, 60));
        EXPECT_EQ(s->m_Dy, -1);
        EXPECT_EQ(s->m_Reserved, 0x01020304u);
        const bool valued = cases[i].bytes == 15;
        EXPECT_EQ(s->m_ValueA, valued ? 7 : 0);
    }
    // ValueA is the low byte and ValueB the high byte of a manoeuvre: 9 * 256 + 7 = 2311.
    EXPECT_EQ(back.GetAt(1)->GetManoeuvre(), 9 * 256 + 7);
}

TEST_F(RouteTest, DamagedRoutesLoadWhatTheyHoldAndFail) {
    CRoute r;
    r.PushBack(Step(ROUTE_DRIVE, 4, 5));
    r.PushBack(Step(ROUTE_HOLD, 6, 7));
    CBuffer b;
    r.Save(&b);
    std::vector<uint8_t> bytes = RouteBytes(b);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        int steps;
    };
    // The whole form is 4 + 15 + 13 = 32 bytes. With one missing, the hold step has 12 of its 13,
    // so only the drive step is kept.
    std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> huge = bytes;
    huge[3] = 0x7F;  // a count of two billion over two steps' bytes
    std::vector<uint8_t> badKind = bytes;
    // The kind follows the 4-byte count, x, y and the two sub-positions, so it sits at offset 10.
    // The fault is in the first step, hence none is kept.
    badKind[4 + 6] = 9;  // a kind no route has
    const Case cases[] = {{"cut short", shortened, 1}, {"huge count", huge, 2}, {"unknown kind", badKind, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBuffer in;
        in.SetData(c.data.data(), uint32_t(c.data.size()));
        CRoute back;
        EXPECT_EQ(back.Load(&in), 0);
        // A failed load doesn't empty the route: the steps read before the fault stay, and only
        // the return value tells of it.
        EXPECT_EQ(back.m_Count, c.steps);
    }
}

TEST_F(RouteTest, CopiesAndTheParkingAndPullOutSequences) {
    CRoute r;
    const CMapPos spot(50, 60, 72, 24);
    struct Case {
        const char* what;
        CMapPos reference;
        std::vector<int> manoeuvres;
    };
    // Manoeuvre 4 comes first only when the reference shares exactly one coordinate with the spot.
    // (50, 61) shares x and (40, 60) shares y; the same tile shares both and (49, 59) neither, so
    // those two get just manoeuvre 2.
    const Case cases[] = {{"same column, another row", CMapPos(50, 61, 0, 0), {4, 2}},
                          {"same row, another column", CMapPos(40, 60, 0, 0), {4, 2}},
                          {"the same tile", CMapPos(50, 60, 0, 0), {2}},
                          {"elsewhere", CMapPos(49, 59, 0, 0), {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.Clear();
        r.AppendParking(spot, 1, 40, c.reference);
        ASSERT_EQ(r.m_Count, int(c.manoeuvres.size()) + 1);
        for (size_t i = 0; i < c.manoeuvres.size(); ++i) {
            EXPECT_EQ(r.GetAt(int(i))->m_Kind, ROUTE_MANOEUVRE);
            EXPECT_EQ(r.GetAt(int(i))->GetManoeuvre(), c.manoeuvres[i]);
            EXPECT_EQ(r.GetAt(int(i))->m_Pos, spot);
        }
        const CRouteStep* park = r.m_pTail;
        EXPECT_EQ(park->m_Kind, ROUTE_PARK);
        EXPECT_EQ(park->m_ValueA, 1);
        EXPECT_EQ(park->m_ValueB, 40);
    }
    // Appended to what the last case left, so the route copied below is manoeuvre 2, park,
    // manoeuvre 3.
    r.AppendPullOut(spot);
    EXPECT_EQ(r.m_pTail->m_Kind, ROUTE_MANOEUVRE);
    EXPECT_EQ(r.m_pTail->GetManoeuvre(), 3);

    CRoute copy;
    copy.AppendCopyOf(r);
    ASSERT_EQ(copy.m_Count, r.m_Count);
    for (int i = 0; i < r.m_Count; ++i) {
        // The copy needs steps of its own, as a step has one pair of links and can't stand in two
        // lists.
        EXPECT_NE(copy.GetAt(i), r.GetAt(i));
        EXPECT_EQ(copy.GetAt(i)->m_Kind, r.GetAt(i)->m_Kind);
        EXPECT_EQ(copy.GetAt(i)->m_Pos, r.GetAt(i)->m_Pos);
        EXPECT_EQ(copy.GetAt(i)->GetManoeuvre(), r.GetAt(i)->GetManoeuvre());
    }
}

TEST_F(RouteTest, DriveOrdersSaveNineBytesInModeTwoAndOneOtherwise) {
    CDriveOrder o;
    EXPECT_EQ(o.m_Mode, 0);
    EXPECT_EQ(o.m_Destination, CMapPos());
    for (uint8_t mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(int(mode));
        o.m_Mode = mode;
        o.m_Destination = CMapPos(12, 34, 5, 6);
        // Every field set to a distinct pattern: 3 bits 5, 3 bits 2, bit 6, bit 8, 6 bits 45.
        o.m_Packed = 5 | (2 << 3) | (1 << 6) | (1 << 8) | (45u << 10);
        CBuffer b;
        ASSERT_EQ(o.Save(&b), 1);
        const std::vector<uint8_t> bytes = RouteBytes(b);
        // The destination and packed fields are set in these modes too, yet only the mode byte is
        // written.
        if (mode != 2) {
            EXPECT_EQ(bytes, std::vector<uint8_t>{mode});
            continue;
        }
        // One mode byte, six for the destination and two for the packed fields. The fields are
        // rearranged: 5 moves to the top three bits (0xA0), 2 to the next three (0x08) and bit 6
        // to 0x02. In the last byte bit 8 becomes 0x80, above the 45.
        const std::vector<uint8_t> want = {2, 12, 0, 34, 0, 5, 6, 0xA0 | 0x08 | 0x02, 0x80 | 45};
        EXPECT_EQ(bytes, want);
        b.Seek(0);
        CDriveOrder back;
        ASSERT_EQ(back.Load(&b), 1);
        EXPECT_EQ(back.m_Destination, o.m_Destination);
        EXPECT_EQ(back.m_Packed, o.m_Packed);
    }
}

}  // namespace
