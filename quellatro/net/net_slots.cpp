// The player table kept in step with the session layer's players, the slot table the host
// sends, the colour claims, and the host's address.
#include <algorithm>

#include "frontend/front_end.h"
#include "net/net_messages.h"
#include "net/net_session.h"

namespace {

// Player names come from peers: a slot keeps at most this many characters.
constexpr size_t kMaxSlotName = 13;

}  // namespace

int CNetSession::RefreshPlayers() {
    PlayerSlot old[4];
    for (int i = 0; i < 4; ++i) {
        old[i] = m_Slots[i];
        m_Slots[i].m_Name.clear();
        m_Slots[i].m_Id = 0;
    }
    std::vector<host::NetPlayerInfo> players;
    host::NetResult r = host::NetResult::Ok;
    if (m_pDirectPlay && m_bNetworkGame)
        r = m_pDirectPlay->enumPlayers(nullptr, players);
    else if (m_pDirectPlay && m_pSelectedSession)
        r = m_pDirectPlay->enumPlayers(m_pSelectedSession, players);
    if (!CheckDirectPlayResult(r)) players.clear();
    for (const host::NetPlayerInfo& p : players) {
        auto free = std::find_if(std::begin(m_Slots), std::end(m_Slots), [](auto& s) { return s.m_Name.empty() && !s.m_Id; });
        if (free == std::end(m_Slots) || p.id == 0) continue;
        free->m_Id = p.id;
        free->m_Name = p.name.substr(0, std::min(kMaxSlotName, p.name.find('\0')));
    }
    for (PlayerSlot& s : m_Slots) {
        const PlayerSlot* known = s.m_Id ? std::find_if(std::begin(old), std::end(old), [&](auto& o) { return o.m_Id == s.m_Id; })
                                         : std::end(old);
        std::string name = std::move(s.m_Name);
        const uint32_t id = s.m_Id;
        if (known != std::end(old)) {
            s = *known;
        } else {
            s = PlayerSlot{};
        }
        s.m_Id = id;
        s.m_Name = std::move(name);
    }
    // Largest id first, empty slots last: every machine holds its players in the same order.
    std::stable_sort(std::begin(m_Slots), std::end(m_Slots), [](auto& a, auto& b) { return a.m_Id > b.m_Id; });
    if (m_bHost) BroadcastSlotTable();
    return r == host::NetResult::Ok ? 1 : 0;
}

void CNetSession::BroadcastSlotTable() {
    netmsg::SlotTable t;
    for (int i = 0; i < 4; ++i) {
        const PlayerSlot& s = m_Slots[i];
        t.id[i] = s.m_Id;
        t.awaiting[i] = 1;
        if (!s.m_Id) continue;
        t.colour[i] = s.m_Colour;
        t.gang[i] = s.m_Gang;
        t.awaiting[i] = s.m_Awaiting;
        t.reserved[i] = 0;
        t.ready[i] = s.m_Ready;
        t.loaded[i] = s.m_Loaded;
        t.identity[i] = s.m_Identity;
    }
    t.checksum = m_DataChecksum;
    // The table tells the players who is ready, and a player's world starts once everyone is:
    // not before every game command forwarded for the standing world has reached everyone,
    // or a late one would land in a running world there. The pump sends it then, as this
    // broadcast made it: by then the computer players' turn may have cleared the ready words.
    m_DeferredSlotTable = netmsg::SlotTableMessage(t);
    m_bSlotTableDeferred = ForwardedCommandsPending() ? 1 : 0;
    if (!m_bSlotTableDeferred) SendDeferredSlotTable();
    for (int c = 0; c < 4; ++c) m_ColourFree[c] = 1;
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Colour >= 1 && s.m_Colour <= 4) m_ColourFree[s.m_Colour - 1] = 0;
    if (g_pFrontEnd && g_pFrontEnd->Page() == 12) {
        SendMultiplayerOptions();
        FillPlayerList();
        RefreshMultiplayerPage();
    }
    UpdateChatRecipients();
}

void CNetSession::SendDeferredSlotTable() {
    m_bSlotTableDeferred = 0;
    if (m_DeferredSlotTable.empty()) return;
    std::vector<uint8_t> m;
    m.swap(m_DeferredSlotTable);
    SendToAll(netmsg::kSlotTable, m.data(), static_cast<uint32_t>(m.size()));
}

bool CNetSession::ForwardedCommandsPending() {
    // Commands are forwarded in the start handshake's phases only.
    if (m_StartPhase >= 1 && m_StartPhase <= 3 && !m_GameCommands.empty()) return true;
    host::CriticalSectionLock hold(m_SendLock);
    return std::any_of(m_OutstandingList.begin(), m_OutstandingList.end(), [](const OutstandingMessage& r) {
        return r.m_Message.size() >= 4 && netmsg::Get16(r.m_Message.data() + 2) == netmsg::kInterfaceCommandForAll;
    });
}

void CNetSession::ClaimFirstFreeColour() {
    for (int c = 0; c < 4; ++c)
        if (m_ColourFree[c]) return ClaimColour(c);
}

void CNetSession::ClaimColour(int index) {
    if (index < 0 || index > 3) return;
    if (!m_bHost) {
        auto m = netmsg::Word(netmsg::kClaimColour, static_cast<uint32_t>(index));
        SendToHost(netmsg::kClaimColour, m.data(), static_cast<uint32_t>(m.size()));
        m_ClaimedColour = static_cast<uint8_t>(index + 1);
        return;
    }
    if (m_ColourFree[index]) AssignColour(m_HostId, index);
}

void CNetSession::ClaimAgainIfRefused() {
    if (m_bHost || m_bGameStartReceived || !m_ClaimedColour) return;
    const int own = FindSlot(GetOwnPlayerId());
    if (own < 0 || m_Slots[own].m_Colour != 0) return;
    // The host answers a colour it cannot give with nothing: two players claiming the one
    // colour a table showed free leave the second without one. A table showing the claimed
    // colour another's says so; one older than a claim still on its way does not.
    bool taken = false;
    for (int i = 0; i < 4; ++i)
        taken |= i != own && m_Slots[i].m_Id && m_Slots[i].m_Colour == m_ClaimedColour;
    if (!taken) {
        host::CriticalSectionLock hold(m_SendLock);
        for (const OutstandingMessage& r : m_OutstandingList)
            if (r.m_Message.size() >= 4 && netmsg::Get16(r.m_Message.data() + 2) == netmsg::kClaimColour)
                return;
    }
    if (m_bResumedGame && m_ResumedColour >= 1 && m_ResumedColour <= 4) {
        if (!taken) ClaimColour(m_ResumedColour - 1);
    } else {
        ClaimFirstFreeColour();
    }
}

void CNetSession::AssignColour(uint32_t playerId, int index) {
    const int slot = playerId ? FindSlot(playerId) : -1;
    if (slot < 0 || index < 0 || index > 3) return;
    m_ColourFree[index] = 0;
    m_Slots[slot].m_Colour = static_cast<uint8_t>(index + 1);
    BroadcastSlotTable();
}

int CNetSession::SendMultiplayerOptions() {
    if (!m_bHost || !g_pFrontEnd) return 0;
    std::vector<uint8_t> m = netmsg::MultiplayerOptions(g_pFrontEnd->MultiplayerOptions());
    return SendToAll(netmsg::kMultiplayerOptions, m.data(), static_cast<uint32_t>(m.size()));
}
