#include "orders/game_commands.h"

#include "city/city.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/person_actions.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

namespace {

using netmsg::Get16;
using netmsg::Get32;
using netmsg::Put16;
using netmsg::Put32;

// The game screen's window type.
constexpr int kGameScreenType = 13;

// The turn-batched record that marks where the held commands are applied.
constexpr uint8_t kHeldCommandsMark[4] = {19, 0, 0, 0};

// Record lengths of ids 1..47 by the shapes of their payloads.
constexpr uint8_t kShapes[48] = {
    0,  28, 20, 20, 28, 20, 28, 28, 28, 20, 32, 20, 20, 20, 20, 28, 20, 20, 20, 20, 20, 0,  36, 20,
    20, 20, 28, 20, 20, 24, 24, 20, 20, 24, 24, 24, 16, 16, 12, 12, 20, 24, 20, 20, 20, 20, 24, 20,
};

// Nothing moves in the world while the week ends (the management screens' time) or without a
// running city: a command applied then lands at the same world step on every machine.
bool WorldStandsStill(const CNetSession& net) { return !net.m_bNetworkGame || !g_pCity || g_pCity->m_WeekEnding; }

// The host's word on when a forwarded command applies, in the record's unused bytes: at once
// (0), or held for the turn batch's mark (1). Each machine deciding from its own world could
// apply one command at different steps.
constexpr uint32_t kTimingAt = 2;
constexpr uint8_t kApplyHeld = 1;

}  // namespace

uint32_t GameCommandShape(int id) {
    if (id == kCommandIssueOrder) return kIssueOrderFixed;
    return id >= 1 && id <= 47 ? kShapes[id] : kCommandHeader;
}

CGameScreen* FindGameScreen() {
    const int index = FindWindowOfType(kGameScreenType, GetWindowLayer());
    return index >= 0 ? dynamic_cast<CGameScreen*>(GetWindowAt(index)) : nullptr;
}

int CNetSession::PostCommand(int id, uint8_t* record, uint32_t length) {
    if (!record || length < kCommandHeader) return 0;
    Put16(record, static_cast<uint32_t>(id));
    if (!m_bHost) {
        // Without the host's id nothing could leave: the caller stops waiting.
        if (!m_HostId) return 0;
        Put32(record + 4, m_ClientId);
        auto m = netmsg::Record(netmsg::kInterfaceCommand, record, length);
        SendToHost(netmsg::kInterfaceCommand, m.data(), static_cast<uint32_t>(m.size()));
        return 1;
    }
    Put32(record + 4, m_HostId);
    host::CriticalSectionLock hold(WorldLock);
    m_GameCommands.emplace_back(record, record + length);
    return 1;
}

void CNetSession::OnClientCommand(uint32_t sender, const uint8_t* message, uint32_t length) {
    if (!message || length < netmsg::kHeader + kCommandHeader)
        return Refuse(sender, netmsg::kInterfaceCommand, "no record");
    const uint8_t* r = message + netmsg::kHeader;
    const uint32_t size = length - netmsg::kHeader;
    if (size < GameCommandShape(Get16(r)))
        return Refuse(sender, netmsg::kInterfaceCommand, "record too short");
    // The management screens act on a world that every machine has.
    if (!m_bGameStartReceived) return Refuse(sender, netmsg::kInterfaceCommand, "the game has not started");
    // An order that no machine could unpack goes nowhere, so no machine applies it.
    if (Get16(r) == kCommandIssueOrder) {
        COrder probe;
        if (!UnpackIssuedOrder(r, size, probe))
            return Refuse(sender, netmsg::kInterfaceCommand, "order unreadable");
    }
    // A player acts for its own gang only.
    host::CriticalSectionLock world(WorldLock);
    const int id = Get16(r), gang = GangOfPlayer(sender);
    const bool order = id == kCommandIssueOrder || id == kCommandCancelOrder;
    if (gang < 0 || (order && !OrderCommandIsTheGangs(r, size, gang)) ||
        (IsPersonAction(id) && !PersonActionIsTheGangs(r, size, gang))) {
        return Refuse(sender, netmsg::kInterfaceCommand, "not the sender's gang", id);
    }
    std::vector<uint8_t> record(r, r + size);
    // The originator is who sent it: a peer cannot complete another machine's action.
    Put32(record.data() + 4, sender);
    m_GameCommands.push_back(std::move(record));
}

void CNetSession::ForwardNextCommand() {
    if (m_GameCommands.empty() || Outstanding) return;
    std::vector<uint8_t> record = std::move(m_GameCommands.front());
    m_GameCommands.erase(m_GameCommands.begin());
    record[kTimingAt] = WorldStandsStill(*this) ? 0 : kApplyHeld;
    record[kTimingAt + 1] = 0;
    auto m = netmsg::Record(netmsg::kInterfaceCommandForAll, record.data(), static_cast<uint32_t>(record.size()));
    SendToAll(netmsg::kInterfaceCommandForAll, m.data(), static_cast<uint32_t>(m.size()));
    TakeForwardedCommand(record.data(), static_cast<uint32_t>(record.size()));
}

void CNetSession::OnHostCommand(const uint8_t* message, uint32_t length) {
    if (!message || length < netmsg::kHeader + kCommandHeader) return;
    TakeForwardedCommand(message + netmsg::kHeader, length - netmsg::kHeader);
}

void CNetSession::FreeCommandQueue() {
    m_GameCommands.clear();
    m_HeldGameCommands.clear();
    m_bOwnCommandBack = 0;
}

void CNetSession::TakeForwardedCommand(const uint8_t* record, uint32_t length) {
    if (length < kCommandHeader) return;
    if (record[kTimingAt] != kApplyHeld) {
        ApplyGameCommand(*this, record, length);
        return;
    }
    // While the host's simulation runs the machines apply it at the turn step of the host's
    // next batch: the host sends that batch only once every peer has acknowledged this command.
    host::CriticalSectionLock hold(WorldLock);
    m_HeldGameCommands.emplace_back(record, record + length);
    if (m_bHost) m_CommandQueue.emplace_back(std::begin(kHeldCommandsMark), std::end(kHeldCommandsMark));
}

void CNetSession::DropHeldCommands() {
    host::CriticalSectionLock world(WorldLock);
    bool own = false;
    for (const auto& r : m_HeldGameCommands) own |= r.size() >= kCommandHeader && Get32(r.data() + 4) == GetOwnPlayerId();
    m_HeldGameCommands.clear();
    if (!own) return;
    // The player's action is dropped everywhere: the screen stops waiting for it.
    host::CriticalSectionLock session(m_Lock);
    m_bOwnCommandBack = 0;
    if (CGameScreen* screen = FindGameScreen()) {
        screen->m_pNetworkConfirm = nullptr;
        screen->m_bNetworkBusy = 0;
    }
}

void CNetSession::ApplyHeldCommands() {
    std::vector<std::vector<uint8_t>> held;
    held.swap(m_HeldGameCommands);
    for (const auto& r : held) ApplyGameCommand(*this, r.data(), static_cast<uint32_t>(r.size()));
}

void ApplyGameCommand(CNetSession& net, const uint8_t* record, uint32_t length) {
    if (!record || length < kCommandHeader) return;
    host::CriticalSectionLock world(WorldLock);
    if (CGameScreen* screen = g_pNetSession == &net ? FindGameScreen() : nullptr) {
        screen->ApplyCommand(record, length);
        return;
    }
    host::CriticalSectionLock session(net.m_Lock);
    if (Get32(record + 4) == net.GetOwnPlayerId()) net.m_bOwnCommandBack = 1;
    else RunRemoteApplication(record, length);
}

void RunRemoteApplication(const uint8_t* record, uint32_t length) {
    if (!record || length < kCommandHeader) return;
    const int id = Get16(record);
    if (id < 1 || id > 47 || length < GameCommandShape(id)) return;
    if (id == kCommandIssueOrder) ApplyRemoteIssueOrder(record, length);
    else if (id == kCommandCancelOrder) ApplyRemoteCancelOrder(record, length);
    else ApplyRemotePersonAction(record, length);
}

void CGameScreen::ApplyCommand(const uint8_t* record, uint32_t length) {
    if (!record || length < kCommandHeader || !g_pNetSession) return;
    host::CriticalSectionLock world(WorldLock);
    host::CriticalSectionLock session(g_pNetSession->m_Lock);
    if (Get32(record + 4) != g_pNetSession->GetOwnPlayerId()) {
        RunRemoteApplication(record, length);
        return;
    }
    g_pNetSession->m_bOwnCommandBack = 0;
    if (auto completion = m_pNetworkConfirm) {
        m_pNetworkConfirm = nullptr;
        (this->*completion)();
    }
    m_bNetworkBusy = 0;
}

int CGameScreen::PostGameCommand(int id, uint8_t* record, uint32_t length, void (CGameScreen::*local)()) {
    if (!g_pNetSession || !g_pNetSession->IsNetworkGame()) {
        if (local) (this->*local)();
        return 1;
    }
    m_pNetworkConfirm = local;
    m_bNetworkBusy = 1;
    g_pNetSession->m_bOwnCommandBack = 0;
    if (g_pNetSession->PostCommand(id, record, length)) return 1;
    m_pNetworkConfirm = nullptr;
    m_bNetworkBusy = 0;
    return 0;
}
