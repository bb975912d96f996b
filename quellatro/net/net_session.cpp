// The session object's life, its pumps, queries, pause and minimise, and leaving.
#include "net/net_session.h"

#include <algorithm>

#include "city/city.h"
#include "frontend/front_end.h"
#include "host/clock.h"
#include "net/first_run.h"
#include "net/net_messages.h"
#include "shell/shell_globals.h"

CNetSession* g_pNetSession = nullptr;

CNetSession::CNetSession(void* instance) : m_hInstance(instance) {
    // WaitForAcknowledgements sleeps on this event; it copes with a null one by looking again
    // without a pause.
    m_PlayerEvent = host::openEvent("Network player", false, false);
    // No checksum stored yet (before the first run has summed the data files): 0.
    if (!ReadDataChecksum(&m_DataChecksum)) m_DataChecksum = 0;
    InitChat();
}

CNetSession::~CNetSession() {
    CloseStatusDialogs();
    FreeChat();
    // Releasing the session layer ends its session; the own player is not destroyed first.
    m_pDirectPlay.reset();
    FreeOutstanding();
    FreeCommandQueue();
}

// Receiving comes first, so that acknowledgements which have just arrived take their messages off
// the list before the resend pass looks at it.
void CNetSession::Pump() {
    if (m_bNetworkGame && m_pDirectPlay) ReceiveAll();
    ResendOutstanding();
    ForwardAndReleaseTable();
}

// Host only. Game commands are forwarded in start phases 1 to 3, one call at a time, and a slot
// table held back goes out once none of them is pending.
void CNetSession::ForwardAndReleaseTable() {
    if (m_bHost && m_StartPhase >= 1 && m_StartPhase <= 3) ForwardNextCommand();
    if (m_bHost && m_bSlotTableDeferred && !ForwardedCommandsPending()) SendDeferredSlotTable();
}

// The order of the tests at the end decides the answer: an open join or waiting dialog gives 2
// even when the game start has already arrived.
int CNetSession::Poll() {
    PollStatus();
    UpdateChat();
    if (!m_bNetworkGame) {
        RefreshSessionList();
    } else if (m_bClaimPending && m_HostId && m_bSlotTableReceived) {
        // ResetForClient sets the claim pending. It waits for the host's id, to have somebody to
        // send to, and for the slot table; then it is made once.
        if (m_bResumedGame) {
            auto m = netmsg::ResumedPlayer(m_ResumedIdentity, m_ResumedGang);
            SendToHost(netmsg::kResumedPlayer, m.data(), static_cast<uint32_t>(m.size()));
            // The saved colour 1 to 4 becomes an index 0 to 3; a stored 0 claims nothing.
            if (m_ResumedColour >= 1 && m_ResumedColour <= 4) ClaimColour(m_ResumedColour - 1);
        } else {
            ClaimFirstFreeColour();
        }
        m_bClaimPending = 0;
    }
    // While a save is running nothing is received, resent or forwarded from here.
    if (!m_bSaving) Pump();
    if (m_hJoinDialog || m_hWaitingDialog) return 2;
    if (m_bGameStartReceived) {
        CloseStatusDialogs();
        return 1;
    }
    return m_bNetworkGame ? 4 : 0;
}

int CNetSession::Tick() {
    if (m_bNetworkGame && m_pDirectPlay) {
        ReceiveAll();
        ResendOutstanding();
        // The game's pump: the ready wait of the game screen waits for the table it releases.
        ForwardAndReleaseTable();
    }
    return 1;
}

// Keeps the session alive while the program is minimised; at other times it returns at once.
void CNetSession::WaitTick() {
    if (!m_bProgramMinimised || !m_bNetworkGame) return;
    Tick();
    PollStatus();
    UpdateChat();
}

// Runs the session until everything sent is acknowledged or the time is up, and returns how many
// messages are still open. Tick dispatches received messages, so slots and flags can change during
// the wait and callers must look them up again afterwards.
uint32_t CNetSession::WaitForAcknowledgements(uint32_t limitMs) {
    if (!m_bNetworkGame) return 0;
    const uint32_t start = host::tickCount();
    for (;;) {
        Tick();
        if (Outstanding == 0) break;
        // The unsigned difference stays right when the tick counter wraps around.
        const uint32_t spent = host::tickCount() - start;
        if (spent >= limitMs) break;
        // An acknowledgement sets the player event; otherwise look again soon for resends.
        if (m_PlayerEvent) m_PlayerEvent->wait(std::min<uint32_t>(limitMs - spent, 10));
    }
    return Outstanding;
}

int CNetSession::IsNetworkGame() const { return m_bNetworkGame; }

// Depends on m_bHost, so that flag and the matching id must be set together. Outside a session the
// result is 0, which callers test before they pass it to FindSlot.
uint32_t CNetSession::GetOwnPlayerId() const { return m_bHost ? m_HostId : m_ClientId; }

const std::string& CNetSession::GetSessionName() const { return m_bHost ? m_SessionName : m_JoinedSessionName; }

int CNetSession::FindSlot(uint32_t playerId) const {
    for (int i = 0; i < 4; ++i)
        if (m_Slots[i].m_Id == playerId) return i;
    return -1;
}

int CNetSession::CountPlayers() const {
    return static_cast<int>(std::count_if(std::begin(m_Slots), std::end(m_Slots), [](auto& s) { return s.m_Id != 0; }));
}

// The colour doubles as the player number: 1 to 4, or 0 without a slot or before a colour is
// granted.
int CNetSession::GetOwnPlayerNumber() const {
    const int slot = GetOwnPlayerId() ? FindSlot(GetOwnPlayerId()) : -1;
    return slot < 0 ? 0 : m_Slots[slot].m_Colour;
}

int CNetSession::IsAnyPaused() const { return m_bAnyPaused; }

int CNetSession::IsComputerGang(int gang) const { return gang >= 0 && gang < 4 ? m_ComputerGangs[gang] : 0; }

void CNetSession::SetComputerGang(int gang, int flag) {
    if (gang >= 0 && gang < 4) m_ComputerGangs[gang] = flag ? 1 : 0;
}

// The names point into the slots' own strings and are good only until a slot's name changes.
// Entries without a player stay 0 and null.
void CNetSession::ListOtherPlayers(uint32_t ids[3], const char* names[3]) const {
    for (int i = 0; i < 3; ++i) {
        ids[i] = 0;
        names[i] = nullptr;
    }
    const uint32_t own = GetOwnPlayerId();
    int n = 0;
    // The limit of 3 protects the callers' arrays when the own id is in no slot and all four could
    // match.
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Id != own && n < 3) {
            ids[n] = s.m_Id;
            names[n++] = s.m_Name.c_str();
        }
}

// Both summary flags are derived from the per-slot arrays, so this must be called after a slot's
// flag changes.
void CNetSession::RecountPausedAndMinimised() {
    m_bAnyPaused = std::any_of(std::begin(m_Paused), std::end(m_Paused), [](int32_t f) { return f != 0; });
    m_bAnyMinimised = std::any_of(std::begin(m_Minimised), std::end(m_Minimised), [](int32_t f) { return f != 0; });
}

void CNetSession::SetStatus(int code, int slot) {
    m_StatusCode = code;
    m_StatusSlot = slot;
}

// Without a session the city's own flag is switched. In one, the host changes the state and tells
// everyone, while a client only sends a request, so what a client gets back is usually still the
// old state.
int CNetSession::TogglePause() {
    if (!m_bNetworkGame) {
        if (!g_pCity) return 0;
        g_pCity->m_Paused = g_pCity->m_Paused ? 0 : 1;
        m_bAnyPaused = g_pCity->m_Paused;
        return g_pCity->m_Paused;
    }
    const uint32_t own = GetOwnPlayerId();
    const int slot = own ? FindSlot(own) : -1;
    if (slot < 0) return m_bAnyPaused;
    // A player can lift only the own pause.
    if (m_Paused[slot]) {
        if (!m_bHost) {
            SendToHost(netmsg::kResumeRequest, nullptr, netmsg::kHeader);
        } else {
            m_Paused[slot] = 0;
            RecountPausedAndMinimised();
            auto m = netmsg::Word(netmsg::kPlayerResumed, own);
            SendToAll(netmsg::kPlayerResumed, m.data(), static_cast<uint32_t>(m.size()));
        }
    } else if (!m_bAnyPaused) {
        // Reached only when nobody has paused. If another player has, the call changes nothing and
        // returns 1.
        if (!m_bHost) {
            SendToHost(netmsg::kPauseRequest, nullptr, netmsg::kHeader);
        } else {
            m_Paused[slot] = 1;
            RecountPausedAndMinimised();
            auto m = netmsg::Word(netmsg::kPlayerPaused, own);
            SendToAll(netmsg::kPlayerPaused, m.data(), static_cast<uint32_t>(m.size()));
        }
    }
    return m_bAnyPaused;
}

// The others are told first and given up to 500 ms to acknowledge, and only then is the own slot
// marked.
void CNetSession::OnMinimise() {
    if (m_bNetworkGame) {
        const uint32_t own = GetOwnPlayerId();
        auto m = netmsg::Word(netmsg::kPlayerMinimised, own);
        SendToAll(netmsg::kPlayerMinimised, m.data(), static_cast<uint32_t>(m.size()));
        WaitForAcknowledgements(500);
        // Looked up after the wait, because messages handled during it may have changed the table.
        const int slot = own ? FindSlot(own) : -1;
        if (slot >= 0) m_Minimised[slot] = 1;
        RecountPausedAndMinimised();
        CloseChat();
    }
    m_bProgramMinimised = 1;
}

// The message goes out only if the program was marked minimised, so a second restore sends
// nothing.
void CNetSession::OnRestore() {
    if (m_bNetworkGame && m_bProgramMinimised) {
        const uint32_t own = GetOwnPlayerId();
        auto m = netmsg::Word(netmsg::kPlayerRestored, own);
        SendToAll(netmsg::kPlayerRestored, m.data(), static_cast<uint32_t>(m.size()));
        const int slot = own ? FindSlot(own) : -1;
        if (slot >= 0) m_Minimised[slot] = 0;
        RecountPausedAndMinimised();
    }
    m_bProgramMinimised = 0;
}

void CNetSession::LeaveSession() {
    if (m_bNetworkGame) {
        // The own id has to be read now, before m_bHost and the ids are cleared below.
        if (m_pDirectPlay) m_pDirectPlay->destroyPlayer(GetOwnPlayerId());
        for (PlayerSlot& s : m_Slots) {
            s.m_Id = 0;
            s.m_Colour = 0;
            s.m_Name.clear();
        }
        std::fill(std::begin(m_ColourFree), std::end(m_ColourFree), 0);
        if (m_pDirectPlay) m_pDirectPlay->close();
        // Cleared before the page is refreshed, so that RefreshMultiplayerPage takes its branch
        // for being out of a session and unlocks the controls.
        m_bNetworkGame = 0;
        m_bHost = 0;
        // The multiplayer pages start again from the choice of a connection.
        const int page = g_pFrontEnd ? g_pFrontEnd->Page() : 0;
        if (page == 12 || page == 17) {
            m_ConnectionIndex = 0;
            // Dropped before the sessions are listed again, so the old connection is no longer the
            // one in use.
            m_pConnection = nullptr;
            EnumerateSessions();
            RefreshPlayers();
            if (page == 12) {
                SelectConnectionInList();
                FillPlayerList();
                RefreshMultiplayerPage();
            }
        }
        m_HostId = 0;
        m_ClientId = 0;
        m_bGameStartReceived = 0;
        m_StartPhase = 0;
        CloseChat();
        if (g_pCity) g_pCity->m_NetworkTicks = 0;
    }
    // Outside the condition, so the mark of a resumed game goes even when no session was open.
    m_bResumedGame = 0;
}

// Only leaves a mark; the session layer is let go when ReleaseIfRequested next runs.
void CNetSession::RequestRelease() { m_bReleaseRequested = 1; }

void CNetSession::ReleaseIfRequested() {
    // Reading and clearing in one step means that a request is carried out once, even if two
    // threads ask together.
    if (!m_bReleaseRequested.exchange(0)) return;
    {
        // A simulation step never finds the session layer half released.
        host::CriticalSectionLock world(WorldLock);
        m_pDirectPlay.reset();
        m_pConnection = nullptr;
    }
    m_ConnectionIndex = 0;
}

void CNetSession::ResetForPlay() {
    std::fill(std::begin(m_Paused), std::end(m_Paused), 0);
    std::fill(std::begin(m_Minimised), std::end(m_Minimised), 0);
    m_bAnyPaused = m_bAnyMinimised = 0;
    m_bReadySaid = m_bLoadedSaid = 0;
    // Sequences remembered from an earlier session would otherwise make new messages look like
    // copies.
    ClearDuplicateWindow();
}

void CNetSession::ResetCommandsAndTiming() {
    DiscardReceivedCommands();
    DiscardCommandQueue();
    FreeCommandQueue();
    m_bCatchUpMode = 0;
    m_StepCounter = 0;
    m_BatchCounter = 0;
    m_OwnSampleCount = m_OwnSampleValue = m_HostSampleCount = m_HostSampleValue = 0;
    m_bSaving = 0;
    m_bSampleArmed = 1;
}

// The flags and the id come first because the calls below ask for the own player, and the players
// are refreshed before the colour is claimed because the claim needs the own slot filled.
void CNetSession::ResetForHost(uint32_t hostId) {
    m_bNetworkGame = 1;
    m_bHost = 1;
    m_HostId = hostId;
    m_ClientId = 0;
    for (PlayerSlot& s : m_Slots) {
        // Set in empty slots as well, which is why code that counts awaited players also tests the
        // id.
        s.m_Awaiting = 1;
        s.m_Ready = 0;
        s.m_Loaded = 0;
        s.m_Reserved = 0;
    }
    ResetForPlay();
    EnumerateSessions();
    RefreshPlayers();
    ClaimColour(0);
    FillPlayerList();
    RefreshMultiplayerPage();
    ResetCommandsAndTiming();
    GetHostAddress(hostId);
}

void CNetSession::ResetForClient(uint32_t clientId) {
    m_bNetworkGame = 1;
    m_bHost = 0;
    m_ClientId = clientId;
    ResetForPlay();
    RefreshPlayers();
    FillPlayerList();
    RefreshMultiplayerPage();
    ResetCommandsAndTiming();
    // From here Poll holds the colour claim back until a slot table has arrived for this session.
    m_bSlotTableReceived = 0;
    m_bClaimPending = 1;
    m_ClaimedColour = 0;
}
