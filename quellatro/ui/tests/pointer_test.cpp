// The mouse pointer: the waiting pointer of a stalled frame, the thread's redraws, the carried
// sprite's drop, and a real pointer thread beside a simulation thread that locks the world.
#include <atomic>
#include <thread>

#include "ui_fixture.h"

using namespace uitest;

// Tests the pointer's stall animation, redraws and carried sprite one pass at a time, then runs a
// simulation thread beside the frame loop. The seam expands at file scope because its extern "C"
// names must be visible to the linker. A frame presents the pointer, begins the next pointer frame
// and updates the windows; between frames, RunPointerPass does one pass on the test's thread. Time
// moves only as the tests advance m_clock, which makes the stall limits exact to the millisecond.
POINTER_STEP_SEAM

namespace {

class UiPointer : public UiScreen {
protected:
    void SetUp() override {
        // Step mode has to be on before Open, since the wrapper reads the flag at the moment the
        // pointer thread would start.
        SetPointerStepMode(true);
        Open(640, 480, 1);
        // The pointer counts as running although step mode started no thread; RunPointerPass does
        // nothing unless this holds.
        ASSERT_EQ(PointerThreadRunning(), 1);
        m_window1 = CreateGameWindow(nullptr, 14, 20, 20, 200, 150, -1);
    }

    /// One frame of the game pass.
    void Frame() {
        PresentPointerFrame();
        BeginPointerFrame();
        UpdateWindows();
    }

    /// The watch of the waiting pointer shows its parchment face at its centre.
    bool WatchAt(host::Surface* s) {
        int face = 0;
        // Counts face-coloured pixels in the watch's 32 by 36 area. Asking for more than 50 of the
        // 1152 tolerates a few stray matches from the picture behind.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 32; ++x) face += Pixel(s, WaitingPointerX() + x, WaitingPointerY() + y) == 253;
        return face > 50;
    }

    int m_window1 = -1;
};

TEST_F(UiPointer, AStalledFrameShowsTheWaitingPointerAndItsFramesStepEvery200ms) {
    Mouse(100, 100);
    Frame();
    Frame();
    EXPECT_EQ(ShownPointerFrame(), 10);
    m_clock->advance(500);
    RunPointerPass();
    EXPECT_EQ(ShownPointerFrame(), 10) << "500 ms is not yet a stall";
    // This makes 501 ms since the last frame; the stall begins past 500, not at it.
    m_clock->advance(1);
    RunPointerPass();
    EXPECT_EQ(ShownPointerFrame(), 25);
    EXPECT_TRUE(WatchAt(m_device->GetPrimary())) << "drawn at (w/2 - 19, h/2 + 77)";
    for (int f = 26; f <= 36; ++f) {
        // Both sides of the step are checked: 199 ms keep the frame and the 200th moves it on.
        // Frames 25 to 36 are twelve, so a full round takes 2400 ms.
        m_clock->advance(199);
        RunPointerPass();
        EXPECT_EQ(ShownPointerFrame(), f - 1);
        m_clock->advance(1);
        RunPointerPass();
        EXPECT_EQ(ShownPointerFrame(), f);
    }
    m_clock->advance(200);
    RunPointerPass();
    EXPECT_EQ(ShownPointerFrame(), 25) << "after 36 the animation starts again";
    EXPECT_FALSE(WatchAt(m_device->GetBackBuffer())) << "only the visible buffer shows it";

    // Frames resume: the normal pointer returns and no buffer keeps the watch.
    Frame();
    RunPointerPass();
    EXPECT_EQ(ShownPointerFrame(), 10);
    // Two more frames present both buffers, so a watch left behind in either one would show in the
    // checks below.
    Frame();
    Frame();
    EXPECT_FALSE(WatchAt(m_device->GetPrimary()));
    EXPECT_FALSE(WatchAt(m_device->GetBackBuffer()));
    EXPECT_EQ(Front(105, 110), 255) << "the normal pointer at the mouse";
}

TEST_F(UiPointer, TheThreadFollowsTheMouseBetweenFramesUnlessCapturedOrCarrying) {
    Mouse(300, 300);
    Frame();
    Frame();
    PresentPointerFrame();
    BeginPointerFrame();  // a frame is open
    Mouse(400, 300);
    RunPointerPass();
    // The sample point is 5 right and 10 down from the mouse at (400, 300), inside the pointer's
    // shape, where its colour is 255.
    EXPECT_EQ(Front(405, 310), 255) << "moved by the thread";
    EXPECT_NE(Front(305, 310), 255) << "the old place restored";

    MouseCaptured = 1;
    Mouse(450, 300);
    RunPointerPass();
    EXPECT_NE(Front(455, 310), 255) << "no redraw while captured";
    MouseCaptured = 0;

    AttachCursorSprite(GetFrameSheet(), 8, 7);
    Mouse(500, 300);
    RunPointerPass();
    EXPECT_NE(Front(505, 310), 255) << "no redraw while carrying";
    // Carrying is global state, so the sprite is dropped before the test ends.
    DropCursorSprite();
}

TEST_F(UiPointer, FrameMinusOneShowsNoPointerAndNoWaitingPointer) {
    Mouse(100, 100);
    Frame();
    PublishCursorFrame(-1);
    // 600 ms is past the stall limit, so it is frame -1 that keeps the watch away and not a lack
    // of time.
    m_clock->advance(600);
    RunPointerPass();
    EXPECT_EQ(ShownPointerFrame(), -1);
    EXPECT_FALSE(WatchAt(m_device->GetPrimary()));
}

TEST_F(UiPointer, ACarriedSpriteDropsOnTheButtonsReleaseAndIsSeenInOneFrame) {
    Mouse(100, 100);
    // The button is down before the sprite is attached, because a carried sprite counts as dropped
    // once the button is up.
    g_LeftButtonState = 1;
    Frame();
    AttachCursorSprite(GetFrameSheet(), 8, 42);
    EXPECT_EQ(IsCursorCarrying(), 1);
    EXPECT_EQ(GetDroppedItem(), 0) << "held";
    Frame();
    EXPECT_EQ(IsCursorCarrying(), 1);
    g_LeftButtonState = 0;
    // The drop can be read as soon as the button is up, before another frame runs. The next Frame
    // ends it, so an item is reported during one frame.
    EXPECT_EQ(GetDroppedItem(), 42) << "the windows' update of this frame sees the drop";
    Frame();
    EXPECT_EQ(GetDroppedItem(), 0);
    EXPECT_EQ(IsCursorCarrying(), 0);
}

TEST_F(UiPointer, StoppingJoinsTheThreadAndTheLockOutlivesIt) {
    StopPointerThread();
    EXPECT_EQ(PointerThreadRunning(), 0);
    PresentPointerFrame();  // nothing without the thread
    host::CriticalSectionLock hold(PointerLock);
    EXPECT_TRUE(PointerLock.heldByThisThread());
}

class UiPointerThread : public UiScreen {
protected:
    void SetUp() override { Open(640, 480, 1); }
};

TEST_F(UiPointerThread, ASimulationLockingTheWorldEvery30msRunsBesideThePointerWithoutDeadlock) {
    ASSERT_EQ(PointerThreadRunning(), 1);
    ASSERT_GE(CreateGameWindow(nullptr, 13, 0, 0, 640, 480, -1), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::atomic<bool> ended{false};
    std::thread simulation([&] {
        while (!stop) {
            {
                // The lock's scope closes before the sleep, which leaves the world free for the
                // frame loop in between.
                host::CriticalSectionLock world(WorldLock);
                ++steps;
            }
            host::sleepMs(30);
        }
        ended = true;
    });
    // At least 200 frames, and on until the simulation has had the world a few times (its
    // thread may start late on a busy machine).
    for (int frame = 0; frame < 200 || steps.load() < 3; ++frame) {
        // The mouse sweeps x from 100 to 299 and y from 100 to 199; frame 150 gives (250, 175).
        Mouse(100 + frame % 200, 100 + frame % 200 / 2);
        PresentPointerFrame();
        BeginPointerFrame();
        UpdateWindows();
        m_clock->advance(10);
    }
    // The clock is kept moving until the thread reports its end, so a simulation waiting in
    // sleepMs gets its time. Joining first would stop the clock while it may still sleep.
    stop = true;
    while (!ended) m_clock->advance(10);
    simulation.join();
    StopPointerThread();
    EXPECT_EQ(PointerThreadRunning(), 0);
}

}  // namespace
