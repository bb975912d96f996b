// Suspend and resume on task switching.
#include "shell/suspend.h"

#include "city/city.h"
#include "host/dialog.h"
#include "host/sysinfo.h"
#include "host/window.h"
#include "net/net_session.h"
#include "screens/face_set.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/mixer_levels.h"
#include "shell/session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

int32_t SuspendedFlag = 0;
int32_t ResumedFlag = 1;

namespace {

void EnableChat(int on) {
    if (g_pNetSession) g_pNetSession->EnableChat(on);
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) PumpLoadingVideo();
}

}  // namespace

void PrepareTaskSwitch() {
    if (HasSimulationThread() && ThreadPrioritySwitch) SetSimulationThreadPriority(host::ThreadPriority::BelowNormal);
    EnableChat(0);
    if (g_pDisplayDevice) {
        g_pDisplayDevice->FadeOut(5);
        g_pDisplayDevice->ClearScreen();
    }
    SessionTrace("PrepareTaskSwitch");
}

void StopSimulation() {
    EnableChat(0);
    if (g_pDirectSound) g_pDirectSound->PauseAll();
    if (HasSimulationThread()) {
        // The handle stays: the resume starts a new thread in its place.
        StopSimulationThread(false);
        if (ThreadPrioritySwitch) SetSimulationThreadPriority(host::ThreadPriority::BelowNormal);
    }
    SessionTrace("StopSimulation");
}

void SuspendGame() {
    StopPointerThread();
    WorldActive = 0;
    SuspendedFlag = 1;
    if (g_pNetSession) {
        g_pNetSession->EnableChat(0);
        g_pNetSession->OnMinimise();
    }
    if (g_pCDPlayer) g_pCDPlayer->Pause();
    // A second minimise before the resume finds the system's levels in force already: the game
    // set and the registry keep the game's own, and whatever the player set meanwhile stays.
    if (MixerHoldsGameLevels()) {
        MixerSaveGame();
        MixerSaveToRegistry();
        MixerRestoreOriginal();
    }
    if (g_pCity) ResumedFlag = 0;
    if (g_pNetSession) g_pNetSession->EnableChat(1);
    while (host::showCursor(true) < 0) {
    }
    if (g_hMainWindow) host::setClassCursor(*g_hMainWindow, host::CursorShape::Arrow);
    SessionTrace("SuspendGame");
}

void ResumeGame(host::Window& mainWindow) {
    SessionTrace("ResumeGame");
    EnableChat(0);
    while (host::showCursor(false) >= 0) {
    }
    host::setClassCursor(mainWindow, host::CursorShape::None);
    if (g_pDisplayDevice && g_pDisplayDevice->GetPrimary()) g_pDisplayDevice->GetPrimary()->restore();

    // The resources come back between frames of the city video; without the video every
    // step still runs.
    OpenCityVideo();
    Frames(5);
    if (g_pFaceSet) g_pFaceSet->RebuildPortraits(nullptr);
    Frames(3);
    LoadWindowSprites(&mainWindow);
    Frames(5);
    if (g_pClock) g_pClock->ReloadSprites(&mainWindow);
    Frames(1);
    if (g_pCity) g_pCity->ReloadMapGraphics();
    Frames(4);

    ResumedFlag = 1;
    WorldActive = 1;
    MixerSaveOriginal();
    MixerApplyGame();
    if (g_pDirectSound) g_pDirectSound->RestoreAll();
    if (g_pInput) g_pInput->ClearTypedChars();
    Frames(3);

    if (HasSimulationThread() && ThreadedSimulation && !SimulationRunFlagSet()) {
        StartSimulationThread();
        SessionTrace("StartSimulationThread");
    }
    CloseCityVideo();
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
    RefreshScreen();

    RunAppState();
    RunAppState();

    LoadGamePalette();
    if (g_pDirectSound) g_pDirectSound->ResumeAll();
    if (g_pCDPlayer) g_pCDPlayer->Resume();
    if (g_pNetSession) g_pNetSession->OnRestore();
    EnableChat(1);
    SessionTrace("ResumeGame done");
}

void FadeOutForClose() {
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
}
