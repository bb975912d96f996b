// The receive loop and the dispatcher: the session layer's system messages and the handling
// of every game message of the catalogue.
#include <algorithm>
#include <cstring>
#include <string>

#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/dialog.h"
#include "host/log.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"

namespace {

// Set by the first ring count any session of the program sees.
int32_t RingSeen = 0;

}  // namespace

int CNetSession::ReceiveAll() {
    std::vector<uint8_t> buffer;
    for (;;) {
        if (!m_pDirectPlay) return 0;
        uint32_t from = 0, to = 0, size = 0;
        host::NetResult r = m_pDirectPlay->receive(from, to, nullptr, size);
        while (r == host::NetResult::BufferTooSmall) {
            // Never a missing buffer: an empty message would be refused it for ever.
            buffer.assign(std::max<uint32_t>(size, 1), 0);
            size = static_cast<uint32_t>(buffer.size());
            r = m_pDirectPlay->receive(from, to, buffer.data(), size);
        }
        if (r == host::NetResult::NoMessages) return 1;
        if (r != host::NetResult::Ok) return 0;
        DispatchMessage(from, buffer.data(), size);
        if (!m_pDirectPlay) return 0;
    }
}

int CNetSession::DispatchMessage(uint32_t sender, const uint8_t* message, uint32_t length) {
    if (sender == 0) {
        HandleSystemMessage(message, length);
        return 1;
    }
    // Too short to hold a check word over anything.
    if (!message || length <= 2) return 0;
    if (netmsg::Get16(message) != ComputeCheckWord(message, length)) {
        ++CheckSum;
        return 0;
    }
    if (length < netmsg::kHeader) {
        ++CheckSum;
        return 0;
    }
    const int number = netmsg::Get16(message + 2);
    if (number < 1 || number > netmsg::kMessageCount || number == 2) return 1;
    // A message shorter than its number needs is damaged as surely as a wrong check word: the
    // sender sends it again.
    if (!netmsg::LengthOk(number, message, length)) {
        ++CheckSum;
        return 0;
    }
    // Messages that the sender's role does not allow are dropped, unanswered.
    if (!SenderMayAsk(sender, number, message)) {
        Refuse(sender, number, "not the sender's role");
        return 1;
    }
    if (number != netmsg::kAcknowledgement) SendAck(sender, message);
    const uint32_t sequence = netmsg::Get32(message + 4);
    if (number >= netmsg::kCommandBatch && number <= netmsg::kInterfaceCommandForAll && IsDuplicate(sender, sequence))
        return 1;
    // Message 3 travels with the session layer's own guaranteed delivery and no sequence.
    if (number != netmsg::kHostAnnouncement && number != netmsg::kAcknowledgement &&
        (AlreadyHandled(sender, sequence) || Superseded(sender, number, sequence)))
        return 1;
    HandleGameMessage(sender, number, message, length);
    return 1;
}

bool CNetSession::SenderMayAsk(uint32_t sender, int number, const uint8_t* message) const {
    switch (netmsg::Find(number)->route) {
    case netmsg::Route::ClientToHost:
        return m_bHost != 0;
    case netmsg::Route::HostToAll:
        if (number == netmsg::kHostAnnouncement) {
            // The host announces itself, and the host is the machine the session layer says
            // it is: a peer's word would make it the host to this machine.
            return !m_bHost && m_pDirectPlay && netmsg::Get32(message + 8) == sender &&
                   sender == m_pDirectPlay->hostPlayer();
        }
        return !m_bHost && m_HostId != 0 && sender == m_HostId;
    case netmsg::Route::Never:
        return false;
    case netmsg::Route::Any:
        return true;
    }
    return false;
}

void CNetSession::Refuse(uint32_t sender, int number, const char* why, int command) {
    ++Refused;
    if (command)
        HOST_LOG("net", Warning, "message %d (command %d) from player %u refused: %s", number, command,
                 sender, why);
    else
        HOST_LOG("net", Warning, "message %d from player %u refused: %s", number, sender, why);
}

void CNetSession::HandleSystemMessage(const uint8_t* message, uint32_t length) {
    if (!message || length < 4) return;
    switch (netmsg::Get32(message)) {
    case host::kNetSysCreatePlayer:
        if (m_bHost) AnnounceHost();
        RefreshPlayers();
        if (CountingConnections()) UpdateConnectionsCount();
        RefreshMultiplayerPage();
        break;
    case host::kNetSysDestroyPlayer:
        if (length >= 12) OnPlayerLeft(netmsg::Get32(message + 8));
        RefreshMultiplayerPage();
        break;
    case host::kNetSysSessionLost:
        LeaveSession();
        RefreshMultiplayerPage();
        SetStatus(7);
        break;
    case host::kNetSysHost:
        BecomeHost();
        break;
    default:
        break;
    }
}

void CNetSession::HandleGameMessage(uint32_t sender, int number, const uint8_t* m, uint32_t length) {
    using namespace netmsg;
    const int slot = FindSlot(sender);
    switch (number) {
    case kClaimColour: {
        // Only the four colours, and only before the game start: the colours are the gangs'
        // from then on.
        const uint32_t index = Get32(m + 8);
        if (slot < 0)
            Refuse(sender, number, "no slot");
        else if (m_bGameStartReceived)
            Refuse(sender, number, "the game has started");
        else if (index >= 4)
            Refuse(sender, number, "no such colour");
        else if (!m_ColourFree[index])
            Refuse(sender, number, "colour taken");
        else
            AssignColour(sender, static_cast<int>(index));
        break;
    }
    case kHostAnnouncement: {
        m_HostId = Get32(m + 8);
        GetHostAddress(m_HostId);
        dwGameClock = 0;
        dwHostClock = 0;
        m_CatchUpTarget = Get32(m + 12);
        if (m_CatchUpTarget) {
            m_bVerdictReceived = 0;
            m_bCatchUpMode = 1;
            if (m_HostId) {
                auto reply = PendingCount(CountReceivedCommands(), m_BatchCounter);
                SendToHost(kPendingCommandCount, reply.data(), static_cast<uint32_t>(reply.size()));
            }
        }
        break;
    }
    case kRefreshPlayers:
        RefreshPlayers();
        RefreshMultiplayerPage();
        break;
    case kRingCount:
        // The ring visits the players of the session.
        if (slot < 0)
            Refuse(sender, number, "no slot");
        else
            OnRingCount(m);
        break;
    case kAcknowledgement:
        RemoveOutstanding(Get32(m + 4), sender);
        break;
    case kSlotTable:
        OnConnectReply(m);
        break;
    case kPlayerSetup: {
        // A player files only the set-up of the colour it holds: a peer without a slot or a
        // colour, or naming another's, would overwrite someone else's gang.
        const uint8_t colour = m[40];
        if (slot < 0 || colour < 1 || colour > 4 || colour != m_Slots[slot].m_Colour) {
            Refuse(sender, number, "not the sender's colour");
            break;
        }
        // In the game its awaiting word is the turn's: a set-up would stop the wait for it.
        if (m_bGameStartReceived) {
            Refuse(sender, number, "the game has started");
            break;
        }
        ReadPlayerSetup(m + 8, FrontEndPlayerSetups()[colour - 1]);
        m_Slots[slot].m_Awaiting = 0;
        m_Slots[slot].m_Reserved = 0;
        m_Slots[slot].m_Ready = 0;
        BroadcastSlotTable();
        if (m_hWaitingDialog) RefreshWaitingDialog();
        break;
    }
    case kGameStart: {
        m_Seed = Get32(m + 8);
        PlayerSetup* setups = FrontEndPlayerSetups();
        for (int i = 0; i < 4; ++i) ReadPlayerSetup(m + 12 + i * kPlayerSetupSize, setups[i]);
        if (m_hWaitingDialog) CloseWaitingDialog();
        m_bGameStartReceived = 1;
        m_StartPhase = 1;
        EnableChat(0);
        break;
    }
    case kTurnTick:
        dwHostClock = Get32(m + 8);
        HOST_LOG("net", Trace, "turn tick %u from the host", dwHostClock);
        m_HostSampleCount = Get32(m + 12);
        m_HostSampleValue = Get32(m + 16);
        break;
    case kTurnAcknowledgement:
        if (slot < 0)
            Refuse(sender, number, "no slot");
        else if (Get32(m + 8) == dwGameClock)
            m_Slots[slot].m_Awaiting = 0;
        break;
    case kReady:
        if (slot < 0) {
            Refuse(sender, number, "no slot");
            break;
        }
        if (m_Slots[slot].m_Ready == 0) {
            m_Slots[slot].m_Ready = 1;
            BroadcastSlotTable();
        }
        if (m_StatusBoxIndex != 0 && m_StartPhase == 3) RefreshStartWaits();
        break;
    case kPauseRequest:
        // The game pauses; the lobby has nothing to hold.
        if (slot < 0 || !m_bGameStartReceived)
            Refuse(sender, number, slot < 0 ? "no slot" : "the game has not started");
        else if (!m_bAnyPaused) {
            m_Paused[slot] = 1;
            auto reply = Word(kPlayerPaused, sender);
            SendToAll(kPlayerPaused, reply.data(), static_cast<uint32_t>(reply.size()));
            RecountPausedAndMinimised();
            SetStatus(2, slot);
        }
        break;
    case kPlayerPaused:
    case kPlayerResumed: {
        const uint32_t named = Get32(m + 8);
        const int s = FindSlot(named);
        if (s < 0 || named == 0) break;
        const bool paused = number == kPlayerPaused;
        m_Paused[s] = paused ? 1 : 0;
        RecountPausedAndMinimised();
        if (named != m_ClientId) SetStatus(paused ? 2 : 1, paused ? s : -1);
        break;
    }
    case kResumeRequest:
        if (slot < 0 || !m_bGameStartReceived)
            Refuse(sender, number, slot < 0 ? "no slot" : "the game has not started");
        else if (m_bAnyPaused) {
            m_Paused[slot] = 0;
            auto reply = Word(kPlayerResumed, sender);
            SendToAll(kPlayerResumed, reply.data(), static_cast<uint32_t>(reply.size()));
            RecountPausedAndMinimised();
            SetStatus(1);
        }
        break;
    case kPlayerMinimised:
    case kPlayerRestored: {
        // A player minimises only itself: naming another would hold every machine.
        const int s = FindSlot(Get32(m + 8));
        if (s < 0 || Get32(m + 8) == 0 || Get32(m + 8) != sender) {
            Refuse(sender, number, "names another player");
            break;
        }
        const bool minimised = number == kPlayerMinimised;
        m_Minimised[s] = minimised ? 1 : 0;
        RecountPausedAndMinimised();
        SetStatus(minimised ? 3 : 1, minimised ? s : -1);
        break;
    }
    case kClientCommand:
        QueueClientCommand(sender, m, length);
        break;
    case kCommandBatch:
        TakeCommandBatch(m, length);
        break;
    case kInterfaceCommand:
        OnClientCommand(sender, m, length);
        break;
    case kInterfaceCommandForAll:
        OnHostCommand(m, length);
        break;
    case kPlayerLeft:
        OnPlayerLeft(Get32(m + 8));
        break;
    case kPendingCommandCount:
        if (slot < 0 || !m_bCatchUpMode)
            Refuse(sender, number, slot < 0 ? "no slot" : "no catch-up");
        else
            OnPendingCount(sender, static_cast<int32_t>(Get32(m + 8)), Get32(m + 12));
        break;
    case kCatchUpVerdict:
        m_bDiscardVerdict = static_cast<int32_t>(Get32(m + 12));
        m_bExecuteVerdict = static_cast<int32_t>(Get32(m + 8));
        m_bVerdictReceived = 1;
        break;
    case kResumedPlayer: {
        // A saved game's player takes its gang back in the lobby, before the start; a gang
        // another slot holds is that player's, and in the game the gangs are settled.
        const uint8_t gang = m[12];
        bool held = false;
        for (int i = 0; i < 4; ++i) held |= i != slot && m_Slots[i].m_Id && m_Slots[i].m_Gang == gang;
        if (slot < 0)
            Refuse(sender, number, "no slot");
        else if (!m_bResumedGame || m_bGameStartReceived)
            Refuse(sender, number, "not in a resumed game's lobby");
        else if (gang < 1 || gang > 4)
            Refuse(sender, number, "no such gang");
        else if (held)
            Refuse(sender, number, "gang held by another player");
        else {
            m_Slots[slot].m_Gang = gang;
            m_Slots[slot].m_Identity = Get32(m + 8);
            BroadcastSlotTable();
        }
        break;
    }
    case kSavedGamesDiffer:
        if (m_hWaitingDialog) CloseWaitingDialog();
        LeaveSession();
        SetStatus(8);
        break;
    case kChat:
        // The catalogue check found the text's end inside the message.
        OnChatText(sender, reinterpret_cast<const char*>(m + 8));
        break;
    case kLoaded:
        if (slot < 0) {
            Refuse(sender, number, "no slot");
            break;
        }
        if (m_Slots[slot].m_Loaded == 0) {
            m_Slots[slot].m_Loaded = 1;
            BroadcastSlotTable();
        }
        if (m_StatusBoxIndex != 0 && m_StartPhase == 1) RefreshStartWaits();
        break;
    case kMultiplayerOptions: {
        GameOptions options;
        ReadGameOptions(m + 8, options);
        OnMultiplayerOptions(options);
        break;
    }
    default:
        break;
    }
}

void CNetSession::OnConnectReply(const uint8_t* message) {
    const netmsg::SlotTable t = netmsg::ReadSlotTable(message);
    // Colours and gangs are 1..4 (0: none yet); a table with anything else is dropped whole.
    for (int i = 0; i < 4; ++i)
        if (t.colour[i] > 4 || t.gang[i] > 4) return;
    // Only this machine's own message makes the host mark it ready or loaded. A table that
    // shows it so while it has not said it since its flags were cleared (the computer players'
    // turn) was sent before that: its words belong to the last wait, and taken now they would
    // end the next one early, or keep this machine from ever sending its message.
    bool readyOld = false, loadedOld = false;
    const uint32_t own = GetOwnPlayerId();
    for (int i = 0; i < 4; ++i) {
        if (m_bHost || !own || t.id[i] != own) continue;
        readyOld = t.ready[i] && !m_bReadySaid;
        loadedOld = t.loaded[i] && !m_bLoadedSaid;
    }
    for (int i = 0; i < 4; ++i) {
        const int slot = FindSlot(t.id[i]);
        if (slot < 0) continue;
        PlayerSlot& s = m_Slots[slot];
        s.m_Id = t.id[i];
        s.m_Colour = t.colour[i];
        s.m_Gang = t.gang[i];
        s.m_Awaiting = t.awaiting[i];
        s.m_Reserved = t.reserved[i];
        if (!readyOld) s.m_Ready = t.ready[i];
        if (!loadedOld) s.m_Loaded = t.loaded[i];
        s.m_Identity = t.identity[i];
    }
    if (t.checksum != m_DataChecksum) {
        LeaveSession();
        host::messageBox(g_hMainWindow, "Unable to connect to host as data files do not match.", "",
                         host::MessageBoxButtons::Ok);
        return;
    }
    for (int c = 0; c < 4; ++c) m_ColourFree[c] = 1;
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && s.m_Colour >= 1 && s.m_Colour <= 4) m_ColourFree[s.m_Colour - 1] = 0;
    ClaimAgainIfRefused();
    FillPlayerList();
    RefreshMultiplayerPage();
    UpdateChatRecipients();
    // Before the start, whose set-up the host still waits for; in the game, who is ready for
    // the next week. Only a change is worth a line.
    const bool started = m_bGameStartReceived != 0;
    std::string names;
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Id && (started ? s.m_Ready : s.m_Awaiting)) names += (names.empty() ? "" : ", ") + s.m_Name;
    static std::string s_Logged[2];
    if (names != s_Logged[started])
        HOST_LOG("net", Debug, started ? "players ready: %s" : "set-ups awaited from: %s", names.c_str());
    s_Logged[started] = names;
    if (m_hWaitingDialog) RefreshWaitingDialog();
    if (m_StartPhase == 1 || m_StartPhase == 3) RefreshStartWaits();
    m_bSlotTableReceived = 1;
}

void CNetSession::OnPlayerLeft(uint32_t playerId) {
    const int slot = playerId ? FindSlot(playerId) : -1;
    if (slot < 0) return;
    if (!(g_pFrontEnd && m_bResumedGame)) SetStatus(4, slot);
    PlayerSlot& s = m_Slots[slot];
    s.m_Awaiting = 0;
    s.m_Ready = 1;
    s.m_Loaded = 1;
    s.m_Id = 0;
    s.m_Colour = 0;
    // The name stays until the status message has shown it.
    m_Paused[slot] = 0;
    m_Minimised[slot] = 0;
    RecountPausedAndMinimised();
    if (!m_bHost) return;
    BroadcastSlotTable();
    // While connections are counted nobody's set-up is awaited: a refresh of the set-ups'
    // dialog would start the game without the players still missing.
    if (m_hWaitingDialog) {
        if (CountingConnections())
            UpdateConnectionsCount();
        else
            RefreshWaitingDialog();
    }
    if (m_StatusBoxIndex != -1) RefreshStartWaits();
    // Nobody waits for the count of a machine that has gone.
    DecideCatchUp();
}

bool CNetSession::CountingConnections() const {
    return m_bHost && m_bResumedGame && g_pFrontEnd && g_pFrontEnd->Page() == 17;
}

void CNetSession::BecomeHost() {
    m_bHost = 1;
    m_SessionName = m_JoinedSessionName;
    m_HostId = m_ClientId;
    m_ClientId = 0;
    if (g_pFrontEnd) {
        RefreshPlayers();
        if (CountPlayers() <= 1) {
            LeaveSession();
            SetStatus(5);
            return;
        }
        RefreshMultiplayerPage();
    }
    SetStatus(6);
    if (m_StepCounter != 0) {
        m_bVerdictReceived = 0;
        m_bCatchUpMode = 1;
        m_CatchUpTarget = dwGameClock * 20 + 40;
        for (int32_t& c : m_PendingCounts) c = -1;
        const int own = FindSlot(m_HostId);
        if (own >= 0) {
            m_PendingCounts[own] = CountReceivedCommands();
            m_ReportedBatches[own] = m_BatchCounter;
        }
    } else {
        m_CatchUpTarget = 0;
    }
    auto m = netmsg::HostAnnouncement(m_HostId, m_CatchUpTarget);
    SendGuaranteedToAll(m.data(), static_cast<uint32_t>(m.size()));
    dwGameClock = 0;
    dwHostClock = 0;
}

void CNetSession::AnnounceHost() {
    auto m = netmsg::HostAnnouncement(m_HostId, m_CatchUpTarget);
    SendGuaranteedToAll(m.data(), static_cast<uint32_t>(m.size()));
}

// Message 3 goes with the session layer's guaranteed delivery, past the reliable layer; its
// sequence field stays 0.
int CNetSession::SendGuaranteedToAll(uint8_t* message, uint32_t length) {
    if (!m_pDirectPlay) return 0;
    netmsg::Put16(message, ComputeCheckWord(message, length));
    return m_pDirectPlay->send(GetOwnPlayerId(), host::kNetAllPlayers, host::kNetSendGuaranteed, message, length) ==
                   host::NetResult::Ok
               ? 1
               : 0;
}

void CNetSession::OnRingCount(const uint8_t* message) {
    const uint32_t count = netmsg::Get32(message + 8);
    const int own = FindSlot(GetOwnPlayerId());
    if (!m_bRingBegun && !RingSeen) {
        RingSeen = 1;
        m_RingOwnPosition = own;
        m_RingNextPosition = (own + 1) & 3;
    }
    // The count would be shown in the join dialog, which is never created.
    const bool passOn = m_bRingBegun ? count + 1 == m_RingCounter : count == m_RingCounter;
    if (!passOn) return;
    for (int step = 0; step < 4; ++step) {
        const int next = m_RingNextPosition;
        m_RingNextPosition = (m_RingNextPosition + 1) & 3;
        if (m_Slots[next].m_Id && next != own) {
            auto m = netmsg::Word(netmsg::kRingCount, m_RingCounter++);
            SendToPlayer(m_Slots[next].m_Id, netmsg::kRingCount, m.data(), static_cast<uint32_t>(m.size()));
            return;
        }
    }
}
