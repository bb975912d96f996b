#include "datakit/quellatro/pictures.h"

#include "datakit/bytes.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {

void drawCityScene(Canvas& c, uint32_t seed) {
    DetRandom rnd(seed);
    c.verticalRamp(1, false);  // deep blue sky, lighter near the horizon
    c.disc(c.width * 4 / 5, c.height / 6, c.height / 14, pal::kLightGrey);
    for (int i = 0; i < c.width / 6; ++i) c.put(rnd.range(0, c.width - 1), rnd.range(0, c.height / 2), pal::kWhite);
    const int ground = c.height * 7 / 8;
    for (int layer = 0; layer < 2; ++layer) {
        int x = -rnd.range(0, 20);
        const uint8_t wall = layer == 0 ? pal::ramp(15, 3) : pal::ramp(14, 1);
        while (x < c.width) {
            const int w = rnd.range(c.width / 24, c.width / 9);
            const int h = rnd.range(c.height / 6, c.height / (layer == 0 ? 2 : 3)) + layer * 20;
            c.fillRect(x, ground - h, w, h, wall);
            if (rnd.range(0, 3) == 0) c.fillRect(x + w / 2 - 2, ground - h - 12, 4, 12, wall);
            for (int wy = ground - h + 8; wy < ground - 10; wy += 12)
                for (int wx = x + 5; wx < x + w - 6; wx += 9)
                    if (rnd.range(0, 2) == 0) c.fillRect(wx, wy, 4, 6, layer ? pal::kGold : pal::ramp(3, 9));
            x += w + rnd.range(0, 6);
        }
    }
    c.fillRect(0, ground, c.width, c.height - ground, pal::ramp(14, 2));
    for (int x = 0; x < c.width; x += 40) c.fillRect(x, ground + (c.height - ground) / 2, 20, 2, pal::kGold);
}

void drawPrisonScene(Canvas& c) {
    c.verticalRamp(15, true);
    for (int y = 0; y < c.height; y += 24)
        for (int x = (y / 24) % 2 * 24; x < c.width; x += 48) c.frame(x, y, 48, 24, 1, pal::kMidGrey);
    const int bar = c.width / 32;
    for (int x = bar; x < c.width; x += 3 * bar) {
        c.fillRect(x, 0, bar, c.height, pal::kDarkGrey);
        c.fillRect(x + bar / 4, 0, bar / 4, c.height, pal::kMidGrey);
    }
    c.fillRect(0, c.height / 5, c.width, bar, pal::kDarkGrey);
    c.fillRect(0, c.height * 4 / 5, c.width, bar, pal::kDarkGrey);
}

void drawCaption(Canvas& c, const std::vector<SprSprite>& font, std::string_view text, int y, uint8_t colour) {
    const int x = (c.width - Canvas::textWidth(font, text)) / 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) c.text(font, text, x + dx, y + dy, 1);  // index 1: the darkest grey, not transparent
    c.text(font, text, x, y, colour);
}

}  // namespace datakit::quellatro
