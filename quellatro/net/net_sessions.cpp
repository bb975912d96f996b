// Listing the sessions of the game that the chosen connection finds, creating a session as its
// host and joining the selected one as a client.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/log.h"
#include "host/window.h"
#include "net/net_session.h"

namespace {

// Session names are typed with at most this many characters; longer ones from a peer are cut.
constexpr size_t kMaxSessionName = 20;
// The local player's name: the leader's first name, as its field holds it.
constexpr size_t kMaxPlayerName = 13;

}  // namespace

// Every copy of the game carries the same identity, and so does its lobby registration.
const host::NetGuid g_ApplicationGuid = {{0x51, 0x75, 0x65, 0x6C, 0x6C, 0x61, 0x74, 0x72, 0x6F, 0x2D, 0x31, 0x39,
                                          0x39, 0x39, 0x4E, 0x47}};

void CNetSession::ClearSessionList() {
    CNameValueList::Clear(&m_SessionList);
    m_pSelectedSession = nullptr;
}

void CNetSession::SelectSession(int i) {
    m_pSelectedSession = nullptr;
    if (i < 0 || i >= m_SessionList.Count()) return;
    // A copy: the list is freed by the next enumeration.
    if (const void* guid = CNameValueList::GetValue(&m_SessionList, i)) {
        std::memcpy(m_SelectedGuid.bytes, guid, sizeof m_SelectedGuid.bytes);
        m_pSelectedSession = &m_SelectedGuid;
    }
    std::vector<char> name(static_cast<size_t>(CNameValueList::GetNameLength(&m_SessionList, i)) + 1);
    CNameValueList::CopyName(&m_SessionList, name.data(), i);
    m_JoinedSessionName = name.data();
}

int CNetSession::SelectedSessionIndex() {
    if (!m_pSelectedSession) return -1;
    for (int i = 0; i < m_SessionList.Count(); ++i) {
        const void* guid = CNameValueList::GetValue(&m_SessionList, i);
        if (guid && std::memcmp(guid, m_SelectedGuid.bytes, sizeof m_SelectedGuid.bytes) == 0) return i;
    }
    return -1;
}

int CNetSession::FindSessionNamed(const std::string& name) {
    int found = -1;
    for (int i = 0; i < m_SessionList.Count(); ++i) {
        std::vector<char> listed(static_cast<size_t>(CNameValueList::GetNameLength(&m_SessionList, i)) + 1);
        CNameValueList::CopyName(&m_SessionList, listed.data(), i);
        if (name == listed.data() && CNameValueList::GetValue(&m_SessionList, i)) found = i;
    }
    return found;
}

std::string CNetSession::OwnPlayerName() const {
    if (!g_pFrontEnd) return m_LobbyPlayerName.substr(0, kMaxPlayerName);
    const PlayerSetup& own = g_pFrontEnd->Leader();
    return std::string(own.m_FirstName, strnlen(own.m_FirstName, std::min(kMaxPlayerName, sizeof own.m_FirstName)));
}

int CNetSession::EnumerateSessions() {
    const bool chosen = m_pSelectedSession != nullptr;
    ClearSessionList();
    // The page's list box shows the new list (its lines name entries by index).
    const auto show = [](int result) {
        if (g_pFrontEnd && g_pFrontEnd->Page() == 12) g_pFrontEnd->FillSessionList();
        return result;
    };
    if (m_bHost) {
        CNameValueList::Add(m_SessionName.c_str(), nullptr, &m_SessionList);
        return show(1);
    }
    if (m_bNetworkGame) {
        if (!m_JoinedSessionName.empty()) CNameValueList::Add(m_JoinedSessionName.c_str(), nullptr, &m_SessionList);
        return show(1);
    }
    if (!m_pConnection || !m_pDirectPlay) return show(0);
    host::setCursor(host::CursorShape::Wait);
    const host::NetResult r = m_pDirectPlay->enumSessions(
        g_ApplicationGuid, 0, host::kNetEnumAvailable,
        [this](const host::NetSessionDesc& session) { return EnumSessionsCallback(&session, 0, 0); });
    host::setCursor(host::CursorShape::Arrow);
    m_bRefreshArmed = 0;
    m_bSessionListUsable = r == host::NetResult::Timeout || r == host::NetResult::UserCancel ? 0 : 1;
    const bool ok = CheckDirectPlayResult(r) != 0;
    // The player's choice stays while its session is listed; else the first is chosen.
    if (ok && m_SessionList.Count() > 0) {
        m_pSelectedSession = chosen ? &m_SelectedGuid : nullptr;
        const int kept = SelectedSessionIndex();
        SelectSession(kept >= 0 ? kept : 0);
    }
    show(0);
    if (!ok) return 0;
    host::sleepMs(200);
    return 1;
}

bool CNetSession::EnumSessionsCallback(const host::NetSessionDesc* session, uint32_t, uint32_t flags) {
    // DPESC_TIMEDOUT: the provider has searched long enough.
    if (flags & 1) return false;
    if (!session) return true;
    for (int i = 0; i < m_SessionList.Count(); ++i) {
        const void* known = CNameValueList::GetValue(&m_SessionList, i);
        if (known && std::memcmp(known, session->instance.bytes, sizeof session->instance.bytes) == 0) return true;
    }
    auto* instance = static_cast<host::NetGuid*>(std::malloc(sizeof(host::NetGuid)));
    if (!instance) return true;
    std::memcpy(instance->bytes, session->instance.bytes, sizeof instance->bytes);
    const std::string name = session->name.substr(0, std::min(kMaxSessionName, session->name.find('\0')));
    CNameValueList::Add(name.c_str(), instance, &m_SessionList);
    HOST_LOG("net", Debug, "session found: %s", name.c_str());
    return true;
}

int CNetSession::CreateOwnPlayer(uint32_t& id) {
    if (CheckDirectPlayResult(m_pDirectPlay->createPlayer(OwnPlayerName(), m_PlayerEvent, id))) return 1;
    m_pDirectPlay->close();
    return 0;
}

int CNetSession::JoinSession() {
    if (!m_pSelectedSession || !m_pDirectPlay) return 0;
    host::NetSessionDesc desc;
    desc.instance = *m_pSelectedSession;
    host::setCursor(host::CursorShape::Wait);
    const host::NetResult r = m_pDirectPlay->open(host::NetOpen::Join, desc);
    host::setCursor(host::CursorShape::Arrow);
    if (!CheckDirectPlayResult(r)) return 0;
    uint32_t id = 0;
    if (!CreateOwnPlayer(id)) return 0;
    ResetForClient(id);
    HOST_LOG("net", Debug, "joined session %s as player %u", m_JoinedSessionName.c_str(), id);
    if (!m_bResumedGame) KeepConnectionData();
    EnableChat(1);
    return 1;
}

int CNetSession::CreateSession() {
    if (!m_pDirectPlay) return 0;
    host::NetSessionDesc desc;
    desc.flags = host::kNetSessionKeepAlive | host::kNetSessionMigrateHost;
    desc.application = g_ApplicationGuid;
    desc.maxPlayers = 4;
    desc.name = m_SessionName;
    const host::NetResult r = m_pDirectPlay->open(host::NetOpen::Create, desc);
    uint32_t id = 0;
    if (!CheckDirectPlayResult(r) || !CreateOwnPlayer(id)) return 0;
    ResetForHost(id);
    if (!m_bResumedGame) KeepConnectionData();
    EnableChat(1);
    return 1;
}
