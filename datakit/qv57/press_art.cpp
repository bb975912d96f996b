#include "datakit/qv57/press_art.h"

#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/portraits.h"

namespace datakit::qv57 {

namespace {

// A face of the portrait set scaled into w x h at (x, y).
void face(Picture565& p, int n, int x, int y, int w, int h) {
    const Picture565 f = portraitFace(n);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) p.set(x + i, y + j, f.at(i * f.w / w, j * f.h / h));
}

// Colour c three quarters of the way to white.
uint16_t pale(uint16_t c) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return uint16_t((r + 93) / 4 << 11 | (g + 189) / 4 << 5 | (b + 93) / 4);
}

// An answer panel: a pale card with a darker rim, so that the answer's dark print reads on it.
void answerPanel(Picture565& p, int n, int x, int y, int w, int h) {
    const uint16_t hue = hueColour(uint32_t(n) * 5 + 1, 200), rim = hueColour(uint32_t(n) * 5 + 1, 110);
    p.fill(x, y, w, h, pale(hue));
    p.frame(x, y, w, h, rim);
    p.frame(x + 1, y + 1, w - 2, h - 2, rim);
    p.frame(x + 4, y + 4, w - 8, h - 8, hue);
}

// An interviewer's header: the journalist's face at the left, a microphone, a band in the
// journalist's colour.
void interviewerHeader(Picture565& p, int journalist, int x, int y, int w, int h) {
    p.gradient(x, y, w, h, hueColour(uint32_t(journalist) * 11 + 40, 200), hueColour(uint32_t(journalist) * 11 + 40, 90));
    p.frame(x, y, w, h, rgb565(240, 240, 240));
    face(p, 500 + journalist, x + 4, y + 3, 40, h - 6);
    const uint16_t metal = rgb565(60, 60, 70);
    p.fill(x + 54, y + 10, 10, 18, metal);
    p.frame(x + 53, y + 9, 12, 20, rgb565(200, 200, 210));
    p.fill(x + 58, y + 29, 2, h - 34, metal);
}

}  // namespace

// Paper with a masthead, a rule under it and faint column rules; the report's own print goes
// into the left column and the snapshot into the right one. The interview's answer panels,
// public figures and interviewers' headers.
bool drawPressPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n >= 182 && n <= 184) {
        answerPanel(p, n, x, y, w, h);
        return true;
    }
    if (n == 207) {
        for (int i = 0; i * 80 < w; ++i) {
            p.fill(x + 80 * i, y, 80, h, hueColour(uint32_t(i) * 13 + 300, 150));
            face(p, 400 + i, x + 80 * i + 4, y + 4, 72, h - 4);
            p.frame(x + 80 * i, y, 80, h, rgb565(240, 240, 240));
        }
        return true;
    }
    if (n >= 208 && n <= 211) {
        interviewerHeader(p, n - 208, x, y, w, h);
        return true;
    }
    if (n != 814) return false;
    const uint16_t paper = rgb565(236, 230, 212), ink = rgb565(40, 36, 32), faint = rgb565(200, 192, 176);
    p.fill(x, y, w, h, paper);
    p.frame(x, y, w, h, faint);
    p.text(x + 12, y + 10, "SPORT-ECHO", ink, 4);
    p.fill(x + 8, y + 44, w - 16, 2, ink);
    p.fill(x + 8, y + 49, w - 16, 1, ink);
    for (int row = 60; row + 8 < h; row += 24) p.fill(x + w - 12, y + row, 4, 1, faint);
    return true;
}

// Each symbol on a round paper badge, so that it reads on the paper and on a dark page alike.
Picture565 sonderPicture(int n) {
    Picture565 p(70, 70, 0);
    const uint16_t paper = rgb565(236, 230, 212), ink = rgb565(40, 36, 32);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) {
            const int dx = x - 35, dy = y - 35, d = dx * dx + dy * dy;
            if (d <= 34 * 34) p.set(x, y, d >= 32 * 32 ? ink : paper);
        }
    switch (n) {
    case 0: {  // the cup: bowl, handles, stem and foot in gold
        const uint16_t gold = rgb565(220, 176, 40), dark = rgb565(150, 110, 20);
        for (int y = 14; y < 36; ++y) {
            const int half = 14 - (y - 14) / 3;
            p.fill(35 - half, y, 2 * half, 1, y < 18 ? dark : gold);
        }
        p.frame(16, 18, 5, 10, gold);
        p.frame(49, 18, 5, 10, gold);
        p.fill(32, 36, 6, 10, gold);
        p.fill(24, 46, 22, 4, dark);
        p.fill(22, 50, 26, 5, gold);
        break;
    }
    case 1: {  // the referee's red card, slightly turned, with its shadow
        const uint16_t red = rgb565(210, 24, 24), shade = rgb565(120, 110, 96);
        for (int y = 0; y < 36; ++y) {
            p.fill(27 + y / 6 + 3, 19 + y + 3, 18, 1, shade);
            p.fill(27 + y / 6, 19 + y, 18, 1, red);
        }
        break;
    }
    case 2: {  // the ball: white with black patches
        const uint16_t white = rgb565(250, 250, 250), black = rgb565(16, 16, 16);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x) {
                const int dx = x - 35, dy = y - 35, d = dx * dx + dy * dy;
                if (d <= 20 * 20) p.set(x, y, d >= 19 * 19 ? black : white);
            }
        p.fill(30, 30, 10, 10, black);
        static const int kFlecken[5][2] = {{22, 24}, {42, 22}, {20, 40}, {42, 42}, {31, 48}};
        for (const auto& f : kFlecken) p.fill(f[0], f[1], 7, 6, black);
        break;
    }
    default: {  // the bank note
        const uint16_t green = rgb565(96, 160, 96), darker = rgb565(40, 96, 40);
        p.fill(12, 22, 46, 26, green);
        p.frame(12, 22, 46, 26, darker);
        p.frame(15, 25, 40, 20, darker);
        p.text(35 - Picture565::textWidth("DM", 2) / 2, 28, "DM", darker, 2);
        break;
    }
    }
    return p;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, sonder_pictures) {
    using namespace datakit::qv57;
    // The graphics folder by its plain name: a test's own running session may hold the platform's.
    std::filesystem::create_directories(dir / "grafik");
    for (int n = 0; n < Sonder_Bilder; ++n) {
        const auto px = sonderPicture(n).bytes();
        if (!datakit::writeFile(dir / "grafik" / ("sonder" + std::to_string(n) + ".all"),
                                allFile(70, 70, {{16, px, false, true}, {15, to555(px), false, true}})))
            return false;
    }
    return true;
}
