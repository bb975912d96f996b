// The front end's own pictures, drawn by code in the game palette: the menu-button sprite set
// (button frames, the leader page's arrows and emblems, check marks), the gang flags and the
// main menu's background.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "datakit/quellatro/bmp_file.h"
#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

/// Graphics\Menu\Menu Buttons.spr: 0 and 15 the 192 x 24 buttons' frames (normal, disabled), 1
/// and 11 the 64 x 16 ones, 9 and 12 the 128 x 24 ones, 2 a pressed 128 x 24 frame, 3 and 4 the
/// male and female signs of the gender button, 5 and 6 back and forward arrows, 7 and 8 the face
/// and head marks, 10 the processor emblem, 13 and 14 a check mark on and off.
std::vector<SprSprite> menuButtonSprites();
/// Graphics\Menu\Flags.spr: 16 flags, sprite set x 8 + colour x 2 and the one after it a pair
/// (colours red, green, blue, orange).
std::vector<SprSprite> flagSprites();
/// Graphics\Menu\Main Menu.bmp.
BmpPicture mainMenuBackground();
/// Every page background of Graphics\Menu\ with its file name (640 x 480, 8 bits); the
/// tutorial's picture has a palette of its own.
struct MenuPage {
    std::string file;
    BmpPicture picture;
};
std::vector<MenuPage> menuPages();

bool writeMenuArt(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
