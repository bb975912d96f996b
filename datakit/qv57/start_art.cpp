// The start menus' pictures (see start_art.h). Transparent parts are 0, as the screens lay the
// pieces with the key 0.
#include "datakit/qv57/start_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datakit/qv57/fonts.h"

namespace datakit::qv57 {

namespace {

// Marks columns in the top row of the label sheet; see labelSheet.
constexpr uint16_t kMarker = rgb565(255, 0, 255);
// Black is 0x0841 rather than 0, because 0 is the transparent key and would leave holes in the
// pictures.
constexpr uint16_t kWhite = 0xFFFF, kBlack = 0x0841;

// Scales each channel by percent, in 565 units. A result of 0 becomes 0x0821, the darkest grey
// that is not the key, so a shaded part cannot turn transparent.
uint16_t shade(uint16_t c, int percent) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Above 100 percent a channel can exceed its bits: red 28 at 130 gives 36, which is cut to 31
    // instead of spilling out of its field.
    const uint16_t d = uint16_t(std::min(31, r * percent / 100) << 11 | std::min(63, g * percent / 100) << 5 |
                                std::min(31, b * percent / 100));
    return d ? d : 0x0821;
}

// Pixels outside the ellipse are left as they were, so the corners of the box show whatever the
// caller put there.
void ellipse(Picture565& p, int x, int y, int w, int h, uint16_t fill, uint16_t rim) {
    const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // Measured at pixel centres and scaled to the radii, so d is 1 on the edge. The rim
            // starts at d = 0.8, about 89 percent of the radius: some 4 pixels for a width of 75,
            // and more for larger shapes.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry, d = dx * dx + dy * dy;
            if (d <= 1) p.set(i, j, d > 0.8 ? rim : fill);
        }
}

void centred(Picture565& p, int x, int y, int w, const std::string& s, uint16_t c, int scale) {
    p.text(x + (w - Picture565::textWidth(s, scale)) / 2, y, s, c, scale);
}

// A pile piece: a thick disc seen from the side, so that the pile grows upwards.
void pile(Picture565& p, int x, int y, int w, int h, uint16_t c) {
    // For h = 123 the disc is 41 high and 13 thick. Its lit top begins 67 rows down, and the rows
    // above stay untouched.
    const int disc = h / 3;
    // The side is a stack of dark ellipses, one per pixel of thickness. The bright face must come
    // last, since it covers the topmost of them.
    for (int k = disc / 3; k >= 0; --k) ellipse(p, x + 2, y + h - disc - 2 - k, w - 4, disc, shade(c, 60), shade(c, 40));
    ellipse(p, x + 2, y + h - disc - 2 - disc / 3, w - 4, disc, c, shade(c, 130));
}

// Light and dark edges swap when pressed: raised has the light line outside, pressed has it
// inside. The plate at (30, 60) is centred for a cell of 140 x 143 and does not follow w and h.
void button(Picture565& p, int x, int y, int w, int h, uint16_t c, bool pressed) {
    p.fill(x + 4, y + 4, w - 8, h - 8, pressed ? shade(c, 70) : c);
    p.frame(x + 4, y + 4, w - 8, h - 8, pressed ? shade(c, 40) : shade(c, 140));
    p.frame(x + 5, y + 5, w - 10, h - 10, pressed ? shade(c, 130) : shade(c, 50));
    p.fill(x + 30, y + 60, 80, 23, shade(c, pressed ? 50 : 70));
}

// The ring's centre, 58 + 12.5 = 70.5 across and 57 + 12.5 = 69.5 down, is the middle of the 141 x
// 139 ellipse.
void mode_picture(Picture565& p, int x, int y, int mode) {
    ellipse(p, x, y, 141, 139, rgb565(30, 110, 50), rgb565(230, 230, 230));
    p.fill(x + 40, y + 69, 61, 1, kWhite);
    ellipse(p, x + 58, y + 57, 25, 25, rgb565(30, 110, 50), kWhite);
    centred(p, x, y + 90, 141, std::to_string(mode), rgb565(255, 230, 0), 4);
}

void switch_picture(Picture565& p, int x, int y, const char* what, bool on) {
    ellipse(p, x + 25, y + 43, 75, 75, on ? rgb565(40, 190, 60) : rgb565(120, 40, 40), kWhite);
    centred(p, x, y + 73, 125, on ? "EIN" : "AUS", kWhite, 2);
    centred(p, x, y + 135, 125, what, rgb565(255, 230, 0), 2);
}

// The offsets are the sheet's layout: modes 142 apart, piles below them from row 148, switches
// from row 312, where the tallest pile ends (148 + 164). The gaps are not painted, so the caller
// clears the sheet to 0 first.
void main_sheet(Picture565& p, int x, int y) {
    for (int m = 0; m < 3; ++m) mode_picture(p, x + 142 * m, y, m + 1);
    pile(p, x + 426, y, 141, 164, rgb565(60, 120, 230));
    pile(p, x + 0, y + 148, 172, 123, rgb565(230, 160, 40));
    pile(p, x + 172, y + 148, 141, 164, rgb565(200, 60, 200));
    // Each switch takes two cells 126 apart, off before on.
    switch_picture(p, x + 0, y + 312, "VEREIN", false);
    switch_picture(p, x + 126, y + 312, "VEREIN", true);
    switch_picture(p, x + 252, y + 312, "NATIONAL", false);
    switch_picture(p, x + 378, y + 312, "NATIONAL", true);
}

// The top row holds two buttons, each as normal and then pressed, 140 apart. As in main_sheet, the
// caller clears the background.
void button_sheet(Picture565& p, int x, int y) {
    button(p, x + 0, y, 140, 143, rgb565(60, 90, 170), false);
    button(p, x + 140, y, 140, 143, rgb565(60, 90, 170), true);
    button(p, x + 280, y, 140, 143, rgb565(40, 150, 70), false);
    button(p, x + 420, y, 140, 143, rgb565(40, 150, 70), true);
    ellipse(p, x + 0, y + 152, 142, 139, rgb565(30, 110, 50), rgb565(230, 230, 230));
    centred(p, x + 0, y + 152 + 20, 142, "LIGA", kWhite, 2);
    // The club: a shield; the manager: a head and shoulders.
    const int cx = x + 142, cy = y + 152;
    for (int j = 0; j < 130; ++j) {
        // Straight sides for 80 rows, then one pixel less on each side per row. The last row, j =
        // 129, has half = 6, so the point is 12 wide and the width never turns negative.
        const int half = j < 80 ? 55 : 55 - (j - 80);
        p.fill(cx + 70 - half, cy + 17 + j, 2 * half, 1, j < 4 ? kWhite : rgb565(190, 40, 40));
    }
    centred(p, cx, cy + 60, 141, "VEREIN", kWhite, 2);
    pile(p, x + 283, y + 152, 172, 123, rgb565(230, 160, 40));
    const int mx = x + 455, my = y + 152;
    ellipse(p, mx + 45, my + 15, 50, 56, rgb565(240, 200, 160), kBlack);
    ellipse(p, mx + 10, my + 75, 121, 89, rgb565(50, 60, 120), kBlack);
    centred(p, mx, my + 110, 141, "MANAGER", kWhite, 2);
}

void decorations(Picture565& p, int x, int y) {
    for (int i = 0; i < 3; ++i) {
        ellipse(p, x + 40 * i + 6, y + 6, 28, 28, kWhite, kBlack);
        p.fill(x + 40 * i + 16, y + 16, 8, 8, kBlack);
    }
}

// Eleven cells of 24 x 40, one for each number from 0 to 10. The 10 uses half the scale because
// two characters at scale 4 would not fit into 24 pixels.
void digits(Picture565& p, int x, int y, uint16_t c) {
    for (int d = 0; d <= 10; ++d) {
        const std::string s = std::to_string(d);
        const int scale = d == 10 ? 2 : 4;
        // The dark copy goes first and the bright one over it, one pixel up and to the left, which
        // leaves a shadow at the lower right.
        p.text(x + 24 * d + (24 - Picture565::textWidth(s, scale)) / 2, y + (40 - 7 * scale) / 2, s, shade(c, 50),
               scale);
        p.text(x + 24 * d + (24 - Picture565::textWidth(s, scale)) / 2 - 1, y + (40 - 7 * scale) / 2 - 1, s, c,
               scale);
    }
}

// d is the diameter, unlike a radius. The band is 3 pixels wide: for d = 85 it covers distances
// above 39.5 up to 42.5.
void ring(Picture565& p, int cx, int cy, int d, uint16_t c) {
    const double r = d / 2.0;
    for (int j = cy - d; j <= cy + d; ++j)
        for (int i = cx - d; i <= cx + d; ++i) {
            const double e = std::hypot(i - cx, j - cy);
            if (e <= r && e > r - 3) p.set(i, j, c);
        }
}

void start_background(Picture565& p, int x, int y) {
    p.gradient(x, y, 640, 480, rgb565(20, 60, 120), rgb565(10, 100, 40));
    for (int k = 0; k < 8; ++k) p.fill(x, y + 300 + k * 23, 640, 11, rgb565(20, 120 + 6 * k, 50));
    // Centre x, centre y and diameter; the ring is drawn 10 wider than the diameter given.
    const int spots[][3] = {{232, 345, 75}, {400, 343, 75}, {316, 237, 75}, {186, 192, 75}, {317, 101, 75}, {447, 191, 100}};
    for (const auto& s : spots) ring(p, x + s[0], y + s[1], s[2] + 10, rgb565(200, 200, 220));
}

void club_background(Picture565& p, int x, int y) {
    p.gradient(x, y, 400, 480, rgb565(20, 40, 80), rgb565(10, 20, 40));
    // Five columns of 70 and seven rows of 60 make a grid of 350 x 420, closed by the extra line
    // in each direction.
    for (int r = 0; r <= 7; ++r) p.fill(x, y + 60 * r, 350, 1, rgb565(60, 80, 120));
    for (int c = 0; c <= 5; ++c) p.fill(x + 70 * c, y, 1, 420, rgb565(60, 80, 120));
    p.gradient(x + 400, y, 240, 480, rgb565(60, 40, 20), rgb565(30, 20, 10));
    // This bar starts at 360 and so crosses the seam at 400; it has to follow both gradients.
    p.fill(x + 360, y + 446, 280, 34, rgb565(20, 20, 30));
    p.frame(x + 360, y + 446, 280, 34, rgb565(200, 200, 200));
}

void manager_background(Picture565& p, int x, int y) {
    p.gradient(x, y, 640, 480, rgb565(50, 30, 70), rgb565(20, 10, 30));
    p.fill(x, y, 340, 300, rgb565(15, 10, 20));
    p.frame(x + 340, y + 120, 150, 150, rgb565(230, 230, 230));
    centred(p, x + 340, y + 190, 150, "PCX", rgb565(230, 230, 230), 3);
    p.fill(x + 362, y + 336, 200, 18, rgb565(10, 10, 10));
    p.frame(x + 362, y + 336, 200, 18, kWhite);
}

void manager_buttons(Picture565& p, int x, int y) {
    ellipse(p, x + 373, y, 95, 96, rgb565(190, 40, 40), kWhite);
    ellipse(p, x + 468, y, 93, 97, rgb565(40, 170, 60), kWhite);
}

// Fixed at 342 x 220, with all fields placed relative to its corner. The frame of the grey field
// lies one pixel outside it, so the full 84 x 96 stays free.
void dialog_art(Picture565& p, int x, int y) {
    p.fill(x, y, 342, 220, rgb565(200, 200, 190));
    p.frame(x, y, 342, 220, kBlack);
    p.frame(x + 1, y + 1, 340, 218, kWhite);
    p.fill(x + 100, y + 8, 230, 20, rgb565(170, 170, 200));
    p.fill(x + 100, y + 36, 230, 18, rgb565(230, 230, 220));
    p.fill(x + 106, y + 60, 198, 146, rgb565(240, 240, 235));
    p.frame(x + 106, y + 60, 198, 146, kBlack);
    p.fill(x + 8, y + 90, 84, 96, rgb565(150, 150, 150));
    p.frame(x + 7, y + 89, 86, 98, kBlack);
}

// The data editor's pop-ups.
void stadium_kind(Picture565& p, int x, int y, int kind) {
    p.fill(x, y, 128, 72, rgb565(90, 150, 220));
    p.fill(x, y + 52, 128, 20, rgb565(40, 130, 50));
    p.fill(x + 34, y + 56, 60, 12, rgb565(60, 160, 70));
    const uint16_t stand = rgb565(150, 150, 160), roof = rgb565(200, 60, 40);
    // From an open ground to a roofed arena.
    const int height = 10 + 8 * kind;
    // Grows upwards from row 52: 10, 18, 26 and 34 high for kinds 0 to 3.
    p.fill(x + 6, y + 52 - height, 116, height, stand);
    for (int row = y + 52 - height + 3; row < y + 52; row += 4) p.fill(x + 8, row, 112, 1, shade(stand, 70));
    // The roof sits directly on the stand: for kind 2 it takes rows 22 to 25 and the stand begins
    // at 26.
    if (kind >= 2) p.fill(x + 4, y + 48 - height, 120, 4, roof);
    if (kind == 3) p.fill(x + 4, y + 8, 4, 44, roof), p.fill(x + 120, y + 8, 4, 44, roof);
    p.frame(x, y, 128, 72, kBlack);
}

void stadium_panel(Picture565& p, int x, int y) {
    p.fill(x, y, 295, 328, rgb565(60, 70, 100));
    p.frame(x, y, 295, 328, kWhite);
    p.fill(x + 12, y + 36, 140, 17, rgb565(230, 230, 220));
    p.fill(x + 12, y + 89, 140, 17, rgb565(230, 230, 220));
    p.text(x + 14, y + 28, "KAPAZITAET", kWhite);
    p.text(x + 14, y + 81, "STADIONNAME", kWhite);
}

// Only the window follows w and h; the input field keeps its place and its size of 157 x 15.
void search_window(Picture565& p, int x, int y, int w, int h) {
    p.fill(x, y, w, h, rgb565(50, 60, 90));
    p.frame(x, y, w, h, kWhite);
    p.fill(x + 24, y + 12, 157, 15, rgb565(20, 25, 40));
    p.frame(x + 24, y + 12, 157, 15, kWhite);
}

// The map of the home regions: land in green on the sea; the mask is the land alone.
bool on_land(int i, int j) {
    // Cut out of the land for map and mask alike, with a margin around the field that region_map
    // draws at (12, 86).
    if (i < 140 && j >= 84 && j < 122) return false;  // the region name's field
    const double dx = (i - 210) / 120.0, dy = (j - 170) / 140.0;
    // An ellipse around (210, 170) whose coast is made uneven by up to 0.15. It stays inside the
    // 368 x 328 map even where it bulges.
    return i >= 60 && dx * dx + dy * dy + 0.15 * std::sin(i / 17.0) * std::cos(j / 23.0) < 1;
}

// Map and mask ask on_land for the same coordinates, so their coasts agree pixel for pixel.
void region_map(Picture565& p, int x, int y, bool mask) {
    for (int j = 0; j < 328; ++j)
        for (int i = 0; i < 368; ++i) {
            const bool land = on_land(i, j);
            p.set(x + i, y + j, mask ? (land ? kWhite : 0) : (land ? rgb565(70, 150, 60) : rgb565(40, 70, 140)));
        }
    // The panel, the frame and the name field belong to the map alone; in the mask they would
    // count as land or cut into it.
    if (mask) return;
    p.fill(x, y, 60, 328, rgb565(60, 70, 100));
    p.frame(x, y, 368, 328, kWhite);
    p.fill(x + 12, y + 86, 124, 34, rgb565(60, 70, 100));
    p.frame(x + 12, y + 86, 124, 34, kWhite);
}

// Clears its own 12 x 20 cell. The head is drawn after the needle, to cover its upper end.
void pin(Picture565& p, int x, int y) {
    p.fill(x, y, 12, 20, 0);
    p.fill(x + 1, y + 6, 2, 14, rgb565(60, 60, 60));
    ellipse(p, x + 1, y, 11, 9, rgb565(230, 30, 30), kWhite);
}

}  // namespace

Picture565 labelSheet(int w, int h) {
    // The printable ASCII characters and, of those above, the letters of the German names and
    // texts the labels show (code page 437): the sheet is too narrow for all of them.
    static const std::string kLetters = "\x81\x82\x84\x8E\x94\x99\x9A\xE1";
    std::string chars;
    // Every code from 32 to 255 gets an entry, with 0 for those left out, so a character's
    // position stays its code minus 32.
    for (int c = 32; c < 256; ++c)
        chars += c < 127 || kLetters.find(char(c)) != std::string::npos ? char(c) : '\0';
    const SheetPicture s = proportionalSheet(chars, 18, kWhite, kMarker);
    Picture565 p(w, h, 0);
    // Clipped to the requested size; what the sheet does not reach stays 0.
    for (int y = 0; y < s.height && y < h; ++y)
        for (int x = 0; x < s.width && x < w; ++x) p.set(x, y, s.pixels[size_t(y) * s.width + x]);
    // Markers to the end: the characters after the last one are empty.
    for (int x = s.width; x < w; ++x) p.set(x, 0, kMarker);
    return p;
}

// Returns false for an unknown number without touching p. Many pictures have a fixed size and
// ignore w and h, so the rectangle at (x, y) must be large enough for them.
bool drawStartPicture(Picture565& p, int n, int x, int y, int w, int h) {
    switch (n) {
        case 170: dialog_art(p, x, y); return true;
        case 447: search_window(p, x, y, w, h); return true;
        case 448: case 449: case 450: case 451: stadium_kind(p, x, y, n - 448); return true;
        case 452: stadium_panel(p, x, y); return true;
        case 453: search_window(p, x, y, w, h); return true;
        case 454: pin(p, x, y); return true;
        case 455: case 456: region_map(p, x, y, n == 456); return true;
        // Sheets of loose pieces are cleared to the key first, since the pieces leave corners and
        // gaps unpainted. The full backgrounds cover their whole area and need no clearing.
        case 675: p.fill(x, y, w, h, 0); main_sheet(p, x, y); return true;
        case 676: p.fill(x, y, w, h, 0); button_sheet(p, x, y); return true;
        case 677: p.fill(x, y, w, h, 0); decorations(p, x, y); return true;
        case 678: case 679: case 680: {
            const uint16_t colours[3] = {rgb565(120, 180, 255), rgb565(255, 200, 80), rgb565(255, 120, 255)};
            p.fill(x, y, w, h, 0);
            digits(p, x, y, colours[n - 678]);
            return true;
        }
        case 681: case 902: start_background(p, x, y); return true;
        case 682: club_background(p, x, y); return true;
        case 683: p.fill(x, y, w, h, 0); manager_buttons(p, x, y); return true;
        case 684: case 903: manager_background(p, x, y); return true;
        case 685: {
            // labelSheet builds its picture from (0, 0), so it is made separately and then copied
            // to its place.
            const Picture565 sheet = labelSheet(w, h);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) p.set(x + i, y + j, sheet.at(i, j));
            return true;
        }
        default: return false;
    }
}

}  // namespace datakit::qv57
