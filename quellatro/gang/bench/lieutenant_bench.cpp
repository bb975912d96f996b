// A team of ten hoods with a full week of orders: the schedule on paper that the order dialogs
// and the computer gangs ask for after every order, and the planner that sets the team going.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/angles.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "movement/tests/street_map_layout.h"
#include "people/task.h"
#include "shell/session.h"

namespace {

constexpr int kHoods = 10;

// The world both benchmarks run in. It must be created after PreparePools and destroyed before
// PoolFreeAll, and just one may exist at a time, because g_pCity points into it.
struct TeamWorld {
    city c;
    // Owned here and deleted by the destructor; the city's table holds a second pointer, which is
    // cleared first.
    CGangLeader* gang = new CGangLeader;
    CMapPos street;

    TeamWorld() {
        g_pCity = &c;
        c.m_DayLength = 12000;
        c.m_WeekLength = 720000;
        streetmap::Lay(c);
        gang->m_GangNumber = 1;
        gang->m_dwMemberFlags.m_nMemberGang = 1;
        gang->m_Cash = 1000000;
        c.m_Gangs[1] = gang;
        // Takes the first walkable tile, row by row. A new CMapPos has -1 as its m_X, which both
        // loops use as not found yet.
        for (int y = 5; y < 155 && street.m_X == -1; ++y)
            for (int x = 5; x < 180 && street.m_X == -1; ++x)
                if (CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48).IsWalkable())
                    street = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        gang->m_BasePos = street;
        // The same six types as in MakeTeam; a type added there needs its effort and team size
        // here as well.
        const int types[6] = {1, 2, 6, 13, 17, 31};
        for (int t : types) c.m_CrimeKinds[t].m_nBaseEffort = 1200, c.m_CrimeKinds[t].m_nMinTeam = 1;
    }
    ~TeamWorld() {
        // The lists are emptied before the leader is deleted, so that he holds no members by then.
        gang->m_Lieutenants.Clear();
        gang->m_Members.Clear();
        gang->m_Gangsters.Clear();
        c.m_Gangs[1] = nullptr;
        delete gang;
        g_pCity = nullptr;
    }

    /// A lieutenant, his ten hoods and orders that book most of the team's week.
    CLieutenant* MakeTeam() {
        auto* l = new CLieutenant;
        gang->AttachMember(l);
        gang->m_Lieutenants.AddUnique(l);
        // A lieutenant is his own team leader.
        l->m_pTeamLeader = l;
        l->SetPosition(street);
        for (int i = 0; i < kHoods; ++i) {
            auto* h = new CHood;
            gang->AttachMember(h);
            // Intelligence runs from 60 to 123, and the skills differ from hood to hood without
            // random numbers: hood 3 has (39 + 28) % 64 = 3 in skill 4.
            h->m_bIntelligence = static_cast<uint8_t>(60 + 7 * i);
            for (int k = 0; k < 10; ++k) h->m_Skills[k] = static_cast<uint8_t>((i * 13 + k * 7) % 64);
            h->SetPosition(street);
            h->m_pTask = new CTask;
            l->AddTeamMember(h);
        }
        const int types[6] = {1, 2, 6, 13, 17, 31};
        // The types repeat every six orders, so the first four occur four times and the last two
        // three times. The targets spread over 40 tiles: order 6 goes to offset 42 % 40 = 2.
        for (int i = 0; i < 22; ++i) {
            COrder o(0, 1);
            o.m_Type = static_cast<uint8_t>(types[i % 6]);
            o.m_ParamB = static_cast<uint8_t>(1 + i % 3);
            o.m_nSeenBy = 100;
            o.m_TargetPos = CMapPos(static_cast<int16_t>(street.m_X + (i * 7) % 40), street.m_Y, 48, 48);
            l->AddOrder(o, nullptr);
        }
        return l;
    }

    /// Every member the team holds now, made by the test or by the planner.
    void Free(CLieutenant* l) {
        // Everybody is gathered before the lists are cleared, since the lists are the way to reach
        // them. Followers of sub-leaders are included.
        std::vector<CGangMember*> team{l};
        for (CGangMember* m : l->m_Hoods) team.push_back(m);
        for (CGangMember* m : l->m_Followers) team.push_back(m);
        for (CGangster* g : l->m_SubLeaders) {
            team.push_back(g);
            for (CGangMember* m : g->m_Followers) team.push_back(m);
        }
        l->m_Hoods.Clear();
        l->m_Followers.Clear();
        for (CGangster* g : l->m_SubLeaders) g->m_Followers.Clear();
        l->m_SubLeaders.Clear();
        gang->m_Lieutenants.Clear();
        // Members the planner has retired are on the city's delete queue, which owns them;
        // deleting them here as well would free them twice.
        for (CGangMember* m : team)
            if (!ListContains(c.m_DeleteQueue, static_cast<CMapObject*>(m))) {
                m->RemoveFromTile();
                delete m;
            }
        for (CMapObject* o : c.m_DeleteQueue) o->RemoveFromTile();
    }
};

// One team serves all iterations, so this measures scheduling the same orders again and again.
void BM_ScheduleOrdersOfATeamOfTen(benchmark::State& state) {
    PoolFreeAll();
    PreparePools();
    BuildTrigTables();
    GameRandomSeed(5);
    {
        TeamWorld w;
        CLieutenant* l = w.MakeTeam();
        int64_t booked = 0;
        for (auto _ : state) booked += l->ScheduleOrders();
        // The sum over all calls is divided by the iterations, which gives the booked time of one
        // call.
        state.counters["team time"] = benchmark::Counter(static_cast<double>(booked), benchmark::Counter::kAvgIterations);
        // The team must go while the world still stands, because Free uses its gang and city.
        w.Free(l);
    }
    PoolFreeAll();
}
BENCHMARK(BM_ScheduleOrdersOfATeamOfTen)->Unit(benchmark::kMicrosecond);

void BM_PlanTeamOfTen(benchmark::State& state) {
    PoolFreeAll();
    PreparePools();
    BuildTrigTables();
    GameRandomSeed(5);
    {
        TeamWorld w;
        int planned = 0;
        // Planning changes the team, so each iteration plans a new one; building and freeing it
        // happen with the clock paused.
        for (auto _ : state) {
            state.PauseTiming();
            CLieutenant* l = w.MakeTeam();
            state.ResumeTiming();
            planned += l->PlanTeam();
            state.PauseTiming();
            w.Free(l);
            state.ResumeTiming();
        }
        state.counters["planned"] = benchmark::Counter(planned, benchmark::Counter::kAvgIterations);
    }
    PoolFreeAll();
}
BENCHMARK(BM_PlanTeamOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace
