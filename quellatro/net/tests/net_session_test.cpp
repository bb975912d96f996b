// The network session outside a network game: the seed the world keeps and the turn step.
#include <gtest/gtest.h>

#include <memory>

#include "city/city.h"
#include "foundation/random.h"
#include "host/clock.h"
#include "net/net_session.h"

namespace {

int32_t FirstRandomAfterSeed(uint32_t seed) {
    return static_cast<int32_t>(((seed * 214013u + 2531011u) >> 16) & 0x7FFF);
}

TEST(NetSessionTest, SeedGameSeedsWithTheTickCountAndTheWorldKeepsTheSeed) {
    host::VirtualClock clock(0x9E3779B9u);
    CNetSession session(nullptr);
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    session.SeedGame();
    EXPECT_EQ(world->m_InitialSeed, 0x9E3779B9u);
    EXPECT_EQ(GameRandomPeek(), FirstRandomAfterSeed(0x9E3779B9u));

    // Without a world the generator is still seeded.
    g_pCity = nullptr;
    clock.advance(5);
    session.SeedGame();
    EXPECT_EQ(GameRandomPeek(), FirstRandomAfterSeed(0x9E3779BEu));
    EXPECT_EQ(world->m_InitialSeed, 0x9E3779B9u);
}

TEST(NetSessionTest, OutsideANetworkGameEveryStepRuns) {
    CNetSession session(nullptr);
    EXPECT_EQ(session.IsNetworkGame(), 0);
    EXPECT_EQ(session.TurnStep(), 1);
}

}  // namespace
