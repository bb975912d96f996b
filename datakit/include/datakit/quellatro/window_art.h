// The sheets of the windows over the city map, in the window frame's wood-and-brass style:
// graphics\TagButtons.spr (the hood orders window's two view buttons: 0 "Names" lit, 1 "Names",
// 2 "Orders" lit, 3 "Orders").
#pragma once

#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

/// The size of a view button of the orders window.
inline constexpr int kTagButtonWidth = 60;
inline constexpr int kTagButtonHeight = 18;
std::vector<SprSprite> tagButtonSprites();

bool writeWindowArt(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
