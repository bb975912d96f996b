// Player portraits and manager pictures drawn by code: sppic.bin entries (40 x 46, 5-6-5) and
// manager PCX files (104 x 112, 8 bits with a palette).
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// A face for portrait number n.
Picture565 portraitFace(int n);
/// sppic.bin of `count` entries, entry n drawn by portraitFace(n).
std::vector<uint8_t> sppicFile(int count);
/// Entries given as pictures (each 40 x 46).
std::vector<uint8_t> sppicFile(const std::vector<Picture565>& entries);
/// A manager picture as an 8-bit PCX of w x h.
std::vector<uint8_t> managerPcx(int n, int w = 104, int h = 112);

}  // namespace datakit::qv57
