// The page's elements: creation per kind, item ids, the element list, the colour answers, the
// controls' own procedures, the background fills, the scroll-bar steps and the restore step.
#include <gtest/gtest.h>

#include "frontend/menu_procs.h"
#include "menu_fixture.h"
#include "shell/mixer_levels.h"

namespace {

// Builds menu controls and sprite items through the front end and checks the records it keeps, the
// answers it gives to window messages and the pixels left on the headless screen. The tests run on
// the MenuScreen fixture, which supplies the front end, the main window and the lists of commands
// and Alt keys that reached that window. Most tests create controls first, then send a message or
// inject input, and compare the result with a table or a few fixed values. Injected input and
// pending paints take effect during Pump, so checks that depend on them come after it. Expected
// palette indices are asked from the front end's own NearestColour rather than written as numbers.
constexpr host::ColorRef kBlack = host::rgb(0, 0, 0);
constexpr host::ColorRef kWhite = host::rgb(255, 255, 255);
constexpr host::ColorRef kHighlight = host::rgb(230, 230, 230);
constexpr host::ColorRef kShadow = host::rgb(220, 220, 220);
constexpr host::ColorRef kFrame = host::rgb(10, 10, 10);
// The one background colour used in the kind table, which lets a single NearestColour(kPaper)
// check serve all its rows that have a background.
constexpr host::ColorRef kPaper = host::rgb(200, 180, 140);

using MenuControls = MenuScreen;

TEST_F(MenuControls, EachKindIsAChildOfTheMainWindowOfItsClassWithTheColoursItTakes) {
    CFrontEnd& fe = *m_frontEnd;
    host::Font* font = fe.LargeFont();
    struct Case {
        host::Window* window;
        uint8_t kind;
        host::ControlClass cls;
        uint32_t style;  // bits that must be set
        // Each flag says whether the matching field of the element is filled in: a colour other
        // than kNoColour for the first three, a brush that is not null for the last.
        bool text, background, bevel, brush;
    };
    // The rows of a braced list are evaluated from top to bottom, so the controls are created in
    // table order and cases[i] belongs to Elements()[i]. A row moved or inserted also shifts the
    // fixed indices used after the loop, such as 2 for the edit field and 9 for the combo box.
    const Case cases[] = {
        {fe.CreateButton("Quit", 10, 10, 128, 24, kBlack, kHighlight, kShadow, kFrame, font, 9, 12), kMenuButton,
         host::ControlClass::Button, host::style::kBsOwnerDraw, true, false, true, false},
        {fe.CreateSwatchButton("", 150, 10, 32, 24, kBlack, kPaper, kHighlight, kShadow, kFrame, font), kMenuButton,
         host::ControlClass::Button, host::style::kBsOwnerDraw | host::style::kClipSiblings | host::style::kClipChildren,
         true, true, true, false},
        {fe.CreateEdit(10, 40, 120, 20, 13, "Al", kBlack, kPaper, font, "ABC"), kMenuEdit, host::ControlClass::Edit,
         0, true, true, false, true},
        {fe.CreateListBox(10, 70, 200, 100, kBlack, kPaper, font), kMenuListBox, host::ControlClass::ListBox,
         host::style::kLbsNotify | host::style::kVScroll, true, true, false, true},
        {fe.CreateLabel("Left", 10, 180, 100, 20, kWhite, kNoColour, font), kMenuLabel, host::ControlClass::Static, 0,
         true, false, false, false},
        {fe.CreateCentredLabel("Mid", 10, 200, 100, 20, kWhite, kPaper, font), kMenuLabel,
         host::ControlClass::Static, host::style::kSsCenter, true, true, false, false},
        {fe.CreateScrollBar(10, 230, 200, 16, 0, kPaper), kMenuScrollBar, host::ControlClass::ScrollBar, 0, false,
         true, false, true},
        {fe.CreateScrollBar(220, 70, 16, 100, 1, kPaper), kMenuScrollBar, host::ControlClass::ScrollBar,
         host::style::kSbsVert, false, true, false, true},
        {fe.CreateCheckBox(10, 260, 20, 20, kPaper), kMenuCheckBox, host::ControlClass::Button,
         host::style::kBsCheckBox, false, true, false, true},
        {fe.CreateComboBox(300, 10, 280, 80, kBlack, kPaper, font), kMenuComboBox, host::ControlClass::ComboBox,
         host::style::kCbsDropDownList | host::style::kVScroll, true, true, false, true},
    };
    // Stops the test when the list has another length, because the loop below indexes Elements()
    // by table position.
    ASSERT_EQ(fe.Elements().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        ASSERT_NE(c.window, nullptr);
        const MenuControl* e = fe.Elements()[i].get();
        // The list entry and the lookup by window must give the same object, not just equal
        // contents.
        EXPECT_EQ(e, fe.FindElement(c.window));
        EXPECT_EQ(e->m_Kind, c.kind);
        EXPECT_EQ(host::parentWindow(*c.window), m_window);
        EXPECT_EQ(host::controlId(*c.window), kMenuControlId);
        EXPECT_EQ(host::controlClass(*c.window), c.cls);
        // Masks out style bits the row does not name, so a control may carry further styles. A row
        // with style 0 still requires the visible and child bits.
        EXPECT_EQ(host::windowStyle(*c.window) & (c.style | host::style::kVisible | host::style::kChild),
                  c.style | host::style::kVisible | host::style::kChild);
        EXPECT_EQ(e->m_TextColour != kNoColour, c.text);
        EXPECT_EQ(e->m_BackgroundColour != kNoColour, c.background);
        EXPECT_EQ(e->m_HighlightColour != kNoColour, c.bevel);
        EXPECT_EQ(e->m_pBrush != nullptr, c.brush);
        if (c.background) { EXPECT_EQ(e->m_BackgroundIndex, fe.NearestColour(kPaper)); }
        if (c.text && e->m_TextColour == kBlack) { EXPECT_EQ(e->m_TextIndex, fe.NearestColour(kBlack)); }
        // A missing background leaves index 0, which is also a real palette index. Whether there
        // is a background has to be read from m_BackgroundColour, not from the index.
        if (!c.background) { EXPECT_EQ(e->m_BackgroundIndex, 0); }
        // The brush paints exactly the background's palette entry.
        if (c.brush) { EXPECT_EQ(e->m_pBrush->indexAt(3, 5), e->m_BackgroundIndex); }
    }
    const MenuControl& button = *fe.Elements()[0];
    EXPECT_EQ(button.m_NormalFrame, 9);
    EXPECT_EQ(button.m_DisabledFrame, 12);
    // A frame number of -1 stands for a frame the button does not have. CreateButton takes a
    // normal and a disabled frame only, so its pressed frame stays -1.
    EXPECT_EQ(button.m_PressedFrame, -1);
    EXPECT_EQ(button.m_pFont, font);
    const MenuControl& swatch = *fe.Elements()[1];
    EXPECT_EQ(swatch.m_NormalFrame, -1);
    EXPECT_EQ(swatch.m_DisabledFrame, -1);
    EXPECT_STREQ(fe.Elements()[2]->m_pAllowedChars, "ABC");
    // Rows 4 and 5 are both labels. The one made with kNoColour gets the transparent extended
    // style, the one with a background gets no extended style at all.
    EXPECT_EQ(host::windowExStyle(*cases[4].window), host::style::kExTransparent);
    EXPECT_EQ(host::windowExStyle(*cases[5].window), 0u);
    // The combo box knows its font right after creation, unlike a list box, which gets it when its
    // first string is added.
    EXPECT_EQ(host::sendMessage(*cases[9].window, host::msg::kGetFont, 0, 0), reinterpret_cast<intptr_t>(font));
    EXPECT_EQ(fe.FindComboBox(), fe.Elements()[9].get());

    // Frame and sprite buttons keep the frames they are given.
    fe.CreateFrameButton("", 10, 300, 96, 32, kBlack, kHighlight, kShadow, kFrame, font, 3);
    // The three numbers are the normal, pressed and disabled frames in that order. A sprite button
    // takes no bevel colours, so its highlight stays kNoColour.
    fe.CreateSpriteButton("Go", 10, 340, 128, 24, kBlack, font, 9, 2, 12);
    EXPECT_EQ(fe.Elements()[10]->m_NormalFrame, 3);
    EXPECT_EQ(fe.Elements()[10]->m_PressedFrame, -1);
    EXPECT_EQ(fe.Elements()[11]->m_PressedFrame, 2);
    EXPECT_EQ(fe.Elements()[11]->m_HighlightColour, kNoColour);

    // The up-down control keeps its own procedure and sets its buddy's number.
    host::Window* buddy = fe.CreateEdit(400, 300, 40, 20, 4, "", kBlack, kPaper, font, "0123456789");
    // The buddy has to exist first, since its window is passed in here. It was created empty, and
    // the title "4" checked next comes from the up-down control's starting number.
    host::Window* upDown = fe.CreateUpDown(440, 300, 16, 20, 1, 0, 9, 4, buddy);
    EXPECT_EQ(host::windowTitle(*buddy), "4");
    EXPECT_EQ(fe.FindElement(upDown)->m_Kind, kMenuUpDown);
    const host::Rect r = host::windowRect(*upDown);
    // Two pixels below the top of a control 20 high lies in its upper half, the half that counts
    // up, so one click takes the buddy from 4 to 5.
    host::headless::injectMouseMove(r.left + 3, r.top + 2);
    host::headless::injectMouseButton(0, true);
    host::headless::injectMouseButton(0, false);
    Pump();
    EXPECT_EQ(host::windowTitle(*buddy), "5");

    // Clearing removes the windows along with the records: the first button's handle is no longer
    // a window and the main window has no children left.
    fe.ClearElements();
    EXPECT_TRUE(fe.Elements().empty());
    EXPECT_FALSE(host::isWindow(cases[0].window));
    EXPECT_TRUE(host::childWindows(*m_window).empty());
}

// Ids come from a counter that neither RemoveSprite nor ClearElements sets back. After 32769 and
// 32770 have been handed out and the list emptied, the next item gets 32771, so an id kept from
// before cannot come to mean a newer item.
TEST_F(MenuControls, ItemIdsStartAfter32768AndNeverRepeatWhileTheFrontEndLives) {
    CFrontEnd& fe = *m_frontEnd;
    EXPECT_EQ(fe.AddSprite(fe.MenuButtons(), 7, 10, 10), 32769);
    EXPECT_EQ(fe.AddSprite(fe.MenuButtons(), 8, 50, 10), 32770);
    const MenuControl* item = fe.FindElement(32770);
    ASSERT_NE(item, nullptr);
    // The rectangle is built from the position given and the sprite's size, here 32 by 32: 50 + 32
    // = 82 and 10 + 32 = 42.
    EXPECT_EQ(item->m_Rect, (host::Rect{50, 10, 82, 42}));  // the sprite's own size
    fe.RemoveSprite(32769);
    EXPECT_EQ(fe.FindElement(32769), nullptr);
    fe.RemoveSprite(12345);  // nothing of that id: nothing happens
    fe.ClearElements();
    EXPECT_EQ(fe.AddSprite(fe.MenuButtons(), 7, 10, 10), 32771);
}

TEST_F(MenuControls, SpriteItemsAreDrawnWhereTheirRectangleMeetsThePaintRectangle) {
    CFrontEnd& fe = *m_frontEnd;
    m_paintPage = false;
    fe.AddSprite(fe.MenuButtons(), 13, 100, 100);  // 16 x 16
    // Index 0 is the marker for "not drawn" here, so the later checks rely on sprite 13 having
    // other indices at the two corners probed.
    FillScreen(0);
    fe.DrawSprites(host::Rect{0, 0, 99, 99});  // right and bottom 99: short of the item
    EXPECT_EQ(Pixel(100, 100), 0);
    // Meeting includes the edges: a paint rectangle whose right and bottom are 100 meets an item
    // whose left and top are 100, although it covers no pixel of it. The item is then drawn
    // without being cut to that rectangle, down to its last pixel at 100 + 16 - 1 = 115.
    fe.DrawSprites(host::Rect{0, 0, 100, 100});  // touches its corner: it is drawn whole
    EXPECT_NE(Pixel(100, 100), 0);
    EXPECT_NE(Pixel(115, 115), 0);
}

// Each answer has two parts: the brush returned, and the colours and mode set on the device
// context. The table checks them separately because they do not go together: a label has its
// context set but still gets the hollow brush.
TEST_F(MenuControls, ColourAnswersFollowTheMessageAndTheKind) {
    CFrontEnd& fe = *m_frontEnd;
    host::Font* font = fe.LargeFont();
    host::Window* edit = fe.CreateEdit(10, 10, 100, 20, 13, "", kBlack, kPaper, font, nullptr);
    host::Window* clearEdit = fe.CreateEdit(10, 40, 100, 20, 13, "", kBlack, kNoColour, font, nullptr);
    host::Window* list = fe.CreateListBox(10, 70, 100, 60, kBlack, kPaper, font);
    host::Window* label = fe.CreateLabel("a", 10, 140, 100, 20, kWhite, kPaper, font);
    host::Window* clearLabel = fe.CreateLabel("b", 10, 170, 100, 20, kWhite, kNoColour, font);
    host::Window* check = fe.CreateCheckBox(10, 200, 20, 20, kPaper);
    host::Window* bar = fe.CreateScrollBar(10, 230, 100, 16, 0, kPaper);
    host::Window* combo = fe.CreateComboBox(200, 10, 200, 80, kBlack, kPaper, font);
    host::Window* button = fe.CreateButton("x", 200, 200, 64, 16, kBlack, kHighlight, kShadow, kFrame, font, 1, 11);
    // A child of the combo box and a window of no element (as its drop-down list is).
    host::ControlDesc d;
    d.cls = host::ControlClass::Edit;
    d.rect = host::Rect{2, 2, 50, 12};
    // This edit field is made directly with the host, so the front end holds no element for it.
    // The edit answer has to find the combo box through the field's parent.
    host::Window* comboEdit = host::createControl(*combo, d);
    d.cls = host::ControlClass::ListBox;
    d.rect = host::Rect{500, 400, 600, 450};
    // Here the parent is the main window, so the parent gives no way to the combo box. The
    // list-box answer is still expected to be the combo box's brush.
    host::Window* stray = host::createControl(*m_window, d);

    const intptr_t hollow = reinterpret_cast<intptr_t>(host::hollowBrush());
    // Looks up the element without a null check, so it may be used only for windows the front end
    // created. That is why the comboEdit and stray rows ask for the combo box's brush.
    auto brushOf = [&](host::Window* w) { return reinterpret_cast<intptr_t>(fe.FindElement(w)->m_pBrush.get()); };
    enum Msg { Edit, List, Static, Bar };
    struct Case {
        Msg message;
        host::Window* control;
        intptr_t brush;
        bool changed;  // the context's colours and mode were set
        host::BkMode mode;
    };
    // Rows marked false are controls whose kind the message does not serve, such as a list box
    // given the edit message: they get the hollow brush and an untouched context. Where the
    // control has no background colour, the mode turns transparent while the text colour is still
    // set.
    const Case cases[] = {
        {Edit, edit, brushOf(edit), true, host::BkMode::Opaque},
        {Edit, clearEdit, hollow, true, host::BkMode::Transparent},
        {Edit, combo, brushOf(combo), true, host::BkMode::Opaque},
        {Edit, comboEdit, brushOf(combo), true, host::BkMode::Opaque},
        {Edit, list, hollow, false, host::BkMode::Opaque},
        {List, list, brushOf(list), true, host::BkMode::Opaque},
        {List, stray, brushOf(combo), true, host::BkMode::Opaque},
        {List, combo, brushOf(combo), true, host::BkMode::Opaque},
        {List, edit, hollow, false, host::BkMode::Opaque},
        {Static, label, hollow, true, host::BkMode::Opaque},
        {Static, clearLabel, hollow, true, host::BkMode::Transparent},
        {Static, check, brushOf(check), true, host::BkMode::Opaque},
        {Static, button, hollow, false, host::BkMode::Opaque},
        {Bar, bar, brushOf(bar), true, host::BkMode::Opaque},
        {Bar, label, hollow, false, host::BkMode::Opaque},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        host::DeviceContextPtr dc = host::getDC(c.control);
        // A marker that none of the controls uses as its text colour. If it is still there after
        // the call, the answer left the context alone; if not, the colours were set, and this
        // holds for the check box and scroll bar too, which have no text colour of their own.
        host::setTextColor(*dc, host::rgb(1, 2, 3));
        // Starting from opaque means that a transparent mode found afterwards must have been set
        // by the answer.
        host::setBkMode(*dc, host::BkMode::Opaque);
        const uintptr_t h = reinterpret_cast<uintptr_t>(dc.get());
        intptr_t got = 0;
        switch (c.message) {
            case Edit:
                got = fe.OnCtlColorEdit(h, c.control);
                break;
            case List:
                got = fe.OnCtlColorListBox(h, c.control);
                break;
            case Static:
                got = fe.OnCtlColorStatic(h, c.control);
                break;
            case Bar:
                got = fe.OnCtlColorScrollBar(h, c.control);
                break;
        }
        EXPECT_EQ(got, c.brush);
        EXPECT_EQ(host::textColor(*dc) != host::rgb(1, 2, 3), c.changed);
        EXPECT_EQ(host::bkMode(*dc), c.mode);
    }
    // The table only tells whether the colours changed; this checks the actual values, for a label
    // with both a text and a background colour.
    host::DeviceContextPtr dc = host::getDC(label);
    fe.OnCtlColorStatic(reinterpret_cast<uintptr_t>(dc.get()), label);
    EXPECT_EQ(host::bkColor(*dc), kPaper);
    EXPECT_EQ(host::textColor(*dc), kWhite);
}

TEST_F(MenuControls, EditFieldsTakeOnlyTheirCharactersAndBackspace) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* edit = fe.CreateEdit(10, 10, 200, 20, 13, "", kBlack, kPaper, fe.LargeFont(), "0123456789");
    Pump();
    host::setFocus(edit);
    // The field allows digits only, so the "a" is dropped while the characters around it arrive,
    // giving "123".
    host::headless::injectText("12a3");
    Pump();
    EXPECT_EQ(host::windowTitle(*edit), "123");
    host::headless::injectKeyPress(14);  // Backspace
    Pump();
    // Backspace works although it is not in the allowed string.
    EXPECT_EQ(host::windowTitle(*edit), "12");
    // Only typed characters are filtered: a text set on the field stays as it is.
    host::setWindowTitle(*edit, "ab");
    EXPECT_EQ(host::windowTitle(*edit), "ab");
    // A field of no allowed characters takes everything, up to its limit.
    host::Window* free = fe.CreateEdit(10, 40, 300, 20, 5, "", kBlack, kPaper, fe.LargeFont(), nullptr);
    host::setFocus(free);
    // Seven characters are typed into a field limited to five. Without an allowed string the
    // letters and the space get in, and "9x" is cut off at the end.
    host::headless::injectText("Zoe 99x");
    Pump();
    EXPECT_EQ(host::windowTitle(*free), "Zoe 9");
}

TEST_F(MenuControls, ListBoxesSwallowEveryKeyAndSetTheirFontOnAdding) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* list = fe.CreateListBox(10, 10, 200, 100, kBlack, kPaper, fe.SmallFont());
    // The font passed at creation is held back: the list box reports none until a string has been
    // added.
    EXPECT_EQ(host::sendMessage(*list, host::msg::kGetFont, 0, 0), 0);
    for (const char* t : {"one", "two", "three"})
        host::sendMessage(*list, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>(t));
    EXPECT_EQ(host::sendMessage(*list, host::msg::kGetFont, 0, 0), reinterpret_cast<intptr_t>(fe.SmallFont()));
    // The middle of three strings is selected, so a key that moved the selection up or down would
    // show as 0 or 2 instead of 1.
    host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);
    host::setFocus(list);
    // The same keys are tried on two pages, so that handling which depends on the current page
    // would show.
    for (int page : {1, 17}) {
        fe.SetPage(page);
        for (uint8_t scan : {0xD0, 0xC8, 0xD1, 0xC9, 0xD3})  // Down, Up, Page Down, Page Up, Delete
            host::headless::injectKeyPress(scan);
        Pump();
        EXPECT_EQ(host::sendMessage(*list, host::msg::kLbGetCurSel, 0, 0), 1) << page;
    }
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(MenuControls, AltKeysReachTheMainWindowFromEveryControlButALabel) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* edit = fe.CreateEdit(10, 10, 100, 20, 13, "", kBlack, kPaper, fe.LargeFont(), nullptr);
    host::Window* label = fe.CreateLabel("l", 10, 40, 100, 20, kWhite, kNoColour, fe.LargeFont());
    host::Window* button = fe.CreateButton("b", 10, 70, 64, 16, kBlack, kHighlight, kShadow, kFrame,
                                           fe.SmallFont(), 1, 11);
    host::Window* combo = fe.CreateComboBox(200, 10, 200, 80, kBlack, kPaper, fe.LargeFont());
    Pump();
    for (host::Window* w : {edit, label, button, combo}) {
        // The list is emptied for each control, so the count below belongs to one message.
        m_altKeys.clear();
        // 0x73 is the virtual key of F4, and bit 29 of the last argument is the flag that Alt was
        // held down.
        host::sendMessage(*w, host::msg::kSysKeyDown, 0x73, 1 << 29);  // Alt+F4
        Pump();
        EXPECT_EQ(m_altKeys.size(), w == label ? 0u : 1u);
    }
}

TEST_F(MenuControls, BackgroundsAreFilledOnThePrimarySurfaceOrLeftToThePage) {
    CFrontEnd& fe = *m_frontEnd;
    // The page is painted in index 3, which makes the page recognisable wherever a control leaves
    // its area unfilled.
    m_pageIndex = 3;
    host::Window* solid = fe.CreateLabel("", 10, 10, 100, 20, kWhite, kPaper, fe.LargeFont());
    host::Window* clear = fe.CreateLabel("", 10, 40, 100, 20, kWhite, kNoColour, fe.LargeFont());
    host::Window* check = fe.CreateCheckBox(10, 70, 20, 20, kNoColour);
    host::Window* bar = fe.CreateScrollBar(10, 100, 100, 16, 0, kPaper);
    host::invalidateRect(*m_window, nullptr, true);
    Pump();
    // Both probes are the last pixel of their label: 10 + 100 - 1 = 109 across, and 10 + 20 - 1 =
    // 29 or 40 + 20 - 1 = 59 down. A fill one pixel short would fail the first.
    EXPECT_EQ(Pixel(109, 29), fe.NearestColour(kPaper));
    EXPECT_EQ(Pixel(109, 59), 3) << "the page shows through";
    for (host::Window* w : {solid, bar}) {
        host::DeviceContextPtr dc = host::getDC(w);
        // The answer -1 shows that the front end has dealt with the erase itself.
        EXPECT_EQ(host::sendMessage(*w, host::msg::kEraseBkgnd, reinterpret_cast<uintptr_t>(dc.get()), 0), -1);
    }
    host::DeviceContextPtr dc = host::getDC(check);
    // Index 5 differs from the page's 3, so the check below can tell an untouched screen from one
    // where the page was painted again.
    FillScreen(5);
    EXPECT_EQ(host::sendMessage(*check, host::msg::kEraseBkgnd, reinterpret_cast<uintptr_t>(dc.get()), 0), -1);
    EXPECT_EQ(Pixel(15, 75), 5) << "a clear check box fills nothing";
    // A label without a background does not give -1, unlike the clear check box, which does so
    // although it fills nothing.
    EXPECT_NE(host::sendMessage(*clear, host::msg::kEraseBkgnd, reinterpret_cast<uintptr_t>(dc.get()), 0), -1);
}

// Requests 0 and 2 step down by one, 1 and 3 step up by one, 4 and 5 take the thumb value, and 8
// leaves the position alone. Steps stop at the maximum and at 0: with the range 0..5, position 5
// and request 1 stay at 5. The zero floor does not apply to the thumb, so -3 is accepted in the
// range -5..5.
TEST_F(MenuControls, ScrollBarsStepOneAtATimeAboveZeroAndTakeTheThumb) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* bar = fe.CreateScrollBar(10, 10, 200, 16, 0, kPaper);
    struct Case {
        int32_t minimum, maximum, position;
        int request;
        int16_t thumb;
        int32_t expected;
    } cases[] = {
        {0, 5, 0, 0, 0, 0},   {0, 5, 3, 0, 0, 2},    {0, 5, 3, 2, 0, 2},     {0, 5, 5, 1, 0, 5},
        {0, 5, 4, 3, 0, 5},   {0, 5, 2, 4, 4, 4},    {0, 5, 2, 5, 1, 1},     {0, 5, 2, 8, 0, 2},
        {-5, 5, 0, 0, 0, 0},  // the lower bound is 0 whatever the range says
        {-5, 5, 0, 5, -3, -3},
        {1000, 5000, 1000, 1, 0, 1001},
    };
    for (const Case& c : cases) {
        // The range is set before the position, so each position is placed in its own row's range
        // and nothing carries over from the row before.
        host::sendMessage(*bar, host::msg::kSbmSetRange, static_cast<uintptr_t>(c.minimum), c.maximum);
        host::sendMessage(*bar, host::msg::kSbmSetPos, static_cast<uintptr_t>(c.position), 0);
        m_commands.clear();
        EXPECT_EQ(fe.OnScroll(c.request, c.thumb, bar), 1);
        EXPECT_EQ(host::sendMessage(*bar, host::msg::kSbmGetPos, 0, 0), c.expected)
            << c.minimum << ".." << c.maximum << " at " << c.position << " request " << c.request;
        // One command per request reaches the main window, even when the position did not change,
        // as with request 8 or a step at the end of the range.
        ASSERT_EQ(m_commands.size(), 1u);
        EXPECT_EQ(m_commands[0].control, bar);
        EXPECT_EQ(m_commands[0].notification, 0);
    }
    // Clicks on the bar come the same way: the bar asks, the front end moves the thumb.
    host::sendMessage(*bar, host::msg::kSbmSetRange, 0, 5);
    // The position is the first argument, as in the loop above, so the thumb starts at 0; the 1
    // only asks for a redraw. The click near the right end then steps it to 1.
    host::sendMessage(*bar, host::msg::kSbmSetPos, 0, 1);
    const host::Rect r = host::windowRect(*bar);
    host::headless::injectMouseMove(r.right - 3, r.top + 5);
    host::headless::injectMouseButton(0, true);
    host::headless::injectMouseButton(0, false);
    Pump();
    EXPECT_EQ(host::sendMessage(*bar, host::msg::kSbmGetPos, 0, 0), 1);
}

TEST_F(MenuControls, TheRestoreStepRedrawsEverythingAndFadesInAgain) {
    CFrontEnd& fe = *m_frontEnd;
    fe.CreateLabel("x", 10, 10, 100, 20, kWhite, kNoColour, fe.LargeFont());
    fe.AddSprite(fe.MenuButtons(), 13, 200, 200);
    // Paints out the regions left by creating the label and the sprite, so that an update region
    // found later must come from the restore step.
    Pump();
    EXPECT_FALSE(host::anyUpdateRegion(*m_window));
    fe.RestoreSurfaces();  // nothing pending: nothing happens
    EXPECT_FALSE(host::anyUpdateRegion(*m_window));
    EXPECT_FALSE(fe.FadeInPending());

    bool reloaded = false;
    fe.SetBackgroundReload([&] { reloaded = true; });
    std::shared_ptr<host::Surface> background;
    ASSERT_EQ(m_device->GetDirectDraw()->createSurface(640, 480, false, background), host::DisplayResult::Ok);
    // Gives the front end a background surface that can be lost, which is the condition for the
    // reload callback to run.
    fe.SetBackgroundSurface(background);
    // Minimising sets the pending flag that RestoreSurfaces looks at. The call further up, made
    // before this flag was set, changed nothing.
    fe.OnMinimise();
    EXPECT_TRUE(fe.RestorePending());
    // The surfaces must be lost before RestoreSurfaces is called, or there would be no lost
    // background to reload.
    host::headless::loseSurfaces();
    fe.RestoreSurfaces();
    EXPECT_TRUE(reloaded) << "a lost background is shown again";
    EXPECT_FALSE(fe.RestorePending());
    EXPECT_TRUE(fe.FadeInPending());
    EXPECT_TRUE(host::anyUpdateRegion(*m_window)) << "every control and item is redrawn";
    EXPECT_EQ(MixerHoldsGameLevels(), 1);
    // The primary surface is restored ahead of the pump that runs the outstanding paints. Those
    // paints are what empties the update regions for the last check.
    m_device->GetPrimary()->restore();
    Pump();
    EXPECT_FALSE(host::anyUpdateRegion(*m_window));
}

}  // namespace
