/*
 * Checks the city and the file name before it touches anything, so a refused call returns 0 with
 * the world's lists intact.
 */
#include "persistence/world_loader.h"

#include "city/city.h"
#include "host/files.h"
#include "shell/session_trace.h"

int LoadWorldFile(const char* fileName) {
    SessionTrace("LoadWorldFile %s", fileName ? fileName : "");
    if (!g_pCity || !fileName || !host::fileExists(fileName) || host::isDirectory(fileName)) return 0;
    g_pCity->ResetLists();
    return 1;
}
