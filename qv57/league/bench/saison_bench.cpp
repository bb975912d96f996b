// A headless season of real match days: the wall and processor time per season, per match day
// and per period of the minute loop, on the self-driven clock (waits pass in no wall time, so
// the wall time is the computing) and on the real clock (the waits as a player sits through them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_smoke.h"
#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "host/clock.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "match/spieltag.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

struct Installation {
    std::filesystem::path root;
    std::unique_ptr<datakit::qv57::PlatformSession> session;
    Installation() {
        namespace dq = datakit::qv57;
        root = std::filesystem::temp_directory_path() / ("qv57_season_bench_" + std::to_string(std::random_device{}()));
        session = std::make_unique<dq::PlatformSession>(root);
        datakit::writeFile(root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts()));
        datakit::writeFile(root / "daten" / "K7.MEN", dq::k7Men());
        datakit::writeFile(root / "daten" / "K7.DAT", dq::k7Dat());
        dq::writeWorld(root);
        for (int n = 0; n < 3; ++n) std::filesystem::create_directories(root / "save" / ("spiel" + std::to_string(n)));
    }
    ~Installation() {
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
};

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// state.range(0): 1 on the self-driven clock, 0 on the real clock.
void BM_Season(benchmark::State& state) {
    std::unique_ptr<host::SelfDrivenClock> clock;
    if (state.range(0)) clock = std::make_unique<host::SelfDrivenClock>();
    static Installation inst;
    double days = 0, periods = 0, ms = 0, cpu_ms = 0;
    Zug_Skript_Aktiv = true;  // the turns answer from the script, as in the tests
    for (auto _ : state) {
        state.PauseTiming();
        Runtime_Srand(4711);
        Lcg_State = 4711;
        Basisdaten_Laden();
        Aktueller_Slot = 0;
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Menue_Antworten.Einstellungen[0] = 1;
        Menue_Antworten.Einstellungen[1] = 0;
        Menue_Antworten.Einstellungen[2] = 0;
        Menue_Antworten.Einstellungen[3] = 0;
        Menue_Antworten.Einstellungen[4] = 4;
        if (Neues_Spiel_Fragen()) state.SkipWithError("no new game");
        Einstellungen[40] = 1;
        Spieltag_Protokoll.clear();
        Abschnitte_Protokoll.clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = process_cpu_ms();
        // A whole season takes minutes in the sanitizer build: the smoke run starts the game only.
        if (!BenchSmokeRun()) Saison_Schleife(0);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpu_ms += process_cpu_ms() - cpu_start;
        days += double(Spieltag_Protokoll.size());
        periods += double(Abschnitte_Protokoll.size());
    }
    Zug_Skript_Aktiv = false;
    const double seasons = double(state.iterations());
    state.counters["ms_per_season"] = ms / seasons;
    state.counters["cpu_ms_per_season"] = cpu_ms / seasons;
    state.counters["wall_per_cpu"] = cpu_ms > 0 ? ms / cpu_ms : 0;
    state.counters["ms_per_match_day"] = days ? ms / days : 0;
    state.counters["ms_per_period"] = periods ? ms / periods : 0;
    state.counters["match_days"] = days / seasons;
}
BENCHMARK(BM_Season)->ArgName("self_driven_clock")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(3));
BENCHMARK(BM_Season)->ArgName("self_driven_clock")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
