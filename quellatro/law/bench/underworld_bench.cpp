// The city a new game builds on the default data, every gang with a lawyer at work on his
// canvass, the police and the FBI: one simulation tick at the top speed, and one end of the
// week, each also as its share of the 30 ms simulation step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_smoke.h"
#include "../../city/bench/default_city.h"
#include "ai/gang_leader.h"
#include "law/lawyer.h"
#include "ui/window_manager.h"

namespace {

constexpr double kStepSeconds = 0.030;

/// The share of the step: the seconds timed per iteration over 30 ms.
double StepShare(const benchmark::State& state, double seconds) {
    return state.iterations() ? seconds / static_cast<double>(state.iterations()) / kStepSeconds : 0.0;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// A lawyer in every gang, each given a canvass of the blocks round his gang's base.
const char* SetUpCity(DefaultCityBench& b) {
    if (b.m_Error) return b.m_Error;
    if (!b.Build(7)) return "the city was not built";
    for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
        if ((s.name == "people_sprites" || s.name == "vehicle_sprites") && !s.run(b.InstallPath()))
            return "sprites not written";
    city& c = *b.m_City;
    if (!c.LoadSpriteDefinitions(0)) return "sprites not loaded";
    for (CGangLeader* g : c.m_Gangs) {
        if (!g) continue;
        auto* l = new CLawyer;
        l->Initialise();
        g->AttachMember(l);
        g->m_pLawyer = l;
        l->SetPosition(g->m_BasePos);
        COrder canvass(0, 1);
        canvass.m_Type = 38;
        canvass.m_Area.Resize(c.GetBlocksWide(), c.GetBlocksHigh());
        const int bx = g->m_BasePos.m_X / 5, by = g->m_BasePos.m_Y / 5;
        canvass.m_Area.SetRect(std::max(0, bx - 2), std::max(0, by - 2), std::min(c.GetBlocksWide() - 1, bx + 2),
                               std::min(c.GetBlocksHigh() - 1, by + 2));
        l->AddOrder(canvass);
        l->ExecuteOrders();
    }
    c.m_WeekEnding = 0;
    c.m_GameClock = c.m_WeekStartClock = 0;
    return nullptr;
}

void CloseNotices() {
    for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0)) DestroyWindowAt(index);
}

}  // namespace

static void UnderworldTick(benchmark::State& state) {
    DefaultCityBench b;
    if (const char* error = SetUpCity(b)) {
        state.SkipWithError(error);
        return;
    }
    city& c = *b.m_City;
    double seconds = 0;
    for (auto _ : state) {
        if (c.m_WeekEnding) {
            // A week is a long run of ticks: its clock starts again without its end.
            state.PauseTiming();
            c.m_WeekEnding = 0;
            c.m_GameClock = c.m_WeekStartClock = 0;
            state.ResumeTiming();
        }
        c.m_TickStep = 10;
        const Clock::time_point start = Clock::now();
        c.Tick();
        seconds += Since(start);
    }
    state.counters["share of step"] = StepShare(state, seconds);
}
BENCHMARK(UnderworldTick)->Unit(benchmark::kMillisecond);

static void UnderworldEndOfWeek(benchmark::State& state) {
    DefaultCityBench b;
    if (const char* error = SetUpCity(b)) {
        state.SkipWithError(error);
        return;
    }
    city& c = *b.m_City;
    double seconds = 0;
    for (auto _ : state) {
        // A stretch of the week played between the ends, not timed.
        state.PauseTiming();
        c.m_WeekEnding = 0;
        for (int i = 0; i < 200; ++i) {
            c.m_TickStep = 10;
            c.Tick();
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        c.EndOfWeek();
        seconds += Since(start);
        state.PauseTiming();
        CloseNotices();
        state.ResumeTiming();
    }
    state.counters["share of step"] = StepShare(state, seconds);
}
BENCHMARK(UnderworldEndOfWeek)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(8));
