// The lock-step turn cycle: every machine runs the whole simulation, in turns of 20 steps.
// The host sends each turn's command batch at step 8 and its turn tick at step 10, clients
// acknowledge at step 0 and execute at step 19 once the host has passed step 10 of the same
// turn, a machine that keeps waiting is paced, the random generator is compared every 256
// steps, and after a host change every machine is brought to the same step and commands.
#include "foundation/random.h"
#include "host/log.h"
#include "net/net_messages.h"
#include "net/net_session.h"

namespace {

// Shared by the program, not per session: calls counted towards the next held one.
uint32_t SkipCounter = 0;

constexpr uint32_t kStepsPerTurn = 20;

}  // namespace

bool CNetSession::AnyOtherAwaited() const {
    const uint32_t own = GetOwnPlayerId();
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Id != own && s.m_Awaiting == 1) return true;
    return false;
}

void CNetSession::EndOfTurn() {
    SkipCount = OverRun == 0 ? 0 : OverRun > 20 ? 1 : 20 / OverRun;
    ++m_StepCounter;
    OverRun = 0;
    SkipCounter = 0;
}

int CNetSession::TurnStep() {
    if (!m_bNetworkGame) return 1;
    if (CountPlayers() <= 1) {
        // The last peer's leaving is told by its own message, which leaves the session; the
        // week's steps run on between its arrival and the next poll.
        if (m_StatusCode == 4) return 1;
        SetStatus(5);
        LeaveSession();
        return 1;
    }
    if (m_bAnyMinimised) return 0;
    if (m_bCatchUpMode) return CatchUpStep();

    const uint32_t low = m_StepCounter & 0xFF;
    if (low == 1) {
        m_bSampleArmed = 1;
    } else if (low == 0 && m_bSampleArmed) {
        ++m_OwnSampleCount;
        m_OwnSampleValue = static_cast<uint32_t>(GameRandomPeek());
        m_bSampleArmed = 0;
    }
    // The first sample is taken before any step has run and is never compared.
    if (!m_bHost && m_HostSampleCount > 1 && m_HostSampleCount == m_OwnSampleCount &&
        m_HostSampleValue != m_OwnSampleValue) {
        SetStatus(9);
        LeaveSession();
        return 1;
    }
    if (m_TurnStep == 15 && m_bAnyPaused) return 0;
    if (SkipCount != 0) {
        if (SkipCounter == SkipCount) {
            SkipCounter = 0;
            return 0;
        }
        ++SkipCounter;
    }

    if (m_bHost) {
        if (m_TurnStep == 8 && !m_CommandQueue.empty()) {
            if (AnyOtherAwaited() || Outstanding) {
                ++OverRun;
                return 0;
            }
            FlushCommandQueue();
        } else if (m_TurnStep == 10) {
            if (AnyOtherAwaited() || Outstanding) {
                ++OverRun;
                return 0;
            }
            ++dwGameClock;
            auto tick = netmsg::TurnTick(dwGameClock, m_OwnSampleCount, m_OwnSampleValue);
            SendToAll(netmsg::kTurnTick, tick.data(), static_cast<uint32_t>(tick.size()));
            m_TurnStep = 11;
            for (PlayerSlot& s : m_Slots) s.m_Awaiting = 1;
            EndOfTurn();
            return 1;
        }
        if (m_TurnStep == 19) ExecuteCommandBatch();
        if (++m_TurnStep == static_cast<int32_t>(kStepsPerTurn)) m_TurnStep = 0;
        ++m_StepCounter;
        return 1;
    }

    if (m_TurnStep == 0) {
        // Held until everything sent has been acknowledged; not an over-run.
        if (Outstanding) return 0;
        auto ack = netmsg::Word(netmsg::kTurnAcknowledgement, dwGameClock);
        SendToHost(netmsg::kTurnAcknowledgement, ack.data(), static_cast<uint32_t>(ack.size()));
        ++dwGameClock;
        m_TurnStep = 1;
        ++m_StepCounter;
        return 1;
    }
    if (m_TurnStep == 19) {
        if (dwHostClock != dwGameClock) {
            ++OverRun;
            return 0;
        }
        ExecuteCommandBatch();
        m_TurnStep = 0;
        EndOfTurn();
        return 1;
    }
    ++m_TurnStep;
    ++m_StepCounter;
    return 1;
}

int CNetSession::CatchUpStep() {
    // A machine holding the batch runs the turn on up to its step 19, where every machine that
    // has executed the batch executed it, and settles it there once the verdict is in: settled
    // at the target, the batch would change this world some steps later than the others.
    if (!m_ReceivedCommands.empty() && m_TurnStep == 19) {
        if (!m_bVerdictReceived) return 0;
        SettleCatchUpBatch();
    }
    ++m_StepCounter;
    if (m_CatchUpTarget > m_StepCounter) {
        if (!m_ReceivedCommands.empty()) m_TurnStep = (m_TurnStep + 1) % static_cast<int32_t>(kStepsPerTurn);
        return 1;
    }
    if (!m_bVerdictReceived) return 0;
    SettleCatchUpBatch();
    m_bCatchUpMode = 0;
    m_TurnStep = 0;
    m_CatchUpTarget = 0;
    dwGameClock = 0;
    dwHostClock = 0;
    m_OwnSampleCount = 0;
    m_OwnSampleValue = 0;
    // The old cycle's messages go; the verdict stays until every machine has it, or a
    // machine that lost it would hold at the target for ever.
    FreeOutstandingBut(netmsg::kCatchUpVerdict);
    m_bSampleArmed = 1;
    m_StepCounter = 0;
    return 1;
}

void CNetSession::SettleCatchUpBatch() {
    if (m_bExecuteVerdict) ExecuteCommandBatch();
    else if (m_bDiscardVerdict) DropUnexecutedBatch();
}

void CNetSession::OnPendingCount(uint32_t sender, int32_t count, uint32_t batches) {
    const int slot = FindSlot(sender);
    if (slot < 0) return;
    if (count < 0) {
        // Heard, but given no say in the verdict: waiting for a better word could take for ever.
        Refuse(sender, netmsg::kPendingCommandCount, "negative count");
        m_PendingCounts[slot] = kRefusedCount;
    } else {
        m_PendingCounts[slot] = count;
        m_ReportedBatches[slot] = batches;
    }
    DecideCatchUp();
}

// The host sends a batch only once every machine has acknowledged the previous turn, and its
// turn tick only once every machine has acknowledged the batch: when one machine has executed
// the newest batch, every machine has received it. So the machines' batch counters differ by
// one at most. The batch is executed where it waits unless a machine holding none has an
// older counter: that one never had it, so nobody has executed it and all throw it away.
// (Pending counts alone cannot tell a batch executed from one never received.)
//
// The counters are the machines' own word; only the host's is sure. While it holds a batch
// nobody can have a newer one, and once it has executed its newest everybody has received that
// one: a counter outside the two this leaves is refused, and its machine has no say. Within
// them a machine can still lie, claiming to lack the batch the host holds (all throw it away,
// though the old host's last tick may have let one machine execute it) or to hold one: the
// host cannot tell such a claim from the truth, as no machine shows what it received.
void CNetSession::DecideCatchUp() {
    if (!m_bHost || !m_bCatchUpMode || m_bVerdictReceived) return;
    for (int i = 0; i < 4; ++i)
        if (m_Slots[i].m_Id && m_PendingCounts[i] == -1) return;
    const int own = FindSlot(m_HostId);
    const uint32_t ownBatches = own >= 0 ? m_ReportedBatches[own] : m_BatchCounter;
    const bool ownHolds = own >= 0 && m_PendingCounts[own] > 0;
    uint32_t newest = ownBatches;
    for (int i = 0; i < 4 && !ownHolds; ++i)
        if (m_Slots[i].m_Id && m_PendingCounts[i] >= 0 && m_ReportedBatches[i] == ownBatches + 1)
            newest = ownBatches + 1;
    const uint32_t oldest = ownHolds ? ownBatches - 1 : ownBatches;
    bool lacking = false, held = false;
    for (int i = 0; i < 4; ++i) {
        if (!m_Slots[i].m_Id || m_PendingCounts[i] == kRefusedCount) continue;
        const uint32_t b = m_ReportedBatches[i];
        if (b != newest && b != oldest) {
            Refuse(m_Slots[i].m_Id, netmsg::kPendingCommandCount, "batch counter out of step");
            continue;
        }
        held |= m_PendingCounts[i] > 0;
        lacking |= m_PendingCounts[i] <= 0 && b != newest;
    }
    const uint32_t execute = held && !lacking ? 1 : 0;
    const uint32_t discard = held && lacking ? 1 : 0;
    HOST_LOG("net", Info, "catch-up verdict: execute %u, discard %u (newest batch %u)", execute, discard, newest);
    auto verdict = netmsg::CatchUpVerdict(execute, discard);
    SendToAll(netmsg::kCatchUpVerdict, verdict.data(), static_cast<uint32_t>(verdict.size()));
    m_bExecuteVerdict = static_cast<int32_t>(execute);
    m_bDiscardVerdict = static_cast<int32_t>(discard);
    m_bVerdictReceived = 1;
}
