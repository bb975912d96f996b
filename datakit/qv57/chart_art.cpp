#include "datakit/qv57/chart_art.h"

#include <algorithm>

namespace datakit::qv57 {

const int kBarWidths[4] = {4, 17, 25, 33};
// Red (relegation, minima), blue (the middle), green (top, maxima), then yellow, orange, grey.
const uint16_t kBarColours[6] = {rgb565(210, 40, 40),  rgb565(50, 110, 230), rgb565(40, 190, 70),
                                 rgb565(240, 210, 40), rgb565(245, 140, 30), rgb565(150, 150, 160)};

namespace {

uint16_t shade(uint16_t c, int percent) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    auto f = [&](int v, int top) { return std::clamp(v * percent / 100, 0, top); };
    return uint16_t(f(r, 31) << 11 | f(g, 63) << 5 | f(b, 31));
}

// One bar piece: row 0 foot, 1 body, 2 head. Left column the key; the body runs light to dark
// across, so a stack of bodies reads as a rounded column.
void barPiece(Picture565& p, int x, int y, int w, int h, int row, uint16_t c) {
    p.fill(x, y, w, h, kBarKey);
    const int bw = w - 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < bw; ++i) {
            const int across = bw > 1 ? 140 - 80 * i / (bw - 1) : 100;
            int percent = across;
            if (row == 0) percent = across * 60 / 100;           // a darker base
            if (row == 2) percent = std::min(across + 50, 190);  // a bright cap
            uint16_t v = shade(c, percent);
            if (v == kBarKey || v == 0) v = 0x0821;
            p.set(x + 1 + i, y + j, v);
        }
}

// The marks: size 0 cells of 15 x 14 in rows 0-55, size 1 cells of 14 x 12 from row 56; the
// value 0-3 shows as that many pips on a plate from grey to green.
void marks(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, 0);
    const uint16_t plates[4] = {rgb565(110, 110, 120), rgb565(200, 180, 60), rgb565(120, 200, 60),
                                rgb565(30, 170, 60)};
    for (int size = 0; size < 2; ++size) {
        const int cw = size ? 14 : 15, ch = size ? 12 : 14;
        for (int v = 0; v < 4; ++v)
            for (int i = 0; i < 16; ++i) {
                const int cx = x + (i + 2) * cw, cy = y + v * ch + 56 * size;
                if (cx + cw > x + w || cy + ch > y + h) continue;
                p.fill(cx + 1, cy + 1, cw - 2, ch - 2, plates[v]);
                p.frame(cx + 1, cy + 1, cw - 2, ch - 2, 0x0821);
                const int pip = size ? 2 : 3;
                for (int k = 0; k < v; ++k)
                    p.fill(cx + 3 + k * (pip + 1), cy + ch / 2 - pip / 2, pip, pip, 0xFFFF);
            }
    }
}

// The weather symbols of the fixtures: seven of 64 x 26, sun to thunderstorm.
void weather(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, 0);
    const uint16_t sun = rgb565(250, 210, 30), cloud = rgb565(200, 200, 210), dark = rgb565(110, 110, 125);
    const uint16_t rain = rgb565(60, 120, 240), snow = 0xFFFF;
    for (int s = 0; s < 7 && 26 * s + 26 <= h; ++s) {
        const int sy = y + 26 * s;
        if (s <= 1) p.fill(x + 22, sy + 4, 18, 18, sun);
        if (s >= 1) p.fill(x + 14 + (s == 1 ? 14 : 0), sy + 8, 28, 10, s >= 3 ? dark : cloud);
        if (s == 3 || s == 6)
            for (int k = 0; k < 4; ++k) p.fill(x + 18 + 6 * k, sy + 19, 2, 5, rain);
        if (s == 4)
            for (int k = 0; k < 4; ++k) p.fill(x + 18 + 6 * k, sy + 20, 3, 3, snow);
        if (s == 5)
            for (int k = 0; k < 3; ++k) p.fill(x + 12, sy + 6 + 6 * k, 36, 2, cloud);
        if (s == 6) p.fill(x + 30, sy + 18, 3, 8, sun);
        (void)w;
    }
}

}  // namespace

bool drawChartPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n >= 82 && n <= 153) {
        const int k = (n - 82) % 18;
        barPiece(p, x, y, w, h, k / 6, kBarColours[k % 6]);
        return true;
    }
    if (n == 791) {
        marks(p, x, y, w, h);
        return true;
    }
    if (n == 23) {
        weather(p, x, y, w, h);
        return true;
    }
    return false;
}

}  // namespace datakit::qv57
