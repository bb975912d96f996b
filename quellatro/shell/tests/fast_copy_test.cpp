// The copy routines against a plain loop, for every destination alignment and short length.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/fast_copy.h"

namespace {

using CopyFn = void* (*)(void*, const void*, uint32_t);

struct Routine {
    const char* name;
    CopyFn fn;
    bool whereZero;
};

const Routine kRoutines[] = {
    {"CopyBytesMMX", CopyBytesMMX, false},
    {"CopyBytesX86", CopyBytesX86, false},
    {"CopyWhereDestZeroMMX", CopyWhereDestZeroMMX, true},
    {"CopyWhereDestZeroX86", CopyWhereDestZeroX86, true},
};

TEST(FastCopy, EveryRoutineMatchesAPlainLoopForAllAlignmentsAndShortLengths) {
    for (const Routine& r : kRoutines) {
        for (uint32_t align = 0; align < 8; ++align) {
            for (uint32_t n = 0; n <= 40; ++n) {
                // 64-byte aligned block with guard bytes around the destination window.
                alignas(64) uint8_t dst[64 + 48];
                uint8_t src[48];
                for (uint32_t i = 0; i < sizeof dst; ++i)
                    dst[i] = (i * 7 + n) % 3 == 0 ? 0 : static_cast<uint8_t>(0x80 + (i % 50));
                for (uint32_t i = 0; i < sizeof src; ++i)
                    src[i] = (i % 5 == 0) ? 0 : static_cast<uint8_t>(i + 1);
                std::vector<uint8_t> expect(dst, dst + sizeof dst);
                uint8_t* d = dst + 8 + align;
                for (uint32_t i = 0; i < n; ++i) {
                    uint8_t& e = expect[8 + align + i];
                    if (!r.whereZero || e == 0) e = src[i];
                }
                void* result = r.fn(d, src, n);
                EXPECT_EQ(result, d) << r.name;
                EXPECT_EQ(std::vector<uint8_t>(dst, dst + sizeof dst), expect)
                    << r.name << " alignment " << align << " length " << n;
            }
        }
    }
}

TEST(FastCopy, ZeroSourceIntoZeroDestinationStaysZero) {
    uint8_t dst[16] = {0, 5, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    const uint8_t src[16] = {0, 1, 2, 0, 3, 0, 4, 5, 6, 7, 0, 8, 9, 0, 10, 11};
    const uint8_t expect[16] = {0, 5, 2, 0, 9, 0, 4, 5, 6, 7, 0, 8, 1, 0, 10, 11};
    CopyWhereDestZeroMMX(dst, src, 16);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 16), std::vector<uint8_t>(expect, expect + 16));
}

}  // namespace

namespace {

// The start-up rule: MMX copies when the processor reports MMX and SP_MMX is not 0.
TEST(FastCopy, ProcessorQueryReportsMmxAsTheHostSays) {
    ::setenv("HOST_CPU_MMX", "1", 1);
    const int32_t with = GetCpuFeatures();
    EXPECT_LT(with, 0) << "MMX in bit 31";
    EXPECT_GT(with & 0xF, 0) << "the family in the low four bits";
    ::setenv("HOST_CPU_MMX", "0", 1);
    const int32_t without = GetCpuFeatures();
    EXPECT_GE(without, 0);
    EXPECT_EQ(without & 0xF, with & 0xF);
    ::unsetenv("HOST_CPU_MMX");
}

}  // namespace
