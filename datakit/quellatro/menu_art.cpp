#include "datakit/quellatro/menu_art.h"

#include <algorithm>
#include <cmath>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

constexpr int kButtonRamp = 14;  // warm brown
constexpr int kGreyRamp = 15;

// A button frame: a face shaded from light at the top, with a thin dark edge at the bottom.
SprSprite frameSprite(int width, int height, int rampIndex, bool pressed) {
    Canvas c(width, height, 0);
    for (int y = 0; y < height; ++y) {
        const int level = pressed ? 5 + y * 4 / std::max(1, height) : 11 - y * 6 / std::max(1, height);
        c.fillRect(0, y, width, 1, pal::ramp(rampIndex, level));
    }
    c.fillRect(0, height - 1, width, 1, pal::ramp(rampIndex, 2));
    return c.toSprite();
}

// The face the leader page's signs and arrows stand on.
Canvas face(int width, int height) {
    Canvas c(width, height, 0);
    for (int y = 0; y < height; ++y) c.fillRect(0, y, width, 1, pal::ramp(kButtonRamp, 10 - y * 5 / std::max(1, height)));
    return c;
}

SprSprite arrowSprite(int size, bool forward) {
    Canvas c = face(size, size);
    const int m = size / 2;
    for (int i = 0; i < m; ++i) {
        const int x = forward ? size / 4 + i : size - size / 4 - 1 - i;
        c.fillRect(x, m - (m - i) + 1, 1, 2 * (m - i) - 1, pal::ramp(kButtonRamp, 2));
    }
    return c.toSprite();
}

SprSprite signSprite(int width, int height, bool female) {
    Canvas c = face(width, height);
    const uint8_t ink = pal::ramp(female ? 0 : 1, 3);
    const int cx = width / 2, cy = height / 2 - (female ? 3 : 0);
    for (int a = 0; a < 360; a += 3) {
        const double r = height / 4.0;
        c.put(cx + static_cast<int>(std::lround(r * std::cos(a * M_PI / 180))),
              cy + static_cast<int>(std::lround(r * std::sin(a * M_PI / 180))), ink);
    }
    if (female) {
        c.line(cx, cy + height / 4, cx, cy + height / 4 + 6, ink);
        c.line(cx - 3, cy + height / 4 + 3, cx + 3, cy + height / 4 + 3, ink);
    } else {
        c.line(cx + height / 6, cy - height / 6, cx + height / 3, cy - height / 3, ink);
        c.line(cx + height / 3 - 4, cy - height / 3, cx + height / 3, cy - height / 3, ink);
        c.line(cx + height / 3, cy - height / 3, cx + height / 3, cy - height / 3 + 4, ink);
    }
    return c.toSprite();
}

SprSprite checkSprite(bool on) {
    Canvas c(16, 16, 0);
    c.fillRect(0, 0, 16, 16, pal::kParchment);
    c.frame(0, 0, 16, 16, 1, pal::kFrame);
    if (on) {
        c.line(3, 8, 6, 12, pal::kInk);
        c.line(6, 12, 12, 3, pal::kInk);
        c.line(3, 9, 6, 13, pal::kInk);
        c.line(6, 13, 12, 4, pal::kInk);
    }
    return c.toSprite();
}

SprSprite markSprite(int size, int rampIndex) {
    Canvas c(size, size, 0);
    c.disc(size / 2, size / 2, size / 3, pal::ramp(rampIndex, 9));
    c.disc(size / 2, size / 2, size / 6, pal::ramp(rampIndex, 14));
    return c.toSprite();
}

}  // namespace

std::vector<SprSprite> menuButtonSprites() {
    std::vector<SprSprite> s(16);
    // Frames fill a button less its bevel: the raised face shows them at 1, 1, the pressed and
    // disabled faces at 2, 2.
    s[0] = frameSprite(189, 21, kButtonRamp, false);
    s[15] = frameSprite(189, 21, kGreyRamp, false);
    s[1] = frameSprite(61, 13, kButtonRamp, false);
    s[11] = frameSprite(61, 13, kGreyRamp, false);
    s[9] = frameSprite(125, 21, kButtonRamp, false);
    s[12] = frameSprite(125, 21, kGreyRamp, false);
    s[2] = frameSprite(128, 24, kButtonRamp, true);
    s[3] = signSprite(93, 29, false);
    s[4] = signSprite(93, 29, true);
    s[5] = arrowSprite(29, false);
    s[6] = arrowSprite(29, true);
    s[7] = markSprite(32, 3);
    s[8] = markSprite(32, 6);
    s[10] = markSprite(40, 10);
    s[13] = checkSprite(true);
    s[14] = checkSprite(false);
    return s;
}

std::vector<SprSprite> flagSprites() {
    // Sprite set x 8 + colour x 2 flies to the right of its pole, the next one to the left;
    // set 1 is the larger pair of the new-game and multiplayer pages.
    std::vector<SprSprite> s;
    for (int set = 0; set < 2; ++set)
        for (uint8_t colour : pal::kGang)
            for (int side = 0; side < 2; ++side) {
                const int w = set ? 40 : 32, h = set ? 30 : 24;
                Canvas c(w, h, 0);
                c.fillRect(side ? w - 4 : 2, 0, 2, h, pal::kDarkGrey);
                const int left = side ? 2 : 4;
                c.fillRect(left, 2, w - 6, h * 3 / 5, colour);
                c.frame(left, 2, w - 6, h * 3 / 5, 1, pal::kBlack);
                s.push_back(c.toSprite());
            }
    return s;
}

namespace {

// A skyline of the city at night along the bottom, with lit windows, under a sky of one ramp.
Canvas cityPicture(int skyRamp) {
    Canvas c(640, 480, 0);
    c.verticalRamp(skyRamp, false);
    uint32_t seed = 1932;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int x = 0; x < 640;) {
        const int w = 30 + static_cast<int>(next() % 50);
        const int h = 60 + static_cast<int>(next() % 140);
        c.fillRect(x, 480 - h, w - 2, h, pal::ramp(15, 1));
        for (int wy = 480 - h + 8; wy < 470; wy += 12)
            for (int wx = x + 5; wx < x + w - 8; wx += 9)
                if (next() % 3 == 0) c.fillRect(wx, wy, 4, 6, pal::ramp(3, 12));
        x += w;
    }
    return c;
}

BmpPicture picture(const Canvas& c, const Palette256& palette) {
    BmpPicture p;
    p.width = c.width;
    p.height = c.height;
    p.palette = palette;
    p.pixels = c.pixels;
    return p;
}

}  // namespace

BmpPicture mainMenuBackground() {
    return picture(cityPicture(12), gamePalette());
}

std::vector<MenuPage> menuPages() {
    // Each page under a sky of its own, so that a look tells which background is up.
    const char* names[] = {"Main Menu",        "New Game Menu", "Single Player Details", "Game Options",
                           "Advanced Options", "Scenarios",     "Short Game",            "Load Game",
                           "Multiplayer",      "Hall Of Fame1", "Hall Of Fame2",         "Change Details"};
    std::vector<MenuPage> pages;
    int ramp = 12;
    for (const char* name : names) {
        pages.push_back({std::string("Graphics\\Menu\\") + name + ".bmp", picture(cityPicture(ramp), gamePalette())});
        ramp = (ramp + 5) % 16;
    }
    // The tutorial's picture brings a palette of its own: warm browns in place of the game's.
    Palette256 warm{};
    for (int i = 0; i < 256; ++i)
        warm[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3 / 4), static_cast<uint8_t>(i / 3)};
    Canvas tutorial(640, 480, 0);
    for (int y = 0; y < 480; ++y) tutorial.fillRect(0, y, 640, 1, static_cast<uint8_t>(40 + y * 200 / 480));
    pages.push_back({"Graphics\\Menu\\Tutorial.bmp", picture(tutorial, warm)});
    return pages;
}

bool writeMenuArt(const std::filesystem::path& installDir) {
    bool ok = writeSpriteFile(installPath(installDir, "Graphics\\Menu\\Menu Buttons.spr"), menuButtonSprites()) &&
              writeSpriteFile(installPath(installDir, "Graphics\\Menu\\Flags.spr"), flagSprites());
    for (const MenuPage& page : menuPages()) ok = writeBmpFile(installPath(installDir, page.file), page.picture) && ok;
    return ok;
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, menu_art) {
    return datakit::quellatro::writeMenuArt(dir);
}
