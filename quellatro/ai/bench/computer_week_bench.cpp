// The computer gangs' weekly turn on the default city a few weeks into a game: one gang's turn
// step, with the share its planner's pass takes, and the turn of all four gangs with their
// goods managers, as the turn window runs it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../../city/bench/default_city.h"
#include "ai/gang_leader.h"
#include "ai/goal.h"

namespace {

void RunTurn(city& c) {
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && l->IsPlayerGang()) l->RunPlayerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && !l->IsPlayerGang()) l->RunComputerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g)) {
            c.m_AiEconomies[g].Reset(l);
            c.m_AiEconomies[g].PlanTurn();
        }
}

/// A default city three weeks in; null (and the state told) when it could not be made.
city* WeeksIn(DefaultCityBench& bench, benchmark::State& state) {
    if (bench.m_Error || !bench.Build(2024)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return nullptr;
    }
    city& c = *bench.m_City;
    c.m_pPlayerGang = c.m_Gangs[0];
    for (int week = 0; week < 3; ++week) {
        c.UpdatePowerPercent();
        RunTurn(c);
        c.EndOfWeek();
    }
    return &c;
}

using Clock = std::chrono::steady_clock;

void OneComputerGangWeek(benchmark::State& state) {
    DefaultCityBench bench;
    city* c = WeeksIn(bench, state);
    if (!c) return;
    CGangLeader* g = c->m_Gangs[1];
    double week = 0, planner = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g->RunComputerWeek();
        const auto t1 = Clock::now();
        week += std::chrono::duration<double>(t1 - t0).count();
        // The planner's pass alone, on the same tree, outside the timing.
        state.PauseTiming();
        CList<CGoalOrder> list;
        const auto t2 = Clock::now();
        g->m_GoalTree.RunTurn(list);
        planner += std::chrono::duration<double>(Clock::now() - t2).count();
        list.DeleteAll();
        state.ResumeTiming();
    }
    state.counters["planner share %"] = week > 0 ? 100.0 * planner / week : 0;
    state.counters["manpower"] = g->GetManpower();
}
BENCHMARK(OneComputerGangWeek)->Unit(benchmark::kMillisecond);

void AllGangsTurn(benchmark::State& state) {
    DefaultCityBench bench;
    city* c = WeeksIn(bench, state);
    if (!c) return;
    for (auto _ : state) RunTurn(*c);
    int32_t jobs = 0;
    for (const CAiEconomy& e : c->m_AiEconomies) jobs += e.m_Deliveries.m_Count;
    state.counters["jobs"] = jobs;
}
BENCHMARK(AllGangsTurn)->Unit(benchmark::kMillisecond);

}  // namespace
