// The state behind gdi.h: device contexts and the bitmap font faces read from font files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/gdi.h"
#include "ui_internal.h"

namespace host {

class DeviceContext {
public:
    struct State {
        Font* font = nullptr;
        Brush* brush = nullptr;
        GdiPalette* palette = nullptr;
        ColorRef text = 0;
        ColorRef background = 0xFFFFFF;
        BkMode mode = BkMode::Opaque;
        GraphicsMode graphicsMode = GraphicsMode::Compatible;
        Point viewportOrg;
        Point windowOrg;
        Rect clip;  // screen coordinates
    };
    /// A logical point of the context on the screen.
    Point toScreen(Point logical) const;

    Window* window = nullptr;
    Surface* surface = nullptr;  // drawn into in place of the screen when set
    Point origin;  // the window's client corner on the screen
    State state;
    std::vector<State> saved;
};

/// One glyph of a face: advance, first column from the pen, columns, and one row of bits per
/// cell row (most significant bit leftmost).
struct FontGlyph {
    uint8_t advance = 0;
    int8_t left = 0;
    uint8_t columns = 0;
    std::vector<uint8_t> rows;  // (ascent + descent) x ceil(columns / 8)
    bool bit(int x, int y) const {
        const int stride = (columns + 7) / 8;
        return (rows[static_cast<size_t>(y * stride + x / 8)] >> (7 - x % 8)) & 1;
    }
};

struct FontFace {
    std::string fileName;
    std::string faceName;
    int32_t charHeight = 0;
    int32_t weight = 400;
    bool italic = false;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t aveCharWidth = 0;
    std::array<FontGlyph, 256> glyphs;
};

/// Runs draw on the context's target: its surface's pixels when it has one (locked around the
/// call), else the screen (detail::drawOnScreen); false when nothing could be drawn.
bool drawOnTarget(const DeviceContext& dc, const std::function<void(const detail::ScreenBits&)>& draw);

/// Parses a font file's bytes; false when they do not hold a whole face.
bool parseFontFace(const std::vector<uint8_t>& bytes, FontFace& out);

}  // namespace host
