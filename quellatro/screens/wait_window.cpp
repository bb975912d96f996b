/*
 * Runs the gangs' weekly planning as a counter of steps, one for each Update, so the window can
 * redraw between them. Steps 0 to 3 plan the slots that are not computer gangs, steps 4 to 7 the
 * computer gangs, step 8 the AI economies, and step 9 resumes the map and asks to close. The text
 * is rebuilt from the same counter, so the list of names and the planning order must change
 * together.
 */
#include "screens/wait_window.h"

#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/officials.h"
#include "net/net_session.h"
#include "host/log.h"
#include "ui/window_manager.h"

namespace {

// Without a network session no slot counts as a computer gang, so all four are planned in steps 0
// to 3.
bool ComputerGang(int slot) { return g_pNetSession && g_pNetSession->IsComputerGang(slot); }

}  // namespace

CWaitWindow::CWaitWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CMessageBox(x, y, width, height) {
    // No close box: the planning cannot be cut short.
    m_nTitleStyle = 3;
}

std::string CWaitWindow::Text() const {
    std::string text = "Waiting for computer quellatro:\n";
    if (!g_pCity) return text;
    // Gang 0 plans in step 4 and is still listed then; at step 5 the test 0 <= 5 - 5 drops it.
    for (int i = 0; i < 4; ++i) {
        // A gang's name goes once its planning step of the second half has run.
        if (i <= m_nStep - 5 || !ComputerGang(i) || !g_pCity->m_GangActive[i]) continue;
        const CGangLeader* g = g_pCity->GetGangLeader(i);
        text += "\n";
        // strnlen bounds the read, as a name that fills its array has no terminator.
        if (g) text.append(g->m_szGangName, strnlen(g->m_szGangName, sizeof g->m_szGangName));
    }
    return text;
}

void CWaitWindow::ShowText() {
    const std::string text = Text();
    SetModalMessage(text.c_str(), nullptr, 9003, nullptr);
    CentreOnScreen();
}

void CWaitWindow::OnCreate(host::Window* mainWindow) {
    CMessageBox::OnCreate(mainWindow);
    ShowText();
}

void CWaitWindow::Draw() {
    if (!m_bDone) CMessageBox::Draw();
}

void CWaitWindow::Update() {
    CWindow::Update();
    city* c = g_pCity;
    const int s = m_nStep;
    HOST_LOG("screens", Debug, "wait step %d", s);
    if (s == 0) {
        if (m_bPalette) LoadGamePalette();
        if (g_pNetSession) g_pNetSession->NameComputerGangs();
        if (c) {
            c->PruneBuildingNames();
            if (c->m_pFbiHead) c->m_pFbiHead->UpdateAlerts();
            if (c->m_pPoliceChief) c->m_pPoliceChief->ClearStaffSteps();
        }
    }
    if (c && s >= 0 && s <= 3 && !ComputerGang(s))
        if (CGangLeader* g = c->GetGangLeader(s)) g->RunPlayerWeek();
    if (c && s >= 4 && s <= 7 && ComputerGang(s - 4))
        if (CGangLeader* g = c->GetGangLeader(s - 4)) g->RunComputerWeek();
    if (s <= 8) ShowText();
    if (s == 8) {
        // Every leader found gets an economy plan, player or computer, once all the weekly plans
        // are made.
        if (c)
            for (int i = 0; i < 4; ++i)
                if (CGangLeader* g = c->GetGangLeader(i)) {
                    c->m_AiEconomies[i].Reset(g);
                    c->m_AiEconomies[i].PlanTurn();
                }
        // Draw stops here, one step before the close request.
        m_bDone = 1;
        InvalidateAll(1);
        if (g_pNetSession && g_pNetSession->IsNetworkGame()) g_pNetSession->ClearBarrierFlags();
    }
    if (s == 9) {
        ResumeMapLayer();
        m_bCloseRequest = 1;
    }
    ++m_nStep;
}
