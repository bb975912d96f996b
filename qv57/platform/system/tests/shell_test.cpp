#include "platform/system/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/headless.h"
#include "host/window.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"

namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> args;
    const char* title;
};

TEST(ShellArguments, CommandLineSplitsAtBlanksAndCommas) {
    const SplitCase cases[] = {
        {"", {}, "QV57 (V2.00)"},
        {"NOSOUND NOVIDEO", {"NOSOUND", "NOVIDEO"}, "QV57: NOSOUND"},
        {"NOSOUND,NOVIDEO", {"NOSOUND", "NOVIDEO"}, "QV57: NOSOUND"},
        {"NOSOUND  NOVIDEO", {"NOSOUND", "", "NOVIDEO"}, "QV57: NOSOUND"},
        {"C1 ", {"C1", ""}, "QV57: C1"},
    };
    host::headless::Session session({"qv57", host::CodePage::Dos437});
    for (const SplitCase& c : cases) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", c.line);
        const int count = Split_Command_Line(buffer);
        ASSERT_EQ(count, static_cast<int>(c.args.size()) + 1) << c.line;
        EXPECT_STREQ(Arg_Table[0], "QV57");
        for (size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(Arg_Table[i + 1], c.args[i]) << c.line;
        EXPECT_EQ(Arg_Table[count], nullptr);
        ASSERT_EQ(Open_Main_Window(nullptr, count, Arg_Table), 1);
        EXPECT_STREQ(Window_Title, c.title);
        EXPECT_EQ(host::windowTitle(*Main_Window), c.title);
        Close_Main_Window();
    }
    char none[] = "";
    EXPECT_EQ(Split_Command_Line(nullptr), 1);
    EXPECT_EQ(Split_Command_Line(none), 1);
    EXPECT_EQ(Arg_Table[1], nullptr);
}

class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Open_Main_Window(nullptr, 1, Arg_Table), 1);
        drain();
        ASSERT_EQ(App_Active.load(), 1);
        // No key of an earlier test is still waiting to be taken.
        Pending_Key = 0;
        Pending_Shift = 0;
        Forget_Typed_Keys();
        Take_Key_Event();
        Clear_Key_State();
    }
    void TearDown() override {
        Keypad_Digits = 0;
        Close_Main_Window();
    }
    static void drain() {
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
    }
    static void key(uint8_t vk, bool down) {
        host::postMessage(Main_Window, down ? host::msg::kKeyDown : host::msg::kKeyUp, vk, 0);
    }
    host::headless::Session session{{"qv57", host::CodePage::Dos437}};
};

TEST_F(ShellWindow, KeyTranslation) {
    struct Case {
        uint8_t vk;
        bool shift;
        bool keypad;
        int32_t code;
    };
    const Case cases[] = {
        {'A', false, false, 97}, {'A', true, false, 65}, {'Z', false, false, 122}, {'5', false, false, '5'},
        {34, false, false, 34},  {34, false, true, '3'}, {35, false, true, '1'},   {40, false, true, '2'},
        {37, false, true, '4'},  {97, false, true, '1'}, {100, false, true, '4'},  {38, false, true, 38},
    };
    for (const Case& c : cases) {
        Keypad_Digits = c.keypad ? 1 : 0;
        if (c.shift) host::headless::injectKey(0x2A, true);  // left Shift
        drain();
        key(c.vk, true);
        Pump_Messages();
        EXPECT_EQ(Pending_Key.load(), c.code) << int(c.vk);
        EXPECT_EQ(Pending_Shift.load(), c.shift ? 1 : 0) << int(c.vk);
        key(c.vk, false);
        Pump_Messages();
        EXPECT_EQ(Pending_Key.load(), -1);
        EXPECT_EQ(Pending_Shift.load(), 0);
        if (c.shift) host::headless::injectKey(0x2A, false);
        drain();
    }
}

// A key pressed and released before the game polls is gone from the pending key but kept as
// the key event, once; a key the game takes while held leaves no event behind.
TEST_F(ShellWindow, AKeyTappedBetweenTwoPollsIsKeptUntilTaken) {
    Take_Key_Event();
    key('S', true);
    Pump_Messages();
    key('S', false);
    Pump_Messages();
    EXPECT_EQ(Pending_Key.load(), -1);
    EXPECT_EQ(Take_Key_Event(), 's');
    EXPECT_EQ(Take_Key_Event(), 0) << "taken once";
    key(' ', true);
    Pump_Messages();
    EXPECT_EQ(Get_Key(), 1);
    EXPECT_EQ(Input.key, ' ');
    key(' ', false);
    Pump_Messages();
    EXPECT_EQ(Take_Key_Event(), 0) << "the held key was taken already";
    Clear_Key_State();
}

TEST_F(ShellWindow, TypedTextArrivesAsKeysAndAKeysOwnCharacterOnlyOnce) {
    auto typed = [](uint8_t ch) {
        host::postMessage(Main_Window, host::msg::kChar, ch, 1);
        Pump_Messages();
        const int32_t code = Pending_Key.load();
        Pending_Key = -1;  // taken, as the game's key read does
        return code;
    };
    // Text without keys of its own: both cases, digits and the 7-bit text's umlauts.
    EXPECT_EQ(typed('x'), 'x');
    EXPECT_EQ(typed('Q'), 'Q');
    EXPECT_EQ(typed('7'), '7');
    EXPECT_EQ(typed(0x81), 0x81);
    EXPECT_EQ(typed('x'), 'x') << "the same character typed again";
    // Control characters stay with their keys, and so do those that read as cursor keys.
    EXPECT_EQ(typed(13), -1);
    EXPECT_EQ(typed('.'), -1);
    EXPECT_EQ(typed('%'), -1);
    EXPECT_EQ(typed(8), -1);
    // A key down and the character it typed give one key.
    key('A', true);
    Pump_Messages();
    EXPECT_EQ(Pending_Key.load(), 'a');
    Pending_Key = -1;
    EXPECT_EQ(typed('a'), -1);
    key('A', false);
    Pump_Messages();
}

TEST_F(ShellWindow, TextTypedBetweenTwoPollsArrivesOneKeyAPollInItsOrder) {
    // One text input of both cases and a blank, all its characters handled before the game
    // takes a key (a pump handles one message; the game pumps in its file reads and copies too).
    const std::string text = "Ab cZ";
    for (char ch : text) host::postMessage(Main_Window, host::msg::kChar, uint8_t(ch), 1);
    for (size_t i = 0; i < text.size(); ++i) Pump_Messages();
    std::string taken;
    while (Get_Key()) taken += char(Input.key);
    EXPECT_EQ(taken, text);
    EXPECT_FALSE(Next_Typed_Key()) << "nothing left waiting";
    // Characters still waiting when the game forgets its keys go with them.
    for (char ch : std::string("xyz")) host::postMessage(Main_Window, host::msg::kChar, uint8_t(ch), 1);
    for (int i = 0; i < 3; ++i) Pump_Messages();
    Pending_Key = 0;
    Forget_Typed_Keys();
    EXPECT_EQ(Get_Key(), 0);
}

TEST_F(ShellWindow, CloseRequestsLeaveTheProgramRunning) {
    host::headless::injectCloseRequest();
    drain();
    host::postMessage(Main_Window, host::msg::kClose, 0, 0);
    drain();
    // Alt+F4 reaches the window as a system key and becomes a close request too.
    host::postMessage(Main_Window, host::msg::kSysKeyDown, host::vk::kF1 + 3, 1 << 29);
    drain();
    EXPECT_NE(host::mainWindow(), nullptr);
    EXPECT_EQ(host::mainWindow(), Main_Window);
}

TEST_F(ShellWindow, OnePumpHandlesOneMessageWhileActive) {
    key('A', true);
    key('B', true);
    key('C', true);
    Pump_Messages();
    EXPECT_EQ(Pending_Key.load(), 'a');
    Pump_Messages();
    EXPECT_EQ(Pending_Key.load(), 'b');
    Pump_Messages();
    EXPECT_EQ(Pending_Key.load(), 'c');
}

TEST_F(ShellWindow, PumpHoldsTheGameWhileInactive) {
    host::postMessage(Main_Window, host::msg::kActivateApp, 0, 0);
    Pump_Messages_Calls = 0;
    auto pumped = std::async(std::launch::async, [] { return Pump_Messages(); });
    EXPECT_EQ(pumped.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(App_Active.load(), 0);
    host::postMessage(Main_Window, host::msg::kActivateApp, 1, 0);
    ASSERT_EQ(pumped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(App_Active.load(), 1);
    EXPECT_EQ(Pump_Messages_Calls.load(), 1u);
}

std::vector<uint32_t> sound_calls;
void record_sound(uint32_t due) {
    sound_calls.push_back(due);
}

TEST(ShellTimerThread, SoundStepsRunEvery25MsOnlyWhileActive) {
    host::VirtualClock clock(1000);
    host::headless::Session session({"qv57", host::CodePage::Dos437});
    ASSERT_EQ(Open_Main_Window(nullptr, 1, Arg_Table), 1);
    host::Message m;
    while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
    ASSERT_EQ(App_Active.load(), 1);
    sound_calls.clear();
    Sound_Tick_Count = 0;
    Sound_Callback = record_sound;
    Sound_Callback_Enabled = 1;
    Start_Timer_Thread();
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    clock.advance(1000);
    const uint32_t ticks = Sound_Tick_Count.load();
    // A step is due once the clock has passed it: one every 26 ms of the millisecond clock.
    EXPECT_EQ(ticks, 39u);
    ASSERT_EQ(sound_calls.size(), 20u);  // every second tick calls back, with its due time
    for (size_t i = 1; i < sound_calls.size(); ++i) EXPECT_EQ(sound_calls[i] - sound_calls[i - 1], 52u);

    // In the background nothing runs, and the game's pump holds until it is active again.
    host::postMessage(Main_Window, host::msg::kActivateApp, 0, 0);
    auto pumped = std::async(std::launch::async, [] { return Pump_Messages(); });
    while (App_Active.load()) std::this_thread::yield();
    clock.advance(1000);
    EXPECT_EQ(Sound_Tick_Count.load(), ticks);
    host::postMessage(Main_Window, host::msg::kActivateApp, 1, 0);
    ASSERT_EQ(pumped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    clock.advance(100);
    EXPECT_GT(Sound_Tick_Count.load(), ticks);
    Join_Timer_Thread();
    Sound_Callback = nullptr;
    Sound_Callback_Enabled = 0;
    Close_Main_Window();
}

}  // namespace
