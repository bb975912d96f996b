// The sheets of the windows over the city map, in the window frame's wood-and-brass style:
// graphics\TagButtons.spr (the hood orders window's two view buttons: 0 "Names" lit, 1 "Names",
// 2 "Orders" lit, 3 "Orders"), Graphics\MessageButtons.spr (the message window's two button
// groups with their pressed and disabled looks) and Graphics\BuildingWindow.spr (the building
// window's three buttons in three looks, the no-portrait picture, the stars and goods icons).
#pragma once

#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

/// The size of a view button of the orders window.
inline constexpr int kTagButtonWidth = 60;
inline constexpr int kTagButtonHeight = 18;
std::vector<SprSprite> tagButtonSprites();

/// One button of the message window's bar.
inline constexpr int kMessageButtonWidth = 20;
inline constexpr int kMessageButtonHeight = 16;
std::vector<SprSprite> messageButtonSprites();

/// The building window's buttons stand in 26-pixel steps; the stars 16 pixels apart.
inline constexpr int kBuildingButtonSide = 24;
inline constexpr int kNoPortraitSide = 64;
inline constexpr int kStarSide = 14;
inline constexpr int kGoodsIconWidth = 24;
inline constexpr int kGoodsIconHeight = 20;
std::vector<SprSprite> buildingWindowSprites();

bool writeWindowArt(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
