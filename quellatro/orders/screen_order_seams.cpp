// Stand-ins for the person actions and transfers that the management pages call, until they
// come: each call is recorded on the screen with its objects (the selected lieutenant,
// follower, member or candidate as the action will read them).
#include "orders/game_commands.h"
#include "screens/game_screen.h"

namespace {

// Adds one entry at the end of m_ActionCalls, so the list keeps the order of the calls. The
// objects are stored as bare pointers to identify them, and one that is not given stays null.
// Nothing in the gang changes.
void Record(CGameScreen* s, const char* name, const void* a = nullptr, const void* b = nullptr) {
    s->m_ActionCalls.push_back({name, a, b});
}

// Gives null when no follower row is selected; the call is recorded all the same, with a null
// second object.
const void* Follower(CGameScreen* s) {
    CPersonRow* f = s->SelectedFollowerRow();
    return f ? f->m_pPerson : nullptr;
}

}  // namespace

// STANDIN
void CGameScreen::CommitTeamName(int32_t) { Record(this, "CommitTeamName", SelectedLieutenant()); }
void CGameScreen::ShowTeamName(int32_t) { Record(this, "ShowTeamName", SelectedLieutenant()); }
// The selection is read at the moment of the call, so the entry shows who was selected then, even
// if the selection changes later. With no lieutenant selected the entry holds null.
void CGameScreen::SackLieutenant() { Record(this, "SackLieutenant", SelectedLieutenant()); }
void CGameScreen::KillLieutenant() { Record(this, "KillLieutenant", SelectedLieutenant()); }
// For the orders on a follower the lieutenant comes first and the follower second, the same order
// in which the real action takes its references.
void CGameScreen::SackFollower() { Record(this, "SackFollower", SelectedLieutenant(), Follower(this)); }
void CGameScreen::KillFollower() { Record(this, "KillFollower", SelectedLieutenant(), Follower(this)); }
void CGameScreen::DemoteLieutenant() { Record(this, "DemoteLieutenant", SelectedLieutenant()); }
void CGameScreen::PromoteFollower() { Record(this, "PromoteFollower", SelectedLieutenant(), Follower(this)); }
void CGameScreen::ReleaseFollower() { Record(this, "ReleaseFollower", SelectedLieutenant(), Follower(this)); }
void CGameScreen::AssignMember() { Record(this, "AssignMember", SelectedLieutenant(), m_pSkillPerson); }
// Promoting a member needs no lieutenant, so the member himself is the first object and the second
// stays null.
void CGameScreen::PromoteMember() { Record(this, "PromoteMember", m_pSkillPerson); }
void CGameScreen::MoveFollower() { Record(this, "MoveFollower", SelectedLieutenant(), Follower(this)); }
void CGameScreen::SackMember() { Record(this, "SackMember", m_pSkillPerson); }
void CGameScreen::KillMember() { Record(this, "KillMember", m_pSkillPerson); }
// The lieutenant who is to get the candidate comes first; the two plain hiring calls below have
// only the candidate.
void CGameScreen::HireCandidateForLieutenant() {
    Record(this, "HireCandidateForLieutenant", SelectedLieutenant(), m_pHireCandidate);
}
void CGameScreen::HireCandidate() { Record(this, "HireCandidate", m_pHireCandidate); }
void CGameScreen::HireCandidateAsMember() { Record(this, "HireCandidateAsMember", m_pHireCandidate); }
// Acts on all candidates at once, so the name alone is recorded.
void CGameScreen::HireAllCandidates() { Record(this, "HireAllCandidates"); }
void CGameScreen::SackAccountant() { Record(this, "SackAccountant", CurrentAccountant()); }
void CGameScreen::KillAccountant() { Record(this, "KillAccountant", CurrentAccountant()); }
void CGameScreen::SackLawyer() { Record(this, "SackLawyer", CurrentLawyer()); }
void CGameScreen::KillLawyer() { Record(this, "KillLawyer", CurrentLawyer()); }
// The three target calls name no object, so an entry shows only that the call was made and in what
// order.
void CGameScreen::AssaultTarget() { Record(this, "AssaultTarget"); }
void CGameScreen::DisposeOfTarget() { Record(this, "DisposeOfTarget"); }
void CGameScreen::ReleaseTarget() { Record(this, "ReleaseTarget"); }
void CGameScreen::SetAccountantSwitch() { Record(this, "SetAccountantSwitch", CurrentAccountant()); }
// Records the lawyer who does the paying, not the person who is paid.
void CGameScreen::StopPayingPerson() { Record(this, "StopPayingPerson", CurrentLawyer()); }

// The resources page's transfers work on the page's chosen item or vehicle kind and its holder.
namespace {

// The number is joined to the name, so item 3 is recorded as "GiveItem 3". The holder is the only
// object, read from the page when the call is made.
void Transfer(CGameScreen* s, const char* name, int32_t value) {
    s->m_ActionCalls.push_back({std::string(name) + " " + std::to_string(value), s->ResourceHolder()});
}

}  // namespace

void CGameScreen::GiveItem() { Transfer(this, "GiveItem", m_OrderPage.m_nItem); }
void CGameScreen::TakeBackItem() { Transfer(this, "TakeBackItem", m_OrderPage.m_nItem); }
void CGameScreen::BuyItem() { Transfer(this, "BuyItem", m_OrderPage.m_nItem); }
void CGameScreen::SellItem() { Transfer(this, "SellItem", m_OrderPage.m_nItem); }
// The vehicle calls read m_nVehicleKind where the item calls read m_nItem; both numbers reach the
// entry in the same way, so the name has to tell them apart.
void CGameScreen::GiveVehicle() { Transfer(this, "GiveVehicle", m_OrderPage.m_nVehicleKind); }
void CGameScreen::TakeBackVehicle() { Transfer(this, "TakeBackVehicle", m_OrderPage.m_nVehicleKind); }
void CGameScreen::BuyVehicle() { Transfer(this, "BuyVehicle", m_OrderPage.m_nVehicleKind); }
void CGameScreen::SellVehicle() { Transfer(this, "SellVehicle", m_OrderPage.m_nVehicleKind); }

// The person actions' remote applications come with the person actions themselves.
int ApplyRemotePersonAction(const uint8_t*, uint32_t) { return 0; }
