// The gfx.bin picture of the match report: the newspaper page the report is printed on.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not the newspaper.
bool drawPressPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
