// A hood's tick with its scans in a crowded street: hoods of two gangs at war, known to each
// other, waiting on one street among passers-by. Every hood looks around on the ticks its
// counter gates; the time of one tick of all of them and its share of the 30 ms step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/angles.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "gang/hood.h"
#include "map/map_cell.h"
#include "movement/tests/street_map_layout.h"
#include "people/action.h"
#include "people/task.h"
#include "shell/session.h"

namespace {

// Sets up the street untimed, then times one tick of every hood per iteration. The argument is the
// number of hoods.
void BM_HoodTicksInACrowdedStreet(benchmark::State& state) {
    PoolFreeAll();
    PreparePools();
    BuildTrigTables();
    // A fixed seed gives the same tick phases on every run, so that runs can be compared.
    GameRandomSeed(9);
    {
        // The city lives in an inner block, so that it is destroyed before the pools are freed.
        city c;
        g_pCity = &c;
        c.m_DayLength = 12000;
        streetmap::Lay(c);
        CSpriteAnimationSet& set = c.m_SpriteBank.m_Definition;
        set.m_Animations.resize(CAnimTable::kColumns);
        for (CSpriteAnimation& a : set.m_Animations) {
            a.m_FacingCount = 8;
            a.m_Facings.resize(8);
            for (CSpriteFrames& f : a.m_Facings) {
                f.m_FrameCount = 4;
                f.m_FrameBytes.assign(4, 4);
            }
        }
        CGangLeader* gangs[2] = {new CGangLeader, new CGangLeader};
        for (int g = 0; g < 2; ++g) {
            gangs[g]->m_GangNumber = static_cast<uint8_t>(g);
            gangs[g]->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            gangs[g]->m_abStance[1 - g] = 4;
            c.m_Gangs[g] = gangs[g];
        }
        // The first street row of the map with 12 walkable tiles in a row.
        CMapPos street;
        // The search relies on a new CMapPos having -1 as its m_X, and stops at the first match.
        for (int y = 5; y < 155 && street.m_X == -1; ++y)
            for (int x = 5; x < 180 && street.m_X == -1; ++x) {
                bool open = true;
                for (int k = 0; k < 12 && open; ++k)
                    open = CMapPos(static_cast<int16_t>(x + k), static_cast<int16_t>(y), 48, 48).IsWalkable() != 0;
                if (open) street = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            }
        const int hoods = static_cast<int>(state.range(0));
        std::vector<CHood*> made;
        for (int i = 0; i < hoods; ++i) {
            auto* h = new CHood;
            // Even hoods join gang 0 and odd ones gang 1, so 40 hoods make 20 a side.
            const int g = i % 2;
            gangs[g]->AttachMember(h);
            gangs[g]->m_Members.AddUnique(h);
            h->SetKnownToGang(1 - g);
            h->m_bIntelligence = 128;
            h->m_Skills[kStealth] = 30;
            // Random phases spread the gated scans over the ticks.
            h->m_TickPhase = static_cast<uint8_t>(GameRandom() & 255);
            // Twelve hoods fill the row, one per tile, and the next twelve stand 7 further along
            // within the tiles. Hood 25 stands on tile 1 at offset 10 + 7 * 2 = 24.
            h->SetPosition(CMapPos(static_cast<int16_t>(street.m_X + i % 12), street.m_Y,
                                   static_cast<int8_t>(10 + 7 * (i / 12) % 80), 48));
            h->m_pTask = new CTask;
            h->m_pTask->m_Steps.PushFrontWait(1, 0);
            made.push_back(h);
        }
        // The passers-by share the hoods' twelve tiles, eight or nine on each.
        for (int i = 0; i < 100; ++i) {
            auto* p = new CPerson;
            p->m_Kind = 16;
            p->SetPosition(CMapPos(static_cast<int16_t>(street.m_X + i % 12), street.m_Y, 30, 48));
            c.m_Civilians.AddUnique(p);
        }
        // Taken besides the library's own timing, because the share of the step is computed from
        // it.
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (CHood* h : made) h->Tick();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetItemsProcessed(state.iterations() * hoods);
        // Seconds per iteration over 0.030, as a percentage: 3 ms per round gives 10.
        state.counters["% of the 30 ms step"] = spent.count() / static_cast<double>(state.iterations()) / 0.030 * 100.0;
        for (CGangLeader* l : gangs) {
            // The leaders let go of the hoods, which are deleted through the list of made ones
            // below.
            l->m_Members.Clear();
            c.m_Gangs[l->m_GangNumber] = nullptr;
            delete l;
        }
        for (CHood* h : made) {
            // Taken off the tile first, so that no tile keeps a pointer to a deleted hood.
            h->RemoveFromTile();
            delete h;
        }
        g_pCity = nullptr;
    }
    PoolFreeAll();
}
BENCHMARK(BM_HoodTicksInACrowdedStreet)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
