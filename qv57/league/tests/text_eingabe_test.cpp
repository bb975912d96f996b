// The text entry fed with keys and clicks on a headless screen: the keys of the cursor block
// and their Ctrl moves, the first-key rule, the box's limits and the character filter.
#include "league/text_eingabe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

// The keys as the keyboard layer gives them (virtual keys).
constexpr int32_t L = 0x25, U = 0x26, R = 0x27, D = 0x28, Home = 0x24, End = 0x23, Ins = 0x2D, Del = 0x2E,
                  Back = 8, Enter = 13, Esc = 27, Equals = 0xBB;

class TextEntry : public texttest::TextScreen {
protected:
    // The box height decides how the editor works: at one line Enter accepts, at several the text
    // wraps and Enter does not.
    int32_t lineHeight() const { return m_font->height + 1; }
    /// A box as wide as one word "aaaa", so that every word has a line.
    int32_t wordBox() const { return int32_t(Text_Width(m_font, "aaaa")) + 10; }
};

// One run of the editor: ctrl is held during all the keys, typed letters included, and result is
// the return value, 1 for accepted, 0 for cancelled.
struct Case {
    const char* name;
    const char* prefill;
    bool ctrl;
    std::vector<int32_t> keys;
    const char* expected;
    int32_t result;
};

// The cursor starts behind the prefilled text. A character typed first replaces the text, a cursor
// key first keeps it: in "alt", L steps to 2 and x gives "alxt". So with a full text at the limit
// of 6, x alone gives "x", but after End it is refused.
TEST_F(TextEntry, EveryKeyOfTheCursorBlockAndItsCtrlMovesEditsAsItShould) {
    const Case cases[] = {
        {"a typed first key replaces the name", "alt", false, {'n', 'e', 'u', Enter}, "neu", 1},
        {"a cursor key first keeps it", "alt", false, {L, 'x', Enter}, "alxt", 1},
        {"left stops at the start", "ab", false, {L, L, L, 'x', Enter}, "xab", 1},
        {"right stops at the end", "ab", false, {Home, R, R, R, 'x', Enter}, "abx", 1},
        {"home and end", "abc", false, {Home, 'x', End, 'y', Enter}, "xabcy", 1},
        {"delete takes the character under the cursor", "abc", false, {Home, Del, Enter}, "bc", 1},
        {"delete at the end does nothing", "abc", false, {Del, Enter}, "abc", 1},
        {"backspace takes the one before it", "abc", false, {Back, Back, Enter}, "a", 1},
        {"backspace at the start does nothing", "abc", false, {Home, Back, Enter}, "abc", 1},
        {"insert switches to overwriting", "abc", false, {Home, Ins, 'x', 'y', Enter}, "xyc", 1},
        {"overwriting at the end appends", "ab", false, {Ins, 'x', Enter}, "abx", 1},
        {"insert twice inserts again", "abc", false, {Home, Ins, Ins, 'x', Enter}, "xabc", 1},
        {"ctrl up goes to the text's start", "abc", true, {U, 'x', Enter}, "xabc", 1},
        {"ctrl down goes to its end", "abc", true, {U, D, 'x', Enter}, "abcx", 1},
        {"capitals and blanks are typed", "", false, {'A', ' ', 'b', Enter}, "A b", 1},
        {"the filter refuses a character", "ab", false, {L, Equals, Enter}, "ab", 1},
        {"the length limit refuses a character", "abcdef", false, {End, 'x', Enter}, "abcdef", 1},
        {"a full prefilled name is still replaced", "abcdef", false, {'x', Enter}, "x", 1},
        {"escape cancels and keeps the edit", "abc", false, {Back, Esc}, "ab", 0},
        {"the left button accepts", "abc", false, {Back, Click_Left}, "ab", 1},
        {"the right button cancels", "abc", false, {Back, Click_Right}, "ab", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[32];
        std::strcpy(text, c.prefill);
        // The editor returns only when accepted or cancelled, so a second thread hands it the
        // keys. That thread is started first and waits for Eingabe.aktiv.
        feed(c.keys, c.ctrl);
        EXPECT_EQ(Text_Eingabe(text, 6, 40, 40, 300, lineHeight(), 0xFFFF, 0xFFE0), c.result);
        // Joins the feeder and releases Ctrl; otherwise the next feed would assign to a thread
        // that is still joinable, which ends the program.
        fed();
        EXPECT_STREQ(text, c.expected);
        // The next feeder takes this flag as the sign that the editor runs; left set, it would
        // hand out keys too early.
        EXPECT_EQ(Eingabe.aktiv, 0);
    }
}

// Each word has its own line here. Up from the end at 14 lands at 8, before the last letter of the
// second word, so x gives "aaaa aaaxa aaaa". As Enter does not accept, each case ends with Esc,
// which returns 0 but keeps the edit in the buffer.
TEST_F(TextEntry, UpDownAndTheLineMovesFindTheCharacterOnTheWrappedLines) {
    const Case cases[] = {
        // The insert cursor stands one pixel left of its character's edge, so a move from a
        // line's end lands before the last character of the line above.
        {"up keeps the column", "aaaa aaaa aaaa", false, {U, 'x', Esc}, "aaaa aaaxa aaaa", 0},
        {"down from the start", "aaaa aaaa aaaa", false, {Home, D, 'x', Esc}, "aaaa xaaaa aaaa", 0},
        {"up twice", "aaaa aaaa aaaa", false, {U, U, 'x', Esc}, "aaaxa aaaa aaaa", 0},
        {"up on the first line stays", "aaaa aaaa", false, {Home, R, U, 'x', Esc}, "axaaa aaaa", 0},
        {"down on the last line stays", "aaaa aaaa", false, {L, D, 'x', Esc}, "aaaa aaaxa", 0},
        {"ctrl left goes to the line's start", "aaaa aaaa aaaa", true, {L, 'x', Esc}, "aaaa aaaa xaaaa", 0},
        {"ctrl right goes to the line's end", "aaaa aaaa aaaa", true, {U, R, 'x', Esc}, "aaaax aaaa aaaa", 0},
        {"enter does not accept in a box of several lines", "ab", false, {Enter, 'x', Esc}, "abx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[40];
        std::strcpy(text, c.prefill);
        feed(c.keys, c.ctrl);
        EXPECT_EQ(Text_Eingabe(text, 30, 40, 40, wordBox(), 5 * lineHeight(), 0xFFFF, 0xFFE0), c.result);
        fed();
        EXPECT_STREQ(text, c.expected);
    }
}

TEST_F(TextEntry, AnInsertionThatWouldWrapAOneLineBoxIsUndone) {
    char text[40] = "aaaa";
    // "bbb" fits the line, "bbbb" would wrap.
    const int32_t width = int32_t(Text_Width(m_font, "bbb")) + 5;
    // The first b replaces "aaaa", two more fit, and the fourth and fifth are taken back long
    // before the limit of 30 characters.
    feed({'b', 'b', 'b', 'b', 'b', Enter});
    EXPECT_EQ(Text_Eingabe(text, 30, 40, 40, width, lineHeight(), 0xFFFF, 0xFFE0), 1);
    fed();
    EXPECT_STREQ(text, "bbb");
    // The refused character leaves the cursor where it was.
    std::strcpy(text, "bbb");
    // L as the first key keeps the text. The b at 2 is refused, the second L goes to 1, and Del
    // takes the middle letter.
    feed({L, 'b', L, Del, Enter});
    EXPECT_EQ(Text_Eingabe(text, 30, 40, 40, width, lineHeight(), 0xFFFF, 0xFFE0), 1);
    fed();
    EXPECT_STREQ(text, "bb");
}

TEST_F(TextEntry, TheManagerNameBoxShowsTheTypedNameInWhite) {
    // The bar is larger than the box, 240 by 36 pixels against 200 by 14, so a pixel drawn past
    // the box's edge differs from 0x0010.
    Bar(ScreenRP, 380, 330, 240, 36, 0x0010);
    char name[25] = "Trainer";
    // The \r has the code 13, the same as Enter, and accepts the name.
    feed(typed("Karl Kunz\r"));
    EXPECT_EQ(Text_Eingabe(name, 24, 400, 341, 200, 14, 0xFFFF, 0xFFE0), 1);
    fed();
    EXPECT_STREQ(name, "Karl Kunz");
    int white = 0, yellow = 0, outside = 0;
    for (int y = 330; y < 366; ++y)
        for (int x = 380; x < 620; ++x) {
            const uint16_t p = uint16_t(Get_Pixel(ScreenRP, x, y));
            const bool inside = x >= 400 && x < 600 && y >= 341 && y < 355;
            white += inside && p == 0xFFFF;
            yellow += p == 0xFFE0;
            outside += !inside && p != 0x0010;
        }
    EXPECT_GT(white, 20) << "the name is printed in white";
    EXPECT_EQ(yellow, 0) << "the last drawing has no cursor";
    EXPECT_EQ(outside, 0) << "nothing is drawn outside the box";
    keep("text_eingabe_manager_name");
}

}  // namespace
