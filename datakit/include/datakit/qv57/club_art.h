// The full-screen overlays of the club windows: the player card's data page (516) and
// statistics page (515) and the club information window (797), each a panel over a transparent
// surround (the colour of the first pixel).
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n when it is one of the overlays; false otherwise.
bool drawClubWindowPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
