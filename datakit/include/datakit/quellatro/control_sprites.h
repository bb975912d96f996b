// The window controls' sheets, in the window frame's wood-and-brass style:
// graphics\Clock.spr (the week clock: minute hands 1..25, day marks 26..30, hour hands 31..42,
// speed lamps 43..47, the face 48 and the face at the top speed 49) and
// graphics\ClockButtons.spr (slower 0..2 and faster 3..5: normal, pressed, disabled; the
// body's hit mask 9). Every clock frame is drawn at the clock's corner and carries its own
// offset. Graphics\Buttons.spr (the sprite buttons): frame n a button, n + 1 the same pressed;
// 0 and 2 blank, 4 "Cancel", 6 "Yes", 8 "No", 10 "OK", 12 "Continue", 14 "Disconnect". Frame
// 0's height is the height of a row of buttons. Graphics\Arrows.spr (the list controls'
// scroll arrows): 0 up, 1 down, 2 up pressed, 3 down pressed.
#pragma once

#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

/// The clock face's size: the clock's size on screen.
inline constexpr int kClockWidth = 96;
inline constexpr int kClockHeight = 96;

std::vector<SprSprite> clockSprites();
std::vector<SprSprite> clockButtonSprites();
/// The size of every sprite button (odd, so that a row's spare pixels divide unevenly).
inline constexpr int kSpriteButtonWidth = 83;
inline constexpr int kSpriteButtonHeight = 22;
std::vector<SprSprite> buttonSprites();
/// The size of a scroll arrow: about a list row high.
inline constexpr int kArrowWidth = 14;
inline constexpr int kArrowHeight = 14;
std::vector<SprSprite> arrowSprites();
/// The control sheets under the installation folder.
bool writeControlSprites(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
