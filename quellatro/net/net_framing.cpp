// The frame of every game message (check word, number, sequence), the session's own reliable
// delivery on top of unguaranteed datagrams, and the window that drops repeated commands.
#include <algorithm>

#include "host/clock.h"
#include "net/net_messages.h"
#include "net/net_session.h"

namespace {

// One counter for the whole program, shared by all destinations.
uint32_t NetSequenceNumber = 0;

constexpr uint32_t kFirstResendMs = 200;
constexpr uint8_t kMostTries = 40;

// The kinds of the messages that set state, pairs that set one state sharing a kind; -1 for
// the rest (commands, chat, counts), each of which stands for itself.
int StateKind(int number) {
    switch (number) {
    case netmsg::kClaimColour: return 0;
    case netmsg::kSlotTable: return 1;
    case netmsg::kPlayerSetup: return 2;
    case netmsg::kTurnTick: return 3;
    case netmsg::kPauseRequest:
    case netmsg::kResumeRequest: return 4;
    case netmsg::kPlayerPaused:
    case netmsg::kPlayerResumed: return 5;
    case netmsg::kPlayerMinimised:
    case netmsg::kPlayerRestored: return 6;
    case netmsg::kMultiplayerOptions: return 7;
    default: return -1;
    }
}

// Tick counts wrap after 49.7 days: compare by their difference.
bool IsLater(uint32_t tick, uint32_t now) { return static_cast<int32_t>(tick - now) > 0; }

}  // namespace

uint16_t CNetSession::ComputeCheckWord(const uint8_t* message, uint32_t length) {
    if (!message || length <= 2) return 0;
    uint32_t sum = 0;
    for (uint32_t i = 2; i < length; ++i) sum += message[i];
    return static_cast<uint16_t>(sum / (length - 2));
}

int CNetSession::SendMessage(uint32_t from, uint32_t to, int number, uint8_t* message, uint32_t length) {
    if (!message || length < netmsg::kHeader) return 0;
    host::CriticalSectionLock hold(m_SendLock);
    netmsg::Put16(message + 2, static_cast<uint32_t>(number));
    netmsg::Put32(message + 4, NetSequenceNumber);
    netmsg::Put16(message, ComputeCheckWord(message, length));
    OutstandingMessage record;
    record.m_From = from;
    record.m_To = to;
    record.m_Message.assign(message, message + length);
    record.m_Sequence = NetSequenceNumber;
    record.m_Length = length;
    const uint32_t now = host::tickCount();
    record.m_ResendTime = now + kFirstResendMs;
    record.m_SendTime = now;
    record.m_Tries = 2;
    m_OutstandingList.push_back(std::move(record));
    ++NetSequenceNumber;
    // Without a session the record waits for the resend pass, which drops it.
    if (!m_bNetworkGame) return 1;
    if (!m_pDirectPlay) return 0;
    const OutstandingMessage& kept = m_OutstandingList.back();
    return m_pDirectPlay->send(from, to, 0, kept.m_Message.data(), kept.m_Length) == host::NetResult::Ok ? 1 : 0;
}

int CNetSession::SendToHost(int number, uint8_t* message, uint32_t length) {
    if (!m_HostId) return 0;
    std::vector<uint8_t> header;
    if (!message) {
        header.assign(netmsg::kHeader, 0);
        message = header.data();
        length = netmsg::kHeader;
    }
    return SendMessage(m_ClientId, m_HostId, number, message, length);
}

int CNetSession::SendToPlayer(uint32_t to, int number, uint8_t* message, uint32_t length) {
    return SendMessage(GetOwnPlayerId(), to, number, message, length);
}

int CNetSession::SendToAll(int number, uint8_t* message, uint32_t length) {
    std::vector<uint8_t> header;
    if (!message) {
        header.assign(netmsg::kHeader, 0);
        message = header.data();
        length = netmsg::kHeader;
    }
    const uint32_t own = GetOwnPlayerId();
    int result = 0;
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Id != own) result |= SendMessage(own, s.m_Id, number, message, length);
    return result;
}

void CNetSession::SendAck(uint32_t sender, const uint8_t* received) {
    if (!m_pDirectPlay || FindSlot(sender) < 0 || sender == 0) return;
    uint8_t ack[netmsg::kHeader] = {};
    netmsg::Put16(ack + 2, netmsg::kAcknowledgement);
    netmsg::Put32(ack + 4, netmsg::Get32(received + 4));
    netmsg::Put16(ack, ComputeCheckWord(ack, sizeof ack));
    m_pDirectPlay->send(GetOwnPlayerId(), sender, 0, ack, sizeof ack);
}

void CNetSession::ResendOutstanding() {
    host::CriticalSectionLock hold(m_SendLock);
    const uint32_t now = host::tickCount();
    for (auto it = m_OutstandingList.begin(); it != m_OutstandingList.end(); ++it) {
        OutstandingMessage& r = *it;
        if (IsLater(r.m_ResendTime, now)) continue;
        bool drop = FindSlot(r.m_To) < 0;
        if (!drop && m_bNetworkGame)
            drop = !m_pDirectPlay ||
                   m_pDirectPlay->send(r.m_From, r.m_To, 0, r.m_Message.data(), r.m_Length) != host::NetResult::Ok;
        if (drop) {
            // The pass ends here; the records after it wait for the next one.
            RemoveOutstanding(r.m_Sequence, r.m_To);
            break;
        }
        ++Resent;
        if (r.m_Tries < kMostTries) ++r.m_Tries;
        r.m_ResendTime = now + 200u * r.m_Tries;
    }
    // Every record still held counts, also those a stopped pass did not reach, so that 0
    // means nothing is waiting for an acknowledgement.
    Outstanding = static_cast<uint32_t>(m_OutstandingList.size());
}

void CNetSession::RemoveOutstanding(uint32_t sequence, uint32_t to) {
    host::CriticalSectionLock hold(m_SendLock);
    // Every copy of a message to all has a sequence of its own: an acknowledgement takes only
    // the record sent to the peer that answers.
    auto it = std::find_if(m_OutstandingList.begin(), m_OutstandingList.end(),
                           [&](const OutstandingMessage& r) { return r.m_Sequence == sequence && r.m_To == to; });
    if (it != m_OutstandingList.end()) m_OutstandingList.erase(it);
}

void CNetSession::FreeOutstanding() {
    host::CriticalSectionLock hold(m_SendLock);
    m_OutstandingList.clear();
}

void CNetSession::FreeOutstandingBut(int number) {
    host::CriticalSectionLock hold(m_SendLock);
    m_OutstandingList.remove_if([number](const OutstandingMessage& r) {
        return r.m_Message.size() < 4 || netmsg::Get16(r.m_Message.data() + 2) != number;
    });
    Outstanding = static_cast<uint32_t>(m_OutstandingList.size());
}

void CNetSession::ClearDuplicateWindow() {
    host::CriticalSectionLock hold(m_SendLock);
    m_DuplicateNext = 0;
    m_DuplicateHeld = 0;
    std::fill(std::begin(m_DuplicateSequence), std::end(m_DuplicateSequence), 0);
    std::fill(std::begin(m_DuplicateSender), std::end(m_DuplicateSender), 0);
    DuplicateCount = 0;
    for (SeenWindow& w : m_Seen) w = SeenWindow{};
    m_SeenUses = 0;
}

bool CNetSession::IsDuplicate(uint32_t sender, uint32_t sequence) {
    host::CriticalSectionLock hold(m_SendLock);
    for (int i = 0; i < m_DuplicateHeld; ++i)
        if (m_DuplicateSender[i] == sender && m_DuplicateSequence[i] == sequence) {
            ++DuplicateCount;
            return true;
        }
    m_DuplicateSender[m_DuplicateNext] = sender;
    m_DuplicateSequence[m_DuplicateNext] = sequence;
    m_DuplicateNext = (m_DuplicateNext + 1) % 100;
    if (m_DuplicateHeld < 100) ++m_DuplicateHeld;
    return false;
}

bool CNetSession::AlreadyHandled(uint32_t sender, uint32_t sequence) {
    host::CriticalSectionLock hold(m_SendLock);
    ++m_SeenUses;
    SeenWindow* w = nullptr;
    for (SeenWindow& s : m_Seen)
        if (s.sender == sender) w = &s;
    if (!w) {
        // A new sender takes the window used longest ago; senders are the session's players.
        w = std::min_element(std::begin(m_Seen), std::end(m_Seen),
                             [](const SeenWindow& a, const SeenWindow& b) { return a.lastUse < b.lastUse; });
        *w = SeenWindow{};
        w->sender = sender;
        w->highest = sequence;
        w->lastUse = m_SeenUses;
        w->bits[0] = 1;
        return false;
    }
    w->lastUse = m_SeenUses;
    // Bit i stands for the sequence `highest - i`.
    const auto test = [&](uint32_t i) { return (w->bits[i / 64] >> (i % 64)) & 1u; };
    const auto set = [&](uint32_t i) { w->bits[i / 64] |= uint64_t{1} << (i % 64); };
    const uint32_t ahead = sequence - w->highest;
    if (ahead != 0 && ahead < 0x80000000u) {
        // Newer than any seen: the window slides up by `ahead`.
        if (ahead >= kSeenSpan) {
            std::fill(std::begin(w->bits), std::end(w->bits), 0);
        } else {
            const uint32_t words = ahead / 64, shift = ahead % 64, n = kSeenSpan / 64;
            for (uint32_t i = n; i-- > 0;) {
                uint64_t v = i >= words ? w->bits[i - words] << shift : 0;
                if (shift && i >= words + 1) v |= w->bits[i - words - 1] >> (64 - shift);
                w->bits[i] = v;
            }
        }
        w->highest = sequence;
        set(0);
        return false;
    }
    const uint32_t behind = w->highest - sequence;
    // Older than the window: taken as seen, so that nothing is ever handled twice.
    if (behind >= kSeenSpan) return true;
    if (test(behind)) return true;
    set(behind);
    return false;
}

bool CNetSession::Superseded(uint32_t sender, int number, uint32_t sequence) {
    const int kind = StateKind(number);
    if (kind < 0) return false;
    static_assert(kStateKinds <= 8, "one bit per kind");
    host::CriticalSectionLock hold(m_SendLock);
    SeenWindow* w = nullptr;
    for (SeenWindow& s : m_Seen)
        if (s.sender == sender) w = &s;
    // Every message passes AlreadyHandled first, which gives its sender a window.
    if (!w) return false;
    const uint8_t bit = static_cast<uint8_t>(1u << kind);
    // A sender's sequences only grow; compared by their difference across a wrap.
    if ((w->stateSeen & bit) && static_cast<int32_t>(sequence - w->newestState[kind]) < 0) return true;
    w->newestState[kind] = sequence;
    w->stateSeen |= bit;
    return false;
}
