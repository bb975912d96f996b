// The gfx.bin pictures of the finance menu: the six real-estate kind tiles (175), the ten
// objects of each kind (176-181) and the bank's picture on the credit page (213).
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not one of these.
bool drawFinancePicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
