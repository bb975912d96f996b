// Pictures drawn by code for the football game's data: 5-6-5 pixels with fills, frames,
// gradients and a small 5 x 7 block font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::qv57 {

constexpr uint16_t rgb565(int r, int g, int b) {
    return uint16_t(((r >> 3) & 31) << 11 | ((g >> 2) & 63) << 5 | ((b >> 3) & 31));
}

struct Picture565 {
    int w = 0, h = 0;
    std::vector<uint16_t> px;

    Picture565() = default;
    Picture565(int width, int height, uint16_t colour = 0) : w(width), h(height), px(size_t(width) * height, colour) {}
    void set(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    uint16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    void fill(int x, int y, int rw, int rh, uint16_t c);
    void frame(int x, int y, int rw, int rh, uint16_t c);
    /// Vertical gradient from top colour to bottom colour over the rectangle.
    void gradient(int x, int y, int rw, int rh, uint16_t top, uint16_t bottom);
    /// Text in the 5 x 7 block font (digits, capitals, a few signs), `scale` pixels a dot.
    void text(int x, int y, const std::string& s, uint16_t c, int scale = 1);
    static int textWidth(const std::string& s, int scale = 1) { return int(s.size()) * 6 * scale - scale; }
    /// Little-endian bytes of the pixels.
    std::vector<uint8_t> bytes() const;
};

/// A colour of the hue wheel for a number, never 0 (the transparent key).
uint16_t hueColour(uint32_t n, int brightness = 200);

}  // namespace datakit::qv57
