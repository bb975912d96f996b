// The DirectInput devices: buffered records, overflow, the notification event, acquisition on
// activation, the mouse, and the key tables.
#include "host/input.h"

#include <gtest/gtest.h>

#include <set>

#include "host/headless.h"
#include "host/sync.h"
#include "host/window.h"

namespace {

using namespace host;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDesc desc;
        desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return defWindowProc(w, m, wp, lp);
        };
        window = createWindow(desc);
        ASSERT_NE(window, nullptr);
        keyboard = createKeyboard();
        ASSERT_EQ(keyboard->setCooperativeLevel(window, discl::kNonExclusive | discl::kBackground),
                  InputResult::Ok);
        ASSERT_EQ(keyboard->setEventNotification(&event), InputResult::Ok);
        ASSERT_EQ(keyboard->setBufferSize(10), InputResult::Ok);
        ASSERT_EQ(keyboard->acquire(), InputResult::Ok);
    }

    headless::Session session;
    Window* window = nullptr;
    Event event;
    std::unique_ptr<Keyboard> keyboard;
};

TEST_F(InputTest, KeyRecordsArriveInOrderWithScanCodesAndSetTheEvent) {
    EXPECT_FALSE(event.isSet());
    headless::injectKey(dik::kA, true);
    EXPECT_TRUE(event.wait(0)) << "set on arrival";
    headless::injectKey(dik::kHome, true);
    headless::injectKey(dik::kHome, true, /*repeat*/ true);  // system repeats make no record
    headless::injectKey(dik::kA, false);

    DeviceRecord records[10];
    uint32_t count = 10;
    ASSERT_EQ(keyboard->getDeviceData(records, count), InputResult::Ok);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(records[0].offset, 0x1Eu);
    EXPECT_EQ(records[0].data, 0x80u);
    EXPECT_EQ(records[1].offset, 199u) << "extended keys are +128";
    EXPECT_EQ(records[2].offset, 0x1Eu);
    EXPECT_EQ(records[2].data, 0u);
    EXPECT_LT(records[0].sequence, records[1].sequence);
    EXPECT_LT(records[1].sequence, records[2].sequence);

    std::array<uint8_t, 256> state{};
    ASSERT_EQ(keyboard->getDeviceState(state), InputResult::Ok);
    EXPECT_EQ(state[dik::kHome], 0x80);
    EXPECT_EQ(state[dik::kA], 0);
    count = 10;
    EXPECT_EQ(keyboard->getDeviceData(records, count), InputResult::Ok);
    EXPECT_EQ(count, 0u);
}

TEST_F(InputTest, EleventhRecordInABufferOfTenReportsOverflow) {
    for (int i = 0; i < 11; ++i) headless::injectKey(static_cast<uint8_t>(dik::kQ + i % 10), i % 2 == 0);
    DeviceRecord records[16];
    uint32_t count = 4;
    ASSERT_EQ(keyboard->getDeviceData(records, count, /*peek*/ true), InputResult::BufferOverflow);
    EXPECT_EQ(count, 4u);
    count = 16;
    ASSERT_EQ(keyboard->getDeviceData(records, count), InputResult::BufferOverflow);
    EXPECT_EQ(count, 10u) << "the eleventh was lost";
    EXPECT_EQ(records[9].offset, uint32_t{dik::kQ + 9});
    EXPECT_FALSE(succeeded(InputResult::NotAcquired));
    EXPECT_TRUE(succeeded(InputResult::BufferOverflow));
    count = 16;
    EXPECT_EQ(keyboard->getDeviceData(records, count), InputResult::Ok) << "the flag clears once reported";
    EXPECT_EQ(keyboard->setBufferSize(20), InputResult::Acquired);
}

TEST_F(InputTest, ForegroundMouseIsLostOnDeactivationAndBackOnlyWhenActive) {
    auto mouse = createMouse();
    ASSERT_EQ(mouse->setCooperativeLevel(window, discl::kExclusive | discl::kForeground), InputResult::Ok);
    ASSERT_EQ(mouse->setBufferSize(8), InputResult::Ok);
    ASSERT_EQ(mouse->acquire(), InputResult::Ok);
    EXPECT_EQ(mouse->acquire(), InputResult::NoEffect);

    headless::injectMouseDelta(5, -3);
    headless::injectMouseDelta(2, 0);
    headless::injectMouseButton(1, true);
    headless::injectMouseWheel(1);
    MouseState st;
    ASSERT_EQ(mouse->getDeviceState(st), InputResult::Ok);
    EXPECT_EQ(st.x, 7);
    EXPECT_EQ(st.y, -3);
    EXPECT_EQ(st.z, 120);
    EXPECT_EQ(st.buttons[1], 0x80);
    EXPECT_EQ(st.buttons[0], 0);
    ASSERT_EQ(mouse->getDeviceState(st), InputResult::Ok);
    EXPECT_EQ(st.x, 0) << "motion since the last call";

    DeviceRecord rec[8];
    uint32_t n = 8;
    ASSERT_EQ(mouse->getDeviceData(rec, n), InputResult::Ok);
    ASSERT_EQ(n, 5u);
    EXPECT_EQ(rec[0].offset, kMouseX);
    EXPECT_EQ(static_cast<int32_t>(rec[0].data), 5);
    EXPECT_EQ(rec[1].offset, kMouseY);
    EXPECT_EQ(rec[0].sequence, rec[1].sequence) << "one motion";
    EXPECT_EQ(rec[3].offset, kMouseButton0 + 1);

    headless::injectActivate(false);
    EXPECT_EQ(mouse->getDeviceState(st), InputResult::InputLost);
    EXPECT_EQ(mouse->getDeviceState(st), InputResult::NotAcquired);
    EXPECT_EQ(mouse->acquire(), InputResult::OtherAppHasPriority);
    EXPECT_TRUE(keyboard->acquired()) << "a background device stays acquired";
    headless::injectActivate(true);
    EXPECT_EQ(mouse->acquire(), InputResult::Ok);
    EXPECT_EQ(mouse->unacquire(), InputResult::Ok);
    EXPECT_EQ(mouse->unacquire(), InputResult::NoEffect);
    EXPECT_EQ(
        mouse->setCooperativeLevel(window, discl::kExclusive | discl::kNonExclusive | discl::kForeground),
        InputResult::InvalidParams);
}

TEST(InputTables, EveryPcKeyHasItsScanCode) {
    struct Case {
        uint32_t usage;
        uint8_t scanCode;
    };
    const Case cases[] = {{4, dik::kA},
                          {29, dik::kZ},
                          {30, 0x02},
                          {39, dik::k0},
                          {40, dik::kReturn},
                          {41, dik::kEscape},
                          {58, dik::kF1},
                          {69, dik::kF12},
                          {74, dik::kHome},
                          {82, dik::kUp},
                          {88, dik::kNumpadEnter},
                          {98, dik::kNumpad0},
                          {100, dik::kOem102},
                          {224, dik::kLControl},
                          {228, dik::kRControl},
                          {230, dik::kRMenu},
                          {84, dik::kDivide},
                          {70, dik::kSysRq},
                          {0, 0},
                          {1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(scanCodeFromUsbUsage(c.usage), c.scanCode) << c.usage;

    // Every key of the main block, the function keys, the cursor block, the keypad and the
    // modifiers has a distinct code (the ISO key beside Enter shares the backslash's).
    std::set<uint8_t> codes;
    std::vector<uint32_t> usages;
    for (uint32_t u = 4; u <= 99; ++u) usages.push_back(u);
    for (uint32_t u = 224; u <= 231; ++u) usages.push_back(u);
    for (uint32_t u : usages) {
        if (u == 50) continue;
        const uint8_t code = scanCodeFromUsbUsage(u);
        EXPECT_NE(code, 0) << "usage " << u;
        EXPECT_TRUE(codes.insert(code).second) << "usage " << u << " repeats code " << int(code);
    }
}

TEST(InputTables, VirtualKeysFollowTheUsLayoutAndNumLock) {
    EXPECT_EQ(virtualKeyFromScanCode(dik::kA, true), 'A');
    EXPECT_EQ(virtualKeyFromScanCode(0x02, true), '1');
    EXPECT_EQ(virtualKeyFromScanCode(dik::kEnd, true), vk::kEnd);
    EXPECT_EQ(virtualKeyFromScanCode(dik::kNumpad1, true), vk::kNumpad0 + 1);
    EXPECT_EQ(virtualKeyFromScanCode(dik::kNumpad1, false), vk::kEnd);
    EXPECT_EQ(virtualKeyFromScanCode(dik::kNumpad3, false), vk::kNext);
    EXPECT_EQ(virtualKeyFromScanCode(dik::kRShift, true), vk::kShift);
    EXPECT_EQ(virtualKeyFromScanCode(dik::kF12, true), vk::kF1 + 11);
}

}  // namespace
