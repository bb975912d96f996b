// The session object against a session layer the test plays: framing, reliable delivery,
// the duplicate window, the dispatcher's checks and handlers, the pumps and the queries.
#include "net/net_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "city/city.h"
#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/registry.h"
#include "net/net_messages.h"
#include "net_fake.h"

namespace {

using nettest::FakeNet;
using nettest::Framed;
namespace msg = netmsg;

constexpr uint32_t kSessionHanna = 300, kSessionCarl = 200, kSessionDora = 100;

class NetSessionTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("net-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        m_fake->players = {{kSessionDora, "Dora"}, {kSessionCarl, "Carl"}, {kSessionHanna, "Hanna"}};
    }
    void TearDown() override {
        m_net.reset();
        host::setRegistryFile("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void AsHost() {
        m_net->ResetForHost(kSessionHanna);
        m_fake->sent.clear();
    }
    void AsClient() {
        m_net->ResetForClient(kSessionCarl);
        m_net->m_HostId = kSessionHanna;
        m_fake->hostPlayerId = kSessionHanna;
        m_fake->sent.clear();
    }
    /// A message from another machine; without a sequence each one carries a fresh number, as
    /// every new message of a peer does.
    int Deliver(uint32_t from, std::vector<uint8_t> m, uint32_t sequence = 0) {
        auto framed = Framed(std::move(m), sequence ? sequence : m_nextSequence++);
        return m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    int Slot(uint32_t id) const { return m_net->FindSlot(id); }
    size_t Acks() const { return m_fake->of(msg::kAcknowledgement).size(); }

    std::filesystem::path m_dir;
    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_nextSequence = 10000;
};

TEST_F(NetSessionTest, TheCheckWordIsTheMeanByteAfterIt) {
    const uint8_t abc[] = {0, 0, 0x61, 0x62, 0x63};
    EXPECT_EQ(CNetSession::ComputeCheckWord(abc, sizeof abc), 98);
    AsHost();
    // Two bytes hold no check word over anything: rejected, not counted.
    const uint8_t two[] = {0, 0};
    EXPECT_EQ(m_net->DispatchMessage(kSessionCarl, two, 2), 0);
    EXPECT_EQ(m_net->CheckSum, 0u);
    // A damaged message is counted and not acknowledged, so that its sender sends it again.
    auto m = Framed(msg::HeaderOnly(msg::kPauseRequest));
    m[5] ^= 0x40;
    EXPECT_EQ(m_net->DispatchMessage(kSessionCarl, m.data(), static_cast<uint32_t>(m.size())), 0);
    EXPECT_EQ(m_net->CheckSum, 1u);
    EXPECT_EQ(Acks(), 0u);
    EXPECT_EQ(m_net->m_bAnyPaused, 0);
    // Numbers outside the catalogue are ignored without an answer.
    EXPECT_EQ(Deliver(kSessionCarl, msg::HeaderOnly(31)), 1);
    EXPECT_EQ(Deliver(kSessionCarl, msg::HeaderOnly(2)), 1);
    EXPECT_EQ(Acks(), 0u);
}

TEST_F(NetSessionTest, AMessageShorterThanItsCatalogueLengthIsCountedAndNotAnswered) {
    for (bool host : {true, false}) {
        host ? AsHost() : AsClient();
        for (int n = 1; n <= msg::kMessageCount; ++n) {
            if (n == 2) continue;
            const msg::Entry* e = msg::Find(n);
            std::vector<uint8_t> m(e->length - 1, 0);
            m[2] = uint8_t(n);
            const uint32_t before = m_net->CheckSum;
            m_fake->sent.clear();
            EXPECT_EQ(Deliver(kSessionCarl, m), 0) << n;
            EXPECT_EQ(m_net->CheckSum, before + 1) << n;
            EXPECT_TRUE(m_fake->sent.empty()) << n;
        }
        // A chat text must end inside the message.
        std::vector<uint8_t> chat = msg::Chat("hello");
        chat.back() = '!';
        m_fake->sent.clear();
        EXPECT_EQ(Deliver(kSessionCarl, chat), 0);
        EXPECT_FALSE(m_net->m_LastChatText.has_value());
    }
}

TEST_F(NetSessionTest, EveryMessageIsWrittenAtItsCatalogueLength) {
    PlayerSetup setups[4];
    GameOptions options;
    const uint8_t record[6] = {1, 2, 3, 4, 5, 6};
    msg::SlotTable table;
    struct Case {
        int number;
        std::vector<uint8_t> m;
    };
    const std::vector<Case> cases = {
        {1, msg::Word(1, 2)},
        {3, msg::HostAnnouncement(1, 2)},
        {4, msg::HeaderOnly(4)},
        {5, msg::Word(5, 1)},
        {6, msg::HeaderOnly(6)},
        {7, msg::SlotTableMessage(table)},
        {8, msg::PlayerSetupMessage(setups[0], 1)},
        {9, msg::GameStart(1, setups)},
        {10, msg::TurnTick(1, 2, 3)},
        {11, msg::Word(11, 1)},
        {12, msg::Word(12, 1)},
        {13, msg::HeaderOnly(13)},
        {14, msg::Word(14, 1)},
        {15, msg::HeaderOnly(15)},
        {16, msg::Word(16, 1)},
        {17, msg::Word(17, 1)},
        {18, msg::Word(18, 1)},
        {19, msg::Record(19, record, 0)},
        {20, msg::CommandBatch(0, record, 0)},
        {21, msg::Record(21, record, 0)},
        {22, msg::Record(22, record, 0)},
        {23, msg::Word(23, 1)},
        {24, msg::PendingCount(1, 0)},
        {25, msg::CatchUpVerdict(1, 0)},
        {26, msg::ResumedPlayer(1, 2)},
        {27, msg::HeaderOnly(27)},
        {28, msg::Chat("")},
        {29, msg::HeaderOnly(29)},
        {30, msg::MultiplayerOptions(options)},
    };
    ASSERT_EQ(cases.size(), 29u);
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.size(), msg::Find(c.number)->length) << c.number;
        EXPECT_EQ(msg::Get16(c.m.data() + 2), c.number);
        EXPECT_TRUE(msg::LengthOk(c.number, c.m.data(), static_cast<uint32_t>(c.m.size()))) << c.number;
    }
    EXPECT_EQ(msg::Record(19, record, 6).size(), 14u);
    EXPECT_EQ(msg::CommandBatch(1, record, 6).size(), 18u);
}

TEST_F(NetSessionTest, PayloadsKeepTheirFieldsLittleEndianAtTheirOffsets) {
    PlayerSetup s;
    s.m_Details.m_Flags = 0x81;
    s.m_Details.m_EthnicGroup = 7;
    s.m_Details.m_Kind = 30;
    s.m_Details.m_Face = 0x8123;
    s.m_Colour = 2;
    std::strcpy(s.m_FirstName, "Luigi");
    std::strcpy(s.m_SecondName, "Rossi");
    std::strcpy(s.m_NickName, "Lucky");
    s.m_LastMaleHead = 12;
    s.m_LastFemaleHead = 34;
    const auto m = msg::PlayerSetupMessage(s, 3);
    EXPECT_EQ(m[8], 0x81);
    EXPECT_EQ(m[9], 7);
    EXPECT_EQ(msg::Get32(m.data() + 16), 30u);
    EXPECT_EQ(msg::Get32(m.data() + 20), 0x8123u);
    EXPECT_EQ(m[40], 3);  // the sender's colour replaces the record's
    EXPECT_STREQ(reinterpret_cast<const char*>(m.data() + 41), "Luigi");
    EXPECT_STREQ(reinterpret_cast<const char*>(m.data() + 55), "Rossi");
    EXPECT_STREQ(reinterpret_cast<const char*>(m.data() + 69), "Lucky");
    EXPECT_EQ(msg::Get32(m.data() + 84), 12u);
    EXPECT_EQ(msg::Get32(m.data() + 88), 34u);
    // A peer's name without its end is cut inside its field.
    auto bad = m;
    std::memset(bad.data() + 41, 'x', 14);
    PlayerSetup back;
    msg::ReadPlayerSetup(bad.data() + 8, back);
    EXPECT_EQ(std::strlen(back.m_FirstName), 13u);
    EXPECT_STREQ(back.m_SecondName, "Rossi");

    GameOptions o;
    o.m_GameType = 2;
    o.m_WealthGoal = 250000;
    o.m_ScreenRes = 800;
    o.m_Opponents = 3;
    o.m_StartingMoney = 5000;
    o.m_ScenarioIndex = 9;
    const auto om = msg::MultiplayerOptions(o);
    EXPECT_EQ(om[8], 2);
    EXPECT_EQ(msg::Get32(om.data() + 16), 250000u);
    EXPECT_EQ(msg::Get32(om.data() + 24), 800u);
    EXPECT_EQ(om[29], 3);
    EXPECT_EQ(msg::Get32(om.data() + 32), 5000u);
    EXPECT_EQ(om[44], 9);
    GameOptions ob;
    msg::ReadGameOptions(om.data() + 8, ob);
    EXPECT_EQ(ob.m_WealthGoal, 250000);
    EXPECT_EQ(ob.m_ScenarioIndex, 9);

    msg::SlotTable t;
    t.id[1] = 0x01020304;
    t.colour[2] = 3;
    t.gang[3] = 4;
    t.awaiting[0] = 1;
    t.ready[1] = 1;
    t.loaded[2] = 1;
    t.identity[3] = 99;
    t.checksum = 0xCAFE;
    const auto tm = msg::SlotTableMessage(t);
    EXPECT_EQ(tm[12], 0x04);
    EXPECT_EQ(tm[15], 0x01);
    EXPECT_EQ(tm[26], 3);
    EXPECT_EQ(tm[31], 4);
    EXPECT_EQ(msg::Get32(tm.data() + 32), 1u);
    EXPECT_EQ(msg::Get32(tm.data() + 68), 1u);
    EXPECT_EQ(msg::Get32(tm.data() + 88), 1u);
    EXPECT_EQ(msg::Get32(tm.data() + 108), 99u);
    EXPECT_EQ(msg::Get32(tm.data() + 112), 0xCAFEu);
}

TEST_F(NetSessionTest, CopiesToAllCarryTheirOwnSequenceNumbersAndAcknowledgementsRemoveThem) {
    AsHost();
    m_net->m_OutstandingList.clear();
    auto m = msg::Word(msg::kPlayerPaused, kSessionHanna);
    EXPECT_EQ(m_net->SendToAll(msg::kPlayerPaused, m.data(), static_cast<uint32_t>(m.size())), 1);
    ASSERT_EQ(m_fake->sent.size(), 2u);
    // Slot order: largest id first.
    EXPECT_EQ(m_fake->sent[0].to, kSessionCarl);
    EXPECT_EQ(m_fake->sent[1].to, kSessionDora);
    const uint32_t first = m_fake->sent[0].sequence();
    EXPECT_EQ(m_fake->sent[1].sequence(), first + 1);
    for (const auto& s : m_fake->sent) {
        EXPECT_EQ(s.flags, 0u);  // the session's own delivery, not the layer's
        EXPECT_EQ(msg::Get16(s.bytes.data()), CNetSession::ComputeCheckWord(s.bytes.data(), 12));
    }
    ASSERT_EQ(m_net->m_OutstandingList.size(), 2u);
    // An acknowledgement matching nothing changes nothing, nor does one of a record sent to
    // another player; the addressee's removes its record.
    auto ack = msg::HeaderOnly(msg::kAcknowledgement);
    Deliver(kSessionDora, ack, first + 100);
    EXPECT_EQ(m_net->m_OutstandingList.size(), 2u);
    Deliver(kSessionDora, ack, first);
    EXPECT_EQ(m_net->m_OutstandingList.size(), 2u) << "Carl's copy is Carl's to acknowledge";
    Deliver(kSessionCarl, ack, first);
    ASSERT_EQ(m_net->m_OutstandingList.size(), 1u);
    EXPECT_EQ(m_net->m_OutstandingList.front().m_Sequence, first + 1);
    EXPECT_EQ(Acks(), 0u);  // acknowledgements are not acknowledged
    // Without a connection to the host a client sends nothing to it.
    AsClient();
    m_net->m_HostId = 0;
    EXPECT_EQ(m_net->SendToHost(msg::kPauseRequest, nullptr, 8), 0);
    EXPECT_TRUE(m_fake->sent.empty());
}

TEST_F(NetSessionTest, ResendsComeAfter200Then600And800MillisecondsUpTo8000) {
    host::VirtualClock clock(0xFFFFFF00u);  // across the wrap of the tick count
    AsHost();
    m_net->m_OutstandingList.clear();
    auto m = msg::Word(msg::kPlayerPaused, kSessionHanna);
    m_net->SendToPlayer(kSessionCarl, msg::kPlayerPaused, m.data(), static_cast<uint32_t>(m.size()));
    m_fake->sent.clear();
    std::vector<uint32_t> gaps;
    uint32_t last = clock.now();
    for (uint32_t t = 0; t < 200000 && gaps.size() < 45; t += 100) {
        clock.advance(100);
        m_net->ResendOutstanding();
        if (!m_fake->sent.empty()) {
            gaps.push_back(clock.now() - last);
            last = clock.now();
            m_fake->sent.clear();
        }
    }
    ASSERT_GE(gaps.size(), 40u);
    EXPECT_EQ(gaps[0], 200u);
    EXPECT_EQ(gaps[1], 600u);
    EXPECT_EQ(gaps[2], 800u);
    EXPECT_EQ(gaps[3], 1000u);
    EXPECT_EQ(gaps[37], 7800u);
    EXPECT_EQ(gaps[38], 8000u);
    EXPECT_EQ(gaps[40], 8000u);
    EXPECT_EQ(m_net->Resent, gaps.size());
    EXPECT_EQ(m_net->Outstanding, 1u);
}

TEST_F(NetSessionTest, ARecordForADepartedPlayerIsDroppedWhenDueAndOutstandingCountsWhatIsLeft) {
    host::VirtualClock clock(1000);
    AsHost();
    m_net->m_OutstandingList.clear();
    auto m = msg::Word(msg::kPlayerPaused, kSessionHanna);
    m_net->SendToPlayer(kSessionCarl, msg::kPlayerPaused, m.data(), 12);
    m_net->SendToPlayer(kSessionDora, msg::kPlayerPaused, m.data(), 12);
    m_net->SendToPlayer(kSessionDora, msg::kPlayerPaused, m.data(), 12);
    m_net->OnPlayerLeft(kSessionCarl);  // the host sends Dora the new table as well
    ASSERT_EQ(m_net->m_OutstandingList.size(), 4u);
    m_fake->sent.clear();
    clock.advance(200);
    m_net->ResendOutstanding();
    // The pass ended at the removal: the later records wait, yet they count.
    EXPECT_TRUE(m_fake->sent.empty());
    EXPECT_EQ(m_net->m_OutstandingList.size(), 3u);
    EXPECT_EQ(m_net->Outstanding, 3u);
    m_net->ResendOutstanding();
    EXPECT_EQ(m_fake->sent.size(), 3u);
    EXPECT_EQ(m_net->Outstanding, 3u);
    // A failing send drops the record at its resend.
    m_fake->failSends = true;
    clock.advance(600);
    m_net->ResendOutstanding();
    EXPECT_EQ(m_net->Outstanding, 2u);
    m_net->ResendOutstanding();
    EXPECT_EQ(m_net->Outstanding, 1u);
}

TEST_F(NetSessionTest, ARepeatedCommandBatchIsAcknowledgedAgainAndDropped) {
    AsClient();
    const uint8_t record[4] = {17, 0, 2, 0};
    const auto batch = msg::CommandBatch(1, record, sizeof record);
    EXPECT_EQ(Deliver(kSessionHanna, batch, 5), 1);
    EXPECT_EQ(Deliver(kSessionHanna, batch, 5), 1);
    EXPECT_EQ(Acks(), 2u);
    EXPECT_EQ(m_net->DuplicateCount, 1u);
    EXPECT_EQ(m_net->m_ReceivedCommands.size(), 1u);
    // Only command messages count as duplicates.
    Deliver(kSessionHanna, msg::TurnTick(4, 0, 0), 6);
    Deliver(kSessionHanna, msg::TurnTick(4, 0, 0), 6);
    EXPECT_EQ(m_net->DuplicateCount, 1u);
    m_net->ExecuteCommandBatch();
    // After 100 further command messages the old pair has left their window, yet the late
    // copy is still not taken a second time.
    // (Game commands the host holds for the turn batch, so that they can be counted.)
    const uint8_t command[8] = {48, 0, 1, 0, 1, 0, 0, 0};
    for (uint32_t s = 1000; s < 1100; ++s) Deliver(kSessionHanna, msg::Record(msg::kInterfaceCommandForAll, command, 8), s);
    EXPECT_EQ(m_net->m_HeldGameCommands.size(), 100u);
    EXPECT_EQ(m_net->m_DuplicateHeld, 100);
    Deliver(kSessionHanna, batch, 5);
    EXPECT_TRUE(m_net->m_ReceivedCommands.empty());
    EXPECT_EQ(m_net->DuplicateCount, 1u);
}

// A message sent again after its acknowledgement was lost can come after newer ones: applied
// again, the "paused" of a player who has resumed since would hold every machine for good.
TEST_F(NetSessionTest, AMessageSentAgainIsNeverHandledTwice) {
    AsClient();
    Deliver(kSessionHanna, msg::Word(msg::kPlayerPaused, kSessionDora), 40);
    Deliver(kSessionHanna, msg::Word(msg::kPlayerResumed, kSessionDora), 41);
    Deliver(kSessionHanna, msg::Word(msg::kPlayerPaused, kSessionDora), 40);
    EXPECT_EQ(m_net->IsAnyPaused(), 0);
    EXPECT_EQ(Acks(), 3u) << "the repeat is acknowledged, so that it is not sent again";
    EXPECT_EQ(m_net->DuplicateCount, 0u);

    AsHost();
    m_net->m_bGameStartReceived = 1;
    const uint8_t record[4] = {17, 0, 4, 0};
    Deliver(kSessionCarl, msg::Record(msg::kClientCommand, record, 4), 9);
    Deliver(kSessionCarl, msg::Record(msg::kClientCommand, record, 4), 9);
    EXPECT_EQ(m_net->m_CommandQueue.size(), 1u);

    // One sender's sequences in arrival order: a late first copy is still handled, a copy
    // from further back than the window remembers is taken as seen. Windows are per sender.
    const struct {
        uint32_t from, sequence;
        bool handled;
    } arrivals[] = {{kSessionDora, 10, true},   {kSessionDora, 12, true},   {kSessionDora, 11, true},  {kSessionDora, 12, false},
                    {kSessionCarl, 12, true},   {kSessionDora, 3000, true}, {kSessionDora, 11, false}, {kSessionDora, 1000, true},
                    {kSessionDora, 1000, false}, {kSessionDora, 953, true}, {kSessionDora, 952, false}};
    // Each arrival carries a text of its own: a handled one becomes the last text received.
    int n = 0;
    for (const auto& a : arrivals) {
        const std::string text = "x" + std::to_string(n++);
        Deliver(a.from, msg::Chat(text), a.sequence);
        EXPECT_EQ(m_net->m_LastChatText == text, a.handled) << a.from << " " << a.sequence;
    }
}

// A first copy lost on the way comes again after the newer message of its kind: the slot table
// that still showed a player not ready, the "paused" before the "resumed". Applied then, it
// would undo the newer one and hold the machines for good.
TEST_F(NetSessionTest, ALateCopyOfAStateMessageDoesNotUndoANewerOneOfItsKind) {
    msg::SlotTable notReady, ready;
    for (msg::SlotTable* t : {&notReady, &ready}) {
        t->id[0] = kSessionHanna;
        t->id[1] = kSessionCarl;
    }
    ready.ready[0] = 1;
    GameOptions weak, strong;
    weak.m_Economy = 1;
    strong.m_Economy = 2;
    CFrontEnd frontEnd(nullptr);
    const struct Case {
        const char* name;
        bool host;
        uint32_t from;
        std::vector<uint8_t> older, newer;
        std::function<bool(CNetSession&)> newerHolds;
    } cases[] = {
        {"slot table", false, kSessionHanna, msg::SlotTableMessage(notReady), msg::SlotTableMessage(ready),
         [](CNetSession& n) { return n.m_Slots[n.FindSlot(kSessionHanna)].m_Ready == 1; }},
        {"turn tick", false, kSessionHanna, msg::TurnTick(4, 0, 0), msg::TurnTick(5, 0, 0),
         [](CNetSession& n) { return n.dwHostClock == 5; }},
        {"paused, resumed", false, kSessionHanna, msg::Word(msg::kPlayerPaused, kSessionDora),
         msg::Word(msg::kPlayerResumed, kSessionDora), [](CNetSession& n) { return n.IsAnyPaused() == 0; }},
        {"minimised, restored", false, kSessionDora, msg::Word(msg::kPlayerMinimised, kSessionDora),
         msg::Word(msg::kPlayerRestored, kSessionDora), [](CNetSession& n) { return n.m_bAnyMinimised == 0; }},
        {"options", false, kSessionHanna, msg::MultiplayerOptions(weak), msg::MultiplayerOptions(strong),
         [&](CNetSession&) { return frontEnd.MultiplayerOptions().m_Economy == 2; }},
        {"pause, resume requests", true, kSessionCarl, msg::HeaderOnly(msg::kPauseRequest),
         msg::HeaderOnly(msg::kResumeRequest), [](CNetSession& n) { return n.IsAnyPaused() == 0; }},
    };
    g_pFrontEnd = &frontEnd;
    for (const Case& c : cases) {
        if (c.host) AsHost();
        else AsClient();
        m_net->m_bGameStartReceived = 1;
        Deliver(c.from, c.newer, 51);
        Deliver(c.from, c.older, 50);
        EXPECT_TRUE(c.newerHolds(*m_net)) << c.name;
        EXPECT_EQ(Acks(), 2u) << c.name << ": the late copy is acknowledged, so that it is not sent again";
        // A newer one of the kind still counts, and one of another kind is not held back.
        Deliver(c.from, c.older, 52);
        EXPECT_FALSE(c.newerHolds(*m_net)) << c.name;
        Deliver(c.from, msg::Chat(c.name), 49);
        EXPECT_EQ(m_net->m_LastChatText, c.name);
    }
    g_pFrontEnd = nullptr;
}

TEST_F(NetSessionTest, MessagesAreTakenOnlyFromTheRoleThatMaySendThem) {
    struct Case {
        bool host;
        uint32_t from;
        std::vector<uint8_t> m;
        bool taken;
    };
    PlayerSetup setups[4];
    const std::vector<Case> cases = {
        {false, kSessionDora, msg::GameStart(5, setups), false},      // a client starting the game
        {false, kSessionHanna, msg::GameStart(5, setups), true},
        {false, kSessionDora, msg::HeaderOnly(msg::kSavedGamesDiffer), false},
        {false, kSessionHanna, msg::HeaderOnly(msg::kPauseRequest), false},  // client-to-host on a client
        {true, kSessionCarl, msg::HeaderOnly(msg::kPauseRequest), true},
        {true, kSessionCarl, msg::TurnTick(9, 0, 0), false},          // host-to-all on the host
        {false, kSessionDora, msg::HostAnnouncement(kSessionDora, 0), false},  // while the host lives
        {false, kSessionDora, msg::HostAnnouncement(kSessionCarl, 0), false},  // naming another
        {false, kSessionDora, msg::Word(msg::kPlayerMinimised, kSessionDora), true},
    };
    for (const Case& c : cases) {
        c.host ? AsHost() : AsClient();
        m_net->m_bGameStartReceived = 0;
        m_net->m_bAnyPaused = 0;
        m_net->dwHostClock = 0;
        Deliver(c.from, c.m);
        EXPECT_EQ(Acks(), c.taken ? 1u : 0u) << msg::Get16(c.m.data() + 2) << " from " << c.from;
    }
    // Once the host has left, the machine that took over may announce itself.
    AsClient();
    m_net->OnPlayerLeft(kSessionHanna);
    m_fake->hostPlayerId = kSessionDora;
    Deliver(kSessionDora, msg::HostAnnouncement(kSessionDora, 0));
    EXPECT_EQ(m_net->m_HostId, kSessionDora);
    EXPECT_FALSE(m_net->m_HostAddress.empty());
}

// What a peer's message could change on this machine, as text to compare.
std::string StateOf(const CNetSession& n) {
    std::string s;
    char b[200];
    for (int i = 0; i < 4; ++i) {
        const PlayerSlot& p = n.m_Slots[i];
        std::snprintf(b, sizeof b, "%u c%u g%u a%u r%u l%u i%u free%d paused%d min%d batches%u|", p.m_Id,
                      p.m_Colour, p.m_Gang, p.m_Awaiting, p.m_Ready, p.m_Loaded, p.m_Identity,
                      n.m_ColourFree[i], n.m_Paused[i], n.m_Minimised[i], n.m_ReportedBatches[i]);
        s += b;
        s += FrontEndPlayerSetups()[i].m_FirstName;
    }
    std::snprintf(b, sizeof b,
                  " host %u/%d clock %u/%u target %u/%d verdict %d ring %u seed %u start %d any %d/%d queues "
                  "%zu/%zu/%zu",
                  n.m_HostId, n.m_bHost, n.dwGameClock, n.dwHostClock, n.m_CatchUpTarget, n.m_bCatchUpMode,
                  n.m_bVerdictReceived, n.m_RingCounter, n.m_Seed, n.m_bGameStartReceived, n.m_bAnyPaused,
                  n.m_bAnyMinimised, n.m_CommandQueue.size(), n.m_GameCommands.size(),
                  n.m_ReceivedCommands.size());
    return s + b + (n.IsNetworkGame() ? " in session" : " left");
}

// Every handler against a peer that sends what it may not: a value out of range, a slot, gang
// or player not its own, a message of another role or of another phase of the game. Each one
// goes through the receive loop, is refused and counted, and leaves the session as it was.
TEST_F(NetSessionTest, EachHandlerRefusesAndCountsWhatItsSenderMayNotSend) {
    enum Phase { Lobby, ResumedLobby, Game, CatchUp, Client, ClientBeforeTheHostSpoke };
    constexpr uint32_t kStranger = 999;
    PlayerSetup setup, setups[4];
    std::strcpy(setup.m_FirstName, "Forged");
    std::strcpy(setups[0].m_FirstName, "Forged");
    msg::SlotTable table;
    table.id[0] = kSessionDora;
    table.colour[0] = 1;
    GameOptions options;
    options.m_Economy = 3;
    const uint8_t speed4[4] = {17, 0, 4, 0}, speed0[4] = {17, 0, 0, 0}, speed11[4] = {17, 0, 11, 0};
    const uint8_t cut[3] = {1, 0, 0}, unnumbered[4] = {99, 0, 0, 0};
    const uint8_t blank[8] = {48, 0, 0, 0, 0, 0, 0, 0};
    uint8_t shutDown[16] = {38};  // the premises on tile (5, 6), nobody's here
    shutDown[8] = 5;
    shutDown[10] = 6;
    uint8_t sack[20] = {2};  // a record one byte short of its shape
    const struct Case {
        const char* what;
        Phase phase;
        uint32_t from;
        std::vector<uint8_t> m;
    } cases[] = {
        {"claim without a slot", Lobby, kStranger, msg::Word(msg::kClaimColour, 3)},
        {"claim of colour 5", Lobby, kSessionCarl, msg::Word(msg::kClaimColour, 4)},
        {"claim with bits past the low byte", Lobby, kSessionCarl, msg::Word(msg::kClaimColour, 0x103)},
        {"claim of a colour held", Lobby, kSessionCarl, msg::Word(msg::kClaimColour, 0)},
        {"claim in the game", Game, kSessionDora, msg::Word(msg::kClaimColour, 3)},
        {"ring count without a slot", Lobby, kStranger, msg::Word(msg::kRingCount, 0)},
        {"set-up in another's colour", Lobby, kSessionCarl, msg::PlayerSetupMessage(setup, 1)},
        {"set-up in colour 0", Lobby, kSessionCarl, msg::PlayerSetupMessage(setup, 0)},
        {"set-up in colour 5", Lobby, kSessionCarl, msg::PlayerSetupMessage(setup, 5)},
        {"set-up without a slot", Lobby, kStranger, msg::PlayerSetupMessage(setup, 2)},
        {"set-up in the game", Game, kSessionCarl, msg::PlayerSetupMessage(setup, 2)},
        {"turn acknowledgement without a slot", Game, kStranger, msg::Word(msg::kTurnAcknowledgement, 0)},
        {"ready without a slot", Game, kStranger, msg::Word(msg::kReady, 1)},
        {"loaded without a slot", Game, kStranger, msg::HeaderOnly(msg::kLoaded)},
        {"pause in the lobby", Lobby, kSessionCarl, msg::HeaderOnly(msg::kPauseRequest)},
        {"resume in the lobby", Lobby, kSessionCarl, msg::HeaderOnly(msg::kResumeRequest)},
        {"pause without a slot", Game, kStranger, msg::HeaderOnly(msg::kPauseRequest)},
        {"minimised naming another", Game, kSessionCarl, msg::Word(msg::kPlayerMinimised, kSessionDora)},
        {"restored naming nobody", Game, kSessionCarl, msg::Word(msg::kPlayerRestored, 0)},
        {"command in the lobby", Lobby, kSessionCarl, msg::Record(msg::kClientCommand, speed4, 4)},
        {"command of speed 0", Game, kSessionCarl, msg::Record(msg::kClientCommand, speed0, 4)},
        {"command of speed 11", Game, kSessionCarl, msg::Record(msg::kClientCommand, speed11, 4)},
        {"command cut short", Game, kSessionCarl, msg::Record(msg::kClientCommand, cut, 3)},
        {"command of no number", Game, kSessionCarl, msg::Record(msg::kClientCommand, unnumbered, 4)},
        {"command without a slot", Game, kStranger, msg::Record(msg::kClientCommand, speed4, 4)},
        {"game command in the lobby", Lobby, kSessionCarl, msg::Record(msg::kInterfaceCommand, blank, 8)},
        {"game command short of its shape", Game, kSessionCarl,
         msg::Record(msg::kInterfaceCommand, sack, 19)},
        {"game command on premises not the sender's", Game, kSessionCarl,
         msg::Record(msg::kInterfaceCommand, shutDown, 16)},
        {"game command without a slot", Game, kStranger, msg::Record(msg::kInterfaceCommand, blank, 8)},
        {"count without a catch-up", Game, kSessionCarl, msg::PendingCount(0, 0)},
        {"count without a slot", CatchUp, kStranger, msg::PendingCount(0, 0)},
        {"resumed player in a new game", Lobby, kSessionCarl, msg::ResumedPlayer(1, 2)},
        {"resumed player of gang 0", ResumedLobby, kSessionCarl, msg::ResumedPlayer(1, 0)},
        {"resumed player of gang 5", ResumedLobby, kSessionCarl, msg::ResumedPlayer(1, 5)},
        {"resumed player of the host's gang", ResumedLobby, kSessionCarl, msg::ResumedPlayer(1, 1)},
        {"resumed player of another's gang", ResumedLobby, kSessionCarl, msg::ResumedPlayer(1, 3)},
        {"resumed player without a slot", ResumedLobby, kStranger, msg::ResumedPlayer(1, 4)},
        {"resumed player in the game", Game, kSessionCarl, msg::ResumedPlayer(1, 4)},
        {"turn tick on the host", Game, kSessionCarl, msg::TurnTick(9, 0, 0)},
        {"slot table on the host", Lobby, kSessionCarl, msg::SlotTableMessage(table)},
        {"game start on the host", Lobby, kSessionCarl, msg::GameStart(7, setups)},
        {"batch on the host", Game, kSessionCarl, msg::CommandBatch(1, speed4, 4)},
        {"announcement on the host", Game, kSessionCarl, msg::HostAnnouncement(kSessionCarl, 0)},
        {"announcement before the host spoke", ClientBeforeTheHostSpoke, kSessionDora,
         msg::HostAnnouncement(kSessionDora, 0)},
        {"announcement naming another", Client, kSessionHanna, msg::HostAnnouncement(kSessionDora, 0)},
        {"announcement of another client", Client, kSessionDora, msg::HostAnnouncement(kSessionDora, 40)},
        {"slot table from a client", Client, kSessionDora, msg::SlotTableMessage(table)},
        {"game start from a client", Client, kSessionDora, msg::GameStart(7, setups)},
        {"turn tick from a client", Client, kSessionDora, msg::TurnTick(9, 0, 0)},
        {"batch from a client", Client, kSessionDora, msg::CommandBatch(1, speed4, 4)},
        {"verdict from a client", Client, kSessionDora, msg::CatchUpVerdict(0, 1)},
        {"player left from a client", Client, kSessionDora, msg::Word(msg::kPlayerLeft, kSessionHanna)},
        {"saved games differ from a client", Client, kSessionDora, msg::HeaderOnly(msg::kSavedGamesDiffer)},
        {"options from a client", Client, kSessionDora, msg::MultiplayerOptions(options)},
        {"pause request on a client", Client, kSessionDora, msg::HeaderOnly(msg::kPauseRequest)},
        {"claim on a client", Client, kSessionDora, msg::Word(msg::kClaimColour, 3)},
    };
    CFrontEnd frontEnd(nullptr);
    for (const Case& c : cases) {
        const bool host = c.phase < Client;
        host ? AsHost() : AsClient();
        // Carl holds green, Dora blue and gang 3; the host red and gang 1.
        m_net->m_Slots[Slot(kSessionCarl)].m_Colour = 2;
        m_net->m_Slots[Slot(kSessionDora)].m_Colour = 3;
        m_net->m_Slots[Slot(kSessionDora)].m_Gang = 3;
        m_net->m_Slots[Slot(kSessionHanna)].m_Gang = 1;
        m_net->m_ColourFree[1] = m_net->m_ColourFree[2] = 0;
        m_net->m_bResumedGame = c.phase == ResumedLobby || c.phase == Game ? 1 : 0;
        m_net->m_bGameStartReceived = c.phase == Game || c.phase == CatchUp || c.phase == Client ? 1 : 0;
        m_net->m_bCatchUpMode = c.phase == CatchUp ? 1 : 0;
        if (c.phase == ClientBeforeTheHostSpoke) m_net->m_HostId = 0;
        for (PlayerSetup* p = FrontEndPlayerSetups(); p != FrontEndPlayerSetups() + 4; ++p)
            *p = PlayerSetup{};
        g_pFrontEnd = &frontEnd;
        const std::string before = StateOf(*m_net);
        const uint32_t refused = m_net->Refused;
        m_fake->incoming.push_back({c.from, m_net->GetOwnPlayerId(), 0, Framed(c.m, m_nextSequence++)});
        EXPECT_EQ(m_net->ReceiveAll(), 1) << c.what;
        g_pFrontEnd = nullptr;
        EXPECT_EQ(m_net->Refused, refused + 1) << c.what;
        EXPECT_EQ(StateOf(*m_net), before) << c.what;
        for (const nettest::Sent& out : m_fake->sent)
            EXPECT_EQ(out.number(), msg::kAcknowledgement) << c.what;
    }
}

// The session layer may hand over a message of no bytes at all: it is taken and dropped, and
// the loop goes on to the next.
TEST_F(NetSessionTest, TheReceiveLoopTakesEmptyMessagesAndGoesOn) {
    AsHost();
    m_fake->incoming.push_back({kSessionCarl, kSessionHanna, 0, {}});
    m_fake->incoming.push_back({0, kSessionHanna, 0, {}});
    m_fake->incoming.push_back({kSessionCarl, kSessionHanna, 0, Framed(msg::Chat("after nothing"))});
    EXPECT_EQ(m_net->ReceiveAll(), 1);
    EXPECT_TRUE(m_fake->incoming.empty());
    EXPECT_EQ(m_net->m_LastChatText, "after nothing");
}

TEST_F(NetSessionTest, WaitingForASilentPeerEndsAfterTheLimitOnTheClock) {
    host::VirtualClock clock(5000);
    AsHost();
    m_net->m_OutstandingList.clear();
    auto m = msg::Word(msg::kPlayerPaused, kSessionHanna);
    m_net->SendToPlayer(kSessionCarl, msg::kPlayerPaused, m.data(), 12);
    std::atomic<bool> done{false};
    uint32_t left = 0, endedAt = 0;
    std::thread waiter([&] {
        left = m_net->WaitForAcknowledgements(500);
        endedAt = host::tickCount();
        done = true;
    });
    ASSERT_TRUE(clock.waitForTimedWaiters(1));
    clock.advance(490);
    EXPECT_FALSE(done);
    clock.advance(20);
    waiter.join();
    EXPECT_EQ(endedAt, 5500u);
    EXPECT_EQ(left, 1u);
    EXPECT_GE(m_net->Resent, 1u);  // resent at 200 while waiting
    // Without a session there is nothing to wait for.
    m_net->m_bNetworkGame = 0;
    EXPECT_EQ(m_net->WaitForAcknowledgements(500), 0u);
}

TEST_F(NetSessionTest, QueriesFindSlotsAndOtherPlayers) {
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->FindSlot(0), 0);
    AsHost();
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    EXPECT_EQ(m_net->CountPlayers(), 3);
    EXPECT_EQ(m_net->FindSlot(kSessionHanna), 0);
    EXPECT_EQ(m_net->FindSlot(kSessionDora), 2);
    EXPECT_EQ(m_net->FindSlot(0), 3);  // the first empty slot
    EXPECT_EQ(m_net->FindSlot(555), -1);
    EXPECT_EQ(m_net->GetOwnPlayerId(), kSessionHanna);
    EXPECT_EQ(m_net->GetOwnPlayerNumber(), 1);  // the host took red
    uint32_t ids[3];
    const char* names[3];
    m_net->ListOtherPlayers(ids, names);
    EXPECT_EQ(ids[0], kSessionCarl);
    EXPECT_STREQ(names[1], "Dora");
    EXPECT_EQ(ids[2], 0u);
    EXPECT_EQ(names[2], nullptr);
    m_net->SetComputerGang(2, 7);
    EXPECT_EQ(m_net->IsComputerGang(2), 1);
    EXPECT_EQ(m_net->IsComputerGang(9), 0);
    m_net->LeaveSession();
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->CountPlayers(), 0);
    EXPECT_EQ(m_fake->destroyed, std::vector<host::NetPlayerId>{kSessionHanna});
    EXPECT_EQ(m_fake->closes, 1);
}

TEST_F(NetSessionTest, PeerNamesAreCutTo13Characters) {
    m_fake->players = {{kSessionCarl, "Bartholomew-the-Great"}, {kSessionHanna, "Hanna"}};
    AsHost();
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Name, "Bartholomew-t");
}

TEST_F(NetSessionTest, TogglePauseAsksTheHostOrTellsEveryone) {
    AsClient();
    m_net->TogglePause();
    ASSERT_EQ(m_fake->of(msg::kPauseRequest).size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kPauseRequest)[0].to, kSessionHanna);
    m_net->m_Paused[Slot(kSessionCarl)] = 1;
    m_net->m_bAnyPaused = 1;
    m_net->TogglePause();
    EXPECT_EQ(m_fake->of(msg::kResumeRequest).size(), 1u);
    // Someone else paused: nothing happens.
    m_net->m_Paused[Slot(kSessionCarl)] = 0;
    m_net->m_Paused[Slot(kSessionDora)] = 1;
    m_fake->sent.clear();
    m_net->TogglePause();
    EXPECT_TRUE(m_fake->sent.empty());

    AsHost();
    std::fill(std::begin(m_net->m_Paused), std::end(m_net->m_Paused), 0);
    m_net->m_bAnyPaused = 0;
    EXPECT_EQ(m_net->TogglePause(), 1);
    EXPECT_EQ(m_fake->of(msg::kPlayerPaused).size(), 2u);
    EXPECT_EQ(msg::Get32(m_fake->of(msg::kPlayerPaused)[0].bytes.data() + 8), kSessionHanna);
    EXPECT_EQ(m_net->TogglePause(), 0);
    EXPECT_EQ(m_fake->of(msg::kPlayerResumed).size(), 2u);

    // Without a network game the city's pause flag flips.
    m_net->LeaveSession();
    city world;
    g_pCity = &world;
    EXPECT_EQ(m_net->TogglePause(), 1);
    EXPECT_EQ(world.m_Paused, 1);
    EXPECT_EQ(m_net->TogglePause(), 0);
    g_pCity = nullptr;
}

TEST_F(NetSessionTest, TheHostHandlesPauseRequestsAndEveryoneTheirAnswers) {
    AsHost();
    // The lobby has nothing to pause.
    Deliver(kSessionCarl, msg::HeaderOnly(msg::kPauseRequest));
    EXPECT_EQ(m_net->IsAnyPaused(), 0);
    EXPECT_EQ(m_net->Refused, 1u);
    m_net->m_bGameStartReceived = 1;
    Deliver(kSessionCarl, msg::HeaderOnly(msg::kPauseRequest));
    EXPECT_EQ(m_net->m_Paused[Slot(kSessionCarl)], 1);
    EXPECT_EQ(m_net->IsAnyPaused(), 1);
    EXPECT_EQ(m_net->m_StatusCode, 2);
    EXPECT_EQ(m_net->m_StatusSlot, Slot(kSessionCarl));
    EXPECT_EQ(m_fake->of(msg::kPlayerPaused).size(), 2u);
    // A second request while someone is paused is ignored.
    Deliver(kSessionDora, msg::HeaderOnly(msg::kPauseRequest));
    EXPECT_EQ(m_net->m_Paused[Slot(kSessionDora)], 0);
    // The pausing player leaving clears its flag.
    m_net->OnPlayerLeft(kSessionCarl);
    EXPECT_EQ(m_net->IsAnyPaused(), 0);
    EXPECT_EQ(m_net->m_StatusCode, 4);

    AsClient();
    m_net->m_StatusCode = 0;
    Deliver(kSessionHanna, msg::Word(msg::kPlayerPaused, kSessionCarl));  // the own client: no status
    EXPECT_EQ(m_net->m_Paused[Slot(kSessionCarl)], 1);
    EXPECT_EQ(m_net->m_StatusCode, 0);
    Deliver(kSessionHanna, msg::Word(msg::kPlayerResumed, kSessionDora));
    EXPECT_EQ(m_net->m_StatusCode, 1);
    Deliver(kSessionDora, msg::Word(msg::kPlayerMinimised, kSessionDora));
    EXPECT_EQ(m_net->m_bAnyMinimised, 1);
    EXPECT_EQ(m_net->m_StatusCode, 3);
    EXPECT_EQ(m_net->m_StatusSlot, Slot(kSessionDora));
    Deliver(kSessionDora, msg::Word(msg::kPlayerRestored, kSessionDora));
    EXPECT_EQ(m_net->m_bAnyMinimised, 0);
    EXPECT_EQ(m_net->m_StatusCode, 1);
}

TEST_F(NetSessionTest, MinimisingAndRestoringTellTheOthers) {
    host::VirtualClock clock(0);
    AsClient();
    // Acknowledged at once, so the wait for acknowledgements ends without time passing.
    const auto players = m_fake->players;
    m_net->m_pDirectPlay.reset();
    struct Acking : FakeNet {
        host::NetResult send(host::NetPlayerId from, host::NetPlayerId to, uint32_t flags, const void* data,
                             uint32_t size) override {
            FakeNet::send(from, to, flags, data, size);
            const auto* b = static_cast<const uint8_t*>(data);
            if (size >= 8 && b[2] != msg::kAcknowledgement) {
                auto ack = Framed(msg::HeaderOnly(msg::kAcknowledgement), msg::Get32(b + 4));
                incoming.push_back({to, from, 0, ack});
            }
            return host::NetResult::Ok;
        }
    };
    auto* acking = new Acking;
    acking->players = players;
    m_fake = acking;
    m_net->m_pDirectPlay.reset(acking);
    m_net->OnMinimise();
    EXPECT_EQ(m_fake->of(msg::kPlayerMinimised).size(), 2u);
    EXPECT_EQ(m_net->Outstanding, 0u);
    EXPECT_EQ(m_net->m_Minimised[Slot(kSessionCarl)], 1);
    EXPECT_EQ(m_net->m_bProgramMinimised, 1);
    m_net->OnRestore();
    EXPECT_EQ(m_fake->of(msg::kPlayerRestored).size(), 2u);
    EXPECT_EQ(m_net->m_bAnyMinimised, 0);
    EXPECT_EQ(m_net->m_bProgramMinimised, 0);
}

TEST_F(NetSessionTest, APeerIsTrustedForItsOwnSlotOnly) {
    AsHost();
    Deliver(kSessionCarl, msg::Word(msg::kClaimColour, 1));  // Carl: green
    ASSERT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Colour, 2);
    PlayerSetup forged;
    std::strcpy(forged.m_FirstName, "Forged");
    for (PlayerSetup* p = FrontEndPlayerSetups(); p != FrontEndPlayerSetups() + 4; ++p) *p = PlayerSetup{};
    const uint32_t kStranger = 999;
    const struct {
        uint32_t from;
        uint8_t colour;
    } setups[] = {
        {kSessionCarl, 1},  // the host's red
        {kSessionCarl, 3},  // a free colour Carl does not hold
        {kSessionCarl, 0},
        {kSessionDora, 4},  // Dora holds no colour
        {kStranger, 2},     // no slot at all, naming Carl's
    };
    for (const auto& c : setups) {
        m_fake->sent.clear();
        Deliver(c.from, msg::PlayerSetupMessage(forged, c.colour));
        for (int k = 0; k < 4; ++k) EXPECT_STREQ(FrontEndPlayerSetups()[k].m_FirstName, "") << c.from << " " << int(c.colour);
        EXPECT_TRUE(m_fake->of(msg::kSlotTable).empty());
    }
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Awaiting, 1u);
    Deliver(kSessionCarl, msg::PlayerSetupMessage(forged, 2));
    EXPECT_STREQ(FrontEndPlayerSetups()[1].m_FirstName, "Forged") << "its own colour is taken";

    // Minimised and restored name their sender; naming the host or another player would hold
    // every machine.
    for (uint32_t named : {kSessionHanna, kSessionDora}) {
        Deliver(kSessionCarl, msg::Word(msg::kPlayerMinimised, named));
        EXPECT_EQ(m_net->m_bAnyMinimised, 0) << named;
    }
    Deliver(kSessionCarl, msg::Word(msg::kPlayerMinimised, kSessionCarl));
    EXPECT_EQ(m_net->m_bAnyMinimised, 1);
    Deliver(kSessionDora, msg::Word(msg::kPlayerRestored, kSessionCarl));
    EXPECT_EQ(m_net->m_bAnyMinimised, 1) << "only Carl restores Carl";
    Deliver(kSessionCarl, msg::Word(msg::kPlayerRestored, kSessionCarl));
    EXPECT_EQ(m_net->m_bAnyMinimised, 0);
}

// The front end's pump and the game's (the ready wait runs on the game screen) alike.
TEST_F(NetSessionTest, TheReadinessGoesOutOnlyOnceTheForwardedCommandsAreThrough) {
    const struct {
        const char* name;
        void (*pump)(CNetSession&);
    } pumps[] = {{"Poll", [](CNetSession& n) { n.Poll(); }}, {"Tick", [](CNetSession& n) { n.Tick(); }}};
    for (const auto& p : pumps) {
        AsHost();
        m_net->m_StartPhase = 3;
        // A game command forwarded while the world stands still, not yet acknowledged by Carl.
        const uint8_t command[8] = {48, 0, 0, 0, 0, 0, 0, 0};
        m_net->m_GameCommands.emplace_back(command, command + 8);
        m_net->Outstanding = 0;
        m_net->ForwardNextCommand();
        const auto forwarded = m_fake->of(msg::kInterfaceCommandForAll);
        ASSERT_EQ(forwarded.size(), 2u) << p.name;
        m_fake->sent.clear();
        Deliver(kSessionCarl, msg::Word(msg::kReady, 1));
        EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Ready, 1u) << p.name;
        EXPECT_TRUE(m_fake->of(msg::kSlotTable).empty()) << p.name << ": Carl could start his world before the command";
        // The host's own wait is over: the computer players' turn clears the words here
        // before the table goes; it still tells the others who was ready.
        m_net->ClearBarrierFlags();
        for (const auto& f : forwarded) Deliver(f.to, msg::HeaderOnly(msg::kAcknowledgement), f.sequence());
        p.pump(*m_net);
        const auto tables = m_fake->of(msg::kSlotTable);
        ASSERT_EQ(tables.size(), 2u) << p.name;
        EXPECT_EQ(msg::ReadSlotTable(tables[0].bytes.data()).ready[Slot(kSessionCarl)], 1u) << p.name;
        m_fake->sent.clear();
        p.pump(*m_net);
        EXPECT_TRUE(m_fake->of(msg::kSlotTable).empty()) << p.name << ": sent once";
    }
}

TEST_F(NetSessionTest, TheHostTakesColoursSetUpsReadinessAndCommands) {
    AsHost();
    // A colour another player holds is ignored without reply.
    Deliver(kSessionCarl, msg::Word(msg::kClaimColour, 0));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Colour, 0);
    EXPECT_TRUE(m_fake->of(msg::kSlotTable).empty());
    Deliver(kSessionCarl, msg::Word(msg::kClaimColour, 2));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Colour, 3);
    EXPECT_EQ(m_fake->of(msg::kSlotTable).size(), 2u);
    Deliver(kSessionCarl, msg::Word(msg::kClaimColour, 9));  // not a colour
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Colour, 3);

    PlayerSetup s;
    std::strcpy(s.m_FirstName, "Carl");
    Deliver(kSessionCarl, msg::PlayerSetupMessage(s, 3));
    EXPECT_STREQ(FrontEndPlayerSetups()[2].m_FirstName, "Carl");
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Awaiting, 0u);

    // Ready and loaded twice broadcast the table once each.
    m_fake->sent.clear();
    Deliver(kSessionCarl, msg::Word(msg::kReady, 1));
    Deliver(kSessionCarl, msg::Word(msg::kReady, 1));
    Deliver(kSessionCarl, msg::HeaderOnly(msg::kLoaded));
    Deliver(kSessionCarl, msg::HeaderOnly(msg::kLoaded));
    EXPECT_EQ(m_fake->of(msg::kSlotTable).size(), 4u);  // two per broadcast
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Ready, 1u);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Loaded, 1u);

    // The game has started: colours and set-ups are settled, commands come.
    m_net->m_bGameStartReceived = 1;
    const uint32_t refused = m_net->Refused;
    Deliver(kSessionDora, msg::Word(msg::kClaimColour, 3));
    Deliver(kSessionCarl, msg::PlayerSetupMessage(s, 3));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Colour, 0);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Awaiting, 0u);
    EXPECT_EQ(m_net->Refused, refused + 2);

    m_net->dwGameClock = 7;
    m_net->m_Slots[Slot(kSessionDora)].m_Awaiting = 1;
    Deliver(kSessionDora, msg::Word(msg::kTurnAcknowledgement, 6));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Awaiting, 1u);
    Deliver(kSessionDora, msg::Word(msg::kTurnAcknowledgement, 7));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Awaiting, 0u);

    const uint8_t record[4] = {17, 0, 2, 0};
    Deliver(kSessionDora, msg::Record(msg::kClientCommand, record, 4));
    ASSERT_EQ(m_net->m_CommandQueue.size(), 1u);
    EXPECT_EQ(m_net->m_CommandQueue[0], std::vector<uint8_t>(record, record + 4));
    // A game command shorter than its id's shape is dropped; the originator of one taken is
    // its sender, whoever it names.
    // (Dora plays gang 2, which the record names.)
    uint8_t command[20] = {2, 0, 0, 0, 44, 1, 0, 0};
    command[16] = 2;
    Deliver(kSessionDora, msg::Record(msg::kInterfaceCommand, command, 19));
    Deliver(kSessionDora, msg::Record(msg::kInterfaceCommand, command, 7));
    EXPECT_TRUE(m_net->m_GameCommands.empty());
    Deliver(kSessionDora, msg::Record(msg::kInterfaceCommand, command, 20));
    ASSERT_EQ(m_net->m_GameCommands.size(), 1u);
    EXPECT_EQ(m_net->m_GameCommands[0].size(), 20u);
    EXPECT_EQ(msg::Get32(m_net->m_GameCommands[0].data() + 4), kSessionDora);
    // A count is asked for in a catch-up only.
    Deliver(kSessionDora, msg::PendingCount(4, 9));
    EXPECT_EQ(m_net->m_PendingCounts[Slot(kSessionDora)], -1);
    m_net->m_bCatchUpMode = 1;
    Deliver(kSessionDora, msg::PendingCount(4, 9));
    EXPECT_EQ(m_net->m_PendingCounts[Slot(kSessionDora)], 4);
    EXPECT_EQ(m_net->m_ReportedBatches[Slot(kSessionDora)], 9u);
    // A resumed game's player takes its gang back in the lobby.
    m_net->m_bGameStartReceived = 0;
    m_net->m_bResumedGame = 1;
    Deliver(kSessionDora, msg::ResumedPlayer(1234, 3));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Gang, 3);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Identity, 1234u);
    Deliver(kSessionDora, msg::ResumedPlayer(1, 9));  // no such gang
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Gang, 3);
    Deliver(kSessionDora, msg::Chat("hello"));
    ASSERT_EQ(m_net->m_nChatLines, 1);
    EXPECT_EQ(m_net->m_ChatHistory[0], "<Dora> hello");
}

TEST_F(NetSessionTest, ClientsFollowTheHostsTableStartAndVerdicts) {
    AsClient();
    msg::SlotTable t;
    t.id[0] = kSessionHanna;
    t.colour[0] = 1;
    t.id[1] = kSessionCarl;
    t.colour[1] = 2;
    t.id[2] = kSessionDora;
    t.ready[2] = 1;
    t.awaiting[3] = 1;
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_net->m_bSlotTableReceived, 1);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Colour, 2);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionDora)].m_Ready, 1u);
    EXPECT_EQ(m_net->m_ColourFree[0], 0);
    EXPECT_EQ(m_net->m_ColourFree[2], 1);
    // The same table again only marks it received again.
    m_net->m_bSlotTableReceived = 0;
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_net->m_bSlotTableReceived, 1);
    EXPECT_EQ(m_net->CountPlayers(), 3);
    // The claim waits for the table, then takes the first free colour.
    m_fake->sent.clear();
    EXPECT_EQ(m_net->Poll(), 4);
    ASSERT_EQ(m_fake->of(msg::kClaimColour).size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kClaimColour)[0].bytes[8], 2);
    EXPECT_EQ(m_net->m_bClaimPending, 0);

    Deliver(kSessionHanna, msg::TurnTick(12, 3, 4));
    EXPECT_EQ(m_net->dwHostClock, 12u);
    EXPECT_EQ(m_net->m_HostSampleValue, 4u);
    Deliver(kSessionHanna, msg::CatchUpVerdict(1, 0));
    EXPECT_EQ(m_net->m_bVerdictReceived, 1);
    EXPECT_EQ(m_net->m_bExecuteVerdict, 1);
    EXPECT_EQ(m_net->m_bDiscardVerdict, 0);
    {
        // The host's options replace the front end's, each inside its range.
        CFrontEnd frontEnd(nullptr);
        g_pFrontEnd = &frontEnd;
        GameOptions o;
        o.m_StartingHoods = 8;
        o.m_StartingMoney = 999999;
        Deliver(kSessionHanna, msg::MultiplayerOptions(o));
        EXPECT_EQ(frontEnd.MultiplayerOptions().m_StartingHoods, 8);
        EXPECT_EQ(frontEnd.MultiplayerOptions().m_StartingMoney, 10000);
        g_pFrontEnd = nullptr;
    }

    // A host announcement with a catch-up target asks for the count of pending commands.
    m_fake->sent.clear();
    m_net->dwGameClock = 5;
    Deliver(kSessionHanna, msg::HostAnnouncement(kSessionHanna, 400));
    EXPECT_EQ(m_net->m_CatchUpTarget, 400u);
    EXPECT_EQ(m_net->m_bCatchUpMode, 1);
    EXPECT_EQ(m_net->dwGameClock, 0u);
    EXPECT_EQ(m_fake->of(msg::kPendingCommandCount).size(), 1u);

    // The game start: Poll reports it, unless a session dialog is still up.
    PlayerSetup setups[4];
    std::strcpy(setups[3].m_NickName, "Orange");
    Deliver(kSessionHanna, msg::GameStart(4242, setups));
    EXPECT_EQ(m_net->m_Seed, 4242u);
    EXPECT_EQ(m_net->m_StartPhase, 1);
    EXPECT_STREQ(FrontEndPlayerSetups()[3].m_NickName, "Orange");
    int dialog = 0;
    m_net->m_hWaitingDialog = reinterpret_cast<host::Window*>(&dialog);
    EXPECT_EQ(m_net->Poll(), 2);
    m_net->m_hWaitingDialog = nullptr;
    EXPECT_EQ(m_net->Poll(), 1);

    // Saved games that differ end the session.
    Deliver(kSessionHanna, msg::HeaderOnly(msg::kSavedGamesDiffer));
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_StatusCode, 8);
    m_net->m_bGameStartReceived = 0;
    EXPECT_EQ(m_net->Poll(), 0);
}

// The host's answer to this machine's ready message can come after the computer players' turn
// cleared the flags (a first copy lost, the wait over at once as the host was ready first).
// Taken then, next week this machine would not say it is ready (its flag already set) and the
// host would wait for it for ever; nor would it wait for the host.
// Two players claiming the colour one table showed free: the host gives it to the first and
// answers the second with nothing. The second claims again once a table shows it without a
// colour: at once when the table shows its colour another's, else once its claim is through.
TEST_F(NetSessionTest, AClientWhoseClaimCameTooLateClaimsAgain) {
    AsClient();
    msg::SlotTable t;
    t.id[0] = kSessionHanna;
    t.colour[0] = 1;
    t.id[1] = kSessionCarl;
    t.id[2] = kSessionDora;
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    m_net->ClaimFirstFreeColour();
    ASSERT_EQ(m_fake->of(msg::kClaimColour).size(), 1u);
    EXPECT_EQ(msg::Get32(m_fake->of(msg::kClaimColour)[0].bytes.data() + 8), 1u) << "green";
    // A table from before the claim reached the host: the claim is still on its way.
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_fake->of(msg::kClaimColour).size(), 1u);
    // Dora had green first.
    t.colour[2] = 2;
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    ASSERT_EQ(m_fake->of(msg::kClaimColour).size(), 2u);
    EXPECT_EQ(msg::Get32(m_fake->of(msg::kClaimColour)[1].bytes.data() + 8), 2u) << "blue";
    // Through, and answered with a table that still shows none: once more.
    for (const nettest::Sent& c : m_fake->of(msg::kClaimColour)) {
        auto ack = Framed(msg::HeaderOnly(msg::kAcknowledgement), c.sequence());
        m_net->DispatchMessage(kSessionHanna, ack.data(), static_cast<uint32_t>(ack.size()));
    }
    t.colour[2] = 4;  // Dora has moved on to orange; blue is free, and not Carl's
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_fake->of(msg::kClaimColour).size(), 3u);
    // Coloured, or the game started: no more claims.
    t.colour[1] = 2;
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    t.colour[1] = 0;
    m_net->m_bGameStartReceived = 1;
    m_net->m_OutstandingList.clear();
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_fake->of(msg::kClaimColour).size(), 3u);
}

TEST_F(NetSessionTest, ATableFromBeforeTheFlagsWereClearedMarksNobodyReadyOrLoaded) {
    AsClient();
    msg::SlotTable all;
    all.id[0] = kSessionHanna;
    all.id[1] = kSessionCarl;
    for (int i = 0; i < 2; ++i) all.ready[i] = all.loaded[i] = 1;
    m_net->m_Slots[Slot(kSessionCarl)].m_Ready = 1;
    m_net->m_Slots[Slot(kSessionCarl)].m_Loaded = 1;
    m_net->ClearBarrierFlags();
    Deliver(kSessionHanna, msg::SlotTableMessage(all));
    for (uint32_t id : {kSessionHanna, kSessionCarl}) {
        EXPECT_EQ(m_net->m_Slots[Slot(id)].m_Ready, 0u) << id;
        EXPECT_EQ(m_net->m_Slots[Slot(id)].m_Loaded, 0u) << id;
    }
    EXPECT_EQ(m_net->m_bSlotTableReceived, 1) << "the rest of the table is taken";
    // The next wait says so to the host, and the host's table after it counts.
    m_net->WaitForLoaded();
    EXPECT_EQ(m_fake->of(msg::kLoaded).size(), 1u);
    msg::SlotTable hostReady;
    hostReady.id[0] = kSessionHanna;
    hostReady.id[1] = kSessionCarl;
    hostReady.loaded[0] = hostReady.loaded[1] = 1;
    hostReady.ready[0] = 1;
    Deliver(kSessionHanna, msg::SlotTableMessage(hostReady));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionHanna)].m_Loaded, 1u);
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionHanna)].m_Ready, 1u) << "the host, ready first, is waited for no more";
    m_net->WaitForReady();
    EXPECT_EQ(m_fake->of(msg::kReady).size(), 1u);
    // A table the host sent before this machine's message shows it not ready; the one after
    // it, ready.
    msg::SlotTable answer = hostReady;
    Deliver(kSessionHanna, msg::SlotTableMessage(hostReady));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Ready, 0u);
    answer.ready[1] = 1;
    Deliver(kSessionHanna, msg::SlotTableMessage(answer));
    EXPECT_EQ(m_net->m_Slots[Slot(kSessionCarl)].m_Ready, 1u);
}

TEST_F(NetSessionTest, ASlotTableFromHostWithOtherDataFilesEndsTheSession) {
    host::headless::Session backend;
    host::headless::clearMessageBoxes();
    AsClient();
    msg::SlotTable t;
    t.id[0] = kSessionHanna;
    t.checksum = 1234;  // ours is 0: no checksum stored
    Deliver(kSessionHanna, msg::SlotTableMessage(t));
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    const auto boxes = host::headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to connect to host as data files do not match.");
    EXPECT_EQ(boxes[0].caption, "");
}

TEST_F(NetSessionTest, TheDataChecksumComesFromTheRegistry) {
    ASSERT_TRUE(RegistryCreateKey(kQuellatroKey));
    ASSERT_TRUE(RegistryWriteDword(kQuellatroKey, "Checksum", 0x5151));
    CNetSession other(nullptr);
    EXPECT_EQ(other.m_DataChecksum, 0x5151u);
    EXPECT_EQ(m_net->m_DataChecksum, 0u);
}

TEST_F(NetSessionTest, SystemMessagesReportPlayersTheSessionAndTheHostRole) {
    AsHost();
    // A new player: the host announces itself (guaranteed) and sends the table.
    m_fake->players.push_back({400, "Ella"});
    std::vector<uint8_t> created(16, 0);
    created[0] = host::kNetSysCreatePlayer;
    msg::Put32(created.data() + 8, 400);
    m_net->DispatchMessage(0, created.data(), 16);
    ASSERT_EQ(m_fake->of(msg::kHostAnnouncement).size(), 1u);
    const auto announce = m_fake->of(msg::kHostAnnouncement)[0];
    EXPECT_EQ(announce.to, host::kNetAllPlayers);
    EXPECT_EQ(announce.flags, host::kNetSendGuaranteed);
    EXPECT_EQ(msg::Get32(announce.bytes.data() + 8), kSessionHanna);
    EXPECT_EQ(m_net->FindSlot(400), 0);  // largest first
    EXPECT_FALSE(m_fake->of(msg::kSlotTable).empty());

    std::vector<uint8_t> destroyed = created;
    destroyed[0] = host::kNetSysDestroyPlayer;
    m_fake->players.pop_back();
    m_net->DispatchMessage(0, destroyed.data(), 16);
    EXPECT_EQ(m_net->FindSlot(400), -1);
    EXPECT_EQ(m_net->m_StatusCode, 4);

    std::vector<uint8_t> lost = {host::kNetSysSessionLost, 0, 0, 0};
    m_net->DispatchMessage(0, lost.data(), 4);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_StatusCode, 7);
}

TEST_F(NetSessionTest, ANewHostAnnouncesItselfOrLeavesWhenAlone) {
    std::vector<uint8_t> newHost = {1, 1, 0, 0};  // 257
    AsClient();
    m_net->m_JoinedSessionName = "Chicago";
    m_net->OnPlayerLeft(kSessionHanna);
    m_fake->players = {{kSessionDora, "Dora"}, {kSessionCarl, "Carl"}};
    m_net->dwGameClock = 3;
    m_net->m_StepCounter = 60;
    m_net->DispatchMessage(0, newHost.data(), 4);
    EXPECT_EQ(m_net->m_bHost, 1);
    EXPECT_EQ(m_net->m_HostId, kSessionCarl);
    EXPECT_EQ(m_net->m_ClientId, 0u);
    EXPECT_EQ(m_net->m_SessionName, "Chicago");
    EXPECT_EQ(m_net->m_StatusCode, 6);
    EXPECT_EQ(m_net->m_CatchUpTarget, 3u * 20 + 40);
    EXPECT_EQ(m_net->m_PendingCounts[Slot(kSessionCarl)], 0);
    EXPECT_EQ(m_net->m_PendingCounts[Slot(kSessionDora)], -1);
    EXPECT_EQ(m_net->dwGameClock, 0u);
    ASSERT_EQ(m_fake->of(msg::kHostAnnouncement).size(), 1u);
    const auto announce = m_fake->of(msg::kHostAnnouncement)[0];
    EXPECT_EQ(announce.flags, host::kNetSendGuaranteed);
    EXPECT_EQ(msg::Get32(announce.bytes.data() + 8), kSessionCarl);
    EXPECT_EQ(msg::Get32(announce.bytes.data() + 12), 100u);
    EXPECT_EQ(msg::Get16(announce.bytes.data()), CNetSession::ComputeCheckWord(announce.bytes.data(), 16));

    // In the front end with nobody else left, the new host leaves the session.
    CFrontEnd frontEnd(nullptr);
    g_pFrontEnd = &frontEnd;
    AsClient();
    m_fake->players = {{kSessionCarl, "Carl"}};
    m_net->DispatchMessage(0, newHost.data(), 4);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->m_StatusCode, 5);
    g_pFrontEnd = nullptr;
}

TEST_F(NetSessionTest, TheRingCountIsPassedToTheNextPlayer) {
    AsHost();
    Deliver(kSessionCarl, msg::Word(msg::kRingCount, 0));
    ASSERT_EQ(m_fake->of(msg::kRingCount).size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kRingCount)[0].to, kSessionCarl);
    EXPECT_EQ(msg::Get32(m_fake->of(msg::kRingCount)[0].bytes.data() + 8), 0u);
    Deliver(kSessionDora, msg::Word(msg::kRingCount, 0));  // not the count this machine waits for
    EXPECT_EQ(m_fake->of(msg::kRingCount).size(), 1u);
    Deliver(kSessionDora, msg::Word(msg::kRingCount, 1));
    ASSERT_EQ(m_fake->of(msg::kRingCount).size(), 2u);
    EXPECT_EQ(m_fake->of(msg::kRingCount)[1].to, kSessionDora);
}

TEST_F(NetSessionTest, PollTicksAndReleasesTheLayerWhenAsked) {
    EXPECT_EQ(m_net->Poll(), 0);
    AsHost();
    m_fake->incoming.push_back(
        {kSessionCarl, kSessionHanna, 0, Framed(msg::Word(msg::kPlayerMinimised, kSessionCarl))});
    EXPECT_EQ(m_net->Poll(), 4);
    EXPECT_EQ(m_net->m_bAnyMinimised, 1);
    // While saving nothing is received.
    m_net->m_bSaving = 1;
    m_fake->incoming.push_back(
        {kSessionCarl, kSessionHanna, 0, Framed(msg::Word(msg::kPlayerRestored, kSessionCarl), 79)});
    m_net->Poll();
    EXPECT_EQ(m_net->m_bAnyMinimised, 1);
    m_net->m_bSaving = 0;
    EXPECT_EQ(m_net->Tick(), 1);
    EXPECT_EQ(m_net->m_bAnyMinimised, 0);
    // The minimised program's pump runs only while it is minimised.
    m_fake->incoming.push_back(
        {kSessionCarl, kSessionHanna, 0, Framed(msg::Word(msg::kPlayerMinimised, kSessionCarl), 80)});
    m_net->WaitTick();
    EXPECT_EQ(m_net->m_bAnyMinimised, 0);
    m_net->m_bProgramMinimised = 1;
    m_net->WaitTick();
    EXPECT_EQ(m_net->m_bAnyMinimised, 1);

    m_net->RequestRelease();
    EXPECT_NE(m_net->m_pDirectPlay, nullptr);
    m_net->m_ConnectionIndex = 4;
    m_net->PollStatus();
    EXPECT_EQ(m_net->m_pDirectPlay, nullptr);
    EXPECT_EQ(m_net->m_ConnectionIndex, 0);
    m_fake = nullptr;
    EXPECT_EQ(m_net->Tick(), 1);
}

}  // namespace
