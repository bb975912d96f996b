// The small helpers: sprite buttons and their shared sheet, the options file and the screen
// cell buffers.
#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "ui/options_file.h"
#include "ui/screen_cell_buffers.h"
#include "ui/sprite_button.h"
#include "ui_fixture.h"

namespace {

using HelpersTest = UiScreen;

TEST_F(HelpersTest, SpriteButtonsShareOneSheetUntilTheLastGoes) {
    auto first = std::make_unique<CSpriteButton>(10, 10, 10);
    CSpriteSet* sheet = CSpriteButton::Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->GetCount(), 15);
    auto second = std::make_unique<CSpriteButton>(100, 10, 4);
    EXPECT_EQ(CSpriteButton::Sheet(), sheet);
    first->Release();
    first->Release();  // once only
    EXPECT_EQ(CSpriteButton::Sheet(), sheet);
    second.reset();
    EXPECT_EQ(CSpriteButton::Sheet(), nullptr);
    first.reset();
}

TEST_F(HelpersTest, ASpriteButtonsEdgesAreInsideAndItPressesWithTheButton) {
    CSpriteButton b(40, 30, 10);
    ASSERT_GT(b.m_nRight, b.m_nLeft);
    struct Case {
        int x, y, left, captured;
        int hit, pressed;
    };
    const Case cases[] = {
        {b.m_nRight, b.m_nBottom, 1, 0, 1, 1}, {b.m_nLeft, b.m_nTop, 0, 0, 1, 0},
        {b.m_nRight + 1, b.m_nTop, 1, 0, 0, 0}, {b.m_nLeft, b.m_nBottom + 1, 1, 0, 0, 0},
        {b.m_nLeft + 5, b.m_nTop + 5, 1, 1, 1, 0},  // a captured mouse presses nothing
    };
    for (const Case& c : cases) {
        Mouse(c.x, c.y);
        g_LeftButtonState = c.left;
        MouseCaptured = c.captured;
        EXPECT_EQ(b.HitTest(), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b.m_bPressed, c.pressed) << c.x << "," << c.y;
    }
    g_LeftButtonState = 0;
    MouseCaptured = 0;
    const int w = b.m_nRight - b.m_nLeft;
    b.MoveAndDraw(200, 100, host::Rect{0, 0, 640, 480});
    EXPECT_EQ(b.m_nLeft, 200);
    EXPECT_EQ(b.m_nRight - b.m_nLeft, w);
}

TEST_F(HelpersTest, TheOptionsFileKeepsItsOneValue) {
    namespace fs = std::filesystem;
    const fs::path file = uitest::DataFolder() / "options.txt";
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"x42", 42}, {"first line\nx7\n", 7}, {"", 0}, {"x300", 44}};
    for (const Case& c : cases) {
        ASSERT_TRUE(datakit::writeFile(file, std::string(c.text)));
        ASSERT_EQ(ReadOptions("options.txt"), 1);
        EXPECT_EQ(GetOption(""), c.value) << c.text;
    }
    EXPECT_EQ(ReadOptions("no such file.txt"), 0);
    EXPECT_EQ(SetOption("", 9), 1);
    EXPECT_EQ(SetOption("speed", 9), 0);
    EXPECT_EQ(GetOption("speed"), 0);
    ASSERT_EQ(WriteOptions("options.txt"), 1);
    SetOption("", 0);
    ASSERT_EQ(ReadOptions("options.txt"), 1);
    EXPECT_EQ(GetOption(""), 9) << "written as \" 9\"";
}

TEST_F(HelpersTest, TheScreenCellBuffersFitTheScreen) {
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {{640, 480, 21, 32}, {800, 600, 26, 39}, {1024, 768, 33, 50}};
    for (const Case& c : cases) {
        Close();
        Open(c.width, c.height);
        CScreenCellBuffers b;
        b.Init();
        EXPECT_EQ(b.m_nColumns, c.columns) << c.width;
        EXPECT_EQ(b.m_nRows, c.rows) << c.width;
        for (uint8_t* p : {b.m_pAlignedPixels, b.m_pAlignedA, b.m_pAlignedB})
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_GT(b.m_pAlignedPixels, b.m_pPixels);
        EXPECT_LE(b.m_pAlignedPixels + c.width * c.height, b.m_pPixels + b.m_nPixelBytes);
        EXPECT_EQ(b.m_pAlignedA[0], 0);
        b.Free();
        EXPECT_EQ(b.m_pPixels, nullptr);
    }
}

}  // namespace
