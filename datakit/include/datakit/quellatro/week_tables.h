// Writers of the week's end tables: Data\LastWeekReport.txt (the report's 13 texts, one a line)
// and Data\DefaultHST.txt (the hall of fame's 11 default entries, best first).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit::quellatro {

/// The 13 texts: 0..11 by an order's outcome code, 12 in place of 4; 2, 5, 6, 7 and 11 take a
/// name ("%s").
std::vector<std::string> defaultLastWeekReportTexts();
std::string lastWeekReportText(const std::vector<std::string>& texts);

/// A default hall-of-fame entry: three names, then score, territory, hoods, wealth, the fifth
/// figure, gender, ethnic group, head, hair, eyes, nose and mouth.
struct HallOfFameLine {
    std::string first, second, nick;
    std::array<int32_t, 12> numbers;
};
std::vector<HallOfFameLine> defaultHallOfFame();
/// The file text: the count (`count` overrides it; negative writes the real one), then one
/// entry a line, fields separated by tabs.
std::string hallOfFameText(const std::vector<HallOfFameLine>& entries, int count = -1);

}  // namespace datakit::quellatro
