// The face part files of the three portrait folders, drawn by code: per head a back, the head
// and its noses, eyes, hair and mouths; per costume file three jackets, three shirts and a hat.
// One head shape per portrait size; skin, hair and features vary with the head.
#include <cmath>
#include <string>
#include <vector>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/people_tables.h"
#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {
namespace {

// Draws the parts of portraits as small sprites and writes them to the part files of three
// folders. writeFaces() runs writeSet() once per folder, which takes the head table for its kind
// and has headSprites() or costumeSprites() draw each part on a fresh Face. All parts use the same
// 64-unit coordinates, and Face::sprite() cuts each to its box but keeps its place as offsets, so
// the parts line up when laid over each other. Sprites carry no label here, so their order within
// a file is what tells a jacket from a hat. Colour 0 means clear throughout.
const uint8_t kOutline = 1;

// A portrait canvas in 64-unit coordinates, scaled to the set's size.
struct Face {
    Canvas c;
    // Pixels per unit: 1 for the 64 set, 1.25 for the 80 set.
    double k;
    explicit Face(int size) : c(size, size, 0), k(size / 64.0) {}
    int s(double v) const { return static_cast<int>(std::lround(v * k)); }
    // Tests the centre of each pixel, converted back to units, so the shape is the same at both
    // sizes. fromY and toY are in units as well and cut the ellipse flat, as hair and hats need
    // above the brow.
    void ellipse(double cx, double cy, double rx, double ry, uint8_t colour, double fromY = -1e9, double toY = 1e9) {
        // The box is one pixel wider on each side, so rounding in s() can't cut off the rim.
        for (int y = s(cy - ry) - 1; y <= s(cy + ry) + 1; ++y)
            for (int x = s(cx - rx) - 1; x <= s(cx + rx) + 1; ++x) {
                const double dx = (x + 0.5) / k - cx, dy = (y + 0.5) / k - cy;
                const double py = (y + 0.5) / k;
                if (py < fromY || py > toY) continue;
                if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0) c.put(x, y, colour);
            }
    }
    void rect(double x, double y, double w, double h, uint8_t colour) {
        // Both edges are rounded and then subtracted, so rectangles sharing an edge meet without a
        // gap. The minimum of 1 keeps thin ones visible: the moustache, 1.4 units high from 35.5,
        // is 1 pixel high at size 64 and 2 at size 80.
        c.fillRect(s(x), s(y), std::max(1, s(x + w) - s(x)), std::max(1, s(y + h) - s(y)), colour);
    }
    // Scales the end points alone; no line width is passed on.
    void seg(double x0, double y0, double x1, double y1, uint8_t colour) { c.line(s(x0), s(y0), s(x1), s(y1), colour); }
    // A filled trapezoid from the top edge [tl, tr] at y0 to the bottom edge [bl, br] at y1.
    void trapezoid(double y0, double y1, double tl, double tr, double bl, double br, uint8_t colour) {
        // The bottom row and the right column are excluded, so y1 = 64 ends on the last row of the
        // canvas. For the jacket at size 64, row 45 covers x 21 to 42 and row 54 covers 14 to 49.
        for (int y = s(y0); y < s(y1); ++y) {
            const double t = (y / k - y0) / (y1 - y0);
            const int l = s(tl + (bl - tl) * t), r = s(tr + (br - tr) * t);
            for (int x = l; x < r; ++x) c.put(x, y, colour);
        }
    }
    // The sprite of what was drawn, cut to its box (one clear pixel when nothing was).
    SprSprite sprite() const {
        // The box starts inside out, so the first drawn pixel sets all four sides and x1 stays -1
        // if there was none.
        int x0 = c.width, y0 = c.height, x1 = -1, y1 = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.at(x, y)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return SprSprite::filled(1, 1, 0);
        SprSprite out = SprSprite::filled(x1 - x0 + 1, y1 - y0 + 1, 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.at(x - x0, y - y0) = c.at(x, y);
        // Where the cut box sat on the canvas. Without these offsets a nose or a hat would lose
        // its place on the face.
        out.xOffset = static_cast<int16_t>(x0);
        out.yOffset = static_cast<int16_t>(y0);
        return out;
    }
};

// The base fills the face, the shade draws neck, ears and nose, and the light one is the highlight
// on the brow.
struct Skin {
    uint8_t base, shade, light;
};

Skin skinOf(const std::string& file, size_t head) {
    // Darker skins for the "aa" group, olive for "a", "c" and "h", light for the rest.
    const int variant = static_cast<int>(head % 3);
    // Has to come before the test for a single "a", which would also match these names.
    if (file.rfind("aa", 0) == 0) return {pal::ramp(4, 5 + variant), pal::ramp(4, 3 + variant), pal::ramp(4, 8 + variant)};
    if (file[0] == 'a' || file[0] == 'c' || file[0] == 'h')
        return {pal::ramp(7, 9 + variant), pal::ramp(7, 7 + variant), pal::ramp(7, 12)};
    // The base alternates between levels 11 and 12, so the first and third variants look the same.
    return {pal::ramp(7, 11 + variant % 2), pal::ramp(7, 9), pal::ramp(7, 14)};
}

uint8_t hairColour(size_t head, int option) {
    const uint8_t colours[] = {pal::ramp(14, 2), 1, pal::ramp(14, 5), pal::ramp(3, 10), pal::ramp(10, 6), pal::kMidGrey};
    // Each head moves on by two colours and each option by one: head 0 starts at colour 0, head 1
    // at 2, and head 3 is back at 0. Brows and moustaches ask for option 0, so they match the
    // head's first hair style.
    return colours[(head * 2 + static_cast<size_t>(option)) % 6];
}

// Gives the sprites in a fixed order: back, head, noses, eyes, hair, mouths. Slots 2 to 5 of
// optionCounts say how many of the last four to draw; a count of 0 adds none, and the next kind
// moves up.
std::vector<SprSprite> headSprites(const HeadData& h, size_t head, int size) {
    const Skin skin = skinOf(h.name, head);
    const bool woman = h.headSet == 1;
    std::vector<SprSprite> out;
    {  // 0 the back: a card of dark wood with a lighter centre
        Face f(size);
        f.rect(0, 0, 64, 64, pal::ramp(14, 4));
        f.ellipse(32, 30, 28, 26, pal::ramp(14, 6));
        out.push_back(f.sprite());
    }
    {  // 1 the head: neck, ears, the face oval
        Face f(size);
        f.rect(26, 38, 12, 16, skin.shade);
        // The ears come before the face, whose oval then covers their inner halves.
        f.ellipse(19, 29, 3, 5, skin.shade);
        f.ellipse(45, 29, 3, 5, skin.shade);
        // The same oval one unit larger, drawn first, leaves a dark rim around the face.
        f.ellipse(32, 28, woman ? 12 : 13, 16, kOutline);
        f.ellipse(32, 28, woman ? 11 : 12, 15, skin.base);
        f.ellipse(28, 22, 5, 4, skin.light);
        out.push_back(f.sprite());
    }
    for (int n = 0; n < h.optionCounts[2]; ++n) {  // noses
        Face f(size);
        if (n == 0) {
            f.seg(32, 26, 31, 33, skin.shade);
            f.seg(30, 34, 34, 34, skin.shade);
        } else {
            f.ellipse(32, 32, 3, 2, skin.shade);
            f.seg(32, 25, 32, 31, skin.shade);
        }
        out.push_back(f.sprite());
    }
    for (int e = 0; e < h.optionCounts[3]; ++e) {  // eyes: brows and pupils, wide or close, high or low
        Face f(size);
        // The remainder sets the spacing and the whole division the height, three options to a
        // row. Option 4 gets a gap of 5.5 + 0.7 = 6.2 and y 25.5 + 0.8 = 26.3.
        const double gap = 5.5 + (e % 3) * 0.7, y = 25.5 + (e / 3) * 0.8;
        const uint8_t iris = e % 2 ? pal::ramp(1, 5) : pal::ramp(14, 3);
        for (int side : {-1, 1}) {
            const double x = 32 + side * gap;
            f.ellipse(x, y, 2.6, 1.6, pal::kWhite);
            f.ellipse(x, y, 1.2, 1.4, iris);
            f.seg(x - 3, y - 3 - (e % 2), x + 3, y - 3, woman ? skin.shade : hairColour(head, 0));
        }
        out.push_back(f.sprite());
    }
    for (int hr = 0; hr < h.optionCounts[4]; ++hr) {  // hair
        Face f(size);
        const uint8_t colour = hairColour(head, hr);
        if (woman) {
            f.ellipse(32, 20, 14, 10, colour, -1e9, 21);
            // Side locks, 3 units shorter with each option: 20, 17, 14. Odd options also get a bun
            // on top.
            f.rect(18, 18, 4, 20 - hr * 3, colour);
            f.rect(42, 18, 4, 20 - hr * 3, colour);
            if (hr % 2) f.ellipse(32, 9, 6, 4, colour);
        } else {
            // Each option makes the hair one unit higher and lets it reach half a unit further
            // down the forehead.
            f.ellipse(32, 20, 13.5, 9 + hr, colour, -1e9, 17 + hr * 0.5);
            if (hr == 1) f.rect(22, 15, 20, 2, pal::ramp(14, 7));
        }
        out.push_back(f.sprite());
    }
    for (int m = 0; m < h.optionCounts[5]; ++m) {  // mouths: width, smile, moustache
        Face f(size);
        // Half the mouth's width, cycling through 3.5, 4.5 and 5.5. Odd options turn the corners
        // up.
        const double w = 3.5 + (m % 3);
        const uint8_t lip = woman ? pal::ramp(11, 7) : pal::ramp(0, 6);
        f.seg(32 - w, 38, 32 + w, 38, lip);
        if (m % 2) {
            f.seg(32 - w - 1, 37, 32 - w, 38, lip);
            f.seg(32 + w, 38, 32 + w + 1, 37, lip);
        }
        // Moustaches begin at the fifth mouth, so a man's head with four or fewer has none.
        if (!woman && m >= 4) f.rect(32 - w, 35.5, 2 * w, 1.4, hairColour(head, 0));
        out.push_back(f.sprite());
    }
    return out;
}

struct Cloth {
    uint8_t jacket[3];
    uint8_t shirt, tie[3];
    int hat;  // 0 none, 1 fedora, 2 police cap, 3 flat cap, 4 bowler, 5 press cap, 6 skullcap
};

// Picks the colours by exact file name, upper and lower case included. A name not listed gets the
// gangster suit at the end, so a new costume file works without an entry.
Cloth clothOf(const std::string& f) {
    const uint8_t navy = pal::ramp(1, 3), black = 1, grey = pal::kDarkGrey, brown = pal::ramp(14, 5);
    const uint8_t white = pal::kWhite, red = pal::ramp(0, 6), gold = pal::kGold, green = pal::ramp(2, 5);
    if (f == "cop.spr") return {{navy, navy, pal::ramp(1, 4)}, pal::ramp(1, 10), {navy, navy, black}, 2};
    if (f == "vicar.spr" || f == "r.spr" || f == "orth.spr")
        return {{black, black, grey}, white, {black, black, black}, f == "orth.spr" ? 6 : 0};
    if (f == "press.spr") return {{brown, grey, pal::ramp(14, 7)}, white, {red, navy, green}, 5};
    if (f == "poor.spr" || f == "fpoor.spr" || f == "Casual.spr")
        return {{brown, pal::ramp(8, 5), pal::ramp(12, 5)}, pal::ramp(7, 12), {pal::ramp(7, 12), brown, grey}, 0};
    if (f == "evening.spr" || f == "msf.spr") return {{black, black, navy}, white, {black, white, red}, 0};
    if (f == "hc.spr" || f == "over.spr" || f == "fover.spr")
        return {{pal::ramp(14, 6), grey, pal::ramp(15, 6)}, white, {red, gold, green}, f == "fover.spr" ? 0 : 3};
    if (f == "msm.spr") return {{black, grey, navy}, white, {grey, red, black}, 4};
    if (f == "mmsf.spr" || f == "bud.spr") return {{grey, navy, black}, white, {black, navy, grey}, f == "bud.spr" ? 0 : 1};
    // The gangsters' suits: pinstripe greys and browns, loud ties, the fedora.
    return {{grey, brown, navy}, white, {red, gold, green}, 1};
}

// Gives seven sprites for each costume: three jackets, three shirts with ties, one hat.
std::vector<SprSprite> costumeSprites(const std::string& file, int size) {
    const Cloth cloth = clothOf(file);
    // None of these names is listed in clothOf(), so the stripes go on the default suit with the
    // fedora.
    const bool pinstripe = file == "smart.spr" || file == "smar.spr" || file == "wsuit.spr" || file == "lucky.spr";
    std::vector<SprSprite> out;
    for (int j = 0; j < 3; ++j) {  // jackets: shoulders to the bottom edge, lapels
        Face f(size);
        // One unit wider and higher than the cloth over it, which leaves the outline at the
        // shoulders and sides. Both end at 64, so the bottom edge has none.
        f.trapezoid(44, 64, 20, 44, 6, 58, kOutline);
        f.trapezoid(45, 64, 21, 43, 7, 57, cloth.jacket[j]);
        if (pinstripe)
            for (int x = 10; x < 56; x += 5) f.seg(x, 52, x, 64, pal::kMidGrey);
        out.push_back(f.sprite());
    }
    for (int t = 0; t < 3; ++t) {  // shirt front and tie
        Face f(size);
        f.trapezoid(45, 64, 27, 37, 25, 39, cloth.shirt);
        // The tie goes over the shirt, and the two collar lines after it, meeting at (32, 50),
        // stay visible on top.
        f.trapezoid(47, 62, 31, 33, 30, 34, cloth.tie[t]);
        f.seg(27, 45, 32, 50, kOutline);
        f.seg(37, 45, 32, 50, kOutline);
        out.push_back(f.sprite());
    }
    Face hat(size);
    const uint8_t band = pal::ramp(14, 2), felt = file == "cop.spr" ? pal::ramp(1, 3) : pal::ramp(14, 4);
    switch (cloth.hat) {
        case 1:  // fedora
            // The order matters: the dark brim, a slightly smaller grey one that leaves it as a
            // rim, then the crown, and last the band across it.
            hat.ellipse(32, 16, 20, 3, kOutline);
            hat.ellipse(32, 16, 19, 2.2, pal::kDarkGrey);
            hat.trapezoid(4, 15, 22, 42, 20, 44, pal::kDarkGrey);
            hat.rect(20, 12, 24, 3, band);
            break;
        case 2:  // police cap with its badge
            hat.rect(19, 8, 26, 9, felt);
            hat.ellipse(32, 17, 16, 2.5, kOutline);
            hat.ellipse(32, 11, 2, 2, pal::kGold);
            break;
        case 3:  // flat cap
            hat.ellipse(32, 14, 15, 6, pal::ramp(14, 6), -1e9, 16);
            hat.ellipse(38, 16, 10, 2, pal::ramp(14, 4));
            break;
        case 4:  // bowler
            hat.ellipse(32, 12, 11, 8, kOutline, -1e9, 16);
            hat.ellipse(32, 16, 17, 2, kOutline);
            break;
        case 5:  // press cap with a card
            hat.ellipse(32, 14, 15, 6, pal::kMidGrey, -1e9, 16);
            hat.rect(37, 9, 5, 4, pal::kWhite);
            break;
        case 6:  // skullcap
            hat.ellipse(32, 12, 7, 4, 1, -1e9, 13);
            break;
        default:
            break;
    }
    // Added even for hat 0, where sprite() gives a single clear pixel, so bareheaded costumes have
    // seven sprites too.
    out.push_back(hat.sprite());
    return out;
}

// Stops at the first file that can't be written and returns false; the files written before it
// stay in place.
bool writeSet(const std::filesystem::path& dir, const std::string& folder, int size, FaceSetKind kind) {
    const HeadsData d = defaultHeads(kind);
    // A file holds the frames of its heads one after the other.
    for (const std::string& file : headFileNames()) {
        std::vector<SprSprite> sprites;
        // h is the head's place in the whole table, not within its file. Skin and hair are chosen
        // from it, so inserting a head recolours the ones after it.
        for (size_t h = 0; h < d.heads.size(); ++h)
            if (d.heads[h].name == file) {
                std::vector<SprSprite> more = headSprites(d.heads[h], h, size);
                sprites.insert(sprites.end(), more.begin(), more.end());
            }
        if (!writeSpriteFile(installPath(dir, folder + "Faces\\" + file), sprites)) return false;
    }
    for (const std::string& file : d.imageNames)
        if (!writeSpriteFile(installPath(dir, folder + "Faces\\" + file), costumeSprites(file, size))) return false;
    return true;
}

}  // namespace

// Both interface folders use the same head table at different sizes, the menu its own. A failure
// in one folder skips those after it.
bool writeFaces(const std::filesystem::path& dir) {
    return writeSet(dir, "graphics\\Interface\\640\\", 64, FaceSetKind::Standard) &&
           writeSet(dir, "graphics\\Interface\\800\\", 80, FaceSetKind::Standard) &&
           writeSet(dir, "graphics\\Menu\\", 64, FaceSetKind::Menu);
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, faces) { return datakit::quellatro::writeFaces(dir); }
