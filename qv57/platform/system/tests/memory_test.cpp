/*
 * Exercises the memory pool, which hands out plain blocks as pointers and virtual blocks as
 * handles that can be written to a swap file when room runs short. Tests open the pool, allocate,
 * and then look straight into M_Table, where a caller's pointer lies four bytes behind the
 * record's data. Trace lines tell one refusal from another. The pool is global and must be closed
 * before it can be opened again, which TearDown sees to.
 */
#include "platform/system/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "full_disk.h"
#include "host/files.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::TempDir;
using qv57test::TraceRecorder;

// Finds the record behind a pointer by undoing the four-byte guard offset. Records of size 0 are
// not in use and are passed over; -1 means no record starts at this address.
int record_of(void* address) {
    for (int i = 0; i < M_Table_Size; ++i)
        if (M_Table[i].size != 0 && M_Table[i].data + 4 == static_cast<uint8_t*>(address)) return i;
    return -1;
}

// TearDown runs while dir and trace still exist, so M_Exit can report leftovers to the recorder
// and the folder is still there. Calling it without an open pool is allowed, which covers tests
// that never opened one or closed it themselves.
class MemoryTest : public ::testing::Test {
protected:
    // Swap files go to the host's current folder, the installation's root at first.
    void SetUp() override { host::setInstallDir(dir.path().string()); }
    // Pool size and virtual limit are set equal, so in most tests the pool itself is what runs out
    // first.
    void start(int32_t pool) { ASSERT_EQ(M_Init(pool, pool, 0), 1); }
    void TearDown() override { M_Exit(); }
    TempDir dir;
    TraceRecorder trace;
};

TEST_F(MemoryTest, BlockLengthsAndGuardBytes) {
    start(100000);
    struct Case {
        int32_t n;
        int32_t length;
    };
    // n - (n mod 4) + 12, kept on 8-byte boundaries.
    for (Case c :
         {Case{1, 16}, Case{3, 16}, Case{4, 16}, Case{5, 16}, Case{8, 24}, Case{10, 24}, Case{12, 24}}) {
        // Worked lengths: n = 5 gives 5 - 1 + 12 = 16, already a multiple of 8; n = 8 gives 8 + 12
        // = 20, raised to 24.
        auto* p = static_cast<uint8_t*>(M_Alloc(c.n));
        ASSERT_NE(p, nullptr) << c.n;
        const int r = record_of(p);
        ASSERT_GE(r, 0);
        EXPECT_EQ(M_Table[r].size, c.length) << c.n;
        EXPECT_EQ(M_Table[r].data + 4, p);
        // The caller's pointer is the aligned one, so the block itself starts four bytes off an
        // 8-byte boundary.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        // Four guard bytes stand at each end, the last four starting at length - 4; the caller's
        // bytes lie between.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(M_Table[r].data[i], 0xEE);
            EXPECT_EQ(M_Table[r].data[c.length - 4 + i], 0xEE);
        }
    }
    EXPECT_EQ(M_Alloc(0), nullptr);
    EXPECT_EQ(M_Alloc(-5), nullptr);
    EXPECT_EQ(M_Alloc(100000), nullptr);
    // One line for each of 0, -5 and 100000. The last is as large as the whole pool and leaves no
    // room for the guard bytes.
    EXPECT_EQ(trace.count("M_Alloc: Illegaler Wert"), 3);
    EXPECT_EQ(Mem_Alloc(0, 1), nullptr);
    // The second argument, 1, asks for memory filled with zeros.
    auto* cleared = static_cast<uint8_t*>(Mem_Alloc(40, 1));
    ASSERT_NE(cleared, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(cleared[i], 0);
}

TEST_F(MemoryTest, RefusalsOfInitAndExit) {
    EXPECT_EQ(M_Alloc(10), nullptr);  // before M_Init
    EXPECT_EQ(M_Exit(), 0);
    EXPECT_EQ(M_Init(5119, 5119, 0), 0);
    EXPECT_EQ(trace.count("Für so wenig Speicher"), 1);
    start(6000);
    // A second M_Init is refused while a pool is open, even with the same sizes.
    EXPECT_EQ(M_Init(6000, 6000, 0), 0);
    EXPECT_EQ(trace.count("M_Init bereits einmal aufgerufen"), 1);
}

TEST_F(MemoryTest, BestFitTakesTheSmallestHoleThatFits) {
    start(100000);
    void* a = M_Alloc(100);  // 112 bytes
    // The separators stay in use so that the three holes cannot join. Without them, neighbouring
    // free blocks could merge and there would be no choice of hole to test.
    void* sep1 = M_Alloc(4);
    void* b = M_Alloc(40);  // 56 bytes
    void* sep2 = M_Alloc(4);
    void* c = M_Alloc(60);  // 72 bytes
    void* sep3 = M_Alloc(4);
    M_Free(a);
    M_Free(b);
    M_Free(c);
    // 52 bytes need a 64-byte block: the 72-byte hole is the smallest that fits.
    EXPECT_EQ(M_Alloc(52), c);
    // 48 bytes: the 56-byte hole beats the 112-byte one and the 8 bytes left of the 72.
    EXPECT_EQ(M_Alloc(36), b);
    (void)sep1, (void)sep2, (void)sep3;
}

TEST_F(MemoryTest, FreeMergesOnlyTheFollowingBlockAndMergeJoinsTheRest) {
    start(100000);
    const int32_t free_before = M_Free_Total();
    {
        // Freed front to back: when first is released the block behind it is still in use, so
        // nothing joins until M_Merge.
        void* first = M_Alloc(20);
        void* second = M_Alloc(20);
        void* guard = M_Alloc(4);
        const int32_t used = M_Count_Normal();
        M_Free(first);
        M_Free(second);  // merges with nothing behind it (guard follows), first stays apart
        EXPECT_EQ(M_Count_Normal(), used);
        M_Merge();
        EXPECT_EQ(M_Count_Normal(), used - 1);
        M_Free(guard);
        M_Merge();
    }
    // An empty pool counts as one record, so the count includes free blocks: one free block
    // spanning everything is left.
    EXPECT_EQ(M_Count_Normal(), 1);
    EXPECT_EQ(M_Free_Total(), free_before);
    {
        void* first = M_Alloc(20);
        void* second = M_Alloc(20);
        void* guard = M_Alloc(4);
        const int32_t used = M_Count_Normal();
        // Freed back to front: second is already free when first is released, so they join at once
        // without M_Merge.
        M_Free(second);
        M_Free(first);  // the following block is free: one record
        EXPECT_EQ(M_Count_Normal(), used - 1);
        M_Free(guard);
    }
}

TEST_F(MemoryTest, FreeReportsBadPointers) {
    start(20000);
    void* p = M_Alloc(16);
    M_Free(nullptr);
    // An address inside a block is within the pool but starts no record, hence the "nicht in
    // Liste" message. The address of a local variable lies outside the pool and gets a different
    // one.
    M_Free(static_cast<uint8_t*>(p) + 1);
    M_Free(p);
    M_Free(p);
    int outside = 0;
    M_Free(&outside);
    EXPECT_EQ(trace.count("M_Free von NULL-Pointer"), 1);
    EXPECT_EQ(trace.count("Pointer nicht in Liste"), 1);
    EXPECT_EQ(trace.count("Pointer bereits freigegeben"), 1);
    EXPECT_EQ(trace.count("M_Free von Illegalem Pointer"), 1);
}

TEST_F(MemoryTest, FullPoolSwapsAnUnlockedHandleAndReadsItBack) {
    start(20000);
    // The handle's record is 8000 + 12 = 8012 bytes and its data block 8012 + 12 = 8024. The later
    // request for 15000 takes 15016, and 23040 together exceed the pool of 20000.
    const int32_t h = M_Alloc_Virtuell(8000);
    ASSERT_GE(h, 0);
    auto* data = static_cast<uint8_t*>(M_Lock_Virtuell(h));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 8000; ++i) data[i] = static_cast<uint8_t>(i * 7);
    // After the unlock, data must not be used any more: the next large allocation takes the block
    // away.
    M_UnLock_Virtuell(h);

    void* big = M_Alloc(15000);  // only fits once the handle has left memory
    ASSERT_NE(big, nullptr);
    // The file is named after the handle. The relative path works because TempDir made the scratch
    // folder the process's current directory.
    const std::string swap = std::to_string(h) + ".swp";
    ASSERT_TRUE(std::filesystem::exists(swap));
    EXPECT_EQ(std::filesystem::file_size(swap), static_cast<uintmax_t>(M_Table[h].size));
    // A handle that is swapped out keeps its record and size but has no data pointer.
    EXPECT_EQ(M_Table[h].data, nullptr);
    EXPECT_EQ(M_Table[h].swapped, 1);

    // With big still held, about 4984 bytes are free and 8024 are needed. The failure loses
    // nothing: the same handle locks once big is gone.
    EXPECT_EQ(M_Lock_Virtuell(h), nullptr);  // no room for it yet
    M_Free(big);
    // The pointer is fetched again because the data returns to newly allocated memory.
    data = static_cast<uint8_t*>(M_Lock_Virtuell(h));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 8000; ++i) ASSERT_EQ(data[i], static_cast<uint8_t>(i * 7)) << i;
    M_UnLock_Virtuell(h);
    M_Free_Virtuell(h);
    EXPECT_EQ(std::filesystem::file_size(swap), 0u);  // emptied, left on disk
}

TEST_F(MemoryTest, SwapFilesFollowTheHostsCurrentFolder) {
    std::filesystem::create_directories(dir.path() / "Swap");
    // The host's current folder is separate from the process's, which stays at the scratch root.
    // The swap file has to follow the host's, and "swap" has to find the folder "Swap".
    ASSERT_TRUE(host::setCurrentDirectory("C:\\swap"));
    start(20000);
    const int32_t h = M_Alloc_Virtuell(8000);
    ASSERT_GE(h, 0);
    void* big = M_Alloc(15000);
    ASSERT_NE(big, nullptr);
    const std::filesystem::path swap = dir.path() / "Swap" / (std::to_string(h) + ".swp");
    EXPECT_TRUE(std::filesystem::exists(swap));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / (std::to_string(h) + ".swp")));
    M_Free(big);
    // Reading back has to look in the same folder as writing did.
    EXPECT_NE(M_Lock_Virtuell(h), nullptr);
    M_UnLock_Virtuell(h);
    M_Free_Virtuell(h);
    EXPECT_EQ(std::filesystem::file_size(swap), 0u);
}

TEST_F(MemoryTest, FailedSwapReadIsAFailureAndKeepsTheHandleSwappedOut) {
    start(20000);
    const int32_t h = M_Alloc_Virtuell(8000);
    ASSERT_GE(h, 0);
    void* big = M_Alloc(15000);
    ASSERT_NE(big, nullptr);
    M_Free(big);
    const std::string swap = std::to_string(h) + ".swp";
    // Cut to 100 bytes, the file opens but the read comes up short, which gives message 1. Removed
    // altogether further down, it gives message 2.
    std::filesystem::resize_file(swap, 100);
    EXPECT_EQ(M_Lock_Virtuell(h), nullptr);
    EXPECT_EQ(trace.count("M_Lock_Virtuell 1: Fehler beim Lesen"), 1);
    EXPECT_EQ(M_Table[h].data, nullptr);
    // A failed lock leaves the count at 0, so no unlock is owed for it.
    EXPECT_EQ(M_Table[h].locks, 0);
    std::filesystem::remove(swap);
    EXPECT_EQ(M_Lock_Virtuell(h), nullptr);
    EXPECT_EQ(trace.count("M_Lock_Virtuell 2: Fehler beim Lesen"), 1);
    EXPECT_EQ(M_Used_Normal(), 0);  // the memory taken for the read was given back
    M_Free_Virtuell(h);
}

TEST_F(MemoryTest, LockCountsNeverGoBelowZero) {
    start(20000);
    const int32_t h = M_Alloc_Virtuell(100);
    ASSERT_NE(M_Lock_Virtuell(h), nullptr);
    ASSERT_NE(M_Lock_Virtuell(h), nullptr);
    EXPECT_EQ(M_Table[h].locks, 2);
    // Three unlocks answer two locks; the extra one leaves the count at 0.
    for (int i = 0; i < 3; ++i) M_UnLock_Virtuell(h);
    EXPECT_EQ(M_Table[h].locks, 0);
    // 7999 was never handed out here and -1 cannot be an index; both get the same message.
    EXPECT_EQ(M_Lock_Virtuell(7999), nullptr);
    EXPECT_EQ(M_Lock_Virtuell(-1), nullptr);
    EXPECT_EQ(trace.count("M_Lock_Virtuell: ungültiger handle?"), 2);
    EXPECT_EQ(M_Free_Virtuell(-3), -1);
    EXPECT_EQ(M_Free_Virtuell(8000), -1);
    // A valid handle gives -1 too, so the return value does not tell success from failure. Only
    // the trace does, and its count stays at 2.
    EXPECT_EQ(M_Free_Virtuell(h), -1);
    EXPECT_EQ(trace.count("M_Free_Virtuell: Ungültiger Handle"), 2);
}

TEST_F(MemoryTest, VirtualLimitIsRespected) {
    ASSERT_EQ(M_Init(100000, 1000, 0), 1);
    EXPECT_GE(M_Alloc_Virtuell(500), 0);
    // The first handle takes 500 + 12 = 512 of the limit of 1000. This one would add 612, making
    // 1124, so it is refused although the pool has plenty of room.
    EXPECT_EQ(M_Alloc_Virtuell(600), -1);
    EXPECT_EQ(trace.count("M_Alloc_Virtuell: Kein Virtueller Speicher mehr!"), 1);
}

TEST_F(MemoryTest, ExitReportsEveryBlockNotFreed) {
    start(20000);
    M_Alloc(10);
    M_Alloc(20);
    M_Alloc_Virtuell(30);
    // Leftover blocks do not make M_Exit fail; it returns 1 and reports them. The sizes are 24,
    // 32, 40 for the handle and 56 for its data.
    EXPECT_EQ(M_Exit(), 1);
    // The virtual handle's own data block is a fourth record in use.
    EXPECT_EQ(trace.count("Block nicht befreit: size=24 typ: normal"), 1);
    EXPECT_EQ(trace.count("Block nicht befreit: size=40 typ: virtuell"), 1);
    EXPECT_EQ(trace.count("Block nicht befreit"), 4);
}

TEST_F(MemoryTest, MarkerStackComparesUsedMemory) {
    start(20000);
    // First argument 1 stores the memory in use, 0 takes the latest mark off and compares. Here 0
    // was stored and 24 are in use, so the comparison fails.
    EXPECT_EQ(M_Marker(1, "a"), 1);
    void* p = M_Alloc(10);
    EXPECT_EQ(M_Marker(0, "a"), 0);
    EXPECT_EQ(trace.count("ERROR Get from MarkerStack: 0 : 24 a"), 1);
    EXPECT_EQ(M_Marker(1, nullptr), 1);
    EXPECT_EQ(M_Marker(0, nullptr), 1);
    // The stack is empty by now, which shows that the failed comparison above removed its mark as
    // well.
    EXPECT_EQ(M_Marker(0, "x"), 0);
    EXPECT_EQ(trace.count("Get from MarkerStack: x Marker nicht berücksichtigt"), 1);
    M_Free(p);
}

TEST_F(MemoryTest, StatisticsAndCheck) {
    start(20000);
    void* p = M_Alloc(100);
    const int32_t h = M_Alloc_Virtuell(50);
    // 50 bytes make a handle of 50 - 2 + 12 = 60, whose data block in the pool takes 60 + 12 = 72.
    EXPECT_EQ(M_Used_Virtual(), 60);
    EXPECT_EQ(M_Used_Normal(), 112 + 72);
    EXPECT_EQ(M_Free_Total(), 20000 - 112 - 72);
    // Both blocks sit together, so the free space is one piece and the largest hole equals the
    // total.
    EXPECT_EQ(M_Largest_Free(), 20000 - 112 - 72);
    EXPECT_TRUE(M_Block_Used(h));
    EXPECT_EQ(M_Check(), 0);
    M_Free_Virtuell(h);
    M_Free(p);
}

using MemoryDeathTest = MemoryTest;

TEST_F(MemoryDeathTest, ShortSwapWriteEndsTheProgramWithAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start(20000);
    // The handle gives the swap file's name in advance, so the full disk can be prepared before
    // M_Alloc forces the swap.
    const int32_t h = M_Alloc_Virtuell(8000);
    ASSERT_GE(h, 0);
    fulldisk::Fill(std::to_string(h) + ".swp");
    // Code 3 tells a failed swap write from the failed data write, which ends with 2.
    EXPECT_EXIT(M_Alloc(15000), ::testing::ExitedWithCode(3), "");
}

}  // namespace
