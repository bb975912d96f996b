// The load pages: page 10 lists the single-player saved games and starts one; page 17 lists
// the multiplayer saved games, resumes the chosen one's session and lets its host wait for the
// other players.
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/front_end.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "net/net_session.h"

void CFrontEnd::ShowLoadGame() { BuildLoadPage(10); }
void CFrontEnd::ShowMultiplayerLoadGame() { BuildLoadPage(17); }

void CFrontEnd::BuildLoadPage(int32_t page) {
    BeginPage("Graphics\\Menu\\Load Game.bmp");
    m_LoadPage.fill(nullptr);
    m_LoadDescriptionLabel = nullptr;
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Load Game", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    m_LoadPage[kLoadGameButton] = CreateButton("Load Game", 64, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                               kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    if (m_LoadPage[kLoadGameButton]) host::enableWindow(*m_LoadPage[kLoadGameButton], false);
    m_LoadPage[kLoadCancel] = CreateButton("Cancel", 448, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                           kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    m_LoadPage[kLoadList] = CreateListBox(64, 38, 512, 180, kMenuWhite, kMenuBlack, font);
    if (page == 17)
        FillMultiplayerSavedGameList(m_LoadPage[kLoadList]);
    else
        FillSavedGameList(m_LoadPage[kLoadList]);
    EndPage(page);
}

host::Window* CFrontEnd::LoadControlWindow(int index) const {
    if ((m_Page != 10 && m_Page != 17) || index < 0 || index >= kLoadControlCount) return nullptr;
    return m_LoadPage[static_cast<size_t>(index)];
}

void CFrontEnd::OnLoadCommand(host::Window* control, int notification) {
    const bool multiplayer = m_Page == 17;
    host::Window* listBox = m_LoadPage[kLoadList];
    const int32_t selection = ListSelection(listBox);
    const int32_t count = multiplayer ? static_cast<int32_t>(m_MultiplayerSavedGames.size()) : m_SavedGameCount;
    // The other players' names come from the session once it has them.
    auto forgetOtherPlayers = [&] {
        for (int p = 1; p < 4; ++p) m_GameSetup.m_Players[p].m_FirstName[0] = 0;
    };
    auto load = [&] {
        if (selection < 0 || selection >= count) return;
        if (multiplayer) {
            ResumeMultiplayerSavedGame(selection);
            return;
        }
        m_GameSetup.FreeTexts();
        m_GameSetup.m_pFileName =
            GameSetup::HeapText(std::string("Saved Games\\") + m_SavedGames[static_cast<size_t>(selection)].m_FileName);
        m_GameSetup.m_Kind = kGameSaved;
    };
    if (control == listBox) {
        if (notification == 1) {
            if (selection < 0 || selection >= count) return;
            DropLabel(m_LoadDescriptionLabel);
            if (multiplayer) forgetOtherPlayers();
            std::string text;
            if (multiplayer)
                DescribeMultiplayerSavedGame(selection, text);
            else
                DescribeSavedGame(selection, text);
            ShowDescription(m_LoadDescriptionLabel, text.c_str(), m_LoadPage[kLoadGameButton]);
        } else if (notification == 2) {
            DropLabel(m_LoadDescriptionLabel);
            if (multiplayer) forgetOtherPlayers();
            load();
        }
        return;
    }
    if (notification != 0) return;
    if (control == m_LoadPage[kLoadGameButton]) {
        load();
    } else if (control == m_LoadPage[kLoadCancel]) {
        ClearElements();
        m_LoadPage.fill(nullptr);
        m_LoadDescriptionLabel = nullptr;
        if (!multiplayer) {
            ShowMainMenu();
            return;
        }
        ShowRefreshedMultiplayer();
        forgetOtherPlayers();
    }
}

void CFrontEnd::ResumeMultiplayerSavedGame(int32_t position) {
    const std::string path =
        std::string("Multiplayer Saved Games\\") + m_MultiplayerSavedGames[static_cast<size_t>(position)].m_FileName;
    m_GameSetup.FreeTexts();
    m_GameSetup.m_pFileName = GameSetup::HeapText(path);
    host::setCursor(host::CursorShape::Wait);
    // The session reports its own failures; the page then stays as it is.
    const int resumed = g_pNetSession ? g_pNetSession->ResumeSession(m_GameSetup.m_pFileName) : 0;
    host::setCursor(host::CursorShape::Arrow);
    if (!resumed || !g_pNetSession->m_bHost) return;
    g_pNetSession->ShowConnectionsDialog(m_pMainWindow);
    g_pNetSession->UpdateConnectionsCount();
    if (m_pMainWindow) host::enableWindow(*m_pMainWindow, false);
}

void CFrontEnd::IdleMultiplayerLoad() {
    if (!g_pNetSession) return;
    CNetSession& session = *g_pNetSession;
    // The host: everyone of the saved game is back.
    if (m_ConnectionsAwaited == 0 && session.m_hWaitingDialog) {
        m_ConnectionsAwaited = 999;
        if (m_pMainWindow) host::enableWindow(*m_pMainWindow, true);
        session.CloseWaitingDialog();
        session.SubmitPlayerSetup();
    }
    // A client of a resumed game whose slot the host has taken back in: the slot table shows
    // the gang of its saved game and its colour again. (Nothing before the game sets a joined
    // player's ready and loaded flags, so waiting for those would never end; and a set-up sent
    // before the colour comes back is one the host cannot place.)
    if (session.m_bResumedGame && !session.m_bHost && m_ConnectionsAwaited == 0) {
        const int slot = session.FindSlot(session.GetOwnPlayerId());
        const auto inRange = [](uint8_t v) { return v >= 1 && v <= 4; };
        if (slot >= 0 && inRange(session.m_Slots[slot].m_Colour) && inRange(session.m_Slots[slot].m_Gang)) {
            session.SubmitPlayerSetup();
            m_ConnectionsAwaited = 999;
        }
    }
}
