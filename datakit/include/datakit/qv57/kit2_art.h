// The gfx.bin pictures of the interface kit's lists, tables, calculator, clock, symbols, world
// map and scroll ball, and the crest, flag and hand files.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not one of these.
bool drawKit2Picture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
