// The strategy game's fonts, palette and pictures in the default installation.
#include <string>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/bmp_file.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/interface_art.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/pictures.h"

namespace dq = datakit::quellatro;

namespace {

struct FontFile {
    const char* name;
    dq::FontStyle style;
};

// Each entry pairs a path inside the installation with the style its glyphs are drawn in. The
// interface fonts come in pairs, one for each art folder, and the 800 copy is the larger: the
// headline grows from 20 to 24 pixels, the plain font from 10 to 11.
const FontFile kFonts[] = {
    {"graphics\\TextFont.spr", {"DejaVuSans.ttf", 11, dq::pal::kInk, dq::pal::kMidGrey, true}},
    {"Graphics\\TooltipFont.spr", {"DejaVuSansCondensed.ttf", 10, dq::pal::kInk, dq::pal::kMidGrey, false, true}},
    {"Graphics\\Interface\\640\\Font.spr", {"DejaVuSans.ttf", 10, dq::pal::kInk, dq::pal::kMidGrey, false}},
    {"Graphics\\Interface\\800\\Font.spr", {"DejaVuSans.ttf", 11, dq::pal::kInk, dq::pal::kMidGrey, false}},
    {"Graphics\\Interface\\640\\SP_HEADLINE_FONT.spr", {"DejaVuSerif-Bold.ttf", 20, dq::pal::kInk, dq::pal::kDarkGrey, false}},
    {"Graphics\\Interface\\800\\SP_HEADLINE_FONT.spr", {"DejaVuSerif-Bold.ttf", 24, dq::pal::kInk, dq::pal::kDarkGrey, false}},
    {"Graphics\\Interface\\640\\SP_TITLE_FONT.spr", {"DejaVuSerif-Bold.ttf", 14, dq::pal::kInk, dq::pal::kDarkGrey, false}},
    {"Graphics\\Interface\\800\\SP_TITLE_FONT.spr", {"DejaVuSerif-Bold.ttf", 16, dq::pal::kInk, dq::pal::kDarkGrey, false}},
    {"Graphics\\Interface\\640\\SP_LEADER_FONT.spr", {"DejaVuSans-Bold.ttf", 12, dq::pal::kInk, dq::pal::kMidGrey, false}},
    {"Graphics\\Interface\\800\\SP_LEADER_FONT.spr", {"DejaVuSans-Bold.ttf", 13, dq::pal::kInk, dq::pal::kMidGrey, false}},
};

// The canvas holds palette indexes, not colours, so the bitmap must carry the game palette that
// the pal constants refer to.
dq::BmpPicture picture(const dq::Canvas& c) {
    dq::BmpPicture p;
    p.width = c.width;
    p.height = c.height;
    p.pixels = c.pixels;
    p.palette = dq::gamePalette();
    return p;
}

}  // namespace

// Stops at the first font that fails; the ones written before it stay on disk.
DATAKIT_GENERATOR(quellatro, gfx_fonts) {
    for (const FontFile& f : kFonts)
        if (!dq::writeFontFile(datakit::installPath(dir, f.name), f.style)) return false;
    return true;
}

// Picks the fonts by the word Interface in their path, which leaves out the text and tooltip
// fonts. A new entry under that folder is taken along without a change here.
bool dq::writeInterfaceFonts(const std::filesystem::path& dir) {
    for (const FontFile& f : kFonts)
        if (std::string(f.name).find("Interface") != std::string::npos &&
            !dq::writeFontFile(datakit::installPath(dir, f.name), f.style))
            return false;
    return true;
}

DATAKIT_GENERATOR(quellatro, gfx_palette) { return dq::writeGamePal(datakit::installPath(dir, "graphics\\game.pal")); }

DATAKIT_GENERATOR(quellatro, gfx_pictures) {
    // Both caption fonts are built in memory once and serve all three screen sizes.
    const auto title = dq::buildFontSprites({"DejaVuSerif-Bold.ttf", 40, dq::pal::kGold, dq::pal::ramp(10, 8), false});
    const auto small = dq::buildFontSprites({"DejaVuSans.ttf", 16, dq::pal::kWhite, dq::pal::kLightGrey, false});
    if (title.empty() || small.empty()) return false;
    const int sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes) {
        const std::string w = std::to_string(s[0]);
        dq::Canvas city(s[0], s[1]);
        dq::drawCityScene(city, 1927u + static_cast<uint32_t>(s[0]));
        // Caption heights follow the screen: at 480 rows the title starts at 160 and the loading
        // line at 220. The fixed step of 60 leaves room for the 40-pixel title font.
        dq::drawCaption(city, title, "QUELLATRO", s[1] / 3, dq::pal::kGold);
        dq::drawCaption(city, small, "Loading the city...", s[1] / 3 + 60, dq::pal::kWhite);
        if (!dq::writeBmpFile(datakit::installPath(dir, "Graphics\\Loading" + w + ".bmp"), picture(city))) return false;
        dq::Canvas prison(s[0], s[1]);
        dq::drawPrisonScene(prison);
        // Starting 20 rows above the middle, half the font's 40 pixels, puts the words roughly at
        // mid-height.
        dq::drawCaption(prison, title, "IN PRISON", s[1] / 2 - 20, dq::pal::kWhite);
        if (!dq::writeBmpFile(datakit::installPath(dir, "Graphics\\Prison" + w + ".bmp"), picture(prison))) return false;
    }
    return true;
}
