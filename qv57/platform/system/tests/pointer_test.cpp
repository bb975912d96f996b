/*
 * Tests the mouse pointer, the input waits and 15-bit drawing on a headless display. Mouse events
 * are injected at the host; the pointer's steps are called by hand where exact results matter and
 * left to the timer thread where two threads must draw together. The display is then compared,
 * pixel by pixel, with Back_RP plus the pointer's current frame. Waiting functions run on a second
 * thread while the test supplies the time or input that ends them. Pointer, Input and the match
 * flags are globals shared by all tests.
 */
#include "platform/system/pointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/display/blit.h"
#include "platform/system/input.h"
#include "platform/display/kernels.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/shell.h"
#include "platform/system/tests/platform_test_util.h"
#include "platform/system/trace.h"

namespace {

using qv57test::Make_Picture;
using qv57test::Pixel16;
using qv57test::Screen;

// A pointer of n frames of w x h: frame f is filled with index f + 1 except a transparent
// first column, and the colours 1..4 are distinct.
datakit::qv57::PtrShape test_shape(int32_t w, int32_t h, int32_t n, int32_t delay, int32_t hx, int32_t hy) {
    datakit::qv57::PtrShape s;
    s.w = w, s.h = h, s.frames = n, s.delay = delay, s.hotX = hx, s.hotY = hy;
    // Frames lie side by side, so a row is w * n bytes. With w = 32 and n = 2, pixel (1, 1) of
    // frame 1 is at 64 + 32 + 1 = 97.
    s.pixels.assign(static_cast<size_t>(w * n * h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t f = 0; f < n; ++f)
            for (int32_t x = 1; x < w; ++x)
                s.pixels[static_cast<size_t>(y * w * n + f * w + x)] = static_cast<uint8_t>(f + 1);
    s.colours.assign(96, 0);
    // Only the first of a colour's three bytes is set, so colour 1 starts at byte 3 with the value
    // 10. Colour 0 stays all zero and serves as the transparent index.
    for (int i = 1; i <= 4; ++i) s.colours[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i * 10);
    return s;
}

class PointerTest : public ::testing::Test {
protected:
    // The install directory has to be set before load() is used, since shapes are opened by bare
    // name.
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        host::setInstallDir(dir.path().string());
        ASSERT_EQ(Pointer_Init(), 1);
    }
    // The pointer is shut down before the shapes are freed, so it cannot still be drawing one of
    // them. Screen and its memory pool go only afterwards, with the fixture's members.
    void TearDown() override {
        Pointer_Exit();
        for (Pointer_Shape* s : shapes) Free_Pointer_Shape(s);
    }
    // Writes the shape as a file and loads it through the normal path. The fixture keeps and frees
    // the result, so tests must not. A failed load is not stored and returns null.
    Pointer_Shape* load(const datakit::qv57::PtrShape& s) {
        const std::string name = "p" + std::to_string(shapes.size()) + ".ptr";
        EXPECT_TRUE(datakit::writeFile(dir.path() / name, datakit::qv57::ptrBytes(s)));
        Pointer_Shape* shape = Load_Pointer_Shape(name.c_str(), 16);
        if (shape) shapes.push_back(shape);
        return shape;
    }
    // The display must be Back_RP with the pointer's current frame over it at its drawn place.
    void expect_screen_is_back_plus_pointer() {
        const host::headless::Frame frame = host::headless::currentFrame();
        Pointer_Shape* s = Pointer.shape.load();
        const int32_t px = Pointer.drawn_x, py = Pointer.drawn_y;
        int wrong = 0;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                uint16_t want = screen.back(x, y);
                if (s && Pointer.shown.load() && x >= px && x < px + s->w && y >= py && y < py + s->h) {
                    // The frames picture is one strip, so the current frame starts at frame * w.
                    // With frame 1, w = 32 and px = 100, screen column 105 reads strip column 32 +
                    // 105 - 100 = 37. A value of 0 is transparent and leaves Back_RP's pixel
                    // expected.
                    const uint16_t p = Pixel16(s->frames, s->frame * s->w + x - px, y - py);
                    if (p) want = p;
                }
                // Only mismatches raise the counter, and only the first four are printed; a
                // misplaced pointer would otherwise flood the output.
                if (frame.pixels[static_cast<size_t>(y) * 640 + x] != want && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }
    qv57test::TempDir dir;
    Screen screen;
    std::vector<Pointer_Shape*> shapes;
};

TEST_F(PointerTest, ShapesLoadIntoThreePictures) {
    Pointer_Shape* s = load(test_shape(32, 32, 2, 0, 16, 16));
    ASSERT_NE(s, nullptr);
    // Two frames of 32 make a strip 64 wide.
    EXPECT_EQ(s->source->bitmap->width, 64);
    EXPECT_EQ(s->source->bitmap->height, 32);
    EXPECT_EQ(s->frames->bitmap->width, 64);
    EXPECT_EQ(s->save_under->bitmap->width, 64);
    EXPECT_EQ(s->save_under->bitmap->height, 32);
    // Entry 3 is the first byte of colour 1, set to 10 by test_shape.
    EXPECT_EQ(s->source->bitmap->palette[3], 10);
    EXPECT_NE(Pixel16(s->frames, 1, 0), 0);  // converted through the file's colours
    EXPECT_EQ(Pixel16(s->frames, 0, 0), 0);
    EXPECT_EQ(Load_Pointer_Shape("none.ptr", 16), nullptr);
    std::vector<uint8_t> bad = datakit::qv57::ptrBytes(test_shape(32, 32, 2, 0, 0, 0));
    // A file cut short is refused with null, just as a missing one is.
    bad.resize(100);
    ASSERT_TRUE(datakit::writeFile(dir.path() / "bad.ptr", bad));
    EXPECT_EQ(Load_Pointer_Shape("bad.ptr", 16), nullptr);
}

TEST_F(PointerTest, HotSpotAndClampingAtTheEdges) {
    Set_Pointer(load(test_shape(32, 32, 1, 0, 16, 16)));
    host::headless::injectMouseMove(0, 0);
    Pointer_Move_Step();
    // The cursor gives the shape's top left corner and the hot spot is added to it, so cursor 0
    // with hot spot 16 reads as 16 while the shape is drawn at 0.
    EXPECT_EQ(Get_Mouse_X(), 16);
    EXPECT_EQ(Get_Mouse_Y(), 16);
    EXPECT_EQ(Pointer.drawn_x.load(), 0);
    host::headless::injectMouseMove(639, 479);
    Pointer_Move_Step();
    // The position is not pulled back to keep the 32-pixel shape on the display; it may hang over
    // the right and bottom edges.
    EXPECT_EQ(Pointer.x.load(), 639);
    EXPECT_EQ(Pointer.y.load(), 479);
    expect_screen_is_back_plus_pointer();  // drawn clipped at the corner
}

TEST_F(PointerTest, AnimationAdvancesEveryDelayPlusOneTicks) {
    Pointer_Shape* s = load(test_shape(8, 8, 3, 2, 0, 0));
    Set_Pointer(s);
    std::vector<int32_t> frames;
    for (int i = 0; i < 9; ++i) {
        Pointer_Anim_Step();
        frames.push_back(s->frame);
    }
    // A delay of 2 holds each frame for three ticks. Frames are noted after the step, so the first
    // change shows at the third step, the next at the sixth, and the ninth wraps to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 0}));
    expect_screen_is_back_plus_pointer();
    Pointer_Shape* still = load(test_shape(8, 8, 1, 0, 0, 0));
    Set_Pointer(still);
    // With a single frame the animation must stay at 0 rather than step past the strip.
    for (int i = 0; i < 5; ++i) Pointer_Anim_Step();
    EXPECT_EQ(still->frame, 0);
}

TEST_F(PointerTest, FreezeThawAndOverlapEdges) {
    Set_Pointer(load(test_shape(10, 10, 1, 0, 0, 0)));
    host::headless::injectMouseMove(100, 100);
    Pointer_Move_Step();
    Pointer_Freeze();
    EXPECT_EQ(Pointer.shown.load(), 0);
    // With shown at 0 the helper expects Back_RP alone, so this proves the pixels under the
    // pointer were put back.
    expect_screen_is_back_plus_pointer();
    host::headless::injectMouseMove(200, 150);
    Pointer_Move_Step();  // hidden, it still follows the cursor
    EXPECT_EQ(Get_Mouse_X(), 200);
    Pointer_Thaw();
    // Thawing draws at the place reached while hidden, not where the pointer was frozen.
    EXPECT_EQ(Pointer.drawn_x.load(), 200);
    expect_screen_is_back_plus_pointer();
    // Right and bottom are exclusive; touching edges and one pixel beside count as touching.
    EXPECT_TRUE(Pointer_Touches(190, 150, 200, 151));  // ends one pixel left of the pointer
    EXPECT_TRUE(Pointer_Touches(210, 150, 220, 151));  // one pixel right of its last column
    // The pointer covers columns 200 to 209. This rectangle ends at column 198, leaving 199 clear,
    // and the next starts at 211, leaving 210 clear; one clear column is enough not to touch.
    EXPECT_FALSE(Pointer_Touches(190, 150, 199, 151));
    EXPECT_FALSE(Pointer_Touches(211, 150, 220, 151));
    Bar(ScreenRP, 190, 140, 10, 30, 0x1234);  // beside it: the pointer is hidden and drawn again
    Bar(ScreenRP, 195, 145, 10, 10, 0x4321);  // over it
    expect_screen_is_back_plus_pointer();
    // A shape of another size takes over the overlap tests.
    Set_Pointer(load(test_shape(20, 4, 1, 0, 0, 0)));
    EXPECT_EQ(Pointer.w.load(), 20);
    EXPECT_EQ(Pointer.h.load(), 4);
    expect_screen_is_back_plus_pointer();
}

TEST_F(PointerTest, StressMainThreadBlitsWhileTheThreadMovesThePointer) {
    Set_Pointer(load(test_shape(16, 16, 2, 0, 0, 0)));
    Start_Timer_Thread();
    std::atomic<bool> stop{false};
    // This thread changes only the cursor position; the timer thread follows it and draws. x runs
    // from 100 to 299 and y from 100 to 249, in scattered jumps.
    std::thread mover([&] {
        int i = 0;
        while (!stop.load()) {
            host::headless::injectMouseMove(100 + (i * 37) % 200, 100 + (i * 53) % 150);
            ++i;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    // x * 64 + y differs for each pixel of the tile, so a copy that is shifted or torn shows up.
    RastPort* tile = Make_Picture(
        24, 24, 16, [](int32_t x, int32_t y) -> uint16_t { return static_cast<uint16_t>(x * 64 + y); });
    for (int i = 0; i < 20000; ++i) {
        // x runs from 90 to 319 and y from 90 to 259, around the mover's area, so many drawings
        // hit the pointer or pass close to it.
        const int32_t x = 90 + (i * 7) % 230, y = 90 + (i * 11) % 170;
        // A third of the drawings are bars and the rest copies, so both paths compete with the
        // pointer.
        if (i % 3 == 0)
            Bar(ScreenRP, x, y, 9 + i % 13, 7 + i % 5, static_cast<int32_t>(i * 977));
        else
            Blit(tile, 0, 0, 24, 24, ScreenRP, x, y);
        // Screens pause between their drawings (polls, waits); so does this loop, now and then.
        if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The mover ends first, then the timer thread; the comparisons below need a display and a
    // save-under that no longer change.
    stop = true;
    mover.join();
    Join_Timer_Thread();
    // The mover never sends x = 320, so any move the thread followed makes this true.
    EXPECT_TRUE(Pointer.drawn_x.load() != 320 || Pointer.drawn_y.load() != 240);  // the thread did move it
    expect_screen_is_back_plus_pointer();
    // The save-under holds exactly Back_RP's pixels at the drawn place: nothing stale.
    Pointer_Shape* s = Pointer.shape.load();
    // Stale pixels here would reach the display at the pointer's next move. At most at 299, 249
    // and 16 pixels in size, the pointer is never clipped, so the whole area can be compared.
    for (int32_t y = 0; y < s->h; ++y)
        for (int32_t x = 0; x < s->w; ++x)
            ASSERT_EQ(Pixel16(s->save_under, x, y), screen.back(Pointer.drawn_x + x, Pointer.drawn_y + y));
    Free_RP(tile);
}

TEST_F(PointerTest, ButtonsAndHitTests) {
    host::headless::injectMouseButton(0, true);
    EXPECT_EQ(Read_Mouse_Buttons(), 1);
    host::headless::injectMouseButton(1, true);
    // With both buttons down the answer is 2, not a sum of 3.
    EXPECT_EQ(Read_Mouse_Buttons(), 2);  // right wins
    host::headless::injectMouseButton(0, false);
    host::headless::injectMouseButton(1, false);
    EXPECT_EQ(Get_Buttons(), 0);
    struct Case {
        int32_t px, py;
        bool rect, circle;
    };
    // The rectangle takes x, y, width and height with the far edge included: 10 + 20 = 30 is
    // inside, 31 is not. The circle's 10 acts as a diameter: 3 * 3 + 3 * 3 = 18 is below 5 * 5 =
    // 25 and inside, while 9 + 16 = 25 is already outside.
    for (Case c : {Case{30, 30, true, false}, Case{31, 30, false, false}, Case{10, 10, true, false},
                   Case{103, 103, false, true}, Case{103, 104, false, false}, Case{100, 100, false, true}}) {
        // The hot spot is written directly, since the hit tests work from it and not from the
        // cursor.
        Pointer.hot_x = c.px;
        Pointer.hot_y = c.py;
        EXPECT_EQ(Mouse_In_Rect(10, 10, 20, 20), c.rect ? 1 : 0) << c.px << "," << c.py;
        EXPECT_EQ(Mouse_In_Circle(100, 100, 10), c.circle ? 1 : 0) << c.px << "," << c.py;
    }
}

TEST_F(PointerTest, KeyHandOver) {
    // The sevens are markers: they show whether Get_Key wrote to Input when nothing was pending.
    Input.key = 7, Input.shift = 7;
    Pending_Key = -1;
    EXPECT_EQ(Get_Key(), 0);
    EXPECT_EQ(Input.key, 7);  // untouched
    Pending_Key = 'a';
    Pending_Shift = 1;
    EXPECT_TRUE(Key_Pending());
    // Taking the key copies key and shift into Input and sets Pending_Key back to -1, so a key is
    // delivered once.
    EXPECT_EQ(Get_Key(), 1);
    EXPECT_EQ(Input.key, 'a');
    EXPECT_EQ(Input.shift, 1);
    EXPECT_EQ(Pending_Key.load(), -1);
    EXPECT_FALSE(Key_Pending());
    Clear_Key_State();
    EXPECT_EQ(Input.key, -1);
    // A key held while Wait_Key_Taken runs keeps it waiting until the key is released.
    host::postMessage(Main_Window, host::msg::kKeyDown, 'B', 0);
    // The key-down is handled here first, so the key already counts as held when the wait begins.
    Pump_Messages();
    auto waiting = std::async(std::launch::async, [] { Wait_Key_Taken(); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // The key-up is only posted; this thread does not pump it before checking that the wait has
    // ended.
    host::postMessage(Main_Window, host::msg::kKeyUp, 'B', 0);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(Input.key, 0);
}

TEST(InputWaits, DelayCountsThirtyMillisecondsAndRightButtonSkips) {
    host::VirtualClock clock(5000);
    Screen screen;
    ASSERT_TRUE(screen.ok());
    Match_Skip_Flag = 0;
    // NDelay counts in units of 30 ms, so 10 means 300 ms on the virtual clock, which moves only
    // when advanced.
    auto delay = std::async(std::launch::async, [] { return NDelay(10); });
    // Without this wait the clock could be advanced before NDelay had noted its start, and the
    // delay would then run too long.
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    // 290 ms is short of 300, so the delay must still run; 20 more make 310 and end it.
    clock.advance(290);
    EXPECT_EQ(delay.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    clock.advance(20);
    ASSERT_EQ(delay.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(delay.get(), 0);
    EXPECT_EQ(Match_Skip_Flag, 0);
    host::headless::injectMouseButton(1, true);
    // Nothing advances the clock during this call, so only the button can end it. The result is 2
    // instead of 0, and the skip flag is set.
    EXPECT_EQ(NDelay(10), 2);  // a pressed button ends it at once
    EXPECT_EQ(Match_Skip_Flag, 1);
    host::headless::injectMouseButton(1, false);
}

// A global list, because the observer is a plain function pointer and cannot carry one of its own.
std::vector<std::string> delay_lines;
void record_delay_line(const char* text, int, int) {
    delay_lines.emplace_back(text);
}

TEST(InputWaits, OnASelfDrivenClockADelayTakesItsTimeOnTheClockAndTracesItsLength) {
    host::SelfDrivenClock clock(5000);
    Screen screen;
    ASSERT_TRUE(screen.ok());
    const Debug_Observer_Fn before = Debug_Observer;
    Debug_Observer = record_delay_line;
    delay_lines.clear();
    const uint32_t start = Get_Time_Ms();
    // No other thread advances the clock here; the delay has to reach its 300 ms on a clock that
    // runs by itself.
    EXPECT_EQ(NDelay(10), 0);
    const uint32_t waited = Get_Time_Ms() - start;
    // The former observer is put back before the checks, so a failing ASSERT cannot leave this one
    // installed.
    Debug_Observer = before;
    EXPECT_GE(waited, 300u);
    EXPECT_LE(waited, 302u);  // the last poll's millisecond
    ASSERT_FALSE(delay_lines.empty());
    EXPECT_EQ(delay_lines.front(), "NDelay: 300mmsec");
}

TEST(InputWaits, PollRunsTheTurnTimeCheckOnlyDuringALiveMatchInNormalPlay) {
    host::VirtualClock clock(100000);
    Screen screen;
    ASSERT_TRUE(screen.ok());
    const uint8_t saved_limit = Turn_Time_Limit;
    Turn_Time_Limit = 1;
    // The clock stands at 100000 ms, or 100 seconds; 100 - 40 = 60 seconds is just the one-minute
    // limit.
    Turn_Start_Time = 40;  // a minute before now: the time is up
    Live_Match_Flag = 1;
    Fast_Forward_Count = 0;
    EXPECT_EQ(Poll_Input(), 1);
    // Time is still up, but fast forward keeps the check from running, as does the cleared match
    // flag below.
    Fast_Forward_Count = 1;
    EXPECT_EQ(Poll_Input(), 0);  // the buttons' answer
    Fast_Forward_Count = 0;
    Live_Match_Flag = 0;
    EXPECT_EQ(Poll_Input(), 0);
    // The flags and the limit are set back for the tests that follow.
    Live_Match_Flag = 1;
    Turn_Start_Time = 0;
    Turn_Time_Limit = saved_limit;
}

TEST(InputWaits, WaitInputIsEndedByAClickNotByAKey) {
    Screen screen;
    ASSERT_TRUE(screen.ok());
    // Outside a live match the turn-time check cannot end the wait in place of the click.
    Live_Match_Flag = 0;
    Input.key = 0;
    auto waiting = std::async(std::launch::async, [] { Wait_Input(); });
    host::postMessage(Main_Window, host::msg::kKeyDown, 'K', 0);
    // The key alone must leave the call waiting, although it is read into Input during that time.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    host::headless::injectMouseButton(0, true);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(Input.key, 'k');  // the key was taken meanwhile and stays
    host::headless::injectMouseButton(0, false);
    Live_Match_Flag = 1;
}

}  // namespace

namespace {

TEST_F(PointerTest, PointerStaysLiveWhileTheMainThreadIsBusy) {
    Set_Pointer(load(test_shape(8, 8, 1, 0, 0, 0)));
    Start_Timer_Thread();
    host::headless::injectMouseMove(300, 200);
    // The main thread does not poll for a while: the background thread still moves the
    // pointer on the display.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sleeps between looks without pumping messages, so any movement comes from the timer thread.
    // The deadline turns a pointer that never moves into a failed check rather than a hang.
    while (Pointer.drawn_x.load() != 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Pointer.drawn_x.load(), 300);
    EXPECT_EQ(Pointer.drawn_y.load(), 200);
    // The thread is joined before the comparison, so the pointer cannot be redrawn while pixels
    // are read.
    Join_Timer_Thread();
    expect_screen_is_back_plus_pointer();
}

TEST(FifteenBitScreen, BarsAndCopiesUseFiveFiveFivePixels) {
    // The last argument asks for a 15-bit display, so a requested depth of 16 is opened with
    // BitPlanes 15.
    Screen screen(640, 480, 16, true);
    ASSERT_TRUE(screen.ok());
    ASSERT_EQ(ScreenRP->bitmap->BitPlanes, 15);
    // White given as 0xFFFF is stored as 0x7FFF, five bits for each colour. The check at (3, 3)
    // shows that drawing to ScreenRP also reaches Back_RP, up to the bar's last pixel.
    Bar(ScreenRP, 0, 0, 4, 4, 0xFFFF);
    EXPECT_EQ(screen.shown(0, 0), 0x7FFF);
    EXPECT_EQ(screen.back(3, 3), 0x7FFF);
    // Full red in 15-bit form; picture and screen have the same depth, so the value arrives
    // unchanged.
    RastPort* p15 = Make_Picture(2, 2, 15, [](int32_t, int32_t) -> uint16_t { return 0x7C00; });
    Blit(p15, 0, 0, 2, 2, ScreenRP, 10, 10);
    EXPECT_EQ(screen.shown(11, 11), 0x7C00);
    RastPort* p16 = Make_Picture(2, 2, 16, [](int32_t, int32_t) -> uint16_t { return 0xF800; });
    Blit(p16, 0, 0, 2, 2, ScreenRP, 20, 20);  // a 16-bit picture on a 15-bit screen: nothing
    EXPECT_EQ(screen.shown(20, 20), 0);
    Free_RP(p15);
    Free_RP(p16);
}

}  // namespace
