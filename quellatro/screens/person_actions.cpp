// The wage actions of the pages: the edited wage becomes the person's wage, at once or, in a
// network game, as the session's wage command that every machine applies.
#include <cstring>

#include "city/city.h"
#include "net/net_session.h"
#include "map/people.h"
#include "screens/game_screen.h"

namespace {

void PutU16(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 2; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// In a network game the wage travels as the session's wage command (number 3: the person's
// kind at +8, his id at +12, the wage at +16), which every machine applies in its turn; nothing
// on the screens waits for it.
void Apply(CGameScreen* screen, CGangMember* member) {
    if (!member) return;
    if (g_pNetSession && g_pNetSession->IsNetworkGame()) {
        uint8_t record[20] = {};
        PutU16(record, 3);
        PutU16(record + 8, static_cast<uint32_t>(GetNetObjectKind(member)));
        PutU32(record + 12, static_cast<uint32_t>(member->m_Id));
        PutU32(record + 16, static_cast<uint32_t>(screen->m_nEditedWage));
        g_pNetSession->IssueCommand(3, record, sizeof record);
        return;
    }
    member->SetWage(screen->m_nEditedWage);
}

}  // namespace

void CGameScreen::ApplyLieutenantWage(CGangMember* m) { Apply(this, m); }
void CGameScreen::ApplyFollowerWage(CGangMember* m) { Apply(this, m); }
void CGameScreen::ApplyMemberWage(CGangMember* m) { Apply(this, m); }
void CGameScreen::ApplyAccountantWage() { Apply(this, CurrentAccountant()); }
void CGameScreen::ApplyLawyerWage() { Apply(this, CurrentLawyer()); }
