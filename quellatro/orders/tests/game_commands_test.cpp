// Game commands of the immediate path on one machine whose session layer the test plays: the
// poster's protocol, the host's queue and forwarding, the application on the game screen and
// without it, and the turn step at which a command lands while the simulation runs.
#include "orders/game_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../net/tests/net_fake.h"
#include "../../screens/tests/screen_fixture.h"
#include "gang/gangster.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/order_lists.h"
#include "people/task.h"
#include "repeat_records.h"
#include "scripted_answers.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"

namespace {

namespace msg = netmsg;
using nettest::FakeNet;
using nettest::Framed;

constexpr uint32_t kHanna = 300, kCarl = 200, kDora = 100;

class GameCommandsTest : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        m_fake->players = {{kDora, "Dora"}, {kCarl, "Carl"}, {kHanna, "Hanna"}};
        g_pNetSession = m_net.get();
        // The management screens' time: the world stands still.
        m_world.world.m_WeekEnding = 1;
    }
    void TearDown() override {
        g_pNetSession = nullptr;
        m_net.reset();
        ScreenPages::TearDown();
    }
    void AsHost() {
        m_net->ResetForHost(kHanna);
        m_net->m_Slots[1].m_Id = kCarl;
        m_net->m_Slots[2].m_Id = kDora;
        // Carl plays the mini world's gang: a player acts on its own gang's people only.
        m_net->m_Slots[1].m_Gang = static_cast<uint8_t>(m_world.leader.m_GangNumber + 1);
        // The management screens' commands come in the game.
        m_net->m_bGameStartReceived = 1;
        m_fake->sent.clear();
    }
    void AsClient() {
        m_net->ResetForClient(kCarl);
        m_net->m_HostId = kHanna;
        m_fake->sent.clear();
    }
    int Deliver(uint32_t from, std::vector<uint8_t> m, uint32_t sequence = 0) {
        auto framed = Framed(std::move(m), sequence ? sequence : m_sequence++);
        return m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    /// A record of the id: its shape's length, payload zero.
    static std::vector<uint8_t> Command(int id, uint32_t originator = 0) {
        std::vector<uint8_t> r(std::max<uint32_t>(GameCommandShape(id), kCommandHeader), 0);
        msg::Put16(r.data(), static_cast<uint32_t>(id));
        msg::Put32(r.data() + 4, originator);
        return r;
    }
    /// A cancel of the lieutenant's order with the key, from the originator; the carrier's
    /// schedule is what shows that the world saw it.
    std::vector<uint8_t> Cancel(CLieutenant* l, uint32_t originator, int32_t key = 7) {
        auto r = MakeCancelOrderCommand(1, l, key);
        msg::Put16(r.data(), kCommandCancelOrder);
        msg::Put32(r.data() + 4, originator);
        return r;
    }
    /// Counts the schedules of lieutenants, with the locks held at each.
    void WatchSchedules() {
        Scripted().scheduleOrders = [this](CLieutenant*) {
            ++m_schedules;
            m_locksHeld = WorldLock.heldByThisThread() && m_net->m_Lock.heldByThisThread();
            return int32_t{0};
        };
    }
    /// A lieutenant of the player's gang, which his gang index names too.
    CLieutenant* Lieutenant(int id) {
        CLieutenant* l = m_world.Lieutenant(id);
        l->m_dwMemberFlags.m_nMemberGang = m_world.leader.m_GangNumber & 3;
        return l;
    }
    void Forward() {
        m_net->Outstanding = 0;
        m_net->ForwardNextCommand();
    }

    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_sequence = 5000;
    int m_schedules = 0;
    bool m_locksHeld = false;
};

TEST_F(GameCommandsTest, OutsideANetworkGameTheActionRunsAtOnceAndNothingIsPosted) {
    auto r = Command(2);
    EXPECT_EQ(m_screen->PostGameCommand(2, r.data(), static_cast<uint32_t>(r.size()), &CGameScreen::ClearPages), 1);
    EXPECT_EQ(m_screen->m_nLeftMode, 9) << "the local application ran";
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_TRUE(m_fake->sent.empty());
    EXPECT_TRUE(m_net->m_GameCommands.empty());
}

TEST_F(GameCommandsTest, TheHostsOwnCommandCompletesWhenForwardedAndOthersRunTheirRemoteApplication) {
    AsHost();
    auto r = Command(2);
    ASSERT_EQ(m_screen->PostGameCommand(2, r.data(), static_cast<uint32_t>(r.size()), &CGameScreen::ClearPages), 1);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 1);
    ASSERT_EQ(m_net->m_GameCommands.size(), 1u);
    EXPECT_EQ(msg::Get32(m_net->m_GameCommands[0].data() + 4), kHanna);
    EXPECT_NE(m_screen->m_nLeftMode, 9) << "nothing until the host's order reaches it";
    // Not while a sent message waits for its acknowledgement.
    m_net->Outstanding = 1;
    m_net->ForwardNextCommand();
    EXPECT_EQ(m_net->m_GameCommands.size(), 1u);
    Forward();
    EXPECT_TRUE(m_net->m_GameCommands.empty());
    EXPECT_EQ(m_screen->m_nLeftMode, 9);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(m_screen->m_pNetworkConfirm, nullptr);
    // To each other player, the record's bytes as posted.
    const auto out = m_fake->of(msg::kInterfaceCommandForAll);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& m : out) EXPECT_EQ(std::vector<uint8_t>(m.bytes.begin() + 8, m.bytes.end()), r);

    // A client's cancel: the host runs the remote application, under the world lock and then
    // the session's, and leaves its own screen alone.
    WatchSchedules();
    CLieutenant* l = Lieutenant(31);
    m_screen->m_bNetworkBusy = 1;
    Deliver(kCarl, msg::Record(msg::kInterfaceCommand, Cancel(l, kHanna).data(), kCancelOrderLength));
    ASSERT_EQ(m_net->m_GameCommands.size(), 1u);
    EXPECT_EQ(msg::Get32(m_net->m_GameCommands[0].data() + 4), kCarl) << "not the id it named";
    Forward();
    EXPECT_EQ(m_schedules, 1);
    EXPECT_TRUE(m_locksHeld);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 1) << "not this machine's command";
}

TEST_F(GameCommandsTest, ANullCompletionIsSkippedAndTheFlagStillCleared) {
    AsHost();
    auto r = Command(13);
    m_screen->PostGameCommand(13, r.data(), static_cast<uint32_t>(r.size()), nullptr);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 1);
    Forward();
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
}

TEST_F(GameCommandsTest, CommandsGoOutInAppendOrderOneAtATime) {
    AsHost();
    auto a = Command(2), b = Command(3);
    m_net->PostCommand(2, a.data(), static_cast<uint32_t>(a.size()));
    Deliver(kCarl, msg::Record(msg::kInterfaceCommand, Command(13).data(), 20));
    m_net->PostCommand(3, b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_EQ(m_net->m_GameCommands.size(), 3u);
    const int expected[] = {2, 13, 3};
    for (int id : expected) {
        m_fake->sent.clear();
        // Each network step forwards at most one, and only once the last one is acknowledged.
        m_net->Outstanding = 0;
        m_net->ForwardNextCommand();
        // The next step: the messages just sent are counted, and nothing more goes.
        m_net->ResendOutstanding();
        m_net->ForwardNextCommand();
        const auto out = m_fake->of(msg::kInterfaceCommandForAll);
        ASSERT_EQ(out.size(), 2u) << id;
        EXPECT_EQ(msg::Get16(out[0].bytes.data() + 8), static_cast<uint32_t>(id));
        m_net->m_OutstandingList.clear();
    }
}

TEST_F(GameCommandsTest, IdsWithoutAnApplicationTravelAndChangeNothing) {
    AsHost();
    WatchSchedules();
    for (int id : {0, 48}) {
        auto r = Command(id, kDora);
        Deliver(kDora, msg::Record(msg::kInterfaceCommand, r.data(), static_cast<uint32_t>(r.size())));
        ASSERT_EQ(m_net->m_GameCommands.size(), 1u) << id;
        m_fake->sent.clear();
        Forward();
        EXPECT_TRUE(m_net->m_GameCommands.empty()) << id;
        EXPECT_EQ(m_fake->of(msg::kInterfaceCommandForAll).size(), 2u) << id;
    }
    EXPECT_EQ(m_schedules, 0);
}

TEST_F(GameCommandsTest, AClientAppliesEachMessageOnceAndCompletesOnlyItsOwn) {
    AsClient();
    WatchSchedules();
    CLieutenant* l = Lieutenant(31);
    auto record = Cancel(l, kHanna);
    auto message = msg::Record(msg::kInterfaceCommandForAll, record.data(), kCancelOrderLength);
    Deliver(kHanna, message, 70);
    Deliver(kHanna, message, 70);
    EXPECT_EQ(m_schedules, 1) << "the repeat is dropped";

    // Its own command comes back: only the completion runs, never the remote application.
    auto r = Cancel(l, 0);
    ASSERT_EQ(m_screen->PostGameCommand(kCommandCancelOrder, r.data(), kCancelOrderLength, &CGameScreen::ClearPages), 1);
    const auto sent = m_fake->of(msg::kInterfaceCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, kHanna);
    EXPECT_EQ(msg::Get32(sent[0].bytes.data() + 12), kCarl);
    Deliver(kHanna, msg::Record(msg::kInterfaceCommandForAll, sent[0].bytes.data() + 8, kCancelOrderLength));
    EXPECT_EQ(m_schedules, 1);
    EXPECT_EQ(m_screen->m_nLeftMode, 9);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
}

TEST_F(GameCommandsTest, WithoutTheHostsIdNothingIsSentAndTheScreenDoesNotWait) {
    AsClient();
    m_net->m_HostId = 0;
    auto r = Command(2);
    EXPECT_EQ(m_screen->PostGameCommand(2, r.data(), static_cast<uint32_t>(r.size()), &CGameScreen::ClearPages), 0);
    EXPECT_TRUE(m_fake->sent.empty());
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(m_screen->m_pNetworkConfirm, nullptr);
    EXPECT_NE(m_screen->m_nLeftMode, 9);
}

TEST_F(GameCommandsTest, ACommandReachesTheWorldWithoutAGameScreenAndCompletesWhenItIsBack) {
    AsHost();
    WatchSchedules();
    CLieutenant* l = Lieutenant(31);
    auto own = Command(2);
    m_screen->PostGameCommand(2, own.data(), static_cast<uint32_t>(own.size()), &CGameScreen::ClearPages);
    Deliver(kCarl, msg::Record(msg::kInterfaceCommand, Cancel(l, kCarl).data(), kCancelOrderLength));
    // The city map's layer is shown.
    SetWindowLayer(0);
    Forward();
    Forward();
    EXPECT_EQ(m_schedules, 1) << "the client's command changed the world";
    EXPECT_EQ(m_net->m_bOwnCommandBack, 1);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 1);
    SetWindowLayer(1);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeftMode, 9);
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(m_net->m_bOwnCommandBack, 0);
}

TEST_F(GameCommandsTest, WhileTheSimulationRunsCommandsLandAtTheTurnBatchOnEveryMachine) {
    AsHost();
    WatchSchedules();
    m_world.world.m_WeekEnding = 0;
    CLieutenant* l = Lieutenant(31);
    auto record = Cancel(l, kCarl);
    Deliver(kCarl, msg::Record(msg::kInterfaceCommand, record.data(), kCancelOrderLength));
    Forward();
    EXPECT_EQ(m_schedules, 0) << "held for the turn step";
    const auto out = m_fake->of(msg::kInterfaceCommandForAll);
    ASSERT_EQ(out.size(), 2u);
    // The bytes as posted, with the host's word on when every machine applies it: held.
    auto forwarded = record;
    forwarded[2] = 1;
    EXPECT_EQ(std::vector<uint8_t>(out[0].bytes.begin() + 8, out[0].bytes.end()), forwarded);
    // The host's batch carries the mark of where it is applied.
    ASSERT_EQ(m_net->m_CommandQueue.size(), 1u);
    EXPECT_EQ(msg::Get16(m_net->m_CommandQueue[0].data()), 19u);
    m_net->FlushCommandQueue();
    const auto batch = m_fake->of(msg::kCommandBatch);
    ASSERT_EQ(batch.size(), 2u);
    m_net->ExecuteCommandBatch();
    EXPECT_EQ(m_schedules, 1);
    EXPECT_TRUE(m_net->m_HeldGameCommands.empty());

    // A client holds the host's command until the same batch comes, as the host says.
    AsClient();
    auto doras = Cancel(l, kDora);
    doras[2] = 1;
    Deliver(kHanna, msg::Record(msg::kInterfaceCommandForAll, doras.data(), kCancelOrderLength));
    EXPECT_EQ(m_schedules, 1);
    EXPECT_EQ(m_net->m_HeldGameCommands.size(), 1u);
    Deliver(kHanna, std::vector<uint8_t>(batch[0].bytes.begin(), batch[0].bytes.end()));
    m_net->ExecuteCommandBatch();
    EXPECT_EQ(m_schedules, 2);
    // One the host applied while its world stood still applies at once here too, though this
    // world already runs.
    doras[2] = 0;
    Deliver(kHanna, msg::Record(msg::kInterfaceCommandForAll, doras.data(), kCancelOrderLength));
    EXPECT_EQ(m_schedules, 3);
    EXPECT_TRUE(m_net->m_HeldGameCommands.empty());
    // The week's end drops what is still held: its mark went with the week's batches.
    doras[2] = 1;
    Deliver(kHanna, msg::Record(msg::kInterfaceCommandForAll, doras.data(), kCancelOrderLength));
    ASSERT_EQ(m_net->m_HeldGameCommands.size(), 1u);
    m_net->BeginWeekHandshake();
    EXPECT_TRUE(m_net->m_HeldGameCommands.empty());
    // A client cannot place the mark itself.
    AsHost();
    const uint8_t mark[4] = {19, 0, 0, 0};
    Deliver(kCarl, msg::Record(msg::kClientCommand, mark, 4));
    EXPECT_TRUE(m_net->m_CommandQueue.empty());
}

}  // namespace

namespace {

// The order dialog's OK in a network game: the order travels as command 21 and is issued when
// the host's order brings it back; a repeated team order is not questioned there.
TEST_F(GameCommandsTest, AnOrderIssuedInANetworkGameWaitsForTheHostAndIsNotQuestioned) {
    AsHost();
    CLieutenant* l = Lieutenant(31);
    l->m_pBoss = &m_world.leader;
    m_screen->m_Roster[0].m_pLieutenant = l;
    m_screen->m_nRosterCount = 1;
    m_screen->m_nLeftSlot = 0;
    m_screen->m_nLeftMode = 3;
    auto give = [&] {
        m_screen->m_anSelection[2] = 1;
        m_screen->m_anSelection[4] = 2;  // explore
        m_screen->SetOrderDialogOpen(1);
        m_screen->OpenOrderChoice();
        m_screen->m_OrderOverlay.m_SelectionGrid.SetBit(12, 12);
        m_screen->OnOrderSelectionChanged();
        m_screen->BuildOrder();
    };
    give();
    EXPECT_EQ(m_screen->m_bNetworkBusy, 1);
    ASSERT_EQ(m_net->m_GameCommands.size(), 1u);
    const std::vector<uint8_t>& c = m_net->m_GameCommands[0];
    EXPECT_EQ(msg::Get16(c.data()), static_cast<uint32_t>(kCommandIssueOrder));
    EXPECT_EQ(msg::Get16(c.data() + 12), 1u) << "a team order";
    EXPECT_EQ(msg::Get32(c.data() + 16), 31u);
    EXPECT_EQ(c.size(), kIssueOrderFixed + msg::Get32(c.data() + 8));
    EXPECT_TRUE(TeamOrderKeys(l).empty()) << "nothing before the host's order";
    Forward();
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(TeamOrderKeys(l).size(), 1u);
    give();
    Forward();
    EXPECT_EQ(m_screen->m_nRepeatBox, -1) << "no warning in a network game";
    EXPECT_EQ(TeamOrderKeys(l).size(), 2u);
    m_screen->SetOrderDialogOpen(0);
}

TEST_F(GameCommandsTest, ARepeatedLawyersOrderConfirmedInANetworkGameIsNotPostedAgain) {
    AsHost();
    CGangMember* lawyer = m_world.Candidate(27, 61);
    m_world.leader.m_pLawyer = lawyer;
    m_screen->m_nLeftMode = 8;
    auto give = [&] {
        m_screen->m_anSelection[2] = 30;
        m_screen->m_anSelection[4] = -1;
        m_screen->SetOrderDialogOpen(1);
        m_screen->OpenOrderChoice();
        m_screen->BuildOrder();
        Forward();
    };
    give();
    give();
    const int box = m_screen->m_nRepeatBox;
    ASSERT_GE(box, 0) << "the lawyer's repeat is questioned";
    EXPECT_EQ(LawyerOrderKeys(lawyer).size(), 2u);
    m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(box)), 2);
    EXPECT_TRUE(m_net->m_GameCommands.empty()) << "yes checks here and posts nothing";
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(LawyerOrderKeys(lawyer).size(), 2u);
    m_screen->SetOrderDialogOpen(0);
    m_world.leader.m_pLawyer = nullptr;
}

// Repeating a report record's order in a network game: the issuer's own issue reads the record as
// the dialog would have given it, so it moves the bomb another machine moves for the same command
// and claims the explored block's tiles from the explore targets.
TEST_F(GameCommandsTest, ARepeatedBombAndExploreLeaveTheSameStocksOnBothMachinesAndClaimTheExploredTiles) {
    AsHost();
    CLieutenant* l = Lieutenant(31);
    l->m_pBoss = &m_world.leader;
    CGangMember* m = m_world.Member(41);
    m->m_dwMemberFlags.m_nMemberGang = 0;
    m->SetGang(0);
    m_screen->m_Roster[0].m_pLieutenant = l;
    m_screen->m_nRosterCount = 1;
    m_screen->m_nLeftSlot = 0;
    CLastWeekReport report;
    g_pLastWeekReport = &report;
    struct Unset {
        ~Unset() { g_pLastWeekReport = nullptr; }
    } unset;
    AddBombAndExploreRecords(m_world.world, report, m);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    CBitGrid& explorable = o.Grid(kTargetsExplore);
    explorable.SetRect(10, 10, 14, 14);
    auto stocks = [&] { return std::pair{l->m_Stock[5], m_world.leader.m_Stock[5]}; };
    auto queue = [&] {
        std::vector<int> types;
        for (CTeamOrder* q : l->m_Orders) types.push_back(q->m_Order.m_Type);
        return types;
    };
    m_world.leader.m_Stock[5] = 3;
    // The host repeats both records; each comes back as its own command and is issued here.
    std::vector<std::vector<uint8_t>> sent;
    m_screen->OpenInformation(1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_screen->RepeatEventOrder(), 1) << i;
        ASSERT_EQ(m_net->m_GameCommands.size(), 1u) << i;
        sent.push_back(m_net->m_GameCommands[0]);
        Forward();
        m_screen->ReviewNext();
    }
    const auto hostStocks = stocks();
    EXPECT_EQ(hostStocks, std::pair(1, 2)) << "the bomb moved to the team";
    EXPECT_EQ(queue(), (std::vector<int>{25, 12}));
    CBitGrid left(explorable.GetWidth(), explorable.GetHeight());
    left.SetRect(10, 10, 14, 14);
    for (int y = 11; y <= 13; ++y)
        for (int x = 11; x <= 13; ++x) left.ClearBit(x, y);
    EXPECT_TRUE(explorable == left) << "the explored block's interior is claimed";

    // Another machine, as the world stood before, applies the same two commands.
    l->m_Orders.DeleteAll();
    l->m_Stock[5] = 0;
    m_world.leader.m_Stock[5] = 3;
    for (const auto& r : sent) RunRemoteApplication(r.data(), static_cast<uint32_t>(r.size()));
    EXPECT_EQ(stocks(), hostStocks);
    EXPECT_EQ(queue(), (std::vector<int>{25, 12}));
    l->m_Orders.DeleteAll();
}

}  // namespace
