// The goal-scene store of a scene folder: the program only ever deletes it.
#include <cstdio>

#include "platform/game_calls.h"
#include "platform/system/files.h"

int32_t Delete_Scene_Store(const char* folder) {
    if (!folder) return -1;
    char path[600];
    std::snprintf(path, sizeof path, "%s\\%s", folder, "TORSZENE.IDX");
    // Without the index the data file is left as it is.
    if (Delete_File(path) != 0) return -1;
    std::snprintf(path, sizeof path, "%s\\%s", folder, "TORSZENE.DAT");
    return Delete_File(path) == 0 ? 0 : -1;
}
