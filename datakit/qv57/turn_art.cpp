// The turn screen's pictures (see turn_art.h).
#include "datakit/qv57/turn_art.h"

#include <string>

#include "datakit/qv57/turn_files.h"

namespace datakit::qv57 {

namespace {

void centred(Picture565& p, int cx, int y, const std::string& s, uint16_t c, int scale) {
    p.text(cx - Picture565::textWidth(s, scale) / 2, y, s, c, scale);
}

// The main screen: a dark floor and the desk the information windows lie on, its outline the
// window mask's.
void mainBackground(Picture565& p, int x, int y) {
    p.gradient(x, y, 640, 480, rgb565(30, 60, 50), rgb565(10, 25, 20));
    for (int row = 36; row <= 440; ++row) {
        const int l = deskLeft(row), r = deskRight(row);
        const int shade = 110 + (row - 36) * 50 / 404;
        p.fill(x + l, y + row, r - l, 1, rgb565(uint8_t(shade), uint8_t(shade * 6 / 10), uint8_t(shade * 3 / 10)));
        p.set(x + l, y + row, rgb565(60, 35, 15));
        p.set(x + r - 1, y + row, rgb565(60, 35, 15));
        // The grain of the wood.
        for (int gx = l + 7 + (row % 3); gx < r; gx += 23) p.set(x + gx, y + row, rgb565(uint8_t(shade - 25), 50, 20));
    }
    p.fill(x + deskLeft(36), y + 36, deskRight(36) - deskLeft(36), 1, rgb565(200, 150, 90));
}

// A menu's background: its own hue, its name at the top and the page area a little lighter.
void pageBackground(Picture565& p, int x, int y, const char* name, uint32_t hue) {
    p.gradient(x, y, 640, 480, hueColour(hue, 120), hueColour(hue, 40));
    p.fill(x + 100, y + 60, 440, 360, hueColour(hue, 70));
    p.frame(x + 99, y + 59, 442, 362, hueColour(hue, 160));
    centred(p, x + 320, y + 36, name, 0xFFFF, 2);
}

void newspaper(Picture565& p, int x, int y) {
    p.fill(x, y, 39, 32, rgb565(235, 230, 215));
    p.frame(x, y, 39, 32, rgb565(90, 90, 90));
    p.fill(x + 3, y + 3, 33, 5, 0x0821);
    for (int line = 0; line < 5; ++line) {
        p.fill(x + 3, y + 11 + 4 * line, 15, 1, rgb565(120, 120, 120));
        p.fill(x + 21, y + 11 + 4 * line, 15, 1, rgb565(120, 120, 120));
    }
}

// The lawn the game says goodbye on (the same sheet serves 437 and 889).
void parting(Picture565& p, int x, int y) {
    for (int row = 0; row < 480; row += 30)
        p.fill(x, y + row, 640, 30, (row / 30) % 2 ? rgb565(40, 150, 50) : rgb565(30, 125, 40));
    p.frame(x + 40, y + 40, 560, 400, 0xFFFF);
    p.fill(x + 320, y + 40, 1, 400, 0xFFFF);
    centred(p, x + 320, y + 190, "AUF WIEDERSEHEN", rgb565(255, 230, 0), 4);
    centred(p, x + 320, y + 250, "QV57", 0xFFFF, 3);
}

// The window bar's icons, in its order: the window each switches, then load and save.
void barIcon(Picture565& p, int icon, int x, int y) {
    static const char* const kLabels[16] = {"KAL", "DM",  "ANS", "TAB", "GTB", "ERG", "VGL", "SPL",
                                            "MGR", "PLZ", "GPL", "WAP", "GEG", "AKT", "LAD", "SAV"};
    const uint16_t face = icon >= 14 ? rgb565(200, 170, 40) : hueColour(uint32_t(icon) * 5 + 11, 170);
    p.fill(x, y, 36, 36, face);
    p.frame(x, y, 36, 36, 0xFFFF);
    p.frame(x + 1, y + 1, 34, 34, rgb565(40, 40, 40));
    centred(p, x + 18, y + 14, kLabels[icon], 0x0821, 1);
}

// The desk's calendar sheet: a white leaf under a red head band, and its rings.
void calendarSheet(Picture565& p, int x, int y) {
    p.fill(x, y, 108, 76, rgb565(245, 242, 230));
    p.fill(x, y, 108, 16, rgb565(180, 30, 30));
    p.frame(x, y, 108, 76, rgb565(90, 90, 90));
}

void calendarRings(Picture565& p, int x, int y) {
    p.fill(x, y, 108, 12, 0);  // transparent but for the rings
    for (int r : {8, 94}) p.frame(x + r, y + 1, 6, 10, rgb565(160, 160, 170));
}

void dayDigits(Picture565& p, int x, int y) {
    for (int d = 0; d < 10; ++d) {
        p.fill(x + 18 * d, y, 18, 27, 0);
        centred(p, x + 18 * d + 9, y + 6, std::string(1, char('0' + d)), 0x0821, 2);
    }
}

void moneyBar(Picture565& p, int x, int y, bool full) {
    p.fill(x, y, 124, 20, full ? rgb565(230, 190, 40) : rgb565(70, 60, 40));
    p.frame(x, y, 124, 20, rgb565(30, 30, 30));
}

}  // namespace

bool drawTurnPicture(Picture565& p, int n, int x, int y, int w, int h) {
    static const char* const kPages[8] = {"OPTIONEN", "VEREIN",    "FINANZEN", "SPIELER",
                                          "STATISTIK", "SAISON",   "TERMINE",  "SETUP"};
    if (n == 887 && w == 640 && h == 480) return mainBackground(p, x, y), true;
    // The page pictures of menus 0-7.
    static const int kPagePictures[8] = {904, 905, 906, 907, 908, 909, 899, 910};
    for (int page = 0; page < 8; ++page)
        if (n == kPagePictures[page] && w == 640 && h == 480)
            return pageBackground(p, x, y, kPages[page], uint32_t(page) * 37 + 5), true;
    if (n == 446 && w == 39 && h == 32) return newspaper(p, x, y), true;
    if ((n == 437 || n == 889) && w == 640 && h == 480) return parting(p, x, y), true;
    if (n >= 929 && n <= 944 && w == 36 && h == 36) return barIcon(p, n - 929, x, y), true;
    if (n == 439 && w == 108 && h == 76) return calendarSheet(p, x, y), true;
    if (n == 440 && w == 108 && h == 12) return calendarRings(p, x, y), true;
    if (n == 441 && w == 180 && h == 27) return dayDigits(p, x, y), true;
    if ((n == 442 || n == 443) && w == 124 && h == 20) return moneyBar(p, x, y, n == 443), true;
    return false;
}

}  // namespace datakit::qv57
