// The world's run as the application shell drives it.
#include "city/city.h"

void city::Tick() {
    if (m_BusyFlag || m_HoldFlag) return;
    ++m_TickCount;
}

void city::ResetTickTime() {}
