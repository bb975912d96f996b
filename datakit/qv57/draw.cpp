/*
 * Supplies the drawing operations of a 16-bit picture and a colour picker for generated art.
 * Shapes and letters end in set, one pixel at a time, with letters taken from a small built-in
 * font and enlarged by fill. The gradient and the colour picker replace a result of 0 with a near
 * black, while fill, frame and text write the colour they are given. When the drawing is done,
 * bytes turns the pixels into the byte order for storage.
 */
#include "datakit/qv57/draw.h"

#include <cstdlib>

namespace datakit::qv57 {

namespace {

// Rows of the 5 x 7 font, bit 4 the leftmost dot.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// A row is a sum of dots worth 16, 8, 4, 2 and 1: the 14 on top of the A is 8 + 4 + 2, the three
// middle dots.
const Glyph kFont[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},     {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},    {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},      {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}}, {'E', {31, 16, 16, 30, 16, 16, 31}},
    {'F', {31, 16, 16, 30, 16, 16, 16}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},     {'K', {17, 18, 20, 24, 20, 18, 17}},
    {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}},
    {'X', {17, 17, 10, 4, 10, 17, 17}},  {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'_', {0, 0, 0, 0, 0, 0, 31}},      {'?', {14, 17, 1, 2, 4, 0, 4}},     {'!', {4, 4, 4, 4, 4, 0, 4}},
};

// Small letters are looked up as capitals. A character the font lacks, the space among them, gives
// null.
const Glyph* glyph(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    for (const auto& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Takes one colour part out of a packed pixel: 0xD000 with shift 11 and 5 bits gives 26, its red.
int channel(uint16_t c, int shift, int bits) { return (c >> shift) & ((1 << bits) - 1); }

}  // namespace

void Picture565::fill(int x, int y, int rw, int rh, uint16_t c) {
    for (int j = 0; j < rh; ++j)
        for (int i = 0; i < rw; ++i) set(x + i, y + j, c);
}

// The border lies inside the rectangle, hence the - 1 at the far sides.
void Picture565::frame(int x, int y, int rw, int rh, uint16_t c) {
    for (int i = 0; i < rw; ++i) {
        set(x + i, y, c);
        set(x + i, y + rh - 1, c);
    }
    for (int j = 0; j < rh; ++j) {
        set(x, y + j, c);
        set(x + rw - 1, y + j, c);
    }
}

void Picture565::gradient(int x, int y, int rw, int rh, uint16_t top, uint16_t bottom) {
    for (int j = 0; j < rh; ++j) {
        // Runs from 0 in the first row to 256 in the last, so both end colours are met exactly;
        // row 2 of 5 gives 128, an even mix. A single row takes the top colour and avoids a
        // division by zero.
        int t = rh > 1 ? j * 256 / (rh - 1) : 0;
        // The parts are mixed one by one, since mixing the packed numbers would carry from one
        // colour into the next.
        auto mix = [&](int shift, int bits) {
            return (channel(top, shift, bits) * (256 - t) + channel(bottom, shift, bits) * t) / 256;
        };
        uint16_t c = uint16_t(mix(11, 5) << 11 | mix(5, 6) << 5 | mix(0, 5));
        if (c == 0) c = 0x0821;
        for (int i = 0; i < rw; ++i) set(x + i, y + j, c);
    }
}

void Picture565::text(int x, int y, const std::string& s, uint16_t c, int scale) {
    for (size_t k = 0; k < s.size(); ++k) {
        const Glyph* g = glyph(s[k]);
        // The column comes from the index k, so a skipped character still leaves its gap: in "A B"
        // the B starts 12 pixels in at scale 1.
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (16 >> col))
                    fill(x + int(k) * 6 * scale + col * scale, y + row * scale, scale, scale, c);
    }
}

std::vector<uint8_t> Picture565::bytes() const {
    std::vector<uint8_t> out(px.size() * 2);
    for (size_t i = 0; i < px.size(); ++i) {
        // Low byte first: 0xF81F is stored as 1F F8.
        out[2 * i] = uint8_t(px[i]);
        out[2 * i + 1] = uint8_t(px[i] >> 8);
    }
    return out;
}

uint16_t hueColour(uint32_t n, int brightness) {
    // The unsigned product wraps, which is intended: it scatters neighbouring numbers over the
    // colour circle yet gives the same n the same colour. For n = 1 the hue is 241.
    uint32_t hsh = n * 2654435761u;
    int hue = int(hsh % 360);
    int r, g, b;
    // The middle channel rises and falls once in 120 degrees. At hue 90 and brightness 210 it is
    // 210 * 30 / 60 = 105.
    int x = brightness * (60 - std::abs(hue % 120 - 60)) / 60;
    if (hue < 60) r = brightness, g = x, b = 40;
    else if (hue < 120) r = x, g = brightness, b = 40;
    else if (hue < 180) r = 40, g = brightness, b = x;
    else if (hue < 240) r = 40, g = x, b = brightness;
    else if (hue < 300) r = x, g = 40, b = brightness;
    else r = brightness, g = 40, b = x;
    uint16_t c = rgb565(r, g, b);
    return c ? c : 0x0821;
}

}  // namespace datakit::qv57
