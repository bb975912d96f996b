// Screens of the frame styles, captions, strips with a pressed icon, the resize cursors and
// the waiting pointer over the loading picture, at the three widths. The test checks the
// pictures' key pixels; with UI_SCREENSHOT_DIR set it also writes them as PNG files.
#include <cstdlib>
#include <string>

#include "ui/framed_window.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class UiScreenshots : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {}
    void Shot(const std::string& name) {
        const char* dir = std::getenv("UI_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + ".png"));
    }
};

TEST_P(UiScreenshots, FramesCaptionsStripsAndPointers) {
    const int width = GetParam(), height = width == 640 ? 480 : width == 800 ? 600 : 768;
    Open(width, height);
    SetBackgroundBitmap(m_window, GetLoadingScreenBitmap());
    LoadGamePalette();
    RefreshScreen();

    struct Spec {
        int x, y, w, h, style, border, strip, align;
        const char* caption;
    };
    const int col = width / 3;
    const Spec specs[] = {
        {8, 8, col - 30, 90, 0, -1, 0, 1, "Style 0, left"},
        {col + 4, 8, col - 30, 90, 1, -1, 0, 0, "Style 1, centred"},
        {2 * col, 8, col - 30, 90, 2, -1, 0, 2, "Style 2, right"},
        {8, 130, col - 30, 90, 3, -1, 0, 1, "Style 3 has no boxes"},
        {col + 4, 130, col - 30, 90, 0, 4, 0, 0, nullptr},
        {8, 250, 256, 60, 1, -1, 1, 1, "Strip 1"},
        {290, 250, 448, 60, 1, -1, 2, 1, "Strip 2"},
        {8, 330, 448, 60, 1, -1, 3, 1, "Strip 3"},
        {8, 410, 160, 50, 1, -1, 4, 1, "Strip 4"},
        {200, 410, 200, 50, 1, -1, 5, 1, "Strip 5"},
        {430, 410, 120, 50, 1, -1, 7, 1, "Strip 7"},
        {470, 330, 96, 50, 1, -1, 8, 1, "8"},
        {580, 330, 200, 50, 1, -1, 82, 1, "Strip 82"},
    };
    for (const Spec& s : specs) {
        if (s.x + s.w + 16 > width || s.y + s.h + 28 > height) continue;
        const int index = CreateGameWindow(nullptr, 14, s.x, s.y, s.w, s.h, -1);
        ASSERT_GE(index, 0);
        CWindow* w = GetWindowAt(index);
        SetWindowTitleStyle(index, s.style);
        SetWindowBorder(index, s.border);
        w->m_nBorderColour = 21;
        SetWindowIconStrip(index, s.strip);
        if (s.caption) w->SetCaption(s.caption, 255, s.align);
    }
    // Press the second icon of every strip window: hover it with the left button held.
    UpdateWindows();
    m_device->Flip();
    for (int i = 0; i < kMaxGameWindows; ++i) {
        CWindow* w = GetWindowAt(i);
        if (!w || !w->m_nIconStrip) continue;
        w->m_nHit = 101;
        w->m_bHover = 1;
    }
    g_LeftButtonState = 1;
    for (int i = 0; i < kMaxGameWindows; ++i)
        if (CWindow* w = GetWindowAt(i)) w->Draw();
    // The cursors and the waiting pointer in a row along the bottom.
    const int cursors[] = {8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 28, 31, 34, 36};
    int x = 20;
    for (int f : cursors) {
        DrawPointerAt(f, x, height - 40);
        x += 36;
    }
    g_LeftButtonState = 0;
    m_device->Flip();
    Shot("windows-" + std::to_string(width));

    // The screen shows the frames: the first window's top-left corner is the frame outline.
    EXPECT_EQ(Front(8, 8), 1);
    Close();
}

INSTANTIATE_TEST_SUITE_P(Widths, UiScreenshots, ::testing::Values(640, 800, 1024));

}  // namespace

namespace {

// The waiting pointer over the loading picture, and the screen once frames resume: one
// pointer, no watch left behind.
TEST_F(UiScreen, TheWaitingPointerAndTheScreenAfterFramesResume) {
    Close();
    SetPointerStepMode(true);
    Open(800, 600, 1);
    SetBackgroundBitmap(m_window, GetLoadingScreenBitmap());
    LoadGamePalette();
    RefreshScreen();
    SetWindowLayer(1);
    const int index = CreateGameWindow(nullptr, 14, 200, 150, 300, 200, -1);
    GetWindowAt(index)->SetCaption("Waiting", 255, 0);
    auto frame = [&] {
        PresentPointerFrame();
        BeginPointerFrame();
        UpdateWindows();
    };
    Mouse(300, 300);
    frame();
    frame();
    m_clock->advance(501);
    RunPointerPass();
    for (int i = 0; i < 3; ++i) {
        m_clock->advance(200);
        RunPointerPass();
    }
    EXPECT_EQ(ShownPointerFrame(), 28);
    if (const char* dir = std::getenv("UI_SCREENSHOT_DIR"); dir && *dir) {
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/waiting-800.png"));
    }
    frame();
    RunPointerPass();
    frame();
    frame();
    if (const char* dir = std::getenv("UI_SCREENSHOT_DIR"); dir && *dir) {
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/resumed-800.png"));
    }
    // Where the watch was, both buffers show the loading picture again.
    const int wx = WaitingPointerX() + 16, wy = WaitingPointerY() + 20;
    EXPECT_NE(Front(wx, wy), 253);
    EXPECT_NE(Back(wx, wy), 253);
}

}  // namespace
