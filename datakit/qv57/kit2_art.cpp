// The gfx.bin pictures of the interface kit's second half, drawn as what they stand for: the
// statistics widgets (switch icons, corner figures, page arrows, markers), the clock's marks,
// the calculator, the player symbols, the world map sections and their colour twins, the
// scroll-ball sheets and the ball's shadow.
#include "datakit/qv57/kit2_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/world_map.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = rgb565(255, 0, 255);
// A colour only the first pixel of an opaque sheet has: making the sheet transparent then
// clears that one pixel and nothing else.
constexpr uint16_t kCorner = rgb565(8, 8, 8);

void keyed(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kKey);
}

void dot(Picture565& p, double cx, double cy, double r, uint16_t c) {
    for (int j = int(cy - r - 1); j <= int(cy + r + 1); ++j)
        for (int i = int(cx - r - 1); i <= int(cx + r + 1); ++i)
            if (std::hypot(i + 0.5 - cx, j + 0.5 - cy) <= r) p.set(i, j, c);
}

uint16_t shade(uint16_t c, double f) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    auto s = [f](int v, int m) { return std::clamp(int(std::lround(v * f)), 0, m); };
    uint16_t o = uint16_t(s(r, 31) << 11 | s(g, 63) << 5 | s(b, 31));
    return o ? o : 0x0821;
}

// A right-pointing (or left-pointing) arrow plate of 40 x 56.
void arrow(Picture565& p, int x, int y, bool left) {
    keyed(p, x, y, 40, 56);
    const uint16_t fill = rgb565(240, 200, 40), rim = rgb565(120, 70, 0);
    for (int j = 0; j < 56; ++j) {
        const int half = j < 28 ? j : 55 - j;  // the arrow's width at this row
        for (int i = 0; i < 40; ++i) {
            const int along = left ? 39 - i : i;
            if (along > 4 + half * 30 / 28 + 2) continue;
            if (along < 4 && (j < 16 || j > 39)) continue;
            const bool edge = along >= 4 + half * 30 / 28 || j == 1 || j == 54;
            p.set(x + i, y + j, edge ? rim : fill);
        }
    }
}

// A strip of 10 cells of 16 x 18 (page markers), lit for the highlighted strip.
void markerStrip(Picture565& p, int x, int y, bool lit) {
    keyed(p, x, y, 160, 18);
    for (int i = 0; i < 10; ++i) {
        const uint16_t c = lit ? rgb565(255, 230, 60) : rgb565(90, 110, 170);
        p.fill(x + 16 * i + 2, y + 2, 11, 14, lit ? rgb565(140, 90, 0) : rgb565(30, 40, 80));
        p.fill(x + 16 * i + 3, y + 3, 9, 12, c);
        if (i < 9) p.text(x + 16 * i + 5, y + 6, std::to_string(i + 1), lit ? 0x0821 : 0xFFFF);
    }
}

// A 64 x 80 switch icon: a table (mode 0) or a chart (mode 1) on a card.
void switchIcon(Picture565& p, int x, int y, bool chart) {
    keyed(p, x, y, 64, 80);
    p.fill(x + 6, y + 6, 52, 68, rgb565(230, 230, 210));
    p.frame(x + 6, y + 6, 52, 68, rgb565(80, 60, 40));
    if (chart) {
        const int bars[5] = {20, 36, 28, 48, 40};
        for (int b = 0; b < 5; ++b) p.fill(x + 11 + 9 * b, y + 66 - bars[b], 7, bars[b], hueColour(uint32_t(b * 5), 180));
    } else {
        for (int r = 0; r < 8; ++r) p.fill(x + 11, y + 14 + 7 * r, 42, 3, r % 2 ? rgb565(60, 90, 160) : rgb565(40, 40, 40));
    }
}

void iconShadow(Picture565& p, int x, int y) {
    keyed(p, x, y, 64, 80);
    p.fill(x + 6, y + 6, 52, 68, 0x0821);
}

// The corner figure: mode 0 a 80 x 80 pad of five choices (the five mode-0 rectangles), mode 1
// a 64 x 80 column of four; the highlighted versions light every choice.
void cornerFigure(Picture565& p, int x, int y, bool mode1, bool lit) {
    static const int rects0[5][4] = {{28, 0, 22, 20}, {30, 20, 22, 20}, {0, 40, 34, 21}, {40, 40, 40, 21}, {30, 60, 28, 20}};
    static const int rects1[4][4] = {{21, 4, 22, 16}, {21, 24, 22, 16}, {21, 44, 22, 16}, {21, 64, 22, 16}};
    const int w = mode1 ? 64 : 80;
    keyed(p, x, y, w, 80);
    const int count = mode1 ? 4 : 5;
    for (int k = 0; k < count; ++k) {
        const int* r = mode1 ? rects1[k] : rects0[k];
        const uint16_t base = hueColour(uint32_t(k * 4 + (mode1 ? 20 : 0)), lit ? 250 : 150);
        p.fill(x + r[0] + 1, y + r[1] + 1, r[2] - 2, r[3] - 2, base);
        p.frame(x + r[0] + 1, y + r[1] + 1, r[2] - 2, r[3] - 2, lit ? 0xFFFF : 0x0821);
        p.text(x + r[0] + r[2] / 2 - 2, y + r[1] + r[3] / 2 - 3, std::to_string(k + 1), lit ? 0x0821 : 0xFFFF);
    }
}

// The 8 x 8 mark cells of the dial: the hand in row 0, lit marks in row 8, unlit in row 16.
void dialMarks(Picture565& p, int x, int y) {
    keyed(p, x, y, 480, 24);
    for (int m = 0; m < 60; ++m) {
        dot(p, x + 8 * m + 4, y + 4, 2.6, rgb565(200, 20, 20));
        dot(p, x + 8 * m + 4, y + 12, 2.6, rgb565(40, 200, 60));
        dot(p, x + 8 * m + 4, y + 20, 1.6, rgb565(150, 150, 150));
    }
}

// Symbols of 12 x 12: four line-up symbols; the side (L..R) and the tendency (D..O) scales
// of seven steps each.
void symbolRow(Picture565& p, int x, int y, int n) {
    keyed(p, x, y, n == 688 ? 48 : 84, 12);
    if (n == 688) {
        const uint16_t c[4] = {rgb565(40, 180, 60), rgb565(240, 200, 0), rgb565(220, 40, 40), rgb565(60, 110, 230)};
        for (int s = 0; s < 4; ++s) dot(p, x + 12 * s + 6, y + 6, 4.5, c[s]);
        return;
    }
    for (int s = 0; s < 7; ++s) {
        const int cx = x + 12 * s;
        if (n == 689) {
            p.fill(cx + 1, y + 5, 10, 2, rgb565(120, 120, 120));
            p.fill(cx + 1 + s * 8 / 6, y + 2, 2, 8, rgb565(40, 90, 220));
        } else {
            p.fill(cx + 5, y + 1, 2, 10, rgb565(120, 120, 120));
            p.fill(cx + 2, y + 9 - s * 8 / 6, 8, 2, rgb565(220, 90, 20));
        }
    }
}

// The 32 x 12 status symbols, nine rows: starting eleven, bench, squad, injured, long absence,
// suspended, -, lent out, career in danger.
void statusColumn(Picture565& p, int x, int y) {
    static const char* const labels[9] = {"11", "ER", "KA", "VL", "LA", "GS", "", "LH", "KV"};
    for (int r = 0; r < 9; ++r) {
        const uint16_t c = hueColour(uint32_t(r * 3 + 1), 170);
        p.fill(x, y + 12 * r, 32, 12, c);
        p.frame(x, y + 12 * r, 32, 12, shade(c, 0.5));
        p.text(x + 16 - Picture565::textWidth(labels[r]) / 2, y + 12 * r + 3, labels[r], 0xFFFF);
    }
    p.set(x, y, kCorner);
}

// A rolling football of 16 x 16: a white ball whose two patches turn with the frame.
void ballSheet(Picture565& p, int x, int y, bool two_way) {
    keyed(p, x, y, 256, 32);
    for (int f = 0; f < 16; ++f) {
        const double cx = x + 16 * f + 8, cy = y + 8;
        dot(p, cx, cy, 7.2, rgb565(40, 40, 40));
        dot(p, cx, cy, 6.2, rgb565(250, 250, 250));
        const double a = f * 2 * M_PI / 16;
        dot(p, cx + 3.2 * std::cos(a), cy + 3.2 * std::sin(a), 1.9, rgb565(20, 20, 20));
        dot(p, cx - 3.2 * std::cos(a), cy - 3.2 * std::sin(a), 1.9, rgb565(20, 20, 20));
        dot(p, cx - 2.2, cy - 2.2, 1.0, 0xFFFF);
    }
    // The decoration: a groove for the ball (with a second groove across for the two-way ball).
    p.fill(x, y + 16, 256, 16, rgb565(30, 90, 30));
    p.fill(x + 2, y + 22, 252, 4, rgb565(10, 40, 10));
    if (two_way) p.fill(x + 126, y + 17, 4, 14, rgb565(10, 40, 10));
}

void ballShadow(Picture565& p, int x, int y) {
    keyed(p, x, y, 20, 20);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const double dx = (i + 0.5 - 10) / 9.0, dy = (j + 0.5 - 10) / 5.0;
            if (dx * dx + dy * dy <= 1) p.set(x + i, y + j, 0x0821);
        }
}

// --- Calculator ---------------------------------------------------------------------------

const int kKeyPlace[15][2] = {{5, 97},   {37, 97},  {69, 97},  {5, 117},  {37, 117},
                              {69, 117}, {5, 137},  {37, 137}, {69, 137}, {5, 157},
                              {37, 157}, {69, 157}, {104, 157}, {136, 157}, {168, 157}};
const char* const kKeyLabel[15] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "DEL", "ST", "C", "OK", "X"};

void calcKey(Picture565& p, int x, int y, int k, bool pressed) {
    const uint16_t face = k >= 13 ? (k == 13 ? rgb565(40, 160, 60) : rgb565(190, 40, 40))
                                  : (k >= 10 ? rgb565(200, 150, 40) : rgb565(170, 170, 180));
    const uint16_t c = pressed ? shade(face, 0.6) : face;
    p.fill(x, y, 32, 20, c);
    p.fill(x, y, 32, 1, pressed ? 0x0821 : 0xFFFF);
    p.fill(x, y, 1, 20, pressed ? 0x0821 : 0xFFFF);
    p.fill(x, y + 19, 32, 1, pressed ? 0xFFFF : 0x0821);
    p.fill(x + 31, y, 1, 20, pressed ? 0xFFFF : 0x0821);
    const std::string label = kKeyLabel[k];
    p.text(x + 16 - Picture565::textWidth(label) / 2 + (pressed ? 1 : 0), y + 7 + (pressed ? 1 : 0), label, 0x0821);
}

// The 204 x 184 panel: a title bar to drag by, six suggestion fields, minimum and maximum with
// their arrow marks, the input field and fifteen keys.
void calcPanel(Picture565& p, int x, int y) {
    keyed(p, x, y, 204, 184);
    const uint16_t body = rgb565(60, 70, 90);
    for (int j = 0; j < 184; ++j)
        for (int i = 0; i < 204; ++i) {
            const bool corner = (i < 4 || i > 199) && (j < 4 || j > 179) && std::hypot(i < 4 ? 4 - i : i - 199, j < 4 ? 4 - j : j - 179) > 4;
            if (!corner) p.set(x + i, y + j, body);
        }
    p.fill(x + 4, y + 4, 196, 26, rgb565(30, 40, 110));
    const int fields[8][2] = {{13, 37}, {12, 57}, {12, 77}, {108, 37}, {108, 57}, {108, 77}, {108, 102}, {108, 122}};
    for (const auto& f : fields) p.fill(x + f[0] - 1, y + f[1] - 1, 86, 14, rgb565(20, 25, 35));
    p.fill(x + 107, y + 141, 86, 14, rgb565(200, 220, 200));
    // "MIN" and "MAX" in small 3 x 5 letters in the gaps above their fields, at the right end,
    // clear of the arrow marks at the fields' left end and of the keys.
    const auto glyph = [](char ch) -> const char* {
        switch (ch) {
            case 'M': return "101111111101101";
            case 'I': return "111010010010111";
            case 'N': return "101111111111101";
            case 'A': return "010101111101101";
            default: return "101101010101101";  // X
        }
    };
    for (const auto& [label, ly] : {std::pair<const char*, int>{"MIN", 95}, {"MAX", 116}})
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 15; ++k)
                if (glyph(label[c])[k] == '1') p.set(x + 181 + 4 * c + k % 3, y + ly + k / 3, 0xFFFF);
    // The two arrow marks (14 x 4) that fields 7 and 8 show when marked.
    // The arrows lie inside the fields' left ends, so that an unmarked field, drawn over them,
    // hides them whole.
    for (int k = 0; k < 2; ++k) {
        const int my = 101 + 20 * k;
        p.fill(x + 108, y + my + 2, 8, 1, rgb565(255, 220, 0));
        p.fill(x + 116, y + my + 1, 1, 3, rgb565(255, 220, 0));
        p.set(x + 117, y + my + 2, rgb565(255, 220, 0));
    }
    for (int k = 0; k < 15; ++k) calcKey(p, x + kKeyPlace[k][0], y + kKeyPlace[k][1], k, false);
}

// 7 x 10 cells, 32 a row, codes 0-63: digits, the dot, the minus and '>'.
void digitSheet(Picture565& p, int x, int y) {
    p.fill(x, y, 224, 20, 0x0821);
    for (int c = 32; c < 64; ++c) {
        const int cx = x + (c % 32) * 7, cy = y + (c / 32) * 10;
        const char ch = char(c);
        if (ch == '>') {
            for (int k = 0; k < 4; ++k) p.fill(cx + 1 + k, cy + 1 + k, 1, 7 - 2 * k, rgb565(255, 220, 0));
        } else if (ch != ' ') {
            p.text(cx + 1, cy + 1, std::string(1, ch), rgb565(160, 255, 160));
        }
    }
    p.set(x, y, kCorner);
}

// --- World map -----------------------------------------------------------------------------

struct Seed {
    double x, y;
    uint16_t key;
    int index;
};

// The regions a map section paints: every region of the section whose key is its own (a key
// shared with an earlier region belongs to that one).
std::vector<Seed> mapSeeds(int m) {
    std::vector<Seed> seeds;
    for (int r = 0; r < World_Region_Count; ++r) {
        if (World_Regions[r].map != m) continue;
        bool taken = false;
        for (int q = 0; q < r; ++q) taken |= World_Regions[q].key == World_Regions[r].key && World_Regions[q].map == m;
        if (!taken) seeds.push_back({0, 0, uint16_t(World_Regions[r].key), r});
    }
    const int n = int(seeds.size());
    const int cols = std::max(1, int(std::ceil(std::sqrt(n * 192.0 / 164.0))));
    const int rows = (n + cols - 1) / cols;
    for (int k = 0; k < n; ++k) {
        const uint32_t h = uint32_t(seeds[size_t(k)].index) * 2654435761u;
        seeds[size_t(k)].x = (k % cols + 0.5) * 192.0 / cols + double(int(h >> 8 & 15) - 7);
        seeds[size_t(k)].y = (k / cols + 0.5) * 164.0 / std::max(rows, 1) + double(int(h >> 16 & 15) - 7);
    }
    return seeds;
}

// The nearest seed of a point and whether it lies on land (within the seed's island).
int nearest(const std::vector<Seed>& seeds, int i, int j, bool* land, bool* border) {
    double best = 1e9, second = 1e9;
    int k = -1;
    for (size_t s = 0; s < seeds.size(); ++s) {
        const double d = std::hypot(i + 0.5 - seeds[s].x, j + 0.5 - seeds[s].y);
        if (d < best) second = best, best = d, k = int(s);
        else if (d < second) second = d;
    }
    const double wobble = 3.0 * std::sin(i * 0.31 + j * 0.17) + 2.0 * std::cos(i * 0.11 - j * 0.29);
    *land = best < 34 + wobble;
    *border = second - best < 1.2;
    return k;
}

void worldMap(Picture565& p, int x, int y, int m, bool twin) {
    const std::vector<Seed> seeds = mapSeeds(m);
    for (int j = 0; j < 164; ++j)
        for (int i = 0; i < 192; ++i) {
            bool land = false, border = false;
            const int k = seeds.empty() ? -1 : nearest(seeds, i, j, &land, &border);
            uint16_t c;
            if (twin) {
                c = land && k >= 0 ? seeds[size_t(k)].key : 0;
            } else if (!land || k < 0) {
                c = ((i + j) / 6) % 2 ? rgb565(20, 50, 120) : rgb565(24, 56, 128);
            } else {
                c = border ? rgb565(30, 40, 20) : hueColour(uint32_t(seeds[size_t(k)].index * 5 + 2), 110);
            }
            p.set(x + i, y + j, c);
        }
}

}  // namespace

bool drawKit2Picture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n == 2 || n == 3) return switchIcon(p, x, y, n == 2), true;
    if (n == 4 || n == 5) return cornerFigure(p, x, y, false, n == 5), true;
    if (n == 6 || n == 7) return cornerFigure(p, x, y, true, n == 6), true;
    if (n == 8 || n == 9) return iconShadow(p, x, y), true;
    if (n >= 10 && n <= 13) return arrow(p, x, y, n >= 12), true;
    if (n == 14 || n == 15) return markerStrip(p, x, y, n == 14), true;
    if (n == 16 || n == 17) {
        keyed(p, x, y, 16, 16);
        dot(p, x + 8, y + 8, 6.5, 0x0821);
        dot(p, x + 8, y + 8, 5.5, n == 16 ? rgb565(255, 220, 0) : rgb565(150, 160, 190));
        return true;
    }
    if (n == 445) return dialMarks(p, x, y), true;
    if (n == 492) return calcPanel(p, x, y), true;
    if (n == 493) return digitSheet(p, x, y), true;
    if (n == 494) {
        p.fill(x, y, w, h, rgb565(200, 220, 200));
        return true;
    }
    if (n >= 496 && n <= 510) return calcKey(p, x, y, n - 496, true), true;
    if (n == 688 || n == 689 || n == 690) return symbolRow(p, x, y, n), true;
    if (n == 691) return statusColumn(p, x, y), true;
    if (n >= 802 && n <= 813) return worldMap(p, x, y, (n - 802) % 6, n >= 808), true;
    if (n == 819 || n == 820) return ballSheet(p, x, y, n == 819), true;
    if (n == 914) return ballShadow(p, x, y), true;
    return false;
}

}  // namespace datakit::qv57
