// Small versions of the parts of network play that are built later: interface commands for
// everyone, the chat, the session dialogs, the waiting dialog and the start handshake's waits,
// and the front end's multiplayer pages. Each keeps what it is handed where a test can see it
// and does nothing else; their owners replace them.
#include <algorithm>

#include "city/city.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/controls.h"
#include "host/clock.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"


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
// Nobody left to wait for: the host starts the game.
void CNetSession::RefreshWaitingDialog() {
    if (m_bHost && std::none_of(std::begin(m_Slots), std::end(m_Slots), [](auto& s) { return s.m_Id && s.m_Awaiting; }))
        StartNetworkGame();
}
void CNetSession::ShowWaitingDialog(host::Window*) {}
// Nobody is waited for: each wait completes at once.
int CNetSession::WaitForLoaded() {
    m_StartPhase = 2;
    return 1;
}
int CNetSession::WaitForReady() {
    m_StartPhase = 4;
    return 1;
}
void CNetSession::CloseWaitingDialog() { m_hWaitingDialog = nullptr; }
void CNetSession::CloseStatusDialogs() {}
void CNetSession::RefreshStartWaits() {}
void CNetSession::RefreshMultiplayerPage() {}
void CNetSession::SelectConnectionInList() {}
int CNetSession::FillPlayerList() { return 1; }
// The owner stands for the dialog until it is closed.
void CNetSession::ShowConnectionsDialog(host::Window* owner) {
    m_hWaitingDialog = owner;
    if (owner) host::enableWindow(*owner, false);
}
// The saved game's player count (the low half of the host's identity) less the players here.
void CNetSession::UpdateConnectionsCount() {
    const int host = m_HostId ? FindSlot(m_HostId) : -1;
    if (host < 0 || !g_pFrontEnd) return;
    const int32_t players = static_cast<int32_t>(m_Slots[host].m_Identity & 0xFFFF);
    const int32_t here = static_cast<int32_t>(
        std::count_if(std::begin(m_Slots), std::end(m_Slots), [](const PlayerSlot& s) { return s.m_Id != 0; }));
    g_pFrontEnd->SetConnectionsAwaited(players - here);
}

void CheckDataFiles(void*) {}
