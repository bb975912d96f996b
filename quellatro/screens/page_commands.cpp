// The command routines and per-frame steps of the management pages: the navigation row and the
// begin-week button on every page, and the pages' own buttons.
#include "screens/game_screen.h"

#include "ui/window_manager.h"

using NavPage = CGameScreen::NavPage;

// Lieutenants, skill list and hire pages ---------------------------------------------------------

// Accountant and lawyer -----------------------------------------------------------------------

void CGameScreen::OnPlanningCommand() {
    if (!HasAccountant() || (m_nCommand != 145 && m_nCommand != 146)) return;
    PlayClickSample();
    CloseAccountantTab();
    m_nOpenTab = -1;
    m_anSelection[1] = -1;
}

void CGameScreen::OnCourtPanelCommand() {
    if (!HasLawyer() || (m_nCommand != 145 && m_nCommand != 146)) return;
    PlayClickSample();
    CloseLawyerTab();
}

// Resources -----------------------------------------------------------------------------------

void CGameScreen::OnEquipmentCommand() {
    if (m_nCommand == 400) BeginWeek(false);
}

void CGameScreen::UpdateEquipmentPage() {}
void CGameScreen::OnEquipmentPanelCommand() {}
void CGameScreen::UpdateEquipmentPanel() {}

// Newspaper, graphs, options, diplomacy ------------------------------------------------------------

void CGameScreen::OnNewspaperCommand() {
    const int32_t c = m_nCommand;
    if (c == 400) return BeginWeek(false);
    if (c == 100) return PressButton(m_Newspaper.m_bButtonPicture, kPressNews);
    Navigate(c, NavPage::Newspaper);
}

void CGameScreen::UpdateNewspaperPage() {
    if (ReleasedCommand(kPressNews) == 100) SetPanelMode(1, 1);
}

void CGameScreen::OnReportCommand() {
    const int32_t c = m_nCommand;
    if (c == 400) return BeginWeek(false);
    Navigate(c, NavPage::Graphs);
}

void CGameScreen::UpdateReportPage() { ReleasedCommand(kPressGraphs); }

void CGameScreen::OnOptionsCommand() {
    const int32_t c = m_nCommand;
    if (c == 400) return BeginWeek(false);
    Navigate(c, NavPage::Options);
}

void CGameScreen::UpdateOptionsPage() {}

void CGameScreen::OnDiplomacyCommand() {
    const int32_t c = m_nCommand;
    if (c == 400) return BeginWeek(false);
    Navigate(c, NavPage::Diplomacy);
}

void CGameScreen::UpdateDiplomacyPage() {
    if (ReleasedCommand(kPressDiplomacy) == 116) BuyInformation();
}

void CGameScreen::OnRivalListCommand() { Navigate(m_nCommand, NavPage::RivalList); }

void CGameScreen::UpdateRivalList() {}
