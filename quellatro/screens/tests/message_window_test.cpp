// The message window: the copy of a category of the player's log, the counter and the paging
// buttons, news while it is open, deleting, centring only on places on the map, the alert and
// filter icons, and growing and shrinking with the text.
#include "screens/message_window.h"

#include <gtest/gtest.h>

#include <string>

#include "../../ui/tests/ui_fixture.h"
#include "mini_world.h"
#include "shell/shell_globals.h"
#include "weekly/message_log.h"

namespace {

// Drives a CMessageWindow through the log that feeds it and checks what it shows. The tests put
// messages into category 0 of the world's first log, open the panel through that log, then change
// the page with ShowCategory or with simulated clicks that reach the window through Update. Adding
// a message raises the log's changed flag; the next Update refreshes the window's list and lowers
// it. Button states read 0 for enabled and 2 for disabled. Open records the window's index, which
// TearDown needs to destroy it.
char* Copy(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

}  // namespace

class MessageWindowTest : public UiScreen {
protected:
    // The same log becomes both m_log and the world's current log, so code that goes through the
    // current log and a test that reads m_log see the same messages.
    void SetUp() override {
        UiScreen::SetUp();
        SetWindowLayer(0);
        m_log = m_world.world.m_MessageLogs[0];
        ASSERT_NE(m_log, nullptr);
        m_world.world.m_pCurrentLog = m_log;
    }
    // m_index is still -1 when no window was opened, which skips the destroy. The window goes
    // before the base fixture is torn down, and the global button state is cleared so that a press
    // cannot carry over into the next test.
    void TearDown() override {
        if (m_index >= 0) DestroyWindowAt(m_index);
        g_LeftButtonState = 0;
        UiScreen::TearDown();
    }
    // A message of category 0 with its serial, at a tile.
    void Add(int32_t serial, int x = 10, int y = 12, const std::string& text = "Message: hello") {
        auto* m = new CLogMessage;
        m->m_Kind = 0;
        m->m_pszCategory = Copy("From: Al Smith");
        m->m_pszText = Copy(text);
        // The sub-position inside the tile is fixed at 10, 20; the centring test counts on it for
        // its expected point.
        m->m_Pos = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 10, 20);
        m->m_nSerial = serial;
        m_log->m_Categories[0].AddUnique(m);
        m_log->m_bChanged[0] = 1;
    }
    // A serial of -1 keeps the message the log itself picks. The result is null when the window at
    // that index is not a CMessageWindow, so callers assert on it first.
    CMessageWindow* Open(int32_t serial = -1) {
        m_log->ShowPanel(0);
        m_index = m_log->m_nPanelIndex;
        auto* w = dynamic_cast<CMessageWindow*>(GetWindowAt(m_index));
        if (w && serial != -1) w->ShowCategory(0, serial);
        return w;
    }
    // A press and release at a point of the screen.
    void Click(CMessageWindow* w, int32_t x, int32_t y, int32_t rx, int32_t ry) {
        // A click takes two Updates: the first sees the button down at x, y and the second sees it
        // up at rx, ry. Different points make a press that is released elsewhere.
        Mouse(x, y);
        w->m_bHover = 1;
        g_LeftButtonState = 1;
        w->Update();
        Mouse(rx, ry);
        g_LeftButtonState = 0;
        w->Update();
    }
    void ClickButton(CMessageWindow* w, int32_t button) {
        int32_t x, y;
        const host::Rect& r = w->ButtonRect(button);
        // The button's rectangle is in client coordinates while Mouse takes screen ones, hence the
        // conversion. Three pixels in from the corner lands inside the button.
        w->ClientToScreen(r.left + 3, r.top + 3, &x, &y);
        Click(w, x, y, x, y);
    }
    MiniWorld m_world;
    CMessageLog* m_log = nullptr;
    int m_index = -1;
};

TEST_F(MessageWindowTest, ShowsTheChosenMessageWithCounterAndPagingStates) {
    for (int32_t s : {5, 6, 7}) Add(s);
    CMessageWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Position(), 3) << "the log opens at the newest";
    EXPECT_EQ(w->CounterText(), "3 / 3");
    EXPECT_STREQ(w->m_pszCaption, "From: Al Smith");
    EXPECT_EQ(w->State(CMessageWindow::kNext), 2);
    EXPECT_EQ(w->State(CMessageWindow::kLast), 2);
    EXPECT_EQ(w->State(CMessageWindow::kFirst), 0);
    EXPECT_EQ(m_log->m_LastShown[0], 7);

    w->ShowCategory(0, 6);
    EXPECT_EQ(w->CounterText(), "2 / 3");
    // Serial 6 is the middle of three, so there is a message on either side and the whole run of
    // buttons is enabled. The loop relies on the button constants being consecutive.
    for (int b = CMessageWindow::kFirst; b <= CMessageWindow::kDelete; ++b) EXPECT_EQ(w->State(b), 0) << b;
    w->ShowCategory(0, 99);
    EXPECT_EQ(w->Position(), 1) << "an unknown serial shows the first";
    EXPECT_EQ(w->State(CMessageWindow::kFirst), 2);
    EXPECT_EQ(w->State(CMessageWindow::kPrevious), 2);
}

TEST_F(MessageWindowTest, AnEmptyCategoryShowsNothing) {
    CMessageWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CounterText(), "0 / 0");
    EXPECT_EQ(w->Shown(), nullptr);
    EXPECT_EQ(w->m_pszCaption, nullptr);
    EXPECT_EQ(w->State(CMessageWindow::kCentre), 2);
    EXPECT_EQ(w->State(CMessageWindow::kDelete), 2);
}

TEST_F(MessageWindowTest, ButtonsPageAndAPressReleasedElsewhereDoesNothing) {
    for (int32_t s : {1, 2, 3}) Add(s);
    CMessageWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ClickButton(w, CMessageWindow::kNext);
    EXPECT_EQ(w->Position(), 2);
    ClickButton(w, CMessageWindow::kLast);
    EXPECT_EQ(w->Position(), 3);
    EXPECT_EQ(w->State(CMessageWindow::kLast), 2);
    ClickButton(w, CMessageWindow::kPrevious);
    EXPECT_EQ(w->Position(), 2);
    ClickButton(w, CMessageWindow::kFirst);
    EXPECT_EQ(w->Position(), 1);

    int32_t x, y;
    const host::Rect& r = w->ButtonRect(CMessageWindow::kNext);
    w->ClientToScreen(r.left + 3, r.top + 3, &x, &y);
    // The release is 40 pixels above the press, off the button, so the position stays 1 although a
    // next message exists.
    Click(w, x, y, x, y - 40);
    EXPECT_EQ(w->Position(), 1);
    EXPECT_EQ(w->State(CMessageWindow::kNext), 0) << "the press is let go";
}

TEST_F(MessageWindowTest, NewsKeepsTheShownMessage) {
    for (int32_t s : {1, 2}) Add(s);
    CMessageWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    // The message enters the log while the window is open. The count goes from 2 to 3, yet serial
    // 1 must stay on show at position 1 instead of the view jumping to the newest.
    Add(3);
    w->Update();
    EXPECT_EQ(w->Count(), 3);
    EXPECT_EQ(w->Position(), 1);
    EXPECT_EQ(w->Shown()->serial, 1);
    EXPECT_EQ(m_log->m_bChanged[0], 0);
}

TEST_F(MessageWindowTest, DeletingLandsOnTheNeighbour) {
    for (int32_t s : {1, 2, 3}) Add(s);
    CMessageWindow* w = Open(2);
    ASSERT_NE(w, nullptr);
    // Serials 1, 2, 3 with 2 shown: the first delete leaves 1, 3 and shows 3, the second leaves 1
    // and shows it, the third leaves nothing. Each click is followed by an Update before the
    // result is read.
    ClickButton(w, CMessageWindow::kDelete);
    w->Update();
    EXPECT_EQ(w->Count(), 2);
    EXPECT_EQ(w->Shown()->serial, 3) << "the next one";
    ClickButton(w, CMessageWindow::kDelete);
    w->Update();
    EXPECT_EQ(w->Count(), 1);
    EXPECT_EQ(w->Shown()->serial, 1) << "deleting the last shows the one before";
    ClickButton(w, CMessageWindow::kDelete);
    w->Update();
    EXPECT_EQ(w->Count(), 0);
    EXPECT_EQ(w->Shown(), nullptr);
    EXPECT_EQ(w->CounterText(), "0 / 0");
}

TEST_F(MessageWindowTest, CentringOnlyOnAPlaceOnTheMap) {
    struct Case {
        int x, y, enabled;
    };
    const int W = m_world.world.m_TilesWide, H = m_world.world.m_TilesHigh;
    // Tiles run from 0 to W - 1 and 0 to H - 1. The cases take both extreme corners, then step one
    // tile past each of the four edges.
    const Case cases[] = {{0, 0, 1}, {W - 1, H - 1, 1}, {-1, 5, 0}, {5, -1, 0}, {W, 5, 0}, {5, H, 0}};
    int32_t serial = 1;
    for (const Case& c : cases) Add(serial++, c.x, c.y);
    CMessageWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    serial = 1;
    for (const Case& c : cases) {
        // Serials were handed out in the order of the cases, so counting again from 1 pairs each
        // message with its own expectation.
        w->ShowCategory(0, serial++);
        EXPECT_EQ(w->State(CMessageWindow::kCentre), c.enabled ? 0 : 2) << c.x << "," << c.y;
    }
}

TEST_F(MessageWindowTest, TitleIconsSwitchAlertsAndFilters) {
    Add(1);
    CMessageWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto icon = [&](int slot) {
        // Icons sit 24 pixels apart from the frame's left edge, so slot 4 is aimed at 96 + 5 = 101
        // pixels in. HitTest takes no point, so the mouse is moved before it is asked.
        const int32_t x = w->m_nX + w->FrameLeft() + 24 * slot + 5, y = w->m_nY + w->FrameTop() + 3;
        Mouse(x, y);
        EXPECT_EQ(w->HitTest(), 100 + slot);
        Click(w, x, y, x, y);
    };
    icon(1);
    EXPECT_EQ(m_log->m_bMuted[1], 1);
    icon(1);
    EXPECT_EQ(m_log->m_bMuted[1], 0);
    icon(4);
    EXPECT_EQ(m_log->m_Filters[0], 1);
    icon(4);
    EXPECT_EQ(m_log->m_Filters[0], 0);
    EXPECT_EQ(w->GetHelpTopic(109), 545);
    EXPECT_EQ(w->GetHelpTopic(413), 98);
}

TEST_F(MessageWindowTest, GrowsWithATallTextAndShrinksBack) {
    std::string tall = "Message:";
    for (int i = 0; i < 40; ++i) tall += " a long report";
    Add(1, 1, 1, "short");
    Add(2, 1, 1, tall);
    CMessageWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    const int32_t first = w->MinimumHeight();
    EXPECT_EQ(w->TextHeight(), first);
    w->ShowCategory(0, 2);
    EXPECT_GT(w->TextHeight(), first);
    // The client height cancels out, so this holds exactly when the text height equals BarTop: the
    // button bar begins where the text ends.
    EXPECT_EQ(w->m_rcClient.height(), w->TextHeight() + w->m_rcClient.height() - w->BarTop());
    w->ShowCategory(0, 1);
    EXPECT_EQ(w->TextHeight(), first);
}

// The centre button puts the message's place (tile x 96 + sub-position) at the centre of the
// bottom window, the city map.
TEST_F(MessageWindowTest, TheCentreButtonCentresTheMapOnTheMessagesPlace) {
    Add(1, 10, 12);
    Add(2, 40, 30);
    const int mapIndex = CreateGameWindow(m_window, 2, 0, 0, 640, 480, -1);
    CWindow* map = GetWindowAt(mapIndex);
    ASSERT_NE(map, nullptr);
    // The centre button acts on the bottom window, so the map is sent to the back and checked
    // before the message window opens.
    SendWindowToBack(mapIndex);
    ASSERT_EQ(GetBottomWindow(), map);
    CMessageWindow* w = Open(2);
    ASSERT_NE(w, nullptr);
    const auto scroll = [map] {
        int32_t x = 0, y = 0;
        map->GetScrollOffset(&x, &y);
        return std::make_pair(x, y);
    };
    map->CentreOn(0, 0, 1);
    const auto corner = scroll();
    // The expected scroll comes from the map itself: tile 40, 30 gives 40 x 96 + 10 = 3850 and 30
    // x 96 + 20 = 2900. It must differ from the corner's scroll, or a button that did nothing
    // would pass too.
    map->CentreOn(40 * 96 + 10, 30 * 96 + 20, 1);
    const auto place = scroll();
    ASSERT_NE(place, corner);
    map->CentreOn(0, 0, 1);
    ClickButton(w, CMessageWindow::kCentre);
    EXPECT_EQ(scroll(), place);
    EXPECT_EQ(w->Position(), 2) << "centring keeps the message";
    // TearDown destroys only the message window, so the map window is destroyed here.
    DestroyWindowAt(mapIndex);
}
