// The scroll ball: placement from values and positions, rolling frames, the drag loop on
// scripted input, the value tag, the hop-in and its arcs, and drawing into a shifted picture.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

using kittest::KitTest;
using kittest::MoveTo;
using kittest::Player;
using qv57test::Pixel16;

std::vector<int32_t> shown_values;
void record_value() {
    shown_values.push_back(Scroll_View_Shown_Value);
}

class ScrollBallTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Load_Frame_Corners();
        Spielfunktionen[9] = 1;  // no hop unless a test asks for it
        RastPort* back = Pattern(0x4208);
        Blit(back, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(back);
        shown_values.clear();
    }
    void TearDown() override {
        Scroll_View_Free(&ball);
        KitTest::TearDown();
    }
    // A ball of `values` values on a track of `track` pixels at (200, 300).
    void Layout(int32_t values, int32_t track, int32_t ball_width) {
        ball = Scroll_View{};
        ball.view_x = 200, ball.view_y = 300;
        ball.view_width = int16_t(track + 8), ball.view_height = 24;
        ball.ball_x_offset = 4, ball.ball_y_offset = 4;
        ball.frame_width = 16, ball.frame_height = 16, ball.frame_count = 16;
        ball.x_min = 0, ball.x_max = int16_t(values - 1);
        ball.track_width = int16_t(track), ball.track_height = 16;
        ball.ball_width = int16_t(ball_width);
        ball.callback = record_value;
    }
    // The ball's centre on the screen.
    int32_t BallX() const { return ball.view_x + ball.ball_x_offset + ball.ball_x + 8; }
    int32_t BallY() const { return ball.view_y + ball.ball_y_offset + 8; }
    Scroll_View ball;
};

TEST_F(ScrollBallTest, ValuesAndPositionsPlaceTheBall) {
    Layout(11, 149, 20);
    ASSERT_TRUE(Scroll_View_Init(&ball, ScreenRP, 0, 0));
    const struct {
        int32_t value, position;
        int32_t want_value, want_position;
    } cases[] = {
        {10, -1, 10, 129}, {5, -1, 5, 64}, {0, -1, 0, 0},
        {12, -1, 10, 129},  // above the range: the last value
        {-3, -1, 0, 0},
        {0, 500, 10, 129},  // past the track's end: the last value
        {0, 64, 5, 64},     {0, -20, 0, 0},
    };
    for (const auto& c : cases) {
        Scroll_View_Draw(&ball, ScreenRP, c.value, c.position, 0, -1, 0, 1);
        EXPECT_EQ(ball.x_value, c.want_value) << c.value << "," << c.position;
        EXPECT_EQ(ball.ball_x, c.want_position) << c.value << "," << c.position;
    }
    // A ball narrower than a value's cell sits in the middle of the cell; one value centres it.
    Layout(5, 100, 10);
    ASSERT_TRUE(Scroll_View_Init(&ball, ScreenRP, 2, 0));
    EXPECT_EQ(ball.ball_x, 90 / 4 / 2 + 2 * 90 / 4 - 5);
    ball.x_max = 0;
    Scroll_View_Draw(&ball, ScreenRP, 0, -1, 0, -1, 0, 1);
    EXPECT_EQ(ball.ball_x, 45);
}

TEST_F(ScrollBallTest, TheBallRollsThroughItsFramesInTheSheet) {
    // An own sheet of 2 x 2 cells, each a colour of its own around a keyed corner.
    RastPort* sheet = Open_Lock_RP(32, 32, 16);
    const uint16_t colours[4] = {0x1F00, 0x07E0, 0x001F, 0xF81F};
    for (int f = 0; f < 4; ++f) Bar(sheet, 16 * (f / 2), 16 * (f % 2), 16, 16, colours[f]);
    Bar(sheet, 0, 0, 1, 1, 0x1234);
    Layout(100, 200, 16);
    ball.sheet = sheet;
    ball.sheet_owned = 1;
    ball.frames_per_column = 2, ball.row_step = 1, ball.frame_count = 4;
    ASSERT_TRUE(Scroll_View_Init(&ball, ScreenRP, 50, 0));
    auto shown_colour = [&] { return Pixel16(ball.work, ball.ball_x_offset + ball.ball_x + 8, 12); };
    EXPECT_EQ(shown_colour(), colours[0]);
    // Three pixels to the right: three frames on; back by five: wrapped around.
    Scroll_View_Draw(&ball, ScreenRP, 0, ball.ball_x + 3, 0, -1, 1, 0);
    EXPECT_EQ(ball.frame, 3);
    EXPECT_EQ(shown_colour(), colours[3]);
    Scroll_View_Draw(&ball, ScreenRP, 0, ball.ball_x - 5, 0, -1, 1, 0);
    EXPECT_EQ(ball.frame, 2);
    EXPECT_EQ(shown_colour(), colours[2]);
    // Without animation the frame stays.
    Scroll_View_Draw(&ball, ScreenRP, 0, ball.ball_x + 7, 0, -1, 0, 0);
    EXPECT_EQ(ball.frame, 2);
    // The work picture reaches the screen at the view.
    EXPECT_EQ(Pixel16(Back_RP, ball.view_x + ball.ball_x_offset + ball.ball_x + 8, ball.view_y + 12), colours[2]);
    Scroll_View_Free(&ball);
    EXPECT_EQ(ball.sheet, sheet);  // the caller's sheet stays
    Free_RP(sheet);
    ball.sheet = nullptr;
}

TEST_F(ScrollBallTest, AClickBesideTheBallStepsByOne) {
    Layout(11, 149, 20);
    ASSERT_FALSE(Scroll_View_Check(&ball, ScreenRP, 3, -1));  // the first poll draws
    ASSERT_NE(ball.sheet, nullptr);
    EXPECT_EQ(ball.x_value, 3);
    for (int click = 1; click <= 2; ++click) {
        shown_values.clear();
        MoveTo(BallX() + 30, BallY());
        host::headless::injectMouseButton(0, true);
        Player player([&](Player& p) {
            p.Until([&] { return !shown_values.empty(); });
            p.Button(0, false);
        });
        EXPECT_TRUE(Scroll_View_Check(&ball, ScreenRP, -1, -1));
        EXPECT_EQ(ball.x_value, 3 + click);
        EXPECT_EQ(shown_values, (std::vector<int32_t>{3 + click, -1}));
    }
    // Left of the ball: one down.
    MoveTo(ball.view_x + 2, BallY());
    host::headless::injectMouseButton(0, true);
    {
        Player player([&](Player& p) {
            p.Until([&] { return ball.x_value == 4; });
            p.Button(0, false);
        });
        EXPECT_TRUE(Scroll_View_Check(&ball, ScreenRP, -1, -1));
    }
    EXPECT_EQ(ball.x_value, 4);
    // Without a button nothing changes.
    EXPECT_FALSE(Scroll_View_Check(&ball, ScreenRP, -1, -1));
}

TEST_F(ScrollBallTest, DraggingPastTheEndStopsAtTheLastValue) {
    Layout(11, 149, 20);
    Scroll_View_Check(&ball, ScreenRP, 0, -1);
    MoveTo(BallX(), BallY());
    host::headless::injectMouseButton(0, true);
    std::atomic<bool> moved{false};
    {
        Player player([&](Player& p) {
            p.Polled(1);
            MoveTo(620, BallY());
            moved = true;
            p.Until([&] { return ball.x_value == 10; });
            p.Button(0, false);
        });
        EXPECT_TRUE(Scroll_View_Check(&ball, ScreenRP, -1, -1));
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(ball.x_value, 10);
    EXPECT_EQ(ball.ball_x, 129);
    EXPECT_NE(ball.frame, 0);  // it rolled
    EXPECT_EQ(shown_values.back(), -1);
    KeepScreen("kit2_scroll_ball");
}

TEST_F(ScrollBallTest, TheValueTagShowsTheValuePlusOneAndGoesAgain) {
    Layout(11, 149, 20);
    ball.callback = nullptr;
    Scroll_View_Check(&ball, ScreenRP, 4, -1);
    RastPort* before = Open_Lock_RP(640, 480, 16);
    Blit(Back_RP, 0, 0, 640, 480, before, 0, 0);
    Scroll_View_Shown_Record = &ball;
    Scroll_View_Shown_Value = 4;
    Scroll_View_Value_Tag();
    const int32_t tx = ball.view_x + ball.ball_x_offset + ball.ball_x - 13, ty = ball.view_y + ball.ball_y_offset - 7;
    EXPECT_NE(Hash(Back_RP, tx, ty, 15, 7), Hash(before, tx, ty, 15, 7));
    Scroll_View_Shown_Value = -1;
    Scroll_View_Value_Tag();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (Pixel16(Back_RP, x, y) != Pixel16(before, x, y)) ADD_FAILURE() << x << "," << y;
    Free_RP(before);
}

TEST_F(ScrollBallTest, BothRangesEmptyMeansNoSheetAndNoDrawing) {
    Layout(1, 149, 20);
    const uint64_t before = Hash(Back_RP);
    EXPECT_FALSE(Scroll_View_Init(&ball, ScreenRP, 0, 0));
    EXPECT_EQ(ball.sheet, nullptr);
    EXPECT_FALSE(Scroll_View_Check(&ball, ScreenRP, 0, 0));
    EXPECT_EQ(Hash(Back_RP), before);
    EXPECT_TRUE(shown_values.empty());
}

// A 12 x 10 piece of a sheet flown in five steps, with a shadow 4 pixels right and down: at the
// end it stands at its goal, the way behind it shows the background again, and its shadow is
// the background darkened.
TEST_F(ScrollBallTest, AFlownPictureEndsAtItsGoalWithItsShadow) {
    RastPort* sheet = Open_Lock_RP(40, 20, 16);
    Bar(sheet, 0, 0, 40, 20, 0);  // the key colour, read at the piece's corner
    Bar(sheet, 21, 6, 10, 8, 0xF800);
    RastPort* shadow = Open_Lock_RP(12, 10, 16);
    Bar(shadow, 0, 0, 12, 10, 0x0001);
    RastPort* background = Pattern(0x4208);
    Blit(background, 0, 0, 640, 480, ScreenRP, 0, 0);
    Fly_Picture(sheet, 20, 5, 12, 10, background, 100, 100, 300, 200, 5, 0, shadow, 4, 4);
    EXPECT_EQ(Pixel16(Back_RP, 301, 201), 0xF800) << "the piece at its goal";
    EXPECT_EQ(Pixel16(Back_RP, 300, 200), Pixel16(background, 300, 200)) << "the key colour lets the back show";
    for (auto [x, y] : {std::pair{101, 101}, {181, 141}, {141, 121}})
        EXPECT_EQ(Pixel16(Back_RP, x, y), Pixel16(background, x, y)) << "the way at " << x << "," << y;
    EXPECT_NE(Pixel16(Back_RP, 314, 212), Pixel16(background, 314, 212)) << "the shadow";
    EXPECT_EQ(Pixel16(Back_RP, 317, 215), Pixel16(background, 317, 215)) << "beyond the shadow";
    Free_RP(background);
    Free_RP(shadow);
    Free_RP(sheet);
}

TEST_F(ScrollBallTest, BounceOffsetRunsOneArcPerHop) {
    const int32_t arc[17] = {0, 11, 21, 32, 42, 53, 61, 67, 70, 67, 61, 53, 42, 32, 21, 11, 0};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(Bounce_Offset(100, 0, i == 0), 100 - arc[i]) << i;
    // The hop has run out: the next call starts a new one, here at phase 5 (7 steps).
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Bounce_Offset(100, 5, 0), 100 - (arc[5 + i] - arc[5])) << i;
    EXPECT_EQ(Bounce_Offset(100, 2, 0), 100);  // a new hop at 2 starts on its base
    EXPECT_EQ(Bounce_Offset(100, 2, 0), 100 - (arc[3] - arc[2]));
    EXPECT_EQ(Bounce_Offset(100, 9, 1), 100);  // a phase without steps: no hop
}

TEST_F(ScrollBallTest, TheBallHopsInUnlessSwitchNineIsSet) {
    Layout(11, 149, 20);
    ball.hop = 1;
    Lcg_State = 0;
    ASSERT_TRUE(Scroll_View_Init(&ball, ScreenRP, 5, 0));
    EXPECT_EQ(Lcg_State, 0u);  // switch 9 set: no start point drawn
    Scroll_View_Free(&ball);

    Spielfunktionen[9] = 0;
    RastPort* back = Pattern(0x4208);
    Blit(back, 0, 0, 640, 480, ScreenRP, 0, 0);
    Layout(11, 149, 20);
    ball.hop = 1;
    ASSERT_TRUE(Scroll_View_Init(&ball, ScreenRP, 5, 0));
    EXPECT_NE(Lcg_State, 0u);
    // After the hop the ball lies on its target and nothing of the path is left.
    EXPECT_EQ(Hash(Back_RP, ball.view_x, ball.view_y, ball.view_width, ball.view_height), Hash(ball.work));
    EXPECT_EQ(Hash(Back_RP, 0, 360, 640, 120), Hash(back, 0, 360, 640, 120));
    Free_RP(back);
}

TEST_F(ScrollBallTest, MovedIntoAShiftedPictureTheBallIsDrawnThere) {
    Layout(11, 149, 20);
    Scroll_View_Check(&ball, ScreenRP, 7, -1);
    RastPort* table = Open_Lock_RP(440, 320, 16);
    Bar(table, 0, 0, 440, 320, 0x3333);
    shown_values.clear();
    Scroll_View_Move(&ball, table, 100, 60);
    EXPECT_EQ(ball.view_x, 200);  // restored
    EXPECT_EQ(Hash(table, 100, 240, ball.view_width, ball.view_height), Hash(ball.work));
    EXPECT_TRUE(shown_values.empty());  // no callbacks in move mode
    Free_RP(table);
}

}  // namespace
