// Writers of the city's own start tables: Data\Business Suspicion.txt (150 rows of 15 values
// 0..2) and data\Hoods.txt (the named hoods one can hire).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit::quellatro {

/// 150 x 15 values 0..2, row by row.
std::vector<uint8_t> defaultBusinessSuspicion();
/// The file text: 15 numbers a line.
std::string businessSuspicionText(const std::vector<uint8_t>& values);

/// A named hood in the file's order: sex, Intelligence, the ten skills (Organization,
/// Business, Firearms, Fists, Knives, Arson, Explosives, Intimidation, Driving, Stealth), the
/// ethnic group, first-name, surname and nickname indexes, then the five appearance fields.
using HoodLine = std::array<uint8_t, 21>;
std::vector<HoodLine> defaultHoods();
/// The file text: the count, then one hood a line. `count` overrides the count written
/// (a negative value writes the real one).
std::string hoodsText(const std::vector<HoodLine>& hoods, int count = -1);

}  // namespace datakit::quellatro
