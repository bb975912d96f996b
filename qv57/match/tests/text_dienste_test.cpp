// German hyphenation, the blanks of justified lines and the edit cursor drawn into the text
// box's lines, on a headless screen with a DejaVu font.
#include "match/text_dienste.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "league/tests/text_fixture.h"
#include "league/text_eingabe.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/tests/log_lines.h"
#include "platform/text/textbox.h"

namespace {

class TextServices : public texttest::TextScreen {
protected:
    int32_t width(const char* text) const { return int32_t(Text_Width(m_font, text)); }
};

TEST_F(TextServices, WordsSplitOnlyWhereGermanHyphenationAllows) {
    struct Case {
        const char* word;
        const char* first;   ///< the first part, or null for no split
        const char* result;  ///< the word afterwards
    } cases[] = {
        {"Zucker", "Zuk", "Zukker"},  // "ck" splits as k-k
        {"Tische", "Ti", "Tische"},   // never inside "sch" or "ch"
        {"Fenster", "Fen", "Fenster"},  // never inside "st"
        {"Mannschaft", "Mann", "Mannschaft"},
        {"gebucht.", "ge", "gebucht."},  // "ch" and "cht." hold no vowel: the only split
        {"Brot", nullptr, "Brot"},      // one vowel: no part of two syllables
        {"BCDFGH", nullptr, "BCDFGH"},  // no vowel at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        char word[32];
        std::strcpy(word, c.word);
        int32_t p = -1;
        // Room for every first part: the longest permitted one wins.
        const bool split = Trennstelle_Suchen(ScreenRP, word, 1000, 0, &p);
        ASSERT_EQ(split, c.first != nullptr);
        EXPECT_STREQ(word, c.result);
        if (split) {
            EXPECT_EQ(std::string(word, size_t(p + 1)), c.first);
        }
    }
}

TEST_F(TextServices, ALimitTooNarrowForAnyFirstPartLeavesTheWordAlone) {
    char word[] = "Zucker";
    int32_t p = -1;
    EXPECT_FALSE(Trennstelle_Suchen(ScreenRP, word, width("Zu"), 0, &p));
    EXPECT_STREQ(word, "Zucker");
    EXPECT_EQ(p, -1);
    // The line's x counts: room for "Zuc" at 0 is not room for it at 10.
    EXPECT_TRUE(Trennstelle_Suchen(ScreenRP, word, width("Zuc") + 1, 0, &p));
    std::strcpy(word, "Zucker");
    EXPECT_FALSE(Trennstelle_Suchen(ScreenRP, word, width("Zuc") + 1, 10, &p));
}

TEST_F(TextServices, TheTestsOfHyphenationFollowTheirRules) {
    EXPECT_TRUE(Ist_Vokal('a'));
    EXPECT_TRUE(Ist_Vokal('y'));
    EXPECT_TRUE(Ist_Vokal('{'));
    EXPECT_FALSE(Ist_Vokal('b'));
    EXPECT_FALSE(Ist_Vokal(0));
    EXPECT_FALSE(Hat_Vokal("a", 1));   // too short
    EXPECT_TRUE(Hat_Vokal("ba", 2));
    EXPECT_FALSE(Hat_Vokal("bcd", 3));
    EXPECT_FALSE(Trennfuge_Erlaubt("Kiosk", 1));  // the second part begins with a vowel
    EXPECT_TRUE(Trennfuge_Erlaubt("Masche", 1));   // Ma-sche
    EXPECT_FALSE(Trennfuge_Erlaubt("Masche", 2));  // "sch" is never cut
    EXPECT_FALSE(Trennfuge_Erlaubt("Masche", 3));
    EXPECT_EQ(std::strlen(Vokale), 17u);
    EXPECT_STREQ(Trenn_Ausnahmen[0], "sch");
    EXPECT_STREQ(Trenn_Ausnahmen[29], "st");
}

TEST_F(TextServices, ABlankIsInsertedWithTheRestMovedRight) {
    char text[16] = "abcd";
    char* at = Leerzeichen_Einfuegen(text, 2);
    EXPECT_EQ(at, text + 2);
    EXPECT_STREQ(text, "ab cd");
    Leerzeichen_Einfuegen(text, 5);
    EXPECT_STREQ(text, "ab cd ");
}

// The cursor's columns on a line of a box, drawn by the text box's print.
class Cursor : public TextServices {
protected:
    void SetUp() override {
        TextServices::SetUp();
        Eingabe = {};
        Eingabe.aktiv = 1;
        Eingabe.einfuegen = 1;
        Eingabe.farbe = 0xFFE0;
        Eingabe.schrift_hoehe = m_font->height;
        Eingabe.zeilen_hoehe = m_font->height + 1;
        Eingabe.zeilen = 4;
    }
    void TearDown() override {
        Eingabe = {};
        TextServices::TearDown();
    }
    /// Draws the text in a box at (20, 20); returns the yellow columns of row y.
    std::string draw(const char* text, int32_t cursor, int32_t boxWidth, int32_t y) {
        Bar(ScreenRP, 0, 0, 640, 200, 0);
        Eingabe.cursor = cursor;
        Text_Feld_Zeichnen(nullptr, text, 20, 20, boxWidth, 4 * Eingabe.zeilen_hoehe, 0x001F);
        std::string columns;
        for (int x = 0; x < 640; ++x)
            if (Get_Pixel(ScreenRP, x, y) == 0xFFE0) columns += std::to_string(x) + " ";
        return columns;
    }
    int32_t row(int line, int offset) const { return 20 + line * Eingabe.zeilen_hoehe + offset; }
};

TEST_F(Cursor, TheInsertCursorIsAVerticalLineBeforeItsCharacter) {
    // Index 1 of "abc": one pixel left of the edge after "a".
    EXPECT_EQ(draw("abc", 1, 300, row(0, 0)), std::to_string(20 + width("a") - 1) + " ");
    // Index 0 stays at the line's start.
    EXPECT_EQ(draw("abc", 0, 300, row(0, 0)), "20 ");
}

TEST_F(Cursor, TheEndOfALineThatIsNotTheLastAndTheIndexBeyondIt) {
    const int32_t box = width("aaaa") + 10;  // one word a line
    // Index 4: the end of the first line.
    EXPECT_EQ(draw("aaaa bbbb", 4, box, row(0, 0)), std::to_string(20 + width("aaaa") - 1) + " ");
    EXPECT_EQ(draw("aaaa bbbb", 4, box, row(1, 0)), "");
    // Index 5: the start of the next line.
    EXPECT_EQ(draw("aaaa bbbb", 5, box, row(0, 0)), "");
    EXPECT_EQ(draw("aaaa bbbb", 5, box, row(1, 0)), "20 ");
    // In overwrite mode the end of a line is underlined one blank wide.
    Eingabe.einfuegen = 0;
    const int32_t x1 = 20 + width("aaaa");
    std::string underline;
    // From x1 to x1 + the blank's width - 2, the last point not set (a line's end point never is).
    for (int x = x1; x < x1 + width(" ") - 2; ++x) underline += std::to_string(x) + " ";
    EXPECT_EQ(draw("aaaa bbbb", 4, box, row(0, m_font->height - 1)), underline);
    EXPECT_EQ(draw("aaaa bbbb", 4, box, row(0, m_font->height - 2)), underline);
}

TEST_F(Cursor, AtTheEndOfATextEndingInABlankTheCursorStandsTwoPixelsFurther) {
    const std::string plain = draw("abc", 3, 300, row(0, 0));
    const std::string blank = draw("abc ", 4, 300, row(0, 0));
    EXPECT_EQ(plain, std::to_string(20 + width("abc") - 1) + " ");
    EXPECT_EQ(blank, std::to_string(20 + width("abc") - 1 + 2) + " ");
}

TEST_F(Cursor, NothingIsDrawnWhileTheEditorIsOffAndLongLinesAreCut) {
    Eingabe.aktiv = 0;
    EXPECT_EQ(draw("abc", 1, 300, row(0, 0)), "");
    Eingabe.aktiv = 1;
    char line[200];
    std::memset(line, 'i', 180);
    line[180] = 0;
    Text_Box.cursor = 0;
    Text_Cursor_Zeichnen(ScreenRP, line, 0, 100, 600);
    EXPECT_EQ(std::strlen(line), 149u);
    // The line and its break are counted off the line-relative index.
    EXPECT_EQ(Text_Box.cursor, -3 - 150);
    Text_Box.cursor = 160;
    Text_Cursor_Zeichnen(ScreenRP, line, 0, 100, 600);
    EXPECT_EQ(Text_Box.cursor, 10);
    Text_Box.cursor = 149;
    Eingabe.vertikal = 2;
    Eingabe.cursor_y = -1000;
    Text_Cursor_Zeichnen(ScreenRP, line, 0, 100, 600);
    EXPECT_EQ(Text_Box.cursor, 0) << "an index at the line's end, not drawn, becomes the next line's start";
}

}  // namespace

namespace {

// The info viewer over a file of the program-texts folder; its page prompts do not wait.
class InfoViewer : public TextServices {
protected:
    void SetUp() override {
        TextServices::SetUp();
        std::filesystem::create_directories(m_dir / "d10");
        std::snprintf(Dir_Table[10], sizeof Dir_Table[10], "C:\\d10");
        m_table.assign(900, "");
        m_table[839] = "info.txt";
        m_table[840] = "Info";
        m_table[841] = "weiter";
        m_saved = Text_Tabelle;
        Text_Tabelle = m_table.data();
        m_fast = Fast_Forward_Count;
        Fast_Forward_Count = 1;
    }
    void TearDown() override {
        Text_Tabelle = m_saved;
        Fast_Forward_Count = m_fast;
        TextServices::TearDown();
    }
    void write(const std::string& text) {
        ASSERT_TRUE(datakit::writeFile(m_dir / "d10" / "info.txt", std::vector<uint8_t>(text.begin(), text.end())));
    }
    std::vector<const char*> m_table;
    const char** m_saved = nullptr;
    uint8_t m_fast = 0;
    // What the viewer did, from its debug lines: its prompts, and the pages and characters it
    // reports once the file is shown (-1 without that line).
    qv57test::Log_Lines m_log{"match:debug"};
    int prompts() const { return int(m_log.with("info page prompt").size()); }
    std::pair<int, int> shown() const {
        int pages = -1, characters = -1;
        for (const std::string& line : m_log.with("info file shown: "))
            std::sscanf(line.c_str() + line.find("info file shown: "),
                        "info file shown: %d pages, %d characters", &pages, &characters);
        return {pages, characters};
    }
};

TEST_F(InfoViewer, AMissingFileShowsOnlyThePrompt) {
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    Info_Datei_Zeigen();
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(shown().first, -1) << "no file, no pages";
    int white = 0;
    for (int y = 238; y < 238 + m_font->height; ++y)
        for (int x = 275; x < 275 + width("weiter"); ++x) white += Get_Pixel(ScreenRP, x, y) == 0xFFFF;
    EXPECT_GT(white, 10) << "text 841 at (275, 238) in white";
}

TEST_F(InfoViewer, CodesAndLineFeedsLayThePagesOut) {
    write("ab\ncd#0ef#1g\tZ#xhi");
    Info_Datei_Zeigen();
    EXPECT_EQ(shown().first, 2) << "#x ends the first page";
    EXPECT_EQ(prompts(), 2) << "one before the second page, one after the last character";
    EXPECT_EQ(shown().second, 10) << "line feeds, tabs and codes are not printed";
}

TEST_F(InfoViewer, AtMost20000BytesArePaged) {
    write(std::string(30000, 'i'));
    Info_Datei_Zeigen();
    EXPECT_EQ(shown().second, 20000);
    EXPECT_GT(shown().first, 1) << "full pages go on to the next";
    EXPECT_EQ(prompts(), shown().first);
}

}  // namespace
