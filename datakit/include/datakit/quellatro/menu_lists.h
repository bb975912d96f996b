// The front end's tables of ready-made games: Data\Scenario.txt, Data\ScenarioMultiplayer.txt
// and Data\Tutorial.txt. Each holds a count, then per entry its name, its description spread
// over one or more tab-separated fields (the first opening with "[", the last closing with "]",
// "~" a line break) and its file name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace datakit::quellatro {

struct ScenarioListEntry {
    std::string name;
    std::vector<std::string> descriptionFields;  // written as they stand, brackets included
    std::string file;
};

std::string scenarioTableText(const std::vector<ScenarioListEntry>& entries);
bool writeScenarioTable(const std::filesystem::path& file, const std::vector<ScenarioListEntry>& entries);

std::vector<ScenarioListEntry> defaultScenarios();
std::vector<ScenarioListEntry> defaultMultiplayerScenarios();
std::vector<ScenarioListEntry> defaultTutorials();

}  // namespace datakit::quellatro
