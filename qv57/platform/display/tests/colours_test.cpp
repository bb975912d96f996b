/*
 * Checks lines, rectangles, single pixels and the colour arithmetic behind them. Drawing tests use
 * tiny pictures, and shapes are turned into text so that a whole picture can be compared at once.
 * Program errors are caught by a hook that stores their codes, which lets a test check both the
 * codes and their order. The arithmetic tests call the colour functions directly, without a
 * screen.
 */
#include "platform/display/colours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/rastport.h"
#include "platform/system/hooks.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;

// Shared by all tests of the fixture, because the hook is a plain function and cannot carry state;
// SetUp empties it.
std::vector<int32_t> errors;
void record_error(int32_t code) {
    errors.push_back(code);
}
uint16_t colours_zero(int32_t, int32_t) {
    return 0;
}

class ColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        errors.clear();
        Program_Error_Hook = record_error;
    }
    // Taken out again so that later tests in the same program do not report into this list.
    void TearDown() override { Program_Error_Hook = nullptr; }
    // The set pixels of a picture as a picture of '#' and '.'.
    static std::string pattern(RastPort* rp) {
        std::string s;
        for (int32_t y = 0; y < rp->bitmap->height; ++y) {
            for (int32_t x = 0; x < rp->bitmap->width; ++x) s += Pixel16(rp, x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    Screen screen;
};

TEST_F(ColoursTest, LineEndCases) {
    struct Case {
        int32_t x0, y0, x1, y1;
        const char* shape;
    };
    // Each shape is drawn on a fresh picture of five columns and four rows, listed from the top.
    const Case cases[] = {
        {1, 1, 1, 1, ".....\n.....\n.....\n.....\n"},
        {1, 1, 2, 2, ".....\n.#...\n..#..\n.....\n"},
        {0, 1, 4, 1, ".....\n####.\n.....\n.....\n"},     // horizontal: the far end is left out
        {3, 3, 3, 0, "...#.\n...#.\n...#.\n.....\n"},     // vertical likewise
        {-50, 2, 50, 2, ".....\n.....\n####.\n.....\n"},  // end points are clamped, not clipped
        {0, 0, 4, 2, "#....\n.##..\n...##\n.....\n"},     // Bresenham, both ends drawn
        {4, 3, 3, 0, "...#.\n...#.\n....#\n....#\n"},
        {0, 9, 4, 9, ".....\n.....\n.....\n.....\n"},  // a row outside draws nothing
    };
    for (const Case& c : cases) {
        RastPort* rp = Make_Picture(5, 4, 16, colours_zero);
        Draw_Line(rp, c.x0, c.y0, c.x1, c.y1, 0xFFFF);
        EXPECT_EQ(pattern(rp), c.shape) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        Free_RP(rp);
    }
    RastPort* wide = Make_Picture(100, 30, 16, colours_zero);
    // Clamping moves the start to column 0, and the far end at 50 is left out, so columns 0 to 49
    // are set.
    Draw_Line(wide, -50, 20, 50, 20, 0x1234);
    for (int32_t x = 0; x < 100; ++x) EXPECT_EQ(Pixel16(wide, x, 20), x < 50 ? 0x1234 : 0) << x;
    Free_RP(wide);
    Draw_Line(nullptr, 0, 0, 1, 1, 0);
    Draw_Rect(nullptr, 0, 0, 1, 1, 0);
    // Null pictures are reported, not followed: first the line's code, then the rectangle's.
    EXPECT_EQ(errors, (std::vector<int32_t>{7020, 7016}));
}

TEST_F(ColoursTest, RectangleIsItsBorderOnly) {
    RastPort* rp = Make_Picture(6, 5, 16, colours_zero);
    // The right and lower coordinates are exclusive: 4, 3 gives a border over columns 0 to 3 and
    // rows 0 to 2.
    Draw_Rect(rp, 0, 0, 4, 3, 0xFFFF);
    EXPECT_EQ(pattern(rp), "####..\n#..#..\n####..\n......\n......\n");
    Free_RP(rp);
    // On the screen, through the kernels, into the display and Back_RP.
    Draw_Rect(ScreenRP, 10, 10, 14, 13, 0xF800);
    EXPECT_EQ(screen.shown(13, 12), 0xF800);
    EXPECT_EQ(screen.back(10, 11), 0xF800);
    EXPECT_EQ(screen.shown(11, 11), 0);
    EXPECT_EQ(screen.shown(14, 12), 0);
}

TEST_F(ColoursTest, PixelsOfEveryDepth) {
    RastPort* p16 = Make_Picture(4, 4, 16, colours_zero);
    RastPort* p15 = Make_Picture(4, 4, 15, colours_zero);
    RastPort* p8 = Make_Picture(4, 4, 8, colours_zero);
    Set_Pixel(p16, 1, 2, 0xFFFF);
    Set_Pixel(p15, 1, 2, 0xFFFF);
    std::memset(Match_Palette, 0, sizeof Match_Palette);
    // With the other entries black, entry 7 is by far the nearest to white, so the 8-bit picture
    // must store 7.
    Match_Palette[7 * 3] = 62, Match_Palette[7 * 3 + 1] = 63, Match_Palette[7 * 3 + 2] = 62;
    Set_Pixel(p8, 1, 2, 0xFFFF);
    EXPECT_EQ(Get_Pixel(p16, 1, 2), 0xFFFF);
    EXPECT_EQ(Get_Pixel(p15, 1, 2), 0x7FFF);
    EXPECT_EQ(Get_Pixel(p8, 1, 2), 7);
    EXPECT_EQ(Get_Pixel(p16, 4, 0), 0);
    EXPECT_EQ(Get_Pixel(p16, -1, 0), 0);
    Set_Pixel(p16, 4, 0, 1);
    Set_Pixel(nullptr, 0, 0, 1);
    EXPECT_EQ(Get_Pixel(nullptr, 0, 0), 0);
    // Writing outside a picture is an error, then come the null write and the null read. The two
    // reads outside the picture return 0 and add no code.
    EXPECT_EQ(errors, (std::vector<int32_t>{7103, 7015, 7014}));
    Set_Pixel(ScreenRP, 5, 6, 0x07E0);
    EXPECT_EQ(screen.shown(5, 6), 0x07E0);
    EXPECT_EQ(Get_Pixel(ScreenRP, 5, 6), 0x07E0);
    Free_RP(p16);
    Free_RP(p15);
    Free_RP(p8);
}

TEST(ColourArithmetic, BlendsAndConversions) {
    EXPECT_EQ(Blend565(16, 0x1234, 0xFEDC), 0x1234);
    EXPECT_EQ(Blend565(0, 0x1234, 0xFEDC), 0xFEDC);
    // Weight 8 of 16 halves each channel: 31, 63 and 31 become 15, 31 and 15.
    EXPECT_EQ(Blend565(8, 0xFFFF, 0), 0x7BEF);
    EXPECT_EQ(Blend555(8, 0x7FFF, 0), 0x3DEF);
    EXPECT_EQ(Rgb565_To_555(0xFFFF), 0x7FFF);
    EXPECT_EQ(Rgb565_To_555(0xF800), 0x7C00);
    EXPECT_EQ(Rgb565_To_555(0x0020), 0x0000);  // the lowest green bit is dropped
    // Green 31 becomes 62, leaving its lowest bit clear. Line_555_To_565 turns the same white into
    // 0xFFFF.
    EXPECT_EQ(Rgb555_To_565(0x7FFF), 0xFFDF);
}

TEST(ColourArithmetic, NearestColourTakesTheFirstOfEqualOnesAndNeverTheEnds) {
    uint8_t palette[768] = {};
    palette[1 * 3] = 10;
    palette[2 * 3] = 12;  // entries 1 and 2 are both 1 away from 11
    EXPECT_EQ(Nearest_Color(palette, 11, 0, 0), 1);
    palette[200 * 3] = 40, palette[201 * 3] = 40;
    EXPECT_EQ(Nearest_Color(palette, 40, 0, 0), 200);
    std::memset(palette, 0, sizeof palette);
    palette[0] = 63, palette[255 * 3] = 63;  // 0 and 255 never take part
    // Entry 5 is 33 away from the wanted red and the black entries are 63 away, while the exact
    // matches at both ends must be ignored.
    palette[5 * 3] = 30;
    EXPECT_EQ(Nearest_Color(palette, 63, 0, 0), 5);
}

}  // namespace
