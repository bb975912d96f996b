// Writer of Data\street.ver and Data\street.hor, the names the streets are given from: one
// name a line, 509 for the north-south streets and 448 for the east-west ones.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace datakit::quellatro {

inline constexpr size_t kVerticalStreetNames = 509;
inline constexpr size_t kHorizontalStreetNames = 448;

/// `count` distinct names ("Elm Street", "3rd Avenue", ...), one a line.
std::string streetNamesText(size_t count, bool horizontal);

/// Writes both files into DIR\Data.
bool writeStreetNames(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
