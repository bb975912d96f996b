// A year of a whole game on the default city: 52 weeks played headless as the program plays them
// (the player's orders and week-end pages by script, the week's ticks at speed 10, the city's end
// of week, the gangs' weekly turns), with the time each week takes and what is left of the gangs
// at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../../city/bench/default_city.h"
#include "bench_smoke.h"
#include "thread_clock.h"
#include "ai/tests/headless_game.h"
#include "foundation/random.h"
#include "orders/tests/scripted_player.h"

namespace {

// The smoke run plays one week.
const int kWeeks = BenchCount(52);

// The city of seed 2024 with its people's frames and the vehicles' turns, the player at gang 0;
// null (the benchmark skipped) when it could not be made.
city* NewYear(DefaultCityBench& bench, benchmark::State& state) {
    if (bench.m_Error || !bench.Build(2024)) {
        state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
        return nullptr;
    }
    city& c = *bench.m_City;
    if (!c.LoadSpriteDefinitions(0) || !c.LoadVehicleScript()) {
        state.SkipWithError("no sprites or vehicle script");
        return nullptr;
    }
    c.m_pPlayerGang = c.m_Gangs[0];
    return &c;
}

void FiftyTwoWeeks(benchmark::State& state) {
    double seconds = 0;
    int weeks = 0;
    int32_t manpower = 0, inPlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DefaultCityBench bench;
        city* year = NewYear(bench, state);
        if (!year) return;
        city& c = *year;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // The year is played whole, also after the game is decided: what the city costs a week
        // with fewer gangs is part of the measure.
        for (int week = 0; week < kWeeks; ++week, ++weeks) {
            scriptedplayer::PlayerTurn(c, week + 1);
            headlessgame::PlayWeek(c, [&c] { scriptedplayer::HireRecruits(c); });
            c.m_GameOver = 0;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        manpower = inPlay = 0;
        for (int g = 0; g < 4; ++g) {
            inPlay += c.m_GangActive[g];
            if (c.m_Gangs[g]) manpower += c.m_Gangs[g]->GetManpower();
        }
        state.ResumeTiming();
    }
    state.counters["ms per week"] = weeks ? 1000.0 * seconds / weeks : 0;
    state.counters["weeks"] = weeks;
    state.counters["gangs in play"] = inPlay;
    state.counters["manpower"] = manpower;
}
BENCHMARK(FiftyTwoWeeks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest, the 99th percentile and the mean of a list of times.
struct TickFigures {
    double max = 0, p99 = 0, mean = 0;
};
TickFigures FiguresOf(std::vector<double> times) {
    TickFigures f;
    if (times.empty()) return f;
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    f.max = times.back();
    f.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    f.mean = sum / double(times.size());
    return f;
}

// The same year tick by tick (aim: no tick over 30 ms): the largest tick, the 99th percentile
// and the mean, as wall time and as the thread's processor time (the wall figures of a shared
// machine show its other work), the ticks over 30 ms of processor time, and the largest end of
// a week with the gangs' turns that follow it, where the slowest tick fell (the week's first
// ticks plan every road vehicle's route), and the generator's seed at the end. The smoke run
// plays a few ticks of the first week and its end.
void YearOfTicks(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int smokeTicks = BenchSmokeRun() ? 20 : 0;
    std::vector<double> wall, cpu;
    double worstWeekEnd = 0;
    double slowest = -1;
    int slowestWeek = 0, slowestTick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DefaultCityBench bench;
        city* year = NewYear(bench, state);
        if (!year) return;
        city& c = *year;
        state.ResumeTiming();
        for (int week = 0; week < kWeeks; ++week) {
            scriptedplayer::PlayerTurn(c, week + 1);
            // As headlessgame::PlayWeek, each tick timed.
            c.m_TickStep = 10;
            c.m_WeekEnding = 0;
            for (int n = 0; !c.m_WeekEnding && !c.m_GameOver && (!smokeTicks || n < smokeTicks); ++n) {
                const auto t0 = Clock::now();
                const double c0 = ThreadCpuMs();
                c.Tick();
                const double spent = ThreadCpuMs() - c0;
                wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                cpu.push_back(spent);
                if (spent > slowest) slowest = spent, slowestWeek = week + 1, slowestTick = n;
            }
            const auto t0 = Clock::now();
            c.EndOfWeek();
            for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0))
                DestroyWindowAt(index);
            scriptedplayer::HireRecruits(c);
            c.m_WeekStartClock = c.m_GameClock;
            c.m_WeekEnding = 0;
            headlessgame::WaitWindowSteps(c);
            worstWeekEnd = std::max(worstWeekEnd, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            c.m_GameOver = 0;
        }
    }
    if (wall.empty()) return;
    const TickFigures w = FiguresOf(wall), p = FiguresOf(cpu);
    state.counters["ticks"] = double(wall.size());
    state.counters["max tick ms"] = w.max;
    state.counters["p99 tick ms"] = w.p99;
    state.counters["mean tick ms"] = w.mean;
    state.counters["max tick cpu ms"] = p.max;
    state.counters["p99 tick cpu ms"] = p.p99;
    state.counters["mean tick cpu ms"] = p.mean;
    state.counters["ticks over 30 cpu ms"] = double(std::count_if(cpu.begin(), cpu.end(), [](double t) { return t > 30; }));
    state.counters["slowest in week"] = slowestWeek;
    state.counters["slowest tick of its week"] = slowestTick;
    state.counters["max week end ms"] = worstWeekEnd;
    // Work that only goes faster leaves the year's random draws as they were.
    state.counters["seed at the end"] = double(GameRandomState());
}
BENCHMARK(YearOfTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
