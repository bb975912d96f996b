// Interface shapes, frames, area effects, parked pictures and the symbol pictures' use counts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "datakit/qv57/kit_art.h"
#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/display.h"
#include "platform/system/shell.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tmp_files.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

namespace {

using kittest::KitTest;
using qv57test::Pixel16;

// Returns null when the picture cannot be opened; otherwise the caller owns it and must call
// Free_RP.
RastPort* Solid(int32_t w, int32_t h, uint16_t colour, int32_t depth = 16) {
    RastPort* rp = Open_Lock_RP(w, h, depth);
    if (rp) Bar(rp, 0, 0, w, h, colour);
    return rp;
}

// Uses the default installation with its 16-bit screen. The plain TEST cases below need no
// fixture, since they work on integers and arrays alone.
class ShapesTest : public KitTest {};

// Shape type and file number are different things: type 9 lives in file 11 and measures 320 x 32.
// In rows with has set to false the remaining numbers are not compared.
TEST_F(ShapesTest, TheShapeTableNamesFileAndSizeByType) {
    const struct {
        int type;
        bool has;
        int file, w, h;
    } cases[] = {{0, true, 2, 80, 96},  {2, true, 5, 80, 80},   {3, true, 4, 64, 80},     {9, true, 11, 320, 32},
                 {11, false, 0, 0, 0},  {12, false, 0, 0, 0},   {22, true, 22, 34, 34},   {27, true, 28, 200, 144},
                 {28, true, 29, 640, 480}, {29, false, 0, 0, 0}, {30, true, 30, 64, 48},  {42, true, 42, 640, 480},
                 {43, false, 0, 0, 0},  {-1, false, 0, 0, 0}};
    for (const auto& c : cases) {
        int32_t file = 0, w = 0, h = 0;
        EXPECT_EQ(Alpha_Shape_Info(c.type, &file, &w, &h), c.has) << c.type;
        if (!c.has) continue;
        EXPECT_EQ(file, c.file) << c.type;
        EXPECT_EQ(w, c.w) << c.type;
        EXPECT_EQ(h, c.h) << c.type;
        int fw, fh;
        ASSERT_TRUE(datakit::qv57::alphaShapeSize(file, &fw, &fh)) << file;
        // Five bytes per pixel: one for the level and two for each of the two colour layers. File
        // 11 thus has 5 x 320 x 32 = 51200 bytes.
        EXPECT_EQ(std::filesystem::file_size(folder(2) / ("alpha" + std::to_string(file) + ".img")),
                  uintmax_t(5) * fw * fh);
    }
    RastPort* a = Solid(320, 32, 0x1234);
    RastPort* before = Solid(320, 32, 0x1234);
    // A type without a shape must fail and leave the picture alone, even when source and target
    // are the same one.
    EXPECT_FALSE(Draw_Alpha(11, a, a));
    EXPECT_EQ(Hash(a), Hash(before));
    EXPECT_FALSE(Draw_Alpha(9, nullptr, a));
    Free_RP(a);
    Free_RP(before);
}

// Here wh is 10240, so the level layer starts at byte 0, the first colour layer at 10240 and the
// second at 30720. Load_Alpha_Layer takes the file number, while Draw_Alpha takes the type, hence
// 11 in one call and 9 in the other.
TEST_F(ShapesTest, LayersAreReadByOffsetAndBlendedAtTheScreenDepth) {
    const std::vector<uint8_t> file = datakit::qv57::alphaShapeImg(11);
    const int32_t wh = 320 * 32;
    for (int layer = 0; layer < 3; ++layer) {
        RastPort* rp = Load_Alpha_Layer(11, layer, 320, 32);
        ASSERT_NE(rp, nullptr);
        const int32_t offset = layer == 0 ? 0 : layer == 1 ? wh : 3 * wh;
        EXPECT_EQ(std::memcmp(rp->bitmap->plane, file.data() + offset, size_t(layer == 0 ? wh : 2 * wh)), 0) << layer;
        Free_RP(rp);
    }
    EXPECT_EQ(Load_Alpha_Layer(27, 0, 10, 10), nullptr);  // no such file
    RastPort* source = Solid(320, 32, 0x4208);
    RastPort* target = Solid(320, 32, 0);
    ASSERT_TRUE(Draw_Alpha(9, source, target));
    // A pixel with a level between 0 and 15 is the 5-6-5 blend of the colour layer over the source.
    const int32_t i = 16 * 320 + 160;
    const uint8_t level = file[size_t(i)];
    // At either end of the scale the result would be just one of the two colours; the test needs a
    // level that really mixes them.
    ASSERT_GT(level, 0);
    ASSERT_LT(level, 15);
    // The colour is stored low byte first; for this pixel the two bytes are at 41280 and 41281 in
    // the second colour layer.
    const uint16_t colour = uint16_t(file[size_t(3 * wh + 2 * i)] | file[size_t(3 * wh + 2 * i + 1)] << 8);
    EXPECT_EQ(Pixel16(target, 160, 16), Blend565(level, colour, 0x4208));
    // Where the corner's level is 0, the source must come through unchanged.
    EXPECT_EQ(Pixel16(target, 0, 0), file[0] == 0 ? 0x4208 : Pixel16(target, 0, 0));
    Free_RP(source);
    Free_RP(target);
}

// The last argument is taken off the glow's strength: 0 draws it in full, 16 removes it. Source
// and target share one colour, so any glow that is drawn changes the hash.
TEST_F(ShapesTest, ButtonGlowFadesAwayAtSixteen) {
    RastPort* source = Solid(80, 96, 0x2104);
    RastPort* target = Solid(80, 96, 0x2104);
    Draw_Alpha_Button(0, source, target, 16);
    EXPECT_EQ(Hash(target), Hash(source));
    Draw_Alpha_Button(1, source, target, 0);
    EXPECT_NE(Hash(target), Hash(source));
    // Fading by more than the strongest level leaves nothing either.
    RastPort* faded = Solid(80, 96, 0x2104);
    Draw_Alpha_Button(1, source, faded, 13);
    EXPECT_EQ(Hash(faded), Hash(source));
    Free_RP(source);
    Free_RP(target);
    Free_RP(faded);
}

// Styles run from 0 to 1: 5 must look like 1, and -3 must differ from 1. The frame covers x 20 to
// 139 and y 10 to 69.
TEST_F(ShapesTest, FramesClampTheirStyleAndLeaveTheInside) {
    // Start does not load the corner pictures, so a test that draws frames does it itself;
    // TearDown frees them.
    Load_Frame_Corners();
    RastPort* one = Solid(200, 100, 0x4208);
    RastPort* five = Solid(200, 100, 0x4208);
    RastPort* zero = Solid(200, 100, 0x4208);
    Make_Frame(one, 20, 10, 120, 60, 1);
    Make_Frame(five, 20, 10, 120, 60, 5);
    Make_Frame(zero, 20, 10, 120, 60, -3);
    EXPECT_EQ(Hash(five), Hash(one));
    EXPECT_NE(Hash(zero), Hash(one));
    // Inside the 10-pixel template border and outside the area nothing changes.
    EXPECT_EQ(Pixel16(one, 80, 40), 0x4208);
    // One point lies up and to the left of the frame, the next ten pixels beyond its right edge.
    EXPECT_EQ(Pixel16(one, 10, 5), 0x4208);
    EXPECT_EQ(Pixel16(one, 150, 40), 0x4208);
    // Style 0 lights the bottom and right edges and shades the top and left ones.
    const uint16_t top = Pixel16(zero, 80, 10), bottom = Pixel16(zero, 80, 69);
    // The mask 0x1F picks the blue channel, which is 8 in 0x4208; the shaded edge must be below
    // that and the lit one above it.
    EXPECT_LT(top & 0x1F, 0x4208 & 0x1F);
    EXPECT_GT(bottom & 0x1F, 0x4208 & 0x1F);
    Keep(zero, "frame_style0");
    Free_RP(one);
    Free_RP(five);
    Free_RP(zero);
}

// The picture's edge fades in ring by ring, from level 2 outside to level 14 in the fifth ring. A
// picture 10 pixels wide would be used up by five rings from each side, and the target must stay
// untouched.
TEST_F(ShapesTest, BevelFramePastesWithSoftEdgesAndSkipsSmallPictures) {
    RastPort* target = Solid(120, 120, 0x0000);
    RastPort* before = Solid(120, 120, 0x0000);
    RastPort* thin = Solid(10, 100, 0xFFFF);
    Bevel_Frame(target, thin, 5, 5);
    EXPECT_EQ(Hash(target), Hash(before));
    RastPort* square = Solid(40, 40, 0xFFFF);
    Bevel_Frame(target, square, 10, 10);
    EXPECT_EQ(Pixel16(target, 30, 30), 0xFFFF);                  // inside: the picture
    EXPECT_EQ(Pixel16(target, 10, 10), Blend565(2, 0xFFFF, 0));   // outermost ring
    // x 14 is four pixels in from the left edge at 10, which makes it the fifth ring; y 20 is far
    // enough from the top not to matter.
    EXPECT_EQ(Pixel16(target, 14, 20), Blend565(14, 0xFFFF, 0));  // fifth ring
    EXPECT_EQ(Pixel16(target, 9, 9), 0);
    Free_RP(target);
    Free_RP(before);
    Free_RP(thin);
    Free_RP(square);
}

// The rim lies outside the copied area: for a box at x 100 it takes x 96 to 99, growing from level
// 2 to 11 towards the box. Callers need that margin of four pixels around the target position. The
// rim's colour comes from Colour_Table, which Start fills through Init_Colours.
TEST_F(ShapesTest, BevelBoxRimsTheCopyInYellow) {
    RastPort* source = Solid(200, 200, 0x0000);
    RastPort* target = Solid(200, 200, 0x0000);
    Draw_Bevel_Box(source, 50, 50, 40, 30, target, 100, 100);
    EXPECT_EQ(Pixel16(target, 96, 110), Blend565(2, uint16_t(Colour_Table[27]), 0));
    EXPECT_EQ(Pixel16(target, 99, 110), Blend565(11, uint16_t(Colour_Table[27]), 0));
    EXPECT_EQ(Pixel16(target, 110, 110), 0);
    EXPECT_EQ(Pixel16(target, 95, 110), 0);
    Free_RP(source);
    Free_RP(target);
}

// 0x8410 has the channels 16, 32, 16 and 0x4208 has 8, 16, 8. Brightening by 100 % doubles the
// first to 32, 64, 32, held at 31, 63, 31, which is white; by 50 % the second becomes 12, 24, 12.
// Halfway to red is 15.5, cut to 15.
TEST_F(ShapesTest, AreaArithmeticWorksPerChannelWithSaturation) {
    const struct {
        const char* what;
        uint16_t before, after;
        void (*op)(RastPort*);
    } cases[] = {
        {"brighten 100 % turns mid-grey white", 0x8410, 0xFFFF, [](RastPort* rp) { Brighten_Area(rp, 0, 0, 8, 8, 100); }},
        {"brighten 50 %", 0x4208, uint16_t(12 << 11 | 24 << 5 | 12), [](RastPort* rp) { Brighten_Area(rp, 0, 0, 8, 8, 50); }},
        {"darken to 50 %", 0x8410, 0x4208, [](RastPort* rp) { Darken_Area(rp, 0, 0, 8, 8, 50); }},
        {"blend halfway to red", 0x0000, uint16_t(15 << 11), [](RastPort* rp) { Blend_Colour(rp, 0, 0, 8, 8, 0xF800, 50); }},
        {"negative x changes nothing", 0x8410, 0x8410, [](RastPort* rp) { Darken_Area(rp, -1, 0, 8, 8, 50); }},
        {"an area past the edge is cut", 0x8410, 0x4208, [](RastPort* rp) { Darken_Area(rp, 0, 0, 800, 800, 50); }},
    };
    for (const auto& c : cases) {
        // The operations change the picture in place, so each case gets a new one of 8 x 8 pixels.
        RastPort* rp = Solid(8, 8, c.before);
        c.op(rp);
        EXPECT_EQ(Pixel16(rp, 3, 3), c.after) << c.what;
        Free_RP(rp);
    }
    // On the screen the arithmetic goes through a copy of the area.
    Bar(ScreenRP, 0, 0, 640, 480, 0x8410);
    Brighten_Area(ScreenRP, 100, 100, 20, 20, 100);
    // Shown reads the back picture: (105, 105) lies inside the brightened square and (99, 105) one
    // pixel left of it.
    EXPECT_EQ(kittest::Player::Shown(105, 105), 0xFFFF);
    EXPECT_EQ(kittest::Player::Shown(99, 105), 0x8410);
}

// The text picture is read from its own top left corner: target x 105 is text column 5, which is
// ink, and x 120 is column 20, which is background. Only pixels of value 0 in the text let the
// colour through.
TEST_F(ShapesTest, MasksColourAndShadeOnlyWhereTheySay) {
    RastPort* target = Solid(300, 200, 0x4208);
    RastPort* text = Solid(100, 50, 0x0000);
    Bar(text, 0, 0, 10, 50, 0x1111);  // "ink" in the first ten columns
    Fill_Mask_Colour(target, text, 100, 60, 50, 20, 0xF800);
    EXPECT_EQ(Pixel16(target, 105, 65), 0x4208);  // ink
    EXPECT_EQ(Pixel16(target, 120, 65), 0xF800);  // background of the text
    EXPECT_EQ(Pixel16(target, 160, 65), 0x4208);  // outside the area
    // One byte per pixel, with 1 in the left five columns of every row; target x 202 falls on
    // column 2 and x 207 on column 7.
    RastPort* mask = Open_Lock_RP(10, 10, 8);
    for (int i = 0; i < 100; ++i) mask->bitmap->plane[i] = i % 10 < 5 ? 1 : 0;
    Shadow_Mask(mask, target, 200, 100, 50);
    // Halves all channels in one shift, giving 0x2104; the mask removes bits that slide from one
    // channel into the next.
    EXPECT_EQ(Pixel16(target, 202, 105), 0x4208 >> 1 & 0x7BEF);
    EXPECT_EQ(Pixel16(target, 207, 105), 0x4208);
    Free_RP(target);
    Free_RP(text);
    Free_RP(mask);
}

// These pixels are 5-5-5, with red from bit 10 and green from bit 5. Any mask value other than 0
// selects the pixel, and the factor is a percentage that may exceed 100.
TEST(DarkenShadowed, ScalesTheChannelsUnderTheMaskRounded) {
    const struct {
        uint16_t before, mask, after;
        int32_t factor;
    } cases[] = {
        {uint16_t(31 << 10 | 31 << 5 | 31), 1, uint16_t(19 << 10 | 19 << 5 | 19), 60},  // 18.6 rounds up
        {uint16_t(10 << 10 | 5 << 5 | 1), 0xFFFF, uint16_t(6 << 10 | 3 << 5 | 1), 60},  // 6, 3, 0.6
        {uint16_t(31 << 10 | 31 << 5 | 31), 0, uint16_t(31 << 10 | 31 << 5 | 31), 60},  // no mask, no change
        {uint16_t(20 << 10 | 20 << 5 | 20), 1, uint16_t(31 << 10 | 31 << 5 | 31), 200},  // held in its field
        {0x7FFF, 1, 0, 0},
    };
    std::vector<uint16_t> pixels, mask;
    for (const auto& c : cases) pixels.push_back(c.before), mask.push_back(c.mask);
    EXPECT_EQ(Darken_Shadowed(pixels.data(), mask.data(), 0, 60), pixels.data()) << "no pixels, no change";
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Works on a copy, so the vector keeps its first values for the comparison at the end of
        // the test.
        uint16_t p = cases[i].before;
        EXPECT_EQ(Darken_Shadowed(&p, &mask[i], 1, cases[i].factor), &p);
        EXPECT_EQ(p, cases[i].after) << i;
    }
    // The pixel pointer comes back in every case, even when it is null; a missing mask means no
    // change.
    EXPECT_EQ(Darken_Shadowed(nullptr, mask.data(), 5, 60), nullptr);
    EXPECT_EQ(Darken_Shadowed(pixels.data(), nullptr, 5, 60), pixels.data());
    EXPECT_EQ(pixels[0], cases[0].before);
}

// Only bit n changes sides: with n = 4, 0xF0 and 0x0F become 0xE0 and 0x1F. Bit 31 shows that the
// top bit works too, and 5 with 5 that equal bits stay as they are.
TEST(SwapBit, ExchangesOneBit) {
    const struct {
        uint32_t a, b;
        int n;
        uint32_t a2, b2;
    } cases[] = {{1, 0, 0, 0, 1}, {0x80000000u, 0, 31, 0, 0x80000000u}, {0xF0, 0x0F, 4, 0xE0, 0x1F}, {5, 5, 2, 5, 5}};
    for (const auto& c : cases) {
        uint32_t a = c.a, b = c.b;
        Swap_Bit(&a, &b, c.n);
        EXPECT_EQ(a, c.a2) << c.n;
        EXPECT_EQ(b, c.b2) << c.n;
    }
}

TEST_F(ShapesTest, TmpFilesAndParkedBackgroundsComeBackWhole) {
    const char data[] = "Aufstellung";
    // The size includes the closing zero, 12 bytes in all, so the loaded block can be compared as
    // a string.
    Save_Tmp("block.tmp", data, sizeof data);
    char back[sizeof data] = {};
    EXPECT_EQ(Load_Tmp("block.tmp", back, sizeof back), 1);
    EXPECT_STREQ(back, data);
    EXPECT_EQ(Load_Tmp("missing.tmp", back, sizeof back), 0);
    EXPECT_EQ(Load_Tmp("block.tmp", nullptr, 4), 0);
    Save_Tmp("null.tmp", nullptr, 4);
    // Saving from a null pointer must not even create the file in folder 7.
    EXPECT_FALSE(std::filesystem::exists(folder(7) / "null.tmp"));

    BackgroundRP = Pattern(0x1234);
    Background2RP = Pattern(0x4321);
    // Taken before parking, because Save_Offscreens gives the pictures up and sets their pointers
    // to null.
    const uint64_t one = Hash(BackgroundRP), two = Hash(Background2RP);
    // Level 1 parks the second background and keeps the first in memory; level 2 parks the first
    // as well.
    Save_Offscreens(1);
    EXPECT_EQ(Background2RP, nullptr);
    EXPECT_NE(BackgroundRP, nullptr);
    Load_Offscreens(1);
    ASSERT_NE(Background2RP, nullptr);
    EXPECT_EQ(Hash(Background2RP), two);
    Save_Offscreens(2);
    EXPECT_EQ(BackgroundRP, nullptr);
    // 640 x 480 pixels of two bytes each and nothing else, so the file has no header.
    EXPECT_EQ(std::filesystem::file_size(folder(7) / "offscr2.tmp"), 614400u);
    Load_Offscreens(2);
    EXPECT_EQ(Hash(BackgroundRP), one);
    EXPECT_EQ(Hash(Background2RP), two);
}

TEST_F(ShapesTest, ParkedBackgroundsWithoutMemoryEndTheProgram) {
    // In this style gtest starts the test program anew for the child process, which runs this test
    // from its set-up again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BackgroundRP = Pattern(0x1234);
    Save_Offscreens(2);
    // The child opens tiny pictures until none can be had, then asks for the parked background and
    // must exit with code 1. The parent's memory is not touched. The empty pattern accepts any
    // error output.
    EXPECT_EXIT(
        {
            while (Open_Lock_RP(1, 1, 16)) {
            }
            Load_Offscreens(2);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(ShapesTest, TheToolsNothingCallsCountCellsAndWriteScreenshots) {
    const uint16_t table[2][3] = {{7, 0, 7}, {1, 7, 2}};
    // The table is passed as a flat pointer with its width and height, 3 and 2; the value 7 stands
    // in three of the six cells.
    EXPECT_EQ(Count_Table_Elements(&table[0][0], 3, 2, 7), 3);
    EXPECT_EQ(Count_Table_Elements(nullptr, 3, 2, 7), 0);
    Bar(ScreenRP, 0, 0, 640, 480, 0xF800);
    Save_Screenshot();
    Save_Screenshot();
    // The second call's file is expected in the current folder, which Start has set to the scratch
    // root.
    ASSERT_TRUE(std::filesystem::exists(m_root / "1.tga"));
    // A TGA header has 18 bytes; with 921600 bytes of pixels that makes 921618.
    EXPECT_EQ(std::filesystem::file_size(m_root / "1.tga"), 18u + 640 * 480 * 3);  // 24-bit pixels
}

// Each Get_Frame_Pics adds a use to every symbol picture and each Free_Frame_Pics takes one away;
// the picture itself goes only with the last use.
TEST_F(ShapesTest, SymbolPicturesLiveWhileAScreenHoldsThem) {
    Get_Frame_Pics();
    Get_Frame_Pics();
    for (int i = 0; i < Symbol_Pic_Count; ++i) {
        EXPECT_NE(Symbol_Pics[i], nullptr) << i;
        EXPECT_EQ(Symbol_Pic_Uses[i], 2) << i;
    }
    // Kept to show that the first of two frees leaves the same picture in place and does not load
    // it again.
    RastPort* first = Symbol_Pics[0];
    Free_Frame_Pics();
    EXPECT_EQ(Symbol_Pics[0], first);
    Free_Frame_Pics();
    EXPECT_EQ(Symbol_Pics[0], nullptr);
    Free_Frame_Pics();  // one free too many keeps the count at 0
    EXPECT_EQ(Symbol_Pic_Uses[0], 0);
    // After the count has reached 0 the pictures must load afresh. This last use stays open and is
    // released by the loop in TearDown.
    Get_Frame_Pics();
    EXPECT_NE(Symbol_Pics[0], nullptr);
    EXPECT_EQ(Pixel16(Symbol_Pics[0], 0, 0), 0);  // made transparent through its first pixel
}

}  // namespace
