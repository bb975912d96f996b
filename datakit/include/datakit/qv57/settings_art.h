// The settings screens' pictures: the 3-D page's thirteen option pictures and the display
// panel's icons of the leagues, foreign tables, special matches and cups.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawSettingsPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
