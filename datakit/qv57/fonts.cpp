// The football game's fonts and pointer shapes.
#include "datakit/qv57/fonts.h"

#include <algorithm>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/glyphs.h"
#include "host/codepage.h"

namespace datakit::qv57 {

namespace {

// A character on the font's line box, one bit a pixel (coverage of half or more is ink).
// `glyph` is the width the printers copy; they add the spacing after it themselves.
struct Cell {
    int advance = 0;
    int glyph = 0;
    // Columns in the sheet and the row length of cells. It is at least as large as glyph, so the
    // copied part never reaches into the next character.
    int width = 0;
    std::vector<uint8_t> cells;
};

// ok stays false when the face could not be opened.
struct Line_Box {
    int height = 0;
    bool ok = false;
};

// Draws the characters one by one on a common baseline and returns the line box they share. On
// success out holds one cell per character in the order given, which the callers rely on when they
// index it; on failure it is empty.
Line_Box rasterise(const std::string& face, int pixelSize, const std::vector<uint32_t>& characters,
                   std::vector<Cell>& out) {
    Line_Box box;
    out.clear();
    const auto r = GlyphRasteriser::open(dejaVuFolder() / face, pixelSize, true);
    if (!r) return box;
    box.height = r->ascender() + r->descender();
    // Stands in for characters that report no advance, and is at least 1 so that no cell gets a
    // width of zero.
    const int blank = std::max(1, r->render(' ').advance);
    for (uint32_t ch : characters) {
        const RenderedGlyph g = r->render(ch);
        Cell c;
        c.advance = g.advance > 0 ? g.advance : blank;
        // The ink must lie inside the copied columns, which are the advance less the spacing:
        // it gives up left bearing first and widens the glyph only when it is wider still.
        const int copied = std::max(1, c.advance - 1);
        int left = std::max(0, g.left);
        // With advance 8 there are 7 copied columns. Ink 6 wide at left 2 is one too far, so left
        // becomes 1 and glyph stays 7. Ink 9 wide gives up all its bearing, and glyph and width
        // grow to 9.
        left -= std::clamp(left + g.width - copied, 0, left);
        c.glyph = std::max(copied, left + g.width);
        c.width = std::max(c.advance, c.glyph);
        c.cells.assign(static_cast<size_t>(c.width * box.height), 0);
        for (int y = 0; y < g.height; ++y) {
            // The top of a glyph is measured upwards from the baseline, so it is taken off the
            // ascender to get a row counted from above.
            const int row = r->ascender() - g.top + y;
            // Ink above or below the line box is cut off. Sideways no test is needed, as the width
            // already covers left + g.width.
            if (row < 0 || row >= box.height) continue;
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[static_cast<size_t>(y * g.width + x)] >= 128)
                    c.cells[static_cast<size_t>(row * c.width + left + x)] = 1;
        }
        out.push_back(std::move(c));
    }
    box.ok = true;
    return box;
}

}  // namespace

uint32_t cp437ToUnicode(uint8_t byte) {
    return host::unicodeOfByte(host::CodePage::Dos437, byte);
}

// Writes the font in a fixed order with no counts or offsets in between. The positions and widths
// must therefore hold one entry for each character from first to last, or what follows would
// shift.
std::vector<uint8_t> fntBytes(const FntFont& f) {
    ByteWriter w;
    w.text("QFNT");
    if (f.palette.size() == 768)
        w.bytes(f.palette);
    else
        w.zeros(768);
    // The palette always fills 768 bytes, zeros if the font has none of that size, so these fields
    // begin at byte 772.
    w.u8(f.first);
    w.u8(f.last);
    w.u16(f.height);
    w.i16(f.value);
    for (uint16_t p : f.positions) w.u16(p);
    for (uint8_t x : f.widths) w.u8(x);
    w.u16(f.sheetWidth);
    w.u8(1);
    w.bytes(f.pixels);
    return w.data();
}

// Puts the characters first to last side by side on one sheet. If the face cannot be opened the
// result has height 0, which the writer below tests. With sevenBitUmlaut the code of the closing
// brace shows a small u umlaut.
FntFont rasteriseFnt(const std::string& face, int pixelSize, uint8_t first, uint8_t last, bool sevenBitUmlaut) {
    FntFont f;
    f.first = first;
    f.last = last;
    std::vector<uint32_t> chars;
    // An int counter is needed: a byte could not pass 255 and the loop would never end for last =
    // 255.
    for (int c = first; c <= last; ++c)
        chars.push_back(sevenBitUmlaut && c == '}' ? 0xFCu : cp437ToUnicode(static_cast<uint8_t>(c)));
    std::vector<Cell> glyphs;
    const Line_Box info = rasterise(face, pixelSize, chars, glyphs);
    if (!info.ok) return f;
    f.height = static_cast<uint16_t>(info.height);
    int x = 0;
    for (const Cell& g : glyphs) {
        f.positions.push_back(static_cast<uint16_t>(x));
        f.widths.push_back(static_cast<uint8_t>(g.glyph));
        // The next character starts after the whole cell, while widths records just the copied
        // part: with advance 8 and narrow ink it says 7 and the position moves by 8.
        x += g.width;
    }
    f.sheetWidth = static_cast<uint16_t>(x);
    f.pixels.assign(static_cast<size_t>(x) * f.height, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Cell& g = glyphs[i];
        // From here x is the full sheet width and serves as the row length of the sheet.
        for (int r = 0; r < f.height; ++r)
            for (int c = 0; c < g.width; ++c)
                f.pixels[static_cast<size_t>(r) * x + f.positions[i] + c] =
                    g.cells[static_cast<size_t>(r * g.width + c)];
    }
    return f;
}

// Six 32-bit numbers, the pixels, then 96 bytes of colours, filled with zeros if the table has
// another size.
std::vector<uint8_t> ptrBytes(const PtrShape& s) {
    ByteWriter w;
    w.i32(s.w);
    w.i32(s.h);
    w.i32(s.frames);
    w.i32(s.delay);
    w.i32(s.hotX);
    w.i32(s.hotY);
    w.bytes(s.pixels);
    if (s.colours.size() == 96)
        w.bytes(s.colours);
    else
        w.zeros(96);
    return w.data();
}

namespace {

// Colours of the pointers: 0 transparent, 1 black, 2 white, 3 red, 4 yellow.
std::vector<uint8_t> pointerColours() {
    // Room for 32 colours of three parts; a part goes up to 63, not 255.
    std::vector<uint8_t> c(96, 0);
    const uint8_t rgb[5][3] = {{0, 0, 0}, {0, 0, 0}, {63, 63, 63}, {63, 8, 8}, {63, 56, 0}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) c[static_cast<size_t>(i * 3 + k)] = rgb[i][k];
    return c;
}

}  // namespace

PtrShape arrowPointer() {
    PtrShape s;
    s.w = 16, s.h = 16, s.frames = 1;
    s.pixels.assign(256, 0);
    // A classic arrow: white inside a black outline, tip at the top-left.
    for (int y = 0; y < 16; ++y) {
        // Rows 0 to 10 grow from 1 to 11 pixels, then the rows shrink by two: 11, 9, 7, 5, 3.
        const int len = y < 11 ? y + 1 : (y < 16 ? 11 - (y - 11) * 2 : 0);
        for (int x = 0; x < len && x < 16; ++x) {
            // Row 10 is black throughout and closes the head of the arrow; elsewhere the first and
            // last pixel form the outline.
            const bool edge = x == 0 || x == len - 1 || y == 10;
            s.pixels[static_cast<size_t>(y * 16 + x)] = edge ? 1 : 2;
        }
    }
    s.colours = pointerColours();
    return s;
}

PtrShape clockPointer(int frames) {
    PtrShape s;
    s.w = 16, s.h = 16, s.frames = frames, s.delay = 2, s.hotX = 8, s.hotY = 8;
    // The frames lie side by side, so a pixel row is 16 * frames long and frame f begins at column
    // 16 * f.
    s.pixels.assign(static_cast<size_t>(16 * frames * 16), 0);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
                uint8_t v = 0;
                // Compares squared distances: a face of radius 7 in yellow, black from radius 6
                // outwards as its rim.
                if (d <= 49) v = d >= 36 ? 1 : 4;
                s.pixels[static_cast<size_t>(y * 16 * frames + f * 16 + x)] = v;
            }
        // The hand turns a quarter each frame.
        for (int k = 1; k <= 5; ++k) {
            // Up, right, down, left. The hand is painted over the face, and its 5 pixels end
            // before the rim. More than four frames would repeat the turn.
            const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            const int x = 8 + dirs[f % 4][0] * k, y = 8 + dirs[f % 4][1] * k;
            s.pixels[static_cast<size_t>(y * 16 * frames + f * 16 + x)] = 3;
        }
    }
    s.colours = pointerColours();
    return s;
}

PtrShape crossPointer() {
    PtrShape s;
    // The odd size gives the cross a true middle at 7, which is also its hot spot.
    s.w = 15, s.h = 15, s.hotX = 7, s.hotY = 7;
    s.pixels.assign(225, 0);
    for (int i = 0; i < 15; ++i) {
        s.pixels[static_cast<size_t>(7 * 15 + i)] = 2;
        s.pixels[static_cast<size_t>(i * 15 + 7)] = 2;
    }
    s.colours = pointerColours();
    return s;
}

// Builds a sheet where marker pixels in row 0 separate the characters, so that their widths can be
// read from the picture itself. A face that cannot be opened gives a sheet without pixels.
SheetPicture proportionalSheet(const std::string& text, int pixelSize, uint16_t ink, uint16_t marker) {
    std::vector<uint32_t> chars;
    for (unsigned char c : text) chars.push_back(cp437ToUnicode(c));
    std::vector<Cell> glyphs;
    const Line_Box info = rasterise("DejaVuSans-Bold.ttf", pixelSize, chars, glyphs);
    SheetPicture s;
    if (!info.ok) return s;
    // A NUL stands for a character the sheet leaves out: an empty cell between two markers.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\0') glyphs[i] = Cell{};
    s.height = info.height + 1;  // row 0 is the marker row
    s.width = 1;
    // One column for the first marker, then a cell and a marker per character: cells of 7 and 5
    // make a width of 15, with markers at 0, 8 and 14.
    for (const Cell& g : glyphs) s.width += g.width + 1;
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0);
    s.pixels[0] = marker;
    int x = 1;
    for (const Cell& g : glyphs) {
        // Ink goes one row lower than in the cell, which keeps row 0 free for the markers.
        for (int r = 0; r < info.height; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.cells[static_cast<size_t>(r * g.width + c)])
                    s.pixels[static_cast<size_t>((r + 1) * s.width + x + c)] = ink;
        x += g.width;
        s.pixels[static_cast<size_t>(x)] = marker;
        ++x;
    }
    return s;
}

// Writes the same fonts and pointers below dir and below its CD/QV57 folder. After the first
// failure ok stays false and the later writes are skipped, so a false result can leave part of the
// set on disk.
bool writeFontsAndPointers(const std::filesystem::path& dir) {
    struct Face {
        const char* name;
        const char* face;
        int size;
        bool sevenBitUmlaut;
    };
    // The message boxes' font is the one that prints the save reader's 7-bit "fortf}hrbar".
    const Face faces[] = {{"helv08.fnt", "DejaVuSans.ttf", 9, false},
                          {"helv09.fnt", "DejaVuSans.ttf", 9, false},
                          {"helv11.fnt", "DejaVuSans.ttf", 12, true},
                          {"helv13.fnt", "DejaVuSans-Bold.ttf", 14, false},
                          {"ar20.fnt", "DejaVuSans-Bold.ttf", 20, false}};
    bool ok = true;
    for (const std::filesystem::path& base : {dir, dir / "CD" / "QV57"}) {
        for (const Face& f : faces) {
            const FntFont font = rasteriseFnt(f.face, f.size, 32, 255, f.sevenBitUmlaut);
            // The height is tested before writing, so a face that did not open leaves no empty
            // font file.
            ok = ok && font.height > 0 && writeFile(base / "font" / f.name, fntBytes(font));
        }
        const FntFont trace = rasteriseFnt("DejaVuSansMono.ttf", 8, 32, 127);
        ok = ok && trace.height > 0 && writeFile(base / "termin5.fnt", fntBytes(trace));
        ok = ok && writeFile(base / "ptr" / "std.ptr", ptrBytes(arrowPointer()));
        ok = ok && writeFile(base / "ptr" / "uhr.ptr", ptrBytes(clockPointer(4)));
        // With a single frame the hand stays pointing up.
        ok = ok && writeFile(base / "ptr" / "low.ptr", ptrBytes(clockPointer(1)));
        ok = ok && writeFile(base / "ptr" / "krz.ptr", ptrBytes(crossPointer()));
    }
    return ok;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, fonts_and_pointers) {
    return datakit::qv57::writeFontsAndPointers(dir);
}
