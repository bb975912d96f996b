// Whether the city takes orders to people now.
#include "city/city.h"
#include "ui/window_manager.h"

int city::AcceptsCommands() {
    if (m_WeekEnding) return GetWindowLayer() != 0 ? 1 : 0;
    return GetWeekTimeLeft() >= 5000 ? 1 : 0;
}
