// The help window, the text field and the list controls: topics and the sorry text, line
// breaks and the widening to six lines, the close box and the help pointer; the text field's
// filters, refusals and notifications, Enter, clicks and the transparent background; the list
// box's paging, arrows, collapse and thumb, the scroll list's held choice, the member list.
#include <memory>
#include <string>
#include <vector>

#include "ai/tests/gang_release.h"
#include "city/city.h"
#include "map/people.h"
#include "shell/input.h"
#include "shell/text.h"
#include "ui/help_window.h"
#include "ui/list_box.h"
#include "ui/member_list.h"
#include "ui/text_field.h"
#include "ui_fixture.h"

namespace {

// Drives the help window, text field and lists as the game does: set the global mouse state or
// queue a typed character, then run UpdateWindows for one frame. The fixtures create windows
// through the window table and attach a recorder that keeps each notification for counting.
// Whatever happens only once per press is tested by the number of frames the button stays down.
// Windows are looked up by index, and a destroyed one reads back as null.
struct Note {
    int32_t event, object, value;
};

// Keeps notifications in the order they arrive. The object argument carries a small number in
// these tests, a window index or an item index, so it is stored as an integer and never followed
// as a pointer.
class Recorder : public CListener {
public:
    int32_t Notify(int32_t event, void* object, int32_t value) override {
        notes.push_back({event, static_cast<int32_t>(reinterpret_cast<intptr_t>(object)), value});
        return 1;
    }
    int Count(int32_t event) const {
        int n = 0;
        // The comparison counts as 0 or 1.
        for (const Note& x : notes) n += x.event == event;
        return n;
    }
    std::vector<Note> notes;
};

// Gives every test an empty input queue and a free keyboard, since both are reached through
// globals that outlive a test.
class Controls : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        g_pInput = &m_input;
        KeyboardTaken = 0;
    }
    void TearDown() override {
        // The base teardown runs while the input is still installed; the global is cleared
        // afterwards, before the fixture's own input is destroyed.
        UiScreen::TearDown();
        g_pInput = nullptr;
        KeyboardTaken = 0;
        g_LeftButtonState = 0;
    }
    // Goes through the window table, so the window gets an index and takes part in UpdateWindows.
    // A window of another class gives null.
    template <typename T>
    T* Make(int type, int x, int y, int w, int h) {
        const int index = CreateGameWindow(nullptr, type, x, y, w, h, -1);
        return dynamic_cast<T*>(GetWindowAt(index));
    }
    void Type(const std::string& keys) {
        for (char c : keys) m_input.AddTypedChar(static_cast<uint8_t>(c));
        UpdateWindows();
    }
    // One character and one frame, so each key is handled before the next arrives.
    void Key(uint8_t code) {
        m_input.AddTypedChar(code);
        UpdateWindows();
    }
    /// One frame with the left button down at (x, y), then one with it up.
    void Click(int32_t x, int32_t y) {
        Mouse(x, y);
        g_LeftButtonState = 1;
        UpdateWindows();
        g_LeftButtonState = 0;
        UpdateWindows();
    }
    // The width is a number of characters, not pixels. The listener is attached after Setup, so
    // the recorder holds only what happens from then on.
    CTextField* Field(int32_t filter, int32_t width, const char* text = nullptr, int32_t background = 251) {
        auto* f = Make<CTextField>(5, 40, 40, 0, 0);
        TextFieldStyle s;
        s.textColour = 136;
        s.borderWidth = 3;
        s.borderColour = 168;
        s.background = background;
        s.width = width;
        s.text = text;
        s.filter = filter;
        f->Setup(s, nullptr);
        f->SetListener(&m_notes);
        return f;
    }
    static std::string Text(CTextField* f) {
        char b[64];
        f->GetText(b, sizeof b);
        return b;
    }
    CInput m_input;
    Recorder m_notes;
};

// Help window ---------------------------------------------------------------------------

TEST_F(Controls, TopicsOutsideTheIndexShowTheSorryText) {
    // Valid topics run from 1 up to and including m_nCount. Both failing numbers lie just outside
    // the index, and each must put up the sorry text rather than leave the previous topic
    // standing.
    auto* help = Make<CHelpWindow>(11, 100, 100, 300, 200);
    ASSERT_NE(help, nullptr);
    ASSERT_GT(help->m_nCount, 500);
    for (int32_t topic : {-1, help->m_nCount + 1}) {
        EXPECT_EQ(help->SetTopic(topic), 0) << topic;
        EXPECT_STREQ(help->GetText(), "Sorry, No help available on this topic.\n");
    }
    EXPECT_EQ(help->SetTopic(help->m_nCount), 1) << "the last topic counts";
    EXPECT_EQ(help->SetTopic(0), 0) << "topic 0 is empty in the default set";
}

// Each control's topic says what that control does, not one sentence for all.
TEST_F(Controls, EachTopicTellsWhatItsControlDoes) {
    auto* help = Make<CHelpWindow>(11, 100, 100, 300, 200);
    ASSERT_NE(help, nullptr);
    const struct {
        int topic;
        const char* starts;
    } cases[] = {
        {68, "Objectives\n\nShows what wins this game"},
        {313, "Report\n\nWhen lit, the people on this order"},
        {316, "OK\n\nGives the order"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(help->SetTopic(c.topic), 1) << c.topic;
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(std::string(help->GetText()).rfind(c.starts, 0), 0u) << help->GetText();
    }
}

TEST_F(Controls, TildesBreakLinesAndALongTopicWidensTheWindowToSixLines) {
    auto* help = Make<CHelpWindow>(11, 100, 100, 300, 200);
    ASSERT_EQ(help->SetTopic(503), 1);
    // Each tilde in the source text has become a line break, which is why the heading is followed
    // by two of them.
    const std::string text = help->GetText();
    EXPECT_EQ(text.find('~'), std::string::npos);
    EXPECT_EQ(text.substr(0, 12), "Name field\n\n");
    EXPECT_EQ(help->TextWidth(), 200) << "a short topic keeps the starting width";

    ASSERT_EQ(help->SetTopic(2), 1);
    CText* font = GetCaptionFont();
    const int32_t six = 6 * font->GetLineHeight();
    const int32_t w = help->TextWidth();
    EXPECT_GT(w, 200);
    // The width grows from 200 in steps of 20 until the text fits into six lines or fewer.
    EXPECT_EQ((w - 200) % 20, 0);
    EXPECT_LE(help->TextHeight(), six);
    // Measures the same text one step narrower. Without this the test would also pass for a window
    // much wider than needed.
    font->SetMargins(0, w - 20);
    font->SetCursor(0, 0);
    EXPECT_GT(font->MeasureWrapped(help->GetText()), six) << "20 pixels narrower would take a seventh line";
    int32_t cw, ch;
    help->GetClientSize(&cw, &ch);
    // The client area is 8 pixels wider than the text and just as high.
    EXPECT_EQ(cw, w + 8);
    EXPECT_EQ(ch, help->TextHeight());
}

TEST_F(Controls, TheCloseBoxClosesTheHelpWindowAndTellsTheListener) {
    auto* help = Make<CHelpWindow>(11, 100, 100, 300, 200);
    help->SetTopic(503);
    help->SetListener(&m_notes);
    // Looked up beforehand, because the window no longer exists when the index is compared.
    const int index = FindWindowIndex(help);
    // Style 2: the close box sits at the left of the title bar.
    Mouse(help->m_nX + 12, help->m_nY + 8);
    ASSERT_EQ(help->HitTest(), kHitCloseBox);
    g_LeftButtonState = 1;
    // A single frame with the button down is enough: the listener gets event 1 with the window's
    // index, and the slot is empty at the end of the same frame.
    UpdateWindows();
    g_LeftButtonState = 0;
    ASSERT_EQ(m_notes.notes.size(), 1u);
    EXPECT_EQ(m_notes.notes[0].event, 1);
    EXPECT_EQ(m_notes.notes[0].object, index);
    EXPECT_EQ(GetWindowAt(index), nullptr) << "destroyed before drawing";
}

TEST_F(Controls, TheHelpPointerOpensOrReusesTheHelpWindow) {
    const int box = CreateGameWindow(nullptr, 14, 300, 300, 120, 60, -1);
    ASSERT_GE(box, 0);
    const auto clickWithHelp = [&] {
        SetHelpPointerMode(1);
        // The point lies inside the box at (300, 300), which is 120 wide and 60 high.
        Click(330, 340);
    };
    clickWithHelp();
    const int help = FindWindowOfType(11, 0);
    ASSERT_GE(help, 0);
    // One click uses up the help pointer, so the second round has to switch it on again.
    EXPECT_EQ(GetHelpPointerMode(), 0);
    EXPECT_NE(dynamic_cast<CHelpWindow*>(GetWindowAt(help))->GetText(), nullptr);
    clickWithHelp();
    EXPECT_EQ(FindWindowOfType(11, 0), help) << "the same window";
    EXPECT_EQ(IsWindowTypeOpen(11), 1);
    // Opening a topic directly must also reuse the window that is already there and change its
    // text.
    OpenHelpTopic(504);
    EXPECT_EQ(FindWindowOfType(11, 0), help);
    EXPECT_EQ(std::string(dynamic_cast<CHelpWindow*>(GetWindowAt(help))->GetText()).substr(0, 14), "Drop-down list");
}

// Text field ----------------------------------------------------------------------------

TEST_F(Controls, TextFieldKeyScripts) {
    struct Case {
        int32_t filter, width;
        const char* start;
        std::vector<uint8_t> keys;
        const char* text;
        int32_t caret;
    };
    const std::vector<uint8_t> mixed = {'a', 'B', 'C', ' ', 'd', 'E', 'F'};
    // The longest script runs on abcd: Home and Delete leave bcd, End and Backspace leave bc with
    // the caret at 2, two Lefts and a Right put it at 1. The expected text with the pound sign is
    // split into two literals because the digit 1 would otherwise be read as part of the hex
    // escape.
    const Case cases[] = {
        {1, 26, nullptr, mixed, "Abc Def", 7},
        {0, 26, nullptr, mixed, "aBC dEF", 7},
        // A letter typed inside a word is small.
        {1, 26, "Tom", {131, 131, 'X'}, "Txom", 2},
        {2, 26, nullptr, {'a', ',', '!', 'b', 0xE9, 'C', '7'}, "abC7", 4},
        {0, 26, nullptr, {'$', 0xE9, '~', '{', 163, '1'}, "$\xE9\xA3" "1", 4},
        {0, 3, nullptr, {'a', 'b', 'c', 'd'}, "abc", 3},
        {0, 26, "abcd", {128, 137, 133, 8, 131, 131, 132}, "bc", 1},
        // Right stops at the end of the text; End goes there, not to the capacity.
        {0, 26, "ab", {132, 132, 132, 128, 133}, "ab", 2},
    };
    for (const Case& c : cases) {
        CTextField* f = Field(c.filter, c.width, c.start);
        f->TakeFocus();
        if (c.start) {
            // The script should start with the caret behind the given text, so End is sent first.
            m_input.AddTypedChar(133);
            UpdateWindows();
        }
        for (uint8_t k : c.keys) Key(k);
        EXPECT_EQ(Text(f), c.text) << c.filter << " " << (c.start ? c.start : "");
        EXPECT_EQ(f->Caret(), c.caret) << c.text;
        // The buffer always has its full length; GetText leaves off the blanks.
        EXPECT_EQ(std::string(f->Buffer()).size(), static_cast<size_t>(f->Capacity())) << "blank-padded";
        // Cases share one position on the screen, so each field is removed and the keyboard freed
        // before the next.
        DestroyWindowAt(FindWindowIndex(f));
        KeyboardTaken = 0;
    }
}

// Event 9 tells of an attempted edit, not of a changed text. The capacity is 2 and the text is xy,
// so the typed letter, Delete at the end and Backspace at the start all change nothing and yet
// count. Home and End are no edits and leave the count alone.
TEST_F(Controls, RefusedEditsStillNotifyAndEnterReleasesWithoutNotifying) {
    CTextField* f = Field(0, 2, "xy");
    f->TakeFocus();
    EXPECT_EQ(KeyboardTaken, 1);
    Key(133);
    Key('z');
    EXPECT_EQ(Text(f), "xy");
    EXPECT_EQ(m_notes.Count(9), 1) << "a full field refuses yet notifies";
    Key(137);
    EXPECT_EQ(m_notes.Count(9), 2) << "Delete at the end";
    Key(128);
    Key(8);
    EXPECT_EQ(m_notes.Count(9), 3) << "Backspace at 0";
    EXPECT_EQ(Text(f), "xy");
    EXPECT_EQ(m_notes.notes.back().object, FindWindowIndex(f));
    // Enter gives up the keyboard without adding to the count of event 9. Its code can be fetched
    // once afterwards, and a second fetch gives 0.
    Key(13);
    EXPECT_EQ(m_notes.Count(9), 3);
    EXPECT_EQ(f->HasKeyboard(), 0);
    EXPECT_EQ(KeyboardTaken, 0);
    EXPECT_EQ(f->TakeLastChar(), 13);
    EXPECT_EQ(f->TakeLastChar(), 0);
    Key('q');
    EXPECT_EQ(Text(f), "xy") << "without the keyboard nothing is typed";
}

TEST_F(Controls, EditsKeepTheSurfaceInStepWithTheBuffer) {
    CTextField* f = Field(0, 12, "Hello");
    f->TakeFocus();
    // Hello becomes Helo by End, two Lefts and Backspace, then HeWlo, then eWlo by Home and
    // Delete, JeWlo, and at last JeWl by End and Backspace. That covers inserting and deleting at
    // the start and in the middle, and deleting at the end.
    for (int k : {133, 131, 131, 8, int{'W'}, 128, 137, int{'J'}, 133, 8}) Key(static_cast<uint8_t>(k));
    EXPECT_EQ(Text(f), "JeWl");
    // The surface drawn in place equals the buffer drawn afresh.
    const int32_t w = f->Offset(f->Capacity()), h = GetCaptionFont()->GetLineHeight();
    std::vector<uint8_t> edited;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) edited.push_back(Pixel(f->TextSurface(), x, y));
    f->SetText("JeWl");
    std::vector<uint8_t> fresh;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) fresh.push_back(Pixel(f->TextSurface(), x, y));
    EXPECT_EQ(edited, fresh);
    EXPECT_EQ(f->Caret(), 4);
}

TEST_F(Controls, ClicksPlaceTheCaretAndMoveTheKeyboard) {
    CTextField* a = Field(0, 20, "abcdef");
    CTextField* b = Field(0, 20, "xyz");
    // Both fields are created at the same place; moving the second lets each be clicked on its
    // own.
    b->MoveTo(40, 100);
    int32_t ox, oy;
    a->GetClientOrigin(&ox, &oy);
    // One pixel past the second boundary, so the next boundary, 3, is taken.
    Click(ox + a->Offset(2) + 1, oy + 2);
    EXPECT_EQ(a->HasKeyboard(), 1);
    EXPECT_EQ(a->Caret(), 3) << "the first boundary at or right of the pointer";
    // The click lands in the blanks near the capacity of 20, and the caret goes to the end of the
    // six letters.
    Click(ox + a->Offset(20) - 1, oy + 2);
    EXPECT_EQ(a->Caret(), 6) << "never beyond the text";
    b->GetClientOrigin(&ox, &oy);
    Click(ox + 1, oy + 2);
    EXPECT_EQ(a->HasKeyboard(), 0);
    EXPECT_EQ(b->HasKeyboard(), 1);
    // The keyboard passes from one field to the other and stays taken throughout; only closing its
    // holder frees it.
    EXPECT_EQ(KeyboardTaken, 1);
    DestroyWindowAt(FindWindowIndex(b));
    EXPECT_EQ(KeyboardTaken, 0) << "closing the holder gives the keyboard back";
}

TEST_F(Controls, ABackgroundOfZeroShowsTheWindowBehind) {
    // A background of 0 asks for transparency. The field then uses 254 as its key colour, and
    // pixels of that colour are skipped when it is drawn.
    CTextField* f = Field(0, 10, "ab", 0);
    EXPECT_EQ(f->BackgroundColour(), 254);
    FillBack(77);
    int32_t ox, oy;
    f->GetClientOrigin(&ox, &oy);
    f->Draw();
    // Character 9 lies behind the two letters, so the pixel belongs to the background and not to a
    // glyph.
    EXPECT_EQ(Back(ox + f->Offset(9), oy + 1), 77) << "the key colour is not drawn";
    CTextField* solid = Field(0, 10, "ab", 251);
    solid->MoveTo(40, 120);
    solid->GetClientOrigin(&ox, &oy);
    solid->Draw();
    EXPECT_EQ(Back(ox + solid->Offset(9), oy + 1), 251);
}

// Lists ---------------------------------------------------------------------------------

class Lists : public Controls {
protected:
    // Builds a list of either kind with numbered items. The item count must be set before the
    // texts, since a text for an index outside the count is ignored. The listener comes last, so
    // that filling the list leaves no notes.
    template <typename T>
    T* List(int type, int items, int rows = 6) {
        auto* l = Make<T>(type, 100, 60, 0, 0);
        ListBoxStyle s;
        s.borderWidth = 3;
        s.borderColour = 168;
        s.fixed = 1;
        s.rows = rows;
        s.markedText = 255;
        s.markedBackground = 229;
        l->Configure(s);
        l->SetItemCount(items);
        for (int i = 0; i < items; ++i) l->SetItemText(i, ("Item " + std::to_string(i)).c_str());
        l->ScrollTo(0);
        l->SetListener(&m_notes);
        return l;
    }
    /// A point in the scroll column at a client height.
    static host::Point Column(CListBox* l, int32_t y) {
        int32_t ox, oy;
        l->GetClientOrigin(&ox, &oy);
        // The column starts where the text ends; half an arrow's width gives its middle.
        return {ox + l->TextWidth() + l->ArrowWidth() / 2, oy + y};
    }
    // Aims at the middle of a row, so a small change of the row height does not move the point
    // into its neighbour.
    static host::Point Row(CListBox* l, int32_t row) {
        int32_t ox, oy;
        l->GetClientOrigin(&ox, &oy);
        return {ox + 4, oy + row * l->RowHeight() + l->RowHeight() / 2};
    }
};

TEST_F(Lists, PageDownShowsTheLastRowsWithTheThumbAtTheBottom) {
    auto* l = List<CScrollList>(9, 10);
    EXPECT_EQ(l->ScrollBar(), 1);
    EXPECT_EQ(l->VisibleRows(), 6);
    // Two pixels below the thumb. The thumb's position counts from the start of the track, so the
    // upper arrow's height is added.
    const int32_t below = l->ArrowHeight() + l->ThumbPosition() + l->ThumbLength() + 2;
    const host::Point p = Column(l, below);
    Mouse(p.x, p.y);
    ASSERT_EQ(l->HitTest(), kHitPageDown);
    Click(p.x, p.y);
    // A page of six rows from item 0 would reach item 6, but ten items with six visible allow 10 -
    // 6 = 4 at most. The thumb then touches the end of the track.
    EXPECT_EQ(l->FirstVisible(), 4) << "items 4..9";
    EXPECT_EQ(l->ThumbPosition() + l->ThumbLength(), l->TrackLength());
    Click(p.x, p.y);
    EXPECT_EQ(l->FirstVisible(), 4) << "capped";
}

TEST_F(Lists, AnArrowMovesOneRowPerPressNotPerFrame) {
    auto* l = List<CScrollList>(9, 10);
    const host::Point down = Column(l, l->ListHeight() - l->ArrowHeight() / 2);
    Mouse(down.x, down.y);
    ASSERT_EQ(l->HitTest(), kHitArrowDown);
    g_LeftButtonState = 1;
    // Five frames with the button down still make one step. The next step needs a release first,
    // which the update below supplies.
    for (int i = 0; i < 5; ++i) UpdateWindows();
    g_LeftButtonState = 0;
    UpdateWindows();
    EXPECT_EQ(l->FirstVisible(), 1);
    Click(down.x, down.y);
    EXPECT_EQ(l->FirstVisible(), 2);
    // Two pixels from the top of the column is inside the upper arrow.
    const host::Point up = Column(l, 2);
    Click(up.x, up.y);
    EXPECT_EQ(l->FirstVisible(), 1);
}

TEST_F(Lists, TheThumbDragClampsAndAZeroUnitIgnoresIt) {
    auto* l = List<CScrollList>(9, 10);
    const host::Point thumb = Column(l, l->ArrowHeight() + l->ThumbPosition() + 1);
    Mouse(thumb.x, thumb.y);
    ASSERT_EQ(l->HitTest(), kHitThumb);
    g_LeftButtonState = 1;
    // This frame takes hold of the thumb where it is; only the move in the next one scrolls.
    UpdateWindows();
    Mouse(thumb.x, thumb.y + 35);
    UpdateWindows();
    g_LeftButtonState = 0;
    UpdateWindows();
    EXPECT_EQ(l->FirstVisible(), 4) << "clamped to the last page";

    // So many items that a pixel of track is worth less than 1/256 of one: no unit to drag by.
    auto* many = List<CScrollList>(9, 0);
    many->MoveTo(300, 60);
    many->SetItemCount(30000);
    many->ScrollTo(0);
    const host::Point t = Column(many, many->ArrowHeight() + 1);
    Mouse(t.x, t.y);
    g_LeftButtonState = 1;
    UpdateWindows();
    Mouse(t.x, t.y + 20);
    // The thumb is held and moved, yet the list has to stay at the first item.
    UpdateWindows();
    g_LeftButtonState = 0;
    EXPECT_EQ(many->FirstVisible(), 0);
}

// The first press only opens the list, even though the pointer is on a row. A press on an open
// list's row chooses it, closes the list and sends event 4 with the item's index. A press
// elsewhere closes it, sends nothing and leaves the earlier choice in place.
TEST_F(Lists, ADropDownExpandsOnAPressChoosesOnTheNextAndCollapsesOnAPressElsewhere) {
    auto* l = List<CListBox>(4, 10);
    EXPECT_FALSE(l->Expanded());
    const host::Point first = Row(l, 0);
    Mouse(first.x, first.y);
    g_LeftButtonState = 1;
    UpdateWindows();
    g_LeftButtonState = 0;
    UpdateWindows();
    ASSERT_TRUE(l->Expanded());
    EXPECT_EQ(m_notes.Count(4), 0) << "the opening press chooses nothing";
    const host::Point third = Row(l, 2);
    Click(third.x, third.y);
    EXPECT_FALSE(l->Expanded());
    ASSERT_EQ(m_notes.Count(4), 1);
    EXPECT_EQ(m_notes.notes.back().object, 2) << "the item's index";
    EXPECT_EQ(l->GetSelection(), 2);
    Click(first.x, first.y);
    ASSERT_TRUE(l->Expanded());
    Click(600, 400);
    EXPECT_FALSE(l->Expanded());
    EXPECT_EQ(l->GetSelection(), 2) << "nothing chosen";
    EXPECT_EQ(m_notes.Count(4), 1);
}

// Unlike the arrows, a held press on a row reports again in every frame: four frames give four
// notes. A listener therefore has to cope with the same choice arriving repeatedly.
TEST_F(Lists, AScrollListNotifiesOnEveryHeldFrame) {
    auto* l = List<CScrollList>(9, 10);
    const host::Point row = Row(l, 3);
    Mouse(row.x, row.y);
    g_LeftButtonState = 1;
    for (int i = 0; i < 4; ++i) UpdateWindows();
    g_LeftButtonState = 0;
    UpdateWindows();
    EXPECT_EQ(m_notes.Count(4), 4);
    EXPECT_EQ(l->GetSelection(), 3);
}

TEST_F(Lists, ItemTextsWidenTheColumnAndABadIndexIsIgnored) {
    auto* l = List<CScrollList>(9, 3);
    const int32_t before = l->TextWidth();
    // With three items the valid indices are 0 to 2. A text for 5 or -1 is dropped and must not
    // widen the column either.
    l->SetItemText(5, "out of range");
    l->SetItemText(-1, "out of range");
    EXPECT_EQ(l->GetItemText(5), nullptr);
    EXPECT_EQ(l->TextWidth(), before);
    const char* wide = "A much longer item than the others";
    l->SetItemText(1, wide);
    // The column takes the widest text's width plus 4 pixels.
    EXPECT_EQ(l->TextWidth(), GetCaptionFont()->GetStringWidth(wide) + 4);
    EXPECT_STREQ(l->GetItemText(1), wide);
    // The caret sign separates the items; the last two arguments are the number of items and the
    // one selected.
    l->SetItemsFromText("One^Two^Three", 3, 1);
    EXPECT_STREQ(l->GetItemText(2), "Three");
    EXPECT_EQ(l->GetSelection(), 1);
}

TEST_F(Lists, TheArrowSheetIsSharedAndFreedWithTheLastList) {
    auto* a = List<CScrollList>(9, 2);
    auto* b = List<CListBox>(4, 2);
    // Both kinds of list count as holders of the same sheet, so it has to outlive the first one
    // closed and go with the second.
    EXPECT_EQ(ArrowSheetHolders(), 2);
    ASSERT_NE(GetArrowSheet(), nullptr);
    EXPECT_EQ(GetArrowSheet()->GetCount(), 4);
    DestroyWindowAt(FindWindowIndex(a));
    EXPECT_NE(GetArrowSheet(), nullptr);
    DestroyWindowAt(FindWindowIndex(b));
    EXPECT_EQ(GetArrowSheet(), nullptr);
}

TEST_F(Lists, TheMemberListShowsTheLieutenantsOrNone) {
    {
        city world;
        g_pCity = &world;
        auto* m = Make<CMemberListWindow>(3, 400, 70, 96, 96);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->List(), nullptr);
        // A city without a player gang gives one row saying None, and that row stands for no
        // member.
        EXPECT_STREQ(m->List()->GetItemText(0), "None");
        EXPECT_EQ(m->GetSelectedMember(), nullptr);
        // The list is a window of its own with its own slot, remembered here to check that the
        // slot is emptied along with the parent.
        const int list = m->ListIndex();
        DestroyWindowAt(FindWindowIndex(m));
        EXPECT_EQ(GetWindowAt(list), nullptr) << "the list goes with the window";
        // The city is local to this block, so the global is cleared before it ends.
        g_pCity = nullptr;
    }
    city world;
    g_pCity = &world;
    CGangLeader leader;
    CGangster a, b;
    const GangRelease release(leader);
    leader.m_Gangsters.AddUnique(&a);
    leader.m_Gangsters.AddUnique(&b);
    world.m_pPlayerGang = &leader;
    auto* m = Make<CMemberListWindow>(3, 400, 70, 96, 96);
    ASSERT_EQ(m->MemberCount(), 2);
    // A row shows the nickname in double quotes, a space and the surname.
    const std::string first = std::string("\"") + a.GetNickname() + "\" " + a.GetSurname();
    EXPECT_STREQ(m->List()->GetItemText(0), first.c_str());
    m->SelectMember(&b);
    EXPECT_EQ(m->GetSelectedMember(), &b);
    int32_t w, h, lw, lh;
    m->GetClientSize(&w, &h);
    m->List()->GetOuterSize(&lw, &lh);
    // The client area is as wide as the list, but at least 70 pixels, plus 8.
    EXPECT_NEAR(w, std::max(lw, 70) + 8, 3) << "a framed width is cut to a multiple of 4";
    // The height is the list's own plus 72 pixels.
    EXPECT_EQ(h, lh + 72);
    DestroyWindowAt(FindWindowIndex(m));
    g_pCity = nullptr;
}

TEST_F(Lists, AFullTableLeavesTheMemberListWithoutItsList) {
    // Leaves exactly one free slot. The member window takes it, and its list finds none.
    for (int i = 0; i < kMaxGameWindows - 1; ++i) CreateGameWindow(nullptr, 14, 0, 0, 40, 40, -1);
    auto* m = Make<CMemberListWindow>(3, 400, 70, 96, 96);
    ASSERT_NE(m, nullptr);
    // The window has to work without its list: index -1, no selected member, and both an update
    // and the destruction must pass without one.
    EXPECT_EQ(m->ListIndex(), -1);
    EXPECT_EQ(m->GetSelectedMember(), nullptr);
    UpdateWindows();
    DestroyWindowAt(FindWindowIndex(m));
}

}  // namespace
