#include "platform/display/regions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "datakit/qv57/league_data.h"
#include "datakit/qv57/start_art.h"
#include "host/headless.h"
#include "platform/display/blit.h"
#include "platform/system/clock_dial.h"
#include "platform/display/effects.h"
#include "platform/text/font.h"
#include "platform/system/pointer.h"
#include "platform/display/rastport.h"
#include "platform/display/sheets.h"
#include "platform/system/tests/platform_test_util.h"
#include "league/editor_daten.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;

uint16_t regions_zero(int32_t, int32_t) {
    return 0;
}

class RegionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        Sheet_Slots_Clear();
    }
    Screen screen;
};

TEST_F(RegionsTest, AnimationSlotsPlayOnTheScreenOnly) {
    // A pointer must be shown for the slots to play; a one-pixel shape far away will do.
    Pointer_Start();
    RastPort* shape_pixels = Make_Picture(1, 1, 16, regions_zero);
    Pointer_Shape shape{};
    shape.w = shape.h = 1, shape.n = 1;
    shape.frames = shape_pixels;
    shape.save_under = Make_Picture(2, 1, 16, regions_zero);
    Pointer_Set_Shape(&shape);
    RastPort* strip = Make_Picture(
        12, 2, 16, [](int32_t x, int32_t) -> uint16_t { return static_cast<uint16_t>(1 + x / 4); });
    Anim_Set(strip, 50, 60, 4, 2, 3, 1, 4, 1);
    EXPECT_EQ(Anim_Slots[1].active.load(), 1);
    EXPECT_EQ(Anim_Slots[1].ticks_per_frame, 1);
    for (uint16_t want : {1, 2, 3, 1}) {
        Pointer_Anim_Step();
        EXPECT_EQ(screen.shown(50, 60), want);
        EXPECT_EQ(screen.back(50, 60), 0);  // the slots never reach Back_RP
    }
    Anim_Slots[1].step = -1;
    Pointer_Anim_Step();
    Pointer_Anim_Step();
    EXPECT_EQ(Anim_Slots[1].frame, 2);  // backwards past 0 wraps to the last frame
    Anim_Clear(1);
    EXPECT_EQ(Anim_Slots[1].active.load(), 0);
    EXPECT_EQ(Anim_Slots[1].strip, strip);
    Anim_Start(1);
    EXPECT_EQ(Anim_Slots[1].active.load(), 1);
    Anim_Stop(1);
    EXPECT_EQ(Anim_Slots[1].strip, nullptr);
    Pointer_Stop();
    for (RastPort* rp : {strip, shape_pixels, shape.save_under}) Free_RP(rp);
}

TEST_F(RegionsTest, ComposedFramesHoldTheBackground) {
    RastPort* background = Make_Picture(20, 10, 16, [](int32_t, int32_t) -> uint16_t { return 0x0101; });
    RastPort* strip = Make_Picture(8, 2, 16, [](int32_t x, int32_t) -> uint16_t {
        return x % 4 == 0 ? 0x7777 : (x % 4 == 1 ? 0x2222 : 0x7777);
    });
    Compose_Frames(background, strip, 5, 5, 4, 2, 2);
    EXPECT_EQ(Pixel16(strip, 0, 0), 0x0101);  // the key colour of the first pixel became background
    EXPECT_EQ(Pixel16(strip, 1, 0), 0x2222);
    EXPECT_EQ(Pixel16(strip, 4, 1), 0x0101);
    Free_RP(background);
    Free_RP(strip);
}

TEST_F(RegionsTest, StackImagesAndPops) {
    Saved_Area_Depth = 2;
    Saved_Area_Stack[1] = {Make_Picture(10, 20, 16, [](int32_t, int32_t) -> uint16_t { return 0x1111; }), 100,
                           100};
    Saved_Area_Stack[2] = {Make_Picture(10, 20, 16, [](int32_t, int32_t) -> uint16_t { return 0x2222; }), 100,
                           100};
    Draw_Stack_Image(100, 100, 10, 5012);  // 5000 more selects the level below: 12 rows of it
    EXPECT_EQ(screen.shown(100, 111), 0x1111);
    EXPECT_EQ(screen.shown(100, 112), 0);
    Draw_Stack_Image(100, 100, 10, 3);
    EXPECT_EQ(screen.shown(105, 102), 0x2222);
    Pop_Image_Set();
    EXPECT_EQ(Saved_Area_Depth, 1);
    EXPECT_EQ(Saved_Area_Stack[2].picture, nullptr);
    Pop_Image_Set();
    Pop_Image_Set();
    EXPECT_EQ(Saved_Area_Depth, 0);
    EXPECT_EQ(Right_Align_X("whatever", 40), 41);
}

TEST_F(RegionsTest, ClockHandAdvancesEveryTwoTicksAndLightsMarks) {
    Uhr.active = 1;
    Uhr.hand = 1;
    Uhr.fill = 60;
    Uhr.marks_per_turn = 3;
    Uhr.full = 0;
    for (auto& mark : Uhr.lit) mark = 0;
    Clock_Step();
    EXPECT_EQ(Uhr.hand, 1);
    Clock_Step();
    EXPECT_EQ(Uhr.hand, 0);
    Clock_Step();
    Clock_Step();  // passes mark 0: back to 59 and three marks lit from the end
    EXPECT_EQ(Uhr.hand, 59);
    EXPECT_EQ(Uhr.fill, 57);
    EXPECT_TRUE(Uhr.lit[59] && Uhr.lit[58] && Uhr.lit[57]);
    EXPECT_FALSE(Uhr.lit[56]);
    EXPECT_EQ(Uhr.full, 0);
    Uhr.active = 0;
    Clock_Step();
    EXPECT_EQ(Uhr.hand, 59);
}

TEST_F(RegionsTest, ProportionalSheets) {
    // Marker colour 0xF81F in row 0 closes each cell: code 32 is 2 wide, 33 is 3, 34 is 1.
    RastPort* sheet = Make_Picture(10, 8, 16, [](int32_t x, int32_t y) -> uint16_t {
        if (y == 0) return (x == 0 || x == 3 || x == 7 || x == 9) ? 0xF81F : 0;
        if (y >= 4) return 0x0010;  // a second band of 4 rows
        return 0x07E0;
    });
    EXPECT_EQ(Sheet_Font_Index(sheet), 0);
    EXPECT_EQ(Sheet_Font_Index(sheet), 0);  // sheets are told apart by their size
    EXPECT_EQ(Sheet_Char_Width(sheet, 32), 2);
    EXPECT_EQ(Sheet_Char_Width(sheet, 33), 3);
    EXPECT_EQ(Sheet_Char_Width(sheet, 34), 1);
    EXPECT_EQ(Sheet_Text_Width(sheet, " !"), 2 + 3 + 1);
    RastPort* target = Make_Picture(20, 6, 16, regions_zero);
    Print_Sheet_Text(sheet, -1, 4, 8, 0xFFFF, 1, target, "!\"", 0, 3);  // only 3 rows left: cut
    EXPECT_NE(Pixel16(target, 0, 3), 0);
    EXPECT_EQ(Pixel16(target, 3, 3), 0);  // one pixel after the 3-wide glyph
    EXPECT_NE(Pixel16(target, 4, 3), 0);
    // Row 0 of the glyph is the marker row (empty here): only the second band's blend at
    // level 8 reaches it; below it the glyph is filled and the blend of equal colours keeps it.
    EXPECT_EQ(Pixel16(target, 0, 3), 0x7BEF);
    EXPECT_EQ(Pixel16(target, 0, 4), 0xFFFF);
    // Six sizes: the sixth finds no slot.
    std::vector<RastPort*> others;
    for (int i = 1; i <= 5; ++i)
        others.push_back(Make_Picture(10 + i, 2, 16, [](int32_t, int32_t) -> uint16_t { return 1; }));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Sheet_Font_Index(others[static_cast<size_t>(i)]), i + 1);
    EXPECT_EQ(Sheet_Font_Index(others[4]), -1);
    EXPECT_EQ(Sheet_Text_Width(others[4], "a"), -1);
    for (RastPort* rp : others) Free_RP(rp);
    Free_RP(sheet);
    Free_RP(target);
}

// The start screens' label sheet carries every letter of the clubs' and towns' names, the
// umlauts and the sharp s among them.
const datakit::qv57::Picture565* g_label = nullptr;

TEST_F(RegionsTest, TheLabelSheetCarriesEveryLetterOfTheClubsNames) {
    const datakit::qv57::Picture565 label = datakit::qv57::labelSheet(1600, 23);
    g_label = &label;
    RastPort* sheet = Make_Picture(1600, 23, 16, [](int32_t x, int32_t y) { return g_label->at(x, y); });
    Sheet_Slots_Clear();
    ASSERT_GE(Sheet_Font_Index(sheet), 0);
    auto world = std::make_unique<Editor_Daten_Block>();
    datakit::qv57::fillWorld(*world);
    std::string letters;
    for (const auto& name : world->Teamnamen) letters.append(name, strnlen(name, sizeof name));
    for (const auto& name : world->Kurznamen) letters.append(name, strnlen(name, sizeof name));
    ASSERT_NE(letters.find('\x81'), std::string::npos) << "the names hold an umlaut";
    for (const unsigned char c : letters) EXPECT_GT(Sheet_Char_Width(sheet, c), 0) << int(c);
    Free_RP(sheet);
    Sheet_Slots_Clear();
}

}  // namespace
