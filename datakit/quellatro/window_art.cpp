// The sheets of the windows over the city map, drawn by code.
#include "datakit/quellatro/window_art.h"

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {
namespace {

const uint8_t kOutline = 1;

uint8_t brass(int level) { return pal::ramp(3, level); }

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
    const uint8_t light = brass(lit ? 4 : 14), dark = brass(lit ? 14 : 4);
    c.line(1, 1, w - 2, 1, light);
    c.line(1, 1, 1, h - 2, light);
    c.line(1, h - 2, w - 2, h - 2, dark);
    c.line(w - 2, 1, w - 2, h - 2, dark);
    const int push = lit ? 1 : 0;
    if (!font.empty()) c.text(font, word, (w - Canvas::textWidth(font, word)) / 2 + push, 4 + push, pal::kInk);
    return c.toSprite();
}

}  // namespace

std::vector<SprSprite> tagButtonSprites() {
    const std::vector<SprSprite> font = labelFont();
    return {tagButton(font, "Names", true), tagButton(font, "Names", false), tagButton(font, "Orders", true),
            tagButton(font, "Orders", false)};
}

bool writeWindowArt(const std::filesystem::path& installDir) {
    return writeSpriteFile(installPath(installDir, "graphics\\TagButtons.spr"), tagButtonSprites());
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, gfx_window_art) { return datakit::quellatro::writeWindowArt(dir); }
