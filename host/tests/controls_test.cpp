// Child controls: the window tree, subclassing, notifications, scroll requests, owner drawing,
// focus and capture, paint regions, and the default painting with the colour answers.
#include "host/controls.h"

#include <gtest/gtest.h>

#include <set>

#include "controls_fixture.h"

namespace {

using namespace host;
using hosttest::ControlsTest;
using hosttest::Sent;

TEST_F(ControlsTest, ControlsAreChildWindowsWithOpaqueHandlesClassesAndStyles) {
    Window* button = create(ControlClass::Button, {10, 10, 138, 34}, style::kBsOwnerDraw, "OK");
    Window* edit = create(ControlClass::Edit, {10, 40, 100, 60});
    Window* list = create(ControlClass::ListBox, {10, 70, 100, 150}, style::kLbsNotify | style::kVScroll);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((std::set<Window*>{button, edit, list, main}).size(), 4u);
    EXPECT_EQ(parentWindow(*button), main);
    EXPECT_EQ(parentWindow(*main), nullptr);
    EXPECT_EQ(controlId(*list), 5000);
    EXPECT_EQ(controlClass(*edit), ControlClass::Edit);
    // The style has other bits set as well, such as kChild, so only the bits asked for are
    // compared.
    EXPECT_EQ(windowStyle(*list) & (style::kLbsNotify | style::kVScroll | style::kVisible),
              style::kLbsNotify | style::kVScroll | style::kVisible);
    EXPECT_EQ(windowTitle(*button), "OK");
    EXPECT_EQ(windowRect(*button), (Rect{10, 10, 138, 34}));
    // Children are listed in the order they were created, without the main window itself.
    EXPECT_EQ(childWindows(*main), (std::vector<Window*>{button, edit, list}));
    EXPECT_EQ(createControl(*main, ControlDesc{}), nullptr);  // no class

    // A control of a control sits in its parent's coordinates and is clipped to it.
    Window* inner = create(ControlClass::Static, {50, 5, 200, 15}, 0, "", edit);
    // The edit's corner (10, 40) is added to {50, 5, 200, 15}, which gives {60, 45, 210, 55}. The
    // visible part ends at the edit's right side, 100.
    EXPECT_EQ(windowRect(*inner), (Rect{60, 45, 210, 55}));
    EXPECT_EQ(visibleRect(*inner), (Rect{60, 45, 100, 55}));

    // Paints everything still waiting, so the update regions read below come from the move alone.
    pump();
    Rect none;
    EXPECT_FALSE(getUpdateRect(*main, none));
    // Moving a control repaints where it was and the control itself.
    EXPECT_TRUE(moveWindow(*button, {20, 200, 148, 224}, true));
    EXPECT_EQ(windowRect(*button), (Rect{20, 200, 148, 224}));
    Rect was;
    ASSERT_TRUE(getUpdateRect(*main, was));
    // The uncovered area is in the main window's coordinates and is the button's old place, not
    // its new one.
    EXPECT_EQ(was, (Rect{10, 10, 138, 34}));
    EXPECT_TRUE(getUpdateRect(*button, was));
    // The move is refused for the main window itself.
    EXPECT_FALSE(moveWindow(*main, {0, 0, 1, 1}, false));
    pump();
    EXPECT_TRUE(destroyWindow(edit));
    EXPECT_FALSE(isWindow(edit));
    EXPECT_FALSE(isWindow(inner));  // went with its parent
    EXPECT_TRUE(isWindow(button));
    Rect uncovered;
    ASSERT_TRUE(getUpdateRect(*main, uncovered));  // the parent shows where it was
    EXPECT_EQ(uncovered, (Rect{10, 40, 100, 60}));
}

TEST_F(ControlsTest, SubclassingSeesMessagesFirstAndPassesThemOnToTheSavedProcedure) {
    Window* edit = create(ControlClass::Edit, {10, 10, 200, 30});
    std::vector<uint32_t> seen;
    WindowProc saved;
    // Saved is captured by reference because it gets its value only when setWindowProc returns; a
    // copy would stay empty and the messages passed on would go nowhere.
    saved = setWindowProc(*edit, [&](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        seen.push_back(m);
        // Returning here without the saved procedure keeps the x from the edit, so "axb" leaves
        // "ab".
        if (m == msg::kChar && wp == 'x') return 0;  // dropped
        return callWindowProc(saved, w, m, wp, lp);
    });
    ASSERT_TRUE(saved);
    // Typed text goes to the window with the focus, so the edit needs it before the text is
    // injected.
    setFocus(edit);
    headless::injectText("axb");
    pump();
    EXPECT_EQ(windowTitle(*edit), "ab");
    EXPECT_NE(std::find(seen.begin(), seen.end(), msg::kPaint), seen.end());
    // The class procedure is the same for every control of the class.
    EXPECT_TRUE(classProc(ControlClass::Edit));
    EXPECT_FALSE(classProc(ControlClass::None));
}

TEST_F(ControlsTest, NotificationsReachTheParentAsCommands) {
    Window* button = create(ControlClass::Button, {10, 10, 110, 30}, style::kBsOwnerDraw);
    Window* list = create(ControlClass::ListBox, {10, 40, 200, 140}, style::kLbsNotify | style::kVScroll);
    Window* edit = create(ControlClass::Edit, {10, 150, 200, 170});
    Window* combo = create(ControlClass::ComboBox, {10, 200, 200, 300}, style::kCbsDropDownList | style::kVScroll);
    for (const char* t : {"one", "two", "three"}) {
        sendMessage(*list, msg::kLbAddString, 0, reinterpret_cast<intptr_t>(t));
        sendMessage(*combo, msg::kCbAddString, 0, reinterpret_cast<intptr_t>(t));
    }
    pump();
    // A command carries the control in lParam and the notification code in the high word of
    // wParam. The record is cleared on each call, so every check sees just what happened since the
    // last one.
    auto commands = [&] {
        std::vector<std::pair<Window*, uint32_t>> out;
        for (const Sent& s : sentOf(msg::kCommand))
            out.emplace_back(reinterpret_cast<Window*>(s.lParam), static_cast<uint32_t>(s.wParam >> 16));
        sent.clear();
        return out;
    };
    sent.clear();
    click(20, 20);
    EXPECT_EQ(commands(), (std::vector<std::pair<Window*, uint32_t>>{{button, 0}}));

    // A press that leaves the button before the release is no click.
    headless::injectMouseMove(20, 20);
    headless::injectMouseButton(0, true);
    pump();
    headless::injectMouseMove(300, 300);
    pump();
    headless::injectMouseButton(0, false);
    pump();
    EXPECT_TRUE(commands().empty());

    click(20, 40 + 1);  // first row
    // Code 1 reports a changed selection and code 2 a double click. The second click follows at
    // nearly the same spot, so it is taken as a double click and the selection stays on row 0.
    EXPECT_EQ(commands(), (std::vector<std::pair<Window*, uint32_t>>{{list, 1}}));
    EXPECT_EQ(sendMessage(*list, msg::kLbGetCurSel, 0, 0), 0);
    click(20, 41);  // the same row again: a double click, no new selection
    EXPECT_EQ(commands(), (std::vector<std::pair<Window*, uint32_t>>{{list, 2}}));

    setFocus(edit);
    headless::injectText("a");
    pump();
    EXPECT_EQ(commands(), (std::vector<std::pair<Window*, uint32_t>>{{edit, 768}}));

    // The box starts at y = 200, so 205 is on its face; the rows appear below it once it is open.
    click(20, 205);  // opens the list
    EXPECT_EQ(sendMessage(*combo, msg::kCbGetDroppedState, 0, 0), 1);
    const Rect face = windowRect(*combo);
    auto dc = getDC(combo);
    auto font = createFont(LogFont{});  // the face controls without a font of their own use
    selectFont(*dc, font.get());
    // Rows are as high as the font, so a point one text height and two pixels below the face is
    // past the first row and inside the second, which is index 1.
    click(20, face.bottom + 2 + getTextMetrics(*dc).height);  // the second row
    EXPECT_EQ(sendMessage(*combo, msg::kCbGetDroppedState, 0, 0), 0);
    EXPECT_EQ(sendMessage(*combo, msg::kCbGetCurSel, 0, 0), 1);
    auto got = commands();
    ASSERT_FALSE(got.empty());
    // Opening and closing the list may send commands of their own, so only the last one, the new
    // selection, is checked.
    EXPECT_EQ(got.back(), (std::pair<Window*, uint32_t>{combo, 1}));
}

// A label is transparent to the mouse: a button under a later, larger label still takes the
// click, and a click on the label alone reaches nobody's control.
TEST_F(ControlsTest, ALabelOverAButtonLetsTheClickThrough) {
    Window* button = create(ControlClass::Button, {10, 100, 110, 120});
    // The label covers the button completely and is created after it. The click at (20, 110) lies
    // inside both, the one at (200, 70) inside the label alone.
    create(ControlClass::Static, {0, 60, 300, 160}, style::kSsLeft, "a summary over the button");
    pump();
    sent.clear();
    click(20, 110);
    const auto commands = sentOf(msg::kCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(reinterpret_cast<Window*>(commands[0].lParam), button);
    sent.clear();
    click(200, 70);
    EXPECT_TRUE(sentOf(msg::kCommand).empty());
}

TEST_F(ControlsTest, ScrollBarsSendRequestsAndNeverMoveTheirOwnThumb) {
    Window* bar = create(ControlClass::ScrollBar, {100, 100, 300, 116}, style::kSbsHorz);
    // The lower bound travels in an unsigned parameter, so -50 is cast and has to come out signed
    // again on the other side.
    sendMessage(*bar, msg::kSbmSetRange, static_cast<uintptr_t>(-50), 50);
    sendMessage(*bar, msg::kSbmSetPos, 0, 1);
    pump();
    sent.clear();
    auto requests = [&] {
        std::vector<std::pair<uint32_t, int16_t>> out;
        for (const Sent& s : sentOf(msg::kHScroll)) {
            EXPECT_EQ(reinterpret_cast<Window*>(s.lParam), bar);
            // The high word is a 16-bit position; the signed cast turns 0xFFCE back into -50.
            out.emplace_back(static_cast<uint32_t>(s.wParam & 0xFFFF), static_cast<int16_t>(s.wParam >> 16));
        }
        sent.clear();
        return out;
    };
    click(102, 108);  // left arrow
    // Each click gives two requests: the movement asked for, then code 8 for its end. Codes 0 and
    // 1 are the arrows, 2 and 3 the track on either side of the thumb.
    EXPECT_EQ(requests(), (std::vector<std::pair<uint32_t, int16_t>>{{0, 0}, {8, 0}}));
    click(297, 108);  // right arrow
    EXPECT_EQ(requests(), (std::vector<std::pair<uint32_t, int16_t>>{{1, 0}, {8, 0}}));
    click(130, 108);  // track left of the thumb
    EXPECT_EQ(requests(), (std::vector<std::pair<uint32_t, int16_t>>{{2, 0}, {8, 0}}));
    click(270, 108);
    EXPECT_EQ(requests(), (std::vector<std::pair<uint32_t, int16_t>>{{3, 0}, {8, 0}}));
    // Dragging the thumb to the left end reports track positions and the final one, signed.
    const Rect r = windowRect(*bar);
    // The bar is 200 wide with a 16-pixel arrow at each end and a 16-pixel thumb, which leaves 152
    // pixels of travel. Position 0 is the middle of -50 to 50, so the thumb starts at 100 + 16 +
    // 76 = 192, and two pixels more grab it.
    const int32_t thumbX = r.left + 16 + (200 - 32 - 16) / 2 + 2;
    headless::injectMouseMove(thumbX, 108);
    headless::injectMouseButton(0, true);
    pump();
    // This is the left edge of the bar, beyond the thumb's travel, so the position is held at the
    // lower bound.
    headless::injectMouseMove(100, 108);
    pump();
    headless::injectMouseButton(0, false);
    pump();
    auto got = requests();
    ASSERT_EQ(got.size(), 3u);
    // Code 5 reports the position during the drag, code 4 the final one on release, and code 8
    // closes the sequence.
    EXPECT_EQ(got[0], (std::pair<uint32_t, int16_t>{5, -50}));
    EXPECT_EQ(got[1], (std::pair<uint32_t, int16_t>{4, -50}));
    EXPECT_EQ(got[2].first, 8u);
    EXPECT_EQ(sendMessage(*bar, msg::kSbmGetPos, 0, 0), 0);  // the program moves the thumb
}

TEST_F(ControlsTest, OwnerDrawnButtonsAskTheParentWithTheirState) {
    Window* button = create(ControlClass::Button, {10, 10, 110, 30}, style::kBsOwnerDraw, "Go");
    pump();
    std::vector<DrawItem> draws;
    answer = [&](Window&, uint32_t m, uintptr_t, intptr_t lp, intptr_t& result) {
        if (m != msg::kDrawItem) return false;
        // The item is copied because the pointer belongs to the message being handled. The state
        // checks run later, after pump() has returned.
        draws.push_back(*reinterpret_cast<const DrawItem*>(lp));
        EXPECT_NE(draws.back().dc, nullptr);
        // The comma expression sets the message's answer to 1 and then returns true, so the main
        // window's own handling is skipped.
        return result = 1, true;
    };
    auto lastState = [&] {
        // 0xFFFF matches none of the expected states, so a repaint that did not happen fails the
        // check. Clearing the list makes every check need a new draw.
        if (draws.empty()) return uint32_t{0xFFFF};
        const DrawItem item = draws.back();
        draws.clear();
        EXPECT_EQ(item.item, button);
        // The rectangle is in the button's own coordinates: {10, 10, 110, 30} becomes 100 by 20
        // from its corner.
        EXPECT_EQ(item.rect, (Rect{0, 0, 100, 20}));
        return item.itemState;
    };
    invalidateRect(*button, nullptr, false);
    pump();
    EXPECT_EQ(lastState(), 0u);
    headless::injectMouseMove(20, 20);
    headless::injectMouseButton(0, true);
    pump();
    // The press both pushes the button in and gives it the focus; after the release only the focus
    // is left.
    EXPECT_EQ(lastState(), msg::kOdsSelected | msg::kOdsFocus);
    headless::injectMouseButton(0, false);
    pump();
    EXPECT_EQ(lastState(), msg::kOdsFocus);
    // The focus is taken away first, so that disabled is the one state left to report.
    setFocus(nullptr);
    enableWindow(*button, false);
    pump();
    EXPECT_EQ(lastState(), msg::kOdsDisabled);
}

TEST_F(ControlsTest, KeysGoToTheFocusAndNothingReachesControlsOfADisabledMainWindow) {
    Window* edit = create(ControlClass::Edit, {10, 10, 200, 30});
    Window* button = create(ControlClass::Button, {10, 40, 110, 60}, style::kBsOwnerDraw);
    pump();
    click(20, 20);
    EXPECT_EQ(focusWindow(), edit);
    headless::injectText("ab");
    pump();
    EXPECT_EQ(windowTitle(*edit), "ab");
    headless::injectKeyPress(14);  // Backspace
    pump();
    EXPECT_EQ(windowTitle(*edit), "a");

    // With the main window disabled, neither the click on the button nor the text reaches a
    // control, even though the edit still had the focus.
    enableWindow(*main, false);
    sent.clear();
    click(20, 50);
    headless::injectText("zz");
    pump();
    EXPECT_EQ(windowTitle(*edit), "a");
    EXPECT_TRUE(sentOf(msg::kCommand).empty());
    enableWindow(*main, true);
    click(20, 50);
    // Exactly one command comes from the new click, so the one made while disabled was dropped and
    // not kept for later.
    ASSERT_EQ(sentOf(msg::kCommand).size(), 1u);
    EXPECT_EQ(focusWindow(), button);
}

TEST_F(ControlsTest, EditFieldsKeepTheirLimitAndNeverGrowPastTheirWidth) {
    Window* limited = create(ControlClass::Edit, {10, 10, 300, 30});
    // Characters past the limit are refused one by one, so "abcdef" leaves the first three.
    sendMessage(*limited, msg::kEmLimitText, 3, 0);
    // The field is 30 pixels wide. How many W fit depends on the font, so the test asks for at
    // least one and fewer than ten.
    Window* narrow = create(ControlClass::Edit, {10, 40, 40, 60});
    setFocus(limited);
    headless::injectText("abcdef");
    pump();
    EXPECT_EQ(windowTitle(*limited), "abc");
    setFocus(narrow);
    headless::injectText("WWWWWWWWWW");
    pump();
    const std::string typed = windowTitle(*narrow);
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), 10u);
}

TEST_F(ControlsTest, ListItemsKeep64BitDataAndRefuseNothingBelowTheirLimit) {
    Window* list = create(ControlClass::ListBox, {10, 10, 200, 100}, style::kLbsNotify);
    // The value needs more than 32 bits, so data cut to 32 bits anywhere on its way would not
    // compare equal.
    const intptr_t big = static_cast<intptr_t>(0x123456789ABCDEF0ull);
    EXPECT_EQ(sendMessage(*list, msg::kLbAddString, 0, reinterpret_cast<intptr_t>("a")), 0);
    EXPECT_EQ(sendMessage(*list, msg::kLbAddString, 0, reinterpret_cast<intptr_t>("b")), 1);
    EXPECT_EQ(sendMessage(*list, msg::kLbSetItemData, 1, big), 0);
    EXPECT_EQ(sendMessage(*list, msg::kLbGetItemData, 1, 0), big);
    // Deleting returns the number of rows left. Row "b" moves up from 1 to 0 and must take its
    // data along.
    EXPECT_EQ(sendMessage(*list, msg::kLbDeleteString, 0, 0), 1);
    EXPECT_EQ(sendMessage(*list, msg::kLbGetItemData, 0, 0), big);
    char text[8] = {};
    // The result is the length without the closing zero, so the buffer needs one byte more than
    // that.
    EXPECT_EQ(sendMessage(*list, msg::kLbGetText, 0, reinterpret_cast<intptr_t>(text)), 1);
    EXPECT_STREQ(text, "b");
    // A row that does not exist gives -1.
    EXPECT_EQ(sendMessage(*list, msg::kLbGetItemData, 5, 0), -1);
}

TEST_F(ControlsTest, InvalidatingTheMainWindowRepaintsItsControlsAndUpdateRegionsTellWhenAllHavePainted) {
    Window* a = create(ControlClass::Static, {10, 10, 100, 30}, 0, "a");
    Window* b = create(ControlClass::Static, {10, 40, 100, 60}, 0, "b");
    pump();
    EXPECT_FALSE(anyUpdateRegion(*main));
    invalidateRect(*main, nullptr, true);
    Rect r;
    EXPECT_TRUE(getUpdateRect(*a, r));
    EXPECT_TRUE(getUpdateRect(*b, r));
    // A part of the main window invalidates only the controls under it.
    pump();
    const Rect part{0, 0, 50, 35};
    invalidateRect(*main, &part, false);
    EXPECT_TRUE(getUpdateRect(*a, r));
    // The part overlaps the first control in {10, 10, 50, 30}, which is {0, 0, 40, 20} in the
    // control's own coordinates. The second control starts at y = 40, below the part's lower edge
    // of 35.
    EXPECT_EQ(r, (Rect{0, 0, 40, 20}));
    EXPECT_FALSE(getUpdateRect(*b, r));
    // The main window's own paint leaves the controls' regions: the query still sees them.
    Message m;
    // The filter lets only a paint message through, and the main window's comes before those of
    // its controls.
    ASSERT_TRUE(peekMessage(m, PeekMode::Remove, msg::kPaint, msg::kPaint));
    EXPECT_EQ(m.window, main);
    dispatchMessage(m);
    EXPECT_TRUE(anyUpdateRegion(*main));
    updateWindow(*main);  // paints the controls at once
    EXPECT_FALSE(anyUpdateRegion(*main));
}

TEST_F(ControlsTest, FocusAndCaptureMoveWithMessages) {
    Window* a = create(ControlClass::Edit, {10, 10, 100, 30});
    Window* b = create(ControlClass::Edit, {10, 40, 100, 60});
    pump();
    sent.clear();
    // setFocus and setCapture return the window that held the focus or the capture before, or null
    // when there was none.
    EXPECT_EQ(setFocus(a), nullptr);
    EXPECT_EQ(setFocus(b), a);
    EXPECT_EQ(focusWindow(), b);
    EXPECT_EQ(setCapture(a), nullptr);
    EXPECT_EQ(captureWindow(), a);
    releaseCapture();
    EXPECT_EQ(captureWindow(), nullptr);
    // Destroying the window with the focus leaves no focus at all; it does not go back to the
    // other edit.
    destroyWindow(b);
    EXPECT_EQ(focusWindow(), nullptr);
}

TEST_F(ControlsTest, TheDisplayClipperBoundToAControlClipsToItsVisiblePart) {
    // The control reaches past the lower right corner of the 640 x 480 screen, so only 40 by 10
    // pixels of it are visible.
    Window* c = create(ControlClass::Static, {600, 470, 700, 500});
    std::shared_ptr<Clipper> clipper;
    ASSERT_EQ(display->createClipper(clipper), DisplayResult::Ok);
    clipper->setWindow(c);
    EXPECT_EQ(clipper->clipList(), (std::vector<Rect>{{600, 470, 640, 480}}));
    primary->setClipper(clipper);
    const Rect all{0, 0, 640, 480};
    // The fill asks for the whole screen. Inside the visible part the pixels become 7, and x =
    // 599, one to the left of it, keeps its 0.
    primary->colourFill(&all, 7);
    EXPECT_EQ(pixel(610, 475), 7);
    EXPECT_EQ(pixel(599, 475), 0);
    // Binding the clipper to another window changes its list at once: the main window covers the
    // whole screen.
    clipper->setWindow(main);
    EXPECT_EQ(clipper->clipList(), (std::vector<Rect>{{0, 0, 640, 480}}));
}

}  // namespace
