// The match engine: milliseconds per scene of at most 49 steps and per step, against the 20 ms
// a scene has between two screen updates of the live view at 50 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "match/live.h"
#include "match/szene.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

// Times Szene_Spielen in a generated game world that lives in a temporary directory with a random
// name. Installation writes the texts, menu data, world and save directories there, and on the way
// out releases the game data before the session and removes the directory last. BM_Scene starts a
// new game once, sets up one pairing and then plays a scene per iteration. Only the scene lies
// between the two clock readings; its steps are counted afterwards from how far the recording
// buffer was filled.
struct Installation {
    std::filesystem::path root;
    std::unique_ptr<datakit::qv57::PlatformSession> session;
    Installation() {
        namespace dq = datakit::qv57;
        root = std::filesystem::temp_directory_path() / ("qv57_scene_bench_" + std::to_string(std::random_device{}()));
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

// Counts the steps of the recording just played: one frame per step, and the closing frame.
int32_t steps_played() { return Szenenpuffer ? (Szenenpuffer_Pos - Szenen_Kopf) / Szenen_Bildgroesse : 0; }

void BM_Scene(benchmark::State& state) {
    static Installation inst;
    static bool ready = false;
    // The benchmark function can be entered again, for example for repetitions, while the world
    // and the started game are static and must be set up once.
    if (!ready) {
        // Both random generators are seeded, so that each run starts from the same new game.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        Basisdaten_Laden();
        Aktueller_Slot = 0;
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Menue_Antworten.Einstellungen[0] = 1;
        Menue_Antworten.Einstellungen[4] = 4;
        if (Neues_Spiel_Fragen()) state.SkipWithError("no new game");
        Einstellungen[40] = 0;
        ready = true;
    }
    // The opponent is club 6, or 7 if the manager holds 6, so a club does not meet itself.
    const uint16_t clubs[2] = {Manager_Verein(0), uint16_t(Manager_Verein(0) == 6 ? 7 : 6)};
    // A repeated entry would otherwise find the count of the run before.
    Szenen_Paarungen_Anzahl = 0;
    Team_Bonus[clubs[0]] |= 0x80;
    Paarung_Merken(clubs[0], clubs[1]);
    Szenen_Paarung_Suchen(clubs[0], clubs[1]);
    double ms = 0, steps = 0, worst = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        // Each scene has its own fixed seed (1, 7920, 15839), so two runs measure the same series.
        // The seed is raised before its lowest bit picks the last argument, which therefore
        // alternates 0, 1, 0.
        Runtime_Srand(seed);
        Lcg_State = seed;
        seed += 7919;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Szene_Spielen(clubs, int32_t(seed & 1)));
        const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms += t;
        worst = std::max(worst, t);
        steps += steps_played();
    }
    const double scenes = double(state.iterations());
    state.counters["ms_per_scene"] = ms / scenes;
    state.counters["ms_per_step"] = steps ? ms / steps : 0;
    state.counters["steps_per_scene"] = steps / scenes;
    state.counters["worst_ms"] = worst;
    state.counters["frame_budget_ms"] = 20;
}
BENCHMARK(BM_Scene)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(500));

}  // namespace
