#include "datakit/qv57/press_art.h"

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

}  // namespace datakit::qv57
