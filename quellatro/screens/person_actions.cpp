// The wage actions of the pages: the edited wage becomes the person's wage, at once or, in a
// network game, as a game command that the host applies on every machine.
#include <cstring>

#include "city/city.h"
#include "net/net_session.h"
#include "map/people.h"
#include "screens/game_screen.h"

namespace {

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Game command record: kind at +0, the person's id at +12, the wage at +16.
void Apply(CGameScreen* screen, CGangMember* member, int kind) {
    if (!member) return;
    if (g_pNetSession && g_pNetSession->IsNetworkGame()) {
        uint8_t record[20] = {};
        PutU32(record + 12, static_cast<uint32_t>(member->m_Id));
        PutU32(record + 16, static_cast<uint32_t>(screen->m_nEditedWage));
        g_pNetSession->IssueCommand(kind, record, sizeof record);
        screen->m_bNetworkBusy = 1;
        return;
    }
    member->SetWage(screen->m_nEditedWage);
}

}  // namespace

void CGameScreen::ApplyLieutenantWage(CGangMember* m) { Apply(this, m, 11); }
void CGameScreen::ApplyFollowerWage(CGangMember* m) { Apply(this, m, 12); }
void CGameScreen::ApplyMemberWage(CGangMember* m) { Apply(this, m, 12); }
void CGameScreen::ApplyAccountantWage() { Apply(this, CurrentAccountant(), 42); }
void CGameScreen::ApplyLawyerWage() { Apply(this, CurrentLawyer(), 43); }
