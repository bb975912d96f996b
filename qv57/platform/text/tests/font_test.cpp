#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <string>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "host/files.h"
#include "platform/display/blit.h"
#include "platform/text/layout.h"
#include "platform/display/rastport.h"
#include "platform/media/scene_codes.h"
#include "platform/display/sheets.h"
#include "platform/text/textbox.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;

uint16_t font_zero(int32_t, int32_t) {
    return 0;
}

// A block font: every character of 32..127 is a solid cell of (c % 3) + 2 pixels by 5 rows,
// except the blank, which is empty and 2 wide.
datakit::qv57::FntFont block_font() {
    datakit::qv57::FntFont f;
    f.first = 32;
    f.last = 127;
    f.height = 5;
    int x = 0;
    for (int c = 32; c <= 127; ++c) {
        const int w = c == ' ' ? 2 : c % 3 + 2;
        f.positions.push_back(static_cast<uint16_t>(x));
        f.widths.push_back(static_cast<uint8_t>(w));
        x += w;
    }
    f.sheetWidth = static_cast<uint16_t>(x);
    f.pixels.assign(static_cast<size_t>(x) * 5, 0);
    for (int c = 33; c <= 127; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < f.widths[c - 32]; ++k)
                f.pixels[static_cast<size_t>(r * x + f.positions[c - 32] + k)] = 1;
    return f;
}

int width_of(char c) {
    return c == ' ' ? 2 : c % 3 + 2;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        host::setInstallDir(dir.path().string());
        ASSERT_TRUE(datakit::writeFile(dir.path() / "block.fnt", datakit::qv57::fntBytes(block_font())));
        font = Open_Font("block.fnt", 0, 16);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(Open_Text_Buffers(), 1);
        picture = Make_Picture(200, 20, 16, font_zero);
        Set_Font(picture, font, 0, 1);
    }
    void TearDown() override {
        Free_RP(picture);
        Free_Text_Buffers();
        Free_Font(font);
    }
    // The columns of row `row` that hold ink, as a string of '#' and '.'.
    std::string row(RastPort* rp, int32_t r, int32_t from, int32_t to) {
        std::string s;
        for (int32_t x = from; x < to; ++x) s += Pixel16(rp, x, r) ? '#' : '.';
        return s;
    }
    int32_t first_ink(RastPort* rp, int32_t r) {
        for (int32_t x = 0; x < rp->bitmap->width; ++x)
            if (Pixel16(rp, x, r)) return x;
        return -1;
    }
    int32_t last_ink(RastPort* rp, int32_t r) {
        for (int32_t x = rp->bitmap->width - 1; x >= 0; --x)
            if (Pixel16(rp, x, r)) return x;
        return -1;
    }
    qv57test::TempDir dir;
    Screen screen;
    Font* font = nullptr;
    RastPort* picture = nullptr;
};

TEST_F(TextTest, OpenFontReadsTheTablesAndConvertsTheSheet) {
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->last, 127);
    EXPECT_EQ(font->height, 5);
    EXPECT_EQ(font->spacing, 1);
    EXPECT_EQ(font->ink, 0xFFFF);
    EXPECT_EQ(font->sheet->bitmap->BitPlanes, 1);
    EXPECT_EQ(font->converted->bitmap->BitPlanes, 16);
    EXPECT_EQ(Pixel16(font->converted, font->positions['A' - 32], 0), 0xFFFF);
    EXPECT_EQ(Open_Font("missing.fnt", 0, 16), nullptr);
    // A truncated file gives no font rather than one with undefined glyphs.
    std::vector<uint8_t> bytes = datakit::qv57::fntBytes(block_font());
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(datakit::writeFile(dir.path() / "short.fnt", bytes));
    EXPECT_EQ(Open_Font("short.fnt", 0, 16), nullptr);
    // All-zero palette bytes with the palette flag: no palette, the same font.
    Font* with_flag = Open_Font("block.fnt", 1, 16);
    ASSERT_NE(with_flag, nullptr);
    EXPECT_EQ(with_flag->palette, nullptr);
    Free_Font(with_flag);
    EXPECT_EQ(Free_Font(nullptr), nullptr);
}

TEST_F(TextTest, TextWidthSkipsCodesAndCharactersOutsideTheFont) {
    EXPECT_EQ(Text_Width(font, "AB"), static_cast<uint32_t>(width_of('A') + width_of('B') + 2));
    EXPECT_EQ(Text_Width(font, "A@B"), Text_Width(font, "AB"));
    EXPECT_EQ(Text_Width(font, "\x81\x84\xE1"), 0u);  // above the font's last code
    Set_Font(picture, font, 0, 2);
    EXPECT_EQ(Text_Width(font, "A"), static_cast<uint32_t>(width_of('A') + 2));
}

TEST_F(TextTest, RecolouringHappensOncePerColour) {
    Print_Text(picture, "A", 0, 0, 0xF800);
    EXPECT_EQ(font->ink, 0xF800);
    EXPECT_EQ(Pixel16(picture, 0, 0), 0xF800);
    Bar(picture, 0, 0, 200, 20, 0);
    Print_Text(picture, "A", 0, 0, 0);  // colour 0 keeps the current ink
    EXPECT_EQ(font->ink, 0xF800);
    EXPECT_EQ(Pixel16(picture, 0, 0), 0xF800);
    Print_Text(picture, "A", 10, 0, 0xF800);
    EXPECT_EQ(Pixel16(font->converted, font->positions['A' - 32], 0), 0xF800);
}

TEST_F(TextTest, EdgeModesOffsetTheTextAndDrawAnEdge) {
    Set_Font(picture, font, 16, 1);
    Print_Text(picture, "I", 10, 5, 0xFFFF);     // 'I' is 3 wide
    EXPECT_EQ(Pixel16(picture, 11, 6), 0xFFFF);  // one pixel right of and below (x, y)
    EXPECT_EQ(Pixel16(picture, 10, 6), 1);       // the near-black edge at its left
    EXPECT_EQ(Pixel16(picture, 14, 6), 1);       // and at its right
    Bar(picture, 0, 0, 200, 20, 0);
    Set_Font(picture, font, 32, 1);
    Print_Text(picture, "I", 10, 5, 0x001F);
    EXPECT_EQ(Pixel16(picture, 10, 6), 0xFFFF);
}

TEST_F(TextTest, DirectPrintStopsAtTheRightAndFollowsTheModeWord) {
    RastPort* wide = Make_Picture(660, 8, 16, font_zero);
    Set_Font(wide, font, 0, 1);
    Print_Text_Direct(wide, "AAAA", 625, 0, 0x07E0);  // 'A' is 65 % 3 + 2 = 4 wide
    // 625 + 4 + 2 and 630 + 4 + 2 stay within 639; 635 + 4 + 2 does not and stops.
    EXPECT_EQ(Pixel16(wide, 625, 0), 0x07E0);
    EXPECT_EQ(Pixel16(wide, 633, 0), 0x07E0);
    EXPECT_EQ(Pixel16(wide, 634, 0), 0);
    EXPECT_EQ(Pixel16(wide, 635, 0), 0);
    EXPECT_EQ(font->ink, 0xFFFF);  // the sheet was not recoloured
    Free_RP(wide);
    RastPort* a = Make_Picture(60, 10, 16, font_zero);
    RastPort* b = Make_Picture(60, 10, 16, font_zero);
    Set_Font(a, font, 1, 1);
    Set_Font(b, font, 1, 1);
    Print_Text_Direct(a, "Hi!", 3, 2, 0x1234);
    Print_Text(b, "Hi!", 3, 2, 0x1234);
    for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(row(a, y, 0, 60), row(b, y, 0, 60));
    Free_RP(a);
    Free_RP(b);
}

TEST_F(TextTest, TracePrinterSkipsControlCharacters) {
    EXPECT_EQ(Print_Trace_Text(picture, font,
                               "A\x01"
                               "B",
                               0, 0, 0xFFFF),
              3);
    EXPECT_EQ(last_ink(picture, 0), width_of('A') + 1 + width_of('B') - 1);
}

TEST_F(TextTest, LayoutTabsAndColours) {
    const int32_t table[] = {0x1111, 0x2222, 0x3333, 0x4444};
    struct Case {
        const char* text;
        int32_t first, last;
    };
    const int32_t w0 = width_of('0');
    const Case cases[] = {
        {"@TL0050X", 50, 50 + width_of('X') - 1},
        {"@TL  50X", 50, 50 + width_of('X') - 1},
        {"@TR0100XY", 100 - (width_of('X') + width_of('Y') + 2), 100 - 2},  // ends one spacing left of 100
        {"@TZ0100XY", 100 - (width_of('X') + width_of('Y') + 2) / 2,
         100 - (width_of('X') + width_of('Y') + 2) / 2 + width_of('X') + width_of('Y')},
        {"0%0", 0,
         w0 + 1 + 6 + w0 - 1},  // the figure space puts the second digit 6 behind the first's advance
    };
    for (const Case& c : cases) {
        Bar(picture, 0, 0, 200, 20, 0);
        Print_Layout(picture, c.text, 0, 3, 0xFFFF, table);
        EXPECT_EQ(first_ink(picture, 3), c.first) << c.text;
        EXPECT_EQ(last_ink(picture, 3), c.last) << c.text;
    }
    Bar(picture, 0, 0, 200, 20, 0);
    Print_Layout(picture, "@TL0000A@C3B@TL0020C", 100, 0, 0xFFFF, table);
    EXPECT_EQ(Pixel16(picture, 0, 0), 0xFFFF);
    EXPECT_EQ(Pixel16(picture, width_of('A') + 1, 0), 0x4444);
    EXPECT_EQ(Pixel16(picture, 20, 0), 0xFFFF);  // the next @T restores the line's colour
    Bar(picture, 0, 0, 200, 20, 0);
    Print_Layout(picture, "A@C3B", 0, 0, 0xFFFF, nullptr);  // no table: the colour stays
    EXPECT_EQ(Pixel16(picture, width_of('A') + 1, 0), 0xFFFF);
    Bar(picture, 0, 0, 200, 20, 0);
    Print_Layout(picture, "A", 9000, 0, 0xFFFF, table);
    Print_Layout(picture, "A", 0, -1, 0xFFFF, table);
    Print_Layout(ScreenRP, "A", 0, 0, 0xFFFF, table);
    EXPECT_EQ(first_ink(picture, 0), -1);
    EXPECT_EQ(screen.shown(0, 0), 0);
    Print_Layout(picture, "@TL00", 0, 0, 0xFFFF, table);  // a code cut short ends the line
    EXPECT_EQ(Layout_Run_Width(font, "AB@C1C@TLxxxx"), width_of('A') + width_of('B') + width_of('C') + 3);
}

TEST_F(TextTest, OldLayoutPrinterDrawsDigitsInFigureCells) {
    Print_Layout_Old(picture, "@TR005012", 10, 2, 0xFFFF, nullptr);
    const int32_t run = width_of('1') + width_of('2') + 2;
    EXPECT_EQ(first_ink(picture, 2), 10 + 50 - run);
    // The second digit sits one figure cell (spacing + 5) behind the first.
    EXPECT_EQ(Pixel16(picture, 10 + 50 - run + 6, 2), 0xFFFF);
}

TEST_F(TextTest, TextBoxWrapsJustifiesAndStopsAtTheBottom) {
    RastPort* box = Make_Picture(200, 100, 16, font_zero);
    Set_Font(box, font, 0, 1);
    const int16_t start = Text_Wort_Ausgeben(box, nullptr, 100, 5, 10, 1, 0, 0xFFFF);
    EXPECT_EQ(start, 10);
    Text_Umbrechen(box, "AB CD EF", 100, 0xFFFF);
    EXPECT_EQ(Text_Wort_Ausgeben(box, nullptr, 100, 0, 0, 2, 0, 0xFFFF), 16);  // one line of height 5 + 1
    EXPECT_EQ(first_ink(box, 10), 5);
    // A carriage return ends a short line; an empty line still moves down.
    Text_Wort_Ausgeben(box, nullptr, 100, 5, 0, 1, 0, 0xFFFF);
    Text_Umbrechen(box, "A\rB", 100, 0xFFFF);
    EXPECT_EQ(Text_Wort_Ausgeben(box, nullptr, 100, 0, 0, 2, 0, 0xFFFF), 12);
    EXPECT_EQ(Text_Wort_Ausgeben(box, nullptr, 100, 0, 0, 2, 0, 0xFFFF), 18);
    // A word wider than the box and without a hyphenation point is cut after half of it.
    Bar(box, 0, 0, 200, 100, 0);
    Text_Wort_Ausgeben(box, nullptr, 30, 0, 0, 1, 0, 0xFFFF);
    Text_Umbrechen(box, "BCDFGHJKLM", 30, 0xFFFF);
    Text_Wort_Ausgeben(box, nullptr, 30, 0, 0, 2, 0, 0xFFFF);
    // "BCDFG-" on the first line, "HJKLM" on the second.
    EXPECT_EQ(Text_Box.y, 12);
    EXPECT_GT(first_ink(box, 6), -1);
    for (int32_t y = 0; y < 100; ++y) EXPECT_LE(last_ink(box, y), 30 + 2) << y;  // nothing beyond the box
    // A single character wider than the box ends without hanging.
    RastPort* narrow = Make_Picture(50, 50, 16, font_zero);
    Set_Font(narrow, font, 0, 1);
    Text_Wort_Ausgeben(narrow, nullptr, 2, 0, 0, 1, 0, 0xFFFF);
    Text_Umbrechen(narrow, "M M M", 2, 0xFFFF);
    // The bottom limit stops the box and sets its full flag.
    Text_Box.bottom = 14;
    Text_Wort_Ausgeben(box, nullptr, 30, 0, 10, 1, 0, 0xFFFF);
    Text_Umbrechen(box, "AA BB CC DD EE FF", 30, 0xFFFF);
    Text_Wort_Ausgeben(box, nullptr, 30, 0, 0, 2, 0, 0xFFFF);
    EXPECT_EQ(Text_Box.full, 1);
    Text_Box.bottom = 0;
    // Justification widens the gaps until the line reaches the box's width - 1.
    Bar(box, 0, 0, 200, 100, 0);
    Text_Wort_Ausgeben(box, nullptr, 40, 0, 0, 1, 2, 0xFFFF);
    Text_Umbrechen(box, "AA BB CC DD EE FF GG", 40, 0xFFFF);
    EXPECT_GE(last_ink(box, 0), 40 - 1 - 2 - 3);
    // Flag 4 keeps the box in its small area.
    Text_Wort_Ausgeben(box, nullptr, 100, 0, 90, 1, 4, 0xFFFF);
    EXPECT_EQ(Text_Wort_Ausgeben(box, nullptr, 100, 0, 0, 2, 0, 0xFFFF), 89);  // 96 is above 93: 96 - 7
    Free_RP(box);
    Free_RP(narrow);
}

TEST(SceneCodes, ReferencesBecomeSampleNames) {
    char slots[4][13] = {};
    EXPECT_EQ(Parse_Scene_Comment("KxZab12", slots), 0);
    EXPECT_STREQ(slots[0], "ZA12.WAV");
    EXPECT_STREQ(slots[1], "");
    char untouched[4][13] = {{'q'}};
    EXPECT_EQ(Parse_Scene_Comment("XxZab12", untouched), 0);
    EXPECT_EQ(untouched[0][0], 'q');
    EXPECT_EQ(Parse_Scene_Comment(nullptr, untouched), 0);
    char four[4][13] = {};
    EXPECT_EQ(Parse_Scene_Comment("K-S0123S4567Zxx89Zyy01Zzz23", four), 'y');
    EXPECT_STREQ(four[0], "C123.WAV");
    EXPECT_STREQ(four[1], "C4567.WAV");
    EXPECT_STREQ(four[2], "ZA89.WAV");
    EXPECT_STREQ(four[3], "ZA01.WAV");
    char t[4][13] = {};
    Parse_Scene_Comment("K T0123456789ABCDEF", t);
    EXPECT_STREQ(t[0], "K23ZCDZ8.WAV");
    char short_ref[4][13] = {};
    Parse_Scene_Comment("K Z1", short_ref);  // its positions lie past the end: left out
    EXPECT_STREQ(short_ref[0], "");
}

}  // namespace

namespace {

TEST(FontWriter, FileLayoutAndGermanCharacters) {
    const datakit::qv57::FntFont f = datakit::qv57::rasteriseFnt("DejaVuSans.ttf", 12);
    ASSERT_GT(f.height, 0);
    const std::vector<uint8_t> b = datakit::qv57::fntBytes(f);
    const size_t n = 255 - 32 + 1;
    ASSERT_EQ(b.size(), 781 + 3 * n + size_t{f.sheetWidth} * f.height);
    EXPECT_EQ(b[772], 32);
    EXPECT_EQ(b[773], 255);
    EXPECT_EQ(b[774] | (b[775] << 8), f.height);
    EXPECT_EQ(b[778 + 2] | (b[779 + 2] << 8), f.positions[1]);
    EXPECT_EQ(b[778 + 2 * n + 5], f.widths[5]);
    EXPECT_EQ(b[778 + 3 * n] | (b[779 + 3 * n] << 8), f.sheetWidth);
    EXPECT_EQ(b[780 + 3 * n], 1);
    // The umlauts and sharp s of code page 437 have ink.
    for (int c : {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1}) {
        int ink = 0;
        for (int r = 0; r < f.height; ++r)
            for (int x = 0; x < f.widths[c - 32]; ++x)
                ink += f.pixels[static_cast<size_t>(r) * f.sheetWidth + f.positions[c - 32] + x];
        EXPECT_GT(ink, 4) << c;
    }
}

// The message boxes' font draws the 7-bit German "}" of the save reader's read-error text as the
// u umlaut of code page 437 (0x81); other fonts keep the brace.
TEST(FontWriter, TheSevenBitBraceIsTheUUmlautInTheMessageFont) {
    const auto glyph = [](const datakit::qv57::FntFont& f, int c) {
        std::vector<uint8_t> g;
        for (int r = 0; r < f.height; ++r)
            for (int x = 0; x < f.widths[c - 32]; ++x)
                g.push_back(f.pixels[static_cast<size_t>(r) * f.sheetWidth + f.positions[c - 32] + x]);
        return g;
    };
    const datakit::qv57::FntFont box = datakit::qv57::rasteriseFnt("DejaVuSans.ttf", 12, 32, 255, true);
    const datakit::qv57::FntFont plain = datakit::qv57::rasteriseFnt("DejaVuSans.ttf", 12);
    ASSERT_GT(box.height, 0);
    EXPECT_EQ(glyph(box, '}'), glyph(box, 0x81));
    EXPECT_NE(glyph(plain, '}'), glyph(plain, 0x81));
    EXPECT_EQ(glyph(box, '{'), glyph(plain, '{')) << "only the brace changes";
}

// The interface fonts as the installation writes them: every glyph's ink lies inside the columns
// the printers copy, and the stems of the small sizes are kept, so that "n" does not read as
// "r", nor "0" as "C".
TEST(FontWriter, InterfaceGlyphsKeepTheirStemsInsideTheCopiedColumns) {
    const struct {
        const char* face;
        int size;
    } fonts[] = {{"DejaVuSans.ttf", 9}, {"DejaVuSans.ttf", 10}, {"DejaVuSans.ttf", 12}, {"DejaVuSans-Bold.ttf", 14}};
    for (const auto& font : fonts) {
        const datakit::qv57::FntFont f = datakit::qv57::rasteriseFnt(font.face, font.size);
        ASSERT_GT(f.height, 0) << font.face;
        const auto ink = [&](size_t g, int column) {
            int n = 0;
            for (int r = 0; r < f.height; ++r) n += f.pixels[static_cast<size_t>(r) * f.sheetWidth + f.positions[g] + column];
            return n;
        };
        for (size_t g = 0; g < f.widths.size(); ++g) {
            const int cell = (g + 1 < f.positions.size() ? f.positions[g + 1] : f.sheetWidth) - f.positions[g];
            for (int x = f.widths[g]; x < cell; ++x)
                EXPECT_EQ(ink(g, x), 0) << font.face << " " << font.size << ": glyph " << g + 32 << " column " << x;
        }
        for (const char c : std::string("nuhHNM0")) {
            const size_t g = static_cast<size_t>(c - 32);
            int first = 0, last = f.widths[g] - 1;
            while (first < last && ink(g, first) == 0) ++first;
            while (last > first && ink(g, last) == 0) --last;
            EXPECT_GE(ink(g, first), 4) << font.face << " " << font.size << ": the left stem of " << c;
            EXPECT_GE(ink(g, last), 4) << font.face << " " << font.size << ": the right stem of " << c;
        }
    }
}

}  // namespace
