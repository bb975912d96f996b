// The pools over several games: every session start registers the heads again, every end of a
// game frees the blocks and empties the heads, and the next game carves fresh blocks.
#include "session_fixture.h"

#include <vector>

#include "host/sync.h"
#include "map/shot_impact.h"
#include "map/tile_effect.h"
#include "movement/route.h"
#include "people/action.h"
#include "shell/draw_record.h"

namespace {

// The registrations come right after the reservation, in the registry's order.
void ExpectRegistrationsInOrder(const std::vector<std::string>& trace) {
    size_t at = 0;
    while (at < trace.size() && trace[at] != "PoolReserve") ++at;
    ASSERT_LT(at + 5, trace.size()) << "no pool reservation in the trace";
    EXPECT_EQ(trace[at + 1], "PoolRegisterFreeList CTileEffect");
    EXPECT_EQ(trace[at + 2], "PoolRegisterFreeList CDrawRecord");
    EXPECT_EQ(trace[at + 3], "PoolRegisterFreeList CShotImpact");
    EXPECT_EQ(trace[at + 4], "PoolRegisterFreeList CRouteStep");
    EXPECT_EQ(trace[at + 5], "PoolRegisterFreeList CAction");
}

// A fresh block's record 0 is handed out; its last record heads the free list.
template <class T>
void ExpectFreshBlock(const void* record, void** head, size_t perBlock) {
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*head, static_cast<const char*>(record) + (perBlock - 1) * sizeof(T));
}

TEST_F(SessionTest, ThreeGamesInARowEachRegisterTheirPoolsAndGiveThemBack) {
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE(game);
        SessionTraceRecord(true);
        ASSERT_EQ(RunStartSession(), 1);
        ExpectRegistrationsInOrder(SessionTraceTake());
        EXPECT_EQ(PoolFreeListCount(), 5u);

        {
            host::CriticalSectionLock lock(WorldLock);
            size_t blocks = PoolBlockCount();
            auto* impact = new CShotImpact;
            EXPECT_EQ(PoolBlockCount(), ++blocks);
            ExpectFreshBlock<CShotImpact>(impact, CShotImpact::FreeListHead(), 32);
            g_pCity->m_ShotImpacts.AddUnique(impact);

            auto* effect = new CTileEffect;
            EXPECT_EQ(PoolBlockCount(), ++blocks);
            ExpectFreshBlock<CTileEffect>(effect, CTileEffect::FreeListHead(), 32);
            g_pCity->m_TileEffects.AddUnique(effect);

            // Draw records stay out until the end of the game takes their blocks.
            CDrawRecord* record = CDrawRecord::Allocate();
            EXPECT_EQ(PoolBlockCount(), ++blocks);
            ExpectFreshBlock<CDrawRecord>(record, CDrawRecord::FreeListHead(), 10);
            EXPECT_EQ(CDrawRecord::Allocate(), reinterpret_cast<CDrawRecord*>(record) + 9);

            // Route steps come 1,024 to a block: once the new city's traffic has taken what
            // its blocks hold, the next step opens a fresh one.
            std::vector<CRouteStep*> taken;
            while (CRouteStep::FreeCount() > 0) taken.push_back(CRouteStep::Alloc());
            CRouteStep* step = CRouteStep::Alloc();
            EXPECT_EQ(PoolBlockCount(), ++blocks);
            ExpectFreshBlock<CRouteStep>(step, CRouteStep::FreeListHead(), 1024);
            EXPECT_EQ(CRouteStep::FreeCount(), 1023);

            // Action steps too; the node at the block's highest address goes out first.
            std::vector<CAction*> held;
            while (*CAction::FreeListHead()) held.push_back(new CAction);
            CAction* action = new CAction;
            EXPECT_EQ(PoolBlockCount(), ++blocks);
            EXPECT_EQ(*CAction::FreeListHead(), reinterpret_cast<char*>(action) - sizeof(CAction));
            delete action;
            for (CAction* a : held) delete a;
        }

        g_pCity->m_GameOver = 1;
        StopThread();
        EndGame();
        EXPECT_EQ(g_pCity, nullptr);
        EXPECT_EQ(*CShotImpact::FreeListHead(), nullptr);
        EXPECT_EQ(*CTileEffect::FreeListHead(), nullptr);
        EXPECT_EQ(*CDrawRecord::FreeListHead(), nullptr);
        EXPECT_EQ(*CRouteStep::FreeListHead(), nullptr);
        EXPECT_EQ(*CAction::FreeListHead(), nullptr);
        EXPECT_EQ(PoolBlockCount(), 0u);
        EXPECT_EQ(PoolFreeListCount(), 0u);
        NewGame();
    }
}

}  // namespace
