// Stand-ins for the lawyer's witnesses and crimes pages until they are built: the page's
// requests are recorded on the screen.
#include "screens/game_screen.h"

void CGameScreen::ShowWitnesses() { m_ActionCalls.push_back({"ShowWitnesses"}); }
void CGameScreen::OpenCrimesPage() { m_ActionCalls.push_back({"OpenCrimesPage"}); }
void CGameScreen::ShowCrime() { m_ActionCalls.push_back({"ShowCrime"}); }
void CGameScreen::PreviousCrime() { m_ActionCalls.push_back({"PreviousCrime"}); }
void CGameScreen::NextCrime() { m_ActionCalls.push_back({"NextCrime"}); }
