// Stand-ins for the week report's graph operations that the management pages call, until the
// weekly cycle's own graphs come: each call is recorded on the screen.
#include <string>

#include "screens/game_screen.h"

void CGameScreen::DrawReportGraph() { m_ActionCalls.push_back({"DrawReportGraph " + std::to_string(m_nGraphKind)}); }
void CGameScreen::UpdateReportGraphs() {}
