/*
 * Runs the picture effects, the bit field helper, the span rasteriser, the kernel filters and the
 * sprites on small pictures whose results can be worked out by hand. The fixture brings up a
 * Screen and points Program_Error_Hook at a recorder, so a test can read the codes an effect
 * reports instead of seeing them lost. A test builds pictures with Make_Picture or row16, calls
 * the effect, compares single pixels through Pixel16 and gives the pictures back with Free_RP. The
 * tests without the fixture work on plain words and vectors and need no screen.
 */
#include "platform/display/effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/system/hooks.h"
#include "platform/display/span.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;

// The hook takes a plain function with no context argument, so the codes have to land at file
// level. SetUp empties the vector, which lets a test count from zero whatever ran before it.
std::vector<int32_t> effects_errors;
void effects_record_error(int32_t code) {
    effects_errors.push_back(code);
}
uint16_t effects_zero(int32_t, int32_t) {
    return 0;
}
// Gives pixels different, non-zero values while x stays below 10, so a misplaced pixel shows up:
// (2, 1) is 13 and (0, 0) is 1, not the 0 of an empty target.
uint16_t effects_coords(int32_t x, int32_t y) {
    return static_cast<uint16_t>(1 + x + y * 10);
}

// The screen is a member, so it exists before SetUp and goes after TearDown; pictures have to be
// freed inside the test body.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test draws on a screen that
        // did not come up.
        ASSERT_TRUE(screen.ok());
        effects_errors.clear();
        Program_Error_Hook = effects_record_error;
    }
    void TearDown() override { Program_Error_Hook = nullptr; }
    // Makes a picture one row high and as wide as the list. The copy moves two bytes per pixel, so
    // depth must be 15 or 16; the caller frees the result.
    static RastPort* row16(std::vector<uint16_t> v, int32_t depth = 16) {
        RastPort* rp = Make_Picture(static_cast<int32_t>(v.size()), 1, depth, nullptr);
        std::memcpy(rp->bitmap->plane, v.data(), v.size() * 2);
        return rp;
    }
    Screen screen;
};

// The first pixel names the colour to clear: in {5, 0, 7, 5} both 5s become 0. The old 0 moves to
// 1 first, or it would turn transparent as well. When the first pixel is already 0, nothing
// changes.
TEST_F(EffectsTest, MakeTransparent) {
    RastPort* a = row16({5, 0, 7, 5});
    Make_Transparent(a);
    EXPECT_EQ(Pixel16(a, 0, 0), 0);
    EXPECT_EQ(Pixel16(a, 1, 0), 1);
    EXPECT_EQ(Pixel16(a, 2, 0), 7);
    EXPECT_EQ(Pixel16(a, 3, 0), 0);
    RastPort* b = row16({0, 3, 0});
    Make_Transparent(b);
    EXPECT_EQ(Pixel16(b, 1, 0), 3);
    EXPECT_EQ(Pixel16(b, 2, 0), 0);
    EXPECT_EQ(Make_Transparent(nullptr), 0);
    Free_RP(a);
    Free_RP(b);
}

TEST(Regions, SetBitField) {
    struct Case {
        int32_t word, mode, shift, mask, value, result;
    };
    // Mode 0 stores the value, 1 adds it and 2 subtracts it, inside the field picked by shift and
    // mask. The first case gives 120 + 20 = 140, held at 127; the second gives 120 - 200, held at
    // 0.
    const Case cases[] = {
        {120 << 4, 1, 4, 127, 20, 127 << 4},                    // clamped at the mask
        {120 << 4, 2, 4, 127, 200, 0},                          // and at 0
        {0xF00F | (3 << 4), 0, 4, 0xFF, 9, 0xF00F | (9 << 4)},  // other bits untouched
        {5, 1, 0, 7, 1, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(Set_Bit_Field(c.word, c.mode, c.shift, c.mask, c.value), c.result);
}

// Level 8 is an even mix: with white over black, 31 * 8 / 16 = 15 for red and blue and 63 * 8 / 16
// = 31 for green, which packs to 0x7BEF. Level 0 leaves the background, while 15 and the
// out-of-range 200 both give the full colour.
TEST_F(EffectsTest, AlphaBlendLevels) {
    RastPort* alpha = Make_Picture(4, 1, 8, nullptr);
    const uint8_t levels[] = {200, 8, 0, 15};
    std::memcpy(alpha->bitmap->plane, levels, 4);
    RastPort* colour = row16({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    RastPort* background = row16({0, 0, 0x1234, 0});
    RastPort* target = row16({9, 9, 9, 9});
    Alpha_Blend(alpha, colour, background, target);
    EXPECT_EQ(Pixel16(target, 0, 0), 0xFFFF);
    EXPECT_EQ(Pixel16(target, 1, 0), 0x7BEF);
    EXPECT_EQ(Pixel16(target, 2, 0), 0x1234);
    EXPECT_EQ(Pixel16(target, 3, 0), 0xFFFF);
    EXPECT_TRUE(effects_errors.empty());
    // The vector was just shown to be empty, so the four codes all come from this one call with
    // its 2-wide alpha picture. The null alpha picture that follows has a code of its own, 4040.
    RastPort* narrow = Make_Picture(2, 1, 8, effects_zero);
    Alpha_Blend(narrow, colour, background, target);  // reported, and only 2 pixels read
    EXPECT_EQ(effects_errors.size(), 4u);
    EXPECT_EQ(effects_errors[0], 4041);
    Alpha_Blend(nullptr, colour, background, target);
    EXPECT_EQ(effects_errors.back(), 4040);
    for (RastPort* rp : {alpha, colour, background, target, narrow}) Free_RP(rp);
}

// The same stamp goes in three times, so it does not matter which of the three is used at a given
// point. The level walk from x 0 to 3 marks 0, 1 and 2 and leaves 3 clear; the diagonal from (0,
// 1) to (2, 3) marks its last point too.
TEST_F(EffectsTest, WalkLineStampsEveryPoint) {
    RastPort* target = Make_Picture(6, 4, 16, effects_zero);
    RastPort* stamp = Make_Picture(1, 1, 16, [](int32_t, int32_t) -> uint16_t { return 1; });
    Walk_Line(target, stamp, stamp, stamp, 0, 0, 3, 0);
    EXPECT_EQ(Pixel16(target, 0, 0) + Pixel16(target, 1, 0) + Pixel16(target, 2, 0), 3);
    EXPECT_EQ(Pixel16(target, 3, 0), 0);
    Walk_Line(target, stamp, stamp, stamp, 0, 1, 2, 3);
    EXPECT_EQ(Pixel16(target, 0, 1), 1);
    EXPECT_EQ(Pixel16(target, 1, 2), 1);
    EXPECT_EQ(Pixel16(target, 2, 3), 1);
    Free_RP(target);
    Free_RP(stamp);
}

// A single pixel in the middle shows the shape of the growth: columns 1 and 3 fill in rows 1 to 3,
// while the pixels straight above and below stay clear.
TEST_F(EffectsTest, OutlineGrowsSidewaysAndDiagonally) {
    RastPort* rp =
        Make_Picture(5, 5, 16, [](int32_t x, int32_t y) -> uint16_t { return x == 2 && y == 2 ? 7 : 0; });
    Outline_Picture(rp, 0xFFFF);
    // Turns the picture into text so that a failure prints the whole shape: 'o' is the old pixel,
    // '#' a new one, '.' an empty one.
    std::string s;
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) s += Pixel16(rp, x, y) == 7 ? 'o' : Pixel16(rp, x, y) ? '#' : '.';
    EXPECT_EQ(s,
              "....."
              ".#.#."
              ".#o#."
              ".#.#."
              ".....");
    Free_RP(rp);
}

// The last argument is the level in sixteenths, from the first picture at 0 to the second at 16.
// Halfway, white and black give 0x7BEF, and equal pixels keep their value.
TEST_F(EffectsTest, BlendeCrossFadeAndOverlay) {
    RastPort* a = row16({0xFFFF, 0x1234, 0xF800, 0x001F});
    RastPort* b = row16({0x0000, 0x1234, 0x0000, 0x0000});
    RastPort* t = row16({0, 0, 0, 0});
    Blende(a, b, t, 0, 0, 0, 8);
    EXPECT_EQ(Pixel16(t, 0, 0), 0x7BEF);
    EXPECT_EQ(Pixel16(t, 1, 0), 0x1234);
    for (int32_t level : {0, 5, 11, 16}) {
        Blende(a, b, t, 0, 0, 2, level);  // rp2 zero: rp1 at every level
        EXPECT_EQ(Pixel16(t, 0, 0), 0xFFFF) << level;
        EXPECT_EQ(Pixel16(t, 2, 0), 0xF800) << level;
    }
    // With 0 as the next-to-last argument a zero in the second picture is plain black and wins at
    // level 16. With 2, as in the loop above, the same zero lets the first picture through.
    Blende(a, b, t, 0, 0, 0, 16);
    EXPECT_EQ(Pixel16(t, 0, 0), 0);
    Blende(a, b, t, 0, 0, 0, 0);
    EXPECT_EQ(Pixel16(t, 0, 0), 0xFFFF);
    for (RastPort* rp : {a, b, t}) Free_RP(rp);
}

// Going from 15 to 16 bits, green gains a sixth bit, and it comes out set: 0x0010 becomes 0x0030,
// blue 16 plus the lowest green bit 0x20. That same bit lets 0x7FFF reach full white, 0xFFFF.
TEST_F(EffectsTest, ConvertPicture) {
    RastPort* p15 = row16({0x7FFF, 0x0010}, 15);
    RastPort* p16 = row16({0, 0}, 16);
    EXPECT_EQ(Convert_Picture(p15, p16, 0), 1);
    EXPECT_EQ(Pixel16(p16, 0, 0), 0xFFFF);
    EXPECT_EQ(Pixel16(p16, 1, 0), 0x0030);
    RastPort* p8 = Make_Picture(2, 1, 8, [](int32_t x, int32_t) -> uint16_t { return x; });
    // Palette entries are three bytes on a 0 to 63 scale, so bytes 3 to 5 belong to index 1, the
    // value of the second pixel. Index 0 is left black.
    p8->bitmap->palette[3] = 63, p8->bitmap->palette[4] = 63, p8->bitmap->palette[5] = 63;
    EXPECT_EQ(Convert_Picture(p8, p16, 0), 1);
    EXPECT_EQ(Pixel16(p16, 0, 0), 0);
    EXPECT_EQ(Pixel16(p16, 1, 0), 0xFFFF);
    RastPort* p24 = Make_Picture(2, 1, 24, nullptr);
    // The same three bytes 255, 0, 0 give red, 0xF800, when read as red, green, blue, and blue,
    // 0x001F, when the last argument is 1.
    const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
    std::memcpy(p24->bitmap->plane, rgb, 6);
    EXPECT_EQ(Convert_Picture(p24, p16, 0), 1);
    EXPECT_EQ(Pixel16(p16, 0, 0), 0xF800);
    EXPECT_EQ(Convert_Picture(p24, p16, 1), 1);  // blue, green, red
    EXPECT_EQ(Pixel16(p16, 0, 0), 0x001F);
    // There is no way from 16 bits down to a palette picture, and the return value 0 says so.
    EXPECT_EQ(Convert_Picture(p16, p8, 0), 0);
    for (RastPort* rp : {p15, p16, p8, p24}) Free_RP(rp);
}

// Doubling the size makes a source pixel cover a 2 x 2 block, hence x / 2 and y / 2 in the check:
// target (3, 1) shows source (1, 0).
TEST_F(EffectsTest, ScaleAndRotate) {
    RastPort* s = Make_Picture(2, 2, 16, effects_coords);
    RastPort* t = Make_Picture(4, 4, 16, effects_zero);
    Blit_Scaled(s, t, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel16(t, x, y), effects_coords(x / 2, y / 2));
    RastPort* r = Make_Picture(3, 2, 16, effects_coords);
    // A turn of 3 is a clockwise quarter, so 3 x 2 becomes 2 x 3 and old (x, y) lands at (1 - y,
    // x): (2, 1) goes to (0, 2). The sizes are asserted first because the pixel reads rely on
    // them. A turn of 1 undoes it.
    Rotate_Picture(r, 3);
    ASSERT_EQ(r->bitmap->width, 2);
    ASSERT_EQ(r->bitmap->height, 3);
    EXPECT_EQ(Pixel16(r, 1, 0), effects_coords(0, 0));  // the old top-left is the new top-right
    EXPECT_EQ(Pixel16(r, 0, 2), effects_coords(2, 1));
    Rotate_Picture(r, 1);
    EXPECT_EQ(r->bitmap->width, 3);
    EXPECT_EQ(Pixel16(r, 0, 0), effects_coords(0, 0));
    for (RastPort* rp : {s, t, r}) Free_RP(rp);
}

// The 10 x 10 picture ends on columns 100 to 109 and rows 200 to 209. Row 199 lies on its way in
// from the top and must show the background again, with no trail left behind.
TEST_F(EffectsTest, SlideOnlyTheLastStepDrawsTheFinalPlace) {
    RastPort* background = Make_Picture(640, 480, 16, [](int32_t, int32_t) -> uint16_t { return 0x0101; });
    RastPort* picture = Make_Picture(10, 10, 16, [](int32_t, int32_t) -> uint16_t { return 0xF00F; });
    Slide_Picture(picture, background, 0, 1, 100, 200, 0, 9);  // enters from the top
    EXPECT_EQ(screen.shown(100, 200), 0xF00F);
    EXPECT_EQ(screen.shown(109, 209), 0xF00F);
    EXPECT_EQ(screen.shown(100, 199), 0x0101);
    EXPECT_EQ(screen.shown(100, 210), 0);  // below the working area
    Free_RP(background);
    Free_RP(picture);
}

// A table word holds a row's left end in the low half and its right end in the high half. The fill
// value, with its halves swapped, gives left 0xFFFF and right 0: an empty row that a later edge
// can only widen. Span_Start answers 20, the table length, while no row is covered.
TEST(SpanRasteriser, EdgesWidenTheRowsTheyCross) {
    std::vector<uint32_t> table(20);
    Fill_Swapped(-65536, table.data(), 20);
    EXPECT_EQ(table[0], 0x0000FFFFu);
    EXPECT_EQ(Span_Start(table.data(), 20), 20);
    Edge_To_Spans(10, 5, 20, 5, table.data(), 20);
    EXPECT_EQ(table[5], (20u << 16) | 10u);
    Edge_To_Spans(3, 2, 6, 8, table.data(), 20);
    EXPECT_EQ(table[2] & 0xFFFF, 3u);
    EXPECT_EQ(table[8] >> 16, 6u);
    EXPECT_EQ(Span_Start(table.data(), 20), 3);
    // The edge runs from row -5 to row 100, but the vector has 20 entries, so rows outside it must
    // be skipped or memory beyond the vector would be written.
    Edge_To_Spans(1, -5, 1, 100, table.data(), 20);  // rows outside the table are left alone
    EXPECT_EQ(table[19] & 0xFFFF, 1u);
}

TEST(SpanRasteriser, PixelCountsWithTransparentTexels) {
    std::vector<uint16_t> texture(16 * 16, 7);
    texture[0] = 0;
    Set_Texture_Width(16);
    struct Case {
        int32_t n, drawn;
    };
    // A count of n draws n - 1 pixels: 4 gives 3, 5 gives 4 and 1 gives none. The row has room for
    // 10 and starts out as 1, so extra pixels would be counted. With zero gradients the whole span
    // reads one texel, which holds 7.
    for (Case c : {Case{4, 3}, Case{5, 4}, Case{1, 0}}) {
        std::vector<uint16_t> row(10, 1);
        Span_Gradient g{};
        g.w = 1 << 16;
        g.u = 3 << 12;  // texel 3 of 16
        g.v = 3 << 12;
        g.n = c.n;
        g.s = 2;
        Draw_Textured_Span(row.data(), texture.data(), &g);
        int32_t drawn = 0;
        for (uint16_t p : row) drawn += p == 7;
        EXPECT_EQ(drawn, c.drawn) << c.n;
    }
    // Texel 0 leaves the pixel as it was; the next texel still lands on the next pixel.
    std::vector<uint16_t> row(4, 1);
    // u starts at 0, yet the first pixel shows texel 1, so u has moved on once before the first
    // read. The three pixels take texels 1, 2 and 3, that is 9, the transparent 0 and 11.
    Span_Gradient g{};
    g.w = 1 << 16;
    g.du_pixel = 1 << 12;  // one texel per pixel
    g.du_step = 2 << 12;
    g.n = 4;
    g.s = 2;
    texture[1] = 9;
    texture[2] = 0;
    texture[3] = 11;
    Draw_Textured_Span(row.data(), texture.data(), &g);
    EXPECT_EQ(row[0], 9);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 11);
}

}  // namespace

#include "platform/display/filters.h"

namespace {

// In mode 0 a cell is 1 when its distances from the centre across and down add up to at most 2,
// half the side: cell (1, 1) has 1 + 1 and is set, cell (0, 1) has 2 + 1 and is not.
TEST_F(EffectsTest, KernelsHalosAndFilters) {
    int16_t diamond[25];
    Make_Kernel(diamond, 5, 0);
    const int16_t want[25] = {0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 25; ++i) EXPECT_EQ(diamond[i], want[i]) << i;
    int16_t sums[9];
    Make_Kernel(sums, 3, 2);
    EXPECT_EQ(sums[4], 1);
    RastPort* dot = Make_Picture(1, 1, 16, [](int32_t, int32_t) -> uint16_t { return 0xFFFF; });
    RastPort* halo = Make_Halo(dot, 1, 0x1234);
    ASSERT_NE(halo, nullptr);
    // One pixel of halo on both sides of a 1-wide dot needs 3 columns, yet the picture is 4 wide.
    // The dot itself sits at (1, 1).
    EXPECT_EQ(halo->bitmap->width, 4);
    EXPECT_EQ(Pixel16(halo, 1, 1), 0);       // the shape itself stays clear
    EXPECT_EQ(Pixel16(halo, 1, 0), 0x1234);  // its neighbours take the colour
    EXPECT_EQ(Pixel16(halo, 0, 0), 0);       // a diamond has no corners
    // The default kernel's weights sum to 100, but each term is divided on its own: a flat
    // channel value of 128 comes out as 4 x 6 + 4 x 19 + 25 = 125.
    RastPort* flat =
        Make_Picture(6, 6, 16, [](int32_t, int32_t) -> uint16_t { return (16 << 11) | (32 << 5) | 16; });
    // A 16 in five bits and a 32 in six both stand for 128. The filtered 125 goes back to 15 and
    // 31, because the low bits are cut off. Pixel (3, 3) is away from the border, so its
    // neighbours all exist.
    Filter_Picture(flat, Default_Kernel, nullptr);
    EXPECT_EQ(Pixel16(flat, 3, 3), (15 << 11) | (31 << 5) | 15);
    Filter_Picture(flat, nullptr, nullptr);
    // The arithmetic is whole-number in steps of 1/128: 10 * 128 / 40 = 32, then 20 * 128 / 32 =
    // 80.
    EXPECT_EQ(Scale_Ratio_2(10, 20, 40), 20 * 128 / (10 * 128 / 40));
    for (RastPort* rp : {dot, halo, flat}) Free_RP(rp);
}

// Every third pixel along a row is transparent, so the sprite has to store many short runs. Source
// values end in 0, 1 or 2, so none equals the 7 of the target and an undrawn pixel cannot pass for
// a drawn one.
TEST_F(EffectsTest, SpritesRoundTrip) {
    RastPort* src = Make_Picture(8, 3, 16, [](int32_t x, int32_t y) -> uint16_t {
        return (x + y) % 3 ? static_cast<uint16_t>(x * 10 + y) : 0;
    });
    SPR* sprite = Open_SPR(src, 0, 0, 8, 3);
    ASSERT_NE(sprite, nullptr);
    RastPort* dst = Make_Picture(10, 5, 16, [](int32_t, int32_t) -> uint16_t { return 7; });
    Blit_SPR(sprite, 1, 1, dst);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint16_t s = Pixel16(src, x, y);
            EXPECT_EQ(Pixel16(dst, x + 1, y + 1), s ? s : 7) << x << "," << y;
        }
    // At (6, 3) in a 10 x 5 target, 4 columns and 2 rows fit. The corner (9, 4) takes source (3,
    // 1), which is opaque with the value 31.
    Blit_SPR(sprite, 6, 3, dst);  // partly outside: through a temporary picture, clipped
    EXPECT_EQ(Pixel16(dst, 9, 4), Pixel16(src, 3, 1) ? Pixel16(src, 3, 1) : Pixel16(dst, 9, 4));
    EXPECT_EQ(Free_SPR(sprite), nullptr);
    // The screen picture is refused as a source, and the caller gets null.
    EXPECT_EQ(Open_SPR(ScreenRP, 0, 0, 4, 4), nullptr);
    Free_RP(src);
    Free_RP(dst);
}

}  // namespace
