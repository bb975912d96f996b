// The management screens' art for each art folder: the 30 sheets, drawn from the same page
// sources that give the program its layout tables, so every record's frames exist at the
// record's size; the desk backgrounds and the strip under the pages at 1024 x 768. Paper pages
// on a wooden desk, ink text, brass buttons naming their function, filing tabs, a money clip and
// gold digits; every button frame is opaque so its hit mask is the whole rectangle.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/bmp_file.h"
#include "datakit/quellatro/canvas.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/interface_art.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/sprite_file.h"
#include "screens/layouts/page_source.h"

namespace dq = datakit::quellatro;

namespace {

// A name's place is the sheet number that the page records use, so the order must not change.
// WriteFolder also counts on place 2 being the sheet with the fixed size.
const char* const kSheetNames[30] = {
    "LieutenantsLeftScreen", "LieutenantsLeftScreen1", "LieutenantsRightScreen", "LieutenantsRightScreen1",
    "MapScreen", "ClipboardScreen", "ClipboardScreen1", "OrderScreen", "OrderScreen1", "LawyerLeftScreen",
    "LawyerLeftScreen1", "LawyerRightScreen", "LawyerRightScreen1", "AccountantLeftScreen", "AccountantLeftScreen1",
    "AccountantRightScreen", "SP_Resources", "SP_Resources1", "NewsScreen", "NewsScreen1", "GraphScreen",
    "GraphScreen1", "SaveAndLoad", "SaveAndLoad1", "DiplomacyScreen", "DiplomacyScreen1", "ClipboardB", "MoneyClip",
    "PageBottom", "ClipboardC",
};

// The size the program checks the lieutenants' right-page sheet by, per folder.
constexpr size_t kLieutenantsRightSize640 = 381844;
constexpr size_t kLieutenantsRightSize800 = 589594;

uint8_t brass(int l) { return dq::pal::ramp(3, l); }
uint8_t wood(int l) { return dq::pal::ramp(14, l); }

// The letters for button names, a smaller cut for names that do not fit, and the gold digits.
// WriteFolder fills all three before a record is drawn.
struct Fonts {
    std::vector<dq::SprSprite> text, small, gold;
};

// Page records are laid out for the 640 screen; this turns one coordinate or size into that of the
// folder being drawn.
int S(int v, bool big) { return big ? ScaleTo800(v) : v; }

// Measured on the capital A, so names are centred by their capitals and descenders hang below. The
// size test covers an empty font.
int FontHeight(const std::vector<dq::SprSprite>& font) { return font.size() > 'A' ? font['A'].height : 10; }

/// The height of a line with its descenders.
int LineHeight(const std::vector<dq::SprSprite>& font) {
    int h = FontHeight(font);
    for (const dq::SprSprite& g : font) h = std::max(h, g.yOffset + g.height);
    return h;
}

bool Fits(const std::vector<dq::SprSprite>& font, const std::string& text, int room) {
    return dq::Canvas::textWidth(font, text) <= room;
}

void CentredAt(dq::Canvas& c, const std::vector<dq::SprSprite>& font, const std::string& text, int y, uint8_t colour) {
    c.text(font, text, (c.width - dq::Canvas::textWidth(font, text)) / 2, y, colour);
}

// Drawn across a turned canvas, then stood up to read from the bottom.
void Upright(dq::Canvas& c, const std::vector<dq::SprSprite>& font, const std::string& text, uint8_t colour) {
    // The scratch canvas has width and height swapped. On a 20 by 60 tab it is 60 by 20, and its
    // pixel (0, 5) lands at (5, 59), so the first letter stands at the bottom. Pixels of index 0
    // are skipped to keep the tab's own colour behind the letters.
    dq::Canvas turned(c.height, c.width, 0);
    CentredAt(turned, font, text, (turned.height - FontHeight(font)) / 2, colour);
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x)
            if (turned.at(x, y)) c.put(y, c.height - 1 - x, turned.at(x, y));
}

// Two lines broken at the space that balances them best; false when no break fits.
bool TwoLines(dq::Canvas& c, const std::vector<dq::SprSprite>& font, const std::string& text, uint8_t colour) {
    // Two pixels stay free at each side, and the two lines need two spare rows.
    const int room = c.width - 4, h = LineHeight(font);
    if (c.height < 2 * h + 2) return false;
    size_t best = std::string::npos;
    // The distance of a break from the middle, counted in characters. The two branches keep the
    // unsigned subtraction from wrapping. "Take over business" has 18 characters and spaces at 4
    // and 9; the one at 9 lies on the middle and wins if both halves fit.
    const auto balance = [&](size_t k) { return k > text.size() / 2 ? k - text.size() / 2 : text.size() / 2 - k; };
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
        if (Fits(font, text.substr(0, at), room) && Fits(font, text.substr(at + 1), room) &&
            (best == std::string::npos || balance(at) < balance(best)))
            best = at;
    if (best == std::string::npos) return false;
    const int top = (c.height - 2 * h) / 2;
    CentredAt(c, font, text.substr(0, best), top, colour);
    CentredAt(c, font, text.substr(best + 1), top + h, colour);
    return true;
}

// A name on its button: on one line where it fits; up the length of a tab taller than wide;
// in the small print; on two lines; only what fits none of these is cut.
void Centred(dq::Canvas& c, const Fonts& f, const std::string& text, uint8_t colour) {
    const int room = c.width - 4;
    if (Fits(f.text, text, room)) return CentredAt(c, f.text, text, (c.height - FontHeight(f.text)) / 2, colour);
    // A tall tab always returns from this branch, so its name is never broken into two lines. It
    // tries the normal print first, then the small, and then cuts letters from the end until the
    // name fits or one is left.
    if (c.height > 2 * c.width) {
        for (const auto* font : {&f.text, &f.small})
            if (Fits(*font, text, c.height - 4)) return Upright(c, *font, text, colour);
        std::string t = text;
        while (t.size() > 1 && !Fits(f.small, t, c.height - 4)) t.pop_back();
        return Upright(c, f.small, t, colour);
    }
    if (Fits(f.small, text, room)) return CentredAt(c, f.small, text, (c.height - FontHeight(f.small)) / 2, colour);
    if (TwoLines(c, f.text, text, colour) || TwoLines(c, f.small, text, colour)) return;
    std::string t = text;
    while (t.size() > 1 && !Fits(f.small, t, room)) t.pop_back();
    CentredAt(c, f.small, t, (c.height - FontHeight(f.small)) / 2, colour);
}

// A brass button in a state: 0 polished, 1 pressed (darker, inset), 2 dull grey.
dq::Canvas Button(int w, int h, const std::string& name, int state, const Fonts& f) {
    dq::Canvas c(w, h, state == 2 ? dq::pal::kMidGrey : brass(state == 1 ? 7 : 11));
    c.frame(0, 0, w, h, 1, dq::pal::kFrame);
    // The bright line along the top belongs to the polished and the grey button alike. Buttons of
    // 4 pixels or less in either direction go without it.
    if (state == 1) c.frame(1, 1, w - 2, h - 2, 1, brass(4));
    else if (w > 4 && h > 4) c.line(1, 1, w - 2, 1, brass(14));
    Centred(c, f, name, state == 2 ? dq::pal::kDarkGrey : dq::pal::kInk);
    return c;
}

// A filing tab: parchment, lit red when selected, grey when not to be used.
dq::Canvas Tab(int w, int h, const std::string& name, int state, const Fonts& f) {
    const uint8_t fill = state == 1 ? dq::pal::ramp(0, 10) : state == 2 ? dq::pal::kMidGrey : dq::pal::kParchment;
    dq::Canvas c(w, h, fill);
    c.frame(0, 0, w, h, 1, dq::pal::kFrame);
    Centred(c, f, name, state == 2 ? dq::pal::kDarkGrey : dq::pal::kInk);
    return c;
}

// Picks the sign from words found anywhere in the name, and later tests override earlier ones.
// "Page on" gives >, "Page back" keeps the default <, a name with "up" gives ^ and one with "down"
// gives v. Names that begin with Slider or "Option " come last and get a blank button, although
// "Option" itself contains "on".
dq::Canvas Arrow(int w, int h, const std::string& name, int state, const Fonts& f) {
    std::string glyph = "<";
    for (const char* k : {"up", "more", "on"})
        if (name.find(k) != std::string::npos) glyph = name.find("up") != std::string::npos ? "^" : ">";
    if (name.find("down") != std::string::npos) glyph = "v";
    if (name.rfind("Slider", 0) == 0 || name.rfind("Option ", 0) == 0) glyph = "";
    return Button(w, h, glyph, state, f);
}

dq::Canvas Paper(int w, int h, bool ruled) {
    dq::Canvas c(w, h, dq::pal::kPaper);
    if (ruled)
        for (int y = 24; y < h - 8; y += 16) c.line(6, y, w - 7, y, dq::pal::kLightGrey);
    // Drawn after the rules so that the border lies on top of them.
    c.frame(0, 0, w, h, 2, dq::pal::kFrame);
    return c;
}

dq::Canvas Clipboard(int w, int h) {
    dq::Canvas c(w, h, wood(6));
    c.frame(0, 0, w, h, 2, dq::pal::kFrame);
    c.fillRect(10, 18, w - 20, h - 26, dq::pal::kPaper);
    c.fillRect(w / 2 - 30, 2, 60, 14, dq::pal::kLightGrey);
    c.frame(w / 2 - 30, 2, 60, 14, 1, dq::pal::kDarkGrey);
    return c;
}

dq::Canvas Clip(int w, int h) {
    dq::Canvas c(w, h, dq::pal::ramp(9, 6));
    c.fillRect(4, 4, w - 8, h - 8, dq::pal::kLightGrey);
    c.frame(0, 0, w, h, 2, dq::pal::kDarkGrey);
    return c;
}

// A frame's picture by the record's look.
struct Frame {
    // A width of 0 marks a frame that nothing has drawn yet; the canvas cannot show it, as it
    // starts at 1 by 1. The owner is the name of the record that drew the frame first, kept for
    // the message about a size clash.
    int width = 0, height = 0;
    dq::Canvas canvas{1, 1};
    std::string owner;
};

// Gathers the frames of each sheet while the records are walked, in whatever order they come. Add
// places a frame by number, and Sprites turns a finished sheet into the list that is written to
// disk.
class SheetArt {
public:
    explicit SheetArt(bool big) : m_Big(big) {}

    bool Add(int sheet, int frame, dq::Canvas c, const std::string& owner) {
        auto& frames = m_Sheets[sheet];
        // Growing to the highest number seen may leave gaps, which later records can still fill.
        if (frames.size() <= static_cast<size_t>(frame)) frames.resize(static_cast<size_t>(frame) + 1);
        Frame& f = frames[static_cast<size_t>(frame)];
        if (f.width == 0) {
            f.width = c.width;
            f.height = c.height;
            f.canvas = std::move(c);
            f.owner = owner;
            return true;
        }
        // Several records may share a frame as long as they agree on its size. The first drawing
        // stays and later ones are dropped; a different size is an error, since one frame cannot
        // fit both records.
        if (f.width != c.width || f.height != c.height) {
            std::fprintf(stderr, "interface art: sheet %d frame %d is %dx%d for \"%s\" and %dx%d for \"%s\"\n", sheet,
                         frame, f.width, f.height, f.owner.c_str(), c.width, c.height, owner.c_str());
            return false;
        }
        return true;
    }

    std::vector<dq::SprSprite> Sprites(int sheet) const {
        std::vector<dq::SprSprite> out;
        auto it = m_Sheets.find(sheet);
        // A sheet without records still yields one clear pixel, so its file is written all the
        // same.
        if (it == m_Sheets.end()) return {dq::SprSprite::filled(1, 1, 0)};
        // Gaps become single clear pixels, which keeps the frames after them at their numbers.
        for (const Frame& f : it->second) out.push_back(f.width ? f.canvas.toSprite() : dq::SprSprite::filled(1, 1, 0));
        return out;
    }

    bool m_Big;
    std::map<int, std::vector<Frame>> m_Sheets;
};

// Draws the frames one record needs and files them in its sheet. It fails only when a frame
// clashes in size with one already there.
bool AddRecord(SheetArt& art, const PageSource& src, const PageSourceRecord& r, const Fonts& f, bool big) {
    const int w = S(r.width, big), h = S(r.height, big);
    const std::string name = r.name;
    switch (r.kind) {
        // These kinds have no frames of their own in the sheets.
        case LayoutKind::Text:
        case LayoutKind::Field:
        case LayoutKind::List:
            return true;
        case LayoutKind::Digits: {
            // The order fixes the frame numbers: a digit is its own value past r.frame, the dollar
            // sign is 10 past it and the full stop 13.
            static const char* const glyphs[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "$", "+", "-", "."};
            // Every frame spans the band from the highest glyph top to the lowest glyph bottom,
            // so each glyph is whole and all stand on one baseline when centred in a box.
            int top = 1 << 14, bottom = -(1 << 14);
            for (int i = 0; i < 14; ++i) {
                const dq::SprSprite& g = f.gold[static_cast<uint8_t>(glyphs[i][0])];
                top = std::min(top, static_cast<int>(g.yOffset));
                bottom = std::max(bottom, g.yOffset + g.height);
            }
            if (bottom <= top) top = 0, bottom = 1;
            for (int i = 0; i < 14; ++i) {
                const int gw = dq::Canvas::textWidth(f.gold, glyphs[i]);
                dq::Canvas c(gw > 0 ? gw : 1, bottom - top, 0);
                // Drawing at -top moves the highest glyph top to row 0. With tops from 4 and
                // bottoms to 14 each frame is 10 rows high, and a glyph that starts at row 9 is
                // drawn from row 5.
                c.text(f.gold, glyphs[i], 0, -top, 0);
                if (!art.Add(r.sheet, r.frame + i, std::move(c), name)) return false;
            }
            return true;
        }
        // A row gives one picture with all its buttons in their normal state, and apart from that
        // a selected and a disabled frame for each button.
        case LayoutKind::Row: {
            int pw = 0, ph = 0;
            RowPictureSize(r.rowKind, r.count, big ? 800 : 640, &pw, &ph);
            const RowKindSource& k = GetRowKindSource(r.rowKind);
            const int bw = S(k.buttonWidth, big), bh = S(k.buttonHeight, big);
            dq::Canvas picture(pw, ph, r.look == ArtLook::Tab ? wood(5) : dq::pal::kParchment);
            picture.frame(0, 0, pw, ph, 1, dq::pal::kFrame);
            char buffer[64];
            for (int i = 0; i < r.count; ++i) {
                const std::string b = RowButtonName(r, i, buffer, sizeof buffer);
                auto make = [&](int state) { return r.look == ArtLook::Tab ? Tab(bw, bh, b, state, f) : Button(bw, bh, b, state, f); };
                const dq::Canvas normal = make(0);
                // Margin and step are scaled on their own and then multiplied, so neighbouring
                // buttons are always the same whole number of pixels apart.
                const int bx = S(2, big) + i * S(k.stepX, big), by = S(2, big) + i * S(k.stepY, big);
                for (int y = 0; y < bh; ++y)
                    for (int x = 0; x < bw; ++x) picture.put(bx + x, by + y, normal.at(x, y));
                if (!art.Add(r.sheet, r.frameSelected + i, make(1), name)) return false;
                if (!art.Add(r.sheet, r.frameDisabled + i, make(2), name)) return false;
            }
            return art.Add(r.sheet, r.frame, std::move(picture), name);
        }
        case LayoutKind::Sprite:
            break;
    }
    // Draws the record in state 0 normal, 1 selected or 2 disabled. Only buttons, tabs, arrows and
    // boxes look different by state; the other looks give the same picture for each.
    auto look = [&](int state) -> dq::Canvas {
        switch (r.look) {
            case ArtLook::Button: return Button(w, h, ElementLabel(r), state, f);
            case ArtLook::Tab: return Tab(w, h, ElementLabel(r), state, f);
            case ArtLook::Arrow: return Arrow(w, h, name, state, f);
            case ArtLook::Clip: return Clip(w, h);
            case ArtLook::Clipboard: return Clipboard(w, h);
            case ArtLook::Page: return Paper(w, h, true);
            case ArtLook::Frame: {
                // The inside stays at index 0, so only the border is drawn.
                dq::Canvas c(w, h, 0);
                c.frame(0, 0, w, h, 2, dq::pal::kFrame);
                return c;
            }
            case ArtLook::Pip:
            case ArtLook::HalfPip: {
                dq::Canvas c(w, h, 0);
                // The half pip keeps the full canvas, so both kinds fill the same place. An odd
                // width rounds up: 7 gives 4 columns.
                const int cw = r.look == ArtLook::Pip ? w : (w + 1) / 2;
                c.fillRect(0, 0, cw, h, dq::pal::kWarning);
                return c;
            }
            case ArtLook::Purse: {
                dq::Canvas c(w, h, 0);
                c.fillRect(2, h / 3, w - 4, h - h / 3 - 1, dq::pal::ramp(9, 6));
                c.frame(2, h / 3, w - 4, h - h / 3 - 1, 1, dq::pal::kFrame);
                c.fillRect(w / 2 - 2, 1, 4, h / 3, dq::pal::ramp(9, 4));
                return c;
            }
            case ArtLook::Light: {
                dq::Canvas c(w, h, 0);
                c.fillRect(2, 2, w - 4, h - 4, dq::pal::kWarning);
                return c;
            }
            case ArtLook::Box: {
                dq::Canvas c(w, h, state == 2 ? dq::pal::kMidGrey : dq::pal::kParchment);
                c.frame(0, 0, w, h, 1, state == 1 ? dq::pal::kWarning : dq::pal::kFrame);
                return c;
            }
            case ArtLook::Spread: {
                dq::Canvas c = Paper(w, h, false);
                // The window onto the map: the record named after the picture with " map area".
                const std::string area = name + " map area";
                for (int i = 0; i < src.count; ++i)
                    if (area == src.records[i].name) {
                        const PageSourceRecord& a = src.records[i];
                        // Both positions are scaled before they are subtracted, which gives the
                        // same rounding as scaling each record's place on the screen. The hole is
                        // then cut to index 0, inside a border of 2 pixels.
                        const int ax = S(a.x, big) - S(r.x, big), ay = S(a.y, big) - S(r.y, big);
                        c.fillRect(ax - 2, ay - 2, S(a.width, big) + 4, S(a.height, big) + 4, dq::pal::kFrame);
                        c.fillRect(ax, ay, S(a.width, big), S(a.height, big), 0);
                    }
                return c;
            }
            default: return dq::Canvas(w, h, dq::pal::kParchment);
        }
    };
    if (r.look == ArtLook::Gauge) {
        // A bar filled by twelfths over the paper: frame f + k is k twelfths full.
        for (int k = 0; k < kGaugeFrames; ++k) {
            dq::Canvas c(w, h, dq::pal::kParchment);
            c.frame(0, 0, w, h, 1, dq::pal::kFrame);
            const bool across = w > h;
            const int inner = (across ? w : h) - 4;
            // A bar 64 wide has 60 pixels inside its border, so 5 twelfths fill 25 of them and 12
            // fill them all.
            const int filled = inner * k / 12;
            if (filled > 0) {
                if (across) c.fillRect(2, 2, filled, h - 4, dq::pal::ramp(0, 10));
                else c.fillRect(2, h - 2 - filled, w - 4, filled, dq::pal::ramp(0, 10));
            }
            if (!art.Add(r.sheet, r.frame + k, std::move(c), name)) return false;
        }
        if (r.frameSelected != r.frame && !art.Add(r.sheet, r.frameSelected, look(1), name)) return false;
        if (r.frameDisabled != r.frame && !art.Add(r.sheet, r.frameDisabled, look(2), name)) return false;
        return true;
    }
    if (!art.Add(r.sheet, r.frame, look(0), name)) return false;
    // A state whose frame number equals the normal one has no picture of its own and is not drawn
    // again.
    if (r.frameSelected != r.frame && !art.Add(r.sheet, r.frameSelected, look(1), name)) return false;
    if (r.frameDisabled != r.frame && !art.Add(r.sheet, r.frameDisabled, look(2), name)) return false;
    return true;
}

// Pads a sheet with spare frames to the exact file size the program checks.
bool PadTo(std::vector<dq::SprSprite>& sprites, size_t target) {
    // Spare frames go to the end, so the real ones keep their numbers. Each costs 16 bytes and one
    // more per pixel, which makes 17 the smallest step; a sheet that starts 1 to 16 bytes short
    // cannot be padded and fails.
    size_t size = dq::buildSpriteFile(sprites).size();
    if (size > target) return false;
    while (size < target) {
        const size_t left = target - size;
        if (left < 17) return false;
        const size_t pixels = std::min<size_t>(left - 16, 32000);
        // Keep at least 17 bytes for a last filler when this one would leave too few.
        const size_t take = (left - 16 - pixels) != 0 && (left - 16 - pixels) < 17 ? pixels - 17 : pixels;
        sprites.push_back(dq::SprSprite::filled(static_cast<int>(take), 1, 0));
        size += 16 + take;
    }
    return true;
}

// The desk: planks of wood across the screen, a dark seam between them and a grain that
// wanders along each plank.
dq::BmpPicture Desk(int w, int h) {
    dq::Canvas c(w, h);
    // The three heights in use, 480, 600 and 768, divide evenly into six planks.
    const int plank = h / 6;
    for (int y = 0; y < h; ++y) {
        const int p = y / plank;
        for (int x = 0; x < w; ++x) {
            // The wave climbs and falls once in 168 columns and is shifted from plank to plank.
            // Divided by 3 below, it moves the dark grain line, one in every nine rows, by up to 4
            // rows.
            const int wave = (x / 7 + p * 11) % 24;
            const int tri = wave < 12 ? wave : 24 - wave;
            int level = 7 + (p * 5) % 3;
            if ((y + tri / 3) % 9 == 0) level -= 2;
            if (((x * 3 + p * 101) % 211) < 2) level -= 1;
            // The seam and the light edge under it come last because they replace the level,
            // whatever the grain made of it.
            if (y % plank == 0) level = 2;
            if (y % plank == 1) level = 10;
            c.put(x, y, wood(level));
        }
    }
    dq::BmpPicture pic;
    pic.width = w;
    pic.height = h;
    pic.pixels = c.pixels;
    pic.palette = dq::gamePalette();
    return pic;
}

// Draws and writes one complete art folder. All groups are gathered before the first sheet is
// written, since a sheet may collect frames from more than one of them.
bool WriteFolder(const std::filesystem::path& dir, bool big) {
    Fonts f;
    f.text = dq::buildFontSprites({"DejaVuSans.ttf", big ? 11 : 9, dq::pal::kInk, dq::pal::kMidGrey, false});
    f.small = dq::buildFontSprites({"DejaVuSans.ttf", big ? 9 : 7, dq::pal::kInk, dq::pal::kMidGrey, false});
    f.gold = dq::buildFontSprites({"DejaVuSerif-Bold.ttf", big ? 17 : 14, dq::pal::kGold, dq::pal::ramp(3, 6), false});
    if (f.text.empty() || f.small.empty() || f.gold.empty()) {
        std::fprintf(stderr, "interface art: no font\n");
        return false;
    }
    SheetArt art(big);
    for (int g = 0; g <= kLayoutGroupCount; ++g) {
        const PageSource& src = GetPageSource(g);
        // The money clip is the same at every width.
        const bool scaled = big && g != kLayoutSharedGroup;
        for (int i = 0; i < src.count; ++i)
            if (!AddRecord(art, src, src.records[i], f, scaled)) return false;
    }
    const std::string folder = big ? "Graphics\\Interface\\800\\" : "Graphics\\Interface\\640\\";
    for (int s = 0; s < 30; ++s) {
        std::vector<dq::SprSprite> sprites = art.Sprites(s);
        // Padding has to wait until the sheet has all its frames, because the file must come out
        // at exactly the given size.
        if (s == 2 && !PadTo(sprites, big ? kLieutenantsRightSize800 : kLieutenantsRightSize640)) {
            std::fprintf(stderr, "interface art: %s is %zu bytes, more than its fixed size\n", kSheetNames[s], dq::buildSpriteFile(art.Sprites(s)).size());
            return false;
        }
        if (!dq::writeSpriteFile(datakit::installPath(dir, folder + kSheetNames[s] + ".spr"), sprites)) return false;
    }
    if (!dq::writeBmpFile(datakit::installPath(dir, folder + "Newspaper.bmp"), big ? Desk(800, 600) : Desk(640, 480)))
        return false;
    // The 1024 desk lies in the 800 folder; the 640 folder has no counterpart.
    if (big && !dq::writeBmpFile(datakit::installPath(dir, folder + "Newspaper1024.bmp"), Desk(1024, 768))) return false;
    return true;
}

}  // namespace

// Writes a stand-alone sheet of one blank 8 by 8 frame, padded to the size the caller asks for. It
// returns false without writing when PadTo cannot reach that size exactly.
bool dq::writeLieutenantsRightSheet(const std::filesystem::path& dir, bool big, size_t size) {
    std::vector<dq::SprSprite> sprites{dq::SprSprite::filled(8, 8, 0)};
    if (!PadTo(sprites, size)) return false;
    const std::string folder = big ? "Graphics\\Interface\\800\\" : "Graphics\\Interface\\640\\";
    return dq::writeSpriteFile(datakit::installPath(dir, folder + "LieutenantsRightScreen.spr"), sprites);
}

// The 800 folder is drawn only once the 640 folder has been written in full.
bool dq::writeInterfaceArt(const std::filesystem::path& dir) { return WriteFolder(dir, false) && WriteFolder(dir, true); }

DATAKIT_GENERATOR(quellatro, interface_art) { return dq::writeInterfaceArt(dir); }
