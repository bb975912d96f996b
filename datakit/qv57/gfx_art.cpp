/*
 * Draws numbered pictures in code, each into its own rectangle of a larger 16-bit sheet. A sheet
 * is first filled by drawSheetBackground, which covers its whole area, and then drawGfxPicture
 * paints one picture per call on top. The number decides the drawing: the drawers of the other art
 * headers are asked in turn, then the special cases here, and last a generic background or
 * numbered plate. Nothing is kept between calls except the pixels in the Picture565.
 */
#include "datakit/qv57/gfx_art.h"

#include "datakit/qv57/chart_art.h"
#include "datakit/qv57/club_art.h"
#include "datakit/qv57/club_menu_art.h"
#include "datakit/qv57/dates_art.h"
#include "datakit/qv57/editor_art.h"
#include "datakit/qv57/kit2_art.h"
#include "datakit/qv57/kit_art.h"
#include "datakit/qv57/match_art.h"
#include "datakit/qv57/finance_art.h"
#include "datakit/qv57/press_art.h"
#include "datakit/qv57/search_art.h"
#include "datakit/qv57/settings_art.h"
#include "datakit/qv57/setup_art.h"
#include "datakit/qv57/statistics_art.h"
#include "datakit/qv57/start_art.h"
#include "datakit/qv57/turn_art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datakit::qv57 {

// The index is the pixel row: entry i fills row i of picture 164, and kTextColours2 does the same
// for picture 165, so reordering entries moves the colours to other rows.
const uint16_t kTextColours[16] = {
    0xFFFF, 0x0841, rgb565(255, 230, 0), rgb565(230, 30, 30),  rgb565(40, 200, 60),  rgb565(60, 90, 240),
    0xC618, 0x7BEF, rgb565(255, 140, 0), rgb565(0, 220, 220),  rgb565(220, 60, 220), rgb565(255, 250, 150),
    rgb565(150, 255, 150), rgb565(150, 170, 255), rgb565(160, 100, 40), 0xEF7D};
const uint16_t kTextColours2[16] = {
    0xEF7D, 0x10A2, rgb565(240, 200, 0), rgb565(200, 20, 20), rgb565(20, 160, 40), rgb565(40, 60, 200),
    0xBDF7, 0x6B6D, rgb565(230, 120, 0), rgb565(0, 190, 190), rgb565(190, 40, 190), rgb565(240, 240, 130),
    rgb565(130, 230, 130), rgb565(130, 150, 240), rgb565(140, 80, 30), 0xDEFB};

// The strip's pixels 1, 2 and 9 to 14 become interface colours 18, 23, 17/21, 26, 24, 16, 22, 27.
const uint16_t kInterfaceStrip[32] = {
    0x0841, 0x39E7, 0x7BEF, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0673, 0xAEFF,
    0xFCB9, 0xD000, 0xDAF0, 0xFEE0, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841,
    0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841, 0x0841};

namespace {

uint16_t lighter(uint16_t c) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Each channel is clamped to its own maximum, since a carry would spill into the neighbouring
    // channel. 0x0841 (1, 2, 1) becomes (9, 18, 9), while 0xFFFF stays as it is.
    return uint16_t(std::min(31, r + 8) << 11 | std::min(63, g + 16) << 5 | std::min(31, b + 8));
}

uint16_t darker(uint16_t c) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    uint16_t d = uint16_t((r / 2) << 11 | (g / 2) << 5 | (b / 2));
    // Halving (1, 1, 1) gives 0, the value gauge uses for transparent, so the darkest result is
    // 0x0821 instead.
    return d ? d : 0x0821;
}

void plate(Picture565& p, int n, int x, int y, int w, int h) {
    uint16_t c = hueColour(uint32_t(n));
    p.fill(x, y, w, h, c);
    if (w > 2 && h > 2) {
        p.frame(x, y, w, h, lighter(c));
        p.frame(x + 1, y + 1, w - 2, h - 2, darker(c));
    }
    std::string label = std::to_string(n);
    int tw = Picture565::textWidth(label);
    // The number appears only with two pixels to spare on each side and a height of 11, which
    // leaves two rows above and below the 7-row text; smaller plates stay blank.
    if (w >= tw + 4 && h >= 11) p.text(x + (w - tw) / 2, y + (h - 7) / 2, label, 0xFFFF);
}

// A full-screen background: a gradient under a grid, its hue from the picture number. It carries
// no text, since the screens drawn over it are what the player reads.
void background(Picture565& p, int n, int x, int y, int w, int h) {
    uint16_t top = hueColour(uint32_t(n) * 7 + 3, 90), bottom = hueColour(uint32_t(n) * 7 + 3, 30);
    p.gradient(x, y, w, h, top, bottom);
    // At 640 x 480 this gives 16 vertical lines at 0 to 600 and 12 horizontal ones at 0 to 440,
    // with none on the right or bottom edge.
    for (int gx = x; gx < x + w; gx += 40) p.fill(gx, y, 1, h, darker(top));
    for (int gy = y; gy < y + h; gy += 40) p.fill(x, gy, w, 1, darker(top));
}

void flag(Picture565& p, int n, int x, int y, int w, int h) {
    for (int s = 0; s < 3; ++s) p.fill(x, y + s * h / 3, w, h / 3 + (s == 2 ? h % 3 : 0), hueColour(uint32_t(n * 3 + s), 230));
}

// Picture 216: digits 0-9 of 22 x 29 at x = 23 d, y 1, and the words at x 230, 324, 432, 520.
void playTimeSheet(Picture565& p, int x, int y) {
    p.fill(x, y, 624, 31, 0x0821);
    for (int d = 0; d < 10; ++d) {
        p.fill(x + 23 * d, y + 1, 22, 29, 0x0842);
        p.text(x + 23 * d + 4, y + 4, std::to_string(d), 0xFFE0, 3);
    }
    const struct {
        int x, w;
        const char* word;
    } words[] = {{230, 93, "STUNDE"}, {324, 107, "STUNDEN"}, {432, 87, "MINUTE"}, {520, 101, "MINUTEN"}};
    // One column of the sheet's ground separates the cells: 230 + 93 ends before 323 and the next
    // word starts at 324. The last cell ends at 621, inside the 624 filled above.
    for (const auto& wd : words) {
        p.fill(x + wd.x, y + 1, wd.w, 29, 0x0842);
        int tw = Picture565::textWidth(wd.word, 2);
        p.text(x + wd.x + (wd.w - tw) / 2, y + 9, wd.word, 0xFFFF, 2);
    }
}

void title(Picture565& p, int x, int y, int w, int h) {
    p.gradient(x, y, w, h, rgb565(20, 40, 110), rgb565(10, 120, 40));
    for (int k = 0; k < 12; ++k) p.fill(x, y + 300 + k * 15, w, 7, rgb565(20, 130 + k * 5, 50));
    int tw = Picture565::textWidth("QV57", 16);
    // The dark copy, 4 pixels right and down, must come first so that the yellow letters cover it
    // and leave only a shadow.
    p.text(x + (w - tw) / 2 + 4, y + 84, "QV57", rgb565(0, 0, 40), 16);
    p.text(x + (w - tw) / 2, y + 80, "QV57", rgb565(255, 220, 0), 16);
    int sw = Picture565::textWidth("KELMATORIX 98", 3);
    p.text(x + (w - sw) / 2, y + 220, "KELMATORIX 98", 0xFFFF, 3);
}

void dial(Picture565& p, int x, int y) {
    for (int j = 0; j < 72; ++j)
        for (int i = 0; i < 72; ++i) {
            // 35.5 is the middle of pixels 0 to 71. Pixels beyond radius 35 are not written and
            // keep what the sheet already holds.
            double r = std::hypot(i - 35.5, j - 35.5);
            if (r <= 35) p.set(x + i, y + j, r > 32 ? 0xC618 : 0xFFFF);
        }
}

// A standing gauge (72 x 25, colour 0 transparent): a half ring from red to green lit up to
// step k of 20, and the needle at step k.
void gauge(Picture565& p, int k, int x, int y, int w, int h) {
    const double pi = 3.14159265358979;
    const double cx = 35.5, cy = 24.0;
    // Step 0 points left (pi), step 10 straight up and step 20 right (0). Picture 206 arrives as k
    // = 21 and is held at the right stop.
    const double needle = pi * (1.0 - std::min(k, 20) / 20.0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double dx = i - cx, dy = cy - j;
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            uint16_t c = 0;
            if (r >= 15 && r <= 23 && dy >= 0) {
                // dy grows upwards, so on the ring a runs from pi at the left to 0 at the right,
                // and t from 0 to 1.
                const double t = 1.0 - a / pi;
                const bool lit = t * 20 <= k + 0.5;
                const int red = int(255 * (1 - t)), green = int(220 * t);
                c = lit ? rgb565(red, green, 0) : rgb565(red / 3 + 40, green / 3 + 40, 40);
                if (r < 16 || r > 22) c = rgb565(20, 20, 20);
            }
            // The needle: within a pixel of the line from the hub towards the step's angle.
            const double along = dx * std::cos(needle) + dy * std::sin(needle);
            const double across = -dx * std::sin(needle) + dy * std::cos(needle);
            if (along >= 0 && along <= 21 && std::fabs(across) <= 0.9 && dy >= -1) c = 0xFFFF;
            // Drawn after the needle, so the hub covers its root.
            if (r <= 2.5 && dy >= -1) c = rgb565(60, 60, 60);
            // Every pixel of the box is written, colour 0 included; this clears the sheet's
            // background so that it cannot show through the transparent parts.
            p.set(x + i, y + j, c);
        }
}

}  // namespace

void drawSheetBackground(Picture565& sheet, const std::string& name) {
    uint32_t h = 0;
    // The cast keeps the hash the same whether char is signed or not, and the unsigned arithmetic
    // wraps harmlessly on long names. "ab" gives 97 * 31 + 98 = 3105.
    for (char c : name) h = h * 31 + uint8_t(c);
    sheet.fill(0, 0, sheet.w, sheet.h, hueColour(h, 60));
}

// n is the picture's position in the builder's list, so a changed list order changes what is
// drawn. The first drawer to return true ends the search; a number claimed by one of them never
// reaches the cases below.
void drawGfxPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n == 0) return title(p, x, y, w, h);
    if (drawChartPicture(p, n, x, y, w, h)) return;
    if (drawSearchPicture(p, n, x, y, w, h)) return;
    if (drawTurnPicture(p, n, x, y, w, h)) return;
    if (drawClubWindowPicture(p, n, x, y, w, h)) return;
    if (drawKitPicture(p, n, x, y, w, h)) return;
    if (drawKit2Picture(p, n, x, y, w, h)) return;
    if (drawStartPicture(p, n, x, y, w, h)) return;
    if (drawEditorPicture(p, n, x, y, w, h)) return;
    if (drawMatchPicture(p, n, x, y, w, h)) return;
    if (drawPressPicture(p, n, x, y, w, h)) return;
    if (drawFinancePicture(p, n, x, y, w, h)) return;
    if (drawSetupPicture(p, n, x, y, w, h)) return;
    if (drawStatisticsPicture(p, n, x, y, w, h)) return;
    if (drawSettingsPicture(p, n, x, y, w, h)) return;
    if (drawClubMenuPicture(p, n, x, y, w, h)) return;
    if (drawDatesPicture(p, n, x, y, w, h)) return;
    if (n == 164 || n == 165) {
        const uint16_t* colours = n == 165 ? kTextColours2 : kTextColours;
        for (int row = 0; row < h && row < 16; ++row) p.fill(x, y + row, w, 1, colours[row]);
        return;
    }
    if (n == 166) {
        for (int i = 0; i < w && i < 32; ++i) p.set(x + i, y, kInterfaceStrip[i]);
        return;
    }
    if (n == 216) return playTimeSheet(p, x, y);
    if (n == 444) return dial(p, x, y);
    if (n >= 185 && n <= 206) return gauge(p, n - 185, x, y, w, h);
    if (n >= 822 && n <= 883) return flag(p, n - 821, x, y, w, h);
    if (n == 821) {
        // Passes the same flag numbers, 1 to 62, as pictures 822 to 883 do, so each 18-pixel cell
        // has the colours of its single picture. The row is 62 * 18 = 1116 pixels wide.
        for (int f = 0; f < 62; ++f) flag(p, f + 1, x + f * 18, y, 18, h);
        return;
    }
    if (w == 640 && h == 480) return background(p, n, x, y, w, h);
    plate(p, n, x, y, w, h);
}

}  // namespace datakit::qv57
