// The interface kit's files and pictures (see kit_art.h).
#include "datakit/qv57/kit_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/platform_session.h"

namespace datakit::qv57 {

// Computes the kit's masks and pictures from shapes and gradients. The Img builders return raw
// bytes: masks of one byte a pixel, followed in alpha0Img, alpha1Img and alphaShapeImg by 16-bit
// colour layers in both 565 and 555 form, and the generator writes them out as alpha files.
// drawKitPicture takes the other path and paints numbered pictures into a caller's Picture565,
// where a transparent one is first flooded with the key colour and then drawn over. This colour
// table serves both paths, so entry i tints its layers in alpha1Img and the face of picture 469 +
// i alike.
const uint16_t kTextButtonColours[11] = {
    rgb565(70, 90, 160),  rgb565(190, 40, 40), rgb565(40, 150, 60),  rgb565(200, 170, 20),
    rgb565(140, 60, 170), rgb565(30, 150, 170), rgb565(200, 110, 30), rgb565(110, 110, 120),
    rgb565(40, 60, 110),  rgb565(150, 30, 80),  rgb565(60, 120, 40),
};

namespace {

// The key colour of transparent pictures: their first pixel.
constexpr uint16_t kKey = rgb565(255, 0, 255);

struct Rgb {
    int r, g, b;
};
// Widens each channel so that its full value becomes 255. The division truncates: a red of 16
// gives 16 * 255 / 31 = 131.
Rgb rgbOf(uint16_t c) {
    return {((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
}
// Blends per channel from a (t = 0) to b (t = 1). t is clamped, so callers may pass distances that
// run past 1. The result is never 0: black comes back as 0x0821, the lowest step of each channel.
uint16_t mix(uint16_t a, uint16_t b, double t) {
    Rgb x = rgbOf(a), y = rgbOf(b);
    auto m = [&](int p, int q) { return int(std::lround(p + (q - p) * std::clamp(t, 0.0, 1.0))); };
    uint16_t c = rgb565(m(x.r, y.r), m(x.g, y.g), m(x.b, y.b));
    return c ? c : 0x0821;
}
// Shifting right by one moves red and green into place and the mask drops green's lowest bit; blue
// stays where it is. 0xFFFF becomes 0x7FFF.
uint16_t to555(uint16_t c) {
    return uint16_t(((c >> 1) & 0x7FE0) | (c & 0x1F));
}

// Appends two bytes a pixel, low byte first, whatever the host's byte order.
void putLayer565(std::vector<uint8_t>& out, const std::vector<uint16_t>& px, bool as555) {
    for (uint16_t c : px) {
        uint16_t v = as555 ? to555(c) : c;
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
}

// Distance of (x, y) outside a rounded rectangle (negative inside).
double roundedDistance(double x, double y, double x0, double y0, double x1, double y1, double r) {
    // The nearest point of the core, which is the rectangle shrunk by r on all sides. std::clamp
    // needs its bounds in order, so the rectangle must be at least 2 * r wide and high.
    double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::hypot(x - cx, y - cy) - r;
}

// A soft mask: `inside` within the shape, falling to 0 over `glow` pixels outside it.
uint8_t softLevel(double distance, int inside, double glow) {
    if (distance <= 0) return uint8_t(inside);
    if (distance >= glow) return 0;
    // A linear fall: with inside 7 and glow 8, a distance of 2 gives 7 * 0.75 = 5.25, stored as 5.
    return uint8_t(std::lround(inside * (1.0 - distance / glow)));
}

struct ShapeFile {
    int n, w, h;
};
// The numbers are those in the file names. 27 has no entry, so alphaShapeImg returns nothing for
// it and the generator skips that file.
constexpr ShapeFile kShapeFiles[] = {
    {2, 80, 96},   {3, 80, 96},   {4, 64, 80},    {5, 80, 80},    {6, 56, 72},    {7, 56, 72},   {8, 56, 72},
    {9, 56, 72},   {10, 96, 18},  {11, 320, 32},  {12, 64, 32},   {13, 218, 286}, {14, 218, 286}, {15, 34, 34},
    {16, 34, 34},  {17, 34, 34},  {18, 34, 34},   {19, 34, 34},   {20, 34, 34},   {21, 34, 34},  {22, 34, 34},
    {23, 64, 60},  {24, 64, 60},  {25, 64, 64},   {26, 64, 64},   {28, 200, 144}, {29, 640, 480}, {30, 64, 48},
    {31, 436, 311}, {32, 32, 64}, {33, 256, 100}, {34, 259, 119}, {35, 260, 100}, {36, 118, 248}, {37, 320, 32},
    {38, 272, 34}, {39, 336, 32}, {40, 218, 132}, {41, 640, 480}, {42, 640, 480},
};

// The glow colour of a shape: warm for the button glows, a hue of its own for the others; the
// two bar shapes light their cells (11) and the hovered cell (37) in pale yellow and white.
uint16_t shapeColour(int n) {
    if (n == 11) return rgb565(255, 240, 150);
    if (n == 37) return rgb565(255, 255, 255);
    if (n == 2 || n == 3) return rgb565(255, 210, 80);
    return hueColour(uint32_t(n) * 13 + 5, 230);
}

// The mask level in the shape's core. The size test catches shapes 29, 31, 41 and 42.
int shapeStrength(int n, int w, int h) {
    if (n == 11) return 7;
    if (n == 37) return 9;
    if (w >= 400 || h >= 300) return 5;  // full-screen veils stay faint
    return 12;
}

}  // namespace

// Leaves w and h untouched when n is not in the table, so a caller must check the result before it
// reads them.
bool alphaShapeSize(int n, int* w, int* h) {
    for (const auto& s : kShapeFiles)
        if (s.n == n) {
            *w = s.w;
            *h = s.h;
            return true;
        }
    return false;
}

// Layout: the mask, then the 555 layer, then the 565 layer. That makes five bytes a pixel, and the
// colour order is the reverse of alpha0Img's.
std::vector<uint8_t> alphaShapeImg(int n) {
    int w, h;
    if (!alphaShapeSize(n, &w, &h)) return {};
    const int strength = shapeStrength(n, w, h);
    const double glow = std::max(2.0, std::min(w, h) / 6.0);
    const uint16_t colour = shapeColour(n);
    std::vector<uint8_t> out;
    out.reserve(size_t(5) * w * h);
    std::vector<uint16_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Adding glow back turns this into the distance from a core inset by 2 * glow, so the
            // fade ends at the rounded rectangle and the margin around it stays 0. Shape 10 (96 x
            // 18) has glow 3 and its core starts at y = 6; on row 4 the distance is 6 - 4.5 = 1.5,
            // which halves level 12 to 6.
            double d = roundedDistance(x + 0.5, y + 0.5, glow, glow, w - glow, h - glow, glow) + glow;
            out.push_back(softLevel(d, strength, glow));
            // Half white at the top row, falling to nearly the pure colour at the bottom. Pixels
            // under an empty mask get a colour too, since the layers always cover the whole area.
            px[size_t(y) * w + x] = mix(colour, 0xFFFF, 0.5 * (1.0 - double(y) / h));
        }
    putLayer565(out, px, true);
    putLayer565(out, px, false);
    return out;
}

// Two masks of 4096 bytes and four layers of 8192 make 40960 bytes. The masks run hover, pressed,
// but the colour layers run pressed, hover.
std::vector<uint8_t> alpha0Img() {
    std::vector<uint8_t> out;
    // Masks A (hover) and B (pressed): the 48-pixel disc at (8, 8) of the 64 x 64 area and a
    // glow of 8 pixels around it.
    for (int inside : {7, 11})
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Measured between pixel centres, so 31.5 is the middle of 0 to 63. The level
                // reaches 0 at radius 24 + 8 = 32, where the area ends.
                double d = std::hypot(x - 31.5, y - 31.5) - 24.0;
                out.push_back(softLevel(d, inside, 8.0));
            }
    auto layer = [](uint16_t centre, uint16_t rim) {
        std::vector<uint16_t> px(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) px[size_t(y) * 64 + x] = mix(centre, rim, std::hypot(x - 31.5, y - 31.5) / 32.0);
        return px;
    };
    const auto pressed = layer(rgb565(255, 200, 40), rgb565(200, 80, 0));
    const auto hover = layer(rgb565(220, 250, 255), rgb565(60, 160, 230));
    putLayer565(out, pressed, false);
    putLayer565(out, pressed, true);
    putLayer565(out, hover, false);
    putLayer565(out, hover, true);
    return out;
}

// After the two shared masks come four layers for each entry of kTextButtonColours, in table
// order: first as 565 and 555, then second as 565 and 555.
std::vector<uint8_t> alpha1Img() {
    std::vector<uint8_t> out;
    // Hover and pressed masks: the 72 x 16 face at (8, 8) of the 88 x 32 area with a glow.
    for (int inside : {6, 10})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 88; ++x) {
                double d = roundedDistance(x + 0.5, y + 0.5, 8, 8, 80, 24, 3);
                out.push_back(softLevel(d, inside, 7.0));
            }
    for (uint16_t c : kTextButtonColours) {
        std::vector<uint16_t> first(88 * 32), second(88 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 88; ++x) {
                // From 55 percent white in row 0 down to the plain colour in row 31.
                first[size_t(y) * 88 + x] = mix(mix(c, 0xFFFF, 0.55), c, y / 31.0);
                // Darkens by 30 percent at the top and 60 percent at the bottom.
                second[size_t(y) * 88 + x] = mix(c, 0x0000, 0.3 + 0.3 * y / 31.0);
            }
        putLayer565(out, first, false);
        putLayer565(out, first, true);
        putLayer565(out, second, false);
        putLayer565(out, second, true);
    }
    return out;
}

// Masks only, with no colour layers: 2 * 98 * 320 = 62720 bytes. The area and its 32-pixel rows
// match those that strip paints.
std::vector<uint8_t> alpha50Img() {
    std::vector<uint8_t> out;
    // Ten rows of 32: a band of the row's height from the right edge, softened at its ends.
    for (int inside : {8, 12})
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 98; ++x) {
                int ry = y % 32;
                // The band's right side lies on the picture's edge, so it fades out only to the
                // left, above and below. Using ry makes each of the ten rows identical.
                double d = roundedDistance(x + 0.5, ry + 0.5, 4, 4, 98, 28, 4);
                out.push_back(softLevel(d, inside, 4.0));
            }
    return out;
}

std::vector<uint8_t> alpha51Img() {
    std::vector<uint8_t> out;
    // Strong at the outer edge, fading to nothing 8 pixels in; the corners are rounded.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            double fx = x < 10 ? x + 0.5 : 19.5 - x, fy = y < 10 ? y + 0.5 : 19.5 - y;
            // Depth from the nearest edge, or within the 4 x 4 corners from an arc of radius 4.
            // The outermost corner pixel gives 4 - 4.95, below 0, and stays empty.
            double in = fx < 4 && fy < 4 ? 4 - std::hypot(4 - fx, 4 - fy) : std::min(fx, fy);
            // The edge pixel at depth 0.5 gets 13.25, stored as 13; depth 7.5 still gets 3, and
            // from 8 on the level is 0.
            out.push_back(in < 0 ? 0 : in >= 8 ? 0 : uint8_t(std::lround(14 - in * 1.5)));
        }
    return out;
}

namespace {

// Must run before the drawing. The shapes drawn over it leave the first pixel alone, which keeps
// the key colour readable there.
void keyed(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kKey);
}

void disc(Picture565& p, int x, int y, int size, double radius, uint16_t inner, uint16_t outer, uint16_t rim) {
    double c = size / 2.0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            double d = std::hypot(i + 0.5 - c, j + 0.5 - c);
            if (d > radius) continue;
            // The light's centre lies up and left of the disc's, at 0.7 of the half size, so the
            // face darkens towards the lower right.
            double light = std::hypot(i + 0.5 - c * 0.7, j + 0.5 - c * 0.7) / (radius * 1.6);
            p.set(x + i, y + j, d > radius - 1.5 ? rim : mix(inner, outer, light));
        }
}

void roundedPlate(Picture565& p, int x, int y, int w, int h, uint16_t c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Leaves out three pixels at each corner: of the 2 x 2 block only the inner one is
            // painted. What was there before, usually the key colour, shows through.
            bool corner = (i < 2 || i >= w - 2) && (j < 2 || j >= h - 2) && !((i == 1 || i == w - 2) && (j == 1 || j == h - 2));
            if (corner) continue;
            uint16_t v = mix(mix(c, 0xFFFF, 0.35), mix(c, 0x0000, 0.35), double(j) / std::max(1, h - 1));
            if (j == 0 || j == 1) v = mix(c, 0xFFFF, 0.6);
            if (j == h - 1) v = mix(c, 0x0000, 0.6);
            p.set(x + i, y + j, v);
        }
}

// Slot widths of the upper plate (the lower plate's run the other way).
constexpr int kSlotWidths[5] = {94, 80, 70, 62, 56};

// Five slots of 22 rows, 24 apart, fill the height exactly: 4 * 24 + 22 = 118.
void fkeyPlate(Picture565& p, int x, int y, bool lower) {
    keyed(p, x, y, 94, 118);
    for (int i = 0; i < 5; ++i) {
        const int w = lower ? kSlotWidths[4 - i] : kSlotWidths[i];
        // Slots are aligned to the right edge: a width of 56 starts 38 pixels in.
        const int sx = x + 94 - w, sy = y + 24 * i;
        roundedPlate(p, sx, sy, w, 22, rgb565(40, 70, 150));
        // The band's fill: the key colour that turns clear while the slot is free.
        p.fill(sx + 3, sy + 4, w - 5, 14, rgb565(30, 50, 110));
    }
}

// The two weights add up to 1, so b is reached in full only at the bottom right of each 32-pixel
// row.
void strip(Picture565& p, int x, int y, uint16_t a, uint16_t b) {
    for (int j = 0; j < 320; ++j)
        for (int i = 0; i < 98; ++i) p.set(x + i, y + j, mix(a, b, double(j % 32) / 31.0 * 0.6 + double(i) / 97.0 * 0.4));
}

void symbol(Picture565& p, int x, int y, uint16_t colour, const std::string& sign, bool triangle) {
    keyed(p, x, y, 32, 48);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            // The triangle widens by 0.55 pixels a row on each side, from two pixels in row 3 to
            // the full 32 in row 31.
            bool in = triangle ? (j >= 2 && std::abs(i - 15.5) <= (j - 2) * 0.55) : std::hypot(i - 15.5, j - 15.5) <= 15;
            if (in) p.set(x + i, y + 8 + j, colour);
        }
    int tw = Picture565::textWidth(sign, 3);
    // The sign sits lower in the triangle, where there is width enough for it.
    p.text(x + (32 - tw) / 2, y + 8 + (triangle ? 10 : 6), sign, 0xFFFF, 3);
}

// Opaque throughout: no key colour is laid down first.
void dialogPanel(Picture565& p, int x, int y) {
    p.gradient(x, y, 384, 160, rgb565(40, 60, 120), rgb565(10, 20, 50));
    p.frame(x, y, 384, 160, rgb565(140, 160, 220));
    p.frame(x + 1, y + 1, 382, 158, rgb565(80, 100, 170));
    p.fill(x + 20, y + 20, 60, 60, rgb565(20, 30, 70));
    p.frame(x + 22, y + 22, 56, 56, rgb565(140, 160, 220));
    p.fill(x + 88, y + 52, 204, 70, rgb565(25, 40, 90));
}

// The ten icons of the quick-call bar, white on the key colour.
void quickOverlay(Picture565& p, int x, int y) {
    keyed(p, x, y, 320, 32);
    const char* signs[10] = {"T", "K", "S", "F", "M", "M", "M", "B", "L", "Z"};
    for (int i = 0; i < 10; ++i) {
        int cx = x + 32 * i;
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 24; ++k)
                if (std::hypot(k - 11.5, j - 11.5) <= 11.5 && std::hypot(k - 11.5, j - 11.5) >= 10) p.set(cx + 4 + k, y + 4 + j, 0xFFFF);
        p.text(cx + 11, y + 9, signs[i], rgb565(255, 230, 120), 2);
    }
}

// Shares the 32-pixel cells of quickOverlay, so each ring falls inside a frame.
void quickBar(Picture565& p, int x, int y) {
    p.gradient(x, y, 320, 32, rgb565(60, 70, 90), rgb565(20, 25, 35));
    for (int i = 0; i < 10; ++i) p.frame(x + 32 * i + 1, y + 1, 30, 30, rgb565(110, 120, 150));
}

}  // namespace

// The same 72 x 16 plate as the text button faces, so the shadow has exactly their outline.
void drawTextButtonShadow(Picture565& sheet, int x, int y) {
    keyed(sheet, x, y, 72, 16);
    roundedPlate(sheet, x, y, 72, 16, rgb565(10, 10, 20));
}

// Returns true if n belongs to the kit, even where nothing is painted, and false if the caller has
// to deal with it. w and h only set how much the discs and text buttons flood with the key colour;
// the shapes have fixed sizes.
bool drawKitPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n == 167 || n == 168) {
        keyed(p, x, y, w, h);
        const uint16_t tint = n == 167 ? rgb565(60, 110, 200) : rgb565(180, 60, 50);
        disc(p, x, y, 48, 23.5, mix(tint, 0xFFFF, 0.6), mix(tint, 0x0000, 0.4), mix(tint, 0x0000, 0.7));
        return true;
    }
    if (n == 169) {
        keyed(p, x, y, w, h);
        disc(p, x, y, 48, 23.5, 0x0821, 0x0821, 0x0821);
        return true;
    }
    if (n == 171 || n == 172) return fkeyPlate(p, x, y, n == 172), true;
    if (n == 173) return strip(p, x, y, rgb565(200, 240, 255), rgb565(40, 120, 220)), true;
    if (n == 174) return strip(p, x, y, rgb565(255, 220, 80), rgb565(220, 90, 0)), true;
    if (n >= 469 && n <= 479) {
        keyed(p, x, y, w, h);
        roundedPlate(p, x, y, 72, 16, kTextButtonColours[n - 469]);
        return true;
    }
    if (n == 511) return symbol(p, x, y, rgb565(40, 90, 220), "?", false), true;
    if (n == 512) return symbol(p, x, y, rgb565(230, 180, 0), "!", true), true;
    if (n == 513) return symbol(p, x, y, rgb565(30, 160, 70), "I", false), true;
    if (n == 514) return dialogPanel(p, x, y), true;
    if (n == 686) return quickOverlay(p, x, y), true;
    if (n == 915) return quickBar(p, x, y), true;
    if (n == 913 || (n >= 916 && n <= 926)) return true;  // the background's own corner
    if (n >= 815 && n <= 818) {
        // Style 0 is dark above and left, white below and right; style 1 the reverse.
        const bool style1 = n >= 817;
        const uint16_t a = style1 ? 0xFFFF : 0x0821, b = style1 ? 0x0821 : 0xFFFF;
        // Both corners split along the diagonal from their inner to their outer corner.
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) p.set(x + i, y + j, i + j < 8 ? a : b);
        return true;
    }
    return false;
}

}  // namespace datakit::qv57

// The first failed write ends the run and makes the result false; files written before it stay.
DATAKIT_GENERATOR(qv57, grafik_kit_shapes) {
    using namespace datakit::qv57;
    PlatformSession session(dir);
    if (!session.ok()) return false;
    bool ok = datakit::writeFile(session.native(2, "alpha0.img"), alpha0Img()) &&
              datakit::writeFile(session.native(2, "alpha1.img"), alpha1Img()) &&
              datakit::writeFile(session.native(2, "alpha50.img"), alpha50Img()) &&
              datakit::writeFile(session.native(2, "alpha51.img"), alpha51Img());
    for (int n = 2; n <= 42 && ok; ++n) {
        std::vector<uint8_t> shape = alphaShapeImg(n);
        if (!shape.empty()) ok = datakit::writeFile(session.native(2, "alpha" + std::to_string(n) + ".img"), shape);
    }
    return ok;
}
