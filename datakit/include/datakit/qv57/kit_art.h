// The interface kit's layered files, drawn by code: soft masks, glows and colour layers of
// "alpha0.img", "alpha1.img", "alpha50.img", "alpha51.img" and the shapes "alpha%d.img", and the
// gfx.bin pictures the kit draws (faces, plates, strips, panel, symbols, bar, corners).
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// The eleven text-button colours (5-6-5).
extern const uint16_t kTextButtonColours[11];

/// Icon-button masks and layers: 40,960 bytes.
std::vector<uint8_t> alpha0Img();
/// Text-button masks and eleven colours' layers: 253,440 bytes.
std::vector<uint8_t> alpha1Img();
/// Function-key hover and pressed masks: 62,720 bytes.
std::vector<uint8_t> alpha50Img();
/// The 20 x 20 frame edge template: 400 bytes.
std::vector<uint8_t> alpha51Img();
/// Shape file n (2-42 but 27) of w x h: alpha, 5-5-5 and 5-6-5 layers, 5 w h bytes; empty for
/// a number without a shape.
std::vector<uint8_t> alphaShapeImg(int n);
/// Width and height of shape file n; false for a number without a shape.
bool alphaShapeSize(int n, int* w, int* h);

/// Draws kit picture n of gfx.bin at (x, y, w, h); false when n is not one of the kit's.
bool drawKitPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// The text-button shadow plate at (0, 400) of buttons.all.
void drawTextButtonShadow(Picture565& sheet, int x, int y);

}  // namespace datakit::qv57
