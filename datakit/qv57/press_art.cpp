#include "datakit/qv57/press_art.h"

#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"

namespace datakit::qv57 {

// Paper with a masthead, a rule under it and faint column rules; the report's own print goes
// into the left column and the snapshot into the right one.
bool drawPressPicture(Picture565& p, int n, int x, int y, int w, int h) {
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
