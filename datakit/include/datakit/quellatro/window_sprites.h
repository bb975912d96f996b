// The window framework's two sheets, in one dark-wood-and-brass style:
// graphics\Sprites.spr (the frame sheet): frame pieces 0..7 (32-pixel tiles: 0 top-left of
// title style 1, 1 top-right, 2 top, 3 left, 4 right, 5 bottom-left, 6 bottom-right, 7 bottom),
// the cursors 8..15 and 20, the top-left pieces 16, 17, 18 of title styles 0, 2, 3 and the
// waiting pointer 25..36; graphics\WindowIcons.spr (the icon sheet): strip n at frame n - 1
// (strips 1, 2, 3, 4, 5, 7, 8, 82) on 24-pixel slots, the strip filler 8, the pressed and "on"
// images 9..87 and the icon marker 78.
#pragma once

#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

/// Frame widths of the sprite frame: left, right and bottom edges, and the title bar's height.
inline constexpr int kFrameSide = 8;
inline constexpr int kFrameTitle = 20;
/// Height of every icon strip.
inline constexpr int kIconStripHeight = 20;

/// The number of 24-pixel slots of an icon strip.
int iconStripSlots(int strip);

std::vector<SprSprite> frameSheetSprites();
std::vector<SprSprite> iconSheetSprites();
/// Both sheets under the installation folder.
bool writeWindowSprites(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
