// The dates menu's pictures: the move arrow's heads, the training-camp page's buttons, plates,
// marker, spot, rating labels and marks, the sixteen camp places, the booking dialog, the club
// change's table step, and the backgrounds of the two camp maps.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawDatesPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
