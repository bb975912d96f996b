// The application state machine and the simulation thread.
#include "shell/app_state.h"

#include <cstdio>
#include <thread>

#include "city/city.h"
#include "foundation/pools.h"
#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/launch.h"
#include "host/log.h"
#include "host/window.h"
#include "net/first_run.h"
#include "net/net_session.h"
#include "screens/face_set.h"
#include "shell/app_main.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/suspend.h"
#include "shell/system_startup.h"
#include "shell/video_player.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

// -1 matches no case in RunAppState, so nothing runs until the window's create message sets 0.
int32_t AppState = -1;
uint8_t FrontEndStartPage = 0;
GameSetup g_GameSetup;
int32_t ThreadedSimulation = 0;
int32_t ThreadPrioritySwitch = 0;
int32_t ThreadedPointerDrawing = 0;
std::atomic<int32_t> WorldActive{0};
int32_t OnlineServiceFlag = 0;
int32_t IntroPlayedFlag = 0;
char* QueuedCutScene = nullptr;

namespace {

constexpr uint8_t kTopSpeed = 10;
constexpr uint32_t kStepMs = 30;
constexpr uint32_t kBurstMs = 400;

// Indexed by the city's end code less 2, and also used as the video file names, so both the order
// and the spelling matter.
const char* const kOutcomeNames[14] = {"Eliminate Competition", "Become Mayor", "Go Straight",   "Win Money",
                                       "Win Territory",         "Win Power",    "Killed",        "Bankrupt",
                                       "Prison",                "Chair",        "Lose Election", "Lose Money",
                                       "Lose Territory",        "Lose Power"};

// Static because QueuedCutScene points into it after EndGame has returned.
char g_CutSceneBuffer[100];
uint32_t g_NextMainThreadStep = 0;
int32_t g_InterfaceShown = 0;
// Frames seen at window layer 0 since the interface was last noted as shown; RunGameFrame acts on
// the second.
int32_t g_LayerCount = 0;

std::thread g_SimulationThread;
// Says that the game owns a simulation thread, even while that thread is stopped for a time.
std::atomic<bool> g_SimulationHandle{false};
// The request to run, written by the controlling side; g_RunningFlag is the thread's own answer
// that it is inside its loop.
std::atomic<int32_t> g_RunFlag{0};
std::atomic<int32_t> g_RunningFlag{0};
std::atomic<int> g_ThreadPriority{static_cast<int>(host::ThreadPriority::Normal)};

void SimulationThread() {
    int applied = -1;
    while (g_RunFlag.load()) {
        g_RunningFlag = 1;
        // A new priority is only stored by others; the thread applies it to itself on its next
        // pass.
        const int wanted = g_ThreadPriority.load();
        if (wanted != applied) {
            host::setThreadPriority(static_cast<host::ThreadPriority>(wanted));
            applied = wanted;
        }
        SimulationStep();
    }
    g_RunningFlag = 0;
}

// One tick of the game. With a simulation thread it runs under WorldLock; the main thread calls it
// without the lock, only when no such thread exists.
void WorldTicks() {
    if (g_pNetSession) g_pNetSession->Tick();
    if (g_pCity) g_pCity->Tick();
}

int32_t OpenVideo(const char* fileName) {
    const int32_t opened = g_pVideoPlayer ? g_pVideoPlayer->Open(fileName) : 0;
    HOST_LOG("session", Debug, "video %s %s", fileName, opened ? "playing" : "not opened");
    return opened;
}

void NewVideoPlayer() {
    g_pVideoPlayer = new CVideoPlayer();
    if (g_pDisplayDevice) g_pVideoPlayer->SetDirectDraw(g_pDisplayDevice->GetDirectDraw());
    if (g_pDirectSound) g_pVideoPlayer->SetDirectSound(g_pDirectSound->GetInterface());
}

// When no input can be read the globals keep their last values. The drag state is read but not
// passed on.
void ReadMouseGlobals() {
    if (!g_pInput) return;
    host::Point position;
    int32_t left = 0, right = 0, doubleClick = 0, drag = 0;
    if (!g_pInput->ReadMouse(&position, &left, &right, &doubleClick, &drag)) return;
    MouseX = position.x;
    MouseY = position.y;
    g_LeftButtonState = left;
    MouseRightButton = right;
    MouseDoubleClick = doubleClick;
}

// After a game: the front end, or the exit when the network session asks for it.
int32_t StateAfterGame() { return g_pNetSession && g_pNetSession->m_bLobby ? 13 : 6; }

void FlipToGdi() {
    if (g_pDisplayDevice) g_pDisplayDevice->FlipToGDISurface();
}

void StateDisplay() {
    RunFirstTimeSetup(g_hInstance);
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
    if (g_hMainWindow) {
        // The black brush and the erasing repaint cover the window during the mode change;
        // StateSurfaces takes the brush away again.
        host::setClassBackground(*g_hMainWindow, host::ClassBrush::Black);
        host::invalidateRect(*g_hMainWindow, nullptr, true);
    }
    if (g_pDisplayDevice) g_pDisplayDevice->SetResolution(640, 480);
    AppState = 2;
}

void StateSurfaces() {
    // Stays in this state, pass after pass, until a paint clears SuspendedFlag.
    if (SuspendedFlag) return;
    if (!g_pDisplayDevice) {
        AppState = 13;
        return;
    }
    g_pDisplayDevice->ClearScreen();
    g_pDisplayDevice->ReleaseSurfaces();
    if (g_hMainWindow) host::setClassBackground(*g_hMainWindow, host::ClassBrush::None);
    // On failure the device is deleted and its pointer cleared before the box appears, since
    // paints handled meanwhile test that pointer.
    if (!g_pDisplayDevice->InitMode(g_hMainWindow, 640, 480)) {
        g_pDisplayDevice->ReleaseAll();
        delete g_pDisplayDevice;
        g_pDisplayDevice = nullptr;
        host::messageBox(g_hMainWindow, "Sorry..\n\nUnable to start game as I can't access the direct draw driver.",
                         "Error...", host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
        AppState = 13;
        return;
    }
    AppState = 3;
}

// Starts the logo video. A lobby launch, or a logo that does not open, goes straight to state 5
// and so skips the intro as well.
void StateLogo() {
    g_pVideoPlayer = new CVideoPlayer();
    if (IsLobbyLaunched()) {
        AppState = 5;
        return;
    }
    if (g_pDisplayDevice) g_pVideoPlayer->SetDirectDraw(g_pDisplayDevice->GetDirectDraw());
    if (g_pDirectSound) g_pVideoPlayer->SetDirectSound(g_pDirectSound->GetInterface());
    char name[64];
    std::snprintf(name, sizeof name, "%c:\\Video\\Vorsk.smk", VideoDrive);
    AppState = OpenVideo(name) ? 4 : 5;
}

// Serves both opening videos: when the logo ends the flag is still 0, so the intro is opened; when
// that ends the flag is 1 and the state moves on.
void StateVideos() {
    ReadMouseGlobals();
    if (g_pVideoPlayer && g_pVideoPlayer->PlayFrame()) return;
    if (IntroPlayedFlag) {
        AppState = 5;
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "%c:\\Video\\Intro.smk", VideoDrive);
    IntroPlayedFlag = 1;
    if (!OpenVideo(name)) AppState = 5;
}

void StateCloseVideo() {
    CloseCityVideo();
    FlipToGdi();
    AppState = 6;
}

// The session and the front end are made only if absent, so a session that is still there after a
// game is used again.
void StateFrontEndStart() {
    if (g_pDisplayDevice) g_pDisplayDevice->AttachClipper();
    if (!g_pNetSession) g_pNetSession = new CNetSession(g_hInstance);
    if (!g_pFrontEnd) g_pFrontEnd = new CFrontEnd(g_hInstance);
    g_pFrontEnd->MakeCurrent(g_hMainWindow);
    g_pFrontEnd->Enter(g_hMainWindow, FrontEndStartPage);
    g_GameSetup.FreeTexts();
    AppState = 7;
}

// The state stays at 7 until Idle reports a choice.
void StateFrontEnd() {
    if (!g_pFrontEnd) return;
    switch (g_pFrontEnd->Idle(g_GameSetup)) {
        case kGameQuit:
            AppState = 13;
            break;
        case kGameOnlineService:
            OnlineServiceFlag = 1;
            AppState = 13;
            break;
        case kGameNew:
        case kGameSaved:
        case kGameScenario:
        case kGameTutorial:
            AppState = 8;
            break;
        default:
            break;
    }
}

void StateResolution() {
    if (g_pFrontEnd) {
        g_pFrontEnd->Leave();
        delete g_pFrontEnd;
        g_pFrontEnd = nullptr;
    }
    if (g_pDisplayDevice) {
        g_pDisplayDevice->DetachClipper();
        g_pDisplayDevice->ClearScreen();
    }
    uint32_t resolution = 0;
    const bool network = g_pNetSession && g_pNetSession->IsNetworkGame();
    // Only 800 and 1024 are recognised; any other value, such as 1280 or the initial 0, gives 640
    // by 480.
    RegistryReadDword(kQuellatroKey, network ? "DEFAULT_MULTIPLAYER_SCREENRES" : "DEFAULT_SCREENRES", &resolution);
    int32_t width = 640, height = 480;
    if (resolution == 800) {
        width = 800;
        height = 600;
    } else if (resolution == 1024) {
        width = 1024;
        height = 768;
    }
    if (g_pDisplayDevice) g_pDisplayDevice->SetResolution(width, height);
    if (g_pNetSession) g_pNetSession->WaitForAcknowledgements(500);
    // Clears the page for the next visit; a failed session or the end of a game sets its own.
    FrontEndStartPage = 0;
    AppState = 9;
}

void StateSession() {
    // On failure the player goes back to the front end at page 4.
    if (StartSession()) {
        AppState = 10;
        return;
    }
    FrontEndStartPage = 4;
    AppState = 6;
}

void StateGame() {
    if (WorldActive.load()) {
        // The world must be ticked by one side only: here when there is no simulation thread,
        // otherwise by that thread.
        if (!HasSimulationThread()) MainThreadSimulationStep();
        RunGameFrame();
    } else if (g_pNetSession) {
        g_pNetSession->WaitTick();
    }
    if (g_pCity && g_pCity->m_GameOver) {
        if (g_pSoundManager) g_pSoundManager->StopAll();
        AppState = 11;
    }
}

void StateExit() {
    if (!g_hMainWindow) return;  // already closing
    // Lets RestoreDisplayAfterMove run once more, on the position change that the minimising
    // causes.
    PaletteRestoredFlag = 0;
    // A copy, because the destroy message clears g_hMainWindow.
    host::Window* window = g_hMainWindow;
    host::showWindow(*window, host::ShowCommand::Minimize);
    host::destroyWindow(window);
    // There is no online service's launcher to start; the request is only reported.
    if (OnlineServiceFlag) host::winExec("OnlineLaunch.exe", 10);
}

}  // namespace

// Runs the handler of the current state once; the handler picks the next state by setting
// AppState. The full path is 0, then 2 to 11, with 12 only when end videos are due, and from there
// back to 6 or on to 13, the exit. State 1 has no handler.
void RunAppState() {
    switch (AppState) {
        case 0: StateDisplay(); break;
        case 2: StateSurfaces(); break;
        case 3: StateLogo(); break;
        case 4: StateVideos(); break;
        case 5: StateCloseVideo(); break;
        case 6: StateFrontEndStart(); break;
        case 7: StateFrontEnd(); break;
        case 8: StateResolution(); break;
        case 9: StateSession(); break;
        case 10: StateGame(); break;
        case 11: EndGame(); break;
        case 12: PlayEndVideos(); break;
        case 13: StateExit(); break;
        default: break;
    }
}

int32_t GetAppState() { return AppState; }

int IsLobbyLaunched() { return host::lobbyLaunched() ? 1 : 0; }

bool HasSimulationThread() { return g_SimulationHandle; }
bool SimulationRunFlagSet() { return g_RunFlag.load() != 0; }

void StartSimulationThread() {
    if (g_SimulationThread.joinable()) {
        // The old thread has left its loop (the suspend waited for it); its handle goes now.
        g_RunFlag = 0;
        // Assigning to a std::thread that is still joinable would end the program, so the old one
        // is joined first.
        g_SimulationThread.join();
    }
    g_ThreadPriority = static_cast<int>(ThreadPrioritySwitch ? host::ThreadPriority::Highest : host::ThreadPriority::Normal);
    // Set before the thread starts, which would otherwise find 0 and leave its loop at once.
    g_RunFlag = 1;
    g_SimulationThread = std::thread(SimulationThread);
    g_SimulationHandle = true;
}

// Clears the request, waits for the thread to leave its loop and joins it. The caller must not
// hold WorldLock: the thread could be waiting for it and would never finish. Keeping the handle
// leaves HasSimulationThread true, so the main thread does not start ticking in its place.
void StopSimulationThread(bool forgetHandle) {
    g_RunFlag = 0;
    while (g_RunningFlag.load()) host::sleepMs(1);
    if (g_SimulationThread.joinable()) g_SimulationThread.join();
    if (forgetHandle) g_SimulationHandle = false;
}

void SetSimulationThreadPriority(host::ThreadPriority priority) {
    if (g_SimulationHandle) g_ThreadPriority = static_cast<int>(priority);
}

// Does one paced step: normally a single tick every 30 ms, but at the top speed a burst of ticks
// for about 400 ms. A pause, the week's end or a missing city falls back to the normal pace.
void SimulationStep() {
    const uint32_t start = host::tickCount();
    const bool normalPace = !g_pCity || g_pCity->m_TickStep != kTopSpeed || g_pCity->m_Paused || g_pCity->m_WeekEnding;
    if (normalPace) {
        uint32_t due;
        {
            host::CriticalSectionLock hold(WorldLock);
            WorldTicks();
            // Counted from before the lock was taken, so waiting and ticking use up the 30 ms:
            // after 12 ms the sleep is 18, after 35 there is none.
            due = start + kStepMs;
        }
        // The signed difference holds when the tick counter wraps: from a start of 0xFFFFFFF0 the
        // step is due at 14, and 10 ms later 20 are left.
        const int32_t left = static_cast<int32_t>(due - host::tickCount());
        if (left > 0) host::sleepMs(static_cast<uint32_t>(left));
        return;
    }
    {
        host::CriticalSectionLock hold(WorldLock);
        // The burst is timed from when the lock was won, so a long wait does not shorten it.
        const uint32_t locked = host::tickCount();
        do {
            WorldTicks();
            // A tick held back by the week's end or a pause does no work: yielding then lets a
            // clock that moves only on the program's idle polls reach the burst's end.
            if (g_pCity && (g_pCity->m_WeekEnding || g_pCity->m_Paused)) host::sleepMs(0);
        } while (host::tickCount() - locked < kBurstMs);
    }
    // Sleeps with the lock released, which gives other threads a chance at the world between
    // bursts.
    host::sleepMs(5);
}

// Does at most one tick a call and never catches up on missed ones. After a tick at 1000 the next
// is set for 1030; a call at 1030 still returns and one at 1031 runs.
void MainThreadSimulationStep() {
    const uint32_t now = host::tickCount();
    if (static_cast<int32_t>(now - g_NextMainThreadStep) <= 0) return;
    WorldTicks();
    g_NextMainThreadStep = now + kStepMs;
}

void RunGameFrame() {
    if (ThreadedPointerDrawing) {
        PresentPointerFrame();
        // Tested again, so that no new frame begins if the flag was dropped during the present.
        if (ThreadedPointerDrawing) BeginPointerFrame();
    }
    UpdateWindows();
    if (g_pClock) {
        g_pClock->UpdateTime();
        if (g_pClock->IsShown()) g_pClock->Draw();
    }
    const int layer = GetWindowLayer();
    if (layer == 0 && g_InterfaceShown) {
        // Waits for the second frame at layer 0 before reloading the palette, and does it once
        // until layer 1 is seen again.
        if (++g_LayerCount >= 2) {
            g_InterfaceShown = 0;
            if (g_pCity) g_pCity->m_Paused = 1;
            {
                // Keeps the simulation from ticking while the palette loads. At top speed a burst
                // may hold this lock for some 400 ms, so the frame can stall here.
                host::CriticalSectionLock hold(WorldLock);
                LoadGamePalette();
            }
            if (g_pCity) g_pCity->m_Paused = 0;
        }
    } else if (layer == 1 && !g_InterfaceShown) {
        g_InterfaceShown = 1;
        g_LayerCount = 0;
    }
}

// Takes the game down in order and picks what follows: end videos for an end code of 2 or more,
// otherwise the front end or the exit.
void EndGame() {
    SetBackgroundBitmap(g_hMainWindow, GetLoadingScreenBitmap());
    RefreshScreen();
    LoadGamePalette();
    g_GameSetup.FreeTexts();
    if (g_pNetSession) g_pNetSession->EnableChat(0);
    uint8_t endCode = 1;
    if (g_pCity) {
        // Read now, as the city is deleted below. Without a city the code stays 1, which plays no
        // video.
        endCode = g_pCity->m_GameOver;
        FrontEndStartPage = g_pCity->m_EndPage;
    }
    // The thread must be gone before the session is left and the city deleted, because its ticks
    // use both.
    if (HasSimulationThread()) StopSimulationThread(true);
    if (g_pNetSession) {
        g_pNetSession->LeaveSession();
        g_pNetSession->RequestRelease();
    }
    ShutdownWindowManager();
    delete g_pClock;
    g_pClock = nullptr;
    delete g_pCity;
    g_pCity = nullptr;
    if (g_pFaceSet) {
        g_pFaceSet->Free();
        delete g_pFaceSet;
        g_pFaceSet = nullptr;
    }
    PoolFreeAll();
    if (g_pDisplayDevice) {
        g_pDisplayDevice->FadeOut(5);
        g_pDisplayDevice->FlipToGDISurface();
        g_pDisplayDevice->SetResolution(640, 480);
    }
    if (endCode < 2) {
        AppState = StateAfterGame();
        return;
    }
    AppState = 12;
    QueuedCutScene = nullptr;
    NewVideoPlayer();
    // Codes above 15 have no name in the table; state 12 is then entered with no video opened or
    // queued.
    if (endCode > 15) return;
    // Code 7 gives index 5, "Win Power": its video is opened now and "Win Power0.smk" is queued to
    // follow.
    const char* outcome = kOutcomeNames[endCode - 2];
    char name[100];
    std::snprintf(name, sizeof name, "%c:\\Video\\Cut\\%s.smk", VideoDrive, outcome);
    OpenVideo(name);
    std::snprintf(g_CutSceneBuffer, sizeof g_CutSceneBuffer, "%c:\\Video\\Cut\\%s%i.smk", VideoDrive, outcome, 0);
    QueuedCutScene = g_CutSceneBuffer;
}

// Plays the outcome's video and then the queued one, staying in this state while frames remain.
void PlayEndVideos() {
    ReadMouseGlobals();
    if (g_pVideoPlayer && g_pVideoPlayer->PlayFrame()) return;
    // Holding the left button as the first video ends skips the queued one.
    if (!g_LeftButtonState && QueuedCutScene) {
        char name[100];
        std::snprintf(name, sizeof name, "%s", QueuedCutScene);
        // Cleared before opening, so the end of the second video leads to the close below and not
        // to a replay.
        QueuedCutScene = nullptr;
        OpenVideo(name);
        return;
    }
    CloseCityVideo();
    FlipToGdi();
    AppState = StateAfterGame();
}
