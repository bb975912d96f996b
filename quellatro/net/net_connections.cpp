// The connections a session can run over, the session layer's results as error boxes, a lobby
// launch, and the periodic refresh of the session list while no session is open.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/launch.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"

namespace {

// The online game service's own connection; the list offers the service as its third entry.
constexpr const char* kOnlineServiceConnection = "Play on the online service";
constexpr const char* kOnlineServiceLabel = "Free Internet play on the online service";

// A lobby's player name keeps at most this many characters; a lobby's session name this many.
constexpr size_t kLobbyPlayerName = 14;
constexpr size_t kLobbySessionName = 20;
// How long a lobby launch tries to initialise its connection and to find its session.
constexpr uint32_t kLobbyWaitMs = 30000;

struct ResultText {
    host::NetResult result;
    const char* text;  // null: no box
};

// Every result other than success fails the call; these have a box.
constexpr ResultText kResultTexts[] = {
    {host::NetResult::NotImplemented, "Unsupported"},
    {host::NetResult::NoInterface, "Non interface"},
    {host::NetResult::OutOfMemory, "Out of memory"},
    {host::NetResult::InvalidParams, "Invalid params"},
    {host::NetResult::AlreadyInitialised, "Already initialised"},
    {host::NetResult::AccessDenied, "Access denied"},
    {host::NetResult::ActivePlayers, "Active players"},
    {host::NetResult::BufferTooSmall, "Buffer too small"},
    {host::NetResult::CantAddPlayer, "Can't add player"},
    {host::NetResult::CantCreateGroup, "Can't create group"},
    {host::NetResult::CantCreatePlayer, "Can't create player"},
    {host::NetResult::CantCreateSession, "Can't create session"},
    {host::NetResult::CapsNotAvailable, "Caps not available"},
    {host::NetResult::Exception, "Exception"},
    {host::NetResult::InvalidFlags, "Invalid flags"},
    {host::NetResult::InvalidObject, "Invalid object"},
    {host::NetResult::NoCaps, "No caps"},
    {host::NetResult::NoConnection, "No connection"},
    {host::NetResult::NoMessages, "No messages"},
    {host::NetResult::NoNameServer, "No name server found"},
    {host::NetResult::NoPlayers, "No players"},
    {host::NetResult::NoSessions, "No sessions"},
    {host::NetResult::SendTooBig, "Send too big"},
    {host::NetResult::Timeout, "Time out"},
    {host::NetResult::Unavailable, "Unavailable"},
    {host::NetResult::Busy, "Busy"},
    {host::NetResult::PlayerLost, "Player lost"},
    {host::NetResult::BufferTooLarge, "Buffer too large"},
    {host::NetResult::CantCreateProcess, "Can't create process"},
    {host::NetResult::AppNotStarted, "App not started"},
    {host::NetResult::InvalidInterface, "Inavlid interface"},
    {host::NetResult::AppNotRegistered, "Unknown application"},
    {host::NetResult::NotLobbied, "Not lobbied"},
};

// A name a lobby gives: its first characters, each outside the letters, the digits and the
// accented letters 192..255 made a blank.
std::string LobbyName(const std::string& name) {
    std::string r = name.substr(0, std::min(kLobbyPlayerName, name.find('\0')));
    for (char& c : r) {
        const auto b = static_cast<uint8_t>(c);
        const bool kept = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 192;
        if (!kept) c = ' ';
    }
    return r;
}

}  // namespace

int CNetSession::CheckDirectPlayResult(host::NetResult result) {
    if (result == host::NetResult::Ok) return 1;
    for (const ResultText& t : kResultTexts)
        if (t.result == result) {
            host::messageBox(g_hMainWindow, t.text, "Direct play error", host::MessageBoxButtons::Ok);
            break;
        }
    return 0;
}

int CNetSession::BuildConnectionList() {
    CNameValueList::Clear(&m_ConnectionList);
    CNameValueList::Add("None", nullptr, &m_ConnectionList);
    CNameValueList::Add("Lobby", nullptr, &m_ConnectionList);
    CNameValueList::Add(kOnlineServiceLabel, nullptr, &m_ConnectionList);
    if (!m_pDirectPlay) {
        m_pDirectPlay = m_CreateDirectPlay();
        if (!m_pDirectPlay) return CheckDirectPlayResult(host::NetResult::NoInterface);
    }
    for (const host::NetConnection& c : host::netConnections()) {
        if (c.name == kOnlineServiceConnection) continue;
        auto* block = static_cast<uint8_t*>(std::malloc(4 + c.data.size()));
        if (!block) continue;
        netmsg::Put32(block, static_cast<uint32_t>(c.data.size()));
        std::copy(c.data.begin(), c.data.end(), block + 4);
        CNameValueList::Add(c.name.c_str(), block, &m_ConnectionList);
    }
    return 1;
}

int CNetSession::ChooseConnection(int index) {
    // The page's combo box holds the entries of this list, in its order; selecting the entry
    // there is the page's own business.
    if (index < 0 || index >= m_ConnectionList.Count()) return 0;
    const auto* block = static_cast<const uint8_t*>(CNameValueList::GetValue(&m_ConnectionList, index));
    if (!block) return 0;
    m_pConnection = block + 4;
    m_ConnectionLength = netmsg::Get32(block);
    host::NetResult r = host::NetResult::NoInterface;
    if (m_pDirectPlay) r = m_pDirectPlay->initializeConnection(m_pConnection, m_ConnectionLength);
    if (r == host::NetResult::AlreadyInitialised || !m_pDirectPlay) {
        m_pDirectPlay = m_CreateDirectPlay();
        if (!m_pDirectPlay) {
            CheckDirectPlayResult(host::NetResult::NoInterface);
            m_pConnection = nullptr;
            return 0;
        }
        r = m_pDirectPlay->initializeConnection(m_pConnection, m_ConnectionLength);
    }
    if (!CheckDirectPlayResult(r)) {
        m_pConnection = nullptr;
        return 0;
    }
    if (!CheckDirectPlayResult(m_pDirectPlay->getCaps(m_Caps))) {
        m_pDirectPlay.reset();
        m_pConnection = nullptr;
        return 0;
    }
    m_ConnectionIndex = index;
    return 1;
}

int CNetSession::GetHostAddress(uint32_t hostId) {
    m_HostAddress.clear();
    if (!m_pDirectPlay) return 0;
    uint32_t size = 0;
    host::NetResult r = m_pDirectPlay->getPlayerAddress(hostId, nullptr, size);
    if (r == host::NetResult::NotImplemented || r == host::NetResult::Unavailable) return 1;
    if (r != host::NetResult::BufferTooSmall) return 0;
    m_HostAddress.assign(size, 0);
    r = m_pDirectPlay->getPlayerAddress(hostId, m_HostAddress.data(), size);
    if (r != host::NetResult::Ok) {
        m_HostAddress.clear();
        return 0;
    }
    m_HostAddress.resize(size);
    return 1;
}

void CNetSession::KeepConnectionData() {
    m_OwnedConnection.clear();
    if (m_pConnection) m_OwnedConnection.assign(m_pConnection, m_pConnection + m_ConnectionLength);
}

int CNetSession::LaunchFromLobby() {
    // The front end asks on every build; the session set up from the settings stands.
    if (m_bLobby) return 1;
    // The host's lobby is always there: the multiplayer game is available whether or not a
    // lobby started the program.
    m_bLobbyInterface = 1;
    // Without settings the program was not started by a lobby: nothing to say.
    const std::optional<host::LobbyConnection> settings = host::lobbyConnection();
    if (!settings) return 0;
    if (settings->playerShortName.empty()) return 0;
    m_LobbyPlayerName = LobbyName(settings->playerShortName);
    if (g_pFrontEnd) {
        PlayerSetup& own = g_pFrontEnd->Leader();
        std::strncpy(own.m_FirstName, m_LobbyPlayerName.c_str(), sizeof own.m_FirstName - 1);
        own.m_FirstName[sizeof own.m_FirstName - 1] = 0;
    }
    m_LobbyAddress = settings->address;
    m_pConnection = m_LobbyAddress.data();
    m_ConnectionLength = static_cast<uint32_t>(m_LobbyAddress.size());
    m_SessionName = settings->sessionName.substr(0, kLobbySessionName);
    BuildConnectionList();

    // The address of the lobby's service provider, retried until the connection takes it.
    uint32_t size = 0;
    if (host::netCreateAddress(settings->provider, nullptr, size) != host::NetResult::BufferTooSmall) return 0;
    std::vector<uint8_t> address;
    const uint32_t start = host::tickCount();
    for (bool ready = false; !ready;) {
        address.assign(size, 0);
        ready = m_pDirectPlay && host::netCreateAddress(settings->provider, address.data(), size) == host::NetResult::Ok &&
                m_pDirectPlay->initializeConnection(address.data(), size) == host::NetResult::Ok;
        if (!ready) {
            if (host::tickCount() - start >= kLobbyWaitMs) return 0;
            host::sleepMs(100);
        }
    }
    m_ConnectionIndex = 1;
    m_LobbyAddress = std::move(address);
    m_pConnection = m_LobbyAddress.data();
    m_ConnectionLength = static_cast<uint32_t>(m_LobbyAddress.size());

    if (settings->createSession) {
        CreateSession();
        m_bLobby = 1;
        return 1;
    }
    if (!settings->joinSession) return 0;
    const uint32_t searchStart = host::tickCount();
    while (!m_SessionName.empty() && !m_bNetworkGame && host::tickCount() - searchStart < kLobbyWaitMs) {
        // A failed enumeration has shown its box; the next try comes a moment later.
        if (!EnumerateSessions()) host::sleepMs(200);
        const int found = FindSessionNamed(m_SessionName);
        if (found < 0) continue;
        SelectSession(found);
        JoinSession();
    }
    m_bLobby = 1;
    return 1;
}

void CNetSession::RefreshSessionList() {
    const uint32_t now = host::tickCount();
    if (m_NextRefreshTime != 0 && static_cast<int32_t>(now - m_NextRefreshTime) <= 0) return;
    m_NextRefreshTime = now + 5000;
    if (!m_bRefreshArmed || !m_bSessionListUsable) {
        m_bRefreshArmed = 1;
        return;
    }
    EnumerateSessions();
    RefreshPlayers();
    if (g_pFrontEnd && g_pFrontEnd->Page() == 12) {
        FillPlayerList();
        RefreshMultiplayerPage();
    }
}
