// Writers of the city's own start files: Data\Business Suspicion.txt (150 rows of 15 values
// 0..2), data\Hoods.txt (the named hoods one can hire) and Graphics\Headquarters.spr (the
// map's headquarters and building icons).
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

struct SprSprite;
/// Frames of Graphics\Headquarters.spr: 0..8 plain markers, 9..20 three sets of four gang
/// flags, 21..33 the municipal buildings, 34..37 gang flags, 38 the player's own mark.
inline constexpr int kHeadquartersFrameCount = 39;
/// The icons, drawn by code.
std::vector<SprSprite> headquartersSprites();

}  // namespace datakit::quellatro
