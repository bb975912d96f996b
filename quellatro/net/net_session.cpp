#include "net/net_session.h"

#include "city/city.h"
#include "foundation/random.h"
#include "host/clock.h"

CNetSession* g_pNetSession = nullptr;

CNetSession::CNetSession(void*) {}
CNetSession::~CNetSession() = default;
int CNetSession::IsNetworkGame() const { return 0; }
int CNetSession::Tick() { return 1; }
void CNetSession::WaitTick() {}
void CNetSession::WaitForAcknowledgements(uint32_t) {}
void CNetSession::SeedGame() {
    const uint32_t seed = host::tickCount();
    GameRandomSeed(seed);
    // The world keeps the seed it was started with; saved games carry it.
    if (g_pCity) g_pCity->m_InitialSeed = seed;
}
int CNetSession::TurnStep() { return 1; }
void CNetSession::ApplyPlayerSetup(const GameSetup&) {}
void CNetSession::FormatPlayerNames() {}
void CNetSession::EnableChat(int) {}
void CNetSession::LeaveSession() {}
void CNetSession::RequestRelease() {}
void CNetSession::OnMinimise() {}
void CNetSession::OnRestore() {}
void CNetSession::PollStatus() {}
void CNetSession::UpdateChat() {}
void CNetSession::CloseChat() {}
void CNetSession::RequestStatusRefresh() {}

void CheckDataFiles(void*) {}
