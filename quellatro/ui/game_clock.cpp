#include "ui/game_clock.h"

#include "shell/session_trace.h"

CClock* g_pClock = nullptr;

int CClock::Create(host::Window*, int x, int y) {
    m_X = x;
    m_Y = y;
    SessionTrace("CClock::Create %d %d", x, y);
    return 1;
}

void CClock::UpdateTime() {}
void CClock::Draw() {}
void CClock::ReloadSprites(host::Window*) { SessionTrace("CClock::ReloadSprites"); }
