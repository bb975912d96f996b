// Saving and loading a whole game: time per save and per load, and the size of game.97.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "platform/game_calls.h"

namespace {

// One installation with the default world for all runs.
struct Game {
    std::filesystem::path root;
    std::unique_ptr<datakit::qv57::PlatformSession> session;
    std::string path;
    // The data files have to be written before Basisdaten_Laden, which ends the program when one
    // is missing. The random part of the directory name keeps parallel runs apart.
    Game() {
        namespace dq = datakit::qv57;
        root = std::filesystem::temp_directory_path() / ("qv57_save_bench_" + std::to_string(std::random_device{}()));
        session = std::make_unique<dq::PlatformSession>(root);
        datakit::writeFile(root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts()));
        datakit::writeFile(root / "daten" / "K7.MEN", dq::k7Men());
        datakit::writeFile(root / "daten" / "K7.DAT", dq::k7Dat());
        dq::writeWorld(root);
        Basisdaten_Laden();
        Anzahl_Manager = 4;
        Schwierigkeit = 3;
        std::filesystem::create_directories(root / "save" / "spiel1");
        path = session->dos(6, "spiel1\\game.97");
    }
    ~Game() {
        // The tables go back while the session still exists, and the directory is removed last.
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
};

// Built on the first call and then shared, so neither benchmark pays for the set-up inside its
// timed loop.
Game& game() {
    static Game g;
    return g;
}

void BM_Save(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        if (!Spielstand_Speichern(g.path.c_str())) state.SkipWithError("save failed");
        // Reset after each save, so that every pass starts from the same count.
        Spielstand_Kennungen_Anzahl = 0;
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(g.root / "save" / "spiel1" / "game.97"));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Game& g = game();
    // Saves once on its own, so this benchmark also works when a filter leaves BM_Save out.
    Spielstand_Speichern(g.path.c_str());
    for (auto _ : state) {
        Spielstand_Kennungen_Anzahl = 0;
        // Only the result 1 counts as loaded.
        if (Spielstand_Laden(g.path.c_str(), 1, nullptr, nullptr) != 1) state.SkipWithError("load failed");
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(g.root / "save" / "spiel1" / "game.97"));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace
