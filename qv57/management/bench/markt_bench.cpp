// The transfer market's cost: the time of one buyer search for a market entry, and of one
// week's decisions with the market's refill.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/marktwoche.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

// Builds a complete new game in a temporary directory: data files first, then the basic data, then
// a new game answered by script. It has to be finished before any market function is measured.
struct Game {
    std::filesystem::path root;
    std::unique_ptr<datakit::qv57::PlatformSession> session;
    Game() {
        namespace dq = datakit::qv57;
        // The random suffix keeps parallel runs apart.
        root = std::filesystem::temp_directory_path() / ("qv57_market_bench_" + std::to_string(std::random_device{}()));
        session = std::make_unique<dq::PlatformSession>(root);
        datakit::writeFile(root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts()));
        datakit::writeFile(root / "daten" / "K7.MEN", dq::k7Men());
        datakit::writeFile(root / "daten" / "K7.DAT", dq::k7Dat());
        dq::writeWorld(root);
        for (int n = 0; n < 3; ++n) std::filesystem::create_directories(root / "save" / ("spiel" + std::to_string(n)));
        // Both generators start from a fixed value, so runs begin from the same random state.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        Basisdaten_Laden();
        Aktueller_Slot = 0;
        // The menu answers must be in place before Neues_Spiel_Fragen asks for them, since nobody
        // is there to click.
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Menue_Antworten.Einstellungen[0] = 1;
        Menue_Antworten.Einstellungen[1] = 0;
        Menue_Antworten.Einstellungen[2] = 0;
        Menue_Antworten.Einstellungen[3] = 0;
        Menue_Antworten.Einstellungen[4] = 4;
        ok = !Neues_Spiel_Fragen();
    }
    ~Game() {
        // Game data and session are given up before the directory they were built on is deleted.
        Spieldaten_Freigeben();
        session.reset();
        std::filesystem::remove_all(root);
    }
    bool ok = false;
};

// Created on first use and shared by both benchmarks, so changes one makes to the market are still
// there for the other.
Game& game() {
    static Game g;
    return g;
}

void BM_Kaeufer_Suchen(benchmark::State& state) {
    if (!game().ok) state.SkipWithError("no new game");
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(7, &first, &count);
    // Puts the fourth player of club 7 on the market window's first slot, without his flag bits.
    Kader_Slots[Marktfenster_Erster_Slot] = Kader_Slots[first + 3] & 0x0FFF;
    uint8_t* e = Marktplatz(0);
    std::memset(e, 0, Pool_Eintrag_Groesse);
    Feld_I16_Setzen(e + TE::Verkaeufer, 7);
    Feld_I32_Setzen(e + TE::Forderung, 1000000);
    Feld_I32_Setzen(e + TE::Gehaltsforderung, 20000);
    for (auto _ : state) {
        // Resets the four bidder fields inside the loop, so each search starts from the same
        // entry; this small cost is part of the measured time.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
        benchmark::DoNotOptimize(Kaeufer_Suchen(Marktfenster_Erster_Slot, e, 0, 1));
    }
}
BENCHMARK(BM_Kaeufer_Suchen)->Unit(benchmark::kMillisecond);

void BM_Markt_Woche(benchmark::State& state) {
    if (!game().ok) state.SkipWithError("no new game");
    // The market is not reset between rounds: each week starts from what the previous refill left.
    for (auto _ : state) {
        Transfermarkt_Entscheiden(0);
        Transfermarkt_Auffuellen();
    }
}
BENCHMARK(BM_Markt_Woche)->Unit(benchmark::kMillisecond);

}  // namespace
