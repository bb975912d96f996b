#include "net/net_session.h"

#include "foundation/random.h"
#include "host/clock.h"

CNetSession* g_pNetSession = nullptr;

CNetSession::CNetSession(void*) {}
CNetSession::~CNetSession() = default;
int CNetSession::IsNetworkGame() const { return 0; }
int CNetSession::Tick() { return 1; }
void CNetSession::WaitTick() {}
void CNetSession::WaitForAcknowledgements(uint32_t) {}
void CNetSession::SeedGame() { GameRandomSeed(host::tickCount()); }
void CNetSession::ApplyPlayerSetup(const GameSetup&) {}
void CNetSession::FormatPlayerNames() {}
void CNetSession::EnableChat(int) {}
void CNetSession::LeaveSession() {}
void CNetSession::RequestRelease() {}
void CNetSession::OnMinimise() {}
void CNetSession::OnRestore() {}

void CheckDataFiles(void*) {}
