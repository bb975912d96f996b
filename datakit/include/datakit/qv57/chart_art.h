// The gfx.bin pictures of the shared drawing services: the bar pieces of the charts in four
// styles and six colours, the training marks in two sizes and the fixtures' weather symbols.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Piece widths of the bar styles 0-3, each with one column of the transparent key at the left.
extern const int kBarWidths[4];
/// The key colour of the pieces' first pixel.
constexpr uint16_t kBarKey = 0xF81F;
/// The six bar colours.
extern const uint16_t kBarColours[6];

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is none of these.
bool drawChartPicture(Picture565& sheet, int n, int x, int y, int w, int h);

}  // namespace datakit::qv57
