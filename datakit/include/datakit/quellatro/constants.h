// Writer of Data\Constants.txt, the 138 numbers that tune the people of the city.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::quellatro {

/// The default values, constant 1 first. Every range used as a modulus and every divisor is
/// positive.
std::vector<int32_t> defaultConstants();

/// The file text: one number a line with a comment naming it, the first `count` numbers only.
std::string constantsText(const std::vector<int32_t>& values, size_t count = 138);

/// Constants used as a modulus or a divisor (1-based).
const std::vector<int>& constantsThatDivide();

}  // namespace datakit::quellatro
