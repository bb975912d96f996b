// Connections, the session layer's result boxes, the session list and its periodic refresh,
// creating and joining, and the lobby launch, against session layers the test plays.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/launch.h"
#include "host/registry.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"

namespace {

using nettest::FakeNet;
namespace msg = netmsg;

// Every byte gets the same value, so two results are equal exactly when their arguments are:
// Guid(1) in a list and Guid(1) in an expectation name the same session.
host::NetGuid Guid(uint8_t b) {
    host::NetGuid g;
    std::memset(g.bytes, b, sizeof g.bytes);
    return g;
}

// Only the instance and the name differ between the sessions a test offers. The application is the
// one the session layer asks for when it enumerates, and the other fields keep their defaults.
host::NetSessionDesc Session(uint8_t instance, const char* name) {
    host::NetSessionDesc d;
    d.instance = Guid(instance);
    d.application = g_ApplicationGuid;
    d.name = name;
    return d;
}

// The address stays at its default here; a test that needs one fills it in afterwards. An empty
// session name and false for both flags are valid arguments and give settings that ask for
// nothing.
host::LobbyConnection LobbySettings(const char* player, const char* session, bool create, bool join) {
    host::LobbyConnection c;
    c.provider = "Local network";
    c.playerShortName = player;
    c.sessionName = session;
    c.createSession = create;
    c.joinSession = join;
    return c;
}

// The records come back by value, so a result kept in a local still holds its boxes after
// clearMessageBoxes.
std::vector<host::headless::MessageBoxRecord> Boxes() { return host::headless::messageBoxes(); }

// Runs `work` on a thread of its own and moves the virtual clock on whenever that thread sleeps,
// until the work is done.
void RunOnVirtualTime(host::VirtualClock& clock, const std::function<void()>& work) {
    // Written by the worker and read by the loop below, hence atomic.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    // The clock moves in steps of 100 and only when a sleeper is reported, so a pause of 200 takes
    // two steps. A wait ends on the first step that reaches it, which is why some tests allow a
    // margin above the exact time.
    while (!done)
        if (clock.waitForTimedWaiters(1, 20)) clock.advance(100);
    // The worker holds references to done and work, so it has to end before this function returns;
    // destroying a thread that was not joined would also end the program.
    worker.join();
}

// Each test gets a new session whose layer objects come from the factory set in SetUp. A test
// steers a layer through the fields of its FakeNet and then reads back from the same object what
// the session asked of it.
class NetConnectionsTest : public testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests with different names do not share
        // a registry file.
        m_dir = std::filesystem::temp_directory_path() /
                ("net-connections-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        // Lobby settings are handed over through free functions and not through m_net, so they
        // belong to no single test. The state is reset before the session is made and again in
        // TearDown.
        host::resetLaunchState();
        m_net = std::make_unique<CNetSession>(nullptr);
        // Each object the session makes is a fake of the test's; the first answers as told.
        m_net->m_CreateDirectPlay = [this]() -> std::unique_ptr<host::NetSession> {
            // The flag is read at each call, so a test can let the first objects through and
            // refuse a later one.
            if (m_refuseCreate) return nullptr;
            auto* f = new FakeNet;
            // The first object keeps its default answer. Every later one takes m_nextInit, which
            // lets a test decide in advance how a replacement will answer before it exists.
            if (!m_fakes.empty()) f->initResult = m_nextInit;
            // This runs before the session sees the object. LaunchFromLobby makes the object and
            // uses it within one call, so a test has no later chance to set the answers.
            if (m_prepare) m_prepare(*f);
            // Ownership goes to the session with the returned pointer; m_fakes only observes. An
            // entry may be used only while the session still holds that object, so after a
            // replacement the tests turn to the newest one.
            m_fakes.push_back(f);
            return std::unique_ptr<host::NetSession>(f);
        };
        host::headless::clearMessageBoxes();
    }
    void TearDown() override {
        // The session goes first, while the registry file and its directory are still in place.
        m_net.reset();
        host::resetLaunchState();
        host::setRegistryFile("");
        // With an error code remove_all reports a failure instead of throwing, so a directory that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    /// The connection list built and the local network's connection chosen.
    FakeNet& Connected() {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a reference.
        EXPECT_EQ(m_net->BuildConnectionList(), 1);
        // Entries 0 to 2 are fixed, so 3 is the first connection that comes from the layer itself.
        EXPECT_EQ(m_net->ChooseConnection(3), 1);
        return *m_fakes.back();
    }
    std::string Name(CNameValueList& list, int i) {
        // One byte more than the name's length leaves room for the closing zero, and the vector
        // starts out filled with zeros.
        std::vector<char> text(static_cast<size_t>(CNameValueList::GetNameLength(&list, i)) + 1);
        CNameValueList::CopyName(&list, text.data(), i);
        return text.data();
    }

    // Declared before m_net, so it is built earlier and destroyed later than the session that uses
    // it.
    host::headless::Session m_headless;
    std::filesystem::path m_dir;
    std::unique_ptr<CNetSession> m_net;
    // In the order of their making, so back() is the newest. The pointers do not own anything.
    std::vector<FakeNet*> m_fakes;
    host::NetResult m_nextInit = host::NetResult::Ok;
    /// What every new layer object is told first.
    std::function<void(FakeNet&)> m_prepare;
    bool m_refuseCreate = false;
};

TEST_F(NetConnectionsTest, TheListOffersNoneLobbyTheOnlineServiceThenTheLayersConnections) {
    ASSERT_EQ(m_net->BuildConnectionList(), 1);
    ASSERT_EQ(m_fakes.size(), 1u) << "the session layer's object is made once";
    const auto layer = host::netConnections();
    ASSERT_EQ(m_net->m_ConnectionList.Count(), 3 + static_cast<int>(layer.size()));
    EXPECT_EQ(Name(m_net->m_ConnectionList, 0), "None");
    EXPECT_EQ(Name(m_net->m_ConnectionList, 1), "Lobby");
    EXPECT_NE(Name(m_net->m_ConnectionList, 2).find("online service"), std::string::npos);
    EXPECT_EQ(Name(m_net->m_ConnectionList, 3), layer[0].name);
    // A list value is a block of bytes: a four-byte length, then the connection data itself from
    // offset 4.
    const auto* value = static_cast<const uint8_t*>(CNameValueList::GetValue(&m_net->m_ConnectionList, 3));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(msg::Get32(value), layer[0].data.size());
    EXPECT_TRUE(std::equal(layer[0].data.begin(), layer[0].data.end(), value + 4));

    // The first three entries and entries past the list never reach the layer.
    for (int index : {0, 1, 2, 4, -1}) {
        // Index 4 lies past the end because the layer offers one connection: 3 + 1 entries end at
        // index 3. With a second connection in the layer this number would have to grow.
        EXPECT_EQ(m_net->ChooseConnection(index), 0) << index;
        EXPECT_TRUE(m_fakes[0]->connections.empty()) << index;
    }
    EXPECT_EQ(m_net->m_ConnectionIndex, 0);
    ASSERT_EQ(m_net->ChooseConnection(3), 1);
    EXPECT_EQ(m_net->m_ConnectionIndex, 3);
    ASSERT_EQ(m_fakes[0]->connections.size(), 1u);
    EXPECT_EQ(m_fakes[0]->connections[0], layer[0].data);
    // The kept copy holds the bare connection data, without the four-byte length that precedes it
    // in the list.
    m_net->KeepConnectionData();
    EXPECT_EQ(m_net->m_OwnedConnection, layer[0].data);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetConnectionsTest, AlreadyInitialisedGetsAFreshObjectOnceAndTheCapabilitiesDecide) {
    ASSERT_EQ(m_net->BuildConnectionList(), 1);
    // m_nextInit is still Ok, so the first object refuses and its replacement accepts. The call
    // succeeds and no box is shown for the refusal.
    m_fakes[0]->initResult = host::NetResult::AlreadyInitialised;
    ASSERT_EQ(m_net->ChooseConnection(3), 1);
    ASSERT_EQ(m_fakes.size(), 2u);
    EXPECT_EQ(m_net->m_pDirectPlay.get(), m_fakes[1]);
    EXPECT_EQ(m_fakes[1]->connections.size(), 1u);

    // The fresh object refusing as well: no second retry.
    m_fakes[1]->initResult = host::NetResult::AlreadyInitialised;
    // Both the object in use and the one that will replace it now refuse. The count ends at 3 and
    // not 4, which shows that the retry happens once per call.
    m_nextInit = host::NetResult::AlreadyInitialised;
    EXPECT_EQ(m_net->ChooseConnection(3), 0);
    EXPECT_EQ(m_fakes.size(), 3u);
    EXPECT_EQ(m_net->m_pConnection, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Already initialised");

    // Capabilities that cannot be read release the object.
    host::headless::clearMessageBoxes();
    // The third object is still the session's own after the failed call, so changing its answers
    // acts on the next choice without a new object being made.
    m_fakes.back()->initResult = host::NetResult::Ok;
    m_fakes.back()->capsResult = host::NetResult::CapsNotAvailable;
    EXPECT_EQ(m_net->ChooseConnection(3), 0);
    EXPECT_EQ(m_fakes.size(), 3u);
    EXPECT_EQ(m_net->m_pDirectPlay, nullptr);
    EXPECT_EQ(m_net->m_pConnection, nullptr);
    EXPECT_EQ(m_net->m_ConnectionIndex, 3) << "the last connection that worked";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Caps not available");

    // No object to be had: a box, no connection.
    host::headless::clearMessageBoxes();
    // The session let go of its object in the step before, so this choice has to ask the factory,
    // which now returns null.
    m_refuseCreate = true;
    EXPECT_EQ(m_net->ChooseConnection(3), 0);
    EXPECT_EQ(m_net->m_pConnection, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Non interface");
}

TEST_F(NetConnectionsTest, EachResultShowsItsTextAndTheSilentOnesShowNothing) {
    struct Case {
        host::NetResult result;
        const char* text;  // null: no box
    };
    using R = host::NetResult;
    // The texts are compared letter for letter, spelling included. A result with a null text still
    // counts as a failure; it just raises no box.
    const Case cases[] = {
        {R::NotImplemented, "Unsupported"}, {R::NoInterface, "Non interface"}, {R::OutOfMemory, "Out of memory"},
        {R::InvalidParams, "Invalid params"}, {R::AlreadyInitialised, "Already initialised"},
        {R::AccessDenied, "Access denied"}, {R::ActivePlayers, "Active players"},
        {R::BufferTooSmall, "Buffer too small"}, {R::CantAddPlayer, "Can't add player"},
        {R::CantCreateGroup, "Can't create group"}, {R::CantCreatePlayer, "Can't create player"},
        {R::CantCreateSession, "Can't create session"}, {R::CapsNotAvailable, "Caps not available"},
        {R::Exception, "Exception"}, {R::InvalidFlags, "Invalid flags"}, {R::InvalidObject, "Invalid object"},
        {R::NoCaps, "No caps"}, {R::NoConnection, "No connection"}, {R::NoMessages, "No messages"},
        {R::NoNameServer, "No name server found"}, {R::NoPlayers, "No players"}, {R::NoSessions, "No sessions"},
        {R::SendTooBig, "Send too big"}, {R::Timeout, "Time out"}, {R::Unavailable, "Unavailable"},
        {R::Busy, "Busy"}, {R::PlayerLost, "Player lost"}, {R::BufferTooLarge, "Buffer too large"},
        {R::CantCreateProcess, "Can't create process"}, {R::AppNotStarted, "App not started"},
        {R::InvalidInterface, "Inavlid interface"}, {R::AppNotRegistered, "Unknown application"},
        {R::NotLobbied, "Not lobbied"}, {R::Generic, nullptr}, {R::InvalidPlayer, nullptr},
        {R::UserCancel, nullptr}, {R::SessionLost, nullptr}, {R::NoNewPlayers, nullptr},
    };
    EXPECT_EQ(m_net->CheckDirectPlayResult(R::Ok), 1);
    EXPECT_TRUE(Boxes().empty());
    for (const Case& c : cases) {
        host::headless::clearMessageBoxes();
        // The return value is 0 for the silent results too, so a caller cannot tell from it
        // whether the player has seen a message.
        EXPECT_EQ(m_net->CheckDirectPlayResult(c.result), 0) << host::netResultName(c.result);
        const auto boxes = Boxes();
        if (!c.text) {
            EXPECT_TRUE(boxes.empty()) << host::netResultName(c.result);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << host::netResultName(c.result);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Direct play error");
        EXPECT_EQ(boxes[0].buttons, host::MessageBoxButtons::Ok);
    }
}

TEST_F(NetConnectionsTest, TheHostAddressIsKeptOnlyWhenTheLayerHasOne) {
    FakeNet& layer = Connected();
    const struct {
        host::NetResult answer;
        int result;
        bool address;
    } cases[] = {
        {host::NetResult::Ok, 1, true},  // the size query, then the address
        {host::NetResult::NotImplemented, 1, false},
        {host::NetResult::Unavailable, 1, false},
        {host::NetResult::InvalidPlayer, 0, false},
    };
    for (const auto& c : cases) {
        // A leftover address is planted before each case, so an empty one afterwards proves that
        // the call cleared it and did not merely leave it alone.
        m_net->m_HostAddress = {1, 2, 3};
        layer.addressResult = c.answer;
        EXPECT_EQ(m_net->GetHostAddress(300), c.result) << host::netResultName(c.answer);
        // For Ok this shows only that something is there; the planted bytes would pass as well.
        // The exact content is checked after the loop.
        EXPECT_EQ(m_net->m_HostAddress.empty(), !c.address) << host::netResultName(c.answer);
    }
    EXPECT_EQ(m_net->m_HostAddress.size(), 0u);
    layer.addressResult = host::NetResult::Ok;
    m_net->GetHostAddress(300);
    EXPECT_EQ(m_net->m_HostAddress, host::netAddressBlob("127.0.0.1", 4000));
    // InvalidPlayer made the call fail, yet it is one of the results without a box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetConnectionsTest, EnumerationListsEachSessionOnceAndSelectsTheFirst) {
    host::VirtualClock clock(5000);
    EXPECT_EQ(m_net->EnumerateSessions(), 0) << "no connection yet";
    FakeNet& layer = Connected();
    layer.sessions = {Session(1, "Chicago"), Session(2, "Cicero"), Session(1, "Chicago"),
                      Session(3, "A name much longer than twenty")};
    // Neither 0 nor 1, so a call that never ran cannot pass for a result.
    int result = -1;
    // A successful enumeration sleeps on the virtual clock, so it needs a second thread to move
    // the time on. The failing calls further down do not pause and can run directly.
    RunOnVirtualTime(clock, [&] { result = m_net->EnumerateSessions(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(clock.now(), 5200u) << "the pause after an enumeration";
    EXPECT_EQ(layer.enumApplication, g_ApplicationGuid);
    EXPECT_EQ(layer.enumFlags, host::kNetEnumAvailable);
    // Four sessions were offered; the third repeats the first in instance and name and is dropped.
    ASSERT_EQ(m_net->m_SessionList.Count(), 3);
    EXPECT_EQ(Name(m_net->m_SessionList, 0), "Chicago");
    EXPECT_EQ(Name(m_net->m_SessionList, 1), "Cicero");
    // Names are cut to 20 characters, the last one kept here being the t of "than".
    EXPECT_EQ(Name(m_net->m_SessionList, 2), "A name much longer t");
    ASSERT_NE(m_net->m_pSelectedSession, nullptr);
    EXPECT_EQ(*m_net->m_pSelectedSession, Guid(1));
    EXPECT_EQ(m_net->m_JoinedSessionName, "Chicago");
    EXPECT_EQ(m_net->m_bRefreshArmed, 0);
    EXPECT_EQ(m_net->m_bSessionListUsable, 1);

    // A time-out and a cancel make the list unusable; only the time-out has a box.
    for (host::NetResult r : {host::NetResult::Timeout, host::NetResult::UserCancel}) {
        host::headless::clearMessageBoxes();
        layer.enumResult = r;
        EXPECT_EQ(m_net->EnumerateSessions(), 0);
        EXPECT_EQ(m_net->m_bSessionListUsable, 0);
        EXPECT_EQ(Boxes().size(), r == host::NetResult::Timeout ? 1u : 0u);
    }
    EXPECT_EQ(clock.now(), 5200u) << "no pause after a failure";
}

TEST_F(NetConnectionsTest, InASessionTheListHoldsOnlyThatSession) {
    FakeNet& layer = Connected();
    layer.createResult = host::NetResult::Ok;
    layer.createId = 300;
    layer.players = {{300, "Hanna"}};
    m_net->m_SessionName = "Chicago";
    ASSERT_EQ(m_net->CreateSession(), 1);
    // The layer has a different session to offer, so it would show up in the list if the host did
    // enumerate.
    layer.sessions = {Session(5, "Elsewhere")};
    const int before = layer.enumerations;
    EXPECT_EQ(m_net->EnumerateSessions(), 1);
    EXPECT_EQ(layer.enumerations, before) << "the host asks nobody";
    ASSERT_EQ(m_net->m_SessionList.Count(), 1);
    EXPECT_EQ(Name(m_net->m_SessionList, 0), "Chicago");
    // The entry for the session one is in carries only a name. Code that reads a list value as a
    // session's identifier has to expect null here.
    EXPECT_EQ(CNameValueList::GetValue(&m_net->m_SessionList, 0), nullptr);

    // A client lists the session it joined.
    m_net->m_bHost = 0;
    m_net->m_JoinedSessionName = "Cicero";
    EXPECT_EQ(m_net->EnumerateSessions(), 1);
    ASSERT_EQ(m_net->m_SessionList.Count(), 1);
    EXPECT_EQ(Name(m_net->m_SessionList, 0), "Cicero");
    EXPECT_EQ(layer.enumerations, before);
}

TEST_F(NetConnectionsTest, CreatingMakesTheHostInRedWithChatOn) {
    CFrontEnd frontEnd(nullptr);
    g_pFrontEnd = &frontEnd;
    // The player created in the layer takes the leader's first name, as createdNames shows below.
    std::strcpy(frontEnd.Leader().m_FirstName, "Hanna");
    FakeNet& layer = Connected();
    layer.createResult = host::NetResult::Ok;
    layer.createId = 300;
    layer.players = {{300, "Hanna"}};
    m_net->m_SessionName = "Chicago";
    ASSERT_EQ(m_net->CreateSession(), 1);
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Create);
    EXPECT_EQ(layer.opens[0].second.flags, 0x44u);
    EXPECT_EQ(layer.opens[0].second.maxPlayers, 4u);
    EXPECT_EQ(layer.opens[0].second.application, g_ApplicationGuid);
    EXPECT_EQ(layer.opens[0].second.name, "Chicago");
    EXPECT_EQ(layer.createdNames, std::vector<std::string>{"Hanna"});
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    EXPECT_EQ(m_net->m_bHost, 1);
    EXPECT_EQ(m_net->m_HostId, 300u);
    EXPECT_EQ(m_net->GetOwnPlayerNumber(), 1) << "red";
    // Player numbers start at 1 and the colour table at 0, so player 1 holds entry 0.
    EXPECT_EQ(m_net->m_ColourFree[0], 0);
    EXPECT_EQ(m_net->m_bChatOn, 1);
    EXPECT_EQ(m_net->m_OwnedConnection, host::netConnections()[0].data);
    EXPECT_FALSE(m_net->m_HostAddress.empty());
    g_pFrontEnd = nullptr;
}

TEST_F(NetConnectionsTest, APlayerThatCannotBeCreatedClosesTheSessionAgain) {
    FakeNet& layer = Connected();
    // The session itself opens and only the player is refused, so the open has to be undone by a
    // close.
    layer.createResult = host::NetResult::CantCreatePlayer;
    EXPECT_EQ(m_net->CreateSession(), 0);
    EXPECT_EQ(layer.closes, 1);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    layer.sessions = {Session(1, "Chicago")};
    // JoinSession needs a selected session, and enumerating selects the first one found.
    m_net->EnumerateSessions();
    EXPECT_EQ(m_net->JoinSession(), 0);
    EXPECT_EQ(layer.closes, 2);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Can't create player");

    // A session that cannot be opened.
    host::headless::clearMessageBoxes();
    layer.openResult = host::NetResult::NoSessions;
    EXPECT_EQ(m_net->JoinSession(), 0);
    EXPECT_EQ(m_net->CreateSession(), 0);
    // The count has not moved from 2: an open that failed leaves nothing to close.
    EXPECT_EQ(layer.closes, 2);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(NetConnectionsTest, JoiningResetsThePlayAndArmsTheColourClaim) {
    FakeNet& layer = Connected();
    EXPECT_EQ(m_net->JoinSession(), 0) << "nothing selected";
    EXPECT_TRUE(layer.opens.empty());
    layer.sessions = {Session(7, "Chicago")};
    m_net->EnumerateSessions();
    layer.createResult = host::NetResult::Ok;
    layer.createId = 200;
    layer.players = {{300, "Hanna"}, {200, "Carl"}};
    // From here on the session is filled with leftovers of an earlier game, each with a value that
    // differs from its reset state, so a field that joining forgets shows up below.
    m_net->m_Paused[1] = m_net->m_Minimised[2] = 1;
    m_net->m_bAnyPaused = m_net->m_bAnyMinimised = 1;
    m_net->m_ReceivedCommands.push_back({17, 0, 2, 0});
    m_net->m_CommandQueue.push_back({17, 0, 2, 0});
    m_net->m_GameCommands.push_back({1, 2});
    m_net->m_bCatchUpMode = 1;
    m_net->m_StepCounter = 99;
    m_net->m_bSlotTableReceived = 1;
    m_net->m_OwnSampleCount = 5;
    m_net->m_bSaving = 1;
    ASSERT_EQ(m_net->JoinSession(), 1);
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Join);
    EXPECT_EQ(layer.opens[0].second.instance, Guid(7));
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    EXPECT_EQ(m_net->m_bHost, 0);
    EXPECT_EQ(m_net->GetOwnPlayerId(), 200u);
    // None of these flags is negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(m_net->m_bAnyPaused + m_net->m_bAnyMinimised + m_net->m_Paused[1] + m_net->m_Minimised[2], 0);
    EXPECT_TRUE(m_net->m_ReceivedCommands.empty() && m_net->m_CommandQueue.empty() &&
                m_net->m_GameCommands.empty());
    EXPECT_EQ(m_net->m_bCatchUpMode + m_net->m_bSlotTableReceived + m_net->m_bSaving, 0);
    EXPECT_EQ(m_net->m_StepCounter + m_net->m_OwnSampleCount, 0u);
    // Joining only marks the claim as pending; no colour is settled by the call itself.
    EXPECT_EQ(m_net->m_bClaimPending, 1);
    EXPECT_EQ(m_net->m_bSampleArmed, 1);
    EXPECT_EQ(m_net->m_bChatOn, 1);
    EXPECT_EQ(m_net->FindSlot(300), 0) << "the players were read in";
    EXPECT_EQ(m_net->m_OwnedConnection, host::netConnections()[0].data);

    // A resumed game keeps the copy its save gave.
    m_net->LeaveSession();
    // A recognisable value in place of the connection data. The first join replaced the copy with
    // the layer's data, while this one has to survive because m_bResumedGame is set.
    m_net->m_OwnedConnection = {9};
    m_net->m_bResumedGame = 1;
    m_net->EnumerateSessions();
    ASSERT_EQ(m_net->JoinSession(), 1);
    EXPECT_EQ(m_net->m_OwnedConnection, std::vector<uint8_t>{9});
}

TEST_F(NetConnectionsTest, ThePeriodicRefreshRunsEveryTenSecondsUntilAnEnumerationTimesOut) {
    host::VirtualClock clock(1000);
    FakeNet& layer = Connected();
    layer.sessions = {Session(1, "Chicago")};
    // Polls every second of virtual time for a minute; the enumerations' times.
    std::vector<uint32_t> at;
    auto pollFor = [&](uint32_t ms) {
        RunOnVirtualTime(clock, [&] {
            const uint32_t end = host::tickCount() + ms;
            // The signed difference keeps the loop right when the tick count wraps. With end at 5
            // and the count at 0xFFFFFFFB the difference is -10, so the loop goes on.
            while (static_cast<int32_t>(host::tickCount() - end) < 0) {
                const int before = layer.enumerations;
                // Taken before Poll, because an enumeration inside it pauses and would shift the
                // recorded time.
                const uint32_t now = host::tickCount();
                m_net->Poll();
                if (layer.enumerations != before) at.push_back(now);
                host::sleepMs(1000);
            }
        });
    };
    pollFor(30000);
    // Even at the widest gap, enumerations at 0, 11200 and 22400 after the start fit into 30000,
    // which leaves two gaps to check.
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 10000u) << i;
        // 10000 for the interval, up to 1000 until the next poll and 200 for the pause after an
        // enumeration make 11200.
        EXPECT_LE(at[i] - at[i - 1], 11200u) << i;
    }
    layer.enumResult = host::NetResult::Timeout;
    // Longer than the widest gap of 11200, so at least one enumeration falls into this stretch and
    // meets the time-out.
    pollFor(12000);
    const size_t afterTimeOut = at.size();
    EXPECT_EQ(m_net->m_bSessionListUsable, 0);
    // At the earlier pace a minute would hold at least five refreshes, so an unchanged count is no
    // accident of timing.
    pollFor(60000);
    EXPECT_EQ(at.size(), afterTimeOut) << "no refresh after a time-out";
}

TEST_F(NetConnectionsTest, WithoutLobbySettingsTheLaunchIsSilentlyNothing) {
    EXPECT_EQ(m_net->LaunchFromLobby(), 0);
    // Without settings the launch ends before it even makes a layer object.
    EXPECT_TRUE(m_fakes.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_net->m_bLobbyInterface, 1) << "the lobby exists: the menu's multiplayer game raises no error";
    // Settings without a player name, and settings asking for neither create nor join.
    host::LobbyConnection settings;
    settings.provider = "Local network";
    settings.createSession = true;
    host::setLobbyConnection(settings);
    EXPECT_EQ(m_net->LaunchFromLobby(), 0);
    settings.createSession = false;
    settings.playerShortName = "Hanna";
    host::setLobbyConnection(settings);
    EXPECT_EQ(m_net->LaunchFromLobby(), 0);
    EXPECT_EQ(m_net->m_bLobby, 0);
    // An unknown service provider gives no address.
    settings.createSession = true;
    settings.provider = "Carrier pigeon";
    host::setLobbyConnection(settings);
    EXPECT_EQ(m_net->LaunchFromLobby(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetConnectionsTest, ALobbyNameIsCutToFourteenWithOtherCharactersBlanked) {
    CFrontEnd frontEnd(nullptr);
    g_pFrontEnd = &frontEnd;
    // The session keeps 14 characters and the leader's field 13, so the alphabet ends at n in one
    // and at m in the other. The exclamation mark and the hyphen become blanks, while digits and
    // the byte 0xF6 stay.
    const struct {
        const char* given;
        const char* kept;
        const char* leader;  // the leader's 13-character field
    } cases[] = {
        {"Hanna!", "Hanna ", "Hanna "},
        {"Abcdefghijklmnopqrst", "Abcdefghijklmn", "Abcdefghijklm"},
        {"J\xF6rg M-9", "J\xF6rg M 9", "J\xF6rg M 9"},
    };
    for (const auto& c : cases) {
        host::setLobbyConnection(LobbySettings(c.given, "", false, false));
        // A launch that has already succeeded answers 1 at once, so the flag is cleared to make
        // each case start from the beginning.
        m_net->m_bLobby = 0;
        EXPECT_EQ(m_net->LaunchFromLobby(), 0) << "neither create nor join";
        EXPECT_EQ(m_net->m_LobbyPlayerName, c.kept);
        EXPECT_STREQ(frontEnd.Leader().m_FirstName, c.leader);
    }
    g_pFrontEnd = nullptr;
}

TEST_F(NetConnectionsTest, ALobbyHostCreatesItsSessionOverTheProvidersAddress) {
    host::LobbyConnection settings = LobbySettings("Hanna", "The Chicago Outfit of 1929", true, false);
    // An address unlike the layer's own data, so the check of the connection below can tell which
    // of the two was used.
    settings.address = host::netAddressBlob("10.0.0.1", 1);
    host::setLobbyConnection(settings);
    // The layer's object is made by the connection list; it creates the own player.
    m_prepare = [](FakeNet& f) {
        f.createResult = host::NetResult::Ok;
        f.createId = 300;
        f.players = {{300, "Hanna"}};
    };
    ASSERT_EQ(m_net->LaunchFromLobby(), 1);
    ASSERT_EQ(m_fakes.size(), 1u);
    FakeNet& layer = *m_fakes[0];
    ASSERT_EQ(layer.connections.size(), 1u);
    EXPECT_EQ(layer.connections[0], host::netConnections()[0].data);
    // Index 1 is the "Lobby" entry. The launch records that one, although the data it connects
    // with is what the list holds at entry 3.
    EXPECT_EQ(m_net->m_ConnectionIndex, 1);
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Create);
    // Cut to 20 characters, like the names in the session list.
    EXPECT_EQ(layer.opens[0].second.name, "The Chicago Outfit o");
    EXPECT_EQ(m_net->m_bHost, 1);
    EXPECT_EQ(m_net->m_bLobby, 1);
    EXPECT_EQ(m_net->m_bLobbyInterface, 1);
    EXPECT_EQ(layer.createdNames, std::vector<std::string>{"Hanna"});
    // Asked again (the front end asks on every build), nothing is done twice.
    EXPECT_EQ(m_net->LaunchFromLobby(), 1);
    // Still one open: the second call returned 1 without creating another session.
    EXPECT_EQ(layer.opens.size(), 1u);
}

TEST_F(NetConnectionsTest, ALobbyClientJoinsTheLastSessionOfItsName) {
    host::setLobbyConnection(LobbySettings("Carl", "Chicago", false, true));
    m_prepare = [](FakeNet& f) {
        f.sessions = {Session(1, "Chicago"), Session(2, "Chicago 2"), Session(3, "Chicago")};
        f.createResult = host::NetResult::Ok;
        f.createId = 200;
        f.players = {{300, "Hanna"}, {200, "Carl"}};
    };
    host::VirtualClock clock(0);
    int result = -1;
    RunOnVirtualTime(clock, [&] { result = m_net->LaunchFromLobby(); });
    EXPECT_EQ(result, 1);
    FakeNet& layer = *m_fakes[0];
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Join);
    // Instances 1 and 3 share the wanted name, and the later one wins.
    EXPECT_EQ(layer.opens[0].second.instance, Guid(3));
    EXPECT_EQ(m_net->m_JoinedSessionName, "Chicago");
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    EXPECT_EQ(m_net->m_bLobby, 1);
}

TEST_F(NetConnectionsTest, ALobbyJoinFindingNoSessionInThirtySecondsStillSucceeds) {
    host::setLobbyConnection(LobbySettings("Carl", "Chicago", false, true));
    // The only session on offer has another name, so each search comes back without a match.
    m_prepare = [](FakeNet& f) { f.sessions = {Session(1, "Cicero")}; };
    host::VirtualClock clock(0);
    int result = -1;
    RunOnVirtualTime(clock, [&] { result = m_net->LaunchFromLobby(); });
    // The result is 1 although no session was joined; whoever needs to know has to ask
    // IsNetworkGame.
    EXPECT_EQ(result, 1);
    EXPECT_GE(clock.now(), 30000u);
    // The margin of 400 leaves room for a last round that begins just before the limit, with its
    // pause of 200 and the clock's steps of 100.
    EXPECT_LE(clock.now(), 30400u);
    // At 200 a round, 30000 allows about 150 enumerations; 100 leaves room for slower rounds.
    EXPECT_GE(m_fakes[0]->enumerations, 100) << "it kept looking";
    EXPECT_TRUE(m_fakes[0]->opens.empty());
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_bLobby, 1);
}

}  // namespace
