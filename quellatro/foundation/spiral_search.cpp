#include "foundation/spiral_search.h"

int SpiralSearch(int x, int y, int width, int height, SpiralCallback callback, void* c1, void* c2,
                 void* c3, void* c4) {
    auto visit = [&](int px, int py) { return callback(px, py, c1, c2, c3, c4) != 0; };
    if (!visit(x, y)) return 0;
    for (int i = 1;; ++i) {
        if (x - i < 0 && x + i >= width && y + i >= height && y - i < 0) return 1;
        if (!visit(x, y + i) || !visit(x, y - i) || !visit(x + i, y) || !visit(x - i, y)) return 0;
        for (int j = 1; j < i; ++j) {
            if (!visit(x + j, y + i) || !visit(x + j, y - i) || !visit(x - j, y + i) ||
                !visit(x - j, y - i) || !visit(x + i, y + j) || !visit(x + i, y - j) ||
                !visit(x - i, y + j) || !visit(x - i, y - j))
                return 0;
        }
        if (!visit(x + i, y + i) || !visit(x + i, y - i) || !visit(x - i, y + i) ||
            !visit(x - i, y - i))
            return 0;
    }
}
