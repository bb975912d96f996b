// The lock-step turn cycle of one machine, the other machines played by the test through a
// session layer that keeps what is sent: the host's batch and tick, the client's
// acknowledgement and its wait for the tick, pacing, pause and minimise, the random samples
// and the catch-up after a host change.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/random.h"
#include "host/clock.h"
#include "host/net.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"

namespace {

using nettest::FakeNet;
using nettest::Framed;
namespace msg = netmsg;

constexpr uint32_t kTurnHanna = 300, kTurnCarl = 200, kTurnDora = 100, kEmil = 50;

class NetTurnTest : public testing::Test {
protected:
    void SetUp() override {
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        m_fake->players = {{kTurnHanna, "Hanna"}, {kTurnCarl, "Carl"}};
        GameRandomSeed(1234);
    }
    void AsHost() {
        m_net->ResetForHost(kTurnHanna);
        m_fake->sent.clear();
    }
    void AsClient() {
        m_net->ResetForClient(kTurnCarl);
        m_net->m_HostId = kTurnHanna;
        m_fake->sent.clear();
    }
    void Deliver(uint32_t from, std::vector<uint8_t> m) {
        auto framed = Framed(std::move(m), m_sequence++);
        m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    /// The peers acknowledge everything sent so far; the next resend pass counts nothing.
    void AcknowledgeAll() {
        // Each from the player the record went to.
        std::vector<std::pair<uint32_t, uint32_t>> records;
        for (const OutstandingMessage& r : m_net->m_OutstandingList) records.emplace_back(r.m_Sequence, r.m_To);
        for (const auto& [s, to] : records) {
            auto ack = Framed(msg::HeaderOnly(msg::kAcknowledgement), s);
            m_net->DispatchMessage(to, ack.data(), static_cast<uint32_t>(ack.size()));
        }
        m_net->ResendOutstanding();
    }
    /// Calls TurnStep until it has run `steps` steps; the calls held on the way.
    int Run(int steps) {
        int held = 0;
        while (steps > 0)
            if (m_net->TurnStep()) --steps;
            else if (++held > 10000) break;
        return held;
    }
    /// A client's turn from step 0 to step 0 with the host's tick on time.
    void ClientTurn() {
        for (int i = 0; i < 20; ++i) {
            if (m_net->m_TurnStep == 19) m_net->dwHostClock = m_net->dwGameClock;
            ASSERT_EQ(m_net->TurnStep(), 1) << "turn step " << m_net->m_TurnStep;
        }
    }

    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_sequence = 5000;
};

TEST_F(NetTurnTest, WithoutASessionEveryStepRunsAndAloneTheSessionEnds) {
    EXPECT_EQ(m_net->TurnStep(), 1);
    AsHost();
    m_fake->players = {{kTurnHanna, "Hanna"}};
    m_net->RefreshPlayers();
    EXPECT_EQ(m_net->TurnStep(), 1) << "the step goes on";
    EXPECT_EQ(m_net->m_StatusCode, 5);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
    EXPECT_EQ(m_net->TurnStep(), 1);
}

TEST_F(NetTurnTest, TheHostTicksAtStepTenOnceEveryClientHasAcknowledged) {
    AsHost();
    EXPECT_EQ(Run(10), 0);
    ASSERT_EQ(m_net->m_TurnStep, 10);
    // Carl has not acknowledged the previous turn: every held call is an over-run.
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->OverRun, 2u);
    Deliver(kTurnCarl, msg::Word(msg::kTurnAcknowledgement, 1));  // not this turn's
    EXPECT_EQ(m_net->TurnStep(), 0);
    Deliver(kTurnCarl, msg::Word(msg::kTurnAcknowledgement, 0));
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->m_TurnStep, 11);
    EXPECT_EQ(m_net->dwGameClock, 1u);
    const auto ticks = m_fake->of(msg::kTurnTick);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].to, kTurnCarl);
    EXPECT_EQ(msg::Get32(ticks[0].bytes.data() + 8), 1u);
    EXPECT_EQ(msg::Get32(ticks[0].bytes.data() + 12), 1u) << "the sample taken at step counter 0";
    EXPECT_EQ(msg::Get32(ticks[0].bytes.data() + 16), static_cast<uint32_t>(m_net->m_OwnSampleValue));
    for (const PlayerSlot& s : m_net->m_Slots) EXPECT_EQ(s.m_Awaiting, 1u);
    EXPECT_EQ(m_net->SkipCount, 6u) << "20 / 3 over-runs";
    EXPECT_EQ(m_net->OverRun, 0u);
    // Nothing else waits: an unacknowledged tick holds the next one.
    EXPECT_EQ(m_net->m_StepCounter, 11u);
    Deliver(kTurnCarl, msg::Word(msg::kTurnAcknowledgement, 1));
    m_net->ResendOutstanding();
    EXPECT_EQ(Run(19), 3) << "paced: every 7th call held";
    EXPECT_EQ(m_net->m_TurnStep, 10);
    EXPECT_EQ(m_net->TurnStep(), 0) << "the tick is not acknowledged yet";
    AcknowledgeAll();
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->dwGameClock, 2u);
    // With no commands the host still ticks every turn, and sends no batch.
    EXPECT_TRUE(m_fake->of(msg::kCommandBatch).empty());
}

TEST_F(NetTurnTest, TheHostSendsItsBatchAtStepEightAndExecutesItAtNineteen) {
    AsHost();
    uint8_t speed[4] = {0, 0, 4, 0};
    EXPECT_EQ(m_net->IssueCommand(17, speed, 4), 1);
    EXPECT_EQ(m_net->NoCommandPending(), 0);
    EXPECT_EQ(m_net->CommandsApplied(), 0);
    EXPECT_EQ(Run(8), 0);
    // Carl still owes the last turn's acknowledgement: the batch waits.
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->OverRun, 1u);
    Deliver(kTurnCarl, msg::Word(msg::kTurnAcknowledgement, 0));
    EXPECT_EQ(m_net->TurnStep(), 1);
    const auto batches = m_fake->of(msg::kCommandBatch);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].bytes, Framed(msg::CommandBatch(1, speed, 4), batches[0].sequence()));
    EXPECT_TRUE(m_net->m_CommandQueue.empty());
    ASSERT_EQ(m_net->CountReceivedCommands(), 1);
    EXPECT_EQ(m_net->CommandsApplied(), 0);
    // Issued after step 8: with the next turn's batch.
    uint8_t later[4] = {0, 0, 8, 0};
    m_net->IssueCommand(17, later, 4);
    AcknowledgeAll();
    EXPECT_EQ(Run(11), 0);
    EXPECT_EQ(m_net->m_TurnStep, 0);
    EXPECT_EQ(m_net->CountReceivedCommands(), 0) << "executed at step 19";
    EXPECT_EQ(m_net->CommandsApplied(), 0) << "the later command waits for its batch";
    EXPECT_EQ(m_net->NoCommandPending(), 1) << "pending only until the next execution";
    EXPECT_EQ(m_net->m_CommandQueue.size(), 1u);
    EXPECT_EQ(m_fake->of(msg::kCommandBatch).size(), 1u);
}

TEST_F(NetTurnTest, AClientAcknowledgesAtStepZeroAndWaitsAtNineteenForTheTick) {
    AsClient();
    EXPECT_EQ(m_net->TurnStep(), 1);
    const auto acks = m_fake->of(msg::kTurnAcknowledgement);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].to, kTurnHanna);
    EXPECT_EQ(msg::Get32(acks[0].bytes.data() + 8), 0u) << "the counter before it advanced";
    EXPECT_EQ(m_net->dwGameClock, 1u);
    EXPECT_EQ(Run(18), 0);
    ASSERT_EQ(m_net->m_TurnStep, 19);
    // A batch arrives in time; the tick has not.
    const uint8_t speed[4] = {17, 0, 2, 0};
    Deliver(kTurnHanna, msg::CommandBatch(1, speed, 4));
    EXPECT_EQ(m_net->CountReceivedCommands(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->OverRun, 4u);
    Deliver(kTurnHanna, msg::TurnTick(1, 1, 0));
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->m_TurnStep, 0);
    EXPECT_EQ(m_net->CountReceivedCommands(), 0);
    EXPECT_EQ(m_net->SkipCount, 5u);
    EXPECT_EQ(m_net->m_StepCounter, 20u);
    // Step 0 holds while anything sent waits for its acknowledgement, without an over-run.
    m_net->ResendOutstanding();
    ASSERT_EQ(m_net->Outstanding, 1u);
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->OverRun, 0u);
    AcknowledgeAll();
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_fake->of(msg::kTurnAcknowledgement).size(), 2u);
}

TEST_F(NetTurnTest, OverRunsPaceTheNextTurn) {
    // Over-runs of one turn, the skip count they give, and the held calls of the next turn
    // of 20 steps on a client whose tick is on time.
    const struct {
        uint32_t overRuns, skipCount;
        int held;
    } cases[] = {{0, 0, 0}, {1, 20, 0}, {3, 6, 3}, {9, 2, 9}, {20, 1, 19}, {21, 1, 19}, {60, 1, 19}};
    for (const auto& c : cases) {
        AsClient();
        m_net->OverRun = c.overRuns;
        ClientTurn();
        EXPECT_EQ(m_net->SkipCount, c.skipCount) << c.overRuns;
        int held = 0;
        for (int steps = 0; steps < 20;) {
            if (m_net->m_TurnStep == 19) m_net->dwHostClock = m_net->dwGameClock;
            if (m_net->TurnStep()) ++steps;
            else ++held;
        }
        EXPECT_EQ(held, c.held) << c.overRuns;
        m_net->SkipCount = 0;
    }
}

TEST_F(NetTurnTest, APauseHoldsAtStepFifteenAndMinimisingHoldsEveryStep) {
    AsClient();
    EXPECT_EQ(Run(16), 0);
    ASSERT_EQ(m_net->m_TurnStep, 16);
    Deliver(kTurnHanna, msg::Word(msg::kPlayerPaused, kTurnHanna));
    ASSERT_EQ(m_net->IsAnyPaused(), 1);
    EXPECT_EQ(Run(3), 0) << "asked at step 16: the turn ends";
    m_net->dwHostClock = m_net->dwGameClock;
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(Run(15), 0);
    ASSERT_EQ(m_net->m_TurnStep, 15);
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->OverRun, 0u) << "a pause is no over-run";
    Deliver(kTurnHanna, msg::Word(msg::kPlayerResumed, kTurnHanna));
    EXPECT_EQ(m_net->TurnStep(), 1);

    Deliver(kTurnHanna, msg::Word(msg::kPlayerMinimised, kTurnHanna));
    const uint32_t counter = m_net->m_StepCounter;
    EXPECT_EQ(m_net->TurnStep(), 0);
    EXPECT_EQ(m_net->m_StepCounter, counter);
    Deliver(kTurnHanna, msg::Word(msg::kPlayerRestored, kTurnHanna));
    EXPECT_EQ(m_net->TurnStep(), 1);
}

TEST_F(NetTurnTest, SamplesEvery256StepsFindADivergenceFromTheSecondOn) {
    AsClient();
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->m_OwnSampleCount, 1u);
    EXPECT_EQ(m_net->m_OwnSampleValue, static_cast<uint32_t>(GameRandomPeek()));
    // The first sample is never compared.
    Deliver(kTurnHanna, msg::TurnTick(0, 1, m_net->m_OwnSampleValue + 1));
    for (int t = 0; t < 12; ++t) ClientTurn();
    ASSERT_EQ(m_net->IsNetworkGame(), 1);
    ASSERT_EQ(m_net->m_StepCounter, 241u);
    GameRandom();
    while (m_net->m_StepCounter < 256) ASSERT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->m_OwnSampleCount, 1u) << "taken when the call finds the counter at 256";
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->m_OwnSampleCount, 2u);
    EXPECT_EQ(m_net->m_OwnSampleValue, static_cast<uint32_t>(GameRandomPeek()));
    EXPECT_EQ(m_net->m_bSampleArmed, 0);
    // The host's second sample agrees: the game goes on; then it disagrees.
    m_net->m_HostSampleCount = 2;
    m_net->m_HostSampleValue = m_net->m_OwnSampleValue;
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->IsNetworkGame(), 1);
    m_net->m_HostSampleValue = m_net->m_OwnSampleValue ^ 1;
    EXPECT_EQ(m_net->TurnStep(), 1) << "the game goes on alone";
    EXPECT_EQ(m_net->m_StatusCode, 9);
    EXPECT_EQ(m_net->IsNetworkGame(), 0);
}

TEST_F(NetTurnTest, AfterAHostChangeEveryMachineRunsToTheTargetAndTakesTheVerdict) {
    // The new host's count and batch counter, the other players after the change with theirs,
    // and the verdict (execute, discard). A machine holding none with the newest counter has
    // executed the newest batch: the others must execute theirs too. One holding none with an
    // older counter never had it: it is thrown away everywhere. A slot left empty takes no part.
    struct Report {
        uint32_t id;
        int32_t count;
        uint32_t batches;
    };
    const struct {
        int32_t own;
        uint32_t ownBatches;
        std::vector<Report> others;
        uint32_t execute, discard;
    } cases[] = {
        {1, 5, {{kTurnHanna, 1, 5}, {kTurnDora, 1, 5}, {kEmil, 1, 5}}, 1, 0},
        {1, 5, {{kTurnHanna, 1, 5}, {kTurnDora, 0, 5}, {kEmil, 1, 5}}, 1, 0},  // Dora executed it
        {1, 5, {{kTurnHanna, 1, 5}, {kTurnDora, 0, 4}, {kEmil, 1, 5}}, 0, 1},  // Dora never had it
        {1, 5, {{kTurnDora, 1, 5}, {kEmil, 1, 5}}, 1, 0},                      // the old host's slot is empty
        {0, 3, {{kTurnDora, 0, 3}, {kEmil, 0, 3}}, 0, 0},
        {2, 5, {{kTurnDora, 0, 4}}, 0, 1},
        {1, 0, {{kTurnDora, 0, 0}}, 1, 0},
        {0, 0xFFFFFFFFu, {{kTurnDora, 1, 0}}, 0, 1},  // across the wrap
        // One machine lying: a counter the host knows nobody can have gets no say, nor does a
        // count below 0 (which would have the host wait for its report for ever).
        {1, 5, {{kTurnHanna, 1, 5}, {kTurnDora, 0, 5}, {kEmil, 0, 9}}, 1, 0},
        {1, 5, {{kTurnDora, 0, 5}, {kEmil, 1, 6}}, 1, 0},  // newer than the batch the host holds
        {0, 5, {{kTurnDora, 1, 5}, {kEmil, 0, 4}}, 1, 0},  // older than the batch the host executed
        {1, 5, {{kTurnDora, 0, 5}, {kEmil, -1, 5}}, 1, 0},
    };
    for (const auto& c : cases) {
        bool hannaStays = false;
        m_fake->players = {{kTurnHanna, "Hanna"}, {kTurnCarl, "Carl"}};
        for (const Report& r : c.others)
            if (r.id == kTurnHanna) hannaStays = true;
            else m_fake->players.push_back({r.id, "x"});
        AsClient();
        ClientTurn();
        ClientTurn();
        EXPECT_EQ(Run(5), 0);
        const uint8_t speed[8] = {17, 0, 2, 0, 17, 0, 4, 0};
        if (c.own > 0) Deliver(kTurnHanna, msg::CommandBatch(static_cast<uint32_t>(c.own), speed, 4u * c.own));
        ASSERT_EQ(m_net->CountReceivedCommands(), c.own);
        m_net->m_BatchCounter = c.ownBatches;
        if (!hannaStays) {
            m_fake->players.erase(m_fake->players.begin());
            m_net->OnPlayerLeft(kTurnHanna);
        }
        m_net->BecomeHost();
        m_fake->sent.clear();
        ASSERT_EQ(m_net->m_bCatchUpMode, 1);
        EXPECT_EQ(m_net->m_CatchUpTarget, 3u * 20 + 40);
        const uint32_t start = m_net->m_StepCounter;
        for (const Report& r : c.others) {
            EXPECT_TRUE(m_fake->of(msg::kCatchUpVerdict).empty()) << "every player reports first";
            Deliver(r.id, msg::PendingCount(r.count, r.batches));
        }
        const auto verdicts = m_fake->of(msg::kCatchUpVerdict);
        ASSERT_EQ(verdicts.size(), c.others.size());
        EXPECT_EQ(msg::Get32(verdicts[0].bytes.data() + 8), c.execute) << c.own << " " << c.others.size();
        EXPECT_EQ(msg::Get32(verdicts[0].bytes.data() + 12), c.discard) << c.own << " " << c.others.size();
        m_net->m_OutstandingList.emplace_back();
        // Free running to the target, where the catch-up ends: as many steps on every machine.
        uint32_t steps = 0;
        while (m_net->m_bCatchUpMode && steps < 1000) {
            EXPECT_EQ(m_net->TurnStep(), 1) << "the verdict is in: nothing is held";
            ++steps;
        }
        EXPECT_EQ(steps, 3u * 20 + 40 - start);
        EXPECT_EQ(m_net->CountReceivedCommands(), c.execute || c.discard ? 0 : c.own);
        EXPECT_EQ(m_net->m_BatchCounter, c.discard && c.own ? c.ownBatches - 1 : c.ownBatches)
            << "a discarded batch is not counted";
        EXPECT_EQ(m_net->m_StepCounter, 0u);
        EXPECT_EQ(m_net->m_TurnStep, 0);
        // The old cycle's records go; the verdict is sent again until each player has it.
        ASSERT_EQ(m_net->m_OutstandingList.size(), c.others.size());
        for (const OutstandingMessage& r : m_net->m_OutstandingList) EXPECT_EQ(msg::Get16(r.m_Message.data() + 2), msg::kCatchUpVerdict);
        EXPECT_EQ(m_net->m_bSampleArmed, 1);
        EXPECT_EQ(m_net->dwGameClock, 0u);
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
    }
}

TEST_F(NetTurnTest, ALostVerdictIsSentAgainUntilTheClientHasIt) {
    host::VirtualClock clock(1000);
    m_fake->players = {{kTurnHanna, "Hanna"}, {kTurnCarl, "Carl"}, {kTurnDora, "Dora"}};
    AsClient();
    ClientTurn();
    m_fake->players.erase(m_fake->players.begin());
    m_net->OnPlayerLeft(kTurnHanna);
    m_net->BecomeHost();
    while (m_net->m_StepCounter < m_net->m_CatchUpTarget) m_net->TurnStep();
    Deliver(kTurnDora, msg::PendingCount(0, 0));
    ASSERT_EQ(m_fake->of(msg::kCatchUpVerdict).size(), 1u);
    EXPECT_EQ(m_net->TurnStep(), 1) << "the host goes on at once";
    // The first copy was lost: the resend pass sends it again, however late, until Dora
    // answers.
    m_fake->sent.clear();
    clock.advance(5000);
    m_net->ResendOutstanding();
    const auto again = m_fake->of(msg::kCatchUpVerdict);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].to, kTurnDora);
    auto ack = Framed(msg::HeaderOnly(msg::kAcknowledgement), again[0].sequence());
    m_net->DispatchMessage(kTurnDora, ack.data(), static_cast<uint32_t>(ack.size()));
    m_net->ResendOutstanding();
    EXPECT_EQ(m_net->Outstanding, 0u);
}

TEST_F(NetTurnTest, AClientFollowsTheNewHostsCatchUp) {
    m_fake->players = {{kTurnHanna, "Hanna"}, {kTurnCarl, "Carl"}, {kTurnDora, "Dora"}};
    AsClient();
    ClientTurn();
    EXPECT_EQ(Run(3), 0);
    const uint8_t speed[4] = {17, 0, 2, 0};
    Deliver(kTurnHanna, msg::CommandBatch(1, speed, 4));
    m_fake->players.erase(m_fake->players.begin());
    m_net->OnPlayerLeft(kTurnHanna);
    m_fake->hostPlayerId = kTurnDora;
    auto announce = msg::HostAnnouncement(kTurnDora, 60);
    m_net->DispatchMessage(kTurnDora, Framed(announce, 0).data(), static_cast<uint32_t>(announce.size()));
    ASSERT_EQ(m_net->m_HostId, kTurnDora);
    ASSERT_EQ(m_net->m_bCatchUpMode, 1);
    const auto counts = m_fake->of(msg::kPendingCommandCount);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(msg::Get32(counts[0].bytes.data() + 8), 1u);
    EXPECT_EQ(msg::Get32(counts[0].bytes.data() + 12), 1u) << "the batches taken";
    // The batch is settled where a machine that had the tick executed it: at step 19 of this
    // turn, not at the target some steps later.
    const uint32_t start = m_net->m_StepCounter;
    EXPECT_EQ(Run(16), 0);
    EXPECT_EQ(m_net->m_TurnStep, 19);
    EXPECT_EQ(m_net->TurnStep(), 0) << "held there until the verdict";
    EXPECT_EQ(m_net->m_StepCounter, start + 16) << "a held call is no step";
    Deliver(kTurnDora, msg::CatchUpVerdict(1, 0));
    EXPECT_EQ(m_net->TurnStep(), 1);
    EXPECT_EQ(m_net->CountReceivedCommands(), 0) << "executed before the step";
    // Free running on to the target; the verdict is in, so the catch-up ends there.
    uint32_t steps = 17;
    while (m_net->m_bCatchUpMode && steps < 1000) steps += m_net->TurnStep();
    EXPECT_EQ(steps, 60 - start);
    EXPECT_EQ(m_net->m_TurnStep, 0);
    EXPECT_EQ(m_net->m_StepCounter, 0u);
}

}  // namespace
