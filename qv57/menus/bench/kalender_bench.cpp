// The season calendar on a headless screen: both work files written, and the table of a
// season's day kinds built from them and shown.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_spiel.h"
#include "menus/kalender.h"
#include "platform/display/rastport.h"

namespace {

void BM_Kalender_Dateien_Und_Tabelle(benchmark::State& state) {
    if (!benchspiel::game().ok) state.SkipWithError("no game on the screen");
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
