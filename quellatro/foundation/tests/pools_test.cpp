#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/pools.h"

namespace {

struct Record {
    int32_t a;
    int32_t b;
    Record* link;  // chains free records, the record's last field
};

constexpr PoolSpec kSpec{sizeof(Record), 32, offsetof(Record, link)};

void* g_Head = nullptr;

class PoolsTest : public testing::Test {
protected:
    void SetUp() override {
        PoolFreeAll();
        PoolReserve();
        PoolRegisterFreeList(&g_Head);
    }
    void TearDown() override { PoolFreeAll(); }
};

}  // namespace

TEST_F(PoolsTest, AFreshBlockHandsOutRecordZeroThenTheLastDownToOne) {
    auto* first = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PoolBlockCount(), 1u);
    for (int i = 31; i >= 1; --i) {
        auto* r = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
        EXPECT_EQ(r, first + i) << "record " << i;
    }
    EXPECT_EQ(g_Head, nullptr);
    EXPECT_EQ(PoolBlockCount(), 1u);
    auto* next = PoolTakeRecord(&g_Head, kSpec);  // the free list ran dry: a new block
    EXPECT_EQ(PoolBlockCount(), 2u);
    EXPECT_NE(next, nullptr);

    // After the sweep the same order starts over from a new block.
    PoolFreeAll();
    EXPECT_EQ(g_Head, nullptr);
    PoolRegisterFreeList(&g_Head);
    auto* again = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
    EXPECT_EQ(PoolTakeRecord(&g_Head, kSpec), again + 31);
    EXPECT_EQ(PoolTakeRecord(&g_Head, kSpec), again + 30);
}

TEST_F(PoolsTest, AReleasedRecordComesBackFirstAndZeroFilled) {
    auto* r = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
    auto* other = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
    r->a = 7;
    r->b = -1;
    PoolReleaseRecord(&g_Head, r, kSpec);
    EXPECT_EQ(g_Head, r);
    auto* back = static_cast<Record*>(PoolTakeRecord(&g_Head, kSpec));
    EXPECT_EQ(back, r);
    EXPECT_EQ(back->a, 0);
    EXPECT_EQ(back->b, 0);
    EXPECT_EQ(back->link, nullptr);
    EXPECT_NE(other, r);
}

TEST_F(PoolsTest, SweepsAreHarmlessTwiceAndReserveKeepsEntries) {
    void* secondHead = nullptr;
    PoolRegisterFreeList(&secondHead);
    PoolTakeRecord(&g_Head, kSpec);
    PoolTakeRecord(&secondHead, kSpec);
    EXPECT_EQ(PoolFreeListCount(), 2u);
    PoolReserve();  // already large enough: entries stay
    EXPECT_EQ(PoolFreeListCount(), 2u);
    EXPECT_EQ(PoolBlockCount(), 2u);
    EXPECT_EQ(PoolFreeListCapacity(), 10u);
    EXPECT_EQ(PoolBlockCapacity(), 100u);

    PoolFreeAll();
    EXPECT_EQ(g_Head, nullptr);
    EXPECT_EQ(secondHead, nullptr);
    EXPECT_EQ(PoolBlockCount(), 0u);
    EXPECT_EQ(PoolFreeListCount(), 0u);
    EXPECT_EQ(PoolBlockCapacity(), 100u);  // storage stays allocated
    PoolFreeAll();
    EXPECT_EQ(PoolBlockCount(), 0u);
}

TEST_F(PoolsTest, TheBlockRegistryGrowsByDoublingPastItsReservation) {
    void* blocks[450];
    for (int i = 0; i < 450; ++i) {
        blocks[i] = PoolAllocBlock(8);
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], i & 0xFF, 8);
        if (i == 100) {
            EXPECT_EQ(PoolBlockCapacity(), 200u);
        }
        if (i == 200) {
            EXPECT_EQ(PoolBlockCapacity(), 400u);
        }
    }
    EXPECT_EQ(PoolBlockCount(), 450u);
    EXPECT_EQ(PoolBlockCapacity(), 800u);
    // Every block is still intact; PoolFreeAll frees them all (leak checks would say).
    for (int i = 0; i < 450; ++i) EXPECT_EQ(static_cast<uint8_t*>(blocks[i])[7], i & 0xFF);
}

TEST_F(PoolsTest, TheFreeCountFollowsCarvingTakingAndReturning) {
    constexpr PoolSpec steps{sizeof(Record), 1024, offsetof(Record, link)};
    int32_t freeCount = 0;
    void* r = PoolTakeRecord(&g_Head, steps, &freeCount);
    EXPECT_EQ(freeCount, 1023);
    PoolTakeRecord(&g_Head, steps, &freeCount);
    EXPECT_EQ(freeCount, 1022);
    PoolReleaseRecord(&g_Head, r, steps, &freeCount);
    EXPECT_EQ(freeCount, 1023);
    PoolFreeAll();
    EXPECT_EQ(freeCount, 1023);  // the sweep leaves the count alone
}
