// The accountant's and the lawyer's pages: their commands and per-frame steps.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "map/people.h"
#include "screens/game_screen.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

namespace {

const char kSackQuestion[] = "Do you really want to sack \"%s\" %s?";
const char kKillQuestion[] = "Do you really want to kill \"%s\" %s?";

CGangLeader* PlayerGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// The gang has a candidate standing in the mayoral election.
bool StandsInElection(const CGangLeader* gang) {
    if (!gang || !g_pCity) return false;
    // Slot 0 means that the gang was not found among the candidates.
    return g_pCity->m_Election.FindGangSlot(gang) != 0;
}

// Either status flag of a staff card: held or captive.
bool Flagged(const CGangMember* m) { return m && (m->m_dwMemberFlags.m_bCaptive || m->m_dwMemberFlags.m_bHeld); }

/// The persons the gang still pays, as the picker lists them for the paid-persons tabs.
int32_t PaidPersonsLeft(const CTargetPicker& p) { return p.Count(CTargetPicker::kLawyerCases); }

}  // namespace

// Prepares the target picker for a person tab. Tab 1 lists without a filter; the other tabs sent
// here, 2 from the accountant and 5 from the lawyer, list the persons being paid. The picker is
// shown first and hidden again if the list turns out empty, in which case the right page keeps its
// mode.
void CGameScreen::OpenPickerTab(int32_t tab) {
    CTargetPicker& p = m_TargetPicker;
    ShowTargetPicker(1);
    if (tab == 1) {
        p.ClearFilter();
        p.m_nCategory = -1;
    } else {
        // The filter whose third byte is 2: the persons the lawyer's cases name.
        const uint8_t filter[16] = {1, 0, 2};
        // This matches the third byte of the filter handed to the picker; keep the two in step.
        m_bPickerFilter = 2;
        p.SetFilter(filter, nullptr, 0);
        p.m_nCategory = 1;
    }
    p.EnterPersonMode();
    p.m_nSubChoice = -1;
    if (p.SelectPersonList()) {
        RefreshPickerRows();
        SelectPickerEntry(-1);
        SetPanelMode(0, 4);
    } else {
        ShowTargetPicker(0);
    }
}

// Steps the wage being edited by one per call while the pointer rests on an arrow and the press
// repeats. Commands 158 and 159 raise and lower it within 0 to 999. The arrow still lights up at
// the limit, where the value no longer changes. Both staff pages share m_nEditedWage and differ in
// the arrow pair they pass.
void CGameScreen::StaffWageArrows(uint8_t* arrows) {
    if (!m_bHover || !m_bPressRepeat) return;
    if (m_nCommand == 158) arrows[0] = 1, m_nEditedWage = std::min(999, m_nEditedWage + 1);
    else if (m_nCommand == 159) arrows[1] = 1, m_nEditedWage = std::max(0, m_nEditedWage - 1);
}

// Records the order command and its choice before opening the order dialog. Entry 4 is reset here,
// so a caller that needs a value in it must set it after this call, as the lawyer's page does for
// command 26.
void CGameScreen::StartStaffOrder(int32_t command, int32_t choice) {
    m_anSelection[2] = command;
    m_anSelection[3] = choice;
    m_anSelection[4] = -1;
    SetOrderDialogOpen(1);
    OpenOrderChoice();
    if (g_pInput) g_pInput->FlushMouse();
}

// The accountant ---------------------------------------------------------------------------------

void CGameScreen::OnAccountantCommand() {
    const int32_t c = m_nCommand;
    // Entries are indexed by command minus 100, so command 106 uses b[6]. State 0 is normal, 1
    // pressed or active, and 2 disabled.
    uint8_t* b = m_abAccountantButtons[0];
    CGangMember* A = CurrentAccountant();
    // Both questions, sacking and killing, are given this one element. The lookup runs on every
    // command, so the page source must contain a sprite of this name.
    const ScreenSpriteElement& card = Layout(kLayoutAccountantLeft).Sprite("Sack");
    switch (c) {
        case 101:
        case 102:
            if (!A || b[c - 100] == 2) return;
            // Nothing happens to the person yet: the method passed last is what carries out the
            // sacking or killing once the question is answered.
            AskQuestion(b[c - 100], card, PersonQuestion(c == 101 ? kSackQuestion : kKillQuestion, A),
                        c == 101 ? &CGameScreen::SackAccountant : &CGameScreen::KillAccountant);
            return;
        case 103: {
            uint8_t& s = m_AccountantPages.m_abButtons[0];
            PlayClickSample();
            if (s == 2) return;
            s = s == 0 ? 1 : 0;
            SetAccountantSwitch();
            return;
        }
        case 106:
            if (!A || b[6] == 2) return;
            PlayClickSample();
            // State 1 means that the wage is being edited, so a second press ends the edit.
            if (b[6] == 1) EndAccountantWageEdit();
            else BeginAccountantWageEdit();
            return;
        case 109:
            // This registers the press alone. The payment is stopped in UpdateAccountantPage, when
            // the release is reported for the same press group.
            return PressButton(b[9], kPressStaff);
        case 110:
            PlayClickSample();
            CloseAccountantTab();
            m_nOpenTab = m_anSelection[1] = -1;
            return;
        // Commands 118 and 119 switch between two halves of the page, with one of m_bTabA and
        // m_bTabB set at a time. Pressing the active one just clicks. Going to A closes the order
        // dialog, going to B closes the open tab, so the two never share the page.
        case 118:
            PlayClickSample();
            if (m_bTabA == 1) return;
            SetOrderDialogOpen(0);
            m_bTabB = 0;
            m_bTabA = 1;
            m_nOpenTab = m_anSelection[1] = -1;
            return;
        case 119: {
            PlayClickSample();
            if (m_bTabB == 1) return;
            CloseAccountantTab();
            m_bTabA = 0;
            CAccountantPages& p = m_AccountantPages;
            p.m_bPage0Open = p.m_bPage3Open = p.m_bPage4Open = 0;
            m_anSelection[1] = -1;
            // Tab 3 is the history page opened further down; its frame is marked so that it is
            // redrawn without the page.
            if (m_nOpenTab == 3) InvalidateElement(Layout(kLayoutAccountantLeft).Sprite("History frame"));
            m_anSelection[2] = m_anSelection[3] = -1;
            m_bTabB = 1;
            ShowQueuedOrder(-1, nullptr);
            return;
        }
        case 230:
            PlayClickSample();
            PickNextOrderTarget();
            return;
        case 400:
            return BeginWeek(true);
        case 740: {
            uint8_t& s = m_OrderPage.m_abOrderButtons[1];
            if (s == 2) return;
            PlayClickSample();
            if (s == 0) {
                // The holder kind is set before the vehicle page opens: 1 for the accountant, 2 on
                // the lawyer's page. With the button already on, the same command returns the
                // right page to mode 1.
                m_OrderPage.m_bHolderKind = 1;
                OpenVehiclePage();
            } else {
                SetPanelMode(0, 1);
            }
            return;
        }
        default:
            break;
    }
    // Commands 719 to 723 stand for tabs 0 to 4, so 721 opens tab 2. They act just while half A is
    // showing; otherwise they fall through to Navigate.
    if (c >= 719 && c <= 723 && m_bTabA == 1) {
        PlayClickSample();
        if (A) CloseAccountantTab();
        const int32_t tab = c - 719;
        // Pressing the tab that is open closes it and opens nothing in its place.
        if (m_nOpenTab == tab) {
            m_nOpenTab = -1;
            return;
        }
        m_anSelection[1] = -1;
        m_nOpenTab = tab;
        CAccountantPages& p = m_AccountantPages;
        switch (tab) {
            case 0:
                ShowAccounts();
                p.m_bPage0Open = 1;
                if (m_nRightMode != 7) SetPanelMode(0, 7);
                break;
            case 1:
            case 2: OpenPickerTab(tab); break;
            case 3:
                ShowAccountantHistory();
                p.m_bPage3Open = 1;
                break;
            case 4:
                ShowAccountantClient();
                p.m_bPage4Open = 1;
                break;
            default: break;
        }
        return;
    }
    if (c == 729 && m_bTabB == 1) {
        PlayClickSample();
        return StartStaffOrder(24, 0);
    }
    // This command is dropped here, while 702 is passed on to Navigate; the lawyer's page does the
    // reverse.
    if (c == 701) return;
    Navigate(c, NavPage::Accountant);
}

// Brings the button states in line with the current staff before handling releases. The buttons
// for sacking, killing and wages go out together when there is no accountant, so b[1] alone tells
// whether they need enabling again, and a pressed state of 1 survives.
void CGameScreen::UpdateAccountantPage() {
    uint8_t* b = m_abAccountantButtons[0];
    CGangMember* A = CurrentAccountant();
    if (A && b[1] == 2) b[1] = b[2] = b[6] = 0;
    if (!A) b[1] = b[2] = b[6] = 2;
    // Once no question box is open, the pressed sack or kill button springs back to normal.
    if (A && m_nQuestionBox < 0)
        for (int i : {1, 2})
            if (b[i] == 1) b[i] = 0;
    // This comes after the lines that enable the buttons, so that a held or captive accountant
    // cannot be killed or have the switch changed even when just enabled above.
    if (Flagged(A)) m_AccountantPages.m_abButtons[0] = b[2] = 2;
    if (!HasLawyer()) b[9] = 2;
    if (ReleasedCommand(kPressStaff) == 109) {
        b[9] = 0;
        StopPayingPerson();
        // Counted after the payment has stopped, so ending the last one also disables the card
        // button for the paid persons.
        if (PaidPersonsLeft(m_TargetPicker) == 0) m_AccountantPages.m_abCardButtons[2] = 2;
    }
    StaffWageArrows(m_abWageArrows[2]);
}

// The lawyer -------------------------------------------------------------------------------------

void CGameScreen::OnLawyerCommand() {
    const int32_t c = m_nCommand;
    uint8_t* b = m_abLawyerButtons;
    CGangMember* W = CurrentLawyer();
    CLawyerPages& l = m_LawyerPages;
    const ScreenSpriteElement& card = Layout(kLayoutLawyerLeft).Sprite("Sack");
    switch (c) {
        case 101:
        case 102:
            if (!W || b[c - 100] == 2) return;
            AskQuestion(b[c - 100], card, PersonQuestion(c == 101 ? kSackQuestion : kKillQuestion, W),
                        c == 101 ? &CGameScreen::SackLawyer : &CGameScreen::KillLawyer);
            return;
        case 106:
            if (!W || b[6] == 2) return;
            PlayClickSample();
            if (b[6] == 1) EndLawyerWageEdit();
            else BeginLawyerWageEdit();
            return;
        case 109:
            return PressButton(b[9], kPressStaff);
        case 118:
            PlayClickSample();
            if (m_bTabA == 1) return;
            SetOrderDialogOpen(0);
            m_bTabB = 0;
            m_bTabA = 1;
            // Entry 2 holds the order command, so clearing it here drops the order that was being
            // prepared.
            m_anSelection[2] = m_nOpenTab = m_anSelection[1] = -1;
            return;
        case 119:
            PlayClickSample();
            if (m_bTabB == 1) return;
            CloseLawyerTab();
            m_anSelection[1] = m_anSelection[2] = -1;
            m_bTabA = 0;
            m_bTabB = 1;
            m_anSelection[4] = -1;
            ShowQueuedOrder(-1, nullptr);
            return;
        case 223:
            // The two arrows serve both the crimes and the court entries. Which list moves is
            // decided at release, in UpdateLawyerPage, by the tab open at that moment.
            return PressButton(l.m_bBack, kPressStaff);
        case 224:
            return PressButton(l.m_bForward, kPressStaff);
        case 226:
            if (l.m_bPrevDefendant != 2) PressButton(l.m_bPrevDefendant, kPressStaff);
            return;
        case 227:
            if (l.m_bNextDefendant != 2) PressButton(l.m_bNextDefendant, kPressStaff);
            return;
        case 230:
            PlayClickSample();
            PickNextOrderTarget();
            return;
        case 400:
            return BeginWeek(true);
        case 740: {
            uint8_t& s = m_OrderPage.m_abOrderButtons[1];
            if (s == 2) return;
            PlayClickSample();
            if (s == 0) {
                m_OrderPage.m_bHolderKind = 2;
                OpenVehiclePage();
            } else {
                SetPanelMode(0, 1);
            }
            return;
        }
        default:
            break;
    }
    if (c >= 719 && c <= 724 && m_bTabA == 1) {
        PlayClickSample();
        const int32_t tab = c - 719;
        if (m_nOpenTab == tab) {
            // An open tab is closed by a second press just when there is a lawyer; without one the
            // press does nothing more than click.
            if (W) CloseLawyerTab(), m_nOpenTab = -1;
            return;
        }
        CloseLawyerTab();
        m_nOpenTab = tab;
        m_anSelection[1] = -1;
        switch (tab) {
            case 0:
                l.m_bMostWanted = 1;
                SetPanelMode(0, 8);
                break;
            case 1: ShowWitnesses(); break;
            case 2: {
                l.m_bDetailBox = 1;
                l.m_nCrimeIndex = 0;
                // Looks for the first category that has any crimes: counts of 0, 0, 0, 5 give
                // category 3. The search stops at 10 at the latest, so the check after it covers
                // that last category and falls back to 0 when there are none at all. The array
                // must therefore have eleven entries.
                l.m_nCategory = 0;
                while (l.m_nCategory < 10 && l.m_anCategoryCounts[l.m_nCategory] == 0) ++l.m_nCategory;
                if (l.m_anCategoryCounts[l.m_nCategory] == 0) l.m_nCategory = 0;
                OpenCrimesPage();
                ShowCrime();
                break;
            }
            case 3: OpenElection(); break;
            case 4:
                l.m_bDetailBox = 1;
                ShowCourtEntry();
                break;
            case 5: OpenPickerTab(5); break;
            default: break;
        }
        return;
    }
    if (c >= 729 && c <= 732 && m_bTabB == 1) {
        PlayClickSample();
        const CGangLeader* g = PlayerGang();
        // Commands 729 to 732 become orders 25 to 28, except that 731 gives 30 when
        // m_nStraightWeeks is not zero and 732 gives 29 when the gang already has a candidate.
        // Without a player gang they give 27 and 28.
        int32_t command = 25;
        if (c == 730) command = 26;
        if (c == 731) command = g && g->m_nStraightWeeks != 0 ? 30 : 27;
        if (c == 732) command = StandsInElection(g) ? 29 : 28;
        if (command == 26) {
            // The crime category the police are to be employed on: the first one enabled.
            int k = 0;
            while (k < 11 && l.m_abCategoryStates[k] == 2) ++k;
            // With all eleven categories disabled, category 0 is taken as the current one, but its
            // disabled state is kept.
            if (k == 11) k = 0;
            if (l.m_abCategoryStates[k] != 2) l.m_abCategoryStates[k] = 1;
            l.m_nCategory = k;
        }
        StartStaffOrder(command, 0);
        // Has to follow StartStaffOrder, which sets this entry to -1.
        if (command == 26) m_anSelection[4] = 0;
        return;
    }
    if (c >= 743 && c <= 753) {
        // Commands 743 to 753 select categories 0 to 10, one at a time: the previous one returns
        // to normal unless it is disabled. Picking the current category again does nothing.
        const int32_t k = c - 743;
        if (k != l.m_nCategory) {
            PlayClickSample();
            if (l.m_abCategoryStates[l.m_nCategory] != 2) l.m_abCategoryStates[l.m_nCategory] = 0;
            l.m_abCategoryStates[k] = 1;
            l.m_nCategory = k;
            // While order 26 is being set up, the choice just names the category for that order.
            // Otherwise the crimes page is opened at the first crime of the new category.
            if (m_anSelection[2] != 26) {
                l.m_nCrimeIndex = 0;
                OpenCrimesPage();
                ShowCrime();
            }
        }
        return;
    }
    if (c == 702) return;
    Navigate(c, NavPage::Lawyer);
}

void CGameScreen::UpdateLawyerPage() {
    uint8_t* b = m_abLawyerButtons;
    CGangMember* W = CurrentLawyer();
    if (W && b[1] == 2) b[1] = b[2] = b[6] = 0;
    if (!W) b[1] = b[2] = b[6] = 2;
    if (W && m_nQuestionBox < 0)
        for (int i : {1, 2})
            if (b[i] == 1) b[i] = 0;
    if (Flagged(W)) b[2] = 2;
    // Carries out the buttons that OnLawyerCommand merely pressed, so both must use the same press
    // group.
    switch (ReleasedCommand(kPressStaff)) {
        case 109:
            b[9] = 0;
            StopPayingPerson();
            // Entry 5 belongs to the tab of paid persons, opened by command 724; it is disabled
            // once nobody is left on the list.
            if (PaidPersonsLeft(m_TargetPicker) == 0) m_LawyerPages.m_abTabStates[5] = 2;
            break;
        case 223:
            // Tab 4 shows court entries, so the arrows step through those there and through crimes
            // on any other tab.
            if (m_nOpenTab == 4) PreviousCourtEntry();
            else PreviousCrime();
            break;
        case 224:
            if (m_nOpenTab == 4) NextCourtEntry();
            else NextCrime();
            break;
        case 226: PreviousDefendant(); break;
        case 227: NextDefendant(); break;
        default: break;
    }
    StaffWageArrows(m_abWageArrows[3]);
}
