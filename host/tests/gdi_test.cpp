// The drawing subset: palettes and the nearest-index rule, pattern and hollow brushes, fonts from
// the font files, text and the controls' default painting in the colours their parent answers.
#include "host/gdi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "controls_fixture.h"

namespace {

using namespace host;
using hosttest::ControlsTest;

using GdiTest = ControlsTest;

// The distance is the sum of the squared differences in red, green and blue. For (190, 10, 0)
// entry 1 gives 100 + 100 = 200 and wins. For (60, 0, 0) black gives 3,600 against 19,600 for the
// red. White is nearest to the grey, with 72,075 against 133,075 for the red.
TEST(GdiPalette, NearestIndexTakesTheSmallestSquaredDistanceAndTheLowestIndexAmongEquals) {
    // Entries 2 and 3 are the same on purpose, to force a tie that the lower index must win.
    PaletteEntry entries[4] = {{0, 0, 0, 0}, {200, 0, 0, 0}, {100, 100, 100, 0}, {100, 100, 100, 0}};
    auto palette = createPalette(0x300, entries, 4);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->version(), 0x300);
    struct Case {
        ColorRef colour;
        uint32_t index;
    } cases[] = {{rgb(0, 0, 0), 0}, {rgb(190, 10, 0), 1}, {rgb(100, 100, 100), 2}, {rgb(255, 255, 255), 2},
                 {rgb(60, 0, 0), 0}};
    for (const Case& c : cases) EXPECT_EQ(palette->nearestIndex(c.colour), c.index) << std::hex << c.colour;
    // A palette holds 1 to 256 entries. The count of 257 has to be refused before any entry is
    // read, because the array here has just four.
    EXPECT_EQ(createPalette(0x300, entries, 0), nullptr);
    EXPECT_EQ(createPalette(0x300, entries, 257), nullptr);
}

TEST_F(GdiTest, RealisingAPaletteMakesItTheSystemPaletteThatColoursAreMatchedIn) {
    PaletteEntries warm{};
    // Red equals the index and the other parts are zero, so an expected index can be read straight
    // from the colour.
    for (int i = 0; i < 256; ++i) warm[i] = PaletteEntry{static_cast<uint8_t>(i), 0, 0, 0};
    auto logical = createPalette(0x300, warm.data(), 256);
    auto dc = getDC(main);
    // The return value is the palette selected before, and there was none.
    EXPECT_EQ(selectPalette(*dc, logical.get(), false), nullptr);
    EXPECT_EQ(realizePalette(*dc), 256u);
    EXPECT_EQ(systemPaletteEntries()[77], (PaletteEntry{77, 0, 0, 0}));
    // With the logical palette taken out again, the matches below can come from the system palette
    // alone, which keeps the realised entries.
    selectPalette(*dc, nullptr, false);
    EXPECT_EQ(colourIndex(*dc, rgb(77, 0, 0)), 77);
    // A colour made by paletteIndex() names its entry directly, and no nearest match is made.
    EXPECT_EQ(colourIndex(*dc, paletteIndex(5)), 5);
}

TEST_F(GdiTest, PatternBrushesPaintTheirIndexAndTheHollowBrushNothing) {
    uint8_t bits[64];
    std::fill(std::begin(bits), std::end(bits), 42);
    auto bitmap = createBitmap(8, 8, 1, 8, bits);
    ASSERT_NE(bitmap, nullptr);
    auto brush = createPatternBrush(*bitmap);
    bitmap.reset();  // the brush keeps its own copy
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(brush->hollow());
    auto dc = getDC(main);
    // The right and bottom edges are not part of the rectangle: (19, 14) is the last pixel filled
    // and (20, 14) keeps its 0.
    fillRect(*dc, Rect{10, 10, 20, 15}, brush.get());
    EXPECT_EQ(pixel(10, 10), 42);
    EXPECT_EQ(pixel(19, 14), 42);
    EXPECT_EQ(pixel(20, 14), 0);
    fillRect(*dc, Rect{0, 0, 640, 480}, hollowBrush());
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_TRUE(hollowBrush()->hollow());
    // A bitmap of one bit per pixel can be made, but it gives no pattern brush, so callers have to
    // check for null.
    auto mono = createBitmap(8, 8, 1, 1, nullptr);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(createPatternBrush(*mono), nullptr);
    // Two colour planes are refused; the bitmaps above all have one.
    EXPECT_EQ(createBitmap(8, 8, 2, 8, nullptr), nullptr);
}

TEST_F(GdiTest, FontsTakeTheirFaceWeightAndTheNearestHeight) {
    // The height picks the nearest file, so -20 gets the 13 pixel font and -9 the 11 pixel one.
    // Case in the face name does not matter, and a face without a file falls back to Arial. Weight
    // 0 gives the same regular face as 400, while 700 gives the bold one.
    struct Case {
        const char* face;
        int32_t height;
        int32_t weight;
        const char* file;
    } cases[] = {
        {"Arial", -13, 0, "Arial-13.fnt"},      {"Arial", -11, 0, "Arial-11.fnt"},
        {"arial", -20, 400, "Arial-13.fnt"},    {"Arial", -9, 0, "Arial-11.fnt"},
        {"Arial", -13, 700, "Arial-13-Bold.fnt"}, {"Times New Roman", -11, 0, "Arial-11.fnt"},
    };
    for (const Case& c : cases) {
        LogFont lf;
        lf.faceName = c.face;
        lf.height = c.height;
        lf.weight = c.weight;
        EXPECT_EQ(createFont(lf)->fileName(), c.file) << c.face << " " << c.height;
    }
    LogFont lf;
    lf.faceName = "Arial";
    lf.height = -13;
    auto font = createFont(lf);
    auto dc = getDC(main);
    // The context is handed a plain pointer and the test keeps ownership, so the font stays alive
    // while it is measured.
    selectFont(*dc, font.get());
    const TextMetrics m = getTextMetrics(*dc);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GE(m.height, 13);
    EXPECT_GT(m.aveCharWidth, 3);
    EXPECT_LT(m.aveCharWidth, 10);
    const Point one = getTextExtent(*dc, "Quit");
    const Point two = getTextExtent(*dc, "QuitQuit");
    // Twice the text is exactly twice as wide: each character advances by its own width, whatever
    // stands next to it.
    EXPECT_EQ(two.x, 2 * one.x);
    EXPECT_EQ(one.y, m.height);
}

TEST_F(GdiTest, TextIsWrittenInTheTextIndexOnlyWithItsCellsOpaqueOrNot) {
    LogFont lf;
    lf.faceName = "Arial";
    lf.height = -13;
    auto font = createFont(lf);
    auto dc = getDC(main);
    selectFont(*dc, font.get());
    // Index 9 is neither the text nor the background colour, so any pixel left alone can be
    // recognised.
    fillIndex(*dc, Rect{0, 0, 640, 480}, 9);
    setTextColor(*dc, rgb(200, 200, 200));
    setBkColor(*dc, rgb(50, 50, 50));
    setBkMode(*dc, BkMode::Transparent);
    textOut(*dc, 10, 10, "Hello");
    setBkMode(*dc, BkMode::Opaque);
    textOut(*dc, 10, 40, "Hello");
    const Point size = getTextExtent(*dc, "Hello");
    // Sets of the indices seen in each text's cells show at once whether a blended shade has crept
    // in between text and ground.
    std::set<uint8_t> transparent, opaque;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            transparent.insert(pixel(10 + x, 10 + y));
            opaque.insert(pixel(10 + x, 40 + y));
        }
    EXPECT_EQ(transparent, (std::set<uint8_t>{9, 200}));  // never anything in between
    EXPECT_EQ(opaque, (std::set<uint8_t>{50, 200}));
    // The first column past the measured width keeps the page's 9, so the opaque ground ends
    // exactly where the extent does.
    EXPECT_EQ(pixel(10 + size.x, 40), 9);
}

TEST_F(GdiTest, ThinMarksKeepTheirInkAtEveryHeightAndWeight) {
    // The hyphen of "F9  - name" once fell between two pixel rows and vanished at 11 pixels.
    struct Case {
        int32_t height;
        int32_t weight;
    } cases[] = {{-11, 400}, {-13, 400}, {-11, 700}, {-13, 700}};
    for (const Case& c : cases) {
        LogFont lf;
        lf.faceName = "Arial";
        lf.height = c.height;
        lf.weight = c.weight;
        auto font = createFont(lf);
        auto dc = getDC(main);
        selectFont(*dc, font.get());
        setTextColor(*dc, rgb(200, 200, 200));
        setBkMode(*dc, BkMode::Transparent);
        for (const char mark : std::string_view("-.,'_:;=|")) {
            // The page is wiped for each mark, or the ink of the one before would be counted
            // again.
            fillIndex(*dc, Rect{0, 0, 64, 64}, 9);
            const std::string text(1, mark);
            textOut(*dc, 10, 10, text);
            const Point size = getTextExtent(*dc, text);
            int ink = 0;
            // Two extra columns on each side are searched, so ink that hangs over the edge of its
            // cell still counts.
            for (int y = 0; y < size.y; ++y)
                for (int x = -2; x < size.x + 2; ++x) ink += pixel(10 + x, 10 + y) == 200;
            EXPECT_GT(ink, 0) << "'" << mark << "' at " << c.height << " weight " << c.weight;
        }
    }
}

TEST_F(GdiTest, DrawTextBreaksLinesWrapsWordsAndExpandsTabs) {
    LogFont lf;
    lf.faceName = "Arial";
    lf.height = -11;
    auto font = createFont(lf);
    auto dc = getDC(main);
    selectFont(*dc, font.get());
    const TextMetrics m = getTextMetrics(*dc);
    // The second text has three lines because its closing line break opens an empty one. A single
    // word wider than the rectangle is not cut and stays on one line, and kSingleLine does not
    // wrap however narrow the rectangle is.
    struct Case {
        const char* text;
        int32_t width;
        uint32_t format;
        int32_t lines;
    } cases[] = {
        {"one line", 400, dt::kWordBreak, 1},
        {"Score:\t\t1\nTerritory:\t2\n", 400, dt::kWordBreak | dt::kExpandTabs, 3},
        {"a few words that do not fit", 60, dt::kWordBreak, 3},
        {"a few words", 10, dt::kSingleLine, 1},
        {"unbreakable", 10, dt::kWordBreak, 1},
    };
    for (const Case& c : cases) {
        // The bottom starts at 0 so that the height found afterwards must come from drawText,
        // which with kCalcRect measures instead of drawing.
        Rect r{0, 0, c.width, 0};
        EXPECT_EQ(drawText(*dc, c.text, r, c.format | dt::kCalcRect), c.lines * m.height) << c.text;
        EXPECT_EQ(r.bottom, c.lines * m.height);
    }
    // A tab goes to the next stop of eight average widths.
    Rect r{0, 0, 400, 0};
    drawText(*dc, "\tx", r, dt::kExpandTabs | dt::kSingleLine | dt::kCalcRect);
    // The tab starts at 0 and ends at the first stop, and the "x" follows it. The right edge
    // shrinks from 400 to that sum.
    EXPECT_EQ(r.right, 8 * m.aveCharWidth + getTextExtent(*dc, "x").x);
}

TEST_F(GdiTest, DeviceContextStatesAreSavedAndRestored) {
    auto dc = getDC(main);
    setTextColor(*dc, rgb(1, 2, 3));
    const int32_t level = saveDC(*dc);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(setGraphicsMode(*dc, GraphicsMode::Advanced), GraphicsMode::Compatible);
    EXPECT_TRUE(resetWorldTransform(*dc));
    // With the origin at 10, device column 15 is logical column 5. After the restore the same
    // point maps to itself again.
    setViewportOrg(*dc, 10, 0);
    EXPECT_EQ(deviceToLogical(*dc, Point{15, 5}), (Point{5, 5}));
    setTextColor(*dc, rgb(9, 9, 9));
    // A negative level counts back from the newest save, so -1 takes the latest. Restoring uses
    // that save up, which is why level 1 is refused afterwards.
    EXPECT_TRUE(restoreDC(*dc, -1));
    EXPECT_EQ(textColor(*dc), rgb(1, 2, 3));
    EXPECT_EQ(deviceToLogical(*dc, Point{15, 5}), (Point{15, 5}));
    EXPECT_FALSE(restoreDC(*dc, 1));
    EXPECT_EQ(getDeviceCaps(*dc, caps::kHorzRes), 640);
    EXPECT_EQ(getDeviceCaps(*dc, caps::kLogPixelsY), 96);
}

TEST_F(GdiTest, ControlsPaintWithTheColoursAndBrushTheirParentAnswers) {
    uint8_t bits[64];
    std::fill(std::begin(bits), std::end(bits), 77);
    // The bitmap is a temporary that is gone at the end of this line; the brush lives on with its
    // own copy of the pixels.
    auto brush = createPatternBrush(*createBitmap(8, 8, 1, 8, bits));
    std::set<Window*> transparent;
    // Plays the parent that is asked for colours: the context comes in the first parameter, the
    // control in the second, and the brush goes back as the result. Text and background colours
    // are set on the context itself. Other messages return false.
    answer = [&](Window&, uint32_t m, uintptr_t wp, intptr_t lp, intptr_t& result) {
        // The range test relies on the colour messages having consecutive numbers from edit to
        // static.
        if (m < msg::kCtlColorEdit || m > msg::kCtlColorStatic) return false;
        auto* dc = reinterpret_cast<DeviceContext*>(wp);
        setTextColor(*dc, rgb(250, 250, 250));
        if (transparent.count(reinterpret_cast<Window*>(lp))) {
            setBkMode(*dc, BkMode::Transparent);
            result = reinterpret_cast<intptr_t>(hollowBrush());
        } else {
            setBkColor(*dc, rgb(77, 77, 77));
            result = reinterpret_cast<intptr_t>(brush.get());
        }
        return true;
    };
    auto dc = getDC(main);
    fillIndex(*dc, Rect{0, 0, 640, 480}, 3);  // the page behind
    Window* opaqueLabel = create(ControlClass::Static, {10, 10, 200, 40}, 0, "Opaque");
    Window* clearLabel = create(ControlClass::Static, {10, 50, 200, 80}, 0, "Clear");
    // The label joins the set before pump() runs, so the parent's answer is settled by then.
    transparent.insert(clearLabel);
    Window* list = create(ControlClass::ListBox, {10, 90, 200, 200}, style::kVScroll);
    sendMessage(*list, msg::kLbAddString, 0, reinterpret_cast<intptr_t>("row"));
    Window* bar = create(ControlClass::ScrollBar, {10, 210, 200, 226});
    pump();
    auto indicesIn = [&](Window* w) {
        std::set<uint8_t> seen;
        const Rect r = windowRect(*w);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) seen.insert(pixel(x, y));
        return seen;
    };
    // The opaque label shows the brush and the text colour alone, without a trace of the page's 3.
    // The clear one shows the page around its text and nothing of the 77.
    EXPECT_EQ(indicesIn(opaqueLabel), (std::set<uint8_t>{77, 250}));
    EXPECT_EQ(indicesIn(clearLabel), (std::set<uint8_t>{3, 250}));
    EXPECT_EQ(pixel(199, 75), 3);  // the page shows through
    // This point lies in the list below its single row, where the brush fills the empty part.
    EXPECT_EQ(pixel(199, 195), 77);
    EXPECT_TRUE(indicesIn(list).count(250));  // the selected row would be reversed; this one is plain
    EXPECT_TRUE(indicesIn(bar).count(77));    // the shaft
    const auto colourMessages = sentOf(msg::kCtlColorStatic).size() + sentOf(msg::kCtlColorListBox).size() +
                                sentOf(msg::kCtlColorScrollBar).size();
    // Two labels, the list and the scroll bar have each asked at least once, which makes four;
    // repainting may add more.
    EXPECT_GE(colourMessages, 4u);
}

}  // namespace
