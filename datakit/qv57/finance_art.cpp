// Buildings drawn by code: a kind tile shows one house of its kind on a coloured plate, an object
// sheet ten variants of it (storeys, width, roof and window colours), the bank a columned front.
#include "datakit/qv57/finance_art.h"

#include <algorithm>
#include <string>

namespace datakit::qv57 {

namespace {

// Per kind: storeys, width share of 100, wall and roof colours (flat, wedged or pitched roof).
struct Art {
    int storeys, width;
    uint16_t wall, roof;
    int roof_kind;  // 0 flat, 1 pitched
};
const Art kArten[6] = {
    {3, 60, rgb565(200, 190, 160), rgb565(110, 70, 50), 0},  // flats
    {2, 80, rgb565(210, 170, 130), rgb565(150, 50, 40), 1},  // terraced houses
    {4, 70, rgb565(170, 170, 180), rgb565(80, 80, 90), 0},   // commercial building
    {2, 85, rgb565(240, 235, 220), rgb565(170, 80, 50), 1},  // villa
    {3, 95, rgb565(190, 150, 120), rgb565(90, 90, 100), 0},  // department store
    {7, 55, rgb565(120, 150, 180), rgb565(60, 70, 90), 0},   // office block
};

void house(Picture565& p, int x, int y, int w, int h, int kind, int variant) {
    const Art& a = kArten[kind];
    const int storeys = std::max(1, a.storeys + variant % 3 - 1);
    const int bw = std::max(8, w * std::min(100, a.width + (variant % 4) * 4) / 100 - 4);
    const int floor_h = std::max(6, (h - 20) / (storeys + 1));
    const int bh = floor_h * storeys + 4;
    const int bx = x + (w - bw) / 2, by = y + h - 6 - bh;
    p.fill(x, y + h - 6, w, 6, rgb565(70, 110, 50));  // lawn
    p.fill(bx, by, bw, bh, a.wall);
    p.frame(bx, by, bw, bh, rgb565(40, 40, 40));
    if (a.roof_kind == 1) {
        for (int r = 0; r < bw / 2 && r < 14; ++r) p.fill(bx + r, by - 1 - r, bw - 2 * r, 1, a.roof);
    } else {
        p.fill(bx - 1, by - 3, bw + 2, 3, a.roof);
    }
    const uint16_t glass = variant % 2 ? rgb565(250, 230, 120) : rgb565(120, 170, 220);
    for (int s = 0; s < storeys; ++s)
        for (int wx = bx + 3; wx + 4 <= bx + bw - 2; wx += 8)
            p.fill(wx, by + 3 + s * floor_h, 4, floor_h / 2, glass);
    p.fill(bx + bw / 2 - 2, by + bh - 7, 5, 7, rgb565(90, 60, 40));  // door
}

}  // namespace

// The shares page's pictures: table edges and rules, the 6 x 12 picture font (code c in
// column c mod 32, row c div 32; glyphs in a light grey that the brightened copy turns white),
// the two holding markers and the table's background tile; the savings book and its icons.
bool drawSharePicture(Picture565& p, int n, int x, int y, int w, int h) {
    switch (n) {
        case 37:
        case 38:
            p.fill(x, y, w, h, rgb565(150, 150, 160));
            p.fill(x, y, n == 37 ? w : 1, n == 37 ? 1 : h, rgb565(220, 220, 230));
            return true;
        case 39:
            p.fill(x, y, w, h, rgb565(90, 100, 120));
            p.fill(x, y, w, 1, rgb565(190, 200, 220));
            return true;
        case 40:
            p.fill(x, y, w, h, 0);
            for (int c = 33; c < 127; ++c) {
                const int cx = x + 6 * (c % 32), cy = y + 12 * (c / 32);
                if (cy + 12 > y + h) continue;
                p.text(cx, cy + 2, std::string(1, char(c)), rgb565(200, 200, 200));
            }
            return true;
        case 43:
        case 44: {
            const uint16_t c = n == 43 ? rgb565(40, 200, 60) : rgb565(220, 50, 40);
            p.fill(x, y, w, h, 0);
            for (int r = 0; r < h; ++r) {
                // An arrow up for a gain, down for a loss.
                const int row = n == 43 ? r : h - 1 - r, half = std::min(w / 2, row / 2 + 1);
                p.fill(x + w / 2 - half, y + r, 2 * half, 1, c);
            }
            return true;
        }
        case 45:
            p.gradient(x, y, w, h, rgb565(30, 40, 70), rgb565(20, 25, 50));
            for (int i = 0; i < w; i += 8) p.fill(x + i, y, 1, h, rgb565(36, 48, 82));
            for (int j = 0; j < h; j += 8) p.fill(x, y + j, w, 1, rgb565(36, 48, 82));
            return true;
        case 517: {
            // An open book: two cream pages with blue ruling and a spine.
            p.fill(x, y, w, h, rgb565(90, 40, 30));
            p.fill(x + 4, y + 4, w - 8, h - 8, rgb565(245, 238, 215));
            p.fill(x + w / 2 - 1, y + 4, 2, h - 8, rgb565(180, 160, 130));
            for (int j = y + 54; j < y + h - 8; j += 16) p.fill(x + 8, j, w - 16, 1, rgb565(170, 190, 225));
            p.fill(x + 96, y + 40, 1, h - 48, rgb565(220, 120, 120));
            return true;
        }
        case 518:
        case 519:
        case 520:
        case 521: {
            const uint16_t c = hueColour(uint32_t(n) * 17, 200);
            p.fill(x, y, w, h, 0);
            for (int j = 3; j < h - 3; ++j) p.fill(x + 3, y + j, w - 6, 1, c);  // a coin stack
            p.frame(x + 3, y + 3, w - 6, h - 6, rgb565(60, 50, 20));
            p.fill(x + 5, y + h / 2, w - 10, 1, rgb565(250, 240, 180));
            return true;
        }
        default:
            return false;
    }
}

bool drawFinancePicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (drawSharePicture(p, n, x, y, w, h)) return true;
    if (n == 175) {
        for (int k = 0; k < 6; ++k) {
            const int tx = x + 72 * k;
            p.gradient(tx, y, 72, 42, hueColour(uint32_t(k * 7 + 3), 220),
                       hueColour(uint32_t(k * 7 + 3), 120));
            p.frame(tx, y, 72, 42, rgb565(230, 230, 230));
            house(p, tx + 18, y + 2, 36, 38, k, 0);
        }
        return true;
    }
    if (n >= 176 && n <= 181) {
        const int kind = n - 176;
        for (int i = 0; i < 10; ++i) {
            const int ox = x + 82 * i;
            p.gradient(ox, y, 82, 95, rgb565(150, 190, 235), rgb565(220, 235, 250));
            house(p, ox, y, 82, 95, kind, i);
            p.frame(ox, y, 82, 95, rgb565(60, 60, 70));
            p.text(ox + 3, y + 3, std::to_string(i + 1), rgb565(30, 30, 60));
        }
        return true;
    }
    if (n == 213 && w == 78 && h == 100) {
        p.gradient(x, y, w, h, rgb565(40, 60, 110), rgb565(10, 20, 50));
        const uint16_t stone = rgb565(225, 220, 200);
        for (int r = 0; r < 10; ++r) p.fill(x + 39 - 4 * r, y + 12 + r, 8 * r + 2, 1, stone);  // pediment
        p.fill(x + 6, y + 22, 66, 4, stone);
        for (int c = 0; c < 5; ++c) p.fill(x + 10 + 13 * c, y + 28, 5, 52, stone);  // columns
        p.fill(x + 4, y + 80, 70, 4, stone);
        p.fill(x + 2, y + 84, 74, 3, rgb565(180, 175, 160));
        p.text(x + 12, y + 90, "BANK", rgb565(250, 210, 80));
        p.frame(x, y, w, h, rgb565(200, 200, 220));
        return true;
    }
    return false;
}

}  // namespace datakit::qv57
