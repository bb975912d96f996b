// The keyboard and the mouse through the headless input devices, on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/clock.h"
#include "host/headless.h"
#include "host/sync.h"
#include "host/window.h"
#include "shell/input.h"
#include "shell/shell_globals.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts far from the last one's time: the double-click state is process-wide.
        static uint32_t start = 1000;
        m_clock = std::make_unique<host::VirtualClock>(start);
        start += 50000000;
        m_session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_window = host::createWindow(desc);
        ASSERT_NE(m_window, nullptr);
        host::headless::injectActivate(true);
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        m_input = std::make_unique<CInput>();
        ASSERT_EQ(m_input->Init(nullptr, m_window, &m_event), 1);
        m_input->SetCursorPosition(100, 100);
        host::Point p;
        m_input->PollMouse(&p);
        m_clock->advance(10 * host::doubleClickTime());
        m_input->PollMouse(&p);
        read();
    }
    void TearDown() override {
        m_input.reset();
        host::destroyWindow(m_window);
        m_session.reset();
        m_clock.reset();
    }
    void key(uint8_t code, bool down) {
        host::headless::injectKey(code, down);
        m_input->ReadKeyboard(KeyStateTable);
    }
    std::vector<uint8_t> typed() {
        std::vector<uint8_t> out;
        uint8_t c = 0;
        while (m_input->GetTypedChar(&c)) out.push_back(c);
        return out;
    }
    struct Report {
        host::Point pos;
        int32_t left = -1, right = -1, dbl = -1, drag = -1;
    };
    Report read() {
        Report r;
        EXPECT_EQ(m_input->ReadMouse(&r.pos, &r.left, &r.right, &r.dbl, &r.drag), 1);
        return r;
    }
    void button(bool down) {
        host::headless::injectMouseButton(0, down);
        host::Point p;
        m_input->PollMouse(&p);
    }

    std::unique_ptr<host::VirtualClock> m_clock;
    std::unique_ptr<host::headless::Session> m_session;
    host::Window* m_window = nullptr;
    host::Event m_event;
    std::unique_ptr<CInput> m_input;
};

TEST_F(Input, KeysFillTheKeyStateTableAndLettersGiveNoCode) {
    host::headless::injectKey(host::dik::kA, true);
    EXPECT_TRUE(m_event.isSet()) << "the input event wakes the main loop";
    EXPECT_EQ(m_input->ReadKeyboard(KeyStateTable), 1);
    EXPECT_NE(KeyStateTable[host::dik::kA], 0);
    m_clock->advance(500);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_TRUE(typed().empty()) << "a letter's character comes through the window message";
    key(host::dik::kA, false);
    EXPECT_EQ(KeyStateTable[host::dik::kA], 0);
}

TEST_F(Input, CursorKeysGiveTheirCodeOnceWithoutRepeat) {
    const uint8_t keys[] = {host::dik::kHome, host::dik::kUp, host::dik::kPrior, host::dik::kLeft, host::dik::kRight,
                            host::dik::kEnd,  host::dik::kDown, host::dik::kNext, host::dik::kInsert, host::dik::kDelete};
    for (uint8_t k : keys) {
        key(k, true);
        key(k, false);
    }
    EXPECT_EQ(typed(), (std::vector<uint8_t>{128, 129, 130, 131, 132, 133, 134, 135, 136, 137}));
    key(host::dik::kUp, true);
    for (int i = 0; i < 10; ++i) {
        m_clock->advance(m_input->GetRepeatInterval());
        m_input->RepeatKeys(KeyStateTable);
    }
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129}));
}

TEST_F(Input, KeypadKeysFollowTheNumFlagAndRepeatOnTheKeyboardSpeed) {
    const uint32_t interval = m_input->GetRepeatInterval();
    EXPECT_EQ(interval, 1000 / host::keyboardSpeed());
    auto toggleNum = [&] {
        key(host::dik::kNumLock, true);  // each press flips the num flag
        key(host::dik::kNumLock, false);
    };
    key(host::dik::kNumpad8, true);
    key(host::dik::kNumpad8, false);
    if (!typed().empty()) toggleNum();
    key(host::dik::kNumpad8, true);
    key(host::dik::kNumpad8, false);
    EXPECT_TRUE(typed().empty()) << "with the num flag clear keypad 8 gives no code";
    toggleNum();
    key(host::dik::kNumpad8, true);
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129})) << "with it set, Up at once";
    m_clock->advance(2 * interval - 1);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_TRUE(typed().empty());
    m_clock->advance(1);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129})) << "again two intervals later";
    m_clock->advance(interval);
    m_input->RepeatKeys(KeyStateTable);
    m_clock->advance(interval);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129, 129})) << "then once per interval";
    key(host::dik::kNumpad8, false);
    m_clock->advance(5 * interval);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_TRUE(typed().empty());
}

TEST_F(Input, AHeldKeyRepeatsOnAfterAnotherKeyIsLetGo) {
    const uint32_t interval = m_input->GetRepeatInterval();
    key(host::dik::kNumpad8, true);
    key(host::dik::kNumpad8, false);
    if (typed().empty()) {
        key(host::dik::kNumLock, true);
        key(host::dik::kNumLock, false);
    }
    key(host::dik::kNumpad8, true);
    key(host::dik::kHome, true);
    key(host::dik::kHome, false);
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129, 128}));
    m_clock->advance(2 * interval);
    m_input->RepeatKeys(KeyStateTable);
    m_clock->advance(interval);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_EQ(typed(), (std::vector<uint8_t>{129, 129})) << "the keypad key, not the one let go";
    key(host::dik::kNumpad8, false);
    m_clock->advance(5 * interval);
    m_input->RepeatKeys(KeyStateTable);
    EXPECT_TRUE(typed().empty());
}

TEST_F(Input, TheTypedRingKeepsTheNewestTwenty) {
    for (int i = 1; i <= 21; ++i) m_input->AddTypedChar(static_cast<uint8_t>(i));
    std::vector<uint8_t> expect;
    for (int i = 2; i <= 21; ++i) expect.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(typed(), expect) << "the oldest is dropped, none of the others";
    m_input->AddTypedChar('x');
    m_input->AddTypedChar('y');
    m_input->ClearTypedChars();
    uint8_t c = 0;
    EXPECT_EQ(m_input->GetTypedChar(&c), 0);
    m_input->AddTypedChar('z');
    EXPECT_EQ(typed(), (std::vector<uint8_t>{'z'}));
}

TEST_F(Input, MouseMotionIsDoubledAndClamped) {
    m_input->SetCursorArea(host::Rect{0, 0, 640, 480});
    host::headless::injectMouseDelta(10, -5);
    host::Point p;
    ASSERT_EQ(m_input->PollMouse(&p), 1);
    EXPECT_EQ(p, (host::Point{120, 90}));
    host::headless::injectMouseDelta(-200, 300);
    ASSERT_EQ(m_input->PollMouse(&p), 1);
    EXPECT_EQ(p, (host::Point{0, 480}));
    m_input->SetCursorX(320);
    m_input->SetCursorY(200);
    Report r = read();
    EXPECT_EQ(r.pos, (host::Point{320, 200}));
}

TEST_F(Input, DoubleClicksWithinTheTimeAndTheLockOutAfterOne) {
    const uint32_t dct = host::doubleClickTime();
    button(true);
    m_clock->advance(50);
    button(false);
    EXPECT_EQ(read().dbl, 0);
    m_clock->advance(dct - 100);
    button(true);
    Report r = read();
    EXPECT_EQ(r.dbl, 1) << "a second press within the double-click time";
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(read().dbl, 0) << "cleared by the report";
    m_clock->advance(20);
    button(false);
    m_clock->advance(20);
    button(true);
    EXPECT_EQ(read().dbl, 0) << "a third press right after is locked out";
    m_clock->advance(4 * dct);
    button(false);
    m_clock->advance(dct + 1);
    button(true);
    EXPECT_EQ(read().dbl, 0) << "a press later than the double-click time after a release";
    m_clock->advance(20);
    button(false);
    m_clock->advance(20);
    button(true);
    EXPECT_EQ(read().dbl, 1) << "double clicks work again after the lock-out";
}

TEST_F(Input, DragsAndStickyButtons) {
    button(true);
    host::Point press;
    m_input->GetPressPosition(&press);
    EXPECT_EQ(press, (host::Point{100, 100}));
    host::headless::injectMouseDelta(3, 0);
    host::Point p;
    m_input->PollMouse(&p);
    Report r = read();
    EXPECT_EQ(r.drag, 1);
    EXPECT_EQ(r.left, 1);
    button(false);
    r = read();
    EXPECT_EQ(r.drag, 0);
    EXPECT_EQ(r.left, 0) << "a drag's release reports no click";

    // A press and release between two reports is still reported once.
    button(true);
    button(false);
    EXPECT_EQ(read().left, 1);
    EXPECT_EQ(read().left, 0);
}

TEST_F(Input, FlushSuppressesButtonsUntilBothAreUp) {
    host::headless::injectMouseButton(1, true);
    m_input->FlushMouse();
    Report r = read();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(read().right, 0);
    host::headless::injectMouseButton(1, false);
    EXPECT_EQ(read().right, 0);
    host::headless::injectMouseButton(1, true);
    EXPECT_EQ(read().right, 1) << "reports come again once both were up";
}

TEST_F(Input, LostDevicesAreAcquiredAgain) {
    m_input->SetMouseAcquired(1);
    host::Point p;
    EXPECT_EQ(m_input->PollMouse(&p), 1) << "one retry after acquiring again";
    host::headless::injectActivate(false);
    EXPECT_EQ(m_input->PollMouse(&p), 0) << "another application has the mouse";
    host::headless::injectActivate(true);
    EXPECT_EQ(m_input->PollMouse(&p), 1);
    host::headless::injectKey(host::dik::kB, true);
    EXPECT_EQ(m_input->ReadKeyboard(KeyStateTable), 1);
    EXPECT_NE(KeyStateTable[host::dik::kB], 0);
}

TEST(InputTables, CharacterKeysAndNavigationCodes) {
    const int withCharacter[] = {1, 14, 28, 30, 41, 43, 53, 55, 57, 71, 83, 102, 104, 105};
    const int without[] = {0, 29, 42, 54, 56, 58, 59, 69, 84, 103, 199, 200};
    for (int c : withCharacter) EXPECT_TRUE(ScanCodeHasCharacter(c)) << c;
    for (int c : without) EXPECT_FALSE(ScanCodeHasCharacter(c)) << c;
    int count = 0;
    for (int c = 0; c < 256; ++c) count += ScanCodeHasCharacter(c);
    EXPECT_EQ(count, 28 + 12 + 11 + 1 + 1 + 13 + 3);
    EXPECT_EQ(NavigationCode(72), 129);
    EXPECT_EQ(NavigationCode(211), 137);
    EXPECT_EQ(NavigationCode(30), 0);
}

}  // namespace
