#include "net/net_session.h"

#include <algorithm>

#include "city/city.h"
#include "foundation/random.h"
#include "host/clock.h"
#include "shell/shell_globals.h"

CNetSession* g_pNetSession = nullptr;

CNetSession::CNetSession(void*) {}
CNetSession::~CNetSession() = default;
int CNetSession::IsNetworkGame() const { return m_bNetworkGame; }
int CNetSession::CanIssueCommand() const { return 1; }

void CNetSession::IssueCommand(int kind, uint8_t* record, int length) {
    if (!record || length < 2) return;
    record[0] = static_cast<uint8_t>(kind);
    record[1] = static_cast<uint8_t>(kind >> 8);
    if (m_bNetworkGame) {
        if (m_nIssued < 16) {
            IssuedCommand& c = m_Issued[m_nIssued++];
            c.kind = kind;
            c.length = std::min(length, 32);
            std::copy(record, record + c.length, c.bytes);
        }
        return;
    }
    host::CriticalSectionLock hold(WorldLock);
    if (kind == 17 && length >= 3 && g_pCity) g_pCity->m_TickStep = record[2];
}
int CNetSession::Tick() { return 1; }
void CNetSession::WaitTick() {}
void CNetSession::WaitForAcknowledgements(uint32_t) {}
void CNetSession::SeedGame() {
    const uint32_t seed = host::tickCount();
    GameRandomSeed(seed);
    // The world keeps the seed it was started with; saved games carry it.
    if (g_pCity) g_pCity->m_InitialSeed = seed;
}
int CNetSession::TurnStep() { return m_bNetworkGame ? m_nTurnStep : 1; }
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

int CNetSession::IsComputerGang(int gang) const { return gang >= 0 && gang <= 3 ? m_ComputerGangs[gang] : 0; }
void CNetSession::SetComputerGang(int gang, int flag) {
    if (gang >= 0 && gang <= 3) m_ComputerGangs[gang] = flag ? 1 : 0;
}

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

void CheckDataFiles(void*) {}
