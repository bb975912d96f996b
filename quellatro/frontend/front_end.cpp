#include "frontend/front_end.h"

CFrontEnd* g_pFrontEnd = nullptr;

CFrontEnd::CFrontEnd(void*) {}
CFrontEnd::~CFrontEnd() = default;
void CFrontEnd::Enter(host::Window*, int) {}
int32_t CFrontEnd::Idle(GameSetup&) { return kGameNone; }
void CFrontEnd::Leave() {}
intptr_t CFrontEnd::OnCommand(int, host::Window*, int) { return 0; }
intptr_t CFrontEnd::OnScroll(host::Window*, uintptr_t, intptr_t) { return 1; }
intptr_t CFrontEnd::OnDrawItem(host::Window*, uintptr_t, intptr_t) { return 1; }
void CFrontEnd::OnPaint() {}
void CFrontEnd::Restore() {}
void CFrontEnd::OnMinimise() {}
