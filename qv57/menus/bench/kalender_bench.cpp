// The season calendar on a headless screen: both work files written, and the table of a
// season's day kinds built from them and shown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datakit/qv57/league_data.h"
#include "datakit/qv57/menue_skript.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "menus/kalender.h"
#include "menus/tests/zug_buehne.h"
#include "platform/display/rastport.h"
#include "platform/league_seams.h"
#include "platform/system/program_main.h"

namespace {

// A new one-manager game over the turn screen's installation.
struct Game {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qv57_kalender_bench_" + std::to_string(std::random_device{}()));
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
        Zug_Skript_Aktiv = true;
        const bool loaded = Neues_Spiel_Fragen();
        Zug_Skript_Aktiv = false;
        std::filesystem::copy(
            installation.dir, root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        stage = std::make_unique<zugtest::Stage>();
        ok = !loaded && stage->ok();
    }
    ~Game() {
        Kalender_Bilder_Freigeben();
        stage.reset();
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
};

// The screen and game of a benchmark that ran before serve as well.
bool ready() {
    if (ScreenRP && BackgroundRP && Background2RP) return true;
    static Game own;
    return own.ok;
}

void BM_Kalender_Dateien_Und_Tabelle(benchmark::State& state) {
    if (!ready()) state.SkipWithError("no game on the screen");
    const Kalender_Saison s = Kalender_Saison_Holen();
    std::vector<uint8_t> kinds(366);
    for (size_t d = 0; d < kinds.size(); ++d) kinds[d] = uint8_t(d % 6);
    Tabelle_Einflug_Erlaubt = 0;
    for (auto _ : state) {
        Kalender_Grundbild_Erstellen(s.monate, s.wochentag, s.versatz);
        Get_Tabelle_Kalender(Background2RP, BackgroundRP, s.monate, s.wochentag, kinds.data(), "@TL0004Status",
                             s.versatz);
        Kalender_Bilder_Freigeben();
    }
}
BENCHMARK(BM_Kalender_Dateien_Und_Tabelle)->Unit(benchmark::kMillisecond);

}  // namespace
