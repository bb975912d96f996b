// Game commands: the records by which a player's actions change the shared world, the host's
// queue of them, the batch that carries one turn's commands to every machine, and their
// execution, which every machine runs at the same simulation step.
//
// Records name objects by network reference (kind code, id); the 32-bit pointer fields of
// the records travel as 0 and every machine, also without a session, finds the objects in
// its own world.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "people/task.h"
#include "shell/shell_globals.h"

namespace {

using netmsg::Get16;
using netmsg::Get32;

// The host's mark in a batch: the game commands of the immediate path held until this step
// are applied here (orders/game_commands.cpp writes it).
constexpr int kHeldCommandsMark = 19;

// The length of the record at p by its number, as every machine cuts a batch; 0 for a number
// outside 1..18 or a record that would end past `available` bytes.
uint32_t CommandRecordLength(const uint8_t* p, uint32_t available) {
    if (available < 2) return 0;
    uint32_t length = 0;
    switch (Get16(p)) {
        case 1: case 14: case 15: case 16: length = 12; break;
        case 2: case 17: case kHeldCommandsMark: length = 4; break;
        case 3: case 9: length = 20; break;
        case 4: case 5: length = 8; break;
        case 6: case 7: length = 6; break;
        case 8: length = 16; break;
        case 10:
            if (available < 18) return 0;
            length = 18 + 6u * Get16(p + 16);
            break;
        case 11: case 12: case 13: case 18:
            if (available < 26) return 0;
            length = 26 + 6u * Get16(p + 24);
            break;
        default: return 0;
    }
    return length <= available ? length : 0;
}

bool InPlay(const CEntity* e) { return e && e->IsAlive(); }

CPerson* FindPerson(int32_t id, int kind) {
    CPerson* p = AsPerson(FindNetObject(id, kind));
    return InPlay(p) ? p : nullptr;
}

CGangMember* FindMember(int32_t id, int kind) {
    CGangMember* m = AsGangMember(FindNetObject(id, kind));
    return InPlay(m) ? m : nullptr;
}

CPlot* PlotAt(uint32_t x, uint32_t y) {
    if (!g_pCity) return nullptr;
    return PlotOf(g_pCity->GetTile(static_cast<int>(x), static_cast<int>(y)));
}

void ChangePlotFlags(const uint8_t* r, uint16_t clear, uint16_t set) {
    if (CPlot* plot = PlotAt(Get16(r + 2), Get16(r + 4)))
        plot->SetPlotFlags(static_cast<uint16_t>((plot->GetPlotFlags() & ~clear) | set));
}

// Group orders 10 to 13 and 18: one order, given to the selection of the leader's persons
// that are still in play, and destroyed again whoever took it.
void ExecuteGroupOrder(const uint8_t* r, int number) {
    COrder order;
    static const uint8_t kTypes[] = {0, 26, 24, 29};
    order.m_Type = number == 18 ? 0 : kTypes[number - 10];
    order.m_Flags |= 0x2;
    if (number == 18) {
        order.m_Flags |= 0x10 | 0x100;
    } else {
        order.m_TargetPos.m_X = static_cast<int16_t>(Get16(r + 2));
        order.m_TargetPos.m_Y = static_cast<int16_t>(Get16(r + 4));
        order.m_TargetPos.m_SubX = static_cast<int8_t>(r[6]);
        order.m_TargetPos.m_SubY = static_cast<int8_t>(r[7]);
    }
    if (number >= 11 && number <= 13)
        order.m_pTarget = FindNetObject(static_cast<int32_t>(Get32(r + 20)), Get16(r + 16));
    CGangLeader* leader = AsGangLeader(FindNetObject(static_cast<int32_t>(Get32(r + 12)), Get16(r + 8)));
    if (!leader) return;
    const uint32_t at = number == 10 ? 16 : 24;
    const uint32_t n = Get16(r + at);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = r + at + 2 + 6 * i;
        if (CPerson* p = FindPerson(static_cast<int32_t>(Get32(e + 2)), Get16(e))) leader->m_Selection.AddUnique(p);
    }
    if (leader->m_Selection.m_Count != 0) leader->GiveOrderToSelection(leader->m_Selection, &order);
    leader->m_Selection.Clear();
}

// Commands 14 to 16: the task controls of the city person view.
void ExecuteTaskControl(const uint8_t* r, int number) {
    CGangster* g = AsGangster(FindNetObject(static_cast<int32_t>(Get32(r + 4)), Get16(r + 2)));
    if (!InPlay(g) || !g->m_pTask) return;
    const int type = g->m_pTask->m_Order.m_Type;
    if (number == 14) {
        if (type != 16) g->FinishTask();
    } else if (number == 15) {
        if (type == 30) g->Resume();
        else g->Halt();
    } else {
        const CAction* front = g->m_pTask->m_Steps.Front();
        if (front && front->m_Kind == 10) g->HaltIfFree();
    }
}

// One record; a reference that no longer resolves, a person out of play or a tile position
// off the map makes it do nothing (a command runs a turn or more after it was issued).
void ExecuteCommand(const uint8_t* r) {
    const int number = Get16(r);
    switch (number) {
        case 1:
            if (CPerson* p = FindPerson(static_cast<int32_t>(Get32(r + 8)), Get16(r + 6))) p->Die();
            break;
        case 2:
            if (CMapTile* t = g_pCity ? g_pCity->GetTile(r[2], r[3]) : nullptr) t->SetKind(8);
            break;
        case 3:
            if (CGangMember* m = FindMember(static_cast<int32_t>(Get32(r + 12)), Get16(r + 8)))
                m->SetWage(static_cast<int32_t>(Get32(r + 16)));
            break;
        case 4:
            // As the management screens' switch: through the business's own operations.
            if (CPlot* plot = PlotAt(Get16(r + 2), Get16(r + 4)))
                r[6] ? ReopenBusiness(plot) : ShutDownBusiness(plot);
            if (r[6]) ChangePlotFlags(r, 0, kPlotOpen);
            else ChangePlotFlags(r, kPlotOpen, kPlotClosed);
            break;
        case 5:
            if (CPlot* plot = PlotAt(Get16(r + 2), Get16(r + 4))) plot->SetFlagBit1(r[6]);
            break;
        case 6:
            if (CPlot* plot = PlotAt(Get16(r + 2), Get16(r + 4))) ShutDownBusiness(plot);
            ChangePlotFlags(r, kPlotOpen, kPlotClosed | kPlotAbandoned);
            break;
        case 7: ChangePlotFlags(r, kPlotOpen, kPlotClosed | kPlotHandOver); break;
        case 8:
            if (CGangMember* m = FindMember(static_cast<int32_t>(Get32(r + 12)), Get16(r + 8))) m->Sack();
            break;
        case 9:
            // Without its person the command would take the plot's runner away: it does nothing.
            if (CPlot* plot = PlotAt(Get16(r + 8), Get16(r + 10)))
                if (CPerson* p = FindPerson(static_cast<int32_t>(Get32(r + 16)), Get16(r + 12))) plot->SetRunner(p);
            break;
        case 10: case 11: case 12: case 13: case 18: ExecuteGroupOrder(r, number); break;
        case 14: case 15: case 16: ExecuteTaskControl(r, number); break;
        case 17:
            if (g_pCity) g_pCity->m_TickStep = r[2];
            break;
        default: break;
    }
}

// The bytes where the issuing machine's own object pointers would stand: they travel as 0,
// and every machine finds the objects by reference.
void ClearLocalPointers(uint8_t* r) {
    const auto zero = [r](size_t from, size_t to) { std::fill(r + from, r + to, uint8_t{0}); };
    switch (Get16(r)) {
        case 1: zero(2, 6); break;
        case 3: case 8: case 9: zero(4, 8); break;
        case 14: case 15: case 16: zero(8, 12); break;
        default: break;
    }
}

// The speeds the clock offers.
constexpr uint8_t kSlowestSpeed = 1, kFastestSpeed = 10;

// A person of the gang: its own kind code names the gang.
bool IsGangsPerson(const CMapObject* o, int gang) { return o && GetNetObjectKind(o) == 2 + gang; }

// Whether a client playing `gang` may give the command: only its own people, premises and
// orders, and only what a screen issues. The record's length was checked.
bool ClientMayGive(const uint8_t* r, int gang) {
    const auto person = [&](uint32_t kindAt, uint32_t idAt) {
        return IsGangsPerson(FindNetObject(static_cast<int32_t>(Get32(r + idAt)), Get16(r + kindAt)), gang);
    };
    const int number = Get16(r);
    switch (number) {
        case 3: case 8: return person(8, 12);
        case 4: case 5: case 6: case 7: return GangOwnsPlotAt(Get16(r + 2), Get16(r + 4), gang);
        case 9: return GangOwnsPlotAt(Get16(r + 8), Get16(r + 10), gang) && person(12, 16);
        case 14: case 15: case 16: return person(2, 4);
        case 17: return r[2] >= kSlowestSpeed && r[2] <= kFastestSpeed;
        case 10: case 11: case 12: case 13: case 18: {
            CGangLeader* leader = AsGangLeader(FindNetObject(static_cast<int32_t>(Get32(r + 12)), Get16(r + 8)));
            if (!leader || leader->m_GangNumber != gang) return false;
            const uint32_t at = number == 10 ? 16 : 24;
            for (uint32_t i = 0, n = Get16(r + at); i < n; ++i) {
                const uint8_t* e = r + at + 2 + 6 * i;
                const CMapObject* p = FindNetObject(static_cast<int32_t>(Get32(e + 2)), Get16(e));
                // Someone gone since the click is skipped at execution anyway.
                if (p && !IsGangsPerson(p, gang)) return false;
            }
            return true;
        }
        // 1 and 2 are issued by no screen; the held commands' mark is the host's own.
        default: return false;
    }
}

}  // namespace

int CNetSession::GangOfPlayer(uint32_t playerId) const {
    const int slot = playerId ? FindSlot(playerId) : -1;
    if (slot < 0) return -1;
    // The one a resumed game gave the slot, else the slot's own.
    const uint8_t gang = m_Slots[slot].m_Gang;
    return gang >= 1 && gang <= 4 ? gang - 1 : slot;
}

int CNetSession::NoCommandPending() const { return m_bCommandPending == 0; }

int CNetSession::CommandsApplied() const { return m_CommandState == 2; }

int CNetSession::IssueCommand(int number, uint8_t* record, int length) {
    if (!record || length < 2 || number < 1 || number > 18) return 0;
    netmsg::Put16(record, static_cast<uint32_t>(number));
    // A record that every machine would cut to another length would part the machines.
    if (CommandRecordLength(record, static_cast<uint32_t>(length)) != static_cast<uint32_t>(length)) return 0;
    ClearLocalPointers(record);
    if (m_bNetworkGame) {
        if (m_bHost) {
            // The simulation thread flushes the queue under the same lock.
            host::CriticalSectionLock hold(WorldLock);
            m_CommandQueue.emplace_back(record, record + length);
        } else {
            auto m = netmsg::Record(netmsg::kClientCommand, record, static_cast<uint32_t>(length));
            SendToHost(netmsg::kClientCommand, m.data(), static_cast<uint32_t>(m.size()));
        }
        m_CommandState = 0;
        m_bCommandPending = 1;
        return 1;
    }
    m_CommandState = 2;
    host::CriticalSectionLock hold(WorldLock);
    ExecuteCommand(record);
    return 1;
}

void CNetSession::QueueClientCommand(uint32_t sender, const uint8_t* message, uint32_t length) {
    if (length <= netmsg::kHeader) return Refuse(sender, netmsg::kClientCommand, "no record");
    const uint8_t* r = message + netmsg::kHeader;
    const uint32_t size = length - netmsg::kHeader;
    // A record every machine would cut otherwise is dropped; so is one that is not the
    // sender's to give, or one before there is a game to give it in.
    if (CommandRecordLength(r, size) != size) return Refuse(sender, netmsg::kClientCommand, "record length");
    if (!m_bGameStartReceived) return Refuse(sender, netmsg::kClientCommand, "the game has not started");
    host::CriticalSectionLock hold(WorldLock);
    const int gang = GangOfPlayer(sender);
    if (gang < 0 || !ClientMayGive(r, gang)) {
        return Refuse(sender, netmsg::kClientCommand, "not the sender's gang", Get16(r));
    }
    m_CommandQueue.emplace_back(r, r + size);
}

void CNetSession::FlushCommandQueue() {
    host::CriticalSectionLock hold(WorldLock);
    if (m_CommandQueue.empty()) return;
    std::vector<uint8_t> records;
    for (const auto& r : m_CommandQueue) records.insert(records.end(), r.begin(), r.end());
    const uint32_t count = static_cast<uint32_t>(m_CommandQueue.size());
    m_CommandQueue.clear();
    auto batch = netmsg::CommandBatch(count, records.data(), static_cast<uint32_t>(records.size()));
    SendToAll(netmsg::kCommandBatch, batch.data(), static_cast<uint32_t>(batch.size()));
    TakeCommandBatch(batch.data(), static_cast<uint32_t>(batch.size()));
}

void CNetSession::TakeCommandBatch(const uint8_t* message, uint32_t length) {
    if (m_CommandState == 0) m_CommandState = 1;
    if (!m_ReceivedCommands.empty() || length < 12) return;
    // Cut the whole batch first: a record number outside 1..18 or a record running past the
    // message means this machine cannot apply what the others apply.
    const uint32_t count = Get32(message + 8);
    std::vector<std::vector<uint8_t>> records;
    uint32_t at = 12;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = CommandRecordLength(message + at, length - at);
        if (size == 0) {
            SetStatus(9);
            LeaveSession();
            return;
        }
        records.emplace_back(message + at, message + at + size);
        at += size;
    }
    ++m_BatchCounter;
    for (auto& r : records) m_ReceivedCommands.push_back(std::move(r));
}

void CNetSession::ExecuteCommandBatch() {
    if (m_CommandState == 1) m_CommandState = 2;
    m_bCommandPending = 0;
    // Taken whole first: a command may end the session, which empties the lists.
    std::vector<std::vector<uint8_t>> records;
    records.swap(m_ReceivedCommands);
    for (const auto& r : records) {
        if (Get16(r.data()) == kHeldCommandsMark) ApplyHeldCommands();
        else ExecuteCommand(r.data());
    }
}

int CNetSession::CountReceivedCommands() const { return static_cast<int>(m_ReceivedCommands.size()); }

void CNetSession::DiscardReceivedCommands() { m_ReceivedCommands.clear(); }

void CNetSession::DropUnexecutedBatch() {
    if (m_ReceivedCommands.empty()) return;
    m_ReceivedCommands.clear();
    // As if never taken: every machine then counts the same batches.
    --m_BatchCounter;
}

void CNetSession::DiscardCommandQueue() {
    host::CriticalSectionLock hold(WorldLock);
    m_CommandQueue.clear();
}
