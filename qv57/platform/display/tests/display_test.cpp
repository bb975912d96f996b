/*
 * Checks how the display is opened, how failures of its steps are reported, and how the screen is
 * locked for drawing. The headless host stands in for the display: a test tells it which call is
 * to fail next, then reads the message boxes or the current frame. The main window has to be open
 * before any mode is set, so the fixture opens it first and closes it after the display has been
 * released.
 */
#include "platform/display/display.h"

#include <gtest/gtest.h>

#include "host/headless.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Screen;

class DisplaySetUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Open_Main_Window(nullptr, 1, Arg_Table), 1);
        // Boxes from opening the window would spoil the counts in the tests.
        host::headless::clearMessageBoxes();
    }
    void TearDown() override {
        DD_Release();
        Close_Main_Window();
        // The pixel format belongs to the host and not to the fixture, so it is put back for the
        // next test.
        host::headless::setHighColour555(false);
    }
    host::headless::Session session{{"qv57", host::CodePage::Dos437}};
};

TEST_F(DisplaySetUp, HighColourDepthFollowsThePixelFormat) {
    ASSERT_EQ(Screen_Open(640, 480, 16), 1);
    EXPECT_EQ(Display.depth, 16);
    EXPECT_EQ(Display.width, 640);
    EXPECT_EQ(Display.height, 480);
    EXPECT_FALSE(Display.mode_x);
    DD_Release();
    // Set while the display is released, so the next opening finds the new format.
    host::headless::setHighColour555(true);
    ASSERT_EQ(Screen_Open(640, 480, 16), 1);
    EXPECT_EQ(Display.depth, 15);  // a 5-5-5 card reports its 16-bit mode as 5-5-5
    ASSERT_EQ(Screen_Open(640, 480, 15), 1);
    EXPECT_EQ(Display.depth, 15);
    EXPECT_TRUE(host::headless::messageBoxes().empty());
}

TEST_F(DisplaySetUp, FailingModeSetShowsTheErrorAndTheHighColourRequest) {
    host::headless::failNextDisplayCall("setDisplayMode", host::DisplayResult::UnsupportedMode);
    EXPECT_EQ(Screen_Open(640, 480, 16), 0);
    const auto boxes = host::headless::messageBoxes();
    // Two boxes in this order: the failing step with its error name, then the request to switch
    // the desktop to high colour.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "SetDisplayMode: Error (Step 3): DDERR_UNSUPPORTEDMODE");
    EXPECT_EQ(boxes[1].text, "Bitte stellen Sie Ihr Desktop auf High-Color (16 Bit) um.");
    // The next mode of the start-up's order still opens.
    EXPECT_EQ(Screen_Open(640, 480, 15), 1);
}

TEST_F(DisplaySetUp, ErrorTextsOfTheSteps) {
    struct Case {
        // The host's call to fail, the result it returns and the full text expected. Trailing
        // spaces belong to the texts and are compared.
        const char* call;
        host::DisplayResult result;
        const char* text;
    };
    const Case cases[] = {
        {"setCooperativeLevel", host::DisplayResult::HwndAlreadySet,
         "SetCooperativeLevel: Error (Step 2): DDERR_HWNDALREADYSET"},
        {"createPrimarySurface", host::DisplayResult::OutOfMemory,
         "CreateSurface: Error (Step 4): DDERR_OUTOFMEMORY"},
        {"createPrimarySurface", host::DisplayResult::InvalidObject,
         "CreateSurface: Error (Step 4): DDERR_INVALIDOBJECT "},
        {"createPrimarySurface", host::DisplayResult::SurfaceLost, "CreateSurface: Error (Step 4): UNKNOWN "},
    };
    // A failed opening leaves nothing that stops the next case, so all of them run on the same
    // window.
    for (const Case& c : cases) {
        host::headless::clearMessageBoxes();
        host::headless::failNextDisplayCall(c.call, c.result);
        EXPECT_EQ(Screen_Open(640, 480, 16), 0);
        const auto boxes = host::headless::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Error");  // the system's own caption
    }
    // The raw format still has its places for the call's name and the step number.
    EXPECT_STREQ(DD_Error_Format(DDERR_EXCLUSIVEMODEALREADYSET),
                 "%s: Error (Step %d): DDERR_EXCLUSIVEMODEALREADYSET ");
}

TEST_F(DisplaySetUp, EightBitPaletteFailureIsSilentAndModeXIsAskedOnlyForSmallModes) {
    host::headless::failNextDisplayCall("createPalette", host::DisplayResult::Generic);
    EXPECT_EQ(Screen_Open(640, 480, 8), 0);
    EXPECT_TRUE(host::headless::messageBoxes().empty());
    EXPECT_FALSE(Display.mode_x);
    // Only the request for mode X matters here, so the result of the opening is not checked.
    Screen_Open(320, 200, 8);
    EXPECT_TRUE(Display.mode_x);
    host::headless::failNextDisplayCall("setPalette", host::DisplayResult::Generic);
    // Cleared after the small mode, whose opening may have left boxes of its own.
    host::headless::clearMessageBoxes();
    EXPECT_EQ(Screen_Open(640, 480, 8), 0);
    ASSERT_EQ(host::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(host::headless::messageBoxes()[0].text, "SetPalette: Error (Step 7): DDERR_GENERIC");
}

TEST_F(DisplaySetUp, LocksCoverOneRectangleAndFailuresReturnNull) {
    ASSERT_EQ(Screen_Open(640, 480, 16), 1);
    int32_t pitch = -1;
    uint8_t* p = Screen_Lock("test", &pitch, 10, 20, 4, 2);
    ASSERT_NE(p, nullptr);
    // Four pixels of two bytes each need at least 8 bytes per row. The rows are reached through
    // the pitch because it may be larger.
    EXPECT_GE(pitch, 8);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) reinterpret_cast<uint16_t*>(p + r * pitch)[c] = 0xF800;
    Screen_Unlock("test");
    const auto frame = host::headless::currentFrame();
    // The returned pointer stands for 10, 20 on the screen, so the last pixel written is 13, 21
    // and column 14 stays black.
    EXPECT_EQ(frame.pixels[20 * 640 + 10], 0xF800);
    EXPECT_EQ(frame.pixels[21 * 640 + 13], 0xF800);
    EXPECT_EQ(frame.pixels[20 * 640 + 14], 0);
    host::headless::failNextDisplayCall("lock", host::DisplayResult::SurfaceBusy);
    EXPECT_EQ(Screen_Lock("test", &pitch, 0, 0, 1, 1), nullptr);
    // The pitch is set to 0 on failure, so no value of the earlier lock remains.
    EXPECT_EQ(pitch, 0);
    // A lost surface is restored before the lock.
    host::headless::loseSurfaces();
    EXPECT_NE(Screen_Lock("test", &pitch, 0, 0, 1, 1), nullptr);
    Screen_Unlock("test");
    EXPECT_EQ(Mode_Supported(273), 0);
    Wait_Vbl(50);
}

}  // namespace
