// The session's description in saved network games (chunk 17) and resuming a saved game's
// session as its host or as a client, with each of the resume path's error boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "foundation/chunk_file.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/registry.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"

namespace {

using nettest::FakeNet;
using nettest::Framed;
namespace msg = netmsg;

// Plays a session through CNetSession, saves it, and resumes it in a second session object to
// compare what comes back with what went in. NewSession gives each session a factory that builds a
// FakeNet on demand, and Play brings that session to a state worth saving. The tests then alter
// the saved bytes or the fake's answers, call ResumeSession, and check its result, the session's
// fields, the messages the fake recorded and the headless message boxes. One front end serves all
// sessions of a test, so a leader name restored by a resume shows up there.
constexpr uint32_t kResumeHanna = 300, kResumeCarl = 200;

// Every byte of the instance gets the same value, so two descriptions with the same name can still
// be told apart by one number.
host::NetSessionDesc Listed(uint8_t instance, const char* name) {
    host::NetSessionDesc d;
    std::memset(d.instance.bytes, instance, sizeof d.instance.bytes);
    d.name = name;
    return d;
}

// Returns a copy that does not depend on the file's lifetime, and an empty vector when there is no
// chunk 17. Callers that index into the result rely on the chunk having been written.
std::vector<uint8_t> ChunkBytes(CChunkFile& file) {
    if (!file.SelectChunk(17)) return {};
    const CChunk* c = file.GetCurrentChunk();
    return std::vector<uint8_t>(c->m_Data, c->m_Data + c->m_Size);
}

// The registry file and the install folder lie in a folder named after the running test, so tests
// do not see each other's settings.
class NetResumeTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("net-resume-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
        host::setInstallDir(m_dir.string());
        // This has to come before NewSession, because the session's constructor reads the data
        // checksum from the registry. With none stored it is 0, which matches the tables sent
        // below; a table with another checksum would end the session.
        host::setRegistryFile((m_dir / "registry.txt").string());
        g_pFrontEnd = &m_frontEnd;
        m_net = NewSession();
        host::headless::clearMessageBoxes();
    }
    void TearDown() override {
        g_pFrontEnd = nullptr;
        m_net.reset();
        host::setRegistryFile("");
        // With an error code argument remove_all reports a failure there instead of throwing out
        // of the clean-up.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    /// A session object whose layer objects are fakes playing `id` among Hanna and Carl.
    std::unique_ptr<CNetSession> NewSession(uint32_t id = kResumeHanna) {
        auto net = std::make_unique<CNetSession>(nullptr);
        // The factory runs when the session asks for its layer, not here, so m_refuse and
        // m_prepare count as they stand at that moment. A test can therefore set them after
        // NewSession, as long as it does so before the resume.
        net->m_CreateDirectPlay = [this, id]() -> std::unique_ptr<host::NetSession> {
            if (m_refuse) return nullptr;
            auto* f = new FakeNet;
            f->createResult = host::NetResult::Ok;
            f->createId = id;
            f->players = {{kResumeHanna, "Hanna"}, {kResumeCarl, "Carl"}};
            f->sessions = {Listed(1, "Chicago"), Listed(2, "Other"), Listed(3, "Chicago")};
            // Runs after the defaults are filled in, so a test can replace any of them, for
            // example empty the session list.
            if (m_prepare) m_prepare(*f);
            // The session owns the fake; this plain pointer is only for looking at it and must not
            // be used once that session has let its layer go.
            m_fakes.push_back(f);
            return std::unique_ptr<host::NetSession>(f);
        };
        return net;
    }
    /// A session of Hanna (host) and Carl as seen by `id`, in its colour and gang.
    void Play(CNetSession& net, uint32_t id) {
        ASSERT_EQ(net.BuildConnectionList(), 1);
        // Choice 3 stands for the first entry of host::netConnections(); the chunk test compares
        // the saved connection with that entry.
        ASSERT_EQ(net.ChooseConnection(3), 1);
        net.m_SessionName = "Chicago";
        if (id == kResumeHanna) {
            std::strcpy(m_frontEnd.Leader().m_FirstName, "Hanna");
            ASSERT_EQ(net.CreateSession(), 1);
            // Claims count colours from 0 while slots count from 1, so claim 2 ends up as colour 3
            // in the slot. The host keeps the table itself and needs no answer from anyone.
            net.ClaimColour(2);
        } else {
            std::strcpy(m_frontEnd.Leader().m_FirstName, "Carl");
            net.EnumerateSessions();
            ASSERT_EQ(net.JoinSession(), 1);
            // No real host answers the fake layer, so what its announcement and slot table would
            // have brought is put in by hand.
            net.m_HostId = kResumeHanna;
            net.m_Slots[net.FindSlot(kResumeCarl)].m_Colour = 4;
        }
        net.m_Slots[net.FindSlot(id)].m_Gang = 2;
    }
    // Keeps the order in which the boxes appeared and leaves out those with another caption.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : host::headless::messageBoxes())
            if (b.caption == "Network error") texts.push_back(b.text);
        return texts;
    }

    host::headless::Session m_headless;
    std::filesystem::path m_dir;
    CFrontEnd m_frontEnd{nullptr};
    std::unique_ptr<CNetSession> m_net;
    // Each layer made by the factories, oldest first, so back() is the layer of the latest session
    // to ask for one.
    std::vector<FakeNet*> m_fakes;
    std::function<void(FakeNet&)> m_prepare;
    bool m_refuse = false;
};

TEST_F(NetResumeTest, TheChunkHoldsTheSessionAsThisMachineSawItFieldByField) {
    CChunkFile none;
    // The refusal must also leave the file without a chunk, as the next check shows, so that a
    // save outside a session carries no description.
    EXPECT_EQ(m_net->WriteSessionChunk(&none), 0) << "no session";
    EXPECT_EQ(none.GetFirstChunk(), nullptr);
    EXPECT_EQ(m_net->SaveSessionFile("none.sav"), 0);

    Play(*m_net, kResumeHanna);
    GameRandomSeed(1234);
    // Peeking leaves the generator where it is, so the chunk written next is built from the same
    // value.
    const uint32_t peek = static_cast<uint32_t>(GameRandomPeek());
    CChunkFile file;
    ASSERT_EQ(m_net->WriteSessionChunk(&file), 1);
    const std::vector<uint8_t> c = ChunkBytes(file);
    const std::vector<uint8_t> connection = host::netConnections()[0].data;
    const uint32_t n = static_cast<uint32_t>(connection.size());
    const uint32_t m = static_cast<uint32_t>(m_net->m_HostAddress.size());
    ASSERT_GT(m, 0u);
    // Five 32-bit words (host, identity, connection index and the two lengths) and four single
    // bytes (two name lengths, gang, colour) make 24. The connection, the address, Chicago (7) and
    // Hanna (5) make up the rest.
    ASSERT_EQ(c.size(), 24u + n + m + 7 + 5);
    EXPECT_EQ(msg::Get32(c.data()), 1u) << "host";
    // The random value fills the high half and the player count the low half: a peek of 5 with two
    // players would give 5 * 65536 + 2 = 327682.
    EXPECT_EQ(msg::Get32(c.data() + 4), peek * 65536 + 2) << "identity: the next random value, two players";
    EXPECT_EQ(msg::Get32(c.data() + 8), 3u) << "connection index";
    EXPECT_EQ(msg::Get32(c.data() + 12), n);
    EXPECT_TRUE(std::equal(connection.begin(), connection.end(), c.begin() + 16));
    EXPECT_EQ(msg::Get32(c.data() + 16 + n), m);
    EXPECT_TRUE(std::equal(m_net->m_HostAddress.begin(), m_net->m_HostAddress.end(), c.begin() + 20 + n));
    // Past the address the offsets no longer depend on its length, so the remaining fields are
    // read relative to this point.
    const uint8_t* rest = c.data() + 20 + n + m;
    EXPECT_EQ(rest[0], 7);
    EXPECT_EQ(std::string(rest + 1, rest + 8), "Chicago");
    EXPECT_EQ(rest[8], 2) << "gang";
    EXPECT_EQ(rest[9], 3) << "colour: blue";
    EXPECT_EQ(rest[10], 5);
    EXPECT_EQ(std::string(rest + 11, rest + 16), "Hanna");

    // Without a host address nothing of it is written.
    m_net->m_HostAddress.clear();
    CChunkFile again;
    ASSERT_EQ(m_net->WriteSessionChunk(&again), 1);
    const std::vector<uint8_t> d = ChunkBytes(again);
    // The length word stays and holds 0, so the session name's length byte moves up to directly
    // follow it, at 20 + n.
    ASSERT_EQ(d.size(), 24u + n + 12);
    EXPECT_EQ(msg::Get32(d.data() + 16 + n), 0u);
    EXPECT_EQ(d[20 + n], 7);
}

TEST_F(NetResumeTest, TheHostCreatesTheSessionAgainInItsColourGangAndIdentity) {
    Play(*m_net, kResumeHanna);
    ASSERT_EQ(m_net->SaveSessionFile("host.sav"), 1);
    CChunkFile file;
    m_net->WriteSessionChunk(&file);
    // Comparing this with the identity from host.sav works because writing a chunk does not
    // advance the random generator: both writes give the same number.
    const uint32_t identity = msg::Get32(ChunkBytes(file).data() + 4);
    const auto address = m_net->m_HostAddress;

    // Overwrites the name, so that finding Hanna afterwards proves it came from the save.
    std::strcpy(m_frontEnd.Leader().m_FirstName, "Nobody");
    auto resumed = NewSession();
    ASSERT_EQ(resumed->ResumeSession("host.sav"), 1);
    FakeNet& layer = *m_fakes.back();
    ASSERT_EQ(layer.connections.size(), 1u);
    EXPECT_EQ(layer.connections[0], address) << "the connection to the host's own address";
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Create);
    EXPECT_EQ(layer.opens[0].second.name, "Chicago");
    EXPECT_EQ(layer.createdNames, std::vector<std::string>{"Hanna"});
    EXPECT_STREQ(m_frontEnd.Leader().m_FirstName, "Hanna");
    EXPECT_EQ(resumed->m_bResumedGame, 1);
    const PlayerSlot& own = resumed->m_Slots[resumed->FindSlot(kResumeHanna)];
    EXPECT_EQ(own.m_Colour, 3);
    EXPECT_EQ(own.m_Gang, 2);
    EXPECT_EQ(own.m_Identity, identity);
    EXPECT_EQ(resumed->m_OwnedConnection, host::netConnections()[0].data) << "kept as the save had it";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetResumeTest, AClientJoinsTheLastSessionOfItsNameAndClaimsItsColourOnceTheTableIsIn) {
    auto client = NewSession(kResumeCarl);
    Play(*client, kResumeCarl);
    ASSERT_EQ(client->SaveSessionFile("client.sav"), 1);
    CChunkFile file;
    client->WriteSessionChunk(&file);
    const uint32_t identity = msg::Get32(ChunkBytes(file).data() + 4);
    EXPECT_EQ(msg::Get32(ChunkBytes(file).data()), 0u) << "not the host";

    auto resumed = NewSession(kResumeCarl);
    ASSERT_EQ(resumed->ResumeSession("client.sav"), 1);
    FakeNet& layer = *m_fakes.back();
    ASSERT_EQ(layer.opens.size(), 1u);
    EXPECT_EQ(layer.opens[0].first, host::NetOpen::Join);
    // The fake lists Chicago as instances 1 and 3, so instance 3 shows that the later of the two
    // was taken. Only the instance is compared; the empty name plays no part.
    EXPECT_EQ(layer.opens[0].second.instance, Listed(3, "").instance);
    EXPECT_EQ(resumed->m_JoinedSessionName, "Chicago");
    EXPECT_EQ(resumed->m_ResumedColour, 4);
    EXPECT_EQ(resumed->m_ResumedGang, 2);
    EXPECT_EQ(resumed->m_ResumedIdentity, identity);
    EXPECT_EQ(resumed->m_bResumedGame, 1);

    // Once the host is known and its table is in, the client tells its identity and colour.
    resumed->m_HostId = kResumeHanna;
    msg::SlotTable t;
    t.id[0] = kResumeHanna;
    t.colour[0] = 1;
    // Carl is in the table without a colour, which leaves his claim still to be made.
    t.id[1] = kResumeCarl;
    auto table = Framed(msg::SlotTableMessage(t));
    resumed->DispatchMessage(kResumeHanna, table.data(), static_cast<uint32_t>(table.size()));
    // Drops what was sent up to here, so that the counts below cover the single Poll.
    layer.sent.clear();
    resumed->Poll();
    ASSERT_EQ(layer.of(msg::kResumedPlayer).size(), 1u);
    EXPECT_EQ(msg::Get32(layer.of(msg::kResumedPlayer)[0].bytes.data() + 8), identity);
    EXPECT_EQ(layer.of(msg::kResumedPlayer)[0].bytes[12], 2);
    ASSERT_EQ(layer.of(msg::kClaimColour).size(), 1u);
    // Colour 4 from the save goes out as 3, since a claim counts from 0. The payload begins at
    // byte 8, after the message header.
    EXPECT_EQ(layer.of(msg::kClaimColour)[0].bytes[8], 3);
}

// The first two sessions are played and saved while m_prepare is empty and m_refuse false, so only
// the resumes meet the failures. Each case uses a new session object, so nothing carries over from
// the case before.
TEST_F(NetResumeTest, EachFailureHasItsNetworkErrorBox) {
    auto client = NewSession(kResumeCarl);
    Play(*client, kResumeCarl);
    ASSERT_EQ(client->SaveSessionFile("client.sav"), 1);
    Play(*m_net, kResumeHanna);
    ASSERT_EQ(m_net->SaveSessionFile("host.sav"), 1);
    m_net.reset();
    struct Case {
        const char* name;
        const char* file;
        std::function<void(FakeNet&)> prepare;  // what the layer answers
        bool refuse;                             // no layer object to be had
        const char* box;
    };
    using R = host::NetResult;
    const Case cases[] = {
        {"missing file", "gone.sav", nullptr, false, "Can't find saved game file."},
        {"connection refused", "client.sav", [](FakeNet& f) { f.initResult = R::NoConnection; }, false,
         "Unable to create co-existence."},
        {"no layer object", "client.sav", nullptr, true, "Unable to create co existance."},
        {"no session to create", "host.sav", [](FakeNet& f) { f.openResult = R::CantCreateSession; }, false,
         "Unable to create new session."},
        {"no sessions at all", "client.sav", [](FakeNet& f) { f.sessions.clear(); }, false,
         "Unable to find any sessions."},
        {"none of its name", "client.sav", [](FakeNet& f) { f.sessions = {Listed(2, "Other")}; }, false,
         "Unable to find session."},
        {"joining refused", "client.sav", [](FakeNet& f) { f.openResult = R::NoNewPlayers; }, false,
         "Unable to join session."},
    };
    for (const Case& c : cases) {
        m_prepare = c.prepare;
        m_refuse = c.refuse;
        host::headless::clearMessageBoxes();
        auto resumed = NewSession(kResumeCarl);
        EXPECT_EQ(resumed->ResumeSession(c.file), 0) << c.name;
        const auto boxes = Boxes();
        ASSERT_FALSE(boxes.empty()) << c.name;
        // Only the last box is compared, so a case may show others before it. The texts are
        // matched letter by letter; the two spellings about co-existence tell a refused connection
        // from a missing layer object.
        EXPECT_EQ(boxes.back(), c.box) << c.name;
        EXPECT_EQ(resumed->m_bResumedGame, 0) << c.name;
        EXPECT_EQ(resumed->IsNetworkGame(), 0) << c.name;
    }
}

// The description is checked before the running session is given up: after each refusal the same
// object is still in Chicago. The files are all made from one good chunk, so the damage alone
// decides.
TEST_F(NetResumeTest, ASaveWithoutAWholeDescriptionIsRefusedAndTheSessionStays) {
    Play(*m_net, kResumeHanna);
    CChunkFile good;
    m_net->WriteSessionChunk(&good);
    const std::vector<uint8_t> whole = ChunkBytes(good);
    auto save = [](const char* name, const std::vector<uint8_t>& bytes, uint8_t id) {
        CChunkFile f;
        f.AddChunk(id);
        ASSERT_EQ(f.SelectChunk(id), 1);
        ASSERT_EQ(f.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
        ASSERT_EQ(f.Save(name, 0), 1);
    };
    save("other.sav", whole, 16);  // a save with no session description
    // The last name still claims five characters, but only two of them are left.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    save("cut.sav", cut, 17);
    std::vector<uint8_t> long_name = whole;
    // Byte 12 is the low byte of the connection's length, which raises that length to at least
    // 255.
    long_name[12] = 0xFF;  // a connection longer than the chunk
    save("long.sav", long_name, 17);
    std::vector<uint8_t> no_colour = whole;
    // Counted from the end: five characters of Hanna, their length byte, then the colour. Colours
    // run from 1 to 4, so 9 is none of them.
    no_colour[whole.size() - 7] = 9;  // the colour byte
    save("colour.sav", no_colour, 17);
    for (const char* name : {"other.sav", "cut.sav", "long.sav", "colour.sav"}) {
        host::headless::clearMessageBoxes();
        EXPECT_EQ(m_net->ResumeSession(name), 0) << name;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Can't find saved game file."}) << name;
        EXPECT_EQ(m_net->IsNetworkGame(), 1) << name;
        EXPECT_EQ(m_net->m_SessionName, "Chicago") << name;
    }
    // The whole one goes through.
    save("whole.sav", whole, 17);
    host::headless::clearMessageBoxes();
    // Resumes on the object that refused the four others, while it is still in its session.
    EXPECT_EQ(m_net->ResumeSession("whole.sav"), 1);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
