// The sheets of the windows over the city map, drawn by code.
#include "datakit/quellatro/window_art.h"

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

// Draws the keys, button faces, stars, placeholder portrait and goods icons of the city map's
// windows pixel by pixel and writes them out as three sprite sheets. Each picture starts as a
// canvas of palette indices, gets its face first and its mark or word on top, and is then turned
// into a sprite. The sheet builders near the end collect these sprites in a fixed order, and a
// sprite's place in that order is its frame number, so inserting or reordering one renumbers those
// after it. The generator at the bottom runs the whole chain for one install directory.
const uint8_t kOutline = 1;

uint8_t brass(int level) {
    return pal::ramp(3, level);
}

// Builds the whole font anew on every call, so code that draws several words should fetch it once
// and pass it on, as tagButtonSprites does.
std::vector<SprSprite> labelFont() {
    FontStyle style;
    style.face = "DejaVuSans-Bold.ttf";
    style.pixelSize = 10;
    return buildFontSprites(style);
}

// A brass key with its word; lit, it is pressed in and its face darker.
SprSprite tagButton(const std::vector<SprSprite>& font, const char* word, bool lit) {
    constexpr int w = kTagButtonWidth, h = kTagButtonHeight;
    Canvas c(w, h, 0);
    c.fillRect(0, 0, w, h, kOutline);
    c.fillRect(1, 1, w - 2, h - 2, brass(lit ? 7 : 11));
    // The pressed look comes from swapping the two bevel colours: unlit, the top and left edges
    // are level 14 and the bottom and right level 4; lit, the other way round.
    const uint8_t light = brass(lit ? 4 : 14), dark = brass(lit ? 14 : 4);
    c.line(1, 1, w - 2, 1, light);
    c.line(1, 1, 1, h - 2, light);
    // The dark edges come after the light ones, so they win the two corner pixels both pairs
    // share, bottom left and top right.
    c.line(1, h - 2, w - 2, h - 2, dark);
    c.line(w - 2, 1, w - 2, h - 2, dark);
    const int push = lit ? 1 : 0;
    // With an empty font the key is still drawn, only without its word.
    if (!font.empty())
        c.text(font, word, (w - Canvas::textWidth(font, word)) / 2 + push, 4 + push, pal::kInk);
    return c.toSprite();
}

// A small brass button face of w x h; pressed, it sits lower and darker; disabled, greyed.
Canvas buttonFace(int w, int h, int look) {
    // Look is 0 for normal, 1 for pressed and 2 for disabled, and the callers share these codes.
    // The canvas is returned unconverted so that they can still draw a mark on it.
    Canvas c(w, h, 0);
    c.fillRect(0, 0, w, h, kOutline);
    const uint8_t face = look == 2 ? pal::kMidGrey : brass(look == 1 ? 7 : 11);
    c.fillRect(1, 1, w - 2, h - 2, face);
    const uint8_t light = look == 2 ? pal::kLightGrey : brass(look == 1 ? 4 : 14);
    const uint8_t dark = look == 2 ? pal::kDarkGrey : brass(look == 1 ? 14 : 4);
    c.line(1, 1, w - 2, 1, light);
    c.line(1, 1, 1, h - 2, light);
    c.line(1, h - 2, w - 2, h - 2, dark);
    c.line(w - 2, 1, w - 2, h - 2, dark);
    return c;
}

uint8_t markColour(int look) {
    return look == 2 ? pal::ramp(0, 4) : pal::kInk;
}

// The picture of a message button: 0 first, 1 previous, 2 next, 3 last, 4 centre, 5 delete.
void messageMark(Canvas& c, int which, int look) {
    // Only the mark shifts, one pixel right and down when pressed; the face keeps its place, so
    // the button's outline doesn't jump.
    const int push = look == 1 ? 1 : 0;
    const int cx = c.width / 2 + push, cy = c.height / 2 + push;
    const uint8_t ink = markColour(look);
    // Builds a solid triangle from five vertical strokes, 1, 3, 5, 7 and 9 pixels tall, starting
    // at the tip. With dir 1 it widens to the right and so points left; with -1 it points right.
    auto arrow = [&](int tipX, int dir) {
        for (int i = 0; i < 5; ++i) c.line(tipX + dir * i, cy - i, tipX + dir * i, cy + i, ink);
    };
    switch (which) {
        case 0:
            // The bar stands one pixel beyond the arrow's tip: bar at cx - 4, arrow from cx - 3 to
            // cx + 1. Case 3 is its mirror image.
            c.line(cx - 4, cy - 4, cx - 4, cy + 4, ink);
            arrow(cx - 3, 1);
            break;
        case 1:
            arrow(cx - 2, 1);
            break;
        case 2:
            arrow(cx + 2, -1);
            break;
        case 3:
            c.line(cx + 4, cy - 4, cx + 4, cy + 4, ink);
            arrow(cx + 3, -1);
            break;
        case 4:
            // The 9 x 9 square spans cx - 4 to cx + 4, and the cross hairs reach two pixels past
            // it on each side.
            c.frame(cx - 4, cy - 4, 9, 9, 1, ink);
            c.line(cx, cy - 6, cx, cy + 6, ink);
            c.line(cx - 6, cy, cx + 6, cy, ink);
            break;
        default:
            // Each diagonal is drawn twice, one pixel apart, to make the strokes thicker. Any
            // value outside 0..4 ends up here too.
            for (int d = -1; d <= 0; ++d) {
                c.line(cx - 4 + d, cy - 4, cx + 4 + d, cy + 4, ink);
                c.line(cx + 4 + d, cy - 4, cx - 4 + d, cy + 4, ink);
            }
            break;
    }
}

SprSprite messageButton(int which, int look) {
    Canvas c = buttonFace(kMessageButtonWidth, kMessageButtonHeight, look);
    messageMark(c, which, look);
    return c.toSprite();
}

// A group of buttons side by side in their normal look.
SprSprite messageGroup(std::initializer_list<int> buttons) {
    // The canvas is sized from the list, so each button gets a full-width slot, in list order from
    // the left.
    const int n = static_cast<int>(buttons.size());
    Canvas c(kMessageButtonWidth * n, kMessageButtonHeight, 0);
    int x = 0;
    for (int which : buttons) {
        const SprSprite s = messageButton(which, 0);
        for (int y = 0; y < s.height; ++y)
            for (int i = 0; i < s.width; ++i) c.put(x + i, y, s.pixels[static_cast<size_t>(y) * s.width + i]);
        x += kMessageButtonWidth;
    }
    return c.toSprite();
}

// The picture of a building button: 0 sack (a boot), 1 leader in charge (a hat), 2 wage (a coin).
SprSprite buildingButton(int which, int look) {
    Canvas c = buttonFace(kBuildingButtonSide, kBuildingButtonSide, look);
    const int push = look == 1 ? 1 : 0;
    const int cx = c.width / 2 + push, cy = c.height / 2 + push;
    const uint8_t ink = markColour(look);
    if (which == 0) {
        // Leg and foot overlap in the row cy + 2, so the boot has no gap.
        c.fillRect(cx - 3, cy - 7, 5, 10, ink);
        c.fillRect(cx - 3, cy + 2, 10, 4, ink);
    } else if (which == 1) {
        c.fillRect(cx - 7, cy + 2, 15, 3, ink);
        c.fillRect(cx - 4, cy - 6, 9, 8, ink);
    } else {
        // The coin must come before the sign, which is drawn over it. Disabled, the gold gives way
        // to light grey.
        c.disc(cx, cy, 7, look == 2 ? pal::kLightGrey : pal::kGold);
        c.text(labelFont(), "$", cx - 3, cy - 6, ink);
    }
    return c.toSprite();
}

// A star of the rating, whole or its left half.
SprSprite star(bool half) {
    constexpr int s = kStarSide;
    Canvas c(s, s, 0);
    const int cx = s / 2, cy = s / 2;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // Working with distances from the centre lets one test serve all four points. A point
            // loses three pixels of length for each pixel off its axis: on the axis it reaches s /
            // 2 + 1, one row away only s / 2 - 2.
            const int dx = x - cx, dy = y - cy;
            const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            // Four points and a round middle.
            const bool inside =
                ax + ay * 3 <= s / 2 + 1 || ay + ax * 3 <= s / 2 + 1 || ax * ax + ay * ay <= 9;
            // The half star keeps the centre column and the full sprite size, so its left part
            // lines up with that of a whole star.
            if (inside && (!half || x <= cx)) c.put(x, y, ax + ay <= 2 ? pal::kGold : pal::ramp(3, 12));
        }
    return c.toSprite();
}

// The picture shown instead of a portrait: a hat over a blank face.
SprSprite noPortrait() {
    constexpr int s = kNoPortraitSide;
    Canvas c(s, s, 0);
    c.fillRect(0, 0, s, s, pal::kFrame);
    c.fillRect(2, 2, s - 4, s - 4, pal::kParchment);
    // The face goes down before the hat, because the brim covers the top rows of the disc.
    c.disc(s / 2, s / 2 + 6, 16, pal::kMidGrey);
    c.fillRect(s / 2 - 20, s / 2 - 12, 40, 4, pal::kDarkGrey);
    c.fillRect(s / 2 - 12, s / 2 - 24, 24, 13, pal::kDarkGrey);
    c.text(labelFont(), "?", s / 2 - 3, s / 2, pal::kInk);
    return c.toSprite();
}

// The goods icons: 0 a crate, 1 a barrel, 2 a bottle.
SprSprite goodsIcon(int which) {
    Canvas c(kGoodsIconWidth, kGoodsIconHeight, 0);
    const int w = c.width, h = c.height;
    if (which == 0) {
        c.fillRect(2, 2, w - 4, h - 4, pal::ramp(3, 9));
        c.frame(2, 2, w - 4, h - 4, 1, pal::kFrame);
        // The diagonals end at w - 3 and h - 3, the last column and row of the crate, since its
        // body starts at 2 and is w - 4 by h - 4.
        c.line(2, 2, w - 3, h - 3, pal::kFrame);
        c.line(w - 3, 2, 2, h - 3, pal::kFrame);
    } else if (which == 1) {
        c.fillRect(5, 1, w - 10, h - 2, pal::ramp(3, 7));
        c.line(5, 4, w - 6, 4, pal::kFrame);
        c.line(5, h - 5, w - 6, h - 5, pal::kFrame);
        c.frame(5, 1, w - 10, h - 2, 1, pal::kFrame);
    } else {
        // The neck fills rows 0 to 4 and the body starts at row 5, so the two meet without
        // overlapping.
        c.fillRect(w / 2 - 2, 0, 4, 5, pal::kDarkGrey);
        c.fillRect(w / 2 - 5, 5, 10, h - 5, pal::ramp(6, 6));
        c.frame(w / 2 - 5, 5, 10, h - 5, 1, pal::kDarkGrey);
    }
    return c.toSprite();
}

}  // namespace

std::vector<SprSprite> messageButtonSprites() {
    // 0 the right-hand group (centre, delete), 1 the left-hand group (first, previous, next,
    // last); 2..7 pressed 412, 413, 408..411; 8..13 disabled in the same order.
    std::vector<SprSprite> out{messageGroup({4, 5}), messageGroup({0, 1, 2, 3})};
    // A single button's frame is 2 + 6 * (look - 1) + its position here. Disabled delete, button 5
    // at position 1, is 2 + 6 + 1 = 9.
    static const int kOrder[6] = {4, 5, 0, 1, 2, 3};
    for (int look = 1; look <= 2; ++look)
        for (int which : kOrder) out.push_back(messageButton(which, look));
    return out;
}

std::vector<SprSprite> buildingWindowSprites() {
    std::vector<SprSprite> out;
    // The buttons take frames which * 3 + look, so the pressed hat is 1 * 3 + 1 = 4. The portrait
    // follows at 9, the whole and half star at 10 and 11, the goods at 12 to 14.
    for (int which = 0; which < 3; ++which)
        for (int look = 0; look < 3; ++look) out.push_back(buildingButton(which, look));
    out.push_back(noPortrait());
    out.push_back(star(false));
    out.push_back(star(true));
    for (int which = 0; which < 3; ++which) out.push_back(goodsIcon(which));
    return out;
}

std::vector<SprSprite> tagButtonSprites() {
    const std::vector<SprSprite> font = labelFont();
    // The lit key precedes the unlit one in each pair: frames 0 and 1 for the first word, 2 and 3
    // for the second.
    return {tagButton(font, "Names", true), tagButton(font, "Names", false), tagButton(font, "Orders", true),
            tagButton(font, "Orders", false)};
}

bool writeWindowArt(const std::filesystem::path& installDir) {
    // The sheets are written in this order and the first failure stops the rest; sheets already
    // written are not removed here.
    return writeSpriteFile(installPath(installDir, "graphics\\TagButtons.spr"), tagButtonSprites()) &&
           writeSpriteFile(installPath(installDir, "Graphics\\MessageButtons.spr"), messageButtonSprites()) &&
           writeSpriteFile(installPath(installDir, "Graphics\\BuildingWindow.spr"), buildingWindowSprites());
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, gfx_window_art) {
    return datakit::quellatro::writeWindowArt(dir);
}
