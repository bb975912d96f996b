// The world's run as the application shell drives it.
#include "city/city_session.h"

#include <limits>
#include <string>

#include "city/city.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/files.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"

// Both load functions refuse a null name, an absent file or a directory with 0 before changing
// anything. Otherwise they call ResetLists and pass the city and file name to this shared seam's
// onLoad hook. The hook is optional and its outcome is not consulted: 1 comes back either way.
CitySessionSeam g_CitySessionSeam;

namespace {
bool FileExists(const char* name) { return name && host::fileExists(name) && !host::isDirectory(name); }
}  // namespace

int city::Load(const char* fileName) {
    SessionTrace("city::Load %s", fileName ? fileName : "");
    if (!FileExists(fileName)) return 0;
    ResetLists();
    g_pLastWeekReport = new CLastWeekReport;
    if (g_CitySessionSeam.onLoad) g_CitySessionSeam.onLoad(*this, fileName);
    return 1;
}


int LoadWorldFile(const char* fileName) {
    SessionTrace("LoadWorldFile %s", fileName ? fileName : "");
    if (!g_pCity || !FileExists(fileName)) return 0;
    g_pCity->ResetLists();
    if (g_CitySessionSeam.onLoad) g_CitySessionSeam.onLoad(*g_pCity, fileName);
    return 1;
}
