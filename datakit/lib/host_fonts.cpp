#include "datakit/host_fonts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "datakit/glyphs.h"

namespace datakit {

namespace {

void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

bool writeHostFont(const std::filesystem::path& file, const std::string& faceName, const std::string& dejaVuFile,
                   int charHeight, int weight) {
    auto r = GlyphRasteriser::open(dejaVuFolder() / dejaVuFile, charHeight);
    if (!r) return false;
    const int ascent = r->ascender();
    const int descent = r->descender();
    const int rows = ascent + descent;
    std::vector<uint8_t> out = {'H', 'F', 'N', 'T'};
    put16(out, 1);
    put16(out, charHeight);
    put16(out, weight);
    out.push_back(0);  // upright
    out.push_back(static_cast<uint8_t>(ascent));
    out.push_back(static_cast<uint8_t>(descent));
    const RenderedGlyph x = r->render('x');
    out.push_back(static_cast<uint8_t>(std::max(1, x.advance)));
    std::string name = faceName.substr(0, 31);
    name.resize(32, '\0');
    out.insert(out.end(), name.begin(), name.end());
    for (int byte = 0; byte < 256; ++byte) {
        const uint32_t cp = byte < 32 ? 0 : windows1252ToUnicode(static_cast<uint8_t>(byte));
        RenderedGlyph g = cp ? r->render(cp) : RenderedGlyph{};
        if (byte == '\t') g = r->render(' ');
        const int columns = std::min(255, g.width);
        out.push_back(static_cast<uint8_t>(std::clamp(g.advance, 0, 255)));
        out.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::clamp(g.left, -128, 127))));
        out.push_back(static_cast<uint8_t>(columns));
        const int stride = (columns + 7) / 8;
        std::vector<uint8_t> bits(static_cast<size_t>(rows * stride), 0);
        // A thin stroke that falls between pixel rows (the hyphen at 11 pixels) never reaches half
        // coverage; its strongest pixels are kept so that the character does not vanish.
        int peak = 0;
        for (int i = 0; i < g.width * g.height; ++i) peak = std::max<int>(peak, g.coverage[static_cast<size_t>(i)]);
        const int threshold = std::clamp(peak, 1, 128);
        for (int y = 0; y < g.height; ++y) {
            const int row = ascent - g.top + y;
            if (row < 0 || row >= rows) continue;
            for (int col = 0; col < columns; ++col)
                if (g.coverage[static_cast<size_t>(y) * g.width + col] >= threshold)
                    bits[static_cast<size_t>(row * stride + col / 8)] |= static_cast<uint8_t>(0x80 >> (col % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

bool writeFrontEndFonts(const std::filesystem::path& installDir) {
    // DejaVu Sans Condensed keeps about Arial's widths, which the pages' layouts count on.
    struct Entry {
        const char* file;
        int height;
        int weight;
        const char* source;
    };
    static constexpr Entry fonts[] = {
        {"Arial-11.fnt", 11, 400, "DejaVuSansCondensed.ttf"},
        {"Arial-13.fnt", 13, 400, "DejaVuSansCondensed.ttf"},
        {"Arial-11-Bold.fnt", 11, 700, "DejaVuSansCondensed-Bold.ttf"},
        {"Arial-13-Bold.fnt", 13, 700, "DejaVuSansCondensed-Bold.ttf"},
    };
    bool ok = true;
    for (const Entry& e : fonts)
        ok = writeHostFont(installDir / "Fonts" / e.file, "Arial", e.source, e.height, e.weight) && ok;
    return ok;
}

}  // namespace datakit
