#include "persistence/save_slot_panel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "city/city.h"
#include "host/files.h"
#include "frontend/game_setup.h"
#include "shell/app_state.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/window_manager.h"

namespace {

int SaveCity(const char* path) { return g_pCity ? g_pCity->Save(path) : 0; }

std::string g_LastMessage;

void CloseBox(int32_t& index) {
    if (index >= 0) CloseWindowAt(index);
    index = -1;
}

int OpenBox(CGameScreen* screen, const char* text, int buttonSet, bool modal = false) {
    g_LastMessage = text;
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, ScreenWidth / 2 - 150, ScreenHeight / 2 - 40, 300, 80, -1);
    if (index < 0) return -1;
    auto* box = static_cast<CMessageBox*>(GetWindowAt(index));
    if (modal) box->SetModalMessage(text, nullptr, buttonSet, screen);
    else box->SetMessage(text, nullptr, buttonSet, screen);
    return index;
}

}  // namespace

int (*CSaveSlotPanel::s_pWriter)(const char* path) = SaveCity;

const char* CSaveSlotPanel::LastMessage() { return g_LastMessage.c_str(); }

int CSaveSlotPanel::SlotPath(char* buffer, int size, const char* folder, const char* name, int slot) {
    if (size > 0) buffer[0] = '\0';
    if (!name || !*name || slot < 1 || slot > 12) return 0;
    if (std::strpbrk(name, "\\/:") || std::strstr(name, "..")) return 0;
    const int n = std::snprintf(buffer, static_cast<size_t>(size), "%s\\%s.0%i", folder, name, slot);
    if (n < 0 || n >= size) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    return 1;
}

namespace {
// A save folder the player deleted (or an installation without one) is made again rather than
// failing every save with the disk-space message.
void MakeSaveFolder(const char* folder) {
    if (!host::isDirectory(folder)) host::createDirectory(folder);
}
}  // namespace

int CSaveSlotPanel::Save(CGameScreen* screen, const char* name, int slot) {
    const int network = g_pNetSession && g_pNetSession->IsNetworkGame();
    const char* folder = network ? "Multiplayer Saved Games" : "Saved Games";
    MakeSaveFolder(folder);
    char path[260];
    const int ok = SlotPath(path, sizeof path, folder, name, slot) && g_pCity && g_pCity->Save(path);
    if (!ok) OpenBox(screen, "There was a problem saving the game, please make sure you have enough disk space.", 9000);
    return ok;
}

int CSaveSlotPanel::Load(CGameScreen* screen, const char* name, int slot) {
    char path[260];
    const int ok = SlotPath(path, sizeof path, "Saved Games", name, slot) && g_pCity && g_pCity->Load(path);
    if (ok) {
        OpenBox(screen, "Game loaded successfully.", 0, true);
        return 1;
    }
    OpenBox(screen, "The save game file is corrupt. Please quit Quellatro and start again.", 9000, true);
    RestoreStart();
    return 0;
}

int CSaveSlotPanel::RestoreStart() {
    city* c = g_pCity;
    if (!c) return 0;
    GameSetup& setup = g_GameSetup;
    // The start file is copied: the loads below replace the set-up's texts.
    const std::string start = setup.m_pFileName ? setup.m_pFileName : "";
    if (!start.empty()) {
        if (setup.m_Kind == kGameTutorial || setup.m_Kind == kGameSaved) {
            if (c->Load(start.c_str())) {
                if (setup.m_Kind == kGameTutorial) {
                    c->SetGangLeaderNames(setup);
                    c->m_bTutorial = 1;
                }
                return 1;
            }
        } else if (setup.m_Kind == kGameScenario && c->LoadWorld(start.c_str())) {
            c->SetGangLeaderNames(setup);
            return 1;
        }
    }
    return c->NewCity("Data\\economics.txt") && c->LoadStreetNames("Data\\street.ver", "Data\\street.hor");
}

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
    MakeSaveFolder(network ? "Multiplayer Saved Games" : "Saved Games");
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
