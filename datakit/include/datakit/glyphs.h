// Glyphs rasterised from the DejaVu fonts through FreeType, one bit a pixel (no
// anti-aliasing), for the programs' own bitmap font formats; and code page 437.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

/// One rasterised character: its advance and its pixels placed on the font's line box.
struct Glyph {
    int advance = 0;             ///< pixels to the next character
    int width = 0;               ///< cell width (at least the advance)
    std::vector<uint8_t> cells;  ///< width x line height, 1 ink, 0 background
};

struct GlyphFont {
    int lineHeight = 0;  ///< ascender to descender in pixels
    int ascender = 0;
    bool ok = false;
};

/// Rasterises the given Unicode characters at a pixel size from a DejaVu face
/// ("DejaVuSans.ttf", "DejaVuSansMono.ttf", ...; looked up in the system's font folders).
/// Characters the face lacks come back as empty cells with the advance of a blank.
GlyphFont rasteriseGlyphs(const std::string& face, int pixelSize, const std::vector<uint32_t>& characters,
                          std::vector<Glyph>& out);

/// The Unicode character of a code page 437 byte.
uint32_t cp437ToUnicode(uint8_t byte);

}  // namespace datakit
