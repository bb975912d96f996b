// The football world of the default installation: the menu block K7.MEN, the formations of
// K7.DAT and the world file K7D.MAN (invented clubs, players and referees), the latter written
// through the game's own data-editor writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

struct Editor_Daten_Block;

namespace datakit::qv57 {

/// The 864-byte menu and settings block.
std::vector<uint8_t> k7Men();
/// Two match modes x eight formations: 11 x and 11 y pitch points (32-bit), then the role
/// bytes (2 x 8 x 4 x 11).
std::vector<uint8_t> k7Dat();
/// Fills a working copy with the default world.
void fillWorld(Editor_Daten_Block& d);
/// Writes K7D.MAN into the installation through the game's data-editor writer; a caller may
/// change the world before it is written.
bool writeWorld(const std::filesystem::path& installDir, void (*change)(Editor_Daten_Block&) = nullptr);
/// The spoken-name sample numbers of the players: one a surname, from the first on, numbered
/// in the order the surnames first occur; the commentary plays number n from "C<n>.WAV".
constexpr int kSpokenNameFirst = 1000;
/// At most as many distinct surnames as the name parts make (240 German, 4 x 120 of the
/// neighbour nations, 100 others).
constexpr int kSpokenNames = 820;
/// Byte offset of block 27 (the first optional block) of a K7D.MAN image.
size_t k7dOptionalStart(const std::vector<uint8_t>& file);

}  // namespace datakit::qv57
