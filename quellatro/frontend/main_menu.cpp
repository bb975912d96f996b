// Page 1, the main menu: new game, continue, load, multiplayer, tutorials, hall of fame,
// credits and quit, and the check that the interface sheets are those of the current release.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/front_end.h"
#include "host/app.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/log.h"
#include "net/net_session.h"
#include "shell/display_device.h"
#include "shell/fast_copy.h"
#include "shell/shell_globals.h"

namespace {


// Builds the main menu as a column of buttons and turns a click into another page or a request
// left in m_GameSetup. Showing the menu disables the entries that have no saved game behind them,
// then checks the sizes of two sprite files and reports a mismatch in a message box. A click is
// matched by window pointer against m_MainMenu. Continue and Quit open no page: they set
// m_GameSetup.m_Kind, and Continue also stores the path of the game to load.
constexpr const char* kMainMenuBackground = "Graphics\\Menu\\Main Menu.bmp";
// The position of a caption is its control index, which the disabling in ShowMainMenu and the
// switch in OnMainMenuCommand rely on, so the order here must match those constants.
constexpr const char* kButtonTexts[CFrontEnd::kMainMenuControlCount] = {
    "New Game", "Continue Previous Game", "Load Game", "Multiplayer Game", "Tutorial", "Hall of Fame", "Credits",
    "Quit"};

// The sizes of the two interface sheets of the current release.
constexpr int64_t kRightScreen640Size = 381844;
constexpr int64_t kRightScreen800Size = 589594;

}  // namespace

void CFrontEnd::ShowMainMenu() {
    BeginPage(kMainMenuBackground);
    m_MainMenu.fill(nullptr);
    if (UseMmxCopies) AddSprite(m_pMenuButtons.get(), 10, 9, 434);
    CreateLabel("V1.3", 10, 10, 128, 45, kMenuWhite, kNoColour, m_pLargeFont.get());
    // The buttons stand 40 apart, which puts the first at y 87 and the last at 87 + 280 = 367.
    for (int i = 0; i < kMainMenuControlCount; ++i)
        m_MainMenu[i] = CreateButton(kButtonTexts[i], 224, 87 + 40 * i, 192, 24, kMenuButtonText, kMenuButtonHighlight,
                                     kMenuButtonShadow, kMenuButtonFrame, m_pLargeFont.get(), 0, 15);
    // OnMainMenuCommand indexes m_SavedGames with m_AutoSavePosition without a test of its own;
    // disabling the button is what keeps Continue from being chosen without an automatic save.
    if (!m_AutoSavePresent && m_MainMenu[kContinue]) host::enableWindow(*m_MainMenu[kContinue], false);
    if (m_SavedGameCount == 0 && m_MainMenu[kLoadGame]) host::enableWindow(*m_MainMenu[kLoadGame], false);
    if (m_pMainWindow) host::updateWindow(*m_pMainWindow);
    // Set before the check, because CheckInterfaceFiles clears it again when it has done the fade
    // itself.
    m_FadeInPending = true;
    CheckInterfaceFiles();
    m_Page = 1;
    HOST_LOG("frontend", Debug, "page 1");
    host::sayWaitingForPlayer("the main menu");
}

void CFrontEnd::CheckInterfaceFiles() {
    // A file that cannot be opened counts as a wrong size.
    const int64_t size640 = host::fileSize("graphics\\interface\\640\\LieutenantsRightScreen.spr");
    const int64_t size800 = host::fileSize("graphics\\interface\\800\\LieutenantsRightScreen.spr");
    if (size640 == kRightScreen640Size && size800 == kRightScreen800Size) return;
    // The message box holds up the page until it is answered, so the fade to the page's palette is
    // done here first and the pending one is dropped.
    if (g_pDisplayDevice) {
        g_pDisplayDevice->WaitVerticalBlank();
        g_pDisplayDevice->FadeToPalette(m_PagePalette.data(), 5);
    }
    m_FadeInPending = false;
    host::showCursor(true);
    host::messageBox(m_pMainWindow, "Sprite files have not been updated correctly, Please contact the online service.",
                     "VUD Update Error", host::MessageBoxButtons::Ok);
}

// Opening another page leaves the pointers of the destroyed buttons in m_MainMenu; the page test
// stops them from being handed out.
host::Window* CFrontEnd::MainMenuButton(int index) const {
    if (m_Page != 1 || index < 0 || index >= kMainMenuControlCount) return nullptr;
    return m_MainMenu[static_cast<size_t>(index)];
}

void CFrontEnd::OnMainMenuCommand(host::Window* control) {
    int which = -1;
    for (int i = 0; i < kMainMenuControlCount; ++i)
        if (m_MainMenu[static_cast<size_t>(i)] == control) which = i;
    switch (which) {
        case kNewGame:
            ClearElements();
            ShowNewGame();
            break;
        case kContinue: {
            m_GameSetup.FreeTexts();
            const std::string& autoSave = m_SavedGames[static_cast<size_t>(m_AutoSavePosition)].m_FileName;
            // Room for the folder, the backslash, the name and the closing zero: a name of 8
            // characters needs 11 + 1 + 8 + 1 = 21 bytes.
            const size_t n = std::strlen("Saved Games") + 1 + autoSave.size() + 1;
            m_GameSetup.m_pFileName = static_cast<char*>(std::malloc(n));
            if (m_GameSetup.m_pFileName)
                std::snprintf(m_GameSetup.m_pFileName, n, "%s\\%s", "Saved Games", autoSave.c_str());
            m_GameSetup.m_Kind = kGameSaved;
            break;
        }
        case kLoadGame:
            ClearElements();
            ShowLoadGame();
            break;
        case kMultiplayerGame:
            if (g_pNetSession && !g_pNetSession->m_bLobbyInterface)
                host::messageBox(m_pMainWindow, "Multiplayer requires DirectX V6 or later.", "Error",
                                 host::MessageBoxButtons::Ok, host::MessageBoxIcon::Exclamation);
            // The message only informs; the multiplayer page is opened after it all the same.
            OpenMultiplayerPage(false);
            break;
        case kTutorial:
            ClearElements();
            ShowTutorials(0);
            break;
        case kHallOfFame:
            ClearElements();
            ShowHallOfFameTop();
            break;
        case kCredits:
            ClearElements();
            PlayCredits();
            break;
        case kQuit:
            // The controls go before the fade, so that the screen fades without them, and the quit
            // request is set once the fade call has returned.
            ClearElements();
            if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
            m_GameSetup.m_Kind = kGameQuit;
            break;
        default:
            break;
    }
}
