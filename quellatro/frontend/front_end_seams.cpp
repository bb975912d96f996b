// Small versions of the front end's pages and lists that are built later: until then each page
// builder shows the main menu again, the lists stay empty, the hall of fame counts as the
// default one and the saved-game scan notes only which slots exist. Their owners replace them.
#include <cstdio>

#include "frontend/front_end.h"
#include "host/files.h"

void CFrontEnd::ShowLoadGame() { ShowMainMenu(); }
void CFrontEnd::ShowMultiplayer() { ShowMainMenu(); }
void CFrontEnd::ShowTutorials(int32_t) { ShowMainMenu(); }
void CFrontEnd::ScanMultiplayerSavedGames() {}
void CFrontEnd::DeleteMultiplayerSavedGame(host::Window*) {}

// Slot s is the first file of "Saved Games" with the extension 0s; slot 12 is the auto-save.
void CFrontEnd::ScanSavedGames() {
    m_SavedGameCount = 0;
    m_AutoSavePresent = 0;
    for (int slot = 1; slot <= 12; ++slot) {
        char pattern[64];
        std::snprintf(pattern, sizeof pattern, "%s\\*.0%i", "Saved Games", slot);
        host::FileFinder finder;
        host::FindData found;
        if (!finder.findFirst(pattern, found, 0)) continue;
        m_SavedGameFiles[static_cast<size_t>(m_SavedGameCount)] = found.name;
        if (slot == 12) {
            m_AutoSavePresent = 1;
            m_AutoSavePosition = m_SavedGameCount;
        }
        ++m_SavedGameCount;
    }
}
