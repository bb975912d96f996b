// The seed the world keeps, the week's start and end handshake, and the computer-gang flags.
#include <gtest/gtest.h>

#include <memory>

#include "city/city.h"
#include "foundation/random.h"
#include "host/clock.h"
#include "net/net_session.h"

namespace {

// Checks the session's links to the world without any session layer: seeding, the computer-gang
// flags and the weekly start phases. This helper works out the generator's first value on its own,
// by one multiply-and-add step modulo 2^32 that keeps bits 16 to 30; seed 1 gives 2745024 >> 16 =
// 41. The tests that need a world point g_pCity at one of their own and clear it before that world
// goes.
int32_t FirstRandomAfterSeed(uint32_t seed) {
    return static_cast<int32_t>(((seed * 214013u + 2531011u) >> 16) & 0x7FFF);
}

TEST(NetSeamsTest, SeedGameSeedsWithTheTickCountAndTheWorldKeepsTheSeed) {
    host::VirtualClock clock(0x9E3779B9u);
    CNetSession session(nullptr);
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    session.SeedGame();
    EXPECT_EQ(world->m_InitialSeed, 0x9E3779B9u);
    EXPECT_EQ(GameRandomPeek(), FirstRandomAfterSeed(0x9E3779B9u));

    // Without a world the generator is still seeded.
    g_pCity = nullptr;
    // Moves the tick count from ...B9 to ...BE, so the second seeding can be told from the first,
    // while the detached world must keep the old seed.
    clock.advance(5);
    session.SeedGame();
    EXPECT_EQ(GameRandomPeek(), FirstRandomAfterSeed(0x9E3779BEu));
    EXPECT_EQ(world->m_InitialSeed, 0x9E3779B9u);
}

TEST(NetSeamsTest, GangOneIsThePlayersAndTheOthersTheComputersUntilSet) {
    CNetSession session(nullptr);
    const int expected[] = {0, 1, 1, 1};
    // Gangs are counted from 0 here, so the player's gang is index 0.
    for (int g = 0; g < 4; ++g) EXPECT_EQ(session.IsComputerGang(g), expected[g]) << g;
    session.SetComputerGang(0, 7);
    session.SetComputerGang(2, 0);
    session.SetComputerGang(4, 1);  // no such gang: nothing changes
    EXPECT_EQ(session.IsComputerGang(0), 1) << "stored as 0 or 1";
    EXPECT_EQ(session.IsComputerGang(2), 0);
    // A number outside 0 to 3 reads as 0, which is no sign that such a gang belongs to a player.
    EXPECT_EQ(session.IsComputerGang(4), 0);
    EXPECT_EQ(session.IsComputerGang(-1), 0);
}

TEST(NetSeamsTest, TheNetworkWeekStartsFromPhaseZeroAndTheWeekEndRestartsTheHandshake) {
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    CNetSession session(nullptr);
    world->m_WeekEnding = 1;
    EXPECT_EQ(session.StepStartPhase(), 1);
    EXPECT_EQ(world->m_WeekEnding, 1) << "outside a network game the map layer starts the week";
    session.BeginWeekHandshake();
    // Outside a network game the call leaves the phase at 0, so no handshake begins.
    EXPECT_EQ(session.m_StartPhase, 0);

    session.m_bNetworkGame = 1;
    // Both queues need an entry, or the check that the week's end empties them would prove
    // nothing.
    session.m_CommandQueue.push_back({17, 0, 2, 0});
    session.m_ReceivedCommands.push_back({17, 0, 2, 0});
    EXPECT_EQ(session.StepStartPhase(), 1);
    // In phase 0 of a network game the step itself clears the week-ending flag; it is set again
    // below to start the next round.
    EXPECT_EQ(world->m_WeekEnding, 0);
    world->m_WeekEnding = 1;
    session.BeginWeekHandshake();
    EXPECT_EQ(session.m_StartPhase, 1);
    EXPECT_TRUE(session.m_CommandQueue.empty() && session.m_ReceivedCommands.empty()) << "waiting commands are dropped";
    // Without a game screen the wait for the loaded messages neither shows nor completes.
    EXPECT_EQ(session.StepStartPhase(), 0);
    EXPECT_EQ(session.m_StartPhase, 1);
    EXPECT_EQ(world->m_WeekEnding, 1);
    // The world is local to this test, and a later test would otherwise find a pointer to a
    // destroyed object.
    g_pCity = nullptr;
}

}  // namespace
