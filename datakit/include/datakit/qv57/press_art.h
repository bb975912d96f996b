// The gfx.bin picture of the match report (the newspaper page the report is printed on) and
// the newspaper's special pictures.
#pragma once

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not the newspaper.
bool drawPressPicture(Picture565& sheet, int n, int x, int y, int w, int h);

/// The special pictures sonder0.all .. sonder3.all a news item can show (70 x 70, key 0 around
/// the symbol): a cup, a red card, a ball and a bank note.
constexpr int Sonder_Bilder = 4;
Picture565 sonderPicture(int n);

}  // namespace datakit::qv57
