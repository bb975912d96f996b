// A turn start on a headless screen: the main screen built with its crest, quick-call bar,
// function keys and information windows, one pass of the main loop that finds the time up, and
// the turn's end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/qv57/league_data.h"
#include "datakit/qv57/menue_skript.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "menus/tabellen_rahmen.h"
#include "menus/tests/zug_buehne.h"
#include "menus/zugschirm.h"
#include "platform/display/rastport.h"
#include "platform/league_seams.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"

namespace {

// A new one-manager game at club 5 over the turn screen's installation.
struct Game {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qv57_zug_bench_" + std::to_string(std::random_device{}()));
    zugtest::Installation installation;
    std::unique_ptr<datakit::qv57::PlatformSession> session;
    std::unique_ptr<zugtest::Stage> stage;
    bool ok = false;
    Game() {
        namespace dq = datakit::qv57;
        if (!installation.ok) return;
        session = std::make_unique<dq::PlatformSession>(root);
        datakit::writeFile(root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts()));
        datakit::writeFile(root / "daten" / "K7.MEN", dq::k7Men());
        datakit::writeFile(root / "daten" / "K7.DAT", dq::k7Dat());
        dq::writeWorld(root);
        for (int n = 0; n < 3; ++n)
            std::filesystem::create_directories(root / "save" / ("spiel" + std::to_string(n)));
        Basisdaten_Laden();
        Aktueller_Slot = 0;
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Menue_Antworten.Einstellungen[0] = 1;
        Menue_Antworten.Einstellungen[4] = 4;
        Zug_Skript_Aktiv = true;
        const bool loaded = Neues_Spiel_Fragen();
        Zug_Skript_Aktiv = false;
        std::filesystem::copy(
            installation.dir, root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        stage = std::make_unique<zugtest::Stage>();
        Optionen_Sound[0] = 1;
        ok = !loaded && stage->ok();
    }
    ~Game() {
        stage.reset();
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
};

Game& game() {
    static Game g;
    return g;
}

void BM_Zug_Start(benchmark::State& state) {
    if (!game().ok) state.SkipWithError("no game on the screen");
    int16_t opponents[4] = {7, -1, -1, -1};
    int8_t kinds[4] = {3, 0, 0, 0};
    for (auto _ : state) {
        Zugzeit_Abgelaufen = 1;
        benchmark::DoNotOptimize(Manager_Zug(0, opponents, kinds));
    }
}
BENCHMARK(BM_Zug_Start)->Unit(benchmark::kMillisecond);

// Building and showing an 18-club league table frame as a plain copy, against the 55 ms step of
// the turn clock.
void BM_Ligatabelle_Zeigen(benchmark::State& state) {
    if (!game().ok) state.SkipWithError("no game on the screen");
    const uint8_t plain = Spielfunktionen[8];
    Spielfunktionen[8] = 0;
    const uint8_t switches[7] = {1, 0, 0, 1, 0, 0, 0};
    Tabelle_Optionen_Anwenden(switches, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(Ligatabelle_Zeigen(Background2RP, BackgroundRP));
    Spielfunktionen[8] = plain;
}
BENCHMARK(BM_Ligatabelle_Zeigen)->Unit(benchmark::kMicrosecond);

}  // namespace
