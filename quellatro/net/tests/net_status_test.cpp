// The session's status messages in their dialog form (before the game state), the texts and
// buttons of every code, the player who left, the poll's order and the dialogs' buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_session.h"
#include "net_fake.h"
#include "shell/app_state.h"

namespace {

// The ids fall in slot order, as in a real session, so the slot numbers 0, 1 and 2 passed to
// Status mean Hanna, Carl and Dora.
constexpr uint32_t kStatusHanna = 300, kStatusCarl = 200, kStatusDora = 100;

// A test raises a status code, directly or through OnPlayerLeft, and then polls. Only PollStatus
// turns the code into a dialog, so nothing is visible before it.
class NetStatusTest : public testing::Test {
protected:
    void SetUp() override {
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new nettest::FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        // The reset comes before the names are filled in, because it sets up the slots itself.
        m_net->ResetForHost(kStatusHanna);
        const char* names[3] = {"Hanna", "Carl", "Dora"};
        const uint32_t ids[3] = {kStatusHanna, kStatusCarl, kStatusDora};
        for (int i = 0; i < 3; ++i) {
            m_net->m_Slots[i].m_Id = ids[i];
            m_net->m_Slots[i].m_Name = names[i];
        }
        host::clearDialogEvents();
        // The application state is global, so it is saved here and put back in TearDown; some
        // tests change it again on the way.
        m_state = AppState;
        AppState = 3;  // the front end
    }
    void TearDown() override {
        AppState = m_state;
        m_net.reset();
    }
    host::Window* Dialog() const { return m_net->m_hStatusDialog; }
    std::string Shown() const { return host::dialogItemText(Dialog(), 1031); }
    // Counts creations in the event log and not open dialogs, so one that has since been closed
    // still counts.
    int Created() const {
        int n = 0;
        for (const auto& e : host::dialogEvents()) n += e.kind == "create";
        return n;
    }
    // Sets the code as the session would, without its cause. Slot -1 is for messages that name no
    // player.
    void Status(int code, int slot = -1) {
        m_net->m_StatusCode = code;
        m_net->m_StatusSlot = slot;
    }

    host::headless::Session m_backend;
    std::unique_ptr<CNetSession> m_net;
    nettest::FakeNet* m_fake = nullptr;
    int32_t m_state = 0;
};

TEST_F(NetStatusTest, EachCodeShowsItsTextWithItsButtons) {
    // The last field tells whether there is a Disconnect button beside OK. Codes 5, 7, 8 and 9
    // lack it, as there is no session left to leave.
    struct Case {
        int code;
        int slot;
        const char* text;
        bool disconnect;
    } cases[] = {{2, 1, "Carl has paused the game.", true},
                 {3, 2, "Dora has minimized the game.", true},
                 {4, 1, "Carl has disconnected.", true},
                 {5, -1, "All players have disconnected.", false},
                 {6, -1, "You are the new network host.", true},
                 {7, -1, "Session lost. Modem line may have dropped.", false},
                 {8, -1, "Saved games are not the same.", false},
                 {9, -1, "Irrecoverable synchronization error. You have been disconnected.", false}};
    for (const Case& c : cases) {
        Status(c.code, c.slot);
        // The previous message is still open from the second round on, so the loop also covers one
        // message replacing another.
        m_net->PollStatus();
        ASSERT_NE(Dialog(), nullptr) << c.code;
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(host::windowTitle(*Dialog()), "Quellatro Multiplayer Message");
        EXPECT_EQ(host::dialogItemText(Dialog(), 1), "OK");
        EXPECT_EQ(host::dialogItem(Dialog(), 2) != nullptr, c.disconnect) << c.code;
        EXPECT_EQ(m_net->m_StatusCode, 0) << "consumed";
        m_net->m_Slots[1].m_Name = "Carl";  // code 4 took it
    }
    // Code 1 closes the message.
    host::Window* last = Dialog();
    Status(1);
    m_net->PollStatus();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(host::isDialog(last));
}

TEST_F(NetStatusTest, TheSameCodeTwiceBeforeAPollShowsOnce) {
    // The code is a single field and not a queue: the second write replaces the first, and the
    // second poll finds 0 and creates nothing.
    Status(2, 1);
    Status(2, 1);
    m_net->PollStatus();
    m_net->PollStatus();
    EXPECT_EQ(Created(), 1);
}

TEST_F(NetStatusTest, TheLastPlayerLeftIsToldHesOnHisOwnAndTheSessionIsLeft) {
    // With the game started, being left alone ends the session; in a lobby it does not.
    m_net->m_bGameStartReceived = 1;
    // Two are left after Dora: OK and Disconnect.
    m_net->OnPlayerLeft(kStatusDora);
    m_net->PollStatus();
    EXPECT_EQ(Shown(), "Dora has disconnected.");
    EXPECT_NE(host::dialogItem(Dialog(), 2), nullptr);
    EXPECT_EQ(m_net->m_Slots[2].m_Name, "") << "the name goes with the message";
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    // Carl leaves too: Hanna is alone.
    m_net->OnPlayerLeft(kStatusCarl);
    m_net->PollStatus();
    EXPECT_EQ(Shown(), "Carl has disconnected. You're on your own now.");
    // The session has already been left when this text is shown, so the dialog offers only OK.
    EXPECT_EQ(host::dialogItem(Dialog(), 2), nullptr);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    // A code 4 whose name has gone shows nothing.
    const int before = Created();
    Status(4, 1);
    m_net->PollStatus();
    EXPECT_EQ(Created(), before);
}

// During the week the turn cycle steps on before the next poll: the last peer's leaving is
// still told by name, not as the end of a session all players left.
TEST_F(NetStatusTest, TheLastPlayerLeavingDuringTheWeekIsToldByName) {
    m_net->m_bGameStartReceived = 1;
    m_net->OnPlayerLeft(kStatusDora);
    m_net->PollStatus();
    m_net->OnPlayerLeft(kStatusCarl);
    // These steps run between the departure and the poll. They must leave the waiting code 4
    // alone, as another code written over it would lose Carl's name.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_net->TurnStep(), 1) << "the week goes on";
    m_net->PollStatus();
    EXPECT_EQ(Shown(), "Carl has disconnected. You're on your own now.");
    EXPECT_EQ(host::dialogItem(Dialog(), 2), nullptr);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_StatusCode, 0);
    EXPECT_EQ(m_net->TurnStep(), 1) << "alone, the game goes on locally";
}

TEST_F(NetStatusTest, ALobbyStaysOpenWhenItsLastGuestLeaves) {
    // The game start flag is not set here, the one difference in set-up from a running game, and
    // so the last departure does not end the session.
    m_net->OnPlayerLeft(kStatusDora);
    m_net->PollStatus();
    m_net->OnPlayerLeft(kStatusCarl);
    m_net->PollStatus();
    EXPECT_EQ(Shown(), "Carl has disconnected.");
    EXPECT_NE(host::dialogItem(Dialog(), 2), nullptr) << "OK and Disconnect";
    EXPECT_EQ(m_net->IsNetworkGame(), 1) << "the host waits for the next player";
}

TEST_F(NetStatusTest, PeersNamesAreBoundedInTheTexts) {
    // A name comes from another machine and can have any length. The text takes 13 characters of
    // it, so 300 letters shrink to 13 before the fixed words.
    m_net->m_Slots[1].m_Name = std::string(300, 'X');
    Status(2, 1);
    m_net->PollStatus();
    std::string expected(13, 'X');
    expected += " has paused the game.";
    EXPECT_EQ(Shown(), expected);
}

TEST_F(NetStatusTest, TheDialogsButtonsCloseItAndDisconnectLeaves) {
    // Code 6 is used because its dialog has both buttons: item 1 is OK and item 2 is Disconnect.
    Status(6);
    m_net->PollStatus();
    host::Window* dialog = Dialog();
    // Enter is OK, the default button: the message closes, the session stays.
    host::Message enter;
    enter.window = host::dialogItem(dialog, 1);
    enter.message = host::msg::kKeyDown;
    enter.wParam = host::vk::kReturn;
    // The key goes through the dialog's keyboard handling, which turns Enter into a press of the
    // default button, and not to the button directly.
    EXPECT_TRUE(host::isDialogMessage(nullptr, enter));
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    // Disconnect leaves the session.
    Status(6);
    m_net->PollStatus();
    dialog = Dialog();
    // This is the command message a press of item 2 sends to its dialog.
    host::sendMessage(*dialog, host::msg::kCommand, 2, reinterpret_cast<intptr_t>(host::dialogItem(dialog, 2)));
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    // The dialog is already closed, so no close request may remain; it would shut the next message
    // at the following poll.
    EXPECT_EQ(m_net->m_bCloseStatusBox, 0);
}

TEST_F(NetStatusTest, ADialogLeftOverGoesOnceTheGameIsVisible) {
    Status(6);
    m_net->PollStatus();
    host::Window* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Minimised in the game, the dialog stays.
    AppState = 10;
    m_net->m_bProgramMinimised = 1;
    m_net->PollStatus();
    EXPECT_TRUE(host::isDialog(dialog));
    m_net->m_bProgramMinimised = 0;
    m_net->PollStatus();
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(NetStatusTest, TheCloseRequestClosesAtTheNextPoll) {
    Status(7);
    m_net->PollStatus();
    host::Window* dialog = Dialog();
    // The request only sets a flag. The poll acts on it and clears it, so one request closes one
    // message.
    m_net->RequestStatusRefresh();
    EXPECT_TRUE(host::isDialog(dialog)) << "not before the poll";
    m_net->PollStatus();
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_EQ(m_net->m_bCloseStatusBox, 0);
}

// The session's answers to its windows: the status box and the chat window are forgotten when
// they close or answer, OK only closes, Disconnect (and answer 1) also leaves the session, which
// closes the chat; other windows and events change nothing.
TEST_F(NetStatusTest, TheSessionForgetsItsWindowsAndLeavesOnDisconnect) {
    constexpr int kBox = 5, kChat = 9, kOther = 3;
    struct Case {
        int32_t event, index, value;
        bool boxGone, chatGone, closeRequest, left;
    } cases[] = {
        {1, kBox, 0, true, false, false, false},   {1, kChat, 0, false, true, false, false},
        {7, kChat, 4, false, true, false, false},  {7, kBox, 4, false, false, true, false},
        {7, kBox, 6, false, true, true, true},     {7, kBox, 1, false, true, true, true},
        {7, kBox, 2, false, false, false, false},  {1, kOther, 0, false, false, false, false},
        {7, kOther, 6, false, false, false, false}, {8, kBox, 6, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The state is rebuilt for each case, because leaving the session or closing a window in
        // one case would change the outcome of the next.
        m_net->m_bNetworkGame = 1;
        m_net->m_StatusBoxIndex = kBox;
        m_net->m_ChatWindowIndex = kChat;
        m_net->m_bChatOpen = 1;
        m_net->m_bCloseStatusBox = 0;
        // The window's index travels in the pointer argument and is never used as an address.
        EXPECT_EQ(m_net->Notify(c.event, reinterpret_cast<void*>(static_cast<intptr_t>(c.index)), c.value), 1);
        const std::string which = "event " + std::to_string(c.event) + " from " + std::to_string(c.index) +
                                  " answer " + std::to_string(c.value);
        EXPECT_EQ(m_net->m_StatusBoxIndex == -1, c.boxGone) << which;
        // Both the index and the open flag must be reset for the chat to count as gone.
        EXPECT_EQ(m_net->m_ChatWindowIndex == -1 && m_net->m_bChatOpen == 0, c.chatGone) << which;
        EXPECT_EQ(m_net->m_bCloseStatusBox != 0, c.closeRequest) << which;
        EXPECT_EQ(m_net->m_bNetworkGame == 0, c.left) << which;
    }
}

}  // namespace
