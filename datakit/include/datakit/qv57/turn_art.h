// The turn screen's pictures of gfx.bin, drawn as what they stand for: the main background with
// its desk, the menus' page backgrounds, the newspaper symbol, the parting picture and the
// window bar's icons.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n into the sheet when it is one of the turn screen's; false otherwise.
bool drawTurnPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
