/*
 * Paints a numbered set of pictures from simple shapes straight into a caller's Picture565.
 * drawDatesPicture picks a helper by picture number and reports whether it knew the number; the
 * helpers build on disc, triangle and the picture's own fill, frame, gradient and text. Pictures
 * with see-through parts are first filled with the key colour and then drawn over, so the order of
 * calls decides what stays visible. The maps and places are computed from fixed numbers, so the
 * same picture number gives the same pixels on every run.
 */
#include "datakit/qv57/dates_art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = 0xF81F;  // the first pixel: transparent once loaded
// 0x0821 is the lowest step above zero in all three channels: it looks black but differs from
// pixel value 0.
constexpr uint16_t kRed = 0xD000, kWhite = 0xFFFF, kBlack = 0x0821;

// The radius counts inclusively, so a disc is 2 * r + 1 pixels across: radius 11 covers 23
// columns.
void disc(Picture565& p, int cx, int cy, int r, uint16_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) p.set(cx + x, cy + y, c);
}

// A filled triangle by its three corners.
void triangle(Picture565& p, double ax, double ay, double bx, double by, double cx, double cy, uint16_t c, int x0,
              int y0, int w, int h) {
    // The cross product of the edge and the line to the point r; its sign tells on which side of
    // the edge the point lies.
    auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    // Only pixels of the given box are tested, which also clips the triangle to its own cell of a
    // sheet.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Tests the middle of the pixel, not its corner.
            const double px = x + 0.5, py = y + 0.5;
            const double d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py),
                         d3 = side(cx, cy, ax, ay, px, py);
            // Accepts all signs alike in either direction, so the corners may be given clockwise
            // or anticlockwise. A zero counts as inside, which keeps the edges.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) p.set(x, y, c);
        }
}

// Sixteen heads of 24 x 24, frame h pointing h x 22.5 degrees clockwise from up, the tip near
// the frame's point (9, 11), where the arrow's target lies.
void arrows(Picture565& p, int x, int y) {
    p.fill(x, y, 384, 24, kKey);
    for (int h = 0; h < 16; ++h) {
        const double a = h * M_PI / 8;
        // Rows count downwards, so up is minus the cosine. Frame 4 has the angle 90 degrees and
        // gives (1, 0), pointing right.
        const double dx = std::sin(a), dy = -std::cos(a);
        // The tip lies 3 pixels from the centre in the arrow's direction: at (9.5, 8.5) for frame
        // 0 and (12.5, 11.5) for frame 4.
        const double tx = x + 24 * h + 9.5 + 3 * dx, ty = y + 11.5 + 3 * dy;
        // The base lies 10 pixels behind the tip, and the next call puts its corners 6 pixels to
        // either side, at right angles to the direction.
        const double bx = tx - 10 * dx, by = ty - 10 * dy;
        triangle(p, tx, ty, bx - 6 * dy, by + 6 * dx, bx + 6 * dy, by - 6 * dx, kRed, x + 24 * h, y, 24, 24);
    }
}

void button(Picture565& p, int x, int y, bool abroad) {
    p.fill(x, y, 64, 80, kKey);
    const uint16_t face = abroad ? rgb565(40, 110, 200) : rgb565(40, 150, 70);
    p.fill(x + 6, y + 4, 52, 72, face);
    p.frame(x + 6, y + 4, 52, 72, kWhite);
    if (abroad) {
        // A globe.
        disc(p, x + 32, y + 32, 16, rgb565(120, 190, 250));
        // The grid lines are drawn in the plate's colour, as if cut out of the globe. Their ends
        // reach past the disc at the upper and lower lines but land on the same colour and do not
        // show.
        for (int k = -12; k <= 12; k += 6) p.fill(x + 17, y + 32 + k, 31, 1, face);
        p.fill(x + 32, y + 16, 1, 33, face);
    } else {
        // A house under a flag.
        p.fill(x + 20, y + 30, 24, 18, rgb565(240, 230, 200));
        triangle(p, x + 16, y + 30, x + 48, y + 30, x + 32, y + 16, kRed, x, y, 64, 80);
        p.fill(x + 29, y + 38, 6, 10, kBlack);
    }
    const std::string word = abroad ? "AUSLAND" : "INLAND";
    // Half the text width is taken off the middle column 32, so both words sit centred without a
    // position of their own.
    p.text(x + 32 - Picture565::textWidth(word) / 2, y + 62, word, kWhite);
}

void marker(Picture565& p, int x, int y) {
    p.fill(x, y, 30, 34, kKey);
    // The point goes first because the discs must cover its flat top. Its tip ends near the bottom
    // of the 34 rows.
    triangle(p, x + 7, y + 16, x + 23, y + 16, x + 15, y + 33, kRed, x, y, 30, 34);
    disc(p, x + 15, y + 12, 11, kWhite);
    // Two pixels less radius than the white disc beneath leaves a white ring.
    disc(p, x + 15, y + 12, 9, kRed);
    disc(p, x + 15, y + 12, 3, kWhite);
}

void labels(Picture565& p, int x, int y) {
    // Four cells of 42 pixels; each word is centred on column 21 of its cell.
    p.fill(x, y, 168, 24, kKey);
    const char* words[4] = {"PLATZ", "HOTEL", "RUHE", "KLIMA"};
    for (int i = 0; i < 4; ++i) {
        const std::string w = words[i];
        p.text(x + 42 * i + 21 - Picture565::textWidth(w) / 2, y + 9, w, kWhite);
    }
}

void marks(Picture565& p, int x, int y) {
    // Six cells of 54 pixels, cell r holding r bars in one colour. The sixth bar ends at 3 + 40 +
    // 6 = 49, inside its cell.
    p.fill(x, y, 324, 24, kKey);
    for (int r = 1; r <= 6; ++r)
        for (int k = 0; k < r; ++k) {
            const uint16_t c = hueColour(uint32_t(r * 3), 210);
            p.fill(x + 54 * (r - 1) + 3 + 8 * k, y + 8, 6, 8, c);
            p.frame(x + 54 * (r - 1) + 3 + 8 * k, y + 8, 6, 8, kBlack);
        }
}

// A camp place: sky, hills, water or beach, and the hotel.
void place(Picture565& p, int n, int x, int y, int w, int h) {
    // Here n is the place, not the picture number: 0 to 7 are at home, from 8 on abroad.
    const bool abroad = n >= 8;
    p.gradient(x, y, w, h / 2, abroad ? rgb565(60, 140, 240) : rgb565(120, 170, 230), rgb565(220, 235, 250));
    for (int i = 0; i < w; ++i) {
        // Adding 31 * n shifts the wave along, so neighbouring places do not share one skyline.
        const int top = h / 2 - int(18 * std::sin((i + 31 * n) * 0.05)) - 8;
        p.fill(x + i, y + top, 1, h - top, hueColour(uint32_t(n * 5 + 40), abroad ? 150 : 110));
    }
    // Drawn after the hills, to cover their feet with beach or grass.
    p.fill(x, y + h - 28, w, 28, abroad ? rgb565(236, 214, 150) : rgb565(70, 130, 60));
    // Moves the hotel between columns 40 and 129 according to the place: place 6 gives 102 % 90 =
    // 12 and thus column 52.
    const int hx = x + 40 + (n * 17) % 90;
    p.fill(hx, y + 40, 48, 46, rgb565(245, 240, 230));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.fill(hx + 5 + 11 * c, y + 46 + 13 * r, 7, 8, rgb565(80, 110, 160));
    p.fill(hx - 4, y + 36, 56, 4, kRed);
    disc(p, x + w - 30, y + 20, 10, rgb565(250, 220, 80));
}

void dialog(Picture565& p, int x, int y) {
    p.gradient(x, y, 216, 200, rgb565(30, 50, 110), rgb565(10, 20, 50));
    p.fill(x + 8, y + 18, 200, 18, rgb565(50, 80, 150));
    for (int i = 0; i < 4; ++i) p.fill(x + 88, y + 44 + 26 * i, 114, 20, rgb565(20, 30, 70));
}

void step(Picture565& p, int x, int y) {
    p.fill(x, y, 22, 10, rgb565(220, 180, 40));
    p.fill(x, y, 22, 2, rgb565(255, 230, 120));
    p.frame(x, y, 22, 10, kBlack);
}

// A map: sea, and land whose coast wobbles around the given centres.
void map(Picture565& p, int x, int y, bool abroad) {
    p.gradient(x, y, 640, 480, rgb565(30, 80, 150), rgb565(20, 50, 110));
    struct Blob {
        int cx, cy, r;
    };
    const Blob home[] = {{310, 185, 120}, {270, 240, 80}, {350, 120, 70}};
    const Blob away[] = {{230, 200, 110}, {170, 260, 60}, {320, 120, 80}, {300, 260, 60}, {400, 210, 70}};
    const Blob* blobs = abroad ? away : home;
    const int count = abroad ? 5 : 3;
    for (int j = 0; j < 480; ++j)
        for (int i = 0; i < 640; ++i) {
            bool land = false;
            // Stops at the first blob that holds the pixel; overlapping blobs merge into one land
            // mass.
            for (int b = 0; b < count && !land; ++b) {
                const double dx = i - blobs[b].cx, dy = j - blobs[b].cy;
                const double a = std::atan2(dy, dx);
                // The two waves change the radius by at most 18 percent, so a blob of 120 has its
                // coast between about 98 and 142 pixels from the centre. Adding b turns the larger
                // wave, which gives the blobs different outlines.
                const double r = blobs[b].r * (1 + 0.12 * std::sin(5 * a + b) + 0.06 * std::sin(11 * a));
                land = dx * dx + dy * dy < r * r;
            }
            // Red rises from 70 to 129 down the map and green falls from 140 to 101 across it,
            // which shades the land evenly.
            if (land) p.set(x + i, y + j, rgb565(70 + (j * 60 / 480), 140 - (i * 40 / 640), 60));
        }
}

}  // namespace

// Returns false without touching the picture when the number is not one of these. Several helpers
// have fixed sizes and ignore w and h, so the caller's area must fit them: 384 x 24 for the
// arrows, 640 x 480 for a map.
bool drawDatesPicture(Picture565& p, int n, int x, int y, int w, int h) {
    switch (n) {
    case 212: arrows(p, x, y); return true;
    case 761: button(p, x, y, true); return true;
    case 762: button(p, x, y, false); return true;
    case 763: p.fill(x, y, w, h, rgb565(20, 60, 140)); return true;
    case 764: p.fill(x, y, w, h, rgb565(20, 100, 40)); return true;
    case 765: marker(p, x, y); return true;
    case 766:
        p.fill(x, y, w, h, kKey);
        disc(p, x + 20, y + 20, 15, kBlack);
        return true;
    case 767: labels(p, x, y); return true;
    case 768: marks(p, x, y); return true;
    case 785: dialog(p, x, y); return true;
    case 796: step(p, x, y); return true;
    case 900: map(p, x, y, false); return true;
    case 901: map(p, x, y, true); return true;
    default:
        if (n >= 769 && n <= 784) {
            // Picture 769 + k shows place k for the home places and the places abroad in the
            // order the information panel uses.
            static constexpr int kOrt[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 15, 13, 14, 12};
            // Picture 778 is k = 9 and shows place 10. The table keeps the values from 8 up in its
            // second half, so the test for abroad in place still holds.
            place(p, kOrt[n - 769], x, y, w, h);
            return true;
        }
        return false;
    }
}

}  // namespace datakit::qv57
