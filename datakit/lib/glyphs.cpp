// FreeType glyph rasteriser for the generated bitmap fonts.
#include "datakit/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace datakit {

namespace {

std::string findFace(const std::string& face) {
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/TTF", "/usr/local/share/fonts"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / face;
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// Code page 437, bytes 128-255.
const uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

uint32_t cp437ToUnicode(uint8_t byte) {
    return byte < 128 ? byte : kCp437High[byte - 128];
}

GlyphFont rasteriseGlyphs(const std::string& face, int pixelSize, const std::vector<uint32_t>& characters,
                          std::vector<Glyph>& out) {
    GlyphFont font;
    out.clear();
    const std::string path = findFace(face);
    if (path.empty()) return font;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return font;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &ft) ||
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize))) {
        if (ft) FT_Done_Face(ft);
        FT_Done_FreeType(library);
        return font;
    }
    font.ascender = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
    font.lineHeight = font.ascender + descender;
    int blankAdvance = pixelSize / 3;
    if (!FT_Load_Char(ft, ' ', FT_LOAD_TARGET_MONO))
        blankAdvance = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
    for (uint32_t ch : characters) {
        Glyph g;
        if (FT_Get_Char_Index(ft, ch) == 0 || FT_Load_Char(ft, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
            g.advance = g.width = blankAdvance;
            g.cells.assign(static_cast<size_t>(g.width * font.lineHeight), 0);
            out.push_back(std::move(g));
            continue;
        }
        const FT_GlyphSlot slot = ft->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const int left = slot->bitmap_left > 0 ? slot->bitmap_left : 0;
        g.width = std::max(g.advance, left + static_cast<int>(bm.width));
        if (g.width < 1) g.width = 1;
        g.cells.assign(static_cast<size_t>(g.width * font.lineHeight), 0);
        const int top = font.ascender - slot->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r) {
            const int y = top + static_cast<int>(r);
            if (y < 0 || y >= font.lineHeight) continue;
            for (unsigned c = 0; c < bm.width; ++c) {
                const uint8_t byte = bm.buffer[r * static_cast<unsigned>(bm.pitch) + c / 8];
                if (!(byte & (0x80 >> (c % 8)))) continue;
                const int x = left + static_cast<int>(c);
                if (x < g.width) g.cells[static_cast<size_t>(y * g.width + x)] = 1;
            }
        }
        out.push_back(std::move(g));
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    font.ok = true;
    return font;
}

}  // namespace datakit
