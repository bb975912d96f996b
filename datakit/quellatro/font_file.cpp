/*
 * Turns a font face into the 256 sprites of a game font, one for each byte value, and writes them
 * as a sprite file. buildFontSprites opens the face and picks a drawing for each byte: a skill
 * bar, a small picture, a blank or the rasterised letter. Bytes are read as Windows-1252. A byte's
 * value is its place in the result, so each pass through the loop must add exactly one sprite.
 */
#include "datakit/quellatro/font_file.h"

#include <algorithm>

#include "datakit/glyphs.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

SprSprite glyphSprite(const RenderedGlyph& g, int ascender, const FontStyle& style) {
    // A letter that reaches left of its origin is moved to column 0 instead of being cut. With an
    // advance of 7, a left of 1 and 5 columns of coverage the sprite is max(1, 6, 6) = 6 wide.
    const int left = std::max(0, g.left);
    int width = std::max({1, g.advance - 1, left + g.width});
    SprSprite s;
    // A glyph without rows, such as a space, still needs a sprite that carries its width.
    if (g.height == 0) {
        s = SprSprite::filled(width, 1, 0);
        return s;
    }
    s = SprSprite::filled(width, g.height, 0);
    s.yOffset = static_cast<int16_t>(std::max(0, ascender - g.top));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int col = left + x;
            if (col >= width) continue;
            uint8_t c = g.coverage[static_cast<size_t>(y) * g.width + x];
            if (c >= 128) s.at(col, y) = style.ink;
            else if (c >= 56) s.at(col, y) = style.edge;
        }
    return s;
}

// Small pictures of the interface font, drawn by code in a square cell of the line's height.
SprSprite picture(int code, int size) {
    const int n = std::max(7, size);
    SprSprite s = SprSprite::filled(n, n, 0);
    auto put = [&](int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < n && y < n) s.at(x, y) = c;
    };
    const int m = n / 2;
    switch (code) {
    case 20:  // dead: a grey cross
        for (int i = 1; i < n - 1; ++i) put(m, i, pal::kMidGrey);
        for (int i = 2; i < n - 2; ++i) put(i, n / 3, pal::kMidGrey);
        break;
    case 21:  // accountant: a gold coin
    case 22:  // lawyer: a blue seal
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Doubled coordinates keep the centre exact in whole numbers, even when n is even
                // and it falls between two pixels.
                int dx = 2 * x - (n - 1), dy = 2 * y - (n - 1);
                if (dx * dx + dy * dy <= (n - 1) * (n - 1))
                    put(x, y, code == 21 ? pal::kGold : pal::kGang[2]);
            }
        put(m, m, pal::kInk);
        break;
    case 141:  // flagged for arrest: a red flag on a pole
        for (int y = 0; y < n; ++y) put(1, y, pal::kDarkGrey);
        for (int y = 0; y < n / 2; ++y)
            for (int x = 2; x < n - 1; ++x) put(x, y, pal::kWarning);
        break;
    default: {  // carried weapons 23-29: a barrel of growing length over a grip
        // With n = 11, code 23 gets 2 pixels, 26 gets 6 and 29 gets 10. The barrel is flush with
        // the right edge and the grip hangs from its left end.
        int len = 2 + (code - 23) * (n - 3) / 6;
        for (int x = 0; x < len && x < n; ++x) put(n - 1 - x, m - 1, pal::kDarkGrey);
        for (int y = m - 1; y < n - 1; ++y) put(n - 1 - len + 1, y, pal::ramp(14, 6));
        break;
    }
    }
    return s;
}

// A skill-bar glyph: a solid block as high as the capitals, half as wide for the half bar,
// with a column of space after it.
SprSprite barGlyph(bool whole, int ascender, uint8_t ink) {
    const int height = std::max(4, ascender - 2);
    const int full = std::max(4, height * 2 / 3);
    const int width = whole ? full : std::max(2, full / 2);
    SprSprite s = SprSprite::filled(width + 1, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.at(x, y) = ink;
    s.yOffset = static_cast<int16_t>(std::max(0, ascender - height));
    return s;
}

}  // namespace

std::vector<SprSprite> buildFontSprites(const FontStyle& style) {
    auto face = GlyphRasteriser::open(dejaVuFolder() / style.face, style.pixelSize);
    if (!face) return {};
    std::vector<SprSprite> glyphs;
    glyphs.reserve(256);
    const int lineHeight = face->ascender() + face->descender();
    for (int b = 0; b < 256; ++b) {
        // Bars are tested before pictures, so a style with both flags draws 141 as the half bar,
        // not as the flag.
        if (style.bars && (b == 141 || b == 142)) {
            glyphs.push_back(barGlyph(b == 142, face->ascender(), style.ink));
            continue;
        }
        bool isPicture = style.pictures && ((b >= 20 && b <= 29) || b == 141);
        if (isPicture) {
            SprSprite p = picture(b, face->ascender());
            // The picture reaches one row below the baseline; the next line pulls it up when the
            // line has no room for that.
            p.yOffset = static_cast<int16_t>(std::max(0, face->ascender() - p.height + 1));
            if (p.yOffset + p.height > lineHeight) p.yOffset = static_cast<int16_t>(lineHeight - p.height);
            glyphs.push_back(std::move(p));
            continue;
        }
        uint32_t cp = windows1252ToUnicode(static_cast<uint8_t>(b));
        if (b < 32 || cp == 0) {
            glyphs.push_back(SprSprite::filled(std::max(1, style.pixelSize / 3), 1, 0));
            continue;
        }
        glyphs.push_back(glyphSprite(face->render(cp), face->ascender(), style));
    }
    return glyphs;
}

bool writeFontFile(const std::filesystem::path& path, const FontStyle& style) {
    auto glyphs = buildFontSprites(style);
    // An unopened face gives an empty list, and then no file is written.
    if (glyphs.size() != 256) return false;
    return writeSpriteFile(path, glyphs);
}

}  // namespace datakit::quellatro
