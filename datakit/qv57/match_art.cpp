// The live match's pictures and the line-up screen's: the scoreboard backgrounds and boards,
// seven-segment score digits, the event symbols, the scene toggle and panel, the pitches, the
// formation strips, the kit colour rows and the two symbol masks.
#include "datakit/qv57/match_art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kGold = rgb565(250, 200, 40);

void disc(Picture565& p, int cx, int cy, int r, uint16_t c) {
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i)
            if (i * i + j * j <= r * r) p.set(cx + i, cy + j, c);
}

void line(Picture565& p, int x0, int y0, int x1, int y1, uint16_t c, int t = 1) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 0; k <= n; ++k) {
        const int x = x0 + (n ? (x1 - x0) * k / n : 0), y = y0 + (n ? (y1 - y0) * k / n : 0);
        p.fill(x - t / 2, y - t / 2, t, t, c);
    }
}

// A stadium at night: dark stands under a lit band, the board area and the strip's track.
void cameraStrip(Picture565& p, int x, int y, bool pressed);

void scoreboardBackground(Picture565& p, int x, int y, bool conference, bool page) {
    p.gradient(x, y, 640, 480, rgb565(20, 30, 60), rgb565(10, 40, 20));
    for (int gy = 0; gy < 480; gy += 6) p.fill(x, y + gy, 640, 1, rgb565(16, 24, 48));
    if (!page) {
        p.fill(x + 8, y + 8, 624, conference ? 150 : 100, rgb565(12, 12, 20));
        p.frame(x + 8, y + 8, 624, conference ? 150 : 100, rgb565(90, 90, 110));
        p.fill(x + 0, y + 180, 640, 220, rgb565(14, 50, 24));
        p.fill(x + 50, y + 279, 552, 12, rgb565(30, 30, 36));
        p.fill(x + 8, y + 410, 624, 62, rgb565(12, 12, 20));
    } else {
        p.fill(x + 440, y + 0, 200, 340, rgb565(12, 12, 20));
        p.frame(x + 440, y + 0, 200, 340, rgb565(90, 90, 110));
        p.fill(x + 0, y + 340, 640, 78, rgb565(14, 50, 24));
        p.fill(x + 50, y + 376, 552, 12, rgb565(30, 30, 36));
        // The scene panel's camera buttons stand on the page from the start; the panel draws
        // only the pressed one over them.
        cameraStrip(p, x + 90, y + 415, false);
    }
}

// Seven-segment digit cells of 46 x 102 on a transparent ground; cell 10 is the colon.
void digits(Picture565& p, int x, int y) {
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const uint16_t on = rgb565(255, 230, 120);
    for (int c = 0; c < 11; ++c) {
        const int cx = x + 46 * c;
        if (c == 10) {
            p.fill(cx + 18, y + 30, 10, 10, on);
            p.fill(cx + 18, y + 62, 10, 10, on);
            continue;
        }
        const uint8_t s = kSegments[c];
        const int l = cx + 6, r = cx + 32, t = y + 8, m = y + 47, b = y + 86;
        if (s & 0x01) p.fill(l + 4, t, 26, 8, on);
        if (s & 0x02) p.fill(r, t + 4, 8, 39, on);
        if (s & 0x04) p.fill(r, m + 4, 8, 39, on);
        if (s & 0x08) p.fill(l + 4, b, 26, 8, on);
        if (s & 0x10) p.fill(l, m + 4, 8, 39, on);
        if (s & 0x20) p.fill(l, t + 4, 8, 39, on);
        if (s & 0x40) p.fill(l + 4, m, 26, 8, on);
    }
}

void plateWithText(Picture565& p, int x, int y, int w, int h, uint16_t c, const std::string& text, uint16_t ink) {
    p.fill(x, y, w, h, c);
    p.frame(x, y, w, h, rgb565(200, 200, 210));
    const int tw = Picture565::textWidth(text);
    p.text(x + (w - tw) / 2, y + (h - 7) / 2, text, ink);
}

void pitch(Picture565& p, int x, int y, int kind) {
    static const uint16_t kGrass[4][2] = {{rgb565(40, 140, 50), rgb565(50, 160, 60)},
                                          {rgb565(60, 130, 40), rgb565(70, 150, 50)},
                                          {rgb565(100, 120, 60), rgb565(110, 135, 70)},
                                          {rgb565(30, 120, 70), rgb565(40, 140, 80)}};
    const uint16_t white = rgb565(235, 235, 235);
    for (int i = 0; i < 440; i += 20) {
        const uint16_t c = kind == 4 ? (i / 20 % 2 ? rgb565(190, 140, 80) : rgb565(200, 150, 90))
                                     : kGrass[kind][i / 20 % 2];
        p.fill(x + i, y, 20, 182, c);
    }
    p.frame(x + 4, y + 4, 432, 174, white);
    p.fill(x + 219, y + 4, 1, 174, white);
    for (int a = 0; a < 360; ++a) {
        const double r = a * 3.14159265 / 180;
        p.set(x + 220 + int(24 * std::cos(r)), y + 91 + int(24 * std::sin(r)), white);
    }
    p.frame(x + 4, y + 46, 56, 90, white);
    p.frame(x + 380, y + 46, 56, 90, white);
    p.frame(x + 4, y + 70, 20, 42, white);
    p.frame(x + 416, y + 70, 20, 42, white);
}

void formationStrip(Picture565& p, int x, int y, bool indoor) {
    static const int kOffsets[8] = {0, 54, 109, 164, 219, 273, 328, 383};
    p.fill(x, y, 440, 23, rgb565(20, 20, 28));
    for (int f = 0; f < 8; ++f) {
        p.fill(x + kOffsets[f], y, 50, 22, indoor ? rgb565(150, 110, 60) : rgb565(40, 120, 50));
        p.frame(x + kOffsets[f], y, 50, 22, rgb565(200, 200, 200));
    }
}

void ellipse(Picture565& p, int x, int y, int w, int h) {
    const double a = w / 2.0, b = h / 2.0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double dx = (i + 0.5 - a) / a, dy = (j + 0.5 - b) / b;
            if (dx * dx + dy * dy <= 1) p.set(x + i, y + j, rgb565(250, 240, 120));
        }
}

void ball(Picture565& p, int cx, int cy) {
    disc(p, cx, cy, 7, rgb565(250, 250, 250));
    disc(p, cx, cy, 2, rgb565(20, 20, 20));
    p.set(cx - 5, cy - 3, rgb565(20, 20, 20));
    p.set(cx + 5, cy - 3, rgb565(20, 20, 20));
    p.set(cx, cy + 5, rgb565(20, 20, 20));
}

void card(Picture565& p, int x, int y, uint16_t c) {
    p.fill(x + 1, y + 1, 10, 14, c);
    p.frame(x + 1, y + 1, 10, 14, rgb565(30, 30, 30));
}

void cameraStrip(Picture565& p, int x, int y, bool pressed) {
    static const int kButtons[4] = {0, 90, 170, 244};
    p.fill(x, y, 330, 65, rgb565(24, 24, 32));
    for (int i = 0; i < 4; ++i) {
        const int bx = x + kButtons[i];
        p.fill(bx, y + 2, 54, 60, pressed ? rgb565(220, 170, 40) : rgb565(70, 70, 90));
        p.frame(bx, y + 2, 54, 60, rgb565(200, 200, 210));
        p.fill(bx + 14, y + 18, 26, 18, rgb565(20, 20, 20));
        disc(p, bx + 27, y + 27, 6, pressed ? rgb565(255, 255, 255) : rgb565(140, 140, 160));
        p.text(bx + 18, y + 46, "K" + std::to_string(i + 1), 0xFFFF);
    }
}

void labelRows(Picture565& p, int x, int y, bool pressed, int h) {
    static const char* kRows[4] = {"NAMEN", "NUMMERN", "ALLE", "AUS"};
    p.fill(x, y, 82, h, rgb565(24, 24, 32));
    for (int i = 0; i < 4; ++i)
        plateWithText(p, x, y + 15 * i, 82, 12, pressed ? rgb565(220, 170, 40) : rgb565(70, 70, 90), kRows[i],
                      pressed ? rgb565(20, 20, 20) : 0xFFFF);
}

// The player figure of a pitch symbol: the shirt mask holds the shirt and arms, the other the
// collar, shorts and socks; values 1-31 pick the shade.
void figure(std::vector<uint8_t>& m, int x, int y, bool shirt, int variant) {
    auto put = [&](int i, int j, int v) {
        if (i >= 0 && j >= 0 && i < Aufsym_Breite && j < Aufsym_Hoehe) m[size_t(j * Aufsym_Breite + i)] = uint8_t(v);
    };
    for (int j = 0; j < 52; ++j)
        for (int i = 0; i < 26; ++i) {
            const int X = x + i, Y = y + j;
            const int shade = std::clamp(28 - std::abs(i - 11) * 2 - j / 6, 6, 31);
            const bool torso = j >= 12 && j < 30 && i >= 6 && i < 20;
            const bool arms = j >= 13 && j < 26 + (variant % 3) && (i == 3 || i == 4 || i == 21 || i == 22);
            const bool collar = j >= 12 && j < 14 && i >= 10 && i < 16;
            const bool shorts = j >= 30 && j < 38 && i >= 6 && i < 20 && !(j > 33 && i >= 12 && i < 14);
            const bool socks = j >= 42 && j < 50 && ((i >= 7 && i < 11) || (i >= 15 && i < 19));
            if (shirt && (torso || arms) && !collar) put(X, Y, shade);
            if (!shirt && (collar || shorts || socks)) put(X, Y, shade);
        }
}

void smallShirt(std::vector<uint8_t>& m, int x, int y, bool shirt) {
    for (int j = 0; j < 44; ++j)
        for (int i = 0; i < 32; ++i) {
            const bool body = j >= 6 && j < 40 && i >= 7 && i < 25;
            const bool sleeves = j >= 6 && j < 18 && (i >= 1 && i < 31);
            const bool collar = j >= 4 && j < 8 && i >= 12 && i < 20;
            const int v = std::clamp(26 - j / 3, 6, 31);
            if (shirt ? (body || sleeves) && !collar : collar)
                m[size_t((y + j) * Aufsym_Breite + x + i)] = uint8_t(v);
        }
}

}  // namespace

uint16_t trikotFarbe(int c, int k, bool opponent) {
    static const int kBase[16][3] = {{245, 245, 245}, {30, 30, 30},   {210, 30, 30},  {30, 60, 200},
                                     {30, 150, 50},   {240, 210, 30}, {240, 130, 20}, {110, 180, 240},
                                     {130, 20, 50},   {20, 30, 100},  {120, 40, 160}, {140, 140, 140},
                                     {120, 70, 30},   {240, 140, 180}, {200, 200, 200}, {20, 90, 40}};
    const int* b = kBase[std::clamp(c, 0, 15)];
    const double f = (opponent ? 0.35 : 0.45) + 0.55 * k / 31.0;
    return rgb565(std::min(255, int(b[0] * f)), std::min(255, int(b[1] * f)), std::min(255, int(b[2] * f)));
}

std::vector<uint8_t> aufsymMask(bool shirt) {
    std::vector<uint8_t> m(size_t(Aufsym_Breite) * Aufsym_Hoehe, 0);
    smallShirt(m, 0, 0, shirt);
    smallShirt(m, 165, 0, shirt);
    for (int n = 0; n < 6; ++n) figure(m, 105 * (n % 3), 276 + 54 * (n / 3), shirt, n);
    return m;
}

namespace {

// The dressing room's option buttons: a wooden plate with a bevel.
void talkButton(Picture565& p, int x, int y, int w, int h) {
    p.gradient(x, y, w, h, rgb565(150, 100, 50), rgb565(100, 60, 30));
    p.frame(x, y, w, h, rgb565(220, 180, 120));
    p.frame(x + 1, y + 1, w - 2, h - 2, rgb565(60, 36, 18));
}

// The nine threat icons, one 24 x 16 row each: a fist, a finger, a whistle... as simple signs.
void threatIcons(Picture565& p, int x, int y) {
    for (int i = 0; i < 9; ++i) {
        const int top = y + 16 * i;
        p.fill(x, top, 24, 16, hueColour(uint32_t(i) * 7 + 3, 150));
        p.frame(x, top, 24, 16, rgb565(30, 30, 30));
        p.text(x + 9, top + 4, std::string(1, char('1' + i)), rgb565(250, 250, 250));
    }
}

// The vote's needle over its dial, leaning to "against" (799) or to "for" (800).
void needle(Picture565& p, int x, int y, bool pro) {
    p.fill(x, y, 198, 122, rgb565(230, 226, 210));
    p.frame(x, y, 198, 122, rgb565(60, 60, 60));
    for (int a = 0; a <= 180; a += 2) {
        const double r = a * 3.14159265 / 180;
        p.set(x + 99 + int(84 * std::cos(r)), y + 110 - int(84 * std::sin(r)), rgb565(80, 80, 80));
    }
    const double r = (pro ? 30 : 150) * 3.14159265 / 180;
    line(p, x + 99, y + 110, x + 99 + int(78 * std::cos(r)), y + 110 - int(78 * std::sin(r)),
         pro ? rgb565(30, 150, 40) : rgb565(200, 30, 30), 3);
    disc(p, x + 99, y + 110, 6, rgb565(40, 40, 40));
}

// The three area panels of the vote: money, team and club, each a symbol on its own ground.
void votePanels(Picture565& p, int x, int y) {
    static const char* const kLabels[3] = {"DM", "TEAM", "CLUB"};
    for (int k = 0; k < 3; ++k) {
        const int px = x + 142 * k;
        p.gradient(px, y, 142, 130, hueColour(uint32_t(k) * 11 + 2, 120), rgb565(20, 20, 30));
        p.frame(px, y, 142, 130, rgb565(200, 200, 210));
        const int tw = Picture565::textWidth(kLabels[k], 3);
        p.text(px + (142 - tw) / 2, y + 20, kLabels[k], rgb565(250, 240, 200), 3);
    }
}

// The automation page: the twelve area tiles, the line-up bar and its strip on a dark ground.
void automationTable(Picture565& p, int x, int y) {
    p.gradient(x, y, 440, 370, rgb565(30, 40, 70), rgb565(15, 20, 40));
    for (int k = 0; k < 12; ++k) {
        const int tx = x + (k % 4 == 0 ? 0 : k % 4 == 1 ? 112 : k % 4 == 2 ? 223 : 334), ty = y + 105 * (k / 4);
        p.gradient(tx, ty, 106, 100, hueColour(uint32_t(k) * 13 + 5, 170), hueColour(uint32_t(k) * 13 + 5, 90));
        p.frame(tx, ty, 106, 100, rgb565(220, 220, 230));
    }
    p.gradient(x, y + 317, 440, 24, rgb565(60, 120, 70), rgb565(30, 70, 40));
    p.frame(x, y + 317, 440, 24, rgb565(220, 220, 230));
    p.fill(x, y + 344, 440, 26, rgb565(20, 24, 30));
}

// The face of an ask-or-warn label.
void askFace(Picture565& p, int x, int y) {
    p.gradient(x, y, 96, 20, rgb565(235, 225, 170), rgb565(190, 170, 100));
    p.frame(x, y, 96, 20, rgb565(90, 70, 30));
}

// The sports report's score digits: 0-9 33 pixels apart and the colon at x 330, on black.
void scoreDigits(Picture565& p, int x, int y) {
    p.fill(x, y, 361, 48, 0);
    for (int d = 0; d <= 10; ++d) {
        const int gx = x + (d < 10 ? 33 * d : 330);
        const std::string s = d < 10 ? std::to_string(d) : ":";
        p.text(gx + 1, y + 4, s, rgb565(20, 20, 20), 6);
        p.text(gx, y + 2, s, rgb565(255, 235, 120), 6);
    }
}

// The report's bottom bar: a dark band under a gold edge.
void reportBar(Picture565& p, int x, int y) {
    p.gradient(x, y, 640, 60, rgb565(20, 40, 110), rgb565(5, 10, 40));
    p.fill(x, y, 640, 3, kGold);
    for (int k = 0; k < 640; k += 80) p.fill(x + k + 76, y + 12, 2, 36, rgb565(60, 90, 170));
}

// The summary's panels: the yellow card, the red card, the stands and the ball.
void summaryPanel(Picture565& p, int n, int x, int y) {
    p.gradient(x, y, 216, 112, rgb565(30, 50, 110), rgb565(10, 18, 50));
    for (int t = 0; t < 2; ++t) p.frame(x + t, y + t, 216 - 2 * t, 112 - 2 * t, kGold);
    if (n == 540 || n == 541) {
        p.fill(x + 22, y + 30, 34, 48, n == 540 ? rgb565(255, 230, 0) : rgb565(220, 0, 0));
        p.frame(x + 22, y + 30, 34, 48, 0xFFFF);
    } else if (n == 542) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 24; ++c) p.fill(x + 12 + 8 * c, y + 28 + 9 * r, 6, 6, hueColour(uint32_t(r * 24 + c) * 7, 180));
    } else {
        ball(p, x + 40, y + 56);
    }
}

// The minute scale: a light bar with a line every five minutes (18 pixels).
void minuteScale(Picture565& p, int x, int y) {
    p.gradient(x, y, 443, 12, rgb565(230, 230, 210), rgb565(170, 170, 150));
    for (int k = 0; k < 443; k += 18) p.fill(x + k, y, 1, 12, rgb565(60, 60, 60));
}

// The station logo, 63 frames of 80 x 56 side by side: a badge turning once about its axis.
void stationLogo(Picture565& p, int x, int y) {
    p.fill(x, y, 63 * 80, 56, 0);
    for (int f = 0; f < 63; ++f) {
        const int fx = x + 80 * f;
        const double turn = std::cos(2 * 3.14159265358979 * f / 63);
        const int half = std::max(2, int(std::abs(turn) * 36));
        const uint16_t face = turn >= 0 ? rgb565(230, 40, 40) : rgb565(40, 80, 220);
        for (int j = 8; j < 48; ++j)
            for (int i = 40 - half; i < 40 + half; ++i) p.set(fx + i, y + j, face);
        if (half > 20) p.text(fx + 40 - Picture565::textWidth("TV", 2) / 2, y + 21, "TV", 0xFFFF, 2);
    }
}

}  // namespace

// The dressing room's and the board vote's pictures, and the automation page's.
bool drawTalkPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n >= 752 && n <= 755) return talkButton(p, x, y, w, h), true;
    if (n == 756 && w == 24 && h == 144) return threatIcons(p, x, y), true;
    if ((n == 799 || n == 800) && w == 198 && h == 122) return needle(p, x, y, n == 800), true;
    if (n == 801 && w == 426 && h == 130) return votePanels(p, x, y), true;
    if (n == 80 && w == 440 && h == 370) return automationTable(p, x, y), true;
    if (n == 81 && w == 96 && h == 20) return askFace(p, x, y), true;
    return false;
}

bool drawMatchPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (drawTalkPicture(p, n, x, y, w, h)) return true;
    switch (n) {
    case 68:
    case 69:
        for (int row = 0; row < 16 && row < h; ++row)
            for (int k = 0; k < 32 && k < w; ++k) p.set(x + k, y + row, trikotFarbe(row, k, n == 69));
        return true;
    case 70:
    case 71:
    case 72:
    case 73:
    case 74: pitch(p, x, y, n - 70); return true;
    case 75:
    case 76: formationStrip(p, x, y, n == 76); return true;
    case 77: p.fill(x, y, w, h, 0); ellipse(p, x, y, w, h); return true;
    case 529: scoreDigits(p, x, y); return true;
    case 539: reportBar(p, x, y); return true;
    case 540:
    case 541:
    case 542:
    case 543: summaryPanel(p, n, x, y); return true;
    case 547: minuteScale(p, x, y); return true;
    case 548: stationLogo(p, x, y); return true;
    case 544:
        p.fill(x, y, w, h, 0);
        ball(p, x + 9, y + 9);
        ball(p, x + 9, y + 27);
        line(p, x + 2, y + 20, x + 16, y + 34, rgb565(230, 20, 20), 2);
        line(p, x + 16, y + 20, x + 2, y + 34, rgb565(230, 20, 20), 2);
        return true;
    case 545:
    case 546: p.fill(x, y, w, h, 0); card(p, x, y, n == 545 ? rgb565(255, 230, 0) : rgb565(220, 0, 0)); return true;
    case 927: {
        Picture565 small(440, 182);
        pitch(small, 0, 0, 0);
        for (int j = 0; j < 480; ++j)
            for (int i = 0; i < 640; ++i) p.set(x + i, y + j, small.at(i * 440 / 640, j * 182 / 480));
        p.fill(x, y, 640, 100, rgb565(10, 20, 40));
        // The first pixel is the colour the screen shows through; nothing else carries it, so
        // the header and the pitch stay opaque.
        p.set(x, y, rgb565(255, 0, 255));
        return true;
    }
    case 945: scoreboardBackground(p, x, y, true, false); return true;
    case 958: scoreboardBackground(p, x, y, false, false); return true;
    case 961: scoreboardBackground(p, x, y, false, true); return true;
    case 946:
    case 947:
    case 948:
    case 949:
        p.gradient(x, y, w, h, rgb565(40, 40, 60), rgb565(16, 16, 26));
        p.frame(x, y, w, h, rgb565(150, 150, 170));
        p.fill(x + 4, y + 112, w - 8, 18, rgb565(8, 8, 12));
        return true;
    case 950:
    case 951:
    case 952:
    case 953:
        p.fill(x, y, w, h, 0);
        for (int t = 0; t < 3; ++t) p.frame(x + t, y + t, w - 2 * t, h - 2 * t, kGold);
        return true;
    case 954:
    case 955:
    case 956:
    case 957: {
        const bool on = n == 954 || n == 956, hover = n >= 956;
        const uint16_t c = on ? rgb565(30, 130, 50) : rgb565(120, 30, 30);
        plateWithText(p, x, y, w, h, hover ? rgb565(std::min(255, ((c >> 11) << 3) + 60), std::min(255, (((c >> 5) & 63) << 2) + 60), 90) : c,
                      on ? "3D SZENEN AN" : "3D SZENEN AUS", 0xFFFF);
        return true;
    }
    case 959:
        for (int i = 0; i < w; ++i) p.fill(x + i, y, 1, h, rgb565(60 + 190 * i / w, 200 - 120 * i / w, 40));
        p.fill(x, y, w, 2, rgb565(255, 255, 200));
        return true;
    case 960: p.fill(x, y, w, h, 0); digits(p, x, y); return true;
    case 962: labelRows(p, x, y, false, h); return true;
    case 963: labelRows(p, x, y, true, h); return true;
    case 964:
    case 965: cameraStrip(p, x, y, n == 965); return true;
    case 966:
    case 967: p.fill(x, y, w, h, rgb565(24, 24, 32)); p.frame(x, y, w, h, rgb565(150, 150, 170)); return true;
    default: return false;
    }
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, aufstellung_masken) {
    using namespace datakit::qv57;
    std::vector<uint8_t> palette(768, 0);
    for (int i = 0; i < 32; ++i) palette[size_t(3 * i)] = palette[size_t(3 * i + 1)] = palette[size_t(3 * i + 2)] = uint8_t(i * 2);
    std::filesystem::create_directories(dir / "grafik");
    bool ok = true;
    for (bool shirt : {true, false}) {
        const auto file = allFile(Aufsym_Breite, Aufsym_Hoehe, {{8, aufsymMask(shirt), false, true}}, palette);
        ok = ok && datakit::writeFile(dir / "grafik" / (shirt ? "xaufsym.all" : "yaufsym.all"), file);
    }
    return ok;
}
