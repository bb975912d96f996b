// The player slots, the colour claims, the players' set-ups, the game start with its seed, the
// agreed set-up applied to the city's gangs, the leaders' names and the start handshake.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/registry.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"

namespace {

using nettest::FakeNet;
using nettest::Framed;
namespace msg = netmsg;

// The ids fall from Hanna to Dora because slots are kept largest id first: with all three present,
// Hanna holds slot 0, Carl slot 1, Dora slot 2 and slot 3 stays empty. The gang numbers and slot
// indexes expected below rest on this order.
constexpr uint32_t kStartHanna = 300, kStartCarl = 200, kStartDora = 100;

// Runs a real session over a fake network layer. A test first picks its side with AsHost or
// AsClient, then acts through the session or through Deliver, and reads the result from the slots
// and from what the fake recorded as sent.
class NetStartTest : public testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests running side by side do not share a
        // registry file.
        m_dir = std::filesystem::temp_directory_path() /
                ("net-start-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        m_net = std::make_unique<CNetSession>(nullptr);
        // The session owns the fake from the reset on. m_fake only observes it and is valid until
        // the session is destroyed or is given another layer.
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        // The list is in rising id order, the reverse of the slot order, so slots filled without
        // sorting would fail the tests.
        m_fake->players = {{kStartDora, "Dora"}, {kStartCarl, "Carl"}, {kStartHanna, "Hanna"}};
        g_pFrontEnd = &m_frontEnd;
        std::strcpy(m_frontEnd.Leader().m_FirstName, "Own");
    }
    void TearDown() override {
        g_pFrontEnd = nullptr;
        // A test's city is a local of its body and has already been destroyed here, so the pointer
        // is dropped before the session goes.
        g_pCity = nullptr;
        m_net.reset();
        host::setRegistryFile("");
        std::error_code ec;
        // The error code overload is used so that a directory that cannot be removed does not
        // throw out of the teardown.
        std::filesystem::remove_all(m_dir, ec);
    }
    // The reset fills the slots from the fake's player list, so a test that wants other players
    // must set the list first. Messages sent by the reset are dropped, and counts in a test cover
    // only its own steps.
    void AsHost() {
        m_net->ResetForHost(kStartHanna);
        m_fake->sent.clear();
    }
    // No join takes place here, so the host's id is set by hand; claims and set-ups are addressed
    // to it.
    void AsClient() {
        m_net->ResetForClient(kStartCarl);
        m_net->m_HostId = kStartHanna;
        m_fake->sent.clear();
    }
    // Frames the message and hands it straight to the dispatcher, so its effect is complete on
    // return. The sequence number rises with each call, so no two deliveries in a test carry the
    // same one.
    void Deliver(uint32_t from, std::vector<uint8_t> m) {
        auto framed = Framed(std::move(m), m_nextSequence++);
        m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    // For players known to hold a slot only: FindSlot gives -1 for an unknown id, which would
    // index before the array.
    PlayerSlot& Slot(uint32_t id) { return m_net->m_Slots[m_net->FindSlot(id)]; }

    host::headless::Session m_headless;
    std::filesystem::path m_dir;
    CFrontEnd m_frontEnd{nullptr};
    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_nextSequence = 500;
};

TEST_F(NetStartTest, RefreshingKeepsKnownPlayersAndSortsByIdLargestFirst) {
    AsHost();
    // Carl's four values all differ from those of a fresh slot, so a slot rebuilt instead of moved
    // would show.
    Slot(kStartCarl).m_Colour = 3;
    Slot(kStartCarl).m_Gang = 2;
    Slot(kStartCarl).m_Awaiting = 0;
    Slot(kStartCarl).m_Identity = 77;
    // Dora leaves, Erna (the largest id yet) and Fritz arrive.
    m_fake->players = {{kStartCarl, "Carl"}, {kStartHanna, "Hanna"}, {50, "Fritz"}, {400, "Erna"}};
    EXPECT_EQ(m_net->RefreshPlayers(), 1);
    const uint32_t order[] = {400, kStartHanna, kStartCarl, 50};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_net->m_Slots[i].m_Id, order[i]) << i;
    EXPECT_EQ(Slot(kStartCarl).m_Colour, 3);
    EXPECT_EQ(Slot(kStartCarl).m_Gang, 2);
    EXPECT_EQ(Slot(kStartCarl).m_Awaiting, 0u);
    EXPECT_EQ(Slot(kStartCarl).m_Identity, 77u);
    EXPECT_EQ(Slot(kStartHanna).m_Colour, 1) << "the host's red stays";
    for (uint32_t id : {400u, 50u}) {
        EXPECT_EQ(Slot(id).m_Colour, 0) << id;
        EXPECT_EQ(Slot(id).m_Gang, 0) << id;
        EXPECT_EQ(Slot(id).m_Awaiting, 1u) << id;
        // The fields are unsigned, so barring wraparound a zero sum means that all three are zero.
        EXPECT_EQ(Slot(id).m_Ready + Slot(id).m_Loaded + Slot(id).m_Identity, 0u) << id;
    }
    EXPECT_EQ(Slot(400).m_Name, "Erna");
    // One table goes to each of the other three players: Erna, Carl and Fritz.
    ASSERT_EQ(m_fake->of(msg::kSlotTable).size(), 3u) << "the host tells everyone";
    // The free list is indexed by colour less one. The host's colour 1 and Carl's colour 3 take
    // entries 0 and 2, which leaves entries 1 and 3 free.
    EXPECT_EQ(m_net->m_ColourFree[0] + m_net->m_ColourFree[2], 0);
    EXPECT_EQ(m_net->m_ColourFree[1] + m_net->m_ColourFree[3], 2);

    // Whatever order the layer reports, every machine holds the same order.
    m_fake->players = {{400, "Erna"}, {50, "Fritz"}, {kStartHanna, "Hanna"}, {kStartCarl, "Carl"}};
    m_net->RefreshPlayers();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_net->m_Slots[i].m_Id, order[i]) << i;
}

TEST_F(NetStartTest, APlayerWhoRejoinsGetsAFreshSlot) {
    AsHost();
    // A claim carries the colour counted from 0, while a slot stores it counted from 1 with 0 for
    // none, so claim 1 becomes colour 2.
    Deliver(kStartCarl, msg::Word(msg::kClaimColour, 1));
    ASSERT_EQ(Slot(kStartCarl).m_Colour, 2);
    // Carl leaves and comes back under a new id.
    m_fake->players = {{kStartDora, "Dora"}, {kStartHanna, "Hanna"}, {250, "Carl"}};
    m_net->RefreshPlayers();
    // Slots are matched by id and not by name: the returning Carl has id 250, so nothing of slot
    // 200 passes to him.
    EXPECT_EQ(m_net->FindSlot(kStartCarl), -1);
    EXPECT_EQ(Slot(250).m_Colour, 0);
    EXPECT_EQ(Slot(250).m_Awaiting, 1u);
    EXPECT_EQ(m_net->m_ColourFree[1], 1) << "his green is free again";
}

TEST_F(NetStartTest, AFailedEnumerationOfPlayersIsShownAndReported) {
    // A layer whose player enumeration fails, to drive the error path of RefreshPlayers.
    struct Layer : FakeNet {
        host::NetResult enumPlayers(const host::NetGuid*, std::vector<host::NetPlayerInfo>&) override {
            return host::NetResult::NoSessions;
        }
    };
    // This assignment destroys the fake made in SetUp, so m_fake must not be used in the rest of
    // this test.
    m_net->m_pDirectPlay = std::make_unique<Layer>();
    // Set by hand, as neither AsHost nor AsClient has run in this test.
    m_net->m_bNetworkGame = 1;
    host::headless::clearMessageBoxes();
    EXPECT_EQ(m_net->RefreshPlayers(), 0);
    EXPECT_EQ(m_net->CountPlayers(), 0);
    ASSERT_EQ(host::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(host::headless::messageBoxes()[0].text, "No sessions");
}

TEST_F(NetStartTest, ClaimsAskTheHostWhichGivesOnlyFreeColours) {
    AsClient();
    m_net->ClaimColour(2);
    m_net->ClaimColour(7);  // no such colour: nothing is sent
    ASSERT_EQ(m_fake->of(msg::kClaimColour).size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kClaimColour)[0].to, kStartHanna);
    // The message's own data starts at byte 8, after the header; here it is the claimed colour
    // counted from 0.
    EXPECT_EQ(m_fake->of(msg::kClaimColour)[0].bytes[8], 2);
    // With entry 0 taken and entry 1 free, the first free colour is 1, and that is what the claim
    // must carry.
    m_net->m_ColourFree[0] = 0;
    m_net->m_ColourFree[1] = 1;
    m_fake->sent.clear();
    m_net->ClaimFirstFreeColour();
    ASSERT_EQ(m_fake->of(msg::kClaimColour).size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kClaimColour)[0].bytes[8], 1);

    // The same session changes sides. A host's claim is settled at once in its own slots instead
    // of being sent.
    AsHost();
    m_net->ClaimColour(0);  // the host's own red again
    EXPECT_TRUE(m_fake->of(msg::kSlotTable).empty());
    m_net->ClaimColour(3);
    EXPECT_EQ(Slot(kStartHanna).m_Colour, 4);
    EXPECT_EQ(m_net->m_ColourFree[0], 1) << "red is given up";
    // The id is checked before the colour is taken; otherwise colour 2 would be lost to a player
    // who does not exist.
    m_net->AssignColour(999, 2);  // nobody holds that id
    EXPECT_EQ(m_net->m_ColourFree[2], 1);
}

TEST_F(NetStartTest, AClientSendsItsSetUpInItsColour) {
    EXPECT_EQ(m_net->SubmitPlayerSetup(), 1) << "without a session";
    AsClient();
    Slot(kStartCarl).m_Colour = 3;
    // Pause and minimise marks left from before must not survive into the new game, so sending the
    // set-up has to clear them.
    m_net->m_Paused[1] = m_net->m_Minimised[2] = 1;
    m_net->m_bAnyPaused = 1;
    EXPECT_EQ(m_net->SubmitPlayerSetup(), 0);
    ASSERT_EQ(m_fake->of(msg::kPlayerSetup).size(), 1u);
    const auto sent = m_fake->of(msg::kPlayerSetup)[0];
    EXPECT_EQ(sent.to, kStartHanna);
    // The header takes 8 bytes and the set-up record 84. Byte 40 of the message is therefore byte
    // 32 of the record.
    EXPECT_EQ(sent.bytes.size(), 92u);
    EXPECT_EQ(sent.bytes[40], 3) << "the slot's colour";
    PlayerSetup read;
    ReadPlayerSetup(sent.bytes.data() + 8, read);
    EXPECT_STREQ(read.m_FirstName, "Own");
    EXPECT_EQ(m_net->m_bAnyPaused + m_net->m_Paused[1] + m_net->m_Minimised[2], 0);
}

TEST_F(NetStartTest, TheHostStartsOnceNobodyIsAwaitedWithASeedFromTheTickCount) {
    // A fixed tick count makes the seed repeatable, so the test can compute it again below.
    host::VirtualClock clock(0x12345);
    AsHost();
    m_frontEnd.Leader().m_Colour = 0;
    // The guests count as having sent their set-ups, so the host's own submission is the last one
    // awaited and starts the game inside the call.
    for (uint32_t id : {kStartCarl, kStartDora}) Slot(id).m_Awaiting = 0;
    Slot(kStartCarl).m_Colour = 2;
    Slot(kStartDora).m_Colour = 3;
    m_net->m_bChatOn = 1;
    EXPECT_EQ(m_net->SubmitPlayerSetup(), 0);
    // Gangs are numbered from 1 in slot order, and the empty fourth slot gets one too.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m_net->m_Slots[k].m_Gang, k + 1) << k;
    EXPECT_STREQ(FrontEndPlayerSetups()[0].m_FirstName, "Own") << "the host's own record, in red";
    // The seed: the run-time generator seeded with the tick count, its first value.
    SystemRandomSeed(0x12345);
    const auto seed = static_cast<uint32_t>(SystemRandom());
    EXPECT_EQ(m_net->m_Seed, seed);
    // One start message each for Carl and Dora; the host applies its own start without a message.
    ASSERT_EQ(m_fake->of(msg::kGameStart).size(), 2u);
    const auto start = m_fake->of(msg::kGameStart)[0];
    // That is 8 bytes of header, 4 of seed and four set-ups of 84 bytes: 8 + 4 + 336 = 348.
    EXPECT_EQ(start.bytes.size(), 348u);
    EXPECT_EQ(msg::Get32(start.bytes.data() + 8), seed);
    EXPECT_EQ(m_net->m_bGameStartReceived, 1);
    EXPECT_EQ(m_net->m_StartPhase, 1);
    // The flags that counted set-ups are raised again, in the empty slot as well, once the game
    // has started.
    for (const PlayerSlot& s : m_net->m_Slots) EXPECT_EQ(s.m_Awaiting, 1u);
    EXPECT_EQ(m_net->m_bChatOn, 0);
    EXPECT_TRUE(m_fake->desc.flags & host::kNetSessionNewPlayersDisabled) << "nobody new joins";
    EXPECT_EQ(m_net->Poll(), 1);
}

TEST_F(NetStartTest, TheHostWaitsForEverySetUpAndAResumedGameKeepsItsGangs) {
    AsHost();
    m_net->m_bResumedGame = 1;
    // The gangs run 4, 3, 2, 1, the reverse of what a new game would deal, so dealing them again
    // would be noticed.
    for (int k = 0; k < 4; ++k) m_net->m_Slots[k].m_Gang = static_cast<uint8_t>(4 - k);
    EXPECT_EQ(m_net->SubmitPlayerSetup(), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m_net->m_Slots[k].m_Gang, 4 - k) << k;
    EXPECT_TRUE(m_fake->of(msg::kGameStart).empty()) << "Carl and Dora are awaited";
    // Submitting clears only the host's own wait. Carl and Dora still hold theirs, and those hold
    // back the start.
    EXPECT_EQ(Slot(kStartHanna).m_Awaiting, 0u);
    EXPECT_FALSE(m_fake->of(msg::kSlotTable).empty());
}

TEST_F(NetStartTest, AResumedGameStartsOnlyWhenEveryoneHasTheHostsSavedGame) {
    AsHost();
    m_net->m_bResumedGame = 1;
    // The low half of an identity is the number of players the game was saved with, here 3; the
    // high half tells one saved game from another.
    for (uint32_t id : {kStartHanna, kStartCarl, kStartDora}) m_net->SetPlayerIdentity(id, 0x00070003);
    EXPECT_EQ(m_net->SameSavedGame(), 1);
    m_net->SetPlayerIdentity(kStartDora, 0x00080003);
    EXPECT_EQ(m_net->SameSavedGame(), 0);
    m_net->SetPlayerIdentity(kStartDora, 0x00070003);
    // Now all three identities agree, but they say two players while three are present, so the
    // games still count as not the same.
    m_net->SetPlayerIdentity(kStartHanna, 0x00070002);  // saved with two players
    for (uint32_t id : {kStartCarl, kStartDora}) m_net->SetPlayerIdentity(id, 0x00070002);
    EXPECT_EQ(m_net->SameSavedGame(), 0);
    m_net->m_HostId = 999;
    EXPECT_EQ(m_net->SameSavedGame(), 0) << "the host holds no slot";
    m_net->m_HostId = kStartHanna;

    // Nobody is awaited any more, so only the two-player identities set above can stop the start.
    for (uint32_t id : {kStartCarl, kStartDora}) Slot(id).m_Awaiting = 0;
    m_net->StartNetworkGame();
    EXPECT_TRUE(m_fake->of(msg::kGameStart).empty());
    const auto differ = m_fake->of(msg::kSavedGamesDiffer);
    ASSERT_GE(differ.size(), 2u) << "to Carl and Dora, and sent again while unacknowledged";
    // The sum checks both recipients without relying on the order of sending.
    EXPECT_EQ(differ[0].to + differ[1].to, kStartCarl + kStartDora);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    // Code 8 is the status message that the saved games are not the same. The session has been
    // left by then, but the code stays for the next status poll.
    EXPECT_EQ(m_net->m_StatusCode, 8);
}

TEST_F(NetStartTest, SeedingUsesTheSessionsSeedInANetworkGameAndTheTickCountAlone) {
    host::VirtualClock clock(4242);
    auto world = std::make_unique<city>();
    // SeedGame records the seed in the city, so the city must be in place before the call.
    g_pCity = world.get();
    m_net->SeedGame();
    const int32_t fromTicks = GameRandomPeek();
    GameRandomSeed(4242);
    EXPECT_EQ(GameRandomPeek(), fromTicks) << "seeded with the tick count";
    EXPECT_EQ(world->m_InitialSeed, 4242u);
    EXPECT_EQ(world->m_NetworkTicks, 0);

    AsHost();
    m_net->m_Seed = 777;
    // Stale counters and cleared wait flags stand for an earlier game; seeding must put them back,
    // or machines would begin from different steps.
    m_net->m_TurnStep = 9;
    m_net->dwGameClock = m_net->dwHostClock = 5;
    for (PlayerSlot& s : m_net->m_Slots) s.m_Awaiting = 0;
    m_net->SeedGame();
    EXPECT_EQ(world->m_InitialSeed, 777u);
    EXPECT_EQ(world->m_NetworkTicks, 1);
    EXPECT_EQ(m_net->m_TurnStep + m_net->dwGameClock + m_net->dwHostClock, 0u);
    for (const PlayerSlot& s : m_net->m_Slots) EXPECT_EQ(s.m_Awaiting, 1u);
    GameRandomSeed(777);
    const int32_t fromSeed = GameRandomPeek();
    // The generator was reseeded by hand just above. A second call must give the same state, which
    // shows that the session's seed is used and not a new draw.
    m_net->SeedGame();
    EXPECT_EQ(GameRandomPeek(), fromSeed);
    EXPECT_NE(fromSeed, fromTicks);
}

// The set-ups come in indexed by colour and are reordered in place by gang, so a record passed in
// once cannot be used again as fresh input.
TEST_F(NetStartTest, TheAgreedSetUpGivesEachGangItsColourAndTheRestToTheComputer) {
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    m_fake->players = {{kStartCarl, "Carl"}, {kStartHanna, "Hanna"}};
    AsClient();
    // Hanna (slot 0) plays blue, Carl (slot 1) red; two gangs nobody leads.
    Slot(kStartHanna).m_Colour = 3;
    Slot(kStartCarl).m_Colour = 1;
    for (int k = 0; k < 2; ++k) m_net->m_Slots[k].m_Gang = static_cast<uint8_t>(k + 1);
    GameSetup setup;
    const char* names[4] = {"Red", "Green", "Blue", "Orange"};
    for (int c = 0; c < 4; ++c) std::strcpy(setup.m_Players[c].m_FirstName, names[c]);
    m_net->ApplyPlayerSetup(setup);
    EXPECT_EQ(world->m_PlayerSlot, 1) << "Carl leads gang 2";
    // Gang codes are colours counted from 0. Hanna's colour 3 gives gang 0 code 2 and Carl's
    // colour 1 gives gang 1 code 0; the unused codes 1 and 3 go in rising order to gangs 2 and 3.
    const uint8_t codes[4] = {2, 0, 1, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(world->GetGangCode(k), codes[k]) << k;
        EXPECT_STREQ(setup.m_Players[k].m_FirstName, names[codes[k]]) << k;
        EXPECT_EQ(setup.m_Players[k].m_Colour, codes[k]) << "each record says its gang's colour, " << k;
        EXPECT_EQ(m_net->IsComputerGang(k), k >= 2 ? 1 : 0) << k;
    }
    // Slots without a player take the remaining gang numbers, so all four gangs belong to some
    // slot.
    EXPECT_EQ(m_net->m_Slots[2].m_Gang, 3);
    EXPECT_EQ(m_net->m_Slots[3].m_Gang, 4);

    // A resumed game where Hanna leads gang 3 and Carl gang 1: colours by gang, and a loaded
    // world keeps the colours it was saved with, its records in gang order.
    for (int k = 0; k < 4; ++k) m_net->m_Slots[k].m_Gang = 0;
    Slot(kStartHanna).m_Gang = 3;
    Slot(kStartCarl).m_Gang = 1;
    GameSetup fresh;
    for (int c = 0; c < 4; ++c) std::strcpy(fresh.m_Players[c].m_FirstName, names[c]);
    m_net->ApplyPlayerSetup(fresh);
    // Hanna's gang 3 is index 2 and keeps code 2, Carl's gang 1 is index 0 and keeps code 0. Codes
    // 1 and 3 fill the gaps at indexes 1 and 3, which are the computer's.
    const uint8_t byGang[4] = {0, 1, 2, 3};  // Carl's red on gang 1, Hanna's blue on gang 3
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(world->GetGangCode(k), byGang[k]) << k;
        EXPECT_EQ(fresh.m_Players[k].m_Colour, byGang[k]) << k;
        EXPECT_EQ(m_net->IsComputerGang(k), k == 1 || k == 3 ? 1 : 0) << k;
    }
    EXPECT_EQ(world->m_PlayerSlot, 0) << "Carl leads gang 1";
    m_net->m_bResumedGame = 1;
    // These codes differ from what the players' colours would give, so any recomputing for a
    // loaded game would show.
    const uint8_t saved[4] = {3, 1, 2, 0};
    std::copy(std::begin(saved), std::end(saved), world->m_GangCodes);
    GameSetup loaded;
    for (int g = 0; g < 4; ++g) std::strcpy(loaded.m_Players[g].m_FirstName, names[g]);
    m_net->ApplyPlayerSetup(loaded);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(world->GetGangCode(g), saved[g]) << g;
        EXPECT_EQ(loaded.m_Players[g].m_Colour, saved[g]) << g;
        EXPECT_STREQ(loaded.m_Players[g].m_FirstName, names[g]) << "not reordered, " << g;
    }
    m_net->m_bResumedGame = 0;

    // Alone, the player's gang is 0 in the leader's colour, the others follow in order.
    m_net->LeaveSession();
    // Outside a session the first record's colour decides: 2 goes to gang 0, then 0, 1 and 3
    // follow. Slot 0 stores the same colour counted from 1, hence 3 below.
    setup.m_Players[0].m_Colour = 2;
    m_net->ApplyPlayerSetup(setup);
    const uint8_t alone[4] = {2, 0, 1, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(world->GetGangCode(k), alone[k]) << k;
        EXPECT_EQ(m_net->IsComputerGang(k), k == 0 ? 0 : 1) << k;
        EXPECT_EQ(m_net->m_Slots[k].m_Gang, k + 1) << k;
        EXPECT_EQ(setup.m_Players[k].m_Colour, alone[k]) << "the computer gangs' colours too, " << k;
    }
    EXPECT_EQ(m_net->m_Slots[0].m_Colour, 3);
    EXPECT_EQ(world->m_PlayerSlot, 0);
}

TEST_F(NetStartTest, LeadersAreNamedAfterTheirPlayersOrByInitialAndSurname) {
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    // The leaders are declared after the city and so are destroyed before it, which is why the
    // city's pointers to them are cleared at the end.
    CGangLeader leaders[4];
    const char* first[4] = {"Johnny", "Al", "Dean", "Hymie"};
    const char* last[4] = {"Torrio", "Capone", "O'Banion", "Weiss"};
    for (int g = 0; g < 4; ++g) {
        std::strcpy(leaders[g].m_szFirstName, first[g]);
        std::strcpy(leaders[g].m_szSurname, last[g]);
        world->m_Gangs[g] = &leaders[g];
    }
    m_fake->players = {{kStartCarl, "Carl"}, {kStartHanna, "Hanna"}};
    AsHost();
    Slot(kStartCarl).m_Colour = 2;
    Slot(kStartCarl).m_Name.clear();  // a player without a name
    // This deals the gangs in slot order: Hanna gets gang 1 and Carl gang 2, which are leaders 0
    // and 1.
    m_net->SubmitPlayerSetup();
    GameSetup setup;
    m_net->ApplyPlayerSetup(setup);
    m_net->FormatPlayerNames();
    EXPECT_STREQ(leaders[0].m_szGangName, "Hanna");
    EXPECT_STREQ(leaders[1].m_szGangName, "A. Capone");
    EXPECT_STREQ(leaders[2].m_szGangName, "D. O'Banion") << "unled gangs by initial and surname";
    // An emptied name shows that NameComputerGangs writes it again by itself.
    leaders[3].m_szGangName[0] = 0;
    m_net->NameComputerGangs();
    EXPECT_STREQ(leaders[3].m_szGangName, "H. Weiss");
    EXPECT_STREQ(leaders[1].m_szGangName, "A. Capone");
    // Carl's missing name changes only how his leader is called; his gang still counts as a
    // player's.
    for (int g = 0; g < 4; ++g) EXPECT_EQ(m_net->IsComputerGang(g), g >= 2 ? 1 : 0) << g;

    // Alone, every gang but the player's is the computer's.
    m_net->LeaveSession();
    // Without a session the city's player slot alone decides which gang is spared, so gang 1 keeps
    // its name and gang 0 gets one.
    world->m_PlayerSlot = 1;
    std::strcpy(leaders[1].m_szGangName, "Mine");
    m_net->NameComputerGangs();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(m_net->IsComputerGang(g), g == 1 ? 0 : 1) << g;
    EXPECT_STREQ(leaders[1].m_szGangName, "Mine");
    EXPECT_STREQ(leaders[0].m_szGangName, "J. Torrio");
    CNetSession::FormatLeaderName(&leaders[0], "A very long name of a player");
    // The name given has 28 characters and is cut to 20.
    EXPECT_EQ(std::strlen(leaders[0].m_szGangName), 20u);
    // A null leader is accepted and nothing is written.
    CNetSession::FormatLeaderName(nullptr, "nobody");
    for (CGangLeader*& g : world->m_Gangs) g = nullptr;
}

// StepStartPhase returns 0 while the machine has to wait for the others and 1 when the game may go
// on.
TEST_F(NetStartTest, TheStartHandshakeRunsOnePhasePerGameScreenAndEachWeekBeginsAgain) {
    auto world = std::make_unique<city>();
    g_pCity = world.get();
    world->m_WeekEnding = 1;
    EXPECT_EQ(m_net->StepStartPhase(), 1);
    EXPECT_EQ(world->m_WeekEnding, 1) << "outside a network game the map layer starts the week";
    AsHost();
    EXPECT_EQ(m_net->StepStartPhase(), 1);
    EXPECT_EQ(world->m_WeekEnding, 0) << "phase 0 starts the working week";
    // Commands left from the past week must not run in the next one, so both queues are filled to
    // see them emptied.
    m_net->m_CommandQueue.push_back({17, 0, 2, 0});
    m_net->m_ReceivedCommands.push_back({17, 0, 2, 0});
    m_net->BeginWeekHandshake();
    EXPECT_EQ(m_net->m_StartPhase, 1);
    EXPECT_TRUE(m_net->m_CommandQueue.empty() && m_net->m_ReceivedCommands.empty());
    // The waits need the game screen: without one the host marks itself loaded and waits.
    EXPECT_EQ(m_net->StepStartPhase(), 0);
    EXPECT_EQ(m_net->m_StartPhase, 1);
    EXPECT_EQ(m_net->m_Slots[m_net->FindSlot(m_net->GetOwnPlayerId())].m_Loaded, 1u);
    // Phase 2 moves on to the ready wait.
    m_net->m_StartPhase = 2;
    EXPECT_EQ(m_net->StepStartPhase(), 0);
    EXPECT_EQ(m_net->m_StartPhase, 3);
    EXPECT_EQ(m_net->m_Slots[m_net->FindSlot(m_net->GetOwnPlayerId())].m_Ready, 1u);
    // Phase 4 has nothing left to wait for: the call returns 1 and repeated calls stay there until
    // a new week sets the phase back to 1.
    m_net->m_StartPhase = 4;
    EXPECT_EQ(m_net->StepStartPhase(), 1);
    EXPECT_EQ(m_net->m_StartPhase, 4);
    // The flags are set in all four slots, as clearing has to reach the empty ones too; a flag
    // left up would count for the next wait.
    for (PlayerSlot& s : m_net->m_Slots) s.m_Ready = s.m_Loaded = 1;
    m_net->ClearBarrierFlags();
    for (const PlayerSlot& s : m_net->m_Slots) EXPECT_EQ(s.m_Ready + s.m_Loaded, 0u);
}

}  // namespace
