#include "datakit/qv57/club_art.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = rgb565(255, 0, 255);

// A dark panel with a two-tone edge at (px, py, pw, ph) of the overlay.
void panel(Picture565& p, int x, int y, int px, int py, int pw, int ph, uint16_t top, uint16_t bottom) {
    p.gradient(x + px, y + py, pw, ph, top, bottom);
    p.frame(x + px, y + py, pw, ph, rgb565(200, 200, 220));
    p.frame(x + px + 1, y + py + 1, pw - 2, ph - 2, rgb565(40, 40, 60));
}

}  // namespace

bool drawClubWindowPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if ((n != 515 && n != 516 && n != 797) || w != 640 || h != 480) return false;
    p.fill(x, y, w, h, kKey);
    if (n == 797) {
        panel(p, x, y, 90, 20, 460, 450, rgb565(20, 40, 70), rgb565(5, 15, 35));
        // The crest and hand frame, the squad chart's floor and the curve's floor.
        p.frame(x + 140, y + 74, 140, 68, rgb565(110, 130, 170));
        p.fill(x + 100, y + 200, 180, 1, rgb565(110, 130, 170));
        p.fill(x + 140, y + 338, 180, 1, rgb565(110, 130, 170));
    } else {
        panel(p, x, y, 90, 20, 460, 450, rgb565(50, 30, 20), rgb565(20, 10, 5));
        if (n == 515) {
            for (int gy = 144; gy <= 320; gy += 22) p.fill(x + 150, y + gy, 350, 1, rgb565(90, 70, 50));
        } else {
            p.frame(x + 236, y + 97, 166, 191, rgb565(150, 120, 90));
        }
    }
    return true;
}

}  // namespace datakit::qv57
