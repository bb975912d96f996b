// The weekly cycle's objects the city holds: the mayoral election, the weekly case records
// and the last-week report.
#pragma once

#include "weekly/election.h"
#include "weekly/last_week_report.h"
#include "weekly/weekly_cases.h"
