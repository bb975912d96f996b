// The gfx.bin pictures of the set-up menu's pool, training and tactics pages, the newspaper
// and the transfer decision screen.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawSetupPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
