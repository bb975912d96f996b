// The session start.
#include "shell/session.h"

#include "city/city.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "foundation/registry.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/sysinfo.h"
#include "map/shot_impact.h"
#include "map/tile_effect.h"
#include "movement/route.h"
#include "net/net_session.h"
#include "people/action.h"
#include "persistence/save_slot_panel.h"
#include "screens/face_set.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/construction_sound.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/draw_record.h"
#include "shell/game_constants.h"
#include "shell/game_file.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/video_player.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"

SessionStartRecord g_SessionStart;
uint8_t BombAnyone = 0;
uint8_t DiagnosticSwitch = 0;
int32_t InterfaceWindow = -1;

namespace {

CConstructionSound* g_pConstructionSound = nullptr;

bool IsNetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

void ApplyPlayerSetup(GameSetup& setup) {
    SessionTrace("ApplyPlayerSetup");
    if (g_pNetSession) g_pNetSession->ApplyPlayerSetup(setup);
}

void FormatPlayerNames() {
    SessionTrace("FormatPlayerNames");
    if (g_pNetSession) g_pNetSession->FormatPlayerNames();
}

// The loading's own objects go on success and failure alike; a failure also puts the display
// back to the front end's mode.
void CleanUpLoading(bool failed) {
    if (g_pConstructionSound) {
        g_pConstructionSound->Stop();
        delete g_pConstructionSound;
        g_pConstructionSound = nullptr;
    }
    if (g_pCDPlayer) g_pCDPlayer->PlayCurrentTrack();
    CloseCityVideo();
    if (failed && g_pDisplayDevice) g_pDisplayDevice->SetResolution(640, 480);
    SessionTrace("CleanUpLoading %d", failed ? 1 : 0);
}

int Fail() {
    CleanUpLoading(true);
    delete g_pCity;
    g_pCity = nullptr;
    SessionTrace("StartSession failed");
    return 0;
}

uint32_t ReadSetting(const char* name, uint32_t fallback) {
    uint32_t value = fallback;
    RegistryReadDword(kQuellatroKey, name, &value);
    return value;
}

// Tutorials and world files get their streets named too; the names do not decide whether the
// game starts. A player's saved game keeps the names it was saved with: naming its streets
// afresh would rename them under the player and draw from the game's random numbers, so the
// loaded game would not go on as the saved one.
void LoadStreetNames(city& world) { world.LoadStreetNames("Data\\street.ver", "Data\\street.hor"); }

}  // namespace

int BuildStartWorld(city& world) {
    GameSetup& setup = g_GameSetup;
    const char* file = g_SessionStart.m_FileName.c_str();
    switch (g_SessionStart.m_Kind) {
        case kGameNew: {
            ApplyPlayerSetup(setup);
            // A restart builds the same city again from this seed.
            const uint32_t seed = GameRandomState();
            const int ok = world.NewCity("Data\\economics.txt") &&
                           world.LoadStreetNames("Data\\street.ver", "Data\\street.hor");
            world.m_InitialSeed = seed;
            world.m_FaceSeed = static_cast<int32_t>(seed);
            FormatPlayerNames();
            return ok;
        }
        case kGameSaved: {
            const int ok = world.Load(file);
            // The saved gang colours into the set-up, where the gangs read theirs.
            if (ok && IsNetworkGame()) ApplyPlayerSetup(setup);
            return ok;
        }
        case kGameScenario: {
            if (IsNetworkGame()) ApplyPlayerSetup(setup);
            const int ok = world.LoadWorld(file);
            world.SetGangLeaderNames(setup);
            if (IsNetworkGame()) FormatPlayerNames();
            if (ok) LoadStreetNames(world);
            return ok;
        }
        case kGameTutorial: {
            // The saved game of a tutorial carries its own first player; the local player's
            // choice is kept.
            const PlayerSetup local = setup.m_Players[0];
            const int ok = world.Load(file);
            setup.m_Players[0] = local;
            world.SetGangLeaderNames(setup);
            world.m_bTutorial = 1;
            if (ok) LoadStreetNames(world);
            return ok;
        }
        default:
            return 1;
    }
}

const char* CityVideoName(int width) {
    if (width == 640) return "Video\\City640.smk";
    if (width == 800) return "Video\\City800.smk";
    return "Video\\City1024.smk";
}

void OpenCityVideo() {
    CloseCityVideo();
    g_pVideoPlayer = new CVideoPlayer;
    g_pVideoPlayer->SetDirectDraw(g_pDisplayDevice ? g_pDisplayDevice->GetDirectDraw() : nullptr);
    g_pVideoPlayer->SetDirectSound(g_pDirectSound ? g_pDirectSound->GetInterface() : nullptr);
    const char* name = CityVideoName(ScreenWidth);
    const int opened = g_pVideoPlayer->Open(name);
    SessionTrace("OpenCityVideo %s %d", name, opened);
}

void CloseCityVideo() {
    if (!g_pVideoPlayer) return;
    g_pVideoPlayer->Close();
    delete g_pVideoPlayer;
    g_pVideoPlayer = nullptr;
}

void PreparePools() {
    PoolReserve();
    SessionTrace("PoolReserve");
    // The end of the previous game emptied the registry, so every game registers the heads
    // again.
    PoolRegisterFreeList(CTileEffect::FreeListHead());
    SessionTrace("PoolRegisterFreeList CTileEffect");
    PoolRegisterFreeList(CDrawRecord::FreeListHead());
    SessionTrace("PoolRegisterFreeList CDrawRecord");
    PoolRegisterFreeList(CShotImpact::FreeListHead());
    SessionTrace("PoolRegisterFreeList CShotImpact");
    PoolRegisterFreeList(CRouteStep::FreeListHead());
    SessionTrace("PoolRegisterFreeList CRouteStep");
    PoolRegisterFreeList(CAction::FreeListHead());
    SessionTrace("PoolRegisterFreeList CAction");
}

int PumpLoadingVideo() { return g_pVideoPlayer ? g_pVideoPlayer->ShowFrame() : 0; }

int StartSession() {
    host::Window* mainWindow = g_hMainWindow;
    SessionTrace("StartSession %d", g_GameSetup.m_Kind);

    OpenCityVideo();
    PumpLoadingVideo();
    PumpLoadingVideo();

    if (g_pCDPlayer) g_pCDPlayer->Stop();

    g_pConstructionSound = new CConstructionSound;
    g_pConstructionSound->Load();
    g_pConstructionSound->Start();
    SessionTrace("CConstructionSound started");

    PreparePools();
    // Saves killed mid-write in an earlier run left temporary files beside the saved games.
    CSaveSlotPanel::RecoverInterruptedSaves();

    // A set left by a failed start is replaced, not leaked.
    if (g_pFaceSet) {
        g_pFaceSet->Free();
        delete g_pFaceSet;
    }
    g_pFaceSet = new CFaceSet(mainWindow);
    g_pFaceSet->Load("graphics\\Interface\\640\\Heads.dat", "graphics\\Interface\\640\\", 64, 64);

    const int constantsRead = LoadConstants();
    SessionTrace("LoadConstants %d", constantsRead);
    if (!constantsRead) return Fail();

    g_pCity = new city(mainWindow);
    city& world = *g_pCity;
    world.m_PsychoMode = 0;
    world.m_ComputerAi = static_cast<int32_t>(ReadSetting("COMPUTER_AI", 1));
    BombAnyone = static_cast<uint8_t>(ReadSetting("BOMB_ANYONE", 0));
    world.m_MapInsets[0] = ScreenWidth == 640 ? 35 : 45;
    world.m_MapInsets[1] = ScreenWidth == 640 ? 35 : 10;

    // The start goes on when either the manoeuvres or the map graphics could be read.
    const int script = world.LoadNamesAndVehicleScript();
    const int graphics = world.LoadMapGraphics();
    if (!script && !graphics) return Fail();

    world.LoadSpriteDefinitions((host::systemDefaultLangId() & 0x3FF) == 7);

    if (g_pNetSession) {
        g_pNetSession->SeedGame();
        SessionTrace("SeedGame");
    }

    g_SessionStart.m_Kind = g_GameSetup.m_Kind;
    g_SessionStart.m_FileName = g_GameSetup.m_pFileName ? g_GameSetup.m_pFileName : "";
    g_SessionStart.m_bWorldFile = g_GameSetup.m_Kind == kGameScenario;
    if (!BuildStartWorld(world)) {
        const int failed = Fail();
        // A saved game chosen from the main menu that does not load says so, with the load
        // screen's words, before the front end comes back.
        if (g_GameSetup.m_Kind == kGameSaved)
            ShowShellMessage("The save game file is corrupt. Please quit Quellatro and start again.", "Quellatro",
                             host::MessageBoxIcon::Stop);
        return failed;
    }

    const int width = ScreenWidth;
    const int height = ScreenHeight;
    if (g_pInput) {
        g_pInput->SetCursorArea(host::Rect{0, 0, width, height});
        g_pInput->SetCursorPosition(width / 2, height / 2);
    }
    world.m_WeekEnding = 1;
    InitWindowManager(ThreadedPointerDrawing);
    LoadWindowSprites(mainWindow);
    delete g_pClock;
    g_pClock = new CClock;
    g_pClock->Create(mainWindow, width - 100, height - 100);
    PumpLoadingVideo();
    const int mapWindow = CreateGameWindow(mainWindow, 2, 0, 0, width - 8, height - 25, -1);
    SetWindowClickable(mapWindow, 0);
    SetWindowIconStrip(mapWindow, 1);
    WorldActive = 1;
    DiagnosticSwitch = 0;
    world.StartWeekClock();
    if (g_pSoundManager) g_pSoundManager->StopAll();

    // The pointer thread settles meanwhile.
    WindowManagerBusy = 1;
    const uint32_t start = host::tickCount();
    SessionTrace("busy wait");
    while (host::tickCount() - start < 1000) host::sleepMs(0);

    if (ThreadedSimulation) {
        StartSimulationThread();
        SessionTrace("StartSimulationThread");
    } else {
        world.m_NoThread = 1;
    }
    SetWindowLayer(1);
    WindowManagerBusy = 0;
    InterfaceWindow = CreateGameWindow(nullptr, 13, 0, 0, width, height, -1);

    CleanUpLoading(false);
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
    RefreshScreen();
    world.StartWeekClock();
    AppState = 10;
    world.m_GameOver = 0;
    if (g_pNetSession) g_pNetSession->EnableChat(1);
    SessionTrace("StartSession ready");
    return 1;
}
