/*
 * Checks the copying, filling and recolouring routines on pictures in memory and on the headless
 * screen. The tests build small pictures with known pixels, run one routine and compare single
 * pixels with values worked out by hand. Where the target is ScreenRP, they look at the display
 * and at Back_RP separately, because a screen operation has to leave both in step. The last test
 * calls the line and memory kernels directly and needs no screen.
 */
#include "platform/display/blit.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/headless.h"
#include "host/window.h"
#include "platform/display/colours.h"
#include "platform/display/kernels.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;
using qv57test::TraceRecorder;

// Gives a pixel a value that tells its position and is not 0, so it cannot be taken for a
// transparent one. Values repeat beyond 100 columns: 100, 0 and 0, 1 both give 101. At 639, 479
// the value is 48540, which still fits 16 bits.
uint16_t coords(int32_t x, int32_t y) {
    return static_cast<uint16_t>(1 + x + y * 100);
}
uint16_t zero(int32_t, int32_t) {
    return 0;
}

// The test framework builds a new fixture for each test, so screen and trace start afresh; a
// screen that failed to open ends the test in SetUp.
class BlitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.ok()); }
    Screen screen;
    TraceRecorder trace;
};

// The source is 50 x 40 and the destination 30 x 20, so either one can be the limit. In the second
// case dx = -3 and dy = -4 move the source from 5, 5 to 8, 9 and shrink 10 x 10 to 7 x 6.
TEST_F(BlitTest, ClippingMovesTheSourceOriginWithTheDestination) {
    BitMap src{}, dst{};
    src.width = 50, src.height = 40, dst.width = 30, dst.height = 20;
    struct Case {
        // The e fields are the values expected after clipping.
        int32_t sx, sy, w, h, dx, dy;
        int result;
        int32_t esx, esy, ew, eh, edx, edy;
    };
    const Case cases[] = {
        {5, 5, 10, 10, 2, 3, 1, 5, 5, 10, 10, 2, 3},      // wholly inside: unchanged
        {5, 5, 10, 10, -3, -4, 1, 8, 9, 7, 6, 0, 0},      // partly left of and above the destination
        {-2, -3, 10, 10, 0, 0, 1, 0, 0, 8, 7, 2, 3},      // partly outside the source
        {0, 0, 50, 40, 25, 15, 1, 0, 0, 5, 5, 25, 15},    // cut at the destination's right and bottom
        {45, 0, 10, 10, 0, 0, 1, 45, 0, 5, 10, 0, 0},     // cut at the source's right
        {0, 0, 10, 10, 30, 0, 0, 0, 0, 10, 10, 30, 0},    // starts beyond the destination
        {0, 0, 10, 10, -10, 0, 0, 0, 0, 10, 10, -10, 0},  // ends before it
        {-10, 0, 10, 10, 0, 0, 0, -10, 0, 10, 10, 0, 0},  // nothing of the source
    };
    for (const Case& c : cases) {
        int32_t sx = c.sx, sy = c.sy, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
        EXPECT_EQ(Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, &src, &dst), c.result);
        // For a rejected copy only the result counts; the coordinates it leaves behind are not
        // compared.
        if (!c.result) continue;
        EXPECT_EQ(sx, c.esx);
        EXPECT_EQ(sy, c.esy);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
        EXPECT_EQ(dx, c.edx);
        EXPECT_EQ(dy, c.edy);
    }
    // The left edge loses 5 of the 10 columns, and from row 2 only 18 of the 30 rows fit the
    // height of 20.
    int32_t x = -5, y = 2, w = 10, h = 30;
    EXPECT_EQ(Clip_Rect(&dst, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 18);
}

TEST_F(BlitTest, MemoryCopiesOfEveryDepthAndWidth) {
    for (int32_t depth : {8, 15, 16}) {
        // Odd and even widths, up to the full source row, which ends exactly at the destination's
        // right edge.
        for (int32_t w : {1, 3, 4, 10}) {
            RastPort* src = Make_Picture(10, 6, depth, coords);
            RastPort* dst = Make_Picture(12, 8, depth, zero);
            Blit(src, 0, 1, w, 4, dst, 2, 3);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 12; ++x) {
                    // Pixels around the copied rectangle are compared too, so a row written too
                    // far shows up.
                    const bool inside = x >= 2 && x < 2 + w && y >= 3 && y < 7;
                    // The source starts at row 1, hence the added 1: destination pixel 2, 3 must
                    // hold coords(0, 1), which is 101.
                    uint16_t want = inside ? coords(x - 2, y - 3 + 1) : 0;
                    // An 8-bit picture keeps the low byte only: 301 is stored as 45.
                    if (depth == 8) want &= 0xFF;
                    ASSERT_EQ(Pixel16(dst, x, y), want) << depth << " " << w << " " << x << "," << y;
                }
            Free_RP(src);
            Free_RP(dst);
        }
    }
}

TEST_F(BlitTest, ScreenCopiesMirrorIntoTheBackBuffer) {
    RastPort* src = Make_Picture(9, 5, 16, coords);
    // Both the column and the width are odd, so the copy neither starts nor ends on a pair of
    // pixels.
    Blit(src, 0, 0, 9, 5, ScreenRP, 101, 50);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(screen.shown(101 + x, 50 + y), coords(x, y));
            EXPECT_EQ(screen.back(101 + x, 50 + y), coords(x, y));
        }
    // Reading the screen reads Back_RP; a screen-to-screen copy goes through it too.
    RastPort* copy = Make_Picture(9, 5, 16, zero);
    Blit(ScreenRP, 101, 50, 9, 5, copy, 0, 0);
    EXPECT_EQ(Pixel16(copy, 8, 4), coords(8, 4));
    // Source and destination do not overlap here, so the order in which rows are copied plays no
    // part.
    Blit(ScreenRP, 101, 50, 9, 5, ScreenRP, 0, 0);
    EXPECT_EQ(screen.shown(8, 4), coords(8, 4));
    EXPECT_EQ(screen.back(8, 4), coords(8, 4));
    Free_RP(src);
    Free_RP(copy);
}

TEST_F(BlitTest, FifteenBitPicturesAreConvertedOntoTheSixteenBitScreen) {
    // White, full red and a blue of 16. In the converted blue the bit 0x10 appears a second time
    // as 0x20, the lowest green bit, hence 0x0030.
    RastPort* src = Make_Picture(3, 1, 15, [](int32_t x, int32_t) -> uint16_t {
        const uint16_t v[] = {0x7FFF, 0x7C00, 0x0010};
        return v[x];
    });
    Blit(src, 0, 0, 3, 1, ScreenRP, 0, 0);
    EXPECT_EQ(screen.shown(0, 0), 0xFFFF);
    EXPECT_EQ(screen.shown(1, 0), 0xF800);
    EXPECT_EQ(screen.shown(2, 0), 0x0030);
    EXPECT_EQ(screen.back(2, 0), 0x0030);
    // The differing depths are traced once for the copy, although the picture is still drawn.
    EXPECT_EQ(trace.count("Blit: sbm->BitPlanes!=zbm->BitPlanes"), 1);
    Free_RP(src);
}

TEST_F(BlitTest, BlitInsideABlitReturnsWithoutDrawing) {
    // A paint message handled by the pump inside Blit repaints through Blit again: that
    // inner copy is dropped.
    RastPort* src = Make_Picture(4, 4, 16, [](int32_t, int32_t) -> uint16_t { return 0x1234; });
    Blit(src, 0, 0, 4, 4, Back_RP, 200, 200);  // Back_RP holds it, the display not yet
    host::Rect r{200, 200, 204, 204};
    // Marks the area as needing paint, so the message is waiting when the next Blit runs the pump.
    host::invalidateRect(*Main_Window, &r, false);
    Blit(src, 0, 0, 1, 1, ScreenRP, 0, 0);
    EXPECT_EQ(screen.shown(0, 0), 0x1234);
    EXPECT_EQ(screen.shown(200, 200), 0);   // the repaint inside the blit did not draw
    Blit(src, 0, 0, 1, 1, ScreenRP, 0, 0);  // the next pump handles nothing nested
    Free_RP(src);
}

TEST_F(BlitTest, TransparentCopies) {
    for (int32_t depth : {8, 16}) {
        // Even columns hold 7 and odd ones 0, the transparent value, so column 1 must keep the
        // destination's 3.
        RastPort* src =
            Make_Picture(4, 1, depth, [](int32_t x, int32_t) -> uint16_t { return x % 2 ? 0 : 7; });
        RastPort* dst = Make_Picture(4, 1, depth, [](int32_t, int32_t) -> uint16_t { return 3; });
        Blit_Transp(src, 0, 0, 4, 1, dst, 0, 0, 0);
        EXPECT_EQ(Pixel16(dst, 0, 0), 7);
        EXPECT_EQ(Pixel16(dst, 1, 0), 3);
        Free_RP(src);
        Free_RP(dst);
    }
    // Unlike Blit, the transparent copy does not convert: with differing depths it leaves a trace
    // line and draws nothing.
    RastPort* a = Make_Picture(2, 1, 8, coords);
    RastPort* b = Make_Picture(2, 1, 16, zero);
    Blit_Transp(a, 0, 0, 2, 1, b, 0, 0, 0);
    EXPECT_EQ(Pixel16(b, 0, 0), 0);
    EXPECT_EQ(trace.count("Blit_Transp: sbm->BitPlanes!=zbm->BitPlanes"), 1);
    RastPort* s = Make_Picture(2, 1, 16, [](int32_t x, int32_t) -> uint16_t { return x ? 0 : 0x4444; });
    // The background comes first, so the transparent right pixel has something to show in the
    // display and in Back_RP.
    Bar(ScreenRP, 300, 300, 2, 1, 0x1111);
    Blit_Transp(s, 0, 0, 2, 1, ScreenRP, 300, 300, 0);
    EXPECT_EQ(screen.shown(300, 300), 0x4444);
    EXPECT_EQ(screen.shown(301, 300), 0x1111);
    EXPECT_EQ(screen.back(301, 300), 0x1111);
    Free_RP(a);
    Free_RP(b);
    Free_RP(s);
}

TEST_F(BlitTest, BarFillsAndConvertsOnFifteenBitPictures) {
    RastPort* p16 = Make_Picture(5, 3, 16, zero);
    RastPort* p15 = Make_Picture(4, 3, 15, zero);
    // The picture has three rows, so of the five asked for only rows 1 and 2 are filled.
    Bar(p16, 1, 1, 3, 5, 0xABCD);
    // Starting at -2, a width of 4 leaves columns 0 and 1. The colour is given as 5-6-5 and stored
    // as 5-5-5, so 0xFFFF becomes 0x7FFF.
    Bar(p15, -2, 0, 4, 1, 0xFFFF);
    EXPECT_EQ(Pixel16(p16, 0, 1), 0);
    EXPECT_EQ(Pixel16(p16, 1, 1), 0xABCD);
    EXPECT_EQ(Pixel16(p16, 3, 2), 0xABCD);
    EXPECT_EQ(Pixel16(p16, 4, 2), 0);
    EXPECT_EQ(Pixel16(p15, 0, 0), 0x7FFF);
    EXPECT_EQ(Pixel16(p15, 1, 0), 0x7FFF);
    EXPECT_EQ(Pixel16(p15, 2, 0), 0);
    // Cut to 10 x 10 at the bottom right corner of the screen.
    Bar(ScreenRP, 630, 470, 20, 20, 0xF800);
    EXPECT_EQ(screen.shown(639, 479), 0xF800);
    EXPECT_EQ(screen.back(630, 470), 0xF800);
    EXPECT_EQ(screen.shown(629, 479), 0);
    Free_RP(p16);
    Free_RP(p15);
}

TEST_F(BlitTest, ColourEffectsInTheirFourModes) {
    // Runs one mode on two equal pixels side by side and returns the one at x. Modes 1 and 3
    // depend on whether x + y is even, so x = 0 and x = 1 show both halves of their pattern.
    auto run = [](int32_t mode, uint16_t pixel, int32_t percent, int32_t brightness, int32_t x) {
        RastPort* s = Make_Picture(2, 1, 16, nullptr);
        RastPort* d = Make_Picture(2, 1, 16, zero);
        reinterpret_cast<uint16_t*>(s->bitmap->plane)[0] = pixel;
        reinterpret_cast<uint16_t*>(s->bitmap->plane)[1] = pixel;
        // The same percentage goes to all three colour channels.
        Blit_Col(s, 0, 0, 2, 1, d, 0, 0, mode, percent, percent, percent, brightness);
        const uint16_t out = Pixel16(d, x, 0);
        Free_RP(s);
        Free_RP(d);
        return out;
    };
    // White: s = 15 + 15 + 15 = 45, L = 30; darker s' = 7 + 7 + 7 = 21, L' = 14.
    EXPECT_EQ(run(0, 0xFFFF, 0, 0, 0), (30 << 11) | (60 << 5) | 30);
    EXPECT_EQ(run(1, 0xFFFF, 0, 0, 0), (14 << 11) | (28 << 5) | 14);  // x + y even: the darker grey
    EXPECT_EQ(run(1, 0xFFFF, 0, 0, 1), (30 << 11) | (60 << 5) | 30);
    // 75 % of 30 is 22.5, cut to 22. Green has six bits, so its 22 is doubled by shifting one
    // place further.
    EXPECT_EQ(run(2, 0xFFFF, 75, 0, 0), (22 << 11) | (22 << 6) | 22);  // n = 30, 75 % of it
    // Each channel of 0x0821 is 1 and 10 % of that is 0; the result is raised to 1 because 0 would
    // turn the pixel transparent.
    EXPECT_EQ(run(2, 0x0821, 10, 0, 0), 1);  // a result of 0 from a pixel that was not 0
    EXPECT_EQ(run(3, 0xFFFF, 0, 0, 0), 0xFFFF);
    // Every second pixel has its channels halved: 31 becomes 15 and 63 becomes 31.
    EXPECT_EQ(run(3, 0xFFFF, 0, 0, 1), (15 << 11) | (31 << 5) | 15);
    EXPECT_EQ(run(3, 0x0821, 0, 0, 1), 1);
    for (int32_t mode : {0, 1, 2, 3}) EXPECT_EQ(run(mode, 0, 50, 5, 0), 0);  // transparency survives
    EXPECT_EQ(run(4, 0xFFFF, 0, 0, 0), 0);                                   // other modes draw nothing
}

TEST_F(BlitTest, SwapColorOnlyInsideItsRectangle) {
    RastPort* p = Make_Picture(6, 6, 16, [](int32_t, int32_t) -> uint16_t { return 5; });
    // Columns 2 and 3 of rows 3 and 4 change from 5 to 9; the same colour outside them has to
    // stay.
    Swap_Color(p, 2, 3, 2, 2, 5, 9);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(Pixel16(p, x, y), (x >= 2 && x < 4 && y >= 3 && y < 5) ? 9 : 5) << x << "," << y;
    RastPort* p15 = Make_Picture(2, 1, 15, [](int32_t, int32_t) -> uint16_t { return 5; });
    Swap_Color(p15, 0, 0, 2, 1, 5, 9);  // a 15-bit picture on a 16-bit display is left alone
    EXPECT_EQ(Pixel16(p15, 0, 0), 5);
    Bar(ScreenRP, 10, 10, 4, 1, 0x00FF);
    // Two pixels in the middle of a bar of four, so both neighbours prove the limits.
    Swap_Color(ScreenRP, 11, 10, 2, 1, 0x00FF, 0xFF00);
    EXPECT_EQ(screen.shown(10, 10), 0x00FF);
    EXPECT_EQ(screen.shown(11, 10), 0xFF00);
    EXPECT_EQ(screen.back(12, 10), 0xFF00);
    EXPECT_EQ(screen.shown(13, 10), 0x00FF);
    Free_RP(p);
    Free_RP(p15);
}

TEST_F(BlitTest, FadeUpScalesTheChannels) {
    RastPort* s =
        Make_Picture(1, 1, 16, [](int32_t, int32_t) -> uint16_t { return (20 << 11) | (40 << 5) | 10; });
    RastPort* d = Make_Picture(4, 4, 16, zero);
    // Half of 20, 40 and 10 is 10, 20 and 5.
    Blit_FadeUp(s, 0, 0, 1, 1, d, 2, 1, 50);
    EXPECT_EQ(Pixel16(d, 2, 1), (10 << 11) | (20 << 5) | 5);
    // Doubling gives 40, 80 and 20; red and green stop at their largest values, 31 and 63, instead
    // of running into the next channel.
    Blit_FadeUp(s, 0, 0, 1, 1, d, 0, 0, 200);
    EXPECT_EQ(Pixel16(d, 0, 0), (31 << 11) | (63 << 5) | 20);
    Free_RP(s);
    Free_RP(d);
}

TEST_F(BlitTest, AFailedScreenLockChangesNeitherDisplayNorBackBuffer) {
    RastPort* src = Make_Picture(4, 4, 16, [](int32_t, int32_t) -> uint16_t { return 0x5555; });
    // Only the next lock fails. Back_RP must not take the picture either, or it would differ from
    // what the display shows.
    host::headless::failNextDisplayCall("lock", host::DisplayResult::SurfaceBusy);
    Blit(src, 0, 0, 4, 4, ScreenRP, 20, 20);
    EXPECT_EQ(screen.shown(20, 20), 0);
    EXPECT_EQ(screen.back(20, 20), 0);
    Free_RP(src);
}

// The display shows Back_RP wherever the screen kernels wrote, with the pointer's own pixels
// on top until the screen is drawn there again; a lost display comes back by a repaint.
TEST_F(BlitTest, ThePointerShowsOverTheScreenAndARepaintBringsALostScreenBack) {
    RastPort* src = Make_Picture(640, 480, 16, coords);
    Blit(src, 0, 0, 640, 480, ScreenRP, 0, 0);
    // A 2 x 1 pointer whose right pixel is transparent, drawn on the display only.
    const uint16_t arrow[2] = {0xFFFF, 0};
    gr0_blt_log_phys_mouse_transp_hi(0, 0, 2, 1, 2, arrow, 30, 40, 0);
    EXPECT_EQ(screen.shown(30, 40), 0xFFFF);
    EXPECT_EQ(screen.shown(31, 40), coords(31, 40)) << "the screen through the pointer's key";
    EXPECT_EQ(screen.back(30, 40), coords(30, 40)) << "Back_RP holds the screen without the pointer";
    // Covers columns 28 to 31, so the pointer's pixel at 30 is overwritten while column 32 keeps
    // the picture.
    Bar(ScreenRP, 28, 38, 4, 4, 0x1234);
    EXPECT_EQ(screen.shown(30, 40), 0x1234);
    EXPECT_EQ(screen.shown(32, 40), coords(32, 40));
    // From here the display's contents are gone and only Back_RP can supply them.
    host::headless::loseSurfaces();
    // The whole screen at once: Back_RP is the source and stays as it is.
    Repaint_Screen(0, 0, 640, 480);
    EXPECT_EQ(screen.shown(30, 40), 0x1234);
    EXPECT_EQ(screen.shown(639, 479), coords(639, 479));
    EXPECT_EQ(screen.back(639, 479), coords(639, 479));
    Free_RP(src);
}

TEST(Kernels, LineConversions) {
    // One pixel, a full pair, and two pairs with one left over.
    std::vector<uint16_t> in = {0x7FFF, 0x7C00, 0x0010, 0x03E0, 0x001F};
    for (int32_t count : {1, 2, 5}) {
        // The filler value beyond the converted pixels reveals a write past the end.
        std::vector<uint16_t> out(6, 0xBEEF);
        Line_555_To_565(out.data(), in.data(), count);
        const uint16_t want[] = {0xFFFF, 0xF800, 0x0030, 0x07C0, 0x003F};
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(out[i], want[i]) << count;
        EXPECT_EQ(out[count], 0xBEEF);  // nothing after the last pixel
    }
    std::vector<uint16_t> same = in;
    Line_555_To_565(same.data(), same.data(), 5);  // in place
    EXPECT_EQ(same[2], 0x0030);
    uint16_t back[5];
    // Going back drops the lowest green bit, so 0x0030 returns to 0x0010 and the first three
    // colours survive the round trip.
    Line_565_To_555(back, same.data(), 5);
    EXPECT_EQ(back[0], 0x7FFF);
    EXPECT_EQ(back[1], 0x7C00);
    EXPECT_EQ(back[2], 0x0010);
    // A one-pixel-wide row is shorter than a word pair: the dword copy moves nothing.
    uint16_t src[2] = {1, 2}, dst[2] = {0, 0};
    Copy_Rows_Dword(reinterpret_cast<uint8_t*>(dst), 0, reinterpret_cast<const uint8_t*>(src), 0, 2, 1);
    EXPECT_EQ(dst[0], 0);
    uint8_t bytes[7];
    // Seven bytes, so the length is not a multiple of four and the tail has to be filled as well.
    Mem_Set(bytes, 0x5A, 7);
    for (uint8_t b : bytes) EXPECT_EQ(b, 0x5A);
}

}  // namespace
