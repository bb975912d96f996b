#include "shell/game_file.h"

#include "host/files.h"
#include "host/window.h"

bool ReadGameFile(const char* name, std::vector<uint8_t>& out) {
    out.clear();
    if (!name || !*name) return false;
    // The game's pictures and fonts are small; anything above 64 MB is not one of them.
    return host::readWholeFile(name, out, 64ull << 20);
}

void ShowShellMessage(const char* text, const char* caption, host::MessageBoxIcon icon) {
    while (host::showCursor(true) < 0) {
    }
    host::messageBox(host::mainWindow(), text ? text : "", caption, host::MessageBoxButtons::Ok, icon);
}
