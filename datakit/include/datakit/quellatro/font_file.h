// The strategy game's fonts: sprite files whose sprite i is the glyph of the Windows-1252
// byte i (256 glyphs), rasterised from DejaVu. The y offset places each glyph below the top
// of the line; the x offset and the spare values stay 0. Glyph pixels are the ink index,
// with a lighter edge index where FreeType's coverage is partial, so plain drawing shows
// the font's own colours and one-colour drawing takes every non-zero pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

struct FontStyle {
    std::string face = "DejaVuSans.ttf";  ///< file name in dejaVuFolder()
    int pixelSize = 11;
    uint8_t ink = 134;
    uint8_t edge = 174;
    bool pictures = false;  ///< the interface font's small pictures at 20-29 and 141
    bool bars = false;      ///< the skill-bar glyphs: 141 half a bar, 142 a whole one
};

/// The 256 glyph sprites; empty when the face cannot be opened.
std::vector<SprSprite> buildFontSprites(const FontStyle& style);
bool writeFontFile(const std::filesystem::path& path, const FontStyle& style);

}  // namespace datakit::quellatro
