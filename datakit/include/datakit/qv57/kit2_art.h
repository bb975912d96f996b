// The gfx.bin pictures of the interface kit's lists, tables, calculator, clock, symbols, world
// map and scroll ball, and the crest, flag and hand files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not one of these.
bool drawKit2Picture(Picture565& sheet, int n, int x, int y, int w, int h);

/// Crest n drawn at size x size (0 transparent).
Picture565 drawCrest(int n, int size);
/// wappen.img: 131 entries of 12,544 bytes, 5-5-5 then 5-6-5 (entry 0 holds crest 131).
std::vector<uint8_t> wappenImg();
/// The rotating crest n: 64 frames of 56 x 56 in a 3584 x 56 strip.
Picture565 rotatingStrip(int n);
/// The waving flag f: 16 frames of 60 x 48 in a 960 x 48 strip.
Picture565 wavingFlag(int f);
/// The crest icons, 26 a row, with the key colour as its first pixel.
Picture565 iconSheet();
/// hand.img: five 60 x 54 pictures at 5-6-5.
std::vector<uint8_t> handImg();
/// The crest, flag and hand files of an installation in `dir` and the CD's crest files: the
/// rotating and large crests of crests 1 to `crests`, the large pictures packed when asked.
bool writeCrestFiles(const std::filesystem::path& dir, int crests, bool packed);

}  // namespace datakit::qv57
