/*
 * Applies the hiring, sacking and killing of gang people and posts those actions from the game
 * screen. The entries put the chosen persons and the local gang byte into a record;
 * ApplyHireAction checks them against that gang before it changes anything. A recruit first leaves
 * the gang's m_Candidates, then HireAsStaff may claim him as accountant or lawyer, and only if it
 * declines does he take the place the action names; hiring all passes over those two kinds
 * instead. AfterHire then brings the screen up to date. A null screen leaves out that display
 * work.
 */
#include "orders/hire_actions.h"

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "orders/person_actions.h"
#include "orders/roster_actions.h"
#include "people/accountant.h"
#include "screens/game_screen.h"

namespace {

constexpr int kAccountantKind = 26, kLawyerKind = 27, kLeaderKind = 30, kLieutenantKind = 31;

// The gang byte's gang when the person is one of its members.
CGangLeader* PostersGang(const CGangMember* m, const PersonActionArgs& a) {
    // The gang named by the record and the person's own boss must agree. Someone from another gang
    // yields null, which the callers take as a refusal.
    CGangLeader* g = GangOfByte(a.gang);
    return m && g && m->m_pBoss == g ? g : nullptr;
}

bool IsRecruitOf(CGangLeader* g, CGangMember* m) { return g && m && ListContains(g->m_Candidates, m); }

// A recruit on the gang's free hoods, no team's and no crew's.
void HireAsFreeHood(CGangLeader* g, CGangMember* m) {
    g->AttachMember(m);
    if (CHood* h = AsHood(m)) h->m_pTeamLeader = nullptr, h->m_pCrewLeader = nullptr;
    g->m_Members.AddUnique(m);
}

// The selected candidate is dropped because he may just have left the candidates, and a later hire
// entry would post him again. The roster is refreshed before its selection is fixed, so the
// selection is fitted to the new roster.
void AfterHire(CGameScreen* s) {
    if (!s) return;
    s->m_pHireCandidate = nullptr;
    s->m_bHireListsStale = 1;
    s->m_bSkillListsStale = 1;
    s->RefreshRoster();
    s->FixRosterSelection();
    s->RefreshAccountantCard();
    s->RefreshLawyerCard();
}

}  // namespace

// Fills the post that the recruit's kind calls for and returns 1, or returns 0 with nothing
// changed so that the caller can hire him otherwise. A post has one holder, so a sitting one is
// sacked first, after the screen has dropped him as a target while his id can still be read.
// Neither the gang nor the recruit may be null.
int HireAsStaff(CGangLeader* g, CGangMember* recruit, CGameScreen* s) {
    if (recruit->m_Kind == kAccountantKind) {
        auto* fresh = dynamic_cast<CAccountant*>(recruit);
        if (!fresh) return 0;
        if (CAccountant* old = g->m_pAccountant) {
            if (s) s->DropTargetPerson(old->m_Id);
            SackGangMember(g, old);
        }
        g->AttachMember(fresh);
        g->m_pAccountant = fresh;
        return 1;
    }
    if (recruit->m_Kind == kLawyerKind) {
        if (CGangMember* old = g->m_pLawyer) {
            if (s) s->DropTargetPerson(old->m_Id);
            SackGangMember(g, old);
        }
        g->AttachMember(recruit);
        g->m_pLawyer = recruit;
        return 1;
    }
    return 0;
}

int ApplyHireAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    CGangMember* person = AsGangMember(a.ref[0]);
    switch (id) {
        case kActSackHood:
        case kActKillHood: {
            CGangLeader* g = PostersGang(person, a);
            // Belonging to the gang is not enough: a person who is not on m_Members is refused.
            if (!g || !ListContains(g->m_Members, person)) return 0;
            if (s) s->DropTargetPerson(person->m_Id);
            if (id == kActKillHood) {
                if (s) PlayVictimSample(s, person, kSampleDie);
                KillGangMember(g, person);
            } else {
                SackGangMember(g, person);
            }
            // The screen's person may be the one just removed; left set, the next sack or kill
            // entry would post him again.
            if (s) s->m_pSkillPerson = nullptr, s->m_bSkillListsStale = 1;
            return 1;
        }
        case kActSackAccountant:
        case kActKillAccountant:
        case kActSackLawyer:
        case kActKillLawyer: {
            CGangLeader* g = PostersGang(person, a);
            const bool accountant = id == kActSackAccountant || id == kActKillAccountant;
            CGangMember* staff = g ? (accountant ? static_cast<CGangMember*>(g->m_pAccountant) : g->m_pLawyer) : nullptr;
            // The person must hold the post at the moment of applying, so a record that comes
            // after the post has changed hands does nothing.
            if (!staff || staff != person) return 0;
            if (s) s->DropTargetPerson(person->m_Id);
            if (id == kActKillAccountant || id == kActKillLawyer) {
                if (s) PlayVictimSample(s, person, kSampleDie);
                KillGangMember(g, person);
            } else {
                SackGangMember(g, person);
            }
            // A pointer left in the post would look to HireAsStaff like a sitting holder, to be
            // sacked again at the next hiring.
            if (accountant) g->m_pAccountant = nullptr;
            else g->m_pLawyer = nullptr;
            if (s) s->RefreshAccountantCard(), s->RefreshLawyerCard();
            return 1;
        }
        case kActHireForLieutenant: {
            auto* l = a.ref[0] && a.ref[0]->m_Kind == kLieutenantKind ? dynamic_cast<CLieutenant*>(a.ref[0]) : nullptr;
            CGangMember* recruit = AsGangMember(a.ref[1]);
            CGangLeader* g = l ? PostersGang(l, a) : nullptr;
            if (!g || !IsRecruitOf(g, recruit)) return 0;
            g->m_Candidates.Remove(recruit);
            // An accountant or lawyer goes to the gang's post and the chosen lieutenant's team
            // stays as it was. Anyone else joins that team, and the lieutenant is refitted
            // afterwards, with the new man already in it.
            if (!HireAsStaff(g, recruit, s)) {
                g->AttachMember(recruit);
                JoinTeam(l, recruit);
                RefitLieutenant(l, s);
            }
            AfterHire(s);
            return 1;
        }
        case kActHireAsLieutenant: {
            CGangLeader* g = GangOfByte(a.gang);
            if (!IsRecruitOf(g, person)) return 0;
            g->m_Candidates.Remove(person);
            if (!HireAsStaff(g, person, s)) {
                // The recruit is exchanged for a lieutenant object, so from here on the code works
                // with l and no longer with person. The new lieutenant leads his own team, hence
                // the link to himself.
                auto* l = ReplaceMember<CLieutenant>(person);
                l->m_pTeamLeader = l;
                g->m_Lieutenants.AddUnique(l);
                g->AttachMember(l);
            }
            AfterHire(s);
            return 1;
        }
        case kActHireAsHood: {
            CGangLeader* g = a.ref[0] && a.ref[0]->m_Kind == kLeaderKind ? dynamic_cast<CGangLeader*>(a.ref[0]) : nullptr;
            CGangMember* recruit = AsGangMember(a.ref[1]);
            if (!g || g != GangOfByte(a.gang) || !IsRecruitOf(g, recruit)) return 0;
            g->m_Candidates.Remove(recruit);
            if (!HireAsStaff(g, recruit, s)) HireAsFreeHood(g, recruit);
            AfterHire(s);
            return 1;
        }
        case kActHireAll: {
            CGangLeader* g = a.ref[0] && a.ref[0]->m_Kind == kLeaderKind ? dynamic_cast<CGangLeader*>(a.ref[0]) : nullptr;
            if (!g || g != GangOfByte(a.gang)) return 0;
            // Collected first, because removing entries from m_Candidates while walking it would
            // disturb the walk. With a hood, a lawyer and another hood waiting, the two hoods are
            // hired and the lawyer stays a candidate.
            std::vector<CGangMember*> hired;
            for (CGangMember* m : g->m_Candidates)
                if (m && m->m_Kind != kAccountantKind && m->m_Kind != kLawyerKind) hired.push_back(m);
            for (CGangMember* m : hired) {
                g->m_Candidates.Remove(m);
                HireAsFreeHood(g, m);
            }
            AfterHire(s);
            return 1;
        }
        default: return 0;
    }
}

// The entries -------------------------------------------------------------------------------

namespace {

// The gang byte matters most for a recruit posted alone: ApplyHireAction then has no other way to
// tell whose candidates to search.
void Post(CGameScreen* s, int id, CMapObject* first, CMapObject* second = nullptr) {
    PersonActionArgs a;
    a.ref[0] = first;
    a.ref[1] = second;
    a.gang = LocalGangByte();
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::SackMember() {
    if (m_pSkillPerson) Post(this, kActSackHood, m_pSkillPerson);
}
void CGameScreen::KillMember() {
    if (m_pSkillPerson) Post(this, kActKillHood, m_pSkillPerson);
}
void CGameScreen::HireCandidateForLieutenant() {
    // The lieutenant goes first and the recruit second, the order in which kActHireForLieutenant
    // reads the two references.
    if (CGangster* l = SelectedLieutenant(); l && m_pHireCandidate) Post(this, kActHireForLieutenant, l, m_pHireCandidate);
}
void CGameScreen::HireCandidate() {
    if (m_pHireCandidate) Post(this, kActHireAsLieutenant, m_pHireCandidate);
}
void CGameScreen::HireCandidateAsMember() {
    if (m_pHireCandidate && g_pCity && g_pCity->m_pPlayerGang)
        Post(this, kActHireAsHood, g_pCity->m_pPlayerGang, m_pHireCandidate);
}
void CGameScreen::HireAllCandidates() {
    if (g_pCity && g_pCity->m_pPlayerGang) Post(this, kActHireAll, g_pCity->m_pPlayerGang);
}
void CGameScreen::SackAccountant() {
    if (CGangMember* a = CurrentAccountant()) Post(this, kActSackAccountant, a);
}
void CGameScreen::KillAccountant() {
    if (CGangMember* a = CurrentAccountant()) Post(this, kActKillAccountant, a);
}
void CGameScreen::SackLawyer() {
    if (CGangMember* l = CurrentLawyer()) Post(this, kActSackLawyer, l);
}
void CGameScreen::KillLawyer() {
    if (CGangMember* l = CurrentLawyer()) Post(this, kActKillLawyer, l);
}
