#include "weekly/weekly_cycle.h"

CLastWeekReport* g_pLastWeekReport = nullptr;
