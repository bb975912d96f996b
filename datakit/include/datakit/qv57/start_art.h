// The gfx.bin pictures of the start menus and the file dialog: the start sheets with their mode
// pictures, dial piles, switches and buttons, the digit strips, the backgrounds of the start,
// club choice and manager choice, their buttons, the label font sheet, the dialog's art and the
// data editor's pop-ups (search window and field, stadium kinds and panel, region map, pin, mask).
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not one of these.
bool drawStartPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// The label font sheet (picture 685): characters 32-126 and the German letters in a
/// proportional sheet of w x h.
Picture565 labelSheet(int w, int h);

}  // namespace datakit::qv57
