// The join dialog made from its template: its controls, its name limits, and each control
// working the session as the multiplayer page's does.
#include <gtest/gtest.h>

#include <string>

#include "host/controls.h"
#include "host/headless.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_session.h"
#include "net_fake.h"

namespace {

// Drives the join dialog through window messages and checks what reaches the session object behind
// it. The fixture puts a session on a fake network layer, installs it as the global session and
// only then creates the dialog. The tests set texts, choose a connection and press buttons, then
// compare the session's fields and the fake's records. Cancel and Start both close the dialog, but
// only Cancel gives the session up.
constexpr uint32_t kJoinHanna = 300;

class JoinDialogTest : public testing::Test {
protected:
    void SetUp() override {
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new nettest::FakeNet;
        m_fake->createResult = host::NetResult::Ok;
        m_fake->createId = kJoinHanna;
        // The enumerated player has the same id that createPlayer hands out, so the layer's list
        // agrees with the player the session creates.
        m_fake->players = {{kJoinHanna, "Hanna"}};
        // The session owns the fake from here on; m_fake is a plain pointer for the tests and is
        // valid only while m_net lives.
        m_net->m_pDirectPlay.reset(m_fake);
        m_net->BuildConnectionList();
        m_saved = g_pNetSession;
        // Set before the dialog is created, because createDialog is passed no session.
        g_pNetSession = m_net.get();
        m_dialog = host::createDialog(nullptr, JoinDialogTemplate(), JoinDialogProc);
        m_net->m_hJoinDialog = m_dialog;
    }
    void TearDown() override {
        // A test that pressed Cancel or Start has already destroyed the dialog, so it is destroyed
        // here only if it still exists. The global is restored before the session it pointed to is
        // freed.
        if (host::isDialog(m_dialog)) host::destroyDialog(m_dialog);
        g_pNetSession = m_saved;
        m_net.reset();
    }
    // The control id sits in the low word and the high word stays zero, which is a plain button
    // press.
    void Command(int32_t id) { host::sendMessage(*m_dialog, host::msg::kCommand, static_cast<uintptr_t>(id), 0); }

    // Declared first, so it is built before the session and destroyed after it.
    host::headless::Session m_backend;
    std::unique_ptr<CNetSession> m_net;
    nettest::FakeNet* m_fake = nullptr;
    CNetSession* m_saved = nullptr;
    host::Window* m_dialog = nullptr;
};

TEST_F(JoinDialogTest, TheTemplateHoldsItsControlsAndTheConnections) {
    ASSERT_NE(m_dialog, nullptr);
    const struct {
        int32_t id;
        const char* text;
    } items[] = {{kJoinSessionButton, "Join Session"}, {kJoinLoadGame, "Load Multiplayer Game"},
                 {kJoinFirstColour, "Red"},           {kJoinFirstColour + 1, "Green"},
                 {kJoinFirstColour + 2, "Blue"},      {kJoinFirstColour + 3, "Orange"},
                 {kJoinCreateSession, "Create New Session"}, {kJoinStart, "Start network game"},
                 {kJoinCancel, "Cancel"},             {kJoinHelp, "Help"},
                 {kJoinHostMark, "(Host)"},           {kJoinNote, ""}};
    for (const auto& item : items) {
        EXPECT_NE(host::dialogItem(m_dialog, item.id), nullptr) << item.id;
        EXPECT_EQ(host::dialogItemText(m_dialog, item.id), item.text) << item.id;
    }
    for (int32_t id : {kJoinPlayerName, kJoinSessionName, kJoinSessionList, kJoinPlayerList})
        EXPECT_NE(host::dialogItem(m_dialog, id), nullptr) << id;
    // The connection list was built in SetUp before the dialog, so the box must have one entry for
    // each connection.
    EXPECT_EQ(host::sendDialogItemMessage(m_dialog, kJoinConnectionList, host::msg::kCbGetCount, 0, 0),
              m_net->m_ConnectionList.Count());
    // Centred on the screen.
    const host::Rect r = host::windowRect(*m_dialog);
    // The halves are whole numbers: a dialog 601 wide on a screen of 1024 would start at 211.
    const host::Point screen = host::screenSize();
    EXPECT_EQ(r.left, (screen.x - r.width()) / 2);
    EXPECT_EQ(r.top, (screen.y - r.height()) / 2);
}

TEST_F(JoinDialogTest, TheNamesGoToTheSessionWithinTheirLengths) {
    host::setDialogItemText(m_dialog, kJoinPlayerName, "Hannelore Maria Theresa");
    host::setDialogItemText(m_dialog, kJoinSessionName, "Chicago Nights 1929 and on");
    // The player name keeps 19 characters, "Hannelore Maria The". The session name keeps 20, which
    // here ends in the space after 1929.
    EXPECT_EQ(m_net->m_LobbyPlayerName, std::string("Hannelore Maria Theresa").substr(0, 19));
    EXPECT_EQ(m_net->m_SessionName, std::string("Chicago Nights 1929 and on").substr(0, 20));
}

TEST_F(JoinDialogTest, CreateClaimsAndCancelWorkTheSession) {
    host::setDialogItemText(m_dialog, kJoinSessionName, "Chicago");
    host::sendDialogItemMessage(m_dialog, kJoinConnectionList, host::msg::kCbSetCurSel, 3, 0);
    // The test sends the selection change itself, with the notification code in the high word
    // above the control id.
    host::sendMessage(*m_dialog, host::msg::kCommand,
                      static_cast<uintptr_t>(kJoinConnectionList) | (uintptr_t{host::msg::kSelChange} << 16), 0);
    EXPECT_FALSE(m_fake->connections.empty()) << "the local network's connection was initialised";
    Command(kJoinCreateSession);
    ASSERT_EQ(m_net->IsNetworkGame(), 1);
    ASSERT_EQ(m_fake->opens.size(), 1u);
    EXPECT_EQ(m_fake->opens[0].second.name, "Chicago");
    Command(kJoinFirstColour + 2);
    const int own = m_net->FindSlot(kJoinHanna);
    // Stops the test before a negative slot could be used as an index.
    ASSERT_GE(own, 0);
    // Stored colours count from one, with zero meaning none, so the button at offset 2 gives
    // colour 3.
    EXPECT_EQ(m_net->m_Slots[own].m_Colour, 3) << "blue";
    Command(kJoinCancel);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_bReleaseRequested.load(), 1);
    EXPECT_FALSE(host::isDialog(m_dialog));
    EXPECT_EQ(m_net->m_hJoinDialog, nullptr);
}

TEST_F(JoinDialogTest, StartClosesTheDialogAndKeepsTheSession) {
    host::sendDialogItemMessage(m_dialog, kJoinConnectionList, host::msg::kCbSetCurSel, 3, 0);
    host::sendMessage(*m_dialog, host::msg::kCommand,
                      static_cast<uintptr_t>(kJoinConnectionList) | (uintptr_t{host::msg::kSelChange} << 16), 0);
    host::setDialogItemText(m_dialog, kJoinSessionName, "Chicago");
    Command(kJoinCreateSession);
    Command(kJoinStart);
    // The dialog goes as with Cancel, but the network game stays on and no release is requested,
    // so the session remains for the game to use.
    EXPECT_FALSE(host::isDialog(m_dialog));
    EXPECT_EQ(m_net->m_hJoinDialog, nullptr);
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    EXPECT_EQ(m_net->m_bReleaseRequested.load(), 0);
}

}  // namespace
