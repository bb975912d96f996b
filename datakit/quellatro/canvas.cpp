#include "datakit/quellatro/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {

void Canvas::fillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) pixels[static_cast<size_t>(j) * width + i] = c;
}

void Canvas::frame(int x, int y, int w, int h, int t, uint8_t c) {
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    fillRect(x, y, t, h, c);
    fillRect(x + w - t, y, t, h, c);
}

void Canvas::disc(int cx, int cy, int r, uint8_t c) {
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i)
            if (i * i + j * j <= r * r) put(cx + i, cy + j, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        put(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::verticalRamp(int ramp, bool lightTop) {
    for (int y = 0; y < height; ++y) {
        int level = y * 15 / std::max(1, height - 1);
        if (lightTop) level = 15 - level;
        fillRect(0, y, width, 1, pal::ramp(ramp, level));
    }
}

int Canvas::textWidth(const std::vector<SprSprite>& font, std::string_view s) {
    int w = 0;
    for (char ch : s) {
        auto b = static_cast<uint8_t>(ch);
        if (b == ' ') w += 4;
        else if (b < font.size()) w += font[b].width + 1;
    }
    return w;
}

int Canvas::text(const std::vector<SprSprite>& font, std::string_view s, int x, int y, uint8_t colour) {
    int p = 0;
    for (char ch : s) {
        auto b = static_cast<uint8_t>(ch);
        if (b == ' ') {
            p += 4;
            continue;
        }
        if (b >= font.size()) continue;
        const SprSprite& g = font[b];
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i) {
                uint8_t v = g.pixels[static_cast<size_t>(j) * g.width + i];
                if (v) put(x + p + i, y + g.yOffset + j, colour ? colour : v);
            }
        p += g.width + 1;
    }
    return p;
}

SprSprite Canvas::toSprite() const {
    SprSprite s;
    s.width = static_cast<int16_t>(width);
    s.height = static_cast<int16_t>(height);
    s.pixels = pixels;
    return s;
}

}  // namespace datakit::quellatro
