// The strategy game's 256-colour palette for generated pictures, videos and graphics\game.pal.
// Index 0 is black (transparent in every colour-keyed copy). The greys sit at the indices the
// display device's fixed grey remap table uses, brightest last, so remapped pictures stay
// plausible; the rest are sixteen hue ramps of sixteen levels, with a few interface colours
// the screens name set apart.
#pragma once

#include <filesystem>
#include <string>

#include "datakit/quellatro/bmp_file.h"

namespace datakit::quellatro {

const Palette256& gamePalette();

/// Named indices of the palette, for pictures drawn by code.
namespace pal {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kLightGrey = 248;
constexpr uint8_t kMidGrey = 174;
constexpr uint8_t kDarkGrey = 65;
constexpr uint8_t kInk = 134;        ///< dark text on light boxes
constexpr uint8_t kParchment = 253;  ///< light box fill
constexpr uint8_t kPaper = 251;      ///< page fill
constexpr uint8_t kFrame = 247;      ///< dark brown borders
constexpr uint8_t kGold = 21;
constexpr uint8_t kWarning = 176;
/// The gang colours by gang code: red, green, blue, orange (the menus number them 1 to 4).
constexpr uint8_t kGang[4] = {188, 8, 227, 209};
/// The window controls' fixed text and fill pairs: hover text on the dark frame colour, the
/// message box's text on its fill, the lists' and fields' text on the page fill.
constexpr uint8_t kTipInk = 9;
constexpr uint8_t kBoxInk = 76;
constexpr uint8_t kBoxFill = 245;
constexpr uint8_t kListInk = 136;
/// Ramp r (0..15), level l (0 dark..15 light); never lands on a reserved index.
uint8_t ramp(int r, int l);
}  // namespace pal

/// graphics\game.pal: three header lines, then red, green, blue of entries 0..255 in decimal.
std::string gamePalText();
bool writeGamePal(const std::filesystem::path& path);

}  // namespace datakit::quellatro
