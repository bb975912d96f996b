// The window and its message queue: creation, key and mouse messages, double clicks, the
// queue's order, window timers and the wait on an event or messages, on the virtual clock.
#include "host/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/headless.h"
#include "host/input.h"
#include "host/sync.h"

namespace {

using namespace host;

// One call of the window procedure. Sent messages are recorded here as well as queued ones, while
// the list from drain() holds just what the queue gave, so a test picks the one that shows what it
// wants to prove.
struct SeenByWindow {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A window whose procedure records every message it is handed.
class WindowTest : public ::testing::Test {
protected:
    // May be called again within one test: emplace destroys the previous session before it starts
    // the new one. The messages of creation are dispatched and then forgotten, so a test can index
    // `seen` from 0.
    Window* open(bool doubleClicks = false, CodePage page = CodePage::Windows1252) {
        session.emplace(AppConfig{"test", page});
        WindowDesc desc;
        desc.title = "Test";
        desc.doubleClicks = doubleClicks;
        desc.proc = [this](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            seen.push_back(SeenByWindow{m, wp, lp});
            return defWindowProc(w, m, wp, lp);
        };
        Window* w = createWindow(desc);
        drain();
        seen.clear();
        return w;
    }

    // Takes every waiting message (paint and timers included) and dispatches it.
    std::vector<Message> drain() {
        // kQuit ends the loop: it is put in the list but not dispatched, and whatever still waits
        // behind it is left for the next call.
        std::vector<Message> got;
        Message m;
        while (peekMessage(m, PeekMode::Remove)) {
            got.push_back(m);
            if (m.message == msg::kQuit) break;
            dispatchMessage(m);
        }
        return got;
    }

    // Dispatches just as drain() does, so calling it changes the window's state and adds to
    // `seen`.
    std::vector<uint32_t> drainIds() {
        std::vector<uint32_t> ids;
        for (const Message& m : drain()) ids.push_back(m.message);
        return ids;
    }

    // Empty until open() is called. The tests that need their own procedure during creation make a
    // local Session instead.
    std::optional<headless::Session> session;
    std::vector<SeenByWindow> seen;
};

TEST_F(WindowTest, CreateThatAnswersMinusOneDestroysTheWindowAndGivesNull) {
    headless::Session s;
    std::vector<uint32_t> calls;
    WindowDesc desc;
    // Answers by itself, without defWindowProc, so `calls` holds exactly what a refused creation
    // sends.
    desc.proc = [&](Window&, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        calls.push_back(m);
        return m == msg::kCreate ? -1 : 0;
    };
    EXPECT_EQ(createWindow(desc), nullptr);
    EXPECT_EQ(calls, (std::vector<uint32_t>{msg::kCreate, msg::kDestroy}));
    // The refused window must not stay registered, or the next createWindow would fail under the
    // rule of one window at a time.
    EXPECT_EQ(mainWindow(), nullptr);

    desc.proc = [&](Window&, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
    Window* w = createWindow(desc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(createWindow(desc), nullptr) << "one window at a time";
    // The description sets nothing but the procedure, so this is the default client size.
    EXPECT_EQ(clientRect(*w), (Rect{0, 0, 640, 480}));
}

// Does not use open(), which would throw away the very messages that are checked here.
TEST_F(WindowTest, ShownWindowIsActivatedSizedAndPainted) {
    headless::Session s;
    std::vector<uint32_t> ids;
    WindowDesc desc;
    desc.proc = [&](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
        ids.push_back(m);
        return defWindowProc(w, m, wp, lp);
    };
    Window* w = createWindow(desc);
    ASSERT_NE(w, nullptr);
    drain();
    EXPECT_EQ(ids, (std::vector<uint32_t>{msg::kCreate, msg::kSize, msg::kActivateApp, msg::kActivate,
                                          msg::kSetFocus, msg::kPaint}));
    EXPECT_TRUE(isActive(*w));
}

// The injected keys fill `seen` in order: A down and up at 0 and 1, Up and its repeat at 2 and 3,
// Alt at 4, F4 at 5.
TEST_F(WindowTest, KeysBecomeKeyAndSystemKeyMessagesWithScanCodeBits) {
    Window* w = open();
    headless::injectKeyPress(dik::kA);
    headless::injectKey(dik::kUp, true);
    headless::injectKey(dik::kUp, true, /*repeat*/ true);
    headless::injectKey(dik::kLMenu, true);
    // Counts on the scan codes of F1 to F4 being consecutive.
    headless::injectKey(dik::kF1 + 3, true);  // F4
    drain();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0].message, msg::kKeyDown);
    EXPECT_EQ(seen[0].wParam, uintptr_t{'A'});
    EXPECT_EQ((seen[0].lParam >> 16) & 0xFF, dik::kA);
    EXPECT_EQ(seen[1].message, msg::kKeyUp);
    // The shift is made in intptr_t because 1 << 31 does not fit a 32-bit int.
    EXPECT_TRUE(seen[1].lParam & (intptr_t{1} << 31)) << "transition bit";
    EXPECT_EQ(seen[2].wParam, uintptr_t{vk::kUp});
    EXPECT_TRUE(seen[2].lParam & (1 << 24)) << "extended key";
    EXPECT_FALSE(seen[2].lParam & (1 << 30));
    EXPECT_TRUE(seen[3].lParam & (1 << 30)) << "repeat: was down before";
    EXPECT_EQ(seen[4].message, msg::kSysKeyDown);
    EXPECT_EQ(seen[4].wParam, uintptr_t{vk::kMenu});
    EXPECT_EQ(seen[5].message, msg::kSysKeyDown);
    EXPECT_TRUE(seen[5].lParam & (1 << 29)) << "Alt held";
    // Alt was pressed and not released, so the top bit is set for the general key and for the left
    // one, but not for the right.
    EXPECT_EQ(asyncKeyState(vk::kMenu), static_cast<int16_t>(0x8000));
    EXPECT_EQ(asyncKeyState(vk::kLMenu), static_cast<int16_t>(0x8000));
    EXPECT_EQ(asyncKeyState(vk::kRMenu), 0);

    // Alt+F4 handed to the default procedure closes the window.
    EXPECT_EQ(defWindowProc(*w, seen[5].message, seen[5].wParam, seen[5].lParam), 0);
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(WindowTest, CharactersArriveInTheProgramsCodePage) {
    struct Case {
        CodePage page;
        const char* utf8;
        // The expected wParam of each character message. A character that the code page lacks
        // gives no message, so the four characters of the 437 case yield three bytes.
        std::vector<uintptr_t> bytes;
    };
    const Case cases[] = {
        {CodePage::Windows1252, "aä€", {'a', 0xE4, 0x80}},
        {CodePage::Dos437, "aäß€", {'a', 0x84, 0xE1}},  // the euro sign has no byte in 437
    };
    for (const Case& c : cases) {
        open(false, c.page);
        headless::injectText(c.utf8);
        drain();
        std::vector<uintptr_t> got;
        for (const SeenByWindow& s : seen)
            if (s.message == msg::kChar) got.push_back(s.wParam);
        EXPECT_EQ(got, c.bytes);
        seen.clear();
    }
    // Keys that type no text still give their characters, as TranslateMessage makes them.
    headless::injectKeyPress(dik::kBack);
    headless::injectKeyPress(dik::kReturn);
    drain();
    std::vector<uintptr_t> got;
    for (const SeenByWindow& s : seen)
        if (s.message == msg::kChar) got.push_back(s.wParam);
    // Backspace and carriage return. The window is still the one opened for the last case of the
    // loop.
    EXPECT_EQ(got, (std::vector<uintptr_t>{8, 13}));
}

TEST_F(WindowTest, DoubleClickOnlyWithinTheDoubleClickTimeAndWithTheClassStyle) {
    VirtualClock clock(1000);
    open(true);
    setDoubleClickTime(500);
    headless::injectMouseMove(100, 100);
    auto click = [] {
        headless::injectMouseButton(0, true);
        headless::injectMouseButton(0, false);
    };
    // The clicks fall at 1000, 1500, 1600, 2101 and 2111 ms. The second is 500 ms after the first
    // and pairs with it; the third is near enough but the pair is used up; the fourth is 501 ms
    // late; the fifth is quick but three pixels away.
    click();
    clock.advance(500);
    click();  // at the limit: a double click
    clock.advance(100);
    click();  // a third click starts a new pair
    clock.advance(501);
    click();  // too late
    headless::injectMouseMove(103, 100);
    clock.advance(10);
    click();  // moved too far
    std::vector<uint32_t> downs;
    // All the clicks are taken together at the end, so the expected kinds come out only if the
    // time and place of each injection count, not those of the reading.
    for (const Message& m : drain())
        if (m.message != msg::kLButtonUp && m.message != msg::kMouseMove) downs.push_back(m.message);
    EXPECT_EQ(downs, (std::vector<uint32_t>{msg::kLButtonDown, msg::kLButtonDblClk, msg::kLButtonDown,
                                            msg::kLButtonDown, msg::kLButtonDown}));

    // Without the class style there are no double clicks at all.
    open(false);
    click();
    clock.advance(10);
    click();
    std::vector<uint32_t> plain;
    for (const Message& m : drain())
        if (m.message == msg::kLButtonDown || m.message == msg::kLButtonDblClk) plain.push_back(m.message);
    EXPECT_EQ(plain, (std::vector<uint32_t>{msg::kLButtonDown, msg::kLButtonDown}));
}

TEST_F(WindowTest, MouseMovesAreCoalescedAndCarryButtonsAndPosition) {
    open();
    headless::injectMouseMove(10, 20);
    headless::injectMouseMove(30, 40);
    headless::injectMouseButton(1, true);
    const auto got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, msg::kMouseMove);
    // x is in the low 16 bits and y in the high ones: 30 + 40 * 65536 = 2621470. The first move,
    // to (10, 20), has been replaced.
    EXPECT_EQ(got[0].lParam, 30 | (40 << 16));
    EXPECT_EQ(got[1].message, msg::kRButtonDown);
    EXPECT_EQ(got[1].wParam, msg::kMkRButton);
    EXPECT_EQ(seen[0].message, msg::kSetCursor) << "sent before the move, never returned";
    EXPECT_EQ(cursorPos(), (Point{30, 40}));
    headless::injectMouseMove(5000, -3);
    // Read without draining: the injection itself moves the cursor. On the 640 by 480 screen 5000
    // becomes 639 and -3 becomes 0.
    EXPECT_EQ(cursorPos(), (Point{639, 0})) << "clamped to the screen";
}

TEST_F(WindowTest, QueueOrderIsPostedThenQuitThenPaintThenTimer) {
    VirtualClock clock(0);
    Window* w = open();
    ASSERT_TRUE(setWindowTimer(*w, 7, 100));
    // Three whole intervals of the 100 ms timer go by, yet one timer message is expected.
    clock.advance(350);
    invalidateRect(*w, nullptr, false);
    postMessage(w, msg::kUser + 1, 0, 0);
    postQuitMessage(3);
    postMessage(w, msg::kUser + 2, 0, 0);
    // The second post comes out ahead of the earlier quit. The paint, requested before both posts,
    // and the timer are left for the next drain, as this one stops at kQuit.
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kUser + 1, msg::kUser + 2, msg::kQuit}));
    // One timer message however long it waited; the next one an interval after it was taken.
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kPaint, msg::kTimer}));
    // The timer was taken at 350, so it is next due at 450. On a fixed grid of 100 ms it would
    // already have fired at 400.
    clock.advance(99);
    EXPECT_TRUE(drainIds().empty());
    clock.advance(1);
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kTimer}));
    EXPECT_TRUE(killWindowTimer(*w, 7));
    EXPECT_FALSE(killWindowTimer(*w, 7));

    // A timer with its own procedure is run by dispatchMessage.
    std::vector<uint32_t> fired;
    setWindowTimer(*w, 9, 50, [&](Window&, uint32_t id, uint32_t) { fired.push_back(id); });
    clock.advance(50);
    seen.clear();
    drain();
    EXPECT_EQ(fired, (std::vector<uint32_t>{9}));
    // A timer with a procedure bypasses the window procedure altogether.
    EXPECT_TRUE(seen.empty());
}

TEST_F(WindowTest, WaitForEventOrMessageTimesOutOnTheVirtualClock) {
    VirtualClock clock(0);
    open();
    Event event;
    // -1 stands for a wait that has not returned yet.
    std::atomic<int> result{-1};
    // The clock may move only once the waiter is registered with it, hence the loop on
    // timedWaiters(). Advanced earlier, the 99 ms could pass before the wait began and its limit
    // would fall later.
    std::thread waiter([&] { result = static_cast<int>(waitForEventOrMessage(&event, 100)); });
    while (clock.timedWaiters() < 1) std::this_thread::yield();
    clock.advance(99);
    EXPECT_EQ(result.load(), -1) << "still waiting at 99 ms";
    clock.advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), static_cast<int>(WaitResult::Timeout));

    // A set event comes first and is consumed; a posted message wakes the wait too.
    event.set();
    postMessage(mainWindow(), msg::kUser, 0, 0);
    // Both are ready here. The event wins and is used up, so the same call then reports the
    // message, and after drain() nothing is left to report.
    EXPECT_EQ(waitForEventOrMessage(&event, 0), WaitResult::Event);
    EXPECT_EQ(waitForEventOrMessage(&event, 0), WaitResult::Message);
    drain();
    EXPECT_EQ(waitForEventOrMessage(&event, 0), WaitResult::Timeout);
    // Works whether the event is set before or during the wait, since it stays set until a wait
    // consumes it.
    std::thread setter([&] { event.set(); });
    EXPECT_EQ(waitForEventOrMessage(&event, kInfinite), WaitResult::Event);
    setter.join();
}

TEST_F(WindowTest, SendMessageFromAnotherThreadRunsInsideTheReadersGet) {
    Window* w = open();
    std::atomic<intptr_t> answer{0};
    Window& window = *w;
    // The quit is posted after the answer has arrived, so the loop below cannot end before the
    // sent message was handled.
    std::thread other([&] {
        answer = sendMessage(window, msg::kUser + 5, 1, 2);
        postQuitMessage(0);
    });
    Message m;
    while (getMessage(m)) dispatchMessage(m);
    other.join();
    bool handled = false;
    // Looked for in `seen`, because getMessage does not return a sent message to the loop.
    for (const SeenByWindow& s : seen) handled = handled || s.message == msg::kUser + 5;
    EXPECT_TRUE(handled);
    EXPECT_EQ(answer.load(), 0);
}

TEST_F(WindowTest, MinimiseAndRestoreGiveSizeActivationAndRepaint) {
    Window* w = open();
    headless::injectMinimize();
    EXPECT_EQ(drainIds(),
              (std::vector<uint32_t>{msg::kActivate, msg::kActivateApp, msg::kKillFocus, msg::kSize}));
    EXPECT_TRUE(isMinimized(*w));
    EXPECT_FALSE(isActive(*w));
    EXPECT_EQ(activeWindow(), nullptr);
    headless::injectKeyPress(dik::kA);
    EXPECT_TRUE(drainIds().empty()) << "no keys while minimised";
    headless::injectRestore();
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kSize, msg::kActivateApp, msg::kActivate,
                                                 msg::kSetFocus, msg::kPaint}));
    EXPECT_TRUE(isActive(*w));
    // The active window was null while minimised; restoring must bring back the same window.
    EXPECT_EQ(activeWindow(), w);
    // A disabled window hears no input.
    enableWindow(*w, false);
    headless::injectKeyPress(dik::kA);
    headless::injectMouseButton(0, true);
    EXPECT_TRUE(drainIds().empty());
    enableWindow(*w, true);
    // The press made while disabled is lost for good, so the release arrives without its
    // button-down.
    headless::injectMouseButton(0, false);
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kLButtonUp}));
    headless::injectCloseRequest();
    EXPECT_EQ(drainIds(), (std::vector<uint32_t>{msg::kSysCommand}));
}

}  // namespace
