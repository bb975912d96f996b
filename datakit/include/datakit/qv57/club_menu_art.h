// The club menu's pictures: the balance strip, the marketing pictures (panorama boards and
// ends, marks, logos, the TV page and its animation, the investment areas), the staff
// categories and portraits, and the palette-coded shirt layers atrikot.all and btrikot.all.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawClubMenuPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// The 302 x 191 shirt layers as 8-bit shade indices (0 empty, 1-31 a shade): layer 0 the
/// body (atrikot.all), layer 1 the sleeves and collar (btrikot.all).
std::vector<uint8_t> shirtLayer(int layer);
/// The shade table of gfx.bin 219: 32 shades of each of the 16 shirt colours.
uint16_t shirtShade(int colour, int shade);

}  // namespace datakit::qv57
