// The front end's own files beyond its tables: the saved games its load pages list (chunk
// files written by the program's own chunk-file code, options in chunk 25) and the tutorial
// overview (Tutorials\Tutorial1.txt: a count, then per slide a 256-colour picture with a palette
// of its own and a short spoken narration).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/game_setup.h"

namespace datakit::quellatro {

/// One saved game: its path under the installation ("Saved Games\Week 3.02"), the options of
/// its chunk 25 (none: a file without that chunk) and its last-write time in seconds since 1970.
struct SavedGameFixture {
    std::string file;
    std::optional<GameOptions> options;
    int64_t writtenAt = 0;
};

/// The first of the fixtures' times, 1999-12-05 12:00:00 UTC.
inline constexpr int64_t kFixtureTime = 944395200;

/// Single-player saves of slots 2, 3 (two files), 7 (a name that is only a dot and its
/// extension, without chunk 25) and 12 (the auto-save); multiplayer saves a minute or two apart,
/// one of them of a multiplayer scenario (game type 4).
std::vector<SavedGameFixture> savedGameFixtures();
/// The file's bytes, written by the program's chunk-file code.
std::vector<uint8_t> savedGameBytes(const SavedGameFixture& game);
bool writeSavedGame(const std::filesystem::path& installDir, const SavedGameFixture& game);
/// Sets a saved game's last-write time (seconds since 1970), which orders the load pages' lists.
bool setSavedGameTime(const std::filesystem::path& file, int64_t seconds);
bool writeSavedGameFixtures(const std::filesystem::path& installDir);

/// The overview of the first tutorial: picture and narration files, in slide order.
struct OverviewSlide {
    std::string picture;
    std::string narration;
};
std::vector<OverviewSlide> tutorialOverviewSlides();
/// Tutorials\Tutorial1.txt with its pictures and narrations.
bool writeTutorialOverview(const std::filesystem::path& installDir);
/// The narrations' length in sample frames (22050 per second).
inline constexpr uint32_t kNarrationFrames = 11025;

}  // namespace datakit::quellatro
