// Small versions of the parts of network play that are built later: interface commands for
// everyone, the chat, the session dialogs, the front end's multiplayer pages and the seeding
// of a game. Each keeps what it is handed
// where a test can see it and does nothing else; their owners replace them.
#include <algorithm>

#include "city/city.h"
#include "foundation/random.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"


void CNetSession::SeedGame() {
    const uint32_t seed = host::tickCount();
    GameRandomSeed(seed);
    // The world keeps the seed it was started with; saved games carry it.
    if (g_pCity) g_pCity->m_InitialSeed = seed;
}

void CNetSession::BeginWeekHandshake() {
    DiscardReceivedCommands();
    DiscardCommandQueue();
    if (m_bNetworkGame) m_StartPhase = 1;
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
void CNetSession::RefreshStartWaits() {}
void CNetSession::RefreshMultiplayerPage() {}
void CNetSession::SelectConnectionInList() {}
int CNetSession::FillPlayerList() { return 1; }

void CheckDataFiles(void*) {}
