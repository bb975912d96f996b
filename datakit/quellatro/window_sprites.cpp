// The frame sheet and the icon sheet of the window framework, drawn by code.
#include "datakit/quellatro/window_sprites.h"

#include <algorithm>
#include <cstdlib>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/palette.h"
#include "ui/window.h"

namespace datakit::quellatro {
namespace {

constexpr int L = kFrameSide, R = kFrameSide, B = kFrameSide, T = kFrameTitle;
constexpr int S = kIconStripHeight;

// Colours: dark wood (ramp 14) with brass (ramp 3) lines and fittings.
uint8_t wood(int level) { return pal::ramp(14, level); }
uint8_t brass(int level) { return pal::ramp(3, level); }
const uint8_t kOutline = 1;

// The wood across a bar: `across` counts from the outer edge, `along` only by its step of 4
// (every piece lands on a multiple of 4 pixels along the bar, so the pieces meet without seams).
uint8_t barColour(int across, int thickness, int along) {
    if (across == 0) return kOutline;
    if (across == thickness - 1) return kOutline;
    if (across == thickness - 2) return brass(12);
    if (across == thickness - 3) return brass(6);
    const int grain = (across * 5 + (along & 3 ? 0 : 1)) % 4;
    return wood(4 + grain + (across == 1 ? 2 : 0));
}

// A whole frame of an outer size, client transparent: the pieces are cut from it.
Canvas virtualFrame(int w, int h) {
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inLeft = x < L, inRight = x >= w - R, inTop = y < T, inBottom = y >= h - B;
            if (!(inLeft || inRight || inTop || inBottom)) continue;
            // The nearest edge decides: corners take the bar that reaches the client first.
            int best = 1 << 20;
            uint8_t colour = 0;
            auto take = [&](int across, int thickness, int along) {
                const int toClient = thickness - 1 - across;
                if (toClient < best) best = toClient, colour = barColour(across, thickness, along);
            };
            if (inTop) take(y, T, x);
            if (inBottom) take(h - 1 - y, B, x);
            if (inLeft) take(x, L, y);
            if (inRight) take(w - 1 - x, R, y);
            // The outline runs round the outside.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) colour = kOutline;
            c.put(x, y, colour);
        }
    }
    return c;
}

SprSprite cut(const Canvas& c, int x, int y, int w, int h) {
    SprSprite s = SprSprite::filled(w, h, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) s.at(i, j) = c.at(x + i, y + j);
    return s;
}

void titleBox(SprSprite& s, int x, bool cross) {
    // A brass box in the title bar with a cross (close) or a bar (the second box).
    const int top = 4, size = T - 9;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < 21; ++i) {
            const bool edge = i == 0 || j == 0 || i == 20 || j == size - 1;
            s.at(x + i, top + j) = edge ? kOutline : brass(j < size / 2 ? 11 : 8);
        }
    if (cross) {
        for (int k = 0; k < size - 4; ++k) {
            s.at(x + 8 + k * 5 / (size - 4), top + 2 + k) = kOutline;
            s.at(x + 12 - k * 5 / (size - 4), top + 2 + k) = kOutline;
        }
    } else {
        for (int i = 6; i < 15; ++i) s.at(x + i, top + size - 4) = kOutline;
    }
}

// Arrow cursors with the hot spot at the tip.
SprSprite arrowCursor(bool question) {
    SprSprite s = SprSprite::filled(question ? 22 : 13, 20, 0);
    for (int y = 0; y < 17; ++y) {
        const int w = std::min(y, 10);
        for (int x = 0; x <= w; ++x) s.at(x, y) = (x == 0 || x == w || y == 16) ? kOutline : pal::kWhite;
    }
    for (int y = 13; y < 20; ++y)
        for (int x = 5 + (y - 13) / 2; x < 8 + (y - 13) / 2 && x < 13; ++x) s.at(x, y) = x == 5 + (y - 13) / 2 ? kOutline : pal::kWhite;
    if (question) {
        const char* q[] = {".###.", "#...#", "...#.", "..#..", "..#..", ".....", "..#.."};
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i)
                if (q[j][i] == '#') s.at(15 + i, 2 + j) = pal::kGold;
    }
    return s;
}

// A pointing hand for icons and buttons (frame 8).
SprSprite handCursor() {
    const char* p[] = {
        "....##......", "...#WW#.....", "...#WW#.....", "...#WW###...", "...#WW#WW##.", ".###WW#WW#W#",
        "#WW#WWWWWWW#", "#WWWWWWWWWW#", ".#WWWWWWWWW#", "..#WWWWWWW#.", "...#WWWWWW#.", "....######..",
    };
    SprSprite s = SprSprite::filled(12, 12, 0);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i) s.at(i, j) = p[j][i] == '#' ? kOutline : p[j][i] == 'W' ? pal::kWhite : 0;
    s.xOffset = -4;
    return s;
}

// Double-headed arrows centred on the hot spot: dx, dy give the direction.
SprSprite resizeCursor(int dx, int dy) {
    constexpr int n = 17;
    Canvas c(n, n, 0);
    const int m = n / 2;
    auto thick = [&](int x, int y, uint8_t col) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) c.put(x + i, y + j, col);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const uint8_t col = pass == 0 ? kOutline : pal::kWhite;
        for (int k = -m + 1; k <= m - 1; ++k) (pass == 0 ? thick(m + k * dx, m + k * dy, col) : c.put(m + k * dx, m + k * dy, col));
        for (int side : {-1, 1}) {
            const int tx = m + side * (m - 1) * dx, ty = m + side * (m - 1) * dy;
            for (int k = 1; k <= 4; ++k) {
                // The two barbs of a head, perpendicular pairs back along the shaft.
                const int bx = -side * dx, by = -side * dy;
                const int px = -dy, py = dx;
                for (int sgn : {-1, 1}) {
                    const int x = tx + bx * k + sgn * px * k, y = ty + by * k + sgn * py * k;
                    if (dx && dy) {
                        const int hx = tx + (sgn > 0 ? bx * k : 0), hy = ty + (sgn > 0 ? 0 : by * k);
                        pass == 0 ? thick(hx, hy, col) : c.put(hx, hy, col);
                    } else {
                        pass == 0 ? thick(x, y, col) : c.put(x, y, col);
                    }
                }
            }
        }
    }
    SprSprite s = c.toSprite();
    s.xOffset = -m;
    s.yOffset = -m;
    return s;
}

// The four-way arrows of the title bar (move).
SprSprite moveCursor() {
    SprSprite a = resizeCursor(1, 0), b = resizeCursor(0, 1);
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (b.pixels[i] && (a.pixels[i] == 0 || b.pixels[i] == pal::kWhite)) a.pixels[i] = b.pixels[i];
    return a;
}

// The client-area pointer: the arrow with a brass tip.
SprSprite clientCursor() {
    SprSprite s = arrowCursor(false);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < y; ++x) s.at(x, y) = pal::kGold;
    return s;
}

// The waiting pointer: a pocket watch whose hand goes round in twelve steps; every frame the
// same size so each covers the one before.
SprSprite watchFrame(int step) {
    constexpr int n = 32;
    Canvas c(n, n + 4, 0);
    c.disc(n / 2, n / 2 + 4, 14, kOutline);
    c.disc(n / 2, n / 2 + 4, 13, brass(10));
    c.disc(n / 2, n / 2 + 4, 11, pal::kParchment);
    c.fillRect(n / 2 - 2, 0, 5, 4, brass(12));
    for (int h = 0; h < 12; ++h) {
        static const int dx[12] = {0, 5, 9, 10, 9, 5, 0, -5, -9, -10, -9, -5};
        static const int dy[12] = {-10, -9, -5, 0, 5, 9, 10, 9, 5, 0, -5, -9};
        c.put(n / 2 + dx[h], n / 2 + 4 + dy[h], kOutline);
        if (h == step) c.line(n / 2, n / 2 + 4, n / 2 + dx[h] * 8 / 10, n / 2 + 4 + dy[h] * 8 / 10, pal::kWarning);
    }
    return c.toSprite();
}

// Icon glyphs: small pictures on the brass buttons.
void glyph(SprSprite& s, int x0, int y0, int kind, uint8_t col) {
    static const char* const kGlyphs[12][7] = {
        {"...#...", "..###..", ".#####.", "...#...", "...#...", "...#...", "......."},
        {"...#...", "...#...", "...#...", ".#####.", "..###..", "...#...", "......."},
        {"...#...", "..##...", ".######", "..##...", "...#...", ".......", "......."},
        {"...#...", "...##..", "######.", "...##..", "...#...", ".......", "......."},
        {"...#...", "...#...", ".#####.", "...#...", "...#...", ".......", "......."},
        {".......", ".......", ".#####.", ".......", ".......", ".......", "......."},
        {".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", ".......", "......."},
        {"..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", ".......", "......."},
        {".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", ".......", "......."},
        {"...#...", "..#.#..", ".#...#.", "#######", ".......", ".......", "......."},
        {"#.#.#..", "#.#.#..", "#.#.#..", "#.#.#..", "#.#.#..", ".......", "......."},
        {".......", "..###..", "..###..", "..###..", ".......", ".......", "......."},
    };
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            if (kGlyphs[kind % 12][j][i] == '#') s.at(x0 + i, y0 + j) = col;
}

// A button in a 24 x S slot at (x, 0) of the sprite: raised, or pressed and lit.
void iconButton(SprSprite& s, int x, int kind, bool pressed) {
    const int w = 22, h = S - 4;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const bool edge = i == 0 || j == 0 || i == w - 1 || j == h - 1;
            uint8_t c;
            if (edge)
                c = kOutline;
            else if (pressed)
                c = brass((i == 1 || j == 1) ? 5 : 9);
            else
                c = brass((i == 1 || j == 1) ? 14 : (j > h / 2 ? 9 : 11));
            s.at(x + 1 + i, 2 + j) = c;
        }
    glyph(s, x + 8 + (pressed ? 1 : 0), 2 + (h - 7) / 2 + 1 + (pressed ? 1 : 0), kind,
          pressed ? pal::kWarning : wood(2));
}

int glyphOfFrame(int frame);

// The order panel: a wooden column with a brass edge round six buttons; the tools show the
// glyphs of their lit images, the cancel item a cross.
SprSprite orderPanel() {
    constexpr int w = 30, h = 140;
    SprSprite p = SprSprite::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool rim = x == 1 || y == 1 || x == w - 2 || y == h - 2;
            p.at(x, y) = edge ? kOutline : rim ? brass(7) : wood(5 + ((x * 3 + y) % 3));
        }
    for (int item = 0; item < 6; ++item) {
        SprSprite button = SprSprite::filled(24, S, 0);
        iconButton(button, 0, item < 5 ? glyphOfFrame(38 + item) : 11, false);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < 24; ++x)
                if (const uint8_t c = button.at(x, y); c != 0 && 4 + x < w - 2 && 4 + 22 * item + y < h - 2)
                    p.at(4 + x, 4 + 22 * item + y) = c;
    }
    return p;
}

// The wood of the strip band, the same in every 32-pixel column.
void stripWood(SprSprite& s, int from, int to) {
    for (int x = from; x < to; ++x)
        for (int y = 0; y < S; ++y) {
            uint8_t c = wood(5 + ((y * 3 + (x & 3 ? 0 : 1)) % 3));
            if (y == S - 1) c = kOutline;
            if (y == S - 2) c = brass(7);
            s.at(x, y) = c;
        }
}

// The glyph of a pressed or "on" image; the strips show the glyph of their pressed image.
int glyphOfFrame(int frame) { return frame % 12; }

// The image a strip's slot shows pressed or lit, as the window base draws them; -1 for none.
int litFrameOf(int strip, int n) {
    const int pressed = PressedIconFrame(strip, n);
    return pressed >= 0 ? pressed : TitleIconFrame(strip, n).frame;
}

}  // namespace

int iconStripSlots(int strip) {
    switch (strip) {
        case 1:
            return 10;
        case 2:
        case 3:
            return 18;
        case 4:
            return 5;
        case 5:
            return 8;
        case 7:
            return 4;
        case 8:
            return 3;
        case 82:
            return 8;
        default:
            return 0;
    }
}

std::vector<SprSprite> frameSheetSprites() {
    const int vw = L + 128 + R, vh = T + 128 + B;
    const Canvas v = virtualFrame(vw, vh);
    std::vector<SprSprite> s(37, SprSprite::filled(1, 1, 0));
    auto topLeft = [&](int width, int boxes, bool secondCross) {
        SprSprite p = cut(v, 0, 0, width, T);
        if (boxes >= 1) titleBox(p, L + 2, true);
        if (boxes >= 2) titleBox(p, L + 27, secondCross);
        return p;
    };
    s[0] = topLeft(L + 96, 2, false);
    s[1] = cut(v, vw - R - 32, 0, 32 + R, T);
    s[2] = cut(v, L + 32, 0, 32, T);
    s[3] = cut(v, 0, T, L, 32);
    s[4] = cut(v, vw - R, T, R, 32);
    s[5] = cut(v, 0, vh - B - 32, L + 32, 32 + B);
    s[6] = cut(v, vw - R - 32, vh - B - 32, 32 + R, 32 + B);
    s[7] = cut(v, L + 32, vh - B, 32, B);
    s[8] = handCursor();
    s[9] = arrowCursor(false);
    s[10] = clientCursor();
    s[11] = moveCursor();
    s[12] = resizeCursor(1, 0);
    s[13] = resizeCursor(0, 1);
    s[14] = resizeCursor(1, 1);
    s[15] = resizeCursor(1, -1);
    s[16] = topLeft(L + 96, 2, true);
    s[17] = topLeft(L + 72, 1, false);
    s[18] = topLeft(L + 64, 0, false);
    s[20] = arrowCursor(true);
    for (int k = 0; k < 12; ++k) s[25 + k] = watchFrame(k);
    return s;
}

std::vector<SprSprite> iconSheetSprites() {
    std::vector<SprSprite> s(88, SprSprite::filled(24, S, 0));
    const int strips[] = {1, 2, 3, 4, 5, 7, 8, 82};
    for (int strip : strips) {
        const int slots = iconStripSlots(strip);
        const int width = (24 * slots + 31) / 32 * 32;
        SprSprite p = SprSprite::filled(width, S, 0);
        stripWood(p, 0, width);
        for (int n = 0; n < slots; ++n) {
            const int lit = litFrameOf(strip, n);
            iconButton(p, 24 * n, lit >= 0 ? glyphOfFrame(lit) : (n + strip) % 12, false);
        }
        s[strip - 1] = p;
    }
    // Frame 4 is the main map's order panel, not a strip: five tools and the cancel item in a
    // column, 22 pixels apart, each where the window lays its lit image (frames 38 + item).
    s[4] = orderPanel();
    // Strip 6 is not used; it gets a plain band.
    s[5] = SprSprite::filled(32, S, 0);
    stripWood(s[5], 0, 32);
    s[8] = SprSprite::filled(32, S, 0);
    stripWood(s[8], 0, 32);
    for (int f = 9; f < 88; ++f) {
        if (f == 78 || f == 81) continue;
        iconButton(s[f], 0, glyphOfFrame(f), true);
    }
    // The marker: a lit ring round a slot, open inside.
    s[78] = SprSprite::filled(24, S, 0);
    for (int j = 1; j < S - 1; ++j)
        for (int i = 0; i < 24; ++i)
            if (i <= 1 || i >= 22 || j <= 2 || j >= S - 3) s[78].at(i, j) = pal::kWarning;
    return s;
}

bool writeWindowSprites(const std::filesystem::path& installDir) {
    return writeSpriteFile(installPath(installDir, "graphics\\Sprites.spr"), frameSheetSprites()) &&
           writeSpriteFile(installPath(installDir, "graphics\\WindowIcons.spr"), iconSheetSprites());
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, gfx_window_sprites) { return datakit::quellatro::writeWindowSprites(dir); }
