// Writers of the strategy game's text tables: plain .txt and the scrambled .xtx form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace datakit::quellatro {

/// The .xtx form of a text: whole 32-bit words XORed with the game's scrambling value, the
/// first trailing byte inverted once per trailing byte.
std::vector<uint8_t> scrambleXtx(std::string_view text);

/// Writes text as a scrambled .xtx file. False on failure.
bool writeXtx(const std::filesystem::path& path, std::string_view text);

}  // namespace datakit::quellatro
