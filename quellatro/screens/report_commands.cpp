// The newspaper, the week report's graphs, the diplomacy page and the rival members beside it.
#include <algorithm>

#include "mapview/map_windows.h"
#include "screens/game_screen.h"
#include "ui/window_manager.h"

// The newspaper ---------------------------------------------------------------------------------

void CGameScreen::OnNewspaperCommand() {
    const int32_t c = m_nCommand;
    CNewspaper& n = m_Newspaper;
    // Close, previous and next only register a press here. Their action waits until
    // UpdateNewspaperPage gets the same number back from ReleasedCommand, so both switches must
    // agree on 100, 108 and 109.
    switch (c) {
        case 100: return PressButton(n.m_bClose, kPressNews);
        case 108: return PressButton(n.m_bPrevious, kPressNews);
        case 109: return PressButton(n.m_bNext, kPressNews);
        case 400: return BeginWeek(false);
        default: break;
    }
    // Sections act at once, without waiting for a release: 101 gives section 0 and 107 gives
    // section 6.
    if (c >= 101 && c <= 107) {
        PlayClickSample();
        SelectNewsSection(c - 101);
        return;
    }
    Navigate(c, NavPage::Newspaper);
}

void CGameScreen::UpdateNewspaperPage() {
    switch (ReleasedCommand(kPressNews)) {
        case 100: SetPanelMode(1, 1); break;
        case 108: PreviousNewsPage(); break;
        case 109: NextNewsPage(); break;
        default: break;
    }
}

// The graphs ----------------------------------------------------------------------------------------

void CGameScreen::OnReportCommand() {
    const int32_t c = m_nCommand;
    if (c >= 100 && c <= 110) {
        PlayClickSample();
        // The graph is redrawn only when Choose returns true for the command.
        if (m_WeekReport.Choose(c)) DrawReportGraph();
        return;
    }
    if (c == 400) return BeginWeek(false);
    Navigate(c, NavPage::Graphs);
}

void CGameScreen::UpdateReportPage() {
    // OnReportCommand registers no button presses, so the returned number is not used. The graphs
    // are updated on every call, whatever was released.
    ReleasedCommand(kPressGraphs);
    UpdateReportGraphs();
}

// Diplomacy -----------------------------------------------------------------------------------------

void CGameScreen::OnDiplomacyCommand() {
    const int32_t c = m_nCommand;
    CDiplomacyPages& d = m_DiplomacyPages;
    if (c >= 100 && c <= 104) {
        PlayClickSample();
        ChooseStance(c - 100);
        return;
    }
    switch (c) {
        case 116:
            return PressButton(d.m_bBuy, kPressDiplomacy);
        case 165:
        case 708:
            PlayClickSample();
            // Both commands toggle between the small map and panel mode 14, with m_bMapBeside
            // holding which one is up.
            if (m_bMapBeside) {
                m_bMapBeside = 0;
                // Going back to the list, a remembered row from 0 to 3 that no longer holds a
                // person falls back to row 0. The range test must come first because it guards the
                // array index.
                if (m_nRivalRow >= 0 && m_nRivalRow < 4 && !d.m_IntelRows[m_nRivalRow].person) m_nRivalRow = 0;
                SetPanelMode(0, 14);
                MarkRivalRow();
            } else {
                m_bMapBeside = 1;
                SetPanelMode(0, 4);
                MapViewMessage(m_pSmallMap, kViewSet | kViewGridB, 2);
            }
            return;
        case 736:
        case 737: {
            PlayClickSample();
            const int tab = c - 736;
            // Choosing the tab that is already on plays the click but changes nothing else.
            if (d.m_abChoiceStates[tab] == 1) return;
            d.m_abChoiceStates[tab] = 1;
            // With two tabs, 1 - tab is the other one, so exactly one state stays set.
            d.m_abChoiceStates[1 - tab] = 0;
            // Group 4 is not kept across a tab change; the rows are shown again for group 0 before
            // the picker is applied.
            if (d.m_nGroup == 4) {
                d.m_nGroup = 0;
                ShowIntelRows();
            }
            ApplyIntelPicker();
            m_nIntelKind = tab == 0 ? 0 : 2;
            return;
        }
        case 400:
            return BeginWeek(false);
        default:
            break;
    }
    if (c >= 709 && c <= 713) {
        // The group number survives while an informant is chosen, so the same group counts as a
        // repeat only when m_nInformant is negative. Otherwise picking it must bring the group
        // view back.
        if (c - 709 == d.m_nGroup && d.m_nInformant < 0) return;
        PlayClickSample();
        d.m_nInformant = -1;
        m_bGangView = 1;
        d.m_nGroup = c - 709;
        ClearRivalRowSelect();
        // A new group starts from its top; the old scroll offset belonged to another list.
        d.m_nFirstRow = 0;
        ShowIntelRows();
        ApplyIntelPicker();
        ShowTargetPicker(1);
        return;
    }
    if (c >= 714 && c <= 716) {
        if (c - 714 == d.m_nInformant) return;
        PlayClickSample();
        m_bGangView = 0;
        d.m_nInformant = c - 714;
        ShowPurchaseText();
        ShowTargetPicker(0);
        return;
    }
    Navigate(c, NavPage::Diplomacy);
}

void CGameScreen::UpdateDiplomacyPage() {
    // The purchase happens on release; OnDiplomacyCommand only registers the press of 116.
    if (ReleasedCommand(kPressDiplomacy) == 116) BuyInformation();
}

// The rival members ------------------------------------------------------------------------------------

void CGameScreen::OnRivalListCommand() {
    const int32_t c = m_nCommand;
    CDiplomacyPages& d = m_DiplomacyPages;
    if (c == 231 || c == 232) return PressButton(d.m_abScroll[c - 231], kPressRival);
    if (c == 164) {
        ClearRivalRowSelect();
        return;
    }
    if (c >= 743 && c <= 753) {
        if (c - 743 == d.m_nSortKey) return;
        // A new sort order moves entries between rows, so scroll position and selection are reset
        // before the rows are shown again.
        d.m_nFirstRow = 0;
        ClearRivalRowSelect();
        d.m_nSortKey = c - 743;
        ShowIntelRows();
        return;
    }
    if (c >= 166 && c <= 169) {
        PlayClickSample();
        // The old selection is cleared before m_nRivalRow is overwritten; command 168, for
        // example, then marks row 2.
        ClearRivalRowSelect();
        m_nRivalRow = c - 166;
        MarkRivalRow();
        return;
    }
    Navigate(c, NavPage::RivalList);
}

void CGameScreen::UpdateRivalList() {
    const int32_t r = ReleasedCommand(kPressRival);
    if (r != 231 && r != 232) return;
    CDiplomacyPages& d = m_DiplomacyPages;
    ClearRivalRowSelect();
    // One step is four rows, the number that can be selected at once. Scrolling back from 2 gives
    // max(0, -2), so the offset stops at 0.
    d.m_nFirstRow = r == 231 ? std::max(0, d.m_nFirstRow - 4) : d.m_nFirstRow + 4;
    ShowIntelRows();
}
