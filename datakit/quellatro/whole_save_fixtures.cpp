// Whole saved games for the program runs that begin from a game in play.
#include "city/city.h"
#include "datakit/generator.h"
#include "datakit/quellatro/whole_saves.h"

namespace datakit::quellatro {

namespace {

// Three machines' saves of one network game on the local network, "Chicago", at the start of
// its first week with the clock at its top speed: Louie's (the host, red), Bugs's (green) and
// Dion's (blue), a minute apart, the host's the newest. Each machine's installation is to keep
// only its own.
bool WriteChicagoForThree(const std::filesystem::path& dir) {
    NewGameChoice choice;
    choice.network = {"Chicago", {{"Louie", 1}, {"Bugs", 2}, {"Dion", 3}}};
    WholeGame game(dir, choice);
    if (!game.ready()) return false;
    game.world().m_TickStep = 10;
    size_t k = 0;
    for (const char* name : {"Louie", "Bugs", "Dion"}) {
        const std::string file = std::string("Multiplayer Saved Games\\Chicago ") + name + ".011";
        if (!game.save(file, kFixtureTime + 120 - 60 * static_cast<int64_t>(k), k)) return false;
        ++k;
    }
    return true;
}

}  // namespace

}  // namespace datakit::quellatro

DATAKIT_VARIANT(quellatro, chicago_for_three) {
    return datakit::quellatro::WriteChicagoForThree(dir);
}
