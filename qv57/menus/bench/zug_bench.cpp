// A turn start on a headless screen: the main screen built with its crest, quick-call bar,
// function keys and information windows, one pass of the main loop that finds the time up, and
// the turn's end.
#include <benchmark/benchmark.h>

#include "bench_spiel.h"
#include "league/news.h"
#include "league/tabellen_texte.h"
#include "menus/tabellen_rahmen.h"
#include "menus/zugschirm.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

void BM_Zug_Start(benchmark::State& state) {
    if (!benchspiel::game().ok) state.SkipWithError("no game on the screen");
    int16_t opponents[4] = {7, -1, -1, -1};
    int8_t kinds[4] = {3, 0, 0, 0};
    for (auto _ : state) {
        // No news to read first (it waits for a click) and the time already up.
        News_Ungelesen = 0;
        Zugzeit_Abgelaufen = 1;
        benchmark::DoNotOptimize(Manager_Zug(0, opponents, kinds));
    }
}
BENCHMARK(BM_Zug_Start)->Unit(benchmark::kMillisecond);

// Building and showing an 18-club league table frame as a plain copy, against the 55 ms step of
// the turn clock.
void BM_Ligatabelle_Zeigen(benchmark::State& state) {
    if (!benchspiel::game().ok) state.SkipWithError("no game on the screen");
    const uint8_t plain = Spielfunktionen[8];
    Spielfunktionen[8] = 0;
    const uint8_t switches[7] = {1, 0, 0, 1, 0, 0, 0};
    Tabelle_Optionen_Anwenden(switches, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(Ligatabelle_Zeigen(Background2RP, BackgroundRP));
    Spielfunktionen[8] = plain;
}
BENCHMARK(BM_Ligatabelle_Zeigen)->Unit(benchmark::kMicrosecond);

}  // namespace
