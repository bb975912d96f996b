// The world's run as the application shell drives it.
#include <limits>
#include <string>

#include "city/city.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/files.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"

namespace {
bool FileExists(const char* name) { return name && host::fileExists(name) && !host::isDirectory(name); }
}  // namespace

int city::NewCity(const char* economicsFile) {
    SessionTrace("city::NewCity %s", economicsFile ? economicsFile : "");
    ResetLists();
    if (!FileExists(economicsFile)) return 0;
    g_pLastWeekReport = new CLastWeekReport;
    g_pLastWeekReport->LoadTexts("Data\\LastWeekReport.txt");
    CreateCells();
    CreateAmbientMovers();
    g_pLastWeekReport->RecordWeek();
    return 1;
}
