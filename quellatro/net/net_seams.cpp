// A small version of the chat, built later: it keeps what it is handed where a test can see
// it and does nothing else; its owner replaces it.
#include <algorithm>

#include "city/city.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/controls.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"

void CNetSession::EnableChat(int flag) {
    m_bChatOn = flag ? 1 : 0;
}
void CNetSession::UpdateChat() {}
void CNetSession::CloseChat() {}

void CNetSession::OnChatText(uint32_t sender, const char* text) {
    // Bounded like the chat's own line.
    m_ChatReceived.emplace_back(sender, std::string(text).substr(0, 100));
}

void CNetSession::UpdateChatRecipients() {}
