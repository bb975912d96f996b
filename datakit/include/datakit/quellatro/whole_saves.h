// Whole saved games of the strategy game, made by the game's own code: a new game built from a
// generated installation as the session start builds one, played on for some ticks of the
// game's own simulation, changed by the caller, and written by the game's own save into a file
// of that installation, where its load pages list it.
//
// The game lives in the program's globals (the city, the pools, the display device): one
// WholeGame at a time, in a process that plays no game of its own (the datakit tool, or a test
// that only writes saves), and no headless backend running beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datakit/quellatro/front_end_files.h"
#include "frontend/game_setup.h"

class city;

namespace datakit::quellatro {

/// The leaders of a new game's four gangs, in gang order: first name and surname.
struct GangLeaderName {
    std::string first;
    std::string second;
};

/// A normal game: normal economy and opponents, 5000 dollars, 8 hoods and one business, at
/// 640 x 480.
GameOptions defaultGameOptions();

/// A player of a network game: his name in the session and his colour (1 red, 2 green,
/// 3 blue, 4 orange).
struct NetworkPlayer {
    std::string name;
    uint8_t colour = 0;
};

/// A network game on the local network (the HOST_NET_ADDRESS and HOST_NET_PORT settings, as
/// the programs read them): its session's name and its two to four players, the host first.
/// The gangs nobody plays are the computer's.
struct NetworkGame {
    std::string session;
    std::vector<NetworkPlayer> players;
};

/// What a new game is made of: the front end's choices.
struct NewGameChoice {
    /// The generator's seed the city is built from.
    uint32_t seed = 19290214;
    GameOptions options = defaultGameOptions();
    /// The four leaders; gang 0 is the player's. In a network game leader k is the set-up of
    /// colour k + 1, and a player's gang carries his name.
    GangLeaderName leaders[4] = {
        {"Alfonso", "Capone"}, {"Bugs", "Moran"}, {"Dion", "O'Banion"}, {"Hymie", "Weiss"}};
    /// Without players, a game of one player.
    NetworkGame network;
};

/// A game in the making. Built at construction; `ready()` says whether the new game was built.
class WholeGame {
public:
    /// A new game of the installation's data set, as the session start builds it from `choice`.
    /// The installation must hold the default data set (the generators' steps).
    WholeGame(const std::filesystem::path& installDir, const NewGameChoice& choice = {});
    ~WholeGame();
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    bool ready() const;
    /// The game's city (also the program's g_pCity while this object lives).
    city& world();
    /// Plays up to `ticks` simulation ticks of the working week at the clock's top speed; the
    /// week's end stops them early, and its pages are left to the game that loads the save.
    /// The ticks played. A network game is not played here: its steps wait for the other
    /// machines' turns, so it is saved as it stands at its start, as its first weekly save.
    int play(int ticks);
    /// Saves the game with the game's own save into `file`, a DOS path under the installation
    /// ("Saved Games\Law.03" is slot 3 of the player's saves), its last-write time `writtenAt`
    /// (seconds since 1970); a network game as the machine of player `player` saves it, with
    /// that machine's description of the session. True when written.
    bool save(const std::string& file, int64_t writtenAt = kFixtureTime, size_t player = 0);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// One whole save: the new game, the ticks played, the caller's change, the file.
struct WholeSave {
    std::string file;
    NewGameChoice choice;
    int ticks = 0;
    /// Runs after the ticks, before the save; false fails the write.
    std::function<bool(city&)> change;
    int64_t writtenAt = kFixtureTime;
};

/// Builds, plays, changes and saves one game into the installation; true when written.
bool writeWholeSave(const std::filesystem::path& installDir, const WholeSave& save);

}  // namespace datakit::quellatro
