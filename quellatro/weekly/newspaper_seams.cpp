// Stand-ins for the newspaper's and the week report's operations that the management pages
// call, until the weekly cycle's own pages come: each call is recorded on the screen.
#include <string>

#include "screens/game_screen.h"

void CGameScreen::OpenNewspaperSection(int32_t section) {
    m_ActionCalls.push_back({"OpenNewspaperSection " + std::to_string(section)});
}
void CGameScreen::NewspaperPageOn() { m_ActionCalls.push_back({"NewspaperPageOn"}); }
void CGameScreen::NewspaperPageBack() { m_ActionCalls.push_back({"NewspaperPageBack"}); }
void CGameScreen::DrawReportGraph() { m_ActionCalls.push_back({"DrawReportGraph " + std::to_string(m_nGraphKind)}); }
void CGameScreen::UpdateReportGraphs() {}
