// The statistics screens' pictures: the trophy icons, the high-score and goal-scorer headers
// and the card picture karten.img.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawStatisticsPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// karten.img: the yellow, yellow-red and red cards (114 x 23), 5-6-5 at 0, 5-5-5 at 5,244.
std::vector<uint8_t> kartenImg();

}  // namespace datakit::qv57
