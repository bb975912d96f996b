// The gfx.bin pictures of the data editor: the referee scales, the strength stars and the
// league-label sheet.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture 155 (two rows of four 28 x 15 scale cells, each plain and lit side by side),
/// 156 (three 54 x 24 cells of one, two and three stars on the key colour 0) or 157 (a
/// proportional label sheet 23 pixels high) at (x, y, w, h); false for other numbers.
bool drawEditorPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
