// The week clock: its time from the week's remaining part, the speed buttons with their
// disabled ends, the speed keys single player and networked, the drop to normal speed with both
// buttons held and the drag; screens of the clock at speeds 1 and 10 and in a network game.
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "city/city.h"
#include "net/net_session.h"
#include "datakit/quellatro/palette.h"
#include "ui/game_clock.h"
#include "ui_fixture.h"

namespace {

// Where the generated clock's parts lie, from its corner.
constexpr int kSlowerX = 4 + 11, kFasterX = 96 - 4 - 11, kButtonY = 78 + 7;
// A point on the clock's body, away from both buttons, used to start a drag and to sample the
// face.
constexpr int kBodyX = 48, kBodyY = 40;

// Gives each test a city with a week of known length and a clock at (540, 380). The clock works
// through the globals for city, clock and network session, so the fixture owns the objects and
// points the globals at them. Without a call to Networked the game counts as single player.
class ClockTest : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        m_city = std::make_unique<city>();
        g_pCity = m_city.get();
        m_city->m_WeekLength = 720000;
        // The whole 32-bit range divided by the week's length: 4294967295 / 720000 = 5965. A full
        // week times this scale is 4294800000, which still fits in 32 bits.
        m_city->m_ClockScale = 0xFFFFFFFFu / 720000;
        m_clock2 = std::make_unique<CClock>();
        ASSERT_EQ(m_clock2->Create(m_window, 540, 380), 1);
        g_pClock = m_clock2.get();
        // The key table is global, so keys left down by another test would otherwise change the
        // speed here.
        std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
    }
    void TearDown() override {
        // Each global is cleared before its object is destroyed, so nothing can reach a dead clock
        // or city in between.
        g_pClock = nullptr;
        g_pNetSession = nullptr;
        m_clock2.reset();
        g_pCity = nullptr;
        m_city.reset();
        std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
        UiScreen::TearDown();
    }
    CClock& Clock() { return *m_clock2; }
    /// One frame of the clock as the game pass runs it: hit test, then the draw.
    int Frame() {
        // The hit test comes first because it updates the button frames that the draw then shows.
        const int hit = Clock().HitTest();
        Clock().Draw();
        return hit;
    }
    // A whole click takes three frames: pointer over the spot, button down, button up. The
    // coordinates count from the clock's corner. The speed changes on the release, so the last
    // frame is needed.
    void ClickAt(int x, int y) {
        Mouse(Clock().m_nX + x, Clock().m_nY + y);
        Frame();
        g_LeftButtonState = 1;
        Frame();
        g_LeftButtonState = 0;
        Frame();
    }
    // Installs a fresh session, so no commands from an earlier call remain.
    void Networked(int lobby, int host) {
        m_net = std::make_unique<CNetSession>(nullptr);
        m_net->m_bNetworkGame = 1;
        m_net->m_bLobby = lobby;
        m_net->m_bHost = host;
        // A client's command waits, unsent, in the outstanding list (no session layer here).
        m_net->m_HostId = host ? 0 : 7;
        g_pNetSession = m_net.get();
    }
    /// The command records this machine issued: queued on a host, sent as message 19 by a client.
    std::vector<std::vector<uint8_t>> Issued() const {
        if (m_net->m_bHost) return m_net->m_CommandQueue;
        std::vector<std::vector<uint8_t>> out;
        // In an outgoing message byte 2 holds the type and the command record starts at byte 8.
        // Other types and messages with nothing after those eight bytes are passed over.
        for (const OutstandingMessage& m : m_net->m_OutstandingList)
            if (m.m_Message.size() > 8 && m.m_Message[2] == 19) out.emplace_back(m.m_Message.begin() + 8, m.m_Message.end());
        return out;
    }

    std::unique_ptr<city> m_city;
    std::unique_ptr<CClock> m_clock2;
    std::unique_ptr<CNetSession> m_net;
};

// A week has 5 * 13 * 25 = 1625 steps, about 443 clock units each. Half the week, 360000 units,
// falls in step 812 = 2 * 325 + 6 * 25 + 12, which is day 2, hour 6, step 12. The last step, 1624,
// is day 4, hour 12, step 24.
TEST_F(ClockTest, TheTimeIsFiveDaysOfThirteenHoursOfTwentyFiveSteps) {
    struct Case {
        uint32_t run;  // clock units of the week gone
        int day, hour, minute;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {360000, 2, 6, 12},
        {719999, 4, 12, 24},  // the last step before the end: 1624 units
        {720000, 4, 12, 24},  // run out: the week clock holds 60 units short of the end
    };
    for (const Case& c : cases) {
        // A start other than 0 shows that the time is taken from the part of the week gone, not
        // from the game clock itself.
        m_city->m_WeekStartClock = 5000;
        m_city->m_GameClock = 5000 + c.run;
        Clock().UpdateTime();
        EXPECT_EQ(Clock().m_nDay, c.day) << c.run;
        EXPECT_EQ(Clock().m_nHour, c.hour) << c.run;
        EXPECT_EQ(Clock().m_nMinute, c.minute) << c.run;
    }
}

// The speeds are 1, 2, 4, 8 and 10, at indices 0 to 4. The slower button shows frame 0 when usable
// and 2 when disabled; the faster button shows 3 when usable, 4 when pressed and 5 when disabled.
TEST_F(ClockTest, TheButtonsStepTheSpeedAndAreDisabledAtTheEnds) {
    Frame();
    EXPECT_EQ(Clock().m_nSlowerFrame, 2) << "slowest: the slower button is disabled";
    Mouse(Clock().m_nX + kSlowerX, Clock().m_nY + kButtonY);
    EXPECT_EQ(Frame(), 9) << "a disabled button is only the clock's body";

    // The fifth click falls on a disabled button, so 10 is expected twice.
    const int speeds[] = {2, 4, 8, 10, 10};
    for (int want : speeds) {
        ClickAt(kFasterX, kButtonY);
        EXPECT_EQ(m_city->m_TickStep, want);
    }
    EXPECT_EQ(Clock().m_nSpeedIndex, 4);
    EXPECT_EQ(Clock().m_nFasterFrame, 5);
    ClickAt(kSlowerX, kButtonY);
    EXPECT_EQ(m_city->m_TickStep, 8);
    EXPECT_EQ(Clock().m_nFasterFrame, 3);
    EXPECT_EQ(Clock().m_nSlowerFrame, 0);
}

// The press alone only changes the button's picture. The speed changes only if the pointer is
// still on the button at the release, so a press can be taken back by moving away.
TEST_F(ClockTest, APressMovedOffTheButtonBeforeTheReleaseChangesNothing) {
    Mouse(Clock().m_nX + kFasterX, Clock().m_nY + kButtonY);
    // Hit code 2 is the faster button; the body gives 9.
    EXPECT_EQ(Frame(), 2);
    g_LeftButtonState = 1;
    Frame();
    EXPECT_EQ(Clock().m_nFasterFrame, 4);
    Mouse(10, 10);
    Frame();
    g_LeftButtonState = 0;
    Frame();
    EXPECT_EQ(m_city->m_TickStep, 1);
    EXPECT_EQ(Clock().m_nFasterFrame, 3);
}

// While the week is ending the hit test returns 0 even over a button, and the speed keys it would
// normally poll are ignored too.
TEST_F(ClockTest, TheWeeksHoldMakesTheClockInactive) {
    m_city->m_WeekEnding = 1;
    Mouse(Clock().m_nX + kFasterX, Clock().m_nY + kButtonY);
    EXPECT_EQ(Clock().HitTest(), 0);
    KeyStateTable[27] = 0x80;
    Clock().HitTest();
    EXPECT_EQ(m_city->m_TickStep, 1) << "no keys either";
}

TEST_F(ClockTest, AHeldSpeedKeyStepsOncePerCallFromEitherThread) {
    KeyStateTable[52] = 0x80;  // "."
    // Two calls with the key held give two steps, 1 to 2 to 4; there is no wait for the key to
    // come up.
    Clock().HandleSpeedKeys();
    Clock().HandleSpeedKeys();
    EXPECT_EQ(m_city->m_TickStep, 4);
    EXPECT_EQ(KeyStateTable[52], 0x80) << "the key state stays";
    // At speeds 8 and 10 the world's tick polls the keys itself.
    std::thread tick([&] {
        for (int i = 0; i < 3; ++i) m_city->Tick();
    });
    // Both threads now step the same index while the key stays down. Two steps are left from speed
    // 4 to the end, and all further calls must leave the index at 4, whichever thread makes them.
    for (int i = 0; i < 50; ++i) Clock().HitTest();
    // The results are read only after the join, when the other thread can no longer change them.
    tick.join();
    EXPECT_EQ(Clock().m_nSpeedIndex, 4);
    EXPECT_EQ(m_city->m_TickStep, 10);
    KeyStateTable[52] = 0;
    KeyStateTable[51] = 0x80;  // ","
    KeyStateTable[27] = 0x80;  // "]"
    // With a faster and a slower key both down the faster one wins, and at the top speed the index
    // stays where it is.
    Clock().HandleSpeedKeys();
    EXPECT_EQ(KeyStateTable[51], 0) << "a held faster key clears the slower keys";
    EXPECT_EQ(Clock().m_nSpeedIndex, 4);
}

// In a network game a speed key does not touch the local speed but issues command 17. Outside a
// lobby the faster key asks for 10 at once and the slower key for 1. In a lobby the host's faster
// key asks for 4 from speed 1, and a client's key does nothing. A key also issues nothing when the
// speed is already at that end or the keyboard is taken.
TEST_F(ClockTest, NetworkSpeedKeysSendTheSpeedCommand) {
    struct Case {
        int lobby, host, speed, key, keyboardTaken;
        int sent;  // the speed of command 17, 0 for none
    };
    const Case cases[] = {
        {0, 0, 1, 27, 0, 10}, {1, 1, 1, 27, 0, 4}, {1, 0, 1, 27, 0, 0},  {0, 0, 10, 27, 0, 0},
        {0, 0, 10, 26, 0, 1}, {0, 0, 1, 26, 0, 0}, {0, 0, 1, 27, 1, 0},
    };
    for (const Case& c : cases) {
        Networked(c.lobby, c.host);
        m_city->m_TickStep = static_cast<uint8_t>(c.speed);
        KeyboardTaken = c.keyboardTaken;
        KeyStateTable[c.key] = 0x80;
        Clock().HitTest();
        // The key and the keyboard flag are put back at once so that they cannot leak into the
        // next case.
        KeyStateTable[c.key] = 0;
        KeyboardTaken = 0;
        EXPECT_EQ(m_city->m_TickStep, c.speed) << "applied when the command comes back";
        const auto issued = Issued();
        if (!c.sent) {
            EXPECT_TRUE(issued.empty()) << c.lobby << c.host << c.speed << c.key;
            continue;
        }
        ASSERT_EQ(issued.size(), 1u) << c.lobby << c.host << c.speed << c.key;
        // The record is four bytes, the command number first and the wanted speed in the third.
        EXPECT_EQ(issued[0], (std::vector<uint8_t>{17, 0, uint8_t(c.sent), 0}));
    }
}

// The spot is the faster button in a single player game. In a network game it counts as body, and
// a full press and release there issues no command.
TEST_F(ClockTest, ANetworkClockHasNoButtons) {
    Networked(0, 0);
    Mouse(Clock().m_nX + kFasterX, Clock().m_nY + kButtonY);
    EXPECT_EQ(Frame(), 9);
    g_LeftButtonState = 1;
    Frame();
    g_LeftButtonState = 0;
    Frame();
    EXPECT_EQ(Clock().m_bDrawn, 0);
    EXPECT_TRUE(Issued().empty());
}

// Holding both mouse buttons is a shortcut back to speed 1. Single player applies it at once and
// resets the index; a network game sends command 17 with speed 1 instead. The pointer is at (20,
// 20), so it need not be over the clock.
TEST_F(ClockTest, BothButtonsHeldAtTheHighSpeedsDropToNormal) {
    for (int network = 0; network < 2; ++network) {
        if (network) Networked(0, 0);
        Clock().m_nSpeedIndex = 3;
        m_city->m_TickStep = 8;
        Mouse(20, 20);
        g_LeftButtonState = 1;
        MouseRightButton = 1;
        UpdateWindows();
        g_LeftButtonState = 0;
        MouseRightButton = 0;
        if (network) {
            ASSERT_EQ(Issued().size(), 1u);
            EXPECT_EQ(Issued()[0][2], 1);
        } else {
            EXPECT_EQ(m_city->m_TickStep, 1);
            EXPECT_EQ(Clock().m_nSpeedIndex, 0);
        }
    }
}

// The clock is 96 pixels wide and is held at its centre, 48 pixels in from its corner. With the
// pointer at (300, 200) the corner goes to (252, 152). A pointer far outside leaves the clock
// against the screen's edge: right edge at 640, top at 0. The release ends the drag and frees the
// mouse.
TEST_F(ClockTest, TheBodyDragsTheClockInsideTheScreen) {
    ASSERT_EQ(GetWindowLayer(), 0);
    Mouse(Clock().m_nX + kBodyX, Clock().m_nY + kBodyY);
    // One update with the button still up lets the clock see the pointer arrive before the press.
    UpdateWindows();
    g_LeftButtonState = 1;
    UpdateWindows();
    ASSERT_EQ(Clock().m_bDragging, 1);
    EXPECT_EQ(MouseCaptured.load(), 1);
    EXPECT_EQ(MouseX.load(), 540 + 48) << "the pointer goes to the clock's centre";
    EXPECT_EQ(MouseY.load(), 380 + 48);
    Mouse(300, 200);
    UpdateWindows();
    EXPECT_EQ(Clock().m_nX, 300 - 48);
    EXPECT_EQ(Clock().m_nY, 200 - 48);
    Mouse(5000, -5000);
    UpdateWindows();
    EXPECT_EQ(Clock().m_nX, 640 - Clock().m_nWidth);
    EXPECT_EQ(Clock().m_nY, 0);
    g_LeftButtonState = 0;
    UpdateWindows();
    EXPECT_EQ(Clock().m_bDragging, 0);
    EXPECT_EQ(MouseCaptured.load(), 0);
}

TEST_F(ClockTest, ScreensAtSpeedsOneAndTenAndNetworked) {
    const char* dir = std::getenv("UI_SCREENSHOT_DIR");
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{640, 480}, Size{800, 600}, Size{1024, 768}}) {
        // The session puts the clock 100 pixels in from the bottom right.
        g_pClock = nullptr;
        // The clock was created on the old window, so it goes before that window is closed and the
        // next size opened.
        m_clock2.reset();
        Close();
        Open(size.width, size.height);
        m_clock2 = std::make_unique<CClock>();
        const int cx = size.width - 100, cy = size.height - 100;
        ASSERT_EQ(m_clock2->Create(m_window, cx, cy), 1);
        g_pClock = m_clock2.get();
        m_city->m_WeekStartClock = 0;
        // 300000 of 720000 units is step 677 = 2 * 325 + 1 * 25 + 2, so the hands show day 2, hour
        // 1, step 2 in each picture.
        m_city->m_GameClock = 300000;
        Clock().UpdateTime();
        LoadGamePalette();
        struct Shot {
            const char* name;
            int speedIndex, network;
        };
        const Shot shots[] = {{"clock-speed-1", 0, 0}, {"clock-speed-10", 4, 0}, {"clock-network", 0, 1}};
        for (const Shot& s : shots) {
            if (s.network) Networked(0, 0);
            Clock().m_nSpeedIndex = s.speedIndex;
            // Index and speed are set together so that the buttons and the city agree; index 4
            // stands for speed 10.
            m_city->m_TickStep = static_cast<uint8_t>(Clock().m_Speeds[s.speedIndex]);
            // With the back buffer cleared to 0, any other value inside the square was drawn by
            // the clock, and a 0 just left of it shows that nothing spilled over.
            FillBack(0);
            Mouse(10, 10);
            Frame();
            // The face shows inside the clock's square, the dial's centre in the dial's colour.
            EXPECT_NE(Back(cx + kBodyX - 10, cy + kBodyY + 4), 0) << s.name;
            EXPECT_EQ(Back(cx - 1, cy + kBodyY), 0) << s.name;
            // A spot of the faster button's face, off its arrows and edges.
            const uint8_t button = Back(cx + 96 - 4 - 22 + 2, cy + 78 + 4);
            const uint8_t brass = datakit::quellatro::pal::ramp(3, 11);
            if (s.network)
                EXPECT_NE(button, brass) << "no buttons in a network game";
            else if (s.speedIndex == 4)
                EXPECT_EQ(button, datakit::quellatro::pal::kMidGrey) << "the faster button is disabled";
            else
                EXPECT_EQ(button, brass) << s.name;
            m_device->Flip();
            // The pictures are written only on request; the colour checks above run either way.
            if (dir && *dir) {
                ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + s.name + "-" + std::to_string(size.width) +
                                                 ".png"));
            }
        }
        // The network shot comes last, so the session is removed here and the next size starts in
        // single player again.
        g_pNetSession = nullptr;
        m_net.reset();
    }
}

}  // namespace
