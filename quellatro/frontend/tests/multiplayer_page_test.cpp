// The multiplayer page (12) with the session behind it on a session layer that a test plays:
// its layout, the session's refresh of it, the player list, the commands, the waiting dialogs
// and the options that the host sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "front_end_machine.h"
#include "frontend/option_values.h"
#include "host/modeless_dialog.h"
#include "net/net_messages.h"
#include "net/tests/net_fake.h"
#include "net/tests/net_process.h"
#include "shell/app_main.h"

namespace fe_test {
namespace {

// Tests send the page the messages a player's actions would cause; the commands change
// CNetSession, and the session refreshes the page in turn, so checks read controls, session fields
// and the registry together. In the first part the session runs on a FakeNet whose players,
// sessions and incoming messages the test sets and whose sent messages it reads. The last part
// puts the real session layer in its place and runs a second process as the other player, with
// environment variables and a seed file between the two. These ids name players; they are neither
// slot numbers nor colours.
constexpr uint32_t kHanna = 300, kCarl = 200, kDora = 400;

// The using declarations put base members in the public part, because the child process entry
// below drives a fixture object from outside the class.
class MultiplayerPage : public FrontEndMachine {
public:
    using FrontEndMachine::ListLines;
    using FrontEndMachine::Net;
    using FrontEndMachine::Send;
    using FrontEndMachine::Shot;
    void SetUp() override {
        FrontEndMachine::SetUp();
        // The page takes the leader's name from the registry, so this is written before any test
        // opens the page.
        RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", "Hanna");
        CNetSession& net = Net();
        net.m_bLobbyInterface = 1;
        // Runs whenever the session asks for a layer. The new fake starts with what m_players and
        // m_sessions hold at that moment, so a test fills them before it opens the page and
        // afterwards changes the fake itself. The session owns the fake; m_fakes keeps plain
        // pointers that are good just as long as the session holds the layer.
        net.m_CreateDirectPlay = [this]() -> std::unique_ptr<host::NetSession> {
            auto* f = new nettest::FakeNet;
            f->createResult = host::NetResult::Ok;
            f->createId = kHanna;
            f->players = m_players;
            f->sessions = m_sessions;
            m_fakes.push_back(f);
            return std::unique_ptr<host::NetSession>(f);
        };
    }
    void TearDown() override {
        // A test that failed half-way may leave dialogs open; they go before the window and the
        // front end do.
        for (host::Window* d : OpenDialogs()) host::destroyDialog(d);
        FrontEndMachine::TearDown();
    }
    host::Window* Control(int index) { return m_frontEnd->MultiplayerControlWindow(index); }
    /// Idle steps until the page has faded in.
    void Settle() {
        // At least two steps and at most five: a fade that ends during the third step stops the
        // loop after three.
        for (int i = 0; i < 5 && (i < 2 || m_frontEnd->FadeInPending()); ++i) Step();
    }
    // One idle step followed by the messages it caused. The result is 0 while the front end stays
    // up and a game kind once it is left; the set-up that Idle fills in is discarded.
    int32_t Step() {
        GameSetup out;
        const int32_t kind = m_frontEnd->Idle(out);
        Pump();
        return kind;
    }
    std::string Text(int index) {
        host::Window* w = Control(index);
        // The marker tells a missing control from one with an empty text.
        return w ? host::windowTitle(*w) : "(none)";
    }
    bool Enabled(int index) {
        host::Window* w = Control(index);
        // A missing control counts as disabled.
        return w && host::isWindowEnabled(*w);
    }
    void Open() {
        Enter();
        Click(CFrontEnd::kMultiplayerGame);
        ASSERT_EQ(m_frontEnd->Page(), 12);
    }
    /// Chooses a line of the connection list as the player does.
    void ChooseConnection(int line) {
        host::Window* combo = Control(CFrontEnd::kConnectionList);
        ASSERT_NE(combo, nullptr);
        host::sendMessage(*combo, host::msg::kCbSetCurSel, static_cast<uintptr_t>(line), 0);
        Send(combo, 1);
    }
    void Type(int index, const char* text) {
        host::Window* w = Control(index);
        ASSERT_NE(w, nullptr);
        // Replaces the whole text in one go; the test of the fields' limits sends single
        // characters instead.
        host::sendMessage(*w, host::msg::kSetText, 0, reinterpret_cast<intptr_t>(text));
        Pump();
    }
    static std::vector<host::Window*> OpenDialogs() {
        std::vector<host::Window*> out;
        // Tries each handle in turn, so a dialog with a handle of 4096 or more would not be found.
        for (host::DialogHandle n = 1; n < 4096; ++n)
            if (host::Window* d = host::dialogWindow(n)) out.push_back(d);
        return out;
    }
    static std::vector<std::string> DialogLines(host::Window* dialog, int32_t id) {
        return ListLines(host::dialogItem(dialog, id));
    }

    std::vector<host::NetPlayerInfo> m_players = {{kHanna, "Hanna"}};
    std::vector<host::NetSessionDesc> m_sessions;
    std::vector<nettest::FakeNet*> m_fakes;
};

TEST_F(MultiplayerPage, TheMainMenuOpensThePageWithItsControlsOutOfASession) {
    Open();
    EXPECT_EQ(Text(CFrontEnd::kJoinGame), "Join Session") << "the session relabels the join button";
    EXPECT_EQ(Text(CFrontEnd::kMultiplayerLoadGame), "Load Game");
    EXPECT_EQ(Text(CFrontEnd::kCreateGame), "Create Game");
    EXPECT_EQ(Text(CFrontEnd::kMultiplayerStartGame), "Start Game");
    EXPECT_EQ(Text(CFrontEnd::kMultiplayerFirstName), "Hanna");
    EXPECT_FALSE(Enabled(CFrontEnd::kPlayerList));
    EXPECT_FALSE(Enabled(CFrontEnd::kJoinGame));
    EXPECT_FALSE(Enabled(CFrontEnd::kCreateGame)) << "no connection yet";
    EXPECT_FALSE(Enabled(CFrontEnd::kMultiplayerStartGame));
    EXPECT_TRUE(Enabled(CFrontEnd::kSessionNameField));
    EXPECT_EQ(host::windowRect(*Control(CFrontEnd::kConnectionList)).left, 48);
    EXPECT_EQ(host::windowRect(*Control(CFrontEnd::kConnectionList)).width(), 280);
    // The connection list: none, the lobby, the online service and the layer's connections.
    host::Window* combo = Control(CFrontEnd::kConnectionList);
    // A lower bound, because the number of connections that the layer adds is not fixed here.
    EXPECT_GE(host::sendMessage(*combo, host::msg::kCbGetCount, 0, 0), 3);
    EXPECT_EQ(host::sendMessage(*combo, host::msg::kCbGetCurSel, 0, 0), 0);
    // Out of a session no colour is free: the swatches are grey.
    for (int c = 0; c < 4; ++c) ASSERT_NE(m_frontEnd->SessionColourButton(c), nullptr);
    EXPECT_EQ(host::windowRect(*m_frontEnd->SessionColourButton(2)).left, 320);
    EXPECT_TRUE(m_frontEnd->Setup().m_Players[1].m_FirstName[0] == 0);
    Settle();
    Shot("multiplayer-page");
}

TEST_F(MultiplayerPage, FieldsTakeTheirLengthsAndCharactersOnly) {
    Open();
    // The first case types more letters than the field keeps, and the surplus has to be dropped,
    // the digit at the end included. The second uses the same field again with a text that fits
    // whole, its digits and space included.
    struct Case {
        int control;
        const char* typed;
        const char* kept;
    } cases[] = {{CFrontEnd::kSessionNameField, "lllllllllllllllllllll1", "llllllllllllllllllll"},
                 {CFrontEnd::kSessionNameField, "Chicago 1929", "Chicago 1929"},
                 {CFrontEnd::kMultiplayerFirstName, "Al", "Al"}};
    for (const Case& c : cases) {
        host::Window* w = Control(c.control);
        host::setFocus(w);
        // Emptied first, since the characters would otherwise be added to what the field already
        // holds.
        host::sendMessage(*w, host::msg::kSetText, 0, reinterpret_cast<intptr_t>(""));
        // The cast keeps a negative char from being widened into a huge key value.
        for (const char* p = c.typed; *p; ++p) host::sendMessage(*w, host::msg::kChar, static_cast<uint8_t>(*p), 0);
        Pump();
        EXPECT_EQ(host::windowTitle(*w), c.kept) << c.typed;
    }
    // Each field's last typed text has reached the session, the leader and the registry without
    // any button being pressed.
    EXPECT_EQ(Net().m_SessionName, "Chicago 1929");
    EXPECT_STREQ(m_frontEnd->Leader().m_FirstName, "Al");
    EXPECT_EQ(Registry("DEFAULT_FIRSTNAME"), "Al");
}

TEST_F(MultiplayerPage, TheRefreshFollowsTheSessionInAndOutOfIt) {
    host::NetSessionDesc found;
    found.name = "Chicago";
    // The instance is the session's identity; its value matters just in being set.
    found.instance.bytes[0] = 7;
    m_sessions = {found};
    Open();
    ChooseConnection(3);
    ASSERT_NE(Net().m_pConnection, nullptr);
    EXPECT_EQ(ListLines(Control(CFrontEnd::kSessionList)), std::vector<std::string>{"Chicago"});
    EXPECT_TRUE(Enabled(CFrontEnd::kJoinGame)) << "the first session found is chosen";

    // A session chosen: joining is offered while no name for a new one is typed.
    host::Window* sessions = Control(CFrontEnd::kSessionList);
    host::sendMessage(*sessions, host::msg::kLbSetCurSel, 0, 0);
    Send(sessions, 1);
    EXPECT_EQ(Net().m_JoinedSessionName, "Chicago");
    EXPECT_TRUE(Enabled(CFrontEnd::kJoinGame));
    EXPECT_EQ(Net().m_JoinButtonMode, 1);
    EXPECT_FALSE(Enabled(CFrontEnd::kCreateGame));
    // A typed name takes precedence over the chosen session: joining is withdrawn and creating is
    // offered.
    Type(CFrontEnd::kSessionNameField, "Berlin");
    EXPECT_EQ(Net().m_SessionName, "Berlin");
    EXPECT_FALSE(Enabled(CFrontEnd::kJoinGame));
    EXPECT_EQ(Net().m_JoinButtonMode, 0);
    EXPECT_TRUE(Enabled(CFrontEnd::kCreateGame));
    // Without a first name neither is offered.
    Type(CFrontEnd::kMultiplayerFirstName, "");
    EXPECT_FALSE(Enabled(CFrontEnd::kCreateGame));
    // The name is put back because the create button has to be enabled again for the next step.
    Type(CFrontEnd::kMultiplayerFirstName, "Hanna");

    // Creating: the page locks the leader and the choice of a session; the join button leaves.
    Send(Control(CFrontEnd::kCreateGame));
    ASSERT_EQ(Net().IsNetworkGame(), 1);
    EXPECT_EQ(Text(CFrontEnd::kJoinGame), "Disconnect");
    // The join button's modes as seen in this test: 0 not offered, 1 offers to join, 2 leaves the
    // session.
    EXPECT_EQ(Net().m_JoinButtonMode, 2);
    for (int c : {CFrontEnd::kMultiplayerFirstName, CFrontEnd::kMultiplayerNickName, CFrontEnd::kMultiplayerLastName,
                  CFrontEnd::kSessionNameField, CFrontEnd::kSessionList, CFrontEnd::kConnectionList,
                  CFrontEnd::kMultiplayerLoadGame, CFrontEnd::kCreateGame})
        EXPECT_FALSE(Enabled(c)) << c;
    EXPECT_TRUE(Enabled(CFrontEnd::kJoinGame));
    EXPECT_FALSE(Enabled(CFrontEnd::kMultiplayerStartGame)) << "alone in the session";
    // The registry counts colours from 0, while a player's slot counts from 1 and keeps 0 for no
    // colour.
    EXPECT_EQ(Dword("DEFAULT_COLOUR"), 0u) << "the host is red";
    EXPECT_EQ(ListLines(Control(CFrontEnd::kPlayerList)), std::vector<std::string>{"Hanna (RED)"});

    // Carl comes and takes blue: two players with colours can start.
    m_fakes.back()->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
    Net().RefreshPlayers();
    // Colours count from 0 here as well, so 2 is blue, which the slot holds as 3.
    Net().AssignColour(kCarl, 2);
    EXPECT_TRUE(Enabled(CFrontEnd::kMultiplayerStartGame));
    EXPECT_EQ(ListLines(Control(CFrontEnd::kPlayerList)), (std::vector<std::string>{"Hanna (RED)", "Carl (BLUE)"}));
    Settle();
    Shot("multiplayer-page-host");

    // Disconnect: back out of the session, the controls open again.
    Send(Control(CFrontEnd::kJoinGame));
    EXPECT_EQ(Net().IsNetworkGame(), 0);
    EXPECT_EQ(Text(CFrontEnd::kJoinGame), "Join Session");
    EXPECT_TRUE(Enabled(CFrontEnd::kSessionNameField));
    EXPECT_FALSE(Enabled(CFrontEnd::kMultiplayerStartGame));
}

TEST_F(MultiplayerPage, TheSessionListIsRefilledByEveryRefreshAndKeepsThePlayersChoice) {
    host::NetSessionDesc chicago, berlin;
    chicago.name = "Chicago";
    chicago.instance.bytes[0] = 7;
    berlin.name = "Berlin";
    berlin.instance.bytes[0] = 8;
    m_sessions = {chicago, berlin};
    Open();
    ChooseConnection(3);
    host::Window* sessions = Control(CFrontEnd::kSessionList);
    ASSERT_EQ(ListLines(sessions), (std::vector<std::string>{"Chicago", "Berlin"}));
    host::sendMessage(*sessions, host::msg::kLbSetCurSel, 1, 0);
    Send(sessions, 1);
    ASSERT_EQ(Net().m_JoinedSessionName, "Berlin");
    // The sessions come back in another order; two refresh periods pass (the first after an
    // enumeration only re-arms the refresh).
    nettest::FakeNet& layer = *m_fakes.back();
    layer.sessions = {berlin, chicago};
    const int before = layer.enumerations;
    for (int period = 0; period < 2; ++period) {
        // The deadline is put one tick into the past, so the next step finds it due and the test
        // need not wait.
        Net().m_NextRefreshTime = host::tickCount() - 1;
        Step();
    }
    // Two periods give a single new enumeration, because the first one just re-arms the refresh.
    ASSERT_EQ(layer.enumerations, before + 1);
    EXPECT_EQ(ListLines(sessions), (std::vector<std::string>{"Berlin", "Chicago"}));
    EXPECT_EQ(host::sendMessage(*sessions, host::msg::kLbGetCurSel, 0, 0), 0) << "Berlin stays chosen";
    EXPECT_EQ(Net().m_JoinedSessionName, "Berlin");
    // A click on a line after the refresh, then on the join button: the session of that line.
    host::sendMessage(*sessions, host::msg::kLbSetCurSel, 1, 0);
    Send(sessions, 1);
    EXPECT_EQ(Net().m_JoinedSessionName, "Chicago");
    Send(Control(CFrontEnd::kJoinGame));
    ASSERT_FALSE(layer.opens.empty());
    EXPECT_EQ(layer.opens.back().first, host::NetOpen::Join);
    // The instance is compared and not the name, which shows that the clicked line leads to the
    // right session after the reordering.
    EXPECT_EQ(layer.opens.back().second.instance, chicago.instance);
    // Leaving refills the list from the enumeration that follows.
    Send(Control(CFrontEnd::kJoinGame));
    EXPECT_EQ(Net().IsNetworkGame(), 0);
    EXPECT_EQ(host::sendMessage(*sessions, host::msg::kLbGetCount, 0, 0), Net().m_SessionList.Count());
}

TEST_F(MultiplayerPage, ThePlayerListNamesEachPlayerWithHisColour) {
    Open();
    CNetSession& net = Net();
    // The session state is set by hand, without creating or joining, so that the slots can hold
    // exactly these players.
    net.m_bNetworkGame = 1;
    const struct {
        uint32_t id;
        const char* name;
        uint8_t colour;
    } slots[] = {{kHanna, "Hanna", 1}, {kCarl, "Carl", 3}, {kDora, "Dora", 4}, {500, "Ede", 0}};
    for (int i = 0; i < 4; ++i) {
        net.m_Slots[i].m_Id = slots[i].id;
        net.m_Slots[i].m_Name = slots[i].name;
        net.m_Slots[i].m_Colour = slots[i].colour;
    }
    EXPECT_EQ(net.FillPlayerList(), 1);
    EXPECT_EQ(ListLines(Control(CFrontEnd::kPlayerList)),
              (std::vector<std::string>{"Hanna (RED)", "Carl (BLUE)", "Dora (ORANGE)", "Ede"}));
    // A peer's long name shows no more than a first name's field holds; a slot without an id none.
    net.m_Slots[1].m_Name = "Bartholomew-Maximilian";
    net.m_Slots[3].m_Id = 0;
    net.FillPlayerList();
    EXPECT_EQ(ListLines(Control(CFrontEnd::kPlayerList)),
              (std::vector<std::string>{"Hanna (RED)", "Bartholomew-M (BLUE)", "Dora (ORANGE)"}));
    // What was set by hand is put back by hand, so that TearDown does not meet a network game that
    // was never joined.
    net.m_bNetworkGame = 0;
    for (PlayerSlot& s : net.m_Slots) s = PlayerSlot{};
}

TEST_F(MultiplayerPage, ATakenColourIsGreyAndItsSwatchClaimsNothing) {
    Open();
    ChooseConnection(3);
    Type(CFrontEnd::kSessionNameField, "Chicago");
    Send(Control(CFrontEnd::kCreateGame));
    ASSERT_EQ(Net().IsNetworkGame(), 1);
    // Fetched after the session was created, so this is already the grey swatch and not the one
    // the page opened with.
    host::Window* red = m_frontEnd->SessionColourButton(0);
    host::Window* green = m_frontEnd->SessionColourButton(1);
    ASSERT_NE(red, nullptr);
    // Taken red was made again grey; green stayed as it was.
    EXPECT_EQ(Net().m_ColourFree[0], 0);
    // A click on a taken colour must leave the slot as it is, even when the taker is the player
    // himself.
    Send(red);
    EXPECT_EQ(Net().m_Slots[Net().FindSlot(kHanna)].m_Colour, 1) << "still red";
    Send(green);
    // Green is 2 in the slot and 1 in the registry line below.
    EXPECT_EQ(Net().m_Slots[Net().FindSlot(kHanna)].m_Colour, 2);
    EXPECT_EQ(Dword("DEFAULT_COLOUR"), 1u);
    EXPECT_EQ(Net().m_ColourFree[0], 1) << "red is free again";
    // Swatches change colour by being made anew, so a different window is the sign of it. The old
    // pointer is compared here and not used.
    EXPECT_NE(m_frontEnd->SessionColourButton(0), red) << "its swatch got its colour back";
}

TEST_F(MultiplayerPage, TheOnlineServiceEntryLeavesTheFrontEnd) {
    Open();
    ChooseConnection(2);
    GameSetup out;
    // Idle is called directly, without the Pump of Step, and has already taken the page's elements
    // down when it returns.
    EXPECT_EQ(m_frontEnd->Idle(out), kGameOnlineService);
    EXPECT_EQ(m_frontEnd->Elements().size(), 0u);
}

TEST_F(MultiplayerPage, CancelLeavesTheSessionAndPutsTheLeaderBack) {
    Open();
    ChooseConnection(3);
    Type(CFrontEnd::kSessionNameField, "Chicago");
    // Typing a first name writes it to the registry at once, so Cancel has a real change to undo.
    Type(CFrontEnd::kMultiplayerFirstName, "Vito");
    Send(Control(CFrontEnd::kCreateGame));
    ASSERT_EQ(Net().IsNetworkGame(), 1);
    Send(Control(CFrontEnd::kMultiplayerCancel));
    EXPECT_EQ(m_frontEnd->Page(), 1);
    EXPECT_EQ(Net().IsNetworkGame(), 0);
    EXPECT_EQ(Registry("DEFAULT_FIRSTNAME"), "Hanna");
    EXPECT_STREQ(m_frontEnd->Leader().m_FirstName, "Hanna");
    // The check follows a further PollStatus, so the layer need not be gone as soon as Cancel
    // returns.
    Net().PollStatus();
    EXPECT_EQ(Net().m_pDirectPlay, nullptr) << "the session layer is released";
}

TEST_F(MultiplayerPage, StartShowsTheWaitingDialogAndTheHostStartsOnceNobodyIsAwaited) {
    Open();
    ChooseConnection(3);
    Type(CFrontEnd::kSessionNameField, "Chicago");
    Send(Control(CFrontEnd::kCreateGame));
    CNetSession& net = Net();
    m_fakes.back()->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
    net.RefreshPlayers();
    // Carl gets a colour, green, because the start button stays disabled until two players have
    // one.
    net.AssignColour(kCarl, 1);
    // Forgets what joining and colours sent, so that the start messages are looked for among what
    // follows.
    m_fakes.back()->sent.clear();
    // Set for this test and cleared at its end; the checks expect this window to be disabled while
    // the dialog is up.
    g_hMainWindow = m_window;
    Send(Control(CFrontEnd::kMultiplayerStartGame));
    ASSERT_NE(net.m_hWaitingDialog, nullptr);
    // Kept because the session clears its own pointer when the dialog closes, and the test still
    // has to ask whether this one is gone.
    host::Window* dialog = net.m_hWaitingDialog;
    EXPECT_FALSE(host::isWindowEnabled(*m_window));
    EXPECT_EQ(host::dialogItemText(dialog, 1049), "Waiting for");
    EXPECT_EQ(host::dialogItemText(dialog, 1030), "Disconnect");
    EXPECT_EQ(DialogLines(dialog, 1029), std::vector<std::string>{"Carl"});
    // Carl's set-up is still awaited, so no start may have gone out yet.
    EXPECT_TRUE(m_fakes.back()->of(netmsg::kGameStart).empty());
    // The dialog stands in the middle of the screen, above the page.
    const host::Rect r = host::windowRect(*dialog);
    // The tolerance allows for odd sizes: a dialog 201 wide would stand at 219, and its middle
    // would come out as 319.
    EXPECT_NEAR(r.left + r.width() / 2, 320, 1);
    EXPECT_NEAR(r.top + r.height() / 2, 240, 1);
    Settle();
    Shot("waiting-dialog");

    // Carl's set-up arrives: the host sends the start (348 bytes) and the dialog goes.
    PlayerSetup carl;
    std::strcpy(carl.m_FirstName, "Carl");
    // The message is queued as if Carl had sent it to Hanna; Tick reads it, finds nobody else
    // awaited and starts the game.
    m_fakes.back()->incoming.push_back({kCarl, kHanna, 0, nettest::Framed(netmsg::PlayerSetupMessage(carl, 2))});
    net.Tick();
    const auto starts = m_fakes.back()->of(netmsg::kGameStart);
    ASSERT_EQ(starts.size(), 1u);
    // Pins the length of the start message as sent, so a change in its layout shows up here.
    EXPECT_EQ(starts[0].bytes.size(), 348u);
    EXPECT_EQ(net.m_hWaitingDialog, nullptr);
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_TRUE(host::isWindowEnabled(*m_window));
    EXPECT_EQ(net.m_StartPhase, 1);
    g_hMainWindow = nullptr;
}

TEST_F(MultiplayerPage, TheWaitingDialogsDisconnectButtonLeavesTheSession) {
    Open();
    ChooseConnection(3);
    Type(CFrontEnd::kSessionNameField, "Chicago");
    Send(Control(CFrontEnd::kCreateGame));
    CNetSession& net = Net();
    net.ShowConnectionsDialog(m_window);
    host::Window* dialog = net.m_hWaitingDialog;
    ASSERT_NE(dialog, nullptr);
    // Three players expected less the one in the session leaves the two connections shown below.
    net.m_Slots[net.FindSlot(kHanna)].m_Identity = 3;  // a saved game of three players
    net.UpdateConnectionsCount();
    EXPECT_EQ(host::dialogItemText(dialog, 1035), "Waiting for (2) connection(s).");
    Settle();
    Shot("connections-dialog");
    // Enter reaches the default button, Disconnect, through the dialog manager.
    host::Message enter;
    // The message is built by hand and addressed to the button, then given to the dialog manager
    // instead of being dispatched.
    enter.window = host::dialogItem(dialog, 1030);
    enter.message = host::msg::kKeyDown;
    enter.wParam = host::vk::kReturn;
    EXPECT_TRUE(host::isDialogMessage(m_window, enter));
    EXPECT_EQ(net.IsNetworkGame(), 0);
    EXPECT_EQ(net.m_hWaitingDialog, nullptr);
    EXPECT_FALSE(host::isDialog(dialog));
    EXPECT_TRUE(host::isWindowEnabled(*m_window));
}

TEST_F(MultiplayerPage, TheHostsOptionsAreClampedStoredAndShownWithoutTheResolution) {
    Open();
    // Read before the host's options arrive, to be compared with the value after them.
    const uint32_t resolution = Dword("DEFAULT_MULTIPLAYER_SCREENRES");
    Send(Control(CFrontEnd::kMultiplayerGameOptions));
    ASSERT_EQ(m_frontEnd->Page(), 13);
    GameOptions o;
    // Type 9 becomes 4, money 50 becomes 3000, opponents 200 become 3 and the power goal 1000
    // becomes 100. Hoods 7 and economy 2 are within their limits and stay.
    o.m_GameType = 9;
    o.m_ScreenRes = 1024;
    o.m_StartingMoney = 50;
    o.m_StartingHoods = 7;
    o.m_Economy = 2;
    o.m_Opponents = 200;
    o.m_PowerGoal = 1000;
    CNetSession& net = Net();
    net.m_bNetworkGame = 1;
    net.m_HostId = kHanna;
    // This machine plays Carl, a client, and Hanna is the host, so the options arrive from outside
    // and are not its own.
    net.m_ClientId = kCarl;
    net.m_Slots[0].m_Id = kHanna;
    net.m_Slots[1].m_Id = kCarl;
    net.m_pDirectPlay = std::make_unique<nettest::FakeNet>();
    // This fake was not made by the factory in SetUp, so it is not in m_fakes and is reached
    // through the session.
    auto* fake = static_cast<nettest::FakeNet*>(net.m_pDirectPlay.get());
    fake->incoming.push_back({kHanna, kCarl, 0, nettest::Framed(netmsg::MultiplayerOptions(o))});
    net.Tick();
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_GAMETYPE"), 4u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_MONEY"), 3000u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_HOODS"), 7u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_ECONOMY"), 2u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_OPPONENTS"), 3u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_SGPOWER"), 100u);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_SCREENRES"), resolution) << "the resolution stays the player's";
    // The page's own copy follows too, not just the registry.
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_StartingHoods, 7);
    net.m_bNetworkGame = 0;
    for (PlayerSlot& s : net.m_Slots) s = PlayerSlot{};
}

// ---- two pages in two processes over 127.0.0.1 ----

// The page on the real session layer: each process is one player's machine.
class MultiplayerPages : public MultiplayerPage {
public:
    // gtest leaves TestBody pure virtual; without this the child process could not create an
    // object of the class itself.
    void TestBody() override {}
    void SetUp() override {
        MultiplayerPage::SetUp();
        // Has to follow the base SetUp, which installs the fake's factory. With the real layer
        // m_fakes stays empty, so its back() may not be used in these tests.
        Net().m_CreateDirectPlay = host::createNetSession;
    }
    using MultiplayerPage::TearDown;

    /// Steps the page until `done`, at most 60 s of real time.
    bool StepUntil(const std::function<bool()>& done) {
        const uint64_t end = host::tickCount64() + nettest::kWaitMs;
        // The condition is checked before the time limit, so one that the last step fulfils still
        // counts. A condition that already holds takes no step and leaves m_kind as it was.
        while (!done()) {
            if (host::tickCount64() >= end) return false;
            m_kind = Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    CFrontEnd& FrontEnd() { return *m_frontEnd; }
    // Counts from 1 as the slots do; 0 means no colour or no slot yet.
    int OwnColour() {
        const int slot = Net().FindSlot(Net().GetOwnPlayerId());
        return slot >= 0 ? Net().m_Slots[slot].m_Colour : 0;
    }
    int32_t m_kind = 0;
};

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the process goes on.
void WriteSeed(const char* file, uint32_t seed) { std::ofstream(file) << seed; }

// A missing or unreadable file gives 0.
uint32_t ReadSeed(const std::string& file) {
    uint32_t seed = 0;
    std::ifstream(file) >> seed;
    return seed;
}

// A player: finds the host's session on the page, joins it, is given a colour, starts and
// waits in the "Waiting for" dialog until the host's start arrives.
HOST_CHILD_ENTRY(MultiplayerPages, Player) {
    // A plain object that gtest does not run, so this entry calls SetUp and TearDown itself.
    MultiplayerPages page;
    page.SetUp();
    const char* name = std::getenv("NET_TEST_NAME");
    // Replaces the name Hanna that SetUp stored, and has to happen before the page opens and reads
    // it.
    RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", name);
    ::setenv("HOST_NET_PORT", std::getenv("NET_TEST_PORT"), 1);
    page.Open();
    page.ChooseConnection(3);
    host::Window* sessions = page.Control(CFrontEnd::kSessionList);
    ASSERT_TRUE(page.StepUntil([&] {
        if (host::sendMessage(*sessions, host::msg::kLbGetCount, 0, 0) > 0) return true;
        // The host may not answer the first search, so each round asks again and refills the list
        // until a line appears.
        page.Net().EnumerateSessions();
        page.FrontEnd().FillSessionList();
        return false;
    }));
    host::sendMessage(*sessions, host::msg::kLbSetCurSel, 0, 0);
    page.Send(sessions, 1);
    page.Send(page.Control(CFrontEnd::kJoinGame));
    ASSERT_EQ(page.Net().IsNetworkGame(), 1);
    ASSERT_TRUE(page.StepUntil([&] { return page.Enabled(CFrontEnd::kMultiplayerStartGame); }));
    EXPECT_NE(page.OwnColour(), 0);
    EXPECT_EQ(page.Text(CFrontEnd::kJoinGame), "Disconnect");
    // The host's slot table brings the colours into the list.
    EXPECT_TRUE(page.StepUntil([&] {
        std::vector<std::string> lines = page.ListLines(page.Control(CFrontEnd::kPlayerList));
        // Sorted so that the order of the slots does not matter; the expected list needs a name
        // that sorts before Hanna, as Carl does.
        std::sort(lines.begin(), lines.end());
        return lines == std::vector<std::string>{std::string(name) + " (GREEN)", "Hanna (RED)"};
    }));
    page.Settle();
    page.Shot(std::string("multiplayer-page-") + name);
    page.Send(page.Control(CFrontEnd::kMultiplayerStartGame));
    EXPECT_NE(page.Net().m_hWaitingDialog, nullptr);
    page.Settle();
    page.Shot(std::string("waiting-dialog-") + name);
    // The steps keep the session running while the dialog waits; a kind other than 0 means that
    // the host's start has come.
    ASSERT_TRUE(page.StepUntil([&] { return page.m_kind != 0; }));
    EXPECT_EQ(page.m_kind, kGameNew);
    // Written before the process ends, because the parent reads the file after the exit.
    WriteSeed(std::getenv("NET_TEST_OUT"), page.Net().m_Seed);
    // Stay until the host has what it sent acknowledged.
    page.StepUntil([&] { return page.Net().m_OutstandingList.empty(); });
    page.TearDown();
}

TEST_F(MultiplayerPages, TwoPagesCreateJoinClaimColoursAndStartWithOneSeed) {
    uint16_t port = 0;
    Open();
    Type(CFrontEnd::kSessionNameField, "Chicago");
    // A random port may already be taken, so creating is tried on up to five of them.
    for (int i = 0; i < 5 && !Net().IsNetworkGame(); ++i) {
        port = nettest::RandomPort();
        ::setenv("HOST_NET_PORT", std::to_string(port).c_str(), 1);
        // The connections on offer name the port.
        Net().BuildConnectionList();
        // The page's list is refilled from the rebuilt one before a line is chosen, or the choice
        // would still name the previous port.
        m_frontEnd->FillConnectionList();
        ChooseConnection(3);
        Send(Control(CFrontEnd::kCreateGame));
    }
    ASSERT_EQ(Net().IsNetworkGame(), 1);
    // The port in the name keeps the files of runs on different ports apart.
    const std::string out = (std::filesystem::temp_directory_path() / ("mp-page-" + std::to_string(port))).string();
    nettest::ChildRun carl("MultiplayerPages.Player",
                           "NET_TEST_PORT=" + std::to_string(port) + " NET_TEST_NAME=Carl NET_TEST_OUT=" + out);
    // Carl joins and is given the first free colour; the host's list shows both in slot order.
    auto listed = [&] {
        std::vector<std::string> lines = ListLines(Control(CFrontEnd::kPlayerList));
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // Waits for all three: both players counted, the start button enabled and the colours shown in
    // the list.
    ASSERT_TRUE(StepUntil([&] {
        return Net().CountPlayers() == 2 && Enabled(CFrontEnd::kMultiplayerStartGame) &&
               listed() == std::vector<std::string>{"Carl (GREEN)", "Hanna (RED)"};
    }));
    Settle();
    Shot("multiplayer-page-Hanna");
    // The host starts last: everyone else is in, the start goes out at once.
    ASSERT_TRUE(StepUntil([&] {
        // Carl has whichever of the first two slots is not the host's own. The wait also ends if
        // his process does, so an early failure there does not use up the whole time limit.
        const int carlSlot = Net().m_Slots[0].m_Id == Net().GetOwnPlayerId() ? 1 : 0;
        return carl.finished() || Net().m_Slots[carlSlot].m_Awaiting == 0;
    }));
    Send(Control(CFrontEnd::kMultiplayerStartGame));
    ASSERT_TRUE(StepUntil([&] { return m_kind != 0; }));
    EXPECT_EQ(m_kind, kGameNew);
    // The host goes on stepping its session while the child finishes, since the child waits for
    // what it sent to be acknowledged.
    StepUntil([&] { return carl.finished(); });
    EXPECT_EQ(carl.exitCode(), 0);
    EXPECT_EQ(ReadSeed(out), Net().m_Seed) << "one seed";
    std::remove(out.c_str());
}

}  // namespace
}  // namespace fe_test
