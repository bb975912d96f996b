// What the numbered pictures of gfx.bin look like: the title, the colour tables the game reads
// its text and interface colours from, the play-time digits, flags, and a labelled plate for
// every other number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// The text colours of the two colour tables (pictures 164 and 165), 5-6-5.
extern const uint16_t kTextColours[16];
extern const uint16_t kTextColours2[16];
/// The interface colour strip (picture 166), pixels 0 to 31.
extern const uint16_t kInterfaceStrip[32];

void drawSheetBackground(Picture565& sheet, const std::string& name);
/// Draws picture n of the builder's list at (x, y, w, h) of its source sheet.
void drawGfxPicture(Picture565& sheet, int n, int x, int y, int w, int h);

/// Every source sheet of the builder, drawn.
std::map<std::string, Picture565> drawGfxSources();
/// An .all file with 16- and 15-bit variants (packed when large).
bool writeAllSource(const std::filesystem::path& path, const Picture565& p);

}  // namespace datakit::qv57
