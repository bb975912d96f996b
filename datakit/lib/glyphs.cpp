#include "datakit/glyphs.h"

#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace datakit {

struct GlyphRasteriser::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::filesystem::path dejaVuFolder() {
    if (const char* env = std::getenv("DATAKIT_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

GlyphRasteriser::~GlyphRasteriser() {
    if (!m_impl) return;
    if (m_impl->face) FT_Done_Face(m_impl->face);
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
}

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::open(const std::filesystem::path& faceFile, int pixelSize) {
    std::unique_ptr<GlyphRasteriser> r(new GlyphRasteriser);
    r->m_impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&r->m_impl->library) != 0) return nullptr;
    if (FT_New_Face(r->m_impl->library, faceFile.c_str(), 0, &r->m_impl->face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(r->m_impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    const FT_Size_Metrics& m = r->m_impl->face->size->metrics;
    r->m_ascender = static_cast<int>((m.ascender + 63) >> 6);
    r->m_descender = static_cast<int>((-m.descender + 63) >> 6);
    return r;
}

RenderedGlyph GlyphRasteriser::render(uint32_t codePoint) const {
    RenderedGlyph g;
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            uint8_t v = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) v = row[x];
            else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            g.coverage[static_cast<size_t>(y) * g.width + x] = v;
        }
    }
    return g;
}

uint32_t windows1252ToUnicode(uint8_t byte) {
    static const uint16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0) return high[byte - 0x80];
    return byte;
}

}  // namespace datakit
