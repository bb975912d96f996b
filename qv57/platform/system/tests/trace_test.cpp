#include "platform/system/trace.h"

#include <gtest/gtest.h>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/display/rastport.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Screen;

void write_trace_font(const std::filesystem::path& dir) {
    ASSERT_TRUE(datakit::writeFile(dir / "termin5.fnt", datakit::qv57::fntBytes(datakit::qv57::rasteriseFnt(
                                                            "DejaVuSansMono.ttf", 8, 32, 127))));
}

bool any_pixel(const Screen&, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const host::headless::Frame frame = host::headless::currentFrame();
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (frame.pixels[static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)]) return true;
    return false;
}

TEST(TraceColumn, LinesScrollThroughTheColumnOfTheWideMode) {
    qv57test::TempDir dir;
    Screen screen(800, 600, 16);
    ASSERT_TRUE(screen.ok());
    host::setInstallDir(dir.path().string());
    write_trace_font(dir.path());
    ASSERT_EQ(Debug_Open(), 1);
    EXPECT_EQ(Debug_Current_Line(), 0);
    Debug_Line("never", 0, 0xFFFF);
    Debug_Line("no such level", 7, 0xFFFF);
    EXPECT_EQ(Debug_Current_Line(), 0);
    Debug_Line("always", -1, 0xFFFF);
    EXPECT_EQ(Debug_Current_Line(), 1);
    EXPECT_TRUE(any_pixel(screen, 645, 10, 800, 20));  // the text on line 1
    EXPECT_EQ(screen.shown(641, 10), 64000);           // and the red marker
    for (int i = 0; i < 58; ++i) Debug_Mem("Block nicht befreit");
    EXPECT_EQ(Debug_Current_Line(), 1);  // the 59th line is written on line 1 again
    EXPECT_EQ(screen.shown(641, 10), 64000);
    EXPECT_EQ(screen.shown(641, 580), 0);             // the marker left line 58
    EXPECT_FALSE(any_pixel(screen, 0, 0, 640, 480));  // nothing in the game's area
    Status_Line("Mouse X: 1", 0, 0xFFFF);
    EXPECT_TRUE(any_pixel(screen, 0, 480, 640, 490));
    Status_Line("ignored", 13, 0xFFFF);
    Debug_Close();
    EXPECT_FALSE(Debug_Is_On());
}

TEST(TraceColumn, NothingShowsOnTheOrdinaryScreen) {
    qv57test::TempDir dir;
    Screen screen(640, 480, 16);
    ASSERT_TRUE(screen.ok());
    host::setInstallDir(dir.path().string());
    write_trace_font(dir.path());
    Debug_Open();
    for (int i = 0; i < 10; ++i) Debug_Line("trace", -1, 0xFFFF);
    for (int n = 0; n <= 12; ++n) Status_Line("status", n, 0xFFFF);
    EXPECT_FALSE(any_pixel(screen, 0, 0, 640, 480));
    Debug_Close();
}

TEST(TraceColumn, WithoutItsFontTheColumnStaysOff) {
    qv57test::TempDir dir;
    Screen screen(800, 600, 16);
    ASSERT_TRUE(screen.ok());
    host::setInstallDir(dir.path().string());
    EXPECT_EQ(Debug_Open(), 0);
    Debug_Line("x", -1, 0xFFFF);
    EXPECT_FALSE(any_pixel(screen, 640, 0, 800, 600));
}

void ignore_line(const char*, int, int) {}

// Callers format a trace text only when it reaches someone: the observer, or the column of the
// wide mode with its font open.
TEST(TraceColumn, ALineIsWantedOnlyWhenSomeoneReadsIt) {
    qv57test::TempDir dir;
    host::setInstallDir(dir.path().string());
    write_trace_font(dir.path());
    const Debug_Observer_Fn before = Debug_Observer;
    struct Case {
        int width;
        bool open, observer;
        bool wanted[5];  // levels -1, 0, 1, 2, 3
    };
    const Case cases[] = {
        {640, false, false, {false, false, false, false, false}},
        {640, true, false, {false, false, false, false, false}},   // the column shows only in 800x600
        {800, false, false, {false, false, false, false, false}},  // not opened
        {800, true, false, {true, false, true, true, true}},
        {640, false, true, {true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        Screen screen(c.width, c.width * 3 / 4, 16);
        ASSERT_TRUE(screen.ok());
        if (c.open) {
            ASSERT_EQ(Debug_Open(), 1);
        }
        Debug_Observer = c.observer ? ignore_line : nullptr;
        const int levels[] = {-1, 0, 1, 2, 3};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Debug_Line_Wanted(levels[i]), c.wanted[i])
                << c.width << " open " << c.open << " observer " << c.observer << " level " << levels[i];
        EXPECT_EQ(Status_Text_Shown(), c.open);
        Debug_Close();
        EXPECT_FALSE(Status_Text_Shown());
    }
    Debug_Observer = before;
}

}  // namespace
