// The session layer in one process: several session objects on 127.0.0.1, each on its own
// port, as separate machines would be.
#include "host/net.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <set>
#include <thread>

#include "host/clock.h"
#include "net_peer.h"

namespace {

using host::NetResult;
using nettest::Peer;
using nettest::Received;

// An id of 0 stands for "whatever player". A player's message has system type 0 whatever its bytes
// hold, so text that happens to begin like a system message does not match a real type. The id is
// read at offset 8 and counts as 0 when the message is shorter than 12 bytes.
bool isSystemMessage(const Received& r, uint32_t type, uint32_t id = 0) {
    return r.systemType() == type && (id == 0 || r.systemId() == id);
}

// A blob made from an address and port has to give both back, and parsing has to refuse anything
// that is not exactly such a blob: one byte less, one byte more, a changed first byte, or nothing
// at all.
TEST(NetAddress, BlobsRoundTripAndOthersAreRefused) {
    const auto blob = host::netAddressBlob("127.0.0.1", 47624);
    std::string address;
    uint16_t port = 0;
    ASSERT_TRUE(host::netParseAddressBlob(blob.data(), blob.size(), address, port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 47624);
    EXPECT_FALSE(host::netParseAddressBlob(blob.data(), blob.size() - 1, address, port));
    // Each refusal starts from a fresh copy of the good blob, so one alteration at a time is
    // judged.
    auto longer = blob;
    longer.push_back('x');
    EXPECT_FALSE(host::netParseAddressBlob(longer.data(), longer.size(), address, port));
    auto other = blob;
    other[0] = 'X';
    EXPECT_FALSE(host::netParseAddressBlob(other.data(), other.size(), address, port));
    EXPECT_FALSE(host::netParseAddressBlob(nullptr, 0, address, port));
}

// The two environment variables belong to the whole process. They are cleared first so that values
// from the caller's shell cannot hide the defaults, and cleared again at the end so that later
// tests see the defaults too.
TEST(NetAddress, TheConnectionComesFromTheSettingsWithLoopbackByDefault) {
    ::unsetenv("HOST_NET_ADDRESS");
    ::unsetenv("HOST_NET_PORT");
    auto list = host::netConnections();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Local network");
    std::string address;
    uint16_t port = 0;
    ASSERT_TRUE(host::netParseAddressBlob(list[0].data.data(), list[0].data.size(), address, port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 47624);
    ::setenv("HOST_NET_ADDRESS", "localhost", 1);
    ::setenv("HOST_NET_PORT", "5000", 1);
    // The second call has to show the new values, so the settings must be read on each call and
    // not kept from the first. A host name is passed on as written: "localhost" comes back as
    // text, not as a number.
    list = host::netConnections();
    ASSERT_TRUE(host::netParseAddressBlob(list[0].data.data(), list[0].data.size(), address, port));
    EXPECT_EQ(address, "localhost");
    EXPECT_EQ(port, 5000);
    ::unsetenv("HOST_NET_ADDRESS");
    ::unsetenv("HOST_NET_PORT");
}

TEST(NetFaults, AreReadFromTheirSetting) {
    // The order of the entries is free. "bogus" has no value and "x" is no known fault; both are
    // passed over without ending the parse, as the entries after them still count.
    const host::NetFaults f = host::netParseFaults("drop=3,repeat=5,bogus,damage=7,offset=2,x=1,reorder=4");
    EXPECT_EQ(f.reorderEvery, 4u);
    EXPECT_EQ(f.dropEvery, 3u);
    EXPECT_EQ(f.repeatEvery, 5u);
    EXPECT_EQ(f.damageEvery, 7u);
    EXPECT_EQ(f.damageOffset, 2u);
    EXPECT_STREQ(host::netResultName(NetResult::BufferTooSmall), "BufferTooSmall");
    EXPECT_STREQ(host::netResultName(NetResult::NoNewPlayers), "NoNewPlayers");
}

// The steps build on each other: first every call is refused for want of a connection, then a bad
// blob is refused, then a good one is accepted once. The last checks show what a connection
// without a session answers.
TEST(NetConnection, IsInitialisedOnceAndNeededForEverything) {
    auto net = host::createNetSession();
    host::NetSessionDesc d;
    EXPECT_EQ(net->open(host::NetOpen::Create, d), NetResult::NoConnection);
    EXPECT_EQ(net->enumSessions(nettest::testApplication(), 10, 0, nullptr), NetResult::NoConnection);
    host::NetCaps caps;
    EXPECT_EQ(net->getCaps(caps), NetResult::NoConnection);
    const uint8_t junk[3] = {1, 2, 3};
    // A refused blob must leave the object uninitialised, or the good blob that follows would get
    // AlreadyInitialised instead of Ok.
    EXPECT_EQ(net->initializeConnection(junk, sizeof junk), NetResult::InvalidParams);
    const auto blob = host::netAddressBlob("127.0.0.1", 0);
    EXPECT_EQ(net->initializeConnection(blob.data(), blob.size()), NetResult::Ok);
    EXPECT_EQ(net->initializeConnection(blob.data(), blob.size()), NetResult::AlreadyInitialised);
    EXPECT_EQ(net->getCaps(caps), NetResult::Ok);
    EXPECT_TRUE(caps.guaranteed);
    EXPECT_EQ(caps.maxPlayers, 4u);
    host::NetPlayerId from = 0, to = 0;
    uint32_t size = 0;
    // With a connection but no session, receiving just finds nothing, while sending is still
    // refused with NoConnection and there is no host player, which reads as 0.
    EXPECT_EQ(net->receive(from, to, nullptr, size), NetResult::NoMessages);
    EXPECT_EQ(net->send(1, 0, 0, "x", 1), NetResult::NoConnection);
    EXPECT_EQ(net->hostPlayer(), 0u);
}

// A host and two clients.
class NetSessionTest : public testing::Test {
protected:
    // The host takes whatever port is free, so tests running side by side do not collide; the port
    // is then read back from the host player's address. Peer::port() gives 0 on failure, hence the
    // last check. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_host.host(0));
        m_port = m_host.port();
        ASSERT_NE(m_port, 0);
    }
    // Anna joins before Bert, and tests rely on that order: her id is the lower one and she is the
    // one to take over from the host. The two waits also use up the messages queued before Bert's
    // arrival, because until() discards what does not match.
    void joinBoth() {
        ASSERT_TRUE(m_a.connect(m_port));
        ASSERT_TRUE(m_a.join("Anna"));
        ASSERT_TRUE(m_b.connect(m_port));
        ASSERT_TRUE(m_b.join("Bert"));
        // Everyone has heard of everyone.
        ASSERT_TRUE(m_host.until([&](auto& r) { return isSystemMessage(r, host::kNetSysCreatePlayer, m_b.id); }));
        ASSERT_TRUE(m_a.until([&](auto& r) { return isSystemMessage(r, host::kNetSysCreatePlayer, m_b.id); }));
    }

    // GoogleTest builds a new fixture for each test, so no session, id or queued message carries
    // over. The clients start without a connection; a test calls joinBoth() or connects them
    // itself.
    Peer m_host, m_a, m_b;
    uint16_t m_port = 0;
};

TEST_F(NetSessionTest, EnumerationFindsTheSessionUntilNewPlayersAreDisabled) {
    ASSERT_TRUE(m_a.connect(m_port));
    std::vector<host::NetSessionDesc> found;
    // One enumeration may come back without an answer, so up to ten are made before the test gives
    // up.
    for (int i = 0; i < 10 && found.empty(); ++i) found = m_a.sessions(host::kNetEnumAvailable);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].name, "Test session");
    // The host's own player is the one counted. Anna has a connection here but has not joined.
    EXPECT_EQ(found[0].currentPlayers, 1u);
    EXPECT_EQ(found[0].maxPlayers, 4u);
    EXPECT_EQ(found[0].flags, host::kNetSessionKeepAlive | host::kNetSessionMigrateHost);
    // Another application's sessions are not listed.
    host::NetGuid other;
    int calls = 0;
    // The comma expression counts the call and then returns true. Finding nothing is not an error:
    // the result is still Ok.
    EXPECT_EQ(m_a.net->enumSessions(other, 300, 0, [&](auto&) { return ++calls, true; }), NetResult::Ok);
    EXPECT_EQ(calls, 0);

    // The description is read, given one more flag and written back, so the name and the other
    // flags stay as they were.
    host::NetSessionDesc d;
    ASSERT_EQ(m_host.net->getSessionDesc(d), NetResult::Ok);
    d.flags |= host::kNetSessionNewPlayersDisabled;
    ASSERT_EQ(m_host.net->setSessionDesc(d), NetResult::Ok);
    EXPECT_TRUE(m_a.sessions(host::kNetEnumAvailable).empty());
    // Without the filter the session is still listed, which shows that the empty list above came
    // from the flag and not from a host that did not answer. The refusal then comes when the
    // session is opened.
    found = m_a.sessions();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(m_a.net->open(host::NetOpen::Join, found[0]), NetResult::NoNewPlayers);
}

TEST_F(NetSessionTest, PlayersGetIncreasingIdsThatEveryMachineListsAlike) {
    ASSERT_TRUE(m_a.connect(m_port));
    // The players of a session not joined.
    std::vector<host::NetSessionDesc> found;
    for (int i = 0; i < 10 && found.empty(); ++i) found = m_a.sessions();
    ASSERT_FALSE(found.empty());
    std::vector<host::NetPlayerInfo> remote;
    // Passing an instance asks about a session this machine is not in; a null pointer, as used
    // further down, asks about its own.
    ASSERT_EQ(m_a.net->enumPlayers(&found[0].instance, remote), NetResult::Ok);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].id, m_host.id);
    EXPECT_EQ(remote[0].name, "Host");

    ASSERT_TRUE(m_a.join("Anna"));
    ASSERT_TRUE(m_b.connect(m_port));
    ASSERT_TRUE(m_b.join("Bert"));
    EXPECT_NE(m_host.id, 0u);
    EXPECT_GT(m_a.id, m_host.id);
    EXPECT_GT(m_b.id, m_a.id);
    // Anna learns of Bert by message, so her list is compared only once that message is in.
    ASSERT_TRUE(m_a.until([&](auto& r) { return isSystemMessage(r, host::kNetSysCreatePlayer, m_b.id); }));
    std::vector<host::NetPlayerInfo> onHost, onA, onB;
    ASSERT_EQ(m_host.net->enumPlayers(nullptr, onHost), NetResult::Ok);
    ASSERT_EQ(m_a.net->enumPlayers(nullptr, onA), NetResult::Ok);
    ASSERT_EQ(m_b.net->enumPlayers(nullptr, onB), NetResult::Ok);
    ASSERT_EQ(onHost.size(), 3u);
    // The lists are compared position by position, so the order of the players has to agree as
    // well as their ids and names.
    for (const auto* list : {&onA, &onB}) {
        ASSERT_EQ(list->size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*list)[i].id, onHost[i].id);
            EXPECT_EQ((*list)[i].name, onHost[i].name);
        }
    }

    // A player who leaves is reported with its id at offset 8; its id is not given again.
    const host::NetPlayerId bert = m_b.id;
    // Destroying the player does not end Bert's part in the session: the same object creates
    // another player below without joining again.
    ASSERT_EQ(m_b.net->destroyPlayer(bert), NetResult::Ok);
    Received r;
    ASSERT_TRUE(m_a.until([&](auto& m) { return isSystemMessage(m, host::kNetSysDestroyPlayer); }, &r));
    EXPECT_EQ(r.systemId(), bert);
    // The whole message is 16 bytes, with the type in bytes 0 to 3 and the id in bytes 8 to 11.
    EXPECT_EQ(r.bytes.size(), 16u);
    ASSERT_TRUE(m_host.until([&](auto& m) { return isSystemMessage(m, host::kNetSysDestroyPlayer, bert); }));
    host::NetPlayerId again = 0;
    ASSERT_EQ(m_b.net->createPlayer("Bert", m_b.event, again), NetResult::Ok);
    EXPECT_GT(again, bert);
}

TEST_F(NetSessionTest, MessagesReachOneOrAllAndClientsKeepTheirIdsThroughTheHost) {
    joinBoth();
    ASSERT_TRUE(m_a.send(m_b.id, "a to b"));
    Received r;
    ASSERT_TRUE(m_b.until([](auto& m) { return m.from != 0; }, &r));
    // Both clients connected to the host's port, yet the message has to carry Anna's id as its
    // sender and not the host's.
    EXPECT_EQ(r.from, m_a.id);
    EXPECT_EQ(r.to, m_b.id);
    EXPECT_EQ(r.text(), "a to b");

    ASSERT_TRUE(m_b.send(host::kNetAllPlayers, "b to all", false));
    for (Peer* p : {&m_host, &m_a}) {
        ASSERT_TRUE(p->until([](auto& m) { return m.from != 0; }, &r));
        EXPECT_EQ(r.from, m_b.id);
        // Each receiver sees its own id as the recipient, not the id for all players that Bert
        // sent to.
        EXPECT_EQ(r.to, p->id);
        EXPECT_EQ(r.text(), "b to all");
    }
    ASSERT_TRUE(m_host.send(m_a.id, "host to a"));
    ASSERT_TRUE(m_a.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.from, m_host.id);
    EXPECT_EQ(r.text(), "host to a");
    // Guaranteed messages arrive whole and in order.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(m_a.send(m_host.id, "n" + std::to_string(i)));
    // The wait takes the next player's message whatever its text, so a lost, doubled or swapped
    // one shows up as a wrong number at that step.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(m_host.until([](auto& m) { return m.from != 0; }, &r));
        EXPECT_EQ(r.text(), "n" + std::to_string(i));
    }
    // The sender's own machine gets no copy of a message to all.
    host::NetPlayerId from = 0, to = 0;
    uint32_t size = 0;
    // A waiting message with any content would not fit the empty buffer and would give another
    // result, so NoMessages means that nothing is queued.
    EXPECT_EQ(m_b.net->receive(from, to, nullptr, size), NetResult::NoMessages);
}

TEST_F(NetSessionTest, ReceiveAsksForTheSizeAndSendChecksItsArguments) {
    joinBoth();
    Received skip;
    // With a wait of 0, next() returns false as soon as the queue is empty, so this takes out the
    // system messages left over from joining and the size asked for below is that of Anna's text.
    while (m_host.next(skip, 0)) {
    }
    ASSERT_TRUE(m_a.send(m_host.id, "twelve bytes"));
    host::NetPlayerId from = 0, to = 0;
    uint32_t size = 0;
    NetResult res = NetResult::NoMessages;
    // A wake-up of the event is no proof that a message is there, so receive is asked again after
    // each one.
    while ((res = m_host.net->receive(from, to, nullptr, size)) == NetResult::NoMessages)
        ASSERT_TRUE(m_host.event->wait(nettest::kWaitMs));
    ASSERT_EQ(res, NetResult::BufferTooSmall);
    EXPECT_EQ(from, m_a.id);
    EXPECT_EQ(size, 12u);
    uint8_t small[4];
    uint32_t smallSize = sizeof small;
    // A buffer that is too small leaves the message in the queue and has its size replaced by the
    // one needed: 4 goes in, 12 comes out. The same message can then be fetched below.
    EXPECT_EQ(m_host.net->receive(from, to, small, smallSize), NetResult::BufferTooSmall);
    EXPECT_EQ(smallSize, 12u);
    uint8_t buf[12];
    // size still holds the 12 from the first call, and a buffer of exactly that length is enough.
    // The successful call removes the message, so the next one finds none.
    ASSERT_EQ(m_host.net->receive(from, to, buf, size), NetResult::Ok);
    EXPECT_EQ(std::memcmp(buf, "twelve bytes", 12), 0);
    EXPECT_EQ(m_host.net->receive(from, to, buf, size), NetResult::NoMessages);
    // One byte above the limit is the smallest message that has to be refused.
    std::vector<uint8_t> big(host::kNetMaxMessage + 1);
    EXPECT_EQ(m_a.net->send(m_a.id, 0, 0, big.data(), static_cast<uint32_t>(big.size())), NetResult::SendTooBig);
    EXPECT_EQ(m_a.net->send(m_host.id, 0, 0, "x", 1), NetResult::InvalidPlayer);  // not its own player
    EXPECT_EQ(m_a.net->send(m_a.id, 999999, 0, "x", 1), NetResult::InvalidPlayer);
    // Anna is a client, and changing the session's description is left to the host.
    EXPECT_EQ(m_a.net->setSessionDesc(host::NetSessionDesc{}), NetResult::AccessDenied);
}

TEST_F(NetSessionTest, TestsCanDropRepeatAndDamageUnguaranteedMessages) {
    joinBoth();
    host::NetFaults f;
    f.dropEvery = 3;
    f.repeatEvery = 4;
    f.damageEvery = 5;
    f.damageOffset = 1;
    // The faults are set on the receiving side, so Anna's sends all succeed and the host's
    // counters tell what became of the messages.
    m_host.net->setFaults(f);
    // Taking i % 10 keeps each text three bytes long, so the damage at offset 1 falls on the
    // digit. The tenth is sent as "m0x", the eleventh as "m1x" again.
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(m_a.send(m_host.id, "m" + std::to_string(i % 10) + "x", false));
    ASSERT_TRUE(m_a.send(m_host.id, "end"));  // guaranteed: meets no fault
    std::vector<std::string> got;
    Received r;
    while (m_host.until([](auto& m) { return m.from != 0; }, &r) && r.text() != "end") got.push_back(r.text());
    // 12 sent: 3, 6, 9, 12 lost; 4 and 8 twice; 5 and 10 damaged in their second byte.
    const std::vector<std::string> expected = {"m1x", "m2x", "m4x", "m4x", std::string("m") + char('5' ^ 0xFF) + "x",
                                               "m7x", "m8x", "m8x", std::string("m") + char('0' ^ 0xFF) + "x", "m1x"};
    // Damage inverts all bits of the byte: the digit 5, 0x35, arrives as 0xCA, and the digit 0,
    // 0x30, as 0xCF.
    EXPECT_EQ(got, expected);
    // The twelfth message is due for both dropping and repeating, and dropping wins. That leaves
    // four drops (3, 6, 9, 12) but two repeats (4, 8).
    const host::NetStats s = m_host.net->stats();
    EXPECT_EQ(s.droppedByFault, 4u);
    EXPECT_EQ(s.repeatedByFault, 2u);
    EXPECT_EQ(s.damagedByFault, 2u);

    // Every second one arrives after the message that follows it, guaranteed or not.
    host::NetFaults late;
    late.reorderEvery = 2;
    m_host.net->setFaults(late);
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(m_a.send(m_host.id, "r" + std::to_string(i), false));
    ASSERT_TRUE(m_a.send(m_host.id, "end"));
    got.clear();
    while (m_host.until([](auto& m) { return m.from != 0; }, &r) && r.text() != "r4") got.push_back(r.text());
    // r2 is held back until r3 has passed and r4 until "end" has passed. The loop therefore stops
    // at r4, the last to arrive, and "end" is in the list this time.
    EXPECT_EQ(got, (std::vector<std::string>{"r1", "r3", "r2", "end"}));
    EXPECT_EQ(m_host.net->stats().reorderedByFault, 2u);
}

// A machine that speaks the transport but not the session's language.
class Rogue {
public:
    // A null address makes an ENet host that takes no incoming connections, here with one peer and
    // two channels. The connection is completed only while the host is serviced, hence the loop.
    // On a timeout m_connected stays false, so a test checks connected() before it sends.
    explicit Rogue(uint16_t port) {
        enet_initialize();
        m_host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = port;
        m_peer = enet_host_connect(m_host, &a, 2, 0);
        ENetEvent ev;
        const uint64_t end = host::tickCount64() + nettest::kWaitMs;
        while (!m_connected && host::tickCount64() < end)
            if (enet_host_service(m_host, &ev, 50) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) m_connected = true;
    }
    // Destroying the ENet host also frees its peer, and the other side is sent no disconnect.
    ~Rogue() { enet_host_destroy(m_host); }
    bool connected() const { return m_connected; }
    void send(std::vector<uint8_t> bytes) {
        // ENet copies the bytes into the packet, so the vector may go when the call returns.
        // Reliable packets on one channel arrive in the order sent, which the forgery test needs.
        // The flush sends at once instead of at the next servicing.
        enet_peer_send(m_peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    /// Services the connection until `done` (real-time bound).
    template <class Done>
    bool serviceUntil(Done done) {
        ENetEvent ev;
        const uint64_t end = host::tickCount64() + nettest::kWaitMs;
        // Servicing keeps acknowledgements and resends going while the test waits for the other
        // side. A received packet belongs to the receiver and has to be destroyed. The condition
        // is checked once more at the end, so one met just at the bound still counts.
        while (!done() && host::tickCount64() < end)
            if (enet_host_service(m_host, &ev, 20) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        return done();
    }
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    bool m_connected = false;
};

// Puts the lowest byte first, as the session's messages have it: 0x01020304 becomes 04 03 02 01.
std::vector<uint8_t> le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(NetSessionTest, MalformedAndForgedDatagramsAreDroppedAndCounted) {
    joinBoth();
    Rogue rogue(m_port);
    ASSERT_TRUE(rogue.connected());
    // A data message has its kind, 20, and one more byte, then the sender's id at offset 2, the
    // recipient's at offset 6 and the text from offset 10. The entries break this form, or keep it
    // with a sender the connection may not use.
    const std::vector<std::vector<uint8_t>> bad = {
        {},                                                     // empty
        {20},                                                   // data without its header
        cat({{20, 1}, le32(m_a.id)}),                           // data cut inside the recipient
        cat({{20, 1}, le32(0), le32(m_host.id), {'x'}}),        // from the system
        cat({{20, 1}, le32(m_a.id), le32(m_host.id), {'x'}}),   // before joining
        {99, 1, 2, 3},                                          // unknown kind
        {10, 1, 2},                                             // join cut short
    };
    for (const auto& b : bad) rogue.send(b);
    const uint32_t expected = static_cast<uint32_t>(bad.size()) - 1;  // ENet drops the empty one itself
    // Seven are sent and six have to be counted. The rogue is serviced meanwhile, as its packets
    // may need resending.
    EXPECT_TRUE(rogue.serviceUntil([&] { return m_host.net->stats().rejectedDatagrams >= expected; }));

    // A joined client forging another's id, or sending what only a host sends.
    std::vector<host::NetSessionDesc> found = m_a.sessions();
    ASSERT_FALSE(found.empty());
    // A join request is its kind, 10, followed by the 16 bytes of the session's instance id, which
    // an ordinary enumeration gives away.
    std::vector<uint8_t> join = {10};
    join.insert(join.end(), found[0].instance.bytes, found[0].instance.bytes + 16);
    // The count is taken after the first batch has been dealt with, so the two forgeries have to
    // raise it by 2.
    const uint32_t before = m_host.net->stats().rejectedDatagrams;
    rogue.send(join);  // the transport keeps the order: it is in before the forgeries
    // These are the same ids as in the batch above, but now from a connection that has joined:
    // being in the session must not allow it to speak as Anna.
    rogue.send(cat({{20, 1}, le32(m_a.id), le32(m_host.id), {'f', 'o', 'r', 'g', 'e', 'd'}}));
    rogue.send({12, 7, 0, 0, 0});  // "accepted": a host's word
    EXPECT_TRUE(rogue.serviceUntil([&] { return m_host.net->stats().rejectedDatagrams >= before + 2; }));

    // Connectionless datagrams with the session's mark but not its form.
    const uint8_t marked[] = {'Q', 'N', 'T', '1', 1, 0};
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    a.port = m_port;
    ENetBuffer buf{const_cast<uint8_t*>(marked), sizeof marked};
    const uint32_t before2 = m_host.net->stats().rejectedDatagrams;
    // This goes out through the ENet host's raw socket, past the connection, so it reaches the
    // session's port as a plain datagram outside ENet's protocol.
    enet_socket_send(rogue.m_host->socket, &a, &buf, 1);
    EXPECT_TRUE(rogue.serviceUntil([&] { return m_host.net->stats().rejectedDatagrams > before2; }));

    // The session is none the worse.
    Received r;
    ASSERT_TRUE(m_a.send(m_host.id, "still here"));
    // The wait stops at the first player's message in the host's queue. That it is Anna's new text
    // also shows that none of the forged ones was delivered.
    ASSERT_TRUE(m_host.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.from, m_a.id);
    EXPECT_EQ(r.text(), "still here");
}

TEST_F(NetSessionTest, AMachineTakesOneSeatAndIdleConnectionsAreClosedInTime) {
    // The clock is in place before any client connects, so that the test can move the idle time
    // forward by itself instead of waiting for it.
    host::VirtualClock clock(1000);
    ASSERT_TRUE(m_a.connect(m_port));
    ASSERT_TRUE(m_a.join("Anna"));
    host::NetPlayerId second = 0;
    // The refused call leaves the id it was given untouched, so it is still 0.
    EXPECT_EQ(m_a.net->createPlayer("Anna again", m_a.event, second), NetResult::CantAddPlayer);
    EXPECT_EQ(second, 0u);
    // A machine that joins and takes no seat, and a connection that never joins.
    ASSERT_TRUE(m_b.connect(m_port));
    std::vector<host::NetSessionDesc> found = m_b.sessions();
    ASSERT_FALSE(found.empty());
    // Opening without creating a player is what sets this machine apart from Peer::join(), which
    // does both.
    ASSERT_EQ(m_b.net->open(host::NetOpen::Join, found.front()), NetResult::Ok);
    Rogue rogue(m_port);
    ASSERT_TRUE(rogue.connected());
    // Its side of the handshake reaches the host, which counts from then on.
    ENetEvent ev;
    for (int i = 0; i < 25; ++i) enet_host_service(rogue.m_host, &ev, 20);
    // The limit is closed in from both sides: after 9000 the machine without a seat must still be
    // in, and after 11000 in all it must be out.
    clock.advance(9000);
    Received r;
    EXPECT_FALSE(m_b.next(r, 0)) << "not before its time";
    clock.advance(2000);
    // Without a player it has no receive event: its queue is looked at in real time.
    bool lost = false;
    // Up to 500 rounds with a pause of 20 ms give about ten seconds. The inner loop stops at the
    // loss message, so a later message cannot set the flag back to false.
    for (int i = 0; i < 500 && !lost; ++i) {
        while (!lost && m_b.next(r, 0)) lost = isSystemMessage(r, host::kNetSysSessionLost);
        if (!lost) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(lost) << "the machine that took no seat";
    bool closed = false;
    const uint64_t end = host::tickCount64() + nettest::kWaitMs;
    // Each event sets the flag anew and the loop ends at the first disconnect, so events of
    // another kind before it do no harm.
    for (int i = 0; i < 500 && !closed && host::tickCount64() < end; ++i)
        if (enet_host_service(rogue.m_host, &ev, 20) > 0) closed = ev.type == ENET_EVENT_TYPE_DISCONNECT;
    EXPECT_TRUE(closed) << "the connection that never joined";
    // The seated machine stays.
    ASSERT_TRUE(m_a.send(m_host.id, "still here"));
    ASSERT_TRUE(m_host.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.text(), "still here");
}

// The host closes in an orderly way here. Anna, who joined first, has to become host, and Bert has
// to follow her without joining again or changing his id.
TEST_F(NetSessionTest, WhenTheHostLeavesTheFirstClientTakesOverAndTheOtherStays) {
    joinBoth();
    const host::NetPlayerId hostId = m_host.id;
    // Every machine knows the host's player, the host too.
    for (Peer* p : {&m_host, &m_a, &m_b}) EXPECT_EQ(p->net->hostPlayer(), hostId);
    ASSERT_EQ(m_host.net->close(), NetResult::Ok);
    // Both hear the host leave; only the machine that joined first becomes host.
    ASSERT_TRUE(m_a.until([&](auto& r) { return isSystemMessage(r, host::kNetSysDestroyPlayer, hostId); }));
    // Because until() discards what it passes over, this also checks the order: the host's
    // departure has to be reported before Anna is told that she is the host.
    ASSERT_TRUE(m_a.until([&](auto& r) { return isSystemMessage(r, host::kNetSysHost); }));
    ASSERT_TRUE(m_a.send(host::kNetAllPlayers, "new host here"));
    Received r;
    // The wait also ends on a message that would make Bert the host. Its sender is 0, so the check
    // below would fail instead of the mistake being skipped unseen.
    ASSERT_TRUE(m_b.until([](auto& m) { return m.from != 0 || m.systemType() == host::kNetSysHost; }, &r));
    EXPECT_EQ(r.from, m_a.id);
    EXPECT_EQ(r.text(), "new host here");
    EXPECT_EQ(m_a.net->hostPlayer(), m_a.id);
    EXPECT_EQ(m_b.net->hostPlayer(), m_a.id);
    // The other client kept its id and talks to the new host.
    ASSERT_TRUE(m_b.send(m_a.id, "hello"));
    ASSERT_TRUE(m_a.until([](auto& m) { return m.from != 0; }, &r));
    EXPECT_EQ(r.from, m_b.id);
    std::vector<host::NetPlayerInfo> players;
    ASSERT_EQ(m_b.net->enumPlayers(nullptr, players), NetResult::Ok);
    // The old host's player has gone from the list, and the two left keep their ids and their
    // order.
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].id, m_a.id);
    EXPECT_EQ(players[1].id, m_b.id);
    // New players get ids never given before.
    Peer late;
    // The new host listens on a port of its own, so the newcomer connects to Anna's port and not
    // to the fixture's m_port.
    ASSERT_TRUE(late.connect(m_a.port()));
    ASSERT_TRUE(late.join("Late"));
    // The new host has to carry on the numbering from where the old one stopped, although it gave
    // out none of the earlier ids.
    EXPECT_GT(late.id, m_b.id);
}

TEST(NetSessionWithoutMigration, TheClientsLoseTheSessionWithTheHost) {
    Peer hostPeer, client;
    // Peer::host() allows migration by default, as the fixture's host does, so this test sets up
    // its own host with the keep-alive flag alone.
    ASSERT_TRUE(hostPeer.host(0, host::kNetSessionKeepAlive));
    ASSERT_TRUE(client.connect(hostPeer.port()));
    ASSERT_TRUE(client.join("Anna"));
    ASSERT_EQ(hostPeer.net->close(), NetResult::Ok);
    ASSERT_TRUE(client.until([](auto& r) { return isSystemMessage(r, host::kNetSysSessionLost); }));
    // Once the session is lost, sending is refused just as it was before there was a session, even
    // with the player's former id.
    EXPECT_EQ(client.net->send(client.id, 0, 0, "x", 1), NetResult::NoConnection);
}

}  // namespace
