// PNG files of the screen (libpng).
#pragma once

#include <cstdint>
#include <string>

#include "host/display.h"

namespace host::detail {

/// Small files (stored pictures compared byte for byte) or quick ones (a run's every frame).
enum class PngSpeed { Small, Fast };

/// An 8-bit palettised picture; rows are pitch bytes apart.
bool writePngIndexed(const std::string& path, uint32_t width, uint32_t height, const uint8_t* indices,
                     int32_t pitch, const PaletteEntries& palette, PngSpeed speed = PngSpeed::Small);
/// A picture of 0xAARRGGBB pixels, written as RGB.
bool writePngArgb(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels,
                  PngSpeed speed = PngSpeed::Small);

}  // namespace host::detail
