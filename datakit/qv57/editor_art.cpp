/*
 * Draws three numbered pictures into the caller's area and returns false for other numbers,
 * leaving the picture alone. Two are sheets of small cells, rising-bar scales in a dim and a lit
 * form and rows of one to three stars, on a ground of pixel value 0. The third is made elsewhere
 * as a picture of its own and copied in.
 */
#include "datakit/qv57/editor_art.h"

#include "datakit/qv57/start_art.h"

namespace datakit::qv57 {

namespace {

// A cell of a referee scale: value j as j + 1 rising bars, dim or lit.
void scale_cell(Picture565& p, int x, int y, int j, bool lit) {
    p.fill(x, y, 28, 15, lit ? rgb565(250, 210, 40) : rgb565(60, 60, 70));
    p.frame(x, y, 28, 15, lit ? rgb565(140, 90, 0) : rgb565(30, 30, 35));
    const uint16_t bar = lit ? rgb565(120, 30, 0) : rgb565(140, 140, 150);
    // A bar starts 2 pixels higher and is 2 taller than the one before, so all stand on one line.
    // With j = 3 the last ends at column 26 of 28; a higher j would leave the cell.
    for (int k = 0; k <= j; ++k) p.fill(x + 4 + 6 * k, y + 11 - 2 * k, 4, 2 + 2 * k, bar);
}

// A five-pointed star in a 16 x 16 box, drawn by rows of its outline.
void star(Picture565& p, int x, int y) {
    static const char* const rows[16] = {
        "       ##       ", "       ##       ", "      ####      ", "      ####      ",
        "     ######     ", "################", " ############## ", "   ##########   ",
        "    ########    ", "    ########    ", "   ##########   ", "   ####  ####   ",
        "  ####    ####  ", "  ###      ###  ", " ##          ## ", " #            # ",
    };
    // Blanks set nothing, so the ground shows through. The upper six rows are lighter.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            if (rows[j][i] == '#') p.set(x + i, y + j, j < 6 ? rgb565(255, 235, 90) : rgb565(240, 190, 20));
}

}  // namespace

bool drawEditorPicture(Picture565& p, int n, int x, int y, int w, int h) {
    switch (n) {
        case 155:
            p.fill(x, y, w, h, 0);
            // Both rows hold the same cells; a step of 58 is a dim and a lit cell of 28 with a
            // column of space after each.
            for (int row = 0; row < 2; ++row)
                for (int j = 0; j < 4; ++j) {
                    scale_cell(p, x + 58 * j, y + 15 * row, j, false);
                    scale_cell(p, x + 58 * j + 29, y + 15 * row, j, true);
                }
            return true;
        case 156:
            p.fill(x, y, w, h, 0);
            for (int c = 0; c < 3; ++c)
                for (int s = 0; s <= c; ++s) star(p, x + 54 * c + 2 + 17 * s, y + 4);
            // Three stars end at 2 + 34 + 16 = 52, inside the 54 columns of a cell.
            return true;
        case 157: {
            // Made at exactly w x h, so the copy below reads within it.
            const Picture565 sheet = labelSheet(w, h);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) p.set(x + i, y + j, sheet.at(i, j));
            return true;
        }
        default: return false;
    }
}

}  // namespace datakit::qv57
