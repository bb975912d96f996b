// Bitmap fonts and the game's own text drawing: a font is a sprite file whose sprite i is the
// glyph of character byte i. Strings are written straight into a locked surface in the glyphs'
// own colours, in one colour, or in one colour on a filled cell; the layout routines wrap,
// justify and measure running text between two margins. Also the small text helpers the
// screens share: line and word breaking, word counting and money formatting.
#pragma once

#include <cstdint>
#include <vector>

namespace host {
class Surface;
}

class CText {
public:
    /// Reads the font; a missing file shows "Unable to open font file" and leaves no glyphs.
    explicit CText(const char* fileName);
    ~CText();
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    /// Frees every glyph's pixels and the glyph table.
    void Free();

    /// One line at (x, y): fill 255 with colour 255 draws the glyphs' own colours, fill 0 draws
    /// glyph pixels in colour, any other fill draws whole cells. 0 when the surface cannot be locked.
    int32_t DrawString(host::Surface* surface, const char* text, int32_t x, int32_t y, int32_t fill, int32_t colour,
                       int32_t extra);
    int32_t DrawStringPlain(host::Surface* surface, const char* text, int32_t x, int32_t y, int32_t extra);

    /// Width in columns by the advance rules (no justification).
    int32_t GetStringWidth(const char* text) const;
    int32_t GetLineHeight() const { return lineHeight; }

    void SetSurface(host::Surface* target) { surface = target; }
    void SetCursor(int32_t x, int32_t y) { cursorX = x; cursorY = y; }
    void GetCursor(int32_t* x, int32_t* y) const;
    void AdvanceCursor(int32_t n) { cursorX += n; }
    void SetMargins(int32_t left, int32_t right) { leftMargin = left; rightMargin = right; }
    void SetLeftMargin(int32_t left) { leftMargin = left; }
    /// 0 restores the font's own line height.
    void SetLineStep(int32_t step) { lineStep = step ? step : fontLineHeight; }
    void SetSpacing(int32_t columns) { spacing = columns; }

    /// Lays the text out from the cursor between the margins and draws it on the layout surface.
    int32_t WriteWrapped(const char* text, int32_t fill, int32_t colour);
    /// The same layout without drawing: the bottom of the last line, or 9999 when a word
    /// cannot be placed even at the start of a line.
    int32_t MeasureWrapped(const char* text);

    /// Where a line starting at `start` must end to stay within `widthLimit` columns.
    int32_t FindLineBreak(const char* text, int32_t widthLimit, int32_t start, int32_t* end) const;

    int32_t GetGlyphCount() const { return glyphCount; }

private:
    struct Glyph {
        int16_t width = 0;
        int16_t height = 0;
        int16_t unused = 0;  // the sprite's x offset, not used for text
        int16_t yOffset = 0;
        uint32_t pixelOffset = 0;
        std::vector<uint8_t> pixels;  // width x height, or empty when they could not be read
    };

    int32_t Width(const uint8_t* text, int32_t length) const;
    int32_t Draw(host::Surface* target, const uint8_t* text, int32_t length, int32_t x, int32_t y, int32_t fill,
                 int32_t colour, int32_t extra);
    int32_t Layout(const char* text, int32_t fill, int32_t colour, bool draw);

    int32_t glyphCount = 0;
    std::vector<Glyph> glyphs;
    int32_t lineHeight = 0;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t lineStep = 0;
    host::Surface* surface = nullptr;
    int32_t spacing = 1;
    int32_t fontLineHeight = 0;
};

/// Line breaking by character count: the end index of a line of at most `limit` characters.
int32_t FindWordBreak(const char* text, int32_t limit, int32_t start, int32_t* end);
/// The number of blanks plus 1.
int32_t CountWords(const char* text);
/// Writes the amount as "$1,234" / "-$5" right-aligned at the end of the buffer. When *size is
/// too small, stores the size needed and returns 0.
int32_t FormatMoney(char* buffer, int32_t amount, int32_t* size);
