// Glyphs rasterised from a TrueType face (the DejaVu fonts of the build machine) through
// FreeType, for the writers of the programs' bitmap font formats. Output depends only on
// the face file, the pixel size and FreeType's renderer, so it is the same on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace datakit {

/// One rendered glyph: coverage 0..255 per pixel, rows top to bottom.
struct RenderedGlyph {
    int width = 0;       ///< bitmap columns
    int height = 0;      ///< bitmap rows
    int left = 0;        ///< columns from the pen position to the bitmap's first column
    int top = 0;         ///< rows from the baseline up to the bitmap's first row
    int advance = 0;     ///< pen advance in whole pixels
    std::vector<uint8_t> coverage;
};

/// Where the DejaVu faces live; $DATAKIT_FONT_DIR overrides it.
std::filesystem::path dejaVuFolder();

/// The Debian package that ships a DejaVu face file, named in the error when a face is missing.
const char* dejaVuPackage(const std::string& faceFileName);

class GlyphRasteriser {
public:
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    /// Opens a face file at a pixel height (the em size); null when the file is missing (the
    /// package to install is printed to stderr) or FreeType cannot open it. `oneBit` renders
    /// hinted one-bit glyphs (coverage 0 or 255) for sheets without grey levels: thresholding
    /// the grey rendering loses the thin stems of small sizes.
    static std::unique_ptr<GlyphRasteriser> open(const std::filesystem::path& faceFile, int pixelSize,
                                                 bool oneBit = false);

    /// Renders one Unicode code point; a code point the face lacks renders as empty.
    RenderedGlyph render(uint32_t codePoint) const;

    int ascender() const { return m_ascender; }    ///< pixels above the baseline
    int descender() const { return m_descender; }  ///< pixels below the baseline (positive)

private:
    GlyphRasteriser() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_ascender = 0;
    int m_descender = 0;
};

/// The Unicode code point of a Windows-1252 byte; 0 for the five bytes it leaves undefined.
uint32_t windows1252ToUnicode(uint8_t byte);

}  // namespace datakit
