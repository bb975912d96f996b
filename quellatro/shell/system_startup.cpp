// The system start-up and shut-down.
#include "shell/system_startup.h"

#include "city/city.h"
#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/modeless_dialog.h"
#include "host/sysinfo.h"
#include "net/net_session.h"
#include "persistence/save_slot_panel.h"
#include "screens/face_set.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/fast_copy.h"
#include "shell/input.h"
#include "shell/mixer_levels.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/video_player.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"

char VideoDrive = 0;
uint16_t PrimaryLanguage = 0;
int32_t MouseReversal = 0;
int32_t RequestedWidth = 640, RequestedHeight = 480;

namespace {

void* g_hStartupInstance = nullptr;
host::DialogHandle g_ShutdownWindow = 0;

void ShowCursorForBox() {
    while (host::showCursor(true) < 0) {
    }
}

void HideCursorAfterBox() {
    while (host::showCursor(false) > 0) {
    }
}

uint32_t ReadSwitch(const char* name, uint32_t fallback) {
    uint32_t value = fallback;
    RegistryReadDword(kQuellatroKey, name, &value);
    return value;
}

host::MessageBoxAnswer Ask(host::Window* window, const char* text) {
    ShowCursorForBox();
    return host::messageBox(window, text, "Warning...", host::MessageBoxButtons::YesNo, host::MessageBoxIcon::Question);
}

void Refuse(host::Window* window, const char* text) {
    ShowCursorForBox();
    host::messageBox(window, text, "Error...", host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
}

// The clean-up of a failed CD player or display device set-up.
void DestroyStartupObjects() {
    if (g_pDisplayDevice) {
        g_pDisplayDevice->ReleaseAll();
        delete g_pDisplayDevice;
        g_pDisplayDevice = nullptr;
    }
    if (g_pSoundManager) {
        g_pSoundManager->Free();
        delete g_pSoundManager;
        g_pSoundManager = nullptr;
    }
    if (g_pDirectSound) {
        g_pDirectSound->DeleteAll();
        delete g_pDirectSound;
        g_pDirectSound = nullptr;
    }
    delete g_pCDPlayer;
    g_pCDPlayer = nullptr;
}

void ShowShutdownStep(const char* text) {
    host::setDialogItemInt(g_ShutdownWindow, kShutdownThreadCountId, CountProcessThreads());
    host::setDialogItemText(g_ShutdownWindow, kShutdownStepId, text);
}

void ShowSoundStatus(const char* text) { host::setDialogItemText(g_ShutdownWindow, kShutdownStepId, text); }

}  // namespace

int CountProcessThreads() { return host::processThreadCount(); }

int InitSystem(host::Window* mainWindow, void* instance) {
    g_hStartupInstance = instance;
    const host::OsVersion version = host::osVersion();
    if (version.platformId == 0) {
        Refuse(mainWindow, "Sorry this program will not run under a DOS shell.");
        return 0;
    }
    if (version.platformId == 2 && version.major <= 4) {
        Refuse(mainWindow, "Sorry this program will not run under this version of Windows NT\nIt Requires version 5 or above.");
        return 0;
    }
    UseMmxCopies = ReadSwitch("SP_MMX", 1) && (static_cast<uint32_t>(GetCpuFeatures()) & 0x80000000u) ? 1 : 0;
    MouseReversal = static_cast<int32_t>(ReadSwitch("SP_MOUSE", 0));
    RequestedWidth = 640;
    RequestedHeight = 480;
    ScreenWidth = 640;
    ScreenHeight = 480;

    char path[261] = "";
    if (RegistryReadString(kQuellatroKey, "PATH", path, sizeof path)) host::setCurrentDirectory(path);

    // The CD folder always exists as a drive here; without the videos on it the drive the
    // host reports still serves as the videos' and the music's drive, so the start goes on.
    char letter = 0;
    if (!FindVideoDrive("Video\\Vorsk.smk", &letter)) letter = host::cdDriveLetter();
    VideoDrive = letter;
    RegistryWriteDword(kQuellatroKey, "DRIVE", static_cast<uint8_t>(VideoDrive));

    PrimaryLanguage = static_cast<uint16_t>(host::systemDefaultLangId() & 0x3FF);

    const uint32_t soundSwitch = ReadSwitch("SP_SOUND", 1);
    const uint32_t cdSwitch = ReadSwitch("SP_CD", 1);
    ThreadedPointerDrawing = 1;
    ThreadPrioritySwitch = 1;

    MixerSaveOriginal();
    MixerLoadFromRegistry();
    MixerSaveGame();

    g_pDirectSound = new CDirectSound();
    if (!g_pDirectSound->Enable(mainWindow, soundSwitch ? 1 : 0)) {
        if (Ask(mainWindow, "Sorry..\n\nUnable to initialise sound card.\n Do you want to continue without sound ?") !=
            host::MessageBoxAnswer::Yes)
            return 0;
        HideCursorAfterBox();
    }

    g_pSoundManager = new CSoundManager();
    if (!g_pSoundManager->Load()) {
        if (Ask(mainWindow, "Sorry..\n\nUnable to install sound FX. Do you want to continue without them ?") !=
            host::MessageBoxAnswer::Yes) {
            g_pDirectSound->DeleteAll();
            delete g_pDirectSound;
            g_pDirectSound = nullptr;
            return 0;
        }
        HideCursorAfterBox();
    }

    g_pCDPlayer = new CCDPlayer(cdSwitch ? 1 : 0);
    int32_t tracks = 0;
    if (!g_pCDPlayer->Open(mainWindow, &tracks, VideoDrive)) {
        Refuse(mainWindow,
               "Sorry..\n\nUnable to initialize CD Player.\nPlease make sure that no other application is accessing the CD.");
        DestroyStartupObjects();
        return 0;
    }
    g_pCDPlayer->SetHandlers(nullptr, nullptr, PlayNextTrackForLayer, nullptr, nullptr);

    g_pDisplayDevice = new CDisplayDevice();
    if (!g_pDisplayDevice->Init(mainWindow)) {
        Refuse(mainWindow,
               "Sorry..\n\nUnable to start game as I can't access the direct draw driver.\nPlease try a 256 colour mode "
               "in 640x480, 800x600 or 1024x768");
        DestroyStartupObjects();
        return 0;
    }
    g_pDisplayDevice->SetOptions(0, static_cast<int32_t>(ReadSwitch("SP_VSYNC", 1)));
    return 1;
}

int CreateInput(void* instance, host::Window* mainWindow, host::Event* inputEvent) {
    g_pInput = new CInput();
    if (!g_pInput->Init(instance, mainWindow, inputEvent)) {
        ShowCursorForBox();
        host::messageBox(mainWindow, "Unable to install keyboard handler.", "Error", host::MessageBoxButtons::Ok);
        delete g_pInput;
        g_pInput = nullptr;
        return 0;
    }
    return 1;
}

void ShutdownSystem() {
    host::DialogDesc desc;
    desc.caption = "Running exit code...";
    desc.topmost = true;
    desc.items = {{-1, host::DialogItemKind::Static, "Number of processes to kill"},
                  {kShutdownThreadCountId, host::DialogItemKind::Number, ""},
                  {kShutdownStepId, host::DialogItemKind::Text, ""}};
    g_ShutdownWindow = host::createModelessDialog(GetMainWindowHandle(), desc);
    ShutdownStatusHook = ShowSoundStatus;

    ShowShutdownStep("Killing AI thread");
    if (HasSimulationThread()) {
        StopSimulationThread(true);
        host::setPriorityClass(host::PriorityClass::Normal);
    }
    ShowShutdownStep("Destroying game windows");
    ShutdownWindowManager();
    ShowShutdownStep("Destroying clock");
    delete g_pClock;
    g_pClock = nullptr;
    ShowShutdownStep("Killing direct input");
    if (g_pInput) {
        g_pInput->Release();
        delete g_pInput;
        g_pInput = nullptr;
    }
    ShowShutdownStep("Killing city");
    delete g_pCity;
    g_pCity = nullptr;
    // A game closed while it runs still holds its portraits; they go with the world.
    if (g_pFaceSet) {
        g_pFaceSet->Free();
        delete g_pFaceSet;
        g_pFaceSet = nullptr;
    }
    ShowShutdownStep("Killing sound stage");
    if (g_pSoundManager) {
        g_pSoundManager->Free();
        delete g_pSoundManager;
        g_pSoundManager = nullptr;
    }
    ShowShutdownStep("Killing direct sound thread");
    if (g_pDirectSound) {
        g_pDirectSound->DeleteAll();
        delete g_pDirectSound;
        g_pDirectSound = nullptr;
    }
    ShowShutdownStep("Killing CD thread");
    delete g_pCDPlayer;
    g_pCDPlayer = nullptr;
    ShowShutdownStep("Killing direct play thread");
    delete g_pNetSession;
    g_pNetSession = nullptr;
    ShowShutdownStep("Killing startup thread");
    delete g_pFrontEnd;
    g_pFrontEnd = nullptr;
    ShowShutdownStep("Killing direct draw thread");
    // A window closed during a video still has its player, which draws through the device.
    delete g_pVideoPlayer;
    g_pVideoPlayer = nullptr;
    if (g_pDisplayDevice) {
        g_pDisplayDevice->ReleaseAll();
        delete g_pDisplayDevice;
        g_pDisplayDevice = nullptr;
    }
    MixerRestoreOriginal();
    g_GameSetup.FreeTexts();

    const int first = CountProcessThreads();
    host::setDialogItemText(g_ShutdownWindow, kShutdownStepId, "Waiting to exit");
    const uint32_t start = host::tickCount();
    for (;;) {
        const int n = CountProcessThreads();
        if (n != first) host::setDialogItemInt(g_ShutdownWindow, kShutdownThreadCountId, n);
        if (n <= 1 || host::tickCount() - start >= 200) break;
        host::sleepMs(1);
    }
    ShutdownStatusHook = nullptr;
    host::destroyDialog(g_ShutdownWindow);
    g_ShutdownWindow = 0;
}
