#include "datakit/glyphs.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "host/codepage.h"

namespace datakit {

struct GlyphRasteriser::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool oneBit = false;
};

std::filesystem::path dejaVuFolder() {
    if (const char* env = std::getenv("DATAKIT_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

const char* dejaVuPackage(const std::string& faceFileName) {
    // The faces of the core package; every other DejaVu face comes with the extra one.
    static constexpr std::string_view core[] = {"DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",
                                                "DejaVuSansMono.ttf",  "DejaVuSansMono-Bold.ttf",
                                                "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf"};
    for (std::string_view c : core)
        if (c == faceFileName) return "fonts-dejavu-core";
    return "fonts-dejavu-extra";
}

GlyphRasteriser::~GlyphRasteriser() {
    if (!m_impl) return;
    if (m_impl->face) FT_Done_Face(m_impl->face);
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
}

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::open(const std::filesystem::path& faceFile, int pixelSize,
                                                       bool oneBit) {
    std::unique_ptr<GlyphRasteriser> r(new GlyphRasteriser);
    r->m_impl = std::make_unique<Impl>();
    r->m_impl->oneBit = oneBit;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(faceFile, ec)) {
        static std::set<std::filesystem::path> reported;  // once per face, not once per size
        if (reported.insert(faceFile).second)
            std::fprintf(stderr,
                         "datakit: font %s not found in %s: install the Debian package %s (scripts/setup does)\n",
                         faceFile.filename().c_str(), faceFile.parent_path().c_str(),
                         dejaVuPackage(faceFile.filename().string()));
        return nullptr;
    }
    if (FT_Init_FreeType(&r->m_impl->library) != 0) return nullptr;
    if (FT_New_Face(r->m_impl->library, faceFile.c_str(), 0, &r->m_impl->face) != 0) {
        std::fprintf(stderr, "datakit: FreeType cannot read the font %s\n", faceFile.c_str());
        return nullptr;
    }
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
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_NORMAL) != 0) return g;
    // The advance is the normal rendering's in both modes, so that text keeps its width.
    const FT_Pos advance = face->glyph->advance.x;
    if (m_impl->oneBit ? FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0
                       : FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>((advance + 32) >> 6);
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
    return host::unicodeOfByte(host::CodePage::Windows1252, byte);
}

}  // namespace datakit
