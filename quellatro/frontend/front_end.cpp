// The front end's state and page machine: construction, the first build, the idle step, the
// main window's command, paint and minimise messages, the page backgrounds and the end.
#include "frontend/front_end.h"

#include <cstdlib>
#include <cstring>

#include "foundation/registry.h"
#include "host/controls.h"
#include "host/log.h"
#include "host/window.h"
#include "net/net_session.h"
#include "screens/face_set.h"
#include "shell/bmp.h"
#include "shell/cd_player.h"
#include "shell/display_device.h"
#include "shell/mixer_levels.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"

// Carries the menu from the first build to the choice of a game. Enter takes the palette, loads
// art and lists and shows the entry page; from then on OnCommand routes control messages by
// m_Page, and a page change runs between BeginPage and EndPage. EndPage marks a fade-in that Idle
// carries out later, so the caller has to keep calling Idle. Idle also polls the network session
// and hands out m_GameSetup, whose kind stays 0 while the player is still choosing. MakeCurrent
// publishes the object in g_pFrontEnd; neither the constructor nor Enter does so.
CFrontEnd* g_pFrontEnd = nullptr;
// A value of -1 means no slot; Enter drops the mark unless it opened one of the two hall-of-fame
// views.
int32_t HallOfFameHighlight = -1;

namespace {

// Set-ups of messages 8 and 9 that arrive while no front end exists.
PlayerSetup g_SpareSetups[4];

void WriteDword(const char* name, uint32_t value) { RegistryWriteDword(kQuellatroKey, name, value); }

}  // namespace

// The returned array changes when a front end becomes current or is destroyed, so callers must not
// keep the pointer across either event.
PlayerSetup* FrontEndPlayerSetups() { return g_pFrontEnd ? g_pFrontEnd->Setup().m_Players : g_SpareSetups; }

// The remap table starts as the identity, so remapping before a palette is built leaves pixel
// values as they are. The primary surface is borrowed, and stays null when no display device
// exists yet.
CFrontEnd::CFrontEnd(void* instance) : m_hInstance(instance) {
    m_Elements.reserve(100);
    if (g_pDisplayDevice) m_pPrimary = g_pDisplayDevice->GetPrimary();
    for (int i = 0; i < 256; ++i) m_RemapTable[i] = static_cast<uint8_t>(i);
}

CFrontEnd::~CFrontEnd() {
    StopNarration();
    m_pBackground.reset();
    // Controls are created with raw pointers to the two fonts, so they go before the fonts do.
    ClearElements();
    m_pLargeFont.reset();
    m_pSmallFont.reset();
    m_pPalette.reset();
    m_pPaletteBlock.reset();
    m_pMenuButtons.reset();
    m_pFlags.reset();
    if (m_pFaceSet) m_pFaceSet->Free();
    m_pFaceSet.reset();
    // The file name and description now belong to the application's copy of the set-up.
    m_GameSetup.m_pFileName = nullptr;
    m_GameSetup.m_pDescription = nullptr;
    GameSetup::DestroyPlayers(&m_GameSetup);
    // The test matters when another front end has been made current in the meantime: that one must
    // stay published.
    if (g_pFrontEnd == this) g_pFrontEnd = nullptr;
}

// Needs the remap table of the present palette and the main window to be set. The sets are loaded
// afresh before remapping, because a second pass over the same pixels would translate indices
// already translated. Pointers obtained earlier from MenuButtons, Flags or FaceSet die here.
void CFrontEnd::LoadMenuArt() {
    m_pMenuButtons = std::make_unique<CSpriteSet>("Graphics\\Menu\\Menu Buttons.spr");
    m_pMenuButtons->RemapAll(m_RemapTable.data());
    m_pFlags = std::make_unique<CSpriteSet>("Graphics\\Menu\\Flags.spr");
    m_pFlags->RemapAll(m_RemapTable.data());
    m_pFaceSet = std::make_unique<CFaceSet>(m_pMainWindow);
    m_pFaceSet->Load("graphics\\Menu\\Heads.dat", "graphics\\Menu\\", 64, 64);
}

void CFrontEnd::MakeCurrent(host::Window* mainWindow) {
    g_pFrontEnd = this;
    m_pMainWindow = mainWindow;
}

// The name is remembered, so a later call with null loads the same bitmap again. The palette step
// comes before RemapPixels because it rebuilds the table the pixels are translated with.
void CFrontEnd::SetBackground(host::Window* window, const char* bitmapName, int32_t takePalette) {
    if (bitmapName) m_BackgroundName = bitmapName;
    CBMP bitmap(m_BackgroundName.c_str());
    if (takePalette) {
        BuildPalette(window, &bitmap);
        if (g_pDisplayDevice) g_pDisplayDevice->BlackOut();
    }
    // The old surface goes before anything can fail, so after a failed load Paint finds no
    // background and skips the copy instead of showing the previous page.
    m_pBackground.reset();
    if (!bitmap.GetPixels() || !g_pDisplayDevice) return;
    bitmap.RemapPixels(m_RemapTable.data());
    SurfacePtr surface;
    if (!g_pDisplayDevice->CreateSurfaceFromBMP(bitmap, surface)) return;
    m_pBackground = surface;
    g_pDisplayDevice->BltRect(m_pBackground.get(), 0, 0, 0, 0, 640, 480);
}

void CFrontEnd::BeginPage(const char* bitmapName) {
    ClearElements();
    // The label's window goes with the elements just cleared, so the pointer must not outlive
    // them.
    m_SummaryLabel = nullptr;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    // Passing 0 keeps the palette already in use, which the loaded sprites were remapped to.
    SetBackground(m_pMainWindow, bitmapName, 0);
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, nullptr, true);
}

void CFrontEnd::EndPage(int32_t page) {
    if (m_pMainWindow) host::updateWindow(*m_pMainWindow);
    // The fade is only requested here; Idle starts it when the window has nothing left to paint.
    m_FadeInPending = true;
    m_Page = page;
    HOST_LOG("frontend", Debug, "page %d", page);
}

void CFrontEnd::Enter(host::Window* mainWindow, int entry) {
    m_pMainWindow = mainWindow;
    m_Entry = entry;
    // 1. A black screen on the GDI surface; the modes on offer.
    if (g_pDisplayDevice) g_pDisplayDevice->BlackOut();
    ProbeDisplayModes();
    if (g_pDisplayDevice) {
        g_pDisplayDevice->ClearScreen();
        g_pDisplayDevice->FlipToGDISurface();
    }
    // 2. The main menu's background gives the page palette.
    SetBackground(mainWindow, "Graphics\\Menu\\Main Menu.bmp", 1);
    // 3. Sprite sets and faces.
    LoadMenuArt();
    // Works on the face set, so it has to follow LoadMenuArt.
    CountHeads();
    // 4, 5. Hall of fame, lists, switches and saved games.
    LoadHallOfFame();
    LoadScenarioList();
    LoadMultiplayerScenarioList();
    LoadTutorialList();
    LoadStartupSwitches();
    ScanSavedGames();
    ScanMultiplayerSavedGames();
    if (g_pNetSession) g_pNetSession->CloseStatusDialogs();
    // 6. Interface music.
    if (g_pCDPlayer && !g_pCDPlayer->IsPlaying()) g_pCDPlayer->PlayNextTrack(0);
    // 7. Fonts.
    CreateFonts();
    // 8. A lobby launch opens the multiplayer page.
    if (TakeLobbyLaunch()) m_Entry = kLobbyEntry;
    // 9. The entry page.
    switch (m_Entry) {
        case 1:
            ShowScenarios();
            break;
        case 2:
            ShowHallOfFameTop();
            break;
        case 3:
            ShowHallOfFameNext();
            break;
        case 6:
            ShowTutorials(0);
            break;
        case kLobbyEntry:
            OpenMultiplayerPage(true);
            break;
        default:
            ShowMainMenu();
            break;
    }
    // Tests m_Entry rather than the argument: an entry of 2 turned into 5 by a lobby launch also
    // loses the highlight.
    if (m_Entry != 2 && m_Entry != 3) HallOfFameHighlight = -1;
    // 10.
    if (m_pMainWindow) host::updateWindow(*m_pMainWindow);
    m_FadeInPending = true;
    SetSystemCursor(1);
}

// Returns 1 for a lobby launch even if no settings could be decoded; 0 leaves the leader and
// options untouched.
int32_t CFrontEnd::TakeLobbyLaunch() {
    if (!g_pNetSession || !g_pNetSession->LaunchFromLobby()) return 0;
    CNetSession& session = *g_pNetSession;
    if (!session.m_LobbyPlayerName.empty()) {
        std::strncpy(m_Leader.m_FirstName, session.m_LobbyPlayerName.c_str(), sizeof m_Leader.m_FirstName - 1);
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand.
        m_Leader.m_FirstName[sizeof m_Leader.m_FirstName - 1] = 0;
        RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", m_Leader.m_FirstName);
    }
    if (session.m_bHost) {
        // Decoding works on a copy that starts from the present options, so a failed decode
        // changes neither memory nor registry.
        GameOptions launch = m_MultiplayerOptions;
        if (DecodeLaunchSettings(&launch)) {
            // The launch data come from outside: each ranged value is kept inside its range.
            ClampGameOptions(launch);
            m_MultiplayerOptions = launch;
            const GameOptions& o = m_MultiplayerOptions;
            WriteDword("DEFAULT_MULTIPLAYER_GAMETYPE", o.m_GameType);
            WriteDword("DEFAULT_MULTIPLAYER_SGPOWER", static_cast<uint32_t>(o.m_PowerGoal));
            WriteDword("DEFAULT_MULTIPLAYER_SGWEALTH", static_cast<uint32_t>(o.m_WealthGoal));
            WriteDword("DEFAULT_MULTIPLAYER_SGTERRITORY", static_cast<uint32_t>(o.m_TerritoryGoal));
            WriteDword("DEFAULT_MULTIPLAYER_ECONOMY", o.m_Economy);
            WriteDword("DEFAULT_MULTIPLAYER_OPPONENTS", o.m_Opponents);
            WriteDword("DEFAULT_MULTIPLAYER_MONEY", static_cast<uint32_t>(o.m_StartingMoney));
            WriteDword("DEFAULT_MULTIPLAYER_HOODS", static_cast<uint32_t>(o.m_StartingHoods));
            WriteDword("DEFAULT_MULTIPLAYER_TERRITORY", static_cast<uint32_t>(o.m_StartingBusinesses));
            // Game type 4 with scenario index 2 selects entry 2 of the list; with another type the
            // call gets -1, which forgets an earlier choice.
            SelectMultiplayerScenario(o.m_GameType == 4 ? o.m_ScenarioIndex : -1);
        }
    } else {
        m_MultiplayerOptions.m_GameType = 0;
        WriteDword("DEFAULT_MULTIPLAYER_GAMETYPE", 0);
        // A description left over would make Idle report a scenario when the network game starts,
        // so it is freed and cleared.
        std::free(m_GameSetup.m_pDescription);
        m_GameSetup.m_pDescription = nullptr;
    }
    return 1;
}

int32_t CFrontEnd::Idle(GameSetup& out) {
    // 1. Fade in once every control has painted.
    if (m_FadeInPending && m_pMainWindow) {
        host::Rect dirty;
        // While part of the window still awaits painting the flag stays set, and the next idle
        // step tries again.
        if (!host::getUpdateRect(*m_pMainWindow, dirty)) {
            if (g_pDisplayDevice) {
                g_pDisplayDevice->WaitVerticalBlank();
                g_pDisplayDevice->FadeToPalette(m_PagePalette.data(), 5);
            }
            m_FadeInPending = false;
        }
    }
    // 2. Page 17: the start once nobody is awaited any more.
    if (m_Page == 17) IdleMultiplayerLoad();
    // 3. Page 18: the buttons once the slide's narration has ended.
    if (m_Page == 18) IdleOverview();
    // 4. The host's start of a network game ends the front end.
    if (g_pNetSession && g_pNetSession->Poll() == 1) {
        m_GameSetup.m_Options = m_MultiplayerOptions;
        // The order decides the kind: a resumed session counts as a saved game even if a
        // description is set, and only then does a description mean a scenario.
        if (g_pNetSession->m_bResumedGame)
            m_GameSetup.m_Kind = kGameSaved;
        else if (m_GameSetup.m_pDescription)
            m_GameSetup.m_Kind = kGameScenario;
        else
            m_GameSetup.m_Kind = kGameNew;
        ClearElements();
        if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    }
    // 5. The caller's copy; its texts are the front end's until the front end ends.
    out = m_GameSetup;
    return m_GameSetup.m_Kind;
}

void CFrontEnd::Leave() {
    SetSystemCursor(0);
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    m_pBackground.reset();
}

void CFrontEnd::OnCommand(int /*controlId*/, host::Window* control, int notification) {
    // Messages from windows outside the present page's element list, such as a control already
    // cleared, stop here.
    if (!control || !FindElement(control)) return;
    // Pages sharing a handler are the single-player and multiplayer forms, or the two hall-of-fame
    // views. Where a handler takes no notification code, most cases filter for 0 here, so that a
    // field's change message (768) is not taken for a click.
    switch (m_Page) {
        case 1:
            OnMainMenuCommand(control);
            break;
        case 2:
        case 3:
            if (notification == 0) OnHallOfFameCommand(control);
            break;
        case 4:
            OnNewGameCommand(control);
            break;
        case 5:
            OnDetailsCommand(control, notification);
            break;
        case 6:
        case 13:
            // Their buttons and scroll bars act on clicks and changes; the value fields are read-only.
            if (notification == 0) OnOptionsCommand(control);
            break;
        case 7:
        case 14:
            OnScenarioCommand(control, notification);
            break;
        case 8:
        case 15:
            if (notification == 0) OnShortGameCommand(control);
            break;
        case 9:
        case 16:
            if (notification == 0) OnAdvancedCommand(control);
            break;
        case 10:
        case 17:
            OnLoadCommand(control, notification);
            break;
        case 11:
            OnTutorialCommand(control, notification);
            break;
        case 12:
            OnMultiplayerCommand(control, notification);
            break;
        case 18:
            if (notification == 0) OnOverviewCommand(control);
            break;
        default:
            break;
    }
}

void CFrontEnd::Paint(const host::Rect& rect) {
    // A rectangle such as 0, 0, 0, 0 means there is nothing to paint.
    if (rect.left == 0 && rect.right == 0) return;
    if (g_pDisplayDevice) {
        if (g_pDisplayDevice->clipper && m_pMainWindow) g_pDisplayDevice->clipper->setWindow(m_pMainWindow);
        if (m_pBackground)
            g_pDisplayDevice->BltRect(m_pBackground.get(), rect.left, rect.top, rect.left, rect.top, rect.right,
                                      rect.bottom);
    }
    // Portraits and sprites go over the background just copied, sprites last, so a sprite covers a
    // portrait where they overlap.
    DrawPortraits(rect);
    DrawSprites(rect);
}

void CFrontEnd::OnMinimise() {
    m_RestorePending = true;
    // The game's levels are saved before the original ones return; the other way round, the
    // original levels would be recorded as the game's.
    MixerSaveGame();
    MixerRestoreOriginal();
}
