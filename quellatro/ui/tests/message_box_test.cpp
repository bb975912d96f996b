// Message boxes: the layout of every button set (widths, positions, the remainder before the
// first button, one button centred), a wide caption, the growth line by line, Enter in every
// open box, the answer of the button under the release, the bounds on an overlong word; the
// quit dialog's keys and buttons; screens of the boxes and the dialog at 640 and 1024 wide.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/message_box.h"
#include "ui_fixture.h"

namespace {

// Opens message boxes and the quit dialog through the game's window table, feeds them input
// through global key and mouse state, and checks where buttons land and what gets answered. Box
// creates and fills a window, UpdateWindows carries the input to the open boxes, and BoxRecorder
// collects their reports as Answer records. QuitDialogTest adds a city, whose game-over flag shows
// whether the dialog quit, and calls the dialog's Update directly. A press and its release take
// two updates, so input is set before one and cleared before the next.
struct Answer {
    int32_t event, index, value;
};

class BoxRecorder : public CListener {
public:
    int32_t Notify(int32_t event, void* object, int32_t value) override {
        // The object argument carries the sender's window index as an integer, not an address, so
        // it is cast back and not dereferenced.
        answers.push_back({event, static_cast<int32_t>(reinterpret_cast<intptr_t>(object)), value});
        return 1;
    }
    std::vector<Answer> answers;
};

class MessageBoxTest : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        // The key table is global, so a key left down by one test would count as pressed in the
        // next; it is cleared on both sides of a test.
        std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
    }
    void TearDown() override {
        std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
        UiScreen::TearDown();
    }
    // Returns null if window type 14 did not yield a CMessageBox. The height of 0 leaves the box
    // to grow to its content. Listener comes before caption here, the reverse of the order in
    // SetMessage.
    CMessageBox* Box(int width, const char* text, int set, CListener* listener = nullptr,
                     const char* caption = nullptr) {
        const int index = CreateGameWindow(nullptr, 14, 20, 20, width, 0, -1);
        auto* box = dynamic_cast<CMessageBox*>(GetWindowAt(index));
        if (box) box->SetMessage(text, caption, set, listener);
        return box;
    }
    static int ClientWidth(CMessageBox* b) {
        int32_t w, h;
        b->GetClientSize(&w, &h);
        return w;
    }
    static int ButtonWidth(CMessageBox* b, int slot) {
        // The low seven bits of a slot are the sprite frame and 0x80 marks it pressed, so 0x8A and
        // 0x0A both measure frame 10.
        return b->m_pButtonSprites->GetWidth(b->m_anButtonFrames[slot] & 0x7F);
    }
    /// The screen point in the middle of a button.
    static host::Point ButtonCentre(CMessageBox* b, int slot) {
        int32_t ox, oy;
        b->GetClientOrigin(&ox, &oy);
        // Button positions are relative to the client area, so its origin is added to get the
        // screen point the mouse needs. The height of frame 0 stands for the whole row.
        return host::Point{ox + b->m_anButtonX[slot] + ButtonWidth(b, slot) / 2,
                           oy + b->m_nButtonY + b->m_pButtonSprites->GetHeight(0) / 2};
    }
};

TEST_F(MessageBoxTest, EveryButtonSetLaysOutItsButtons) {
    struct Case {
        int set;
        std::vector<int> frames;
    };
    // The expected frames run from left to right. Sets 9003 and 2 have no buttons, which exercises
    // the layout without a button row.
    const Case cases[] = {{0, {10}},    {1, {10, 4}},    {3, {6, 8, 4}}, {4, {6, 8}}, {5, {12, 4}},
                          {9000, {4}}, {9001, {10, 14}}, {9002, {14}},   {9003, {}},  {2, {}}};
    const auto count = [](const Case& c) { return c.frames.size(); };
    for (const Case& c : cases) {
        // A width of 40 is too narrow for two buttons, so the box has to widen itself; without
        // buttons nothing would widen it, hence 160.
        CMessageBox* b = Box(count(c) ? 40 : 160, "A short notice.", c.set);
        ASSERT_NE(b, nullptr);
        const int w = ClientWidth(b);
        int total = 0;
        for (size_t i = 0; i < 4; ++i) {
            // Slots past the end of the set must hold 0, which marks them as empty.
            const int want = i < c.frames.size() ? c.frames[i] : 0;
            EXPECT_EQ(b->m_anButtonFrames[i], want) << "set " << c.set << " slot " << i;
            if (want) total += ButtonWidth(b, static_cast<int>(i));
        }
        const int count = static_cast<int>(c.frames.size());
        if (count >= 2) {
            // Neighbouring buttons need at least 8 pixels between them: three buttons give 16.
            // With two buttons totalling 101 pixels the width is 8 + 8 + 101 = 117, rounded up to
            // 120.
            const int gaps = (count - 1) * 8;
            // Widened to the buttons, on the framed window's multiple of 4.
            EXPECT_EQ(w, (4 + 4 + gaps + total + 3) & ~3) << "widened to the buttons, set " << c.set;
            // The free width is shared evenly among the gaps and what does not divide goes before
            // the first button. With three buttons and 17 free pixels, 17 % 2 = 1 puts the first
            // at 5.
            EXPECT_EQ(b->m_anButtonX[0], 4 + (w - 8 - total) % (count - 1)) << "the remainder first, set " << c.set;
            EXPECT_EQ(b->m_anButtonX[count - 1] + ButtonWidth(b, count - 1), w - 4) << "ends at the margin";
        } else if (count == 1) {
            EXPECT_EQ(b->m_anButtonX[0], 4 + ((w - 8 - total) >> 1)) << "centred, set " << c.set;
        }
        int32_t cw, ch;
        b->GetClientSize(&cw, &ch);
        // With buttons, the row sits 4 pixels above the client's bottom edge. Without them no room
        // may be kept for a row, so the height stays within three text lines plus the margins.
        if (count)
            EXPECT_EQ(b->m_nButtonY, ch - 4 - b->m_pButtonSprites->GetHeight(0)) << c.set;
        else
            EXPECT_LE(ch, 3 * InterfaceFont->GetLineHeight() + 8) << "no reserve, set " << c.set;
        CloseWindowAt(FindWindowIndex(b));
        // Both buffers restore what the box covered, as two frames of the game do.
        for (int frame = 0; frame < 2; ++frame) {
            UpdateWindows();
            m_device->Flip();
        }
    }
}

TEST_F(MessageBoxTest, TheRemainderGoesBeforeTheFirstButtonAndOneButtonIsCentred) {
    // Three buttons with an odd free width: the odd pixel comes first.
    CMessageBox* three = Box(0, "Three.", 3);
    const int threeTotal = ButtonWidth(three, 0) + ButtonWidth(three, 1) + ButtonWidth(three, 2);
    // This leaves 20 to 23 free pixels, more than the 16 that two gaps need. The second SetMessage
    // lays the buttons out again for the new width.
    three->SetClientSize((8 + threeTotal + 16 + 7) & ~3, 0);
    three->SetMessage("Three.", nullptr, 3, nullptr);
    const int free = ClientWidth(three) - 8 - threeTotal;
    // The client width is a multiple of 4, so the free width is odd exactly when the button widths
    // add up to an odd number. The check stops the test if other sprites break that.
    ASSERT_EQ(free % 2, 1) << "the generated buttons leave an odd free width";
    EXPECT_EQ(three->m_anButtonX[0], 4 + 1);
    // Worked through with buttons totalling 99 in a width of 128: 21 pixels are free, the first
    // button starts at 5, both gaps are 10, and the last button ends at 5 + 99 + 20 = 124, which
    // is the width less 4.
    EXPECT_EQ(three->m_anButtonX[1], 5 + ButtonWidth(three, 0) + free / 2);
    EXPECT_EQ(three->m_anButtonX[2] + ButtonWidth(three, 2), ClientWidth(three) - 4);
    // One button in an odd free width: the extra pixel is on the right.
    CMessageBox* one = Box(0, "One.", 0);
    one->SetClientSize((8 + ButtonWidth(one, 0) + 12) & ~3, 0);
    one->SetMessage("One.", nullptr, 0, nullptr);
    const int oneFree = ClientWidth(one) - 8 - ButtonWidth(one, 0);
    ASSERT_EQ(oneFree % 2, 1);
    // A 61-pixel button gives (8 + 61 + 12) & ~3 = 80 and 11 free pixels, so it starts at 4 + 5 =
    // 9 with 5 pixels spare on the left and 6 on the right.
    EXPECT_EQ(one->m_anButtonX[0], 4 + oneFree / 2);
}

TEST_F(MessageBoxTest, AWideCaptionAndALongTextGrowTheBox) {
    const char* caption = "A caption far wider than the buttons";
    CMessageBox* b = Box(40, "Text.", 0, nullptr, caption);
    // The caption decides the width here: its text plus 47 pixels, rounded up to a multiple of 4.
    // A 201-pixel caption gives 251 & ~3 = 248.
    EXPECT_EQ(ClientWidth(b), (InterfaceFont->GetStringWidth(caption) + 50) & ~3);

    std::string text;
    for (int i = 0; i < 40; ++i) text += "word ";
    CMessageBox* tall = Box(200, text.c_str(), 1);
    int32_t w, h;
    tall->GetClientSize(&w, &h);
    // The button row and its spacing take this much off the client height; the rest is for text.
    const int reserve = tall->m_pButtonSprites->GetHeight(0) + 32;
    InterfaceFont->SetMargins(4, w - 4);
    // Margins and cursor are state of the shared font, so they are set again to the box's text
    // area before measuring.
    InterfaceFont->SetCursor(0, 4);
    const int measured = InterfaceFont->MeasureWrapped(text.c_str());
    EXPECT_LE(measured, h - reserve) << "the text fits above the buttons";
    // Together the two bounds pin the height to one line: with 12-pixel lines and 100 pixels above
    // the reserve, the text must end between 89 and 100.
    EXPECT_GT(measured, h - reserve - InterfaceFont->GetLineHeight()) << "by one line at a time";
}

TEST_F(MessageBoxTest, AWordWiderThanTheScreenKeepsTheBoxOnIt) {
    // Without a space the word has no place to wrap, so growing the box to fit it would pass the
    // screen edge unless the growth is bounded.
    const std::string word(400, 'W');
    CMessageBox* b = Box(100, word.c_str(), 0);
    const host::Rect outer = b->OuterRect();
    EXPECT_LE(outer.right - outer.left, ScreenWidth);
    EXPECT_LE(outer.bottom - outer.top, ScreenHeight);
}

TEST_F(MessageBoxTest, EnterAnswersOnReleaseInEveryOpenBox) {
    BoxRecorder first, second;
    CMessageBox* a = Box(40, "First.", 4, &first);
    CMessageBox* b = Box(40, "Second.", 1, &second);
    // 28 is the scan code of Enter. Both boxes are open, and one press must mark the first button
    // in both, not just in the one on top.
    KeyStateTable[28] = 0x80;
    UpdateWindows();
    EXPECT_TRUE(first.answers.empty()) << "not on the press";
    EXPECT_NE(a->m_anButtonFrames[0] & 0x80, 0);
    EXPECT_NE(b->m_anButtonFrames[0] & 0x80, 0);
    KeyStateTable[28] = 0;
    // The table now shows the key up while the buttons are still marked pressed; that change is
    // what sends the answers.
    UpdateWindows();
    ASSERT_EQ(first.answers.size(), 1u);
    EXPECT_EQ(first.answers[0].event, 7);
    EXPECT_EQ(first.answers[0].index, FindWindowIndex(a));
    EXPECT_EQ(first.answers[0].value, 2) << "set 4's first button";
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_EQ(second.answers[0].value, 4) << "set 1's first button";
    EXPECT_EQ(a->m_bCloseRequest, 0) << "the listener closes a box, not its answer";
}

TEST_F(MessageBoxTest, TheAnswerIsTheButtonUnderTheRelease) {
    BoxRecorder r;
    CMessageBox* b = Box(40, "Which?", 4, &r);
    const host::Point one = ButtonCentre(b, 0), two = ButtonCentre(b, 1);
    Mouse(one.x, one.y);
    UpdateWindows();
    g_LeftButtonState = 1;
    UpdateWindows();
    EXPECT_NE(b->m_anButtonFrames[0] & 0x80, 0);
    // The mouse moves to the second button while the left button is still held, so the press and
    // the release fall on different buttons.
    Mouse(two.x, two.y);
    UpdateWindows();
    EXPECT_EQ(b->m_anButtonFrames[0] & 0x80, 0) << "pressed only under the pointer";
    g_LeftButtonState = 0;
    UpdateWindows();
    ASSERT_EQ(r.answers.size(), 1u);
    EXPECT_EQ(r.answers[0].value, 3) << "the second button's answer";
}

class QuitDialogTest : public MessageBoxTest {
protected:
    void SetUp() override {
        MessageBoxTest::SetUp();
        m_city = std::make_unique<city>();
        g_pCity = m_city.get();
        OpenQuitDialog();
        // The dialog is looked up by type on the current layer; a negative index means it did not
        // open.
        m_index = FindWindowOfType(17, GetWindowLayer());
        ASSERT_GE(m_index, 0);
        m_dialog = dynamic_cast<CQuitDialog*>(GetWindowAt(m_index));
        ASSERT_NE(m_dialog, nullptr);
    }
    void TearDown() override {
        // The global is cleared before the city is freed, so code running during the rest of the
        // teardown finds null and not a dangling pointer.
        g_pCity = nullptr;
        m_city.reset();
        MessageBoxTest::TearDown();
    }
    std::unique_ptr<city> m_city;
    int m_index = -1;
    CQuitDialog* m_dialog = nullptr;
};

TEST_F(QuitDialogTest, EscapeClosesWithoutQuitting) {
    EXPECT_STREQ(m_dialog->m_pszText, "Do you really want to quit?");
    EXPECT_EQ(m_dialog->m_bModalRequest, 1) << "it asks to be the modal window";
    // Scan code 1 is Escape. Unlike Enter it acts on the press, so one update is enough.
    KeyStateTable[1] = 0x80;
    m_dialog->Update();
    EXPECT_EQ(m_dialog->m_bCloseRequest, 1);
    EXPECT_EQ(m_city->m_GameOver, 0);
}

TEST_F(QuitDialogTest, EnterOrTheFirstButtonQuitsTheSecondCloses) {
    struct Case {
        const char* how;
        int gameOver;
    };
    const Case cases[] = {{"enter", 1}, {"first", 1}, {"second", 0}};
    for (const Case& c : cases) {
        // The same dialog serves all three cases, so both flags are reset; otherwise a result from
        // the case before could pass for this one.
        m_city->m_GameOver = 0;
        m_dialog->m_bCloseRequest = 0;
        if (std::string(c.how) == "enter") {
            KeyStateTable[28] = 0x80;
            m_dialog->Update();
            EXPECT_EQ(m_city->m_GameOver, 0) << "not on the press";
            KeyStateTable[28] = 0;
            m_dialog->Update();
        } else {
            const host::Point at = ButtonCentre(m_dialog, c.how == std::string("first") ? 0 : 1);
            Mouse(at.x, at.y);
            // Hover is set by hand because Update is called directly here, without the
            // UpdateWindows pass that the message box tests go through.
            m_dialog->m_bHover = 1;
            g_LeftButtonState = 1;
            m_dialog->Update();
            g_LeftButtonState = 0;
            m_dialog->Update();
        }
        EXPECT_EQ(m_city->m_GameOver, c.gameOver) << c.how;
        EXPECT_EQ(m_dialog->m_bCloseRequest, 1) << c.how;
    }
}

class MessageBoxScreens : public MessageBoxTest, public ::testing::WithParamInterface<int> {
protected:
    // Left empty on purpose of the order: the test body opens the display at the size of its
    // parameter, and therefore also has to clear the key table itself.
    void SetUp() override {}
};

TEST_P(MessageBoxScreens, BoxesOfTheButtonSetsAndTheQuitDialog) {
    const int width = GetParam(), height = width == 640 ? 480 : 768;
    Open(width, height);
    std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
    city world;
    g_pCity = &world;
    SetWindowLayer(1);  // the management screens restore what a closed box covered
    SetBackgroundBitmap(m_window, GetLoadingScreenBitmap());
    LoadGamePalette();
    RefreshScreen();
    struct Shown {
        int set;
        const char* text;
        const char* caption;
    };
    const Shown boxes[] = {{0, "The week is over. Your lieutenants report to you.", "Notice"},
                           {1, "Save the game before you leave the city?", nullptr},
                           {4, "Do you want to hire this man for $150 a week?", "Hire"},
                           {9001, "The connection to the other players was lost.", "Network"}};
    // Pictures are written only if this variable is set and not empty; the pixel and position
    // checks run either way.
    const char* dir = std::getenv("UI_SCREENSHOT_DIR");
    for (const Shown& s : boxes) {
        CMessageBox* b = Box(120, s.text, s.set, nullptr, s.caption);
        b->CentreOnScreen();
        UpdateWindows();
        m_device->Flip();
        // The buttons lie inside the client area and the text background shows.
        int32_t ox, oy, w, h;
        b->GetClientOrigin(&ox, &oy);
        b->GetClientSize(&w, &h);
        for (int i = 0; i < 4; ++i)
            if (b->m_anButtonFrames[i]) {
                EXPECT_GE(b->m_anButtonX[i], 4);
                EXPECT_LE(b->m_anButtonX[i] + ButtonWidth(b, i), w - 4);
            }
        // One pixel inside the client corner lies within the 4-pixel margin, clear of the text, so
        // it shows plain background.
        EXPECT_EQ(Front(ox + 1, oy + 1), 245) << s.set;
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/box-set-" + std::to_string(s.set) + "-" +
                                             std::to_string(width) + ".png"));
        }
        CloseWindowAt(FindWindowIndex(b));
        // Both buffers restore what the box covered, as two frames of the game do.
        for (int frame = 0; frame < 2; ++frame) {
            UpdateWindows();
            m_device->Flip();
        }
    }
    OpenQuitDialog();
    UpdateWindows();
    m_device->Flip();
    if (dir && *dir) {
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/quit-dialog-" + std::to_string(width) + ".png"));
    }
    // The city is a local of this test, so the global must let go of it before the function
    // returns.
    g_pCity = nullptr;
    Close();
}

INSTANTIATE_TEST_SUITE_P(Widths, MessageBoxScreens, ::testing::Values(640, 1024));

}  // namespace
