// Fonts and text drawing with a small font of known widths, and the generated DejaVu fonts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/sprite_file.h"
#include "host/log.h"
#include "shell/text.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

std::vector<std::string> g_debugLines;
void RecordDebugLine(const char* line) { g_debugLines.emplace_back(line); }

// Glyphs 33..127: 5 columns, 7 rows one row below the line's top, each pixel its glyph's
// own index except an empty first column; 'W' is 19 columns wide. Line height 8.
std::vector<dq::SprSprite> testFont(int count = 128) {
    std::vector<dq::SprSprite> glyphs;
    for (int b = 0; b < count; ++b) {
        const int w = b == 'W' ? 19 : 5;
        dq::SprSprite g = dq::SprSprite::filled(b > 32 ? w : 1, b > 32 ? 7 : 1, 0);
        g.yOffset = b > 32 ? 1 : 0;
        if (b > 32)
            for (int y = 0; y < 7; ++y)
                for (int x = 1; x < w; ++x) g.at(x, y) = static_cast<uint8_t>(b);
        glyphs.push_back(g);
    }
    return glyphs;
}

class Text : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        ASSERT_TRUE(dq::writeSpriteFile(m_folder.path() / "test.spr", testFont()));
        m_font = std::make_unique<CText>("test.spr");
        ASSERT_EQ(m_font->GetLineHeight(), 8);
        ASSERT_EQ(m_device->CreateSurface(200, 40, m_target), 1);
    }
    void TearDown() override {
        m_font.reset();
        m_target.reset();
        ShellScreen::TearDown();
    }
    void clearTarget(uint8_t v = 0) { paint(m_target.get(), [v](int, int) { return v; }); }
    uint8_t at(int x, int y) { return pixel(m_target.get(), x, y); }
    // First column (from x0) in row y holding a non-zero pixel.
    int firstInk(int y, int x0 = 0) {
        for (int x = x0; x < 200; ++x)
            if (at(x, y)) return x;
        return -1;
    }

    std::unique_ptr<CText> m_font;
    SurfacePtr m_target;
};

TEST_F(Text, WidthsFollowTheAdvanceRules) {
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"ab", 12},
        {"ab\t", 15},          // p = 12: a tab advances 3 to 15
        {"ab\t\t", 31},        // from 15 a full 16
        {"\t", 15},
        {"\1\1", 32},          // column stops at 16 and 32
        {"W\1", 20},           // a 20-column word is already past the first column
        {"W\1\1", 32},
        {"\2\x05", 0},         // a colour change and its byte
        {"a\2\x05" "b", 12},
        {"a b", 16},           // a blank is 4 columns whatever the font
        {"a\2", 6},            // a colour change at the very end ends the text
    };
    for (const Case& c : cases) EXPECT_EQ(m_font->GetStringWidth(c.text), c.width) << c.text;
    m_font->SetSpacing(3);
    EXPECT_EQ(m_font->GetStringWidth("ab"), 16);
}

TEST_F(Text, TheThreeDrawingModes) {
    clearTarget(7);
    ASSERT_EQ(m_font->DrawString(m_target.get(), "AB", 10, 5, 255, 255, 0), 1);
    EXPECT_EQ(at(11, 6), 'A') << "plain: the glyph's own pixels";
    EXPECT_EQ(at(10, 6), 7) << "empty glyph pixels are left alone";
    EXPECT_EQ(at(17, 6), 'B');

    clearTarget(7);
    ASSERT_EQ(m_font->DrawString(m_target.get(), "AB", 10, 5, 0, 40, 0), 1);
    EXPECT_EQ(at(11, 6), 40) << "transparent: every glyph pixel in the colour";
    EXPECT_EQ(at(10, 6), 7);
    EXPECT_EQ(at(11, 5), 7);

    clearTarget(7);
    ASSERT_EQ(m_font->DrawString(m_target.get(), "A B", 10, 5, 90, 40, 0), 1);
    EXPECT_EQ(at(11, 6), 40) << "opaque: glyph pixels in the colour";
    EXPECT_EQ(at(10, 6), 90) << "empty glyph pixels in the fill";
    EXPECT_EQ(at(11, 5), 90) << "the row above the glyph";
    EXPECT_EQ(at(15, 12), 90) << "the spacing column, down to the line height";
    EXPECT_EQ(at(16, 12), 90) << "the blank's columns";
    EXPECT_EQ(at(11, 13), 7) << "nothing below the line height";
    EXPECT_EQ(at(20, 6), 90);
    EXPECT_EQ(at(21, 6), 40);
}

TEST_F(Text, DrawingIsClippedToTheSurfaceAndSkipsUnknownBytes) {
    clearTarget();
    const std::string text = std::string("AA") + static_cast<char>(200) + "A";
    ASSERT_EQ(m_font->DrawString(m_target.get(), text.c_str(), 190, 35, 90, 40, 0), 1);
    ASSERT_EQ(m_font->DrawString(m_target.get(), "AAAA", -10, -3, 0, 40, 0), 1);
    EXPECT_EQ(at(190, 39), 90);
    EXPECT_EQ(at(199, 39), 40);
    // The second glyph starts at -4: its last column is column 0, rows -2 to 4.
    EXPECT_EQ(at(0, 0), 40);
    EXPECT_EQ(at(0, 4), 40);
    EXPECT_EQ(at(0, 5), 0);
    EXPECT_EQ(at(1, 0), 0);
    clearTarget();
    ASSERT_EQ(m_font->DrawString(m_target.get(), "A", -3, -2, 90, 40, 0), 1);
    EXPECT_EQ(at(0, 0), 40) << "the glyph's column 3, row 1";
    EXPECT_EQ(at(2, 5), 90) << "the spacing column";
    EXPECT_EQ(at(3, 0), 0) << "right of the cell";
    EXPECT_EQ(at(0, 6), 0) << "below the line height";
    EXPECT_EQ(m_font->GetStringWidth(text.c_str()), 18) << "a byte without a glyph advances nothing";
}

TEST_F(Text, WrappedLinesFitTheMarginsWithEqualityAllowed) {
    m_font->SetMargins(0, 40);
    m_font->SetCursor(0, 0);
    EXPECT_EQ(m_font->MeasureWrapped("aaa bbb"), 8) << "exactly 40 columns is one line";
    m_font->SetCursor(0, 0);
    EXPECT_EQ(m_font->MeasureWrapped("aaa bbb ccc"), 16);
    int32_t x = 0, y = 0;
    m_font->GetCursor(&x, &y);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(x, 18) << "the cursor stays after the last word";

    clearTarget();
    m_font->SetSurface(m_target.get());
    m_font->SetMargins(0, 50);
    m_font->SetCursor(0, 0);
    ASSERT_EQ(m_font->WriteWrapped("aaa bbb ccc", 0, 40), 1);
    // Justified: (50 - 40) / 2 gaps = 5 more columns at the blank.
    EXPECT_EQ(firstInk(1, 18), 28) << "'bbb' starts at 27 (its first column is empty)";
    EXPECT_EQ(firstInk(9), 1) << "'ccc' on the second line";
}

TEST_F(Text, NewLinesEndStrictlyLeftOfTheMarginAndSkipWideJustification) {
    m_font->SetMargins(0, 19);
    m_font->SetCursor(0, 0);
    EXPECT_EQ(m_font->MeasureWrapped("aaa\nbbb"), 16);
    m_font->SetMargins(0, 18);
    m_font->SetCursor(0, 0);
    EXPECT_EQ(m_font->MeasureWrapped("aaa\n"), 9999) << "18 columns do not end left of 18";

    struct Case {
        int right;
        int bbbAt;
    } cases[] = {{56, 18 + 4 + 16}, {57, 18 + 4}};  // extra 16 is used, 17 is not
    for (const Case& c : cases) {
        clearTarget();
        m_font->SetSurface(m_target.get());
        m_font->SetMargins(0, c.right);
        m_font->SetCursor(0, 0);
        ASSERT_EQ(m_font->WriteWrapped("aaa bbb\nccc", 0, 40), 1);
        EXPECT_EQ(firstInk(1, 18), c.bbbAt + 1) << "right margin " << c.right;
        EXPECT_EQ(firstInk(9), 1);
    }
}

TEST_F(Text, AWordWiderThanTheBoxEndsTheLayout) {
    m_font->SetMargins(0, 20);
    m_font->SetCursor(0, 0);
    // The give-up is told to the debugger output.
    g_debugLines.clear();
    host::setLogSpec("debug:info");
    host::setLogSink(RecordDebugLine);
    EXPECT_EQ(m_font->MeasureWrapped("aaaaaaaaaa"), 9999);
    host::setLogSink(nullptr);
    host::setLogSpec(nullptr);
    ASSERT_EQ(g_debugLines.size(), 1u);
    EXPECT_NE(g_debugLines[0].find("[debug] Unable to resolve string height."), std::string::npos) << g_debugLines[0];
    m_font->SetCursor(0, 0);
    EXPECT_EQ(m_font->MeasureWrapped("aa aaaaaaaaaa aa"), 9999);
    clearTarget();
    m_font->SetSurface(m_target.get());
    m_font->SetCursor(0, 0);
    ASSERT_EQ(m_font->WriteWrapped("aa aaaaaaaaaa aa", 0, 40), 1) << "placed, never looped on";
    EXPECT_EQ(at(1, 1), 40);
    EXPECT_EQ(at(50, 9), 40) << "the long word on its own line, running past the margin";
    EXPECT_EQ(at(1, 17), 40);
}

TEST_F(Text, ColourChangesTakeEffectInTheLayout) {
    clearTarget();
    m_font->SetSurface(m_target.get());
    m_font->SetMargins(0, 200);
    m_font->SetCursor(0, 0);
    ASSERT_EQ(m_font->WriteWrapped("aa \2\x21" "bb", 0, 40), 1);
    EXPECT_EQ(at(1, 1), 0x21) << "the line is drawn in the colour current when it is drawn";
}

TEST_F(Text, LineBreaksByWidth) {
    int32_t end = -1;
    EXPECT_EQ(m_font->FindLineBreak("aaa bbb ccc", 30, 0, &end), 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(m_font->FindLineBreak("aaa bbb ccc", 30, 4, &end), 1);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(m_font->FindLineBreak("aaa bbb ccc", 100, 0, &end), 1);
    EXPECT_EQ(end, 11) << "all of it fits";
    EXPECT_EQ(m_font->FindLineBreak("aaaaaaaaa", 10, 2, &end), 1);
    EXPECT_EQ(end, 3) << "no blank: one character";
    EXPECT_EQ(m_font->FindLineBreak(nullptr, 10, 0, &end), 0);
    EXPECT_EQ(m_font->FindLineBreak("abc", 10, 3, &end), 0);
}

TEST(TextHelpers, WordBreaksByCharacterCount) {
    struct Case {
        const char* text;
        int limit, start, end;
    } cases[] = {
        {"hello world foo", 8, 0, 6},  // back to the blank
        {"abcdefghij", 4, 0, 4},       // no blank: the limit
        {"abcdefghij", 4, 3, 7},
        {"abc defg", 4, 0, 4},         // the blank at the limit ends it, just after
        {"ab", 10, 0, 2},              // the end of the text
    };
    for (const Case& c : cases) {
        int32_t end = -1;
        EXPECT_EQ(FindWordBreak(c.text, c.limit, c.start, &end), 1) << c.text;
        EXPECT_EQ(end, c.end) << c.text << " limit " << c.limit;
    }
    int32_t end = 0;
    EXPECT_EQ(FindWordBreak(nullptr, 4, 0, &end), 0);
    EXPECT_EQ(FindWordBreak("abc", 4, 5, &end), 0);
    EXPECT_EQ(CountWords("one two  three"), 4);
    EXPECT_EQ(CountWords(""), 1);
}

TEST(TextHelpers, MoneyTexts) {
    struct Case {
        int32_t amount;
        const char* text;
    } cases[] = {{0, "$0"},         {999, "$999"},          {1000, "$1,000"},         {1234, "$1,234"},
                 {100, "$100"},     {-5, "-$5"},            {-123456, "-$123,456"},   {1000000, "$1,000,000"},
                 {INT_MIN, "-$2,147,483,648"}};
    for (const Case& c : cases) {
        int32_t size = 0;
        EXPECT_EQ(FormatMoney(nullptr, c.amount, &size), 0);
        EXPECT_EQ(size, static_cast<int32_t>(std::strlen(c.text)) + 1) << c.text;
        std::string buffer(static_cast<size_t>(size), '#');
        EXPECT_EQ(FormatMoney(buffer.data(), c.amount, &size), 1);
        EXPECT_STREQ(buffer.c_str(), c.text);
    }
    // Right-aligned in a larger buffer; the bytes to its left are not written.
    char big[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    int32_t size = 8;
    EXPECT_EQ(FormatMoney(big, -5, &size), 1);
    EXPECT_EQ(std::string(big, 8), std::string("####-$5\0", 8));
    size = 3;
    EXPECT_EQ(FormatMoney(big, -5, &size), 0);
    EXPECT_EQ(size, 4);
}

TEST_F(Text, AMissingFontShowsItsBoxAndDrawsNothing) {
    CText missing("graphics\\NoSuchFont.spr");
    const auto boxes = host::headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to open font file");
    EXPECT_EQ(boxes[0].caption, "CText");
    EXPECT_EQ(missing.GetStringWidth("abc"), 0);
    EXPECT_EQ(missing.GetLineHeight(), 0);
    clearTarget();
    EXPECT_EQ(missing.DrawString(m_target.get(), "abc", 0, 0, 5, 6, 0), 1);
}

TEST_F(Text, DamagedFontFilesAreReadOnlyAsFarAsTheyGo) {
    auto glyphs = testFont(100);
    glyphs[65].pixelOffset = 1u << 30;  // 'A' points past the end
    auto bytes = dq::buildSpriteFile(glyphs);
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;
    bytes[2] = 0;  // a count of 65535: far more entries than the file holds
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "bad.spr", bytes));
    CText bad("bad.spr");
    EXPECT_LE(bad.GetGlyphCount(), static_cast<int32_t>((bytes.size() - 4) / 16));
    EXPECT_EQ(bad.GetStringWidth("A"), 6) << "the entry is kept";
    clearTarget();
    EXPECT_EQ(bad.DrawString(m_target.get(), "AB", 0, 0, 0, 40, 0), 1);
    EXPECT_EQ(at(1, 1), 0) << "no pixels for 'A'";
    EXPECT_EQ(at(7, 1), 40);
}

TEST_F(Text, GeneratedFontsHoldEveryWindowsCharacter) {
    dq::FontStyle style;
    ASSERT_TRUE(dq::writeFontFile(datakit::installPath(m_folder.path(), "graphics\\TextFont.spr"), style));
    CText font("GRAPHICS\\textfont.SPR");
    EXPECT_EQ(font.GetGlyphCount(), 256);
    EXPECT_GE(font.GetLineHeight(), 10);
    EXPECT_LE(font.GetLineHeight(), 16);
    EXPECT_GT(font.GetStringWidth("W"), font.GetStringWidth("i"));
    EXPECT_GT(font.GetStringWidth("\xE9\xFC\x80"), 12) << "accented letters and the euro sign have glyphs";
    clearTarget();
    ASSERT_EQ(font.DrawString(m_target.get(), "Quellatro", 2, 2, 0, 40, 0), 1);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) ink += at(x, y) == 40;
    EXPECT_GT(ink, 60);
}

}  // namespace
