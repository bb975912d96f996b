// PNG files of the screen (libpng).
#pragma once

#include <cstdint>
#include <string>

#include "host/display.h"

namespace host::detail {

/// An 8-bit palettised picture; rows are pitch bytes apart.
bool writePngIndexed(const std::string& path, uint32_t width, uint32_t height, const uint8_t* indices,
                     int32_t pitch, const PaletteEntries& palette);
/// A picture of 0xAARRGGBB pixels, written as RGB.
bool writePngArgb(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels);

}  // namespace host::detail
