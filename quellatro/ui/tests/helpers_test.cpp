// The small helpers: sprite buttons and their shared sheet, the options file and the screen
// cell buffers.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "city/city.h"
#include "datakit/bytes.h"
#include "foundation/file_access.h"
#include "shell/text_label.h"
#include "ui/options_file.h"
#include "ui/placement_record.h"
#include "ui/screen_cell_buffers.h"
#include "ui/sprite_button.h"
#include "ui_fixture.h"

namespace {

using HelpersTest = UiScreen;

// Exercises the small UI helpers mostly through state that outlives a single call. Sprite buttons
// share one sheet that lasts as long as some button still holds it, and they take the mouse from
// globals which the test sets before each HitTest. The option value is kept between calls too, so
// it is checked by a round trip through a file. The buffer test reopens the screen in three sizes,
// and the remaining tests cover the contrast of palette colours and the reset of a placement
// record.
TEST_F(HelpersTest, SpriteButtonsShareOneSheetUntilTheLastGoes) {
    auto first = std::make_unique<CSpriteButton>(10, 10, 10);
    CSpriteSet* sheet = CSpriteButton::Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->GetCount(), 15);
    auto second = std::make_unique<CSpriteButton>(100, 10, 4);
    EXPECT_EQ(CSpriteButton::Sheet(), sheet);
    // The second Release must not count again: two buttons hold the sheet, and counting this one
    // twice would drop it while the other still needs it.
    first->Release();
    first->Release();  // once only
    EXPECT_EQ(CSpriteButton::Sheet(), sheet);
    second.reset();
    EXPECT_EQ(CSpriteButton::Sheet(), nullptr);
    // This button is destroyed after the sheet has gone, so its destructor runs on a button that
    // was already released.
    first.reset();
}

// The right and bottom edges belong to the button, so one pixel further is the first miss. HitTest
// also sets m_bPressed, which needs a hit, the left button down and no capture.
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
    // These are globals, so they are put back before the move and for whatever runs next.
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
    // The character before the number is skipped and the last line counts, so "first line\nx7\n"
    // gives 7. The value is kept in eight bits: 300 - 256 = 44.
    const Case cases[] = {{"x42", 42}, {"first line\nx7\n", 7}, {"", 0}, {"x300", 44}};
    for (const Case& c : cases) {
        ASSERT_TRUE(datakit::writeFile(file, std::string(c.text)));
        ASSERT_EQ(ReadOptions("options.txt"), 1);
        EXPECT_EQ(GetOption(""), c.value) << c.text;
    }
    EXPECT_EQ(ReadOptions("no such file.txt"), 0);
    EXPECT_EQ(SetOption("", 9), 1);
    // An option with a name is refused with 0, and reading it back gives 0 as well.
    EXPECT_EQ(SetOption("speed", 9), 0);
    EXPECT_EQ(GetOption("speed"), 0);
    ASSERT_EQ(WriteOptions("options.txt"), 1);
    // Clears the value in memory, so the 9 expected below can only have come from the file.
    SetOption("", 0);
    ASSERT_EQ(ReadOptions("options.txt"), 1);
    EXPECT_EQ(GetOption(""), 9) << "written as \" 9\"";
}

TEST_F(HelpersTest, TheScreenCellBuffersFitTheScreen) {
    struct Case {
        int width, height, columns, rows;
    };
    // The expected sizes fit width / 32 + 1 columns and height / 16 + 2 rows in whole numbers: 800
    // by 600 gives 25 + 1 = 26 and 37 + 2 = 39.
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
        // Strictly greater: the aligned pointer lies past the start of the block even if the block
        // was aligned already. The next check makes sure that a whole screen of one-byte pixels
        // still fits after that shift.
        EXPECT_GT(b.m_pAlignedPixels, b.m_pPixels);
        EXPECT_LE(b.m_pAlignedPixels + c.width * c.height, b.m_pPixels + b.m_nPixelBytes);
        EXPECT_EQ(b.m_pAlignedA[0], 0);
        b.Free();
        EXPECT_EQ(b.m_pPixels, nullptr);
        // The city makes its own set for the map views.
        const city world;
        EXPECT_EQ(world.m_ScreenBuffer.m_nColumns, c.columns);
        EXPECT_EQ(world.m_ScreenBuffer.m_nRows, c.rows);
        EXPECT_NE(world.m_ScreenBuffer.m_pAlignedPixels, nullptr);
    }
}

}  // namespace

namespace {

// WCAG contrast of two palette entries.
double Contrast(const host::PaletteEntry& a, const host::PaletteEntry& b) {
    // Relative luminance: each channel is scaled to 0..1, made linear and weighted. The weights
    // add up to 1, so black gives 0 and white gives 1.
    const auto lum = [](const host::PaletteEntry& e) {
        const auto lin = [](uint8_t c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(e.red) + 0.7152 * lin(e.green) + 0.0722 * lin(e.blue);
    };
    const double x = lum(a), y = lum(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST_F(HelpersTest, TheGamePaletteMakesTheControlsTextReadable) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(FoundationReadWholeFile("graphics\\game.pal", bytes), 1);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string magic, version;
    // Starts at 0 so that an empty or cut-off header fails the count check instead of comparing
    // garbage.
    int count = 0;
    in >> magic >> version >> count;
    ASSERT_EQ(count, 256);
    host::PaletteEntries p{};
    for (host::PaletteEntry& e : p) {
        // Read as int because a stream would take a uint8_t as a single character, not as a
        // number.
        int r, g, b;
        in >> r >> g >> b;
        e = host::PaletteEntry{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
    }
    struct Pair {
        int ink, fill;
    };
    // Hover text, message box text, list and field text, the marked list row.
    for (const Pair pair : {Pair{9, 247}, Pair{76, 245}, Pair{136, 251}, Pair{255, 229}})
        EXPECT_GE(Contrast(p[pair.ink], p[pair.fill]), 4.5) << pair.ink << " on " << pair.fill;
}

}  // namespace

namespace {

TEST_F(HelpersTest, ThePlacementRecordResetsAndLooksAfterItsLabels) {
    PlacementRecord r;
    // Every field checked after Reset first gets a value other than its reset value, except target
    // 0. The reset values differ: 255 for the direction, -1 for targets, 0 for states and the
    // tile.
    r.m_bDirection = 3;
    r.m_anTargets[1] = 7;
    r.m_abStates[200] = 1;
    r.m_nTileX = 12;
    r.Reset();
    EXPECT_EQ(r.m_bDirection, 255);
    EXPECT_EQ(r.m_anTargets[0], -1);
    EXPECT_EQ(r.m_anTargets[1], -1);
    EXPECT_EQ(r.m_abStates[200], 0);
    EXPECT_EQ(r.m_nTileX, 0);
    EXPECT_EQ(r.RedrawLabels(m_window), 0) << "no labels";
    const host::Rect box{0, 0, 120, 40};
    // Slots 1 and 5 leave gaps, so both label calls have to cope with null slots. The labels are
    // not deleted here: FreeLabels takes care of them and must leave every slot null.
    r.m_apLabels[1] = new CTextLabel("Warehouse", 251, 136, box);
    r.m_apLabels[5] = new CTextLabel("Speakeasy", 251, 136, box);
    EXPECT_EQ(r.RedrawLabels(m_window), 0) << "nothing was lost";
    r.FreeLabels();
    for (CTextLabel* label : r.m_apLabels) EXPECT_EQ(label, nullptr);
}

}  // namespace
