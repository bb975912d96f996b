// An 8-bit picture to draw generated art on (backgrounds, sprites, video frames), with the
// few primitives the generators need and text in the game's own font format.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< rows top to bottom

    Canvas(int w, int h, uint8_t index = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, index) {}

    void put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
    }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void fillRect(int x, int y, int w, int h, uint8_t c);
    void frame(int x, int y, int w, int h, int thickness, uint8_t c);
    void disc(int cx, int cy, int r, uint8_t c);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    /// Vertical gradient through a ramp of the palette, light at the top when `lightTop`.
    void verticalRamp(int ramp, bool lightTop);
    /// Text in a font of the game's format (blank 4 columns, 1 column spacing); colour 0
    /// keeps the glyphs' own colours. Returns the width drawn.
    int text(const std::vector<SprSprite>& font, std::string_view s, int x, int y, uint8_t colour = 0);
    static int textWidth(const std::vector<SprSprite>& font, std::string_view s);
    /// A sprite of the canvas area (or of the whole canvas).
    SprSprite toSprite() const;
};

}  // namespace datakit::quellatro
