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

