/*
 * Posts and applies the orders that concern a gang's accountant, its lawyer and its stance toward
 * other gangs. The screen entries put the person and the values into a PersonActionArgs and pass a
 * record to PostPersonAction. ApplyStaffAction finds out again who ref[0] is, changes the state
 * and returns 1, or returns 0 without changing anything. Closing a lawyer's case also rebuilds the
 * target picker's list, so that the page shows the persons still paid.
 */
#include "orders/staff_actions.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/lawyer_forget.h"
#include "orders/person_actions.h"
#include "people/accountant.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"

namespace {

constexpr int kLeaderKind = 30;
constexpr int kMostStance = 4;

CGangLeader* GangOf(CMapObject* o) {
    return o && o->m_Kind == kLeaderKind ? dynamic_cast<CGangLeader*>(o) : nullptr;
}

CGangMember* Lawyer(CMapObject* o) {
    CGangMember* m = AsGangMember(o);
    // Being a gang member is not enough: his boss must name him as the lawyer now. An order on one
    // who has since lost the post gives null and is refused.
    return m && m->m_pBoss && m->m_pBoss->m_pLawyer == m ? m : nullptr;
}

CAccountant* Accountant(CMapObject* o) {
    CGangMember* m = AsGangMember(o);
    return m && m->m_pBoss && m->m_pBoss->m_pAccountant == m ? m->m_pBoss->m_pAccountant : nullptr;
}

}  // namespace

int ApplyStaffAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    switch (id) {
        case kActAccountantWage:
        case kActLawyerWage: {
            CGangMember* m = id == kActAccountantWage ? Accountant(a.ref[0]) : Lawyer(a.ref[0]);
            if (!m) return 0;
            m->SetWage(std::clamp(a.value, 0, kMostWage));
            if (s) s->RefreshAccountantCard(), s->RefreshLawyerCard();
            return 1;
        }
        case kActAccountantSwitch: {
            CAccountant* m = Accountant(a.ref[0]);
            if (!m) return 0;
            // Only 1 switches it on; any other byte counts as off.
            m->m_bEvadesForAi = a.byte0 == 1 ? 1 : 0;
            return 1;
        }
        case kActStance: {
            CGangLeader* g = GangOf(a.ref[0]);
            // Both values are posted as unsigned bytes, so only their upper limits need testing.
            // For gang 2, the pair 1 and 4 sets m_abRequestedStance[1] to 4, while 2 as the other
            // gang is refused because it is the gang itself.
            const int other = a.byte0, stance = a.byte1;
            // Only toward another of the four gangs, and only a stance there is.
            if (!g || other > 3 || other == (g->m_GangNumber & 3) || stance > kMostStance) return 0;
            g->m_abRequestedStance[other] = static_cast<uint8_t>(stance);
            return 1;
        }
        case kActForgetCase: {
            CGangMember* lawyer = Lawyer(a.ref[0]);
            if (!lawyer) return 0;
            LawyerForgetPerson(lawyer, a.ref[1]);
            // The case is gone by now, so the list rebuilt from the lawyer's payroll no longer
            // offers it.
            if (s) s->ShowPaidPersonsAgain();
            return 1;
        }
        default: return 0;
    }
}

// The entries -------------------------------------------------------------------------------

namespace {

void PostWage(CGameScreen* s, int id, CGangMember* m) {
    if (!m) return;
    PersonActionArgs a;
    a.ref[0] = m;
    a.value = s->m_nEditedWage;
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::ApplyAccountantWage() { PostWage(this, kActAccountantWage, CurrentAccountant()); }
void CGameScreen::ApplyLawyerWage() { PostWage(this, kActLawyerWage, CurrentLawyer()); }

void CGameScreen::SetAccountantSwitch() {
    CGangMember* accountant = CurrentAccountant();
    if (!accountant) return;
    PersonActionArgs a;
    a.ref[0] = accountant;
    // Reduced to 0 or 1 here, and tested against 1 once more when the record is applied.
    a.byte0 = m_AccountantPages.m_abButtons[0] == 1 ? 1 : 0;
    PostPersonAction(MakePersonActionRecord(kActAccountantSwitch, a));
}

void CGameScreen::StopPayingPerson() {
    CGangMember* lawyer = CurrentLawyer();
    // The person counts only while his card is showing; with the card closed nobody is chosen and
    // nothing is posted.
    CPerson* paid = m_AccountantPages.m_bPersonCard ? m_AccountantPages.m_pBribePerson : nullptr;
    if (!lawyer || !paid) return;
    PersonActionArgs a;
    a.ref[0] = lawyer;
    a.ref[1] = paid;
    PostPersonAction(MakePersonActionRecord(kActForgetCase, a));
}

void CGameScreen::ShowPaidPersonsAgain() {
    SetPersonCard(0);
    const ScreenLayout& r = Layout(kLayoutAccountantRight);
    InvalidateElement(r.Sprite("Bribe card"));
    InvalidateElement(r.Sprite("Bribe portrait frame"));
    CTargetPicker& p = m_TargetPicker;
    // The list is renewed before the picker selects its mode, so that the rows come from the new
    // cases. When no mode can be selected, the picker just shown is hidden again.
    p.RebuildLawyerCases();
    ShowTargetPicker(1);
    if (p.SelectCurrentMode()) RefreshShownRows();
    else ShowTargetPicker(0);
    m_nOpenTab = -1;
}

/// The stance asked of the gang of the page's row, as game command 45.
void PostStanceAction(CGameScreen* s, CGangLeader* local, int otherGang, int stance) {
    if (!local) return;
    PersonActionArgs a;
    a.ref[0] = local;
    // The cast cannot let a wrong number through as a gang: -1 becomes 255, which ApplyStaffAction
    // refuses as above 3.
    a.byte0 = static_cast<uint8_t>(otherGang);
    a.byte1 = static_cast<uint8_t>(stance);
    s->PostPersonAction(MakePersonActionRecord(kActStance, a));
}
