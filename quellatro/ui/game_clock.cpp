#include "ui/game_clock.h"

CClock* g_pClock = nullptr;

int CClock::Create(host::Window*, int, int) { return 1; }
void CClock::Update() {}
void CClock::Draw() {}
void CClock::ReloadSprites(host::Window*) {}
