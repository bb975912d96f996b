// A year of a whole game on the default city: 52 weeks played headless as the program plays them
// (the player's orders and week-end pages by script, the week's ticks at speed 10, the city's end
// of week, the gangs' weekly turns), with the time each week takes and what is left of the gangs
// at the end.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../../city/bench/default_city.h"
#include "ai/tests/headless_game.h"
#include "orders/tests/scripted_player.h"

namespace {

constexpr int kWeeks = 52;

void FiftyTwoWeeks(benchmark::State& state) {
    double seconds = 0;
    int weeks = 0;
    int32_t manpower = 0, inPlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DefaultCityBench bench;
        if (bench.m_Error || !bench.Build(2024)) {
            state.SkipWithError(bench.m_Error ? bench.m_Error : "the city was not built");
            return;
        }
        city& c = *bench.m_City;
        if (!c.LoadSpriteDefinitions(0) || !c.LoadVehicleScript()) {
            state.SkipWithError("no sprites or vehicle script");
            return;
        }
        c.m_pPlayerGang = c.m_Gangs[0];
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

}  // namespace
