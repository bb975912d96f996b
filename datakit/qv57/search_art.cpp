#include "datakit/qv57/search_art.h"

#include <cstdlib>

namespace datakit::qv57 {

bool drawSearchPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n != 18 && n != 19) return false;
    p.fill(x, y, w, h, 0);
    if (n == 19) {
        // A rising arrow: a shaft and a head.
        const uint16_t c = rgb565(40, 190, 70);
        p.fill(x + 4, y + 10, 4, 24, c);
        for (int j = 0; j < 9; ++j) p.fill(x + 6 - j * 6 / 9, y + 2 + j, 1 + 2 * (j * 6 / 9), 1, c);
        return true;
    }
    // Balance b: a scale of five dots, the dots up to b lit; the squad's strip in blue.
    for (int s = 0; s < 10 && 18 * (s + 1) <= w; ++s) {
        const int b = s % 5, sx = x + 18 * s;
        const uint16_t lit = s < 5 ? rgb565(240, 210, 40) : rgb565(50, 110, 230), dim = rgb565(90, 90, 100);
        p.fill(sx + 1, y + 1, 16, 16, rgb565(30, 30, 40));
        for (int d = 0; d < 5; ++d) p.fill(sx + 2 + 3 * d, y + 14 - 2 * d, 2, 2 + 2 * d, d <= b ? lit : dim);
    }
    (void)h;
    return true;
}

}  // namespace datakit::qv57
