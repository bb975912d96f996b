// The settings screens' pictures, drawn as what they stand for.
#include "datakit/qv57/settings_art.h"

#include <string>

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = 0;  // the display icons' transparent background
constexpr uint16_t kRasen = rgb565(40, 150, 50), kLinie = 0xFFFF, kRand = rgb565(20, 20, 30);
constexpr uint16_t kGold = rgb565(235, 190, 40), kSilber = rgb565(200, 200, 210);

void centred(Picture565& p, int x, int y, int w, const std::string& s, uint16_t c) {
    p.text(x + (w - Picture565::textWidth(s)) / 2, y, s, c);
}

// A pitch seen from above: grass, outline, halfway line and centre spot.
void pitch(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kRasen);
    p.frame(x, y, w, h, kLinie);
    if (w >= 8) p.fill(x + w / 2, y, 1, h, kLinie);
    if (h >= 8) p.fill(x + w / 2 - 1, y + h / 2 - 1, 3, 3, kLinie);
}

// The 3-D page: render modes as pixel grids, details as stadium views, the shadow switch as a
// figure with or without its shadow, view sizes as pitches of the window's size.
void option(Picture565& p, int n, int x, int y, int w, int h) {
    p.fill(x, y, w, h, rgb565(30, 40, 70));
    p.frame(x, y, w, h, rgb565(140, 160, 220));
    if (n <= 2) {
        // Finer grid for the full render size, coarser for the halved ones.
        const int cell = n == 0 ? 3 : n == 1 ? 6 : 9;
        for (int j = 3; j < h - 11; ++j)
            for (int i = 3; i < w - 3; ++i)
                p.set(x + i, y + j, ((i / cell) + (j / cell)) % 2 ? rgb565(90, 180, 250) : rgb565(20, 60, 140));
        centred(p, x, y + h - 9, w, n == 0 ? "1:1" : n == 1 ? "1:2" : "1:4", kLinie);
    } else if (n <= 5) {
        // The stand over the pitch; its texture and the crowd go as the details go.
        pitch(p, x + 3, y + 14, w - 6, h - 17);
        p.fill(x + 3, y + 3, w - 6, 10, rgb565(120, 120, 130));
        if (n <= 4)
            for (int i = 4; i < w - 4; i += 3) p.set(x + i, y + 6 + i % 2, hueColour(uint32_t(i), 220));
        if (n == 3)
            for (int i = 5; i < w - 5; i += 4) p.fill(x + i, y + 9, 2, 2, rgb565(240, 220, 120));
    } else if (n <= 7) {
        pitch(p, x + 3, y + 3, w - 6, h - 6);
        const int fx = x + w / 2 - 2, fy = y + 6;
        if (n == 6) p.fill(fx + 3, fy + 12, 10, 3, rgb565(10, 70, 20));
        p.fill(fx, fy, 5, 4, rgb565(240, 200, 160));
        p.fill(fx, fy + 4, 5, 6, rgb565(200, 30, 30));
        p.fill(fx, fy + 10, 5, 4, kLinie);
    } else {
        // The view sizes: the picture is the window, down to the smallest of 12 x 8.
        pitch(p, x + 1, y + 1, w - 2, h - 2);
        if (n == 12) p.frame(x, y, w, h, rgb565(250, 220, 40));
    }
}

// A shield with a league's short name.
void league(Picture565& p, int x, int y, int k) {
    static const char* const names[5] = {"1", "2", "RA", "RB", "OL"};
    const uint16_t c = hueColour(uint32_t(k * 3 + 1), 210);
    p.fill(x + 8, y + 2, 32, 18, c);
    for (int j = 0; j < 6; ++j) p.fill(x + 10 + j * 2, y + 20 + j, 28 - j * 4, 1, c);
    p.frame(x + 8, y + 2, 32, 18, kRand);
    centred(p, x + 8, y + 7, 32, names[k], kLinie);
}

// A flag over a small table: England, Italy, Spain with France.
void foreign(Picture565& p, int x, int y, int w, int which) {
    const int fx = x + (w - 36) / 2;
    if (which == 0) {
        p.fill(fx, y + 2, 36, 20, kLinie);
        p.fill(fx + 15, y + 2, 6, 20, rgb565(200, 20, 30));
        p.fill(fx, y + 9, 36, 6, rgb565(200, 20, 30));
    } else if (which == 1) {
        p.fill(fx, y + 2, 12, 20, rgb565(0, 140, 70));
        p.fill(fx + 12, y + 2, 12, 20, kLinie);
        p.fill(fx + 24, y + 2, 12, 20, rgb565(200, 30, 40));
    } else {
        p.fill(fx, y + 2, 18, 20, rgb565(200, 20, 30));
        p.fill(fx, y + 8, 18, 8, rgb565(250, 200, 0));
        p.fill(fx + 18, y + 2, 6, 20, rgb565(0, 60, 160));
        p.fill(fx + 24, y + 2, 6, 20, kLinie);
        p.fill(fx + 30, y + 2, 6, 20, rgb565(220, 30, 40));
    }
    p.frame(fx, y + 2, 36, 20, kRand);
    for (int r = 0; r < 3; ++r) p.fill(fx, y + 24 + 3 * r, 36, 2, kSilber);
}

// The indoor tournament (a hall), friendlies (two balls), moved matches (a calendar leaf
// with an arrow).
void special(Picture565& p, int x, int y, int which) {
    if (which == 0) {
        for (int j = 0; j < 16; ++j) p.fill(x + 35 - 2 * j - 2, y + 6 + j, 4 * j + 4, 1, rgb565(170, 60, 40));
        p.fill(x + 7, y + 22, 56, 26, rgb565(210, 200, 180));
        pitch(p, x + 14, y + 30, 42, 14);
    } else if (which == 1) {
        for (int b = 0; b < 2; ++b) {
            const int cx = x + 22 + 26 * b, cy = y + 26;
            for (int j = -11; j <= 11; ++j)
                for (int i = -11; i <= 11; ++i)
                    if (i * i + j * j <= 121) p.set(cx + i, cy + j, (i * i + j * j < 20 || (i + j) % 7 == 0) ? kRand : kLinie);
        }
        centred(p, x, y + 44, 70, "1:1", kGold);
    } else {
        p.fill(x + 15, y + 6, 40, 40, kLinie);
        p.fill(x + 15, y + 6, 40, 9, rgb565(200, 30, 30));
        p.frame(x + 15, y + 6, 40, 40, kRand);
        centred(p, x + 15, y + 20, 40, "12", kRand);
        p.fill(x + 20, y + 38, 24, 2, rgb565(20, 80, 200));
        for (int j = 0; j < 4; ++j) p.fill(x + 44, y + 35 + j, 1, 8 - 2 * j, rgb565(20, 80, 200));
    }
}

// The cups: each a trophy of its width in the strip with its short name below.
constexpr int kPokal_Grenzen[10] = {0, 43, 80, 119, 162, 201, 229, 283, 322, 376};
void cups(Picture565& p, int x, int y) {
    static const char* const names[9] = {"DFB", "UEFA", "CL", "EC", "WM", "WMQ", "EM", "EMQ", "LP"};
    for (int k = 0; k < 9; ++k) {
        const int x0 = x + kPokal_Grenzen[k], w = kPokal_Grenzen[k + 1] - kPokal_Grenzen[k];
        const uint16_t c = k == 1 || k == 3 ? kSilber : kGold;
        const int bowl = w > 30 ? 20 : w - 8;
        const int bx = x0 + (w - bowl) / 2;
        p.fill(bx, y + 4, bowl, 16, c);
        p.fill(bx + 3, y + 20, bowl - 6, 5, c);
        p.frame(bx - 4, y + 7, 4, 8, c);
        p.frame(bx + bowl, y + 7, 4, 8, c);
        p.fill(x0 + w / 2 - 2, y + 25, 4, 8, c);
        p.fill(bx + 1, y + 33, bowl - 2, 5, rgb565(120, 80, 40));
        p.fill(bx + 2, y + 5, 2, 12, rgb565(255, 250, 200));
        centred(p, x0, y + 42, w, names[k], kLinie);
    }
}

}  // namespace

bool drawSettingsPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n >= 24 && n <= 36) {
        option(p, n - 24, x, y, w, h);
        return true;
    }
    if (n < 158 || n > 161) return false;
    p.fill(x, y, w, h, kKey);
    switch (n) {
    case 158:
        for (int k = 0; k < 5; ++k) league(p, x + 48 * k, y, k);
        break;
    case 159:
        // In the file: Spain with France, England, Italy; the game lays them out second, third,
        // first (the first one cut to 46 pixels).
        foreign(p, x, y, 46, 2);
        foreign(p, x + 48, y, 48, 0);
        foreign(p, x + 96, y, 48, 1);
        break;
    case 160:
        for (int k = 0; k < 3; ++k) special(p, x + 70 * k, y, k);
        break;
    default: cups(p, x, y); break;
    }
    return true;
}

}  // namespace datakit::qv57
