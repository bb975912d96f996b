// The one game and headless screen the turn-screen benchmarks share: a new one-manager game at
// club 5 over the turn screen's installation, made by whichever benchmark runs first. A second
// game made while a screen is up would present its set-up (the cup draw) and wait for a click.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/qv57/league_data.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "menus/tests/zug_buehne.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"

namespace benchspiel {

struct Game {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qv57_menus_bench_" + std::to_string(std::random_device{}()));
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
        Optionen_Sound[0] = 1;  // no music
        ok = !loaded && stage->ok();
    }
    ~Game() {
        stage.reset();
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
};

inline Game& game() {
    static Game g;
    return g;
}

}  // namespace benchspiel
