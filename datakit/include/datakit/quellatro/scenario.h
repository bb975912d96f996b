// Ready-made games of the front end's scenario lists: a city built from a fixed seed, with its
// gangs, police, FBI, election and last week's report, written as a world file by the game's
// own writer. The same seed gives the same bytes on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace datakit::quellatro {

/// Builds the city of a new game from the seed inside the installation (its data tables
/// written already) and writes it as the world file `file` ("Scenarios\\Waterfront.sce").
bool writeScenario(const std::filesystem::path& installDir, const std::string& file, uint32_t seed);

}  // namespace datakit::quellatro
