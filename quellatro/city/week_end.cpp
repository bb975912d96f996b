// The end of the working week, as far as the city runs it so far: the network note, the
// message logs emptied, the notoriety list, and the week-ended notice that leads on to the
// planning screens. The weekly steps of the people and the gangs come with the weekly cycle.
#include "city/city.h"
#include "net/net_session.h"
#include "ui/window.h"
#include "ui/window_manager.h"

void city::EndOfWeek() {
    if (g_pNetSession) g_pNetSession->BeginWeekHandshake();
    for (CMessageLog* log : m_MessageLogs)
        if (log) log->Reset();
    UpdateNotorietyList();
    const int notice = CreateGameWindow(GetMainWindowHandle(), 18, 0, 0, 200, 60, -1);
    if (CWindow* w = GetWindowAt(notice)) w->CentreOnScreen();
}
