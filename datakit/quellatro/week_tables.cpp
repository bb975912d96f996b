#include "datakit/quellatro/week_tables.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {

std::vector<std::string> defaultLastWeekReportTexts() {
    return {"The order was not carried out.",
            "The order was carried out successfully.",
            "%s was arrested while carrying out the order.",
            "The order was called off.",
            "The order failed.",
            "%s was killed while carrying out the order.",
            "%s was wounded while carrying out the order.",
            "%s refused to carry out the order.",
            "The target could not be found.",
            "The target was too well guarded.",
            "The order ran out of time.",
            "%s walked out on the gang during the order.",
            "The order went badly wrong."};
}

std::string lastWeekReportText(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += t + "\r\n";
    return out;
}

std::vector<HallOfFameLine> defaultHallOfFame() {
    // Falling scores; figures that fit them; looks varied over both sexes and the groups.
    return {
        {"Salvatore", "Moretti", "The Boss", {95, 420, 180, 2400000, 0, 0, 1, 3, 1, 2, 0, 1}},
        {"Johnny", "Callahan", "Knuckles", {88, 360, 150, 1900000, 0, 0, 0, 5, 2, 4, 1, 3}},
        {"Rosa", "Delgado", "Red Rose", {80, 300, 130, 1500000, 0, 1, 2, 2, 0, 1, 0, 2}},
        {"Abe", "Goldberg", "The Brain", {72, 250, 110, 1200000, 0, 0, 3, 7, 3, 5, 1, 4}},
        {"Frankie", "Russo", "Two Guns", {64, 200, 95, 900000, 0, 0, 1, 9, 1, 0, 0, 5}},
        {"Declan", "O'Hara", "Shamrock", {56, 160, 80, 700000, 0, 0, 0, 11, 2, 3, 1, 6}},
        {"Lucy", "Marsh", "Lady Luck", {48, 120, 65, 500000, 0, 1, 0, 4, 3, 6, 0, 1}},
        {"Vito", "Castellano", "Slick", {40, 90, 50, 350000, 0, 0, 1, 13, 0, 2, 1, 2}},
        {"Eddie", "Kowalski", "The Hammer", {32, 60, 40, 220000, 0, 0, 3, 15, 1, 7, 0, 3}},
        {"Mickey", "Flynn", "Lucky", {24, 35, 30, 120000, 0, 0, 0, 17, 2, 1, 1, 4}},
        {"Tony", "Bruno", "Kid", {16, 15, 20, 60000, 0, 0, 1, 19, 3, 4, 0, 0}},
    };
}

std::string hallOfFameText(const std::vector<HallOfFameLine>& entries, int count) {
    std::string out = std::to_string(count < 0 ? static_cast<int>(entries.size()) : count) + "\r\n";
    for (const HallOfFameLine& e : entries) {
        out += e.first + "\t" + e.second + "\t" + e.nick;
        for (int32_t n : e.numbers) out += "\t" + std::to_string(n);
        out += "\r\n";
    }
    return out;
}

DATAKIT_GENERATOR(quellatro, week_tables) {
    return writeFile(dir / "Data" / "LastWeekReport.txt", lastWeekReportText(defaultLastWeekReportTexts())) &&
           writeFile(dir / "Data" / "DefaultHST.txt", hallOfFameText(defaultHallOfFame()));
}

}  // namespace datakit::quellatro
