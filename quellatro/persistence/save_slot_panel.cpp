#include "persistence/save_slot_panel.h"

#include <cstdio>

#include "city/city.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/window_manager.h"

int (*CSaveSlotPanel::s_pWriter)(const char* path) = nullptr;

namespace {

void CloseBox(int32_t& index) {
    if (index >= 0) CloseWindowAt(index);
    index = -1;
}

int OpenBox(CGameScreen* screen, const char* text, int buttonSet) {
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, ScreenWidth / 2 - 150, ScreenHeight / 2 - 40, 300, 80, -1);
    if (index < 0) return -1;
    static_cast<CMessageBox*>(GetWindowAt(index))->SetMessage(text, nullptr, buttonSet, screen);
    return index;
}

}  // namespace

void CSaveSlotPanel::WeeklySaveName(char* buffer, int size, int week, int network, const char* playerName) {
    const int next = week + 1;
    const char* ext = (week % 2 == 0) ? "011" : "012";
    if (network)
        std::snprintf(buffer, static_cast<size_t>(size), "%s\\%s Week %i.%s", "Multiplayer Saved Games",
                      playerName ? playerName : "", next, ext);
    else
        std::snprintf(buffer, static_cast<size_t>(size), "%s\\Week %i.%s", "Saved Games", next, ext);
}

int CSaveSlotPanel::WeeklySave(CGameScreen* screen) {
    if (g_pCity && g_pCity->m_bTutorial) return 1;
    if (!s_pWriter) {
        CloseBox(screen->m_nSavingBox);
        return 1;
    }
    char name[260];
    const int network = g_pNetSession && g_pNetSession->IsNetworkGame();
    WeeklySaveName(name, sizeof name, g_pCity ? g_pCity->m_WeekNumber : 0, network, nullptr);
    if (s_pWriter(name)) {
        CloseBox(screen->m_nSavingBox);
        return 1;
    }
    ShowSaveError(screen);
    return 0;
}

void CSaveSlotPanel::ShowSaving(CGameScreen* screen) {
    CloseBox(screen->m_nSavingBox);
    screen->m_nSavingBox = OpenBox(screen, "Saving game.", 9003);
}

void CSaveSlotPanel::ShowSaveError(CGameScreen* screen) {
    CloseBox(screen->m_nSavingBox);
    screen->m_nSavingBox =
        OpenBox(screen, "There was an error saving the game. Please check that you have sufficient disk space.", 0);
}
