// The window controls' sheets, drawn by code.
#include "datakit/quellatro/control_sprites.h"

#include <cmath>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

constexpr int W = kClockWidth, H = kClockHeight;
constexpr int kCentreX = 48, kCentreY = 40, kDialRadius = 34;
// The button row under the dial.
constexpr int kButtonTop = 78, kButtonHeight = 14, kButtonWidth = 22;
constexpr int kSlowerLeft = 4, kFasterLeft = W - 4 - kButtonWidth;
const uint8_t kOutline = 1;

uint8_t wood(int level) { return pal::ramp(14, level); }
uint8_t brass(int level) { return pal::ramp(3, level); }

// A sprite covering part of the clock, cut from a canvas of the clock's size.
SprSprite part(const Canvas& c, int x, int y, int w, int h) {
    SprSprite s = SprSprite::filled(w, h, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) s.at(i, j) = c.at(x + i, y + j);
    s.xOffset = static_cast<int16_t>(x);
    s.yOffset = static_cast<int16_t>(y);
    return s;
}

SprSprite whole(const Canvas& c) { return part(c, 0, 0, W, H); }

Canvas face(bool topSpeed) {
    Canvas c(W, H, 0);
    // A wooden plaque with rounded corners and a brass rim.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int dx = x < 6 ? 6 - x : (x >= W - 6 ? x - (W - 7) : 0);
            const int dy = y < 6 ? 6 - y : (y >= H - 6 ? y - (H - 7) : 0);
            if (dx * dx + dy * dy > 36) continue;
            const bool rim = x == 0 || y == 0 || x == W - 1 || y == H - 1 || dx * dx + dy * dy > 25;
            c.put(x, y, rim ? kOutline : wood(5 + (x * 3 + y) % 3));
        }
    c.disc(kCentreX, kCentreY, kDialRadius + 2, brass(10));
    c.disc(kCentreX, kCentreY, kDialRadius, topSpeed ? pal::ramp(0, 12) : pal::kParchment);
    for (int h = 0; h < 13; ++h) {
        const double a = 2 * M_PI * h / 13;
        const int x = kCentreX + static_cast<int>(std::lround(std::sin(a) * (kDialRadius - 4)));
        const int y = kCentreY - static_cast<int>(std::lround(std::cos(a) * (kDialRadius - 4)));
        c.fillRect(x - 1, y - 1, 3, 3, pal::kInk);
    }
    // The lamp bed between the buttons and the day window.
    c.fillRect(kSlowerLeft + kButtonWidth + 4, kButtonTop + 2, kFasterLeft - kSlowerLeft - kButtonWidth - 8, 10,
               kOutline);
    return c;
}

// A hand from the centre at a fraction of the turn.
SprSprite hand(double turn, int length, int thickness, uint8_t colour) {
    Canvas c(W, H, 0);
    const double a = 2 * M_PI * turn;
    const int x = kCentreX + static_cast<int>(std::lround(std::sin(a) * length));
    const int y = kCentreY - static_cast<int>(std::lround(std::cos(a) * length));
    for (int t = -(thickness / 2); t <= thickness / 2; ++t) {
        c.line(kCentreX + t, kCentreY, x + t, y, colour);
        c.line(kCentreX, kCentreY + t, x, y + t, colour);
    }
    c.disc(kCentreX, kCentreY, 2, colour);
    return whole(c);
}

// Day d of 0..4: five pips under the centre, the day's one lit.
SprSprite dayMark(int day) {
    Canvas c(W, H, 0);
    for (int d = 0; d < 5; ++d) {
        const int x = kCentreX - 18 + d * 8, y = kCentreY + 14;
        c.fillRect(x, y, 6, 6, kOutline);
        c.fillRect(x + 1, y + 1, 4, 4, d == day ? pal::kWarning : pal::kMidGrey);
    }
    return whole(c);
}

// Speed index 0..4: lamps lit up to the index.
SprSprite speedLamps(int index) {
    Canvas c(W, H, 0);
    const int left = kSlowerLeft + kButtonWidth + 6;
    for (int i = 0; i < 5; ++i) c.fillRect(left + i * 8, kButtonTop + 4, 6, 6, i <= index ? pal::kGold : wood(2));
    return whole(c);
}

// A button with an arrow pair pointing left (slower) or right (faster).
SprSprite button(bool faster, int state) {
    Canvas c(W, H, 0);
    const int left = faster ? kFasterLeft : kSlowerLeft;
    const uint8_t face = state == 2 ? pal::kMidGrey : brass(state == 1 ? 6 : 11);
    c.fillRect(left, kButtonTop, kButtonWidth, kButtonHeight, kOutline);
    c.fillRect(left + 1, kButtonTop + 1, kButtonWidth - 2, kButtonHeight - 2, face);
    const uint8_t light = state == 1 ? brass(3) : brass(14), dark = state == 1 ? brass(14) : brass(3);
    c.line(left + 1, kButtonTop + 1, left + kButtonWidth - 2, kButtonTop + 1, light);
    c.line(left + 1, kButtonTop + kButtonHeight - 2, left + kButtonWidth - 2, kButtonTop + kButtonHeight - 2, dark);
    const uint8_t ink = state == 2 ? pal::kDarkGrey : pal::kInk;
    const int push = state == 1 ? 1 : 0;
    for (int arrow = 0; arrow < 2; ++arrow)
        for (int k = 0; k < 4; ++k) {
            const int x = left + 6 + arrow * 6 + (faster ? k : 3 - k) + push;
            c.line(x, kButtonTop + 3 + k + push, x, kButtonTop + 10 - k + push, ink);
        }
    return part(c, left, kButtonTop, kButtonWidth, kButtonHeight);
}

// A sprite button: brass face, bevel (reversed when pressed) and its word centred.
SprSprite labelledButton(const std::vector<SprSprite>& font, const char* word, bool pressed) {
    Canvas c(kSpriteButtonWidth, kSpriteButtonHeight, 0);
    c.fillRect(0, 0, kSpriteButtonWidth, kSpriteButtonHeight, kOutline);
    c.fillRect(1, 1, kSpriteButtonWidth - 2, kSpriteButtonHeight - 2, brass(pressed ? 8 : 11));
    const uint8_t light = brass(pressed ? 4 : 14), dark = brass(pressed ? 14 : 4);
    c.line(1, 1, kSpriteButtonWidth - 2, 1, light);
    c.line(1, 1, 1, kSpriteButtonHeight - 2, light);
    c.line(1, kSpriteButtonHeight - 2, kSpriteButtonWidth - 2, kSpriteButtonHeight - 2, dark);
    c.line(kSpriteButtonWidth - 2, 1, kSpriteButtonWidth - 2, kSpriteButtonHeight - 2, dark);
    if (*word && !font.empty()) {
        const int push = pressed ? 1 : 0;
        c.text(font, word, (kSpriteButtonWidth - Canvas::textWidth(font, word)) / 2 + push, 5 + push, pal::kInk);
    }
    return c.toSprite();
}

// A scroll arrow: a brass key with a bevel (reversed when pressed) and a dark triangle.
SprSprite arrow(bool down, bool pressed) {
    constexpr int w = kArrowWidth, h = kArrowHeight;
    Canvas c(w, h, 0);
    c.fillRect(0, 0, w, h, kOutline);
    c.fillRect(1, 1, w - 2, h - 2, brass(pressed ? 8 : 11));
    const uint8_t light = brass(pressed ? 4 : 14), dark = brass(pressed ? 14 : 4);
    c.line(1, 1, w - 2, 1, light);
    c.line(1, 1, 1, h - 2, light);
    c.line(1, h - 2, w - 2, h - 2, dark);
    c.line(w - 2, 1, w - 2, h - 2, dark);
    const int push = pressed ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        const int y = down ? 5 + k : 8 - k;
        c.line(w / 2 - 4 + k + push, y + push, w / 2 + 3 - k + push, y + push, pal::kInk);
    }
    return c.toSprite();
}

}  // namespace

std::vector<SprSprite> arrowSprites() {
    return {arrow(false, false), arrow(true, false), arrow(false, true), arrow(true, true)};
}

std::vector<SprSprite> buttonSprites() {
    FontStyle style;
    style.face = "DejaVuSans-Bold.ttf";
    style.pixelSize = 11;
    const std::vector<SprSprite> font = buildFontSprites(style);
    const char* const words[] = {"", "", "Cancel", "Yes", "No", "OK", "Continue", "Disconnect"};
    std::vector<SprSprite> s;
    for (const char* word : words) {
        s.push_back(labelledButton(font, word, false));
        s.push_back(labelledButton(font, word, true));
    }
    return s;
}

std::vector<SprSprite> clockSprites() {
    std::vector<SprSprite> s;
    s.push_back(SprSprite::filled(1, 1, 0));
    for (int m = 0; m < 25; ++m) s.push_back(hand(m / 25.0, kDialRadius - 6, 1, pal::kInk));
    for (int d = 0; d < 5; ++d) s.push_back(dayMark(d));
    for (int h = 1; h <= 12; ++h) s.push_back(hand(h / 13.0, kDialRadius - 16, 3, pal::kDarkGrey));
    for (int i = 0; i < 5; ++i) s.push_back(speedLamps(i));
    s.push_back(whole(face(false)));
    s.push_back(whole(face(true)));
    return s;
}

std::vector<SprSprite> clockButtonSprites() {
    std::vector<SprSprite> s;
    for (int faster = 0; faster < 2; ++faster)
        for (int state = 0; state < 3; ++state) s.push_back(button(faster != 0, state));
    for (int spare = 6; spare < 9; ++spare) s.push_back(SprSprite::filled(1, 1, 0));
    // The body's mask: the plaque, solid.
    SprSprite body = whole(face(false));
    for (uint8_t& p : body.pixels) p = p ? 1 : 0;
    s.push_back(body);
    return s;
}

bool writeControlSprites(const std::filesystem::path& installDir) {
    return writeSpriteFile(installPath(installDir, "graphics\\Clock.spr"), clockSprites()) &&
           writeSpriteFile(installPath(installDir, "graphics\\ClockButtons.spr"), clockButtonSprites()) &&
           writeSpriteFile(installPath(installDir, "graphics\\Buttons.spr"), buttonSprites()) &&
           writeSpriteFile(installPath(installDir, "graphics\\Arrows.spr"), arrowSprites());
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, gfx_control_sprites) { return datakit::quellatro::writeControlSprites(dir); }
