// Small versions of the parts of network play that are built later: the turn cycle, the game
// commands and their batches, interface commands for everyone, the chat, the session dialogs,
// the front end's multiplayer pages and the seeding of a game. Each keeps what it is handed
// where a test can see it and does nothing else; their owners replace them.
#include <algorithm>

#include "city/city.h"
#include "foundation/random.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"

int CNetSession::NoCommandPending() const { return 1; }

void CNetSession::IssueCommand(int kind, uint8_t* record, int length) {
    if (!record || length < 2) return;
    record[0] = static_cast<uint8_t>(kind);
    record[1] = static_cast<uint8_t>(kind >> 8);
    if (m_bNetworkGame) {
        m_CommandState = 0;
        m_bCommandPending = 1;
        if (m_nIssued < 16) {
            IssuedCommand& c = m_Issued[m_nIssued++];
            c.kind = kind;
            c.length = std::min(length, 32);
            std::copy(record, record + c.length, c.bytes);
        }
        return;
    }
    m_CommandState = 2;
    host::CriticalSectionLock hold(WorldLock);
    if (kind == 17 && length >= 3 && g_pCity) g_pCity->m_TickStep = record[2];
}

void CNetSession::SeedGame() {
    const uint32_t seed = host::tickCount();
    GameRandomSeed(seed);
    // The world keeps the seed it was started with; saved games carry it.
    if (g_pCity) g_pCity->m_InitialSeed = seed;
}

int CNetSession::TurnStep() { return m_bNetworkGame ? m_nTurnStep : 1; }

void CNetSession::BeginWeekHandshake() {
    if (!m_bNetworkGame) return;
    m_StartPhase = 1;
    m_nIssued = 0;
}

int CNetSession::StepStartPhase() {
    if (!m_bNetworkGame) return 1;
    if (m_StartPhase == 0) {
        if (g_pCity) g_pCity->m_WeekEnding = 0;
        return 1;
    }
    // Nobody has to be waited for here: each wait completes at once.
    if (m_StartPhase == 1) m_StartPhase = 2;
    if (m_StartPhase == 2) m_StartPhase = 4;
    return 1;
}
void CNetSession::ApplyPlayerSetup(const GameSetup&) {}
void CNetSession::FormatPlayerNames() {}
void CNetSession::EnableChat(int flag) { m_bChatOn = flag ? 1 : 0; }
// The status dialogs' per-frame poll, which also finishes a requested release.
void CNetSession::PollStatus() { ReleaseIfRequested(); }
void CNetSession::UpdateChat() {}
void CNetSession::CloseChat() {}
void CNetSession::RequestStatusRefresh() {}

int CNetSession::CountUnexecutedCommands() const { return static_cast<int>(m_ReceivedCommands.size()); }

void CNetSession::OnPendingCount(uint32_t sender, int32_t count) {
    const int slot = FindSlot(sender);
    if (slot >= 0) m_PendingCounts[slot] = count;
}

void CNetSession::TakeCommandBatch(const uint8_t* message, uint32_t length) {
    m_ReceivedCommands.emplace_back(message + 8, message + length);
    m_CommandState = 1;
}

void CNetSession::ApplyInterfaceCommand(const uint8_t* record, uint32_t length) {
    m_AppliedInterfaceCommands.emplace_back(record, record + length);
}

void CNetSession::ForwardInterfaceCommand() {}

void CNetSession::OnChatText(uint32_t sender, const char* text) {
    // Bounded like the chat's own line.
    m_ChatReceived.emplace_back(sender, std::string(text).substr(0, 100));
}

void CNetSession::OnMultiplayerOptions(const GameOptions& options) {
    m_MultiplayerOptions.push_back(options);
}

void CNetSession::UpdateChatRecipients() {}
void CNetSession::RefreshWaitingDialog() {}
void CNetSession::CloseWaitingDialog() { m_hWaitingDialog = nullptr; }
void CNetSession::CloseStatusDialogs() {}
// Without the lobby's connection settings the session keeps what was set of a lobby launch
// (launched, host, player name).
int CNetSession::LaunchFromLobby() { return m_bLobby; }
void CNetSession::RefreshStartWaits() {}
void CNetSession::RefreshSessionList() {}
void CNetSession::RefreshMultiplayerPage() {}

void CheckDataFiles(void*) {}
