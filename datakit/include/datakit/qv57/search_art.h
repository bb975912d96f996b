// The gfx.bin pictures of the player search's squad chart: the trait-balance symbols and the
// value-development mark.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture 18 (ten 18 x 18 balance symbols 0-4, the squad's five in a second colour) or
/// 19 (the 12 x 36 mark) at (x, y, w, h) of its sheet, on the key colour 0; false for others.
bool drawSearchPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
