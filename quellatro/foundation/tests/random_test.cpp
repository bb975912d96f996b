#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "foundation/random.h"

TEST(GameRandomTest, SequenceFromSeedZeroAndRange) {
    GameRandomSeed(0);
    EXPECT_EQ(GameRandom(), 38);
    EXPECT_EQ(GameRandom(), 7719);
    GameRandomSeed(1);
    EXPECT_EQ(GameRandom(), 41);
    EXPECT_EQ(GameRandom(), 18467);
    EXPECT_EQ(GameRandom(), 6334);
    // Bit 31 of the seed never reaches the result.
    GameRandomSeed(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = GameRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(GameRandomTest, PeekDoesNotAdvanceAndReseedingRepeatsFromThePeekedValue) {
    GameRandomSeed(12345);
    for (int i = 0; i < 7; ++i) GameRandom();
    const int32_t peeked = GameRandomPeek();
    EXPECT_EQ(GameRandomPeek(), peeked);
    EXPECT_EQ(GameRandom(), peeked);

    // A loaded game goes on from the saved peek as a seed, not from the saved state.
    const int32_t saved = GameRandomPeek();
    std::vector<int32_t> fromSeed;
    GameRandomSeed(static_cast<uint32_t>(saved));
    for (int i = 0; i < 5; ++i) fromSeed.push_back(GameRandom());
    GameRandomSeed(static_cast<uint32_t>(saved));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameRandom(), fromSeed[i]);
}

TEST(SystemRandomTest, EachThreadStartsAtOneAndLeavesTheGameGeneratorAlone) {
    GameRandomSeed(99);
    const int32_t gameNext = GameRandomPeek();

    std::vector<int32_t> seen;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) seen.push_back(SystemRandom());
    }).join();
    EXPECT_EQ(seen, (std::vector<int32_t>{41, 18467, 6334}));

    // A second thread has its own state, untouched by the first or by reseeding here.
    SystemRandomSeed(0);
    EXPECT_EQ(SystemRandom(), 38);
    int32_t other = -1;
    std::thread([&] { other = SystemRandom(); }).join();
    EXPECT_EQ(other, 41);
    EXPECT_EQ(GameRandomPeek(), gameNext);
}

TEST(GameRandomTest, SkippingDrawsLeavesTheSeedOfThoseDraws) {
    for (uint32_t seed : {0u, 7u, 0xDEADBEEFu})
        for (uint32_t n : {0u, 1u, 2u, 3u, 99u, 100u, 257u, 4096u}) {
            GameRandomSeed(seed);
            for (uint32_t i = 0; i < n; ++i) GameRandom();
            const uint32_t drawn = GameRandomState();
            GameRandomSeed(seed);
            GameRandomSkip(n);
            EXPECT_EQ(GameRandomState(), drawn) << "seed " << seed << ", " << n << " draws";
        }
}
