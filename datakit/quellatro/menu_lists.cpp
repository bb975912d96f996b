#include "datakit/quellatro/menu_lists.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {

std::string scenarioTableText(const std::vector<ScenarioListEntry>& entries) {
    std::string text = std::to_string(entries.size()) + "\r\n";
    for (const ScenarioListEntry& e : entries) {
        text += e.name + "\t";
        for (const std::string& f : e.descriptionFields) text += f + "\t";
        text += e.file + "\r\n";
    }
    return text;
}

bool writeScenarioTable(const std::filesystem::path& file, const std::vector<ScenarioListEntry>& entries) {
    return writeFile(file, scenarioTableText(entries));
}

std::vector<ScenarioListEntry> defaultScenarios() {
    return {{"The Waterfront", {"[The docks are split between two families.", "Take the warehouses before winter.]"},
             "Waterfront.sce"},
            {"Little Italy", {"[One street, three gangs.~The last one standing runs the neighbourhood.]"},
             "Little Italy.sce"}};
}

std::vector<ScenarioListEntry> defaultMultiplayerScenarios() {
    return {{"Four Corners", {"[Each gang starts in a corner of the city.~First to a hundred blocks wins.]"},
             "Four Corners.sce"},
            {"Downtown Rush", {"[Everyone starts downtown with little money", "and no friends.]"}, "Downtown Rush.sce"}};
}

std::vector<ScenarioListEntry> defaultTutorials() {
    return {{"Running a Gang", {"[Hire hoods, buy a business and give your first orders.]"}, "Tutorial1.sav"}};
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, menu_lists) {
    namespace dq = datakit::quellatro;
    return dq::writeScenarioTable(datakit::installPath(dir, "Data\\Scenario.txt"), dq::defaultScenarios()) &&
           dq::writeScenarioTable(datakit::installPath(dir, "Data\\ScenarioMultiplayer.txt"),
                                  dq::defaultMultiplayerScenarios()) &&
           dq::writeScenarioTable(datakit::installPath(dir, "Data\\Tutorial.txt"), dq::defaultTutorials());
}
